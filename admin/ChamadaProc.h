#pragma once
#include "core/db/ChamadaProc.h"

// The logged administrator's login, recorded with every permission change.
QString LoginConectado();
