/*
 * Settles boletos from the bank's return files in two steps: showing the screen lists the folder
 * into Arquivos, and the button walks that list, adds up the totals and reports them. Both screens
 * run this same code, with m_itau choosing the folder, the parser, the captions and how a batch
 * ends. The button works on the list left by the last FormShow and reads no folder itself, so a
 * new batch needs FormShow to run again.
 */
#include "counterline/telas/frmRetornoOndrelaPai.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "counterline/boletos/ArquivosOndrela.h"
#include "counterline/boletos/ParametrosOndrela.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmProcessarArqRetorno_Boleto_Ondrela);
QV_REGISTRA_TELA(TfrmProcessarArqRetornoItau);

// The base constructor gets the address of btnProcessar before this class's own members are
// initialised. The member therefore has no default value in the class: one would be applied after
// the base returns and overwrite what was stored through that address.
TfrmRetornoOndrelaPai::TfrmRetornoOndrelaPai(bool itau, const QString &titulo, QWidget *parent)
    : TfrmArquivoOndrelaPai(itau,
                            itau ? QStringLiteral("frmProcessarArqRetornoItau")
                                 : QStringLiteral("frmProcessarArqRetorno_Boleto_Ondrela"),
                            titulo, QStringLiteral("Clique em \"Processar\" para baixar os boletos."),
                            QStringLiteral("btnProcessar"),
                            itau ? QStringLiteral("Gerar Arquivo") : QStringLiteral("Processar"), &btnProcessar,
                            [this] { btnProcessarClick(); }, parent)
{
}

void TfrmRetornoOndrelaPai::FormShow()
{
    TfrmSimples::FormShow();
    if (!LePasta(ondrela::kPastaRetornoItau, ondrela::kPastaRetornoBradesco,
                 QStringLiteral("Configure a pasta onde serão procurados os arquivos de Retorno."),
                 QStringLiteral("A pasta configurada para processamento dos arquivos de Retorno é inválida.")))
        return;
    lblProgresso->clear();
    pbProgresso->setValue(0);
    // The Itaú screen comes back here after each batch, so the totals restart at zero instead of
    // adding to the previous ones.
    QtdBoletosProcessados = QtdBoletosBaixados = 0;
    Arquivos = ondrela::ArquivosDeRetorno(PastaDosArquivos);
    const int n = Arquivos.size();
    lblTitulo->setText(n == 0   ? QStringLiteral("Não existem arquivos a serem processados.")
                       : n == 1 ? QStringLiteral("Existe 1 arquivo a ser processado.")
                                : QStringLiteral("Existem %1 arquivos a serem processados.").arg(n));
    lblDica->setVisible(n > 0);
    btnProcessar->setEnabled(n > 0);
}

void TfrmRetornoOndrelaPai::btnProcessarClick()
{
    if (Arquivos.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Não há arquivos a serem processados!"));
        return;
    }
    // The last value is n - 1 because counting starts at 0: 3 files give the range 0..2, and the
    // third step to 3 is outside it and leaves the bar full.
    pbProgresso->setRange(0, qMax(0, Arquivos.size() - 1));
    for (const QString &arquivo : Arquivos) {
        lblProgresso->setText(QDir::toNativeSeparators(arquivo));
        // The try is inside the loop so that one failing file is reported and the next still runs.
        // The totals grow only after the parser returns, so a file that throws adds nothing.
        try {
            const ondrela::ResultadoRetorno r = m_itau ? ondrela::ProcessaRetornoItau(arquivo)
                                                       : ondrela::ProcessaRetornoBradesco(arquivo);
            QtdBoletosProcessados += r.processados;
            QtdBoletosBaixados += r.baixados;
        } catch (const std::exception &e) {
            Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
        }
        pbProgresso->setValue(pbProgresso->value() + 1);
    }
    Local->MSG_OK(QStringLiteral("Os arquivos foram processados.\n\nBoletos processados: %1\n%2%3")
                      .arg(QtdBoletosProcessados)
                      .arg(m_itau ? QStringLiteral("Boletos baixados:    ") : QStringLiteral("Boletos baixados: "))
                      .arg(QtdBoletosBaixados));
    // The totals message has to come before this, since FormShow zeroes the counters and lists the
    // folder again. The other screen closes with result 1 instead.
    if (!m_itau)
        Fecha(1);
    else
        FormShow();
}
