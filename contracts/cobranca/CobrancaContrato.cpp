/*
 * Reads contracts and their invoices from the database and works on how they are charged: boletos,
 * automatic debits, card recurrences, adhesion invoices and receipts. LeContrato and LeFaturas
 * fill plain records that the other functions take as input, so those functions see the data as it
 * was when read. The Recusa functions return the message that refuses an action, or an empty
 * string to let it go on, and they do not act themselves. The period functions share abreJanela,
 * which picks the monthly invoices between two "mm/yyyy" references and throws when a reference is
 * not a month. Bank and card work is passed on to the banking and billing modules.
 */
#include "contracts/cobranca/CobrancaContrato.h"

#include "banking/Boletos.h"
#include "billing/debito/DebitoAutomatico.h"
#include "billing/lancamento/CanaisDeCobranca.h"
#include "billing/recorrencia/RecorrenciaCartao.h"
#include "core/SessaoUsuario.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QHash>
#include <exception>

namespace cobranca {

namespace {

// Writes the ids as a PostgreSQL array literal, so a whole list travels as one bound value: 7, 8
// and 9 become "{7,8,9}". An empty list gives "{}", which "= any" matches with no row.
QString arrayDeIds(const QList<int> &ids)
{
    QStringList t;
    for (int id : ids)
        t << QString::number(id);
    return QStringLiteral("{%1}").arg(t.join(QLatin1Char(',')));
}

// First and last day of the window "mm/yyyy" .. "mm/yyyy"; false when a month is not one.
bool janela(const QString &RefInicial, const QString &RefFinal, QDate &de, QDate &ate)
{
    // Both months are read as their first day, so "13/2024" fails as a date. de is written even
    // when the function then returns false, so callers may use the dates only after a true result.
    de = QDate::fromString(QStringLiteral("01/") + RefInicial.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QDate fim = QDate::fromString(QStringLiteral("01/") + RefFinal.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!de.isValid() || !fim.isValid())
        return false;
    // Going one month on and one day back finds the last day whatever the month's length:
    // "02/2024" gives 01/02/2024, then 01/03/2024, then 29/02/2024.
    ate = fim.addMonths(1).addDays(-1);
    return true;
}

// The contract's monthly invoices of the window, with the columns asked, joined as given.
void abreJanela(db::Query &q, const QString &colunas, const QString &juncao, const ContratoCobranca &c,
                const QString &RefInicial, const QString &RefFinal, const QVariantMap &extras = {})
{
    // Throws on a bad reference instead of opening an empty result, because the callers read an
    // empty result as "nothing to cancel" or "changed". A window whose end comes before its start
    // is not an error: it simply matches no invoice.
    QDate de, ate;
    if (!janela(RefInicial, RefFinal, de, ate))
        throw std::runtime_error("Referências inválidas.");
    // colunas and juncao go into the SQL text as they are, so they must be fixed text from this
    // code; values go through bind or extras. The cast of dtVencimento to date drops the time of
    // day, so an invoice due during the last day still falls inside the window. Callers may rely
    // on the order by due date, then id.
    q.setSQL(QStringLiteral("select %1 from cntFatura F %2"
                            " where F.idContrato = :c and not F.flExcluida and F.idTipoFatura = 2"
                            "   and F.dtVencimento::date between :de and :ate"
                            " order by F.dtVencimento, F.idFatura")
                 .arg(colunas, juncao));
    q.bind(QStringLiteral("c"), c.idContrato).bind(QStringLiteral("de"), de).bind(QStringLiteral("ate"), ate);
    q.bind(extras);
    q.open();
}

// Trims what it reads, so the comparisons in ConfereBoletosDoPeriodo are not upset by padding
// around stored texts.
QString campo(const db::Query &q, const char *nome) { return q.fieldByName(QString::fromLatin1(nome)).asString().trimmed(); }

} // namespace

// Returns the invoices in the order of the ids given, not in the order the database finds them. An
// id with no invoice is left out without an error, so the result can be shorter than the request,
// and an id given twice comes back twice.
QList<FaturaMarcada> LeFaturas(const QList<int> &idFaturas)
{
    QList<FaturaMarcada> r;
    if (idFaturas.isEmpty())
        return r;
    db::Query q;
    // The left joins keep an invoice that has no boleto, debit or recurrence. cdCartao starts with
    // "REC. " whenever a recurrence exists, even one without a card number, so it is empty only
    // when there is none.
    q.setSQL(QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.dtVencimento, F.dtPago, F.vlFatura, F.vlPago,"
        " B.idBancoBoleto, B.idBoleto, B.nnNossoNumero, B.nmBancoBoleto,"
        " D.idBancoDebito, D.idDebito, D.cdContaBancoDebito, D.nmBancoDebito,"
        " case when R.idRecorrencia is not null then 'REC. ' || coalesce(trim(R.cdNumeroCartao), '') end as cdCartao"
        " from cntFatura F"
        " left join vwBoletoAtualFatura B on B.idFatura = F.idFatura"
        " left join vwUltimoDebitoUnificado D on D.idFatura = F.idFatura"
        " left join vwUltimaRecorrencia R on R.idFatura = F.idFatura"
        " where F.idFatura = any (cast(:ids as integer[]))"));
    q.bind(QStringLiteral("ids"), arrayDeIds(idFaturas));
    q.open();
    // The query has no order by, so the rows are first kept by id and then picked in the order
    // asked. Should a join yield two rows for one invoice, the later one replaces the earlier and
    // the invoice still appears once.
    QHash<int, FaturaMarcada> lidas;
    for (q.first(); !q.eof(); q.next()) {
        FaturaMarcada f;
        f.idFatura = q.fieldByName(QStringLiteral("idFatura")).asInteger();
        f.cdReferencia = campo(q, "cdReferencia");
        f.dtVencimento = q.fieldByName(QStringLiteral("dtVencimento")).asDate();
        // An unpaid invoice keeps an invalid dtPago; MontaRecibo relies on that to tell paid from
        // unpaid.
        if (!q.fieldByName(QStringLiteral("dtPago")).isNull())
            f.dtPago = q.fieldByName(QStringLiteral("dtPago")).asDateTime();
        f.vlFatura = util::Dinheiro::deVariant(q.value(QStringLiteral("vlFatura")));
        f.vlPago = util::Dinheiro::deVariant(q.value(QStringLiteral("vlPago")));
        f.idBancoBoleto = q.fieldByName(QStringLiteral("idBancoBoleto")).asInteger();
        f.idBoleto = q.fieldByName(QStringLiteral("idBoleto")).asInteger();
        f.nnNossoNumero = campo(q, "nnNossoNumero");
        f.nmBancoBoleto = campo(q, "nmBancoBoleto");
        f.idBancoDebito = q.fieldByName(QStringLiteral("idBancoDebito")).asInteger();
        f.idDebito = q.fieldByName(QStringLiteral("idDebito")).asInteger();
        f.ContaDebito = campo(q, "cdContaBancoDebito");
        f.nmBancoDebito = campo(q, "nmBancoDebito");
        f.cdCartao = campo(q, "cdCartao");
        lidas.insert(f.idFatura, f);
    }
    for (int id : idFaturas)
        if (lidas.contains(id))
            r << lidas.value(id);
    return r;
}

// An unknown id gives back a default record without filling idContrato, so callers have to check
// for that rather than expect an exception.
ContratoCobranca LeContrato(int idContrato)
{
    db::Query q;
    // The person is left joined, so a contract still loads when its person is not found.
    // isConvenio is not a stored flag: it is true when the contract has an idConvenioEmpresa, and
    // LancaFaturaAdesao uses it to discount the plan.
    q.setSQL(QStringLiteral(
        "select C.idContrato, C.cdContrato, coalesce(C.idFilial, 0) as idFilial, coalesce(C.idStatus, 0) as idStatus,"
        " coalesce(fnRetornaBancoContrato(C.idContrato), 0) as idBancoContratoFilial,"
        " coalesce(C.idLogradouroCobra, 0) as idLogradouroCobra, C.nnEnderecoCobra, P.nmPessoa,"
        " coalesce(P.flPessoaFisica, true) as flPessoaFisica,"
        " case when P.flPessoaFisica then P.cdCPF else P.cdCNPJ end as cdCPFCNPJ,"
        " C.flGeraBoleto, C.flGeraDebito, C.flGeraRecorrencia, C.idConvenioEmpresa is not null as isConvenio"
        " from cntContrato C left join vwPessoa P on P.idPessoa = C.idPessoa where C.idContrato = :c"));
    q.bind(QStringLiteral("c"), idContrato);
    q.open();
    ContratoCobranca c;
    if (q.isEmpty())
        return c;
    c.idContrato = idContrato;
    c.cdContrato = campo(q, "cdContrato");
    c.idFilial = q.fieldByName(QStringLiteral("idFilial")).asInteger();
    c.idStatus = q.fieldByName(QStringLiteral("idStatus")).asInteger();
    c.idBancoContratoFilial = q.fieldByName(QStringLiteral("idBancoContratoFilial")).asInteger();
    c.idLogradouroCobra = q.fieldByName(QStringLiteral("idLogradouroCobra")).asInteger();
    c.nnEnderecoCobra = campo(q, "nnEnderecoCobra");
    c.nmPessoa = campo(q, "nmPessoa");
    c.flPessoaFisica = q.fieldByName(QStringLiteral("flPessoaFisica")).asBoolean();
    c.cdCPFCNPJ = campo(q, "cdCPFCNPJ");
    c.flGeraBoleto = q.fieldByName(QStringLiteral("flGeraBoleto")).asBoolean();
    c.flGeraDebito = q.fieldByName(QStringLiteral("flGeraDebito")).asBoolean();
    c.flGeraRecorrencia = q.fieldByName(QStringLiteral("flGeraRecorrencia")).asBoolean();
    c.isConvenio = q.fieldByName(QStringLiteral("isConvenio")).asBoolean();
    return c;
}

// ------------------------------------------------------------------------------------------------ channels

QString RecusaGerarBoletos(const QList<FaturaMarcada> &faturas, int idBanco, const QDateTime &agora)
{
    // The whole selection is scanned before answering, so an existing boleto is reported ahead of
    // an existing debit whatever the order of the rows. One blocked invoice refuses the whole
    // selection.
    bool comBoleto = false, comDebito = false;
    for (const FaturaMarcada &f : faturas) {
        // A boleto number on an invoice due in 2016 or earlier does not block a new boleto; a
        // debit account, on the next line, blocks whatever the due date.
        comBoleto = comBoleto || (!f.nnNossoNumero.isEmpty() && f.dtVencimento.year() > 2016);
        comDebito = comDebito || !f.ContaDebito.isEmpty();
    }
    if (comBoleto)
        return QStringLiteral("Já existe boleto lançado para alguma fatura selecionada. Você deve Cancelar o boleto"
                              " existente para poder gerar um novo.");
    if (comDebito)
        return QStringLiteral("Já existe Débito Automático lançado para alguma fatura selecionada.");
    QDate menor;
    for (const FaturaMarcada &f : faturas) {
        const QString r = f.cdReferencia;
        // Only the shape is tested: seven characters with a slash in third place, as in "05/2024".
        // The months themselves are not checked here.
        if (r.size() != 7 || r.at(2) != QLatin1Char('/'))
            return QStringLiteral("Boleto é permitido apenas para mensalidades!");
        // Keeps the earliest due date, so the date test below holds for all the invoices once it
        // holds for this one.
        if (!menor.isValid() || f.dtVencimento < menor)
            menor = f.dtVencimento;
    }
    // Bank 9 takes due dates from tomorrow on, the others from today on; nothing ticked is refused too.
    const QDateTime vencimento = menor.isValid() ? QDateTime(menor, QTime(0, 0)) : QDateTime();
    // The due date counts from midnight. At 14:00 on 10/05, an invoice due 10/05 is already past
    // for Grafeno and refused, while for other banks midnight plus 24 hours is 11/05 00:00, still
    // ahead, so it passes. One due 09/05 reaches only 10/05 00:00 and is refused for every bank.
    if (!vencimento.isValid() || (idBanco == banking::BancoGrafeno && vencimento < agora)
        || vencimento.addSecs(24 * 3600) < agora)
        return QStringLiteral("Tentativa inválida! Para gerar pagamentos a mensalidade deve ter um vencimento maior"
                              " do que a data de hoje!");
    return QString();
}

// Does not repeat the checks of RecusaGerarBoletos, so that one has to be asked first. Each
// invoice is tried on its own, and the result gathers the count of successes and one line of text
// for each failure.
ResultadoBoletos GeraBoletos(const ContratoCobranca &c, const QList<FaturaMarcada> &faturas, int idBanco)
{
    ResultadoBoletos r;
    for (const FaturaMarcada &f : faturas) {
        QString erro;
        bool ok = false;
        // The catch sits inside the loop so that an exception on one invoice becomes its failure
        // text and the remaining invoices are still tried.
        try {
            ok = banking::GeraBoletoUnificado(idBanco, f.idFatura, c.idLogradouroCobra, c.flPessoaFisica,
                                              c.nmPessoa.trimmed(), c.cdCPFCNPJ.trimmed(), c.nnEnderecoCobra.trimmed(),
                                              c.idFilial, QStringLiteral("BOLETO ADM"), erro);
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what()).trimmed();
        }
        if (ok) {
            ++r.gerados;
            continue;
        }
        // The dispatcher says nothing of a bank it has no boletos for.
        if (erro.trimmed().isEmpty())
            erro = idBanco > 0 ? QStringLiteral("O banco %1 do contrato ou da filial não tem convênio de boletos.").arg(idBanco)
                               : QStringLiteral("O contrato e a filial não têm banco de boletos definido.");
        r.falhas << QStringLiteral("Fatura %1: %2").arg(f.cdReferencia.trimmed(), erro.trimmed());
    }
    return r;
}

// Chooses between three outcomes: all done, some done, none done. With 2 generated and 1 failure,
// the text says 2 were generated and then lists the failed invoice after a blank line.
QString ResultadoBoletos::Mensagem() const
{
    if (falhas.isEmpty())
        return gerados == 1 ? QStringLiteral("Boleto gerado com sucesso!")
                            : QStringLiteral("%1 boletos gerados com sucesso!").arg(gerados);
    QString t = gerados > 0 ? QStringLiteral("%1 boleto(s) gerado(s); não foi possível gerar os demais:").arg(gerados)
                            : QStringLiteral("Não foi possível gerar o(s) boleto(s):");
    return t + QStringLiteral("\r\r") + falhas.join(QLatin1Char('\r'));
}

// Returns how many cancellations the bank code confirmed, which can be lower than the number of
// invoices passed: rows without a boleto are skipped and refusals are not counted.
int CancelaBoletos(const QList<FaturaMarcada> &faturas)
{
    int feitos = 0;
    for (const FaturaMarcada &f : faturas) {
        // A row without a boleto has nothing to cancel; its bank comes from the boleto's own table.
        if (f.idBoleto <= 0 || f.idBancoBoleto <= 0)
            continue;
        if (banking::CancelaBoletoUnificado(f.idBancoBoleto, f.idBoleto))
            ++feitos;
    }
    return feitos;
}

int CancelaDebitos(const QList<FaturaMarcada> &faturas)
{
    int feitos = 0;
    for (const FaturaMarcada &f : faturas) {
        // The debit's bank name must be one billing recognises, otherwise the row is skipped; the
        // cancellation itself then goes by idBancoDebito, not by the name.
        if (f.idDebito <= 0 || billing::IdBancoDebitoDoNome(f.nmBancoDebito) == 0)
            continue;
        if (billing::CancelaDebitoAutomatico(f.idBancoDebito, f.idDebito))
            ++feitos;
    }
    return feitos;
}

// Finds one recurrence for the selection, leaving out cancelled ones. If the invoices belong to
// several, the lowest id is the one returned, so only that one is offered.
int RecorrenciaDasFaturas(const QList<int> &idFaturas)
{
    db::Query q;
    // min without a group by yields exactly one row even when nothing matches, with a null id in
    // that case, so no test for an empty result is needed.
    q.setSQL(QStringLiteral("select min(R.idRecorrencia) as id from cntFaturaRecorrencia FR"
                            " join cntRecorrencia R on R.idRecorrencia = FR.idRecorrencia"
                            " where R.dtCancelado is null and FR.idFatura = any (cast(:ids as integer[]))"));
    q.bind(QStringLiteral("ids"), arrayDeIds(idFaturas));
    q.open();
    return q.fieldByName(QStringLiteral("id")).asInteger();
}

QString PerguntaCancelaRecorrencia(int idRecorrencia)
{
    db::Query q;
    q.setSQL(QStringLiteral("select to_char(dtInicio, 'DD/MM/YYYY') as ini, to_char(dtFim, 'DD/MM/YYYY') as fim,"
                            " vlRecorrencia::text as vl from cntRecorrencia where idRecorrencia = :id"));
    q.bind(QStringLiteral("id"), idRecorrencia);
    q.open();
    // The three values go in through a single arg call, so a percent sign inside one of them is
    // not taken for a further placeholder.
    return QStringLiteral("ATENÇÃO: Recorrência selecionada: \n\n   Dt. Início: %1\n   Dt. Fim:    %2\n"
                          "   Valor:      R$ %3\n\nConfirma o cancelamento?")
        .arg(campo(q, "ini"), campo(q, "fim"), campo(q, "vl"));
}

// ------------------------------------------------------------------------------------------------ launch

DireitoLancamento DireitoDeLancar(const TSessaoUsuario &s)
{
    DireitoLancamento d;
    const QString normal = QString::number(OpLancarFaturas), restrito = QString::number(OpLancarFaturasRestrito);
    d.restrito = s.Permissoes.contains(restrito);
    d.pode = (s.Permissoes.contains(normal) || d.restrito) && !s.Negacoes.contains(normal);
    return d;
}

// Returns the reason not to launch, or an empty string. A contract without services is refused for
// everyone; the cancelled status and the anniversary services stop only restricted users.
QString RecusaLancamento(const ContratoCobranca &c, bool restrito)
{
    if (restrito && c.idStatus == 3)
        return QStringLiteral("Usuário sem permissão para lançar faturas para este contrato porque ele está Cancelado.");
    db::Query q;
    // One query gives both counts: all the services of the contract, and those among them flagged
    // flLancamentoAniversario. For a contract with none, both are 0.
    q.setSQL(QStringLiteral("select count(*) as qt, count(*) filter (where S.flLancamentoAniversario) as qtAniversario"
                            " from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
                            " where SC.idContrato = :c"));
    q.bind(QStringLiteral("c"), c.idContrato);
    q.open();
    if (q.fieldByName(QStringLiteral("qt")).asInteger() == 0)
        return QStringLiteral("Este contrato não possui serviços! Você deve cadastrá-los na aba 'Serviços do Contrato'.");
    if (restrito && q.fieldByName(QStringLiteral("qtAniversario")).asInteger() > 0)
        return QStringLiteral("Este contrato possui produto de reajuste no mês da adesão. Solicite o lançamento ao CPD"
                              " QUIETARA.");
    return QString();
}

void MesesPropostos(const ContratoCobranca &c, bool restrito, const QString &dtAdesaoDigitada, const QDate &hoje,
                    QDate &inicio, QDate &fim)
{
    // Cleared first because an unrestricted user gets no proposed end month; an invalid fim is the
    // answer in that case, not an error.
    fim = QDate();
    if (!restrito) {
        // The date is taken as typed on the screen, so it may be blank or incomplete; today stands
        // in for it then.
        inicio = QDate::fromString(dtAdesaoDigitada.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!inicio.isValid())
            inicio = hoje;
        return;
    }
    db::Query q;
    q.setSQL(QStringLiteral("select max(dtVencimento)::date as ultimo from cntFatura"
                            " where idContrato = :c and not flExcluida and idTipoFatura = 2"));
    q.bind(QStringLiteral("c"), c.idContrato);
    q.open();
    const QDate ultimo = q.fieldByName(QStringLiteral("ultimo")).asDate();
    // The run goes on from the month after the last monthly invoice: a last due date of 31/01/2025
    // gives 28/02/2025, since addMonths falls back to the last day of a shorter month. A contract
    // with no monthly invoice starts today.
    inicio = ultimo.isValid() ? ultimo.addMonths(1) : hoje;
    // The restricted proposal ends in December of the current year, given as the first day of that
    // month.
    fim = QDate(hoje.year(), 12, 1);
}

// True means that launching is held to the months after the last paid one. The user's permission
// settles it before the database is asked.
bool AposUltimaPaga(int idFilial, const TSessaoUsuario &s)
{
    if (s.Permissoes.contains(QString::number(OpLancarAntesDaUltimaPaga)))
        return false;
    // A branch whose period holds today launches every month asked.
    db::Query q;
    // A missing start or end date is replaced by now(), which passes its own comparison, so a
    // period without an end stays open. One matching period is enough to lift the limit.
    q.setSQL(QStringLiteral("select count(*) as qt from cntFaturaFilialAposUltimaPaga where idFilial = :f"
                            " and coalesce(dtInicio, now()) <= now() and coalesce(dtFinal, now()) >= now()"));
    q.bind(QStringLiteral("f"), idFilial);
    q.open();
    return q.fieldByName(QStringLiteral("qt")).asInteger() == 0;
}

// Tells whether the boletos of the window still match the contract and its invoices. The inner
// join means that only invoices with a boleto are compared, and a bad reference throws from
// abreJanela.
bool ConfereBoletosDoPeriodo(const ContratoCobranca &c, const QString &RefInicial, const QString &RefFinal)
{
    db::Query q;
    abreJanela(q,
               QStringLiteral("F.idFatura, F.vlFatura, F.dtVencimento::date as dtFatura, B.dtVencimento::date as dtBoleto,"
                              " B.vlDocumento, B.nmSacado, B.cdCPFSacado, B.nnEnderecoSacado, B.nmEnderecoSacado,"
                              " B.nmBairroSacado, B.nmCidadeSacado, E.nmLogradouro, E.nmBairro, E.nmCidade"),
               QStringLiteral("join vwBoletoAtualFatura B on B.idFatura = F.idFatura"
                              " left join vwEndereco E on E.idLogradouro = :logradouro"),
               c, RefInicial, RefFinal, {{QStringLiteral("logradouro"), c.idLogradouroCobra}});
    // Stored values against stored and shown values, texts trimmed; no boleto counts as changed.
    bool iguais = !q.isEmpty();
    // Stops at the first difference, since one outdated boleto is enough to answer false. The
    // sacado's name, document and number are compared with the record passed in, which may hold
    // values not yet saved, while street, district and city come from the address joined by
    // idLogradouroCobra.
    for (q.first(); !q.eof() && iguais; q.next()) {
        iguais = campo(q, "nmSacado") == c.nmPessoa.trimmed() && campo(q, "cdCPFSacado") == c.cdCPFCNPJ.trimmed()
                 && campo(q, "nnEnderecoSacado") == c.nnEnderecoCobra.trimmed()
                 && campo(q, "nmEnderecoSacado") == campo(q, "nmLogradouro")
                 && campo(q, "nmBairroSacado") == campo(q, "nmBairro") && campo(q, "nmCidadeSacado") == campo(q, "nmCidade")
                 && util::Dinheiro::deVariant(q.value(QStringLiteral("vlDocumento")))
                        == util::Dinheiro::deVariant(q.value(QStringLiteral("vlFatura")))
                 && q.fieldByName(QStringLiteral("dtBoleto")).asDate() == q.fieldByName(QStringLiteral("dtFatura")).asDate();
    }
    return iguais;
}

// A debit carries no address to compare, so only value and due date count. As with the boletos, a
// window without debits answers false.
bool ConfereDebitosDoPeriodo(const ContratoCobranca &c, const QString &RefInicial, const QString &RefFinal)
{
    db::Query q;
    abreJanela(q,
               QStringLiteral("F.idFatura, F.vlFatura, F.dtVencimento::date as dtFatura, D.vlDocumento,"
                              " D.dtVencimento::date as dtDebito"),
               QStringLiteral("join vwUltimoDebitoUnificado D on D.idFatura = F.idFatura"), c, RefInicial, RefFinal);
    bool iguais = !q.isEmpty();
    for (q.first(); !q.eof() && iguais; q.next())
        iguais = util::Dinheiro::deVariant(q.value(QStringLiteral("vlDocumento")))
                     == util::Dinheiro::deVariant(q.value(QStringLiteral("vlFatura")))
                 && q.fieldByName(QStringLiteral("dtDebito")).asDate() == q.fieldByName(QStringLiteral("dtFatura")).asDate();
    return iguais;
}

// Compares the value alone, each invoice against the recurrence it is linked to. Cancelled
// recurrences are left out by the join, so a window that has only those answers false.
bool ConfereRecorrenciasDoPeriodo(const ContratoCobranca &c, const QString &RefInicial, const QString &RefFinal)
{
    db::Query q;
    abreJanela(q, QStringLiteral("F.idFatura, F.vlFatura, R.vlRecorrencia"),
               QStringLiteral("join cntFaturaRecorrencia FR on FR.idFatura = F.idFatura"
                              " join cntRecorrencia R on R.idRecorrencia = FR.idRecorrencia and R.dtCancelado is null"),
               c, RefInicial, RefFinal);
    bool iguais = !q.isEmpty();
    for (q.first(); !q.eof() && iguais; q.next())
        iguais = util::Dinheiro::deVariant(q.value(QStringLiteral("vlRecorrencia")))
                 == util::Dinheiro::deVariant(q.value(QStringLiteral("vlFatura")));
    return iguais;
}

// Collects the ids first and then goes through LeFaturas, because CancelaBoletos needs the bank
// and boleto ids that it fills in.
void CancelaBoletosDoPeriodo(const ContratoCobranca &c, const QString &RefInicial, const QString &RefFinal)
{
    db::Query q;
    abreJanela(q, QStringLiteral("F.idFatura"), QStringLiteral("join vwBoletoAtualFatura B on B.idFatura = F.idFatura"),
               c, RefInicial, RefFinal);
    QList<int> ids;
    for (q.first(); !q.eof(); q.next())
        ids << q.fieldByName(QStringLiteral("idFatura")).asInteger();
    CancelaBoletos(LeFaturas(ids));
}

void CancelaDebitosDoPeriodo(const ContratoCobranca &c, const QString &RefInicial, const QString &RefFinal)
{
    db::Query q;
    abreJanela(q, QStringLiteral("D.idBancoDebito, D.idDebito"),
               QStringLiteral("join vwUltimoDebitoUnificado D on D.idFatura = F.idFatura"), c, RefInicial, RefFinal);
    for (q.first(); !q.eof(); q.next())
        billing::CancelaDebitoAutomatico(q.fieldByName(QStringLiteral("idBancoDebito")).asInteger(),
                                         q.fieldByName(QStringLiteral("idDebito")).asInteger());
}

void CancelaRecorrenciasDoPeriodo(const ContratoCobranca &c, const QString &RefInicial, const QString &RefFinal)
{
    db::Query q;
    abreJanela(q, QStringLiteral("R.idRecorrencia"),
               QStringLiteral("join cntFaturaRecorrencia FR on FR.idFatura = F.idFatura"
                              " join cntRecorrencia R on R.idRecorrencia = FR.idRecorrencia and R.dtCancelado is null"),
               c, RefInicial, RefFinal);
    QList<int> feitas;
    for (q.first(); !q.eof(); q.next()) {
        const int id = q.fieldByName(QStringLiteral("idRecorrencia")).asInteger();
        // One recurrence covers many invoices and so comes back once per invoice. Twelve months on
        // the same card give twelve rows with the same id, and this test makes them a single
        // cancellation.
        if (feitas.contains(id))
            continue;
        feitas << id;
        QString msg;
        billing::CancelaRecorrenciaCartao(id, msg);
    }
}

// Returns the message of the recurrence call. An empty string also comes back when there was no
// approved adhesion card or no invoice to charge, so empty does not prove that a recurrence was
// created.
QString GeraRecorrenciaCartaoAdesao(const ContratoCobranca &c)
{
    // The adhesion's approved card sale of the contract's sale, when there is one.
    db::Query cartao;
    // Type 14 is the adhesion invoice that LancaFaturaAdesao writes when no migration fee is
    // asked. Of several approved sales, the one on the newest invoice gives the card.
    cartao.setSQL(QStringLiteral(
        "select fnTokenCartaoVendaDireta(VD.idVendaDireta) as dsTokenCartao, VD.dsCustomerId, VD.cdNumeroCartao, VD.nmTitularCartao, VD.dtValidadeCartao"
        " from cntFatura A"
        " join cntFaturaVendaDireta FVD on FVD.idFatura = A.idFatura"
        " join cntVendaDireta VD on VD.idVendaDireta = FVD.idVendaDireta"
        " join cntVendaDiretaTransacao T on T.idVendaDireta = VD.idVendaDireta and T.command = 'Sale'"
        " where A.idContrato = :c and A.idTipoFatura = 14 and not A.flExcluida and trim(T.responseCode) = '0'"
        " order by A.idFatura desc limit 1"));
    cartao.bind(QStringLiteral("c"), c.idContrato);
    cartao.open();
    if (cartao.isEmpty())
        return QString();
    billing::CanaisDeCobranca *canais = billing::canaisDeCobrancaDoPrograma();
    // Invoices are asked for the current year only, and first() and last() below need the list to
    // be non-empty.
    const QVector<billing::FaturaParaRecorrencia> faturas = canais->FaturasParaRecorrencia(c.idContrato, QDate::currentDate().year());
    // A recurrence is asked only for invoices.
    if (faturas.isEmpty())
        return QString();
    billing::PedidoRecorrencia p;
    p.idContrato = c.idContrato;
    p.idFilial = c.idFilial;
    p.dsCustomerId = campo(cartao, "dsCustomerId");
    p.dsTokenCartao = campo(cartao, "dsTokenCartao");
    p.cdNumeroCartao = campo(cartao, "cdNumeroCartao");
    p.nmTitularCartao = campo(cartao, "nmTitularCartao");
    p.dtValidadeCartao = campo(cartao, "dtValidadeCartao");
    // The invoices come by due date: the first starts the run, the last ends it and gives the value.
    QStringList ids{QStringLiteral("0")};
    // The list already starts with "0", so invoices 101 and 102 give "0, 101, 102". qtMensalidades
    // is therefore counted from faturas, which gives 2, and not from ids, which would give 3.
    for (const auto &f : faturas)
        ids << QString::number(f.idFatura);
    p.Faturas = ids.join(QStringLiteral(", "));
    p.qtMensalidades = faturas.size();
    p.vlMensalidade = faturas.last().vlMensalidades;
    p.dtInicio = faturas.first().dtInicio;
    p.dtFim = faturas.last().dtFim;
    QString msg;
    canais->GeraRecorrenciaCartao(p, msg);
    return msg;
}

// ------------------------------------------------------------------------------------------------ adhesion

ResultadoAdesao LancaFaturaAdesao(const ContratoCobranca &c, bool TaxaMigracao, const QDate &dtVencimento,
                                  const QDateTime &agora, int idFilialUsuario)
{
    ResultadoAdesao r;
    // Each distinct service of the contract once, with its adhesion price.
    db::Query q;
    q.setSQL(QStringLiteral("select S.idServico, S.vlAdesao, S.flUnico from cntServico S"
                            " where S.idServico in (select SC.idServico from cntServicoContrato SC where SC.idContrato = :c)"
                            " order by S.idServico"));
    q.bind(QStringLiteral("c"), c.idContrato);
    q.open();
    if (q.isEmpty()) {
        r.erro = QStringLiteral("Inclua pelo menos um Serviço antes de lançar a Fatura de Adesão!");
        return r;
    }
    QList<int> servicos;
    QList<util::Dinheiro> valores;
    // unico is the position of the plan in the two lists, not a service id. It holds the last one
    // found, so it may be used only after qtUnicos is known to be 1.
    int unico = -1, qtUnicos = 0;
    for (q.first(); !q.eof(); q.next()) {
        servicos << q.fieldByName(QStringLiteral("idServico")).asInteger();
        valores << util::Dinheiro::deVariant(q.value(QStringLiteral("vlAdesao")));
        if (q.fieldByName(QStringLiteral("flUnico")).asBoolean()) {
            unico = servicos.size() - 1;
            ++qtUnicos;
        }
    }
    util::Dinheiro total;
    for (const auto &v : valores)
        total += v;
    // An agreement contract does not pay its single plan's adhesion: that line is written at zero, and
    // the invoice is born settled when nothing is left to pay. A total that was 0 already is not settled.
    bool quitada = false;
    if (total > util::Dinheiro() && c.isConvenio) {
        if (qtUnicos != 1) {
            r.erro = QStringLiteral("O contrato tem convênio mas não tem um único plano (serviço único) para descontar"
                                    " da adesão. Confira os serviços do contrato.");
            return r;
        }
        // The total and the plan's line go down together so that the lines still add up to the
        // invoice. A plan of 100.00 with another service of 30.00 leaves 30.00 to pay, not
        // settled; the plan alone leaves 0.00 and is settled.
        total -= valores[unico];
        valores[unico] = util::Dinheiro();
        quitada = total == util::Dinheiro();
    }
    QStringList ids, vls;
    // The ids and values travel as two arrays matched by position, so both must be built in the
    // same loop and order.
    for (int i = 0; i < servicos.size(); ++i) {
        ids << QString::number(servicos[i]);
        vls << valores[i].paraSql();
    }
    try {
        const QVariantMap o = db::executaProc(
            QStringLiteral("SPIcntFatura_Adesao"),
            {{QStringLiteral("idContrato"), c.idContrato},
             {QStringLiteral("idTipoFatura"), TaxaMigracao ? 17 : 14},
             {QStringLiteral("dtVencimento"), dtVencimento},
             {QStringLiteral("vlFatura"), total.paraSql()},
             {QStringLiteral("flQuitada"), quitada},
             {QStringLiteral("dtPago"), agora},
             {QStringLiteral("idFilialBaixa"), idFilialUsuario},
             {QStringLiteral("idServicos"), QStringLiteral("{%1}").arg(ids.join(QLatin1Char(',')))},
             {QStringLiteral("vlServicos"), QStringLiteral("{%1}").arg(vls.join(QLatin1Char(',')))},
             {QStringLiteral("idFatura"), QVariant(), db::ParamDir::Out}});
        // Read only after the procedure has returned without an exception, so ok set to true goes
        // with an invoice id from the database.
        r.idFatura = o.value(QStringLiteral("idFatura")).toInt();
        r.vlFatura = total;
        r.ok = true;
    } catch (const std::exception &e) {
        r.erro = QStringLiteral("Erro: \n\n") + QString::fromStdString(e.what()).trimmed();
    }
    return r;
}

// ------------------------------------------------------------------------------------------------ receipt

DadosRecibo MontaRecibo(const QList<FaturaMarcada> &faturas)
{
    DadosRecibo d;
    QStringList refs, ids;
    for (const FaturaMarcada &f : faturas) {
        if (!f.dtPago.isValid()) {
            d.erro = QStringLiteral("Você deve selecionar apenas faturas pagas!");
            return d;
        }
        refs << f.cdReferencia + QStringLiteral(" Pago Em ") + f.dtPago.date().toString(QStringLiteral("dd/MM/yyyy"));
        ids << QString::number(f.idFatura);
    }
    if (faturas.isEmpty())
        d.erro = QStringLiteral("Selecione no mínimo uma parcela para poder imprimir o seu recibo!");
    d.cdRefPagas = refs.join(QStringLiteral(", "));
    d.idFaturas = ids.join(QStringLiteral(", "));
    return d;
}

// ------------------------------------------------------------------------------------------------ spread

QList<util::Dinheiro> ReparteAdesao(const util::Dinheiro &novoValor, const QList<util::Dinheiro> &valores)
{
    QList<util::Dinheiro> partes;
    if (valores.isEmpty())
        return partes;
    qint64 soma = 0;
    // Negative values weigh nothing, here and in every later use of the weights, so soma cannot be
    // lowered by them.
    for (const auto &v : valores)
        soma += std::max<qint64>(v.emCentavos(), 0);
    // With no weight at all there is no proportion to follow, so the value is split by count. This
    // also keeps the division by soma below from being by zero.
    if (soma == 0)
        return novoValor.reparte(valores.size());
    // Each row its share rounded half to even, the last one what is left.
    util::Dinheiro usado;
    // The last row is left out of the loop and takes the remainder: 100.00 over three equal rows
    // gives 33.33, 33.33 and 33.34.
    for (int i = 0; i + 1 < valores.size(); ++i) {
        partes << novoValor.vezes(std::max<qint64>(valores[i].emCentavos(), 0), soma, util::Arredondamento::MeioParaPar);
        usado += partes.last();
    }
    partes << novoValor - usado;
    // Rounding must never leave the last row below zero.
    if (partes.last() < util::Dinheiro()) {
        // Shares rounded up can use more than there is: 0.03 over five equal rows is 0.6 of a cent
        // each, so four rows take 0.01 and the last would get -0.01. The whole value is then split
        // again by weight instead of correcting that one row.
        QList<util::Dinheiro> pesos;
        for (const auto &v : valores)
            pesos << util::Dinheiro::centavos(std::max<qint64>(v.emCentavos(), 0));
        return novoValor.reparteProporcional(pesos);
    }
    return partes;
}

// ------------------------------------------------------------------------------------------------ sale adhesion

util::Dinheiro LimiteAdesaoVenda(int idVenda)
{
    db::Query q;
    q.setSQL(QStringLiteral("select fnLimiteAdesaoVenda(:v) as vl"));
    q.bind(QStringLiteral("v"), idVenda);
    q.open();
    return util::Dinheiro::deVariant(q.value(QStringLiteral("vl")));
}

int AlteracoesAdesaoRestantes()
{
    db::Query q;
    q.setSQL(QStringLiteral("select fnAlteracoesAdesaoRestantes() as n"));
    q.open();
    return q.fieldByName(QStringLiteral("n")).asInteger();
}

// Returns an empty string on success and otherwise the text to show. The limit is read again on
// each call, and a new value exactly equal to it is accepted.
QString AlteraAdesaoVenda(int idVenda, int idFatura, const util::Dinheiro &novoValor)
{
    if (idFatura <= 0)
        return QStringLiteral("Selecione a fatura que Deseja Alterar o Valor");
    const util::Dinheiro limite = LimiteAdesaoVenda(idVenda);
    if (limite <= util::Dinheiro())
        return QStringLiteral("O limite da Venda esta Zero!");
    if (novoValor < limite)
        return QStringLiteral("O Valor da Nova Adesão Não pode ser menor que o total do valor da mensalidade do plano"
                              " escolhido!\nO Valor Limite é: ")
               + limite.formatado();
    db::Query q;
    // A row weighs what it was sold for, or the service's own price when the sale holds none. The
    // order matters, because the last row takes the rounding remainder in ReparteAdesao.
    q.setSQL(QStringLiteral("select SV.idServicoVenda, coalesce(SV.vlAdesaoVenda, S.vlAdesao) as vl from comServicoVenda SV"
                            " join cntServico S on S.idServico = SV.idServico where SV.idVenda = :v"
                            " order by SV.idServico, SV.idServicoVenda"));
    q.bind(QStringLiteral("v"), idVenda);
    q.open();
    QList<int> ids;
    QList<util::Dinheiro> pesos;
    for (q.first(); !q.eof(); q.next()) {
        ids << q.fieldByName(QStringLiteral("idServicoVenda")).asInteger();
        pesos << util::Dinheiro::deVariant(q.value(QStringLiteral("vl")));
    }
    // The parts come back in the order of pesos, which is also the order of ids, so the two arrays
    // sent to the procedure match by position.
    const QList<util::Dinheiro> partes = ReparteAdesao(novoValor, pesos);
    QStringList vls;
    for (const auto &p : partes)
        vls << p.paraSql();
    try {
        db::executaProc(QStringLiteral("SP_AlteraAdesaoVenda"),
                        {{QStringLiteral("idVenda"), idVenda},
                         {QStringLiteral("idFatura"), idFatura},
                         {QStringLiteral("vlFatura"), novoValor.paraSql()},
                         {QStringLiteral("idServicoVendas"), arrayDeIds(ids)},
                         {QStringLiteral("vlAdesoes"), QStringLiteral("{%1}").arg(vls.join(QLatin1Char(',')))}});
    } catch (const std::exception &e) {
        const QString m = QString::fromStdString(e.what()).trimmed();
        // An empty return means success here, so an exception with a blank message must be given a
        // text of its own.
        return m.isEmpty() ? QStringLiteral("Erro ao alterar fatura!") : m;
    }
    return QString();
}

} // namespace cobranca
