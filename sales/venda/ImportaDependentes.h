#pragma once
// Dependants of a company's sale read from a workbook (headers in row 10, data from row 12 to the first
// empty name) and inserted row by row, each in its own transaction, with a status per row.
#include <QList>
#include <QString>
#include <QStringList>

#include "core/SessaoUsuario.h"

namespace db { class Connection; }

namespace venda {

struct LinhaDependenteExcel {
    QString status;                  // "Status": empty until saved
    QStringList celulas;             // name, birth date, gender, RG, CPF, phone, kinship, superior's CPF
    bool incluida = false;           // inserted by an earlier "Salvar"
};

// The eight header checks, in column order: the text each must contain and the message when missing.
struct CabecalhoExcel { QString texto; QString mensagem; };
const QList<CabecalhoExcel> &CabecalhosDependentesExcel();

class TImportaDependentes {
public:
    explicit TImportaDependentes(const TSessaoUsuario &sessao, db::Connection *c = nullptr);
    // Appends the sheet's rows to `linhas`; false with the message when the file or a header fails.
    static bool Le(const QString &arquivo, QList<LinhaDependenteExcel> &linhas, QString *mensagem);
    // Inserts every row not yet inserted that passes the checks, setting each row's status; the errors.
    int Salva(int idVenda, QList<LinhaDependenteExcel> &linhas);
private:
    const TSessaoUsuario &m_sessao;
    db::Connection *m_conn;
};

} // namespace venda
