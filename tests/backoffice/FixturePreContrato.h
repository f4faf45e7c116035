/*
 * Prepares the people, contracts, sale types and logged-in user that a pre-contract review needs,
 * and lets each test add the sale to be reviewed. venda inserts a request and then a sale that
 * points to it, and returns the request's key; idVenda goes from that key to the sale, and conta
 * reads back numbers for the checks.
 */
#pragma once
// Pre-contract review tests: branch 1, contract 501 (number 1001) of holder 701 (CPF 52998224725) and
// contract 502 (number 1002) of the company 801 (CNPJ 11222333000181), the sale types (114 and 120
// among them, one deactivated), a promotion in force that zeroes the waiting period, and a back-office
// user with the queue's code.
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

namespace testsupport {

class FixturePreContrato : public DbTest {
protected:
    static constexpr int kCodigoFila = 104240000;

    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        // Shared lookup rows tolerate being there already, while people, contracts and sale types
        // do not, so a repeated key among these fails the seed. Promotion dates are relative to
        // today: the first runs from ten days ago to ten days ahead, the second ended yesterday.
        sql(QString::fromUtf8(R"(
insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ') on conflict do nothing;
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE') on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into TbgGenero (idGenero, dsGenero) values (1, 'MASCULINO'), (2, 'FEMININO') on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica, cdTelefones, dsEmail) values
    (701, 'MARIA DA SILVA', '52998224725', true, '(11) 1111-1111', null);
insert into tbgPessoaFisica (idPessoa, cdCPF, cdRG, dtNascimento, dsApelido) values (701, '52998224725', null, '1970-01-01', 'MARIA');
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (801, 'EMPRESA DEMO LTDA', false);
insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial, cdCNPJ) values (801, 'EMPRESA DEMO LTDA', '11222333000181');
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)
    overriding system value values (501, 1001, 701, 1, 1, 1, '2020-03-05', 1), (502, 1002, 801, 1, 1, 1, '2021-01-01', 1);
insert into comTipoVenda (idTipoVenda, nmTipoVenda, flPreContrato, flDesativado) overriding system value values
    (1, 'NOVO CONTRATO', true, false), (2, 'renovação', true, false), (3, 'DESATIVADO', true, true),
    (114, 'TIPO 114', true, false), (120, 'TIPO 120', true, false), (4, 'NÃO PRÉ-CONTRATO', false, false);
insert into comPromocaoVendaCarenciaValorAdesao (idPromocao, nmPromocao, dtInicio, dtFinal, flZeraCarencia)
    overriding system value values (1, 'CARÊNCIA ZERO', current_date - 10, current_date + 10, true),
                                   (2, 'VENCIDA', current_date - 30, current_date - 1, true);
)"));
        // venda writes this same 9001 as requester and registrar, so the two must change together.
        entraComo(9001, QStringLiteral("cpd"), {kCodigoFila});
    }

    // A sale request (operation `op`) with its sale; `colunas` and `valores` fill more of the sale.
    int venda(int op, const QString &colunas = QString(), const QString &valores = QString())
    {
        const int s = ownerValue(QStringLiteral("insert into cpdSolicitacao (idFilial, idUsuarioSolicita, idOperacao, qtOperacao,"
                                                " dtSolicitacao) values (1, 9001, :op, 1, localtimestamp) returning idSolicitacao"),
                                 {{QStringLiteral("op"), op}})
                          .toInt();
        // The column list and the value list run in parallel, seven entries each, and must stay in
        // the same order. The sale date is a constant, so tests can compare it exactly.
        QString c = QStringLiteral("idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtRegistro, dtVenda, idSolicitacao");
        QString v = QStringLiteral("1, 1, 'CLIENTE DA VENDA', 9001, localtimestamp, timestamp '2026-03-04 09:35', %1").arg(s);
        // For example, cdContrato with 1001 appends one entry to each list. Do not name a column
        // already listed above, as PostgreSQL rejects a repeated column. valores is SQL text, so
        // strings bring their own quotes, and it is ignored when colunas is empty.
        if (!colunas.isEmpty()) {
            c += QStringLiteral(", ") + colunas;
            v += QStringLiteral(", ") + valores;
        }
        // Both lists go in with one arg call, which does not rescan inserted text, so a percent
        // sign in valores stays as written.
        ownerValue(QStringLiteral("insert into comVenda (%1) values (%2) returning idVenda").arg(c, v));
        return s;
    }
    int idVenda(int idSolicitacao)
    {
        return ownerValue(QStringLiteral("select idVenda from comVenda where idSolicitacao = :s"), {{QStringLiteral("s"), idSolicitacao}})
            .toInt();
    }
    // toInt turns a null result into 0, so it looks the same as a true zero count.
    int conta(const QString &texto, const QVariantMap &p = {}) { return ownerValue(texto, p).toInt(); }
};

} // namespace testsupport
