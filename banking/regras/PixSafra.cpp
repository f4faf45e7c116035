/*
 * Builds the PIX text of a Safra boleto from nested fields, each carrying its own id and length.
 * The boleto's free field ends the charge location, which ties the code to that boleto, and a
 * checksum closes the text.
 */
#include "banking/regras/PixSafra.h"

#include "banking/regras/RegrasBoleto.h"
#include "core/util/Validadores.h"

namespace banking {

QString CampoPix(const QString &id, const QString &valor)
{
    // The length has two digits, so a longer value would shift the reading of all that follows.
    if (valor.size() > 99)
        throw ErroBoleto(QStringLiteral("O campo %1 do PIX passa de 99 caracteres.").arg(id));
    // Id 00 with value 01 gives 000201: id, length 02, value.
    return id + QString::number(valor.size()).rightJustified(2, QLatin1Char('0')) + valor;
}

QString LocalizacaoPixSafra(const QString &hostPix, const QString &campoLivre)
{
    return hostPix + QStringLiteral("/qr/c/cobv/0") + campoLivre;
}

QString MontaPayloadPixSafra(const QString &hostPix, const QString &campoLivre)
{
    if (hostPix.trimmed().isEmpty())
        throw ErroBoleto(QStringLiteral("O endereço do PIX do Safra não está configurado "
                                        "(parâmetro \"BOLETO ADM SAFRA - Host PIX\")."));
    // This group is itself a field value, limited to 99 characters. With a 25-digit free field, 59
    // are already taken, leaving 40 for the host.
    const QString conta = CampoPix(QStringLiteral("00"), QStringLiteral("br.gov.bcb.pix"))
                          + CampoPix(QStringLiteral("25"), LocalizacaoPixSafra(hostPix, campoLivre));
    const QString semCRC = CampoPix(QStringLiteral("00"), QStringLiteral("01"))
                           + CampoPix(QStringLiteral("01"), QStringLiteral("12"))
                           + CampoPix(QStringLiteral("26"), conta)
                           + CampoPix(QStringLiteral("52"), QStringLiteral("0000"))
                           + CampoPix(QStringLiteral("53"), QStringLiteral("986"))
                           + CampoPix(QStringLiteral("58"), QStringLiteral("BR"))
                           + CampoPix(QStringLiteral("59"), QStringLiteral("BRENDAL SA"))
                           + CampoPix(QStringLiteral("60"), QStringLiteral("RUSSAS"))
                           + CampoPix(QStringLiteral("62"), CampoPix(QStringLiteral("05"), QStringLiteral("***")))
                           + QStringLiteral("6304");
    // The checksum also covers its own id and length, 6304, so these must be in the text before it
    // is computed.
    return semCRC + util::CRC16CCITT(semCRC);
}

} // namespace banking
