#pragma once
#include <QList>
#include <QVector>

#include "admin/usuarios/AcessosUsuario.h"

// The operations linked to a group: listing, the chooser's candidates, and linking or unlinking
// with the administrator's login recorded in the audit history.
class OperacoesDosGrupos {
public:
    // idSistema 0: every system. Columns: nmOperacao, dsOperacao.
    static QVector<ItemAcesso> Operacoes(int idVevev, int idSistema);
    static QVector<ItemAcesso> Candidatas(int idVevev, int idSistema);
    // The SELECT of linked (or not yet linked) operations; binds :g (group) and :s (system, 0 any).
    static QString SqlOperacoes(bool ligadas);
    // All or nothing.
    static void Adiciona(int idVevev, const QList<int> &idsOperacao);
    static void Remove(int idVevev, const QList<int> &idsOperacao);
    // Text typed for a "Código" search: true with the code when it is a whole number.
    static bool CodigoDaBusca(const QString &texto, int &cdOperacao);
};
