/*
 * Prepares a database state for the branch boleto tests and gives them short ways to act on it.
 * SetUp seeds branches, bank parameters and open top-ups, then opens the user session, since the
 * code under test reads its rights and parameters from the database. Tests add issued boletos
 * through boleto(), run a refused write inside recusa(), and read results back with conta() and
 * texto(). Those reads and the boleto inserts go through ownerValue, apart from the session that
 * is being tested.
 */
#pragma once
// Administrative branches 1 (CENTRO) and 2 (SUL); branches 1 "AGENCIA CENTRO" (CNPJ 11222333000181, a
// provider identity) and 2 "BAIRRO NORTE" of adm 1, 3 "FILIAL SUL" of adm 2. Itaú cedente: agency 0057,
// account 12345-7, portfolio 109, species 5, counter 41. Open top-ups 100,00 (branch 1) and 50,00
// (branch 2). Logged in as user 9101 ("cobranca", branches 1 and 2) with the line's codes.
#include "tests/support/PgFixture.h"
#include "core/Local.h"
#include "core/db/DbError.h"

#include <functional>

namespace testsupport {

class FixtureBoletosOndrela : public DbTest {
protected:
    static QList<int> codigos() { return {106040040, 106040050, 106040051, 106040060, 106040090, 106040100, 107051014, 107051015}; }

    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the seeding below would run against a database that was never prepared.
        if (HasFatalFailure())
            return;
        // The ids are written explicitly because the tests name branches by number. The third
        // top-up, 30,00 in branch 3, is outside the user's branches 1 and 2 and must never reach a
        // boleto of theirs. Branch 2 has neither CNPJ nor client_id, so it cannot be the payer
        // unless a test changes it.
        sql(QString::fromUtf8(R"(
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) overriding system value
    values (1, 'CENTRO'), (2, 'SUL');
insert into tbgFilial (idFilial, nmFilial, idFilialAdministrativa, flPermiteRecarga, cdCNPJ, client_id, nnEndereco)
    overriding system value values
    (1, 'AGENCIA CENTRO', 1, true, '11222333000181', 'cliente-1', '100'),
    (2, 'BAIRRO NORTE', 1, true, null, null, null),
    (3, 'FILIAL SUL', 2, true, '11222333000181', 'cliente-3', null);
insert into cntParametro (nmParametro, vlTexto, vlReal) values
    ('TAVORONEGOCIO ITAU - Local de Pagamento', 'PAGÁVEL EM QUALQUER BANCO', null),
    ('TAVORONEGOCIO ITAU - Cedente', 'TAVORO NEGOCIOS LTDA', null),
    ('TAVORONEGOCIO ITAU - CNPJ do Cedente', '11.222.333/0001-81', null),
    ('TAVORONEGOCIO ITAU - Endereço Cedente', 'RUA DAS FLORES, 10', null),
    ('TAVORONEGOCIO ITAU - Cód. Agência', '0057', null),
    ('TAVORONEGOCIO ITAU - Conta do Cedente', '12345-7', null),
    ('TAVORONEGOCIO ITAU - Carteira', '109', null),
    ('TAVORONEGOCIO ITAU - Espécie Doc.', 'REC', null),
    ('TAVORONEGOCIO ITAU - Num. Espécie Doc.', null, 5),
    ('TAVORONEGOCIO ITAU - Aceite', 'N', null),
    ('ONDRELA - Cedente', 'TAVORO NEGOCIOS', null),
    ('ONDRELA - Cód. Empresa', null, 4321),
    ('ONDRELA - Cód. Agência', '123-4', null),
    ('ONDRELA - Conta do Cedente', '1234567-8', null),
    ('ONDRELA - Carteira', '09', null);
insert into cntParametro (nmParametro, vlTexto) values ('cardBoletoItau_nnNossoNumero', '41');
insert into cardLancamento (dtLancamento, vlLancamento, idFilialLancamento, nmOperadora) values
    (localtimestamp, 100.00, 1, 'VIVO'), (localtimestamp, 50.00, 2, 'CLARO'), (localtimestamp, 30.00, 3, 'TIM');
)"));
        entraNasFiliais(9101, QStringLiteral("cobranca"), codigos());
    }

    // Logs in a user of branch 1 who also sees branch 2, holding `codigos`.
    void entraNasFiliais(int id, const QString &login, const QList<int> &codigos, db::Connection *c = nullptr)
    {
        // The login comes first because the update below matches the user's row by idPessoa and
        // would change nothing without one.
        entraComo(id, login, codigos, c);
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1;"
                           "insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 1), (%1, 2)"
                           " on conflict do nothing;").arg(id));
        // Local describes the main session only. A login on another connection must leave it
        // alone, or the first user's branch would be overwritten.
        if (!c)
            Local->idFilialUsuario = 1;
    }

    // The server's reason of a refused write (empty when it went through).
    static QString recusa(const std::function<void()> &escrita)
    {
        try {
            escrita();
        } catch (const db::ProcedimentoRecusado &e) {
            // Only a refusal by a procedure becomes text; another database error passes through
            // and fails the test, so it cannot be mistaken for a business rule.
            return e.mensagemServidor();
        }
        return QString();
    }

    // A boleto of the bank's table written as the owner (with its registration entry); its key.
    int boleto(bool itau, const QString &nn, const QString &valor, int filial = 1, const QString &especie = QStringLiteral("DM"),
               bool comEntrada = true)
    {
        const QString tabela = itau ? QStringLiteral("cardBoletoItau") : QStringLiteral("cardBoleto");
        // The check digit in dsNossoNumero is the constant 3, not computed, and the dates are
        // fixed: issued 14/03/2025 at 10:00, due the next day. The value travels as text and is
        // cast to numeric, so cents stay exact.
        const int id = ownerValue(QStringLiteral(
            "insert into %1 (dtEmissao, dtVencimento, nnDocumento, nnNossoNumero, dsNossoNumero, vlDocumento, idFilialEmite,"
            " cdEspecieDoc, cdCPFSacado, nmSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado,"
            " cdUFSacado, cdCEPSacado) values (timestamp '2025-03-14 10:00', timestamp '2025-03-15 10:00', '2025031401',"
            " :nn, '109/' || lpad(:nn, 8, '0') || '-3', cast(:valor as numeric), :filial, :especie, '11222333000181',"
            " 'AGENCIA CENTRO', 'RUA DAS PALMEIRAS', '100', 'CENTRO', 'SAO PAULO', 'SP', '01001000') returning idBoleto")
                                      .arg(tabela),
                                  {{QStringLiteral("nn"), nn}, {QStringLiteral("valor"), valor},
                                   {QStringLiteral("filial"), filial}, {QStringLiteral("especie"), especie}})
                           .toInt();
        // The '01' entry is written without a remittance file id, which is the state of a boleto
        // waiting to be sent.
        if (comEntrada)
            sql(QStringLiteral("insert into %1 (idBoleto, cdMovimento, dtMovimento, idUsuarioMovimento)"
                               " values (%2, '01', localtimestamp, 9101)")
                    .arg(itau ? QStringLiteral("cardBoletoArquivoRemessaItau") : QStringLiteral("cardBoletoArquivoRemessa"))
                    .arg(id));
        return id;
    }

    // A null result reads as 0 here and as empty text in texto(), so queries that must tell null
    // apart use coalesce.
    int conta(const QString &sql) { return ownerValue(sql).toInt(); }
    QString texto(const QString &sql) { return ownerValue(sql).toString(); }
};

} // namespace testsupport
