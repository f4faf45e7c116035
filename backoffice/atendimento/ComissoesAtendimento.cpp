#include "backoffice/atendimento/ComissoesAtendimento.h"

#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

namespace atendimento {

namespace {

enum class Venda { Aditivo, Migracao };

// Walks the rows the server computes for the request and writes one commission per row.
int gravaComissoes(db::Connection &conexao, const TSessaoUsuario &sessao, int idSolicitacao, Venda venda)
{
    const QString funcao = venda == Venda::Aditivo ? QStringLiteral("fnComissoesAditivoSolicitacao")
                                                   : QStringLiteral("fnComissoesMigracaoSolicitacao");
    auto q = db::NovaQuery(QStringLiteral("select * from %1(:s)").arg(funcao), &conexao,
                           {{QStringLiteral("s"), idSolicitacao}});
    if (q->isEmpty())
        return 0;
    db::StoredProc sp(QStringLiteral("SPIcomComissao"), &conexao);
    int gravadas = 0;
    for (q->first(); !q->eof(); q->next()) {
        auto v = [&](const char *campo) { return q->value(QString::fromLatin1(campo)); };
        QList<db::ArgProc> args = {
            {QStringLiteral("idComissao"), QVariant(), db::ParamDir::Out},
            {QStringLiteral("idVendaPreContrato"), QVariant()},
            {QStringLiteral("idContrato"), v("idContrato")},
            {QStringLiteral("idTipoVenda"), v("idTipoVenda")},
            {QStringLiteral("idFilial"), v("idFilial")},
            {QStringLiteral("dtAdesao"), v("dtAdesao")},
            {QStringLiteral("vlAdesao"), v("vlAdesao")},
            {QStringLiteral("vlServico"), v("vlServico")},
            {QStringLiteral("idServico"), v("idServico")},
            {QStringLiteral("idFuncionario"), v("idFuncionario")},
            {QStringLiteral("idCargoNivel"), v("idCargoNivel")},
            {QStringLiteral("idUsuario"), sessao.idUsuario},
            {QStringLiteral("idFuncionarioSuperior"), v("idFuncionarioSuperior")},
            {QStringLiteral("nnPontuacao"), q->fieldByName(QStringLiteral("nnPontuacao")).asFloat()},
            {QStringLiteral("QtdFaturaVencida"), q->fieldByName(QStringLiteral("QtdFaturaVencida")).asInteger()},
            {QStringLiteral("idCarreira"), v("idCarreira")},
            {QStringLiteral("flVendaBalcao"), q->fieldByName(QStringLiteral("flVendaBalcao")).asBoolean()},
            {QStringLiteral("flVendedorRotativo"), q->fieldByName(QStringLiteral("flVendedorRotativo")).asBoolean()},
            {QStringLiteral("idCargoNivelSupervisor"), v("idCargoNivelSupervisor")},
            {QStringLiteral("idVendaJazigo"), QVariant()},
            {QStringLiteral("idFuncionarioSucre"), v("idFuncionarioSucre")},
            {QStringLiteral("idFuncionarioGecom"), v("idFuncionarioGecom")},
            {QStringLiteral("flVendaADM"), q->fieldByName(QStringLiteral("flVendaADM")).asBoolean()},
            {QStringLiteral("idFuncionarioGerente"), v("idFuncionarioGerente")},
            {QStringLiteral("flPremiaTaxaVendaAditivo"),
             venda == Venda::Aditivo ? QVariant(q->fieldByName(QStringLiteral("flPremiaTaxaVendaAditivo")).asInteger() == 1)
                                     : QVariant()},
            {QStringLiteral("idSolicitacao"), idSolicitacao},
            {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out},
        };
        const QVariantMap r = sp.executa(args);
        if (r.value(QStringLiteral("Retorno")).toInt() == 1)
            ++gravadas;
    }
    return gravadas;
}

} // namespace

int InsereComissoesAditivo(db::Connection &conexao, const TSessaoUsuario &sessao, int idSolicitacao)
{
    return gravaComissoes(conexao, sessao, idSolicitacao, Venda::Aditivo);
}

int InsereComissoesMigracao(db::Connection &conexao, const TSessaoUsuario &sessao, int idSolicitacao)
{
    return gravaComissoes(conexao, sessao, idSolicitacao, Venda::Migracao);
}

int InserePrePremiacaoUpgrade(db::Connection &conexao, const TSessaoUsuario &, int idSolicitacao)
{
    auto q = db::NovaQuery(QStringLiteral("select * from fnPrePremiacaoUpgradeSolicitacao(:s)"), &conexao,
                           {{QStringLiteral("s"), idSolicitacao}});
    if (q->isEmpty())
        return 0;
    db::StoredProc sp(QStringLiteral("SPIcomPrePremiacaoUpgrade"), &conexao);
    int gravadas = 0;
    for (q->first(); !q->eof(); q->next()) {
        const QVariantMap r = sp.executa({
            {QStringLiteral("idContrato"), q->value(QStringLiteral("idContrato"))},
            {QStringLiteral("idServico"), q->value(QStringLiteral("idServico"))},
            {QStringLiteral("idFuncionario"), q->value(QStringLiteral("idFuncionario"))},
            {QStringLiteral("vlDiferenca"), q->value(QStringLiteral("vlDiferenca"))},
            {QStringLiteral("cdReferenciaPagamento"), q->value(QStringLiteral("cdReferenciaPagamento"))},
            {QStringLiteral("idSolicitacao"), idSolicitacao},
            {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out},
        });
        if (r.value(QStringLiteral("Retorno")).toInt() > 0)
            ++gravadas;
    }
    return gravadas;
}

int RemoveComissoesAtendimento(db::Connection &conexao, const TSessaoUsuario &, int idSolicitacao)
{
    const QVariantMap r = db::executaProc(QStringLiteral("SPDcomComissao"),
                                          {{QStringLiteral("idSolicitacao"), idSolicitacao},
                                           {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                                          &conexao);
    return r.value(QStringLiteral("Retorno")).toInt();
}

} // namespace atendimento
