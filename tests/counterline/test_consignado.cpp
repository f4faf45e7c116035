// Payroll loans: the consultation's save and its server rules (age, mobile reuse, branch, history), the
// proposals, the signature notice, the secret password, the files in the storage peer and the imports.
#include "core/AcaoDetalhe.h"
#include "core/db/DbError.h"
#include "core/db/Migrator.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/net/Armazenamento.h"
#include "core/office/LeitorXlsx.h"
#include "core/office/Planilha.h"
#include "core/util/IniFile.h"
#include "counterline/consignado/ArquivosConsulta.h"
#include "counterline/consignado/ConsultaConsignado.h"
#include "counterline/consignado/ImportacaoConsignado.h"
#include "counterline/consignado/RelatoriosConsignado.h"
#include "counterline/telas/frmConsulta.h"
#include "counterline/telas/frmImportaConsignado.h"
#include "core/Local.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ExibicaoModal.h"
#include "tests/support/MessageRecorder.h"
#include <QToolButton>
#include <QLineEdit>
#include "tests/support/Peers.h"
#include <QProcess>
#include "tests/support/ArmazenamentoLocal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace consignado;

namespace {

// Turns literal rows into the structure the import readers take, so their header and row rules can
// be tested without a workbook on disk. Rows may differ in length, and a null QVariant stands for
// an empty cell.
office::PlanilhaLida planilha(const QList<QVariantList> &linhas)
{
    office::PlanilhaLida p;
    for (const auto &l : linhas)
        p.linhas << QVector<QVariant>(l.begin(), l.end());
    return p;
}

// Fixture for the tests that need the database and the storage peer. It seeds fixed branches,
// statuses, document kinds and one bank, signs in a user of branch 1, and offers helpers that save
// through the application's own code or go round it with plain SQL to prepare a state.
class Consignado : public testsupport::ArmazenamentoLocal {
protected:
    // The base goes first because the inserts below need its database. The ids are written
    // explicitly since the tests refer to them by number: branch 118, status 14, document kind 17
    // and so on.
    void SetUp() override
    {
        ArmazenamentoLocal::SetUp();
        sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'LOJA'), (2, 'OUTRA'), (118, 'MATRIZ')");
        sql("insert into tvnStatusAtendimento values (10, 'NOVA'), (12, 'ANALISE'), (13, 'RETORNO'), (14, 'CELULAR'),"
            " (15, 'VALIDADA'), (16, 'Assinatura'), (17, 'ASSINADA'), (20, 'CANCELADA'), (21, 'PAGA'), (22, 'ARQUIVADA')");
        sql("insert into tvnTipoDocumento (idTipoDocumento, nmTipoDocumento) values (1, 'RG'), (2, 'COMPROVANTE'),"
            " (11, 'INTERNO'), (17, 'HISCON')");
        // The bank that proposta() points its rows at, and whose name the screen test later
        // expects in the bank combo.
        sql("insert into tbgBanco (idBanco, nmBanco, flDuvuzuDeduravo) overriding system value values (1, 'BANCO C', true)");
        usuario = entraComo(701, QStringLiteral("ATENDE"), {op::Consulta, 107051010, 107051012});
        // The user belongs to branch 1 and sees branch 1 alone. Tests put a row out of reach by
        // moving it to branch 2, or widen the user's reach by changing these two settings.
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1;"
                           " insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 1)").arg(usuario));
    }
    // A consultation that passes the server's rules as it stands: 30 * 366 = 10980 days is about
    // 30 years, well inside the age range. Tests vary one thing at a time, and pass an empty
    // mobile when the reuse rule must stay out of the way.
    DadosConsulta dados(int diasDeIdade = 30 * 366, const QString &celular = QStringLiteral("85999990000"))
    {
        DadosConsulta d;
        d.idFilial = 1;
        d.cdCPF = QStringLiteral("52998224725");
        d.cdCelular = celular;
        d.vlDisponivel = util::Dinheiro::reais(1000);
        // Counted back from the database's date, not the client's clock, so an age one day from
        // the limit falls on the same side for the server as for the test.
        d.dtNascimento = hoje().addDays(-diasDeIdade);
        d.senhaINSS = QStringLiteral("s3nh@");
        return d;
    }
    QDate hoje() { return ownerValue("select current_date").toDate(); }
    // Saves inside an action, as the application does, and brings the new or altered id out
    // through the captured variable. A refusal leaves as DbError.
    int grava(const DadosConsulta &d)
    {
        int id = 0;
        TAcao::Executa([&](TAcao &a) { id = GravaConsulta(a, d); });
        return id;
    }
    // Returns the refusal's text, or an empty string when the save went through. It is a real
    // save: an accepted call leaves its row behind, and later checks in the same test count it.
    QString recusa(const DadosConsulta &d)
    {
        try {
            grava(d);
        } catch (const db::DbError &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
    int n(const QString &s) { return ownerValue(s).toInt(); }
    // Writes the history as "before>after:kind" in the order of registration, so "10>10:1 14>13:4"
    // is a kind 1 entry that kept status 10, then a kind 4 entry from 14 to 13. A row with a null
    // previous status drops out, because the concatenation gives null and string_agg skips nulls.
    QString historico(int id)
    {
        return ownerValue(QStringLiteral("select string_agg(idStatusAnterior || '>' || idStatusAtual || ':' || idTipoAlteracao,"
                                         " ' ' order by idHistorico) from tvnHistorico where idConsulta = %1").arg(id))
            .toString();
    }
    // Inserts the proposal straight into the table, so no acceptance rule runs and no history is
    // expected from it. The acceptance is pasted as SQL text, either localtimestamp or null.
    int proposta(int idConsulta, bool aceita)
    {
        return n(QStringLiteral("insert into tvnContrato (idConsulta, idBanco, dtAceite) values (%1, 1, %2)"
                                " returning idContrato").arg(idConsulta).arg(aceita ? "localtimestamp" : "null"));
    }
    // Creates a small file in the test's temporary folder and returns its path. A second call with
    // the same name overwrites the first file.
    QString arquivoLocal(const QString &nome)
    {
        const QString p = tmp.filePath(nome);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write("conteudo");
        return p;
    }
    // Counts the stored objects by looking at the peer's folder on disk instead of asking the
    // storage class under test. The total includes what earlier tests left, so it has meaning only
    // as a difference from a count taken in the same test.
    int objetos()
    {
        return QDir(s_dir->path() + QStringLiteral("/s3/documentos/duvuzudeduravo-consignados"))
            .entryList({QStringLiteral("*._S3rver_object")}, QDir::Files).size();
    }
    int usuario = 0;
};

} // namespace

// Rules that need no database: the age limits, when sending a file is enabled, and which amount
// counts for a proposal's target.
TEST(RegrasConsignado, IdadeEnvioEMeta)
{
    // A fixed day keeps the day counts below on the same edge whenever the test runs.
    const QDate hoje(2026, 12, 16);
    const struct {
        int dias, idade;
        bool aceita;
    } casos[] = {{6574, 17, false}, {6575, 18, true}, {29585, 80, true}, {29586, 81, false}};
    // The age follows a day count and not the birthday. 6574 days before this date is exactly the
    // eighteenth birthday, yet 17 is expected: 6574 / 365.25 = 17.998, while 6575 / 365.25 =
    // 18.001. At the top, 29585 days give 80.999, still 80 and accepted, and 29586 give 81.002,
    // refused.
    for (const auto &c : casos) {
        EXPECT_EQ(IdadeConsignado(hoje.addDays(-c.dias), hoje), c.idade) << c.dias;
        DadosConsulta d;
        d.idFilial = 1;
        d.dtNascimento = hoje.addDays(-c.dias);
        EXPECT_EQ(ValidaConsulta(d, hoje).isEmpty(), c.aceita) << c.dias;
    }
    // Neither branch nor birth date is set here, so this also fixes which message comes first: the
    // missing branch.
    DadosConsulta semFilial;
    EXPECT_EQ(ValidaConsulta(semFilial, hoje), QStringLiteral("Selecione uma filial."));

    // Without a saved consultation (id 0) nothing can be sent, even with the flag on. In status 10
    // the flag decides, status 12 stays closed without it, and 21 is open without it.
    EXPECT_FALSE(EnvioHabilitado(0, 13, true));
    EXPECT_FALSE(EnvioHabilitado(5, 10, false));
    EXPECT_TRUE(EnvioHabilitado(5, 10, true));
    EXPECT_FALSE(EnvioHabilitado(5, 12, false));
    EXPECT_TRUE(EnvioHabilitado(5, 21, false));

    // The two amounts differ so that a swap would show: 11 takes the third argument, 6 takes the
    // second, and 3 gives zero.
    const auto b = util::Dinheiro::reais(10), l = util::Dinheiro::reais(7);
    EXPECT_EQ(MetaDaProposta(11, b, l), l);
    EXPECT_EQ(MetaDaProposta(6, b, l), b);
    EXPECT_EQ(MetaDaProposta(3, b, l), util::Dinheiro());
}

TEST(ImportacaoConsignado, CabecalhosCPFENormalizacao)
{
    // The extension is compared with its case, so the same name in capitals is refused.
    EXPECT_TRUE(ArquivoExcelAceito(QStringLiteral("C:/a/margem.xlsx")));
    EXPECT_FALSE(ArquivoExcelAceito(QStringLiteral("C:/a/MARGEM.XLSX")));
    // Punctuation goes and the left is filled with zeros up to eleven digits, so "1" becomes ten
    // zeros and a 1. Twelve digits are neither cut nor filled, and an empty text stays empty
    // instead of becoming eleven zeros.
    const struct {
        const char *in, *out;
    } cpfs[] = {{"1234567890", "01234567890"}, {"123.456.789-01", "12345678901"}, {"1", "00000000001"},
                {"123456789012", "123456789012"}, {"", ""}};
    for (const auto &c : cpfs)
        EXPECT_EQ(NormalizaCPF(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // The first CPF is a numeric cell, which cannot hold a leading zero: 1234567890.0 has to come
    // back as 01234567890. The lower-case header is accepted as well.
    auto l = LeMargens(planilha({{QStringLiteral("cpf")}, {1234567890.0}, {QVariant()}, {QStringLiteral("123.456.789-01")}}));
    EXPECT_TRUE(l.exportar);
    // Reading keeps the empty row and preparing drops it, hence three lines here and two CPFs
    // below. Keeping it lets a later error still name the right line of the sheet.
    ASSERT_EQ(l.linhas.size(), 3);
    auto lote = PreparaMargens(l);
    EXPECT_TRUE(lote.erro.isEmpty());
    EXPECT_EQ(lote.cpfs, QStringList({QStringLiteral("01234567890"), QStringLiteral("12345678901")}));

    // Text that merely contains CPF does not make a usable column, even with data beneath it.
    EXPECT_FALSE(LeMargens(planilha({{QStringLiteral("CPF DO CLIENTE")}, {QStringLiteral("1")}})).exportar);
    EXPECT_FALSE(LeMargens(planilha({{QStringLiteral("NOME")}})).exportar);
    // A later cell containing CPF replaces the header.
    EXPECT_FALSE(LeMargens(planilha({{QStringLiteral("CPF")}, {QStringLiteral("1")}, {QStringLiteral("CPFS ACIMA")}})).exportar);

    // One bad row: named by its line, nothing to write.
    lote = PreparaMargens(LeMargens(planilha({{QStringLiteral("CPF")}, {QStringLiteral("1")}, {QStringLiteral("12A")}})));
    EXPECT_TRUE(lote.cpfs.isEmpty());
    EXPECT_TRUE(lote.erro.contains(QStringLiteral("linhas: 3."))) << lote.erro.toStdString();

    // VALOR two rows below CPF, read relative to its own header; nothing past the used area.
    const auto e = LeEmprestimos(planilha({{QStringLiteral("CPF"), QVariant(), QStringLiteral("DATA")},
                                           {QStringLiteral("11111111111"), QStringLiteral("VALOR"), QDate(2026, 3, 1)},
                                           {QStringLiteral("22222222222"), 150.5, QDate(2026, 3, 2)},
                                           {QVariant(), 99.0, QVariant()}}));
    ASSERT_TRUE(e.exportar);
    ASSERT_EQ(e.linhas.size(), 3);
    // The first CPF pairs with the first cell under VALOR, although that cell sits one row lower
    // in the sheet. CPF 11111111111 therefore gets 150.5, and 22222222222 gets 99.
    EXPECT_EQ(e.linhas[0].valor, QStringLiteral("150.5"));
    EXPECT_EQ(e.linhas[1].valor, QStringLiteral("99"));
    // The third value would lie beyond the last row of the sheet, so it reads as empty rather than
    // reaching outside the rows.
    EXPECT_TRUE(e.linhas[2].valor.isEmpty());
    const auto le = PreparaEmprestimos(e);
    ASSERT_TRUE(le.erro.isEmpty()) << le.erro.toStdString();
    // The third line, with no CPF, no value and no date, is dropped without an error.
    ASSERT_EQ(le.valores.size(), 2);
    // The cell's text "150.5" becomes money with two decimals in the form written to SQL.
    EXPECT_EQ(le.valores[0].paraSql(), QStringLiteral("150.50"));
    // DATA stands in the first row like CPF, so its cells stay level with the CPFs: index 1 is 2
    // March.
    EXPECT_EQ(le.datas[1].date(), QDate(2026, 3, 2));
    // Without the DATA column the reader answers with its notice.
    EXPECT_EQ(LeEmprestimos(planilha({{QStringLiteral("CPF"), QStringLiteral("VALOR")}})).aviso,
              QStringLiteral("Arquivo Não Possui as Colunas Informadas no Texto Informativo!"));
}

// The rules as the database applies them: recusa() goes straight to the save, and the refusals
// arrive as DbError.
TEST_F(Consignado, IdadePeloServidorCelularEFilial)
{
    // The same four edges as in the rule test, so client and server cannot drift apart by a day.
    // The mobile is empty so that an accepted row does not count towards the reuse limit tested
    // next.
    const struct {
        int dias;
        bool grava;
    } casos[] = {{6574, false}, {6575, true}, {29585, true}, {29586, false}};
    for (const auto &c : casos) {
        const QString r = recusa(dados(c.dias, QString()));
        EXPECT_EQ(r.isEmpty(), c.grava) << c.dias << r.toStdString();
        if (!c.grava)
            EXPECT_TRUE(r.contains(QStringLiteral("LIMITE DE IDADE"))) << r.toStdString();
    }
    // From here on the rows share a mobile. The third save passes and the fourth is refused, which
    // means a new row is refused once three already hold the number.
    const int primeira = grava(dados());
    grava(dados(30 * 366, QStringLiteral("5585999990000")));   // contains the number: counts
    EXPECT_TRUE(recusa(dados()).isEmpty());                    // the third
    EXPECT_TRUE(recusa(dados()).contains(QStringLiteral("Celular cadastrados para mais de dois clientes.")));
    // Altering counts the row itself: four hold the number only when a fourth exists, so this passes.
    auto alt = dados();
    // An id already set makes the save alter that row instead of adding one.
    alt.idConsulta = primeira;
    EXPECT_TRUE(recusa(alt).isEmpty());

    // Branch 2 is neither the user's own nor visible to the user at this point.
    auto outra = dados(30 * 366, QString());
    outra.idFilial = 2;
    EXPECT_TRUE(recusa(outra).contains(QStringLiteral("filial do usuário")));
    // Both conditions change together: the user moves to branch 118 and gains sight of branch 2.
    // The very consultation refused above then passes.
    sql(QStringLiteral("update segUsuario set idFilial = 118 where idPessoa = %1;"
                       " insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 2)").arg(usuario));
    EXPECT_TRUE(recusa(outra).isEmpty());
    // Kind 1 is the inclusion and kind 2 the alteration; the status stays at 10 in both. The
    // refused attempts left no trace in this row's history.
    EXPECT_EQ(historico(primeira), QStringLiteral("10>10:1 10>10:2"));
}

// An alteration in status 14 sends the consultation back to 13 only if the mobile changed. The
// test then revokes a proposal and checks the branch limit on accepting one.
TEST_F(Consignado, CelularNovoEm14VoltaA13EPropostas)
{
    const int id = grava(dados());
    // Set by plain SQL, which adds no history entry: the expected text below jumps from 10>10 to
    // 14>14.
    sql(QStringLiteral("update tvnConsulta set idStatusAtendimento = 14 where idConsulta = %1").arg(id));
    auto d = dados();
    d.idConsulta = id;
    grava(d);   // same mobile: stays at 14
    EXPECT_EQ(n(QStringLiteral("select idStatusAtendimento from tvnConsulta where idConsulta = %1").arg(id)), 14);
    d.cdCelular = QStringLiteral("85988887777");
    grava(d);
    EXPECT_EQ(n(QStringLiteral("select idStatusAtendimento from tvnConsulta where idConsulta = %1").arg(id)), 13);
    // The two saves in 14 each leave a kind 2 entry. The one with the new mobile adds a second
    // entry, kind 4, for the move to 13, and it comes after the alteration.
    EXPECT_EQ(historico(id), QStringLiteral("10>10:1 14>14:2 14>14:2 14>13:4"));

    const int p = proposta(id, false);
    TAcao::Executa([&](TAcao &a) { RevogaProposta(a, p); });
    const auto ps = Propostas(id);
    ASSERT_EQ(ps.size(), 1);
    EXPECT_TRUE(ps[0].dtRevogado.isValid());
    // The caller passes no reason; revoking fills in this fixed text by itself.
    EXPECT_EQ(ps[0].observacao, QStringLiteral("Cliente já consumiu toda sua margem"));
    // Revoking is recorded as kind 14 and leaves the consultation's status where it was.
    EXPECT_TRUE(historico(id).endsWith(QStringLiteral("13>13:14")));

    // Another branch's consultation is out of reach.
    sql(QStringLiteral("update tvnConsulta set idFilialUsuario = 2 where idConsulta = %1").arg(id));
    EXPECT_THROW(TAcao::Executa([&](TAcao &a) { AceitaProposta(a, p); }), db::DbError);
}

TEST_F(Consignado, NotificacaoQuatroDiasESenhaSecreta)
{
    QList<int> ids;
    // Three consultations entered status 16 three, four and five days ago. One day on each side of
    // the target shows that the notice is for exactly four days, not four or more.
    for (int dias : {3, 4, 5}) {
        const int id = grava(dados(30 * 366, QString()));
        // The history row is written by hand because a past date is needed. The time of 10:00
        // makes the entry a moment within the day, so the count has to go by calendar days.
        sql(QStringLiteral("update tvnConsulta set idStatusAtendimento = 16 where idConsulta = %1;"
                           " insert into tvnHistorico (idConsulta, dtHistorico, idStatusAnterior, idStatusAtual, idTipoAlteracao)"
                           " values (%1, current_date - %2 + time '10:00', 13, 16, 4)").arg(id).arg(dias));
        ids << id;
    }
    const auto ns = Notificacoes(usuario);
    ASSERT_EQ(ns.size(), 1);
    // ids follows the order of the loop, so index 1 is the one of four days.
    EXPECT_EQ(ns[0].idConsulta, ids[1]);

    // The password comes back through SenhaINSS, while a plain select of the column on the
    // session's connection fails. Code that lists consultations must therefore leave the column
    // out.
    EXPECT_EQ(SenhaINSS(ids[0]), QStringLiteral("s3nh@"));
    db::Query q;
    q.setSQL(QStringLiteral("select senhaINSS from tvnConsulta"));
    EXPECT_THROW(q.open(), db::DbError);
    sql(QStringLiteral("update tvnConsulta set idFilialUsuario = 2 where idConsulta = %1").arg(ids[0]));
    // Outside the user's branches the answer is an empty string, not an exception as with
    // AceitaProposta.
    EXPECT_TRUE(SenhaINSS(ids[0]).isEmpty());
}

// Follows one consultation through uploads in statuses 10, 13, 17 and 21, checking after each step
// both the history and the number of objects in storage, since a file and its database row have to
// appear or vanish together.
TEST_F(Consignado, ArquivosEStatus)
{
    net::TArmazenamento arm(local->Ini.get());
    TArquivosConsulta arq(arm);
    const int id = grava(dados());
    const int base = objetos();   // the peer keeps the objects of the suite's other tests

    // Status 10 without an accepted proposal: the server refuses the document too.
    EXPECT_THROW(arq.AnexaDocumento(id, 1, arquivoLocal(QStringLiteral("rg.pdf"))), db::DbError);
    EXPECT_EQ(objetos(), base);   // the object of a refused registration is removed
    // An accepted proposal is what opens status 10 to documents; the same upload now passes.
    proposta(id, true);
    arq.AnexaDocumento(id, 1, arquivoLocal(QStringLiteral("rg.pdf")));
    EXPECT_EQ(historico(id), QStringLiteral("10>10:1"));   // in 10: no history

    sql(QStringLiteral("update tvnConsulta set idStatusAtendimento = 13 where idConsulta = %1").arg(id));
    // In status 13 an upload adds a kind 13 entry that keeps the status.
    arq.AnexaDocumento(id, 2, arquivoLocal(QStringLiteral("comprovante.pdf")));
    EXPECT_EQ(historico(id), QStringLiteral("10>10:1 13>13:13"));
    sql(QStringLiteral("update tvnArquivoConsulta set flValido = true where idConsulta = %1").arg(id));
    arq.AnexaDocumento(id, 2, arquivoLocal(QStringLiteral("comprovante2.pdf")));   // the new one is not validated yet
    EXPECT_EQ(historico(id), QStringLiteral("10>10:1 13>13:13 13>13:13"));
    // RG and the two COMPROVANTE files. The second one of the same kind did not replace the first,
    // and the refused upload adds nothing.
    EXPECT_EQ(objetos(), base + 3);

    // The signed contract of an accepted proposal sends the consultation to 17; a proposal not accepted is refused.
    const int aberta = proposta(id, false);
    // Refused although the consultation already has another accepted proposal: the contract's own
    // proposal is the one that counts.
    EXPECT_THROW(arq.AnexaContrato(aberta, arquivoLocal(QStringLiteral("contrato.pdf"))), db::DbError);
    // Finds the proposal accepted earlier in the test, whose id proposta() returned but was not
    // kept.
    const int aceita = n(QStringLiteral("select min(idContrato) from tvnContrato where dtAceite is not null and idConsulta = %1").arg(id));
    arq.AnexaContrato(aceita, arquivoLocal(QStringLiteral("contrato.pdf")));
    EXPECT_TRUE(historico(id).endsWith(QStringLiteral("13>17:13"))) << historico(id).toStdString();
    // One more object, for the accepted contract; the refused one was removed from storage.
    EXPECT_EQ(objetos(), base + 4);
    // Back to 13 by hand, since the contract had moved the consultation to 17.
    sql(QStringLiteral("update tvnConsulta set idStatusAtendimento = 13 where idConsulta = %1").arg(id));

    // HISCON chosen and the include cancelled: no object left.
    const auto e = arq.EnviaHiscon(arquivoLocal(QStringLiteral("hiscon extrato.pdf")));
    // The stored name ends in the original file name, its space turned into an underscore, after a
    // prefix and a hyphen.
    EXPECT_TRUE(e.nmArquivo.endsWith(QStringLiteral("-hiscon_extrato.pdf"))) << e.nmArquivo.toStdString();
    EXPECT_EQ(objetos(), base + 5);
    // Sending HISCON and registering it are separate steps, so the object exists before any row
    // points to it. Whoever gives up between the two must call DescartaHiscon, or the object stays
    // behind.
    arq.DescartaHiscon(e);
    EXPECT_EQ(objetos(), base + 4);
    const auto h = arq.EnviaHiscon(arquivoLocal(QStringLiteral("hiscon.pdf")));
    arq.RegistraHiscon(id, h);
    // The row must hold the name EnviaHiscon returned, because Baixa later finds the object by
    // that name.
    EXPECT_EQ(ownerValue(QStringLiteral("select nmArquivo from tvnArquivoConsulta where idTipoDocumento = 17")).toString(), h.nmArquivo);
    arq.Baixa(h.nmArquivo, tmp.filePath(QStringLiteral("baixado.pdf")));
    EXPECT_TRUE(QFile::exists(tmp.filePath(QStringLiteral("baixado.pdf"))));

    // 21: listed until fifteen days after, empty from sixteen.
    sql(QStringLiteral("update tvnConsulta set idStatusAtendimento = 21 where idConsulta = %1;"
                       " insert into tvnHistorico (idConsulta, dtHistorico, idStatusAtual, idTipoAlteracao)"
                       " values (%1, localtimestamp - interval '15 days', 21, 4)").arg(id));
    // Read once and passed to both listings, so the only thing that changes between them is the
    // date of the history row.
    const QDateTime agora = ownerValue("select localtimestamp").toDateTime();
    const auto docs = DocumentosDaConsulta(id, 21, agora);
    EXPECT_EQ(docs.size(), 4);   // two COMPROVANTE rows, INTERNO (no file) and RG; HISCON is not listed
    // Moves the entry into status 21 from fifteen to sixteen days back, one day past the limit.
    sql(QStringLiteral("update tvnHistorico set dtHistorico = dtHistorico - interval '1 day' where idStatusAtual = 21"));
    EXPECT_TRUE(DocumentosDaConsulta(id, 21, agora).isEmpty());
    EXPECT_THROW(arq.AnexaDocumento(id, 1, arquivoLocal(QStringLiteral("x.pdf"))), db::DbError);
}

// Takes a margin sheet from workbook to table, then feeds the loans import a hand-made batch with
// a bad row.
TEST_F(Consignado, ImportacoesTudoOuNadaEDuasVezes)
{
    // The workbook is written and read back through the real reader, so the numeric CPF arrives as
    // a spreadsheet would deliver it.
    office::PastaDeTrabalho pasta;
    auto *pl = pasta.adicionaPlanilha(QStringLiteral("Plan1"));
    pl->escreve(1, 1, QStringLiteral("cpf"));
    pl->escreve(2, 1, 1234567890.0);
    pl->escreve(3, 1, QStringLiteral("123.456.789-01"));
    const QString arquivo = tmp.filePath(QStringLiteral("margem.xlsx"));
    ASSERT_TRUE(pasta.salvar(arquivo));
    office::PlanilhaLida lida;
    ASSERT_TRUE(office::LeitorXlsx::ler(arquivo, lida));
    const auto lote = PreparaMargens(LeMargens(lida));
    ASSERT_TRUE(lote.erro.isEmpty()) << lote.erro.toStdString();
    // Importing the same batch again is allowed and adds its rows once more: 2 + 2 = 4 in all, two
    // for each CPF.
    for (int i = 0; i < 2; ++i)
        TAcao::Executa([&](TAcao &a) { EXPECT_EQ(GravaMargens(a, lote), 2); });
    EXPECT_EQ(n("select count(*) from anMargemConsignado where cdCPF = '01234567890'"), 2);
    // A margin import brings the CPF alone. The amount stays null, the registration is today and
    // the limit is sixty days later.
    EXPECT_EQ(n(QStringLiteral("select count(*) from anMargemConsignado where idUsuarioRegistra = %1 and vlMargem is null"
                               " and dtRegistro = current_date and dtLimite = current_date + 60").arg(usuario)), 4);

    // The server refuses a bad row by itself, and writes nothing.
    LoteConsignado ruim;
    // Filled by hand to skip PreparaEmprestimos, which would have stopped the bad CPF. The three
    // lists run in parallel: index i of each describes the same loan.
    ruim.cpfs = QStringList{QStringLiteral("11111111111"), QStringLiteral("12A")};
    ruim.valores = {util::Dinheiro::reais(1), util::Dinheiro::reais(2)};
    ruim.datas = {QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 1, 2), QTime())};
    EXPECT_THROW(TAcao::Executa([&](TAcao &a) { GravaEmprestimos(a, ruim); }), db::DbError);
    // The first row was valid, yet it is not kept: the batch goes in whole or not at all.
    EXPECT_EQ(n("select count(*) from anEmprestimoConsignado"), 0);
    // Correcting that one CPF is enough for the batch to pass, so nothing else in it was the cause
    // of the refusal.
    ruim.cpfs[1] = QStringLiteral("22222222222");
    TAcao::Executa([&](TAcao &a) { EXPECT_EQ(GravaEmprestimos(a, ruim), 2); });
    EXPECT_EQ(n(QStringLiteral("select count(*) from anEmprestimoConsignado where idUsuarioRegistro = %1").arg(usuario)), 2);

    // Signs in a user with no permission codes; the margin batch accepted twice above must now be
    // refused.
    entraComo(702, QStringLiteral("SEMCODIGO"), {});
    EXPECT_THROW(TAcao::Executa([&](TAcao &a) { GravaMargens(a, lote); }), db::DbError);
}

TEST_F(Consignado, RelatoriosMargemEmVigorEPlanilhaVazia)
{
    // A month that does not exist gives an invalid date instead of rolling over into the next
    // year; a valid one gives its first day.
    EXPECT_FALSE(MesDeReferencia(QStringLiteral("13/2024")).isValid());
    EXPECT_EQ(MesDeReferencia(QStringLiteral("02/2024")), QDate(2024, 2, 1));
    FiltroConsignado semData;
    EXPECT_EQ(ValidaPeriodoConsignado(semData), QStringLiteral("A Data Inicial digitada é inválida!"));

    // The loans test the end of the period: 23:59 on the 10th is in, midnight of the 11th is out.
    // The margins give one CPF two in force, registered yesterday and today, and the other a
    // single one that ended thirty days ago.
    sql(QStringLiteral("insert into anEmprestimoConsignado (idUsuarioRegistro, cdCPF, vlEmprestimo, dtEmprestimo) values"
                       " (%1, '11111111111', 100, '2026-03-10 23:59'), (%1, '22222222222', 200, '2026-03-10 10:00'),"
                       " (%1, '22222222222', 300, '2026-03-11 00:00');"
                       " insert into anMargemConsignado (idUsuarioRegistra, cdCPF, vlMargem, dtRegistro, dtLimite) values"
                       " (%1, '22222222222', 50, current_date - 1, current_date + 59),"
                       " (%1, '22222222222', 70, current_date, current_date + 60),"
                       " (%1, '11111111111', 90, current_date - 90, current_date - 30)").arg(usuario));
    FiltroConsignado f;
    f.idUsuarioSessao = usuario;
    f.inicio = f.fim = QDate(2026, 3, 10);
    db::Query q;
    ConsultaEmprestimos(f).abre(q);
    QStringList visto;
    for (q.first(); !q.eof(); q.next())
        visto << q.fieldByName(QStringLiteral("cdCPF")).asString() + QLatin1Char('=') +
                     util::Dinheiro::deVariant(q.fieldByName(QStringLiteral("vlMargem")).value()).paraSql();
    // Sorted here so that the comparison does not depend on the order of the query.
    visto.sort();
    // The expired margin shows as 0.00, and of the two in force the later one, 70, is taken. Each
    // loan appears once, so having two margins does not double the row. The CPFs come already
    // punctuated.
    EXPECT_EQ(visto.join(QLatin1Char(' ')), QStringLiteral("111.111.111-11=0.00 222.222.222-22=70.00"));

    // An empty month still gives the sheet with its total line.
    ConsultaImportacaoCPF(usuario, QDate(2020, 1, 1), 0).abre(q);
    EXPECT_TRUE(q.eof());
    office::PastaDeTrabalho pasta;
    MontaPlanilhaConsignados(pasta, {}, QStringLiteral("Todos"), QStringLiteral("01/2020"));
    const QString arquivo = tmp.filePath(QStringLiteral("consignados.xlsx"));
    ASSERT_TRUE(pasta.salvar(arquivo));
    // The saved file is opened with openpyxl, a reader independent of the code that wrote it,
    // which also confirms that the bold font reached the file.
    QProcess py;
    py.start(testsupport::systemPython(),
             {QStringLiteral("-c"),
              QStringLiteral("import openpyxl, sys\n"
                             "ws = openpyxl.load_workbook(sys.argv[1])['CONSIGNADOS']\n"
                             "print(ws['A6'].value, ws['A8'].value, ws['A8'].font.b, ws['D3'].value)\n"),
              arquivo});
    ASSERT_TRUE(py.waitForFinished(30000));
    // Header in row 6 and total in row 8, with a count of 0 in bold; D3 carries the month passed
    // in.
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(),
              QStringLiteral("CPF TOTAL: 0 True Competência: 01/2020"));
}

// Choosing the HISCON file uploads it at once, before the consultation is saved, so cancelling the
// inclusion has to remove it.
TEST_F(Consignado, TelaHisconCanceladoNaoDeixaObjeto)
{
    testsupport::MessageRecorder msgs;
    Local->idUsuario = usuario;
    Local->idFilialUsuario = 1;
    // Answers modal dialogs with OK so the test does not wait for a person. The replacement
    // outlives the form, hence the reset at the end.
    DefineExibidorModal([](QDialog *) { return int(mrOk); });
    TfrmConsulta f;
    f.show();
    // Takes the place of the file dialog and hands the form a file made for the test.
    f.EscolheArquivo = [this] { return arquivoLocal(QStringLiteral("hiscon.pdf")); };
    const int antes = objetos();   // the peer keeps the objects of the suite's other tests
    f.tbtInclui->click();
    ASSERT_TRUE(f.btnArquivoHiscon->isVisibleTo(&f));
    f.btnArquivoHiscon->click();
    EXPECT_EQ(objetos(), antes + 1) << msgs.texts().join('|').toStdString();
    EXPECT_FALSE(f.edtArquivoHiscon->text().isEmpty());
    f.tbtCancela->click();
    EXPECT_EQ(objetos(), antes);
    DefineExibidorModal({});
}

// Drives the consultation screen over a prepared consultation with one document and one signed
// contract: the two file lists, their ticks and downloads, and the proposal's details.
TEST_F(Consignado, TelaArquivosDetalhesEBaixaMarcados)
{
    testsupport::MessageRecorder msgs;
    Local->idUsuario = usuario;
    Local->idFilialUsuario = 1;
    DefineExibidorModal([](QDialog *) { return int(mrOk); });
    // Names the proposal below refers to by id; the screen is expected to show them as text.
    sql("insert into tvnTipoConsignado values (1, 'NOVO'); insert into tvnStatusFisico values (1, 'PENDENTE')");
    net::TArmazenamento arm(local->Ini.get());
    TArquivosConsulta arq(arm);
    const int id = grava(dados());
    // Accepted, because both uploads below depend on it.
    const int contrato = proposta(id, true);
    sql(QStringLiteral("update tvnContrato set idTipoContratoBanco = 1, nb1 = '111', nb2 = '222', vlParcelaBanco = 150,"
                       " vlLiquidoBanco = 3000, idStatusFisico = 1, dsPendenciaFisico = 'falta assinatura'"
                       " where idContrato = %1").arg(contrato));
    arq.AnexaDocumento(id, 1, arquivoLocal(QStringLiteral("rg.pdf")));
    arq.AnexaContrato(contrato, arquivoLocal(QStringLiteral("contrato.pdf")));
    const QString pasta = tmp.filePath(QStringLiteral("baixados"));
    QDir().mkpath(pasta);

    TfrmConsulta f;
    f.show();
    f.EscolhePasta = [&pasta] { return pasta; };
    ASSERT_EQ(f.QRY.recordCount(), 1);
    // Opens the single row as a user would; the tabs are then filled for that consultation.
    emit f.dbg->doubleClicked(f.dbg->model()->index(0, 0));
    f.pgcDados->setCurrentWidget(f.tbsArquivoConsulta);
    ASSERT_GE(f.lvDocumentos->topLevelItemCount(), 2);
    // The row image tells a kind with a file from one without.
    QTreeWidgetItem *comArquivo = nullptr, *semArquivo = nullptr;
    // The conditional picks which of the two pointers receives the item. Column 1 is the file
    // name, empty for a kind without a file; where several rows qualify, the last one stays.
    for (int i = 0; i < f.lvDocumentos->topLevelItemCount(); ++i)
        (f.lvDocumentos->topLevelItem(i)->text(1).isEmpty() ? semArquivo : comArquivo) = f.lvDocumentos->topLevelItem(i);
    ASSERT_TRUE(comArquivo && semArquivo);
    EXPECT_FALSE(comArquivo->icon(0).isNull());
    // Cache keys are compared because icons have no equality operator; different keys mean
    // different images.
    EXPECT_NE(comArquivo->icon(0).cacheKey(), semArquivo->icon(0).cacheKey());

    // Nothing ticked: refused. All ticked: the files are written to the folder, the kinds without one skipped.
    f.btnBaixarTodosArquivos->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Marque na lista os doumentos a serem baixados."));
    f.chkTodosDocumentos->click();
    for (int i = 0; i < f.lvDocumentos->topLevelItemCount(); ++i)
        EXPECT_EQ(f.lvDocumentos->topLevelItem(i)->checkState(0), Qt::Checked);
    f.btnBaixarTodosArquivos->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Download Concluído!")) << msgs.texts().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(comArquivo->text(1))));
    // Just the one document that has a file was written, although each row was ticked.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 1);
    f.chkTodosDocumentos->click();
    for (int i = 0; i < f.lvDocumentos->topLevelItemCount(); ++i)
        EXPECT_EQ(f.lvDocumentos->topLevelItem(i)->checkState(0), Qt::Unchecked);

    // The proposal's details, read only, and its files.
    EXPECT_FALSE(f.cbBanco->isEnabled());
    // One entry besides the single proposal, which is why the proposal is at index 1.
    ASSERT_EQ(f.cbContratos->count(), 2);
    // Changing the index from code does not emit activated, which Qt reserves for a choice by the
    // user, so the signal is sent by hand.
    f.cbContratos->setCurrentIndex(1);
    emit f.cbContratos->activated(1);
    EXPECT_EQ(f.cbBanco->currentText(), QStringLiteral("BANCO C"));
    EXPECT_EQ(f.cbTipoConsignado->currentText(), QStringLiteral("NOVO"));
    EXPECT_EQ(f.edtBeneficio1->text(), QStringLiteral("111"));
    EXPECT_EQ(f.edtBeneficio2->text(), QStringLiteral("222"));
    EXPECT_EQ(f.edtValParcela->text(), QStringLiteral("150,00"));
    EXPECT_EQ(f.edtValEmprestimo->text(), QStringLiteral("3.000,00"));
    EXPECT_FALSE(f.dtAceite->text().isEmpty());
    EXPECT_TRUE(f.dtFinalizado->text().isEmpty());
    // The label joins the name of the physical status and the pending note with a space.
    EXPECT_EQ(f.lbPendencia->text(), QStringLiteral("PENDENTE falta assinatura"));
    EXPECT_FALSE(f.edtBeneficio1->isEnabled());
    ASSERT_EQ(f.lvContratos->topLevelItemCount(), 1);

    // A double click downloads the contract file where the user says.
    QTreeWidgetItem *arquivo = f.lvContratos->topLevelItem(0);
    const QString destino = tmp.filePath(QStringLiteral("contrato-baixado.pdf"));
    // Takes the place of the save dialog and ignores the name it is offered.
    f.EscolheDestino = [&destino](const QString &) { return destino; };
    // Emitting the signal does not select the item as a real double click would, so it is made
    // current first.
    f.lvContratos->setCurrentItem(arquivo);
    emit f.lvContratos->itemDoubleClicked(arquivo, 0);
    // The single download says "concluído" in lower case, while the download of ticked files says
    // "Concluído"; the comparison tells them apart.
    EXPECT_EQ(msgs.last(), QStringLiteral("Download concluído!")) << msgs.texts().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(destino));
    f.btnBaixarTodosContratos->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Marque na lista os doumentos a serem baixados."));
    f.chkTodosArquivoContrato->click();
    EXPECT_EQ(arquivo->checkState(0), Qt::Checked);
    f.btnBaixarTodosContratos->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Download Concluído!"));
    // In this list the file name is in column 0, not in column 1 as in the documents list.
    EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(arquivo->text(0))));
    DefineExibidorModal({});
}

// The demo's margin and loans workbooks go through their import screens as a user would send them.
TEST_F(Consignado, PlanilhasDaDemonstracaoImportam)
{
    testsupport::MessageRecorder msgs;
    Local->idUsuario = usuario;
    Local->idFilialUsuario = 1;
    const QString seed = db::Migrator::findDbFolder() + QStringLiteral("/seed/");
    TfrmImportaConsignado margem;
    margem.show();
    margem.EscolheArquivo = [&seed] { return seed + QStringLiteral("2340_demo_margem_consignado.xlsx"); };
    margem.btnArquivo->click();
    // A click on a disabled button does nothing, so the test stops here, with the screen's
    // messages, if the workbook was not accepted.
    ASSERT_TRUE(margem.btnGerar->isEnabled()) << msgs.texts().join('|').toStdString();
    margem.btnGerar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Arquivo Salvo com Sucesso!"));
    // Distinct CPFs are counted, and the next check makes sure that this one was written a single
    // time.
    EXPECT_EQ(n("select count(distinct cdCPF) from anMargemConsignado"), 5);
    EXPECT_EQ(n("select count(*) from anMargemConsignado where cdCPF = '52998224725'"), 1);

    TfrmImportaEmprestimo emprestimos;
    emprestimos.show();
    emprestimos.EscolheArquivo = [&seed] { return seed + QStringLiteral("2340_demo_emprestimos_consignado.xlsx"); };
    emprestimos.btnArquivo->click();
    ASSERT_TRUE(emprestimos.btnGerar->isEnabled()) << msgs.texts().join('|').toStdString();
    emprestimos.btnGerar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Arquivo Salvo com Sucesso!"));
    // Ordered by loan date so the joined text is stable; it checks CPF, amount and date together
    // for the three loans.
    EXPECT_EQ(ownerValue("select string_agg(cdCPF || ' ' || vlEmprestimo || ' ' || to_char(dtEmprestimo, 'DD/MM/YYYY'), ', '"
                         " order by dtEmprestimo) from anEmprestimoConsignado").toString(),
              QStringLiteral("52998224725 2500.50 05/01/2026, 87748248800 4100.00 08/01/2026, 11144477735 1800.75 12/01/2026"));
}
