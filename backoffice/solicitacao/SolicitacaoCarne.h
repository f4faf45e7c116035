#pragma once
// Booklet and boleto requests: the period of reference months and the replacement of the way its monthly
// fees are collected. Inside the save's transaction only database work runs (the boletos that no longer fit
// are cancelled, the automatic debits cancelled); after the commit the card recurrences are cancelled at the
// gateway and the missing boletos issued, every failure listed.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace backoffice {

// First day of the first reference month to the last day of the last one ("mm/yyyy"); invalid dates when
// either is not a month or the last comes before the first.
struct PeriodoCarne {
    QDate inicio, fim;
    bool valido() const { return inicio.isValid() && fim.isValid() && inicio <= fim; }
};
PeriodoCarne PeriodoDasReferencias(const QString &refInicial, const QString &refFinal);

// The payer data a boleto request types (or the contract gives).
struct PagadorCarne {
    QString nome;             // the holder's name (header)
    QString documento;        // CPF or CNPJ, digits
    QString numero;           // billing house number
    int idLogradouro = 0;     // billing street
    bool pessoaFisica = true;
    int idBanco = 0;          // the contract's boleto bank
    int idFilial = 0;         // the contract's branch
};

// One monthly fee of the period with its current boleto, if any.
struct FaturaCarne {
    int idFatura = 0;
    QString cdReferencia;
    QDate dtVencimento;
    bool paga = false;
    int idBancoBoleto = 0;    // 0: no current boleto
    int idBoleto = 0;
    bool boletoConfere = false;   // the boleto carries exactly the payer data, value and due date
};

class TReposicaoBoletos {
public:
    TReposicaoBoletos(db::Connection *conn, int idContrato, const PeriodoCarne &periodo);

    // The period's monthly fees (not deleted) in due-date order, their boletos compared with `pagador`.
    QList<FaturaCarne> Faturas(const PagadorCarne &pagador);
    // Every unpaid fee of the period still to fall due after `hoje` has a current boleto matching the payer.
    bool BoletosDoPeriodoIguais(const PagadorCarne &pagador, const QDate &hoje);

    // Inside the save's transaction. Boletos of unpaid fees cancelled: all of them (`todos`, a booklet) or
    // those not matching the payer. Paid fees are never touched. Throws with the bank routine's text.
    int CancelaBoletosDoPeriodo(const PagadorCarne &pagador, bool todos);
    // The current automatic debits of the period's fees; throws when one cannot be cancelled.
    void CancelaDebitosDoPeriodo();
    // The period's card recurrences still open (cancelled at the gateway after the commit).
    QList<int> RecorrenciasAbertas();

    // After the commit. Every recurrence tried; the failures as "Recorrência N: text".
    static QStringList CancelaRecorrencias(const QList<int> &recorrencias);
    // A boleto for every unpaid fee due after `hoje` without a matching one; every fee tried, the failures
    // as "mm/yyyy (dd/mm/yyyy): text".
    QStringList GeraBoletosDoPeriodo(const PagadorCarne &pagador, const QDate &hoje);

private:
    db::Connection *m_conn;
    int m_idContrato;
    PeriodoCarne m_periodo;
};

// The holder's name, CPF/CNPJ kind, billing street and number and boleto bank of a contract, for `pagador`.
PagadorCarne PagadorDoContrato(db::Connection *conn, int idContrato);
// Postal code of a street, digits; empty when none.
QString CepDoLogradouro(db::Connection *conn, int idLogradouro);
// An eight-digit postal code (the boleto's payer needs one).
bool CepBoletoCompleto(const QString &cep);
// The date of the contract's latest print (event 15), invalid when never printed.
QDate UltimaImpressaoContrato(db::Connection *conn, int idContrato);

class GravadorSolicitacao;
struct DadosSolicitacao;
struct ContextoSolicitacao;
// A new request's booklet values: from this month to the month of parameter 3, "Boleto" when the contract
// is billed by boleto, the holder's document (editable only when the registry has none) and the billing
// street's postal code.
void CarregaCarne(DadosSolicitacao &d, const ContextoSolicitacao &c);
// The booklet block of a new request: its row, the holder's document when the registry had none, the
// period's boletos and debits inside the transaction; recurrences and new boletos queued for after the commit.
void GravaCarneNovo(GravadorSolicitacao &g, int idSolicitacao);
// A correction: the first month and the kind; the boletos are not touched.
void GravaCarneCorrecao(GravadorSolicitacao &g, int idSolicitacao);

} // namespace backoffice
