#pragma once
// "Gerar Arquivo CSV - Importação Manual": asks the group's web server for the day's beneficiary file of a
// company for the pharmacy chain and downloads it into a folder the user picks.
#include "core/frmSimples.h"
#include "partners/convenios/IntegracaoDrogasil.h"

#include <functional>

class QComboBox;
class QPushButton;

class TfrmGerarArquivoIntegracaoDrogasil : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmGerarArquivoIntegracaoDrogasil(QWidget *parent = nullptr);
    QComboBox *cbbEmpresa;
    QPushButton *btnGerar;
    std::function<QString()> EscolhePasta;   // a folder, empty when cancelled
    QString ArquivoGerado;                   // the file of the last download
    void btnGerarClick();

protected:
    void FormShow() override;

private:
    conveniados::ConfigDrogasil m_cfg;
};
