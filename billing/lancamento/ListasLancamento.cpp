/*
 * Saves the named branch lists of the global launch and deactivates them through stored
 * procedures. A save writes the list row first, takes the key the procedure hands back and writes
 * one row per branch with it, all on one connection and inside one transaction that is committed
 * at the end. Each procedure answers 1 when it accepts, and another answer becomes an exception.
 * The name check is separate and has to run before the save, which doesn't repeat it.
 */
#include "billing/lancamento/ListasLancamento.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <stdexcept>

namespace billing {

QString VerificaNomeLista(const QString &nome)
{
    // Only this test trims: a name of three spaces is refused as empty, while the length below
    // counts outer spaces too. A size of 50 passes and 51 is refused.
    if (nome.trimmed().isEmpty())
        return QStringLiteral("Não foi salva! Você deve informar o nome da lista!");
    if (nome.size() > kTamanhoNomeLista)
        return QStringLiteral("Não foi salva! O nome da lista não pode ser maior que 50 caracteres! Tamanho informado: ")
               + QString::number(nome.size());
    return QString();
}

int SalvaListaLancamento(const QString &nome, const QList<int> &filiais, db::Connection *c)
{
    db::Connection *conn = c ? c : db::mainConnection();
    if (!conn)
        throw db::DbError(QStringLiteral("Sem conexão com o banco de dados."));
    // Both procedures must use this same connection, or their rows would fall outside the
    // transaction. An exception before the commit leaves the list unsaved, including branches
    // already accepted.
    db::Transaction tr(*conn);
    db::StoredProc lista(QStringLiteral("SPItbgListaLancamento"), conn);
    lista.addParam(QStringLiteral("nmListaLancamento"));
    lista.addParam(QStringLiteral("idUsuario"));
    lista.addParam(QStringLiteral("idListaLancamento"), db::ParamDir::Out);
    lista.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    lista.setParam(QStringLiteral("nmListaLancamento"), nome);
    if (lista.execProcRetornoBruto().toInt() != 1)
        throw std::runtime_error("Erro ao salvar a lista.");
    // The key is an output parameter, so it can be read only after the procedure has run.
    const int id = lista.param(QStringLiteral("idListaLancamento")).toInt();
    db::StoredProc filial(QStringLiteral("SPItbgListaLancamentoFilial"), conn);
    filial.addParam(QStringLiteral("idListaLancamento"));
    filial.addParam(QStringLiteral("idFilial"));
    filial.addParam(QStringLiteral("idFilialLancamento"));
    filial.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    for (int idFilial : filiais) {
        // Keys of zero or below are skipped without an error: 4, 0, 9 saves branches 4 and 9.
        if (idFilial <= 0)
            continue;
        filial.setParam(QStringLiteral("idListaLancamento"), id);
        filial.setParam(QStringLiteral("idFilial"), idFilial);
        if (filial.execProcRetornoBruto().toInt() != 1)
            throw std::runtime_error(("Erro ao salvar a filial: " + QString::number(idFilial)).toStdString());
    }
    tr.commit();
    return id;
}

void DesativaListaLancamento(int idListaLancamento, db::Connection *c)
{
    db::StoredProc sp(QStringLiteral("SPDtbgListaLancamento"), c);
    sp.addParam(QStringLiteral("idListaLancamento"));
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.setParam(QStringLiteral("idListaLancamento"), idListaLancamento);
    if (sp.execProcRetornoBruto().toInt() != 1)
        throw std::runtime_error("Erro ao desativar a lista.");
}

} // namespace billing
