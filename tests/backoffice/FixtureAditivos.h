/*
 * Adds fee services and a seller to the contract fixture and builds add-on requests in memory to
 * match them. SetUp writes the database side; servico and inclusao build the structures that the
 * add-on functions work on. Both sides use the same ids and amounts, so a change to one must be
 * repeated in the other.
 */
#pragma once
// Add-on tests: contract 501 of FixtureSolicitacao, the fee services 801 (25,00), 802 (insurance billed per
// person at 30,00), 803 (telemedicine billed per person at 10,00), 804 and 805 (two fees of one family,
// with an apostrophe) and 806 (another family); seller 60 in position 7.
#include "tests/backoffice/FixtureSolicitacao.h"
#include "backoffice/solicitacao/Aditivos.h"

namespace testsupport {

class FixtureAditivos : public FixtureSolicitacao {
protected:
    void SetUp() override
    {
        FixtureSolicitacao::SetUp();
        if (HasFatalFailure())
            return;
        // Contract 501 already holds 804 but not 805, the other fee of its family. The doubled
        // apostrophe in the SQL stores a single one in the name.
        sql(QString::fromUtf8(R"(
insert into cntServico (idServico, dsServico, vlServico, vlAdesao, fltaxaDoFunerario, flAtivo, flSeguro, flCobrancaIndividual,
                        flAcessoTeleMedicina) overriding system value values
    (801, 'TAXA FUNERAL', 10, 25, true, true, false, false, false),
    (802, 'SEGURO DE VIDA', 5, 30, true, true, true, true, false),
    (803, 'TELEMEDICINA', 4, 10, true, true, false, true, true),
    (804, 'TAXA D''AGUA ANTIGA', 3, 5, true, true, false, false, false),
    (805, 'TAXA D''AGUA NOVA', 4, 6, true, true, false, false, false),
    (806, 'TAXA DIVERSA', 4, 6, true, true, false, false, false);
insert into cntServicoContrato (idContrato, idServico, dtAdesao, dtCarencia) values (501, 804, '2023-01-10', '2023-04-10');
insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo) overriding system value values (1, 'VENDAS') on conflict do nothing;
insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) overriding system value values (7, 'VENDEDOR', 1);
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value values (60, 'VENDEDOR ADITIVO');
insert into dbFolha.folCarreira (idFuncionario, idCargo, dtInicio) values (60, 7, '2020-01-01');
)"));
    }

    // The amount is in whole reais and corresponds to vlAdesao, not vlServico: 801 is passed as
    // 25, not 10. The flags come as individual, then insurance, the reverse of the column order in
    // the insert above.
    static backoffice::ServicoAditivo servico(int id, const char *nome, int reais, bool individual = false, bool seguro = false,
                                              bool tele = false)
    {
        backoffice::ServicoAditivo s;
        s.idServico = id;
        s.descricao = QString::fromUtf8(nome);
        s.cobrancaIndividual = individual;
        s.seguro = seguro;
        s.teleMedicina = tele;
        s.valor = util::Dinheiro::reais(reais);
        s.adesao = QDate(2024, 1, 10);
        // Derived from the adhesion date by the code's own rule, so the two dates stay consistent.
        s.carencia = backoffice::aditivo::Carencia(s.adesao);
        s.idFuncionario = 60;
        return s;
    }

    // The inclusion of 801 and of 802 for the holder and both dependants, values as the tab shows them.
    backoffice::DadosSolicitacao inclusao()
    {
        backoffice::DadosSolicitacao d;
        d.aditivo.idFuncionarioTaxa = 60;
        d.aditivo.servicos = {servico(801, "TAXA FUNERAL", 25), servico(802, "SEGURO DE VIDA", 30, true, true)};
        // The services must be in the list before this call, which adds the persons for 802; the
        // amounts are worked out last, over the complete data.
        backoffice::aditivo::MontaDadosPessoaServicoIndividual(d.aditivo, &dm->ADOConnection1, {701, 702, 703}, 802, true, false);
        backoffice::aditivo::AlterarValorAdesaoAditivo(d.aditivo, &dm->ADOConnection1);
        return d;
    }

    // Sets the add-on flag alone; the others keep the defaults of FlagsSolicitacao.
    backoffice::FlagsSolicitacao soInclusao() const
    {
        backoffice::FlagsSolicitacao f;
        f.flAditivo = true;
        return f;
    }
};

} // namespace testsupport
