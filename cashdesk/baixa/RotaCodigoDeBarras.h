#pragma once
#include <QString>

// The debtors the program's own booklet barcodes name, looked up by the codes they carry.
namespace cashdesk {

// The settlement page a kind of debt goes to (the pages of the unified settlement screen).
enum PaginaDaBaixa {
    pbPlano = 1, pbCemiterioVenda = 2, pbCemiterioManutencao = 3, pbLocacaoMaterial = 4, pbVendaMaterial = 5,
    pbOSLentavia = 8, pbLoteamento = 11
};

// Where a booklet barcode leads before its debtor is looked up. pagina 0: the kind is no kind of ours
// (nothing happens); erro: the barcode cannot be read (wrong length).
struct DestinoDoCodigo {
    int pagina = 0;
    int prefixo = -1;
    QString codigo;        // the debtor's code as read, leading zeros included
    qint64 numero = 0;     // the same as a number
    QString referencia;    // what the frame ticks
    // Kind 01 of a reference with the month 00: only cemetery booklets have it.
    bool anualCemiterio = false;
    // Kind 01 of any other month: a plan contract's page, or a cemetery contract's when one has that code.
    bool planoOuCemiterio = false;
    QString erro;
};
// Reads a barcode of ours (not a 44-digit boleto): kind, page, fields.
DestinoDoCodigo DestinoDoCodigoDeBarras(const QString &cdBarras);

// Whether a cemetery contract has the code of a kind 01 barcode, compared as the 8-digit text read
// (leading zeros included).
bool ExisteContratoCemiterioComCodigo(const QString &codigo8);

// The debtor of a page for the code read: its key, or 0 with the error text to show.
struct DevedorDoCodigo {
    int ID = 0;
    QString erro;
};
DevedorDoCodigo LocalizaDevedor(int pagina, const DestinoDoCodigo &d);

} // namespace cashdesk
