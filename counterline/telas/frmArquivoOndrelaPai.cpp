/*
 * Lays out a bank file window and checks the folder it works on. The bank flag stored by the
 * constructor later decides which section and key LePasta reads. PastaDosArquivos is to be used
 * only after LePasta answers true, since on false the window has already been told to close.
 */
#include "counterline/telas/frmArquivoOndrelaPai.h"

#include "core/Local.h"
#include "core/ui/PecasDialogo.h"
#include "counterline/boletos/ParametrosOndrela.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmArquivoOndrelaPai::TfrmArquivoOndrelaPai(bool itau, const QString &nomeDialogo, const QString &titulo,
                                             const QString &dica, const QString &nomeBotao, const QString &textoBotao,
                                             QPushButton **botao, std::function<void()> acao, QWidget *parent)
    : TfrmSimples(parent), m_itau(itau)
{
    QVBoxLayout *v = IniciaDialogo(nomeDialogo, titulo, QSize(560, 200));
    lblTitulo = Nomeado<QLabel>(this, "lblTitulo");
    lblTitulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lblDica = Nomeado<QLabel>(this, "lblDica", dica);
    pbProgresso = Nomeado<QProgressBar>(this, "pbProgresso");
    lblProgresso = Nomeado<QLabel>(this, "lblProgresso");
    v->addWidget(lblTitulo);
    v->addWidget(lblDica);
    v->addWidget(pbProgresso);
    v->addWidget(lblProgresso);
    v->addStretch(1);
    // acao is captured by value because the click comes long after the constructor's parameter is
    // gone.
    v->addLayout(LinhaDeFecho(this, {{nomeBotao, textoBotao, 0, botao, [this, acao] { ExecutaAcao(acao); }}}));
}

QString TfrmArquivoOndrelaPai::DicaDoMenu() const
{
    // Both banks' folders are set in the same parameters window, under the counter business's menu.
    return QStringLiteral("Clique no menu 'Tavoro Negócios', 'Parâmetros' e depois na aba 'Arquivos'");
}

bool TfrmArquivoOndrelaPai::LePasta(const QString &chaveItau, const QString &chaveBradesco, const QString &semPasta,
                                    const QString &pastaInvalida)
{
    TIniFile *ini = Local->Configuracao();
    // Without a settings file the folder is empty, and trimming makes a value of blanks empty too,
    // so both end in the semPasta message.
    PastaDosArquivos = ini ? (m_itau ? ini->ReadString(ondrela::kSecaoItau, chaveItau)
                                     : ini->ReadString(ondrela::kSecaoBradesco, chaveBradesco)).trimmed()
                           : QString();
    QString erro;
    // The empty test has to come first: QDir takes an empty path as the current directory, which
    // would pass the exists() check.
    if (PastaDosArquivos.isEmpty())
        erro = semPasta;
    else if (!QDir(PastaDosArquivos).exists())
        erro = pastaInvalida;
    if (erro.isEmpty())
        return true;
    Local->MSG_OK(erro + QLatin1Char('\n') + DicaDoMenu(), true);
    // PastaDosArquivos keeps the rejected path here, so callers must go by the result and not by
    // whether the field is filled.
    Fecha(2);
    return false;
}
