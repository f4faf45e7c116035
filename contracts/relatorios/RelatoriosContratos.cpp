/*
 * Builds and opens the queries behind the contract reports, and supplies the SQL of the lists that
 * fill their filters. Most reports start from a fixed text ending in an open where clause; the
 * ConsultaMontada chain then appends conditions with their values, and abre adds the grouping or
 * ordering and opens the caller's query. Because conditions are appended, a base text has to end
 * where an "and" can follow. LeServicosFunerarios differs by running its own queries and returning
 * filled lists. The Sql functions at the end only return text, so their callers bind the
 * parameters and open them.
 */
#include "contracts/relatorios/RelatoriosContratos.h"

#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"

#include <stdexcept>

namespace contratos {

namespace {

using Consulta = db::ConsultaMontada;

// The condition is glued straight after an existing where clause, so the text must keep a where
// before it. Whoever runs the resulting SQL binds the named parameter to the list of keys.
QString lista(const QString &coluna, const QString &param) { return Consulta::condicaoLista(coluna, param); }
// Turns an inclusive last day into the exclusive limit used with "<", so records carrying a time
// on that last day are still included.
QDate diaSeguinte(const QDate &d) { return d.addDays(1); }

// The shared base of the transfer detail and its summaries, so both select the same contracts. The
// text in antes goes in front of the select: empty for the detail, or the opening of an outer
// query whose bracket the caller closes in the text given to abre. The value of comConcorrente
// selects by competitor: 0 takes every contract, 1 those with one, 2 those without. Contracts
// without a competitor stay in through the left join and read 'N/D', which also becomes their
// group in the summary.
Consulta transferencias(const QString &antes, const FiltroTransferencias &f)
{
    return Consulta(antes + QStringLiteral(
               "select C.cdContrato, P.nmPessoa, S.dsServico, SA.nmStatusAdimplencia, SC.dtAdesao, F.nmFilial,"
               " coalesce(CA.nmConcorrente, 'N/D') as nmConcorrente"
               " from cntContrato C left join tbgConcorrente CA on C.idConcorrente = CA.idConcorrente"
               " join cntServicoContrato SC on C.idContrato = SC.idContrato"
               " join comStatusAdimplencia SA on SA.idStatusAdimplencia = C.idStatusAdimplenciaComercial"
               " join cntServico S on SC.idServico = S.idServico"
               " join tbgPessoa P on C.idPessoa = P.idPessoa"
               " join tbgFilial F on C.idFilial = F.idFilial"
               " where S.flUnico and C.idTipo = 4 and SC.dtAdesao >= :ini and SC.dtAdesao < :fim"))
        .periodo(f.inicio, f.fim)
        .listasDeLocais(f.empresas, f.regionais, f.filiaisAdm, f.filiais)
        .lista(QStringLiteral("C.idConcorrente"), QStringLiteral("conc"), f.concorrentes)
        .texto(QStringLiteral(" and (:cc = 0 or (:cc = 1 and C.idConcorrente is not null) or (:cc = 2 and C.idConcorrente is null))"))
        .valor(QStringLiteral("cc"), int(f.comConcorrente));
}

} // namespace

// The administrative branch comes through a left join, so history of a branch that has none is
// still listed. Rows are ordered by contract and then by date, which keeps each contract's events
// together in sequence.
void AbreHistorico(db::Query &q, const FiltroHistorico &f)
{
    Consulta(QStringLiteral("select H.*, FA.nmFilialAdministrativa"
                            " from vwHistoricoContrato H"
                            " join tbgFilial F on F.idFilial = H.idFilial"
                            " left join tbgFilialAdministrativa FA on F.idFilialAdministrativa = FA.idFilialAdministrativa"
                            " where H.dtHistorico >= :ini and H.dtHistorico < :fim"))
        .periodo(f.inicio, f.fim)
        .chave(QStringLiteral("H.cdContrato"), QStringLiteral("cd"), f.cdContrato)
        .locais(f.idRegional, f.idFilialAdm, f.idFilial)
        .chave(QStringLiteral("H.idUsuario"), QStringLiteral("usu"), f.idUsuario)
        .chave(QStringLiteral("H.idTipoHistorico"), QStringLiteral("tipo"), f.idTipo)
        .abre(q, QStringLiteral(" order by H.cdContrato, H.dtHistorico"));
}

// A contract is pending while it has a history record of type 6 and none of type 7. The two tests
// look at the contract, not at the row, so the whole history of a pending contract is returned:
// with four records, four rows. A single type 7 record removes the contract, whatever its date
// relative to the type 6 one.
void AbrePendentes(db::Query &q, const FiltroPendentes &f)
{
    // Both sides are cast to date, so qtdDias counts calendar days: a record from 23:50 yesterday
    // already gives 1. The filters added below act on each history row, so choosing a user keeps
    // the rows of that user and not necessarily the type 6 record.
    Consulta(QStringLiteral("select H.*, (now()::date - H.dtHistorico::date) as qtdDias"
                            " from vwHistoricoContrato H"
                            " where exists (select 1 from cntHistoricoContrato N"
                            "                where N.cdContrato = H.cdContrato and N.idTipoHistorico = 6)"
                            " and not exists (select 1 from cntHistoricoContrato I"
                            "                  where I.cdContrato = H.cdContrato and I.idTipoHistorico = 7)"))
        .chave(QStringLiteral("H.idFilialAdministrativa"), QStringLiteral("fa"), f.idFilialAdm)
        .chave(QStringLiteral("H.idFilial"), QStringLiteral("fil"), f.idFilial)
        .chave(QStringLiteral("H.idUsuario"), QStringLiteral("usu"), f.idUsuario)
        .abre(q, QStringLiteral(" order by H.cdContrato, H.dtHistorico"));
}

// Opens two datasets from one common base: detalhe by company, branch and kind, resumo by kind
// alone. Ordem is 1 for the adhesion fee (type 14), and 2 or 3 for the first or second monthly
// invoice (type 2). The rank is the number of earlier-due monthly invoices since the latest
// adhesion, paid or not: with dues in February, March and April the counts are 0, 1 and 2, giving
// Ordem 2, Ordem 3 and no row. A March invoice therefore remains the second even when February was
// paid outside the period.
void AbreAdesoes(db::Query &detalhe, db::Query &resumo, const FiltroAdesoes &f)
{
    // The paid invoices of the three kinds, with their company and branch; both datasets count these.
    const Consulta base = Consulta(QStringLiteral(
        "with pagas as ("
        " select 1 as Ordem, C.idFilial, F.idFatura, F.vlPago"
        "   from vwFaturaAdesao F join cntContrato C on F.cdContrato = C.cdContrato"
        "   join vwContratoUltimaAdesao V on C.idContrato = V.idContrato"
        "  where F.idTipoFatura = 14 and F.dtPago >= :ini and F.dtPago < :fim and V.dtNovaAdesao >= :adesao"
        " union all"
        " select case M.anteriores when 0 then 2 else 3 end, M.idFilial, M.idFatura, M.vlPago"
        "   from (select C.idFilial, F.idFatura, F.vlPago,"
        "                (select count(*) from cntFatura F2"
        "                  where F2.idContrato = C.idContrato and F2.idTipoFatura = 2 and F2.idFatura <> F.idFatura"
        "                    and F2.dtVencimento < F.dtVencimento and F2.dtVencimento >= V.dtNovaAdesao) as anteriores"
        "           from cntContrato C join vwContratoUltimaAdesao V on V.idContrato = C.idContrato"
        "           join cntFatura F on F.idContrato = C.idContrato"
        "          where F.idTipoFatura = 2 and F.dtPago >= :ini and F.dtPago < :fim and V.dtNovaAdesao >= :adesao) M"
        "  where M.anteriores < 2),"
        " base as ("
        " select P.Ordem, P.idFatura, P.vlPago, E.nmRazaoSocial as nmEmpresa, FL.nmFilial"
        "   from pagas P join tbgFilial FL on FL.idFilial = P.idFilial join tbgEmpresa E on FL.idEmpresa = E.idEmpresa"
        "  where true"))
        .periodo(f.inicio, f.fim)
        .valor(QStringLiteral("adesao"), f.adesao)
        .chave(QStringLiteral("FL.idEmpresa"), QStringLiteral("emp"), f.idEmpresa)
        .chave(QStringLiteral("FL.idFilialAdministrativa"), QStringLiteral("fa"), f.idFilialAdm)
        .chave(QStringLiteral("FL.idFilial"), QStringLiteral("fil"), f.idFilial)
        .texto(QStringLiteral(")"));
    // These three names appear again in the values list of the summary; change them in both places
    // or the two datasets will label the same kind differently.
    const QString descricao = QStringLiteral(
        "case Ordem when 1 then 'Taxa de Adesão' when 2 then '1ª Mensalidade' else '2ª Mensalidade' end");
    // The base text ends with the bracket that closes its second CTE, added after the filters so
    // that they fall inside it, behind "where true". Each final select then follows as the tail,
    // starting with a space.
    base.abre(detalhe, QStringLiteral(" select nmEmpresa, nmFilial, ") + descricao +
                           QStringLiteral(" as dsFatura, count(idFatura) as qtFaturas, sum(vlPago) as vlTotalPago, Ordem"
                                          " from base group by nmEmpresa, nmFilial, Ordem order by nmEmpresa, nmFilial, Ordem"));
    // Starting from the fixed list of kinds and joining the invoices to it keeps all three rows in
    // the result. A kind with no paid invoice shows a count of 0, since count skips the null
    // idFatura, and a null total.
    base.abre(resumo, QStringLiteral(" select T.dsFatura, count(B.idFatura) as qtFaturas, sum(B.vlPago) as vlTotalPago,"
                                     " T.Ordem from (values (1, 'Taxa de Adesão'), (2, '1ª Mensalidade'),"
                                     " (3, '2ª Mensalidade')) as T (Ordem, dsFatura)"
                                     " left join base B on B.Ordem = T.Ordem"
                                     " group by T.Ordem, T.dsFatura order by T.Ordem"));
}

// The period applies to the date each service was joined, not to the contract's own date. One
// contract can match through several services, so the count is of distinct contracts: three
// matching services in one contract still add 1 to its branch.
void AbreContratosPorPlano(db::Query &q, const FiltroPlanos &f)
{
    Consulta(QStringLiteral("select R.nmRegional, F.nmFilial, count(distinct C.idContrato) as Qtd"
                            " from cntContrato C join cntServicoContrato SC on C.idContrato = SC.idContrato"
                            " join tbgFilial F on C.idFilial = F.idFilial"
                            " join tbgRegional R on F.idRegional = R.idRegional"
                            " where C.idStatus = 1 and SC.dtAdesao >= :ini and SC.dtAdesao < :fim"))
        .periodo(f.inicio, f.fim)
        .locais(f.idRegional, f.idFilialAdm, f.idFilial)
        .lista(QStringLiteral("SC.idServico"), QStringLiteral("serv"), f.servicos)
        .abre(q, QStringLiteral(" group by R.nmRegional, F.nmFilial order by R.nmRegional, F.nmFilial"));
}

// The adhesion day chosen is included: for 31/03/2024 the limit becomes 01/04/2024 and the
// comparison is "<".
void AbreDocumentoInvalido(db::Query &q, const FiltroDocumentoInvalido &f)
{
    // The person flag chooses both the document shown and the validation function applied, so the
    // two stay paired. Either 'N' or '0' counts as an invalid answer; a null answer matches
    // neither, and such a contract is not listed.
    Consulta(QStringLiteral("select C.cdContrato, P.nmPessoa,"
                            " case when P.flPessoaFisica then 'Pes. Física' else 'Pes. Jurídica' end as TipoPessoa,"
                            " case when P.flPessoaFisica then P.cdCPF else P.cdCNPJ end as Documento,"
                            " S.nmStatusAdimplencia"
                            " from cntContrato C join tbgFilial F on F.idFilial = C.idFilial"
                            " join vwPessoa P on P.idPessoa = C.idPessoa"
                            " join comStatusAdimplencia S on S.idStatusAdimplencia = C.idStatusAdimplenciaComercial"
                            " where C.idStatus in (1, 4) and C.dtAdesao < :adesao"
                            " and (case when P.flPessoaFisica then CPF_VALIDO(P.cdCPF) else CNPJ_VALIDO(P.cdCNPJ) end)"
                            "     in ('N', '0')"))
        .valor(QStringLiteral("adesao"), diaSeguinte(f.adesao))
        .locais(f.idRegional, f.idFilialAdm, f.idFilial)
        .chave(QStringLiteral("C.idStatusAdimplenciaComercial"), QStringLiteral("st"), f.idStatusAdimplencia)
        .abre(q, QStringLiteral(" order by C.cdContrato"));
}

// Lists contracts whose holder has a death date and is the deceased of at least one service order
// of the same contract. Several orders are joined into one text, so they do not multiply the
// contract's row. The dependant's name and birth date are each taken from the lowest sqDependente
// available, and UltimaPaga is the latest due date among paid, not excluded monthly invoices with
// an amount above zero.
void AbreFalecidos(db::Query &q, const FiltroFalecidos &f)
{
    // The SQL names :ini and :fim in every case, so both need a value even when no date filter was
    // chosen. With :tipo at 0 the first half of the "or" is already true and the dates have no
    // effect.
    const bool semFiltro = f.tipoData == FiltroFalecidos::SemFiltro;
    // With :tipo at 1 the period is compared with the latest adhesion, otherwise with the death
    // date. The brackets around the whole "or" matter, because the branch filters are appended
    // after it with "and" and would otherwise bind to the second half only. Within a branch,
    // contracts without any paid invoice come last.
    Consulta(QStringLiteral(
                   "select C.cdContrato, P.nmPessoa, to_char(PF.dtFalecimento, 'DD/MM/YYYY') as dtFalecimento, F.nmFilial,"
                   " (select string_agg(O.cdOS::text, ', ' order by O.cdOS) from funOS O"
                   "   where O.idContrato = C.idContrato and O.idFalecido = P.idPessoa) as cdOS,"
                   " (select PD.nmPessoa from cntDependente D join tbgPessoa PD on PD.idPessoa = D.idPessoa"
                   "   where D.idContrato = C.idContrato order by D.sqDependente limit 1) as nmDependente,"
                   " (select to_char(FD.dtNascimento, 'DD/MM/YYYY') from cntDependente D"
                   "   join tbgPessoaFisica FD on FD.idPessoa = D.idPessoa"
                   "   where D.idContrato = C.idContrato order by D.sqDependente limit 1) as dtNascimento,"
                   " (select max(FT.dtVencimento) from cntFatura FT where FT.idContrato = C.idContrato"
                   "   and FT.idTipoFatura = 2 and FT.dtPago is not null and not coalesce(FT.flExcluida, false)"
                   "   and FT.vlPago > 0) as UltimaPaga"
                   " from cntContrato C join tbgPessoa P on C.idPessoa = P.idPessoa"
                   " join tbgPessoaFisica PF on P.idPessoa = PF.idPessoa"
                   " join tbgFilial F on C.idFilial = F.idFilial"
                   " join vwContratoUltimaAdesao CA on C.idContrato = CA.idContrato"
                   " where PF.dtFalecimento is not null and C.idStatus in (1, 4)"
                   " and exists (select 1 from funOS O where O.idContrato = C.idContrato and O.idFalecido = P.idPessoa)"
                   " and (cast(:tipo as integer) = 0 or (case cast(:tipo as integer) when 1 then CA.dtNovaAdesao else PF.dtFalecimento end) >= :ini"
                   "      and (case cast(:tipo as integer) when 1 then CA.dtNovaAdesao else PF.dtFalecimento end) < :fim)"))
        .valor(QStringLiteral("tipo"), int(f.tipoData))
        .periodo(semFiltro ? QDate(2000, 1, 1) : f.inicio, semFiltro ? QDate(2000, 1, 1) : f.fim)   // not applied without
        .locais(f.idRegional, f.idFilialAdm, f.idFilial)
        .abre(q, QStringLiteral(" order by F.nmFilial, UltimaPaga desc nulls last, C.cdContrato"));
}

// With an empty prefix the base query runs as it is, one row per transferred service.
void AbreTransferencias(db::Query &analitico, const FiltroTransferencias &f)
{
    transferencias(QString(), f).abre(analitico, QStringLiteral(" order by F.nmFilial, SC.dtAdesao, C.cdContrato"));
}

// Groups the rows of the detail by one of its text columns, largest group first and ties in name
// order. The same filter therefore gives group counts that add up to the number of detail rows.
void AbreResumoTransferencias(db::Query &q, const QString &coluna, const FiltroTransferencias &f)
{
    static const QStringList colunas{QStringLiteral("nmConcorrente"), QStringLiteral("nmStatusAdimplencia"),
                                     QStringLiteral("dsServico")};
    // The column name is written into the SQL text, since an identifier cannot be a bound
    // parameter. Only names in the list go further; any other raises the exception before a query
    // is built. A new entry must also be a column alias of the select in transferencias.
    if (!colunas.contains(coluna))
        throw std::invalid_argument("coluna de resumo desconhecida");
    // The prefix opens "from (" and the tail closes it with ") X". For nmConcorrente the outer
    // part reads: select X.nmConcorrente, count(X.cdContrato) as Qtd from (...) X group by
    // X.nmConcorrente. The name is filled into the prefix and the tail separately, so arg never
    // runs over the base text.
    transferencias(QStringLiteral("select X.%1, count(X.cdContrato) as Qtd from (").arg(coluna), f)
        .abre(q, QStringLiteral(") X group by X.%1 order by Qtd desc, X.%1").arg(coluna));
}

// Feeds LinhasDaCompetencia, which finds the columns by these aliases; renaming one here silently
// empties most of the text columns there. The competence is trimmed to match CompetenciaValida,
// which accepts surrounding spaces. Giving areas excludes contracts whose billing address has no
// area, because the left join leaves L.idArea null. The months refer to the contract's adhesion
// date in any year, and the somenteAniversario switch keeps only contracts with a service marked
// flLancamentoAniversario.
void AbreCompetencia(db::Query &q, const FiltroCompetencia &f)
{
    // Contatos depends on the SMS number: without it the text is empty even if other phones exist.
    // With "3333-1111" and SMS "99999-0000" it reads "3333-1111 | 99999-0000"; without the first,
    // the null from nullif removes the separator too. The services are gathered in a lateral
    // subquery so that a contract with several of them still gives one row. The ordering uses
    // C.dtAdesao, the real date, because the formatted alias would sort by day first.
    Consulta(QStringLiteral(
                   "select E.nmRazaoSocial, R.nmRegional, FA.nmFilialAdministrativa, F.nmFilial, C.cdContrato,"
                   " C.ddVencimento, to_char(C.dtAdesao, 'DD/MM/YYYY') as dtAdesao, P.nmPessoa,"
                   // the document as stored; the workbook writes it punctuated (as formatarCPF / formatarCNPJ do)
                   " P.flPessoaFisica, case when P.flPessoaFisica then P.cdCPF else P.cdCNPJ end as cdCPF,"
                   " case when coalesce(trim(P.cdFoneSMS), '') = '' then ''"
                   "      else coalesce(nullif(trim(P.cdTelefones), '') || ' | ', '') || trim(P.cdFoneSMS) end as Contatos,"
                   " L.nmArea, SV.dsServico"
                   " from dwResultadoCompetenciaNovoStatus RC join cntContrato C on RC.idContrato = C.idContrato"
                   " join tbgFilial F on F.idFilial = C.idFilial"
                   " join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa"
                   " join tbgRegional R on R.idRegional = F.idRegional"
                   " join tbgEmpresa E on E.idEmpresa = F.idEmpresa"
                   " join vwPessoa P on C.idPessoa = P.idPessoa"
                   " left join vwAreaLogradouro L on L.idLogradouro = C.idLogradouroCobra and L.idFilial = C.idFilial"
                   // the contract's services as one text, as fnServicosContrato gives it, read in the same pass
                   " left join lateral (select string_agg(trim(S.dsServico), ', ' order by S.dsServico) as dsServico"
                   "   from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
                   "  where SC.idContrato = C.idContrato) SV on true"
                   " where RC.flAtivo and RC.cdCompetencia = :comp"))
        .valor(QStringLiteral("comp"), f.competencia.trimmed())
        .listasDeLocais(f.empresas, f.regionais, f.filiaisAdm, f.filiais)
        .lista(QStringLiteral("L.idArea"), QStringLiteral("area"), f.areas)
        .lista(QStringLiteral("extract(month from C.dtAdesao)::integer"), QStringLiteral("mes"), f.meses)
        .chave(QStringLiteral("C.ddVencimento"), QStringLiteral("dia"), f.diaVencimento)
        .texto(QStringLiteral(" and (not :aniv or exists (select 1 from cntServicoContrato SC"
                              "  join cntServico S on S.idServico = SC.idServico"
                              "  where SC.idContrato = C.idContrato and S.flLancamentoAniversario))"))
        .valor(QStringLiteral("aniv"), f.somenteAniversario)
        .abre(q, QStringLiteral(" order by E.nmRazaoSocial, R.nmRegional, FA.nmFilialAdministrativa, F.nmFilial,"
                                " L.nmArea, C.dtAdesao, C.cdContrato"));
}

// Fills the three lists of the funeral services sheet, replacing whatever they held. Only active
// funeral services with at least one component enter. The company count looks at all the service's
// links, not just at the chosen companies: a service of companies A and B remains repeated when
// only A is chosen. The join gives a row per service and company link, ordered by company name,
// which is the order PlanilhaServicosFunerarios needs to form its blocks.
void LeServicosFunerarios(const QList<int> &empresas, QVector<ServicoFunerario> &unicos,
                          QVector<ServicoFunerario> &semEmpresa, QVector<ServicoFunerario> &repetidos)
{
    // A service is repeated when more than one company offers it, whatever number of components it has.
    const QString comEmpresa = QStringLiteral(
        "select E.nmRazaoSocial, S.dsServico, S.vlServicoAntigo, S.vlServico, S.vlServicoNovo,"
        " (select string_agg(trim(E2.nmRazaoSocial), chr(31) order by E2.nmRazaoSocial, E2.idEmpresa)"
        "    from cntServicoEmpresa SE2 join tbgEmpresa E2 on E2.idEmpresa = SE2.idEmpresa"
        "   where SE2.idServico = S.idServico) as Empresas"
        " from cntServico S join cntServicoEmpresa SE on S.idServico = SE.idServico"
        " join tbgEmpresa E on SE.idEmpresa = E.idEmpresa"
        " where S.flAtivo and S.flFunerario and not E.flDesativado"
        " and exists (select 1 from funComponente C where C.idServico = S.idServico)"
        " and (select count(distinct X.idEmpresa) from cntServicoEmpresa X where X.idServico = S.idServico) %1 1") +
        lista(QStringLiteral("SE.idEmpresa"), QStringLiteral("emp")) +
        QStringLiteral(" order by E.nmRazaoSocial, S.dsServico, S.idServico");
    // Runs one of the texts and converts its rows. With comEmpresas false the company fields are
    // not read, because the query of services without a company does not select them.
    auto le = [&](const QString &sql, QVector<ServicoFunerario> &saida, bool comEmpresas) {
        db::Query q;
        q.setSQL(sql);
        // The key list is bound only when the text has the parameter; the query of services
        // without a company has none, so the chosen companies do not limit that list.
        if (sql.contains(QLatin1String(":emp")))
            q.bind(QStringLiteral("emp"), db::ArrayDeChaves(empresas));
        q.open();
        saida.clear();
        for (q.first(); !q.eof(); q.next()) {
            ServicoFunerario s;
            if (comEmpresas)
                s.empresa = q.fieldByName(QStringLiteral("nmRazaoSocial")).asString().trimmed();
            s.servico = q.fieldByName(QStringLiteral("dsServico")).asString().trimmed();
            s.vlAntigo = q.value(QStringLiteral("vlServicoAntigo"));
            s.vlAtual = q.value(QStringLiteral("vlServico"));
            s.vlNovo = q.value(QStringLiteral("vlServicoNovo"));
            // The SQL joins the names with chr(31), a control character, and the split uses the
            // same one. A comma would break company names that contain it.
            if (comEmpresas)
                s.empresasDoServico = q.fieldByName(QStringLiteral("Empresas")).asString().split(QChar(31));
            saida << s;
        }
    };
    // The same text serves both lists: %1 becomes "=" for services with exactly one company and
    // ">" for those with more than one.
    le(comEmpresa.arg(QStringLiteral("=")), unicos, true);
    le(comEmpresa.arg(QStringLiteral(">")), repetidos, true);
    // For these services the list would only repeat the single name already held in empresa, so it
    // is left filled in the repeated section alone.
    for (ServicoFunerario &s : unicos)
        s.empresasDoServico.clear();
    // "Not exists" tests for any link at all, so a service linked only to a deactivated company is
    // not counted as being without a company.
    le(QStringLiteral("select S.dsServico, S.vlServicoAntigo, S.vlServico, S.vlServicoNovo from cntServico S"
                      " where S.flAtivo and S.flFunerario"
                      " and exists (select 1 from funComponente C where C.idServico = S.idServico)"
                      " and not exists (select 1 from cntServicoEmpresa SE where SE.idServico = S.idServico)"
                      " order by S.dsServico, S.idServico"),
       semEmpresa, false);
}

QString SqlRegionais()
{
    return QStringLiteral("select idRegional, nmRegional from tbgRegional where not flDesativada order by nmRegional");
}

// Both parameters must be bound, with 0 meaning no restriction. For :reg = 3 and :emp = 0 the list
// has the active administrative branches of regional 3 in every company.
QString SqlFiliaisAdm()
{
    return QStringLiteral("select idFilialAdministrativa, nmFilialAdministrativa from tbgFilialAdministrativa"
                          " where not flDesativada and (:reg = 0 or idRegional = :reg) and (:emp = 0 or idEmpresa = :emp)"
                          " order by nmFilialAdministrativa");
}

// The same 0 convention, with the administrative branch as a third level. Unlike the lists of
// regionals and administrative branches, this one does not look at a deactivated flag.
QString SqlFiliais()
{
    return QStringLiteral("select idFilial, nmFilial from tbgFilial"
                          " where (:fa = 0 or idFilialAdministrativa = :fa) and (:reg = 0 or idRegional = :reg)"
                          " and (:emp = 0 or idEmpresa = :emp) order by nmFilial");
}

// The left join keeps users without a branch while all three parameters are 0. Any nonzero filter
// drops them, since a comparison with a null branch, administrative branch or regional is not
// true.
QString SqlUsuarios()
{
    return QStringLiteral("select U.idUsuario, U.nmLogin || ' - ' || trim(U.nmUsuario) as nmUsuario"
                          " from vwUsuario U left join tbgFilial F on F.idFilial = U.idFilial"
                          " where (:fa = 0 or F.idFilialAdministrativa = :fa) and (:fil = 0 or U.idFilial = :fil)"
                          " and (:reg = 0 or F.idRegional = :reg) order by U.nmLogin");
}

QString SqlEmpresas()
{
    return QStringLiteral("select idEmpresa, nmRazaoSocial from tbgEmpresa where not flDesativado order by nmRazaoSocial");
}

// Unlike SqlEmpresas, this keeps only companies having a branch with idRamoDeAtividade = 1. The
// join repeats a company for each such branch, and the group by brings it back to one row.
QString SqlEmpresasDosRamos()
{
    return QStringLiteral("select E.idEmpresa, E.nmRazaoSocial from tbgEmpresa E join tbgFilial F on E.idEmpresa = F.idEmpresa"
                          " where F.idRamoDeAtividade = 1 and not E.flDesativado"
                          " group by E.idEmpresa, E.nmRazaoSocial order by E.nmRazaoSocial");
}

// First step of a narrowing chain: regionals depend on the chosen companies, administrative
// branches on companies and regionals, and branches on all three. The caller binds :emp here as a
// list of keys, not as the single number that SqlFiliaisAdm expects.
QString SqlRegionaisDosRamos()
{
    return QStringLiteral("select R.idRegional, R.nmRegional from tbgRegional R join tbgFilial F on R.idRegional = F.idRegional"
                          " where F.idRamoDeAtividade = 1 and not R.flDesativada") +
           lista(QStringLiteral("F.idEmpresa"), QStringLiteral("emp")) +
           QStringLiteral(" group by R.idRegional, R.nmRegional order by R.nmRegional");
}

// The company and regional are tested on the branch, not on the administrative branch itself, so
// one appears when at least one of its branches meets all the conditions at once.
QString SqlFiliaisAdmDosRamos()
{
    return QStringLiteral("select FA.idFilialAdministrativa, FA.nmFilialAdministrativa from tbgFilialAdministrativa FA"
                          " join tbgFilial F on FA.idFilialAdministrativa = F.idFilialAdministrativa"
                          " where F.idRamoDeAtividade = 1 and not FA.flDesativada") +
           lista(QStringLiteral("F.idEmpresa"), QStringLiteral("emp")) +
           lista(QStringLiteral("F.idRegional"), QStringLiteral("reg")) +
           QStringLiteral(" group by FA.idFilialAdministrativa, FA.nmFilialAdministrativa order by FA.nmFilialAdministrativa");
}

// Reads a single table, so no grouping is needed. The parameters :emp, :reg and :fa are lists, as
// in the two functions before it.
QString SqlFiliaisDosRamos()
{
    return QStringLiteral("select F.idFilial, F.nmFilial from tbgFilial F where F.idRamoDeAtividade = 1") +
           lista(QStringLiteral("F.idEmpresa"), QStringLiteral("emp")) +
           lista(QStringLiteral("F.idRegional"), QStringLiteral("reg")) +
           lista(QStringLiteral("F.idFilialAdministrativa"), QStringLiteral("fa")) +
           QStringLiteral(" order by F.nmFilial");
}

} // namespace contratos
