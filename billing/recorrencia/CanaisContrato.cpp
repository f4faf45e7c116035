// The program's billing channels for the global launch: the open invoices a contract may still put
// on automatic debit or on its card, and the debit and gateway routines.
#include "billing/debito/DebitoAutomatico.h"
#include "billing/lancamento/CanaisDeCobranca.h"
#include "billing/recorrencia/RecorrenciaCartao.h"

#include "core/db/Consulta.h"
#include "core/db/Query.h"

#include <memory>

namespace billing {

namespace {

// Open plan invoices of the contract due in the year, after the next business day, with neither a
// standing debit nor an active recurrence.
const char *const kFaturasAbertasSemCanal =
    " from cntFatura F"
    " join cntContrato C on C.idContrato = F.idContrato %1"
    " where F.idContrato = :c and not F.flExcluida and F.flPlano and F.vlFatura > 0"
    "   and coalesce(F.idTipoFatura, 0) <> 14 and F.dtPago is null"
    "   and F.dtVencimento::date > (current_date + 1) + case extract(isodow from current_date + 1)"
    "                                 when 6 then 2 when 7 then 1 else 0 end"
    "   and extract(year from F.dtVencimento) = :ano"
    "   and not exists (select 1 from vwUltimaRecorrencia UR where UR.idFatura = F.idFatura)"
    "   and not exists (select 1 from vwUltimoDebitoUnificado UD where UD.idFatura = F.idFatura)";

// Those invoices of the contract and year, open, with the columns (and the join they need) given.
std::unique_ptr<db::Query> faturasAbertasSemCanal(const QString &colunas, const QString &juncao, int idContrato, int ano)
{
    // Only the constant's %1 is filled here, so juncao may be empty when no further table is
    // needed. The due date must lie beyond the next business day: on a Friday, tomorrow is
    // Saturday (isodow 6), two days are added to reach Monday, and invoices qualify from Tuesday
    // on. A null vlFatura or dtVencimento fails its comparison and leaves the invoice out.
    return db::NovaQuery(QStringLiteral("select ") + colunas + QString::fromLatin1(kFaturasAbertasSemCanal).arg(juncao)
                             + QStringLiteral(" order by F.dtVencimento, F.idFatura"),
                         nullptr, {{QStringLiteral("c"), idContrato}, {QStringLiteral("ano"), ano}});
}

// Answers for a contract by querying afresh on each call, and hands the generating calls on to the
// functions of this namespace. It has no fields, so nothing is carried over from one contract to
// the next.
class TCanaisContrato : public CanaisDeCobranca {
public:
    // Gives the invoices in order of due date, each with the contract's bank data repeated in it,
    // so that a record can be used without a second query. An empty vector means that no invoice
    // qualifies.
    QVector<FaturaParaDebito> FaturasParaDebito(int idContrato, int AnoReferencia) override
    {
        const auto consulta = faturasAbertasSemCanal(
            QStringLiteral("F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, C.idFilial, C.cdCPFBancoDebito,"
                           " C.cdAgenciaBancoDebito, C.cdContaBancoDebito, C.cdContaOperacao, C.idBancoDebito"),
            QString(), idContrato, AnoReferencia);
        // The reference is valid only while consulta, which owns the query, is in scope.
        db::Query &q = *consulta;
        QVector<FaturaParaDebito> r;
        for (q.first(); !q.eof(); q.next()) {
            FaturaParaDebito f;
            f.idFatura = q.fieldByName(QStringLiteral("idFatura")).asInteger();
            f.cdReferencia = q.fieldByName(QStringLiteral("cdReferencia")).asString().trimmed();
            f.vlDebito = util::Dinheiro::deVariant(q.value(QStringLiteral("vlFatura")));
            f.dtVencimento = q.fieldByName(QStringLiteral("dtVencimento")).asDate();
            f.idFilial = q.fieldByName(QStringLiteral("idFilial")).asInteger();
            // The account comes from the contract, not from the invoice, and is trimmed so that
            // padding in the columns does not travel with it.
            f.cdCPFBancoDebito = q.fieldByName(QStringLiteral("cdCPFBancoDebito")).asString().trimmed();
            f.cdAgenciaBancoDebito = q.fieldByName(QStringLiteral("cdAgenciaBancoDebito")).asString().trimmed();
            f.cdContaBancoDebito = q.fieldByName(QStringLiteral("cdContaBancoDebito")).asString().trimmed();
            f.cdContaOperacao = q.fieldByName(QStringLiteral("cdContaOperacao")).asString().trimmed();
            f.idBancoDebito = q.fieldByName(QStringLiteral("idBancoDebito")).asInteger();
            r << f;
        }
        return r;
    }

    // Selects by the same rules as FaturasParaDebito, but brings the card of the contract's latest
    // recurrence instead of the bank data.
    QVector<FaturaParaRecorrencia> FaturasParaRecorrencia(int idContrato, int AnoReferencia) override
    {
        // The lateral join takes the recurrence with the highest id, cancelled or not: with
        // recurrences 7 and 9, each invoice carries the card of 9. As a left join it also keeps
        // the invoices of a contract that never had a recurrence, with null card columns.
        const auto consulta = faturasAbertasSemCanal(
            QStringLiteral("F.idFatura, F.vlFatura, to_char(F.dtVencimento, 'YYYY-MM-DD') as dtVenc, REC.dsCustomerId,"
                           " fnTokenCartaoRecorrencia(REC.idRecorrencia) as dsTokenCartao, REC.cdNumeroCartao,"
                           " REC.nmTitularCartao, to_char(REC.dtValidadeCartao, 'YYYY-MM-DD') as dtValidadeCartao"),
            QStringLiteral("left join lateral (select R.idRecorrencia, R.dsCustomerId, R.cdNumeroCartao, R.nmTitularCartao,"
                           " R.dtValidadeCartao from cntRecorrencia R where R.idContrato = C.idContrato"
                           " order by R.idRecorrencia desc limit 1) REC on true"),
            idContrato, AnoReferencia);
        db::Query &q = *consulta;
        QVector<FaturaParaRecorrencia> r;
        for (q.first(); !q.eof(); q.next()) {
            FaturaParaRecorrencia f;
            f.idFatura = q.fieldByName(QStringLiteral("idFatura")).asInteger();
            f.vlMensalidades = util::Dinheiro::deVariant(q.value(QStringLiteral("vlFatura")));
            // Each invoice forms a period of its own that starts and ends on its due date. The
            // server formats the date as YYYY-MM-DD, the form GeraRecorrenciaCartao parses, so the
            // workstation's locale plays no part.
            f.dtInicio = f.dtFim = q.fieldByName(QStringLiteral("dtVenc")).asString();
            f.dsCustomerId = q.fieldByName(QStringLiteral("dsCustomerId")).asString().trimmed();
            f.dsTokenCartao = q.fieldByName(QStringLiteral("dsTokenCartao")).asString().trimmed();
            f.cdNumeroCartao = q.fieldByName(QStringLiteral("cdNumeroCartao")).asString().trimmed();
            f.nmTitularCartao = q.fieldByName(QStringLiteral("nmTitularCartao")).asString().trimmed();
            // Arrives as YYYY-MM-DD, which ValidadeDoCartao accepts besides the typed month and
            // year.
            f.dtValidadeCartao = q.fieldByName(QStringLiteral("dtValidadeCartao")).asString().trimmed();
            r << f;
        }
        return r;
    }

    bool GeraDebitoAutomatico(int idBancoDebito, int idFatura, bool flPessoaFisica, const QString &cdCPF,
                              const QString &cdAgencia, const QString &cdConta, const QString &cdOperacao, int idFilial,
                              const QString &Prefixo, QString &Mensagem) override
    {
        // The billing:: qualifier is needed: without it the name would resolve to this method,
        // which takes the same arguments, and it would call itself without end.
        return billing::GeraDebitoAutomatico(idBancoDebito, idFatura, flPessoaFisica, cdCPF, cdAgencia, cdConta,
                                             cdOperacao, idFilial, Prefixo, Mensagem);
    }

    bool GeraRecorrenciaCartao(const PedidoRecorrencia &pedido, QString &Mensagem) override
    {
        // Qualified for the same reason as the debit call; exceptions from the function pass
        // through to the caller.
        return billing::GeraRecorrenciaCartao(pedido, Mensagem);
    }
};

// The one instance, with static lifetime, so the pointer given out below stays valid while the
// program runs.
TCanaisContrato g_canaisContrato;

} // namespace

// Returns the same object on each call; the caller must not delete it.
CanaisDeCobranca *canaisDeCobrancaDoPrograma() { return &g_canaisContrato; }

} // namespace billing
