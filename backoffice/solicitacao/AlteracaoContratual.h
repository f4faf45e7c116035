#pragma once
// The contractual-change record of a request of operation 3: the contract's current values ("De") beside the
// ones asked for ("Para") and one flag per sub-change, filled kind by kind (holder, additional data, payment,
// plan and due day, insured person) and written once, with the migration invoice of a paid plan move, inside
// the request's transaction. Also the loader of the current values, the reload of a stored request and the
// small rules of the tabs (bank masks, waiting date, the insured persons now).
#include "backoffice/solicitacao/TiposCPD.h"
#include "core/db/StoredProc.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace backoffice {

class GravadorSolicitacao;

class AlteracaoContratual {
public:
    // The record's columns after its key, in the procedures' order.
    static const QStringList &Colunas();

    // The record as the form's values ask for it; a kind not chosen leaves its columns Null and its flags false.
    static AlteracaoContratual DaSolicitacao(const DadosSolicitacao &d, const ContextoSolicitacao &c, int idSolicitacao);

    QVariant valor(const QString &coluna) const { return m_v.value(coluna); }
    void define(const QString &coluna, const QVariant &v) { m_v.insert(coluna, v); }

    // Writes the record of the request: on a new request the migration invoice first when the move is paid,
    // then the insert; on a correction the invoice only when the request has none yet, then the update of its
    // row. Raises on any refusal (the caller's transaction takes everything back).
    static void Grava(GravadorSolicitacao &g, int idSolicitacao);

private:
    QList<db::ArgProc> argumentos() const;
    QVariantMap m_v;
};

// The contract's current values for a new request.
void CarregaAtuais(DadosSolicitacao &d, const ContextoSolicitacao &c);
// Everything of a stored request's change record (alter and view), the insured person's list included.
void RecarregaAlteracao(DadosSolicitacao &d, const ContextoSolicitacao &c);

// The migration invoice (type 17, "001", one line for the new plan) due on the server date; its key.
int GravaFaturaMigracao(GravadorSolicitacao &g, int idServicoNovo, double valor, const QDate &vencimento);

// The debit checks of the payment tab; they run whenever the debit box is checked.
Resultado VerificaDebito(const DadosPagamento &g);

// Agency and account masks by the debit bank's key; empty for a bank without masks.
struct MascarasDebito {
    QString agencia, conta;
};
MascarasDebito MascarasDoBanco(int idBanco);

// The waiting-period end of a new plan: 90 calendar days after the adhesion.
inline QDate CarenciaDaAdesao(const QDate &adesao) { return adesao.addDays(90); }

// The colour of the migration invoice's label: paid green, overdue red, otherwise navy.
QColor CorFaturaMigracao(bool paga, const QDate &vencimento, const QDate &hoje);

// The person insured now, as the insured tab lists it ("T" holder, "D" dependant): the person insured at
// filing (`idPessoaAnterior` > 0) or, without individual-plan services, the marked one.
struct PessoaAssegurada {
    int idPessoa = 0;
    QString tipo, nome, nascimento, rg, cpf, fones, foneSMS;
};
QList<PessoaAssegurada> AsseguradosAtuais(db::Connection *conn, int idContrato, int idPessoaAnterior);

} // namespace backoffice
