// The counter line screens through their widgets.
#include <gtest/gtest.h>
