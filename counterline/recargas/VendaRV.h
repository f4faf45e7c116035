#pragma once
// A top-up sale over the provider's REST interface, from the token to the booking, the capture and the
// receipt dialogs; the status check with its undo; the pending and day lists. The screens hand in the
// dialogs as hooks and show what these routines tell through TAvisos.
#include "core/ui/Avisos.h"
#include "core/util/Dinheiro.h"
#include "counterline/recargas/ClienteRV.h"
#include "counterline/recargas/LancamentosRV.h"
#include "counterline/recargas/LogRV.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace recargas {

using util::Dinheiro;

struct PedidoVenda {
    Operadora operadora;
    QString nmOperadora;          // the combo's text
    Produto produto;
    QString numero;               // the typed number (phone "(99)99999-9999", TV code or CPF)
    QString cpfSorteio;           // the raffle buyer's CPF (eleven digits)
    QString chaveFiliacao;
    QString login, senha;         // the branch's client id and secret
    int idUsuario = 0, idFilial = 0;
};

struct DadosRecibo {              // what the PIN and raffle dialogs show
    QString operadora, valor, pinOuNsu, lote, mensagem;
};

class TVendaRV {
public:
    TVendaRV(TClienteRV &cliente, TLogRV &log, TAvisos &avisos) : m_cliente(cliente), m_log(log), m_avisos(avisos) {}

    // Dialog hooks: true when the attendant chose "Imprimir".
    std::function<bool(const DadosRecibo &)> MostraPIN;
    std::function<bool(const DadosRecibo &)> MostraSorteio;
    std::function<void(int idLancamento)> ImprimeComprovante;
    // The box that lets the attendant copy a failed capture's answer.
    std::function<void(const QString &texto)> CaixaEnvio;
    // The open totals after a sale (the branch's whole open total).
    std::function<Dinheiro()> AtualizaTotais;
    Dinheiro vlMinimo;

    // The sale; true when it was booked and confirmed.
    bool RealizaRecarga(const PedidoVenda &p);
    int idLancamento() const { return m_idLancamento; }

private:
    bool realiza(const PedidoVenda &p);
    TClienteRV &m_cliente;
    TLogRV &m_log;
    TAvisos &m_avisos;
    int m_idLancamento = 0;
};

// The validation of the sale fields (the window's input checks); empty when fine, else the message.
// foco: 0 value, 1 number, 2 raffle CPF.
QString ValidaVenda(const Operadora &op, bool valorEscolhido, const QString &numero, bool porCPF,
                    const QString &cpfSorteio, int *foco = nullptr);

// Status check of a launch: shows the status and offers the undo of an authorized sale.
class TStatusRV {
public:
    TStatusRV(TClienteRV &cliente, TLogRV &log, TAvisos &avisos) : m_cliente(cliente), m_log(log), m_avisos(avisos) {}
    // The result dialog: code, phone and status text; true when the attendant chose the undo.
    std::function<bool(const QString &codigo, const QString &fone, const QString &status)> MostraStatus;
    // The status text shown (empty when the launch has no authorization code or the call failed).
    QString ConsultaStatus(int idLancamento, const QString &login, const QString &senha, int idUsuario);

private:
    TClienteRV &m_cliente;
    TLogRV &m_log;
    TAvisos &m_avisos;
};

// A row of the pending list.
struct LinhaPendente {
    QString cdCompra, operadora, valor, nsu, telefone, status, idTransacao;
    int idLancamento = 0;
};
// The provider's authorized cellphone, PIN and TV transactions matched with the user's launches of the day.
QList<LinhaPendente> MontaPendentes(const QJsonArray &cel, const QJsonArray &pin, const QJsonArray &tv, int idUsuario,
                                    db::Connection *c = nullptr);
QList<LinhaPendente> ConsultaPendentes(TClienteRV &cliente, const QString &login, const QString &senha, int idUsuario,
                                       db::Connection *c = nullptr);
// Cancels a pending row at the provider, and removes its launch when it has one. False with the message shown.
bool CancelaPendente(TClienteRV &cliente, const LinhaPendente &l, const QString &login, const QString &senha,
                     int idUsuario, TAvisos &avisos, db::Connection *c = nullptr);

// A row of the sales of the day.
struct LinhaVenda {
    QString cdCompra, operadora, valor, nsuLote, pin, telefone, adm, unidade;
    int idFilial = 0;
    bool outraFilial = false;
};
struct VendasDoDia {
    QList<LinhaVenda> linhas;
    int qtdRecarga = 0;
    Dinheiro totalRecarga;
};
VendasDoDia MontaVendas(const QList<QPair<int, QJsonArray>> &listas, int idFilialUsuario, db::Connection *c = nullptr);
VendasDoDia ConsultaVendas(TClienteRV &cliente, const QString &login, const QString &senha, int idFilialUsuario,
                           const QDateTime &agora, db::Connection *c = nullptr);
// A face amount in cents as the day list shows it ("12,5").
QString ValorCurto(const QString &centavos);

} // namespace recargas
