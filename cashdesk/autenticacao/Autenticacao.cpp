/*
 * Builds what the slip printer receives, an authentication line or a whole receipt, and keeps the
 * printer's port in the settings. The field formatters make the pieces, CamposDaFatura puts them
 * in order, and LinhaDeAutenticacao joins them and adds the check characters and the login. Text
 * stays in QString until the Bytes functions encode it, and the Imprime functions send those bytes
 * to the port.
 */
#include "cashdesk/autenticacao/Autenticacao.h"

#include "core/report/PortaBruta.h"
#include "core/util/IniFile.h"

#include <QCryptographicHash>

namespace cashdesk {

namespace {

// Control characters take no column, so texts are padded to 40 before this prefix is added.
const QString kEscSiDoSlip = QStringLiteral("\x1B\x0F");

// Padded on the right with blanks to 40 characters and cut to 40.
QString Pad40DoRecibo(const QString &s)
{
    return s.leftJustified(40, QLatin1Char(' '), true);
}

// The last field gets its dot too: {"02", "77"} gives "02.77.". The line and its check characters
// both use this text, so the digest covers exactly what is printed.
QString ParteDosCamposDaLinha(const QStringList &campos)
{
    QString s;
    for (const QString &c : campos)
        s += c + QLatin1Char('.');
    return s;
}

} // namespace

QString CodigoDeControle(const QStringList &campos, const QString &login)
{
    const QByteArray h = report::TextoWindows1252(ParteDosCamposDaLinha(campos) + login.toUpper());
    const QString d = QString::fromLatin1(QCryptographicHash::hash(h, QCryptographicHash::Md5).toHex()).toUpper();
    // The 1-based positions become indexes 0 and 31, the first and last of the 32 hex digits an
    // MD5 has. A position outside 1 to 32 would read beyond the text.
    return QString(d.at(kPosicoesDoCodigoDeControle[0] - 1)) + d.at(kPosicoesDoCodigoDeControle[1] - 1);
}

QString LinhaDeAutenticacao(const QStringList &campos, const QString &login)
{
    return ParteDosCamposDaLinha(campos) + CodigoDeControle(campos, login) + QLatin1Char('.') + login.toUpper();
}

QString CampoTipo(int tipo)
{
    // The padding alone would leave longer numbers whole; left(2) cuts them, keeping the leading
    // digits.
    return QString::number(tipo).rightJustified(2, QLatin1Char('0')).left(2);
}

QString CampoReferencia(const QString &referencia)
{
    return referencia.trimmed().remove(QLatin1Char('/'));
}

QString CampoValor(util::Dinheiro valor)
{
    // "0.00" without separators: the amount in cents.
    const qint64 c = valor.emCentavos();
    // At least three digits, so that one is left before the cents: 5 cents give "005", which
    // TextoDoValor shows as "0,05". The sign is added after the padding, so minus 5 cents give
    // "-005".
    const QString digitos = QString::number(c < 0 ? -c : c).rightJustified(3, QLatin1Char('0'));
    return (c < 0 ? QStringLiteral("-") : QString()) + digitos;
}

QString TextoDoValor(util::Dinheiro valor)
{
    const QString c = CampoValor(valor);
    return c.left(c.size() - 2) + QLatin1Char(',') + c.right(2);
}

QString CampoDataHora(const QDateTime &momento)
{
    return momento.toString(QStringLiteral("ddMMyyHHmm"));
}

QStringList CamposDaFatura(int idTipoFatura, const QString &devedor, const QString &referencia,
                           util::Dinheiro valor, const QDateTime &dataPagamento)
{
    // The order is part of the digest: swapping two fields changes the check characters as well as
    // the line.
    return {CampoTipo(idTipoFatura), devedor.trimmed(), CampoReferencia(referencia), CampoValor(valor),
            CampoDataHora(dataPagamento)};
}

QStringList LinhasDoRecibo(const DadosDoRecibo &d)
{
    const QString asteriscos(40, QLatin1Char('*'));
    const QString hifens(40, QLatin1Char('-'));
    QStringList l;
    // ESC C sets the page length, here 30 lines. The literal is split because C is a hex digit and
    // would otherwise be read as part of the \x escape.
    l << QStringLiteral("\x1B" "C") + QChar(30);
    l << kEscSiDoSlip + asteriscos;
    l << kEscSiDoSlip + Pad40DoRecibo(d.nmRazaoSocial.trimmed());
    l << kEscSiDoSlip + Pad40DoRecibo(d.nmLogradouro + QStringLiteral(", ") + d.nnEndereco);
    l << kEscSiDoSlip + Pad40DoRecibo(d.nmCidade + QStringLiteral(" - ") + d.sgEstado);
    l << kEscSiDoSlip + d.cdTelefones;
    l << kEscSiDoSlip + asteriscos;
    l << kEscSiDoSlip + QStringLiteral("                 RECIBO");
    l << kEscSiDoSlip + QStringLiteral(" ");
    l << kEscSiDoSlip + QStringLiteral("Recebemos de");
    l << kEscSiDoSlip + Pad40DoRecibo(d.rcNome);
    l << kEscSiDoSlip + QStringLiteral("a quantia de ") + d.rcValor;
    l << kEscSiDoSlip + QStringLiteral("como pagamento da parcela ") + d.rcRef;
    l << kEscSiDoSlip + QStringLiteral("com data de vencimento ") + d.rcVenc;
    l << kEscSiDoSlip + QStringLiteral("referente a ");
    // For a land lot the list of services is ignored, even when it has entries.
    if (d.rcLoteamento)
        l << kEscSiDoSlip + Pad40DoRecibo(QStringLiteral("-  Compra de Lote"));
    else
        for (const QString &s : d.servicos)
            l << kEscSiDoSlip + Pad40DoRecibo(QStringLiteral("- ") + s);
    l << kEscSiDoSlip + QStringLiteral(" ");
    l << kEscSiDoSlip + QStringLiteral("Codigo ") + d.rcContrato;
    l << kEscSiDoSlip + hifens;
    l << kEscSiDoSlip + QStringLiteral("   Data     Hora   Atendente  ");
    l << kEscSiDoSlip + d.rcData + QStringLiteral("  ") + d.rcHora + QStringLiteral("  ") + d.rcUsuario;
    l << kEscSiDoSlip + hifens;
    l << kEscSiDoSlip + QString(14, QLatin1Char(' ')) + QStringLiteral("Autenticacao") + QString(14, QLatin1Char(' '));
    // 40 characters still fit on one line; 45 print as 40 and then 5. The second piece takes all
    // that remains.
    if (d.rcAutenticacao.size() <= 40) {
        l << kEscSiDoSlip + d.rcAutenticacao;
    } else {
        l << kEscSiDoSlip + d.rcAutenticacao.left(40);
        l << kEscSiDoSlip + d.rcAutenticacao.mid(40);
    }
    l << kEscSiDoSlip + hifens;
    l << kEscSiDoSlip + QStringLiteral("   Lembre-se de anexar este recibo ao   ");
    l << kEscSiDoSlip + QStringLiteral("           carne de cobranca");
    l << kEscSiDoSlip + hifens;
    // The form feed moves the paper to the next page, using the length set by the first line.
    l << QStringLiteral("\x0C");
    return l;
}

QByteArray BytesDoRecibo(const DadosDoRecibo &d)
{
    return report::LinhasWindows1252(LinhasDoRecibo(d));
}

QByteArray BytesDaAutenticacao(const QString &linha)
{
    return report::LinhasWindows1252({kEscSiDoSlip + linha});
}

QString LePortaDeImpressao(const TIniFile *ini)
{
    const QString padrao = QString::fromLatin1(kPortaPadrao);
    if (!ini)
        return padrao;
    const QString p = ini->ReadString(QStringLiteral("Quorvane"), QStringLiteral("PortaDeImpressao"), padrao).trimmed();
    // Covers a key that exists but is blank, which the default given to ReadString may not. A
    // blank port saved by GravaPortaDeImpressao therefore reads back as the default.
    return p.isEmpty() ? padrao : p;
}

void GravaPortaDeImpressao(TIniFile *ini, const QString &porta)
{
    if (ini)
        ini->WriteString(QStringLiteral("Quorvane"), QStringLiteral("PortaDeImpressao"), porta.trimmed());
}

void ImprimeAutenticacao(const QString &porta, const QString &linha)
{
    report::EscreveNaPorta(porta, BytesDaAutenticacao(linha));
}

void ImprimeRecibo(const QString &porta, const DadosDoRecibo &d)
{
    report::EscreveNaPorta(porta, BytesDoRecibo(d));
}

} // namespace cashdesk
