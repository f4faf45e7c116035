#include "integrations/telas/TelasSeguradoras.h"

#include "core/Geral.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace telasseguradoras {

QLabel *Titulo(QWidget *pai, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    l->setFont(f);
    return l;
}

QLineEdit *Mascara(QWidget *pai, const char *nome, const QString &mascara)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setInputMask(mascara);
    e->setMaximumWidth(100);
    return e;
}

QLineEdit *Texto(QWidget *pai, const char *nome, const QString &texto)
{
    auto *e = new QLineEdit(texto, pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(20);
    e->setMaximumWidth(100);
    return e;
}

QPushButton *Botao(QWidget *pai, QBoxLayout *linha, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    linha->addWidget(b);
    return b;
}

bool PedePasta(QString &pasta)
{
    return TGeral::SelectDirectory(QStringLiteral("Selecione a pasta onde o arquivo será salvo"), QString(), pasta);
}

bool PedeArquivoTxt(QString &arquivo)
{
    QFileDialog d(QApplication::activeWindow(), QString(), QString(), QStringLiteral("Arquivos TXT (*.txt)"));
    d.setDefaultSuffix(QStringLiteral("txt"));
    d.setFileMode(QFileDialog::ExistingFile);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return false;
    arquivo = d.selectedFiles().first();
    return true;
}

void Avanca(QProgressBar *barra, QLabel *status, int feitos)
{
    barra->setValue(feitos);
    if (feitos % 10 == 0 && barra->maximum() > 0) {
        status->setText(QStringLiteral("Progresso... %1%").arg(QString::number(100.0 * feitos / barra->maximum(), 'f', 2)));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace telasseguradoras
