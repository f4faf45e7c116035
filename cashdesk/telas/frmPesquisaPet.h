#pragma once
#include "core/frmSimples.h"

class QButtonGroup;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The pet survey asked at the desk: whether the client has a pet, which kind and their names.
class TfrmPesquisaPet : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmPesquisaPet(QWidget *parent = nullptr);

    int idContrato = 0;

    QGroupBox *rgPossuiPet, *rgQual, *gbNomes;
    QRadioButton *rbSim, *rbNao;
    QRadioButton *rbCachorro, *rbGato, *rbAmbos, *rbOutros;
    QButtonGroup *grpPossui, *grpQual;
    QPlainTextEdit *mmoNomes;
    QPushButton *btnResponder;

    // The kind chosen: 0 CACHORRO, 1 GATO, 2 AMBOS, 3 OUTROS; -1 none.
    int TipoEscolhido() const;

public slots:
    void btnResponderClick();

protected:
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void FormClose(TCloseAction &Action) override;

private:
    void PossuiMudou();
    bool m_respondida = false;
};
