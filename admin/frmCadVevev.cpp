/*
 * Maintains the user groups of segVevev: name, description, system and whether the group is of the
 * inclusion or exclusion type. MontaQry feeds the grid and SetFields, while preenche hands the
 * same fields back to the insert and update procedures. The system is held as the number idSistema
 * and shown as text in a read-only edit, so every change of the number must be followed by
 * RetornaDados. Closing the screen re-applies the logged user's permissions. EscolheSistema is a
 * free function that other screens can call with their own window.
 */
#include "admin/frmCadVevev.h"
#include "admin/ListaMarcavel.h"
#include "core/ui/ListaCadastro.h"
#include "core/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/MessageSink.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolButton>

QV_REGISTRA_TELA(TfrmCadVevev);

TfrmCadVevev::TfrmCadVevev(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadVevev"));
    setWindowTitle(QStringLiteral("Cadastro de Grupos"));
    DefineTabela(QStringLiteral("segVevev"), QStringLiteral("idVevev"));
    DefineOperacoes(105013000);
    cmbLocalizaPor->addItem(QStringLiteral("Nome"));

    auto *f = new QFormLayout(tbsDados);
    EdtSistema = new QLineEdit(tbsDados);
    EdtSistema->setObjectName(QStringLiteral("EdtSistema"));
    // The system name cannot be typed: it comes from idSistema, which btnSistemaClick or SetFields
    // sets.
    EdtSistema->setReadOnly(true);
    BtnSistema = new QToolButton(tbsDados);
    BtnSistema->setObjectName(QStringLiteral("BtnSistema"));
    BtnSistema->setText(QStringLiteral("..."));
    EdtNmVevev = new QLineEdit(tbsDados);
    EdtNmVevev->setObjectName(QStringLiteral("EdtNmVevev"));
    EdtNmVevev->setMaxLength(100);
    EdtDsVevev = new QLineEdit(tbsDados);
    EdtDsVevev->setObjectName(QStringLiteral("EdtDsVevev"));
    EdtDsVevev->setMaxLength(250);
    cmbFlExclusao = new QComboBox(tbsDados);
    cmbFlExclusao->setObjectName(QStringLiteral("cmbFlExclusao"));
    // The item order is the stored value: index 0 is "Inclusão" and 1 is "Exclusão". The case in
    // MontaQry, preenche and SetFields all depend on it.
    cmbFlExclusao->addItems({QStringLiteral("Inclusão"), QStringLiteral("Exclusão")});
    f->addRow(QStringLiteral("Sistema"), EdtSistema);
    f->addRow(QStringLiteral("Nome"), EdtNmVevev);
    f->addRow(QStringLiteral("Descrição"), EdtDsVevev);
    f->addRow(QStringLiteral("Tipo"), cmbFlExclusao);
    connect(BtnSistema, &QToolButton::clicked, this, [this] { btnSistemaClick(); });

    SPI.setProcName(QStringLiteral("SPIsegVevev"));
    SPI.addParam(QStringLiteral("idVevev"), db::ParamDir::Out)
        .addParam(QStringLiteral("nmVevev")).addParam(QStringLiteral("dsVevev"))
        .addParam(QStringLiteral("flExclusao")).addParam(QStringLiteral("idSistema"))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPU.setProcName(QStringLiteral("SPUsegVevev"));
    SPU.addParam(QStringLiteral("idVevev"))
        .addParam(QStringLiteral("nmVevev")).addParam(QStringLiteral("dsVevev"))
        .addParam(QStringLiteral("flExclusao")).addParam(QStringLiteral("idSistema"))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPD.setProcName(QStringLiteral("SPDsegVevev"));
    SPD.addParam(QStringLiteral("idVevev")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

void TfrmCadVevev::FormShow()
{
    TfrmCad_SP::FormShow();
    // The test skips the step when the button already sits inside the edit, so showing the screen
    // again does not set it up twice.
    if (BtnSistema->parentWidget() != EdtSistema)
        Local->BtnEdit(EdtSistema, BtnSistema);
}

void TfrmCadVevev::FormClose(TCloseAction &Action)
{
    // The permissions are read again after the base close, since a group changed here may be one
    // the logged user belongs to.
    TfrmCad_SP::FormClose(Action);
    ReaplicaPermissoesDoUsuario();
}

void TfrmCadVevev::MontaQry(bool PreencherCampos)
{
    QRY.clearParams();
    // The aliases Nome, Tipo, Sistema and Descricao serve the grid columns, the plain names serve
    // SetFields. The left join keeps groups without a system, which preenche can store as null.
    // "Where 1 = 1" lets further conditions be added with "and".
    QRY.setSQL(QStringLiteral(
        " Select G.idVevev, G.nmVevev, G.dsVevev, G.idSistema, G.flExclusao,"
        "        G.nmVevev as Nome,"
        "        case G.flExclusao when 0 then 'Inclusão' when 1 then 'Exclusão' end as Tipo,"
        "        S.nmSistema as Sistema, G.dsVevev as Descricao"
        " From segVevev G left join segSistema S on S.idSistema = G.idSistema"
        " Where 1 = 1"));
    ui::CompletaListaCadastro(*this, PreencherCampos, QStringLiteral("G.idVevev"), QStringLiteral("G.nmVevev"),
                              QStringLiteral("G.idSistema, G.nmVevev"), 100);
}

void TfrmCadVevev::RetornaDados()
{
    // Looks the name up by id on each call; an idSistema of 0 or less clears the edit without a
    // query.
    EdtSistema->setText(idSistema > 0 ? Local->Volte(QStringLiteral("select nmSistema from segSistema where idSistema = :id"),
                                                     QStringLiteral("nmSistema"), QVariantMap{{QStringLiteral("id"), idSistema}})
                                            .toString().trimmed()
                                      : QString());
}

void TfrmCadVevev::SetVisible()
{
    dbg->clearColumns();
    ui::AdicionaColuna(QStringLiteral("Nome"), QStringLiteral("Nome"), 200, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("Tipo"), QStringLiteral("Tipo"), 70, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("Sistema"), QStringLiteral("Sistema"), 200, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 300, dbg, TSemFormato);
    dbg->refresh();
}

void TfrmCadVevev::tbsListaShow()
{
    // The width is set after the base has shown the list, and equals the 200 that SetVisible gives
    // the "Nome" column.
    TfrmCad_SP::tbsListaShow();
    dbg->setColumnWidth(0, 200);
}

// Fills the parameters that insert and update have in common. The key is left out because SPI
// returns it and SPU needs it as input, which SetUpdate adds.
static void preenche(db::StoredProc &sp, const TfrmCadVevev *f)
{
    sp.setParam(QStringLiteral("nmVevev"), f->EdtNmVevev->text());
    sp.setParam(QStringLiteral("dsVevev"), f->EdtDsVevev->text());
    sp.setParam(QStringLiteral("flExclusao"), f->cmbFlExclusao->currentIndex());
    // No chosen system goes to the database as null, not as 0, so the left join in MontaQry finds
    // no system for it.
    sp.setParam(QStringLiteral("idSistema"), f->idSistema > 0 ? QVariant(f->idSistema) : QVariant());
}

void TfrmCadVevev::SetInsert() { preenche(SPI, this); }

void TfrmCadVevev::SetUpdate()
{
    SPU.setParam(QStringLiteral("idVevev"), ChaveID);
    preenche(SPU, this);
}

void TfrmCadVevev::SetDelete() { SPD.setParam(QStringLiteral("idVevev"), ChaveID); }
// Reads the output of SPI, so it must run after the insert.
void TfrmCadVevev::SetKey() { ChaveID = SPI.param(QStringLiteral("idVevev")).toInt(); }

void TfrmCadVevev::SetFields()
{
    if (QRY.isEmpty())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idVevev")).asInteger();
    EdtNmVevev->setText(QRY.fieldByName(QStringLiteral("nmVevev")).asString().trimmed());
    EdtDsVevev->setText(QRY.fieldByName(QStringLiteral("dsVevev")).asString().trimmed());
    // idSistema must be set before RetornaDados below, which turns it into the displayed name.
    idSistema = QRY.fieldByName(QStringLiteral("idSistema")).asInteger();
    cmbFlExclusao->setCurrentIndex(QRY.fieldByName(QStringLiteral("flExclusao")).asInteger());
    RetornaDados();
}

void TfrmCadVevev::Foco()
{
    EdtSistema->setFocus();
    EdtSistema->selectAll();
}

void TfrmCadVevev::btnSistemaClick()
{
    const int id = EscolheSistema(this);
    // A result of 0 means nothing was chosen, and the current system stays as it was.
    if (id > 0) {
        idSistema = id;
        RetornaDados();
    }
}

// Returns the id of the chosen system, or 0 when the user gives up. The full system screen is
// preferred; where it is not registered, a simple list read from segSistema takes its place.
int EscolheSistema(QWidget *janela)
{
    if (Telas::existe(QStringLiteral("TfrmCadSistema"))) {
        QWidget *frm = Telas::cria(QStringLiteral("TfrmCadSistema"));
        // The screen opens 25 pixels to the right of the calling window's left edge, in global
        // coordinates.
        const QPoint origem = janela->mapToGlobal(QPoint(25, 0));
        // The chosen id comes back through the shared Local->Coringa, so it is read at once and
        // only after mrOk.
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
    // The pair holds the caption first and the id second; an accepted but empty choice also gives
    // 0.
    return escolhidos.isEmpty() ? 0 : escolhidos.first().second;
}
