// The pre-contract form's address copies, its alter and delete buttons with their refusals and questions,
// activation, and the download of the dependants' sheet template, all through the widgets.
#include "tests/sales/FixtureVenda.h"
#include "tests/support/HttpTestServer.h"
#include "core/Local.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Listas.h"
#include "core/util/IniFile.h"
#include "sales/telas/PaginaDependentesVenda.h"
#include "sales/telas/frmCadPreContrato.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using testsupport::MessageRecorder;
using namespace venda;

namespace {

// Types `texto` over what the field holds, key by key.
void digitaNoCampo(QLineEdit *e, const QString &texto)
{
    // With everything selected, the first key replaces the old content instead of adding to it.
    // Key events are sent, rather than the text being set, so that the field reacts as it does to
    // a user's typing.
    e->selectAll();
    // An empty text has no key that would replace the selection, so Backspace removes it.
    if (texto.isEmpty()) {
        QKeyEvent p(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(e, &p);
    }
    for (const QChar c : texto) {
        // Qt's key codes for letters are those of the capitals: for "x" the key is 0x58, Key_X,
        // while the event's text stays a small "x".
        const int tecla = c.toUpper().unicode();   // the key of a letter, digit or blank is its character
        QKeyEvent p(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &p);
        // The release is sent too, so that code listening for either half of a keystroke runs.
        QKeyEvent r(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &r);
    }
}

} // namespace

// Exercises the pre-contract form's buttons and address fields with real sales in the database.
// Most tests register sales through the domain class, open the form with one as the current row,
// click, and then compare the recorded messages with what the database holds. The logged-in user
// is shared state: venda() registers for whoever is logged in, and outroUsuario() replaces that
// user, so the order of the two calls decides whether a user acts on an own sale or on somebody
// else's. The template download runs against a local HTTP server whose answer the test changes
// between requests.
class PreContratoBotoes : public testsupport::FixtureVenda {
protected:
    void SetUp() override
    {
        FixtureVenda::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be tested here before the session and database are used.
        if (HasFatalFailure())
            return;
        entraComo(9001, QStringLiteral("vendedora"), codigosDaTela());
        sql("update segUsuario set idFilial = 1 where idPessoa = 9001");   // the sales' branch
    }
    // A sale of the logged user, by the domain class; returns its key.
    int venda(int idTipoVenda = 114, int cdContrato = 0)
    {
        // Starts from a complete valid sale and changes only type and contract number. Callers
        // read the number back with cdContrato(), as the one stored need not be the 0 passed in.
        DadosVenda d = vendaValida();
        d.idTipoVenda = idTipoVenda;
        d.cdContrato = cdContrato;
        return TVenda(*local).Insere(d).idVenda;
    }
    // The form shown on its list with the sale's row as the current one.
    void abre(TfrmCadPreContrato &f, int idVenda)
    {
        // Fatal assertions return from this helper only, not from the test that called it; on
        // success the wanted row is left as the current one.
        f.show();
        ASSERT_TRUE(f.QRY.active());
        for (int i = 0; i < f.QRY.recordCount(); ++i) {
            // Moving the grid's current index moves the query's current record with it, which is
            // why the field read next belongs to row i.
            f.dbg->setCurrentIndex(f.dbg->model()->index(i, 0));
            if (f.QRY.fieldByName(QStringLiteral("idVenda")).asInteger() == idVenda)
                return;
        }
        FAIL() << "sale " << idVenda << " not listed";
    }
    // Logs in another user of branch 1 who sees every sale of it, with `codigos`.
    void outroUsuario(const QList<int> &codigos)
    {
        // Counting up gives each login its own person and user name: the first call logs in 9101
        // as "usuario9101". The extra code is added to whatever list the caller passes.
        ++pessoa;
        entraComo(pessoa, QStringLiteral("usuario%1").arg(pessoa), codigos + QList<int>{109000011});
        // Must follow the login, because local->idUsuario is then the new user's key. A grant that
        // already exists is left as it is.
        sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 1) on conflict do nothing")
                .arg(local->idUsuario));
    }
    int pessoa = 9100;
    // This and the next read the stored sale, not the form, so they show what was really written.
    bool excluida(int idVenda) { return LeVenda(idVenda).flExcluida; }
    int cdContrato(int idVenda) { return LeVenda(idVenda).dados.cdContrato; }
};

TEST_F(PreContratoBotoes, EnderecoDeCobrancaSegueAsCopiasCruzadas)
{
    MessageRecorder msgs;
    TfrmCadPreContrato f;
    f.show();
    // Opens a new sale, whose fields can be typed into.
    f.tbtInclui->click();
    digitaNoCampo(f.edtPontoRef, QStringLiteral("PERTO DA PRACA"));
    digitaNoCampo(f.edtBairro, QStringLiteral("CENTRO"));
    digitaNoCampo(f.edtCidade, QStringLiteral("RUSSAS"));
    digitaNoCampo(f.edtCidadeDistrito, QStringLiteral("LIMOEIRO"));
    // Every residence field is copied into its billing field as it is typed.
    EXPECT_EQ(f.edtPontoRefCobra->text(), QStringLiteral("PERTO DA PRACA"));
    EXPECT_EQ(f.edtCidadeDistritoCobra->text(), QStringLiteral("LIMOEIRO"));

    // Typing a billing field brings a residence field back over the billing field it pulls.
    struct Caso {
        QLineEdit *gatilho, *destino;
        QString esperado;
    };
    // Each row names a billing field that is typed, the billing field it disturbs, and the
    // residence value that comes back there. The CEP row, for example, puts LIMOEIRO back into the
    // district's city, the very field that was the trigger one row earlier.
    const Caso casos[] = {
        {f.edtDistritoCobra, f.edtBairroCobra, QStringLiteral("CENTRO")},
        {f.edtCidadeDistritoCobra, f.edtCidadeCobra, QStringLiteral("RUSSAS")},
        {f.edtCEPCobra, f.edtCidadeDistritoCobra, QStringLiteral("LIMOEIRO")},
        {f.edtComplementoCobra, f.edtPontoRefCobra, QStringLiteral("PERTO DA PRACA")},
    };
    for (const Caso &c : casos) {
        // The target is spoilt first and the trigger typed second, since the copy happens on the
        // trigger. The trigger must keep its own X1.
        digitaNoCampo(c.destino, QStringLiteral("OUTRO"));
        digitaNoCampo(c.gatilho, QStringLiteral("X1"));
        EXPECT_EQ(c.destino->text(), c.esperado) << c.gatilho->objectName().toStdString();
        EXPECT_EQ(c.gatilho->text(), QStringLiteral("X1"));
    }
    // The other billing fields pull nothing.
    digitaNoCampo(f.edtBairroCobra, QStringLiteral("BAIRRO DA COBRANCA"));
    // None of these four fields is a trigger in the table above, so the neighbourhood typed just
    // before has to survive them all.
    for (QLineEdit *e : {f.edtEnderecoCobra, f.edtNumeroCobra, f.edtPontoRefCobra, f.edtCidadeCobra})
        digitaNoCampo(e, QStringLiteral("Y"));
    EXPECT_EQ(f.edtBairroCobra->text(), QStringLiteral("BAIRRO DA COBRANCA"));
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(PreContratoBotoes, VendaMostradaGuardaOEnderecoDeCobranca)
{
    // Billing values differ from the residence values set beside them, so a copy made by mistake
    // while loading or saving would show in the comparison.
    DadosVenda d = vendaValida();
    d.dsPontoRef = QStringLiteral("PERTO DA PRACA");
    d.nmDistrito = QStringLiteral("DISTRITO A");
    d.nmCidadeDistrito = QStringLiteral("LIMOEIRO");
    d.cdCEP = QStringLiteral("62900-000");
    d.dsEnderecoCobra = QStringLiteral("AV. DA COBRANCA");
    d.nnNumeroCobra = QStringLiteral("200");
    d.dsPontoRefCobra = QStringLiteral("AO LADO DO BANCO");
    d.dsComplementoCobra = QStringLiteral("SALA 3");
    d.nmBairroCobra = QStringLiteral("ALDEOTA");
    d.nmCidadeCobra = QStringLiteral("FORTALEZA");
    d.nmDistritoCobra = QStringLiteral("DISTRITO B");
    d.nmCidadeDistritoCobra = QStringLiteral("CAUCAIA");
    d.cdCEPCobra = QStringLiteral("60000-000");
    const int id = TVenda(*local).Insere(d).idVenda;

    MessageRecorder msgs;
    TfrmCadPreContrato f;
    abre(f, id);
    // Leaving the list for the data page loads the current row's sale, which sets ChaveID and
    // fills the fields.
    f.PGC->setCurrentIndex(1);
    EXPECT_EQ(f.ChaveID, id);
    const std::pair<QLineEdit *, QString> cobranca[] = {
        {f.edtEnderecoCobra, d.dsEnderecoCobra}, {f.edtNumeroCobra, d.nnNumeroCobra}, {f.edtPontoRefCobra, d.dsPontoRefCobra},
        {f.edtComplementoCobra, d.dsComplementoCobra}, {f.edtBairroCobra, d.nmBairroCobra}, {f.edtCidadeCobra, d.nmCidadeCobra},
        {f.edtDistritoCobra, d.nmDistritoCobra}, {f.edtCidadeDistritoCobra, d.nmCidadeDistritoCobra}, {f.edtCEPCobra, d.cdCEPCobra}};
    // All nine billing fields are compared, as filling one of them must not pull a residence value
    // over another.
    for (const auto &[campo, valor] : cobranca)
        EXPECT_EQ(campo->text(), valor) << campo->objectName().toStdString();
    EXPECT_EQ(f.edtPontoRef->text(), QStringLiteral("PERTO DA PRACA"));

    // Altered and saved untouched, the sale keeps its billing address.
    f.PGC->setCurrentIndex(0);
    f.tbtAltera->click();
    // The save below proves something only if the form is really altering the sale, hence the
    // fatal check.
    ASSERT_EQ(f.GetOp(), TOperacao::u);
    f.tbtGrava->click();
    const VendaGravada g = LeVenda(id);
    // These four are the billing fields that the cross copies can overwrite: neighbourhood, city,
    // reference point and the district's city.
    EXPECT_EQ(g.dados.nmBairroCobra, QStringLiteral("ALDEOTA"));
    EXPECT_EQ(g.dados.nmCidadeCobra, QStringLiteral("FORTALEZA"));
    EXPECT_EQ(g.dados.dsPontoRefCobra, QStringLiteral("AO LADO DO BANCO"));
    EXPECT_EQ(g.dados.nmCidadeDistritoCobra, QStringLiteral("CAUCAIA"));
    EXPECT_EQ(historicos(g.dados.cdContrato, historico::Edicao), 1);
}

TEST_F(PreContratoBotoes, AlteraRecusaPorSolicitacaoContratoEPermissao)
{
    struct Caso {
        const char *nome;
        int tipo, contrato;
        const char *solicitacao;   // the state of the filed request, null for none
        QList<int> codigos;
        bool retorno;
        QString mensagem;          // empty: the alteration opens
    };
    // Three sets of permission codes: the screen's usual ones, the same plus one code that lets an
    // attended request be altered, and a short list with which altering is refused.
    const QList<int> tela = codigosDaTela();
    const QList<int> cpd = tela + QList<int>{109000142};
    const QList<int> semAlterar = {106060018, 109000008, 107051007};
    // The cases come in pairs that differ in one thing. Contract 1001 refuses the alteration until
    // return mode is on, and an attended request refuses it until the user has the extra code. A
    // request that is merely filed, with flAtendendo false, stops nothing.
    const Caso casos[] = {
        {"attended", 114, 0, "dtAtendida = localtimestamp", tela, false,
         QStringLiteral("Esta Solicitação já foi Atendida pelo CPD")},
        {"in attendance", 114, 0, "flAtendendo = true", tela, false,
         QStringLiteral("ATENÇÃO! O contratro %1 se Encontra em Atendimento!\rImpossível alterar!")},
        {"contract exists", 120, 1001, nullptr, tela, false,
         QStringLiteral("ATENÇÃO! O contratro 1001 já foi cadastrado!\rImpossível alterar!")},
        {"no alter code", 114, 0, nullptr, semAlterar, false, QStringLiteral("Sem permissão para Alterar nesta janela!")},
        {"open request", 114, 0, "flAtendendo = false", tela, false, QString()},
        {"contract exists, return mode", 120, 1001, nullptr, tela, true, QString()},
        {"attended, CPD user", 114, 0, "dtAtendida = localtimestamp", cpd, false, QString()},
    };
    // The seller registers one sale per case; another user of the branch then tries to alter it.
    QList<int> vendas;
    // All sales are registered before the first change of login, so each belongs to the seller and
    // not to the user who will try to alter it.
    for (const Caso &c : casos) {
        vendas << venda(c.tipo, c.contrato);
        if (c.solicitacao) {
            // Concluding the sale files the request and returns its key; the case's text then
            // becomes the set clause that puts the request in the wanted state.
            const int s = TVenda(*local).Conclui(vendas.last(), 1);
            sql(QStringLiteral("update cpdSolicitacao set %1 where idSolicitacao = %2").arg(QLatin1String(c.solicitacao)).arg(s));
        }
    }
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Keys were appended in the order of the cases, so taking the first each time keeps sale
        // and case together.
        const int id = vendas.takeFirst();
        outroUsuario(c.codigos);
        MessageRecorder msgs;
        TfrmCadPreContrato f;
        // Set before the form is shown and the button clicked, so the whole run happens in that
        // mode.
        f.flRetorno = c.retorno;
        abre(f, id);
        f.tbtAltera->click();
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(f.GetOp(), TOperacao::u);
            EXPECT_EQ(f.ChaveID, id);
            EXPECT_TRUE(f.pgcDados->widget(0)->isEnabled());
            EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
        } else {
            // The contract number is known only after registration, so it is put into the text
            // here. A message without a placeholder is used as it stands, because arg() on it
            // would only make Qt print a warning.
            EXPECT_EQ(msgs.last(), c.mensagem.contains(QLatin1String("%1")) ? c.mensagem.arg(cdContrato(id)) : c.mensagem);
            // After a refusal the form is still on its list page and not altering.
            EXPECT_NE(f.GetOp(), TOperacao::u);
            EXPECT_EQ(f.PGC->currentIndex(), 0);
        }
    }
}

TEST_F(PreContratoBotoes, ExcluiPerguntaRecusaEGravaHistorico)
{
    const QString existe = QStringLiteral("ATENÇÃO! O contrato 1001 já foi cadastrado!\r Deseja Prosseguir?");
    const QString atendida = QStringLiteral("ATENÇÃO! Está Venda Possui Solicitação Atendida!\rDeseja Prosseguir?");
    const QString confirma = QStringLiteral("Deseja realmente excluir este cadastro?");
    const QString paga = QStringLiteral("Existe Faturas Paga nessa Venda.\rEstorne Antes de excluir a Venda");
    const QString semPermissao = QStringLiteral("Sem permissão para Excluir nesta janela!");
    struct Caso {
        const char *nome;
        int tipo, contrato;
        bool atendida, faturaPaga, semExcluir;
        QList<int> respostas;
        QStringList mensagens;
        bool exclui;
    };
    // The messages are listed in the order they must appear, and a "no" ends the sequence. In the
    // paid invoice case two answers of "yes" pass the contract and the attended request, then the
    // invoice stops the deletion, so the final confirmation is never asked and the sale stays.
    const Caso casos[] = {
        {"contract exists, no", 120, 1001, false, false, false, {mrNo}, {existe}, false},
        {"attended, no", 114, 0, true, false, false, {mrNo}, {atendida}, false},
        {"paid invoice, yes to all", 120, 1001, true, true, false, {mrYes, mrYes, mrYes}, {existe, atendida, paga}, false},
        {"without the delete code", 114, 0, false, false, true, {}, {semPermissao}, false},
        {"not confirmed", 114, 0, false, false, false, {mrNo}, {confirma}, false},
        {"contract exists, yes", 120, 1001, false, false, false, {mrYes, mrYes}, {existe, confirma}, true},
        {"confirmed", 114, 0, false, false, false, {mrYes}, {confirma}, true},
    };
    // The seller registers one sale per case; another user of the branch then tries to delete it.
    QList<int> vendas;
    // Counted up before use, so the first invoice made is number 91.
    int nrFatura = 90;
    for (const Caso &c : casos) {
        const int id = venda(c.tipo, c.contrato);
        vendas << id;
        if (c.atendida) {
            const int s = TVenda(*local).Conclui(id, 1);
            sql(QStringLiteral("update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %1").arg(s));
        }
        // The paid invoice belongs to the sale only through the comFaturaVenda row, so both
        // inserts are needed.
        if (c.faturaPaga) {
            fatura(++nrFatura, QDate::currentDate(), true);
            sql(QStringLiteral("insert into comFaturaVenda (idFatura, idVenda) values (%1, %2)").arg(nrFatura).arg(id));
        }
    }
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = vendas.takeFirst();
        const int cd = cdContrato(id);
        // The fixed list lacks what the delete button asks for; the other cases use the screen's
        // usual codes.
        outroUsuario(c.semExcluir ? QList<int>{106060018, 109000008, 109000009} : codigosDaTela());
        // History is counted by contract number, and three of the cases use contract 1001, so the
        // check below is on the difference and not on a total.
        const int antes = historicos(cd, historico::Exclusao);
        MessageRecorder msgs;
        msgs.answers = c.respostas;
        TfrmCadPreContrato f;
        abre(f, id);
        f.tbtExclui->click();
        // The whole list is compared, so an extra, missing or misplaced question fails the case.
        EXPECT_EQ(msgs.texts(), c.mensagens);
        EXPECT_EQ(excluida(id), c.exclui);
        EXPECT_EQ(historicos(cd, historico::Exclusao), antes + (c.exclui ? 1 : 0));
        if (c.exclui) {
            // The list is read again and the deleted sale leaves it.
            bool listada = false;
            // Walks the entire reloaded list, since the sale could have been left at any position.
            for (f.QRY.first(); !f.QRY.eof(); f.QRY.next())
                listada = listada || f.QRY.fieldByName(QStringLiteral("idVenda")).asInteger() == id;
            EXPECT_FALSE(listada);
        }
    }
}

TEST_F(PreContratoBotoes, ExcluiEAtivaPelosBotoes)
{
    // The login comes before venda() here, so this user deletes and reactivates an own sale, with
    // two codes added to the usual ones.
    outroUsuario(codigosDaTela() + QList<int>{109000257, 109000258});
    const int id = venda();
    const int cd = cdContrato(id);
    MessageRecorder msgs;
    TfrmCadPreContrato f;
    abre(f, id);
    // No answers are queued for the confirmation, and the deletion is still expected to go
    // through.
    f.tbtExclui->click();
    ASSERT_TRUE(excluida(id));

    // The deleted sales' list, the sale opened, "Ativar Pré-Contrato" on the attachments page.
    ASSERT_TRUE(f.chkSomenteExcluidas->isEnabled());
    f.chkSomenteExcluidas->click();
    // Searching by contract number among the deleted sales narrows the list to one row, which is
    // then the current one.
    f.cmbLocalizaPor->setCurrentIndex(lpCodContrato);
    f.EdtTextoLocaliza->setText(QString::number(cd));
    f.BtnLocaliza->click();
    ASSERT_EQ(f.QRY.recordCount(), 1);
    // The data page must load the sale before its attachments tab is chosen; the button's state is
    // then that of this sale.
    f.PGC->setCurrentIndex(1);
    f.pgcDados->setCurrentWidget(f.tsAnexos);
    ASSERT_TRUE(f.btnAtivar->isEnabled());
    msgs.clear();
    f.btnAtivar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Venda Ativada com Sucesso"));
    EXPECT_FALSE(excluida(id));
    // Once active again, the sale cannot be activated a second time from here.
    EXPECT_FALSE(f.btnAtivar->isEnabled());
    // Activating adds its own line and leaves the deletion's line in place.
    EXPECT_EQ(historicos(cd, historico::Exclusao), 1);
    EXPECT_EQ(historicos(cd, historico::Ativacao), 1);
}

TEST_F(PreContratoBotoes, BaixaModeloDaPlanilhaDeDependentes)
{
    // An xlsx file is a ZIP package, and these are the first bytes of one. The blank after \x04
    // also ends the hex escape, so the word after it stays plain text.
    const QByteArray planilha = QByteArrayLiteral("PK\x03\x04 modelo");
    int status = 200;
    QByteArray corpo = planilha;
    // Status and body are captured by reference, so changing the two variables changes the next
    // answer without starting another server.
    testsupport::HttpTestServer srv([&](const testsupport::HttpTestRequest &) {
        testsupport::HttpTestResponse r;
        r.status = status;
        r.body = corpo;
        return r;
    });
    // The address is written before the form is used, so that downloads go to the local server.
    local->Ini->WriteString(QStringLiteral("ServidorWeb"), QStringLiteral("UrlServicos"), srv.baseUrl());
    QTemporaryDir pasta;
    const QString arquivo = pasta.path() + QStringLiteral("/Tavoro - Lista de Dependentes.xlsx");

    MessageRecorder msgs;
    TfrmCadPreContrato f;
    f.show();
    f.tbtInclui->click();
    int escolhas = 0;
    // Takes the place of the folder dialog and counts how often it is asked.
    f.EscolhePasta = [&] {
        ++escolhas;
        return pasta.path();
    };
    // Only a company holder is offered the template.
    EXPECT_FALSE(f.actBaixarModeloExcel->isEnabled());
    // Triggering a disabled action does nothing in Qt, so the chooser must not have been called.
    f.actBaixarModeloExcel->trigger();
    EXPECT_EQ(escolhas, 0);
    f.rbPessoaJuridica->click();
    ASSERT_TRUE(f.actBaixarModeloExcel->isEnabled());
    EXPECT_TRUE(f.tsDependentes->actions().contains(f.actBaixarModeloExcel));
    // The dependants' "Opções" offers it first, before the import.
    const QList<QAction *> opcoes = f.PaginaDependentes->btnOpcoes->menu()->actions();
    ASSERT_EQ(opcoes.size(), 2);
    EXPECT_EQ(opcoes[0]->text(), QStringLiteral("Baixar Modelo Excel"));
    // Compared by pointer: the menu has to hold the page's own import action, not another with the
    // same text.
    EXPECT_EQ(opcoes[1], f.PaginaDependentes->ImportarDependentesExcel1);

    // Failures: an error page, an HTTP error; nothing saved and no completion message.
    struct Caso {
        int status;
        QByteArray corpo;
        QString mensagem;
    };
    // The first failure arrives with status 200, so the body has to be examined as well as the
    // status. The second is refused on its status.
    const Caso falhas[] = {
        {200, QByteArrayLiteral("<html>erro</html>"), QStringLiteral("Erro: EDownload | Mensagem: O servidor não devolveu uma planilha.")},
        {404, QByteArrayLiteral("nada"), QStringLiteral("Erro: EDownload | Mensagem: HTTP 404.")},
    };
    for (const Caso &c : falhas) {
        status = c.status;
        corpo = c.corpo;
        msgs.clear();
        f.actBaixarModeloExcel->trigger();
        // The error must be the only message, and since a real folder was chosen, the absent file
        // shows that nothing was written before the answer was accepted.
        EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
        EXPECT_FALSE(QFile::exists(arquivo));
    }
    // A folder chooser cancelled does nothing.
    f.EscolhePasta = [] { return QString(); };
    // An empty path stands for the cancelled dialog, which must lead to neither a message nor a
    // download.
    msgs.clear();
    f.actBaixarModeloExcel->trigger();
    EXPECT_TRUE(msgs.texts().isEmpty());

    status = 200;
    corpo = planilha;
    f.EscolhePasta = [&] { return pasta.path(); };
    // This time the action is started from the menu entry, which shows that the menu leads to the
    // same download.
    opcoes[0]->trigger();
    EXPECT_EQ(msgs.last(), QStringLiteral("Download Concluído!"));
    // The server's file name has no blanks, while the file saved on disk is named with them.
    EXPECT_EQ(srv.requests().last().path, QByteArray("/Qor/downloads/ArquivosDiversos/Tavoro-ListadeDependentes.xlsx"));
    QFile baixado(arquivo);
    ASSERT_TRUE(baixado.open(QIODevice::ReadOnly));
    EXPECT_EQ(baixado.readAll(), planilha);

    // Without the web server's address.
    local->Ini->WriteString(QStringLiteral("ServidorWeb"), QStringLiteral("UrlServicos"), QString());
    local->Ini->WriteString(QStringLiteral("ServidorWeb"), QStringLiteral("Host"), QString());
    // Both variables are kept aside and removed while the action runs, so that the blank settings
    // are what it meets. They are put back before the result is checked, leaving the process as it
    // was for later tests.
    const QByteArray servicos = qgetenv("QUORVANE_URL_SERVICOS"), servidor = qgetenv("QUORVANE_SERVIDOR_WEB");
    qunsetenv("QUORVANE_URL_SERVICOS");
    qunsetenv("QUORVANE_SERVIDOR_WEB");
    msgs.clear();
    f.actBaixarModeloExcel->trigger();
    if (!servicos.isEmpty())
        qputenv("QUORVANE_URL_SERVICOS", servicos);
    if (!servidor.isEmpty())
        qputenv("QUORVANE_SERVIDOR_WEB", servidor);
    EXPECT_EQ(msgs.last(), QStringLiteral("Erro: EServidorWeb | Mensagem: O servidor web do grupo não está configurado: preencha Host em [ServidorWeb] no Config.ini."));
}
