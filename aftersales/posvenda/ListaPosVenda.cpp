/*
 * Reads the after-sales list and its status history, changes a status by hand, picks the script
 * for a call and composes the telemarketing greeting. For the list, ConsultaListaPosVenda turns
 * the filter into SQL text plus bound values, LeListaPosVenda runs it, and LinhaPosVenda derives
 * the display texts from the raw columns. AlteraStatusPosVenda writes the history rows that
 * LeHistoricoPosVenda reads. The greeting takes its target from MetaDoUsuario, where -1 stands for
 * no target.
 */
#include "aftersales/posvenda/ListaPosVenda.h"

#include "aftersales/posvenda/StatusPosVenda.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/util/Validadores.h"

namespace aftersales {


const char *const kParametroVendaInicialPosVenda = "POS VENDA - Ultima Venda Fora da Lista";

QString LinhaPosVenda::Telefones() const
{
    // Without other phones the SMS phone stands alone, with no leading separator.
    if (cdTelefones.trimmed().isEmpty())
        return dsFoneSMS;
    return cdTelefones + QStringLiteral(" | ") + dsFoneSMS;
}

QString LinhaPosVenda::Assinatura() const
{
    // The list query delivers a single blank when the contract has no signature row, hence the
    // trim. Only a contract whose nnAssinatura is not 0 is then reported as not sent; with 0 the
    // blank stays blank.
    if (dsStatusAssinatura.trimmed().isEmpty() && nnAssinatura != 0)
        return QStringLiteral("NÃO ENVIADA");
    return dsStatusAssinatura;
}

db::ConsultaMontada ConsultaListaPosVenda(const FiltroListaPosVenda &f)
{
    // Inner joins decide what can appear: a sale needs a contract, an after-sales record and a
    // branch visible to the user. The subquery takes the newest signature row, with undated ones
    // last and the higher id winning a tie. The contract's own signature number takes precedence
    // over the sale's, and 0 stands in when both are null.
    db::ConsultaMontada c(QStringLiteral(R"(
select VE.idVenda, VE.dtVenda, VE.cdContrato, VE.nmCliente, VE.cdTelefones, VE.dsFoneSMS, VE.dsEmail, FI.idFilial, FI.nmFilial,
       PV.dtFinalizado, PV.flAtendimento, PV.idPosVendaStatus, PV.idPosVenda, VS.nmStatus, C.idContrato,
       coalesce((select CA.dsStatus from cntContratoAssinatura CA where CA.idContrato = C.idContrato
                  order by CA.dtCadastro desc nulls last, CA.idContratoAssinatura desc limit 1), ' ') as dsStatusAssinatura,
       coalesce(C.nnAssinaturaEletronica, VE.nnAssinaturaEletronica, 0) as nnAssinaturaEletronica,
       VE.idUsuarioCadastro
  from comVenda VE
  join tbgFilial FI on FI.idFilial = VE.idFilial
  left join tbgRegional RE on RE.idRegional = FI.idRegional
  join cntContrato C on C.cdContrato = VE.cdContrato
  join comPosVenda PV on PV.idVenda = VE.idVenda
  join comPosVendaStatus VS on VS.idPosVendaStatus = PV.idPosVendaStatus
  join vwVisibilidadeFilialUsuario VF on VF.idFilial = FI.idFilial and VF.idUsuario = :usuario
 where VE.idVenda > :vendaInicial and PV.flAtendimentoKinbox = :kinbox and not VE.flExcluida)"));
    // The first sale id is exclusive: with 500 the list starts at 501 at the earliest. Kinbox
    // picks one of two separate lists, never both together.
    c.valor(QStringLiteral("usuario"), f.idUsuario).valor(QStringLiteral("vendaInicial"), f.idVendaMaiorNaoListada).valor(QStringLiteral("kinbox"), f.Kinbox);
    // Bound ahead of the branch because both texts below use :tempo; :dias exists only in the
    // second, so it is bound there.
    c.valor(QStringLiteral("tempo"), f.idTempoContrato);
    if (f.TempoAuditoria)
        c.texto(QStringLiteral(" and PV.idStatusTempoContrato = :tempo"));
    else
        c.texto(QStringLiteral(" and PV.idPosVendaStatus = 1 and C.idStatus in (1, 4)"
                  " and (current_date - cast(VE.dtVenda as date) = :dias or PV.idStatusTempoContrato = :tempo)"))
            .valor(QStringLiteral("dias"), f.QtdDiasAtivo);
    c.chave(QStringLiteral("FI.idRegional"), QStringLiteral("regional"), f.idRegional).chave(QStringLiteral("FI.idFilial"), QStringLiteral("filial"), f.idFilial);
    // Both ends must be valid; a period with only one of them is ignored.
    const bool periodo = f.inicio.isValid() && f.fim.isValid();
    switch (f.FiltrarPor) {
    case fpContrato:
        c.texto(QStringLiteral(" and cast(VE.cdContrato as varchar) = :contrato")).valor(QStringLiteral("contrato"), f.texto.trimmed());
        break;
    case fpFoneSms:
        // Reduced to digits first, so a number typed with brackets and dashes can match a column
        // holding digits only.
        c.texto(QStringLiteral(" and VE.dsFoneSMS = :fone")).valor(QStringLiteral("fone"), util::RetornaNumeros(f.texto));
        break;
    case fpContatos:
        // Finds the text anywhere in the column and compares it exactly as typed, punctuation
        // included, unlike the SMS phone search above.
        c.texto(QStringLiteral(" and strpos(VE.cdTelefones, :contatos) > 0")).valor(QStringLiteral("contatos"), f.texto);
        break;
    default:
        // Values not caught by the cases above are status keys, and 0 or less means no status
        // condition. A new search kind therefore needs its own case, or its number would be taken
        // for a status.
        if (f.FiltrarPor > 0)
            c.texto(QStringLiteral(" and PV.idPosVendaStatus = :status")).valor(QStringLiteral("status"), f.FiltrarPor);
        // Only this branch applies the period; searches by contract, SMS phone or contacts ignore
        // it. The end is exclusive.
        if (periodo)
            c.texto(QStringLiteral(" and VE.dtVenda >= :ini and VE.dtVenda < :fim")).periodo(f.inicio, f.fim);
        break;
    }
    // Must be the last text added, since the pieces before it all extend the where clause. The
    // sale id settles equal dates.
    c.texto(QStringLiteral(" order by VE.dtVenda, VE.idVenda"));
    return c;
}

QList<LinhaPosVenda> LeListaPosVenda(db::Connection *conn, const FiltroListaPosVenda &f)
{
    db::Query q(conn);
    // The columns read below must match the select list of ConsultaListaPosVenda by name, so a
    // renamed or dropped column has to change in both places.
    ConsultaListaPosVenda(f).abre(q);
    QList<LinhaPosVenda> r;
    r.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        LinhaPosVenda l;
        l.idVenda = q.fieldByName(QStringLiteral("idVenda")).asInteger();
        l.dtVenda = q.fieldByName(QStringLiteral("dtVenda")).asDateTime();
        l.cdContrato = q.fieldByName(QStringLiteral("cdContrato")).asString();
        l.nmCliente = q.fieldByName(QStringLiteral("nmCliente")).asString();
        l.cdTelefones = q.fieldByName(QStringLiteral("cdTelefones")).asString();
        l.dsFoneSMS = q.fieldByName(QStringLiteral("dsFoneSMS")).asString();
        l.dsEmail = q.fieldByName(QStringLiteral("dsEmail")).asString();
        l.idFilial = q.fieldByName(QStringLiteral("idFilial")).asInteger();
        l.nmFilial = q.fieldByName(QStringLiteral("nmFilial")).asString();
        l.dtFinalizado = q.fieldByName(QStringLiteral("dtFinalizado")).asDateTime();
        l.flAtendimento = q.fieldByName(QStringLiteral("flAtendimento")).asBoolean();
        l.idPosVendaStatus = q.fieldByName(QStringLiteral("idPosVendaStatus")).asInteger();
        l.idPosVenda = q.fieldByName(QStringLiteral("idPosVenda")).asInteger();
        l.nmStatus = q.fieldByName(QStringLiteral("nmStatus")).asString();
        l.idContrato = q.fieldByName(QStringLiteral("idContrato")).asInteger();
        l.dsStatusAssinatura = q.fieldByName(QStringLiteral("dsStatusAssinatura")).asString();
        l.nnAssinatura = q.fieldByName(QStringLiteral("nnAssinaturaEletronica")).asInteger();
        l.idUsuarioCadastro = q.fieldByName(QStringLiteral("idUsuarioCadastro")).asInteger();
        r << l;
    }
    return r;
}

void AtualizaTempoContrato(db::Connection *c)
{
    db::StoredProc sp(QStringLiteral("SPUcomPosVendaTempoContrato"), c);
    // Passes no sale, branch or user, so the caller cannot narrow which records the procedure
    // works on.
    sp.executa({{QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

int ScriptDaFilial(db::Connection *c, int idFilial)
{
    // When a branch has several active scripts of type 2, the highest id wins: of 12 and 15 it
    // answers 15. With none, max yields null and the result is 0.
    return db::Volte(QStringLiteral("select max(S.idScript) as idScript from tbgScript S"
                       " join tbgScriptFilial SF on SF.idScript = S.idScript"
                       " where not S.flDesativado and S.idTipoScript = 2 and SF.idFilial = :f"),
                     QStringLiteral("idScript"), {{QStringLiteral("f"), idFilial}}, 0, c)
        .toInt();
}

int ScriptDaVenda(db::Connection *c, int idVenda)
{
    // Same choice as ScriptDaFilial, but the branch is taken from the sale, so the two conditions
    // on tbgScript should change together.
    return db::Volte(QStringLiteral("select max(S.idScript) as idScript from tbgScript S"
                       " join tbgScriptFilial SF on SF.idScript = S.idScript"
                       " join comVenda V on V.idFilial = SF.idFilial"
                       " where not S.flDesativado and S.idTipoScript = 2 and V.idVenda = :v"),
                     QStringLiteral("idScript"), {{QStringLiteral("v"), idVenda}}, 0, c)
        .toInt();
}

void AlteraStatusPosVenda(db::Connection *c, int idVenda, int idPosVenda, int idStatusAnterior, int idStatusNovo)
{
    // The connection is dereferenced here, so it must not be null.
    db::Transaction t(*c);
    db::StoredProc status(QStringLiteral("SPUcomPosVendaStatus"), c);
    // The status is addressed by sale and the history below by record; nothing here checks that
    // the two belong together, so the caller must pass a matching pair.
    status.executa({{QStringLiteral("idVenda"), idVenda}, {QStringLiteral("idStatus"), idStatusNovo}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    db::StoredProc historico(QStringLiteral("SPIcomPosVendaHistorico"), c);
    // A previous status of 0 or less is stored as null, which LeHistoricoPosVenda shows as the
    // text for a missing status.
    historico.executa({{QStringLiteral("idPosVenda"), idPosVenda},
                       {QStringLiteral("idUsuario"), QVariant()},
                       {QStringLiteral("idStatusAnterior"), idStatusAnterior > 0 ? QVariant(idStatusAnterior) : QVariant()},
                       {QStringLiteral("idStatusNovo"), idStatusNovo},
                       {QStringLiteral("dsObservacao"), QStringLiteral("Alterado Status Manualmente")},
                       {QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out},
                       {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    t.commit();
}

QList<LinhaHistoricoPosVenda> LeHistoricoPosVenda(db::Connection *c, int idVenda)
{
    // The statuses are left joined so that an entry without a previous status still appears.
    // idRegistro keeps entries with the same time in a fixed order.
    auto q = db::NovaQuery(QStringLiteral(R"(
select H.dtRegistro, U.nmUsuario, coalesce(SA.nmStatus, 'Sem InFormação') as nmStatusAnterior, SN.nmStatus as nmStatusNovo
  from comPosVendaHistorico H
  join comPosVenda PV on PV.idPosVenda = H.idPosVenda
  join vwUsuario U on U.idUsuario = H.idUsuario
  left join comPosVendaStatus SA on SA.idPosVendaStatus = H.idStatusAnterior
  left join comPosVendaStatus SN on SN.idPosVendaStatus = H.idStatusNovo
 where PV.idVenda = :v
 order by H.dtRegistro, H.idRegistro)"),
                           c, {{QStringLiteral("v"), idVenda}});
    QList<LinhaHistoricoPosVenda> r;
    for (q->first(); !q->eof(); q->next())
        r << LinhaHistoricoPosVenda{q->fieldByName(QStringLiteral("dtRegistro")).asDateTime(), q->fieldByName(QStringLiteral("nmUsuario")).asString().trimmed(),
                                    q->fieldByName(QStringLiteral("nmStatusAnterior")).asString().trimmed(),
                                    q->fieldByName(QStringLiteral("nmStatusNovo")).asString().trimmed()};
    return r;
}

QString Saudacao(const QTime &hora)
{
    // Seconds are dropped and both limits are inclusive: 12:00 gives 720 and is still morning,
    // 12:01 gives 721 and is afternoon, and 18:01 gives 1081 and is evening. Midnight gives 0, so
    // the early hours count as morning.
    const int minutos = hora.hour() * 60 + hora.minute();
    if (minutos <= 12 * 60)
        return QStringLiteral("Bom Dia");
    if (minutos <= 18 * 60)
        return QStringLiteral("Boa Tarde");
    return QStringLiteral("Boa Noite");
}

QString NomeCurto(const QString &nome)
{
    const int primeiro = nome.indexOf(QLatin1Char(' '));
    if (primeiro < 0)
        return nome;
    // Keeps the first two words: in "Maria Souza Lima" the spaces are at 5 and 11, so left(11)
    // gives "Maria Souza".
    const int segundo = nome.indexOf(QLatin1Char(' '), primeiro + 1);
    QString r = segundo < 0 ? nome : nome.left(segundo);
    // Two spaces in a row make the cut fall right after the first one: "Ana  Lima" gives "Ana "
    // and the loop leaves "Ana".
    while (r.endsWith(QLatin1Char(' ')))
        r.chop(1);
    return r;
}

int MetaDoUsuario(db::Connection *c, int idUsuario, const QDateTime &agora)
{
    // The extra day keeps a target valid through its last date: one ending on the 10th at midnight
    // holds until the 11th at midnight. Where periods overlap, the one that started last wins,
    // then the higher idRegistro.
    return db::Volte(QStringLiteral("select M.QtdMeta from tmktMetaUsuario M"
                       " where M.idUsuarioTelemarketing = :u and M.dtInicio <= :agora and M.dtFim + interval '1 day' >= :agora"
                       " order by M.dtInicio desc, M.idRegistro desc limit 1"),
                     QStringLiteral("QtdMeta"), {{QStringLiteral("u"), idUsuario}, {QStringLiteral("agora"), agora}}, -1, c)
        .toInt();
}

QStringList MensagemTeleMarketing(const QString &nome, const QTime &hora, int meta)
{
    // The caller gets six separate lines, padded with spaces for layout. Only -1 means no target;
    // a target of 0 is printed as a number.
    return {QStringLiteral("          Olá, ") + NomeCurto(nome) + QStringLiteral(", ") + Saudacao(hora) + QStringLiteral("!"),
            QStringLiteral(" Seja Bem Vindo a mais um dia de trabalho."),
            QStringLiteral(" "),
            QStringLiteral(" "),
            QStringLiteral("               Sua Meta de Hoje é: "),
            meta == -1 ? QStringLiteral("               Sem Meta Definida. ")
                       : QStringLiteral("               ") + QString::number(meta) + QStringLiteral(" auditorias Concluídas.")};
}

} // namespace aftersales
