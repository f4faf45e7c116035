#pragma once
// Base of the two return screens: the folder's unprocessed "*.RET" files listed as the screen opens (a
// missing folder: the error and the screen closes), each processed in its own transaction, the totals shown.
#include "core/MetadadosTelas.h"
#include "counterline/telas/frmArquivoOndrelaPai.h"

#include <QStringList>

class QPushButton;

class TfrmRetornoOndrelaPai : public TfrmArquivoOndrelaPai {
    Q_OBJECT
public:
    TfrmRetornoOndrelaPai(bool itau, const QString &titulo, QWidget *parent = nullptr);

    QPushButton *btnProcessar;
    QStringList Arquivos;
    int QtdBoletosProcessados = 0;
    int QtdBoletosBaixados = 0;

    void btnProcessarClick();

protected:
    void FormShow() override;
};

class TfrmProcessarArqRetorno_Boleto_Ondrela : public TfrmRetornoOndrelaPai {
    Q_OBJECT
public:
    explicit TfrmProcessarArqRetorno_Boleto_Ondrela(QWidget *parent = nullptr)
        : TfrmRetornoOndrelaPai(false, QStringLiteral("Processar Arquivo de Retorno"), parent) { AplicaMetadados(this); }
};

class TfrmProcessarArqRetornoItau : public TfrmRetornoOndrelaPai {
    Q_OBJECT
public:
    explicit TfrmProcessarArqRetornoItau(QWidget *parent = nullptr)
        : TfrmRetornoOndrelaPai(true, QStringLiteral("Processar Arquivo de Retorno Itaú"), parent) { AplicaMetadados(this); }
};
