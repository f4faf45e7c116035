#pragma once
// A top-up sale over the RedeTrel SOAP network as the sale and query windows run it: the branch's machine
// and daily token, the local catalogue, the code texts, the authorization with its booking and confirmation,
// the status check with its undo, and the network's list with its cancellation. The screens show what these
// routines tell through TAvisos and hand in the dialogs as hooks.
#include "core/ui/Avisos.h"
#include "core/util/Dinheiro.h"
#include "counterline/recargas/ScoreRT.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace redetrel {

using util::Dinheiro;

// The branch's registered machine (the first row of the branch).
struct Maquina {
    bool existe = false;
    QString mac, terminal, token;
    QDateTime dtConsulta;
};
Maquina LeMaquina(int idFilial, db::Connection *c = nullptr);
// The stored token when it was stored on `hoje`; empty otherwise.
QString TokenDoDia(const Maquina &m, const QDate &hoje);

// The four code views.
enum class Ocorrencia { Solicitacao, Confirmacao, StatusConfirmacao, StatusSolicitacao };
// The text of a code in its view; "Código " and the code when the view lacks it.
QString TextoOcorrencia(Ocorrencia v, const QString &codigo, db::Connection *c = nullptr);

// The local catalogue.
struct ValorRT {
    int idRegionalVO = 0, idOperadora = 0;
    QString cdRegional, nmOperadora, cdDDD, recarga;
    Dinheiro vlRecarga;
};
QList<QPair<int, QString>> OperadorasOnline(db::Connection *c = nullptr);
QStringList Areas(db::Connection *c = nullptr);
QList<ValorRT> Valores(db::Connection *c = nullptr);
// The values of an area code; of one operator when the filter is 1 .. 4, of every operator otherwise.
QList<ValorRT> FiltraValores(const QList<ValorRT> &valores, const QString &ddd, int filtroOperadora);
// The operator of a regional code (empty when the catalogue lacks it).
QString OperadoraDaRegional(const QString &cdRegional, db::Connection *c = nullptr);

// A row of the network's list.
struct LinhaRT {
    QString operadora, numero, status, nsuTexto;
    Dinheiro valor;
    QDateTime data;
    qint64 nsu = 0;
};

class TSessaoRT {
public:
    TSessaoRT(TClienteScore &cliente, TAvisos &avisos) : m_cliente(cliente), m_avisos(avisos) {}

    QString codigoOrigem, senha, codigoEstabelecimento, codigoTerminal, mac, token, erroLogon;
    int idUsuario = 0, idFilial = 0;

    // The daily token: today's stored one, or a Logon whose token is stored. False without a token
    // (no machine row: nothing is sent).
    bool BuscaToken(const QDate &hoje, db::Connection *c = nullptr);

    // A sale of a catalogue value to an area code and a number typed "99999-9999": the authorization, its
    // booking (SPIcardLancamento4) and, once booked, the confirmation. The status of a confirmation read.
    struct Venda {
        bool autorizada = false, confirmada = false;
        bool lida = false;              // a confirmation reply was read
        int idLancamento = 0;
        QString statusRecarga;
    };
    Venda Vende(const ValorRT &v, const QString &ddd, const QString &numero, db::Connection *c = nullptr);

    // The status of one sale at the network (by its number and NSU); the dialog hook returns true for the
    // undo, which cancels it at the network and, answered 0, removes its launch.
    std::function<bool(const QString &nsu, const QString &status, const QString &fone)> MostraStatus;
    void VerificaStatus(qint64 nsu, const QString &fone, db::Connection *c = nullptr);

    // The network's top-ups of a day with a status letter ("P", "E" or "C"); "E" keeps only "Efetivada".
    QList<LinhaRT> Lista(const QDate &dia, const QString &status, db::Connection *c = nullptr);
    // Cancels a row of the list; true when the network answered 0 (its launch then removed).
    bool Cancela(const LinhaRT &l, db::Connection *c = nullptr);

private:
    void removeLancamento(qint64 nsu, db::Connection *c);
    TClienteScore &m_cliente;
    TAvisos &m_avisos;
};

} // namespace redetrel
