#pragma once
// "Gerar arquivo de Remessa" (Bradesco): the waiting registrations into a file the user names.
#include "counterline/telas/frmRemessaOndrelaPai.h"

class TfrmGerarArqRemessa_Boleto_Ondrela : public TfrmRemessaOndrelaPai {
    Q_OBJECT
public:
    explicit TfrmGerarArqRemessa_Boleto_Ondrela(QWidget *parent = nullptr);
    // Asks for the file ("Salvar arquivo de Remessa"); empty: cancelled. Tests put their own answer here.
    static std::function<QString(QWidget *, const QString &pasta)> &EscolheArquivo();

protected:
    QString Gera() override;
};
