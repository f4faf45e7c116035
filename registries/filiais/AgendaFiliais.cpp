/*
 * Selects the data for the branch address book and prepares its report. AbreEmpresas and
 * AbreFiliais feed the choices offered to the user, whose ticks are gathered in a TAgendaFiltro.
 * PreparaRelatorio then loads the template, opens the dataset with that filter and passes the six
 * display choices as report variables. The block titles, the variable names and the exibe array
 * are tied together by position alone.
 */
#include "registries/filiais/AgendaFiliais.h"
#include "core/db/SqlText.h"
#include "registries/comum/Rotinas.h"
#include "core/ServicosPrograma.h"
#include "core/db/Query.h"
#include "core/report/Report.h"

const QString AgendaFiliais::Template = QStringLiteral("AgendaFilial");

QStringList AgendaFiliais::Informacoes()
{
    return {QStringLiteral("EMPRESA"), QStringLiteral("CNPJ"), QStringLiteral("ENDEREÇO"),
            QStringLiteral("TELEFONES"), QStringLiteral("E-MAIL"), QStringLiteral("TIPO FILIAL")};
}

// Entry i belongs to entry i of Informacoes and to exibe[i], so a block must be added, removed or
// moved in all three at once.
QStringList AgendaFiliais::NomesDasVariaveis()
{
    return {QStringLiteral("exibeEmpresa"), QStringLiteral("exibeCNPJ"), QStringLiteral("exibeEndereco"),
            QStringLiteral("exibeTelefones"), QStringLiteral("exibeEmail"), QStringLiteral("exibeTipoFilial")};
}

// An empty array has cardinality 0, which switches the regional condition off. Using exists rather
// than a join keeps one row per company: with three branches in regional 2, it is still listed
// once.
void AgendaFiliais::AbreEmpresas(db::Query &q, const QList<int> &regionais)
{
    q.close();
    q.setSQL(QStringLiteral("select E.idEmpresa, trim(E.nmRazaoSocial) as nmRazaoSocial from tbgEmpresa E"
                            " where E.flDesativado = false and (cardinality(cast(:reg as integer[])) = 0"
                            " or exists (select 1 from tbgFilial F where F.idEmpresa = E.idEmpresa"
                            " and F.idRegional = any (cast(:reg as integer[]))))"
                            " order by E.nmRazaoSocial"));
    // Drops bindings left in a reused query before the new ones are set.
    q.clearParams();
    q.bind(QStringLiteral("reg"), db::ArrayDeChaves(regionais));
    q.open();
}

// The two restrictions are independent and both must hold: regionals {2} with no companies gives
// every branch of regional 2, and adding company {5} leaves those of regional 2 that belong to
// company 5.
void AgendaFiliais::AbreFiliais(db::Query &q, const QList<int> &regionais, const QList<int> &empresas)
{
    q.close();
    q.setSQL(QStringLiteral("select F.idFilial, trim(F.nmFilial) as nmFilial from tbgFilial F"
                            " where (cardinality(cast(:reg as integer[])) = 0 or F.idRegional = any (cast(:reg as integer[])))"
                            " and (cardinality(cast(:emp as integer[])) = 0 or F.idEmpresa = any (cast(:emp as integer[])))"
                            " order by F.nmFilial"));
    q.clearParams();
    q.bind(QStringLiteral("reg"), db::ArrayDeChaves(regionais));
    q.bind(QStringLiteral("emp"), db::ArrayDeChaves(empresas));
    q.open();
}

// The three lists combine with "and": regional {1} with branch {9} returns nothing if branch 9 is
// in regional 2. The inner joins also require a branch to have its address, regional, company and
// type.
void AgendaFiliais::AbreRelatorio(db::Query &q, const TAgendaFiltro &f)
{
    q.close();
    q.setSQL(QStringLiteral(
        "select R.nmRegional, F.nmFilial, F.cdTelefones, F.celCorporativo, F.celCorporativoGerente,"
        " rtrim(V.nmLogradouro) || ', ' || rtrim(coalesce(F.nnEndereco, '')) || '  -  ' || rtrim(coalesce(V.nmBairro, ''))"
        " || ', ' || rtrim(coalesce(V.nmCidade, '')) || ' - ' || rtrim(coalesce(V.sgEstado, '')) || ', '"
        " || coalesce(V.cdCEP, '') as Endereco,"
        " rtrim(F.dsComplemento) as dsComplemento, rtrim(F.cdEmail) as cdEmail, rtrim(E.nmRazaoSocial) as Empresa,"
        " formatarCNPJ(F.cdCNPJ) as cdCNPJ, T.nmTipoFilial"
        " from tbgFilial F join vwEndereco V on V.idLogradouro = F.idLogradouro"
        " join tbgRegional R on R.idRegional = F.idRegional join tbgEmpresa E on E.idEmpresa = F.idEmpresa"
        " join TbgTipoFilial T on T.idTipoFilial = F.idTipoFilial"
        " where E.flDesativado = false"
        " and (cardinality(cast(:reg as integer[])) = 0 or F.idRegional = any (cast(:reg as integer[])))"
        " and (cardinality(cast(:emp as integer[])) = 0 or F.idEmpresa = any (cast(:emp as integer[])))"
        " and (cardinality(cast(:fil as integer[])) = 0 or F.idFilial = any (cast(:fil as integer[])))"
        " order by R.nmRegional, F.nmFilial"));
    q.clearParams();
    q.bind(QStringLiteral("reg"), db::ArrayDeChaves(f.regionais));
    q.bind(QStringLiteral("emp"), db::ArrayDeChaves(f.empresas));
    q.bind(QStringLiteral("fil"), db::ArrayDeChaves(f.filiais));
    q.open();
}

QMap<QString, QString> AgendaFiliais::Flags(const TAgendaFiltro &f)
{
    QMap<QString, QString> out;
    const QStringList nomes = NomesDasVariaveis();
    // Ticking just the first and third blocks gives exibeEmpresa and exibeEndereco "1" and the
    // other four "0". The loop runs over the names, so there must not be more of them than exibe
    // has entries.
    for (int i = 0; i < nomes.size(); ++i)
        out.insert(nomes[i], f.exibe[i] ? QStringLiteral("1") : QStringLiteral("0"));
    return out;
}

bool AgendaFiliais::PreparaRelatorio(TServicosPrograma &servicos, report::Report &r, db::Query &q,
                                     const TAgendaFiltro &f)
{
    // Loading comes first, so a missing template leaves q untouched and costs no query.
    if (!servicos.CarregaRelatorio(Template, r))
        return false;
    AbreRelatorio(q, f);
    // The report receives the address of q, so the caller must keep the query alive and open until
    // the report has been produced.
    r.setDataset(QStringLiteral("frxDBDataset1"), &q);
    const auto flags = Flags(f);
    for (auto it = flags.begin(); it != flags.end(); ++it)
        r.setVariable(it.key(), it.value());
    return true;
}
