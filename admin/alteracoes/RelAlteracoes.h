#pragma once
#include <QDate>
#include <QString>

namespace db { class Query; }
namespace report { class Report; }
class TServicosPrograma;

// Period of change dates of the change reports; the end day is included whole.
struct TPeriodoAlteracao {
    bool Filtrar = false;
    QDate Inicio, Fim;
    // "Período: De 01/03/2026 a 31/03/2026" or "Período: Não Foi Informado!"
    QString Texto() const;
};

// Report queries of the change reports of groups and users (dataset "frxDBDataset1").
void MontaRelatorioAlteracoesVevev(db::Query &qry, int idVevev, const TPeriodoAlteracao &Periodo);
void MontaRelatorioAlteracaoUsuario(db::Query &qry, int idPessoa, const TPeriodoAlteracao &Periodo);

// Loads the template (through the program's services), binds the query and sets the report's
// variables; false when the template is missing (already shown to the user). `TextoItem` is the
// chosen entry as the selector shows it.
bool CarregaRelatorioAlteracoesVevev(TServicosPrograma &servicos, report::Report &rpt, db::Query &qry,
                                     const QString &TextoItem, const TPeriodoAlteracao &Periodo);
bool CarregaRelatorioAlteracaoUsuario(TServicosPrograma &servicos, report::Report &rpt, db::Query &qry,
                                      const QString &TextoItem, const TPeriodoAlteracao &Periodo);
