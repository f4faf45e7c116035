/*
 * Specialises the similar-names dialog for streets: it fixes the search type and supplies the
 * wording, while the search, the list and the answer stay in the base class.
 */
#include "registries/enderecos/frmLogradourosSemelhantes.h"

TfrmLogradourosSemelhantes::TfrmLogradourosSemelhantes(QWidget *parent) : TfrmSemelhantesPai(TNomesSemelhantes::Tipo::Logradouro, parent)
{
    setObjectName(QStringLiteral("frmLogradourosSemelhantes"));
    setWindowTitle(QStringLiteral("Logradouros Semelhantes"));
    // The name column comes first and the parent places follow, matching how the base fills each
    // row.
    Textos(QStringLiteral("Foram encontrados Logradouros semelhantes:"), {QStringLiteral("Logradouro"), QStringLiteral("Bairro"), QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("UF")},
           QStringLiteral("Usar um logradouro da lista"), QStringLiteral("(O logradouro que você estava cadastrando será descartado)"),
           QStringLiteral("Usar o logradouro cadastrado"), QStringLiteral("(O logradouro que você estava cadastrando será salvo e utilizado)"),
           QStringLiteral("Selecione um logradouro na lista."));
}
