#pragma once
#include <QDialog>

// Base of the dialogs of the login, main-window and password screens until they move onto
// the shared root form.
using TfrmSimplesBase = QDialog;
