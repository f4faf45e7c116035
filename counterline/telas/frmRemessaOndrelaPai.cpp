#include "counterline/telas/frmRemessaOndrelaPai.h"

#include "core/Local.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"
#include "counterline/boletos/ArquivosOndrela.h"
#include "counterline/boletos/ParametrosOndrela.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRemessaOndrelaPai::TfrmRemessaOndrelaPai(bool itau, const QString &titulo, QWidget *parent)
    : TfrmSimples(parent), m_itau(itau)
{
    QVBoxLayout *v = IniciaDialogo(itau ? QStringLiteral("frmGerarArquivoRemessaTavoroNegocio")
                                        : QStringLiteral("frmGerarArqRemessa_Boleto_Ondrela"),
                                   titulo, QSize(560, 200));
    lblTitulo = Nomeado<QLabel>(this, "lblTitulo");
    lblTitulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lblDica = Nomeado<QLabel>(this, "lblDica", QStringLiteral("Clique em \"Gerar Arquivo\" para gerar o arquivo de remessa."));
    pbProgresso = Nomeado<QProgressBar>(this, "pbProgresso");
    lblProgresso = Nomeado<QLabel>(this, "lblProgresso");
    v->addWidget(lblTitulo);
    v->addWidget(lblDica);
    v->addWidget(pbProgresso);
    v->addWidget(lblProgresso);
    v->addStretch(1);
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnGerarArquivo"), QStringLiteral("Gerar Arquivo"), 0, &btnGerarArquivo,
                                      [this] { ExecutaAcao([this] { btnGerarArquivoClick(); }); }}}));
}

QString TfrmRemessaOndrelaPai::DicaDoMenu() const
{
    return m_itau ? QStringLiteral("Clique no menu 'Tavoro Negócios', 'Parâmetros' e depois na aba 'Arquivos'")
                  : QStringLiteral("Clique no menu 'Ondrela', 'Parâmetros' e depois na aba 'Arquivos'");
}

void TfrmRemessaOndrelaPai::FormShow()
{
    TfrmSimples::FormShow();
    TIniFile *ini = Local->Configuracao();
    PastaDosArquivos = ini ? (m_itau ? ini->ReadString(ondrela::kSecaoItau, ondrela::kPastaRemessaItau)
                                     : ini->ReadString(ondrela::kSecaoBradesco, ondrela::kPastaRemessaBradesco)).trimmed()
                           : QString();
    QString erro;
    if (PastaDosArquivos.isEmpty())
        erro = QStringLiteral("Configure a pasta onde devem ser gerados os arquivos de Remessa.");
    else if (!QDir(PastaDosArquivos).exists())
        erro = QStringLiteral("A pasta configurada para geração dos arquivos de Remessa é inválida.");
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro + QLatin1Char('\n') + DicaDoMenu(), true);
        Fecha(2);
        return;
    }
    lblProgresso->clear();
    pbProgresso->setValue(0);
    Pendentes = ondrela::ContaRemessasPendentes(m_itau);
    lblTitulo->setText(ondrela::TituloPendentes(Pendentes, m_itau));
    lblDica->setVisible(Pendentes > 0);
    btnGerarArquivo->setEnabled(Pendentes > 0);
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
    if (arquivo.isEmpty())
        return;
    pbProgresso->setValue(pbProgresso->maximum());
    Local->MSG_OK(QStringLiteral("Arquivo salvo com sucesso!"));
    Fecha(1);
}
