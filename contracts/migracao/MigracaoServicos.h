#pragma once
// Service migration: the candidate services with their active and negotiating contracts, and the calls that
// move the contracts of each old service to a new one, one transaction per service.
#include <QList>
#include <QString>
#include <QVector>

namespace db { class Query; }

namespace contratos {

struct FiltroServicos {
    QList<int> grupos;          // ticked service groups (never empty when listed)
    bool somenteAtivos = false;
    bool somenteUnicos = false;
};

// Services billed by this program of the ticked groups, with `qtd` = the service rows of contracts in
// statuses 1 and 4, ordered by description and value.
void AbreServicosMigracao(db::Query &q, const FiltroServicos &f);

struct ResultadoMigracao {
    struct Item { int idServico; QString servico; int contratos; };
    QVector<Item> migrados;     // in the order they ran
    QString servicoComFalha;    // empty when every service was migrated
    QString motivo;
    // What the screen tells the user when the run ends.
    QString Mensagem() const;
};

// Migrates each old service (id, description) to the new one, in order, each in its own transaction;
// nrPadrao > 0 records the standard funeral plan number. Stops at the first refusal or error, keeping
// the services migrated before it.
ResultadoMigracao MigraServicos(const QList<QPair<int, QString>> &antigos, int idServicoNovo, int nrPadrao);

} // namespace contratos
