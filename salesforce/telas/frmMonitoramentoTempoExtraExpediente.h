#pragma once
// "Monitoramento de Solicitações de Tempo Extra - Expediente": the overtime requests of the user's branches
// by registration date and state; an open one is attended in TfrmAtendimentotempoExtraExpediente.
#include "core/frmSimples.h"
#include "core/db/Query.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfrmMonitoramentoTempoExtraExpediente : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmMonitoramentoTempoExtraExpediente(QWidget *parent = nullptr);

    QLineEdit *edtDataIni, *edtDataFim;
    QComboBox *cbbStatus, *cbbFilial;
    QPushButton *btnAtualizar, *btnAtender;
    QTreeWidget *LSV;
    int nnColStatus = 4;

    void btnAtualizarClick();
    void btnAtenderClick();
    void CarregaLista();

protected:
    void FormShow() override;

private:
    QDate m_inicio, m_fim;
};
