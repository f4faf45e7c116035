/*
 * Turns the entries of the parameter screen into stored values and writes them to cntParametro.
 * The species and hour functions are pure: they translate between what the user sees and what is
 * saved, and touch no database. The writing functions read existing rows directly with a query
 * where they need them, but change rows only by calling stored procedures through TAcao. Those
 * procedures receive the complete set of value columns on each write, so a caller that wants to
 * keep a column has to read it first and pass it back.
 */
#include "counterline/boletos/ParametrosOndrela.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Query.h"

#include <QRegularExpression>

namespace ondrela {

namespace {

// The writer shared by GravaParametro, SalvaParametro and AlteraLimiteDasFiliais; deletion goes
// through a procedure of its own.
const QString kProc = QStringLiteral("SPUcntParametroOndrela");

// Builds the full argument list of the writer. A column the caller does not want to set is still
// sent, as null, so keeping a stored value means passing it here explicitly. The two Out entries
// receive what the procedure reports.
QList<db::ArgProc> argumentos(const QVariant &idParametro, const QString &nm, const QVariant &ds, const QVariant &texto,
                              const QVariant &real, const QVariant &inteiro, const QVariant &data,
                              const QVariant &booleano, const QVariant &memo)
{
    return {{QStringLiteral("idParametro"), idParametro},
            {QStringLiteral("nmParametro"), nm},
            {QStringLiteral("dsParametro"), ds},
            {QStringLiteral("vlTexto"), texto},
            {QStringLiteral("vlReal"), real},
            {QStringLiteral("vlInteger"), inteiro},
            {QStringLiteral("vlData"), data},
            {QStringLiteral("vlBoolean"), booleano},
            {QStringLiteral("vlMemo"), memo},
            {QStringLiteral("idParametroGravado"), QVariant(), db::ParamDir::Out},
            {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}};
}

} // namespace

// The name is part of a stored key, so changing a spelling or an accent here would stop existing
// rows from being found.
QString ChaveBloqueioDia(int diaDaSemana)
{
    // Index 0 is Domingo. QDate::dayOfWeek() instead runs from 1 (Monday) to 7 (Sunday), so its
    // result needs "% 7" before it is passed in.
    static const char *const dias[7] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    // Out-of-range days are clamped, not refused: 7 gives "Sábado" and -1 gives "Domingo".
    return QStringLiteral("ONDRELA - Bloqueio Geracao ") + QString::fromUtf8(dias[qBound(0, diaDaSemana, 6)]);
}

// The list is built on the first call and lives until the program ends, so the reference can be
// kept. CodigoEspecieBradesco repeats these codes as text, and the two must change together.
const QVector<Especie> &EspeciesBradesco()
{
    static const QVector<Especie> l = {
        {QStringLiteral("DM - Duplicata Mercantil"), 1}, {QStringLiteral("NP - Nota Promissória"), 2},
        {QStringLiteral("NS - Nota de Seguro"), 3},      {QStringLiteral("CS - Cobrança Seriada"), 4},
        {QStringLiteral("REC - Recibo"), 5},             {QStringLiteral("LC - Letras de Câmbio"), 10},
        {QStringLiteral("ND - Nota de Débito"), 11},     {QStringLiteral("DS - Duplicata de Serv."), 12},
        {QStringLiteral("OU - Outros"), 99}};
    return l;
}

// The same abbreviation can have another code at each bank: DS is 8 here and 12 at Bradesco, LC 9
// against 10, ND 13 against 11. A stored code must therefore be looked up in its own bank's list.
const QVector<Especie> &EspeciesItau()
{
    static const QVector<Especie> l = {
        {QStringLiteral("DM - Duplicata Mercantil"), 1}, {QStringLiteral("NP - Nota Promissória"), 2},
        {QStringLiteral("NS - Nota de Seguro"), 3},      {QStringLiteral("REC - Recibo"), 5},
        {QStringLiteral("DS - Duplicata de Serv."), 8},  {QStringLiteral("LC - Letra de Câmbio"), 9},
        {QStringLiteral("ND - Nota de Débitos"), 13},    {QStringLiteral("OU - Diversos"), 99}};
    return l;
}

QString SiglaDaEspecie(const QString &item)
{
    const qsizetype traco = item.indexOf(QLatin1Char('-'));
    // An item without "-" is returned whole, trimmed.
    return (traco < 0 ? item : item.left(traco)).trimmed();
}

int EspecieCarregada(const QVector<Especie> &lista, const QString &sigla, int codigo)
{
    // The abbreviation only supplies a fallback. With the Itaú list, "ND" and code 5 first choose
    // index 6, then the code search returns index 3 (REC); "ND" and code 0 match no code and stay
    // at index 6.
    int escolhida = -1;
    const QString s = sigla.trimmed();
    // An empty abbreviation is skipped because every text starts with the empty string, which
    // would select the first item.
    if (!s.isEmpty())
        for (int i = 0; i < lista.size(); ++i)
            if (lista[i].texto.startsWith(s)) {
                escolhida = i;
                break;
            }
    for (int i = 0; i < lista.size(); ++i)
        if (lista[i].codigo == codigo)
            return i;
    return escolhida;
}

QString CodigoEspecieBradesco(const QString &sigla)
{
    static const QHash<QString, QString> codigos = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("CS"), QStringLiteral("04")},
        {QStringLiteral("REC"), QStringLiteral("05")}, {QStringLiteral("LC"), QStringLiteral("10")},
        {QStringLiteral("ND"), QStringLiteral("11")}, {QStringLiteral("DS"), QStringLiteral("12")},
        {QStringLiteral("OU"), QStringLiteral("99")}};
    // The lookup is case-sensitive, so "ds" falls back to "01" while "DS" gives "12".
    return codigos.value(sigla.trimmed(), QStringLiteral("01"));
}

QVariant HoraParaGravar(const QString &campo)
{
    QString t = campo;
    // An untouched mask such as "__:__" or "  :  " is reduced to blanks here and counts as empty.
    // Only this copy is stripped; a filled field is returned with its characters unchanged.
    t.remove(QLatin1Char(':')).remove(QLatin1Char('_'));
    if (t.trimmed().isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    return campo;
}

bool HoraValidaOuVazia(const QString &campo)
{
    // Relies on HoraParaGravar returning a typed null QVariant; one holding an empty QString would
    // not be null in Qt 6.
    if (HoraParaGravar(campo).isNull())
        return true;
    QString t = campo;
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('_'));
    // One or two hour digits but exactly two minute digits: "9:30" passes, "12:5_" becomes "12:5"
    // and fails, and "24:00" matches but is refused by the range test.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = re.match(t);
    return m.hasMatch() && m.captured(1).toInt() <= 23 && m.captured(2).toInt() <= 59;
}

void GravaParametro(const QString &nmParametro, const QString &dsParametro, const QVariant &vlInteiroALocalizar,
                    const QVariant &valor, TTipoParametro tipo)
{
    db::Query q;
    // Without an integer to locate, the name alone decides; among several matches the lowest
    // idParametro is used. The casts give the parameter a type even when it is bound as null.
    q.setSQL(QStringLiteral("select * from cntParametro where nmParametro = :nm"
                            " and (cast(:inteiro as integer) is null or vlInteger = cast(:inteiro as integer))"
                            " order by idParametro limit 1"));
    q.bind(QStringLiteral("nm"), nmParametro);
    q.bind(QStringLiteral("inteiro"), vlInteiroALocalizar.isValid() && !vlInteiroALocalizar.isNull()
                                          ? QVariant(vlInteiroALocalizar.toInt()) : QVariant());
    q.open();
    QVariantMap v;
    // Copies the current value columns first, because the writer receives all of them and the ones
    // not being edited must go back as they were.
    for (const char *c : {"vlTexto", "vlReal", "vlInteger", "vlData", "vlBoolean", "vlMemo"}) {
        const QString col = QString::fromLatin1(c);
        v[col] = q.isEmpty() ? QVariant() : q.fieldByName(col).value();
    }
    // With no row yet, the other columns start as null, except a false boolean and the integer
    // that identifies a keyed row.
    if (q.isEmpty()) {
        v[QStringLiteral("vlBoolean")] = false;
        if (vlInteiroALocalizar.isValid() && !vlInteiroALocalizar.isNull())
            v[QStringLiteral("vlInteger")] = vlInteiroALocalizar.toInt();
    }
    // Set last, so the edited column wins over the copied or initial value. A null stays null even
    // for a boolean, instead of turning into false.
    v[ColunaDoTipo(tipo)] = tipo == tpBoolean && !valor.isNull() ? QVariant(valor.toBool()) : valor;
    const QVariant id = q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("idParametro")).value();
    TAcao::Proc(kProc, argumentos(id, nmParametro, dsParametro.isEmpty() ? QVariant() : QVariant(dsParametro),
                                  v[QStringLiteral("vlTexto")], v[QStringLiteral("vlReal")], v[QStringLiteral("vlInteger")],
                                  v[QStringLiteral("vlData")], v[QStringLiteral("vlBoolean")], v[QStringLiteral("vlMemo")]));
}

void SalvaParametro(const QString &nmParametro, const QString &dsParametro, const QVariant &vlTexto,
                    const QVariant &vlReal, const QVariant &vlInteger, const QVariant &vlData, bool vlBoolean,
                    const QVariant &vlMemo)
{
    // No row is read here and the id goes as null, so nothing is preserved: a null value argument
    // is sent as null.
    TAcao::Proc(kProc, argumentos(QVariant(), nmParametro, dsParametro.isEmpty() ? QVariant() : QVariant(dsParametro),
                                  vlTexto, vlReal, vlInteger, vlData, vlBoolean, vlMemo));
}

void ExcluiDataBloqueada(const QDate &data)
{
    TAcao::Executa([&](TAcao &a) {
        db::Query q(&a.conexao());
        // The cast ignores any time of day in vlData. Each row found for that date is deleted,
        // duplicates included, and a date without rows changes nothing.
        q.setSQL(QStringLiteral("select idParametro from cntParametro where nmParametro = :nm"
                                " and cast(vlData as date) = :data order by idParametro"));
        q.bind(QStringLiteral("nm"), kBloqueioData).bind(QStringLiteral("data"), data);
        q.open();
        for (q.first(); !q.eof(); q.next())
            a.proc(QStringLiteral("SPDcntParametroOndrela"),
                   {{QStringLiteral("idParametro"), q.fieldByName(QStringLiteral("idParametro")).asInteger()},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
}

int AlteraLimiteDasFiliais(bool todas, int limitePadrao)
{
    int alteradas = 0;
    TAcao::Executa([&](TAcao &a) {
        // Reset inside the action so that the count would start again from zero if the body were
        // run more than once.
        alteradas = 0;
        db::Query q(&a.conexao());
        q.setSQL(QStringLiteral("select idParametro, dsParametro, vlInteger, vlData from cntParametro"
                                " where nmParametro = :nm order by idParametro"));
        q.bind(QStringLiteral("nm"), kLimiteFilial);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            if (!todas && !q.fieldByName(QStringLiteral("vlData")).isNull())
                continue;
            // The limit is stored as text in vlTexto, while vlInteger identifies the branch and
            // has to be passed back unchanged. With a limit of 5, the row of branch 12 is written
            // with vlTexto "5", vlInteger 12 and a null vlData.
            a.proc(kProc, argumentos(q.fieldByName(QStringLiteral("idParametro")).asInteger(), kLimiteFilial,
                                     q.fieldByName(QStringLiteral("dsParametro")).value(), QString::number(limitePadrao),
                                     QVariant(), q.fieldByName(QStringLiteral("vlInteger")).value(), QVariant(), false,
                                     QVariant()));
            ++alteradas;
        }
    });
    return alteradas;
}

} // namespace ondrela
