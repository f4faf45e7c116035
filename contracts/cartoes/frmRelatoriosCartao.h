#pragma once
#include "core/frmSimples.h"
#include "core/db/Query.h"

namespace report { class Report; }

// Delivery protocol: the cards printed in a period, by requesting branch.
class TfrmImpProtocoloDeEntrega : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpProtocoloDeEntrega(QWidget *parent = nullptr);
    QLineEdit *EdtIni, *EdtFim;
    QComboBox *cmbRegional, *cmbFiliaisAdministrativas;
    QTreeWidget *LsvFiliais;
    QCheckBox *chbTodas;
    QPushButton *btnVisualizar;
    db::Query qry;

    void MontaFiliais();
    // Checks the dates and binds the query and variables to `rpt`; false after telling the user.
    bool MontaRelatorio(report::Report &rpt);
    void Visualizar();
protected:
    void FormShow() override;
};

// Cards of a period from attended back-office requests and from printed card rows.
class TfrmImpCartoesImpressos : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpCartoesImpressos(QWidget *parent = nullptr);
    QLineEdit *edtdtInicial, *edtdtFinal;
    QComboBox *cmbRegionais;
    QListWidget *clbFiliaisAdministrativas, *clbFiliais;
    QCheckBox *chbTodasAdm, *chbTodasFiliais;
    QRadioButton *rbSolicitacao, *rbAtendimento, *rbTodos, *rbGratuitos;
    QComboBox *cmbOrdem;
    QPushButton *btnVisualizar;
    db::Query qry;

    void MontaAdministrativas();
    void MontaFiliais();
    bool MontaRelatorio(report::Report &rpt);
public slots:
    void btnVisualizarClick();
protected:
    void FormShow() override;
};
