#pragma once
// Pieces the insurer-file screens share: the bold heading, labelled edits, buttons in a row, the folder and
// file choices and the progress of a run.
#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace telasseguradoras {

QLabel *Titulo(QWidget *pai, const QString &texto);
QLineEdit *Mascara(QWidget *pai, const char *nome, const QString &mascara);
QLineEdit *Texto(QWidget *pai, const char *nome, const QString &texto);
QPushButton *Botao(QWidget *pai, QBoxLayout *linha, const char *nome, const QString &texto);
// "Selecione a pasta onde o arquivo será salvo"; false when cancelled.
bool PedePasta(QString &pasta);
// A text file to read ("Arquivos TXT (*.txt)"); false when cancelled.
bool PedeArquivoTxt(QString &arquivo);
// "Progresso... 12.50%" every tenth step.
void Avanca(QProgressBar *barra, QLabel *status, int feitos);

// The generated-files screens' buttons "Gerar Arquivo", "Salvar" and "Excluir Arquivo" in a row added to `v`.
void BotoesDeArquivo(QWidget *pai, QBoxLayout *v, QPushButton *&gerar, QPushButton *&salvar, QPushButton *&excluir);
// The competence typed in `edt` (MM/yyyy); when invalid, says so, focuses it and returns false.
bool ChecaCompetencia(QLineEdit *edt);
// The file chosen in `lista`; none: "Selecione um arquivo para <acao>." and null.
QTreeWidgetItem *ArquivoEscolhido(QTreeWidget *lista, const QString &acao);
// The key of the file chosen in `lista` once the deletion is confirmed; 0 when none or not confirmed.
int ArquivoAExcluir(QTreeWidget *lista);

} // namespace telasseguradoras
