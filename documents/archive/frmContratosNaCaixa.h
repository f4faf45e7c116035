#pragma once
// Contract files in boxes: "Inserir Contratos Na Caixa" (moves the contracts of a regional into a box of one
// of its branches and out again, a selection in one transaction), "Localizar Caixa Contrato" (finds the box
// of a contract, or a box's contracts) and "Histórico do Contrato em Caixas" (the moves).
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

class QListView;

namespace arquivo {
class ModeloSemCaixa;
// The order of contract numbers (integers) in the lists.
QString OrdemDoContrato(const QString &coluna);
} // namespace arquivo

class TfrmCadContratoNaCaixa : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmCadContratoNaCaixa(QWidget *parent = nullptr);
    QComboBox *cbbRegional, *cbbFilial, *cbbCaixa;
    // The unboxed contracts fill the left list as it is scrolled.
    QListView *lstSemCaixa;
    arquivo::ModeloSemCaixa *SemCaixa;
    QListWidget *lstNaCaixa;
    QLabel *lblNaCaixa;
    QPushButton *btnAdicionar, *btnRemover, *btnDigitar, *btnLocalizar;
    int idRegional = 0, idFilial = 0, idCaixa = 0;

    void MontaRegionais();
    void MontaFiliais();
    void MontaCaixas();
    void MontaNaCaixa();
    void MontaSemCaixa();
    void Adiciona();
    void Remove();
    void DigitaContrato();

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
};

class TfrmLocalizaCaixaContrato : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmLocalizaCaixaContrato(QWidget *parent = nullptr);
    QComboBox *cbbModo;
    QLineEdit *edtTexto;
    QTreeWidget *lsv;
    int idCaixa = 0;
    bool FocalizaLista = false;
    void Localiza();

protected:
    void FormShow() override;
};

class TfrmHistoricoContratoCaixa : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmHistoricoContratoCaixa(QWidget *parent = nullptr);
    QComboBox *cbbModo;
    QLineEdit *edtTexto;
    QTreeWidget *lsv;
    void Localiza();
};
