#pragma once
// The save of the entry form: every chosen kind written in one transaction (new requests), or the reopen
// of a corrected request and its rewritten rows in one transaction. Any failure takes everything back and
// is raised to the caller, which keeps the form open with what was typed.
#include "backoffice/solicitacao/TiposCPD.h"
#include "core/db/StoredProc.h"

namespace backoffice {

class GravadorSolicitacao {
public:
    GravadorSolicitacao(const ContextoSolicitacao &c, const DadosSolicitacao &d);

    // A kind this version cannot write yet, named for the user; empty when all can be written.
    QString tipoNaoGravavel() const;

    // New requests; returns their keys in the order they were filed.
    QList<int> setInsert();
    // The correction of the stored request: reopen, then its rows rewritten.
    void setUpdate();

    // One request row of the given operation; its key.
    int InsertSolicitacao(int idOperacao);
    // A procedure call on the form's connection; a refusal or error raises.
    QVariantMap chama(const QString &proc, const QList<db::ArgProc> &args);

    // Work that must wait for the commit (outside services): queued by a block, run by the caller once
    // setInsert has committed; each returns the failures to list.
    void aposCommit(std::function<QStringList()> f) { m_aposCommit.push_back(std::move(f)); }
    QStringList ExecutaAposCommit();

    const ContextoSolicitacao &contexto() const { return m_c; }
    const DadosSolicitacao &dados() const { return m_d; }

private:
    std::vector<BlocoGravacao> blocosEscolhidos(bool correcao) const;

    const ContextoSolicitacao &m_c;
    const DadosSolicitacao &m_d;
    std::vector<std::function<QStringList()>> m_aposCommit;
};

} // namespace backoffice
