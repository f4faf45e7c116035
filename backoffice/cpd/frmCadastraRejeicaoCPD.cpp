/*
 * Collects rejection types, one reason and two permission flags without writing anything to the
 * database. The type combo is loaded when the form is shown; Adicionar copies the chosen type into
 * the list with its id in the item's data, and Gravar closes with 1 once the list has a row. The
 * results stay in the widgets, so the dialog object must outlive its closing until they have been
 * read.
 */
#include "backoffice/cpd/frmCadastraRejeicaoCPD.h"

#include "core/Local.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmCadastraRejeicaoCPD::TfrmCadastraRejeicaoCPD(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmCadastraRejeicaoCPD"), QStringLiteral("Cadastrar Rejeições"),
                                   QSize(520, 460));
    auto *linha = new QHBoxLayout;
    auto *rotulo = new QLabel(QStringLiteral("Tipo da Rejeição"), this);
    cbbTipoRejeicao = new QComboBox(this);
    cbbTipoRejeicao->setObjectName(QStringLiteral("cbbTipoRejeicao"));
    rotulo->setBuddy(cbbTipoRejeicao);
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    linha->addWidget(rotulo);
    linha->addWidget(cbbTipoRejeicao, 1);
    linha->addWidget(btnAdicionar);
    v->addLayout(linha);

    lsvTipos = ui::NovaListaDeLinhas(this, {QStringLiteral("Tipo de Rejeição Adicionada")});
    lsvTipos->setObjectName(QStringLiteral("lsvTipos"));
    lsvTipos->setEditTriggers(QAbstractItemView::NoEditTriggers);   // items are neither edited nor removed
    v->addWidget(lsvTipos, 1);

    v->addWidget(new QLabel(QStringLiteral("Motivo da Rejeição"), this));
    mmoDsRejeicao = new QPlainTextEdit(this);
    mmoDsRejeicao->setObjectName(QStringLiteral("mmoDsRejeicao"));
    v->addWidget(mmoDsRejeicao, 1);
    chkRetorno = new QCheckBox(QStringLiteral("Permitir Retorno"), this);
    chkRetorno->setObjectName(QStringLiteral("chkRetorno"));
    chkPermiteRetornoVendedor = new QCheckBox(QStringLiteral("Permitir Alterar Representante"), this);
    chkPermiteRetornoVendedor->setObjectName(QStringLiteral("chkPermiteRetornoVendedor"));
    v->addWidget(chkRetorno);
    v->addWidget(chkPermiteRetornoVendedor);

    // Cancelar closes with 2 at once, while Gravar goes through btnGravarClick, which can refuse
    // to close.
    v->addLayout(LinhaDeFecho(this,
                              {{QStringLiteral("btnGravar"), QStringLiteral("Gravar"), 0, &btnGravar, [this] { btnGravarClick(); }},
                               {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar, [this] { Fecha(2); }}},
                              true));

    connect(btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
}

void TfrmCadastraRejeicaoCPD::FormShow()
{
    TfrmSimples::FormShow();
    db::Query q;
    q.setSQL(QStringLiteral("select idTipoRejeicao, dsTipoRejeicao from cpdTipoRejeicao order by dsTipoRejeicao"));
    ui::MontaCbb(QStringLiteral("--ESCOLHA UM TIPO--"), QStringLiteral("idTipoRejeicao"), QStringLiteral("dsTipoRejeicao"),
                 cbbTipoRejeicao, &q, true);
}

void TfrmCadastraRejeicaoCPD::btnAdicionarClick()
{
    const int id = ui::CbbChaveEscolhida(cbbTipoRejeicao);
    // Index 0 is the "--ESCOLHA UM TIPO--" row and -1 is a combo with nothing selected, so both
    // are refused; the id test also stops a row without a positive key.
    if (cbbTipoRejeicao->currentIndex() <= 0 || id <= 0) {
        Local->MSG_OK(QStringLiteral("Informe o Tipo De Rejeição a Ser Adicionada"), true);
        return;
    }
    // Passing lsvTipos as parent appends the row and gives the tree ownership of it.
    auto *item = new QTreeWidgetItem(lsvTipos, {cbbTipoRejeicao->currentText()});
    item->setData(0, Qt::UserRole, id);
}

void TfrmCadastraRejeicaoCPD::btnGravarClick()
{
    // The list counts, not the combo: a type chosen but not yet added leaves the count at 0, and
    // the dialog stays open.
    if (lsvTipos->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("Adicione Pelo Menos um tipo de rejeição"));
        return;
    }
    Fecha(1);
}

// Returns the ids in the order they were added, repeats included: adding 3, 7 and 3 gives 3, 7, 3.
QList<int> TfrmCadastraRejeicaoCPD::TiposEscolhidos() const
{
    QList<int> ids;
    for (int i = 0; i < lsvTipos->topLevelItemCount(); ++i)
        ids << lsvTipos->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    return ids;
}
