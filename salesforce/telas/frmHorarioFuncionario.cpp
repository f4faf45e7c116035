/*
 * Lets the user pick an employee and assign a work schedule, showing the days and hours of the
 * schedule selected. Two queries stay open behind the two combos: the handlers locate the chosen
 * key in them to read the current schedule, the date it was defined and the hours, instead of
 * querying again. Control runs from MontaFuncionarios to cmbFuncionarioClick to cmbHorarioClick,
 * each step filling what the next one reads. After a save the whole chain runs again, so the open
 * rows match the database.
 */
#include "salesforce/telas/frmHorarioFuncionario.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"
#include "salesforce/expediente/Expediente.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmHorarioFuncionario);

namespace {
// Permission key tested in FormShow; it lifts the waiting time that btnOKClick applies.
constexpr int kSemLimite = 109000208;
}

TfrmHorarioFuncionario::TfrmHorarioFuncionario(QWidget *parent) : TfrmSimples(parent)
{
    // Qt deletes the form once it closes, so it must be created with new and no pointer to it may
    // be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmHorarioFuncionario"), QStringLiteral("Horário do funcionário"), QSize(720, 440));
    AplicaMetadados(this);
    v->addWidget(new QLabel(QStringLiteral("Selecione um Funcionário para exibir os horários:"), this));
    cmbFuncionario = Nomeado<QComboBox>(this, "cmbFuncionario");
    v->addWidget(cmbFuncionario);
    auto *titulo = new QLabel(QStringLiteral("Definir horário de expediente do funcionário"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    v->addWidget(titulo);
    v->addWidget(new QLabel(QStringLiteral("Selecione um horário:"), this));
    cmbHorario = Nomeado<QComboBox>(this, "cmbHorario");
    v->addWidget(cmbHorario);
    v->addWidget(new QLabel(QStringLiteral("Dias e Horas:"), this));
    mmoHorarios = Nomeado<QPlainTextEdit>(this, "mmoHorarios");
    mmoHorarios->setReadOnly(true);
    v->addWidget(mmoHorarios, 1);
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnOK"), QStringLiteral("OK"), 0, &btnOK,
                                      [this] { ExecutaAcao([this] { btnOKClick(); }); }},
                                     {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar,
                                      [this] { Fecha(2); }}}));
    // The names of employees and schedules (with their roles) show whole, in the box and in its list.
    for (QComboBox *cb : {cmbFuncionario, cmbHorario}) {
        cb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        cb->view()->setTextElideMode(Qt::ElideNone);
    }
    // The activated signal comes only from a choice made by the user, not from a selection set in
    // code. That is why MontaFuncionarios and cmbFuncionarioClick call the next handler themselves
    // after PosicionaCbb.
    connect(cmbFuncionario, QOverload<int>::of(&QComboBox::activated), this,
            [this] { ExecutaAcao([this] { cmbFuncionarioClick(); }); });
    connect(cmbHorario, QOverload<int>::of(&QComboBox::activated), this, [this] { cmbHorarioClick(); });
}

void TfrmHorarioFuncionario::FormShow()
{
    TfrmSimples::FormShow();
    flPermiteAlterarSemHorarioSemLimite = Local->TemPermissao(kSemLimite);
    MontaFuncionarios();
}

// Reloads the employees and, when idFuncionario is set, selects that employee again and shows the
// schedule. With idFuncionario at 0 the schedule combo and the text are simply left empty.
void TfrmHorarioFuncionario::MontaFuncionarios()
{
    qryFuncionarios.close();
    qryFuncionarios.clearParams();
    // Only employees with an open career row (dtFim null) in a visible branch are listed. The
    // branch condition is inserted as text, and the usuario value it needs is bound just below.
    qryFuncionarios.setSQL(QStringLiteral(
        "select distinct F.idFuncionario, F.nmFuncionario, F.idHorarioDeTrabalho, F.dtDefinicaoHorarioDeTrabalho,"
        "       F.dtDefinicaoHorarioDeTrabalho + interval '24 hours' as dtLimite"
        "  from dbFolha.folFuncionario F"
        "  join dbFolha.folCarreira C on C.idFuncionario = F.idFuncionario and C.dtFim is null"
        "  join tbgFilial FL on FL.idFilial = C.idFilial"
        " where %1"
        " order by F.nmFuncionario").arg(expediente::FilialVisivel(QStringLiteral("FL.idFilial"))));
    qryFuncionarios.bind(QStringLiteral("usuario"), Local->idUsuario);
    // Refilling moves the combo's current index, so its signals are held back until this method
    // returns.
    const QSignalBlocker b(cmbFuncionario);
    ui::MontaCbb(QStringLiteral("-- SELECIONE UM FUNCIONÁRIO --"), QStringLiteral("idFuncionario"),
                 QStringLiteral("nmFuncionario"), cmbFuncionario, &qryFuncionarios, false);
    cmbHorario->clear();
    mmoHorarios->clear();
    if (idFuncionario > 0) {
        ui::PosicionaCbb(cmbFuncionario, idFuncionario);
        cmbFuncionarioClick();
    }
}

// Offers the active schedules tied to the job title of the employee's active career, then selects
// the one already assigned. The list is rebuilt even when no employee is chosen, so the schedules
// of the previous one do not remain.
void TfrmHorarioFuncionario::cmbFuncionarioClick()
{
    const int func = ui::CbbChaveEscolhida(cmbFuncionario);
    QStringList colunas;
    // Each day adds three columns, a flag, a start and an end, so the seven days put 21 columns in
    // the select. DiasDaLinha later reads the days from the same row.
    for (int d = 0; d < 7; ++d) {
        const QString c = expediente::ColunaDoDia(d);
        colunas << QStringLiteral("H.fl") + c << QStringLiteral("H.dsHoraIni") + c << QStringLiteral("H.dsHoraFim") + c;
    }
    qryHorarios.close();
    qryHorarios.clearParams();
    qryHorarios.setSQL(QStringLiteral(
        "select distinct H.idHorarioDeTrabalho, H.dsHorarioDeTrabalho, H.flAtivo, %1"
        "  from dbFolha.vwCarreiraAtiva CA"
        "  join tbgHorarioDeTrabalhoCargo HC on HC.idCargo = CA.idCargo"
        "  join tbgHorarioDeTrabalho H on H.idHorarioDeTrabalho = HC.idHorarioDeTrabalho"
        " where CA.idFuncionario = :funcionario and H.flAtivo"
        " order by H.dsHorarioDeTrabalho").arg(colunas.join(QStringLiteral(", "))));
    qryHorarios.bind(QStringLiteral("funcionario"), func);
    ui::MontaCbb(QStringLiteral("-- NENHUM HORÁRIO --"), QStringLiteral("idHorarioDeTrabalho"),
                 QStringLiteral("dsHorarioDeTrabalho"), cmbHorario, &qryHorarios, false);
    mmoHorarios->clear();
    // The employees' query is still open from MontaFuncionarios, and locate also places it on the
    // row read next.
    if (func <= 0 || !qryFuncionarios.locate(QStringLiteral("idFuncionario"), func))
        return;
    const db::Field h = qryFuncionarios.fieldByName(QStringLiteral("idHorarioDeTrabalho"));
    // A null schedule means none was assigned, so the combo stays on its first entry and the text
    // stays empty.
    if (h.isNull())
        return;
    ui::PosicionaCbb(cmbHorario, h.asInteger());
    cmbHorarioClick();
}

void TfrmHorarioFuncionario::cmbHorarioClick()
{
    mmoHorarios->clear();
    const int horario = ui::CbbChaveEscolhida(cmbHorario);
    // The first entry has no schedule behind it, so the text, already cleared, stays blank.
    if (horario <= 0 || !qryHorarios.active() || !qryHorarios.locate(QStringLiteral("idHorarioDeTrabalho"), horario))
        return;
    mmoHorarios->setPlainText(expediente::LinhasDoHorario(expediente::DiasDaLinha(qryHorarios)).join(QLatin1Char('\n')));
}

// Saves the chosen schedule for the employee, or none when the first entry is selected, after
// checking the waiting time against the definition date loaded with the list.
void TfrmHorarioFuncionario::btnOKClick()
{
    const int func = ui::CbbChaveEscolhida(cmbFuncionario);
    if (func <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione um funcionário."), true);
        cmbFuncionario->setFocus();
        return;
    }
    if (!qryFuncionarios.locate(QStringLiteral("idFuncionario"), func))
        return;
    const db::Field definido = qryFuncionarios.fieldByName(QStringLiteral("dtDefinicaoHorarioDeTrabalho"));
    // The comparison uses the server's time, taken from the value already held when it is valid
    // and asked for otherwise, so the workstation's clock plays no part.
    const QDateTime agora = Local->dtServidor.isValid() ? Local->dtServidor : Local->DataServidor();
    // An employee with no definition date passes at once. With a date of yesterday 15:00 and a
    // server time of today 10:00 only 19 hours have gone by, so the change is refused unless the
    // user holds the permission.
    if (!flPermiteAlterarSemHorarioSemLimite && !definido.isNull() &&
        expediente::DentroDoLimite(definido.asDateTime(), agora)) {
        Local->MSG_OK(QStringLiteral("Horário definido a menos de 24h, tente novamente após esse período."));
        return;
    }
    expediente::DefineHorarioDoFuncionario(func, ui::CbbChaveEscolhida(cmbHorario));
    // Must be set before the reload, which uses it to return to the same employee. The reload also
    // brings the new definition date, which the next OK will check.
    idFuncionario = func;
    MontaFuncionarios();
    Local->MSG_OK(QStringLiteral("Operação concluída!"));
    cmbFuncionario->setFocus();
}
