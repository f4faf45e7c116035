/*
 * Sets up the neighbourhood screen on top of the shared form for places of a city, which is given
 * the table, columns, name length and procedures. The one rule added here is the duplicate check,
 * which compares the name together with the city, state and initials shown on the form.
 */
#include "registries/enderecos/frmCadBairro.h"
#include "registries/enderecos/Enderecos.h"
#include "core/MetadadosTelas.h"
#include "core/Geral.h"
#include "core/Telas.h"

#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadBairro);

TfrmCadBairro::TfrmCadBairro(QWidget *parent) : TfrmCadLugarDaCidade(parent)
{
    AplicaMetadados(this);
    UsaSemelhantes = true;
    TipoSemelhante = TNomesSemelhantes::Tipo::Bairro;
    Configura(QStringLiteral("tbgBairro"), QStringLiteral("idBairro"), QStringLiteral("nmBairro"), 50, QStringLiteral("Bairro"),
              TBooleanColumn, QStringLiteral("dbo.SPItbgBairro"), QStringLiteral("dbo.SPUtbgBairro"),
              QStringLiteral("dbo.SPDtbgBairro"), QStringLiteral("(Ao alterar o bairro não é permitido mudar de cidade)"));
}

// Works on the displayed texts and not on keys, so the parent fields must be filled before it is
// called.
QString TfrmCadBairro::Duplicado(bool incluindo)
{
    return TEnderecos::BairroDuplicado(incluindo, EdtNome->text(), edtCidade->text(), edtEstado->text(), edtUF->text());
}
