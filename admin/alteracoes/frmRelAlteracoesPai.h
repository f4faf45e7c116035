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
    // What tells one change report from the other: the window's and the selector's names and texts,
    // the selector's rows (key and text columns of `SqlSelecao`) and the report's query and template.
    struct Textos {
        QString Nome;            // object name of the window
        QString NomeSelecao;     // object name of the selector
        QString Titulo;          // window caption
        QString Rotulo;          // selector label
        QString PrimeiroItem;    // the item that chooses nothing
        QString MsgEscolha;      // shown when nothing is chosen
        QString SqlSelecao, CampoChave, CampoTexto;
        void (*MontaConsulta)(db::Query &qry, int id, const TPeriodoAlteracao &Periodo);
        bool (*CarregaModelo)(TServicosPrograma &servicos, report::Report &rpt, db::Query &qry,
                              const QString &TextoItem, const TPeriodoAlteracao &Periodo);
    };
    static const Textos AlteracoesVevev;    // "Alterações nos Grupos"
    static const Textos AlteracoesUsuario;  // "Alterações nos Usuários"
    TfrmRelAlteracoesPai(const Textos &textos, QWidget *parent);

    // Shows the report (modal preview).
    virtual void ExibeRelatorio(report::Report &rpt);

    // The lists keep the standard time-out and the preview its edit button: no base show step.
    void FormShow() override;

private:
    bool LePeriodo(TPeriodoAlteracao &Periodo);
    Textos m_textos;
};
