#pragma once
#include "registries/enderecos/frmCadLugarPai.h"

// Registration window of a place that hangs from a city (neighbourhood or district).
class TfrmCadLugarDaCidade : public TfrmCadLugarPai {
    Q_OBJECT
public:
    explicit TfrmCadLugarDaCidade(QWidget *parent = nullptr);
    QLineEdit *edtCidade;
    QLineEdit *edtEstado;
    QLineEdit *edtUF;
    int idCidade = 0;

    void MontaQry(bool PreencherCampos) override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;

protected:
    // Table (tbgBairro / tbgDistrito), its key and name, the list's limit, the grid's captions and the
    // procedures' names.
    void Configura(const QString &tabela, const QString &chave, const QString &nome, int limite,
                   const QString &tituloNome, int formatoHomologado, const QString &spi, const QString &spu,
                   const QString &spd, const QString &aviso);
    void LimpaPai() override;
    void MostraPai() override;
    QStringList PaisMostrados() const override;

    QString Tabela, ChaveCampo, NomeCampo, TituloNome;
    int Limite = 50;
    int FormatoHomologado = 5;
};
