/*
 * Builds the address of the boleto page for a set of invoices and, separately, writes the contract
 * history row for a link. LinkBoletos only assembles text and touches no database, so the caller
 * has to call RegistraLinkBoletoEnviado itself.
 */
#include "aftersales/posvenda/LinksBoleto.h"

#include "core/SessaoUsuario.h"
#include "core/db/StoredProc.h"

namespace aftersales {

QString LinkBoletos(const QString &site, int idTipoFatura, const QString &faturas)
{
    QString s = site.trimmed();
    // Strips all trailing slashes, so a site ending in none, one or two still gives a single slash
    // before adm.
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    // Type 10 with invoices 12@15 ends in Boletos.aspx?faturasManutencao=12@15. The invoice text
    // is appended as received.
    const char *chave = idTipoFatura == 10 ? "faturasManutencao=" : idTipoFatura == 11 ? "faturasJazigo=" : "faturas=";
    return s + QStringLiteral("/adm/Boletos.aspx?") + QString::fromLatin1(chave) + faturas;
}

void RegistraLinkBoletoEnviado(const TSessaoUsuario &sessao, int cdContrato, db::Connection *c)
{
    // Takes the contract's code, cdContrato, not its idContrato. A session without a branch (0) is
    // stored as null rather than as branch 0.
    db::executaProc(QStringLiteral("SPIcntHistoricoContrato2"),
                    {{QStringLiteral("idHistoricoContrato"), QVariant(), db::ParamDir::InOut},
                     {QStringLiteral("idTipoHistorico"), 9},
                     {QStringLiteral("dsHistorico"), QStringLiteral("IMPRESSÃO DE BOLETO: POS VENDA - LINK BOLETO")},
                     {QStringLiteral("dtHistorico"), sessao.DataServidor(c)},
                     {QStringLiteral("idUsuario"), sessao.idUsuario},
                     {QStringLiteral("cdContrato"), cdContrato},
                     {QStringLiteral("idFilial"), sessao.idFilialUsuario ? QVariant(sessao.idFilialUsuario) : QVariant()},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                    c);
}

} // namespace aftersales
