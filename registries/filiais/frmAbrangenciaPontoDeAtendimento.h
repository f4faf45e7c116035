#pragma once
#include "core/frmSimples.h"

// Coverage of the attendance points: streets narrowed by cities and neighbourhoods get (or lose)
// the branch that serves them.
class TfrmAbrangenciaPontoDeAtendimento : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAbrangenciaPontoDeAtendimento(QWidget *parent = nullptr);
    QListWidget *clbCidades, *clbBairros;
    QTreeWidget *lsvLogradouros;
    QCheckBox *chkCidades, *chkBairros, *chkLogradouros;
    QComboBox *cmbPontoAtendimento;
    QPushButton *btnDefinir;
    QString Cidades, Bairros, Logradouros;   // ids joined by ", "

    void MontaCidades();
    void MontaBairros();
    void MontaLogradouros();
    void CidadesMudaram();
    void BairrosMudaram();

public slots:
    void btnDefinirClick();

protected:
    void FormShow() override;
};
