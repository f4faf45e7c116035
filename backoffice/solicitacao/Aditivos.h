#pragma once
// Add-on requests: the values of the services charged per person, the persons' data-complete mark, the
// save of an inclusion with its adhesion invoice, of an alteration and of an exclusion, and the reload of
// a stored add-on request. Plain functions over the form's values; the tab only shows them.
#include "backoffice/solicitacao/TiposCPD.h"

#include <QPair>

namespace backoffice::aditivo {

constexpr int TipoVendaAditivo = 127;

// The waiting date of an add-on: the adhesion plus 90 days.
QDate Carencia(const QDate &adesao);

// "1" when the registry holds what the service needs: CPF and birth date for an insurance (and the RG
// when `exigeRG`, as on a reload), also the SMS phone or the e-mail for telemedicine; a service that is
// neither needs nothing of the person.
QString MarcaCompleto(bool seguro, bool teleMedicina, const QString &cpf, const QString &nascimento,
                      const QString &foneSMS, const QString &email, const QString &rg, bool exigeRG = false);

// Each individually billed service row gets its current adhesion times the persons listed for it.
void AlterarValorAdesaoAditivo(DadosAditivo &a, db::Connection *conn);
// The number of persons listed for a service.
int RetornaQtdDependenteIndividualPorPlano(const DadosAditivo &a, int idServico);
// The persons listed for insurance services (not to be offered again).
QList<int> RetornaIdsPessoasDependenteIndividualSeguro(const DadosAditivo &a);
// The sum of the rows' values: the adhesion invoice.
util::Dinheiro ValorAdesao(const DadosAditivo &a);

// The persons of the contract (living) for the form's choice: those that do not hold the service yet,
// leaving out `excluir`; key and name, by name.
QList<QPair<int, QString>> PessoasCandidatas(db::Connection *conn, int idContrato, int idServico, const QList<int> &excluir);
// The persons of the contract that hold a fee, with their data, for an exclusion.
QList<PessoaAditivo> PessoasDaTaxa(db::Connection *conn, int idContrato, int idServico);
// Appends the persons as individually billed rows of a service.
void MontaDadosPessoaServicoIndividual(DadosAditivo &a, db::Connection *conn, const QList<int> &idPessoas, int idServico,
                                       bool seguro, bool teleMedicina);

// The fee services of the contract (key, text) and the candidates to replace one: the other active fee
// services whose description begins with the first 10 characters of the current one's.
QList<QPair<int, QString>> TaxasDoContrato(db::Connection *conn, int idContrato);
QList<QPair<int, QString>> CandidatasNovaTaxa(db::Connection *conn, int idServicoAtual, const QString &textoAtual);

// Whether an adhesion is charged for the seller (flag 0: the seller alone; 1: with the payment method).
bool GeraAdesao(db::Connection *conn, int idFuncionario, int idFormaPagamento, int flag);

// Deletes at once a stored row taken off a list of a request being corrected (an add-on row, a person, a
// beneficiary or a file: `proc` is its deletion procedure, `param` its key's name); raises when refused.
void ApagaGravado(db::Connection *conn, const QString &proc, const QString &param, int id);

// The save blocks' bodies, inside the request's transaction.
void GravaInclusao(GravadorSolicitacao &g, int idSolicitacao);
void GravaAlteracao(GravadorSolicitacao &g, int idSolicitacao, bool correcao);
void GravaExclusao(GravadorSolicitacao &g, int idSolicitacao);

// The stored add-on request `c.idSolicitacaoAlteracao` back into the values of its kinds.
void Recarrega(DadosSolicitacao &d, const ContextoSolicitacao &c);

} // namespace backoffice::aditivo
