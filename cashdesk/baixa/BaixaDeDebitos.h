#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

class TSessaoUsuario;

// The other debts settled at the desk (funeral service orders and component sales, convalescent material
// rented or sold, pre-contract adhesions, plan migrations): what their frames read that is more than a
// list, and what they write while an invoice is settled. Plain logic, testable without widgets.
namespace cashdesk {

// The kind of a plan-migration invoice.
constexpr int TipoFaturaMigracao = 17;

// Releases the referral discount of a pre-contract sale whose adhesion invoice was settled
// (SPUcomVendaIndicacaoAdesao), inside the caller's transaction. False with the text in Erro.
bool LiberaDescontoIndicacao(const TSessaoUsuario &sessao, int idVendaIndicacao, QString &Erro);

// What a pre-contract does inside each invoice's transaction after the settle procedure: every service
// line of the invoice paid in full, then the referral discount released when the sale has a referral
// (`idVendaIndicacao` null: none). False with Erro at the first failure.
bool PosBaixaAdesao(const TSessaoUsuario &sessao, int idFatura, const QVariant &idVendaIndicacao, QString &Erro);

// An overdue rental: the material not returned and its validity past the server's clock.
struct LocacaoAtrasada {
    QString dtLocacao;      // dd/mm/yyyy
    QString dtValidade;     // dd/mm/yyyy
    int DiasEmAtraso = 0;   // date boundaries crossed since the validity date
};
std::optional<LocacaoAtrasada> VerificaLocacaoAtrasada(int idLocacao);
// The warning shown for it.
QString TextoLocacaoAtrasada(const LocacaoAtrasada &l);

// The plan contract whose number is a pre-contract's contract code (empty or not a number: none); 0 when none.
int ContratoDoPreContrato(const QString &cdContrato);

} // namespace cashdesk
