/*
 * Collects the filters of an insurance report, runs it and opens the resulting workbook. Showing
 * the screen fills the regionals, then the branches of the chosen regional, then the services of
 * the chosen report type; later choices refill only the list that depends on them. The view button
 * checks the competence and the optional contract, copies the controls into a FiltroMAG and passes
 * it to ExecutaMAG. That call gets callbacks to open the workbook, to report each stage and to
 * save the query text, so the screen is updated while it runs.
 */
#include "integrations/telas/frmImpContratosG36.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/office/Planilha.h"
#include "core/ui/RadioGrupo.h"
#include "integrations/seguradoras/Segurados.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpContratosG36);

TfrmImpContratosG36::TfrmImpContratosG36(QWidget *parent) : TfrmImpContratoPai(QStringLiteral("Contratos com Seguro MAG"), parent)
{
    setObjectName(QStringLiteral("frmImpContratosG36"));
    AplicaMetadados(this);
    rgTipoRelatorio = new TRadioGrupo(QStringLiteral("Tipo de Relatório"), {QStringLiteral("Padrão"), QStringLiteral("Empresa")}, this);
    rgTipoRelatorio->setObjectName(QStringLiteral("rgTipoRelatorio"));
    rgTipoRelatorio->setColunas(2);
    // Set before the signals are connected, so the services are not loaded here; FormShow loads
    // them. Index 0 is "Padrão" and index 1 "Empresa", and the code tests for 1, so the order of
    // the captions matters.
    rgTipoRelatorio->setItemIndex(0);
    rgTipoRelatorio->setToolTip(QStringLiteral("Padrão: Não considera Serviços do Vevev Empresa.\n"
                                               "Empresa: Considera apenas Serviços do Vevev Empresa."));
    raiz->insertWidget(0, rgTipoRelatorio);
    CmbRegional = NovaLista("CmbRegional", QStringLiteral("Regional:"));
    CmbFilial = NovaLista("CmbFilial", QStringLiteral("Filial:"));
    clbServicos = NovaCheckList("clbServicos", QStringLiteral("Serviços:"), "chbMarcaDesmarcaTodos", &chbMarcaDesmarcaTodos,
                                QStringLiteral("Marca/desmarca todos"));
    clbServicos->setMinimumHeight(160);
    edtCompetencia = NovaData("edtCompetencia", QStringLiteral("Competência:"), QStringLiteral("99/9999"));
    edtCdContrato = new QLineEdit(this);
    edtCdContrato->setObjectName(QStringLiteral("edtCdContrato"));
    edtCdContrato->setMaximumWidth(120);
    // Starts disabled to match the unchecked box beside it; the toggled connection below keeps the
    // two in step.
    edtCdContrato->setEnabled(false);
    chbFiltrarPorContrato = new QCheckBox(QStringLiteral("Filtrar Por Contrato"), this);
    chbFiltrarPorContrato->setObjectName(QStringLiteral("chbFiltrarPorContrato"));
    auto *contrato = new QHBoxLayout;
    contrato->addWidget(edtCdContrato);
    contrato->addWidget(chbFiltrarPorContrato);
    contrato->addStretch();
    filtros->addRow(QStringLiteral("Contrato: (Opcional)"), contrato);
    chbMarcarComoImpresso = new QCheckBox(QStringLiteral("Marcar contratos como impressos"), this);
    chbMarcarComoImpresso->setObjectName(QStringLiteral("chbMarcarComoImpresso"));
    chbMarcarComoImpresso->setToolTip(QStringLiteral("Ao visualizar, os contratos serão marcados como impresso na competência."));
    chbMarcarComoImpresso->setChecked(true);
    filtros->addRow(chbMarcarComoImpresso);
    chbExibirJaImpressos = new QCheckBox(QStringLiteral("Incluir contratos já impressos na competência"), this);
    chbExibirJaImpressos->setObjectName(QStringLiteral("chbExibirJaImpressos"));
    chbExibirJaImpressos->setToolTip(QStringLiteral("Permite visualizar contratos que já foram impressos na competência"));
    filtros->addRow(chbExibirJaImpressos);
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
    auto *processo = new QHBoxLayout;
    auto *rotulo = new QLabel(QStringLiteral("Processando:"), this);
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);
    processo->addWidget(rotulo);
    LblProcesso = new QLabel(QStringLiteral("Andamento"), this);
    LblProcesso->setObjectName(QStringLiteral("LblProcesso"));
    processo->addWidget(LblProcesso, 1);
    raiz->addLayout(processo);
    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setValue(0);
    raiz->addWidget(pbProgresso);

    // QComboBox emits activated only when the user picks an entry, not when code fills the list,
    // which is why FormShow calls MontaFiliais itself.
    connect(CmbRegional, &QComboBox::activated, this, [this] { MontaFiliais(); });
    connect(rgTipoRelatorio, &TRadioGrupo::clicado, this, [this] { MontaServicos(); });
    connect(chbFiltrarPorContrato, &QCheckBox::toggled, edtCdContrato, &QWidget::setEnabled);
    connect(chbMarcaDesmarcaTodos, &QCheckBox::toggled, this, [this](bool b) { MarcaTodos(clbServicos, b); });
}

// The regionals are filled first because MontaFiliais reads the key chosen there. The services
// depend on the report type alone, so their place after the branches is free.
void TfrmImpContratosG36::FormShow()
{
    TfrmImpContratoPai::FormShow();
    Preenche(CmbRegional, seguradoras::SqlRegionaisVisiveis(), QStringLiteral("idRegional"), QStringLiteral("nmRegional"),
             QStringLiteral("-- TODAS AS REGIONAIS --"), {{QStringLiteral("usuario"), Local->idUsuario}});
    MontaFiliais();
    MontaServicos();
    edtCompetencia->setFocus();
}

// Passes the user and the regional's current key as parameters, so the branch list must be rebuilt
// whenever the regional changes.
void TfrmImpContratosG36::MontaFiliais()
{
    Preenche(CmbFilial, seguradoras::SqlFiliaisVisiveis(), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
             QStringLiteral("-- TODAS AS FILIAIS --"),
             {{QStringLiteral("usuario"), Local->idUsuario}, {QStringLiteral("reg"), ui::CbbChaveEscolhida(CmbRegional)}});
}

// The `empresa` parameter is true only for index 1, the same test btnVisualizarClick uses for its
// filter, so the services offered and the report agree on the type.
void TfrmImpContratosG36::MontaServicos()
{
    PreencheClb(clbServicos, seguradoras::SqlServicosMAG(), QStringLiteral("idServico"), QStringLiteral("dsServico"),
                {{QStringLiteral("empresa"), rgTipoRelatorio->itemIndex() == 1}});
}

void TfrmImpContratosG36::btnVisualizarClick()
{
    // Clears what an earlier run left before anything is checked, so a refused competence or
    // contract also leaves the bar at zero.
    pbProgresso->setValue(0);
    LblProcesso->setText(QStringLiteral("Preparando consulta..."));
    const QDate competencia = seguradoras::DataCompetencia(edtCompetencia->text());
    if (!competencia.isValid()) {
        Local->MSG_OK(QStringLiteral("Digite uma competência válida."), true);
        edtCompetencia->setFocus();
        return;
    }
    seguradoras::FiltroMAG f;
    // With the box unchecked the contract text is ignored, even if a number is still in the
    // disabled field, and cdContrato keeps its initial value.
    if (chbFiltrarPorContrato->isChecked()) {
        f.cdContrato = seguradoras::CodigoContrato(edtCdContrato->text());
        // A code that tests as false stops the run, so a ticked box with unusable text does not
        // turn into a report without the contract filter.
        if (!f.cdContrato) {
            Local->MSG_OK(QStringLiteral("Digite um número de contrato válido."), true);
            edtCdContrato->setFocus();
            return;
        }
    }
    f.empresa = rgTipoRelatorio->itemIndex() == 1;
    f.competencia = competencia;
    f.idRegional = ui::CbbChaveEscolhida(CmbRegional);
    f.idFilial = ui::CbbChaveEscolhida(CmbFilial);
    // Only the ticked services are collected, and no check here demands at least one.
    f.servicos = ui::MarcadosClb(clbServicos);
    f.incluirImpressos = chbExibirJaImpressos->isChecked();
    f.idUsuario = Local->idUsuario;
    // Declared outside the block because the row count is needed after the waiting notice is gone.
    seguradoras::ResultadoMAG r;
    {
        // Lives until the closing brace, so it is destroyed before the final message is shown, and
        // also when ExecutaMAG throws.
        Carregando c(QStringLiteral("Gerando relatório...\rAguarde..."));
        r = seguradoras::ExecutaMAG(
            QRY, f, chbMarcarComoImpresso->isChecked(), [](office::PastaDeTrabalho &p) { Local->AbreExcel(p); },
            [this](const QString &etapa) {
                LblProcesso->setText(etapa);
                // Lets the label repaint while the report runs. User input is held back, so a
                // second click on the button cannot start another run inside this one.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            },
            [](db::Query &q) { Local->SalvaTextoSQL(&q, QStringLiteral("ContratosG36.sql")); });
    }
    // The maximum is raised first because QProgressBar ignores a value outside its range. With 250
    // rows both become 250 and the bar is full; with none the maximum is 1 and the bar stays at 0.
    pbProgresso->setMaximum(qMax(1, r.linhas));
    pbProgresso->setValue(r.linhas);
    LblProcesso->setText(QStringLiteral("Andamento"));
    Local->MSG_OK(QStringLiteral("Aguarde a exibição da planilha."));
}
