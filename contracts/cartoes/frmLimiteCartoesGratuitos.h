#pragma once
#include "core/frmSimples.h"

// Bands of a branch's active contracts and the free cards each allows per month, with their branches.
class TfrmLimiteCartoesGratuitos : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmLimiteCartoesGratuitos(QWidget *parent = nullptr);
    QTreeWidget *lsvLimites;
    QSpinBox *edtQtAtivosDe, *edtQtAtivosAte, *edtQtCartoesGratuitos;
    QPushButton *btnAdicionarLimite, *btnRemoverLimite;
    QTreeWidget *lsvFiliais;
    QCheckBox *chbSelecionarTodas;
    QPushButton *btnAdicionarFiliais, *btnRemoverFiliais;

    void MontaLimites();
    void MontaFiliaisDoLimite();
public slots:
    void btnAdicionarLimiteClick();
    void btnRemoverLimiteClick();
    void btnAdicionarFiliaisClick();
    void btnRemoverFiliaisClick();
protected:
    void FormShow() override;
private:
    int limiteSelecionado() const;
    // The selected band; with none, `aviso` is shown and the answer is 0.
    int limiteEscolhido(const QString &aviso) const;
};
