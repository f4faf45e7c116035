/*
 * Sets up the district screen entirely through the shared form for places of a city. Unlike the
 * neighbourhood screen, it neither turns on the similar-names option nor overrides the duplicate
 * check.
 */
#include "registries/enderecos/frmCadDistrito.h"
#include "core/MetadadosTelas.h"
#include "core/ui/Tag.h"
#include "core/Geral.h"
#include "core/Telas.h"

QV_REGISTRA_TELA(TfrmCadDistrito);

TfrmCadDistrito::TfrmCadDistrito(QWidget *parent) : TfrmCadLugarDaCidade(parent)
{
    AplicaMetadados(this);
    Configura(QStringLiteral("tbgDistrito"), QStringLiteral("idDistrito"), QStringLiteral("nmDistrito"), 100,
              QStringLiteral("Distrito"), TSemFormato, QStringLiteral("SPItbgDistrito"), QStringLiteral("SPUtbgDistrito"),
              QStringLiteral("SPDtbgDistrito"), QStringLiteral("(Ao alterar o distrito não é permitido mudar de cidade)"));
}
