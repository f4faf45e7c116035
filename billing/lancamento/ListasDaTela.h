#pragma once
#include "core/ui/WidgetsQt.h"

#include <QList>
#include <QString>
#include <QStringList>
// Lists the global-launch screens (and the pre-generation report) fill the same way: companies with an
// active branch, regionals and administrative branches, the service groups, the services of a group and
// the banks that send remittances.
namespace db { class Query; }

namespace billing {

// " and <coluna> = any(:<nome>)" with the keys bound to q under nome; empty (no condition, nothing
// bound) when there are no keys. The branch filters of the launch screens and the pre-generation.
QString FiltraPorChaves(db::Query &q, const QString &coluna, const QString &nome, const QList<int> &chaves);

void MontaCbbEmpresasComFilial(QComboBox *cmb);
// The active saved branch lists after "-- SEM FILTRO --", `selecionar` chosen; the box is kept as wide as
// its longest name.
void MontaCbbListasLancamento(QComboBox *cmb, int selecionar);
void MontaCbbGruposDeServico(QComboBox *cmb);
void MontaCbbBancosDeRemessa(QComboBox *cmb);
// Active regionals.
void MontaClbRegionais(QListWidget *clb);
// Active administrative branches, of the regionals given and of the company (0: any), nothing ticked.
void MontaClbFiliaisAdm(QListWidget *clb, const QList<int> &regionais, int idEmpresa);
// Fills a check list view from an open query, every row unticked: the key in the item's data, then the
// texts of the columns.
void PreencheLsvMarcavel(QTreeWidget *lsv, db::Query &q, const QString &chave, const QStringList &campos);
// The branches of an open query (idFilial, nmFilial, sgEstado) in the list view, counted in `contador`.
void MontaLsvFiliais(QTreeWidget *lsv, QLabel *contador, db::Query &q);
// Services of cntServico shown by the program, of the group chosen in `grupo`: description, current and
// new value (the current drawn in red), active; ticked as `todos` stands; the counter says what it counts.
void MontaLsvServicos(QTreeWidget *lsv, QComboBox *grupo, QCheckBox *todos, QLabel *contador, bool soAtivos);
// Active branches of a line of business (1 plans, 2 cemetery) for the booklet launch lines, of the company
// and saved list given (0: any): "nmFilial - sgEstado", idFilial as the key and the abbreviation in
// role kPapelAbreviacao; the first selected; `contador` (optional) says "Qtd Filiais: n". The query's text
// is kept under `nomeSQL`.
inline constexpr int kPapelAbreviacao = 0x0100 + 7;
void MontaCbbFiliaisDeLancamento(QComboBox *cmb, QLabel *contador, int idRamo, int idEmpresa, int idLista,
                                 const QString &nomeSQL);

} // namespace billing
