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

protected:
    // Table (tbgBairro / tbgDistrito), its key and name, the list's limit, the grid's captions and the
    // procedures' names.
    void Configura(const QString &tabela, const QString &chave, const QString &nome, int limite,
                   const QString &tituloNome, int formatoHomologado, const QString &spi, const QString &spu,
                   const QString &spd, const QString &aviso);
    void MostraPai() override;
    QStringList PaisMostrados() const override;
};
