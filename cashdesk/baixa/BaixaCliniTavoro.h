#pragma once
#include "cashdesk/baixa/ProcessoDeBaixa.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

class TSessaoUsuario;
namespace db { class Connection; }

// The clinic plan's contracts and pre-contract sales (the health plan's database, reached through the
// data module's second connection): what the desk lists of them and their settlement.
namespace cashdesk {

// The health plan's connection, opened on first use as the logged user (see AbreConexaoTavoroSaude).
db::Connection &ConexaoTavoroSaude();

// Header of a contract or, in pre-contract mode, of a sale (`:id`).
QString SqlDadosCliniTavoro(bool preContrato);
// Open invoices (`:id`, `:agora` the server's time), with flDesconto, vlComDesconto and idAcordo.
QString SqlFaturasAbertasCliniTavoro(bool preContrato);
// Paid invoices (`:id`).
QString SqlFaturasPagasCliniTavoro(bool preContrato);
// Beneficiaries (`:id`).
QString SqlBeneficiariosCliniTavoro(bool preContrato);

// Whether a person of an active plan contract of the main database has this CPF.
bool ClienteTavoroAtivo(const QString &cpf);

// A document of the clinic's documents dialog.
struct DocumentoCliniTavoro {
    int idFormaPagamento = 0;
    QString nmFormaPagamento;
    util::Dinheiro vlPagamento;
    QString dsObservacoes;
};

// One settlement run of clinic invoices: each invoice settled in its own transaction on the main
// connection; once committed and found paid, its link to the run's payment (and, with the first, the
// payment and its documents) in one transaction on the health plan's connection. The payment holds
// what the settled invoices paid.
class TProcessoDeBaixaCliniTavoro {
public:
    TProcessoDeBaixaCliniTavoro(const TSessaoUsuario &sessao, ParticipanteDaBaixa &frame, bool preContrato, int id,
                                const QList<DocumentoCliniTavoro> &documentos);
    ~TProcessoDeBaixaCliniTavoro();

    // Settles `faturas` in order (vlFatura: the amount shown, the discount applied). Throws
    // std::runtime_error with the text to show at the first failure; earlier invoices stay settled.
    void Baixa(const QList<FaturaMarcada> &faturas);

    const QList<int> &Baixadas() const;
    int idPagamento() const;

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

} // namespace cashdesk
