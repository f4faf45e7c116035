/*
 * Exercises the partner registry, its contract files, the address dialog, the searches, the
 * referral guides and the printouts, from plain rules up to windows driven through their widgets.
 * Server tests send argument lists to stored procedures and compare the refusal text, then read
 * the tables back to see what was really written. The database fixtures build on one another: each
 * SetUp runs its base first, seeds rows and then switches the session to a user, because the
 * procedures judge the session's codes and branches. Storage tests run against a local S3 peer
 * whose objects are counted on disk. Window tests install their answer to a modal dialog before
 * the call that opens it.
 */
#include "tests/partners/FixtureConveniados.h"
#include "tests/support/SegredosDeTeste.h"
#include "tests/support/ArmazenamentoLocal.h"
#include "tests/support/HttpTestServer.h"
#include "core/ui/RadioGrupo.h"

#include "partners/convenios/Conveniados.h"
#include "partners/convenios/BuscaConveniados.h"
#include "partners/convenios/AtendimentoConveniados.h"
#include "partners/telas/frmAtendimentoConveniados.h"
#include "partners/telas/frmCadConveniado.h"
#include "partners/telas/frmAtendimentoConvalescente.h"
#include "partners/convenios/MaterialConvalescente.h"
#include "partners/telas/frmCadGuia.h"
#include "partners/convenios/ImpressaoGuia.h"
#include "partners/convenios/ImpressaoConveniado.h"
#include "core/report/Report.h"
#include "tests/support/Pdf.h"
#include "core/ui/DataEdt.h"
#include "core/ui/IntegerEdt.h"
#include "partners/telas/frmConsultaConveniados.h"
#include "partners/telas/CartaoAtendimento.h"
#include "partners/telas/frmEditaEnderecoConveniado.h"
#include "registries/enderecos/frmLocalizaEnderecoCep.h"
#include "tests/support/Modal.h"

#include "core/db/Query.h"
#include "core/net/Armazenamento.h"
#include "core/ui/Avisos.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Builds an inclusion that passes the whole validation, so a test can spoil one value and know
// that the refusal comes from it. The CPF has correct check digits (25), the password is both
// typed and marked as touched, and the contract name carries the digits that NomeExibido cuts.
convenios::TDadosConveniado valido()
{
    convenios::TDadosConveniado d;
    d.inclusao = true;
    d.flPessoaFisica = true;
    d.nmConveniado = QStringLiteral("ANA");
    d.cdCPF = QStringLiteral("529.982.247-25");
    d.idFilial = 1;
    d.idCategoria = 1;
    d.nmLogin = QStringLiteral("ana");
    d.senhaDigitada = QStringLiteral("x");
    d.senhaTocada = true;
    d.nmContato1 = QStringLiteral("ANA");
    d.cdFoneWhats = QStringLiteral("62999990001");
    d.nmArquivoContrato = QStringLiteral("250315143005123-contrato.pdf");
    return d;
}

// Arguments shared by the insert and the update procedure; inclui and altera add the one that
// differs. A null senha means that no new password is sent. The result is a map so that a test can
// replace a single value by name and send the rest again.
QVariantMap argsConveniado(const QString &login, const QString &cpf, bool fisica, const QVariant &senha, int filial = 1)
{
    return {{QStringLiteral("flPessoaFisica"), fisica}, {QStringLiteral("nmConveniado"), QStringLiteral("NOVO")},
            {QStringLiteral("cdCPF"), cpf}, {QStringLiteral("nnQualificacao"), 3}, {QStringLiteral("nmContato1"), QStringLiteral("ANA")},
            {QStringLiteral("nmLogin"), login}, {QStringLiteral("dsSenha"), senha}, {QStringLiteral("idFilial"), filial},
            {QStringLiteral("idCategoria"), 1}, {QStringLiteral("cdFoneWhats"), QStringLiteral("62999990002")},
            {QStringLiteral("dsURL"), QStringLiteral("250315143005123-contrato.pdf")}, {QStringLiteral("cdRegistro"), QVariant()},
            {QStringLiteral("dsEmail"), QVariant()}, {QStringLiteral("dsSite"), QVariant()}, {QStringLiteral("dsObservacao"), QString()},
            {QStringLiteral("nmArquivoImagemLogo"), QVariant()}, {QStringLiteral("flDestaqueSite"), false},
            {QStringLiteral("flDestaqueAplicativo"), false}, {QStringLiteral("dsTelefone1"), QVariant()},
            {QStringLiteral("dsTelefone2"), QVariant()}, {QStringLiteral("nmContato2"), QVariant()},
            {QStringLiteral("destaqueSite"), QVariant()}, {QStringLiteral("destaqueApp"), 2}};
}

// Turns the map into the list executaProc takes, with the output parameters after the inputs. A
// QVariantMap iterates in key order, so the list does not follow the order in which a procedure
// declares its parameters.
QList<db::ArgProc> lista(const QVariantMap &m, const QStringList &saidas)
{
    QList<db::ArgProc> r;
    for (auto it = m.begin(); it != m.end(); ++it)
        r.append({it.key(), it.value()});
    for (const QString &s : saidas)
        r.append({s, QVariant(), db::ParamDir::Out});
    return r;
}

// The server's reason for a refusal, or "" when the call was accepted.
QString recusa(const std::function<void()> &chamada)
{
    // A refusal by the procedure is turned into text. An exception of another type is let through
    // and fails the test, so a broken statement cannot pass for a business refusal.
    try {
        chamada();
    } catch (const db::ProcedimentoRecusado &e) {
        // The exception's own message is the fallback, because an empty string returned from here
        // would read as an accepted call.
        return e.mensagemServidor().isEmpty() ? e.message() : e.mensagemServidor();
    }
    return QString();
}

} // namespace

// ---------------------------------------------------------------- rules without a window
TEST(RegrasConveniado, NomesDosArquivosESenha)
{
    // The digits and the first hyphen are the stored prefix: "250315143005123-contrato.pdf" is
    // shown as "contrato.pdf". An empty name stays empty.
    EXPECT_EQ(convenios::NomeExibido(QStringLiteral("250315143005123-contrato.pdf")), QStringLiteral("contrato.pdf"));
    EXPECT_EQ(convenios::NomeExibido(QString()), QString());
    // This is the well-known MD5 value of "abc" in upper-case hex. The case is part of the
    // contract with the server, which compares and stores the digest as text.
    EXPECT_EQ(convenios::DigestoSenha(QStringLiteral("abc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    convenios::TDadosConveniado d = valido();
    // On an alteration the flag decides, not the text: the box still holds "x" here, yet with
    // senhaTocada false the result is null, which the update procedure takes as keeping the stored
    // digest.
    d.inclusao = false;
    d.senhaTocada = false;
    EXPECT_TRUE(convenios::SenhaParaGravar(d).isNull()) << "an untouched box sends nothing";
    d.senhaTocada = true;
    EXPECT_EQ(convenios::SenhaParaGravar(d), convenios::DigestoSenha(QStringLiteral("x")));
}

// The ten checks stop at the first failure, in the screen's order.
TEST(RegrasConveniado, ChecagensNaOrdem)
{
    using D = convenios::TDadosConveniado;
    // Each case starts from a valid record. Several spoil a later check too, to prove the order:
    // "filial" also clears the category and must still report the branch, and "whatsapp" also
    // takes a used login and must still report the phone.
    const struct {
        const char *nome;
        std::function<void(D &)> muda;
        const char *mensagem;
        const char *campo;
    } casos[] = {
        {"nome e CPF", [](D &d) { d.nmConveniado = QStringLiteral(" "); d.cdCPF.clear(); }, "O nome do Conveniado é Obrigatório!", "edtNmConveniado"},
        {"CPF zeros", [](D &d) { d.cdCPF = QStringLiteral("000.000.000-00"); }, "O CPF é Obrigatório E/OU foi Informado Errado!", "edtCdCPF"},
        {"CPF errado", [](D &d) { d.cdCPF = QStringLiteral("529.982.247-24"); }, "O CPF é Obrigatório E/OU foi Informado Errado!", "edtCdCPF"},
        {"CNPJ de pessoa jurídica", [](D &d) { d.flPessoaFisica = false; }, "O CNPJ é Obrigatório E/OU foi Informado Errado!", "edtCdCPF"},
        {"filial", [](D &d) { d.idFilial = 0; d.idCategoria = 0; }, "Informa a Filial!", "cbbFilial"},
        {"categoria", [](D &d) { d.idCategoria = 0; }, "Informa a Categoria!", "cbbCategoria"},
        {"login", [](D &d) { d.nmLogin.clear(); }, "O Login do Conveniado é Obrigatório!", "EdtNmLogin"},
        {"senha", [](D &d) { d.senhaDigitada.clear(); }, "A Senha do Conveniado é Obrigatório!", "EdtDsSenha"},
        {"contatos", [](D &d) { d.nmContato1.clear(); }, "Informe Pelo Menos 1 dos Contatos!", "edtNmContato1"},
        {"whatsapp", [](D &d) { d.cdFoneWhats.clear(); d.nmLogin = QStringLiteral("usado"); }, "O WhatsApp Responsável é Obrigatório!", "medtFoneSMS"},
        {"login em uso", [](D &d) { d.nmLogin = QStringLiteral("USADO"); d.nmArquivoContrato.clear(); },
         "Já existe um Conveniado com o login 'USADO'. Não é possível gravar.", "EdtNmLogin"},
        {"contrato", [](D &d) { d.nmArquivoContrato.clear(); }, "O Anexo do Contrato é obrigatório!", "edtArquivoContrato"},
    };
    // Takes the place of the database lookup and ignores case, so "USADO" collides with "usado"
    // while the message repeats the login as it was typed.
    const auto emUso = [](const QString &login) { return login.compare(QStringLiteral("usado"), Qt::CaseInsensitive) == 0; };
    for (const auto &c : casos) {
        D d = valido();
        c.muda(d);
        // The result is empty when the record passes; otherwise it holds the message and the name
        // of the field to be focused, and both are compared.
        const auto r = convenios::ValidaConveniado(d, emUso);
        ASSERT_TRUE(r.has_value()) << c.nome;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_EQ(r->campo, QString::fromLatin1(c.campo)) << c.nome;
    }
    // The control case: with nothing spoiled there is no refusal, so the refusals above are due to
    // their changes and not to the base record.
    EXPECT_FALSE(convenios::ValidaConveniado(valido(), emUso).has_value());
    // The same empty password that is refused for an inclusion passes here, because an alteration
    // with an untouched box keeps the stored one.
    D alteracao = valido();
    alteracao.inclusao = false;
    alteracao.senhaDigitada.clear();
    alteracao.senhaTocada = false;
    EXPECT_FALSE(convenios::ValidaConveniado(alteracao, emUso).has_value()) << "an untouched password on an alteration";
    // A legal person needs a CNPJ with correct check digits. The table above showed that a correct
    // CPF is not enough once flPessoaFisica is false.
    D juridica = valido();
    juridica.flPessoaFisica = false;
    juridica.cdCPF = QStringLiteral("11.222.333/0001-81");
    EXPECT_FALSE(convenios::ValidaConveniado(juridica, emUso).has_value());
}

// ---------------------------------------------------------------- server
class ServidorConveniados : public DbTest {
protected:
    // Seeds the partner data before opening the session. Tests may therefore count on partner 10,
    // on login "clinica" and on user 9400, who has the registry's codes and sees branch 1 but not
    // branch 2.
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure in the base only leaves the base's own function. Without this check the
        // seeding would go on without a working database and bury the first error under others.
        if (HasFatalFailure())
            return;
        // The seed receives a function that runs SQL instead of relying on this class, which lets
        // RegistroNaNuvem use the same rows although it descends from another fixture.
        dadosConveniados(*this, [this](const QString &s) { sql(s); });
        entraNaFilial(9400, QStringLiteral("conv"), codigosConveniados());
    }
    // Switches the session to another user, so later calls in the same test are judged by that
    // user's codes. The branch is set after entraComo because the update changes nothing until the
    // segUsuario row exists, and the insert tolerates a row that is already there.
    void entraNaFilial(int id, const QString &login, const QList<int> &codigos)
    {
        entraComo(id, login, codigos);
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1;"
                           "insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 1) on conflict do nothing;").arg(id));
    }
    // Takes the map by value, so the added argument never leaks into the caller's copy. Returns
    // the refusal text, or an empty string when the partner was included.
    QString inclui(QVariantMap args)
    {
        // Deliberately not the session's user: the test later expects 9400 in the table, which
        // proves that the server ignores the author sent by the client.
        args.insert(QStringLiteral("idUsuarioCadastro"), 1);
        return recusa([&] { db::executaProc(QStringLiteral("SPIconConveniado"), lista(args, {QStringLiteral("idConveniado"), QStringLiteral("Retorno")})); });
    }
    // Alters partner 10, the seeded one. As the map is copied, a test can keep one map, change a
    // value between calls and send it again.
    QString altera(QVariantMap args)
    {
        args.insert(QStringLiteral("idConveniado"), 10);
        return recusa([&] { db::executaProc(QStringLiteral("SPUconConveniado2"), lista(args, {QStringLiteral("Retorno")})); });
    }
    // Collects the messages raised during a test, so that the window tests can compare their texts
    // in order and clear them between steps.
    MessageRecorder msgs;
};

// Logins are unique ignoring case, the own login is kept in another case, an empty password keeps the
// digest, a typed one its digest; CPF zeros, a bad digest, a branch outside the scope and a user
// without the code are refused with nothing written.
TEST_F(ServidorConveniados, GravaConveniadoComRegras)
{
    const QString digesto = convenios::DigestoSenha(QStringLiteral("nova"));
    // The seeded partner already owns this login in lower case, so the upper-case spelling must
    // collide.
    EXPECT_EQ(inclui(argsConveniado(QStringLiteral("CLINICA"), QStringLiteral("529.982.247-25"), true, digesto)),
              QStringLiteral("Já existe um Conveniado com o login 'CLINICA'. Não é possível gravar."));
    EXPECT_EQ(inclui(argsConveniado(QStringLiteral("ana"), QStringLiteral("000.000.000-00"), true, digesto)),
              QStringLiteral("O CPF é Obrigatório E/OU foi Informado Errado!"));
    // The plain word is sent instead of its digest, and the server answers as if no password had
    // been given.
    EXPECT_EQ(inclui(argsConveniado(QStringLiteral("ana"), QStringLiteral("529.982.247-25"), true, QStringLiteral("nova"))),
              QStringLiteral("A Senha do Conveniado é Obrigatório!")) << "only the upper-case digest is stored";
    // Branch 2 exists but is not among those user 9400 sees, so the refusal comes from the access
    // scope and not from a missing row.
    EXPECT_EQ(inclui(argsConveniado(QStringLiteral("ana"), QStringLiteral("529.982.247-25"), true, digesto, 2)),
              QStringLiteral("A filial informada está fora do seu acesso."));
    // Just the seeded partner is there: the four refusals above left no row behind.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from conConveniado")).toInt(), 1);
    EXPECT_EQ(inclui(argsConveniado(QStringLiteral("ana"), QStringLiteral("529.982.247-25"), true, digesto)), QString());
    // inclui sent 1 as the author, yet the row carries the session's user.
    EXPECT_EQ(ownerValue(QStringLiteral("select idUsuarioCadastro from conConveniado where nmLogin = 'ana'")).toInt(), 9400);

    // The digest is read before the update, since the null password sent next must leave exactly
    // this value in place.
    const QString antes = ownerValue(QStringLiteral("select dsSenha from conConveniado where idConveniado = 10")).toString();
    // Login "Clinica" differs from the stored one just in case. The uniqueness check has to leave
    // out the partner being altered, or nobody could save without changing the login.
    QVariantMap a = argsConveniado(QStringLiteral("Clinica"), QStringLiteral("11.222.333/0001-81"), false, QVariant());
    EXPECT_EQ(altera(a), QString()) << "own login in another case";
    EXPECT_EQ(ownerValue(QStringLiteral("select dsSenha from conConveniado where idConveniado = 10")).toString(), antes);
    // "ana" now belongs to the partner included above, so the comparison ignoring case must refuse
    // "ANA" for partner 10.
    a[QStringLiteral("nmLogin")] = QStringLiteral("ANA");
    EXPECT_EQ(altera(a), QStringLiteral("Já existe um Conveniado com o login 'ANA'. Não é possível gravar."));
    a[QStringLiteral("nmLogin")] = QStringLiteral("clinica");
    a[QStringLiteral("dsSenha")] = digesto;
    EXPECT_EQ(altera(a), QString());
    EXPECT_EQ(ownerValue(QStringLiteral("select dsSenha from conConveniado where idConveniado = 10")).toString(), digesto);

    // From here on the session has no codes at all. Any refusal text will do, but the count must
    // stay at 2: the seeded partner and "ana".
    entraNaFilial(9401, QStringLiteral("semcodigo"), {});
    EXPECT_FALSE(altera(a).isEmpty());
    EXPECT_FALSE(inclui(argsConveniado(QStringLiteral("outro"), QStringLiteral("529.982.247-25"), true, digesto)).isEmpty());
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from conConveniado")).toInt(), 2);
}

// In force: started on or before the day and not ended before it, as dates; no end is in force.
TEST_F(ServidorConveniados, ConvenioVigente)
{
    // The dates are SQL expressions, so the server's own clock settles both the stored range and
    // the day asked about. An end of current_date is still in force, while current_date - 1 is
    // not; a start of tomorrow is not in force yet.
    const struct {
        const char *inicio, *fim;
        bool ativo;
    } casos[] = {
        {"current_date - 10", "null", true},
        {"current_date - 10", "current_date", true},
        {"current_date - 10", "current_date - 1", false},
        {"current_date + 1", "null", false},
        {"current_date", "current_date + 30", true},
    };
    for (const auto &c : casos) {
        // The earlier case's agreement is removed first, or an open-ended row left over from it
        // could make a later case come out true.
        sql(QStringLiteral("delete from conConvenio; insert into conConvenio (idConveniado, dtInicio, dtFim) values (10, %1, %2)")
                .arg(QString::fromLatin1(c.inicio), QString::fromLatin1(c.fim)));
        db::Query q;
        q.setSQL(QStringLiteral("select fnConveniadoAtivo(10, current_date)"));
        q.open();
        EXPECT_EQ(q.field(0).asBoolean(), c.ativo) << c.inicio << " .. " << c.fim;
    }
}

// The detail procedures check the registry's code (visits their own) and the partner's branch.
TEST_F(ServidorConveniados, DetalhesChecamCodigoEFilial)
{
    // Kept as a function because the same call is repeated while the partner's branch and the
    // session's user change around it; nothing else varies between the answers.
    auto convenio = [](int conveniado) {
        return recusa([&] {
            db::executaProc(QStringLiteral("SPIconConvenio"),
                            {{QStringLiteral("dtInicio"), QDate(2026, 1, 1)}, {QStringLiteral("dtFim"), QVariant()},
                             {QStringLiteral("dsObservacao"), QStringLiteral("x")}, {QStringLiteral("idConveniado"), conveniado},
                             {QStringLiteral("idConvenio"), QVariant(), db::ParamDir::Out},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        });
    };
    EXPECT_EQ(convenio(10), QString());
    // The user's rights stay the same and the partner moves to branch 2. The refusal shows that
    // the detail procedure looks at the partner's branch, not just at the code.
    sql(QStringLiteral("update conConveniado set idFilial = 2 where idConveniado = 10"));
    EXPECT_EQ(convenio(10), QStringLiteral("O conveniado é de uma filial fora do seu acesso."));
    sql(QStringLiteral("update conConveniado set idFilial = 1 where idConveniado = 10"));
    // idUsuarioVisita names who made the visit and is kept apart from idUsuarioRegistro, the one
    // who recorded it, which is sent as 1 to show that it gets replaced.
    const QString visita = recusa([] {
        db::executaProc(QStringLiteral("SPIconConveniadoVisita"),
                        {{QStringLiteral("idConveniado"), 10}, {QStringLiteral("idUsuarioVisita"), 9400},
                         {QStringLiteral("dtVisita"), QDate(2026, 1, 2)}, {QStringLiteral("dsObservacao"), QStringLiteral("ok")},
                         {QStringLiteral("idUsuarioRegistro"), 1}, {QStringLiteral("idHistoricoVisita"), QVariant(), db::ParamDir::Out},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
    EXPECT_EQ(visita, QString());
    EXPECT_EQ(ownerValue(QStringLiteral("select idUsuarioRegistro from conConveniadoVisita")).toInt(), 9400) << "the recorder is the session user";
    // This user has a code, but not the one for visits, so the specific permission message is
    // expected instead of a general refusal.
    entraNaFilial(9402, QStringLiteral("semvisita"), {102030600});
    EXPECT_EQ(recusa([] {
                  db::executaProc(QStringLiteral("SPIconConveniadoVisita"),
                                  {{QStringLiteral("idConveniado"), 10}, {QStringLiteral("idUsuarioVisita"), 9400},
                                   {QStringLiteral("dtVisita"), QDate(2026, 1, 2)}, {QStringLiteral("dsObservacao"), QStringLiteral("ok")},
                                   {QStringLiteral("idUsuarioRegistro"), 1}, {QStringLiteral("idHistoricoVisita"), QVariant(), db::ParamDir::Out},
                                   {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
              }),
              QStringLiteral("Sem permissão para incluir visitas!"));
    entraNaFilial(9403, QStringLiteral("semcadastro"), {});
    EXPECT_FALSE(convenio(10).isEmpty());
    // The single row comes from the first accepted call; the branch refusal and the missing code
    // added none.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from conConvenio")).toInt(), 1);
}

// ---------------------------------------------------------------- screen
// A click on star 1 at 1 clears the stars; an agreement ended yesterday is grey, one ending today and one
// without end are not; the professionals' page is a legal person's.
TEST_F(ServidorConveniados, TelaEstrelasEConvenios)
{
    // The end dates sit on both sides of the limit: yesterday is ended, today is still in force,
    // and null has no end.
    sql(QStringLiteral("insert into conConvenio (idConveniado, dtInicio, dtFim) values"
                       " (10, current_date - 30, current_date - 1), (10, current_date - 30, current_date), (10, current_date - 5, null)"));
    TfrmCadConveniado f;
    f.show();
    // Later steps alter the listed partner, so an empty list would make them meaningless. The
    // assertion stops the test here.
    ASSERT_EQ(f.QRY.recordCount(), 1) << "active partner listed";
    f.tbtAltera->click();
    EXPECT_FALSE(f.pgcDados->isTabVisible(f.pgcDados->indexOf(f.tbsConvenios))) << "detail pages hidden while altering";
    EXPECT_FALSE(f.pgcDados->isTabVisible(f.pgcDados->indexOf(f.tbsProfissionais)));
    // Star n sits at index n - 1, so index 2 gives 3 and index 0 gives 1. A second click on the
    // first star, when the value is already 1, brings it down to 0, which is the way to remove the
    // rating.
    f.img[2]->click();
    EXPECT_EQ(f.nnQualificacao, 3);
    f.img[0]->click();
    EXPECT_EQ(f.nnQualificacao, 1);
    f.img[0]->click();
    EXPECT_EQ(f.nnQualificacao, 0);
    // The detail pages are hidden while altering, so the operation is cancelled before the
    // agreements page is selected.
    f.tbtCancela->click();
    f.pgcDados->setCurrentWidget(f.tbsConvenios);
    ASSERT_EQ(f.lsvConvenios->topLevelItemCount(), 3);
    // Row 1 serves as the reference for the normal colour. It must therefore not be the ended
    // agreement, and the last loop exempts it from the comparison with itself.
    const QColor normal = f.lsvConvenios->topLevelItem(1)->foreground(0).color();
    int cinzas = 0;
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem *it = f.lsvConvenios->topLevelItem(i);
        // Column 1 holds the end date as shown. The window decides from this text, so the
        // open-ended agreement has to come out as not ended as well.
        const bool encerrado = f.ConvenioEncerrado(it->text(1));
        cinzas += encerrado;
        // The rows were dated by the server and are compared with this machine's date, so both
        // must be on the same day.
        EXPECT_EQ(encerrado, it->text(1) == QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))) << i;
    }
    // Exactly one ended row makes the colour comparison below meaningful: with none, a list drawn
    // in one colour would pass.
    EXPECT_EQ(cinzas, 1);
    // A row's colour must differ from the reference exactly when its agreement has ended. The test
    // checks the difference and not a particular grey.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.lsvConvenios->topLevelItem(i)->foreground(0).color() != normal || i == 1,
                  f.ConvenioEncerrado(f.lsvConvenios->topLevelItem(i)->text(1)) || i == 1) << i;
}

// ---------------------------------------------------------------- contract file in storage
class ContratoNaNuvem : public ArmazenamentoLocal {
protected:
    // Prepares what an upload needs: the storage peer started by the base, the bucket the
    // contracts go into, and a small local file to send.
    void SetUp() override
    {
        ArmazenamentoLocal::SetUp();
        if (HasFatalFailure())
            return;
        // The bucket has to exist before the first upload, since the calls under test receive its
        // name and do not create it here.
        local->Armazenamento().AWS_S3_CriaBucket(QStringLiteral("documentos"));
        arquivo = tmp.filePath(QStringLiteral("contrato.pdf"));
        // The file object is local to SetUp, so its destructor flushes and closes the file before
        // a test reads it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 teste");
    }
    // Looks at the peer's disk instead of asking the storage class, so a mistake in that class
    // cannot hide the result. The contract folder is added here and the tests pass bare names.
    bool existe(const QString &nome) { return QFile::exists(noPeer(QStringLiteral("documentos"), convenios::kPastaContrato + nome)); }
    QString arquivo;
    // Receives the notices that would otherwise go to the user. The tests read its texts and its
    // last error.
    TAvisosGuardados avisos;
};

// A new file is uploaded before the save and removed when it fails; after a committed replacement the
// old object goes; an alteration without a new file uploads nothing; a refused delete keeps the object.
TEST_F(ContratoNaNuvem, ArquivoAcompanhaAGravacao)
{
    net::TArmazenamento arm = local->Armazenamento();
    const QString bucket = QStringLiteral("documentos");
    // The save callback returns false after the upload has been made. The result must be false and
    // the new object must be gone, or each failed save would leave an orphan in the bucket.
    EXPECT_FALSE(convenios::GravaComContrato(arm, bucket, arquivo, QStringLiteral("250101000000001-contrato.pdf"), QString(),
                                             [] { return false; }, avisos));
    EXPECT_FALSE(existe(QStringLiteral("250101000000001-contrato.pdf"))) << "a failed save leaves no object";

    EXPECT_TRUE(convenios::GravaComContrato(arm, bucket, arquivo, QStringLiteral("250101000000002-contrato.pdf"), QString(),
                                            [] { return true; }, avisos));
    EXPECT_TRUE(existe(QStringLiteral("250101000000002-contrato.pdf")));

    // An empty local path means that no new file was chosen, and the new and old names are the
    // same. The object must survive: taking the old name for a replaced one would delete the
    // contract still in use.
    bool chamou = false;
    EXPECT_TRUE(convenios::GravaComContrato(arm, bucket, QString(), QStringLiteral("250101000000002-contrato.pdf"),
                                            QStringLiteral("250101000000002-contrato.pdf"), [&] { return chamou = true; }, avisos));
    EXPECT_TRUE(chamou);
    // The peer keeps each object's content in a file with this suffix, so counting those files
    // counts the objects. One is left: the contract saved in the previous step.
    EXPECT_EQ(QDir(s_dir->path() + QStringLiteral("/s3/documentos/") + convenios::kPastaContrato)
                  .entryList({QStringLiteral("*._S3rver_object")}, QDir::Files).size(), 1)
        << "nothing uploaded without a new file";

    // Now the names differ and the save succeeds, so object 3 stays and object 2 goes. The
    // deletion waits for the save, because before it the table still points to the old file.
    EXPECT_TRUE(convenios::GravaComContrato(arm, bucket, arquivo, QStringLiteral("250101000000003-contrato.pdf"),
                                            QStringLiteral("250101000000002-contrato.pdf"), [] { return true; }, avisos));
    EXPECT_TRUE(existe(QStringLiteral("250101000000003-contrato.pdf")));
    EXPECT_FALSE(existe(QStringLiteral("250101000000002-contrato.pdf"))) << "the replaced object goes after the commit";

    // The row's deletion is tried first. When it returns false the object has to stay, as the
    // partner still refers to it; once it returns true the object goes too.
    EXPECT_FALSE(convenios::ExcluiComContrato(arm, bucket, QStringLiteral("250101000000003-contrato.pdf"), [] { return false; }, avisos));
    EXPECT_TRUE(existe(QStringLiteral("250101000000003-contrato.pdf"))) << "a refused delete keeps the object";
    EXPECT_TRUE(convenios::ExcluiComContrato(arm, bucket, QStringLiteral("250101000000003-contrato.pdf"), [] { return true; }, avisos));
    EXPECT_FALSE(existe(QStringLiteral("250101000000003-contrato.pdf")));
    // Neither the failed save nor the refused delete produces a storage notice of its own:
    // explaining those is left to the callback's side.
    EXPECT_TRUE(avisos.textos.isEmpty()) << avisos.textos.join(QStringLiteral(" | ")).toStdString();
}

// Without the storage's keys the contract is neither uploaded nor saved, and the message names the missing
// server parameter (not the size limit of a refused upload).
TEST_F(ContratoNaNuvem, ArmazenamentoSemChavesNaoGrava)
{
    // The keys are cleared before the storage object is obtained, so the object used below is one
    // that finds no configuration.
    testsupport::LimpaSegredosDeTeste();
    net::TArmazenamento arm = local->Armazenamento();
    // Set just by the callback, so it tells whether the save was attempted. It must stay false: a
    // row saved here would name a contract that was never uploaded.
    bool gravou = false;
    EXPECT_FALSE(convenios::GravaComContrato(arm, QStringLiteral("documentos"), arquivo, QStringLiteral("250101000000004-contrato.pdf"),
                                             QString(), [&] { return gravou = true; }, avisos));
    EXPECT_FALSE(gravou);
    EXPECT_EQ(avisos.erro, QStringLiteral("O armazenamento na nuvem não está configurado: grave o parâmetro "
                                          "\"ARMAZENAMENTO - CHAVE DE ACESSO\" no cadastro de parâmetros."));
    EXPECT_FALSE(existe(QStringLiteral("250101000000004-contrato.pdf")));
}

// ---------------------------------------------------------------- address dialog
// A postal code of no street is told; of one street fills the cascade; of several opens the finder, whose
// cancel keeps the choice and whose OK takes its row; OK needs a street.
TEST_F(ServidorConveniados, EnderecoPorCep)
{
    // Gives three situations: 74000-001 belongs to one street, 74000-002 to two streets in
    // different districts, and 74000-999 to none. Rows the base seed may already hold are left as
    // they are.
    sql(QString::fromUtf8(R"(
insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Goiás', 'GO') on conflict do nothing;
insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Goiânia', 1) on conflict do nothing;
insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1), (2, 'Bueno', 1) on conflict do nothing;
update tbgLogradouro set cdCEP = '74000-001', idBairro = 1 where idLogradouro = 1;
insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value
values (2, 'RUA DOIS', '74000-002', 1), (3, 'RUA TRES', '74000-002', 2);
)"));
    TfrmEditaEnderecoConveniado d;
    d.show();
    d.edtCdCEP->setText(QStringLiteral("74000-99"));
    // The exit handler is called directly, because setting the text does not move the focus. With
    // one digit missing, the code is neither searched nor reported.
    d.edtCdCEPExit();
    EXPECT_TRUE(msgs.messages.isEmpty()) << "an incomplete code changes nothing";
    d.edtCdCEP->setText(QStringLiteral("74000-999"));
    d.edtCdCEPExit();
    EXPECT_EQ(msgs.texts().value(0), QStringLiteral("Não Foi Encontrado Endereço Pro CEP Informado!"));
    d.edtCdCEP->setText(QStringLiteral("74000-001"));
    d.edtCdCEPExit();
    // A single match needs no dialog: the street, its district 1 and the state are filled in from
    // the postal code alone.
    EXPECT_EQ(d.LogradouroEscolhido(), 1);
    EXPECT_EQ(d.cmbBairro->currentData().toInt(), 1);
    EXPECT_EQ(d.cmbEstado->currentText(), QStringLiteral("GO"));

    // The finder is modal, so what happens in it is set up before the exit handler opens it. The
    // empty action picks no row, which counts as cancelling, and street 1 from the previous step
    // remains.
    NoSeletor<TfrmLocalizaEnderecoCep>([](TfrmLocalizaEnderecoCep *) {});
    d.edtCdCEP->setText(QStringLiteral("74000-002"));
    d.edtCdCEPExit();
    EXPECT_EQ(d.LogradouroEscolhido(), 1) << "a cancelled finder keeps the choice";

    // The row is found by the street id in its user data, so the test does not depend on how the
    // finder sorts the two streets.
    NoSeletor<TfrmLocalizaEnderecoCep>([](TfrmLocalizaEnderecoCep *f) {
        for (int i = 0; i < f->lsvEnderecos->topLevelItemCount(); ++i)
            if (f->lsvEnderecos->topLevelItem(i)->data(0, Qt::UserRole).toInt() == 3) {
                // The row is made current and also selected, so the choice holds whichever of the
                // two states the finder reads on OK.
                f->lsvEnderecos->setCurrentItem(f->lsvEnderecos->topLevelItem(i));
                f->lsvEnderecos->topLevelItem(i)->setSelected(true);
            }
        f->btnOKClick();
    });
    d.edtCdCEP->setText(QStringLiteral("74000-002"));
    d.edtCdCEPExit();
    EXPECT_EQ(d.LogradouroEscolhido(), 3);
    // Street 3 lies in district 2, so the district list must have moved along with the choice made
    // in the finder.
    EXPECT_EQ(d.cmbBairro->currentData().toInt(), 2);

    msgs.clear();
    // Index 0 is the entry without a street. Choosing it must also empty the postal code; the
    // mask's hyphen, underscores and blanks are removed before comparing, since they remain in an
    // empty masked box.
    d.cmbLogradouro->setCurrentIndex(0);
    EXPECT_TRUE(d.edtCdCEP->text().remove(QRegularExpression(QStringLiteral("[-_ ]"))).isEmpty());
    d.btnOK->click();
    EXPECT_EQ(msgs.texts().value(0), QStringLiteral("Selecione um Logradouro."));
    // A result of 0 means that the dialog was not accepted: OK gave its message and went no
    // further.
    EXPECT_EQ(d.result(), 0);
}

// ---------------------------------------------------------------- partner search
// Partners in force with any chosen speciality, any chosen active priced service and a place in any chosen
// city; an empty group applies no condition; the window searches again after every move.
TEST_F(ServidorConveniados, BuscaConveniados)
{
    // Partner 10 has an open-ended agreement, 11 has one ending today and 12 one that ended
    // yesterday. Partner 11 also has the service, but deactivated, so that a search by service
    // must leave it out.
    sql(QString::fromUtf8(R"(
insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Goiás', 'GO') on conflict do nothing;
insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Goiânia', 1), (2, 'Anápolis', 1) on conflict do nothing;
insert into conConveniado (idConveniado, flPessoaFisica, nmConveniado, cdCPF, cdFoneWhats, nmLogin, dsSenha, idFilial, idCategoria, dsURL)
    overriding system value
values (11, true, 'ONZE', '529.982.247-25', '62999990011', 'onze', 'X', 1, 1, 'x'),
       (12, true, 'DOZE', '529.982.247-25', '62999990012', 'doze', 'X', 1, 1, 'x');
insert into conConvenio (idConveniado, dtInicio, dtFim) values (10, current_date - 5, null), (11, current_date - 5, current_date),
    (12, current_date - 5, current_date - 1);
insert into conEspecialidadeConveniado (idEspecialidade, idConveniado) values (1, 10), (2, 11), (1, 12);
insert into conServicoConveniado (idServico, idConveniado, vlServico, vlSemDesconto, flDesativado) values (1, 10, 5, 5, false),
    (1, 11, 5, 5, true);
insert into conLocal (idLocal, nmLocal, idCidade) overriding system value values (1, 'A', 1), (2, 'B', 2);
insert into conLocalConveniado (idLocal, idConveniado) values (1, 10), (2, 11), (1, 12);
)"));
    // Values inside a group are alternatives and the groups restrict one another. Specialities 1
    // and 2 give both partners, but city 1 with speciality 2 gives none: partner 10 is in the city
    // without the speciality, and 11 has the speciality in city 2. Partner 12 shares speciality 1
    // and city 1 with partner 10 and still never appears.
    const struct {
        QList<int> cidades, especialidades, servicos;
        QList<int> esperados;
    } casos[] = {
        {{}, {}, {}, {10, 11}},
        {{}, {1}, {}, {10}},
        {{}, {1, 2}, {}, {10, 11}},
        {{}, {}, {1}, {10}},
        {{2}, {}, {}, {11}},
        {{1, 2}, {2}, {}, {11}},
        {{1}, {2}, {}, {}},
    };
    for (const auto &c : casos) {
        QList<int> achados;
        for (const auto &p : convenios::BuscaConveniados({c.cidades, c.especialidades, c.servicos}))
            achados << p.first;
        // The comparison is between lists, so the order of the partners counts as well as their
        // presence.
        EXPECT_EQ(achados, c.esperados) << c.cidades.size() << "/" << c.especialidades.size() << "/" << c.servicos.size();
    }

    // Rows move only on a press on their icon; the filters panel follows the number of filters.
    TfrmConsultaConveniados f;
    // A fixed size keeps the layout the same from run to run; the heights and click positions
    // below depend on it.
    f.resize(959, 569);
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.ListView1->count(), 2);
    ASSERT_EQ(f.lsvCidade->count(), 2);
    int topoDaLista = 0;   // where the list starts in its panel
    // Measures the room the panel gives to the filters: its height less the list's top and 4
    // pixels. The top is remembered from when the list was last visible, because a hidden list's
    // geometry says nothing useful; that is how the final measurement, with no filters left, can
    // come to 0.
    const auto alturaDosFiltros = [&f, &topoDaLista] {
        QApplication::processEvents();
        if (f.lsvFiltros->isVisible())
            topoDaLista = f.lsvFiltros->geometry().top();
        return f.pnlFiltros->height() - topoDaLista - 4;
    };
    EXPECT_FALSE(f.lsvFiltros->isVisible()) << "no filters: only the caption";
    // Sends a real press and release to the list's viewport, at the centre of the icon or 40
    // pixels to its right. The position matters because a press on the text must not move the row,
    // which a direct call to a handler would not show.
    const auto clica = [&f](QListWidget *l, QListWidgetItem *it, bool noIcone) {
        const QRect icone = f.RetanguloDoIcone(l, it);
        EXPECT_FALSE(icone.isEmpty());
        const QPoint pos = noIcone ? icone.center() : QPoint(icone.right() + 40, icone.center().y());
        const QPointF global = l->viewport()->mapToGlobal(QPointF(pos));
        QMouseEvent aperta(QEvent::MouseButtonPress, QPointF(pos), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(pos), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(l->viewport(), &aperta);
        QApplication::sendEvent(l->viewport(), &solta);
    };
    const int especialidades = f.lsvEspecialidade->count();
    // value(0) gives a null pointer when the text is not found, so the assertion below comes
    // before the item is used.
    QListWidgetItem *pediatria = f.lsvEspecialidade->findItems(QStringLiteral("PEDIATRIA"), Qt::MatchExactly).value(0);
    ASSERT_TRUE(pediatria);
    EXPECT_FALSE(pediatria->icon().isNull());
    clica(f.lsvEspecialidade, pediatria, false);
    EXPECT_EQ(f.lsvEspecialidade->count(), especialidades) << "a press beside the icon moves nothing";
    EXPECT_EQ(f.lsvFiltros->count(), 0);
    clica(f.lsvEspecialidade, pediatria, true);
    EXPECT_EQ(f.lsvEspecialidade->count(), especialidades - 1);
    ASSERT_EQ(f.lsvFiltros->count(), 1);
    EXPECT_EQ(f.lsvFiltros->item(0)->text(), QStringLiteral("Espec.: PEDIATRIA"));
    EXPECT_FALSE(f.lsvFiltros->item(0)->icon().isNull());
    // Each filter takes 14 pixels plus 8 for the whole list: one filter gives 22, three give 50
    // and four give 64.
    EXPECT_EQ(alturaDosFiltros(), 14 + 8);
    ASSERT_EQ(f.ListView1->count(), 1);
    EXPECT_EQ(f.ListView1->item(0)->data(Qt::UserRole).toInt(), 10);
    // The city list appears twice on purpose. A clicked row leaves its list, so item(0) is the
    // other city on the second pass; with the service and the speciality that makes four filters.
    for (QListWidget *l : {f.lsvCidade, f.lsvCidade, f.lsvServico})
        clica(l, l->item(0), true);
    ASSERT_EQ(f.lsvFiltros->count(), 4);
    EXPECT_EQ(f.lsvFiltros->item(1)->text().left(8), QStringLiteral("Cidade: "));
    EXPECT_EQ(alturaDosFiltros(), 64) << "four filters";
    clica(f.lsvFiltros, f.lsvFiltros->item(0), false);
    EXPECT_EQ(f.lsvFiltros->count(), 4);
    clica(f.lsvFiltros, f.lsvFiltros->item(0), true);
    ASSERT_EQ(f.lsvFiltros->count(), 3);
    EXPECT_EQ(f.lsvEspecialidade->count(), especialidades);
    // A removed filter returns to the end of the list it came from and not to its former position,
    // so its index is the original count less one.
    EXPECT_EQ(f.lsvEspecialidade->item(especialidades - 1)->text(), QStringLiteral("PEDIATRIA")) << "back at the end of its list";
    EXPECT_EQ(alturaDosFiltros(), 3 * 14 + 8);
    // Each click on the first filter's icon takes it away, so the loop ends with the list empty.
    // The search runs again after each move, and the two partners are back at the end.
    while (f.lsvFiltros->count() > 0)
        clica(f.lsvFiltros, f.lsvFiltros->item(0), true);
    EXPECT_EQ(alturaDosFiltros(), 0);
    EXPECT_FALSE(f.lsvFiltros->isVisible());
    EXPECT_EQ(f.ListView1->count(), 2);
}

// ---------------------------------------------------------------- attendant lookup
// Two agreements in force (one without end, one ending today) × two specialities × two addresses give eight
// cards; an ended agreement gives none; unticked entries filter too; "Limpar Filtros" takes the ticked ones.
TEST_F(ServidorConveniados, AtendimentoConveniados)
{
    // The product is laid out on purpose: two agreements in force, two specialities and two
    // addresses make 8 cards. The third agreement ended yesterday and would raise the number to 12
    // if it were counted.
    sql(QString::fromUtf8(R"(
insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Goiás', 'GO') on conflict do nothing;
insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Goiânia', 1), (2, 'Anápolis', 1) on conflict do nothing;
insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1), (2, 'Jundiaí', 2) on conflict do nothing;
update tbgLogradouro set idBairro = 1 where idLogradouro = 1;
insert into tbgLogradouro (idLogradouro, nmLogradouro, idBairro) overriding system value values (2, 'RUA DOIS', 2);
update conConveniado set dsTelefone1 = '3333-0001', dsTelefone2 = null where idConveniado = 10;
insert into conConvenio (idConveniado, dtInicio, dtFim) values (10, current_date - 5, null), (10, current_date - 5, current_date),
    (10, current_date - 9, current_date - 1);
insert into conEspecialidadeConveniado (idEspecialidade, idConveniado) values (1, 10), (2, 10);
insert into conEnderecoConveniado (idConveniado, idLogradouro, nnEndereco, nmContato1) values (10, 1, '10', 'ANA'), (10, 2, '20', null);
)"));
    EXPECT_EQ(convenios::CartoesConveniados({}, {}).size(), 8);
    // Speciality 1 alone halves the eight cards to four, and adding city 2 leaves two, one for
    // each agreement in force. The repeated 1 must not double them.
    EXPECT_EQ(convenios::CartoesConveniados({1}, {}).size(), 4);
    EXPECT_EQ(convenios::CartoesConveniados({1, 1}, {2}).size(), 2) << "a speciality added twice changes nothing";
    // The telephone line joins just the parts that are filled: nothing, then the number, then the
    // number and the contact with a slash between them. No separator is left hanging when a part
    // is missing.
    convenios::TCartaoConveniado c;
    EXPECT_EQ(convenios::LinhaTelefone(c), QStringLiteral("Telefone: "));
    c.dsTelefone1 = QStringLiteral("3333-0001");
    EXPECT_EQ(convenios::LinhaTelefone(c), QStringLiteral("Telefone: 3333-0001"));
    c.nmContato1 = QStringLiteral("ANA");
    EXPECT_EQ(convenios::LinhaTelefone(c), QStringLiteral("Telefone: 3333-0001 / ANA"));

    TfrmAtendimentoConveniados f;
    f.show();
    ASSERT_EQ(f.trvFiltros->topLevelItemCount(), 2);
    // Opening the window runs no search: without a filter it would bring the whole set of cards.
    EXPECT_EQ(f.lsvLista->count(), 0) << "empty until the first filter";
    // The roots are just the headings of the filter tree, so adding one must change neither the
    // filters nor the result.
    f.AdicionaFiltro(f.trvFiltros->topLevelItem(0));
    EXPECT_EQ(f.lsvFiltros->count(), 0) << "a root adds nothing";
    f.AdicionaFiltro(f.trvFiltros->topLevelItem(0)->child(0));   // CARDIOLOGIA, unticked
    EXPECT_EQ(f.lsvFiltros->item(0)->text(), QStringLiteral("Especialidade: CARDIOLOGIA"));
    EXPECT_EQ(f.lsvLista->count(), 4);
    // With this box ticked the next filter enters ticked, while the speciality added before stays
    // unticked. The clear button below depends on that difference.
    f.chbSelecionaTodos->setChecked(true);
    f.AdicionaFiltro(f.trvFiltros->topLevelItem(1)->child(0));   // Anápolis, ticked
    EXPECT_EQ(f.lsvLista->count(), 2);
    // Just the ticked city is removed. The unticked speciality stays and still filters, so the
    // cards go from two back to four.
    f.btnLimparFiltros->click();
    ASSERT_EQ(f.lsvFiltros->count(), 1);
    EXPECT_EQ(f.lsvLista->count(), 4);

    // The cards: caption blue at 12 points, the speciality bold at 8, the other lines regular below it.
    auto *cartao = dynamic_cast<telas::TCartaoAtendimento *>(f.lsvLista->itemDelegate());
    // The cast confirms that the list is painted by the card delegate; the layout checks below
    // call that delegate directly.
    ASSERT_TRUE(cartao);
    QListWidgetItem *primeiro = f.lsvLista->item(0);
    const QStringList linhas = primeiro->data(telas::kLinhasDoCartao).toStringList();
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("Especialidade: ")));
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("Endereço: ")));
    EXPECT_TRUE(linhas[2].startsWith(QStringLiteral("Telefone: ")));
    const QRect r = f.lsvLista->visualItemRect(primeiro);
    EXPECT_EQ(r.height(), 80);
    // The delegate hands over its texts with font, colour and position, so the layout can be
    // checked without reading letters from an image.
    const auto textos = cartao->Textos(r, primeiro->text(), linhas, f.lsvLista->font());
    ASSERT_EQ(textos.size(), 4);
    // Font heights vary between machines, so the expected positions are computed from them. The
    // caption starts at 8, and each following line comes 2 pixels below the previous one: 8 + h +
    // 2 gives h + 10, then g + 2 more gives h + g + 12.
    const int h = QFontMetrics(textos[0].fonte).height(), g = QFontMetrics(textos[1].fonte).height();
    const struct {
        int pontos;
        bool negrito;
        QColor cor;
        int y;
    } esperado[] = {{12, false, Qt::blue, 8}, {8, true, Qt::black, h + 10}, {8, false, Qt::black, h + g + 12}, {8, false, Qt::black, h + 2 * g + 14}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(textos[i].fonte.pointSize(), esperado[i].pontos) << i;
        EXPECT_EQ(textos[i].fonte.bold(), esperado[i].negrito) << i;
        EXPECT_EQ(textos[i].cor, esperado[i].cor) << i;
        EXPECT_EQ(textos[i].posicao, QPoint(r.left() + 8, r.top() + esperado[i].y)) << i;
    }
    // Both the selection and the current item are cleared, so the first image shows the card in
    // its normal colours.
    f.lsvLista->clearSelection();
    f.lsvLista->setCurrentItem(nullptr);
    const QImage img = f.lsvLista->viewport()->grab().toImage();
    // The sampled point is 2 pixels from the top right corner, above the first text at 8, so
    // letters do not disturb the background colour.
    EXPECT_EQ(QColor(img.pixel(r.right() - 2, r.top() + 2)), QColor(202, 223, 247)) << "card background";
    EXPECT_EQ(QColor(img.pixel(r.right() - 2, r.bottom())), QColor(Qt::blue)) << "blue line along the bottom";
    // Making the card current also selects it, and the same point must now have the selection's
    // colour.
    f.lsvLista->setCurrentItem(primeiro);
    const QImage marcada = f.lsvLista->viewport()->grab().toImage();
    EXPECT_EQ(QColor(marcada.pixel(r.right() - 2, r.top() + 2)), QColor(135, 206, 235)) << "selected card";
}

// ---------------------------------------------------------------- referral guides
namespace {

// A guide's arguments: contract 501, its holder 701, speciality 1 at partner 10's agreement and address.
QList<db::ArgProc> argsGuia(int contrato, int paciente, int convenio, int endereco, const QVariant &profissional, int idGuia = 0)
{
    // The visit is set two days ahead and the user is sent as 1, although the tests run as another
    // user: the saved guide must carry the session's user. The remaining values are the ones the
    // refusal tests vary.
    QList<db::ArgProc> a = {{QStringLiteral("dtEmissao"), QDate::currentDate()},
                            {QStringLiteral("dtAtendimento"), QDateTime(QDate::currentDate().addDays(2), QTime(9, 30))},
                            {QStringLiteral("dsMensagemImprime"), QStringLiteral("Levar documento")},
                            {QStringLiteral("dsObservacao"), QString()}, {QStringLiteral("idContrato"), contrato},
                            {QStringLiteral("idPessoaPaciente"), paciente}, {QStringLiteral("idUsuario"), 1},
                            {QStringLiteral("idEspecialidade"), 1}, {QStringLiteral("idConvenio"), convenio},
                            {QStringLiteral("idProfissional"), profissional}, {QStringLiteral("idEnderecoConveniado"), endereco},
                            {QStringLiteral("cdTelefones"), QStringLiteral("62 99999-0000")}};
    // An idGuia other than 0 builds an alteration: the id goes in as a plain value. With 0 the id
    // and the number are passed empty as in/out parameters, for the server to fill on inclusion.
    if (idGuia) {
        a.append({QStringLiteral("idGuia"), idGuia});
        a.append({QStringLiteral("nnGuia"), 0});
        a.append({QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut});
    } else {
        a.append({QStringLiteral("idGuia"), QVariant(), db::ParamDir::InOut});
        a.append({QStringLiteral("nnGuia"), QVariant(), db::ParamDir::InOut});
        a.append({QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut});
    }
    return a;
}

} // namespace

class GuiasConveniados : public ServidorConveniados {
protected:
    // Extends the partner data with contracts, people and prices for the guides. The last step
    // leaves the session with user 9410, so the tests run with the guide codes and not with the
    // registry's.
    void SetUp() override
    {
        ServidorConveniados::SetUp();
        if (HasFatalFailure())
            return;
        // Contract 501 has a status that permits guides and 502 has one that does not. Person 702
        // is a deceased dependant of 501, and 703 belongs to 502 alone. Partner 20 is placed under
        // partner 10 and has speciality 1, which makes it acceptable as a professional there.
        sql(QString::fromUtf8(R"(
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE'), (2, 'INADIMPLENTE')
    on conflict do nothing;
insert into ConGuiaStatusAdimplenciaPermite (idStatusAdimplencia, idStatusAdimplenciaGuia) values (1, 1), (2, 0);
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (701, 'MARIA', true), (702, 'JOAO', true), (703, 'JOSE', true);
insert into tbgPessoaFisica (idPessoa, dtFalecimento) values (701, null), (702, '2025-01-01'), (703, null);
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)
    overriding system value values (501, 1001, 701, 1, 1, 1, '2020-03-05', 1), (502, 1002, 703, 1, 1, 1, '2020-03-05', 2);
insert into cntDependente (idContrato, idPessoa) values (501, 702);
insert into conConvenio (idConvenio, idConveniado, dtInicio, dtFim) overriding system value values (1, 10, current_date - 5, null);
insert into conEspecialidadeConveniado (idEspecialidade, idConveniado) values (1, 10);
insert into conEnderecoConveniado (idEnderecoConveniado, idConveniado, idLogradouro, nnEndereco) overriding system value values (1, 10, 1, '10');
insert into conServicoConveniado (idServico, idConveniado, vlServico, vlSemDesconto) values (1, 10, 80, 150);
insert into conConveniado (idConveniado, flPessoaFisica, nmConveniado, cdCPF, cdFoneWhats, nmLogin, dsSenha, idFilial, idCategoria,
                           dsURL, idConveniadoSuperior) overriding system value
values (20, true, 'DRA ANA', '529.982.247-25', '62999990020', 'draana', 'X', 1, 1, 'x', 10);
insert into conEspecialidadeConveniado (idEspecialidade, idConveniado) values (1, 20);
)"));
        entraNaFilial(9410, QStringLiteral("guias"), {103140000, 103140001, 103140002, 103140005, 103140006});
    }
    // Runs the insert unless another procedure is named, and returns the refusal text, or an empty
    // string when the guide was saved.
    QString guia(const QList<db::ArgProc> &args, const char *proc = "SPIconGuia")
    {
        return recusa([&] { db::executaProc(QString::fromLatin1(proc), args); });
    }
};

// A contract without permit is refused on include and when a guide is moved to it; a deceased dependant is
// refused; a professional must be a sub-partner with the speciality; a line copies the price of the moment.
TEST_F(GuiasConveniados, RegrasDaGuia)
{
    const QString inadimplente = QStringLiteral("Contrato Inadimplente! Sem Permissão Para Gerar Guia de Encaminhamento.");
    EXPECT_EQ(guia(argsGuia(502, 703, 1, 1, QVariant())), inadimplente);
    // Person 702 does belong to contract 501, so the refusal can come just from the date of death.
    EXPECT_EQ(guia(argsGuia(501, 702, 1, 1, QVariant())), QStringLiteral("Pessoa escolhida é falecida. Não é possível Emitir Guia."));
    // Person 703 exists and is alive but is on contract 502, so the server does not accept the
    // name as a patient of 501.
    EXPECT_EQ(guia(argsGuia(501, 703, 1, 1, QVariant())), QStringLiteral("Informe o Paciente")) << "not a person of the contract";
    EXPECT_FALSE(guia(argsGuia(501, 701, 1, 1, 10)).isEmpty()) << "the partner itself is no professional";
    // Partner 20 satisfies both conditions for a professional: it is under partner 10 and has the
    // guide's speciality. This is the first guide really written.
    EXPECT_EQ(guia(argsGuia(501, 701, 1, 1, 20)), QString());
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from conGuia")).toInt(), 1);
    const int idGuia = ownerValue(QStringLiteral("select idGuia from conGuia")).toInt();
    EXPECT_GT(ownerValue(QStringLiteral("select nnGuia from conGuia")).toInt(), 0);
    // The arguments carried user 1; the row has the session's user.
    EXPECT_EQ(ownerValue(QStringLiteral("select idUsuario from conGuia")).toInt(), 9410);

    EXPECT_EQ(guia(argsGuia(502, 703, 1, 1, QVariant(), idGuia), "SPUconGuia"), inadimplente) << "moved to a contract without permit";
    // The contract loses its permit after the guide was issued. Altering that guide must still
    // work, because the permit is asked for when a contract is chosen and not when it is kept.
    sql(QStringLiteral("update cntContrato set idStatusAdimplenciaComercial = 2 where idContrato = 501"));
    EXPECT_EQ(guia(argsGuia(501, 701, 1, 1, QVariant(), idGuia), "SPUconGuia"), QString()) << "the same contract is kept when altering";
    // The alteration sent no professional, so the one saved at the inclusion is cleared instead of
    // being kept.
    EXPECT_TRUE(ownerValue(QStringLiteral("select idProfissional from conGuia")).isNull());

    // The client sends 0.01 for both prices, a value the partner does not charge, to show that the
    // server takes its own prices and not the ones it receives.
    const QString linha = recusa([&] {
        db::executaProc(QStringLiteral("SPIconServicoGuia"),
                        {{QStringLiteral("idServico"), 1}, {QStringLiteral("idGuia"), idGuia}, {QStringLiteral("qtServico"), 2},
                         {QStringLiteral("vlServico"), 0.01}, {QStringLiteral("vlSemDesconto"), 0.01},
                         {QStringLiteral("idServicoGuia"), QVariant(), db::ParamDir::Out},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
    EXPECT_EQ(linha, QString());
    // The partner's price changes after the line was saved. The line must still show 80.00 and
    // 150.00, so the value was copied and is not looked up on reading.
    sql(QStringLiteral("update conServicoConveniado set vlServico = 99"));
    EXPECT_EQ(ownerValue(QStringLiteral("select vlServico::text || '/' || vlSemDesconto::text from conServicoGuia")).toString(),
              QStringLiteral("80.00/150.00")) << "the partner's price of the moment, kept after later changes";

    // This user has one of the guide codes, but not the one for including, so contract, patient
    // and partner are fine and the call is still refused.
    entraNaFilial(9411, QStringLiteral("semguia"), {103140000});
    EXPECT_FALSE(guia(argsGuia(501, 701, 1, 1, QVariant())).isEmpty());
}

// What a referral guide or a feedback names stays: the partner (as the guide's professional or the one a
// feedback is about), its agreement and address, the speciality and the service; each delete says why and
// removes nothing. Without the guide and the feedback every one of them goes.
TEST_F(GuiasConveniados, GuiaEFeedbackSeguramOQueNomeiam)
{
    // This guide names partner 20 as professional, agreement 1, address 1 and speciality 1, so
    // four of the five deletions below run into the same row.
    ASSERT_EQ(guia(argsGuia(501, 701, 1, 1, 20)), QString());
    // The line ties service 1 to the guide. The partner's own links to the speciality and the
    // service and the tie between partners 20 and 10 are then removed, so that the guide and its
    // line are what refuses the deletions.
    sql(QStringLiteral("insert into conServicoGuia (idGuia, idServico, qtServico, vlServico, vlSemDesconto)"
                       " select idGuia, 1, 1, 80, 150 from conGuia;"
                       "delete from conEspecialidadeConveniado; delete from conServicoConveniado;"
                       "update conConveniado set idConveniadoSuperior = null where idConveniado = 20;"));
    entraNaFilial(9412, QStringLiteral("exclui"), codigosConveniados() + QList<int>{102030900, 102030905});
    // The last column is the end of a query, with its table and condition, to which resta adds the
    // count. The same table of cases is run twice, first for the refusals and then for the
    // deletions.
    const struct { const char *proc, *chave; int id; const char *mensagem, *tabela; } casos[] = {
        {"SPDConConveniado", "idConveniado", 20, "O conveniado tem guias de encaminhamento emitidas e não pode ser excluído.",
         "conConveniado where idConveniado = 20"},
        {"SPDconConvenio", "idConvenio", 1, "O convênio tem guias de encaminhamento emitidas e não pode ser excluído.",
         "conConvenio where idConvenio = 1"},
        {"SPDconEnderecoConveniado", "idEnderecoConveniado", 1,
         "O endereço tem guias de encaminhamento emitidas e não pode ser excluído.",
         "conEnderecoConveniado where idEnderecoConveniado = 1"},
        {"SPDconEspecialidade", "idEspecialidade", 1, "A especialidade está em uso e não pode ser excluída.",
         "conEspecialidade where idEspecialidade = 1"},
        {"SPDconServico", "idServico", 1, "O serviço está em uso e não pode ser excluído.", "conServico where idServico = 1"},
    };
    auto exclui = [](const char *proc, const char *chave, int id) {
        return recusa([&] {
            db::executaProc(QString::fromLatin1(proc), {{QString::fromLatin1(chave), id},
                                                        {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        });
    };
    auto resta = [this](const char *tabela) {
        return ownerValue(QStringLiteral("select count(*) from ") + QString::fromLatin1(tabela)).toInt();
    };
    for (const auto &c : casos) {
        EXPECT_EQ(exclui(c.proc, c.chave, c.id), QString::fromUtf8(c.mensagem)) << c.proc;
        // A refusal must also leave the row in place, which the message alone does not prove.
        EXPECT_EQ(resta(c.tabela), 1) << c.proc;
    }

    // Removing the guide must take its service line along, or service 1 would still be in use in
    // the last loop. The feedback then becomes the one thing holding partner 20, with a message of
    // its own.
    sql(QStringLiteral("delete from conGuia;"
                       "insert into tbgCidade (idCidade, nmCidade) values (77, 'GOIÂNIA') on conflict do nothing;"
                       "insert into conConveniadoFeedBack (idContrato, idPessoa, idConveniado, idCidade, dtNotificacao)"
                       " values (501, 701, 20, 77, current_date)"));
    EXPECT_EQ(exclui("SPDConConveniado", "idConveniado", 20),
              QStringLiteral("O conveniado tem feedbacks registrados e não pode ser excluído."));
    sql(QStringLiteral("delete from conConveniadoFeedBack"));
    // The same calls are now accepted and the rows are gone, which shows that the earlier refusals
    // depended on the guide and the feedback alone.
    for (const auto &c : casos) {
        EXPECT_EQ(exclui(c.proc, c.chave, c.id), QString()) << c.proc;
        EXPECT_EQ(resta(c.tabela), 0) << c.proc;
    }
}

// A natural-person partner offers no professional: its guide is saved with a null one.
TEST_F(GuiasConveniados, ConveniadoPessoaFisicaSemProfissional)
{
    // Gives partner 20, until now just a professional of partner 10, an agreement and an address
    // of its own, so that a guide can be addressed to it directly.
    sql(QStringLiteral("insert into conConvenio (idConvenio, idConveniado, dtInicio, dtFim) overriding system value values (2, 20, current_date, current_date);"
                       "insert into conEnderecoConveniado (idEnderecoConveniado, idConveniado, idLogradouro) overriding system value values (2, 20, 1);"));
    // Partner 20 cannot be the professional of its own guide, although the same id was accepted
    // for a guide of partner 10.
    EXPECT_FALSE(guia(argsGuia(501, 701, 2, 2, 20)).isEmpty());
    EXPECT_EQ(guia(argsGuia(501, 701, 2, 2, QVariant())), QString()) << "an agreement ending today is in force";
    // Address 1 belongs to partner 10 and agreement 2 to partner 20; each exists, but not for the
    // same partner.
    EXPECT_FALSE(guia(argsGuia(501, 701, 2, 1, QVariant())).isEmpty()) << "the address must be the partner's";
}

// The window: a contract without permit is refused on include; a natural-person partner leaves the
// professional list disabled and the guide is saved with a null professional; a service line is added.
TEST_F(GuiasConveniados, JanelaDaGuia)
{
    // Gives partner 20 an agreement, an address and a price of 40, so the window can complete a
    // guide for a natural person and add a service to it.
    sql(QStringLiteral("insert into conConvenio (idConvenio, idConveniado, dtInicio, dtFim) overriding system value values (2, 20, current_date, null);"
                       "insert into conEnderecoConveniado (idEnderecoConveniado, idConveniado, idLogradouro) overriding system value values (2, 20, 1);"
                       "insert into conServicoConveniado (idServico, idConveniado, vlServico, vlSemDesconto) values (1, 20, 40, 70);"));
    TfrmCadGuia f;
    f.show();
    f.tbtInclui->click();
    ASSERT_EQ(f.GetOp(), TOperacao::i);
    // The refused contract must not remain in the form: the id goes back to 0, so a later save
    // cannot use it.
    f.CarregaContrato(502);
    EXPECT_EQ(msgs.texts().value(0), QStringLiteral("Contrato Inadimplente! Sem Permissão Para Gerar Guia de Encaminhamento."));
    EXPECT_EQ(f.idContrato, 0);
    msgs.clear();
    f.CarregaContrato(501);
    EXPECT_EQ(f.idContrato, 501);
    // A refused patient is dropped in the same way, leaving 0, while the accepted contract stays.
    f.EscolhePaciente(702);
    EXPECT_EQ(msgs.texts().value(0), QStringLiteral("Pessoa escolhida é falecida. Não é possível Emitir Guia."));
    EXPECT_EQ(f.idPessoaPaciente, 0);
    f.EscolhePaciente(701);
    f.edtDtAtendimento->setData(QDate::currentDate().addDays(1));
    f.edtHrAtendimento->setText(QStringLiteral("10:30"));
    // Choosing the speciality fills the agreements, which the next line relies on: agreement 2 has
    // to be in the list because partner 20 has speciality 1.
    f.cmbEspecialidade->setCurrentIndex(f.cmbEspecialidade->findData(1));
    ASSERT_GE(f.cmbConvenio->findData(2), 0);
    // Through the registry as a picker: only partners with the speciality; the partner's agreement in force.
    bool abriu = false;
    // The registry opens as a modal picker, so its checks are installed before the click. It must
    // have received the speciality, and it lists two partners, 10 and 20, which both have it.
    NoSeletor<TfrmCadConveniado>([&abriu](TfrmCadConveniado *r) {
        abriu = true;
        EXPECT_EQ(r->idEspecialidade, 1);
        EXPECT_EQ(r->QRY.recordCount(), 2);
    });
    f.btnLocalizarConvenios->click();
    EXPECT_TRUE(abriu);
    // The choice is passed directly, as if it came from the picker. For partner 10 it selects
    // agreement 1 and opens the list of professionals.
    f.EscolheConveniado(10);
    EXPECT_EQ(f.cmbConvenio->currentData().toInt(), 1);
    EXPECT_TRUE(f.cmbProfissional->isEnabled());
    f.EscolheConveniado(20);
    EXPECT_EQ(f.cmbConvenio->currentData().toInt(), 2);
    EXPECT_FALSE(f.cmbProfissional->isEnabled()) << "a natural-person partner offers no professional";
    msgs.clear();
    // The change of partner leaves no address chosen, so the save stops at the first missing
    // value. The form stays open for it to be filled in.
    f.tbtGrava->click();
    EXPECT_EQ(msgs.texts().value(0), QStringLiteral("Selecione um Local."));
    f.cmbEndereco->setCurrentIndex(f.cmbEndereco->findData(2));
    msgs.clear();
    f.tbtGrava->click();
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    // Back in browse mode the guide is saved and its number is on the screen; adding a service
    // below needs an existing guide.
    ASSERT_EQ(f.GetOp(), TOperacao::b);
    EXPECT_TRUE(ownerValue(QStringLiteral("select idProfissional from conGuia")).isNull());
    EXPECT_EQ(f.edtNnGuia->text(), ownerValue(QStringLiteral("select nnGuia::text from conGuia")).toString());

    // The service dialog blocks its caller, so the steps inside it are set up before it is opened.
    QuandoModal([](QWidget *w) {
        auto *d = qobject_cast<TfrmEditaServicoDaGuia *>(w);
        ASSERT_TRUE(d);
        d->edtQtd->setValor(3);
        d->cmbServico->setCurrentIndex(1);
        d->btnOK->click();
    });
    f.btnIncluirServicoClick();
    ASSERT_EQ(f.lsvServicos->topLevelItemCount(), 1);
    // Three units at partner 20's price of 40 give 120,00. The price for non-members, 70, does not
    // enter this column.
    EXPECT_EQ(f.lsvServicos->topLevelItem(0)->text(3), QStringLiteral("120,00"));

    // Entering the service list with no line chosen picks the first one.
    f.lsvServicos->clearSelection();
    // Current item and selection are separate in a tree widget, so both are emptied before the
    // focus arrives.
    f.lsvServicos->setCurrentItem(nullptr);
    // The event is sent straight to the list, so the result does not depend on the test window
    // being active on the desktop.
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(f.lsvServicos, &entra);
    EXPECT_EQ(f.lsvServicos->currentItem(), f.lsvServicos->topLevelItem(0));
    EXPECT_TRUE(f.lsvServicos->topLevelItem(0)->isSelected());

    // "Imprimir" is off while altering and back on after "Cancela".
    EXPECT_TRUE(f.tbtImprimir->isEnabled());
    // Printing works on the saved guide. While an alteration or an inclusion is open, the form may
    // differ from it, so the button is off until the operation ends.
    f.tbtAltera->click();
    ASSERT_EQ(f.GetOp(), TOperacao::u);
    EXPECT_FALSE(f.tbtImprimir->isEnabled());
    f.tbtCancela->click();
    ASSERT_EQ(f.GetOp(), TOperacao::b);
    EXPECT_TRUE(f.tbtImprimir->isEnabled());
    f.tbtInclui->click();
    EXPECT_FALSE(f.tbtImprimir->isEnabled());
    f.tbtCancela->click();
    EXPECT_TRUE(f.tbtImprimir->isEnabled());
}

// ---------------------------------------------------------------- convalescent material
// Without days only stock; days add the rentals due within the smallest number (30 and 5 give 5), late ones
// included unless the box drops them; a custom number that is no number adds nothing.
TEST_F(ServidorConveniados, MaterialConvalescente)
{
    // The chair has 2 in stock and a rental due in 20 days. The crutch has no stock, one rental
    // due in 3 days and one that is 2 days late. The pen has stock but no type, so it must never
    // be listed.
    sql(QString::fromUtf8(R"(
insert into estTipoItem (idTipoItem, nmTipoItem) overriding system value values (4, 'CONVALESCENTE') on conflict do nothing;
insert into estTipoMovimento (idTipoMovimento, nmMovimento) overriding system value values (1, 'SAIDA') on conflict do nothing;
insert into estTipoLocal (idTipoLocal, nmTipoLocal) overriding system value values (1, 'DEPÓSITO');
insert into estLocal (idLocal, nmLocal, idFilial, idTipoLocal) overriding system value values (1, 'ALMOX', 1, 1);
insert into estItem (idItem, nmItem, idTipoItem) overriding system value values (1, 'CADEIRA', 4), (2, 'MULETA', 4), (3, 'CANETA', null);
insert into estItemLocal (idItem, idLocal, qtEstoque, vlLocacao) values (1, 1, 2, 60), (2, 1, 0, 15), (3, 1, 9, 1);
insert into estMovimento (idMovimento, idTipoMovimento, idItem, idLocal, qtMovimento) overriding system value
values (1, 1, 2, 1, 1), (2, 1, 2, 1, 1), (3, 1, 1, 1, 1);
insert into cnvLocacao (dtValidade, idMovimento) values (current_date + 3, 1), (current_date - 2, 2), (current_date + 20, 3);
)"));
    // Joins name, kind and days of each card. Stock cards have no days, so their text ends in the
    // slash.
    auto tipos = [](const convenios::TFiltroMaterial &f) {
        QStringList r;
        for (const auto &c : convenios::CartoesMaterial(f))
            r << c.nmItem + QLatin1Char('/') + c.Tipo + QLatin1Char('/') + c.Dias.toString();
        return r.join(QStringLiteral(", "));
    };
    // Without days there are just stock cards, and a stock of 0 gives none. That is why the crutch
    // does not appear here.
    EXPECT_EQ(tipos({{1}, {}, {}, {}, false}), QStringLiteral("CADEIRA/Em Estoque/"));
    // Of 30 and 5 the smaller holds, so the chair's rental due in 20 days stays out, while the
    // crutch's 3 and -2 come in.
    EXPECT_EQ(tipos({{}, {}, {}, {30, 5}, false}), QStringLiteral("CADEIRA/Em Estoque/, MULETA/A Retornar/-2, MULETA/A Retornar/3"));
    // With 30 alone the chair's 20 days fit, and the flag now drops the rental that is 2 days
    // late.
    EXPECT_EQ(tipos({{}, {}, {}, {30}, true}), QStringLiteral("CADEIRA/A Retornar/20, CADEIRA/Em Estoque/, MULETA/A Retornar/3"));
    EXPECT_EQ(tipos({{}, {1}, {2}, {5}, true}), QStringLiteral("MULETA/A Retornar/3"));

    TfrmAtendimentoConvalescente f;
    f.show();
    ASSERT_EQ(f.trvFiltros->topLevelItemCount(), 4);
    QTreeWidgetItem *dias = f.trvFiltros->topLevelItem(3);
    // Replaces the question put to the user, so the test can answer with text that is no number
    // and no dialog waits for a reply.
    f.PerguntaDias = [] { return QStringLiteral("abc"); };
    f.AdicionaFiltro(dias->child(5));
    EXPECT_EQ(msgs.texts().value(0), QStringLiteral("Não foi possível adicionar o filtro."));
    EXPECT_EQ(f.lsvFiltros->count(), 0);
    f.PerguntaDias = [] { return QStringLiteral("4"); };
    f.AdicionaFiltro(dias->child(5));
    ASSERT_EQ(f.lsvFiltros->count(), 1);
    EXPECT_EQ(f.lsvFiltros->item(0)->text(), QStringLiteral("Dias para devolução: 4 dias."));
    // Four days give three cards: the chair in stock, the rental due in 3 days and the late one.
    // The chair's rental, due in 20 days, is outside the limit.
    EXPECT_EQ(f.lsvLista->count(), 3);
    f.chbDevolucaoAtrasada->click();
    // Clicking the box searches again at once, with the filter already in the list; just the late
    // rental goes.
    EXPECT_EQ(f.lsvLista->count(), 2) << "late rentals dropped";
    EXPECT_EQ(f.lsvLista->visualItemRect(f.lsvLista->item(0)).height(), 65);
    const QStringList linhas = f.lsvLista->item(0)->data(telas::kLinhasDoCartao).toStringList();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("Quantidade: ")));
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("Valor para locação: R$ ")));
    convenios::TCartaoMaterial c;
    c.nmLocal = QStringLiteral("MATRIZ - ALMOX");
    c.Quantidade = 2;
    c.vlLocacao = 60;
    c.Tipo = QStringLiteral("A Retornar");
    // Days belong to the kind of card: with a value set, the price line ends with the kind and the
    // number of days.
    c.Dias = 3;
    EXPECT_EQ(convenios::LinhaQuantidade(c), QStringLiteral("Quantidade: 2      Local: MATRIZ - ALMOX"));
    EXPECT_EQ(convenios::LinhaValor(c), QStringLiteral("Valor para locação: R$ 60,00        A Retornar em 3 dias."));
}

// The printout has one line per service line, each with the guide's own professional (not one per
// sub-partner of the partner).
TEST_F(GuiasConveniados, ImpressaoUmaLinhaPorServico)
{
    // The test reads the printed text back with an external program, and where that is not
    // installed it is skipped instead of failing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    // Adds a second service and a second professional under partner 10 who is not on the guide. A
    // query that joined the partner's professionals to the lines would print each service twice,
    // once with DR OUTRO.
    sql(QString::fromUtf8(R"(
insert into conServico (idServico, nmServico) overriding system value values (2, 'HEMOGRAMA');
insert into conServicoConveniado (idServico, idConveniado, vlServico, vlSemDesconto) values (2, 10, 15.5, 30);
insert into conConveniado (idConveniado, flPessoaFisica, nmConveniado, cdCPF, cdFoneWhats, nmLogin, dsSenha, idFilial, idCategoria,
                           dsURL, idConveniadoSuperior) overriding system value
values (21, true, 'DR OUTRO', '529.982.247-25', '62999990021', 'drooutro', 'X', 1, 1, 'x', 10);
)"));
    ASSERT_EQ(guia(argsGuia(501, 701, 1, 1, 20)), QString());
    const int idGuia = ownerValue(QStringLiteral("select idGuia from conGuia")).toInt();
    // Both prices are sent as null, so the printed values can come just from the partner's price
    // list.
    for (int servico : {1, 2})
        db::executaProc(QStringLiteral("SPIconServicoGuia"),
                        {{QStringLiteral("idServico"), servico}, {QStringLiteral("idGuia"), idGuia}, {QStringLiteral("qtServico"), 2},
                         {QStringLiteral("vlServico"), QVariant()}, {QStringLiteral("vlSemDesconto"), QVariant()},
                         {QStringLiteral("idServicoGuia"), QVariant(), db::ParamDir::Out},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("guia.pdf"));
    ASSERT_GE(convenios::ExportaGuiaPdf(idGuia, pdf), 1);
    const QString texto = pdfText(pdf);
    // Keeps the text lines that name a service and reduces runs of blanks to one, so the
    // comparison does not depend on column widths.
    QStringList linhas;
    for (const QString &l : texto.split(QLatin1Char('\n')))
        if (l.contains(QStringLiteral("CONSULTA")) || l.contains(QStringLiteral("HEMOGRAMA")))
            linhas << l.simplified();
    ASSERT_EQ(linhas.size(), 2) << texto.toStdString();
    // The line shows quantity, service, the guide's professional, unit price and total: 2 times
    // 80,00 is 160,00, and in the next one 2 times 15,50 is 31,00.
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("2 CONSULTA DRA ANA 80,00 160,00"))) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("2 HEMOGRAMA DRA ANA 15,50 31,00"))) << linhas[1].toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("DR OUTRO")));
}

// The partner's data sheet: its name, stars, prices and agreements.
TEST_F(ServidorConveniados, FichaDoConveniado)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    sql(QStringLiteral("update conConveniado set nnQualificacao = 4 where idConveniado = 10;"
                       "insert into conServicoConveniado (idServico, idConveniado, vlServico, vlSemDesconto) values (1, 10, 80, 150);"
                       "insert into conConvenio (idConveniado, dtInicio, dtFim) values (10, '2025-01-01', null);"));
    // Owns the queries the report reads through pointers. It is declared before the report, so it
    // is destroyed after it and the pointers stay valid for the report's whole life.
    convenios::TDadosDoRelatorio dados;
    dados.Monta(10);
    report::Report r;
    ASSERT_TRUE(Local->CarregaRelatorio(QStringLiteral("DadosConvenio"), r));
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("MATRIZ"));
    // The names are the ones by which the loaded layout looks up its data, so each query must be
    // registered under its own name before prepare runs.
    for (auto [nome, q] : {std::pair<const char *, db::Query *>{"qryDadosPrincipais", &dados.qryDadosPrincipais},
                           {"EnderecosRel", &dados.EnderecosRel}, {"EspecialidadesRel", &dados.EspecialidadesRel},
                           {"ServicosRel", &dados.ServicosRel}, {"ConveniosRel", &dados.ConveniosRel}})
        r.setDataset(QString::fromLatin1(nome), q);
    r.prepare();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ficha.pdf"));
    ASSERT_GE(r.exportPdf(pdf), 1);
    const QString texto = pdfText(pdf).simplified();
    // One text is looked for from each part of the sheet, among them the rating of 4 set above,
    // the two prices and the start of the agreement.
    for (const char *esperado : {"Dados Convênio", "CLINICA DEZ", "4 Estrelas", "CONSULTA", "80,00", "150,00", "01/01/2025"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << ": " << texto.toStdString();
}

// ---------------------------------------------------------------- the registry with the S3 peer
class RegistroNaNuvem : public ContratoNaNuvem {
protected:
    // Joins the storage fixture with the partner data. The peer and the bucket come first, then
    // the rows, then the session and its branch, since the window reads both when it opens.
    void SetUp() override
    {
        ContratoNaNuvem::SetUp();
        if (HasFatalFailure())
            return;
        dadosConveniados(*this, [this](const QString &s) { sql(s); });
        // The login and the branch are repeated here because entraNaFilial belongs to the other
        // line of fixtures.
        entraComo(9400, QStringLiteral("conv"), codigosConveniados());
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 9400;"
                           "insert into segVisibilidadeFilial (idUsuario, idFilial) values (9400, 1) on conflict do nothing;"));
    }
    // Counts the contract objects on the peer's disk whatever their names are, since the window
    // makes up the stored name itself.
    int objetos()
    {
        return QDir(s_dir->path() + QStringLiteral("/s3/documentos/") + convenios::kPastaContrato)
            .entryList({QStringLiteral("*._S3rver_object")}, QDir::Files)
            .size();
    }
    MessageRecorder msgs;
};

// Including uploads the chosen file and stores its name; a save the server refuses leaves no object;
// altering without a new file uploads nothing and keeps the digest; an "http" logo comes from its peer.
TEST_F(RegistroNaNuvem, GravaPelaJanela)
{
    TfrmCadConveniado f;
    // Replaces the file dialog: the button takes the file prepared by the fixture, with no window
    // waiting for a choice.
    f.EscolheArquivo = [this](const QString &, const QString &) { return arquivo; };
    f.show();
    f.tbtInclui->click();
    ASSERT_EQ(f.GetOp(), TOperacao::i);
    f.rgTipoPessoa->setItemIndex(0);
    // The click handler is called explicitly, so that the form takes on the layout of a natural
    // person before the CPF is filled in.
    f.rgTipoPessoaClick();
    f.edtNmConveniado->setText(QStringLiteral("ANA NOVA"));
    f.edtCdCPF->setText(QStringLiteral("52998224725"));
    f.cbbFilial->setCurrentIndex(f.cbbFilial->findData(1));
    f.cbbCategoria->setCurrentIndex(f.cbbCategoria->findData(1));
    f.EdtNmLogin->setText(QStringLiteral("CLINICA"));
    f.EdtDsSenha->setText(QStringLiteral("senha"));
    f.edtNmContato1->setText(QStringLiteral("ANA"));
    f.medtFoneSMS->setText(QStringLiteral("62999990009"));
    f.btnArquivoContrato->click();
    // The box shows the plain name. The stored name, with its prefix, is checked in the table
    // after the save.
    EXPECT_EQ(f.edtArquivoContrato->text(), QStringLiteral("contrato.pdf"));
    f.tbtGrava->click();
    EXPECT_EQ(msgs.texts().value(0), QStringLiteral("Já existe um Conveniado com o login 'CLINICA'. Não é possível gravar."));
    // A login already in use is found by the validation, and no object of this attempt is left in
    // the storage.
    EXPECT_EQ(objetos(), 0);

    // The server refuses a branch outside the user's scope: the uploaded object goes again.
    msgs.clear();
    f.EdtNmLogin->setText(QStringLiteral("ananova"));
    // The user loses branch 1 behind the window's back, while the form still holds it as its
    // choice. The form's own checks therefore pass, and the refusal comes from the server after
    // the upload.
    sql(QStringLiteral("delete from segVisibilidadeFilial where idUsuario = 9400; update segUsuario set idFilial = 2 where idPessoa = 9400"));
    f.tbtGrava->click();
    // A refused save keeps the inclusion open with its values, which is why the next attempt needs
    // just another click.
    EXPECT_EQ(f.GetOp(), TOperacao::i);
    EXPECT_EQ(objetos(), 0) << "a failed save leaves no object";
    // Just the user's own branch is put back, not the row in segVisibilidadeFilial; the save that
    // follows is accepted on that alone.
    sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 9400"));

    msgs.clear();
    f.tbtGrava->click();
    ASSERT_EQ(f.GetOp(), TOperacao::b) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(objetos(), 1);
    // The stored name has digits in front of the original one, so the test checks the ending and
    // not the whole name.
    const QString nome = ownerValue(QStringLiteral("select dsURL from conConveniado where nmLogin = 'ananova'")).toString();
    EXPECT_TRUE(nome.endsWith(QStringLiteral("-contrato.pdf"))) << nome.toStdString();
    EXPECT_EQ(ownerValue(QStringLiteral("select dsSenha from conConveniado where nmLogin = 'ananova'")).toString(),
              convenios::DigestoSenha(QStringLiteral("senha")));

    f.tbtAltera->click();
    ASSERT_EQ(f.GetOp(), TOperacao::u);
    // Changes a field that has to do with neither the file nor the password, so that both must
    // come out of the save as they were.
    f.edtNmContato2->setText(QStringLiteral("JOSE"));
    f.tbtGrava->click();
    ASSERT_EQ(f.GetOp(), TOperacao::b);
    EXPECT_EQ(objetos(), 1) << "nothing uploaded without a new file";
    EXPECT_EQ(ownerValue(QStringLiteral("select dsSenha from conConveniado where nmLogin = 'ananova'")).toString(),
              convenios::DigestoSenha(QStringLiteral("senha"))) << "an untouched password keeps its digest";

    // A logo held on a web server is fetched from it.
    HttpTestServer web([](const HttpTestRequest &) {
        // The server gives the same small answer to any request; its content does not need to be a
        // real picture, as the window just stores it.
        HttpTestResponse r;
        r.contentType = "image/png";
        r.body = "PNGDATA";
        return r;
    });
    const int id = ownerValue(QStringLiteral("select idConveniado from conConveniado where nmLogin = 'ananova'")).toInt();
    // The stored name is a complete address on the test server, which tells the window to fetch it
    // from there and not from the bucket.
    sql(QStringLiteral("insert into conConveniadoImagem (idConveniado, nmArquivo) values (%1, '%2/logo.png')").arg(id).arg(web.baseUrl()));
    f.pgcDados->setCurrentWidget(f.tbsLogotipo);
    ASSERT_EQ(f.lsvAnexos->topLevelItemCount(), 1);
    f.lsvAnexos->setCurrentItem(f.lsvAnexos->topLevelItem(0));
    // Answers the question about the folder, so the double click can finish without a dialog.
    f.EscolhePasta = [this](const QString &) { return tmp.path(); };
    msgs.clear();
    f.lsvAnexosDblClick();
    EXPECT_EQ(msgs.texts().value(0), QStringLiteral("Download Concluído!"));
    // Exactly one request for that path: the file was fetched once, and from the web server.
    ASSERT_EQ(web.requests().size(), 1);
    EXPECT_EQ(web.requests()[0].path, QByteArray("/logo.png"));
}

// The lookup reopens with the size and panel widths it had when closed.
TEST_F(ServidorConveniados, AtendimentoGuardaGeometria)
{
    {
        // The window lives in a block of its own: closing it writes the size, and it is gone
        // before the next one reads the settings.
        TfrmAtendimentoConveniados f;
        f.show();
        f.resize(900, 600);
        f.close();
    }
    EXPECT_EQ(Local->Ini->ReadInteger(QStringLiteral("Atendimento-Conveniados"), QStringLiteral("Form_Width"), 0), 900);
    const QString secao = QStringLiteral("Atendimento-Conveniados");
    TfrmAtendimentoConveniados g;
    g.show();
    EXPECT_EQ(g.width(), 900);
    EXPECT_EQ(g.height(), 600);
    auto *direita = g.findChild<QWidget *>(QStringLiteral("pnlDireita"));
    ASSERT_TRUE(direita);
    // The stored height must match what the reopened window shows; it is also the base for the
    // smaller value written next.
    const int gravada = Local->Ini->ReadInteger(secao, QStringLiteral("pnlDireita_Height"), 0);
    EXPECT_EQ(direita->height(), gravada);
    g.close();
    // A result panel stored shorter than the window gives it shrinks the window with it.
    Local->Ini->WriteInteger(secao, QStringLiteral("pnlDireita_Height"), gravada - 40);
    // The panel was stored 40 pixels shorter than the window leaves for it. The panel keeps the
    // stored height and the window gives way: 600 less 40 is 560.
    TfrmAtendimentoConveniados k;
    k.show();
    EXPECT_EQ(k.findChild<QWidget *>(QStringLiteral("pnlDireita"))->height(), gravada - 40);
    EXPECT_EQ(k.height(), 560);
    k.close();
    // The same inside the main window's area.
    Local->Ini->WriteInteger(secao, QStringLiteral("pnlDireita_Height"), gravada - 40);
    QMdiArea area;
    // The area is taller than the stored 600, so its size does not restrict the window inside it.
    area.resize(1366, 700);
    area.show();
    // Created with new because the subwindow takes ownership and deletes it together with the
    // area.
    auto *m = new TfrmAtendimentoConveniados;
    QMdiSubWindow *sub = area.addSubWindow(m);
    sub->show();
    // The subwindow sets its final size through events, so these are processed before the panel's
    // height is read.
    QApplication::processEvents();
    EXPECT_EQ(m->findChild<QWidget *>(QStringLiteral("pnlDireita"))->height(), gravada - 40);
}
