#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"
#include "contracts/cartoes/frmSolicitaCartao.h"
#include "contracts/contrato/BuscaContrato.h"
#include "contracts/contrato/GravacaoContrato.h"
#include "contracts/form/PesquisasRecentes.h"
#include "core/ui/RadioGrupo.h"
#include "contracts/contrato/TitularContrato.h"
#include "contracts/form/frmCadConcorrente.h"
#include "contracts/form/CabecalhoContrato.h"
#include "contracts/form/PaginaListaContratos.h"
#include "contracts/form/PaginaTitularContrato.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "contracts/dependentes/Membros.h"
#include "contracts/form/paginas/PaginaDependentes.h"
#include "contracts/form/paginas/PaginaDocumentosEntregues.h"
#include "contracts/form/paginas/PaginaFaturas.h"
#include "contracts/form/paginas/PaginaServicos.h"
#include "contracts/status/RegrasStatus.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Listas.h"
#include "core/util/Validadores.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <stdexcept>
#include <tuple>

using testsupport::DbTest;

namespace {

// Two states, their cities, districts and streets; two branches (the second with the four-year cycle);
// natural and legal holders, dependants, four contracts and the sales that carry their numbers.
const char *const kBase = R"(
insert into tbgEstado (idEstado, nmEstado, sgEstado) values (901, 'São Paulo', 'SP'), (902, 'Bahia', 'BA');
insert into tbgCidade (idCidade, nmCidade, idEstado) values (911, 'CAMPINAS', 901), (912, 'SALVADOR', 902);
insert into tbgBairro (idBairro, nmBairro, idCidade) values (921, 'CENTRO', 911), (922, 'BARRA', 912);
insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) values
    (931, 'RUA A', '13010-000', 921), (932, 'RUA B', null, 921), (933, 'AV OCEANICA', '40140-000', 922);
insert into tbgFilial (idFilial, nmFilial) values (801, 'FILIAL CENTRO'), (802, 'FILIAL NORTE');
insert into tbgRegraNegocio (nmRegraNegocio) select 'CicloContrato4Anos'
 where not exists (select 1 from tbgRegraNegocio where nmRegraNegocio = 'CicloContrato4Anos');
insert into tbgFilialRegra (idFilial, idRegraNegocio)
    select 802, idRegraNegocio from tbgRegraNegocio where nmRegraNegocio = 'CicloContrato4Anos';
insert into cntStatus (idStatus, nmStatus, flAtivo) values (1, 'ATIVO', true), (2, 'SUSPENSO', false) on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo, flExibeCampoConcorrente) values (1, 'FAMILIAR', false), (4, 'TRANSFERÊNCIA', true)
    on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE');
insert into TbgParentesco (idParentesco, dsParentesco) values (951, 'FILHO(A)') on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, cdCNPJ, flPessoaFisica, cdTelefones) values
    (701, 'MARIA DA SILVA', '52998224725', null, true, '1133334444'),
    (702, 'JOSE SOUZA', '11144477735', null, true, null),
    (703, 'ANTONIO PEREIRA', '39053344705', null, true, null),
    (704, 'EMPRESA XYZ LTDA', null, '11222333000181', false, null),
    (711, 'PEDRO DA SILVA', '15350946056', null, true, null),
    (712, 'PAULA DA SILVA', null, null, true, null),
    (713, 'PEDRO ALVES', null, null, true, null);
insert into tbgPessoaFisica (idPessoa, cdCPF, dsNomeSocial) values
    (701, '52998224725', null), (702, '11144477735', null), (703, '39053344705', 'ANA PEREIRA'),
    (711, '15350946056', null), (712, null, null), (713, null, null);
insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial, cdCNPJ) values (704, 'EMPRESA XYZ COMERCIO LTDA', '11222333000181');
insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo, idFilial, idLogradouroReside,
                         idLogradouroCobra, nnEnderecoReside, nnEnderecoCobra, dtAdesao, dtCarencia,
                         idStatusAdimplenciaComercial, ddVencimento, flGeraBoleto, idCliente, dtAssinaturaContrato) values
    (501, 1001, 701, 1, 1, 801, 931, 931, '10', '10', '2020-03-05 08:00', '2020-06-03', 1, 5, true, null, '2020-03-05'),
    (502, 1002, 702, 1, 1, 802, 933, 933, '20', '20', '2019-01-10 09:30', '2019-04-10', 1, 10, true, null, '2019-01-10'),
    (503, 1003, 704, 1, 1, 801, 931, 931, '30', '30', '2021-07-01 10:00', '2021-09-29', 1, 1, true, 77, '2021-07-01'),
    (504, 1004, 703, 1, 1, 801, 932, 932, '40', '40', '2022-02-02 08:00', '2022-05-03', 1, 2, true, null, '2022-02-02');
insert into cntDependente (idContrato, idPessoa, idParentesco, sqDependente) values
    (501, 711, 951, 1), (501, 712, 951, 2), (502, 713, 951, 1), (503, 702, 951, 1);
insert into comVenda (cdContrato) values (1001), (1002), (1003), (1004), (2001), (2002);
)";

// Every code the window's toolbar and fields use.
const QList<int> kCodigos = {102031000, 102031001, 102031002, 102031005, 109000189};

} // namespace

class ContratoJanela : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        QFile::remove(contrato::ArquivoPesquisas());
        sql(QString::fromUtf8(kBase));
        entraComo(9001, QStringLiteral("CONTRATOS"), kCodigos);
        Local->Nome = QStringLiteral("Usuário Teste");
    }
    testsupport::MessageRecorder msgs;
    QVariant v(const QString &s) { return ownerValue(s); }
    int n(const QString &s) { return ownerValue(s).toInt(); }

    // Runs a window search through its controls.
    static void busca(TfrmCadastroDeContrato &f, int tipo, const QString &texto)
    {
        f.cmbLocalizaPor->setCurrentIndex(tipo);
        f.EdtTextoLocaliza->setText(texto);
        f.BtnLocaliza->click();
    }
    static QStringList coluna(db::Query &q, const QString &campo)
    {
        QStringList r;
        for (int i = 0; i < q.recordCount(); ++i)
            r << q.cell(i, q.fieldIndex(campo)).toString();
        return r;
    }
    // A new contract typed in the window, ready to save.
    static void preencheNovo(TfrmCadastroDeContrato &f, const QString &numero)
    {
        f.tbtInclui->click();
        f.EdtCdContrato->setText(numero);
        f.Campos->EdtHora->setText("08:00");
        ui::PosicionaCbb(f.Campos->CmbFilial, 801);
        ui::PosicionaCbb(f.CmbStatus, 1);
        ui::PosicionaCbb(f.Campos->CmbTipo, 1);
        f.idPessoa = 701;
        f.RetornaPessoaFisica();
        f.idLogradouroReside = f.idLogradouroCobra = 931;
        f.RetornaLogradouroReside();
        f.RetornaLogradouroCobra();
        f.Campos->EdtNnReside->setText("100");
        f.Campos->rgTipoPagamento->setItemIndex(0);
    }
};

// The seven kinds of the window: each answers its rows; the dependant kinds one row per dependant;
// masked CPF and CNPJ keep the digits; an unknown number finds nothing and the data page stays closed.
TEST_F(ContratoJanela, SearchKindsOfTheWindow)
{
    TfrmCadastroDeContrato f;
    f.show();
    struct Caso { int tipo; QString texto; QStringList contratos; };
    const QList<Caso> casos = {
        {0, "1001", {"1001"}},
        {1, "maria da", {"1001"}},
        {1, "ANA", {"1004"}},              // the social name is the shown name
        {2, "PEDRO", {"1001", "1002"}},
        {2, "PA", {"1001"}},
        {3, "529.982.247-25", {"1001"}},
        {4, "11.222.333/0001-81", {"1003"}},
        {5, "77", {"1003"}},
        {6, "153.509.460-56", {"1001"}},
        {0, "999999", {}},
        {0, "12a", {}},
        {1, "%", {}},                      // a typed wildcard matches itself only
    };
    for (const Caso &c : casos) {
        busca(f, c.tipo, c.texto);
        EXPECT_EQ(coluna(*f.QRY, "cdContrato"), c.contratos) << c.tipo << " " << c.texto.toStdString();
        EXPECT_EQ(f.OP, TfrmCadastroDeContrato::TOperacao::b);
        EXPECT_FALSE(f.tbtGrava->isEnabled());
        EXPECT_TRUE(f.tbtAltera->isEnabled());
    }
    // Dependant kinds show the dependant's columns.
    busca(f, 2, "P");
    EXPECT_EQ(coluna(*f.QRY, "Dependente"), QStringList({"PEDRO DA SILVA", "PAULA DA SILVA", "PEDRO ALVES"}));
    EXPECT_EQ(f.Lista->dbg->model()->headerData(1, Qt::Horizontal).toString(), "Dependente");
    busca(f, 0, "999999");
    f.PGC->setCurrentWidget(f.tbsDados);
    EXPECT_EQ(f.PGC->currentWidget(), f.tbsLista);
    busca(f, 0, "1001");
    f.PGC->setCurrentWidget(f.tbsDados);
    EXPECT_EQ(f.PGC->currentWidget(), f.tbsDados);
    EXPECT_EQ(f.EdtCdContrato->text(), "1001");
    EXPECT_EQ(f.EdtPessoaFisica->text(), "MARIA DA SILVA");
    EXPECT_EQ(f.Campos->cmbLogradouroReside->currentText(), "RUA A");
    EXPECT_EQ(f.Campos->EdtCepReside->text(), "13010-000");

    // A name search lists the grid's columns only; the row opened (Enter on it) is read whole.
    busca(f, 2, "P");
    EXPECT_FALSE(f.QRY->fieldNames().contains("dtCarencia", Qt::CaseInsensitive));
    f.Lista->dbg->setFocus();
    f.Lista->dbg->setCurrentIndex(f.Lista->dbg->model()->index(2, 0));   // PEDRO ALVES, of contract 1002
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.Lista->dbg, &enter);
    ASSERT_EQ(f.PGC->currentWidget(), f.tbsDados);
    EXPECT_EQ(f.EdtCdContrato->text(), "1002");
    EXPECT_EQ(f.EdtPessoaFisica->text(), "JOSE SOUZA");
    EXPECT_EQ(f.Campos->cmbLogradouroReside->currentText(), "AV OCEANICA");
    EXPECT_EQ(f.QRY->value("dtCarencia").toDate(), QDate(2019, 4, 10));
    EXPECT_EQ(f.QRY->value("Dependente").toString(), "PEDRO ALVES");
}

// An empty search shows its message and changes nothing; each search is remembered with the kind, the
// text, the server's time and the user.
TEST_F(ContratoJanela, EmptySearchAndHistory)
{
    TfrmCadastroDeContrato f;
    f.show();
    busca(f, 0, "   ");
    EXPECT_EQ(msgs.last(), "Informe o que se desejar pesquisar.");
    EXPECT_EQ(f.OP, TfrmCadastroDeContrato::TOperacao::c);
    EXPECT_TRUE(f.Lista->ContractSearchList.isEmpty());
    busca(f, 1, "MARIA DA");
    ASSERT_EQ(f.Lista->ContractSearchList.size(), 1);
    EXPECT_EQ(f.Lista->ContractSearchList[0].Tipo, "Associado");
    EXPECT_EQ(f.Lista->ContractSearchList[0].Pesquisado, "MARIA DA");
    EXPECT_EQ(f.Lista->ContractSearchList[0].Usuario, "Usuário Teste");
    EXPECT_EQ(f.Lista->ContractSearchList[0].DataHora.left(10),
              Local->DataServidor().date().toString("dd/MM/yyyy"));
}

// The picker's six kinds, holders only or with dependants (one row each, by name).
TEST_F(ContratoJanela, PickerKinds)
{
    struct Caso { int tipo; QString texto; bool dependentes; QStringList nomes; };
    const QList<Caso> casos = {
        {0, "1001", false, {"MARIA DA SILVA"}},
        {0, "1001", true, {"MARIA DA SILVA", "PAULA DA SILVA", "PEDRO DA SILVA"}},
        {1, "PEDRO", true, {"PEDRO ALVES", "PEDRO DA SILVA"}},
        {1, "ANA", false, {}},              // the registered name, not the social one
        {2, "ANA", false, {"ANA PEREIRA"}},
        {3, "111.444.777-35", true, {"JOSE SOUZA", "JOSE SOUZA"}},
        {4, "11.222.333/0001-81", true, {"EMPRESA XYZ LTDA", "JOSE SOUZA"}},
        {5, "77", false, {"EMPRESA XYZ LTDA"}},
    };
    for (const Caso &c : casos) {
        TfrmLocalizaContrato f;
        f.cmbLocalizaPor->setCurrentIndex(c.tipo);
        (c.dependentes ? f.RdbAssociadosEDependentes : f.RdbSomenteAssociados)->setChecked(true);
        f.edtLocaliza->setText(c.texto);
        f.EdtLocalizaKeyDown();
        EXPECT_EQ(coluna(*f.qry, "nmPessoa"), c.nomes) << c.tipo << " " << c.texto.toStdString();
    }
    TfrmLocalizaContrato f;
    f.edtLocaliza->setText("1001");
    f.RdbAssociadosEDependentes->setChecked(true);
    f.EdtLocalizaKeyDown();
    EXPECT_EQ(coluna(*f.qry, "Tipo"), QStringList({"Titular", "Dependente", "Dependente"}));
    EXPECT_EQ(coluna(*f.qry, "Titular"), QStringList({"MARIA DA SILVA", "MARIA DA SILVA", "MARIA DA SILVA"}));
    EXPECT_EQ(coluna(*f.qry, "cdCPF"), QStringList({"52998224725", "52998224725", "52998224725"}));
    f.edtLocaliza->setText("   ");
    f.EdtLocalizaKeyDown();
    EXPECT_EQ(msgs.last(), "Digite a informação a ser pesquisada.");
}

// The picker as other screens call it: searched before it shows, answered by a double-click on a row.
TEST_F(ContratoJanela, PickerCall)
{
    testsupport::NoSeletor<TfrmLocalizaContrato>([](TfrmLocalizaContrato *p) {
        p->dbg->setCurrentIndex(p->dbg->model()->index(0, 0));
        emit p->dbg->doubleClicked(p->dbg->currentIndex());
    });
    const auto r = contrato::EscolheContrato(nullptr, 3, "52998224725");
    EXPECT_EQ(r.value("idContrato").toInt(), 501);
    EXPECT_EQ(r.value("cdContrato").toInt(), 1001);
    EXPECT_EQ(r.value("QtdVencidas").toInt(), 0);
    EXPECT_EQ(r.value("flUsarEmpresaSolvina").toInt(), 0);
    // By name the list holds the grid's columns; the row chosen comes whole.
    testsupport::NoSeletor<TfrmLocalizaContrato>([](TfrmLocalizaContrato *p) {
        EXPECT_FALSE(p->qry->fieldNames().contains("QtdVencidas", Qt::CaseInsensitive));
        p->dbg->setCurrentIndex(p->dbg->model()->index(0, 0));
        emit p->dbg->doubleClicked(p->dbg->currentIndex());
    });
    const auto porNome = contrato::EscolheContrato(nullptr, 1, "JOSE");
    EXPECT_EQ(porNome.value("nmPessoa").toString(), "JOSE SOUZA");
    EXPECT_EQ(porNome.value("cdContrato").toInt(), 1002);
    EXPECT_EQ(porNome.value("Tipo").toString(), "Titular");
    EXPECT_EQ(porNome.value("TipoDePessoa").toString(), "Pes. Física");
    EXPECT_EQ(porNome.value("nmStatusAdimplencia").toString(), "ADIMPLENTE");
    EXPECT_EQ(porNome.value("idFilial").toInt(), 802);
    testsupport::NoSeletor<TfrmLocalizaContrato>([](TfrmLocalizaContrato *p) { p->close(); });
    EXPECT_TRUE(contrato::EscolheContrato(nullptr, 0, "1002").isEmpty());
    testsupport::NoSeletor<TfrmLocalizaContrato>([](TfrmLocalizaContrato *p) { p->close(); });
    contrato::EscolheContrato(nullptr, 0, "424242");   // searched while hidden: the message, no box to clear
    EXPECT_EQ(msgs.last(), "Nenhum Contrato foi localizado!");
}

// The save's checks in their order, each with its message; the commission warning does not stop it.
TEST_F(ContratoJanela, SaveChecksInOrder)
{
    TDadosContrato ok;
    ok.cdContrato = "2001";
    ok.idFilial = 801;
    ok.idLogradouroReside = ok.idLogradouroCobra = 931;
    ok.hrAdesao = "08:00";
    ok.nnEnderecoReside = "1";
    ok.dtAdesao = "10/02/2024";
    ok.dtCarencia = "10/05/2024";
    ok.cdCPFTitular = "52998224725";
    struct Caso { std::function<void(TDadosContrato &)> muda; bool inclusao; QString mensagem; };
    const QList<Caso> casos = {
        {[](TDadosContrato &d) { d.cdContrato = "0"; d.idFilial = 0; }, true, contrato::MensagemVendaNaoEncontrada()},
        {[](TDadosContrato &d) { d.cdContrato = "7777"; }, true, contrato::MensagemVendaNaoEncontrada()},
        {[](TDadosContrato &d) { d.cdContrato = "7777"; d.idFilial = 0; }, false, "ERRO: É obrigatório a escolha de uma Filial."},
        {[](TDadosContrato &d) { d.idLogradouroReside = 0; d.hrAdesao = ""; }, true,
         "ERRO: É obrigatório a escolha de um Logradouro de residência."},
        {[](TDadosContrato &d) { d.idLogradouroCobra = 0; }, true, "ERRO: É obrigatório a escolha de um Logradouro de cobrança."},
        {[](TDadosContrato &d) { d.hrAdesao = "00:00"; d.nnEnderecoReside = ""; }, true,
         "Favor verificar a hora na ficha de adesão e não tendo essa informação preencher com '08:00'"},
        {[](TDadosContrato &d) { d.hrAdesao = "  :  "; }, true,
         "Favor verificar a hora na ficha de adesão e não tendo essa informação preencher com '08:00'"},
        {[](TDadosContrato &d) { d.nnEnderecoReside = " "; d.dtAdesao = "x"; }, true, "Informar o número do logradouro."},
        {[](TDadosContrato &d) { d.dtAdesao = "  /  /    "; }, true, "A data de adesão digitada é inválida!"},
        {[](TDadosContrato &d) { d.dtCarencia = "31/02/2024"; }, true, "A data de carência digitada é inválida!"},
        {[](TDadosContrato &d) { d.dtAssinaturaContrato = "31/02/2024"; }, true,
         "A data de assinatura do Novo Contrato digitada é inválida!"},
    };
    for (const Caso &c : casos) {
        TDadosContrato d = ok;
        c.muda(d);
        const auto f = contrato::VerificaContrato(d, c.inclusao);
        ASSERT_TRUE(f.has_value()) << c.mensagem.toStdString();
        EXPECT_EQ(f->mensagem, c.mensagem);
    }
    TDadosContrato semCpf = ok;
    semCpf.cdCPFTitular.clear();
    semCpf.dtAssinaturaContrato = "  /  /    ";
    QStringList avisos;
    EXPECT_FALSE(contrato::VerificaContrato(semCpf, true, [&](const QString &a) { avisos << a; }).has_value());
    EXPECT_EQ(avisos, QStringList{contrato::AvisoSemCPF()});
}

// A new contract through the window: checks refuse first and write nothing; the save writes the row, the
// history row dated by the server and the event "Inclusão de Contrato."; a taken number stops it.
TEST_F(ContratoJanela, InsertThroughTheWindow)
{
    TfrmCadastroDeContrato f;
    f.show();
    preencheNovo(f, "2001");
    f.Campos->EdtHora->setText("00:00");
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), "Favor verificar a hora na ficha de adesão e não tendo essa informação preencher com '08:00'");
    EXPECT_EQ(n("select count(*) from cntContrato where cdContrato = 2001"), 0);
    EXPECT_EQ(f.OP, TfrmCadastroDeContrato::TOperacao::i);
    f.Campos->EdtHora->setText("08:00");
    msgs.clear();
    f.tbtGrava->click();
    ASSERT_EQ(n("select count(*) from cntContrato where cdContrato = 2001"), 1) << msgs.last().toStdString();
    EXPECT_EQ(f.OP, TfrmCadastroDeContrato::TOperacao::s);
    EXPECT_EQ(f.QRY->recordCount(), 1);
    EXPECT_EQ(n("select count(*) from cntHistoricoContrato where cdContrato = 2001 and idTipoHistorico = 6"
                " and dsHistorico = 'NOVO CONTRATO' and dtHistorico::date = current_date and idUsuario = 9001"), 1);
    EXPECT_EQ(v("select dsSuma from cntEventoContrato E join cntContrato C on C.idContrato = E.idContrato"
                " where C.cdContrato = 2001 and E.idTipoEvento = 4").toString(), "Inclusão de Contrato.");
    EXPECT_EQ(v("select to_char(dtAdesao, 'HH24:MI') from cntContrato where cdContrato = 2001").toString(), "08:00");
    EXPECT_TRUE(v("select idMotivoCompra is null and idFuncionario is null and not flCarenciaZeroDependente"
                  " from cntContrato where cdContrato = 2001").toBool());
    preencheNovo(f, "1002");
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), "Já Existe um contrato com o número 1002");
}

// Leaving the hour field empty or at midnight asks for the hour of the adhesion form; leaving the window
// is not leaving the field.
TEST_F(ContratoJanela, AdhesionHourCheckedOnLeavingTheField)
{
    TfrmCadastroDeContrato f;
    f.show();
    busca(f, 0, "1001");
    f.PGC->setCurrentWidget(f.tbsDados);
    const QString aviso = "Favor verificar a hora na ficha de adesão e não tendo essa informação preencher com '08:00'";
    const struct { const char *hora; Qt::FocusReason motivo; bool avisa; } casos[] = {
        {"00:00", Qt::TabFocusReason, true},
        {"", Qt::MouseFocusReason, true},
        {"08:00", Qt::TabFocusReason, false},
        {"00:01", Qt::TabFocusReason, false},
        {"00:00", Qt::ActiveWindowFocusReason, false},
    };
    for (const auto &c : casos) {
        f.EdtCdContrato->setFocus();
        f.Campos->EdtHora->setText(c.hora);
        msgs.clear();
        QFocusEvent saida(QEvent::FocusOut, c.motivo);
        QApplication::sendEvent(f.Campos->EdtHora, &saida);
        if (c.avisa) {
            ASSERT_EQ(msgs.messages.size(), 1) << c.hora;
            EXPECT_EQ(msgs.last(), aviso);
            EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
        } else {
            EXPECT_TRUE(msgs.messages.isEmpty()) << c.hora << " " << c.motivo;
        }
    }
}

// "Cartão Comercial" asks the branch of the contract shown: without a permission, or with one past its
// day (which goes), it refuses; with one it opens the commercial card request for that branch.
TEST_F(ContratoJanela, CommercialCardFollowsTheBranchPermission)
{
    TfrmCadastroDeContrato f;
    f.show();
    busca(f, 0, "1001");
    auto *comercial = f.findChild<QAction *>("CartaoComercial1");
    ASSERT_NE(comercial, nullptr);
    const QString recusa = "Filial do Cliente não permite CARTÃO comercial!";
    comercial->trigger();
    EXPECT_EQ(msgs.last(), recusa);
    sql("insert into tbgFilialCrtComercial (idFilial, dtLimitePermissao) values (801, current_date - 1)");
    msgs.clear();
    comercial->trigger();
    EXPECT_EQ(msgs.last(), recusa);
    EXPECT_EQ(n("select count(*) from tbgFilialCrtComercial where idFilial = 801"), 0);

    sql("insert into tbgFilialCrtComercial (idFilial, dtLimitePermissao) values (801, null)");
    int filial = 0;
    bool comercialAberto = false;
    testsupport::QuandoModal([&](QWidget *w) {
        if (auto *d = qobject_cast<TfrmSolicitaCartao *>(w)) {
            filial = d->Filial;
            comercialAberto = d->Metropolitana && !d->Gratuito;
        }
        w->close();
    });
    msgs.clear();
    comercial->trigger();
    EXPECT_EQ(filial, 801);
    EXPECT_TRUE(comercialAberto);
    EXPECT_FALSE(msgs.texts().contains(recusa));
}

// A procedure that refuses inside the save takes the whole save back, and the user sees the failure.
TEST_F(ContratoJanela, FailingProcedureRollsBackTheWholeSave)
{
    sql("create or replace function SPIcntEventoContrato2(p_dtEvento timestamp, p_dsSuma text, p_flAvisar boolean,"
        " p_idTipoEvento integer, p_idContrato integer, p_idPessoa integer, p_idMotivoCancelamento integer,"
        " out p_idEventoContrato integer, out p_Retorno integer) language plpgsql as $$"
        " begin perform fnAvisa('Evento recusado.'); p_Retorno := -1; end $$");
    TfrmCadastroDeContrato f;
    f.show();
    preencheNovo(f, "2002");
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), "Aconteceu um erro ao tentar gravar: \r\rEvento recusado.");
    EXPECT_EQ(n("select count(*) from cntContrato where cdContrato = 2002"), 0);
    EXPECT_EQ(n("select count(*) from cntHistoricoContrato where cdContrato = 2002"), 0);
    EXPECT_EQ(f.OP, TfrmCadastroDeContrato::TOperacao::i);
    EXPECT_TRUE(f.tbtGrava->isEnabled());
}

// An alteration logs what changed, in the fixed order; one that changes nothing says so.
TEST_F(ContratoJanela, AlterationEvent)
{
    TfrmCadastroDeContrato f;
    f.show();
    busca(f, 0, "1001");
    f.tbtAltera->click();
    ASSERT_EQ(f.OP, TfrmCadastroDeContrato::TOperacao::a);
    f.tbtGrava->click();
    EXPECT_EQ(v("select dsSuma from cntEventoContrato where idContrato = 501 and idTipoEvento = 10").toString(),
              "Não foram detectadas informações alteradas.");
    f.tbtAltera->click();
    ui::PosicionaCbb(f.Campos->CmbFilial, 802);
    f.EdtNnCobra->setText("99");
    f.tbtGrava->click();
    EXPECT_EQ(v("select dsSuma from cntEventoContrato where idContrato = 501 and idTipoEvento = 10"
                " order by idEventoContrato desc limit 1").toString(),
              "Alterações: Filial, Nº End. Cob.");
    EXPECT_EQ(n("select idFilial from cntContrato where idContrato = 501"), 802);
    EXPECT_EQ(f.OP, TfrmCadastroDeContrato::TOperacao::s);
}

// Two windows open the same contract for alteration: the first save goes in, the second is refused with
// nothing written and its typing kept; the contract opened again saves over the first one's change.
TEST_F(ContratoJanela, StaleAlterationRefused)
{
    const QString recusa = QStringLiteral("Este contrato foi alterado por outro usuário depois que você o abriu. "
                                          "Feche e abra o contrato de novo para ver as alterações.");
    TfrmCadastroDeContrato a, b;
    a.show();
    b.show();
    busca(a, 0, "1001");
    busca(b, 0, "1001");
    a.tbtAltera->click();
    b.tbtAltera->click();
    b.EdtNnCobra->setText("77");
    b.tbtGrava->click();
    ASSERT_EQ(b.OP, TfrmCadastroDeContrato::TOperacao::s) << msgs.last().toStdString();
    a.Campos->EdtNnReside->setText("55");
    a.tbtGrava->click();
    EXPECT_EQ(msgs.last(), recusa);
    EXPECT_EQ(a.OP, TfrmCadastroDeContrato::TOperacao::a);
    EXPECT_EQ(a.Campos->EdtNnReside->text(), "55");
    EXPECT_EQ(v("select nnEnderecoCobra || '/' || nnEnderecoReside from cntContrato where idContrato = 501").toString(),
              "77/10");
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501 and idTipoEvento = 10"), 1);

    a.tbtCancela->click();
    busca(a, 0, "1001");
    a.tbtAltera->click();
    EXPECT_EQ(a.EdtNnCobra->text(), "77");
    a.Campos->EdtNnReside->setText("55");
    a.tbtGrava->click();
    EXPECT_EQ(a.OP, TfrmCadastroDeContrato::TOperacao::s) << msgs.last().toStdString();
    EXPECT_EQ(v("select nnEnderecoCobra || '/' || nnEnderecoReside from cntContrato where idContrato = 501").toString(),
              "77/55");
}

// Another user changes the contract on his own connection while the window alters it: the save is refused
// and his change stays. A contract only locked meanwhile (an invoice written) saves; a save without the
// loaded version is refused by the server.
TEST_F(ContratoJanela, AlterationRefusedAfterAnotherUsersChange)
{
    db::Connection outra(QStringLiteral("outro_usuario"));
    outra.setParams(database->params());
    outra.open();
    entraComo(9002, QStringLiteral("CONTRATOS2"), {102031002, 102031010}, &outra);
    sql("update segUsuario set idFilial = 801 where idPessoa = 9002;"
        "insert into segVisibilidadeFilial (idUsuario, idFilial) values (9002, 802)");
    auto formaPagamento = [&](bool debito) {
        db::executaProc(QStringLiteral("SPUcntContratoFormaPagamento"),
                        {{QStringLiteral("idContrato"), 501}, {QStringLiteral("nmLoginConectado"), QStringLiteral("CONTRATOS2")},
                         {QStringLiteral("flCobraEmCasa"), false}, {QStringLiteral("flGeraBoleto"), !debito},
                         {QStringLiteral("flGeraDebito"), debito}, {QStringLiteral("flGeraRecorrencia"), false},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                        &outra);
    };

    TfrmCadastroDeContrato f;
    f.show();
    busca(f, 0, "1001");
    f.tbtAltera->click();
    formaPagamento(true);
    f.Campos->EdtNnReside->setText("55");
    f.tbtGrava->click();
    EXPECT_TRUE(msgs.last().startsWith("Este contrato foi alterado por outro usuário")) << msgs.last().toStdString();
    EXPECT_TRUE(v("select flGeraDebito and not flGeraBoleto and nnEnderecoReside = '10' from cntContrato"
                  " where idContrato = 501").toBool());

    f.tbtCancela->click();
    busca(f, 0, "1001");
    f.tbtAltera->click();
    db::executaProc(QStringLiteral("SPIcntFatura"),
                    {{QStringLiteral("idContrato"), 501}, {QStringLiteral("cdReferencia"), QStringLiteral("01/2030")},
                     {QStringLiteral("dtVencimento"), QDate(2030, 1, 5)}, {QStringLiteral("dtPago"), QVariant()},
                     {QStringLiteral("vlFatura"), QStringLiteral("50")}, {QStringLiteral("vlDesconto"), QStringLiteral("0")},
                     {QStringLiteral("vlPago"), QVariant()}, {QStringLiteral("flPlano"), true},
                     {QStringLiteral("idAcordo"), QVariant()}, {QStringLiteral("idPessoaBaixa"), QVariant()},
                     {QStringLiteral("idFilialBaixa"), QVariant()}, {QStringLiteral("idTipoFatura"), 2},
                     {QStringLiteral("nmLoginConectado"), QStringLiteral("CONTRATOS2")},
                     {QStringLiteral("idFatura"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                    &outra);
    f.Campos->EdtNnReside->setText("55");
    f.tbtGrava->click();
    EXPECT_EQ(f.OP, TfrmCadastroDeContrato::TOperacao::s) << msgs.last().toStdString();
    EXPECT_TRUE(v("select flGeraDebito and nnEnderecoReside = '55' from cntContrato where idContrato = 501").toBool());

    for (const QVariant &versao : {QVariant(QMetaType(QMetaType::LongLong)), QVariant(qint64(1))})
        EXPECT_THROW(db::executaProc(QStringLiteral("SPVerificaVersaoContrato"),
                                     {{QStringLiteral("idContrato"), 501}, {QStringLiteral("nnVersao"), versao},
                                      {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                                     &outra),
                     db::ProcedimentoRecusado);
}

// The payment kind written on its own: the first true kind is shown; all false leaves the choice.
TEST_F(ContratoJanela, PaymentKindUpdate)
{
    TfrmCadastroDeContrato f;
    f.show();
    busca(f, 0, "1001");
    f.dbgDblClick();
    f.AtualizaTipoPagamento(false, true, false, true);
    EXPECT_EQ(f.Campos->rgTipoPagamento->itemIndex(), 1);
    EXPECT_TRUE(f.Campos->ChbFlCobraEmCasa->isChecked());
    EXPECT_TRUE(v("select flGeraDebito and not flGeraBoleto and flCobraEmCasa from cntContrato where idContrato = 501").toBool());
    f.AtualizaTipoPagamento(false, false, false, false);
    EXPECT_EQ(f.Campos->rgTipoPagamento->itemIndex(), 1);
    EXPECT_TRUE(v("select not flGeraDebito and not flGeraBoleto and not flGeraRecorrencia from cntContrato"
                  " where idContrato = 501").toBool());
}

// Field permissions when altering: each field by its code, granted and not denied; all open when including.
TEST_F(ContratoJanela, FieldPermissionsHonourDenials)
{
    Local->Permissoes << "109000178" << "109000174" << "109000161" << "109000167";
    Local->Negacoes << "109000161";
    TfrmCadastroDeContrato f;
    f.show();
    busca(f, 0, "1001");
    f.tbtAltera->click();
    EXPECT_TRUE(f.Campos->cmbLogradouroReside->isEnabled());
    EXPECT_TRUE(f.Campos->EdtNnReside->isEnabled());
    EXPECT_FALSE(f.Campos->cmbLogradouroCobra->isEnabled());
    EXPECT_FALSE(f.EdtNnCobra->isEnabled());
    EXPECT_TRUE(f.Campos->rgTipoPagamento->isEnabled());
    EXPECT_FALSE(f.Campos->CmbTipo->isEnabled());            // granted and denied
    EXPECT_FALSE(f.Campos->CmbMotivoCompra->isEnabled());
    EXPECT_FALSE(f.Campos->btnFuncionario->isHidden());
    EXPECT_TRUE(f.Campos->btnFuncionarioCobrador->isHidden());
    EXPECT_FALSE(f.Campos->edtFuncionarioCobrador->isEnabled());
    f.tbtCancela->click();
    f.tbtInclui->click();
    EXPECT_TRUE(f.Campos->CmbTipo->isEnabled());
    EXPECT_TRUE(f.Campos->cmbLogradouroCobra->isEnabled());
    EXPECT_FALSE(f.Campos->btnFuncionarioCobrador->isHidden());
}

// Option switches and toolbar refusals follow the codes too.
TEST_F(ContratoJanela, OptionSwitchesAndRefusals)
{
    Local->Permissoes << "109000012" << "109000016";
    Local->Negacoes << "109000012" << "102031005";
    TfrmCadastroDeContrato f;
    f.show();
    EXPECT_FALSE(f.TbsFaturas->btnGerarBoletos->isEnabled());
    EXPECT_TRUE(f.TbsFaturas->btnGeraRecorrencia->isEnabled());
    EXPECT_FALSE(f.TbsFaturas->btnGeraRecorrencia->isVisibleTo(f.TbsFaturas));
    EXPECT_FALSE(f.TbsFaturas->btnCancelarBoletos->isEnabled());
    busca(f, 0, "1001");
    f.tbtExclui->click();
    EXPECT_EQ(msgs.last(), "Sem permissão para Excluir nesta janela!");
    EXPECT_EQ(n("select count(*) from cntContrato where idContrato = 501"), 1);
}

// Deleting asks first; No keeps the contract and ends browsing; Yes deletes a bare contract.
TEST_F(ContratoJanela, Delete)
{
    sql("delete from cntDependente where idContrato = 504");
    TfrmCadastroDeContrato f;
    f.show();
    busca(f, 0, "1004");
    msgs.answers << mrNo;
    f.tbtExclui->click();
    EXPECT_EQ(f.OP, TfrmCadastroDeContrato::TOperacao::c);
    EXPECT_EQ(n("select count(*) from cntContrato where idContrato = 504"), 1);
    msgs.answers << mrYes;
    f.tbtExclui->click();
    EXPECT_EQ(n("select count(*) from cntContrato where idContrato = 504"), 0);
    EXPECT_EQ(f.QRY->recordCount(), 0);
}

// The cemetery contract of the plot service: a natural holder's data, a company's trade name without
// CPF; events of any linked cemetery contract count; closing moves them all to status 6.
TEST_F(ContratoJanela, CemeteryContract)
{
    const QString pf = contrato::InsereContratoCemiterio(Local->Sessao(), 501);
    const QString pj = contrato::InsereContratoCemiterio(Local->Sessao(), 503);
    EXPECT_FALSE(pf.isEmpty());
    EXPECT_EQ(v(QStringLiteral("select cdCPF || '|' || nmPessoa || '|' || idTipoContrato || '|' || idStatus"
                               " from CmtContrato where cdContrato = %1").arg(pf)).toString(),
              "52998224725|MARIA DA SILVA|3|2");
    EXPECT_EQ(v(QStringLiteral("select coalesce(cdCPF, '-') || '|' || nmFantasia || '|' || cdCNPJ"
                               " from CmtContrato where cdContrato = %1").arg(pj)).toString(),
              "-|EMPRESA XYZ LTDA|11222333000181");
    contrato::InsereContratoCemiterio(Local->Sessao(), 501);
    EXPECT_FALSE(contrato::ContaEventosContratoCemiterio(501));
    sql(QStringLiteral("insert into CmtEvento (idContrato, dsEvento) select idContrato, 'INUMAÇÃO' from CmtContrato"
                       " where cdContrato = %1").arg(pf));
    EXPECT_TRUE(contrato::ContaEventosContratoCemiterio(501));
    EXPECT_FALSE(contrato::ContaEventosContratoCemiterio(503));
    contrato::AlteraStatusContratoCemiterio(501);
    EXPECT_EQ(n("select count(*) from CmtContrato where idContratoPlano = 501 and idStatus = 6"), 2);
    EXPECT_EQ(n("select count(*) from CmtContrato where idContratoPlano = 503 and idStatus = 2"), 1);
    EXPECT_EQ(contrato::ServicoJazigoConcessaoTemporaria, 1343);
}

// Recent searches: today's lines come back (blanks kept, '@' read as a blank); a line of yesterday ends
// the list; the menu lists newest first; a kind no longer offered repeats nothing.
TEST_F(ContratoJanela, RecentSearches)
{
    const QDate hoje = Local->DataServidor().date();
    const QString h = hoje.toString("dd/MM/yyyy"), ontem = hoje.addDays(-1).toString("dd/MM/yyyy");
    QTemporaryDir dir;
    const QString arq = dir.filePath("dados_pesquisa.txt");
    auto grava = [&arq](const QStringList &linhas) {
        QFile f(arq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream(&f) << linhas.join('\n') << '\n';
    };
    TContractSearchList l;
    grava({"Tipo=Contrato,Pesquisado=1001,DataHora=" + ontem + " 23:59,Usuario=Ana",
           "Tipo=Associado,Pesquisado=MARIA,DataHora=" + h + " 08:00,Usuario=Ana"});
    contrato::CarregaPesquisas(l, arq, hoje);
    EXPECT_TRUE(l.isEmpty());
    grava({"Tipo=Associado,Pesquisado=MARIA DA SILVA,DataHora=" + h + " 08:00,Usuario=Ana Lima",
           "Tipo=Contrato,Pesquisado=a@b,DataHora=" + h + " 09:00,Usuario=Ana",
           "Tipo=Contrato,Pesquisado=1002,DataHora=" + ontem + " 10:00,Usuario=Ana"});
    contrato::CarregaPesquisas(l, arq, hoje);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Pesquisado, "MARIA DA SILVA");
    EXPECT_EQ(l[0].Usuario, "Ana Lima");
    EXPECT_EQ(l[1].Pesquisado, "a b");
    contrato::SalvaPesquisas(l, arq);
    TContractSearchList relida;
    contrato::CarregaPesquisas(relida, arq, hoje);
    EXPECT_EQ(relida.size(), 2);
    contrato::CarregaPesquisas(relida, dir.filePath("ausente.txt"), hoje);
    EXPECT_TRUE(relida.isEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath("ausente.txt")));

    // The window reads the user's file when created and writes it when closed.
    grava({"Tipo=Contrato,Pesquisado=1001,DataHora=" + h + " 08:00,Usuario=Ana",
           "Tipo=Inexistente,Pesquisado=X,DataHora=" + h + " 08:30,Usuario=Ana"});
    QFile::copy(arq, contrato::ArquivoPesquisas());
    {
        TfrmCadastroDeContrato f;
        f.show();
        ASSERT_EQ(f.Lista->ContractSearchList.size(), 2);
        f.Lista->MontaMenuPesquisas(false);
        const auto acoes = f.Lista->PopHistoricoPesquisa->actions();
        ASSERT_EQ(acoes.size(), 3);
        EXPECT_EQ(acoes[0]->text(), contrato::TituloMenuPesquisas());
        EXPECT_EQ(acoes[1]->text(), "Tipo: Inexistente | Pesquisado: X | Data: " + h + " 08:30 | Por: Ana");
        acoes[1]->trigger();
        EXPECT_EQ(f.OP, TfrmCadastroDeContrato::TOperacao::c);
        acoes[2]->trigger();
        EXPECT_EQ(msgs.last(), "Deseja pesquisar este item? \r\nContrato: 1001");
        EXPECT_EQ(f.QRY->recordCount(), 1);
        EXPECT_EQ(f.Lista->ContractSearchList.size(), 3);
        f.close();
    }
    TContractSearchList gravada;
    contrato::CarregaPesquisas(gravada, contrato::ArquivoPesquisas(), hoje);
    EXPECT_EQ(gravada.size(), 3);
}

// Holder checks: the CPF found as holder and as dependant; documents with wrong digits; billing CEP.
TEST_F(ContratoJanela, HolderChecksAndBadInput)
{
    EXPECT_EQ(contrato::ContratosDoDocumento("111.444.777-35", "").toStdString(),
              "ATENÇÃO: \rEste CPF/CNPJ está vinculado ao(s) seguinte(s) contrato(s):\r1002 - Titular\r1003 - Dependente\r");
    EXPECT_EQ(contrato::ContratosDoDocumento("", "11222333000181").toStdString(),
              "ATENÇÃO: \rEste CPF/CNPJ está vinculado ao(s) seguinte(s) contrato(s):\r1003 - Titular\r");
    EXPECT_TRUE(contrato::ContratosDoDocumento("", "").isEmpty());
    EXPECT_TRUE(contrato::ContratosDoDocumento("00000000191", "").isEmpty());
    EXPECT_EQ(contrato::VerificaDocumentoDebito(true, "529.982.247-24"), "O CPF é Obrigatório E/OU foi Informado Errado!");
    EXPECT_EQ(contrato::VerificaDocumentoDebito(true, "00000000000"), "O CPF é Obrigatório E/OU foi Informado Errado!");
    EXPECT_TRUE(contrato::VerificaDocumentoDebito(true, "529.982.247-25").isEmpty());
    EXPECT_EQ(contrato::VerificaDocumentoDebito(false, "11222333000180"), "O CNPJ é Obrigatório E/OU foi Informado Errado!");
    EXPECT_TRUE(contrato::VerificaCPF_CNPJ(true, "52998224724", "").startsWith("CPF do Titular em branco e/ou inválido"));
    EXPECT_TRUE(contrato::CEPCobrancaValido("13.010-000"));
    EXPECT_FALSE(contrato::CEPCobrancaValido("1301-000"));
    EXPECT_FALSE(contrato::CEPCobrancaValido("     -   "));
    EXPECT_FALSE(contrato::LocalizaVendaDoContrato("0"));
    EXPECT_FALSE(contrato::LocalizaVendaDoContrato(""));
    EXPECT_TRUE(contrato::LocalizaVendaDoContrato("2001"));
    sql("insert into tbgConstanteId (nmGrupo, nnValor) values ('FilialSemInclusaoTitular', 802)");
    EXPECT_FALSE(contrato::FilialIncluiTitular(802));
    EXPECT_TRUE(contrato::FilialIncluiTitular(801));
}

// Address cascades: a residence choice refills the levels below and is copied to billing by id; the
// street placeholder empties the CEP and the street id on both sides.
TEST_F(ContratoJanela, AddressCascades)
{
    TfrmCadastroDeContrato f;
    f.show();
    f.tbtInclui->click();
    const int uf = f.Campos->cmbEstadoReside->findData(902);
    ASSERT_GT(uf, 0);
    f.Campos->cmbEstadoReside->setCurrentIndex(uf);
    emit f.Campos->cmbEstadoReside->activated(uf);
    EXPECT_EQ(ui::CbbChave(f.Campos->cmbEstadoCobra), 902);
    EXPECT_EQ(f.Campos->cmbCidadeReside->count(), 2);
    EXPECT_EQ(f.Campos->cmbCidadeCobra->count(), 2);
    for (QComboBox *c : {f.Campos->cmbCidadeReside, f.Campos->cmbBairroReside, f.Campos->cmbLogradouroReside}) {
        const int i = c->count() - 1;
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    EXPECT_EQ(f.idLogradouroReside, 933);
    EXPECT_EQ(f.idLogradouroCobra, 933);
    EXPECT_EQ(f.Campos->EdtCepReside->text(), "40140-000");
    EXPECT_EQ(f.Campos->EdtCepCobra->text(), "40140-000");
    f.Campos->cmbLogradouroReside->setCurrentIndex(0);
    emit f.Campos->cmbLogradouroReside->activated(0);
    EXPECT_EQ(f.idLogradouroReside, 0);
    EXPECT_EQ(f.idLogradouroCobra, 0);
    EXPECT_TRUE(f.Campos->EdtCepReside->text().isEmpty());
    EXPECT_TRUE(f.Campos->EdtCepCobra->text().isEmpty());
}

// The cycle of the header: four-year cycles under the branch rule, two-year ones otherwise.
TEST_F(ContratoJanela, ContractCycle)
{
    struct Caso { QString adesao, hoje; bool quatro; QString inicio; };
    const QList<Caso> casos = {
        {"2019-01-10", "2024-01-09", true, "2023-01-10"},
        {"2019-01-10", "2024-01-09", false, "2023-01-10"},
        {"2019-01-10", "2022-01-09", false, "2021-01-10"},
        {"2019-01-10", "2019-06-01", true, "2019-01-10"},
        {"2020-02-29", "2024-02-28", true, "2020-02-29"},
        {"2020-02-29", "2024-03-01", true, "2024-02-29"},
        {"2020-02-29", "2022-03-01", false, "2022-02-28"},
        {"2024-05-01", "2024-01-01", false, "2024-01-01"},   // adhesion after the day asked: never later than it
    };
    for (const Caso &c : casos)
        EXPECT_EQ(v(QStringLiteral("select fnInicioCicloContrato('%1', %2, '%3')::text")
                        .arg(c.adesao, c.quatro ? "true" : "false", c.hoje)).toString(), c.inicio);
    EXPECT_EQ(v("select fnInicioCicloContrato(null, false, '2022-03-01')::text").toString(), "1900-01-01");
    EXPECT_EQ(v("select fnInicioCicloContrato('2019-01-10', null, '2024-01-09')::text").toString(), "2023-01-10");
    TfrmCadastroDeContrato f;
    f.show();
    busca(f, 0, "1002");
    f.dbgDblClick();
    const QDate adesao(2019, 1, 10);
    const int blocos = adesao.daysTo(Local->DataServidor().date()) / 1460;
    const QDate inicio = adesao.addYears(4 * blocos);
    EXPECT_EQ(f.dtInicioCiclo, inicio.toString("dd/MM/yyyy"));
    EXPECT_EQ(f.dtFimCiclo, inicio.addMonths(48).toString("dd/MM/yyyy"));
}

// The competitors registry stores names in capitals and finds them by any part of the name.
TEST_F(ContratoJanela, CompetitorsRegistry)
{
    TfrmCadConcorrente f;
    f.show();
    f.tbtIncluiClick();
    f.tbtGravaClick();
    EXPECT_EQ(msgs.last(), "Informe o Nome do Concorrente.");
    f.edtNmConcorrente->setText("funerária boa esperança");
    f.tbtGravaClick();
    EXPECT_EQ(v("select nmConcorrente from tbgConcorrente").toString(), "FUNERÁRIA BOA ESPERANÇA");
}

// The keys of the pages press the pages' own buttons, only with that page in front and only when the
// button is enabled; F7 drops the card menu down while the card button is enabled.
TEST_F(ContratoJanela, PageKeys)
{
    TfrmCadastroDeContrato f;
    f.show();
    QMap<QString, int> cliques;
    // The pages' real buttons, their own actions replaced by a counter.
    auto botao = [&](QWidget *pagina, const QString &nome) {
        auto *b = pagina->findChild<QPushButton *>(nome);
        EXPECT_NE(b, nullptr) << nome.toStdString();
        QObject::disconnect(b, &QPushButton::clicked, nullptr, nullptr);
        QObject::connect(b, &QPushButton::clicked, [&cliques, nome] { ++cliques[nome]; });
        return b;
    };
    QPushButton *incluir = botao(f.TbsServicos, "btnIncluirServico");
    QPushButton *excluir = botao(f.TbsServicos, "btnExcluirServico");
    QPushButton *lancar = botao(f.TbsFaturas, "btnLancarFaturas");
    auto tecla = [&f](int k) {
        QKeyEvent ev(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(f.PGC->currentWidget(), &ev);
    };
    busca(f, 0, "1001");
    tecla(Qt::Key_F3);                       // list page in front: nothing
    f.PGC->setCurrentWidget(f.tbsDados);
    f.PgcDetalhes->setCurrentWidget(f.TbsServicos);
    // Set after the page filled itself (it enables its buttons by the user's rights).
    incluir->setEnabled(true);
    excluir->setEnabled(false);
    tecla(Qt::Key_F3);
    tecla(Qt::Key_F4);                       // disabled: not pressed
    tecla(Qt::Key_F6);                       // invoices not in front
    f.PgcDetalhes->setCurrentWidget(f.TbsFaturas);
    lancar->setEnabled(true);
    tecla(Qt::Key_F6);
    tecla(Qt::Key_F3);
    EXPECT_EQ(cliques, (QMap<QString, int>{{"btnIncluirServico", 1}, {"btnLancarFaturas", 1}}));

    auto *menu = new QMenu(&f);
    menu->addAction("Solicitar Cartão");
    int abertos = 0;
    QObject::connect(menu, &QMenu::aboutToShow, [&] {
        ++abertos;
        QTimer::singleShot(0, menu, &QMenu::close);
    });
    f.TbtCartao->setMenu(menu);
    tecla(Qt::Key_F7);
    f.TbtCartao->setEnabled(false);
    tecla(Qt::Key_F7);
    EXPECT_EQ(abertos, 1);
}

// What the areas around the window reach of it through contrato::JanelaContrato: the window found from a
// widget inside it, the listed row and what the window shows, its pages and buttons, the page in front
// and its changes, the status list.
TEST_F(ContratoJanela, WhatTheAreasReachOfTheWindow)
{
    TfrmCadastroDeContrato f;
    f.show();
    contrato::JanelaContrato *j = contrato::JanelaDe(f.TbsFaturas->lsvFaturas);
    ASSERT_EQ(j, static_cast<contrato::JanelaContrato *>(&f));
    QWidget solto;
    EXPECT_EQ(contrato::JanelaDe(&solto), nullptr);
    EXPECT_EQ(contrato::JanelaDe(nullptr), nullptr);
    EXPECT_EQ(contrato::JanelaDe(f.TbsServicos), j);
    EXPECT_FALSE(j->TemContratoListado());
    EXPECT_EQ(membros::ContratoDaJanela(f.TbsServicos), 0);

    busca(f, 0, "1001");
    ASSERT_TRUE(j->TemContratoListado());
    const int id = j->ValorListado("idContrato").toInt();
    EXPECT_GT(id, 0);
    EXPECT_EQ(membros::ContratoDaJanela(f.TbsServicos), id);
    f.PGC->setCurrentWidget(f.tbsDados);
    const contrato::ContratoNaJanela c = j->Mostrado();
    EXPECT_EQ(c.idContrato, f.ChaveID);
    EXPECT_EQ(c.cdContrato, "1001");
    EXPECT_EQ(c.nmTitular, f.lblCabTitular->text());
    EXPECT_FALSE(c.incluindo);
    EXPECT_EQ(c.nmPessoaFisica, f.EdtPessoaFisica->text());
    EXPECT_EQ(c.titularPessoaJuridica, f.PgcPessoa->currentWidget() == f.tbsPessoaJuridica);
    EXPECT_EQ(c.naoAltera, f.NaoAltera);

    using B = contrato::BotaoJanela;
    for (B b : {B::CancelarContrato, B::AtivarContrato, B::SuspenderContrato, B::DesativarContrato,
                B::AtivaBaixaPlanoFuncionario, B::DesativaPlanoFuncionario, B::ReenviarTelemedicina, B::GerarBoletos,
                B::CancelarBoletos, B::CancelaDebitoAutomatico, B::CancelaRecorrencia, B::FaturaAdesao, B::Recibo,
                B::HistoricoFatura, B::Cartao})
        EXPECT_NE(j->Botao(b), nullptr) << int(b);
    EXPECT_EQ(j->ListaDeFaturas(), f.TbsFaturas->lsvFaturas);
    EXPECT_NE(j->RotuloPlanoFuncionario(), nullptr);

    using P = contrato::PaginaJanela;
    QList<P> vistas;
    j->AoMudarPagina(&f, [&vistas](P p) { vistas << p; });
    EXPECT_EQ(j->Pagina(P::Outra), nullptr);
    for (P p : {P::Faturas, P::Outros, P::HistoricoCobranca, P::Servicos}) {
        ASSERT_NE(j->Pagina(p), nullptr);
        f.PgcDetalhes->setCurrentWidget(j->Pagina(p));
        EXPECT_EQ(j->PaginaAtual(), p);
    }
    EXPECT_EQ(vistas.mid(vistas.size() - 3), (QList<P>{P::Outros, P::HistoricoCobranca, P::Servicos}));
    j->MostraPagina(P::Dependentes);
    EXPECT_EQ(f.PgcDetalhes->currentWidget(), f.TbsDependentes);
    EXPECT_EQ(j->PaginaAtual(), P::Dependentes);
    j->MostraPagina(P::DadosContrato);
    EXPECT_EQ(f.PgcDetalhes->currentIndex(), 0);
    f.PgcDetalhes->setCurrentWidget(f.TbsDocumentosEntregues);
    EXPECT_EQ(j->PaginaAtual(), P::Outra);

    j->MostraStatus(2);
    EXPECT_EQ(j->StatusEscolhido(), 2);
    EXPECT_EQ(f.LblFixoStatus->text(), f.CmbStatus->currentText());
}

// Opening a contract from the list shows its messages through the installed messages window; a new
// contract shows none.
TEST_F(ContratoJanela, MessagesOnOpen)
{
    TfrmCadastroDeContrato f;
    f.show();
    QList<int> mostrados;
    f.ExibeMensagensContrato = [&mostrados](int id) { mostrados << id; };
    busca(f, 0, "1002");
    f.dbgDblClick();
    f.PGC->setCurrentWidget(f.tbsLista);
    f.tbtInclui->click();
    EXPECT_EQ(mostrados, QList<int>{502});
}

// The holder's death date: the window knows the holder died, and the header shows the end of the
// remission (death plus 365 days) only when the contract is in remission, never on a new contract.
TEST_F(ContratoJanela, RemissionNotice)
{
    sql("update tbgPessoaFisica set dtFalecimento = '2024-03-10' where idPessoa = 702");
    TfrmCadastroDeContrato f;
    f.show();
    bool emRemicao = true;
    int perguntas = 0;
    f.VerificaRemicao = [&] { ++perguntas; return emRemicao; };
    busca(f, 0, "1002");
    f.dbgDblClick();
    EXPECT_TRUE(f.TitularFalecido);
    EXPECT_FALSE(f.lblRemicao->isHidden());
    EXPECT_EQ(f.lblRemicao->text(), "REMIÇÃO ATÉ O DIA");
    EXPECT_EQ(f.lblDtRemicao->text(), "10/03/2025");
    emRemicao = false;
    f.EdtDtFalecimentoChange();
    EXPECT_TRUE(f.lblRemicao->isHidden());
    EXPECT_TRUE(f.lblDtRemicao->text().isEmpty());
    emRemicao = true;
    busca(f, 0, "1001");                     // a living holder: not asked
    const int antes = perguntas;
    f.dbgDblClick();
    EXPECT_FALSE(f.TitularFalecido);
    EXPECT_TRUE(f.lblRemicao->isHidden());
    f.tbtInclui->click();
    f.Campos->Titular->EdtFalecimento->setText("01/01/2025");
    f.EdtDtFalecimentoChange();
    EXPECT_TRUE(f.TitularFalecido);
    EXPECT_TRUE(f.lblRemicao->isHidden());
    EXPECT_EQ(perguntas, antes);
}

// A column title orders the list by its column, the same title again the other way; the title is
// bold, the search is browsing again and its text is kept.
TEST_F(ContratoJanela, ColumnTitleOrdering)
{
    TfrmCadastroDeContrato f;
    f.show();
    busca(f, 2, "P");
    auto *cabecalho = f.Lista->dbg->horizontalHeader();
    // The opening order (by contract number) names no direction: the first click on it ascends.
    emit cabecalho->sectionClicked(0);
    EXPECT_EQ(f.Lista->Order, "CO.cdContrato ASC");
    struct Caso { int coluna; QString ordem; QStringList dependentes; };
    const QList<Caso> casos = {
        {1, "Dependente ASC", {"PAULA DA SILVA", "PEDRO ALVES", "PEDRO DA SILVA"}},
        {1, "Dependente DESC", {"PEDRO DA SILVA", "PEDRO ALVES", "PAULA DA SILVA"}},
        {0, "CO.cdContrato ASC", {"PEDRO DA SILVA", "PAULA DA SILVA", "PEDRO ALVES"}},
        {0, "CO.cdContrato DESC", {"PEDRO ALVES", "PEDRO DA SILVA", "PAULA DA SILVA"}},
    };
    for (const Caso &c : casos) {
        emit cabecalho->sectionClicked(c.coluna);
        EXPECT_EQ(f.Lista->Order, c.ordem);
        EXPECT_EQ(coluna(*f.QRY, "Dependente"), c.dependentes) << c.ordem.toStdString();
        EXPECT_TRUE(f.Lista->dbg->model()->headerData(c.coluna, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        EXPECT_FALSE(f.Lista->dbg->model()->headerData(1 - c.coluna, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        EXPECT_EQ(f.OP, TfrmCadastroDeContrato::TOperacao::b);
        EXPECT_FALSE(f.tbtGrava->isEnabled());
    }
    // Only the list's columns order it: anything else falls back to the contract number.
    EXPECT_EQ(contrato::OrdemJanela("nmPessoa desc", false), "nmPessoa DESC");
    EXPECT_EQ(contrato::OrdemJanela("Dependente", false), "CO.cdContrato");
    EXPECT_EQ(contrato::OrdemJanela("nmPessoa; drop table cntContrato", false), "CO.cdContrato");
}

// Delete on the holder's contacts or addresses: a selection, the code of the list and a Yes are needed;
// then the entry leaves the registry and the list.
TEST_F(ContratoJanela, EnrichmentRemoval)
{
    sql("insert into tbgTipoContato (idTipoContato, nmTipoContato) values (1, 'CELULAR');"
        "insert into tbgPessoaContatos (idPessoa, idTipoContato, nnSequencia, dsContato) values (701, 1, 1, '62999990000');"
        "insert into tbgPessoaEndereco (idPessoa, nmLogradouro, nnLogradouro) values (701, 'RUA NOVA', '5');");
    QList<int> codigos = kCodigos;
    codigos << 109000213;
    entraComo(9002, QStringLiteral("CONTRATOS2"), codigos);
    TfrmCadastroDeContrato f;
    f.show();
    busca(f, 0, "1001");
    f.dbgDblClick();
    auto del = [](QTreeWidget *lista) {
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(lista, &ev);
    };
    ASSERT_EQ(f.Campos->Titular->LSVContatos->topLevelItemCount(), 1);
    del(f.Campos->Titular->LSVContatos);
    EXPECT_EQ(msgs.last(), "Selecione o Item que Deseja remover");
    f.Campos->Titular->LSVContatos->setCurrentItem(f.Campos->Titular->LSVContatos->topLevelItem(0));
    f.Campos->Titular->LSVEnderecos->setCurrentItem(f.Campos->Titular->LSVEnderecos->topLevelItem(0));
    del(f.Campos->Titular->LSVEnderecos);                     // no code for addresses
    EXPECT_EQ(msgs.last(), "Sem Permissão Para Remover um Contato dessa Lista!");
    msgs.answers << mrNo;
    del(f.Campos->Titular->LSVContatos);
    EXPECT_EQ(n("select count(*) from tbgPessoaContatos where idPessoa = 701"), 1);
    del(f.Campos->Titular->LSVContatos);
    EXPECT_EQ(msgs.last(), "Registro Removido com Sucesso!");
    EXPECT_EQ(n("select count(*) from tbgPessoaContatos where idPessoa = 701"), 0);
    EXPECT_EQ(f.Campos->Titular->LSVContatos->topLevelItemCount(), 0);
    EXPECT_EQ(n("select count(*) from tbgPessoaEndereco where idPessoa = 701"), 1);
}

// A sale renewing a contract whose holder died: the holder becomes a dependant, numbered after the
// others, the sale's steps run with the operation letter, and the window forgets the sale. A failing
// sale step takes the whole save back.
TEST_F(ContratoJanela, SaleAppliedOnSave)
{
    sql("update tbgPessoaFisica set dtFalecimento = '2024-03-10' where idPessoa = 702");
    TfrmCadastroDeContrato f;
    f.show();
    busca(f, 0, "1002");
    f.idVenda = 10007;
    f.TitularFalecidoPreContrato = true;
    QString passos;
    f.ImportaVenda = [&](QChar operacao) {
        passos += operacao;
        if (passos.size() == 1)
            throw std::runtime_error("Serviço da venda recusado.");
    };
    f.tbtAltera->click();
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), "Aconteceu um erro ao tentar gravar: \r\rServiço da venda recusado.");
    EXPECT_EQ(n("select count(*) from cntDependente where idContrato = 502 and idPessoa = 702"), 0);
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 502"), 0);
    EXPECT_EQ(f.OP, TfrmCadastroDeContrato::TOperacao::a);
    EXPECT_EQ(f.idVenda, 10007);
    f.tbtGrava->click();
    EXPECT_EQ(passos, "AA");
    EXPECT_EQ(n("select sqDependente from cntDependente where idContrato = 502 and idPessoa = 702"), 2);
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 502 and idTipoEvento = 10"), 1);
    EXPECT_EQ(f.idVenda, 0);
    EXPECT_EQ(f.OP, TfrmCadastroDeContrato::TOperacao::s);
    // Saved again: no sale any more.
    f.tbtAltera->click();
    f.tbtGrava->click();
    EXPECT_EQ(passos, "AA");
}

// A contract that comes from a sale takes the holder's waiting period from the rule of the chosen type
// and the sale's first single-plan service for the holder's age: on the type's choice and on leaving
// the adhesion date. A sale promotion keeps the typed carência; no rule, or no birth date, is an error.
TEST_F(ContratoJanela, HolderWaitingPeriodFromTheSale)
{
    sql("insert into cntServico (idServico, dsServico, flUnico) values (3101, 'TAXA', false), (3102, 'PLANO', true);"
        "insert into comVenda (idVenda, cdContrato) values (7701, 2001) on conflict do nothing;"
        "insert into comServicoVenda (idVenda, idServico) values (7701, 3101), (7701, 3102);");
    TfrmCadastroDeContrato f;
    f.show();
    QList<int> servicos;
    bool temRegra = true;
    f.RetornaCarenciaPorIdade = [&](int tipo, int servico, const QDate &nascimento, int &regra, int &dias) {
        servicos << servico;
        regra = 77;
        dias = 120;
        return temRegra && tipo == 1 && nascimento == QDate(1980, 5, 10);
    };
    preencheNovo(f, "2001");
    f.idVenda = 7701;
    f.EdtDtAdesao->setText("01/02/2024");
    ui::PosicionaCbb(f.Campos->CmbTipo, 1);
    f.Campos->Titular->EdtNascimento->setText("10/05/1980");
    emit f.Campos->CmbTipo->activated(f.Campos->CmbTipo->currentIndex());
    EXPECT_EQ(servicos, QList<int>{3102});
    EXPECT_EQ(f.idCarencia, 77);
    EXPECT_EQ(f.Campos->EdtDtCarencia->text(), "31/05/2024");

    f.flZerarCarenciaPromocaoAtendimentoPreContrato = true;
    f.Campos->EdtDtCarencia->setText("01/02/2024");
    f.EdtDtAdesaoExit();
    EXPECT_EQ(f.idCarencia, 77);
    EXPECT_EQ(f.Campos->EdtDtCarencia->text(), "01/02/2024");

    const QString erro = "ERRO: Não foi possível calcular a carência do titular. Entre em contato com a Administração.";
    temRegra = false;
    f.EdtDtAdesaoExit();
    EXPECT_EQ(f.idCarencia, 0);
    EXPECT_EQ(msgs.last(), erro);
    temRegra = true;
    msgs.clear();
    f.Campos->Titular->EdtNascimento->clear();
    f.EdtDtAdesaoExit();
    EXPECT_EQ(msgs.last(), erro);
    // Without a sale nothing is computed.
    f.idVenda = 0;
    msgs.clear();
    emit f.Campos->CmbTipo->activated(f.Campos->CmbTipo->currentIndex());
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// The choice lists: first items, active branches only, statuses and types without a first item (types
// by description, descending), the contract's purchase reason re-selected, and the agreements: only those
// still in force for a new contract, every one for an existing contract.
TEST_F(ContratoJanela, ChoiceLists)
{
    sql(QString::fromUtf8(R"(
insert into tbgFilial (idFilial, nmFilial, flDesativada) values (803, 'FILIAL FECHADA', true);
insert into TbgMotivoCompra (idMotivoCompra, dsMotivoCompra) overriding system value values (961, 'INDICAÇÃO'), (962, 'SEGURANÇA');
insert into cntConvenioEmpresa (idConvenioEmpresa, idPessoa, dtInicio, dtFim) overriding system value values
    (971, 704, '2020-01-01', '2099-12-31'), (972, 704, '2015-01-01', '2019-12-31');
update cntContrato set idMotivoCompra = 962, idConvenioEmpresa = 972 where idContrato = 501;
)"));
    TfrmCadastroDeContrato f;
    f.show();
    auto textos = [](QComboBox *c) {
        QStringList t;
        for (int i = 0; i < c->count(); ++i)
            t << c->itemText(i);
        return t;
    };
    EXPECT_EQ(textos(f.Campos->CmbFilial), QStringList({"-- SELECIONE UMA FILIAl", "FILIAL CENTRO", "FILIAL NORTE"}));
    EXPECT_EQ(f.CmbStatus->itemText(0), "ATIVO");
    EXPECT_EQ(textos(f.Campos->CmbTipo), QStringList({"TRANSFERÊNCIA", "FAMILIAR"}));
    EXPECT_EQ(textos(f.Campos->CmbMotivoCompra), QStringList({"-- NENHUM MOTIVO --", "INDICAÇÃO", "SEGURANÇA"}));
    EXPECT_EQ(f.Campos->CmbUltimaPublicidade->itemText(0), "-- NENHUMA PUBLICIDADE --");
    EXPECT_EQ(f.Campos->cbbConcorrente->itemText(0), "--SEM CONCORRENTE");

    f.tbtInclui->click();
    EXPECT_EQ(textos(f.Campos->CmbConvenio), QStringList({"-- SEM CONVÊNIO --", "EMPRESA XYZ COMERCIO LTDA"}));
    EXPECT_EQ(ui::CbbChave(f.Campos->CmbConvenio), 0);
    f.tbtCancela->click();

    busca(f, 0, "1001");
    f.dbgDblClick();
    EXPECT_EQ(f.Campos->CmbConvenio->count(), 3);
    EXPECT_EQ(ui::CbbChave(f.Campos->CmbConvenio), 972);
    EXPECT_EQ(f.Campos->CmbMotivoCompra->currentText(), "SEGURANÇA");
}

// "Cobrar em Domicílio": the collector can be chosen only while it is ticked; unticking clears it.
TEST_F(ContratoJanela, HomeCollectionBoxFreesAndClearsTheCollector)
{
    TfrmCadastroDeContrato f;
    f.show();
    f.tbtInclui->click();
    EXPECT_FALSE(f.Campos->ChbFlCobraEmCasa->isChecked());
    EXPECT_FALSE(f.Campos->edtFuncionarioCobrador->isEnabled());
    EXPECT_FALSE(f.Campos->btnFuncionarioCobrador->isEnabled());
    f.Campos->ChbFlCobraEmCasa->click();
    EXPECT_TRUE(f.Campos->edtFuncionarioCobrador->isEnabled());
    EXPECT_TRUE(f.Campos->btnFuncionarioCobrador->isEnabled());
    f.idFuncionarioCobrador = 5;
    f.Campos->edtFuncionarioCobrador->setText("JOÃO COBRADOR");
    f.Campos->ChbFlCobraEmCasa->click();
    EXPECT_FALSE(f.Campos->edtFuncionarioCobrador->isEnabled());
    EXPECT_TRUE(f.Campos->edtFuncionarioCobrador->text().isEmpty());
    EXPECT_EQ(f.idFuncionarioCobrador, 0);
}

// "Carência Reduzida" opens the day count; "Carência zero" unticks it and closes the count at 0.
TEST_F(ContratoJanela, ReducedAndZeroWaitingPeriodExcludeEachOther)
{
    TfrmCadastroDeContrato f;
    f.show();
    f.tbtInclui->click();
    EXPECT_FALSE(f.Campos->edtQtdDiasCarenciaPlano->isEnabled());
    f.Campos->chkCarenciaReduzidaDependente->click();
    EXPECT_TRUE(f.Campos->edtQtdDiasCarenciaPlano->isEnabled());
    EXPECT_FALSE(f.Campos->edtQtdDiasCarenciaPlano->isReadOnly());
    f.Campos->edtQtdDiasCarenciaPlano->setValue(30);
    f.Campos->chkCarenciaZeroDependente->click();
    EXPECT_FALSE(f.Campos->chkCarenciaReduzidaDependente->isChecked());
    EXPECT_FALSE(f.Campos->edtQtdDiasCarenciaPlano->isEnabled());
    EXPECT_EQ(f.Campos->edtQtdDiasCarenciaPlano->value(), 0);
}

// A contract typed after browsing another keeps nothing of it: switches, day count and seller start
// empty, and the save writes none of them.
TEST_F(ContratoJanela, NewContractKeepsNothingOfTheBrowsedOne)
{
    sql("update cntContrato set flImprimeCarne = true, flNaoExibeNoRelatorioG36 = true, flQuitacaoAnual = true,"
        " flCoberturaImediataDependente = true, flCarenciaReduzidaDependente = true,"
        " nnQtdDiasCarenciaReduzidaDependente = 30 where idContrato = 501");
    TfrmCadastroDeContrato f;
    f.show();
    busca(f, 0, "1001");
    f.dbgDblClick();
    ASSERT_TRUE(f.Campos->chkCarne->isChecked());
    ASSERT_EQ(f.Campos->edtQtdDiasCarenciaPlano->value(), 30);
    f.idFuncionario = 9;
    preencheNovo(f, "2001");
    for (QCheckBox *c : {f.Campos->chkCarne, f.chbFlNaoExibeNoRelatorioG36, f.Campos->chbFlQuitacaoAnual,
                         f.Campos->chkCoberturaImediata, f.Campos->chkCarenciaReduzidaDependente})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_EQ(f.Campos->edtQtdDiasCarenciaPlano->value(), 0);
    EXPECT_EQ(f.idFuncionario, 0);
    f.tbtGrava->click();
    ASSERT_EQ(n("select count(*) from cntContrato where cdContrato = 2001"), 1) << msgs.last().toStdString();
    EXPECT_TRUE(v("select not flImprimeCarne and not flNaoExibeNoRelatorioG36 and not flCoberturaImediataDependente"
                  " and idFuncionario is null from cntContrato where cdContrato = 2001").toBool());
}

// On a 1366×768 screen every button and field of every page is reached: the pages scroll under the
// header, and a control scrolled into view lies inside the window and inside the visible area.
TEST_F(ContratoJanela, EveryControlReachedOnA1366x768Screen)
{
    TfrmCadastroDeContrato f;
    f.resize(1366, 768);
    f.show();
    QApplication::processEvents();
    ASSERT_EQ(f.size(), QSize(1366, 768)) << "the window fits the screen";
    const QRect tela(0, 0, 1366, 768);
    int rolou = 0;   // pages taller than the area: reached by scrolling
    auto confere = [&](const char *estado) {
        int vistos = 0;
        for (int i = 0; i < f.PgcDetalhes->count(); ++i) {
            if (!f.PgcDetalhes->isTabVisible(i))
                continue;
            f.PgcDetalhes->setCurrentIndex(i);
            QApplication::processEvents();
            QWidget *pagina = f.PgcDetalhes->widget(i);
            rolou += f.rolagemDetalhes->verticalScrollBar()->maximum() > 0;
            QList<QWidget *> controles;
            for (QWidget *w : pagina->findChildren<QWidget *>())
                if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
                    controles << w;
            for (QWidget *w : controles) {
                // Controls inside other controls (a combo's own edit, a tab bar's arrows) go with their owner.
                if (!w->isVisibleTo(&f) || qobject_cast<QComboBox *>(w->parentWidget())
                    || w->parentWidget()->inherits("QTabBar"))
                    continue;
                f.rolagemDetalhes->ensureWidgetVisible(w, 0, 0);
                const QRect r(w->mapTo(&f, QPoint(0, 0)), w->size());
                const QWidget *vp = f.rolagemDetalhes->viewport();
                const QRect visivel(vp->mapTo(&f, QPoint(0, 0)), vp->size());
                EXPECT_TRUE(tela.contains(r) && visivel.contains(r))
                    << estado << ": " << f.PgcDetalhes->tabText(i).toStdString() << " / " << w->objectName().toStdString()
                    << " at " << r.y() << "+" << r.height();
                ++vistos;
            }
        }
        EXPECT_GT(vistos, 50) << estado;
    };
    busca(f, 0, "1001");
    f.dbgDblClick();
    confere("browsing");
    f.tbtAltera->click();
    confere("altering");
    EXPECT_GT(rolou, 0);
    // The list page too.
    f.tbtCancela->click();
    f.PGC->setCurrentWidget(f.tbsLista);
    for (QAbstractButton *b : f.tbsLista->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(&f))
            EXPECT_TRUE(tela.contains(QRect(b->mapTo(&f, QPoint(0, 0)), b->size()))) << b->objectName().toStdString();
    // Opened in the main window's area (a 1366×768 screen less the bars), the window stays inside it.
    QMdiArea area;
    area.resize(1366, 640);
    area.show();
    auto *m = new TfrmCadastroDeContrato;
    m->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = area.addSubWindow(m);
    sub->move(25, 25);
    sub->show();
    QApplication::processEvents();
    EXPECT_TRUE(QRect(QPoint(0, 0), area.viewport()->size()).contains(sub->geometry()))
        << sub->geometry().width() << "x" << sub->geometry().height();
    EXPECT_GT(sub->width(), 1000);
}

// Esc (or the close box) while a contract is typed asks first: "Não" keeps the typing, "Sim" drops it and
// closes the window; browsing, Esc closes at once. A new contract dropped with no contract listed leaves
// nothing on screen to alter or delete.
TEST_F(ContratoJanela, EscWhileTypingAsksFirst)
{
    const QString pergunta = QString::fromUtf8("Deseja cancelar esta operação? O que foi digitado não será gravado.");
    auto esc = [](QWidget *w) {
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    };
    struct Caso { const char *nome; bool inclusao; int resposta; bool fecha; };
    const QList<Caso> casos = {{"include, no", true, mrNo, false}, {"include, yes", true, mrYes, true},
                               {"alter, no", false, mrNo, false}, {"alter, yes", false, mrYes, true}};
    for (const Caso &c : casos) {
        QPointer<TfrmCadastroDeContrato> f = new TfrmCadastroDeContrato;
        f->show();
        if (c.inclusao) {
            f->tbtInclui->click();
        } else {
            busca(*f, 0, "1001");
            f->dbgDblClick();
            f->tbtAltera->click();
        }
        f->Campos->EdtDsObservacao->setText("digitado");
        msgs.clear();
        msgs.answers = {c.resposta};
        esc(f->Campos->EdtDsObservacao);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(msgs.texts(), QStringList{pergunta}) << c.nome;
        if (c.fecha) {
            EXPECT_TRUE(f.isNull() || !f->isVisible()) << c.nome;
        } else {
            ASSERT_FALSE(f.isNull()) << c.nome;
            EXPECT_TRUE(f->isVisible()) << c.nome;
            EXPECT_EQ(f->Campos->EdtDsObservacao->text(), "digitado") << c.nome;
            EXPECT_EQ(f->OP, c.inclusao ? TfrmCadastroDeContrato::TOperacao::i : TfrmCadastroDeContrato::TOperacao::a);
        }
        delete f.data();
    }
    EXPECT_EQ(n("select count(*) from cntContrato"), 4);
    EXPECT_TRUE(v("select dsObservacao is null from cntContrato where idContrato = 501").toBool());

    // Browsing: no question.
    QPointer<TfrmCadastroDeContrato> g = new TfrmCadastroDeContrato;
    g->show();
    busca(*g, 0, "1001");
    msgs.clear();
    esc(g->EdtTextoLocaliza);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_TRUE(g.isNull() || !g->isVisible());
    delete g.data();

    // "Cancela" on a new contract with nothing listed: nothing of it stays, nothing to alter or delete.
    TfrmCadastroDeContrato h;
    h.show();
    preencheNovo(h, "2001");
    h.tbtCancela->click();
    EXPECT_EQ(h.PGC->currentWidget(), h.tbsLista);
    EXPECT_TRUE(h.EdtCdContrato->text().isEmpty());
    EXPECT_TRUE(h.EdtPessoaFisica->text().isEmpty());
    EXPECT_EQ(h.ChaveID, 0);
    EXPECT_TRUE(h.tbtInclui->isEnabled());
    EXPECT_FALSE(h.tbtAltera->isEnabled());
    EXPECT_FALSE(h.tbtExclui->isEnabled());
    EXPECT_FALSE(h.tbtGrava->isEnabled());
    h.PGC->setCurrentWidget(h.tbsDados);
    EXPECT_EQ(h.PGC->currentWidget(), h.tbsLista) << "no contract to show";
    // With a contract listed, "Cancela" goes back to it.
    busca(h, 0, "1002");
    h.dbgDblClick();
    preencheNovo(h, "2001");
    h.tbtCancela->click();
    EXPECT_EQ(h.EdtCdContrato->text(), "1002");
    EXPECT_TRUE(h.tbtAltera->isEnabled());
}

// The header: "Novo Contrato" with the signature date, or both empty without one; the holder's SMS phone;
// the street's district, city and state on the address page; the holder's query left in the SQL dumps.
TEST_F(ContratoJanela, HeaderHolderAndAddressTexts)
{
    sql("insert into tbgDistrito (idDistrito, nmDistrito, idCidade) values (941, 'BARAO GERALDO', 911);"
        "update tbgLogradouro set idDistrito = 941 where idLogradouro = 931;"
        "update tbgPessoa set cdFoneSMS = '19987654321' where idPessoa = 701;"
        "update cntContrato set dtAssinaturaContrato = null where idContrato = 502");
    QTemporaryDir pasta;
    Local->Ini->WriteString("Qor", "CaminhoSalvarTextoSQL", pasta.path());
    TfrmCadastroDeContrato f;
    f.show();
    busca(f, 0, "1001");
    f.dbgDblClick();
    Local->Ini->DeleteKey("Qor", "CaminhoSalvarTextoSQL");
    EXPECT_EQ(f.lblFixoNovoContrato->text(), "Novo Contrato");
    EXPECT_EQ(f.lblCabNovoContrato->text(), "05/03/2020");
    EXPECT_EQ(f.Campos->Titular->EdtFoneSMS->text(), "(19)98765-4321");
    EXPECT_EQ(f.Campos->edtDistritoReside->text(), "BARAO GERALDO");
    EXPECT_EQ(f.Campos->edtCidadeDistritoReside->text(), "CAMPINAS");
    EXPECT_EQ(f.Campos->edtEstadoDistritoReside->text(), "SP");
    EXPECT_EQ(f.Campos->edtCidadeDistritoCobra->text(), "CAMPINAS");
    EXPECT_TRUE(f.Campos->edtDistritoReside->isReadOnly());
    QFile dump(pasta.filePath(Local->Sistema + "_Contrato_RetornaPessoa.SQL"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(dump.readAll()).contains("vwPessoa"));
    busca(f, 0, "1002");
    f.dbgDblClick();
    EXPECT_TRUE(f.lblFixoNovoContrato->text().isEmpty());
    EXPECT_TRUE(f.lblCabNovoContrato->text().isEmpty());
    EXPECT_EQ(f.Campos->Titular->EdtFoneSMS->text(), "()-");
    EXPECT_TRUE(f.Campos->edtDistritoReside->text().isEmpty());
    EXPECT_EQ(f.Campos->edtCidadeDistritoReside->text(), "SALVADOR");
    f.tbtInclui->click();
    EXPECT_TRUE(f.lblFixoNovoContrato->text().isEmpty());
    EXPECT_TRUE(f.Campos->edtCidadeDistritoReside->text().isEmpty());
}

// A contract in remission paints the header; the next contract shown, whose holder is alive, gets the
// header's usual colour back.
TEST_F(ContratoJanela, RemissionColoursGoWithTheContract)
{
    TfrmCadastroDeContrato f;
    f.show();
    f.VerificaRemicao = [&f] {
        f.PintaCabecalho(QColor(255, 255, 0));
        return true;
    };
    sql("update tbgPessoaFisica set dtFalecimento = '2024-03-10' where idPessoa = 702");
    busca(f, 0, "1002");
    f.dbgDblClick();
    ASSERT_FALSE(f.lblRemicao->isHidden());
    EXPECT_EQ(f.lblCabContrato->palette().color(QPalette::Window), QColor(255, 255, 0));
    busca(f, 0, "1001");
    f.dbgDblClick();
    EXPECT_TRUE(f.lblRemicao->isHidden());
    for (QLabel *l : {f.lblCabContrato, f.lblCabTitular, f.lblCabFilial})
        EXPECT_EQ(l->palette().color(QPalette::Window), QColor(211, 211, 211)) << l->objectName().toStdString();
}

// The holder's age at the single plan's adhesion is counted by the calendar as CalcularIdade counts it: a
// holder born on 29/02 is 75 on 01/03 of a common year, not after 75 × 365 days; the server's remission and
// its day of an age agree with the program's.
TEST_F(ContratoJanela, RemissionAgeByTheCalendar)
{
    struct Caso { QDate nascimento, adesao; bool remicao; };
    const QList<Caso> casos = {
        {QDate(1948, 2, 29), QDate(2023, 2, 28), true},    // 74 on the last day of February
        {QDate(1948, 2, 29), QDate(2023, 3, 1), false},    // 75 on 01/03
        {QDate(1949, 2, 28), QDate(2024, 2, 27), true},
        {QDate(1949, 2, 28), QDate(2024, 2, 28), false},
        {QDate(1948, 3, 1), QDate(2023, 2, 28), true},     // 75 only on 01/03: 75 × 365 days would say 75 already
        {QDate(1948, 3, 1), QDate(2023, 3, 1), false},
    };
    sql("insert into cntServico (idServico, dsServico, flUnico, flRemicao) overriding system value"
        " values (8601, 'PLANO REMIDO', true, true);"
        "insert into cntServicoContrato (idContrato, idServico, dtAdesao) values (502, 8601, '2000-01-01');"
        "update tbgPessoaFisica set dtFalecimento = current_date - 10 where idPessoa = 702");
    for (const Caso &c : casos) {
        const std::string nome = c.nascimento.toString("dd/MM/yyyy").toStdString() + " " + c.adesao.toString("dd/MM/yyyy").toStdString();
        EXPECT_EQ(util::CalcularIdade(QDateTime(c.nascimento, QTime(0, 0)), c.adesao) < 75, c.remicao) << nome;
        contrato::DadosRemicao d;
        d.temDataFalecimento = true;
        d.qtServicosRemicao = 1;
        d.temServicoUnico = true;
        d.dtAdesaoServicoUnico = c.adesao;
        d.dtNascimento = c.nascimento;
        d.dtFalecimento = QDate(2024, 1, 10);
        d.dtCarencia = QDate(2023, 6, 1);
        d.agora = QDateTime(QDate(2024, 2, 1), QTime(10, 0));
        EXPECT_EQ(contrato::DecideRemicao(d), c.remicao) << nome;

        sql(QStringLiteral("update tbgPessoaFisica set dtNascimento = '%1' where idPessoa = 702;"
                           "update cntServicoContrato set dtAdesao = '%2' where idContrato = 502 and idServico = 8601")
                .arg(c.nascimento.toString(Qt::ISODate), c.adesao.toString(Qt::ISODate)));
        EXPECT_EQ(!v("select fnRemicaoTitular(502)").isNull(), c.remicao) << nome;
        EXPECT_EQ(v(QStringLiteral("select fnDataDaIdade('%1', 75)").arg(c.nascimento.toString(Qt::ISODate))).toDate(),
                  util::DataDaIdade(c.nascimento, 75)) << nome;
    }
    EXPECT_EQ(util::DataDaIdade(QDate(1948, 2, 29), 76), QDate(2024, 2, 29));
    EXPECT_EQ(v("select fnDataDaIdade('1948-02-29', 76)").toDate(), QDate(2024, 2, 29));
}

// Names are found without regard to case or accents, by holder, dependant and in the contract picker,
// through the prefix indexes.
TEST_F(ContratoJanela, NameSearchesIgnoreCaseAndAccents)
{
    sql("update tbgPessoa set nmPessoa = 'JOSÉ SOUZA' where idPessoa = 702;"
        "update tbgPessoa set nmPessoa = 'Pedro Álvares' where idPessoa = 713;"
        "update tbgPessoaFisica set dsNomeSocial = 'ANA PÉREIRA' where idPessoa = 703");
    TfrmCadastroDeContrato f;
    f.show();
    struct Caso { int tipo; QString texto; QStringList contratos; };
    const QList<Caso> casos = {
        {1, "jose", {"1002"}},
        {1, QString::fromUtf8("JOSÉ S"), {"1002"}},
        {1, QString::fromUtf8("josé souza"), {"1002"}},
        {1, "ana pe", {"1004"}},
        {2, "pedro alv", {"1002"}},
        {2, QString::fromUtf8("PEDRO ÁLV"), {"1002"}},
        {1, "jos_", {}},
        {1, QString::fromUtf8("joão"), {}},
    };
    for (const Caso &c : casos) {
        busca(f, c.tipo, c.texto);
        EXPECT_EQ(coluna(*f.QRY, "cdContrato"), c.contratos) << c.tipo << " " << c.texto.toStdString();
    }
    // The picker's kinds "Nome" and "Nome Social".
    for (const auto &[tipo, texto, idContrato] : {std::tuple{1, QString("jose"), 502}, std::tuple{2, QString("ana pé"), 504}}) {
        QVariantMap params;
        const QString sql = contrato::SqlBuscaSeletor(tipo, texto, false, params);
        auto q = db::NovaQuery(sql, nullptr, params);
        EXPECT_EQ(q->recordCount(), 1) << texto.toStdString();
        EXPECT_EQ(q->value("idContrato").toInt(), idContrato) << texto.toStdString();
    }
    // The holder's search reads the name keys' index.
    db::mainConnection()->exec("set enable_seqscan = off");
    QVariantMap params;
    const QString plano = contrato::SqlBuscaJanela(1, "jose", false, 0, " CO.cdContrato ", params);
    auto q = db::NovaQuery("explain " + plano, nullptr, params);
    QStringList linhas;
    for (q->first(); !q->eof(); q->next())
        linhas << q->field(0).asString();
    db::mainConnection()->exec("reset enable_seqscan");
    EXPECT_TRUE(linhas.join('\n').contains("ix_cntnomebusca_exibido")) << linhas.join('\n').toStdString();
}
