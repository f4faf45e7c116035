#pragma once
#include "core/frmSimples.h"

class TListaMarcavel;

// "Operações dos Grupos": links operations to the selected group; each change is written at once.
class TfrmOperacoesDosGrupos : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmOperacoesDosGrupos(QWidget *parent = nullptr);

    TListaMarcavel *lsvGrupos;
    QComboBox *cmbSistema;
    TListaMarcavel *lsvOperacoes;
    QPushButton *btnAdicionarVevev;
    QPushButton *btnRemoverVevev;
    QCheckBox *ChbMarcaDesmarcaTodos;

    int GrupoSelecionado() const;
    int SistemaEscolhido() const;
    void MontaOperacoes();

public slots:
    void btnAdicionarVevevClick();
    void btnRemoverVevevClick();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;
};
