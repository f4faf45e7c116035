#pragma once
// Attending the requests the back office answers by printing: booklet and boleto requests (their months
// checked against booklets and print-shop files already made), member cards (the persons chosen, the card
// dataset "Cartao" and its template) and contract copies. Plain code over the session, the messages and the
// program's services; the queue's routines drive it.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "booklets/impressao/ImpressaoCarne.h"

class TAvisos;
class TSessaoUsuario;
class TServicosPrograma;
namespace db { class Query; }
namespace report { class Report; }

namespace atendimento {

// ---------------------------------------------------------------- booklet and boleto requests

// Prints months already placed in another booklet of the contract.
inline constexpr int kOpImprimeIntervaloImpresso = booklets::kOpImprimeIntervaloImpresso;

// The booklet or boleto detail of a request, with the holder of its contract.
struct CarneSolicitacao {
    bool achado = false;
    int idCarne = 0;
    QString cdRefInicial;   // "mm/yyyy" as the branch typed it
    QString cdRefFinal;
    bool flCarne = true;    // false: a boleto
    QString nmPessoa;
};
CarneSolicitacao LeCarneSolicitacao(int idSolicitacao);

// What is wrong with a request's references ("01/" + the reference must be a date): the message for the
// first reference, else for the second, empty when both are months. `periodo` gets the months when valid.
QString ErroReferenciasCarne(const QString &refInicial, const QString &refFinal, booklets::PeriodoReferencias *periodo = nullptr);

// Whether printing may go on when some unpaid plan invoices of the period already are in another booklet
// of the contract: with code 105030001 the user is asked, without it he is told and it may not.
bool VerificaSeFoiImpressoViaQuorvane(const TSessaoUsuario &sessao, TAvisos &avisos, const QString &cdContrato,
                                      const QString &RefInicial, const QString &RefFinal);
// Whether printing may go on when plan invoices of the period already went to the print shop (asked).
bool VerificaSeFoiImpressoViaGrafica(TAvisos &avisos, const QString &cdContrato, const QString &RefInicial,
                                     const QString &RefFinal);

// ---------------------------------------------------------------- card requests

// A card holds at most this many dependants.
inline constexpr int kMaxDependentesCartao = 12;
extern const char *const kCartaoComportaMaximo;   // "O cartão comporta no máximo 12 dependentes."

// The card request of a request: the persons the branch chose and the names of the dependants its
// contractual change asks to print on the card ("\r" between them).
struct CartaoSolicitacao {
    bool achado = false;
    int idCartao = 0;          // the request's card row
    QList<int> idPessoas;
    QString NovosDependentes;
};
CartaoSolicitacao LeCartaoSolicitacao(int idSolicitacao);

// Person ids as the dialog exchanges them: joined by ", ", and back (anything not a number is dropped).
QString JuntaIdPessoas(const QList<int> &ids);
QList<int> SeparaIdPessoas(const QString &idPessoas);

// The template of a request's card: the funeral company's own (company 129), the rotated one, or the common one.
inline constexpr int kEmpresaFunPadrao = 129;
QString ModeloCartaoSolicitacao(int idEmpresa, bool rotacionado);

// Sets the validity of the request's card before it is printed (server procedure).
void ValidadeCartao(int idSolicitacao);

// The dataset "Cartao": one row with the contract's latest card, the request's validity, the contract, the
// holder, the request's branch, the texts of the first card type of the branch's company and nmDependente01
// to nmDependente12: the chosen living persons' names by name, then a blank. The names travel as values.
// More than twelve persons is refused (std::invalid_argument with kCartaoComportaMaximo).
void MontaQryImpressaoCartaoNovo(db::Query &q, int idSolicitacao, const QList<int> &idPessoas);

// Prints a request's card: validity, dataset, template (loaded through the program's services), layout and
// print (`imprime`, the default printer without a dialog when empty). Returns whether the card was printed;
// a failure is shown as an error and nothing else happens.
class TImpressaoCartaoSolicitacao {
public:
    TImpressaoCartaoSolicitacao(TServicosPrograma &servicos, TAvisos &avisos) : m_servicos(servicos), m_avisos(avisos) {}
    std::function<void(report::Report &)> imprime;
    bool Imprime(int idSolicitacao, const QList<int> &idPessoas, const QString &modelo);

private:
    TServicosPrograma &m_servicos;
    TAvisos &m_avisos;
};

} // namespace atendimento
