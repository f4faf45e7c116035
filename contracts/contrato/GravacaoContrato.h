#pragma once
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

class TSessaoUsuario;

// What the contract window saves: the values of its fields, as typed (dates and hour as texts).
struct TDadosContrato {
    QString cdContrato;
    QString dtAdesao, hrAdesao, dtCarencia, dtAssinaturaContrato;   // "dd/mm/yyyy", "hh:nn"
    int ddVencimento = 0;              // 1..31; 0 none
    bool flCobraEmCasa = false;
    QString dsComplementoReside, nnEnderecoReside, dsComplementoCobra, nnEnderecoCobra;
    QString dsPontoRefReside, dsPontoRefCobra;
    int idPessoa = 0, idStatus = 0, idTipo = 0, idFilial = 0;
    int idLogradouroReside = 0, idLogradouroCobra = 0;
    int idFuncionario = 0, idFuncionarioCobrador = 0;
    QString dsObservacao;
    int idMotivoCompra = 0, idUltimaPublicidade = 0, idConvenioEmpresa = 0, idConcorrente = 0, idCarencia = 0;
    int nnTipoPagamento = 0;           // 0 boleto, 1 automatic debit, 2 card recurrence
    bool flImprimeCarne = false, flNaoExibeNoRelatorioG36 = false, flQuitacaoAnual = false, flBoletoPorEmail = false;
    int nnAssinaturaEletronica = 0;
    // The beneficiary switches count only on a legal-person holder page.
    bool pessoaJuridica = false;
    bool flCarenciaZeroDependente = false, flCoberturaImediataDependente = false, flCarenciaReduzidaDependente = false;
    int nnQtdDiasCarenciaReduzidaDependente = 0;
    // The natural-person holder's CPF field (digits), for the commission warning.
    QString cdCPFTitular;
};

namespace contrato {

// Where a failed check sends the user.
enum class PaginaContrato { Dados, Titular, Enderecos };
enum class CampoContrato { Numero, Filial, LogradouroReside, LogradouroCobra, Hora, NumeroReside, Adesao, Carencia, Assinatura };

struct FalhaVerificacao {
    QString mensagem;
    bool erro = true;                  // error icon; information otherwise
    PaginaContrato pagina = PaginaContrato::Dados;
    CampoContrato campo = CampoContrato::Numero;
};

// The number warning: not found among the sales of the group's sales web system.
QString MensagemVendaNaoEncontrada();
// The commission warning shown for a natural-person holder without CPF (the save goes on).
QString AvisoSemCPF();

// True when the contract number is neither empty nor "0" and a registered sale carries it.
bool LocalizaVendaDoContrato(const QString &cdContrato);

// The checks of a save, in order; the first that fails. `inclusao` for a new contract. The commission
// warning (a natural-person holder without CPF) goes to `aviso` in its place among the checks.
std::optional<FalhaVerificacao> VerificaContrato(const TDadosContrato &d, bool inclusao,
                                                 const std::function<void(const QString &)> &aviso = {});
// Whether the commission warning applies (natural-person holder without CPF).
bool FaltaCPFTitular(const TDadosContrato &d);

// Writes one contract event (server procedure) by the session's user; the reason is stored only when above
// zero, and an invalid `dtEvento` is the server's clock. Opens no transaction of its own; errors and
// refusals propagate.
int InsereEventoContrato(const QString &dsSuma, bool flAvisar, const QDateTime &dtEvento, int idTipoEvento,
                         int idContrato, int idMotivoCancelamento);

// A registered sale applied by the save: on an alteration the contract's deceased holder (the holder
// before the change) first becomes its dependant; the sale's own steps run after the contract's event.
struct VendaAplicada {
    int idTitularFalecido = 0;                       // 0: none
    std::function<void(int idContrato)> passos;      // empty: none
};

// An alteration refused because the contract changed since the window loaded it; nothing was written.
class ContratoAlterado : public std::runtime_error {
public:
    explicit ContratoAlterado(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString &mensagem() const { return m_mensagem; }
private:
    QString m_mensagem;
};

// The save, in one transaction: a new contract (its history row "NOVO CONTRATO" and its event 4
// "Inclusão de Contrato."), or the update of contract `idContrato` with its event 10 carrying
// `descricao`; then the sale's steps. An update first locks the contract and checks that its version is
// still `versao` (the one read with the row the window loaded; none: refused), throwing ContratoAlterado
// otherwise. Any refusal or error takes everything back and propagates. Returns the contract's id.
int GravaContrato(const TSessaoUsuario &sessao, const TDadosContrato &d, bool inclusao, int idContrato,
                  std::optional<qint64> versao, const QString &descricao, int idMotivoCancelamento,
                  const VendaAplicada &venda = {});

// Whether a contract number is already used by another contract.
bool ContratoExiste(const QString &cdContrato);

} // namespace contrato
