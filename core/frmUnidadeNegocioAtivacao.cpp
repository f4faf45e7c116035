/*
 * Asks which branch this computer belongs to and keeps the answer in the settings file. The
 * constructor fills the combo from the database, and btnOKClick stores the chosen key through
 * RegistraFilial. FilialRegistrada reads it back from the same section and key.
 */
#include "core/frmUnidadeNegocioAtivacao.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/db/Query.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shared by the read and the write, which must use the same key.
const QString kChave = QStringLiteral("FilialDoComputador");
}

int TfrmUnidadeNegocioAtivacao::FilialRegistrada()
{
    // The section is the system's name, so each system keeps its own branch.
    return Local->Ini->ReadInteger(Local->nmSistema, kChave, 0);
}

void TfrmUnidadeNegocioAtivacao::RegistraFilial(int idFilial)
{
    Local->Ini->WriteInteger(Local->nmSistema, kChave, idFilial);
}

TfrmUnidadeNegocioAtivacao::TfrmUnidadeNegocioAtivacao(QWidget *parent) : TfrmSimplesBase(parent)
{
    setWindowTitle(QStringLiteral("Filial deste Computador"));
    auto *v = new QVBoxLayout(this);
    lblExplicacao = new QLabel(QStringLiteral("Escolha a filial onde fica este computador: ela fica gravada nele e identifica "
                                              "a filial do computador em todos os logins."),
                               this);
    v->addWidget(lblExplicacao);
    cmbFilial = new QComboBox(this);
    cmbFilial->setMinimumWidth(320);
    v->addWidget(cmbFilial);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    v->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &TfrmUnidadeNegocioAtivacao::btnOKClick);
    db::Query q;
    q.setSQL(QStringLiteral("select idFilial, nmFilial from fnFiliaisPreLogin() where not flDesativado order by nmFilial"));
    ui::MontaCbb(QStringLiteral(" -- SELECIONE A FILIAL DESTE COMPUTADOR -- "), QStringLiteral("idFilial"),
                    QStringLiteral("nmFilial"), cmbFilial, &q, true);
    // Entry 0 is the prompt, so nothing is chosen beforehand.
    cmbFilial->setCurrentIndex(0);
}

void TfrmUnidadeNegocioAtivacao::btnOKClick()
{
    // Covers the prompt (0) and a combo without a current entry (-1).
    if (cmbFilial->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione a Filial deste computador."), true);
        return;
    }
    RegistraFilial(ui::CbbChave(cmbFilial));
    accept();
}
