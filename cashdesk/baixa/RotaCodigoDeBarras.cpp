/*
 * Decides which page a scanned barcode leads to and finds the row behind it.
 * DestinoDoCodigoDeBarras decodes the text through booklets::LeCodigoDeBarras and maps its prefix
 * to a page; LocalizaDevedor takes a page and that result and looks the number up in the page's
 * table. Both hand their message back inside the result, and nothing is kept between calls.
 */
#include "cashdesk/baixa/RotaCodigoDeBarras.h"

#include "booklets/codigobarras/CodigoDeBarrasCarne.h"
#include "core/db/Consulta.h"

namespace cashdesk {

DestinoDoCodigo DestinoDoCodigoDeBarras(const QString &cdBarras)
{
    DestinoDoCodigo d;
    const booklets::CodigoDeBarrasLido lido = booklets::LeCodigoDeBarras(cdBarras);
    if (!lido.ok()) {
        // A prefix that names no kind of ours is left alone.
        if (lido.erro != QString::fromUtf8(booklets::kErroTipoCodigoDeBarras))
            d.erro = lido.erro;
        return d;
    }
    // A code read as a boleto gets no page here: the result goes back as constructed, with no
    // prefix or number filled in.
    if (lido.boleto)
        return d;
    d.prefixo = lido.PrefixoCodigoDeBarras;
    d.codigo = lido.codigo;
    d.numero = lido.numero;
    d.referencia = lido.referencia;
    switch (d.prefixo) {
    case booklets::kPrefixoContratoPlano:
        // This prefix serves two pages, told apart by the reference: "00/2024" goes to
        // pbCemiterioManutencao with anualCemiterio set, while "05/2024" goes to pbPlano with
        // planoOuCemiterio set.
        d.anualCemiterio = d.referencia.startsWith(QLatin1String("00/"));
        d.pagina = d.anualCemiterio ? pbCemiterioManutencao : pbPlano;
        d.planoOuCemiterio = !d.anualCemiterio;
        break;
    case booklets::kPrefixoManutencaoCemiterio:
        d.pagina = pbCemiterioManutencao;
        break;
    case booklets::kPrefixoLocacaoMaterial:
        d.pagina = pbLocacaoMaterial;
        break;
    case booklets::kPrefixoVendaMaterial:
        d.pagina = pbVendaMaterial;
        break;
    case booklets::kPrefixoVendaCemiterio:
    case booklets::kPrefixoVendaCemiterio2:
        d.pagina = pbCemiterioVenda;
        break;
    case booklets::kPrefixoLoteamento:
        d.pagina = pbLoteamento;
        break;
    case booklets::kPrefixoOrdemDeServico:
        d.pagina = pbOSLentavia;
        break;
    // A prefix without a page still returns its code, number and reference, with pagina as
    // constructed.
    default:
        break;
    }
    return d;
}

// Compares text padded to eight places, so codigo8 must bring its leading zeros: contract 123
// matches "00000123" and not "123".
bool ExisteContratoCemiterioComCodigo(const QString &codigo8)
{
    return !db::Volte(QStringLiteral("select idContrato from CmtContrato"
                                     " where lpad(cast(cdContrato as varchar), 8, '0') = :codigo limit 1"),
                      QStringLiteral("idContrato"), {{QStringLiteral("codigo"), codigo8}})
                .isNull();
}

// Switches on the pagina argument and not on d.pagina, so a caller can search another page with
// the same code.
DevedorDoCodigo LocalizaDevedor(int pagina, const DestinoDoCodigo &d)
{
    // Each look-up: the key of the row whose code is the number read; the message when there is none.
    QString sql, erro;
    switch (pagina) {
    case pbPlano:
        sql = QStringLiteral("select idContrato as id from cntContrato where cdContrato = cast(:n as bigint)");
        erro = QStringLiteral("ERRO: O contrato %1 não foi localizado!").arg(d.codigo);
        break;
    case pbCemiterioManutencao:
        sql = QStringLiteral("select idContrato as id from CmtContrato where cdContrato = cast(:n as bigint)");
        erro = QStringLiteral("ERRO: O contrato %1 não foi localizado!").arg(d.codigo);
        break;
    case pbLocacaoMaterial:
        sql = QStringLiteral("select idLocacao as id from cnvLocacao where cdLocacao = cast(:n as bigint)");
        erro = QStringLiteral("ERRO: A locação %1 não foi localizada!").arg(d.codigo);
        break;
    case pbVendaMaterial:
        sql = QStringLiteral("select idVenda as id from cnvVenda where cdVenda = cast(:n as bigint)");
        erro = QStringLiteral("ERRO: A Venda %1 não foi localizada!").arg(d.codigo);
        break;
    case pbCemiterioVenda:
        sql = QStringLiteral("select idVenda as id from cmtVenda where cdVenda = cast(:n as bigint)");
        erro = QStringLiteral("ERRO: A venda %1 não foi localizada!").arg(d.codigo);
        break;
    case pbLoteamento:
        // Here the number read is the row's own key, so a hit returns that number, and the message
        // shows numero instead of codigo.
        sql = QStringLiteral("select idContrato as id from dbLoteamento.contrato where idContrato = cast(:n as bigint)");
        erro = QStringLiteral("ERRO: Contrato [ %1 ] não foi localizado!").arg(d.numero);
        break;
    case pbOSLentavia:
        sql = QStringLiteral("select idOS as id from dbOS.Fatura where idOS = cast(:n as bigint)");
        erro = QStringLiteral("ERRO: A OS %1 não foi localizada!").arg(d.codigo);
        break;
    default:
        // Zero with an empty message means the page has no look-up; zero with a message means no
        // row was found.
        return {0, QString()};
    }
    // The branches name their key id, use :n and end in their where clause; a new one must do the
    // same for this shared call and its appended limit to work.
    const QVariant id = db::Volte(sql + QStringLiteral(" limit 1"), QStringLiteral("id"), {{QStringLiteral("n"), d.numero}});
    if (id.isNull())
        return {0, erro};
    return {id.toInt(), QString()};
}

} // namespace cashdesk
