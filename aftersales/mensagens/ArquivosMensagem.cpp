/*
 * Builds an attachment's stored name; its 15 time characters plus the hyphen are the 16 that
 * NomeExibido strips, so change both together.
 */
#include "aftersales/mensagens/ArquivosMensagem.h"
#include "core/util/FormatosBR.h"
#include "core/util/Textos.h"

#include <QFileInfo>

namespace mensagens {

QString NomeGuardado(const QDateTime &servidor, const QString &arquivoLocal)
{
    return formatos::formataDataHora(servidor, QStringLiteral("yymmddhhnnsszzz")) + QLatin1Char('-') +
           util::TrocaCaracterEspecial(QFileInfo(arquivoLocal).fileName(), true);
}

} // namespace mensagens
