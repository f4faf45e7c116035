/*
 * Turns a sale between its form record, DadosVenda, and the database: reads fill the record from
 * the view, writes send it to stored procedures as named arguments. The insert and the alteration
 * share one argument builder, so a field added there reaches both procedures. TVenda holds the
 * session and one connection; its insert, alteration, deletion and activation each pair the sale's
 * change with a history row inside one transaction. Concluding a sale files a request whose
 * operation comes from the sale's type, and that request's key later decides whether the sale can
 * be concluded again. The free functions around the class answer the questions asked before a
 * write: type rules, refusal reasons, paid invoices, age and holder data.
 */
#include "sales/venda/Venda.h"

#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "sales/solicitacao/SolicitacaoCPD.h"

namespace venda {

namespace {

// Blank text is stored as null, not as an empty string: "  " gives null and " Rua A " gives "Rua
// A".
QVariant textoOuNulo(const QString &t)
{
    const QString s = t.trimmed();
    return s.isEmpty() ? QVariant() : QVariant(s);
}
// Keys use 0 for "none", so zero and negative values become null rather than a reference to a row
// 0. The payment day goes through here too, which makes day 0 mean "not chosen".
QVariant chaveOuNula(int k) { return k > 0 ? QVariant(k) : QVariant(); }
QVariant dataOuNula(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); }

// The aggregate gives one row even when the group has no entry, its value then being null; with
// several entries the smallest wins. padrao is what db::Volte receives as its default.
int constante(const char *grupo, int padrao)
{
    return db::Volte(QStringLiteral("select min(nnValor) as v from tbgConstanteId where nmGrupo = :g"),
                     QStringLiteral("v"), {{QStringLiteral("g"), QString::fromLatin1(grupo)}}, padrao)
        .toInt();
}

// Resolves the optional connection once, so TVenda can hold a pointer that is not null. Without an
// argument, the main connection must already exist.
db::Connection &conexao(db::Connection *c) { return c ? *c : *db::mainConnection(); }

// The parameters the insert and the alteration share, as the form fills them.
QList<db::ArgProc> argumentosComuns(const DadosVenda &d)
{
    // For a legal entity, birth date, marital status, religion and profession go as null whatever
    // the record holds, so values left from a natural person are not sent with a company.
    const bool pf = d.flPessoaFisica;
    // The record keeps one list position while the procedures take four flags; the conversion
    // happens here, so the flags sent cannot contradict each other.
    const FlagsPagamento f = FlagsDaForma(d.formaPagamento);
    // Arguments given a bare QVariant() are parameters this form does not fill, among them
    // idPessoa, which LeVenda reads but which is not sent back. flMasculino is derived from
    // idGenero: 1 sends true, while any other value, including the -1 of an unset gender, sends
    // false.
    return {
        {QStringLiteral("dtProgramada"), QVariant()},
        {QStringLiteral("dtVenda"), d.dtVenda.isValid() ? QVariant(d.dtVenda) : QVariant()},
        {QStringLiteral("dsOBS"), textoOuNulo(d.dsOBS)},
        {QStringLiteral("idTipoVenda"), chaveOuNula(d.idTipoVenda)},
        {QStringLiteral("idFuncionario"), chaveOuNula(d.idFuncionario)},
        {QStringLiteral("idServico"), QVariant()},
        {QStringLiteral("idFilial"), chaveOuNula(d.idFilial)},
        {QStringLiteral("nmCliente"), d.nmCliente.trimmed()},
        {QStringLiteral("idProtocolo"), QVariant()},
        {QStringLiteral("dtNascimento"), pf ? dataOuNula(d.dtNascimento) : QVariant()},
        {QStringLiteral("idEstadoCivil"), pf ? chaveOuNula(d.idEstadoCivil) : QVariant()},
        {QStringLiteral("cdRG"), d.cdRG},
        {QStringLiteral("cdCPF"), textoOuNulo(d.cdCPF)},
        {QStringLiteral("cdTelefones"), d.cdTelefones},
        {QStringLiteral("idReligiao"), pf ? chaveOuNula(d.idReligiao) : QVariant()},
        {QStringLiteral("dsEndereco"), textoOuNulo(d.dsEndereco)},
        {QStringLiteral("nnNumero"), textoOuNulo(d.nnNumero)},
        {QStringLiteral("dsPontoRef"), textoOuNulo(d.dsPontoRef)},
        {QStringLiteral("nmBairro"), textoOuNulo(d.nmBairro)},
        {QStringLiteral("nmCidade"), textoOuNulo(d.nmCidade)},
        {QStringLiteral("nmDistrito"), textoOuNulo(d.nmDistrito)},
        {QStringLiteral("nmCidadeDistrito"), textoOuNulo(d.nmCidadeDistrito)},
        {QStringLiteral("dsApelido"), textoOuNulo(d.dsApelido)},
        {QStringLiteral("idProfissao"), pf ? chaveOuNula(d.idProfissao) : QVariant()},
        {QStringLiteral("dsEmail"), textoOuNulo(d.dsEmail)},
        {QStringLiteral("dsFoneSMS"), d.dsFoneSMS},
        {QStringLiteral("flRecebeEmailSMS"), d.flRecebeEmailSMS},
        {QStringLiteral("nnDiaPgto"), chaveOuNula(d.nnDiaPgto)},
        {QStringLiteral("flDomicilio"), f.flDomicilio},
        {QStringLiteral("idMotivoCompra"), QVariant()},
        {QStringLiteral("idUltimaPublicidade"), d.idUltimaPublicidade},
        {QStringLiteral("idPessoa"), QVariant()},
        {QStringLiteral("idLogradouro"), QVariant()},
        {QStringLiteral("flGeraBoleto"), f.flGeraBoleto},
        {QStringLiteral("flGeraRecorrencia"), f.flGeraRecorrencia},
        {QStringLiteral("dsEnderecoCobra"), textoOuNulo(d.dsEnderecoCobra)},
        {QStringLiteral("nnNumeroCobra"), textoOuNulo(d.nnNumeroCobra)},
        {QStringLiteral("dsPontoRefCobra"), textoOuNulo(d.dsPontoRefCobra)},
        {QStringLiteral("nmBairroCobra"), textoOuNulo(d.nmBairroCobra)},
        {QStringLiteral("nmCidadeCobra"), textoOuNulo(d.nmCidadeCobra)},
        {QStringLiteral("nmDistritoCobra"), textoOuNulo(d.nmDistritoCobra)},
        {QStringLiteral("nmCidadeDistritoCobra"), textoOuNulo(d.nmCidadeDistritoCobra)},
        {QStringLiteral("idMotivoCompra2"), QVariant()},
        {QStringLiteral("idUltimaPublicidade2"), chaveOuNula(d.idUltimaPublicidade2)},
        {QStringLiteral("idConvenioEmpresa"), chaveOuNula(d.idConvenioEmpresa)},
        {QStringLiteral("flGeraDebito"), f.flGeraDebito},
        {QStringLiteral("cdAgenciaBancoDebito"), QVariant()},
        {QStringLiteral("cdContaBancoDebito"), QVariant()},
        {QStringLiteral("cdCPFBancoDebito"), QVariant()},
        {QStringLiteral("idBancoDebito"), QVariant()},
        {QStringLiteral("cdCEP"), textoOuNulo(d.cdCEP)},
        {QStringLiteral("cdCEPCobra"), textoOuNulo(d.cdCEPCobra)},
        {QStringLiteral("dsJustificativaAtraso"), d.dsJustificativaAtraso.trimmed()},
        {QStringLiteral("nnAssinaturaEletronica"), d.nnAssinaturaEletronica},
        {QStringLiteral("flMasculino"), d.idGenero == 1},
        {QStringLiteral("flPessoaFisica"), pf},
        {QStringLiteral("idGenero"), d.idGenero},
        {QStringLiteral("idPromocao"), chaveOuNula(d.idPromocao)},
        {QStringLiteral("dsComplemento"), textoOuNulo(d.dsComplemento)},
        {QStringLiteral("dsComplementoCobra"), textoOuNulo(d.dsComplementoCobra)},
    };
}

} // namespace

// At most one flag comes out true. fpCarne has no flag of its own: it and any unknown position
// leave all four false, which FormaDasFlags turns back into fpCarne.
FlagsPagamento FlagsDaForma(int posicao)
{
    FlagsPagamento f;
    switch (posicao) {
    case fpBoleto: f.flGeraBoleto = true; break;
    case fpDebitoAutomatico: f.flGeraDebito = true; break;   // no account data: the back office asks for it
    case fpDomicilio: f.flDomicilio = true; break;
    case fpRecorrente: f.flGeraRecorrencia = true; break;
    default: break;
    }
    return f;
}

// Inverse of FlagsDaForma for a stored row. The order of the tests matters only when a row has
// more than one flag set: flDomicilio together with flGeraBoleto gives fpDomicilio (3), because it
// is tested first.
int FormaDasFlags(const FlagsPagamento &f)
{
    if (f.flDomicilio)
        return fpDomicilio;
    if (f.flGeraBoleto)
        return fpBoleto;
    if (f.flGeraRecorrencia)
        return fpRecorrente;
    if (f.flGeraDebito)
        return fpDebitoAutomatico;
    return fpCarne;
}

// These three numbers are asked for again on each call; the literal is the fallback passed down to
// db::Volte, not an override of the configured value.
int FilialSemDocumento() { return constante("FilialSemDocumentoPreContrato", 169); }
int TipoVendaSemContrato() { return constante("TipoVendaSemContrato", 114); }
int TipoVendaOSDireitosSuspensos() { return constante("TipoVendaOSDireitosSuspensos", 124); }

// An id that is not positive, or one with no row, gives a default TipoVenda: existe() is false,
// the flags are false and idOperacaoCPD is 0. Callers here use that result without testing
// existe(), so the defaults must stay harmless to them.
TipoVenda LeTipoVenda(int idTipoVenda)
{
    TipoVenda t;
    // Spares the query for a sale with no type chosen.
    if (idTipoVenda <= 0)
        return t;
    auto q = db::NovaQuery(QStringLiteral("select * from comTipoVenda where idTipoVenda = :t"), nullptr,
                           {{QStringLiteral("t"), idTipoVenda}});
    if (q->isEmpty())
        return t;
    auto i = [&](const char *c) { return q->fieldByName(QString::fromLatin1(c)).asInteger(); };
    auto b = [&](const char *c) { return q->fieldByName(QString::fromLatin1(c)).asBoolean(); };
    // Set only after a row was found, since existe() rests on this field alone.
    t.idTipoVenda = idTipoVenda;
    t.nmTipoVenda = q->fieldByName(QStringLiteral("nmTipoVenda")).asString().trimmed();
    t.flPreContrato = b("flPreContrato");
    t.flDesativado = b("flDesativado");
    t.flExigeContrato = b("flExigeContrato");
    t.idOperacaoCPD = i("idOperacaoCPD");
    t.idTipoContrato = i("idTipoContrato");
    t.flVerificaQtdVencida = b("flVerificaQtdVencida");
    t.QtdFaturaVencidaMinima = i("QtdFaturaVencidaMinima");
    t.QtdFaturaVencidaMaxima = i("QtdFaturaVencidaMaxima");
    t.flAtualizaFaturaVencidas = b("flAtualizaFaturaVencidas");
    t.QtdFaturaAtualizar = i("QtdFaturaAtualizar");
    t.flExigeBaixaEfetivacao = b("flExigeBaixaEfetivacao");
    t.nnQtdDiasFatAdesao = i("nnQtdDiasFatAdesao");
    t.nnQtdDiasFatEfetivacao = i("nnQtdDiasFatEfetivacao");
    return t;
}

// Loads one sale for display or for checks such as MotivoRecusaAlteracao. Passing the connection
// of an open transaction lets the read take part in it. A missing sale gives a default record
// whose existe() is false.
VendaGravada LeVenda(int idVenda, db::Connection *c)
{
    VendaGravada v;
    auto q = db::NovaQuery(QStringLiteral("select * from vwcomVenda where idVenda = :v"), c, {{QStringLiteral("v"), idVenda}});
    if (q->isEmpty())
        return v;
    auto s = [&](const char *n) { return q->fieldByName(QString::fromLatin1(n)).asString(); };
    auto i = [&](const char *n) { return q->fieldByName(QString::fromLatin1(n)).asInteger(); };
    auto b = [&](const char *n) { return q->fieldByName(QString::fromLatin1(n)).asBoolean(); };
    // Alias into the result: what is assigned to d lands in v.dados, and the request and
    // registration fields go straight into v.
    DadosVenda &d = v.dados;
    d.idVenda = idVenda;
    d.cdContrato = i("cdContrato");
    // Read with its time part, unlike the birth date, because the record keeps date and hour
    // together.
    d.dtVenda = q->fieldByName(QStringLiteral("dtVenda")).asDateTime();
    d.dsOBS = s("dsOBS");
    d.idTipoVenda = i("idTipoVenda");
    d.idFuncionario = i("idFuncionario");
    d.idFilial = i("idFilial");
    d.flPessoaFisica = b("flPessoaFisica");
    d.nmCliente = s("nmCliente");
    d.dtNascimento = q->fieldByName(QStringLiteral("dtNascimento")).asDate();
    d.idEstadoCivil = i("idEstadoCivil");
    d.cdRG = s("cdRG");
    d.cdCPF = s("cdCPF");
    d.cdTelefones = s("cdTelefones");
    d.idReligiao = i("idReligiao");
    d.dsEndereco = s("dsEndereco");
    d.nnNumero = s("nnNumero");
    d.dsPontoRef = s("dsPontoRef");
    d.dsComplemento = s("dsComplemento");
    d.nmBairro = s("nmBairro");
    d.nmCidade = s("nmCidade");
    d.nmDistrito = s("nmDistrito");
    d.nmCidadeDistrito = s("nmCidadeDistrito");
    d.cdCEP = s("cdCEP");
    d.dsApelido = s("dsApelido");
    d.idProfissao = i("idProfissao");
    d.dsEmail = s("dsEmail");
    d.dsFoneSMS = s("dsFoneSMS");
    d.flRecebeEmailSMS = b("flRecebeEmailSMS");
    d.nnDiaPgto = i("nnDiaPgto");
    // The braces fill FlagsPagamento by position, so this order must match the struct's
    // declaration: flDomicilio, flGeraBoleto, flGeraRecorrencia, flGeraDebito. Reordering the
    // fields there would still compile but would assign the wrong payment form.
    d.formaPagamento = FormaDasFlags({b("flDomicilio"), b("flGeraBoleto"), b("flGeraRecorrencia"), b("flGeraDebito")});
    d.idUltimaPublicidade = i("idUltimaPublicidade");
    d.idUltimaPublicidade2 = i("idUltimaPublicidade2");
    d.dsEnderecoCobra = s("dsEnderecoCobra");
    d.nnNumeroCobra = s("nnNumeroCobra");
    d.dsPontoRefCobra = s("dsPontoRefCobra");
    d.dsComplementoCobra = s("dsComplementoCobra");
    d.nmBairroCobra = s("nmBairroCobra");
    d.nmCidadeCobra = s("nmCidadeCobra");
    d.nmDistritoCobra = s("nmDistritoCobra");
    d.nmCidadeDistritoCobra = s("nmCidadeDistritoCobra");
    d.cdCEPCobra = s("cdCEPCobra");
    d.idConvenioEmpresa = i("idConvenioEmpresa");
    d.dsJustificativaAtraso = s("dsJustificativaAtraso");
    d.idContratoIndicacao = i("idContratoIndicacao");
    d.nnAssinaturaEletronica = i("nnAssinaturaEletronica");
    // A null gender becomes -1, the record's own default, which keeps "not informed" apart from a
    // stored 0.
    d.idGenero = q->fieldByName(QStringLiteral("idGenero")).isNull() ? -1 : i("idGenero");
    d.idPromocao = i("idPromocao");
    d.idPromocaoIndicouGanhou = i("idPromocaoIndicouGanhou");
    d.idPessoa = i("idPessoa");
    v.dtRegistro = q->fieldByName(QStringLiteral("dtRegistro")).asDateTime();
    v.dtAlteracao = q->fieldByName(QStringLiteral("dtAlteracao")).asDateTime();
    // PodeConcluir compares this with 0 to tell whether a request was already filed.
    v.idSolicitacao = i("idSolicitacao");
    v.flExcluida = b("flExcluida");
    v.idUsuarioCadastro = i("idUsuarioCadastro");
    v.dtAtendida = q->fieldByName(QStringLiteral("dtAtendida")).asDateTime();
    v.flAtendendo = b("flAtendendo");
    v.cdVendaApp = s("cdVendaApp");
    return v;
}

// The session is kept by reference, so it must outlive this object; the user and branch are read
// from it at each write, not copied here.
TVenda::TVenda(const TSessaoUsuario &sessao, db::Connection *c) : m_sessao(sessao), m_conn(&conexao(c)) {}

// Opens no transaction itself. Called from the writes below, the row belongs to their transaction
// and disappears with it if a later step is refused.
void TVenda::InsertHistorico(const QString &texto, int cdContrato, int idTipoHistorico)
{
    db::StoredProc sp(QStringLiteral("SPIcntHistoricoContrato2"), m_conn);
    sp.setMensagemRecusa(QStringLiteral("Não foi possível gravar o histórico do contrato!"));
    // The key goes in as null. Text beyond 500 characters is cut, and the time comes from the
    // server over the same connection, so the workstation's clock plays no part.
    sp.executa({{QStringLiteral("idHistoricoContrato"), QVariant(), db::ParamDir::InOut},
                {QStringLiteral("idTipoHistorico"), idTipoHistorico},
                {QStringLiteral("dsHistorico"), texto.left(500)},
                {QStringLiteral("dtHistorico"), m_sessao.DataServidor(m_conn)},
                {QStringLiteral("idUsuario"), m_sessao.idUsuario},
                {QStringLiteral("cdContrato"), cdContrato},
                {QStringLiteral("idFilial"), chaveOuNula(m_sessao.idFilialUsuario)},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

// Sends the sale first and writes the history second, because the contract number the history
// needs is known only from the procedure's result.
ResultadoInsercao TVenda::Insere(const DadosVenda &d)
{
    // Everything up to t.commit() stands or falls together: a refusal of the sale or of its
    // history row leaves the function before the commit.
    db::Transaction t(*m_conn);
    // A typed contract number counts only when the sale type requires a contract. With 5000 typed
    // and a type without flExigeContrato, 0 is sent. The parameter is InOut, so the number to use
    // afterwards is the returned one, not d.cdContrato.
    QList<db::ArgProc> args{
        {QStringLiteral("idVenda"), QVariant(), db::ParamDir::Out},
        {QStringLiteral("cdContrato"), LeTipoVenda(d.idTipoVenda).flExigeContrato ? d.cdContrato : 0, db::ParamDir::InOut},
        {QStringLiteral("dtRegistro"), m_sessao.DataServidor(m_conn)},
    };
    args += argumentosComuns(d);
    // The referral fields are sent here and not in argumentosComuns because the alteration does
    // not pass them.
    args += {{QStringLiteral("idUsuario"), m_sessao.idUsuario},
             {QStringLiteral("idFilialUsuario"), chaveOuNula(m_sessao.idFilialUsuario)},
             {QStringLiteral("idContratoIndicacao"), d.idContratoIndicacao},
             {QStringLiteral("idPromocaoIndicouGanhou"), d.idPromocaoIndicouGanhou},
             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}};
    db::StoredProc sp(QStringLiteral("SPIcomVenda2"), m_conn);
    sp.setMensagemRecusa(QStringLiteral("Tentativa de Inserir falhou!"));
    const QVariantMap r = sp.executa(args);
    ResultadoInsercao res;
    // Both values come from the output parameters; the caller's DadosVenda is const and keeps its
    // old idVenda and cdContrato.
    res.idVenda = r.value(QStringLiteral("idVenda")).toInt();
    res.cdContrato = r.value(QStringLiteral("cdContrato")).toInt();
    InsertHistorico(QStringLiteral("CADASTRO DE PRÉ-CONTRATO"), res.cdContrato, historico::Cadastro);
    t.commit();
    return res;
}

// Rewrites the shared fields of an existing sale, identified by d.idVenda. The contract number,
// idContratoIndicacao and idPromocaoIndicouGanhou are not among the arguments, so changing them in
// the record has no effect here.
void TVenda::Altera(const DadosVenda &d)
{
    db::Transaction t(*m_conn);
    // The number is taken from the stored sale, not from d.cdContrato, so the history goes to the
    // contract the sale really has even if the form holds another. 0 is the fallback.
    const int cdContrato = db::Volte(QStringLiteral("select cdContrato from comVenda where idVenda = :v"),
                                     QStringLiteral("cdContrato"), {{QStringLiteral("v"), d.idVenda}}, 0, m_conn)
                               .toInt();
    // Written before the update, yet it does not survive a refusal, since both share the
    // transaction.
    InsertHistorico(QStringLiteral("EDIÇÃO DE PRÉ-CONTRATO"), cdContrato, historico::Edicao);
    QList<db::ArgProc> args{{QStringLiteral("idVenda"), d.idVenda}};
    args += argumentosComuns(d);
    args += {{QStringLiteral("dtRegistro"), m_sessao.DataServidor(m_conn)},
             {QStringLiteral("idUsuario"), m_sessao.idUsuario},
             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}};
    db::StoredProc sp(QStringLiteral("SPUcomVenda"), m_conn);
    sp.setMensagemRecusa(QStringLiteral("Tentativa de Alterar falhou!"));
    sp.executa(args);
    t.commit();
}

// A logical deletion: the row stays and only flExcluida is set, which is what lets Ativa bring the
// sale back. The contract number for the history can therefore be read from comVenda as usual.
void TVenda::Exclui(int idVenda)
{
    db::Transaction t(*m_conn);
    const int cdContrato = db::Volte(QStringLiteral("select cdContrato from comVenda where idVenda = :v"),
                                     QStringLiteral("cdContrato"), {{QStringLiteral("v"), idVenda}}, 0, m_conn)
                               .toInt();
    InsertHistorico(QStringLiteral("EXCLUSÃO DE PRÉ-CONTRATO"), cdContrato, historico::Exclusao);
    db::StoredProc sp(QStringLiteral("SPUcomVenda_flExcluida"), m_conn);
    sp.setMensagemRecusa(QStringLiteral("Tentativa de Excluir falhou!"));
    sp.executa({{QStringLiteral("idVenda"), idVenda}, {QStringLiteral("flExcluida"), true},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    t.commit();
}

// Calls the same procedure as Exclui with the flag false. The history follows the change here,
// while Exclui writes it first; inside one transaction either order ends in both or neither.
void TVenda::Ativa(int idVenda)
{
    db::Transaction t(*m_conn);
    db::StoredProc sp(QStringLiteral("SPUcomVenda_flExcluida"), m_conn);
    sp.setMensagemRecusa(QStringLiteral("Erro ao Ativar a Venda"));
    sp.executa({{QStringLiteral("idVenda"), idVenda}, {QStringLiteral("flExcluida"), false},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    const int cdContrato = db::Volte(QStringLiteral("select cdContrato from comVenda where idVenda = :v"),
                                     QStringLiteral("cdContrato"), {{QStringLiteral("v"), idVenda}}, 0, m_conn)
                               .toInt();
    InsertHistorico(QStringLiteral("ATIVAÇÃO DE PRÉ-CONTRATO"), cdContrato, historico::Ativacao);
    t.commit();
}

// Files the request for a stored sale and returns the request's key. No history row is written,
// and what is sent comes from the database, so pending form changes must be saved beforehand.
int TVenda::Conclui(int idVenda, int idFilial)
{
    db::Transaction t(*m_conn);
    // The type is looked up from the sale because it decides the operation. If none is found,
    // idTipo is 0, LeTipoVenda returns its defaults and the operation goes as null.
    const int idTipo = db::Volte(QStringLiteral("select idTipoVenda from comVenda where idVenda = :v"),
                                 QStringLiteral("idTipoVenda"), {{QStringLiteral("v"), idVenda}}, 0, m_conn)
                           .toInt();
    const TipoVenda tipo = LeTipoVenda(idTipo);
    db::StoredProc sp(QStringLiteral("SPIcpdSolicitacaoPreContrato3"), m_conn);
    sp.setMensagemRecusa(QStringLiteral("Erro: \rNão foi possível enviar a solicitação ao CPD!"));
    // The attendance and return fields go as null since the request is only being opened; the
    // logged user is recorded as the one who asks.
    const QVariantMap r = sp.executa({{QStringLiteral("idSolicitacao"), QVariant(), db::ParamDir::Out},
                                      {QStringLiteral("idContrato"), QVariant()},
                                      {QStringLiteral("idVenda"), idVenda},
                                      {QStringLiteral("idFilial"), chaveOuNula(idFilial)},
                                      {QStringLiteral("idUsuarioSolicita"), m_sessao.idUsuario},
                                      {QStringLiteral("idOperacao"), chaveOuNula(tipo.idOperacaoCPD)},
                                      {QStringLiteral("qtOperacao"), 1},
                                      {QStringLiteral("dtSolicitacao"), m_sessao.DataServidor(m_conn)},
                                      {QStringLiteral("dtAtendida"), QVariant()},
                                      {QStringLiteral("idUsuarioAtende"), QVariant()},
                                      {QStringLiteral("dtRetorno"), QVariant()},
                                      {QStringLiteral("dsRetorno"), QVariant()},
                                      {QStringLiteral("nmSolicitante"), QVariant()},
                                      {QStringLiteral("cdDocumentoSolicitante"), QVariant()},
                                      {QStringLiteral("idFilialAdm"), QVariant()},
                                      {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    t.commit();
    // Returned only after the commit, so the caller receives a key only for a request that was
    // kept.
    return r.value(QStringLiteral("idSolicitacao")).toInt();
}

// Takes the type as a parameter, unlike Conclui, which reads it from the stored sale. Branch and
// operation are sent together, and a 0 in either becomes null. It is a single procedure call with
// no transaction opened here.
void TVenda::MoveSolicitacao(int idSolicitacao, int idFilial, int idTipoVenda)
{
    db::StoredProc sp(QStringLiteral("SPUcpdSolicitacaoPermissaoCPD"), m_conn);
    sp.setMensagemRecusa(QStringLiteral("Erro: \rNão foi possível Alterar a solicitação ao CPD!"));
    sp.executa({{QStringLiteral("idSolicitacao"), idSolicitacao},
                {QStringLiteral("idFilial"), chaveOuNula(idFilial)},
                {QStringLiteral("idOperacao"), chaveOuNula(LeTipoVenda(idTipoVenda).idOperacaoCPD)},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

// "select exists" returns one row in either case, so the answer is true or false rather than an
// empty result.
bool ContratoExiste(int cdContrato)
{
    return db::Volte(QStringLiteral("select exists (select 1 from cntContrato where cdContrato = :c) as e"),
                     QStringLiteral("e"), {{QStringLiteral("c"), cdContrato}})
        .toBool();
}

// An invoice counts as paid when dtPago is filled, whatever the amount. Excluded invoices are
// skipped, so a sale whose only paid invoice was excluded gives false.
bool TemFaturaPaga(int idVenda)
{
    return db::Volte(QStringLiteral("select exists (select 1 from comFaturaVenda FV join cntFatura F on F.idFatura = FV.idFatura"
                                    " where FV.idVenda = :v and not F.flExcluida and F.dtPago is not null) as e"),
                     QStringLiteral("e"), {{QStringLiteral("v"), idVenda}})
        .toBool();
}

// The first reason found wins, so a sale both attended and already registered as a contract
// reports the attendance.
QString MotivoRecusaAlteracao(const TSessaoUsuario &sessao, const VendaGravada &v, bool retorno)
{
    // This permission skips the checks below altogether, including the contract query.
    if (sessao.TemPermissao(op::AlteracaoCPD))
        return QString();
    const QString nr = QString::number(v.dados.cdContrato);
    if (v.dtAtendida.isValid())
        return QStringLiteral("Esta Solicitação já foi Atendida pelo CPD");
    // A sale opened from a rejected request may already have its contract, so retorno lifts this
    // one check; the attended and in-attendance checks still apply. The query runs only when it
    // can matter.
    if (!retorno && ContratoExiste(v.dados.cdContrato))
        return QStringLiteral("ATENÇÃO! O contratro ") + nr + QStringLiteral(" já foi cadastrado!") + QStringLiteral("\r")
               + QStringLiteral("Impossível alterar!");
    if (v.flAtendendo)
        return QStringLiteral("ATENÇÃO! O contratro ") + nr + QStringLiteral(" se Encontra em Atendimento!")
               + QStringLiteral("\r") + QStringLiteral("Impossível alterar!");
    return QString();
}

// Judges the record as it was loaded: after Conclui it still shows idSolicitacao 0 until LeVenda
// is called again.
bool PodeConcluir(const VendaGravada &v) { return v.existe() && v.idSolicitacao == 0; }

// The cast drops the hour, so calendar days are counted: a sale at 23:50 yesterday is 1 day old at
// 00:10 today. A future date gives a negative number, while a null date or a missing sale gives 0.
int IdadeDaVendaEmDias(int idVenda)
{
    return db::Volte(QStringLiteral("select coalesce(current_date - cast(dtVenda as date), 0) as d from comVenda where idVenda = :v"),
                     QStringLiteral("d"), {{QStringLiteral("v"), idVenda}}, 0)
        .toInt();
}

// Gathers a registered person's data for filling in the holder. When the id has no row, encontrada
// stays false and the other fields keep their defaults.
PessoaTitular LePessoaTitular(int idPessoa)
{
    PessoaTitular p;
    // The left join keeps companies, which may have no row in tbgPessoaFisica. The subquery takes
    // the lowest contract number linked to the person, so someone in contracts 300 and 120 gets
    // 120, and 0 when there is none.
    auto q = db::NovaQuery(QStringLiteral(
        "select P.nmPessoa, P.flPessoaFisica, P.cdTelefones, PF.cdRG, PF.dsApelido, PF.dtNascimento, PF.dtFalecimento,"
        "       PF.idReligiao, PF.idProfissao, PF.idEstadoCivil, PF.idGenero,"
        "       coalesce((select C.cdContrato from vwPessoasContratoTODAS PC join cntContrato C on C.idContrato = PC.idContrato"
        "                  where PC.idPessoa = P.idPessoa order by C.cdContrato limit 1), 0) as cdContrato"
        "  from tbgPessoa P left join tbgPessoaFisica PF on PF.idPessoa = P.idPessoa"
        " where P.idPessoa = :p"), nullptr, {{QStringLiteral("p"), idPessoa}});
    if (q->isEmpty())
        return p;
    p.encontrada = true;
    p.flPessoaFisica = q->fieldByName(QStringLiteral("flPessoaFisica")).asBoolean();
    // Only a natural person can be deceased; a filled dtFalecimento is the sole sign of it.
    p.falecida = p.flPessoaFisica && !q->fieldByName(QStringLiteral("dtFalecimento")).isNull();
    p.nmPessoa = q->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
    p.cdTelefones = q->fieldByName(QStringLiteral("cdTelefones")).asString().trimmed();
    p.cdContrato = q->fieldByName(QStringLiteral("cdContrato")).asInteger();
    // For a company these fields are left at their defaults rather than read from the joined
    // columns.
    if (p.flPessoaFisica) {
        p.cdRG = q->fieldByName(QStringLiteral("cdRG")).asString().trimmed();
        p.dsApelido = q->fieldByName(QStringLiteral("dsApelido")).asString().trimmed();
        p.dtNascimento = q->fieldByName(QStringLiteral("dtNascimento")).asDate();
        p.idReligiao = q->fieldByName(QStringLiteral("idReligiao")).asInteger();
        p.idProfissao = q->fieldByName(QStringLiteral("idProfissao")).asInteger();
        p.idEstadoCivil = q->fieldByName(QStringLiteral("idEstadoCivil")).asInteger();
        p.idGenero = q->fieldByName(QStringLiteral("idGenero")).asInteger();
    }
    return p;
}

// Gives only the text; the caller must bind :cd to the contract number. The date is shown without
// its hour, but the sort uses the qualified H.dtHistorico, so entries of one day still follow
// their time, then their key. The left join keeps entries without an administrative branch.
QString SqlHistoricoDoContrato()
{
    return QStringLiteral("select cast(H.dtHistorico as date) as dtHistorico, H.dsHistorico, H.nmTipoHistoricoContrato,"
                          "       H.nmFilial, FA.nmFilialAdministrativa, H.nmLogin"
                          "  from vwHistoricoContrato H"
                          "  left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = H.idFilialAdministrativa"
                          " where H.cdContrato = :cd order by H.dtHistorico, H.idHistoricoContrato");
}

} // namespace venda
