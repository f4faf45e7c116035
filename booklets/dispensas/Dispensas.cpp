/*
 * Carries a fee waiver request from the reading of its motive to its approval or denial, with the
 * database as the shared state between calls. A request is first stored with its invoices, then
 * its motive's variables are evaluated, and their states decide between denial, immediate effect
 * and waiting for a person. Taking effect waives the oldest invoices, cancels their last bank bill
 * and automatic debit, and may generate the contract's open invoices again. Functions that open a
 * transaction may run inside one another, where the inner one acts as a savepoint. The invoice
 * order by due date and idFatura is shared by selection and effect, because position in that order
 * decides which invoices stay payable.
 */
#include "booklets/dispensas/Dispensas.h"

#include "banking/Boletos.h"
#include "billing/debito/DebitoAutomatico.h"
#include "billing/faturas/Faturas.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"

#include <stdexcept>

namespace dispensas {

namespace {


// Aborts by exception, so the caller leaves before its commit. In RealizaDispensa the effect
// depends on the place: during the cancellations it ends the whole operation, while inside the
// regeneration block it is caught and becomes erroAtualizacao.
[[noreturn]] void falhaDaDispensa(const QString &texto) { throw std::runtime_error(texto.toStdString()); }

// A key of 0 or below stands for "none chosen" and becomes a null QVariant, so the procedure gets
// SQL null and not a key 0. For example, 0 gives null and 17 gives 17.
QVariant chaveOuNuloDispensa(int chave) { return chave > 0 ? QVariant(chave) : QVariant(); }

// Maps the current row of a query to an invoice. The query must select the six columns read here
// under these names. Whether the invoice is marked comes from the caller, since the queries
// express it differently.
FaturaDispensa faturaDaLinha(const db::Query &q, bool marcada)
{
    FaturaDispensa f;
    f.idFatura = q.fieldByName(QStringLiteral("idFatura")).asInteger();
    f.cdReferencia = q.fieldByName(QStringLiteral("cdReferencia")).asString().trimmed();
    f.vlFatura = util::Dinheiro::deVariant(q.fieldByName(QStringLiteral("vlFatura")).value());
    f.dtVencimento = q.fieldByName(QStringLiteral("dtVencimento")).asDate();
    f.dtPago = q.fieldByName(QStringLiteral("dtPago")).asDate();
    // Kept as the raw field value, unlike vlFatura, so that the null of an unpaid invoice is not
    // turned into an amount of zero.
    f.vlPago = q.fieldByName(QStringLiteral("vlPago")).value();
    f.marcada = marcada;
    return f;
}

// Role flag of a special-authorization variable.
void marcaPapel(VariaveisDaDispensa &r, int idVariavel)
{
    // Compares idVariavel, not idVariavelMotivo. Flags are set and not cleared here, so calling
    // this for several variables adds up their roles in the same object. Other variables change
    // nothing.
    switch (idVariavel) {
    case 15: r.TemVariavelDIRAD = true; break;
    case 14: r.TemVariavelSUPER = true; break;
    case 16: r.TemVariavelGECOM = true; break;
    case 35: r.TemVariavelGEARE = true; break;
    case 69: r.TemVariavalCOORDENADORCOBRANCA = true; break;
    default: break;
    }
}

} // namespace

// ---------------------------------------------------------------- motive

MotivoDispensa LeMotivo(int idMotivo)
{
    // An unknown motive gives back this object untouched, without the requested idMotivo, so a
    // caller can tell it from a motive that was found.
    MotivoDispensa m;
    // A missing start or end of validity counts as unlimited: a null start becomes the current
    // moment and a null end becomes one day later, so "now between now and tomorrow" holds. Both
    // limits are inclusive.
    auto q = db::NovaQuery(QStringLiteral(
        "select M.idMotivo, M.nmMotivo, M.flDesativado, M.flComissiona, M.flAdiantamento, M.flApenasCPD,"
        "       M.qtdParcelasAbertas, M.flAlteraCarencia, M.flAtualizarFaturas, M.flDtBaixaDtAdesao,"
        "       localtimestamp between coalesce(M.dtInicioVigencia, localtimestamp)"
        "                          and coalesce(M.dtFimVigencia, localtimestamp + interval '1 day') as flVigente"
        "  from audMotivo M where M.idMotivo = :m"), nullptr, {{QStringLiteral("m"), idMotivo}});
    if (q->isEmpty())
        return m;
    m.idMotivo = idMotivo;
    m.nmMotivo = q->fieldByName(QStringLiteral("nmMotivo")).asString().trimmed();
    m.flDesativado = q->fieldByName(QStringLiteral("flDesativado")).asBoolean();
    // Stored as the opposite of the query's flag: true means that today lies outside the motive's
    // validity.
    m.ForaVigencia = !q->fieldByName(QStringLiteral("flVigente")).asBoolean();
    m.flComissiona = q->fieldByName(QStringLiteral("flComissiona")).asBoolean();
    m.flAdiantamento = q->fieldByName(QStringLiteral("flAdiantamento")).asBoolean();
    m.flApenasCPD = q->fieldByName(QStringLiteral("flApenasCPD")).asBoolean();
    m.qtdParcelasAbertas = q->fieldByName(QStringLiteral("qtdParcelasAbertas")).asInteger();
    m.flAlteraCarencia = q->fieldByName(QStringLiteral("flAlteraCarencia")).asBoolean();
    m.flAtualizarFaturas = q->fieldByName(QStringLiteral("flAtualizarFaturas")).asBoolean();
    m.flDtBaixaDtAdesao = q->fieldByName(QStringLiteral("flDtBaixaDtAdesao")).asBoolean();
    return m;
}

// One row with any of the three idVevev values is enough; the user does not need them all.
bool PodePedirPEA(const TSessaoUsuario &sessao)
{
    return db::Volte(QStringLiteral("select count(*) as qtd from segUsuarioVevev where idPessoa = :u and idVevev in (14, 41, 79)"),
                     QStringLiteral("qtd"), {{QStringLiteral("u"), sessao.idUsuario}}, 0)
               .toInt() > 0;
}

// ---------------------------------------------------------------- variables

bool VariaveisDaDispensa::VariavelManualPendente() const
{
    // Counts both kinds of human decision as pending. A rejected variable is not pending, so this
    // returns false for a list that holds rejections alone; callers must test
    // ExistemVariaveisNegadas as well before they treat false as approval.
    for (const VariavelDispensa &v : linhas)
        if (v.estado == EstadoVariavel::AprovacaoManual || v.estado == EstadoVariavel::AutorizacaoEspecial)
            return true;
    return false;
}

// A single rejected variable is enough, whatever the state of the others.
bool VariaveisDaDispensa::ExistemVariaveisNegadas() const
{
    for (const VariavelDispensa &v : linhas)
        if (v.estado == EstadoVariavel::Reprovada)
            return true;
    return false;
}

// Lists idVariavelMotivo, the link between motive and variable, and not idVariavel. Rejected links
// 12 and 31 give "12, 31"; without rejections the text is empty.
QString VariaveisDaDispensa::dsIDsNegados() const
{
    QStringList ids;
    for (const VariavelDispensa &v : linhas)
        if (v.estado == EstadoVariavel::Reprovada)
            ids << QString::number(v.idVariavelMotivo);
    return ids.join(QStringLiteral(", "));
}

// Picks the variables that a person approved, in the form RealizaDispensa takes as
// aprovadasManualmente. MontaVariaveis gives a freshly evaluated manual variable the state
// AprovacaoManual, so it appears here once its state in linhas has been changed to Aprovada.
// Variables of special authorization are left out even if they also carry the manual flag.
QList<int> VariaveisDaDispensa::AprovadasManualmente() const
{
    QList<int> r;
    for (const VariavelDispensa &v : linhas)
        if (v.flAutorizacaoManual && !v.flAutorizacaoEspecial && v.estado == EstadoVariavel::Aprovada)
            r << v.idVariavelMotivo;
    return r;
}

// Evaluates one variable through a database function and turns the outcome into a state. Only the
// id, the value found, the state and the error are filled in; MontaVariaveis adds name, operator,
// expected value and flags, and may replace the state.
VariavelDispensa AvaliaVariavel(int idVariavelMotivo, int idContrato, int idDispensa)
{
    VariavelDispensa v;
    v.idVariavelMotivo = idVariavelMotivo;
    db::Connection &c = *db::mainConnection();
    // The time limit comes from the database, with 5 as the fallback. The call below raises it to
    // at least 1, so a configured 0 or a negative number still gives a limit of 1.
    const int limite = db::Volte(QStringLiteral("select fnLimiteVariaveisDispensa() as s"), QStringLiteral("s"), {}, 5).toInt();
    try {
        // A savepoint inside a caller's transaction, so that a time-out there does not end it.
        db::Transaction tr(c);
        const db::ResultSet r = c.run(QStringLiteral("select dsValorEncontrado, flAprovada, dsErro"
                                                     "  from fnAvaliaVariavelDispensa($1, $2, $3)"),
                                      {idVariavelMotivo, idContrato, idDispensa}, qMax(1, limite));
        tr.commit();
        // Without a row the state keeps its initial value from VariavelDispensa, since there is no
        // verdict to convert.
        if (!r.rows.isEmpty()) {
            v.dsValorEncontrado = r.rows[0][0].toString();
            v.estado = r.rows[0][1].toBool() ? EstadoVariavel::Aprovada : EstadoVariavel::Reprovada;
            v.dsErro = r.rows[0][2].toString();
        }
    } catch (const db::DbError &e) {
        // A lost connection says nothing about the variable, and the queries that follow could not
        // run either, so it must not be recorded as a rejection.
        if (e.conexaoPerdida())
            throw;
        // Any other database error counts as a rejection, which can lead DecideNovaDispensa to
        // deny the request. SQLSTATE 57014 is PostgreSQL's code for a cancelled query, which is
        // how an expired time limit shows up; it gets a readable text, other errors keep the
        // server's message.
        v.estado = EstadoVariavel::Reprovada;
        v.dsErro = e.sqlState() == QLatin1String("57014") ? QStringLiteral("Tempo limite esgotado ao calcular a variável.")
                                                           : e.message();
    }
    return v;
}

// Gives the variables of a request from one of two sources: the results stored with it, or, if
// there are none, a fresh evaluation against the motive. `autorizado` is used by the fresh
// evaluation alone and has three values: null for undecided, true and false.
VariaveisDaDispensa MontaVariaveis(int idDispensa, int idMotivo, int idContrato, const QVariant &autorizado)
{
    VariaveisDaDispensa r;
    // A request that does not exist yet has idDispensa 0 and goes straight to the fresh
    // evaluation.
    if (idDispensa > 0) {
        auto q = db::NovaQuery(QStringLiteral(
            "select VD.idVariavelMotivo, V.idVariavel, V.nmVariavel, VD.dsValorEncontrado, VD.cdOperador, VD.dsValorEsperado,"
            "       VD.flAprovada, V.flAutorizacaoManual, V.flAutorizacaoEspecial"
            "  from audVariavelDispensa VD"
            "  join audVariavelMotivo VM on VM.idVariavelMotivo = VD.idVariavelMotivo"
            "  join audVariavel V on V.idVariavel = VM.idVariavel"
            " where VD.idDispensa = :d order by V.nmVariavel, VD.idVariavelDispensa"),
                               nullptr, {{QStringLiteral("d"), idDispensa}});
        for (q->first(); !q->eof(); q->next()) {
            VariavelDispensa v;
            v.idVariavelMotivo = q->fieldByName(QStringLiteral("idVariavelMotivo")).asInteger();
            v.idVariavel = q->fieldByName(QStringLiteral("idVariavel")).asInteger();
            v.nmVariavel = q->fieldByName(QStringLiteral("nmVariavel")).asString().trimmed();
            v.dsValorEncontrado = q->fieldByName(QStringLiteral("dsValorEncontrado")).asString();
            v.cdOperador = q->fieldByName(QStringLiteral("cdOperador")).asString();
            v.dsValorEsperado = q->fieldByName(QStringLiteral("dsValorEsperado")).asString();
            v.flAutorizacaoManual = q->fieldByName(QStringLiteral("flAutorizacaoManual")).asBoolean();
            v.flAutorizacaoEspecial = q->fieldByName(QStringLiteral("flAutorizacaoEspecial")).asBoolean();
            // Stored results know two states, approved and rejected, so a list read from here has
            // nothing pending. The role flags are not set on this path.
            v.estado = q->fieldByName(QStringLiteral("flAprovada")).asBoolean() ? EstadoVariavel::Aprovada
                                                                                : EstadoVariavel::Reprovada;
            r.linhas << v;
        }
        // Stored rows end the search, so an old request shows the results it was decided with and
        // not today's values. With no rows the code goes on to evaluate, and armazenadas is not
        // set.
        if (!r.linhas.isEmpty()) {
            r.armazenadas = true;
            return r;
        }
    }
    auto q = db::NovaQuery(QStringLiteral(
        "select VM.idVariavelMotivo, V.idVariavel, V.nmVariavel, VM.cdOperador, VM.dsValorEsperado,"
        "       V.flAutorizacaoManual, V.flAutorizacaoEspecial"
        "  from audVariavelMotivo VM join audVariavel V on V.idVariavel = VM.idVariavel"
        " where not VM.flDesativado and not V.flAtivo and VM.idMotivo = :m"
        " order by V.flAutorizacaoManual, V.nmVariavel, VM.idVariavelMotivo"),
                           nullptr, {{QStringLiteral("m"), idMotivo}});
    for (q->first(); !q->eof(); q->next()) {
        // The evaluation also runs for variables that a person will decide, so that the value
        // found is there to look at. Each variable has its own time limit, so the total wait can
        // reach the limit times the number of variables.
        VariavelDispensa v = AvaliaVariavel(q->fieldByName(QStringLiteral("idVariavelMotivo")).asInteger(), idContrato,
                                            idDispensa);
        v.idVariavel = q->fieldByName(QStringLiteral("idVariavel")).asInteger();
        v.nmVariavel = q->fieldByName(QStringLiteral("nmVariavel")).asString().trimmed();
        v.cdOperador = q->fieldByName(QStringLiteral("cdOperador")).asString();
        v.dsValorEsperado = q->fieldByName(QStringLiteral("dsValorEsperado")).asString();
        v.flAutorizacaoManual = q->fieldByName(QStringLiteral("flAutorizacaoManual")).asBoolean();
        v.flAutorizacaoEspecial = q->fieldByName(QStringLiteral("flAutorizacaoEspecial")).asBoolean();
        // Replaces the calculated state, even a rejection or an error, because the decision
        // belongs to a person. dsValorEncontrado and dsErro stay as calculated.
        if (v.flAutorizacaoManual)
            v.estado = EstadoVariavel::AprovacaoManual;
        // Comes after the manual test on purpose: with both flags set, special authorization wins.
        // With `autorizado` null the variable waits; true makes it Aprovada and false makes it
        // Reprovada, whatever value was calculated.
        if (v.flAutorizacaoEspecial) {
            if (autorizado.isNull())
                v.estado = EstadoVariavel::AutorizacaoEspecial;
            else
                v.estado = autorizado.toBool() ? EstadoVariavel::Aprovada : EstadoVariavel::Reprovada;
            // Runs whether or not the authorization was already given, so the role flags tell
            // which roles the motive involves, not which are still pending.
            marcaPapel(r, v.idVariavel);
        }
        r.linhas << v;
    }
    return r;
}

// ---------------------------------------------------------------- invoices

QList<FaturaDispensa> FaturasDaDispensa(int idDispensa, int idContrato, bool todasAbertas)
{
    // With todasAbertas the list is meant for choosing: it holds the contract's open invoices plus
    // those already attached, marked or not. Otherwise it holds the attached invoices alone, all
    // marked, and idContrato is not used.
    QList<FaturaDispensa> r;
    if (todasAbertas) {
        // The second condition keeps attached invoices in the list even after they were paid or
        // excluded; without it they would vanish and could not be unmarked. The subquery for
        // Presente needs at most one audFaturaDispensa row per invoice and request, since
        // PostgreSQL raises an error when a scalar subquery returns more.
        auto q = db::NovaQuery(QStringLiteral(
            "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlPago,"
            "       (select FD.idFaturaDispensa from audFaturaDispensa FD"
            "         where FD.idFatura = F.idFatura and FD.idDispensa = :d) as Presente"
            "  from cntFatura F"
            " where (F.idContrato = :c and not F.flExcluida and F.vlPago is null and F.flPlano and F.idTipoFatura in (2, 24))"
            "    or exists (select 1 from audFaturaDispensa FD where FD.idFatura = F.idFatura and FD.idDispensa = :d)"
            " order by F.dtVencimento, F.idFatura"),
                               nullptr, {{QStringLiteral("d"), idDispensa}, {QStringLiteral("c"), idContrato}});
        // Presente is the id of the link row, so null means that the invoice is offered but not
        // attached.
        for (q->first(); !q->eof(); q->next())
            r << faturaDaLinha(*q, !q->fieldByName(QStringLiteral("Presente")).isNull());
        return r;
    }
    auto q = db::NovaQuery(QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlPago"
        "  from cntFatura F join audFaturaDispensa FD on FD.idFatura = F.idFatura"
        " where FD.idDispensa = :d order by F.dtVencimento, F.idFatura"),
                           nullptr, {{QStringLiteral("d"), idDispensa}});
    for (q->first(); !q->eof(); q->next())
        r << faturaDaLinha(*q, true);
    return r;
}

// Tells whether the motive has bands of overdue invoices at all. RealizaDispensa uses it to choose
// between the fixed qtdParcelasAbertas of the motive and the number from the matching band.
bool TemTabelaReceberDispensar(int idMotivo)
{
    return db::Volte(QStringLiteral("select count(*) as qtd from audMotivoReceberDispensar where idMotivo = :m"),
                     QStringLiteral("qtd"), {{QStringLiteral("m"), idMotivo}}, 0)
               .toInt() > 0;
}

// Proposes the invoices for a new request without writing anything. A motive with flAdiantamento
// takes a number of invoices set by its band, which may reach into future months; other motives
// take all that are overdue. Both go from the oldest due date on.
SelecaoAutomatica MontaFaturasVencidas(int idContrato, int idMotivo)
{
    SelecaoAutomatica s;
    const MotivoDispensa m = LeMotivo(idMotivo);
    // Invoices that the contract has and no effected request holds.
    const QString base = QStringLiteral(
        "  from cntFatura F"
        " where F.idContrato = :c and not F.flExcluida and F.dtPago is null and F.flPlano and F.idTipoFatura = 2"
        "   and not exists (select 1 from audFaturaDispensa FD join audDispensa D on D.idDispensa = FD.idDispensa"
        "                    where FD.idFatura = F.idFatura and D.idStatusDispensa = 2)");
    // "Overdue" reaches to the end of the current month: on 10 March an invoice due on 31 March
    // counts, one due on 1 April does not. The same limit appears in the other queries here and in
    // RealizaDispensa, and they have to change together.
    const QString colunas = QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlPago,"
        "       F.dtVencimento < date_trunc('month', localtimestamp) + interval '1 month' as flVencida");
    // Finds the band whose limits, both inclusive, contain the number of overdue invoices. With a
    // band from 3 to 6, the numbers 3 and 6 both match. Outside all bands both results are 0; if
    // bands overlap, the lowest idMotivoReceberDispensar wins.
    auto faixa = [&](int vencidas, int &receber, int &dispensar) {
        auto q = db::NovaQuery(QStringLiteral("select qtdReceber, qtdDispensar from audMotivoReceberDispensar"
                                              " where idMotivo = :m and :n between qtdAtrasoIni and qtdAtrasoFim"
                                              " order by idMotivoReceberDispensar limit 1"),
                               nullptr, {{QStringLiteral("m"), idMotivo}, {QStringLiteral("n"), vencidas}});
        receber = q->isEmpty() ? 0 : q->fieldByName(QStringLiteral("qtdReceber")).asInteger();
        dispensar = q->isEmpty() ? 0 : q->fieldByName(QStringLiteral("qtdDispensar")).asInteger();
    };
    std::unique_ptr<db::Query> q;
    if (m.flAdiantamento) {
        // This first count serves to choose the band. QtdParcelasVencidas is counted again below,
        // from the invoices actually taken.
        const int vencidas = db::Volte(QStringLiteral("select count(*) as qtd from cntFatura F"
                                                      " where F.idContrato = :c and not F.flExcluida and F.idTipoFatura = 2"
                                                      "   and F.dtPago is null"
                                                      "   and F.dtVencimento < date_trunc('month', localtimestamp) + interval '1 month'"),
                                       QStringLiteral("qtd"), {{QStringLiteral("c"), idContrato}}, 0)
                                 .toInt();
        int receber = 0, dispensar = 0;
        faixa(vencidas, receber, dispensar);
        // No matching band, or one with zeros, means nothing to propose, and the selection goes
        // back empty.
        if (receber + dispensar <= 0)
            return s;
        // The band's two numbers together set how many invoices are taken: with 2 to receive and 4
        // to waive, the six oldest. If the contract has fewer, the list is simply shorter.
        q = db::NovaQuery(colunas + base + QStringLiteral(" order by F.dtVencimento, F.idFatura limit :n"), nullptr,
                          {{QStringLiteral("c"), idContrato}, {QStringLiteral("n"), receber + dispensar}});
        for (q->first(); !q->eof(); q->next()) {
            s.faturas << faturaDaLinha(*q, true);
            // Invoices taken in advance are in the list but do not count as overdue, so the count
            // can be lower than the size of the list.
            if (q->fieldByName(QStringLiteral("flVencida")).asBoolean())
                ++s.QtdParcelasVencidas;
        }
    } else {
        q = db::NovaQuery(colunas + base
                              + QStringLiteral(" and F.dtVencimento < date_trunc('month', localtimestamp) + interval '1 month'"
                                               " order by F.dtVencimento, F.idFatura"),
                          nullptr, {{QStringLiteral("c"), idContrato}});
        for (q->first(); !q->eof(); q->next())
            s.faturas << faturaDaLinha(*q, true);
        // The query above already limits the rows to overdue invoices, so the size of the list is
        // the count.
        s.QtdParcelasVencidas = s.faturas.size();
    }
    // Looks up the band again with the final count, which can differ from the one used to size the
    // selection. The number to receive becomes QtdParcelasAbertas, the invoices that stay payable.
    int receber = 0, dispensar = 0;
    faixa(s.QtdParcelasVencidas, receber, dispensar);
    s.QtdParcelasAbertas = receber;
    return s;
}

// Writes the difference between two lists. With `antes` 5 and 7 and `marcadas` 7 and 9, it inserts
// 9, deletes 5 and leaves 7 alone. `antes` must match what is stored: an attached invoice missing
// from it is inserted again if marked and not removed if unmarked. The transaction keeps a failure
// halfway from leaving a mixed list.
void GravaFaturasDaDispensa(int idDispensa, const QList<int> &marcadas, const QList<int> &antes)
{
    db::Transaction tr(*db::mainConnection());
    for (int idFatura : marcadas)
        if (!antes.contains(idFatura))
            db::executaProc(QStringLiteral("SPIaudFaturaDispensa"),
                            {{QStringLiteral("idFaturaDispensa"), QVariant(), db::ParamDir::InOut},
                             {QStringLiteral("idFatura"), idFatura},
                             {QStringLiteral("idDispensa"), idDispensa},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    for (int idFatura : antes)
        if (!marcadas.contains(idFatura))
            db::executaProc(QStringLiteral("SPDaudFaturaDispensa"),
                            {{QStringLiteral("idFatura"), idFatura},
                             {QStringLiteral("idDispensa"), idDispensa},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    tr.commit();
}

// Marks in the list answer without a query. With none, stored rows still count, so the result can
// be true although nothing is marked at the moment.
bool ExistemFaturas(int idDispensa, int marcadasNaLista)
{
    if (marcadasNaLista > 0)
        return true;
    return db::Volte(QStringLiteral("select count(*) as qtd from audFaturaDispensa where idDispensa = :d"),
                     QStringLiteral("qtd"), {{QStringLiteral("d"), idDispensa}}, 0)
               .toInt() > 0;
}

// Looks at the stored links, not at marks that have not been saved yet, and takes dtPago as the
// sign of payment.
bool ExistemFaturasPagas(int idDispensa)
{
    return db::Volte(QStringLiteral("select count(*) as qtd from audFaturaDispensa FD join cntFatura F on F.idFatura = FD.idFatura"
                                    " where FD.idDispensa = :d and F.dtPago is not null"),
                     QStringLiteral("qtd"), {{QStringLiteral("d"), idDispensa}}, 0)
               .toInt() > 0;
}

// ---------------------------------------------------------------- request

int DispensasAbertas(int idContrato)
{
    // Counts requests in status 1 alone; those in effect have status 2, as the filter in
    // MontaFaturasVencidas shows.
    return db::Volte(QStringLiteral("select count(*) as qtd from audDispensa where idContrato = :c and idStatusDispensa = 1"),
                     QStringLiteral("qtd"), {{QStringLiteral("c"), idContrato}}, 0)
        .toInt();
}

// Stores the request and its invoices in one transaction, so no request is left without the
// invoices chosen for it. It does not evaluate any variable; DecideNovaDispensa does that
// afterwards with the id returned here.
int InsereDispensa(const NovaDispensa &d)
{
    db::Transaction tr(*db::mainConnection());
    const QVariantMap r = db::executaProc(
        QStringLiteral("SPIaudDispensa"),
        {{QStringLiteral("idDispensa"), QVariant(), db::ParamDir::InOut},
         {QStringLiteral("dtDispensa"), QVariant()},
         {QStringLiteral("dtConcluida"), QVariant()},
         {QStringLiteral("dtAdesao"), d.dtAdesao.isValid() ? QVariant(d.dtAdesao) : QVariant()},
         {QStringLiteral("dsObservacao"), d.dsObservacao},
         {QStringLiteral("dsObservacaoAuditoria"), d.dsObservacaoAuditoria},
         {QStringLiteral("idContrato"), d.idContrato},
         {QStringLiteral("idStatusDispensa"), StatusAberta},
         {QStringLiteral("idMotivo"), d.idMotivo},
         {QStringLiteral("idUsuario"), QVariant()},
         {QStringLiteral("idFuncionarioComissao"), chaveOuNuloDispensa(d.idFuncionarioComissao)},
         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    // The key is created by the procedure and comes back through the InOut parameter; the links
    // below need it.
    const int id = r.value(QStringLiteral("idDispensa")).toInt();
    // The request is new, so the list of earlier invoices is empty and all those chosen are
    // inserted.
    GravaFaturasDaDispensa(id, d.faturas, {});
    tr.commit();
    return id;
}

// Puts a request into effect in one transaction: the request itself, then the invoices to waive
// with their bill and debit, then the optional regeneration. A failure in the first two parts
// throws and nothing is committed. A failure in the regeneration is reported in erroAtualizacao
// and the waiver stands, unless the connection was lost.
ResultadoEfeito RealizaDispensa(const TSessaoUsuario &sessao, int idDispensa, const QString &dsObservacaoAuditoria,
                                const QList<int> &aprovadasManualmente, bool flZeraCarenciaPreContrato)
{
    ResultadoEfeito res;
    db::Connection &c = *db::mainConnection();
    db::Transaction tr(c);
    db::executaProc(QStringLiteral("SPaudDispensa_Realiza"),
                    {{QStringLiteral("idDispensa"), idDispensa},
                     {QStringLiteral("dsObservacaoAuditoria"), dsObservacaoAuditoria},
                     {QStringLiteral("idVariaveisAprovadas"), db::ArrayDeChaves(aprovadasManualmente)},
                     {QStringLiteral("flZeraCarenciaPreContrato"), flZeraCarenciaPreContrato},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});

    // The invoices by due date: the last QtdParcelasAbertas stay to be paid.
    auto q = db::NovaQuery(QStringLiteral(
        "select F.idFatura, M.qtdParcelasAbertas, M.flAtualizarFaturas, M.flAdiantamento, D.idContrato, D.idMotivo,"
        "       F.dtVencimento < date_trunc('month', localtimestamp) + interval '1 month' as flVencida"
        "  from audFaturaDispensa FD join cntFatura F on F.idFatura = FD.idFatura"
        "  join audDispensa D on D.idDispensa = FD.idDispensa join audMotivo M on M.idMotivo = D.idMotivo"
        " where FD.idDispensa = :d order by F.dtVencimento, F.idFatura"),
                           nullptr, {{QStringLiteral("d"), idDispensa}});
    QList<int> faturas;
    int abertas = 0, idContrato = 0, idMotivo = 0, vencidas = 0;
    bool atualizar = false, adiantamento = false;
    // The motive and request columns repeat on all rows, so overwriting them each time does no
    // harm. Without attached invoices they keep their zeros, nothing is waived and, with
    // idContrato at 0, the regeneration is skipped.
    for (q->first(); !q->eof(); q->next()) {
        faturas << q->fieldByName(QStringLiteral("idFatura")).asInteger();
        abertas = q->fieldByName(QStringLiteral("qtdParcelasAbertas")).asInteger();
        atualizar = q->fieldByName(QStringLiteral("flAtualizarFaturas")).asBoolean();
        adiantamento = q->fieldByName(QStringLiteral("flAdiantamento")).asBoolean();
        idContrato = q->fieldByName(QStringLiteral("idContrato")).asInteger();
        idMotivo = q->fieldByName(QStringLiteral("idMotivo")).asInteger();
        if (q->fieldByName(QStringLiteral("flVencida")).asBoolean())
            ++vencidas;
    }
    // A motive with a table of invoices to receive: what stays open follows the overdue ones.
    if (TemTabelaReceberDispensar(idMotivo)) {
        // Without flAdiantamento all attached invoices count as overdue, the same way
        // MontaFaturasVencidas counts them, so both look in the same band for the same list.
        if (!adiantamento)
            vencidas = faturas.size();
        // Replaces the motive's fixed qtdParcelasAbertas. If no band matches, the number is 0 and
        // all attached invoices are waived.
        abertas = db::Volte(QStringLiteral("select qtdReceber from audMotivoReceberDispensar"
                                           " where idMotivo = :m and :n between qtdAtrasoIni and qtdAtrasoFim"
                                           " order by idMotivoReceberDispensar limit 1"),
                            QStringLiteral("qtdReceber"), {{QStringLiteral("m"), idMotivo}, {QStringLiteral("n"), vencidas}}, 0)
                      .toInt();
    }
    // With 6 invoices and 2 to stay open, n is 4: positions 0 to 3, the oldest, are waived and the
    // last two remain payable. If as many or more should stay open than there are invoices, n is 0
    // or negative and the loop does not run.
    const int n = faturas.size() - abertas;
    for (int i = 0; i < n; ++i) {
        const int idFatura = faturas[i];
        db::executaProc(QStringLiteral("SPaudDispensaFatura"),
                        {{QStringLiteral("idFatura"), idFatura},
                         {QStringLiteral("idDispensa"), idDispensa},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        // Looks at the latest bill of the invoice, and an invoice without one is fine. If a bill
        // exists, its cancellation must succeed, or the waived invoice could still be charged.
        auto b = db::NovaQuery(QStringLiteral("select idBoleto, idBancoBoleto from vwUltimoBoletoUnificado where idFatura = :f"),
                               nullptr, {{QStringLiteral("f"), idFatura}});
        if (!b->isEmpty()) {
            const int idBoleto = b->fieldByName(QStringLiteral("idBoleto")).asInteger();
            const int idBanco = b->fieldByName(QStringLiteral("idBancoBoleto")).asInteger();
            if (idBoleto > 0) {
                TAvisosGuardados avisos;
                // Prefers the message collected during the cancellation; if that is empty, the
                // text names the invoice, so the exception has a cause to show.
                if (!banking::CancelaBoletoUnificado(idBanco, idBoleto, avisos))
                    falhaDaDispensa(avisos.erro.isEmpty() ? QStringLiteral("ERRO ao cancelar o boleto da fatura %1.").arg(idFatura)
                                                          : avisos.erro);
            }
        }
        auto d = db::NovaQuery(QStringLiteral("select idDebito, idBancoDebito from vwUltimoDebitoUnificado where idFatura = :f"),
                               nullptr, {{QStringLiteral("f"), idFatura}});
        if (!d->isEmpty()) {
            const int idBanco = d->fieldByName(QStringLiteral("idBancoDebito")).asInteger();
            const int idDebito = d->fieldByName(QStringLiteral("idDebito")).asInteger();
            // 1 Caixa, 2 Bradesco, 3 Itaú, 4 Banco do Brasil; any other bank has nothing to cancel here.
            if (idBanco >= 1 && idBanco <= 4 && idDebito > 0) {
                QString erro;
                // Failure is recognised by the text in `erro`, not by a return value; an empty
                // text counts as success.
                billing::CancelaDebitoAutomatico(idBanco, idDebito, &erro);
                if (!erro.isEmpty())
                    falhaDaDispensa(erro);
            }
        }
        ++res.faturasDispensadas;
    }

    if (atualizar && idContrato > 0) {
        // Set before the attempt, so true means that the regeneration was tried. Whether it worked
        // is told by erroAtualizacao.
        res.atualizouFaturas = true;
        try {
            // A savepoint of its own separates the regeneration from the waiver: leaving this
            // block by an exception gives up the new invoices, while the outer transaction can
            // still commit.
            db::Transaction sp(c);
            // The group by matters for the test below: without it an aggregate query returns one
            // row of nulls even when no invoice is open. With it there is no row, and the
            // regeneration is skipped without an error.
            auto a = db::NovaQuery(QStringLiteral(
                "select min(F.dtVencimento) as dtMin, max(F.dtVencimento) as dtMax, C.flGeraBoleto"
                "  from cntFatura F join cntContrato C on C.idContrato = F.idContrato"
                " where F.idContrato = :c and F.idTipoFatura = 2 and not F.flExcluida and F.dtPago is null"
                " group by C.flGeraBoleto"),
                                   nullptr, {{QStringLiteral("c"), idContrato}});
            if (!a->isEmpty()) {
                res.contratoGeraBoleto = a->fieldByName(QStringLiteral("flGeraBoleto")).asBoolean();
                const QDate dtMin = a->fieldByName(QStringLiteral("dtMin")).asDate();
                const QDate dtMax = a->fieldByName(QStringLiteral("dtMax")).asDate();
                auto s = db::NovaQuery(QStringLiteral(
                    "select S.idServico, S.dtLimiteValorAntigo, S.dtInicioValorNovo, S.flTaxaTemporaria,"
                    "       SC.cdRefInicio, SC.cdRefFim"
                    "  from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
                    " where SC.idContrato = :c and S.flAtivo and S.flQuorvane order by S.idServico"),
                                       nullptr, {{QStringLiteral("c"), idContrato}});
                QList<billing::TServico> servicos;
                // The months of the first and last open invoice serve as the default range for
                // services that have no reference of their own. Open invoices due from March to
                // August 2025 give "03/2025" and "08/2025"; a service that has its own start but
                // no end keeps the start and gets "08/2025".
                const QString ini = dtMin.toString(QStringLiteral("MM/yyyy")), fim = dtMax.toString(QStringLiteral("MM/yyyy"));
                for (s->first(); !s->eof(); s->next()) {
                    billing::TServico t;
                    t.idServico = s->fieldByName(QStringLiteral("idServico")).asInteger();
                    t.dtLimiteValorAntigo = s->fieldByName(QStringLiteral("dtLimiteValorAntigo")).asDate();
                    t.dtInicioValorNovo = s->fieldByName(QStringLiteral("dtInicioValorNovo")).asDate();
                    t.flTaxaTemporaria = s->fieldByName(QStringLiteral("flTaxaTemporaria")).asBoolean();
                    const QString ri = s->fieldByName(QStringLiteral("cdRefInicio")).asString().trimmed();
                    const QString rf = s->fieldByName(QStringLiteral("cdRefFim")).asString().trimmed();
                    t.cdRefInicio = ri.isEmpty() ? ini : ri;
                    t.cdRefFim = rf.isEmpty() ? fim : rf;
                    servicos << t;
                }
                // Works on the same connection as the savepoint, so the invoices it writes are
                // kept or dropped together with it.
                billing::TFaturas motor(sessao, &c);
                // Due dates are reduced to the first day of their month: from 10 March to 10
                // August becomes 1 March to 1 August.
                const billing::ResultadoGeracao g =
                    motor.GeraFaturas(idContrato, 2, QDate(dtMin.year(), dtMin.month(), 1), QDate(dtMax.year(), dtMax.month(), 1),
                                      true, servicos, false, false, true);
                // The engine reports failure by its result; turning it into an exception skips the
                // commit of the savepoint and brings the text to the handler below.
                if (!g.ok)
                    falhaDaDispensa(g.erro);
            }
            sp.commit();
        } catch (const db::DbError &e) {
            // After a lost connection the outer commit cannot succeed either, so the error must
            // reach the caller and not be reported as a mere failure to regenerate.
            if (e.conexaoPerdida())
                throw;
            res.erroAtualizacao = e.message();
        } catch (const std::exception &e) {
            res.erroAtualizacao = QString::fromStdString(e.what());
        }
    }
    // Reached even when erroAtualizacao is filled in, so callers have to check that field as well
    // as the absence of an exception.
    tr.commit();
    return res;
}

// Leaves the text as given; DecideNovaDispensa cuts it to 200 characters before the call.
void NegaDispensa(int idDispensa, const QString &dsObservacaoAuditoria)
{
    db::executaProc(QStringLiteral("SPaudDispensa_Nega"),
                    {{QStringLiteral("idDispensa"), idDispensa},
                     {QStringLiteral("dsObservacaoAuditoria"), dsObservacaoAuditoria},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

// Decides a stored request from its variables. Rejection is tested first, so one rejected variable
// denies the request even if others still wait for a person. With nothing rejected and nothing
// pending it takes effect at once, which includes a motive that yields no variables. Otherwise the
// request is left as it is.
DecisaoAutomatica DecideNovaDispensa(const TSessaoUsuario &sessao, int idDispensa, const QString &dsObservacaoAuditoria,
                                     bool flZeraCarenciaPreContrato)
{
    DecisaoAutomatica d;
    auto q = db::NovaQuery(QStringLiteral("select idMotivo, idContrato, flAutorizacaoEspecial from audDispensa where idDispensa = :d"),
                           nullptr, {{QStringLiteral("d"), idDispensa}});
    const VariaveisDaDispensa v = MontaVariaveis(idDispensa, q->fieldByName(QStringLiteral("idMotivo")).asInteger(),
                                                 q->fieldByName(QStringLiteral("idContrato")).asInteger(),
                                                 q->fieldByName(QStringLiteral("flAutorizacaoEspecial")).value());
    if (v.ExistemVariaveisNegadas()) {
        d.decisao = Decisao::Negada;
        // The text is cut from the end, so with long notes the IDs are lost first. The prefix
        // takes 24 characters, and a note of 180 already passes the limit of 200.
        d.dsObservacaoAuditoria = (QStringLiteral("Reprovação automática - ") + dsObservacaoAuditoria + QStringLiteral(" (IDs: ")
                                   + v.dsIDsNegados() + QStringLiteral(")")).left(200);
        NegaDispensa(idDispensa, d.dsObservacaoAuditoria);
    } else if (!v.VariavelManualPendente()) {
        d.decisao = Decisao::Efetuada;
        d.dsObservacaoAuditoria = (QStringLiteral("Aprovação automática - ") + dsObservacaoAuditoria).left(200);
        // The list of manual approvals is empty because this branch is reached without any person
        // having decided. The text passed on is the one with the prefix, so the record shows that
        // the approval was automatic.
        d.efeito = RealizaDispensa(sessao, idDispensa, d.dsObservacaoAuditoria, {}, flZeraCarenciaPreContrato);
    } else {
        // A person still has to decide: nothing is written, and the notes go back without prefix
        // or cut, ready for that decision.
        d.dsObservacaoAuditoria = dsObservacaoAuditoria;
    }
    return d;
}

// Asks for a change of status alone. The cancellation of bills and debits is done in
// RealizaDispensa, so this call is no substitute for it.
void AlteraStatus(int idDispensa, int idStatusDispensa)
{
    db::executaProc(QStringLiteral("SPUaudDispensa_idStatus"),
                    {{QStringLiteral("idDispensa"), idDispensa},
                     {QStringLiteral("idStatusDispensa"), idStatusDispensa},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

// Records the answer to a special authorization, with the note cut to 300 characters.
// DecideNovaDispensa later reads flAutorizacaoEspecial and hands it to MontaVariaveis, where it
// settles the waiting variables; this call itself does not decide the request.
void GravaAutorizacaoEspecial(int idDispensa, bool autorizado, const QString &dsObservacao)
{
    db::executaProc(QStringLiteral("SPUaudAutorizacaoEspecialDispensa"),
                    {{QStringLiteral("idDispensa"), idDispensa},
                     {QStringLiteral("flAutorizacaoEspecial"), autorizado},
                     {QStringLiteral("dsObservacaoAutorizacao"), dsObservacao.left(300)},
                     {QStringLiteral("idUsuarioAutorizacaoEspecial"), QVariant()},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

// The database function derives the code from the motive; a null result becomes 0.
int CodigoAutorizacaoEspecial(int idMotivo)
{
    return db::Volte(QStringLiteral("select fnCodigoAutorizacaoEspecial(:m) as cd"), QStringLiteral("cd"),
                     {{QStringLiteral("m"), idMotivo}}, 0)
        .toInt();
}

} // namespace dispensas
