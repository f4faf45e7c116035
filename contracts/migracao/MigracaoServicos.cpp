/*
 * Lists candidate services through one parameterised query and moves contracts from old services
 * to a new one by running a stored procedure per service. The listing leaves the query open for
 * the caller to walk. The migration gathers the successes and the first failure in a
 * ResultadoMigracao, whose message method turns them into the text for the user.
 */
#include "contracts/migracao/MigracaoServicos.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"

namespace contratos {

void AbreServicosMigracao(db::Query &q, const FiltroServicos &f)
{
    q.close();
    // Each switch has the form "not :flag or column": false lets all rows through, true keeps the
    // rows whose column is true. The count is a subquery, so a service without such contracts
    // still appears, with qtd 0.
    q.setSQL(QStringLiteral(
        "select S.idServico, trim(S.dsServico) as dsServico, S.vlServico, S.flUnico, S.flAtivo,"
        " (select count(*) from cntServicoContrato SC join cntContrato C on C.idContrato = SC.idContrato"
        "   where SC.idServico = S.idServico and C.idStatus in (1, 4)) as qtd"
        " from cntServico S"
        " where S.flQuorvane and (not :ativos or S.flAtivo) and (not :unicos or S.flUnico)"
        " and S.idVevevServico = any (cast(:grupos as integer[]))"
        " order by S.dsServico, S.vlServico"));
    q.clearParams();
    q.bind(QStringLiteral("ativos"), f.somenteAtivos);
    q.bind(QStringLiteral("unicos"), f.somenteUnicos);
    q.bind(QStringLiteral("grupos"), db::ArrayDeChaves(f.grupos));
    q.open();
}

QString ResultadoMigracao::Mensagem() const
{
    QStringList linhas;
    for (const Item &i : migrados)
        linhas << QStringLiteral("%1: %2 contrato(s) migrado(s).").arg(i.servico).arg(i.contratos);
    if (servicoComFalha.isEmpty()) {
        linhas << QString() << QStringLiteral("Migração realizada! Efetue o lançamento global para alterar os valores das faturas.");
        return linhas.join(QStringLiteral("\r\n"));
    }
    // After a failure the reason comes first and the migrated lines follow. If the very first
    // service fails, there are none and the text ends after these two lines.
    QStringList texto;
    texto << QStringLiteral("A migração foi interrompida no serviço \"%1\": %2").arg(servicoComFalha, motivo);
    texto << QStringLiteral("Esse serviço e os seguintes não foram migrados.");
    if (!migrados.isEmpty())
        texto << QString() << QStringLiteral("Serviços migrados antes da interrupção:") << linhas << QString()
              << QStringLiteral("Efetue o lançamento global para alterar os valores das faturas.");
    return texto.join(QStringLiteral("\r\n"));
}

ResultadoMigracao MigraServicos(const QList<QPair<int, QString>> &antigos, int idServicoNovo, int nrPadrao)
{
    ResultadoMigracao r;
    db::StoredProc sp(nrPadrao > 0 ? QStringLiteral("spMigraServicoPadrao") : QStringLiteral("spMigraServico"));
    for (const auto &[idAntigo, descricao] : antigos) {
        try {
            // The transaction begins inside the loop, so a failure on the third service leaves the
            // first two committed. The commit is reached only if the procedure did not throw.
            db::Transaction t(*db::mainConnection());
            QList<db::ArgProc> args{{QStringLiteral("idServicoAntigo"), idAntigo},
                                    {QStringLiteral("idServicoNovo"), idServicoNovo}};
            if (nrPadrao > 0)
                args << db::ArgProc{QStringLiteral("nrPadrao"), nrPadrao};
            args << db::ArgProc{QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out};
            const QVariantMap saida = sp.executa(args);
            t.commit();
            // A missing or null Retorno converts to 0, and the service still counts as migrated.
            r.migrados << ResultadoMigracao::Item{idAntigo, descricao, saida.value(QStringLiteral("Retorno")).toInt()};
        } catch (const db::ProcedimentoRecusado &e) {
            r.servicoComFalha = descricao;
            // The server's own text is preferred; the exception's general message fills in when
            // that is empty.
            r.motivo = e.mensagemServidor().isEmpty() ? e.message() : e.mensagemServidor();
            break;
        } catch (const db::DbError &e) {
            r.servicoComFalha = descricao;
            r.motivo = e.message();
            break;
        }
    }
    return r;
}

} // namespace contratos
