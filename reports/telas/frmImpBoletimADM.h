#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"

class TRadioGrupo;

// "Boletim ADM": the after-sales, after-service and optical after-sales bulletins of one competence month,
// with charts.
class TfrmImpBoletimADM : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpBoletimADM(QWidget *parent = nullptr);

    TRadioGrupo *rgBoletim, *rggrupo;
    QComboBox *cbbRegional, *cbbFilialAdm, *cbbFilial;
    QLineEdit *EdtDtIni;
    QPushButton *btnVisualiza;

    db::Query qryTabelas, qryRejeicoes, qryStatus, qryDadosOS, qryListaRejeicaoOS, qryOticaDados, qryOticaRejeicaoDados;

    void MontaRegional();
    void MontaFilialAdm();
    void MontaFilial();
    void btnVisualizaClick();

protected:
    void FormShow() override;

private:
    bool eOtica() const;
};
