#pragma once
// Membership-card fees: invoices of their own, written as paid at the counter, referenced "CRT" and a
// three-digit number per contract; and the card rows themselves.
#include <QDate>
#include <QString>
#include <memory>

#include "core/util/Dinheiro.h"

class TSessaoUsuario;
namespace db { class Connection; class StoredProc; }

namespace billing {

// "CRT" followed by the number padded to three digits.
QString ReferenciaCartao(int numero);
// The number of a card-fee reference: CRT001..CRT999 (compared as texts, as the references are);
// 0 for anything else.
int NumeroDaReferenciaCartao(const QString &referencia);

class TTaxasCartao {
public:
    explicit TTaxasCartao(const TSessaoUsuario &sessao, db::Connection *c = nullptr);
    ~TTaxasCartao();

    // Highest card-fee number of the contract (every type, deleted ones included); 0 when none.
    int QtdCartoes(int idContrato);
    // The fee with the given reference, written as paid by the session's user at the session's branch
    // (idFilial is not used). The server refuses a reference the contract has already. Returns the key.
    int InsereCartaoEmCntFatura(int idContrato, int idFilial, int idTipoFatura, const QString &cdReferencia,
                                const QDate &Data, const util::Dinheiro &Valor);
    // The same with the contract's next number, taken on the server under a lock on the contract, so
    // two workstations never write the same reference. cdReferencia receives it.
    int InsereProximoCartaoEmCntFatura(int idContrato, int idTipoFatura, const QDate &Data,
                                       const util::Dinheiro &Valor, QString *cdReferencia = nullptr);
    // Price of a card type (the price of its service); throws for an unknown type.
    util::Dinheiro GetValorCartao(int idTipoCartao);
    // A card row; returns its key.
    int InsereCntCartao(int idContrato, int idFatura, int idFilialSolicita, int idTipoCartao, const QDate &Solicitacao,
                        const QDate &Validade, bool Recadastro, bool flIndividual, bool flTitular, const QDate &dtPrazo);
    void ExcluiCntCartao(int idCartao);

private:
    const TSessaoUsuario &m_sessao;
    db::Connection *m_conn;
};

} // namespace billing
