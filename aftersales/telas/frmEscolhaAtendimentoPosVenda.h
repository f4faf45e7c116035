#pragma once
// "Escolha Do Tipo de Atendimento": the audit of a sale by the call centre or over the chat platform;
// either opens the scripted call with the after-sales script of the sale's branch.
#include "core/frmSimples.h"

class QFrame;

class TfrmEscolhaAtendimentoPosVenda : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEscolhaAtendimentoPosVenda(QWidget *parent = nullptr);
    ~TfrmEscolhaAtendimentoPosVenda() override;

    int idVenda = 0;
    QString cdContrato;
    QString nnAssinatura = QStringLiteral("0");
    int idPosVenda = 0;
    int idScript = 0;   // found on show

    QFrame *pnlPRE;     // "Auditoria Via CallCenter"
    QFrame *pnlCPD;     // "Auditoria Via Kinbox"

    void imgPREClick();
    void imgCPDClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Abre(bool kinbox);
};
