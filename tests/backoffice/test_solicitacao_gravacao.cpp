// The save in one transaction (new requests in their order, a failing detail row taking everything back,
// a correction), the request list's rules of altering, viewing and deleting, the overdue rule, and the
// contract header's cycle.
#include "tests/backoffice/FixtureSolicitacao.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "sales/solicitacao/SolicitacaoCPD.h"

using namespace backoffice;

// Drives the saving, altering, viewing and deleting of requests against a real database, then
// checks the tables with SQL. Flags say which kinds of request are wanted, contexto turns them
// into a context, and DadosSolicitacao carries the fields; GravadorSolicitacao takes both and
// writes with setInsert or setUpdate. Stored requests are seeded through solicitacao(operation,
// sql), where %1 in the SQL stands for the id of the request just created. Corrections first load
// the stored record into the data, then edit it, then save. Most tests work on contract 501, whose
// holder is person 701.
class GravacaoSolicitacao : public testsupport::FixtureSolicitacao {};

TEST_F(GravacaoSolicitacao, SegundaViaCartaoECarneNumaTransacao)
{
    FlagsSolicitacao f;
    f.flCarneContrato = f.flCartao = true;
    const ContextoSolicitacao c = contexto(f);
    DadosSolicitacao d;
    // The two leading switches count separately: with both on, this block yields operations 4 and
    // 1, and the card adds operation 2, hence three ids. With {true, false}, as in the rollback
    // test below, it yields one request.
    d.carne = {true, true, QStringLiteral("01/2025"), QStringLiteral("06/2025"), false, QString(), QString()};
    // JOAO carries the CPF "123" but is not ticked, so he must neither block the save nor get a
    // row; of the three persons, 701 and 703 end up in cpdDependenteCartao.
    d.cartao.pessoas = {{701, QStringLiteral("MARIA"), QStringLiteral("52998224725"), true},
                        {702, QStringLiteral("JOAO"), QStringLiteral("123"), false},
                        {703, QStringLiteral("ANA"), QStringLiteral("11144477735"), true}};
    d.cartao.retirada = 1;   // collected at the requesting branch
    GravadorSolicitacao g(c, d);
    EXPECT_TRUE(g.tipoNaoGravavel().isEmpty());
    const QList<int> ids = g.setInsert();
    // An assertion rather than an expectation, because the checks that follow rely on exactly
    // these three requests.
    ASSERT_EQ(ids.size(), 3);
    // Ordering by the generated id turns the insertion order into text: second copy (4), card (2),
    // booklet (1). The order in which the flags were set plays no part.
    EXPECT_EQ(ownerValue("select string_agg(idOperacao::text, ',' order by idSolicitacao) from cpdSolicitacao").toString(),
              QStringLiteral("4,2,1"));
    // xmin is PostgreSQL's id of the transaction that wrote a row version. One distinct value over
    // three rows shows that they were written together; a commit between requests, or a later
    // update of one row from another transaction, would make it two or more.
    EXPECT_EQ(conta("select count(distinct xmin::text) from cpdSolicitacao"), 1) << "one transaction";
    // Prints are attended at once by the requester; the card waits, at the user's branch.
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao where idOperacao in (1, 4) and dtAtendida is not null"
                    " and idUsuarioAtende = 9001"), 2);
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao where idOperacao = 2 and dtAtendida is null"), 1);
    // The expected branch falls back to 1 when the session has no positive user branch, so the
    // test holds with either setting.
    EXPECT_EQ(conta("select idFilial from cpdSolicitacao where idOperacao = 2"), Local->idFilialUsuario > 0 ? Local->idFilialUsuario : 1);
    // Joining the columns checks three values in one comparison. A null in one of them would make
    // the whole text null and fail it too.
    EXPECT_EQ(ownerValue("select cdRefInicial || '-' || cdRefFinal || '-' || flCarne from cpdCarne").toString(),
              QStringLiteral("01/2025-06/2025-true"));
    EXPECT_EQ(ownerValue("select string_agg(idPessoa::text, ',' order by idPessoa) from cpdDependenteCartao").toString(),
              QStringLiteral("701,703"));
    // Adding an interval to a date gives a timestamp in PostgreSQL, so the cast back to date is
    // needed for the equality with the expiry to be on whole days.
    EXPECT_EQ(conta("select count(*) from cpdCartao where dtValidade = (current_date + interval '12 months')::date"), 1);
    // The list shows them newest first with their names and detail.
    const QList<LinhaSolicitacao> l = LeSolicitacoes(c.conn, 501);
    ASSERT_EQ(l.size(), 3);
    // Newest first means index 0 is the booklet, which was inserted last, and index 1 is the card,
    // still waiting; the second copy is at index 2.
    EXPECT_EQ(l[0].nmOperacao, QStringLiteral("Solicitação de Carnê"));
    EXPECT_EQ(l[0].detalhe, QStringLiteral("01/2025 a 06/2025"));
    EXPECT_EQ(l[0].status, solicitacao::ssAtendida);
    EXPECT_EQ(l[1].status, solicitacao::ssNaoAtendida);
}

TEST_F(GravacaoSolicitacao, DetalheQueFalhaDesfazTudo)
{
    FlagsSolicitacao f;
    // Three kinds are chosen so that a failure in one block has rows of other blocks to take back.
    f.flCarneContrato = f.flCartao = f.flAnexoArquivo = true;
    const ContextoSolicitacao c = contexto(f);
    // A case is one edit that spoils otherwise valid data, plus the text that the resulting error
    // must contain.
    struct Caso {
        const char *nome;
        std::function<void(DadosSolicitacao &)> muda;
        const char *mensagem;
    };
    // The cases spoil the card, the booklet and the attachment in turn: person 9999 is not on the
    // contract, "13/2025" has no such month, and " " is a blank file name. The attachment case
    // matters most for the rollback, since the booklet and card have been handled by the time it
    // fails.
    const std::vector<Caso> casos{
        {"a card person outside the contract", [](auto &d) { d.cartao.pessoas = {{9999, "X", "52998224725", true}}; },
         "Pessoa não pertence ao contrato!"},
        {"a booklet reference the server refuses", [](auto &d) { d.carne.refFinal = "13/2025"; }, "A Referência Final está Informada Errada!"},
        {"an attachment without a name (the last block)", [](auto &d) { d.anexos.arquivos = {{0, " ", "p", "1 KB", 0}}; },
         "Informe o nome do arquivo!"},
    };
    for (const Caso &x : casos) {
        // The data is rebuilt for each case, so that the previous case's damage does not carry
        // over and cause the error instead.
        DadosSolicitacao d;
        d.carne = {true, true, QStringLiteral("01/2025"), QStringLiteral("06/2025"), false, QString(), QString()};
        d.cartao.pessoas = {{701, QStringLiteral("MARIA"), QStringLiteral("52998224725"), true}};
        d.cartao.retirada = 0;
        d.anexos.arquivos = {{0, QStringLiteral("rg.pdf"), QStringLiteral("a/rg.pdf"), QStringLiteral("1 KB"), 0}};
        x.muda(d);
        GravadorSolicitacao g(c, d);
        try {
            g.setInsert();
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << x.nome << ": saved";
        } catch (const db::DbError &e) {
            // Looks for the text inside the message, so wording added around it does not matter.
            // fromUtf8 is needed because the expected texts are plain char literals with accented
            // letters.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(x.mensagem))) << x.nome << ": " << e.message().toStdString();
        }
        // The cases share one database, so an empty table here is also the starting point that the
        // next case depends on.
        EXPECT_EQ(conta("select count(*) from cpdSolicitacao"), 0) << x.nome;
        // Counts cannot be negative, so a sum of zero proves both detail tables empty.
        EXPECT_EQ(conta("select count(*) from cpdCarne") + conta("select count(*) from cpdCartao"), 0) << x.nome;
    }
    // The connection is usable again after the rollback.
    DadosSolicitacao d;
    d.carne = {true, false, QStringLiteral("01/2025"), QStringLiteral("06/2025"), false, QString(), QString()};
    FlagsSolicitacao so;
    so.flCarneContrato = true;
    // A new context is needed because the first one was built from flags that also ask for a card
    // and an attachment, which this data does not fill.
    const ContextoSolicitacao c2 = contexto(so);
    EXPECT_EQ(GravadorSolicitacao(c2, d).setInsert().size(), 1);
}

TEST_F(GravacaoSolicitacao, CorrecaoReabreEReescreveNumaTransacao)
{
    // A rejected attachment request with two stored files; the correction removes one and adds one.
    const int id = solicitacao(12, QStringLiteral(
        "insert into cpdAnexoArquivo (idSolicitacao, nmArquivo) values (%1, 'a.pdf'), (%1, 'b.pdf');"
        "insert into cpdRejeicao (idSolicitacao, dsRejeicao, flRetorno) values (%1, 'ilegível', true)"));
    FlagsSolicitacao f = FlagsDaSolicitacao(&dm->ADOConnection1, id, 12);
    ASSERT_TRUE(f.flAnexoArquivo);
    ContextoSolicitacao c = contexto(f, 1);
    // A correction needs the stored request's id and operation in the context, besides the mode 1
    // passed to contexto; they tell the reload and the save which record is meant.
    c.idSolicitacaoAlteracao = id;
    c.idOperacao = 12;
    DadosSolicitacao d;
    // The stored flags pick the kinds, and those kinds fill their part of the data. This has to
    // come before the edits, as the removal below needs the idAnexoArquivo that the reload brings.
    for (const auto &t : TiposCPD())
        if (t->escolhido(f))
            t->recarrega(d, c);
    ASSERT_EQ(d.anexos.arquivos.size(), 2);
    // takeFirst does two jobs: it drops a.pdf from the files to keep and hands over its id for the
    // list of rows to delete.
    d.anexos.removidos = {d.anexos.arquivos.takeFirst().idAnexoArquivo};
    // The leading 0 is the idAnexoArquivo of a file that has no row yet. The reloaded b.pdf keeps
    // its own id and must come out of the save once, not twice, which the "b.pdf,c.pdf" below
    // confirms.
    d.anexos.arquivos.append({0, QStringLiteral("c.pdf"), QStringLiteral("x/c.pdf"), QStringLiteral("2 KB"), 0});
    GravadorSolicitacao(c, d).setUpdate();
    EXPECT_EQ(ownerValue("select string_agg(nmArquivo, ',' order by nmArquivo) from cpdAnexoArquivo").toString(), QStringLiteral("b.pdf,c.pdf"));
    EXPECT_EQ(solicitacao::StatusSolicitacao(id), solicitacao::ssReanalise);

    // A second correction: the reopen refuses and nothing is written.
    d.anexos.removidos.clear();
    // The same context is used again, but the first correction has moved the request to
    // ssReanalise, so it is no longer open to correction. The count stays at 2, b.pdf and c.pdf,
    // without d.pdf.
    d.anexos.arquivos.append({0, QStringLiteral("d.pdf"), QString(), QString(), 0});
    EXPECT_THROW(GravadorSolicitacao(c, d).setUpdate(), db::DbError);
    EXPECT_EQ(conta("select count(*) from cpdAnexoArquivo"), 2);
}

TEST_F(GravacaoSolicitacao, CorrecaoDoCartaoReescrevePessoas)
{
    // The person row takes its card id by selecting from the whole of cpdCartao, which gives one
    // row because this is the sole card in the table.
    const int id = solicitacao(2, QStringLiteral(
        "insert into cpdCartao (idSolicitacao, qtCartao) values (%1, 1);"
        "insert into cpdDependenteCartao (idPessoa, idCartao) select 701, idCartaoSolicitacao from cpdCartao;"
        "insert into cpdRejeicao (idSolicitacao, dsRejeicao) values (%1, 'falta dependente')"));
    FlagsSolicitacao f = FlagsDaSolicitacao(&dm->ADOConnection1, id, 2);
    ContextoSolicitacao c = contexto(f, 1);
    c.idSolicitacaoAlteracao = id;
    c.idOperacao = 2;
    DadosSolicitacao d;
    for (const auto &t : TiposCPD())
        if (t->escolhido(f))
            t->recarrega(d, c);
    // Guards the indexing below. Index 0 is person 701 and index 2 is person 703, as the final
    // "701,703" shows.
    ASSERT_EQ(d.cartao.pessoas.size(), 3);   // the contract's persons, the stored one ticked
    EXPECT_TRUE(d.cartao.pessoas[0].marcada);
    EXPECT_FALSE(d.cartao.pessoas[2].marcada);
    EXPECT_EQ(d.cartao.retirada, 0);
    d.cartao.pessoas[2].marcada = true;
    GravadorSolicitacao(c, d).setUpdate();
    // Person 701 was stored before and is still ticked; appearing once shows that the save
    // replaces the set of persons instead of adding to it.
    EXPECT_EQ(ownerValue("select string_agg(idPessoa::text, ',' order by idPessoa) from cpdDependenteCartao").toString(),
              QStringLiteral("701,703"));
}

TEST_F(GravacaoSolicitacao, AlterarVisualizarEExcluir)
{
    // PostgreSQL refuses an explicit value in a column generated always as identity unless the
    // insert says "overriding system value"; fixed ids are what let other rows and checks refer to
    // them.
    sql("insert into cpdTipoRejeicao (idTipoRejeicao, nmTipoRejeicao) overriding system value values (1, 'DOCUMENTO')");
    // Two rejections that disagree: the earlier forbids a return, the later permits it. The
    // expected message shows that the earlier ban still holds while the reason shown is taken from
    // the later row.
    const int semRetorno = solicitacao(12, QStringLiteral(
        "insert into cpdRejeicao (idSolicitacao, dsRejeicao, flRetorno) values (%1, 'sem volta', false), (%1, 'o último motivo', true)"));
    // flRetorno is left to its column default, which has to permit a return for this request to
    // count as correctable.
    const int corrigivel = solicitacao(12, QStringLiteral("insert into cpdRejeicao (idSolicitacao, dsRejeicao) values (%1, 'falta RG')"));
    // A filled dtRetorno marks the correction as already sent, which closes the request to a
    // further one.
    const int corrigida = solicitacao(12, QStringLiteral(
        "insert into cpdRejeicao (idSolicitacao, dsRejeicao) values (%1, 'falta RG');"
        "update cpdSolicitacao set dtRetorno = localtimestamp where idSolicitacao = %1"));
    const int segundaVia = solicitacao(4);
    // Keyed by id, so the checks do not depend on the list's order. QMap's operator[] creates a
    // blank row for an id that is not there, so a request absent from the list would be judged as
    // an empty one.
    QMap<int, LinhaSolicitacao> linhas;
    for (const LinhaSolicitacao &l : LeSolicitacoes(&dm->ADOConnection1, 501))
        linhas[l.idSolicitacao] = l;

    // A null pointer stands for no selected row and has to give a message, not a crash.
    EXPECT_EQ(DecideAlteracao(nullptr).mensagem, QStringLiteral("Nenhuma Solicitação foi Selecionada para Alterar!"));
    EXPECT_EQ(DecideAlteracao(&linhas[semRetorno]).mensagem,
              QStringLiteral("Solicitação Rejeitada Sem Permissão de Retorno!\nMotivo: o último motivo"));
    EXPECT_TRUE(DecideAlteracao(&linhas[corrigivel]).permite);
    EXPECT_EQ(linhas[corrigivel].status, solicitacao::ssRejeitada);
    EXPECT_EQ(DecideAlteracao(&linhas[corrigida]).mensagem, QStringLiteral("Solicitação Sem Permissão Para Alterar!"));
    EXPECT_EQ(DecideAlteracao(&linhas[segundaVia]).mensagem,
              QStringLiteral("Não é Possível Alterar uma Solicitação de 2ª Via de Contrato."));
    EXPECT_EQ(DecideVisualizacao(&linhas[segundaVia]).mensagem,
              QStringLiteral("Não é Possível Visualizar uma Solicitação de 2ª Via de Contrato."));
    // Viewing is looser than altering: the request already sent back may be opened to read, though
    // altering it was refused above.
    EXPECT_TRUE(DecideVisualizacao(&linhas[corrigida]).permite);
}

TEST_F(GravacaoSolicitacao, ExclusaoRecusadaNaOrdemPeloServidor)
{
    // Invoices 80 and 81 differ only in dtPago: 80 is paid and 81 is open. The cases below point
    // an add-on or a migration at one of them.
    sql("insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago)"
        " overriding system value values (80, 501, '001', current_date, 50, 14, localtimestamp),"
        " (81, 501, '001', current_date, 50, 14, null)");
    // preparo is SQL run on the new request before the deletion is tried; mensagem is the refusal
    // expected.
    struct Caso {
        const char *nome;
        int idOperacao;
        const char *preparo;
        const char *mensagem;   // empty: deleted
    };
    // The first cases meet several conditions at once to fix which check comes first. A card that
    // is held and attended gives the card message, an attachment request that is held and attended
    // gives the held message, and attended alone gives its own. Then come the paid invoices,
    // reached through idFatura for operation 10 and idFaturaMigracao for operation 3.
    const std::vector<Caso> casos{
        {"card, even held and attended", 2,
         "update cpdSolicitacao set flAtendendo = true, dtAtendida = localtimestamp where idSolicitacao = %1",
         "Não é permitido excluir solicitação de Cartão. Solicite à auditoria."},
        {"held, even attended", 12, "update cpdSolicitacao set flAtendendo = true, dtAtendida = localtimestamp where idSolicitacao = %1",
         "Solicitação em Atendimento! Não é Possível Excluir."},
        {"attended", 12, "update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %1",
         "Não é Possível Excluir uma Solicitação já Atendida."},
        {"add-on with a paid adhesion", 10, "insert into cpdAditivo (idSolicitacao, idContrato, idFatura, flInclusao) values (%1, 501, 80, true)",
         "Existe Fatura Paga! Entre em contato com a Auditoria para Estornar."},
        {"add-on with an unpaid adhesion", 10, "insert into cpdAditivo (idSolicitacao, idContrato, idFatura, flInclusao) values (%1, 501, 81, true)", ""},
        {"migration paid", 3, "insert into cpdAlteracaoContratual (idSolicitacao, flMigracao, idFaturaMigracao) values (%1, true, 80)",
         "Existe Fatura Paga! Entre em contato com a Auditoria para Estornar."},
        {"attachment request with its files", 12, "insert into cpdAnexoArquivo (idSolicitacao, nmArquivo) values (%1, 'a.pdf')", ""},
    };
    for (const Caso &x : casos) {
        const int id = solicitacao(x.idOperacao, QString::fromUtf8(x.preparo));
        LinhaSolicitacao linha;
        // Refused requests from earlier cases stay in the list, so the row is looked up by id and
        // not by position.
        for (const LinhaSolicitacao &l : LeSolicitacoes(&dm->ADOConnection1, 501))
            if (l.idSolicitacao == id)
                linha = l;
        const Decisao d = DecideExclusao(&linha);
        QString mensagem = d.mensagem;
        // The server refuses in the same order, whatever the screen decided.
        try {
            ExcluiSolicitacao(&dm->ADOConnection1, id, QStringLiteral("filial"));
            // Reached when the server deleted the request; the screen must then have allowed it,
            // so it cannot be stricter than the server.
            EXPECT_TRUE(d.permite) << x.nome;
        } catch (const db::ProcedimentoRecusado &e) {
            EXPECT_EQ(e.mensagemServidor(), QString::fromUtf8(x.mensagem)) << x.nome;
            // If the screen allowed the deletion, the user would see the server's text, so that
            // one is compared below. If the screen refused, its own text is kept, and the
            // comparison then checks the screen separately from the server.
            if (d.permite)
                mensagem = e.mensagemServidor();
        }
        EXPECT_EQ(mensagem, QString::fromUtf8(x.mensagem)) << x.nome;
        // *x.mensagem reads the first character: the terminating zero of an empty text means the
        // request must be gone, and another character means its row must still be there.
        EXPECT_EQ(conta("select count(*) from cpdSolicitacao where idSolicitacao = :s", {{QStringLiteral("s"), id}}),
                  *x.mensagem ? 1 : 0) << x.nome;
    }
    // One case stored a file, and its request was deleted, so an empty table shows that the files
    // go with the request.
    EXPECT_EQ(conta("select count(*) from cpdAnexoArquivo"), 0);
    EXPECT_EQ(DecideExclusao(nullptr).mensagem, QStringLiteral("Selecione a Solicitação que Deseja Excluir!"));
}

class InadimplenteComPermissao : public testsupport::FixtureSolicitacao {
protected:
    // The overdue permission is put at position 0 on purpose: a lookup that took index 0 for "not
    // found" would refuse this user.
    QList<int> codigos() const override { return {op::SolicitarInadimplente, op::Tela}; }
};

TEST_F(InadimplenteComPermissao, PrimeiroCodigoDaListaPermiteSolicitar)
{
    // Checks the precondition, so a session without the code fails here and not later as a refused
    // save.
    ASSERT_EQ(Local->Permissoes.value(0).toInt() == op::SolicitarInadimplente || Local->Permissoes.contains(QStringLiteral("109000215")), true);
    // arg(i) fills both places: i = 1 gives reference 01/2024 due on 2024-02-10, and i = 5 gives
    // 05/2024 due on 2024-06-10. No dtPago is set, so five invoices are open, one above the limit
    // of four.
    for (int i = 1; i <= 5; ++i)
        sql(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura)"
                           " values (501, '0%1/2024', date '2024-01-10' + %1 * interval '1 month', 50, 2)").arg(i));
    EXPECT_TRUE(Local->TemPermissao(op::SolicitarInadimplente));
    FlagsSolicitacao f;
    f.flAnexoArquivo = true;
    DadosSolicitacao d;
    d.anexos.arquivos = {{0, QStringLiteral("a.pdf"), QString(), QString(), 0}};
    EXPECT_EQ(GravadorSolicitacao(contexto(f), d).setInsert().size(), 1);
}

TEST_F(GravacaoSolicitacao, InadimplenteSemPermissaoRecusadoNoServidor)
{
    // The same five open invoices as in the test before; what differs is the fixture, which does
    // not put the overdue permission in the session.
    for (int i = 1; i <= 5; ++i)
        sql(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura)"
                           " values (501, '0%1/2024', date '2024-01-10' + %1 * interval '1 month', 50, 2)").arg(i));
    FlagsSolicitacao f;
    f.flAnexoArquivo = true;
    DadosSolicitacao d;
    d.anexos.arquivos = {{0, QStringLiteral("a.pdf"), QString(), QString(), 0}};
    try {
        GravadorSolicitacao(contexto(f), d).setInsert();
        ADD_FAILURE() << "filed";
    } catch (const db::ProcedimentoRecusado &e) {
        // Trimmed because the server's text may carry outer blanks; the list form's version of
        // this message starts with a space.
        EXPECT_EQ(e.mensagemServidor().trimmed(),
                  QStringLiteral("Clientes Inadimplente acima de 4 mensalidades em aberto! Sem Permissão para Fazer Novas Solicitações."));
    }
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao"), 0);
}

TEST_F(GravacaoSolicitacao, CicloDeQuatroAnosERemicao)
{
    // The four-year cycle takes two rows, the rule itself and its link to branch 1. The adhesion
    // is set to ten years ago today so that the expected dates can be worked out.
    sql(QString::fromUtf8(R"(
insert into tbgRegraNegocio (idRegraNegocio, nmRegraNegocio) overriding system value values (77, 'CicloContrato4Anos');
insert into tbgFilialRegra (idFilial, idRegraNegocio) values (1, 77);
update cntContrato set dtAdesao = current_date - interval '10 years' where idContrato = 501;
)"));
    const QDate adesao = QDate::currentDate().addYears(-10);
    CabecalhoContrato h = LeCabecalho(&dm->ADOConnection1, 501);
    EXPECT_EQ(h.cdContrato, 1001);
    EXPECT_EQ(h.nmPessoa, QStringLiteral("MARIA DA SILVA"));
    // Four-year cycles start 0, 4, 8 and 12 years after the adhesion. Today is year 10, so the
    // current one began at year 8 and ends 48 months later, at year 12.
    EXPECT_EQ(h.inicioCiclo, adesao.addYears(8));
    EXPECT_EQ(h.fimCiclo, adesao.addYears(8).addMonths(48));
    EXPECT_EQ(h.textoCiclo(), adesao.addYears(8).toString("dd/MM/yyyy") + " até " + adesao.addYears(12).toString("dd/MM/yyyy"));
    // Without the rule: two-year cycles.
    sql("delete from tbgFilialRegra");
    h = LeCabecalho(&dm->ADOConnection1, 501);
    // Two-year cycles start at years 0, 2, 4 and so on up to 10. Today is exactly year 10, so the
    // day on which one cycle ends already belongs to the next.
    EXPECT_EQ(h.inicioCiclo, adesao.addYears(10));
    EXPECT_EQ(h.fimCiclo, adesao.addYears(10).addMonths(24));

    // A dead holder: no remission without a remission service; with one, the death date plus 365 days.
    sql(QString::fromUtf8(R"(
update tbgPessoaFisica set dtFalecimento = current_date - 10, dtNascimento = '1960-01-01' where idPessoa = 701;
update cntContrato set dtCarencia = current_date - interval '5 years' where idContrato = 501;
)"));
    EXPECT_FALSE(LeCabecalho(&dm->ADOConnection1, 501).remicao.isValid());
    sql(QString::fromUtf8(R"(
insert into cntServico (idServico, dsServico, flUnico, flRemicao) overriding system value values (601, 'PLANO', true, true);
insert into cntServicoContrato (idContrato, idServico, dtAdesao) values (501, 601, current_date - interval '10 years');
)"));
    // The holder died 10 days ago, so the remission falls 365 - 10 = 355 days from today.
    EXPECT_EQ(LeCabecalho(&dm->ADOConnection1, 501).remicao, QDate::currentDate().addDays(-10 + 365));
}
