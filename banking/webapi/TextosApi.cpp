/*
 * Shapes texts, amounts, dates and postal codes into the forms the bank requests take. The
 * functions keep no state and return new values, so they can be called in any order; the amount
 * and number helpers share the zero padding of the text version of zeros.
 */
#include "banking/webapi/TextosApi.h"

#include "core/util/Validadores.h"

namespace webapi {

QString substituirCaracteres(const QString &texto)
{
    QString t = texto;
    t.remove(QStringLiteral("\r\n"));
    t.remove(QLatin1Char('\''));
    for (const QChar c : QStringLiteral("\u201D\"¡/:;?&=+,´`-"))
        t.replace(c, QLatin1Char(' '));
    t.replace(QStringLiteral("ª"), QStringLiteral("a"));
    t.replace(QStringLiteral("º"), QStringLiteral("o"));
    t.replace(QStringLiteral("°"), QStringLiteral("o"));
    for (const QChar c : QStringLiteral("<>()[]#|ü*"))
        t.replace(c, QLatin1Char(' '));
    // This must follow the loop that blanks commas, or the restored comma would be lost; the
    // marker survives until here because no step above touches "@" or capital letters.
    t.replace(QStringLiteral("@@SEPARADOR"), QStringLiteral(","));
    return t;
}

QString cortaString(const QString &texto, int tamanho, bool direita)
{
    if (texto.size() <= tamanho)
        return texto;
    return direita ? texto.right(tamanho) : texto.left(tamanho);
}

QString zeros(const QString &texto, int n) { return util::CompletaString(texto, n, QLatin1Char('0'), false); }

QString zeros(qint64 numero, int n) { return zeros(QString::number(numero), n); }

QString formatarLinhaDigitavel(const QString &l)
{
    // The groups hold 5+5, 5+6, 5+6, 1 and 14 digits, 47 in all; three full stops and four blanks
    // make 54.
    return l.mid(0, 5) + QLatin1Char('.') + l.mid(5, 5) + QLatin1Char(' ') + l.mid(10, 5) + QLatin1Char('.') +
           l.mid(15, 6) + QLatin1Char(' ') + l.mid(21, 5) + QLatin1Char('.') + l.mid(26, 6) + QLatin1Char(' ') +
           l.mid(32, 1) + QLatin1Char(' ') + l.mid(33, 14);
}

QString valorTextoItau(util::Dinheiro valor) { return zeros(valor.paraSql().remove(QLatin1Char('.')), 9); }

QByteArray valorJson(util::Dinheiro valor) { return valor.paraSql().toLatin1(); }

QDate dataLimitePagamento(const QDate &vencimento) { return vencimento.addMonths(6); }

QString cepCobranca(const QString &cep)
{
    QString c = cep.trimmed();
    c.remove(QLatin1Char('-'));
    // The hyphen goes first, so "00000-000" also counts as all zeros.
    return c == QLatin1String("00000000") ? QString() : c;
}

QString MensagemSemCep()
{
    return QStringLiteral("O endereço de cobrança do pagador não tem CEP; informe o CEP antes de gerar o boleto.");
}

} // namespace webapi
