#pragma once
#include <QList>
// Lists both global-launch screens fill the same way: companies with an active branch, the service
// groups, the services of a group and the banks that send remittances.
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QTreeWidget;

namespace billing {

void MontaCbbEmpresasComFilial(QComboBox *cmb);
void MontaCbbGruposDeServico(QComboBox *cmb);
void MontaCbbBancosDeRemessa(QComboBox *cmb);
// Active administrative branches, of the regionals given and of the company (0: any), nothing ticked.
void MontaClbFiliaisAdm(QListWidget *clb, const QList<int> &regionais, int idEmpresa);
// Services of cntServico shown by the program, of the group chosen in `grupo`: description, current and
// new value (the current drawn in red), active; ticked as `todos` stands; the counter says what it counts.
void MontaLsvServicos(QTreeWidget *lsv, QComboBox *grupo, QCheckBox *todos, QLabel *contador, bool soAtivos);

} // namespace billing
