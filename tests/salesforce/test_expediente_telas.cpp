// The working-hours and employee screens through their widgets.
#include "tests/salesforce/FixtureExpediente.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"

#include "salesforce/telas/frmCadHorarioDeTrabalho.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

using testsupport::MessageRecorder;

class TelasExpediente : public testsupport::FixtureExpediente {};
