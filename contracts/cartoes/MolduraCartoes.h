#pragma once
#include "core/MetadadosTelas.h"
#include "core/frmSimples.h"

#include <QSize>
#include <QVBoxLayout>

namespace cartoes {

// The frame the card screens share: the object name, the caption and codes of the screen table, the
// window's own title, Esc closes it, its first size; the answer is the window's column layout.
inline QVBoxLayout *Moldura(TfrmSimples *tela, const char *nome, const QString &titulo, QSize tamanho)
{
    tela->setObjectName(QString::fromLatin1(nome));
    AplicaMetadados(tela);
    tela->setWindowTitle(titulo);
    tela->FechaComEsc = true;
    tela->resize(tamanho);
    return new QVBoxLayout(tela);
}

} // namespace cartoes
