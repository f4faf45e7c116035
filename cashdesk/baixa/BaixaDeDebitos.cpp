/*
 * Supports the desk's settlement with the steps that follow an adhesion's payment and two lookups,
 * one for overdue convalescent equipment and one for the contract behind a typed code. The
 * post-settlement steps report failure as false with the text in Erro, while the lookups catch
 * nothing, so a database error there reaches the caller.
 */
#include "cashdesk/baixa/BaixaDeDebitos.h"
#include "cashdesk/baixa/BaixaMensalidade.h"

#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

namespace cashdesk {

namespace baixaDeDebitos {

QString TextoDoErro(const std::exception &e)
{
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->message();
    return QString::fromStdString(e.what());
}

} // namespace baixaDeDebitos

bool LiberaDescontoIndicacao(const TSessaoUsuario &, int idVendaIndicacao, QString &Erro)
{
    // Erro holds a general text until the call ends: a caught exception replaces it with its own
    // message and success clears it.
    Erro = QStringLiteral("Erro ao Liberar Desconto Por Indicação.");
    try {
        db::executaProc(QStringLiteral("SPUcomVendaIndicacaoAdesao"),
                        {{QStringLiteral("idVendaIndicacao"), idVendaIndicacao},
                         {QStringLiteral("flAdesaoBaixa"), true},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    } catch (const std::exception &e) {
        Erro = baixaDeDebitos::TextoDoErro(e);
        return false;
    }
    Erro.clear();
    return true;
}

bool PosBaixaAdesao(const TSessaoUsuario &sessao, int idFatura, const QVariant &idVendaIndicacao, QString &Erro)
{
    Erro.clear();
    // The services come first, and the referral discount is released only if they succeeded. A
    // null idVendaIndicacao means there is no discount to release and still counts as success.
    if (!BaixaServicosDaFatura(sessao, idFatura, Erro))
        return false;
    if (!idVendaIndicacao.isNull() && !LiberaDescontoIndicacao(sessao, idVendaIndicacao.toInt(), Erro))
        return false;
    return true;
}

std::optional<LocacaoAtrasada> VerificaLocacaoAtrasada(int idLocacao)
{
    // The filter compares moments but DiasEmAtraso counts calendar days, so a rental that expired
    // earlier today is returned with 0 days. A returned rental, or one still valid, gives no row
    // and so nullopt.
    auto q = db::NovaQuery(QStringLiteral("select L.idLocacao, IL.nmItem,"
                                          " to_char(L.dtLocacao, 'DD/MM/YYYY') as dtLocacao,"
                                          " to_char(L.dtValidade, 'DD/MM/YYYY') as dtValidade,"
                                          " (localtimestamp::date - L.dtValidade::date) as DiasEmAtraso"
                                          "  from cnvLocacao L"
                                          "  left join estMovimento M on M.idMovimento = L.idMovimento"
                                          "  left join vwItemLocal IL on IL.idItem = M.idItem and IL.idLocal = M.idLocal"
                                          " where L.dtDevolucao is null"
                                          "   and localtimestamp > L.dtValidade"
                                          "   and L.idLocacao = :id"),
                           nullptr, {{QStringLiteral("id"), idLocacao}});
    if (q->isEmpty())
        return std::nullopt;
    q->first();
    LocacaoAtrasada l;
    l.dtLocacao = q->fieldByName(QStringLiteral("dtLocacao")).asString();
    l.dtValidade = q->fieldByName(QStringLiteral("dtValidade")).asString();
    l.DiasEmAtraso = q->fieldByName(QStringLiteral("DiasEmAtraso")).asInteger();
    return l;
}

QString TextoLocacaoAtrasada(const LocacaoAtrasada &l)
{
    return QStringLiteral(" CLIENTE COM MATERIAL DE CONVALESCENTE EM ATRASO!\n Data da Locação: ") + l.dtLocacao
           + QStringLiteral("\n Válido Até: : ") + l.dtValidade + QStringLiteral("\n Qtd. Dias Em Atraso: ")
           + QString::number(l.DiasEmAtraso);
}

int ContratoDoPreContrato(const QString &cdContrato)
{
    bool ok = false;
    const qlonglong cd = cdContrato.trimmed().toLongLong(&ok);
    // Parsing as 64 bits and then checking the limit keeps the int conversion below from wrapping:
    // " 123 " becomes 123, while "12a", "-5" and "3000000000" all give 0.
    if (!ok || cd <= 0 || cd > 2147483647LL)
        return 0;
    // When several contracts share the code, min picks the lowest id. As an aggregate it returns
    // one row even without a match, with a null value.
    auto q = db::NovaQuery(QStringLiteral("select min(idContrato) as idContrato from cntContrato where cdContrato = :cd"),
                           nullptr, {{QStringLiteral("cd"), int(cd)}});
    q->first();
    return q->isEmpty() ? 0 : q->fieldByName(QStringLiteral("idContrato")).asInteger();
}

} // namespace cashdesk
