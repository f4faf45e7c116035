#pragma once
// The pre-contract (a sale): its record, its sale type, the writes (insert, alteration, deletion,
// activation, conclusion) each in one transaction with its history row, and the reads the form needs.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include "core/SessaoUsuario.h"

namespace db { class Connection; }

namespace venda {

// Operation codes of the pre-contract screen.
namespace op {
constexpr int Tela = 106060018;
constexpr int Incluir = 109000008;
constexpr int Alterar = 109000009;
constexpr int Excluir = 107051007;
constexpr int AlteracaoCPD = 109000142;      // alter any sale, move its request, skip the overdue rule
constexpr int VisibilidadeFilial = 109000011; // see the sales of the branches the user sees
constexpr int SomenteExcluidas = 109000257;
constexpr int Ativar = 109000258;
constexpr int ExcluirAnexo = 109000255;
constexpr int GerarBoletoAdesao = 107051021;
constexpr int CancelarBoleto = 107051022;
} // namespace op

// History types written by the pre-contracts.
namespace historico {
constexpr int Cadastro = 1;
constexpr int Edicao = 2;
constexpr int Exclusao = 3;
constexpr int Ativacao = 13;
} // namespace historico

// Payment form: the list's positions.
enum FormaPagamento { fpCarne = 0, fpBoleto = 1, fpDebitoAutomatico = 2, fpDomicilio = 3, fpRecorrente = 4 };
struct FlagsPagamento {
    bool flDomicilio = false;
    bool flGeraBoleto = false;
    bool flGeraRecorrencia = false;
    bool flGeraDebito = false;
};
FlagsPagamento FlagsDaForma(int posicao);
int FormaDasFlags(const FlagsPagamento &f);

// Electronic-signature channel.
enum AssinaturaEletronica { aeNao = 0, aeEmail = 1, aeSMS = 2, aeWhatsapp = 3 };

// The configured numbers (tbgConstanteId) of the rules: the branch that may register without a document,
// the type of a holder without contract, the type that warns of suspended rights.
int FilialSemDocumento();
int TipoVendaSemContrato();
int TipoVendaOSDireitosSuspensos();

struct TipoVenda {
    int idTipoVenda = 0;
    QString nmTipoVenda;
    bool flPreContrato = false;
    bool flDesativado = false;
    bool flExigeContrato = false;
    int idOperacaoCPD = 0;           // 0 when none
    int idTipoContrato = 0;
    bool flVerificaQtdVencida = false;
    int QtdFaturaVencidaMinima = 0;
    int QtdFaturaVencidaMaxima = 0;
    bool flAtualizaFaturaVencidas = false;
    int QtdFaturaAtualizar = 0;
    bool flExigeBaixaEfetivacao = false;
    int nnQtdDiasFatAdesao = 0;
    int nnQtdDiasFatEfetivacao = 0;
    bool existe() const { return idTipoVenda > 0; }
};
TipoVenda LeTipoVenda(int idTipoVenda);

// The sale as the form types it (values already reduced: digits, trimmed texts, keys; 0 = none).
struct DadosVenda {
    int idVenda = 0;
    int cdContrato = 0;
    QDateTime dtVenda;               // date plus hour; invalid when the typed date is no date
    QString dsOBS;
    int idTipoVenda = 0;
    int idFuncionario = 0;
    int idFilial = 0;
    bool flPessoaFisica = true;
    QString nmCliente;
    QDate dtNascimento;
    int idEstadoCivil = 0;
    QString cdRG;
    QString cdCPF;                   // CPF or CNPJ, digits
    QString cdTelefones;             // digits
    int idReligiao = 0;
    QString dsEndereco, nnNumero, dsPontoRef, dsComplemento, nmBairro, nmCidade, nmDistrito, nmCidadeDistrito, cdCEP;
    QString dsApelido;
    int idProfissao = 0;
    QString dsEmail;
    QString dsFoneSMS;               // digits
    bool flRecebeEmailSMS = false;
    int nnDiaPgto = 0;
    int formaPagamento = fpCarne;
    int idUltimaPublicidade = 0;
    int idUltimaPublicidade2 = 0;
    QString dsEnderecoCobra, nnNumeroCobra, dsPontoRefCobra, dsComplementoCobra, nmBairroCobra, nmCidadeCobra,
        nmDistritoCobra, nmCidadeDistritoCobra, cdCEPCobra;
    int idConvenioEmpresa = 0;
    QString dsJustificativaAtraso;
    int idContratoIndicacao = 0;
    int nnAssinaturaEletronica = aeNao;
    int idGenero = -1;
    int idPromocao = 0;
    int idPromocaoIndicouGanhou = 0;
    int idPessoa = 0;                // the person loaded as holder (never written)
};

// A stored sale as the view gives it.
struct VendaGravada {
    DadosVenda dados;
    QDateTime dtRegistro;
    QDateTime dtAlteracao;
    int idSolicitacao = 0;
    bool flExcluida = false;
    int idUsuarioCadastro = 0;
    QDateTime dtAtendida;
    bool flAtendendo = false;
    QString cdVendaApp;
    bool existe() const { return dados.idVenda > 0; }
};
VendaGravada LeVenda(int idVenda, db::Connection *c = nullptr);

struct ResultadoInsercao {
    int idVenda = 0;
    int cdContrato = 0;
};

// The writes of one user. Each runs in one transaction (a savepoint inside the caller's); a refusal of
// the server throws db::ProcedimentoRecusado with its reason and leaves nothing written.
class TVenda {
public:
    explicit TVenda(const TSessaoUsuario &sessao, db::Connection *c = nullptr);

    // The sale and its history 1 "CADASTRO DE PRÉ-CONTRATO"; the number the server gave it.
    ResultadoInsercao Insere(const DadosVenda &d);
    // History 2 "EDIÇÃO DE PRÉ-CONTRATO" and the alteration (number, referral and registration time stay).
    void Altera(const DadosVenda &d);
    // History 3 and the deletion flag (paid invoices refused by the server).
    void Exclui(int idVenda);
    // The flag cleared and history 13.
    void Ativa(int idVenda);
    // Files the sale request (one per sale, under the sale's lock); returns its key.
    int Conclui(int idVenda, int idFilial);
    // Moves a sent sale's request to the chosen branch and the type's operation (a 109000142 user's
    // alteration); runs after the sale's own commit.
    void MoveSolicitacao(int idSolicitacao, int idFilial, int idTipoVenda);
    // One history row of the sale's contract number, at the server's time, by the logged user at his branch.
    void InsertHistorico(const QString &texto, int cdContrato, int idTipoHistorico);

private:
    const TSessaoUsuario &m_sessao;
    db::Connection *m_conn;
};

// Why an alteration is refused for a user (empty: allowed). `retorno`: opened from a rejected request.
QString MotivoRecusaAlteracao(const TSessaoUsuario &sessao, const VendaGravada &v, bool retorno);
// Whether a contract with that number exists.
bool ContratoExiste(int cdContrato);
// Whether the sale has a paid invoice (not excluded).
bool TemFaturaPaga(int idVenda);
// Whether "Concluir Cadastro" applies: the sale has no request yet.
bool PodeConcluir(const VendaGravada &v);
// Days from the sale date to the server's today (calendar days).
int IdadeDaVendaEmDias(int idVenda);

// A person of the registry as holder.
struct PessoaTitular {
    bool encontrada = false;
    bool falecida = false;
    bool flPessoaFisica = true;
    QString nmPessoa, cdRG, dsApelido, cdTelefones;
    QDate dtNascimento;
    int idReligiao = 0, idProfissao = 0, idEstadoCivil = 0, idGenero = 0;
    int cdContrato = 0;              // the person's first contract, 0 when none
};
PessoaTitular LePessoaTitular(int idPessoa);

// The history of a contract number as the history dialog lists it.
QString SqlHistoricoDoContrato();

} // namespace venda
