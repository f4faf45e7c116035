/*
 * Previews a report of registration updates for a period and a chosen set of users. The regional,
 * administrative-branch and branch combos serve to narrow the user list: a change in either of the
 * first two refills the branches and then the users, a change of branch the users alone. That
 * order matters because each fill reads the keys currently chosen in the combos before it. The
 * button checks the dates, requires at least one marked user, and passes the filter to the query
 * behind the report.
 */
#include "reports/telas/frmImpRelAtualizacaoCadastral.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/relatorios/RelatoriosGerenciais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpRelAtualizacaoCadastral);

TfrmImpRelAtualizacaoCadastral::TfrmImpRelAtualizacaoCadastral(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Relatório de Atualização Cadastral"), parent)
{
    EdtDtIni = NovaData("EdtDtIni", QStringLiteral("Data Inicial:"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Data Final:"));
    cmbRegionais = NovaLista("cmbRegionais", QStringLiteral("Regional:"));
    cmbFiliaisAdministrativas = NovaLista("cmbFiliaisAdministrativas", QStringLiteral("Filial Administrativa:"));
    cmbFiliais = NovaLista("cmbFiliais", QStringLiteral("Filial:"));
    clbUsuarios = NovaCheckListComMarca("clbUsuarios", QStringLiteral("Usuários:"), "ChbSeleciona", &ChbSeleciona,
                                        QStringLiteral("Selecionar todos / nenhum"));
    btnVisualisar = NovoBotao("btnVisualisar", QStringLiteral("Visualizar"), [this] { btnVisualisarClick(); });
    // Branches come before users because MontaUsuarios reads the chosen branch; in the reverse
    // order it would filter by a branch from the old list.
    const auto refaz = [this] {
        ExecutaAcao([this] {
            MontaFiliais();
            MontaUsuarios();
        });
    };
    connect(cmbRegionais, QOverload<int>::of(&QComboBox::activated), this, refaz);
    connect(cmbFiliaisAdministrativas, QOverload<int>::of(&QComboBox::activated), this, refaz);
    connect(cmbFiliais, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
}

// The final date is copied from the initial one, so the period starts as a single day. The two
// upper combos are filled before MontaFiliais and MontaUsuarios, which take their chosen keys as
// filters.
void TfrmImpRelAtualizacaoCadastral::FormShow()
{
    TfrmImpContratoPai::FormShow();
    EdtDtIni->setText(Hoje());
    EdtDtFim->setText(EdtDtIni->text());
    EdtDtIni->setFocus();
    PreencheRegionaisVisiveis(cmbRegionais, QStringLiteral("-- TODAS AS REGIONAIS --"));
    PreencheFiliaisAdmVisiveis(cmbFiliaisAdministrativas, QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), 0);
    MontaFiliais();
    MontaUsuarios();
}

void TfrmImpRelAtualizacaoCadastral::MontaFiliais()
{
    PreencheFiliaisVisiveis(cmbFiliais, QStringLiteral("-- TODAS AS FILIAIS --"), ui::CbbChaveEscolhida(cmbRegionais),
                            ui::CbbChaveEscolhida(cmbFiliaisAdministrativas));
}

// Key 0 in a combo switches its condition off, and the others are combined. With regional 3,
// administrative branch 0 and branch 0, the list holds the users of every branch of regional 3
// that the current user may see. Names are shown, although the order is by login.
void TfrmImpRelAtualizacaoCadastral::MontaUsuarios()
{
    // Users of the visible branches (of branches with a regional), by login.
    PreencheClb(clbUsuarios,
                QStringLiteral("select U.idPessoa, trim(P.nmPessoa) as nmPessoa, U.nmLogin from segUsuario U"
                               " join vwPessoa P on P.idPessoa = U.idPessoa"
                               " join tbgFilial F on F.idFilial = U.idFilial"
                               " join tbgRegional R on R.idRegional = F.idRegional"
                               " join segVisibilidadeFilial VF on VF.idFilial = F.idFilial and VF.idUsuario = :usuario"
                               " where (:reg = 0 or F.idRegional = :reg) and (:fil = 0 or U.idFilial = :fil)"
                               " and (:fa = 0 or F.idFilialAdministrativa = :fa) order by U.nmLogin, P.nmPessoa"),
                QStringLiteral("idPessoa"), QStringLiteral("nmPessoa"),
                {{QStringLiteral("usuario"), Local->idUsuario},
                 {QStringLiteral("reg"), ui::CbbChaveEscolhida(cmbRegionais)},
                 {QStringLiteral("fil"), ui::CbbChaveEscolhida(cmbFiliais)},
                 {QStringLiteral("fa"), ui::CbbChaveEscolhida(cmbFiliaisAdministrativas)}});
    // Unticks the mark box after each refill, so a tick given for the previous users does not
    // remain above the new ones.
    ChbSeleciona->setChecked(false);
}

void TfrmImpRelAtualizacaoCadastral::btnVisualisarClick()
{
    gerenciais::FiltroAtualizacao f;
    if (!Data(EdtDtIni, QStringLiteral("A Data Inicial digitada é inválida!"), f.inicio) ||
        !Data(EdtDtFim, QStringLiteral("A Data Final digitada é inválida!"), f.fim))
        return;
    f.idUsuario = Local->idUsuario;
    f.idFilialAdm = ui::CbbChaveEscolhida(cmbFiliaisAdministrativas);
    f.idFilial = ui::CbbChaveEscolhida(cmbFiliais);
    f.usuarios = ui::MarcadosClb(clbUsuarios);
    // An empty selection does not mean "all users" here: the run stops with a message and the
    // focus moves to the list, before any query is opened.
    if (f.usuarios.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione pelo menos um Usuário."));
        clbUsuarios->setFocus();
        return;
    }
    Carregando c(QStringLiteral("Gerando visualização...\nAguarde..."));
    // Declared before the report that reads it, so it is destroyed after it.
    db::Query qry;
    AbreConsulta(qry, gerenciais::ConsultaAtualizacaoCadastral(f));
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("AtualizacaoCadastral"), QStringLiteral("frxDBDataset1"), qry))
        return;
    r.setVariable(QStringLiteral("Intervalo"), QStringLiteral("Do dia %1 até %2").arg(EdtDtIni->text(), EdtDtFim->text()));
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cmbFiliais->currentText());
    Mostra(r);
}
