#pragma once
// The follow-up of the booklet files sent to the print shop: the four cascading lists of the screen,
// the report query (one row per booklet file with its branch hierarchy, whether its PDF was generated
// and how many contracts it holds) and the workbook written from it.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace db { class Connection; class Query; }
namespace office { class PastaDeTrabalho; }

namespace billing {

struct FiltrosArquivosPDF {
    QList<int> Empresas, Regionais, FiliaisAdm, Filiais;   // empty: no filter at that level
    QDate GeracaoMinima;
    QString Competencia = QStringLiteral("TODAS");          // "TODAS" or a year
    QString Remessa = QStringLiteral("Todas");              // "Todas" or a number
    QString Impresso = QStringLiteral("Ambos");             // "Ambos", "Não", "Sim"
    QString PDFGerado = QStringLiteral("Ambos");            // "Ambos", "Não", "Sim"
    QString QtdContratos = QStringLiteral("Ambos");         // "Ambos", "> 0", "= 0"
};

// Defaults from the server's year Y: minimum generation date 01/09/Y, competence Y+1.
QDate GeracaoMinimaPadrao(int AnoServidor);
QString CompetenciaPadrao(int AnoServidor);
// "TODAS", then 2017 up to two years after the server's.
QStringList CompetenciasArquivosPDF(int AnoServidor);

// The lists' queries, open; each list's key and text are "id" and "texto".
std::unique_ptr<db::Query> EmpresasArquivosPDF(db::Connection *c = nullptr);
std::unique_ptr<db::Query> RegionaisArquivosPDF(const QList<int> &empresas, db::Connection *c = nullptr);
std::unique_ptr<db::Query> FiliaisAdmArquivosPDF(const QList<int> &empresas, const QList<int> &regionais,
                                                 db::Connection *c = nullptr);
std::unique_ptr<db::Query> FiliaisArquivosPDF(const QList<int> &empresas, const QList<int> &regionais,
                                              const QList<int> &filiaisAdm, db::Connection *c = nullptr);

// Builds and opens the report query (qryRelatorio). Throws std::invalid_argument for a filter value that
// is none of the choices.
void MontaRelatorioArquivosPDF(const FiltrosArquivosPDF &f, db::Query &q);

// The open report query as the sheet "Arquivos PDF" of the workbook: title, the competence and
// remittance chosen, the headings and one row per booklet file.
void MontaPlanilhaArquivosPDF(db::Query &q, const QString &competencia, const QString &remessa,
                              office::PastaDeTrabalho &pasta);

} // namespace billing
