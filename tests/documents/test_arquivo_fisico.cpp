// The physical archive: codes made by the server under the branch's / archive's lock, the refusals of the
// registries, contract files moved into and out of boxes in one transaction with their history, and the
// archived documents with their scans against the local S3 peer: archiving, a failed copy row or upload
// leaving nothing, one audit only, undoing (rows first, objects after) and the copies' reconciliation.
#include "tests/documents/FixtureDocumentos.h"
#include "documents/archive/ArquivoFisico.h"
#include "documents/archive/frmCadArquivoFisico.h"
#include "documents/archive/frmCaixas.h"
#include "documents/archive/frmContratosNaCaixa.h"
#include "documents/archive/ModeloSemCaixa.h"
#include "documents/archive/frmGerenciamentoDeDocumentos.h"
#include "core/office/LeitorXlsx.h"
#include "core/ui/DataEdt.h"
#include "core/ui/MessageSink.h"
#include "backoffice/cpd/frmNovaVisualizacaoContratual.h"
#include "backoffice/cpd/frmVisualizaPreContrato.h"
#include "backoffice/cpd/frmVisualizaVendaAditivo.h"
#include "contracts/impressao/frmImpContrato.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QKeyEvent>
#include <QScrollBar>
#include <QPushButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include "core/AcaoDetalhe.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Migrator.h"
#include "core/db/StoredProc.h"

#include <gtest/gtest.h>

namespace {

// Seed rows shared by the tests. The six contracts get idContrato 901 to 906 and cdContrato 1001
// to 1006, so an id and its number always differ by 100. Contract 903 alone goes to branch 9, the
// others to branch 5. That makes 903 the contract the tests use for refusals, and it leaves five
// visible ones, a count many expectations rely on.
const char *const kBase = R"(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'REGIONAL NORTE');
insert into tbgFilial (idFilial, nmFilial, idRegional) overriding system value values
    (5, 'FILIAL CINCO', 1), (7, 'FILIAL SETE', 1), (1234, 'FILIAL GRANDE', 1), (9, 'FILIAL ALHEIA', 1);
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE') on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (801, 'MARIA'), (802, 'JOSE');
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)
    overriding system value select 900 + g, 1000 + g, 801, case when g = 3 then 9 else 5 end, 1, 1, '2020-01-01', 1
      from generate_series(1, 6) g;
insert into arqSerieDocumental (idSerieDocumental, nmSerieDocumental) overriding system value values (1, 'CONTRATOS');
)";

// Default codes for entra(). 102030500 is left out on purpose: CadastrosPelaBarra first expects
// the "Contratos" button disabled with this list, then adds that code and expects it enabled.
// Putting it here would break the first half of that test.
const QList<int> kTodos{102030201, 102030202, 102030205, 102030301, 102030302, 102030305, 102030510, 102030523,
                        102030524, 102030525, 102030529, 102030531, 102030532};

// The lines a list view holds, in order.
QStringList LinhasDaLista(const QAbstractItemView *l)
{
    // Reads only the rows the model has loaded so far, since rowCount() of a paged model grows as
    // pages arrive. A test that wants the whole list has to call RolaAteOFim first. Asking for the
    // data also makes a model that drops old blocks read them again.
    QStringList linhas;
    for (int i = 0; i < l->model()->rowCount(); ++i)
        linhas << l->model()->index(i, 0).data().toString();
    return linhas;
}

// A key typed into a widget (the form sees it first, as when typed).
void Tecla(QWidget *w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    // Both events are delivered synchronously, so the handler has finished when sendEvent returns.
    // The processEvents at the end runs what the handler only posted, such as layouts and delayed
    // reads, so that the caller can check the result on its next line.
    QKeyEvent aperta(QEvent::KeyPress, key, mod);
    QApplication::sendEvent(w, &aperta);
    QKeyEvent solta(QEvent::KeyRelease, key, mod);
    QApplication::sendEvent(w, &solta);
    QApplication::processEvents();
}

// A click on a line of a list view.
void ClicaLinha(QAbstractItemView *l, int linha, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    // The line is scrolled into view before its rectangle is taken, because visualRect is relative
    // to the viewport as it stands now. The events go to the viewport, not to the list, since an
    // item view receives its mouse input there.
    const QModelIndex item = l->model()->index(linha, 0);
    l->scrollTo(item);
    const QPoint p = l->visualRect(item).center();
    QMouseEvent aperta(QEvent::MouseButtonPress, p, l->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, mod);
    QApplication::sendEvent(l->viewport(), &aperta);
    // On a release the button that changed is still the left one, but the set of buttons held is
    // already empty, hence LeftButton followed by NoButton. The press above has the left button in
    // both places.
    QMouseEvent solta(QEvent::MouseButtonRelease, p, l->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, mod);
    QApplication::sendEvent(l->viewport(), &solta);
}

// The list scrolled to its end as a user would, each page read as the view reaches it.
void RolaAteOFim(QAbstractItemView *l)
{
    // Pending layouts are run first, as the scroll bar has no useful maximum until the view has
    // laid out its rows.
    QApplication::processEvents();
    // The limit of 100 rounds keeps a model that always claims to have more from hanging the test.
    // The loop can therefore stop early without a word, so callers still check the lines or
    // canFetchMore afterwards.
    for (int vez = 0; vez < 100 && l->model()->canFetchMore(QModelIndex()); ++vez) {
        l->verticalScrollBar()->setValue(l->verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
}

} // namespace

// Fixture for the archive tests: seed rows, a login that sees three of the four branches, and
// helpers that insert archives and boxes directly in the tables. Going round the procedures lets a
// test start from a chosen sequence number without depending on the code it is about to check.
class ArquivoFisico : public testsupport::FixtureDocumentos {
protected:
    // The base SetUp has to run first, because it provides the settings and the database used
    // here. The bucket name written to the settings is the one noBucketDig looks into, so the two
    // literals must stay equal.
    void SetUp() override
    {
        FixtureDocumentos::SetUp();
        local->Ini->WriteString(QStringLiteral("Armazenamento"), QStringLiteral("BucketDigitalizacoes"),
                                QStringLiteral("digitalizacoes"));
        sql(QString::fromUtf8(kBase));
    }
    // Logs a user in on the given connection and lets that user see branches 5, 7 and 1234. Branch
    // 9 is withheld, which is what makes its archives and contract 903 out of reach. The insert
    // ignores rows that are already there, so the same user can log in again.
    void entra(const QList<int> &codigos = kTodos, int id = 7, const QString &login = QStringLiteral("ana"),
               db::Connection *c = nullptr)
    {
        entraComo(id, login, codigos, c);
        sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 5), (%1, 7), (%1, 1234)"
                           " on conflict do nothing").arg(id));
    }
    // Archives / boxes as if made earlier: sequences 1..n.
    void arquivos(int idFilial, int n)
    {
        // Codes are built as branch, dot, sequence, each padded to three digits: arquivos(5, 3)
        // makes 005.001 to 005.003, and branch 1234 keeps its four digits, as in 1234.001.
        // Sequences start at 1, so a second call for the same branch with a positive count would
        // repeat codes.
        sql(QStringLiteral("insert into arqArquivo (cdArquivo, idFilial, nrSequencia)"
                           " select fnArqTresDigitos(%1) || '.' || fnArqTresDigitos(g), %1, g from generate_series(1, %2) g")
                .arg(idFilial).arg(n));
    }
    // Ids are generated by the database, so tests find an archive by its code instead of assuming
    // a number.
    int idArquivo(const QString &cd)
    {
        return conta(QStringLiteral("select idArquivo from arqArquivo where cdArquivo = '%1'").arg(cd));
    }
    // Each box code is the archive's own code plus a three-digit sequence, so archive 005.001 gets
    // 005.001.001 and onwards, all in series 1. The archive must exist: the rows come from a join
    // with it, and an unknown id inserts nothing. Inside this method the parameter hides the
    // idArquivo() helper.
    void caixas(int idArquivo, int n)
    {
        sql(QStringLiteral("insert into arqCaixa (cdCaixa, idArquivo, idSerieDocumental, nrSequencia)"
                           " select A.cdArquivo || '.' || fnArqTresDigitos(g), A.idArquivo, 1, g"
                           " from arqArquivo A, generate_series(1, %2) g where A.idArquivo = %1")
                .arg(idArquivo).arg(n));
    }
    // Looks for the object in the peer's own storage on disk and not through the S3 client, so the
    // answer does not depend on the credentials a test has configured or on the client code under
    // test.
    static bool noBucketDig(const QString &chave) { return QFileInfo::exists(noPeer(QStringLiteral("digitalizacoes"), chave)); }
};

// Checks that the code proposed to the screen and the code finally saved follow the same rule:
// highest sequence of the branch or archive plus one, padded to three digits.
TEST_F(ArquivoFisico, CodigosGeradosPeloServidor)
{
    entra();
    arquivos(5, 3);
    arquivos(1234, 2);
    // proposals and saved codes agree
    EXPECT_EQ(arquivo::ProximoCdArquivo(7), QStringLiteral("007.001"));
    // Branch 5 already has sequences 1 to 3, so the proposal is 005.004. Asking for it reserves
    // nothing: the save on the next line still gets the same 004.
    EXPECT_EQ(arquivo::ProximoCdArquivo(5), QStringLiteral("005.004"));
    EXPECT_EQ(arquivo::IncluiArquivo(5).codigo, QStringLiteral("005.004"));
    EXPECT_EQ(arquivo::IncluiArquivo(7).codigo, QStringLiteral("007.001"));
    EXPECT_EQ(arquivo::IncluiArquivo(1234).codigo, QStringLiteral("1234.003"));
    // Leaves a gap after 007.001. With two archives in the branch a plain count would give 003,
    // while the highest sequence, 99, gives 100, so the next line tells the two rules apart.
    sql("insert into arqArquivo (cdArquivo, idFilial, nrSequencia) values ('007.099', 7, 99)");
    EXPECT_EQ(arquivo::IncluiArquivo(7).codigo, QStringLiteral("007.100"));

    // This archive was not made by the helper but by IncluiArquivo a few lines above, so the boxes
    // below are numbered under a code the server generated itself.
    const int a54 = idArquivo(QStringLiteral("005.004"));
    caixas(a54, 11);
    EXPECT_EQ(arquivo::ProximoCdCaixa(a54), QStringLiteral("005.004.012"));
    EXPECT_EQ(arquivo::IncluiCaixa(a54, 1, QStringLiteral("Caixa nova")).codigo, QStringLiteral("005.004.012"));
    arquivos(5, 0);
    EXPECT_EQ(arquivo::IncluiCaixa(idArquivo(QStringLiteral("005.002")), 1, {}).codigo, QStringLiteral("005.002.001"));
    EXPECT_EQ(arquivo::IncluiCaixa(idArquivo(QStringLiteral("1234.001")), 1, {}).codigo, QStringLiteral("1234.001.001"));
    // Fills the archive up to 005.001.099, so the next box crosses from two significant digits to
    // three and must come out as 100.
    caixas(idArquivo(QStringLiteral("005.001")), 99);
    EXPECT_EQ(arquivo::IncluiCaixa(idArquivo(QStringLiteral("005.001")), 1, {}).codigo, QStringLiteral("005.001.100"));

    // deleting box 2 of 3: the next is 004, never a repeated 003
    const int a53 = idArquivo(QStringLiteral("005.003"));
    caixas(a53, 3);
    // Box 2 is taken from the middle. It is empty, so the procedure accepts the deletion although
    // it is not the last one.
    const int cx2 = conta("select idCaixa from arqCaixa where cdCaixa = '005.003.002'");
    TAcao::Proc(QStringLiteral("SPDarqCaixa"), {{QStringLiteral("idCaixa"), cx2}});
    // Two boxes remain, 001 and 003, so counting them and adding one would give 003 again, a code
    // still in use. The highest sequence plus one gives 004.
    EXPECT_EQ(arquivo::IncluiCaixa(a53, 1, {}).codigo, QStringLiteral("005.003.004"));
}

// Two sessions add a box to the same archive. The first holds its transaction open, so the second
// has to wait on the archive's lock; once the first commits, the second receives the following
// number even though it sends a code that is already taken.
TEST_F(ArquivoFisico, DuasConexoesIncluindoAoMesmoTempo)
{
    entra();
    // A login belongs to a connection, so the second user needs a connection of its own, with its
    // own name and with parameters copied from the test database.
    db::Connection outra{QStringLiteral("qv_test_arq_outra")};
    outra.setParams(database->ownerParams());
    entra(kTodos, 8, QStringLiteral("bia"), &outra);
    arquivos(5, 1);
    const int a = idArquivo(QStringLiteral("005.001"));
    {
        // The lock taken by the insert lasts until the transaction ends, so everything up to the
        // commit runs while the archive is locked.
        db::Transaction t(*db::mainConnection());
        EXPECT_EQ(arquivo::IncluiCaixa(a, 1, {}).codigo, QStringLiteral("005.001.001"));
        // the other session waits for the archive's lock instead of drawing the same code
        outra.exec(QStringLiteral("set lock_timeout = '300ms'"));
        // Both sessions run on this one thread, so without the 300 ms limit set above the call
        // would wait forever for a lock that only the lines below release. The timeout turns that
        // wait into a DbError, which is the proof that the second session was blocked.
        EXPECT_THROW(db::executaProc(QStringLiteral("SPIarqCaixa"),
                                     {{QStringLiteral("idArquivo"), a}, {QStringLiteral("idSerieDocumental"), 1},
                                      {QStringLiteral("cdCaixa"), QStringLiteral("005.001.001")},
                                      {QStringLiteral("dsCaixa"), QString()}},
                                     &outra),
                     db::DbError);
        // Releases the archive's lock and makes box 001 visible to the other session. The next
        // call depends on both.
        t.commit();
    }
    // The same call again, now with the two output parameters. The code sent, 005.001.001, is only
    // a proposal; cdCaixaGravado returns the one really written, here 002. A caller that shows the
    // code must take it from that output.
    const QVariantMap r = db::executaProc(QStringLiteral("SPIarqCaixa"),
                                          {{QStringLiteral("idCaixa"), QVariant(), db::ParamDir::Out},
                                           {QStringLiteral("cdCaixaGravado"), QVariant(), db::ParamDir::Out},
                                           {QStringLiteral("idArquivo"), a}, {QStringLiteral("idSerieDocumental"), 1},
                                           {QStringLiteral("cdCaixa"), QStringLiteral("005.001.001")},
                                           {QStringLiteral("dsCaixa"), QString()}},
                                          &outra);
    EXPECT_EQ(r.value(QStringLiteral("cdCaixaGravado")).toString(), QStringLiteral("005.001.002"));
}

// Runs the refusals of the registries' procedures one after another and compares the exact message
// of each, then checks that no archive or box was added, removed or renamed.
TEST_F(ArquivoFisico, RecusasDosCadastros)
{
    entra();
    arquivos(5, 1);
    arquivos(9, 1);
    const int a = idArquivo(QStringLiteral("005.001"));
    caixas(a, 2);
    const int cx1 = conta("select idCaixa from arqCaixa where cdCaixa = '005.001.001'");
    const int cx2 = conta("select idCaixa from arqCaixa where cdCaixa = '005.001.002'");
    // Put in the box by a plain update, which is enough to make box 2 count as occupied. Box 1
    // stays empty, so the two can serve different refusals.
    sql(QStringLiteral("update cntContrato set idCaixa = %1 where idContrato = 901").arg(cx2));
    // One entry for each refusal: procedure, arguments and the expected text. The alterations are
    // refused even for the empty box 1, the deletions because the archive, box or series still
    // holds something, and the two inserts because branch 9 is outside the user's branches.
    const struct {
        const char *proc;
        QList<db::ArgProc> args;
        const char *mensagem;
    } casos[] = {
        {"SPUarqArquivo", {{"idArquivo", a}, {"cdArquivo", "999.999"}, {"idFilial", 7}}, "Não será permitido fazer alterações..."},
        {"SPUarqCaixa", {{"idCaixa", cx1}, {"cdCaixa", "x"}, {"idArquivo", a}, {"idSerieDocumental", 1}, {"dsCaixa", "x"}},
         "Não será permitido fazer alterações..."},
        {"SPDarqArquivo", {{"idArquivo", a}}, "Este arquivo tem caixas e não pode ser excluído!"},
        {"SPDarqCaixa", {{"idCaixa", cx2}}, "Esta caixa tem documentos ou contratos e não pode ser excluída!"},
        {"SPDarqSerieDocumental", {{"idSerieDocumental", 1}}, "Esta Série Documental tem caixas e não pode ser excluída!"},
        {"SPIarqArquivo", {{"cdArquivo", "009.002"}, {"idFilial", 9}},
         "Operação recusada: o registro é de uma filial fora das filiais do usuário."},
        {"SPIarqCaixa", {{"cdCaixa", "009.001.001"}, {"idArquivo", idArquivo(QStringLiteral("009.001"))},
                         {"idSerieDocumental", 1}, {"dsCaixa", ""}},
         "Operação recusada: o registro é de uma filial fora das filiais do usuário."},
    };
    // Only ProcedimentoRecusado is caught, so a database error of another kind ends the test
    // instead of passing for a refusal. A call that returns normally is recorded as a failure and
    // the loop goes on with the next case.
    for (const auto &c : casos) {
        try {
            TAcao::Proc(QString::fromLatin1(c.proc), c.args);
            ADD_FAILURE() << c.proc << ": accepted";
        } catch (const db::ProcedimentoRecusado &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem)) << c.proc;
        }
    }
    // The two archives are 005.001 and 009.001, both made by the helper. An insert or a deletion
    // slipping through would change one of these totals, and a changed code would show in the
    // 999.999 check.
    EXPECT_EQ(conta("select count(*) from arqArquivo"), 2);
    EXPECT_EQ(conta("select count(*) from arqCaixa"), 2);
    EXPECT_EQ(conta("select count(*) from arqArquivo where cdArquivo = '999.999'"), 0);

    // without the include code nothing is made
    entra({102030202}, 9, QStringLiteral("cia"));
    // User 9 sees branch 5, so the branch is not the obstacle here: the refusal can only come from
    // the missing code.
    EXPECT_THROW(arquivo::IncluiArquivo(5), db::ProcedimentoRecusado);
    EXPECT_EQ(conta("select count(*) from arqArquivo"), 2);
}

// Follows contracts into a box, to another one and out again, reading after each step both the
// contract's idCaixa and the history rows, as the two have to change together.
TEST_F(ArquivoFisico, MovimentosDeContratos)
{
    entra();
    arquivos(5, 1);
    caixas(idArquivo(QStringLiteral("005.001")), 2);
    const int cx1 = conta("select idCaixa from arqCaixa where cdCaixa = '005.001.001'");
    const int cx2 = conta("select idCaixa from arqCaixa where cdCaixa = '005.001.002'");

    // These are the five contracts the user can see; 903 is missing because it belongs to branch
    // 9.
    arquivo::MudaCaixa({901, 902, 904, 905, 906}, cx1);
    // One entry row per contract, signed with the logged user's id, 7.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from arqCaixaHistorico where idCaixa = %1 and flEntrada = 1"
                                   " and idUsuario = 7").arg(cx1)), 5);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntContrato where idCaixa = %1").arg(cx1)), 5);

    // a refusal on the third (a contract of a branch the user does not see) moves none
    sql(QStringLiteral("update cntContrato set idCaixa = null where idContrato in (901, 902)"));
    // The direct update above wrote no history, so 901 and 902 are free again and would be
    // accepted by themselves. Contract 903 comes last to make sure the two before it are rolled
    // back with it.
    EXPECT_THROW(arquivo::MudaCaixa({901, 902, 903}, cx2), db::ProcedimentoRecusado);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntContrato where idCaixa = %1").arg(cx2)), 0);
    // Still the five rows of the first move: a refused move leaves no trace of the contracts that
    // had already been processed.
    EXPECT_EQ(conta("select count(*) from arqCaixaHistorico"), 5);

    // a boxed contract typed in: "Removido" for its box, "Entrada" for the new one
    arquivo::MudaCaixa({904}, cx2);
    // Contract 904 has three rows in order: into box 1, out of box 1, into box 2. The middle one
    // is written by the move itself, without the caller first taking the contract out.
    EXPECT_EQ(ownerValue("select string_agg(idCaixa || ':' || flEntrada, ',' order by idHistorico)"
                         " from arqCaixaHistorico where idContrato = 904").toString(),
              QStringLiteral("%1:1,%1:0,%2:1").arg(cx1).arg(cx2));
    // taken out: the row names the box it left
    arquivo::MudaCaixa({904}, 0);
    // Box 0 as the target means "no box", and the contract ends with a null idCaixa, not a zero.
    EXPECT_EQ(conta("select count(*) from cntContrato where idContrato = 904 and idCaixa is null"), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from arqCaixaHistorico where idContrato = 904 and flEntrada = 0"
                                   " and idCaixa = %1").arg(cx2)), 1);
    // The contract is no longer in any box, so taking it out a second time is refused and does not
    // pass as an empty operation.
    EXPECT_THROW(arquivo::MudaCaixa({904}, 0), db::ProcedimentoRecusado);
}

// Adds a logged user and one empty box, 005.001.001, to the archive fixture, which is what
// archiving a document needs. It also gives every test its own range of document ids, because the
// ids become part of the object keys.
class ArquivamentoDocumentos : public ArquivoFisico {
protected:
    // The base rows and the login come first, then the archive, then the box inside it; each step
    // looks up what the one before has made.
    void SetUp() override
    {
        ArquivoFisico::SetUp();
        entra();
        arquivos(5, 1);
        caixas(idArquivo(QStringLiteral("005.001")), 1);
        caixa = conta("select idCaixa from arqCaixa where cdCaixa = '005.001.001'");
        // the peer's bucket outlives each test's database: every test draws keys of its own
        static int s_teste = 0;
        // The counter is static, so it survives from one test to the next: the first test numbers
        // its documents from 1000, the second from 2000. Without it two tests would write under
        // the same keys and find each other's objects.
        base = 1000 * ++s_teste;
        sql(QStringLiteral("alter table arqDocumentoArquivo alter column idDocumentoArquivo restart with %1").arg(base));
    }
    // Id of box 005.001.001, set again for each test.
    int caixa = 0;
    // First document id this test can receive; FalhaNaoDeixaLinhaNemObjeto uses it to look for
    // leftovers.
    int base = 0;
};

// The plain success path: three files become one document row, three copy rows in the order given,
// and three objects whose keys match those rows.
TEST_F(ArquivamentoDocumentos, ArquivaComTresArquivosEmOrdem)
{
    // The name arquivo is used twice in these tests. Before "::" the language looks only for
    // namespaces and types, so arquivo:: is the namespace, while arquivo(...) with a name and a
    // content calls the helper that makes a local file.
    arquivo::TArquivamento arq(local->Armazenamento());
    const QStringList files{arquivo(QStringLiteral("a.pdf"), "1"), arquivo(QStringLiteral("b.jpg"), "2"),
                            arquivo(QStringLiteral("c.png"), "3")};
    // The arguments are contract, request, box and files. The request is 0 here, and the query
    // below shows that it is stored as null, not as zero.
    const int id = arq.ArquivaDocumento(901, 0, caixa, files);
    ASSERT_GT(id, 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from arqDocumentoArquivo where idDocumentoArquivo = %1 and idContrato = 901"
                                   " and idSolicitacaoCPD is null and idUsuarioArquivou = 7 and idTipoDocumento = 1"
                                   " and idUsuarioAuditou is null").arg(id)), 1);
    const QStringList gravados = arq.ArquivosGravados(id);
    // Stops the test on a wrong size, because the loop below indexes the list directly.
    ASSERT_EQ(gravados.size(), 3);
    // Only the ending is compared: the saved name has a prefix of its own before " - " and the
    // original file name. The object's key is the document's folder followed by that whole saved
    // name.
    const char *nomes[] = {" - a.pdf", " - b.jpg", " - c.png"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(gravados[i].endsWith(QString::fromLatin1(nomes[i]))) << gravados[i].toStdString();
        EXPECT_TRUE(noBucketDig(arquivo::TArquivamento::Pasta(id) + gravados[i]));
    }
    // Here the objects are listed through the service, while the loop above looked at the disk, so
    // the client's listing is checked as well.
    EXPECT_EQ(arq.ArquivosNaNuvem(id).size(), 3);
}

// Breaks archiving at three points, namely a copy row, an upload and the arguments themselves, and
// expects no row after each of them, and no object after the first.
TEST_F(ArquivamentoDocumentos, FalhaNaoDeixaLinhaNemObjeto)
{
    arquivo::TArquivamento arq(local->Armazenamento());
    // the second copy row fails after both uploads
    sql("create function tst_falha_copia() returns trigger language plpgsql as"
        " $$ begin if new.nmArquivo like '%segundo.pdf' then raise exception 'falha na cópia'; end if; return new; end $$;"
        "create trigger tst_falha_copia before insert on arqArquivoDigital for each row execute function tst_falha_copia()");
    // The trigger compares the end of the name, since the saved name carries a prefix. The first
    // file passes it, so the failure happens with one copy row already written.
    const QStringList files{arquivo(QStringLiteral("a.pdf"), "1"), arquivo(QStringLiteral("segundo.pdf"), "2")};
    EXPECT_THROW(arq.ArquivaDocumento(901, 0, caixa, files), db::DbError);
    EXPECT_EQ(conta("select count(*) from arqDocumentoArquivo"), 0);
    EXPECT_EQ(conta("select count(*) from arqArquivoDigital"), 0);
    // The failed call returns no id, and a sequence does not step back on rollback, so the id it
    // used is unknown here. The first five ids from base are searched for leftover objects.
    for (int id = base; id < base + 5; ++id)
        EXPECT_TRUE(arq.ArquivosNaNuvem(id).isEmpty()) << id;

    // a refused upload (the service does not know the key) leaves nothing either
    configura(QStringLiteral("http://127.0.0.1:%1").arg(s_s3->port()), QStringLiteral("DESCONHECIDA"));
    // Built after the settings change, because the storage is taken from them when it is
    // constructed; the earlier object was made with the previous key.
    arquivo::TArquivamento recusado(local->Armazenamento());
    // The kind of exception is left open on purpose: what counts here is that the call fails and
    // that the two tables stay empty.
    EXPECT_ANY_THROW(recusado.ArquivaDocumento(901, 0, caixa, {arquivo(QStringLiteral("d.pdf"), "4")}));
    EXPECT_EQ(conta("select count(*) from arqDocumentoArquivo"), 0);
    EXPECT_EQ(conta("select count(*) from arqArquivoDigital"), 0);

    // no box, no contract: refused before any row
    configura(QStringLiteral("http://127.0.0.1:%1").arg(s_s3->port()), QStringLiteral("S3RVER"));
    arquivo::TArquivamento certo(local->Armazenamento());
    // With the working key back in place the storage cannot be the cause of the failure. Contract
    // and request are both 0, so the document would belong to nothing and the procedure refuses
    // it.
    EXPECT_THROW(certo.ArquivaDocumento(0, 0, caixa, {arquivo(QStringLiteral("e.pdf"), "5")}), db::ProcedimentoRecusado);
    EXPECT_EQ(conta("select count(*) from arqDocumentoArquivo"), 0);
}

// Two users audit the same document, one after the other on different connections. The first
// verdict has to stand and the second caller has to be told.
TEST_F(ArquivamentoDocumentos, UmaAuditoriaSo)
{
    arquivo::TArquivamento arq(local->Armazenamento());
    const int id = arq.ArquivaDocumento(901, 0, caixa, {arquivo(QStringLiteral("a.pdf"), "1")});
    // Calls the procedure directly, without a screen, so only the server's rule is tested. It
    // always sends 7 as the auditor, whichever session calls. The empty dates and the empty
    // request are nulls that carry a type, so the parameter type is still known.
    auto audita = [&](bool aprovado, db::Connection *c) {
        db::executaProc(QStringLiteral("SPUarqDocumentoArquivo"),
                        {{QStringLiteral("idDocumentoArquivo"), id}, {QStringLiteral("dtArquivado"), QVariant(QMetaType(QMetaType::QDateTime))},
                         {QStringLiteral("idUsuarioArquivou"), 7}, {QStringLiteral("idTipoDocumento"), 1},
                         {QStringLiteral("idCaixa"), caixa}, {QStringLiteral("idContrato"), 901},
                         {QStringLiteral("idSolicitacaoCPD"), QVariant(QMetaType(QMetaType::Int))},
                         {QStringLiteral("dtAuditado"), QVariant(QMetaType(QMetaType::QDateTime))},
                         {QStringLiteral("idUsuarioAuditou"), 7}, {QStringLiteral("flAprovado"), aprovado}},
                        c);
    };
    db::Connection outra{QStringLiteral("qv_test_arq_auditor")};
    outra.setParams(database->ownerParams());
    entra(kTodos, 8, QStringLiteral("bia"), &outra);
    // User 8 audits first and rejects. The opposite verdict is sent next, so an overwritten row
    // would be noticed.
    audita(false, &outra);
    try {
        audita(true, nullptr);
        ADD_FAILURE() << "audited twice";
    } catch (const db::ProcedimentoRecusado &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Esse documento já foi auditado."));
    }
    // The row names user 8 although the call sent 7, and it has an audit date although the call
    // sent null: the server fills both in itself. The verdict is still the first one.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from arqDocumentoArquivo where idDocumentoArquivo = %1"
                                   " and idUsuarioAuditou = 8 and not flAprovado and dtAuditado is not null").arg(id)), 1);
}

// Covers the two ways the copies change after archiving: reconciling the rows with a list of
// names, and undoing the whole document, including what is left when the storage fails or the user
// lacks the code.
TEST_F(ArquivamentoDocumentos, DesfazESincroniza)
{
    arquivo::TArquivamento arq(local->Armazenamento());
    const int id = arq.ArquivaDocumento(901, 0, caixa, {arquivo(QStringLiteral("a.pdf"), "1"), arquivo(QStringLiteral("b.pdf"), "2")});
    const QStringList nomes = arq.ArquivosGravados(id);

    // opening and closing without changes writes nothing; a removed and an added name write just those
    EXPECT_FALSE(arq.SincronizaArquivosDigitais(id, nomes));
    // The highest id before the change separates old rows from new ones: a row that was deleted
    // and inserted again would get a larger id.
    const int antes = conta("select max(idArquivoDigital) from arqArquivoDigital");
    // The list passed is the complete set wanted. The second name is missing from it, so its row
    // goes; novo.pdf is new, so a row is added. The result is true because something was written.
    EXPECT_TRUE(arq.SincronizaArquivosDigitais(id, {nomes[0], QStringLiteral("novo.pdf")}));
    EXPECT_EQ(arq.ArquivosGravados(id), (QStringList{nomes[0], QStringLiteral("novo.pdf")}));
    // Exactly one old row remains, so the first name kept its original row and was not written
    // again.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from arqArquivoDigital where idArquivoDigital <= %1").arg(antes)), 1);

    // copies of document id never take those of document id*10 + 3
    const int outro = id * 10 + 3;
    sql(QStringLiteral("insert into arqDocumentoArquivo (idDocumentoArquivo, idUsuarioArquivou, idCaixa, idContrato)"
                       " values (%1, 7, %2, 902)").arg(outro).arg(caixa));
    ASSERT_TRUE(local->Armazenamento().AWS_S3_EnviarArquivo(QStringLiteral("digitalizacoes"), arquivo(QStringLiteral("z"), "z"),
                                                            QString::number(outro) + QStringLiteral("/z.pdf")));
    // Two objects are found: both scans uploaded at the start, since reconciling changed rows
    // only. The z.pdf of the longer id is not among them.
    EXPECT_EQ(arq.ArquivosNaNuvem(id).size(), 2);

    // undo: rows gone in one go, then the objects
    EXPECT_EQ(arq.DesfazArquivamento(id), QString());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from arqDocumentoArquivo where idDocumentoArquivo = %1").arg(id)), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from arqArquivoDigital where idDocumentoArquivo = %1").arg(id)), 0);
    // The objects to delete are chosen from the copy rows, so the first scan goes. novo.pdf had a
    // row but never an object, and that did not turn the undoing into an error.
    EXPECT_FALSE(noBucketDig(arquivo::TArquivamento::Pasta(id) + nomes[0]));
    // (the second scan lost its row to the reconciliation above: only it is left, as the viewer had it)
    EXPECT_EQ(arq.ArquivosNaNuvem(id), QStringList{arquivo::TArquivamento::Pasta(id) + nomes[1]});

    // a failing object deletion: the rows stay deleted and the reason comes back
    const int id2 = arq.ArquivaDocumento(902, 0, caixa, {arquivo(QStringLiteral("c.pdf"), "3")});
    configura(QStringLiteral("http://127.0.0.1:%1").arg(s_s3->port()), QStringLiteral("DESCONHECIDA"));
    arquivo::TArquivamento semAcesso(local->Armazenamento());
    // Once the rows are gone a storage failure no longer throws; it comes back as a text starting
    // with "ERRO: ". Callers have to look at the returned text, because an empty one is the only
    // sign of full success.
    EXPECT_TRUE(semAcesso.DesfazArquivamento(id2).startsWith(QStringLiteral("ERRO: ")));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from arqDocumentoArquivo where idDocumentoArquivo = %1").arg(id2)), 0);

    // without the undo code the server refuses
    configura(QStringLiteral("http://127.0.0.1:%1").arg(s_s3->port()), QStringLiteral("S3RVER"));
    const int id3 = arq.ArquivaDocumento(902, 0, caixa, {arquivo(QStringLiteral("d.pdf"), "4")});
    // Logs user 9 in on the main connection, so the call below runs with that user's rights.
    entra({102030529}, 9, QStringLiteral("cia"));
    EXPECT_THROW(arq.DesfazArquivamento(id3), db::ProcedimentoRecusado);
    // The refusal comes before anything is deleted, so the copy row is still there.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from arqArquivoDigital where idDocumentoArquivo = %1").arg(id3)), 1);
}

// The box view through its widgets: the audit asked twice (no, then yes / rejected), a second audit refused
// on the screen and from another window, and the sheet read back.
TEST_F(ArquivamentoDocumentos, VisualizaCaixaAuditaEExporta)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (7, 'ANA') on conflict (idPessoa) do nothing");
    arquivo::TArquivamento arq(local->Armazenamento());
    // The document of contract 902 is archived before that of 901. The list goes by contract
    // number, so this first document must appear second, at index 1, and the checks below use that
    // index.
    const int id = arq.ArquivaDocumento(902, 0, caixa, {arquivo(QStringLiteral("a.pdf"), "1"), arquivo(QStringLiteral("b.pdf"), "2")});
    arq.ArquivaDocumento(901, 0, caixa, {arquivo(QStringLiteral("c.pdf"), "3")});

    TfrmVisualizaCaixa v;
    v.idCaixa = caixa;
    QString planilha;
    // Replaces the step that would open the finished sheet, keeping its path so that the test can
    // read the file.
    v.AbrePlanilha = [&](const QString &f) { planilha = f; };
    // The box id is set before show(), since the lists and labels are filled while the window
    // opens.
    v.show();
    ASSERT_EQ(v.lsv->topLevelItemCount(), 2);
    EXPECT_EQ(v.lblCodigo->text(), QStringLiteral("005.001.001"));
    // Counts files and not documents: two scans of one and one of the other give 3, while the
    // contracts in the box are 2.
    EXPECT_EQ(v.lblQtArquivos->text(), QStringLiteral("Qt. arquivos digitais:  3"));
    EXPECT_EQ(v.lblQtContratos->text(), QStringLiteral("Qt. contratos na caixa:  2"));
    EXPECT_EQ(v.lsv->topLevelItem(0)->text(2), QStringLiteral("1001"));   // by contract number
    // The document's id travels in the user data of column 2, next to the contract number shown
    // there.
    EXPECT_EQ(v.lsv->topLevelItem(1)->data(2, Qt::UserRole).toInt(), id);

    v.btnAuditar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione um documento para auditar."));
    v.lsv->setCurrentItem(v.lsv->topLevelItem(1));
    // Replies for the message boxes are queued and used in order. One "no" is enough here, because
    // the second question is asked only after a "yes".
    msgs.answers = {mrNo};
    v.btnAuditar->click();
    EXPECT_EQ(conta("select count(*) from arqDocumentoArquivo where idUsuarioAuditou is not null"), 0);
    // The first reply confirms the audit, the second answers whether the document is approved, so
    // yes followed by no records a rejection.
    msgs.answers = {mrYes, mrNo};
    v.btnAuditar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Operação concluída!"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from arqDocumentoArquivo where idDocumentoArquivo = %1"
                                   " and idUsuarioAuditou = 7 and not flAprovado").arg(id)), 1);
    EXPECT_EQ(v.lsv->topLevelItem(1)->text(7), QStringLiteral("Não"));
    v.lsv->setCurrentItem(v.lsv->topLevelItem(1));
    v.btnAuditar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Esse documento já foi auditado."));

    // another window still showing it unaudited: the server refuses
    TfrmVisualizaCaixa outra;
    outra.idCaixa = caixa;
    outra.show();
    sql(QStringLiteral("update arqDocumentoArquivo set idUsuarioAuditou = null, flAprovado = false where idDocumentoArquivo <> %1").arg(id));
    // Alters only this window's copy in memory, so its own check lets the audit through and the
    // server's check is the one that answers.
    outra.Documentos[1].idUsuarioAuditou = 0;   // as read before the first audit
    outra.lsv->setCurrentItem(outra.lsv->topLevelItem(1));
    // This window would approve the document. The rejection checked at the end shows that nothing
    // was overwritten.
    msgs.answers = {mrYes, mrYes};
    outra.Auditar();
    EXPECT_TRUE(msgs.texts().contains(QStringLiteral("ACONTECEU UM ERRO: Esse documento já foi auditado.")) ||
                msgs.last().contains(QStringLiteral("Esse documento já foi auditado."))) << msgs.last().toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from arqDocumentoArquivo where idDocumentoArquivo = %1 and not flAprovado").arg(id)), 1);

    v.btnImprimir->click();
    ASSERT_FALSE(planilha.isEmpty()) << msgs.last().toStdString();
    // valor takes row and column, counted from 1: the title is in row 1, the headings in row 4 and
    // the documents from row 5. The order matches the screen, so row 5 is contract 1001, not
    // audited, and row 6 is contract 1002, rejected.
    office::PlanilhaLida lida;
    ASSERT_TRUE(office::LeitorXlsx::ler(planilha, lida, QStringLiteral("Caixa 005.001.001")));
    EXPECT_EQ(lida.valor(1, 1).toString(), QStringLiteral("Caixa 005.001.001"));
    EXPECT_EQ(lida.valor(4, 1).toString(), QStringLiteral("Status"));
    EXPECT_EQ(lida.valor(4, 9).toString(), QStringLiteral("Regional"));
    EXPECT_EQ(lida.valor(5, 1).toString(), QStringLiteral("Arquivado"));
    EXPECT_EQ(lida.valor(6, 1).toString(), QStringLiteral("Reprovado"));
    EXPECT_EQ(lida.valor(6, 7).toString(), QStringLiteral("Não"));
}

// The document management: attended requests (never operations 1 and 2), the archived holders' contracts, the
// "Até:" day included, the double click's refusals, and undoing through the screen.
TEST_F(ArquivamentoDocumentos, GerenciamentoDeDocumentos)
{
    // Each request tests one rule: 501 and 504 should be listed, 502 and 503 have operations 1 and
    // 2, and 505 was never attended. The times of 501 and 504, 18:30 on the 31st and midnight of
    // the 1st, lie on either side of the end of January.
    sql("insert into cpdOperacao (idOperacao, nmOperacao) values (1, 'CARNÊ'), (2, 'CARTÃO'), (3, 'ALTERAÇÃO CONTRATUAL'),"
        " (12, 'OUTRA') on conflict (idOperacao) do nothing;"
        "insert into cpdSolicitacao (idSolicitacao, dtSolicitacao, dtAtendida, idContrato, idOperacao) overriding system value values"
        " (501, '2024-01-31 18:30', '2024-02-01', 902, 3), (502, '2024-01-15', '2024-01-16', 902, 1),"
        " (503, '2024-01-20', '2024-01-21', 904, 2), (504, '2024-02-01 00:00', '2024-02-02', 904, 12),"
        " (505, '2024-01-10', null, 905, 3)");
    arquivo::TArquivamento arq(local->Armazenamento());
    const int doc = arq.ArquivaDocumento(901, 0, caixa, {arquivo(QStringLiteral("a.pdf"), "1")});

    arquivo::TFiltroGerenciamento f;
    // Captures the filter by reference, so each call uses the values f holds at that moment. A row
    // is shortened to contract, request and state, which makes the order and the presence of rows
    // easy to compare.
    auto solicitacoes = [&] {
        QStringList s;
        for (const auto &l : arquivo::ListaGerenciamento(f, 7))
            s << QStringLiteral("%1:%2:%3").arg(l.cdContrato).arg(l.idSolicitacaoCPD).arg(arquivo::EstadoDoDocumento(l));
        return s.join(QLatin1Char(','));
    };
    // 1001 is the archived holder's contract: it has no request, hence 0, and its state is 2. The
    // two requests have no document yet and give state 1.
    EXPECT_EQ(solicitacoes(), QStringLiteral("1001:0:2,1002:501:1,1004:504:1"));
    // Each value as the row holds it: dates to the millisecond, flags, counts, the box and the names.
    {
        const QList<arquivo::TLinhaGerenciamento> linhas = arquivo::ListaGerenciamento(f, 7);
        ASSERT_EQ(linhas.size(), 3);
        const arquivo::TLinhaGerenciamento &titular = linhas[0], &alteracao = linhas[1];
        EXPECT_EQ(titular.idDocumentoArquivo, doc);
        EXPECT_EQ(titular.dtArquivado, ownerValue(QStringLiteral("select dtArquivado from arqDocumentoArquivo where idDocumentoArquivo = %1")
                                                      .arg(doc)).toDateTime());
        EXPECT_TRUE(titular.flArquivado);
        EXPECT_FALSE(titular.flAprovado);
        EXPECT_EQ(titular.qtArqDigitais, 1);
        EXPECT_EQ(titular.cdCaixa, QStringLiteral("005.001.001"));
        EXPECT_EQ(titular.idUsuarioArquivou, 7);
        EXPECT_EQ(titular.nmTipoDocumento, QStringLiteral("Contrato de Associado"));
        // A null request is read as 0 and a null date as an invalid one, so callers test for those
        // values.
        EXPECT_EQ(titular.idSolicitacaoCPD, 0);
        EXPECT_FALSE(titular.dtSolicitacaoCPD.isValid());
        EXPECT_EQ(alteracao.dtSolicitacaoCPD, QDateTime(QDate(2024, 1, 31), QTime(18, 30)));
        EXPECT_EQ(alteracao.nmTipoDocumento, ownerValue(QStringLiteral("select trim(nmOperacao) from cpdOperacao where idOperacao = 3")).toString());
        // Needed beside the comparison above, which would also hold if both names were empty. The
        // branch name below is checked in the same two steps.
        EXPECT_FALSE(alteracao.nmTipoDocumento.isEmpty());
        EXPECT_EQ(alteracao.idOperacao, 3);
        EXPECT_FALSE(alteracao.flArquivado);
        EXPECT_FALSE(alteracao.dtArquivado.isValid());
        EXPECT_EQ(alteracao.nmFilial, titular.nmFilial);
        EXPECT_FALSE(alteracao.nmFilial.isEmpty());
    }
    // With the end date at 31 January, the request of 18:30 that day stays and the one of 00:00 on
    // 1 February drops out, so the limit is the start of the following day.
    f.de = QDate(2024, 1, 1);
    f.ate = QDate(2024, 1, 31);
    EXPECT_EQ(solicitacoes(), QStringLiteral("1002:501:1"));   // select 1 filters by adhesion (2020)
    f = {};
    f.cdContrato = QStringLiteral("1004");
    EXPECT_EQ(solicitacoes(), QStringLiteral("1004:504:1"));
    // The field takes a number. Text that is not one must give an empty list, neither an error nor
    // the unfiltered rows.
    f.cdContrato = QStringLiteral("1004 or 1=1");
    EXPECT_EQ(solicitacoes(), QString());

    TfrmGerenciamentoDeDocumentos g;
    g.show();
    g.btnVisualizar->click();
    ASSERT_EQ(g.lsv->model()->rowCount(), 3);
    g.lsv->setCurrentIndex(g.lsv->model()->index(0, 0));
    // Opening has two checks in a fixed order: first the permission, then whether the row has a
    // request. Row 0 is the holder's contract, so giving the permission only leads to the second
    // refusal.
    g.Abre();
    EXPECT_EQ(msgs.last(), QStringLiteral("Somente CPD tem Acesso a Essa opção!"));
    g.PermissaoAtendimentoCPD = true;
    g.Abre();
    EXPECT_EQ(msgs.last(), QStringLiteral("Tipo de Documento Não existe Solicitação!"));

    g.btnDesfazer->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Operação concluída!"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from arqDocumentoArquivo where idDocumentoArquivo = %1").arg(doc)), 0);
    // Undoing from the screen also removes the scan from the bucket, not just the rows.
    EXPECT_TRUE(arq.ArquivosNaNuvem(doc).isEmpty());
    EXPECT_EQ(g.lsv->model()->rowCount(), 2);   // the holder's contract leaves the list
}

// The demo rows walk the screens to their end: archives of two branches, boxes of both series, contract
// files in a box with their entries, and documents approved, rejected and waiting, with their scans' rows.
class DemoArquivo : public testsupport::DbTest {};

TEST_F(DemoArquivo, DemoCompleta)
{
    // The seed expects a value for ADMIN_SENHA_MD5. The checks below only count rows through the
    // owner's connection and never log in, so what is passed does not affect them.
    db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
    auto n = [&](const char *s) { return ownerValue(QString::fromUtf8(s)).toInt(); };
    EXPECT_EQ(n("select count(distinct idFilial) from arqArquivo"), 2);
    EXPECT_EQ(n("select count(distinct idSerieDocumental) from arqCaixa"), 2);
    // Contract 1 is left out of the count; the last query on documents also demands that it has
    // none.
    EXPECT_EQ(n("select count(*) from cntContrato where idCaixa is not null and idContrato <> 1"), 2);
    EXPECT_EQ(n("select count(*) from arqCaixaHistorico where flEntrada = 1"), 2);
    EXPECT_EQ(n("select count(*) from arqDocumentoArquivo where idCaixa is not null and flAprovado"), 1);
    // A document waiting for its audit is one in a box without an auditor. flAprovado alone would
    // not tell it apart from a rejected one.
    EXPECT_EQ(n("select count(*) from arqDocumentoArquivo where idCaixa is not null and idUsuarioAuditou is null"), 1);
    EXPECT_EQ(n("select count(*) from arqArquivoDigital"), 4);
    EXPECT_EQ(n("select count(*) from arqDocumentoArquivo where idContrato = 1"), 0);
    // the demo administrator sees the archives' branches and holds every code of the screens
    EXPECT_EQ(n("select count(*) from arqArquivo A where not exists (select 1 from segVisibilidadeFilial V"
                " where V.idUsuario = 1 and V.idFilial = A.idFilial)"), 0);
}

// The moving screen through its widgets: adhesions before 01/07/2012 never on the left, five selected and
// added (Ctrl+A, F5) with their count, and the history's "Contrato" search matching the number exactly.
TEST_F(ArquivoFisico, TelaDeMovimentoEHistorico)
{
    entra();
    arquivos(5, 1);
    caixas(idArquivo(QStringLiteral("005.001")), 1);
    // 906 gets the day before the cut-off date, the closest case that must be hidden. The new
    // contract's number, 10011, starts with 1001, so a search by prefix or by part of the number
    // would find it too.
    sql("update cntContrato set dtAdesao = '2012-06-30' where idContrato = 906;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)"
        " overriding system value values (910, 10011, 802, 5, 1, 1, '2013-01-01', 1)");
    TfrmCadContratoNaCaixa f;
    f.show();
    QApplication::processEvents();
    // Sorted by number and not as text, which would put 10011 right after 1001. 1003 is absent
    // because its branch is not visible, 1006 because of its adhesion date.
    EXPECT_EQ(LinhasDaLista(f.lstSemCaixa), (QStringList{QStringLiteral("1001 - MARIA"), QStringLiteral("1002 - MARIA"),
                                                         QStringLiteral("1004 - MARIA"), QStringLiteral("1005 - MARIA"),
                                                         QStringLiteral("10011 - JOSE")}));
    f.lstSemCaixa->setFocus();
    Tecla(f.lstSemCaixa, Qt::Key_A, Qt::ControlModifier);
    Tecla(f.lstSemCaixa, Qt::Key_F5);
    EXPECT_EQ(f.lblNaCaixa->text(), QStringLiteral("Contratos Nesta Caixa - Qtd : 5"));
    EXPECT_EQ(f.SemCaixa->rowCount(), 0);
    EXPECT_EQ(conta("select count(*) from arqCaixaHistorico where flEntrada = 1"), 5);

    TfrmHistoricoContratoCaixa h;
    h.show();
    h.edtTexto->setText(QStringLiteral("1001"));
    h.Localiza();
    ASSERT_EQ(h.lsv->topLevelItemCount(), 1);   // 10011 is not 1001
    EXPECT_EQ(h.lsv->topLevelItem(0)->text(6), QStringLiteral("Entrada"));
    // A quote in the search text must be treated as part of the value: no contract matches and the
    // list ends empty.
    h.edtTexto->setText(QStringLiteral("1001' or '1'='1"));
    h.Localiza();
    EXPECT_EQ(h.lsv->topLevelItemCount(), 0);
}

// The left list read a page at a time: contracts sharing a number across a page's end each shown once, in
// key order; a range clicked and added, one removed coming back in its place, and another regional's list.
TEST_F(ArquivoFisico, ListaSemCaixaEmPaginas)
{
    entra();
    arquivos(5, 1);
    caixas(idArquivo(QStringLiteral("005.001")), 1);
    // Contract 912 is inserted before 911 and both share number 1002 with 902, so their order in
    // the list has to come from the key, number and then id: 902, 911, 912. Contract 920 lies in
    // the other regional and should show only when that one is chosen.
    sql("insert into tbgRegional (idRegional, nmRegional) overriding system value values (2, 'REGIONAL SUL');"
        "insert into tbgFilial (idFilial, nmFilial, idRegional) overriding system value values (11, 'FILIAL ONZE', 2);"
        "insert into segVisibilidadeFilial (idUsuario, idFilial) values (7, 11);"
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (803, 'ANA');"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)"
        " overriding system value values (912, 1002, 803, 1234, 1, 1, '2013-01-01', 1), (911, 1002, 802, 7, 1, 1, '2013-01-01', 1),"
        " (920, 1003, 801, 11, 1, 1, '2013-01-01', 1)");
    // One contract is already in the box, so the total on the right is 4 after three are added. It
    // also keeps 1006 off the left list.
    arquivo::MudaCaixa({906}, conta("select idCaixa from arqCaixa"));

    TfrmCadContratoNaCaixa f;
    // Set before show(), which reads the first page. The first cut falls between two contracts
    // numbered 1002, where paging by number alone would skip or repeat some of them.
    f.SemCaixa->PrimeiraPagina = 2;   // pages of 2 and then 3: 1001 1002 | 1002 1002 1004 | 1005
    f.SemCaixa->MaiorPagina = 3;
    // blocks of two lines, two kept: the lines are read again, from the keys that bound them, as they are shown
    f.SemCaixa->LinhasPorBloco = 2;
    f.SemCaixa->BlocosGuardados = 2;
    f.resize(900, 600);
    f.show();
    RolaAteOFim(f.lstSemCaixa);
    EXPECT_FALSE(f.SemCaixa->canFetchMore(QModelIndex()));
    EXPECT_EQ(LinhasDaLista(f.lstSemCaixa), (QStringList{QStringLiteral("1001 - MARIA"), QStringLiteral("1002 - MARIA"),
                                                         QStringLiteral("1002 - JOSE"), QStringLiteral("1002 - ANA"),
                                                         QStringLiteral("1004 - MARIA"), QStringLiteral("1005 - MARIA")}));

    ClicaLinha(f.lstSemCaixa, 2);
    ClicaLinha(f.lstSemCaixa, 4, Qt::ShiftModifier);
    f.btnAdicionar->click();
    // The history follows the order of the list and not that of the ids, which would have put 904
    // first.
    EXPECT_EQ(ownerValue("select string_agg(idContrato::text, ',' order by idHistorico) from arqCaixaHistorico"
                         " where idContrato <> 906").toString(), QStringLiteral("911,912,904"));
    EXPECT_EQ(f.lblNaCaixa->text(), QStringLiteral("Contratos Nesta Caixa - Qtd : 4"));
    RolaAteOFim(f.lstSemCaixa);
    EXPECT_EQ(LinhasDaLista(f.lstSemCaixa), (QStringList{QStringLiteral("1001 - MARIA"), QStringLiteral("1002 - MARIA"),
                                                         QStringLiteral("1005 - MARIA")}));

    // Found by its text, as the test makes no assumption about the order of the right-hand list.
    const int linha1004 = LinhasDaLista(f.lstNaCaixa).indexOf(QStringLiteral("1004 - MARIA"));
    ASSERT_GE(linha1004, 0);
    ClicaLinha(f.lstNaCaixa, linha1004);
    Tecla(f.lstNaCaixa, Qt::Key_F6);
    RolaAteOFim(f.lstSemCaixa);
    // 1004 returns between 1002 and 1005, its place by key, and not at the end of the list.
    EXPECT_EQ(LinhasDaLista(f.lstSemCaixa), (QStringList{QStringLiteral("1001 - MARIA"), QStringLiteral("1002 - MARIA"),
                                                         QStringLiteral("1004 - MARIA"), QStringLiteral("1005 - MARIA")}));

    f.cbbRegional->setFocus();
    Tecla(f.cbbRegional, Qt::Key_Down);   // REGIONAL SUL
    ASSERT_EQ(f.cbbRegional->currentText(), QStringLiteral("REGIONAL SUL"));
    RolaAteOFim(f.lstSemCaixa);
    // Number 1003 also belongs to contract 903 of the first regional, in a branch the user does
    // not see. The single line here is contract 920.
    EXPECT_EQ(LinhasDaLista(f.lstSemCaixa), QStringList{QStringLiteral("1003 - MARIA")});
}

// A block dropped and shown again is read again between its keys: a contract boxed meanwhile leaves a blank
// line at its block's end, the lines after it keep their rows, and the blank line is not moved.
TEST_F(ArquivoFisico, ListaSemCaixaReleBlocoDescartado)
{
    entra();
    arquivos(5, 1);
    caixas(idArquivo(QStringLiteral("005.001")), 1);
    // Ten contracts, 5001 to 5010, join the five visible ones of the seed, which makes 15 lines or
    // five blocks of three.
    sql("insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)"
        " overriding system value select 2000 + g, 5000 + g, 802, 7, 1, 1, '2013-01-01', 1 from generate_series(1, 10) g");
    TfrmCadContratoNaCaixa f;
    // Only 6 of the 15 lines stay in memory at a time, so touching two other blocks is enough to
    // push the first one out.
    f.SemCaixa->LinhasPorBloco = 3;
    f.SemCaixa->BlocosGuardados = 2;
    f.resize(900, 600);
    f.show();
    RolaAteOFim(f.lstSemCaixa);
    const QStringList antes = LinhasDaLista(f.lstSemCaixa);
    ASSERT_EQ(antes.size(), 15);
    const int id = f.SemCaixa->idContrato(1);
    f.SemCaixa->idContrato(14);   // the last blocks read: the first one is dropped
    f.SemCaixa->idContrato(8);
    // Moves the contract without the screen taking part, as another user would, so the model still
    // counts 15 lines.
    arquivo::MudaCaixa({id}, conta("select idCaixa from arqCaixa"));
    QStringList esperadas = antes;
    // The block becomes 1001, 1004 and a blank, and 1005 stays at row 3. Closing the gap across
    // blocks would shift rows the view has already placed or selected.
    esperadas.removeAt(1);
    esperadas.insert(2, QString());
    EXPECT_EQ(LinhasDaLista(f.lstSemCaixa), esperadas);
    // A blank line has contract id 0, the value by which it can be told from a real one.
    EXPECT_EQ(f.SemCaixa->idContrato(2), 0);
    f.lstSemCaixa->setFocus();
    Tecla(f.lstSemCaixa, Qt::Key_A, Qt::ControlModifier);
    Tecla(f.lstSemCaixa, Qt::Key_F5);
    // The 14 contracts still on the left join the one boxed earlier. The blank line was selected
    // as well, yet adds nothing to the total.
    EXPECT_EQ(f.lblNaCaixa->text(), QStringLiteral("Contratos Nesta Caixa - Qtd : 15"));
    EXPECT_EQ(f.SemCaixa->rowCount(), 0);
}

// The server lists nothing to a user who may not move contracts between boxes, whatever the screen asks, and
// says why.
TEST_F(ArquivoFisico, ListaSemCaixaSoParaQuemMove)
{
    entra({102030201}, 9, QStringLiteral("caio"));
    arquivos(5, 1);
    caixas(idArquivo(QStringLiteral("005.001")), 1);
    TfrmCadContratoNaCaixa f;
    f.show();
    QApplication::processEvents();
    // This user sees branch 5 and its contracts, so the empty list comes from the missing code and
    // not from the branches.
    EXPECT_EQ(f.SemCaixa->rowCount(), 0);
    EXPECT_TRUE(msgs.texts().join('|').contains(QStringLiteral("Sem permissão para mover contratos entre caixas!")))
        << msgs.texts().join('|').toStdString();
    entra();
    // The same window is filled again after user 7 has logged in on the same connection, so the
    // right is checked at each reading and not once for the window.
    f.MontaSemCaixa();
    EXPECT_EQ(f.SemCaixa->rowCount(), 5);
}

// A long list shows its first page only, reads more as it is scrolled (End) and still takes every line with
// Ctrl+A once it has been read to its end.
TEST_F(ArquivoFisico, ListaSemCaixaLongaPreencheAoRolar)
{
    entra();
    arquivos(5, 1);
    caixas(idArquivo(QStringLiteral("005.001")), 1);
    sql("insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)"
        " overriding system value select 2000 + g, 5000 + g, 802, 7, 1, 1, '2013-01-01', 1 from generate_series(1, 600) g");
    TfrmCadContratoNaCaixa f;
    f.resize(900, 600);
    f.show();
    QApplication::processEvents();
    // Opening the window reads one page and no more, although 605 lines are available.
    EXPECT_EQ(f.SemCaixa->rowCount(), f.SemCaixa->PrimeiraPagina);
    f.lstSemCaixa->setFocus();
    Tecla(f.lstSemCaixa, Qt::Key_End);
    // One jump to the end brings in at least one more page. How many is left open, since it
    // depends on the page sizes and on the view's height.
    EXPECT_GT(f.SemCaixa->rowCount(), f.SemCaixa->PrimeiraPagina);
    RolaAteOFim(f.lstSemCaixa);
    const QStringList linhas = LinhasDaLista(f.lstSemCaixa);
    ASSERT_EQ(linhas.size(), 605);
    EXPECT_EQ(linhas.last(), QStringLiteral("5600 - JOSE"));
    // The selection covers the lines loaded so far, which is why the list is read to its end
    // first. Otherwise the total would stay below 605.
    Tecla(f.lstSemCaixa, Qt::Key_A, Qt::ControlModifier);
    Tecla(f.lstSemCaixa, Qt::Key_F5);
    EXPECT_EQ(f.lblNaCaixa->text(), QStringLiteral("Contratos Nesta Caixa - Qtd : 605"));
    EXPECT_EQ(f.SemCaixa->rowCount(), 0);
}

// The registries through their toolbars: alter disabled on opening, the delete notice only after the
// confirmation, and "Contratos" following its own code.
TEST_F(ArquivoFisico, CadastrosPelaBarra)
{
    entra();
    arquivos(5, 1);
    caixas(idArquivo(QStringLiteral("005.001")), 1);
    sql("update arqCaixa set dsCaixa = 'CONTRATOS DE 2020 DA FILIAL CINCO, PRATELEIRA DE CIMA'");
    {
        // The box is deleted in this block and the archive in the next one. The order matters,
        // because an archive that still has boxes cannot be deleted.
        TfrmCadCaixa f;
        f.show();
        EXPECT_FALSE(f.tbtAltera->isEnabled());
        EXPECT_TRUE(f.tbtExclui->isEnabled());
        EXPECT_FALSE(f.btnContratos->isEnabled());   // without 102030500
        // The summary is the first 30 characters of the description: "CONTRATOS DE 2020 DA FILIAL
        // " is 28 with its final space, and "CI" completes it.
        EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("dsResumo")).asString(), QStringLiteral("CONTRATOS DE 2020 DA FILIAL CI"));

        msgs.answers = {mrNo};
        f.tbtExclui->click();
        EXPECT_FALSE(msgs.texts().contains(QStringLiteral("Só pode excluir o último cdCaixa cadastrado...")));
        EXPECT_EQ(conta("select count(*) from arqCaixa"), 1);
        EXPECT_TRUE(f.tbtAltera->isEnabled());   // the base form's rule after a cancel

        msgs.answers = {mrYes};
        // Remembers how many messages there were, so that only those of this click are searched
        // and the question refused above is not found again.
        const int antes = msgs.texts().size();
        f.tbtExclui->click();
        const QStringList depois = msgs.texts().mid(antes);
        const int pergunta = depois.indexOf(QStringLiteral("Deseja realmente excluir este cadastro?"));
        const int aviso = depois.indexOf(QStringLiteral("Só pode excluir o último cdCaixa cadastrado..."));
        ASSERT_GE(pergunta, 0) << depois.join(QLatin1Char('|')).toStdString();
        EXPECT_GT(aviso, pergunta);
        EXPECT_EQ(conta("select count(*) from arqCaixa"), 0);
    }
    {
        TfrmCadArquivo f;
        f.show();
        EXPECT_FALSE(f.tbtAltera->isEnabled());
        // A new archive starts at its branch, which proposes the code; the code is read-only.
        f.tbtInclui->click();
        EXPECT_EQ(f.focusWidget(), f.cbbFilial);
        // Leaves the insert mode before deleting, so that the delete button acts on the existing
        // archive.
        f.tbtCancela->click();
        msgs.answers = {mrYes};
        const int antes = msgs.texts().size();
        f.tbtExclui->click();
        const QStringList depois = msgs.texts().mid(antes);
        EXPECT_GT(depois.indexOf(QStringLiteral("Só pode excluir o último cdArquivo cadastrado...")),
                  depois.indexOf(QStringLiteral("Deseja realmente excluir este cadastro?")));
        // indexOf gives -1 for a missing text, so the comparison above would also hold if the
        // question had never been asked. This line rules that out.
        EXPECT_GE(depois.indexOf(QStringLiteral("Deseja realmente excluir este cadastro?")), 0);
        EXPECT_EQ(conta("select count(*) from arqArquivo"), 0);
    }
    entra(kTodos + QList<int>{102030500}, 8, QStringLiteral("bia"));
    TfrmCadCaixa f;
    f.show();
    EXPECT_TRUE(f.btnContratos->isEnabled());
}

// The archiving dialog's own checks through its widgets: prompts on opening, the box and the files asked
// for, the box's description, the chosen box kept, and Cancel.
TEST_F(ArquivamentoDocumentos, DialogoDeArquivamento)
{
    sql(QStringLiteral("update arqCaixa set dsCaixa = 'PRATELEIRA 1' where idCaixa = %1").arg(caixa));
    TfrmEditaArquivoDocumento d;
    // Takes the place of the file chooser, which would block the test waiting for a user. The test
    // makes no file at this path; the dialog only has to list it.
    d.EscolheArquivo = [] { return QStringLiteral("/tmp/digitalizado.pdf"); };
    d.show();
    ASSERT_EQ(d.cbbFilial->count(), 2);   // the prompt and the one archive of branch 5
    EXPECT_EQ(d.cbbFilial->itemText(0), QStringLiteral("-- SELECIONE UMA FILIAL --"));
    EXPECT_EQ(d.cbbCaixa->count(), 1);
    EXPECT_EQ(d.cbbCaixa->itemText(0), QStringLiteral("-- SELECIONE UMA CAIXA --"));

    // The checks run in order: box first, files second. Both are missing at this point, and only
    // the box is mentioned.
    d.btnOK->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione uma caixa."));
    EXPECT_TRUE(d.isVisible());

    d.cbbFilial->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user,
    // and the boxes are loaded in answer to it. The box combo below needs no such help, as its
    // description follows the index itself.
    emit d.cbbFilial->activated(1);
    ASSERT_EQ(d.cbbCaixa->count(), 2);
    EXPECT_EQ(d.cbbCaixa->currentIndex(), 0);
    d.cbbCaixa->setCurrentIndex(1);
    EXPECT_EQ(d.edtDescricao->text(), QStringLiteral("PRATELEIRA 1"));
    d.btnOK->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("É necessário anexar o(s) arquivo(s) digital(is) do documento"));
    EXPECT_TRUE(d.isVisible());
    // Going back to the prompt clears the description, so the text of a box no longer chosen does
    // not stay on the screen. The box is then selected again, because OK needs it.
    d.cbbCaixa->setCurrentIndex(0);
    EXPECT_TRUE(d.edtDescricao->text().isEmpty());
    d.cbbCaixa->setCurrentIndex(1);

    d.btnAdicionar->click();
    d.btnAdicionar->click();
    // The same path added twice is kept twice: the dialog does not filter duplicates.
    EXPECT_EQ(d.Arquivos(), (QStringList{QStringLiteral("/tmp/digitalizado.pdf"), QStringLiteral("/tmp/digitalizado.pdf")}));
    d.btnOK->click();
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.idCaixa, caixa);

    TfrmEditaArquivoDocumento c;
    c.show();
    c.btnCancelar->click();
    EXPECT_EQ(c.result(), 2);
    // The dialog only collects the box and the files. Archiving is left to the caller, so even the
    // confirmed dialog above wrote no document.
    EXPECT_EQ(conta("select count(*) from arqDocumentoArquivo"), 0);
}

// The box view's buttons follow their codes.
TEST_F(ArquivamentoDocumentos, VisualizaCaixaPelosCodigos)
{
    // Only two codes are given, and the two buttons expected to be enabled are the ones for
    // auditing and printing.
    entra({102030531, 102030532}, 8, QStringLiteral("bia"));
    sql("insert into segVisibilidadeFilial (idUsuario, idFilial) values (8, 5) on conflict do nothing");
    TfrmVisualizaCaixa v;
    v.idCaixa = caixa;
    v.show();
    EXPECT_TRUE(v.btnAuditar->isEnabled());
    EXPECT_TRUE(v.btnImprimir->isEnabled());
    EXPECT_FALSE(v.btnVerArquivos->isEnabled());
    EXPECT_FALSE(v.btnIncluirContrato->isEnabled());
}

// The management's filter page: the status drop-down, the date fields and the saved statement; then the
// request viewers opened by a double click on the list.
TEST_F(ArquivamentoDocumentos, GerenciamentoFiltrosEVisualizadores)
{
    // One attended request per contract, each with a different operation, because the operation
    // decides which viewer opens. Contract 905 is the only one with status 2. Nothing is archived
    // in this test, so the list holds requests only.
    sql("insert into cntStatus (idStatus, nmStatus) values (2, 'CANCELADO') on conflict do nothing;"
        "update cntContrato set idStatus = 2 where idContrato = 905;"
        "insert into cpdOperacao (idOperacao, nmOperacao) values (3, 'ALTERAÇÃO CONTRATUAL'), (4, 'SEGUNDA VIA'),"
        " (7, 'VENDA'), (10, 'ADITIVO'), (12, 'OUTRA') on conflict (idOperacao) do nothing;"
        "insert into cpdSolicitacao (idSolicitacao, dtSolicitacao, dtAtendida, idContrato, idOperacao) overriding system value values"
        " (601, '2024-01-10', '2024-01-11', 901, 3), (602, '2024-01-31 23:59', '2024-02-01', 902, 4),"
        " (603, '2024-02-01', '2024-02-02', 904, 7), (604, '2024-03-01', '2024-03-02', 905, 10),"
        " (605, '2024-03-05', '2024-03-06', 906, 12)");
    QTemporaryDir pasta;
    // The screen saves its statement in the folder named by this setting. A temporary folder keeps
    // the files apart and is removed with the object.
    local->Ini->WriteString(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL"), pasta.path());

    TfrmGerenciamentoDeDocumentos g;
    g.show();
    EXPECT_TRUE(g.edtStatus->isReadOnly());
    EXPECT_FALSE(g.clbStatus->isVisible());
    g.btnStatus->click();
    ASSERT_TRUE(g.clbStatus->isVisible());
    ASSERT_EQ(g.clbStatus->count(), 2);
    EXPECT_EQ(g.clbStatus->item(0)->text(), QStringLiteral("ATIVO"));
    EXPECT_EQ(g.clbStatus->item(0)->checkState(), Qt::Unchecked);
    g.clbStatus->item(0)->setCheckState(Qt::Checked);
    g.btnStatus->click();   // closes it
    EXPECT_FALSE(g.clbStatus->isVisible());
    EXPECT_EQ(g.edtStatus->text(), QStringLiteral("ATIVO"));
    g.btnStatus->click();
    g.clbStatus->item(1)->setCheckState(Qt::Checked);
    // The event is sent by hand, so the list closes as it would when the focus moves away, without
    // depending on real window focus during the test.
    QFocusEvent sai(QEvent::FocusOut);
    QApplication::sendEvent(g.clbStatus, &sai);   // leaving the check list
    EXPECT_FALSE(g.clbStatus->isVisible());
    EXPECT_EQ(g.edtStatus->text(), QStringLiteral("ATIVO, CANCELADO"));
    g.clbStatus->item(1)->setCheckState(Qt::Unchecked);

    g.edtDe->setText(QStringLiteral("01/01/2024"));
    g.edtAte->setText(QStringLiteral("31/01/2024"));
    g.btnVisualizar->click();
    auto contratos = [&] {
        QStringList l;
        for (int i = 0; i < g.lsv->model()->rowCount(); ++i)
            l << g.lsv->model()->index(i, 3).data().toString();
        return l.join(QLatin1Char(','));
    };
    EXPECT_EQ(contratos(), QStringLiteral("1001,1002"));   // "Até:" keeps 31/01 23:59
    const QStringList salvos = QDir(pasta.path()).entryList({QStringLiteral("*GerenciamentoDeDocumentos.SQL")});
    // The list has been queried once so far, so exactly one statement should have been saved.
    ASSERT_EQ(salvos.size(), 1);
    QFile sqlSalvo(pasta.filePath(salvos[0]));
    ASSERT_TRUE(sqlSalvo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(sqlSalvo.readAll().contains("arqDocumentoArquivo"));

    g.edtAte->setText(QStringLiteral("31/02/2024"));
    g.btnVisualizar->click();
    // 31 February does not exist. The message has to quote the text typed, rather than the date
    // being moved to a real day.
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("31/02/2024"))) << msgs.last().toStdString();

    // only ATIVO checked: 1005 (CANCELADO) stays out
    g.edtDe->clear();
    g.edtAte->clear();
    g.btnVisualizar->click();
    EXPECT_EQ(contratos(), QStringLiteral("1001,1002,1004,1006"));

    // With no status checked the filter is dropped and the cancelled contract comes back; it does
    // not mean "no status at all". The result is asserted because the double clicks below rely on
    // these row numbers.
    g.clbStatus->item(0)->setCheckState(Qt::Unchecked);
    g.btnVisualizar->click();
    ASSERT_EQ(contratos(), QStringLiteral("1001,1002,1004,1005,1006"));

    g.PermissaoAtendimentoCPD = true;
    // The press comes first because the view accepts a double click only on the row last pressed;
    // otherwise it treats it as a plain press and opens nothing.
    auto duploClique = [&](int linha) {
        const QModelIndex item = g.lsv->model()->index(linha, 3);
        g.lsv->scrollTo(item);
        const QRect r = g.lsv->visualRect(item);
        const QPoint p = r.center();
        QMouseEvent aperta(QEvent::MouseButtonPress, p, g.lsv->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g.lsv->viewport(), &aperta);
        QMouseEvent duplo(QEvent::MouseButtonDblClick, p, g.lsv->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g.lsv->viewport(), &duplo);
    };
    // Viewers open as separate windows, so the test compares the visible top-level windows before
    // and after a double click to find the new one.
    auto abertas = [] {
        QList<QWidget *> l;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                l << w;
        return l;
    };
    // Rows 0 to 3 carry operations 3, 4, 7 and 10, and each must open a different form. If the new
    // window has another type, the cast gives null and the check fails.
    const struct {
        int linha;
        std::function<bool(QWidget *)> confere;
    } casos[] = {
        {0, [](QWidget *w) {
             auto *v = dynamic_cast<TfrmNovaVisualizacaoContratual *>(w);
             return v && v->flGerenciamentoDeDocumento && v->idSolicitacao == 601 && v->height() == 460;
         }},
        {1, [](QWidget *w) {
             // This form receives the contract's number in its search field, while the other three
             // receive the request's id.
             auto *v = dynamic_cast<TfrmImpContrato *>(w);
             return v && v->edtLocaliza->text() == QStringLiteral("1002");
         }},
        {2, [](QWidget *w) {
             auto *v = dynamic_cast<TfrmVisualizaPreContrato *>(w);
             return v && v->flGerenciamentoDeDocumento && v->idSolicitacao == 603 && v->width() == 788;
         }},
        {3, [](QWidget *w) {
             auto *v = dynamic_cast<TfrmVisualizaVendaAditivo *>(w);
             return v && v->flGerenciamentoDeDocumento && v->idSolicitacao == 604;
         }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linha);
        const QList<QWidget *> antes = abertas();
        duploClique(c.linha);
        QList<QWidget *> novas;
        for (QWidget *w : abertas())
            if (!antes.contains(w))
                novas << w;
        // Exactly one window must have appeared. None, or a second one behind it, ends the test
        // before the list is indexed.
        ASSERT_EQ(novas.size(), 1) << msgs.last().toStdString();
        EXPECT_TRUE(c.confere(novas[0]));
        // Closed so that it is no longer visible when the windows are listed for the next row.
        novas[0]->close();
    }
    const QList<QWidget *> antes = abertas();
    duploClique(4);
    EXPECT_EQ(abertas().size(), antes.size());   // operation 12 opens nothing
}

// The management's list read two rows at a time: rows sharing a contract number (two contracts), a request
// (listed by it and by its two sales) each shown once and in the whole list's order across the pages' ends;
// the filters hold on every page, and a row of a later page is opened and undone.
TEST_F(ArquivamentoDocumentos, GerenciamentoEmPaginas)
{
    // Request 703 is listed once for itself and once for each of its two sales, and contracts 902
    // and 912 share number 1002. The sales are inserted as 82 and then 81, so their order in the
    // list cannot come from the order of insertion.
    sql("insert into cpdOperacao (idOperacao, nmOperacao) values (3, 'ALTERAÇÃO CONTRATUAL'), (7, 'VENDA')"
        " on conflict (idOperacao) do nothing;"
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (803, 'ANA');"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)"
        " overriding system value values (912, 1002, 803, 7, 1, 1, '2013-01-01', 1);"
        "insert into cpdSolicitacao (idSolicitacao, dtSolicitacao, dtAtendida, idContrato, idOperacao) overriding system value values"
        " (701, '2024-01-10', '2024-01-11', 902, 3), (702, '2024-01-12', '2024-01-13', 912, 3),"
        " (703, '2024-01-14', '2024-01-15', 904, 7), (704, '2024-01-16', '2024-01-17', 901, 3);"
        "insert into comVenda (idVenda, cdContrato, idSolicitacao, nmCliente) overriding system value values"
        " (82, 1004, 703, 'OUTRO'), (81, 1004, 703, 'OUTRO')");
    arquivo::TArquivamento arq(local->Armazenamento());
    const int doc = arq.ArquivaDocumento(901, 0, caixa, {arquivo(QStringLiteral("a.pdf"), "1")});

    TfrmGerenciamentoDeDocumentos g;
    // Pages of two rows cut the seven rows after the second, fourth and sixth, so both the pair
    // numbered 1002 and the group of request 703 have to be kept whole and in order across the
    // pages.
    g.Modelo->PrimeiraPagina = 2;
    g.Modelo->MaiorPagina = 2;
    local->Ini->WriteString(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL"), QString());
    g.show();
    g.lsv->setFixedHeight(70);   // a row or two in sight: the grid reads no more than it shows
    g.btnVisualizar->click();
    ASSERT_GT(g.Modelo->rowCount(), 0);
    // Fewer than the seven rows: with so little height the grid has not read the whole list.
    EXPECT_LT(g.Modelo->rowCount(), 7);
    // Writes out the fields that together tell the rows apart. Origin 1 is the holder's archived
    // contract, 2 a request and 3 a sale of a request; without the sale's id the last two rows
    // would look equal.
    auto linhas = [&] {
        QStringList l;
        for (int i = 0; i < g.Modelo->rowCount(); ++i) {
            const arquivo::TLinhaGerenciamento &r = g.Modelo->Linha(i);
            l << QStringLiteral("%1:%2:%3:%4:%5").arg(r.cdContrato).arg(r.idSolicitacaoCPD).arg(r.idContrato).arg(r.nrOrigem).arg(r.idVenda);
        }
        return l;
    };
    g.lsv->setFocus();
    // Seven rows at two per page are four pages, so ten presses are more than enough, and the
    // limit stops a model that never reaches its end.
    for (int vez = 0; vez < 10 && g.Modelo->canFetchMore(QModelIndex()); ++vez)
        Tecla(g.lsv, Qt::Key_End);
    EXPECT_FALSE(g.Modelo->canFetchMore(QModelIndex()));
    const QStringList todas{QStringLiteral("1001:0:901:1:0"),   QStringLiteral("1001:704:901:2:0"), QStringLiteral("1002:701:902:2:0"),
                            QStringLiteral("1002:702:912:2:0"), QStringLiteral("1004:703:904:2:0"), QStringLiteral("1004:703:904:3:81"),
                            QStringLiteral("1004:703:904:3:82")};
    EXPECT_EQ(linhas(), todas);
    QStringList inteira;
    for (const auto &r : arquivo::ListaGerenciamento({}, 7))
        inteira << QStringLiteral("%1:%2:%3:%4:%5").arg(r.cdContrato).arg(r.idSolicitacaoCPD).arg(r.idContrato).arg(r.nrOrigem).arg(r.idVenda);
    // The unpaged reading must give the same rows in the same order, so the fixed list above is
    // checked against both ways of reading.
    EXPECT_EQ(inteira, todas);

    g.edtContrato->setText(QStringLiteral("1002"));
    Tecla(g.edtContrato, Qt::Key_Return);
    RolaAteOFim(g.lsv);
    // Rows 2 and 3 are the two contracts numbered 1002. They come from different contracts, so the
    // filter goes by number and not by id.
    EXPECT_EQ(linhas(), todas.mid(2, 2));
    g.edtContrato->clear();
    g.btnVisualizar->click();
    RolaAteOFim(g.lsv);
    ASSERT_EQ(g.Modelo->rowCount(), 7);

    // a sale's row of the last page opens its request
    g.PermissaoAtendimentoCPD = true;
    g.lsv->scrollTo(g.lsv->model()->index(6, 3));
    const QPoint p = g.lsv->visualRect(g.lsv->model()->index(6, 3)).center();
    QMouseEvent aperta(QEvent::MouseButtonPress, p, g.lsv->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.lsv->viewport(), &aperta);
    QMouseEvent duplo(QEvent::MouseButtonDblClick, p, g.lsv->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.lsv->viewport(), &duplo);
    // The new window is searched by type this time, and stays null if the double click opened
    // something else or nothing.
    TfrmVisualizaPreContrato *visor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = dynamic_cast<TfrmVisualizaPreContrato *>(w); v && v->isVisible())
            visor = v;
    ASSERT_TRUE(visor) << msgs.last().toStdString();
    EXPECT_EQ(visor->idSolicitacao, 703);
    visor->close();

    // the holder's archived contract, undone: the list is read again from its first page, without it
    ClicaLinha(g.lsv, 0);
    g.btnDesfazer->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Operação concluída!"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from arqDocumentoArquivo where idDocumentoArquivo = %1").arg(doc)), 0);
    // Two rows is one page: the list started again and did not just drop the line from the seven
    // already loaded.
    EXPECT_EQ(g.Modelo->rowCount(), 2);
    RolaAteOFim(g.lsv);
    // The first row is gone, but 1001 still appears with request 704, which is a row of its own
    // and does not depend on the archived contract.
    EXPECT_EQ(linhas(), todas.mid(1));
}
