/*
 * Takes one month and turns the SVA query for it into either a report preview or an .xlsx workbook
 * opened in the default program. Both buttons follow the same path: LeCompetencia checks the
 * month, AbreSVAPorCompetencia fills a query under a loading notice, and the result goes to the
 * report or to the workbook builder. The query is local to each click, so data is read afresh, and
 * only the workbook path is kept afterwards.
 */
#include "partners/telas/frmImpSVAPorCompetencia.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/ui/Tag.h"
#include "partners/convenios/SVACompetencia.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpSVAPorCompetencia);

TfrmImpSVAPorCompetencia::TfrmImpSVAPorCompetencia(QWidget *parent) : TfrmImpContratoPai(QStringLiteral("SVA por Competência"), parent)
{
    setObjectName(QStringLiteral("frmImpSVAPorCompetencia"));
    SetTag(this, 106050300);
    edtCdCompetencia = NovaCompetencia("edtCdCompetencia", QStringLiteral("Competência"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    btnExcel = NovoBotao("btnExcel", QStringLiteral("Excel"), [this] { btnExcelClick(); });
}

bool TfrmImpSVAPorCompetencia::LeCompetencia()
{
    if (conveniados::CompetenciaValida(edtCdCompetencia->text()))
        return true;
    Local->MSG_OK(QStringLiteral("Digite uma competência válida."), true);
    edtCdCompetencia->setFocus();
    return false;
}

void TfrmImpSVAPorCompetencia::btnVisualizarClick()
{
    if (!LeCompetencia())
        return;
    // Declared before the report, so it is destroyed after it and outlives the object that was
    // given it.
    db::Query q;
    {
        Carregando c(QStringLiteral("Gerando relatório... Aguarde."));
        conveniados::AbreSVAPorCompetencia(q, edtCdCompetencia->text());
    }
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("SVAPorCompetencia"), QStringLiteral("Relatorio"), q))
        return;
    r.setVariable(QStringLiteral("Competencia"), edtCdCompetencia->text());
    Mostra(r);
}

void TfrmImpSVAPorCompetencia::btnExcelClick()
{
    if (!LeCompetencia())
        return;
    db::Query q;
    {
        Carregando c(QStringLiteral("Gerando relatório... Aguarde."));
        conveniados::AbreSVAPorCompetencia(q, edtCdCompetencia->text());
    }
    office::PastaDeTrabalho pasta;
    conveniados::MontaPlanilhaSVAPorCompetencia(pasta, edtCdCompetencia->text(), q);
    // A slash would act as a folder separator, so 03/2024 becomes 03-2024 in the file name. The
    // field is set before saving, so it holds the attempted path even when the save fails.
    ArquivoGerado = QDir::temp().filePath(QStringLiteral("SVA por Competência %1.xlsx").arg(QString(edtCdCompetencia->text()).replace(QLatin1Char('/'), QLatin1Char('-'))));
    QString erro;
    if (!pasta.salvar(ArquivoGerado, &erro)) {
        Local->MSG_OK(QStringLiteral("Não foi possível gravar a planilha: ") + erro, true);
        return;
    }
    office::abrirNoProgramaPadrao(ArquivoGerado);
}
