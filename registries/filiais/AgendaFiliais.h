#pragma once
#include <QList>
#include <QMap>
#include <QString>

namespace db { class Query; }
namespace report { class Report; }
class TServicosPrograma;

// Filters and information blocks of the branch address book.
struct TAgendaFiltro {
    QList<int> regionais, empresas, filiais;   // empty: no restriction
    // "EMPRESA", "CNPJ", "ENDEREÇO", "TELEFONES", "E-MAIL", "TIPO FILIAL" (keys 1 to 6) ticked
    bool exibe[6] = {false, false, false, false, false, false};
};

class AgendaFiliais {
public:
    static QStringList Informacoes();              // the six blocks, in order
    static QStringList NomesDasVariaveis();        // "exibeEmpresa" ... "exibeTipoFilial"
    // Companies offered: active ones, restricted to those with a branch in the ticked regionals.
    static void AbreEmpresas(db::Query &q, const QList<int> &regionais);
    // Branches offered (deactivated ones included), restricted to the ticked regionals and companies.
    static void AbreFiliais(db::Query &q, const QList<int> &regionais, const QList<int> &empresas);
    // The report's dataset, ordered by regional and branch.
    static void AbreRelatorio(db::Query &q, const TAgendaFiltro &f);
    // The six flags as "0" / "1" under their variable names.
    static QMap<QString, QString> Flags(const TAgendaFiltro &f);
    // Loads the template (through the program's services), opens the dataset "frxDBDataset1" in `q` and
    // sets the variables; false (with the message already shown) when the template is missing.
    static bool PreparaRelatorio(TServicosPrograma &servicos, report::Report &r, db::Query &q, const TAgendaFiltro &f);
    static const QString Template;   // "AgendaFilial"
};
