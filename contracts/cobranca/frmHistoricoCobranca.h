#pragma once
#include "core/frmSimples.h"

class TRadioGrupo;

// "Incluir Histórico de Cobrança": one note of the contract's collection history with an optional
// scheduled date.
class TfrmEditaHistoricoCobranca : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditaHistoricoCobranca(QWidget *parent = nullptr);
    int idContrato = 0;
    QPlainTextEdit *mmoHistorico;
    QLineEdit *EdtDtAgendado;
    TRadioGrupo *rgHistorico;
    QPushButton *btnSalvar;

private:
    void btnSalvarClick();
};

namespace cobranca {
// The collection-history page's list ("Data", "Histórico", "Dt. Agendado", "Usuário", "Nome do Usuário")
// refilled for the contract; cleared for 0.
void MontaHistoricoCobranca(QTreeWidget *lista, int idContrato);
}
