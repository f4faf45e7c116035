/*
 * Sets up a lookup-table screen with a name, a memo text and a name check before saving, leaving
 * the work itself to the base class.
 */
#include "registries/frmCadReligiao.h"
#include "registries/TabelaAuxiliar.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadReligiao);

TfrmCadReligiao::TfrmCadReligiao(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadReligiao"));
    AplicaMetadados(this);
    Configura(QStringLiteral("TbgReligiao"), QStringLiteral("idReligiao"), QStringLiteral("nmReligiao"), QStringLiteral("Religião"), QStringLiteral("dbo.SPItbgReligiao"), QStringLiteral("dbo.SPUtbgReligiao"),
              QStringLiteral("dbo.SPDtbgReligiao"));
    // A non-null Unico makes the base tbtGravaClick call ValidaGravacao before it saves. Only the
    // address is kept, so the object must outlive this form.
    Unico = &TTabelaAuxiliar::Religiao();
    AdicionaMemo(QStringLiteral("dsCerimonial"), QStringLiteral("Descrição do Cerimonial"));
    AdicionaBusca(QStringLiteral("Nome"), QStringLiteral("fnSemAcento(nmReligiao) like fnSemAcento(:texto)"));
    AdicionaBusca(QStringLiteral("Cerimonial"), QStringLiteral("fnSemAcento(dsCerimonial) like fnSemAcento(:texto)"));
    AdicionaColunaGrade(QStringLiteral("nmReligiao"), QStringLiteral("Religião"), 500, 0);
}
