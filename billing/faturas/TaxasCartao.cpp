/*
 * Charges for membership cards and records the cards through stored procedures, all on the one
 * connection given to the constructor. A caller takes the price from GetValorCartao, writes the
 * fee as an invoice that is settled at once, and passes the returned invoice key to
 * InsereCntCartao so the card row points at its fee. The fee's reference is either supplied by the
 * caller or chosen by the procedure. User, login and branch come from the session, which is held
 * by reference and so must outlive the object.
 */
#include "billing/faturas/TaxasCartao.h"

#include "core/SessaoUsuario.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"


namespace billing {

// The padding sets a minimum width and cuts nothing: 7 gives CRT007, 45 gives CRT045, and a number
// of four digits keeps all four.
QString ReferenciaCartao(int numero)
{
    return QStringLiteral("CRT") + QString::number(numero).rightJustified(3, QLatin1Char('0'));
}

int NumeroDaReferenciaCartao(const QString &referencia)
{
    // Blanks around the text are dropped first, since a leading one would make the comparison
    // below fail.
    const QString r = referencia.trimmed();
    // The bounds are compared character by character, not as numbers. CRT000 itself is excluded,
    // so 0 is free to mean "not a card reference".
    if (!(r > QLatin1String("CRT000") && r <= QLatin1String("CRT999")))
        return 0;
    // Passing the text comparison does not prove that digits follow: CRT5A lies between the
    // bounds, but toInt rejects "5A" and the result is 0. CRT012 gives 12.
    bool ok = false;
    const int n = r.mid(3).trimmed().toInt(&ok);
    return ok ? n : 0;
}

TTaxasCartao::TTaxasCartao(const TSessaoUsuario &sessao, db::Connection *c) : m_sessao(sessao), m_conn(c) {}
TTaxasCartao::~TTaxasCartao() = default;

// Despite the name, the result is the last number used and not a count of cards.
int TTaxasCartao::QtdCartoes(int idContrato)
{
    db::Query q(m_conn);
    q.setSQL(QStringLiteral("select fnUltimoNumeroCartao(:id) as nn"));
    q.bind(QStringLiteral("id"), idContrato);
    q.open();
    return q.fieldByName(QStringLiteral("nn")).asInteger();
}

// Due date and payment date are both Data, and the amount paid equals the invoice amount with a
// zero discount, so nothing is left owing. The unnamed second argument is ignored: the branch
// recorded is the session's. The key is read from the procedure's idFatura output.
int TTaxasCartao::InsereCartaoEmCntFatura(int idContrato, int, int idTipoFatura, const QString &cdReferencia,
                                          const QDate &Data, const util::Dinheiro &Valor)
{
    const QVariantMap r = db::executaProc(
        QStringLiteral("SPIcntFatura"),
        {{QStringLiteral("idContrato"), idContrato},
         {QStringLiteral("cdReferencia"), cdReferencia},
         {QStringLiteral("dtVencimento"), Data},
         {QStringLiteral("dtPago"), Data},
         {QStringLiteral("vlFatura"), Valor.paraVariant()},
         {QStringLiteral("vlDesconto"), util::Dinheiro().paraVariant()},
         {QStringLiteral("vlPago"), Valor.paraVariant()},
         {QStringLiteral("flPlano"), false},
         {QStringLiteral("idAcordo"), QVariant()},
         {QStringLiteral("idPessoaBaixa"), m_sessao.idUsuario},
         {QStringLiteral("idFilialBaixa"), m_sessao.idFilialUsuario},
         {QStringLiteral("idTipoFatura"), idTipoFatura},
         {QStringLiteral("nmLoginConectado"), m_sessao.nmLogin},
         {QStringLiteral("idFatura"), QVariant(), db::ParamDir::Out},
         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
        m_conn);
    return r.value(QStringLiteral("idFatura")).toInt();
}

// No reference goes in here: cdReferencia is an output, so number and invoice come from the same
// call. Calling QtdCartoes first and adding one would leave a gap between reading and writing.
int TTaxasCartao::InsereProximoCartaoEmCntFatura(int idContrato, int idTipoFatura, const QDate &Data,
                                                 const util::Dinheiro &Valor, QString *cdReferencia)
{
    const QVariantMap r = db::executaProc(
        QStringLiteral("SPIcntFatura_Cartao"),
        {{QStringLiteral("idContrato"), idContrato},
         {QStringLiteral("idTipoFatura"), idTipoFatura},
         {QStringLiteral("dtVencimento"), Data},
         {QStringLiteral("vlFatura"), Valor.paraVariant()},
         {QStringLiteral("idFilialBaixa"), m_sessao.idFilialUsuario},
         {QStringLiteral("cdReferencia"), QVariant(), db::ParamDir::Out},
         {QStringLiteral("idFatura"), QVariant(), db::ParamDir::Out},
         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
        m_conn);
    // The caller may pass null when the reference is of no interest; the invoice key is returned
    // either way.
    if (cdReferencia)
        *cdReferencia = r.value(QStringLiteral("cdReferencia")).toString();
    return r.value(QStringLiteral("idFatura")).toInt();
}

// The price belongs to the service linked to the card type, so changing that service's price
// changes the fee.
util::Dinheiro TTaxasCartao::GetValorCartao(int idTipoCartao)
{
    db::Query q(m_conn);
    q.setSQL(QStringLiteral("select S.vlServico from cntTipoCartao T join cntServico S on S.idServico = T.idServico"
                            " where T.idTipoCartao = :id"));
    q.bind(QStringLiteral("id"), idTipoCartao);
    q.open();
    // The inner join gives no row for an unknown type or one without a service. That case and a
    // null price both raise, so a missing price is not charged as zero. isEmpty is tested first
    // because the field is read only when there is a row.
    if (q.isEmpty() || q.fieldByName(QStringLiteral("vlServico")).isNull())
        throw db::DbError(QStringLiteral("O tipo de cartão %1 não tem preço.").arg(idTipoCartao));
    return util::Dinheiro::deVariant(q.fieldByName(QStringLiteral("vlServico")).value());
}

// The row starts as neither dispatched, delivered nor printed. An invalid QDate among the three
// date arguments is sent as SQL null, which lets callers leave a date out. idCartao goes in as
// null and comes back holding the new key.
int TTaxasCartao::InsereCntCartao(int idContrato, int idFatura, int idFilialSolicita, int idTipoCartao,
                                  const QDate &Solicitacao, const QDate &Validade, bool Recadastro, bool flIndividual,
                                  bool flTitular, const QDate &dtPrazo)
{
    const QVariantMap r = db::executaProc(
        QStringLiteral("SPIcntCartao"),
        {{QStringLiteral("flExpedicao"), false},
         {QStringLiteral("flRecadastro"), Recadastro},
         {QStringLiteral("dtEntregue"), QVariant()},
         {QStringLiteral("dtImpresso"), QVariant()},
         {QStringLiteral("dtValidade"), Validade.isValid() ? QVariant(Validade) : QVariant()},
         {QStringLiteral("dtSolicitado"), Solicitacao.isValid() ? QVariant(Solicitacao) : QVariant()},
         {QStringLiteral("idContrato"), idContrato},
         {QStringLiteral("idFatura"), idFatura},
         {QStringLiteral("idFilialSolicita"), idFilialSolicita},
         {QStringLiteral("flIndividual"), flIndividual},
         {QStringLiteral("flTitular"), flTitular},
         {QStringLiteral("idTipoCartao"), idTipoCartao},
         {QStringLiteral("dtPrazo"), dtPrazo.isValid() ? QVariant(dtPrazo) : QVariant()},
         {QStringLiteral("idFilialAdmSolicita"), QVariant()},
         {QStringLiteral("idCartao"), QVariant(), db::ParamDir::InOut},
         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}},
        m_conn);
    return r.value(QStringLiteral("idCartao")).toInt();
}

void TTaxasCartao::ExcluiCntCartao(int idCartao)
{
    db::executaProc(QStringLiteral("SPDcntCartao"),
                    {{QStringLiteral("idCartao"), idCartao}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                    m_conn);
}

} // namespace billing
