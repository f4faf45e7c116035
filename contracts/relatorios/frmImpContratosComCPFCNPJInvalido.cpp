/*
 * Two report screens that turn the chosen filters into a query and preview it through a report
 * template. In both, the constructor builds the controls, FormShow fills the lists, and the run
 * button copies the controls into a filter struct, opens the query, loads the template and calls
 * Mostra. In the first the place lists are independent. In the second a regional narrows both
 * branch lists, an administrative branch narrows the branches, and a check box switches an
 * optional period on. A place key of 0 means any.
 */
#include "contracts/relatorios/frmImpContratosComCPFCNPJInvalido.h"

#include "contracts/relatorios/RelatoriosContratos.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

QV_REGISTRA_TELA(TfrmImpContratosComCPFCNPJInvalido);
QV_REGISTRA_TELA(TfrmImpContratosTitularesFalecidos);

TfrmImpContratosComCPFCNPJInvalido::TfrmImpContratosComCPFCNPJInvalido(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Contratos com CPF/CNPJ Inválido"), parent)
{
    edtDtAdesao = NovaData("edtDtAdesao", QStringLiteral("Adesão:"));
    cmbRegionais = NovaLista("cmbRegionais", QStringLiteral("Regional:"));
    cmbFiliaisAdministrativas = NovaLista("cmbFiliaisAdministrativas", QStringLiteral("Filial Administrativa:"));
    cmbFiliais = NovaLista("cmbFiliais", QStringLiteral("Filial:"));
    cbbStatusAdimplencia = NovaLista("cbbStatusAdimplencia", QStringLiteral("Status Adimplência:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
}

void TfrmImpContratosComCPFCNPJInvalido::FormShow()
{
    TfrmImpContratoPai::FormShow();
    edtDtAdesao->setText(Hoje());
    edtDtAdesao->setFocus();
    // The lists do not cascade.
    PreencheRegionais(cmbRegionais, QStringLiteral("--TODAS AS REGIONAIS"));
    // The zeros stand for any regional and any company, so neither branch list depends on what is
    // selected above it.
    PreencheFiliaisAdm(cmbFiliaisAdministrativas, QStringLiteral("--TODAS AS FILIAIS ADM"), 0, 0);
    PreencheFiliais(cmbFiliais, QStringLiteral("--TODAS AS FILIAIS"), 0, 0, 0);
    Preenche(cbbStatusAdimplencia, QStringLiteral("select idStatusAdimplencia, nmStatusAdimplencia from comStatusAdimplencia"
                                                  " order by nnOrdem"),
             QStringLiteral("idStatusAdimplencia"), QStringLiteral("nmStatusAdimplencia"),
             QStringLiteral("--TODOS OS STATUS ADIMPLÊNCIA"));
}

// An invalid date ends the run before any query is opened; Data has then already told the user and
// focused the field.
void TfrmImpContratosComCPFCNPJInvalido::btnVisualizarClick()
{
    contratos::FiltroDocumentoInvalido f;
    if (!Data(edtDtAdesao, QStringLiteral("A Data de Adesão digitada é inválida!"), f.adesao))
        return;
    LeLocaisEscolhidos(f, cmbRegionais, cmbFiliaisAdministrativas, cmbFiliais);
    f.idStatusAdimplencia = ui::CbbChaveEscolhida(cbbStatusAdimplencia);
    // Created after the date check, so the message about a bad date does not meet the loading
    // window. Its destructor ends the window on the early return below.
    Carregando carregando(QStringLiteral("Gerando visualização...\rAguarde..."));
    // Declared before the report and therefore destroyed after it: the report keeps a link to this
    // query as its dataset.
    db::Query qry;
    contratos::AbreDocumentoInvalido(qry, f);
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("ContratosComCPFCNPJInvalido"), QStringLiteral("Relatorio"), qry))
        return;
    r.setVariable(QStringLiteral("Adesao"), QStringLiteral("Adesão: ") + edtDtAdesao->text());
    // Closed by hand before the preview; otherwise the loading window would last until the end of
    // the method, after Mostra returns.
    Local->CarregandoFechar();
    Mostra(r);
}

TfrmImpContratosTitularesFalecidos::TfrmImpContratosTitularesFalecidos(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Contratos com Titulares Falecidos"), parent)
{
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional:"));
    cbbFilialAdm = NovaLista("cbbFilialAdm", QStringLiteral("Filial Administrativa:"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial:"));
    chkFiltroData = Nomeado<QCheckBox>(this, "chkFiltroData", QStringLiteral("Filtrar Por Data"));
    filtros->addRow(chkFiltroData);
    rgTipoData = Nomeado<QGroupBox>(this, "rgTipoData");
    auto *h = new QHBoxLayout(rgTipoData);
    // Both options share the group box as parent, which is what makes Qt treat them as exclusive.
    // Neither is checked here: chkFiltroDataClick sets their state.
    rbDataAdesao = new QRadioButton(QStringLiteral("Data de Adesão"), rgTipoData);
    rbDataFalecimento = new QRadioButton(QStringLiteral("Data de Falecimento"), rgTipoData);
    h->addWidget(rbDataAdesao);
    h->addWidget(rbDataFalecimento);
    filtros->addRow(rgTipoData);
    EdtDtIni = NovaData("EdtDtIni", QStringLiteral("De:"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Até:"));
    btnVisualiza = NovoBotao("btnVisualiza", QStringLiteral("&Visualiza"), [this] { btnVisualizaClick(); });
    // activated comes from a user's choice and not from a refill by code, so this handler has to
    // refill both lower levels itself. Administrative branches go first because MontaFiliais reads
    // their selection: when regional 5 is chosen they return to key 0, and the branches are then
    // asked for with (0, 5, 0).
    connect(cbbRegional, QOverload<int>::of(&QComboBox::activated), this, [this] {
        MontaFiliaisAdm();
        MontaFiliais();
    });
    connect(cbbFilialAdm, QOverload<int>::of(&QComboBox::activated), this, [this] { MontaFiliais(); });
    connect(chkFiltroData, &QCheckBox::toggled, this, [this] { chkFiltroDataClick(); });
}

// Fills from the top level down, since each list is narrowed by the selections above it.
// chkFiltroDataClick is called directly because toggled fires on a change of state only, and the
// period controls must match the box from the start.
void TfrmImpContratosTitularesFalecidos::FormShow()
{
    TfrmImpContratoPai::FormShow();
    PreencheRegionais(cbbRegional, QStringLiteral("-- TODAS AS REGIONAIS --"));
    MontaFiliaisAdm();
    MontaFiliais();
    chkFiltroDataClick();
}

void TfrmImpContratosTitularesFalecidos::MontaFiliaisAdm()
{
    PreencheFiliaisAdm(cbbFilialAdm, QStringLiteral("-- TODAS AS FILIAIS ADM --"),
                       ui::CbbChaveEscolhida(cbbRegional), 0);
}

// PreencheFiliais takes the administrative branch first and the regional second, while
// PreencheFiliaisAdm starts with the regional. All are plain int, so swapped keys would compile
// and filter by the wrong place.
void TfrmImpContratosTitularesFalecidos::MontaFiliais()
{
    PreencheFiliais(cbbFilial, QStringLiteral("-- TODAS AS FILIAIS --"),
                    ui::CbbChaveEscolhida(cbbFilialAdm), ui::CbbChaveEscolhida(cbbRegional), 0);
}

// Brings the period controls in line with the check box. Turned on, it proposes the adhesion date
// and a period of one day, the stored server date; turned off, it blanks and disables them, so
// dates typed before are lost.
void TfrmImpContratosTitularesFalecidos::chkFiltroDataClick()
{
    const bool ligado = chkFiltroData->isChecked();
    if (ligado) {
        rbDataAdesao->setChecked(true);
        const QString hoje = DataGuardada().toString(QStringLiteral("dd/MM/yyyy"));
        EdtDtIni->setText(hoje);
        EdtDtFim->setText(hoje);
    } else {
        // Qt refuses to uncheck the checked button of an exclusive set, so exclusivity is lifted
        // for the call and restored right after.
        for (QRadioButton *rb : {rbDataAdesao, rbDataFalecimento}) {
            rb->setAutoExclusive(false);
            rb->setChecked(false);
            rb->setAutoExclusive(true);
        }
        EdtDtIni->clear();
        EdtDtFim->clear();
    }
    rgTipoData->setEnabled(ligado);
    EdtDtIni->setEnabled(ligado);
    EdtDtFim->setEnabled(ligado);
}

// With the box off the date fields are not validated, as they are empty, and the filter keeps its
// initial period and date type.
void TfrmImpContratosTitularesFalecidos::btnVisualizaClick()
{
    contratos::FiltroFalecidos f;
    const bool porData = chkFiltroData->isChecked();
    if (porData) {
        // The second date is checked only if the first passes, so the user gets one message at a
        // time.
        if (!Data(EdtDtIni, QStringLiteral("A data Inicial digitada é inválida!"), f.inicio) ||
            !Data(EdtDtFim, QStringLiteral("A data Final digitada é inválida!"), f.fim))
            return;
        f.tipoData = rbDataFalecimento->isChecked() ? contratos::FiltroFalecidos::Falecimento
                                                    : contratos::FiltroFalecidos::Adesao;
    }
    LeLocaisEscolhidos(f, cbbRegional, cbbFilialAdm, cbbFilial);
    db::Query qry;
    contratos::AbreFalecidos(qry, f);
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("FalecidosTitulares"), QStringLiteral("Relatorio"), qry))
        return;
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cbbFilial->currentText());
    r.setVariable(QStringLiteral("FilialAdm"), QStringLiteral("Filial Adm: ") + cbbFilialAdm->currentText());
    r.setVariable(QStringLiteral("Regional"), QStringLiteral("Regional: ") + cbbRegional->currentText());
    // The heading repeats the text of the fields: 01/03/2024 and 31/03/2024 give "Periodo De:
    // 01/03/2024 Até 31/03/2024".
    r.setVariable(QStringLiteral("Periodo"), porData ? QStringLiteral("Periodo De: ") + EdtDtIni->text() +
                                                           QStringLiteral(" Até ") + EdtDtFim->text()
                                                     : QStringLiteral("Periodo: Sem Filtro"));
    r.setVariable(QStringLiteral("Tipo"), !porData ? QStringLiteral("Sem Filtro")
                                          : rbDataFalecimento->isChecked() ? QStringLiteral("Data de Falecimento")
                                                                           : QStringLiteral("Data de Adesão"));
    Mostra(r);
}
