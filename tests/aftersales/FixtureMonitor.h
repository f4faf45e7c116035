/*
 * Seeds one contract with its holder and two dependants and logs in a user who works at a
 * different branch from the contract's. That base is enough for tests about the contract and its
 * people. Tests that need monitored sales call vendasMonitoradas afterwards, which builds on the
 * rows of SetUp and adds sellers, services, points and five sales around a chosen date. Results
 * stored in the database are checked with conta, whose named parameters are passed on to the
 * query.
 */
#pragma once
// Manual after-sales monitoring, boleto links, SMS phones and the pharmacy questionnaire: branches 1 and 2,
// contract 501 (code 1001, branch 1) of holder 701 with dependants 702 and 703, logged in as user 9001
// ("filial", working at branch 2) with the screens' codes.
#include "tests/support/PgFixture.h"

namespace testsupport {

class FixtureMonitor : public DbTest {
protected:
    static constexpr int kMonitoramento = 109000038;
    static constexpr int kFones = 109000033;
    static constexpr int kFarma = 109000290;
    static constexpr int kPosVenda = 104240010;

    QList<int> codigos() const { return {kMonitoramento, kFones, kFarma, kPosVenda}; }

    void SetUp() override
    {
        DbTest::SetUp();
        // Without this check the inserts below would run after a failed base setup and hide the
        // first error behind others.
        if (HasFatalFailure())
            return;
        // The CPF is stored in both tbgPessoa and tbgPessoaFisica, so a change to one must be made
        // in the other. The holder 701 appears only on the contract; the dependants are numbered 1
        // and 2 in cntDependente.
        sql(QString::fromUtf8(R"(
insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'FILIAL DOIS')
    on conflict do nothing;
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE') on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE') on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values
    (701, 'MARIA DA SILVA', '52998224725', true), (702, 'JOAO DA SILVA', '12345678900', true),
    (703, 'ANA DA SILVA', '11144477735', true);
insert into tbgPessoaFisica (idPessoa, cdCPF, dtNascimento) values (701, '52998224725', '1970-01-01'),
    (702, '12345678900', '2000-01-01'), (703, '11144477735', '2001-01-01');
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)
    overriding system value values (501, 1001, 701, 1, 1, 1, '2020-03-05', 1);
insert into cntDependente (idContrato, idPessoa, sqDependente) values (501, 702, 1), (501, 703, 2);
)"));
        entraComo(9001, QStringLiteral("filial"), codigos());
        // Set after the login so that this value is the one that stays. The contract belongs to
        // branch 1, so a result that carries branch 2 must come from the user and one that carries
        // 1 from the contract.
        Local->idFilialUsuario = 2;
    }

    // Sellers 60 (supervisor 61) and 62 (no supervisor record); contract 501's services 801 and 802 pay
    // commission, 803 has it zeroed; 801 has points in force. Sales of contract 1001 (seller 60, registrant
    // unknown): 900 status 3 with a document on `dia`, 901 status 4 with a web document on `dia` + 1 at
    // branch 2, and the never-listed 902 (status 5, no document), 903 (status 9), 904 (deleted).
    void vendasMonitoradas(const QString &dia = QStringLiteral("2026-03-10"))
    {
        // Call it once per test, since the job and employee inserts have no conflict clause. Every
        // %1 becomes dia: with 2026-03-10, sale 901 falls on 2026-03-11. The cast is needed
        // because PostgreSQL would otherwise read the quoted date as an integer when adding 1. The
        // points window is tied to current_date instead of dia, so service 801 is in force on the
        // day of the run, while the points of 802 ended in 2019. Service 804 is sold in 900 but
        // absent from the contract. The spaces around 900's customer and document names are
        // deliberate input, so keep them.
        sql(QStringLiteral(R"(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'REGIONAL NORTE'), (2, 'REGIONAL SUL')
    on conflict do nothing;
update tbgFilial set idRegional = 1 where idFilial = 1;
update tbgFilial set idRegional = 2 where idFilial = 2;
insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo) overriding system value values (1, 'VENDAS') on conflict do nothing;
insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) overriding system value values (7, 'VENDEDOR', 1), (8, 'SUPERVISOR', 1);
insert into dbFolha.folCargoNivel (idCargoNivel, idCargo, nmCargoNivel) overriding system value
    values (71, 7, 'VENDEDOR I'), (81, 8, 'SUPERVISOR I');
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value values
    (60, 'VENDEDOR UM'), (61, 'SUPERVISOR UM'), (62, 'VENDEDOR DOIS');
insert into dbFolha.folCarreira (idCarreira, idFuncionario, idCargo, idCargoNivel, dtInicio, flVendaBalcao)
    overriding system value values (601, 61, 8, 81, '2020-01-01', false), (602, 60, 7, 71, '2020-01-01', true),
                                   (603, 62, 7, 71, '2020-01-01', false);
insert into comTipoVenda (idTipoVenda, nmTipoVenda) overriding system value values (114, 'VENDA NOVA')
    on conflict do nothing;
insert into comFuncionarioSupervisor (idFuncionario, idFuncionarioSupervisor) values (60, 61);
insert into cntServico (idServico, dsServico, vlServico, vlAdesao) overriding system value values
    (801, 'PLANO FAMILIAR', 59.90, 30), (802, 'TAXA FUNERAL', 10, 25), (803, 'SEGURO', 5, 0), (804, 'AVULSO', 1, 0);
insert into cntServicoContrato (idContrato, idServico, dtAdesao, flZeraCarenciaComissao) values
    (501, 801, '2020-03-05', false), (501, 802, '2020-03-05', false), (501, 803, '2020-03-05', true);
insert into comPontoServico (idServico, nnPontuacao, dtInicio, dtFim) values
    (801, 3.5, current_date - 30, current_date + 30), (802, 9, '2019-01-01', '2019-12-31');
insert into comVenda (idVenda, cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtVenda, dtRegistro,
                      idFuncionario, flExcluida)
    overriding system value values
    (900, 1001, 114, 1, ' MARIA DA SILVA ', null, '%1', localtimestamp, 60, false),
    (901, 1001, 114, 2, 'JOAO DA SILVA', null, cast('%1' as date) + 1, localtimestamp, 62, false),
    (902, 1001, 114, 1, 'SEM DOCUMENTO', null, '%1', localtimestamp, 60, false),
    (903, 1001, 114, 1, 'AGUARDANDO', null, '%1', localtimestamp, 60, false),
    (904, 1001, 114, 1, 'EXCLUIDA', null, '%1', localtimestamp, 60, true);
insert into comServicoVenda (idVenda, idServico) values (900, 801), (900, 802), (900, 803), (900, 804), (901, 801);
insert into comPosVenda (idVenda, idUsuario, idPosVendaStatus, dtIniciado, idStatusTempoContrato, dsUrlArquivo) values
    (900, 9001, 3, localtimestamp, 1, ' doc900.pdf '), (901, 9001, 4, localtimestamp, 1, 'http://127.0.0.1:1/doc901.pdf'),
    (902, 9001, 5, localtimestamp, 1, null), (903, 9001, 9, localtimestamp, 1, 'doc903.pdf'),
    (904, 9001, 3, localtimestamp, 1, 'doc904.pdf');
)").arg(dia));
    }

    // Converts the first value of the query to a number, so it suits count queries and single
    // keys.
    int conta(const QString &texto, const QVariantMap &p = {}) { return ownerValue(texto, p).toInt(); }
};

} // namespace testsupport
