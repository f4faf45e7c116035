#pragma once
// The checks a pre-contract passes before it is saved, in their fixed order, and the rules behind them:
// the overdue invoices of the existing contract, the delinquent holder, the CPF booked by the sales force.
#include <QDate>
#include <QString>
#include <optional>

#include "core/SessaoUsuario.h"
#include "sales/venda/Venda.h"

namespace venda {

// Pages of the form a failed check shows.
enum PaginaVenda { pgDadosCadastrais = 0, pgTitular = 1, pgEnderecos = 2, pgNenhuma = -1 };

// A failed check: the message, whether it is an error (else a warning), the page and the field to focus.
struct FalhaValidacao {
    QString mensagem;
    bool erro = false;
    int pagina = pgNenhuma;
    QString campo;                   // the field's object name on the form
};

// What the form knows besides the typed sale.
struct ContextoGravacao {
    bool inclusao = true;
    int idTipoVendaOriginal = 0;     // the stored type, on alteration
    QDateTime dtRegistro;            // the registration date shown (server time on inclusion)
    QDate dataContexto;              // the server's date held in the user's context
    bool promocaoEscolhida = true;   // an entry of the promotion list is chosen ("-- NENHUMA --" counts)
    bool anexoOcupado = false;
    bool pessoaCarregada = false;    // a holder was loaded from the registry
    QString rotuloTelefoneAntigo = QStringLiteral("Telefone antigo:");
};

// The checks in order; the first failure, or none when the sale may be saved.
std::optional<FalhaValidacao> ValidaGravacao(const TSessaoUsuario &sessao, const DadosVenda &d,
                                             const ContextoGravacao &ctx);

// The overdue-invoice rule of an existing contract (whether it applies is decided by the caller).
std::optional<FalhaValidacao> RegraFaturasVencidas(const DadosVenda &d, const TipoVenda &tipo);
// Monthly invoices of the contract open and due before the first day of the month after the sale's.
int FaturasEmAberto(int cdContrato, const QDate &dtVenda);
// The holder's document belongs to a contract whose commercial payment status is not 1, 2 or 21.
bool VerificaCPFClienteIdanimplente(const QString &documento, bool pessoaFisica);
// The CPF management of an inclusion (blocks of the sales force, a previous sale still in its term).
std::optional<FalhaValidacao> GestaoCPF(const DadosVenda &d, const QDate &dataContexto);
// Service orders with suspended rights of the contract with that number (the warning's text, or empty).
QString VerificaOSDireitosSuspensos(int cdContrato);
// Whether a late-registration reason is needed: the sale date more than 5 days before the registration.
bool ExigeJustificativaAtraso(const QDate &dtVenda, const QDate &dtRegistro);

} // namespace venda
