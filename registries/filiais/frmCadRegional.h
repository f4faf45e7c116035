#pragma once
#include "core/CadastroDescrito.h"
#include "core/util/CorRegional.h"

// Registry of the regionals: assignor, level, report colour and flags.
class TfrmCadRegional : public TfrmCad_SPDescrito {
    Q_OBJECT
public:
    explicit TfrmCadRegional(QWidget *parent = nullptr);
    QLineEdit *edtNmRegional;
    QComboBox *cmbCedente, *cmbNivelRegional, *cmbCor;
    QCheckBox *chkDesativada, *chkExibeReceitaRegional;

    // The colour is read from its text and written as text.
    void SetFields() override;
    // Colour box: chooses the colour (adding it as a custom entry when it has no name).
    void EscolheCor(CorRegional::TColor cor);
    QString CorParaTexto() const;

protected:
    QVariant ValorDoCampo(const CampoCadastro &c) const override;
};
