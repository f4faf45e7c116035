#pragma once
#include "admin/alteracoes/RelAlteracoes.h"
#include "core/db/Query.h"
#include "core/frmSimples.h"

// The change reports of groups and users: one entry chosen in the selector, an optional period of
// change dates and "Visualizar". Descendants give the texts, the selector's rows and the report.
class TfrmRelAlteracoesPai : public TfrmSimples {
    Q_OBJECT
public:
    QLabel *lblSelecao;
    QComboBox *cmbSelecao;
    QCheckBox *chbFiltrarPorData;
    QLabel *lblDtInicial;
    QLineEdit *EdtDtIni;
    QLabel *lblDtFinal;
    QLineEdit *EdtDtFim;
    QPushButton *btnVisualizar;
    db::Query qry;               // report query, dataset "frxDBDataset1"

    void btnVisualizarClick();
    void chbFiltrarPorDataClick();

protected:
    struct Textos {
        QString Titulo;          // window caption
        QString Rotulo;          // selector label
        QString PrimeiroItem;    // the item that chooses nothing
        QString MsgEscolha;      // shown when nothing is chosen
    };
    TfrmRelAlteracoesPai(const Textos &textos, QWidget *parent);

    // Fills the selector after its first item (key column and text column of `q`).
    virtual void MontaSelecao(db::Query &q, QString &CampoChave, QString &CampoTexto) = 0;
    // Builds and opens the report query, then loads the template; false when it could not be loaded.
    virtual bool MontaRelatorio(report::Report &rpt, int id, const QString &TextoItem,
                                const TPeriodoAlteracao &Periodo) = 0;
    // Shows the report (modal preview).
    virtual void ExibeRelatorio(report::Report &rpt);

    // The lists keep the standard time-out and the preview its edit button: no base show step.
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    bool LePeriodo(TPeriodoAlteracao &Periodo);
    Textos m_textos;
};
