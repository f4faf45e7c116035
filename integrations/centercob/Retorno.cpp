#include "integrations/centercob/Retorno.h"

#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"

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

// Positions from 1, inclusive.
QString campo(const QString &linha, int de, int ate)
{
    return linha.mid(de - 1, ate - de + 1);
}

bool campoDeDigitos(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// A digits-only field read as a number: leading zeros do not count; a value above `maximo` (the column's
// largest) is refused.
qint64 numeroDaLinha(int n, const QString &linha, int de, int ate, const QString &nome, qint64 maximo)
{
    const QString v = campo(linha, de, ate).trimmed();
    if (!campoDeDigitos(v))
        falha(n, QStringLiteral("o campo %1 (posições %2 a %3) não é numérico.").arg(nome).arg(de).arg(ate));
    qsizetype zeros = 0;
    while (zeros < v.size() - 1 && v[zeros] == QLatin1Char('0'))
        ++zeros;
    const QStringView digitos = QStringView(v).mid(zeros);
    const qint64 valor = digitos.size() <= 18 ? digitos.toLongLong() : -1;
    if (valor < 0 || valor > maximo)
        falha(n, QStringLiteral("o campo %1 (posições %2 a %3) passa do maior valor aceito, %4.")
                     .arg(nome).arg(de).arg(ate).arg(maximo));
    return valor;
}

QDate dataDaLinha(int n, const QString &linha, int de, const QString &nome, bool podeFaltar)
{
    const QString v = campo(linha, de, de + 7);
    if (podeFaltar && v.trimmed().isEmpty())
        return QDate();
    if (!campoDeDigitos(v) || v.size() != 8)
        falha(n, QStringLiteral("o campo %1 (posições %2 a %3) não é numérico.").arg(nome).arg(de).arg(de + 7));
    const QDate d = QDate::fromString(v, QStringLiteral("ddMMyyyy"));
    if (!d.isValid() || d.year() < 1900 || d.year() > 2100)
        falha(n, QStringLiteral("a data %1 (posições %2 a %3) é inválida.").arg(nome).arg(de).arg(de + 7));
    return d;
}

QString listaNumeros(const QVector<qint64> &v)
{
    QString s = QStringLiteral("{");
    for (qsizetype i = 0; i < v.size(); ++i)
        s += (i ? QStringLiteral(",") : QString()) + QString::number(v[i]);
    return s + QLatin1Char('}');
}

QString listaInteiros(const QVector<int> &v)
{
    QString s = QStringLiteral("{");
    for (qsizetype i = 0; i < v.size(); ++i)
        s += (i ? QStringLiteral(",") : QString()) + QString::number(v[i]);
    return s + QLatin1Char('}');
}

QString listaDatas(const QVector<QDate> &v)
{
    QString s = QStringLiteral("{");
    for (qsizetype i = 0; i < v.size(); ++i)
        s += (i ? QStringLiteral(",") : QString())
             + (v[i].isValid() ? v[i].toString(Qt::ISODate) : QStringLiteral("NULL"));
    return s + QLatin1Char('}');
}

QString listaValores(const QVector<util::Dinheiro> &v)
{
    QString s = QStringLiteral("{");
    for (qsizetype i = 0; i < v.size(); ++i)
        s += (i ? QStringLiteral(",") : QString()) + v[i].paraSql();
    return s + QLatin1Char('}');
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

TRetornoLido LeRetorno(int layout, const QStringList &linhas)
{
    TRetornoLido r;
    r.layout = layout;
    r.totalLinhas = int(linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        const QString &l = linhas[i];
        const int n = i + 1;
        if (!l.startsWith(QLatin1Char('D')))
            continue;
        if (layout == 1) {
            if (l.size() < 785)
                falha(n, QStringLiteral("a linha tem %1 caracteres; o detalhe tem pelo menos 785.").arg(l.size()));
            r.cobrancas << numeroDaLinha(n, l, 774, 783, QStringLiteral("cobrança"), kMaiorInteiro);
            const QString cd = campo(l, 784, 785);
            if (!campoDeDigitos(cd) || cd.size() != 2)
                falha(n, QStringLiteral("o código de ocorrência (posições 784 a 785) não é numérico."));
            r.codigos << cd;
        } else {
            if (l.size() < 394)
                falha(n, QStringLiteral("a linha tem %1 caracteres; o detalhe tem pelo menos 394.").arg(l.size()));
            const QString cd = campo(l, 27, 28);
            if (!campoDeDigitos(cd) || cd.size() != 2)
                falha(n, QStringLiteral("o código de ocorrência (posições 27 a 28) não é numérico."));
            r.codigos << cd;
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

TResultadoRetorno GravaRetorno(const QString &nmArquivo, const TRetornoLido &r)
{
    QList<db::ArgProc> args{
        {QStringLiteral("nmArquivo"), nmArquivo},
        {QStringLiteral("nnTipoLayout"), r.layout},
        {QStringLiteral("nnLinha"), listaInteiros(r.linhas)},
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
