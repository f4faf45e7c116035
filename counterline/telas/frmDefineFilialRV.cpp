/*
 * Lets the user give one branch the top-up permission from another, or remove it. The constructor
 * only builds the widgets and connects the buttons; showing the form fills the three combos
 * through MontaListas. Each button handler reads branch ids from the combos' item data, stops with
 * a message if one is missing, and then calls LiberaFilial or RemoveFilial. A success refills all
 * the combos, while a failure leaves them as they are.
 */
#include "counterline/telas/frmDefineFilialRV.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"
#include "counterline/recargas/FiliaisRV.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace recargas;

namespace {

const QString kEscolha = QStringLiteral("-- ESCOLHA UMA FILIAL");

// The first entry carries id 0, meaning no choice, and real ids follow as item data. Branches with
// ids 3 and 8 give the data 0, 3, 8; an empty list leaves just the first entry.
void preencheCombo(QComboBox *cbb, const QList<FilialNome> &filiais)
{
    cbb->clear();
    cbb->addItem(kEscolha, 0);
    for (const FilialNome &f : filiais)
        cbb->addItem(f.second, f.first);
    // A refill drops the earlier choice, so another click without choosing again stops at the
    // handlers' id checks.
    cbb->setCurrentIndex(0);
}

} // namespace

TfrmDefineFilialRV::TfrmDefineFilialRV(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmDefineFilialRV"), QStringLiteral("Associação de Filias RV"), QSize(760, 260));
    SetTag(this, 109000006);
    auto *h = new QHBoxLayout;
    auto *esq = new QGroupBox(QStringLiteral("Definição de Filial pra Recargas RV"), this);
    auto *ev = new QVBoxLayout(esq);
    ev->addWidget(new QLabel(QStringLiteral("Filial Não Associada:"), esq));
    cbbFilialNaoDefinida = Nomeado<QComboBox>(esq, "cbbFilialNaoDefinida");
    ev->addWidget(cbbFilialNaoDefinida);
    ev->addWidget(new QLabel(QStringLiteral("Filial que irá passar os Dados"), esq));
    cbbFilialDefinida = Nomeado<QComboBox>(esq, "cbbFilialDefinida");
    ev->addWidget(cbbFilialDefinida);
    btnAtualiza = Nomeado<QPushButton>(esq, "btnAtualiza", QStringLiteral("Definir Filial"));
    ev->addWidget(btnAtualiza);
    ev->addStretch();
    h->addWidget(esq);
    auto *dir = new QGroupBox(QStringLiteral("Remoção de Filial Para Recargas RV"), this);
    auto *dv = new QVBoxLayout(dir);
    dv->addWidget(new QLabel(QStringLiteral("Filial Associada Para Remover:"), dir));
    cbbFilialRemover = Nomeado<QComboBox>(dir, "cbbFilialRemover");
    dv->addWidget(cbbFilialRemover);
    btnRemover = Nomeado<QPushButton>(dir, "btnRemover", QStringLiteral("Remover Filial"));
    dv->addWidget(btnRemover);
    dv->addStretch();
    h->addWidget(dir);
    v->addLayout(h, 1);
    connect(btnAtualiza, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAtualizaClick(); }); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnRemoverClick(); }); });
}

void TfrmDefineFilialRV::FormShow()
{
    TfrmSimples::FormShow();
    // Filling here rather than in the constructor reads the branches again whenever this hook
    // runs.
    ExecutaAcao([this] { MontaListas(); });
}

void TfrmDefineFilialRV::MontaListas()
{
    preencheCombo(cbbFilialNaoDefinida, FiliaisRecarga(false));
    // One read feeds both combos, so the source and removal choices show the same set.
    const QList<FilialNome> permitidas = FiliaisRecarga(true);
    preencheCombo(cbbFilialDefinida, permitidas);
    preencheCombo(cbbFilialRemover, permitidas);
}

void TfrmDefineFilialRV::btnAtualizaClick()
{
    // currentData() is invalid when a combo has no current item, and toInt() turns that into 0, so
    // the checks below also cover an unfilled combo.
    const int destino = cbbFilialNaoDefinida->currentData().toInt();
    const int origem = cbbFilialDefinida->currentData().toInt();
    if (destino <= 0) {
        Local->MSG_OK(QStringLiteral("Escolha A Filial Que Irá Receber os Dados!"), true);
        cbbFilialNaoDefinida->setFocus();
        return;
    }
    if (origem <= 0) {
        Local->MSG_OK(QStringLiteral("Escolha A Filial Que Irá Passar os Dados!"), true);
        cbbFilialDefinida->setFocus();
        return;
    }
    // Both arguments are plain ints, so swapping them would still compile: the receiving branch
    // goes first, the one passing its data second.
    if (LiberaFilial(destino, origem)) {
        Local->MSG_OK(QStringLiteral("Filial Liberada com Sucesso!"));
        MontaListas();
    } else {
        Local->MSG_OK(QStringLiteral("Erro ao Liberar Filial!"));
        // Without a refill here both choices stay selected, so the user can try again at once.
        cbbFilialNaoDefinida->setFocus();
    }
}

void TfrmDefineFilialRV::btnRemoverClick()
{
    const int filial = cbbFilialRemover->currentData().toInt();
    if (filial <= 0) {
        Local->MSG_OK(QStringLiteral("Escolha A Filial Que Irá Perder A permissão de Realizar Recarga!"), true);
        cbbFilialRemover->setFocus();
        return;
    }
    if (RemoveFilial(filial)) {
        Local->MSG_OK(QStringLiteral("Filial Removida com Sucesso!"));
        MontaListas();
    } else {
        Local->MSG_OK(QStringLiteral("Erro ao Remover Filial!"));
        cbbFilialRemover->setFocus();
    }
}

QV_REGISTRA_TELA(TfrmDefineFilialRV);
