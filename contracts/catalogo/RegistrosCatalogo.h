#pragma once
#include "core/frmCad_SP.h"

// The small registries of the service catalogue: accounting accounts, print files of the contracts,
// related-service names and coverage types.

// Accounting accounts of the services (the service screen's picker).
class TfrmCadContaContabil : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadContaContabil(QWidget *parent = nullptr);
    QLineEdit *edtCdConta, *edtDsConta;
};

// Names of the report files printed with a service's contract.
class TfrmCadArquivoImpressao : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadArquivoImpressao(QWidget *parent = nullptr);
    QLineEdit *edtNmArquivoImpressao;
    QToolButton *btnProcurar;
public slots:
    void btnProcurarClick();
};

// Names under which services are related to each other.
class TfrmCadServicoSemelhante : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadServicoSemelhante(QWidget *parent = nullptr);
    QLineEdit *edtNmServicoRelacionado;
};

// Types of insurance coverage.
class TfrmCadTipoCobertura : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadTipoCobertura(QWidget *parent = nullptr);
    QLineEdit *edtNmTipoCobertura;
};
