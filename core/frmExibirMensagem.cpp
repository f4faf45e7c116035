/*
 * Shows a user's unread messages one at a time, lets their attachments be downloaded and records a
 * message as read. MostraMensagensNaoLidas opens the pending list and reuses one dialog for it:
 * Prepara loads a message, then the dialog is shown and FormShow lists its files. idMensagem ties
 * these steps together, because the file query and the read record both take it from there.
 * ComoCaixaDeTexto turns the same dialog into a plain text box with no message behind it.
 */
#include "core/frmExibirMensagem.h"
#include "core/ui/ExibicaoModal.h"
#include "core/Local.h"
#include "core/net/HttpClient.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/ListaSomenteLeitura.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

// Drops the first 16 characters of the trimmed name for display. A name of 16 characters or fewer
// yields an empty string.
QString NomeAnexoSemPrefixo(const QString &nmArquivo)
{
    return nmArquivo.trimmed().mid(16);
}

QUrl UrlAnexoMensagem(const QString &nmArquivo)
{
    QString base = Local->DiretorioAnexos;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // Only the file name is encoded, so a space becomes %20 and a slash %2F, which keeps the name
    // a single path segment. The result goes through fromEncoded because it already holds escapes
    // that must not be encoded again.
    const QByteArray nome = QUrl::toPercentEncoding(nmArquivo.trimmed());
    return QUrl::fromEncoded(base.toUtf8() + "MensagensUsuario/" + nome);
}

// A message is pending when today lies within its circulation dates, both ends included, it is
// active, one of its recipient rows matches the user by any of three routes, and no read row
// exists for that user. One message can match through several recipient rows, hence the distinct.
// The oldest come first, with idMensagem settling ties.
void AbreMensagensPendentes(db::Query &qry, int idUsuario, int idFilial, const QDate &dtHoje)
{
    qry.close();
    qry.clearParams();
    qry.setSQL(QStringLiteral(
        "select distinct M.idMensagem, M.dsTitulo, M.dtCadastro, M.nnTipoMensagem"
        "  from tbgMensagem M"
        "  join tbgDestinatarioMensagem DM on DM.idMensagem = M.idMensagem"
        " where M.dtInicioCirculacao <= :hoje and M.dtFimCirculacao >= :hoje"
        "   and M.flAtiva"
        "   and (DM.idVevev in (select UV.idVevev from segUsuarioVevev UV where UV.idPessoa = :idUsuario)"
        "        or DM.idUsuario = :idUsuario or DM.idFilial = :idFilial)"
        "   and not exists (select 1 from tbgMensagemLida L where L.idUsuario = :idUsuario"
        "                    and L.idMensagem = M.idMensagem)"
        " order by M.dtCadastro, M.idMensagem"));
    qry.bind(QStringLiteral("hoje"), dtHoje);
    qry.bind(QStringLiteral("idUsuario"), idUsuario);
    qry.bind(QStringLiteral("idFilial"), idFilial);
    qry.open();
}

TfrmExibirMensagem::TfrmExibirMensagem(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmExibirMensagem"));
    setWindowTitle(QStringLiteral("Mensagem para você"));
    setFixedSize(560, 560);
    auto *v = new QVBoxLayout(this);
    lblDsTitulo = new QLabel(this);
    QFont f = lblDsTitulo->font();
    f.setBold(true);
    f.setPointSize(15);
    lblDsTitulo->setFont(f);
    lblDsTitulo->setStyleSheet(QStringLiteral("color: rgb(250, 177, 27);"));
    v->addWidget(lblDsTitulo);
    redDsMensagem = new QTextEdit(this);
    redDsMensagem->setReadOnly(true);
    v->addWidget(redDsMensagem, 1);
    auto *h = new QHBoxLayout;
    lbl2 = new QLabel(QStringLiteral("Arquivos em anexo:"), this);
    lbl3 = new QLabel(QStringLiteral("(Clique duplo para baixar)"), this);
    h->addWidget(lbl2);
    h->addWidget(lbl3);
    h->addStretch();
    v->addLayout(h);
    lsvArquivos = ui::ListaSomenteLeitura(this, QStringLiteral("lsvArquivos"));
    lsvArquivos->setHeaderHidden(true);
    lsvArquivos->setMaximumHeight(110);
    v->addWidget(lsvArquivos);
    lblStatus = new QLabel(this);
    lblStatus->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(lblStatus);
    auto *b = new TLinhaDeBotoes(this, {{QStringLiteral("btnMarcarComoLida"), QStringLiteral("Marcar como lida"), 0, &btnMarcarComoLida,
                                         [this] { btnMarcarComoLidaClick(); }}});
    b->insertStretch(0);
    v->addLayout(b);
    connect(lsvArquivos, &QTreeWidget::itemDoubleClicked, this, [this] { lsvArquivosDblClick(); });

    // The parameters are declared once here; btnMarcarComoLidaClick only clears and refills their
    // values on each call.
    SPItbgMensagemLida.setProcName(QStringLiteral("SPItbgMensagemLida"));
    SPItbgMensagemLida.addParam(QStringLiteral("idMensagemLida"), db::ParamDir::Out)
        .addParam(QStringLiteral("idUsuario"))
        .addParam(QStringLiteral("idMensagem"))
        .addParam(QStringLiteral("dtLeitura"))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    // The folder prompt is held in a member that lsvArquivosDblClick calls; a false return ends
    // the download before anything is fetched.
    EscolhePasta = [](QString &pasta) {
        return Local->SelectDirectory(QStringLiteral("Selecione uma pasta para baixar os arquivos:"), QString(), pasta);
    };
    lblStatus->clear();
}

void TfrmExibirMensagem::Prepara(int id, const QString &titulo, int nnTipoMensagem)
{
    idMensagem = id;
    lblDsTitulo->setText(titulo.trimmed());
    // append adds to what is already there, so the previous message's text has to be cleared first
    // when the dialog is reused. Unlike setPlainText, append also renders text that looks like
    // HTML as rich text.
    redDsMensagem->clear();
    redDsMensagem->append(Local->Volte(QStringLiteral("select dsMensagem from tbgMensagem where idMensagem = :id"),
                                       QStringLiteral("dsMensagem"), QVariantMap{{QStringLiteral("id"), id}})
                              .toString());
    switch (nnTipoMensagem) {
    case 1: lblDsTitulo->setStyleSheet(QStringLiteral("color: red;")); break;
    case 2: lblDsTitulo->setStyleSheet(QStringLiteral("color: rgb(250, 177, 27);")); break;
    case 3: lblDsTitulo->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);")); break;
    default: break;
    }
}

void TfrmExibirMensagem::ComoCaixaDeTexto(const QString &titulo, const QString &texto)
{
    // Zero marks that there is no stored message, so btnMarcarComoLidaClick would skip the
    // procedure call. Hiding lsvArquivos below also makes FormShow skip the attachment query.
    idMensagem = 0;
    lblDsTitulo->setText(titulo);
    lblDsTitulo->setStyleSheet(QStringLiteral("color: red;"));
    for (QWidget *w : {static_cast<QWidget *>(lsvArquivos), static_cast<QWidget *>(lbl2),
                       static_cast<QWidget *>(lbl3), static_cast<QWidget *>(lblStatus),
                       static_cast<QWidget *>(btnMarcarComoLida)})
        w->hide();
    redDsMensagem->setMinimumHeight(462);
    redDsMensagem->setPlainText(texto);
    // Puts the cursor at the start so that a long text is shown from its first line.
    QTextCursor c = redDsMensagem->textCursor();
    c.movePosition(QTextCursor::Start);
    redDsMensagem->setTextCursor(c);
}

// Needs idMensagem to be set already. The query is left open on purpose of later use:
// lsvArquivosDblClick looks up the full stored name in it, since the list holds only the shortened
// name and the key.
void TfrmExibirMensagem::MontaArquivos()
{
    qryArquivos.close();
    qryArquivos.clearParams();
    qryArquivos.setSQL(QStringLiteral("select idArquivoMensagem, nmArquivo, idMensagem from tbgArquivoMensagem"
                                      " where idMensagem = :idMensagem order by nmArquivo"));
    qryArquivos.bind(QStringLiteral("idMensagem"), idMensagem);
    qryArquivos.open();
    lsvArquivos->clear();
    for (qryArquivos.first(); !qryArquivos.eof(); qryArquivos.next()) {
        auto *item = new QTreeWidgetItem(lsvArquivos);
        item->setText(0, NomeAnexoSemPrefixo(qryArquivos.fieldByName(QStringLiteral("nmArquivo")).asString()));
        item->setData(0, Qt::UserRole, qryArquivos.fieldByName(QStringLiteral("idArquivoMensagem")).asInteger());
    }
}

void TfrmExibirMensagem::FormShow()
{
    TfrmSimples::FormShow();
    // isVisibleTo tells whether the list itself was hidden, regardless of whether the dialog is on
    // screen yet.
    if (lsvArquivos->isVisibleTo(this))
        MontaArquivos();
}

void TfrmExibirMensagem::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    // The base handler runs first and takes Key by reference, so this tests the value it left.
    // Escape closes with 2 and does not call SPItbgMensagemLida.
    if (Key == Qt::Key_Escape) {
        Key = 0;
        Fecha(2);
    }
}

void TfrmExibirMensagem::lsvArquivosDblClick()
{
    QTreeWidgetItem *item = lsvArquivos->currentItem();
    if (!item)
        return;
    // Moves the query to the chosen row, on which the later read of nmArquivo depends. If the key
    // is not found, nothing is downloaded.
    if (!qryArquivos.locate(QStringLiteral("idArquivoMensagem"), item->data(0, Qt::UserRole)))
        return;
    QString pasta;
    if (!EscolhePasta(pasta))
        return;
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    // The full stored name is used for both the URL and the saved file, so the file on disk keeps
    // the 16 characters that the list leaves out.
    const QString nome = qryArquivos.fieldByName(QStringLiteral("nmArquivo")).asString().trimmed();
    // The stored name is only a file name: nothing in it may lead out of the chosen folder.
    const QString destino = QDir(pasta).filePath(QFileInfo(nome).fileName());

    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    auto status = [this](const QString &t) {
        lblStatus->setText(t);
        // repaint draws at once instead of waiting for the event loop, so the text can change
        // while send is still running.
        lblStatus->repaint();
    };
    ProgressoMax = 0;
    status(QStringLiteral("Anexando... "));
    net::HttpRequest req;
    req.url = UrlAnexoMensagem(nome);
    // Without a known total ProgressoMax stays 0 and no percentage is shown, which also avoids
    // dividing by zero. With 512 of 2048 bytes received the label reads 25,00%, using the
    // Brazilian decimal comma. The lambda captures by reference, so it must not be called after
    // this method returns.
    req.progress = [&](qint64 recebido, qint64 total) {
        if (total > 0)
            ProgressoMax = total;
        if (ProgressoMax > 0)
            status(QStringLiteral("Anexando... ") + br.toString(double(recebido) / double(ProgressoMax) * 100.0, 'f', 2) +
                   QStringLiteral("%"));
    };
    const net::HttpResponse r = net::HttpClient::send(req);
    status(QStringLiteral("Download Concluído!"));
    QString erro;
    QString classe = QStringLiteral("EIdHTTPProtocolException");
    // Status 0 with an error text means no HTTP answer arrived, so that text is reported.
    // Otherwise a response that is not ok is reported by its code, such as HTTP/1.1 404.
    if (!r.error.isEmpty() && r.status == 0)
        erro = r.error;
    else if (!r.ok())
        erro = QStringLiteral("HTTP/1.1 %1").arg(r.status);
    if (erro.isEmpty()) {
        QFile f(destino);
        // A write shorter than the body counts as a failure too, and the incomplete file is then
        // removed.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(r.body) != r.body.size()) {
            classe = QStringLiteral("EFCreateError");
            erro = QStringLiteral("Não foi possível gravar o arquivo ") + QDir::toNativeSeparators(destino);
            f.remove();
        }
    }
    if (!erro.isEmpty()) {
        status(QString());
        Local->MSG_OK(QStringLiteral("Erro: ") + classe + QStringLiteral(" | Mensagem: ") + erro + QStringLiteral("."), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Download Concluído!"));
}

void TfrmExibirMensagem::btnMarcarComoLidaClick()
{
    if (idMensagem > 0) {
        // The same dialog serves several messages, so values left from the previous call are
        // cleared before the new ones are set.
        SPItbgMensagemLida.clearValues();
        SPItbgMensagemLida.setParam(QStringLiteral("idUsuario"), Local->idUsuario);
        SPItbgMensagemLida.setParam(QStringLiteral("idMensagem"), idMensagem);
        SPItbgMensagemLida.setParam(QStringLiteral("dtLeitura"), Local->DataServidor());
        SPItbgMensagemLida.execProc();
    }
    Fecha(1);
}

void MostraMensagensNaoLidas()
{
    db::Query qryMensagens;
    AbreMensagensPendentes(qryMensagens, Local->idUsuario, Local->idFilialUsuario, Local->DataServidor().date());
    if (qryMensagens.isEmpty())
        return;
    TfrmExibirMensagem dlg;
    // The way each dialog was closed is not checked, so dismissing one message with Escape still
    // leads on to the next.
    for (qryMensagens.first(); !qryMensagens.eof(); qryMensagens.next()) {
        dlg.Prepara(qryMensagens.fieldByName(QStringLiteral("idMensagem")).asInteger(),
                    qryMensagens.fieldByName(QStringLiteral("dsTitulo")).asString(),
                    qryMensagens.fieldByName(QStringLiteral("nnTipoMensagem")).asInteger());
        ExibeModal(&dlg);
    }
}
