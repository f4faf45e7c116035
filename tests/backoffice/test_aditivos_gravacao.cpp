// The add-on save: the adhesion invoice with one line per service, written once per request (also on the
// first correction of a request stored without one), born settled when no adhesion is charged, the
// registry completed only where empty, alteration and exclusion as requests of their own; the person and
// fee candidates.
#include "tests/backoffice/FixtureAditivos.h"
#include "core/db/DbError.h"

using namespace backoffice;

class GravacaoAditivo : public testsupport::FixtureAditivos {
protected:
    // A stored inclusion request of 801 without invoice, rejected with return: ready to be corrected.
    int inclusaoRejeitadaSemFatura()
    {
        return solicitacao(10, QStringLiteral(
            "insert into cpdAditivo (idContrato, idSolicitacao, idServico, idFuncionario, dtAdesao, dtCarencia, flInclusao)"
            " values (501, %1, 801, 60, '2024-01-10', '2024-04-09', true);"
            "insert into cpdRejeicao (idSolicitacao, dsRejeicao, flRetorno) values (%1, 'faltou a ficha', true);"));
    }
    void rejeitaDeNovo(int id)
    {
        sql(QStringLiteral("update cpdSolicitacao set dtRetorno = null where idSolicitacao = %1;"
                           "insert into cpdRejeicao (idSolicitacao, dsRejeicao, flRetorno) values (%1, 'de novo', true);").arg(id));
    }
};

TEST_F(GravacaoAditivo, FaturaDeAdesaoComUmaLinhaPorServico)
{
    struct Caso {
        const char *nome;
        int removidas;              // persons taken off the insurance before saving
        const char *total, *linhas;
    };
    for (const Caso &x : {Caso{"three persons", 0, "115.00", "25.00,90.00"}, Caso{"one person removed first", 1, "85.00", "25.00,60.00"}}) {
        sql(QStringLiteral("delete from cpdAditivoDependenteCobrancaIndividual; delete from cpdAditivo; delete from cntServicoFatura;"
                           "delete from cntFatura; delete from cpdSolicitacao;"));
        DadosSolicitacao d = inclusao();
        ASSERT_EQ(d.aditivo.pessoas.size(), 3);
        EXPECT_EQ(d.aditivo.servicos[1].valor, util::Dinheiro::reais(90)) << x.nome;
        d.aditivo.pessoas.remove(0, x.removidas);
        aditivo::AlterarValorAdesaoAditivo(d.aditivo, &dm->ADOConnection1);
        const ContextoSolicitacao c = contexto(soInclusao());
        GravadorSolicitacao g(c, d);
        const QList<int> ids = g.setInsert();
        ASSERT_EQ(ids.size(), 1) << x.nome;
        EXPECT_EQ(conta("select count(*) from cpdSolicitacao where idOperacao = 10"), 1);
        EXPECT_EQ(ownerValue("select vlFatura::text || '|' || cdReferencia || '|' || idTipoFatura || '|' || (dtVencimento = current_date)"
                             "  || '|' || (dtPago is null) from cntFatura").toString(),
                  QStringLiteral("%1|001|14|true|true").arg(QString::fromLatin1(x.total)))
            << x.nome;
        EXPECT_EQ(ownerValue("select string_agg(vlServico::text, ',' order by vlServico) from cntServicoFatura").toString(),
                  QString::fromLatin1(x.linhas)) << x.nome;
        EXPECT_EQ(conta("select count(*) from cpdAditivo A join cntFatura F on F.idFatura = A.idFatura"
                        " where A.flInclusao and A.idSolicitacao = :s", {{"s", ids[0]}}), 2) << x.nome;
        EXPECT_EQ(conta("select count(*) from cpdAditivoDependenteCobrancaIndividual where idServico = 802 and flAsseguradoG36"),
                  3 - x.removidas) << x.nome;
    }
}

TEST_F(GravacaoAditivo, NasceQuitadaQuandoAdesaoNaoECobrada)
{
    sql(QStringLiteral("insert into comRegraAdesaoVenda (idCargo, idFormaPagamento, flGerar) values (7, 4, false);"));
    // Choosing the seller alone still charges (no rule for "any method"); the method decides.
    EXPECT_TRUE(aditivo::GeraAdesao(&dm->ADOConnection1, 60, 0, 0));
    EXPECT_FALSE(aditivo::GeraAdesao(&dm->ADOConnection1, 60, 4, 1));
    DadosSolicitacao d = inclusao();
    d.aditivo.formaPagamentoVisivel = true;
    d.aditivo.formaPagamento = 1;
    d.aditivo.idFormaPagamento = 4;
    GravadorSolicitacao g(contexto(soInclusao()), d);
    g.setInsert();
    EXPECT_EQ(ownerValue("select (dtPago is not null) || '|' || vlPago::text || '|' || idPessoaBaixa || '|' || vlFatura::text"
                         "  from cntFatura").toString(),
              QStringLiteral("true|0.00|9001|115.00"));
    EXPECT_EQ(conta("select count(*) from cpdAditivo where idFormaPagamento = 4"), 2);
}

TEST_F(GravacaoAditivo, FaturaNaPrimeiraCorrecaoEUmaSoVez)
{
    const int id = inclusaoRejeitadaSemFatura();
    FlagsSolicitacao f = soInclusao();
    ContextoSolicitacao c = contexto(f, 1);
    c.idSolicitacaoAlteracao = id;
    c.idOperacao = 10;
    DadosSolicitacao d;
    aditivo::Recarrega(d, c);
    ASSERT_EQ(d.aditivo.servicos.size(), 1);
    EXPECT_GT(d.aditivo.servicos[0].idCpdAditivo, 0);
    EXPECT_EQ(d.aditivo.idFaturaAdesao, 0);
    d.aditivo.servicos.append(servico(806, "TAXA DIVERSA", 6));
    {
        GravadorSolicitacao g(c, d);
        g.setUpdate();
    }
    EXPECT_EQ(conta("select count(*) from cntFatura"), 1);
    EXPECT_EQ(ownerValue("select vlFatura::text from cntFatura").toString(), QStringLiteral("31.00"));
    EXPECT_EQ(conta("select count(*) from cpdAditivo where idSolicitacao = :s and idFatura is not null", {{"s", id}}), 2)
        << "the stored row linked, the new one written with it";

    // Corrected again: the invoice stays the only one and every row keeps it.
    rejeitaDeNovo(id);
    DadosSolicitacao d2;
    aditivo::Recarrega(d2, c);
    EXPECT_GT(d2.aditivo.idFaturaAdesao, 0);
    EXPECT_EQ(d2.aditivo.servicos.size(), 2);
    GravadorSolicitacao g2(c, d2);
    g2.setUpdate();
    EXPECT_EQ(conta("select count(*) from cntFatura"), 1);
    EXPECT_EQ(conta("select count(distinct idFatura) from cpdAditivo where idSolicitacao = :s", {{"s", id}}), 1);
    EXPECT_EQ(conta("select count(*) from cpdAditivo where idSolicitacao = :s", {{"s", id}}), 2);
}

TEST_F(GravacaoAditivo, FalhaDaFaturaDesfazASolicitacao)
{
    // A user who may file requests but whose invoice the server refuses (a negative line) saves nothing.
    DadosSolicitacao d = inclusao();
    d.aditivo.servicos[0].valor = util::Dinheiro::reais(-5);
    GravadorSolicitacao g(contexto(soInclusao()), d);
    EXPECT_THROW(g.setInsert(), db::DbError);
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao"), 0);
    EXPECT_EQ(conta("select count(*) from cntFatura"), 0);
}

TEST_F(GravacaoAditivo, CadastroCompletadoSoOndeVazio)
{
    sql(QStringLiteral("update tbgPessoa set dsEmail = null, cdFoneSMS = null where idPessoa = 703;"
                       "update tbgPessoaFisica set cdRG = '999' where idPessoa = 703;"));
    DadosSolicitacao d;
    d.aditivo.servicos = {servico(803, "TELEMEDICINA", 10, true, false, true)};
    aditivo::MontaDadosPessoaServicoIndividual(d.aditivo, &dm->ADOConnection1, {703}, 803, false, true);
    ASSERT_EQ(d.aditivo.pessoas.size(), 1);
    EXPECT_EQ(d.aditivo.pessoas[0].completo, QStringLiteral("0")) << "no phone nor e-mail";
    // What the data dialog gave back: a contact, and other values where the registry already has some.
    PessoaAditivo &p = d.aditivo.pessoas[0];
    p.foneSMS = QStringLiteral("85987654321");
    p.email = QStringLiteral("ana@exemplo.com");
    p.cpf = QStringLiteral("529.982.247-25");
    p.rg = QStringLiteral("123");
    aditivo::AlterarValorAdesaoAditivo(d.aditivo, &dm->ADOConnection1);
    GravadorSolicitacao g(contexto(soInclusao()), d);
    g.setInsert();
    EXPECT_EQ(ownerValue("select P.cdFoneSMS || '|' || P.dsEmail || '|' || F.cdCPF || '|' || F.cdRG"
                         "  from tbgPessoa P join tbgPessoaFisica F using (idPessoa) where idPessoa = 703").toString(),
              QStringLiteral("85987654321|ana@exemplo.com|11144477735|999"));
    // A person complete for a service that is neither insurance nor telemedicine is never written back.
    EXPECT_EQ(aditivo::MarcaCompleto(false, false, QString(), QString(), QString(), QString(), QString()), QStringLiteral("1"));
    // On a reload an insurance also needs the RG.
    EXPECT_EQ(aditivo::MarcaCompleto(true, false, "52998224725", "01/01/1970", "", "", "", false), QStringLiteral("1"));
    EXPECT_EQ(aditivo::MarcaCompleto(true, false, "52998224725", "01/01/1970", "", "", "", true), QStringLiteral("0"));
}

TEST_F(GravacaoAditivo, AlteracaoEExclusaoSaoDuasSolicitacoes)
{
    FlagsSolicitacao f;
    f.flAditivoAlteracao = f.flAditivoExclusao = true;
    DadosSolicitacao d;
    d.aditivoAlteracao = {true, 1, 1, QStringLiteral("10/01/2024"), aditivo::Carencia(QDate(2024, 1, 10)).toString("dd/MM/yyyy"), 60,
                          804, 805, 0, QStringLiteral("10/01/2023"), QStringLiteral("10/04/2023"), QString(), QString()};
    d.aditivoExclusao.excluirTaxa = true;
    d.aditivoExclusao.servicos = {804};
    d.aditivoExclusao.arquivos = {{0, QStringLiteral("termo.pdf"), QStringLiteral("250101-termo.pdf"), QStringLiteral("1 KB")}};
    d.aditivoExclusao.anexos = {QStringLiteral("termo.pdf")};
    ASSERT_FALSE(VerificaCamposObrigatorioPorSolicitacao(d, contexto(f)).has_value());
    GravadorSolicitacao g(contexto(f), d);
    const QList<int> ids = g.setInsert();
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao where idOperacao = 10"), 2);
    EXPECT_EQ(ownerValue("select idServico || '>' || idServicoNovo || '|' || dtCarenciaNova || '|' || (idFuncionario is null)"
                         "  || '|' || idFuncionarioNovo from cpdAditivo where flAlteracao").toString(),
              QStringLiteral("804>805|2024-04-09|true|60"));
    EXPECT_EQ(conta("select count(*) from cpdAditivo where flExclusao and idServico = 804 and idFatura is null"
                    " and dtAdesao is null and idSolicitacao = :s", {{"s", ids[1]}}), 1);
    EXPECT_EQ(conta("select count(*) from cpdArquivoAditivo where idSolicitacao = :s", {{"s", ids[1]}}), 1);
    EXPECT_EQ(conta("select count(*) from cntFatura"), 0) << "no invoice for either";
    // The alteration reloads with its stored dates.
    ContextoSolicitacao c = contexto(f, 2);
    c.idOperacao = 10;
    c.idSolicitacaoAlteracao = ids[0];
    DadosSolicitacao r;
    aditivo::Recarrega(r, c);
    EXPECT_EQ(r.aditivoAlteracao.adesaoAtual, QStringLiteral("10/01/2023"));
    EXPECT_EQ(r.aditivoAlteracao.carencia, QStringLiteral("09/04/2024"));
    EXPECT_EQ(r.aditivoAlteracao.idServicoNovo, 805);
}

TEST_F(GravacaoAditivo, Candidatos)
{
    // Fees of one family: the first ten characters, apostrophe included, travel as a value.
    const auto novas = aditivo::CandidatasNovaTaxa(&dm->ADOConnection1, 804, QString::fromUtf8("TAXA D'AGUA ANTIGA"));
    ASSERT_EQ(novas.size(), 1);
    EXPECT_EQ(novas[0].first, 805);
    EXPECT_EQ(aditivo::TaxasDoContrato(&dm->ADOConnection1, 501).size(), 1);
    EXPECT_EQ(aditivo::Carencia(QDate(2024, 1, 10)), QDate(2024, 4, 9));
    // A person already listed for an insurance is not offered again; a holder of the service neither.
    sql(QStringLiteral("insert into cntServicoCliente (idContrato, idServico, idPessoa) values (501, 803, 702);"));
    DadosSolicitacao d = inclusao();
    d.aditivo.pessoas.remove(1, 2);   // only the first by name (ANA) listed
    const QList<int> fora = aditivo::RetornaIdsPessoasDependenteIndividualSeguro(d.aditivo);
    EXPECT_EQ(fora, QList<int>{703});
    QList<int> ids;
    for (const auto &p : aditivo::PessoasCandidatas(&dm->ADOConnection1, 501, 803, fora))
        ids << p.first;
    EXPECT_EQ(ids, QList<int>{701});
    // The persons holding a fee, for its exclusion.
    const auto donos = aditivo::PessoasDaTaxa(&dm->ADOConnection1, 501, 803);
    ASSERT_EQ(donos.size(), 1);
    EXPECT_EQ(donos[0].idPessoa, 702);
}

TEST_F(GravacaoAditivo, ServidorRecusaEscritasForaDoAditivoAberto)
{
    // The registry write-back needs the person on an open add-on request; a deletion is refused once the
    // invoice exists.
    db::StoredProc sp(QStringLiteral("SPUtbgPessoaFisica_Aditivo"), &dm->ADOConnection1);
    EXPECT_THROW(sp.executa({{"idPessoa", 703}, {"cdCPF", "52998224725"}, {"dtNascimento", QDate(2001, 1, 1)}, {"cdFoneSMS", QVariant()},
                             {"dsEmail", QVariant()}, {"cdRG", QVariant()}, {"nmUsuarioConectado", "x"},
                             {"Retorno", QVariant(), db::ParamDir::Out}}),
                 db::DbError);
    DadosSolicitacao d = inclusao();
    GravadorSolicitacao g(contexto(soInclusao()), d);
    g.setInsert();
    const int idAditivo = conta("select min(idCpdAditivo) from cpdAditivo");
    db::StoredProc del(QStringLiteral("SPDcpdAditivo"), &dm->ADOConnection1);
    try {
        del.executa({{"idCpdAditivo", idAditivo}, {"Retorno", QVariant(), db::ParamDir::Out}});
        ADD_FAILURE() << "deleted";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Já Existe Faruta Lançada"))) << e.message().toStdString();
    }
    EXPECT_EQ(conta("select count(*) from cpdAditivo"), 2);
}
