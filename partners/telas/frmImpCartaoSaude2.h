#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

#include <QStringList>

// "Cartão Saúde": the holder and up to nine dependants typed in, printed on the health card.
class TfrmImpCartaoSaude2 : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpCartaoSaude2(QWidget *parent = nullptr);
    QList<QLineEdit *> edtNomes;   // "Titular:", then "Dependente 1:" to "Dependente 9:"
    QPushButton *btnVisualizar, *btnAtualizaCartao;
    void btnVisualizarClick();
    void btnAtualizaCartaoClick();
};
