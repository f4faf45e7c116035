#pragma once
#include <QObject>

#include "contracts/status/StatusContrato.h"

class TfrmAlteraStatusDoContrato;

namespace contrato {

class JanelaContrato;

// The status buttons and the employee-plan switch of the page "Outros" and the holder's remission decision
// of the contract window's header. Created once per window by LigaStatusContrato.
class TStatusContratoJanela : public QObject {
    Q_OBJECT
public:
    explicit TStatusContratoJanela(JanelaContrato *janela);

    // The remission of the located contract's deceased holder; paints the header yellow when in remission,
    // light grey otherwise.
    bool VerificaRemicao();

public slots:
    void btnCancelarContratoClick();
    void btnAtivarContratoClick();
    void btnSuspenderContratoClick();
    void btnDesativarContratoClick();
    void btnAtivaBaixaPlanoFuncionarioClick();
    void btnDesativaPlanoFuncionarioClick();

private:
    int statusEscolhido() const;
    // The event type of an activation or suspension after the permission check; false after the refusal
    // (no permission, no such event, the contract already in its status).
    bool eventoDaMudanca(const QString &dsEvento, const QString &verbo, const QString &jaEsta, EventoDeStatus &evento);
    void mostraStatus(int idStatus);
    // The status dialog with its title, reason label and mode; false when it was not confirmed.
    bool confirmaNoDialogo(TfrmAlteraStatusDoContrato &dlg, const QString &titulo, const QString &rotuloMotivo,
                           int flCancelamento);
    void alteraPlanoFuncionario(bool permite);

    JanelaContrato *f;
    EventosPorNome m_eventos;
};

// Connects the page's status buttons and the employee-plan switch of the contract window to their handlers
// and installs the window's remission decision.
void LigaStatusContrato(JanelaContrato *janela);

} // namespace contrato
