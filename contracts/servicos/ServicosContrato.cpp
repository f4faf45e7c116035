/*
 * Lists, checks, adds and removes the services of a contract. The free functions give the data and
 * refusals for choosing services; a refusal is a text to show, and an empty text means that
 * nothing stands in the way. TInclusaoServicos::Executa then asks for the adhesion of each chosen
 * service and writes them all in one transaction, where a single refusal cancels the whole batch.
 * Outside registrations are queued meanwhile and run only after the commit. RemoveServico is the
 * way back and may take discount services along with the one asked for.
 */
#include "contracts/servicos/ServicosContrato.h"
#include "contracts/contrato/OperacoesContrato.h"

#include "contracts/contrato/GravacaoContrato.h"
#include "contracts/contrato/TitularContrato.h"
#include "core/SessaoUsuario.h"
#include "core/ui/Avisos.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/util/Validadores.h"

#include <exception>

namespace servicos {

namespace {

// Prefix of the refusals, parted from the reason by a blank line. faltaSegurado does not add it:
// its callers put it either into `inicio` or in front of the returned text, and doing both would
// show it twice.
const char *const kNaoInsere = "Não é possível inserir este Serviço!\r\r";

// An invalid date or a blank text must reach the stored procedures as a null parameter and not as
// an empty value, so each is turned into an invalid QVariant.
QVariant dataServicoOuNulo(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); }
QVariant textoServicoOuNulo(const QString &s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); }

// The first refusal of a holder or client that must be insured: CPF, birth date, RG, 18 years.
QString faltaSegurado(const TClienteContrato &c, const QDate &hoje, const QString &inicio)
{
    // Only the first missing item is reported, so a person lacking both CPF and RG is told of the
    // CPF first and of the RG on the next attempt.
    if (!util::ValidaCPF(util::RetornaNumeros(c.cpf)))
        return inicio + QStringLiteral(" deve possuir  CPF!");
    // This has to come before the age test below, which needs a valid birth date.
    if (!c.dtNascimento.isValid())
        return inicio + QStringLiteral(" deve possuir data de nascimento!");
    if (c.rg.trimmed().isEmpty())
        return inicio + QStringLiteral(" deve possuir RG!");
    // The age is counted on `hoje`, given by the caller; someone who turns 18 on that day passes,
    // since only ages below 18 are refused.
    if (util::CalcularIdade(c.dtNascimento.startOfDay(), hoje) < 18)
        return inicio + QStringLiteral(" deve Possui 18 anos!");
    return {};
}

// Thrown inside the transaction for a refusal that was already shown.
struct Recusa {};

} // namespace

// Judges the holder alone, before anything is written, and returns the first refusal found.
// `seguro` and `telemedicina` are independent: with both set, the insurance rules run first and
// the telemedicine ones only if those pass.
QString RecusaIndividualTitular(const TClienteContrato &titular, bool seguro, bool telemedicina, const QDate &hoje)
{
    const QString inicio = QString::fromUtf8(kNaoInsere) + QStringLiteral("Nos serviços do tipo SEGURO o titular");
    if (seguro) {
        const QString f = faltaSegurado(titular, hoje, inicio);
        if (!f.isEmpty())
            return f;
    }
    // Telemedicine asks for less than insurance: CPF and birth date, but neither an RG nor a
    // minimum age. A holder of 16 with both documents gets past these two tests.
    if (telemedicina) {
        if (!util::ValidaCPF(util::RetornaNumeros(titular.cpf)))
            return inicio + QStringLiteral(" deve possuir  CPF!");
        if (!titular.dtNascimento.isValid())
            return inicio + QStringLiteral(" deve possuir data de nascimento!");
        const int digitos = util::RetornaNumeros(titular.fone).size();
        if (!titular.email.trimmed().isEmpty() && !util::ValidaEmail(titular.email.trimmed()) && digitos > 0 && digitos < 11)
            return QStringLiteral("ATENÇÃO! Informe um telefone Contato ou um Email!");
    }
    return {};
}

// The ids are fixed here and not read from a service flag, so another service of this kind must be
// added to the list before RecusaEscolha can recognise it.
bool EhTaxaPara6(int idServico)
{
    return idServico == 1390 || idServico == 1388 || idServico == 1244 || idServico == 1385;
}

// Checks the combination of chosen services without touching the database; the caller supplies
// what is known of the contract. One pass gathers the facts, then the tests run in a fixed order
// and the first that fails gives the message.
QString RecusaEscolha(const QList<TServico> &marcados, bool planoAEconomico, bool temUnicoComTaxa6)
{
    int unicos = 0;
    bool tanato = false, taxa6 = false;
    for (const TServico &s : marcados) {
        unicos += s.flUnico ? 1 : 0;
        tanato = tanato || s.idServico == kTaxaTanatoPara10;
        taxa6 = taxa6 || EhTaxaPara6(s.idServico);
    }
    if (marcados.isEmpty())
        return QStringLiteral("Você deve escolher pelo menos um serviço.");
    // This counts only the services chosen now: one single service passes and two are refused. A
    // single service already in the contract is looked for in Executa.
    if (unicos >= 2)
        return QStringLiteral("Não é possível gravar mais de um Serviço Único no contrato.");
    if (tanato && planoAEconomico)
        return QStringLiteral("Não é possível Incluir a taxa de Tanato para 10 num Contrato com o Serviço Plano A (Econômico).");
    // `temUnicoComTaxa6` is the answer of ContratoTemUnicoComTaxa6 for the contract; a chosen
    // service that itself carries flPermiteTaxaPra6 does not count here.
    if (taxa6 && !temUnicoComTaxa6)
        return QStringLiteral("Não é possível Incluir uma Taxa para 6 para o Contrato Informado.");
    return {};
}

// The query selects a constant, so the test is whether a row came back at all and not what it
// holds. One service must meet all four flags together; an active service that allows the fee but
// is not single does not combine with another that is.
bool ContratoTemUnicoComTaxa6(int idContrato)
{
    return db::Volte(QStringLiteral("select 1 as n from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
                                    " where SC.idContrato = :c and S.flAtivo and S.flQuorvane and S.flPermiteTaxaPra6 and S.flUnico"
                                    " limit 1"),
                     QStringLiteral("n"), {{QStringLiteral("c"), idContrato}})
        .isValid();
}

// Offers the active services of the companies the user may see. An `idEmpresa` of 0 means all of
// those companies, and `migracao` narrows the list to single services. A service sold by three
// visible companies joins to three rows, which the distinct folds into one, so adding a company
// column to the select would bring the repeats back. vlMigracao depends on `idServicoAntigo` and
// is 0 when no migration price is recorded for that pair.
QList<TServico> ServicosDisponiveis(int idUsuario, int idEmpresa, bool migracao, int idServicoAntigo)
{
    auto q = db::NovaQuery(QStringLiteral(
        "select distinct S.idServico, S.dsServico, S.vlServico, S.vlServicoAntigo, S.vlServicoNovo,"
        "       coalesce(SM.vlMigracao, 0) as vlMigracao, S.flUnico, S.flPorDependente, S.flTaxaDoFunerario, S.flPermiteTaxaPra6,"
        "       S.flTemCarencia, S.flTaxaTemporaria, S.flSeguro, S.flCobrancaIndividual, S.flAcessoTeleMedicina,"
        "       S.flRepresentante, coalesce(S.flPermiteDesconto, false) as flPermiteDesconto, coalesce(S.qtIdadeLimite, 0) as qtIdadeLimite"
        "  from cntServico S"
        "  left join cntServicoMigracao SM on SM.idServicoNovo = S.idServico and SM.idServicoAntigo = :antigo"
        "  join cntServicoEmpresa SE on SE.idServico = S.idServico"
        "  join segVisibilidadeEmpresa VE on VE.idEmpresa = SE.idEmpresa and VE.idUsuario = :u"
        "  join tbgEmpresa E on E.idEmpresa = SE.idEmpresa and not coalesce(E.flDesativado, false)"
        " where S.flAtivo and S.flQuorvane and (not :mig or S.flUnico) and (:emp = 0 or VE.idEmpresa = :emp)"
        " order by S.dsServico, S.vlServico"),
        nullptr,
        {{QStringLiteral("antigo"), idServicoAntigo}, {QStringLiteral("u"), idUsuario}, {QStringLiteral("mig"), migracao},
         {QStringLiteral("emp"), idEmpresa}});
    QList<TServico> r;
    for (q->first(); !q->eof(); q->next()) {
        TServico s;
        s.idServico = q->fieldByName(QStringLiteral("idServico")).asInteger();
        s.dsServico = q->fieldByName(QStringLiteral("dsServico")).asString().trimmed();
        s.vlServico = util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlServico")).value());
        s.vlMigracao = util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlMigracao")).value());
        s.vlServicoAntigo = util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlServicoAntigo")).value());
        s.vlServicoNovo = util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlServicoNovo")).value());
        s.flPorDependente = q->fieldByName(QStringLiteral("flPorDependente")).asBoolean();
        s.flTaxaDoFunerario = q->fieldByName(QStringLiteral("flTaxaDoFunerario")).asBoolean();
        s.flPermiteTaxaPra6 = q->fieldByName(QStringLiteral("flPermiteTaxaPra6")).asBoolean();
        s.flUnico = q->fieldByName(QStringLiteral("flUnico")).asBoolean();
        s.flTemCarencia = q->fieldByName(QStringLiteral("flTemCarencia")).asBoolean();
        s.flTaxaTemporaria = q->fieldByName(QStringLiteral("flTaxaTemporaria")).asBoolean();
        s.flSeguro = q->fieldByName(QStringLiteral("flSeguro")).asBoolean();
        s.flCobrancaIndividual = q->fieldByName(QStringLiteral("flCobrancaIndividual")).asBoolean();
        s.flAcessoTeleMedicina = q->fieldByName(QStringLiteral("flAcessoTeleMedicina")).asBoolean();
        s.flRepresentante = q->fieldByName(QStringLiteral("flRepresentante")).asBoolean();
        s.flPermiteDesconto = q->fieldByName(QStringLiteral("flPermiteDesconto")).asBoolean();
        s.qtIdadeLimite = q->fieldByName(QStringLiteral("qtIdadeLimite")).asInteger();
        r << s;
    }
    return r;
}

// Returns the living people of the contract in the order of Sequencia. The subquery picks for each
// one the waiting-period rule of this service whose age band, both ends included, holds the age on
// `hoje`; where bands overlap, the lowest idCarencia wins. With bands 0 to 59 and 59 to 80,
// someone aged 59 gets whichever of the two has the smaller id.
QList<TClienteContrato> ClientesDoContrato(int idContrato, int idServico, const QDate &hoje)
{
    auto q = db::NovaQuery(QStringLiteral(
        "select P.idPessoa, P.Tipo, P.nmPessoa, P.cdCPF, P.cdRG, P.dtNascimento, P.cdFoneSMS, P.dsEmail,"
        "       coalesce(P.flPessoaFisica, true) as flPessoaFisica, coalesce(P.flMasculino, false) as flMasculino,"
        "       (select CA.idCarencia from cntCarencia CA"
        "         where CA.idTipoContrato = 5 and CA.idServico = :s"
        "           and fnCalculaIdade(P.dtNascimento::date, :hoje) between CA.nrIdadeDe and CA.nrIdadeAte"
        "         order by CA.idCarencia limit 1) as idCarencia"
        "  from vwPessoaContrato P where P.idContrato = :c and P.dtFalecimento is null"
        " order by P.Sequencia"),
        nullptr, {{QStringLiteral("c"), idContrato}, {QStringLiteral("s"), idServico}, {QStringLiteral("hoje"), hoje}});
    QList<TClienteContrato> r;
    for (q->first(); !q->eof(); q->next()) {
        TClienteContrato c;
        c.idPessoa = q->fieldByName(QStringLiteral("idPessoa")).asInteger();
        c.Tipo = q->fieldByName(QStringLiteral("Tipo")).asString().trimmed();
        c.nome = q->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
        c.cpf = q->fieldByName(QStringLiteral("cdCPF")).asString().trimmed();
        c.rg = q->fieldByName(QStringLiteral("cdRG")).asString().trimmed();
        c.dtNascimento = q->fieldByName(QStringLiteral("dtNascimento")).value().toDate();
        c.fone = q->fieldByName(QStringLiteral("cdFoneSMS")).asString().trimmed();
        c.email = q->fieldByName(QStringLiteral("dsEmail")).asString().trimmed();
        c.pessoaFisica = q->fieldByName(QStringLiteral("flPessoaFisica")).asBoolean();
        c.masculino = q->fieldByName(QStringLiteral("flMasculino")).asBoolean();
        // The holder is known only by this exact text, compared after trimming and with case
        // respected.
        c.titular = c.Tipo == QLatin1String("TITULAR");
        c.idCarencia = q->fieldByName(QStringLiteral("idCarencia")).asInteger();
        r << c;
    }
    return r;
}

// Ninety days and three months are not interchangeable: for an adhesion on 31 January of a common
// year this gives 1 May, while CarenciaPropostaComissionada gives 30 April, as addMonths falls
// back to the last day of a shorter month.
QDate CarenciaProposta(const QDate &adesao) { return adesao.addDays(90); }
QDate CarenciaPropostaComissionada(const QDate &adesao) { return adesao.addMonths(3); }

// Writes one service row through the stored procedure and returns true only when its Retorno is 1.
// Optional values go as null: invalid dates, blank references, and employee or previous service
// ids of 0 or less. It opens no transaction, so a caller that writes more than this row has to
// hold one around the call, as Executa does.
bool InsereServicoNoContrato(int idContrato, int idServico, const QDate &dtAdesao, const QDate &dtCarencia,
                             int idFuncionario, const QString &cdRefInicio, const QString &cdRefFim, bool zeraComissao,
                             int idServicoAntigo, bool flMigracao, int *idServicoContrato)
{
    const QVariantMap r = db::executaProc(
        QStringLiteral("SPIcntServicoContrato2"),
        {{QStringLiteral("idServico"), idServico},
         {QStringLiteral("idContrato"), idContrato},
         {QStringLiteral("flZeraCarenciaComissao"), zeraComissao},
         {QStringLiteral("dtAdesao"), dataServicoOuNulo(dtAdesao)},
         {QStringLiteral("dtCarencia"), dataServicoOuNulo(dtCarencia)},
         {QStringLiteral("cdRefInicio"), textoServicoOuNulo(cdRefInicio)},
         {QStringLiteral("cdRefFim"), textoServicoOuNulo(cdRefFim)},
         {QStringLiteral("idFuncionario"), idFuncionario > 0 ? QVariant(idFuncionario) : QVariant()},
         {QStringLiteral("idServicoAnterior"), idServicoAntigo > 0 ? QVariant(idServicoAntigo) : QVariant()},
         {QStringLiteral("flMigracao"), flMigracao},
         {QStringLiteral("idServicoContrato"), QVariant(), db::ParamDir::Out},
         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    // The id is copied before Retorno is judged, so the caller may rely on it only when the
    // function returns true. Passing null is allowed when the id is not needed.
    if (idServicoContrato)
        *idServicoContrato = r.value(QStringLiteral("idServicoContrato")).toInt();
    return r.value(QStringLiteral("Retorno")).toInt() == 1;
}

// Removes the clients' adhesions to the service first and then the service row they refer to. The
// result is the Retorno of the second procedure alone. The two steps belong together, and both
// callers in this file run them inside their own transaction.
bool ExcluiServicoDoContrato(int idServicoContrato)
{
    db::executaProc(QStringLiteral("SPDcntAdesoesServicoCliente_servico"),
                    {{QStringLiteral("idServicoContrato"), idServicoContrato},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    const QVariantMap r = db::executaProc(QStringLiteral("SPDcntServicoContrato"),
                                          {{QStringLiteral("idServicoContrato"), idServicoContrato},
                                           {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    return r.value(QStringLiteral("Retorno")).toInt() == 1;
}

void TInclusaoServicos::avisa(const QString &t, bool erro)
{
    if (erro)
        m_avisos.Erro(t);
    else
        m_avisos.Aviso(t);
}

// Adds the chosen services in list order. It returns false when the user lacks permission, the
// contract is not found or a refusal was shown, and true otherwise, even if every adhesion was
// cancelled and nothing was saved; m_gravados tells these last cases apart.
bool TInclusaoServicos::Executa(const QList<TServico> &marcados)
{
    m_gravados = 0;
    if (!m_sessao.TemPermissao(op::IncluirServicoContrato)) {
        avisa(QStringLiteral("Sem Permissão Para Incluir Serviços!"), false);
        return false;
    }
    // A pending migration has two effects below: it offers the seller in the adhesion of services
    // with a waiting period, and, when the single plan is being changed, it marks the inserted
    // rows as a migration.
    const bool migracaoPendente = db::Volte(QStringLiteral("select fnMigracaoPlanoPendente(:c) as fl"), QStringLiteral("fl"),
                                            {{QStringLiteral("c"), idContrato}}, false)
                                      .toBool();
    // Reads in one go the contract, its holder, how many single services it already has and
    // whether one of its services permits discounts. The left joins keep the row when there is no
    // new adhesion or no employee.
    auto contrato = db::NovaQuery(QStringLiteral(
        "select C.idPessoa, C.dtAdesao, N.dtNovaAdesao, C.idFuncionario, coalesce(F.nmFuncionario, '') as nmFuncionario,"
        "       P.nmPessoa, P.cdCPF, P.cdRG, P.dtNascimento, coalesce(P.flPessoaFisica, true) as flPessoaFisica,"
        "       (select count(*) from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
        "         where SC.idContrato = C.idContrato and S.flUnico) as qtUnicos,"
        "       exists (select 1 from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
        "                where SC.idContrato = C.idContrato and coalesce(S.flPermiteDesconto, false)) as flDesconto"
        "  from cntContrato C join vwPessoa P on P.idPessoa = C.idPessoa"
        "  left join vwContratoNovaAdesao N on N.idContrato = C.idContrato"
        "  left join dbFolha.folFuncionario F on F.idFuncionario = C.idFuncionario"
        " where C.idContrato = :c"),
        nullptr, {{QStringLiteral("c"), idContrato}});
    if (contrato->isEmpty())
        return false;
    // Every age in this run is measured against this one date, taken from DataServidor and not
    // from the local clock.
    const QDate hoje = m_sessao.DataServidor().date();
    // E-mail and phone are not filled in for the holder, because the checks made on him here do
    // not read them; contact data is tested on the clients returned by the adhesion step.
    TClienteContrato titular;
    titular.idPessoa = contrato->fieldByName(QStringLiteral("idPessoa")).asInteger();
    titular.nome = contrato->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
    titular.cpf = contrato->fieldByName(QStringLiteral("cdCPF")).asString().trimmed();
    titular.rg = contrato->fieldByName(QStringLiteral("cdRG")).asString().trimmed();
    titular.dtNascimento = contrato->fieldByName(QStringLiteral("dtNascimento")).value().toDate();
    titular.pessoaFisica = contrato->fieldByName(QStringLiteral("flPessoaFisica")).asBoolean();
    // A new adhesion takes precedence over the original one as the date proposed for each service.
    const QDate novaAdesao = contrato->fieldByName(QStringLiteral("dtNovaAdesao")).value().toDate();
    const QDate adesaoProposta =
        novaAdesao.isValid() ? novaAdesao : contrato->fieldByName(QStringLiteral("dtAdesao")).value().toDate();
    const int idFuncionarioContrato = contrato->fieldByName(QStringLiteral("idFuncionario")).asInteger();
    const QString nmFuncionarioContrato = contrato->fieldByName(QStringLiteral("nmFuncionario")).asString().trimmed();

    int unicosEscolhidos = 0;
    // Discounts are permitted if the contract already has such a service or if one is among those
    // chosen now. This is settled before the main loop, so a negative service listed ahead of the
    // one that permits it is not refused because of the order.
    bool permiteDesconto = contrato->fieldByName(QStringLiteral("flDesconto")).asBoolean();
    for (const TServico &s : marcados) {
        unicosEscolhidos += s.flUnico ? 1 : 0;
        permiteDesconto = permiteDesconto || s.flPermiteDesconto;
    }
    // A contract holds one single service. Only a change of plan may pass with one already there,
    // since the old one is removed further down.
    if (contrato->fieldByName(QStringLiteral("qtUnicos")).asInteger() > 0 && unicosEscolhidos >= 1 && !flAlteracaoPlanoUnico) {
        avisa(QStringLiteral("Não é possível gravar os serviços selecionados porque já há um Serviço Único no contrato."), true);
        if (FocaServicos)
            FocaServicos();
        return false;
    }

    // Work for outside systems is only noted during the transaction, because a later refusal would
    // cancel services that had already been registered elsewhere.
    struct Registro { int idServico, idPessoa; };
    QList<Registro> telemedicina;
    QList<int> sva;
    QString ultimoServico, ultimaAdesao;
    bool antigoRemovido = false;
    db::Connection &conexao = *db::mainConnection();
    try {
        // One transaction covers all the chosen services: if the third is refused, the first two
        // are not kept either.
        db::Transaction tr(conexao);
        for (const TServico &s : marcados) {
            // The age rule applies only to services with an age limit and to holders with a known
            // birth date.
            if (s.qtIdadeLimite > 0 && titular.dtNascimento.isValid()) {
                const int idade = util::CalcularIdade(titular.dtNascimento.startOfDay(), hoje);
                // Both limits are inclusive: with qtIdadeLimite 65, ages 18 and 65 are accepted
                // while 17 and 66 are out.
                const bool fora = idade > s.qtIdadeLimite || idade < 18;
                // With this option on, a holder outside the age range is accepted only if
                // NaoExibeNoRelatorioG36 is set too; without it the service is refused just as
                // when the option is off.
                if (PermitiIncluirServicoForaIdade) {
                    if (!NaoExibeNoRelatorioG36 && fora) {
                        avisa(QString::fromUtf8(kNaoInsere) + QStringLiteral("O Titular possui idade superior ou inferior a requerida na apólice do SEGURO e FOi Marcado que será enviado pra G36."), true);
                        throw Recusa();
                    }
                } else if (fora) {
                    avisa(QString::fromUtf8(kNaoInsere) + QStringLiteral("O Titular possui idade superior ou inferior a requerida na apólice do SEGURO."), true);
                    throw Recusa();
                }
            }
            // Each negative-value service is judged by itself.
            if (s.vlServico.negativo() && !permiteDesconto) {
                avisa(QString::fromUtf8(kNaoInsere) + QStringLiteral("Para inserir um serviço com valor negativo é necessário que o contrato já tenha algum serviço marcado como \"Permite Desconto\"."), true);
                throw Recusa();
            }
            TPropostaAdesao proposta;
            proposta.adesao = adesaoProposta;
            // The seller is offered only for a service with a waiting period, and then only in a
            // pending migration or for a service flagged flRepresentante. One with a waiting
            // period and neither condition gets no seller proposed; one without a waiting period
            // gets the contract's seller but no box.
            proposta.comVendedor = s.flTemCarencia && (migracaoPendente || s.flRepresentante);
            // The contract's seller, unless the service has a waiting period and no seller box.
            if (!s.flTemCarencia || proposta.comVendedor) {
                proposta.idFuncionario = idFuncionarioContrato;
                proposta.nmFuncionario = nmFuncionarioContrato;
            }
            // PedeAdesao hands back the adhesion data, or nothing when it is cancelled. Nothing,
            // or no callback set, skips this service alone and the loop goes on with the next; no
            // refusal is raised and the count does not move.
            const std::optional<TAdesaoServico> d = PedeAdesao ? PedeAdesao(s, proposta) : std::nullopt;
            if (!d)
                continue;
            // Insurance charged on the contract as a whole is judged by the holder; insurance
            // charged individually is judged client by client in the loop below. A holder that is
            // a company is not checked.
            if (s.flSeguro && !s.flCobrancaIndividual && titular.pessoaFisica) {
                const QString f = faltaSegurado(titular, hoje, QStringLiteral("Nos serviços do tipo SEGURO o titular"));
                if (!f.isEmpty()) {
                    avisa(QString::fromUtf8(kNaoInsere) + f, true);
                    throw Recusa();
                }
            }
            // Clients count only for services with a waiting period; for the others whatever the
            // adhesion returned is dropped, and neither the checks nor the client records below
            // run. All clients are checked before this service writes its first row.
            const QList<TClienteContrato> clientes = s.flTemCarencia ? d->clientes : QList<TClienteContrato>{};
            for (const TClienteContrato &c : clientes) {
                // Companies skip the personal checks but stay in the list, so they are still
                // recorded with the service.
                if (!c.pessoaFisica)
                    continue;
                if (s.flSeguro && s.flCobrancaIndividual) {
                    const QString f = faltaSegurado(c, hoje, QStringLiteral("Nos serviços do tipo SEGURO o Cliente ") + c.nomeExibido());
                    if (!f.isEmpty()) {
                        avisa(QString::fromUtf8(kNaoInsere) + f, true);
                        throw Recusa();
                    }
                }
                if (s.flAcessoTeleMedicina) {
                    const QString inicio = QStringLiteral("Nos serviços do tipo SEGURO o Cliente ") + c.nomeExibido();
                    if (!util::ValidaCPF(util::RetornaNumeros(c.cpf))) {
                        avisa(QString::fromUtf8(kNaoInsere) + inicio + QStringLiteral(" deve possuir  CPF!"), true);
                        throw Recusa();
                    }
                    if (!c.dtNascimento.isValid()) {
                        avisa(QString::fromUtf8(kNaoInsere) + inicio + QStringLiteral(" deve possuir data de nascimento!"), true);
                        throw Recusa();
                    }
                    const QString e = c.email.trimmed();
                    // One working contact is enough: a valid e-mail, or a phone of exactly 11
                    // digits. A phone of 10 digits passes together with a valid e-mail and is
                    // refused without one.
                    if (!((!e.isEmpty() && util::ValidaEmail(e)) || util::RetornaNumeros(c.fone).size() == 11)) {
                        avisa(QStringLiteral("ATENÇÃO! Informe um telefone Contato ou um Email do Cliente ") + c.nomeExibido(), true);
                        throw Recusa();
                    }
                }
            }
            // The cemetery contract is created before the service row is inserted. A holder
            // without any digit in the CPF gets only the notice: no Recusa is thrown, and the
            // service goes on to be saved.
            if (s.idServico == kJazigoConcessaoTemporaria && titular.pessoaFisica) {
                if (!util::RetornaNumeros(titular.cpf).isEmpty()) {
                    const QString cd = contrato::InsereContratoCemiterio(m_sessao, idContrato);
                    avisa(QStringLiteral("FOI GERADO O CONTRATO DE NÚMERO: ") + cd
                              + QStringLiteral(" NO SISTEMA DO CEMITÉRIO. FAVOR ACESSAR O MESMO PARA COMPLETAR O CADASTRO."), false);
                } else {
                    avisa(QStringLiteral("INFORME O CPF NO CADASTRO DO TITULAR DO CONTRATO ANTES DE ACRESCENTAR O SERVIÇO DO TIPO JAZIGO DE CONCESSÃO TEMPORÁRIA."), true);
                }
            }
            // The replaced single service is removed once, with the first service that takes its place.
            if (idServicoContratoAntigo > 0 && !antigoRemovido) {
                // The name and adhesion date are read before the removal because the event written
                // afterwards quotes them and the row is gone by then.
                auto antigo = db::NovaQuery(QStringLiteral(
                    "select S.dsServico, SC.dtAdesao from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
                    " where SC.idServicoContrato = :id"),
                    nullptr, {{QStringLiteral("id"), idServicoContratoAntigo}});
                const QString ds = antigo->isEmpty() ? QString() : antigo->fieldByName(QStringLiteral("dsServico")).asString().trimmed();
                const QDate dt = antigo->isEmpty() ? QDate() : antigo->fieldByName(QStringLiteral("dtAdesao")).value().toDate();
                // A replaced service that is no longer there counts as a failure too, so the new
                // one is never added on the assumption that the old one was removed.
                if (antigo->isEmpty() || !ExcluiServicoDoContrato(idServicoContratoAntigo)) {
                    avisa(QStringLiteral("Erro Ao Excluir o Serviço Único"), true);
                    throw Recusa();
                }
                contrato::InsereEventoContrato(QStringLiteral("Exclusão do Serviço: ") + ds + QStringLiteral(" Com Data de Adesão em: ")
                                                   + (dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("SEM DATA")),
                                               false, m_sessao.DataServidor(), 10, idContrato, idMotivoCancelamento);
                // Set only after the removal succeeded. Had the first chosen service been
                // cancelled in PedeAdesao, the old one would still be in place at this point and
                // would go with the next service confirmed.
                antigoRemovido = true;
            }
            int idServicoContrato = 0;
            // The adhesion and waiting-period dates are passed only for services with a waiting
            // period, and the reference range only for temporary fees; the rest is sent as null
            // even if the adhesion step returned it.
            if (!InsereServicoNoContrato(idContrato, s.idServico, s.flTemCarencia ? d->dtAdesao : QDate(),
                                         s.flTemCarencia ? d->dtCarencia : QDate(), d->idFuncionario,
                                         s.flTaxaTemporaria ? d->cdRefInicio : QString(),
                                         s.flTaxaTemporaria ? d->cdRefFim : QString(), d->naoComissionar, idServicoAntigo,
                                         migracaoPendente && flAlteracaoPlanoUnico, &idServicoContrato)) {
                avisa(QStringLiteral("O serviço ") + s.dsServico + QStringLiteral(" não pôde ser gravado no contrato."), true);
                throw Recusa();
            }
            ++m_gravados;
            // These are overwritten for each service, so after the loop they describe the last one
            // saved, which is the one named in the closing event.
            ultimoServico = s.dsServico;
            ultimaAdesao = d->dtAdesao.isValid() ? d->dtAdesao.toString(QStringLiteral("dd/MM/yyyy")) : QString();
            // Ties each client to the row just inserted through idServicoContrato. idCarencia is
            // the age-band rule found by ClientesDoContrato and goes as null when there is none.
            for (const TClienteContrato &c : clientes) {
                db::executaProc(QStringLiteral("SPIcntAdesoesServicoCliente"),
                                {{QStringLiteral("idPessoa"), c.idPessoa},
                                 {QStringLiteral("idContrato"), idContrato},
                                 {QStringLiteral("idServicoContrato"), idServicoContrato},
                                 {QStringLiteral("dtAdesao"), dataServicoOuNulo(d->dtAdesao)},
                                 {QStringLiteral("dtCarencia"), dataServicoOuNulo(d->dtCarencia)},
                                 {QStringLiteral("idCarencia"), c.idCarencia > 0 ? QVariant(c.idCarencia) : QVariant()},
                                 {QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out},
                                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                // A service charged individually also gets a charge record and an event for each
                // client. Three clients on such a service give three adhesions, three charge
                // records and three events.
                if (s.flCobrancaIndividual) {
                    db::executaProc(QStringLiteral("SPIcntServicoCliente2"),
                                    {{QStringLiteral("idContrato"), idContrato},
                                     {QStringLiteral("idServicoContrato"), idServicoContrato},
                                     {QStringLiteral("idServico"), s.idServico},
                                     {QStringLiteral("idPessoa"), c.idPessoa},
                                     {QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out},
                                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                    contrato::InsereEventoContrato(QStringLiteral("INCLUSÃO DO SERVIÇO ") + s.dsServico + QStringLiteral(" Para o Cliente ") + c.nome,
                                                   false, m_sessao.DataServidor(), 10, idContrato, 0);
                    // The insured mark is set only here, for insurance charged individually;
                    // insurance charged on the whole contract does not mark its clients.
                    if (s.flSeguro) {
                        db::executaProc(QStringLiteral("SPUtbgPessoaFisica_Assegurado"),
                                        {{QStringLiteral("idPessoa"), c.idPessoa},
                                         {QStringLiteral("flAssegurado"), true},
                                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                        contrato::InsereEventoContrato(QStringLiteral("INCLUSÃO SEGURADO G36: ") + c.nome, false,
                                                       m_sessao.DataServidor(), 10, idContrato, 0);
                    }
                }
                if (s.flAcessoTeleMedicina)
                    telemedicina << Registro{s.idServico, c.idPessoa};
            }
            // Every service that was saved is queued, whatever its flags; one skipped in
            // PedeAdesao never gets here.
            sva << s.idServico;
        }
        tr.commit();
    } catch (const Recusa &) {
        // The services counted so far were undone with the transaction, so the count must go back
        // to 0. Only Recusa is caught, as its message was already shown; a database error passes
        // on to the caller.
        m_gravados = 0;
        return false;
    }
    // With nothing saved, neither notice is shown and no event is written.
    if (m_gravados > 1)
        avisa(QStringLiteral("Foram gravados ") + QString::number(m_gravados)
                  + QStringLiteral(" serviços no contrato, mas as faturas ainda não estão lançadas.") + QStringLiteral("\r")
                  + QStringLiteral("Após cadastrar os dependentes você deve ir à aba FATURAS para fazer o lançamento das mensalidades."),
              false);
    else if (m_gravados == 1)
        avisa(QStringLiteral("O serviço foi gravado no contrato, mas as faturas ainda não estão lançadas.\rApós cadastrar os dependentes você deve ir à aba FATURAS para fazer o lançamento das mensalidades."),
              false);
    if (m_gravados > 0)
        contrato::InsereEventoContrato(QStringLiteral("Inclusão do Serviço: ") + ultimoServico + QStringLiteral(" Com Data de Adesão em: ") + ultimaAdesao,
                                       false, m_sessao.DataServidor(), 10, idContrato, idMotivoCancelamento);
    // Outside registrations come after the commit and never undo it.
    for (const Registro &r : telemedicina)
        if (RegistraTelemedicina)
            RegistraTelemedicina(r.idServico, r.idPessoa);
    // Runs after the telemedicine registrations, in the order the services were saved. Like the
    // other callbacks, AtivaSVA may be left unset, and the step is then skipped.
    for (int idServico : sva)
        if (AtivaSVA)
            AtivaSVA(idServico);
    return true;
}

// Removes one service from the contract. If that service permits discounts, the contract's
// services with a negative value go with it, since they depend on such a service to be accepted:
// removing a plan that permits discounts also removes a service of -10.00. The service asked for
// sorts first, because false comes before true in the order by. The result holds the service ids,
// not the contract row ids, and is empty when the row does not belong to this contract.
QList<int> RemoveServico(int idContrato, int idServicoContrato, int idMotivoCancelamento)
{
    auto q = db::NovaQuery(QStringLiteral(
        "select SC.idServicoContrato, SC.idServico, S.dsServico, SC.dtAdesao, S.vlServico,"
        "       coalesce(S.flPermiteDesconto, false) as flPermiteDesconto"
        "  from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
        " where SC.idContrato = :c and (SC.idServicoContrato = :id"
        "       or (S.vlServico < 0 and exists (select 1 from cntServicoContrato X join cntServico Y on Y.idServico = X.idServico"
        "                                        where X.idServicoContrato = :id and coalesce(Y.flPermiteDesconto, false))))"
        " order by SC.idServicoContrato <> :id, S.dsServico"),
        nullptr, {{QStringLiteral("c"), idContrato}, {QStringLiteral("id"), idServicoContrato}});
    QList<int> removidos;
    if (q->isEmpty())
        return removidos;
    // The transaction holds all the removals, so a contract is not left with the plan gone and its
    // discounts still there.
    db::Transaction tr(*db::mainConnection());
    for (q->first(); !q->eof(); q->next()) {
        const int id = q->fieldByName(QStringLiteral("idServicoContrato")).asInteger();
        // A failure leaves by exception before the commit, unlike in Executa, which shows a notice
        // and returns false; the caller has to catch it.
        if (!ExcluiServicoDoContrato(id))
            throw std::runtime_error("O serviço não pôde ser excluído do contrato.");
        const QDate dt = q->fieldByName(QStringLiteral("dtAdesao")).value().toDate();
        // Each removed service gets its own event with the same cancellation reason, including the
        // discounts that were taken along.
        contrato::InsereEventoContrato(QStringLiteral("Exclusão do Serviço: ") + q->fieldByName(QStringLiteral("dsServico")).asString().trimmed()
                                           + QStringLiteral(" Com Data de Adesão em: ")
                                           + (dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("SEM DATA")),
                                       false, QDateTime(), 10, idContrato, idMotivoCancelamento);
        removidos << q->fieldByName(QStringLiteral("idServico")).asInteger();
    }
    tr.commit();
    return removidos;
}

} // namespace servicos
