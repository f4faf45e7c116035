#pragma once
// The unified cash report's filter state: what the screen's filters hold once collected (LeFiltros),
// the period's bounds and the rights that limit it. Plain values, filled and checked without a window.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TSessaoUsuario;

namespace caixa {

// Invoice pseudo-types of the side businesses.
constexpr int kTipoRecargas = 98;
constexpr int kTipoOticas = 99;
constexpr int kTipoLoteamento = 100;
constexpr int kTipoTelemedicina = 19;
constexpr int kTipoMensalidade = 2;

struct FiltrosCaixa {
    // Period of the invoices: [inicio, fim) (with the hour filter the typed end minute is included).
    QDateTime inicio, fim;
    // Whole days of the desk-received boletos: [diaInicio, diaFim).
    QDate diaInicio, diaFim;

    bool dispensadas = false;          // waived fees (paid value zero) included
    bool apenasResumo = false;
    bool resumoBanco = false;
    bool exibirListaUsuarios = false;

    QList<int> idTipoFatura;           // checked invoice types (pseudo-types included)
    QString nmTipoFatura;              // their names, or "Todos os Tipo de Fatura"
    QList<int> filiaisContratos;       // branches of the contracts
    QList<int> filiaisBaixadas;        // settling branches
    QString nomeFiliaisBaixadas;
    QList<int> idUsuarios;             // users who settled
    QString nomeUsuariosBaixa;

    int idRegional = 0;                // regional of the settling branch
    int idFilialAdmBaixa = 0;          // administrative branch of the settling branch
    int idCidade = 0;                  // city where the holder lives
    int idFilialAdmUsuario = 0;        // administrative branch of the user's branch (side businesses)
    int idFilialUsuario = 0;           // the user's branch (side businesses)

    QList<int> filiaisVisiveis;        // the branches the logged user sees: settlements outside them never show

    // A type takes part when no type is chosen or it is among the chosen keys.
    bool temTipo(int tipo) const { return idTipoFatura.isEmpty() || idTipoFatura.contains(tipo); }
    // The city and contract-branch filters restrict to invoices of plan contracts.
    bool usaContrato() const { return idCidade > 0 || !filiaisContratos.isEmpty(); }
};

// One item of a check list or of the user list as the screen shows it.
struct ItemMarcado {
    int chave = 0;
    QString texto;
    bool marcado = false;
};

// Fills the lists and their names from the screen's check lists. When no settling branch is checked and
// no user is, every listed user counts; an empty user list then answers "Lista de usuários vazia!" and the
// action ends (never every cashier). Empty text: the state is ready.
QString LeFiltros(FiltrosCaixa &f, const QList<ItemMarcado> &tipos, const QList<ItemMarcado> &filiaisContratos,
                  const QList<ItemMarcado> &filiaisBaixa, const QList<ItemMarcado> &usuarios);

// The period limits of the logged user.
struct LimitesDoPeriodo {
    bool umDia = false;                // 105340010
    bool trintaDias = false;           // 107051032
    bool usuarioLimitado = false;      // 105010004: only the user himself in the list
    static LimitesDoPeriodo DaSessao(const TSessaoUsuario &s);
    bool limitado() const { return umDia || trintaDias; }
    int dias() const { return umDia ? 1 : 30; }
};

// A period text: "dd/mm/yyyy", or "dd/mm/yyyy hh:nn" with the hour filter (a blank time reads as 00:00).
QDateTime LeDataHora(const QString &texto, bool porHora);
// Checks the typed period in the screen's order; empty text when it may be used, else the message and
// which edit to focus (1 start, 2 end).
QString ValidaPeriodo(const QString &ini, const QString &fim, bool porHora, const LimitesDoPeriodo &l, int *campo = nullptr);
// Whether the whole days between the two dates exceed the user's limit.
bool PeriodoExcedeLimite(const QDateTime &ini, const QDateTime &fim, const LimitesDoPeriodo &l);
// The end date a limited user gets for a start text: the same day, or thirty days later.
QString FimDoUsuarioLimitado(const QString &ini, const LimitesDoPeriodo &l);
// The bounds of a valid period into the state: start inclusive; end plus 60 seconds with the hour
// filter, else the next day; the received boletos always by whole days.
void AplicaPeriodo(FiltrosCaixa &f, const QString &ini, const QString &fim, bool porHora);

} // namespace caixa
