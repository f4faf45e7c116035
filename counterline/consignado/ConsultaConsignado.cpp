/*
 * Checks, saves and reads payroll-loan consultations and their proposals. A caller runs
 * ValidaConsulta before GravaConsulta, because the save itself repeats none of those checks.
 * Saving, accepting and revoking go through stored procedures run by the caller's TAcao, while the
 * reads take an optional connection. The list is returned as an unexecuted statement with its
 * values bound; proposals and notices are run here and copied row by row into plain structs. No
 * state is kept between calls.
 */
#include "counterline/consignado/ConsultaConsignado.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"

#include <cmath>

namespace consignado {

// The age comes from a count of days, not from comparing day and month. 18 x 365.25 is 6574.5, so
// 6575 days give 18 and 6574 give 17. The floor keeps a birth date later than `hoje` negative
// instead of rounding it up to 0.
int IdadeConsignado(const QDate &nascimento, const QDate &hoje)
{
    return int(std::floor(double(nascimento.daysTo(hoje)) / 365.25));
}

// A status of 10 without an accepted proposal gives false, while a status of 17 gives true
// whatever the third argument says.
bool EnvioHabilitado(int idConsulta, int idStatus, bool temPropostaAceita)
{
    // This test comes first because a consultation still being included has no key to attach a
    // file to, whatever its status.
    if (idConsulta <= 0)
        return false;
    if (idStatus == 10 || idStatus == 12)
        return temPropostaAceita;
    return true;
}

// Returns the first refusal as text for the screen, or an empty string when the data may be saved.
// With both the branch and the age wrong, the user sees just the branch message.
QString ValidaConsulta(const DadosConsulta &d, const QDate &hojeServidor)
{
    if (d.idFilial <= 0)
        return QStringLiteral("Selecione uma filial.");
    // A missing birth date becomes -1, which falls below 18, so it is refused with the age message
    // and needs no message of its own.
    const int idade = d.dtNascimento.isValid() ? IdadeConsignado(d.dtNascimento, hojeServidor) : -1;
    // Both limits are accepted: 18 and 80 pass, 17 and 81 do not. Since the age is floored,
    // somebody stays at 80 up to 29585 days (80.99 years) and is refused from 29586.
    if (idade < 18 || idade > 80)
        return QStringLiteral("RECUSADO - LIMITE DE IDADE: NÃO PODE SER MENOR QUE 18 ANOS OU MAIOR QUE 80 ANOS.");
    return QString();
}

// One argument list serves the insert and the update; the key decides which procedure runs. The
// user, the status and the attachment name go as null values in both cases, so this code never
// tells the server what they should be.
int GravaConsulta(TAcao &a, const DadosConsulta &d)
{
    QList<db::ArgProc> args{{QStringLiteral("idFilialUsuario"), d.idFilial},
                            {QStringLiteral("idUsuario"), QVariant()},
                            {QStringLiteral("cdCPF"), d.cdCPF},
                            {QStringLiteral("cdCelular"), d.cdCelular},
                            {QStringLiteral("idStatusAtendimento"), QVariant()},
                            {QStringLiteral("vlDisponivel"), d.vlDisponivel.paraVariant()},
                            {QStringLiteral("dtNascimento"), d.dtNascimento},
                            {QStringLiteral("obsDaFilial"), d.obsDaFilial},
                            {QStringLiteral("senhaINSS"), d.senhaINSS},
                            {QStringLiteral("nmArquivoAnexo"), QVariant()},
                            {QStringLiteral("flPrioridade"), d.flPrioridade}};
    // On update the key is an input and is handed back unchanged. Both prepends put idConsulta at
    // the head of the list.
    if (d.idConsulta > 0) {
        args.prepend({QStringLiteral("idConsulta"), d.idConsulta});
        a.proc(QStringLiteral("SPUtvnConsulta2"), args);
        return d.idConsulta;
    }
    // On insert the key is an output parameter: the database assigns it and the return below reads
    // it from the procedure's result. cdFixo is an argument of the insert alone, which is why it
    // is not in the shared list.
    args.prepend({QStringLiteral("idConsulta"), QVariant(), db::ParamDir::Out});
    args.append({QStringLiteral("cdFixo"), QVariant()});
    return a.proc(QStringLiteral("SPItvnConsulta2"), args).value(QStringLiteral("idConsulta")).toInt();
}

// Sends just the key. The dtAceite that Propostas reads is not set here, so a proposal loaded
// earlier must be read again to show the change.
void AceitaProposta(TAcao &a, int idContrato)
{
    a.proc(QStringLiteral("SPUtvnContratoAceite"), {{QStringLiteral("idContrato"), idContrato}});
}

// The counterpart of AceitaProposta, with the same need to reload the proposals afterwards.
void RevogaProposta(TAcao &a, int idContrato)
{
    a.proc(QStringLiteral("SPUtvnContratoRevoga"), {{QStringLiteral("idContrato"), idContrato}});
}

// The text starts with two more select columns, so the caller's own column list must end with a
// comma, and the caller must bind :usuario. The inner join on segVisibilidadeFilial is what limits
// the rows to branches that user may see. Regional, status and user are left joins, so a
// consultation lacking one of them still appears.
QString JuncoesDaListaDeConsultas()
{
    return QStringLiteral(
        " (select H.dtHistorico from tvnHistorico H where H.idConsulta = C.idConsulta order by H.idHistorico desc limit 1)"
        "   as dtHistorico,"
        " (select A.nmArquivo from tvnArquivoConsulta A where A.idConsulta = C.idConsulta and A.idTipoDocumento = 17"
        "   order by A.dtEnviado desc, A.idArquivo desc limit 1) as urlArquivoHiscon"
        " from tvnConsulta C"
        " join tbgFilial F on F.idFilial = C.idFilialUsuario"
        " join segVisibilidadeFilial VF on VF.idFilial = C.idFilialUsuario and VF.idUsuario = :usuario"
        " left join tbgRegional R on R.idRegional = F.idRegional"
        " left join tvnStatusAtendimento S on S.idStatusAtendimento = C.idStatusAtendimento"
        " left join segUsuario U on U.idPessoa = C.idUsuario");
}

db::ConsultaMontada ConsultaListaConsultas(int idUsuario, const QString &campo, const QString &texto, int idConsulta)
{
    // The closing "where true" lets the optional search below be appended as " and ..." without
    // knowing whether another condition came before it.
    db::ConsultaMontada c(QStringLiteral(
        "select C.idConsulta, C.dtConsulta, C.idFilialUsuario, C.idUsuario, C.nmCliente, C.cdCPF, C.cdFixo, C.cdCelular,"
        " C.idBanco, C.vlDisponivel, C.idStatusAtendimento, C.dtNascimento, C.obsFilial, C.obsDaFilial, C.flPrioridade,"
        " C.flPossuiProcurador, C.flJaAssinouCarteira, F.nmFilial, R.nmRegional, S.nmStatusAtendimento, U.nmLogin,")
        + JuncoesDaListaDeConsultas() + QStringLiteral(" where true"));
    c.valor(QStringLiteral("usuario"), idUsuario);
    // A key takes precedence over the search text, so reopening one consultation ignores a filter
    // still typed on the screen. The visibility join still applies, and a consultation of a branch
    // out of the user's sight returns no row.
    if (idConsulta > 0) {
        c.chave(QStringLiteral("C.idConsulta"), QStringLiteral("id"), idConsulta);
    } else if (!texto.trimmed().isEmpty()) {
        // The column name is spliced into the SQL, so it must come from this fixed map and never
        // from `campo` itself. The typed text travels as a bound value.
        static const QHash<QString, QString> colunas{{QStringLiteral("CPF"), QStringLiteral("C.cdCPF")},
                                                     {QStringLiteral("CLIENTE"), QStringLiteral("C.nmCliente")},
                                                     {QStringLiteral("LOGIN"), QStringLiteral("U.nmLogin")},
                                                     {QStringLiteral("FILIAL"), QStringLiteral("F.nmFilial")},
                                                     {QStringLiteral("REGIONAL"), QStringLiteral("R.nmRegional")},
                                                     {QStringLiteral("STATUS"), QStringLiteral("S.nmStatusAtendimento")}};
        // The lookup ignores case, so "cpf" finds C.cdCPF. An unknown field gives an empty name
        // and the list comes back unfiltered.
        const QString coluna = colunas.value(campo.toUpper());
        if (!coluna.isEmpty())
            c.texto(QStringLiteral(" and %1 like :busca").arg(coluna))
                .valor(QStringLiteral("busca"), db::LikeContem(texto.trimmed()));
    }
    // The key breaks ties between equal dates, so the cut at 100 rows falls in the same place on
    // each run.
    c.texto(QStringLiteral(" order by C.dtConsulta desc, C.idConsulta desc limit 100"));
    return c;
}

// With 5000 gross and 1200 net, kind 6 counts 5000, kinds 1, 11 and 12 count 1200, and another
// kind gets a default Dinheiro. A new kind of loan has to be added here to count towards the goal.
util::Dinheiro MetaDaProposta(int idTipoContratoBanco, const util::Dinheiro &bruto, const util::Dinheiro &liquido)
{
    switch (idTipoContratoBanco) {
    case 1:
    case 11:
    case 12:
        return liquido;
    case 6:
        return bruto;
    default:
        return util::Dinheiro();
    }
}

// Two statuses come back and must not be mixed up: the name in `status` belongs to the
// consultation, so it is the same for its proposals, while idStatusBanco is the proposal's own.
// The left joins keep a proposal whose bank or kind has no row.
QList<Proposta> Propostas(int idConsulta, db::Connection *c)
{
    auto q = db::NovaQuery(QStringLiteral(
                               "select T.idContrato, T.nnContrato, T.dtAceite, T.dtRevogado, B.nmBanco, TC.nmTipoConsignado,"
                               " T.idTabela, T.nb1, T.nb2, T.vlParcelaBanco, T.vlBrutoBanco, T.vlLiquidoBanco,"
                               " T.idTipoContratoBanco, T.idStatusAtendimentoBanco, S.nmStatusAtendimento"
                               " from tvnContrato T join tvnConsulta C on C.idConsulta = T.idConsulta"
                               " left join tvnStatusAtendimento S on S.idStatusAtendimento = C.idStatusAtendimento"
                               " left join tbgBanco B on B.idBanco = T.idBanco"
                               " left join tvnTipoConsignado TC on TC.idTipoConsignado = T.idTipoContratoBanco"
                               " where T.idConsulta = :id order by B.nmBanco, T.idContrato"),
                           c, {{QStringLiteral("id"), idConsulta}});
    QList<Proposta> out;
    for (q->first(); !q->eof(); q->next()) {
        Proposta p;
        p.idContrato = q->fieldByName(QStringLiteral("idContrato")).asInteger();
        p.nnContrato = q->fieldByName(QStringLiteral("nnContrato")).asString();
        p.dtAceite = q->fieldByName(QStringLiteral("dtAceite")).asDateTime();
        p.dtRevogado = q->fieldByName(QStringLiteral("dtRevogado")).asDateTime();
        p.banco = q->fieldByName(QStringLiteral("nmBanco")).asString();
        p.tipo = q->fieldByName(QStringLiteral("nmTipoConsignado")).asString();
        p.tabela = q->fieldByName(QStringLiteral("idTabela")).asString();
        p.nb1 = q->fieldByName(QStringLiteral("nb1")).asString();
        p.nb2 = q->fieldByName(QStringLiteral("nb2")).asString();
        p.parcela = util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlParcelaBanco")).value());
        p.bruto = util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlBrutoBanco")).value());
        p.liquido = util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlLiquidoBanco")).value());
        // Must follow the reading of `bruto` and `liquido`, since the goal is one of those two.
        p.meta = MetaDaProposta(q->fieldByName(QStringLiteral("idTipoContratoBanco")).asInteger(), p.bruto, p.liquido);
        p.idStatusBanco = q->fieldByName(QStringLiteral("idStatusAtendimentoBanco")).asInteger();
        p.status = q->fieldByName(QStringLiteral("nmStatusAtendimento")).asString();
        if (p.liquido.emCentavos() <= 0)
            p.observacao = QStringLiteral("Cliente já consumiu toda sua margem");
        out << p;
    }
    return out;
}

// The lateral join takes the newest history row, and both it and the consultation must be at 16.
// As the date must equal today minus four, a consultation that reached 16 on the 10th is listed on
// the 14th and on no other day. One without history drops out.
QList<Notificacao> Notificacoes(int idUsuario, db::Connection *c)
{
    auto q = db::NovaQuery(QStringLiteral(
                               "select C.idConsulta, C.nmCliente, C.cdCPF, C.cdCelular, S.nmStatusAtendimento, C.dtConsulta,"
                               " H.dtHistorico"
                               " from tvnConsulta C"
                               " join segVisibilidadeFilial VF on VF.idFilial = C.idFilialUsuario and VF.idUsuario = :u"
                               " left join tvnStatusAtendimento S on S.idStatusAtendimento = C.idStatusAtendimento"
                               " join lateral (select H.dtHistorico, H.idStatusAtual from tvnHistorico H"
                               "   where H.idConsulta = C.idConsulta order by H.idHistorico desc limit 1) H on true"
                               " where C.idUsuario = :u and C.idStatusAtendimento = 16 and H.idStatusAtual = 16"
                               " and H.dtHistorico::date = current_date - 4"
                               " order by C.idConsulta desc"),
                           c, {{QStringLiteral("u"), idUsuario}});
    QList<Notificacao> out;
    for (q->first(); !q->eof(); q->next()) {
        Notificacao n;
        n.idConsulta = q->fieldByName(QStringLiteral("idConsulta")).asInteger();
        n.cliente = q->fieldByName(QStringLiteral("nmCliente")).asString().trimmed();
        n.cpf = q->fieldByName(QStringLiteral("cdCPF")).asString();
        n.celular = q->fieldByName(QStringLiteral("cdCelular")).asString();
        n.status = q->fieldByName(QStringLiteral("nmStatusAtendimento")).asString();
        n.dtConsulta = q->fieldByName(QStringLiteral("dtConsulta")).asDateTime();
        n.dtHistorico = q->fieldByName(QStringLiteral("dtHistorico")).asDateTime();
        out << n;
    }
    return out;
}

// The list query does not select this password; it is read one consultation at a time through a
// database function. The empty QString is the default handed to Volte.
QString SenhaINSS(int idConsulta, db::Connection *c)
{
    return db::Volte(QStringLiteral("select fnSenhaINSSConsulta(:id) as senha"), QStringLiteral("senha"),
                     {{QStringLiteral("id"), idConsulta}}, QString(), c)
        .toString();
}

} // namespace consignado
