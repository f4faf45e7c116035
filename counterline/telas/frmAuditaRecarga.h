#pragma once
// "Auditoria de Recargas": the launches of a branch in a period, and the deletion of the marked ones
// that no boleto billed (counterline/recargas/AuditoriaRecarga).
#include "contracts/relatorios/frmImpContratoPai.h"
#include "counterline/recargas/AuditoriaRecarga.h"

class QTreeWidget;

class TfrmAuditaRecarga : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmAuditaRecarga(QWidget *parent = nullptr);

    QComboBox *cbbFilial, *cbbUsuario;
    QLineEdit *edtDtInicio, *edtDtFim;
    QPushButton *btnFiltrar, *btnExcluir;
    QTreeWidget *lvRecargas;
    QCheckBox *ChbMarcaDesmarcaTodos;
    QList<recargas::LinhaAuditoria> linhas;   // the rows of the last listing, in list order

    void MontaUsuarios();
    void btnFiltrarClick();
    void BtnExcluirClick();

protected:
    void FormShow() override;

private:
    bool lista();
    int m_filial = 0, m_usuario = 0;
    QDate m_ini, m_fim;
};
