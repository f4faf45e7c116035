/*
 * Reads a contract and its open invoices, turns the chosen invoices into one new invoice with a
 * boleto, and lists or deletes the resulting negotiations. The caller loads the contract first,
 * since its branch, address and holder data feed both the checks and the boleto. Writing and
 * deleting follow the same path: a stored procedure changes the records, the banking module acts
 * on the boleto using the ids the procedure returned, and only then is the transaction committed.
 * Refusals come back as text for the screen.
 */
#include "booklets/negociacao/Negociacao.h"

#include "banking/Boletos.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"
#include "core/ui/Avisos.h"
#include "core/util/Validadores.h"

namespace negociacao {

namespace {

// A refusal the user is told inside this module's own boxes: the server's reason when it gave one.
QString motivoDaRecusa(const db::DbError &e)
{
    // Only this exception type carries the server's own message; any other database error, or one
    // with an empty message, falls through to what().
    if (const auto *r = dynamic_cast<const db::ProcedimentoRecusado *>(&e))
        if (!r->mensagemServidor().isEmpty())
            return r->mensagemServidor();
    return QString::fromUtf8(e.what());
}


} // namespace

// Returns a default object, with encontrado false, when the query finds nothing. The joins are
// inner, so a missing holder, billing address or branch hides the contract just as having no open
// invoice does.
ContratoNegociacao LeContrato(int idContrato)
{
    ContratoNegociacao c;
    // The exists test accepts an open invoice of any type, while FaturasAbertas lists only type 2
    // outside a negotiation. A contract can therefore be found here and still have an empty
    // invoice list. The case expression picks CPF or CNPJ by the same flag ErroDocumentoTitular
    // later uses to choose its validation.
    auto q = db::NovaQuery(QStringLiteral(
        "select C.idContrato, P.idPessoa, P.nmPessoa, P.cdTelefones, E.nmLogradouro, E.nmBairro, E.nmCidade, E.sgEstado,"
        "       E.cdCEP, P.dsEmail, C.cdContrato, E.idLogradouro, C.nnEnderecoCobra, C.idFilial, P.flPessoaFisica,"
        "       case when P.flPessoaFisica then P.cdCPF else P.cdCNPJ end as cdCPFCNPJ, FL.idFilialAdministrativa"
        "  from cntContrato C"
        "  join tbgPessoa P on P.idPessoa = C.idPessoa"
        "  join vwEndereco E on E.idLogradouro = C.idLogradouroCobra"
        "  join tbgFilial FL on FL.idFilial = C.idFilial"
        " where C.idContrato = :c"
        "   and exists (select 1 from cntFatura F where F.idContrato = C.idContrato and F.dtPago is null"
        "                 and not F.flExcluida)"),
                           nullptr, {{QStringLiteral("c"), idContrato}});
    if (q->isEmpty())
        return c;
    // Text fields go through this helper so that padding blanks never reach the screen or the
    // boleto.
    auto s = [&](const char *n) { return q->fieldByName(QLatin1String(n)).asString().trimmed(); };
    c.encontrado = true;
    c.idContrato = idContrato;
    c.cdContrato = s("cdContrato");
    c.idPessoa = q->fieldByName(QStringLiteral("idPessoa")).asInteger();
    c.nmPessoa = s("nmPessoa");
    c.cdTelefones = s("cdTelefones");
    c.dsEmail = s("dsEmail");
    c.idLogradouro = q->fieldByName(QStringLiteral("idLogradouro")).asInteger();
    c.nmLogradouro = s("nmLogradouro");
    c.nmBairro = s("nmBairro");
    c.nmCidade = s("nmCidade");
    c.sgEstado = s("sgEstado");
    c.cdCEP = s("cdCEP");
    c.nnEnderecoCobra = s("nnEnderecoCobra");
    c.idFilial = q->fieldByName(QStringLiteral("idFilial")).asInteger();
    c.idFilialAdm = q->fieldByName(QStringLiteral("idFilialAdministrativa")).asInteger();
    c.flPessoaFisica = q->fieldByName(QStringLiteral("flPessoaFisica")).asBoolean();
    c.cdCPFCNPJ = s("cdCPFCNPJ");
    return c;
}

QList<FaturaAberta> FaturasAbertas(int idContrato)
{
    QList<FaturaAberta> out;
    // The not exists keeps an invoice already linked to a negotiation from being offered a second
    // time. The reference breaks ties between equal due dates, which keeps the order stable.
    auto q = db::NovaQuery(QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.dtVencimento, F.vlFatura from cntFatura F"
        " where F.idContrato = :c and F.dtPago is null and not F.flExcluida and F.idTipoFatura = 2"
        "   and not exists (select 1 from cntFaturaNegociacao FN where FN.idFatura = F.idFatura)"
        " order by F.dtVencimento, F.cdReferencia"),
                           nullptr, {{QStringLiteral("c"), idContrato}});
    for (q->first(); !q->eof(); q->next())
        out << FaturaAberta{q->fieldByName(QStringLiteral("idFatura")).asInteger(),
                            q->fieldByName(QStringLiteral("cdReferencia")).asString().trimmed(),
                            q->fieldByName(QStringLiteral("dtVencimento")).asDate(),
                            util::Dinheiro::deVariant(q->value(QStringLiteral("vlFatura")))};
    return out;
}

// Swaps only the decimal mark, so 1234.50 becomes "1234,50".
QString TextoValor(util::Dinheiro v)
{
    return v.paraSql().replace(QLatin1Char('.'), QLatin1Char(','));
}

// Every dot is dropped as a thousands separator before the comma becomes the decimal point, and
// that order matters: done the other way round, the new decimal point would be removed too. "R$
// 1.234,56" passes through "1234,56" to 1234.56, while "12.50" is read as 1250. Text that is no
// amount gives the default value instead of an error.
util::Dinheiro TextoParaValor(const QString &texto)
{
    QString t = texto;
    t.remove(QStringLiteral("R$"), Qt::CaseInsensitive);
    t.remove(QLatin1Char('.'));
    t = t.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    return util::Dinheiro::deTexto(t).value_or(util::Dinheiro());
}

int BancoDoBoleto(int idFilial)
{
    // The parameter overrides every branch, so the branch's own bank is looked up only when it is
    // off.
    if (db::Volte(QStringLiteral("select vlBoolean from cntParametro where idParametro = :p"), QStringLiteral("vlBoolean"),
                  {{QStringLiteral("p"), ParametroBancoFixo}}, false)
            .toBool())
        return BancoBoletoFixo;
    return db::Volte(QStringLiteral("select idBanco from tbgFilial where idFilial = :f"), QStringLiteral("idBanco"),
                     {{QStringLiteral("f"), idFilial}}, 0)
        .toInt();
}

// A due date counts from its midnight. On 10 March at 14:00, a due date of 10 March fails for the
// fixed bank, because 00:00 is already past, but passes for the others, whose limit is midnight of
// 11 March. For them 9 March fails, its limit being 00:00 on the 10th.
bool VencimentoAceito(int idBanco, const QDate &vencimento, const QDateTime &agora)
{
    const QDateTime inicio(vencimento, QTime(0, 0));
    if (idBanco == BancoBoletoFixo)
        return inicio >= agora;
    return inicio.addDays(1) >= agora;
}

// Punctuation is ignored, so "01310-100" counts as complete; only the number of digits is tested,
// not whether the code exists.
bool CEPCompleto(const QString &cep) { return util::RetornaNumeros(cep).size() == 8; }

// The person flag decides which document is validated, and the mask is stripped first so that
// stored punctuation does not matter.
QString ErroDocumentoTitular(const ContratoNegociacao &c)
{
    if (c.flPessoaFisica) {
        if (!util::ValidaCPF(util::RetornaNumeros(c.cdCPFCNPJ)))
            return QStringLiteral("Para efeitos de cobrança, é obrigatório o fornecimento do CPF/CNP do Titular!\n\n"
                                  "Cadastre o CPF do Titular. Depois continue com o lançamento da Negociação e das parcelas.");
    } else if (!util::ValidaCNPJ(util::RetornaNumeros(c.cdCPFCNPJ))) {
        return QStringLiteral("Para efeitos de cobrança, é obrigatório o fornecimento do CNPJ do Titular!\n\n"
                              "Cadastre o CNPJ do Titular. Depois continue com o lançamento da Negociação e das parcelas.");
    }
    return QString();
}

// The checks run before the transaction opens, so a refusal there leaves nothing to undo. The
// reads of bank and clock sit outside the try block, so a database error in them reaches the
// caller as an exception, not as r.erro.
ResultadoNegociacao GravaNegociacao(const PedidoNegociacao &p)
{
    ResultadoNegociacao r;
    const ContratoNegociacao &c = p.contrato;
    if (p.idFaturas.isEmpty()) {
        r.erro = QStringLiteral("Você deve selecionar alguma fatura!");
        return r;
    }
    r.erro = ErroDocumentoTitular(c);
    if (!r.erro.isEmpty())
        return r;
    const int banco = BancoDoBoleto(c.idFilial);
    // The time comes from the database, so a workstation with a wrong clock cannot change which
    // due dates are accepted.
    const QDateTime agora = db::Volte(QStringLiteral("select localtimestamp as agora"), QStringLiteral("agora")).toDateTime();
    if (!VencimentoAceito(banco, p.dtVencimento, agora)) {
        r.erro = QStringLiteral("Tentativa inválida! Para gerar pagamentos a mensalidade deve ter um vencimento maior do"
                                " que a data de hoje!");
        return r;
    }
    db::Connection &conexao = *db::mainConnection();
    try {
        db::Transaction tr(conexao);
        // Runs before the boleto because the boleto needs the id of the invoice created here. The
        // justification is cut to 250 characters without notice to the user.
        const QVariantMap out = db::executaProc(
            QStringLiteral("SPIcntNegociacao"),
            {{QStringLiteral("idContrato"), c.idContrato},
             {QStringLiteral("idFaturas"), db::ArrayDeChaves(p.idFaturas)},
             {QStringLiteral("vlParcela"), p.vlParcela.paraSql()},
             {QStringLiteral("dtVencimento"), p.dtVencimento},
             {QStringLiteral("dtNegociacao"), p.dtNegociacao},
             {QStringLiteral("dsJustificativa"), p.dsJustificativa.left(250)},
             {QStringLiteral("idFatura"), QVariant(), db::ParamDir::Out},
             {QStringLiteral("idNegociacao"), QVariant(), db::ParamDir::Out},
             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        r.idFatura = out.value(QStringLiteral("idFatura")).toInt();
        r.idNegociacao = out.value(QStringLiteral("idNegociacao")).toInt();
        QString erroBoleto;
        if (!banking::GeraBoletoUnificado(banco, r.idFatura, c.idLogradouro, c.flPessoaFisica, c.nmPessoa, c.cdCPFCNPJ,
                                          c.nnEnderecoCobra, c.idFilial, QStringLiteral("BOLETO ADM"), erroBoleto)) {
            // A boleto failure is reported by a false return, not an exception, so the new invoice
            // and negotiation have to be rolled back explicitly.
            tr.rollback();
            if (erroBoleto.isEmpty())
                erroBoleto = QStringLiteral("Banco %1 sem boleto configurado.").arg(banco);
            // The ids were already filled from the procedure; clearing the whole result keeps the
            // caller from using records that were rolled back.
            r = ResultadoNegociacao{};
            r.erro = QStringLiteral("ERRO: Não foi possível gerar um boleto para esta parcela.\n") + erroBoleto;
            return r;
        }
        tr.commit();
        // Set only after the commit, so ok never accompanies an uncommitted negotiation; a DbError
        // from the commit lands in the catch below, which clears the ids as well.
        r.ok = true;
    } catch (const db::DbError &e) {
        const QString m = motivoDaRecusa(e);
        r = ResultadoNegociacao{};
        r.erro = QStringLiteral("Erro ao lançar a parcela 001.\n\n") + m;
    }
    return r;
}

QList<NegociacaoDoContrato> NegociacoesDoContrato(int idContrato)
{
    QList<NegociacaoDoContrato> out;
    // The contract is matched through the new invoice that the negotiation created, not through
    // the invoices it settled. The left joins keep a negotiation listed even when its user or
    // boleto is absent.
    auto q = db::NovaQuery(QStringLiteral(
        "select N.idNegociacao, N.dtNegociacao, N.dsJustificativa, U.nmUsuario, N.idFatura, F.vlFatura,"
        "       UB.idBoleto, UB.idBancoBoleto"
        "  from cntNegociacao N"
        "  join cntFatura F on F.idFatura = N.idFatura"
        "  left join vwUsuario U on U.idUsuario = N.idUsuario"
        "  left join lateral fnUltimoBoletoDasFaturas(array[F.idFatura]) UB on true"
        " where F.idContrato = :c"
        " order by N.dtNegociacao, N.idNegociacao"),
                           nullptr, {{QStringLiteral("c"), idContrato}});
    for (q->first(); !q->eof(); q->next()) {
        NegociacaoDoContrato n;
        n.idNegociacao = q->fieldByName(QStringLiteral("idNegociacao")).asInteger();
        n.dtNegociacao = q->fieldByName(QStringLiteral("dtNegociacao")).asDateTime();
        n.dsJustificativa = q->fieldByName(QStringLiteral("dsJustificativa")).asString().trimmed();
        n.nmUsuario = q->fieldByName(QStringLiteral("nmUsuario")).asString().trimmed();
        n.idFatura = q->fieldByName(QStringLiteral("idFatura")).asInteger();
        n.vlFatura = util::Dinheiro::deVariant(q->value(QStringLiteral("vlFatura")));
        n.idBoleto = q->fieldByName(QStringLiteral("idBoleto")).asInteger();
        n.idBancoBoleto = q->fieldByName(QStringLiteral("idBancoBoleto")).asInteger();
        out << n;
    }
    return out;
}

bool ExcluiNegociacao(int idNegociacao, QString &erro)
{
    erro.clear();
    db::Connection &conexao = *db::mainConnection();
    try {
        db::Transaction tr(conexao);
        // The procedure hands back the bank and boleto ids, which are needed for the cancellation
        // after the negotiation is deleted.
        const QVariantMap out = db::executaProc(QStringLiteral("SPDcntNegociacao"),
                                                {{QStringLiteral("idNegociacao"), idNegociacao},
                                                 {QStringLiteral("idFatura"), QVariant(), db::ParamDir::Out},
                                                 {QStringLiteral("idBancoBoleto"), QVariant(), db::ParamDir::Out},
                                                 {QStringLiteral("idBoleto"), QVariant(), db::ParamDir::Out},
                                                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        const int banco = out.value(QStringLiteral("idBancoBoleto")).toInt();
        const int boleto = out.value(QStringLiteral("idBoleto")).toInt();
        // Without both ids there is no boleto to cancel, and the deletion is committed directly.
        if (banco > 0 && boleto > 0) {
            // Collects the banking module's messages so that the last one can be returned as the
            // reason.
            TAvisosGuardados avisos(true);
            if (!banking::CancelaBoletoUnificado(banco, boleto, avisos)) {
                // Undoes the deletion, so a negotiation never disappears while its boleto stays
                // uncancelled.
                tr.rollback();
                erro = avisos.ultimo.isEmpty() ? QStringLiteral("ERRO: O boleto da negociação não foi cancelado.")
                                               : avisos.ultimo;
                return false;
            }
        }
        tr.commit();
        return true;
    } catch (const db::DbError &e) {
        erro = motivoDaRecusa(e);
        return false;
    }
}

} // namespace negociacao
