/*
 * Runs the RedeTrel top-up sale at the counter, the network's list of a day's top-ups with its
 * cancellation, the status dialog, the receipt and the manual launch of sales. The sale window
 * reads the branch credentials, logs on to get the day's token and only then fills its combos;
 * selling, status lookup and the day's list all depend on that session. The day's list builds its
 * own session from the credentials and token handed to it by the sale window. The status dialog
 * never calls the network: it returns the attendant's choice to the session that asked for it.
 * Manual launches use no network session here and go through the functions of recargas.
 */
#include "counterline/telas/frmRecargaRedetrel.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"
#include "counterline/recargas/LancamentosRV.h"
#include "counterline/telas/frmDialogosRecarga.h"
#include "counterline/telas/PecasRecarga.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace redetrel;

namespace {

// The section "RedeTrel" of this workstation's settings.
ConfigRT ConfigRedeTrel()
{
    return ConfigRT::lerIni(Local->Configuracao());
}


} // namespace

void ImprimeComprovanteRecarga(QWidget *dono, int idLancamento)
{
    // The column list and the report name go together: a field added to the report has to be added
    // to this select list too.
    ImprimeComprovanteDoLancamento(dono, idLancamento,
                                   QStringLiteral("L.dtLancamento, L.nmOperadora, L.vlLancamento, L.dsMensagem, L.cdRV,"
                                                  " L.flPIN, L.nnFonePIN, L.cdNsuLote"),
                                   QStringLiteral("ComprovanteRecarga"));
}

// ---------------------------------------------------------------- status of one top-up

TfrmStatusRecargaAtual::TfrmStatusRecargaAtual(QWidget *parent) : TfrmSimples(parent)
{
    // The dialog only records the answer in idOPera and closes; the undo itself is left to whoever
    // opened it. Texts are filled in from outside before it is shown.
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmStatusRecargaAtual"), QStringLiteral("Status Consulta"), QSize(400, 190));
    auto *g = new QGridLayout;
    lnl = Nomeado<QLabel>(this, "lnl", QStringLiteral("Cod. Compra: "));
    lblCompra = Nomeado<QLabel>(this, "lblCompra");
    lblStatus = Nomeado<QLabel>(this, "lblStatus");
    lblFonePin = Nomeado<QLabel>(this, "lblFonePin");
    g->addWidget(lnl, 0, 0);
    g->addWidget(lblCompra, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Status: "), this), 1, 0);
    g->addWidget(lblStatus, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Telefone:"), this), 2, 0);
    g->addWidget(lblFonePin, 2, 1);
    g->setColumnStretch(1, 1);
    v->addLayout(g);
    v->addStretch(1);
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnConfirma"), QStringLiteral("Confirmar  Transação"), 0, &btnConfirma,
                                      [] {}},
                                     {QStringLiteral("btnCancela"), QStringLiteral("Desfazer Transação"), 0, &btnCancela,
                                      [this] { idOPera = 1; Fecha(mrOk); }},
                                     {QStringLiteral("btnVoltar"), QStringLiteral("Voltar"), 0, &btnVoltar,
                                      [this] { idOPera = 0; Fecha(mrCancel); }}}));
}

// Runs when the dialog is shown, so lblStatus must already hold its text. The undo button depends
// on that text containing "Pendente", compared with case: "Recarga Pendente" shows it, while
// "PENDENTE" or an empty status hides it.
void TfrmStatusRecargaAtual::FormShow()
{
    TfrmSimples::FormShow();
    btnCancela->setVisible(lblStatus->text().contains(QLatin1String("Pendente")));
    btnConfirma->hide();
}

QV_REGISTRA_TELA(TfrmStatusRecargaAtual);

namespace {

// The status dialog as a hook: true when the attendant chose the undo.
bool mostraStatusRT(QWidget *dono, const QString &legenda, const QString &codigo, const QString &status, const QString &fone)
{
    // The labels have to be set before ExibeModal, because FormShow decides from lblStatus whether
    // the undo is offered.
    auto *dlg = new TfrmStatusRecargaAtual(dono);
    if (!legenda.isEmpty())
        dlg->lnl->setText(legenda);
    dlg->lblCompra->setText(codigo);
    dlg->lblStatus->setText(status);
    dlg->lblFonePin->setText(fone);
    // Both conditions are needed for an undo: the dialog closed with mrOk and idOPera set to 1.
    // Voltar or any other way out without mrOk counts as "leave it as it is". The answer is read
    // before the dialog is deleted.
    const bool desfaz = ExibeModal(dlg) == mrOk && dlg->idOPera == 1;
    delete dlg;
    return desfaz;
}

} // namespace

// ---------------------------------------------------------------- the network's list of a day

TfrmConsultaRecargasRT::TfrmConsultaRecargasRT(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmConsultaRecargasRT"), QStringLiteral("frmConsultaRecargasRT"),
                                   QSize(820, 440));
    v->addWidget(new QLabel(QStringLiteral("Recargas Realizadas"), this));
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Dia:"), this));
    edtLancamento = Nomeado<QLineEdit>(this, "edtLancamento");
    edtLancamento->setInputMask(QStringLiteral("99/99/9999;_"));
    h->addWidget(edtLancamento);
    h->addWidget(new QLabel(QStringLiteral("Status:"), this));
    cbbStatus = Nomeado<QComboBox>(this, "cbbStatus");
    // The item data (P, E or C) is what goes to the network query, and the position matters as
    // well: btnAtualizaClick takes index 0 as the pending ones.
    cbbStatus->addItem(QStringLiteral("PENDENTES"), QStringLiteral("P"));
    cbbStatus->addItem(QStringLiteral("CONFIRMADAS"), QStringLiteral("E"));
    cbbStatus->addItem(QStringLiteral("CANCELADAS"), QStringLiteral("C"));
    h->addWidget(cbbStatus);
    btnAtualiza = Nomeado<QPushButton>(this, "btnAtualiza", QStringLiteral("Atualizar Lista"));
    btnCancelar = Nomeado<QPushButton>(this, "btnCancelar", QStringLiteral("Cancelar Recarga"));
    btnVoltar = Nomeado<QPushButton>(this, "btnVoltar", QStringLiteral("Voltar"));
    h->addWidget(btnAtualiza);
    h->addWidget(btnCancelar);
    h->addStretch(1);
    h->addWidget(btnVoltar);
    v->addLayout(h);
    lvLsvRecargas = ui::ListaSomenteLeitura(this, "lvLsvRecargas",
                                            {QStringLiteral("Operadora"), QStringLiteral("Valor"), QStringLiteral("Número"),
                                             QStringLiteral("Data / Hora"), QStringLiteral("Status"), QStringLiteral("NSU")});
    lvLsvRecargas->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    v->addWidget(lvLsvRecargas, 1);
    connect(btnAtualiza, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAtualizaClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnCancelarClick(); }); });
    connect(btnVoltar, &QPushButton::clicked, this, [this] { Fecha(mrCancel); });
}

TfrmConsultaRecargasRT::~TfrmConsultaRecargasRT() = default;

// Starts on the server's date, not the workstation's, with PENDENTES chosen. Nothing is listed
// yet, so cancelling stays disabled until the first refresh.
void TfrmConsultaRecargasRT::FormShow()
{
    TfrmSimples::FormShow();
    edtLancamento->setText(Local->Sessao().DataServidor().date().toString(QStringLiteral("dd/MM/yyyy")));
    cbbStatus->setCurrentIndex(0);
    btnCancelar->setEnabled(false);
}

// Creates the client and session on first use and keeps them for later calls. The fields are
// assigned again on every call, so values set on the window after it was built still reach the
// session. A branch or user that is not above zero falls back to the login's: with idFilial 0 and
// a login of branch 12, the session works for branch 12.
TSessaoRT &TfrmConsultaRecargasRT::sessao()
{
    if (!m_sessao) {
        m_cliente = std::make_unique<TClienteScore>(ConfigRedeTrel());
        m_sessao = std::make_unique<TSessaoRT>(*m_cliente, TAvisos::Programa());
    }
    m_sessao->codigoOrigem = CodOriRT;
    m_sessao->senha = SenhaRT;
    m_sessao->token = Tok;
    m_sessao->idFilial = idFilial > 0 ? idFilial : Local->idFilialUsuario;
    m_sessao->idUsuario = idUsuario > 0 ? idUsuario : Local->idUsuario;
    return *m_sessao;
}

// Reloads m_linhas from the network and rebuilds the rows from it. The two must change together,
// since each row carries its position in m_linhas.
void TfrmConsultaRecargasRT::btnAtualizaClick()
{
    // Only the pending list (index 0) allows cancelling. The button is decided here, at the
    // refresh, by the same combo that picks the status to be fetched.
    btnCancelar->setEnabled(cbbStatus->currentIndex() == 0);
    // The input mask lets only digits in but not only real dates: 31/02/2024 fits the mask and
    // gives an invalid QDate, as does an unfilled field.
    const QDate dia = QDate::fromString(edtLancamento->text(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid()) {
        Local->MSG_OK(QStringLiteral("A data de Lançamento digitada é inválida!"), true);
        edtLancamento->setFocus();
        return;
    }
    lvLsvRecargas->clear();
    m_linhas = sessao().Lista(dia, cbbStatus->currentData().toString());
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaRT &l = m_linhas.at(i);
        auto *it = new QTreeWidgetItem(lvLsvRecargas, {l.operadora, recargas::ReaisRecarga(l.valor), l.numero,
                                                       l.data.toString(QStringLiteral("dd/MM/yyyy HH:mm")), l.status, l.nsuTexto});
        // Keeps the index into m_linhas on the row itself, so the cancellation finds its record
        // without relying on where the row stands in the tree.
        it->setData(0, Qt::UserRole, i);
    }
}

// Cancels the selected top-up through the session, using the whole record in m_linhas and not the
// texts of the row.
void TfrmConsultaRecargasRT::btnCancelarClick()
{
    QTreeWidgetItem *it = lvLsvRecargas->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione a Recarga na qual deseja Cancelar!"));
        lvLsvRecargas->setFocus();
        return;
    }
    const int i = it->data(0, Qt::UserRole).toInt();
    // Only the tree row goes away, and only when Cancela returns true. m_linhas keeps its entry on
    // purpose of the indexes: after row 1 of 0, 1, 2 is removed, row 2 still points at
    // m_linhas[2]. Removing the entry as well would shift the later ones.
    if (sessao().Cancela(m_linhas.value(i)))
        delete it;
}

QV_REGISTRA_TELA(TfrmConsultaRecargasRT);

// ---------------------------------------------------------------- the sale window

TfrmRecargaRedetrel::TfrmRecargaRedetrel(QWidget *parent) : TfrmVendaRecargaPAI(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmRecargaRedetrel"), QStringLiteral("Recarga Rede Trel"), QSize(860, 420));
    SetTag(this, 107051016);
    auto *topo = new QGridLayout;
    cbbOperadora = Nomeado<QComboBox>(this, "cbbOperadora");
    cbbArea = Nomeado<QComboBox>(this, "cbbArea");
    edtNumero = Nomeado<QLineEdit>(this, "edtNumero");
    edtNumero->setInputMask(QStringLiteral("99999-9999;_"));
    cbbValor = Nomeado<QComboBox>(this, "cbbValor");
    btnRecarga = Nomeado<QPushButton>(this, "btnRecarga", QStringLiteral("Solicitar Recarga"));
    topo->addWidget(new QLabel(QStringLiteral("Operadora: "), this), 0, 0);
    topo->addWidget(cbbOperadora, 1, 0);
    topo->addWidget(new QLabel(QStringLiteral("DDD:"), this), 0, 1);
    topo->addWidget(cbbArea, 1, 1);
    topo->addWidget(new QLabel(QStringLiteral("Telefone:"), this), 0, 2);
    topo->addWidget(edtNumero, 1, 2);
    topo->addWidget(new QLabel(QStringLiteral("Valor (R$): "), this), 0, 3);
    topo->addWidget(cbbValor, 1, 3);
    topo->addWidget(btnRecarga, 1, 4);
    topo->setColumnStretch(3, 1);
    v->addLayout(topo);

    auto *corpo = new QHBoxLayout;
    auto *logos = new QGroupBox(this);
    auto *lg = new QHBoxLayout(logos);
    // The text is captured by value because the click comes long after this lambda has returned.
    // It doubles as the name filtro looks for in cbbOperadora, so changing a caption also changes
    // the search.
    auto logo = [&](const char *nome, const QString &texto) {
        auto *b = NovoLink(logos, lg, nome, texto, [this, texto] { filtro(texto); });
        b->setMinimumHeight(60);
        return b;
    };
    lblFiltroOI = logo("lblFiltroOI", QStringLiteral("OI"));
    lblFiltroTim = logo("lblFiltroTim", QStringLiteral("TIM"));
    lblFiltroVivo = logo("lblFiltroVivo", QStringLiteral("VIVO"));
    lblFiltroClaro = logo("lblFiltroClaro", QStringLiteral("CLARO"));
    corpo->addWidget(logos, 3);
    corpo->addWidget(PainelDeTotais(false), 2);
    v->addLayout(corpo, 1);

    LinhaDeLinks(v, {{&lblConsultaPendencia, "lblConsultaPendencia", QStringLiteral("(CTRL 1) Consultas Status Por Número "),
                      [this] { lblConsultaPendenciaClick(); }},
                     {&lblImprimirComprovante, "lblImprimirComprovante", QStringLiteral("(CTRL 2)  Imprimir Comprovante"),
                      [this] { lblImprimirComprovanteClick(); }},
                     {&lblPendente, "lblPendente", QStringLiteral("(CTRL 3) Consultas Recargas  Por Status"), [this] { lblPendenteClick(); }}});

    // The activated signal comes only from a choice made by the user. Code that moves these
    // combos, such as filtro and entrada, therefore has to call MontaValoresListViewFiltro itself.
    connect(cbbOperadora, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            FiltroOperadora = cbbOperadora->currentData().toInt();
            MontaValoresListViewFiltro();
        });
    });
    connect(cbbArea, qOverload<int>(&QComboBox::activated), this, [this] { ExecutaAcao([this] { cbbAreaChange(); }); });
    connect(btnRecarga, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnRecargaClick(); }); });
}

TfrmRecargaRedetrel::~TfrmRecargaRedetrel() = default;

// Prepares the window in a fixed order: branch access, session, daily token, then totals and
// combos. A failed check warns, asks for the window to close through FechaAoMostrar and returns,
// so nothing after it may be assumed filled. That is why the later actions test m_sessao before
// using it.
void TfrmRecargaRedetrel::PreparaJanela()
{
    // The branch's access to the network is checked first; a login without a branch has no branch row.
    const recargas::CredencialRV cr =
        Local->idFilialUsuario > 0 ? recargas::LeCredencial(Local->idFilialUsuario) : recargas::CredencialRV();
    if (cr.cdEstabelecimentoRT.isEmpty()) {
        Local->MSG_OK(QStringLiteral("A Tela de Recargas Será Fechada Logo Após Clicar em OK!\n"
                                     "A Filial Vinculado ao seu Login Não possui Acesso ao Sistema da REDETREL!\n"
                                     "Entre em Contato com a Tavoro Negócio e Informe a Mensagem Acima"));
        FechaAoMostrar();
        return;
    }
    if (Local->idFilialUsuario <= 0) {
        Local->MSG_OK(QStringLiteral("A Tela de Recargas Será Fechada Logo Após Clicar em OK!\n"
                                     "O Seu Login NÃO possui Filial Vinculada!\n"
                                     "Entre em Contato com a Qor e Informe a Mensagem Acima"));
        FechaAoMostrar();
        return;
    }
    // The client has to exist before the session, which is built upon it.
    m_cliente = std::make_unique<TClienteScore>(ConfigRedeTrel());
    m_sessao = std::make_unique<TSessaoRT>(*m_cliente, TAvisos::Programa());
    m_sessao->codigoOrigem = cr.cdOrigemRT;
    m_sessao->senha = cr.cdSenhaRT;
    m_sessao->codigoEstabelecimento = cr.cdEstabelecimentoRT;
    m_sessao->idUsuario = Local->idUsuario;
    m_sessao->idFilial = Local->idFilialUsuario;
    // The token is requested for the server's date, after the credentials above are in place. On
    // failure the session's erroLogon supplies the reason shown.
    if (!m_sessao->BuscaToken(Local->Sessao().DataServidor().date())) {
        Local->MSG_OK(QStringLiteral("Chave de Acesso Diário Não Pode Ser Encontrado!\nERRO : ") + m_sessao->erroLogon
                      + QStringLiteral("\nTela Será Fechada!"));
        FechaAoMostrar();
        return;
    }
    ConsultaValoresLancadosUsuario();
    cbbOperadora->clear();
    for (const auto &o : OperadorasOnline())
        cbbOperadora->addItem(o.second, o.first);
    // With no operators the index is -1, currentData is an invalid variant and FiltroOperadora
    // becomes 0.
    cbbOperadora->setCurrentIndex(cbbOperadora->count() > 0 ? 0 : -1);
    FiltroOperadora = cbbOperadora->currentData().toInt();
    // The full price list is read once here; later choices of area or operator only filter this
    // copy. Until the first filter the value combo holds nothing but its prompt.
    m_valores = Valores();
    cbbValor->clear();
    cbbValor->addItem(QStringLiteral("-- ESCOLHA UM VALOR --"), 0);
    cbbArea->clear();
    cbbArea->addItem(QStringLiteral("--DDD--"), 0);
    for (const QString &a : Areas())
        cbbArea->addItem(a, a.toInt());
    vlMinimo = recargas::ValorMinimo();
}

// Refreshes the panel and also TotRecarga, which btnRecargaClick compares with the minimum. It
// must therefore run again after a sale and before that warning is worked out.
void TfrmRecargaRedetrel::ConsultaValoresLancadosUsuario()
{
    const recargas::TotaisRV t = recargas::MontaTotais(Local->idUsuario, Local->idFilialUsuario);
    m_totais.Mostra(t);
    TotRecarga = t.totRecarga;
}

// Rebuilds cbbValor from the prices that match the chosen area and operator. Index 0 is the prompt
// and the others follow m_filtrados in order, so index 3 is m_filtrados[2]. Sorting the combo or
// adding another fixed item would make btnRecargaClick sell a different value.
void TfrmRecargaRedetrel::MontaValoresListViewFiltro()
{
    cbbValor->clear();
    cbbValor->addItem(QStringLiteral("-- ESCOLHA UM VALOR -- "), 0);
    m_filtrados = FiltraValores(m_valores, cbbArea->currentText(), FiltroOperadora);
    for (const ValorRT &x : m_filtrados)
        cbbValor->addItem(x.recarga, x.idRegionalVO);
    cbbValor->setCurrentIndex(0);
}

void TfrmRecargaRedetrel::cbbAreaChange()
{
    // Index 0 is the "--DDD--" prompt, and -1 an empty combo; neither is an area to filter by. The
    // value list is left as it was.
    if (cbbArea->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("Informe o DDD!"));
        cbbArea->setFocus();
        return;
    }
    FiltroOperadora = cbbOperadora->currentData().toInt();
    MontaValoresListViewFiltro();
}

// Does for a logo what choosing in the combo does. findText wants the exact name, case included,
// so an operator that is not in the list leaves the selection and the values untouched.
void TfrmRecargaRedetrel::filtro(const QString &nome)
{
    const int i = cbbOperadora->findText(nome);
    if (i < 0)
        return;
    cbbOperadora->setCurrentIndex(i);
    FiltroOperadora = cbbOperadora->currentData().toInt();
    MontaValoresListViewFiltro();
}

// Returns the sale fields to their starting point but keeps the operator. The area goes back to
// its prompt before the values are rebuilt, because the filter reads the area's text.
void TfrmRecargaRedetrel::entrada()
{
    cbbValor->setCurrentIndex(0);
    cbbArea->setCurrentIndex(0);
    MontaValoresListViewFiltro();
    edtNumero->clear();
    cbbArea->setFocus();
}

// Sells in steps: check the fields, have the attendant confirm, send to the network, then reset
// the window and refresh the totals. Stopping at any of the first three leaves the fields as
// typed.
void TfrmRecargaRedetrel::btnRecargaClick()
{
    // ChecaVenda returns an empty text when all is filled in. Its wording matters: exactly
    // "Informe o DDD" puts the focus on the area, any other message on the phone number.
    const QString erro = ChecaVenda(cbbArea->currentIndex() > 0, edtNumero->text(), cbbValor->currentIndex() > 0);
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro, true);
        (erro == QLatin1String("Informe o DDD") ? static_cast<QWidget *>(cbbArea) : edtNumero)->setFocus();
        return;
    }
    // Takes off the prompt at index 0: the first price is combo index 1 and m_filtrados[0]. The
    // copy also stays valid when entrada rebuilds m_filtrados.
    const ValorRT v = m_filtrados.value(cbbValor->currentIndex() - 1);
    auto *dlg = new TfrmConfirmaRecarga(this);
    dlg->lblOPe->setText(v.nmOperadora);
    dlg->lblInfor->setText(QStringLiteral("Telefone:"));
    dlg->lblFone->setText(QStringLiteral("(") + cbbArea->currentText() + QStringLiteral(") ") + edtNumero->text());
    dlg->lblValor->setText(recargas::ReaisRecarga(v.vlRecarga));
    const int r = ExibeModal(dlg);
    delete dlg;
    if (r != mrOk || !m_sessao)
        return;
    // The area and number are still read from the screen here, so the call has to come before
    // entrada clears them.
    const TSessaoRT::Venda venda = m_sessao->Vende(v, cbbArea->currentText(), edtNumero->text());
    if (!venda.lida)
        return;
    // A confirmation read always returns the window to its entry state.
    entrada();
    // Only this status refreshes the totals. TotRecarga must be updated first, or the minimum
    // warning would be judged without the sale just made.
    if (venda.statusRecarga == QLatin1String("2")) {
        ConsultaValoresLancadosUsuario();
        const QString aviso = recargas::AvisoMinimo(TotRecarga, vlMinimo);
        if (!aviso.isEmpty())
            Local->MSG_OK(aviso);
    }
}

// Lets the attendant pick a launch, finds its NSU and phone in the database and asks the network
// for its status.
void TfrmRecargaRedetrel::lblConsultaPendenciaClick()
{
    auto *dlg = new TfrmStatusRecargas(this);
    dlg->btnAcao->setText(QStringLiteral("Verifica Status"));
    const int r = ExibeModal(dlg);
    // Copied out before the dialog is deleted; the same order is kept in
    // lblImprimirComprovanteClick.
    const int id = dlg->idLancamentoEscolhido();
    delete dlg;
    if (r != mrOk || id <= 0 || !m_sessao)
        return;
    // The coalesce gives a launch without a phone an empty text, and the translate takes out
    // parentheses, hyphens and spaces: "(11) 91234-5678" becomes "11912345678".
    auto q = db::NovaQuery(QStringLiteral("select cdNsuLote, translate(coalesce(nnFonePIN, ''), '()- ', '') as Fone"
                                          "  from cardLancamento where idLancamento = :i"),
                           nullptr, {{QStringLiteral("i"), id}});
    if (q->eof())
        return;
    bool ok = false;
    // An empty or non-numeric NSU fails the conversion and ends in the message below, without a
    // call to the network.
    const qint64 nsu = q->fieldByName(QStringLiteral("cdNsuLote")).asString().trimmed().toLongLong(&ok);
    if (!ok) {
        Local->MSG_OK(QStringLiteral("Recarga Não Encontrada na Rede Trel"));
        return;
    }
    // The hook must be set before VerificaStatus, which gets the attendant's decision through it:
    // true means undo. It captures this window as the dialog's owner.
    m_sessao->MostraStatus = [this](const QString &n, const QString &status, const QString &fone) {
        return mostraStatusRT(this, QStringLiteral("NSU:"), n, status, fone);
    };
    m_sessao->VerificaStatus(nsu, q->fieldByName(QStringLiteral("Fone")).asString());
}

void TfrmRecargaRedetrel::lblImprimirComprovanteClick()
{
    auto *dlg = new TfrmStatusRecargas(this);
    dlg->btnAcao->setText(QStringLiteral("Imprimir Comprovante"));
    const int r = ExibeModal(dlg);
    const int id = dlg->idLancamentoEscolhido();
    delete dlg;
    if (r == mrOk && id > 0)
        ImprimeComprovanteRecarga(this, id);
}

// Hands the day's list the credentials and the token already obtained, so that window needs no
// logon of its own. Branch and user are not passed; its sessao() takes the login's when they are
// not above zero.
void TfrmRecargaRedetrel::lblPendenteClick()
{
    if (!m_sessao)
        return;
    AbreDialogo<TfrmConsultaRecargasRT>([this](auto *dlg) {
        dlg->CodOriRT = m_sessao->codigoOrigem;
        dlg->SenhaRT = m_sessao->senha;
        dlg->Tok = m_sessao->token;
    });
}

QV_REGISTRA_TELA(TfrmRecargaRedetrel);

// ---------------------------------------------------------------- manual launches

TfrmRecargaLancamento::TfrmRecargaLancamento(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmRecargaLancamento"), QStringLiteral("Efetuar Lançamentos"), QSize(460, 220));
    SetTag(this, 106040041);
    auto *g = new QGridLayout;
    edtDataRecarga = Nomeado<QLineEdit>(this, "edtDataRecarga");
    edtDataRecarga->setInputMask(QStringLiteral("99/99/9999;_"));
    cbbOperadora = Nomeado<QComboBox>(this, "cbbOperadora");
    edtvlRecarga = Nomeado<QLineEdit>(this, "edtvlRecarga");
    edtvlRecarga->setAlignment(Qt::AlignRight);
    g->addWidget(new QLabel(QStringLiteral("Data da Venda"), this), 0, 0);
    g->addWidget(edtDataRecarga, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Operadora / Produto"), this), 1, 0);
    g->addWidget(cbbOperadora, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor "), this), 2, 0);
    g->addWidget(edtvlRecarga, 2, 1);
    g->setColumnStretch(1, 1);
    v->addLayout(g);
    v->addStretch(1);
    btnEfetuarRecarga = Nomeado<QPushButton>(this, "btnEfetuarRecarga", QStringLiteral("Efetuar Lançamento"));
    v->addWidget(btnEfetuarRecarga, 0, Qt::AlignRight);
    // Unlike activated, currentIndexChanged also fires when code changes the combo, which is why
    // FormShow blocks the signals while filling it.
    connect(cbbOperadora, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cbbOperadoraChange(); });
    connect(btnEfetuarRecarga, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnEfetuarRecargaClick(); }); });
}

// Fills the form for today and, when the login is outside its permitted hours, closes it again.
// m_fechando makes a further show return early, so the warning is not repeated.
void TfrmRecargaLancamento::FormShow()
{
    TfrmSimples::FormShow();
    if (m_fechando)
        return;
    // The hours bind only a login that has this code among its Negacoes; without it
    // HorarioPermitido is not even consulted. The server's clock is used.
    const bool bloqueado = Local->Negacoes.contains(QStringLiteral("109000001"))
                           && !recargas::HorarioPermitido(Local->Sessao().DataServidor());
    if (bloqueado)
        Local->MSG_OK(QStringLiteral("Horário bloqueado para a operação"), true);
    edtDataRecarga->setText(Local->Sessao().DataServidor().date().toString(QStringLiteral("dd/MM/yyyy")));
    m_operadoras = recargas::OperadorasManuais(Local->idFilialUsuario);
    // Clearing and adding items would fire cbbOperadoraChange halfway through the loading. Signals
    // stay off until the list is complete, and then one direct call sets the value field.
    cbbOperadora->blockSignals(true);
    cbbOperadora->clear();
    for (const auto &o : m_operadoras)
        cbbOperadora->addItem(o.nmOPeradora, o.idOPeradora);
    cbbOperadora->setCurrentIndex(cbbOperadora->count() > 0 ? 0 : -1);
    cbbOperadora->blockSignals(false);
    cbbOperadoraChange();
    if (bloqueado) {
        // Set before closing, so that a show triggered by the closing finds it already true.
        m_fechando = true;
        Fecha(mrCancel);
        return;
    }
    cbbOperadora->setFocus();
}

void TfrmRecargaLancamento::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    // The base class sees the key first. Setting Key to 0 afterwards marks Escape as used, so it
    // is not handled a second time.
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        Key = 0;
        Fecha(mrCancel);
    }
}

// Sets the value field for the chosen product. A chip has its own price, shown read-only; anything
// else starts at "0,00" and is typed in. Combo rows and m_operadoras share the same order, so
// neither may be sorted alone.
void TfrmRecargaLancamento::cbbOperadoraChange()
{
    const int i = cbbOperadora->currentIndex();
    if (i < 0 || i >= m_operadoras.size())
        return;
    const auto &o = m_operadoras.at(i);
    edtvlRecarga->setText(o.chip ? o.vlItem.formatado() : QStringLiteral("0,00"));
    edtvlRecarga->setReadOnly(o.chip);
}

// Checks the product, the date and the value in that order, and only then records the launch. Each
// refusal returns with the form still open and its contents kept.
void TfrmRecargaLancamento::btnEfetuarRecargaClick()
{
    const int i = cbbOperadora->currentIndex();
    if (i < 0 || i >= m_operadoras.size())
        return;
    const QDate hoje = Local->Sessao().DataServidor().date();
    // The check receives the server's date and the branch's retroactive limit, both read at the
    // click and not when the form opened. An empty result means the date is accepted.
    const QString erro = recargas::ChecaDataManual(edtDataRecarga->text(), hoje,
                                                   recargas::LimiteRetroativo(Local->idFilialUsuario));
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro, true);
        edtDataRecarga->setFocus();
        return;
    }
    // Text that is not an amount and amounts of zero or less are refused alike. This catches the
    // initial "0,00" left untouched: it comes to 0 centavos, while "0,01" passes.
    const auto valor = util::Dinheiro::deTexto(edtvlRecarga->text().trimmed());
    if (!valor || valor->emCentavos() <= 0) {
        Local->MSG_OK(QStringLiteral("Informe o valor do lançamento!"), true);
        edtvlRecarga->setFocus();
        return;
    }
    const auto r = recargas::LancaManual(QDate::fromString(edtDataRecarga->text(), QStringLiteral("dd/MM/yyyy")),
                                         m_operadoras.at(i), *valor, Local->idFilialUsuario, TAvisos::Programa());
    // No message is given here on failure; the notices object was handed to LancaManual. The form
    // stays open for another try.
    if (!r.ok) {
        cbbOperadora->setFocus();
        return;
    }
    // Comes after the launch because it is worked out from its result; an empty text means there
    // is nothing to warn about.
    const QString aviso = recargas::AvisoEstoqueChip(r);
    if (!aviso.isEmpty())
        Local->MSG_OK(aviso);
    // Answering yes keeps the form open with the date, product and value as they are, ready for
    // the next launch. Answering no closes it with mrOk.
    if (TAvisos::Programa().SimNao(QStringLiteral("Lançamento Registrado com sucesso. Deseja efetuar uma nova?")))
        cbbOperadora->setFocus();
    else
        Fecha(mrOk);
}

QV_REGISTRA_TELA(TfrmRecargaLancamento);
