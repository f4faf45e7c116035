#pragma once
#include "core/frmSimples.h"
#include "core/ui/Listas.h"

#include <QDate>
#include <QVariantMap>
#include <functional>

class QBoxLayout;
namespace db { class ConsultaMontada; class Query; }
namespace report { class Report; }

// Base of the contract report screens: a column of labelled filters over the run button, lists filled
// from their SQL (bound values), masked dates checked with the screen's own message, and the report shown
// in the preview. Esc closes the window; a closed window is freed.
class TfrmImpContratoPai : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpContratoPai(const QString &titulo, QWidget *parent = nullptr);

    // Shows a prepared report run; the preview by default. Tests put their own here.
    static std::function<void(report::Report &)> &Visualizador();
    // The upper levels chosen for a list below them (0: any); with soVisiveis, only places holding a
    // branch the logged user sees.
    struct Niveis {
        int idEmpresa = 0, idRegional = 0, idCoordenador = 0, idFilialAdm = 0;
        bool soVisiveis = false;
    };

protected:
    // The loading window for the life of the object.
    struct Carregando {
        explicit Carregando(const QString &texto);
        ~Carregando();
    };

    QComboBox *NovaLista(const char *nome, const QString &rotulo);
    QLineEdit *NovaData(const char *nome, const QString &rotulo, const QString &mascara = QStringLiteral("99/99/9999"));
    QLineEdit *NovaCompetencia(const char *nome, const QString &rotulo) { return NovaData(nome, rotulo, QStringLiteral("99/9999")); }
    QLineEdit *NovoDiaMes(const char *nome, const QString &rotulo) { return NovaData(nome, rotulo, QStringLiteral("99/99")); }
    // A check list with its "Marca / Desmarca Todos" box under it, in the grid of check lists.
    QListWidget *NovaCheckList(const char *nome, const QString &titulo, const char *nomeMarca, QCheckBox **marca,
                               const QString &textoMarca = QStringLiteral("Marca / Desmarca Todos"));
    // The same with its box wired: a click checks or unchecks every item.
    QListWidget *NovaCheckListComMarca(const char *nome, const QString &titulo, const char *nomeMarca, QCheckBox **marca,
                                       const QString &textoMarca = QStringLiteral("Marca / Desmarca Todos"));
    QPushButton *NovoBotao(const char *nome, const QString &texto);
    // The same, running `acao` as a screen action when clicked.
    QPushButton *NovoBotao(const char *nome, const QString &texto, const std::function<void()> &acao);

    // Fills a single-choice list: the "all" item (key 0) first, then every row; the first item selected.
    static void Preenche(QComboBox *cbb, const QString &sql, const QString &chave, const QString &texto,
                         const QString &todos, const QVariantMap &params = {});
    // The lists of the places and users: regionals; administrative branches of a regional and a company;
    // branches of an administrative branch, a regional and a company; users of an administrative branch,
    // a branch and a regional (key 0: any).
    static void PreencheRegionais(QComboBox *cbb, const QString &todos);
    static void PreencheFiliaisAdm(QComboBox *cbb, const QString &todos, int idRegional, int idEmpresa);
    static void PreencheFiliais(QComboBox *cbb, const QString &todos, int idFilialAdm, int idRegional, int idEmpresa);
    static void PreencheUsuarios(QComboBox *cbb, const QString &todos, int idFilialAdm, int idFilial, int idRegional);
    // Companies (the active ones, or all); coordinations; active administrative branches and branches
    // narrowed by every chosen level.
    static void PreencheEmpresas(QComboBox *cbb, const QString &todos, bool soAtivas = true, bool soVisiveis = false);
    static void PreencheCoordenacoes(QComboBox *cbb, const QString &todos, bool soVisiveis = false);
    static void PreencheFiliaisAdm(QComboBox *cbb, const QString &todos, const Niveis &n);
    static void PreencheFiliais(QComboBox *cbb, const QString &todos, const Niveis &n);
    // The places the logged user sees (vwVisibilidadeFilialUsuario): regionals and administrative
    // branches holding a visible branch, and the visible branches; without visibility rows only the
    // "all" item.
    static void PreencheRegionaisVisiveis(QComboBox *cbb, const QString &todos);
    static void PreencheFiliaisAdmVisiveis(QComboBox *cbb, const QString &todos, int idRegional);
    static void PreencheFiliaisVisiveis(QComboBox *cbb, const QString &todos, int idRegional, int idFilialAdm);
    static void PreencheClb(QListWidget *clb, const QString &sql, const QString &chave, const QString &texto,
                            const QVariantMap &params = {});
    // The chosen regional, administrative branch and branch into a report filter.
    template <class Filtro>
    static void LeLocaisEscolhidos(Filtro &f, QComboBox *regional, QComboBox *filialAdm, QComboBox *filial)
    {
        f.idRegional = ui::CbbChaveEscolhida(regional);
        f.idFilialAdm = ui::CbbChaveEscolhida(filialAdm);
        f.idFilial = ui::CbbChaveEscolhida(filial);
    }
    // Sets every item to the box's state.
    static void MarcaTodos(QListWidget *clb, bool marcado);
    // The cascade of the place check lists: ticking a regional refills the administrative branches and the
    // branches, ticking an administrative branch refills the branches; each "all" box marks its own list,
    // then refills the lists below it (`refaz`: 2 both, 1 the branches, 0 none).
    struct CaixaDeMarca {
        QCheckBox *chk;
        QListWidget *clb;
        int refaz;
    };
    void LigaCascataDeLugares(QListWidget *regional, QListWidget *filialAdm, const std::function<void()> &montaFilialAdm,
                              const std::function<void()> &montaFilial, std::initializer_list<CaixaDeMarca> caixas);

    // The date of a masked field; false (the message shown with the error icon, the field focused) when
    // it is no valid date.
    bool Data(QLineEdit *edt, const QString &mensagem, QDate &data);
    // A masked field that may be left empty (no digit: true with a null date).
    bool DataOpcional(QLineEdit *edt, const QString &mensagem, QDate &data);
    // A competence "mm/yyyy": its first day; with `obrigatoria` false a field without digits passes
    // with a null date.
    bool Competencia(QLineEdit *edt, const QString &mensagem, QDate &primeiroDia, bool obrigatoria = true);
    // A day and month "dd/mm" of a leap year (29/02 passes).
    bool DiaMes(QLineEdit *edt, const QString &mensagem, int &dia, int &mes);
    static bool TemDigito(const QLineEdit *edt);
    // Opens a report query assembled with db::ConsultaMontada; its text goes to the SQL dump folder
    // under `arquivoSQL` when one is named.
    static void AbreConsulta(db::Query &q, const db::ConsultaMontada &c, const QString &arquivoSQL = QString());
    static QString Hoje();       // the server's date, "dd/mm/yyyy"
    static QDate DataGuardada(); // the server date the context keeps (read from the server when it keeps none)
    void Mostra(report::Report &r);
    // Loads the template `modelo` with `q` as its dataset `dataset`; false (the user told why) when the
    // template cannot be loaded.
    static bool CarregaModelo(report::Report &r, const QString &modelo, const QString &dataset, db::Query &q);

    QVBoxLayout *raiz;
    QFormLayout *filtros;
    QGridLayout *listas;
    int colunasListas = 3;             // check lists per row of the grid
    QBoxLayout *botoes = nullptr;      // where NovoBotao puts buttons; null: under the filters, to the right
};
