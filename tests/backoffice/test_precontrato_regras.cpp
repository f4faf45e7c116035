// Turning a sale into a contract: the refusals before the review, the values the contract window gets,
// the displayed names of the sale's files, the holder procedure and the tie of a sale to a contract.
#include "tests/backoffice/FixturePreContrato.h"
#include "backoffice/atendimento/ConversaoVenda.h"
#include "core/db/DbError.h"

#include <gtest/gtest.h>

using namespace atendimento;

// Covers the steps from a sale to a contract: first pure rules, then procedures that change the
// database. The rule tests fill a struct by hand and compare the answer, with no database
// involved. The others seed a sale with venda, which gives the request's id, and turn it into the
// sale's id with idVenda. They then call TitularDaVenda or LigaVendaAoContrato and read the stored
// rows back. In the refusal cases they also check that nothing was left behind.
TEST(RegrasConversaoVenda, RecusasNaOrdemDoAtendimento)
{
    struct Caso {
        const char *adesao, *pea, *exige;
        int efetivacao;
        QString esperado;
    };
    const QString renov = QStringLiteral("Não é Possivel Atender Essa Solicitação de Renovação!\r");
    const Caso casos[] = {
        // the adhesion comes first, whatever else is unpaid
        {"N", "N", "1", 0, QStringLiteral("Não é Possivel Atender um Pré-Contrato caso a Fatura de Adesão Não Tenha Sido Paga!")},
        // then the first invoices to bring up to date
        {"04/03/2026", "N", "1", 0, renov + QStringLiteral("As 3 Primeiras Fatura Não Tenha Sido Paga")},
        // then the effectuation invoice, only when the sale type requires it
        {"I", "S", "1", 0, renov + QStringLiteral("A Fatura de Efetivação Não se encontra Paga")},
        {"I", "S", "0", 0, QString()},
        {"04/03/2026", "I", "1", 1, QString()},
    };
    for (const Caso &c : casos) {
        TSituacaoVendaFila s;
        s.AdesaoPaga = QString::fromLatin1(c.adesao);
        s.PEAPaga = QString::fromLatin1(c.pea);
        s.flExigeBaixaEfetivacao = QString::fromLatin1(c.exige);
        s.QtdEfetivacaoPaga = c.efetivacao;
        // The operation name and the number of invoices go into the refusal text, giving Renovação
        // and the 3 in the expected messages.
        s.nmOperacao = QStringLiteral("Renovação");
        s.QtdFaturaAtualizar = QStringLiteral("3");
        EXPECT_EQ(RecusaAtendimentoVenda(s), c.esperado) << c.adesao << c.pea << c.exige;
    }
}

TEST(RegrasConversaoVenda, OperacoesDaVenda)
{
    // The operations that change an existing contract are not one range: 10 lies between them and
    // is not one.
    for (int op : {6, 7, 8, 9, 11})
        EXPECT_TRUE(VendaAlteraContrato(op)) << op;
    for (int op : {5, 10, 12})
        EXPECT_FALSE(VendaAlteraContrato(op)) << op;
    // Both arguments matter: 5 and 7 warn with 3, but 6 does not, and 5 stops warning when the
    // second value is 0.
    EXPECT_TRUE(AvisaConvenioEmpresa(5, 3));
    EXPECT_TRUE(AvisaConvenioEmpresa(7, 3));
    EXPECT_FALSE(AvisaConvenioEmpresa(6, 3));
    EXPECT_FALSE(AvisaConvenioEmpresa(5, 0));
}

TEST(RegrasConversaoVenda, PreparoDoContratoDaVenda)
{
    TVendaContrato v;
    // The seconds are there to show that the time is cut and not rounded: 09:35:50 gives 09:35.
    v.dtVenda = QDateTime(QDate(2026, 3, 4), QTime(9, 35, 50));
    v.nnDiaPgto = 10;
    v.nnAssinaturaEletronica = 2;
    v.flGeraBoleto = true;
    v.cdContrato = QStringLiteral(" 1234 ");
    v.dsOBS = QStringLiteral("  obs  ");
    TPreparoContrato p = PreparaContrato(v, 5);
    EXPECT_EQ(p.dtAdesao, QStringLiteral("04/03/2026"));
    EXPECT_EQ(p.hora, QStringLiteral("09:35"));
    // The due day becomes a zero-based position, so day 10 gives 9, while the signature value 2 is
    // passed on unchanged.
    EXPECT_EQ(p.idxVencimento, 9);
    EXPECT_EQ(p.idxAssinatura, 2);
    EXPECT_TRUE(p.boleto);
    EXPECT_FALSE(p.renovacao);
    EXPECT_FALSE(p.zeraCarencia);
    // Without a promotion the end of the waiting period stays empty and is not filled with the
    // sale date.
    EXPECT_TRUE(p.dtCarencia.isEmpty());
    EXPECT_EQ(p.cdContrato, QStringLiteral("1234"));
    EXPECT_EQ(p.dsObservacao, QStringLiteral("obs"));

    // A promotion that zeroes the waiting period: it ends on the sale date.
    v.QtdZeraCarencia = 1;
    // The same sale is reused, so values set earlier stay in force; operation 7 now marks a
    // renewal, which 5 did not.
    p = PreparaContrato(v, 7);
    EXPECT_TRUE(p.renovacao);
    EXPECT_TRUE(p.zeraCarencia);
    EXPECT_EQ(p.dtCarencia, QStringLiteral("04/03/2026"));
    // A reduced one: the sale date plus its days.
    v.flCarenciaReduzida = true;
    v.nnQtdDias = 30;
    // From 4 March, 27 days reach 31 March and the other 3 give 3 April. QtdZeraCarencia is still
    // 1, so the reduced period takes precedence over the zeroed one.
    EXPECT_EQ(PreparaContrato(v, 9).dtCarencia, QStringLiteral("03/04/2026"));
    // No due day on the sale: the window keeps its own.
    v.nnDiaPgto = 0;
    EXPECT_EQ(PreparaContrato(v, 5).idxVencimento, -1);
}

TEST(RegrasConversaoVenda, NomeExibidoDosArquivos)
{
    // The leading digits and their dash are dropped, and so are blanks around the name. From an
    // address only the last path segment is kept, with %20 turned back into a space; accents and
    // inner spaces stay.
    const QPair<QString, QString> casos[] = {
        {QStringLiteral("250101120000123-rg.pdf"), QStringLiteral("rg.pdf")},
        {QStringLiteral("  250101120000123-ficha de adesão.jpg  "), QStringLiteral("ficha de adesão.jpg")},
        {QStringLiteral("https://arquivos.exemplo/ArquivosAnexados/ficha%20assinada.pdf"), QStringLiteral("ficha assinada.pdf")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NomeExibidoArquivoVenda(c.first), c.second) << c.first.toStdString();
}

// ---------------------------------------------------------------- the holder procedure

class TitularDaVendaTest : public testsupport::FixturePreContrato {};

TEST_F(TitularDaVendaTest, CpfCadastradoGuardaOsCamposPreenchidos)
{
    // Column names and values pair up by position. The CPF is the one of person 701, and the other
    // values differ from what is registered or fill a gap in it.
    const int s = venda(5, QStringLiteral("cdCPF, cdTelefones, dsEmail, cdRG, dsApelido, dtNascimento, flPessoaFisica"),
                        QStringLiteral("'529.982.247-25', '(99) 9999-9999', 'novo@exemplo.com', '7654321', 'OUTRO', '1999-09-09', true"));
    EXPECT_EQ(TitularDaVenda(idVenda(s)), 701);
    // Filled fields kept; empty ones completed from the sale.
    EXPECT_EQ(ownerValue(QStringLiteral("select cdTelefones from tbgPessoa where idPessoa = 701")).toString(), QStringLiteral("(11) 1111-1111"));
    // The registered person had no e-mail, so the sale's is taken; the RG below is completed in
    // the same way.
    EXPECT_EQ(ownerValue(QStringLiteral("select dsEmail from tbgPessoa where idPessoa = 701")).toString(), QStringLiteral("novo@exemplo.com"));
    EXPECT_EQ(ownerValue(QStringLiteral("select dsApelido from tbgPessoaFisica where idPessoa = 701")).toString(), QStringLiteral("MARIA"));
    EXPECT_EQ(ownerValue(QStringLiteral("select cdRG from tbgPessoaFisica where idPessoa = 701")).toString(), QStringLiteral("7654321"));
    // The sale brought 1999-09-09, but a registered birth date is not overwritten.
    EXPECT_EQ(ownerValue(QStringLiteral("select dtNascimento from tbgPessoaFisica where idPessoa = 701")).toDate(), QDate(1970, 1, 1));
    // The person is recorded on the sale.
    EXPECT_EQ(conta(QStringLiteral("select idPessoa from comVenda where idSolicitacao = :s"), {{QStringLiteral("s"), s}}), 701);
}

TEST_F(TitularDaVendaTest, VendaSemCpfAtendidaDuasVezesFazUmaPessoa)
{
    // Without a CPF there is no document to search by, so a second call can find the person only
    // through the id the first one recorded on the sale.
    const int s = venda(5, QStringLiteral("flPessoaFisica, idGenero"), QStringLiteral("true, 2"));
    const int antes = conta(QStringLiteral("select count(*) from tbgPessoa"));
    const int primeira = TitularDaVenda(idVenda(s));
    const int segunda = TitularDaVenda(idVenda(s));
    EXPECT_GT(primeira, 0);
    EXPECT_EQ(primeira, segunda);
    // Counted against the number before the two calls, which shows that the second one created
    // nobody.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgPessoa")), antes + 1);
    // A new natural person's sex is the sale's gender.
    EXPECT_EQ(ownerValue(QStringLiteral("select flMasculino || '|' || idGenero from tbgPessoaFisica where idPessoa = :p"), {{QStringLiteral("p"), primeira}}).toString(),
              QStringLiteral("false|2"));
    // The test gives no name for the client, so this is the one venda puts on the sale.
    EXPECT_EQ(ownerValue(QStringLiteral("select nmPessoa from tbgPessoa where idPessoa = :p"), {{QStringLiteral("p"), primeira}}).toString(),
              QStringLiteral("CLIENTE DA VENDA"));
}

TEST_F(TitularDaVendaTest, PessoaJuridicaPeloCnpjEntreAsJuridicas)
{
    // With flPessoaFisica false the number in cdCPF is treated as a CNPJ and looked up among the
    // legal persons.
    const int s = venda(5, QStringLiteral("cdCPF, flPessoaFisica"), QStringLiteral("'11222333000181', false"));
    EXPECT_EQ(TitularDaVenda(idVenda(s)), 801);
    // A CNPJ not registered: a legal person is created with it.
    const int s2 = venda(5, QStringLiteral("cdCPF, flPessoaFisica, dsApelido"), QStringLiteral("'11444777000161', false, 'RAZÃO NOVA'"));
    const int nova = TitularDaVenda(idVenda(s2));
    // The new CNPJ must not fall back on the legal person already registered.
    EXPECT_NE(nova, 801);
    EXPECT_EQ(ownerValue(QStringLiteral("select cdCNPJ || '|' || nmRazaoSocial from tbgPessoaJuridica where idPessoa = :p"),
                         {{QStringLiteral("p"), nova}}).toString(),
              QStringLiteral("11444777000161|RAZÃO NOVA"));
    // A legal person must get no natural-person row, or it would exist as both kinds.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgPessoaFisica where idPessoa = :p"), {{QStringLiteral("p"), nova}}), 0);
}

TEST_F(TitularDaVendaTest, PessoaGravadaNaVendaVemPrimeiro)
{
    // The sale carries both a document and a recorded person. The recorded id 801 decides,
    // whatever the document would lead to.
    const int s = venda(7, QStringLiteral("cdCPF, idPessoa"), QStringLiteral("'11144477735', 801"));
    EXPECT_EQ(TitularDaVenda(idVenda(s)), 801);
}

TEST_F(TitularDaVendaTest, SemOCodigoDaFilaNadaMuda)
{
    const int s = venda(5, QStringLiteral("flPessoaFisica"), QStringLiteral("true"));
    // The switch comes after the sale is seeded, so what is refused is the procedure and not the
    // preparation.
    entraComo(9002, QStringLiteral("semfila"), {});
    const int antes = conta(QStringLiteral("select count(*) from tbgPessoa"));
    EXPECT_THROW(TitularDaVenda(idVenda(s)), db::DbError);
    // Neither a person nor a link on the sale may remain after the refusal.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgPessoa")), antes);
    EXPECT_TRUE(ownerValue(QStringLiteral("select idPessoa from comVenda where idSolicitacao = :s"), {{QStringLiteral("s"), s}}).isNull());
}

// ---------------------------------------------------------------- a sale tied to a contract

class LigaVendaTest : public testsupport::FixturePreContrato {};

TEST_F(LigaVendaTest, TiposNaoOferecidosSaoRecusadosEOContratoLiga)
{
    const int v = idVenda(venda(5));
    // Contract 501 is a valid target, as the last call shows, so these refusals are due to the
    // type alone.
    for (int tipo : {114, 120, 3, 4})
        EXPECT_THROW(LigaVendaAoContrato(v, 501, tipo), db::DbError) << tipo;
    // The reverse case: type 2 is accepted, but there is no contract 999.
    EXPECT_THROW(LigaVendaAoContrato(v, 999, 2), db::DbError);
    // After five refused calls the sale still has the type it was created with.
    EXPECT_EQ(conta(QStringLiteral("select idTipoVenda from comVenda where idVenda = :v"), {{QStringLiteral("v"), v}}), 1);
    LigaVendaAoContrato(v, 501, 2);
    // The call takes the contract's id, 501, but the sale stores its number, 1001, and the new
    // type along with it.
    EXPECT_EQ(ownerValue(QStringLiteral("select cdContrato || '|' || idTipoVenda from comVenda where idVenda = :v"),
                         {{QStringLiteral("v"), v}}).toString(),
              QStringLiteral("1001|2"));
}

TEST_F(LigaVendaTest, SemOCodigoDaFilaRecusa)
{
    const int v = idVenda(venda(5));
    entraComo(9002, QStringLiteral("semfila"), {});
    // The arguments are the ones that succeed in the test before, so only the user's missing code
    // can cause the refusal.
    EXPECT_THROW(LigaVendaAoContrato(v, 501, 2), db::DbError);
    EXPECT_TRUE(ownerValue(QStringLiteral("select cdContrato from comVenda where idVenda = :v"), {{QStringLiteral("v"), v}}).isNull());
}
