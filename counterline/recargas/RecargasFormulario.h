#pragma once
// A top-up sale over the form-post service as its window runs it: the purchase code, the sale post, the
// booking and the confirmation; the status check with its undo; the pending and daily-sales lists. The
// screen shows what these routines tell through TAvisos and hands in the dialogs as hooks.
#include "core/ui/Avisos.h"
#include "core/util/Dinheiro.h"
#include "counterline/recargas/FormPostRV.h"
#include "counterline/recargas/LancamentosRV.h"

#include <QDate>
#include <functional>

namespace db {
class Connection;
}

namespace formpost {

using util::Dinheiro;

// "URL SISTEMA RECARGA" (vlTexto); a new purchase code from the database's sequence.
QString UrlSistema(db::Connection *c = nullptr);
int NovaCompra(db::Connection *c = nullptr);

// The checks of a sale before the confirmation dialog; the first refusal's message, or empty.
// The phone number comes as its mask gives it ("(  )     -    " when empty).
QString ChecaVenda(const recargas::Operadora &op, bool valorEscolhido, bool estadoEscolhido, const QString &numero,
                   bool porCPF);

struct Pedido {
    recargas::Operadora operadora;
    recargas::Produto produto;
    QString numero;         // phone with its separators, TV code or CPF digits
    QString uf;             // PIN sales
    int idUsuario = 0, idFilial = 0;
};

class TVendaFormPost {
public:
    TVendaFormPost(TClienteFormPost &cliente, const Credenciais &cred, TAvisos &avisos)
        : m_cliente(cliente), m_cred(cred), m_avisos(avisos) {}
    QString versao = QStringLiteral("3.96");

    // The PIN dialog (true to print the receipt) and the receipt.
    std::function<bool(const QString &operadora, const QString &valor, const QString &pin, const QString &lote)> MostraPIN;
    std::function<void(int idLancamento)> ImprimeComprovante;
    // The status dialog: true for the undo.
    std::function<bool(const QString &compra, const QString &status, const QString &fone)> MostraStatus;

    // The sale; true when it ended without an error text (booked and confirmed).
    bool Vende(const Pedido &p, db::Connection *c = nullptr);
    int idLancamento() const { return m_idLancamento; }
    int compra() const { return m_compra; }

    // The status of a launch and its undo.
    void VerificaStatus(int idLancamento, int idUsuario, db::Connection *c = nullptr);

private:
    TClienteFormPost &m_cliente;
    Credenciais m_cred;
    TAvisos &m_avisos;
    int m_idLancamento = 0, m_compra = 0;
};

// A row of the pending list.
struct LinhaPendente {
    QString compra, operadora, nsu, telefone;
    Dinheiro valor;
    int idLancamento = 0;
};
// The user's launches of the day that the service reports pending; false after the box shown.
bool Pendentes(TClienteFormPost &cliente, const Credenciais &cred, int idUsuario, const QDate &hoje,
               QList<LinhaPendente> &linhas, TAvisos &avisos, db::Connection *c = nullptr);

// A row of the daily-sales list.
struct LinhaVenda {
    QString codigo, operadora, nsu, telefone, adm, filial;
    Dinheiro valor;
    int idFilial = 0;
    bool outraFilial = false;
};
struct Vendas {
    QList<LinhaVenda> linhas;
    int qtdRecarga = 0;
    Dinheiro totalRecarga;
};
bool VendasDoDia(TClienteFormPost &cliente, const Credenciais &cred, int idFilialUsuario, const QDate &hoje,
                 Vendas &vendas, TAvisos &avisos, db::Connection *c = nullptr);

} // namespace formpost
