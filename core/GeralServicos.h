#pragma once
// Types used by the shared services of TGeral (validators, files, storage, spreadsheets, JSON).

class QIODevice;
class QPainter;
namespace office { class Planilha; class PastaDeTrabalho; }

// JSON key of a column: the field's name or its display label.
enum TRotuloJson { rjFieldName = 0, rjDisplayLabel = 1 };

// JSON form of dates: "dd/mm/yyyy hh:nn:ss", "yyyy-mm-dd hh:nn:ss.zzz" or ISO 8601 with milliseconds and Z.
enum TFormatoDataJson { djPadraoBrasileiro = 0, djSQLServer = 1, djJavaScript_ISO8601 = 2 };
