#pragma once
#include "core/frmSimples.h"

#include <QList>
#include <functional>

// "Alterar Status do Contrato": asks who, when, why and the observation of a status change and, for a
// cancellation, collects the signed protocol files in cloud storage. It writes no status itself: the
// caller reads idMotivoCancelamento, the observation and the attachment rows after OK and records them.
class TfrmAlteraStatusDoContrato : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAlteraStatusDoContrato(QWidget *parent = nullptr);

    // One row of the attachment list: idArquivoEvento is 0 for a file sent in this dialog.
    struct Anexo {
        QString nmExibido;
        QString nmArquivo;
        QString dsTamanho;
        int idArquivoEvento = 0;
    };

    // Set by the caller: 0 activation, 1 cancellation, 2 suspension, 3 deactivation; the contract.
    int flCancelamento = 0;
    int ChaveId = 0;
    // The chosen reason after OK (kept as given on activation).
    int idMotivoCancelamento = 0;
    bool ArquivoEmProcesso = false;

    QLabel *LblTitulo, *lblMotivoCancelamento, *lblData, *lblUsuario;
    QWidget *pnlMotivo, *pnlAnexos;
    QComboBox *CmbMotivoCancelamento;
    QPlainTextEdit *mmoDescricao;
    QTreeWidget *lsvAnexos;
    QPushButton *btnAnexar, *btnExcluir, *btnGravar, *btnCancelar;

    // The file to attach (a file dialog by default; empty when cancelled).
    std::function<QString()> EscolheArquivo;

    QString Descricao() const;
    QList<Anexo> Anexos() const;
    // The files sent in this dialog (to be recorded by the caller with the status event).
    QList<Anexo> AnexosNovos() const;

public slots:
    void btnGravarClick();
    void btnAnexarClick();
    void btnExcluirClick();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;

private:
    void montaMotivos();
    void montaAnexosGravados();
    void adicionaLinha(const Anexo &a);
    Anexo linha(int i) const;
    void ocupado(QPushButton *botao, bool sim);
    bool recusaSeOcupado();
    bool m_gravado = false;
};
