#pragma once
#include "cashdesk/baixa/LeituraDeBoleto.h"
#include "cashdesk/telas/frameBaixaPAI.h"
#include "core/frmSimples.h"

#include <QColor>
#include <QDateTime>
#include <QStringList>

#include <array>

class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;
class QWidget;

namespace cashdesk {

// The cemetery maintenance rules of the annual invoice before a settlement: `referencias` is the open
// list in order, `primeiraMarcada` the index of its first ticked row. Empty when the settlement may run,
// otherwise the error to show.
QString RegraDaFaturaAnual(const QStringList &referencias, int primeiraMarcada, bool FaturaAnual,
                           bool PermitePagarAnualRetroativo, int DataVencimentoFatura, const QDateTime &agoraServidor);

// The cashier's screen: a search page and one settlement frame per kind of debt, the total of the ticked
// invoices, the amount received and its change, and "&Baixar".
class TfrmBaixaUnificada : public TfrmSimples, public THostDaBaixa {
    Q_OBJECT
public:
    explicit TfrmBaixaUnificada(QWidget *parent = nullptr);
    ~TfrmBaixaUnificada() override;

    static constexpr int QtdPaginas = 13;
    enum Pagina {
        pgLocaliza = 0, pgQuorvane = 1, pgCemiterioJazigo = 2, pgCemiterioManutencao = 3, pgLocacaoMaterial = 4,
        pgVendaMaterial = 5, pgOS = 6, pgVendaComponentes = 7, pgOSLentavia = 8, pgPreContrato = 9,
        pgMigracaoPlano = 10, pgLoteamento = 11, pgCliniTavoro = 12
    };
    struct DadosDaPagina {
        const char *nmPagina;
        QString titulo;
        QColor cor;
    };
    static const DadosDaPagina &Dados(int pagina);

    // Places a kind's frame on its page (pages 1 to 12). A page without a frame is never selected.
    void RegistraFrame(int pagina, TframeBaixaPAI *frame);
    TframeBaixaPAI *FrameDaPagina(int pagina) const;
    // Selects a page that has a frame (or the search page) and runs the page change; false otherwise.
    bool MostraPagina(int pagina);
    int PaginaAtual() const;
    TframeBaixaPAI *FrameAtual() const { return frameAtual; }

    // THostDaBaixa
    TFloatEdt *edtValor() override { return FedtValor; }
    TFloatEdt *edtRecebido() override { return FedtRecebido; }
    QPushButton *btnBaixar() override { return FbtnBaixar; }
    QCheckBox *chbRegistrarDocumentos() override { return FchbRegistrarDocumentos; }
    void LimpaTela() override;

    // Routes a barcode to its kind and loads the debtor.
    virtual void AbreCodBarras(const QString &cdBarras);
    // Reads a typed digitable line; false after its error box.
    bool LeLinhaDigitavel(const QString &Linha, LeituraDeBoleto &leitura);
    // A land-lot contract from its booklet barcode: its page, the contract loaded, the first open instalment
    // ticked with its charges in the total, the discount hidden.
    void AbreLoteamento(int idContrato, const QString &referencia);

    // Components
    QWidget *pnl2, *pnl3, *pnl1;
    QLabel *lbl6, *lbl5, *lblNmUsuario, *lblNmFilial;
    QTabWidget *pgcTipoFatura;
    std::array<QWidget *, QtdPaginas> paginas{};
    QLabel *lblData, *lblDesconto, *lbl8, *lblHora;
    TFloatEdt *edtDesconto, *edtTroco;
    QLineEdit *edtCdBarras;
    QTimer *tmrRelogio;
    QPushButton *btnAnteciparValor;   // on page 1
    QLabel *lblNumerosDaSorte = nullptr;   // hidden: opens the promotion coupons when clicked

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void pgcTipoFaturaChange();
    void edtCdBarrasKeyDown();
    void edtRecebidoExit();
    void edtRecebidoKeyDown();
    void btnBaixarClick();
    void btnAnteciparValorClick();
    void tmrRelogioTimer();

private:
    TFloatEdt *FedtValor, *FedtRecebido;
    QPushButton *FbtnBaixar;
    QCheckBox *FchbRegistrarDocumentos;
    TframeBaixaPAI *frameAtual = nullptr;
    std::array<TframeBaixaPAI *, QtdPaginas> m_frames{};
    QList<QLabel *> m_rotulosLocaliza;

    void MontaPaginaLocaliza(QWidget *pagina);
    void Localiza(int opcao);
    void OpcaoIndisponivel();
    // F7: the top-up sale window (registered by a higher library), non-modal over this screen.
    void AbreRecargas();
    // F6: the digitable-line dialog, then page 1 with the boleto's contract and reference.
    void BoletoLinhaDigitavel();
    // Shows a page and loads the debtor read by a barcode or a line; false (after saying the option is not
    // available yet) when the page has no frame.
    bool CarregaDevedor(int pagina, int ID, const QString &Referencia);
};

} // namespace cashdesk
