/*
 * Holds the rules for a natural person's record: checking the typed data, declaring and filling
 * the stored procedures, saving, and building the list query. Grava goes through GravaPessoa,
 * which calls back DeclaraInsert or DeclaraUpdate and then PreencheParametros, so declared names
 * and filled names must agree. Grava does not validate, so ValidaGravacao has to be called before
 * it. For lists, SQLLista and BindBusca must receive the same search item, because the item
 * decides which parameter the SQL contains.
 */
#include "registries/pessoas/PessoaFisica.h"
#include "registries/pessoas/GravacaoPessoa.h"
#include "registries/pessoas/BuscaPessoaNome.h"
#include "registries/pessoas/UltimoDesejo.h"
#include "core/util/FormatosBR.h"
#include "core/db/Consulta.h"
#include "core/util/Validadores.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/db/BuscaPorChaves.h"
#include "core/db/SqlText.h"

const QString TPessoaFisica::MsgCPFInvalido = QStringLiteral("ATENÇÃO! O número do CPF é inválido!");
const QString TPessoaFisica::MsgCPFObrigatorio = QStringLiteral("O CPF é Obrigatório E/OU foi Informado Errado!");

// Returns the first failure found, with the field it belongs to, so the order of the checks
// decides which message the user sees. A default-constructed result means that every check passed.
TFalhaPessoaFisica TPessoaFisica::ValidaGravacao(const TDadosPessoaFisica &d, bool IncluiTitular, bool flCPFObrigatorio,
                                                 const QDateTime &dtServidor)
{
    using C = TCampoPessoaFisica;
    if (d.nmPessoa.trimmed().isEmpty())
        return {QStringLiteral("O Nome é Obrigatório!"), C::Nome};
    if (d.nmPessoa.trimmed().size() > kMaxNome)
        return {QStringLiteral("O Nome pode ter no máximo %1 letras!").arg(kMaxNome), C::Nome};
    if (d.cdRG.trimmed().size() > kMaxRG)
        return {QStringLiteral("O RG pode ter no máximo %1 caracteres!").arg(kMaxRG), C::RG};
    if (d.idGenero < 0)
        return {QStringLiteral("O Gênero é Obrigatório!"), C::Genero};
    const bool cpfValido = util::ValidaCPF(d.cdCPF);
    // An empty CPF passes here and is refused only by the two rules below, when the CPF is
    // required or the person is included as holder.
    if (!d.cdCPF.isEmpty() && !cpfValido)
        return {MsgCPFInvalido, C::CPF};
    if (flCPFObrigatorio && !cpfValido)
        return {MsgCPFObrigatorio, C::CPF};
    // A holder needs more than other persons: an RG, a valid CPF and at least one phone, in either
    // of the two phone fields.
    if (IncluiTitular) {
        if (d.cdRG.trimmed().isEmpty())
            return {QStringLiteral("O RG é Obrigatório!"), C::RG};
        if (!cpfValido)
            return {MsgCPFObrigatorio, C::CPF};
        if (d.cdTelefones.trimmed().isEmpty() && util::RetornaNumeros(d.cdFoneSMS).isEmpty())
            return {QStringLiteral("Informar pelo menos um telefone pra Contato!"), C::FoneSMS};
    }
    if (!util::ValidaData(d.dtNascimento, false))
        return {QStringLiteral("A data de Nascimento digitada acima é inválida!"), C::Nascimento};
    const QDate nascimento = formatos::lerData(d.dtNascimento);
    // The birth date counts from midnight, so today's date passes and tomorrow's fails. An empty
    // date gives an invalid QDate and skips the comparison.
    if (nascimento.isValid() && QDateTime(nascimento, QTime(0, 0)) > dtServidor)
        return {QStringLiteral("A data de Nascimento Não pode ser uma Data Futura!"), C::Nascimento};
    if (!util::ValidaData(d.dtFalecimento, false))
        return {QStringLiteral("A data de Falecimento digitada acima é inválida!"), C::Falecimento};
    const int digitosSMS = util::RetornaNumeros(d.cdFoneSMS).size();
    // No digits means the field was left blank, which is accepted; "(11) 9876-5432" has 10 digits
    // and is refused, while 11 digits pass.
    if (digitosSMS >= 1 && digitosSMS <= 10)
        return {QStringLiteral("Celular Contato SMS Preenchido Incompleto!"), C::FoneSMS};
    if (!d.dsEmail.trimmed().isEmpty() && !util::ValidaEmail(d.dsEmail))
        return {QStringLiteral("O E-mail digitado não é válido!"), C::Email};
    return {};
}

// Returns an empty string when no record has the CPF. The text is compared exactly as given, so it
// should be bare digits, the form PreencheParametros sends. No person is left out of the count, so
// one already stored with this CPF counts too.
QString TPessoaFisica::AvisoCPFDuplicado(const QString &cdCPF)
{
    const QVariant n = db::Volte(QStringLiteral("select count(*) qtd from tbgPessoaFisica where cdCPF = :cpf"),
                                 QStringLiteral("qtd"), QVariantMap{{QStringLiteral("cpf"), cdCPF}}, 0);
    if (n.toInt() == 0)
        return QString();
    return QStringLiteral("ATENÇÃO: \rEste CPF já existe no Sistema!\r"
                          "Verifique se esta pessoa é Titular ou Dependente de algum Plano já Cadastrado.");
}

bool TPessoaFisica::AposentadoriaHabilitada(const QString &nmProfissao)
{
    // The stem covers both "Aposentado" and "Aposentada", in upper or lower case.
    return nmProfissao.toLower().contains(QLatin1String("aposent"));
}

// Parameters shared by insert and update. A name added here also needs a value in
// PreencheParametros, which serves both procedures.
static const char *const kCamposComuns[] = {
    "nmPessoa", "flPessoaFisica", "cdTelefones", "dsEmail", "dtNascimento", "dtFalecimento", "cdCPF", "cdRG",
    "idEstadoCivil", "idProfissao", "idCidadeNascimento", "idReligiao", "dsApelido"};

void TPessoaFisica::DeclaraInsert(db::StoredProc &sp)
{
    sp.setProcName(QStringLiteral("dbo.SPNItbgPessoaFisica4"));
    sp.clearParams();
    // Output on insert: GravaPessoa reads the new key from it after execution, by the name without
    // "@".
    sp.addParam(QStringLiteral("@idPessoa"), db::ParamDir::Out);
    for (const char *c : kCamposComuns)
        sp.addParam(QString::fromLatin1(c));
    for (const char *c : {"idTipoAposentadoria", "cdFoneSMS", "dsNomeSocial", "idGenero"})
        sp.addParam(QString::fromLatin1(c));
    sp.addParam(QStringLiteral("@Retorno"), db::ParamDir::Out);
}

void TPessoaFisica::DeclaraUpdate(db::StoredProc &sp)
{
    sp.setProcName(QStringLiteral("dbo.SPNUtbgPessoaFisica4"));
    sp.clearParams();
    // Here the key is an input. GravaPessoa sets it together with nmUsuarioConectado, as
    // PreencheParametros knows neither.
    sp.addParam(QStringLiteral("@idPessoa"));
    for (const char *c : kCamposComuns)
        sp.addParam(QString::fromLatin1(c));
    for (const char *c : {"nmUsuarioConectado", "idTipoAposentadoria", "cdFoneSMS", "dsNomeSocial", "idGenero"})
        sp.addParam(QString::fromLatin1(c));
    sp.addParam(QStringLiteral("@Retorno"), db::ParamDir::Out);
}

void TPessoaFisica::DeclaraDelete(db::StoredProc &sp)
{
    sp.setProcName(QStringLiteral("dbo.SPNDtbgPessoaFisica"));
    sp.clearParams();
    // No value is set here; the caller supplies the key before executing.
    sp.addParam(QStringLiteral("@idPessoa"));
    sp.addParam(QStringLiteral("@Retorno"), db::ParamDir::Out);
}

// Zero and negative keys mean nothing was chosen and go to the database as null.
static QVariant chaveOuNulo(int id) { return id > 0 ? QVariant(id) : QVariant(); }

static QVariant dataOuNulo(const QString &texto)
{
    // A field whose first two positions are blank was left empty.
    if (texto.left(2).trimmed().isEmpty())
        return QVariant();
    // Text that does not parse also becomes null without an error, so a mistyped date is reported
    // only by ValidaGravacao.
    const QDate d = formatos::lerData(texto);
    return d.isValid() ? QVariant(d) : QVariant();
}

void TPessoaFisica::PreencheParametros(db::StoredProc &sp, const TDadosPessoaFisica &d)
{
    sp.setParam(QStringLiteral("nmPessoa"), d.nmPessoa.trimmed());
    sp.setParam(QStringLiteral("flPessoaFisica"), true);
    sp.setParam(QStringLiteral("cdTelefones"), d.cdTelefones.trimmed());
    sp.setParam(QStringLiteral("dsEmail"), d.dsEmail.trimmed());
    sp.setParam(QStringLiteral("dtNascimento"), dataOuNulo(d.dtNascimento));
    sp.setParam(QStringLiteral("dtFalecimento"), dataOuNulo(d.dtFalecimento));
    const QString cpf = util::RetornaNumeros(d.cdCPF);
    // Sent as digits only, or as null when there are none, so persons without a CPF do not share
    // an empty string as their value.
    sp.setParam(QStringLiteral("cdCPF"), cpf.isEmpty() ? QVariant() : QVariant(cpf));
    sp.setParam(QStringLiteral("cdRG"), d.cdRG.trimmed());
    sp.setParam(QStringLiteral("idEstadoCivil"), chaveOuNulo(d.idEstadoCivil));
    sp.setParam(QStringLiteral("idProfissao"), chaveOuNulo(d.idProfissao));
    sp.setParam(QStringLiteral("idCidadeNascimento"), chaveOuNulo(d.idCidadeNascimento));
    sp.setParam(QStringLiteral("idReligiao"), chaveOuNulo(d.idReligiao));
    sp.setParam(QStringLiteral("dsApelido"), d.dsApelido.trimmed());
    sp.setParam(QStringLiteral("idTipoAposentadoria"), chaveOuNulo(d.idTipoAposentadoria));
    // Unlike the CPF, a blank mobile number goes as an empty string, not as null.
    sp.setParam(QStringLiteral("cdFoneSMS"), util::RetornaNumeros(d.cdFoneSMS));
    const QString social = d.dsNomeSocial.trimmed();
    sp.setParam(QStringLiteral("dsNomeSocial"), social.isEmpty() ? QVariant() : QVariant(social));
    // The gender is never sent as null: 0 becomes 1. ValidaGravacao has already refused negative
    // values.
    sp.setParam(QStringLiteral("idGenero"), d.idGenero > 0 ? d.idGenero : 1);
}

// The person and any pending wishes are saved in one transaction. An exception from either step
// leaves before the commit, so a new person is not kept without the wishes.
int TPessoaFisica::Grava(const TDadosPessoaFisica &d, int idPessoa, const QString &nmLogin)
{
    db::Transaction t(*db::mainConnection());
    const int id = GravaPessoa<TPessoaFisica>(d, idPessoa, nmLogin);
    // Wishes entered before the person existed had no key to refer to, so they are saved once the
    // insert has returned one. On an update DesejosPendentes is ignored.
    if (idPessoa == 0 && !d.DesejosPendentes.isEmpty()) {
        TUltimoDesejo u;
        u.idPessoa = id;
        u.Desejos = d.DesejosPendentes;
        u.Grava();
    }
    t.commit();
    return id;
}

QString TPessoaFisica::SQLLista(Filtro filtro, int itemBusca)
{
    // The name search reads the keys BindBusca found (pessoas::ChavesPorNome); the formatted CPF is
    // filled in by FormataLista for the rows shown.
    QString sql = QStringLiteral(
        "select P.idPessoa, P.nmPessoa, P.nmPessoaOriginal, P.flPessoaFisica, P.cdTelefones, P.cdFoneSMS, P.dsEmail,"
        " P.cdCPF, P.cdRG, P.dtNascimento, P.dtFalecimento, P.flMasculino, P.idEstadoCivil, P.idProfissao,"
        " P.idTipoAposentadoria, P.idCidadeNascimento, P.idReligiao, P.dsApelido, P.dsNomeSocial, P.idGenero,"
        " E.dsEstadoCivil, PR.nmProfissao, C.nmCidade, R.nmReligiao, null::varchar as cdCPF_Formatado"
        " from vwPessoa P"
        " left join TbgEstadoCivil E on E.idEstadoCivil = P.idEstadoCivil"
        " left join TbgProfissao PR on PR.idProfissao = P.idProfissao"
        " left join TbgCidade C on P.idCidadeNascimento = C.idCidade"
        " left join TbgReligiao R on R.idReligiao = P.idReligiao"
        " where P.flPessoaFisica");
    // The caller binds ":idPessoa" itself; BindBusca serves only the Busca filter.
    if (filtro == Filtro::Chave)
        sql += QStringLiteral(" and P.idPessoa = :idPessoa");
    if (filtro == Filtro::Busca) {
        switch (itemBusca) {
        // An empty key array matches no row, so a name without hits gives an empty list.
        case 0: sql += QStringLiteral(" and P.idPessoa = any(:chaves::integer[])"); break;
        case 1: sql += QStringLiteral(" and fnSemAcento(P.dsNomeSocial) like '%' || fnSemAcento(:texto) || '%'"); break;
        case 2: sql += QStringLiteral(" and P.cdTelefones like '%' || :texto || '%'"); break;
        case 3: sql += QStringLiteral(" and P.cdRG = :texto"); break;
        default: sql += QStringLiteral(" and P.cdCPF = :texto"); break;
        }
    }
    sql += QStringLiteral(" order by P.nmPessoaOriginal");
    // The other filters stop at 20 rows; a search is narrowed by its own condition and gets no
    // limit here.
    if (filtro != Filtro::Busca)
        sql += QStringLiteral(" limit 20");
    return sql;
}

// Item 0 runs the key search at once and binds ":chaves"; items 1 to 4 bind ":texto". Items 1 and
// 2 are escaped because they sit inside a like pattern, item 3 goes as typed, and item 4 is
// reduced to digits to match the stored CPF.
void TPessoaFisica::BindBusca(db::Query &q, int itemBusca, const QString &texto)
{
    // the name and the first text items search parts of the text; the others compare it whole
    if (itemBusca == 0) {
        pessoas::BindChavesPorNome(q, texto, true);
    } else {
        q.bind(QStringLiteral("texto"), itemBusca == 4 ? util::RetornaNumeros(texto)
                                        : itemBusca == 3 ? texto : db::EscapaLike(texto));
    }
}

// Relies on both column names being in the select of SQLLista, so renaming one there means
// changing it here.
void TPessoaFisica::FormataLista(db::Query &q)
{
    db::busca::formataColuna(q, QStringLiteral("cdCPF"), QStringLiteral("cdCPF_Formatado"), formatos::CPF);
}
