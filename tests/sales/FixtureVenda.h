/*
 * Gives the sale tests the rows a pre-contract refers to and a filled-in sale to start from. SetUp
 * inserts parents before children and ends with the existing contract. Tests usually need just one
 * thing changed, so they take vendaValida, alter a field and save, or add invoices with fatura to
 * bring the contract into arrears. The derived fixtures run this SetUp first and lean on branch 1,
 * seller 50 and sale type 114.
 */
#pragma once
// Pre-contract tests: two branches (1 and the configured 169), a seller, three sale types (114 for a
// holder without contract, 120 made on an existing contract with the overdue rule and the repricing, 130
// without a request operation), an existing contract 1001 with its holder, and a logged-in user.
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "sales/venda/Venda.h"

#include <QDate>

namespace testsupport {

class FixtureVenda : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        // The contract has two numbers, idContrato 501 and cdContrato 1001, and mixing them up
        // finds nothing. Type 120 requires a contract, accepts from 1 to 3 overdue invoices and
        // updates 2. Type 130 leaves idOperacaoCPD null, which is what sets it apart from 114.
        // Holder 701 has the same CPF in tbgPessoa and tbgPessoaFisica.
        sql(QString::fromUtf8(R"(
insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (169, 'FILIAL LIVRE')
    on conflict do nothing;
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO'), (2, 'SUSPENSO'), (3, 'CANCELADO'), (6, 'INATIVO')
    on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE'), (5, 'INADIMPLENTE'),
    (21, 'ACORDO') on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE'), (14, 'ADESÃO')
    on conflict do nothing;
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value values (50, 'VENDEDOR UM'),
    (51, 'VENDEDOR DOIS');
insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato, flPreContrato, idOperacaoCPD) overriding system value
    values (114, 'VENDA NOVA', 1, true, 5);
insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato, flPreContrato, flExigeContrato, idOperacaoCPD,
                          flVerificaQtdVencida, QtdFaturaVencidaMinima, QtdFaturaVencidaMaxima,
                          flAtualizaFaturaVencidas, QtdFaturaAtualizar) overriding system value
    values (120, 'RESGATE', 1, true, true, 6, true, 1, 3, true, 2);
insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato, flPreContrato) overriding system value
    values (130, 'SEM OPERACAO', 1, true);
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values (701, 'MARIA DA SILVA', '52998224725', true);
insert into tbgPessoaFisica (idPessoa, cdCPF) values (701, '52998224725');
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)
    overriding system value values (501, 1001, 701, 1, 1, 1, '2020-03-05', 1);
)"));
    }

    // A sale that passes every check: type 114, branch 1, seller 50, a valid CPF and the holder's data.
    static venda::DadosVenda vendaValida()
    {
        venda::DadosVenda d;
        d.idTipoVenda = 114;
        d.idFilial = 1;
        d.idFuncionario = 50;
        // The date follows the current day, so the sale does not age as the tests are run over
        // time.
        d.dtVenda = QDateTime(QDate::currentDate(), QTime(9, 30));
        d.nmCliente = QStringLiteral("JOSE PEREIRA");
        // Both check digits hold: the weighted sums 162 and 204 leave 8 and 6 when divided by 11,
        // which gives 3 and 5. It differs from the CPF of holder 701, so this customer does not
        // match the existing contract.
        d.cdCPF = QStringLiteral("11144477735");
        d.cdRG = QStringLiteral("1234567");
        d.cdTelefones = QStringLiteral("8533334444");
        d.dsFoneSMS = QStringLiteral("85999998888");
        d.dtNascimento = QDate(1980, 5, 17);
        d.dsEndereco = QStringLiteral("RUA DAS FLORES");
        d.nnNumero = QStringLiteral("10");
        d.nmBairro = QStringLiteral("CENTRO");
        d.nmCidade = QStringLiteral("RUSSAS");
        d.nnDiaPgto = 10;
        return d;
    }

    // The codes of a branch user of the form.
    static QList<int> codigosDaTela() { return {106060018, 109000008, 109000009, 107051007}; }

    // For a query that yields one number; a null result reads as 0.
    int conta(const QString &texto) { return ownerValue(texto).toInt(); }
    // Takes the contract's cdContrato, 1001 for the seeded one, whereas fatura takes its
    // idContrato, 501.
    int historicos(int cdContrato, int tipo)
    {
        return ownerValue(QStringLiteral("select count(*) from cntHistoricoContrato where cdContrato = :c and idTipoHistorico = :t"),
                          {{QStringLiteral("c"), cdContrato}, {QStringLiteral("t"), tipo}})
            .toInt();
    }
    // A monthly invoice of contract 501 due on `venc`.
    void fatura(int idFatura, const QDate &venc, bool paga = false, int idContrato = 501)
    {
        // The reference month is derived from the due date: 10 May 2024 gives '05/2024' and
        // '2024-05-10'. The last marker has no quotes because it receives an SQL expression,
        // localtimestamp or null, and a null dtPago is what leaves the invoice open. The amount is
        // fixed at 50 and the type at 2.
        sql(QStringLiteral("insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago)"
                           " overriding system value values (%1, %2, '%3', '%4', 50, 2, %5)")
                .arg(idFatura)
                .arg(idContrato)
                .arg(venc.toString(QStringLiteral("MM/yyyy")), venc.toString(QStringLiteral("yyyy-MM-dd")),
                     paga ? QStringLiteral("localtimestamp") : QStringLiteral("null")));
    }
};

} // namespace testsupport
