/*
 * Previews the payment documents of a period together with a summary, both restricted by the same
 * filter. FormShow loads the combos and the payment forms and sets both dates to today; choosing a
 * regional or an administrative branch reloads the branches through MontaFiliais.
 * btnVisualizarClick turns the choices into a caixa::FiltroDocumentosDaBaixa, opens one query for
 * each of the template's two datasets and shows the result.
 */
#include "reports/telas/frmImpDocumentosDaBaixa.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/cash/DocumentosDaBaixa.h"
#include "reports/cash/SecoesCaixa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpDocumentosDaBaixa);

TfrmImpDocumentosDaBaixa::TfrmImpDocumentosDaBaixa(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Relatório Documentos da Baixa"), parent)
{
    cmbRegional = NovaLista("cmbRegional", QStringLiteral("Regional"));
    cmbFiliaisAdministrativas = NovaLista("cmbFiliaisAdministrativas", QStringLiteral("Filial Administrativa"));
    cmbFiliais = NovaLista("cmbFiliais", QStringLiteral("Filial"));
    EdtDtIni = NovaData("EdtDtIni", QStringLiteral("Data Inicial:"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Data Final:"));
    clbFormaPagamento = NovaCheckListComMarca("clbFormaPagamento", QStringLiteral("Forma de Pagamento"), "chkMarcaTodos",
                                              &chkMarcaTodos, QStringLiteral("Marca/desmarca todos"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
    // Either level can narrow the branches, so both share one handler. The activated signal comes
    // from the user's choice only, so filling these combos in FormShow does not trigger it.
    for (QComboBox *c : {cmbRegional, cmbFiliaisAdministrativas})
        connect(c, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFiliais(); }); });
}

void TfrmImpDocumentosDaBaixa::FormShow()
{
    TfrmImpContratoPai::FormShow();
    PreencheRegionaisVisiveis(cmbRegional, QStringLiteral("-- TODAS AS REGIONAIS --"));
    PreencheFiliaisAdmVisiveis(cmbFiliaisAdministrativas, QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), 0);
    // Has to follow the two fills above, since it reads the keys chosen in both combos.
    MontaFiliais();
    // Several payment types can share one idFormaPagamentoAntiga; grouping shows each code once,
    // under the first of its names in sort order. Types "Cheque" and "Cheque Pré", both with code
    // 3, become a single item "Cheque". The coalesce drops types whose code is null or zero.
    PreencheClb(clbFormaPagamento,
                QStringLiteral("select T.idFormaPagamentoAntiga as id, trim(min(T.nmTipoPagamento)) as nm from finTipoPagamento T"
                               " where T.flExibeNaTelaDeBaixa and coalesce(T.idFormaPagamentoAntiga, 0) > 0"
                               " group by T.idFormaPagamentoAntiga order by 2"),
                QStringLiteral("id"), QStringLiteral("nm"));
    EdtDtIni->setText(Hoje());
    // Copied from the first field instead of calling Hoje() again, so both ends start on the same
    // day even around midnight.
    EdtDtFim->setText(EdtDtIni->text());
    EdtDtIni->setFocus();
}

void TfrmImpDocumentosDaBaixa::MontaFiliais()
{
    PreencheFiliaisVisiveis(cmbFiliais, QStringLiteral("-- TODAS AS FILIAIS --"), ui::CbbChaveEscolhida(cmbRegional),
                            ui::CbbChaveEscolhida(cmbFiliaisAdministrativas));
}

void TfrmImpDocumentosDaBaixa::btnVisualizarClick()
{
    caixa::FiltroDocumentosDaBaixa f;
    if (!Data(EdtDtIni, QStringLiteral("A Data Inicial digitada é inválida!"), f.inicio) ||
        !Data(EdtDtFim, QStringLiteral("A Data Final digitada é inválida!"), f.fim))
        return;
    QStringList codigos, nomes;
    // One pass keeps codes and names in the same order. Ticking the forms with codes 2 and 5 gives
    // formas {2, 5} and the text "2, 5"; with none ticked, all three lists stay empty.
    for (int i = 0; i < clbFormaPagamento->count(); ++i) {
        const QListWidgetItem *it = clbFormaPagamento->item(i);
        if (it->checkState() != Qt::Checked)
            continue;
        f.formas << it->data(Qt::UserRole).toInt();
        codigos << QString::number(f.formas.last());
        nomes << it->text();
    }
    // These members are overwritten on each run whose dates are accepted, and keep their values
    // after the preview.
    idFormaPagamento = codigos.join(QStringLiteral(", "));
    nmFormaPagamento = nomes.join(QStringLiteral(", "));
    f.idRegional = ui::CbbChaveEscolhida(cmbRegional);
    f.idFilialAdm = ui::CbbChaveEscolhida(cmbFiliaisAdministrativas);
    f.idFilial = ui::CbbChaveEscolhida(cmbFiliais);
    // The branches visible to the logged user go along even when one branch is chosen, so the
    // combos are not the only limit in the filter.
    f.filiaisVisiveis = caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario);

    // The report holds pointers to both queries, so they are declared before it and thus destroyed
    // after it.
    db::Query qryRelatorio, qryResumo;
    report::Report r;
    if (!Local->CarregaRelatorio(QStringLiteral("DocumentosDaBaixa"), r))
        return;
    // The queries are opened only once the template has loaded, so a failed load costs no database
    // work.
    AbreConsulta(qryRelatorio, caixa::ConsultaDocumentosDaBaixa(f), QStringLiteral("DocumentosDaBaixa - MontaRelatorio.sql"));
    AbreConsulta(qryResumo, caixa::ConsultaResumoDocumentosDaBaixa(f), QStringLiteral("DocumentosDaBaixa - MontaResumo.sql"));
    r.setDataset(QStringLiteral("relatorio"), &qryRelatorio);
    r.setDataset(QStringLiteral("resumo"), &qryResumo);
    r.setVariable(QStringLiteral("FormaPagamentos"), caixa::NomeDasFormas(nomes));
    r.setVariable(QStringLiteral("Regionais"), cmbRegional->currentText());
    r.setVariable(QStringLiteral("FiliaisAdm"), cmbFiliaisAdministrativas->currentText());
    r.setVariable(QStringLiteral("Filiais"), cmbFiliais->currentText());
    r.setVariable(QStringLiteral("Periodo"), QStringLiteral("Período: %1 a %2").arg(EdtDtIni->text(), EdtDtFim->text()));
    // Has to be set before Mostra, which displays the report with these options.
    r.previewOptions().openExportedPdf = true;
    Mostra(r);
}
