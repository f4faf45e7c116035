#pragma once
#include "core/CadastroDescrito.h"

class TDataEdt;
class TFloatEdt;
class TRadioGrupo;

// "Metas Gerência": the goals the managers' app shows, each of one type, period and scope (a branch, an
// administrative branch or general), by value or percentage; type 4 is split into associates and
// private customers.
class TfrmCadMetaAppGerente : public TfrmCad_SPDescrito {
    Q_OBJECT
public:
    explicit TfrmCadMetaAppGerente(QWidget *parent = nullptr);
    QComboBox *cbbTipoMeta;
    TDataEdt *edtInicio;
    TDataEdt *edtFim;
    TRadioGrupo *rgTipo;        // 0 Filial, 1 Filial Adm, 2 Geral
    QLabel *lblEscopo;
    QComboBox *cbbEscopo;
    TRadioGrupo *rgMetaPor;     // 0 Valor, 1 Percentual
    QLabel *lblMeta;
    TFloatEdt *edtMeta;
    TRadioGrupo *rgPorTipo;     // 0 Associado, 1 Particular; only for type 4

    void MontaEscopo();
    void AtualizaPorTipo();

public slots:
    void tbtIncluiClick() override;
    void tbtGravaClick() override;

protected:
    void SetInsert() override;
    void SetUpdate() override;
    void SetFields() override;
    void FormShow() override;

private:
    void Parametros();
};
