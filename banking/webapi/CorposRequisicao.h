#pragma once
#include "banking/webapi/BoletoPix.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>

// The bodies the banks' APIs take, member for member in their order.
namespace webapi {

// Itaú boleto with PIX. comSacadorAvalista: document kind "33" repeats the payer as guarantor.
QByteArray corpoBoletoItau(const BoletoPix &b, const QDate &emissao, bool comSacadorAvalista);
// BV title registration; throws std::invalid_argument when the agreement number is not a number.
QByteArray corpoBoletoBV(const BoletoPix &b, const QDateTime &emissao);
// BV write-off instruction of one title.
QByteArray corpoCancelamentoBV(const QString &cdEmpresa, const QString &nossoNumero);

} // namespace webapi
