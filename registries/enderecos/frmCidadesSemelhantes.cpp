/*
 * City variant of the similar-names dialog: its constructor hands TfrmSemelhantesPai the city
 * type, the three list headings and the texts of both choices, and leaves the search and the
 * answer to that base class.
 */
#include "registries/enderecos/frmCidadesSemelhantes.h"

TfrmCidadesSemelhantes::TfrmCidadesSemelhantes(QWidget *parent) : TfrmSemelhantesPai(TNomesSemelhantes::Tipo::Cidade, parent)
{
    setObjectName(QStringLiteral("frmCidadesSemelhantes"));
    setWindowTitle(QStringLiteral("Cidades Semelhantes"));
    Textos(QStringLiteral("Foram encontradas Cidades semelhantes:"), {QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("UF")},
           QStringLiteral("Usar uma cidade da lista"), QStringLiteral("(A cidade que você estava cadastrando será descartada)"),
           QStringLiteral("Usar a cidade cadastrada"), QStringLiteral("(A cidade que você estava cadastrando será salvo e utilizada)"),
           QStringLiteral("Selecione uma cidade na lista."));
}
