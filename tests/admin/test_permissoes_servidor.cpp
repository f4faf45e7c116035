/*
 * Checks that the database procedures themselves enforce permissions, independently of the screens
 * that call them. A table pairs procedures with the code they require and the refusal expected; a
 * helper calls one with Null arguments and turns the outcome into text. The first test calls each
 * entry without the code and again after granting it. The second puts the same group memberships
 * to the server's function and to the program's own test and expects equal answers. Because the
 * arguments are Null, a procedure has to test permission before it looks at its input.
 */
#include "tests/admin/AdminFixture.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"

namespace {
// These are compared with the server's notice character by character, so a change of wording in a
// procedure has to be repeated here.
const char *const kIncluir = "Sem permissão para Incluir nesta janela!";
const char *const kAlterar = "Sem permissão para Alterar nesta janela!";
const char *const kExcluir = "Sem permissão para Excluir nesta janela!";
const char *const kFinalizar = "Usuário sem permissão para finalizar processos!";

// An administrative procedure, the code of the screen or button that runs it, the refusal text and its
// input arguments (all sent as Null: only the check that comes first matters here).
struct CasoAdm {
    const char *proc;
    // Not unique: 105015000, for example, covers both adding and deleting, told apart only by the
    // refusal text.
    int codigo;
    const char *recusa;
    // Names of the input parameters without Retorno, which mensagemDe adds after them.
    QStringList argumentos;
    // True when Retorno is bound as in/out instead of plain out, to suit the procedure's
    // declaration.
    bool retornoEntraESai;
};

// Calls the procedure; the server's notice, or "erro" when its body went further and failed on the Nulls.
QString mensagemDe(const CasoAdm &c, int *retorno = nullptr)
{
    db::StoredProc sp(QString::fromLatin1(c.proc));
    // A default QVariant is sent as Null, so the table needs names but no values.
    for (const QString &a : c.argumentos)
        sp.addParam(a, db::ParamDir::In, QVariant());
    sp.addParam(QStringLiteral("Retorno"), c.retornoEntraESai ? db::ParamDir::InOut : db::ParamDir::Out);
    // Handlers are tried in order, so the one for a refusal stands before the general one; a
    // refusal has to come out as the server's text and not as "erro".
    try {
        sp.execProc();
    } catch (const db::ProcedimentoRecusado &e) {
        // The exception arrives in place of the output parameters, so the -1 is filled in here for
        // the caller.
        if (retorno)
            *retorno = -1;
        return e.mensagemServidor();
    } catch (const db::DbError &) {
        // Leaves *retorno untouched, so a caller sees its own starting value after such a failure.
        return QStringLiteral("erro");
    }
    if (retorno)
        *retorno = sp.param(QStringLiteral("Retorno")).toInt();
    // Reached when the call raised no exception; the notice, if there was one, is still returned.
    return sp.mensagemServidor();
}
} // namespace

class PermissoesServidor : public AdminTest {};

// A user without the code of the action is refused by the server, whatever the program's menus allow;
// the same user holding that code gets past the check.
TEST_F(PermissoesServidor, EachAdministrativeProcedureChecksItsCode)
{
    // One entry per procedure. {"SPDsegUsuario", 107051037, kExcluir, {"idPessoa"}, false}, for
    // instance, becomes a call with idPessoa Null and Retorno as output, and must answer kExcluir
    // until 107051037 is granted. Adding and deleting may share a code or have separate ones, such
    // as 107051038 and 109000217.
    const CasoAdm casos[] = {
        {"SPIsegUsuario2", 107051035, kIncluir, {"idPessoa", "dtInativo", "dtVencimentoSenha", "idFilial", "nmLogin", "dsSenha", "flBaixaVariasFiliais", "idVevevComissao", "flLoginTodasFiliais", "flResponsavelPatrimonio", "idDepartamento", "cdCPF", "idFuncionarioDorvik", "flPagamento", "flNaoCancelaBoleto", "flBurlaLimiteHorarioExpediente"}, false},
        {"SPUsegUsuario2", 107051036, kAlterar, {"idPessoa", "dtInativo", "dtVencimentoSenha", "idFilial", "nmLogin", "dsSenha", "flBaixaVariasFiliais", "flLoginTodasFiliais", "flResponsavelPatrimonio", "idFuncionarioDorvik", "flPagamento", "flNaoCancelaBoleto", "flBurlaLimiteHorarioExpediente"}, false},
        {"SPDsegUsuario", 107051037, kExcluir, {"idPessoa"}, false},
        {"SPIsegVevev", 105013001, kIncluir, {"nmVevev", "dsVevev", "flExclusao", "idSistema"}, false},
        {"SPUsegVevev", 105013002, kAlterar, {"idVevev", "nmVevev", "dsVevev", "flExclusao", "idSistema"}, false},
        {"SPDsegVevev", 105013005, kExcluir, {"idVevev"}, false},
        {"SPIsegOperacao2", 105012001, kIncluir, {"nmOperacao", "dsOperacao", "cdOperacao", "dsURL", "idSistema"}, false},
        {"SPUsegOperacao2", 105012002, kAlterar, {"idOperacao", "nmOperacao", "dsOperacao", "cdOperacao", "dsURL", "idSistema"}, false},
        {"SPDsegOperacao", 105012005, kExcluir, {"idOperacao"}, false},
        {"SPIsegOperacaoVevev2", 105015000, kIncluir, {"idOperacao", "idVevev", "nmLoginConectado"}, true},
        {"SPDsegOperacaoVevev2", 105015000, kExcluir, {"idOperacao", "idVevev", "nmLoginConectado"}, true},
        {"SPIsegUsuarioVevev2", 107051038, kIncluir, {"idVevev", "idPessoa", "nmLoginConectado"}, true},
        {"SPDsegUsuarioVevev2", 109000217, kExcluir, {"idVevev", "idPessoa", "nmLoginConectado"}, true},
        {"SPIsegVisibilidadeFilial", 107051039, kIncluir, {"idUsuario", "idFilial", "idVisibilidadeFilial"}, true},
        {"SPDsegVisibilidadeFilial", 109000229, kExcluir, {"idFilial", "idUsuario"}, true},
        {"SPIestUsuarioLocal", 109000218, kIncluir, {"idUsuario", "idLocal"}, false},
        {"SPDestUsuarioLocal", 109000219, kExcluir, {"idUsuario", "idLocal"}, false},
        {"SPIestUsuarioTipoItem", 109000220, kIncluir, {"idUsuario", "idTipoItem"}, false},
        {"SPDestUsuarioTipoItem", 109000221, kExcluir, {"idUsuario", "idTipoItem"}, false},
        {"SPIsegVisibilidadeTipoMovimento", 109000222, kIncluir, {"idUsuario", "idTipoMovimento", "idVisibilidadeTipoMovimento"}, true},
        {"SPDsegVisibilidadeTipoMovimento", 109000223, kExcluir, {"idTipoMovimento", "idUsuario"}, true},
        {"SPIsegVisibilidadeEmpresa", 109000224, kIncluir, {"idUsuario", "idEmpresa", "idVisibilidadeEmpresa"}, true},
        {"SPDsegVisibilidadeEmpresa", 109000225, kExcluir, {"idEmpresa", "idUsuario"}, true},
        {"SPIfolVisibilidadeRubrica", 109000226, kIncluir, {"idUsuario", "idRubrica", "idVisibilidadeRubrica"}, true},
        {"SPDfolVisibilidadeRubrica", 109000227, kExcluir, {"idRubrica", "idUsuario"}, true},
        {"SPIsegVisibilidadeTipoMovimento2", 105015100, kIncluir, {"idVevev", "idTipoMovimento", "idVisibilidadeTipoMovimento"}, true},
        {"SPDsegVisibilidadeTipoMovimento2", 105015100, kExcluir, {"idTipoMovimento", "idVevev"}, true},
        {"SPIestVevevTipoItem", 105015200, kIncluir, {"idVevev", "idTipoItem"}, true},
        {"SPDestVevevTipoItem", 105015200, kExcluir, {"idVevev", "idTipoItem"}, true},
        {"SPIcntParametro", 104030001, kIncluir, {"nmParametro", "vlTexto", "vlReal", "vlInteger", "vlData", "vlBoolean", "vlMemo", "idUsuario"}, false},
        {"SPUcntParametro", 104030002, kAlterar, {"idParametro", "nmParametro", "vlTexto", "vlReal", "vlInteger", "vlData", "vlBoolean", "vlMemo", "idUsuario"}, false},
        {"SPIcntParametro2", 101020000, kIncluir, {"nmParametro", "dsParametro", "vlTexto", "vlReal", "vlInteger", "vlData", "vlBoolean", "vlMemo", "idUsuario"}, false},
        {"SPUcntParametro2", 101020000, kAlterar, {"idParametro", "nmParametro", "dsParametro", "vlTexto", "vlReal", "vlInteger", "vlData", "vlBoolean", "vlMemo", "idUsuario"}, false},
        {"SPDcntParametro", 104030005, kExcluir, {"idParametro"}, false},
        {"SPIsegSistema", 105011001, kIncluir, {"nmSistema", "dsAtualizacao", "dtLancamento", "nnVersao", "nnVersaoMinima", "dsArquivoOrigem1", "dsArquivoOrigem2", "dsArquivoDestino", "dsParametros", "dsWebOrigem1", "dsWebOrigem2", "flAtiva", "flExibirNoPortal", "flWeb", "flWindows"}, false},
        {"SPUsegSistema", 105011002, kAlterar, {"idSistema", "nmSistema", "dsAtualizacao", "dtLancamento", "nnVersao", "nnVersaoMinima", "dsArquivoOrigem1", "dsArquivoOrigem2", "dsArquivoDestino", "dsParametros", "dsWebOrigem1", "dsWebOrigem2", "flAtiva", "flExibirNoPortal", "flWeb", "flWindows"}, false},
        {"SPDsegSistema", 105011005, kExcluir, {"idSistema"}, false},
        {"SPISegVersaoSistema", 105011000, kIncluir, {"idVersaoSistema", "dsVersao", "dtLancamento", "flAtiva", "flVersaoMinima", "nnVersao1", "nnVersao2", "nnVersao3", "nnVersao4", "dsArquivoOrigem1", "dsArquivoOrigem2", "dsArquivoDestino", "dsParametros", "dsWebOrigem1", "dsWebOrigem2", "idSistema"}, true},
        {"SPUSegVersaoSistema", 105011000, kAlterar, {"idVersaoSistema", "dsVersao", "dtLancamento", "flAtiva", "flVersaoMinima", "nnVersao1", "nnVersao2", "nnVersao3", "nnVersao4", "dsArquivoOrigem1", "dsArquivoOrigem2", "dsArquivoDestino", "dsParametros", "dsWebOrigem1", "dsWebOrigem2", "idSistema"}, true},
        {"SPDSegVersaoSistema", 105011000, kExcluir, {"idVersaoSistema"}, false},
        {"SPUSegVersaoSistema_flAtiva", 105011000, kAlterar, {"idVersaoSistema", "flAtiva"}, false},
        {"SPUSegVersaoSistema_flVersaoMinima", 105011000, kAlterar, {"idVersaoSistema"}, false},
        {"SPUSegVersaoSistema_Sha256", 105011000, kAlterar, {"idVersaoSistema", "dsSha256Instalador", "dsAssinaturaInstalador"}, false},
        {"SPFinalizaSessao", 105012003, kFinalizar, {"nnProcesso", "flApenasCancela"}, false},
    };
    // Some are helpers the program reaches only through other procedures: called here directly.
    QStringList nomes;
    for (const CasoAdm &c : casos)
        nomes << QString::fromLatin1(c.proc);
    liberaRotinas(nomes);
    // 101000000 is the code of no entry in the table, so the first call of each case has to be
    // refused.
    entraComo(50, QStringLiteral("BAIXO"), {101000000});
    // On the list of users who may end sessions: what he lacks there is the monitor's code.
    sql("insert into cntParametro (nmParametro, vlInteger) values ('Conexões Ativas - Usuário que pode finalizar sessões', 50)");
    // The group through which this user holds his codes; linking an operation to it grants that
    // operation to him.
    const int grupo = conta("select idVevev as v from segVevev where nmVevev = 'TESTE BAIXO'");
    for (const CasoAdm &c : casos) {
        SCOPED_TRACE(c.proc);
        // Starts at 0 so that the -1 expected below can only come from a refusal.
        int retorno = 0;
        // As std::string the comparison is by content, and toStdString gives UTF-8, which matters
        // for the accented texts.
        EXPECT_EQ(mensagemDe(c, &retorno).toStdString(), c.recusa);
        EXPECT_EQ(retorno, -1);

        // Grants the code in two steps. The operation is created with the next free id only if the
        // code has none yet, since codes repeat across cases; then it is linked to the group,
        // min() choosing one row should several carry the code.
        sql(QStringLiteral("insert into segOperacao (idOperacao, cdOperacao, nmOperacao) overriding system value"
                           " select (select max(idOperacao) + 1 from segOperacao), %1, 'x'"
                           " where not exists (select 1 from segOperacao where cdOperacao = %1);"
                           "insert into segOperacaoVevev (idOperacao, idVevev)"
                           " select min(idOperacao), %2 from segOperacao where cdOperacao = %1")
                .arg(c.codigo).arg(grupo));
        // Any answer but the refusal will do: past the check, the Nulls may lead to "erro" or to
        // another message, depending on the procedure.
        EXPECT_NE(mensagemDe(c).toStdString(), c.recusa);
        // Takes back the grant but keeps the operation. Without this, SPDsegOperacaoVevev2 would
        // pass its first call on the 105015000 granted for SPIsegOperacaoVevev2 just before.
        sql(QStringLiteral("delete from segOperacaoVevev where idVevev = %1"
                           " and idOperacao in (select idOperacao from segOperacao where cdOperacao = %2)")
                .arg(grupo).arg(c.codigo));
    }
}

// The server answers as the program's own test: a group of a kind other than grant or deny counts for
// nothing, a denying group wins over a granting one, and without a login nothing is allowed.
TEST_F(PermissoesServidor, AnswersAsTheProgramsOwnTest)
{
    // One procedure serves as the probe, so the function's answer can be compared with what a real
    // call does.
    const CasoAdm incluiGrupo{"SPIsegVevev", 105013001, kIncluir, {"nmVevev", "dsVevev", "flExclusao", "idSistema"}, false};
    // A connection that is no user's.
    DM->ADOConnection1.setParams(database->params());
    DM->ADOConnection1.open();
    // The session is examined before the permission, so the answer is about logging in again and
    // not kIncluir.
    EXPECT_EQ(mensagemDe(incluiGrupo).toStdString(), "Sessão não identificada. Faça o login novamente.");

    // No codes are passed: the memberships are written by hand below and add up from step to step.
    entraComo(2, QStringLiteral("BRUNA"));
    liberaRotina("fnTemPermissao");
    auto servidor = [this] { return valor("select fnTemPermissao(105013001) as v").toBool(); };
    auto programa = [] {
        // Reloads the program's operations each time, so that the rows just inserted are taken
        // into account.
        Local->SelecionaOperacoes();
        return Local->TemPermissao(105013001);
    };
    // Operation 2 is 105013001; group 1 grants, group 2 denies, group 3 is made of another kind.
    sql("update segVevev set flExclusao = 2 where idVevev = 3;"
        "insert into segOperacaoVevev values (2, 3); insert into segUsuarioVevev values (2, 3)");
    // Bruna belongs to group 3 and the group has the operation, yet its kind, 2, neither grants
    // nor denies.
    EXPECT_FALSE(servidor());
    EXPECT_FALSE(programa());
    EXPECT_EQ(mensagemDe(incluiGrupo).toStdString(), kIncluir);

    // Group 3 stays in place, so this also shows that its kind does not stand in the way of a
    // grant.
    sql("insert into segOperacaoVevev values (2, 1); insert into segUsuarioVevev values (2, 1)");
    EXPECT_TRUE(servidor());
    EXPECT_TRUE(programa());
    EXPECT_NE(mensagemDe(incluiGrupo).toStdString(), kIncluir);

    // Bruna is now in all three groups. The grant from group 1 still exists, but group 2 overrides
    // it, and the procedure answers with the same text as when the code is missing.
    sql("insert into segOperacaoVevev values (2, 2); insert into segUsuarioVevev values (2, 2)");
    EXPECT_FALSE(servidor());
    EXPECT_FALSE(programa());
    EXPECT_EQ(mensagemDe(incluiGrupo).toStdString(), kIncluir);
}
