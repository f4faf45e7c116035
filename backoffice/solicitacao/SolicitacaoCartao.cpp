/*
 * Prices a card request, shows its labels and writes its records. A new request runs in a chain
 * where each step needs the id from the one before: the fee, then, unless paid in cash, a payment
 * with its form and its link to the fee, and last the card row with the chosen persons. A
 * correction replaces just the persons of the card already stored. Errors are thrown, so the
 * caller's save has to undo what was written before them. The labels are for display: number and
 * price are determined again when saving.
 */
#include "backoffice/solicitacao/SolicitacaoCartao.h"

#include "backoffice/solicitacao/GravacaoSolicitacao.h"
#include "billing/faturas/TaxasCartao.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"

namespace backoffice {

// Cash and unknown values share the 0, which makes GravaCartaoNovo skip the payment records. The
// results are ids of payment forms and do not follow the numbering of the choice: credit card is 1
// on screen and 2 here.
int FormaPagamentoDoc(int formaPagamentoCartao)
{
    switch (formaPagamentoCartao) {
    case fpcCartaoCredito:
        return 2;
    case fpcDeposito:
        return 3;
    default:
        return 0;
    }
}

// A contract without cards starts at 1, from the fallback 0 plus 1. After 998 the next is 999, the
// last with a reference; after 999 the sum is 1000 and the text is empty. Nothing is reserved, so
// the number given at saving may differ if another card is filed in between.
QString ProximaReferenciaCartao(db::Connection *conn, int idContrato)
{
    const int n = db::Volte(QStringLiteral("select fnUltimoNumeroCartao(:c) as n"), QStringLiteral("n"),
                            {{QStringLiteral("c"), idContrato}}, 0, conn)
                      .toInt()
                + 1;
    return n > 999 ? QString() : billing::ReferenciaCartao(n);
}

// The service is found by its description, ignoring case and outer spaces, among those linked to
// the company. If several match, the lowest idServico wins, which keeps the price the same from
// one reading to the next.
util::Dinheiro ValorCartao(db::Connection *conn, int idContrato)
{
    const QVariant v = db::Volte(QStringLiteral(R"(
select S.vlServico
  from cntContrato C
  join tbgFilial FI on FI.idFilial = C.idFilial
  join cntServicoEmpresa SE on SE.idEmpresa = FI.idEmpresa
  join cntServico S on S.idServico = SE.idServico
 where C.idContrato = :c and upper(trim(S.dsServico)) = 'CARTAO'
 order by S.idServico limit 1)"),
                                 QStringLiteral("vlServico"), {{QStringLiteral("c"), idContrato}}, QVariant(), conn);
    return v.isNull() ? util::Dinheiro() : util::Dinheiro::deVariant(v);
}

QString TextoValorCartao(const util::Dinheiro &v) { return QStringLiteral("R$ ") + v.formatado(); }

// For a new request the values are computed and the validity is cleared, since it is set only on
// saving. For a stored one they come from its first card row, looked up by idSolicitacaoAlteracao.
void CarregaRotulosCartao(DadosSolicitacao &d, const ContextoSolicitacao &c, bool guardado)
{
    if (!guardado) {
        d.cartao.referencia = ProximaReferenciaCartao(c.conn, c.idContrato);
        d.cartao.valor = TextoValorCartao(ValorCartao(c.conn, c.idContrato));
        d.cartao.validade.clear();
        return;
    }
    auto q = db::NovaQuery(QStringLiteral("select K.dtValidade, F.cdReferencia, F.vlPago from cpdCartao K"
                                          "  left join cntFatura F on F.idFatura = K.idFatura"
                                          " where K.idSolicitacao = :s order by K.idCartaoSolicitacao limit 1"),
                           c.conn, {{QStringLiteral("s"), c.idSolicitacaoAlteracao}});
    // Without a card row the labels keep whatever they held before.
    if (q->eof())
        return;
    const QDate v = q->fieldByName(QStringLiteral("dtValidade")).asDate();
    // The left join also returns a card whose fee is not found; its validity is still shown, with
    // an empty reference.
    d.cartao.validade = v.isValid() ? v.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    d.cartao.referencia = q->fieldByName(QStringLiteral("cdReferencia")).asString().trimmed();
    d.cartao.valor = TextoValorCartao(util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlPago")).value()));
}

namespace {

// Collects the ids of the ticked persons, in list order, in the form the idPessoas parameter
// takes; both the new request and the correction use it.
QString pessoasDoCartao(const GravadorSolicitacao &g)
{
    QList<int> pessoas;
    for (const PessoaCartao &p : g.dados().cartao.pessoas)
        if (p.marcada)
            pessoas << p.idPessoa;
    return db::ArrayDeChaves(pessoas);
}

} // namespace

void GravaCartaoNovo(GravadorSolicitacao &g, int idSolicitacao)
{
    const ContextoSolicitacao &c = g.contexto();
    // Tested before anything is written, because the fee and the payment below both dereference
    // the session.
    if (!c.sessao)
        throw db::DbError(QStringLiteral("Sessão do usuário não informada."));
    const DadosCartao &k = g.dados().cartao;
    // Read again from the database rather than taken from the label, which is only formatted text.
    // This one value goes to the fee, the payment and its form, so the three agree.
    const util::Dinheiro valor = ValorCartao(c.conn, c.idContrato);
    const QDate hoje = c.dataServidor.isValid() ? c.dataServidor : QDate::currentDate();

    // The fee: its number taken on the server under the contract's lock.
    QString referencia;
    billing::TTaxasCartao taxas(*c.sessao, c.conn);
    const int idFatura = taxas.InsereProximoCartaoEmCntFatura(c.idContrato, 3, hoje, valor, &referencia);
    // Without a fee id there is nothing for the payment or the card row to point to, so the save
    // stops here.
    if (idFatura <= 0)
        throw db::DbError(QStringLiteral("Não foi possível gerar a fatura do cartão."));

    const int forma = FormaPagamentoDoc(k.formaPagamento);
    // Three records, in this order: the payment, whose new id comes back as an output parameter,
    // then its form, and finally the link between payment and fee. The last two need that id.
    if (forma > 0) {
        // Used only in the remark of the payment, which shows the contract's code and not its
        // internal id.
        const int cdContrato = db::Volte(QStringLiteral("select cdContrato from cntContrato where idContrato = :c"),
                                         QStringLiteral("cdContrato"), {{QStringLiteral("c"), c.idContrato}}, 0, c.conn)
                                   .toInt();
        const QVariantMap pg = g.chama(QStringLiteral("SPITbgPagamento"),
                                       {{QStringLiteral("idPagamento"), QVariant(), db::ParamDir::Out},
                                        {QStringLiteral("dtPagamento"), QDateTime::currentDateTime()},
                                        {QStringLiteral("vlPagamento"), valor.paraVariant()},
                                        {QStringLiteral("idUsuario"), c.sessao->idUsuario},
                                        {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        const int idPagamento = pg.value(QStringLiteral("idPagamento")).toInt();
        g.chama(QStringLiteral("SPItbgPagamentoDoc3"),
                {{QStringLiteral("idPagamentoDoc"), QVariant(), db::ParamDir::Out},
                 {QStringLiteral("idPagamento"), idPagamento},
                 {QStringLiteral("idFormaPagamento"), forma},
                 {QStringLiteral("vlPagamento"), valor.paraVariant()},
                 {QStringLiteral("dsObservacoes"), QStringLiteral("Pagamento Carteirinha Contrato: %1").arg(cdContrato)},
                 {QStringLiteral("idBancoDeposito"), QVariant()},
                 {QStringLiteral("dtDeposito"), QVariant()},
                 {QStringLiteral("nmDepositante"), QVariant()},
                 {QStringLiteral("cdAUT"), QVariant()},
                 {QStringLiteral("cd4DigitosCartao"), QVariant()},
                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        g.chama(QStringLiteral("SPITbgFaturaPagamento"), {{QStringLiteral("idFatura"), idFatura},
                                                           {QStringLiteral("idPagamento"), idPagamento},
                                                           {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    }

    // Validity runs twelve months from the request's date, or from today when it has none.
    // addMonths() falls back to the last day of a shorter month: 2024-02-29 gives 2025-02-28.
    const QDate base = c.dataSolicitacao.isValid() ? c.dataSolicitacao : hoje;
    g.chama(QStringLiteral("SPIcpdCartao"), {{QStringLiteral("qtCartao"), 1},
                                             {QStringLiteral("dtValidade"), base.addMonths(12)},
                                             {QStringLiteral("idFatura"), idFatura},
                                             {QStringLiteral("idSolicitacao"), idSolicitacao},
                                             {QStringLiteral("idAlteracao"), QVariant()},
                                             {QStringLiteral("idPessoas"), pessoasDoCartao(g)},
                                             {QStringLiteral("idCartao"), QVariant(), db::ParamDir::Out},
                                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

// Finds the request's first card by id, the same one CarregaRotulosCartao shows. A request without
// a card throws, since there would be no row to attach the persons to.
void GravaCartaoCorrecao(GravadorSolicitacao &g, int idSolicitacao)
{
    const int idCartao = db::Volte(QStringLiteral("select idCartaoSolicitacao from cpdCartao where idSolicitacao = :s"
                                                  " order by idCartaoSolicitacao limit 1"),
                                   QStringLiteral("idCartaoSolicitacao"), {{QStringLiteral("s"), idSolicitacao}}, 0,
                                   g.contexto().conn)
                             .toInt();
    if (idCartao <= 0)
        throw db::DbError(QStringLiteral("Solicitação de cartão sem cartão!"));
    // The old persons are removed before the current ones are inserted; without this, someone
    // unticked in the correction would remain on the card.
    g.chama(QStringLiteral("SPDcpdDependenteCartao_Todos"),
            {{QStringLiteral("idCartao"), idCartao}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    g.chama(QStringLiteral("SPIcpdDependenteCartao"), {{QStringLiteral("idCartao"), idCartao},
                                                        {QStringLiteral("idPessoas"), pessoasDoCartao(g)},
                                                        {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

} // namespace backoffice
