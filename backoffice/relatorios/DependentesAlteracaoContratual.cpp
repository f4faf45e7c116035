/*
 * Runs one query four times, varying only two boolean binds, so that each changed dependant row of
 * a request goes to the report dataset meant for its kind. Every result set is opened, handed to
 * the report by raw pointer and counted, then stored in a shared vector. That vector travels
 * inside a report variable, so the datasets live as long as the report holds it.
 */
#include "backoffice/relatorios/DependentesAlteracaoContratual.h"

#include "core/db/Query.h"
#include "core/report/Report.h"

#include <QVariant>

#include <memory>

namespace backoffice {

namespace {
using ConjuntosDependentes = std::vector<std::shared_ptr<db::Query>>;
} // namespace

std::vector<int> PreparaDependentesAlteracaoContratual(report::Report &r, db::Connection *conn, int idSolicitacao)
{
    // cobertura: rows with a coverage name on the "De" side; corrigidas: corrections or the others.
    struct Conjunto {
        const char *nome;
        bool cobertura;
        bool corrigidas;
    };
    auto conjuntos = std::make_shared<ConjuntosDependentes>();
    std::vector<int> linhas;
    for (const Conjunto &c : {Conjunto{"DependenteIE", false, false}, Conjunto{"DependenteA", false, true},
                              Conjunto{"DependenteIECobertura", true, false}, Conjunto{"DependenteACobertura", true, true}}) {
        auto q = std::make_shared<db::Query>(conn);
        // Both conditions are compared with a bound boolean, which lets one text serve the four
        // sets; a row with a blank nmCoberturaDe and a filled nmCoberturaPara still counts as a
        // dependant. The first matching case wins, so a row marked both included and excluded
        // reads 'Inclusão'. Responsible key -1 takes the insured's name from A instead of
        // tbgPessoa. A percentage of 12.5 comes out as '12,50'.
        q->setSQL(QStringLiteral(R"(
select case when D.flIncluiDependente then 'Inclusão' when D.flExcluiDependente then 'Exclusão' else 'Alteração' end as Operacao,
       D.nmDependenteDe, D.dsParentescoDe, to_char(D.dtNascimentoDe, 'DD/MM/YYYY') as dtNascimentoDe, D.cdRGDe, D.cdCPFDe,
       to_char(D.dtFalecimento, 'DD/MM/YYYY') as dtFalecimento, D.nmDependentePara, D.dsParentescoPara,
       to_char(D.dtNascimentoPara, 'DD/MM/YYYY') as dtNascimentoPara, D.cdRGPara, D.cdCPFPara,
       to_char(D.dtFalecimentoPara, 'DD/MM/YYYY') as dtFalecimentoPara, D.nmCoberturaDe, D.nmCoberturaPara,
       replace(trim(to_char(D.vlPorcentagemDe, 'FM990.00')), '.', ',') as vlPorcentagemDe,
       replace(trim(to_char(D.vlPorcentagemPara, 'FM990.00')), '.', ',') as vlPorcentagemPara,
       case when D.flDependenteAdicional then 'Sim' else 'Não' end as Adicional,
       to_char(D.dtAdesao, 'DD/MM/YYYY') as dtAdesao, D.cdTelefones, D.cdTelefoneSMS,
       case when D.idResponsavelBeneficiarioDe = -1 then A.nmPessoaSegurado else SA.nmPessoa end as nmSeguradoDe,
       case when D.idResponsavelBeneficiarioPara = -1 then A.nmPessoaSegurado else SP.nmPessoa end as nmSeguradoPara
  from cpdAlteracaoContratual A
  join cpdAlteraDependente D on D.idAlteracaoContratual = A.idAlteracaoContratual
  left join tbgPessoa SA on SA.idPessoa = D.idResponsavelBeneficiarioDe
  left join tbgPessoa SP on SP.idPessoa = D.idResponsavelBeneficiarioPara
 where A.idSolicitacao = :s
   and (coalesce(trim(D.nmCoberturaDe), '') <> '') = :cobertura
   and D.flCorrigeNomeDependente = :corrigidas
 order by D.idAlteraDependente)"));
        q->bind(QStringLiteral("s"), idSolicitacao);
        q->bind(QStringLiteral("cobertura"), c.cobertura);
        q->bind(QStringLiteral("corrigidas"), c.corrigidas);
        q->open();
        // The move below empties q, so its pointer and row count are taken first. Moving the
        // shared_ptr leaves the Query where it is, and the report's pointer stays good.
        r.setDataset(QString::fromLatin1(c.nome), q.get());
        linhas.push_back(q->recordCount());
        conjuntos->push_back(std::move(q));
    }
    // The report does not own its datasets: this variable, which no template reads, keeps them alive with it.
    r.setVariable(QStringLiteral("ConjuntosDependentesAlteracao"), QVariant::fromValue(conjuntos));
    // Counts follow the loop's order: {2, 0, 0, 1} means two rows in DependenteIE and one in
    // DependenteACobertura.
    return linhas;
}

} // namespace backoffice
