/*
 * Lets a user keep contact goals per operator and period, and link regionals to each goal. The
 * constructor describes table, select, fields, search and grid to the base form, which does the
 * listing and saving, and then adds a regionals tab with its own save button. The goal's own
 * fields pass the checks in tbtGravaClick before the base save runs. The regionals are loaded for
 * ChaveID when their tab is shown, and btnGravarClick writes just the differences between the
 * ticks and the stored links, then reloads the list.
 */
#include "aftersales/telas/frmCadMetaUsuarioTelemarketing.h"

#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/DataEdt.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadMetaUsuarioTelemarketing);

namespace {

// Group membership is tested with exists and not with a join, so a user who is in two of the
// listed groups still gives one row. The %1 takes an optional extra condition that must begin with
// "and"; filling it with an empty string leaves inactive users in the list.
const char *const kUsuariosMeta =
    "select U.idPessoa as chave, trim(U.nmLogin) || ' - ' || trim(P.nmPessoa) as texto"
    "  from segUsuario U join tbgPessoa P on P.idPessoa = U.idPessoa"
    " where exists (select 1 from segUsuarioVevev G where G.idPessoa = U.idPessoa and G.idVevev in (171, 179, 222, 192))"
    "%1 order by U.nmLogin";

constexpr int kGravarRegionais = 107051038;

} // namespace

TfrmCadMetaUsuarioTelemarketing::TfrmCadMetaUsuarioTelemarketing(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadMetaUsuarioTelemarketing"));
    AplicaMetadados(this);
    pgcDados->setTabText(0, QStringLiteral("Dados Principais"));
    DescreveTabela(QStringLiteral("tmktMetaUsuario"), QStringLiteral("idRegistro"));
    // The search, order and grid settings below depend on the aliases C and P and on the column
    // names of this select. dataI and dataF are the dates as text for the grid, while the raw
    // dtInicio and dtFim stay available under the names the date fields use.
    SelectDescrito = QStringLiteral(
        "select C.idRegistro, C.idUsuarioTelemarketing, C.QtdMeta, C.dtInicio, C.dtFim, trim(P.nmPessoa) as nmUsuario,"
        "       to_char(C.dtInicio, 'DD/MM/YYYY') as dataI, to_char(C.dtFim, 'DD/MM/YYYY') as dataF"
        "  from tmktMetaUsuario C join tbgPessoa P on P.idPessoa = C.idUsuarioTelemarketing where 1 = 1");
    OrdemDescrita = QStringLiteral("C.idUsuarioTelemarketing, C.dtInicio");
    LimiteDescrito = 30;
    edtDtInicio = CampoData(QStringLiteral("dtInicio"), QStringLiteral("Data Início"));
    edtDtInicio->setObjectName(QStringLiteral("edtDtInicio"));
    edtDtFim = CampoData(QStringLiteral("dtFim"), QStringLiteral("Data Fim"));
    edtDtFim->setObjectName(QStringLiteral("edtDtFim"));
    // Starts with the unfiltered list, so that a goal whose operator has since become inactive can
    // still show a name.
    cbbUsuario = CampoLista(QStringLiteral("idUsuarioTelemarketing"), QStringLiteral("Usuário"),
                            QString::fromLatin1(kUsuariosMeta).arg(QString()), QStringLiteral("ESCOLHA UM USUÁRIO"));
    cbbUsuario->setObjectName(QStringLiteral("cbbUsuario"));
    edtQtd = CampoNumero(QStringLiteral("QtdMeta"), QStringLiteral("Qtd. Meta"));
    edtQtd->setObjectName(QStringLiteral("edtQtd"));
    AdicionaBusca(QStringLiteral("Usuário"), QStringLiteral("P.nmPessoa ilike :texto"));
    AdicionaColunaGrade(QStringLiteral("nmUsuario"), QStringLiteral("Operador(a)"), 300);
    AdicionaColunaGrade(QStringLiteral("QtdMeta"), QStringLiteral("Qtd. Meta"), 100);
    AdicionaColunaGrade(QStringLiteral("dataI"), QStringLiteral("Inicio"), 100);
    AdicionaColunaGrade(QStringLiteral("dataF"), QStringLiteral("Fim"), 100);

    tbsRegionais = new QWidget;
    tbsRegionais->setObjectName(QStringLiteral("tbsRegionais"));
    pgcDados->addTab(tbsRegionais, QStringLiteral("Regionais "));
    auto *v = new QVBoxLayout(tbsRegionais);
    v->addWidget(new QLabel(QStringLiteral("Regionais que o Usuário faz parte:"), tbsRegionais));
    lsvRegionais = ui::NovaListaDeLinhas(tbsRegionais, {QStringLiteral("Regionais")}, {400});
    lsvRegionais->setObjectName(QStringLiteral("lsvRegionais"));
    v->addWidget(lsvRegionais, 1);
    auto *h = new QHBoxLayout;
    chkExibirTodos = Nomeado<QCheckBox>(tbsRegionais, "chkExibirTodos", QStringLiteral("&Exibir Todos as Regionais"));
    chkMarcarTodos = Nomeado<QCheckBox>(tbsRegionais, "chkMarcarTodos", QStringLiteral("&Marcar / Desmarcar todos"));
    btnGravar = Nomeado<QPushButton>(tbsRegionais, "btnGravar", QStringLiteral("&Gravar"));
    SetTag(btnGravar, kGravarRegionais);
    h->addWidget(chkExibirTodos);
    h->addWidget(chkMarcarTodos);
    h->addStretch(1);
    h->addWidget(btnGravar);
    v->addLayout(h);
    v->addWidget(new QLabel(QStringLiteral("OBS: As alterações feitas nesta janela só tem efeito após clicar no botão Gravar."),
                            tbsRegionais));

    // The tab is recognised by its widget and not by its index, so adding a tab before it does no
    // harm. Each visit starts from the linked regionals alone. setChecked does not emit clicked,
    // so the list is loaded once here and not twice.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgcDados->widget(i) == tbsRegionais) {
            chkExibirTodos->setChecked(false);
            MontaRegionais();
        }
    });
    // The reload starts again from the stored links, so ticks changed but not yet saved are
    // dropped.
    connect(chkExibirTodos, &QCheckBox::clicked, this, [this] { MontaRegionais(); });
    connect(chkMarcarTodos, &QCheckBox::clicked, this, [this] { ui::MarcaLsv(lsvRegionais, chkMarcarTodos->isChecked()); });
    connect(btnGravar, &QPushButton::clicked, this, &TfrmCadMetaUsuarioTelemarketing::btnGravarClick);
}

void TfrmCadMetaUsuarioTelemarketing::MontaUsuarios(bool somenteAtivos)
{
    const int atual = ui::CbbChave(cbbUsuario);
    // Refilling the combo changes its current index several times; blocking its signals keeps
    // listeners from reacting to these passing values.
    const QSignalBlocker b(cbbUsuario);
    ui::MontaCbbNaChave(cbbUsuario,
                        QString::fromLatin1(kUsuariosMeta).arg(somenteAtivos ? QStringLiteral(" and U.dtInativo is null") : QString()),
                        QStringLiteral("chave"), QStringLiteral("texto"), QStringLiteral("ESCOLHA UM USUÁRIO"),
                        somenteAtivos ? 0 : atual);
}

void TfrmCadMetaUsuarioTelemarketing::tbtIncluiClick()
{
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    // The base may not have entered insert mode; the combo is then left as it was.
    if (GetOp() != TOperacao::i)
        return;
    MontaUsuarios(true);
    // Undoes the lock that tbtAlteraClick may have left on the combo.
    cbbUsuario->setEnabled(true);
}

void TfrmCadMetaUsuarioTelemarketing::tbtAlteraClick()
{
    // An existing goal keeps its operator: the combo is locked once the base is in update mode,
    // while quantity and period are not touched here.
    TfrmCad_SPMestreDetalhe::tbtAlteraClick();
    if (GetOp() == TOperacao::u)
        cbbUsuario->setEnabled(false);
}

void TfrmCadMetaUsuarioTelemarketing::tbtGravaClick()
{
    // Shows the refusal and puts the focus on the field to correct. It returns void, so each check
    // can leave the method with one return statement.
    auto recusa = [](const QString &msg, QWidget *campo) {
        Local->MSG_OK(msg, true);
        campo->setFocus();
    };
    // Asked for a new goal only, since the combo is locked during an update.
    if (GetOp() == TOperacao::i && ui::CbbChave(cbbUsuario) <= 0)
        return recusa(QStringLiteral("Escolha Um Usuário pra Definir a Meta!"), cbbUsuario);
    if (edtQtd->Valor() <= 0)
        return recusa(QStringLiteral("A meta Não pode Ser ZERO!"), edtQtd);
    if (edtDtInicio->Vazia() || !edtDtInicio->Valida())
        return recusa(QStringLiteral("A data inicial digitada é inválida."), edtDtInicio);
    if (edtDtFim->Vazia() || !edtDtFim->Valida())
        return recusa(QStringLiteral("A data final digitada é inválida."), edtDtFim);
    // Compared after both dates have proved filled and valid. Equal dates pass, so 10/03 to 10/03
    // is a goal of one day.
    if (edtDtInicio->Data() > edtDtFim->Data())
        return recusa(QStringLiteral("A data final Não Pode Ser menor que a Data Inicial."), edtDtFim);
    // The period against the operator's other goals is checked by the save's procedure.
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

void TfrmCadMetaUsuarioTelemarketing::MontaRegionais()
{
    lsvRegionais->clear();
    db::Query q;
    // The goal is matched in the join condition and not in the where, so unlinked regionals
    // survive with a null link. With 10 active regionals and 3 linked, the list shows 3 rows, or
    // 10 with chkExibirTodos ticked. A deactivated regional is left out even when linked, so
    // saving does not touch its link.
    q.setSQL(QStringLiteral("select R.idRegional, trim(R.nmRegional) as nmRegional, UR.idRegistroRegional"
                            "  from tbgRegional R"
                            "  left join tmktUsuarioRegional UR on UR.idRegional = R.idRegional and UR.idRegistro = :meta"
                            " where not R.flDesativada and (:todos or UR.idRegistroRegional is not null)"
                            " order by R.nmRegional"));
    q.bind(QStringLiteral("meta"), ChaveID);
    q.bind(QStringLiteral("todos"), chkExibirTodos->isChecked());
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvRegionais, {q.fieldByName(QStringLiteral("nmRegional")).asString()});
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idRegional")).asInteger());
        // Keeps the link's id beside the regional's id; btnGravarClick compares it with the tick
        // to see what changed.
        it->setData(0, Qt::UserRole + 1, q.fieldByName(QStringLiteral("idRegistroRegional")).asInteger());
        it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        it->setCheckState(0, q.fieldByName(QStringLiteral("idRegistroRegional")).isNull() ? Qt::Unchecked : Qt::Checked);
    }
}

void TfrmCadMetaUsuarioTelemarketing::btnGravarClick()
{
    const int meta = ChaveID;
    QList<QPair<int, int>> mudancas;   // (regional to link, 0) or (0, link to remove)
    for (int i = 0; i < lsvRegionais->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = lsvRegionais->topLevelItem(i);
        const int regional = it->data(0, Qt::UserRole).toInt();
        const int ligacao = it->data(0, Qt::UserRole + 1).toInt();
        const bool marcado = it->checkState(0) == Qt::Checked;
        // Only differences are collected. A ticked regional 8 without a link gives (8, 0), an
        // unticked row with link 57 gives (0, 57), and a row whose tick agrees with its link gives
        // nothing.
        if (marcado && ligacao == 0)
            mudancas.append({regional, 0});
        else if (!marcado && ligacao > 0)
            mudancas.append({0, ligacao});
    }
    // Every link of the goal in one transaction: all of them or none.
    ExecutaAcaoDetalhe([&](TAcao &a) {
        for (const auto &[regional, ligacao] : std::as_const(mudancas)) {
            // The first number tells the two kinds of pair apart: above zero it is a regional to
            // link, otherwise the second number is the link to delete.
            if (regional > 0)
                a.proc(QStringLiteral("SPItmktUsuarioRegional"),
                       {{QStringLiteral("idRegistro"), meta},
                        {QStringLiteral("idRegional"), regional},
                        {QStringLiteral("idRegistroRegional"), QVariant(), db::ParamDir::Out},
                        {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            else
                a.proc(QStringLiteral("SPDtmktUsuarioRegional"),
                       {{QStringLiteral("idRegistroRegional"), ligacao},
                        {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        }
    });
    // The reload also brings the ids of the new links, without which a second save would take the
    // same rows for unlinked ones.
    chkExibirTodos->setChecked(false);
    MontaRegionais();
}
