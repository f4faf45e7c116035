#pragma once
#include <QColor>
#include <QString>
#include <QVariant>

namespace db { class Query; }

// JSON key of a column: the field's name or its display label.
enum TRotuloJson { rjFieldName = 0, rjDisplayLabel = 1 };

// JSON form of dates: "dd/mm/yyyy hh:nn:ss", "yyyy-mm-dd hh:nn:ss.zzz" or ISO 8601 with milliseconds and Z.
enum TFormatoDataJson { djPadraoBrasileiro = 0, djSQLServer = 1, djJavaScript_ISO8601 = 2 };

// Spreadsheet cells, a query as a sheet, and JSON text; no context needed.
namespace office {

class Planilha;
class PastaDeTrabalho;

// Writes the text as UTF-8 (nothing for a blank text); throws when the file cannot be written.
void SalvaComoUTF8(const QString &dsPathArquivo, const QString &TEXTO);

void AddCabecalhoExcel(int Linha, int Coluna, const QVariant &Conteudo, Planilha *Planilha, const QColor &corFonte,
                       const QColor &corInterior, bool Dinheiro, int TamanhoFonte, bool Negrito, bool ConteudoTexto);
void AddConteudoExcel(int Linha, int Coluna, const QVariant &Conteudo, bool Dinheiro, Planilha *Planilha,
                      bool ConteudoTexto, bool flFormula);
void AddRodapeExcel(int Linha, int Coluna, const QVariant &Conteudo, bool Dinheiro, bool flFormula, Planilha *Planilha,
                    const QColor &corFonte, const QColor &corInterior);
void PintaCelulaExcel(int Linha, int Coluna, Planilha *Planilha, const QColor &Cor);

// A new sheet in Pasta with the query's column names and rows (typed cells); the query is left after its
// last row.
void PreenchePlanilhaDaQuery(db::Query *QRY, PastaDeTrabalho &Pasta);

QString QueryToJson(db::Query *QRY, TRotuloJson RotuloJson = rjFieldName,
                    TFormatoDataJson FormatoDataHora = djPadraoBrasileiro);
QString FormataJSON(const QString &TextoJson);               // throws when the text is no JSON object

} // namespace office
