#pragma once
#include "core/ui/PecasDialogo.h"

#include <QFormLayout>

#include <utility>

// A new named widget of class W (see Nomeado), child of `pai`, placed on `form` as a row captioned
// `rotulo`; the arguments before the parent in W's constructor come after the name.
template <class W, class... Args>
W *NaLinhaDoForm(QFormLayout *form, const QString &rotulo, QWidget *pai, const char *nome, Args &&...args)
{
    auto *w = Nomeado<W>(pai, nome, std::forward<Args>(args)...);
    form->addRow(rotulo, w);
    return w;
}
