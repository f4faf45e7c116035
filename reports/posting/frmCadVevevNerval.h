#pragma once
// "Cadastro de Grupos de Usuários do Nerval": the accounting system's user groups.
#include "reports/posting/frmNervalBases.h"

class TfrmCadVevevNerval : public TfrmCad_CacheNerval {
    Q_OBJECT
public:
    explicit TfrmCadVevevNerval(QWidget *parent = nullptr);

    QLineEdit *edtNmVevev, *edtDsVevev;

    void MontaQry() override;
    void AjustaColunas() override;
    void DefineChave() override;
    void Foco() override;
    void CarregaDados(bool novo) override;
    bool Grava() override;
    bool Exclui() override;

private:
    int m_id = 0;                      // the row on the data page (0: a new one)
    QString m_nmLido, m_dsLido;        // its values when loaded
};

// "Cadastro de Operações dos Grupos do Nerval": the operations granted to each group.
class TfrmCadOperacaoVevevNerval : public TfrmCad2GridsNerval {
    Q_OBJECT
public:
    explicit TfrmCadOperacaoVevevNerval(QWidget *parent = nullptr);

    void MontaCombo() override;
    void Removidas() override;
    void Adicionadas() override;
    void SetInsert(const QList<int> &ids) override;
    void SetDelete(const QList<int> &ids) override;

private:
    void Grava(const QList<int> &ids, bool adiciona);
};
