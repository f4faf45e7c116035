#include "integrations/centercob/Retorno.h"

#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"

#include <QByteArrayView>
#include <charconv>

namespace centercob {

namespace {

// The message names the line and the problem only: a wrong file's record may hold a customer's personal data.
[[noreturn]] void falha(int numero, const QString &motivo)
{
    throw RetornoInvalido(QStringLiteral("Linha %1: %2").arg(numero).arg(motivo));
}

// The largest registration number and contract code (integer columns); the amount's ten digits always fit.
constexpr qint64 kMaiorInteiro = 2147483647;
constexpr qint64 kMaiorValor = Q_INT64_C(9999999999);

// A line of the file as a view of its bytes (Windows-1252: one byte per character); positions from 1, inclusive.
QByteArrayView campo(QByteArrayView linha, int de, int ate)
{
    return linha.sliced(qMin<qsizetype>(de - 1, linha.size()), qMax<qsizetype>(0, qMin<qsizetype>(ate - de + 1, linha.size() - de + 1)));
}

// The blanks QString::trimmed drops from a Windows-1252 text read as Latin-1.
bool branco(char c)
{
    const uchar u = uchar(c);
    return u == ' ' || (u >= 9 && u <= 13) || u == 0x85 || u == 0xa0;
}

QByteArrayView aparado(QByteArrayView v)
{
    while (!v.isEmpty() && branco(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && branco(v.back()))
        v.chop(1);
    return v;
}

bool campoDeDigitos(QByteArrayView s)
{
    if (s.isEmpty())
        return false;
    for (char ch : s)
        if (ch < '0' || ch > '9')
            return false;
    return true;
}

// A digits-only field read as a number: leading zeros do not count; a value above `maximo` (the column's
// largest) is refused.
qint64 numeroDaLinha(int n, QByteArrayView linha, int de, int ate, const QString &nome, qint64 maximo)
{
    const QByteArrayView v = aparado(campo(linha, de, ate));
    if (!campoDeDigitos(v))
        falha(n, QStringLiteral("o campo %1 (posições %2 a %3) não é numérico.").arg(nome).arg(de).arg(ate));
    qsizetype zeros = 0;
    while (zeros < v.size() - 1 && v[zeros] == '0')
        ++zeros;
    const QByteArrayView digitos = v.sliced(zeros);
    qint64 valor = -1;
    if (digitos.size() <= 18) {
        valor = 0;
        for (char ch : digitos)
            valor = valor * 10 + (ch - '0');
    }
    if (valor < 0 || valor > maximo)
        falha(n, QStringLiteral("o campo %1 (posições %2 a %3) passa do maior valor aceito, %4.")
                     .arg(nome).arg(de).arg(ate).arg(maximo));
    return valor;
}

int doisDigitos(QByteArrayView v, int i) { return (v[i] - '0') * 10 + (v[i + 1] - '0'); }

QDate dataDaLinha(int n, QByteArrayView linha, int de, const QString &nome, bool podeFaltar)
{
    const QByteArrayView v = campo(linha, de, de + 7);
    if (podeFaltar && aparado(v).isEmpty())
        return QDate();
    if (!campoDeDigitos(v) || v.size() != 8)
        falha(n, QStringLiteral("o campo %1 (posições %2 a %3) não é numérico.").arg(nome).arg(de).arg(de + 7));
    // ddMMyyyy
    const QDate d(doisDigitos(v, 4) * 100 + doisDigitos(v, 6), doisDigitos(v, 2), doisDigitos(v, 0));
    if (!d.isValid() || d.year() < 1900 || d.year() > 2100)
        falha(n, QStringLiteral("a data %1 (posições %2 a %3) é inválida.").arg(nome).arg(de).arg(de + 7));
    return d;
}

// The detail lines of a file read as views of its bytes, each with its number from 1.
TRetornoLido leLinhas(int layout, const QList<QByteArrayView> &linhas)
{
    TRetornoLido r;
    r.layout = layout;
    r.totalLinhas = int(linhas.size());
    // Room for every line: the details are nearly all of a file's lines.
    r.linhas.reserve(linhas.size());
    r.codigos.reserve(linhas.size());
    if (layout == 1) {
        r.cobrancas.reserve(linhas.size());
    } else {
        r.datasOcorrencia.reserve(linhas.size());
        r.valores.reserve(linhas.size());
        r.datasPagamento.reserve(linhas.size());
        r.contratos.reserve(linhas.size());
    }
    for (int i = 0; i < linhas.size(); ++i) {
        const QByteArrayView l = linhas[i];
        const int n = i + 1;
        if (!l.startsWith('D'))
            continue;
        if (layout == 1) {
            if (l.size() < 785)
                falha(n, QStringLiteral("a linha tem %1 caracteres; o detalhe tem pelo menos 785.").arg(l.size()));
            r.cobrancas << numeroDaLinha(n, l, 774, 783, QStringLiteral("cobrança"), kMaiorInteiro);
            const QByteArrayView cd = campo(l, 784, 785);
            if (!campoDeDigitos(cd) || cd.size() != 2)
                falha(n, QStringLiteral("o código de ocorrência (posições 784 a 785) não é numérico."));
            r.codigos << QString::fromLatin1(cd);
        } else {
            if (l.size() < 394)
                falha(n, QStringLiteral("a linha tem %1 caracteres; o detalhe tem pelo menos 394.").arg(l.size()));
            const QByteArrayView cd = campo(l, 27, 28);
            if (!campoDeDigitos(cd) || cd.size() != 2)
                falha(n, QStringLiteral("o código de ocorrência (posições 27 a 28) não é numérico."));
            r.codigos << QString::fromLatin1(cd);
            r.datasOcorrencia << dataDaLinha(n, l, 29, QStringLiteral("da ocorrência"), true);
            // The amount's last digit is a tenth of a real: cents are the number times ten.
            const qint64 decimos = numeroDaLinha(n, l, 55, 64, QStringLiteral("valor"), kMaiorValor);
            r.valores << util::Dinheiro::centavos(decimos * 10);
            r.datasPagamento << dataDaLinha(n, l, 127, QStringLiteral("de pagamento"), false);
            r.contratos << numeroDaLinha(n, l, 370, 394, QStringLiteral("contrato"), kMaiorInteiro);
        }
        r.linhas << n;
    }
    return r;
}

// The lists travel as array literals written straight as bytes: a file has hundreds of thousands of lines.
void poeNumero(QByteArray &s, qint64 v)
{
    char texto[24];
    const auto fim = std::to_chars(texto, texto + sizeof texto, v).ptr;
    s.append(texto, fim - texto);
}

// An array literal of the list: '{', each item as poe writes it, ',' between them, '}'.
template <typename T, typename Poe>
QString listaLiteral(const QVector<T> &v, qsizetype bytesPorItem, Poe poe)
{
    QByteArray s;
    s.reserve(v.size() * bytesPorItem + 2);
    s += '{';
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (i)
            s += ',';
        poe(s, v[i]);
    }
    s += '}';
    return QString::fromLatin1(s);
}

template <typename T>
QString listaNumeros(const QVector<T> &v)
{
    return listaLiteral(v, 11, [](QByteArray &s, T n) { poeNumero(s, n); });
}

QString listaDatas(const QVector<QDate> &v)
{
    return listaLiteral(v, 11, [](QByteArray &s, const QDate &d) {
        if (!d.isValid()) {
            s += "NULL";
            return;
        }
        // yyyy-MM-dd, as Qt::ISODate writes it (the reader's dates are of years 1900 to 2100).
        int a, m, dia;
        d.getDate(&a, &m, &dia);
        if (a < 1000 || a > 9999) {
            s += d.toString(Qt::ISODate).toLatin1();
            return;
        }
        const char texto[10] = {char('0' + a / 1000), char('0' + a / 100 % 10), char('0' + a / 10 % 10), char('0' + a % 10), '-',
                                char('0' + m / 10), char('0' + m % 10), '-', char('0' + dia / 10), char('0' + dia % 10)};
        s.append(texto, sizeof texto);
    });
}

QString listaValores(const QVector<util::Dinheiro> &v)
{
    return listaLiteral(v, 12, [](QByteArray &s, const util::Dinheiro &valor) {
        const qint64 c = valor.emCentavos();
        if (c < 0) {
            s += valor.paraSql().toLatin1();
            return;
        }
        // "1234.56", as Dinheiro::paraSql writes it.
        poeNumero(s, c / 100);
        s += '.';
        s += char('0' + c % 100 / 10);
        s += char('0' + c % 10);
    });
}

} // namespace

int LayoutDoArquivo(const QString &nome)
{
    if (nome.endsWith(QLatin1String(".ret")))
        return 1;
    if (nome.endsWith(QLatin1String(".txt")))
        return 2;
    return 0;
}

QStringList LinhasDoArquivo(const QByteArray &conteudo)
{
    // The agency writes in Windows-1252; the fields read are digits and blanks.
    QStringList linhas = QString::fromLatin1(conteudo).split(QLatin1Char('\n'));
    for (QString &l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

TRetornoLido LeRetorno(int layout, const QByteArray &conteudo)
{
    // The lines as views of the file's bytes, split as LinhasDoArquivo splits them (CR LF or LF; an empty
    // last line is no line).
    QList<QByteArrayView> linhas;
    linhas.reserve(conteudo.count('\n') + 1);
    QByteArrayView resto(conteudo);
    for (;;) {
        const qsizetype fim = resto.indexOf('\n');
        QByteArrayView l = fim < 0 ? resto : resto.first(fim);
        if (l.endsWith('\r'))
            l.chop(1);
        linhas << l;
        if (fim < 0)
            break;
        resto = resto.sliced(fim + 1);
    }
    if (linhas.last().isEmpty())
        linhas.removeLast();
    return leLinhas(layout, linhas);
}

TRetornoLido LeRetorno(int layout, const QStringList &linhas)
{
    QList<QByteArray> bytes;
    bytes.reserve(linhas.size());
    QList<QByteArrayView> vistas;
    vistas.reserve(linhas.size());
    for (const QString &l : linhas)
        vistas << bytes.emplace_back(l.toLatin1());
    return leLinhas(layout, vistas);
}

TResultadoRetorno GravaRetorno(const QString &nmArquivo, const TRetornoLido &r)
{
    QList<db::ArgProc> args{
        {QStringLiteral("nmArquivo"), nmArquivo},
        {QStringLiteral("nnTipoLayout"), r.layout},
        {QStringLiteral("nnLinha"), listaNumeros(r.linhas)},
        {QStringLiteral("nnCobranca"), listaNumeros(r.cobrancas)},
        {QStringLiteral("cdOcorrencia"), db::ArrayDeTextos(r.codigos)},
        {QStringLiteral("dtOcorrencia"), listaDatas(r.datasOcorrencia)},
        {QStringLiteral("vlPago"), listaValores(r.valores)},
        {QStringLiteral("dtPago"), listaDatas(r.datasPagamento)},
        {QStringLiteral("cdContrato"), listaNumeros(r.contratos)},
        {QStringLiteral("idArquivoRetorno"), QVariant(), db::ParamDir::Out},
        {QStringLiteral("qtDetalhes"), QVariant(), db::ParamDir::Out},
        {QStringLiteral("qtBaixadas"), QVariant(), db::ParamDir::Out},
        {QStringLiteral("qtJaPagas"), QVariant(), db::ParamDir::Out},
        {QStringLiteral("qtDesconhecidas"), QVariant(), db::ParamDir::Out},
        {QStringLiteral("dsRelatorio"), QVariant(), db::ParamDir::Out},
        {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}};
    const QVariantMap o = db::executaProc(QStringLiteral("SPIcntArquivoCobrancaRet"), args);
    TResultadoRetorno res;
    res.idArquivoRetorno = o.value(QStringLiteral("idArquivoRetorno")).toInt();
    res.qtDetalhes = o.value(QStringLiteral("qtDetalhes")).toInt();
    res.qtBaixadas = o.value(QStringLiteral("qtBaixadas")).toInt();
    res.qtJaPagas = o.value(QStringLiteral("qtJaPagas")).toInt();
    res.qtDesconhecidas = o.value(QStringLiteral("qtDesconhecidas")).toInt();
    res.relatorio = o.value(QStringLiteral("dsRelatorio")).toString();
    return res;
}

bool RetornoJaProcessado(const QString &nmArquivo)
{
    db::Query q;
    q.setSQL(QStringLiteral("select count(*) as n from cntArquivoCobrancaRet where nmArquivo = :n"));
    q.bind(QStringLiteral("n"), nmArquivo);
    q.open();
    return q.fieldByName(QStringLiteral("n")).asInteger() > 0;
}

} // namespace centercob
