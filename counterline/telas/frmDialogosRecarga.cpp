/*
 * Builds the small dialogs of a top-up sale and fills them from the launch database or from the
 * provider's client. The dialogs mostly show and ask: a choice is handed back through the result
 * code of Fecha and public fields, and the caller acts on it. The two provider lists instead run
 * their query in FormShow, so LoginR and SenhaR must be set before they are shown. Rows keep an id
 * or an index in Qt::UserRole, which leads from the selected row back to its record. The two
 * receipt dialogs share one class that a flag switches, and a free function previews the printed
 * receipt of a launch.
 */
#include "counterline/telas/frmDialogosRecarga.h"

#include "contracts/email/EnvioEmail.h"
#include "core/net/Segredos.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"
#include "core/util/FormatosBR.h"
#include "counterline/recargas/EmailRecarga.h"

#include <QBrush>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace recargas;

recargas::ConfigRV ConfigRecargasDoPrograma()
{
    // The settings are built again on each call and nothing is kept here; both provider lists call
    // this just before each request.
    return ConfigRV::lerIni(Local->Configuracao());
}

namespace {

// A caption and its value on one line.
QLabel *linha(QWidget *dono, QVBoxLayout *v, const QString &legenda, const char *nome)
{
    // The caption takes its natural width and the value gets the rest through the stretch of 1.
    // The returned label belongs to `dono`, so callers keep a plain pointer to it and set its text
    // later.
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(legenda, dono));
    auto *l = Nomeado<QLabel>(dono, nome);
    // Lets the operator mark and copy the value, such as a purchase code or a PIN.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    h->addWidget(l, 1);
    v->addLayout(h);
    return l;
}

// Common look of the three lists here. The columns follow their contents, so a long value widens
// its column instead of being cut.
QTreeWidget *lista(QWidget *dono, const char *nome, const QStringList &colunas)
{
    QTreeWidget *t = ui::ListaSomenteLeitura(dono, nome, colunas);
    t->setAlternatingRowColors(true);
    t->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return t;
}

} // namespace

// ---------------------------------------------------------------- confirmation

TfrmConfirmaRecarga::TfrmConfirmaRecarga(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmConfirmaRecarga"), QStringLiteral("Confirmação da Informações"),
                                   QSize(380, 200));
    auto *g = new QGroupBox(QStringLiteral("Dados da Recarga"), this);
    auto *gv = new QVBoxLayout(g);
    lblOPe = linha(g, gv, QStringLiteral("Operadora:"), "lblOPe");
    lblValor = linha(g, gv, QStringLiteral("Valor:"), "lblValor");
    auto *h = new QHBoxLayout;
    // This label gets no caption here: the caller sets both lblInfor and the lblFone beside it.
    lblInfor = Nomeado<QLabel>(g, "lblInfor");
    lblFone = Nomeado<QLabel>(g, "lblFone");
    h->addWidget(lblInfor);
    h->addWidget(lblFone, 1);
    gv->addLayout(h);
    auto *h2 = new QHBoxLayout;
    lblCpfC = Nomeado<QLabel>(g, "lblCpfC", QStringLiteral("CPF:"));
    lblCPFCampo = Nomeado<QLabel>(g, "lblCPFCampo");
    h2->addWidget(lblCpfC);
    h2->addWidget(lblCPFCampo, 1);
    gv->addLayout(h2);
    // The CPF pair starts hidden. A caller that needs it must show both labels, or the caption and
    // its value come apart.
    lblCpfC->hide();
    lblCPFCampo->hide();
    v->addWidget(g);
    // Both buttons just close the dialog. The sale itself is up to the caller, which goes on when
    // the result is mrOk.
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnConfirmar"), QStringLiteral("Confirmar"), 0, &btnConfirmar,
                                      [this] { Fecha(mrOk); }},
                                     {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar,
                                      [this] { Fecha(mrCancel); }}}));
}

QV_REGISTRA_TELA(TfrmConfirmaRecarga);

// ---------------------------------------------------------------- launches of a day

TfrmStatusRecargas::TfrmStatusRecargas(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmStatusRecargas"), QStringLiteral("Status de Recargas"), QSize(640, 420));
    v->addWidget(new QLabel(QStringLiteral("Lançamentos Realizados"), this));
    auto *h = new QHBoxLayout;
    edtData = Nomeado<QLineEdit>(this, "edtData");
    // The mask puts the slashes in by itself but does not force a complete date: an untouched
    // field reads "//". The text therefore has to be parsed and checked before use.
    edtData->setInputMask(QStringLiteral("99/99/9999;_"));
    h->addWidget(new QLabel(QStringLiteral("Data:"), this));
    h->addWidget(edtData);
    btnAtualizar = Nomeado<QPushButton>(this, "btnAtualizar", QStringLiteral("Atualizar Lista"));
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAtualizarClick(); }); });
    h->addWidget(btnAtualizar);
    h->addStretch();
    v->addLayout(h);
    lstLancamentos = lista(this, "lstLancamentos",
                           {QStringLiteral("Operadora"), QStringLiteral("Valor"), QStringLiteral("Número / PIN"),
                            QStringLiteral("Data / Hora")});
    v->addWidget(lstLancamentos, 1);
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnAcao"), QStringLiteral("Verifica Status"), 0, &btnAcao,
                                      [this] { btnAcaoClick(); }},
                                     {QStringLiteral("btnVoltar"), QStringLiteral("Voltar"), 0, &btnVoltar,
                                      [this] { Fecha(mrCancel); }}}));
}

// The date field must be filled before MontaLista runs, because MontaLista takes its day from that
// field and not from a parameter. The server's date is used, so a wrong clock on the workstation
// does not change the day shown.
void TfrmStatusRecargas::FormShow()
{
    TfrmSimples::FormShow();
    edtData->setText(Local->Sessao().DataServidor().date().toString(QStringLiteral("dd/MM/yyyy")));
    ExecutaAcao([this] { MontaLista(); });
}

void TfrmStatusRecargas::btnAtualizarClick()
{
    // MontaLista returns without a word on an invalid date, after clearing the list. Checking
    // first gives the operator a message and leaves the rows already listed in place.
    if (!QDate::fromString(edtData->text(), QStringLiteral("dd/MM/yyyy")).isValid()) {
        Local->MSG_OK(QStringLiteral("A data de Lançamento digitada é inválida!"), true);
        edtData->setFocus();
        return;
    }
    MontaLista();
}

void TfrmStatusRecargas::MontaLista()
{
    lstLancamentos->clear();
    const QDate dia = QDate::fromString(edtData->text(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid())
        return;
    // The launches asked for are those of the logged-in user on that day, not those of the whole
    // branch.
    for (const LancamentoDia &l : LancamentosDoDia(Local->idUsuario, dia)) {
        auto *it = new QTreeWidgetItem(lstLancamentos, {l.nmOperadora, QStringLiteral("R$ ") + l.vlLancamento.formatado(),
                                                        l.nnFonePIN, l.dtLancamento.toString(QStringLiteral("dd/MM/yyyy HH:mm"))});
        // The launch id travels hidden in column 0; idLancamentoEscolhido reads it from the same
        // column and role, so the two must change together.
        it->setData(0, Qt::UserRole, l.idLancamento);
    }
    // Selecting the first row lets the action button work at once. On a day without launches there
    // is no current row, and btnAcaoClick asks for one.
    if (lstLancamentos->topLevelItemCount() > 0)
        lstLancamentos->setCurrentItem(lstLancamentos->topLevelItem(0));
}

int TfrmStatusRecargas::idLancamentoEscolhido() const
{
    // The list outlives the closing of the dialog, so the caller can still ask for the id after
    // Fecha(mrOk), as long as the dialog object exists.
    QTreeWidgetItem *it = lstLancamentos->currentItem();
    return it ? it->data(0, Qt::UserRole).toInt() : 0;
}

void TfrmStatusRecargas::btnAcaoClick()
{
    // The status is not queried here. This step makes sure that a row is current, so that after
    // mrOk the caller gets the id of a real row instead of 0.
    if (!lstLancamentos->currentItem()) {
        Local->MSG_OK(QStringLiteral("Você deve primeiro escolher um Lançamento na lista abaixo."), true);
        lstLancamentos->setFocus();
        return;
    }
    Fecha(mrOk);
}

QV_REGISTRA_TELA(TfrmStatusRecargas);

// ---------------------------------------------------------------- status of a transaction

TfrmStatusRecargaAtualRvHub::TfrmStatusRecargaAtualRvHub(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmStatusRecargaAtualRvHub"), QStringLiteral("Status Recarga"), QSize(380, 190));
    auto *g = new QGroupBox(QStringLiteral("Dados da Recarga"), this);
    auto *gv = new QVBoxLayout(g);
    lblCodigo = linha(g, gv, QStringLiteral("Cod. Compra: "), "lblCodigo");
    lblFone = linha(g, gv, QStringLiteral("Telefone:"), "lblFone");
    lblStatus = linha(g, gv, QStringLiteral("Status: "), "lblStatus");
    v->addWidget(g);
    // The undo is only requested here: idOPera goes from 0 to 1 before the dialog closes, so it is
    // already set when the caller gets control back. Leaving by "Voltar" does not touch it.
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnDesfazer"), QStringLiteral("Desfazer Transação"), 0, &btnDesfazer,
                                      [this] { idOPera = 1; Fecha(mrOk); }},
                                     {QStringLiteral("btnVoltar"), QStringLiteral("Voltar"), 0, &btnVoltar,
                                      [this] { Fecha(mrCancel); }}}));
    // Hidden until Mostra has seen a status that allows the undo.
    btnDesfazer->hide();
}

void TfrmStatusRecargaAtualRvHub::Mostra(const QString &codigo, const QString &fone, const QString &status)
{
    lblCodigo->setText(codigo);
    lblFone->setText(fone);
    lblStatus->setText(status);
    // The test is a case-sensitive search inside the text, so "Transação Autorizada" shows the
    // button and "Pendente" hides it. It runs on each call, so a later status can hide a button
    // shown before.
    btnDesfazer->setVisible(status.contains(QLatin1String("Autorizada")));
}

QV_REGISTRA_TELA(TfrmStatusRecargaAtualRvHub);

// ---------------------------------------------------------------- pending transactions

TfrmStatusRecargaPendentesRvHub::TfrmStatusRecargaPendentesRvHub(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmStatusRecargaPendentesRvHub"), QStringLiteral("Status Recarga Pendentes Rv"),
                                   QSize(860, 420));
    v->addWidget(new QLabel(QStringLiteral("Recargas Pendentes do Dia"), this));
    lstPendentes = lista(this, "lstPendentes",
                         {QStringLiteral("Cód. Compra"), QStringLiteral("Operadora"), QStringLiteral("Valor"), QStringLiteral("NSU"),
                          QStringLiteral("Telefone"), QStringLiteral("Status"), QStringLiteral("ID Trasação")});
    // With this policy Qt emits customContextMenuRequested, which the handler below needs; with
    // the default policy the signal would not come.
    lstPendentes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lstPendentes, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // `p` is in viewport coordinates, which is what itemAt expects and why the menu position
        // is mapped through the viewport. A click below the last row finds no item and opens no
        // menu. The right press has already made the row under the mouse current, and
        // CancelarSolicitacao works on the current row.
        if (!lstPendentes->itemAt(p))
            return;
        QMenu m(this);
        m.addAction(QStringLiteral("Cancelar Solicitação de Recarga"), this, [this] { ExecutaAcao([this] { CancelarSolicitacao(); }); });
        m.exec(lstPendentes->viewport()->mapToGlobal(p));
    });
    v->addWidget(lstPendentes, 1);
    v->addWidget(new QLabel(QStringLiteral("Clique com botão direito do mouse para cancelar"), this));
}

void TfrmStatusRecargaPendentesRvHub::FormShow()
{
    TfrmSimples::FormShow();
    ConsultaPendentes();
}

// Runs when the dialog opens and again after a cancellation. It asks the provider for the pending
// top-ups and rebuilds m_linhas and the rows together.
void TfrmStatusRecargaPendentesRvHub::ConsultaPendentes()
{
    Local->MSG_Carregando(QStringLiteral("Processando recargas...\rAguarde..."));
    lstPendentes->clear();
    // The rows hold indexes into m_linhas, so both are emptied together. After a failed request
    // neither has anything left, and no row can point to an old record.
    m_linhas.clear();
    try {
        TClienteRV cliente(ConfigRecargasDoPrograma());
        // The `recargas::` prefix is needed: inside this method the plain name finds the member
        // ConsultaPendentes, which hides the free function.
        m_linhas = recargas::ConsultaPendentes(cliente, LoginR, SenhaR, Local->idUsuario);
    } catch (const std::exception &e) {
        // The waiting message is closed on the failure path as well as on the normal one, and
        // before the error is shown, so that it does not stay up behind the message.
        Local->CarregandoFechar();
        Local->MSG_OK(net::TextoDaFalha(e, QStringLiteral("Erro ao Enviar Solicitação!")), true);
        return;
    }
    Local->CarregandoFechar();
    if (m_linhas.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Sem Recargas Pendentes!"));
        return;
    }
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaPendente &l = m_linhas.at(i);
        auto *it = new QTreeWidgetItem(lstPendentes, {l.cdCompra, l.operadora, l.valor, l.nsu, l.telefone, l.status, l.idTransacao});
        // The index leads back to the full record in m_linhas. It stays right because m_linhas is
        // not reordered or shortened between two queries.
        it->setData(0, Qt::UserRole, i);
    }
    // At least one row exists here, since an empty result has already returned above.
    lstPendentes->setCurrentItem(lstPendentes->topLevelItem(0));
}

void TfrmStatusRecargaPendentesRvHub::CancelarSolicitacao()
{
    QTreeWidgetItem *it = lstPendentes->currentItem();
    if (!it)
        return;
    // value() gives a copy, so `l` does not depend on m_linhas, which ConsultaPendentes empties
    // below. An index out of range would give a default record instead of a crash.
    const LinhaPendente l = m_linhas.value(it->data(0, Qt::UserRole).toInt());
    TClienteRV cliente(ConfigRecargasDoPrograma());
    // On false the list stays as it was. On true the provider is asked again, so the rows show its
    // own view after the cancellation and not a local guess.
    if (!CancelaPendente(cliente, l, LoginR, SenhaR, Local->idUsuario, TAvisos::Programa()))
        return;
    ConsultaPendentes();
}

QV_REGISTRA_TELA(TfrmStatusRecargaPendentesRvHub);

// ---------------------------------------------------------------- sales of the day

TfrmRecargasVendasRVHub::TfrmRecargasVendasRVHub(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmRecargasVendasRVHub"), QStringLiteral("Vendas RV"), QSize(900, 440));
    v->addWidget(new QLabel(QStringLiteral("Recargas do Dia na RV ( Contabiliza as Recargas Pendentes )"), this));
    lstVendas = lista(this, "lstVendas",
                      {QStringLiteral("Cód. Compra"), QStringLiteral("Operadora"), QStringLiteral("Valor"), QStringLiteral("NSU/LOTE"),
                       QStringLiteral("Pin"), QStringLiteral("Telefone"), QStringLiteral("ADM"), QStringLiteral("Unidade de negocio")});
    v->addWidget(lstVendas, 1);
    auto *nota = new QLabel(QStringLiteral("Os lançamentos identificados no Adm e que não pertencem a mesma unidade de negócio "
                                           "com o usuário logado aparecerão com fonte vermelha"), this);
    nota->setWordWrap(true);
    v->addWidget(nota);
    lblQtd = Nomeado<QLabel>(this, "lblQtd");
    lblTotal = Nomeado<QLabel>(this, "lblTotal");
    v->addWidget(lblQtd);
    v->addWidget(lblTotal);
}

void TfrmRecargasVendasRVHub::FormShow()
{
    TfrmSimples::FormShow();
    ConsultaVendas();
}

void TfrmRecargasVendasRVHub::ConsultaVendas()
{
    Local->MSG_Carregando(QStringLiteral("Processando recargas...\rAguarde..."));
    lstVendas->clear();
    // Declared outside the try because the result is used after the waiting message has been
    // closed.
    VendasDoDia v;
    try {
        TClienteRV cliente(ConfigRecargasDoPrograma());
        // The user's branch goes along with the request, and each line comes back with
        // `outraFilial` already decided; this dialog just colours by it.
        v = recargas::ConsultaVendas(cliente, LoginR, SenhaR, Local->idFilialUsuario, Local->Sessao().DataServidor());
    } catch (const std::exception &e) {
        Local->CarregandoFechar();
        Local->MSG_OK(net::TextoDaFalha(e, QStringLiteral("Erro ao Enviar Solicitação")), true);
        return;
    }
    Local->CarregandoFechar();
    QtdRecarga = v.qtdRecarga;
    TotalRecarga = v.totalRecarga;
    // There is no return here, unlike in the pending list: the loop below adds nothing, but the
    // two labels must still show the day's totals.
    if (v.linhas.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Sem Recargas No Dia Atual!"));
    }
    for (const LinhaVenda &l : v.linhas) {
        auto *it = new QTreeWidgetItem(lstVendas, {l.cdCompra, l.operadora, l.valor, l.nsuLote, l.pin, l.telefone, l.adm, l.unidade});
        // Column 7 is the business unit, the last of the eight. Its cell shows the unit's text and
        // carries the branch id hidden.
        it->setData(7, Qt::UserRole, l.idFilial);
        // The foreground is set cell by cell, since an item of the tree has no colour for the
        // whole row. This is the red that the note under the list explains.
        if (l.outraFilial)
            for (int c = 0; c < lstVendas->columnCount(); ++c)
                it->setForeground(c, QBrush(Qt::red));
    }
    lblQtd->setText(QStringLiteral("Total de Recargas : %1").arg(QtdRecarga));
    lblTotal->setText(QStringLiteral("Valor Total de Recargas: R$ ") + TotalRecarga.formatado());
}

QV_REGISTRA_TELA(TfrmRecargasVendasRVHub);

// ---------------------------------------------------------------- PIN and raffle receipts

TfrmRegistroRecibo::TfrmRegistroRecibo(bool sorteio, QWidget *parent) : TfrmSimples(parent), m_sorteio(sorteio)
{
    // One constructor serves both dialogs. The flag picks the name, title, captions and height;
    // AlturaCompacta can be called here because m_sorteio is set in the initialiser list, before
    // this body runs.
    QVBoxLayout *v = IniciaDialogo(sorteio ? QStringLiteral("frmRegistroRvSorteio") : QStringLiteral("frmRegistroPIN"),
                                   sorteio ? QStringLiteral("Registro Recargas Sorteio") : QStringLiteral("Registro PIN"),
                                   QSize(420, AlturaCompacta()));
    auto *g = new QGroupBox(QStringLiteral("Dados da Recarga"), this);
    auto *gv = new QVBoxLayout(g);
    lblOPe = linha(g, gv, QStringLiteral("Operadora: "), "lblOPe");
    lblValor = linha(g, gv, QStringLiteral("Valor: "), "lblValor");
    lblPin = linha(g, gv, sorteio ? QStringLiteral("NSU") : QStringLiteral("PIN:"), "lblPin");
    // Exactly one of mmoMensagem and lblLote is created and the other stays null from its
    // declaration. Preenche and btnEnviarClick rely on that and test the pointers instead of the
    // flag.
    if (sorteio) {
        mmoMensagem = Nomeado<QPlainTextEdit>(g, "mmoMensagem");
        mmoMensagem->setReadOnly(true);
        gv->addWidget(mmoMensagem, 1);
    } else {
        lblLote = linha(g, gv, QStringLiteral("Lote / Série:"), "lblLote");
    }
    v->addWidget(g, 1);
    // "Imprimir" just closes with mrOk and leaves the printing to the caller. "Enviar P/ Email"
    // keeps the dialog open and unfolds the address panel.
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnVoltar"), QStringLiteral("Voltar"), 0, &btnVoltar, [this] { Fecha(mrCancel); }},
                                     {QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"), 0, &btnImprimir, [this] { Fecha(mrOk); }},
                                     {QStringLiteral("btnEmail"), QStringLiteral("Enviar P/ Email"), 0, &btnEmail,
                                      [this] { btnEmailClick(); }}}));
    m_painelEmail = new QWidget(this);
    auto *h = new QHBoxLayout(m_painelEmail);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("E-mail"), m_painelEmail));
    edtEmail = Nomeado<QLineEdit>(m_painelEmail, "edtEmail");
    h->addWidget(edtEmail, 1);
    btnEnviar = Nomeado<QPushButton>(m_painelEmail, "btnEnviar", QStringLiteral("Enviar E-mail"));
    connect(btnEnviar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnEnviarClick(); }); });
    h->addWidget(btnEnviar);
    v->addWidget(m_painelEmail);
    m_painelEmail->hide();
}

void TfrmRegistroRecibo::Preenche(const DadosRecibo &d)
{
    lblOPe->setText(d.operadora);
    lblValor->setText(d.valor);
    lblPin->setText(d.pinOuNsu);
    if (lblLote)
        lblLote->setText(d.lote);
    // The message is appended, not replaced, so a second Preenche on the same dialog would add its
    // text below the first.
    if (mmoMensagem)
        mmoMensagem->appendPlainText(d.mensagem);
    resize(width(), AlturaCompacta());
}

void TfrmRegistroRecibo::btnEmailClick()
{
    edtEmail->clear();
    m_painelEmail->show();
    // The window grows to make room for the panel: from 184 to 279 for the PIN receipt, from 441
    // to 521 for the raffle.
    resize(width(), AlturaComEmail());
    edtEmail->setFocus();
}

void TfrmRegistroRecibo::btnEnviarClick()
{
    const contratos::ConfigEmail cfg = contratos::ConfigEmail::lerIni(Local->Configuracao());
    bool erro = false;
    // The mail is made from what the labels show, so Preenche must have run before. The PIN
    // receipt has no message box and sends an empty message. `erro` comes back through the pointer
    // and decides whether the returned text is shown as an error.
    const QString r = EnviaEmailRecarga(cfg, m_sorteio, edtEmail->text(), lblOPe->text(), lblValor->text(), lblPin->text(),
                                        mmoMensagem ? mmoMensagem->toPlainText() : QString(), &erro);
    Local->MSG_OK(r, erro);
}

QV_REGISTRA_TELA(TfrmRegistroPIN);
QV_REGISTRA_TELA(TfrmRegistroRvSorteio);

void ImprimeComprovanteDoLancamento(QWidget *dono, int idLancamento, const QString &colunas, const QString &modelo)
{
    // `colunas` goes into the statement as it is, so it must be a valid, non-empty select list
    // over the aliases L, F and E; the id is bound as a parameter. The left joins keep the launch
    // when its branch or company is not found, with a null company name.
    const QString sql = QStringLiteral("select ") + colunas
                        + QStringLiteral(", E.nmRazaoSocial"
                                         "  from cardLancamento L"
                                         "  left join tbgFilial F on F.idFilial = L.idFilialLancamento"
                                         "  left join tbgEmpresa E on E.idEmpresa = F.idEmpresa"
                                         " where L.idLancamento = :id");
    auto q = db::NovaQuery(sql, nullptr, {{QStringLiteral("id"), idLancamento}});
    report::Report r;
    if (!Local->CarregaRelatorio(modelo, r))
        return;
    // The report gets a plain pointer while `q` keeps ownership. `q` is declared before `r` and so
    // is destroyed after it, which keeps the data alive for as long as the report exists.
    r.setDataset(QStringLiteral("Comprovante"), q.get());
    r.preview(dono);
}
