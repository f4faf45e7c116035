/*
 * Implements the form that maintains user groups, mostly by describing its table, fields and grid
 * columns to the base class. The group's system is the exception: its id lives in idSistema, and a
 * read-only edit shows the matching name. SetFields loads the id from the current row, the picker
 * replaces it, and SetInsert and SetUpdate send it to the procedures. EscolheSistema is a free
 * function, so it can be used outside this form.
 */
#include "admin/grupos/frmCadVevev.h"
#include "admin/grupos/ListaMarcavel.h"
#include "core/ListaCadastro.h"
#include "core/MetadadosTelas.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolButton>

QV_REGISTRA_TELA(TfrmCadVevev);

TfrmCadVevev::TfrmCadVevev(QWidget *parent) : TfrmCad_SPDescrito(parent)
{
    // The left join keeps groups that have no system; their Sistema column is null. The closing
    // "Where 1 = 1" lets a condition be appended with "and" without first testing whether a where
    // clause exists.
    Descreve({"segVevev", "idVevev", "SPIsegVevev", "SPUsegVevev", "SPDsegVevev"}, "G.idSistema, G.nmVevev",
             " Select G.idVevev, G.nmVevev, G.dsVevev, G.idSistema, G.flExclusao,"
             "        G.nmVevev as Nome,"
             "        case G.flExclusao when 0 then 'Inclusão' when 1 then 'Exclusão' end as Tipo,"
             "        S.nmSistema as Sistema, G.dsVevev as Descricao"
             " From segVevev G left join segSistema S on S.idSistema = G.idSistema"
             " Where 1 = 1");

    // The system is chosen through its picker; the other fields are declared.
    EdtSistema = new QLineEdit(tbsDados);
    EdtSistema->setObjectName(QStringLiteral("EdtSistema"));
    EdtSistema->setReadOnly(true);
    BtnSistema = new QToolButton(tbsDados);
    BtnSistema->setObjectName(QStringLiteral("BtnSistema"));
    BtnSistema->setText(QStringLiteral("..."));
    FormularioDados()->addRow(QStringLiteral("Sistema"), EdtSistema);
    connect(BtnSistema, &QToolButton::clicked, this, [this] { btnSistemaClick(); });
    EdtNmVevev = CampoTexto(QStringLiteral("nmVevev"), QStringLiteral("Nome"));
    EdtNmVevev->setObjectName(QStringLiteral("EdtNmVevev"));
    EdtDsVevev = CampoTexto(QStringLiteral("dsVevev"), QStringLiteral("Descrição"));
    EdtDsVevev->setObjectName(QStringLiteral("EdtDsVevev"));
    for (const char *c : {"nmVevev", "dsVevev"})
        CampoDescrito(QLatin1String(c)).apara = true;
    // The two rows are literals, so no table is read. Their keys must agree with the case
    // expression in the grid query: 0 is "Inclusão" and 1 is "Exclusão".
    cmbFlExclusao = CampoLista(QStringLiteral("flExclusao"), QStringLiteral("Tipo"),
                               QStringLiteral("select 0 as chave, 'Inclusão' as texto union all select 1, 'Exclusão'"));
    cmbFlExclusao->setObjectName(QStringLiteral("cmbFlExclusao"));
    CampoDescrito(QStringLiteral("flExclusao")).nuloSeVazio = false;   // 0 is "Inclusão"
    AdicionaBuscaPorColuna(QStringLiteral("Nome"), QStringLiteral("G.nmVevev"));
    AdicionaColunaGrade(QStringLiteral("Nome"), QStringLiteral("Nome"), 200);
    AdicionaColunaGrade(QStringLiteral("Tipo"), QStringLiteral("Tipo"), 70);
    AdicionaColunaGrade(QStringLiteral("Sistema"), QStringLiteral("Sistema"), 200);
    AdicionaColunaGrade(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 300);
}

void TfrmCadVevev::FormShow()
{
    TfrmCad_SP::FormShow();
    // The button's parent shows whether it already sits inside the edit, so a later show does not
    // place it a second time.
    if (BtnSistema->parentWidget() != EdtSistema)
        Local->BtnEdit(EdtSistema, BtnSistema);
}

// Editing a group can change what its members may do, hence the permissions are applied again
// after closing.
void TfrmCadVevev::FormClose(TCloseAction &Action)
{
    TfrmCad_SP::FormClose(Action);
    ReaplicaPermissoesDoUsuario(*Local);
}

void TfrmCadVevev::RetornaDados()
{
    TfrmCad_SP::RetornaDados();
    // EdtSistema is not a described field, so its text has to be refreshed separately from
    // idSistema.
    MostraSistema();
}

void TfrmCadVevev::MostraSistema()
{
    // With no system (id 0) the edit is cleared and no query runs.
    EdtSistema->setText(idSistema > 0 ? Local->Volte(QStringLiteral("select nmSistema from segSistema where idSistema = :id"),
                                                     QStringLiteral("nmSistema"), QVariantMap{{QStringLiteral("id"), idSistema}})
                                            .toString().trimmed()
                                      : QString());
}

void TfrmCadVevev::tbsListaShow()
{
    TfrmCad_SP::tbsListaShow();
    dbg->setColumnWidth(0, 200);
}

void TfrmCadVevev::SetInsert()
{
    TfrmCad_SP::SetInsert();
    // An id of 0 is sent as null, not as 0: idSistema 7 sends 7, idSistema 0 sends null. SetUpdate
    // follows the same rule.
    SPI.addParam(QStringLiteral("idSistema"), db::ParamDir::In, idSistema > 0 ? QVariant(idSistema) : QVariant());
}

void TfrmCadVevev::SetUpdate()
{
    TfrmCad_SP::SetUpdate();
    SPU.addParam(QStringLiteral("idSistema"), db::ParamDir::In, idSistema > 0 ? QVariant(idSistema) : QVariant());
}

void TfrmCadVevev::SetFields()
{
    TfrmCad_SP::SetFields();
    // Without a current row there is no idSistema to read, so the method stops before touching the
    // field.
    if (QRY.isEmpty() || QRY.eof())
        return;
    idSistema = QRY.fieldByName(QStringLiteral("idSistema")).asInteger();
    MostraSistema();
}

void TfrmCadVevev::Foco()
{
    EdtSistema->setFocus();
    EdtSistema->selectAll();
}

void TfrmCadVevev::btnSistemaClick()
{
    const int id = EscolheSistema(this);
    // A cancelled choice returns 0 and leaves the present system as it was.
    if (id > 0) {
        idSistema = id;
        MostraSistema();
    }
}

// When the registry form exists it is opened as a picker, 25 pixels right of the window's left
// edge, and the chosen id is read from Local->Coringa only if the form ended with mrOk. Otherwise
// a plain list is offered, and the id is the second half of the first chosen pair.
int EscolheSistema(QWidget *janela)
{
    if (Telas::existe(QStringLiteral("TfrmCadSistema"))) {
        QWidget *frm = Telas::cria(QStringLiteral("TfrmCadSistema"));
        const QPoint origem = janela->mapToGlobal(QPoint(25, 0));
        if (Local->MostraFormSP(frm, true, false, origem.x(), origem.y()) == mrOk)
            return Local->Coringa.toInt();
        return 0;
    }
    QList<QPair<QString, int>> escolhidos;
    if (!Local->EscolherItensDoListView(QStringLiteral("Sistemas"), QStringLiteral("Selecione o sistema"),
                                        {QStringLiteral("Sistema")}, {300},
                                        QStringLiteral("select idSistema, nmSistema from segSistema order by nmSistema"),
                                        escolhidos, false))
        return 0;
    return escolhidos.isEmpty() ? 0 : escolhidos.first().second;
}
