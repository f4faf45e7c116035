/*
 * Routes modal dialogs through one replaceable function, falling back to the dialog's own exec()
 * while none is installed.
 */
#include "core/ui/ExibicaoModal.h"

#include <QDialog>

static TExibidorModal &exibidor()
{
    static TExibidorModal f;
    return f;
}

int ExibeModal(QDialog *dlg)
{
    if (exibidor())
        return exibidor()(dlg);
    return dlg->exec();
}

void DefineExibidorModal(TExibidorModal f) { exibidor() = std::move(f); }
