/*
 * Cancels a contract together with everything that hangs from it: agreements, a linked cemetery
 * contract, future invoices with their boletos and debits, and the card recurrence.
 * CancelaContrato drives the work inside one database transaction, and the helpers stop it by
 * throwing, so its handlers turn the failure into a message and a blank result. A death inside the
 * contractual cycle changes the path: the contract is left pending and a fine is invoiced instead
 * of the status being changed. The debit routines and card gateway sit behind
 * CobrancaDoCancelamento, which can be replaced through InstalaCobrancaDoCancelamento. The card
 * recurrence is only looked up during the transaction and is cancelled at the gateway after the
 * commit.
 */
#include "contracts/status/CancelamentoContrato.h"
#include "contracts/status/RegrasStatus.h"
#include "contracts/contrato/GravacaoContrato.h"
#include "contracts/contrato/TitularContrato.h"
#include "banking/Boletos.h"
#include "billing/debito/DebitoAutomatico.h"
#include "billing/faturas/Faturas.h"
#include "billing/faturas/ValorFatura.h"
#include "billing/recorrencia/RecorrenciaCartao.h"
#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"

namespace contrato {

namespace {

// A step that failed: its message ends the cancellation after the rollback.
struct FalhaCancelamento {
    // Shown to the user as it stands, so it must already be a complete message.
    QString texto;
    // Copied into MensagemStatus with the text; steps that give no value report their failure with
    // false.
    bool erro = false;
};

// The contract billing's debit routines and card gateway.
class CobrancaDoPrograma : public CobrancaDoCancelamento {
public:
    // The detailed error text is dropped here, because excluiFaturas reports a refused debit with
    // its own fixed message.
    bool CancelaDebito(int idBancoDebito, int idDebito) override
    {
        QString erro;
        return billing::CancelaDebitoAutomatico(idBancoDebito, idDebito, &erro);
    }
    int RecorrenciaDasFaturas(const QList<int> &idFaturas) override { return RecorrenciaAtivaDasFaturas(idFaturas); }
    bool CancelaRecorrenciaCartao(int idRecorrencia, QString &erro) override
    {
        // Success is read from the error text alone, so the caller must pass an empty string, as
        // CancelaContrato does.
        billing::CancelaRecorrenciaCartao(idRecorrencia, erro);
        return erro.isEmpty();
    }
};

// Null means that no replacement is installed and cobrancaDoCancelamento falls back to the
// program's own billing.
CobrancaDoCancelamento *g_cobranca = nullptr;

// Runs a procedure; its refusal (-1) becomes the step's own message.
QVariantMap chamaPasso(const QString &proc, const QList<db::ArgProc> &args, const QString &falha, bool erro = false)
{
    // Only a refusal is translated into the step's message. Another database error passes through
    // unchanged and reaches the DbError handler of CancelaContrato, which shows the database's own
    // message.
    try {
        return db::executaProc(proc, args);
    } catch (const db::ProcedimentoRecusado &) {
        // FalhaCancelamento does not derive from std::exception, so a generic handler for that
        // type would miss it; CancelaContrato catches it by name.
        throw FalhaCancelamento{falha, erro};
    }
}

// The cemetery contract of the plan that sold the plot-maintenance item, with the private price's discount.
struct PlanoJazigo {
    // Zero means that no cemetery contract was found, and CancelaContrato tests this before it
    // migrates anything.
    int idContrato = 0;
    int idVenda = 0;
    // Kept as the text the database produced, so the amount goes back to the procedure without
    // passing through floating point.
    QString vlDesconto;
};

// Finds the first cemetery contract tied to this plan that has a sale of item 84. The discount is
// the smallest gap between full and discounted price among the branch's non-associated rows for
// that item: prices 100 with 80 and 90 with 75 give gaps of 20 and 15, so 15 is used. With no
// price row the discount is 0.
PlanoJazigo planoJazigoDoContrato(int idContrato)
{
    auto q = db::NovaQuery(
        QStringLiteral(
            "select C.idContrato, V.idVenda,"
            " coalesce((select min(PJ.VlParcela - PJ.vlParcelaDesconto) from cmtParcelamentoJazigo PJ"
            "            join cmtItemJazigoFilial IJ on IJ.IdItemFilial = PJ.idItemFilial"
            "           where IJ.idItem = 84 and not IJ.flAssociado and IJ.idFilial = C.idFilial), 0)::text as vlDesconto"
            "  from CmtContrato C join cmtVenda V on V.idContrato = C.idContrato"
            "  join cmtItemVenda IV on IV.idVenda = V.idVenda"
            " where IV.idItem = 84 and C.idContratoPlano = :id"
            " order by C.idContrato, V.idVenda limit 1"),
        nullptr, {{QStringLiteral("id"), idContrato}});
    // Without a matching row the defaults stay, so the caller sees idContrato 0.
    PlanoJazigo p;
    if (!q->isEmpty()) {
        p.idContrato = q->fieldByName(QStringLiteral("idContrato")).asInteger();
        p.idVenda = q->fieldByName(QStringLiteral("idVenda")).asInteger();
        p.vlDesconto = q->fieldByName(QStringLiteral("vlDesconto")).asString();
    }
    return p;
}

// Changes the sale first and then writes the cemetery history. Both run in the caller's
// transaction, so a refused history entry also undoes the change to the sale.
void migraPlanoJazigo(const TSessaoUsuario &sessao, const PlanoJazigo &p)
{
    chamaPasso(QStringLiteral("SPUMigracaoJazigoParticularAssociado2"),
               {{QStringLiteral("idVenda"), p.idVenda},
                {QStringLiteral("idContrato"), p.idContrato},
                {QStringLiteral("vlDesconto"), p.vlDesconto},
                {QStringLiteral("nmLoginConectado"), sessao.nmLogin},
                {QStringLiteral("idTipoContrato"), 2},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
               QStringLiteral("Erro ao Alterar a Migração Do Plano de Manutenção no Cemitério!"));
    chamaPasso(QStringLiteral("SPIcmtHistorico"),
               {{QStringLiteral("idHistorico"), QVariant(), db::ParamDir::Out},
                {QStringLiteral("idContrato"), p.idContrato},
                {QStringLiteral("dsHistorico"), QStringLiteral("Migração Associado - Particular (Plano JAZIGO 121)")},
                {QStringLiteral("idUsuario"), sessao.idUsuario},
                {QStringLiteral("cdOPeracao"), QStringLiteral("U")},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
               QStringLiteral("Erro ao Alterar a Migração da Venda de Associado Para Particular no Cemitério!"));
}

// Needs the id of an event already inserted, since each file is attached to that event. An empty
// list does nothing, and the first refused file ends the whole cancellation.
void armazenaArquivos(int idContrato, int idEvento, const QList<ArquivoEvento> &arquivos)
{
    for (const ArquivoEvento &a : arquivos)
        chamaPasso(QStringLiteral("SPIcntArquivoEvento"),
                   {{QStringLiteral("idArquivoEvento"), QVariant(), db::ParamDir::Out},
                    {QStringLiteral("idEvento"), idEvento},
                    {QStringLiteral("idContrato"), idContrato},
                    {QStringLiteral("nmArquivo"), a.nmArquivo},
                    {QStringLiteral("dsTamanho"), a.dsTamanho},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                   QStringLiteral("Erro ao Salvar Arquivo"));
}

// Withdraws the boleto and the debit of each invoice and deletes it.
int excluiFaturas(const TSessaoUsuario &sessao, const QList<FaturaCancelamento> &faturas,
                  CobrancaDoCancelamento &cobranca)
{
    // One writer serves the whole list. The first invoice that fails throws and leaves the rest
    // untouched, so the database deletions already made depend on the caller's rollback.
    billing::TFaturas escrita(sessao);
    for (const FaturaCancelamento &f : faturas) {
        // The boleto and the debit are withdrawn before the invoice is deleted, so a refused
        // withdrawal stops the work while the invoice still exists.
        if (!f.nnNossoNumero.isEmpty()) {
            const int banco = IdBancoDoBoleto(f.nmBancoBoleto);
            // A boleto of a bank this routine does not withdraw would stay registered for a deleted invoice.
            if (banco == 0)
                throw FalhaCancelamento{
                    QStringLiteral("A fatura %1 tem o boleto %2 do banco \"%3\", que o cancelamento do contrato não "
                                   "cancela. Cancele esse boleto antes de cancelar o contrato.")
                        .arg(f.cdReferencia, f.nnNossoNumero, f.nmBancoBoleto),
                    true};
            if (!banking::CancelaBoletoUnificado(banco, f.idBoleto))
                throw FalhaCancelamento{QStringLiteral("Erro ao Cancelar Boleto")};
        }
        // An empty account means that the invoice has no debit to withdraw. The selection trims
        // this field, so a value made only of spaces counts as empty too.
        if (!f.ContaDebito.isEmpty()) {
            const int banco = billing::IdBancoDebitoDoNome(f.nmBancoDebito);
            if (banco > 0 && !cobranca.CancelaDebito(banco, f.idDebito))
                throw FalhaCancelamento{QStringLiteral("Erro ao Cancelar Débito")};
        }
        // A refusal by the procedure gets a general message, while another database error names
        // the invoice by its reference so the user can find it.
        try {
            escrita.ExcluiCntFatura(f.idFatura);
        } catch (const db::ProcedimentoRecusado &) {
            throw FalhaCancelamento{QStringLiteral("Erro ao Excluir Fatura")};
        } catch (const db::DbError &) {
            throw FalhaCancelamento{QStringLiteral("Erro Ao Excluir a Fatura: ") + f.cdReferencia, true};
        }
    }
    // Reached only when each invoice was deleted, so the size of the list is also the number of
    // deletions.
    return faturas.size();
}

// Builds the fine from the monthly value, the months given by the cycle's end and today, and the
// percentage held in cntParametro. The same parameter row also gives the number of days until the
// fine falls due.
void geraMulta(const TSessaoUsuario &sessao, int idContrato, const QDate &dtFimCiclo, const QDate &hoje)
{
    const util::Dinheiro mensal = billing::TValorFatura::CalculaValorFaturas(idContrato, false);
    auto q = db::NovaQuery(QStringLiteral("select cast(vlReal as numeric)::text as pct, vlInteger from cntParametro"
                                          " where idParametro = :id"),
                           nullptr, {{QStringLiteral("id"), kParametroMultaContratual}});
    // Without the parameter row there is neither a percentage nor a due date, so the cancellation
    // stops rather than leave a pending contract with no fine to pay.
    if (q->isEmpty())
        throw FalhaCancelamento{QStringLiteral("Erro: Dados dos paramêtros da multa contratual não identificado"), true};
    const QString falha = QStringLiteral("Erro ao Gerar Fatura de Multa Contratual");
    const auto multa = ValorDaMulta(MesesDaMulta(dtFimCiclo, hoje), mensal,
                                    q->fieldByName(QStringLiteral("pct")).asString());
    // ValorDaMulta may return no amount; this is reported with the same message as a failed
    // insert.
    if (!multa)
        throw FalhaCancelamento{falha, true};
    // The term is counted from today and not from the cycle's end: with vlInteger 10, a
    // cancellation on 15 March gives a fine due on 25 March.
    const QDate vencimento = hoje.addDays(q->fieldByName(QStringLiteral("vlInteger")).asInteger());
    try {
        billing::TFaturas(sessao).InsereFatura(idContrato, billing::tfMulta, QStringLiteral("001"), vencimento, *multa,
                                              QStringLiteral("0"));
    } catch (const db::DbError &) {
        throw FalhaCancelamento{falha, true};
    }
}

} // namespace

// Stores the pointer without taking ownership: the installed object must outlive each cancellation
// that uses it. Passing null brings back the default billing.
void InstalaCobrancaDoCancelamento(CobrancaDoCancelamento *cobranca)
{
    g_cobranca = cobranca;
}

CobrancaDoCancelamento *cobrancaDoCancelamento()
{
    // Created on the first call and kept until the program ends, so the returned pointer must not
    // be deleted.
    static CobrancaDoPrograma padrao;
    return g_cobranca ? g_cobranca : &padrao;
}

// Cancels the agreements one by one and returns how many there were. No transaction is opened
// here: if the second of three fails, the first stays cancelled unless the caller's transaction is
// rolled back. Failure is thrown as DbError, and suspensao only affects the wording of its
// message.
int CancelaAcordosAtivos(const TSessaoUsuario &sessao, int idContrato, const QString &dsSuma, bool suspensao)
{
    const QList<int> acordos = AcordosAtivos(idContrato);
    if (acordos.isEmpty())
        return 0;
    // The procedure is prepared once with the values common to all agreements; inside the loop
    // only idAcordo changes.
    db::StoredProc sp(QStringLiteral("sssCancelaAcordo"));
    for (const char *nome : {"idContrato", "idAcordo", "dsSuma", "flAvisar", "idPessoa", "nmLoginConectado"})
        sp.addParam(QString::fromLatin1(nome));
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.setParam(QStringLiteral("idContrato"), idContrato);
    sp.setParam(QStringLiteral("dsSuma"), dsSuma);
    sp.setParam(QStringLiteral("flAvisar"), false);
    sp.setParam(QStringLiteral("idPessoa"), sessao.idUsuario);
    sp.setParam(QStringLiteral("nmLoginConectado"), sessao.nmLogin);
    for (int idAcordo : acordos) {
        sp.setParam(QStringLiteral("idAcordo"), idAcordo);
        // The raw return is read because only 1 counts as success. A null return is also a failure
        // and is passed to the message as 0.
        const QVariant r = sp.execProcRetornoBruto();
        if (r.isNull() || r.toInt() != 1)
            throw db::DbError(MensagemFalhaAcordo(r.isNull() ? 0 : r.toInt(), suspensao));
    }
    return acordos.size();
}

// Returns a single recurrence, or 0 when none is active. The lowest invoice id decides, then the
// lowest recurrence id: if invoice 10 has recurrence 7 and invoice 11 has recurrence 5, the result
// is 7.
int RecorrenciaAtivaDasFaturas(const QList<int> &idFaturas)
{
    return db::Volte(QStringLiteral("select coalesce((select R.idRecorrencia from cntFaturaRecorrencia FR"
                                    "  join cntRecorrencia R on FR.idRecorrencia = R.idRecorrencia"
                                    " where R.dtCancelado is null and FR.idFatura = any(:ids::integer[])"
                                    " order by FR.idFatura, R.idRecorrencia limit 1), 0) as idRecorrencia"),
                     QStringLiteral("idRecorrencia"), {{QStringLiteral("ids"), db::ArrayDeChaves(idFaturas)}})
        .toInt();
}

// Needs at least two unpaid invoices of type 2 past their due date; a single overdue one gives
// false.
bool PossuiFaturasAbertasVencidas(int idContrato)
{
    return db::Volte(QStringLiteral("select count(*) as qt from cntFatura F where F.idContrato = :id and not F.flExcluida"
                                    " and F.dtPago is null and F.idTipoFatura = 2 and F.dtVencimento < localtimestamp"),
                     QStringLiteral("qt"), {{QStringLiteral("id"), idContrato}})
               .toInt()
           >= 2;
}

// An invoice settled with a zero amount does not count as paid, because vlPago must be above zero
// as well as dtPago being filled.
bool PossuiMensalidadePaga(int idContrato)
{
    return db::Volte(QStringLiteral("select exists (select 1 from cntFatura F where F.idContrato = :id and not F.flExcluida"
                                    " and F.dtPago is not null and F.idTipoFatura = 2 and F.vlPago > 0) as tem"),
                     QStringLiteral("tem"), {{QStringLiteral("id"), idContrato}})
        .toBool();
}

// Returns agreements of type 2 in status 2, and only if the type's own flag allows cancellation.
// The order by id makes the cancellation order repeatable.
QList<int> AcordosAtivos(int idContrato)
{
    auto q = db::NovaQuery(QStringLiteral("select A.idAcordo from cntContrato C"
                                          "  join cntAcordo A on A.idContrato = C.idContrato"
                                          "  join cntTipoAcordo TA on TA.idTipoAcordo = A.idTipoAcordo"
                                          " where TA.flPodeSerCancelada and A.idStatusAcordo = 2 and A.idTipoAcordo = 2"
                                          "   and C.idContrato = :id order by A.idAcordo"),
                           nullptr, {{QStringLiteral("id"), idContrato}});
    QList<int> ids;
    for (q->first(); !q->eof(); q->next())
        ids << q->fieldByName(QStringLiteral("idAcordo")).asInteger();
    return ids;
}

// A death counts only when the person also has a funOS row, so a recorded date of death is not
// enough by itself.
bool FalecimentoNoCiclo(int idContrato, const QDate &dtInicioCiclo, const QDate &dtFimCiclo)
{
    // Without both ends of the cycle no death can be placed inside it, so the cancellation follows
    // the ordinary path with no fine.
    if (!dtInicioCiclo.isValid() || !dtFimCiclo.isValid())
        return false;
    // The upper limit is the day after the cycle's end, exclusive, so the whole last day is
    // covered: for a cycle ending on 31 December, a death that day at 15:00 counts and one on 1
    // January does not.
    return db::Volte(QStringLiteral("select count(*) as qt from vwPessoasContratoTODAS P"
                                    "  join funOS O on O.idFalecido = P.idPessoa"
                                    " where P.idContrato = :id and P.dtFalecimento >= :ini and P.dtFalecimento < :fim"),
                     QStringLiteral("qt"),
                     {{QStringLiteral("id"), idContrato},
                      {QStringLiteral("ini"), dtInicioCiclo},
                      {QStringLiteral("fim"), dtFimCiclo.addDays(1)}})
               .toInt()
           > 0;
}

// Reduces all the contract's fines to one answer. bool_and over no rows gives null, which means
// there is no fine; one paid and one open give false, so the result is Aberta.
MultaContratual MultaDoCancelamento(int idContrato)
{
    // An open fine outweighs a paid one.
    const QVariant pago = db::Volte(QStringLiteral("select bool_and(F.dtPago is not null) as paga from cntFatura F"
                                                   " where F.idContrato = :id and F.idTipoFatura = :tipo and not F.flExcluida"),
                                    QStringLiteral("paga"),
                                    {{QStringLiteral("id"), idContrato}, {QStringLiteral("tipo"), int(billing::tfMulta)}});
    if (pago.isNull())
        return MultaContratual::Nenhuma;
    return pago.toBool() ? MultaContratual::Paga : MultaContratual::Aberta;
}

// Picks the unpaid plan invoices due strictly after hoje. With hoje on 10 March, an invoice due on
// the 10th stays with the contract and one due on the 11th is selected for deletion.
QList<FaturaCancelamento> SelecionaFaturasCancelamento(int idContrato, const QDate &hoje)
{
    // The left joins keep invoices that have no boleto, debit or recurrence. A recurrence without
    // a card number still yields the text "REC. ", so cdCartao is filled whenever a recurrence
    // exists.
    auto q = db::NovaQuery(
        QStringLiteral("with F as (select F.idFatura, trim(F.cdReferencia) as cdReferencia, F.dtVencimento"
                       "             from cntFatura F"
                       "            where F.idContrato = :id and not F.flExcluida and F.dtPago is null and F.flPlano"
                       "              and F.idTipoFatura <> 14 and F.dtVencimento::date > :hoje)"
                       " select F.idFatura, F.cdReferencia, F.dtVencimento, B.idBoleto, B.nnNossoNumero, B.nmBancoBoleto,"
                       "        D.idDebito, D.nmBancoDebito, D.cdContaBancoDebito,"
                       "        case when R.idRecorrencia is not null then 'REC. ' || coalesce(trim(R.cdNumeroCartao), '')"
                       "        end as cdCartao"
                       "   from F left join fnUltimoBoletoDasFaturas(array(select idFatura from F)) B on B.idFatura = F.idFatura"
                       "   left join vwUltimoDebitoUnificado D on D.idFatura = F.idFatura"
                       "   left join vwUltimaRecorrencia R on R.idFatura = F.idFatura"
                       "  order by F.dtVencimento, F.idFatura"),
        nullptr, {{QStringLiteral("id"), idContrato}, {QStringLiteral("hoje"), hoje}});
    QList<FaturaCancelamento> faturas;
    for (q->first(); !q->eof(); q->next()) {
        FaturaCancelamento f;
        f.idFatura = q->fieldByName(QStringLiteral("idFatura")).asInteger();
        f.cdReferencia = q->fieldByName(QStringLiteral("cdReferencia")).asString();
        f.dtVencimento = q->fieldByName(QStringLiteral("dtVencimento")).asDate();
        f.idBoleto = q->fieldByName(QStringLiteral("idBoleto")).asInteger();
        // Trimmed because excluiFaturas decides by emptiness whether there is a boleto to
        // withdraw.
        f.nnNossoNumero = q->fieldByName(QStringLiteral("nnNossoNumero")).asString().trimmed();
        f.nmBancoBoleto = q->fieldByName(QStringLiteral("nmBancoBoleto")).asString();
        f.idDebito = q->fieldByName(QStringLiteral("idDebito")).asInteger();
        f.nmBancoDebito = q->fieldByName(QStringLiteral("nmBancoDebito")).asString().trimmed();
        f.ContaDebito = q->fieldByName(QStringLiteral("cdContaBancoDebito")).asString().trimmed();
        f.cdCartao = q->fieldByName(QStringLiteral("cdCartao")).asString();
        faturas << f;
    }
    return faturas;
}

// Database failures do not leave this function as exceptions once the transaction block is
// entered: they come back as a result with one message. The caller should look at ok first, then
// at falecimentoNoCiclo, since a pending contract also returns ok.
ResultadoCancelamento CancelaContrato(const TSessaoUsuario &sessao, const PedidoCancelamento &p)
{
    ResultadoCancelamento r;
    // Taken once, so the recurrence is looked up and later cancelled through the same billing
    // object.
    CobrancaDoCancelamento &cobranca = *cobrancaDoCancelamento();
    // One server time serves the event, the invoice cut-off and the fine's due date, so the
    // workstation's clock has no part in them.
    const QDateTime agora = sessao.DataServidor();
    const QDate hoje = agora.date();
    int acordos = 0;
    try {
        // An exception leaves this block and destroys the transaction before a handler runs, so
        // the changes are undone by the time the message is built.
        db::Transaction tr(*db::mainConnection());
        acordos = CancelaAcordosAtivos(
            sessao, p.idContrato, QStringLiteral("Acordo cancelado automaticamente no Módulo Quorvane ao cancelar o contrato"), false);
        // From here falecimentoNoCiclo means more than a death: after the fine is checked, it says
        // whether the contract must remain pending.
        r.falecimentoNoCiclo = FalecimentoNoCiclo(p.idContrato, p.dtInicioCiclo, p.dtFimCiclo);
        if (r.falecimentoNoCiclo) {
            // The death was already dealt with by a fine: open, the contract waits for it; paid, it is cancelled.
            const MultaContratual multa = MultaDoCancelamento(p.idContrato);
            if (multa == MultaContratual::Aberta)
                throw FalhaCancelamento{kMsgCancelamentoPendente, true};
            // A death with no fine stays true, so the contract is left pending and fined. A death
            // with a paid fine becomes false, and the contract is cancelled like an ordinary one.
            r.falecimentoNoCiclo = multa != MultaContratual::Paga;
        }
        // Inserted before the files are stored, because they need its id. The event type already
        // tells a pending cancellation from a finished one.
        r.idEventoContrato = InsereEventoContrato(p.dsDescricao, false, agora,
                                                  r.falecimentoNoCiclo ? kEventoCancelamentoPendente : kEventoCancelamento,
                                                  p.idContrato, p.idMotivoCancelamento);
        const PlanoJazigo jazigo = planoJazigoDoContrato(p.idContrato);
        if (jazigo.idContrato > 0) {
            migraPlanoJazigo(sessao, jazigo);
            r.migrouJazigo = true;
        }
        // Worked out from the reason in both cases, but applied and returned only when the
        // contract is not left pending.
        const int novoStatus = StatusDoCancelamento(p.idMotivoCancelamento);
        if (!r.falecimentoNoCiclo)
            chamaPasso(QStringLiteral("SPUcntContrato_MudaStatus"),
                       {{QStringLiteral("idContrato"), p.idContrato},
                        {QStringLiteral("idStatus"), novoStatus},
                        {QStringLiteral("nmLoginConectado"), sessao.nmLogin},
                        {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                       QStringLiteral("Erro ao Alterar Status do Contrato"));
        armazenaArquivos(p.idContrato, r.idEventoContrato, p.arquivos);

        // Read before geraMulta inserts the fine, so the new fine cannot be among the invoices to
        // delete.
        const QList<FaturaCancelamento> faturas = SelecionaFaturasCancelamento(p.idContrato, hoje);
        QList<int> comCartao;
        for (const FaturaCancelamento &f : faturas)
            if (!f.cdCartao.trimmed().isEmpty())
                comCartao << f.idFatura;
        // Looked up before excluiFaturas runs, so a recurrence that cannot be found stops the
        // cancellation before a boleto or debit is withdrawn.
        if (!comCartao.isEmpty()) {
            try {
                r.idRecorrencia = cobranca.RecorrenciaDasFaturas(comCartao);
            } catch (const std::exception &e) {
                throw FalhaCancelamento{QStringLiteral("ERRO: ") + QString::fromStdString(e.what()), true};
            }
            if (r.idRecorrencia == 0)
                throw FalhaCancelamento{QStringLiteral("Erro. Pagamento em recorrência não encontrado!"), true};
        }
        r.faturasExcluidas = excluiFaturas(sessao, faturas, cobranca);

        if (db::Volte(QStringLiteral("select count(*) as qt from cntServicoContrato where idContrato = :id and idServico = :s"),
                      QStringLiteral("qt"),
                      {{QStringLiteral("id"), p.idContrato}, {QStringLiteral("s"), ServicoJazigoConcessaoTemporaria}})
                .toInt()
            > 0)
            AlteraStatusContratoCemiterio(p.idContrato);
        // Only the pending case creates a fine; its payment is what later lets the contract be
        // cancelled, through the check at the top of this block.
        if (r.falecimentoNoCiclo)
            geraMulta(sessao, p.idContrato, p.dtFimCiclo, hoje);
        tr.commit();
        // Set after the commit, so the caller is not told of a status that was not saved.
        if (!r.falecimentoNoCiclo)
            r.novoStatus = novoStatus;
    } catch (const FalhaCancelamento &f) {
        // The result is cleared because ids and counts filled in so far refer to work that was
        // rolled back.
        r = ResultadoCancelamento();
        r.mensagens << MensagemStatus{f.texto, f.erro};
        return r;
    } catch (const db::DbError &e) {
        r = ResultadoCancelamento();
        r.mensagens << MensagemStatus{e.message(), true};
        return r;
    } catch (const std::exception &e) {
        r = ResultadoCancelamento();
        r.mensagens << MensagemStatus{QString::fromUtf8(e.what()), true};
        return r;
    }
    // From this point the cancellation stands. A gateway failure or an unsaved event adds an error
    // message but does not change ok.
    r.ok = true;
    // One message for each agreement, so three cancelled agreements show the same text three
    // times.
    for (int i = 0; i < acordos; ++i)
        r.mensagens << MensagemStatus{QStringLiteral("Acordo cancelado!")};

    // The gateway is reached only once the database work stands; its outcome goes to the contract's events.
    if (r.idRecorrencia > 0) {
        QString erro;
        try {
            // Both signs must agree: a billing object that returns true but fills in the error
            // text is treated as a failure.
            r.recorrenciaCancelada = cobranca.CancelaRecorrenciaCartao(r.idRecorrencia, erro) && erro.isEmpty();
        } catch (const std::exception &e) {
            // An exception must not escape here, as the contract is already cancelled; its text
            // becomes the reason recorded in the event.
            erro = QString::fromUtf8(e.what());
        }
        // The same text serves the contract's event and, on failure, the user's message. When no
        // reason was given, "sem resposta" fills the gap.
        const QString registro =
            r.recorrenciaCancelada
                ? QStringLiteral("Recorrência %1 cancelada na operadora do cartão ao cancelar o contrato.").arg(r.idRecorrencia)
                : QStringLiteral("Recorrência %1 NÃO foi cancelada na operadora do cartão ao cancelar o contrato: %2")
                      .arg(r.idRecorrencia)
                      .arg(erro.isEmpty() ? QStringLiteral("sem resposta") : erro);
        // This event is written after the main commit, so failing to save it cannot undo the
        // cancellation and is only reported.
        try {
            InsereEventoContrato(registro, false, sessao.DataServidor(), kEventoAlteracao, p.idContrato, 0);
        } catch (const db::DbError &e) {
            r.mensagens << MensagemStatus{e.message(), true};
        }
        r.mensagens << (r.recorrenciaCancelada ? MensagemStatus{QStringLiteral("Recorrência cancelada com sucesso!")}
                                               : MensagemStatus{registro, true});
    }
    // The closing message follows the path taken: pending until the fine is paid, or cancelled.
    if (r.falecimentoNoCiclo)
        r.mensagens << MensagemStatus{QStringLiteral("O Contrato Pendente de Cancelamento, pois contém Falecimento no Ciclo "
                                                     "Contratual!\rSomente Após o pagamento da Multa Contratual o mesmo será "
                                                     "Cancelado")};
    else
        r.mensagens << MensagemStatus{QStringLiteral("O Contrato foi Cancelado!")};
    if (r.migrouJazigo)
        r.mensagens << MensagemStatus{QStringLiteral(
            "O Contrato TAVORO possuia Contrato VARNEL ATIVO no plano PREVENTIVO ESPECIAL 121\rO mesmo teve seu contrato "
            "VARNEL alterado pra Particular assim como perdeu o desconto por ser associado ao pagar em Dias.")};
    return r;
}

} // namespace contrato
