#pragma once
#include "core/frmCad_SPMestreDetalhe.h"

#include <functional>

class QLineEdit;
class QComboBox;
class QTextEdit;
class QTreeWidget;
class QPushButton;
class QCheckBox;
class TAnexo;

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
    QPushButton *btnAnexar, *btnDownload, *btnExcluirAnexo;
    QTreeWidget *lsvAnexos, *lsvHistorico;
    QCheckBox *chbMarcarTodosAnexos;
    // File and folder choosers (dialogs by default); tests put their own.
    std::function<QStringList()> EscolheArquivos;
    std::function<bool(QString &)> EscolhePasta;

    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override {}
    void SetKey() override;
    void SetFields() override;
    void Foco() override;

    void MontaDestinos();
    void MontaAssuntos();
    void MontaAnexos();
    void MontaHistorico();
    QList<TAnexo *> AnexosMarcados() const;

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtExcluiClick() override;
    void tbtGravaClick() override;
    void btnAnexarClick();
    void btnDownloadClick();
    void btnExcluirAnexoClick();

private:
    void limpaAnexos();
    // The ticked attachments, or none after telling the user why.
    QList<TAnexo *> marcadosPara(const QString &nenhumMarcado);
    QList<TAnexo *> m_anexos;
};
