#pragma once
// The top-up audit: the launches of one branch in a period and the deletion of the marked ones that no
// boleto billed, each with its SIM-chip stock movement in one transaction.
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace recargas {

struct LinhaAuditoria {
    int idLancamento = 0;
    QDateTime dtLancamento, dtRegistro;
    util::Dinheiro vlLancamento;
    bool temValor = false;
    QString nmOperadora, usuario, nmFilial;
    int idBoleto = 0;       // 0 while unbilled
    int idMovimento = 0;    // 0 without a stock movement
};

// vwRecarga of the branch (and user, when not 0) from `inicio` to the end of `fim`, by date then login descending.
QList<LinhaAuditoria> ListaAuditoria(int idFilial, int idUsuario, const QDate &inicio, const QDate &fim,
                                     db::Connection *c = nullptr);

// The refusal naming a billed launch ("Não é possível excluir!" ...).
QString TextoRecargaComBoleto(const LinhaAuditoria &l);

struct ResultadoExclusao {
    int excluidos = 0;
    QString erro;   // empty when every marked launch was deleted
};
// Deletes the marked launches in list order. First every one is read again: a billed one (as listed or
// as it is now) stops everything and is named. Then each launch and its stock movement go in a
// transaction of their own; a failure stops there ("Erro Ao Excluir o Lançamento!" and the reason).
ResultadoExclusao ExcluiRecargas(const QList<LinhaAuditoria> &marcadas, db::Connection *c = nullptr);

} // namespace recargas
