#pragma once
// "Promoção Indiicou - Ganhou": referral promotions (the discount one referral gives on an invoice of the
// referring contract and how many count per invoice), with the branches and sale types whose new sales
// may name a referring contract and the delinquency statuses that contract may have.
#include "core/frmCad_SPMestreDetalhe.h"
#include "salesforce/telas/PaginaDetalhePromocao.h"

class QLineEdit;
class TDataEdt;
class TFloatEdt;
class TIntegerEdt;

class TfrmCadPromocaoIndicouganhou : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadPromocaoIndicouganhou(QWidget *parent = nullptr);

    QLineEdit *edtNome;
    TDataEdt *edtInicio, *edtFim;
    TFloatEdt *edtPercentual;
    TIntegerEdt *edtQtd;
    PaginaDetalhePromocao pgFilial, pgTipoVenda, pgStatus;

public slots:
    void tbtGravaClick() override;

protected:
    QString CondicaoBusca(int item, const QString &texto, QVariantMap &params) override;

private:
    void Adiciona(const PaginaDetalhePromocao &p, const QString &titulo, const QString &sql, const QString &proc,
                  const QString &item);
    void Remove(const PaginaDetalhePromocao &p, const QString &proc);
};
