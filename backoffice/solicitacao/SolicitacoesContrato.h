#pragma once
// The requests of one contract as the branch sees them: the contract's header (cycle and remission), its
// requests with the displayed name, detail and status, and the rules of altering, viewing and deleting one.
#include "backoffice/solicitacao/TiposSolicitacao.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace db { class Connection; }

namespace backoffice {

// Operation codes the branch screens test.
namespace op {
constexpr int Tela = 107051017;
constexpr int SolicitarInadimplente = 109000215;   // may request for a contract with more than four overdue fees
constexpr int ImprimirSemHistorico = 109000265;    // may print without after-sales history
constexpr int Excluir = 107051031;
} // namespace op

struct CabecalhoContrato {
    int idContrato = 0;
    int cdContrato = 0;
    QString nmPessoa, nmFilial, servicos;
    QDate dtAssinaturaContrato, dtNovaAdesao;
    QDate dtAtual;
    int idFilial = 0, idFilialAdministrativa = 0, idPessoa = 0;
    bool flPessoaFisica = true;
    int idLogradouroCobra = 0;
    QString nnEnderecoCobra;
    int idBancoBoleto = 0;
    bool flCobraEmCasa = false;
    bool flAsseguradoG36Titular = false;
    bool ciclo4Anos = false;
    QDate inicioCiclo, fimCiclo;
    QDate remicao;                    // end of the holder's remission; null when none
    int idUltimaVenda = 0;
    // "dd/mm/yyyy até dd/mm/yyyy"
    QString textoCiclo() const;
};

CabecalhoContrato LeCabecalho(db::Connection *conn, int idContrato);

struct LinhaSolicitacao {
    int idSolicitacao = 0;
    int idOperacao = 0;
    QDateTime dtSolicitacao, dtAtendida, dtRetorno;
    bool flAtendendo = false;
    QString nmOperacao;               // the displayed name
    QString detalhe;
    QString nmUsuario;
    int qtRejeicoes = 0;
    int qtRejeicaoSemRetorno = 0;
    QString dsRejeicao;               // the latest rejection's reason
    QDateTime dtRejeitada;
    int status = 0;
};

// Newest first.
QList<LinhaSolicitacao> LeSolicitacoes(db::Connection *conn, int idContrato);

struct Decisao {
    bool permite = false;
    QString mensagem;                 // the refusal, information icon
};

Decisao DecideAlteracao(const LinhaSolicitacao *l);
Decisao DecideVisualizacao(const LinhaSolicitacao *l);
// The refusals before the question (no row, card, held, attended).
Decisao DecideExclusao(const LinhaSolicitacao *l);
QString PerguntaExclusao(const LinhaSolicitacao &l);
// Deletes the request with its detail rows; the server's refusal raises with its message.
void ExcluiSolicitacao(db::Connection *conn, int idSolicitacao, const QString &nmLogin);

// The kind flags of a stored request (alter and view).
FlagsSolicitacao FlagsDaSolicitacao(db::Connection *conn, int idSolicitacao, int idOperacao);

// Whether the latest sent sale has an after-sales history entry since its request was attended; true when
// there is no such sale.
bool AuditoriaPosVenda(db::Connection *conn, int idUltimaVenda);

} // namespace backoffice
