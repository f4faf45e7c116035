#pragma once
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class TSessaoUsuario;

// The settlement of the invoices ticked at the cash desk: the payment documents the client handed over,
// their allocation to the invoices, and each invoice settled in a transaction of its own, the frame on
// screen taking part through its steps. Plain logic: the frame base runs it, tests run it without a window.
namespace cashdesk {

// The observations a payment document keeps, from the dialog to the database.
constexpr int TamanhoObservacoes = 150;

// A form of payment of the documents dialog (a row of finTipoPagamento).
struct TTipoPagamento {
    int idTipoPagamento = 0;
    int idFormaPagamentoAntiga = 0;
    bool flExigeDadosDeposito = false;
    bool flExigeDadosCartao = false;
};

// One payment line of a settlement: a document, or the cash that covers what the documents do not.
struct TPagamento {
    int idTipoPagamento = 1;     // 1: cash
    util::Dinheiro vlPagamento;
    QString dsPagamento;
};

// A document typed in the documents dialog, as the settlement records it.
struct DocumentoDaBaixa {
    TTipoPagamento tipo;
    util::Dinheiro vlPagamento;
    QString dsObservacoes;       // up to 150 characters
    int idBancoDeposito = 0;     // 0: none
    QDate dtDeposito;            // invalid: none
    QString nmDepositante, cdAUT, cd4DigitosCartao;
};

// A ticked invoice of the frame's open list, as its row and its open-invoice query give it.
struct FaturaMarcada {
    int idFatura = 0;
    QString cdReferencia;         // the row's caption
    QDate dtVencimento;           // sub-item 1
    util::Dinheiro vlFatura;      // sub-item 0
    util::Dinheiro vlJuros, vlMulta;   // the interest and fine columns, when the frame applies them
    int idTipoFatura = 0;
    util::Dinheiro vlDescontoAutomatico, vlDesconto;
};

// The frame's part in a settlement, in the order the process calls it. The frame base implements it;
// its descendants override what their kind of debt needs.
class ParticipanteDaBaixa {
public:
    virtual ~ParticipanteDaBaixa() = default;
    virtual void InicioDoProcessoDeBaixa() {}
    // Inside the invoice's transaction, before the settle procedure; false stops with Erro.
    virtual bool PreBaixa(int, const QDateTime &, QString &Erro) { Erro.clear(); return true; }
    // Inside the invoice's transaction, after the settle procedure (the frame base cancels the invoice's
    // pending boleto and automatic debit there); false stops with Erro and takes the invoice back.
    virtual bool PosBaixa(int, const QDateTime &, QString &Erro) { Erro.clear(); return true; }
    virtual void PosCommit(int) {}
    // After the commit (the settle procedure answered that the invoice is paid): prints the invoice's
    // authentication line.
    virtual void Autenticar(int /*idFatura*/, util::Dinheiro /*vlFatura*/, const QString & /*cdReferencia*/,
                            const QDate & /*dtVencimento*/, const QDateTime & /*DataPgto*/) {}
    virtual void FinalDoProcessoDeBaixa() {}
};

// The invoice's current boleto (vwUltimoBoletoUnificado); zeros when it has none.
struct BoletoDaFatura {
    int idBoleto = 0;
    int idBancoBoleto = 0;
};
BoletoDaFatura UltimoBoletoDaFatura(int idFatura);

// Cancels the invoice's pending boleto (unless the client handed it in, `flRecebeuBoleto`, or the logged
// user may not cancel boletos, segUsuario.flNaoCancelaBoleto) and its automatic debit, inside the caller's
// transaction; the boleto, the debit and the user's flag come in one read. Throws when a cancellation
// fails. Returns the boleto it found.
BoletoDaFatura CancelaBoletoDebito(const TSessaoUsuario &sessao, int idFatura, bool flRecebeuBoleto);

// Records that the client handed in the invoice's boleto (SPIcntBoletosRecebidos2).
void MarcaBoletoComoRecebido(const TSessaoUsuario &sessao, int idFatura, int idBoleto, int idBancoBoleto);

// Whether the boleto may be shown on screen at the user's branch.
bool PermiteCorbanFilialRestrita(const TSessaoUsuario &sessao);

// The annual cemetery invoices among the ticked ones (references containing "00/"): whether the last
// one's booklet allows paying it late, and its due date.
struct FaturaAnualMarcada {
    bool FaturaAnual = false;
    bool PermitePagarAnualRetroativo = false;
    QDate dtVencimento;
};
FaturaAnualMarcada VerificaFaturaAnual(const QList<int> &idFaturasAnuais);

// One settlement run (one "&Baixar", or several when a run failed halfway: see Baixa).
// Every row a settlement writes belongs to one invoice's transaction: with the run's first invoice the
// payment header and its documents; each invoice's link to the header and its allocation rows; a payment
// line's row written by the first invoice that draws on it and raised by each later one; the settle
// procedure; the frame's PreBaixa and PosBaixa.
class TProcessoDeBaixa {
public:
    // `documentos` as the documents dialog gave them (none when "Registrar documentos" is not ticked);
    // the lines are the documents, in order, and a cash line (type 1) for what they leave of `vlTotal`.
    TProcessoDeBaixa(const TSessaoUsuario &sessao, ParticipanteDaBaixa &frame,
                     const QList<DocumentoDaBaixa> &documentos, util::Dinheiro vlTotal);
    ~TProcessoDeBaixa();

    // The payment lines of the run (documents first, then the cash line).
    const QList<TPagamento> &Pagamentos() const;

    // Settles `faturas` in order, each in its own transaction on the main connection, calling the frame's
    // steps, under one loading window for the run; returns when all are settled. A failure rolls that
    // invoice back (nothing of it remains), leaves the earlier ones settled and throws std::runtime_error
    // with the text to show ("ERRO ao baixar a fatura: " ...); the run can then go on with the invoices
    // left, drawing on what the lines have not paid yet (a new Baixa on the same object).
    void Baixa(const QList<FaturaMarcada> &faturas, bool flAplicaMulta);

    // The invoices this run has settled so far, in order.
    const QList<int> &Baixadas() const;

    // What the invoice is charged (value, plus interest and fine when the frame applies them), and the
    // discount its kind gets (2: the automatic discount, 11: its discount, other kinds none).
    static util::Dinheiro ValorCobrado(const FaturaMarcada &f, bool flAplicaMulta);
    static util::Dinheiro DescontoDaBaixa(const FaturaMarcada &f);

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

} // namespace cashdesk
