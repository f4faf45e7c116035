#pragma once
#include "core/frmSimples.h"

class QLabel;
class QPushButton;
class QTreeWidget;

// "Negociações Efetuadas": the negotiations of one contract; a double click shows one, "&Excluir
// Negociação" deletes it with its invoice and boleto.
class TfrmNegociacao : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmNegociacao(QWidget *parent = nullptr);

    QPushButton *BtnOutroContrato, *btnExcluirNegociacao;
    QLabel *LblContrato, *LblCliente, *LblEmail;
    QTreeWidget *LSV;
    int idContrato = 0;

    void CarregaContrato(int id);
    void MontaQry();
    void MontaNegociacao();

public slots:
    void BtnOutroContratoClick();
    void btnExcluirNegociacaoClick();
    void LSVDblClick();

protected:
    void FormShow() override;
};

// "Propriedades da Negociação": one negotiation with the invoices it replaced and its payment link.
class TfrmPropNegociacao : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmPropNegociacao(QWidget *parent = nullptr);

    int idNegociacao = 0;
    int idFatura = 0;
    int idBoleto = 0;
    QString cdContrato, dsEmail, nmCliente;
    QLabel *LblContrato, *LblCliente, *LblEmail, *LblData, *LblUsuario, *LblJustificativa;
    QTreeWidget *LsvFaturas;
    QPushButton *btnImprimirBoleto, *btnLink;

    void MontaQry();
    void MontaFaturas();

public slots:
    void btnImprimirBoletoClick();
    void btnLinkClick();

protected:
    void FormShow() override;
};
