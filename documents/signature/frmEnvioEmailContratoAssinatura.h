#pragma once
#include "documents/signature/frmEnvioAssinaturaPai.h"

// The two-service send dialog (ForSign by default, ClickSign for the users the settings name): opened by
// the after-sales list, the after-sales call and the follow-up list.
class TfrmEnvioEmailContratoAssinatura : public TfrmEnvioAssinaturaPai {
    Q_OBJECT
public:
    explicit TfrmEnvioEmailContratoAssinatura(QWidget *parent = nullptr);

protected:
    assinatura::Titular CarregaTitular() override;
    int FilialDoEmail() override { return idFilialContrato.trimmed().toInt(); }
    QString RegraDoEmail() const override { return QStringLiteral("UsarEmpresaSolvina"); }
};
