#include "core/office/LeitorXlsx.h"

#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>

#include <quazip.h>
#include <quazipfile.h>

namespace office {

int PlanilhaLida::quantidadeDeColunas() const
{
    int n = 0;
    for (const auto &l : linhas)
        n = qMax(n, int(l.size()));
    return n;
}

QVariant PlanilhaLida::valor(int linha, int coluna) const
{
    if (linha < 1 || linha > linhas.size())
        return QVariant();
    const auto &l = linhas[linha - 1];
    return coluna >= 1 && coluna <= l.size() ? l[coluna - 1] : QVariant();
}

bool LeitorXlsx::referencia(const QString &ref, int &linha, int &coluna)
{
    int i = 0;
    coluna = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        coluna = coluna * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        ++i;
    }
    bool ok = false;
    linha = ref.mid(i).toInt(&ok);
    return ok && coluna > 0 && linha > 0;
}

QDateTime LeitorXlsx::dataDoSerial(double serial)
{
    const qint64 ms = std::llround(serial * 86400000.0);
    const qint64 dias = ms / 86400000;
    const qint64 resto = ms % 86400000;
    return QDateTime(QDate(1899, 12, 30).addDays(dias), QTime::fromMSecsSinceStartOfDay(int(resto)));
}

namespace {

QByteArray lerEntrada(QuaZip &zip, const QString &nome, bool *achou = nullptr)
{
    if (achou) *achou = false;
    if (!zip.setCurrentFile(nome))
        return QByteArray();
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray dados = f.readAll();
    f.close();
    if (achou) *achou = true;
    return dados;
}

// Codes of the built-in number formats that a workbook may use by id alone.
QString codigoEmbutido(int id)
{
    switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ??/??");
    case 14: return QStringLiteral("mm-dd-yy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yy h:mm");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mmss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: return QString();
    }
}

// What a number format makes of a serial: 0 number, 1 date, 2 date and time, 3 time.
int tipoDoFormato(int id, const QString &codigo)
{
    if (codigo.isEmpty() && ((id >= 27 && id <= 36) || (id >= 50 && id <= 58)))
        return 1;   // built-in dates whose code the standard leaves to the locale
    // Date and time letters outside quotes, brackets and escapes; "m" is minutes after "h" or before "s".
    QString letras;
    bool horaEntreColchetes = false;
    for (int i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo[i].toLower();
        if (c == QLatin1Char('"')) {
            const int fim = codigo.indexOf(QLatin1Char('"'), i + 1);
            i = fim < 0 ? codigo.size() : fim;
        } else if (c == QLatin1Char('[')) {
            const int fim = codigo.indexOf(QLatin1Char(']'), i + 1);
            const QString dentro = codigo.mid(i + 1, fim - i - 1).toLower();
            if (dentro == QLatin1String("h") || dentro == QLatin1String("hh") || dentro == QLatin1String("mm") ||
                dentro == QLatin1String("ss"))
                horaEntreColchetes = true;
            i = fim < 0 ? codigo.size() : fim;
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (codigo.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            i += 4;
        } else if (codigo.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            i += 2;
        } else if (QStringLiteral("dymhs").contains(c)) {
            letras += c;
        }
    }
    bool data = false, hora = horaEntreColchetes;
    for (int i = 0; i < letras.size(); ++i) {
        const QChar c = letras[i];
        if (c == QLatin1Char('d') || c == QLatin1Char('y')) {
            data = true;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
            hora = true;
        } else {
            int ate = i;
            while (ate < letras.size() && letras[ate] == QLatin1Char('m'))
                ++ate;
            const bool minutos = (i > 0 && letras[i - 1] == QLatin1Char('h')) ||
                                 (ate < letras.size() && letras[ate] == QLatin1Char('s'));
            (minutos ? hora : data) = true;
            i = ate - 1;
        }
    }
    if (data && hora) return 2;
    if (data) return 1;
    if (hora) return 3;
    return 0;
}

// Formats that show a whole number as such: General (under any id: spreadsheet programs also write
// it as a format of their own) and integer formats without decimals ("0", "0000", "#,##0").
bool formatoDeInteiro(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return true;
    for (const QChar ch : c)
        if (ch != u'0' && ch != u'#' && ch != u',')
            return false;
    return c.contains(u'0');
}

struct Estilos {
    QVector<int> tipoPorXf;     // style index -> 0..3
    QVector<bool> geralPorXf;   // style index -> whole numbers read as integers
};

Estilos lerEstilos(const QByteArray &xml)
{
    Estilos e;
    QHash<int, QString> codigos;
    QVector<int> ids;
    QXmlStreamReader x(xml);
    bool emCellXfs = false;
    while (!x.atEnd()) {
        const auto tok = x.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            if (x.name() == QLatin1String("numFmt")) {
                codigos.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                               x.attributes().value(QLatin1String("formatCode")).toString());
            } else if (x.name() == QLatin1String("cellXfs")) {
                emCellXfs = true;
            } else if (emCellXfs && x.name() == QLatin1String("xf")) {
                ids << x.attributes().value(QLatin1String("numFmtId")).toInt();
            }
        } else if (tok == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs")) {
            emCellXfs = false;
        }
    }
    // The code decides, whether the workbook defines it or the id is a built-in one; the numFmts
    // list may come after the cell formats, so the codes are resolved at the end.
    for (const int id : ids) {
        const QString codigo = codigos.contains(id) ? codigos.value(id) : codigoEmbutido(id);
        e.tipoPorXf << tipoDoFormato(id, codigo);
        e.geralPorXf << (!codigo.isEmpty() && formatoDeInteiro(codigo));
    }
    return e;
}

QStringList lerTextosCompartilhados(const QByteArray &xml)
{
    QStringList textos;
    QXmlStreamReader x(xml);
    QString atual;
    bool emSi = false, emRph = false;
    while (!x.atEnd()) {
        const auto tok = x.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            if (x.name() == QLatin1String("si")) { emSi = true; atual.clear(); }
            else if (x.name() == QLatin1String("rPh")) emRph = true;
            else if (emSi && !emRph && x.name() == QLatin1String("t")) atual += x.readElementText();
        } else if (tok == QXmlStreamReader::EndElement) {
            if (x.name() == QLatin1String("si")) { textos << atual; emSi = false; }
            else if (x.name() == QLatin1String("rPh")) emRph = false;
        }
    }
    return textos;
}

struct Folha { QString nome; QString caminho; };

QList<Folha> lerFolhas(QuaZip &zip, QString *erro)
{
    QList<Folha> folhas;
    bool achou = false;
    const QByteArray wb = lerEntrada(zip, QStringLiteral("xl/workbook.xml"), &achou);
    if (!achou) {
        if (erro) *erro = QStringLiteral("O arquivo não é uma planilha do Excel (.xlsx).");
        return folhas;
    }
    QHash<QString, QString> alvos;
    QXmlStreamReader rels(lerEntrada(zip, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd())
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship"))
            alvos.insert(rels.attributes().value(QLatin1String("Id")).toString(),
                         rels.attributes().value(QLatin1String("Target")).toString());
    QXmlStreamReader x(wb);
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet")) {
            QString id;
            for (const auto &a : x.attributes())
                if (a.name() == QLatin1String("id"))
                    id = a.value().toString();
            QString alvo = alvos.value(id);
            if (alvo.startsWith(QLatin1Char('/')))
                alvo = alvo.mid(1);
            else
                alvo = QStringLiteral("xl/") + alvo;
            folhas << Folha{x.attributes().value(QLatin1String("name")).toString(), alvo};
        }
    }
    return folhas;
}

} // namespace

QStringList LeitorXlsx::nomesDasPlanilhas(const QString &arquivo, QString *erro)
{
    QStringList nomes;
    QuaZip zip(arquivo);
    if (!zip.open(QuaZip::mdUnzip)) {
        if (erro) *erro = QStringLiteral("Não foi possível abrir a planilha \"%1\".").arg(arquivo);
        return nomes;
    }
    for (const Folha &f : lerFolhas(zip, erro))
        nomes << f.nome;
    return nomes;
}

bool LeitorXlsx::ler(const QString &arquivo, PlanilhaLida &saida, const QString &nomePlanilha, QString *erro)
{
    saida = PlanilhaLida();
    QuaZip zip(arquivo);
    if (!zip.open(QuaZip::mdUnzip)) {
        if (erro) *erro = QStringLiteral("Não foi possível abrir a planilha \"%1\".").arg(arquivo);
        return false;
    }
    const QList<Folha> folhas = lerFolhas(zip, erro);
    if (folhas.isEmpty())
        return false;
    const Folha *folha = nullptr;
    for (const Folha &f : folhas)
        if (nomePlanilha.isEmpty() || f.nome.compare(nomePlanilha, Qt::CaseInsensitive) == 0) {
            folha = &f;
            break;
        }
    if (!folha) {
        if (erro) *erro = QStringLiteral("A planilha \"%1\" não foi encontrada no arquivo.").arg(nomePlanilha);
        return false;
    }
    const Estilos estilos = lerEstilos(lerEntrada(zip, QStringLiteral("xl/styles.xml")));
    const QStringList compartilhados = lerTextosCompartilhados(lerEntrada(zip, QStringLiteral("xl/sharedStrings.xml")));
    bool achou = false;
    const QByteArray xml = lerEntrada(zip, folha->caminho, &achou);
    if (!achou) {
        if (erro) *erro = QStringLiteral("A planilha \"%1\" está danificada.").arg(folha->nome);
        return false;
    }
    saida.nome = folha->nome;

    QXmlStreamReader x(xml);
    int linhaAtual = 0, colunaAtual = 0;
    while (!x.atEnd()) {
        const auto tok = x.readNext();
        if (tok != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == QLatin1String("row")) {
            const int r = x.attributes().value(QLatin1String("r")).toInt();
            linhaAtual = r > 0 ? r : linhaAtual + 1;
            colunaAtual = 0;
            continue;
        }
        if (x.name() != QLatin1String("c"))
            continue;
        const auto at = x.attributes();
        int l = linhaAtual, c = colunaAtual + 1;
        const QString ref = at.value(QLatin1String("r")).toString();
        if (!ref.isEmpty())
            referencia(ref, l, c);
        colunaAtual = c;
        const QString t = at.value(QLatin1String("t")).toString();
        const int s = at.value(QLatin1String("s")).toInt();
        QString bruto;
        bool temValor = false;
        while (!(x.isEndElement() && x.name() == QLatin1String("c")) && !x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("v")) {
                bruto = x.readElementText();
                temValor = true;
            } else if (x.isStartElement() && x.name() == QLatin1String("t")) {
                bruto += x.readElementText();   // inline string
                temValor = true;
            } else if (x.isStartElement() && x.name() == QLatin1String("f")) {
                saida.formulas.insert(qMakePair(l, c), QLatin1Char('=') + x.readElementText());
            }
        }
        if (!temValor)
            continue;
        QVariant v;
        if (t == QLatin1String("s")) {
            v = compartilhados.value(bruto.toInt());
        } else if (t == QLatin1String("inlineStr") || t == QLatin1String("str")) {
            v = bruto;
        } else if (t == QLatin1String("b")) {
            v = bruto == QLatin1String("1");
        } else if (t == QLatin1String("e")) {
            v = bruto;
        } else {
            const double d = bruto.toDouble();
            const int tipo = s < estilos.tipoPorXf.size() ? estilos.tipoPorXf[s] : 0;
            const bool geral = s >= estilos.geralPorXf.size() || estilos.geralPorXf[s];
            if (tipo == 1 || tipo == 2) {
                const QDateTime dt = dataDoSerial(d);
                if (tipo == 1 && dt.time() == QTime(0, 0))
                    v = dt.date();
                else
                    v = dt;
            } else if (tipo == 3) {
                v = dataDoSerial(d - std::floor(d)).time();
            } else if (geral && d == std::floor(d) && std::fabs(d) < 9.0e15) {
                v = static_cast<qlonglong>(d);
            } else {
                v = d;
            }
        }
        if (saida.linhas.size() < l)
            saida.linhas.resize(l);
        auto &linha = saida.linhas[l - 1];
        if (linha.size() < c)
            linha.resize(c);
        linha[c - 1] = v;
    }
    if (x.hasError()) {
        if (erro) *erro = QStringLiteral("A planilha \"%1\" está danificada: %2").arg(folha->nome, x.errorString());
        return false;
    }
    return true;
}

} // namespace office
