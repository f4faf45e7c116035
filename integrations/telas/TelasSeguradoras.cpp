/*
 * Builds the small widgets and dialogs the insurer-file screens have in common and runs their
 * recurring checks. The helpers create and configure, leaving signals to the caller; only Botao
 * and BotoesDeArquivo also place what they build in a layout. The checks on typed or chosen input
 * show their own message, so a caller has only to stop on false, null or 0.
 */
#include "integrations/telas/TelasSeguradoras.h"

#include "core/Geral.h"
#include "core/ui/Avisos.h"
#include "core/ui/PecasDialogo.h"
#include "integrations/seguradoras/ArquivosMAPFRE.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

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
    auto *e = Nomeado<QLineEdit>(pai, nome);
    e->setInputMask(mascara);
    e->setMaximumWidth(100);
    return e;
}

QLineEdit *Texto(QWidget *pai, const char *nome, const QString &texto)
{
    auto *e = Nomeado<QLineEdit>(pai, nome, texto);
    e->setMaxLength(20);
    e->setMaximumWidth(100);
    return e;
}

QPushButton *Botao(QWidget *pai, QBoxLayout *linha, const char *nome, const QString &texto)
{
    auto *b = Nomeado<QPushButton>(pai, nome, texto);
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
    // `arquivo` is written only after this test, so a cancelled dialog leaves the caller's value
    // as it was.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return false;
    arquivo = d.selectedFiles().first();
    return true;
}

// Moves the bar on each call but rewrites the text only on some. A bar whose maximum is 0 gets no
// text, which also avoids a division by zero.
void Avanca(QProgressBar *barra, QLabel *status, int feitos)
{
    barra->setValue(feitos);
    // Every tenth step, and the last one: a finished run reads 100 %.
    if ((feitos % 10 == 0 || feitos >= barra->maximum()) && barra->maximum() > 0) {
        // 30 of 80 gives 100.0 * 30 / 80 = 37.5, shown as 37.50%.
        status->setText(QStringLiteral("Progresso... %1%").arg(QString::number(100.0 * feitos / barra->maximum(), 'f', 2)));
        // Lets the label repaint while the run holds the interface thread; clicks and keys wait,
        // so they can't start something else halfway.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void BotoesDeArquivo(QWidget *pai, QBoxLayout *v, QPushButton *&gerar, QPushButton *&salvar, QPushButton *&excluir)
{
    auto *b = new QHBoxLayout;
    gerar = Botao(pai, b, "btnGerarArquivo", QStringLiteral("Gerar Arquivo"));
    salvar = Botao(pai, b, "btnSalvar", QStringLiteral("Salvar"));
    excluir = Botao(pai, b, "btnExcluirArquivo", QStringLiteral("Excluir Arquivo"));
    b->addStretch();
    v->addLayout(b);
}

bool ChecaCompetencia(QLineEdit *edt)
{
    if (seguradoras::CompetenciaValida(edt->text()))
        return true;
    TAvisos::Programa().Erro(QStringLiteral("A competência digitada é inválida."));
    edt->setFocus();
    return false;
}

QTreeWidgetItem *ArquivoEscolhido(QTreeWidget *lista, const QString &acao)
{
    QTreeWidgetItem *it = lista->currentItem();
    if (!it)
        TAvisos::Programa().Erro(QStringLiteral("Selecione um arquivo para %1.").arg(acao));
    return it;
}

// 0 means no deletion, so the caller must have stored a non-zero key under Qt::UserRole of column
// 0.
int ArquivoAExcluir(QTreeWidget *lista)
{
    QTreeWidgetItem *it = ArquivoEscolhido(lista, QStringLiteral("excluir"));
    if (!it || !TAvisos::Programa().SimNao(QStringLiteral("Deseja realmente excluir este arquivo?")))
        return 0;
    return it->data(0, Qt::UserRole).toInt();
}

} // namespace telasseguradoras
