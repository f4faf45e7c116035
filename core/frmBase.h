#pragma once
#include "core/frmSimples.h"

// Base of the dialogs of the login, main-window and password screens.
using TfrmSimplesBase = TfrmSimples;
