#pragma once
#include "core/GuardaExpediente.h"
#include "core/frmPrincipalPai.h"

// The main window: the application's menu tree, toolbar and popups (data of core/MenuPrincipal).
class TfrmPrincipal : public TfrmPrincipalPai {
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget *parent = nullptr);

    bool PrimeiraMensagem = true;
    QMenu *popCPD = nullptr, *popImpressao = nullptr, *popConvenio = nullptr, *popCaixaAnalitico = nullptr;

    // Re-applies the permission rule to the items of popCPD (whichever popup opens).
    void popCPDPopup();
    // "Cadastro de Contratos": main window, then the auxiliary one, then brings one forward.
    void AbreCadastroDeContrato();

    // The working-hours guard of the logged user.
    TGuardaExpediente guarda;

protected:
    void ExecutaComando(const QString &comando) override;
    void InicioDeSessao() override;
    void MostraMensagensNaoLidas() override;
    void ExecutaGuardaExpediente() override;
    void ChecagensPrimeiraAtivacao() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void MontaBarra();
};

extern TfrmPrincipal *frmPrincipal;

// Registers the screens of the application core (welcome, about, procedures viewer).
void RegistraTelasDoNucleo();
