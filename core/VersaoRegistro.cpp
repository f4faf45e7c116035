/*
 * Detects that a record changed between being listed and being saved. LeLista fills a map of
 * versions as the list opens, Guarda pins the version of the record being edited, and Confere has
 * the server compare it during the save. Guarda reads the map, so it must come after the LeLista
 * that brought the record. The pinned version outlives later list reloads, until Esquece, Define
 * or another Guarda.
 */
#include "core/VersaoRegistro.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"

#include <QStringList>

void TVersaoRegistro::Define(const QString &tabela, const QString &chave)
{
    m_tabela = tabela;
    m_chave = chave;
    m_versoes.clear();
    Esquece();
}

void TVersaoRegistro::LeLista(db::Query &lista, const std::function<void()> &abre)
{
    if (!Definida() || !lista.connection()) {
        abre();
        return;
    }
    db::Connection &c = *lista.connection();
    // A transaction of its own reads list and versions in one snapshot; inside the caller's
    // transaction the versions are read right after the list.
    std::optional<db::Transaction> leitura;
    // PostgreSQL accepts a change of isolation level only before the transaction's first query, so
    // it is set before abre runs.
    if (!c.inTransaction()) {
        leitura.emplace(c);
        c.exec(QStringLiteral("set transaction isolation level repeatable read"));
    }
    abre();
    leVersoes(lista);
    if (leitura)
        leitura->commit();
}


void TVersaoRegistro::leVersoes(db::Query &lista)
{
    // Cleared before the early returns, so a closed or empty list keeps no versions of former
    // rows.
    m_versoes.clear();
    if (!lista.active())
        return;
    const int col = lista.fieldIndex(m_chave);
    if (col < 0)
        throw db::DbError(QStringLiteral("A lista não traz a chave %1 de %2.").arg(m_chave, m_tabela), lista.sql());
    QStringList chaves;
    for (int r = 0; r < lista.recordCount(); ++r) {
        const QVariant v = lista.cell(r, col);
        if (!v.isNull())
            chaves << v.toString();
    }
    if (chaves.isEmpty())
        return;
    db::Query q(lista.connection());
    q.setSQL(QStringLiteral("select chave, versao from fnVersoesRegistros(:tabela, cast(:chaves as text[]))"));
    q.bind(QStringLiteral("tabela"), m_tabela);
    q.bind(QStringLiteral("chaves"), db::ArrayDeTextos(chaves));
    q.open();
    for (q.first(); !q.eof(); q.next())
        m_versoes.insert(q.fieldByName(QStringLiteral("chave")).asString(),
                         q.fieldByName(QStringLiteral("versao")).asLargeInt());
}

void TVersaoRegistro::Guarda(int chave)
{
    // A key absent from the map is pinned without a version, and Confere then refuses it even if a
    // later list brings it.
    m_chaveGuardada = chave;
    const auto v = m_versoes.constFind(QString::number(chave));
    m_versaoGuardada = v == m_versoes.cend() ? std::nullopt : std::optional<qint64>(*v);
}

void TVersaoRegistro::Esquece()
{
    m_chaveGuardada.reset();
    m_versaoGuardada.reset();
}

bool TVersaoRegistro::Confere(db::Connection &c, int chave, QString *motivo) const
{
    std::optional<qint64> versao;
    // The pinned version wins over the map: pinned at 500 and reloaded as 510, the record is still
    // checked with 500, so the other change is noticed.
    if (m_chaveGuardada == chave) {
        versao = m_versaoGuardada;
    } else {
        const auto v = m_versoes.constFind(QString::number(chave));
        if (v != m_versoes.cend())
            versao = *v;
    }
    // No version to compare: refused without asking the server, and motivo stays untouched.
    if (!versao)
        return false;
    db::StoredProc sp(QStringLiteral("SPVerificaVersaoRegistro"), &c);
    sp.addParam(QStringLiteral("tabela"), db::ParamDir::In, m_tabela)
        .addParam(QStringLiteral("chave"), db::ParamDir::In, QString::number(chave))
        .addParam(QStringLiteral("versao"), db::ParamDir::In, *versao)
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProcRetornoBruto();   // a changed row is the answer asked for, told by the caller's message
    if (sp.falhou() && motivo)
        *motivo = sp.mensagemServidor();
    return !sp.falhou();
}
