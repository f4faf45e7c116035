#pragma once
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

namespace db { class Query; }
namespace office { class PastaDeTrabalho; class Planilha; }

// The report of documents handed over at the desk: its filters, its query and its workbook.
namespace cashdesk {

struct FiltroDocumentosEntregues {
    QDate dtIni, dtFim;                    // delivery dates, both included
    QDate dtIniAdesao, dtFimAdesao;        // adhesion dates; invalid = no bound
    QList<int> empresas, regionais, filiaisAdm, filiais, tipos, usuarios;   // empty = any
};

// Sets the report query (values bound) on q; the caller opens it.
void MontaConsultaDocumentosEntregues(db::Query &q, const FiltroDocumentosEntregues &f);

// The filter lists, each narrowed by the ticked keys of the lists above it (empty = no narrowing); every
// query gives "chave" and "texto".
QString SqlEmpresasDocumentos();
QString SqlRegionaisDocumentos();
QString SqlFiliaisAdmDocumentos();
QString SqlFiliaisDocumentos();
QString SqlTiposDocumentos();
QString SqlUsuariosDocumentos();

// "Documentos Entregues de <ini> até <fim>".
QString PeriodoDocumentosEntregues(const QDate &ini, const QDate &fim);

// Sheet "Listagem": title, period, headers on row 6, one row per delivery from row 7. The query must be
// open; it is left after its last row.
office::Planilha *PlanilhaDocumentosEntregues(office::PastaDeTrabalho &pasta, const QString &periodo, db::Query &q,
                                             const QColor &corDoSistema);

} // namespace cashdesk
