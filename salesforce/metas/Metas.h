#pragma once
// Goals without a window: the branch goal's share split, the brand goal programme's batch (its checks in
// the dialog's order and the one call that writes it), and the promotion comparison's period, goal
// multiplier, filter lists and queries.
#include "core/util/Dinheiro.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class TSessaoUsuario;
namespace db { class Connection; class Query; }

namespace metas {

struct Recusa {
    QString mensagem;
    QString campo;   // object name of the field to focus
};

// ---- branch goals: a share typed sets its partner to the total minus it.
inline int ParceiroQuantidade(int total, int parte) { return total - parte; }
inline util::Dinheiro ParceiroValor(util::Dinheiro total, util::Dinheiro parte) { return total - parte; }

// ---- brand goal programme
// "mm/yyyy" of a real month ("01/" followed by it is a valid date).
bool CompetenciaValida(const QString &competencia);

struct NovaMeta {
    QString competencia;      // as typed, "mm/yyyy"
    util::Dinheiro valor;
    int idVevev = 0;          // 0: none chosen
    QList<int> links;         // the checked links (xvdCargoVevev.id), in list order
};
// The dialog's checks in order: competence, value, group, links.
std::optional<Recusa> ValidaNovaMeta(const NovaMeta &m);
// Writes the batch in one statement inside one transaction: one goal per covered active career and group,
// inserted or updated by competence, career and group. Returns the number of goals written; a refusal
// throws with the server's reason and leaves nothing written.
int GravaMetas(const NovaMeta &m, db::Connection *conexao = nullptr);

// The links of a group to payroll roles: one per role (in one transaction), each with the same unit
// (0: none); deleting one by its key. Goals are deleted one by one by key.
void GravaLinks(int idVevev, const QList<int> &cargos, int idLotacao, db::Connection *conexao = nullptr);
void ExcluiLink(int id);
void ExcluiMeta(int id);

// ---- promotion comparison (2017 against 2018)
inline constexpr int kAnoAnterior = 2017;
inline constexpr int kAnoAtual = 2018;

struct PeriodoComparativo {
    QDateTime inicioAnterior, fimAnterior;   // payments of 2017: from inicio, before fim
    QDateTime inicioAtual, fimAtual;         // payments and adhesions of 2018: from inicio, before fim
    int N = 1;                               // goal multiplier: the period's days, both ends counted
    QString hora;                            // the cut-off hour as typed, empty when none
    QString lbHora() const;
};
// From the typed "dd/mm" pair and the optional "hh:mm" (taken when its first two characters hold a
// digit). Invalid day and month: "Digite uma data valida!"; invalid hour: "Digite um horário válido!".
std::optional<PeriodoComparativo> MontaPeriodo(const QString &diaMesInicial, const QString &diaMesFinal,
                                               const QString &hora, QString *erro);

// Which branches the user's lists offer.
enum class Alcance { Todas, DoCoordenador, DoUsuario };
// 105020001 all, else 105020002 the coordinator's, else (105020003 or none) the user's; denials count.
Alcance AlcanceDoUsuario(const TSessaoUsuario &s);

// The keys a level's filter passes to the queries (the chosen item's, or every item's of its list).
struct FiltroComparativo {
    QList<int> empresas, coordenadores, filiais;
};

struct ItemLista {
    int chave = 0;
    QString texto;
};
// The filter lists, without their "all" item, restricted to what the user may see.
QList<ItemLista> Empresas(Alcance a, int idUsuario, db::Connection *c = nullptr);
QList<ItemLista> Coordenadores(Alcance a, int idUsuario, const QList<int> &empresas, db::Connection *c = nullptr);
QList<ItemLista> Filiais(Alcance a, int idUsuario, const QList<int> &empresas, const QList<int> &coordenadores,
                         db::Connection *c = nullptr);

// The four report queries, their keys bound as arrays (an empty list gives an empty report).
void MontaRelatorio(db::Query &q, const PeriodoComparativo &p, const FiltroComparativo &f);
void MontaMeta2(db::Query &q, const PeriodoComparativo &p, const FiltroComparativo &f);
void MontaMeta3(db::Query &q, const PeriodoComparativo &p, const FiltroComparativo &f);
void MontaMeta3Sub(db::Query &q, const PeriodoComparativo &p, const FiltroComparativo &f);

// The colour of a percentage in the report: red below 0, orange below the section's target, else green.
enum class Cor { Vermelho, Laranja, Verde };
Cor CorDoPercentual(double percentual, double meta);

} // namespace metas
