/*
 * Reports the work schedules of employees within the branches the user may see, narrowed by a
 * chain of dependent combos. Regional limits the administrative branches, these limit the
 * branches, and all of them together with the job title limit the employees. Each method of the
 * chain refills its own combo and calls the next, so a change at one level reaches everything
 * below it. The two radio groups do not touch the combos and count only when the report's filter
 * is built.
 */
#include "salesforce/telas/frmImpHorarioTrabalhoFuncionario.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "salesforce/expediente/RelatoriosExpediente.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

QV_REGISTRA_TELA(TfrmImpHorarioTrabalhoFuncionario);

namespace {
// Makes a titled row of radio buttons and returns the group that tells which one is chosen.
// Everything belongs to the box, so it is destroyed together with the form.
QButtonGroup *GrupoDeTres(QWidget *dono, QFormLayout *filtros, const char *nome, const QString &titulo, const QStringList &itens)
{
    auto *g = new QGroupBox(titulo, dono);
    g->setObjectName(QString::fromLatin1(nome));
    auto *h = new QHBoxLayout(g);
    auto *grupo = new QButtonGroup(g);
    for (int i = 0; i < itens.size(); ++i) {
        auto *r = new QRadioButton(itens[i], g);
        // The id is the position in the list, so checkedId gives 0, 1 or 2 in the order the
        // captions were passed. Reordering the captions would change the meaning of the filter.
        grupo->addButton(r, i);
        h->addWidget(r);
        // The first option starts checked, so checkedId never returns -1 for lack of a choice.
        r->setChecked(i == 0);
    }
    filtros->addRow(g);
    return grupo;
}
} // namespace

TfrmImpHorarioTrabalhoFuncionario::TfrmImpHorarioTrabalhoFuncionario(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Horário Expediente por Funcionário"), parent)
{
    setObjectName(QStringLiteral("frmImpHorarioTrabalhoFuncionario"));
    cbbHorario = NovaLista("cbbHorario", QStringLiteral("Horário:"));
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional:"));
    cbbFilialAdm = NovaLista("cbbFilialAdm", QStringLiteral("Filial Administrativa"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial"));
    cbbCargo = NovaLista("cbbCargo", QStringLiteral("Cargo:"));
    cbbFuncionario = NovaLista("cbbFuncionario", QStringLiteral("Funcionário:"));
    rgHorario = GrupoDeTres(this, filtros, "rgHorario", QStringLiteral("Filtrar Horário de Expediente"),
                            {QStringLiteral("Sem Filtro"), QStringLiteral("Horário Definido"), QStringLiteral("Sem Definição")});
    rgUsuario = GrupoDeTres(this, filtros, "rgUsuario", QStringLiteral("Filtrar Por Usuário"),
                            {QStringLiteral("Todos"), QStringLiteral("Usuário Ativo"), QStringLiteral("Usuário Inativo")});
    btnVisualiza = NovoBotao("btnVisualiza", QStringLiteral("&Visualiza"), [this] { btnVisualizaClick(); });
    // Each combo enters the chain at the level below itself: a new regional rebuilds three combos,
    // a new administrative branch two, and a new branch or job title only the employees.
    connect(cbbRegional, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFiliaisAdm(); }); });
    connect(cbbFilialAdm, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFiliais(); }); });
    connect(cbbFilial, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFuncionarios(); }); });
    connect(cbbCargo, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFuncionarios(); }); });
}

void TfrmImpHorarioTrabalhoFuncionario::FormShow()
{
    TfrmImpContratoPai::FormShow();
    Preenche(cbbHorario,
             QStringLiteral("select H.idHorarioDeTrabalho, H.dsHorarioDeTrabalho from tbgHorarioDeTrabalho H order by H.dsHorarioDeTrabalho"),
             QStringLiteral("idHorarioDeTrabalho"), QStringLiteral("dsHorarioDeTrabalho"), QStringLiteral("--TODOS OS HORÁRIOS"));
    // The view has a row for each branch the user sees, so distinct reduces the repeated regionals
    // to one entry.
    Preenche(cbbRegional,
             QStringLiteral("select distinct R.idRegional, R.nmRegional from vwVisibilidadeFilialUsuario R"
                            " where R.idUsuario = :usuario and R.idRegional is not null order by R.nmRegional"),
             QStringLiteral("idRegional"), QStringLiteral("nmRegional"), QStringLiteral("--TODAS AS REGIONAIS"),
             {{QStringLiteral("usuario"), Local->idUsuario}});
    Preenche(cbbCargo, QStringLiteral("select C.idCargo, coalesce(C.nmUsual, C.nmCargo) as nmUsual from dbFolha.folCargo C order by 2"),
             QStringLiteral("idCargo"), QStringLiteral("nmUsual"), QStringLiteral("--TODOS OS CARGOS"));
    // Comes after the regionals and job titles are filled, because the chain it starts reads the
    // chosen key of both.
    MontaFiliaisAdm();
    cbbHorario->setFocus();
}

// Refills the administrative branches for the chosen regional and goes on down the chain. It
// serves both the first filling and a later change of regional.
void TfrmImpHorarioTrabalhoFuncionario::MontaFiliaisAdm()
{
    // A regional of 0 turns its condition off and brings every administrative branch visible to
    // the user; with 7, only those of regional 7.
    Preenche(cbbFilialAdm,
             QStringLiteral("select distinct F.idFilialAdministrativa, F.nmFilialAdministrativa from vwVisibilidadeFilialUsuario F"
                            " where F.idUsuario = :usuario and F.idFilialAdministrativa is not null"
                            "   and (:regional = 0 or F.idRegional = :regional) order by F.nmFilialAdministrativa"),
             QStringLiteral("idFilialAdministrativa"), QStringLiteral("nmFilialAdministrativa"), QStringLiteral("--TODAS AS FILIAIS ADM"),
             {{QStringLiteral("usuario"), Local->idUsuario}, {QStringLiteral("regional"), ui::CbbChaveEscolhida(cbbRegional)}});
    // Must follow the refill, since the branches' query reads the administrative branch selected
    // now.
    MontaFiliais();
}

void TfrmImpHorarioTrabalhoFuncionario::MontaFiliais()
{
    // Both conditions apply together: regional 7 with administrative branch 0 gives all visible
    // branches of regional 7, and a nonzero administrative branch narrows them further.
    Preenche(cbbFilial,
             QStringLiteral("select F.idFilial, F.nmFilial from vwVisibilidadeFilialUsuario F"
                            " where F.idUsuario = :usuario and (:regional = 0 or F.idRegional = :regional)"
                            "   and (:filialAdm = 0 or F.idFilialAdministrativa = :filialAdm) order by F.nmFilial"),
             QStringLiteral("idFilial"), QStringLiteral("nmFilial"), QStringLiteral("--TODAS AS FILIAIS"),
             {{QStringLiteral("usuario"), Local->idUsuario}, {QStringLiteral("regional"), ui::CbbChaveEscolhida(cbbRegional)},
              {QStringLiteral("filialAdm"), ui::CbbChaveEscolhida(cbbFilialAdm)}});
    MontaFuncionarios();
}

// Last step of the chain, also called directly when the branch or job title changes. It reads the
// four keys afresh, so it does not depend on which combo started the refill.
void TfrmImpHorarioTrabalhoFuncionario::MontaFuncionarios()
{
    // The join with the visibility view keeps the list within the user's branches even when all
    // four filters are 0. Only employees with an active career appear.
    Preenche(cbbFuncionario,
             QStringLiteral("select distinct C.idFuncionario, C.nmFuncionario from dbFolha.vwCarreiraAtiva C"
                            "  join vwVisibilidadeFilialUsuario F on C.idFilial = F.idFilial and F.idUsuario = :usuario"
                            " where (:regional = 0 or C.idRegional = :regional)"
                            "   and (:filialAdm = 0 or C.idFilialAdministrativa = :filialAdm)"
                            "   and (:filial = 0 or C.idFilial = :filial) and (:cargo = 0 or C.idCargo = :cargo)"
                            " order by C.nmFuncionario"),
             QStringLiteral("idFuncionario"), QStringLiteral("nmFuncionario"), QStringLiteral("--TODOS OS FUNCIONÁRIOS"),
             {{QStringLiteral("usuario"), Local->idUsuario}, {QStringLiteral("regional"), ui::CbbChaveEscolhida(cbbRegional)},
              {QStringLiteral("filialAdm"), ui::CbbChaveEscolhida(cbbFilialAdm)},
              {QStringLiteral("filial"), ui::CbbChaveEscolhida(cbbFilial)}, {QStringLiteral("cargo"), ui::CbbChaveEscolhida(cbbCargo)}});
}

// Gathers the whole filter from the widgets at the moment of the click, opens the query and passes
// it to the template.
void TfrmImpHorarioTrabalhoFuncionario::btnVisualizaClick()
{
    Carregando c(QStringLiteral("Gerando visualização...\rAguarde..."));
    expediente::FiltroHorariosFuncionario f;
    // The user goes along with the filters because the combos alone do not limit the rows when
    // they stand on their "all" entries.
    f.idUsuario = Local->idUsuario;
    f.idHorario = ui::CbbChaveEscolhida(cbbHorario);
    f.idRegional = ui::CbbChaveEscolhida(cbbRegional);
    f.idFilialAdm = ui::CbbChaveEscolhida(cbbFilialAdm);
    f.idFilial = ui::CbbChaveEscolhida(cbbFilial);
    f.idCargo = ui::CbbChaveEscolhida(cbbCargo);
    f.idFuncionario = ui::CbbChaveEscolhida(cbbFuncionario);
    // The positions given by GrupoDeTres: "Sem Definição" sends 2 here, and "Usuário Ativo" sends
    // 1 in the next line.
    f.horario = rgHorario->checkedId();
    f.usuario = rgUsuario->checkedId();
    expediente::AbreHorariosFuncionario(QRY, f);
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("HorarioTrabalhoFuncionario"), QStringLiteral("Listagem"), QRY))
        return;
    // Only the schedule, job title and employee choices are passed on as texts; the other filters
    // act on the rows alone.
    r.setVariable(QStringLiteral("Horario"), QStringLiteral("Horário: ") + cbbHorario->currentText());
    r.setVariable(QStringLiteral("Cargo"), QStringLiteral("Cargo: ") + cbbCargo->currentText());
    r.setVariable(QStringLiteral("Funcionario"), QStringLiteral("Funcionário: ") + cbbFuncionario->currentText());
    Mostra(r);
}
