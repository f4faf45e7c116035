#pragma once
#include "cashdesk/baixa/ProcessoDeBaixa.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

class TSessaoUsuario;

// The land-lot development's contracts (schema dbLoteamento): their open instalments with the charges
// of the moment, and their settlement with the land-lot payment, documents and links.
namespace cashdesk {

// The contract's header (`:contrato`).
QString SqlDadosLoteamento();
// The contract's open instalments (`:contrato`, `:agora` the server's time), entry instalments first,
// with the charges vlMultaAtraso, vlJuros, vlIGPM and vlDespesas.
QString SqlParcelasAbertasLoteamento();
// The paid instalments (`:contrato`): `entrada` -1 all in the server's order, 1 the entry ones, 0 the
// ordinary ones, each by instalment.
QString SqlParcelasPagasLoteamento(int entrada);

struct EncargosLoteamento {
    util::Dinheiro vlMulta, vlJuros, vlIGPM, vlDespesas;
};
// The charges of an instalment of `vlFatura` due `vencimento` at `agora` under the rule `idTipoCobranca`.
EncargosLoteamento CalculaEncargosLoteamento(util::Dinheiro vlFatura, const QDate &vencimento, const QDateTime &agora,
                                             int idTipoCobranca);

// A ticked instalment as the frame's row gives it (the charges as the cashier left them).
struct ParcelaLoteamento {
    int idFatura = 0;
    QString cdReferencia;
    QDate dtVencimento;
    util::Dinheiro vlFatura, vlMulta, vlJuros, vlIGPM, vlDespesas;
    util::Dinheiro Encargos() const { return vlMulta + vlJuros + vlIGPM + vlDespesas; }
};

// A document of the land-lot documents dialog.
struct DocumentoLoteamento {
    int idTipoPagamento = 0;
    QString nmTipoPagamento;
    util::Dinheiro vlPagamento;
    QString dsObservacao;    // up to 150 characters
};

// One settlement run of land-lot instalments. With documents, the run's payment and its documents are
// written with the first instalment settled, and each later one raises the payment by what it paid; without
// documents every instalment gets a payment of its own with one cash document. Each instalment's
// transaction holds its payment rows, its settlement and its link.
class TProcessoDeBaixaLoteamento {
public:
    TProcessoDeBaixaLoteamento(const TSessaoUsuario &sessao, ParticipanteDaBaixa &frame, bool registraDocumentos,
                               const QList<DocumentoLoteamento> &documentos, util::Dinheiro desconto);
    ~TProcessoDeBaixaLoteamento();

    // Settles `parcelas` in order. A failure rolls that instalment back, leaves the earlier ones settled
    // and throws std::runtime_error with the text to show; a new Baixa goes on with the same payment.
    void Baixa(const QList<ParcelaLoteamento> &parcelas);

    const QList<int> &Baixadas() const;
    int idPagamento() const;     // the run's payment with documents; 0 until written

    // What an instalment pays: value plus charges less the discount.
    util::Dinheiro ValorPago(const ParcelaLoteamento &p) const;

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

} // namespace cashdesk
