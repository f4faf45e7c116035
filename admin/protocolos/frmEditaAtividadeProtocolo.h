#pragma once
#include "core/frmSimples.h"

class TIntegerEdt;

// "Atividade": description, weight, forecast, order and concluded flag of one activity.
class TfrmEditaAtividadeProtocolo : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditaAtividadeProtocolo(QWidget *parent = nullptr);

    QLabel *lblDescricao;
    QLineEdit *edtDsAtividade;
    TIntegerEdt *edtNrPeso;
    QLineEdit *edtDtPrevisao;
    TIntegerEdt *edtNrOrdem;
    QCheckBox *chbFlConcluida;

    void btnOKClick();
    // The typed forecast; null when the field holds no digit.
    QDateTime Previsao() const;
    void DefinePrevisao(const QDateTime &d);

protected:
    void FormShow() override;
};
