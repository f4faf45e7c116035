/*
 * Records goals and their job-title links, offers the lists for the filters and prepares the
 * queries that compare periods and measure results against goals. MontaPeriodo turns the typed
 * days and hour into moments, and the four Monta queries bind those moments with the chosen
 * companies, coordinators and branches. They set SQL and parameters but do not open the query; the
 * caller does that. AlcanceDoUsuario decides how far a user sees, and that reach narrows the three
 * filter lists. Periods are half-open: the start counts, the end does not.
 */
#include "salesforce/metas/Metas.h"
#include "core/AcaoDetalhe.h"
#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace metas {

namespace {

// A null pointer means the application's main connection, which must exist by then.
db::Connection &Conexao(db::Connection *c) { return c ? *c : *db::mainConnection(); }

// Reads "day/month" with one or two digits and puts it in the given year. "5/3" is 5 March;
// "31/02" matches the pattern but gives an invalid date, so callers must test isValid().
QDate DiaMes(const QString &texto, int ano)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})\\s*$"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return {};
    return QDate(ano, m.captured(2).toInt(), m.captured(1).toInt());
}

// A fixed format, independent of the locale, which the SQL casts back to a timestamp.
QString Momento(const QDateTime &d) { return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Binds what the report queries share. The SQL must therefore contain the current period and the
// three key lists; the further names (inicioAnterior, inicioMedia, n) are bound by each builder
// itself.
void BindPeriodoEFiltro(db::Query &q, const PeriodoComparativo &p, const FiltroComparativo &f)
{
    q.bind(QStringLiteral("inicioAtual"), Momento(p.inicioAtual));
    q.bind(QStringLiteral("fimAtual"), Momento(p.fimAtual));
    q.bind(QStringLiteral("empresas"), db::ArrayDeChaves(f.empresas));
    q.bind(QStringLiteral("coordenadores"), db::ArrayDeChaves(f.coordenadores));
    q.bind(QStringLiteral("filiais"), db::ArrayDeChaves(f.filiais));
}

// The branches the filters pass (branch 121 never).
const char *const kFiltroFilial =
    " F.idFilial <> 121 and F.idEmpresa = any(cast(:empresas as integer[]))"
    " and F.idCoordenador = any(cast(:coordenadores as integer[])) and F.idFilial = any(cast(:filiais as integer[]))";

// Paid monthly fees per settling branch between two bound moments.
QString Pagamentos(const QString &inicio, const QString &fim)
{
    // `inicio` and `fim` are parameter names, not values, so the text can stand twice in one
    // statement with different periods. The alias F is needed by kFiltroFilial, which also starts
    // with its own blank. Grouping gives one row per branch, which lets the reports join two of
    // these on idFilial without multiplying rows. A null flExcluida counts as not excluded.
    return QStringLiteral(
               "select F.idFilial, F.idCoordenador, trim(E.nmRazaoSocial) as Razao, trim(coalesce(CO.nmCoordenacao, '')) as Coordenacao,"
               "       trim(F.nmFilial) as Filial, count(*) as Quantidade, sum(FT.vlPago) as Valor"
               "  from cntFatura FT"
               "  join tbgFilial F on F.idFilial = FT.idFilialBaixa"
               "  join tbgEmpresa E on E.idEmpresa = F.idEmpresa"
               "  join TbgCoordenador CO on CO.idCoordenador = F.idCoordenador"
               " where FT.idTipoFatura = 2 and FT.dtPago is not null and FT.vlPago > 0 and not coalesce(FT.flExcluida, false)"
               "   and FT.dtPago >= cast(:%1 as timestamp) and FT.dtPago < cast(:%2 as timestamp) and%3"
               " group by F.idFilial, F.idCoordenador, E.nmRazaoSocial, CO.nmCoordenacao, F.nmFilial")
        .arg(inicio, fim, QLatin1String(kFiltroFilial));
}

// The clauses giving the keys a user's lists may offer.
QString RestricaoFiliais(Alcance a, const QString &alias)
{
    // The clause starts with " and", so it can only follow an existing condition. Outside Todas it
    // brings in :usuario, and the caller must bind that name in exactly those cases.
    switch (a) {
    case Alcance::Todas:
        return QString();
    case Alcance::DoCoordenador:
        return QStringLiteral(" and %1.idCoordenador in (select CO.idCoordenador from TbgCoordenador CO"
                              " where CO.idPessoaFisica = :usuario)").arg(alias);
    case Alcance::DoUsuario:
        return QStringLiteral(" and %1.idFilial in (select V.idFilial from segVisibilidadeFilial V where V.idUsuario = :usuario)")
            .arg(alias);
    }
    return QString();
}

QList<ItemLista> Le(db::Query &q)
{
    // Opens the query itself, so SQL and parameters must be complete on entry. The query has to
    // name its columns `chave` and `texto`; the list keeps the query's order.
    q.open();
    QList<ItemLista> itens;
    for (q.first(); !q.eof(); q.next())
        itens.append({q.fieldByName(QStringLiteral("chave")).asInteger(), q.fieldByName(QStringLiteral("texto")).asString().trimmed()});
    return itens;
}

} // namespace

bool CompetenciaValida(const QString &competencia)
{
    // The month needs two digits: "03/2025" passes, "3/2025" does not. "13/2025" fits the pattern
    // and is stopped by the date check below.
    static const QRegularExpression re(QStringLiteral("^(\\d{2})/(\\d{4})$"));
    const auto m = re.match(competencia.trimmed());
    if (!m.hasMatch())
        return false;
    const QDate d(m.captured(2).toInt(), m.captured(1).toInt(), 1);
    return d.isValid() && d.year() >= 1900 && d.year() <= 2100;
}

// Returns the first refusal in a fixed order (month, value, Vevev, job titles), or nullopt when
// the goal may be saved. Each refusal pairs its message with a name such as edtValor.
std::optional<Recusa> ValidaNovaMeta(const NovaMeta &m)
{
    if (!CompetenciaValida(m.competencia))
        return Recusa{QStringLiteral("Informe uma Competência Válida"), QStringLiteral("edtCompetencia")};
    // Compared in whole cents, so zero and negative values are both refused.
    if (m.valor.emCentavos() <= 0)
        return Recusa{QStringLiteral("Informe O valor da Meta"), QStringLiteral("edtValor")};
    if (m.idVevev <= 0)
        return Recusa{QStringLiteral("Informe o Vevev"), QStringLiteral("cbbVevev")};
    if (m.links.isEmpty())
        return Recusa{QStringLiteral("Informe Os Cargos que Serão Incluidos"), QStringLiteral("clbCargos")};
    return std::nullopt;
}

int GravaMetas(const NovaMeta &m, db::Connection *conexao)
{
    db::Connection &c = Conexao(conexao);
    // The commit comes only after the procedure has returned, so an exception from it leaves
    // without committing. ValidaNovaMeta is not called here; the caller has to run it first. The
    // month is trimmed again because the check accepts blanks around it.
    db::Transaction t(c);
    db::StoredProc sp(QStringLiteral("SPGravaMetasXvd"), &c);
    const QVariantMap r = sp.executa({{QStringLiteral("competencia"), m.competencia.trimmed()},
                                      {QStringLiteral("vlMeta"), m.valor.paraVariant()},
                                      {QStringLiteral("idLinks"), db::ArrayDeChaves(m.links)},
                                      {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    t.commit();
    return r.value(QStringLiteral("Retorno")).toInt();
}

void GravaLinks(int idVevev, const QList<int> &cargos, int idLotacao, db::Connection *conexao)
{
    db::Connection &c = Conexao(conexao);
    // One transaction covers the whole loop, and the calls receive &c so that they run on the
    // connection that holds it. If one job title fails with an exception, the commit is not
    // reached for the earlier ones either. An idLotacao of 0 or less is sent as null.
    db::Transaction t(c);
    for (int cargo : cargos)
        TAcao::Proc(QStringLiteral("SPIxvdCargoVevev"),
                    {{QStringLiteral("idVevev"), idVevev},
                     {QStringLiteral("idCargo"), cargo},
                     {QStringLiteral("idLotacao"), idLotacao > 0 ? QVariant(idLotacao) : QVariant()},
                     {QStringLiteral("id"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                    &c);
    t.commit();
}

void ExcluiLink(int id)
{
    TAcao::Proc(QStringLiteral("SPDxvdCargoVevev"),
                {{QStringLiteral("id"), id}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

void ExcluiMeta(int id)
{
    TAcao::Proc(QStringLiteral("SPDxvdMeta"), {{QStringLiteral("id"), id}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

QString PeriodoComparativo::lbHora() const
{
    // `hora` is filled by MontaPeriodo only when an hour was typed, so an empty text means that
    // the current period runs to the end of its last day.
    return hora.isEmpty() ? QStringLiteral("Sem horário limite definido")
                          : QStringLiteral("Dados do período atual até as ") + hora;
}

std::optional<PeriodoComparativo> MontaPeriodo(const QString &diaMesInicial, const QString &diaMesFinal,
                                               const QString &hora, QString *erro)
{
    // The same two texts are read once for each year, so all four dates must exist: 29/02 passes
    // only if both years are leap years. Faults give nullopt, with the message written only if
    // `erro` is not null.
    const QDate iniAtual = DiaMes(diaMesInicial, kAnoAtual), fimAtual = DiaMes(diaMesFinal, kAnoAtual);
    const QDate iniAnt = DiaMes(diaMesInicial, kAnoAnterior), fimAnt = DiaMes(diaMesFinal, kAnoAnterior);
    if (!iniAtual.isValid() || !fimAtual.isValid() || !iniAnt.isValid() || !fimAnt.isValid()) {
        if (erro)
            *erro = QStringLiteral("Digite uma data valida!");
        return std::nullopt;
    }
    PeriodoComparativo p;
    // A digit in the first two characters means an hour was typed; an empty mask such as "  :  "
    // means none. With "14:30" the current period ends on the final day at 14:30, otherwise at
    // midnight of the next day, so that the final day counts in full.
    if (hora.left(2).contains(QRegularExpression(QStringLiteral("\\d")))) {
        const QTime t = QTime::fromString(hora.trimmed(), QStringLiteral("HH:mm"));
        if (!t.isValid()) {
            if (erro)
                *erro = QStringLiteral("Digite um horário válido!");
            return std::nullopt;
        }
        p.hora = hora.trimmed();
        p.fimAtual = QDateTime(fimAtual, t);
    } else {
        p.fimAtual = QDateTime(fimAtual.addDays(1), QTime(0, 0));
    }
    // The earlier period covers its whole last day even when an hour was given: the limit cuts
    // only the current one.
    p.inicioAnterior = QDateTime(iniAnt, QTime(0, 0));
    p.fimAnterior = QDateTime(fimAnt.addDays(1), QTime(0, 0));
    p.inicioAtual = QDateTime(iniAtual, QTime(0, 0));
    // A final day before the initial one gives an empty period: its goals are counted for one day.
    p.N = std::max<qint64>(1, iniAtual.daysTo(fimAtual.addDays(1)));
    // N counts both end days: 01/03 to 10/03 gives 10. An hour limit does not reduce it, so goals
    // are still taken for whole days.
    return p;
}

Alcance AlcanceDoUsuario(const TSessaoUsuario &s)
{
    // The wider permission is tested first, so a user who holds both gets Todas; a user with
    // neither sees the branches of the visibility list.
    if (s.TemPermissao(105020001))
        return Alcance::Todas;
    if (s.TemPermissao(105020002))
        return Alcance::DoCoordenador;
    return Alcance::DoUsuario;
}

QList<ItemLista> Empresas(Alcance a, int idUsuario, db::Connection *c)
{
    db::Query q(&Conexao(c));
    // Only companies 1 and 3 are offered. For a limited reach the company must also own at least
    // one branch within that reach.
    QString sql = QStringLiteral("select E.idEmpresa as chave, E.nmRazaoSocial as texto from tbgEmpresa E where E.idEmpresa in (1, 3)");
    if (a != Alcance::Todas)
        sql += QStringLiteral(" and exists (select 1 from tbgFilial F where F.idEmpresa = E.idEmpresa%1)").arg(RestricaoFiliais(a, QStringLiteral("F")));
    q.setSQL(sql + QStringLiteral(" order by E.idEmpresa"));
    // Bound only when RestricaoFiliais has put :usuario into the text; the two conditions have to
    // stay alike, here and in the two lists below.
    if (a != Alcance::Todas)
        q.bind(QStringLiteral("usuario"), idUsuario);
    return Le(q);
}

QList<ItemLista> Coordenadores(Alcance a, int idUsuario, const QList<int> &empresas, db::Connection *c)
{
    db::Query q(&Conexao(c));
    // A coordinator is offered if at least one branch is theirs, belongs to a chosen company and
    // lies within the user's reach. The exists test keeps a coordinator with many branches to one
    // row; the key settles the order of equal names.
    q.setSQL(QStringLiteral(
                 "select CO.idCoordenador as chave, P.nmPessoa as texto"
                 "  from TbgCoordenador CO join tbgPessoa P on P.idPessoa = CO.idPessoaFisica"
                 " where exists (select 1 from tbgFilial F where F.idCoordenador = CO.idCoordenador"
                 "                  and F.idEmpresa = any(cast(:empresas as integer[]))%1)"
                 " order by P.nmPessoa, CO.idCoordenador").arg(RestricaoFiliais(a, QStringLiteral("F"))));
    q.bind(QStringLiteral("empresas"), db::ArrayDeChaves(empresas));
    if (a != Alcance::Todas)
        q.bind(QStringLiteral("usuario"), idUsuario);
    return Le(q);
}

QList<ItemLista> Filiais(Alcance a, int idUsuario, const QList<int> &empresas, const QList<int> &coordenadores,
                         db::Connection *c)
{
    db::Query q(&Conexao(c));
    // Last step of the chain: companies narrow the coordinators, and both narrow the branches.
    // Branch 121 is left out here as in kFiltroFilial, so the list and the reports agree.
    q.setSQL(QStringLiteral(
                 "select F.idFilial as chave, F.nmFilial as texto from tbgFilial F"
                 " where F.idFilial <> 121 and F.idEmpresa = any(cast(:empresas as integer[]))"
                 "   and F.idCoordenador = any(cast(:coordenadores as integer[]))%1"
                 " order by F.nmFilial").arg(RestricaoFiliais(a, QStringLiteral("F"))));
    q.bind(QStringLiteral("empresas"), db::ArrayDeChaves(empresas));
    q.bind(QStringLiteral("coordenadores"), db::ArrayDeChaves(coordenadores));
    if (a != Alcance::Todas)
        q.bind(QStringLiteral("usuario"), idUsuario);
    return Le(q);
}

void MontaRelatorio(db::Query &q, const PeriodoComparativo &p, const FiltroComparativo &f)
{
    q.close();
    q.clearParams();
    // The full join keeps a branch that has payments in only one of the two years: the missing
    // side shows 0 and takes its names from the other. Columns without P are the earlier year,
    // those with P the current one. "order by 4, 5, 6" is Razao, Coordenacao, Filial, so adding a
    // column before them changes the sort. The two subqueries go in by one arg call, and the years
    // then fill the remaining %3 and %4.
    q.setSQL(QStringLiteral(
                 "with ant as (%1), atu as (%2)"
                 " select '%3' as Ano, coalesce(A.Quantidade, 0) as Quantidade, coalesce(A.Valor, 0) as Valor,"
                 "        coalesce(A.Razao, B.Razao) as Razao, coalesce(A.Coordenacao, B.Coordenacao) as Coordenacao,"
                 "        coalesce(A.Filial, B.Filial) as Filial,"
                 "        '%4' as AnoP, coalesce(B.Quantidade, 0) as QuantidadeP, coalesce(B.Valor, 0) as ValorP,"
                 "        coalesce(B.Razao, A.Razao) as RazaoP, coalesce(B.Coordenacao, A.Coordenacao) as CoordenacaoP,"
                 "        coalesce(B.Filial, A.Filial) as FilialP"
                 "   from ant A full join atu B on B.idFilial = A.idFilial"
                 "  order by 4, 5, 6")
                 .arg(Pagamentos(QStringLiteral("inicioAnterior"), QStringLiteral("fimAnterior")),
                      Pagamentos(QStringLiteral("inicioAtual"), QStringLiteral("fimAtual")))
                 .arg(kAnoAnterior).arg(kAnoAtual));
    BindPeriodoEFiltro(q, p, f);
    q.bind(QStringLiteral("inicioAnterior"), Momento(p.inicioAnterior));
    q.bind(QStringLiteral("fimAnterior"), Momento(p.fimAnterior));
}

void MontaMeta2(db::Query &q, const PeriodoComparativo &p, const FiltroComparativo &f)
{
    q.close();
    q.clearParams();
    // The base is the nine months bound below, hence the two divisions by 9: a Valor of 1000 gives
    // 111.11 a month. Quantidade is an integer count, so its division drops the fraction: 100
    // gives 11. The left join starts from the base, so a branch without payments in those months
    // does not appear, and one without current payments has 0 and null names in the P columns.
    q.setSQL(QStringLiteral(
                 "with media as (%1), atu as (%2)"
                 " select M.Quantidade, M.Quantidade / 9 as QuantidadeMes, round(M.Valor / 9, 2) as ValorMes,"
                 "        M.Razao, M.Coordenacao, M.Filial, M.idCoordenador,"
                 "        coalesce(B.Quantidade, 0) as QuantidadeP, coalesce(B.Valor, 0) as ValorP,"
                 "        B.Razao as RazaoP, B.Coordenacao as CoordenacaoP, B.Filial as FilialP"
                 "   from media M left join atu B on B.idFilial = M.idFilial"
                 "  order by M.Razao, M.Coordenacao, M.idCoordenador, M.Filial")
                 .arg(Pagamentos(QStringLiteral("inicioMedia"), QStringLiteral("fimMedia")),
                      Pagamentos(QStringLiteral("inicioAtual"), QStringLiteral("fimAtual"))));
    BindPeriodoEFiltro(q, p, f);
    // 1 January up to, but not including, 1 October makes nine months; changing either bound means
    // changing the 9 in the SQL too.
    q.bind(QStringLiteral("inicioMedia"), QStringLiteral("%1-01-01").arg(kAnoAtual));
    q.bind(QStringLiteral("fimMedia"), QStringLiteral("%1-10-01").arg(kAnoAtual));
}

void MontaMeta3(db::Query &q, const PeriodoComparativo &p, const FiltroComparativo &f)
{
    q.close();
    q.clearParams();
    // Services are summed per contract in V before the join; joined directly, a contract with
    // three services would be counted three times. Daily goals are multiplied by :n, so a qtMeta
    // of 2 over 10 days gives 20. The inner joins leave out branches without a goal row for
    // kAnoAtual or without adhesions in the period. "order by 7, 8, 6" is Razao, Coordenacao,
    // Filial.
    q.setSQL(QStringLiteral(
                 "select count(*) as QuantidadeAtual, sum(V.vlContrato) as ValorAtual,"
                 "       coalesce(M.qtMeta, 0) * :n as QuantidadeMeta, coalesce(M.vlMeta, 0) * :n as ValorMeta,"
                 "       F.idFilial, trim(F.nmFilial) as Filial, trim(E.nmRazaoSocial) as Razao,"
                 "       trim(coalesce(CO.nmCoordenacao, '')) as Coordenacao, F.idCoordenador"
                 "  from vwContratoAdesao A"
                 "  join cntContrato C on C.idContrato = A.idContrato"
                 "  join tbgMetaFilial M on M.idFilial = C.idFilial and M.nnAno = %1"
                 "  join tbgFilial F on F.idFilial = C.idFilial"
                 "  join tbgEmpresa E on E.idEmpresa = F.idEmpresa"
                 "  join TbgCoordenador CO on CO.idCoordenador = F.idCoordenador"
                 "  join (select SC.idContrato, sum(S.vlServico) as vlContrato"
                 "          from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
                 "         group by SC.idContrato) V on V.idContrato = C.idContrato"
                 " where A.dtNovaAdesao >= cast(:inicioAtual as timestamp) and A.dtNovaAdesao < cast(:fimAtual as timestamp)"
                 "   and%2"
                 " group by F.idFilial, F.nmFilial, M.vlMeta, M.qtMeta, E.nmRazaoSocial, CO.nmCoordenacao, F.idCoordenador"
                 " order by 7, 8, 6")
                 .arg(kAnoAtual).arg(QLatin1String(kFiltroFilial)));
    BindPeriodoEFiltro(q, p, f);
    // Must come from the same period as the moments bound above, or goal and result would cover
    // different spans.
    q.bind(QStringLiteral("n"), p.N);
}

void MontaMeta3Sub(db::Query &q, const PeriodoComparativo &p, const FiltroComparativo &f)
{
    q.close();
    q.clearParams();
    // Gives two rows per branch with a goal row, Balcão and Comercial, even without sales, because
    // the lateral join is a left one. A contract is Comercial when its representative's name
    // contains "vendedor" in any letter case; without a representative the name counts as empty
    // and the contract falls under Balcão. The % signs around that word are not followed by a
    // digit, so arg leaves them alone.
    q.setSQL(QStringLiteral(
                 "select M.idFilial, T.tipo, F.idCoordenador, coalesce(T.meta, 0) * :n as vlMeta,"
                 "       coalesce(R.valor, 0) as ValorAtual"
                 "  from tbgMetaFilial M"
                 "  join tbgFilial F on F.idFilial = M.idFilial"
                 "  cross join lateral (values ('Balcão', M.vlMetaBalcao, false), ('Comercial', M.vlMetaComercial, true))"
                 "       T (tipo, meta, comercial)"
                 "  left join lateral ("
                 "       select sum(S.vlServico) as valor"
                 "         from cntContrato C"
                 "         join vwContratoAdesao A on A.idContrato = C.idContrato"
                 "         join cntServicoContrato SC on SC.idContrato = C.idContrato"
                 "         join cntServico S on S.idServico = SC.idServico"
                 "         left join tbgPessoa P on P.idPessoa = C.idRepresentante"
                 "        where C.idFilial = M.idFilial"
                 "          and A.dtNovaAdesao >= cast(:inicioAtual as timestamp) and A.dtNovaAdesao < cast(:fimAtual as timestamp)"
                 "          and (coalesce(P.nmPessoa, '') ilike '%vendedor%') = T.comercial) R on true"
                 " where M.nnAno = %1 and%2"
                 " order by M.idFilial, T.tipo")
                 .arg(kAnoAtual).arg(QLatin1String(kFiltroFilial)));
    BindPeriodoEFiltro(q, p, f);
    q.bind(QStringLiteral("n"), p.N);
}

// The order of the tests sets the bands. With a meta of 10, -1 is red, 0 and 9.9 are orange, and
// 10 itself is green. With a meta of 0 or less there is no orange band.
Cor CorDoPercentual(double percentual, double meta)
{
    if (percentual < 0)
        return Cor::Vermelho;
    if (percentual < meta)
        return Cor::Laranja;
    return Cor::Verde;
}

} // namespace metas
