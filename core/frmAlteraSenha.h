/*
 * Collects the current and new passwords, shows how complex the new one is and leaves the decision
 * to the rules object it owns.
 */
#pragma once
#include "core/AlteracaoSenha.h"
#include "core/frmBase.h"
#include <memory>

// "Senha": the logged user's password change, voluntary or mandatory.
class TfrmAlteraSenha : public TfrmSimplesBase {
    Q_OBJECT
public:
    explicit TfrmAlteraSenha(QWidget *parent = nullptr);

    bool AlteracaoObrigatoria = false;   // set before showing
    // Recalculated on each change of the new password; 1, 2 and 3 each light one box.
    int NivelComplexidadeDigitado = 0;

    QLabel *lblNome, *lblNivel, *lblFacil, *lblMedio, *lblDificil;
    QLineEdit *EdtSenhaAtual, *EdtSenhaNova, *EdtSenhaNova2;
    QPushButton *btnOK, *btnCancelar;

    void btnOKClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void EdtSenhaNovaChange();
    std::unique_ptr<AlteracaoDeSenha> m_regras;
};
