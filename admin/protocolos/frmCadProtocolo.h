#pragma once
#include "core/frmCad_SPMestreDetalhe.h"

class TAnexosProtocolo;

// The requester's protocols to the IT team: he creates them and sees only his own, with their
// attachments (cloud storage under "protocolo/") and history.
class TfrmCadProtocolo : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadProtocolo(QWidget *parent = nullptr);
    ~TfrmCadProtocolo() override;

    int idDestino = 0;
    int idAssunto = 0;
    QLineEdit *edtNnProtocolo, *edtDtProtocolo, *edtHhProtocolo, *edtNmFilial, *edtNmSolicitante,
        *edtNmStatusSolicitacao, *edtDsEmail, *edtDsTelefone, *edtDsTitulo;
    QComboBox *cmbDestino, *cmbAssunto;
    QTextEdit *redDsSolicitacao;
    QWidget *tbsAnexos, *tbsHistorico;
    TAnexosProtocolo *Anexos;   // the attachments page's list and buttons (aliased below)
    QPushButton *btnAnexar, *btnDownload, *btnExcluirAnexo;
    QTreeWidget *lsvAnexos, *lsvHistorico;
    QCheckBox *chbMarcarTodosAnexos;

    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetInsert() override;
    void SetUpdate() override {}
    void SetKey() override;
    void SetFields() override;
    void Foco() override;

    void MontaDestinos();
    void MontaAssuntos();
    void MontaAnexos();
    void MontaHistorico();

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtExcluiClick() override;
    void tbtGravaClick() override;
    void btnAnexarClick();
    void btnDownloadClick();
    void btnExcluirAnexoClick();
};
