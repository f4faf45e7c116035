/*
 * Answers in one query what may be done with the dependants of a contract. The query derives the
 * contract's cycle from its adhesion dates, counts the dependants against it and sums up the
 * single services. The code after it copies that row into the result and then combines counts,
 * limits and the session's permissions into yes/no answers. Nothing is written, so the answers
 * hold for the moment of the call and must be asked for again once a dependant or service changes.
 */
#include "contracts/servicos/RegrasDependentes.h"
#include "contracts/contrato/OperacoesContrato.h"

#include "core/SessaoUsuario.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"

namespace servicos {

TRegrasDependentes VerificaRegrasDependentes(const TSessaoUsuario &sessao, int idContrato, int idPessoaSelecionada)
{
    // The named queries build on each other: c picks the dates, ciclo the cycle start, ciclo2 the
    // start used for counting, and dep the dependants with their dates of death. unico aggregates
    // without a group by, so it gives one row even for a contract with no single service, and the
    // cross join cannot drop the cycle row.
    TRegrasDependentes r;
    // `inicio` counts from the new adhesion, else the adhesion; on the two-year cycle the counts of
    // dependants and additional ones take the new adhesion alone (`inicioContagem`), so without one only
    // the living count. A cycle without a base date has no start, and no death falls after or before it.
    auto q = db::NovaQuery(QStringLiteral(
        "with c as ("
        "  select fnFilialTemRegra(C.idFilial, 'CicloContrato4Anos') as fl4, N.dtNovaAdesao::date as nova,"
        "         coalesce(N.dtNovaAdesao, C.dtAdesao)::date as base"
        "    from cntContrato C left join vwContratoAdesao N on N.idContrato = C.idContrato"
        "   where C.idContrato = :c),"
        "ciclo as ("
        "  select c.fl4, case when c.base is not null then fnInicioCicloContrato(c.base, c.fl4, current_date) end as inicio,"
        "         case when c.fl4 then c.base else c.nova end as baseContagem from c),"
        "ciclo2 as ("
        "  select ciclo.*, case when baseContagem is not null"
        "                       then fnInicioCicloContrato(baseContagem, fl4, current_date) end as inicioContagem from ciclo),"
        "dep as ("
        "  select coalesce(D.flAdicional, false) as adicional, P.dtFalecimento::date as morte"
        "    from cntDependente D join vwPessoa P on P.idPessoa = D.idPessoa where D.idContrato = :c),"
        "unico as ("
        "  select count(*) as qtd, max(S.qtDependentes) as limiteDep, max(S.qtDependentesAdicionais) as limiteAdic,"
        "         max(SC.dtAdesao)::date as adesao"
        "    from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
        "   where SC.idContrato = :c and S.flUnico)"
        "select k.inicio, unico.qtd as qtdServicosCadastrados, unico.limiteDep, unico.limiteAdic,"
        "       unico.adesao as dtAdesaoServicoUnico,"
        "  (select count(*) from dep where not adicional and (morte is null or morte > k.inicioContagem)) as QtdDep,"
        "  (select count(*) from dep where adicional and (morte is null or morte > k.inicioContagem)) as QtdAdic,"
        "  (select count(*) from dep where not adicional and morte > k.inicio) as QtdDepFalecidoCiclo,"
        "  exists (select 1 from cntDependente D join vwPessoa P on P.idPessoa = D.idPessoa"
        "            join cntContrato C2 on C2.idContrato = D.idContrato"
        "            left join vwContratoAdesao N2 on N2.idContrato = C2.idContrato"
        "           where D.idPessoa = :p"
        "             and P.dtFalecimento::date < fnInicioCicloContrato(coalesce(N2.dtNovaAdesao, C2.dtAdesao)::date,"
        "                                                               k.fl4, current_date)) as flForaCiclo,"
        "  (select count(*) from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
        "    where SC.idContrato = :c and S.flTaxaDoFunerario) as PossuiTaxaFunerario"
        "  from ciclo2 k cross join unico"),
        nullptr, {{QStringLiteral("c"), idContrato}, {QStringLiteral("p"), idPessoaSelecionada}});
    // There is no row only when the contract id is not found. The defaults then stand: counts and
    // limits 0, PodeInserirDependentes false, and the permissions not consulted.
    if (q->isEmpty())
        return r;
    auto f = [&q](const char *n) { return q->fieldByName(QString::fromLatin1(n)); };
    r.inicioCiclo = f("inicio").asDate();
    r.QtdDep = f("QtdDep").asInteger();
    r.QtdAdic = f("QtdAdic").asInteger();
    r.QtdDepFalecidoCiclo = f("QtdDepFalecidoCiclo").asInteger();
    // Without a selected person the flag is forced to false. The cycle length is that of this
    // contract's branch (k.fl4), even for the person's other contracts, while the base date is
    // each contract's own.
    r.DependenteFalecidoForaCiclo = idPessoaSelecionada > 0 && f("flForaCiclo").asBoolean();
    r.qtdServicosCadastrados = f("qtdServicosCadastrados").asInteger();
    r.LimiteDep = f("limiteDep").asInteger();
    r.LimiteAdic = f("limiteAdic").asInteger();
    r.dtAdesaoServicoUnico = f("dtAdesaoServicoUnico").asDate();
    r.PossuiTaxaFunerario = f("PossuiTaxaFunerario").asInteger();
    r.IncluirDepIlimitados = sessao.TemPermissao(op::IncluirDependentesIlimitados);
    // The comparison is strict because it asks for room for one more: with LimiteDep 5, a QtdDep
    // of 4 allows another and 5 does not. IncluirDepIlimitados is reported beside it and does not
    // change it.
    r.PodeInserirDependentes = r.QtdDep < r.LimiteDep;
    // Deaths inside the cycle free their places here: with QtdDep 5, QtdDepFalecidoCiclo 1 and
    // LimiteDep 5, 4 < 5 holds although PodeInserirDependentes is false.
    r.PodeDesmarcarAdicionalRegra3Grau = r.QtdDep - r.QtdDepFalecidoCiclo < r.LimiteDep;
    // These two are negated permissions: true means that the action is refused.
    r.NaoIncluiDependente = !sessao.TemPermissao(op::IncluirDependente);
    r.NaoAlteraDependente = !sessao.TemPermissao(op::AlterarDependente);
    return r;
}

} // namespace servicos
