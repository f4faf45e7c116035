#include "registries/enderecos/frmCadDistrito.h"
#include "core/ui/Tag.h"
#include "core/Geral.h"
#include "core/Telas.h"

QV_REGISTRA_TELA(TfrmCadDistrito);

TfrmCadDistrito::TfrmCadDistrito(QWidget *parent) : TfrmCadLugarDaCidade(parent)
{
    setObjectName(QStringLiteral("frmCadDistrito"));
    setWindowTitle(QStringLiteral("Cadastro de Distritos"));
    // No codes of its own: the menu's code guards every button.
    SetTag(this, 106060019);
    SetTag(tbtInclui, 106060019);
    SetTag(tbtAltera, 106060019);
    SetTag(tbtExclui, 106060019);
    Configura(QStringLiteral("tbgDistrito"), QStringLiteral("idDistrito"), QStringLiteral("nmDistrito"), 100,
              QStringLiteral("Distrito"), TSemFormato, QStringLiteral("SPItbgDistrito"), QStringLiteral("SPUtbgDistrito"),
              QStringLiteral("SPDtbgDistrito"), QStringLiteral("(Ao alterar o distrito não é permitido mudar de cidade)"));
}
