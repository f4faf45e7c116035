/*
 * Works the person, street, CEP and small-table registries as a user would, then reads the
 * database back and compares the recorded messages. The fixtures sign in, fix the server date and
 * seed rows under known keys, moving the sequences past those keys where the windows will insert
 * more. Dialogs that open modally are handled by a callback queued just before the call that opens
 * them. Several tests keep one window through a refused save and a corrected one, so their steps
 * depend on each other. The last test uses no fixture and sets up its own Local.
 */
#include "tests/support/PgFixture.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MessageRecorder.h"
#include "registries/tabelas/frmCadEstadoCivil.h"
#include "registries/tabelas/frmCadGenero.h"
#include "registries/enderecos/frmCadLogradouro.h"
#include "registries/pessoas/frmCadPessoaFisica.h"
#include "registries/pessoas/frmAtualizaCPF.h"
#include "registries/enderecos/frmCadastraCEP.h"
#include "registries/pessoas/frmPessoaJaCadastrada.h"
#include "registries/pessoas/frmExclusaoDeDadosPessoais.h"
#include "registries/enderecos/frmLogradourosSemelhantes.h"
#include "registries/pessoas/frmUltimoDesejo.h"
#include "core/ui/DataGrid.h"
#include "registries/pessoas/frmCadPessoaJuridica.h"
#include "registries/empresas/frmCadCedente.h"
#include "core/Local.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/db/BuscaPorChaves.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// Runs f on the modal dialog of type T once it is shown (inside its own event loop).
template <class T> void QuandoAbrir(std::function<void(T *)> f)
{
    // A zero timer fires at the next turn of an event loop, here the one the modal dialog starts.
    // Queue it right before the opening call: events processed in between would run it with no
    // dialog up. The cast gives null both for no dialog and for one of another type, so either
    // fails the assertion. f is copied into the lambda because this function has returned by then.
    QTimer::singleShot(0, [f] {
        T *d = qobject_cast<T *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        f(d);
    });
}

} // namespace

// Signed-in user, server date and three genders shared by the screen tests; genders 1 and 2 are
// fixed by the system and 3 isn't.
class Telas_ : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The registries' codes; "Gerar Boletos" of the contract window, which opens the CEP dialog; the cash
        // desk, which opens the CPF dialog for a holder.
        entraComo(990, QStringLiteral("admin"),
                  {102022000, 102022001, 102022002, 102022005, 102025000, 102025001, 102025002, 102025005, 102014000,
                   102014001, 102014002, 102014005, 102030130, 114000037, 109000012, 103010000});
        // A set date keeps anything reckoned from the server's clock the same on whatever day the
        // tests run.
        Local->dtServidor = QDateTime(QDate(2026, 12, 14), QTime(8, 0));
        sql("insert into TbgGenero (idGenero, dsGenero, flSistema) overriding system value values"
            " (1, 'Masculino', true), (2, 'Feminino', true), (3, 'Outro', false)");
        // Inserting explicit keys doesn't move the sequence. With 3 marked as used, the next
        // generated key is 4; otherwise it would start again at a key already taken.
        sql("select setval(pg_get_serial_sequence('tbggenero', 'idgenero'), 3)");
    }
    // Reads one value from the column called v, so every query passed in has to give its result
    // that alias.
    QVariant v(const QString &sqlText) { return Local->Volte(sqlText, QStringLiteral("v")); }
    MessageRecorder msgs;
};

TEST_F(Telas_, EveryScreenIsRegisteredUnderItsClassName)
{
    // existe only asks whether the name is registered and builds nothing; the one screen built
    // below is owned by the unique_ptr.
    for (const char *c : {"TfrmCadPessoaFisica", "TfrmCadPessoaJuridica", "TfrmCadEstadoCivil", "TfrmCadProfissao",
                          "TfrmCadReligiao", "TfrmCadTipoAposentadoria", "TfrmCadParentesco", "TfrmCadGenero", "TfrmCadStatus",
                          "TfrmCadMotivoCompra", "TfrmCadUltimaPublicidade", "TfrmCadRamoDeAtividade",
                          "TfrmExclusaoDeDadosPessoais", "TfrmCadRegiao", "TfrmCadEstado", "TfrmCadCidade", "TfrmCadBairro",
                          "TfrmCadDistrito", "TfrmCadLogradouro"})
        EXPECT_TRUE(Telas::existe(QString::fromLatin1(c))) << c;
    // A registry without codes of its own is guarded by its menu code.
    std::unique_ptr<QWidget> religiao(Telas::cria(QStringLiteral("TfrmCadReligiao")));
    auto *r = qobject_cast<TfrmCad *>(religiao.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Tag(r->tbtInclui), 102027000);
    EXPECT_EQ(Tag(r->tbtExclui), 102027000);
}

// A screen is named after its class; a table's usual procedures are named after the table, and a screen
// whose procedures are named otherwise keeps its own.
TEST_F(Telas_, ScreensNamedAfterTheClassWriteThroughTheTablesProcedures)
{
    struct Caso { const char *classe, *nome, *inclui, *altera, *exclui; };
    // The usual name is a prefix plus the table: tbgReligiao gives SPItbgReligiao, SPUtbgReligiao
    // and SPDtbgReligiao. The city is the exception: its include and alter procedures end in 2,
    // while its delete keeps the usual name.
    const Caso casos[] = {
        {"TfrmCadReligiao", "frmCadReligiao", "SPItbgReligiao", "SPUtbgReligiao", "SPDtbgReligiao"},
        {"TfrmCadStatus", "frmCadStatus", "SPIcntStatus", "SPUcntStatus", "SPDcntStatus"},
        {"TfrmCadRamoDeAtividade", "frmCadRamoDeAtividade", "SPItbgRamoDeAtividade", "SPUtbgRamoDeAtividade",
         "SPDtbgRamoDeAtividade"},
        {"TfrmCadParentesco", "frmCadParentesco", "SPItbgParentesco", "SPUtbgParentesco", "SPDtbgParentesco"},
        {"TfrmCadRegiao", "frmCadRegiao", "SPItbgRegiao", "SPUtbgRegiao", "SPDtbgRegiao"},
        {"TfrmCadCidade", "frmCadCidade", "SPItbgCidade2", "SPUtbgCidade2", "SPDtbgCidade"},
    };
    for (const Caso &c : casos) {
        std::unique_ptr<QWidget> w(Telas::cria(QString::fromLatin1(c.classe)));
        auto *f = qobject_cast<TfrmCad_SP *>(w.get());
        ASSERT_NE(f, nullptr) << c.classe;
        EXPECT_EQ(f->objectName(), QString::fromLatin1(c.nome));
        EXPECT_EQ(f->SPI.procName(), QString::fromLatin1(c.inclui)) << c.classe;
        EXPECT_EQ(f->SPU.procName(), QString::fromLatin1(c.altera)) << c.classe;
        EXPECT_EQ(f->SPD.procName(), QString::fromLatin1(c.exclui)) << c.classe;
    }
    TfrmCadCedente cedente;
    EXPECT_EQ(cedente.objectName(), QStringLiteral("frmCadCedente"));
    EXPECT_EQ(cedente.SPU.procName(), QStringLiteral("SPUtbgCedente"));
}

// The name search of a small table ignores accents; a second search looks in its own column.
TEST_F(Telas_, AuxiliaryTableSearchesByNameAndByItsOwnColumn)
{
    sql("insert into TbgReligiao (nmReligiao, dsCerimonial) values ('Católica', 'Missa'), ('Budista', 'Meditação')");
    std::unique_ptr<QWidget> w(Telas::cria(QStringLiteral("TfrmCadReligiao")));
    auto *f = qobject_cast<TfrmCad_SP *>(w.get());
    ASSERT_NE(f, nullptr);
    // The code of this screen isn't among those the fixture grants, so it is read from the include
    // button and added before the window is shown.
    Local->Permissoes << QString::number(Tag(f->tbtInclui));
    f->show();
    // item is the position in the search combo, linhas the number of rows expected.
    struct Busca { int item; const char *texto; int linhas; };
    // Item 0 reads the name, so "Catol" finds "Católica". Item 1 reads the ceremonial, so "Medita"
    // finds "Meditação" while "Catol", present only in a name, finds nothing.
    for (const Busca &b : {Busca{0, "Catol", 1}, Busca{0, "Xintoísta", 0}, Busca{1, "Medita", 1}, Busca{1, "Catol", 0}}) {
        f->cmbLocalizaPor->setCurrentIndex(b.item);
        f->EdtTextoLocaliza->setText(QString::fromUtf8(b.texto));
        f->BtnLocaliza->click();
        EXPECT_EQ(f->QRY.recordCount(), b.linhas) << b.item << " " << b.texto;
    }
    // Two of the searches find no row, and even those must stay silent.
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST_F(Telas_, PersonIncludedWithLastWishesStoresThemUnderTheNewKey)
{
    // Held in a QPointer so that the delete at the end does nothing if the window has already
    // gone.
    QPointer<TfrmCadPessoaFisica> frm = new TfrmCadPessoaFisica;
    frm->show();
    frm->tbtIncluiClick();
    ASSERT_EQ(frm->GetOp(), TOperacao::i);
    EXPECT_EQ(frm->cmbGenero->currentData().toInt(), 1);
    frm->EdtNmPessoa->setText(QStringLiteral("Pessoa da Tela"));
    frm->EdtCdCPF->setText(QStringLiteral("52601815906"));

    // Queued before btnUltimoDesejoClick, which opens the dialog. The name it shows is the one
    // just typed, as the person has no row yet.
    QuandoAbrir<TfrmUltimoDesejo>([](TfrmUltimoDesejo *d) {
        EXPECT_EQ(d->lblNmPessoa->text(), QStringLiteral("Pessoa da Tela"));
        d->edtMusica->setText(QStringLiteral("Ave Maria"));
        d->btnSalvarUltimoDesejoClick();
    });
    frm->btnUltimoDesejoClick();
    // The wishes wait in the window until the person is saved, since their row needs the person's
    // key.
    EXPECT_EQ(v("select count(*) v from tbgUltimoDesejo").toInt(), 0) << "nothing stored before the person exists";

    frm->tbtGravaClick();
    // The key is filled in by the save. It has to be asserted first because the queries below are
    // built from it.
    ASSERT_GT(frm->ChaveID, 0) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(v(QStringLiteral("select dsMusica v from tbgUltimoDesejo where idPessoa = %1").arg(frm->ChaveID)).toString(),
              QStringLiteral("Ave Maria"));
    EXPECT_TRUE(v(QStringLiteral("select idEstadoCivil v from tbgPessoaFisica where idPessoa = %1").arg(frm->ChaveID)).isNull())
        << "an untouched marital status stores nothing";
    delete frm;
}

// The person and the wishes typed while including are one save: a refused wish leaves no person
// either, the reason is shown, and the typing stays for the next try.
TEST_F(Telas_, PersonAndLastWishesAreSavedTogetherOrNotAtAll)
{
    // Replaces the procedure with one that turns down the music "RECUSA" by a notice and a return
    // of -1, and stores any other text. A notice doesn't abort the transaction in PostgreSQL, so a
    // person written earlier in the same save disappears only if the caller rolls back on the -1.
    // Keep the parameter types as they are: with different ones this would create a second
    // overload instead of replacing the procedure.
    sql(R"(create or replace function SPItbgUltimoDesejo(
        p_idPessoa integer, p_dtRegistro timestamp, p_dtAviso timestamp, p_nmPessoaAvisada varchar, p_dsMusica varchar,
        p_dsRoupa varchar, p_dsCemiterio varchar, p_dsPessoaVelorio varchar, p_dsPadre varchar, p_dsFlores varchar,
        p_dsMensagem varchar, p_dsVelorio varchar, p_dsOracao varchar, p_dsOutros varchar, inout p_Retorno integer default null)
        language plpgsql as $$ begin
          if p_dsMusica = 'RECUSA' then
            raise notice 'Último desejo recusado.' using errcode = 'QV001';
            p_Retorno := -1; return;
          end if;
          insert into tbgUltimoDesejo (idPessoa, dsMusica) values (p_idPessoa, p_dsMusica);
        end $$)");
    // Only prepares the answer; the click on btnUltimoDesejo that follows each use is what opens
    // the dialog.
    auto desejo = [](const QString &musica) {
        QuandoAbrir<TfrmUltimoDesejo>([musica](TfrmUltimoDesejo *d) {
            d->edtMusica->setText(musica);
            d->btnSalvar->click();
        });
    };
    QPointer<TfrmCadPessoaFisica> frm = new TfrmCadPessoaFisica;
    frm->show();
    frm->tbtInclui->click();
    frm->EdtNmPessoa->setText(QStringLiteral("Pessoa Desejosa"));
    desejo(QStringLiteral("RECUSA"));
    frm->btnUltimoDesejo->click();
    frm->tbtGrava->click();
    // The general failure line comes first and the text of the notice after it, so the user sees
    // the reason.
    EXPECT_EQ(msgs.last(), QStringLiteral("Tentativa de Inserir falhou!\r\rÚltimo desejo recusado."));
    EXPECT_EQ(v("select count(*) v from tbgPessoa where nmPessoa = 'Pessoa Desejosa'").toInt(), 0);
    EXPECT_EQ(v("select count(*) v from tbgUltimoDesejo").toInt(), 0);
    EXPECT_EQ(frm->GetOp(), TOperacao::i);
    EXPECT_EQ(frm->EdtNmPessoa->text(), QStringLiteral("Pessoa Desejosa"));

    // The window is still including and the name is still typed, so correcting the wish alone is
    // enough for the second save.
    desejo(QStringLiteral("Ave Maria"));
    frm->btnUltimoDesejo->click();
    frm->tbtGrava->click();
    // Exactly one person: the refused save left nothing behind and the second wrote once.
    ASSERT_EQ(v("select count(*) v from tbgPessoa where nmPessoa = 'Pessoa Desejosa'").toInt(), 1) << msgs.last().toStdString();
    EXPECT_EQ(v(QStringLiteral("select dsMusica v from tbgUltimoDesejo where idPessoa = %1").arg(frm->ChaveID)).toString(),
              QStringLiteral("Ave Maria"));
    delete frm;
}

// A name or RG pasted longer than the registry keeps is not cut: saving refuses it with a message.
TEST_F(Telas_, PersonNameAndRgLongerThanKeptAreRefusedNotCut)
{
    QPointer<TfrmCadPessoaFisica> frm = new TfrmCadPessoaFisica;
    frm->show();
    frm->tbtIncluiClick();
    const QString longo = QString(200, QLatin1Char('N'));
    frm->EdtNmPessoa->setText(longo);
    // Shows that the edit doesn't shorten the text by itself, so the refusal below comes from the
    // save.
    EXPECT_EQ(frm->EdtNmPessoa->text(), longo) << "the edit keeps what was typed";
    frm->EdtCdCPF->setText(QStringLiteral("52601815906"));
    frm->tbtGravaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("O Nome pode ter no máximo 60 letras!"));
    EXPECT_EQ(frm->GetOp(), TOperacao::i);
    // Exactly 60 letters pass, and the save goes on to the RG, where 51 characters are one too
    // many. Each limit is thus tried on both sides.
    frm->EdtNmPessoa->setText(QString(60, QLatin1Char('N')));
    frm->EdtCdRG->setText(QString(51, QLatin1Char('7')));
    frm->tbtGravaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("O RG pode ter no máximo 50 caracteres!"));
    EXPECT_EQ(v("select count(*) v from tbgPessoaFisica").toInt(), 0);
    frm->EdtCdRG->setText(QString(50, QLatin1Char('7')));
    frm->tbtGravaClick();
    ASSERT_GT(frm->ChaveID, 0) << msgs.texts().join('|').toStdString();
    // Name and RG are read back as one text, 60 letters, a slash and 50 digits, so a cut in either
    // would show.
    EXPECT_EQ(v(QStringLiteral("select P.nmPessoa || '/' || PF.cdRG v from tbgPessoa P join tbgPessoaFisica PF using (idPessoa)"
                               " where P.idPessoa = %1").arg(frm->ChaveID)).toString(),
              QString(60, QLatin1Char('N')) + QLatin1Char('/') + QString(50, QLatin1Char('7')));
    delete frm;
}

TEST_F(Telas_, PersonSaveStopsAtTheFirstFailedCheck)
{
    QPointer<TfrmCadPessoaFisica> frm = new TfrmCadPessoaFisica;
    // With this flag the save also demands a telephone; the tests above save a person without one
    // and leave the flag alone.
    frm->IncluiTitular = true;
    frm->show();
    frm->tbtIncluiClick();
    // Name, RG and CPF are all filled in, so the missing telephone is what stops the save.
    frm->EdtNmPessoa->setText(QStringLiteral("Titular"));
    frm->EdtCdRG->setText(QStringLiteral("123"));
    frm->EdtCdCPF->setText(QStringLiteral("52601815906"));
    frm->tbtGravaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informar pelo menos um telefone pra Contato!"));
    EXPECT_EQ(frm->GetOp(), TOperacao::i);
    EXPECT_EQ(v("select count(*) v from tbgPessoaFisica").toInt(), 0);
    delete frm;
}

TEST_F(Telas_, DuplicateMaritalStatusRefusedWithoutCaseOrAccent)
{
    sql("insert into TbgEstadoCivil (dsEstadoCivil) values ('Viúvo')");
    QPointer<TfrmCadEstadoCivil> frm = new TfrmCadEstadoCivil;
    frm->show();
    frm->tbtIncluiClick();
    // Differs from the stored "Viúvo" in both case and accent, so a plain comparison would take it
    // for a new name.
    frm->EdtNome->setText(QStringLiteral("VIUVO"));
    frm->tbtGravaClick();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Não é permitido incluir este Estado Cívil")));
    EXPECT_EQ(v("select count(*) v from TbgEstadoCivil").toInt(), 1);
    // The refusal leaves the include open, so a new name can be typed and saved without pressing
    // include again.
    frm->EdtNome->setText(QStringLiteral("Solteiro"));
    frm->tbtGravaClick();
    EXPECT_EQ(v("select count(*) v from TbgEstadoCivil").toInt(), 2);
    delete frm;
}

TEST_F(Telas_, FixedGenderCannotBeAlteredOrDeleted)
{
    QPointer<TfrmCadGenero> frm = new TfrmCadGenero;
    frm->show();
    // Alter and delete act on the current row, so the grid is moved to the row that locate found
    // for gender 2.
    ASSERT_TRUE(frm->QRY.locate(QStringLiteral("idGenero"), 2));
    frm->dbg->setCurrentIndex(frm->dbg->model()->index(frm->QRY.recNo(), 0));
    frm->tbtAlteraClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não é permitido alterar este cadastro porque ele é fixo do sistema."));
    // The refused alter never enters editing, which lets the delete be tried straight away.
    EXPECT_EQ(frm->GetOp(), TOperacao::b);
    frm->tbtExcluiClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não é permitido Excluir este cadastro porque ele é fixo do sistema."));
    EXPECT_EQ(v("select count(*) v from TbgGenero").toInt(), 3);
    delete frm;
}

// Adds a small address chain to the shared setup: state, city, district and two streets in that
// district. Each row points to the one before it, so the inserts must keep this order.
class TelasEndereco : public Telas_ {
protected:
    void SetUp() override
    {
        Telas_::SetUp();
        sql("insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Goiás', 'GO')");
        sql("insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Goiânia', 1)");
        sql("insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Jardim América', 1)");
        // A street without a CEP holds the empty mask, five blanks, a hyphen and three blanks, and
        // not null. Street 1 has a CEP and street 2 doesn't, which the CEP dialog test relies on.
        sql("insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro, flHomologado) overriding system value values"
            " (1, 'Av. Brasil', '74555-000', 1, true), (2, 'Rua Sete de Setembro', '     -   ', 1, false)");
        // The next street saved by a window gets key 3.
        sql("select setval(pg_get_serial_sequence('tbglogradouro', 'idlogradouro'), 2)");
    }
};

TEST_F(TelasEndereco, StreetPickerTakesTheSimilarStreetInsteadOfWriting)
{
    QPointer<TfrmCadLogradouro> frm = new TfrmCadLogradouro;
    // Makes the window act as a picker that hands a key back to its caller.
    frm->Secundaria = true;
    frm->show();
    frm->tbtIncluiClick();
    // Counts as similar to "Av. Brasil" of the same district, although the two are spelled
    // differently; "Rua Sete de Setembro" isn't listed, hence the single item expected.
    frm->EdtNome->setText(QStringLiteral("Avenida Brasil"));
    frm->DefineBairro(1);
    // Choosing the district also fills in its city.
    ASSERT_EQ(frm->edtCidade->text(), QStringLiteral("Goiânia"));
    QuandoAbrir<TfrmLogradourosSemelhantes>([](TfrmLogradourosSemelhantes *d) {
        ASSERT_EQ(d->lsv->topLevelItemCount(), 1);
        d->lsv->setCurrentItem(d->lsv->topLevelItem(0));
        d->btnOKClick();
    });
    frm->tbtGravaClick();
    EXPECT_EQ(v("select count(*) v from tbgLogradouro").toInt(), 2) << "nothing written";
    // The caller gets the key as text in Coringa: "1" is the key of "Av. Brasil".
    EXPECT_EQ(Local->Coringa, QStringLiteral("1")) << "the listed street is returned to the caller";
    delete frm;
}

TEST_F(TelasEndereco, StreetCepRuleAndContractEntryMode)
{
    QPointer<TfrmCadLogradouro> frm = new TfrmCadLogradouro;
    frm->isCadastroContrato = true;
    frm->show();
    frm->tbtIncluiClick();
    frm->EdtNome->setText(QStringLiteral("Travessa Nova"));
    // Three saves follow. The zeros are refused and the field goes back to the empty mask; the
    // second save passes the CEP check with that mask and stops at the missing district; the
    // third, with a district, stores the street with the empty mask as its CEP.
    frm->edtCdCEP->setText(QStringLiteral("00000000"));
    frm->tbtGravaClick();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("CEP incorreto!")));
    EXPECT_EQ(frm->TextoCEP(), QStringLiteral("     -   ")) << "the refused CEP is emptied";
    frm->tbtGravaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("O Bairro Ou Distrito é Obrigatório"));
    EXPECT_EQ(v("select count(*) v from tbgLogradouro").toInt(), 2);
    frm->DefineBairro(1);
    frm->tbtGravaClick();
    EXPECT_EQ(v("select cdCEP v from tbgLogradouro where nmLogradouro = 'Travessa Nova'").toString(), QStringLiteral("     -   "));

    // With this switch off the alter button is refused, even in a window that has just saved a
    // street.
    frm->Altera = false;
    frm->tbtAlteraClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não é permitido alterar!"));
    delete frm;
}

TEST_F(TelasEndereco, CepDialogWithUnknownWordStaysOpenAndWritesTheChosenCep)
{
    // Answers by the path asked for: the word "Setembro" padded with three encoded blanks gets one
    // address, and any other word gets the error document. The dialog therefore meets both kinds
    // of answer while looking up a single street.
    testsupport::HttpTestServer server([](const testsupport::HttpTestRequest &r) {
        testsupport::HttpTestResponse resp;
        resp.contentType = "application/xml";
        if (r.path.contains("/Setembro%20%20%20/"))
            resp.body = QStringLiteral("<?xml version=\"1.0\"?><xmlcep><enderecos><endereco><cep>74120-010</cep>"
                                       "<logradouro>Rua Sete de Setembro</logradouro><bairro>Jardim América</bairro>"
                                       "<localidade>Goiânia</localidade><uf>GO</uf></endereco></enderecos></xmlcep>").toUtf8();
        else
            resp.body = "<?xml version=\"1.0\"?><xmlcep><erro>true</erro></xmlcep>";
        return resp;
    });
    // The address of the service is read from the settings, so it is pointed at the local server
    // before the dialog exists.
    Local->Ini->WriteString(QStringLiteral("Quorvane"), QStringLiteral("EnderecoServicoCEP"), server.baseUrl());
    QPointer<TfrmCadastraCEP> frm = new TfrmCadastraCEP;
    // Set before show, because the search runs as the dialog opens: its message and its list are
    // checked right after.
    frm->idLogradouro = 2;
    frm->show();
    EXPECT_EQ(msgs.last(), QStringLiteral("CEP não Encontrado")) << "the words 'Sete' and 'de' are unknown";
    ASSERT_EQ(frm->lsvEnderecos->topLevelItemCount(), 1);
    // The list has one address but none is chosen yet, so OK is refused and the dialog stays
    // usable.
    frm->btnOKClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Digite um CEP válido!"));
    // Making the row current copies its CEP into the field, and OK then writes what the field
    // holds.
    frm->lsvEnderecos->setCurrentItem(frm->lsvEnderecos->topLevelItem(0));
    EXPECT_EQ(frm->TextoCEP(), QStringLiteral("74120-010"));
    frm->btnOKClick();
    EXPECT_EQ(v("select cdCEP v from tbgLogradouro where idLogradouro = 2").toString(), QStringLiteral("74120-010"));
    delete frm;
}

TEST_F(Telas_, ErasureAsksNamingThePersonAndReports)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa, dsEmail) overriding system value values (900, 'Fulana de Tal', 'f@x.com')");
    sql("insert into tbgPessoaFisica (idPessoa, cdCPF) values (900, '52601815906')");
    QPointer<TfrmExclusaoDeDadosPessoais> frm = new TfrmExclusaoDeDadosPessoais;
    frm->show();
    ASSERT_EQ(frm->lvPessoas->topLevelItemCount(), 1);
    // The list already shows the person, but nothing is selected, so there is nobody to ask about.
    frm->btnApagarClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione na lista a pessoa cujos dados serão apagados."));
    frm->lvPessoas->topLevelItem(0)->setSelected(true);
    // Queued as the reply to the next question. After this No the CPF must still be there.
    msgs.answers << mrNo;
    frm->btnApagarClick();
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("Fulana de Tal")));
    EXPECT_EQ(v("select cdCPF v from tbgPessoaFisica where idPessoa = 900").toString(), QStringLiteral("52601815906"));
    // The person is selected again because the test doesn't count on the selection surviving the
    // refused attempt. No reply is queued this time, and the erasure goes through.
    frm->lvPessoas->topLevelItem(0)->setSelected(true);
    frm->btnApagarClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Dados pessoais de Fulana de Tal apagados com sucesso."));
    EXPECT_TRUE(v("select cdCPF v from tbgPessoaFisica where idPessoa = 900").isNull());
    delete frm;
}

// The windows' searches through the search bar: name without case or accent, two words, CPF typed
// with its mask, the formatted documents, and the bound on the rows a name search shows.
TEST_F(Telas_, PersonSearchesThroughTheSearchBar)
{
    // The names cover the ways "jose" can appear: a word of its own with an accent, the start of
    // "Josefa" and the end of "Marijose". Number 904 matches too but is a legal person, so only
    // the company window may show it.
    sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values"
        " (901, 'Ana José da Silva', true), (902, 'Bruna Josefa Silvana', true), (903, 'Dirce Marijose', true),"
        " (904, 'Loja do José', false)");
    sql("insert into tbgPessoaFisica (idPessoa, cdCPF) values (901, '52601815906'), (902, null), (903, null)");
    sql("insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial, cdCNPJ) values (904, 'Loja Ltda', '75749118000116')");
    QPointer<TfrmCadPessoaFisica> frm = new TfrmCadPessoaFisica;
    frm->show();
    // Searches by one item of the combo and returns the names in the order of the query. The walk
    // leaves QRY at its end, so a caller that wants a field has to call first again.
    auto procura = [&](int item, const QString &texto) {
        frm->cmbLocalizaPor->setCurrentIndex(item);
        frm->EdtTextoLocaliza->setText(texto);
        frm->BtnLocaliza->click();
        QStringList nomes;
        for (frm->QRY.first(); !frm->QRY.eof(); frm->QRY.next())
            nomes << frm->QRY.fieldByName(QStringLiteral("nmPessoa")).asString();
        return nomes;
    };
    const QStringList jose = {"Ana José da Silva", "Bruna Josefa Silvana", "Dirce Marijose"};
    EXPECT_EQ(procura(0, QStringLiteral("JOSE")), jose) << "sorted by name, legal persons left out";
    EXPECT_EQ(procura(0, QStringLiteral("josé")), jose);
    // The words are matched as one run of text: "da silva" leaves "Josefa Silvana" out, and "fa
    // silv" finds it across the space between the two names.
    EXPECT_EQ(procura(0, QStringLiteral("da silva")), QStringList{"Ana José da Silva"});
    EXPECT_EQ(procura(0, QStringLiteral("fa silv")), QStringList{"Bruna Josefa Silvana"});
    EXPECT_EQ(frm->lblQtdResultado->text(), QStringLiteral("Qtd.: 1"));
    // The CPF is found with or without its mask, and the formatted column shows the mask either
    // way.
    for (const QString &cpf : {QStringLiteral("526.018.159-06"), QStringLiteral("52601815906")}) {
        ASSERT_EQ(procura(4, cpf), QStringList{"Ana José da Silva"}) << cpf.toStdString();
        frm->QRY.first();
        EXPECT_EQ(frm->QRY.fieldByName(QStringLiteral("cdCPF_Formatado")).asString(), QStringLiteral("526.018.159-06"));
    }

    // A hundred more names take the matches up to the bound, so the list stops at LimiteGrade
    // rows. The count label mentions the limit, and no message box appears.
    sql("insert into tbgPessoa (nmPessoa) select 'Silva ' || g from generate_series(1, 100) g");
    EXPECT_EQ(procura(0, QStringLiteral("silva")).size(), db::busca::LimiteGrade);
    EXPECT_TRUE(frm->lblQtdResultado->text().contains(QStringLiteral("limite"))) << frm->lblQtdResultado->text().toStdString();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
    delete frm;

    QPointer<TfrmCadPessoaJuridica> pj = new TfrmCadPessoaJuridica;
    pj->show();
    pj->cmbLocalizaPor->setCurrentIndex(0);
    // Matches "Loja do José", the name of the person row, and not the company name "Loja Ltda".
    pj->EdtTextoLocaliza->setText(QStringLiteral("do jose"));
    pj->BtnLocaliza->click();
    ASSERT_EQ(pj->QRY.recordCount(), 1);
    EXPECT_EQ(pj->QRY.fieldByName(QStringLiteral("cdCNPJ_Formatado")).asString(), QStringLiteral("75.749.118/0001-16"));
    delete pj;

    QPointer<TfrmExclusaoDeDadosPessoais> ex = new TfrmExclusaoDeDadosPessoais;
    ex->show();
    // The hundred "Silva" rows are still there, but none contains "Silvana", so one person is
    // listed.
    ex->edtTextoLocaliza->setText(QStringLiteral("SILVANA"));
    ex->btnLocaliza->click();
    ASSERT_EQ(ex->lvPessoas->topLevelItemCount(), 1);
    EXPECT_EQ(ex->lvPessoas->topLevelItem(0)->text(0), QStringLiteral("Bruna Josefa Silvana"));
    delete ex;
}

TEST_F(Telas_, DuplicatePersonCheckAndCpfDialogCannotBeClosedWithoutUpdate)
{
    // Starts at 77 so that the 0 checked below proves the function wrote to it.
    int id = 77;
    EXPECT_FALSE(VerificaPessoa(QString(), QStringLiteral("52601815906"), true, id, true));
    EXPECT_EQ(id, 0) << "nothing found: no dialog, key 0";

    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (800, 'Sem CPF')");
    QPointer<TfrmAtualizaCPF> frm = new TfrmAtualizaCPF;
    frm->idPessoa = 800;
    frm->show();
    // The close is refused while the CPF hasn't been updated; confirming a valid one is what hides
    // the window.
    frm->close();
    EXPECT_TRUE(frm->isVisible()) << "no close box, Alt+F4 or Esc way out";
    // Eleven equal digits satisfy the check-digit sums, as both come out as 1 here, so this number
    // is refused only if repeated digits are ruled out separately.
    frm->edtCPF->setText(QStringLiteral("11111111111"));
    frm->btnConfirmaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("O CPF é Obrigatório E/OU foi Informado Errado!"));
    EXPECT_TRUE(frm->isVisible());
    frm->edtCPF->setText(QStringLiteral("52601815906"));
    frm->btnConfirmaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("CPF atualizado com sucesso!\rIMPRIMIR BOLETOS E ENTREGAR AO CLIENTE!"));
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(v("select cdCPF v from vwPessoa where idPessoa = 800").toString(), QStringLiteral("52601815906"));
    delete frm;
}

// Every registry opens on its list and answers every search item without a database error.
TEST_F(TelasEndereco, EveryRegistryListsAndSearches)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values (901, 'Empresa A', false)");
    sql("insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial, cdCNPJ) values (901, 'Empresa A Ltda', '75749118000116')");
    for (const char *c : {"TfrmCadPessoaFisica", "TfrmCadPessoaJuridica", "TfrmCadEstadoCivil", "TfrmCadProfissao",
                          "TfrmCadReligiao", "TfrmCadTipoAposentadoria", "TfrmCadParentesco", "TfrmCadGenero", "TfrmCadStatus",
                          "TfrmCadMotivoCompra", "TfrmCadUltimaPublicidade", "TfrmCadRamoDeAtividade", "TfrmCadRegiao",
                          "TfrmCadEstado", "TfrmCadCidade", "TfrmCadBairro", "TfrmCadDistrito", "TfrmCadLogradouro"}) {
        QPointer<TfrmCad_SP> frm = qobject_cast<TfrmCad_SP *>(Telas::cria(QString::fromLatin1(c)));
        ASSERT_NE(frm, nullptr) << c;
        // A database error raised by one screen is reported under its class name, and the loop
        // goes on to the others.
        try {
            // Grants the code carried by the include button, so that each screen can be shown and
            // can start an include whatever its code is.
            Local->Permissoes << QString::number(Tag(frm->tbtInclui));
            frm->show();
            for (int i = 0; i < frm->cmbLocalizaPor->count(); ++i) {
                frm->cmbLocalizaPor->setCurrentIndex(i);
                // A text that also converts to a number, so it suits items that search names and
                // items that search keys.
                frm->EdtTextoLocaliza->setText(QStringLiteral("1"));
                frm->btnLocalizaClick();
            }
            // Including and cancelling goes in and out of the edit mode without writing anything.
            frm->tbtIncluiClick();
            frm->tbtCancelaClick();
        } catch (const std::exception &e) {
            ADD_FAILURE() << c << ": " << e.what();
        }
        delete frm;
    }
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST_F(TelasEndereco, StreetNameWithoutSearchTermsIsSavedAfterAMessage)
{
    QPointer<TfrmCadLogradouro> frm = new TfrmCadLogradouro;
    frm->show();
    frm->tbtIncluiClick();
    // The name is only a kind of street, so no word is left to compare with other names. The
    // similar-street dialog doesn't open, which is why no callback is queued for it.
    frm->EdtNome->setText(QStringLiteral("Avenida"));
    frm->DefineBairro(1);
    frm->tbtGravaClick();
    EXPECT_TRUE(msgs.texts().contains(QStringLiteral("O nome informado não tem palavras para procurar nomes semelhantes; "
                                                     "o cadastro segue sem essa verificação.")));
    EXPECT_EQ(v("select count(*) v from tbgLogradouro where nmLogradouro = 'Avenida' and idBairro = 1").toInt(), 1);
    delete frm;
}

// The after-login check opens the CPF dialog by class name and talks to it through properties.
TEST(AtualizaCPFPorNome, PropertiesReachTheDialog)
{
    // Local is a global pointer, and this test has no fixture to fill it. The context has to
    // outlive the window, so it is declared before it.
    TLocal contexto;
    Local = &contexto;
    std::unique_ptr<QWidget> w(Telas::cria(QStringLiteral("TfrmAtualizaCPF")));
    auto *frm = qobject_cast<TfrmAtualizaCPF *>(w.get());
    ASSERT_NE(frm, nullptr);
    // setProperty with a name the class doesn't declare would just add a dynamic property and
    // leave the member alone, so the checks read the members and the label themselves.
    frm->setProperty("idPessoa", 42);
    frm->setProperty("nmPessoa", QStringLiteral("Maria Teste"));
    frm->setProperty("AtualizaFuncionario", true);
    EXPECT_EQ(frm->idPessoa, 42);
    EXPECT_TRUE(frm->AtualizaFuncionario);
    EXPECT_EQ(frm->lblPessoa->text(), QStringLiteral("Maria Teste"));
    // Typed with its mask, the CPF comes back through the property as digits only.
    frm->edtCPF->setText(QStringLiteral("529.982.247-25"));
    EXPECT_EQ(frm->property("CPF").toString(), QStringLiteral("52998224725"));
    // The window is destroyed while Local still points to a live context; only then is the pointer
    // cleared, before contexto leaves scope.
    w.reset();
    Local = nullptr;
}
