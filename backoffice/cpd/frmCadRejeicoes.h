#pragma once
// The rejections of one request ("Cadastro de Rejeições"), opened by the back office's queue: the list of its
// rejections, a new rejection of one or more types through the type dialog, altering or marking corrected an
// open one, and deleting one. It never includes through its data page, which only views and alters.
#include "core/frmCad_SP.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class TfrmCadRejeicoes : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadRejeicoes(QWidget *parent = nullptr);

    // Set by the opener before the list is built.
    int idSolicitacao = 0;
    bool flSolicitacao = true;   // true: a contract request; false: a sale request (gets a history row)
    QString cdContrato;
    int idRejeitada = 0;         // read by the queue after closing; nothing here sets it

    QComboBox *cbbTipoRejeicao;
    QPlainTextEdit *mmoDsRejeicao;
    QCheckBox *chkRetorno;
    QCheckBox *chkPermiteAlteracaoVendedor;
    QCheckBox *chbCorrigida;
    QLineEdit *edtDtRejeitada;
    QLineEdit *edtDtCorrecao;

    void MontaQry(bool PreencherCampos) override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetFields() override;
    void Foco() override;
    void MontaTipoRejeicao();

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtGravaClick() override;

protected:
    void FormShow() override;

private:
    bool m_corrigidaAoCarregar = false;
};

namespace cpd {

// Opens a request's rejections modally as the queue does ("Rejeitar ou visualizar rejeições"): the request,
// whether it is a contract request (the row's flag "S") and the contract number of the queue's row. The
// queue reloads its list afterwards; the screen frees itself when closed.
void AbreRejeicoes(QWidget *pai, int idSolicitacao, bool flSolicitacao, const QString &cdContrato);

} // namespace cpd
