#pragma once
// What the cash reports' windows do alike: the period edits under the user's limits and their check, the
// branches he sees and the lists filled from a query, the list of the cashiers, the loading window and
// the preview. Each window builds its own layout from these parts and keeps only what differs.
#include "reports/cash/FiltrosCaixa.h"
#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class QCheckBox;
class QComboBox;
class QBoxLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QWidget;
class TGeral;
class TSessaoUsuario;
namespace report { class Report; }

namespace caixa {

// ---------------------------------------------------------------- the parts of the windows
// A named combo, tick box and masked date edit (the mask without its blank: "99/99/9999").
QComboBox *NovoCombo(const char *nome);
QCheckBox *NovaCaixa(const char *nome, const QString &texto);
QLineEdit *NovaData(const char *nome, const QString &mascara = QStringLiteral("99/99/9999"));
// A filter's caption and, under it, its named combo, both added to the window's column.
QComboBox *ComboComRotulo(QBoxLayout *coluna, const char *nome, const QString &rotulo);

// The period of a window: its two edits and the limits the session put on them.
struct PeriodoDaTela {
    QLineEdit *ini = nullptr, *fim = nullptr;
    LimitesDoPeriodo limites;
    bool ligado = false;   // the end already follows the start
    // The two invalid-date boxes the window gives (the order and limit messages are the cash screens'
    // own, always as errors).
    QString textoInicial = QStringLiteral("A Data Inicial digitada é inválida!");
    QString textoFinal = QStringLiteral("A Data Final digitada é inválida!");
    bool invalidaComoErro = true;

    // Limits of the session, today's date in the edits (IniciaPeriodo).
    void Inicia(const QDate &hoje);
    // Checks the typed period (valid dates, end not before start, the user's limits); on a fault shows
    // its message, focuses the edit at fault and answers false.
    bool Confere(bool porHora = false) const;
    // The edits take the hour too ("99/99/9999 99:99") or the day only, keeping the typed day; the start
    // takes the focus.
    void MostraHora(bool porHora);
};

// "Data Inicial:" and "Data Final:" beside the period's two edits (made here with these names), in a
// row the window places; the same row in a box with its title.
QHBoxLayout *LinhaDoPeriodo(PeriodoDaTela &p, const char *nomeIni = "EdtDtIni", const char *nomeFim = "EdtDtFim");
QGroupBox *CaixaDoPeriodo(const QString &titulo, PeriodoDaTela &p, const char *nomeIni = "EdtDtIni",
                          const char *nomeFim = "EdtDtFim");

// The list of the cashiers (login, name and, with three headings, branch), each row with its person id
// and a tick box, with its "mark all" and "only the active ones" boxes wired: the first ticks every
// row, the second refills the list through `refaz`. With `destaca`, a ticked row is drawn in bold red
// and entering the list selects a row.
struct ListaDeUsuarios {
    QTreeWidget *lista = nullptr;
    QCheckBox *marcaTodos = nullptr, *somenteAtivos = nullptr;
};
ListaDeUsuarios NovaListaDeUsuarios(QWidget *dono, const QStringList &colunas, int larguraLogin, const QString &textoMarca,
                                    bool destaca, const std::function<void()> &refaz);
// A ticked row of the list is drawn in bold red, an unticked one in regular black.
void DestacaMarcados(QTreeWidget *lista);
// Fills the list with the users of the branches the logged user sees, narrowed by administrative branch
// and branch (0: any), only himself when limited, only the active ones when that box is ticked; every
// row starts with `marca`.
void PreencheUsuarios(const ListaDeUsuarios &l, bool limitado, int idFilialAdm, int idFilial, bool marca = false);
// Every row of the list with its key, login and mark.
QList<ItemMarcado> ItensDaLista(const QTreeWidget *lsv);

// The loading window for the life of the object.
struct Carregando {
    explicit Carregando(const QString &texto);
    ~Carregando();
};
// A window's report shown: through the window's own viewer when a test put one there, else previewed.
void Mostra(report::Report &r, const std::function<void(report::Report &)> &visualizador, QWidget *pai);
// The viewer slot of one window class.
template <class Tela>
std::function<void(report::Report &)> &VisualizadorDe()
{
    static std::function<void(report::Report &)> f;
    return f;
}

// ---------------------------------------------------------------- places and lists

// The server's day taken at login (asked of the server when the login did not keep it).
QDate DiaDoServidor(const TGeral &contexto);

// Puts the session's period limits on a report's two date edits and fills them with `hoje`: a limited
// user cannot type the end date, which follows the start. `ligado` keeps the edits from being linked
// twice when the window is shown again. Focuses the start edit and returns the limits.
LimitesDoPeriodo IniciaPeriodo(const TSessaoUsuario &sessao, const QDate &hoje, QLineEdit *ini, QLineEdit *fim, bool &ligado);

// The branches of the user's visibility list; without one, his own branch.
QList<int> FiliaisDaVisibilidade(int idUsuario, int idFilialUsuario);

// Check lists and combos filled from a query giving `id` and `nm`; a combo gets its "all" item (key 0)
// first. Filling a list sends no item signal.
void PreencheLista(QListWidget *clb, const QString &sql, const QVariantMap &params = {});
void PreencheCombo(QComboBox *cbb, const QString &todos, const QString &sql, const QVariantMap &params = {});
// The place lists of the cash screens, within the branches the user sees (`vis`) and narrowed by the
// chosen regional (`reg`) and administrative branch (`fa`); 0 is any. Active regionals and administrative
// branches only; the branch combos read "-- TODAS AS FILIAIS --".
void PreencheFiliaisAdm(QComboBox *cbb, const QString &todos, const QList<int> &vis, int reg = 0);
void PreencheRegionais(QComboBox *cbb, const QList<int> &vis);
void PreencheFiliais(QComboBox *cbb, const QList<int> &vis, int fa = 0);
void PreencheFiliais(QListWidget *clb, const QList<int> &vis, int fa = 0, int reg = 0);
// Every city as "name - state", "-- TODAS AS CIDADES --" first.
void PreencheCidades(QComboBox *cbb);
// Every item of a check list with its key, text and mark.
QList<ItemMarcado> ItensDaLista(const QListWidget *clb);

} // namespace caixa
