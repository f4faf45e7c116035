#pragma once
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"
#include "tests/support/MessageRecorder.h"
#include "core/frmCad_SP.h"
#include "core/frmCad_SPMestreDetalhe.h"

#include <functional>

class QLineEdit;

// Runs f on the next modal window once its loop is running (for tests that exec() a dialog).
using testsupport::QuandoModal;

// Test table tstItem with its three procedures: a name "FALHA" makes them answer -1, "ERRO" raises,
// "NULO" leaves the result Null. SPItstHistorico writes a line of tstHistorico and refuses "RECUSA".
class FormTest : public testsupport::DbTest {
protected:
    void SetUp() override;
    testsupport::MessageRecorder msgs;
    int conta(const QString &where = QString());
};

// The smallest registration screen over tstItem.
template <class Base>
class CadItem : public Base {
public:
    CadItem();
    QLineEdit *edtNome;
    void MontaQry(bool PreencherCampos) override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;
};

class TfrmCadItem : public CadItem<TfrmCad_SP> {
    Q_OBJECT
};

class TfrmCadItemDerivado : public TfrmCadItem {
    Q_OBJECT
};

class TfrmCadItemMD : public CadItem<TfrmCad_SPMestreDetalhe> {
    Q_OBJECT
public:
    TfrmCadItemMD();
    QWidget *tbsSegunda;
    QWidget *tbsFilhos;
};
