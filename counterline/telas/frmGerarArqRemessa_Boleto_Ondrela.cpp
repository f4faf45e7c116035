/*
 * Lets the user name a text file and has the Bradesco remittance written to it, with progress
 * going to the base dialog.
 */
#include "counterline/telas/frmGerarArqRemessa_Boleto_Ondrela.h"

#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "counterline/boletos/ArquivosOndrela.h"

#include <QFileDialog>

QV_REGISTRA_TELA(TfrmGerarArqRemessa_Boleto_Ondrela);

TfrmGerarArqRemessa_Boleto_Ondrela::TfrmGerarArqRemessa_Boleto_Ondrela(QWidget *parent)
    : TfrmRemessaOndrelaPai(false, QStringLiteral("Gerar arquivo de Remessa"), parent)
{
    AplicaMetadados(this);
}

std::function<QString(QWidget *, const QString &)> &TfrmGerarArqRemessa_Boleto_Ondrela::EscolheArquivo()
{
    // The chooser is one static function returned by reference, so assigning another replaces it
    // for the whole process. The default suffix turns "remessa" into "remessa.txt".
    static std::function<QString(QWidget *, const QString &)> f = [](QWidget *pai, const QString &pasta) {
        QFileDialog d(pai, QStringLiteral("Salvar arquivo de Remessa"), pasta, QStringLiteral("Arquivo Txt (*.txt)"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(QStringLiteral("txt"));
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    };
    return f;
}

QString TfrmGerarArqRemessa_Boleto_Ondrela::Gera()
{
    const QString caminho = EscolheArquivo()(this, PastaDosArquivos);
    // Cancelling returns an empty name before any remittance is generated.
    if (caminho.isEmpty())
        return {};
    return ondrela::GeraRemessaBradesco(caminho, Avanco()).arquivo;
}
