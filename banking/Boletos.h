#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "banking/regras/PagadorBoleto.h"
#include "core/ui/Avisos.h"
#include "banking/regras/Bancos.h"

// The boleto dispatcher: creates the boleto of an invoice at the bank of its bank id and queues its
// registration ("01"), cancels it ("02", or removes it while unsent) and marks it printed. Every
// bank shares one routine; the bank's choices come from banking/regras. A batch of invoices of one
// bank is read, numbered and written in a few statements, not one round trip per boleto.
namespace banking {

// Bank ids of the boleto tables.
enum IdBancoBoleto {
    BancoBradesco = 2, BancoItau = 3, BancoBB = 4, BancoSantander = 5, BancoBradescoCemiterio = 6,
    BancoSantanderCemiterio = 7, BancoGrafeno = 9, BancoSafra = 13, BancoSofisa = 14, BancoC6 = 15,
    BancoItauQuietara = 17, BancoSantanderQuietara = 18, BancoCaixaVelmora = 19,
    BancoFin5 = 26, BancoFinBV = 27, BancoFin7 = 28
};

// Movement codes of the remittance queues.
namespace CodigoMovimentoRemessa {
inline const QString Registrar = QStringLiteral("01");
inline const QString Cancelar = QStringLiteral("02");
inline const QString RegistradoOnline = QStringLiteral("PX");
}

// One invoice to collect by boleto, with its payer (banking/PagadorBoleto.h) as the caller passes him.
struct PedidoBoleto : PagadorBoleto {
    int idFatura = 0;
    util::Dinheiro vlDesconto;     // cemetery boletos: discount, written when above zero
    QDate dtLimiteDesconto;

    PedidoBoleto() = default;
    PedidoBoleto(const PagadorBoleto &pagador, int idFatura_) : PagadorBoleto(pagador), idFatura(idFatura_) {}
};

struct ResultadoBoleto {
    bool ok = false;
    QString erro;                  // empty on success
    int idBoleto = 0;
    BoletoCalculado boleto;
};

// What an online registration receives: the stored boleto and what the bank must know of it.
struct BoletoParaRegistro {
    int idBanco = 0;
    int idBoleto = 0;
    int idBoletoArquivoRemessa = 0;
    PedidoBoleto pedido;
    BoletoCalculado boleto;
    EntradaBoleto entrada;
    QString chavePix;              // " - Chave PIX" of the bank's parameters
    QString especieDoc;            // document kind number, two digits
    QString instrucao1;
    QString logradouro, bairro, cidade, uf, cep;
    QDate emissao;
};

// The bank's answer to an accepted registration; empty line and barcode keep the computed ones.
struct RespostaRegistro {
    QString codQrCode;
    QString codUrlQrCode;
    QString dsLinhaDigitavel;
    QString cdCodBarras;
};

// Where the banks' web clients plug into the dispatcher. The program's clients (banking/webapi) are
// installed from the start; with none installed the Itaú boletos go to the remittance file and the
// web-API accounts (ids 26 to 28) are refused.
class RegistroOnline {
public:
    virtual ~RegistroOnline() = default;
    // Itaú with the online switch (parameter 9054) on, after the boleto and its "PX" row are
    // committed: true when the bank accepted it; otherwise the row goes back to an unsent "01".
    virtual bool registraItau(const BoletoParaRegistro &boleto, RespostaRegistro &resposta, QString &erro) = 0;
    // The web-API accounts 5, 6 (BV) and 7: the whole generation of the invoice's boleto.
    virtual bool geraFinBoleto(int idConta, const PedidoBoleto &pedido, QString &erro) = 0;
    // BV: writes the boleto off at the bank. Called only outside any transaction, once the cancellation
    // that queued its "02" row (with file 1) is committed, and again for each retry of a pending write-off.
    virtual bool cancelaBoletoBV(int idBoleto, QString &erro) = 0;
};
void InstalaRegistroOnline(RegistroOnline *registro);   // not owned; nullptr removes it
RegistroOnline *registroOnlineInstalado();
RegistroOnline *registroOnlinePadrao();                   // the banks' web clients

// The boleto of one invoice at the bank of idBanco; Prefixo is "BOLETO ADM" (the bank word is added
// here). False with the reason in Erro; an unknown bank id gives false with Erro empty.
bool GeraBoletoUnificado(int idBanco, int idFatura, int idLogradouro, bool flPessoaFisica, const QString &nmSacado,
                         const QString &cdCPFCNPJ, const QString &nnEndereco, int idFilial, const QString &Prefixo,
                         QString &Erro);

// The boletos of many invoices of one bank, one result per request in the same order. Requests that
// fail on their own (tax id, postal code, missing invoice) do not stop the others.
QList<ResultadoBoleto> GeraBoletosEmLote(int idBanco, const QList<PedidoBoleto> &pedidos,
                                         const QString &Prefixo = QStringLiteral("BOLETO ADM"));

// The cemetery Bradesco boleto (bank id 6): parameters by "BOLETO CEMITERIO BRADESCO " + company id,
// no brand rule, a discount with its limit date when above zero.
bool GeraBoletoBradescoCemiterio(int idFatura, int idLogradouro, bool flPessoaFisica, const QString &nmSacado,
                                 const QString &cdCPFCNPJ, const QString &nnEndereco, int idFilial,
                                 const QString &Prefixo, util::Dinheiro vlDesconto, const QDate &dtLimiteDesconto,
                                 QString &Erro);

// The cemetery Santander boleto (bank id 7): parameters by "BOLETO CEMITERIO SANTANDER " + company id, no
// brand rule. With the company's PIX switch on it is registered at the collection web service (parameter
// 8938) after its commit and carries the bank's QR code; when the service does not register it nothing of
// it remains and Erro tells why (for an empty QR code "Boleto/PIX não foi gerado! codQrcode vazio!").
bool GeraBoletoSantanderCemiterio(int idFatura, int idLogradouro, bool flPessoaFisica, const QString &nmSacado,
                                  const QString &cdCPFCNPJ, const QString &nnEndereco, int idFilial,
                                  const QString &Prefixo, QString &Erro);

// The cemetery boletos of many invoices of one company's account (bank id 6 or 7, Prefixo as the two routines
// above take it), one result per request in the same order, as GeraBoletosEmLote gives them. Bradesco's
// discount and its limit date come from each request (the date only with a discount); Santander has none.
QList<ResultadoBoleto> GeraBoletosCemiterioEmLote(int idBanco, const QList<PedidoBoleto> &pedidos,
                                                  const QString &Prefixo);

// Withdraws a boleto: removes it with its unsent registration, or queues one "02" (never a second).
// True when the boleto stands cancelled; errors are shown as "ERRO: ..." and give false. Inside a caller's
// transaction it is part of it; the bank is called only after that transaction commits.
bool CancelaBoletoUnificado(int idBanco, int idBoleto, TAvisos &avisos = TAvisos::Programa());

// A cancelled BV boleto's write-off is kept pending (finBoletoBaixaPendente) in the cancellation's
// transaction and sent to the bank after its commit; a refusal or a bank out of reach leaves it pending,
// and cancelling the boleto again sends it again. The retry: every pending write-off (or the boleto's,
// idBoleto > 0) sent again, each outcome recorded. Never inside a transaction (throws std::logic_error).
struct ResultadoBaixas {
    int baixadas = 0;     // taken by the bank now
    int pendentes = 0;    // still pending
    QString erro;         // the last refusal
};
ResultadoBaixas ReenviaBaixasPendentes(int idBoleto = 0);
// What the user is told when the bank did not take the write-off.
QString MensagemBaixaPendente();

// Sets the printed mark; errors reach the caller.
void MarcaBoletoImpresso(int idBanco, int idBoleto);

} // namespace banking
