#include "tests/support/PgFixture.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QSet>

using testsupport::DbTest;

// Columns named id<Something> that hold no key of this database's tables, so they carry no foreign key.
// Every other such column must have one (a table's own key excepted).
static const QSet<QString> semChaveEstrangeira = {
    // sale types of the commercial catalogue (126, 127 fixed) and the optical and grave sales of other systems
    QStringLiteral("public.comcomissao.idtipovenda"), QStringLiteral("public.comcomissao.idosotica"),
    QStringLiteral("public.comcomissao.idvendajazigo"),
    // a person, or -1 for the new insured person named on the change record
    "public.cpdalteradependente.idresponsavelbeneficiariode",
    "public.cpdalteradependente.idresponsavelbeneficiariopara",
    // ids in other systems, or a number in the program's built-in logo list
    "public.tbgfilial.idempresaenotas",
    "public.tbgempresa.idempresatrevalto",
    "public.tbgempresa.idlogomarca",
    "public.cntcontrato.idcliente",
    // fixed codes the program knows, with no table behind them
    "public.funos.idstatusos",
    "public.segusuariobloqueioavisos.idtipoaviso",
    "public.cntacordo.idstatusacordo",
    "public.cmtacordo.idstatusacordo",
    "public.cpdsolicitacao.idoperacao",
    // ages of insurance coverages and their premium bands, not keys
    "public.cntcobertura.idadelimite",
    "public.cntpremiocobertura.idadeinicio",
    "public.cntpremiocobertura.idadefim",
    // tables of other subsystems that the database does not have yet
    "public.cntcontrato.idconvenioempresa",
    "public.comvenda.idconvenioempresa",
    "public.promocpcupom.idtipocupom",
    "public.comtipovendacargo.idtipovenda",
    "dbfolha.folfuncionariocarreira.idcargonivel",
    "public.cpdcartao.idalteracao",
    "public.cmtcontrato.idstatus",
    "public.cmtcontrato.idtipocontrato",
    "public.cmtitemvenda.iditem",
    "public.cmtitemjazigofilial.iditem",
    // remittance files are made outside the program (online registrations carry 1)
    "public.finboletoarquivoremessa.idarquivoremessa",
    // histories that keep the ids of rows deleted since (a place of any level; groups, operations, users)
    "public.tbghistoricounificacaoendereco.idregistroantigo",
    "public.tbghistoricounificacaoendereco.idregistronovo",
    "dbseguranca.segoperacaovevevbak.idoperacao",
    "dbseguranca.segoperacaovevevbak.idvevev",
    "dbseguranca.segusuariovevevbak.idpessoa",
    "dbseguranca.segusuariovevevbak.idvevev",
    // the Castrelo town databases' own references (another company's data, read as it came)
    "dbdaduduro.logradouros2.idbairro",
    "dbiguatu.logradouros2.idbairro",
    "dbaurora.logradouros2.idbairro",
    "dbcarius.logradouros2.idbairro",
    // the remittance file of a boleto queue row: files are made outside the program (online registrations carry 1)
    "public.braboletoarquivoremessa.idarquivoremessa",
    "public.itauboletoarquivoremessa.idarquivoremessa",
    "public.bbboletoarquivoremessa.idarquivoremessa",
    "public.sanboletoarquivoremessa.idarquivoremessa",
    "public.braboletocemiterioarquivoremessa.idarquivoremessa",
    "public.sanboletocemiterioarquivoremessa.idarquivoremessa",
    "public.graboletoarquivoremessa.idarquivoremessa",
    "public.safraboletoarquivoremessa.idarquivoremessa",
    "public.sofisaboletoarquivoremessa.idarquivoremessa",
    "public.c6boletoarquivoremessa.idarquivoremessa",
    "public.itauboletoquietaraarquivoremessa.idarquivoremessa",
    "public.sanboletoquietaraarquivoremessa.idarquivoremessa",
    "public.caixaboletovelmoraarquivoremessa.idarquivoremessa",
    // the remittance file of an automatic-debit queue row, made outside the program
    "public.caixadebitoarquivoremessa.idarquivoremessa",
    "public.bradebitoarquivoremessa.idarquivoremessa",
    "public.itaudebitoarquivoremessa.idarquivoremessa",
    "public.bbdebitoarquivoremessa.idarquivoremessa",
    // the BB second account's return rows name boletos of no table here
    "public.bbboletoarquivoretornosb.idboleto",
    // a boleto handed in at the desk: the boleto lives in the table of its bank id
    "public.cntboletosrecebidos.idboleto",
    "public.cntboletosrecebidos.idbancoboleto",
    // the payment form of the document tables, a fixed code; a reversal of an allocation
    "public.fintipopagamento.idformapagamentoantiga",
    "public.tbgpagamentodoc.idformapagamento",
    "public.finfaturapagamento.idestorno",
    "public.cpdaditivo.idformapagamento",
    // codes of the health plan's own registries (commercial standing, invoice type, agreement)
    "dbtavorosaude.cntcontrato.idstatusadimplenciacomercial",
    "dbtavorosaude.cntfatura.idtipofatura",
    "dbtavorosaude.cntfaturaacordo.idacordo",
    // the kind of debt an overdue notice listed, a fixed code (1 to 6)
    "public.cnthistoriconotificacao.idtipo",
    // the payment form of a funeral instalment, a code of the funeral system kept as it came (15 first at the desk)
    "public.funfaturaos.idformapagamento",
    // the kind of a CPF block of the sales force (1 pre-sale, 2 lead); a sale's referral promotion, 0 when none
    "public.comgestaocpfsvendas.idgestaotipobloqueiocpf",
    "public.comvenda.idpromocaoindicouganhou",
    // the user a failed login try named: the pre-login role records it without the key's share lock on the user
    "public.segfalhalogin.idpessoa",
    // the name-word index of the sales (with each sale's branch and owner): kept in step by the sale's own
    // statement triggers, written in sets
    "public.comvendanomepalavra.idvenda",
    "public.comvendanomepalavra.idfilial",
    "public.comvendanomepalavra.idusuariocadastro",
    // the service of a signature send, a fixed code (1 ClickSign, 2 ForSign) with its range check
    "public.cntcontratoassinatura.idplataforma",
    // the counter line's branch boleto that billed a top-up launch: its table comes with the line's boletos
    "public.cardlancamento.idboleto",
    // the posting parameters: invoice pseudo-types and the cash report's payment types, and -1 (the user
    // chooses) or -1..-4 (automatic destination) in the account, card, boleto and branch columns
    "public.vkdparametroslancamentoreceita.idtipofatura",
    "public.vkdparametroslancamentoreceita.idtipopagamento",
    "public.vkdparametroslancamentoreceita.idevento",
    "public.vkdparametroslancamentoreceita.idcontadebita",
    "public.vkdparametroslancamentoreceita.idcontacredita",
    "public.vkdparametroslancamentoreceita.idcontabancaria",
    "public.vkdparametroslancamentoreceita.idcartao",
    "public.vkdparametroslancamentoreceita.idboleto",
    "public.vkdparametroslancamentoreceita.idfilialdestino",
    // the stock movement a deleted launch held: kept after the movement itself is removed
    "public.cardlancamentoexcluido.idmovimento",
    // a payroll-loan proposal's bank status and rate table, codes of the bank; the kind of a history change (1 to 14)
    "public.tvncontrato.idstatusatendimentobanco",
    "public.tvncontrato.idtabela",
    "public.tvnhistorico.idtipoalteracao",
    // whether a delinquency status permits referral guides: a number (positive permits), not a key
    "public.conguiastatusadimplenciapermite.idstatusadimplenciaguia",
    // the kind of an archived document, a fixed code (1: every document the archive's screens write) with its range check
    "public.arqdocumentoarquivo.idtipodocumento",
};

class ChavesCatalogo : public DbTest {};

TEST_F(ChavesCatalogo, EveryKeyColumnHasAForeignKey)
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select n.nspname || '.' || t.relname || '.' || a.attname as coluna"
        "  from pg_attribute a"
        "  join pg_class t on t.oid = a.attrelid and t.relkind in ('r', 'p')"
        "  join pg_namespace n on n.oid = t.relnamespace"
        " where n.nspname not in ('pg_catalog', 'information_schema') and n.nspname not like 'pg\\_%'"
        "   and a.attnum > 0 and not a.attisdropped and a.attname ~ '^id.'"
        // the table's own key: its primary key alone, or a column unique by itself
        "   and not exists (select 1 from pg_index i where i.indrelid = t.oid and i.indisunique"
        "                      and i.indnkeyatts = 1 and i.indkey[0] = a.attnum)"
        "   and not exists (select 1 from pg_constraint k where k.conrelid = t.oid and k.contype = 'f'"
        "                      and k.conkey = array[a.attnum])"
        " order by 1"));
    q.open();
    QStringList faltam;
    QSet<QString> vistas;
    for (q.first(); !q.eof(); q.next()) {
        const QString coluna = q.fieldByName(QStringLiteral("coluna")).asString();
        vistas << coluna;
        if (!semChaveEstrangeira.contains(coluna))
            faltam << coluna;
    }
    EXPECT_TRUE(faltam.isEmpty()) << "columns without a foreign key: " << faltam.join(", ").toStdString();
    // an entry whose column got a key (or went away) leaves the list
    for (const QString &e : semChaveEstrangeira)
        EXPECT_TRUE(vistas.contains(e)) << e.toStdString() << " is listed but has a key or does not exist";
}

// A small branch network: a company, two branches, a street in use and one free, a user and a picture.
class Chaves : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into tbgEstado (idEstado, nmEstado, sgEstado) values (1, 'CEARÁ', 'CE');"
            "insert into tbgCidade (idCidade, nmCidade, idEstado) values (10, 'FORTALEZA', 1);"
            "insert into tbgBairro (idBairro, nmBairro, idCidade) values (100, 'CENTRO', 10);"
            "insert into tbgLogradouro (idLogradouro, nmLogradouro, idBairro) values"
            " (1000, 'RUA DA FILIAL', 100), (1001, 'RUA LIVRE', 100), (1002, 'RUA ATENDIDA', 100);"
            "insert into tbgImagem (idImagem, dsImagem) values (7, 'MARCA');"
            "insert into tbgEmpresa (idEmpresa, nmEmpresa) values (1, 'EMPRESA'), (2, 'CONTÁBIL');"
            "insert into tbgPessoa (idPessoa, nmPessoa) values (50, 'USUÁRIO DE BAIXA');"
            "insert into tbgFilial (idFilial, nmFilial, idEmpresa) values (1, 'MATRIZ', 1);"
            "insert into segUsuario (idPessoa, nmLogin, idFilial) values (50, 'BAIXA', 1);"
            "insert into tbgFilial (idFilial, nmFilial, idEmpresa, idLogradouro, idEmpresaContabil, idImagemLogo,"
            " idUsuarioBaixaBoleto) values (2, 'FILIAL', 1, 1000, 2, 7, 50)");
    }
    int n(const QString &sqlText) { return Local->Volte(sqlText, "n", 0).toInt(); }
    // Runs a delete procedure with one key and answers its @Retorno.
    int exclui(const QString &proc, const QString &chave, int id, const QVariantMap &outros = {})
    {
        db::StoredProc sp(proc);
        sp.addParam(chave, db::ParamDir::In, id);
        for (auto it = outros.begin(); it != outros.end(); ++it)
            sp.addParam(it.key(), db::ParamDir::In, it.value());
        return sp.execProcRetornoBruto().toInt();
    }
};

// A row another row still points at stays; its delete procedure answers -1 instead of an error.
TEST_F(Chaves, RowsInUseAreKept)
{
    entraComo(990, QStringLiteral("admin"), {104272000, 102014005, 107051037, 102013005});
    const struct { const char *proc, *chave; int id; QVariantMap outros; const char *resta; } casos[] = {
        {"SPDtbgLogradouro", "idLogradouro", 1000, {}, "select count(*) as n from tbgLogradouro where idLogradouro = 1000"},
        {"SPDtbgLogradouro2", "idLogradouro", 1000, {{"nmLoginConectado", "admin"}},
         "select count(*) as n from tbgLogradouro where idLogradouro = 1000"},
        {"SPDtbgEmpresa", "idEmpresa", 2, {}, "select count(*) as n from tbgEmpresa where idEmpresa = 2"},
        {"SPDtbgImagem", "idImagem", 7, {}, "select count(*) as n from tbgImagem where idImagem = 7"},
        {"SPDsegUsuario", "idPessoa", 50, {}, "select count(*) as n from segUsuario where idPessoa = 50"},
        {"SPDtbgBairro", "idBairro", 100, {}, "select count(*) as n from tbgBairro where idBairro = 100"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(exclui(c.proc, c.chave, c.id, c.outros), -1) << c.proc;
        EXPECT_EQ(n(c.resta), 1) << c.proc;
    }
    EXPECT_EQ(n("select idLogradouro as n from tbgFilial where idFilial = 2"), 1000);
    // a street nobody uses goes
    EXPECT_EQ(exclui("SPDtbgLogradouro", "idLogradouro", 1001), 0);
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where idLogradouro = 1001"), 0);
}

// A deleted branch takes its detail rows with it and leaves the streets it served without attendance point.
TEST_F(Chaves, DeletedBranchTakesItsDetailsAndFreesItsStreets)
{
    entraComo(990, QStringLiteral("admin"), {102015005});   // who sets the attendance point
    sql("insert into comCoordenacao (idCoordenacao, nmCoordenacao) values (3, 'COMERCIAL');"
        "insert into comCoordenacaoFilial (idCoordenacao, idFilial) values (3, 1), (3, 2);"
        "insert into tbgFilialVinculo (idFilialMestre, idFilialVinculada) values (1, 2);"
        "insert into tbgFilialCrtComercial (idFilial) values (2)");
    liberaRotina("SPUtbgLogradouro_DefinePontoDeAtendimento");
    Local->Volte("select p_Retorno from SPUtbgLogradouro_DefinePontoDeAtendimento(1002, 2, 'admin')", "p_Retorno");
    EXPECT_EQ(exclui("SPDtbgFilial", "idFilial", 2), 0);
    EXPECT_EQ(n("select count(*) as n from tbgFilial where idFilial = 2"), 0);
    EXPECT_EQ(n("select count(*) as n from comCoordenacaoFilial"), 1);   // branch 1's link stays
    EXPECT_EQ(n("select count(*) as n from tbgFilialVinculo"), 0);
    EXPECT_EQ(n("select count(*) as n from tbgFilialCrtComercial"), 0);
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where idLogradouro = 1002 and idPontoAtendimento is null"), 1);
    EXPECT_EQ(n("select count(*) as n from tbgLogradouroPontoAtendimentoHistorico"
                " where idLogradouro = 1002 and idPontoAtendimentoNovo is null"), 1);
}
