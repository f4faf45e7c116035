#pragma once
// Turning a pre-contract sale into a contract: the checks before the review, the values the contract
// window is prepared with, the holder of the sale and the tie of a sale to an existing contract.
// Plain rules over the sale's values; the screens apply them.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace db { class Connection; }

namespace atendimento {

// What the queue's row says of a sale request's invoices.
struct TSituacaoVendaFila {
    QString AdesaoPaga;              // "dd/MM/yyyy", "N" unpaid, "I" none needed
    QString PEAPaga;                 // catch-up state: "N" the first invoices are unpaid
    QString nmOperacao;
    QString QtdFaturaAtualizar;
    QString flExigeBaixaEfetivacao;  // "1" / "0"
    int QtdEfetivacaoPaga = 0;
};

// Why a sale request cannot be attended yet (empty when it can): the adhesion invoice, then the first
// invoices to bring up to date, then the effectuation invoice.
QString RecusaAtendimentoVenda(const TSituacaoVendaFila &s);

// Operations that alter the sale's existing contract (redemption, renewal, promotion, update, recovery);
// any other sale operation includes a new contract.
bool VendaAlteraContrato(int idOperacao);
// Renewals (7 and 9) are altered as renewals.
bool VendaRenovaContrato(int idOperacao);
// The company-agreement warning is given for new contracts and renewals (5 and 7) with an agreement.
bool AvisaConvenioEmpresa(int idOperacao, int idConvenioEmpresa);
QString TextoConvenioEmpresa();

// The sale's values the conversion reads (the review's main query).
struct TVendaContrato {
    int idVenda = 0;
    int idPessoa = 0;
    bool flPessoaFisica = true;
    QDateTime dtVenda;
    int idFuncionario = 0;
    QString Funcionario;
    int nnDiaPgto = 0;
    bool flGeraBoleto = false;
    bool flDomicilio = false;
    int nnAssinaturaEletronica = 0;
    QString cdCPF;
    QDate dtNascimento;
    int QtdZeraCarencia = 0;
    bool flCarenciaReduzida = false;
    int nnQtdDias = 0;
    int idConvenioEmpresa = 0;
    int idConvenio = 0;
    QString cdContrato;
    QString dsOBS;
    int idFilial = 0;
    int idMotivoCompra = 0;
    int idUltimaPublicidade = 0;
    int idLogradouro = 0;
    // The contract type of the sale's type, and the registered street of the address typed in the sale.
    int idTipoContrato = 0;
    int idLogradouroVenda = 0;
    // The address as typed in the sale.
    QString dsEndereco, nnNumero, dsComplemento, dsPontoRef, nmBairro, nmCidade, cdCEP;
    QString nnNumeroCobra, dsComplementoCobra, dsPontoRefCobra;

    // The street the contract gets: the sale's own, else the registered one of its typed address.
    int LogradouroDoContrato() const { return idLogradouro > 0 ? idLogradouro : idLogradouroVenda; }
    // The typed address in one line, for the user who must choose the street.
    QString EnderecoDigitado() const;

    // Reads the values by column name (Null reads as 0, false or empty).
    static TVendaContrato De(const std::function<QVariant(const QString &)> &valor);
};

// What the contract window receives from the sale.
struct TPreparoContrato {
    QString dtAdesao;                 // "dd/MM/yyyy"
    QString hora;                     // "hh:mm"
    int idxVencimento = -1;           // due-day item: the sale's day less one (-1 when the sale has none)
    int idxAssinatura = 0;
    bool boleto = false;              // payment item 0
    bool domicilio = false;
    bool renovacao = false;
    // A promotion of the sale zeroes or reduces the waiting period: the flag and the date it sets.
    bool zeraCarencia = false;
    QString dtCarencia;               // empty: the window's own
    QString cdContrato;
    QString dsObservacao;
};
TPreparoContrato PreparaContrato(const TVendaContrato &v, int idOperacao);

// The holder of the sale, found, created or completed on the server and recorded on the sale (see
// SPUcomVendaTitular); answers his idPessoa. Throws when refused.
int TitularDaVenda(int idVenda, db::Connection *conn = nullptr);

// Ties the sale to an existing contract with a new sale type (SPUcdContratoVenda2). Throws when refused.
void LigaVendaAoContrato(int idVenda, int idContrato, int idTipoVenda, db::Connection *conn = nullptr);

// The name a sale's attached file is shown by: an address's file name, or a stored key's own name after
// its 15-character stamp and dash ("250101120000123-rg.pdf" is "rg.pdf").
QString NomeExibidoArquivoVenda(const QString &nmArquivo);

} // namespace atendimento
