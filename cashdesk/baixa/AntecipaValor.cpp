/*
 * Regenerates a contract's monthly invoices for a span of months that starts next year at the
 * earliest. RecusaAntecipacao answers whether the user may do it, with an empty text meaning yes;
 * AntecipaValor does not call it, so it has to be asked first. AntecipaValor then checks the
 * months, collects the services, and runs the database's own check and the generation in one
 * transaction, committed only when both succeed.
 */
#include "cashdesk/baixa/AntecipaValor.h"

#include "billing/faturas/Faturas.h"
#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QDateTime>

namespace cashdesk {

namespace antecipaValor {

// The first day of a month "mm/yyyy"; invalid when the text is no month.
QDate PrimeiroDia(const QString &ref)
{
    // The added day makes a full date: "03/2025" gives 1 March 2025, while "13/2025" or an empty
    // text gives an invalid date.
    return QDate::fromString(QStringLiteral("01/") + ref.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace antecipaValor

QString RecusaAntecipacao(const TSessaoUsuario &sessao, int idContrato)
{
    // The general permission is tested first, so a user without it is refused before any query
    // runs.
    if (!sessao.TemPermissao(op::AnteciparValor))
        return QStringLiteral("Sem permissão para antecipar o valor das faturas!");
    const int qtd = db::Volte(QStringLiteral("select count(*) as Qtd from vwContratoPlanoFuncionario where idContrato = :c"),
                              QStringLiteral("Qtd"), {{QStringLiteral("c"), idContrato}}, 0)
                        .toInt();
    // A contract found in the view needs this second permission on top of the first one.
    if (qtd > 0 && !sessao.TemPermissao(op::AnteciparPlanoFuncionario))
        return QStringLiteral("Contratos de \"PLANOS FUNCIONÁRIOS\" não podem Antecipar!");
    return QString();
}

QDate InicioDaAntecipacao(const TSessaoUsuario &sessao, int idContrato)
{
    const QVariant adesao = db::Volte(QStringLiteral("select dtAdesao from cntContrato where idContrato = :c"),
                                      QStringLiteral("dtAdesao"), {{QStringLiteral("c"), idContrato}});
    // Without a dtAdesao the start falls back to the server's current date, not the workstation's.
    return adesao.isNull() ? sessao.DataServidor().date() : adesao.toDate();
}

QList<billing::TServico> ServicosParaAntecipar(const TSessaoUsuario &sessao, int idContrato)
{
    db::Query q;
    // A service offered by several companies the user can see would come back once per company;
    // distinct folds those rows into one. Rows that differ in cdRefInicio or cdRefFim stay apart,
    // so a service can appear more than once.
    q.setSQL(QStringLiteral(
        "select distinct S.idServico, S.dsServico, S.vlServico, S.vlServicoAntigo, S.vlServicoNovo,"
        "       S.dtLimiteValorAntigo, S.dtInicioValorNovo, S.flUnico, S.flIrredutivel, S.nnPrioridade,"
        "       S.flPorDependente, S.flTemCarencia, S.flTaxaTemporaria,"
        "       (select count(*) from cntServicoContrato X where X.idContrato = SC.idContrato"
        "           and X.idServico = S.idServico) as qtServicoContrato,"
        "       SC.cdRefInicio, SC.cdRefFim"
        "  from cntServico S"
        "  join cntServicoContrato SC on SC.idServico = S.idServico"
        "  join cntServicoEmpresa SE on SE.idServico = S.idServico"
        "  join segVisibilidadeEmpresa VE on VE.idEmpresa = SE.idEmpresa"
        "  join tbgEmpresa E on E.idEmpresa = SE.idEmpresa"
        " where SC.idContrato = :c and VE.idUsuario = :usuario"
        "   and S.flAtivo and S.flQuorvane and not E.flDesativado"
        " order by S.dsServico, S.vlServico"));
    q.bind(QStringLiteral("c"), idContrato);
    q.bind(QStringLiteral("usuario"), sessao.idUsuario);
    q.open();
    QList<billing::TServico> servicos;
    for (q.first(); !q.eof(); q.next()) {
        billing::TServico s;
        s.idServico = q.fieldByName(QStringLiteral("idServico")).asInteger();
        s.dtLimiteValorAntigo = q.fieldByName(QStringLiteral("dtLimiteValorAntigo")).asDate();
        s.dtInicioValorNovo = q.fieldByName(QStringLiteral("dtInicioValorNovo")).asDate();
        s.flTaxaTemporaria = q.fieldByName(QStringLiteral("flTaxaTemporaria")).asBoolean();
        s.cdRefInicio = q.fieldByName(QStringLiteral("cdRefInicio")).asString().trimmed();
        s.cdRefFim = q.fieldByName(QStringLiteral("cdRefFim")).asString().trimmed();
        servicos << s;
    }
    return servicos;
}

ResultadoAntecipacao AntecipaValor(const TSessaoUsuario &sessao, int idContrato, const QString &refIni,
                                   const QString &refFim)
{
    ResultadoAntecipacao r;
    const QDate ini = antecipaValor::PrimeiroDia(refIni), fim = antecipaValor::PrimeiroDia(refFim);
    // The year comes from the server's clock. During 2024 the limit is 2025: "12/2024" is refused
    // and "01/2025" passes. A text that is no month gets the same message.
    const int proximo = sessao.DataServidor().date().year() + 1;
    if (!ini.isValid() || !fim.isValid() || ini.year() < proximo || fim.year() < proximo) {
        r.mensagem = QStringLiteral("Não é permitido alterar o valor de parcelas anteriores a %1").arg(proximo);
        return r;
    }
    const QList<billing::TServico> servicos = ServicosParaAntecipar(sessao, idContrato);
    // Also reached when the contract has services but none is active and visible to this user.
    if (servicos.isEmpty()) {
        r.mensagem = QStringLiteral("ERRO! Este contrato não possui serviços!");
        return r;
    }

    db::Connection *conn = db::mainConnection();
    if (!conn)
        throw db::DbError(QStringLiteral("Sem conexão com o banco de dados."));
    // Opened only after the refusals above, which therefore have nothing to undo.
    db::Transaction transacao(*conn);
    try {
        db::executaProc(QStringLiteral("SPVerificaAntecipacaoValor"),
                        {{QStringLiteral("idContrato"), idContrato},
                         {QStringLiteral("dtIni"), QDateTime(ini, QTime(0, 0))},
                         {QStringLiteral("dtFim"), QDateTime(fim, QTime(0, 0))}},
                        conn);
    } catch (const db::ProcedimentoRecusado &e) {
        transacao.rollback();
        // The server's own text is preferred; the exception's text is used when the server sent
        // none.
        r.mensagem = e.mensagemServidor().isEmpty() ? QString::fromUtf8(e.what()) : e.mensagemServidor();
        return r;
    }
    // Uses the same connection as the transaction, so the rollback below also covers the invoices.
    billing::TFaturas faturas(sessao, conn);
    const billing::ResultadoGeracao g = faturas.GeraFaturas(idContrato, billing::tfMensalidade, ini, fim, true, servicos,
                                                            false, false, true);
    if (!g.ok) {
        // Undoes the procedure's work together with any invoices already written, leaving the
        // contract as it was.
        transacao.rollback();
        r.tipo = ResultadoAntecipacao::NaoGerou;
        r.mensagem = QStringLiteral("Não foi possível gerar as faturas do contrato.");
        return r;
    }
    // Success is reported only after the commit, so a commit that throws never yields Atualizadas.
    transacao.commit();
    r.tipo = ResultadoAntecipacao::Atualizadas;
    r.mensagem = QStringLiteral("Faturas atualizadas com sucesso!");
    return r;
}

} // namespace cashdesk
