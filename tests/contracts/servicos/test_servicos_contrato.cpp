#include "tests/support/Listas.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"
#include "tests/support/SegredosDeTeste.h"

#include "contracts/cartoes/frmSolicitaCartao.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "contracts/form/paginas/PaginaFaturas.h"
#include "contracts/form/paginas/PaginaServicos.h"
#include "contracts/servicos/frmEscolherServicos.h"
#include "contracts/parceiros/ParceiroSVA.h"
#include "contracts/parceiros/Telemedicina.h"
#include "contracts/servicos/RegrasDependentes.h"
#include "contracts/servicos/ServicosContrato.h"
#include "contracts/tipos/Carencias.h"
#include "contracts/tipos/frmCadTipoContrato.h"
#include "contracts/vendas/ImportacaoVenda.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/frmMontaCheckBox.h"
#include "core/frmMontaListBox.h"
#include "core/ui/Avisos.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QUrl>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <future>

using testsupport::DbTest;
using testsupport::HttpTestRequest;
using testsupport::HttpTestResponse;
using testsupport::HttpTestServer;

namespace {

// One branch with two active contracts, a holder and a dependant, services of every kind, a type-5
// waiting-period rule and the free-card band of the branch.
const char *const kServicos = R"(
insert into tbgEstado (idEstado, nmEstado, sgEstado) values (901, 'São Paulo', 'SP');
insert into tbgCidade (idCidade, nmCidade, idEstado) values (911, 'CAMPINAS', 901);
insert into tbgBairro (idBairro, nmBairro, idCidade) values (921, 'CENTRO', 911);
insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) values (931, 'RUA A', '13010-000', 921);
insert into tbgFilial (idFilial, nmFilial) values (801, 'FILIAL CENTRO'), (802, 'FILIAL NORTE');
insert into cntStatus (idStatus, nmStatus, flAtivo) values (1, 'ATIVO', true) on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR'), (5, 'ADESÕES') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia, flGraficoDosAtivos) values (1, 'ADIMPLENTE', true);
insert into TbgParentesco (idParentesco, dsParentesco) values (951, 'FILHO(A)') on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica, cdFoneSMS, dsEmail) values
    (701, 'MARIA DA SILVA', '52998224725', true, '11987654321', 'maria@exemplo.com'),
    (711, 'JOÃO DA SILVA', '15350946056', true, null, null);
insert into tbgPessoaFisica (idPessoa, cdCPF, cdRG, dtNascimento, flMasculino) values
    (701, '52998224725', '123456', '1980-05-10', false), (711, '15350946056', '654321', '2010-01-20', true);
insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo, idFilial, idLogradouroReside,
                         idLogradouroCobra, nnEnderecoReside, nnEnderecoCobra, dtAdesao, dtCarencia,
                         idStatusAdimplenciaComercial, ddVencimento, flGeraBoleto) values
    (501, 1001, 701, 1, 1, 801, 931, 931, '10', '10', '2020-03-05 08:00', '2020-06-03', 1, 5, true),
    (502, 1002, 711, 1, 1, 801, 931, 931, '10', '10', '2021-03-05 08:00', '2021-06-03', 1, 5, true);
insert into cntDependente (idContrato, idPessoa, idParentesco, sqDependente) values (501, 711, 951, 1);
insert into cntServico (idServico, dsServico, vlServico, flAtivo, flQuorvane, flUnico, flTemCarencia, flSeguro,
                        flCobrancaIndividual, flAcessoTeleMedicina, flPermiteDesconto) overriding system value values
    (3001, 'PLANO FAMÍLIA', 80.00, true, true, true, false, false, false, false, true),
    (3002, 'SEGURO VIDA', 15.00, true, true, false, true, true, false, false, false),
    (3003, 'TELEMEDICINA', 9.90, true, true, false, true, false, true, true, false),
    (3004, 'TAXA EXTRA', 5.00, true, true, false, false, false, false, false, false),
    (3005, 'DESCONTO FIDELIDADE', -10.00, true, true, false, false, false, false, false, false);
insert into cntCarencia (idCarencia, idTipoContrato, idServico, nrIdadeDe, nrIdadeAte, qtDiasCarencia, qtDiasCarenciaAposAdesao)
    overriding system value values (61, 5, 3003, 0, 120, 30, 60), (62, 5, 3003, 0, 120, 45, 90);
insert into cntLimiteCartaoGratuito (idLimiteCartao, qtAtivosDe, qtAtivosAte, qtCartoesGratuitos) overriding system value
    values (71, 1, 50, 3);
insert into tbgFilial_LimiteCartao (idFilial, idLimiteCartao) values (801, 71);
)";

// The codes the fixture's main user logs in with. The card case later logs in a user holding
// 102031012 alone and expects a refusal, and the age-band case adds 109000245 to this list, so
// changing it shifts which of those checks still prove something.
const QList<int> kCodigos = {102031000, 102031016, 102031017, 102031012, 102036001, 102036002, 109000232,
                              109000233};

// Picks `texto` in a choice box with the arrow keys, as a user does (each step is an activation).
void escolhe(QComboBox *c, const QString &texto)
{
    // findText gives -1 for a missing text, and without this check the loop below could never
    // reach its target. ASSERT_GE returns from this helper alone: the calling test records the
    // failure and carries on.
    const int alvo = c->findText(texto);
    ASSERT_GE(alvo, 0) << texto.toStdString();
    // One key press moves one row, so going from row 0 to row 2 sends two Key_Down events and
    // passes through row 1, with whatever reloading the box does on the way. The box must be
    // enabled and the target row selectable, because the loop ends only on arrival.
    while (c->currentIndex() != alvo) {
        QKeyEvent e(QEvent::KeyPress, c->currentIndex() < alvo ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(c, &e);
    }
}

} // namespace

class ServicosContrato : public DbTest {
protected:
    // The order counts. The base SetUp comes first, the seed rows next because the login and the
    // branch refer to them, and the user's branch is written after entraComo, when there is a user
    // row for the update to match.
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QString::fromUtf8(kServicos));
        entraComo(9001, QStringLiteral("SERVICOS"), kCodigos);
        sql(QStringLiteral("update segUsuario set idFilial = 801 where idPessoa = 9001"));
        // The branch is kept in two places: the segUsuario row that SQL reads, and this in-memory
        // session value that the program reads. The login ran before the update above, so the
        // session copy is set by hand to the same 801.
        Local->idFilialUsuario = 801;
    }
    // QVariant::toInt turns a null or a non-numeric value into 0, so an expected 0 fits both an
    // empty count and a null id. The checks that expect 0 therefore use count(*) rather than a
    // plain column.
    int n(const QString &s) { return ownerValue(s).toInt(); }
    // The fixture's services are sold by a company the user sees, so the chooser lists them.
    void catalogoVisivel()
    {
        // Links services 3001 to 3005 to one company and lets user 9001 see it. It selects from
        // cntServico, so a service inserted by a case after this call is not linked, and a case
        // that logs in as another user has to add its own segVisibilidadeEmpresa row.
        sql("insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial) overriding system value values (41, 'TAVORO', 'TAVORO LTDA');"
            "insert into cntServicoEmpresa (idServico, idEmpresa) select idServico, 41 from cntServico where idServico between 3001 and 3005;"
            "insert into segVisibilidadeEmpresa (idUsuario, idEmpresa) values (9001, 41)");
    }
    // The add action of the page: `nome` checked in the chooser, then each waiting-period dialog
    // answered by `carencia` (none expected when it is empty).
    static void incluiPelaPagina(TPaginaServicos *p, const QString &nome, std::function<void(TfrmCarenciaDoServico *)> carencia = {})
    {
        // The handler is installed before the button is clicked, because the click opens the
        // chooser and the code after it expects the work done. Both arguments are captured by
        // value, so the handler does not depend on the caller's variables.
        testsupport::NoSeletor<TfrmEscolherServicos>([nome, carencia](TfrmEscolherServicos *e) {
            const auto itens = e->lsvServicos->findItems(nome, Qt::MatchExactly);
            // A failed ASSERT leaves this lambda, not the test, and the confirm click below is
            // then skipped. Requiring exactly one match also catches a service that is missing
            // from the catalogue the user sees.
            ASSERT_EQ(itens.size(), 1) << nome.toStdString();
            itens.first()->setCheckState(0, Qt::Checked);
            // The inner handler goes in just before the confirm click that brings up the
            // waiting-period dialog. With an empty function nothing is installed, which suits the
            // cases where the service is refused before that dialog.
            if (carencia)
                testsupport::NoSeletor<TfrmCarenciaDoServico>(carencia);
            e->btnConfirma->click();
        });
        p->btnIncluirServico->click();
    }
    servicos::TServico servico(int id)
    {
        for (const servicos::TServico &s : todos)
            if (s.idServico == id)
                return s;
        servicos::TServico s;
        db::Query q;
        q.setSQL(QStringLiteral("select * from cntServico where idServico = :id"));
        q.bind(QStringLiteral("id"), id);
        q.open();
        s.idServico = id;
        s.dsServico = q.value(QStringLiteral("dsServico")).toString();
        s.vlServico = util::Dinheiro::deVariant(q.value(QStringLiteral("vlServico")));
        s.flUnico = q.value(QStringLiteral("flUnico")).toBool();
        s.flTemCarencia = q.value(QStringLiteral("flTemCarencia")).toBool();
        s.flSeguro = q.value(QStringLiteral("flSeguro")).toBool();
        s.flCobrancaIndividual = q.value(QStringLiteral("flCobrancaIndividual")).toBool();
        s.flAcessoTeleMedicina = q.value(QStringLiteral("flAcessoTeleMedicina")).toBool();
        s.flPermiteDesconto = q.value(QStringLiteral("flPermiteDesconto")).toBool();
        return s;
    }
    // The add action on contract 501, every waiting-period dialog confirmed for the holder.
    servicos::TInclusaoServicos inclusao()
    {
        // Messages of the action go through `gravados` into `avisos`, whichever action raised
        // them. The action keeps callbacks that point to this fixture, so it must not outlive the
        // test that created it.
        servicos::TInclusaoServicos a(Local->Sessao(), gravados);
        a.idContrato = 501;
        // Stands in for the waiting-period dialog: it accepts the proposed adhesion as it comes
        // and derives the end of the waiting period from it with CarenciaProposta.
        a.PedeAdesao = [](const servicos::TServico &s, const servicos::TPropostaAdesao &p) {
            servicos::TAdesaoServico d;
            d.dtAdesao = p.adesao;
            d.dtCarencia = servicos::CarenciaProposta(p.adesao);
            // Only the holder is put into the answer, so the dependant of contract 501 gets no
            // adhesion in the cases that use this helper. The contract is written as 501 here as
            // well, so changing a.idContrato alone would still list the clients of 501.
            for (const servicos::TClienteContrato &c : servicos::ClientesDoContrato(501, s.idServico, QDate::currentDate()))
                if (c.titular)
                    d.clientes << c;
            // An optional with a value means the dialog was confirmed. An empty one means it was
            // cancelled, which the cancellation case uses by replacing this callback.
            return std::optional<servicos::TAdesaoServico>(d);
        };
        // Nothing is sent to a provider here: each call just leaves a (service, person) pair, so a
        // case can check both that the registration was asked for and that it was not.
        a.RegistraTelemedicina = [this](int s, int p) { telemedicina << qMakePair(s, p); };
        return a;
    }
    QList<servicos::TServico> todos;
    // Messages of all actions in one test, oldest first. It is not emptied between actions, so a
    // case clears it before checking the messages of a later step.
    QStringList avisos;
    // The add action's messages, kept in `avisos`.
    struct AvisosGravados : TAvisos {
        // A reference to the fixture's list, not a copy, so that messages written through this
        // object show up in `avisos` at once.
        QStringList &textos;
        explicit AvisosGravados(QStringList &t) : textos(t) {}
        void Aviso(const QString &t) override { textos << t; }
        void Erro(const QString &t) override { textos << t; }
        // Questions are answered yes and their text is not kept. A case can therefore neither see
        // that something was asked nor try the "no" branch through this recorder.
        bool SimNao(const QString &) override { return true; }
        bool OkCancelar(const QString &) override { return true; }
    } gravados{avisos};
    // Pairs in the order (idServico, idPessoa): the holder's telemedicine appears as {3003, 701}.
    QList<QPair<int, int>> telemedicina;
};

// ---------------------------------------------------------------- choosing services

TEST_F(ServicosContrato, EscolhaRecusaUnicosTaxasFixasEPlanoEconomico)
{
    // Only the id and the single-service flag are set, because RecusaEscolha is given the
    // contract's situation through its two other arguments and the remaining fields stay at their
    // defaults.
    auto s = [](int id, bool unico) {
        servicos::TServico x;
        x.idServico = id;
        x.flUnico = unico;
        return x;
    };
    // `economico` and `temUnicoTaxa6` describe the contract, `marcados` the boxes ticked in the
    // chooser. An empty `recusa` means that the choice is accepted.
    struct Caso { QList<servicos::TServico> marcados; bool economico, temUnicoTaxa6; QString recusa; };
    // The rows come in pairs that differ in one input. Service 1391 is refused with economico true
    // and accepted with it false. Service 1390 is refused when temUnicoTaxa6 is false, while 1385
    // passes with it true. One single service passes, two are refused even when the contract
    // allows the fees for 6.
    const QList<Caso> casos = {
        {{}, false, false, QStringLiteral("Você deve escolher pelo menos um serviço.")},
        {{s(1, true), s(2, true)}, false, true, QStringLiteral("Não é possível gravar mais de um Serviço Único no contrato.")},
        {{s(1, true)}, false, false, QString()},
        {{s(1391, false)}, true, true, QStringLiteral("Não é possível Incluir a taxa de Tanato para 10 num Contrato com o Serviço Plano A (Econômico).")},
        {{s(1391, false)}, false, false, QString()},
        {{s(1390, false)}, false, false, QStringLiteral("Não é possível Incluir uma Taxa para 6 para o Contrato Informado.")},
        {{s(1385, false), s(4, false)}, false, true, QString()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(servicos::RecusaEscolha(c.marcados, c.economico, c.temUnicoTaxa6), c.recusa);

    // The contract's own single plan decides the fees for 6.
    EXPECT_FALSE(servicos::ContratoTemUnicoComTaxa6(501));
    // The contract had no service at all, hence the false above. Service 3001 is already a single
    // service in the seed rows, so setting its fee flag and linking it to 501 is what turns the
    // answer to true.
    sql("update cntServico set flPermiteTaxaPra6 = true where idServico = 3001;"
        "insert into cntServicoContrato (idContrato, idServico) values (501, 3001)");
    EXPECT_TRUE(servicos::ContratoTemUnicoComTaxa6(501));
}

// ---------------------------------------------------------------- adding services

// The waiting-period dialog proposes the contract's current adhesion (501: 05/03/2020), not today.
TEST_F(ServicosContrato, AdesaoPropostaEhAAdesaoAtualDoContrato)
{
    QList<QDate> propostas;
    auto a = inclusao();
    // The original callback is copied before the member is overwritten, and the wrapper captures
    // the copy by value. Calling a.PedeAdesao from inside the wrapper would call the wrapper
    // itself without end.
    const auto pede = a.PedeAdesao;
    a.PedeAdesao = [&propostas, pede](const servicos::TServico &s, const servicos::TPropostaAdesao &p) {
        propostas << p.adesao;
        return pede(s, p);
    };
    EXPECT_TRUE(a.Executa({servico(3002), servico(3003)})) << avisos.join(QLatin1Char('|')).toStdString();
    // Two services were added, so two proposals are expected, each equal to the contract's date
    // with its 08:00 dropped.
    EXPECT_EQ(propostas, (QList<QDate>{QDate(2020, 3, 5), QDate(2020, 3, 5)}));
    EXPECT_EQ(n("select count(*) from cntServicoContrato where idContrato = 501 and dtAdesao = '2020-03-05'"), 2);
}

// The three services are picked for their roles: 3004 has no condition of its own, 3002 is an
// insurance that needs an adult holder, and 3003 carries individual billing and telemedicine.
// Keeping the insurance in the middle is what shows whether the row written before it is undone.
TEST_F(ServicosContrato, TresServicosComOSegundoRecusadoNaoGravamNenhum)
{
    // The holder turns 18 tomorrow: the insurance in the middle is refused and the first is not kept.
    sql("update tbgPessoaFisica set dtNascimento = current_date - interval '18 years' + interval '1 day' where idPessoa = 701");
    auto a = inclusao();
    EXPECT_FALSE(a.Executa({servico(3004), servico(3002), servico(3003)}));
    // Service 3004 is acceptable by itself, as the second half shows, so a zero here means that
    // its insert was rolled back together with the refused one. Adhesions and events are checked
    // too, because they belong to the same unit of work.
    EXPECT_EQ(n("select count(*) from cntServicoContrato where idContrato = 501"), 0);
    EXPECT_EQ(n("select count(*) from cntAdesoesServicoCliente where idContrato = 501"), 0);
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501"), 0);
    // The registration with the provider leaves the database and cannot be rolled back, so it must
    // not be asked for when the inclusion fails.
    EXPECT_TRUE(telemedicina.isEmpty());
    EXPECT_EQ(avisos.last(), QStringLiteral("Não é possível inserir este Serviço!\r\rNos serviços do tipo SEGURO o titular deve Possui 18 anos!"));

    // On the 18th birthday the three go in, with the adhesions, the individual row, one final event and
    // the telemedicine registration after the commit.
    sql("update tbgPessoaFisica set dtNascimento = current_date - interval '18 years' where idPessoa = 701");
    avisos.clear();
    // The same three services in the same order, read from the table again. The single difference
    // from the first attempt is the holder's birth date, moved by one day, which places the limit
    // at exactly 18 years completed.
    auto b = inclusao();
    EXPECT_TRUE(b.Executa({servico(3004), servico(3002), servico(3003)}));
    EXPECT_EQ(n("select count(*) from cntServicoContrato where idContrato = 501"), 3);
    // Two adhesions for three services: 3002 and 3003 have a waiting period, 3004 has none. The
    // individual row checked next belongs to 3003, the one of the three with individual billing.
    EXPECT_EQ(n("select count(*) from cntAdesoesServicoCliente where idContrato = 501 and idPessoa = 701"), 2);
    EXPECT_EQ(n("select count(*) from cntServicoCliente where idContrato = 501 and idServico = 3003"), 1);
    // Contract 501 is of type 1, yet the rule stored is one registered under type 5. Rules 61 and
    // 62 both cover service 3003 for ages 0 to 120, and 61 is the one taken. Reordering how rules
    // are read could change that choice, and with it the number of days.
    EXPECT_EQ(n("select idCarencia from cntAdesoesServicoCliente A join cntServicoContrato S using (idServicoContrato)"
                " where S.idServico = 3003"), 61);
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501 and dsSuma like 'Inclusão do Serviço: %'"), 1);
    EXPECT_EQ(telemedicina, (QList<QPair<int, int>>{{3003, 701}}));
    EXPECT_TRUE(avisos.contains(QStringLiteral("Foram gravados 3 serviços no contrato, mas as faturas ainda não estão lançadas.\r"
                                               "Após cadastrar os dependentes você deve ir à aba FATURAS para fazer o lançamento das mensalidades.")));
}

// The steps share one contract and build on each other: the plan, discount and fee added in the
// second step are what the second single plan collides with and what the final removal works on.
TEST_F(ServicosContrato, ServicoNegativoUnicoExistenteECancelamentoDoDialogo)
{
    // A negative value needs a service that allows discount; a later service is judged by itself.
    auto a = inclusao();
    // The service costs -10.00 and nothing in the contract allows a discount yet, so the action
    // fails and leaves no row.
    EXPECT_FALSE(a.Executa({servico(3005)}));
    EXPECT_EQ(n("select count(*) from cntServicoContrato"), 0);
    auto b = inclusao();
    // Plan 3001 allows discount and comes first, which makes the negative 3005 acceptable. 3004
    // does not allow discount itself and still goes in after it, since its own value is positive.
    EXPECT_TRUE(b.Executa({servico(3001), servico(3005), servico(3004)}));
    EXPECT_EQ(n("select count(*) from cntServicoContrato where idContrato = 501"), 3);

    // A second single plan is refused before anything is written.
    avisos.clear();
    auto c = inclusao();
    // The flag is changed on the object alone; the row of 3004 stays a normal service. The refusal
    // thus comes from the incoming object's flag together with plan 3001 already in the contract.
    servicos::TServico outroUnico = servico(3004);
    outroUnico.flUnico = true;
    EXPECT_FALSE(c.Executa({outroUnico}));
    // The first message is checked through value(0), which gives an empty string on an empty list,
    // so a missing message shows up as a failed comparison and not as an access out of range.
    EXPECT_EQ(avisos.value(0), QStringLiteral("Não é possível gravar os serviços selecionados porque já há um Serviço Único no contrato."));

    // Every dialog cancelled: nothing changed, no message, no final event.
    avisos.clear();
    auto d = inclusao();
    // The empty optional is the answer of a cancelled dialog. Executa still returns true below:
    // cancelling is no failure, only an inclusion with nothing to write.
    d.PedeAdesao = [](const servicos::TServico &, const servicos::TPropostaAdesao &) { return std::optional<servicos::TAdesaoServico>(); };
    // Earlier steps have already written events, so the count is taken first and compared
    // afterwards instead of being expected to be zero.
    const int eventos = n("select count(*) from cntEventoContrato");
    EXPECT_TRUE(d.Executa({servico(3004)}));
    EXPECT_EQ(n("select count(*) from cntEventoContrato"), eventos);
    EXPECT_TRUE(avisos.isEmpty());

    // Removing the discount-allowing plan takes the negative service with it, in one go.
    const int plano = n("select idServicoContrato from cntServicoContrato where idServico = 3001");
    // RemoveServico takes the id of the contract's service row, not the service id, and returns
    // the service ids it took out. 3005 goes along because it may not stay without the plan that
    // allows discount; 3004 does not depend on the plan and is the one row left.
    EXPECT_EQ(servicos::RemoveServico(501, plano, 0), (QList<int>{3001, 3005}));
    EXPECT_EQ(n("select count(*) from cntServicoContrato where idContrato = 501"), 1);
}

// ---------------------------------------------------------------- waiting-period rules

TEST_F(ServicosContrato, RemoverCarenciaEmUsoSubstituiNaMesmaTransacao)
{
    // Rule 61 is put to use in both places the removal has to follow, the contract and its
    // dependant. RemoveCarencia calls the function it is given to learn the substitute: 0 means
    // cancelled, another number is the rule that takes over.
    sql("update cntContrato set idCarencia = 61 where idContrato = 501; update cntDependente set idCarencia = 61");
    // Cancelled substitution: nothing changes.
    EXPECT_FALSE(tipos::RemoveCarencia(61, [] { return 0; }));
    EXPECT_EQ(n("select count(*) from cntCarencia where idCarencia = 61"), 1);
    // A substitute that cannot be used (the removed rule itself) is refused and rolled back.
    EXPECT_THROW(tipos::RemoveCarencia(61, [] { return 61; }), std::exception);
    // The exception must leave both sides as they were: the contract still on 61 and the rule
    // still there. Checking one table alone would miss a half-done substitution.
    EXPECT_EQ(n("select idCarencia from cntContrato where idContrato = 501"), 61);
    EXPECT_EQ(n("select count(*) from cntCarencia where idCarencia = 61"), 1);
    // The substitute takes over the contract and the dependant, and the rule goes.
    EXPECT_TRUE(tipos::RemoveCarencia(61, [] { return 62; }));
    EXPECT_EQ(n("select idCarencia from cntContrato where idContrato = 501"), 62);
    EXPECT_EQ(n("select idCarencia from cntDependente where idPessoa = 711"), 62);
    EXPECT_EQ(n("select count(*) from cntCarencia where idCarencia = 61"), 0);
    // An unused rule goes without asking.
    bool perguntou = false;
    // Rule 62 has just taken over the contract and the dependant, so it is now in use. The
    // question is asked, the answer 0 cancels, and the removal returns false.
    EXPECT_TRUE(tipos::RemoveCarencia(62, [&] { perguntou = true; return 0; }) == false);
    EXPECT_TRUE(perguntou);
    // A fresh rule that no contract or dependant points to. Its id is generated, so it is read
    // back through service 3002, which has no other rule in these rows.
    sql("insert into cntCarencia (idTipoContrato, idServico) values (5, 3002)");
    const int livre = n("select idCarencia from cntCarencia where idServico = 3002");
    perguntou = false;
    // The callback would answer 0, which cancels whenever it is asked. The removal returning true
    // therefore already shows that it was not called, and the flag confirms it.
    EXPECT_TRUE(tipos::RemoveCarencia(livre, [&] { perguntou = true; return 0; }));
    EXPECT_FALSE(perguntou);
}

// The rule editor offers the active single services of the registry's group, and its own group box
// changes what it lists; the removal's substitute is chosen in "Altera Carências dos Contratos", which
// shows the ranges of the rule chosen above. Both loads of the registry go to the SQL dump.
TEST_F(ServicosContrato, EditorDeCarenciaPorGrupoESubstitutoComPercentuais)
{
    // Services are spread so that each filter has something to leave out. In group 42, 3003 is not
    // a single service and 3006 is, so only the latter is offered; in group 41, 3001 is offered
    // while 3007 is inactive. Rule 62 receives two ranges and rule 61 none, which is how the
    // substitute list tells them apart later.
    sql("insert into cntVevevServico (idVevevServico, nmVevevServico) overriding system value"
        "    values (41, 'ASSISTÊNCIA'), (42, 'SEGUROS');"
        "update cntServico set idVevevServico = case when idServico = 3003 then 42 else 41 end;"
        "insert into cntServico (idServico, dsServico, vlServico, flAtivo, flQuorvane, flUnico, idVevevServico)"
        "    overriding system value values (3006, 'PLANO OURO', 120.00, true, true, true, 42),"
        "                                   (3007, 'PLANO ANTIGO', 60.00, false, true, true, 41);"
        "insert into funTipoOS (idTipoOS, nmTipoOS) overriding system value values (81, 'CONSULTA'), (82, 'EXAME');"
        "insert into cntCarenciaTipoOS (idCarencia, idTipoOS, qtDiasCarenciaDe, qtDiasCarenciaAte, flAposAdesao)"
        "    values (62, 81, 0, 30, false), (62, 82, 31, 60, true);"
        "update cntContrato set idCarencia = 61 where idContrato = 501");
    QTemporaryDir pasta;
    // The folder must be set before the load, since the queries are saved while they run. The key
    // is deleted right after the files are checked, because the temporary folder disappears with
    // `pasta` and later loads would still try to write there.
    local->Ini->WriteString(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL"), pasta.path());
    testsupport::MessageRecorder msgs;
    TfrmCadTipoContrato f;
    f.ChaveID = 5;
    f.MontaCarencia();
    // Changing the group reloads the rules. Both belong to service 3003, now in group 42, so two
    // rows remain under this filter.
    escolhe(f.cmbVevevServico, QStringLiteral("SEGUROS"));
    ASSERT_EQ(f.lsvCarencia->topLevelItemCount(), 2);
    // Selecting a rule loads its ranges by OS type, and that query writes the second of the two
    // files checked below.
    f.lsvCarencia->setCurrentItem(f.lsvCarencia->topLevelItem(0));
    for (const char *arquivo : {"MontaCarencia.SQL", "MontaCarenciaTipoOS.SQL"})
        EXPECT_TRUE(QFile::exists(pasta.filePath(local->Sistema + QLatin1Char('_') + QLatin1String(arquivo)))) << arquivo;
    local->Ini->DeleteKey(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL"));

    // The editor starts on the registry's group; its own box lists every group or another one.
    struct Caso { QString grupo; QStringList servicos; };
    // The order of the rows matters beyond the comparisons: the group chosen last stays on the
    // editor, and the "check all" box then works on that list. With the third row last, just
    // service 3001 is ticked when OK is pressed.
    const QList<Caso> casos = {{QStringLiteral("SEGUROS"), {QStringLiteral("PLANO OURO")}},
                               {QStringLiteral("-- TODOS OS GRUPOS--"), {QStringLiteral("PLANO FAMÍLIA"), QStringLiteral("PLANO OURO")}},
                               {QStringLiteral("ASSISTÊNCIA"), {QStringLiteral("PLANO FAMÍLIA")}}};
    testsupport::NoSeletor<TfrmEditaCarencia>([&](TfrmEditaCarencia *d) {
        EXPECT_EQ(d->cmbVevevServico->currentText(), QStringLiteral("SEGUROS"));
        for (const Caso &c : casos) {
            escolhe(d->cmbVevevServico, c.grupo);
            EXPECT_EQ(testsupport::coluna(d->lvServico, 0), c.servicos) << c.grupo.toStdString();
        }
        // Ticks whatever the last filter left in the list, which is service 3001 alone. That is
        // why exactly one new rule is expected for it after the dialog closes.
        d->chkMarcaTodos->click();
        d->btnOK->click();
    });
    f.btnAdicionarCarencia->click();
    EXPECT_EQ(n("select count(*) from cntCarencia where idTipoContrato = 5 and idServico = 3001"), 1);
    // In change mode the group goes with the service list.
    f.lsvCarencia->setCurrentItem(f.lsvCarencia->topLevelItem(0));
    testsupport::NoSeletor<TfrmEditaCarencia>([&](TfrmEditaCarencia *d) {
        EXPECT_FALSE(d->cmbVevevServico->isVisible());
        EXPECT_FALSE(d->lvServico->isVisible());
        d->btnCancelar->click();
    });
    // The signal is emitted directly with the row as its argument. Opening a listed rule this way
    // puts the editor in change mode, where the service is fixed and there is nothing to choose.
    emit f.lsvCarencia->itemDoubleClicked(f.lsvCarencia->topLevelItem(0), 0);

    // Removing rule 61, in use: the substitute comes from the rows listed, with its ranges below.
    escolhe(f.cmbVevevServico, QStringLiteral("-- TODOS OS GRUPOS--"));
    // The row is found by the id kept in Qt::UserRole of its first column. The rule just added for
    // service 3001 is listed too, so a fixed position would be fragile.
    for (int i = 0; i < f.lsvCarencia->topLevelItemCount(); ++i)
        if (f.lsvCarencia->topLevelItem(i)->data(0, Qt::UserRole).toInt() == 61)
            f.lsvCarencia->setCurrentItem(f.lsvCarencia->topLevelItem(i));
    testsupport::NoSeletor<TfrmAlteraCarenciasContrato>([&](TfrmAlteraCarenciasContrato *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Altera Carências dos Contratos"));
        QStringList rotulos;
        for (QLabel *l : d->findChildren<QLabel *>())
            rotulos << l->text();
        EXPECT_TRUE(rotulos.contains(QStringLiteral("Selecione UMA carência na lista de cima para substituir a carência que será excluída:")));
        EXPECT_TRUE(rotulos.contains(QStringLiteral("Percentuais da carência (apenas para visualização)")));
        // Both pointers start null and are checked together before use. They are also found by id,
        // because the dialog lists rules in an order this case does not depend on.
        QTreeWidgetItem *sai = nullptr, *fica = nullptr;
        for (int i = 0; i < d->lsvCarencia->topLevelItemCount(); ++i) {
            QTreeWidgetItem *it = d->lsvCarencia->topLevelItem(i);
            if (it->data(0, Qt::UserRole).toInt() == 61)
                sai = it;
            else if (it->data(0, Qt::UserRole).toInt() == 62)
                fica = it;
        }
        ASSERT_TRUE(sai && fica);
        d->lsvCarencia->setCurrentItem(sai);
        // Rule 61 has no ranges by OS type, so the lower list must be empty; rows left over from
        // an earlier selection would show here.
        EXPECT_EQ(d->lsvCarenciaTipoOS->topLevelItemCount(), 0);
        // Confirming the very rule that is being removed must give the message and leave the
        // dialog open, since the next lines go on using it to choose rule 62.
        d->btnOK->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("ERRO: A carência selecionada na lista não pode ser a mesma que será excluída. Selecione outra."));
        d->lsvCarencia->setCurrentItem(fica);
        // Column 2 holds the OS type and column 1 the upper limit in days, so rule 62's ranges 0
        // to 30 and 31 to 60 show as 30 and 60.
        EXPECT_EQ(testsupport::coluna(d->lsvCarenciaTipoOS, 2), (QStringList{QStringLiteral("CONSULTA"), QStringLiteral("EXAME")}));
        EXPECT_EQ(testsupport::coluna(d->lsvCarenciaTipoOS, 1), (QStringList{QStringLiteral("30"), QStringLiteral("60")}));
        d->btnOK->click();
    });
    f.btnRemoverCarencia->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Carência removida com sucesso!"));
    EXPECT_EQ(n("select idCarencia from cntContrato where idContrato = 501"), 62);
    EXPECT_EQ(n("select count(*) from cntCarencia where idCarencia = 61"), 0);
}

// Works through the rule lookup and the date arithmetic without any screen. The worked dates are
// the reference for the dialogs tested further down, which must arrive at the same results.
TEST_F(ServicosContrato, RegraPorIdadeEDataDeCarencia)
{
    tipos::RegraCarencia r;
    // A person born on 1 March 1964 is 60 on 1 March 2024, inside the 0 to 120 range that both
    // rules share. As in the inclusion, 61 is the rule returned.
    ASSERT_TRUE(tipos::RetornaCarenciaPorIdade(5, 3003, QDate(1964, 3, 1), QDate(2024, 3, 1), &r));
    EXPECT_EQ(r.idCarencia, 61);
    // The second argument is the client's adhesion and the third the service's. 10 March is after
    // 1 March, so the 60 days for late adhesions count: 21 days to the end of March, 30 in April
    // and 9 in May give 9 May.
    EXPECT_EQ(tipos::DataCarencia(r, QDate(2024, 3, 10), QDate(2024, 3, 1)), QDate(2024, 5, 9));   // after: 60 days
    EXPECT_EQ(tipos::DataCarencia(r, QDate(2024, 3, 1), QDate(2024, 3, 1)), QDate(2024, 3, 31));   // on it: 30 days
    // Service 3002 has no rule under type 5, and the lookup says so by returning false. The
    // filled-in rule must not be used without looking at that result.
    EXPECT_FALSE(tipos::RetornaCarenciaPorIdade(5, 3002, QDate(1964, 3, 1), QDate(2024, 3, 1), &r));
    // Ninety days counted one by one, not three calendar months: from 31 January 2023 they run 28
    // + 31 + 30 = 89 to 30 April and one more to 1 May. In the leap year 2024, February has 29
    // days and the same count ends on 30 April.
    EXPECT_EQ(servicos::CarenciaProposta(QDate(2023, 1, 31)), QDate(2023, 5, 1));
    EXPECT_EQ(servicos::CarenciaProposta(QDate(2024, 1, 31)), QDate(2024, 4, 30));
    // For the same 31 January 2023 the commissioned variant gives 30 April, a day earlier than
    // CarenciaProposta. The two functions cannot be swapped, and the seller dialog further down
    // switches between both results.
    EXPECT_EQ(servicos::CarenciaPropostaComissionada(QDate(2023, 1, 31)), QDate(2023, 4, 30));
}

// ---------------------------------------------------------------- telemedicine

TEST_F(ServicosContrato, TelemedicinaCorpoEmOrdemE201EhFalha)
{
    // The server's handler captures this by reference, so changing the variable between calls
    // changes the next answer without building a new server.
    int statusCadastro = 201;
    HttpTestServer peer([&](const HttpTestRequest &r) {
        HttpTestResponse resp;
        resp.contentType = "application/json";
        // The token has its own path and is answered with the default status, whatever
        // statusCadastro holds. Failures of the registration are thus kept apart from failures of
        // the login.
        if (r.path == "/lhapi/V1/api/token") {
            resp.body = R"({"access_token":"tok-1","token_type":"bearer"})";
            return resp;
        }
        resp.status = statusCadastro;
        return resp;
    });
    parceiros::ConfigTelemedicina cfg;
    cfg.url = peer.baseUrl();
    cfg.usuario = QStringLiteral("grupotavoroa");
    cfg.senha = QStringLiteral("Qm4qSe3Vw4Qb2Hx2Qp4KbT==");
    cfg.tempoLimiteMs = 5000;
    QStringList msgs;
    parceiros::TTelemedicina t(cfg, [&](const QString &m, bool) { msgs << m; });
    // An ASSERT, because the requests are read by position from here on: number 0 is this token
    // request and number 1 the first registration.
    ASSERT_EQ(t.Token(), QStringLiteral("tok-1"));
    const QByteArray token = peer.requests().value(0).body;
    // The comparison stops before the two equals signs that end the password, because these travel
    // percent-encoded in a form body. The next line decodes the field and checks that the full
    // value comes back unchanged.
    EXPECT_TRUE(token.startsWith("grant_type=password&username=grupotavoroa&password=Qm2pCz9Vb6Ak0Ph8Sb8UxO")) << token.constData();
    // The 9 is the length of "password=". The search cannot stop at the grant type, which has the
    // same word followed by an ampersand and not by an equals sign.
    EXPECT_EQ(QUrl::fromPercentEncoding(token.mid(token.indexOf("password=") + 9)), QStringLiteral("Qm4qSe3Vw4Qb2Hx2Qp4KbT=="));

    parceiros::BeneficiarioTelemedicina b;
    b.nome = QStringLiteral("JOÃO");
    b.cpf = QStringLiteral("153.509.460-56");
    b.dtNascimento = QDate(2010, 1, 20);
    b.sexo = QStringLiteral("M");
    b.fone = QStringLiteral("(11) 98765-4321");
    b.idServico = 3003;
    b.idPessoa = 711;
    // Answer 201 counts as a failure for this provider, although it lies in HTTP's success range.
    // The method returns "Erro", writes no subscription and leaves one pending row that keeps the
    // registration from being lost.
    EXPECT_EQ(t.Cadastra(501, b, QStringLiteral("tok-1")), QStringLiteral("Erro"));
    EXPECT_EQ(n("select count(*) from tbgAssinaturaTopMed"), 0);
    EXPECT_EQ(n("select count(*) from cntIntegracaoPendente where dsIntegracao = 'TELEMEDICINA' and idPessoa = 711"), 1);
    const HttpTestRequest envio = peer.requests().value(1);
    EXPECT_EQ(envio.headers.value("authorization"), QByteArray("Bearer tok-1"));
    EXPECT_EQ(envio.body,
              QByteArray(R"({"IdentificacaoPessoa":"15350946056","CodigoCarteira":"15350946056","Nome":"JO\u00c3O",)"
                         R"("CPFCNPJ":"15350946056","DataNascimento":"01/20/2010","Sexo":"M","TipoPessoa":"1",)"
                         R"("StatusBeneficiario":"1","CodigoEmpresa":"769","CodigoSubempresa":"1","Produtos":"92",)"
                         R"("SituacaoProduto":"1","TelefoneCelular":"11987654321","Email":""})"));
    statusCadastro = 200;
    // An empty string is the success result. Only now, with status 200, is the subscription row
    // written for this contract, person and service.
    EXPECT_EQ(t.Cadastra(501, b, QStringLiteral("tok-1")), QString());
    EXPECT_EQ(n("select count(*) from tbgAssinaturaTopMed where idContrato = 501 and idPessoa = 711 and idServico = 3003"), 1);

    // The person without birth date; a token answer that is no object gives no token.
    b.dtNascimento = QDate();
    // The body is built by a static method, so this can be checked without a request. A null date
    // would otherwise have no text to send.
    EXPECT_TRUE(parceiros::TTelemedicina::CorpoBeneficiario(b).contains("\"DataNascimento\":\"01/01/1900\""));
    // The answer "[1]" is valid JSON but an array. Token must cope with that and give an empty
    // string instead of reading a member from it.
    peer.setHandler([](const HttpTestRequest &) { HttpTestResponse r; r.body = "[1]"; return r; });
    EXPECT_EQ(t.Token(), QString());

    // Contact check: a valid e-mail or a mobile of 11 digits; neither is refused.
    EXPECT_TRUE(parceiros::TemContatoTelemedicina(QStringLiteral("a@b.com"), QString()));
    EXPECT_TRUE(parceiros::TemContatoTelemedicina(QString(), QStringLiteral("11987654321")));
    EXPECT_FALSE(parceiros::TemContatoTelemedicina(QString(), QString()));
    // Both contacts are present and both are unusable: the address has nothing after the at sign,
    // and the phone has 7 digits where 11 are needed.
    EXPECT_FALSE(parceiros::TemContatoTelemedicina(QStringLiteral("x@"), QStringLiteral("1198765")));
}

// Covers two ways of not reaching the provider: an answer that comes too late and a connection
// that cannot be made. In both the call has to return, with a message or a pending row as its
// trace.
TEST_F(ServicosContrato, TelemedicinaForaDoArOuLentaNaoTravaEFicaPendente)
{
    // The answer takes 3000 ms while the client is allowed 500 ms, so the request ends on the time
    // limit even though the server would have delivered a token.
    HttpTestServer peer([](const HttpTestRequest &) {
        HttpTestResponse r;
        r.delayMs = 3000;
        r.body = R"({"access_token":"x"})";
        return r;
    });
    parceiros::ConfigTelemedicina cfg;
    cfg.url = peer.baseUrl();
    cfg.usuario = QStringLiteral("conta");
    cfg.senha = QStringLiteral("segredo");
    cfg.tempoLimiteMs = 500;
    QStringList msgs;
    parceiros::TTelemedicina t(cfg, [&](const QString &m, bool) { msgs << m; });
    EXPECT_EQ(t.Token(), QString());
    ASSERT_EQ(msgs.size(), 1);
    // Only the start of the message is compared, since the rest depends on the error of the
    // network layer.
    EXPECT_TRUE(msgs.first().startsWith(QStringLiteral("Erro Geral Top MEd:")));
    cfg.url = QStringLiteral("http://127.0.0.1:1");
    // A second object is created for the changed address. Cadastra receives a token as an
    // argument, so the failure tested here is that of the registration and not of the login.
    parceiros::TTelemedicina fora(cfg, [&](const QString &m, bool) { msgs << m; });
    parceiros::BeneficiarioTelemedicina b;
    b.idPessoa = 701;
    b.idServico = 3003;
    EXPECT_EQ(fora.Cadastra(501, b, QStringLiteral("t")), QStringLiteral("Erro"));
    EXPECT_EQ(n("select count(*) from cntIntegracaoPendente where idPessoa = 701"), 1);
}

// Cancelling every client of the contract: a row without a token is skipped, and the closing message
// follows the last record sent (none sent: no success to report).
TEST_F(ServicosContrato, TelemedicinaCancelaPeloUltimoEnvio)
{
    // Two queues of status codes, one for logins and one for registrations. Each request takes the
    // first code of its queue, so a case is written as the sequence of answers it expects to use
    // up.
    QList<int> tokens, registros;
    HttpTestServer peer([&](const HttpTestRequest &r) {
        HttpTestResponse resp;
        resp.contentType = "application/json";
        QList<int> &fila = r.path == "/lhapi/V1/api/token" ? tokens : registros;
        // An empty queue answers 500. A request beyond those planned therefore fails and changes
        // the counts, so it does not go unnoticed.
        resp.status = fila.isEmpty() ? 500 : fila.takeFirst();
        if (r.path == "/lhapi/V1/api/token" && resp.status == 200)
            resp.body = R"({"access_token":"tok-1"})";
        return resp;
    });
    parceiros::ConfigTelemedicina cfg;
    cfg.url = peer.baseUrl();
    cfg.usuario = QStringLiteral("conta");
    cfg.senha = QStringLiteral("segredo");
    cfg.tempoLimiteMs = 5000;
    // `falhas` is the number of failure messages, `sucesso` tells whether the last message is the
    // success one, and `canceladas` counts the subscriptions that received a cancellation date.
    struct Caso { QList<int> tokens, registros; int falhas; bool sucesso; int canceladas; };
    // In the second and third rows a single login code serves two registrations, which shows that
    // a token once obtained is kept for the next client: a second login would get 500 and its
    // client would be skipped. In the first row the login is tried again for the second client,
    // because the first try gave no token.
    const QList<Caso> casos = {
        {{500, 200}, {200}, 0, true, 1},   // first row without token, the second sent
        {{200}, {500, 200}, 1, true, 1},   // first fails, last succeeds
        {{200}, {200, 500}, 1, false, 1},  // last fails
        {{500, 500}, {}, 0, false, 0},     // nothing sent
    };
    for (const Caso &c : casos) {
        // Each case starts with the same two open subscriptions. Without the delete, rows
        // cancelled by the previous case would still be counted.
        sql("delete from tbgAssinaturaTopMed;"
            "insert into tbgAssinaturaTopMed (idContrato, idPessoa, idServico) values (501, 701, 3003), (501, 711, 3003)");
        tokens = c.tokens;
        registros = c.registros;
        QStringList msgs;
        parceiros::TTelemedicina t(cfg, [&](const QString &m, bool) { msgs << m; });
        t.CancelaClientes(501);
        EXPECT_EQ(msgs.filter(QStringLiteral("Erro ao Cadastrar o Cliente")).size(), c.falhas) << msgs.join(QLatin1Char('|')).toStdString();
        // With no message at all the index is -1, and QStringList::value then gives an empty
        // string, so the comparison is false instead of reading outside the list.
        EXPECT_EQ(msgs.value(msgs.size() - 1) == QStringLiteral("Cliente Cadastro com Sucesso"), c.sucesso)
            << msgs.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(n("select count(*) from tbgAssinaturaTopMed where dtCancelamento is not null"), c.canceladas);
    }
}

// ---------------------------------------------------------------- value-added partner

TEST_F(ServicosContrato, ParceiroOmiteMembrosVaziosEExige202)
{
    // Partner 81 is tied to service 3004, which is in contract 501. The phone is set to an empty
    // string and the e-mail to null on purpose, because the contact check treats those two
    // differently; the end of the case sets the phone to null as well.
    sql("insert into fisSVA (idSVA, dsSVA, campaign) overriding system value values (81, 'CLUBE', 'CAMP1');"
        "insert into fisSVAServico (idSVA, idServico) values (81, 3004);"
        "insert into cntServicoContrato (idContrato, idServico) values (501, 3004);"
        "update tbgPessoa set cdFoneSMS = '', dsEmail = null where idPessoa = 701");
    // Both variables are captured by the server's handler, so the case can change the next answer
    // to a creation or to a cancellation between calls.
    int statusCria = 200;
    QByteArray cancela = R"({"success":"false"})";
    HttpTestServer peer([&](const HttpTestRequest &r) {
        HttpTestResponse resp;
        resp.contentType = "application/json";
        // Each of the partner's operations succeeds with its own status here: 201 for the token,
        // and 202 for creating and for cancelling. The method tells a creation from a
        // cancellation, as both use paths under the subscription.
        if (r.path == "/auth/v1/token") {
            resp.status = 201;
            resp.body = R"({"accessToken":"sva-1"})";
        } else if (r.method == "POST") {
            resp.status = statusCria;
        } else {
            resp.status = 202;
            resp.body = cancela;
        }
        return resp;
    });
    parceiros::ConfigSVA cfg;
    cfg.url = peer.baseUrl();
    cfg.clientId = QStringLiteral("grupo");
    cfg.clientSecret = QStringLiteral("mX4rT8qW2nV6zL0pK3sY7hD1fG5jB9cE");
    cfg.tempoLimiteMs = 5000;
    QStringList msgs;
    parceiros::TParceiroSVA p(cfg, [&](const QString &m) { msgs << m; });

    // Empty phone (not null) passes the contact check and is sent with neither msisdn nor email; 200 fails.
    EXPECT_TRUE(p.AtivaSVADoServico(3004, 501));
    // The call returned true although the creation failed: the return value says that the holder
    // could be sent, and the outcome is in ultimoErro. A caller that looks at the return value
    // alone would take this for an activation.
    EXPECT_EQ(p.ultimoErro(), QStringLiteral("Erro API - Cadastro"));
    EXPECT_TRUE(msgs.isEmpty());
    // Request 0 was the token, so the creation is request 1.
    const HttpTestRequest cria = peer.requests().value(1);
    EXPECT_EQ(cria.path, QByteArray("/partner/TAVORO/v2/subscription"));
    // The subscription id is the contract's id as text, and the user object holds the CPF alone.
    // Missing contacts are left out of the JSON altogether, unlike in the telemedicine body, where
    // an empty member is sent.
    EXPECT_EQ(cria.body, QByteArray(R"({"subscription_id":"501","campaign":"CAMP1","user":{"cpf":"52998224725"}})"));
    // The correlation id is not known in advance, so only its form is checked: upper-case
    // hexadecimal in groups of 8, 4, 4, 4 and 12, without braces.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(QString::fromLatin1(cria.headers.value("x-fs-correlation-id"))).hasMatch());
    EXPECT_EQ(QJsonDocument::fromJson(peer.requests().value(0).body).object().value(QStringLiteral("grantType")).toString(),
              QStringLiteral("client_credentials"));
    // No local subscription may remain after an answer other than 202; otherwise the contract
    // would show a service that the partner never accepted.
    EXPECT_EQ(n("select count(*) from fisSVAAssinatura"), 0);

    statusCria = 202;
    EXPECT_TRUE(p.AtivaSVADoServico(3004, 501));
    EXPECT_EQ(msgs.value(0), QStringLiteral("Ativação SVA/Serviço Feita com Sucesso!"));
    // The same call with answer 202 now writes the row, still open. The cancellations below work
    // on this one.
    EXPECT_EQ(n("select count(*) from fisSVAAssinatura where subscription_id = '501' and dtCancelamento is null"), 1);

    // A cancel answered 202 with success false keeps the subscription and reports no error.
    p.CancelaSVADoServico(3004, 501);
    EXPECT_EQ(p.ultimoErro(), QString());
    // The cancellation names the subscription and the campaign in its path, so both must still be
    // known when the service is taken out.
    EXPECT_EQ(peer.requests().last().path, QByteArray("/partner/TAVORO/v2/subscription/501/CAMP1"));
    EXPECT_EQ(n("select count(*) from fisSVAAssinatura where dtCancelamento is null"), 1);
    // The value comes as text and in capitals, and it counts as true. The subscription is closed
    // only on this answer, not on the 202 status by itself.
    cancela = R"({"success":"TRUE"})";
    p.CancelaSVADoServico(3004, 501);
    EXPECT_EQ(n("select count(*) from fisSVAAssinatura where dtCancelamento is null"), 0);
    cancela = R"({"success":"talvez"})";
    // The previous step closed the only subscription, so a new open one is inserted for the third
    // answer. A text that is neither true nor false is reported as an error.
    sql("insert into fisSVAAssinatura (subscription_id, idServico, idSVA, idPessoa) values ('501', 3004, 81, 701)");
    p.CancelaSVADoServico(3004, 501);
    EXPECT_EQ(p.ultimoErro(), QStringLiteral("Erro Geral - Cancelamento de Assinatura"));

    // Holder with both contacts null stops with the message.
    msgs.clear();
    // The open subscription is closed first, and then the phone becomes null like the e-mail. The
    // empty phone used above passed the check; null on both sides is what stops the activation,
    // this time with false as the result.
    sql("update fisSVAAssinatura set dtCancelamento = now(); update tbgPessoa set cdFoneSMS = null where idPessoa = 701");
    EXPECT_FALSE(p.AtivaSVADoServico(3004, 501));
    EXPECT_EQ(msgs, QStringList{QStringLiteral("Titular Não Possui nem Celular nem Email.")});
}

// The sale import's subscriptions are recorded like the contract form's: holder and user included.
TEST_F(ServicosContrato, ImportacaoDaVendaRegistraAssinaturaComOTitular)
{
    sql("insert into fisSVA (idSVA, dsSVA, campaign) overriding system value values (81, 'CLUBE', 'CAMP1')");
    // The partner calls are reached through replaceable functions held in one shared object, so
    // the import runs without a network. Both are replaced, since the subscription needs a token
    // first.
    vendas::parceiros().tokenSVA = [] { return QStringLiteral("tk"); };
    vendas::parceiros().assinaSVA = [](const QString &, int, const vendas::ServicoSVA &, const vendas::TitularSVA &) { return true; };
    vendas::ChamadasParceiros chamadas;
    chamadas.idContrato = 501;
    chamadas.inclusao = true;
    // The values are the service, the partner and the campaign, in that order. The holder is not
    // among them, so the person recorded below has to come from the contract itself.
    chamadas.sva = {{3004, 81, QStringLiteral("CAMP1")}};
    vendas::ExecutaChamadasParceiros(chamadas);
    // The object is shared by the whole process, so it is reset before the checks; otherwise cases
    // that run later would still get these replies.
    vendas::parceiros() = {};
    // The row must carry person 701, the holder of contract 501, and user 9001, the one logged in.
    // Neither was passed in the call data.
    EXPECT_EQ(n("select count(*) from fisSVAAssinatura where subscription_id = '501' and idServico = 3004 and idSVA = 81"
                "   and idPessoa = 701 and idUsuario = 9001 and dtCancelamento is null"), 1);
}

// ---------------------------------------------------------------- card requests

TEST_F(ServicosContrato, CartoesNumeradosEmSequencia)
{
    // A commercial card needs a branch allowed to issue them on the day (an expired permission is no
    // permission) and the contract window's code.
    const util::Dinheiro taxa = util::Dinheiro::centavos(50);
    // Used by two of the three rows: a branch with no permission row and one whose permission
    // ended yesterday give the same text.
    const QString recusaFilial = QStringLiteral("Filial do Cliente não permite CARTÃO comercial!");
    struct Caso { const char *limite; QString recusa; };
    // A null limit means that no permission row is inserted. A limit of today still allows the
    // card, so the last day is included, and only the day after is too late.
    const QList<Caso> casos = {{nullptr, recusaFilial}, {"current_date - 1", recusaFilial}, {"current_date", QString()}};
    for (const Caso &c : casos) {
        sql("delete from tbgFilialCrtComercial where idFilial = 801");
        if (c.limite)
            sql(QStringLiteral("insert into tbgFilialCrtComercial (idFilial, dtLimitePermissao) values (801, %1)").arg(QLatin1String(c.limite)));
        QString erro;
        // The call asks for one commercial card, the false being the free-card flag. It returns
        // the references created, or an empty list with the reason in `erro`. As the two refusals
        // write nothing, the accepted third row gets CRT001.
        const QStringList refs = cartoes::RegistraCartoes(501, 801, false, taxa, QDate(2030, 1, 1), 1, &erro);
        EXPECT_EQ(refs, c.recusa.isEmpty() ? QStringList{QStringLiteral("CRT001")} : QStringList()) << c.limite;
        EXPECT_TRUE(erro.contains(c.recusa)) << erro.toStdString();
    }
    db::Connection semJanela(QStringLiteral("sem_janela"));
    // A second connection to the same database with its own login, because the rights are checked
    // for the user of the connection that makes the request.
    semJanela.setParams(database->params());
    semJanela.open();
    entraComo(9003, QStringLiteral("SEMJANELA"), {102031012}, &semJanela);
    QString erro;
    // Branch 801 still has the permission for today from the last row above, so the refusal can
    // only come from the user, who has the card code but not that of the contract window.
    EXPECT_TRUE(cartoes::RegistraCartoes(501, 801, false, taxa, QDate(2030, 1, 1), 1, &erro, &semJanela).isEmpty());
    EXPECT_TRUE(erro.contains(QStringLiteral("Sem permissão para solicitar cartão comercial!"))) << erro.toStdString();

    sql("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9001, 802);"   // a branch the user works for
        "insert into tbgFilialCrtComercial (idFilial, dtLimitePermissao) values (802, null);"
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura) values (501, 'CRT007', current_date, 5, 3)");
    // Numbering goes on from the highest reference and not from the number of cards: with CRT001
    // and the inserted CRT007 present, the next three are CRT008 to CRT010. The permission of
    // branch 802 has a null limit date and is accepted as open-ended.
    EXPECT_EQ(cartoes::RegistraCartoes(501, 802, false, taxa, QDate(2030, 1, 1), 3, &erro),
              (QStringList{QStringLiteral("CRT008"), QStringLiteral("CRT009"), QStringLiteral("CRT010")}));
    // One card from the accepted row above and three from this request make 4. CRT007 was inserted
    // as an invoice alone and has no card.
    EXPECT_EQ(n("select count(*) from cpdCartao C join cpdSolicitacao S using (idSolicitacao) where S.idContrato = 501 and S.idOperacao = 2"), 4);
    // The commercial fee is settled at the branch the request names.
    EXPECT_EQ(n("select idFilialBaixa from cntFatura where idContrato = 501 and cdReferencia = 'CRT009'"), 802);
}

// The free cards of a branch are limited in number, so the count and the insert must not
// interleave between two users. The first half checks the arithmetic, the second runs two real
// connections against each other.
TEST_F(ServicosContrato, CartoesGratuitosRespeitamOLimiteEntreEstacoes)
{
    // 2 active contracts in the band 1..50 allowing 3 free cards a month, 2 used already.
    sql("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlPago, idTipoFatura, idFilialBaixa) values"
        " (502, 'CRT001', current_date, 0, 0, 3, 801), (502, 'CRT002', current_date, 0, 0, 3, 801)");
    const cartoes::CartoesGratuitos g = cartoes::ContaCartoesGratuitos(801, 801);
    EXPECT_EQ(g.qtdAtivos, 2);
    // The two invoices inserted above are the free cards used: type 3, nothing paid, settled at
    // branch 801. They belong to contract 502, which shows that the limit is counted for the
    // branch and not for one contract.
    EXPECT_EQ(g.qtdCartoesGratuitos, 2);
    EXPECT_EQ(g.qtdCartoesPermitidos, 3);
    // With 2 used of 3 allowed, a request for 2 would make 4 and is refused, and the text names
    // the 1 that is left. A request for 1 reaches exactly 3 and passes.
    EXPECT_EQ(cartoes::RecusaQuantidadeGratuita(g, 2),
              QStringLiteral("ERRO: A quantidade solicitada excede o limite permitido de cartões gratuitos desta Filial.\r\r"
                             "Ainda é possível solicitar 1 cartão."));
    EXPECT_EQ(cartoes::RecusaQuantidadeGratuita(g, 1), QString());
    // Branch 802 has no active contract and no band assigned to it, and two refusals are returned
    // for it.
    EXPECT_EQ(cartoes::RecusasCartoesGratuitos(cartoes::ContaCartoesGratuitos(802, 802)).size(), 2);

    // Two workstations ask for the last free card at once: the second waits and is refused.
    db::Connection outra(QStringLiteral("outra_estacao"));
    outra.setParams(database->params());
    outra.open();
    entraComo(9002, QStringLiteral("SERVICOS2"), kCodigos, &outra);
    sql("update segUsuario set idFilial = 801 where idPessoa = 9002");
    db::Connection &principal = *db::mainConnection();
    // The transaction is opened by hand and left open after the procedure call, so this connection
    // has taken the third card without committing. While it stays open, the second request has to
    // wait.
    principal.begin();
    // The procedure is called directly rather than through RegistraCartoes, so that the case
    // itself decides when to commit. The four output parameters have to be declared even though
    // their values are not read here.
    db::executaProc(QStringLiteral("SPIcpdSolicitacaoCartao"),
                    {{QStringLiteral("idContrato"), 501}, {QStringLiteral("idFilial"), 801}, {QStringLiteral("flGratuito"), true},
                     {QStringLiteral("vlCartao"), QStringLiteral("0")}, {QStringLiteral("dtValidade"), QDate(2030, 1, 1)},
                     {QStringLiteral("cdReferencia"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("idFatura"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("idSolicitacao"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    // launch::async forces a thread of its own; a deferred task would not start until get(). The
    // thread works on `outra`, while this one keeps to the main connection.
    auto segundo = std::async(std::launch::async, [&] {
        QString erro;
        const QStringList r = cartoes::RegistraCartoes(502, 801, true, util::Dinheiro(), QDate(2030, 1, 1), 1, &erro, &outra);
        return r.isEmpty() ? erro : r.join(QLatin1Char(','));
    });
    // A timeout after 300 ms means that the second request is still waiting. This is an EXPECT on
    // purpose: an ASSERT would leave the test before the commit, and the future's destructor would
    // then wait for a thread that is itself waiting for this transaction.
    EXPECT_EQ(segundo.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // The commit releases the second request, which must then count the card just committed and
    // find the limit of 3 reached.
    principal.commit();
    EXPECT_TRUE(segundo.get().contains(QStringLiteral("excedeu")));
    // The two inserted at the start and the one from the main connection. The refused request has
    // left no row behind.
    EXPECT_EQ(n("select count(*) from cntFatura where idTipoFatura = 3 and vlPago = 0 and idFilialBaixa = 801"), 3);
}

// Another session of the users' group holding an advisory lock on the branch's old key stops no request:
// the branch's free-card count is held by a lock no user can take.
TEST_F(ServicosContrato, CartaoGratuitoNaoEsperaTravaConsultivaDeOutraSessao)
{
    db::Connection intrusa(QStringLiteral("intrusa"));
    intrusa.setParams(database->params());
    intrusa.open();
    entraComo(9003, QStringLiteral("INTRUSA"), {}, &intrusa);
    // A session-level advisory lock stays until it is released or its connection ends, so it is
    // held during the whole request below.
    intrusa.exec(QStringLiteral("select pg_advisory_lock(1330, 801)"));
    // If the request did wait for that lock, it would fail after two seconds with an error instead
    // of hanging the run.
    db::mainConnection()->exec(QStringLiteral("set lock_timeout = '2s'"));
    db::executaProc(QStringLiteral("SPIcpdSolicitacaoCartao"),
                    {{QStringLiteral("idContrato"), 501}, {QStringLiteral("idFilial"), 801}, {QStringLiteral("flGratuito"), true},
                     {QStringLiteral("vlCartao"), QStringLiteral("0")}, {QStringLiteral("dtValidade"), QDate(2030, 1, 1)},
                     {QStringLiteral("cdReferencia"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("idFatura"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("idSolicitacao"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    // The request went through while the other session still held its lock, and that session is
    // closed only after this check.
    EXPECT_EQ(n("select count(*) from cntFatura where idTipoFatura = 3 and vlPago = 0 and idFilialBaixa = 801"), 1);
    intrusa.close();
}

// ---------------------------------------------------------------- invoices page

TEST_F(ServicosContrato, PaginaFaturasFiltraPorAnoDasFaturas)
{
    // Each invoice has a role: 9101 paid, 9102 open and overdue, 9103 open with two boletos, 9104
    // due today, and 9105 a non-monthly one from 2022. The years, the colours and the filters
    // below are all read from these five.
    sql("insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlPago, flPlano, idTipoFatura)"
        " overriding system value values"
        " (9101, 501, '01/2023', '2023-01-05', '2023-01-05', 50, 50, true, 2),"
        " (9102, 501, '02/2023', '2023-02-05', null, 50, null, true, 2),"
        " (9103, 501, '01/2024', '2024-01-05', null, 50, null, true, 2),"
        " (9104, 501, 'HOJE', current_date, null, 50, null, true, 2),"
        " (9105, 501, '001', '2022-12-01', '2022-12-01', 30, 30, false, 14);"
        "insert into itauBoleto (idFatura, nnNossoNumero, dtEmissao) values (9103, '00001234', '2023-12-01'),"
        " (9103, '00005678', '2023-12-20')");
    TPaginaFaturas p;
    p.Mostra(501);
    QStringList anos;
    for (QRadioButton *r : p.rgFiltroAnoFatura->findChildren<QRadioButton *>())
        anos << r->text();
    // The years come from the invoices' due dates, newest first after the entry for all. The
    // current year is listed because of the invoice due today.
    EXPECT_EQ(anos, (QStringList{QStringLiteral("TODOS"), QString::number(QDate::currentDate().year()),
                                 QStringLiteral("2024"), QStringLiteral("2023"), QStringLiteral("2022")}));
    // Four of five: the page starts with the monthly filter on, and 9105 is not flagged as a
    // monthly. The filter is switched off near the end, when the fifth row appears.
    EXPECT_EQ(p.lsvFaturas->topLevelItemCount(), 4);
    EXPECT_EQ(p.lblCountFaturas->text(), QStringLiteral("Qtd: 4"));
    // Overdue and open: red; paid or due today: not.
    const QTreeWidgetItem *jan23 = p.lsvFaturas->topLevelItem(0);
    // Rows are in due-date order, so 0 to 3 are 9101, 9102, 9103 and 9104. The colour checks that
    // follow rely on these positions.
    EXPECT_EQ(jan23->text(TPaginaFaturas::cReferencia), QStringLiteral("01/2023"));
    EXPECT_NE(jan23->foreground(0).color(), QColor(Qt::red));
    EXPECT_EQ(p.lsvFaturas->topLevelItem(1)->foreground(0).color(), QColor(Qt::red));
    EXPECT_NE(p.lsvFaturas->topLevelItem(3)->foreground(0).color(), QColor(Qt::red));
    // The last boleto of an invoice, with its id on the column.
    const QTreeWidgetItem *jan24 = p.lsvFaturas->topLevelItem(2);
    EXPECT_EQ(jan24->text(TPaginaFaturas::cNossoNumero), QStringLiteral("00005678"));
    EXPECT_EQ(jan24->text(TPaginaFaturas::cBanco), QStringLiteral("ITAU"));
    // The invoice behind a row is reached through Fatura(item). Of the two boletos of 9103, the
    // later one must be kept, here the one with the highest generated id.
    EXPECT_EQ(p.Fatura(jan24)->idBoleto, n("select max(idBoleto) from itauBoleto"));

    // The two filters combine: only open invoices, then only 2023. 9101 is paid and drops out, so
    // just 9102 remains.
    p.ChbFaturasAbertas->click();
    p.rgFiltroAnoFatura->findChild<QRadioButton *>(QStringLiteral("rbAno2023"))->click();
    EXPECT_EQ(p.lsvFaturas->topLevelItemCount(), 1);
    EXPECT_EQ(p.lblCountFaturas->text(), QStringLiteral("Qtd: 1"));
    // A second click switches the open-only filter off again. With all years and the monthly
    // filter off too, the five invoices are listed, and the one from December 2022 comes first.
    p.ChbFaturasAbertas->click();
    p.rgFiltroAnoFatura->findChild<QRadioButton *>(QStringLiteral("rbAnoTODOS"))->click();
    p.ChbSomenteMensalidades->click();
    EXPECT_EQ(p.lsvFaturas->topLevelItemCount(), 5);
    EXPECT_EQ(p.lsvFaturas->topLevelItem(0)->text(TPaginaFaturas::cReferencia), QStringLiteral("001"));
    p.ChbSelecionarTodas->click();
    EXPECT_EQ(p.lsvFaturas->topLevelItem(4)->checkState(0), Qt::Checked);
}

// Each invoice's debit and card: the debit bank standing in for a missing boleto bank, a debit with a
// cancellation queued after its sent inclusion no longer shown, a recurrence cancelled after the
// payment still naming the card (without its id), one cancelled before it giving way to an approved
// direct sale, a refused sale naming nothing. The query's text is saved under the page's file name.
TEST_F(ServicosContrato, PaginaFaturasMostraDebitoECartaoDeCadaFatura)
{
    // The dates carry the rules. Recurrence 81 was cancelled on 1 April, after invoice 9203 was
    // paid on 5 March; recurrence 83 was cancelled on 1 May, before 9205 was paid on the 5th. Sale
    // 91 has one refusal and one answer '0', sale 92 only the refusal. Debit 73 has a sent
    // inclusion and a later movement not yet in any file.
    sql("insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlPago, flPlano, idTipoFatura)"
        " overriding system value values"
        " (9201, 501, '01/2025', '2025-01-05', null, 50, null, true, 2),"
        " (9202, 501, '02/2025', '2025-02-05', null, 50, null, true, 2),"
        " (9203, 501, '03/2025', '2025-03-05', '2025-03-05 10:00', 50, 50, true, 2),"
        " (9204, 501, '04/2025', '2025-04-05', null, 50, null, true, 2),"
        " (9205, 501, '05/2025', '2025-05-05', '2025-05-05 10:00', 50, 50, true, 2),"
        " (9206, 501, '06/2025', '2025-06-05', '2025-06-05 10:00', 50, 50, true, 2);"
        "insert into itauBoleto (idFatura, nnNossoNumero, dtEmissao) values (9202, '00009202', '2025-01-20');"
        "insert into braDebito (idDebito, idFatura, dtEmissao, cdContaBancoDebito) overriding system value"
        " values (71, 9201, '2024-12-20', ' 12345-6 ');"
        "insert into bbDebito (idDebito, idFatura, dtEmissao, cdContaBancoDebito) overriding system value"
        " values (72, 9202, '2025-01-20', '777');"
        "insert into caixaDebito (idDebito, idFatura, dtEmissao, cdContaBancoDebito) overriding system value"
        " values (73, 9206, '2025-05-20', '888');"
        "insert into caixaDebitoArquivoRemessa (idDebito, idArquivoRemessa, cdMovimento, dtMovimento)"
        " values (73, 1, '0', '2025-05-20'), (73, null, '1', '2025-05-25');"
        "insert into cntRecorrencia (idRecorrencia, idContrato, cdNumeroCartao, dtCancelado) overriding system value values"
        " (81, 501, '1111', '2025-04-01'), (82, 501, '2222', null), (83, 501, '3333', '2025-05-01');"
        "insert into cntFaturaRecorrencia (idFatura, idRecorrencia) values (9203, 81), (9204, 82), (9205, 83);"
        "insert into cntVendaDireta (idVendaDireta, idContrato, cdNumeroCartao) overriding system value values"
        " (91, 501, '4444'), (92, 501, '5555');"
        "insert into cntFaturaVendaDireta (idFatura, idVendaDireta) values (9205, 91), (9206, 92);"
        "insert into cntVendaDiretaTransacao (idVendaDireta, command, responseCode) values"
        " (91, 'Sale', '57'), (91, 'Sale', '0'), (92, 'Sale', '57')");
    QTemporaryDir pasta;
    // The folder is set just for this load and the key is deleted straight afterwards, so that
    // later queries are not written to a folder that is about to be removed.
    Local->Ini->WriteString(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL"), pasta.path());
    TPaginaFaturas p;
    p.Mostra(501);
    Local->Ini->DeleteKey(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL"));
    EXPECT_TRUE(QFile::exists(pasta.filePath(Local->Sistema + QStringLiteral("_Contrato_MontaFaturas.SQL"))));

    // The text columns are what the user reads; the two ids are what the page's actions work with.
    // An id of 0 beside a card text means that the card is shown for information only.
    struct Caso {
        const char *referencia, *banco, *debito, *bancoDebito, *cartao;
        int idDebito, idRecorrencia;
    };
    // In the first row the debit's bank fills the bank column because there is no boleto, and the
    // account loses its surrounding spaces. In the second the boleto's bank stays and the debit's
    // bank appears only in its own column. Of the three recurrences, only the one not cancelled,
    // 82, keeps its id.
    const Caso casos[] = {
        {"01/2025", "BRADESCO", "C/C 12345-6", "BRADESCO", "", 71, 0},
        {"02/2025", "ITAU", "C/C 777", "B.BRASIL", "", 72, 0},
        {"03/2025", "", "", "", "REC. 1111", 0, 0},
        {"04/2025", "", "", "", "REC. 2222", 0, 82},
        {"05/2025", "", "", "", "VEN. 4444", 0, 0},
        {"06/2025", "", "", "", "", 0, 0},
    };
    // An ASSERT, because the loop takes row i of the list for case i: with fewer rows it would
    // work on null items.
    ASSERT_EQ(p.lsvFaturas->topLevelItemCount(), int(std::size(casos)));
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const Caso &c = casos[i];
        const QTreeWidgetItem *it = p.lsvFaturas->topLevelItem(i);
        // Adds the invoice reference to any failure inside the loop, since the checks themselves
        // are the same for each row.
        SCOPED_TRACE(c.referencia);
        EXPECT_EQ(it->text(TPaginaFaturas::cReferencia), QString::fromUtf8(c.referencia));
        EXPECT_EQ(it->text(TPaginaFaturas::cBanco), QString::fromUtf8(c.banco));
        EXPECT_EQ(it->text(TPaginaFaturas::cDebito), QString::fromUtf8(c.debito));
        EXPECT_EQ(it->text(TPaginaFaturas::cBancoDebito), QString::fromUtf8(c.bancoDebito));
        EXPECT_EQ(it->text(TPaginaFaturas::cCartao), QString::fromUtf8(c.cartao));
        // The ids are held twice, as data on the item and in the record returned by Fatura. Both
        // are checked, so that the two copies cannot drift apart unnoticed.
        EXPECT_EQ(it->data(TPaginaFaturas::cDebito, Qt::UserRole).toInt(), c.idDebito);
        EXPECT_EQ(it->data(TPaginaFaturas::cCartao, Qt::UserRole).toInt(), c.idRecorrencia);
        ASSERT_NE(p.Fatura(it), nullptr);
        EXPECT_EQ(p.Fatura(it)->idDebito, c.idDebito);
        EXPECT_EQ(p.Fatura(it)->idRecorrencia, c.idRecorrencia);
    }
}

// ---------------------------------------------------------------- through the screens

TEST_F(ServicosContrato, PaginaServicosIncluiPelosDialogosERemoveOIndividual)
{
    // Must come before the page is used: without the company link and the user's visibility the
    // chooser would not list the telemedicine service to be ticked.
    catalogoVisivel();
    testsupport::MessageRecorder msgs;
    // The services query is left in the SQL folder when one is set.
    QTemporaryDir pasta;
    Local->Ini->WriteString(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL"), pasta.path());
    TPaginaServicos p;
    p.Mostra(501);
    Local->Ini->DeleteKey(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL"));
    EXPECT_TRUE(QFile::exists(pasta.filePath(Local->Sistema + QStringLiteral("_Contrato_MontaServicos.SQL"))));
    // QPushButton::click does nothing on a disabled button. Checking first gives a clear failure
    // instead of one about a service missing from the list.
    ASSERT_TRUE(p.btnIncluirServico->isEnabled());
    // Checks inside a handler that never runs report nothing. The flag is set by the inner handler
    // and tested after the click, so a dialog that did not appear fails the case.
    bool viuCarencia = false;
    testsupport::NoSeletor<TfrmEscolherServicos>([&](TfrmEscolherServicos *e) {
        EXPECT_EQ(e->CmbEmpresa->currentText(), QStringLiteral("TAVORO LTDA"));
        const auto itens = e->lsvServicos->findItems(QStringLiteral("TELEMEDICINA"), Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1);
        itens.first()->setCheckState(0, Qt::Checked);
        // Installed from within the chooser's handler, before its confirm click, because that
        // click opens this second dialog while the first is still being handled.
        testsupport::NoSeletor<TfrmCarenciaDoServico>([&](TfrmCarenciaDoServico *d) {
            viuCarencia = true;
            EXPECT_EQ(d->clbClientes->count(), 2);   // holder and dependant
            d->btnConfirmar->click();                // nobody checked: refused, stays open
            EXPECT_EQ(msgs.last(), QStringLiteral("Informe os Clientes que irão Aderir ao Serviço/Adesão!"));
            // Item 0 is the holder. With the dependant left unticked, the adhesion and the
            // individual service below appear for the holder alone.
            d->clbClientes->item(0)->setCheckState(Qt::Checked);
            d->btnConfirmar->click();
        });
        e->btnConfirma->click();
    });
    p.btnIncluirServico->click();
    EXPECT_TRUE(viuCarencia);
    ASSERT_EQ(p.lsvServicos->topLevelItemCount(), 1);
    EXPECT_EQ(p.lsvServicos->topLevelItem(0)->text(0), QStringLiteral("TELEMEDICINA"));
    // The column is found by its title instead of a fixed number, so the check survives a
    // reordering. A title that does not exist gives -1, as the next check shows, and a caller has
    // to test for that.
    EXPECT_EQ(p.lsvServicos->topLevelItem(0)->text(TPaginaServicos::RetornaIndiceColuna(p.lsvServicos, QStringLiteral("Individual"))),
              QStringLiteral("Sim"));
    EXPECT_EQ(TPaginaServicos::RetornaIndiceColuna(p.lsvServicos, QStringLiteral("Nada")), -1);
    ASSERT_EQ(p.lvServicoIndividualTitular->topLevelItemCount(), 1);
    ASSERT_EQ(p.lsvAdesoesTitular->topLevelItemCount(), 1);
    // The holder's adhesion carries the single-service, funeral-fee and individual-billing marks.
    EXPECT_EQ(p.lsvAdesoesTitular->topLevelItem(0)->text(5), QStringLiteral("SIM"));
    // The provider is not configured: the registration is kept to be sent again, the service stays.
    EXPECT_EQ(n("select count(*) from cntIntegracaoPendente where dsIntegracao = 'TELEMEDICINA' and idPessoa = 701"), 1);

    // Delete on the holder's individual services presses "Remover"; nothing while it is disabled.
    p.lvServicoIndividualTitular->setCurrentItem(p.lvServicoIndividualTitular->topLevelItem(0));
    // Sends the key straight to the list, so the result does not depend on which widget has the
    // focus.
    auto apagar = [&p] {
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(p.lvServicoIndividualTitular, &ev);
    };
    // With the button disabled the key must not open even the question: no message is recorded and
    // the row stays. The same key works once the button is enabled again.
    p.btnRemoverIndividual->setEnabled(false);
    msgs.clear();
    apagar();
    EXPECT_TRUE(msgs.texts().isEmpty());
    ASSERT_EQ(p.lvServicoIndividualTitular->topLevelItemCount(), 1);
    p.btnRemoverIndividual->setEnabled(true);
    apagar();
    EXPECT_EQ(msgs.texts().value(0), QStringLiteral("Deseja Mesmo Remover o Serviço TELEMEDICINA do Titular?"));
    // Removing the individual service takes the holder's adhesion to it as well, and an event
    // names the service and the person.
    EXPECT_EQ(p.lvServicoIndividualTitular->topLevelItemCount(), 0);
    EXPECT_EQ(p.lsvAdesoesTitular->topLevelItemCount(), 0);
    EXPECT_EQ(n("select count(*) from cntEventoContrato where dsSuma = 'EXCLUSÃO DO SERVIÇO TELEMEDICINA Para o Titular MARIA DA SILVA'"), 1);
}

// The money is checked in the dialog, the permission in the database. The case first lets the
// database refuse a request with the right amount, and then the dialog refuse a short amount, so
// both kinds of error are seen.
TEST_F(ServicosContrato, DialogoCartaoComercialConfereOValorRecebido)
{
    sql("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9001, 802)");   // the request's branch
    testsupport::MessageRecorder msgs;
    // The contract and branch are set before show(), so that they are in place when the dialog
    // fills its labels, such as the next card number.
    auto prepara = [](TfrmSolicitaCartao &d) {
        d.Metropolitana = true;
        d.idContrato = 501;
        d.cdContrato = 1001;
        d.Filial = 802;
        d.show();
    };
    // A request the server refuses: the message with its reason, nothing written, the dialog closed.
    {
        TfrmSolicitaCartao d;
        prepara(d);
        // 0.50 is the fee of one card, so the amount check passes and the request reaches the
        // server, which refuses it for lack of a permission row for branch 802.
        d.EdtRecebido->setValue(0.50);
        d.btnRegistra->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("Erro ao Inserir a Solicitação\r\rFilial do Cliente não permite CARTÃO comercial!"));
        EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(n("select count(*) from cntFatura where idContrato = 501"), 0);
    }
    sql("insert into tbgFilialCrtComercial (idFilial, dtLimitePermissao) values (802, null)");
    TfrmSolicitaCartao d;
    prepara(d);
    // Still the first number: the refused request above used none up.
    EXPECT_EQ(d.LblCartao->text(), QStringLiteral("CRT001"));
    d.speQuantidade->setValue(2);
    // For more than one card the label no longer names a single reference, and the total is the
    // fee times the quantity: 2 x 0.50 = 1.00.
    EXPECT_EQ(d.LblCartao->text(), QStringLiteral("Vários Cartões"));
    EXPECT_EQ(d.lblValor->text(), QStringLiteral("R$ 1,00"));
    // 0.80 would cover one card but not two. The dialog refuses it before writing anything and
    // stays open, so the same window is used for the corrected amount.
    d.EdtRecebido->setValue(0.80);
    d.btnRegistra->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("ERRO: O valor recebido não pode ser menor que o valor do cartão!"));
    EXPECT_EQ(n("select count(*) from cpdCartao"), 0);
    d.EdtRecebido->setValue(1.00);
    // The method that runs on leaving the field is called directly to work out the change: 1.00
    // received less 1.00 due gives 0.00.
    d.EdtRecebidoExit();
    EXPECT_EQ(d.LblTroco->text(), QStringLiteral("R$ 0,00"));
    d.btnRegistra->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Operação Concluída!"));
    // The 1.00 received is spread over the two invoices, 0.50 on each, and not booked on the first
    // alone.
    EXPECT_EQ(n("select count(*) from cntFatura where idContrato = 501 and cdReferencia in ('CRT001', 'CRT002') and vlPago = 0.50"), 2);
}

// The contract window's card menu: its four items in order; on popup the three coded items follow the
// user's codes (a denial wins) while a contract is listed, and "Cartão Comercial" keeps its state.
TEST_F(ServicosContrato, MenuCartaoPelosCodigosComContratoListado)
{
    TfrmCadastroDeContrato f;
    f.show();
    QMenu *menu = f.TbtCartao->menu();
    ASSERT_NE(menu, nullptr);
    QStringList nomes;
    for (QAction *a : menu->actions())
        nomes << a->objectName();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("SolicitarCarto1"), QStringLiteral("SolicitarCartoGratuito1"),
                                  QStringLiteral("EstornarCarto1"), QStringLiteral("CartaoComercial1")}));
    // Pressing the button pops the menu up; what it shows is read there and the menu closed.
    auto habilitados = [&] {
        // The click does not return while the menu is open. The zero timer fires inside the menu's
        // own event loop, reads the items and closes the menu, which lets the click return with
        // `r` filled in.
        QList<bool> r;
        QTimer::singleShot(0, menu, [&] {
            for (QAction *a : menu->actions())
                r << a->isEnabled();
            menu->close();
        });
        f.TbtCartao->click();
        return r;
    };
    const QStringList cartoes = {QStringLiteral("102031011"), QStringLiteral("102031012"), QStringLiteral("102031013")};
    // The three card codes are taken out of the user's permissions, so that each case holds
    // exactly the ones it adds and no leftover from the login enables an item.
    QStringList base = Local->Permissoes;
    for (const QString &c : cartoes)
        base.removeAll(c);
    struct Caso { bool listado; QStringList permissoes, negacoes; QList<bool> esperado; };
    // The expected states are in menu order. With no contract listed, the three coded items are
    // off whatever the permissions. Leaving out the second code turns off just the second item,
    // and a denial of the third beats the permission for it. The fourth item is on throughout.
    const QList<Caso> casos = {
        {false, cartoes, {}, {false, false, false, true}},
        {true, cartoes, {}, {true, true, true, true}},
        {true, {QStringLiteral("102031011"), QStringLiteral("102031013")}, {}, {true, false, true, true}},
        {true, cartoes, {QStringLiteral("102031013")}, {true, true, false, true}},
    };
    for (const Caso &c : casos) {
        // The search runs once, on the first case that needs a listed contract, and its result
        // stays. The case without a contract must therefore remain first in the table.
        if (c.listado && !(f.QRY && f.QRY->active() && !f.QRY->isEmpty())) {
            f.cmbLocalizaPor->setCurrentIndex(0);
            f.EdtTextoLocaliza->setText(QStringLiteral("1001"));
            f.BtnLocaliza->click();
        }
        // The permissions are replaced in the session while the window stays open; the new states
        // appear because the menu is judged each time it pops up.
        Local->Permissoes = base + c.permissoes;
        Local->Negacoes = c.negacoes;
        EXPECT_EQ(habilitados(), c.esperado) << c.permissoes.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(ServicosContrato, AdesaoDoTitularUsaOsDiasAposAAdesaoDoServico)
{
    sql("insert into cntServicoContrato (idServicoContrato, idContrato, idServico, dtAdesao) overriding system value"
        " values (881, 501, 3003, '2024-01-01')");
    testsupport::MessageRecorder msgs;
    TfrmAdicionarAdesaoTitular d;
    d.idContrato = 501;
    d.idPessoa = 701;
    d.dtNascimentoTitular = QStringLiteral("10/05/1964");
    d.show();
    // An empty first entry and the one service of the contract. Index 0 is what the dialog opens
    // with, so saving at once gives the message to choose a service.
    ASSERT_EQ(d.cbbServicoAdesao->count(), 2);
    d.btnSalvar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o Plano que deseja Incluir a Adesão"));
    d.cbbServicoAdesao->setCurrentIndex(1);
    struct Caso { QString adesao, carencia; };
    // The service's own adhesion is 1 January 2024. For 10 January the later-adhesion days count:
    // 21 to the end of January, 29 in February and 10 in March make 60. On 1 January itself the 30
    // days lead to 31 January.
    for (const Caso &c : {Caso{QStringLiteral("10/01/2024"), QStringLiteral("10/03/2024")},    // after: 60 days
                          Caso{QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")}}) { // on it: 30 days
        d.edtAdesao->setText(c.adesao);
        d.edtAdesaoExit();
        EXPECT_EQ(d.edtCarencia->text(), c.carencia);
        EXPECT_EQ(d.idCarencia, 61);
    }
    // Written in a valid form but naming a day that does not exist, so it must be caught when the
    // text is turned into a date.
    d.edtAdesao->setText(QStringLiteral("31/02/2024"));
    d.edtAdesaoExit();
    EXPECT_EQ(msgs.last(), QStringLiteral("A Data de Inclusão está errada!"));
}

// ---------------------------------------------------------------- dependant rules

TEST_F(ServicosContrato, CicloEmAnosDoCalendarioERegrasDosDependentes)
{
    // `base` is the start of the contract's cycle, `quatro` chooses cycles of four years over
    // yearly ones, and `inicio` is the start of the cycle that contains `hoje`. In the third row
    // the yearly cycle turns on 10 January, so on 9 January 2024 the one begun in 2023 still runs.
    struct Caso { QString base; bool quatro; QString hoje, inicio; };
    for (const Caso &c : {Caso{"2020-03-01", true, "2024-02-29", "2020-03-01"},    // 1460 days, not yet 4 years
                          Caso{"2020-03-01", true, "2024-03-01", "2024-03-01"},
                          Caso{"2019-01-10", false, "2024-01-09", "2023-01-10"},
                          Caso{"2027-05-01", false, "2026-01-01", "2026-01-01"}})  // never after today
        EXPECT_EQ(ownerValue(QStringLiteral("select fnInicioCicloContrato('%1', %2, '%3')::text")
                                 .arg(c.base, c.quatro ? "true" : "false", c.hoje)).toString(), c.inicio) << c.base.toStdString();

    // Three dependants of different kinds: the seeded 711, the additional 712, and 713, who died
    // in 2001, long before the adhesion of 2020. The plan allows 2 normal dependants and 1
    // additional.
    sql("update cntServico set qtDependentes = 2, qtDependentesAdicionais = 1 where idServico = 3001;"
        "insert into cntServicoContrato (idContrato, idServico, dtAdesao) values (501, 3001, '2020-03-05');"
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (712, 'ADICIONAL', true), (713, 'FALECIDO', true);"
        "insert into tbgPessoaFisica (idPessoa, dtFalecimento) values (712, null), (713, '2001-01-01');"
        "insert into cntDependente (idContrato, idPessoa, sqDependente, flAdicional) values (501, 712, 2, true), (501, 713, 3, false)");
    // Asked about person 713. The dead dependant takes no place, so 711 alone counts and 1 of 2 is
    // used. The death lies outside the current cycle, which keeps the cycle counter at 0 and sets
    // the flag for this person.
    const servicos::TRegrasDependentes r = servicos::VerificaRegrasDependentes(Local->Sessao(), 501, 713);
    EXPECT_EQ(r.QtdDep, 1);
    EXPECT_EQ(r.QtdAdic, 1);
    EXPECT_EQ(r.QtdDepFalecidoCiclo, 0);
    EXPECT_TRUE(r.DependenteFalecidoForaCiclo);
    EXPECT_EQ(r.qtdServicosCadastrados, 1);
    EXPECT_EQ(r.LimiteDep, 2);
    EXPECT_EQ(r.LimiteAdic, 1);
    EXPECT_EQ(r.dtAdesaoServicoUnico, QDate(2020, 3, 5));
    EXPECT_TRUE(r.PodeInserirDependentes);
    EXPECT_TRUE(r.NaoIncluiDependente);
    // The same contract asked about 711, who has no date of death. The flag belongs to the person
    // passed in and not to the contract.
    EXPECT_FALSE(servicos::VerificaRegrasDependentes(Local->Sessao(), 501, 711).DependenteFalecidoForaCiclo);
}

// ---------------------------------------------------------------- services page follow-up

TEST_F(ServicosContrato, FaturaAdesaoPelosDiasDaUltimaAdesaoEDaMensalidadePaga)
{
    // Contract 501's adhesion is 2020-03-05; each step adds to the previous ones.
    const struct {
        // The limit in days depends on whether a monthly was paid after the adhesion. From 26
        // November 2019 to 5 March 2020 are 100 days: over 90, so the button shows, but not over
        // 120 once the April payment exists. Moving the payment to 5 November makes it 121 and the
        // button returns. The SQL of a row assumes that the rows above it have run.
        const char *sql;
        bool mostra;
        const char *oque;
    } casos[] = {
        {"select 1", true, "no adhesion invoice"},
        {"insert into cntFatura (idContrato, idTipoFatura, dtVencimento, dtPago, vlFatura, vlPago, flPlano)"
         " values (501, 14, '2019-11-20', '2019-11-26', 50, 50, false)",
         true, "adhesion paid 100 days before, no monthly paid after: 90 days"},
        {"insert into cntFatura (idContrato, dtVencimento, dtPago, vlFatura, vlPago, flPlano)"
         " values (501, '2020-04-05', '2020-04-04', 80, 80, true)",
         false, "a monthly paid after the adhesion: 120 days"},
        {"update cntFatura set flExcluida = true where idContrato = 501 and idTipoFatura is null", true,
         "the monthly excluded: back to 90 days"},
        {"update cntFatura set flExcluida = false, dtPago = case when idTipoFatura = 14 then '2019-11-05' else dtPago end"
         " where idContrato = 501",
         true, "adhesion paid 121 days before"},
    };
    // Judged in the window each time the services page comes to front.
    testsupport::MessageRecorder msgs;
    TfrmCadastroDeContrato f;
    f.show();
    f.ChaveID = 501;
    QPushButton *adesao = f.TbsServicos->btnFaturaAdesao;
    for (const auto &c : casos) {
        sql(QString::fromUtf8(c.sql));
        // Going to another page first is needed: setting the page that is already in front changes
        // nothing, and the button would keep the state of the previous case.
        f.PgcDetalhes->setCurrentWidget(f.TbsFaturas);
        f.PgcDetalhes->setCurrentWidget(f.TbsServicos);
        // isHidden tells whether the button itself was hidden, while isVisible would also be false
        // if a parent were not on screen.
        EXPECT_EQ(!adesao->isHidden(), c.mostra) << c.oque;
        EXPECT_TRUE(!c.mostra || adesao->isEnabled()) << c.oque;
    }
}

// Sorting is checked through the order of the names in column 0, for values first and then for the
// names themselves.
TEST_F(ServicosContrato, EscolhaOrdenaPeloTituloClicado)
{
    catalogoVisivel();
    TfrmEscolherServicos e;
    e.show();
    // Lets the pending show and layout events run, so that the header has its real size before its
    // titles are clicked.
    QApplication::processEvents();
    ASSERT_EQ(e.lsvServicos->topLevelItemCount(), 5);
    // Values sort as numbers (as text "R$ 9,90" would come after "R$ 80,00").
    const QStringList porValor = {QStringLiteral("DESCONTO FIDELIDADE"), QStringLiteral("TAXA EXTRA"), QStringLiteral("TELEMEDICINA"),
                                  QStringLiteral("SEGURO VIDA"), QStringLiteral("PLANO FAMÍLIA")};
    QStringList invertido(porValor.rbegin(), porValor.rend());
    testsupport::clicaTitulo(e.lsvServicos, 1);
    const QStringList primeiro = testsupport::coluna(e.lsvServicos, 0);
    // The first click may sort either way, so both orders are accepted here, and the second click
    // must give the other one. Only the reversal is the rule.
    ASSERT_TRUE(primeiro == porValor || primeiro == invertido) << primeiro.join(QLatin1Char(',')).toStdString();
    testsupport::clicaTitulo(e.lsvServicos, 1);   // the same column again reverses
    const QStringList segundo = testsupport::coluna(e.lsvServicos, 0);
    EXPECT_EQ(segundo, primeiro == porValor ? invertido : porValor);
    // Another column keeps the direction.
    const bool asc = segundo == porValor;
    testsupport::clicaTitulo(e.lsvServicos, 0);
    QStringList nomes = {QStringLiteral("DESCONTO FIDELIDADE"), QStringLiteral("PLANO FAMÍLIA"), QStringLiteral("SEGURO VIDA"),
                         QStringLiteral("TAXA EXTRA"), QStringLiteral("TELEMEDICINA")};
    // The names are written in ascending order and turned round if the last sort by value was
    // descending, because the new column takes over that direction.
    if (!asc)
        std::reverse(nomes.begin(), nomes.end());
    EXPECT_EQ(testsupport::coluna(e.lsvServicos, 0), nomes);
}

// Contract 502 is held by the person born in 2010 and contract 501 by an adult, so the same
// insurance 3006 is refused on one and accepted on the other.
TEST_F(ServicosContrato, AdicionaServicoIndividualAoTitular)
{
    sql("insert into cntServico (idServico, dsServico, vlServico, flAtivo, flQuorvane, flUnico, flTemCarencia, flSeguro,"
        "                        flCobrancaIndividual, flAcessoTeleMedicina, flPermiteDesconto) overriding system value values"
        "    (3006, 'SEGURO INDIVIDUAL', 12.00, true, true, false, true, true, true, false, false),"
        "    (3007, 'ASSISTÊNCIA INDIVIDUAL', 7.00, true, true, false, true, false, true, false, false);"
        "insert into cntServicoContrato (idContrato, idServico, dtAdesao) values"
        "    (501, 3006, '2020-03-05'), (502, 3007, '2021-03-05'), (502, 3006, '2021-03-05'), (502, 3003, '2021-03-05')");
    testsupport::MessageRecorder msgs;
    // Installs a handler that writes down each service offered and ticks them all. The names go
    // out through the pointer and are appended, so the caller clears the list before using it
    // again.
    auto marcaTudo = [](QStringList *vistos) {
        testsupport::NoSeletor<TfrmMontaCheckBox>([vistos](TfrmMontaCheckBox *f) {
            EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("SELECIONE O SERVIÇO INDIVIDUAL PRO TITULAR"));
            for (int i = 0; i < f->clbLista->count(); ++i) {
                *vistos << f->clbLista->item(i)->text();
                f->clbLista->item(i)->setCheckState(Qt::Checked);
            }
            f->btnConfirma->click();
        });
    };

    // A holder aged under 18: the service before the insurance stays added, the processing stops there.
    TPaginaServicos p;
    p.Mostra(502);
    ASSERT_TRUE(p.btnAddIndividual->isEnabled());
    QStringList vistos;
    marcaTudo(&vistos);
    p.btnAddIndividual->click();
    // The order is by name and also the order of processing: 3007 goes in, the insurance is
    // refused, and the telemedicine service after it is never tried.
    EXPECT_EQ(vistos, QStringList({QStringLiteral("ASSISTÊNCIA INDIVIDUAL"), QStringLiteral("SEGURO INDIVIDUAL"), QStringLiteral("TELEMEDICINA")}));
    EXPECT_EQ(msgs.last(), QStringLiteral("Não é possível inserir este Serviço!\r\rNos serviços do tipo SEGURO o titular deve Possui 18 anos!"));
    // One row in total, and the next line shows that it belongs to 3007. Unlike the inclusion of
    // services in a contract, which undoes the whole set on a refusal, this one keeps what was
    // added before the refusal.
    EXPECT_EQ(n("select count(*) from cntServicoCliente where idContrato = 502 and idPessoa = 711"), 1);
    EXPECT_EQ(n("select count(*) from cntServicoCliente where idContrato = 502 and idServico = 3007"), 1);
    EXPECT_EQ(n("select count(*) from cntAdesoesServicoCliente where idContrato = 502 and idPessoa = 711"), 1);
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 502 and dsSuma = 'INCLUSÃO DO SERVIÇO ASSISTÊNCIA INDIVIDUAL Para o Titular JOÃO DA SILVA'"), 1);
    ASSERT_EQ(p.lvServicoIndividualTitular->topLevelItemCount(), 1);

    // An adult holder: insured, and the service is no longer offered.
    p.Mostra(501);
    vistos.clear();
    marcaTudo(&vistos);
    p.btnAddIndividual->click();
    // 3006 is the only service with individual billing in contract 501, so nothing else is offered
    // even though other such services exist.
    EXPECT_EQ(vistos, QStringList{QStringLiteral("SEGURO INDIVIDUAL")});
    EXPECT_EQ(n("select count(*) from cntServicoCliente where idContrato = 501 and idServico = 3006 and idPessoa = 701"), 1);
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501 and dsSuma = 'INCLUSÃO SEGURADO G36: MARIA DA SILVA'"), 1);
    EXPECT_EQ(p.lvServicoIndividualTitular->topLevelItemCount(), 1);
    vistos.clear();
    marcaTudo(&vistos);
    p.btnAddIndividual->click();
    // The holder already has the service, nothing is left to offer, and the handler records no
    // name.
    EXPECT_TRUE(vistos.isEmpty());

    // A legal-person holder gets nothing.
    sql("update tbgPessoa set flPessoaFisica = false where idPessoa = 711");
    // The page is shown again after the change in the database. The person's kind is checked
    // before any service, so the message comes at once.
    p.Mostra(502);
    p.btnAddIndividual->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Somente Pessoa Física pode Aderir a um serviço de Cobrança Individual!"));
}

// Checks the choice of a seller and how the commission box changes the proposed end of the waiting
// period. The dates match those of CarenciaProposta and CarenciaPropostaComissionada for 31
// January 2023.
TEST_F(ServicosContrato, VendedorDaTaxaPelaListaDeFuncionarios)
{
    sql("insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value values"
        " (9061, 'ANA VENDEDORA'), (9062, 'BRUNO VENDEDOR')");
    TfrmCarenciaDoServico d;
    d.idContrato = 501;
    d.idServicoAdicionar = 3003;
    d.flTemCarencia = true;
    d.comVendedor = true;
    d.Adesao = QDate(2024, 1, 10);
    d.show();
    testsupport::NoSeletor<TfrmMontaListBox>([](TfrmMontaListBox *l) {
        // Setting the text filters the list to one of the two employees. The count is then
        // asserted, so that row 0 is known to be the right one.
        l->edtLocaliza->setText(QStringLiteral("BRU"));
        ASSERT_EQ(l->lsbLista->count(), 1);
        l->lsbLista->setCurrentRow(0);
        l->btnCOnfirma->click();
    });
    d.btnFuncionario->click();
    EXPECT_EQ(d.idFuncionarioPlano, 9062);
    EXPECT_EQ(d.edtFuncionarioPlano->text(), QStringLiteral("BRUNO VENDEDOR"));
    // Cancelling the list keeps the seller.
    testsupport::NoSeletor<TfrmMontaListBox>([](TfrmMontaListBox *l) { l->btnCancel->click(); });
    // The cancelled list must leave both the id and the earlier choice alone; clearing the seller
    // on opening the list would lose it here.
    d.btnFuncionario->click();
    EXPECT_EQ(d.idFuncionarioPlano, 9062);

    // "Não Comissionar" proposes the adhesion itself; leaving the adhesion box proposes 90 days even so.
    d.EdtDtAdesao->setText(QStringLiteral("31/01/2023"));
    d.chkNaoComissiona->click();
    EXPECT_EQ(d.EdtDtCarencia->text(), QStringLiteral("31/01/2023"));
    // Return moves on from the adhesion box, which recalculates the date. The box was ticked and
    // showed 31/01/2023, and it now goes to 90 days, 01/05/2023.
    QKeyEvent sai(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d.EdtDtAdesao, &sai);
    EXPECT_EQ(d.EdtDtCarencia->text(), QStringLiteral("01/05/2023"));
    // Unticking goes back to the commissioned date, 30/04/2023, one day before the 90-day
    // proposal.
    d.chkNaoComissiona->click();
    EXPECT_EQ(d.EdtDtCarencia->text(), QStringLiteral("30/04/2023"));
}

// Checks what the contract window hands over to its services page: the report box, the seller of
// the contract and the cancellation reason. None of these is entered on the page itself; they are
// read from the window or the contract when a service is added or removed.
TEST_F(ServicosContrato, JanelaDaAoIncluirORelatorioG36OVendedorEOMotivo)
{
    catalogoVisivel();
    // The fee 3004 gets an age limit of 30, which the holder born in 1980 exceeds. 3002 becomes a
    // single service so that it can collide with plan 3001, already in the contract.
    sql("insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value values (9061, 'ANA VENDEDORA');"
        "update cntContrato set idFuncionario = 9061 where idContrato = 501;"
        "insert into tbgMotivoCancelamento (idMotivoCancelamento, nmMotivoCancelamento) overriding system value values (7, 'MUDANÇA');"
        "update cntServico set qtIdadeLimite = 30 where idServico = 3004;"
        "update cntServico set flUnico = true where idServico = 3002;"
        "insert into cntServicoContrato (idContrato, idServico, dtAdesao) values (501, 3001, '2020-03-05')");
    // A user who may add services outside the age band.
    entraComo(9002, QStringLiteral("FORAIDADE"), kCodigos + QList<int>{109000245});
    // catalogoVisivel gave the company to user 9001 only. The user logged in now is 9002, who
    // would otherwise find an empty chooser.
    sql("insert into segVisibilidadeEmpresa (idUsuario, idEmpresa) values (9002, 41)");
    testsupport::MessageRecorder msgs;
    TfrmCadastroDeContrato f;
    f.show();
    f.ChaveID = 501;
    f.idMotivoCancelamento = 7;
    // Leaving and returning makes the services page load contract 501, as it does when the user
    // changes tabs; the id was set directly, without a search.
    f.PgcDetalhes->setCurrentWidget(f.TbsFaturas);
    f.PgcDetalhes->setCurrentWidget(f.TbsServicos);
    TPaginaServicos *p = f.TbsServicos;
    ASSERT_EQ(p->lsvServicos->topLevelItemCount(), 1);

    // The holder (over 30) is outside the fee's age band: only the window's "not in report G36" lets it in.
    f.chbFlNaoExibeNoRelatorioG36->setChecked(false);
    // No dialog handler is passed, because the age refusal must come before the waiting-period
    // dialog. The user's code for other ages does not help while the contract is marked to go into
    // the report.
    incluiPelaPagina(p, QStringLiteral("TAXA EXTRA"));
    EXPECT_EQ(msgs.last(), QStringLiteral("Não é possível inserir este Serviço!\r\rO Titular possui idade superior ou inferior a requerida"
                                          " na apólice do SEGURO e FOi Marcado que será enviado pra G36."));
    EXPECT_EQ(n("select count(*) from cntServicoContrato where idServico = 3004"), 0);

    // Accepted; a service without waiting period starts with, and keeps, the contract's seller.
    f.chbFlNaoExibeNoRelatorioG36->setChecked(true);
    incluiPelaPagina(p, QStringLiteral("TAXA EXTRA"), [](TfrmCarenciaDoServico *d) {
        EXPECT_EQ(d->idFuncionarioPlano, 9061);
        EXPECT_EQ(d->edtFuncionarioPlano->text(), QStringLiteral("ANA VENDEDORA"));
        // Confirmed without ticking any client. That is accepted for a service without waiting
        // period, whereas the telemedicine service earlier was refused until a client was ticked.
        d->btnConfirmar->click();
    });
    EXPECT_EQ(n("select idFuncionario from cntServicoContrato where idServico = 3004"), 9061);
    // The reason 7 set on the window must reach the event of an inclusion too, and the end of the
    // case checks the same for a removal.
    EXPECT_EQ(n("select idMotivoCancelamento from cntEventoContrato where dsSuma like 'Inclusão do Serviço: TAXA EXTRA%'"), 7);
    ASSERT_EQ(p->lsvServicos->topLevelItemCount(), 2);

    // A second single plan is refused with the services list in focus.
    p->btnIncluirServico->setFocus();
    incluiPelaPagina(p, QStringLiteral("SEGURO VIDA"));
    EXPECT_EQ(msgs.last(), QStringLiteral("Não é possível gravar os serviços selecionados porque já há um Serviço Único no contrato."));
    EXPECT_EQ(f.focusWidget(), p->lsvServicos);

    // Removing a service carries the contract's cancellation reason.
    p->lsvServicos->setCurrentItem(p->lsvServicos->findItems(QStringLiteral("TAXA EXTRA"), Qt::MatchExactly).value(0));
    // Works on the row selected just before, so the item is looked up by name and made current
    // first.
    p->btnExcluirServico->click();
    EXPECT_EQ(n("select idMotivoCancelamento from cntEventoContrato where dsSuma like 'Exclusão do Serviço: TAXA EXTRA%'"), 7);
}

// Registers several telemedicine services for one holder in a single run, and then checks that a
// missing database row stops the run before anything is sent.
TEST_F(ServicosContrato, IndividuaisComTelemedicinaUsamUmTokenEParamSemORegistro)
{
    HttpTestServer peer([](const HttpTestRequest &r) {
        HttpTestResponse resp;
        resp.contentType = "application/json";
        if (r.path == "/lhapi/V1/api/token")
            resp.body = R"({"access_token":"tok-1"})";
        return resp;
    });
    // The page builds its own configuration, so the address and the user go through the Ini and
    // the password through the helper for secrets, instead of through a ConfigTelemedicina object
    // as in the earlier cases.
    Local->Ini->WriteString(QStringLiteral("Telemedicina"), QStringLiteral("Url"), peer.baseUrl());
    Local->Ini->WriteInteger(QStringLiteral("Telemedicina"), QStringLiteral("TempoLimite"), 5);
    Local->Ini->WriteString(QStringLiteral("Telemedicina"), QStringLiteral("Usuario"), QStringLiteral("quorvane"));
    testsupport::DefineSegredoDeTeste(QStringLiteral("Telemedicina"), QStringLiteral("Senha"), QStringLiteral("segredo"));
    // Adds a second telemedicine service with individual billing and puts both into each contract.
    // 502 is used for the run that succeeds and 501 for the one that stops.
    sql("insert into cntServico (idServico, dsServico, vlServico, flAtivo, flQuorvane, flUnico, flTemCarencia, flSeguro,"
        "                        flCobrancaIndividual, flAcessoTeleMedicina) overriding system value values"
        "    (3008, 'TELEMEDICINA PLUS', 19.90, true, true, false, true, false, true, true);"
        "insert into cntServicoContrato (idContrato, idServico, dtAdesao) values"
        "    (501, 3003, '2020-03-05'), (501, 3008, '2020-03-05'), (502, 3003, '2021-03-05'), (502, 3008, '2021-03-05')");
    testsupport::MessageRecorder msgs;
    auto marcaTudo = [] {
        testsupport::NoSeletor<TfrmMontaCheckBox>([](TfrmMontaCheckBox *f) {
            for (int i = 0; i < f->clbLista->count(); ++i)
                f->clbLista->item(i)->setCheckState(Qt::Checked);
            f->btnConfirma->click();
        });
    };
    // Counts requests by path over the whole life of the server, so the numbers are totals and not
    // those of the last click.
    auto pedidos = [&peer](const char *caminho) {
        const auto todos = peer.requests();
        return std::count_if(todos.begin(), todos.end(), [caminho](const HttpTestRequest &r) { return r.path == caminho; });
    };

    // Two telemedicine services: one token for both registrations.
    TPaginaServicos p;
    p.Mostra(502);
    marcaTudo();
    p.btnAddIndividual->click();
    // Two registrations with one login: the token is fetched once for the run and reused for the
    // second service.
    EXPECT_EQ(pedidos("/lhapi/V1/api/token"), 1);
    EXPECT_EQ(pedidos("/lhapi/v2/api/CadastroPessoa"), 2);
    EXPECT_EQ(msgs.texts().count(QStringLiteral("Cliente Cadastro com Sucesso")), 2);
    EXPECT_EQ(n("select count(*) from tbgAssinaturaTopMed where idContrato = 502 and idPessoa = 711"), 2);

    // The holder's row of the first service is missing: error box, and the second is not processed.
    sql("create function fnSemLinhaTeste() returns trigger language plpgsql as $$ begin return null; end $$;"
        "create trigger trSemLinhaTeste before insert on cntServicoCliente for each row"
        "    when (new.idServico = 3003) execute function fnSemLinhaTeste()");
    // The trigger just created returns null before the insert, and PostgreSQL then skips the row
    // without an error. The code must therefore notice that the holder's row is absent, as no
    // exception will tell it. The request count is kept for the comparison at the end.
    const auto antes = peer.requests().size();
    msgs.clear();
    p.Mostra(501);
    marcaTudo();
    p.btnAddIndividual->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Cliente Sem Serviço com Acesso ao TeleMedicina"));
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
    EXPECT_EQ(n("select count(*) from cntServicoCliente where idContrato = 501 and idServico = 3008"), 0);
    // Not even a token was requested: the row is looked for before the provider is contacted.
    EXPECT_EQ(peer.requests().size(), antes);
}

// Follows the ranges by OS type through their whole life on rules 61 and 62: adding to both at
// once, changing one, and removing from both. Later counts rely on the earlier steps.
TEST_F(ServicosContrato, PercentuaisDasCarenciasPorTipoDeOS)
{
    sql("insert into funTipoOS (idTipoOS, nmTipoOS) overriding system value values (81, 'CONSULTA'), (82, 'EXAME')");
    testsupport::MessageRecorder msgs;
    TfrmCadTipoContrato f;
    f.ChaveID = 5;
    f.MontaCarencia();
    ASSERT_EQ(f.lsvCarencia->topLevelItemCount(), 2);
    // No rule is ticked yet, so the button gives its message and opens no editor. Selecting a rule
    // is not enough; the ticks decide which rules are changed.
    f.btnAdicionarTipoOS->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Marque na lista de cima uma ou mais carências para definir os percentuais delas."));

    // Both rules checked by the list's box, two rows in the editor: four ranges.
    f.chbMarcaDesmarcaTodosCarencia->click();
    EXPECT_EQ(ui::MarcadosLsv(f.lsvCarencia).size(), 2);
    testsupport::NoSeletor<TfrmEditaCarenciaTipoOS>([&](TfrmEditaCarenciaTipoOS *d) {
        // OK stays disabled while the editor's list is empty, so a confirmation always has at
        // least one range to store when adding.
        EXPECT_FALSE(d->btnOK->isEnabled());
        d->edtQtDiasAte->setValue(30);
        // The days are filled in but no OS type is chosen, so the row is refused and the editor
        // stays open for the correction.
        d->btnAdicionar->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("Selecione um tipo de OS"));
        d->cmbTipoOS->setCurrentIndex(d->cmbTipoOS->findText(QStringLiteral("CONSULTA")));
        d->btnAdicionar->click();
        d->edtQtDiasDe->setValue(31);
        d->edtQtDiasAte->setValue(90);
        d->chbAposAdesao->setChecked(true);
        d->cmbTipoOS->setCurrentIndex(d->cmbTipoOS->findText(QStringLiteral("EXAME")));
        d->btnAdicionar->click();
        ASSERT_EQ(d->lvPercentuaisCarencia->topLevelItemCount(), 2);
        EXPECT_EQ(d->lvPercentuaisCarencia->topLevelItem(1)->text(2), QStringLiteral("SIM"));
        d->btnOK->click();
    });
    f.btnAdicionarTipoOS->click();
    // Each of the two ranges is stored for each of the two ticked rules, which makes 4 rows. The
    // next line confirms the days and the adhesion side of the second range on both.
    EXPECT_EQ(n("select count(*) from cntCarenciaTipoOS where idCarencia in (61, 62)"), 4);
    EXPECT_EQ(n("select count(*) from cntCarenciaTipoOS where idTipoOS = 82 and flAposAdesao and qtDiasCarenciaDe = 31"), 2);

    // Selecting a rule splits its ranges by the adhesion side.
    f.lsvCarencia->setCurrentItem(f.lsvCarencia->topLevelItem(0));
    // The rule has one range of each side, and each goes to its own list: CONSULTA counts on
    // adhesion, EXAME after it.
    ASSERT_EQ(f.lsvCarenciaTipoOS->topLevelItemCount(), 1);
    ASSERT_EQ(f.lsvCarenciaTipoOSAposAdesao->topLevelItemCount(), 1);
    EXPECT_EQ(f.lsvCarenciaTipoOSAposAdesao->topLevelItem(0)->text(2), QStringLiteral("EXAME"));

    // Changing a range keeps its rule; the edited values are stored.
    testsupport::NoSeletor<TfrmEditaCarenciaTipoOS>([&](TfrmEditaCarenciaTipoOS *d) {
        EXPECT_FALSE(d->lvPercentuaisCarencia->isVisible());
        EXPECT_EQ(d->cmbTipoOS->currentText(), QStringLiteral("CONSULTA"));
        d->edtQtDiasAte->setValue(45);
        d->btnOK->click();
    });
    QTreeWidgetItem *antes = f.lsvCarenciaTipoOS->topLevelItem(0);
    f.lsvCarenciaTipoOS->setCurrentItem(antes);
    emit f.lsvCarenciaTipoOS->itemDoubleClicked(antes, 0);
    // One row and not two: the other rule's CONSULTA range still ends at 30 days, since a change
    // applies to the opened range alone.
    EXPECT_EQ(n("select count(*) from cntCarenciaTipoOS where idTipoOS = 81 and qtDiasCarenciaAte = 45"), 1);
    ASSERT_EQ(f.lsvCarenciaTipoOS->topLevelItemCount(), 1);
    // The item is fetched again rather than reused through `antes`, because the list may have been
    // filled anew after the change.
    EXPECT_EQ(f.lsvCarenciaTipoOS->topLevelItem(0)->text(1), QStringLiteral("45"));

    // Removing the after-adhesion range from every checked rule takes it off both rules.
    f.btnRemoverTipoOS->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Marque nas listas de baixo um ou mais percentuais para serem removidos."));
    // With this box on, the removal reaches the rules ticked above instead of only the selected
    // one.
    f.chbRemoverDeTodos->click();
    f.chbMarcaDesmarcaTodosTipoOSAposAdesao->click();
    // The "mark all" box of the after-adhesion list must not tick anything in the other list;
    // otherwise the CONSULTA ranges would be removed as well.
    EXPECT_EQ(f.lsvCarenciaTipoOS->topLevelItem(0)->checkState(0), Qt::Unchecked);
    f.btnRemoverTipoOS->click();
    EXPECT_TRUE(msgs.texts().contains(
        QStringLiteral("ATENÇÃO: Deseja realmente remover os percentuais marcados nas listas, de TODAS as carências marcadas acima?")));
    EXPECT_EQ(msgs.last(), QStringLiteral("Percentuais removidos com sucesso!"));
    EXPECT_EQ(n("select count(*) from cntCarenciaTipoOS where idTipoOS = 82"), 0);
    // Both CONSULTA ranges are still there, one ending at 45 days and the other at 30.
    EXPECT_EQ(n("select count(*) from cntCarenciaTipoOS where idTipoOS = 81"), 2);
    EXPECT_EQ(f.lsvCarenciaTipoOSAposAdesao->topLevelItemCount(), 0);
}

// The partners' token with a setting missing: nothing is sent, and the one message names the setting (the
// password or secret as the server parameter that keeps it).
TEST(ParceirosSemConfiguracao, TokenNaoSaiEAMensagemNomeiaOQueFalta)
{
    // The server answers anything, so a request sent by mistake would succeed quietly. What counts
    // is its request list, which must be empty at the end.
    HttpTestServer peer([](const HttpTestRequest &) { return HttpTestResponse{}; });
    const QString url = peer.baseUrl();
    const QString tele = QStringLiteral("O serviço de telemedicina não está configurado: ");
    const QString sva = QStringLiteral("O parceiro de SVA não está configurado: ");
    // One shape for both partners: `conta` is the user or the client id, and `segredo` the
    // password or the client secret, depending on `telemedicina`.
    struct Caso { bool telemedicina; QString url, conta, segredo, esperado; };
    // Each row leaves exactly one setting empty and fills the others, so the message can name only
    // that one. The rows with an address point to the local server, so a request that slipped
    // through would be recorded.
    const Caso casos[] = {
        {true, QString(), QStringLiteral("conta"), QStringLiteral("s"), tele + QStringLiteral("preencha Url em [Telemedicina] no Config.ini.")},
        {true, url, QString(), QStringLiteral("s"), tele + QStringLiteral("preencha Usuario em [Telemedicina] no Config.ini.")},
        {true, url, QStringLiteral("conta"), QString(),
         tele + QStringLiteral("grave o parâmetro \"TELEMEDICINA - SENHA\" no cadastro de parâmetros.")},
        {false, QString(), QStringLiteral("grupo"), QStringLiteral("s"), sva + QStringLiteral("preencha Url em [ParceiroSVA] no Config.ini.")},
        {false, url, QString(), QStringLiteral("s"), sva + QStringLiteral("preencha ClientId em [ParceiroSVA] no Config.ini.")},
        {false, url, QStringLiteral("grupo"), QString(),
         sva + QStringLiteral("grave o parâmetro \"PARCEIRO SVA - CLIENT SECRET\" no cadastro de parâmetros.")},
    };
    for (const Caso &c : casos) {
        QStringList msgs;
        QString token;
        if (c.telemedicina) {
            parceiros::ConfigTelemedicina cfg;
            cfg.url = c.url;
            cfg.usuario = c.conta;
            cfg.senha = c.segredo;
            // The partner object is a temporary that lives until the end of this statement, which
            // is enough because Token returns its result directly.
            token = parceiros::TTelemedicina(cfg, [&](const QString &m, bool) { msgs << m; }).Token();
        } else {
            parceiros::ConfigSVA cfg;
            cfg.url = c.url;
            cfg.clientId = c.conta;
            cfg.clientSecret = c.segredo;
            token = parceiros::TParceiroSVA(cfg, [&](const QString &m) { msgs << m; }).Token();
        }
        EXPECT_TRUE(token.isEmpty());
        // The whole list is compared, so a second message about the same missing setting would
        // fail as well.
        EXPECT_EQ(msgs, QStringList{c.esperado});
    }
    EXPECT_TRUE(peer.requests().isEmpty());
}
