#pragma once
// Lists both global-launch screens fill the same way: companies with an active branch, the service
// groups, the services of a group and the banks that send remittances.
class QCheckBox;
class QComboBox;
class QLabel;
class QTreeWidget;

namespace billing {

void MontaCbbEmpresasComFilial(QComboBox *cmb);
void MontaCbbGruposDeServico(QComboBox *cmb);
void MontaCbbBancosDeRemessa(QComboBox *cmb);
// Services of cntServico shown by the program, of the group chosen in `grupo`: description, current and
// new value (the current drawn in red), active; ticked as `todos` stands; the counter says what it counts.
void MontaLsvServicos(QTreeWidget *lsv, QComboBox *grupo, QCheckBox *todos, QLabel *contador, bool soAtivos);

} // namespace billing
