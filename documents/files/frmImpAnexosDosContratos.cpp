/*
 * Collects the filters for the list of contract attachments and previews it as a report. Regional,
 * administrative branch and branch form a cascade in which each list is loaded from the marks
 * above it; file type, payment status and contract status are independent lists filled once per
 * showing. btnVisualizarClick copies the marks and the contract number into a filter, opens the
 * rows with it and binds them to the report.
 */
#include "documents/files/frmImpAnexosDosContratos.h"
#include "documents/files/AuditoriaAnexos.h"
#include "aftersales/relatorios/RelatoriosPosVenda.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/report/RowSource.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpAnexosDosContratos);

TfrmImpAnexosDosContratos::TfrmImpAnexosDosContratos(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Lista de Anexos dos Contratos"), parent)
{
    AplicaMetadados(this);
    const QString marca = QStringLiteral("Marcar todos");
    clbRegional = NovaCheckList("clbRegional", QStringLiteral("Regional do contrato"), "chkRegional", &chkRegional, marca);
    clbFilialAdm = NovaCheckList("clbFilialAdm", QStringLiteral("Filial Administrativa do contrato"), "chkFilialAdm", &chkFilialAdm, marca);
    clbFilial = NovaCheckList("clbFilial", QStringLiteral("Filial do contrato"), "chkFilial", &chkFilial, marca);
    clbTipoArquivo = NovaCheckList("clbTipoArquivo", QStringLiteral("Tipo de Arquivo"), "chkTipoArquivo", &chkTipoArquivo, marca);
    clbAdimplencia = NovaCheckList("clbAdimplencia", QStringLiteral("Status da Adimplência"), "chkAdimplencia", &chkAdimplencia, marca);
    clbStatus = NovaCheckList("clbStatus", QStringLiteral("Status do Contrato"), "chkStatus", &chkStatus, marca);
    edtContrato = new QLineEdit(this);
    edtContrato->setObjectName(QStringLiteral("edtContrato"));
    edtContrato->setMaxLength(20);
    filtros->addRow(QStringLiteral("Nº do Contrato"), edtContrato);
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    LigaCascataDeLugares(clbRegional, clbFilialAdm, [this] { MontaFilialAdm(); }, [this] { MontaFilial(); },
                         {{chkRegional, clbRegional, 2}, {chkFilialAdm, clbFilialAdm, 1}, {chkFilial, clbFilial, 0},
                          {chkTipoArquivo, clbTipoArquivo, 0}, {chkAdimplencia, clbAdimplencia, 0},
                          {chkStatus, clbStatus, 0}});
}

// The lists are filled on showing rather than in the constructor. Regionals come first, then the
// administrative branches, then the branches, since each query takes the marks of the lists before
// it; the other three have no such order.
void TfrmImpAnexosDosContratos::FormShow()
{
    TfrmImpContratoPai::FormShow();
    PreencheClb(clbRegional, aftersales::SqlRegionaisVisiveis(), QStringLiteral("idRegional"), QStringLiteral("nmRegional"),
                {{QStringLiteral("usu"), Local->idUsuario}});
    MontaFilialAdm();
    MontaFilial();
    PreencheClb(clbTipoArquivo, QStringLiteral("select idTipoArquivo, nmTipoArquivo from cntTipoArquivo order by nmTipoArquivo"),
                QStringLiteral("idTipoArquivo"), QStringLiteral("nmTipoArquivo"));
    PreencheClb(clbAdimplencia,
                QStringLiteral("select idStatusAdimplencia, nmStatusAdimplencia from comStatusAdimplencia order by nmStatusAdimplencia"),
                QStringLiteral("idStatusAdimplencia"), QStringLiteral("nmStatusAdimplencia"));
    // Adds a choice with key 0 that does not come from cntStatus. The sort sits in a subselect
    // because an "order by" at the end of a union would sort the whole result, the added row
    // included.
    PreencheClb(clbStatus,
                QStringLiteral("select 0 as idStatus, '*NÃO DEFINIDO*' as nmStatus union all"
                               " select * from (select idStatus, nmStatus from cntStatus order by nmStatus) S"),
                QStringLiteral("idStatus"), QStringLiteral("nmStatus"));
}

// Reads the marks of clbRegional at the time of the call, so it must run again whenever they
// change, and before MontaFilial.
void TfrmImpAnexosDosContratos::MontaFilialAdm()
{
    PreencheClb(clbFilialAdm, aftersales::SqlFiliaisAdmVisiveis(false), QStringLiteral("idFilialAdministrativa"),
                QStringLiteral("nmFilialAdministrativa"),
                {{QStringLiteral("usu"), Local->idUsuario}, {QStringLiteral("reg"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional))}});
}

// Depends on both upper lists; run before MontaFilialAdm it would use administrative branches of
// the previous regionals.
void TfrmImpAnexosDosContratos::MontaFilial()
{
    PreencheClb(clbFilial, aftersales::SqlFiliaisVisiveis(false), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
                {{QStringLiteral("usu"), Local->idUsuario},
                 {QStringLiteral("reg"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional))},
                 {QStringLiteral("fa"), db::ArrayDeChaves(ui::MarcadosClb(clbFilialAdm))}});
}

// Reads the marks at the moment of the click, so a later change in the lists does not reach a
// preview already built.
void TfrmImpAnexosDosContratos::btnVisualizarClick()
{
    auditoria::FiltroRelatorioAnexos f;
    f.idUsuario = Local->idUsuario;
    f.regionais = ui::MarcadosClb(clbRegional);
    f.filiaisAdm = ui::MarcadosClb(clbFilialAdm);
    f.filiais = ui::MarcadosClb(clbFilial);
    f.tipos = ui::MarcadosClb(clbTipoArquivo);
    f.adimplencia = ui::MarcadosClb(clbAdimplencia);
    f.status = ui::MarcadosClb(clbStatus);
    f.cdContrato = edtContrato->text();
    // This method owns the rows and the report gets a plain pointer to them. Declared before the
    // report, they are destroyed after it, and they must stay alive through Mostra.
    const std::unique_ptr<report::RowSource> linhas = auditoria::AbreRelatorioAnexos(f);
    report::Report r;
    // When the report cannot be loaded the method just ends, and the unique_ptr frees the rows
    // already opened.
    if (!Local->CarregaRelatorio(QStringLiteral("ListaDeAnexosDosContratos"), r))
        return;
    r.setDataset(QStringLiteral("Relatorio"), linhas.get());
    Mostra(r);
}
