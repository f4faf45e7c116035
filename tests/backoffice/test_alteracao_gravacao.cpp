// The change record of a contractual-change request: one request and one row whatever kinds are chosen, the
// columns of each kind (holder correction, residence, branch, billing address, debit, plan and due day,
// insured person, renunciation), the migration invoice written once and withdrawn with the plan change, the
// reload of a stored request, and the debit bank and logo the request's report shows.
#include "tests/backoffice/FixtureAlteracao.h"
#include "backoffice/relatorios/RelatoriosSolicitacao.h"
#include "backoffice/solicitacao/AlteracaoContratual.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/db/DbError.h"

using namespace backoffice;

// Stores contractual-change requests for contract 501 through GravadorSolicitacao, with no window,
// and checks what the database then holds. A test turns its flags into a context, loads the
// contract's current values with atuais(), sets the new values and hands context and data to
// grava(), which returns the ids of the inserted requests. The load has to come before the
// changes, since the old values stored beside the new ones come from it. Corrections go the other
// way: RecarregaAlteracao fills an empty DadosSolicitacao from the stored row, and setUpdate()
// writes it back. The last two tests cover the validation and the report query instead.
class GravacaoAlteracao : public testsupport::FixtureAlteracao {
protected:
    // The form's values of a new request for contract 501 with its current values loaded.
    DadosSolicitacao atuais(const ContextoSolicitacao &c)
    {
        DadosSolicitacao d;
        CarregaAtuais(d, c);
        return d;
    }
    QList<int> grava(const ContextoSolicitacao &c, const DadosSolicitacao &d)
    {
        GravadorSolicitacao g(c, d);
        EXPECT_TRUE(g.tipoNaoGravavel().isEmpty());
        return g.setInsert();
    }
};

TEST_F(GravacaoAlteracao, TitularEPagamentoNumaLinhaComPlanoNulo)
{
    FlagsSolicitacao f;
    f.flAlteracaoTitular = f.flPagamento = true;
    const ContextoSolicitacao c = contexto(f);
    DadosSolicitacao d = atuais(c);
    EXPECT_EQ(d.atuais.cidade, QStringLiteral("CAMPINAS - SP"));
    EXPECT_EQ(d.atuais.plano, QStringLiteral("PLANO OURO"));
    EXPECT_EQ(d.atuais.email, QStringLiteral("maria@exemplo.com"));
    d.titular.tipo = 0;   // "Corrigir Dados Titular"
    d.titular.nome = QStringLiteral("MARIA DA SILVA SOUZA");
    d.titular.nascimento = QStringLiteral("01/01/1970");
    // The new CPF and mobile are entered with punctuation and stored as digits: 529.982.247-25
    // becomes 52998224725 and (19)98888-7777 becomes 19988887777. The old CPF in cdCPFDe keeps its
    // dots and dash.
    d.titular.cpf = QStringLiteral("529.982.247-25");
    d.titular.celular = QStringLiteral("(19)98888-7777");
    d.pagamento.debitoAutomatico = true;
    d.pagamento.cpfDebito = QStringLiteral("52998224725");
    // Two different values on purpose: the row must carry idBancoDebito, 4, and not bancoDebito,
    // 1. The validation, in contrast, is satisfied by bancoDebito alone, as the payment test
    // shows.
    d.pagamento.bancoDebito = 1;
    d.pagamento.idBancoDebito = 4;
    d.pagamento.agencia = QStringLiteral("1234-5");
    d.pagamento.conta = QStringLiteral("1234567-8");
    d.pagamento.contaOperacao = QStringLiteral("013");
    d.pagamento.alteraCobranca = true;
    d.pagamento.cobranca = 2;   // "Remover"
    ASSERT_EQ(grava(c, d).size(), 1);
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao where idOperacao = 3"), 1);
    EXPECT_EQ(conta("select count(*) from cpdAlteracaoContratual"), 1);
    // concat_ws skips null arguments without leaving an empty place, so a column that may be null
    // is tested with "is null" to keep the positions fixed. Booleans come out as t or f. The fifth
    // value confirms that the four plan columns stay null when no plan change was asked for.
    EXPECT_EQ(ownerValue("select concat_ws('|', flCorrigeTitular, flTitularViraDependente, flTitularSaiDoContrato, flAlteraPlano,"
                         " dsPlanoDe is null and dsPlanoPara is null and dtAdesaoDe is null and idFaturaMigracao is null,"
                         " cdCPFPara, cdFoneSMSPara, cdCPFDe, dsEmailDe, nmCidadeCobrancaDe)"
                         " from cpdAlteracaoContratual")
                  .toString(),
              QStringLiteral("t|t|f|f|t|52998224725|19988887777|529.982.247-25|maria@exemplo.com|CAMPINAS - SP"));
    // Payment: the bank chosen, agency and account as shown; "Remover" keeps the current billing address only.
    EXPECT_EQ(ownerValue("select concat_ws('|', flGeraDebito, idBancoDebito, cdAgenciaBancoDebito, cdContaBancoDebito, cdContaOperacao,"
                         " flExcluirEnderecoCobranca, flIncluirEnderecoCobranca, dsEnderecoCobrancaDe, dsEnderecoCobrancaPara is null)"
                         " from cpdAlteracaoContratual")
                  .toString(),
              QStringLiteral("t|4|1234-5|1234567-8|013|t|f|RUA DAS FLORES|t"));
}

// Both kinds are switched on in the flags, but a case changes one thing inside them. The expected
// text therefore also proves that the untouched choices leave their columns null or false.
TEST_F(GravacaoAlteracao, ColunasDeCadaEscolhaDosDadosAdicionaisEDaCobranca)
{
    FlagsSolicitacao f;
    f.flAlteraAdicionais = f.flPagamento = true;
    const ContextoSolicitacao c = contexto(f);
    struct Caso {
        const char *nome;
        std::function<void(DadosSolicitacao &)> muda;
        const char *consulta;
        const char *esperado;
    };
    // The first case counts its empty columns with num_nulls: the four old and the seven new
    // residence columns make 11. The names of the branch are still written, old and new.
    const std::vector<Caso> casos{
        {"only the branch: no residence column",
         [](DadosSolicitacao &d) { d.adicionais.alteraFilial = true; d.adicionais.filial = QStringLiteral("FILIAL DOIS"); },
         "concat_ws('|', flAlteraEndereco, num_nulls(dsEnderecoDe, nnEnderecoDe, nmBairroDe, nmCidadeDe, dsEnderecoPara, nnEnderecoPara,"
         " nmBairroPara, nmCidadePara, dsComplementoPara, cdCEP, dsPontoRefReside), filialDe, filialPara)",
         "f|11|MATRIZ|FILIAL DOIS"},
        {"residence with an empty postal code",
         [](DadosSolicitacao &d) {
             d.adicionais.alteraEndereco = true;
             d.adicionais.endereco = QStringLiteral("RUA NOVA");
             d.adicionais.numero = QStringLiteral("5");
             // A lone dash is a postal code with no digits. It has to reach the column as null and
             // not as "-".
             d.adicionais.cep = QStringLiteral("-");
         },
         "concat_ws('|', flAlteraEndereco, dsEnderecoDe, nmCidadeDe, dsEnderecoPara, cdCEP is null, filialDe is null)",
         "t|RUA DAS FLORES|CAMPINAS - SP|RUA NOVA|t|t"},
        {"home collection starts",
         [](DadosSolicitacao &d) {
             d.pagamento.alteraCobranca = true;
             // Value 1 starts home collection where 2 removes it. The four old billing columns
             // must be null here, even though the contract has a current address loaded.
             d.pagamento.cobranca = 1;
             d.pagamento.endereco = QStringLiteral("RUA SEM SAIDA");
             d.pagamento.cep = QStringLiteral("13020-000");
         },
         "concat_ws('|', flIncluirEnderecoCobranca, flExcluirEnderecoCobranca, num_nulls(dsEnderecoCobrancaDe, nnEnderecoCobrancaDe,"
         " nmBairroCobrancaDe, nmCidadeCobrancaDe), dsEnderecoCobrancaPara, cdCEPCobranca, flGeraDebito, idBancoDebito is null)",
         "t|f|4|RUA SEM SAIDA|13020-000|f|t"},
        {"seller of the fee",
         [](DadosSolicitacao &d) {
             d.adicionais.alteraFuncionario = true;
             // With type 1 the change is flagged in flAlteraFuncionarioTaxa, and
             // flAlteraFuncionario stays false although alteraFuncionario was set. The new name
             // shares the column nmFuncionarioPara.
             d.adicionais.tipoFuncionario = 1;
             d.adicionais.funcionario = QStringLiteral("PEDRO");
         },
         "concat_ws('|', flAlteraFuncionario, flAlteraFuncionarioTaxa, nmFuncionarioDe is null, nmFuncionarioPara)",
         "f|t|t|PEDRO"},
    };
    for (const Caso &k : casos) {
        // The query below has no where clause, so the table may hold just the row of the current
        // case. The change rows go first because they refer to the request by idSolicitacao.
        sql(QStringLiteral("delete from cpdAlteracaoContratual; delete from cpdSolicitacao;"));
        DadosSolicitacao d = atuais(c);
        k.muda(d);
        grava(c, d);
        EXPECT_EQ(ownerValue(QStringLiteral("select %1 from cpdAlteracaoContratual").arg(QLatin1String(k.consulta))).toString(),
                  QString::fromUtf8(k.esperado))
            << k.nome;
    }
}

// The contract is moved to a company, so the old document is a CNPJ. Its formatted form has 18
// characters against the 14 of a formatted CPF, and cdCPFDe must take it whole.
TEST_F(GravacaoAlteracao, PessoaJuridicaComCNPJFormatadoGrava)
{
    sql(QStringLiteral("insert into tbgPessoa (idPessoa, nmPessoa, cdCNPJ, flPessoaFisica) values (790, 'EMPRESA LTDA', '11222333000181', false);"
                       "insert into tbgPessoaJuridica (idPessoa, cdCNPJ) values (790, '11222333000181');"
                       "update cntContrato set idPessoa = 790 where idContrato = 501;"));
    FlagsSolicitacao f;
    f.flAlteracaoTitular = true;
    const ContextoSolicitacao c = contexto(f);
    DadosSolicitacao d = atuais(c);
    // Type 2 names a new holder from outside the contract, which the row records in
    // flTitularExterno.
    d.titular.tipo = 2;
    d.titular.nome = QStringLiteral("NOVO TITULAR");
    grava(c, d);
    EXPECT_EQ(coluna("cdCPFDe").toString(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(coluna("flTitularExterno").toBool());
}

TEST_F(GravacaoAlteracao, MigracaoPagaUmaFaturaRetiradaApagaERecusaPaga)
{
    FlagsSolicitacao f;
    f.FlAlteraPlano = true;
    ContextoSolicitacao c = contexto(f);
    // The server date is pinned because the migration invoice falls due on that day; the query
    // below expects 2025-02-10.
    c.dataServidor = QDate(2025, 2, 10);
    DadosSolicitacao d = atuais(c);
    d.plano.alteraPlano = true;
    d.plano.plano = QStringLiteral("PLANO DIAMANTE");
    d.plano.idServicoNovo = 802;
    d.plano.vlMigracao = 50;
    d.plano.novaAdesao = QStringLiteral("31/01/2025");
    // The waiting date lies 90 days after the adhesion: from 31 January 2025, 28 days of February,
    // 31 of March, 30 of April and one more give 1 May. QDate::addMonths(3) would stop at 30
    // April, so this day tells the two rules apart.
    d.plano.novaCarencia = CarenciaDaAdesao(QDate(2025, 1, 31)).toString(QStringLiteral("dd/MM/yyyy"));
    d.plano.funcionario = QStringLiteral("JOSE VENDEDOR");
    d.plano.alteraVencimento = true;
    d.plano.diaVencimento = 31;
    EXPECT_EQ(d.plano.novaCarencia, QStringLiteral("01/05/2025"));
    const int id = grava(c, d).value(0);
    // The inner joins make the invoice and its service line part of the check: if either is
    // absent, or idFaturaMigracao does not point to it, there is no row to compare. The fee of 50
    // must appear both as the invoice total and as the price of service 802.
    EXPECT_EQ(ownerValue("select concat_ws('|', F.idTipoFatura, F.cdReferencia, F.dtVencimento::date, F.vlFatura, S.idServico, S.vlServico,"
                         " A.flMigracao, A.dsPlanoDe, A.dsPlanoPara, A.dtAdesaoDe, A.dtCarenciaPara, A.ddVencimentoDe, A.ddVencimentoPara)"
                         " from cpdAlteracaoContratual A join cntFatura F on F.idFatura = A.idFaturaMigracao"
                         " join cntServicoFatura S on S.idFatura = F.idFatura")
                  .toString(),
              QStringLiteral("17|001|2025-02-10|50.00|802|50.00|t|PLANO OURO|PLANO DIAMANTE|2020-03-05|2025-05-01|10|31"));

    // The correction of the stored request reloads it and writes no second invoice.
    sql(QStringLiteral("insert into cpdRejeicao (idSolicitacao, dsRejeicao) values (%1, 'x')").arg(id));
    ContextoSolicitacao a = contexto(f, 1);
    a.idSolicitacaoAlteracao = id;
    a.idOperacao = 3;
    // Starts empty, so the values checked below can come from nowhere but the stored request and
    // its contract.
    DadosSolicitacao r;
    RecarregaAlteracao(r, a);
    EXPECT_EQ(r.plano.plano, QStringLiteral("PLANO DIAMANTE"));
    EXPECT_EQ(r.plano.vlMigracao, 50);
    EXPECT_EQ(r.plano.idServicoNovo, 802);
    EXPECT_EQ(r.atuais.idServico, 801);
    // The id of the existing invoice comes back with the reload. The update must keep that
    // invoice, so the count of type 17 stays at 1.
    EXPECT_GT(r.plano.idFaturaMigracao, 0);
    EXPECT_EQ(r.plano.diaVencimento, 31);
    GravadorSolicitacao(a, r).setUpdate();
    EXPECT_EQ(conta("select count(*) from cntFatura where idTipoFatura = 17"), 1);

    // Withdrawing the plan change takes the unpaid invoice away; a paid one refuses and keeps everything.
    r.plano.alteraPlano = false;
    // The request is rejected again, with dtRetorno emptied, before a further correction is saved
    // over it.
    sql(QStringLiteral("update cpdSolicitacao set dtRetorno = null; insert into cpdRejeicao (idSolicitacao, dsRejeicao) values (%1, 'y')")
            .arg(id));
    sql(QStringLiteral("update cntFatura set dtPago = now(), vlPago = 50 where idTipoFatura = 17"));
    // The refusal arrives as a DbError. Reading flAlteraPlano afterwards shows that the stored row
    // was not changed by the failed update.
    EXPECT_THROW(GravadorSolicitacao(a, r).setUpdate(), db::DbError);
    EXPECT_TRUE(coluna("flAlteraPlano").toBool());
    sql(QStringLiteral("update cntFatura set dtPago = null, vlPago = null where idTipoFatura = 17"));
    // The same data that was refused is saved again once the payment is undone, so the payment is
    // the sole difference between the two outcomes.
    GravadorSolicitacao(a, r).setUpdate();
    // The tables are listed without a join condition because the link is null by now; this works
    // as there is one row on either side. The invoice is not deleted but marked with flExcluida.
    EXPECT_EQ(ownerValue("select concat_ws('|', A.flAlteraPlano, A.flMigracao, A.idFaturaMigracao is null, F.flExcluida)"
                         " from cpdAlteracaoContratual A, cntFatura F where F.idTipoFatura = 17")
                  .toString(),
              QStringLiteral("f|f|t|t"));
}

TEST_F(GravacaoAlteracao, SeguradoRenunciaEPessoaDaEpoca)
{
    sql(QStringLiteral("update tbgPessoaFisica set flAsseguradoG36 = true where idPessoa = 703"));
    FlagsSolicitacao f;
    f.flAssegurado = true;
    const ContextoSolicitacao c = contexto(f);
    DadosSolicitacao d = atuais(c);
    EXPECT_EQ(d.segurado.idPessoaAnterior, 703);
    d.segurado.abreMaoSeguro = true;
    // A name and a person are filled in although the insurance is given up. The renunciation wins:
    // the seven columns of the new insured person must be null, while the previous person, 703,
    // and the attachment are kept.
    d.segurado.nome = QStringLiteral("IGNORADO");
    d.segurado.idPessoa = 702;
    d.segurado.anexoRenuncia = QStringLiteral("250101120000000-termo.pdf");
    const int id = grava(c, d).value(0);
    EXPECT_EQ(ownerValue("select concat_ws('|', flAlteracaoSegurado, flRenunciaSeguro, num_nulls(idPessoaSegurado, nmPessoaSegurado,"
                         " cdCPFSegurado, cdRGSegurado, dtNascimentoSegurado, cdTelefonesSegurado, cdFoneSMSSegurado),"
                         " idPessoaAsseguradoAnterior, urlAnexoTermoRenuncia) from cpdAlteracaoContratual")
                  .toString(),
              QStringLiteral("t|t|7|703|250101120000000-termo.pdf"));

    // The insurance moves later; the stored request still lists the person insured at filing.
    sql(QStringLiteral("update tbgPessoaFisica set flAsseguradoG36 = (idPessoa = 702)"));
    // With 0 as the last argument the list follows the current flag, which has just moved to 702.
    // With a person's id, as in the call further down, it returns that person whatever the flag
    // says now.
    EXPECT_EQ(AsseguradosAtuais(c.conn, 501, 0).value(0).idPessoa, 702);
    ContextoSolicitacao a = contexto(f, 2);
    a.idSolicitacaoAlteracao = id;
    DadosSolicitacao r;
    RecarregaAlteracao(r, a);
    const QList<PessoaAssegurada> l = AsseguradosAtuais(c.conn, 501, r.segurado.idPessoaAnterior);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].nome, QStringLiteral("ANA DA SILVA"));
    EXPECT_EQ(l[0].tipo, QStringLiteral("D"));
    EXPECT_EQ(r.segurado.anexoRenuncia, QStringLiteral("250101120000000-termo.pdf"));
}

// Nothing is saved here. The validation gets data without the current values, because the debit
// fields are enough for this rule.
TEST_F(GravacaoAlteracao, DebitoSemBancoRecusadoTambemSoNoPagamento)
{
    FlagsSolicitacao f;
    f.flPagamento = true;
    const ContextoSolicitacao c = contexto(f);
    DadosSolicitacao d;
    d.pagamento.debitoAutomatico = true;
    d.pagamento.cpfDebito = QStringLiteral("52998224725");
    d.pagamento.agencia = QStringLiteral("1234");
    d.pagamento.conta = QStringLiteral("12345678-9");
    const Resultado r = VerificaCamposObrigatorioPorSolicitacao(d, c);
    // A result that tests true is a refusal and carries the message and the page to open; one that
    // tests false means the data is accepted. ASSERT_TRUE is needed because r is dereferenced
    // next.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, QStringLiteral("Informe o Banco do Débito Automático!"));
    EXPECT_EQ(r->pagina, pgFormaPagamento);
    d.pagamento.bancoDebito = 1;
    EXPECT_FALSE(VerificaCamposObrigatorioPorSolicitacao(d, c));
    // In a Qt input mask a 9 demands a digit, and the character after the semicolon shows an empty
    // place. Bank 7 has no mask of its own and gets empty text.
    EXPECT_EQ(MascarasDoBanco(4).agencia, QStringLiteral("9999-9;_"));
    EXPECT_TRUE(MascarasDoBanco(7).agencia.isEmpty());
}

TEST_F(GravacaoAlteracao, RelatorioLevaBancoELogotipo)
{
    // The logo is reached through the branch: idImagemLogo of branch 1 points to image 91.
    // "overriding system value" lets the test choose the id of an identity column.
    sql(QStringLiteral("insert into tbgImagem (idImagem, dsImagem, nmArquivo, imagem2) overriding system value"
                       " values (91, 'LOGO', 'logo.png', '\\x89504e47'::bytea);"
                       "update tbgFilial set idImagemLogo = 91 where idFilial = 1;"));
    // The %1 is left open for the fixture's helper to fill with the id of the request it creates.
    const int id = solicitacao(3, QStringLiteral("insert into cpdAlteracaoContratual (idSolicitacao, flGeraDebito, idBancoDebito)"
                                                 " values (%1, true, 4)"));
    report::Report r;
    QString erro;
    auto q = PreparaAlteracaoContratual(r, &dm->ADOConnection1, id, &erro);
    // The query pointer is null when the report cannot be prepared, so the test stops here and
    // prints the error text before q is used.
    ASSERT_TRUE(q) << erro.toStdString();
    EXPECT_EQ(q->fieldByName(QStringLiteral("nmBanco")).asString(), QStringLiteral("CAIXA"));
    EXPECT_EQ(q->fieldByName(QStringLiteral("imgLogo")).value().toByteArray(), QByteArray::fromHex("89504e47"));
}
