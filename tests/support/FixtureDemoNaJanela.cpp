// The demo-in-the-main-window fixture is header-only; this unit gives its library something to compile.
#include "tests/support/FixtureDemoNaJanela.h"
