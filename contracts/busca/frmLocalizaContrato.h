#pragma once
#include "contracts/contrato/BuscaContrato.h"
#include "core/frmSimples.h"

#include <QVariantMap>
#include <memory>

class DataGrid;
namespace db { class Query; }

// "Localizar Contrato": the system's contract picker. The caller may pre-fill the kind and value and
// search before showing it; on OK it reads the chosen row's columns from `qry`.
class TfrmLocalizaContrato : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmLocalizaContrato(QWidget *parent = nullptr);
    ~TfrmLocalizaContrato() override;

    QComboBox *cmbLocalizaPor;
    QLineEdit *edtLocaliza;
    QRadioButton *RdbSomenteAssociados, *RdbAssociadosEDependentes;
    DataGrid *dbg;
    std::unique_ptr<db::Query> qry;
    bool FocalizaLista = false;
    contrato::BuscaNome Nomes;   // the name search shown, read by pages

    // Builds and runs the search of the current kind, value and scope (subclasses search their own way).
    virtual void Montaqry();
    // The next page of a name search, when there is one (the list scrolled to its end); keeps the row.
    void MaisLinhas();

public slots:
    void cmbLocalizaPorChange();
    void EdtLocalizaKeyDown();
    void dbgEscolhe();

protected:
    void FormShow() override;
    // Runs the picker's query: the rows of the name search's keys read, else the kind's own search.
    void abreBusca(const QString &texto);
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

namespace contrato {

// The chosen contract's row (every column of the picker's result by name); empty when cancelled.
using ContratoEscolhido = QVariantMap;

// Opens the contract picker modally over `origem`; with `tipo` >= 0 it starts on that kind and searches
// `valor` before it is shown.
ContratoEscolhido EscolheContrato(QWidget *origem, int tipo = -1, const QString &valor = QString());

} // namespace contrato
