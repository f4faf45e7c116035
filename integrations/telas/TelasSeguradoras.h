#pragma once
// Pieces the insurer-file screens share: the bold heading, labelled edits, buttons in a row, the folder and
// file choices and the progress of a run.
#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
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

} // namespace telasseguradoras
