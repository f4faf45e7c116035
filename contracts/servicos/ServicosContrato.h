#pragma once
// Adding services to a contract and removing them: the rules of the choice, the writing of the
// contract services with their clients' adhesions in one transaction, and the registrations at the
// telemedicine provider and the value-added partner after the commit.
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class TAvisos;
class TSessaoUsuario;

namespace servicos {

// The fixed services with rules of their own.
constexpr int kPlanoAEconomico = 1127;
constexpr int kTaxaTanatoPara10 = 1391;
constexpr int kJazigoConcessaoTemporaria = 1343;
bool EhTaxaPara6(int idServico);   // 1390, 1388, 1244, 1385

// A catalogue service offered by the chooser, with what the caller needs of it.
struct TServico {
    int idServico = 0;
    QString dsServico;
    util::Dinheiro vlServico, vlServicoAntigo, vlServicoNovo, vlMigracao;
    bool flPermiteDesconto = false, flUnico = false, flTemCarencia = false, flTaxaTemporaria = false;
    bool flPorDependente = false, flTaxaDoFunerario = false, flPermiteTaxaPra6 = false;
    bool flSeguro = false, flCobrancaIndividual = false, flAcessoTeleMedicina = false, flRepresentante = false;
    int qtIdadeLimite = 0;
};

// The chooser's refusal of the checked services, empty when they may be added. `temUnicoComTaxa6`:
// the contract holds an active single-plan service that permits the fees for 6.
QString RecusaEscolha(const QList<TServico> &marcados, bool planoAEconomico, bool temUnicoComTaxa6);
bool ContratoTemUnicoComTaxa6(int idContrato);
// The chooser's list: the active services of the group's catalogue the user's companies sell (only
// single plans in migration mode), with the migration value from `idServicoAntigo`; ordered by name.
QList<TServico> ServicosDisponiveis(int idUsuario, int idEmpresa, bool migracao, int idServicoAntigo);

// A person of the contract as the waiting-period dialog lists it.
struct TClienteContrato {
    int idPessoa = 0;
    QString Tipo, nome, cpf, rg, email, fone;
    QDate dtNascimento;
    bool pessoaFisica = true, titular = false, masculino = false;
    int idCarencia = 0;
    QString nomeExibido() const { return Tipo + QStringLiteral(" | ") + nome; }
};
// The living people of the contract, holder first, with the rule of type 5 for the service by age.
QList<TClienteContrato> ClientesDoContrato(int idContrato, int idServico, const QDate &hoje);

// Why an individual-billing service cannot go to the holder (insurance: CPF, birth date, RG, 18 years;
// telemedicine: CPF, birth date, a contact); empty when it can.
QString RecusaIndividualTitular(const TClienteContrato &titular, bool seguro, bool telemedicina, const QDate &hoje);

// What the waiting-period dialog gave for one service.
struct TAdesaoServico {
    QDate dtAdesao, dtCarencia;
    QString cdRefInicio, cdRefFim;      // mm/yyyy, empty when not a temporary fee
    int idFuncionario = 0;
    bool naoComissionar = false;
    QList<TClienteContrato> clientes;   // the people who join
};

// What the waiting-period dialog starts with for one service.
struct TPropostaAdesao {
    QDate adesao;              // proposed adhesion (and first reference month)
    bool comVendedor = false;  // the seller box is shown
    int idFuncionario = 0;     // proposed seller, 0 for none
    QString nmFuncionario;
};

// Waiting-period date proposals of the dialog.
QDate CarenciaProposta(const QDate &adesao);                 // 90 days
QDate CarenciaPropostaComissionada(const QDate &adesao);     // 3 calendar months

// The add action of the contract window, by the session's user; its messages go to `avisos`.
class TInclusaoServicos {
public:
    TInclusaoServicos(const TSessaoUsuario &sessao, TAvisos &avisos) : m_sessao(sessao), m_avisos(avisos) {}

    int idContrato = 0;
    int idServicoAntigo = 0, idServicoContratoAntigo = 0;
    bool flAlteracaoPlanoUnico = false;
    bool PermitiIncluirServicoForaIdade = false;
    bool NaoExibeNoRelatorioG36 = false;
    int idMotivoCancelamento = 0;
    // The waiting-period dialog for one service (nullopt: cancelled).
    std::function<std::optional<TAdesaoServico>(const TServico &, const TPropostaAdesao &)> PedeAdesao;
    // Brings the contract's services list to front after a refusal about them.
    std::function<void()> FocaServicos;
    // Outside registrations after the commit (the window's telemedicine and partner clients).
    std::function<void(int idServico, int idPessoa)> RegistraTelemedicina;
    std::function<void(int idServico)> AtivaSVA;

    // Adds the checked services; true when the transaction was committed (ServicoIncluido).
    bool Executa(const QList<TServico> &marcados);
    int servicosGravados() const { return m_gravados; }

private:
    void avisa(const QString &t, bool erro);
    const TSessaoUsuario &m_sessao;
    TAvisos &m_avisos;
    int m_gravados = 0;
};

// Writes one contract service; false when the server did not confirm it.
bool InsereServicoNoContrato(int idContrato, int idServico, const QDate &dtAdesao, const QDate &dtCarencia,
                             int idFuncionario, const QString &cdRefInicio, const QString &cdRefFim, bool zeraComissao,
                             int idServicoAntigo, bool flMigracao, int *idServicoContrato);
// Removes a contract service with its adhesions; false when the server did not confirm it.
bool ExcluiServicoDoContrato(int idServicoContrato);

// The remove action for a service that is not a single plan: the service and, when it allowed discount,
// every negative-value service of the contract, in one transaction, with one event per removal (at the
// server's clock).
// Returns the catalogue ids removed (empty when nothing was).
QList<int> RemoveServico(int idContrato, int idServicoContrato, int idMotivoCancelamento);

} // namespace servicos
