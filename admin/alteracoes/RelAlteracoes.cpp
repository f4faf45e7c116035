/*
 * Builds and opens the audit queries of the two change reports and attaches them to their
 * templates. Each Monta function resets the caller's query, writes its own SELECT and joins, and
 * leaves the period filter, the order and the opening to Conclui. The Carrega functions then load
 * the template and hand it that same query, so the matching Monta function runs first and the
 * query object stays alive while the report uses it.
 */
#include "admin/alteracoes/RelAlteracoes.h"

#include "core/ServicosPrograma.h"
#include "core/db/Query.h"
#include "core/report/Report.h"

QString TPeriodoAlteracao::Texto() const
{
    if (!Filtrar)
        return QStringLiteral("Período: Não Foi Informado!");
    return QStringLiteral("Período: De %1 a %2")
        .arg(Inicio.toString(QStringLiteral("dd/MM/yyyy")), Fim.toString(QStringLiteral("dd/MM/yyyy")));
}

namespace {

// Period, order and opening shared by both reports; `alias` is the audit table's alias.
void Conclui(db::Query &qry, const QString &alias, const TPeriodoAlteracao &Periodo)
{
    // The conditions start with AND, so the SQL built so far must already have its WHERE clause.
    if (Periodo.Filtrar) {
        qry.addSQL(QStringLiteral("   AND %1.dtSeguranca >= :dtInicial").arg(alias));
        qry.addSQL(QStringLiteral("   AND %1.dtSeguranca <  :dtFinal").arg(alias));
        qry.bind(QStringLiteral("dtInicial"), QDateTime(Periodo.Inicio, QTime(0, 0)));
        // The upper limit is midnight of the day after Fim, exclusive, because dtSeguranca carries
        // a time. With Fim 31/03/2026 the limit is 01/04/2026 00:00, so a change at 23:59 on the
        // 31st is still included.
        qry.bind(QStringLiteral("dtFinal"), QDateTime(Periodo.Fim.addDays(1), QTime(0, 0)));
    }
    // The alias makes the last key the stored code, not the translated CASE column, so at equal
    // date and group 'D' sorts before 'I'.
    qry.addSQL(QStringLiteral(" ORDER BY %1.dtSeguranca, G.nmVevev, %1.cdOPeracao").arg(alias));
    qry.open();
}

QString CasoOperacao(const QString &alias)
{
    return QStringLiteral("       ,CASE %1.cdOPeracao WHEN 'I' THEN 'Inclusão' WHEN 'D' THEN 'Exclusão'"
                          " ELSE 'NÃO FOI INFORMADO' END AS cdOperacao").arg(alias);
}

bool Carrega(TServicosPrograma &servicos, const QString &modelo, report::Report &rpt, db::Query &qry,
             const QString &variavel, const QString &valor, const TPeriodoAlteracao &Periodo)
{
    // Nothing is set on the report when the template does not load; callers must test the result
    // before preparing it.
    if (!servicos.CarregaRelatorio(modelo, rpt))
        return false;
    rpt.setDataset(QStringLiteral("frxDBDataset1"), &qry);
    rpt.setVariable(variavel, valor);
    rpt.setVariable(QStringLiteral("Período"), Periodo.Texto());
    return true;
}

} // namespace

void MontaRelatorioAlteracoesVevev(db::Query &qry, int idVevev, const TPeriodoAlteracao &Periodo)
{
    // The query object is reused between views, so the earlier result, text and parameters are
    // dropped before the new ones are added.
    qry.close();
    qry.clearSQL();
    qry.clearParams();
    qry.addSQL(QStringLiteral("SELECT OGB.idBAK, OGB.dtSeguranca, O.nmOperacao, G.nmVevev, OGB.nmUsuario"));
    qry.addSQL(CasoOperacao(QStringLiteral("OGB")));
    // These are inner joins: an audit row whose operation or group no longer exists does not
    // appear in the report.
    qry.addSQL(QStringLiteral("  FROM dbSeguranca.segOperacaoVevevBak OGB, segVevev G, segOperacao O"));
    qry.addSQL(QStringLiteral(" WHERE OGB.idOperacao = O.idOperacao"));
    qry.addSQL(QStringLiteral("   AND OGB.idVevev = G.idVevev"));
    qry.addSQL(QStringLiteral("   AND G.idVevev = :idVevev"));
    qry.bind(QStringLiteral("idVevev"), idVevev);
    Conclui(qry, QStringLiteral("OGB"), Periodo);
}

void MontaRelatorioAlteracaoUsuario(db::Query &qry, int idPessoa, const TPeriodoAlteracao &Periodo)
{
    qry.close();
    qry.clearSQL();
    qry.clearParams();
    // Login and person's name are joined into one column, trimmed so that trailing blanks do not
    // widen the " - " between them.
    qry.addSQL(QStringLiteral("SELECT UGB.idBAK, UGB.dtSeguranca,"
                              " RTRIM(U.nmLogin) || ' - ' || RTRIM(P.nmPessoa) AS nmPessoa,"
                              " G.nmVevev, UGB.nmUsuario"));
    qry.addSQL(CasoOperacao(QStringLiteral("UGB")));
    qry.addSQL(QStringLiteral("  FROM dbSeguranca.segUsuarioVevevBAK UGB, segVevev G, segUsuario U, tbgPessoa P"));
    qry.addSQL(QStringLiteral(" WHERE UGB.idPessoa = U.idPessoa"));
    qry.addSQL(QStringLiteral("   AND UGB.idVevev = G.idVevev"));
    qry.addSQL(QStringLiteral("   AND P.idPessoa = U.idPessoa"));
    qry.addSQL(QStringLiteral("   AND U.idPessoa = :idPessoa"));
    qry.bind(QStringLiteral("idPessoa"), idPessoa);
    Conclui(qry, QStringLiteral("UGB"), Periodo);
}

bool CarregaRelatorioAlteracoesVevev(TServicosPrograma &servicos, report::Report &rpt, db::Query &qry,
                                     const QString &TextoItem, const TPeriodoAlteracao &Periodo)
{
    return Carrega(servicos, QStringLiteral("AlteracaoVevev"), rpt, qry, QStringLiteral("Vevev"),
                   QStringLiteral("Vevev: ") + TextoItem, Periodo);
}

bool CarregaRelatorioAlteracaoUsuario(TServicosPrograma &servicos, report::Report &rpt, db::Query &qry,
                                      const QString &TextoItem, const TPeriodoAlteracao &Periodo)
{
    return Carrega(servicos, QStringLiteral("AlteracaoUsuario"), rpt, qry, QStringLiteral("UsuarioSelecionado"),
                   QStringLiteral("Usuário: ") + TextoItem, Periodo);
}
