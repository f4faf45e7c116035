/*
 * Supplies the queries behind the monthly-fee and adhesion settlement screens and the work that
 * follows an invoice's settlement. PosBaixaMensalidade is the entry point for that work: it pays
 * the service lines, then the invoices gathered in a negotiation, then marks the referrals whose
 * discount was used, and stops at the first step that reports failure. These steps open no
 * transaction and report through a bool and a text, leaving the rollback to the caller. The rest
 * checks and saves the holder's contacts, with a contract event as the trace, and keeps the pet
 * survey.
 */
#include "cashdesk/baixa/BaixaMensalidade.h"
#include "cashdesk/baixa/ProcessoDeBaixa.h"
#include "contracts/contrato/GravacaoContrato.h"

#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/util/Validadores.h"

#include <QRegularExpression>

#include <stdexcept>

namespace cashdesk {

namespace {

QString textoDoErroMensalidade(const std::exception &e)
{
    // Database errors carry their text in message(); what() serves for the others.
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->message();
    return QString::fromStdString(e.what());
}

// Blank text becomes null, so a field emptied on screen is not stored as spaces.
QVariant nuloSeVazioMensalidade(const QString &t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); }

} // namespace

// ---------------------------------------------------------------- reads

QString SqlFaturasAbertasMensalidade(bool flAdesao)
{
    // The value charged never goes below zero.
    const QString valor = flAdesao
        ? QStringLiteral("greatest(0, F.vlFatura - D.vlGeraDesconto)")
        : QStringLiteral("greatest(0, round(F.vlFatura - F.vlFatura * coalesce(PIG.PrDescontoIndicacao, 0) / 100"
                         " - D.vlGeraDesconto, 2))");
    // An invoice of 100 with referrals worth 10 percent and discount services of 15 charges 75;
    // with discount services of 95 it charges 0. Adhesion invoices skip the percentage. The having
    // clause drops the zero row that an aggregate returns without input, so QtdIndicacao is null
    // when no referral counts, and the coalesce then treats the percentage as 0. Invoices taken
    // into a negotiation, deleted, or having a received boleto are left out.
    return QStringLiteral(
               "select F.idFatura, F.idContrato, C.cdContrato, F.cdReferencia, %1 as vlFatura,"
               " D.vlGeraDesconto as vlDescontoAutomatico, F.dtVencimento, coalesce(CR.cdNumeroCartao, '') as cdNumeroCartao,"
               " %2 as dtVencimentoOriginal, F.idAcordo, F.flPlano, F.dsArqRemessa, F.idTipoFatura,"
               " FL.flBoletoEmTela, PIG.QtdIndicacao, PIG.PrDescontoIndicacao"
               "  from %3 F"
               "  join cntContrato C on C.idContrato = F.idContrato"
               "  left join tbgFilial FL on FL.idFilial = C.idFilial"
               "  left join cntFaturaNegociacao FN on FN.idFatura = F.idFatura"
               "  cross join lateral (select coalesce(sum(SF.vlServico), 0) as vlGeraDesconto"
               "                        from cntServicoFatura SF join cntServico S on S.idServico = SF.idServico"
               "                       where SF.idFatura = F.idFatura and S.flGeraDesconto) D"
               "  left join lateral (select count(*) as QtdIndicacao, sum(I.vlPorcentagem) as PrDescontoIndicacao"
               "                       from fnIndicacoesDaFatura(F.idContrato, F.cdReferencia) I"
               "                      where I.flConta and not I.flDescontoAplicado"
               "                     having count(*) > 0) PIG on true"
               "  left join lateral (select coalesce(R.cdNumeroCartao, '') as cdNumeroCartao"
               "                       from cntRecorrencia R join cntFaturaRecorrencia FR on FR.idRecorrencia = R.idRecorrencia"
               "                      where FR.idFatura = F.idFatura and R.dtCancelado is null"
               "                      order by R.idRecorrencia limit 1) CR on true"
               " where F.idContrato = :id and F.dtPago is null and FN.idFaturaNegociacao is null and not F.flExcluida"
               "   and %4"
               "   and not exists (select 1 from cntBoletosRecebidos BR where BR.idFatura = F.idFatura)"
               " order by F.dtVencimento, dtVencimentoOriginal, F.idFatura")
        .arg(valor, flAdesao ? QStringLiteral("F.dtVencimento") : QStringLiteral("F.dtVencimentoOriginal"),
             flAdesao ? QStringLiteral("cntFatura") : QStringLiteral("vwFaturaComAcordo"),
             flAdesao ? QStringLiteral("F.idTipoFatura = 14") : QStringLiteral("F.flPlano"));
}

QString SqlFaturasPagasMensalidade(bool flAdesao)
{
    // Both modes read the view with agreements here, unlike the open list, which takes adhesions
    // from the table itself. The card number is that of the lowest idRecorrencia not cancelled, or
    // blank. The outer coalesce is needed because a subquery without rows gives null.
    return QStringLiteral(
               "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlPago, F.idAcordo, U.nmLogin,"
               " coalesce((select P.nmPessoa from vwPessoa P where P.idPessoa = U.idPessoa), '') as nmPessoa,"
               " coalesce((select coalesce(R.cdNumeroCartao, '') from cntRecorrencia R"
               "            join cntFaturaRecorrencia FR on FR.idRecorrencia = R.idRecorrencia"
               "           where FR.idFatura = F.idFatura and R.dtCancelado is null order by R.idRecorrencia limit 1), '')"
               " as cdNumeroCartao"
               "  from vwFaturaComAcordo F"
               "  left join segUsuario U on U.idPessoa = F.idPessoaBaixa"
               " where F.idContrato = :id and %1 and F.dtPago is not null"
               " order by F.dtVencimento desc, F.dtVencimentoOriginal desc")
        .arg(flAdesao ? QStringLiteral("F.idTipoFatura = 14") : QStringLiteral("F.flPlano"));
}

QString SqlDadosPrincipaisMensalidade()
{
    // Needs :idUsuario besides :id, because two branches are read: F is the contract's and FU is
    // the logged-in user's, each with its own boleto flag. The left joins keep the contract
    // visible when the branch, address, status or user is missing, and the coalesces turn the
    // absent flags into false. The holder is an inner join and must exist.
    return QStringLiteral(
        "select C.idContrato, C.cdContrato, CA.dtNovaAdesao as dtAdesao, C.dsComplementoReside, C.dsPontoRefReside,"
        " C.nnEnderecoReside, C.dtAssinaturaContrato, P.idPessoa, P.nmPessoa, P.cdTelefones, P.flPessoaFisica,"
        " P.dtNascimento, P.cdRG, P.cdCPF, P.nmRazaoSocial, P.cdCNPJ, L.nmLogradouro, L.nmBairro, L.idCidade,"
        " L.nmCidade, L.nmEstado as EstadoR, F.nmFilial, F.idEmpresa, LF.nmEstado as EstadoF, S.nmStatus, S.flAtivo,"
        " (select count(*) from cntDependente DA where DA.idContrato = C.idContrato and DA.flAdicional) as QtdDepAdicional,"
        " exists (select 1 from cntServicoContrato SC join cntServico SV on SV.idServico = SC.idServico"
        "          where SC.idContrato = C.idContrato and SV.idVevevServico = 6) as flTemServicoFuncionario,"
        " C.idFilial, F.idFilialAdministrativa, coalesce(formatarCelular(P.cdFoneSMS), '') as cdFoneSMS,"
        " coalesce(F.flBoletoEmTela, false) as flBoletoEmTela,"
        " coalesce(FU.flBoletoEmTela, false) as flBoletoEmTelaUsuario,"
        " coalesce(C.flPermitePlanoFuncionarioParaNaoFuncionario, false) as flPermitePlanoFuncionarioParaNaoFuncionario"
        "  from cntContrato C"
        "  left join vwContratoAdesao CA on CA.idContrato = C.idContrato"
        "  join vwPessoa P on P.idPessoa = C.idPessoa"
        "  left join tbgFilial F on F.idFilial = C.idFilial"
        "  left join vwEndereco L on L.idLogradouro = C.idLogradouroReside"
        "  left join vwEndereco LF on LF.idLogradouro = F.idLogradouro"
        "  left join cntStatus S on S.idStatus = C.idStatus"
        "  left join segUsuario U on U.idPessoa = :idUsuario"
        "  left join tbgFilial FU on FU.idFilial = U.idFilial"
        " where C.idContrato = :id");
}

QString SqlAtualizaContrato()
{
    // Returns a row only while no user is recorded in idUsuarioAtualizaCadastro, so an empty
    // result means that the contract's registration has already been updated or that the contract
    // does not exist.
    return QStringLiteral("select C.idPessoa, C.idContrato, C.cdContrato, C.idFilial, P.cdTelefones, P.cdFoneSMS,"
                          " P.dsEmail, PF.cdCPF"
                          "  from cntContrato C"
                          "  join tbgPessoa P on P.idPessoa = C.idPessoa"
                          "  left join tbgPessoaFisica PF on PF.idPessoa = C.idPessoa"
                          " where C.idUsuarioAtualizaCadastro is null and C.idContrato = :id");
}

QString SqlServicosDoContrato()
{
    // Inactive services are left out even when the contract still has them. idServico settles the
    // order between services of equal priority.
    return QStringLiteral("select S.idServico, S.dsServico, S.vlServico, SC.dtAdesao, S.nnPrioridade,"
                          " case when S.flPorDependente then 'Sim' else 'Não' end as flPorDependente"
                          "  from cntServico S join cntServicoContrato SC on SC.idServico = S.idServico"
                          " where SC.idContrato = :id and S.flAtivo"
                          " order by S.nnPrioridade, S.idServico");
}

QString SqlDependentesDoContrato()
{
    // The dependant's own columns come first through D.*, with the name and dates added from the
    // person records. The left joins keep a dependant who has no individual record or no kinship.
    return QStringLiteral("select D.*, case when D.flAdicional then 'SIM' else 'NÃO' end as Adicional, P.nmPessoa,"
                          " PF.dtNascimento, PF.dtFalecimento, PA.dsParentesco"
                          "  from cntDependente D"
                          "  join tbgPessoa P on P.idPessoa = D.idPessoa"
                          "  left join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa"
                          "  left join tbgParentesco PA on PA.idParentesco = D.idParentesco"
                          " where D.idContrato = :id"
                          " order by D.sqDependente");
}

// ---------------------------------------------------------------- settlement

bool BaixaServicosDaFatura(const TSessaoUsuario &, int idFatura, QString &Erro)
{
    // The heading is set beforehand so that a failure just appends the database's text under it;
    // success clears it. The procedure runs in whatever transaction the caller has open.
    Erro = QStringLiteral("Erro ao baixar os serviços da fatura.");
    try {
        // Every line paid at its value, in one update.
        db::executaProc(QStringLiteral("SPUcntServicoFatura_Baixa"),
                        {{QStringLiteral("idFatura"), idFatura},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    } catch (const std::exception &e) {
        Erro += QStringLiteral("\n") + textoDoErroMensalidade(e);
        return false;
    }
    Erro.clear();
    return true;
}

// idFatura is the invoice that the negotiation created; the loop settles the older invoices it
// replaced, found through cntNegociacao. All of them receive the same dtPago as the new invoice,
// and an invoice without a negotiation finds no rows and succeeds.
bool BaixaFaturaNegociacao(const TSessaoUsuario &sessao, int idFatura, const QDateTime &dtPago, QString &Erro)
{
    Erro = QStringLiteral("Erro ao baixar Faturas da Negociação! Informe ao Qor!");
    try {
        // An invoice of the negotiation that is already paid keeps its own payment.
        auto q = db::NovaQuery(QStringLiteral("select F.*, FN.vlFaturaOriginal"
                                              "  from cntFatura F"
                                              "  join cntFaturaNegociacao FN on FN.idFatura = F.idFatura"
                                              "  join cntNegociacao N on N.idNegociacao = FN.idNegociacao"
                                              " where N.idFatura = :f and F.dtPago is null and not F.flExcluida"
                                              " order by F.dtVencimento, F.idFatura"),
                               nullptr, {{QStringLiteral("f"), idFatura}});
        for (q->first(); !q->eof(); q->next()) {
            // Shorthand for handing a column back to the update as it was read.
            auto campo = [&](const char *n) { return q->fieldByName(QString::fromLatin1(n)).value(); };
            const int id = q->fieldByName(QStringLiteral("idFatura")).asInteger();
            // The update takes the whole invoice, so columns that do not change are sent back with
            // their current values. What changes is the payment: date, user, branch, and vlPago,
            // which takes vlFaturaOriginal from the negotiation and not the current vlFatura. The
            // login is cut to 20 characters.
            db::executaProc(QStringLiteral("SPUcntFatura"),
                            {{QStringLiteral("idFatura"), id},
                             {QStringLiteral("idContrato"), campo("idContrato")},
                             {QStringLiteral("cdReferencia"), q->fieldByName(QStringLiteral("cdReferencia")).asString().trimmed()},
                             {QStringLiteral("dtVencimento"), campo("dtVencimento")},
                             {QStringLiteral("dtPago"), dtPago},
                             {QStringLiteral("vlFatura"), campo("vlFatura")},
                             {QStringLiteral("vlDesconto"), campo("vlDesconto")},
                             {QStringLiteral("vlPago"), campo("vlFaturaOriginal")},
                             {QStringLiteral("flPlano"), campo("flPlano")},
                             {QStringLiteral("idAcordo"), campo("idAcordo")},
                             {QStringLiteral("idPessoaBaixa"), sessao.idUsuario},
                             {QStringLiteral("idFilialBaixa"), sessao.idFilialUsuario > 0 ? QVariant(sessao.idFilialUsuario) : QVariant()},
                             {QStringLiteral("idTipoFatura"), campo("idTipoFatura")},
                             {QStringLiteral("nmLoginConectado"), sessao.nmLogin.left(20)},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
            QString erroServicos;
            BaixaServicosDaFatura(sessao, id, erroServicos);
            CancelaBoletoDebito(sessao, id, false);
        }
    } catch (const std::exception &e) {
        // The exception's text replaces the heading set at the top.
        Erro = textoDoErroMensalidade(e);
        return false;
    }
    Erro.clear();
    return true;
}

// Uses the same two conditions as the referral percentage in the open list, so the referrals
// marked are those that formed the discount. Once marked they no longer meet the condition and are
// not discounted again. A database error is left to the caller.
void MarcaIndicacoesAplicadas(const TSessaoUsuario &, int idContrato, const QString &cdReferencia)
{
    // Only the referrals that count for the invoice (at most the promotion's limit, oldest first).
    auto q = db::NovaQuery(QStringLiteral("select I.idVendaIndicacao from fnIndicacoesDaFatura(:c, :r) I"
                                          " where I.flConta and not I.flDescontoAplicado order by I.idVendaIndicacao"),
                           nullptr, {{QStringLiteral("c"), idContrato}, {QStringLiteral("r"), cdReferencia.trimmed()}});
    for (q->first(); !q->eof(); q->next())
        db::executaProc(QStringLiteral("SPUcomVendaIndicacaoBaixaFatura"),
                        {{QStringLiteral("idVendaIndicacao"), q->fieldByName(QStringLiteral("idVendaIndicacao")).asInteger()},
                         {QStringLiteral("flDescontoAplicado"), true},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

bool PosBaixaMensalidade(const TSessaoUsuario &sessao, int idFatura, int idTipoFatura, bool comIndicacao,
                         int idContrato, const QString &cdReferencia, const QDateTime &dtPago, QString &Erro)
{
    // A failed step takes the whole invoice back, so nothing after it is tried.
    if (!BaixaServicosDaFatura(sessao, idFatura, Erro))
        return false;
    // Runs just for negotiation invoices, after their own service lines are paid. Erro already
    // holds the text of the step that failed.
    if (idTipoFatura == TipoFaturaNegociacao && !BaixaFaturaNegociacao(sessao, idFatura, dtPago, Erro))
        return false;
    // The caller decides whether a referral discount applied. Marking throws instead of returning
    // false, so the exception is turned into the same result as the other steps.
    if (comIndicacao) {
        try {
            MarcaIndicacoesAplicadas(sessao, idContrato, cdReferencia);
        } catch (const std::exception &e) {
            Erro = textoDoErroMensalidade(e);
            return false;
        }
    }
    Erro.clear();
    return true;
}

bool TemCarreiraAtiva(const QString &cpf)
{
    // Both sides are reduced to digits, so 123.456.789-09 matches 12345678909 however the payroll
    // stores it. Without digits the answer is false and no query runs, which also prevents a match
    // with payroll rows whose CPF is blank.
    const QString d = util::RetornaNumeros(cpf);
    if (d.isEmpty())
        return false;
    return db::Volte(QStringLiteral("select count(*) as qt from dbFolha.vwCarreiraAtiva where fnRetornaNumeros(cpf) = :cpf"),
                     QStringLiteral("qt"), {{QStringLiteral("cpf"), d}}, 0)
               .toInt()
           > 0;
}

bool EhCPFDeFuncionario(const QString &cpf)
{
    // Same comparison as TemCarreiraAtiva, but against the employee table instead of the view of
    // active careers.
    const QString d = util::RetornaNumeros(cpf);
    if (d.isEmpty())
        return false;
    return db::Volte(QStringLiteral("select count(*) as qt from dbFolha.folFuncionario where fnRetornaNumeros(cpf) = :cpf"),
                     QStringLiteral("qt"), {{QStringLiteral("cpf"), d}}, 0)
               .toInt()
           > 0;
}

// ---------------------------------------------------------------- contacts

QString ValidaContatos(const ContatosDoTitular &novos, const QString &cpfCarregado, CampoContato &campo)
{
    // Reset first, so that Nenhum goes with the empty text returned on success. The checks run in
    // the order phone, CPF, employee, and only the first problem is reported, with campo naming
    // the field it belongs to.
    campo = CampoContato::Nenhum;
    const QString celular = util::RetornaNumeros(novos.cdFoneSMS);
    // A mobile needs more than 10 digits: (11) 91234-5678 has 11 and is enough alone. With 10
    // digits or fewer, the other phone field must hold at least one digit.
    if (celular.size() <= 10 && util::RetornaNumeros(novos.cdTelefones).isEmpty()) {
        campo = CampoContato::Celular;
        return QStringLiteral("Informe pelo Menos um Telefone Válido!");
    }
    const QString cpf = util::RetornaNumeros(novos.cdCPF);
    if (!util::ValidaCPF(cpf)) {
        campo = CampoContato::CPF;
        return QStringLiteral("O CPF é Obrigatório E/OU foi Informado Errado!");
    }
    // An employee's CPF is refused only when it differs from the one loaded, so a holder who
    // already had it can still update the other contacts. Comparing digits means that a change of
    // punctuation is not a new CPF, and the query is skipped when the number is the same.
    if (cpf != util::RetornaNumeros(cpfCarregado) && EhCPFDeFuncionario(cpf)) {
        campo = CampoContato::CPF;
        return QStringLiteral("O CPF Informado é de um Funcionário, Informe o CPF Do Cliente!");
    }
    return QString();
}

QString AlteracoesDosContatos(const ContatosDoTitular &novos, const ContatosDoTitular &carregados)
{
    // Compares the texts exactly, so a change of punctuation or spacing also counts. A new e-mail
    // and mobile give "Email. Celular. "; identical contacts give an empty text.
    QString r;
    if (novos.dsEmail != carregados.dsEmail)
        r += QStringLiteral("Email. ");
    if (novos.cdCPF != carregados.cdCPF)
        r += QStringLiteral("CPF. ");
    if (novos.cdTelefones != carregados.cdTelefones)
        r += QStringLiteral("Telefones. ");
    if (novos.cdFoneSMS != carregados.cdFoneSMS)
        r += QStringLiteral("Celular. ");
    return r;
}

namespace {

// The contract's change event (type 10) by the session's user.
void eventoDoContrato(const TSessaoUsuario &sessao, int idContrato, const QString &dsSuma)
{
    // Dated by the server's clock. It opens no transaction here, so it joins the one GravaContatos
    // holds.
    contrato::InsereEventoContrato(dsSuma, false, sessao.DataServidor(), 10, idContrato, 0);
}

} // namespace

// Does not validate: ValidaContatos is expected to have approved the contacts first. The new
// contacts and the event describing them are committed together, so neither is stored without the
// other.
void GravaContatos(const TSessaoUsuario &sessao, int idPessoa, int idContrato, const ContatosDoTitular &novos,
                   const ContatosDoTitular &carregados)
{
    const QString alteracoes = AlteracoesDosContatos(novos, carregados);
    db::Transaction tr(*db::mainConnection());
    // The mobile and the CPF are stored as digits, while the other phones keep their typed form
    // apart from the outer spaces. Blank contacts go as null, but the CPF has no such conversion,
    // because validation requires it.
    db::executaProc(QStringLiteral("SPUContratoPessoa"),
                    {{QStringLiteral("idPessoa"), idPessoa},
                     {QStringLiteral("idContrato"), idContrato},
                     {QStringLiteral("cdTelefones"), nuloSeVazioMensalidade(novos.cdTelefones)},
                     {QStringLiteral("cdFoneSMS"), nuloSeVazioMensalidade(util::RetornaNumeros(novos.cdFoneSMS))},
                     {QStringLiteral("nmUsuarioConectado"), sessao.nmLogin},
                     {QStringLiteral("nmLoginConectado"), sessao.nmLogin},
                     {QStringLiteral("dsEmail"), nuloSeVazioMensalidade(novos.dsEmail)},
                     {QStringLiteral("cdCPF"), util::RetornaNumeros(novos.cdCPF)},
                     {QStringLiteral("idUsuario"), sessao.idUsuario},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    // The event is written even when nothing differs; its text then ends after the colon.
    eventoDoContrato(sessao, idContrato, QStringLiteral("ATUALIZAÇÃO DE CONTRATO BAIXA DE FATURA: ") + alteracoes);
    tr.commit();
}

bool MotivoValido(const QString &motivo)
{
    // Counts characters other than white space, so spaces cannot pad a reason: "abc def ghi" has 9
    // and fails, "abc def ghij" has 10 and passes.
    QString s = motivo;
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s.size() >= 10;
}

void GravaMotivoSemAtualizacao(const TSessaoUsuario &sessao, int idContrato, const QString &motivo)
{
    // Checked again here, whatever the screen did, so that a short reason never reaches the
    // contract's events. The reason is then stored as typed, spaces included.
    if (!MotivoValido(motivo))
        throw std::runtime_error("O motivo é Obrigatório e Deve conter no Mímino 10 caracteres!");
    eventoDoContrato(sessao, idContrato, motivo);
}

// ---------------------------------------------------------------- pet survey

bool TemPesquisaPet(int idContrato)
{
    // Any survey row counts, including one that answered that there is no pet.
    return db::Volte(QStringLiteral("select count(*) as qt from pqsPET where idContrato = :c"), QStringLiteral("qt"),
                     {{QStringLiteral("c"), idContrato}}, 0)
               .toInt()
           > 0;
}

void GravaPesquisaPet(const TSessaoUsuario &sessao, int idContrato, bool flPet, int idTipo, const QString &dsNomes)
{
    // Without a pet the type and the names are sent as null even if the caller supplied them, so
    // the row cannot contradict itself. With a pet, a negative idTipo means no type and becomes
    // null, while 0 is kept as a real type.
    db::executaProc(QStringLiteral("SPIpqsPET"),
                    {{QStringLiteral("idContrato"), idContrato},
                     {QStringLiteral("idUsuario"), sessao.idUsuario},
                     {QStringLiteral("flPet"), flPet},
                     {QStringLiteral("idTipo"), flPet && idTipo >= 0 ? QVariant(idTipo) : QVariant()},
                     {QStringLiteral("dsNomes"), flPet ? nuloSeVazioMensalidade(dsNomes) : QVariant()},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

bool FilialFazPesquisaPet(int idFilialAdm)
{
    // The branches are listed in code, so including another one means changing this line. The
    // value compared is the administrative branch, not the contract's own idFilial.
    return idFilialAdm == 4 || idFilialAdm == 10 || idFilialAdm == 14;
}

} // namespace cashdesk
