/*
 * Gathers the regional, branch, service and date filters of an insurance report, opens the query
 * and writes its rows to a workbook that is then opened. FormShow fills the lists, and picking
 * another regional refills the branches. The view button lets LePeriodo judge the dates before it
 * touches the query. The same choices are then used twice: as keys in the filter, and as readable
 * text in the sheet's heading.
 */
#include "integrations/telas/frmImpContratosMAPFRE.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/office/Planilha.h"
#include "core/ui/PecasDialogo.h"
#include "integrations/seguradoras/Segurados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpContratosMAPFRE);

TfrmImpContratosMAPFRE::TfrmImpContratosMAPFRE(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Contratos com Seguro MAPFRE"), parent)
{
    setObjectName(QStringLiteral("frmImpContratosMAPFRE"));
    AplicaMetadados(this);
    cbbregional = NovaLista("cbbregional", QStringLiteral("Regional:"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial:"));
    clbServicos = NovaCheckList("clbServicos", QStringLiteral("Serviços:"), "chbMarcaDesmarcaTodos", &chbMarcaDesmarcaTodos,
                                QStringLiteral("Marca/desmarca todos"));
    clbServicos->setMinimumHeight(160);
    chbFalecimentoNoPeriodo = new QCheckBox(QStringLiteral("Falecimento no período"), this);
    chbFalecimentoNoPeriodo->setObjectName(QStringLiteral("chbFalecimentoNoPeriodo"));
    filtros->addRow(chbFalecimentoNoPeriodo);
    grpFiltroData = new QGroupBox(QStringLiteral("Data da Adesão e Falecimento"), this);
    grpFiltroData->setObjectName(QStringLiteral("grpFiltroData"));
    auto *g = new QFormLayout(grpFiltroData);
    // Both date fields belong to the group box and share one mask. Qt drops only the blanks from
    // masked text, so an untouched field reads "//" and not an empty string.
    auto data = [&](const char *nome) {
        auto *e = Nomeado<QLineEdit>(grpFiltroData, nome);
        e->setInputMask(QStringLiteral("99/99/9999;_"));
        e->setMaximumWidth(100);
        return e;
    };
    EdtDtIni = data("EdtDtIni");
    EdtDtFim = data("EdtDtFim");
    g->addRow(QStringLiteral("Data Inicial:"), EdtDtIni);
    g->addRow(QStringLiteral("Data Final:"), EdtDtFim);
    filtros->addRow(grpFiltroData);
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
    connect(cbbregional, &QComboBox::activated, this, [this] { MontaFiliais(); });
    connect(chbMarcaDesmarcaTodos, &QCheckBox::toggled, this, [this](bool b) { MarcaTodos(clbServicos, b); });
}

// The regionals come before the branches, which are filtered by the regional's key. The services
// take no parameter from the other filters, so they are loaded only here.
void TfrmImpContratosMAPFRE::FormShow()
{
    TfrmImpContratoPai::FormShow();
    Preenche(cbbregional, seguradoras::SqlRegionaisVisiveis(), QStringLiteral("idRegional"), QStringLiteral("nmRegional"),
             QStringLiteral("-- TODAS AS REGIONAIS --"), {{QStringLiteral("usuario"), Local->idUsuario}});
    MontaFiliais();
    PreencheClb(clbServicos, seguradoras::SqlServicosMAPFRE(), QStringLiteral("idServico"), QStringLiteral("dsServico"));
}

// Reads the regional's key at the time of the call, so it must run again after each new choice.
void TfrmImpContratosMAPFRE::MontaFiliais()
{
    Preenche(cbbFilial, seguradoras::SqlFiliaisVisiveis(), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
             QStringLiteral("-- TODAS AS FILIAIS --"),
             {{QStringLiteral("usuario"), Local->idUsuario}, {QStringLiteral("reg"), ui::CbbChaveEscolhida(cbbregional)}});
}

void TfrmImpContratosMAPFRE::btnVisualizarClick()
{
    // The check box goes in with the two texts, so the period is judged together with the death
    // option. An empty `erro` means the run may go on; otherwise `campo` 1 sends the focus to the
    // start date and any other number to the end date.
    const seguradoras::PeriodoDigitado p =
        seguradoras::LePeriodo(EdtDtIni->text(), EdtDtFim->text(), chbFalecimentoNoPeriodo->isChecked());
    if (!p.erro.isEmpty()) {
        Local->MSG_OK(p.erro, true);
        (p.campo == 1 ? EdtDtIni : EdtDtFim)->setFocus();
        return;
    }
    seguradoras::FiltroMAPFRE f;
    f.idRegional = ui::CbbChaveEscolhida(cbbregional);
    f.idFilial = ui::CbbChaveEscolhida(cbbFilial);
    f.servicos = ui::MarcadosClb(clbServicos);
    f.falecimentoNoPeriodo = chbFalecimentoNoPeriodo->isChecked();
    // The filter takes the dates already read by LePeriodo, while the heading below is built from
    // the texts as typed.
    f.inicio = p.inicio;
    f.fim = p.fim;
    f.idUsuario = Local->idUsuario;
    // QRY is opened here and handed to PlanilhaMAPFRE further down, so nothing in between may
    // close it or move it.
    seguradoras::AbreMAPFRE(QRY, f);
    // The filter holds the keys of the ticked services; this second pass collects their captions
    // for the heading.
    QStringList servicos;
    for (int i = 0; i < clbServicos->count(); ++i)
        if (clbServicos->item(i)->checkState() == Qt::Checked)
            servicos << clbServicos->item(i)->text();
    seguradoras::CabecalhoMAPFRE cab;
    // Index 0 and -1, which means no selection, both print "Todas as Filiais"; from 1 on the
    // branch's own text is used.
    cab.filiais = QStringLiteral("Filiais: ") +
                  (cbbFilial->currentIndex() <= 0 ? QStringLiteral("Todas as Filiais") : cbbFilial->currentText());
    // Two ticked services A and B give "Serviço(s): A, B"; with none ticked the line is left
    // empty.
    cab.servicos = servicos.isEmpty() ? QString() : QStringLiteral("Serviço(s): ") + servicos.join(QStringLiteral(", "));
    cab.periodo = seguradoras::TextoPeriodo(EdtDtIni->text(), EdtDtFim->text(), chbFalecimentoNoPeriodo->isChecked());
    office::PastaDeTrabalho pasta;
    seguradoras::PlanilhaMAPFRE(pasta, QRY, cab);
    Local->AbreExcel(pasta);
    Local->MSG_OK(QStringLiteral("Aguarde a exibição da planilha."));
}
