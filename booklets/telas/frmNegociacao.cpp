/*
 * Runs two windows: a list of one contract's negotiations and a modal window with the details of a
 * single one. Choosing a contract stores its id, and the heading and the list are then both
 * queried from that id. Each row carries the ids of its negotiation, invoice and boleto, so
 * opening or deleting a row needs no second lookup of them. The details window gets these ids and
 * the contract's texts from the list before it is shown, because its own queries run on showing.
 * Deleting goes through selection, payment, permission and confirmation, in that order, and then
 * reads the list again.
 */
#include "booklets/telas/frmNegociacao.h"

#include "booklets/impressao/ImpressaoBoleto.h"
#include "booklets/negociacao/Negociacao.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "contracts/email/frmEnvioEmail.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Consulta.h"
#include "core/ui/Avisos.h"
#include "core/ui/MessageSink.h"
#include "core/db/Query.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmNegociacao);

using negociacao::ExcluiNegociacao;
using negociacao::NegociacaoDoContrato;
using negociacao::NegociacoesDoContrato;
using negociacao::TextoValor;

namespace {

// Positions of the ids that MontaNegociacao stores as text after the four headed columns (0 to 3)
// of LSV. The view has no column for them, so they travel with the row unseen; a new visible
// column would have to shift both numbers.
enum ColunaOculta { ColFatura = 4, ColBoleto = 5 };

QTreeWidget *listaNeg(QWidget *pai, const QStringList &colunas)
{
    auto *l = new QTreeWidget(pai);
    l->setRootIsDecorated(false);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setHeaderLabels(colunas);
    return l;
}

// Turns NULL into an empty cell, as for an invoice not yet paid; 5 March 2024 becomes
// "05/03/2024".
QString dataNegOuVazio(const db::Query &q, const char *campo)
{
    const db::Field f = q.fieldByName(QLatin1String(campo));
    return f.isNull() ? QString() : f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Keeps NULL apart from zero: a missing amount leaves the cell empty, while a stored 0 is still
// formatted by TextoValor.
QString valorOuVazio(const db::Query &q, const char *campo)
{
    const db::Field f = q.fieldByName(QLatin1String(campo));
    return f.isNull() ? QString() : TextoValor(util::Dinheiro::deVariant(f.value()));
}

} // namespace

TfrmNegociacao::TfrmNegociacao(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmNegociacao"));
    setWindowTitle(QStringLiteral("Negociações Efetuadas"));
    FechaComEsc = true;
    AplicaMetadados(this);
    auto *g = new QGridLayout(this);
    BtnOutroContrato = new QPushButton(QStringLiteral("&Outro Contrato"), this);
    btnExcluirNegociacao = new QPushButton(QStringLiteral("&Excluir Negociação"), this);
    // The same operation code that btnExcluirNegociacaoClick tests with TemPermissao; the two must
    // stay equal.
    btnExcluirNegociacao->setProperty("tag", negociacao::op::ExcluiNegociacao);
    LblContrato = new QLabel(this);
    LblCliente = new QLabel(this);
    LblEmail = new QLabel(this);
    g->addWidget(BtnOutroContrato, 0, 0);
    g->addWidget(btnExcluirNegociacao, 0, 1);
    g->addWidget(LblContrato, 1, 0);
    g->addWidget(LblCliente, 1, 1);
    g->addWidget(LblEmail, 1, 2);
    LSV = listaNeg(this, {QStringLiteral("Data"), QStringLiteral("Valor"), QStringLiteral("Usuário"),
                          QStringLiteral("Justificativa")});
    g->addWidget(LSV, 2, 0, 1, 3);
    connect(BtnOutroContrato, &QPushButton::clicked, this, &TfrmNegociacao::BtnOutroContratoClick);
    connect(btnExcluirNegociacao, &QPushButton::clicked, this, &TfrmNegociacao::btnExcluirNegociacaoClick);
    // The lambda drops the item and column of the signal; LSVDblClick works from the list's
    // current item instead.
    connect(LSV, &QTreeWidget::itemDoubleClicked, this, [this] { LSVDblClick(); });
}

// Showing the window goes straight to the contract picker, so a contract loaded beforehand is
// replaced by the new choice, or cleared if none is made.
void TfrmNegociacao::FormShow() { BtnOutroContratoClick(); }

void TfrmNegociacao::BtnOutroContratoClick()
{
    const contrato::ContratoEscolhido c = contrato::EscolheContrato(this);
    // Without a choice the previous contract is not kept: id, rows and labels are emptied
    // together, so the buttons cannot act on a contract that is no longer displayed.
    if (c.isEmpty()) {
        idContrato = 0;
        LSV->clear();
        for (QLabel *l : {LblContrato, LblCliente, LblEmail})
            l->clear();
        return;
    }
    CarregaContrato(c.value(QStringLiteral("idContrato")).toInt());
}

void TfrmNegociacao::CarregaContrato(int id)
{
    // Must come first, since both calls below read idContrato rather than take a parameter.
    idContrato = id;
    MontaQry();
    MontaNegociacao();
}

// Fills the heading from a single row found by key. The person is inner joined, so a contract
// without a matching tbgPessoa row would give no result at all.
void TfrmNegociacao::MontaQry()
{
    auto q = db::NovaQuery(QStringLiteral("select C.cdContrato, P.nmPessoa, P.dsEmail from cntContrato C"
                                          " join tbgPessoa P on P.idPessoa = C.idPessoa where C.idContrato = :c"),
                           nullptr, {{QStringLiteral("c"), idContrato}});
    LblContrato->setText(q->fieldByName(QStringLiteral("cdContrato")).asString().trimmed());
    LblCliente->setText(q->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed());
    LblEmail->setText(q->fieldByName(QStringLiteral("dsEmail")).asString().trimmed());
}

void TfrmNegociacao::MontaNegociacao()
{
    LSV->clear();
    for (const NegociacaoDoContrato &n : NegociacoesDoContrato(idContrato)) {
        // The order of the texts fixes the columns, the last two being ColFatura and ColBoleto.
        // For invoice 812 with no boleto, column 4 holds "812" and column 5 is empty.
        auto *it = new QTreeWidgetItem(LSV, {n.dtNegociacao.date().toString(QStringLiteral("dd/MM/yyyy")),
                                             TextoValor(n.vlFatura), n.nmUsuario, n.dsJustificativa,
                                             QString::number(n.idFatura),
                                             n.idBoleto > 0 ? QString::number(n.idBoleto) : QString()});
        // LSVDblClick and btnExcluirNegociacaoClick read the negotiation's id back from here.
        it->setData(0, Qt::UserRole, n.idNegociacao);
    }
}

void TfrmNegociacao::LSVDblClick()
{
    QTreeWidgetItem *it = LSV->currentItem();
    if (!it)
        return;
    auto *f = new TfrmPropNegociacao(this);
    // The window is deleted by hand after exec returns. If closing it also destroyed it, that
    // delete would free it a second time.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    // The ids have to be in place before exec, because the window's FormShow queries by
    // idNegociacao.
    f->idNegociacao = it->data(0, Qt::UserRole).toInt();
    f->idFatura = it->text(ColFatura).toInt();
    // An empty column becomes 0, the value btnImprimirBoletoClick takes as having no boleto.
    f->idBoleto = it->text(ColBoleto).isEmpty() ? 0 : it->text(ColBoleto).toInt();
    f->cdContrato = LblContrato->text();
    f->nmCliente = LblCliente->text();
    f->dsEmail = LblEmail->text();
    // The window's own MontaQry fills just the date, user and justification, so these three labels
    // are set from here. The strings above are kept as well, for the e-mail.
    f->LblContrato->setText(LblContrato->text());
    f->LblCliente->setText(LblCliente->text());
    f->LblEmail->setText(LblEmail->text());
    f->move(mapToGlobal(QPoint(15, 0)));
    f->exec();
    delete f;
}

void TfrmNegociacao::btnExcluirNegociacaoClick()
{
    QTreeWidgetItem *it = LSV->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Você deve primeiramente selecionar uma Negociação"));
        return;
    }
    const int id = it->data(0, Qt::UserRole).toInt();
    // Tests the invoice that the negotiation row itself points to. The condition is "not null", so
    // a payment recorded as 0 also blocks the deletion; with no such invoice the count is 0 and
    // the deletion may go on.
    const bool paga = db::Volte(QStringLiteral("select count(*) as qtd from cntNegociacao N join cntFatura F on F.idFatura"
                                               " = N.idFatura where F.vlPago is not null and N.idNegociacao = :n"),
                                QStringLiteral("qtd"), {{QStringLiteral("n"), id}}, 0)
                          .toInt() != 0;
    if (paga) {
        Local->MSG_OK(QStringLiteral("A Negociação possui fatura(s) paga(s). Não é possível excluí-la"));
        return;
    }
    // Checked at the moment of the click, after the payment test, so a paid negotiation gives the
    // payment message even to a user without the permission.
    if (!Local->TemPermissao(negociacao::op::ExcluiNegociacao)) {
        Local->MSG_OK(QStringLiteral("Seu usuário não tem permissão para excluir Negociação!"));
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Se esta Negociação for excluída não será possível recuperá-la.\n"
                                          "Deseja realmente excluir esta Negociação?")) != mrYes)
        return;
    QString erro;
    // On refusal the reason comes back in erro. The list is reloaded in both outcomes, so it shows
    // what the database now holds and not the rows read earlier.
    if (!ExcluiNegociacao(id, erro)) {
        Local->MSG_OK(erro, true);
        MontaNegociacao();
        return;
    }
    Local->MSG_OK(QStringLiteral("Negociação Excluída!"));
    MontaNegociacao();
}

// ---------------------------------------------------------------- properties

TfrmPropNegociacao::TfrmPropNegociacao(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmPropNegociacao"));
    setWindowTitle(QStringLiteral("Propriedades da Negociação"));
    FechaComEsc = true;
    auto *g = new QGridLayout(this);
    LblContrato = new QLabel(this);
    LblCliente = new QLabel(this);
    LblEmail = new QLabel(this);
    LblData = new QLabel(this);
    LblUsuario = new QLabel(this);
    LblJustificativa = new QLabel(this);
    // Running grid row: the six labels take rows 0 to 5, the caption row 6 and the list row 7,
    // which leaves row 8 for the two buttons side by side.
    int r = 0;
    for (QLabel *l : {LblContrato, LblCliente, LblEmail, LblData, LblUsuario, LblJustificativa})
        g->addWidget(l, r++, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("FATURAS (Apenas para visualização)"), this), r++, 0, 1, 2);
    LsvFaturas = listaNeg(this, {QStringLiteral("Referência"), QStringLiteral("Vencimento"),
                                 QStringLiteral("Venc. Negociação"), QStringLiteral("Dt. Pagamento"),
                                 QStringLiteral("Dt. Pago Negociação"), QStringLiteral("Valor Fatura"),
                                 QStringLiteral("Val. Fatura Negociação"), QStringLiteral("Valor Pago"),
                                 QStringLiteral("Vl. Pago Negociação")});
    g->addWidget(LsvFaturas, r++, 0, 1, 2);
    btnImprimirBoleto = new QPushButton(QStringLiteral("&Imprimir Boleto"), this);
    btnLink = new QPushButton(QStringLiteral("Gerar Link &Boleto"), this);
    g->addWidget(btnImprimirBoleto, r, 0);
    g->addWidget(btnLink, r, 1);
    connect(btnImprimirBoleto, &QPushButton::clicked, this, &TfrmPropNegociacao::btnImprimirBoletoClick);
    connect(btnLink, &QPushButton::clicked, this, &TfrmPropNegociacao::btnLinkClick);
}

// Needs idNegociacao set by the opener; with its initial 0 both queries would look for negotiation
// 0.
void TfrmPropNegociacao::FormShow()
{
    MontaQry();
    MontaFaturas();
}

void TfrmPropNegociacao::MontaQry()
{
    // The left join keeps the negotiation's date and justification available even when its user is
    // not found in vwUsuario.
    auto q = db::NovaQuery(QStringLiteral("select N.dtNegociacao, U.nmUsuario, N.dsJustificativa from cntNegociacao N"
                                          " left join vwUsuario U on U.idUsuario = N.idUsuario where N.idNegociacao = :n"),
                           nullptr, {{QStringLiteral("n"), idNegociacao}});
    LblData->setText(q->fieldByName(QStringLiteral("dtNegociacao")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    LblUsuario->setText(q->fieldByName(QStringLiteral("nmUsuario")).asString().trimmed());
    LblJustificativa->setText(q->fieldByName(QStringLiteral("dsJustificativa")).asString().trimmed());
}

void TfrmPropNegociacao::MontaFaturas()
{
    LsvFaturas->clear();
    auto q = db::NovaQuery(QStringLiteral("select * from vwFaturaNegociacao where idNegociacao = :n order by cdReferencia"),
                           nullptr, {{QStringLiteral("n"), idNegociacao}});
    for (q->first(); !q->eof(); q->next()) {
        // The nine cells follow the order of the headings set in the constructor, pairing each
        // original value with its "Novo" counterpart. Dates and amounts that are NULL stay blank.
        auto *it = new QTreeWidgetItem(
            LsvFaturas, {q->fieldByName(QStringLiteral("cdReferencia")).asString().trimmed(), dataNegOuVazio(*q, "dtVencimento"),
                         dataNegOuVazio(*q, "dtVencimentoNovo"), dataNegOuVazio(*q, "dtPago"), dataNegOuVazio(*q, "dtPagoNovo"),
                         valorOuVazio(*q, "vlFatura"), valorOuVazio(*q, "vlFaturaNovo"), valorOuVazio(*q, "vlPago"),
                         valorOuVazio(*q, "vlPagoNovo")});
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idFatura")).asInteger());
    }
}

void TfrmPropNegociacao::btnImprimirBoletoClick()
{
    // idBoleto serves just as the test for having something to print; the call below selects by
    // invoice, not by this id.
    if (idBoleto <= 0) {
        Local->MSG_OK(QStringLiteral("Não Há boleto para esta Fatura de Negociação!"));
        return;
    }
    // the invoice's current boleto, marked printed before the preview opens; a paid invoice has none
    booklets::ImprimeBoletosDasFaturas(Local->Sessao(), {idFatura}, true, this, TAvisos::Programa());
}

void TfrmPropNegociacao::btnLinkClick()
{
    // Uses the texts copied by the opener, so the address and name are those the list was showing
    // and are not queried again.
    TfrmEnvioEmail::Abre(this, cdContrato, {idFatura}, dsEmail, QStringLiteral("Contrato: ") + cdContrato,
                         QStringLiteral("Titular: ") + nmCliente);
}
