/*
 * Opens the partner network's report queries by joining SQL fragments and binding a map of named
 * values. The public functions pick a select list, add a shared from/where fragment or their own,
 * append a branch condition, and pass the text to abre, which loads and opens the caller's query.
 * The fragments depend on one another through table aliases such as C, K and U and through
 * parameter names, so renaming either means checking the functions that use the fragment. Nothing
 * is returned: the result is the open query, left to the caller to read.
 */
#include "partners/convenios/RelatoriosConveniados.h"

#include "core/db/Query.h"

#include <QStringList>

namespace conveniados {

namespace {

// A branch the logged user sees: the user's own branch or one of the visibility list.
QString visivel(const char *coluna)
{
    return QStringLiteral("(%1 = (select UL.idFilial from vwUsuario UL where UL.idUsuario = :logado)"
                          " or exists (select 1 from segVisibilidadeFilial VL where VL.idUsuario = :logado and VL.idFilial = %1))")
        .arg(QLatin1String(coluna));
}

// A branch filter: the chosen branch, or any branch the user sees.
QString filial(const char *coluna)
{
    return QStringLiteral(" and (case when :idFilial = 0 then %2 else %1 = :idFilial end)")
        .arg(QLatin1String(coluna), visivel(coluna));
}

// Closing first lets a query that is already open be reused for another report. The SQL text is
// set before the binds because the parameter names come from it.
void abre(db::Query &q, const QString &sql, const QVariantMap &params)
{
    q.close();
    q.setSQL(sql);
    q.setModoRelatorio(true);
    q.bind(params);
    q.open();
}

// One map serves the period reports, though a given statement may use just some of the names; the
// guide reports, for example, have no :idCidade. A new filter field needs an entry here as well as
// a condition in the SQL.
QVariantMap periodo(const FiltroPeriodo &f)
{
    return {{QStringLiteral("idFilial"), f.idFilial},
            {QStringLiteral("idConveniado"), f.idConveniado},
            {QStringLiteral("idUsuario"), f.idUsuario},
            {QStringLiteral("idCidade"), f.idCidade},
            {QStringLiteral("logado"), f.idUsuarioLogado},
            {QStringLiteral("de"), f.de},
            {QStringLiteral("ate"), f.ate}};
}

// Yields one row per combination of service, partner address and agreement in force, so a partner
// with two addresses appears twice for the same service. The inner joins leave out partners that
// have no address, no branch or no agreement covering today. Zero keys and an empty service array
// turn their conditions off.
const char *kServicos =
    "  from conServico S"
    "  join conServicoConveniado SC on SC.idServico = S.idServico and not SC.flDesativado"
    "  join conConveniado C on C.idConveniado = SC.idConveniado"
    "  join conEnderecoConveniado EC on EC.idConveniado = C.idConveniado"
    "  join vwEndereco E on E.idLogradouro = EC.idLogradouro"
    "  join conConvenio CV on CV.idConveniado = C.idConveniado"
    "       and CV.dtInicio <= current_date and CV.dtFim >= current_date"
    "  join tbgFilial F on F.idFilial = C.idFilial"
    " where (:idCidade = 0 or E.idCidade = :idCidade)"
    "   and (:idBairro = 0 or E.idBairro = :idBairro)"
    "   and (:idRegional = 0 or F.idRegional = :idRegional)"
    "   and (cardinality(cast(:servicos as integer[])) = 0 or S.idServico = any(cast(:servicos as integer[])))";

// An empty list is sent as "{}", whose cardinality of 0 means no restriction on services; 4 and 9
// are sent as "{4,9}".
QVariantMap servicos(const FiltroListaServicos &f)
{
    QStringList ids;
    for (int id : f.servicos)
        ids << QString::number(id);
    return {{QStringLiteral("idCidade"), f.idCidade},     {QStringLiteral("idBairro"), f.idBairro},
            {QStringLiteral("idRegional"), f.idRegional}, {QStringLiteral("idFilial"), f.idFilial},
            {QStringLiteral("logado"), f.idUsuarioLogado},
            {QStringLiteral("servicos"), QStringLiteral("{") + ids.join(QLatin1Char(',')) + QStringLiteral("}")}};
}

// The city of the partner's newest address.
const char *kCidadeConveniado =
    "(select E.nmCidade from conEnderecoConveniado EC join vwEndereco E on E.idLogradouro = EC.idLogradouro"
    "  where EC.idConveniado = C.idConveniado order by EC.idEnderecoConveniado desc limit 1)";

} // namespace

// Distinct merges the repeats that arise when several agreements of a partner are in force.
// PostgreSQL then accepts just sort keys present in the select list, so a new sort key has to be
// selected too.
void AbreListaServicos(db::Query &q, const FiltroListaServicos &f)
{
    abre(q,
         QStringLiteral("select distinct S.idServico, S.nmServico, C.nmConveniado, trim(E.nmLogradouro) as nmLogradouro,"
                        "       EC.nnEndereco, E.nmBairro, E.nmCidade, E.sgEstado, C.dsTelefone1, C.dsTelefone2")
             + QLatin1String(kServicos) + filial("C.idFilial")
             + QStringLiteral(" order by S.nmServico, S.idServico, E.nmCidade, E.nmBairro, nmLogradouro, C.nmConveniado"),
         servicos(f));
}

// Qtd counts joined rows of the shared fragment, not distinct partners: a partner offering the
// service at two addresses adds 2.
void AbreResumoServicos(db::Query &q, const FiltroListaServicos &f)
{
    abre(q,
         QStringLiteral("select S.idServico, S.nmServico, count(*) as Qtd") + QLatin1String(kServicos) + filial("C.idFilial")
             + QStringLiteral(" group by S.idServico, S.nmServico order by S.nmServico"),
         servicos(f));
}

// Gives one row per speciality and partner address, with the same company logo repeated on each.
// The branch case is tried in order: with idFilial = 5 and filiais {3,4}, branch 5 wins; with
// idFilial = 0, branches 3 and 4 apply; with both unset, the visible branches do.
void AbreProfissionais(db::Query &q, const FiltroProfissionais &f)
{
    QStringList ids;
    for (int id : f.filiais)
        ids << QString::number(id);
    // A template applied to two columns. Null and numbers outside 1 to 3 end in the else text.
    const QString nivel = QStringLiteral("case %1 when 1 then 'Bronze' when 2 then 'Prata' when 3 then 'Ouro' else 'Não Informado' end");
    abre(q,
         QStringLiteral("select ES.idEspecialidade, ES.nmEspecialidade, C.idConveniado as idProfissional, C.nmConveniado as nmProfissional,"
                        "       EC.idLogradouro, trim(E.nmLogradouro) as nmLogradouro, EC.nnEndereco, EC.dsComplemento, E.nmBairro,"
                        "       E.nmCidade, E.sgEstado,"
                        "       (select I.imagem2 from vwUsuario U join tbgFilial FU on FU.idFilial = U.idFilial"
                        "          join tbgEmpresa EM on EM.idEmpresa = FU.idEmpresa join tbgImagem I on I.idImagem = EM.idImagemLogomarca"
                        "         where U.idUsuario = :logado) as ImagemEmpresa, ")
             + nivel.arg(QStringLiteral("C.destaqueSite")) + QStringLiteral(" as destaqueSite, ")
             + nivel.arg(QStringLiteral("C.destaqueApp"))
             + QStringLiteral(" as destaqueApp"
                              "  from conEspecialidade ES"
                              "  join conEspecialidadeConveniado EP on EP.idEspecialidade = ES.idEspecialidade"
                              "  join conConveniado C on C.idConveniado = EP.idConveniado"
                              "  join conEnderecoConveniado EC on EC.idConveniado = C.idConveniado"
                              "  join vwEndereco E on E.idLogradouro = EC.idLogradouro"
                              " where (:idEspecialidade = 0 or ES.idEspecialidade = :idEspecialidade)"
                              "   and (:idProfissional = 0 or C.idConveniado = :idProfissional)"
                              "   and (:idCidade = 0 or E.idCidade = :idCidade)"
                              "   and (:idBairro = 0 or E.idBairro = :idBairro)"
                              "   and (case when :idFilial <> 0 then C.idFilial = :idFilial"
                              "             when cardinality(cast(:filiais as integer[])) > 0 then C.idFilial = any(cast(:filiais as integer[]))"
                              "             else ") + visivel("C.idFilial") + QStringLiteral(" end)"
                              " order by ES.nmEspecialidade, C.nmConveniado, E.sgEstado, E.nmCidade, E.nmBairro, nmLogradouro"),
         {{QStringLiteral("idFilial"), f.idFilial}, {QStringLiteral("idEspecialidade"), f.idEspecialidade},
          {QStringLiteral("idProfissional"), f.idProfissional}, {QStringLiteral("idCidade"), f.idCidade},
          {QStringLiteral("idBairro"), f.idBairro}, {QStringLiteral("logado"), f.idUsuarioLogado},
          {QStringLiteral("filiais"), QStringLiteral("{") + ids.join(QLatin1Char(',')) + QStringLiteral("}")}});
}

// Unlike the service filter, an empty list here matches nothing, because there is no cardinality
// test: "= any" over an empty array is false for each partner.
void AbreClassificacao(db::Query &q, const QList<int> &classificacoes, int idUsuarioLogado)
{
    QStringList ids;
    for (int c : classificacoes)
        ids << QString::number(c);
    abre(q,
         QStringLiteral("select C.nmConveniado, C.dsTelefone1, C.dsEmail, C.nnQualificacao from conConveniado C"
                        " where C.nnQualificacao = any(cast(:classes as integer[])) and ") + visivel("C.idFilial")
             + QStringLiteral(" order by C.nnQualificacao desc, C.nmConveniado"),
         {{QStringLiteral("classes"), QStringLiteral("{") + ids.join(QLatin1Char(',')) + QStringLiteral("}")},
          {QStringLiteral("logado"), idUsuarioLogado}});
}

// The left joins keep services performed without a registered partner or partner service; these
// show 'NÃO INFORMADO' and the free text of dsServicoRealizado. The branch test is written out
// instead of using filial() because with no branch chosen it must let a null C.idFilial through.
// Once a branch is chosen, those rows drop out. Sorting uses the SR.dtRealizado column, since the
// selected dtRealizado is text starting with the day.
void AbreAtendimentos(db::Query &q, const FiltroPeriodo &f)
{
    abre(q,
         QStringLiteral("select SR.idServicoRealizado, to_char(SR.dtRealizado, 'DD/MM/YYYY') as dtRealizado, SR.vlServico,"
                        "       SR.vlSemDesconto, K.cdContrato, coalesce(C.idConveniado, 0) as idConveniado,"
                        "       coalesce(C.nmConveniado, 'NÃO INFORMADO') as nmConveniado,"
                        "       case when SR.idServicoConveniado is not null then S.dsServico else SR.dsServicoRealizado end as dsServico,"
                        "       P.nmPessoa, ")
             + QLatin1String(kCidadeConveniado)
             + QStringLiteral(" as nmCidade"
                              "  from conServicoRealizado SR"
                              "  left join conServicoConveniado SC on SC.idServicoConveniado = SR.idServicoConveniado"
                              "  left join conServico S on S.idServico = SC.idServico"
                              "  left join conConveniado C on C.idConveniado = SR.idConveniado"
                              "  join cntContrato K on K.idContrato = SR.idContrato"
                              "  join vwPessoa P on P.idPessoa = SR.idPessoa"
                              " where SR.dtRealizado >= :de and SR.dtRealizado < cast(:ate as date) + 1"
                              "   and (:idConveniado = 0 or SR.idConveniado = :idConveniado)"
                              "   and (case when :idFilial = 0 then C.idFilial is null or ") + visivel("C.idFilial") + QStringLiteral(
                              "             else C.idFilial = :idFilial end)"
                              " order by coalesce(C.idConveniado, 0), SR.dtRealizado"),
         periodo(f));
}

namespace {
// The end date is made inclusive by comparing with the following day: with :ate on 31 March, a
// service at 23:59 that day counts and one at 00:00 on 1 April does not. The callers restrict by
// K.idFilial, and the contract is an inner join, so rows without a partner survive the branch
// filter here.
const char *kLogin =
    "  from conServicoRealizado SR"
    "  left join conServicoConveniado SC on SC.idServicoConveniado = SR.idServicoConveniado"
    "  left join conServico S on S.idServico = SC.idServico"
    "  left join conConveniado C on C.idConveniado = SR.idConveniado"
    "  join cntContrato K on K.idContrato = SR.idContrato"
    " where SR.dtRealizado >= :de and SR.dtRealizado < cast(:ate as date) + 1"
    "   and (:idConveniado = 0 or SR.idConveniado = :idConveniado)";
}

// Grouping by idConveniado as well as the name keeps partners of the same name apart and makes the
// city subquery valid. Rows without a partner share one null key and are counted together for each
// service text. The coalesce in the group by must stay identical to the one selected.
void AbreAtendimentosLoginAnalitico(db::Query &q, const FiltroPeriodo &f)
{
    abre(q,
         QStringLiteral("select coalesce(C.nmConveniado, 'Não Informado') as nmConveniado,"
                        "       coalesce(S.nmServico, SR.dsServicoRealizado) as dsServico, count(*) as Qtd, ")
             + QLatin1String(kCidadeConveniado) + QStringLiteral(" as nmCidade") + QLatin1String(kLogin) + filial("K.idFilial")
             + QStringLiteral(" group by C.idConveniado, C.nmConveniado, coalesce(S.nmServico, SR.dsServicoRealizado)"
                              " order by nmConveniado, dsServico"),
         periodo(f));
}

// Same rows as the analytic version without the split by service, so for equal filters a partner's
// Qtd here is the sum of its Qtd values there.
void AbreAtendimentosLoginResumo(db::Query &q, const FiltroPeriodo &f)
{
    abre(q,
         QStringLiteral("select coalesce(C.nmConveniado, 'Não Informado') as nmConveniado, count(*) as Qtd, ")
             + QLatin1String(kCidadeConveniado) + QStringLiteral(" as nmCidade") + QLatin1String(kLogin) + filial("K.idFilial")
             + QStringLiteral(" group by C.idConveniado, C.nmConveniado order by nmConveniado"),
         periodo(f));
}

namespace {
// The partner is reached through the guide's agreement, and U is the user who issued the guide.
// These are inner joins, so a guide lacking any of the linked records is left out of both guide
// reports.
const char *kGuias =
    "  from conGuia G"
    "  join conConvenio CV on CV.idConvenio = G.idConvenio"
    "  join conConveniado C on C.idConveniado = CV.idConveniado"
    "  join vwUsuario U on U.idUsuario = G.idUsuario"
    "  join cntContrato K on K.idContrato = G.idContrato"
    "  join tbgPessoa P on P.idPessoa = G.idPessoaPaciente"
    " where G.dtEmissao >= :de and G.dtEmissao < cast(:ate as date) + 1"
    "   and (:idConveniado = 0 or C.idConveniado = :idConveniado)";
}

// Filters by U.idFilial, the issuing user's branch, and not by the branch of the contract or the
// partner.
void AbreGuiasAnalitico(db::Query &q, const FiltroPeriodo &f)
{
    abre(q,
         QStringLiteral("select C.nmConveniado, G.nnGuia, G.dtEmissao, K.cdContrato, P.nmPessoa as nmPaciente,"
                        "       U.nmFilial, U.nmUsuario")
             + QLatin1String(kGuias) + filial("U.idFilial")
             + QStringLiteral(" order by C.nmConveniado, G.dtEmissao"),
         periodo(f));
}

// C.idConveniado takes part in the grouping without being selected, so two partners with one name
// in the same branch give two lines.
void AbreGuiasSintetico(db::Query &q, const FiltroPeriodo &f)
{
    abre(q,
         QStringLiteral("select U.nmFilial, C.nmConveniado, count(*) as Qtd") + QLatin1String(kGuias) + filial("U.idFilial")
             + QStringLiteral(" group by U.nmFilial, C.idConveniado, C.nmConveniado order by U.nmFilial, C.nmConveniado"),
         periodo(f));
}

// The address join repeats a visit for each address of the partner and omits partners without one;
// a chosen city keeps just the addresses in it. The sort names V.dtVisita because the output
// dtVisita is day-first text, in which 02/03 would come before 15/01.
void AbreVisitas(db::Query &q, const FiltroPeriodo &f)
{
    abre(q,
         QStringLiteral("select E.nmCidade, C.nmConveniado, to_char(V.dtVisita, 'DD/MM/YYYY') as dtVisita, U.nmUsuario,"
                        "       V.dsObservacao"
                        "  from conConveniadoVisita V"
                        "  join vwUsuario U on U.idUsuario = V.idUsuarioVisita"
                        "  join conConveniado C on C.idConveniado = V.idConveniado"
                        "  join conEnderecoConveniado EC on EC.idConveniado = C.idConveniado"
                        "  join vwEndereco E on E.idLogradouro = EC.idLogradouro"
                        " where V.dtVisita >= :de and V.dtVisita < cast(:ate as date) + 1"
                        "   and (:idCidade = 0 or E.idCidade = :idCidade)"
                        "   and (:idUsuario = 0 or V.idUsuarioVisita = :idUsuario)")
             + filial("C.idFilial") + QStringLiteral(" order by U.nmUsuario, E.nmCidade, V.dtVisita"),
         periodo(f));
}

namespace {
// The period applies to the agreement's start, so a partner with two agreements starting within it
// yields two rows. The left join on users keeps partners with no registering user as long as
// :idUsuario is 0.
const char *kCadastrados =
    "  from conConvenio CV"
    "  join conConveniado C on C.idConveniado = CV.idConveniado"
    "  left join tbgFilial F on F.idFilial = C.idFilial"
    "  left join vwUsuario U on U.idUsuario = C.idUsuarioCadastro"
    " where CV.dtInicio >= :de and CV.dtInicio < cast(:ate as date) + 1"
    "   and (:idUsuario = 0 or C.idUsuarioCadastro = :idUsuario)";
}

// The sort repeats the coalesce so that rows without a user gather under 'SEM INFORMAÇÃO' in its
// alphabetical place.
void AbreCadastradosAnalitico(db::Query &q, const FiltroPeriodo &f)
{
    abre(q,
         QStringLiteral("select C.nmConveniado, C.idConveniado, CV.dtInicio, CV.dtFim,"
                        "       coalesce(F.nmFilial, 'SEM INFORMAÇÃO') as nmFilial,"
                        "       coalesce(U.nmUsuario, 'SEM INFORMAÇÃO') as nmUsuario")
             + QLatin1String(kCadastrados) + filial("C.idFilial")
             + QStringLiteral(" order by coalesce(U.nmUsuario, 'SEM INFORMAÇÃO'), CV.dtInicio, C.nmConveniado"),
         periodo(f));
}

// Qtd counts agreements rather than partners, grouped by the displayed user name; "order by 1"
// sorts on that first output column.
void AbreCadastradosResumo(db::Query &q, const FiltroPeriodo &f)
{
    abre(q,
         QStringLiteral("select coalesce(U.nmUsuario, 'SEM INFORMAÇÃO') as nmUsuario, count(*) as Qtd")
             + QLatin1String(kCadastrados) + filial("C.idFilial")
             + QStringLiteral(" group by coalesce(U.nmUsuario, 'SEM INFORMAÇÃO') order by 1"),
         periodo(f));
}

} // namespace conveniados
