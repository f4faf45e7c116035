#pragma once
#include "aftersales/relatorios/RelatoriosPosVenda.h"
#include "contracts/relatorios/frmImpContratoPai.h"

// The filters of the after-sales attendance reports: eleven check lists of the branch structure, the
// sales hierarchy, the attendants and the statuses, each with its "Marca / Desmarca Todos" box, and the
// sale and audit periods. The analytic and the synthetic report differ in the lists a check refills.
class TfrmImpPosVendaFiltros : public TfrmImpContratoPai {
    Q_OBJECT
public:
    TfrmImpPosVendaFiltros(const QString &titulo, bool hierarquiaRefazFiliais, QWidget *parent = nullptr);

    QListWidget *clbRegional, *clbFilialAdm, *clbFilial, *clbAtendente, *clbStatus, *clbFuncionario,
        *clbGerenteVendas, *clbSupervisor, *clbTecnico, *clbGerenteComercial, *clbCargoAuditoria;
    QCheckBox *chkRegional, *chkFilialAdm, *chkFilial, *chkAtendente, *chkStatus, *chkFuncionario,
        *chkGerenteVendas, *chkSupervisor, *chkTecnico, *chkGerenteComercial, *chkCargoAuditoria;
    QLineEdit *edtDtVendaDe, *edtDtVendaAte, *edtDtAuditoriaDe, *edtDtAuditoriaAte;

    void MontaRegional();
    void MontaFilialAdm();
    void MontaFilial();
    void MontaFuncionario();    // the attendants
    void MontaStatus();
    void MontaVendedor();
    void MontaGerentesDeVendas();
    void MontaSupervisoresDeVendas();
    void MontaTecnicoVendas();
    void MontaGerenteComercial();
    void MontaCargo();

    // The three titles of the branch lists.
    QString nmRegional, nmFilialAd, nmFilial;

protected:
    // The dates checked (the first wrong one told and focused) and the lists read; false when a date is wrong.
    bool LeFiltros(aftersales::FiltroPosVenda &f);
    // Fills every list.
    void MontaListas();

private:
    void PreencheHierarquia(QListWidget *clb, const QString &condicao);
    bool hierarquiaRefazFiliais;
};
