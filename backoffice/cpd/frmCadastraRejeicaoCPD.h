#pragma once
// The dialog that picks the types of a new rejection ("Cadastrar Rejeições"): types added to a list (the
// same type may come twice), one reason and the two permissions; the caller reads them after OK.
#include "core/frmSimples.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class TfrmCadastraRejeicaoCPD : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmCadastraRejeicaoCPD(QWidget *parent = nullptr);

    QComboBox *cbbTipoRejeicao;
    QPushButton *btnAdicionar;
    QTreeWidget *lsvTipos;          // "Tipo de Rejeição Adicionada"; each item's data (UserRole) is the type id
    QPlainTextEdit *mmoDsRejeicao;
    QCheckBox *chkRetorno;
    QCheckBox *chkPermiteRetornoVendedor;
    QPushButton *btnGravar;
    QPushButton *btnCancelar;

    QList<int> TiposEscolhidos() const;

public slots:
    void btnAdicionarClick();
    void btnGravarClick();

protected:
    void FormShow() override;
};
