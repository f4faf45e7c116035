#pragma once
// The small dialogs around a top-up sale: the confirmation of its data, the launches of a day, the
// status of a REST transaction, the pending transactions, the provider's sales of the day and the PIN and
// raffle receipts.
#include "core/frmSimples.h"
#include "counterline/recargas/VendaRV.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// The provider's settings of this workstation (section "RecargasRV").
recargas::ConfigRV ConfigRecargasDoPrograma();
// Previews the receipt `modelo` of a launch: its `colunas` (of the launch, L) and the name of its branch's company.
void ImprimeComprovanteDoLancamento(QWidget *dono, int idLancamento, const QString &colunas, const QString &modelo);

class TfrmConfirmaRecarga : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmConfirmaRecarga(QWidget *parent = nullptr);
    QLabel *lblOPe, *lblValor, *lblInfor, *lblFone, *lblCpfC, *lblCPFCampo;
    QPushButton *btnConfirmar, *btnCancelar;
};

class TfrmStatusRecargas : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmStatusRecargas(QWidget *parent = nullptr);
    QLineEdit *edtData;
    QTreeWidget *lstLancamentos;
    QPushButton *btnAtualizar, *btnAcao, *btnVoltar;
    // The chosen launch after OK (0 when none).
    int idLancamentoEscolhido() const;
    void MontaLista();

protected:
    void FormShow() override;

private:
    void btnAcaoClick();
    void btnAtualizarClick();
};

class TfrmStatusRecargaAtualRvHub : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmStatusRecargaAtualRvHub(QWidget *parent = nullptr);
    void Mostra(const QString &codigo, const QString &fone, const QString &status);
    QLabel *lblCodigo, *lblFone, *lblStatus;
    QPushButton *btnDesfazer, *btnVoltar;
    int idOPera = 0;
};

class TfrmStatusRecargaPendentesRvHub : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmStatusRecargaPendentesRvHub(QWidget *parent = nullptr);
    QString LoginR, SenhaR;
    QTreeWidget *lstPendentes;
    void ConsultaPendentes();
    // The right-click menu's action on the current row.
    void CancelarSolicitacao();

protected:
    void FormShow() override;

private:
    QList<recargas::LinhaPendente> m_linhas;
};

class TfrmRecargasVendasRVHub : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmRecargasVendasRVHub(QWidget *parent = nullptr);
    QString LoginR, SenhaR;
    QTreeWidget *lstVendas;
    QLabel *lblQtd, *lblTotal;
    int QtdRecarga = 0;
    util::Dinheiro TotalRecarga;
    void ConsultaVendas();

protected:
    void FormShow() override;
};

// The PIN (sorteio false) or raffle receipt dialog.
class TfrmRegistroRecibo : public TfrmSimples {
    Q_OBJECT
public:
    TfrmRegistroRecibo(bool sorteio, QWidget *parent);
    void Preenche(const recargas::DadosRecibo &d);
    QLabel *lblOPe, *lblValor, *lblPin, *lblLote = nullptr;
    QPlainTextEdit *mmoMensagem = nullptr;
    QLineEdit *edtEmail;
    QPushButton *btnVoltar, *btnImprimir, *btnEmail, *btnEnviar;
    int AlturaCompacta() const { return m_sorteio ? 441 : 184; }
    int AlturaComEmail() const { return m_sorteio ? 521 : 279; }

private:
    void btnEmailClick();
    void btnEnviarClick();
    bool m_sorteio;
    QWidget *m_painelEmail;
};

class TfrmRegistroPIN : public TfrmRegistroRecibo {
    Q_OBJECT
public:
    explicit TfrmRegistroPIN(QWidget *parent = nullptr) : TfrmRegistroRecibo(false, parent) {}
};

class TfrmRegistroRvSorteio : public TfrmRegistroRecibo {
    Q_OBJECT
public:
    explicit TfrmRegistroRvSorteio(QWidget *parent = nullptr) : TfrmRegistroRecibo(true, parent) {}
};
