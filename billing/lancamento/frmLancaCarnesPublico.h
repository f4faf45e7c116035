#pragma once
#include "billing/lancamento/frmLancaCarnesPAI.h"

#include <functional>

class QProgressBar;
class QTreeWidgetItem;

// Groups the launched plan invoices into booklet and remittance files: a list of launch lines (one per
// branch and set of options), then the run, which files each line's open invoices.
class TfrmLancaCarnesPublico : public TfrmLancaCarnesPAI {
    Q_OBJECT
public:
    explicit TfrmLancaCarnesPublico(QWidget *parent = nullptr);

    QComboBox *cmbListaLancamento, *cmbVevevServicoNaoLancar;
    QLabel *lblQtdAdicionados, *LblMsgGeral, *LblMsgArquivo;
    TIntegerEdt *edtQtdPaginasGrafica;
    QCheckBox *chbIncluirEnviarPorEmail, *chbOrdemPorVencimento, *chbSalvaSqlDisco;
    QProgressBar *PGBGeral, *PGBArquivo;

    // Ends the program after "SaveToFile e SAIR"; tests replace it.
    std::function<void()> EncerraPrograma;

    void Incluir();
    void Lancar();

protected:
    void FormShow() override;

private:
    void montaFiliais();
    void mostraMensagem(QTreeWidgetItem *item);
    void atualizaContador();
    int m_ano = 0;
};
