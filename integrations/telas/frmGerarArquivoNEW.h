#pragma once
// "Gerar Arquivo NEW": records a request for capitalization titles and writes its NEW file.
#include "integrations/telas/frmGerarArquivoMAPFRE.h"

class TIntegerEdt;

class TfrmGerarArquivoNEW : public TfrmGerarArquivoMAPFRE {
    Q_OBJECT
public:
    explicit TfrmGerarArquivoNEW(QWidget *parent = nullptr);

    TIntegerEdt *edtQtdTitulos;

    void btnGerarArquivoClick() override;

protected:
    void Salva(int id, const QString &pasta) override;
    void Exclui(int id) override;
};
