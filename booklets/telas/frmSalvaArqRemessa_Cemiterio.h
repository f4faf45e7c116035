#pragma once
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

class TDataEdt;
class TIntegerEdt;

// "Salvar Arquivo de Remessa do Cemitério": finds booklet files and writes each ticked one as the
// print shop's cemetery booklet file in a chosen folder. Files that could not be written are listed
// with the reason.
class TfrmSalvaArqRemessa_Cemiterio : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmSalvaArqRemessa_Cemiterio(QWidget *parent = nullptr);

    QCheckBox *ChbAnoCompetencia, *ChbRemessa, *ChbDataGeracao, *ChbNomeArquivo, *ChbTodosNenhum;
    TIntegerEdt *EdtNnAnoCompetencia, *EdtNnRemessa;
    TDataEdt *EdtDtGeracao;
    QLineEdit *EdtNmArquivo, *EdtObservacoes;
    QComboBox *CmbTipoProtocolo;
    QPushButton *btnLocalizar, *btnSalvar;
    QTreeWidget *LSV, *lsvLog;
    QLabel *LblProgressoArquivo, *LblProgressoTotal;
    QProgressBar *PgbProgressoArquivo, *PgbTotal;

    // Asks for the folder; false when the user gives up. Tests replace it.
    std::function<bool(QString &)> EscolhePasta;

    void btnLocalizarClick();
    void btnSalvarClick();

protected:
    void FormShow() override;
};
