/*
 * Keeps the contract window's recent searches in a small text file, one search per line as
 * comma-separated `name=value` pairs, and words the menu that offers them again. Loading parses
 * each line into a TContractSearch until it meets an older day or an unreadable date; in the
 * second case the file itself is cut back to the lines accepted so far. Saving writes the whole
 * list anew, under the same four names that loading looks up, so a name changed on one side must
 * be changed on the other.
 */
#include "contracts/form/PesquisasRecentes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>
#include <stdexcept>

namespace contrato {

namespace {

const QString kFormatoDataHora = QStringLiteral("dd/MM/yyyy HH:mm");

// The value of `nome=` in a line split at its commas (blanks were turned into '@' before the split,
// so values with blanks survive; an '@' typed by the user comes back as a blank).
QString valorPesquisa(const QStringList &pares, const QString &nome)
{
    // The first pair with the name wins, and one outer pair of quotes is dropped: `Tipo="CPF"`
    // gives CPF, while a single lone quote stays as text. A missing name gives an empty string,
    // which for DataHora makes the date invalid.
    for (const QString &p : pares) {
        const int igual = p.indexOf(QLatin1Char('='));
        if (igual > 0 && p.left(igual) == nome) {
            QString v = p.mid(igual + 1);
            if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                v = v.mid(1, v.size() - 2);
            return v.replace(QLatin1Char('@'), QLatin1Char(' '));
        }
    }
    return QString();
}

// Best effort: when the file cannot be opened for writing, it returns without a word and the
// caller goes on with what it has.
void regravaLinhas(const QString &arquivo, const QStringList &linhas)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&f);
    for (const QString &l : linhas)
        out << l << '\n';
}

} // namespace

QString ArquivoPesquisas()
{
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(pasta);
    return QDir(pasta).filePath(QStringLiteral("dados_pesquisa.txt"));
}

void CarregaPesquisas(TContractSearchList &lista, const QString &arquivo, const QDate &hoje)
{
    lista.clear();
    QFile f(arquivo);
    QStringList lidas;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        regravaLinhas(arquivo, lidas);
        return;
    }
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString linha = in.readLine();
        if (linha.trimmed().isEmpty())
            continue;
        // The blanks are replaced in a copy, because the untouched `linha` is what goes into
        // `lidas` and may be written back.
        const QStringList pares = QString(linha).replace(QLatin1Char(' '), QLatin1Char('@')).split(QLatin1Char(','));
        TContractSearch p;
        p.Tipo = valorPesquisa(pares, QStringLiteral("Tipo"));
        p.Pesquisado = valorPesquisa(pares, QStringLiteral("Pesquisado"));
        p.DataHora = valorPesquisa(pares, QStringLiteral("DataHora"));
        p.Usuario = valorPesquisa(pares, QStringLiteral("Usuario"));
        const QDateTime dt = QDateTime::fromString(p.DataHora, kFormatoDataHora);
        if (!dt.isValid()) {
            // The file is closed first because the rewrite truncates the same path. The bad line
            // and everything after it leave the file; the entries before it stay both in `lista`
            // and on disk.
            f.close();
            regravaLinhas(arquivo, lidas);
            return;
        }
        // Only the day counts, not the hour. With `hoje` 10/05, a line of 10/05 00:01 is kept and
        // one of 09/05 23:59 ends the reading, leaving the file as it is.
        if (dt.date() < hoje)
            break;
        lidas << linha;
        lista << p;
    }
}

void SalvaPesquisas(const TContractSearchList &lista, const QString &arquivo)
{
    // QSaveFile writes to a temporary file and replaces the real one at commit, so a failed write
    // leaves the earlier list intact.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo).toStdString());
    QTextStream out(&f);
    for (const TContractSearch &p : lista)
        out << "Tipo=" << p.Tipo << ",Pesquisado=" << p.Pesquisado << ",DataHora=" << p.DataHora
            << ",Usuario=" << p.Usuario << '\n';
    // The text stream has its own buffer; without this flush the last lines could still be in it
    // when the file is committed.
    out.flush();
    if (!f.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo).toStdString());
}

QString TituloMenuPesquisas()
{
    return QStringLiteral("**** Últimas pesquisas realizadas - Selecione um item para pesquisar ****");
}

QString TextoItemPesquisa(const TContractSearch &p)
{
    return QStringLiteral("Tipo: ") + p.Tipo + QStringLiteral(" | Pesquisado: ") + p.Pesquisado
           + QStringLiteral(" | Data: ") + p.DataHora + QStringLiteral(" | Por: ") + p.Usuario;
}

QString PerguntaPesquisa(const TContractSearch &p)
{
    return QStringLiteral("Deseja pesquisar este item? \r\n") + p.Tipo + QStringLiteral(": ") + p.Pesquisado;
}

} // namespace contrato
