/*
 * Brings the provider's portfolio into the operator and product catalogue. BuscaPortfolio signs
 * in, reads the providers and makes one more GET for each one's products, leaving everything in
 * memory. GravaCatalogo stores that list and ListaDDDValor flattens it for display, neither going
 * back to the network. AtualizadoHoje looks at the date GravaCatalogo puts on the operators.
 */
#include "counterline/recargas/CatalogoRV.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Consulta.h"

#include <QJsonDocument>

namespace recargas {

namespace {

// Reads an amount given in cents: "1550" becomes 15.50. Empty or non-numeric text gives a default
// Dinheiro instead of an error.
Dinheiro valorEmCentavos(const QString &amount)
{
    bool ok = false;
    const double v = amount.trimmed().toDouble(&ok);
    return ok ? Dinheiro::deDouble(v / 100.0) : Dinheiro();
}

} // namespace

QList<ProvedorPortfolio> BuscaPortfolio(TClienteRV &cliente, const QString &login, const QString &senha)
{
    const QString token = cliente.Autentica(login, senha);
    QList<ProvedorPortfolio> out;
    const QJsonArray provedores = ListaDaResposta(ParaAscii(cliente.Get(token, QStringLiteral("/portfolio/providers"))));
    for (const QJsonValue &v : provedores) {
        const QJsonObject o = v.toObject();
        ProvedorPortfolio p;
        // Provider and kind are required, and Membro throws without them, because the product path
        // is built from both.
        p.provider = Membro(o, QStringLiteral("provider"));
        p.kind = Membro(o, QStringLiteral("kind"));
        const QJsonArray produtos = ListaDaResposta(ParaAscii(cliente.Get(token, CaminhoProdutos(p.kind, p.provider))));
        for (const QJsonValue &x : produtos) {
            const QJsonObject po = x.toObject();
            ProdutoPortfolio pr;
            pr.productId = Membro(po, QStringLiteral("product_id"));
            pr.nome = MembroOuVazio(po, QStringLiteral("name"));
            pr.kind = MembroOuVazio(po, QStringLiteral("kind"));
            // A product without a kind of its own takes its provider's; GravaCatalogo needs it to
            // set the product's flPIN.
            if (pr.kind.isEmpty())
                pr.kind = p.kind;
            pr.valor = valorEmCentavos(MembroOuVazio(po, QStringLiteral("amount")));
            // An array is kept as compact JSON, quotes included, such as ["11","12"].
            // MembroOuVazio would strip the quotes, so it serves only the other value types.
            const QJsonValue ddd = po.value(QStringLiteral("area_codes"));
            pr.ddd = ddd.isArray() ? QString::fromUtf8(QJsonDocument(ddd.toArray()).toJson(QJsonDocument::Compact))
                                   : MembroOuVazio(po, QStringLiteral("area_codes"));
            p.produtos << pr;
        }
        out << p;
    }
    return out;
}

// The stored value is a date, so a row covers the 24 hours from its midnight: one written today
// matches at 10:00. A single matching operator is enough, and an empty table gives false.
bool AtualizadoHoje(db::Connection *c)
{
    return db::Volte(QStringLiteral("select count(*) qtd from cardOperadora"
                                    " where localtimestamp between dtConsulta and dtConsulta + 1"),
                     QStringLiteral("qtd"), {}, 0, c)
               .toInt() > 0;
}

void GravaCatalogo(const QList<ProvedorPortfolio> &portfolio, db::Connection *c)
{
    TAcao::Executa([&](TAcao &a) {
        a.proc(QStringLiteral("SPDcardOperadoraProduto"), {{QStringLiteral("dtConsulta"), QDateTime::currentDateTime()}});
        // The date comes from the database server, the same clock AtualizadoHoje compares with; a
        // workstation set to another day would otherwise upset that test.
        const QDate hoje = db::Volte(QStringLiteral("select current_date d"), QStringLiteral("d"), {}, QVariant(),
                                     &a.conexao()).toDate();
        for (const ProvedorPortfolio &p : portfolio) {
            // The provider's kind sets at most one of the four flags; an unknown kind leaves them
            // all false.
            const QVariantMap op = a.proc(QStringLiteral("SPIcardOperadora"),
                                          {{QStringLiteral("idOperadora"), QVariant(), db::ParamDir::Out},
                                           {QStringLiteral("cdOperadora"), QString()},
                                           {QStringLiteral("nmOperadora"), p.provider},
                                           {QStringLiteral("dtConsulta"), hoje},
                                           {QStringLiteral("flPIN"), p.kind == QLatin1String("pin")},
                                           {QStringLiteral("flTV"), p.kind == QLatin1String("tv")},
                                           {QStringLiteral("flRecarga"), p.kind == QLatin1String("cellphone")},
                                           {QStringLiteral("flSorteio"), p.kind == QLatin1String("raffles")}});
            // The id returned by the procedure ties the products that follow to this operator.
            const int idOperadora = op.value(QStringLiteral("idOperadora")).toInt();
            // Here flPIN follows the product's own kind and is also set for raffles, whereas on
            // the operator a raffle sets flSorteio and leaves flPIN false.
            for (const ProdutoPortfolio &pr : p.produtos)
                a.proc(QStringLiteral("SPIcardProdutos"),
                       {{QStringLiteral("idProduto"), QVariant(), db::ParamDir::InOut},
                        {QStringLiteral("idOperadora"), idOperadora},
                        {QStringLiteral("cdProduto"), pr.productId},
                        {QStringLiteral("nmProduto"), pr.nome},
                        {QStringLiteral("vlProduto"), pr.valor.paraVariant()},
                        {QStringLiteral("flPIN"), pr.kind == QLatin1String("pin") || pr.kind == QLatin1String("raffles")}});
        }
    }, c);
}

// Gives one row per product, in portfolio order; a provider without products adds none.
QList<LinhaDDD> ListaDDDValor(const QList<ProvedorPortfolio> &portfolio)
{
    QList<LinhaDDD> out;
    for (const ProvedorPortfolio &p : portfolio)
        for (const ProdutoPortfolio &pr : p.produtos) {
            LinhaDDD l;
            l.idProduto = pr.productId;
            l.nmProduto = pr.nome;
            l.vlProduto = pr.valor;
            l.dsProvedor = p.provider;
            // The label comes from the provider's kind, not the product's: "cellphone" is shown as
            // CELULAR, the rest in capitals, as "tv" to "TV".
            l.dsProvedorTipo = p.kind == QLatin1String("cellphone") ? QStringLiteral("CELULAR") : p.kind.toUpper();
            l.ddd = pr.ddd;
            out << l;
        }
    return out;
}

} // namespace recargas
