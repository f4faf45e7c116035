#pragma once
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

class TDataEdt;
class TIntegerEdt;

// Writes the print shop's files of booklet files: finds the files by year, remittance, generation date
// or name, and writes one fixed-width text file per ticked file into a chosen folder (the plan booklet
// layout, or the Bradesco boleto layout for files of boletos).
class TfrmSalvaArqRemessa : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmSalvaArqRemessa(QWidget *parent = nullptr);

    QCheckBox *ChbAnoCompetencia, *ChbRemessa, *ChbDataGeracao, *ChbNomeArquivo, *ChbTodosNenhum,
        *chbSalvarTodosComoCarnes, *ChbMensalidadesSemValor;
    TIntegerEdt *EdtNnAnoCompetencia, *EdtNnRemessa;
    TDataEdt *EdtDtGeracao;
    QLineEdit *EdtNmArquivo, *EdtDoMes, *EdtAoMes;
    QLabel *lblDoMes, *lblAoMes, *LblProgressoArquivo, *LblProgressoTotal;
    QPushButton *btnLocalizar, *btnSalvar;
    QTreeWidget *LSV, *lsvLog;
    QProgressBar *PgbProgressoArquivo, *PgbTotal;

    // Asks the folder; false when cancelled. Tests replace it.
    std::function<bool(QString &)> PedePasta;

    void Localizar();
    void Salvar();

protected:
    void FormShow() override;

private:
    void atualizaMesesSemValor();
};
