/*
 * Turns the chosen request kinds into stored-procedure calls on the form's connection. New
 * requests and corrections both start from blocosEscolhidos, which gathers and sorts the write
 * blocks of the chosen kinds; setInsert files a request row for each starting block, while
 * setUpdate reopens the stored request and rewrites its details. The blocks call back into this
 * object for their own rows, so those join the transaction already open. Work queued with
 * aposCommit waits until the caller runs ExecutaAposCommit after setInsert returns.
 */
#include "backoffice/solicitacao/GravacaoSolicitacao.h"

#include "core/db/Connection.h"
#include "sales/solicitacao/SolicitacaoCPD.h"

#include <algorithm>

namespace backoffice {

// Only references are kept, so the context and the form data must outlive this object.
GravadorSolicitacao::GravadorSolicitacao(const ContextoSolicitacao &c, const DadosSolicitacao &d) : m_c(c), m_d(d) {}

QString GravadorSolicitacao::tipoNaoGravavel() const
{
    // The first chosen kind with a text wins, in TiposCPD order; kinds not chosen never block the
    // save.
    for (const auto &t : TiposCPD())
        if (t->escolhido(m_c.flags) && !t->naoGravavel().isEmpty())
            return t->naoGravavel();
    return QString();
}

std::vector<BlocoGravacao> GravadorSolicitacao::blocosEscolhidos(bool correcao) const
{
    std::vector<BlocoGravacao> b;
    for (const auto &t : TiposCPD()) {
        if (!t->escolhido(m_c.flags))
            continue;
        // An order of zero or less leaves the block out of that mode, so a block with ordemNova 2
        // and ordemCorrecao 0 is written for new requests only.
        for (BlocoGravacao &x : t->blocos(m_d, m_c))
            if ((correcao ? x.ordemCorrecao : x.ordemNova) > 0)
                b.push_back(std::move(x));
    }
    std::stable_sort(b.begin(), b.end(), [correcao](const BlocoGravacao &x, const BlocoGravacao &y) {
        const int ox = correcao ? x.ordemCorrecao : x.ordemNova, oy = correcao ? y.ordemCorrecao : y.ordemNova;
        if (ox != oy)
            return ox < oy;
        // With equal order, a block that starts a request goes before one that continues it, since
        // the latter uses the key of the former. Other ties keep the order in which the kinds gave
        // them.
        return !x.continuaAnterior && y.continuaAnterior;
    });
    return b;
}

QVariantMap GravadorSolicitacao::chama(const QString &proc, const QList<db::ArgProc> &args)
{
    db::StoredProc sp(proc, m_c.conn);
    return sp.executa(args);
}

int GravadorSolicitacao::InsertSolicitacao(int idOperacao)
{
    // A card collected at the requesting branch belongs to the user's branch.
    int idFilial = m_c.idFilialContrato;
    if (idOperacao == solicitacao::ocCartao && m_d.cartao.retirada == 1 && m_c.sessao)
        idFilial = m_c.sessao->idFilialUsuario;
    // The key goes in null and is read back from the same InOut parameter; a branch of 0 or less
    // is sent as null.
    const QVariantMap r = chama(QStringLiteral("SPIcpdSolicitacao"),
                                {{QStringLiteral("idSolicitacao"), QVariant(), db::ParamDir::InOut},
                                 {QStringLiteral("idContrato"), m_c.idContrato},
                                 {QStringLiteral("idFilial"), idFilial > 0 ? QVariant(idFilial) : QVariant()},
                                 {QStringLiteral("idUsuarioSolicita"), m_c.sessao ? m_c.sessao->idUsuario : 0},
                                 {QStringLiteral("idOperacao"), idOperacao},
                                 {QStringLiteral("qtOperacao"), 1},
                                 {QStringLiteral("dtSolicitacao"), QVariant()},
                                 {QStringLiteral("dtAtendida"), QVariant()},
                                 {QStringLiteral("idUsuarioAtende"), QVariant()},
                                 {QStringLiteral("dtRetorno"), QVariant()},
                                 {QStringLiteral("dsRetorno"), QVariant()},
                                 {QStringLiteral("nmSolicitante"), QVariant()},
                                 {QStringLiteral("cdDocumentoSolicitante"), QVariant()},
                                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
    return r.value(QStringLiteral("idSolicitacao")).toInt();
}

QStringList GravadorSolicitacao::ExecutaAposCommit()
{
    QStringList falhas;
    // The queue is emptied before any task runs, so a second call does not repeat them and a task
    // may queue another without disturbing this loop.
    auto tarefas = std::move(m_aposCommit);
    m_aposCommit.clear();
    for (auto &f : tarefas)
        falhas += f();
    return falhas;
}

QList<int> GravadorSolicitacao::setInsert()
{
    m_aposCommit.clear();
    QList<int> ids;
    try {
        db::Transaction t(*m_c.conn);
        int id = 0;
        for (const BlocoGravacao &b : blocosEscolhidos(false)) {
            // A continuing block adds its details to the last request filed: a starting block that
            // gets key 50 and a continuing one after it both write under 50, and 50 is listed
            // once.
            if (!b.continuaAnterior) {
                id = InsertSolicitacao(b.operacao);
                ids.append(id);
            }
            if (b.detalhes)
                b.detalhes(*this, id);
        }
        t.commit();
    } catch (...) {
        m_aposCommit.clear();   // nothing was kept: nothing to follow up
        throw;
    }
    return ids;
}

void GravadorSolicitacao::setUpdate()
{
    db::Transaction t(*m_c.conn);
    // The reopen comes first and in the same transaction, so a failure while rewriting rows also
    // undoes it.
    chama(QStringLiteral("SPUcpdSolicitacaoReabreSolicitacao"),
          {{QStringLiteral("idSolicitacao"), m_c.idSolicitacaoAlteracao},
           {QStringLiteral("idContrato"), m_c.idContrato},
           {QStringLiteral("idOperacao"), m_c.idOperacao},
           {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    // Only blocks of the stored request's own operation run, all under its existing key; no new
    // request row is filed here.
    for (const BlocoGravacao &b : blocosEscolhidos(true))
        if (b.operacao == m_c.idOperacao && b.detalhes)
            b.detalhes(*this, m_c.idSolicitacaoAlteracao);
    t.commit();
}

} // namespace backoffice
