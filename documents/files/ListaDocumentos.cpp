/*
 * Keeps a posted file and its database row in step, although the web server takes no part in the
 * database transaction. Each function orders its two steps so that a failure in the second can
 * still undo the first.
 */
#include "documents/files/ListaDocumentos.h"
#include "documents/files/ArquivosDocumentos.h"
#include "contracts/catalogo/UploadWeb.h"
#include "core/AcaoDetalhe.h"

#include <QFileInfo>

namespace documentos {

int IncluiNaLista(TUploadWeb &web, const QString &arquivoLocal, const QString &nomeNoServidor)
{
    // Outside the try: when the post itself fails, no row is written and there is nothing to take
    // back.
    web.Envia(arquivoLocal, PastaAnexosWeb(), nomeNoServidor);
    try {
        const QVariantMap r = TAcao::Proc(QStringLiteral("SPItbgDocumento2"),
                                          {{QStringLiteral("idDocumento"), QVariant(), db::ParamDir::Out},
                                           {QStringLiteral("nmDocumento"), QFileInfo(arquivoLocal).fileName()},
                                           {QStringLiteral("dsCaminho"), nomeNoServidor},
                                           {QStringLiteral("flQuorvane"), true}});
        return r.value(QStringLiteral("idDocumento")).toInt();
    } catch (...) {
        // A failed delete is swallowed here so that the rethrow below still carries the
        // procedure's own error.
        try {
            web.Apaga(PastaAnexosWeb(), nomeNoServidor);
        } catch (...) {
        }
        throw;
    }
}

void RemoveDaLista(TUploadWeb &web, int idDocumento, const QString &nomeNoServidor)
{
    // The row's removal (which checks the code) is committed only once the file is gone.
    TAcao::Executa([&](TAcao &a) {
        a.proc(QStringLiteral("SPDtbgDocumento"), {{QStringLiteral("idDocumento"), idDocumento}});
        web.Apaga(PastaAnexosWeb(), nomeNoServidor);
    });
}

} // namespace documentos
