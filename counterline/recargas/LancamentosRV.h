#pragma once
// The launches of the top-up sales as the REST window reads and books them: the branch's credentials,
// the window's parameters, the catalogue rows it offers, the open totals and the writes of a sale.
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TAcao;
class TAvisos;
namespace db {
class Connection;
}

namespace recargas {

using util::Dinheiro;

struct CredencialRV {
    QString clientId, clientSecret, nmLojaRV;
    QString nmLoginRV, cdSenhaRV;                              // the form-post service
    QString cdOrigemRT, cdEstabelecimentoRT, cdSenhaRT;        // the SOAP network
};
// The credentials of a branch through the server's check (the user's branch, or the catalogue branch for
// the catalogue screens); each secret only to a holder of its sale's code; empty when the server refused.
CredencialRV LeCredencial(int idFilial, db::Connection *c = nullptr);
// The branch whose credentials the catalogue screens use.
int FilialCatalogo(db::Connection *c = nullptr);

// "Chave Filiação RV Hub" and "ONDRELA - Valor Minimo para gerar boleto".
QString ChaveFiliacao(db::Connection *c = nullptr);
Dinheiro ValorMinimo(db::Connection *c = nullptr);

// Opening hours for a user denied 109000001: 06:00:00 to 18:00:00 of the server's clock.
bool HorarioPermitido(const QDateTime &servidor);

struct Operadora {
    int idOperadora = 0;
    QString nmOperadora;
    bool flPIN = false, flTV = false, flRecarga = false, flSorteio = false;
    int tipo() const;
};
struct Produto {
    int idProduto = 0;
    QString cdProduto, texto;
    Dinheiro vlProduto;
    bool flPIN = false;
};
// Operators, cellphone first then by name; the products of one, by value.
QList<Operadora> Operadoras(db::Connection *c = nullptr);
QList<Produto> Produtos(int idOperadora, db::Connection *c = nullptr);

// The open totals of the sale window: the user's unconfirmed-free open launches per named operator
// (not PIN), the others (manual launches left out), and the branch's whole open total.
struct TotaisRV {
    Dinheiro oi, tim, claro, vivo, outros;
    Dinheiro total;        // sum of the rows above
    Dinheiro totRecarga;   // every open confirmed launch of the branch
};
TotaisRV MontaTotais(int idUsuario, int idFilial, db::Connection *c = nullptr);
// The notice shown when the branch's open total reached the minimum; empty below it.
QString AvisoMinimo(const Dinheiro &totRecarga, const Dinheiro &vlMinimo);

// A launch of the list of the day (status check, receipt).
struct LancamentoDia {
    int idLancamento = 0;
    Dinheiro vlLancamento;
    QString nnFonePIN, nmOperadora, tipo, fone, cdNsuLote;
    QDateTime dtLancamento;
};
QList<LancamentoDia> LancamentosDoDia(int idUsuario, const QDate &dia, db::Connection *c = nullptr);

// The booking of a REST sale (awaiting confirmation); returns the new launch id.
struct NovoLancamento {
    Dinheiro vlLancamento;
    int idUsuario = 0, idFilial = 0;
    QString nmOperadora, nnFonePIN, cdCompraRVHub, cdRV, cdNsuLote, dsMensagem;
    bool flPIN = false;
};
int GravaLancamento(TAcao &a, const NovoLancamento &n);
void ConfirmaLancamento(TAcao &a, int idLancamento, const QString &cdCompraRVHub);
// A confirmation read from the SOAP or form-post provider clears the launch's mark; a failure goes to
// `avisos`. True when written.
bool ConfirmaLancamentoLido(int idLancamento, TAvisos &avisos, db::Connection *c = nullptr);
struct DadosSorteio {
    QString cdCompraRVHub, cdRV, cdNsuLote, dsMensagem, luckyNumber, raffleDate, raffleNumber;
};
void GravaSorteio(TAcao &a, int idLancamento, const DadosSorteio &d);
void RemoveLancamento(TAcao &a, int idLancamento, int idUsuario, const QString &motivo);

} // namespace recargas
