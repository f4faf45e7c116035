#pragma once
// The audit of contract attachments and the attachments report: the active contracts of the caller's
// visible branches with each file attached (one row for a contract without files), the audit of one
// attachment (once; the server records who and when), and the report's rows.
#include "core/uClasses.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>

#include "core/db/Connection.h"

namespace db { class ConsultaMontada; class Connection; class CursorMantido; }
namespace report { class RowSource; }

namespace auditoria {

struct FiltroAuditoria {
    int idUsuario = 0;          // visible branches of this user only
    int idRegional = 0;         // 0: any
    int idFilial = 0;           // 0: any
    QString cdContrato;         // compared as text; empty: any
    QList<int> tipos;           // attachment types; empty: any (a checked type leaves contracts without files out)
};

struct LinhaAuditoria {
    TcntArquivoAnexoContrato anexo;
    QString cdContrato, nmPessoa, nmFilial, nmFilialAdministrativa, nmRegional, nmUsuarioAnexou, nmUsuarioAuditou;
};

// 1 not attached, 2 attached but not audited, 3 audited and approved, 4 audited and rejected.
int MarcaDoAnexo(const TcntArquivoAnexoContrato &a);

// The keys of the last row read, where the rows after it start (no number yet: none read).
struct UltimaLinha {
    std::optional<qint64> cdContrato;
    int idAnexo = 0, idContrato = 0;   // attachment 0: a contract without files
    QString dtAnexado;                 // as the server wrote it
};

// The audit's rows a batch at a time, in the list's order (contract number, attachment time, attachment,
// contract): the first batch alone, computed only as far as it goes, the rest from a cursor on the server. A
// reader holds only the rows it keeps.
class LeituraAuditoria {
public:
    explicit LeituraAuditoria(const FiltroAuditoria &f, db::Connection *conexao = nullptr);
    ~LeituraAuditoria();
    // The next rows, `n` at most; none at the end.
    QList<LinhaAuditoria> proximas(int n);
    bool fim() const;

private:
    db::ConsultaMontada consulta(const char *colunas, const char *juncoes) const;
    db::ResultadoBruto lote(int n);

    FiltroAuditoria m_filtro;
    db::Connection *m_conexao;
    bool m_primeiroLido = false;
    UltimaLinha m_ultima;                       // of the first batch
    std::unique_ptr<db::CursorMantido> m_cursor;   // the rows after it
    bool m_fim = false;
};

// Every row of the audit at once, in the list's order (for a few rows; the screen reads them as it scrolls).
QList<LinhaAuditoria> LinhasDaAuditoria(const FiltroAuditoria &f);

// Records the audit of one attachment (the server refuses one already audited); the attachment as stored.
TcntArquivoAnexoContrato Audita(int idArquivoAnexoContrato, bool aprovado);

// The contract's attachments, oldest first: shown name and stored name.
QList<QPair<QString, QString>> ArquivosDoContrato(int idContrato);

struct FiltroRelatorioAnexos {
    int idUsuario = 0;
    QList<int> regionais, filiaisAdm, filiais, tipos, adimplencia, status;   // status 0: none defined
    QString cdContrato;
};
// The report's rows ("Relatorio"), in the report's order: by the branches' regional, administrative branch
// and name, then contract number, attachment time, attachment and contract. They are read from a cursor on
// the server a batch at a time as the report asks for them; only the batch read and the one before it are held.
std::unique_ptr<report::RowSource> AbreRelatorioAnexos(const FiltroRelatorioAnexos &f);
// The report's statement, in the report's order, and its values.
db::ConsultaMontada ConsultaRelatorioAnexos(const FiltroRelatorioAnexos &f);

} // namespace auditoria
