// The back office's follow-up report over a year of requests: its listing and its two per-branch
// summaries beside a plain read of the request rows they cover, and their ratios.
//   bench_acompanhamento [requests=50000] [runs=5]
#include "tests/support/BenchEnv.h"
#include "backoffice/relatorios/AcompanhamentoSolicitacoes.h"
#include "core/db/Query.h"

#include <cstdio>

using testsupport::Medida;
using testsupport::mede;

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int pedidos = env.arg(1, 50000);
    const int vezes = env.arg(2, 5);

    QElapsedTimer carga;
    carga.start();
    // 20 branches in 4 regionals, all seen by the user; 2,000 contracts; 40 sellers under one commercial
    // manager; a year of requests: three of five sales (with their service, after-sales record, printing
    // events and booklet deliveries), one add-on including a service, one plan migration.
    env.owner.exec(QString::fromUtf8(testsupport::kFiliaisDeBench));
    env.owner.exec(QStringLiteral(
        "insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato, flAtualizaFaturaVencidas, qtdFaturaAtualizar)"
        "  overriding system value values (114, 'VENDA NOVA', 1, false, 0);"
        "insert into cntServico (idServico, dsServico, vlServico, flUnico) overriding system value"
        "  values (801, 'PLANO OURO', 100, true), (802, 'TAXA EXTRA', 20, false);"
        "insert into cntTipoDocumentoEntregue (idTipo, nmDocumento) overriding system value values (1, 'Carnê');"
        "insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo) overriding system value values (5, 'GECOM') on conflict do nothing;"
        "insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) overriding system value"
        "  values (10, 'CONSULTOR DE VENDAS', null), (11, 'GERENTE COMERCIAL', 5);"
        "insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value"
        "  select g, 'FUNCIONARIO ' || g from generate_series(1, 41) g;"
        "insert into dbFolha.folCarreira (idFuncionario, idCargo, dtInicio, idFuncionarioGecom)"
        "  select g, case when g = 41 then 11 else 10 end, date '2020-01-01', case when g < 41 then 41 end from generate_series(1, 41) g;"
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) select 100000 + g, 'CLIENTE ' || g, true from generate_series(1, 2000) g;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)"
        "  overriding system value select g, 500000 + g, 100000 + g, 1 + g % 20, 1, 1, date '2024-01-01' + g % 365, 1"
        "    from generate_series(1, 2000) g;"
        "insert into cntServicoContrato (idContrato, idServico, idFuncionario) select g, 801, 1 + g % 40 from generate_series(1, 2000) g;"));
    testsupport::entraComo(env.owner, 9001, QStringLiteral("bench"), {109000027});
    env.owner.exec(QStringLiteral(
        "insert into segVisibilidadeFilial (idUsuario, idFilial) select 9001, g from generate_series(1, 20) g;"
        "insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida)"
        "  select case when g % 5 < 3 then null else 1 + g % 2000 end, 1 + (g % 2000) % 20, 9001,"
        "         case when g % 5 < 3 then 5 when g % 5 = 3 then 10 else 3 end, 1,"
        "         timestamp '2024-01-01' + (g::bigint * 365 * 86400 / %1) * interval '1 second',"
        "         case when g % 3 = 0 then timestamp '2024-01-01' + (g::bigint * 365 * 86400 / %1) * interval '1 second' + interval '1 day' end"
        "    from generate_series(1, %1) g;"
        "insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtRegistro, dtVenda, idSolicitacao, idFuncionario)"
        "  select 500000 + 1 + S.idSolicitacao % 2000, 114, S.idFilial, 'CLIENTE ' || S.idSolicitacao, 9001, S.dtSolicitacao,"
        "         S.dtSolicitacao, S.idSolicitacao, 1 + S.idSolicitacao % 40"
        "    from cpdSolicitacao S where S.idOperacao = 5;"
        "insert into comServicoVenda (idVenda, idServico) select V.idVenda, 801 from comVenda V;"
        "insert into comPosVenda (idVenda, idUsuario, idPosVendaStatus)"
        "  select V.idVenda, 9001, (array[1, 6, 7, 8, 9])[1 + V.idVenda % 5] from comVenda V join cpdSolicitacao S"
        "    on S.idSolicitacao = V.idSolicitacao where S.dtAtendida is not null;"
        "insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, cdContrato)"
        "  select 8, 'CARNÊ', V.dtVenda + interval '3 days', V.cdContrato from comVenda V where V.idVenda % 4 = 0;"
        "insert into cntDocumentosEntregues (idContrato, idTipo, dtEntregue, idUsuarioEntregou, idPessoaRecebeu)"
        "  select C.idContrato, 1, C.dtAdesao + m * interval '30 days', 9001, C.idPessoa from cntContrato C, generate_series(0, 11) m;"
        "insert into cpdAditivo (idContrato, idSolicitacao, idServico, idFuncionario, dtAdesao, flInclusao)"
        "  select S.idContrato, S.idSolicitacao, 802, 1 + S.idSolicitacao % 40, S.dtSolicitacao::date, true"
        "    from cpdSolicitacao S where S.idOperacao = 10;"
        "insert into cpdAlteracaoContratual (idSolicitacao, flMigracao, dsPlanoPara)"
        "  select S.idSolicitacao, true, 'PLANO OURO' from cpdSolicitacao S where S.idOperacao = 3;"
        "insert into cpdRejeicao (idSolicitacao, dtRejeitada) select S.idSolicitacao, S.dtSolicitacao from cpdSolicitacao S"
        "  where S.idSolicitacao % 11 = 0;").arg(pedidos));
    const double s = carga.nsecsElapsed() / 1e9;
    std::printf("load: %d requests in %.1f s\n", pedidos, s);
    testsupport::analisa(env.owner, {"cpdSolicitacao", "comVenda", "comServicoVenda", "comPosVenda", "cpdAditivo",
                                     "cpdAlteracaoContratual", "cntHistoricoContrato", "cntDocumentosEntregues", "cpdRejeicao",
                                     "cntContrato", "cntServicoContrato"});

    cpdrel::FiltroAcompanhamento f;
    f.idUsuario = 9001;
    f.porSolicitacao = true;
    f.inicio = QDate(2024, 1, 1);
    f.fim = QDate(2024, 12, 31);
    db::Query q(&env.dm.ADOConnection1);
    auto listagem = [&](int) {
        cpdrel::ConsultaAcompanhamento(f).abre(q);
        return q.recordCount();
    };
    auto resumoQtd = [&](int) {
        cpdrel::ConsultaResumoAcompanhamento(f, false).abre(q);
        return q.recordCount();
    };
    auto resumoValor = [&](int) {
        cpdrel::ConsultaResumoAcompanhamento(f, true).abre(q);
        return q.recordCount();
    };
    db::Query r(&env.dm.ADOConnection1);
    auto cru = [&](int) {
        r.close();
        r.clearParams();
        r.setSQL(QStringLiteral("select S.* from cpdSolicitacao S where S.dtSolicitacao >= :a and S.dtSolicitacao < :b"
                                " and S.idOperacao in (3, 5, 10)"));
        r.bind(QStringLiteral("a"), f.inicio);
        r.bind(QStringLiteral("b"), f.fim.addDays(1));
        r.open();
        return r.recordCount();
    };
    listagem(0);
    cru(0);
    const Medida cr = mede(vezes, cru);
    std::printf("%-34s %10s %10s %9s %7s\n", "a year, by request date", "median", "p95", "rows", "ratio");
    std::printf("%-34s %7.1f ms %7.1f ms %9.0f\n", "plain read of the requests", cr.mediana, cr.p95, cr.linhas);
    const struct {
        const char *nome;
        std::function<int(int)> f;
    } consultas[] = {{"listing (Analitico)", listagem}, {"counts per branch (ResumoQtd)", resumoQtd},
                     {"values per branch (ResumoValor)", resumoValor}};
    for (const auto &c : consultas) {
        const Medida m = mede(vezes, c.f);
        std::printf("%-34s %7.1f ms %7.1f ms %9.0f %7.1f\n", c.nome, m.mediana, m.p95, m.linhas,
                    cr.mediana > 0 ? m.mediana / cr.mediana : 0.0);
    }
    return 0;
}
