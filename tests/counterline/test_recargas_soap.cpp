// Top-up sales over the RedeTrel SOAP network and the form-post service, and the manual launches with the
// chip stock: the envelopes and readers, the sale, status and list against local peers, the bookings and
// the procedures' checks.
#include "PeerRedeTrel.h"

#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "counterline/recargas/FormPostRV.h"
#include "counterline/recargas/LancamentoManual.h"
#include "counterline/recargas/LancamentosRV.h"
#include "counterline/recargas/RecargasFormulario.h"
#include "counterline/recargas/RedeTrel.h"
#include "counterline/recargas/ScoreRT.h"
#include "tests/support/PgFixture.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace redetrel;
using redetrelteste::kNs;
using redetrelteste::PeerRedeTrel;
using redetrelteste::soap;

namespace {

// The child element names of the request element of a SOAP body, in order, with their texts.
QList<QPair<QString, QString>> membros(const QByteArray &env, QString *operacao = nullptr)
{
    // The depth count follows the SOAP nesting: envelope is 1, body is 2, the operation is 3 and
    // its members are 4. Order and repeated names are kept, so a comparison of the names also
    // checks the sequence in which the envelope writes them.
    QList<QPair<QString, QString>> out;
    QXmlStreamReader r(env);
    int nivel = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++nivel;
            // With no element at depth 3 the caller's string is left untouched, so a test that
            // reuses it across calls would still see the previous operation.
            if (nivel == 3 && operacao)
                *operacao = r.name().toString();
            if (nivel == 4) {
                const QString nome = r.name().toString();
                QString texto;
                // readElementText consumes the end tag too, so the end branch below never sees it
                // and the depth has to be lowered here. Without that, the next member would count
                // as depth 5 and be missed. The autorizacao element is a nested record: it is not
                // read as text, its children fall at depth 5 and are skipped, and its entry has an
                // empty text.
                if (nome != QLatin1String("autorizacao"))
                    texto = r.readElementText(QXmlStreamReader::IncludeChildElements), --nivel;
                out << qMakePair(nome, texto);
            }
        } else if (r.isEndElement()) {
            --nivel;
        }
    }
    return out;
}
QStringList nomes(const QList<QPair<QString, QString>> &m)
{
    QStringList o;
    for (const auto &p : m)
        o << p.first;
    return o;
}
QString valor(const QList<QPair<QString, QString>> &m, const QString &nome)
{
    // The first member of that name wins. The marker returned for a missing one is needed because
    // Qt treats a null and an empty QString as equal, so returning an empty string would make an
    // absent member look like an empty element.
    for (const auto &p : m)
        if (p.first == nome)
            return p.second;
    return QStringLiteral("<ausente>");
}

QString autorizacao(const QString &cod, const QString &nsu, const QString &extra = QString())
{
    // The three texts go through one arg call, which replaces the markers in a single pass, so a
    // percent sign inside an argument is not expanded again. The face value is in cents: 1500
    // stands for 15.00.
    return QStringLiteral("<codigoRetorno>%1</codigoRetorno>%3<statusRecarga>1</statusRecarga><nsuHost>%2</nsuHost>"
                          "<numeroTelefone>88999999999</numeroTelefone><codigoRegional>11</codigoRegional>"
                          "<valorFace>1500</valorFace><dataAutorizacao>2019-05-10T14:33:12.5-03:00</dataAutorizacao>"
                          "<mensagemOperadora>Recarga OI Alteração de saldo</mensagemOperadora>"
                          "<boletoDisponivel>false</boletoDisponivel>")
        .arg(cod, nsu, extra);
}

} // namespace

// ---------------------------------------------------------------- the contract without a peer

TEST(ContratoRedeTrel, EnvelopesMembrosEmOrdemEOpcionais)
{
    // Receives the operation name found at depth 3, which must agree with the SOAP action the
    // service is called with.
    QString op;
    auto m = membros(EnvelopeLogon(kNs, QStringLiteral("ORIG"), QStringLiteral("s&<1"), Opcional(), QString(),
                                   QStringLiteral("AA-BB")),
                     &op);
    EXPECT_EQ(op, QStringLiteral("Logon"));
    // codigoTerminal never assigned: absent; codigoEstabelecimento assigned empty: an empty element.
    EXPECT_EQ(nomes(m), (QStringList{QStringLiteral("codigoOrigem"), QStringLiteral("senha"),
                                     QStringLiteral("codigoEstabelecimento"), QStringLiteral("macAdress")}));
    // The password holds an ampersand and a less-than sign. Getting it back unchanged through an
    // XML parser proves that the envelope escaped it; raw characters would have broken the parse.
    EXPECT_EQ(valor(m, QStringLiteral("senha")), QStringLiteral("s&<1"));
    // An empty text and not the missing marker, so the element is really there.
    EXPECT_EQ(valor(m, QStringLiteral("codigoEstabelecimento")), QString());

    AutorizacaoVO a;
    // 5000000000 is above the 32-bit limits (2147483647 signed, 4294967295 unsigned), so a
    // conversion through a 32-bit integer anywhere on the way would change it.
    a.nsuHost = 5000000000LL;
    a.codigoRegional = 11;
    a.valorFace = 1500;
    // Assigned but empty, unlike statusRecarga, which is never assigned. The two must come out
    // differently: an empty element for this one and no element at all for the other.
    a.descricaoRetorno = Opcional(QString());
    m = membros(EnvelopeConfirmarTerminal(kNs, QStringLiteral("O"), QStringLiteral("S"), a, QStringLiteral("E"),
                                          QStringLiteral("T")),
                &op);
    EXPECT_EQ(op, QStringLiteral("confirmarTransacaoTerminal"));
    EXPECT_EQ(nomes(m), (QStringList{QStringLiteral("codigoOrigem"), QStringLiteral("senha"), QStringLiteral("autorizacao"),
                                     QStringLiteral("codigoEstabelecimento"), QStringLiteral("token")}));
    // The raw bytes are searched here because membros does not descend into the autorizacao
    // record.
    const QByteArray env = EnvelopeConfirmarTerminal(kNs, {}, {}, a, {}, {});
    EXPECT_TRUE(env.contains("<nsuHost>5000000000</nsuHost>"));
    // Both spellings of an empty element mean the same in XML, so either is accepted.
    EXPECT_TRUE(env.contains("<descricaoRetorno></descricaoRetorno>") || env.contains("<descricaoRetorno/>"));
    EXPECT_FALSE(env.contains("statusRecarga"));
    // The action is the namespace followed directly by the operation, with no separator added
    // between them.
    EXPECT_EQ(AcaoSoap(kNs, QStringLiteral("confirmarTransacaoTerminal")), kNs + QStringLiteral("confirmarTransacaoTerminal"));

    // The cancellation carries the date as given by the caller; cutting it to the hour is the work
    // of DataCancelamento.
    m = membros(EnvelopeCancelar(kNs, QStringLiteral("O"), QStringLiteral("S"), QStringLiteral("T"),
                                 QStringLiteral("2019-05-10 14"), 5000000000LL));
    EXPECT_EQ(valor(m, QStringLiteral("nsuHost")), QStringLiteral("5000000000"));
    EXPECT_EQ(valor(m, QStringLiteral("data")), QStringLiteral("2019-05-10 14"));
}

TEST(ContratoRedeTrel, ConversoesEChecagens)
{
    // The area code goes in front and the hyphen is dropped, since the service takes digits alone:
    // 88 and 99999-9999 become 88999999999.
    EXPECT_EQ(NumeroTelefone(QStringLiteral("88"), QStringLiteral("99999-9999")), QStringLiteral("88999999999"));
    // Money travels to the service in whole cents, so 15.00 is sent as 1500. ValorFace does the
    // reverse for the answers.
    EXPECT_EQ(Centavos(util::Dinheiro::deTexto(u"15.00").value()), QStringLiteral("1500"));
    // The booking format keeps the hyphen and has no space after the area code. The display format
    // of FoneExibicao has the space and no hyphen, so the two texts of the same phone do not
    // compare equal.
    EXPECT_EQ(FoneLancamento(QStringLiteral("88"), QStringLiteral("99999-9999")), QStringLiteral("(88)99999-9999"));
    EXPECT_EQ(ValorFace(1500).formatado(), QStringLiteral("15,00"));
    // The half second of the answer is dropped: the expected time is exactly 14:33:12, built as a
    // plain local date and time.
    EXPECT_EQ(DataAutorizacao(QStringLiteral("2019-05-10T14:33:12.5-03:00")),
              QDateTime(QDate(2019, 5, 10), QTime(14, 33, 12)));
    // A date in the day-first form gives an invalid value instead of a guess, and callers can test
    // it with isValid.
    EXPECT_FALSE(DataAutorizacao(QStringLiteral("10/05/2019")).isValid());
    // A single day is asked for as the span from that day to the next one, so the final date is
    // 2019-05-11 for 2019-05-10.
    EXPECT_EQ(PeriodoDoDia(QDate(2019, 5, 10)), qMakePair(QStringLiteral("2019-05-10"), QStringLiteral("2019-05-11")));
    // The minutes are cut off and not rounded: 14:33 gives hour 14.
    EXPECT_EQ(DataCancelamento(QDateTime(QDate(2019, 5, 10), QTime(14, 33))), QStringLiteral("2019-05-10 14"));
    EXPECT_EQ(FoneExibicao(QStringLiteral("88999999999")), QStringLiteral("(88) 999999999"));

    // The first check that fails gives the message. The second row shows the order: both the phone
    // and the amount are missing, and the phone is reported. Its text is the blank input mask,
    // which has a hyphen but no digit. The third row has seven digits, the fourth is complete but
    // starts with 8.
    const struct {
        bool ddd;
        const char *numero;
        bool valor;
        const char *msg;
    } casos[] = {{false, "99999-9999", true, "Informe o DDD"},
                 {true, "     -    ", false, "Informe o telefone da Recarga!"},
                 {true, "9999 -999 ", true, "Telefone Informado Incompleto!!"},
                 {true, "89999-9999", true, "O número deve Se Iniciar com o Prefixo 9!"},
                 {true, "99999-9999", false, "Informe o Valor da Recarga!"},
                 {true, "99999-9999", true, ""}};
    // The messages have accents, so the narrow literals must be decoded as UTF-8 before comparing.
    // The phone is printed on failure to tell which row broke.
    for (const auto &c : casos)
        EXPECT_EQ(ChecaVenda(c.ddd, QString::fromUtf8(c.numero), c.valor), QString::fromUtf8(c.msg)) << c.numero;

    EXPECT_TRUE(EnderecoPermitido(QStringLiteral("https://rede.example/ws"), QString()));
    EXPECT_FALSE(EnderecoPermitido(QStringLiteral("http://rede.example/ws"), QString()));
    // Allowing plain http for one host opens it for that host alone; another host still needs
    // https.
    EXPECT_FALSE(EnderecoPermitido(QStringLiteral("http://rede.example/ws"), QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(EnderecoPermitido(QStringLiteral("http://127.0.0.1:8080/ws"), QStringLiteral("127.0.0.1")));
}

TEST(ContratoRedeTrel, LeitorPorNomeNoRegistro)
{
    // No descricaoRetorno: the NSU still reads right; accents and a long message arrive whole.
    const QString longa = QStringLiteral("Recarga efetuada com sucesso. ") .repeated(20);
    // The members are looked up by name. A reader going by position would take statusRecarga for
    // the missing description and shift the NSU by one.
    const RespostaTransacao r = LeTransacao(
        soap(QStringLiteral("autorizarTransacaoPorEstabelecimento"),
             QStringLiteral("<codigoRetorno>0</codigoRetorno><statusRecarga>Alteração</statusRecarga>"
                            "<nsuHost>5000000000</nsuHost><mensagemOperadora>%1</mensagemOperadora>")
                 .arg(longa)),
        QStringLiteral("autorizarTransacaoPorEstabelecimento"));
    // Absence is kept as a flag of its own, so a caller can tell a member that was not sent from
    // one sent empty.
    EXPECT_FALSE(r.descricaoRetorno.presente);
    EXPECT_EQ(Inteiro64(r.nsuHost, "nsuHost"), 5000000000LL);
    EXPECT_EQ(r.statusRecarga.texto, QStringLiteral("Alteração"));
    // The sentence has 30 characters and is repeated 20 times, so 600 characters must come back
    // without a cut.
    EXPECT_EQ(r.mensagemOperadora.texto, longa);
    // Converting an absent member throws instead of giving 0, which would pass for a real code.
    EXPECT_THROW(Inteiro32(r.descricaoRetorno, "codigoRegional"), std::runtime_error);

    // A list walks every record; a member of the next record is never read for the previous.
    const RespostaConsulta c = LeConsulta(
        soap(QStringLiteral("consultarRecargas"),
             QStringLiteral("<codigoRetorno>00</codigoRetorno><recargas>"
                            "<Recarga><status>Pendente</status><nsuHost>1</nsuHost><valorFace>1500</valorFace></Recarga>"
                            "<Recarga><status>Efetivada</status><nsuOperadora>9</nsuOperadora><nsuHost>2</nsuHost>"
                            "</Recarga></recargas>")),
        QStringLiteral("consultarRecargas"));
    // Fatal on purpose: the checks below index the second record.
    ASSERT_EQ(c.recargas.size(), 2);
    // The first record has 1500 here and the second has no such member, so a value carried over
    // between records would show up.
    EXPECT_FALSE(c.recargas.at(1).valorFace.presente);
    // In this record nsuOperadora stands before nsuHost and in the first it is missing; the lookup
    // by name must return 2 and not 9.
    EXPECT_EQ(c.recargas.at(1).nsuHost.texto, QStringLiteral("2"));

    EXPECT_THROW(LeLogon(redetrelteste::falha(QStringLiteral("Servidor indisponível"))), FalhaScore);
    // An answer that is not well-formed XML ends in the same exception as a SOAP fault, so callers
    // have one kind of failure to catch.
    EXPECT_THROW(LeLogon("<html>erro"), FalhaScore);
    // A refused logon is a normal answer and does not throw: the token is simply absent, and the
    // caller decides what to do with the message.
    EXPECT_FALSE(LeLogon(soap(QStringLiteral("Logon"), QStringLiteral("<mensagem>Senha inválida</mensagem>"))).token.presente);
}

TEST(ContratoFormPost, LeitoresDeLinhas)
{
    using namespace formpost;
    // The service answers in lines and the readers find several fields by line position. The empty
    // strings in the lists below hold those positions and cannot be dropped.
    auto resposta = [](const QStringList &l) { return l.join(QLatin1Char('\n')).toUtf8(); };
    // A refusal by the operator, N0.
    Venda v = LeVenda(resposta({QStringLiteral("<resposta>"), QStringLiteral("<codigoTransacao>0</codigoTransacao>"),
                                QStringLiteral("<mensagem>Recusada</mensagem><codigo>4</codigo><erroOperadora>N0</erroOperadora>")}));
    // Transaction code 0 means refused. The error joins the service's message with the text for
    // the operator's code: "Recusada" plus the N0 text, which brings its own leading dash.
    EXPECT_FALSE(v.aceita);
    EXPECT_EQ(v.erro, QStringLiteral("Recusada - Telefone bloqueado para recarga."));
    // Accepted with cod_online 0.
    QStringList ok{QStringLiteral("<codigoTransacao>123</codigoTransacao>"), QString(), QString(),
                   QStringLiteral("<cod_online>0</cod_online>")};
    // The transaction code is 123, so the sale looks accepted, but the on-line code on the fourth
    // line is 0 and that alone makes it an error.
    EXPECT_EQ(LeVenda(resposta(ok)).erro, QStringLiteral("Código RV Retornou ZERO"));
    // No <codigoTransacao>: a failure, and no confirmation counts as done.
    EXPECT_FALSE(LeVenda(resposta({QStringLiteral("<erro>x</erro>")})).aceita);
    // An empty answer must still give an error text, so that the failure is shown to the user.
    EXPECT_FALSE(LeVenda(QByteArray()).erro.isEmpty());
    EXPECT_FALSE(LeConfirmacao(QByteArray()).feita);
    EXPECT_TRUE(LeConfirmacao("<codigoTransacao>77</codigoTransacao>").feita);
    EXPECT_EQ(TextoErroOperadora(QStringLiteral("N5")), QStringLiteral(" - Estabelecimento Bloqueado."));
    // N9 gives the general text, while N0 and N5 above have their own.
    EXPECT_EQ(TextoErroOperadora(QStringLiteral("N9")), QStringLiteral(" - Outros Erros."));
    // Status.
    Status s = LeStatus(resposta({QStringLiteral("<codigoTransacao>5</codigoTransacao>"), QString(), QString(),
                                  QStringLiteral("<status>2</status>")}));
    // The status sits on the fourth line, after two empty ones, and its number is turned into a
    // text: 2 is pending.
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.texto, QStringLiteral("Transação Pendente"));
    // A good transaction code is not enough: a status that is not a number makes the reading fail.
    EXPECT_FALSE(LeStatus(resposta({QStringLiteral("<codigoTransacao>5</codigoTransacao>"), QString(), QString(),
                                     QStringLiteral("<status>x</status>")})).ok);
    // Seven lines: nothing pending; more: pending codes until a refusal line.
    QStringList sete(7, QStringLiteral("<linha/>"));
    // The seven lines are the fixed head of the answer, so records start at the eighth line.
    EXPECT_TRUE(LePendentes(resposta(sete)).isEmpty());
    QStringList pend = sete;
    // A pending record takes three lines: the transaction code with the flag, an empty line and
    // the purchase code. The second record has transaction code 0, which ends the reading before
    // purchase 42.
    pend << QStringLiteral("<codigoTransacao>1</codigoTransacao><Pendente>S</Pendente>") << QString()
         << QStringLiteral("<compra>41</compra>") << QStringLiteral("<codigoTransacao>0</codigoTransacao><Pendente>S</Pendente>")
         << QString() << QStringLiteral("<compra>42</compra>");
    EXPECT_EQ(LePendentes(resposta(pend)), QSet<QString>{QStringLiteral("41")});
    // Daily sales: 12.50 is twelve and a half.
    QStringList vendas = sete;
    // A sale takes eight lines in this order: opening tag, code, operator, NSU, value, an empty
    // line, area code and phone.
    vendas << QStringLiteral("<venda>") << QStringLiteral("<codigo>RV9</codigo>") << QStringLiteral("<operadora>TIM</operadora>")
           << QStringLiteral("<nsu>55</nsu>") << QStringLiteral("<valor>12.50</valor>") << QString()
           << QStringLiteral("<ddd>84</ddd>") << QStringLiteral("<fone>999990000</fone>");
    const auto vd = LeVendasDoDia(resposta(vendas));
    ASSERT_EQ(vd.size(), 1);
    // The service writes the value with a decimal point and the display uses a comma. Dropping the
    // point would turn 12.50 into 1250.
    EXPECT_EQ(vd.at(0).valor.formatado(), QStringLiteral("12,50"));
    EXPECT_EQ(vd.at(0).fone, QStringLiteral("999990000"));
}

// ---------------------------------------------------------------- against the peers and the database

class RecargasRedeTrel : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the statements below need the test database it
        // prepares.
        DbTest::SetUp();
        // The ids are identity columns, so PostgreSQL needs the overriding clause to accept fixed
        // ones. Branch 1 is the user's and branch 2 serves the cases of another branch.
        sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'OUTRA')");
        // Codes and login names stay in the branch table and the two passwords in a table of their
        // own. LeCredencial returns both, with the passwords left empty for a user who lacks the
        // right code.
        sql("update tbgFilial set cdOrigemRT = 'ORIG', cdEstabelecimentoRT = 'EST1', nmLojaRV = 'LOJA1',"
            " nmLoginRV = 'login1' where idFilial = 1;"
            " insert into tbgFilialSegredo (idFilial, cdSenhaRT, cdSenhaRV) values (1, 'senha-rt', 'senha-rv')");
        sql("insert into anOperadora (idOPeradora, nmOPeradora, flOnline) overriding system value values"
            " (1, 'OI', true), (2, 'TIM', true), (3, 'VIVO', true), (4, 'CLARO', true)");
        // One regional value is enough for the sale tests: operator 1, region 11, 15.00. The next
        // statement ties it to area code 88, the one the sales use.
        sql("insert into anRegionalVO (idOPeradora, cdRegional, nmRegional, vlRecarga) values (1, '11', 'OI NE', 15.00)");
        sql("insert into anDDDRegionalVO (idRegionalVO, cdDDD) select idRegionalVO, '88' from anRegionalVO");
        // These texts are found by kind and code together. Code 0 with status 2 gives the
        // confirmation message of the sale test, and status 3 gives the one shown when a pending
        // top-up is undone.
        sql("insert into anOcorrenciaRedeTrel values ('CONFIRMACAO', 0, 'Confirmada'), ('STATUS_CONFIRMACAO', 2, 'Efetivada'),"
            " ('STATUS_SOLICITACAO', 3, 'Cancelada')");
        // The user must be logged in before any test reads the credentials, because what
        // LeCredencial returns depends on the user's codes.
        usuario = entraComo(601, QStringLiteral("ATENDENTE"), {107051016, 107050002});
        // The booking procedure compares the branch it is given with the user's, so without this
        // line the bookings for branch 1 would be refused.
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1").arg(usuario));
        cfg.url = peer.urlSoap();
        cfg.ns = kNs;
        // The local peer is the exception that EnderecoPermitido makes for plain http: the host
        // named here has to be the one in the peer's address.
        cfg.hostHttp = QStringLiteral("127.0.0.1");
        // Milliseconds, so a peer that does not answer holds a test for up to 15 seconds per wait.
        cfg.tempoLimiteMs = 15000;
    }
    void maquina(const QString &quando)
    {
        // The argument goes into the statement as an SQL expression and not as a quoted text, so a
        // caller passes localtimestamp and not a date string.
        sql(QStringLiteral("insert into anMaquinaRedetrel (idFilial, cdMAC, cdToken, cdTerminalRT, dtConsulta)"
                           " values (1, 'AA-BB', 'TOK-VELHO', 'TERM1', %1)")
                .arg(quando));
    }
    TSessaoRT sessao(TClienteScore &cli, TAvisos &av)
    {
        // The session reports through the notices object of the caller, which the tests read after
        // each call, so that object and the client must outlive the session.
        TSessaoRT s(cli, av);
        const recargas::CredencialRV cr = recargas::LeCredencial(1);
        s.codigoOrigem = cr.cdOrigemRT;
        s.senha = cr.cdSenhaRT;
        s.codigoEstabelecimento = cr.cdEstabelecimentoRT;
        s.idUsuario = usuario;
        s.idFilial = 1;
        // A token set by hand lets the sale, list and status tests start without a Logon. The
        // token test replaces it through BuscaToken.
        s.token = QStringLiteral("TOK");
        return s;
    }
    // A null or non-numeric result also reads as 0, so this suits counts, which are never null.
    int n(const QString &s) { return ownerValue(s).toInt(); }

    // GoogleTest builds a new fixture object for each test, so the queued answers and recorded
    // requests of one test do not reach the next.
    PeerRedeTrel peer;
    ConfigRT cfg;
    int usuario = 0;
};

TEST_F(RecargasRedeTrel, TokenDoDiaRenovadoOuAusente)
{
    TClienteScore cli(cfg);
    TAvisosGuardados av;
    // No machine row: no token and nothing sent.
    TSessaoRT s = sessao(cli, av);
    EXPECT_FALSE(s.BuscaToken(QDate::currentDate()));
    EXPECT_TRUE(peer.pedidos().isEmpty());

    // Today's token is used as it is.
    maquina(QStringLiteral("localtimestamp"));
    // The date is taken from the database, because the machine row is stamped with the database
    // clock. The local date could differ near midnight or in another time zone.
    const QDate hoje = ownerValue(QStringLiteral("select current_date")).toDate();
    EXPECT_TRUE(s.BuscaToken(hoje));
    // The stored token replaces the one that sessao had set, and no Logon is sent for it.
    EXPECT_EQ(s.token, QStringLiteral("TOK-VELHO"));
    EXPECT_TRUE(peer.pedidos().isEmpty());

    // Yesterday's is renewed by a Logon with the machine's data, and stored for today.
    sql("update anMaquinaRedetrel set dtConsulta = localtimestamp - interval '1 day'");
    // The answer carries a validity date in 2019 and the token is still taken: what decides a
    // renewal is the day in dtConsulta, not this member.
    peer.responde(QStringLiteral("Logon"), soap(QStringLiteral("Logon"),
                                                QStringLiteral("<token>TOK-NOVO</token><dataValidade>2019-01-01T00:00:00</dataValidade>")));
    EXPECT_TRUE(s.BuscaToken(hoje));
    EXPECT_EQ(s.token, QStringLiteral("TOK-NOVO"));
    // If no Logon had been sent, value(0) would give an empty body and the checks would fail on
    // the missing marker instead of reading past the end of the list.
    const auto logon = membros(peer.soapDe(QStringLiteral("Logon")).value(0));
    EXPECT_EQ(valor(logon, QStringLiteral("senha")), QStringLiteral("senha-rt"));
    EXPECT_EQ(valor(logon, QStringLiteral("macAdress")), QStringLiteral("AA-BB"));
    EXPECT_EQ(valor(logon, QStringLiteral("codigoTerminal")), QStringLiteral("TERM1"));
    EXPECT_EQ(ownerValue("select cdToken from anMaquinaRedetrel").toString(), QStringLiteral("TOK-NOVO"));
    // The renewal must also move the date, or the next call on the same day would send another
    // Logon.
    EXPECT_EQ(ownerValue("select dtConsulta::date = current_date from anMaquinaRedetrel").toBool(), true);

    // A Logon without a token keeps its message.
    sql("update anMaquinaRedetrel set dtConsulta = null");
    // A null date counts as not being from today, so the Logon is sent again and this second
    // queued answer is the one it gets.
    peer.responde(QStringLiteral("Logon"), soap(QStringLiteral("Logon"), QStringLiteral("<mensagem>Terminal bloqueado</mensagem>")));
    EXPECT_FALSE(s.BuscaToken(hoje));
    EXPECT_EQ(s.erroLogon, QStringLiteral("Terminal bloqueado"));
}

TEST_F(RecargasRedeTrel, VendaAutorizadaLancadaEConfirmada)
{
    TClienteScore cli(cfg);
    TAvisosGuardados av;
    TSessaoRT s = sessao(cli, av);
    const ValorRT v = FiltraValores(Valores(), QStringLiteral("88"), 1).value(0);
    // value(0) gives a default item when the filter finds nothing, so the amount is checked first
    // to stop the test there and not inside the sale.
    ASSERT_EQ(v.vlRecarga.formatado(), QStringLiteral("15,00"));
    peer.responde(QStringLiteral("autorizarTransacaoPorEstabelecimento"),
                  soap(QStringLiteral("autorizarTransacaoPorEstabelecimento"), autorizacao(QStringLiteral("0"), QStringLiteral("5000000000"))));
    // Both answers are queued before the sale, because Vende authorizes, books and confirms within
    // one call.
    peer.responde(QStringLiteral("confirmarTransacaoTerminal"),
                  soap(QStringLiteral("confirmarTransacaoTerminal"),
                       QStringLiteral("<codigoRetorno>0</codigoRetorno><statusRecarga>2</statusRecarga>")));
    const auto r = s.Vende(v, QStringLiteral("88"), QStringLiteral("99999-9999"));
    EXPECT_TRUE(r.confirmada);
    // An id above 0 means that the booking was made; 0 means that it was not, as the repeated sale
    // below shows.
    ASSERT_GT(r.idLancamento, 0);

    const auto aut = membros(peer.soapDe(QStringLiteral("autorizarTransacaoPorEstabelecimento")).value(0));
    EXPECT_EQ(valor(aut, QStringLiteral("numeroTelefone")), QStringLiteral("88999999999"));
    EXPECT_EQ(valor(aut, QStringLiteral("valor")), QStringLiteral("1500"));
    // The region is not typed by the user: it comes with the value chosen for area code 88.
    EXPECT_EQ(valor(aut, QStringLiteral("codigoRegional")), QStringLiteral("11"));
    const QByteArray conf = peer.soapDe(QStringLiteral("confirmarTransacaoTerminal")).value(0);
    // The confirmation sends back the record received in the authorization, so the NSU must pass
    // through unchanged, beyond 32 bits.
    EXPECT_TRUE(conf.contains("<nsuHost>5000000000</nsuHost>"));
    EXPECT_FALSE(conf.contains("codigoTerminal"));
    // The accented word came in the operator's message of the authorization, so it has been
    // decoded, kept and encoded again on the way.
    EXPECT_TRUE(QString::fromUtf8(conf).contains(QStringLiteral("Alteração")));

    // The columns are joined in SQL into one text. A null in any of them makes the whole result
    // null, so the comparison also fails on a column that was not filled.
    EXPECT_EQ(ownerValue(QStringLiteral("select nnFonePIN || '|' || vlLancamento || '|' || cdNsuLote || '|' ||"
                                        " flAguardaConfirmacao from cardLancamento where idLancamento = %1")
                             .arg(r.idLancamento))
                  .toString(),
              QStringLiteral("(88)99999-9999|15.00|5000000000|false"));
    // The two lines are the stored texts for return code 0 and status 2 of the confirmation.
    EXPECT_EQ(av.ultimo, QStringLiteral("Confirmada\nEfetivada"));

    // The same authorization again: not booked twice, no confirmation sent.
    peer.responde(QStringLiteral("autorizarTransacaoPorEstabelecimento"),
                  soap(QStringLiteral("autorizarTransacaoPorEstabelecimento"), autorizacao(QStringLiteral("0"), QStringLiteral("5000000000"))));
    // The peer authorizes the sale, but the booking refuses an NSU already booked. Vende then
    // stops before confirming, so the count of confirmations stays at 1.
    const auto r2 = s.Vende(v, QStringLiteral("88"), QStringLiteral("99999-9999"));
    EXPECT_EQ(r2.idLancamento, 0);
    EXPECT_EQ(av.erro, QStringLiteral("ERRO\nFalha na Conexão com o Banco de Dados ADM"));
    EXPECT_EQ(peer.soapDe(QStringLiteral("confirmarTransacaoTerminal")).size(), 1);
    EXPECT_EQ(n("select count(*) from cardLancamento"), 1);
}

TEST_F(RecargasRedeTrel, RecusaECodigoAusenteDaVisao)
{
    TClienteScore cli(cfg);
    TAvisosGuardados av;
    TSessaoRT s = sessao(cli, av);
    const ValorRT v = FiltraValores(Valores(), QStringLiteral("88"), 9).value(0);
    // Code 77 has no row in the occurrence table, so the message falls back to the number itself,
    // followed by the description sent by the service.
    peer.responde(QStringLiteral("autorizarTransacaoPorEstabelecimento"),
                  soap(QStringLiteral("autorizarTransacaoPorEstabelecimento"),
                       QStringLiteral("<codigoRetorno>77</codigoRetorno><descricaoRetorno>Telefone inválido</descricaoRetorno>")));
    const auto r = s.Vende(v, QStringLiteral("88"), QStringLiteral("99999-9999"));
    EXPECT_FALSE(r.autorizada);
    EXPECT_EQ(av.ultimo, QStringLiteral("Código 77\nTelefone inválido"));
    EXPECT_EQ(n("select count(*) from cardLancamento"), 0);

    // A fault ends the sale with its text; nothing booked.
    peer.responde(QStringLiteral("autorizarTransacaoPorEstabelecimento"), redetrelteste::falha(QStringLiteral("Serviço fora")), 500);
    // Written as a try block because the text of the exception is checked, not just its type. The
    // fault came with HTTP status 500, and its own text must still win over a general HTTP error.
    try {
        s.Vende(v, QStringLiteral("88"), QStringLiteral("99999-9999"));
        // Reached when Vende returns normally; without this line a sale that did not throw would
        // pass unnoticed.
        ADD_FAILURE() << "sem falha";
    } catch (const FalhaScore &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Serviço fora"));
    }
    EXPECT_EQ(n("select count(*) from cardLancamento"), 0);
}

TEST_F(RecargasRedeTrel, ListaECancelamentoPorNsu)
{
    TClienteScore cli(cfg);
    TAvisosGuardados av;
    TSessaoRT s = sessao(cli, av);
    // The launch has the NSU of the first record of the list below but today's date, while the
    // record is from 2019. The removal therefore has to go by NSU and not by date.
    sql(QStringLiteral("insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento,"
                       " nmOperadora, flPIN, nnFonePIN, cdNsuLote) values (localtimestamp, 15, %1, 1, 'OI', false,"
                       " '(88)99999-9999', '5000000000')").arg(usuario));
    // The second record leaves out the phone and two of the NSU members and has a time without
    // offset or fraction, so the list must also cope with a shorter record.
    const QString lista = QStringLiteral(
        "<codigoRetorno>00</codigoRetorno><recargas><Recarga><status>Pendente</status><nsuOperadora>1</nsuOperadora>"
        "<nsuHost>5000000000</nsuHost><nsuCentralizador>0</nsuCentralizador><numeroTelefone>88999999999</numeroTelefone>"
        "<codigoRegional>11</codigoRegional><valorFace>1500</valorFace>"
        "<dataAutorizacao>2019-05-10T14:33:12.5-03:00</dataAutorizacao></Recarga>"
        "<Recarga><status>Efetivada</status><nsuHost>7</nsuHost><codigoRegional>11</codigoRegional>"
        "<valorFace>2000</valorFace><dataAutorizacao>2019-05-10T15:00:00</dataAutorizacao></Recarga></recargas>");
    peer.responde(QStringLiteral("consultarRecargas"), soap(QStringLiteral("consultarRecargas"), lista));
    // The same answer is queued twice because each call to Lista sends its own request.
    peer.responde(QStringLiteral("consultarRecargas"), soap(QStringLiteral("consultarRecargas"), lista));
    // The peer returns both records whatever is asked, so dropping the pending one for "E" is done
    // on this side. With "P" both are kept.
    auto linhas = s.Lista(QDate(2019, 5, 10), QStringLiteral("E"));
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas.at(0).nsu, 7);
    linhas = s.Lista(QDate(2019, 5, 10), QStringLiteral("P"));
    ASSERT_EQ(linhas.size(), 2);
    const auto pedido = membros(peer.soapDe(QStringLiteral("consultarRecargas")).value(0));
    EXPECT_EQ(valor(pedido, QStringLiteral("dataInicial")), QStringLiteral("2019-05-10"));
    EXPECT_EQ(valor(pedido, QStringLiteral("dataFinal")), QStringLiteral("2019-05-11"));
    // This is the first request, the one for "E": the letter is sent to the service as well as
    // applied to the answer.
    EXPECT_EQ(valor(pedido, QStringLiteral("status")), QStringLiteral("E"));
    // The record names no operator. OI is found through its region, 11, in the regional values.
    EXPECT_EQ(linhas.at(0).operadora, QStringLiteral("OI"));
    EXPECT_EQ(linhas.at(0).valor.formatado(), QStringLiteral("15,00"));
    EXPECT_EQ(linhas.at(0).numero, QStringLiteral("(88) 999999999"));
    EXPECT_EQ(linhas.at(0).data.toString(QStringLiteral("dd/MM/yyyy HH:mm")), QStringLiteral("10/05/2019 14:33"));

    // Answered 8: both stay.
    peer.responde(QStringLiteral("cancelarRecarga"), soap(QStringLiteral("cancelarRecarga"),
                                                          QStringLiteral("<codigoRetorno>8</codigoRetorno><descricaoRetorno>x</descricaoRetorno>")));
    // The refusal must leave the top-up and its launch as they were, so the same row can be used
    // for the second attempt.
    EXPECT_FALSE(s.Cancela(linhas.at(0)));
    EXPECT_TRUE(av.ultimo.startsWith(QStringLiteral("Falha Geral\n")));
    EXPECT_EQ(n("select count(*) from cardLancamento"), 1);
    // Answered 0: the launch of that NSU at the user's branch is removed.
    peer.responde(QStringLiteral("cancelarRecarga"), soap(QStringLiteral("cancelarRecarga"),
                                                          QStringLiteral("<codigoRetorno>0</codigoRetorno><descricaoRetorno>ok</descricaoRetorno>"
                                                                         "<statusRecarga>3</statusRecarga>")));
    EXPECT_TRUE(s.Cancela(linhas.at(0)));
    EXPECT_EQ(av.ultimo, QStringLiteral("SUCESSO\nDescrição : ok\nStatus Recarga : 3"));
    EXPECT_EQ(n("select count(*) from cardLancamento"), 0);
    // The removal keeps a copy of the launch in the table of excluded ones, found there by the
    // same NSU.
    EXPECT_EQ(n("select count(*) from cardLancamentoExcluido where cdNsuLote = '5000000000'"), 1);
    // Index 1 is the second cancellation; index 0 is the one answered with 8.
    const auto canc = membros(peer.soapDe(QStringLiteral("cancelarRecarga")).value(1));
    EXPECT_EQ(valor(canc, QStringLiteral("data")), QStringLiteral("2019-05-10 14"));
    EXPECT_EQ(valor(canc, QStringLiteral("nsuHost")), QStringLiteral("5000000000"));
}

TEST_F(RecargasRedeTrel, StatusEfetivadaLimpaAMarcaEDesfazPendente)
{
    TClienteScore cli(cfg);
    TAvisosGuardados av;
    TSessaoRT s = sessao(cli, av);
    // Both launches start with the confirmation mark set. They differ in NSU, so each outcome can
    // be checked on its own row: one is confirmed, the other undone.
    sql(QStringLiteral("insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento,"
                       " nmOperadora, flPIN, nnFonePIN, cdNsuLote, flAguardaConfirmacao) values"
                       " (localtimestamp, 15, %1, 1, 'OI', false, '(88)99999-9999', '5000000000', true),"
                       " (localtimestamp, 20, %1, 1, 'OI', false, '(88)99999-9999', '6000000000', true)").arg(usuario));
    auto consulta = [](const char *status, const char *nsu) {
        return soap(QStringLiteral("consultarRecarga"),
                    QStringLiteral("<codigoRetorno>00</codigoRetorno><recargas><Recarga><status>%1</status>"
                                   "<nsuHost>%2</nsuHost><numeroTelefone>88999999999</numeroTelefone>"
                                   "<dataAutorizacao>2019-05-10T14:33:12</dataAutorizacao></Recarga></recargas>")
                        .arg(QString::fromLatin1(status), QString::fromLatin1(nsu)));
    };
    QStringList vistos;
    // The callback shows the status and its result is the user's decision: true asks for the
    // top-up to be undone. Here it agrees to that for a pending one and declines for the rest.
    s.MostraStatus = [&](const QString &nsu, const QString &status, const QString &fone) {
        vistos << nsu + QLatin1Char('|') + status + QLatin1Char('|') + fone;
        return status.contains(QStringLiteral("Pendente"));
    };
    peer.responde(QStringLiteral("consultarRecarga"), consulta("Efetivada", "5000000000"));
    s.VerificaStatus(5000000000LL, QStringLiteral("88999999999"));
    EXPECT_EQ(vistos.value(0), QStringLiteral("5000000000|Efetivada|(88) 999999999"));
    // A completed top-up keeps its launch and loses the mark, so it no longer counts as waiting.
    EXPECT_FALSE(ownerValue("select flAguardaConfirmacao from cardLancamento where cdNsuLote = '5000000000'").toBool());

    peer.responde(QStringLiteral("consultarRecarga"), consulta("Pendente", "6000000000"));
    // The cancellation answer is queued together with the query, since VerificaStatus sends both
    // within one call when the callback returns true.
    peer.responde(QStringLiteral("cancelarRecarga"), soap(QStringLiteral("cancelarRecarga"),
                                                          QStringLiteral("<codigoRetorno>0</codigoRetorno><statusRecarga>3</statusRecarga>")));
    s.VerificaStatus(6000000000LL, QStringLiteral("88999999999"));
    // Status 3 is shown here by its stored text, whereas Cancela shows the number.
    EXPECT_EQ(av.ultimo, QStringLiteral("Sucesso\nCancelada"));
    EXPECT_EQ(n("select count(*) from cardLancamento where cdNsuLote = '6000000000'"), 0);
    const auto canc = membros(peer.soapDe(QStringLiteral("cancelarRecarga")).value(0));
    // This path sends the date as the query returned it, in full, while Cancela cuts it to the
    // hour. The two formats must not be merged without checking what the service takes.
    EXPECT_EQ(valor(canc, QStringLiteral("data")), QStringLiteral("2019-05-10T14:33:12"));

    peer.responde(QStringLiteral("consultarRecarga"), soap(QStringLiteral("consultarRecarga"), QStringLiteral("<codigoRetorno>99</codigoRetorno>")));
    // Return code 99 comes without any record, so nothing is shown through the callback and the
    // notice says that the top-up was not found.
    s.VerificaStatus(1, QStringLiteral("88999999999"));
    EXPECT_EQ(av.ultimo, QStringLiteral("Recarga Não Encontrada na Rede Trel"));
}

TEST_F(RecargasRedeTrel, ProcedimentosConferemNoServidor)
{
    // As the attendant the NSU must be a 64-bit number, the branch the user's, the sale booked once.
    auto chama = [&](const QString &nsu, int filial) {
        // The procedure answers 1 for a booking and -1 for a refusal. A null result would read as
        // 0 and match neither, so it cannot pass for one of them.
        return db::Volte(QStringLiteral("select p_Retorno from SPIcardLancamento4(null, null, 15, 0, :f, 'OI', false,"
                                        " '(88)99999-9999', :n, '', null)"),
                         QStringLiteral("p_Retorno"), {{QStringLiteral("n"), nsu}, {QStringLiteral("f"), filial}}, QVariant())
            .toInt();
    };
    EXPECT_EQ(chama(QStringLiteral("12a"), 1), -1);
    // Twenty nines are all digits but exceed 9223372036854775807, the largest 64-bit integer, so a
    // check for digits alone would let this through.
    EXPECT_EQ(chama(QStringLiteral("99999999999999999999"), 1), -1);
    EXPECT_EQ(chama(QStringLiteral("5000000000"), 2), -1);   // another branch
    // The refused calls before this one left no row behind; otherwise this same NSU would already
    // count as booked.
    EXPECT_EQ(chama(QStringLiteral("5000000000"), 1), 1);
    EXPECT_EQ(chama(QStringLiteral("5000000000"), 1), -1);   // booked once
    // The token is written only for a machine of the user's branch.
    sql("insert into anMaquinaRedetrel (idFilial, cdMAC) values (2, 'OUTRA-MAQ')");
    // The machine exists but belongs to branch 2, so the refusal is about the branch and not about
    // an unknown machine.
    EXPECT_EQ(db::Volte(QStringLiteral("select p_Retorno from SPUanMaquinaRedetrel('OUTRA-MAQ', 'X')"), QStringLiteral("p_Retorno"),
                        {}, QVariant()).toInt(), -1);
    // The SOAP password reaches only a holder of the SOAP code.
    entraComo(602, QStringLiteral("SORV"), {114000035});
    // The new user gets the same branch, so that the empty passwords below can be put down to the
    // missing code and not to the branch.
    sql("update segUsuario set idFilial = 1 where idPessoa = 602");
    const recargas::CredencialRV cr = recargas::LeCredencial(1);
    // The reading itself does not fail for such a user; the passwords just come back empty.
    EXPECT_TRUE(cr.cdSenhaRT.isEmpty());
    EXPECT_TRUE(cr.cdSenhaRV.isEmpty());
}

// ---------------------------------------------------------------- the form-post service

TEST_F(RecargasRedeTrel, FormPostPinSemTransacaoECodigosDeCompra)
{
    using namespace formpost;
    // The products are made from the operators by one select: GOOGLE, which sells PINs, gets GP30
    // at 30, and TIM gets TIM15 at 15.
    sql("insert into cardOperadora (nmOperadora, flPIN) values ('GOOGLE', true);"
        " insert into cardOperadora (nmOperadora, flRecarga) values ('TIM', true);"
        " insert into cardProdutos (idOperadora, cdProduto, nmProduto, vlProduto, flPIN)"
        " select idOperadora, case when flPIN then 'GP30' else 'TIM15' end, 'P', case when flPIN then 30 else 15 end, flPIN"
        "   from cardOperadora");
    const recargas::CredencialRV cr = recargas::LeCredencial(1);
    TClienteFormPost cli(peer.urlForm(), cfg);
    TAvisosGuardados av;
    TVendaFormPost venda(cli, Credenciais{cr.nmLojaRV, cr.nmLoginRV, cr.cdSenhaRV}, av);
    // Builds an order by operator name with the first product of that operator. An unknown name
    // would leave the default operator. Phone and state are filled for both kinds of sale.
    auto pedido = [&](const QString &op) {
        Pedido p;
        for (const auto &o : recargas::Operadoras())
            if (o.nmOperadora == op)
                p.operadora = o;
        p.produto = recargas::Produtos(p.operadora.idOperadora).value(0);
        p.numero = QStringLiteral("(84)99999-1234");
        p.uf = QStringLiteral("RN");
        p.idUsuario = usuario;
        p.idFilial = 1;
        return p;
    };
    QStringList aceita{QStringLiteral("<codigoTransacao>1</codigoTransacao>"), QString(), QString(),
                       QStringLiteral("<cod_online>RV100</cod_online>")};
    for (int i = 0; i < 5; ++i)
        aceita << QString();
    aceita << QStringLiteral("<pin>1234-5678</pin>") << QStringLiteral("<lote>L1</lote>") << QStringLiteral("<serie>S1</serie>")
           << QStringLiteral("<mensagem>PIN ok</mensagem>") << QStringLiteral("<nsu>N1</nsu>");
    // The peer picks its answer by transaction number. Here 3 sells a PIN, 5 is the phone top-up
    // and 7 closes the purchase.
    peer.responde(QStringLiteral("3"), aceita.join(QLatin1Char('\n')).toUtf8());
    peer.responde(QStringLiteral("7"), "<codigoTransacao>9</codigoTransacao>");
    EXPECT_TRUE(venda.Vende(pedido(QStringLiteral("GOOGLE"))));
    const auto t3 = peer.formDe(QStringLiteral("3")).value(0);
    EXPECT_EQ(t3.value(QStringLiteral("uf_terminal")), QStringLiteral("RN"));
    EXPECT_EQ(t3.value(QStringLiteral("senha_primaria")), QStringLiteral("senha-rv"));
    EXPECT_EQ(t3.value(QStringLiteral("versao")), QStringLiteral("3.96"));
    // Transaction 7 must carry the purchase code drawn for this sale, since that code links it to
    // the transaction 3 that it confirms.
    EXPECT_EQ(peer.formDe(QStringLiteral("7")).value(0).value(QStringLiteral("compra")), QString::number(venda.compra()));
    // For a PIN sale the phone column holds the PIN, and the batch column joins batch and series
    // with a slash. The flag is false because transaction 7 was answered.
    EXPECT_EQ(ownerValue(QStringLiteral("select nnFonePIN || '|' || cdNsuLote || '|' || cdRV || '|' || flAguardaConfirmacao"
                                        " from cardLancamento where idLancamento = %1").arg(venda.idLancamento())).toString(),
              QStringLiteral("1234-5678|L1/S1|RV100|false"));

    // No <codigoTransacao>: nothing booked and no transaction 7.
    peer.responde(QStringLiteral("5"), "<html>manutencao</html>");
    EXPECT_FALSE(venda.Vende(pedido(QStringLiteral("TIM"))));
    EXPECT_TRUE(av.erro.startsWith(QStringLiteral("ERRO\nRECARGA NÃO EFETUADA!\n")));
    // The single transaction 7 is that of the PIN sale above; the failed top-up must not add one.
    EXPECT_EQ(peer.formDe(QStringLiteral("7")).size(), 1);
    EXPECT_EQ(n("select count(*) from cardLancamento"), 1);
    // The phone goes without area code and hyphen: (84)99999-1234 is sent as 999991234.
    EXPECT_EQ(peer.formDe(QStringLiteral("5")).value(0).value(QStringLiteral("fone")), QStringLiteral("999991234"));

    // Two connections draw different purchase codes; a code never drawn is refused by the booking.
    const int a = NovaCompra();
    // PostgreSQL does not hand the same sequence value to two connections, even when one of them
    // rolls back, so the codes stay distinct without a lock.
    const int b = ownerValue("select nextval('SEQ_CodigoCompraRecarga')").toInt();
    EXPECT_NE(a, b);
    // b is the last code drawn, so b + 1000 lies beyond the sequence and the procedure refuses it.
    EXPECT_EQ(db::Volte(QStringLiteral("select p_Retorno from SPIcardLancamentoRV(null, 15, 0, 1, 'TIM', false, 'x',"
                                       " :c, 'RV7', 'n', 'm')"),
                        QStringLiteral("p_Retorno"), {{QStringLiteral("c"), b + 1000}}, QVariant())
                  .toInt(),
              -1);

    // Checks of the window.
    EXPECT_EQ(ChecaVenda(pedido(QStringLiteral("TIM")).operadora, true, false, QStringLiteral("(84)38881-1234"), false),
              QStringLiteral("O número deve Se Iniciar com o Prefixo 9!"));
    // With a PIN operator the empty phone raises no complaint; the state is what is asked for.
    EXPECT_EQ(ChecaVenda(pedido(QStringLiteral("GOOGLE")).operadora, true, false, QString(), false),
              QStringLiteral("Informe O Estado de Utilização!"));
}

TEST_F(RecargasRedeTrel, FormPostPendentesEStatus)
{
    using namespace formpost;
    const recargas::CredencialRV cr = recargas::LeCredencial(1);
    const Credenciais cred{cr.nmLojaRV, cr.nmLoginRV, cr.cdSenhaRV};
    TClienteFormPost cli(peer.urlForm(), cfg);
    TAvisosGuardados av;
    const QDate hoje = ownerValue(QStringLiteral("select current_date")).toDate();
    // Moving the sequence to 50 puts purchase code 41 among those already drawn, as the row is
    // inserted directly and not through a sale.
    sql(QStringLiteral("select setval('SEQ_CodigoCompraRecarga', 50);"
                       "insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento,"
                       " nmOperadora, flPIN, nnFonePIN, cdCompraRV, cdRV, flAguardaConfirmacao) values"
                       " (localtimestamp, 15, %1, 1, 'TIM', false, '(84)99999-1234', 41, 'RV41', true)").arg(usuario));
    QList<LinhaPendente> linhas;
    peer.responde(QStringLiteral("8"), QStringList(7, QStringLiteral("<x/>")).join(QLatin1Char('\n')).toUtf8());
    // An answer with just the seven head lines returns false with a notice, so the caller has no
    // list to open.
    EXPECT_FALSE(Pendentes(cli, cred, usuario, hoje, linhas, av));
    EXPECT_EQ(av.ultimo, QStringLiteral("Sem Recargas Pendentes"));
    QStringList pend(7, QStringLiteral("<x/>"));
    pend << QStringLiteral("<codigoTransacao>1</codigoTransacao><Pendente>S</Pendente>") << QString() << QStringLiteral("<compra>41</compra>");
    peer.responde(QStringLiteral("8"), pend.join(QLatin1Char('\n')).toUtf8());
    EXPECT_TRUE(Pendentes(cli, cred, usuario, hoje, linhas, av));
    // The service sends the purchase code alone; the rest of the line comes from the local launch
    // with that code.
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(peer.formDe(QStringLiteral("8")).value(0).value(QStringLiteral("dataConsulta")), hoje.toString(QStringLiteral("yyyyMMdd")));

    // Status pending, undone: the launch removed.
    TVendaFormPost venda(cli, cred, av);
    // Returning true for a pending status asks for the undo, as in the callback of the SOAP
    // session.
    venda.MostraStatus = [](const QString &, const QString &status, const QString &) {
        return status.contains(QStringLiteral("Pendente"));
    };
    peer.responde(QStringLiteral("6"), "<codigoTransacao>1</codigoTransacao>\n\n\n<status>2</status>");
    peer.responde(QStringLiteral("7"), "<codigoTransacao>1</codigoTransacao>");
    venda.VerificaStatus(linhas.at(0).idLancamento, usuario);
    EXPECT_EQ(av.ultimo, QStringLiteral("MENSAGEM!\nRecarga Cancelada com Sucesso!"));
    // Transaction 7 serves the undo as well as the confirmation, and in the undo cod_retorno is 1.
    EXPECT_EQ(peer.formDe(QStringLiteral("7")).value(0).value(QStringLiteral("cod_retorno")), QStringLiteral("1"));
    EXPECT_EQ(n("select count(*) from cardLancamento"), 0);
}

TEST_F(RecargasRedeTrel, FormPostVendasDoDiaPorFilial)
{
    using namespace formpost;
    TClienteFormPost cli(peer.urlForm(), cfg);
    TAvisosGuardados av;
    // RV1 belongs to the branch asked for and RV2 to the other one; RV3, added to the answer
    // below, has no launch at all.
    sql(QStringLiteral("insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento,"
                       " nmOperadora, flPIN, cdRV) values (localtimestamp, 15, %1, 1, 'TIM', false, 'RV1'),"
                       " (localtimestamp, 20, %1, 2, 'TIM', false, 'RV2')").arg(usuario));
    QStringList r(7, QStringLiteral("<x/>"));
    // Appends one eight-line sale to the list captured by reference, after the seven head lines
    // already in it.
    auto venda = [&](const char *cod, const char *valor) {
        r << QStringLiteral("<venda>") << QStringLiteral("<codigo>%1</codigo>").arg(QString::fromLatin1(cod))
          << QStringLiteral("<operadora>TIM</operadora>") << QStringLiteral("<nsu>1</nsu>")
          << QStringLiteral("<valor>%1</valor>").arg(QString::fromLatin1(valor)) << QString()
          << QStringLiteral("<ddd>84</ddd>") << QStringLiteral("<fone>999990000</fone>");
    };
    venda("RV1", "15.00");
    venda("RV2", "20.00");
    venda("RV3", "12.50");
    peer.responde(QStringLiteral("15"), r.join(QLatin1Char('\n')).toUtf8());
    Vendas v;
    // The day asked for is fixed while the launches have the time of the run, so the sales are
    // matched by their code and not by date.
    ASSERT_TRUE(VendasDoDia(cli, Credenciais{QStringLiteral("LOJA1"), QStringLiteral("login1"), QStringLiteral("s")}, 1,
                            QDate(2026, 12, 16), v, av));
    ASSERT_EQ(v.linhas.size(), 3);
    EXPECT_FALSE(v.linhas.at(0).outraFilial);
    EXPECT_EQ(v.linhas.at(0).filial, QStringLiteral("MATRIZ"));
    EXPECT_TRUE(v.linhas.at(1).outraFilial);
    // "SIM" says that a launch exists, even in another branch. Only RV3, which has none, gets
    // "NÃO" and an unidentified branch.
    EXPECT_EQ(v.linhas.at(1).adm, QStringLiteral("SIM"));
    EXPECT_EQ(v.linhas.at(2).adm, QStringLiteral("NÃO"));
    EXPECT_EQ(v.linhas.at(2).filial, QStringLiteral("NÃO IDENTIFICADA"));
    EXPECT_TRUE(v.linhas.at(2).outraFilial);
    // The totals take in the branch's own sales alone: 15.00 out of the 47.50 that the three sales
    // add up to.
    EXPECT_EQ(v.qtdRecarga, 1);
    EXPECT_EQ(v.totalRecarga.formatado(), QStringLiteral("15,00"));
    EXPECT_EQ(v.linhas.at(0).telefone, QStringLiteral("(84)999990000"));
    const auto pedido = peer.formDe(QStringLiteral("15")).value(0);
    // The daily list sends version 3.94 and the PIN sale 3.96, so the version belongs to the
    // transaction and cannot be one shared constant.
    EXPECT_EQ(pedido.value(QStringLiteral("versao")), QStringLiteral("3.94"));
    EXPECT_EQ(pedido.value(QStringLiteral("dataConsulta")), QStringLiteral("20261216"));
}

// ---------------------------------------------------------------- manual launches

class LancamentoManualTeste : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'OUTRA')");
        // One item at one place of branch 1 with one unit, so a single chip sale is enough to
        // bring the stock to zero.
        sql("insert into estTipoMovimento (idTipoMovimento, nmMovimento) overriding system value values (12, 'SAÍDA');"
            " insert into estItem (nmItem) values ('CHIP');"
            " insert into estLocal (nmLocal, idFilial) values ('CHIPS MATRIZ', 1);"
            " insert into estItemLocal (idItem, idLocal, qtEstoque) select i.idItem, l.idLocal, 1 from estItem i, estLocal l");
        // Three kinds of operator: 5 has no item, 6 is tied to the chip at a fixed value of 10,
        // and 1 is on-line, which this branch may not launch by hand.
        sql("insert into anOperadora (idOPeradora, nmOPeradora, flOnline, idItem, vlItem) overriding system value"
            " select 5, 'AVULSA', false, null, null union all select 6, 'CHIP TIM', false, idItem, 10 from estItem"
            " union all select 1, 'OI', true, null, null");
        usuario = entraComo(701, QStringLiteral("LANCADOR"), {106040041});
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1").arg(usuario));
    }
    // Returns the operator as offered to branch 1. When it is not offered the result is a default
    // one with id 0, and the tests use that to check that it is missing.
    recargas::OperadoraManual op(int id)
    {
        for (const auto &o : recargas::OperadorasManuais(1))
            if (o.idOPeradora == id)
                return o;
        return {};
    }
    int n(const QString &s) { return ownerValue(s).toInt(); }
    int usuario = 0;
};

TEST_F(LancamentoManualTeste, LimiteDeDiasRetroativos)
{
    // Client checks, the 10th with a limit of 3.
    const QDate dia10(2026, 12, 10);
    // The limit includes its last day: the 10th less 3 is the 7th, which passes, and the 6th is
    // refused. An empty text means that the date is accepted.
    EXPECT_EQ(recargas::ChecaDataManual(QStringLiteral("07/12/2026"), dia10, 3), QString());
    EXPECT_EQ(recargas::ChecaDataManual(QStringLiteral("06/12/2026"), dia10, 3),
              QStringLiteral("Não é possível efetuar o Lançamento. A data Retroativa está além do limite."));
    EXPECT_EQ(recargas::ChecaDataManual(QStringLiteral("11/12/2026"), dia10, 3),
              QStringLiteral("A data da Venda Não pode Ser Maior que a Data Atual!"));
    // The 31st of February must be caught as an invalid date and not roll over into March.
    EXPECT_EQ(recargas::ChecaDataManual(QStringLiteral("31/02/2026"), dia10, 3), QStringLiteral("A data da Venda é inválida!"));

    // The server: the default, a dated branch row through its day, an undated one following the default.
    sql("insert into cntParametro (nmParametro, vlInteger) values ('Ondrela - LimitePadraoLancamentoRetroativo', 3)");
    EXPECT_EQ(recargas::LimiteRetroativo(1), 3);
    // In this row the days are in the text column, the branch is in the integer column and the
    // date is the last day on which it holds, today included. In the default row the integer is
    // the number of days.
    sql("insert into cntParametro (nmParametro, vlTexto, vlInteger, vlData) values"
        " ('Ondrela - qtDiasLancamentoRetroativo', '7', 1, current_date)");
    EXPECT_EQ(recargas::LimiteRetroativo(1), 7);
    sql("update cntParametro set vlData = current_date - 1 where vlInteger = 1");
    EXPECT_EQ(recargas::LimiteRetroativo(1), 3);
    sql("update cntParametro set vlData = null where vlInteger = 1");
    // A row without a date gives 3, the default, and not its own 7.
    EXPECT_EQ(recargas::LimiteRetroativo(1), 3);

    // The procedure judges the date by the database clock, so the offsets below are counted from
    // the same day.
    const QDate hoje = ownerValue(QStringLiteral("select current_date")).toDate();
    TAvisosGuardados av;
    const auto avulsa = op(5);
    // The limit is now 3, so three days back is the last accepted day and four is the first
    // refused.
    EXPECT_TRUE(recargas::LancaManual(hoje.addDays(-3), avulsa, util::Dinheiro::reais(12), 1, av).ok);
    EXPECT_FALSE(recargas::LancaManual(hoje.addDays(-4), avulsa, util::Dinheiro::reais(12), 1, av).ok);
    EXPECT_EQ(av.erro, QStringLiteral("Não é possível efetuar o Lançamento. A data Retroativa está além do limite."));
    EXPECT_FALSE(recargas::LancaManual(hoje.addDays(1), avulsa, util::Dinheiro::reais(12), 1, av).ok);
    EXPECT_EQ(av.erro, QStringLiteral("A data da Venda Não pode Ser Maior que a Data Atual!"));
    // Just the launch of three days ago was booked; the two refusals left no row.
    EXPECT_EQ(n("select count(*) from cardLancamento"), 1);
    // Reading the limit and launching must not fill in the date of the branch row.
    EXPECT_EQ(ownerValue("select vlData is null from cntParametro where vlInteger = 1").toBool(), true);

    // The branch may not launch on-line operators: neither offered nor accepted.
    EXPECT_EQ(op(1).idOPeradora, 0);
    // The operator is built by hand because op cannot return it, and this way the call gets to the
    // check made when launching.
    recargas::OperadoraManual oi;
    oi.idOPeradora = 1;
    oi.nmOPeradora = QStringLiteral("OI");
    EXPECT_FALSE(recargas::LancaManual(hoje, oi, util::Dinheiro::reais(12), 1, av).ok);
    // Nor the old entry for a chip movement.
    EXPECT_EQ(db::Volte(QStringLiteral("select p_Retorno from SPIcardLancamento(current_date, 10, 0, 1, 'AVULSA', 1)"),
                        QStringLiteral("p_Retorno"), {}, QVariant()).toInt(),
              -1);
}

TEST_F(LancamentoManualTeste, ChipUmaSaidaTudoOuNada)
{
    const QDate hoje = ownerValue(QStringLiteral("select current_date")).toDate();
    TAvisosGuardados av;
    const auto chip = op(6);
    // If the operator were not offered, op would return a default one and the refusals below would
    // be tested for the wrong reason.
    ASSERT_TRUE(chip.chip);
    // Without estUsuarioLocal: the refusal naming the branch.
    EXPECT_FALSE(recargas::LancaManual(hoje, chip, util::Dinheiro::reais(1), 1, av).ok);
    EXPECT_TRUE(av.erro.startsWith(QStringLiteral("Não Foi Encontrato CHIP Cadastrado para sua Filial")));
    // The name comes from the branch row, so the text changes with the branch and the start and
    // end are compared apart.
    EXPECT_TRUE(av.erro.endsWith(QStringLiteral("A Filial é : MATRIZ")));

    sql(QStringLiteral("insert into estUsuarioLocal (idUsuario, idLocal) select %1, idLocal from estLocal").arg(usuario));
    // A forced failure after the movement: nothing stays.
    sql("create or replace function falhaLancamento() returns trigger language plpgsql as"
        " $$ begin raise exception 'falha forçada'; end $$;"
        " create trigger tr_falha after insert on cardLancamento for each row execute function falhaLancamento()");
    // The trigger fires after the insert, when the stock and the movement have already been
    // written. Its exception must undo the three together, which holds only while they share one
    // transaction.
    EXPECT_FALSE(recargas::LancaManual(hoje, chip, util::Dinheiro::reais(1), 1, av).ok);
    EXPECT_TRUE(av.erro.startsWith(QStringLiteral("Erro Ao Efeturar o Lançamento!")));
    EXPECT_EQ(n("select qtEstoque from estItemLocal"), 1);
    EXPECT_EQ(n("select count(*) from estMovimento"), 0);
    EXPECT_EQ(n("select count(*) from cardLancamento"), 0);
    // The trigger has to go before the next launch, which must succeed; the function left behind
    // does nothing without it.
    sql("drop trigger tr_falha on cardLancamento");

    // One chip: the launch at the fixed value, one movement, stock 0 and the zero warning.
    const auto r = recargas::LancaManual(hoje, chip, util::Dinheiro::reais(1), 1, av);
    ASSERT_TRUE(r.ok) << av.erro.toStdString();
    EXPECT_EQ(n("select qtEstoque from estItemLocal"), 0);
    // The call passed 1 as the value and 10.00 is stored: for a chip the operator's fixed value
    // wins. The last part checks that the launch points to its stock movement.
    EXPECT_EQ(ownerValue(QStringLiteral("select vlLancamento || '|' || nmOperadora || '|' || (idMovimento is not null)"
                                        " from cardLancamento")).toString(),
              QStringLiteral("10.00|CHIP TIM|true"));
    EXPECT_EQ(ownerValue("select dsMovimento || '|' || qtMovimento::integer || '|' || idTipoMovimento from estMovimento").toString(),
              QStringLiteral("VENDA: CHIP TIM|1|12"));
    // The warning is built from the result of the launch, which must therefore carry the stock
    // left after the sale.
    EXPECT_EQ(recargas::AvisoEstoqueChip(r),
              QStringLiteral("Seu Estoque de CHIP Chegou a ZERO!\nEntre em Contato com a TAVORO NEGÓCIO e Solicite a Reposição de Estoque!"));
    // Then refused with the quantity.
    EXPECT_FALSE(recargas::LancaManual(hoje, chip, util::Dinheiro::reais(1), 1, av).ok);
    // The refusal comes before anything is written, so the stock does not go below zero and the
    // single launch stays alone.
    EXPECT_TRUE(av.erro.endsWith(QStringLiteral("A Qtd. Atual é de: 0")));
    EXPECT_EQ(n("select count(*) from cardLancamento"), 1);
}
