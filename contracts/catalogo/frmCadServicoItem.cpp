/*
 * Describes a complete registration screen as data: the constructor hands the TfrmCad_SP base the
 * table with its key and procedures, then the input fields, the select behind the grid, its order,
 * and the search and grid columns. The column names given later must match what that select
 * returns or the aliases it uses. The only behaviour added to the base is in SetFields, which lets
 * the base load the record and then completes the service combo. Both parts share cmbServico and
 * QRY, whose select must keep bringing idServico and dsServico for that step.
 */
#include "contracts/catalogo/frmCadServicoItem.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QCheckBox>
#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadServicoItem);

TfrmCadServicoItem::TfrmCadServicoItem(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadServicoItem"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("cntServicoItem"), QStringLiteral("idServicoItem"), QStringLiteral("SPIcntServicoItem"),
                   QStringLiteral("SPUcntServicoItem"), QStringLiteral("SPDcntServicoItem"));
    // Only active services that some contract holds may be linked.
    cmbServico = CampoLista(QStringLiteral("idServico"), QStringLiteral("Serviço:"),
                            QStringLiteral("select distinct S.idServico as chave, trim(S.dsServico) as texto"
                                           " from cntServico S join cntServicoContrato SC on SC.idServico = S.idServico"
                                           " where S.flAtivo order by 2"));
    CampoDescrito(QStringLiteral("idServico")).obrigatorio = QStringLiteral("Informe o Serviço.");
    cmbItem = CampoLista(QStringLiteral("idItem"), QStringLiteral("Item:"),
                         QStringLiteral("select idItem as chave, trim(nmItem) as texto from estItem"
                                        " where not flDesativado and trim(coalesce(nmItem, '')) <> '' order by nmItem"));
    CampoDescrito(QStringLiteral("idItem")).obrigatorio = QStringLiteral("Informe o Item.");
    chkContrato = CampoMarca(QStringLiteral("flContrato"), QStringLiteral("Contrato"));
    chkEmbalagem = CampoMarca(QStringLiteral("flEmbalagem"), QStringLiteral("Embalagem"));
    chkCartao = CampoMarca(QStringLiteral("flCartao"), QStringLiteral("Cartão"));
    chkCarne = CampoMarca(QStringLiteral("flCarne"), QStringLiteral("Carnê"));
    // The four flags come twice, raw for the check boxes and as Sim/Não texts for the grid. The
    // inner joins drop a link whose service or item row does not exist. The closing 1 = 1 lets a
    // further condition follow with "and".
    SelectDescrito = QStringLiteral(
        "select SI.idServicoItem, SI.idServico, SI.idItem, SI.flContrato, SI.flCarne, SI.flCartao, SI.flEmbalagem,"
        " S.dsServico, I.nmItem,"
        " case when SI.flContrato then 'Sim' else 'Não' end as dsContrato,"
        " case when SI.flEmbalagem then 'Sim' else 'Não' end as dsEmbalagem,"
        " case when SI.flCartao then 'Sim' else 'Não' end as dsCartao,"
        " case when SI.flCarne then 'Sim' else 'Não' end as dsCarne"
        " from cntServicoItem SI join cntServico S on S.idServico = SI.idServico"
        " join estItem I on I.idItem = SI.idItem where 1 = 1");
    OrdemDescrita = QStringLiteral("S.dsServico");
    // Searches name the column with its table alias, since they belong in the where clause; the
    // grid columns below use the result names of the select.
    AdicionaBuscaPorColuna(QStringLiteral("Serviço"), QStringLiteral("S.dsServico"));
    AdicionaBuscaPorColuna(QStringLiteral("Item"), QStringLiteral("I.nmItem"));
    AdicionaColunaGrade(QStringLiteral("dsServico"), QStringLiteral("Serviço"), 210);
    AdicionaColunaGrade(QStringLiteral("nmItem"), QStringLiteral("Item"), 210);
    AdicionaColunaGrade(QStringLiteral("dsContrato"), QStringLiteral("Contrato"), 60);
    AdicionaColunaGrade(QStringLiteral("dsEmbalagem"), QStringLiteral("Embalagem"), 60);
    AdicionaColunaGrade(QStringLiteral("dsCartao"), QStringLiteral("Cartão"), 60);
    AdicionaColunaGrade(QStringLiteral("dsCarne"), QStringLiteral("Carnê"), 60);
}

void TfrmCadServicoItem::SetFields()
{
    // The base goes first, because the test below reads the index it leaves in cmbServico.
    TfrmCad_SP::SetFields();
    // An index of 0 or more means the saved service is among those offered, so nothing has to be
    // added.
    if (QRY.isEmpty() || QRY.eof() || cmbServico->currentIndex() >= 0)
        return;
    // A link keeps its service even when no contract holds it any more: altering the link must not
    // silently move it to another service.
    const int id = QRY.fieldByName(QStringLiteral("idServico")).asInteger();
    // Keeps the two changes below from signalling as if the user had chosen another service; the
    // signals return when the function ends.
    const QSignalBlocker b(cmbServico);
    cmbServico->addItem(QRY.fieldByName(QStringLiteral("dsServico")).asString().trimmed(), id);
    // The new row is the last one: with 12 services offered it lands on index 12, which is count
    // 13 minus 1.
    cmbServico->setCurrentIndex(cmbServico->count() - 1);
}
