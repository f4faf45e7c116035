/*
 * Supports the add-on part of a contract request, from filling its form to storing it and loading
 * it again. Queries offer the services and people to choose from, the chosen people decide the
 * price of individually charged services, and the Grava functions pass the result to stored
 * procedures. Inclusion, change and exclusion each have their own block in the request data.
 * People must be listed before amounts are computed, and amounts must be settled before saving,
 * since the invoice is built from them. An id above zero marks a record already stored, which lets
 * a correction insert just what is new.
 */
#include "backoffice/solicitacao/Aditivos.h"

#include "backoffice/solicitacao/GravacaoSolicitacao.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/util/Validadores.h"

#include <QHash>

namespace backoffice::aditivo {

namespace {

// One format serves both directions: the dates Recarrega turns into text are read back by
// dataDoTexto when the request is saved. Changing it in one direction alone would turn reloaded
// dates into nulls.
const QString kDataDoAditivo = QStringLiteral("dd/MM/yyyy");

// Text that is empty or is no calendar date, such as day 31 of month 02, becomes a null value and
// raises no error, so the procedure receives a null date.
QVariant dataDoTexto(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), kDataDoAditivo);
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant dataOuNulaAditivo(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); }

// Ids count from 1 in this code, so zero or a negative number means nothing was chosen and is sent
// as null instead of as a key that matches no row.
QVariant chaveOuNula(int id) { return id > 0 ? QVariant(id) : QVariant(); }

// Text made of blanks alone is stored as null, and other text loses its outer blanks, so optional
// columns do not mix empty strings with nulls.
QVariant textoOuNuloAditivo(const QString &s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The null test comes first so that a missing date gives an empty text for the form and is never
// formatted.
QString textoDataCampo(const db::Field &f) { return f.isNull() ? QString() : f.asDate().toString(kDataDoAditivo); }

// Output argument that closes the list of every procedure call made here. It is a shared constant,
// so a call that needs other outputs, such as idFatura, declares them beside it.
const db::ArgProc kRetornoAditivo{QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out};

// The adhesion invoice of the request (type 14, reference "001", due on the server's day, one line per
// service row); born settled when no adhesion is charged for the seller and the chosen method.
int InsereParcela(GravadorSolicitacao &g)
{
    const ContextoSolicitacao &c = g.contexto();
    const DadosAditivo &a = g.dados().aditivo;
    bool quitada = false;
    QVariant dtPago;
    // The charge rule is consulted only when the payment method is shown on the form. With the
    // method hidden the && stops early, no query runs and the invoice stays open.
    if (a.formaPagamentoVisivel && !GeraAdesao(c.conn, a.idFuncionarioTaxa, a.idFormaPagamento, 1)) {
        quitada = true;
        // The payment moment is read from the database clock, not from the workstation. It stays
        // null for an open invoice, so dtPago and flQuitada agree.
        dtPago = db::Volte(QStringLiteral("select localtimestamp as agora"), QStringLiteral("agora"), {}, QVariant(), c.conn);
    }
    // Two parallel lists, later sent as array literals: services 10 and 12 travel as {10,12} with
    // their amounts in the same positions. Both must be filled in the same pass, because position
    // alone ties an amount to its service.
    QStringList ids, valores;
    for (const ServicoAditivo &s : a.servicos) {
        ids << QString::number(s.idServico);
        valores << s.valor.paraSql();
    }
    const QVariantMap r = g.chama(QStringLiteral("SPIcntFatura_Adesao"),
                                  {{QStringLiteral("idContrato"), c.idContrato},
                                   {QStringLiteral("idTipoFatura"), 14},
                                   {QStringLiteral("dtVencimento"), c.dataServidor},
                                   {QStringLiteral("vlFatura"), ValorAdesao(a).paraVariant()},
                                   {QStringLiteral("flQuitada"), quitada},
                                   {QStringLiteral("dtPago"), dtPago},
                                   {QStringLiteral("idFilialBaixa"), chaveOuNula(c.sessao ? c.sessao->idFilialUsuario : 0)},
                                   {QStringLiteral("idServicos"), QStringLiteral("{%1}").arg(ids.join(QLatin1Char(',')))},
                                   {QStringLiteral("vlServicos"), QStringLiteral("{%1}").arg(valores.join(QLatin1Char(',')))},
                                   {QStringLiteral("idFatura"), QVariant(), db::ParamDir::Out},
                                   kRetornoAditivo});
    // A result without idFatura reads as 0, which InsereAditivo then stores as a null invoice
    // through chaveOuNula.
    return r.value(QStringLiteral("idFatura")).toInt();
}

// Stores one included service. The columns ending in Novo or Nova stay null because they describe
// a replacement, which only GravaAlteracao fills. Exactly one of the three flags is true, and
// Recarrega relies on them to decide which block a row belongs to.
void InsereAditivo(GravadorSolicitacao &g, int idSolicitacao, int idFatura, const ServicoAditivo &s)
{
    const DadosAditivo &a = g.dados().aditivo;
    // The payment method is written only if it is visible, an option is picked and that option has
    // a real id; otherwise the column is null. Recarrega takes a non-null value here as the sign
    // to show the method again.
    const bool comForma = a.formaPagamentoVisivel && a.formaPagamento > 0 && a.idFormaPagamento > 0;
    g.chama(QStringLiteral("SPIcpdAditivo"),
            {{QStringLiteral("idCpdAtivo"), QVariant(), db::ParamDir::Out},
             {QStringLiteral("idContrato"), g.contexto().idContrato},
             {QStringLiteral("idFatura"), chaveOuNula(idFatura)},
             {QStringLiteral("idSolicitacao"), idSolicitacao},
             {QStringLiteral("idServico"), s.idServico},
             {QStringLiteral("idFuncionario"), chaveOuNula(s.idFuncionario)},
             {QStringLiteral("dtAdesao"), dataOuNulaAditivo(s.adesao)},
             {QStringLiteral("dtCarencia"), dataOuNulaAditivo(s.carencia)},
             {QStringLiteral("idServicoNovo"), QVariant()},
             {QStringLiteral("idFuncionarioNovo"), QVariant()},
             {QStringLiteral("dtAdesaoNova"), QVariant()},
             {QStringLiteral("dtCarenciaNova"), QVariant()},
             {QStringLiteral("flInclusao"), true},
             {QStringLiteral("flAlteracao"), false},
             {QStringLiteral("flExclusao"), false},
             {QStringLiteral("idFormaPagamento"), comForma ? QVariant(a.idFormaPagamento) : QVariant()},
             kRetornoAditivo});
}

// Inserts only attachments without an id. Those read back by Recarrega carry one, so saving a
// correction does not store them a second time. Inclusion and exclusion both use this.
void InsereArquivos(GravadorSolicitacao &g, int idSolicitacao, const QList<ArquivoAditivo> &arquivos)
{
    for (const ArquivoAditivo &f : arquivos)
        if (f.id <= 0)
            g.chama(QStringLiteral("SPIcpdArquivoAditivo"), {{QStringLiteral("idSolicitacao"), idSolicitacao},
                                                              {QStringLiteral("nmArquivo"), f.nmArquivo},
                                                              {QStringLiteral("dsCaminho"), f.dsCaminho},
                                                              {QStringLiteral("dsTamanho"), f.dsTamanho},
                                                              kRetornoAditivo});
}

// Links one person to one service of the request. It does not check whether the link already
// exists: callers test idGravado first.
void InserePessoa(GravadorSolicitacao &g, int idSolicitacao, const PessoaAditivo &p)
{
    g.chama(QStringLiteral("SPIcpdAditivoDependenteCobrancaIndividual2"),
            {{QStringLiteral("idCPDDependenteAditivoPlanoIndividual"), QVariant(), db::ParamDir::Out},
             {QStringLiteral("idPessoa"), p.idPessoa},
             {QStringLiteral("idSolicitacao"), idSolicitacao},
             {QStringLiteral("idServico"), p.idServico},
             {QStringLiteral("flAsseguradoG36"), p.seguro},
             kRetornoAditivo});
}

} // namespace

// The waiting period is 90 calendar days, not three months: an adhesion on 1 January ends it on 1
// April in a common year and on 31 March in a leap year. An invalid adhesion gives an invalid
// date, which is later stored as null.
QDate Carencia(const QDate &adesao) { return adesao.isValid() ? adesao.addDays(90) : QDate(); }

// Tells whether a person has the data the service asks for, as the text "1" or "0". GravaInclusao
// compares against "0" to decide whose register data it writes, so the two texts must stay as they
// are.
QString MarcaCompleto(bool seguro, bool teleMedicina, const QString &cpf, const QString &nascimento, const QString &foneSMS,
                      const QString &email, const QString &rg, bool exigeRG)
{
    // Presence means at least one digit: a mask holding only dots and dashes counts as missing.
    // Neither the length nor the check digits are examined.
    const bool temCpf = !util::RetornaNumeros(cpf).isEmpty();
    const bool temNascimento = QDate::fromString(nascimento.trimmed(), kDataDoAditivo).isValid();
    // Insurance is tested first, so a person whose service has both marks is judged by the
    // insurance rule alone: CPF, birth date and, when demanded, RG. Phone and e-mail play no part
    // in it.
    if (seguro)
        return temCpf && temNascimento && (!exigeRG || !rg.trimmed().isEmpty()) ? QStringLiteral("1") : QStringLiteral("0");
    // Telemedicine needs a way to reach the person besides CPF and birth date, and either a phone
    // or an e-mail is enough.
    if (teleMedicina)
        return temCpf && temNascimento && (!util::RetornaNumeros(foneSMS).isEmpty() || !email.trimmed().isEmpty())
                   ? QStringLiteral("1") : QStringLiteral("0");
    // A service that is neither insurance nor telemedicine asks for nothing, so its people always
    // count as complete.
    return QStringLiteral("1");
}

// Counts list entries, not distinct people, so somebody listed twice for a service counts twice.
// AlterarValorAdesaoAditivo multiplies the adhesion price by this number.
int RetornaQtdDependenteIndividualPorPlano(const DadosAditivo &a, int idServico)
{
    int n = 0;
    for (const PessoaAditivo &p : a.pessoas)
        n += p.idServico == idServico ? 1 : 0;
    return n;
}

// A person insured through several services appears once, in the order of first appearance.
QList<int> RetornaIdsPessoasDependenteIndividualSeguro(const DadosAditivo &a)
{
    QList<int> ids;
    for (const PessoaAditivo &p : a.pessoas)
        if (p.seguro && !ids.contains(p.idPessoa))
            ids << p.idPessoa;
    return ids;
}

// Sets the price of individually charged services to the unit adhesion times the people listed for
// each: 20.00 with three people gives 60.00, and with nobody it gives zero. The amount is
// replaced, not added to, so it can be called again and should be after each change in a.pessoas.
// Other services keep the amount they have.
void AlterarValorAdesaoAditivo(DadosAditivo &a, db::Connection *conn)
{
    QList<int> ids;
    for (const ServicoAditivo &s : a.servicos)
        if (s.cobrancaIndividual && !ids.contains(s.idServico))
            ids << s.idServico;
    // Without individually charged services there is nothing to recompute, and the query is
    // spared.
    if (ids.isEmpty())
        return;
    // Unit prices are fetched in one query and kept by service id, so the loop below needs no
    // query per service. A service the query did not return falls back to a default amount.
    QHash<int, util::Dinheiro> adesao;
    auto q = db::NovaQuery(QStringLiteral("select idServico, vlAdesao from cntServico where idServico = any(cast(:ids as integer[]))"),
                           conn, {{QStringLiteral("ids"), db::ArrayDeChaves(ids)}});
    for (; !q->eof(); q->next())
        adesao.insert(q->fieldByName(QStringLiteral("idServico")).asInteger(),
                      util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlAdesao")).value()));
    for (ServicoAditivo &s : a.servicos)
        if (s.cobrancaIndividual)
            s.valor = adesao.value(s.idServico) * RetornaQtdDependenteIndividualPorPlano(a, s.idServico);
}

// Total of the adhesion invoice. It adds the amounts as they stand, so AlterarValorAdesaoAditivo
// must have run after the last change of people.
util::Dinheiro ValorAdesao(const DadosAditivo &a)
{
    util::Dinheiro t;
    for (const ServicoAditivo &s : a.servicos)
        t += s.valor;
    return t;
}

// People of the contract who can still receive the service. The left join with the test for a null
// idRegistro keeps those without that service in this contract; having it in another contract does
// not exclude them. The deceased are left out, and so are the ids in excluir, which lets a caller
// hide people already picked.
QList<QPair<int, QString>> PessoasCandidatas(db::Connection *conn, int idContrato, int idServico, const QList<int> &excluir)
{
    QList<QPair<int, QString>> r;
    auto q = db::NovaQuery(QStringLiteral(R"(
select P.idPessoa, P.nmPessoa
  from vwPessoaContrato P
  left join cntServicoCliente S on S.idPessoa = P.idPessoa and S.idContrato = P.idContrato and S.idServico = :s
 where P.idContrato = :c and P.dtFalecimento is null and S.idRegistro is null
   and not (P.idPessoa = any(cast(:fora as integer[])))
 order by P.nmPessoa)"),
                           conn, {{QStringLiteral("c"), idContrato}, {QStringLiteral("s"), idServico},
                                  {QStringLiteral("fora"), db::ArrayDeChaves(excluir)}});
    for (; !q->eof(); q->next())
        r.append({q->fieldByName(QStringLiteral("idPessoa")).asInteger(), q->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed()});
    return r;
}

// A person of the add-on's lists as one row of its query reads: name, documents, birth, phone and e-mail.
static PessoaAditivo pessoaAditivoDaLinha(db::Query &q, int idServico)
{
    PessoaAditivo p;
    p.idPessoa = q.fieldByName(QStringLiteral("idPessoa")).asInteger();
    // The service comes from the caller because the query of MontaDadosPessoaServicoIndividual has
    // no such column. Every query read through this function must supply the other columns under
    // these exact names.
    p.idServico = idServico;
    p.nome = q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
    p.cpf = q.fieldByName(QStringLiteral("cdCPF")).asString().trimmed();
    p.nascimento = textoDataCampo(q.fieldByName(QStringLiteral("dtNascimento")));
    p.foneSMS = q.fieldByName(QStringLiteral("cdFoneSMS")).asString().trimmed();
    p.email = q.fieldByName(QStringLiteral("dsEmail")).asString().trimmed();
    p.rg = q.fieldByName(QStringLiteral("cdRG")).asString().trimmed();
    return p;
}

// People who hold the service in the contract today, as opposed to those chosen for a new request.
// They come without a completeness mark.
QList<PessoaAditivo> PessoasDaTaxa(db::Connection *conn, int idContrato, int idServico)
{
    QList<PessoaAditivo> r;
    auto q = db::NovaQuery(QStringLiteral(R"(
select S.idPessoa, S.idServico, coalesce(PF.flAsseguradoG36, false) as flAsseguradoG36, P.nmPessoa, P.cdCPF, P.cdRG,
       P.dtNascimento, P.cdFoneSMS, P.dsEmail
  from cntServicoCliente S
  join vwPessoa P on P.idPessoa = S.idPessoa
  left join tbgPessoaFisica PF on PF.idPessoa = S.idPessoa
 where S.idContrato = :c and S.idServico = :s
 order by P.nmPessoa)"),
                           conn, {{QStringLiteral("c"), idContrato}, {QStringLiteral("s"), idServico}});
    for (; !q->eof(); q->next()) {
        PessoaAditivo p = pessoaAditivoDaLinha(*q, idServico);
        // The insurance mark here belongs to the person's own register, not to the service, and is
        // false when there is no tbgPessoaFisica row.
        p.seguro = q->fieldByName(QStringLiteral("flAsseguradoG36")).asBoolean();
        r.append(p);
    }
    return r;
}

// Adds the chosen people to the request for one service. Entries already in a.pessoas are neither
// looked up nor replaced, so pass only people not yet listed for this service. Amounts are not
// touched: call AlterarValorAdesaoAditivo afterwards. CPF and birth date come from tbgPessoaFisica
// when filled there, else from tbgPessoa.
void MontaDadosPessoaServicoIndividual(DadosAditivo &a, db::Connection *conn, const QList<int> &idPessoas, int idServico,
                                       bool seguro, bool teleMedicina)
{
    if (idPessoas.isEmpty())
        return;
    auto q = db::NovaQuery(QStringLiteral(R"(
select P.idPessoa, P.nmPessoa, P.cdFoneSMS, P.dsEmail, coalesce(F.cdCPF, P.cdCPF) as cdCPF,
       coalesce(F.dtNascimento, P.dtNascimento) as dtNascimento, F.cdRG
  from tbgPessoa P
  left join tbgPessoaFisica F on F.idPessoa = P.idPessoa
 where P.idPessoa = any(cast(:ids as integer[]))
 order by P.nmPessoa)"),
                           conn, {{QStringLiteral("ids"), db::ArrayDeChaves(idPessoas)}});
    for (; !q->eof(); q->next()) {
        PessoaAditivo p = pessoaAditivoDaLinha(*q, idServico);
        p.seguro = seguro;
        p.teleMedicina = teleMedicina;
        // The mark reflects the data as loaded. It is set before any typing on the form and is
        // what later sends the person's data to the register.
        p.completo = MarcaCompleto(seguro, teleMedicina, p.cpf, p.nascimento, p.foneSMS, p.email, p.rg);
        a.pessoas.append(p);
    }
}

// Lists the contract's services flagged fltaxaDoFunerario, including those no longer active, since
// a service withdrawn from sale can still be in a contract. CandidatasNovaTaxa, which offers
// replacements, does require flAtivo.
QList<QPair<int, QString>> TaxasDoContrato(db::Connection *conn, int idContrato)
{
    QList<QPair<int, QString>> r;
    auto q = db::NovaQuery(QStringLiteral(R"(
select S.idServico, S.dsServico
  from cntServico S
  join cntServicoContrato SC on SC.idServico = S.idServico
 where S.fltaxaDoFunerario and SC.idContrato = :c
 order by S.dsServico, S.vlServico)"),
                           conn, {{QStringLiteral("c"), idContrato}});
    for (; !q->eof(); q->next())
        r.append({q->fieldByName(QStringLiteral("idServico")).asInteger(), q->fieldByName(QStringLiteral("dsServico")).asString().trimmed()});
    return r;
}

// Offers active services whose description starts with the same first ten characters as the
// current one, leaving out the current one itself. From "Plano Ouro Familiar" the prefix is "Plano
// Ouro", so "Plano Ouro Individual" qualifies and "Plano Prata" does not. A shorter description is
// compared over its whole length.
QList<QPair<int, QString>> CandidatasNovaTaxa(db::Connection *conn, int idServicoAtual, const QString &textoAtual)
{
    QList<QPair<int, QString>> r;
    // The prefix travels as a value: a name with an apostrophe or a wildcard is compared as it stands.
    auto q = db::NovaQuery(QStringLiteral(R"(
select S.idServico, S.dsServico
  from cntServico S
 where S.fltaxaDoFunerario and S.flAtivo and S.idServico <> :atual
   and left(S.dsServico, char_length(cast(:prefixo as varchar))) = cast(:prefixo as varchar)
 order by S.dsServico, S.idServico)"),
                           conn, {{QStringLiteral("atual"), idServicoAtual}, {QStringLiteral("prefixo"), textoAtual.left(10)}});
    for (; !q->eof(); q->next())
        r.append({q->fieldByName(QStringLiteral("idServico")).asInteger(), q->fieldByName(QStringLiteral("dsServico")).asString().trimmed()});
    return r;
}

// The decision is made by the database function, and any result of 1 or more means the adhesion is
// charged. InsereParcela relies on false to create the invoice already settled.
bool GeraAdesao(db::Connection *conn, int idFuncionario, int idFormaPagamento, int flag)
{
    const QVariant v = db::Volte(QStringLiteral("select fnGeraAdesaoAditivo(cast(:f as integer), cast(:p as integer), cast(:g as integer)) as flGerar"),
                                 QStringLiteral("flGerar"),
                                 {{QStringLiteral("f"), idFuncionario}, {QStringLiteral("p"), idFormaPagamento}, {QStringLiteral("g"), flag}},
                                 1, conn);
    return v.toInt() >= 1;
}

void ApagaGravado(db::Connection *conn, const QString &proc, const QString &param, int id)
{
    static const QStringList permitidas{QStringLiteral("SPDcpdAditivo"), QStringLiteral("SPDcpdAditivoDependente"),
                                        QStringLiteral("SPDcpdAditivoDependenteCobrancaIndividual"), QStringLiteral("SPDcpdArquivoAditivo")};
    // The procedure name is supplied by the caller, so it must match one of the four deletions
    // exactly, including case. Any other name throws before a procedure object is created.
    if (!permitidas.contains(proc))
        throw db::DbError(QStringLiteral("Exclusão não permitida."));
    db::StoredProc sp(proc, conn);
    sp.executa({{param, id}, kRetornoAditivo});
}

// Stores an inclusion in a fixed order: invoice first, because each add-on row carries its id,
// then services, files, beneficiaries and people. Records that already have an id are not inserted
// again.
void GravaInclusao(GravadorSolicitacao &g, int idSolicitacao)
{
    const ContextoSolicitacao &c = g.contexto();
    const DadosAditivo &a = g.dados().aditivo;
    const bool correcao = c.getOP == 1;
    int idFatura = a.idFaturaAdesao;
    // A correction keeps the invoice the request already has. A new one is created for a first
    // save, or for a correction whose add-ons have no invoice.
    if (!correcao || idFatura < 1)
        idFatura = InsereParcela(g);
    for (const ServicoAditivo &s : a.servicos) {
        // Rows already stored are not inserted again. In a correction they are pointed at the
        // current invoice, so that old and new rows share the same one even when it was just
        // created.
        if (s.idCpdAditivo > 0) {
            if (correcao)
                g.chama(QStringLiteral("SPUcpdAditivoFatura"), {{QStringLiteral("idCpdAditivo"), s.idCpdAditivo},
                                                                 {QStringLiteral("idFatura"), idFatura},
                                                                 kRetornoAditivo});
            continue;
        }
        InsereAditivo(g, idSolicitacao, idFatura, s);
    }
    InsereArquivos(g, idSolicitacao, a.arquivos);
    for (const BeneficiarioAditivo &b : a.beneficiarios) {
        // Beneficiaries already stored are skipped whole, so this loop does not write changes made
        // to them.
        if (b.id > 0)
            continue;
        // The parsed number serves only as a test. What is sent is the typed text with its comma
        // turned into a point, so "33,33" goes as "33.33"; text that does not parse goes as null.
        const auto porcentagem = util::FracaoDecimal(b.porcentagem.trimmed());
        g.chama(QStringLiteral("SPIcpdAditivoDependente2"),
                {{QStringLiteral("idCpdAditivoDependente"), QVariant(), db::ParamDir::Out},
                 {QStringLiteral("idSolicitacao"), idSolicitacao},
                 {QStringLiteral("vlPorcentagem"), porcentagem ? QVariant(QString(b.porcentagem.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')))
                                                                : QVariant()},
                 {QStringLiteral("dtNascimento"), dataDoTexto(b.nascimento)},
                 {QStringLiteral("dtAdesao"), dataDoTexto(b.adesao)},
                 {QStringLiteral("flSomenteCobertura"), b.somenteCobertura},
                 {QStringLiteral("nmDependente"), b.nome.trimmed()},
                 {QStringLiteral("dsParentesco"), textoOuNuloAditivo(b.parentesco)},
                 {QStringLiteral("cdRg"), textoOuNuloAditivo(b.rg)},
                 {QStringLiteral("cdCPF"), textoOuNuloAditivo(b.cpf)},
                 {QStringLiteral("cdTelefones"), textoOuNuloAditivo(b.telefones)},
                 {QStringLiteral("cdTelefoneSMS"), textoOuNuloAditivo(b.sms)},
                 {QStringLiteral("nmCobertura"), textoOuNuloAditivo(b.cobertura)},
                 {QStringLiteral("idPessoaResponsavel"), chaveOuNula(b.idPessoaResponsavel)},
                 kRetornoAditivo});
    }
    for (const PessoaAditivo &p : a.pessoas) {
        // The link and the register update are decided separately: a person already linked to the
        // request can still have their data updated below.
        if (p.idGravado <= 0)
            InserePessoa(g, idSolicitacao, p);
        // Only people marked incomplete when they were loaded have their register written, with
        // what is now in the entry. The mark is not computed again here, so filling in the missing
        // data does not cancel the update. CPF and phone are reduced to digits and the texts cut
        // to fixed lengths.
        if (p.completo == QLatin1String("0"))
            g.chama(QStringLiteral("SPUtbgPessoaFisica_Aditivo"),
                    {{QStringLiteral("idPessoa"), p.idPessoa},
                     {QStringLiteral("cdCPF"), util::RetornaNumeros(p.cpf).left(11)},
                     {QStringLiteral("dtNascimento"), dataDoTexto(p.nascimento)},
                     {QStringLiteral("cdFoneSMS"), textoOuNuloAditivo(util::RetornaNumeros(p.foneSMS).left(11))},
                     {QStringLiteral("dsEmail"), textoOuNuloAditivo(p.email.left(70))},
                     {QStringLiteral("cdRG"), textoOuNuloAditivo(p.rg.left(20))},
                     {QStringLiteral("nmUsuarioConectado"), c.sessao ? c.sessao->nmLogin.left(50) : QString()},
                     kRetornoAditivo});
    }
}

// Stores the swap of one service for another, with old and new service, seller and dates side by
// side in a single row. No invoice is created for it.
void GravaAlteracao(GravadorSolicitacao &g, int idSolicitacao, bool correcao)
{
    const DadosAditivoAlteracao &a = g.dados().aditivoAlteracao;
    // Arguments common to insertion and correction. Only the leading ones differ, and each branch
    // puts them in front.
    QList<db::ArgProc> args{{QStringLiteral("idServico"), a.idServicoAtual},
                            {QStringLiteral("idFuncionario"), chaveOuNula(a.idFuncionarioTaxaAntiga)},
                            {QStringLiteral("dtAdesao"), dataDoTexto(a.adesaoAtual)},
                            {QStringLiteral("dtCarencia"), dataDoTexto(a.carenciaAtual)},
                            {QStringLiteral("idServicoNovo"), a.idServicoNovo},
                            {QStringLiteral("idFuncionarioNovo"), chaveOuNula(a.idFuncionarioTaxaNova)},
                            {QStringLiteral("dtAdesaoNova"), dataDoTexto(a.adesao)},
                            {QStringLiteral("dtCarenciaNova"), dataDoTexto(a.carencia)},
                            {QStringLiteral("flInclusao"), false},
                            {QStringLiteral("flAlteracao"), true},
                            {QStringLiteral("flExclusao"), false},
                            kRetornoAditivo};
    // A correction updates the existing row and identifies it by the request alone, without an
    // add-on id. Contract and invoice are not sent.
    if (correcao) {
        args.prepend({QStringLiteral("idSolicitacao"), idSolicitacao});
        g.chama(QStringLiteral("SPUcpdAditivo2"), args);
        return;
    }
    // Each prepend goes to the front, so they are written in reverse: the list ends up as
    // idCpdAtivo, idContrato, idFatura, idSolicitacao, idServico, the same order as the other
    // calls to this procedure.
    args.prepend({QStringLiteral("idSolicitacao"), idSolicitacao});
    args.prepend({QStringLiteral("idFatura"), QVariant()});
    args.prepend({QStringLiteral("idContrato"), g.contexto().idContrato});
    args.prepend({QStringLiteral("idCpdAtivo"), QVariant(), db::ParamDir::Out});
    g.chama(QStringLiteral("SPIcpdAditivo"), args);
}

// Stores one row per service to be removed, with neither invoice nor dates, then the new files and
// people.
void GravaExclusao(GravadorSolicitacao &g, int idSolicitacao)
{
    const DadosAditivoExclusao &e = g.dados().aditivoExclusao;
    for (int i = 0; i < e.servicos.size(); ++i) {
        // gravados runs parallel to servicos and may be shorter. With servicos {7, 9} and gravados
        // {31}, service 7 is already stored and skipped, while 9 is inserted. Whoever removes a
        // service must remove the same position from both lists.
        if (i < e.gravados.size() && e.gravados[i] > 0)
            continue;
        g.chama(QStringLiteral("SPIcpdAditivo"), {{QStringLiteral("idCpdAtivo"), QVariant(), db::ParamDir::Out},
                                                  {QStringLiteral("idContrato"), g.contexto().idContrato},
                                                  {QStringLiteral("idFatura"), QVariant()},
                                                  {QStringLiteral("idSolicitacao"), idSolicitacao},
                                                  {QStringLiteral("idServico"), e.servicos[i]},
                                                  {QStringLiteral("idFuncionario"), QVariant()},
                                                  {QStringLiteral("dtAdesao"), QVariant()},
                                                  {QStringLiteral("dtCarencia"), QVariant()},
                                                  {QStringLiteral("idServicoNovo"), QVariant()},
                                                  {QStringLiteral("idFuncionarioNovo"), QVariant()},
                                                  {QStringLiteral("dtAdesaoNova"), QVariant()},
                                                  {QStringLiteral("dtCarenciaNova"), QVariant()},
                                                  {QStringLiteral("flInclusao"), false},
                                                  {QStringLiteral("flAlteracao"), false},
                                                  {QStringLiteral("flExclusao"), true},
                                                  kRetornoAditivo});
    }
    InsereArquivos(g, idSolicitacao, e.arquivos);
    for (const PessoaAditivo &p : e.pessoas)
        if (p.idGravado <= 0)
            InserePessoa(g, idSolicitacao, p);
}

// Rebuilds the add-on blocks from a stored request so it can be corrected. The add-on rows are
// read first because they tell whether this is an exclusion, which decides where files and people
// go.
void Recarrega(DadosSolicitacao &d, const ContextoSolicitacao &c)
{
    // For any other operation, or without a stored request, the data is left untouched, including
    // what is already in the three blocks.
    if (c.idOperacao != 10 || c.idSolicitacaoAlteracao <= 0)
        return;
    // All three blocks are emptied first because the loops below append; loading twice would
    // otherwise duplicate services, files and people.
    d.aditivo = DadosAditivo{};
    d.aditivoExclusao = DadosAditivoExclusao{};
    d.aditivoAlteracao = DadosAditivoAlteracao{};
    auto q = db::NovaQuery(QStringLiteral(R"(
select A.*, SV.dsServico, SV.vlAdesao, SV.flSeguro, SV.flCobrancaIndividual, SV.flAcessoTeleMedicina,
       F.dtVencimento, F.vlPago, F.vlFatura, F.dtPago, FU.nmFuncionario, FN.nmFuncionario as PessoaNova,
       SN.dsServico as ServicoNovo, SN.vlAdesao as AdesaoNovo, U.nmLogin, S.dtSolicitacao
  from cpdAditivo A
  join cpdSolicitacao S on S.idSolicitacao = A.idSolicitacao
  left join vwUsuario U on U.idUsuario = S.idUsuarioSolicita
  join cntServico SV on SV.idServico = A.idServico
  left join cntFatura F on F.idFatura = A.idFatura
  left join dbFolha.folFuncionario FU on FU.idFuncionario = A.idFuncionario
  left join dbFolha.folFuncionario FN on FN.idFuncionario = A.idFuncionarioNovo
  left join cntServico SN on SN.idServico = A.idServicoNovo
 where A.idSolicitacao = :s
 order by A.idCpdAditivo)"),
                           c.conn, {{QStringLiteral("s"), c.idSolicitacaoAlteracao}});
    for (; !q->eof(); q->next()) {
        auto f = [&](const char *n) { return q->fieldByName(QString::fromLatin1(n)); };
        // The flags are tested in this order and a row enters one block only.
        if (f("flInclusao").asBoolean()) {
            ServicoAditivo s;
            s.idServico = f("idServico").asInteger();
            s.descricao = f("dsServico").asString().trimmed();
            s.seguro = f("flSeguro").asBoolean();
            s.cobrancaIndividual = f("flCobrancaIndividual").asBoolean();
            s.teleMedicina = f("flAcessoTeleMedicina").asBoolean();
            // The price is the service's present vlAdesao, not the amount on the invoice. For
            // individually charged services it is replaced by the last call of this function.
            s.valor = util::Dinheiro::deVariant(f("vlAdesao").value());
            s.adesao = f("dtAdesao").asDate();
            s.carencia = f("dtCarencia").asDate();
            s.idFuncionario = f("idFuncionario").asInteger();
            s.idCpdAditivo = f("idCpdAditivo").asInteger();
            s.nmFuncionario = f("nmFuncionario").asString().trimmed();
            s.nmUsuario = f("nmLogin").asString().trimmed();
            s.dtCadastro = f("dtSolicitacao").asDate();
            d.aditivo.servicos.append(s);
            // Seller and invoice belong to the whole inclusion but are stored on each row, so the
            // last row by idCpdAditivo prevails.
            d.aditivo.idFuncionarioTaxa = s.idFuncionario;
            d.aditivo.idFaturaAdesao = f("idFatura").asInteger();
            if (!f("idFormaPagamento").isNull()) {
                d.aditivo.formaPagamentoVisivel = true;
                d.aditivo.idFormaPagamento = f("idFormaPagamento").asInteger();
            }
        } else if (f("flAlteracao").asBoolean()) {
            // The block holds a single change, so with several change rows the last one read would
            // remain.
            DadosAditivoAlteracao &a = d.aditivoAlteracao;
            a.alterarTaxa = true;
            a.idServicoAtual = f("idServico").asInteger();
            a.idServicoNovo = f("idServicoNovo").asInteger();
            a.idFuncionarioTaxaAntiga = f("idFuncionario").asInteger();
            a.idFuncionarioTaxaNova = f("idFuncionarioNovo").asInteger();
            a.adesaoAtual = textoDataCampo(f("dtAdesao"));
            a.carenciaAtual = textoDataCampo(f("dtCarencia"));
            a.adesao = textoDataCampo(f("dtAdesaoNova"));
            a.carencia = textoDataCampo(f("dtCarenciaNova"));
            a.nmFuncionarioAtual = f("nmFuncionario").asString().trimmed();
            a.nmFuncionarioNovo = f("PessoaNova").asString().trimmed();
        } else if (f("flExclusao").asBoolean()) {
            d.aditivoExclusao.excluirTaxa = true;
            // Service and stored id are appended together to keep the two lists aligned for
            // GravaExclusao.
            d.aditivoExclusao.servicos.append(f("idServico").asInteger());
            d.aditivoExclusao.gravados.append(f("idCpdAditivo").asInteger());
        }
    }
    QList<ArquivoAditivo> arquivos;
    auto qa = db::NovaQuery(QStringLiteral("select idArquivoAditivo, nmArquivo, dsCaminho, dsTamanho from cpdArquivoAditivo"
                                           " where idSolicitacao = :s order by idArquivoAditivo"),
                            c.conn, {{QStringLiteral("s"), c.idSolicitacaoAlteracao}});
    // The values fill ArquivoAditivo by position, so their order has to follow the order of its
    // fields. The id read here keeps InsereArquivos from storing the file again.
    for (; !qa->eof(); qa->next())
        arquivos.append({qa->fieldByName(QStringLiteral("idArquivoAditivo")).asInteger(),
                         qa->fieldByName(QStringLiteral("nmArquivo")).asString().trimmed(),
                         qa->fieldByName(QStringLiteral("dsCaminho")).asString().trimmed(),
                         qa->fieldByName(QStringLiteral("dsTamanho")).asString().trimmed()});
    if (d.aditivoExclusao.excluirTaxa) {
        d.aditivoExclusao.arquivos = arquivos;
        for (const ArquivoAditivo &a : arquivos)
            d.aditivoExclusao.anexos << a.nmArquivo;
    } else {
        d.aditivo.arquivos = arquivos;
    }
    // The responsible person falls back to the contract's own person when none was recorded or the
    // recorded one no longer exists in tbgPessoa.
    auto qb = db::NovaQuery(QStringLiteral(R"(
select D.*, coalesce(R.idPessoa, T.idPessoa) as idResponsavel
  from cpdAditivoDependente D
  join cpdSolicitacao S on S.idSolicitacao = D.idSolicitacao
  left join tbgPessoa R on R.idPessoa = D.idPessoaResponsavel
  left join cntContrato C on C.idContrato = S.idContrato
  left join tbgPessoa T on T.idPessoa = C.idPessoa
 where D.idSolicitacao = :s
 order by D.nmDependente)"),
                            c.conn, {{QStringLiteral("s"), c.idSolicitacaoAlteracao}});
    for (; !qb->eof(); qb->next()) {
        auto f = [&](const char *n) { return qb->fieldByName(QString::fromLatin1(n)); };
        BeneficiarioAditivo b;
        b.id = f("idCpdAditivoDependente").asInteger();
        b.nome = f("nmDependente").asString().trimmed();
        b.nascimento = textoDataCampo(f("dtNascimento"));
        b.rg = f("cdRg").asString().trimmed();
        b.cpf = f("cdCPF").asString().trimmed();
        b.parentesco = f("dsParentesco").asString().trimmed();
        b.cobertura = f("nmCobertura").asString().trimmed();
        // A null percentage stays an empty text, so the form can tell it from zero.
        b.porcentagem = f("vlPorcentagem").isNull() ? QString() : util::Dinheiro::deVariant(f("vlPorcentagem").value()).formatado();
        b.adesao = textoDataCampo(f("dtAdesao"));
        b.telefones = f("cdTelefones").asString().trimmed();
        b.sms = f("cdTelefoneSMS").asString().trimmed();
        b.somenteCobertura = f("flSomenteCobertura").asBoolean();
        b.idPessoaResponsavel = f("idResponsavel").asInteger();
        d.aditivo.beneficiarios.append(b);
    }
    auto qp = db::NovaQuery(QStringLiteral(R"(
select S.*, P.nmPessoa, P.cdFoneSMS, P.dsEmail, coalesce(F.cdCPF, P.cdCPF) as cdCPF,
       coalesce(F.dtNascimento, P.dtNascimento) as dtNascimento, F.cdRG, SV.dsServico, SV.flSeguro, SV.flAcessoTeleMedicina
  from cpdAditivoDependenteCobrancaIndividual S
  join tbgPessoa P on P.idPessoa = S.idPessoa
  left join tbgPessoaFisica F on F.idPessoa = S.idPessoa
  join cntServico SV on SV.idServico = S.idServico
 where S.idSolicitacao = :s
 order by P.nmPessoa)"),
                            c.conn, {{QStringLiteral("s"), c.idSolicitacaoAlteracao}});
    for (; !qp->eof(); qp->next()) {
        auto f = [&](const char *n) { return qp->fieldByName(QString::fromLatin1(n)); };
        PessoaAditivo p;
        p.idPessoa = f("idPessoa").asInteger();
        p.idServico = f("idServico").asInteger();
        p.nome = f("nmPessoa").asString().trimmed();
        p.cpf = f("cdCPF").asString().trimmed();
        p.nascimento = textoDataCampo(f("dtNascimento"));
        p.foneSMS = f("cdFoneSMS").asString().trimmed();
        p.email = f("dsEmail").asString().trimmed();
        p.rg = f("cdRG").asString().trimmed();
        p.idGravado = f("idCPDDependenteAditivoPlanoIndividual").asInteger();
        // For an exclusion the insurance mark is the one saved with the person in this request.
        // For an inclusion it comes from the service, along with telemedicine, and the
        // completeness mark is computed too.
        if (d.aditivoExclusao.excluirTaxa) {
            p.seguro = f("flAsseguradoG36").asBoolean();
            d.aditivoExclusao.pessoas.append(p);
            continue;
        }
        p.seguro = f("flSeguro").asBoolean();
        p.teleMedicina = f("flAcessoTeleMedicina").asBoolean();
        // The last argument makes RG compulsory for insured people, so one without it is marked
        // "0" and has the register written on the next save.
        p.completo = MarcaCompleto(p.seguro, p.teleMedicina, p.cpf, p.nascimento, p.foneSMS, p.email, p.rg, true);
        d.aditivo.pessoas.append(p);
    }
    // Must come last: the price depends on how many people are listed, and before the loop above
    // that count would be zero. When no individually charged service was loaded it returns without
    // a query.
    AlterarValorAdesaoAditivo(d.aditivo, c.conn);
}

} // namespace backoffice::aditivo
