#pragma once
// "Gerar Arquivo Remessa Itaú": the waiting registrations into "CNddmmNN.REM" of the configured folder.
#include "counterline/telas/frmRemessaOndrelaPai.h"

class TfrmGerarArquivoRemessaTavoroNegocio : public TfrmRemessaOndrelaPai {
    Q_OBJECT
public:
    explicit TfrmGerarArquivoRemessaTavoroNegocio(QWidget *parent = nullptr);

protected:
    QString Gera() override;
};
