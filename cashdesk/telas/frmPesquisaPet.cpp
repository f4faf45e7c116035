/*
 * Asks the pet survey for idContrato, which must be set before the answer is sent, and refuses to
 * close until it has been saved. The SIM/NÃO choice runs PossuiMudou, which opens or clears the
 * two dependent groups. btnResponderClick then checks the choices, saves them and sets
 * m_respondida, the flag FormClose looks at before it lets the form go.
 */
#include "cashdesk/telas/frmPesquisaPet.h"

#include "cashdesk/baixa/BaixaMensalidade.h"
#include "core/Local.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmPesquisaPet::TfrmPesquisaPet(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmPesquisaPet"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Pesquisa PET\nEssa pesquisa é importante favor perguntar ao cliente!"), this);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setAutoFillBackground(true);
    QPalette pt = titulo->palette();
    pt.setColor(QPalette::Window, Qt::white);
    titulo->setPalette(pt);
    v->addWidget(titulo);

    rgPossuiPet = new QGroupBox(QStringLiteral("POSSUI PET?"), this);
    rgPossuiPet->setObjectName(QStringLiteral("rgPossuiPet"));
    rgPossuiPet->setFocusPolicy(Qt::StrongFocus);
    auto *gp = new QGridLayout(rgPossuiPet);
    rbSim = new QRadioButton(QStringLiteral("SIM"), rgPossuiPet);
    rbNao = new QRadioButton(QStringLiteral("NÃO"), rgPossuiPet);
    gp->addWidget(rbSim, 0, 0);
    gp->addWidget(rbNao, 0, 1);
    grpPossui = new QButtonGroup(this);
    grpPossui->addButton(rbSim, 0);
    grpPossui->addButton(rbNao, 1);
    v->addWidget(rgPossuiPet);

    rgQual = new QGroupBox(QStringLiteral("QUAL?"), this);
    rgQual->setObjectName(QStringLiteral("rgQual"));
    rgQual->setFocusPolicy(Qt::StrongFocus);
    auto *gq = new QGridLayout(rgQual);
    rbCachorro = new QRadioButton(QStringLiteral("CACHORRO"), rgQual);
    rbGato = new QRadioButton(QStringLiteral("GATO"), rgQual);
    rbAmbos = new QRadioButton(QStringLiteral("AMBOS"), rgQual);
    rbOutros = new QRadioButton(QStringLiteral("OUTROS"), rgQual);
    grpQual = new QButtonGroup(this);
    int i = 0;
    // The counter gives both the grid cell and the button id: OUTROS is reached with i = 3, so it
    // lands in row 1, column 1 with id 3. Changing the order of this list changes the ids that
    // TipoEscolhido returns and that are saved.
    for (QRadioButton *b : {rbCachorro, rbGato, rbAmbos, rbOutros}) {
        gq->addWidget(b, i / 2, i % 2);
        grpQual->addButton(b, i++);
    }
    v->addWidget(rgQual);

    gbNomes = new QGroupBox(QStringLiteral("NOMES (opcional )?"), this);
    gbNomes->setObjectName(QStringLiteral("gbNomes"));
    mmoNomes = new QPlainTextEdit(gbNomes);
    mmoNomes->setObjectName(QStringLiteral("mmoNomes"));
    (new QVBoxLayout(gbNomes))->addWidget(mmoNomes);
    v->addWidget(gbNomes);

    btnResponder = new QPushButton(QStringLiteral("Responder"), this);
    btnResponder->setObjectName(QStringLiteral("btnResponder"));
    btnResponder->setAutoDefault(false);
    v->addWidget(btnResponder);

    rgQual->setEnabled(false);
    gbNomes->setEnabled(false);
    // idClicked comes from clicks, not from setChecked(), so code that sets rbSim or rbNao
    // directly must call PossuiMudou itself.
    connect(grpPossui, &QButtonGroup::idClicked, this, [this] { PossuiMudou(); });
    connect(btnResponder, &QPushButton::clicked, this, &TfrmPesquisaPet::btnResponderClick);
}

void TfrmPesquisaPet::PossuiMudou()
{
    const bool sim = rbSim->isChecked();
    rgQual->setEnabled(sim);
    gbNomes->setEnabled(sim);
    QPalette p = mmoNomes->palette();
    // The memo takes the form's button colour while it is closed to typing, and the normal base
    // colour again on SIM.
    p.setColor(QPalette::Base, palette().color(sim ? QPalette::Base : QPalette::Button));
    mmoNomes->setPalette(p);
    if (!sim) {
        // "NÃO" forgets what was chosen before.
        grpQual->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for this loop and restored after it.
        for (QAbstractButton *b : grpQual->buttons())
            b->setChecked(false);
        grpQual->setExclusive(true);
        mmoNomes->clear();
    }
}

int TfrmPesquisaPet::TipoEscolhido() const
{
    return grpQual->checkedId();
}

// Checks from the first question down and puts the focus on the group that lacks an answer. The
// kind is required only with SIM; after a click on NÃO, PossuiMudou has cleared the rest, so the
// save gets false, -1 and an empty text.
void TfrmPesquisaPet::btnResponderClick()
{
    if (!rbSim->isChecked() && !rbNao->isChecked()) {
        Local->MSG_OK(QStringLiteral("Informe se o Clinete Possui Ou No PET!"), true);
        rgPossuiPet->setFocus();
        return;
    }
    const bool flPet = rbSim->isChecked();
    if (flPet && TipoEscolhido() < 0) {
        Local->MSG_OK(QStringLiteral("Informe Qual PET Possui!"), true);
        rgQual->setFocus();
        return;
    }
    try {
        cashdesk::GravaPesquisaPet(Local->Sessao(), idContrato, flPet, TipoEscolhido(), mmoNomes->toPlainText());
    } catch (const std::exception &) {
        // A failed save leaves m_respondida false and the choices in place, so the operator can
        // press the button again.
        Local->MSG_OK(QStringLiteral("Erro ao Registrar Pesquisa"));
        rgPossuiPet->setFocus();
        return;
    }
    Local->MSG_OK(QStringLiteral("Pesquisa Registrada com Sucesso!"));
    // Must be set before Fecha(1), since FormClose cancels a close while it is false.
    m_respondida = true;
    Fecha(1);
}

// The base form sees the key first; F4 and Esc are zeroed afterwards, so the caller gets them back
// as handled.
void TfrmPesquisaPet::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_F4 || Key == Qt::Key_Escape)
        Key = 0;
}

// caNone cancels the close, whichever way it was asked for, until an answer has been saved.
void TfrmPesquisaPet::FormClose(TCloseAction &Action)
{
    if (!m_respondida)
        Action = caNone;
}
