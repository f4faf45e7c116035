/*
 * Turns a margin or loans spreadsheet into batches for the database in three stages. LeMargens or
 * LeEmprestimos finds the headers and copies the rows as shown on screen, PreparaMargens or
 * PreparaEmprestimos validates and converts them, and GravaMargens or GravaEmprestimos sends the
 * result to a procedure. The preparing stage does not look at `exportar`, nor the writing stage at
 * `erro`, so the caller must test each before going on. One bad row empties the whole batch.
 */
#include "counterline/consignado/ImportacaoConsignado.h"

#include "core/AcaoDetalhe.h"
#include "core/db/SqlText.h"
#include "core/office/LeitorXlsx.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace consignado {

namespace {

// Position and text of a header. Rows count from 1, so `linha` 0 means it was not found.
struct Cabecalho {
    int linha = 0, coluna = 0;
    QString texto;
};

// The last cell, row by row and left to right, whose upper-case text contains `chave`.
Cabecalho procura(const office::PlanilhaLida &p, const QString &chave)
{
    Cabecalho c;
    const int linhas = p.quantidadeDeLinhas(), colunas = p.quantidadeDeColunas();
    for (int r = 1; r <= linhas; ++r)
        for (int k = 1; k <= colunas; ++k) {
            // TextoDaCelula returns text cells in upper case, so a header typed "Cpf" matches the
            // key "CPF".
            const QString t = TextoDaCelula(p.valor(r, k));
            // The scan goes on after a match: with "CPF" in row 1 and "CPF CLIENTE" in row 3, row
            // 3 wins and data is read from row 4.
            if (t.contains(chave)) {
                c.linha = r;
                c.coluna = k;
                c.texto = t;
            }
        }
    return c;
}

// The cell `i` rows below a header; nothing past the used area.
QVariant abaixo(const office::PlanilhaLida &p, const Cabecalho &c, int i)
{
    // The offset counts from the given header's own row. With CPF in row 2 and VALOR in row 3,
    // offset 1 reads rows 3 and 4, so the last offsets can pass the end for VALOR; the null
    // returned then shows as an empty cell.
    if (c.linha == 0 || c.linha + i > p.quantidadeDeLinhas())
        return QVariant();
    return p.valor(c.linha + i, c.coluna);
}

// Numeric cells are converted as numbers and the rest is parsed as text. Infinity and NaN are
// turned away before the conversion, as they have no amount.
std::optional<util::Dinheiro> valorDe(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        return util::Dinheiro::deDouble(d);
    }
    default:
        return util::Dinheiro::deTexto(v.toString().trimmed());
    }
}

// Tries real dates first, then numbers as spreadsheet serials, then text. A bare date becomes the
// start of its day.
std::optional<QDateTime> dataDe(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return office::LeitorXlsx::dataDoSerial(v.toDouble());
    // Text that fits none of the formats gives nullopt, which PreparaEmprestimos reports as a bad
    // row.
    const QString t = v.toString().trimmed();
    for (const QString &f : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd/MM/yy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(t, f);
        if (d.isValid())
            return d.startOfDay();
    }
    return std::nullopt;
}

// Expects the output of NormalizaCPF and tests just length and digits: "12A" arrives padded as
// "0000000012A" and fails on the letter.
bool cpfValido(const QString &cpf)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{11,14}$"));
    return re.match(cpf).hasMatch();
}

QString erroDasLinhas(const QList<int> &linhas)
{
    QStringList t;
    for (int l : linhas)
        t << QString::number(l);
    return QStringLiteral("Arquivo com dados inválidos nas linhas: %1.\nNenhum registro foi gravado.")
        .arg(t.join(QStringLiteral(", ")));
}

} // namespace

bool ArquivoExcelAceito(const QString &caminho)
{
    return caminho.contains(QStringLiteral(".xlsx"));
}

// "123.456.789-0" becomes "1234567890" and then "01234567890", which restores the leading zero a
// numeric cell loses. Empty text stays empty instead of turning into eleven zeros.
QString NormalizaCPF(const QString &cpf)
{
    QString s = cpf;
    s.remove(QLatin1Char('.')).remove(QLatin1Char('-'));
    if (!s.isEmpty() && s.size() < 11)
        s = s.rightJustified(11, QLatin1Char('0'));
    return s;
}

QString TextoDaCelula(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // The 1e15 bound keeps the cast within qint64 and within the whole numbers a double holds
        // exactly. A CPF stored as 12345678901.0 gives "12345678901", while 10.5 falls through to
        // the general conversion.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
    }
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString().toUpper().trimmed();
}

// Without a CPF header the result carries just the used range, with `exportar` false. With a
// header such as "CPF CLIENTE" the rows are still returned for display, but `exportar` stays
// false.
LeituraPlanilha LeMargens(const office::PlanilhaLida &p)
{
    LeituraPlanilha l;
    l.linhasUsadas = p.quantidadeDeLinhas();
    l.colunasUsadas = p.quantidadeDeColunas();
    const Cabecalho cpf = procura(p, QStringLiteral("CPF"));
    if (cpf.linha == 0)
        return l;
    l.cabecalhos << cpf.texto;
    for (int i = 1; cpf.linha + i <= p.quantidadeDeLinhas(); ++i) {
        LinhaPlanilha r;
        r.linha = cpf.linha + i;
        r.cpf = TextoDaCelula(abaixo(p, cpf, i));
        l.linhas << r;
    }
    l.exportar = cpf.texto == QLatin1String("CPF");
    return l;
}

// Stricter than LeMargens: unless the three headers match exactly, it returns the warning and no
// rows. The number of rows follows the CPF column.
LeituraPlanilha LeEmprestimos(const office::PlanilhaLida &p)
{
    LeituraPlanilha l;
    l.linhasUsadas = p.quantidadeDeLinhas();
    l.colunasUsadas = p.quantidadeDeColunas();
    const Cabecalho cpf = procura(p, QStringLiteral("CPF"));
    const Cabecalho valor = procura(p, QStringLiteral("VALOR"));
    const Cabecalho data = procura(p, QStringLiteral("DATA"));
    l.cabecalhos << cpf.texto << valor.texto << data.texto;
    l.exportar = cpf.texto == QLatin1String("CPF") && valor.texto == QLatin1String("VALOR") &&
                 data.texto == QLatin1String("DATA");
    if (!l.exportar) {
        l.aviso = QStringLiteral("Arquivo Não Possui as Colunas Informadas no Texto Informativo!");
        return l;
    }
    for (int i = 1; cpf.linha + i <= p.quantidadeDeLinhas(); ++i) {
        LinhaPlanilha r;
        r.linha = cpf.linha + i;
        r.cpf = TextoDaCelula(abaixo(p, cpf, i));
        // The raw cells are kept beside their text because PreparaEmprestimos converts from the
        // original number or date, and uses the text just to detect empty cells.
        r.valorBruto = abaixo(p, valor, i);
        r.dataBruta = abaixo(p, data, i);
        r.valor = TextoDaCelula(r.valorBruto);
        r.data = TextoDaCelula(r.dataBruta);
        l.linhas << r;
    }
    return l;
}

// Rows without a CPF are skipped, not reported. Repeated CPFs are kept.
LoteConsignado PreparaMargens(const LeituraPlanilha &l)
{
    LoteConsignado lote;
    QList<int> ruins;
    for (const LinhaPlanilha &r : l.linhas) {
        if (r.cpf.trimmed().isEmpty())
            continue;
        const QString cpf = NormalizaCPF(r.cpf);
        if (!cpfValido(cpf))
            ruins << r.linha;
        // A bad CPF is appended too, which does no harm because the whole batch is replaced below
        // once `ruins` has an entry.
        lote.cpfs << cpf;
    }
    if (!ruins.isEmpty())
        lote = LoteConsignado{{}, {}, {}, erroDasLinhas(ruins)};
    else if (lote.cpfs.isEmpty())
        lote.erro = QStringLiteral("O arquivo não possui CPFs a gravar.");
    return lote;
}

// A row missing its CPF, value or date is skipped silently; a row with the three filled in but
// unusable is an error.
LoteConsignado PreparaEmprestimos(const LeituraPlanilha &l)
{
    LoteConsignado lote;
    QList<int> ruins;
    for (const LinhaPlanilha &r : l.linhas) {
        if (r.cpf.trimmed().isEmpty() || r.valor.trimmed().isEmpty() || r.data.trimmed().isEmpty())
            continue;
        const QString cpf = NormalizaCPF(r.cpf);
        const auto valor = valorDe(r.valorBruto);
        const auto data = dataDe(r.dataBruta);
        // The order matters: `valor` and `data` are dereferenced only after the tests that they
        // hold something.
        if (!cpfValido(cpf) || !valor || valor->negativo() || !data || !data->isValid() ||
            data->date().year() < 1900 || data->date().year() > 2100) {
            ruins << r.linha;
            continue;
        }
        // The three lists grow together, so index i describes the same loan in each.
        // GravaEmprestimos and ParteDoLote depend on this.
        lote.cpfs << cpf;
        lote.valores << *valor;
        lote.datas << *data;
    }
    if (!ruins.isEmpty())
        lote = LoteConsignado{{}, {}, {}, erroDasLinhas(ruins)};
    else if (lote.cpfs.isEmpty())
        lote.erro = QStringLiteral("O arquivo não possui empréstimos a gravar.");
    return lote;
}

int GravaMargens(TAcao &a, const LoteConsignado &lote)
{
    return a.proc(QStringLiteral("SPIanMargemConsignadoLote"),
                  {{QStringLiteral("cdCPF"), db::ArrayDeTextos(lote.cpfs)},
                   {QStringLiteral("qtd"), QVariant(), db::ParamDir::Out}})
        .value(QStringLiteral("qtd"))
        .toInt();
}

// The three arrays are paired by position on the server side of the call. Dates go as text in a
// fixed year-first format, so day and month cannot be swapped by a regional setting.
int GravaEmprestimos(TAcao &a, const LoteConsignado &lote)
{
    QStringList valores, datas;
    for (const auto &v : lote.valores)
        valores << v.paraSql();
    for (const auto &d : lote.datas)
        datas << d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return a.proc(QStringLiteral("SPIanEmprestimoConsignadoLote"),
                  {{QStringLiteral("cdCPF"), db::ArrayDeTextos(lote.cpfs)},
                   {QStringLiteral("vlEmprestimo"), db::ArrayDeTextos(valores)},
                   {QStringLiteral("dtEmprestimo"), db::ArrayDeTextos(datas)},
                   {QStringLiteral("qtd"), QVariant(), db::ParamDir::Out}})
        .value(QStringLiteral("qtd"))
        .toInt();
}

// A start near the end returns what is left: 2500 rows in parts of 1000 give 1000, 1000 and 500.
// For a margin batch the value and date lists are empty and stay so. `erro` is not copied.
LoteConsignado ParteDoLote(const LoteConsignado &lote, int inicio, int n)
{
    LoteConsignado parte;
    parte.cpfs = lote.cpfs.mid(inicio, n);
    parte.valores = lote.valores.mid(inicio, n);
    parte.datas = lote.datas.mid(inicio, n);
    return parte;
}

} // namespace consignado
