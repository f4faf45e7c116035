#pragma once
#include "booklets/auditoria/Auditoria.h"
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <QVector>

namespace codigobarras { struct LeituraAuditoria; }

// "Auditoria de Mensalidades": the settled invoices of one cashier in a period; each scanned barcode
// audits its rows; the summary shows what was and was not audited per service.
class TfrmAuditoriaDeMensalidades : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAuditoriaDeMensalidades(QWidget *parent = nullptr);

    auditoria::FiltroAuditoria Filtro;
    QString nmFilial, nmUsuario;

    QLabel *LblPeriodo, *LblUsuario, *LblFilial;
    QLineEdit *EdtCdBarras;
    QCheckBox *chkExibeAuditados;
    QPushButton *btnLocalizarManualmente, *btnNaoAuditada;
    QTreeWidget *LSV, *LSVResumo;
    QMenu *PopOpcoes;
    QAction *IncluirOcorrencia1, *RemoverOcorrencia1, *MarcarComoNaoAuditada1;

    void MontaQry();
    void MontaResumo();
    // Audits every listed row of the contract and reference; true when any row matched.
    bool ProcuraEAuditaFatura(const QString &cdContrato, const QString &cdReferencia);
    // Audits the listed rows of these invoices; true when any was listed.
    bool AuditaFaturas(const QList<int> &idFaturas);
    const QList<auditoria::LinhaAuditoria> &Linhas() const { return m_linhas; }

public slots:
    void EdtCdBarrasEnter();
    void btnNaoAuditadaClick();
    void IncluirOcorrencia1Click();
    void RemoverOcorrencia1Click();
    void chkExibeAuditadosClick();
    virtual void btnLocalizarManualmenteClick();
    void LSVColumnClick(int coluna);

protected:
    // The cemetery screen shares everything but these.
    TfrmAuditoriaDeMensalidades(QWidget *parent, bool cemiterio);
    virtual QList<auditoria::LinhaAuditoria> Carrega();
    virtual void LeCodigo(const QString &texto);
    // False, with its message, for a code of a wrong format or while the audited ones are shown.
    bool LeituraAceita(const codigobarras::LeituraAuditoria &r);
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void AuditaLinha(int i);
    void MostraLinha(int i);
    void AtualizaResumo(int grupo);
    QStringList Colunas() const;

    bool m_cemiterio = false;
    int m_colAuditada = 6, m_colAuditor = 7, m_colGrupo = 8;
    QList<auditoria::LinhaAuditoria> m_linhas;
    QVector<QTreeWidgetItem *> m_itens;
    auditoria::IndiceAuditoria m_indice;
    auditoria::Resumo m_resumo;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_corpo = nullptr;
};

// The cemetery's maintenance fees and plot-sale instalments, with a side panel to find and audit by code.
class TfrmAuditoriaDeMensalidadesCemiterio : public TfrmAuditoriaDeMensalidades {
    Q_OBJECT
public:
    explicit TfrmAuditoriaDeMensalidadesCemiterio(QWidget *parent = nullptr);

    QWidget *pnlLateral;
    QLineEdit *edtContrato;
    QPushButton *btnFiltrar, *btnLimparFiltro, *btnAudita, *btnVoltar;

public slots:
    void btnLocalizarManualmenteClick() override;
    void edtContratoRightButtonClick();
    void edtContratoLeftButtonClick();
    void btnAuditaClick();
    void btnVoltarClick();

protected:
    QList<auditoria::LinhaAuditoria> Carrega() override;
    void LeCodigo(const QString &texto) override;
    void FormShow() override;
};

// "Auditar Manualmente": a contract's settled invoices under the audit's filter, ticked and confirmed.
class TfrmAuditarManualmente : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAuditarManualmente(QWidget *parent = nullptr);

    auditoria::FiltroAuditoria Filtro;     // the audit screen's: cashier, branch, period, kinds, audited
    int idContrato = 0;
    QList<int> FaturasEscolhidas;          // the ticked invoices, on OK
    QString ListaReferencia;
    QString cdContrato;

    QLabel *LblContrato, *LblAssociado, *LblFilial;
    QTreeWidget *LsvFaturas;
    QRadioButton *rbPlano, *rbMigracao, *rbAditivo;
    QCheckBox *ChbMarcaDesmarcaTodos;
    QPushButton *BtnOutroContrato, *BtnAuditar;

    void CarregaContrato(int id);
    void MontaFaturas();

public slots:
    void BtnOutroContratoClick();
    void BtnAuditarClick();

protected:
    void FormShow() override;
};
