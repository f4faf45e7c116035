#pragma once
#include <QString>

// PIX BR Code payload (EMV merchant-presented mode) of the Safra boletos, built locally.
namespace banking {

// One field: its two-digit id, its two-digit length and its value; a value over 99 characters is refused.
QString CampoPix(const QString &id, const QString &valor);
// The charge location: the bank's PIX host, "/qr/c/cobv/0" and the boleto's free field.
QString LocalizacaoPixSafra(const QString &hostPix, const QString &campoLivre);
// The whole payload with its CRC16-CCITT as four upper-case hexadecimal digits.
QString MontaPayloadPixSafra(const QString &hostPix, const QString &campoLivre);

} // namespace banking
