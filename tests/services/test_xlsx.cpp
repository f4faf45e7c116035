// Spreadsheets (writer and reader), query exports, SQL dumps and JSON.
#include "tests/services/ContextoSimples.h"
#include "tests/support/PgFixture.h"
#include "tests/support/Peers.h"
#include "core/db/Query.h"
#include "core/office/LeitorXlsx.h"
#include "core/office/Exportacao.h"
#include "core/office/Planilha.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <quazip.h>
#include <quazipfile.h>

using Planilhas = ContextoSimples;

// Returns the unpacked bytes of one entry. An archive that does not open and an entry that is not
// there both give an empty array, so a contains() check on the result simply fails.
static QByteArray entradaDoZip(const QString &zip, const QString &nome)
{
    QuaZip z(zip);
    if (!z.open(QuaZip::mdUnzip) || !z.setCurrentFile(nome))
        return QByteArray();
    QuaZipFile f(&z);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Writes a zip of the given entries (name, bytes): a workbook as another program would.
static void gravaZip(const QString &arquivo, const std::vector<std::pair<const char *, QByteArray>> &entradas)
{
    // ASSERT_TRUE returns from the function it stands in, which is why this helper is void.
    QuaZip z(arquivo);
    ASSERT_TRUE(z.open(QuaZip::mdCreate));
    for (const auto &[nome, xml] : entradas) {
        QuaZipFile f(&z);
        f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(nome)));
        f.write(xml);
        // The archive takes one open entry at a time, so each is closed before the loop creates
        // the next.
        f.close();
    }
    // Closing writes the ZIP's central directory, without which a reader finds no entries.
    z.close();
}

// Replaces the desktop's program while a test runs and records what would have been opened.
struct AbridorGravado {
    QStringList abertos;
    // The callback holds a pointer to this object, so it may be installed only while the object
    // lives. It records the path and reports success without starting a program.
    AbridorGravado() { office::definirAbridor([this](const QString &a) { abertos << a; return true; }); }
    // Clears the callback before the list it writes to is gone.
    ~AbridorGravado() { office::definirAbridor({}); }
};

TEST_F(Planilhas, FormatosBrasileirosViramCodigosXlsx)
{
    struct Caso { const char *br; const char *xlsx; };
    // Dots and commas swap roles, because the file format uses the US notation whatever the user's
    // language. "R$ " is put in quotes so that it is shown as plain text. Dates, "@" and an empty
    // format pass through unchanged.
    for (const Caso &c : std::initializer_list<Caso>{
             {"R$ ###.##0,00", "\"R$ \"###,##0.00"}, {"0,00", "0.00"}, {"@", "@"}, {"#.##0", "#,##0"},
             {"0,00%", "0.00%"}, {"dd/mm/yyyy", "dd/mm/yyyy"}, {"", ""}})
        EXPECT_EQ(office::formatoXlsx(QString::fromUtf8(c.br)), QString::fromUtf8(c.xlsx)) << c.br;
    // Windows keeps red in the lowest byte. 14408151 is hexadecimal DBD9D7, which reads backwards
    // as red D7, green D9 and blue DB.
    EXPECT_EQ(office::corDoWindows(14408151), QColor(0xD7, 0xD9, 0xDB));
}

TEST_F(Planilhas, CabecalhoConteudoERodape)
{
    office::PastaDeTrabalho wb;
    office::Planilha *p = wb.adicionaPlanilha(QStringLiteral("Resumo"));
    const QColor branco(Qt::white);
    office::AddCabecalhoExcel(1, 1, QStringLiteral("Cliente"), p, branco, local.CorSistema, false, 10, true, false);
    // The cell must be painted before its heading is added. The heading gets an invalid QColor as
    // background, and the red that is still there afterwards shows that such a colour is skipped.
    office::PintaCelulaExcel(1, 2, p, QColor(Qt::red));
    office::AddCabecalhoExcel(1, 2, QStringLiteral("Valor"), p, branco, QColor(), true, 10, true, false);
    // The true after the sheet asks for the text format "@", without which "00123" could be taken
    // for the number 123. In the amounts below, the true before the sheet asks for the currency
    // format instead.
    office::AddConteudoExcel(2, 1, QStringLiteral("00123"), false, p, true, false);
    office::AddConteudoExcel(2, 2, 10.5, true, p, false, false);
    office::AddConteudoExcel(3, 1, QStringLiteral("Maria"), false, p, false, false);
    office::AddConteudoExcel(3, 2, 4.5, true, p, false, false);
    // Text starting with "=" is stored as a formula: the cell is flagged in memory, and the saved
    // sheet has it in an "f" element without the equals sign.
    office::AddRodapeExcel(4, 2, QStringLiteral("=SUM(B2:B3)"), true, true, p, branco, QColor(Qt::darkBlue));

    const office::EstiloCelula cab = p->estilo(1, 1);
    EXPECT_EQ(cab.tamanhoFonte, 10);
    EXPECT_TRUE(cab.negrito);
    EXPECT_EQ(cab.fundo, local.CorSistema);
    EXPECT_EQ(p->estilo(1, 2).fundo, QColor(Qt::red)) << "the colour none leaves the background as it was";
    EXPECT_EQ(p->estilo(1, 2).formato, QStringLiteral("\"R$ \"###,##0.00"));
    EXPECT_EQ(p->estilo(2, 1).fundo, office::corDoWindows(14408151)) << "even rows are grey";
    EXPECT_EQ(p->estilo(3, 1).fundo, QColor(Qt::white)) << "odd rows are white";
    EXPECT_EQ(p->estilo(2, 1).formato, QStringLiteral("@"));
    EXPECT_EQ(p->estilo(2, 1).tamanhoFonte, 9);
    EXPECT_TRUE(p->celula(4, 2)->formula);
    EXPECT_EQ(p->estilo(4, 2).fundo, QColor(Qt::darkBlue));
    // A null sheet is refused with an exception.
    EXPECT_THROW(office::AddConteudoExcel(1, 1, 1, false, nullptr, false, false), std::runtime_error);

    QTemporaryDir dir;
    const QString arquivo = dir.path() + QStringLiteral("/resumo.xlsx");
    ASSERT_TRUE(wb.salvar(arquivo));
    // The format code is an XML attribute, so its own quotes have to be written as &quot; or the
    // file would not parse.
    EXPECT_TRUE(entradaDoZip(arquivo, QStringLiteral("xl/styles.xml")).contains("formatCode=\"&quot;R$ &quot;###,##0.00\""));
    EXPECT_TRUE(entradaDoZip(arquivo, QStringLiteral("xl/worksheets/sheet1.xml")).contains("<f>SUM(B2:B3)</f>"));

    office::PlanilhaLida lida;
    QString erro;
    // The sheet was created as "Resumo" and is found as "resumo", so case is ignored in the
    // search. A name that is not there gives false and a message for the user; a missing file
    // gives false too.
    ASSERT_TRUE(office::LeitorXlsx::ler(arquivo, lida, QStringLiteral("resumo"), &erro)) << erro.toStdString();
    EXPECT_EQ(lida.valor(2, 1), QVariant(QStringLiteral("00123"))) << "text format keeps the leading zeros";
    EXPECT_EQ(lida.valor(3, 2).toDouble(), 4.5);
    EXPECT_FALSE(office::LeitorXlsx::ler(arquivo, lida, QStringLiteral("Outra"), &erro));
    EXPECT_EQ(erro, QStringLiteral("A planilha \"Outra\" não foi encontrada no arquivo."));
    EXPECT_FALSE(office::LeitorXlsx::ler(dir.path() + QStringLiteral("/nada.xlsx"), lida, QString(), &erro));

    // Another program's reader (openpyxl) sees the same cells, formats and colours.
    QProcess py;
    // The script prints one line for each cell: reference, value, number format, bold, font size
    // and fill colour as ARGB. The leading FF of the colours is the opacity. The colour expected
    // for A1 is CorSistema written out, so this text must change if that colour does.
    py.start(testsupport::systemPython(),
             {QStringLiteral("-c"),
              QStringLiteral("import openpyxl, sys\n"
                             "ws = openpyxl.load_workbook(sys.argv[1])['Resumo']\n"
                             "for ref in ('A1', 'B2', 'A2', 'B4'):\n"
                             "    c = ws[ref]\n"
                             "    print(ref, repr(c.value), c.number_format, c.font.b, c.font.sz, c.fill.fgColor.rgb)\n"),
              arquivo});
    ASSERT_TRUE(py.waitForFinished(30000));
    const QStringList visto = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(visto.join(QLatin1Char('|')), (QStringList{QStringLiteral("A1 'Cliente' General True 10.0 FF0061C0"),
                                  QStringLiteral("B2 10.5 \"R$ \"###,##0.00 False 9.0 FFD7D9DB"),
                                  QStringLiteral("A2 '00123' @ False 9.0 FFD7D9DB"),
                                  QStringLiteral("B4 '=SUM(B2:B3)' \"R$ \"###,##0.00 True 10.0 FF000080")}).join(QLatin1Char('|')))
        << QString::fromUtf8(py.readAllStandardError()).toStdString();

    // Must exist before AbreExcel runs, or the workbook would go to the real desktop program.
    // AbreExcel saves to a file in the temporary folder and returns the path that it handed to the
    // opener.
    AbridorGravado abridor;
    const QString aberto = local.AbreExcel(wb);
    EXPECT_EQ(abridor.abertos, QStringList{aberto});
    EXPECT_TRUE(aberto.startsWith(local.PastaTemporaria));
}

TEST_F(Planilhas, LeitorSegundaPlanilhaTextosCompartilhadosEDatas)
{
    // A workbook as spreadsheet programs write it: shared strings, a date style, a second sheet.
    QTemporaryDir dir;
    const QString arquivo = dir.path() + QStringLiteral("/externa.xlsx");
    // The parts cover variants the reader must accept. One sheet target is relative to the xl
    // folder and the other starts at the archive's root. The second shared string is split into
    // two runs that must be joined into "João". A cell's "s" is a position in cellXfs, not a
    // format id: s=2 leads to id 164, the workbook's own date format.
    gravaZip(arquivo, {
        {"[Content_Types].xml", "<Types/>"},
        {"xl/workbook.xml",
         "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Capa\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Dados\" sheetId=\"2\" r:id=\"rId2\"/>"
         "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Target=\"/xl/worksheets/dados.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml", "<sst><si><t>CPF</t></si><si><r><t>Jo</t></r><r><t>ão</t></r></si></sst>"},
        {"xl/styles.xml",
         "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy hh:mm\"/></numFmts>"
         "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"4\"/></cellXfs>"
         "</styleSheet>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData/></worksheet>"},
        {"xl/worksheets/dados.xml",
         "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
         "<row r=\"3\"><c r=\"A3\" s=\"1\"><v>45356</v></c><c r=\"B3\" s=\"2\"><v>45356.5</v></c>"
         "<c r=\"C3\"><v>12</v></c><c r=\"D3\" s=\"3\"><v>12</v></c><c r=\"E3\" t=\"b\"><v>1</v></c>"
         "<c r=\"F3\" t=\"inlineStr\"><is><t>livre</t></is></c></row></sheetData></worksheet>"}});
    EXPECT_EQ(office::LeitorXlsx::nomesDasPlanilhas(arquivo), (QStringList{QStringLiteral("Capa"), QStringLiteral("Dados")}));
    office::PlanilhaLida p;
    ASSERT_TRUE(office::LeitorXlsx::ler(arquivo, p, QStringLiteral("Dados")));
    EXPECT_EQ(p.valor(1, 1), QVariant(QStringLiteral("CPF")));
    EXPECT_EQ(p.valor(1, 3), QVariant(QStringLiteral("João")));
    // B1 and the whole of row 2 are missing from the XML. They read as null, and the cells after
    // them keep their places because the position comes from the "r" attribute, not from counting.
    EXPECT_TRUE(p.valor(1, 2).isNull());
    EXPECT_TRUE(p.valor(2, 1).isNull());
    // Dates are stored as days: 45292 is 1 January 2024, and 64 days later is 5 March. The .5 in
    // the next cell is half a day, so noon.
    EXPECT_EQ(p.valor(3, 1), QVariant(QDate(2024, 3, 5)));
    EXPECT_EQ(p.valor(3, 2), QVariant(QDateTime(QDate(2024, 3, 5), QTime(12, 0))));
    // C3 and D3 both hold 12. Without a style it is a whole number; with built-in format 4, which
    // has two decimals, it must be a double.
    EXPECT_EQ(p.valor(3, 3), QVariant(qlonglong(12)));
    EXPECT_EQ(p.valor(3, 4).typeId(), QMetaType::Double);
    EXPECT_EQ(p.valor(3, 5), QVariant(true));
    EXPECT_EQ(p.valor(3, 6), QVariant(QStringLiteral("livre")));
    // Reads into the same object again, so what it held from "Dados" has to be replaced.
    ASSERT_TRUE(office::LeitorXlsx::ler(arquivo, p));
    EXPECT_EQ(p.nome, QStringLiteral("Capa")) << "the first sheet when none is named";
}

TEST_F(Planilhas, LeitorDecideOTipoPeloCodigoDoFormato)
{
    // Each cell has a style of its own; what the reader makes of the number depends on the format's code,
    // whether the workbook defines it (ids from 164, or redefining a built-in id) or the id is built in.
    struct Caso { int id; const char *codigo; const char *valor; QVariant esperado; };
    // A decimal place in the code makes a double even of a whole value, while "0000" still gives
    // an integer. Letters in brackets or quotes must not count as date letters: "[$R$-416]" is
    // money, and in "Dia" only the "d" outside the quotes matters. In "mm:ss" the "mm" is minutes:
    // 1/1440 of a day is 00:01. 46096 is 15 March 2026, 0.75 is 18:00.
    const std::vector<Caso> casos{
        {164, "General", "42", QVariant(qlonglong(42))},
        {165, "GENERAL", "-7", QVariant(qlonglong(-7))},
        {166, "0", "3", QVariant(qlonglong(3))},
        {167, "0.00", "3", QVariant(3.0)},
        {168, "[$R$-416] #,##0.00", "1234", QVariant(1234.0)},
        {169, "DD/MM/YYYY", "46096", QVariant(QDate(2026, 3, 15))},
        {170, "yyyy\\-mm\\-dd", "46096", QVariant(QDate(2026, 3, 15))},
        {171, "HH:MM:SS", "0.3541666666666667", QVariant(QTime(8, 30))},
        {172, "mm:ss", "0.0006944444444444445", QVariant(QTime(0, 1))},
        {173, "h:mm:ss AM/PM", "0.75", QVariant(QTime(18, 0))},
        {174, "\"Dia\" d \"de\" mmmm", "46096", QVariant(QDate(2026, 3, 15))},
        {14, nullptr, "46096", QVariant(QDate(2026, 3, 15))},
        {20, nullptr, "0.5", QVariant(QTime(12, 0))},
        {1, nullptr, "5", QVariant(qlonglong(5))},
        {2, nullptr, "5", QVariant(5.0)},
        {175, "0000", "7", QVariant(qlonglong(7))},
        {3, nullptr, "1234", QVariant(qlonglong(1234))},
        {4, "0.000", "5", QVariant(5.0)},    // a built-in id the workbook redefines
    };
    QByteArray fmts, xfs, celulas;
    for (size_t i = 0; i < casos.size(); ++i) {
        // Cases without a code write no numFmt element, so the reader has to know what the
        // built-in id means. Quotes inside a code are escaped to keep the attribute valid.
        if (casos[i].codigo)
            fmts += "<numFmt numFmtId=\"" + QByteArray::number(casos[i].id) + "\" formatCode=\"" +
                    QByteArray(casos[i].codigo).replace("\"", "&quot;") + "\"/>";
        // One cell format is added for each case, in the same order, so the position i can serve
        // as the cell's "s" below. The case's sheet row is i + 1.
        xfs += "<xf numFmtId=\"" + QByteArray::number(casos[i].id) + "\"/>";
        const QByteArray n = QByteArray::number(int(i) + 1);
        celulas += "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"" + QByteArray::number(int(i)) + "\"><v>" +
                   casos[i].valor + "</v></c></row>";
    }
    QTemporaryDir dir;
    const QString arquivo = dir.path() + QStringLiteral("/formatos.xlsx");
    // The cell formats come before the list of codes here: the reader must not depend on the order.
    gravaZip(arquivo, {
        {"xl/workbook.xml", "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                            "<sheets><sheet name=\"F\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/styles.xml", "<styleSheet><cellXfs>" + xfs + "</cellXfs><numFmts>" + fmts + "</numFmts></styleSheet>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + celulas + "</sheetData></worksheet>"}});
    office::PlanilhaLida p;
    ASSERT_TRUE(office::LeitorXlsx::ler(arquivo, p));
    for (size_t i = 0; i < casos.size(); ++i) {
        const QVariant v = p.valor(int(i) + 1, 1);
        // The type is compared on its own because QVariant treats equal numbers of different types
        // as equal: 3 and 3.0 would pass the value check alone.
        EXPECT_EQ(v.typeId(), casos[i].esperado.typeId()) << (casos[i].codigo ? casos[i].codigo : "id") << " " << casos[i].id;
        EXPECT_EQ(v, casos[i].esperado) << (casos[i].codigo ? casos[i].codigo : "id") << " " << casos[i].id;
    }
}

TEST_F(Planilhas, LeitorLeInteirosDeUmaPastaGravadaPeloLibreOffice)
{
    // LibreOffice gives its default cells a format of its own whose code is "General".
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("libre.csv"));
    {
        // The inner block closes the file before LibreOffice is asked to read it; otherwise the
        // text could still be in the buffer.
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Nome;Quantidade;Valor;Data;Hora\nAna;42;10.5;2026-03-15;08:30:00\nBia;-7;3.25;2026-12-01;17:05:00\n");
    }
    QString erro;
    // Semicolon-separated UTF-8 text, US English numbers, whatever the machine's language.
    const QString xlsx = testsupport::convertWithLibreOffice(csv, QStringLiteral("xlsx:Calc Office Open XML"),
                                                             dir.path(), &erro,
                                                             QStringLiteral("CSV:59,34,76,1,,1033"));
    // An empty path means that the conversion failed. Stopping here shows its message instead of a
    // chain of failed reads.
    ASSERT_FALSE(xlsx.isEmpty()) << erro.toStdString();
    EXPECT_TRUE(entradaDoZip(xlsx, QStringLiteral("xl/styles.xml")).contains("formatCode=\"General\""))
        << "the workbook shows the case this test is about";
    office::PlanilhaLida p;
    ASSERT_TRUE(office::LeitorXlsx::ler(xlsx, p, QString(), &erro)) << erro.toStdString();
    EXPECT_EQ(p.valor(1, 2), QVariant(QStringLiteral("Quantidade")));
    // Under "General" the value itself decides: 42 and -7 come back as integers, while 10.5 keeps
    // its fraction as a double.
    EXPECT_EQ(p.valor(2, 2), QVariant(qlonglong(42)));
    EXPECT_EQ(p.valor(3, 2), QVariant(qlonglong(-7)));
    EXPECT_EQ(p.valor(2, 3), QVariant(10.5));
    EXPECT_EQ(p.valor(3, 4), QVariant(QDate(2026, 12, 1)));
    EXPECT_EQ(p.valor(3, 5), QVariant(QTime(17, 5)));
}

TEST_F(Planilhas, SalvaComoUTF8SemBOM)
{
    QTemporaryDir dir;
    const QString arquivo = dir.path() + QStringLiteral("/saida.json");
    // Blank text must not even create the file. The check has to come before the second call,
    // which does create it.
    office::SalvaComoUTF8(arquivo, QStringLiteral("   "));
    EXPECT_FALSE(QFile::exists(arquivo));
    office::SalvaComoUTF8(arquivo, QStringLiteral("{\"nome\":\"João\"}"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The expected bytes start directly with the brace, so a byte-order mark in front would fail
    // the comparison.
    EXPECT_EQ(f.readAll(), QByteArray("{\"nome\":\"Jo\xc3\xa3o\"}"));
}

TEST_F(Planilhas, FormataJSONMantemAOrdem)
{
    // "z" has to stay ahead of "a". Qt's QJsonObject sorts its keys, so a round trip through it
    // would lose this order. The comma, colon and brace inside the string must not break or indent
    // the line, and an empty object stays as "{}" on one line.
    EXPECT_EQ(office::FormataJSON(QStringLiteral("{\"z\":1,\"a\":{\"b\":[1,2],\"c\":\"x,y:{\"},\"e\":{}}")),
              QStringLiteral("{\n    \"z\": 1,\n    \"a\": {\n        \"b\": [\n            1,\n            2\n        ],\n"
                             "        \"c\": \"x,y:{\"\n    },\n    \"e\": {}\n}"));
    // Only an object is accepted at the top level; an array throws, and so does text that ends too
    // soon.
    EXPECT_THROW(office::FormataJSON(QStringLiteral("[1,2]")), std::runtime_error);
    EXPECT_THROW(office::FormataJSON(QStringLiteral("{\"a\":")), std::runtime_error);
}

// The tests from here on run real SQL, so they stand on DbTest instead of ContextoSimples. Here
// local is reached through a pointer.
class PlanilhasDoBanco : public testsupport::DbTest {};

TEST_F(PlanilhasDoBanco, QueryToJsonDaLinhaAtual)
{
    db::Query q;
    // A query that was never opened and one that returned no rows both give an empty object, so
    // callers need not check first.
    EXPECT_EQ(office::QueryToJson(&q), QStringLiteral("{}"));
    q.setSQL(QStringLiteral("select 1 where false"));
    q.open();
    EXPECT_EQ(office::QueryToJson(&q), QStringLiteral("{}"));
    q.close();
    q.setSQL(QStringLiteral(
        "select g as id, '  Ana \"A\"  '::varchar(20) as nome, g = 1 as ativo, 10.5::float8 as valor,"
        " timestamp '2024-03-05 14:07:09.123' as dt, null::timestamp as nulo, 12.30::numeric(15,2) as preco"
        " from generate_series(1, 2) g order by g"));
    q.open();
    // The query opens on its first row; this moves to the second, so "id" is 2 and "ativo", which
    // is g = 1, is false.
    q.next();
    // Text is trimmed and its quotes are escaped. A null becomes an empty string, not a JSON null,
    // and 12.30 loses its trailing zero. With the default date format the milliseconds are
    // dropped.
    EXPECT_EQ(office::QueryToJson(&q),
              QStringLiteral("{\"id\":2,\"nome\":\"Ana \\\"A\\\"\",\"ativo\":false,\"valor\":10.5,"
                             "\"dt\":\"05/03/2024 14:07:09\",\"nulo\":\"\",\"preco\":12.3}"));
    // The last argument changes only how dates are written: the SQL Server form keeps the
    // milliseconds, and the ISO form below also adds the "T" and the final "Z".
    const QString sql = office::QueryToJson(&q, rjDisplayLabel, djSQLServer);
    EXPECT_TRUE(sql.contains(QStringLiteral("\"dt\":\"2024-03-05 14:07:09.123\""))) << sql.toStdString();
    const QString iso = office::QueryToJson(&q, rjFieldName, djJavaScript_ISO8601);
    EXPECT_TRUE(iso.contains(QStringLiteral("\"dt\":\"2024-03-05T14:07:09.123Z\""))) << iso.toStdString();
    // Moves past the second and last row. Eof is then true, but the current row is still the last
    // one, so the JSON does not become empty.
    q.next();
    ASSERT_TRUE(q.eof());
    EXPECT_TRUE(office::QueryToJson(&q).startsWith(QStringLiteral("{\"id\":2,"))) << "past the end: still the last row";
}

TEST_F(PlanilhasDoBanco, SalvaTextoSQLPelaChaveDoConfig)
{
    QTemporaryDir dir;
    db::Query q;
    q.setSQL(QStringLiteral("select 1 as x\nfrom generate_series(1,1)"));
    // The expected name has a prefix that the test does not pass in: SalvaTextoSQL adds it to
    // "Consulta.SQL".
    const QString arquivo = dir.path() + QStringLiteral("/Quorvane_Consulta.SQL");
    // The key is removed first so that a folder already in the configuration cannot affect the
    // first call, which must write nothing.
    local->Ini->DeleteKey(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL"));
    local->SalvaTextoSQL(&q, QStringLiteral("Consulta.SQL"));
    EXPECT_FALSE(QFile::exists(arquivo)) << "no folder set: nothing is written";
    local->Ini->WriteString(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL"), dir.path());
    local->SalvaTextoSQL(&q, QStringLiteral("Consulta.SQL"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    // The file holds the query's text as UTF-8 with its line break, and the query does not have to
    // be open for that.
    EXPECT_EQ(f.readAll(), q.sql().toUtf8());
    // A folder passed as an argument is used instead of the configured one. This one does not
    // exist, and that is an error, unlike the silent return when no folder is set.
    EXPECT_THROW(local->SalvaTextoSQL(&q, QStringLiteral("Outra.SQL"), dir.path() + QStringLiteral("/sub")),
                 std::runtime_error);
    // Takes the temporary folder out of the configuration again, since it is deleted with dir.
    local->Ini->DeleteKey(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL"));
}

TEST_F(PlanilhasDoBanco, QueryToExcelDevolveOsMesmosValoresTipados)
{
    const int linhas = 10000;
    db::Query q;
    // Each column stands for a type that must survive the trip. "grande" goes beyond 32 bits from
    // the third row on (3000000000) and is null in every tenth row.
    q.setSQL(QStringLiteral(
        "select g as id, 'Pessoa ' || g as nome, (g * 1.25)::numeric(15,2) as valor,"
        " date '2024-01-01' + (g % 365) as dia, timestamp '2024-01-01 08:30:15' + g * interval '1 minute' as quando,"
        " g % 2 = 0 as par, case when g % 10 = 0 then null else g * 1000000000::bigint end as grande,"
        " time '10:15:30' as hora"
        " from generate_series(1, :n) g order by g"));
    // The value is bound after the SQL text is set and before the query is opened, because opening
    // runs it with the values it has.
    q.bind(QStringLiteral("n"), linhas);
    q.open();
    QTemporaryDir dir;
    // Installed before the export, since QueryToExcel also opens the file that it has saved.
    AbridorGravado abridor;
    const QString arquivo = local->QueryToExcel(&q, dir.path() + QStringLiteral("/consulta.xlsx"));
    EXPECT_EQ(abridor.abertos, QStringList{arquivo});
    EXPECT_TRUE(q.eof()) << "the query is left after its last row";

    office::PlanilhaLida p;
    QString erro;
    ASSERT_TRUE(office::LeitorXlsx::ler(arquivo, p, QString(), &erro)) << erro.toStdString();
    // One row more than the query has, for the column names in the first row.
    ASSERT_EQ(p.quantidadeDeLinhas(), linhas + 1);
    EXPECT_EQ(p.linhas[0], (QVector<QVariant>{QStringLiteral("id"), QStringLiteral("nome"), QStringLiteral("valor"),
                                             QStringLiteral("dia"), QStringLiteral("quando"), QStringLiteral("par"),
                                             QStringLiteral("grande"), QStringLiteral("hora")}));
    // q is already past its last row, but cell(r, c) reads any fetched row by its index from 0, so
    // the query does not have to be run again.
    for (int r = 0; r < linhas; ++r) {
        // Sheet rows count from 1 and the first holds the headings, so query row 0 is sheet row 2.
        const int l = r + 2;
        SCOPED_TRACE(l);
        EXPECT_EQ(p.valor(l, 1), QVariant(qlonglong(q.cell(r, 0).toInt())));
        EXPECT_EQ(p.valor(l, 2), q.cell(r, 1));
        // Every fourth amount is whole, such as 4 * 1.25 = 5.00. It must still come back as a
        // double, as the column's decimal places require.
        EXPECT_EQ(p.valor(l, 3).typeId(), QMetaType::Double);
        EXPECT_DOUBLE_EQ(p.valor(l, 3).toDouble(), q.cell(r, 2).toDouble());
        EXPECT_EQ(p.valor(l, 4), QVariant(q.cell(r, 3).toDate()));
        EXPECT_EQ(p.valor(l, 5).toDateTime(), q.cell(r, 4).toDateTime());
        // Booleans come back from the exported sheet as the integers 1 and 0, not as true and
        // false like the "b" cell in the reader's test.
        EXPECT_EQ(p.valor(l, 6), QVariant(qlonglong(q.cell(r, 5).toBool() ? 1 : 0)));
        // A null must come back as an empty QVariant, not as zero. The largest value,
        // 9999000000000, is well below 2^53, so it is exact even when held as a double.
        EXPECT_EQ(p.valor(l, 7), q.cell(r, 6).isNull() ? QVariant() : QVariant(q.cell(r, 6).toLongLong()));
        EXPECT_EQ(p.valor(l, 8), QVariant(QTime(10, 15, 30)));
        // Stops after the first bad row, so one fault does not print thousands of messages.
        // HasFailure covers the whole test, so a failed check before the loop also ends it after
        // one row.
        if (HasFailure())
            break;
    }
}
