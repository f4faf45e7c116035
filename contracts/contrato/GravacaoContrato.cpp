/*
 * Checks a contract form and writes it to the database. VerificaContrato walks the form and
 * returns the first failure with the page and field it belongs to; GravaContrato writes the
 * contract, its event and, for a new one, its history in a single transaction. GravaContrato does
 * not call the check, so the caller has to run it first. Both the insert and the update take their
 * values from argumentosContrato, where blank texts, unchosen keys and empty dates become nulls.
 */
#include "contracts/contrato/GravacaoContrato.h"
#include "contracts/contrato/BuscaContrato.h"
#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/util/FormatosBR.h"
#include "core/util/Validadores.h"

namespace contrato {

namespace {

// Blank or all-space text goes as a null that still carries the string type; other text loses its
// outer spaces, so " 12 B " is stored as "12 B".
QVariant textoOuNulo(const QString &s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

// Zero and negative keys mean that nothing was chosen and go as an integer null; VerificaContrato
// uses the same limit for its required keys.
QVariant chaveOuNulo(int id)
{
    return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::Int));
}

// A date field (with the hour beside it when given); Null when the field holds no digit.
QVariant dataOuNulo(const QString &data, const QString &hora = QString())
{
    // Looks for digits instead of an empty string because a masked field left blank still holds
    // its separators, as in "  /  /    ".
    if (util::RetornaNumeros(data).isEmpty())
        return QVariant(QMetaType(QMetaType::QDateTime));
    QDateTime dt;
    // An hour without digits is dropped, so a blank hour mask does not spoil the reading of the
    // date.
    const QString hh = util::RetornaNumeros(hora).isEmpty() ? QString() : QStringLiteral(" ") + hora.trimmed();
    // The second reading is tried only when the first fails: a bad hour costs the hour and keeps
    // the date. If the date alone cannot be read either, the result is null with no error, which
    // is why VerificaContrato has to refuse invalid dates beforehand.
    if (!formatos::lerDataHora(data.trimmed() + hh, dt) && !formatos::lerDataHora(data.trimmed(), dt))
        return QVariant(QMetaType(QMetaType::QDateTime));
    return dt;
}

// Arguments common to SPIcntContrato and SPUcntContrato. The contract key is left to
// GravaContrato, since it is an output of the first and an input of the second.
QList<db::ArgProc> argumentosContrato(const TDadosContrato &d)
{
    // The dependants' grace period options apply only to a legal entity. For an individual the
    // flags go false and the number of days null, whatever the form still holds.
    const bool pj = d.pessoaJuridica;
    // One payment number becomes three flags, so at most one is true: 1 gives flGeraBoleto false,
    // flGeraDebito true and flGeraRecorrencia false. A number outside 0 to 2 leaves all three
    // false.
    return {
        {QStringLiteral("cdContrato"), d.cdContrato.trimmed()},
        {QStringLiteral("dtAdesao"), dataOuNulo(d.dtAdesao, d.hrAdesao)},
        {QStringLiteral("ddVencimento"), d.ddVencimento > 0 ? QVariant(d.ddVencimento) : QVariant(QMetaType(QMetaType::Int))},
        {QStringLiteral("dtCarencia"), dataOuNulo(d.dtCarencia)},
        {QStringLiteral("flCobraEmCasa"), d.flCobraEmCasa},
        {QStringLiteral("dsComplementoReside"), textoOuNulo(d.dsComplementoReside)},
        {QStringLiteral("nnEnderecoReside"), textoOuNulo(d.nnEnderecoReside)},
        {QStringLiteral("dsComplementoCobra"), textoOuNulo(d.dsComplementoCobra)},
        {QStringLiteral("nnEnderecoCobra"), textoOuNulo(d.nnEnderecoCobra)},
        {QStringLiteral("idPessoa"), chaveOuNulo(d.idPessoa)},
        {QStringLiteral("idStatus"), chaveOuNulo(d.idStatus)},
        {QStringLiteral("idTipo"), chaveOuNulo(d.idTipo)},
        {QStringLiteral("idFilial"), chaveOuNulo(d.idFilial)},
        {QStringLiteral("idLogradouroCobra"), chaveOuNulo(d.idLogradouroCobra)},
        {QStringLiteral("idLogradouroReside"), chaveOuNulo(d.idLogradouroReside)},
        {QStringLiteral("idFuncionario"), chaveOuNulo(d.idFuncionario)},
        {QStringLiteral("idFuncionarioCobrador"), chaveOuNulo(d.idFuncionarioCobrador)},
        {QStringLiteral("dtAssinaturaContrato"), dataOuNulo(d.dtAssinaturaContrato)},
        {QStringLiteral("dsObservacao"), textoOuNulo(d.dsObservacao)},
        {QStringLiteral("idMotivoCompra"), chaveOuNulo(d.idMotivoCompra)},
        {QStringLiteral("idUltimaPublicidade"), chaveOuNulo(d.idUltimaPublicidade)},
        {QStringLiteral("flGeraBoleto"), d.nnTipoPagamento == 0},
        {QStringLiteral("flGeraDebito"), d.nnTipoPagamento == 1},
        {QStringLiteral("flImprimeCarne"), d.flImprimeCarne},
        {QStringLiteral("idConvenioEmpresa"), chaveOuNulo(d.idConvenioEmpresa)},
        {QStringLiteral("flNaoExibeNoRelatorioG36"), d.flNaoExibeNoRelatorioG36},
        {QStringLiteral("flGeraRecorrencia"), d.nnTipoPagamento == 2},
        {QStringLiteral("nnAssinaturaEletronica"), d.nnAssinaturaEletronica},
        {QStringLiteral("idCarencia"), chaveOuNulo(d.idCarencia)},
        {QStringLiteral("idConcorrente"), chaveOuNulo(d.idConcorrente)},
        {QStringLiteral("flCarenciaZeroDependente"), pj && d.flCarenciaZeroDependente},
        {QStringLiteral("flCoberturaImediataDependente"), pj && d.flCoberturaImediataDependente},
        {QStringLiteral("flQuitacaoAnual"), d.flQuitacaoAnual},
        {QStringLiteral("dsPontoRefReside"), textoOuNulo(d.dsPontoRefReside)},
        {QStringLiteral("dsPontoRefCobra"), textoOuNulo(d.dsPontoRefCobra)},
        {QStringLiteral("flBoletoPorEmail"), d.flBoletoPorEmail},
        {QStringLiteral("flCarenciaReduzidaDependente"), pj && d.flCarenciaReduzidaDependente},
        {QStringLiteral("nnQtdDiasCarenciaReduzidaDependente"),
         pj && d.nnQtdDiasCarenciaReduzidaDependente != 0 ? QVariant(d.nnQtdDiasCarenciaReduzidaDependente)
                                                         : QVariant(QMetaType(QMetaType::Int))},
    };
}

} // namespace

QString MensagemVendaNaoEncontrada()
{
    return QStringLiteral("ATENÇÃO: \rCódigo de Contrato não encontrado no Vendas Web.\r\r"
                          "Só é possível incluir números gerados pelo Vendas Web!");
}

QString AvisoSemCPF()
{
    return QStringLiteral("ATENÇÃO! Esse contrato não comissionará o vendedor por falta do CPF!\r"
                          "Para comissionar, providencie o CPF!");
}

bool LocalizaVendaDoContrato(const QString &cdContrato)
{
    const QString t = cdContrato.trimmed();
    // Answered without a query: an empty field or a plain "0" has no sale to look for.
    if (t.isEmpty() || t == QLatin1String("0"))
        return false;
    // ValorContrato gives -1 for text that is not a number, so the test below stops it together
    // with zeros written otherwise, such as "00".
    const QVariant numero = ValorContrato(t);
    if (numero.toInt() <= 0)
        return false;
    return db::Volte(QStringLiteral("select exists (select 1 from comVenda V where V.cdContrato = :numero) as tem"),
                     QStringLiteral("tem"), {{QStringLiteral("numero"), numero}})
        .toBool();
}

bool ContratoExiste(const QString &cdContrato)
{
    // Has no early exit, unlike LocalizaVendaDoContrato: text that is not a number is searched as
    // -1, so the answer relies on no contract having that number.
    const QVariant numero = ValorContrato(cdContrato);
    return db::Volte(QStringLiteral("select exists (select 1 from cntContrato C where C.cdContrato = :numero) as tem"),
                     QStringLiteral("tem"), {{QStringLiteral("numero"), numero}})
        .toBool();
}

// Only an individual can lack the CPF; a legal entity gives false even with the field blank.
bool FaltaCPFTitular(const TDadosContrato &d)
{
    return !d.pessoaJuridica && d.cdCPFTitular.trimmed().isEmpty();
}

// The order of the checks decides which message the user sees, as the first failure ends the
// function. An empty result means that the form may be written.
std::optional<FalhaVerificacao> VerificaContrato(const TDadosContrato &d, bool inclusao,
                                                 const std::function<void(const QString &)> &aviso)
{
    using P = PaginaContrato;
    using C = CampoContrato;
    // Only a new contract needs its sale; an existing one is not looked up again when edited.
    if (inclusao && !LocalizaVendaDoContrato(d.cdContrato))
        return FalhaVerificacao{MensagemVendaNaoEncontrada(), false, P::Dados, C::Numero};
    if (d.idFilial <= 0)
        return FalhaVerificacao{QStringLiteral("ERRO: É obrigatório a escolha de uma Filial."), true, P::Dados, C::Filial};
    if (d.idLogradouroReside <= 0)
        return FalhaVerificacao{QStringLiteral("ERRO: É obrigatório a escolha de um Logradouro de residência."), true,
                                P::Enderecos, C::LogradouroReside};
    if (d.idLogradouroCobra <= 0)
        return FalhaVerificacao{QStringLiteral("ERRO: É obrigatório a escolha de um Logradouro de cobrança."), true,
                                P::Enderecos, C::LogradouroCobra};
    // A warning, not a failure: the checks go on after it. It is given before the remaining ones,
    // so a form refused further down shows it again on the next attempt. Without a callback it is
    // skipped.
    if (aviso && FaltaCPFTitular(d))
        aviso(AvisoSemCPF());
    const QString hora = d.hrAdesao.trimmed();
    // Midnight is refused although it is a valid time, because "00:00" is taken as an hour not
    // filled in; "08:00", the value the message suggests, passes this comparison.
    if (util::RetornaNumeros(hora).isEmpty() || hora == QLatin1String("00:00") || !util::ValidaHora(hora, true))
        return FalhaVerificacao{QStringLiteral("Favor verificar a hora na ficha de adesão e não tendo essa informação "
                                               "preencher com '08:00'"),
                                true, P::Dados, C::Hora};
    if (d.nnEnderecoReside.trimmed().isEmpty())
        return FalhaVerificacao{QStringLiteral("Informar o número do logradouro."), true, P::Enderecos, C::NumeroReside};
    if (!util::ValidaData(d.dtAdesao, true))
        return FalhaVerificacao{QStringLiteral("A data de adesão digitada é inválida!"), true, P::Dados, C::Adesao};
    if (!util::ValidaData(d.dtCarencia, true))
        return FalhaVerificacao{QStringLiteral("A data de carência digitada é inválida!"), true, P::Dados, C::Carencia};
    // The signature date is checked with false where the two dates above use true; when it holds
    // no digit, dataOuNulo sends null for it.
    if (!util::ValidaData(d.dtAssinaturaContrato, false))
        return FalhaVerificacao{QStringLiteral("A data de assinatura do Novo Contrato digitada é inválida!"), true,
                                P::Dados, C::Assinatura};
    return std::nullopt;
}

// Opens no transaction of its own: called from GravaContrato, the event is committed or lost
// together with the contract. Returns the key the procedure gives to the event, or 0 if that
// output holds no number.
int InsereEventoContrato(const QString &dsSuma, bool flAvisar, const QDateTime &dtEvento, int idTipoEvento,
                         int idContrato, int idMotivoCancelamento)
{
    const QVariantMap r = db::executaProc(
        QStringLiteral("SPIcntEventoContrato2"),
        {{QStringLiteral("idEventoContrato"), QVariant(), db::ParamDir::Out},
         {QStringLiteral("dtEvento"), dtEvento},
         {QStringLiteral("dsSuma"), dsSuma},
         {QStringLiteral("flAvisar"), flAvisar},
         {QStringLiteral("idTipoEvento"), idTipoEvento},
         {QStringLiteral("idContrato"), idContrato},
         {QStringLiteral("idPessoa"), QVariant(QMetaType(QMetaType::Int))},   // the server writes the session's user
         {QStringLiteral("idMotivoCancelamento"), chaveOuNulo(idMotivoCancelamento)},
         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    return r.value(QStringLiteral("idEventoContrato")).toInt();
}

// Returns the contract's key. For a new contract the idContrato received is replaced by the one
// the server gives, and versao and descricao are not used.
int GravaContrato(const TSessaoUsuario &sessao, const TDadosContrato &d, bool inclusao, int idContrato,
                  std::optional<qint64> versao, const QString &descricao, int idMotivoCancelamento,
                  const VendaAplicada &venda)
{
    // Covers everything down to the commit, the caller's own steps included; an exception on the
    // way leaves before it, so no partial contract is committed.
    db::Transaction tr(*db::mainConnection());
    if (!inclusao) {
        // Before anything else is written: the row as loaded, locked until the commit.
        try {
            // A missing version goes as a 64-bit null and the procedure is still called, leaving
            // the decision to the server.
            db::executaProc(QStringLiteral("SPVerificaVersaoContrato"),
                            {{QStringLiteral("idContrato"), idContrato},
                             {QStringLiteral("nnVersao"), versao ? QVariant(*versao) : QVariant(QMetaType(QMetaType::LongLong))},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        } catch (const db::ProcedimentoRecusado &e) {
            // Undone before throwing, so the lock is already released when the caller handles
            // ContratoAlterado. Only a refusal by the procedure is translated; other database
            // errors go up unchanged.
            tr.rollback();
            throw ContratoAlterado(e.mensagemServidor().isEmpty() ? e.message() : e.mensagemServidor());
        }
    }
    QList<db::ArgProc> args = argumentosContrato(d);
    args << db::ArgProc{QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out};
    if (inclusao) {
        // The new key comes back through this output, and the history, the event and the caller's
        // steps below all depend on it.
        args << db::ArgProc{QStringLiteral("idContrato"), QVariant(), db::ParamDir::Out};
        const QVariantMap r = db::executaProc(QStringLiteral("SPIcntContrato"), args);
        idContrato = r.value(QStringLiteral("idContrato")).toInt();
        // The contract number is read back from the row just inserted instead of taken from the
        // form, so the history holds the number as stored. That row is not committed yet, so the
        // read has to happen inside this transaction.
        db::executaProc(QStringLiteral("SPIcntHistoricoContrato2"),
                        {{QStringLiteral("idHistoricoContrato"), QVariant(QMetaType(QMetaType::Int)), db::ParamDir::InOut},
                         {QStringLiteral("idTipoHistorico"), 6},
                         {QStringLiteral("dsHistorico"), QStringLiteral("NOVO CONTRATO")},
                         {QStringLiteral("dtHistorico"), QVariant(QMetaType(QMetaType::QDateTime))},
                         {QStringLiteral("idUsuario"), sessao.idUsuario},
                         {QStringLiteral("cdContrato"),
                          db::Volte(QStringLiteral("select cdContrato from cntContrato where idContrato = :id"),
                                    QStringLiteral("cdContrato"), {{QStringLiteral("id"), idContrato}})},
                         {QStringLiteral("idFilial"), chaveOuNulo(sessao.idFilialUsuario)},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        InsereEventoContrato(QStringLiteral("Inclusão de Contrato."), false, sessao.DataServidor(), 4, idContrato,
                             idMotivoCancelamento);
    } else {
        // Comes before SPUcntContrato, so the procedure works on the contract before this form's
        // values replace the stored ones. Zero means that there is no deceased holder to turn into
        // a dependant.
        if (venda.idTitularFalecido > 0)
            db::executaProc(QStringLiteral("SPUIncluiDependenteTitularFalecido"),
                            {{QStringLiteral("idContrato"), idContrato},
                             {QStringLiteral("idTitular"), venda.idTitularFalecido},
                             {QStringLiteral("nmLoginConectado"), sessao.nmLogin.left(20)},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        // From here the list differs from the insert's: the key is an input that selects the row
        // to update.
        args.prepend(db::ArgProc{QStringLiteral("idContrato"), idContrato});
        db::executaProc(QStringLiteral("SPUcntContrato"), args);
        InsereEventoContrato(descricao, false, sessao.DataServidor(), 10, idContrato, idMotivoCancelamento);
    }
    // Further writes supplied by the caller. They run last because they need the final key, which
    // a new contract only has now, and before the commit so that a failure in them also discards
    // the contract.
    if (venda.passos)
        venda.passos(idContrato);
    tr.commit();
    return idContrato;
}

} // namespace contrato
