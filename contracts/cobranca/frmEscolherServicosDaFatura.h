#pragma once
#include "core/frmSimples.h"

#include "billing/faturas/ValorFatura.h"

#include <QList>

// "Escolher Servicos para lançar na fatura": the services to launch (the contract's ones ticked) and the
// price mode. OK checks the old-price limit, asks the period of a temporary fee without one, and wants
// at least one service and at most one single plan.
class TfrmEscolherServicosDaFatura : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEscolherServicosDaFatura(QWidget *parent = nullptr);

    int idContrato = 0;
    QTreeWidget *lsvServicos;
    QRadioButton *rdbSomenteDoContrato, *rdbTodos;
    QRadioButton *rdbLancarComValorAntigo, *rdbLancarComValorAtual, *rdbLancarComValorNovo;
    QPushButton *btnOK, *btnCancelar;

    void MontaQry();
    // The restricted launch: only what is pre-ticked, at the current price.
    void Restringe();
    // The ticked rows' services, top to bottom.
    QList<billing::TServico> ServicosMarcados() const;
    // Asks the period of a temporary fee (a month dialog; tests replace it). False when cancelled.
    std::function<bool(const QString &nome, QString &ini, QString &fim)> PedePeriodoTaxa;

protected:
    void FormShow() override;

private:
    void btnOKClick();
    QList<billing::TServico> m_servicos;   // one per row
};
