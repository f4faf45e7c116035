#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

// "Relatório de Atualizações": the clients' SMS phones written in a period, by administrative branch,
// branch and user; "Filtrar por hora" takes the period to the minute.
class TfrmImpAtualizacaoFones : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpAtualizacaoFones(QWidget *parent = nullptr);

    QLineEdit *EdtDtIni, *EdtDtFim;
    QCheckBox *chkFiltrarHora;
    QListWidget *clbRegional, *clbFilialAdm, *clbFilial, *clbUsuario;
    QCheckBox *chkRegional, *chkFilialAdm, *chkFilial, *chkUsuario;
    QPushButton *btnVisualiza;

    void MontaFilialAdm();
    void MontaFilial();
    void btnVisualizaClick();

protected:
    void FormShow() override;

private:
    void MascaraDasDatas();
};
