/*
 * Runs the dialog that links a Vevev to one role or to several. The constructor builds the
 * controls for both modes; FormShow then fills the lists and hides the role group that flMultiplo
 * rules out. Salvar reads the choices from the group in use, passes them to metas::GravaLinks and
 * closes with 1 on success, while cancelling closes with 2.
 */
#include "salesforce/telas/frmCadxvdCargoVevev.h"
#include "salesforce/metas/Metas.h"

#include "core/Local.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCadxvdCargoVevev::TfrmCadxvdCargoVevev(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmCadxvdCargoVevev"), QStringLiteral("Cadastro de Vevev / Cargo"), QSize(480, 460));
    // Constructing the layout with the group as parent installs it, which is why the code below
    // can use layout() on each group. Groups appear in the order of these calls.
    auto grupo = [&](const char *nome, const QString &titulo) {
        auto *g = new QGroupBox(titulo, this);
        g->setObjectName(QString::fromLatin1(nome));
        new QVBoxLayout(g);
        v->addWidget(g);
        return g;
    };
    QGroupBox *gbVevev = grupo("gbVevev", QStringLiteral("Vevev"));
    cbbVevev = Nomeado<QComboBox>(gbVevev, "cbbVevev");
    gbVevev->layout()->addWidget(cbbVevev);
    gbCargo = grupo("gbCargo", QStringLiteral("Cargo"));
    cbbCargo = Nomeado<QComboBox>(gbCargo, "cbbCargo");
    gbCargo->layout()->addWidget(cbbCargo);
    gbCargos = grupo("gbCargos", QStringLiteral("Cargo / Lotação"));
    clbCargos = Nomeado<QListWidget>(gbCargos, "clbCargos");
    chkMarcarTodos = Nomeado<QCheckBox>(gbCargos, "chkMarcarTodos", QStringLiteral("Marcar / Desmarcar Todos"));
    gbCargos->layout()->addWidget(clbCargos);
    gbCargos->layout()->addWidget(chkMarcarTodos);
    QGroupBox *gbLotacao = grupo("gbLotacao", QStringLiteral("Lotação"));
    cbbLotacao = Nomeado<QComboBox>(gbLotacao, "cbbLotacao");
    gbLotacao->layout()->addWidget(cbbLotacao);
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), 0, &btnSalvar, [this] { Salvar(); }},
                                     {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar,
                                      [this] { Fecha(2); }}}));
    connect(chkMarcarTodos, &QCheckBox::toggled, this, [this](bool marca) { ui::MarcaClb(clbCargos, marca); });
}

// The lists are filled here and not in the constructor because flMultiplo is set between
// construction and showing, and it decides whether the roles go into the check list or the combo.
void TfrmCadxvdCargoVevev::FormShow()
{
    TfrmSimples::FormShow();
    ui::MontaCbbNaChave(cbbVevev, QStringLiteral("select id, nmVevev from xvdVevev order by nmVevev"), QStringLiteral("id"),
                        QStringLiteral("nmVevev"), QStringLiteral("--ESCOLHA UM VEVEV"), 0);
    const QString cargos = QStringLiteral("select idCargo, nmCtps from dbFolha.folCargo order by nmCtps");
    if (flMultiplo) {
        db::Query q;
        q.setSQL(cargos);
        q.open();
        ui::MontaClb(QStringLiteral("idCargo"), QStringLiteral("nmCtps"), clbCargos, &q, true, true);
    } else {
        ui::MontaCbbNaChave(cbbCargo, cargos, QStringLiteral("idCargo"), QStringLiteral("nmCtps"), QStringLiteral("--ESCOLHA UM CARGO"), 0);
    }
    ui::MontaCbbNaChave(cbbLotacao, QStringLiteral("select idUnidadeFilial, dsUnidade from dbFolha.folUnidadeFilial order by dsUnidade"),
                        QStringLiteral("idUnidadeFilial"), QStringLiteral("dsUnidade"), QStringLiteral("--SEM LOTAÇÃO DEFINIDA"), 0);
    // The window shrinks by the height of the group that is hidden, but not below 200: from 460, a
    // group of 70 leaves 390, and one of 300 would leave 160 and so gives 200.
    QGroupBox *oculto = flMultiplo ? gbCargo : gbCargos;
    const int altura = oculto->sizeHint().height();
    gbCargo->setVisible(!flMultiplo);
    gbCargos->setVisible(flMultiplo);
    resize(width(), std::max(200, height() - altura));
}

void TfrmCadxvdCargoVevev::Salvar()
{
    const int vevev = ui::CbbChaveEscolhida(cbbVevev);
    if (vevev == 0) {
        Local->MSG_OK(QStringLiteral("Escolha um Vevev"), true);
        cbbVevev->setFocus();
        return;
    }
    // Both modes end in a list, so one save call serves both. Single mode always yields one
    // element, which is 0 when no role is chosen; multiple mode yields an empty list when nothing
    // is checked. The next test covers both cases, and isEmpty must come first because first()
    // needs an element.
    const QList<int> cargos = flMultiplo ? ui::MarcadosClb(clbCargos) : QList<int>{ui::CbbChaveEscolhida(cbbCargo)};
    if (cargos.isEmpty() || cargos.first() == 0) {
        Local->MSG_OK(QStringLiteral("Escolha o Cargo"), true);
        (flMultiplo ? static_cast<QWidget *>(clbCargos) : cbbCargo)->setFocus();
        return;
    }
    try {
        // The unit is not checked beforehand because its first entry, no unit defined, is a valid
        // answer. An exception here shows a message and returns before Fecha, so the dialog stays
        // open with the choices intact.
        metas::GravaLinks(vevev, cargos, ui::CbbChaveEscolhida(cbbLotacao));
    } catch (const std::exception &e) {
        Local->MSG_OK(flMultiplo ? QStringLiteral("Erro ao Salvar\r") + QString::fromUtf8(e.what()) : QStringLiteral("Erro ao Salvar"), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Salvo com Sucesso"));
    Fecha(1);
}
