/*
 * Writes the simpler status changes of a contract and reads the facts for the remission. Each
 * change opens a transaction on the main connection, records the contract event, calls a stored
 * procedure and commits last, so an exception on the way leaves neither the event nor the change.
 * EventosPorNome supplies the event type and status that MudaStatusPorEvento then applies.
 * LeDadosRemicao only reads, and its result goes to DecideRemicao once the window has added its
 * own part.
 */
#include "contracts/status/StatusContrato.h"
#include "contracts/status/CancelamentoContrato.h"
#include "contracts/contrato/GravacaoContrato.h"
#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

namespace contrato {

// Reads all the names on the first call and answers from memory afterwards, so a change in
// cntEvento is not seen while this object lives. On false `evento` keeps what the caller had in
// it.
bool EventosPorNome::busca(const QString &dsEvento, EventoDeStatus &evento)
{
    if (!m_lido) {
        // The grouping leaves one row per name even when cntEvento repeats it. A name not in this
        // list is never found, whatever the table holds, so a new button's event must be added
        // here.
        auto q = db::NovaQuery(QStringLiteral("select dsEvento, min(idTipoEvento) as idTipoEvento,"
                                              " min(idStatus) as idStatus from cntEvento"
                                              " where dsEvento in ('Ativação de Contrato', 'Suspensão de Contrato', 'Mensagem')"
                                              " group by dsEvento"));
        for (q->first(); !q->eof(); q->next())
            m_eventos.insert(q->fieldByName(QStringLiteral("dsEvento")).asString(),
                             {q->fieldByName(QStringLiteral("idTipoEvento")).asInteger(),
                              q->fieldByName(QStringLiteral("idStatus")).asInteger()});
        // Set only after the whole read: if the query throws, the next call reads again instead of
        // answering from a partial table.
        m_lido = true;
    }
    const auto it = m_eventos.constFind(dsEvento);
    if (it == m_eventos.constEnd())
        return false;
    evento = *it;
    return true;
}

// The order is agreements, event, status, read-back, commit. The description goes to the event
// only; the procedure gets just the contract, the status and the login.
int MudaStatusPorEvento(const TSessaoUsuario &sessao, int idContrato, const EventoDeStatus &evento,
                        const QString &dsDescricao, bool cancelaAcordos, int *acordosCancelados)
{
    db::Transaction tr(*db::mainConnection());
    int acordos = 0;
    // An agreement that is refused throws here, before the event and the status are written, and
    // the agreements already cancelled in this loop of work are undone with it. The last argument
    // picks the suspension's wording of the message.
    if (cancelaAcordos)
        acordos = CancelaAcordosAtivos(sessao, idContrato,
                             QStringLiteral("Acordo cancelado automaticamente no Módulo Quorvane ao suspender o contrato."),
                             true);
    // The final 0 stands for no cancellation reason; DesativaContrato passes a real one in the
    // same place.
    InsereEventoContrato(dsDescricao, false, sessao.DataServidor(), evento.idTipoEvento, idContrato, 0);
    db::executaProc(QStringLiteral("SPUcntContrato_MudaStatus"),
                    {{QStringLiteral("idContrato"), idContrato},
                     {QStringLiteral("idStatus"), evento.idStatus},
                     {QStringLiteral("nmLoginConectado"), sessao.nmLogin},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    // Read inside the transaction, so it sees the procedure's own update. The caller shows what
    // the contract really holds, which need not be evento.idStatus.
    const int status = db::Volte(QStringLiteral("select idStatus from cntContrato where idContrato = :id"),
                                 QStringLiteral("idStatus"), {{QStringLiteral("id"), idContrato}})
                           .toInt();
    tr.commit();
    // Filled only after the commit, so the caller never announces agreements whose cancellation
    // was rolled back.
    if (acordosCancelados)
        *acordosCancelados = acordos;
    return status;
}

// The event type is fixed by number here, so this path does not depend on a row found by name in
// cntEvento. No status is read back.
void DesativaContrato(const TSessaoUsuario &sessao, int idContrato, const QString &dsDescricao, int idMotivoCancelamento)
{
    db::Transaction tr(*db::mainConnection());
    InsereEventoContrato(dsDescricao, false, sessao.DataServidor(), kEventoDesativacao, idContrato, idMotivoCancelamento);
    db::executaProc(QStringLiteral("SPUcntDesativaContrato"),
                    {{QStringLiteral("idContrato"), idContrato},
                     {QStringLiteral("nmLoginConectado"), sessao.nmLogin},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    tr.commit();
}

// The procedure runs before the event, and both share the transaction: the history never shows a
// switch that was not made.
void AlteraPlanoFuncionario(const TSessaoUsuario &sessao, int idContrato, bool permite)
{
    db::Transaction tr(*db::mainConnection());
    db::executaProc(QStringLiteral("SPUcntContrato_PermiteBaixaParaNaoFuncionario"),
                    {{QStringLiteral("idContrato"), idContrato},
                     {QStringLiteral("flPermitePlanoFuncionarioParaNaoFuncionario"), permite},
                     {QStringLiteral("nmLoginConectado"), sessao.nmLogin},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    InsereEventoContrato(permite ? QStringLiteral("Ativação Baixa Plano Funcionário Sem Carreira Ativa")
                                 : QStringLiteral("Desativação Baixa Plano Funcionário Sem Carreira Ativa"),
                         false, sessao.DataServidor(), kEventoAlteracao, idContrato, 0);
    tr.commit();
}

// Leaves `incluindo` and `temDataFalecimento` at false, since only the window knows them. The
// caller must set the second one, or DecideRemicao refuses every contract.
DadosRemicao LeDadosRemicao(const TSessaoUsuario &sessao, int idContrato)
{
    // Returns one row per contract: the left joins keep it when the person or the single-charge
    // service is absent, and temUnico is then false. The lateral join takes the service with the
    // lowest idServicoContrato, so a second single-charge service cannot double the row or change
    // the adhesion date. The two exists tests are met by any one funeral order of the holder.
    auto q = db::NovaQuery(
        QStringLiteral(
            "select (select count(*) from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
            "         where S.flRemicao and SC.idContrato = C.idContrato) as qtRemicao,"
            " U.idServicoContrato is not null as temUnico, U.dtAdesao as dtAdesaoUnico,"
            " PF.dtNascimento, PF.dtFalecimento, C.dtCarencia::date as dtCarencia,"
            " fnFilialTemRegra(C.idFilial, 'CicloContrato4Anos') as fl4Anos,"
            " exists (select 1 from funOS O join funCausaMorte M on M.idCausaMorte = O.idCausaMorte"
            "          where O.idFalecido = C.idPessoa and M.flNatural) as flNatural,"
            " exists (select 1 from funOS O where O.idFalecido = C.idPessoa and O.idCausaMorte in (30, 197)) as flEspecial"
            "  from cntContrato C"
            "  left join tbgPessoaFisica PF on PF.idPessoa = C.idPessoa"
            "  left join lateral (select SC.idServicoContrato, SC.dtAdesao from cntServicoContrato SC"
            "                       join cntServico S on S.idServico = SC.idServico"
            "                      where SC.idContrato = C.idContrato and S.flUnico"
            "                      order by SC.idServicoContrato limit 1) U on true"
            " where C.idContrato = :id"),
        nullptr, {{QStringLiteral("id"), idContrato}});
    DadosRemicao d;
    // For an unknown contract the defaults go back, and their count of zero remission services
    // makes DecideRemicao answer no.
    if (q->isEmpty())
        return d;
    d.qtServicosRemicao = q->fieldByName(QStringLiteral("qtRemicao")).asInteger();
    d.temServicoUnico = q->fieldByName(QStringLiteral("temUnico")).asBoolean();
    // DecideRemicao recognises a missing date by isValid, so a null column has to arrive as an
    // invalid QDate, not as some default day.
    d.dtAdesaoServicoUnico = q->fieldByName(QStringLiteral("dtAdesaoUnico")).asDate();
    d.dtNascimento = q->fieldByName(QStringLiteral("dtNascimento")).asDate();
    d.dtFalecimento = q->fieldByName(QStringLiteral("dtFalecimento")).asDate();
    d.dtCarencia = q->fieldByName(QStringLiteral("dtCarencia")).asDate();
    d.ciclo4Anos = q->fieldByName(QStringLiteral("fl4Anos")).asBoolean();
    d.morteNatural = q->fieldByName(QStringLiteral("flNatural")).asBoolean();
    d.causaEspecial = q->fieldByName(QStringLiteral("flEspecial")).asBoolean();
    // The server's clock, so a wrong date on the workstation cannot lengthen or shorten the
    // remission.
    d.agora = sessao.DataServidor();
    return d;
}

} // namespace contrato
