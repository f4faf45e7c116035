/*
 * Shows one protocol in tabs for its text, its data, its attachments and its history. The
 * constructor only builds the widgets; the host sets idProtocolo and then calls MontaProtocolo,
 * MontaAnexos and MontaHistorico, which each read the database for the id of that moment.
 * Attachments are left to TAnexosProtocolo, which fetches the id through a callback. After a
 * change of idProtocolo each of the loaders has to run again, or its tab keeps the former
 * protocol's content.
 */
#include "admin/protocolos/frameVisualizarProtocolo.h"
#include "admin/protocolos/AnexosProtocolo.h"
#include "admin/protocolos/HistoricoProtocolo.h"
#include "core/ui/Listas.h"

#include "core/Local.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

TframeVisualizarProtocolo::TframeVisualizarProtocolo(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frameVisualizarProtocolo"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    PgcProtocolo = new QTabWidget(this);
    v->addWidget(PgcProtocolo);

    // Created without a parent because addTab takes ownership of the page.
    redDsSolicitacao = new QTextEdit;
    redDsSolicitacao->setReadOnly(true);
    PgcProtocolo->addTab(redDsSolicitacao, QStringLiteral("Texto do Protocolo"));

    auto *dados = new QWidget;
    auto *f = new QFormLayout(dados);
    // Adds a read-only row and returns its edit; the order of the calls below is the order of the
    // rows on the form.
    auto campo = [&](const QString &rotulo) {
        auto *e = new QLineEdit(dados);
        e->setReadOnly(true);
        f->addRow(rotulo, e);
        return e;
    };
    edtNnProtocolo = campo(QStringLiteral("Número"));
    edtDtProtocolo = campo(QStringLiteral("Data"));
    edtHhProtocolo = campo(QStringLiteral("Hora"));
    edtStatus = campo(QStringLiteral("Status da Solicitação"));
    edtSolicitante = campo(QStringLiteral("Solicitante"));
    edtEmail = campo(QStringLiteral("E-mail"));
    edtTelefone = campo(QStringLiteral("Telefone"));
    edtFilial = campo(QStringLiteral("Filial"));
    edtDestino = campo(QStringLiteral("Destino"));
    edtAssunto = campo(QStringLiteral("Assunto"));
    edtTitulo = campo(QStringLiteral("Título"));
    PgcProtocolo->addTab(dados, QStringLiteral("Protocolo"));

    // Local is passed as both the session and the services, and the panel keeps references to it,
    // so it must outlive the panel. The lambda reads idProtocolo at each action, so a later change
    // needs no notice.
    Anexos = new TAnexosProtocolo(*Local, *Local, [this] { return idProtocolo; });
    Anexos->FalhaAoAnexar = QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!");
    // An alias for the panel's own list, not a second widget.
    lsvAnexos = Anexos->lsvAnexos;
    PgcProtocolo->addTab(Anexos, QStringLiteral("Anexos"));
    // A double click downloads the selected attachment and offers to open it.
    connect(lsvAnexos, &QTreeWidget::itemDoubleClicked, Anexos, [this] { Anexos->BaixaSelecionado(); });

    auto *hist = new QWidget;
    auto *vh = new QVBoxLayout(hist);
    // Having four columns is what makes MontaHistoricoProtocolo fill in the equipment.
    lsvHistorico = ui::NovaListaDeLinhas(hist, {QStringLiteral("Data"), QStringLiteral("Descrição"), QStringLiteral("Usuário"),
                                                QStringLiteral("Nº Equip")});
    vh->addWidget(lsvHistorico);
    btnIncluirHistorico = new QPushButton(QStringLiteral("Incluir Histórico"), hist);
    vh->addWidget(btnIncluirHistorico);
    PgcProtocolo->addTab(hist, QStringLiteral("Histórico"));
    connect(btnIncluirHistorico, &QPushButton::clicked, this, [this] { IncluiHistorico(); });

    // The result tells a confirmed dialog from a cancelled one, which the text alone could not do.
    PedeTexto = [this](QString &texto) {
        bool ok = false;
        texto = QInputDialog::getText(this, QStringLiteral("Incluir Historico"), QStringLiteral("Digite o texto do histórico:"),
                                      QLineEdit::Normal, QString(), &ok);
        return ok;
    };
}

void TframeVisualizarProtocolo::MontaProtocolo()
{
    db::Query q;
    // With left joins the protocol still loads when its requester, branch, status or subject has
    // no match; those fields just stay blank.
    q.setSQL(QStringLiteral(
        " SELECT P.*, PS.nmPessoa nmSolicitante, F.nmFilial, SS.nmStatusSolicitacao, AD.dsAssunto, D.nmDestino"
        " FROM proProtocolo P"
        " LEFT JOIN segUsuario U ON U.idPessoa = P.idSolicitante LEFT JOIN vwPessoa PS ON PS.idPessoa = U.idPessoa"
        " LEFT JOIN tbgFilial F ON F.idFilial = P.idFilial"
        " LEFT JOIN proStatusSolicitacao SS ON SS.idStatusSolicitacao = P.idStatusSolicitacao"
        " LEFT JOIN proAssuntoDestino AD ON AD.idAssunto = P.idAssunto LEFT JOIN proDestino D ON D.idDestino = AD.idDestino"
        " WHERE P.idProtocolo = :id"));
    q.bind(QStringLiteral("id"), idProtocolo);
    q.open();
    // With no row found every field is emptied instead of keeping the previous protocol's text.
    auto texto = [&](const char *c) { return q.isEmpty() ? QString() : q.fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
    const QDateTime dt = q.isEmpty() ? QDateTime() : q.fieldByName(QStringLiteral("dtProtocolo")).asDateTime();
    // The number is shown without padding: 42 appears as 42, while
    // AbreProtocolosConcluidosOuRejeitados returns it as 000042. Without a row it shows 0.
    edtNnProtocolo->setText(q.isEmpty() ? QStringLiteral("0") : QString::number(q.fieldByName(QStringLiteral("nnProtocolo")).asInteger()));
    edtDtProtocolo->setText(dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    // Without an AM/PM marker in the format, Qt writes hh on the 24-hour clock, so half past two
    // in the afternoon is 14:30.
    edtHhProtocolo->setText(dt.isValid() ? dt.toString(QStringLiteral("hh:mm")) : QString());
    edtStatus->setText(texto("nmStatusSolicitacao"));
    edtSolicitante->setText(texto("nmSolicitante"));
    edtEmail->setText(texto("dsEMail"));
    edtTelefone->setText(texto("dsTelefone"));
    edtFilial->setText(texto("nmFilial"));
    edtDestino->setText(texto("nmDestino"));
    edtAssunto->setText(texto("dsAssunto"));
    edtTitulo->setText(texto("dsTitulo"));
    // Inserted as plain text, so any markup in the request appears literally instead of being
    // interpreted.
    redDsSolicitacao->setPlainText(texto("dsSolicitacao"));
}

void TframeVisualizarProtocolo::MontaAnexos() { Anexos->MontaAnexos(); }

void TframeVisualizarProtocolo::MontaHistorico() { MontaHistoricoProtocolo(lsvHistorico, idProtocolo); }

void TframeVisualizarProtocolo::IncluiHistorico()
{
    QString texto;
    // The first test protects against an empty function, whose call would throw; a cancelled
    // dialog ends here with nothing written.
    if (!PedeTexto || !PedeTexto(texto))
        return;
    db::StoredProc sp(QStringLiteral("SPIproHistoricoStatus"));
    sp.addParam(QStringLiteral("idHistorico"), db::ParamDir::Out);
    sp.addParam(QStringLiteral("dtHistorico"), db::ParamDir::In, Local->DataServidor());
    // Only the first 250 characters are sent: a text of 300 loses its last 50, a shorter one
    // passes unchanged.
    sp.addParam(QStringLiteral("dsHistorico"), db::ParamDir::In, texto.left(250));
    sp.addParam(QStringLiteral("idUsuario"), db::ParamDir::In, Local->idUsuario);
    sp.addParam(QStringLiteral("idProtocolo"), db::ParamDir::In, idProtocolo);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProc();
    // Reads the list again so that the new entry appears in its sorted place with the user's name
    // from the join.
    MontaHistorico();
}
