/*
 * Runs the remittance screen from the count of waiting boletos to the saved file. FormShow checks
 * the folder, counts and enables the button; the click calls the subclass's Gera, which can report
 * its steps through Avanco, and closes the screen on success.
 */
#include "counterline/telas/frmRemessaOndrelaPai.h"

#include <QApplication>
#include <QDir>

#include "core/Local.h"
#include "core/ui/Tag.h"
#include "counterline/boletos/ArquivosOndrela.h"
#include "counterline/boletos/ParametrosOndrela.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// The address of btnGerarArquivo goes to the base constructor, which runs before this class's own
// members are initialised. Giving that pointer a default value in the header would overwrite what
// the base stored in it.
TfrmRemessaOndrelaPai::TfrmRemessaOndrelaPai(bool itau, const QString &titulo, QWidget *parent)
    : TfrmArquivoOndrelaPai(itau,
                            itau ? QStringLiteral("frmGerarArquivoRemessaTavoroNegocio")
                                 : QStringLiteral("frmGerarArqRemessa_Boleto_Ondrela"),
                            titulo, QStringLiteral("Clique em \"Gerar Arquivo\" para gerar o arquivo de remessa."),
                            QStringLiteral("btnGerarArquivo"), QStringLiteral("Gerar Arquivo"), &btnGerarArquivo,
                            [this] { btnGerarArquivoClick(); }, parent)
{
}

void TfrmRemessaOndrelaPai::FormShow()
{
    TfrmSimples::FormShow();
    // A bad folder ends the opening here, before Pendentes is counted.
    if (!LePasta(ondrela::kPastaRemessaItau, ondrela::kPastaRemessaBradesco,
                 QStringLiteral("Configure a pasta onde devem ser gerados os arquivos de Remessa."),
                 QStringLiteral("A pasta configurada para geração dos arquivos de Remessa é inválida.")))
        return;
    lblProgresso->clear();
    pbProgresso->setValue(0);
    Pendentes = ondrela::ContaRemessasPendentes(m_itau);
    lblTitulo->setText(ondrela::TituloPendentes(Pendentes, m_itau));
    lblDica->setVisible(Pendentes > 0);
    btnGerarArquivo->setEnabled(Pendentes > 0);
}

std::function<void(int, int)> TfrmRemessaOndrelaPai::Avanco()
{
    return [this](int feitos, int total) {
        // The maximum is kept at 1 or more because a QProgressBar with a range of 0 to 0 shows a
        // busy animation.
        pbProgresso->setMaximum(qMax(1, total));
        pbProgresso->setValue(feitos);
        lblProgresso->setText(QStringLiteral("%1 de %2").arg(feitos).arg(total));
        // Lets the bar repaint during the work while holding back clicks and keys, so the button
        // cannot start a second run inside the first.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

void TfrmRemessaOndrelaPai::btnGerarArquivoClick()
{
    if (Pendentes == 0) {
        Local->MSG_OK(QStringLiteral("Não há boletos a serem incluir no arquivo!"));
        return;
    }
    QString arquivo;
    try {
        arquivo = Gera();
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
        return;
    }
    // An empty path means no file was made: the screen stays open with no success message.
    if (arquivo.isEmpty())
        return;
    pbProgresso->setValue(pbProgresso->maximum());
    Local->MSG_OK(QStringLiteral("Arquivo salvo com sucesso!\n\n") + QDir::toNativeSeparators(arquivo));
    Fecha(1);
}
