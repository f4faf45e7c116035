#pragma once
#include "core/frmSimples.h"
#include "registries/enderecos/NivelEndereco.h"

// The correction screens of the address tree: rows of one parent chosen in the available list are
// merged into one row with the typed name. One descendant per level.
class TfrmCorrigeEndereco : public TfrmSimples {
    Q_OBJECT
public:
    TfrmCorrigeEndereco(NivelEndereco nivel, QWidget *parent = nullptr);

    const NivelEndereco Nivel;
    QComboBox *cmbPai1 = nullptr;   // state (cities) or city (neighbourhoods, streets)
    QComboBox *cmbPai2 = nullptr;   // neighbourhood (streets)
    QListWidget *LsbDisponiveis, *LsbSelecionados;
    QLineEdit *edtNovoNome;
    QLineEdit *edtCEP = nullptr, *edtSgEstado = nullptr;
    QPushButton *btnAdicionar, *btnRemover, *btnCorrigir;

    void MontaPais();
    void MontaBairros();
    void MontaDisponiveis();
    void Adiciona();
    void Remove();

public slots:
    void btnCorrigirClick();

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
};
