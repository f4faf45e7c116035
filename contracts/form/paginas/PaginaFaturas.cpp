/*
 * Loads a contract's invoices and shows them as a checkable list with filters. Mostra and each
 * filter change lead to MontaFaturas, which runs the query, drops rows that fail the open-only and
 * year filters, stores the rest in m_faturas and has montaLista draw them. Each row keeps the
 * index of its invoice in that vector, and Fatura turns a row back into the invoice through it, so
 * the vector and the list must be replaced together. m_idContrato holds the contract shown, and
 * zero means none, in which case filter changes do nothing.
 */
#include "contracts/form/paginas/PaginaFaturas.h"

#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/LinhaDeBotoes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A role of its own, because Qt::UserRole already holds database ids on several columns.
const int kIndiceFatura = Qt::UserRole + 1;

QString moedaFatura(const util::Dinheiro &d) { return QStringLiteral("R$ ") + d.formatado(); }

// The invoices of a contract (adhesion invoices only through the second part), with the last boleto,
// debit and card of each.
QString sqlFaturas(bool somenteMensalidades)
{
    // Joining the debit subquery "on true" with limit 1 gives at most one debit per invoice, and
    // the left join keeps invoices that have none. As an example of the standing test, one
    // cancellation against one inclusion sent drops the debit (1 < 1 is false), while one
    // cancellation against two inclusions sent keeps it; a debit with no cancellation stands even
    // if nothing was sent. The boleto id and its number are picked by two coalesce lists in the
    // same bank order, so a bank added to one must go in the same place in the other.
    QString s = QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlDesconto, F.vlPago,"
        "       F.dtVencimentoOriginal, F.flPlano,"
        "       coalesce(UB.idBoletoItau, UB.idBoletoBradesco, UB.idBoletoCaixa, UB.idBoletoBB, UB.idBoletoSantander,"
        "                UB.idBoletoGrafeno, UB.idBoletoSafra, UB.idBoletoSofisa, UB.idBoletoC6, UB.idBoletoItauQuietara,"
        "                UB.idBoletoSantanderQuietara, UB.idBoletoCaixaDoriz, UB.idBoletoFinBoleto) as idBoleto,"
        "       coalesce(UB.nnNossoNumeroItau, UB.nnNossoNumeroBradesco, UB.nnNossoNumeroCaixa, UB.nnNossoNumeroBB,"
        "                UB.nnNossoNumeroSantander, UB.nnNossoNumeroGrafeno, UB.nnNossoNumeroSafra, UB.nnNossoNumeroSofisa,"
        "                UB.nnNossoNumeroC6, UB.nnNossoNumeroItauQuietara, UB.nnNossoNumeroSantanderQuietara,"
        "                UB.nnNossoNumeroCaixaDoriz, UB.nnNossoNumeroFinBoleto) as nnNossoNumero,"
        "       coalesce(UB.BancoBoleto, '') as BancoBoleto,"
        "       UD.idDebito,"
        "       coalesce(UD.nmBancoDebito, '') as BancoDebito, coalesce(UD.cdContaBancoDebito, '') as ContaDebito,"
        // The card: a recurrence that stands or was cancelled only after the payment (a standing one
        // first), else an approved direct card sale.
        "       coalesce((select 'REC. ' || R.cdNumeroCartao"
        "                   from cntFaturaRecorrencia FR join cntRecorrencia R on R.idRecorrencia = FR.idRecorrencia"
        "                  where FR.idFatura = F.idFatura and (R.dtCancelado is null or R.dtCancelado > F.dtPago)"
        "                  order by R.dtCancelado is null desc, R.idRecorrencia desc limit 1),"
        "                (select 'VEN. ' || V.cdNumeroCartao"
        "                   from cntFaturaVendaDireta FV join cntVendaDireta V on V.idVendaDireta = FV.idVendaDireta"
        "                  where FV.idFatura = F.idFatura"
        "                    and exists (select 1 from cntVendaDiretaTransacao T"
        "                                 where T.idVendaDireta = V.idVendaDireta and trim(T.responseCode) = '0')"
        "                  order by V.idVendaDireta desc limit 1), '') as cdCartao,"
        "       (select UR.idRecorrencia from vwUltimaRecorrencia UR where UR.idFatura = F.idFatura) as idRecorrencia,"
        "       U.nmLogin, coalesce(P.nmPessoa, '') as nmPessoa, FL.nmFilial"
        "  from cntFatura F"
        "  left join segUsuario U on U.idPessoa = F.idPessoaBaixa"
        "  left join vwPessoa P on P.idPessoa = U.idPessoa"
        "  left join tbgFilial FL on FL.idFilial = F.idFilialBaixa"
        "  left join fnUltimoBoletoContrato(:idContrato) UB on UB.idFatura = F.idFatura"
        // The invoice's current debit as vwUltimoDebitoUnificado gives it (the latest that still stands:
        // no cancellation queued, or fewer than the inclusions sent), read by invoice so that only its
        // own debits and their queue rows are touched; joining the view would rebuild it for every debit.
        "  left join lateral (select D.idDebito, D.nmBancoDebito, D.cdContaBancoDebito"
        "                       from (select 1 as idBancoDebito, 'CAIXA'::varchar as nmBancoDebito, X.idDebito, X.dtEmissao,"
        "                                    X.cdContaBancoDebito from caixaDebito X where X.idFatura = F.idFatura"
        "                             union all select 2, 'BRADESCO', X.idDebito, X.dtEmissao, X.cdContaBancoDebito"
        "                                         from braDebito X where X.idFatura = F.idFatura"
        "                             union all select 3, 'ITAU', X.idDebito, X.dtEmissao, X.cdContaBancoDebito"
        "                                         from itauDebito X where X.idFatura = F.idFatura"
        "                             union all select 4, 'B.BRASIL', X.idDebito, X.dtEmissao, X.cdContaBancoDebito"
        "                                         from bbDebito X where X.idFatura = F.idFatura) D"
        "                      cross join lateral"
        "                            (select count(*) filter (where Q.cdMovimento = '1') as qtCancelamentos,"
        "                                    count(*) filter (where Q.cdMovimento = '0' and Q.idArquivoRemessa is not null) as qtEnviados"
        "                               from (select cdMovimento, idArquivoRemessa from caixaDebitoArquivoRemessa"
        "                                      where D.idBancoDebito = 1 and idDebito = D.idDebito"
        "                                     union all select cdMovimento, idArquivoRemessa from braDebitoArquivoRemessa"
        "                                      where D.idBancoDebito = 2 and idDebito = D.idDebito"
        "                                     union all select cdMovimento, idArquivoRemessa from itauDebitoArquivoRemessa"
        "                                      where D.idBancoDebito = 3 and idDebito = D.idDebito"
        "                                     union all select cdMovimento, idArquivoRemessa from bbDebitoArquivoRemessa"
        "                                      where D.idBancoDebito = 4 and idDebito = D.idDebito) Q) C"
        "                      where C.qtCancelamentos = 0 or C.qtCancelamentos < C.qtEnviados"
        "                      order by D.dtEmissao desc nulls last, D.idBancoDebito, D.idDebito desc limit 1) UD on true"
        " where not coalesce(F.flExcluida, false) and F.idTipoFatura <> 14 and F.idContrato = :idContrato");
    // The text so far ends inside the where clause, so a further condition can be appended
    // directly. Positions 4 and 8 are the due date and the original due date.
    if (somenteMensalidades)
        return s + QStringLiteral(" and F.flPlano order by 4, 8");
    // Both sides of the union must keep the same 20 columns in the same order, because the result
    // takes its names from the first side and the ordering goes by position. The second side fills
    // the original due date, debit, card and recurrence columns with null or empty text. Adding a
    // column to one side means adding its counterpart to the other.
    return s + QStringLiteral(
        " union "
        "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlDesconto, F.vlPago,"
        "       null, F.flPlano,"
        "       coalesce(UB.idBoletoItau, UB.idBoletoBradesco, UB.idBoletoCaixa, UB.idBoletoBB, UB.idBoletoSantander,"
        "                UB.idBoletoGrafeno, UB.idBoletoSafra, UB.idBoletoSofisa, UB.idBoletoC6, UB.idBoletoItauQuietara,"
        "                UB.idBoletoSantanderQuietara, UB.idBoletoCaixaDoriz, UB.idBoletoFinBoleto),"
        "       coalesce(UB.nnNossoNumeroItau, UB.nnNossoNumeroBradesco, UB.nnNossoNumeroCaixa, UB.nnNossoNumeroBB,"
        "                UB.nnNossoNumeroSantander, UB.nnNossoNumeroGrafeno, UB.nnNossoNumeroSafra, UB.nnNossoNumeroSofisa,"
        "                UB.nnNossoNumeroC6, UB.nnNossoNumeroItauQuietara, UB.nnNossoNumeroSantanderQuietara,"
        "                UB.nnNossoNumeroCaixaDoriz, UB.nnNossoNumeroFinBoleto),"
        "       coalesce(UB.BancoBoleto, ''), null, '', '', '', null,"
        "       U.nmLogin, coalesce(P.nmPessoa, ''), FL.nmFilial"
        "  from vwFaturaAdesao A join cntFatura F on F.idFatura = A.idFatura"
        "  left join segUsuario U on U.idPessoa = F.idPessoaBaixa"
        "  left join vwPessoa P on P.idPessoa = U.idPessoa"
        "  left join tbgFilial FL on FL.idFilial = F.idFilialBaixa"
        "  left join fnUltimoBoletoContrato(:idContrato) UB on UB.idFatura = F.idFatura"
        " where A.cdContrato = (select C.cdContrato from cntContrato C where C.idContrato = :idContrato)"
        " order by 4, 8");
}

} // namespace

// Builds the filters, the list and the button row, and connects the signals last, so that setting
// initial states does not start a load. The year buttons are not made here, since they depend on
// the contract and come from montaAnos.
TPaginaFaturas::TPaginaFaturas(QWidget *parent) : TPaginaContrato(parent)
{
    auto *v = new QVBoxLayout(this);
    auto *filtros = new QHBoxLayout;
    ChbFaturasAbertas = new QCheckBox(QStringLiteral("Exibir Apenas Faturas Abertas"), this);
    ChbFaturasAbertas->setObjectName(QStringLiteral("ChbFaturasAbertas"));
    ChbSomenteMensalidades = new QCheckBox(QStringLiteral("Exibir Somente Mensalidades"), this);
    ChbSomenteMensalidades->setObjectName(QStringLiteral("ChbSomenteMensalidades"));
    ChbSomenteMensalidades->setChecked(true);
    rgFiltroAnoFatura = new QGroupBox(QStringLiteral("Filtrar Ano do Vencimento"), this);
    rgFiltroAnoFatura->setObjectName(QStringLiteral("rgFiltroAnoFatura"));
    // The layout installs itself on the group box; montaAnos later reaches it through layout() to
    // add the year buttons.
    new QHBoxLayout(rgFiltroAnoFatura);
    ChbSelecionarTodas = new QCheckBox(QStringLiteral("Selecionar Todas"), this);
    ChbSelecionarTodas->setObjectName(QStringLiteral("ChbSelecionarTodas"));
    auto *col = new QVBoxLayout;
    col->addWidget(ChbFaturasAbertas);
    col->addWidget(ChbSomenteMensalidades);
    col->addWidget(ChbSelecionarTodas);
    filtros->addLayout(col);
    filtros->addWidget(rgFiltroAnoFatura);
    filtros->addStretch();
    v->addLayout(filtros);

    lsvFaturas = new QTreeWidget(this);
    lsvFaturas->setObjectName(QStringLiteral("lsvFaturas"));
    lsvFaturas->setRootIsDecorated(false);
    lsvFaturas->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvFaturas->setUniformRowHeights(true);
    // The labels follow the order of the Coluna enum, which the cell writes in montaLista use as
    // column numbers. A new column has to be added in both places, at the same position.
    lsvFaturas->setHeaderLabels({QStringLiteral("Referência"), QStringLiteral("Valor"), QStringLiteral("Vencimento"),
                                 QStringLiteral("Data Pgto"), QStringLiteral("Desconto"), QStringLiteral("Valor Pago"),
                                 QStringLiteral("Nosso Número *"), QStringLiteral("Banco"), QStringLiteral("Débito Aut."),
                                 QStringLiteral("Cartão *"), QStringLiteral("Usuário"), QStringLiteral("Nome do Usuário"),
                                 QStringLiteral("Filial da Baixa"), QStringLiteral("Banco Débito")});
    v->addWidget(lsvFaturas, 1);
    lblCountFaturas = new QLabel(QStringLiteral("Qtd:"), this);
    lblCountFaturas->setObjectName(QStringLiteral("lblCountFaturas"));
    v->addWidget(lblCountFaturas);
    v->addWidget(new QLabel(QStringLiteral("OBS: As faturas só poderão ser lançadas após a fatura de Adesão ter sido paga."), this));
    v->addWidget(new QLabel(QStringLiteral("* Cartão: PEND - Pagamento em recorrência pendente. Esperando confirmação dos dados do cliente."), this));

    // The button row receives the addresses of the member pointers, and the lines below use those
    // members, so it has to be built before them.
    auto *botoes = new TLinhaDeBotoes(this, {
        {QStringLiteral("btnGerarBoletos"), QStringLiteral("Gerar Boletos"), 0, &btnGerarBoletos},
        {QStringLiteral("btnCancelarBoletos"), QStringLiteral("Cancelar Boletos"), 0, &btnCancelarBoletos},
        {QStringLiteral("btnGeraDebitoAutomatico"), QStringLiteral("Gerar Débito Aut."), 0, &btnGeraDebitoAutomatico},
        {QStringLiteral("btnCancelaDebitoAutomatico"), QStringLiteral("Cancelar Débito Aut."), 0, &btnCancelaDebitoAutomatico},
        {QStringLiteral("btnGeraRecorrencia"), QStringLiteral("Gerar Recorrência"), 0, &btnGeraRecorrencia},
        {QStringLiteral("btnCancelaRecorrencia"), QStringLiteral("Cancelar Recorrência"), 0, &btnCancelaRecorrencia},
    });
    btnGeraRecorrencia->setToolTip(QStringLiteral("A recorrência deve ser gerada pelo cliente através do nosso aplicativo ou site."));
    // Created hidden; enabling them does not show them.
    btnGeraDebitoAutomatico->setVisible(false);
    btnGeraRecorrencia->setVisible(false);
    botoes->addStretch();
    v->addLayout(botoes);

    connect(ChbFaturasAbertas, &QCheckBox::toggled, this, &TPaginaFaturas::filtroMudou);
    connect(ChbSomenteMensalidades, &QCheckBox::toggled, this, &TPaginaFaturas::filtroMudou);
    // Sets the check mark of the rows present at that moment; rows loaded later start unchecked.
    connect(ChbSelecionarTodas, &QCheckBox::toggled, this, [this](bool marcado) {
        for (int i = 0; i < lsvFaturas->topLevelItemCount(); ++i)
            lsvFaturas->topLevelItem(i)->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    });
}

TPaginaFaturas::~TPaginaFaturas() = default;

// Without a contract, the id, the invoices and the rows are all reset together. The year buttons
// stay, and because the next contract's id differs from the zero stored here, MontaFaturas
// rebuilds them then.
void TPaginaFaturas::Mostra(int idContrato)
{
    if (idContrato <= 0) {
        m_idContrato = 0;
        m_faturas.clear();
        lsvFaturas->clear();
        lblCountFaturas->setText(QStringLiteral("Qtd: 0"));
        return;
    }
    MontaFaturas(idContrato, true);
}

QString TPaginaFaturas::anoEscolhido() const
{
    for (QRadioButton *r : m_anos)
        if (r->isChecked())
            return r->text() == QLatin1String("TODOS") ? QString() : r->text();
    return {};
}

// Checking a button that was not checked fires its toggled signal, which reloads the list through
// filtroMudou. A year that has no button leaves the present choice as it is.
void TPaginaFaturas::escolheAno(const QString &ano)
{
    for (QRadioButton *r : m_anos)
        if (r->text() == (ano.isEmpty() ? QStringLiteral("TODOS") : ano))
            r->setChecked(true);
}

// The year items: "TODOS" and every year the contract has invoices due in, newest first.
void TPaginaFaturas::montaAnos()
{
    // The choice has to be read before the buttons that hold it are deleted.
    const QString antes = anoEscolhido();
    qDeleteAll(m_anos);
    m_anos.clear();
    // Deleted invoices and those without a due date offer no year; a null deletion flag counts as
    // not deleted.
    auto q = db::NovaQuery(QStringLiteral("select distinct extract(year from dtVencimento)::integer as ano from cntFatura"
                                          " where idContrato = :c and not coalesce(flExcluida, false) and dtVencimento is not null"
                                          " order by 1 desc"),
                           nullptr, {{QStringLiteral("c"), m_idContrato}});
    QStringList anos{QStringLiteral("TODOS")};
    for (q->first(); !q->eof(); q->next())
        anos << QString::number(q->fieldByName(QStringLiteral("ano")).asInteger());
    for (const QString &a : anos) {
        auto *r = new QRadioButton(a, rgFiltroAnoFatura);
        r->setObjectName(QStringLiteral("rbAno") + a);
        rgFiltroAnoFatura->layout()->addWidget(r);
        // Moving from one year to another toggles two buttons, one off and one on. Reacting only
        // to the one switched on gives a single reload.
        connect(r, &QRadioButton::toggled, this, [this](bool ligado) {
            if (ligado)
                filtroMudou();
        });
        m_anos << r;
    }
    const QSignalBlocker b(this);
    for (QRadioButton *r : m_anos) {
        const QSignalBlocker br(r);
        r->setChecked(r->text() == (antes.isEmpty() || !anos.contains(antes) ? QStringLiteral("TODOS") : antes));
    }
}

// Passes the id already stored, so MontaFaturas sees no change of contract and leaves the year
// buttons alone. That matters because this can run from a year button's own signal, and rebuilding
// would delete the button while it is still emitting.
void TPaginaFaturas::filtroMudou()
{
    if (m_idContrato > 0)
        MontaFaturas(m_idContrato, true);
}

// The "Somente Mensalidades" box changes the SQL itself, while the open-only and year filters are
// applied row by row after the query. With FazerSelect false, only the stored contract and, if
// needed, the year buttons are updated; the list stays as it was.
void TPaginaFaturas::MontaFaturas(int idContrato, bool FazerSelect)
{
    // Compared before the member is overwritten, and the member is set before montaAnos, whose
    // query reads it.
    const bool outro = idContrato != m_idContrato;
    m_idContrato = idContrato;
    if (outro || m_anos.isEmpty())
        montaAnos();
    if (!FazerSelect)
        return;
    // Overdue is judged by the server's date, read once so that all rows are compared with the
    // same day.
    const QDate hoje = Local->DataServidor().date();
    db::Query q;
    q.setSQL(sqlFaturas(ChbSomenteMensalidades->isChecked()));
    q.bind(QStringLiteral("idContrato"), idContrato);
    Local->SalvaTextoSQL(&q, QStringLiteral("Contrato_MontaFaturas.SQL"));
    q.open();
    // Read after montaAnos may have changed the choice, so the filter matches the button the user
    // sees.
    const QString ano = anoEscolhido();
    const bool abertas = ChbFaturasAbertas->isChecked();
    // Collected in a local vector, so an exception while reading leaves m_faturas and the row
    // indexes of the present list matching each other.
    std::vector<TcntFatura> faturas;
    faturas.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        TcntFatura f;
        f.dtPago = q.fieldByName(QStringLiteral("dtPago")).asDateTime();
        // A valid payment date is the sole sign of a paid invoice here, as it is for flPaga below.
        if (abertas && f.dtPago.isValid())
            continue;
        f.dtVencimento = q.fieldByName(QStringLiteral("dtVencimento")).asDate();
        if (!ano.isEmpty() && QString::number(f.dtVencimento.year()) != ano)
            continue;
        f.idFatura = q.fieldByName(QStringLiteral("idFatura")).asInteger();
        f.cdReferencia = q.fieldByName(QStringLiteral("cdReferencia")).asString().trimmed();
        f.vlFatura = util::Dinheiro::deVariant(q.fieldByName(QStringLiteral("vlFatura")).value());
        f.vlDesconto = util::Dinheiro::deVariant(q.fieldByName(QStringLiteral("vlDesconto")).value());
        f.vlPago = util::Dinheiro::deVariant(q.fieldByName(QStringLiteral("vlPago")).value());
        f.nnNossoNumero = q.fieldByName(QStringLiteral("nnNossoNumero")).asString().trimmed();
        f.idBoleto = q.fieldByName(QStringLiteral("idBoleto")).asInteger();
        f.nmBancoBoleto = q.fieldByName(QStringLiteral("BancoBoleto")).asString().trimmed();
        f.nmBancoDebito = q.fieldByName(QStringLiteral("BancoDebito")).asString().trimmed();
        f.ContaDebito = q.fieldByName(QStringLiteral("ContaDebito")).asString().trimmed();
        f.idDebito = q.fieldByName(QStringLiteral("idDebito")).asInteger();
        f.cdCartao = q.fieldByName(QStringLiteral("cdCartao")).asString().trimmed();
        f.idRecorrencia = q.fieldByName(QStringLiteral("idRecorrencia")).asInteger();
        f.nmLoginBaixa = q.fieldByName(QStringLiteral("nmLogin")).asString().trimmed();
        f.nmPessoaBaixa = q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
        f.nmFilialBaixa = q.fieldByName(QStringLiteral("nmFilial")).asString().trimmed();
        f.flPaga = f.dtPago.isValid();
        // An invoice is not overdue on its due day: one due on 10 May and unpaid turns overdue on
        // 11 May. Paid invoices and those without a due date are never marked.
        f.flVencida = !f.flPaga && f.dtVencimento.isValid() && hoje > f.dtVencimento;
        // Null is recorded apart from the amount, so that the list can leave the cell blank for no
        // discount and still show a discount of zero as an amount.
        f.flSemDesconto = q.fieldByName(QStringLiteral("vlDesconto")).isNull();
        f.flSemValorPago = q.fieldByName(QStringLiteral("vlPago")).isNull();
        faturas.push_back(std::move(f));
    }
    // The old row indexes now refer to the new vector, so the list has to be rebuilt straight
    // away. Pointers obtained earlier from Fatura are no longer valid from here on.
    m_faturas = std::move(faturas);
    montaLista();
}

// Draws m_faturas as it stands, without querying. Rows are created without a parent and handed
// over in one call, with painting switched off, so a long list does not repaint row by row.
void TPaginaFaturas::montaLista()
{
    lsvFaturas->setUpdatesEnabled(false);
    // Deletes the old rows, and with them their check marks and selection.
    lsvFaturas->clear();
    QList<QTreeWidgetItem *> itens;
    itens.reserve(int(m_faturas.size()));
    const QColor vermelho(Qt::red);
    for (size_t i = 0; i < m_faturas.size(); ++i) {
        const TcntFatura &f = m_faturas[i];
        auto *it = new QTreeWidgetItem;
        // Column 0 carries the invoice's database id, while the value column carries its position
        // in m_faturas. The position holds only until the next load; the id identifies the invoice
        // beyond that.
        it->setData(0, Qt::UserRole, f.idFatura);
        it->setData(cValor, kIndiceFatura, int(i));
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
        it->setText(cReferencia, f.cdReferencia);
        it->setText(cValor, moedaFatura(f.vlFatura));
        it->setText(cVencimento, f.dtVencimento.toString(QStringLiteral("dd/MM/yyyy")));
        it->setText(cDataPgto, f.dtPago.isValid() ? f.dtPago.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString());
        it->setText(cDesconto, f.flSemDesconto ? QString() : moedaFatura(f.vlDesconto));
        it->setText(cValorPago, f.flSemValorPago ? QString() : moedaFatura(f.vlPago));
        // The boleto id is attached only when a number is shown, so a cell without a number
        // carries no id.
        if (!f.nnNossoNumero.isEmpty()) {
            it->setText(cNossoNumero, f.nnNossoNumero);
            it->setData(cNossoNumero, Qt::UserRole, f.idBoleto);
        }
        // The bank shown is that of the boleto; an invoice without one shows the bank of its debit
        // instead. The last column always gives the debit's bank, so with a boleto and a debit
        // both banks can be read.
        it->setText(cBanco, !f.nmBancoBoleto.isEmpty() ? f.nmBancoBoleto : f.nmBancoDebito);
        if (!f.nmBancoDebito.isEmpty()) {
            it->setText(cDebito, QStringLiteral("C/C ") + f.ContaDebito);
            it->setData(cDebito, Qt::UserRole, f.idDebito);
        }
        // The card text and the recurrence id come from separate subqueries, and the id is
        // attached only if there is card text.
        if (!f.cdCartao.isEmpty()) {
            it->setText(cCartao, f.cdCartao);
            it->setData(cCartao, Qt::UserRole, f.idRecorrencia);
        }
        it->setText(cUsuario, f.nmLoginBaixa);
        it->setText(cNomeUsuario, f.nmPessoaBaixa);
        it->setText(cFilialBaixa, f.nmFilialBaixa);
        it->setText(cBancoDebito, f.nmBancoDebito);
        // Colours are set per cell, so the loop must run to the last column; cBancoDebito has to
        // remain the final value of the enum.
        if (f.flVencida)
            for (int c = 0; c <= cBancoDebito; ++c)
                it->setForeground(c, vermelho);
        itens << it;
    }
    // The tree takes ownership of the rows here.
    lsvFaturas->addTopLevelItems(itens);
    lsvFaturas->setUpdatesEnabled(true);
    // Counts the rows left after the filters, not the contract's total.
    lblCountFaturas->setText(QStringLiteral("Qtd: ") + QString::number(itens.size()));
}

// The pointer leads into m_faturas and holds only until the next load or until the page is
// emptied, so callers should use it at once and not keep it.
const TcntFatura *TPaginaFaturas::Fatura(const QTreeWidgetItem *item) const
{
    if (!item)
        return nullptr;
    // A row without a stored index gives an invalid value, and an index outside the vector is
    // refused as well; both return null.
    const QVariant v = item->data(cValor, kIndiceFatura);
    if (!v.isValid() || v.toInt() < 0 || size_t(v.toInt()) >= m_faturas.size())
        return nullptr;
    return &m_faturas[size_t(v.toInt())];
}
