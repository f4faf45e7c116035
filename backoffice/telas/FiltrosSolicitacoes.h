#pragma once
// The shape the request lists share ("Solicitações das Filiais", "Solicitações do Usuário", "Solicitação
// Pós Venda"): a row of filters, each caption over its field, left to right; the "Tipo de Solicitação"
// group; the list of requests, a row at a time; the status dots and their legend; the filter kind that
// turns the period into a contract number; the period's dates checked before a load. Each screen keeps
// only its own filters, columns and actions.
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <initializer_list>
#include <utility>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QIcon;
class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace db { class Connection; }

namespace backoffice {

// The row of filters: each field under its caption, in the next column of the grid.
class TFiltrosLista {
public:
    explicit TFiltrosLista(QWidget *dono);

    QGridLayout *Grade;
    int Coluna = 0;   // the column the next field takes

    // A drop-down list under its caption.
    QComboBox *Lista(const QString &titulo, const QString &nome);
    // A text field under its caption; the caption's label in `rotulo` (named `nomeRotulo` when given) and
    // `mascara` the field's input mask (none when empty).
    QLineEdit *Campo(QLabel *&rotulo, const QString &titulo, const QString &nomeRotulo, const QString &nome,
                     const QString &mascara = QString());
    // "Atualizar Lista" (btnAtualizar) in the field row of the next column.
    QPushButton *Atualizar();

private:
    QWidget *m_dono;
};

// The "Tipo de Solicitação" group (rgTipoSolicitacao, its grid filled by MontaOperacoesCPD) and its buttons.
QGroupBox *GrupoTipoSolicitacao(QWidget *dono, QButtonGroup *&botoes);

// A list of requests named `nome`: rows without a tree, whole rows selected one at a time, no editing in place.
QTreeWidget *NovaListaSolicitacoes(QWidget *dono, const QString &nome);
// The same for a list over a model.
void PreparaListaSolicitacoes(QTreeView *lista, const QString &nome);

// On entering the list, its current row, or the first when there is none, becomes current and selected
// (`soSemAtual`: only when the list has no current row).
void SelecionaAoEntrar(QTreeWidget *lista, bool soSemAtual = false);

// The period filters' date: its text format and its input mask.
inline const QString kDataFiltroSolicitacoes = QStringLiteral("dd/MM/yyyy");
inline const QString kMascaraFiltroSolicitacoes = QStringLiteral("99/99/9999;_");

// Today on the server's clock: that of `conhecida` (the session's) when valid, else asked of the server.
QDate HojeNoServidor(const QDateTime &conhecida, db::Connection *conn);

// Ends a list's load (the caller turned its updates off and cleared it): the rows in, the updates back on,
// and their count, "Quantidade: N", in `quantidade`.
void MostraLinhasCarregadas(QTreeWidget *lista, const QList<QTreeWidgetItem *> &itens, QLabel *quantidade);

// The status dot of a colour (12 × 12), drawn once per colour and shared.
QIcon BolinhaStatus(const QColor &cor);

// The legend below a list: each caption after its dot.
void LegendaStatus(QHBoxLayout *linha, QWidget *dono, const QList<QPair<QString, QColor>> &itens);

// The filter kind "CONTRATO" shown (the first field takes a contract number: its caption changes, no mask,
// the period's end hidden) or the request date (`mascara` restored, its text kept).
void MostraFiltroContrato(bool contrato, QLabel *rotulo, QLineEdit *filtro, QLabel *ate, QLineEdit *fim, const QString &mascara);

// The first of the fields that does not hold a valid date, with its message; a null field when all do.
std::pair<QLineEdit *, QString> DataInvalida(std::initializer_list<std::pair<QLineEdit *, QString>> campos);

} // namespace backoffice
