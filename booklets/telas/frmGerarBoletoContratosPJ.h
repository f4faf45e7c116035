#pragma once
#include "booklets/impressao/BoletosPJ.h"
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

// "Geração de Boletos - Pessoa Jurídica": the boletos of one competence month of companies' contracts
// billed by competence, made again ("Gerar Boleto") or e-mailed as protected PDFs ("Enviar Email").
// It lives with the booklets because the boleto PDF is theirs and billing cannot link upward.
class TfrmGerarBoletoContratosPJ : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmGerarBoletoContratosPJ(QWidget *parent = nullptr);

    QListWidget *clbFilial, *CLBStatus;
    QLineEdit *edtCompetencia;
    QComboBox *cmbVevevServico, *cmbVevevServicoNaoLancar;
    QTreeWidget *LsvServicos, *LsvServicosNaoLancar, *LsvLog;
    QCheckBox *ChbTodosNenhum, *ChbTodosNenhumServicosNaoLancar;
    QLabel *lblQtdServicos, *lblQtdServicosNaoLancar, *LblProcesso;
    QProgressBar *pgb;
    QPushButton *btnGerar, *btnEmail;
    QString pastaPdf;                      // empty: the "ClickSign" folder
    // The payments mailbox and its server, from the settings file's section "E-mail" (tests replace it).
    std::function<booklets::MensagemPJ()> ConfiguraEnvio;

    void btnGerarClick();
    void btnEmailClick();

protected:
    void FormShow() override;

private:
    bool confere(booklets::FiltroBoletosPJ &f);
    void registra(const QList<booklets::FalhaPJ> &falhas);
    void progresso(const QString &legenda, int feitos, int total);
};
