#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

namespace db { class Query; }

// One management role listed on the branch's managers page.
struct TTipoCargoFilial {
    int idTipoCargoFilial = 0;   // current holder row, 0 when nobody
    int idTipoCargo = 0;
    int idFuncionario = 0;       // holder when the page was built ("old")
    QString nmTipoCargo;
    int idFuncionarioNovo = 0;   // chosen now ("new"); 0 = "-- NENHUM --"
};

// The managers of a branch: holders per role, with a dated history of every saved change.
class GestoresFilial {
public:
    // Roles listed on the page (flListarNoCadastroDeFilial) with the branch's holders, by role name.
    static QList<TTipoCargoFilial> Carrega(int idFilial);
    // Employees offered for a role: "-- NENHUM --" is the screen's; the active careers of the role
    // united with the current holder (so a holder who left is still listed), by name.
    static void AbreFuncionarios(db::Query &q, int idTipoCargo, int idFuncionarioAtual);
    // Writes the changes in one transaction: holder rows replaced, one history header and one history
    // row per listed role, and the branch's latest history. Returns false (writing nothing) when no
    // holder changed.
    static bool Salva(int idFilial, const QList<TTipoCargoFilial> &lista, int idUsuario, const QDateTime &dtServidor);
};
