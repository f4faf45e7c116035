#pragma once
// Dependant change tests on contract 501: kinships FILHO (801), DIRETOR (802, allows dependants under him) and
// a deactivated one (803); the main plan 1469 and an insurance (901) with coverages MORTE (61, three
// beneficiaries) and FUNERAL (62, one); ANA (703) is a DIRETOR; PEDRO (704) is a deceased dependant; the
// holder MARIA is the insured person; ANA is a beneficiary of MORTE at 50 %.
#include "tests/backoffice/FixtureSolicitacao.h"
#include "core/ui/ExibicaoModal.h"

namespace testsupport {

class FixtureDependentes : public FixtureSolicitacao {
protected:
    void SetUp() override
    {
        FixtureSolicitacao::SetUp();
        if (HasFatalFailure())
            return;
        sql(QString::fromUtf8(R"(
insert into TbgParentesco (idParentesco, dsParentesco, flPermiteDependenteSuperior, flDesativado) overriding system value
    values (801, 'FILHO', false, false), (802, 'DIRETOR', true, false), (803, 'ANTIGO', false, true);
insert into cntServico (idServico, dsServico, flSeguro, flCobrancaIndividual, flUnico) overriding system value
    values (1469, 'PLANO FAMILIA', false, false, true), (901, 'SEGURO VIDA', true, false, false);
insert into cntServicoContrato (idContrato, idServico) values (501, 1469), (501, 901);
insert into cntCobertura (idCobertura, nmCobertura, qtdBeneficiario) overriding system value
    values (61, 'MORTE', 3), (62, 'FUNERAL', 1);
insert into cntServicoCobertura (idServico, idCobertura) values (901, 61), (901, 62);
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (704, 'PEDRO DA SILVA', true);
insert into tbgPessoaFisica (idPessoa, dtNascimento, dtFalecimento) values (704, '1950-01-01', '2020-01-01');
insert into cntDependente (idContrato, idPessoa, sqDependente, idParentesco) values (501, 704, 3, 801);
update cntDependente set idParentesco = 801 where idPessoa = 702;
update cntDependente set idParentesco = 802 where idPessoa = 703;
update tbgPessoaFisica set cdRG = '2002' where idPessoa = 703;
insert into cntDependenteCobertura (idContrato, idPessoa, idCobertura, vlPorcentagem, idPessoaResponsavel)
    values (501, 703, 61, 50, 701);
)"));
    }
    void TearDown() override
    {
        DefineExibidorModal({});
        FixtureSolicitacao::TearDown();
    }
};

} // namespace testsupport
