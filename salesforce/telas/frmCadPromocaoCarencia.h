#pragma once
// "Cadastro de Promoções Zera Carência / Zera Valor Adesão": promotions that zero or reduce the waiting
// period or zero the joining fee of a sale, with the sale types, branches and job titles they are
// offered to, a list of services and the waiting-period day ranges per service-order type. Each detail
// action is written at once, in one transaction.
#include "core/frmCad_SPMestreDetalhe.h"
#include "salesforce/telas/PaginaDetalhePromocao.h"

class QCheckBox;
class QLineEdit;
class TDataEdt;
class TIntegerEdt;

class TfrmCadPromocaoCarencia : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadPromocaoCarencia(QWidget *parent = nullptr);

    QLineEdit *edtNome;
    TDataEdt *edtInicio, *edtFim;
    QCheckBox *chkObrigatoria, *chkZeraCarencia, *chkZeraAdesao, *chkCarenciaReduzida, *chkSomenteAtivas;
    TIntegerEdt *edtQtdDias;
    PaginaDetalhePromocao pgTiposVenda, pgFiliais, pgServicos, pgCargos, pgPercentuais;

public slots:
    void tbtIncluiClick() override;
    void tbtGravaClick() override;
    void chkCarenciaReduzidaClick();
    void btnAdicionarTipoVendaClick();
    void btnAddFilialClick();
    void btnAdicionarServicoClick();
    void btnAdicionarCargoClick();
    void btnAdicionarPercentualClick();

protected:
    QString FiltroFixo(QVariantMap &params) override;
    QString CondicaoBusca(int item, const QString &texto, QVariantMap &params) override;
    QVariant ValorDoCampo(const CampoCadastro &c) const override;
    void SetFields() override;

private:
    // Removes the checked rows of a page through `proc` (its key parameter `chave`), after the question
    // when `pergunta` is given; `nenhum` is told when nothing is checked (nothing at all when empty).
    void Remove(const PaginaDetalhePromocao &p, const QString &proc, const QString &chave, const QString &nenhum,
                const QString &pergunta);
    // Adds the keys chosen in a picker through `proc` (the item's parameter `item`, key output `saida`).
    void Adiciona(const PaginaDetalhePromocao &p, const QString &proc, const QString &item, const QString &saida,
                  const QList<int> &chaves);
};
