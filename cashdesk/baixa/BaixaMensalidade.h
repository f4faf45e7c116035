#pragma once
#include <QDateTime>
#include <QString>

class TSessaoUsuario;

// The plan monthly fees at the desk: what the plan page reads, what it writes while an invoice is settled
// (its services, the invoices a negotiation covers, the referral discounts it granted), and the writes of
// the two dialogs it opens (the holder's contacts and the pet survey). Plain logic, testable without widgets.
namespace cashdesk {

// The kind of a negotiation invoice: settling it settles the invoices of its negotiation.
constexpr int TipoFaturaNegociacao = 18;
// The kind of an adhesion invoice (the page's adhesion mode lists only these).
constexpr int TipoFaturaAdesao = 14;

// The open invoices of contract :id, with the value the desk charges: the referral discount (value × sum of
// the pending referrals' percentages / 100) and the discount-generating services taken off, never below 0.
QString SqlFaturasAbertasMensalidade(bool flAdesao);
// The paid invoices of contract :id with the settling user.
QString SqlFaturasPagasMensalidade(bool flAdesao);
// The contract :id with its holder, branch, status and the logged user's branch (:idUsuario).
QString SqlDadosPrincipaisMensalidade();
// The contract :id's holder when the contract's registration was never confirmed at the desk.
QString SqlAtualizaContrato();
QString SqlServicosDoContrato();
QString SqlDependentesDoContrato();

// Records every service line of the invoice as paid in full. False with the text in Erro.
bool BaixaServicosDaFatura(const TSessaoUsuario &sessao, int idFatura, QString &Erro);

// Settles, with the moment dtPago, the invoices covered by the negotiation whose invoice is idFatura, each
// at its vlFaturaOriginal, with its services; cancels their pending boletos and debits. False with Erro.
bool BaixaFaturaNegociacao(const TSessaoUsuario &sessao, int idFatura, const QDateTime &dtPago, QString &Erro);

// Marks the pending referral discounts of the contract on that reference as applied; throws on failure.
void MarcaIndicacoesAplicadas(const TSessaoUsuario &sessao, int idContrato, const QString &cdReferencia);

// What the plan page does inside the invoice's transaction after the settle procedure, before the boleto and
// debit are cancelled: the services, the negotiation's invoices (type 18) and, when the invoice was listed
// with referral discounts, their marking. False with Erro when any of it failed.
bool PosBaixaMensalidade(const TSessaoUsuario &sessao, int idFatura, int idTipoFatura, bool comIndicacao,
                         int idContrato, const QString &cdReferencia, const QDateTime &dtPago, QString &Erro);

// Whether the CPF (digits taken) belongs to an active career of the payroll.
bool TemCarreiraAtiva(const QString &cpf);
// Whether the CPF (digits taken) is an employee's of the payroll.
bool EhCPFDeFuncionario(const QString &cpf);

// The holder's contacts as the desk confirms them.
struct ContatosDoTitular {
    QString cdTelefones;     // free text
    QString cdFoneSMS;       // digits
    QString dsEmail;
    QString cdCPF;           // digits
};

// Which field a refusal of the contacts points at.
enum class CampoContato { Nenhum, Celular, CPF };

// The desk's checks of the contacts typed; empty when they may be saved, otherwise the message to show and
// the field to focus. `cpfCarregado` is the CPF the dialog opened with (a CPF kept as it was is not checked
// against the employees).
QString ValidaContatos(const ContatosDoTitular &novos, const QString &cpfCarregado, CampoContato &campo);

// "Email. CPF. Telefones. Celular. ": the fields that changed, in that order.
QString AlteracoesDosContatos(const ContatosDoTitular &novos, const ContatosDoTitular &carregados);

// Saves the contacts (marking the contract's registration as confirmed) and the contract event of the
// update, in one transaction; throws with nothing written when either fails.
void GravaContatos(const TSessaoUsuario &sessao, int idPessoa, int idContrato, const ContatosDoTitular &novos,
                   const ContatosDoTitular &carregados);

// A reason for not updating: at least 10 characters once every blank is removed.
bool MotivoValido(const QString &motivo);
// Records the reason as the contract's event; throws on failure.
void GravaMotivoSemAtualizacao(const TSessaoUsuario &sessao, int idContrato, const QString &motivo);

// Whether the contract already answered the pet survey.
bool TemPesquisaPet(int idContrato);
// The pet survey's answer: idTipo 0..3 with flPet, ignored (Null) without; throws on failure.
void GravaPesquisaPet(const TSessaoUsuario &sessao, int idContrato, bool flPet, int idTipo, const QString &dsNomes);
// The administrative branches whose desks ask the pet survey.
bool FilialFazPesquisaPet(int idFilialAdm);

} // namespace cashdesk
