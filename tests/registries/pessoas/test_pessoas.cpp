/*
 * Checks saving natural and legal persons, finding duplicates, entering a CPF at the cash desk or
 * after login, storing last wishes and erasing personal data. The tests of the save checks run on
 * a plain TLocal without a connection; the others build on DbTest, where Pessoas::SetUp seeds
 * genders and logs in a user, and derived fixtures add contracts or an employee. Test bodies write
 * through the registry classes and then read the columns back with SQL through the shared Local
 * object, so the answer given to the caller and the stored row are compared separately. Many of
 * them start from valida() and change one or two fields.
 */
#include "tests/support/PgFixture.h"
#include "registries/pessoas/AtualizaCPF.h"
#include "registries/pessoas/ExclusaoDadosPessoais.h"
#include "registries/pessoas/PessoaFisica.h"
#include "registries/pessoas/PessoaJaCadastrada.h"
#include "registries/pessoas/PessoaJuridica.h"
#include "registries/pessoas/UltimoDesejo.h"
#include "core/Local.h"
#include "core/Senha.h"
#include "core/db/DbError.h"

using testsupport::DbTest;

namespace {

// The check digits are right, so a test fails on the rule it aims at and not on the number. For
// CPF_A the weighted sum of the first nine digits is 199, remainder 1 by 11, which gives 0; with
// that digit added the sum is 236, remainder 5, which gives 6, hence the final 06. Replace a
// number only with another whose digits work out.
const QString CPF_A = QStringLiteral("52601815906");
const QString CPF_B = QStringLiteral("08301661305");
// Stored as an employee's CPF by AtualizacaoCPF, so it has to differ from CPF_B, which the same
// tests give to a customer.
const QString CPF_FUNC = QStringLiteral("99351819019");
const QString CNPJ_A = QStringLiteral("75749118000116");

// Builds a person the save checks accept, so a test can spoil one field and know which check
// answered.
TDadosPessoaFisica valida()
{
    TDadosPessoaFisica d;
    d.nmPessoa = QStringLiteral("Maria Teste");
    d.idGenero = 2;
    d.cdCPF = CPF_A;
    d.cdRG = QStringLiteral("123 SSP");
    d.dtNascimento = QStringLiteral("10/05/1980");
    // A date box left blank delivers its mask, slashes included. This text has to count as no date
    // and not as an invalid one.
    d.dtFalecimento = QStringLiteral("  /  /    ");
    d.cdFoneSMS = QStringLiteral("62991112222");
    d.dsEmail = QStringLiteral("maria@exemplo.com.br");
    return d;
}

} // namespace

// The save checks use the shared validators of the context object; no database is needed.
class PessoaFisicaValidacao : public ::testing::Test {
protected:
    // The checks reach the context through the global pointer. It is set before the first check
    // and cleared in TearDown, while the member it points to still exists, so no later test finds
    // a dangling pointer.
    void SetUp() override { Local = &local; }
    void TearDown() override { Local = nullptr; }
    TLocal local;
};

// The ten save checks, each failing alone on an otherwise valid person, in their order.
TEST_F(PessoaFisicaValidacao, TenChecksInOrder)
{
    // A fixed clock keeps the future-date case independent of the day the tests run: 15/12/2026 is
    // exactly one day later.
    const QDateTime agora(QDate(2026, 12, 14), QTime(8, 0));
    using C = TCampoPessoaFisica;
    // One change to a valid person plus the two mode flags handed to ValidaGravacao. Message and
    // field are both compared because neither identifies a check alone: the CPF field, for
    // example, has an invalid message and a missing one.
    struct Caso {
        const char *nome;
        std::function<void(TDadosPessoaFisica &)> muda;
        bool titular;
        bool cpfObrigatorio;
        QString mensagem;
        C campo;
    };
    // An empty CPF appears twice because either flag, cpfObrigatorio or titular, is enough to
    // refuse it. The blank name and RG are made of spaces, so a check that only looked for empty
    // text would miss them. The incomplete mobile number has 10 digits where the valid one has 11.
    const QList<Caso> casos = {
        {"nome", [](auto &d) { d.nmPessoa = "   "; }, false, false, "O Nome é Obrigatório!", C::Nome},
        {"genero", [](auto &d) { d.idGenero = -1; }, false, false, "O Gênero é Obrigatório!", C::Genero},
        {"cpf invalido", [](auto &d) { d.cdCPF = "11111111111"; }, false, false, "ATENÇÃO! O número do CPF é inválido!", C::CPF},
        {"cpf obrigatorio", [](auto &d) { d.cdCPF = ""; }, false, true, "O CPF é Obrigatório E/OU foi Informado Errado!", C::CPF},
        {"rg do titular", [](auto &d) { d.cdRG = "  "; }, true, false, "O RG é Obrigatório!", C::RG},
        {"cpf do titular", [](auto &d) { d.cdCPF = ""; }, true, false, "O CPF é Obrigatório E/OU foi Informado Errado!", C::CPF},
        {"telefone do titular", [](auto &d) { d.cdTelefones = " "; d.cdFoneSMS = ""; }, true, false,
         "Informar pelo menos um telefone pra Contato!", C::FoneSMS},
        {"nascimento invalido", [](auto &d) { d.dtNascimento = "32/01/1980"; }, false, false,
         "A data de Nascimento digitada acima é inválida!", C::Nascimento},
        {"nascimento futuro", [](auto &d) { d.dtNascimento = "15/12/2026"; }, false, false,
         "A data de Nascimento Não pode ser uma Data Futura!", C::Nascimento},
        {"falecimento invalido", [](auto &d) { d.dtFalecimento = "99/99/2000"; }, false, false,
         "A data de Falecimento digitada acima é inválida!", C::Falecimento},
        {"celular incompleto", [](auto &d) { d.cdFoneSMS = "6299111222"; }, false, false,
         "Celular Contato SMS Preenchido Incompleto!", C::FoneSMS},
        {"email", [](auto &d) { d.dsEmail = "maria@"; }, false, false, "O E-mail digitado não é válido!", C::Email},
    };
    for (const auto &c : casos) {
        // Each case starts from a fresh person, otherwise the change of one case would still be
        // failing in the next.
        TDadosPessoaFisica d = valida();
        c.muda(d);
        const auto f = TPessoaFisica::ValidaGravacao(d, c.titular, c.cpfObrigatorio, agora);
        EXPECT_EQ(f.Mensagem, c.mensagem) << c.nome;
        EXPECT_EQ(f.Campo, c.campo) << c.nome;
    }
    // Order: a person failing several checks gets the first one.
    TDadosPessoaFisica d = valida();
    // Gender, birth date and e-mail all fail here, and the gender field is the one reported
    // because its check comes before the other two.
    d.idGenero = -1;
    d.dsEmail = "x";
    d.dtNascimento = "15/12/2026";
    EXPECT_EQ(TPessoaFisica::ValidaGravacao(d, false, false, agora).Campo, C::Genero);
}

TEST_F(PessoaFisicaValidacao, AcceptedEdges)
{
    const QDateTime agora(QDate(2026, 12, 14), QTime(8, 0));
    TDadosPessoaFisica d = valida();
    // The same empty CPF is refused in the table above when either flag is on; with both off it is
    // optional.
    d.cdCPF.clear();
    EXPECT_TRUE(TPessoaFisica::ValidaGravacao(d, false, false, agora).ok()) << "empty CPF outside holder mode";
    d = valida();
    d.cdFoneSMS.clear();
    d.cdTelefones = "(62) 3212-0000";
    EXPECT_TRUE(TPessoaFisica::ValidaGravacao(d, true, false, agora).ok()) << "holder with telephones only";
    d = valida();
    // The limit is the day of agora itself: 14/12/2026 passes and 15/12/2026 is refused.
    d.dtNascimento = "14/12/2026";
    EXPECT_TRUE(TPessoaFisica::ValidaGravacao(d, false, false, agora).ok()) << "born today";
    // Words after APOSENTADO do not stop the match, so the text is not compared as a whole.
    EXPECT_TRUE(TPessoaFisica::AposentadoriaHabilitada("APOSENTADO por idade"));
    EXPECT_FALSE(TPessoaFisica::AposentadoriaHabilitada("Motorista"));
}

// Base for the tests that need a database and a user allowed to maintain persons. Derived fixtures
// call its SetUp first and then add their own rows.
class Pessoas : public DbTest {
protected:
    // Reads one value for one id. The query has to name its result v and use :id as its parameter.
    // The password digest is read with ownerValue instead.
    QVariant col(const QString &sqlText, int id)
    {
        return Local->Volte(sqlText, QStringLiteral("v"), QVariantMap{{QStringLiteral("id"), id}});
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // The ids are fixed because valida() uses gender 2 and a save without a gender is expected
        // to give 1. PostgreSQL accepts explicit ids in an identity column generated always only
        // with "overriding system value".
        sql("insert into TbgGenero (idGenero, dsGenero, flSistema) overriding system value values"
            " (1, 'Masculino', true), (2, 'Feminino', true)");
        // The user who records the changes: login "admin", named "Administrador", with the codes of the
        // person registries.
        sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (990, 'Administrador')");
        // codigos() is virtual and SetUp runs on the complete object, so a derived fixture's
        // longer list is the one used for this login.
        entraComo(990, QStringLiteral("admin"), codigos());
    }
    // Operation codes given to the test user. An override should append to this list, as
    // AtualizacaoCPF does, or the saves made by the inherited helpers lose their codes.
    virtual QList<int> codigos() const
    {
        return {102022000, 102022001, 102022002, 102022005, 102023001, 102023002, 102023005, 114000037};
    }
};

TEST_F(Pessoas, SaveWritesBothTablesAndTheViewShowsTheSocialName)
{
    TDadosPessoaFisica d = valida();
    d.dsNomeSocial = QStringLiteral("   ");
    d.dsApelido = QStringLiteral("  ");
    d.dtNascimento = QStringLiteral("  /  /    ");
    // Id 0 inserts and returns the new id; any other id updates that row and returns the same id,
    // as the later saves check.
    const int id = TPessoaFisica::Grava(d, 0, QStringLiteral("admin"));
    ASSERT_GT(id, 0);
    EXPECT_TRUE(col("select dsNomeSocial v from tbgPessoaFisica where idPessoa = :id", id).isNull());
    // QString() equals both a null and an empty string, so this comparison accepts either and
    // rules out stored blanks.
    EXPECT_EQ(col("select dsApelido v from tbgPessoaFisica where idPessoa = :id", id).toString(), QString());
    EXPECT_TRUE(col("select dtNascimento v from tbgPessoaFisica where idPessoa = :id", id).isNull());
    EXPECT_EQ(col("select cdCPF v from tbgPessoa where idPessoa = :id", id).toString(), CPF_A) << "copy kept on the person row";

    // A date with a two-digit year passes the check and is stored as the date it was read as.
    d.dtNascimento = QStringLiteral("10/05/80  ");
    // The two trailing blanks are the mask positions left unfilled by the short year. Year 80 has
    // to be read as 1980 both by the check and by the save.
    ASSERT_TRUE(TPessoaFisica::ValidaGravacao(d, false, false, Local->DataServidor()).ok());
    ASSERT_EQ(TPessoaFisica::Grava(d, id, QStringLiteral("admin")), id);
    EXPECT_EQ(col("select dtNascimento v from tbgPessoaFisica where idPessoa = :id", id).toDate(), QDate(1980, 5, 10));
    d.dtNascimento = QStringLiteral("  /  /    ");

    // One save covers two rules. With a social name the view shows Mário as nmPessoa and keeps
    // Maria Teste in nmPessoaOriginal. The gender -1, which ValidaGravacao refuses, is accepted by
    // Grava and stored as 1, so a caller that wants the refusal has to run the check before
    // saving.
    d.dsNomeSocial = QStringLiteral("Mário");
    d.idGenero = -1;
    ASSERT_EQ(TPessoaFisica::Grava(d, id, QStringLiteral("admin")), id);
    EXPECT_EQ(col("select nmPessoa v from vwPessoa where idPessoa = :id", id).toString(), QStringLiteral("Mário"));
    EXPECT_EQ(col("select nmPessoaOriginal v from vwPessoa where idPessoa = :id", id).toString(), QStringLiteral("Maria Teste"));
    EXPECT_EQ(col("select idGenero v from vwPessoa where idPessoa = :id", id).toInt(), 1) << "no gender saves 1";
    EXPECT_EQ(col("select nmLoginAlteracao v from tbgPessoa where idPessoa = :id", id).toString(), QStringLiteral("admin"));

    // A refused update is an exception, never a success.
    d.nmPessoa = QString(61, QLatin1Char('x'));
    // The two refusals differ: first a 61-character name on an existing row, then a valid person
    // on an id that has no row.
    EXPECT_THROW(TPessoaFisica::Grava(d, id, QStringLiteral("admin")), db::ProcedimentoRecusado);
    EXPECT_THROW(TPessoaFisica::Grava(valida(), 999999, QStringLiteral("admin")), db::ProcedimentoRecusado)
        << "unknown person";
}

// The one CNPJ display text every list shows.
TEST_F(Pessoas, CnpjDisplayText)
{
    // Fourteen digits come out punctuated whether or not they went in that way, shorter text is
    // only trimmed, and null stays null. The null input is a QVariant of string type without a
    // value.
    const struct { QVariant cnpj; QVariant texto; } casos[] = {
        {"12345678000195", "12.345.678/0001-95"},
        {"12.345.678/0001-95", "12.345.678/0001-95"},
        {" 1234 ", "1234"},
        {QVariant(QMetaType::fromType<QString>()), QVariant()},
    };
    for (const auto &c : casos) {
        const QVariant r = Local->Volte("select formatarCNPJ(:c) as v", "v", QVariantMap{{"c", c.cnpj}});
        // Null is compared before the text because a null QVariant also converts to an empty
        // string, which would hide the difference.
        EXPECT_EQ(r.isNull(), c.texto.isNull()) << c.cnpj.toString().toStdString();
        if (!c.texto.isNull())
            EXPECT_EQ(r.toString(), c.texto.toString());
    }
    // PostgreSQL folds unquoted names to lower case and keeps one pg_proc row per overload, so a
    // count of 1 means there is a single definition.
    EXPECT_EQ(Local->Volte("select count(*) as v from pg_proc where proname = 'formatarcnpj'", "v").toInt(), 1);
}

TEST_F(Pessoas, CpfAndCnpjWarningsDoNotExcludeTheRowItself)
{
    // The warning receives only the number, not the id of the person being edited. Silent before
    // the save, it therefore answers for the person's own row right after it.
    EXPECT_TRUE(TPessoaFisica::AvisoCPFDuplicado(CPF_A).isEmpty());
    ASSERT_GT(TPessoaFisica::Grava(valida(), 0, "admin"), 0);
    EXPECT_EQ(TPessoaFisica::AvisoCPFDuplicado(CPF_A),
              QStringLiteral("ATENÇÃO: \rEste CPF já existe no Sistema!\r"
                             "Verifique se esta pessoa é Titular ou Dependente de algum Plano já Cadastrado."));

    // This is CNPJ_A with its last check digit changed from 6 to 7, which makes the number
    // invalid.
    EXPECT_EQ(TPessoaJuridica::AvisoCNPJ(QStringLiteral("75749118000117")), TPessoaJuridica::MsgCNPJInvalido);
    EXPECT_TRUE(TPessoaJuridica::AvisoCNPJ(CNPJ_A).isEmpty());
    TDadosPessoaJuridica j;
    j.nmPessoa = "Serra";
    j.nmRazaoSocial = "Serra Ltda";
    j.cdCNPJ = CNPJ_A;
    ASSERT_GT(TPessoaJuridica::Grava(j, 0, "Administrador"), 0);
    EXPECT_EQ(TPessoaJuridica::AvisoCNPJ(CNPJ_A),
              QStringLiteral("ATENÇÃO: \rEste CNPJ já existe no Sistema!\rEvite Duplicidade de Cadastro!"));
    EXPECT_TRUE(TPessoaJuridica::AvisoCNPJ(QStringLiteral("62527601000104")).isEmpty()) << "the second CNPJ typed counts";
}

TEST_F(Pessoas, LegalPersonPasswordDigestAndNulls)
{
    TDadosPessoaJuridica j;
    j.nmPessoa = "Padaria";
    j.nmRazaoSocial = "Padaria ME";
    j.cdTelefones = "  ";
    j.SenhaDigitada = "segredo";
    // An empty record lacks both names and the trade name is reported first; the company name is
    // asked for once the trade name is there.
    EXPECT_EQ(TPessoaJuridica::ValidaGravacao(TDadosPessoaJuridica{}), QStringLiteral("Informe o Nome Fantasia"));
    TDadosPessoaJuridica semRazao = j;
    semRazao.nmRazaoSocial.clear();
    EXPECT_EQ(TPessoaJuridica::ValidaGravacao(semRazao), QStringLiteral("Informe a Razão Social"));

    const int id = TPessoaJuridica::Grava(j, 0, "Administrador");
    ASSERT_GT(id, 0);
    // The column holds the digest of the typed password, never the typed text.
    const QString digest = ownerValue("select dsSenha v from tbgPessoaJuridica where idPessoa = :id", {{"id", id}}).toString();
    EXPECT_EQ(digest, GeraMD5("segredo"));
    EXPECT_TRUE(col("select cdTelefones v from tbgPessoa where idPessoa = :id", id).isNull());
    EXPECT_EQ(col("select cdCNPJ v from tbgPessoaJuridica where idPessoa = :id", id).toString(), QString());

    // Loaded and saved untouched: the stored digest stays.
    j.flSenhaGravada = true;
    j.SenhaDigitada = TPessoaJuridica::TextoSenhaCarregada(true);
    EXPECT_NE(j.SenhaDigitada, digest) << "the box never shows the stored digest";
    ASSERT_EQ(TPessoaJuridica::Grava(j, id, "Administrador"), id);
    EXPECT_EQ(ownerValue("select dsSenha v from tbgPessoaJuridica where idPessoa = :id", {{"id", id}}).toString(), digest);
    // The column follows the third argument of Grava: 'Administrador' here, 'admin' in the natural
    // person test.
    EXPECT_EQ(col("select nmLoginAlteracao v from tbgPessoa where idPessoa = :id", id).toString(), QStringLiteral("Administrador"));
    // Emptied: removed.
    j.SenhaDigitada.clear();
    ASSERT_EQ(TPessoaJuridica::Grava(j, id, "Administrador"), id);
    EXPECT_TRUE(ownerValue("select dsSenha v from tbgPessoaJuridica where idPessoa = :id", {{"id", id}}).isNull());
    EXPECT_TRUE(TPessoaJuridica::TextoSenhaCarregada(false).isEmpty());
}

// Duplicate-person rules: holders in arrears, dependants, CPF presentation.
class DuplicidadePessoa : public Pessoas {
protected:
    // Saves through the registry and returns the new id. Saving does not refuse a CPF already in
    // use, so tests can create two persons with the same one.
    int pessoa(const QString &nome, const QString &cpf)
    {
        TDadosPessoaFisica d = valida();
        d.nmPessoa = nome;
        d.cdCPF = cpf;
        return TPessoaFisica::Grava(d, 0, "admin");
    }
    // A contract held by the person, its current adhesion started today, with invoices due the given
    // number of months ago, unpaid.
    void contrato(int idPessoa, int cdContrato, const QList<int> &mesesAtras)
    {
        // idContrato and cdContrato receive the same number, so 501 serves both as the key for the
        // invoices and as the contract number shown in the list.
        sql(QStringLiteral("insert into cntContrato (idContrato, cdContrato, idPessoa, dtAdesao) overriding system value"
                           " values (%1, %1, %2, current_date)")
                .arg(cdContrato).arg(idPessoa));
        // Each invoice falls due on the second day of its month: run in December 2026, 3 gives
        // 02/09/2026 and 0 gives 02/12/2026. Starting from the first of the month keeps different
        // month lengths from shifting the result.
        for (int m : mesesAtras)
            sql(QStringLiteral("insert into cntFatura (idContrato, dtVencimento) values (%1, date_trunc('month', localtimestamp)"
                               " - interval '%2 month' + interval '1 day')")
                    .arg(cdContrato).arg(m));
    }
};

TEST_F(DuplicidadePessoa, NothingFoundGivesEmptyList)
{
    TPessoaJaCadastrada d;
    d.cdCPF = CPF_A;
    EXPECT_EQ(d.MontaQry(), 0);
}

TEST_F(DuplicidadePessoa, HolderInArrearsMustBeReused)
{
    const int titular = pessoa("Titular Devedor", CPF_A);
    const int outro = pessoa("Outra Pessoa", CPF_A);
    // The oldest unpaid invoice is three months back and the adhesion is today. With preContrato
    // set, these arrears are enough to force the use of the existing holder.
    contrato(titular, 501, {3, 2});
    // Creates the table with the two columns needed here when the schema has none, and leaves an
    // existing one as it is.
    sql("create table if not exists cntDependente (idContrato integer, idPessoa integer)");
    sql(QStringLiteral("insert into cntDependente (idContrato, idPessoa) values (501, %1)").arg(outro));

    TPessoaJaCadastrada d;
    d.cdCPF = CPF_A;
    d.preContrato = true;
    ASSERT_EQ(d.MontaQry(), 2);
    EXPECT_TRUE(d.ApresentacaoCPF());
    // A non-zero id here is what binds the buttons to that holder; it stays 0 when nobody has to
    // be reused.
    EXPECT_EQ(d.idPessoaTitularInadimplentes, titular);
    // Rows are recognised by person id because the test does not depend on the order of the list.
    for (const auto &p : d.Lista) {
        if (p.idPessoa == titular) {
            EXPECT_EQ(p.Tipo, QStringLiteral("Titular"));
            EXPECT_EQ(p.cdContrato, QStringLiteral("501"));
            EXPECT_EQ(p.cdCPF, QStringLiteral("526.018.159-06"));
        } else {
            EXPECT_EQ(p.Tipo, QStringLiteral("Dependente"));
        }
    }
    // Another person, or none, is refused by every button; only the holder goes through.
    for (int sel : {0, outro}) {
        EXPECT_EQ(d.UsarPessoaDaLista(sel).mensagem, TPessoaJaCadastrada::MsgInadimplente);
        EXPECT_EQ(d.ContinuarCadastro(sel).mensagem, TPessoaJaCadastrada::MsgInadimplente);
        EXPECT_EQ(d.Cancelar(sel).mensagem, TPessoaJaCadastrada::MsgInadimplente);
    }
    const auto cancela = d.Cancelar(titular);
    EXPECT_FALSE(cancela.fecha) << "cancel with the holder selected keeps the dialog";
    auto r = d.ContinuarCadastro(titular);
    EXPECT_TRUE(r.fecha && r.ok);
    EXPECT_EQ(d.idPessoaRetorno, titular);
    // Cleared so that the next check proves UsarPessoaDaLista sets the id itself and does not pass
    // on the value left by ContinuarCadastro.
    d.idPessoaRetorno = 0;
    r = d.UsarPessoaDaLista(titular);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(d.idPessoaRetorno, titular);
}

TEST_F(DuplicidadePessoa, OneMonthInArrearsIsNotForced)
{
    const int titular = pessoa("Titular Em Dia", CPF_A);
    contrato(titular, 502, {0});   // due this month, unpaid: one month
    TPessoaJaCadastrada d;
    d.cdCPF = CPF_A;
    ASSERT_EQ(d.MontaQry(), 1);
    // One month is counted but nobody is marked for reuse, so continuing and cancelling are both
    // allowed with no row selected.
    EXPECT_EQ(d.Lista.first().QtdVencidas, 1);
    EXPECT_EQ(d.idPessoaTitularInadimplentes, 0);
    const auto r = d.ContinuarCadastro(0);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(d.idPessoaRetorno, 0) << "go on with a new person";
    EXPECT_TRUE(d.Cancelar(0).fecha);
}

// The months in arrears are counted up to the contract's current adhesion; a contract without one counts 0.
TEST_F(DuplicidadePessoa, ArrearsCountUpToTheCurrentAdhesion)
{
    const int titular = pessoa("Titular Readerido", CPF_A);
    contrato(titular, 503, {5, 4});
    // The count is of months, both ends included, from the oldest unpaid invoice to the adhesion,
    // and not of the two invoices. Run in December 2026, the oldest is from July: an adhesion in
    // December gives July to December, 6, and one in September gives July to September, 3.
    const struct { const char *caso; const char *adesao; int qt; } casos[] = {
        {"adhesion today: five months and the current", "current_date", 6},
        {"adhesion three months ago: two months and the first", "current_date - interval '3 months'", 3},
        {"no adhesion", "null", 0},
    };
    for (const auto &c : casos) {
        // The adhesion is a piece of SQL such as current_date, so it is put into the statement
        // text; bound as a parameter it would arrive as a plain value and not be evaluated.
        sql(QStringLiteral("update cntContrato set dtAdesao = %1 where idContrato = 503").arg(QLatin1String(c.adesao)));
        TPessoaJaCadastrada d;
        d.cdCPF = CPF_A;
        ASSERT_EQ(d.MontaQry(), 1) << c.caso;
        EXPECT_EQ(d.Lista.first().QtdVencidas, c.qt) << c.caso;
    }
}

TEST_F(DuplicidadePessoa, ByNameWithoutCaseOrAccentAndByCnpj)
{
    pessoa("José Antônio", CPF_B);
    TPessoaJaCadastrada d;
    d.nmPessoa = "JOSE ANTONIO ";
    ASSERT_EQ(d.MontaQry(), 1);
    // Tells which key found the rows: true after the CPF search in the arrears test, false after
    // this search by name.
    EXPECT_FALSE(d.ApresentacaoCPF());

    TDadosPessoaJuridica j;
    j.nmPessoa = "Serra";
    j.nmRazaoSocial = "Serra Ltda";
    j.cdCNPJ = CNPJ_A;
    TPessoaJuridica::Grava(j, 0, "x");
    TPessoaJaCadastrada c;
    // With flPessoaFisica off, cdCPF carries a CNPJ, both as the search key and, punctuated, in
    // the rows found.
    c.cdCPF = CNPJ_A;
    c.flPessoaFisica = false;
    ASSERT_EQ(c.MontaQry(), 1);
    EXPECT_EQ(c.Lista.first().cdCPF, QStringLiteral("75.749.118/0001-16"));
}

// Sets up a customer without CPF, 700, who holds contract 70, a user without CPF, 701, and an
// employee whose CPF is kept in another table.
class AtualizacaoCPF : public Pessoas {
protected:
    void SetUp() override
    {
        Pessoas::SetUp();
        sql("insert into dbFolha.folFuncionario (nmFuncionario, cpf) values ('Funcionária', '" + CPF_FUNC + "')");
        sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (700, 'Cliente Sem CPF'),"
            " (701, 'Usuário Logado')");
        sql("insert into cntContrato (idContrato, cdContrato, idPessoa) overriding system value values (70, 7000, 700)");
        // This changes the user only in the C++ context. The database session is still the one
        // opened for 990, and events written by the procedure are expected under that id.
        Local->idUsuario = 701;
    }
    // The cash desk ("Baixa de Mensalidade") asks for a holder's CPF.
    QList<int> codigos() const override { return Pessoas::codigos() << 103010000; }
};

TEST_F(AtualizacaoCPF, EmployeeCpfRefusedForCustomerAcceptedForUser)
{
    // Cash desk mode: a contract is given and AtualizaFuncionario stays off. The confirmations go
    // from an invalid number to an employee's number to an accepted one.
    TAtualizaCPF a(*Local);
    a.idPessoa = 700;
    a.idContrato = 70;
    EXPECT_EQ(a.Confirma(QStringLiteral("11111111111")).resultado, TAtualizaCPF::Resultado::CPFInvalido);
    const auto r = a.Confirma(CPF_FUNC);
    EXPECT_EQ(r.resultado, TAtualizaCPF::Resultado::CPFDeFuncionario);
    EXPECT_EQ(r.mensagem, QStringLiteral("O CPF Informado é de um Funcionário, Informe o CPF Do Cliente!"));
    // A refusal has to leave the person untouched, not just return a message.
    EXPECT_TRUE(col("select cdCPF v from vwPessoa where idPessoa = :id", 700).isNull());

    const auto ok = a.Confirma(CPF_B);
    EXPECT_EQ(ok.resultado, TAtualizaCPF::Resultado::Gravado);
    EXPECT_EQ(ok.mensagem, QStringLiteral("CPF atualizado com sucesso!\rIMPRIMIR BOLETOS E ENTREGAR AO CLIENTE!"));
    EXPECT_EQ(col("select cdCPF v from vwPessoa where idPessoa = :id", 700).toString(), CPF_B);
    EXPECT_EQ(col("select dsSuma v from cntEventoContrato where idContrato = :id", 70).toString(),
              QStringLiteral("ATUALIZAÇÃO DO CPF(BAIXA DE FATURA)!"));

    // User mode on the same person: no contract is given, and the number refused a moment ago as
    // an employee's is now accepted.
    TAtualizaCPF u(*Local);
    u.idPessoa = 700;
    u.AtualizaFuncionario = true;
    EXPECT_EQ(u.Confirma(CPF_FUNC).resultado, TAtualizaCPF::Resultado::Gravado) << "user mode takes the employee's CPF";
    // Still 1, the event of the cash desk update; the user mode save added nothing to contract 70.
    EXPECT_EQ(col("select count(*) v from cntEventoContrato where idContrato = :id", 70).toInt(), 1);
}

// The CPF typed after login is logged as a contract event of the user, with no contract.
TEST_F(AtualizacaoCPF, UserCpfAfterLoginIsLoggedWithoutAContract)
{
    TAtualizaCPF u(*Local);
    u.idPessoa = 701;
    u.AtualizaFuncionario = true;
    ASSERT_EQ(u.Confirma(CPF_B).resultado, TAtualizaCPF::Resultado::Gravado);
    // the procedure records the session's user
    EXPECT_EQ(col("select count(*) v from cntEventoContrato where idContrato is null and idTipoEvento = 10"
                  " and dsSuma = 'ATUALIZAÇÃO DO CPF(TELA LOGIN)' and idPessoa = :id", 990).toInt(), 1);
}

// A user without any operation code gives his own CPF after login, with its event; a customer's CPF is
// the cash desk's and stays as it was.
TEST_F(AtualizacaoCPF, OwnCpfNeedsNoCodeAnothersDoes)
{
    // Opens a new session without passing any operation codes, replacing the one from SetUp.
    entraComo(702, QStringLiteral("semcodigos"));
    TAtualizaCPF u(*Local);
    u.idPessoa = 702;
    u.AtualizaFuncionario = true;
    ASSERT_EQ(u.Confirma(CPF_B).resultado, TAtualizaCPF::Resultado::Gravado);
    EXPECT_EQ(col("select cdCPF v from vwPessoa where idPessoa = :id", 702).toString(), CPF_B);
    EXPECT_EQ(col("select count(*) v from cntEventoContrato where idContrato is null and idPessoa = :id", 702).toInt(), 1);

    // CPF_A is valid and not an employee's, so the failure can only come from the missing code.
    // Both the CPF and the event count are then checked, since either could have been written
    // alone.
    TAtualizaCPF a(*Local);
    a.idPessoa = 700;
    a.idContrato = 70;
    EXPECT_EQ(a.Confirma(CPF_A).resultado, TAtualizaCPF::Resultado::Falhou);
    EXPECT_TRUE(col("select cdCPF v from vwPessoa where idPessoa = :id", 700).isNull());
    EXPECT_EQ(col("select count(*) v from cntEventoContrato where idContrato = :id", 70).toInt(), 0);
    // Nor may he log an event on a contract by himself.
    EXPECT_EQ(Local->Volte("select p_Retorno from SPIcntEventoContrato2(localtimestamp, 'x', false, 10, 70, 702, null)",
                           "p_Retorno").toInt(), -1);
    EXPECT_EQ(col("select count(*) v from cntEventoContrato where idContrato = :id", 70).toInt(), 0);
}

TEST_F(AtualizacaoCPF, FailureIsReportedAndNothingIsHalfWritten)
{
    TAtualizaCPF a(*Local);
    a.idPessoa = 999999;   // unknown person: the procedure answers -1
    a.idContrato = 70;
    EXPECT_EQ(a.Confirma(CPF_B).resultado, TAtualizaCPF::Resultado::Falhou);
    // The event procedure refuses: the CPF written before it is undone.
    sql("create or replace function SPIcntEventoContrato2(p_dtEvento timestamp, p_dsSuma text, p_flAvisar boolean,"
        " p_idTipoEvento integer, p_idContrato integer, p_idPessoa integer, p_idMotivoCancelamento integer,"
        " out p_idEventoContrato integer, out p_Retorno integer) language plpgsql as $$ begin p_Retorno := -1; end $$");
    // The replacement has the same parameter list, so existing calls reach it. Person 700 and
    // CPF_B are acceptable, hence the CPF step succeeds and only the event step fails; a null CPF
    // afterwards shows that both belong to one transaction.
    a.idPessoa = 700;
    const auto r = a.Confirma(CPF_B);
    EXPECT_EQ(r.resultado, TAtualizaCPF::Resultado::Falhou);
    EXPECT_EQ(r.mensagem, QStringLiteral("Erro ao atualizar o CPF"));
    EXPECT_TRUE(col("select cdCPF v from vwPessoa where idPessoa = :id", 700).isNull());
}

TEST_F(Pessoas, LastWishesInsertKeepsNullsAndUpdatePreservesNoticeData)
{
    const int id = TPessoaFisica::Grava(valida(), 0, "admin");
    TUltimoDesejo u;
    // False means that no wishes are stored yet. The object still keeps the person's id, which the
    // test sets nowhere else, and the following Grava relies on it to insert the row.
    EXPECT_FALSE(u.Carrega(id));
    ASSERT_NO_THROW(u.Grava());
    EXPECT_TRUE(col("select dsMusica v from tbgUltimoDesejo where idPessoa = :id", id).isNull());

    // The notice date and the person notified are written with SQL, outside the object, so their
    // survival after the next save shows that the update does not overwrite them.
    sql(QStringLiteral("update tbgUltimoDesejo set dtAviso = '2025-01-02', nmPessoaAvisada = 'Filha', dsMusica = 'Ave Maria',"
                       " dsFlores = 'Rosas' where idPessoa = %1").arg(id));
    TUltimoDesejo v;
    ASSERT_TRUE(v.Carrega(id));
    EXPECT_EQ(v.nmPessoa, QStringLiteral("Maria Teste"));
    EXPECT_EQ(v.Desejos.at(0), QStringLiteral("Ave Maria"));
    // The first entry of Desejos is the music. Emptying it has to give null in dsMusica while the
    // flowers, loaded along with it, are saved back unchanged.
    v.Desejos[0].clear();
    ASSERT_NO_THROW(v.Grava());
    EXPECT_TRUE(col("select dsMusica v from tbgUltimoDesejo where idPessoa = :id", id).isNull());
    EXPECT_EQ(col("select dsFlores v from tbgUltimoDesejo where idPessoa = :id", id).toString(), QStringLiteral("Rosas"));
    EXPECT_EQ(col("select nmPessoaAvisada v from tbgUltimoDesejo where idPessoa = :id", id).toString(), QStringLiteral("Filha"));
    EXPECT_EQ(col("select dtAviso::date v from tbgUltimoDesejo where idPessoa = :id", id).toDate(), QDate(2025, 1, 2));

    TUltimoDesejo semPessoa;
    semPessoa.idPessoa = 0;
    EXPECT_THROW(semPessoa.Grava(), db::ProcedimentoRecusado) << "wishes are never stored without a person";
}

TEST_F(Pessoas, ErasureRemovesPersonalDataAndReports)
{
    const int id = TPessoaFisica::Grava(valida(), 0, "admin");
    sql(QStringLiteral("insert into tbgUltimoDesejo (idPessoa, dsMusica) values (%1, 'x')").arg(id));
    // The name is trimmed before it goes into the question.
    EXPECT_EQ(TExclusaoDadosPessoais::Confirmacao(" Maria Teste "),
              QStringLiteral("Deseja realmente apagar os dados pessoais de Maria Teste?\rEsta operação não pode ser desfeita."));
    QString msg;
    ASSERT_TRUE(TExclusaoDadosPessoais::ApagarDados(id, "Maria Teste", msg));
    EXPECT_EQ(msg, QStringLiteral("Dados pessoais de Maria Teste apagados com sucesso."));
    // The CPF is kept on more than one table, so the view and tbgPessoaFisica are checked
    // separately; clearing one copy would leave the number readable in the other.
    EXPECT_TRUE(col("select cdCPF v from vwPessoa where idPessoa = :id", id).isNull());
    EXPECT_TRUE(col("select cdCPF v from tbgPessoaFisica where idPessoa = :id", id).isNull());
    EXPECT_TRUE(col("select dsEmail v from vwPessoa where idPessoa = :id", id).isNull());
    EXPECT_EQ(col("select count(*) v from tbgUltimoDesejo where idPessoa = :id", id).toInt(), 0);
    // The test asks only that the old name is gone, not which text replaces it.
    EXPECT_NE(col("select nmPessoa v from vwPessoa where idPessoa = :id", id).toString(), QStringLiteral("Maria Teste"));

    TDadosPessoaJuridica j;
    j.nmPessoa = "Serra";
    j.nmRazaoSocial = "Serra Ltda";
    const int pj = TPessoaJuridica::Grava(j, 0, "x");
    // A legal person is refused with false and a message in msg, which replaces the success text
    // of the earlier call; no exception is expected.
    EXPECT_FALSE(TExclusaoDadosPessoais::ApagarDados(pj, "Serra", msg)) << "only natural persons";
    EXPECT_EQ(msg, QStringLiteral("Não foi possível apagar os dados pessoais de Serra."));
}
