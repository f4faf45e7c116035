/*
 * Turns values into fixed-width fields and puts finished lines on disk. Digit and amount fields
 * throw ArquivoRecusado when the value does not fit, while text fields keep their first
 * characters. GravadorDeArquivo encodes each line into m_buf, passes the buffer to a QSaveFile in
 * pieces, and gives the file its final name in conclui(). GravaArquivoTexto runs that whole
 * sequence over a ready list of lines.
 */
#include "booklets/arquivos/CamposDeArquivo.h"

#include "core/report/PortaBruta.h"
#include "core/util/Dinheiro.h"

#include <QDir>
#include <QSaveFile>

namespace booklets {

namespace {
constexpr qsizetype kPedaco = 256 * 1024;   // bytes written at a time
}

namespace campos {

// Covers tab, CR and LF among others; a line break left inside a value would split its record in
// two.
bool ehControle(QChar c)
{
    return c.category() == QChar::Other_Control;
}

QString semControles(const QString &v)
{
    QString s = v;
    for (QChar &c : s)
        if (ehControle(c))
            c = QLatin1Char(' ');
    return s;
}

} // namespace campos

bool SoAlgarismos(const QString &s)
{
    if (s.isEmpty())
        return false;
    // Compared with '0' to '9' directly, because QChar::isDigit also accepts the digits of other
    // scripts.
    for (QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

QString CampoDigitado(const QString &valor, int largura)
{
    // The last argument makes leftJustified cut as well as fill: at width 5, "ABCDEFG" gives
    // "ABCDE" and " AB" gives " AB" plus two spaces.
    return campos::semControles(valor).leftJustified(largura, QLatin1Char(' '), true);
}

void AcrescentaCampoTexto(QString &linha, const QString &valor, int largura)
{
    // i and j close in on the trimmed range without copying the value; a blank value ends with i
    // == j and the field becomes all spaces.
    qsizetype i = 0, j = valor.size();
    while (i < j && (valor.at(i).isSpace() || campos::ehControle(valor.at(i))))
        ++i;
    while (j > i && (valor.at(j - 1).isSpace() || campos::ehControle(valor.at(j - 1))))
        --j;
    const qsizetype n = qMin<qsizetype>(j - i, largura);
    // Remembers where this field starts, so the fields already in the line stay untouched.
    const qsizetype base = linha.size();
    linha.append(QStringView(valor).mid(i, n));
    // Taken after the append, which may move the string's storage.
    QChar *d = linha.data() + base;
    for (qsizetype k = 0; k < n; ++k)
        if (campos::ehControle(d[k]))
            d[k] = QLatin1Char(' ');
    // n never exceeds largura, so this fills the field up and never cuts it.
    linha.resize(base + largura, QLatin1Char(' '));
}

QString CampoTexto(const QString &valor, int largura)
{
    QString r;
    r.reserve(largura);
    AcrescentaCampoTexto(r, valor, largura);
    return r;
}

QString CampoNumero(const QString &valor, int largura, const QString &campo)
{
    const QString v = valor.trimmed();
    // An empty value is refused here too. Leading zeros count towards the width: "42" at width 5
    // gives "00042", but "000042" is refused.
    if (!SoAlgarismos(v))
        throw ArquivoRecusado(QStringLiteral("%1 \"%2\" não é um número.").arg(campo, v));
    if (v.size() > largura)
        throw ArquivoRecusado(QStringLiteral("%1 %2 tem mais de %3 dígitos.").arg(campo, v).arg(largura));
    return v.rightJustified(largura, QLatin1Char('0'));
}

QString CampoNumero(qint64 valor, int largura, const QString &campo)
{
    if (valor < 0)
        throw ArquivoRecusado(QStringLiteral("%1 negativo: %2.").arg(campo).arg(valor));
    return CampoNumero(QString::number(valor), largura, campo);
}

QString CampoValor(qint64 centavos, int largura, const QString &campo)
{
    if (centavos < 0)
        throw ArquivoRecusado(QStringLiteral("%1 negativo.").arg(campo));
    const QString v = QString::number(centavos);
    // The reason shows the cents as an amount: 123456 at width 5 is reported as 1234,56.
    if (v.size() > largura)
        throw ArquivoRecusado(
            QStringLiteral("%1 grande demais para o campo: %2,%3.").arg(campo, v.left(v.size() - 2), v.right(2)));
    return v.rightJustified(largura, QLatin1Char('0'));
}

QString CampoValor(const util::Dinheiro &valor, int largura)
{
    const qint64 c = valor.emCentavos();
    const QString v = QString::number(c);
    if (c < 0 || v.size() > largura)
        throw ArquivoRecusado(QStringLiteral("O valor %1 não cabe no arquivo.").arg(valor.formatado()));
    return v.rightJustified(largura, QLatin1Char('0'));
}

QString CampoData(const QDate &d)
{
    // Ten spaces keep the fields that follow at their positions.
    if (!d.isValid())
        return QString(10, QLatin1Char(' '));
    int ano = 0, mes = 0, dia = 0;
    d.getDate(&ano, &mes, &dia);
    // The digits below are worked out for a year of exactly four digits.
    if (ano < 1000 || ano > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    const char16_t t[10] = {char16_t(u'0' + dia / 10), char16_t(u'0' + dia % 10), u'/', char16_t(u'0' + mes / 10),
                            char16_t(u'0' + mes % 10), u'/', char16_t(u'0' + ano / 1000), char16_t(u'0' + ano / 100 % 10),
                            char16_t(u'0' + ano / 10 % 10), char16_t(u'0' + ano % 10)};
    return QString(reinterpret_cast<const QChar *>(t), 10);
}

int FaturasPorContratoDoNome(const QString &nmArquivo)
{
    // mid counts from zero, so index 6 is the seventh character: "ABCDEF12" gives 12.
    const QString n = nmArquivo.trimmed().mid(6, 2);
    if (n.size() != 2 || !SoAlgarismos(n) || n.toInt() < 1)
        throw ArquivoRecusado(QStringLiteral("O nome do arquivo %1 não traz nas posições 7-8 a quantidade de faturas"
                                             " por contrato.").arg(nmArquivo.trimmed()));
    return n.toInt();
}

GravadorDeArquivo::GravadorDeArquivo(const QString &pasta, const QString &nome)
{
    const QString limpo = nome.trimmed();
    // The name has to be a plain one, so that the file stays inside `pasta`.
    if (limpo.isEmpty() || limpo.contains(QLatin1Char('/')) || limpo.contains(QLatin1Char('\\'))
        || limpo == QStringLiteral(".") || limpo == QStringLiteral(".."))
        throw ArquivoRecusado(QStringLiteral("Nome de arquivo inválido: \"%1\".").arg(nome));
    m_f.setFileName(QDir(pasta).filePath(limpo));
    if (!m_f.open(QIODevice::WriteOnly))
        throw ArquivoRecusado(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(m_f.fileName(), m_f.errorString()));
    m_buf.reserve(kPedaco + 1024);
}

void GravadorDeArquivo::linha(const QString &texto)
{
    report::AcrescentaWindows1252(m_buf, texto);
    m_buf.append("\r\n", 2);
    if (m_buf.size() >= kPedaco)
        descarrega();
}

void GravadorDeArquivo::descarrega()
{
    // resize(0) keeps the reserved storage for the next piece.
    if (m_f.write(m_buf) != m_buf.size())
        throw ArquivoRecusado(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(m_f.fileName(), m_f.errorString()));
    m_buf.resize(0);
}

void GravadorDeArquivo::conclui()
{
    // The last piece is usually below kPedaco and still in the buffer, so it must go out before
    // the commit.
    descarrega();
    if (!m_f.commit())
        throw ArquivoRecusado(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(m_f.fileName(), m_f.errorString()));
}

void GravaArquivoTexto(const QString &pasta, const QString &nome, const QStringList &linhas)
{
    GravadorDeArquivo g(pasta, nome);
    for (const QString &l : linhas)
        g.linha(l);
    g.conclui();
}

} // namespace booklets
