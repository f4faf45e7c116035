#pragma once
// The insured-contract sheets without widgets: the MAG selection (insured persons with their coverage and
// premium band, holders who died in the month, removed dependants), the marks of the contracts reported
// in a competence, the MAG workbook of three sheets, and the MAPFRE selection and its one-sheet workbook.
// Every choice travels bound; only the branches the user sees are read.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Query;
}
namespace office {
class PastaDeTrabalho;
}

namespace seguradoras {

// ---- lists of the screens (bound :usuario; :reg for the branches, 0 for all)

// Active regionals with a branch the user sees.
QString SqlRegionaisVisiveis();
// Branches the user sees, of the regional :reg.
QString SqlFiliaisVisiveis();
// Active insured services with coverages, of the report type (:empresa).
QString SqlServicosMAG();
// Every service with remission.
QString SqlServicosMAPFRE();

// ---- MAG

struct FiltroMAG {
    bool empresa = false;           // "Empresa": only service group 7; "Padrão": every group but 7
    QDate competencia;              // first day of the month
    int idRegional = 0, idFilial = 0;
    QList<int> servicos;            // empty: every insured service of the type
    bool incluirImpressos = false;  // "Incluir contratos já impressos na competência"
    std::optional<int> cdContrato;  // "Filtrar Por Contrato"
    int idUsuario = 0;              // whose branches are read
};
// "mm/yyyy" of the competence.
QString TextoCompetencia(const QDate &competencia);
// The first day of a competence "mm/yyyy"; invalid when it is none.
QDate DataCompetencia(const QString &texto);
// A contract code typed: a whole number, or empty when it is none.
std::optional<int> CodigoContrato(const QString &texto);

QString SqlMAG();
// Opens the selection (sixteen columns, ordered by person, coverage and contract).
void AbreMAG(db::Query &q, const FiltroMAG &f);
// The distinct contracts of the open selection.
QList<int> ContratosDaSelecao(db::Query &q);
// Marks the contracts as reported in the competence (one mark per contract and competence); the marks made.
int MarcaImpressos(const QList<int> &idContratos, const QString &competencia);

// The three sheets "VG", "Remissivo" and "Funeral" from the open selection.
void PlanilhaMAG(office::PastaDeTrabalho &pasta, db::Query &q, bool empresa, const QDate &competencia);

// The run of the MAG screen: the selection, the workbook handed to `abre` (which saves and shows it) and,
// only once it is written and `marcar` is set, one mark per contract and competence. A workbook that
// fails (abre throws) marks nothing. `etapa` is told each step, `aberta` gets the selection once open.
struct ResultadoMAG {
    int linhas = 0, marcados = 0;
};
ResultadoMAG ExecutaMAG(db::Query &q, const FiltroMAG &f, bool marcar,
                        const std::function<void(office::PastaDeTrabalho &)> &abre,
                        const std::function<void(const QString &)> &etapa = {},
                        const std::function<void(db::Query &)> &aberta = {});

// ---- MAPFRE

// The period typed on the MAPFRE screen: both dates empty (no period) or both valid; with the death
// filter both are required. Otherwise erro holds the message and campo the field (1 initial, 2 final).
struct PeriodoDigitado {
    QDate inicio, fim;
    QString erro;
    int campo = 0;
};
PeriodoDigitado LePeriodo(const QString &inicio, const QString &fim, bool falecimentoNoPeriodo);
// The text of D4: "Adesão em qualquer data" without dates, else the period as typed.
QString TextoPeriodo(const QString &inicio, const QString &fim, bool falecimentoNoPeriodo);

struct FiltroMAPFRE {
    int idRegional = 0, idFilial = 0;
    QList<int> servicos;
    bool falecimentoNoPeriodo = false;
    QDate inicio, fim;              // both invalid: no period
    int idUsuario = 0;
};
QString SqlMAPFRE();
void AbreMAPFRE(db::Query &q, const FiltroMAPFRE &f);
// The header texts of D2..D4.
struct CabecalhoMAPFRE {
    QString filiais, servicos, periodo;
};
void PlanilhaMAPFRE(office::PastaDeTrabalho &pasta, db::Query &q, const CabecalhoMAPFRE &cab);

} // namespace seguradoras
