/*
 * Replaces the way a contract's monthly fees are collected over a span of reference months. The
 * month texts become a date range, and a single query over that range pairs each fee with its
 * current boleto and says whether the two still agree; comparing, cancelling and issuing all start
 * from that reading, taken afresh each time. Saving a new request does the database work first and
 * queues the gateway and bank calls for after the commit, since a rollback could not undo them.
 * Before the commit a failure throws and stops the save; afterwards it becomes a line of text in
 * the returned list.
 */
#include "backoffice/solicitacao/SolicitacaoCarne.h"

#include "backoffice/solicitacao/GravacaoSolicitacao.h"
#include "banking/Boletos.h"
#include "billing/debito/DebitoAutomatico.h"
#include "billing/recorrencia/RecorrenciaCartao.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/util/Validadores.h"

#include <QHash>
#include <QRegularExpression>

namespace backoffice {

namespace {

// The pattern checks only the shape, two digits, a slash and four digits; the month itself is
// checked by QDate. So "02/2024" gives 2024-02-01, while "13/2024" matches but still comes back
// invalid, as does any text of another shape.
QDate primeiroDiaDaReferencia(const QString &ref)
{
    static const QRegularExpression re(QStringLiteral("^([0-9]{2})/([0-9]{4})$"));
    const auto m = re.match(ref.trimmed());
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1);
}

// Applied to what is sent to the database as well as to what is read from it, so that a document
// typed with punctuation compares equal to the boleto's, which the query reduces with
// fnRetornaNumeros.
QString somenteDigitos(const QString &s) { return util::RetornaNumeros(s); }

} // namespace

// A failed check returns the default PeriodoCarne, whose null dates make valido() false, so
// callers test that instead of catching an error. The same month twice is a valid period of one
// month.
PeriodoCarne PeriodoDasReferencias(const QString &refInicial, const QString &refFinal)
{
    PeriodoCarne p;
    const QDate i = primeiroDiaDaReferencia(refInicial), f = primeiroDiaDaReferencia(refFinal);
    if (!i.isValid() || !f.isValid() || f < i)
        return p;
    p.inicio = i;
    // The last day is found by stepping to the next month and back one day, which handles month
    // lengths and leap years: "02/2024" starts at 2024-02-01, goes to 2024-03-01 and ends at
    // 2024-02-29.
    p.fim = f.addMonths(1).addDays(-1);
    return p;
}

TReposicaoBoletos::TReposicaoBoletos(db::Connection *conn, int idContrato, const PeriodoCarne &periodo)
    : m_conn(conn), m_idContrato(idContrato), m_periodo(periodo)
{
    // Refusing a bad period here lets the queries below use both dates unchecked; a null date
    // bound to them would compare as null and silently find no fees.
    if (!m_periodo.valido())
        throw db::DbError(QStringLiteral("A Referência Final não pode ser anterior à Referência Inicial!"));
}

// The left join keeps fees that have no boleto; their null ids read as 0. The outer coalesce turns
// a comparison with nulls into false, so an unknown street (E empty) or a missing boleto counts as
// not matching. Name, number and address are cut to fixed lengths before comparing, so a
// 60-character name is compared by its first 50. The upper limit is the day after the period with
// "<", which keeps a due date carrying a time on the last day. The fee ids go to
// fnPagadorUltimoBoleto as one array, '{}' when there are none.
QList<FaturaCarne> TReposicaoBoletos::Faturas(const PagadorCarne &pagador)
{
    // One reading: the period's fees, their current boletos (every boleto table) and whether each boleto
    // carries the payer data, value and due date as they stand now. Texts compare exactly, after the
    // padding the bank columns keep.
    auto q = db::NovaQuery(QStringLiteral(R"(
with F as (
    select F.idFatura, F.cdReferencia, F.dtVencimento, F.dtVencimentoOriginal, F.vlFatura, F.dtPago is not null as paga
      from vwFaturaComAcordo F
     where not coalesce(F.flExcluida, false) and F.idTipoFatura = 2 and F.idContrato = :contrato
       and F.dtVencimento >= :inicio and F.dtVencimento < :depois),
E as (select trim(nmLogradouro) as rua, trim(nmBairro) as bairro, trim(nmCidade) as cidade
        from vwEndereco where idLogradouro = :logradouro)
select F.idFatura, F.cdReferencia, F.dtVencimento, F.paga, B.idBancoBoleto, B.idBoleto,
       coalesce(B.idBoleto is not null
                and trim(B.nmSacado) = left(:nome, 50)
                and fnRetornaNumeros(B.cdCPFSacado) = :documento
                and trim(B.nnEnderecoSacado) = left(:numero, 10)
                and trim(B.nmEnderecoSacado) = (select left(rua, 50) from E)
                and trim(B.nmBairroSacado) = (select left(bairro, 50) from E)
                and trim(B.nmCidadeSacado) = (select left(cidade, 30) from E)
                and B.vlDocumento = F.vlFatura
                and B.dtVencimento::date = F.dtVencimento::date, false) as confere
  from F
  left join fnPagadorUltimoBoleto((select coalesce(array_agg(idFatura), '{}') from F)) B on B.idFatura = F.idFatura
 order by F.dtVencimento, F.dtVencimentoOriginal, F.idFatura)"),
                           m_conn,
                           {{QStringLiteral("contrato"), m_idContrato},
                            {QStringLiteral("inicio"), m_periodo.inicio},
                            {QStringLiteral("depois"), m_periodo.fim.addDays(1)},
                            {QStringLiteral("logradouro"), pagador.idLogradouro},
                            {QStringLiteral("nome"), pagador.nome.trimmed()},
                            {QStringLiteral("documento"), somenteDigitos(pagador.documento)},
                            {QStringLiteral("numero"), pagador.numero.trimmed()}});
    QList<FaturaCarne> out;
    for (; !q->eof(); q->next()) {
        FaturaCarne f;
        f.idFatura = q->fieldByName(QStringLiteral("idFatura")).asInteger();
        f.cdReferencia = q->fieldByName(QStringLiteral("cdReferencia")).asString().trimmed();
        f.dtVencimento = q->fieldByName(QStringLiteral("dtVencimento")).asDate();
        f.paga = q->fieldByName(QStringLiteral("paga")).asBoolean();
        f.idBancoBoleto = q->fieldByName(QStringLiteral("idBancoBoleto")).asInteger();
        f.idBoleto = q->fieldByName(QStringLiteral("idBoleto")).asInteger();
        f.boletoConfere = q->fieldByName(QStringLiteral("confere")).asBoolean();
        out.append(f);
    }
    return out;
}

// Stops at the first fee that fails. With no fee left to check, because the period is empty, paid
// or already due, the answer is true, and GravaCarneNovo then neither cancels nor issues boletos.
bool TReposicaoBoletos::BoletosDoPeriodoIguais(const PagadorCarne &pagador, const QDate &hoje)
{
    for (const FaturaCarne &f : Faturas(pagador))
        if (!f.paga && f.dtVencimento > hoje && !f.boletoConfere)
            return false;
    return true;
}

// Returns how many boletos were really cancelled. The first reported failure throws, leaving the
// fees after it untried; the cancellations already made depend on the caller's transaction to be
// undone.
int TReposicaoBoletos::CancelaBoletosDoPeriodo(const PagadorCarne &pagador, bool todos)
{
    int n = 0;
    for (const FaturaCarne &f : Faturas(pagador)) {
        if (f.paga || f.idBoleto <= 0 || (!todos && f.boletoConfere))
            continue;
        // A boleto the bank never received nor was printed leaves nothing to cancel: the routine answers
        // false and says nothing, and the request goes on. Only a reported failure stops it.
        TAvisosGuardados avisos;
        // `avisos` is created anew for each fee, so the text tested below can only come from this
        // boleto and not from an earlier one.
        if (banking::CancelaBoletoUnificado(f.idBancoBoleto, f.idBoleto, avisos))
            ++n;
        else if (!avisos.erro.isEmpty())
            throw db::DbError(QStringLiteral("Não foi possível cancelar o boleto da fatura %1.\r%2").arg(f.cdReferencia, avisos.erro));
    }
    return n;
}

// Works on fee ids alone and does not filter out paid fees, so it needs no payer and does not go
// through Faturas. The ids go to the billing routine in one call, and its failure is thrown to
// stop the save.
void TReposicaoBoletos::CancelaDebitosDoPeriodo()
{
    QList<int> ids;
    auto q = db::NovaQuery(QStringLiteral("select F.idFatura from vwFaturaComAcordo F"
                                          " where not coalesce(F.flExcluida, false) and F.idTipoFatura = 2 and F.idContrato = :c"
                                          "   and F.dtVencimento >= :i and F.dtVencimento < :d"),
                           m_conn,
                           {{QStringLiteral("c"), m_idContrato}, {QStringLiteral("i"), m_periodo.inicio},
                            {QStringLiteral("d"), m_periodo.fim.addDays(1)}});
    for (; !q->eof(); q->next())
        ids << q->fieldByName(QStringLiteral("idFatura")).asInteger();
    // A period without fees is a normal case and must not reach the billing routine or be taken
    // for a failure.
    if (ids.isEmpty())
        return;
    QString erro;
    if (!billing::CancelaDebitosDasFaturas(ids, erro))
        throw db::DbError(erro.isEmpty() ? QStringLiteral("Não foi possível cancelar os débitos automáticos do período.") : erro);
}

// A recurrence may be linked to several fees of the period; the grouping returns it once, so it is
// not cancelled twice at the gateway. One linked to fees due in March and April comes out a single
// time, placed by its March date, with the id deciding ties.
QList<int> TReposicaoBoletos::RecorrenciasAbertas()
{
    QList<int> out;
    auto q = db::NovaQuery(QStringLiteral(R"(
select R.idRecorrencia, min(F.dtVencimento) as primeiro
  from vwFaturaComAcordo F
  join cntFaturaRecorrencia FR on FR.idFatura = F.idFatura
  join cntRecorrencia R on R.idRecorrencia = FR.idRecorrencia
 where not coalesce(F.flExcluida, false) and F.idTipoFatura = 2 and F.idContrato = :c
   and F.dtVencimento >= :i and F.dtVencimento < :d and R.dtCancelado is null
 group by R.idRecorrencia
 order by 2, 1)"),
                           m_conn,
                           {{QStringLiteral("c"), m_idContrato}, {QStringLiteral("i"), m_periodo.inicio},
                            {QStringLiteral("d"), m_periodo.fim.addDays(1)}});
    for (; !q->eof(); q->next())
        out << q->fieldByName(QStringLiteral("idRecorrencia")).asInteger();
    return out;
}

// Static because it needs only the ids gathered before the commit. An empty message means success.
QStringList TReposicaoBoletos::CancelaRecorrencias(const QList<int> &recorrencias)
{
    QStringList falhas;
    for (int id : recorrencias) {
        QString msg;
        try {
            // The exception is turned into the message of this recurrence, so one failure does not
            // keep the following ones from being tried. At this point the save is committed and
            // throwing could no longer undo it.
            billing::CancelaRecorrenciaCartao(id, msg);
        } catch (const std::exception &e) {
            msg = QString::fromUtf8(e.what());
        }
        if (!msg.isEmpty())
            falhas << QStringLiteral("Recorrência %1: %2").arg(id).arg(msg);
    }
    return falhas;
}

// Reads the fees again instead of receiving them, so it sees the boletos as they stand after the
// cancellations. A fee due today is left out, the same limit BoletosDoPeriodoIguais uses; the two
// must stay alike, or the comparison would announce work that is not done here.
QStringList TReposicaoBoletos::GeraBoletosDoPeriodo(const PagadorCarne &pagador, const QDate &hoje)
{
    QList<banking::PedidoBoleto> pedidos;
    // Filled in step with `pedidos`: index i in both lists is the same fee. The results are
    // matched by that position further down, so a fee skipped in one must be skipped in the other.
    QList<FaturaCarne> faturas;
    for (const FaturaCarne &f : Faturas(pagador)) {
        if (f.paga || f.dtVencimento <= hoje || f.boletoConfere)
            continue;
        banking::PagadorBoleto p;
        p.idLogradouro = pagador.idLogradouro;
        p.flPessoaFisica = pagador.pessoaFisica;
        p.nmSacado = pagador.nome.trimmed();
        p.cdCPFCNPJ = somenteDigitos(pagador.documento);
        p.nnEndereco = pagador.numero.trimmed();
        p.idFilial = pagador.idFilial;
        pedidos.append(banking::PedidoBoleto(p, f.idFatura));
        faturas.append(f);
    }
    QStringList falhas;
    if (pedidos.isEmpty())
        return falhas;
    // Formats one failure, for example "03/2024 (10/03/2024): text".
    auto linha = [](const FaturaCarne &f, const QString &erro) {
        return QStringLiteral("%1 (%2): %3").arg(f.cdReferencia, f.dtVencimento.toString(QStringLiteral("dd/MM/yyyy")), erro);
    };
    QList<banking::ResultadoBoleto> r;
    try {
        if (pagador.idBanco == banking::BancoFin5 || pagador.idBanco == banking::BancoFinBV || pagador.idBanco == banking::BancoFin7) {
            // The web-API accounts issue one boleto per call.
            for (const banking::PedidoBoleto &p : pedidos) {
                banking::ResultadoBoleto x;
                x.ok = banking::GeraBoletoUnificado(pagador.idBanco, p.idFatura, p.idLogradouro, p.flPessoaFisica, p.nmSacado,
                                                    p.cdCPFCNPJ, p.nnEndereco, p.idFilial, QStringLiteral("BOLETO ADM"), x.erro);
                r.append(x);
            }
        } else {
            // Other banks take the requests as one batch, and the results are expected in the
            // order of the requests.
            r = banking::GeraBoletosEmLote(pagador.idBanco, pedidos);
        }
    } catch (const std::exception &e) {
        // No result list can be relied on after an exception, so its text is reported for each
        // requested fee.
        for (const FaturaCarne &f : faturas)
            falhas << linha(f, QString::fromUtf8(e.what()));
        return falhas;
    }
    for (int i = 0; i < faturas.size(); ++i) {
        // The list may be shorter than the requests; a fee without a result counts as failed. With
        // three requests and an empty list, three lines come out, each with the fallback text.
        const bool ok = i < r.size() && r[i].ok;
        if (!ok)
            falhas << linha(faturas[i], i < r.size() && !r[i].erro.isEmpty() ? r[i].erro
                                                                            : QStringLiteral("banco do contrato não emite boletos"));
    }
    return falhas;
}

// An unknown contract gives the default struct: empty texts, zero ids and pessoaFisica true.
// Callers get no error, so an empty document can mean either a missing contract or a holder
// without one.
PagadorCarne PagadorDoContrato(db::Connection *conn, int idContrato)
{
    PagadorCarne p;
    auto q = db::NovaQuery(QStringLiteral(
        "select P.nmPessoa, P.cdCPF, coalesce(P.flPessoaFisica, true) as flPessoaFisica, C.idLogradouroCobra,"
        "       C.nnEnderecoCobra, C.idFilial, fnRetornaBancoContrato(C.idContrato) as idBanco"
        "  from cntContrato C join tbgPessoa P on P.idPessoa = C.idPessoa where C.idContrato = :c"),
                           conn, {{QStringLiteral("c"), idContrato}});
    if (q->eof())
        return p;
    p.nome = q->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
    p.documento = somenteDigitos(q->fieldByName(QStringLiteral("cdCPF")).asString());
    p.pessoaFisica = q->fieldByName(QStringLiteral("flPessoaFisica")).asBoolean();
    p.idLogradouro = q->fieldByName(QStringLiteral("idLogradouroCobra")).asInteger();
    p.numero = q->fieldByName(QStringLiteral("nnEnderecoCobra")).asString().trimmed();
    p.idFilial = q->fieldByName(QStringLiteral("idFilial")).asInteger();
    p.idBanco = q->fieldByName(QStringLiteral("idBanco")).asInteger();
    return p;
}

// Ids of zero or less, as when the contract has no billing street, are answered without a query.
QString CepDoLogradouro(db::Connection *conn, int idLogradouro)
{
    if (idLogradouro <= 0)
        return QString();
    return somenteDigitos(db::Volte(QStringLiteral("select cdCEP from tbgLogradouro where idLogradouro = :l"), QStringLiteral("cdCEP"),
                             {{QStringLiteral("l"), idLogradouro}}, QVariant(), conn)
                       .toString());
}

// Counts digits and ignores other characters, so "01310-100" is complete with its 8 digits and
// "1310100" is not, with 7. The length of the text does not matter.
bool CepBoletoCompleto(const QString &cep)
{
    int n = 0;
    for (const QChar ch : cep)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            ++n;
    return n == 8;
}

// max() over no rows still returns one row holding null, which toDate() turns into the invalid
// date.
QDate UltimaImpressaoContrato(db::Connection *conn, int idContrato)
{
    return db::Volte(QStringLiteral("select max(dtEvento) as d from cntEventoContrato where idContrato = :c and idTipoEvento = 15"),
                     QStringLiteral("d"), {{QStringLiteral("c"), idContrato}}, QVariant(), conn)
        .toDate();
}

// Fills the form values that GravaCarneNovo later reads back, after the user may have changed
// them.
void CarregaCarne(DadosSolicitacao &d, const ContextoSolicitacao &c)
{
    // The server's date comes first so that a wrong clock on the workstation does not change the
    // proposed month; the local date is only a fallback.
    const QDate hoje = c.dataServidor.isValid() ? c.dataServidor : QDate::currentDate();
    d.carne.refInicial = hoje.toString(QStringLiteral("MM/yyyy"));
    const QDate ate = db::Volte(QStringLiteral("select vlData from cntParametro where idParametro = 3"), QStringLiteral("vlData"), {},
                                QVariant(), c.conn)
                          .toDate();
    // Without a usable date the final month stays empty, and PeriodoDasReferencias rejects an
    // empty text, so the user has to type one before the request can be saved.
    d.carne.refFinal = ate.isValid() ? ate.toString(QStringLiteral("MM/yyyy")) : QString();
    d.carne.boleto = db::Volte(QStringLiteral("select coalesce(flGeraBoleto, false) as b from cntContrato where idContrato = :c"),
                               QStringLiteral("b"), {{QStringLiteral("c"), c.idContrato}}, false, c.conn)
                         .toBool();
    const PagadorCarne p = PagadorDoContrato(c.conn, c.idContrato);
    d.carne.cpfCnpjBoleto = p.documento;
    // Besides opening the field, this flag decides in GravaCarneNovo whether the typed document is
    // written to the holder's registration.
    d.carne.cpfBoletoEditavel = p.documento.isEmpty();
    d.carne.cepBoleto = CepDoLogradouro(c.conn, p.idLogradouro);
}

// The order matters: the booklet row, the holder's document, the cancellations, then the queue for
// after the commit. It must run inside the save's transaction, because a throw at a later step
// relies on the rollback to remove what the earlier ones wrote.
void GravaCarneNovo(GravadorSolicitacao &g, int idSolicitacao)
{
    const ContextoSolicitacao &c = g.contexto();
    const DadosCarne &k = g.dados().carne;
    g.chama(QStringLiteral("SPIcpdCarne3"), {{QStringLiteral("cdRefInicial"), k.refInicial},
                                             {QStringLiteral("cdRefFinal"), k.refFinal},
                                             {QStringLiteral("idSolicitacao"), idSolicitacao},
                                             {QStringLiteral("flCarne"), !k.boleto},
                                             {QStringLiteral("nmLoginConectado"), c.sessao ? c.sessao->nmLogin : QString()},
                                             {QStringLiteral("idContrato"), c.idContrato},
                                             {QStringLiteral("idCarne"), QVariant(), db::ParamDir::Out},
                                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    const PeriodoCarne periodo = PeriodoDasReferencias(k.refInicial, k.refFinal);
    // Checked here although the TReposicaoBoletos constructor checks it too, so that an invalid
    // period stops the save before the holder's document is changed.
    if (!periodo.valido())
        throw db::DbError(QStringLiteral("A Referência Final não pode ser anterior à Referência Inicial!"));
    PagadorCarne pagador = PagadorDoContrato(c.conn, c.idContrato);
    if (k.boleto) {
        // A document that the registry already had is not overwritten; the typed one is written
        // only when the field was opened because none existed.
        if (k.cpfBoletoEditavel) {
            const int idPessoa = db::Volte(QStringLiteral("select idPessoa from cntContrato where idContrato = :c"),
                                           QStringLiteral("idPessoa"), {{QStringLiteral("c"), c.idContrato}}, 0, c.conn)
                                     .toInt();
            g.chama(QStringLiteral("SPUAlteraCPF_Titular"), {{QStringLiteral("idPessoa"), idPessoa},
                                                              {QStringLiteral("cdCPF"), somenteDigitos(k.cpfCnpjBoleto)},
                                                              {QStringLiteral("flPessoaFisica"), c.flPessoaFisica},
                                                              {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        }
        // The comparison and the new boletos use the document of the request, whether or not it
        // was just registered. For a booklet the registry's value stays.
        pagador.documento = somenteDigitos(k.cpfCnpjBoleto);
    }
    const QDate hoje = c.dataServidor.isValid() ? c.dataServidor : QDate::currentDate();
    TReposicaoBoletos r(c.conn, c.idContrato, periodo);
    const bool iguais = k.boleto && r.BoletosDoPeriodoIguais(pagador, hoje);
    if (!iguais)
        r.CancelaBoletosDoPeriodo(pagador, !k.boleto);
    r.CancelaDebitosDoPeriodo();
    // The ids are read now and carried to the queued step, which cancels exactly this list.
    const QList<int> recorrencias = r.RecorrenciasAbertas();
    // Plain copies for the lambda, which runs after this function has returned: `c`, `k` and `r`
    // must not be captured by reference. The connection is held as a pointer and has to be still
    // open then.
    const int idContrato = c.idContrato;
    const bool gera = k.boleto && !iguais;
    db::Connection *conn = c.conn;
    g.aposCommit([conn, idContrato, periodo, pagador, recorrencias, gera, hoje] {
        QStringList falhas = TReposicaoBoletos::CancelaRecorrencias(recorrencias);
        if (gera) {
            // A new object is built because `r` no longer exists. The heading is added only when
            // some boleto failed, so an empty list means that everything went through.
            const QStringList b = TReposicaoBoletos(conn, idContrato, periodo).GeraBoletosDoPeriodo(pagador, hoje);
            if (!b.isEmpty())
                falhas << QStringLiteral("Boletos não gerados:") << b;
        }
        return falhas;
    });
}

// Changes only the request's stored booklet data; debits and recurrences are left as they are too.
// Does nothing when the request has no booklet block.
void GravaCarneCorrecao(GravadorSolicitacao &g, int idSolicitacao)
{
    const DadosCarne &k = g.dados().carne;
    if (!k.carne)
        return;
    g.chama(QStringLiteral("SPUcpdCarne2"), {{QStringLiteral("cdRefInicial"), k.refInicial},
                                             {QStringLiteral("cdRefFinal"), k.refFinal},
                                             {QStringLiteral("idSolicitacao"), idSolicitacao},
                                             {QStringLiteral("flCarne"), !k.boleto},
                                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

} // namespace backoffice
