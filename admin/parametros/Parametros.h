#pragma once
#include <QString>
#include <QVariant>

#include "core/db/Query.h"
#include "core/db/StoredProc.h"

class TSessaoUsuario;

// Value column a typed read or write uses.
enum TTipoParametro { tpString = 0, tpInteger = 1, tpFloat = 2, tpDateTime = 3, tpBoolean = 4, tpMemo = 5 };

QString ColunaDoTipo(TTipoParametro tipo);

// Reads and writes of the typed parameter table (cntParametro), shared by every parameter screen.
// A Null QVariant locates a plain parameter; an integer locates the keyed row of that key.
class ParametroStore {
public:
    ParametroStore();

    db::Query QRYParametros;
    db::StoredProc SPIParametro;
    db::StoredProc SPUParametro;
    db::StoredProc SPDParametro;

    int MontaQry(const QVariant &nmParametro, const QVariant &vlInteger);
    void GravaParametro(const QString &nmParametro, const QString &dsParametro, const QVariant &vlInteiro_a_Localizar,
                        const QVariant &Valor_a_Gravar, TTipoParametro Tipo);
    QVariant LeParametro(const QString &nmParametro, const QVariant &vlInteiro_a_Localizar, const QVariant &ValorDefault,
                         TTipoParametro Tipo);
    // Rewrites every value column of the row of a name (and, when given, of a key) for the session's user.
    void SalvaParametro(const TSessaoUsuario &sessao, const QString &nmParametro, const QString &dsParametro, const QVariant &vlTexto,
                        const QVariant &vlReal, const QVariant &vlInteger, const QVariant &vlData, bool vlBoolean,
                        const QVariant &vlMemo, const QVariant &vlIntegerFiltro = QVariant());
    void ExcluiParametro(int idParametro);
    void ExcluiParametro(const QString &nmParametro, const QString &dsParametro);

private:
    db::StoredProc &upsertProc(int rows);
};
