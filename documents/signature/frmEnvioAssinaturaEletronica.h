#pragma once
#include "documents/signature/frmEnvioAssinaturaPai.h"

// The single-service send dialog (always ClickSign, natural persons): opened by the back-office request
// entry.
class TfrmEnvioAssinaturaEletronica : public TfrmEnvioAssinaturaPai {
    Q_OBJECT
public:
    explicit TfrmEnvioAssinaturaEletronica(QWidget *parent = nullptr);

    int idTipoDocumento = 1;            // 1 contract, 2 pre-contract

protected:
    void FormShow() override;
    assinatura::Titular CarregaTitular() override;
    int FilialDoEmail() override;
    QString RegraDoEmail() const override { return QStringLiteral("Considerar sempre a empresa Solvina"); }
};
