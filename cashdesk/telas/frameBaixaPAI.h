#pragma once
#include "cashdesk/baixa/ProcessoDeBaixa.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QColor>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TFloatEdt;
namespace db { class Query; }

namespace cashdesk {

// What a settlement frame reaches of the screen that hosts it (the unified settlement screen; a test
// host in tests). The host gives itself to the frame it shows (FormBaixa).
class THostDaBaixa {
public:
    virtual ~THostDaBaixa() = default;
    virtual TFloatEdt *edtValor() = 0;                 // total of the ticked invoices, kept by the frame
    virtual TFloatEdt *edtRecebido() = 0;
    virtual QPushButton *btnBaixar() = 0;              // enabled while an invoice is ticked
    virtual QCheckBox *chbRegistrarDocumentos() = 0;
    virtual void LimpaTela() = 0;                      // the end of a settlement: back to the search page
};

// The base of every settlement frame of the cash desk: the open and paid invoice lists, the total of
// the ticked invoices on the host, the twelve steps through which a kind of debt loads its debtor and
// takes part in a settlement, and the settlement itself (ProcessoDeBaixa).
class TframeBaixaPAI : public QWidget, public ParticipanteDaBaixa {
    Q_OBJECT
public:
    explicit TframeBaixaPAI(QWidget *parent = nullptr);
    ~TframeBaixaPAI() override;

    // Components
    QLabel *lblTipoDeFatura;
    QTabWidget *pgcFaturas;
    QWidget *tbsFaturasAbertas, *tbsFaturasPagas, *tbsDetalhes;
    QTreeWidget *lsvFaturasAbertas;   // checkable rows: caption = reference (column 0), data = idFatura,
                                      // sub-item 0 = value text (column 1), sub-item 1 = due date (column 2),
                                      // further sub-items as the descendant appends them
    QTreeWidget *lsvFaturasPagas;
    std::unique_ptr<db::Query> qryPrincipal, qryFaturasAbertas, qryFaturasPagas, qryTemp;

    // Fields
    int DataVencimentoFatura = 0;         // days since 30/12/1899 of the ticked annual invoice
    THostDaBaixa *FormBaixa = nullptr;
    int IDPrincipal = 0;
    bool PermiteFaturaAnteriorAberta = false;
    bool FaturaAnual = false;
    bool PermitePagarAnualRetroativo = false;
    int idBoletoAux = 0, idBancoBoletoAux = 0;
    bool flBoletoEmTela = false, flBoletoEmTelaUsuario = false;
    bool PrimeiraPassagem = false;
    bool flRecebeuBoleto = false;
    bool flNaoCancelaBoleto = false;
    bool flAplicaMulta = false;
    int nnColMulta = 0, nnColJuros = 0, nnColIGPM = 0, nnColDespesa = 0;

    // The twelve steps
    virtual void LimpaTela();
    virtual void ExibeInformacoes(int ID, const QString &Referencia, bool UsouLeitor);
    virtual void MontaDadosPrincipais(int /*ID*/) {}
    virtual void MontaFaturasAbertas(int /*ID*/) {}
    virtual void MontaFaturasPagas(int /*ID*/) {}
    virtual void ExibeMensagens(bool ExibeJanelaVazia);
    // InicioDoProcessoDeBaixa, PreBaixa, PosCommit, Autenticar and FinalDoProcessoDeBaixa: ParticipanteDaBaixa.
    bool PosBaixa(int idFatura, const QDateTime &dtPago, QString &Erro) override;   // cancels boleto and debit

    // What the host asks
    int QtdFaturasMarcadas() const;
    bool TemAnteriorAberta() const;
    void ProcessoDeBaixa(int QtdSel);
    void VerificaFaturaAnual();
    bool PermiteCorbanFilialRestrita();
    bool BoletoEmTela(int idFatura);
    void MarcaBoletoComoRecebido(int idFatura, int idBoleto, int idBancoBoleto);
    void CancelaBoletoDebito(bool &Result, int idFatura);

    // The desk notices the frames run while they load a debtor, and the delivery of a document (F9).
    void EntregaDocumento();
    bool VerificaDocumentoEntregue(int idTipo, int idContrado, QString &nmPessoa, QString &dtGuia);
    void VerificaAtrasosContrato(int idContrato, bool flManutencao, bool flVendacemiterio,
                                 const QString &NumeroContrato, const QString &Titular);
    void VerificaAposentados(int idContrato);
    void VerificaPontoDeAtendimentoProximo(int idContrato);
    void MarcaComoLido(int idTipo, int idContrato, int idCemiterio, int idlocacao, int idVenda, int idOS);
    void VerificaLimiteConsignado(const QString &cpf, int idContrato);

    // The process the host runs on "&Baixar"; the kinds with a settlement of their own replace it.
    virtual void ProcessoDaTela(int QtdSel) { ProcessoDeBaixa(QtdSel); }

    // The ticked rows as the settlement takes them (row and qryFaturasAbertas).
    QList<FaturaMarcada> FaturasMarcadas() const;
    // Whether a settlement run stays open for the debtor on screen (it failed halfway).
    bool TemBaixaEmAndamento() const { return m_processo != nullptr; }

    // Drawing of the open list: red once the due date (sub-item 1; none: now) has passed, bold for an
    // invoice of a debt agreement.
    static bool VencidaEm(const QTreeWidgetItem *item, const QDateTime &agora);
    bool DeAcordo(const QTreeWidgetItem *item) const;
    QColor CorDaLinha(const QTreeWidgetItem *item) const;

    // A list amount: the currency symbol and every "." go before it is read; nullopt when unreadable.
    static std::optional<util::Dinheiro> LeValor(const QString &texto);

    // The documents dialog: true with the documents typed for the total, false when closed otherwise.
    using DialogoDeDocumentos = std::function<bool(QWidget *pai, util::Dinheiro vlTotal, QList<DocumentoDaBaixa> &docs)>;
    static DialogoDeDocumentos &FabricaDeDocumentos();
    // The boleto on screen: true when the cashier receives the boleto itself (the invoice then stays
    // out of the settlement). Not set: the boleto is never offered.
    using DialogoBoletoEmTela = std::function<bool(QWidget *pai, int idFatura, int idBoleto, int idBancoBoleto)>;
    static DialogoBoletoEmTela &FabricaBoletoEmTela();

protected:
    // A read-only list of rows with its column titles and widths; the columns of `aDireita` titled to the right.
    static QTreeWidget *NovaLista(QWidget *pai, const char *nome, const QStringList &titulos, const QList<int> &larguras,
                                  const QList<int> &aDireita = {});
    // Recomputes the host's total and its "&Baixar" from the ticked rows.
    void AtualizaTotal();
    // Ticks the open invoice of the reference and gives the host its value; otherwise shows the paid
    // list with the reference selected ("já está paga") or says it was not found.
    void MarcaFaturaAberta(int ID, const QString &cdReferencia);
    // Opens the frame on a debtor: the open page current (silently), IDPrincipal set and the main data
    // loaded; a debtor not found says `naoEncontrado` and clears the frame (false), otherwise the open list
    // is loaded.
    bool AbreDevedor(int ID, const QString &naoEncontrado);
    // "Não é permitido baixar o mês …" when the barcode reader's reference was ticked with an earlier
    // open invoice left unticked.
    void AvisaAnteriorAberta(const QString &Referencia, bool UsouLeitor);
    // Refills lsvFaturasPagas from the opened qryFaturasPagas: reference, value, due date, payment
    // moment, paid value, login and name, then the card number when comCartao.
    void PreencheFaturasPagas(bool comCartao);
    // The row of qryFaturasAbertas of an invoice, as a value of its column; null when absent.
    QVariant ValorDaFatura(int idFatura, const QString &campo) const;
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void pgcFaturasChange();

private:
    // The run kept while its debtor stays loaded, after a failure halfway.
    std::unique_ptr<TProcessoDeBaixa> m_processo;
    int m_idProcesso = 0;
    QSet<int> m_boletosOferecidos;
    void TerminaProcesso();
    // Offers each ticked invoice's boleto on screen once per run; unticks those received as boletos.
    void OfereceBoletos();
    void RecarregaMarcadas(const QSet<int> &marcadas);
};

} // namespace cashdesk
