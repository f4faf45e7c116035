/*
 * Supplies the neighbourhood wording to the shared similar-names dialog, whose behaviour lives in
 * the base class. The texts are passed by position: heading, column titles, the two choices with
 * their hints, and the message for an empty selection.
 */
#include "registries/enderecos/frmBairrosSemelhantes.h"

TfrmBairrosSemelhantes::TfrmBairrosSemelhantes(QWidget *parent) : TfrmSemelhantesPai(TNomesSemelhantes::Tipo::Bairro, parent)
{
    setObjectName(QStringLiteral("frmBairrosSemelhantes"));
    setWindowTitle(QStringLiteral("Bairros Semelhantes"));
    Textos(QStringLiteral("Foram encontrados Bairros semelhantes:"), {QStringLiteral("Bairro"), QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("UF")},
           QStringLiteral("Usar um bairro da lista"), QStringLiteral("(O bairro que você estava cadastrando será descartado)"),
           QStringLiteral("Usar o bairro cadastrado"), QStringLiteral("(O bairro que você estava cadastrando será salvo e utilizado)"),
           QStringLiteral("Selecione um bairro na lista."));
}
