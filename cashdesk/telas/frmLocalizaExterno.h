#pragma once
#include "core/frmSimples.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
namespace db {
class Query;
}

namespace cashdesk {

// The locate dialogs of the optical orders, land-lot contracts and clinic contracts: a "Localizar por:"
// combo, the text, a result list whose rows carry the key, "OK" and "Cancelar".
class TfrmLocalizaExterno : public TfrmSimples {
    Q_OBJECT
public:
    TfrmLocalizaExterno(const QString &nome, const QString &titulo, const QStringList &opcoes,
                        const QStringList &colunas, QWidget *parent = nullptr);

    QComboBox *cmbLocalizaPor;
    QLineEdit *EdtTextoLocaliza;
    QPushButton *btnLocaliza, *btnOK, *btnCancelar;
    QTreeWidget *lista;

    // The key of the current row; 0 when none.
    int Chave() const;
    // Runs the search of the option chosen for the text typed.
    virtual void Localiza() = 0;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Fills the list from rows of values (the first is the key, hidden); the focus goes to the list, or
    // with no rows `vazio` is shown and the focus goes back to the text.
    void MostraResultado(const QList<QVariantList> &linhas, const QString &vazio);
    // The rows of a query as lists of values, ready for MostraResultado.
    static QList<QVariantList> Linhas(db::Query &q);
    void Confirma();
};

// "Localizar Ordem de Serviço da Lentavia".
class TfrmLocalizaOSLentavia : public TfrmLocalizaExterno {
    Q_OBJECT
public:
    explicit TfrmLocalizaOSLentavia(QWidget *parent = nullptr);
    void Localiza() override;
};

// "Localiza Contrato Loteamento".
class TfrmLocalizaContratoLoteamento : public TfrmLocalizaExterno {
    Q_OBJECT
public:
    explicit TfrmLocalizaContratoLoteamento(QWidget *parent = nullptr);
    void Localiza() override;
};

// "Localiza Contrato CliniTavoro": contracts, or the pre-contract sales when flPreContrato.
class TfrmLocalizaContratoCliniTavoro : public TfrmLocalizaExterno {
    Q_OBJECT
public:
    explicit TfrmLocalizaContratoCliniTavoro(QWidget *parent = nullptr);
    bool flPreContrato = false;
    void Localiza() override;
};

} // namespace cashdesk
