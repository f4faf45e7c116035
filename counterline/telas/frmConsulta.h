/*
 * Declares a master-detail form for consultations, a simple form that receives its notice rows at
 * construction, and a delegate that styles cells. The main form plugs into its base class through
 * overrides for showing, keys, fields, validation, search and saving, while its own click methods
 * are public and can be called directly. The status, the proposals and a pending HISCON upload are
 * members, so their values outlast a single click.
 */
#pragma once
// "Consulta": the branches' payroll-loan consultations (counterline/consignado): the client's data, the
// bank proposals accepted or revoked, the files of the consultation, and the signature notice.
#include "core/frmCad_SPMestreDetalhe.h"
#include "core/frmSimples.h"
#include "counterline/consignado/ArquivosConsulta.h"
#include "counterline/consignado/ConsultaConsignado.h"

#include <functional>

#include <QStyledItemDelegate>

class QCheckBox;
class QLabel;
class QTreeWidget;
class TDataEdt;
class TFloatEdt;
class QToolButton;

class TfrmNotificacao : public TfrmSimples {
    Q_OBJECT
public:
    // The rows come in only here and the class declares no method to reload them, so newer notices
    // need a new form.
    TfrmNotificacao(const QString &login, const QList<consignado::Notificacao> &linhas, QWidget *parent = nullptr);
    QLabel *lbl1, *lbl2;
    QTreeWidget *lvDados;
};

// The list's cells: "Observação" wrapped within its cell, "Últ. Atualização" in bold.
class TCelulaConsulta : public QStyledItemDelegate {
public:
    TCelulaConsulta(bool negrito, bool quebra, QObject *parent) : QStyledItemDelegate(parent), m_negrito(negrito), m_quebra(quebra) {}
    // Qt calls this both for painting and for the size hint, so a change to font or wrapping here
    // also affects the row height.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    bool m_negrito, m_quebra;
};

class TfrmConsulta : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmConsulta(QWidget *parent = nullptr);

    QLineEdit *edtNmCliente, *edtCelular, *edtCPF, *edtSenhaINSS;
    TDataEdt *edtNascimento;
    QComboBox *cbFiliais, *cbbTipoDoc;
    TFloatEdt *edtValor;
    QLabel *lbStatus1, *lbUltAtualizacao, *lbStatus2, *lbCliente;
    QTreeWidget *lvContratosDisponiveis, *lvDocumentos;
    QWidget *tbsArquivoConsulta;
    QPushButton *btnAnexo, *btnEnviaContrato, *btnBaixarTodosArquivos, *btnBaixarTodosContratos;
    QCheckBox *chkTodosDocumentos, *chkTodosArquivoContrato;
    QComboBox *cbContratos, *cbBanco, *cbTipoConsignado;
    QLineEdit *edtBeneficio1, *edtBeneficio2, *edtValParcela, *edtValEmprestimo, *dtAceite, *dtFinalizado;
    QLabel *lbPendencia;
    QTreeWidget *lvContratos;
    QLineEdit *edtArquivoHiscon;
    QToolButton *btnArquivoHiscon;
    int FIdStatus = 0;
    // The file dialogs; tests put their answers here.
    std::function<QString()> EscolheArquivo;
    // Calling an empty std::function throws std::bad_function_call, so each of these three needs a
    // target before it is used.
    std::function<QString(const QString &)> EscolheDestino;
    std::function<QString()> EscolhePasta;

    void AceitarPropostaClick();
    void RevogarContratoClick();
    void btnAnexoClick();
    void lvDocumentosDblClick();
    void lvContratosDblClick();
    void btnBaixarTodosArquivosClick();
    void btnBaixarTodosContratosClick();
    void cbContratosChange();
    void btnEnviaContratoClick();
    void CarregaPropostas();
    void CarregaDocumentos();
    void Notifica();
    void edtArquivoHisconRightButtonClick();

public slots:
    void tbtIncluiClick() override;
    void tbtCancelaClick() override;

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void SetFields() override;
    bool ValidaCampos() override;
    QString CondicaoBusca(int item, const QString &texto, QVariantMap &params) override;
    QString FiltroFixo(QVariantMap &params) override;
    void AposExecutarGravacao() override;

private:
    void refresca();
    void limpaDetalhes();
    void montaListasDosDetalhes();
    void baixaUm(const QString &nome);
    // The name column is a parameter because lists may keep the name in different places;
    // reordering a list's columns means changing the index its caller passes.
    void baixaMarcados(QTreeWidget *lista, int colunaNome);
    bool filialLivre();
    bool temPropostaAceita() const;
    QList<consignado::Proposta> m_propostas;
    // Both strings describe one file, so set and clear them as a pair.
    QString m_hisconNome, m_hisconTamanho;   // the HISCON file uploaded while including, not yet registered
};
