#include "counterline/telas/frmRetornoOndrelaPai.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/ui/PecasDialogo.h"
#include "counterline/boletos/ArquivosOndrela.h"
#include "counterline/boletos/ParametrosOndrela.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmProcessarArqRetorno_Boleto_Ondrela);
QV_REGISTRA_TELA(TfrmProcessarArqRetornoItau);

TfrmRetornoOndrelaPai::TfrmRetornoOndrelaPai(bool itau, const QString &titulo, QWidget *parent)
    : TfrmSimples(parent), m_itau(itau)
{
    QVBoxLayout *v = IniciaDialogo(itau ? QStringLiteral("frmProcessarArqRetornoItau")
                                        : QStringLiteral("frmProcessarArqRetorno_Boleto_Ondrela"),
                                   titulo, QSize(560, 200));
    lblTitulo = Nomeado<QLabel>(this, "lblTitulo");
    lblTitulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lblDica = Nomeado<QLabel>(this, "lblDica", QStringLiteral("Clique em \"Processar\" para baixar os boletos."));
    pbProgresso = Nomeado<QProgressBar>(this, "pbProgresso");
    lblProgresso = Nomeado<QLabel>(this, "lblProgresso");
    v->addWidget(lblTitulo);
    v->addWidget(lblDica);
    v->addWidget(pbProgresso);
    v->addWidget(lblProgresso);
    v->addStretch(1);
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnProcessar"),
                                      itau ? QStringLiteral("Gerar Arquivo") : QStringLiteral("Processar"), 0, &btnProcessar,
                                      [this] { ExecutaAcao([this] { btnProcessarClick(); }); }}}));
}

void TfrmRetornoOndrelaPai::FormShow()
{
    TfrmSimples::FormShow();
    TIniFile *ini = Local->Configuracao();
    PastaDosArquivos = ini ? (m_itau ? ini->ReadString(ondrela::kSecaoItau, ondrela::kPastaRetornoItau)
                                     : ini->ReadString(ondrela::kSecaoBradesco, ondrela::kPastaRetornoBradesco)).trimmed()
                           : QString();
    const QString dica = m_itau ? QStringLiteral("Clique no menu 'Tavoro Negócios', 'Parâmetros' e depois na aba 'Arquivos'")
                                : QStringLiteral("Clique no menu 'Ondrela', 'Parâmetros' e depois na aba 'Arquivos'");
    QString erro;
    if (PastaDosArquivos.isEmpty())
        erro = QStringLiteral("Configure a pasta onde serão procurados os arquivos de Retorno.");
    else if (!QDir(PastaDosArquivos).exists())
        erro = QStringLiteral("A pasta configurada para processamento dos arquivos de Retorno é inválida.");
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro + QLatin1Char('\n') + dica, true);
        Fecha(2);
        return;
    }
    lblProgresso->clear();
    pbProgresso->setValue(0);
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
    pbProgresso->setRange(0, qMax(0, Arquivos.size() - 1));
    for (const QString &arquivo : Arquivos) {
        lblProgresso->setText(QDir::toNativeSeparators(arquivo));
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
    if (!m_itau)
        Fecha(1);
    else
        FormShow();
}
