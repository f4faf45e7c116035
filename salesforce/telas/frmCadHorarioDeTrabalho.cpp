/*
 * Maintains working schedules: a description, an active flag, the permitted hours of seven
 * weekdays and the job titles that follow the schedule. The base form drives the record through
 * overrides: MontaQry builds the select, SetFields fills the controls, and SetInsert, SetUpdate
 * and SetDelete fill the stored procedures. tbtGravaClick validates before the base saves. Job
 * titles are handled apart, written at once by their own buttons for the schedule in ChaveID and
 * reloaded by MontaCargos. A day index from 0 to 6 links the control arrays, the column names and
 * the DiaHorario entries.
 */
#include "salesforce/telas/frmCadHorarioDeTrabalho.h"

#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/frmEscolherItens.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"
#include "salesforce/expediente/Expediente.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadHorarioDeTrabalho);

namespace {
// Labels by day index, starting on Monday; they must keep the order that expediente::ColunaDoDia
// gives to the same indexes.
const char *const kRotulosDias[7] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sáb", "Dom"};
}

TfrmCadHorarioDeTrabalho::TfrmCadHorarioDeTrabalho(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadHorarioDeTrabalho"));
    AplicaMetadados(this);
    setWindowTitle(QStringLiteral("Cadastro de Horário de Expediente"));
    DefineTabela(QStringLiteral("tbgHorarioDeTrabalho"), QStringLiteral("idHorarioDeTrabalho"));
    cmbLocalizaPor->addItem(QStringLiteral("Descrição"));
    chkSomenteAtivos = Nomeado<QCheckBox>(PNL, "chkSomenteAtivos", QStringLiteral("Somente Horário Ativos"));
    chkSomenteAtivos->setChecked(true);
    // The cast is unchecked, so it relies on the base form giving PNL a horizontal box layout.
    static_cast<QHBoxLayout *>(PNL->layout())->addWidget(chkSomenteAtivos);
    connect(chkSomenteAtivos, &QCheckBox::clicked, this, [this] {
        // The list is reopened at once only in operation b; in the others the new setting waits
        // until MontaQry next runs.
        if (GetOp() == TOperacao::b)
            ExecutaAcao([this] { AbreLista(false); });
    });

    // ---- the schedule
    pgcDados->setTabText(0, QStringLiteral("Principal"));
    auto *v = new QVBoxLayout(tbsPrincipal);
    auto *f = new QFormLayout;
    edtDescricao = Nomeado<QLineEdit>(tbsPrincipal, "edtDescricao");
    edtDescricao->setMaxLength(100);
    f->addRow(QStringLiteral("Descrição do Horário de Expediente"), edtDescricao);
    chkAtivo = Nomeado<QCheckBox>(tbsPrincipal, "chkAtivo", QStringLiteral("Horário Ativo"));
    f->addRow(chkAtivo);
    v->addLayout(f);
    auto *g = new QGroupBox(QStringLiteral("Dias permitidos para acessar o sistema:"), tbsPrincipal);
    auto *grade = new QGridLayout(g);
    grade->addWidget(new QLabel(QStringLiteral("Horário inicial"), g), 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Horário final"), g), 0, 2);
    const QString dica = QStringLiteral("OBS: Digite no formato de 24 horas. Ex: digite 16:00 para o horário de 4:00 da tarde");
    for (int d = 0; d < 7; ++d) {
        // The column suffix of the day serves the object names here and the field and parameter
        // names elsewhere, so the parts belonging to one day share it.
        const QString coluna = expediente::ColunaDoDia(d);
        chkDia[d] = new QCheckBox(QString::fromUtf8(kRotulosDias[d]), g);
        chkDia[d]->setObjectName(QStringLiteral("chk") + coluna);
        edtInicio[d] = new QLineEdit(g);
        edtInicio[d]->setObjectName(QStringLiteral("edtInicio") + coluna);
        edtFim[d] = new QLineEdit(g);
        edtFim[d]->setObjectName(QStringLiteral("edtFim") + coluna);
        for (QLineEdit *e : {edtInicio[d], edtFim[d]}) {
            // The mask makes the first hour digit optional and the other three required, and its
            // colon is always present: an empty field reads as ":" and not as an empty string.
            e->setInputMask(QStringLiteral("09:99;_"));
            e->setMaxLength(5);
            e->setMaximumWidth(70);
            e->setToolTip(dica);
            // The hours start disabled to match the unchecked day boxes; HabilitaDia opens them.
            e->setEnabled(false);
        }
        grade->addWidget(chkDia[d], d + 1, 0);
        grade->addWidget(edtInicio[d], d + 1, 1);
        grade->addWidget(edtFim[d], d + 1, 2);
        // toggled also fires when code changes the box, so loading a record enables the hours as a
        // user's click does.
        connect(chkDia[d], &QCheckBox::toggled, this, [this, d] { HabilitaDia(d); });
    }
    grade->setColumnStretch(3, 1);
    v->addWidget(g);
    v->addStretch(1);

    // ---- its job titles
    tbsCargos = Nomeado<QWidget>(nullptr, "tbsCargos");
    pgcDados->addTab(tbsCargos, QStringLiteral("Cargos"));
    auto *vc = new QVBoxLayout(tbsCargos);
    vc->addWidget(new QLabel(QStringLiteral("Cargos que irão trabalhar neste horário"), tbsCargos));
    lsvCargos = ui::NovaListaDeLinhas(tbsCargos, {QStringLiteral("Cargo")}, {300});
    lsvCargos->setObjectName(QStringLiteral("lsvCargos"));
    vc->addWidget(lsvCargos, 1);
    auto *h = new QHBoxLayout;
    chkMarcaTodos = Nomeado<QCheckBox>(tbsCargos, "chkMarcaTodos", QStringLiteral("Marca/desmarca todos"));
    btnIncluirCargo = Nomeado<QPushButton>(tbsCargos, "btnIncluirCargo", QStringLiteral("Incluir"));
    btnExcluirCargo = Nomeado<QPushButton>(tbsCargos, "btnExcluirCargo", QStringLiteral("Excluir"));
    h->addWidget(chkMarcaTodos);
    h->addStretch(1);
    h->addWidget(btnIncluirCargo);
    h->addWidget(btnExcluirCargo);
    vc->addLayout(h);

    SPI.setProcName(QStringLiteral("SPItbgHorarioDeTrabalho"));
    SPU.setProcName(QStringLiteral("SPUtbgHorarioDeTrabalho"));
    SPD.setProcName(QStringLiteral("SPDtbgHorarioDeTrabalho"));
    // The key is an output of the insert, from which SetKey reads it, but an input of the update.
    SPI.addParam(QStringLiteral("idHorarioDeTrabalho"), db::ParamDir::Out);
    SPU.addParam(QStringLiteral("idHorarioDeTrabalho"));
    // Insert and update share the remaining parameters: description, active flag, seven day flags,
    // then a start and end pair for each day, and Retorno. With the key that makes 1 + 2 + 7 + 14
    // + 1 = 25.
    for (db::StoredProc *sp : {&SPI, &SPU}) {
        sp->addParam(QStringLiteral("dsHorarioDeTrabalho")).addParam(QStringLiteral("flAtivo"));
        for (int d = 0; d < 7; ++d)
            sp->addParam(QStringLiteral("fl") + expediente::ColunaDoDia(d));
        for (int d = 0; d < 7; ++d)
            sp->addParam(QStringLiteral("dsHoraIni") + expediente::ColunaDoDia(d))
                .addParam(QStringLiteral("dsHoraFim") + expediente::ColunaDoDia(d));
        sp->addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    }
    SPD.addParam(QStringLiteral("idHorarioDeTrabalho")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);

    // Job titles are loaded when their tab is opened, so each visit shows those of the current
    // ChaveID.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgcDados->widget(i) == tbsCargos)
            ExecutaAcao([this] { MontaCargos(); });
    });
    // Works on the rows present at the click; rows loaded later take the state of the box in
    // MontaCargos.
    connect(chkMarcaTodos, &QCheckBox::clicked, this, [this] { ui::MarcaLsv(lsvCargos, chkMarcaTodos->isChecked()); });
    connect(btnIncluirCargo, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnIncluirCargoClick(); }); });
    connect(btnExcluirCargo, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnExcluirCargoClick(); }); });
}

// Lets the hours of a day be typed only while its box is checked. Unchecking keeps the text in the
// fields, so checking again brings it back.
void TfrmCadHorarioDeTrabalho::HabilitaDia(int dia)
{
    const bool ligado = chkDia[dia]->isChecked();
    edtInicio[dia]->setEnabled(ligado);
    edtFim[dia]->setEnabled(ligado);
}

// Assembles the select for the current operation: one record by key for i, u or when
// PreencherCampos is set, a description search for l, and otherwise the plain list. The
// active-only condition is added to any of them while its box is checked.
void TfrmCadHorarioDeTrabalho::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    // The set of parameters differs between operations, so those of the previous select are
    // dropped first.
    QRY.clearParams();
    QStringList colunas;
    // Gives three columns a day, 21 in all, under the names built from the same suffixes as the
    // controls.
    for (int d = 0; d < 7; ++d) {
        const QString c = expediente::ColunaDoDia(d);
        colunas << QStringLiteral("H.fl") + c << QStringLiteral("H.dsHoraIni") + c << QStringLiteral("H.dsHoraFim") + c;
    }
    // The condition 1 = 1 lets each later filter begin with "and", whichever of them are added.
    QRY.setSQL(QStringLiteral("select H.idHorarioDeTrabalho, H.dsHorarioDeTrabalho, H.flAtivo, %1"
                              "  from tbgHorarioDeTrabalho H where 1 = 1")
                   .arg(colunas.join(QStringLiteral(", "))));
    if (chkSomenteAtivos->isChecked())
        QRY.addSQL(QStringLiteral(" and H.flAtivo"));
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral(" and H.idHorarioDeTrabalho = :id"));
        QRY.bind(QStringLiteral("id"), ChaveID);
    }
    if (op == TOperacao::l) {
        QRY.addSQL(QStringLiteral(" and H.dsHorarioDeTrabalho ilike :texto"));
        QRY.bind(QStringLiteral("texto"), db::LikeContem(EdtTextoLocaliza->text().trimmed()));
    }
    QRY.addSQL(QStringLiteral(" order by H.dsHorarioDeTrabalho"));
    // Outside operation l the result stops at 100 rows, so a longer list is reached through the
    // search.
    if (op != TOperacao::l)
        QRY.addSQL(QStringLiteral(" limit 100"));
}

void TfrmCadHorarioDeTrabalho::SetVisible()
{
    dbg->clearColumns();
    ui::AdicionaColuna(QStringLiteral("dsHorarioDeTrabalho"), QStringLiteral("Descrição"), 350, dbg, 0);
    ui::AdicionaColuna(QStringLiteral("flAtivo"), QStringLiteral("Ativo"), 120, dbg, TBooleanColumn);
}

// Copies the controls to the insert or update procedure, which must already have its parameters
// declared. Values are set by name, so this loop may handle a whole day at a time although the
// flags were declared before the hours.
void TfrmCadHorarioDeTrabalho::ParametrosDoHorario(db::StoredProc &sp, bool inclusao)
{
    // The procedure objects live as long as the form; clearing keeps values of an earlier save out
    // of this one.
    sp.clearValues();
    if (!inclusao)
        sp.setParam(QStringLiteral("idHorarioDeTrabalho"), ChaveID);
    sp.setParam(QStringLiteral("dsHorarioDeTrabalho"), edtDescricao->text().trimmed());
    sp.setParam(QStringLiteral("flAtivo"), chkAtivo->isChecked());
    for (int d = 0; d < 7; ++d) {
        const QString c = expediente::ColunaDoDia(d);
        sp.setParam(QStringLiteral("fl") + c, chkDia[d]->isChecked());
        // The hours are sent even for an unchecked day, after HoraGravada has converted the masked
        // text.
        sp.setParam(QStringLiteral("dsHoraIni") + c, expediente::HoraGravada(edtInicio[d]->text()));
        sp.setParam(QStringLiteral("dsHoraFim") + c, expediente::HoraGravada(edtFim[d]->text()));
    }
}

void TfrmCadHorarioDeTrabalho::SetInsert() { ParametrosDoHorario(SPI, true); }
void TfrmCadHorarioDeTrabalho::SetUpdate() { ParametrosDoHorario(SPU, false); }

void TfrmCadHorarioDeTrabalho::SetDelete()
{
    SPD.clearValues();
    SPD.setParam(QStringLiteral("idHorarioDeTrabalho"), ChaveID);
}

// Has to run after SPI was executed, since the output parameter carries the new key only then.
// ChaveID is what MontaCargos and the job title buttons use afterwards.
void TfrmCadHorarioDeTrabalho::SetKey() { ChaveID = SPI.param(QStringLiteral("idHorarioDeTrabalho")).toInt(); }

void TfrmCadHorarioDeTrabalho::SetFields()
{
    // With no row the controls and ChaveID keep their former values.
    if (QRY.isEmpty())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idHorarioDeTrabalho")).asInteger();
    edtDescricao->setText(QRY.fieldByName(QStringLiteral("dsHorarioDeTrabalho")).asString().trimmed());
    chkAtivo->setChecked(QRY.fieldByName(QStringLiteral("flAtivo")).asBoolean());
    const QVector<expediente::DiaHorario> dias = expediente::DiasDaLinha(QRY);
    for (int d = 0; d < 7; ++d) {
        chkDia[d]->setChecked(dias[d].trabalha);
        // toggled fires only when the state changes, so a day that stays as it was needs this
        // direct call to bring its fields in line.
        HabilitaDia(d);
        edtInicio[d]->setText(dias[d].inicio);
        edtFim[d]->setText(dias[d].fim);
    }
}

void TfrmCadHorarioDeTrabalho::Foco() { edtDescricao->setFocus(); }

void TfrmCadHorarioDeTrabalho::tbtIncluiClick()
{
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    // The defaults below apply only if the base form really entered operation i; otherwise they
    // would alter the record on display.
    if (GetOp() != TOperacao::i)
        return;
    chkAtivo->setChecked(true);
    // Brings the hour fields in line with the day boxes, whatever state the base step left them
    // in.
    for (int d = 0; d < 7; ++d)
        HabilitaDia(d);
}

void TfrmCadHorarioDeTrabalho::tbtGravaClick()
{
    QVector<expediente::DiaHorario> dias(7);
    // The text goes to the check as the mask returns it, so a blank hour arrives as ":".
    for (int d = 0; d < 7; ++d)
        dias[d] = {chkDia[d]->isChecked(), edtInicio[d]->text(), edtFim[d]->text()};
    const expediente::FalhaHorario falha = expediente::VerificaHorario(edtDescricao->text(), dias);
    if (!falha.valido()) {
        Local->MSG_OK(falha.mensagem, true);
        // campo names the control at fault: 0 the description, 1 a start hour, any other value an
        // end hour. With campo 1 and dia 2, the focus goes to the start field of "Qua".
        if (falha.campo == 0)
            edtDescricao->setFocus();
        else
            (falha.campo == 1 ? edtInicio : edtFim)[falha.dia]->setFocus();
        return;
    }
    // The base saves only after the check has passed.
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

void TfrmCadHorarioDeTrabalho::MontaCargos()
{
    lsvCargos->clear();
    // A schedule not yet saved has no key to look up, so its list stays empty.
    if (ChaveID <= 0)
        return;
    db::Query q;
    // A role without its registered (CTPS) name shows its own name, never a blank row.
    q.setSQL(QStringLiteral("select H.idHorarioDeTrabalhoCargo, H.idHorarioDeTrabalho, C.idCargo,"
                            "       coalesce(nullif(trim(C.nmCtps), ''), trim(C.nmCargo)) as nmCtps"
                            "  from tbgHorarioDeTrabalhoCargo H join dbFolha.folCargo C on C.idCargo = H.idCargo"
                            " where H.idHorarioDeTrabalho = :horario order by 4"));
    q.bind(QStringLiteral("horario"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvCargos, {q.fieldByName(QStringLiteral("nmCtps")).asString().trimmed()});
        // Two keys are kept: the link row, which btnExcluirCargoClick deletes by, and the job
        // title, which btnIncluirCargoClick uses to leave out those already linked.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idHorarioDeTrabalhoCargo")).asInteger());
        it->setData(0, Qt::UserRole + 1, q.fieldByName(QStringLiteral("idCargo")).asInteger());
        it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        it->setCheckState(0, chkMarcaTodos->isChecked() ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmCadHorarioDeTrabalho::btnIncluirCargoClick()
{
    // Linked titles are taken from the list on screen and not from the table. With titles 3 and 8
    // listed, the picker offers all the others; with an empty list it excludes none.
    QList<int> ligados;
    for (int i = 0; i < lsvCargos->topLevelItemCount(); ++i)
        ligados << lsvCargos->topLevelItem(i)->data(0, Qt::UserRole + 1).toInt();
    TfrmEscolherItens dlg(this);
    dlg.setWindowTitle(QStringLiteral("Cargos"));
    dlg.lblTitulo->setText(QStringLiteral("Selecione os cargos"));
    dlg.DefineColunas({QStringLiteral("Cargo")}, {300});
    dlg.Carrega(QStringLiteral("select C.idCargo, coalesce(nullif(trim(C.nmCtps), ''), trim(C.nmCargo)) as nmCtps"
                               "  from dbFolha.folCargo C"
                               " where not (C.idCargo = any(cast(:ligados as integer[]))) order by 2"),
                {{QStringLiteral("ligados"), db::ArrayDeChaves(ligados)}});
    if (dlg.exec() != QDialog::Accepted)
        return;
    QList<int> escolhidos;
    for (const auto &e : dlg.Escolhidos())
        escolhidos << e.second;
    // The second argument takes job title keys to add, the third link keys to remove; this call
    // only adds.
    expediente::GravaCargosDoHorario(ChaveID, escolhidos, {});
    MontaCargos();
}

void TfrmCadHorarioDeTrabalho::btnExcluirCargoClick()
{
    // Collects link keys, not job title keys, because the removal argument below expects those.
    QList<int> ligacoes;
    for (int i = 0; i < lsvCargos->topLevelItemCount(); ++i)
        if (lsvCargos->topLevelItem(i)->checkState(0) == Qt::Checked)
            ligacoes << lsvCargos->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    if (ligacoes.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione pelo menos um cargo para excluir."));
        lsvCargos->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir os cargos selecionados?")) != mrYes)
        return;
    // The removal is written immediately and does not wait for the schedule to be saved.
    expediente::GravaCargosDoHorario(ChaveID, {}, ligacoes);
    MontaCargos();
}
