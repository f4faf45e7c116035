/*
 * Builds the withdrawals report dialog and turns its choices into a query filter and a printed
 * heading. The screen keeps two independent branch choices: one pair of combos says where the
 * withdrawals were made, the other only narrows the list of users. FormShow loads the period and
 * the visible branches first, because the Monta methods read them, and each combo handler refills
 * the lists that depend on it. btnVisualizaClick then collects users, dates and branches into a
 * FiltroSangria, runs the query and hands the loaded report to Visualizador.
 */
#include "reports/telas/frmImpSangria.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/telas/TelaDoCaixa.h"
#include "reports/cash/Sangria.h"
#include "reports/cash/SecoesCaixa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpSangria);

// Creates the controls and the connections only; the lists stay unfilled until FormShow, which has
// the session's branches and period limits at hand.
TfrmImpSangria::TfrmImpSangria(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *raiz = IniciaDialogo(QStringLiteral("frmImpSangria"), QStringLiteral("Relatório de Sangrias"), QSize(560, 600));
    raiz->addWidget(caixa::CaixaDoPeriodo(QStringLiteral("Data da Sangria"), Periodo));
    // EdtDtIni and EdtDtFim are second names for the fields held by Periodo, so they can be copied
    // only after CaixaDoPeriodo has received it. Replacing one of the widgets later would leave
    // the two names pointing at different fields.
    EdtDtIni = Periodo.ini;
    EdtDtFim = Periodo.fim;
    Periodo.textoInicial = QStringLiteral("A data inicial digitada é inválida!");
    Periodo.textoFinal = QStringLiteral("A data final digitada é inválida!");
    const auto combo = [raiz](const char *nome, const QString &rotulo) { return caixa::ComboComRotulo(raiz, nome, rotulo); };
    cmbFiliaisAdministrativas = combo("cmbFiliaisAdministrativas", QStringLiteral("Somente sangrias efetuadas na Filial Administrativa:"));
    cmbFiliais = combo("cmbFiliais", QStringLiteral("Somente sangrias efetuadas na Filial:"));
    cmbFiliaisAdministrativasDosUsuarios =
        combo("cmbFiliaisAdministrativasDosUsuarios", QStringLiteral("Usuários desta Filial Administrativa:"));
    cmbFiliaisDosUsuarios = combo("cmbFiliaisDosUsuarios", QStringLiteral("Usuários desta Filial:"));
    raiz->addWidget(new QLabel(QStringLiteral("Somente sangrias do(s) usuário(s):")));
    // The last argument gives the user list a way to refill itself. It goes through MontaUsuarios,
    // so a refill uses whatever the combos hold at that moment.
    m_usuarios = caixa::NovaListaDeUsuarios(this, {QStringLiteral("Login"), QStringLiteral("Nome")}, 130,
                                            QStringLiteral("Marca/desmarca todos"), false,
                                            [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    LsvUsuarios = m_usuarios.lista;
    ChbMarcaDesmarcaUsuarios = m_usuarios.marcaTodos;
    ChbExibirSomenteAtivos = m_usuarios.somenteAtivos;
    raiz->addWidget(LsvUsuarios, 1);
    auto *rodape = new QHBoxLayout;
    btnVisualiza = new QPushButton(QStringLiteral("&Visualiza"));
    btnVisualiza->setObjectName(QStringLiteral("btnVisualiza"));
    rodape->addWidget(ChbMarcaDesmarcaUsuarios);
    rodape->addWidget(ChbExibirSomenteAtivos);
    rodape->addStretch(1);
    rodape->addWidget(btnVisualiza);
    raiz->addLayout(rodape);

    // activated fires on a choice by the user and not when code changes the current item, so
    // filling the combos in FormShow does not run these handlers.
    connect(cmbFiliaisAdministrativas, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFiliais();
            MontaFiliaisDosUsuarios();
        });
    });
    // The branch list must be rebuilt before the users, because MontaUsuarios reads the branch
    // chosen in it.
    connect(cmbFiliaisAdministrativasDosUsuarios, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFiliaisDosUsuarios();
            MontaUsuarios();
        });
    });
    connect(cmbFiliaisDosUsuarios, qOverload<int>(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    connect(btnVisualiza, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizaClick(); }); });
}

// The order matters: Periodo.Inicia comes before MontaUsuarios, which reads Periodo.limites;
// m_visiveis comes before the three methods that pass it on; and the administrative branches come
// before the branches that depend on their selection.
void TfrmImpSangria::FormShow()
{
    TfrmSimples::FormShow();
    Periodo.Inicia(caixa::DiaDoServidor(*Local));
    m_visiveis = caixa::FiliaisDaVisibilidade(Local->idUsuario, Local->idFilialUsuario);
    MontaFiliaisAdministrativas();
    MontaFiliais();
    MontaFiliaisDosUsuarios();
    MontaUsuarios();
}

// Both combos get the same entries, but their selections stay separate: one limits the place of
// the withdrawal, the other the users on offer.
void TfrmImpSangria::MontaFiliaisAdministrativas()
{
    for (QComboBox *c : {cmbFiliaisAdministrativas, cmbFiliaisAdministrativasDosUsuarios})
        caixa::PreencheFiliaisAdm(c, QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), m_visiveis);
}

void TfrmImpSangria::MontaFiliais()
{
    caixa::PreencheFiliais(cmbFiliais, m_visiveis, ui::CbbChaveEscolhida(cmbFiliaisAdministrativas));
}

void TfrmImpSangria::MontaFiliaisDosUsuarios()
{
    caixa::PreencheFiliais(cmbFiliaisDosUsuarios, m_visiveis, ui::CbbChaveEscolhida(cmbFiliaisAdministrativasDosUsuarios));
}

// The state of the mark-all box is passed along with each refill, so the new rows are built with
// knowledge of it. The limit on users comes from Periodo, set in FormShow.
void TfrmImpSangria::MontaUsuarios()
{
    caixa::PreencheUsuarios(m_usuarios, Periodo.limites.usuarioLimitado, ui::CbbChaveEscolhida(cmbFiliaisAdministrativasDosUsuarios),
                            ui::CbbChaveEscolhida(cmbFiliaisDosUsuarios), ChbMarcaDesmarcaUsuarios->isChecked());
}

// Checks the users first and the period second, and leaves before any query if either fails. With
// users 4, 7 and 9 listed and only 7 ticked, the filter gets 7; with none ticked it gets 4, 7 and
// 9.
void TfrmImpSangria::btnVisualizaClick()
{
    caixa::FiltroSangria f;
    QList<int> todos;
    // Column 0 carries both the tick and, under Qt::UserRole, the user's key, so hidden text or
    // column order plays no part in the filter.
    for (int i = 0; i < LsvUsuarios->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = LsvUsuarios->topLevelItem(i);
        todos << it->data(0, Qt::UserRole).toInt();
        if (it->checkState(0) == Qt::Checked)
            f.usuarios << todos.last();
    }
    // No tick means everyone listed, not nobody. The list is already narrowed by the users'
    // combos, so this still respects them.
    if (f.usuarios.isEmpty())
        f.usuarios = todos;
    // Still empty after the fallback means that the list itself has no rows.
    if (f.usuarios.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Lista de usuários vazia!"), true);
        return;
    }
    if (!Periodo.Confere())
        return;
    // Confere has to pass first: QDate::fromString reports nothing on text that does not fit the
    // format, it just returns an invalid date.
    f.inicio = QDate::fromString(EdtDtIni->text(), QStringLiteral("dd/MM/yyyy"));
    f.fim = QDate::fromString(EdtDtFim->text(), QStringLiteral("dd/MM/yyyy"));
    f.idFilialAdm = ui::CbbChaveEscolhida(cmbFiliaisAdministrativas);
    f.idFilial = ui::CbbChaveEscolhida(cmbFiliais);
    // The visible branches are asked for again here; m_visiveis serves only to fill the combos.
    f.visiveis = caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario);
    // r receives a pointer to qry, so qry is declared first and therefore destroyed last.
    db::Query qry;
    report::Report r;
    {
        // The inner block ends the waiting notice before the preview opens, and also on the early
        // return when the report cannot be loaded.
        caixa::Carregando espera(QStringLiteral("Gerando visualização...\nAguarde..."));
        caixa::ConsultaSangria(f).abre(qry);
        if (!Local->CarregaRelatorio(QStringLiteral("Sangria"), r))
            return;
        r.setDataset(QStringLiteral("frxDBDataset1"), &qry);
        r.setVariable(QStringLiteral("Periodo"),
                      QStringLiteral("Sangrias no período de ") + EdtDtIni->text() + QStringLiteral(" a ") + EdtDtFim->text());
    }
    caixa::Mostra(r, Visualizador(), this);
}
