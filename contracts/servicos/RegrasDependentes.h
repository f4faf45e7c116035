#pragma once
// The counts, limits and permissions the dependant actions of the contract window consult before they
// open the dependant editor.
#include <QDate>

namespace servicos {

struct TRegrasDependentes {
    QDate inicioCiclo;                 // start of the contract's current cycle
    int QtdDep = 0;                    // non-additional dependants alive or dead after the cycle start
    int QtdAdic = 0;                   // additional ones, the same way
    int QtdDepFalecidoCiclo = 0;       // non-additional dependants who died after the cycle start
    bool DependenteFalecidoForaCiclo = false;
    int qtdServicosCadastrados = 0;    // single services of the contract
    int LimiteDep = 0, LimiteAdic = 0;
    QDate dtAdesaoServicoUnico;
    int PossuiTaxaFunerario = 0;
    bool IncluirDepIlimitados = false;
    bool PodeInserirDependentes = false;
    bool PodeDesmarcarAdicionalRegra3Grau = false;
    bool NaoIncluiDependente = false, NaoAlteraDependente = false;
};

// The rules of a contract; `idPessoaSelecionada` (0 for none) is the dependant chosen in the list.
// The cycle (two or four calendar years from the new adhesion, else the adhesion) is the same for every count.
TRegrasDependentes VerificaRegrasDependentes(int idContrato, int idPessoaSelecionada = 0);

} // namespace servicos
