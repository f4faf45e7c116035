/*
 * Builds the screen that lists contracts by adhesion period and latest advertising channel, and
 * feeds its report. Company, region and coordination sit at the top of a cascade: a change in one
 * of them rebuilds the administrative branches and then the branches, while a change of
 * administrative branch rebuilds the branches alone. btnVisualizarClick reads the same combos into
 * a FiltroAdesao, opens the query, loads the model and writes the chosen names into the heading.
 */
#include "reports/telas/frmImpUltimaPublicidade.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/relatorios/RelatoriosGerenciais.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpUltimaPublicidade);

TfrmImpUltimaPublicidade::TfrmImpUltimaPublicidade(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Última Publicidade"), parent)
{
    cmbEmpresas = NovaLista("cmbEmpresas", QStringLiteral("Empresa:"));
    cmbRegionais = NovaLista("cmbRegionais", QStringLiteral("Regional:"));
    cmbCoordenadores = NovaLista("cmbCoordenadores", QStringLiteral("Coordenador:"));
    cmbFiliaisAdministrativas = NovaLista("cmbFiliaisAdministrativas", QStringLiteral("Filial Administrativa:"));
    cmbFiliais = NovaLista("cmbFiliais", QStringLiteral("Filial:"));
    EdtDtInicio = NovaData("EdtDtInicio", QStringLiteral("Do dia:"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Ao Dia:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    // Administrative branches go first because MontaFiliais reads the selection left in that
    // combo. The lambda captures only this, so the three connections can each keep a copy of it.
    const auto refaz = [this] {
        ExecutaAcao([this] {
            MontaFiliaisAdministrativas();
            MontaFiliais();
        });
    };
    for (QComboBox *c : {cmbEmpresas, cmbRegionais, cmbCoordenadores})
        connect(c, QOverload<int>::of(&QComboBox::activated), this, refaz);
    connect(cmbFiliaisAdministrativas, QOverload<int>::of(&QComboBox::activated), this,
            [this] { ExecutaAcao([this] { MontaFiliais(); }); });
}

// The three top lists are filled before the dependent ones, which read their selections. Both
// Monta calls are needed here, since activated is not emitted when code fills a combo.
void TfrmImpUltimaPublicidade::FormShow()
{
    TfrmImpContratoPai::FormShow();
    PreencheEmpresas(cmbEmpresas, QStringLiteral("-- TODAS AS EMPRESAS --"), false, true);
    PreencheRegionaisVisiveis(cmbRegionais, QStringLiteral("-- TODAS AS REGIONAIS --"));
    PreencheCoordenacoes(cmbCoordenadores, QStringLiteral("-- TODAS AS COORDENAÇÕES --"), true);
    MontaFiliaisAdministrativas();
    MontaFiliais();
}

// Narrows by the three upper levels and leaves idFilialAdm at its default, as this is the very
// list from which that level is chosen.
void TfrmImpUltimaPublicidade::MontaFiliaisAdministrativas()
{
    Niveis n;
    n.idEmpresa = ui::CbbChaveEscolhida(cmbEmpresas);
    n.idRegional = ui::CbbChaveEscolhida(cmbRegionais);
    n.idCoordenador = ui::CbbChaveEscolhida(cmbCoordenadores);
    n.soVisiveis = true;
    PreencheFiliaisAdm(cmbFiliaisAdministrativas, QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), n);
}

// Uses the same levels as MontaFiliaisAdministrativas plus the administrative branch, so it must
// run after that combo is up to date.
void TfrmImpUltimaPublicidade::MontaFiliais()
{
    Niveis n;
    n.idEmpresa = ui::CbbChaveEscolhida(cmbEmpresas);
    n.idRegional = ui::CbbChaveEscolhida(cmbRegionais);
    n.idCoordenador = ui::CbbChaveEscolhida(cmbCoordenadores);
    n.idFilialAdm = ui::CbbChaveEscolhida(cmbFiliaisAdministrativas);
    n.soVisiveis = true;
    PreencheFiliais(cmbFiliais, QStringLiteral("-- TODAS AS FILIAIS --"), n);
}

void TfrmImpUltimaPublicidade::btnVisualizarClick()
{
    gerenciais::FiltroAdesao f;
    // Data both checks the field and writes the date into f. The || stops at the first bad date,
    // so the user sees one message at a time and no query runs with half a period.
    if (!Data(EdtDtInicio, QStringLiteral("A Data Inicial digitada é inválida!"), f.inicio) ||
        !Data(EdtDtFim, QStringLiteral("A Data Final digitada é inválida!"), f.fim))
        return;
    // The query gets the user besides the chosen levels, because a combo left on its "all" entry
    // names no branch that could limit the result.
    f.idUsuario = Local->idUsuario;
    f.idEmpresa = ui::CbbChaveEscolhida(cmbEmpresas);
    f.idRegional = ui::CbbChaveEscolhida(cmbRegionais);
    f.idCoordenador = ui::CbbChaveEscolhida(cmbCoordenadores);
    f.idFilialAdm = ui::CbbChaveEscolhida(cmbFiliaisAdministrativas);
    f.idFilial = ui::CbbChaveEscolhida(cmbFiliais);
    // qry is declared before r, so the data set outlives the report that draws from it.
    db::Query qry;
    AbreConsulta(qry, gerenciais::ConsultaUltimaPublicidade(f));
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("UltimaPublicidade"), QStringLiteral("frxDBDataset1"), qry))
        return;
    // The variable names, accents included, are the keys given to the model and must stay in step
    // with it. The two-argument arg() replaces both places in one pass, so typed text is not
    // searched for further placeholders.
    r.setVariable(QStringLiteral("Período"),
                  QStringLiteral("Adesão: de %1 até %2").arg(EdtDtInicio->text(), EdtDtFim->text()));
    r.setVariable(QStringLiteral("Empresa"), QStringLiteral("Empresa: ") + cmbEmpresas->currentText());
    r.setVariable(QStringLiteral("Regional"), QStringLiteral("Regional: ") + cmbRegionais->currentText());
    r.setVariable(QStringLiteral("Coordenação"), QStringLiteral("Coordenação: ") + cmbCoordenadores->currentText());
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cmbFiliais->currentText());
    Mostra(r);
}
