#include "contracts/servicos/RegrasDependentes.h"

#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"

namespace servicos {

TRegrasDependentes VerificaRegrasDependentes(int idContrato, int idPessoaSelecionada)
{
    TRegrasDependentes r;
    auto q = db::NovaQuery(QStringLiteral(
        "with ciclo as ("
        "  select fnInicioCicloContrato(coalesce(N.dtNovaAdesao, C.dtAdesao)::date,"
        "                               fnFilialTemRegra(C.idFilial, 'CicloContrato4Anos'), current_date) as inicio"
        "    from cntContrato C left join vwContratoNovaAdesao N on N.idContrato = C.idContrato"
        "   where C.idContrato = :c)"
        "select ciclo.inicio,"
        "  (select count(*) from cntDependente D join vwPessoa P on P.idPessoa = D.idPessoa"
        "    where D.idContrato = :c and not coalesce(D.flAdicional, false)"
        "      and (P.dtFalecimento is null or P.dtFalecimento::date > ciclo.inicio)) as QtdDep,"
        "  (select count(*) from cntDependente D join vwPessoa P on P.idPessoa = D.idPessoa"
        "    where D.idContrato = :c and coalesce(D.flAdicional, false)"
        "      and (P.dtFalecimento is null or P.dtFalecimento::date > ciclo.inicio)) as QtdAdic,"
        "  (select count(*) from cntDependente D join vwPessoa P on P.idPessoa = D.idPessoa"
        "    where D.idContrato = :c and not coalesce(D.flAdicional, false) and P.dtFalecimento::date > ciclo.inicio) as QtdDepFalecidoCiclo,"
        "  exists (select 1 from cntDependente D join vwPessoa P on P.idPessoa = D.idPessoa"
        "            join cntContrato C2 on C2.idContrato = D.idContrato"
        "            left join vwContratoNovaAdesao N2 on N2.idContrato = C2.idContrato"
        "           where D.idPessoa = :p and P.dtFalecimento is not null"
        "             and P.dtFalecimento::date < fnInicioCicloContrato(coalesce(N2.dtNovaAdesao, C2.dtAdesao)::date,"
        "                   (select fnFilialTemRegra(C.idFilial, 'CicloContrato4Anos') from cntContrato C where C.idContrato = :c),"
        "                   current_date)) as flForaCiclo,"
        "  (select count(*) from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
        "    where SC.idContrato = :c and S.flUnico) as qtdServicosCadastrados,"
        "  (select coalesce(max(S.qtDependentes), 0) from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
        "    where SC.idContrato = :c and S.flUnico) as LimiteDep,"
        "  (select coalesce(max(S.qtDependentesAdicionais), 0) from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
        "    where SC.idContrato = :c and S.flUnico) as LimiteAdic,"
        "  (select max(SC.dtAdesao) from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
        "    where SC.idContrato = :c and S.flUnico) as dtAdesaoServicoUnico,"
        "  (select count(*) from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
        "    where SC.idContrato = :c and S.flTaxaDoFunerario) as PossuiTaxaFunerario"
        "  from ciclo"),
        nullptr, {{QStringLiteral("c"), idContrato}, {QStringLiteral("p"), idPessoaSelecionada}});
    if (q->isEmpty())
        return r;
    r.inicioCiclo = q->fieldByName(QStringLiteral("inicio")).asDate();
    r.QtdDep = q->fieldByName(QStringLiteral("QtdDep")).asInteger();
    r.QtdAdic = q->fieldByName(QStringLiteral("QtdAdic")).asInteger();
    r.QtdDepFalecidoCiclo = q->fieldByName(QStringLiteral("QtdDepFalecidoCiclo")).asInteger();
    r.DependenteFalecidoForaCiclo = idPessoaSelecionada > 0 && q->fieldByName(QStringLiteral("flForaCiclo")).asBoolean();
    r.qtdServicosCadastrados = q->fieldByName(QStringLiteral("qtdServicosCadastrados")).asInteger();
    r.LimiteDep = q->fieldByName(QStringLiteral("LimiteDep")).asInteger();
    r.LimiteAdic = q->fieldByName(QStringLiteral("LimiteAdic")).asInteger();
    r.dtAdesaoServicoUnico = q->fieldByName(QStringLiteral("dtAdesaoServicoUnico")).asDate();
    r.PossuiTaxaFunerario = q->fieldByName(QStringLiteral("PossuiTaxaFunerario")).asInteger();
    r.IncluirDepIlimitados = Local->TemPermissao(102031015);
    r.PodeInserirDependentes = r.QtdDep < r.LimiteDep;
    r.PodeDesmarcarAdicionalRegra3Grau = r.QtdDep - r.QtdDepFalecidoCiclo < r.LimiteDep;
    r.NaoIncluiDependente = !Local->TemPermissao(102031006);
    r.NaoAlteraDependente = !Local->TemPermissao(102031007);
    return r;
}

} // namespace servicos
