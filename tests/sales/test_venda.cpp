// The sale record: its writes with their history, the rules of alteration, conclusion, deletion and
// activation, the list, and the payment form.
#include "tests/sales/FixtureVenda.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Consulta.h"
#include <QDebug>
#include "sales/venda/ListaVendas.h"

using namespace venda;

class Venda : public testsupport::FixtureVenda {
protected:
    void SetUp() override
    {
        FixtureVenda::SetUp();
        if (HasFatalFailure())
            return;
        entraComo(9001, QStringLiteral("vendedora"), codigosDaTela());
        sql("update segUsuario set idFilial = 1 where idPessoa = 9001");   // the sales' branch
    }

    struct CasoBusca {
        int por;
        const char *texto;
    };
    // The sales the user sees (`visiveis`, a condition on V) whose name, city or branch name holds the text:
    // what the list showed unpaged, ordered by name (the branch name: latest registered first).
    QList<int> vendasQueContem(const QString &visiveis, int por, const QString &texto)
    {
        QList<int> ids;
        auto q = db::NovaQuery(QStringLiteral("select V.idVenda from comVenda V left join tbgFilial F on F.idFilial = V.idFilial"
                                              " where (V.idPessoa is not null or V.cdCPF is not null)"
                                              " and (%1) and not V.flExcluida"
                                              " and %2 ilike '%' || :t || '%' order by %3")
                                   .arg(visiveis,
                                        por == lpCidade   ? QStringLiteral("V.nmCidade")
                                        : por == lpFilial ? QStringLiteral("F.nmFilial")
                                                          : QStringLiteral("V.nmCliente"),
                                        por == lpFilial ? QStringLiteral("V.dtRegistro desc, V.idVenda desc")
                                                        : QStringLiteral("V.nmCliente, V.idVenda")),
                               &ownerConnection(), {{QStringLiteral("t"), texto}});
        for (q->first(); !q->eof(); q->next())
            ids << q->field(0).asInteger();
        return ids;
    }
    // Each search's first `paginas` pages, as the list reads them, are the first of those sales.
    void conferePaginas(const QString &visiveis, const QList<CasoBusca> &casos, int paginas)
    {
        for (const CasoBusca &c : casos) {
            SCOPED_TRACE(c.texto);
            const QList<int> todas = vendasQueContem(visiveis, c.por, QString::fromUtf8(c.texto));
            for (int pagina = 1; pagina <= paginas; ++pagina) {
                FiltroLista f{false, 0, c.por, QString::fromUtf8(c.texto)};
                f.paginas = pagina;
                const ConsultaLista consulta = MontaQryVendas(*local, f);
                EXPECT_EQ(consulta.limite, pagina * PaginaBuscaVenda);
                db::Query q;
                q.setSQL(consulta.sql);
                q.bind(consulta.params);
                q.open();
                QList<int> lidas;
                for (q.first(); !q.eof(); q.next())
                    lidas << q.field(0).asInteger();
                EXPECT_EQ(lidas, todas.mid(0, pagina * PaginaBuscaVenda)) << "page " << pagina;
            }
        }
    }
};

TEST_F(Venda, FormaDePagamentoIdaEVolta)
{
    TVenda v(*local);
    for (int forma : {fpCarne, fpBoleto, fpDebitoAutomatico, fpDomicilio, fpRecorrente}) {
        DadosVenda d = vendaValida();
        d.formaPagamento = forma;
        const int id = v.Insere(d).idVenda;
        EXPECT_EQ(LeVenda(id).dados.formaPagamento, forma) << forma;
    }
    // Débito Automático stores only its flag, without account data.
    EXPECT_EQ(conta("select count(*) from comVenda where flGeraDebito and not flGeraBoleto and not flDomicilio"
                    " and not flGeraRecorrencia and cdContaBancoDebito is null"), 1);
}

TEST_F(Venda, InclusaoDaONumeroUnicoEGravaHistorico)
{
    sql("insert into comVenda (cdContrato, idTipoVenda, idFilial) values (1000000, 114, 1)");
    sql("select setval('seqcdContratoVenda', 1000)");   // the next numbers collide with the contract and the sale
    sql("insert into cntContrato (idContrato, cdContrato, idStatus, idTipo) overriding system value values (502, 1002, 1, 1)");
    TVenda v(*local);
    DadosVenda d = vendaValida();
    d.cdContrato = 777;   // ignored: the type does not demand a contract
    const ResultadoInsercao r = v.Insere(d);
    EXPECT_GT(r.idVenda, 0);
    EXPECT_EQ(r.cdContrato, 1003);
    EXPECT_EQ(historicos(r.cdContrato, historico::Cadastro), 1);
    const VendaGravada g = LeVenda(r.idVenda);
    EXPECT_EQ(g.dados.cdContrato, 1003);
    EXPECT_EQ(g.idUsuarioCadastro, 9001);
    // A type made on an existing contract keeps the typed number.
    d.idTipoVenda = 120;
    d.cdContrato = 1001;
    EXPECT_EQ(v.Insere(d).cdContrato, 1001);
}

TEST_F(Venda, AlteracaoMantemNumeroIndicacaoERegistro)
{
    sql("insert into comPromocaoIndicouGanhou (idPromocaoGanhou, nmPromocao, dtInicio, dtFinal) overriding system value"
        " values (7, 'INDIQUE', localtimestamp - interval '1 day', localtimestamp + interval '9 day')");
    TVenda v(*local);
    DadosVenda d = vendaValida();
    d.idContratoIndicacao = 501;
    d.idPromocaoIndicouGanhou = 7;
    const ResultadoInsercao r = v.Insere(d);
    sql(QStringLiteral("update comVenda set dtRegistro = dtRegistro - interval '3 day' where idVenda = %1").arg(r.idVenda));
    const QDateTime registro = LeVenda(r.idVenda).dtRegistro;

    d.idVenda = r.idVenda;
    d.cdContrato = 999999;
    d.idContratoIndicacao = 0;
    d.idPromocaoIndicouGanhou = 0;
    d.nmCliente = QStringLiteral("JOSE PEREIRA FILHO");
    v.Altera(d);
    const VendaGravada g = LeVenda(r.idVenda);
    EXPECT_EQ(g.dados.nmCliente, QStringLiteral("JOSE PEREIRA FILHO"));
    EXPECT_EQ(g.dados.cdContrato, r.cdContrato);
    EXPECT_EQ(g.dados.idContratoIndicacao, 501);
    EXPECT_EQ(g.dados.idPromocaoIndicouGanhou, 7);
    EXPECT_EQ(g.dtRegistro, registro);
    EXPECT_TRUE(g.dtAlteracao.isValid());
    EXPECT_EQ(historicos(r.cdContrato, historico::Edicao), 1);
}

TEST_F(Venda, AlteracaoRecusadaNaoDeixaHistorico)
{
    TVenda v(*local);
    DadosVenda d = vendaValida();
    const ResultadoInsercao r = v.Insere(d);
    const int idSolicitacao = v.Conclui(r.idVenda, 1);
    d.idVenda = r.idVenda;
    struct Caso {
        const char *estado;
        const char *mensagem;
    };
    for (const Caso &c : {Caso{"flAtendendo = true", "se Encontra em Atendimento"},
                          Caso{"dtAtendida = localtimestamp", "já foi Atendida pelo CPD"}}) {
        sql(QStringLiteral("update cpdSolicitacao set %1 where idSolicitacao = %2").arg(QLatin1String(c.estado)).arg(idSolicitacao));
        EXPECT_FALSE(MotivoRecusaAlteracao(*local, LeVenda(r.idVenda), false).isEmpty());
        try {
            v.Altera(d);
            ADD_FAILURE() << c.estado;
        } catch (const db::ProcedimentoRecusado &e) {
            EXPECT_TRUE(e.mensagemServidor().contains(QString::fromUtf8(c.mensagem))) << e.mensagemServidor().toStdString();
        }
        EXPECT_EQ(historicos(r.cdContrato, historico::Edicao), 0);
    }
}

TEST_F(Venda, AlteracaoDeContratoExistenteSoEmRetorno)
{
    TVenda v(*local);
    DadosVenda d = vendaValida();
    d.idTipoVenda = 120;
    d.cdContrato = 1001;
    const ResultadoInsercao r = v.Insere(d);
    const int idSolicitacao = v.Conclui(r.idVenda, 1);
    d.idVenda = r.idVenda;
    EXPECT_TRUE(MotivoRecusaAlteracao(*local, LeVenda(r.idVenda), false).contains(QStringLiteral("já foi cadastrado")));
    EXPECT_THROW(v.Altera(d), db::ProcedimentoRecusado);
    // Rejected with return: the branch corrects it.
    sql(QStringLiteral("insert into cpdRejeicao (idSolicitacao, flRetorno) values (%1, true)").arg(idSolicitacao));
    EXPECT_TRUE(MotivoRecusaAlteracao(*local, LeVenda(r.idVenda), true).isEmpty());
    EXPECT_NO_THROW(v.Altera(d));
}

TEST_F(Venda, UmaConclusaoSomente)
{
    TVenda v(*local);
    const ResultadoInsercao r = v.Insere(vendaValida());
    EXPECT_TRUE(PodeConcluir(LeVenda(r.idVenda)));
    const int idSolicitacao = v.Conclui(r.idVenda, 1);
    EXPECT_GT(idSolicitacao, 0);
    EXPECT_EQ(LeVenda(r.idVenda).idSolicitacao, idSolicitacao);
    EXPECT_FALSE(PodeConcluir(LeVenda(r.idVenda)));
    EXPECT_EQ(conta(QStringLiteral("select idOperacao from cpdSolicitacao where idSolicitacao = %1").arg(idSolicitacao)), 5);
    EXPECT_THROW(v.Conclui(r.idVenda, 1), db::ProcedimentoRecusado);
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao"), 1);

    // A type without a request operation is refused and files nothing.
    DadosVenda d = vendaValida();
    d.idTipoVenda = 130;
    const int semOperacao = v.Insere(d).idVenda;
    EXPECT_THROW(v.Conclui(semOperacao, 1), db::ProcedimentoRecusado);
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao"), 1);
    EXPECT_EQ(LeVenda(semOperacao).idSolicitacao, 0);
}

TEST_F(Venda, ExclusaoEAtivacao)
{
    entraComo(9002, QStringLiteral("gerente"), {106060018, 109000008, 109000009, 107051007, 109000258});
    TVenda v(*local);
    const ResultadoInsercao r = v.Insere(vendaValida());
    v.Exclui(r.idVenda);
    EXPECT_TRUE(LeVenda(r.idVenda).flExcluida);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comVenda where flCancelada and idVenda = %1").arg(r.idVenda)), 1);
    v.Ativa(r.idVenda);
    EXPECT_FALSE(LeVenda(r.idVenda).flExcluida);
    EXPECT_EQ(historicos(r.cdContrato, historico::Exclusao), 1);
    EXPECT_EQ(historicos(r.cdContrato, historico::Ativacao), 1);

    // A paid invoice blocks the deletion, and its history is not left behind.
    fatura(90, QDate::currentDate(), true);
    sql(QStringLiteral("insert into comFaturaVenda (idFatura, idVenda) values (90, %1)").arg(r.idVenda));
    EXPECT_TRUE(TemFaturaPaga(r.idVenda));
    EXPECT_THROW(v.Exclui(r.idVenda), db::ProcedimentoRecusado);
    EXPECT_FALSE(LeVenda(r.idVenda).flExcluida);
    EXPECT_EQ(historicos(r.cdContrato, historico::Exclusao), 1);
}

TEST_F(Venda, AtivacaoExigeOCodigo)
{
    TVenda v(*local);
    const ResultadoInsercao r = v.Insere(vendaValida());
    v.Exclui(r.idVenda);
    EXPECT_THROW(v.Ativa(r.idVenda), db::ProcedimentoRecusado);
    EXPECT_TRUE(LeVenda(r.idVenda).flExcluida);
    EXPECT_EQ(historicos(r.cdContrato, historico::Ativacao), 0);
}

TEST_F(Venda, ListaMostraAsVendasDoUsuarioE25AoAbrir)
{
    // 30 sales of the user, 3 of someone else at the same branch, one deleted.
    sql("insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, nmCidade, cdCPF, idUsuarioCadastro, dtRegistro)"
        " select 5000 + g, 114, 1, 'CLIENTE ' || g, 'RUSSAS', lpad(g::text, 11, '0'), 9001,"
        "        localtimestamp - g * interval '1 hour' from generate_series(1, 30) g;"
        "insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, cdCPF, dtRegistro)"
        " select 6000 + g, 114, 1, 'OUTRO ' || g, lpad(g::text, 11, '0'), localtimestamp from generate_series(1, 3) g;"
        "update comVenda set flExcluida = true where cdContrato = 5030");
    auto linhas = [](const ConsultaLista &c) {
        db::Query q;
        q.setSQL(c.sql);
        q.bind(c.params);
        q.open();
        return q.recordCount();
    };
    struct Caso {
        FiltroLista filtro;
        int esperadas;
    };
    const QList<Caso> casos{
        {{}, 25},
        {{false, 0, lpNomeCliente, QStringLiteral("cliente")}, 29},
        {{false, 0, lpCidade, QStringLiteral("uss")}, 29},
        {{false, 0, lpCodContrato, QStringLiteral("5007")}, 1},
        {{false, 0, lpNomeCliente, QStringLiteral("OUTRO")}, 0},
        {{true, 0, lpNenhum, QString()}, 1},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(linhas(MontaQryVendas(*local, c.filtro)), c.esperadas) << c.filtro.texto.toStdString();
    EXPECT_THROW(MontaQryVendas(*local, {false, 0, lpCodContrato, QStringLiteral("12a")}), std::invalid_argument);

    // With 109000011 the sales of the branches the user sees come too.
    entraComo(9002, QStringLiteral("supervisora"), {106060018, 109000011});
    sql("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9002, 1)");
    EXPECT_EQ(linhas(MontaQryVendas(*local, {false, 0, lpNomeCliente, QStringLiteral("OUTRO")})), 3);
    EXPECT_EQ(linhas(MontaQryVendas(*local, {false, 0, lpNomeCliente, QStringLiteral("CLIENTE")})), 29);
}

TEST_F(Venda, BuscasPorNomeECidadeLeemPaginasNaOrdemDoNome)
{
    // 320 sales of the user (names of three words in mixed case), some deleted, some of another user,
    // some renamed after they were written and one deleted for good.
    sql("insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, nmCidade, cdCPF, idUsuarioCadastro, dtRegistro)"
        " select 7000 + g, 114, 1, (array['Ana', 'MARIANA', 'Joana', 'PEDRO', 'luciana'])[1 + g % 5] || ' '"
        "        || (array['SILVA', 'SOUZA', 'MARQUES', 'DA SILVA'])[1 + g % 4] || ' ' || g,"
        "        (array['RUSSAS', 'LIMOEIRO', 'JAGUARUANA'])[1 + g % 3], lpad(g::text, 11, '0'),"
        "        case when g % 15 <> 0 then 9001 end, localtimestamp - g * interval '1 minute'"
        "   from generate_series(1, 320) g;"
        "update comVenda set flExcluida = true where cdContrato between 7001 and 7010;"
        "update comVenda set nmCliente = 'ZULEICA ' || cdContrato where cdContrato between 7011 and 7019;"
        "delete from comVenda where cdContrato = 7020");
    const QString doUsuario = QStringLiteral("V.idUsuarioCadastro = 9001");
    conferePaginas(doUsuario, {
        {lpNomeCliente, "ana"},          // inside words, any case
        {lpNomeCliente, "SILVA 2"},      // across words
        {lpNomeCliente, "ar"},           // too short for the word index
        {lpNomeCliente, "a_a"},          // a typed wildcard
        {lpNomeCliente, "zuleica"},      // renamed sales by their new name
        {lpNomeCliente, "zU"},           // two letters only the new names hold
        {lpNomeCliente, "PEDRO SILVA"},  // a name no sale holds
        {lpCidade, "ua"},
        {lpCidade, "o"},
        {lpFilial, "atri"},
    }, 4);
    EXPECT_GT(vendasQueContem(doUsuario, lpNomeCliente, QStringLiteral("ana")).size(), 2 * PaginaBuscaVenda);
    EXPECT_EQ(vendasQueContem(doUsuario, lpNomeCliente, QStringLiteral("zuleica")).size(), 8);   // 7015 is another user's
    // A renamed sale is no longer found by its old name; the words of a deleted one lead nowhere.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from comVendaNomePalavra N join comVenda V on V.idVenda = N.idVenda"
                         " where N.nmCliente <> V.nmCliente")).toInt(), 0);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from comVendaNomePalavra N where not exists"
                         " (select 1 from comVenda V where V.idVenda = N.idVenda)")).toInt(), 0);
}

TEST_F(Venda, BuscasDoUsuarioDeFilialLeemSoOQueEleVe)
{
    // 300 sales over branches 1, 169 and 170 of three owners; the user sees branch 1 and its own sales.
    // Some are deleted; after the words are written some sales move to another branch or owner.
    entraComo(9002, QStringLiteral("supervisora"), {106060018, 109000011});
    sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (170, 'FILIAL SUL') on conflict do nothing;"
        "insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, nmCidade, cdCPF, idUsuarioCadastro, dtRegistro)"
        " select 8000 + g, 114, (array[1, 169, 170])[1 + g % 3],"
        "        (array['Ana', 'MARIANA', 'Joana', 'PEDRO'])[1 + g % 4] || ' ' || (array['SILVA', 'SOUZA'])[1 + g % 2] || ' ' || g,"
        "        (array['RUSSAS', 'LIMOEIRO'])[1 + g % 2], lpad(g::text, 11, '0'),"
        "        (array[9001, 9002, null])[1 + g % 7 % 3], localtimestamp - g * interval '1 minute'"
        "   from generate_series(1, 300) g;"
        "update comVenda set flExcluida = true where cdContrato between 8001 and 8012;"
        "update comVenda set idFilial = 1 where cdContrato between 8013 and 8030 and idFilial <> 1;"
        "update comVenda set idFilial = 169 where cdContrato between 8031 and 8050 and idFilial = 1;"
        "update comVenda set idUsuarioCadastro = 9002 where cdContrato between 8051 and 8070;"
        "update comVenda set dtRegistro = date_trunc('hour', dtRegistro) where cdContrato % 4 = 0;");   // ties
    sql("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9002, 1)");
    const QString visiveis = QStringLiteral("V.idUsuarioCadastro = 9002 or V.idFilial = 1");
    // "filial": only its own sales of the branches it does not see; "i": the branch it sees and those.
    const QList<CasoBusca> casos = {{lpNomeCliente, "ana"}, {lpNomeCliente, "SOUZA 1"}, {lpNomeCliente, "na"}, {lpNomeCliente, "a"},
                                    {lpNomeCliente, "a_a"}, {lpNomeCliente, "qz"},      {lpCidade, "uss"},      {lpCidade, "o"},
                                    {lpFilial, "filial"},   {lpFilial, "i"},            {lpFilial, "matriz"},   {lpFilial, "norte"}};
    conferePaginas(visiveis, casos, 2);
    // Seeing more branches (these without sales), the user's searches read the whole base and still show
    // only what it sees.
    sql("insert into tbgFilial (idFilial, nmFilial) overriding system value"
        " select g, 'FILIAL ' || g from generate_series(171, 175) g on conflict do nothing;"
        "insert into segVisibilidadeFilial (idUsuario, idFilial) select 9002, g from generate_series(171, 175) g");
    {
        SCOPED_TRACE("six visible branches");
        conferePaginas(visiveis, casos, 2);
    }
    EXPECT_GT(vendasQueContem(visiveis, lpNomeCliente, QStringLiteral("a")).size(), PaginaBuscaVenda);
    // The words carry each sale's branch and owner as they are now.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from comVendaNomePalavra N join comVenda V on V.idVenda = N.idVenda"
                                        " where N.idFilial is distinct from V.idFilial"
                                        "    or N.idUsuarioCadastro is distinct from V.idUsuarioCadastro")).toInt(), 0);
}

// A fragment of one or two letters that few of a large branch's names hold: the names read in order do not
// fill the page, and the rest comes from the names' pieces, as the sales are now (moved, renamed, deleted).
TEST_F(Venda, FragmentoCurtoRaroNumaFilialGrande)
{
    entraComo(9002, QStringLiteral("supervisora"), {106060018, 109000011});
    sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (170, 'FILIAL SUL') on conflict do nothing;"
        "insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, nmCidade, cdCPF, idUsuarioCadastro, dtRegistro)"
        " select 10000 + g, 114, 1, 'BRUNO SOUZA ' || g, 'RUSSAS', lpad(g::text, 11, '0'),"
        "        case when g % 3 = 0 then 9001 end, localtimestamp - g * interval '1 minute'"
        "   from generate_series(1, 2300) g;"
        // after them in name order: few hold \"na\", \"zu\"
        "insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, nmCidade, cdCPF, idUsuarioCadastro, dtRegistro)"
        " select 20000 + g, 114, (array[1, 1, 170])[1 + g % 3], (array['ZULEIDE NAVES', 'Zuna Lima'])[1 + g % 2] || ' ' || g,"
        "        'CRATO', lpad((20000 + g)::text, 11, '0'), (array[9002, 9001, null])[1 + g % 5 % 3],"
        "        localtimestamp - g * interval '1 minute'"
        "   from generate_series(1, 420) g;"
        "update comVenda set flExcluida = true where cdContrato between 20001 and 20010;"
        "update comVenda set idFilial = 170 where cdContrato between 20011 and 20030 and idFilial = 1;"
        "update comVenda set idFilial = 1 where cdContrato between 20031 and 20040;"
        "update comVenda set idUsuarioCadastro = 9002 where cdContrato between 20041 and 20050;"
        "update comVenda set nmCliente = 'BRUNA ' || cdContrato where cdContrato between 10001 and 10005;"
        "insert into segVisibilidadeFilial (idUsuario, idFilial) values (9002, 1)");
    const QString visiveis = QStringLiteral("V.idUsuarioCadastro = 9002 or V.idFilial = 1");
    conferePaginas(visiveis, {{lpNomeCliente, "na"}, {lpNomeCliente, "zU"}, {lpNomeCliente, "a"}, {lpNomeCliente, "é"},
                              {lpNomeCliente, "o"}, {lpNomeCliente, "qz"}}, 3);
    EXPECT_GT(vendasQueContem(visiveis, lpNomeCliente, QStringLiteral("na")).size(), 2 * PaginaBuscaVenda);
}
