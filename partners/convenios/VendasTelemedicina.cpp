/*
 * Reads sales and paid monthly fees of services billed per person, turns them into named tables
 * and writes those to worksheets. A filter becomes bound values for one shared SQL base, two
 * readers turn its rows into typed lists, and the analytic or synthetic builder makes the tables
 * from both lists. Sheets find their table and columns by name at run time, so a table or field
 * renamed in a builder must be renamed in the sheet descriptions as well. The functions that
 * return list queries use the same branch visibility rule and the same meaning of an empty filter
 * as the base.
 */
#include "partners/convenios/VendasTelemedicina.h"

#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/office/Exportacao.h"
#include "core/office/Planilha.h"
#include "partners/convenios/ResumoTelemedicina.h"

#include <QtGlobal>
#include <algorithm>
#include <stdexcept>

namespace conveniados {

namespace {

// The branches the logged user sees that pass the place lists, and the sales and add-ons of a service
// billed per person, with the first (lowest key) employee of each role of their hierarchy. "linhas" keeps
// those whose seller is a payroll employee and that pass the people lists. :comPeriodo limits the sale or
// adhesion date to the period; :comPessoas counts the covered persons.
const char *const kBase =
    "with filiais as materialized ("
    "  select F.idFilial, trim(F.nmFilial) as nmFilial, trim(R.nmRegional) as nmRegional"
    "    from tbgFilial F join tbgRegional R on R.idRegional = F.idRegional"
    "   where (F.idFilial = (select UL.idFilial from vwUsuario UL where UL.idUsuario = :logado)"
    "          or exists (select 1 from segVisibilidadeFilial VL where VL.idUsuario = :logado and VL.idFilial = F.idFilial))"
    "     and (cardinality(:empresas::integer[]) = 0 or F.idEmpresa = any(:empresas::integer[]))"
    "     and (cardinality(:regionais::integer[]) = 0 or F.idRegional = any(:regionais::integer[]))"
    "     and (cardinality(:filiaisAdm::integer[]) = 0 or F.idFilialAdministrativa = any(:filiaisAdm::integer[]))"
    "     and (cardinality(:filiais::integer[]) = 0 or F.idFilial = any(:filiais::integer[]))),"
    " base as ("
    "  select V.cdContrato, CT.idContrato, V.idFilial, V.idFuncionario, V.dtVenda::date as dtAdesao, SV.idServico,"
    "         S.vlServico, S.vlAdesao, H.gecom, H.geare, H.sucre,"
    "         case when :comPessoas then"
    "           (select count(distinct coalesce(SC.idDependenteVenda, 0)) from comServicoCliente SC"
    "              join cntServico SS on SS.idServico = SC.idServico and SS.flCobrancaIndividual"
    "              left join comDependenteVenda D on D.idDependenteVenda = SC.idDependenteVenda"
    "             where SC.idVenda = V.idVenda and (SC.idDependenteVenda is null or not D.flExcluido))"
    "         else 0 end as qtPessoas"
    "    from comVenda V"
    "    join filiais FL on FL.idFilial = V.idFilial"
    "    join comServicoVenda SV on SV.idVenda = V.idVenda"
    "    join cntServico S on S.idServico = SV.idServico and S.flCobrancaIndividual"
    "    left join lateral (select C.idContrato from cntContrato C where C.cdContrato = V.cdContrato"
    "                        order by C.idContrato limit 1) CT on true"
    "    left join lateral (select min(N.idFuncionario) filter (where N.idCargo = 74) as gecom,"
    "                              min(N.idFuncionario) filter (where N.idCargo = 67) as geare,"
    "                              min(N.idFuncionario) filter (where N.idCargo in (72, 182, 321)) as sucre"
    "                         from comVendaNivelHierarquia N where N.idVenda = V.idVenda) H on true"
    "   where not V.flExcluida"
    "     and (not :comPeriodo or (V.dtVenda >= :ini::date and V.dtVenda < :fimExclusivo::date))"
    "  union all"
    "  select C.cdContrato, C.idContrato, C.idFilial, A.idFuncionario, A.dtAdesao, A.idServico,"
    "         S.vlServico, S.vlAdesao, H.gecom, H.geare, H.sucre,"
    "         case when :comPessoas then"
    "           (select count(*) from cpdAditivoDependenteCobrancaIndividual DI where DI.idSolicitacao = A.idSolicitacao)"
    "         else 0 end"
    "    from cpdAditivo A"
    "    join cntServico S on S.idServico = A.idServico and S.flCobrancaIndividual"
    "    join cntContrato C on C.idContrato = A.idContrato"
    "    join filiais FL on FL.idFilial = C.idFilial"
    "    left join lateral (select min(N.idFuncionario) filter (where N.idCargo = 74) as gecom,"
    "                              min(N.idFuncionario) filter (where N.idCargo = 67) as geare,"
    "                              min(N.idFuncionario) filter (where N.idCargo in (72, 182, 321)) as sucre"
    "                         from cpdAditivoNivelHierarquia N where N.idCpdAditivo = A.idCpdAditivo) H on true"
    "   where A.flInclusao"
    "     and (not :comPeriodo or (A.dtAdesao >= :ini::date and A.dtAdesao < :fimExclusivo::date))),"
    " linhas as ("
    "  select B.*, FL.nmFilial, FL.nmRegional, trim(FV.nmFuncionario) as nmFuncionarioVenda,"
    "         trim(GC.nmFuncionario) as nmFuncionarioGecom, trim(GA.nmFuncionario) as nmFuncionarioGeare,"
    "         trim(SU.nmFuncionario) as nmFuncionarioSucre"
    "    from base B"
    "    join filiais FL on FL.idFilial = B.idFilial"
    "    join dbFolha.folFuncionario FV on FV.idFuncionario = B.idFuncionario"
    "    left join dbFolha.folFuncionario GC on GC.idFuncionario = B.gecom"
    "    left join dbFolha.folFuncionario GA on GA.idFuncionario = B.geare"
    "    left join dbFolha.folFuncionario SU on SU.idFuncionario = B.sucre"
    "   where (cardinality(:geares::integer[]) = 0 or B.geare = any(:geares::integer[]))"
    "     and (cardinality(:gecoms::integer[]) = 0 or B.gecom = any(:gecoms::integer[]))"
    "     and (cardinality(:vendedores::integer[]) = 0 or B.idFuncionario = any(:vendedores::integer[]))"
    "     and (cardinality(:funcionarios::integer[]) = 0 or B.idFuncionario = any(:funcionarios::integer[])))";

// Values shared by both readers; kBase names each of these parameters. An empty key list switches
// its filter off, because the SQL tests cardinality = 0 first. The end date moves one day on and
// is compared with "<": a period of 1 to 31 March becomes >= 1 March and < 1 April, so a sale
// stamped 31 March 15:00 still counts. Sellers and employees both test idFuncionario, so when both
// lists are filled a row must be in both.
QVariantMap Valores(const FiltroTelemedicina &f)
{
    return {{QStringLiteral("empresas"), db::ArrayDeChaves(f.empresas)},
            {QStringLiteral("regionais"), db::ArrayDeChaves(f.regionais)},
            {QStringLiteral("filiaisAdm"), db::ArrayDeChaves(f.filiaisAdm)},
            {QStringLiteral("filiais"), db::ArrayDeChaves(f.filiais)},
            {QStringLiteral("geares"), db::ArrayDeChaves(f.geares)},
            {QStringLiteral("gecoms"), db::ArrayDeChaves(f.gecoms)},
            {QStringLiteral("vendedores"), db::ArrayDeChaves(f.vendedores)},
            {QStringLiteral("funcionarios"), db::ArrayDeChaves(f.funcionarios)},
            {QStringLiteral("logado"), f.idUsuario},
            {QStringLiteral("ini"), f.inicio},
            {QStringLiteral("fimExclusivo"), f.fim.addDays(1)}};
}

// The SQL is set before the values are bound and the query opened, since the parameter names come
// from that text.
void Abre(db::Query &q, const QString &sql, const QVariantMap &valores)
{
    q.setSQL(sql);
    q.setModoRelatorio(true);
    q.bind(valores);
    q.open();
}

// Names are trimmed here even though the SQL already trims them, because other columns such as
// cdContrato and cdReferencia come through untrimmed.
QString Texto(const db::Query &q, int linha, int coluna)
{
    return q.cell(linha, coluna).toString().trimmed();
}

// Opens the base lines of the filter with the first eight columns (read by LeVenda) followed by `resto`.
void AbreLinhas(db::Query &q, const FiltroTelemedicina &f, bool comPeriodo, bool comPessoas, const char *resto)
{
    // The two switches differ between the readers, so they are added here and not in Valores. Both
    // must be bound on every call because kBase mentions them in both halves of its union.
    QVariantMap valores = Valores(f);
    valores.insert(QStringLiteral("comPeriodo"), comPeriodo);
    valores.insert(QStringLiteral("comPessoas"), comPessoas);
    // The fixed part ends in a comma after dtAdesao, so `resto` has to start with another column,
    // which gets index 8, and must bring its own "from linhas L". It may reuse the bound names, as
    // the monthly fee reader does with :ini and :fimExclusivo.
    Abre(q,
         QString::fromLatin1(kBase)
             + QStringLiteral(" select L.cdContrato, L.nmFilial, L.nmFuncionarioVenda, L.nmRegional, L.nmFuncionarioGecom,"
                              "        L.nmFuncionarioGeare, L.nmFuncionarioSucre, L.dtAdesao,")
             + QString::fromUtf8(resto),
         valores);
}

// The first eight columns of both readers' queries.
void LeVenda(const db::Query &q, int i, VendaTelemedicina &l)
{
    // Positions follow the select list in AbreLinhas. A column inserted or moved there must be
    // moved here too, and the readers' own indexes, which start at 8, shift with it.
    l.cdContrato = Texto(q, i, 0);
    l.nmFilial = Texto(q, i, 1);
    l.nmFuncionarioVenda = Texto(q, i, 2);
    l.nmRegional = Texto(q, i, 3);
    l.nmFuncionarioGecom = Texto(q, i, 4);
    l.nmFuncionarioGeare = Texto(q, i, 5);
    l.nmFuncionarioSucre = Texto(q, i, 6);
    l.dtAdesao = q.cell(i, 7).toDate();
}

// Stands in for a manager or supervisor that the left joins of kBase did not find. The sale table
// and its rankings use it; the monthly fee table keeps the names as read.
const QString kND = QStringLiteral("N/D");

// Without this the sales lacking a manager would be ranked under a blank name; with it they form
// one group that can be seen in the ranking.
QString OuND(const QString &nome)
{
    return nome.isEmpty() ? kND : nome;
}

// Builds the shared start of an analytic row. The order must match kOitoCampos, because cells are
// later found by the position of their field name, and nothing checks that the two agree.
QVector<QVariant> Oito(const QString &cdContrato, const QString &nmFilial, const QString &nmFuncionarioVenda,
                       const QString &nmRegional, const QString &gecom, const QString &geare, const QString &sucre,
                       const QDate &dtAdesao)
{
    return {cdContrato, nmFilial, nmFuncionarioVenda, nmRegional, gecom, geare, sucre, dtAdesao};
}

// Field names for the cells made by Oito, in the same order. The monthly fee table appends three
// more names to this list and three more cells to each row.
const QStringList kOitoCampos{QStringLiteral("cdContrato"), QStringLiteral("nmFilial"),
                              QStringLiteral("nmFuncionarioVenda"), QStringLiteral("nmRegional"),
                              QStringLiteral("nmFuncionarioGecom"), QStringLiteral("nmFuncionarioGeare"),
                              QStringLiteral("nmFuncionarioSucre"), QStringLiteral("dtAdesao")};

// Sums and ranks the pairs through RankingDenso, then gives each result a row of name, value and
// rank. Sales rows A, A, B with value 1 each become A 2 rank 1 and B 1 rank 2. The ranking works
// on unrounded totals; rounding touches just the value that is stored.
TabelaTelemedicina Ranking(const QString &nome, const QString &campo, const QString &campoValor,
                           const QList<QPair<QString, double>> &linhas, bool dinheiro)
{
    TabelaTelemedicina t{nome, {campo, campoValor, QStringLiteral("Rank")}, {}};
    for (const auto &i : RankingDenso(linhas)) {
        // Money is rounded to cents, which also drops the noise of adding doubles:
        // 119.60000000000001 becomes 119.6. Counts are stored as whole numbers, so the sheet gets
        // 3 and not 3.0.
        const QVariant valor = dinheiro ? QVariant(qRound64(i.valor * 100) / 100.0) : QVariant(qRound64(i.valor));
        t.linhas.append({i.nome, valor, i.rank});
    }
    return t;
}

// Two decimals, enough for the rates.
double Duas(double v)
{
    // 33.3333 becomes 3333.33, is rounded to 3333 and ends as 33.33.
    return qRound64(v * 100) / 100.0;
}

// One row per group from ResumoAdimplenciaPorGrupo. The third column changes its name with the
// grouping, QtdFilial or QtdRegional, while its value is qtdGrupo in both cases. The cells below
// must keep the order of the field names.
TabelaTelemedicina Adimplencia(const QString &nome, const QString &campo, const QString &campoGrupo,
                               const QList<LinhaStatus> &linhas)
{
    TabelaTelemedicina t{nome,
                         {campo, QStringLiteral("QtdTotal"), campoGrupo, QStringLiteral("QtdNaoEfetivado"),
                          QStringLiteral("QtdEmDias"), QStringLiteral("QtdInadimplente"), QStringLiteral("QtdPerdido"),
                          QStringLiteral("PercInadimplencia"), QStringLiteral("PercCarteira")},
                         {}};
    for (const auto &r : ResumoAdimplenciaPorGrupo(linhas))
        t.linhas.append({r.nome, r.qtdTotal, r.qtdGrupo, r.qtdNaoEfetivado, r.qtdEmDias, r.qtdInadimplente,
                         r.qtdPerdido, Duas(r.percInadimplencia), Duas(r.percCarteira)});
    return t;
}

// Status rows: the sale rows whose contract has a payment status.
QList<LinhaStatus> Status(const QList<LinhaVendaTelemedicina> &vendas, bool porRegional)
{
    // Status 0 is what the sales query returns when no status is found. Those rows are dropped
    // before any summary, so with 10 sales of which 2 have no status the rates are based on 8, and
    // QtdTotal can be lower than the number of sales.
    QList<LinhaStatus> r;
    for (const auto &v : vendas)
        if (v.idStatus != 0)
            r.append({porRegional ? v.nmRegional : v.nmFilial, v.idStatus});
    return r;
}

} // namespace

// One entry per sold service or add-on, not per contract. The contract and status joins are left
// joins, so a sale without a contract or with an unknown status is still counted as a sale, with
// idStatus 0. Without comPessoas the person count is 0, which is enough for the analytic tables
// but not for the synthetic totals.
QList<LinhaVendaTelemedicina> LeVendasTelemedicina(const FiltroTelemedicina &f, bool comPessoas)
{
    db::Query q;
    AbreLinhas(q, f, true, comPessoas,
               "        coalesce(SA.idStatusAdimplencia, 0) as idStatus, L.qtPessoas, L.vlServico, L.vlAdesao"
               "   from linhas L"
               "   left join cntContrato C on C.idContrato = L.idContrato"
               "   left join comStatusAdimplencia SA on SA.idStatusAdimplencia = C.idStatusAdimplenciaComercial"
               "  order by L.nmFilial, L.cdContrato, L.dtAdesao");
    QList<LinhaVendaTelemedicina> r;
    r.reserve(q.recordCount());
    for (int i = 0; i < q.recordCount(); ++i) {
        LinhaVendaTelemedicina l;
        LeVenda(q, i, l);
        // Indexes 8 to 11 follow the order of the columns given to AbreLinhas above.
        l.idStatus = q.cell(i, 8).toInt();
        l.qtPessoas = q.cell(i, 9).toInt();
        l.vlServico = q.cell(i, 10).toDouble();
        l.vlAdesao = q.cell(i, 11).toDouble();
        r.append(l);
    }
    return r;
}

// The period applies to the payment date and not to the sale: comPeriodo is false, so a service
// sold two years ago and paid inside the period is listed. Each paid invoice that bills the
// service gives its own line, so three invoices paid in the period give three. Sales without a
// contract drop out, since the invoice is joined by idContrato.
QList<LinhaMensalidadeTelemedicina> LeMensalidadesTelemedicina(const FiltroTelemedicina &f)
{
    db::Query q;
    // A deleted invoice is no payment.
    AbreLinhas(q, f, false, false,
               " SF.vlServico, FT.cdReferencia, FT.dtPago::date as dtPago"
               "   from linhas L"
               "   join cntFatura FT on FT.idContrato = L.idContrato and not FT.flExcluida"
               "        and FT.dtPago >= :ini::date and FT.dtPago < :fimExclusivo::date"
               "   join cntServicoFatura SF on SF.idFatura = FT.idFatura and SF.idServico = L.idServico"
               "  order by L.nmFilial, L.cdContrato, FT.dtPago, FT.idFatura");
    QList<LinhaMensalidadeTelemedicina> r;
    r.reserve(q.recordCount());
    for (int i = 0; i < q.recordCount(); ++i) {
        LinhaMensalidadeTelemedicina l;
        LeVenda(q, i, l);
        // This is the amount billed on the invoice, not the current price of the service that the
        // sales reader returns.
        l.vlServico = q.cell(i, 8).toDouble();
        l.cdReferencia = Texto(q, i, 9);
        l.dtPago = q.cell(i, 10).toDate();
        r.append(l);
    }
    return r;
}

namespace {

// A branch F the user :logado sees: the own branch or one of the visibility list.
QString Visivel()
{
    // The same test as in the "filiais" part of kBase; if the two differ, a user could pick
    // branches whose sales the report then leaves out. It needs the branch table under alias F and
    // :logado bound. The text has no leading "and", so the callers end their own part with one.
    return QStringLiteral(" (F.idFilial = (select UL.idFilial from vwUsuario UL where UL.idUsuario = :logado)"
                          "  or exists (select 1 from segVisibilidadeFilial VL where VL.idUsuario = :logado and VL.idFilial = F.idFilial))");
}

// Builds one optional filter, ready to be appended to a where clause. Nivel("F.idEmpresa",
// "empresas") gives " and (cardinality(:empresas::integer[]) = 0 or F.idEmpresa =
// any(:empresas::integer[]))". Both uses of %2 are filled by the one call, and an empty array lets
// all rows through.
QString Nivel(const char *coluna, const char *nome)
{
    return QStringLiteral(" and (cardinality(:%2::integer[]) = 0 or %1 = any(:%2::integer[]))")
        .arg(QLatin1String(coluna), QLatin1String(nome));
}

} // namespace

// Top of the chain of place lists, so :logado is its one parameter. The branch join yields a row
// per branch, and the grouping brings it back to one per company. A company appears only if the
// user sees at least one of its branches.
QString SqlEmpresasTelemedicina()
{
    return QStringLiteral("select E.idEmpresa as chave, trim(E.nmRazaoSocial) as texto from tbgEmpresa E"
                          " join tbgFilial F on F.idEmpresa = E.idEmpresa"
                          " where F.idRamoDeAtividade = 1 and not E.flDesativado and") +
           Visivel() + QStringLiteral(" group by E.idEmpresa, E.nmRazaoSocial order by 2");
}

// Narrowed by the chosen companies: the caller binds :logado and :empresas, with an empty array
// when nothing is chosen.
QString SqlRegionaisTelemedicina()
{
    return QStringLiteral("select R.idRegional as chave, trim(R.nmRegional) as texto from tbgRegional R"
                          " join tbgFilial F on F.idRegional = R.idRegional"
                          " where F.idRamoDeAtividade = 1 and not R.flDesativada and") +
           Visivel() + Nivel("F.idEmpresa", "empresas") +
           QStringLiteral(" group by R.idRegional, R.nmRegional order by 2");
}

// Narrowed by both levels above it, so it needs :logado, :empresas and :regionais.
QString SqlFiliaisAdmTelemedicina()
{
    return QStringLiteral("select A.idFilialAdministrativa as chave, trim(A.nmFilialAdministrativa) as texto"
                          " from tbgFilialAdministrativa A join tbgFilial F on F.idFilialAdministrativa = A.idFilialAdministrativa"
                          " where F.idRamoDeAtividade = 1 and not A.flDesativada and") +
           Visivel() + Nivel("F.idEmpresa", "empresas") + Nivel("F.idRegional", "regionais") +
           QStringLiteral(" group by A.idFilialAdministrativa, A.nmFilialAdministrativa order by 2");
}

// Last level, needing :logado and the three lists above it. It reads just the branch table, so
// there is one row per branch and no grouping is needed.
QString SqlFiliaisTelemedicina()
{
    // Deactivated branches too: their past sales count.
    return QStringLiteral("select F.idFilial as chave, trim(F.nmFilial) as texto from tbgFilial F"
                          " where F.idRamoDeAtividade = 1 and") +
           Visivel() + Nivel("F.idEmpresa", "empresas") + Nivel("F.idRegional", "regionais") +
           Nivel("F.idFilialAdministrativa", "filiaisAdm") + QStringLiteral(" order by 2");
}

// `condicao` is placed in the text as it stands, directly after "where". It must be a complete,
// non-empty SQL condition that reaches its columns through alias K, and whatever parameters it
// names are for the caller to bind.
QString SqlFuncionariosTelemedicina(const QString &condicao)
{
    return QStringLiteral("select K.idFuncionario as chave, trim(K.nmFuncionario) as texto"
                          " from dbFolha.vwUltimaCarreiraFuncionario K where ") +
           condicao + QStringLiteral(" order by K.nmFuncionario");
}

// Case is ignored, so "vltotal" finds "VlTotal". The first match wins, and -1 means that there is
// no such field.
int TabelaTelemedicina::coluna(const QString &campo) const
{
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Gives an invalid QVariant for a row out of range or an unknown field, so callers need no check
// of their own. It relies on each row having as many cells as there are fields.
QVariant TabelaTelemedicina::valor(int linha, const QString &campo) const
{
    const int c = coluna(campo);
    return linha >= 0 && linha < linhas.size() && c >= 0 ? linhas[linha][c] : QVariant();
}

// Unlike coluna, the name must match exactly, case included. The result points into `tabelas`: it
// holds while this object lives and the list is not changed, and it is null when no table has that
// name.
const TabelaTelemedicina *DadosTelemedicina::tabela(const QString &nome) const
{
    for (const auto &t : tabelas)
        if (t.nome == nome)
            return &t;
    return nullptr;
}

// Makes the sale table with five rankings, the monthly fee table with two, and two payment-status
// tables. The names given to them are the dataset names used in FolhasAnaliticas. With empty lists
// the sale and monthly fee tables still exist, just without rows, so the sheets can be built.
DadosTelemedicina MontaAnaliticoTelemedicina(const QList<LinhaVendaTelemedicina> &vendas,
                                             const QList<LinhaMensalidadeTelemedicina> &mensalidades)
{
    DadosTelemedicina d;
    TabelaTelemedicina venda{QStringLiteral("AnaliticoVenda"), kOitoCampos, {}};
    QList<QPair<QString, double>> porRegional, porFilial, porGeare, porGecom, porSucre;
    for (const auto &v : vendas) {
        venda.linhas.append(Oito(v.cdContrato, v.nmFilial, v.nmFuncionarioVenda, v.nmRegional, OuND(v.nmFuncionarioGecom),
                                 OuND(v.nmFuncionarioGeare), OuND(v.nmFuncionarioSucre), v.dtAdesao));
        // A value of 1 per sale turns the sum made by the ranking into a count: three sales of one
        // branch give 3. Each sale goes into all five lists, so the counts of each ranking add up
        // to the number of sales.
        porRegional.append({v.nmRegional, 1});
        porFilial.append({v.nmFilial, 1});
        porGeare.append({OuND(v.nmFuncionarioGeare), 1});
        porGecom.append({OuND(v.nmFuncionarioGecom), 1});
        porSucre.append({OuND(v.nmFuncionarioSucre), 1});
    }
    d.tabelas.append(venda);
    const QString qtd = QStringLiteral("Qtd");
    d.tabelas.append(Ranking(QStringLiteral("ResumoVendaRegional"), QStringLiteral("nmRegional"), qtd, porRegional, false));
    d.tabelas.append(Ranking(QStringLiteral("ResumoVendaFilial"), QStringLiteral("nmFilial"), qtd, porFilial, false));
    d.tabelas.append(Ranking(QStringLiteral("ResumoVendaGeare"), QStringLiteral("nmFuncionarioGeare"), qtd, porGeare, false));
    d.tabelas.append(Ranking(QStringLiteral("ResumoVendaGecom"), QStringLiteral("nmFuncionarioGecom"), qtd, porGecom, false));
    d.tabelas.append(Ranking(QStringLiteral("ResumoVendaSucre"), QStringLiteral("nmFuncionarioSucre"), qtd, porSucre, false));

    TabelaTelemedicina mensalidade{QStringLiteral("AnaliticoMensalidade"),
                                   kOitoCampos + QStringList{QStringLiteral("vlServico"), QStringLiteral("cdReferencia"),
                                                             QStringLiteral("dtPago")},
                                   {}};
    QList<QPair<QString, double>> valorRegional, valorFilial;
    for (const auto &m : mensalidades) {
        auto linha = Oito(m.cdContrato, m.nmFilial, m.nmFuncionarioVenda, m.nmRegional, m.nmFuncionarioGecom,
                          m.nmFuncionarioGeare, m.nmFuncionarioSucre, m.dtAdesao);
        // Same order as the three names added to kOitoCampos for this table.
        linha << m.vlServico << m.cdReferencia << m.dtPago;
        mensalidade.linhas.append(linha);
        // Here the pair carries the billed amount, so the ranking adds up money and is called with
        // dinheiro set.
        valorRegional.append({m.nmRegional, m.vlServico});
        valorFilial.append({m.nmFilial, m.vlServico});
    }
    d.tabelas.append(mensalidade);
    const QString total = QStringLiteral("VlTotal");
    d.tabelas.append(Ranking(QStringLiteral("ResumoMensalidadeRegional"), QStringLiteral("nmRegional"), total, valorRegional, true));
    d.tabelas.append(Ranking(QStringLiteral("ResumoMensalidadeFilial"), QStringLiteral("nmFilial"), total, valorFilial, true));

    // Both summaries start from the same sales and differ only in the name they group by, so the
    // rows without a status are left out of both alike.
    d.tabelas.append(Adimplencia(QStringLiteral("ResumoAdimplenciaFilial"), QStringLiteral("nmFilial"),
                                 QStringLiteral("QtdFilial"), Status(vendas, false)));
    d.tabelas.append(Adimplencia(QStringLiteral("ResumoAdimplenciaRegional"), QStringLiteral("nmRegional"),
                                 QStringLiteral("QtdRegional"), Status(vendas, true)));
    return d;
}

// Makes three tables of one row each. `vendas` must have been read with comPessoas set; otherwise
// qtPessoas is 0 and both money totals come out as 0.
DadosTelemedicina MontaSinteticoTelemedicina(const QList<LinhaVendaTelemedicina> &vendas,
                                             const QList<LinhaMensalidadeTelemedicina> &mensalidades)
{
    DadosTelemedicina d;
    d.sintetico = true;
    double vlServico = 0, vlAdesao = 0;
    for (const auto &v : vendas) {
        // Prices are per person: a service at 29.90 covering 3 persons adds 89.70. The sums keep
        // full precision and are rounded once, when they are stored.
        vlServico += v.vlServico * v.qtPessoas;
        vlAdesao += v.vlAdesao * v.qtPessoas;
    }
    // QtdVenda counts sale lines, so the line with 3 persons above is still one sale. With no
    // sales at all the table has its single row, filled with zeros.
    d.tabelas.append({QStringLiteral("SinteticoVendas"),
                      {QStringLiteral("QtdVenda"), QStringLiteral("vlTotalServico"), QStringLiteral("vlTotalAdesao")},
                      {{int(vendas.size()), Duas(vlServico), Duas(vlAdesao)}}});
    double total = 0;
    for (const auto &m : mensalidades)
        total += m.vlServico;
    d.tabelas.append({QStringLiteral("SinteticoMensalidade"),
                      {QStringLiteral("QtdFatura"), QStringLiteral("VlTotal")},
                      {{int(mensalidades.size()), Duas(total)}}});
    // The result is one line for the whole selection, so the choice between branch and regional
    // names makes no difference to it.
    const ResumoAdimplencia s = ResumoAdimplenciaSintetico(Status(vendas, false));
    // Here qtdGrupo holds the active contracts, hence the field name QtdAtivo, and PercCarteira is
    // measured over them and not over QtdTotal.
    d.tabelas.append({QStringLiteral("SinteticoAdimplencia"),
                      {QStringLiteral("QtdTotal"), QStringLiteral("QtdAtivo"), QStringLiteral("QtdNaoEfetivado"),
                       QStringLiteral("QtdEmDias"), QStringLiteral("QtdInadimplente"), QStringLiteral("QtdPerdido"),
                       QStringLiteral("PercInadimplencia"), QStringLiteral("PercCarteira")},
                      {{s.qtdTotal, s.qtdGrupo, s.qtdNaoEfetivado, s.qtdEmDias, s.qtdInadimplente, s.qtdPerdido,
                        Duas(s.percInadimplencia), Duas(s.percCarteira)}}});
    return d;
}

// `sintetico` also serves as comPessoas: counting persons costs a subquery per sale line, and only
// the synthetic totals use the result. The two reads are separate queries with the same filter.
DadosTelemedicina DadosVendasTelemedicina(const FiltroTelemedicina &f, bool sintetico)
{
    const auto vendas = LeVendasTelemedicina(f, sintetico);
    const auto mensalidades = LeMensalidadesTelemedicina(f);
    return sintetico ? MontaSinteticoTelemedicina(vendas, mensalidades) : MontaAnaliticoTelemedicina(vendas, mensalidades);
}

// The position is stored even when it is out of range; value() then gives an invalid QVariant
// until a valid row is sought.
bool LinhasTelemedicina::seek(int row)
{
    m_row = row;
    return row >= 0 && row < m_t.linhas.size();
}

// Checks the row again because m_row may hold a position that seek() answered with false.
QVariant LinhasTelemedicina::value(int col) const
{
    if (m_row < 0 || m_row >= m_t.linhas.size() || col < 0 || col >= m_t.campos.size())
        return {};
    return m_t.linhas[m_row][col];
}

// ---------------------------------------------------------------- workbook

namespace {

// Decides how MontaPlanilhasTelemedicina converts a cell: dates become dd/MM/yyyy text, money a
// double, and Texto keeps numbers as numbers.
enum class Tipo { Texto, Data, Dinheiro };

// One sheet column: its heading and the table field it shows. Headings are decoded as UTF-8 but
// field names as Latin-1, so accents belong in titulo and campo should stay plain ASCII.
struct Coluna {
    const char *titulo;
    const char *campo;
    Tipo tipo = Tipo::Texto;
};

// One sheet: `nome` is the tab, for which Excel allows at most 31 characters, `titulo` the text in
// row 1, and `dataset` the exact name of a table made by a builder.
struct Folha {
    const char *nome;
    const char *titulo;
    const char *dataset;
    QList<Coluna> colunas;
};

// Describes the analytic workbook as data, so a sheet or column is added here without touching the
// writing loop. Each campo has to be a field of the table named in dataset, since an unknown one
// is not reported and yields blank or zero cells.
QList<Folha> FolhasAnaliticas()
{
    // Columns common to both payment-status sheets; each puts its group name before them and the
    // portfolio rate after them.
    const QList<Coluna> adimplencia{{"Não Efetivado", "QtdNaoEfetivado"}, {"Em Dias", "QtdEmDias"},
                                    {"Inadimplência", "QtdInadimplente"}, {"Perdidos", "QtdPerdido"},
                                    {"Inadimplência(%)", "PercInadimplencia"}};
    // Sheets in the order they are made; the tabs show them the other way round.
    return {
        {"Vendas", "ANALÍTICO VENDA", "AnaliticoVenda",
         {{"Contrato", "cdContrato"}, {"Data", "dtAdesao", Tipo::Data}, {"Filial", "nmFilial"}, {"Funcionário", "nmFuncionarioVenda"}}},
        {"Mensalidade", "ANALITICO MENSALIDADE", "AnaliticoMensalidade",
         {{"Contrato", "cdContrato"}, {"Pagamento", "dtPago", Tipo::Data}, {"Filial", "nmFilial"},
          {"Referência", "cdReferencia"}, {"Valor", "vlServico", Tipo::Dinheiro}}},
        {"Res. Venda Reg.", "RESUMO VENDA REGIONAL", "ResumoVendaRegional",
         {{"Regional", "nmRegional"}, {"Qtd", "Qtd"}, {"Rankº", "Rank"}}},
        {"Res. Venda Fil.", "RESUMO VENDA FILIAL", "ResumoVendaFilial", {{"Filial", "nmFilial"}, {"Qtd", "Qtd"}, {"Rankº", "Rank"}}},
        {"Res. Venda Geare", "RESUMO VENDA GEARE", "ResumoVendaGeare",
         {{"Gerente Regional", "nmFuncionarioGeare"}, {"Qtd", "Qtd"}, {"Rankº", "Rank"}}},
        {"Res. Venda Gecom", "RESUMO VENDA GECOM", "ResumoVendaGecom",
         {{"Gerente Comercial", "nmFuncionarioGecom"}, {"Qtd", "Qtd"}, {"Rankº", "Rank"}}},
        {"Res. Venda Sucre", "RESUMO VENDA SUCRE", "ResumoVendaSucre",
         {{"Supervisor Comercial", "nmFuncionarioSucre"}, {"Qtd", "Qtd"}, {"Rankº", "Rank"}}},
        {"Res. Mensa. Reg.", "RESUMO MENSALIDADE REGIONAL", "ResumoMensalidadeRegional",
         {{"Regional", "nmRegional"}, {"Total", "VlTotal", Tipo::Dinheiro}, {"Rankº", "Rank"}}},
        {"Res. Mensa. Fil.", "RESUMO MENSALIDADE FILIAL", "ResumoMensalidadeFilial",
         {{"Filial", "nmFilial"}, {"Total", "VlTotal", Tipo::Dinheiro}, {"Rankº", "Rank"}}},
        {"Adimplencia Filial", "ADIMPLENCIA FILIAL", "ResumoAdimplenciaFilial",
         QList<Coluna>{{"Filial", "nmFilial"}} + adimplencia + QList<Coluna>{{"Carteira(%0", "PercCarteira"}}},
        {"Adimplencia Regional", "ADIMPLENCIA REGIONAL", "ResumoAdimplenciaRegional",
         QList<Coluna>{{"Regional", "nmRegional"}} + adimplencia + QList<Coluna>{{"Carteira(%)", "PercCarteira"}}},
    };
}

// Counterpart for the synthetic tables, where each sheet has one data row. Table fields without a
// column here, such as QtdTotal and QtdAtivo, can still be read from the table by name.
QList<Folha> FolhasSinteticas()
{
    return {
        {"Vendas", "SINTÉTICO VENDA", "SinteticoVendas",
         {{"Qtd. Total Venda", "QtdVenda"}, {"Vl. Total Venda", "vlTotalAdesao", Tipo::Dinheiro}}},
        {"Mensalidade", "SINTÉTICO MENSALIDADE", "SinteticoMensalidade",
         {{"Qtd. Total Parcelas", "QtdFatura"}, {"Vl. Total Recebido", "VlTotal", Tipo::Dinheiro}}},
        {"Adimplencia", "SINTÉTICO ADIMPLÊNCIA", "SinteticoAdimplencia",
         {{"Qtd. Não Efetivado", "QtdNaoEfetivado"}, {"Qtd. Adimplente", "QtdEmDias"},
          {"Qtd. Inadimplente", "QtdInadimplente"}, {"Qtd. Perdido", "QtdPerdido"},
          {"Inadimplência(%)", "PercInadimplencia"}, {"Carteira Ativos(%)", "PercCarteira"}}},
    };
}

// Tahoma and left alignment on a cell, keeping what else it has.
void Moldura(office::Planilha *p, int linha, int coluna)
{
    p->alteraEstilo(linha, coluna, [](office::EstiloCelula &e) {
        e.fonte = QStringLiteral("Tahoma");
        e.alinhamento = office::EstiloCelula::Esquerda;
    });
}

} // namespace

// Each sheet has the title in row 1, the period in row 2, headings in row 5 and data from row 6.
// `dados.sintetico` picks the sheet list, so it has to agree with the builder that made the
// tables. `inicio` and `fim` are printed as given and filter nothing.
void MontaPlanilhasTelemedicina(office::PastaDeTrabalho &pasta, const DadosTelemedicina &dados, const QString &inicio,
                                const QString &fim, const QColor &corSistema)
{
    QList<Folha> folhas = dados.sintetico ? FolhasSinteticas() : FolhasAnaliticas();
    // Walks the list backwards: for the analytic report "Adimplencia Regional" is added first and
    // "Vendas" last.
    std::reverse(folhas.begin(), folhas.end());
    for (const Folha &f : folhas) {
        office::Planilha *p = pasta.adicionaPlanilha(QString::fromUtf8(f.nome));
        p->setTamanhoPapel(9);
        p->escreve(1, 1, QString::fromUtf8(f.titulo));
        p->alteraEstilo(1, 1, [](office::EstiloCelula &e) {
            e.negrito = true;
            e.tamanhoFonte = 14;
        });
        Moldura(p, 1, 1);
        p->escreve(2, 1, QStringLiteral("Periodo: ") + inicio + QStringLiteral(" Até ") + fim);
        p->alteraEstilo(2, 1, [](office::EstiloCelula &e) {
            e.negrito = true;
            e.italico = true;
            e.tamanhoFonte = 8;
        });
        Moldura(p, 2, 1);
        for (int c = 0; c < f.colunas.size(); ++c) {
            office::AddCabecalhoExcel(5, c + 1, QString::fromUtf8(f.colunas[c].titulo), p, Qt::white, corSistema, false, 10,
                                      true, false);
            Moldura(p, 5, c + 1);
        }
        // A sheet description without its table is a programming error and stops the export with
        // an exception. By then the workbook already holds this sheet's headings and any sheets
        // made before it, so the caller should not keep it.
        const TabelaTelemedicina *t = dados.tabela(QString::fromLatin1(f.dataset));
        if (!t)
            throw std::runtime_error("Dataset ausente: " + std::string(f.dataset));
        // Field positions are looked up once per sheet and reused for all rows. An unknown field
        // stays as -1 and is handled cell by cell below.
        QVector<int> indices;
        for (const Coluna &c : f.colunas)
            indices << t->coluna(QString::fromLatin1(c.campo));
        for (int r = 0; r < t->linhas.size(); ++r) {
            // Table rows count from 0 and sheet rows from 1, with headings in row 5, so table row
            // 0 lands in row 6.
            const int linha = r + 6;
            for (int c = 0; c < f.colunas.size(); ++c) {
                const QVariant v = indices[c] >= 0 ? t->linhas[r][indices[c]] : QVariant();
                QVariant conteudo;
                // An invalid value, from a field at -1, gives an empty text for a date, 0 for
                // money and an empty cell content otherwise. A null date also comes out as empty
                // text.
                switch (f.colunas[c].tipo) {
                case Tipo::Data: conteudo = v.toDate().toString(QStringLiteral("dd/MM/yyyy")); break;
                case Tipo::Dinheiro: conteudo = v.toDouble(); break;
                case Tipo::Texto:
                    // Only strings are trimmed. Counts, ranks and rates pass through with their
                    // own type, so they reach the sheet as numbers and not as text.
                    conteudo = v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v;
                    break;
                }
                office::AddConteudoExcel(linha, c + 1, conteudo, f.colunas[c].tipo == Tipo::Dinheiro, p,
                                         f.colunas[c].tipo == Tipo::Data, false);
                Moldura(p, linha, c + 1);
            }
        }
        // Fitted after the last row, so the widths take in the data as well as the headings.
        p->autoAjustarColunas();
    }
}

} // namespace conveniados
