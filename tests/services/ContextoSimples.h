#pragma once
#include <gtest/gtest.h>
#include "core/Local.h"

// A context object without a database, for routines that need none.
class ContextoSimples : public ::testing::Test {
protected:
    void SetUp() override { Local = &local; }
    void TearDown() override { Local = nullptr; }
    TLocal local;
};
