#pragma once
#include "core/db/StoredProc.h"

// The logged administrator's login, recorded with every permission change.
QString LoginConectado();
