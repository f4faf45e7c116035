#pragma once
// One object per request kind: its loader (a new request), its reload (a stored request), its checks in
// the form's order and its save blocks. The form runs them; none of them touches a widget.
#include "backoffice/solicitacao/DadosSolicitacao.h"
#include "backoffice/solicitacao/TiposSolicitacao.h"
#include "core/SessaoUsuario.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db { class Connection; }

namespace backoffice {

// A failed check: its message, the icon, the page brought to the front (-1 unchanged) and the control
// that takes the focus (its object name; empty for none).
struct Falha {
    QString mensagem;
    bool iconeErro = true;
    int pagina = -1;
    QString foco;
};
using Resultado = std::optional<Falha>;

// What every kind needs besides the form's values.
struct ContextoSolicitacao {
    db::Connection *conn = nullptr;
    const TSessaoUsuario *sessao = nullptr;
    int getOP = 0;                          // 0 new, 1 alter, 2 view
    int idContrato = 0;
    int idFilialContrato = 0;
    bool flPessoaFisica = true;
    int idSolicitacaoAlteracao = 0;
    int idOperacao = 0;                     // the stored request's operation (alter, view)
    QDate dataServidor;                     // the server's date
    QDate dataSolicitacao;                  // the header's request date
    bool flPermissaoImpressaoSemHistorico = false;
    FlagsSolicitacao flags;
};

class GravadorSolicitacao;

// A save block: the operation it files and what it writes for the request (`idSolicitacao`).
struct BlocoGravacao {
    int ordemNova = 0;                      // position in a new confirmation (0: not run)
    int ordemCorrecao = 0;                  // position in a correction (0: not run)
    int operacao = 0;
    std::function<void(GravadorSolicitacao &, int idSolicitacao)> detalhes;
    // Writes more rows of the request filed by the block of the same position (a kind whose rows belong to
    // another kind's request): no request row of its own; it runs right after that block.
    bool continuaAnterior = false;
};

class TipoCPD {
public:
    virtual ~TipoCPD() = default;
    virtual bool escolhido(const FlagsSolicitacao &f) const = 0;
    // The kind's checks in their order; the first failure ends them.
    virtual Resultado verifica(const DadosSolicitacao &, const ContextoSolicitacao &) const { return {}; }
    // The contract's current values for a new request.
    virtual void carrega(DadosSolicitacao &, const ContextoSolicitacao &) const {}
    // The stored request's values (alter and view).
    virtual void recarrega(DadosSolicitacao &, const ContextoSolicitacao &) const {}
    virtual std::vector<BlocoGravacao> blocos(const DadosSolicitacao &, const ContextoSolicitacao &) const { return {}; }
    // A kind whose detail rows this version cannot write yet: the save refuses it before writing anything.
    virtual QString naoGravavel() const { return QString(); }
};

// Every kind, in the order the checks run.
const std::vector<std::unique_ptr<TipoCPD>> &TiposCPD();

// The checks of every chosen kind, in order; the first failure.
Resultado VerificaCamposObrigatorioPorSolicitacao(const DadosSolicitacao &d, const ContextoSolicitacao &c);

// Whether the contract was printed since its latest sent sale was attended (booklet prints with `carne`),
// or has no sent sale; one query.
bool HistoricoImpressao(db::Connection *conn, int idContrato, bool carne);

// A reference month "mm/yyyy" that is a real month.
bool ReferenciaValida(const QString &ref);

} // namespace backoffice
