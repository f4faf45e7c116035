#pragma once
#include "tests/support/PgFixture.h"
#include "tests/support/MessageRecorder.h"

#include <QStringList>

class QDialog;

// Two users (10 and 11) of branch 1, user 10 logged in; modal windows are recorded, not shown.
class AposLoginTest : public testsupport::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    QVariant volte(const QString &sql);
    testsupport::MessageRecorder msgs;
    QStringList modais;                 // window titles of the modal windows shown
    std::function<int(QDialog *)> aoExibir;   // plays the user's part in them (default: closes)
};
