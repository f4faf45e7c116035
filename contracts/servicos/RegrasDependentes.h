#pragma once
// The counts, limits and permissions the dependant actions of the contract window consult before they
// open the dependant editor.
#include <QDate>

class TSessaoUsuario;

namespace servicos {

struct TRegrasDependentes {
    QDate inicioCiclo;                 // start of the contract's current cycle; invalid without a base date
    int QtdDep = 0;                    // non-additional dependants alive or dead after the cycle start
    int QtdAdic = 0;                   // additional ones, the same way
    int QtdDepFalecidoCiclo = 0;       // non-additional dependants who died after the cycle start
    bool DependenteFalecidoForaCiclo = false;
    int qtdServicosCadastrados = 0;    // single services of the contract
    int LimiteDep = 0, LimiteAdic = 0; // the largest limits among them
    QDate dtAdesaoServicoUnico;        // the latest adhesion among them
    int PossuiTaxaFunerario = 0;       // funeral-fee services of the contract
    bool IncluirDepIlimitados = false;
    bool PodeInserirDependentes = false;
    bool PodeDesmarcarAdicionalRegra3Grau = false;
    bool NaoIncluiDependente = false, NaoAlteraDependente = false;
};

// The rules of a contract for the session's user; `idPessoaSelecionada` (0 for none) is the dependant chosen in the list, whose
// death is checked against the cycle of every contract the person is a dependant of.
// The cycle runs two or four calendar years (branch rule 'CicloContrato4Anos') from the contract's new
// adhesion, else its adhesion, the same way the contract window shows it; a death on the start day counts
// neither inside nor before the cycle.
TRegrasDependentes VerificaRegrasDependentes(const TSessaoUsuario &sessao, int idContrato, int idPessoaSelecionada = 0);

} // namespace servicos
