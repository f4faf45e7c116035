/*
 * Turns typed reads and writes of named parameters into a select on cntParametro followed, for a
 * save, by an insert or update procedure. MontaQry runs first in reads and saves alike and leaves
 * the rows it found open in QRYParametros; upsertProc and the column copies then depend on that
 * cursor still standing on its first row. The query and the procedures are members reused from
 * call to call, so one lookup replaces the result of the one before. No transaction is opened in
 * these methods, so a caller that saves several parameters as a unit opens one around the calls.
 */
#include "admin/parametros/Parametros.h"
#include "core/SessaoUsuario.h"
#include "core/db/DbError.h"

QString ColunaDoTipo(TTipoParametro tipo)
{
    switch (tipo) {
    case tpString: return QStringLiteral("vlTexto");
    case tpInteger: return QStringLiteral("vlInteger");
    case tpFloat: return QStringLiteral("vlReal");
    case tpDateTime: return QStringLiteral("vlData");
    case tpBoolean: return QStringLiteral("vlBoolean");
    case tpMemo: return QStringLiteral("vlMemo");
    }
    // Reached only by a value outside the enum, since each enumerator returns above; such a value
    // is treated as text.
    return QStringLiteral("vlTexto");
}

// The constructor splits this on a comma and one space, so the separators must keep exactly that
// form for the names to register correctly.
static const char *kValores = "nmParametro, dsParametro, vlTexto, vlReal, vlInteger, vlData, vlBoolean, vlMemo, idUsuario";

ParametroStore::ParametroStore()
    : SPIParametro(QStringLiteral("dbo.SPIcntParametro2")),
      SPUParametro(QStringLiteral("dbo.SPUcntParametro2")),
      SPDParametro(QStringLiteral("dbo.SPDcntParametro"))
{
    // The insert hands the new id back, while the update needs it to pick its row; upsertProc
    // supplies it there.
    SPIParametro.addParam(QStringLiteral("idParametro"), db::ParamDir::Out);
    SPUParametro.addParam(QStringLiteral("idParametro"), db::ParamDir::In);
    for (const QString &n : QString::fromLatin1(kValores).split(QStringLiteral(", "))) {
        SPIParametro.addParam(n);
        SPUParametro.addParam(n);
    }
    SPIParametro.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPUParametro.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    for (db::StoredProc *sp : {&SPIParametro, &SPUParametro})
        sp->setMensagemRecusa(QStringLiteral("Não foi possível gravar o parâmetro."));
    SPDParametro.addParam(QStringLiteral("idParametro"));
    SPDParametro.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

// Opens the rows of a name and returns their count. A Null or invalid key adds no condition, so a
// lookup without a key also matches rows that have a vlInteger. Several matches are not refused:
// the order by idParametro puts the lowest id first, and that is the row the callers read or
// update.
int ParametroStore::MontaQry(const QVariant &nmParametro, const QVariant &vlInteger)
{
    QRYParametros.close();
    QRYParametros.clearParams();
    QRYParametros.setSQL(QStringLiteral(" Select *\n from cntParametro\n Where nmParametro = :nmParametro"));
    QRYParametros.bind(QStringLiteral("nmParametro"), nmParametro.toString());
    if (!vlInteger.isNull() && vlInteger.isValid()) {
        QRYParametros.addSQL(QStringLiteral("   and vlInteger = :vlInteger"));
        QRYParametros.bind(QStringLiteral("vlInteger"), vlInteger.toInt());
    }
    QRYParametros.addSQL(QStringLiteral(" order by idParametro"));
    QRYParametros.open();
    QRYParametros.first();
    return QRYParametros.recordCount();
}

// Picks the procedure from the count MontaQry has just returned. Call it before anything moves or
// reopens QRYParametros, because the update takes its id from the current row.
db::StoredProc &ParametroStore::upsertProc(int rows)
{
    if (rows == 0)
        return SPIParametro;
    SPUParametro.setParam(QStringLiteral("idParametro"), QRYParametros.fieldByName(QStringLiteral("idParametro")).value());
    return SPUParametro;
}

// Changes one value column and sends the others back as read: saving 14 as tpInteger on an
// existing row resends its vlTexto, vlReal and idUsuario unchanged and puts 14 in vlInteger. The
// description is not kept; the argument replaces it.
void ParametroStore::GravaParametro(const QString &nmParametro, const QString &dsParametro,
                                    const QVariant &vlInteiro_a_Localizar, const QVariant &Valor_a_Gravar,
                                    TTipoParametro Tipo)
{
    const int rows = MontaQry(nmParametro, vlInteiro_a_Localizar);
    db::StoredProc &sp = upsertProc(rows);
    sp.setParam(QStringLiteral("nmParametro"), nmParametro);
    sp.setParam(QStringLiteral("dsParametro"), dsParametro);
    // For a new row these are set to Null explicitly, which also overwrites what an earlier call
    // left in the shared procedure object.
    for (const char *c : {"vlTexto", "vlReal", "vlInteger", "vlData", "vlMemo", "idUsuario"}) {
        const QString col = QString::fromLatin1(c);
        sp.setParam(col, rows ? QRYParametros.fieldByName(col).value() : QVariant());
    }
    // A new keyed row carries its key, or it could never be found again.
    if (!rows && vlInteiro_a_Localizar.isValid() && !vlInteiro_a_Localizar.isNull())
        sp.setParam(QStringLiteral("vlInteger"), vlInteiro_a_Localizar.toInt());
    // A stored Null flag stays Null; a new row starts false.
    sp.setParam(QStringLiteral("vlBoolean"), rows ? QRYParametros.fieldByName(QStringLiteral("vlBoolean")).value()
                                                  : QVariant(false));
    // Null is kept apart because toBool would turn it into false.
    QVariant v = Valor_a_Gravar;
    if (Tipo == tpBoolean && !v.isNull())
        v = v.toBool();
    // Comes after the copies so that the new value wins over the stored one in its column.
    sp.setParam(ColunaDoTipo(Tipo), v);
    sp.execProc();
}

// Strips characters of code 32 or below from both ends, so tabs and line breaks go but a no-break
// space (160) stays, unlike with QString::trimmed. A text made only of such characters comes out
// empty, as b stops at e.
static QString trimControl(const QString &s)
{
    int b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32) ++b;
    while (e > b && s[e - 1].unicode() <= 32) --e;
    return s.mid(b, e - b);
}

// The default comes back both when no row matches and when the column of Tipo is Null, so a caller
// cannot tell the two apart. Read with the type used for the save, as another type looks in
// another column.
QVariant ParametroStore::LeParametro(const QString &nmParametro, const QVariant &vlInteiro_a_Localizar,
                                     const QVariant &ValorDefault, TTipoParametro Tipo)
{
    if (MontaQry(nmParametro, vlInteiro_a_Localizar) == 0)
        return ValorDefault;
    const db::Field f = QRYParametros.fieldByName(ColunaDoTipo(Tipo));
    if (f.isNull())
        return ValorDefault;
    switch (Tipo) {
    case tpString:
    case tpMemo: return trimControl(f.asString());
    case tpInteger: return f.asInteger();
    case tpFloat: return f.asFloat();
    case tpDateTime: return f.asDateTime();
    case tpBoolean: return f.asBoolean();
    }
    return ValorDefault;
}

// vlIntegerFiltro only locates the row, while vlInteger is what gets stored; a keyed row stays
// findable under its key when both carry it. Nothing is copied from the row found, unlike in
// GravaParametro, so a Null argument is sent as Null.
void ParametroStore::SalvaParametro(const TSessaoUsuario &sessao, const QString &nmParametro, const QString &dsParametro, const QVariant &vlTexto,
                                    const QVariant &vlReal, const QVariant &vlInteger, const QVariant &vlData,
                                    bool vlBoolean, const QVariant &vlMemo, const QVariant &vlIntegerFiltro)
{
    const int rows = MontaQry(nmParametro, vlIntegerFiltro);
    db::StoredProc &sp = upsertProc(rows);
    sp.setParam(QStringLiteral("nmParametro"), nmParametro);
    sp.setParam(QStringLiteral("dsParametro"), dsParametro);
    sp.setParam(QStringLiteral("vlTexto"), vlTexto);
    sp.setParam(QStringLiteral("vlReal"), vlReal);
    sp.setParam(QStringLiteral("vlInteger"), vlInteger);
    sp.setParam(QStringLiteral("vlData"), vlData);
    sp.setParam(QStringLiteral("vlBoolean"), vlBoolean);
    sp.setParam(QStringLiteral("vlMemo"), vlMemo);
    sp.setParam(QStringLiteral("idUsuario"), sessao.idUsuario);
    sp.execProc();
}

void ParametroStore::ExcluiParametro(int idParametro)
{
    SPDParametro.setParam(QStringLiteral("idParametro"), idParametro);
    SPDParametro.execProc();
}

// Deletes at most one row per call, the lowest id among duplicates, and does nothing without a
// match. It has its own query, so the result in QRYParametros is left alone.
void ParametroStore::ExcluiParametro(const QString &nmParametro, const QString &dsParametro)
{
    db::Query q;
    q.setSQL(QStringLiteral(" Select idParametro from cntParametro Where nmParametro = :nm and dsParametro = :ds"
                            " order by idParametro limit 1"));
    q.bind(QStringLiteral("nm"), nmParametro).bind(QStringLiteral("ds"), dsParametro);
    q.open();
    if (!q.isEmpty())
        ExcluiParametro(q.fieldByName(QStringLiteral("idParametro")).asInteger());
}
