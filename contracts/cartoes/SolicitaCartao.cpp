/*
 * Checks a branch's free-card allowance and registers member cards for a contract. The figures
 * come from a database function into a plain struct, and the two refusal functions turn that
 * struct into user messages without touching the database. Registration does not consult those
 * figures, so a caller who wants the limit respected must ask for the refusals first. Each card is
 * then written by one stored procedure call in its own transaction.
 */
#include "contracts/cartoes/SolicitaCartao.h"

#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <exception>

namespace cartoes {

// When the function returns no row the figures stay at zero, which RecusasCartoesGratuitos answers
// with both refusals, since 0 <= 0 and 0 >= 0.
CartoesGratuitos ContaCartoesGratuitos(int idFilialUsuario, int idFilial, db::Connection *c)
{
    auto q = db::NovaQuery(QStringLiteral("select * from fnCartoesGratuitos(:fu, :f)"), c,
                           {{QStringLiteral("fu"), idFilialUsuario}, {QStringLiteral("f"), idFilial}});
    CartoesGratuitos g;
    if (!q->isEmpty()) {
        g.qtdAtivos = q->fieldByName(QStringLiteral("qtdAtivos")).asInteger();
        g.qtdCartoesGratuitos = q->fieldByName(QStringLiteral("qtdCartoesGratuitos")).asInteger();
        g.qtdCartoesPermitidos = q->fieldByName(QStringLiteral("qtdCartoesPermitidos")).asInteger();
    }
    return g;
}

// The tests are independent: 5 given of 5 allowed yields only the second text. When the list comes
// back empty, at least one more card still fits.
QStringList RecusasCartoesGratuitos(const CartoesGratuitos &g)
{
    QStringList r;
    if (g.qtdCartoesPermitidos <= 0)
        r << QStringLiteral("Não há cartões gratuitos liberados para esta filial na faixa de ") + QString::number(g.qtdAtivos)
                 + QStringLiteral(" contratos ativos.") + QStringLiteral("\r\r")
                 + QStringLiteral("É necessário definir a quantidade na tela \"Ferramentas/Cartões/Parâmetros para cartão gratuito\".");
    if (g.qtdCartoesGratuitos >= g.qtdCartoesPermitidos)
        r << QStringLiteral("ATENÇÃO: Esta Filial já excedeu a quantidade de cartões gratuitos.");
    return r;
}

// With 10 allowed and 8 given, 2 more fit because 10 <= 10; asking for 3 is refused with 2
// remaining, in the plural wording.
QString RecusaQuantidadeGratuita(const CartoesGratuitos &g, int quantidade)
{
    if (quantidade + g.qtdCartoesGratuitos <= g.qtdCartoesPermitidos)
        return {};
    const int resta = g.qtdCartoesPermitidos - g.qtdCartoesGratuitos;
    return QStringLiteral("ERRO: A quantidade solicitada excede o limite permitido de cartões gratuitos desta Filial.")
           + QStringLiteral("\r\r") + QStringLiteral("Ainda é possível solicitar ") + QString::number(resta)
           + (resta == 1 ? QStringLiteral(" cartão.") : QStringLiteral(" cartões."));
}

QStringList RegistraCartoes(int idContrato, int idFilial, bool gratuito, const util::Dinheiro &vlCartao,
                            const QDate &validade, int quantidade, QString *erro, db::Connection *c)
{
    db::Connection &conexao = c ? *c : *db::mainConnection();
    QStringList refs;
    for (int i = 0; i < quantidade; ++i) {
        try {
            // The transaction lives inside the loop, so a failure on the third card leaves the
            // first two committed. The procedure must run on this same connection to belong to it.
            db::Transaction tr(conexao);
            const QVariantMap r = db::executaProc(QStringLiteral("SPIcpdSolicitacaoCartao"),
                                                  {{QStringLiteral("idContrato"), idContrato},
                                                   {QStringLiteral("idFilial"), idFilial},
                                                   {QStringLiteral("flGratuito"), gratuito},
                                                   {QStringLiteral("vlCartao"), vlCartao.paraVariant()},
                                                   {QStringLiteral("dtValidade"), validade},
                                                   {QStringLiteral("cdReferencia"), QVariant(), db::ParamDir::Out},
                                                   {QStringLiteral("idFatura"), QVariant(), db::ParamDir::Out},
                                                   {QStringLiteral("idSolicitacao"), QVariant(), db::ParamDir::Out},
                                                   {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                                                  &conexao);
            tr.commit();
            // Added only after the commit, so the list names just the cards really written; fewer
            // references than `quantidade` means the loop stopped early.
            refs << r.value(QStringLiteral("cdReferencia")).toString();
        } catch (const std::exception &e) {
            // `erro` is written only on failure, so the caller should pass it in empty to tell the
            // two outcomes apart.
            if (erro)
                *erro = QString::fromUtf8(e.what());
            break;
        }
    }
    return refs;
}

} // namespace cartoes
