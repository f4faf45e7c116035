// Spreadsheet cells, a query as a sheet, and JSON output.
#include "core/office/Exportacao.h"
#include "core/FormatosBR.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <stdexcept>

namespace {

// Writes styled cells into a sheet, copies a query into a sheet with typed cells, and produces
// JSON text. The cell functions first check the sheet pointer, then write the value, then change
// the style through a callback. The query copy classifies each column once and fills cells by
// reference, while the JSON side turns one row into an object and can re-indent existing text.
// Missing objects, failed file writes and invalid JSON are reported by throwing
// std::runtime_error.
const char *const kFormatoDinheiro = "R$ ###.##0,00";
const char *const kFormatoTexto = "@";
const char *const kFormatoDecimal = "0,00";
const quint32 kCinzaClaro = 14408151;   // blue DB, green D9, red D7

// Hands the pointer back so that a caller can check and use it in a single expression.
office::Planilha *exigePlanilha(office::Planilha *p)
{
    if (!p)
        throw std::runtime_error("Planilha não informada.");
    return p;
}

// The text format is applied second, so it wins when both flags are set. With neither flag the
// cell keeps the format it had.
void aplicaFormatos(office::EstiloCelula &e, bool Dinheiro, bool ConteudoTexto)
{
    if (Dinheiro)
        e.formato = office::formatoXlsx(QString::fromLatin1(kFormatoDinheiro));
    if (ConteudoTexto)
        e.formato = QString::fromLatin1(kFormatoTexto);
}

void escreveConteudo(office::Planilha *p, int Linha, int Coluna, const QVariant &Conteudo, bool flFormula)
{
    // The formula flag is dropped when the content converts to an empty string, so an empty value
    // is written as a plain one.
    p->escreve(Linha, Coluna, Conteudo, flFormula && !Conteudo.toString().isEmpty());
}

// Kinds of column, read from the (typed, possibly Null) values the driver hands back.
enum class Tipo { Texto, Inteiro, Logico, Decimal, Data, DataHora, Hora, Outro };

// Judges the whole column by the value in row 0, so the query must have at least one row; the
// caller checks that first. A Null there still tells the kind as long as it carries its type.
Tipo tipoDaColuna(const db::Query &q, int col)
{
    const QVariant v = q.cell(0, col);
    switch (v.typeId()) {
    case QMetaType::QString: case QMetaType::QChar: return Tipo::Texto;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar: case QMetaType::Long: case QMetaType::ULong:
        return Tipo::Inteiro;
    case QMetaType::Bool: return Tipo::Logico;
    case QMetaType::Double: case QMetaType::Float: return Tipo::Decimal;
    case QMetaType::QDate: return Tipo::Data;
    case QMetaType::QDateTime: return Tipo::DataHora;
    case QMetaType::QTime: return Tipo::Hora;
    default: return Tipo::Outro;
    }
}

// One JSON value in compact text (strings escaped as the JSON library does).
QByteArray jsonTexto(const QJsonValue &v)
{
    // A QJsonDocument holds an array or object at its top level, so the single value is wrapped in
    // an array and the two brackets are cut off: ["a"] becomes "a".
    QByteArray t = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return t.mid(1, t.size() - 2);
}

} // namespace

namespace office {

void SalvaComoUTF8(const QString &dsPathArquivo, const QString &TEXTO)
{
    // Returns before the file is opened, so a blank text leaves an existing file untouched.
    if (TEXTO.trimmed().isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // or short write leaves the previous file intact.
    QSaveFile f(dsPathArquivo);
    const QByteArray bytes = TEXTO.toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                     .arg(dsPathArquivo, f.errorString())
                                     .toStdString());
}

void AddCabecalhoExcel(int Linha, int Coluna, const QVariant &Conteudo, office::Planilha *Planilha,
                       const QColor &corFonte, const QColor &corInterior, bool Dinheiro, int TamanhoFonte,
                       bool Negrito, bool ConteudoTexto)
{
    // The parameter named Planilha hides the class of the same name, so the type has to be
    // qualified here.
    office::Planilha *p = exigePlanilha(Planilha);
    p->escreve(Linha, Coluna, Conteudo);
    p->alteraEstilo(Linha, Coluna, [&](office::EstiloCelula &e) {
        aplicaFormatos(e, Dinheiro, ConteudoTexto);
        e.tamanhoFonte = TamanhoFonte;
        e.negrito = Negrito;
        e.corFonte = corFonte;
        if (corInterior.isValid())      // an invalid colour is "none": the background stays as it is
            e.fundo = corInterior;
    });
}

void AddConteudoExcel(int Linha, int Coluna, const QVariant &Conteudo, bool Dinheiro,
                      office::Planilha *Planilha, bool ConteudoTexto, bool flFormula)
{
    office::Planilha *p = exigePlanilha(Planilha);
    escreveConteudo(p, Linha, Coluna, Conteudo, flFormula);
    p->alteraEstilo(Linha, Coluna, [&](office::EstiloCelula &e) {
        aplicaFormatos(e, Dinheiro, ConteudoTexto);
        e.tamanhoFonte = 9;
        // Banding follows the sheet row number: row 3 is white, row 4 light grey. Inserting a row
        // above changes the shade that later rows get.
        e.fundo = Linha % 2 == 1 ? QColor(Qt::white) : office::corDoWindows(kCinzaClaro);
    });
}

void AddRodapeExcel(int Linha, int Coluna, const QVariant &Conteudo, bool Dinheiro, bool flFormula,
                    office::Planilha *Planilha, const QColor &corFonte, const QColor &corInterior)
{
    office::Planilha *p = exigePlanilha(Planilha);
    escreveConteudo(p, Linha, Coluna, Conteudo, flFormula);
    p->alteraEstilo(Linha, Coluna, [&](office::EstiloCelula &e) {
        e.tamanhoFonte = 10;
        e.negrito = true;
        e.corFonte = corFonte;
        e.fundo = corInterior;
        if (Dinheiro)
            e.formato = office::formatoXlsx(QString::fromLatin1(kFormatoDinheiro));
    });
}

void PintaCelulaExcel(int Linha, int Coluna, office::Planilha *Planilha, const QColor &Cor)
{
    exigePlanilha(Planilha)->alteraEstilo(Linha, Coluna, [&](office::EstiloCelula &e) { e.fundo = Cor; });
}

void PreenchePlanilhaDaQuery(db::Query *QRY, PastaDeTrabalho &Pasta)
{
    if (!QRY)
        throw std::runtime_error("Consulta não informada.");
    // Each call adds another sheet; an existing one is not reused.
    Planilha *p = Pasta.adicionaPlanilha();
    const int campos = QRY->fieldCount();
    const QStringList nomes = QRY->fieldNames();
    QVector<Tipo> tipos(campos);
    // The style index is obtained once before the loops and shared by the decimal cells.
    const int decimal = p->estiloIndice({formatoXlsx(QString::fromLatin1(kFormatoDecimal)), 0, false, {}, {}});
    for (int c = 0; c < campos; ++c) {
        // Sheet positions start at 1 and query positions at 0. Row 1 takes the column names, so
        // record 0 lands in row 2.
        p->escreve(1, c + 1, nomes.value(c));
        // An empty query has no row 0 to inspect, hence the check before classifying.
        tipos[c] = QRY->isEmpty() ? Tipo::Outro : tipoDaColuna(*QRY, c);
    }
    const int linhas = QRY->recordCount();
    for (int r = 0; r < linhas; ++r) {
        for (int c = 0; c < campos; ++c) {
            const QVariant v = QRY->cell(r, c);
            Celula &cel = p->celulaRef(r + 2, c + 1);
            // A Null leaves the cell's value and style as they are.
            if (v.isNull())
                continue;
            // The kind found in the first record converts the whole column. Text, dates and times
            // go through the default branch with their own type.
            switch (tipos[c]) {
            case Tipo::Inteiro: cel.valor = v.toLongLong(); break;
            case Tipo::Logico: cel.valor = v.toBool() ? 1 : 0; break;
            case Tipo::Decimal: cel.valor = v.toDouble(); cel.estilo = decimal; break;
            default: cel.valor = v;
            }
        }
    }
    // With 5 records this is position 5, one past the last index; QueryToJson limits such a
    // position to 4, the last record.
    QRY->setRecNo(linhas);   // left after its last row
    p->autoAjustarColunas();
}

// Converts only the current row, into one object. The text is assembled by hand because
// QJsonObject would sort the keys, whereas here they follow the query's column order.
QString QueryToJson(db::Query *QRY, TRotuloJson RotuloJson, TFormatoDataJson FormatoDataHora)
{
    if (!QRY || !QRY->active() || QRY->isEmpty())
        return QStringLiteral("{}");
    // Past the last row the current row is still the last one.
    const int linha = qMin(QRY->recNo(), QRY->recordCount() - 1);
    Q_UNUSED(RotuloJson);   // columns carry no display label apart from their name
    const QDateTime limite(QDate(1899, 12, 30), QTime(23, 59, 59, 999));
    QByteArray out = "{";
    const QStringList nomes = QRY->fieldNames();
    for (int c = 0; c < QRY->fieldCount(); ++c) {
        const QVariant v = QRY->cell(linha, c);
        QJsonValue j;
        // The type is taken from this row's own value. Outside the date branch Nulls are not
        // tested, so a typed Null gives 0, false or "" and not a JSON null.
        switch (v.typeId()) {
        case QMetaType::QString: case QMetaType::QChar:
            j = v.toString().trimmed();
            break;
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
            j = v.toLongLong();
            break;
        case QMetaType::Bool:
            j = v.toBool();
            break;
        case QMetaType::Double: case QMetaType::Float:
            j = v.toDouble();
            break;
        case QMetaType::QDate: case QMetaType::QDateTime: case QMetaType::QTime: {
            QDateTime dt = v.typeId() == QMetaType::QDate   ? QDateTime(v.toDate(), QTime(0, 0))
                           : v.typeId() == QMetaType::QTime ? QDateTime(QDate(1899, 12, 30), v.toTime())
                                                            : v.toDateTime();
            // Dates up to the end of 30/12/1899 count as empty and give "". A pure time is exempt
            // because it was just placed on that very day: 14:30 passes, while the date 30/12/1899
            // does not.
            if (v.isNull() || !dt.isValid() || (dt <= limite && v.typeId() != QMetaType::QTime)) {
                j = QString();
                break;
            }
            switch (FormatoDataHora) {
            case djPadraoBrasileiro:
                j = formatos::formataDataHora(dt, QStringLiteral("dd/mm/yyyy hh:nn:ss"));
                break;
            case djSQLServer:
                j = formatos::formataDataHora(dt, QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"));
                break;
            case djJavaScript_ISO8601:
                // The stored value is written as it is and marked as UTC.
                j = formatos::formataDataHora(dt, QStringLiteral("yyyy-mm-dd\"T\"hh:nn:ss.zzz\"Z\""));
                break;
            }
            break;
        }
        default:
            j = v.toString().trimmed();
        }
        if (c > 0)
            out += ',';
        // The name is escaped like a value, so a quote in a column name cannot break the object. A
        // column total holding 12.5 gives "total":12.5.
        out += jsonTexto(nomes.value(c)) + ':' + jsonTexto(j);
    }
    out += '}';
    return QString::fromUtf8(out);
}

QString FormataJSON(const QString &TextoJson)
{
    const QByteArray bruto = TextoJson.toUtf8();
    QJsonParseError pe;
    // Parsing only validates. The loop below relies on it: brackets are known to match and strings
    // to be closed.
    const QJsonDocument doc = QJsonDocument::fromJson(bruto, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject())
        throw std::runtime_error(
            QStringLiteral("O texto não é um objeto JSON válido: %1").arg(pe.errorString()).toStdString());
    // Re-indents the text itself so the keys keep their order.
    QByteArray out;
    int nivel = 0;
    bool emTexto = false;
    // Reads nivel by reference, so the level must be changed before the call.
    auto novaLinha = [&] { out += '\n' + QByteArray(nivel * 4, ' '); };
    // Working byte by byte is sound in UTF-8, since the bytes of a multi-byte character never
    // equal an ASCII quote, bracket or comma.
    for (int i = 0; i < bruto.size(); ++i) {
        const char c = bruto[i];
        if (emTexto) {
            out += c;
            // Copies the escaped character together with its backslash, so \" does not end the
            // string.
            if (c == '\\' && i + 1 < bruto.size())
                out += bruto[++i];
            else if (c == '"')
                emTexto = false;
            continue;
        }
        switch (c) {
        case '"': emTexto = true; out += c; break;
        case '{': case '[': {
            // An empty object or array stays on one line.
            int k = i + 1;
            while (k < bruto.size() && QChar(bruto[k]).isSpace()) ++k;
            if (k < bruto.size() && (bruto[k] == '}' || bruto[k] == ']')) {
                out += c;
                out += bruto[k];
                // Jumps to the closing bracket, so it is not handled again and nivel stays
                // unchanged.
                i = k;
                break;
            }
            out += c;
            ++nivel;
            novaLinha();
            break;
        }
        // The level drops first so that the bracket lines up with the line that opened it. For
        // {"a":[1,2]} the 1 and 2 are indented by 8 spaces, the ] by 4 and the final } by none.
        case '}': case ']': --nivel; novaLinha(); out += c; break;
        case ',': out += c; novaLinha(); break;
        case ':': out += ": "; break;
        // Whitespace outside strings is dropped, so text that is already indented is not spaced
        // twice.
        case ' ': case '\t': case '\n': case '\r': break;
        default: out += c;
        }
    }
    return QString::fromUtf8(out);
}

} // namespace office
