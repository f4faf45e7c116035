#pragma once
#include "core/frmSimples.h"
#include "core/db/Query.h"

// "Localiza Logradouro por Cep": the caller hands in the streets found for one CEP; the user narrows the
// list by city or neighbourhood and picks one, left current in qryEnderecos.
class TfrmLocalizaEnderecoCep : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmLocalizaEnderecoCep(QWidget *parent = nullptr);

    db::Query qryEnderecos;        // the caller sets its SQL and parameters (or opens it)
    QTreeWidget *lsvEnderecos;
    QLineEdit *edtLocaliza;
    QToolButton *btnLimpa, *btnFiltra;
    QPushButton *btnOK, *btnVoltar;

    // Rows that pass the filter (all when the filter is off).
    void PreencheLista();

public slots:
    void Filtra();
    void LimpaFiltro();
    void btnOKClick();

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    QString m_filtro;
};
