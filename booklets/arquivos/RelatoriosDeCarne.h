#pragma once
// Two reports of the booklet side without their windows: the statement of a contract's open monthly
// invoices and the booklet files a contract's invoices went into.
#include <QDate>
#include <QString>

namespace db { class Query; }

namespace booklets {

// "mm/yyyy" typed in a month box with the mask "99/9999": invalid when the box holds no digit (no
// bound), `ok` false when it holds digits that are no month.
QDate MesDigitado(const QString &texto, bool &ok);

// The fixed company identification the statement prints for every branch, kept as parameters.
inline const char *const kParametroCnpjExtrato = "EXTRATO DE DÉBITOS - CNPJ";
inline const char *const kParametroNomeExtrato = "EXTRATO DE DÉBITOS - NOME FANTASIA";

struct FiltroExtrato {
    int idContrato = 0;
    QDate inicio, fim;        // first days of the months; invalid: no bound
    QString cdCnpj;           // 14 digits or empty
    QString nmFantasia;       // trade name for the branches of the four-year cycle rule
};
// Open monthly invoices (type 2, not deleted, unpaid) of the contract, oldest first, with the holder's
// and the branch's identification and the logo.
void MontaQryExtrato(db::Query &q, const FiltroExtrato &f);

// The booklet files of a plan contract's invoices with their first and last due dates, ordered by the
// part number of the file name. Anything but digits finds nothing.
void MontaArquivosDoContrato(db::Query &q, const QString &cdContrato);

} // namespace booklets
