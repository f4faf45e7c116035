#pragma once
// "Cadastro de Acompanhamento TavoroCard" (the card follow-up protocols, written only through their
// procedures) and "Imprimir lista de Acompanhemento do TavoroCard" (a filtered list and its printout).
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/frmCad_SP.h"

class QLabel;
class QTreeWidget;

class TfrmCadProtocoloTavoroCard : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadProtocoloTavoroCard(QWidget *parent = nullptr);

    QLineEdit *edtNmCliente, *edtCPF;
    QComboBox *cbbStatus;
    QLabel *lblCadastradoPor, *lblAlteradoPor;

public slots:
    void tbtIncluiClick() override;

protected:
    void SetFields() override;
    QString CondicaoBusca(int item, const QString &texto, QVariantMap &params) override;
    QString FiltroFixo(QVariantMap &params) override;
};

class TfrmImpProtocoloTavoroCard : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpProtocoloTavoroCard(QWidget *parent = nullptr);

    QComboBox *cbbRegional, *cbbFilial, *cbbStatus, *cbbUsuario;
    QLineEdit *edtNome, *edtCPF, *edtDtIni, *edtDtFim;
    QPushButton *btnListar, *btnImprimir;
    QTreeWidget *grdLista;
    bool listado = false;

    void MontaFiliais();
    void btnListarClick();
    void btnImprimirClick();

protected:
    void FormShow() override;

private:
    // Opens the protocols of the filters on screen; false (with its message) when a date is wrong.
    bool AbreLista(db::Query &q);
};
