#pragma once
// The payroll-loan spreadsheets: the CPF column of a margin workbook and the CPF, VALOR and DATA columns
// of a loans workbook, found by their headers; every row checked before anything is written, then all
// rows written in one call.
#include "core/util/Dinheiro.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TAcao;
namespace office {
struct PlanilhaLida;
}

namespace consignado {

// ".xlsx" in the path, as typed (".XLSX" is refused).
bool ArquivoExcelAceito(const QString &caminho);
// Dots and hyphens removed; 1 to 10 characters are padded with zeros to 11.
QString NormalizaCPF(const QString &cpf);
// A cell as the grid shows it: upper case, trimmed; whole numbers without decimals.
QString TextoDaCelula(const QVariant &v);

struct LinhaPlanilha {
    int linha = 0;                    // the spreadsheet's row of the CPF
    QString cpf, valor, data;         // as the grid shows them
    QVariant valorBruto, dataBruta;   // the cells as read
};
struct LeituraPlanilha {
    QStringList cabecalhos;           // "CPF" (margin) or "CPF", "VALOR", "DATA" (loans) when found
    QList<LinhaPlanilha> linhas;
    bool exportar = false;            // the headers are exactly the expected ones
    QString aviso;                    // "Arquivo Não Possui as Colunas Informadas no Texto Informativo!"
    int linhasUsadas = 0, colunasUsadas = 0;   // the sheet's used range, its header row included
};
LeituraPlanilha LeMargens(const office::PlanilhaLida &p);
LeituraPlanilha LeEmprestimos(const office::PlanilhaLida &p);

// The rows to write: empty rows skipped, CPFs normalised, values and dates converted. Bad rows are named
// by their spreadsheet line in `erro` and nothing is to be written then.
struct LoteConsignado {
    QStringList cpfs;
    QList<util::Dinheiro> valores;
    QList<QDateTime> datas;
    QString erro;
};
LoteConsignado PreparaMargens(const LeituraPlanilha &l);
LoteConsignado PreparaEmprestimos(const LeituraPlanilha &l);

// The writes, in the caller's action; the number of rows written.
int GravaMargens(TAcao &a, const LoteConsignado &lote);
int GravaEmprestimos(TAcao &a, const LoteConsignado &lote);
// `n` rows of a batch from row `inicio`, for writing a long batch in parts.
LoteConsignado ParteDoLote(const LoteConsignado &lote, int inicio, int n);

} // namespace consignado
