#pragma once
#include <functional>

class QDialog;

// Shows the after-login dialogs modally. The program runs their own loop; tests install a
// function that plays the user's part, so no test waits on a window.
using TExibidorModal = std::function<int(QDialog *)>;
int ExibeModal(QDialog *dlg);
void DefineExibidorModal(TExibidorModal f);   // an empty function restores exec()
