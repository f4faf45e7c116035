/*
 * Lists a land-lot contract's instalments with their charges and settles chosen ones with the
 * payment records behind them. The charges come from one database function, used both by the open
 * list and by the calculation for a single instalment. A settlement object keeps the run's payment
 * id between instalments and between calls of Baixa, so several instalments can share one payment.
 * Within an instalment's transaction the payment is written first, because the link written last
 * needs its id as well as the invoice's. Autenticar is called after the commit, once the row has
 * been read back as paid.
 */
#include "cashdesk/baixa/BaixaLoteamento.h"

#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <stdexcept>

namespace cashdesk {

namespace {

// The text is stored as UTF-8 and textoDoErroLoteamento decodes it the same way, so accented
// messages can be caught and thrown again without damage.
[[noreturn]] void falhaLoteamento(const QString &texto) { throw std::runtime_error(texto.toStdString()); }

QString textoDoErroLoteamento(const std::exception &e)
{
    // message() is preferred for a database error; what() is the fallback for the runtime_error
    // raised by falhaLoteamento and for other exceptions.
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

QVariant observacaoOuNula(const QString &t)
{
    // A blank note is stored as null. Trimming comes before the cut, so leading spaces do not use
    // up the permitted length.
    return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed().left(TamanhoObservacoes));
}

} // namespace

QString SqlDadosLoteamento()
{
    // The lot, block and street are inner joins, so a contract lacking one of them returns no row.
    // Of the three, just the street supplies a column.
    return QStringLiteral("select C.idContrato, C.nmCliente, C.cdCPF, C.cdRG, C.dtNascimento, C.dtCadastro,"
                          " C.nnResidencia, LO.dsLogradouro, formatarCelular(C.cdCelular) as cdCelularF"
                          " from dbLoteamento.contrato C"
                          " join dbLoteamento.lote L on L.idLote = C.idLote"
                          " join dbLoteamento.quadra Q on Q.idQuadra = L.idQuadra"
                          " join dbLoteamento.logradouro LO on LO.idLogradouro = C.idLogradouro"
                          " where 1 = 1 and C.idContrato = :contrato");
}

QString SqlParcelasAbertasLoteamento()
{
    // The lateral call works out the charges row by row from the instalment's value and due date,
    // the time bound to :agora and the contract's charging rule. Descending order puts true before
    // false, so entry instalments lead, and coalesce places a null flEntrada among the ordinary
    // ones.
    return QStringLiteral("select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.cdParcela, F.flEntrada,"
                          " E.vlMultaAtraso, E.vlJuros, E.vlIGPM, E.vlDespesas"
                          " from dbLoteamento.fatura F"
                          " join dbLoteamento.contrato C on C.idContrato = F.idContrato"
                          " cross join lateral dbLoteamento.fnEncargosParcela(F.vlFatura, F.dtVencimento,"
                          "     cast(:agora as timestamp), C.idTipoCobranca) E"
                          " where F.idContrato = :contrato and not F.flDeletado and F.dtPago is null"
                          " order by coalesce(F.flEntrada, false) desc, F.dtVencimento, F.idFatura");
}

QString SqlParcelasPagasLoteamento(int entrada)
{
    QString s = QStringLiteral("select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlPago,"
                               " U.nmLogin, U.nmUsuario"
                               " from dbLoteamento.fatura F"
                               " join dbLoteamento.contrato C on C.idContrato = F.idContrato"
                               " left join vwUsuario U on U.idUsuario = F.idUsuarioBaixa"
                               " where F.idContrato = :contrato and not F.flDeletado and F.dtPago is not null");
    // The filter and the order are appended together, after a where clause that is already
    // complete. Any value other than 1 or 0 leaves the text as it is, with no order by.
    if (entrada == 1)
        s += QStringLiteral(" and F.flEntrada order by F.idFatura");
    else if (entrada == 0)
        s += QStringLiteral(" and not F.flEntrada order by F.idFatura");
    return s;
}

EncargosLoteamento CalculaEncargosLoteamento(util::Dinheiro vlFatura, const QDate &vencimento, const QDateTime &agora,
                                             int idTipoCobranca)
{
    // The casts give the bound parameters the types the function expects. It is the same function
    // the open list joins, so a recalculated instalment follows the same rule as the listed one. A
    // rule id of zero or less is passed as null.
    auto q = db::NovaQuery(QStringLiteral("select * from dbLoteamento.fnEncargosParcela(cast(:v as numeric),"
                                          " cast(:venc as date), cast(:agora as timestamp), :tipo)"),
                           nullptr,
                           {{QStringLiteral("v"), vlFatura.paraVariant()},
                            {QStringLiteral("venc"), vencimento},
                            {QStringLiteral("agora"), agora},
                            {QStringLiteral("tipo"), idTipoCobranca > 0 ? QVariant(idTipoCobranca) : QVariant()}});
    EncargosLoteamento e;
    e.vlMulta = util::Dinheiro::deVariant(q->value(QStringLiteral("vlMultaAtraso")));
    e.vlJuros = util::Dinheiro::deVariant(q->value(QStringLiteral("vlJuros")));
    e.vlIGPM = util::Dinheiro::deVariant(q->value(QStringLiteral("vlIGPM")));
    e.vlDespesas = util::Dinheiro::deVariant(q->value(QStringLiteral("vlDespesas")));
    return e;
}

// State of one settlement run. The session and the frame are held by reference, so both must
// outlive the process object.
struct TProcessoDeBaixaLoteamento::Dados {
    const TSessaoUsuario &sessao;
    ParticipanteDaBaixa &frame;
    bool registraDocumentos = false;
    QList<DocumentoLoteamento> documentos;
    util::Dinheiro desconto;
    // Zero means no shared payment has been written yet. It is set by the first instalment settled
    // with documents and put back if that instalment fails.
    int idPagamento = 0;
    // Grows across calls of Baixa and is not cleared between them.
    QList<int> baixadas;
    Dados(const TSessaoUsuario &s, ParticipanteDaBaixa &f) : sessao(s), frame(f) {}
};

TProcessoDeBaixaLoteamento::TProcessoDeBaixaLoteamento(const TSessaoUsuario &sessao, ParticipanteDaBaixa &frame,
                                                       bool registraDocumentos,
                                                       const QList<DocumentoLoteamento> &documentos,
                                                       util::Dinheiro desconto)
    : d(std::make_unique<Dados>(sessao, frame))
{
    d->registraDocumentos = registraDocumentos;
    d->documentos = documentos;
    d->desconto = desconto;
}

// Defined here because Dados is complete only in this file, and unique_ptr needs the complete type
// to delete it.
TProcessoDeBaixaLoteamento::~TProcessoDeBaixaLoteamento() = default;

const QList<int> &TProcessoDeBaixaLoteamento::Baixadas() const { return d->baixadas; }
// Stays 0 in a run without documents, since those payments are kept in a local variable.
int TProcessoDeBaixaLoteamento::idPagamento() const { return d->idPagamento; }

util::Dinheiro TProcessoDeBaixaLoteamento::ValorPago(const ParcelaLoteamento &p) const
{
    // The run's discount comes off each instalment in full and is not shared out among them. With
    // a value of 100, charges of 2, 1, 0 and 5 and a discount of 3, the instalment pays 105; a
    // second one of 100 without charges pays 97.
    return p.vlFatura + p.Encargos() - d->desconto;
}

void TProcessoDeBaixaLoteamento::Baixa(const QList<ParcelaLoteamento> &parcelas)
{
    db::Connection &conexao = *db::mainConnection();
    for (const ParcelaLoteamento &p : parcelas) {
        const util::Dinheiro vlPago = ValorPago(p);
        // Kept so that a rollback can also undo the change in memory. If the first instalment
        // writes payment 50 and then fails, the id returns to 0 and the next Baixa inserts a new
        // payment; if a later one fails, 50 is kept because its row was committed earlier.
        const int idPagamentoAntes = d->idPagamento;
        QDateTime dtPago;
        try {
            db::Transaction tr(conexao);
            int idPagamento = 0;
            if (d->registraDocumentos) {
                // The payment is created with the first instalment's amount alone, and later
                // instalments add theirs. For instalments paying 105 and 97 it is written as 105
                // and then raised by 97, to 202.
                if (d->idPagamento == 0) {
                    const QVariantMap r = db::executaProc(QStringLiteral("SPIfinPagamentoLoteamento"),
                                                          {{QStringLiteral("idPagamento"), QVariant(), db::ParamDir::Out},
                                                           {QStringLiteral("idUsuario"), d->sessao.idUsuario},
                                                           {QStringLiteral("vlPagamento"), vlPago.paraVariant()},
                                                           {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                    d->idPagamento = r.value(QStringLiteral("idPagamento")).toInt();
                    // The documents go in once, with the payment's creation, and carry the amounts
                    // entered for them rather than the instalment's.
                    for (const DocumentoLoteamento &doc : d->documentos)
                        db::executaProc(QStringLiteral("SPIfinPagamentoDocLoteamento"),
                                        {{QStringLiteral("idPagamentoDoc"), QVariant(), db::ParamDir::Out},
                                         {QStringLiteral("idPagamento"), d->idPagamento},
                                         {QStringLiteral("vlPagamento"), doc.vlPagamento.paraVariant()},
                                         {QStringLiteral("idTipoPagamento"), doc.idTipoPagamento},
                                         {QStringLiteral("dsObservacao"), observacaoOuNula(doc.dsObservacao)},
                                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                } else {
                    db::executaProc(QStringLiteral("SPUfinPagamentoLoteamento_Acrescimo"),
                                    {{QStringLiteral("idPagamento"), d->idPagamento},
                                     {QStringLiteral("vlAcrescimo"), vlPago.paraVariant()},
                                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                }
                idPagamento = d->idPagamento;
            } else {
                // Without documents the payment and its single document carry the same amount, and
                // the shared id in Dados is left untouched.
                const QVariantMap r = db::executaProc(QStringLiteral("SPIfinPagamentoLoteamento"),
                                                      {{QStringLiteral("idPagamento"), QVariant(), db::ParamDir::Out},
                                                       {QStringLiteral("idUsuario"), d->sessao.idUsuario},
                                                       {QStringLiteral("vlPagamento"), vlPago.paraVariant()},
                                                       {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                idPagamento = r.value(QStringLiteral("idPagamento")).toInt();
                db::executaProc(QStringLiteral("SPIfinPagamentoDocLoteamento"),
                                {{QStringLiteral("idPagamentoDoc"), QVariant(), db::ParamDir::Out},
                                 {QStringLiteral("idPagamento"), idPagamento},
                                 {QStringLiteral("vlPagamento"), vlPago.paraVariant()},
                                 {QStringLiteral("idTipoPagamento"), 1},
                                 {QStringLiteral("dsObservacao"), QVariant()},
                                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            }
            // Taken from the server rather than from this machine; it is the time printed by
            // Autenticar and is not passed to the procedure below.
            dtPago = d->sessao.DataServidor();
            try {
                // The total and its parts are sent separately: vlPago already contains the charges
                // and has the discount taken off, so they must not be applied to it again. A
                // session without a branch sends null.
                db::executaProc(QStringLiteral("SPUBaixaFatura_Loteamento2"),
                                {{QStringLiteral("idFatura"), p.idFatura, db::ParamDir::InOut},
                                 {QStringLiteral("vlPago"), vlPago.paraVariant()},
                                 {QStringLiteral("idUsuarioBaixa"), d->sessao.idUsuario},
                                 {QStringLiteral("idFilialBaixa"),
                                  d->sessao.idFilialUsuario > 0 ? QVariant(d->sessao.idFilialUsuario) : QVariant()},
                                 {QStringLiteral("vlDesconto"), d->desconto.paraVariant()},
                                 {QStringLiteral("vlMulta"), p.vlMulta.paraVariant()},
                                 {QStringLiteral("vlJuros"), p.vlJuros.paraVariant()},
                                 {QStringLiteral("vlIGPM"), p.vlIGPM.paraVariant()},
                                 {QStringLiteral("vlDespesas"), p.vlDespesas.paraVariant()},
                                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            } catch (const std::exception &e) {
                falhaLoteamento(QStringLiteral("ERRO ao baixar a fatura: \n\n") + textoDoErroLoteamento(e));
            }
            // The link ties the settled invoice to its payment, shared or its own. It has its own
            // try so that the message tells this step from the settlement.
            try {
                db::executaProc(QStringLiteral("SPIfinFaturaPagamentoLoteamento"),
                                {{QStringLiteral("idFaturaPagemento"), QVariant(), db::ParamDir::Out},
                                 {QStringLiteral("idPagamento"), idPagamento},
                                 {QStringLiteral("idFatura"), p.idFatura},
                                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            } catch (const std::exception &e) {
                falhaLoteamento(QStringLiteral("ERRO ao baixar a fatura Pagamento: \n\n") + textoDoErroLoteamento(e));
            }
            tr.commit();
        } catch (const std::exception &e) {
            // Nothing of this instalment stays, the payment written with it included.
            d->idPagamento = idPagamentoAntes;
            // The inner catches have already headed their texts with "ERRO ", so those pass
            // unchanged; failures of the payment procedures or of the commit receive the heading
            // here.
            const QString texto = textoDoErroLoteamento(e);
            if (texto.startsWith(QLatin1String("ERRO ")))
                falhaLoteamento(texto);
            falhaLoteamento(QStringLiteral("ERRO ao baixar a fatura: \n\n") + texto);
        }
        // The commit has succeeded, so the instalment counts as settled even if the check below
        // throws.
        d->baixadas << p.idFatura;
        const int pagas = db::Volte(QStringLiteral("select count(idFatura) as qtd from dbLoteamento.fatura"
                                                   " where idFatura = :f and dtPago is not null"),
                                    QStringLiteral("qtd"), {{QStringLiteral("f"), p.idFatura}}, 0)
                              .toInt();
        // Confirms on the stored row that the payment date was written. The throw is outside the
        // try, so d->idPagamento keeps the committed payment.
        if (pagas < 1)
            falhaLoteamento(QStringLiteral("ERRO: A fatura não foi baixada.\n\nTENTE NOVAMENTE.\n\n"
                                           "Se o erro persistir, contacte a Qor."));
        d->frame.Autenticar(p.idFatura, vlPago, p.cdReferencia, p.dtVencimento, dtPago);
    }
}

} // namespace cashdesk
