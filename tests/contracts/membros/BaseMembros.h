/*
 * Gives the member tests a common starting state: the fixture prepares the database through
 * DbTest, inserts one fixed set of rows and enters as a user holding the codes in kCodigos. Tests
 * then put their own rows on top, using dependente for further members of contract 501, and read
 * results back through v and n. The rows refer to one another by fixed ids, so a test can name
 * them without a lookup but must pick free ids for what it adds.
 */
#pragma once
// Rows shared by the tests of a contract's members: a place, a branch, kinships, a holder with a
// contract, its single-plan service with limits of two dependants and one additional, an insurance
// service with a coverage, a temporary fee, a per-client telemedicine plan and waiting-period rules.
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "core/Local.h"

#include <QList>

namespace membros {

// Referenced rows come before the rows that point at them, such as state, city, district and
// street, or person, contract and contract service; keep that order when adding more. "on conflict
// do nothing" leaves a row that already exists untouched, so the values given here count only
// where the key was free. "overriding system value" lets fixed ids into identity columns without
// advancing their sequences. Mind the two contract keys: 501 is idContrato, used by most rows,
// while comVenda refers to the same contract by its cdContrato, 1001.
inline const char *const kBase = R"(
insert into tbgEstado (idEstado, nmEstado, sgEstado) values (901, 'São Paulo', 'SP');
insert into tbgCidade (idCidade, nmCidade, idEstado) values (911, 'CAMPINAS', 901);
insert into tbgBairro (idBairro, nmBairro, idCidade) values (921, 'CENTRO', 911);
insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) values (931, 'RUA A', '13010-000', 921);
insert into tbgFilial (idFilial, nmFilial) values (801, 'FILIAL CENTRO');
insert into cntStatus (idStatus, nmStatus, flAtivo) values (1, 'ATIVO', true), (9, 'PRÉ-CONTRATO', false) on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR'), (5, 'INDIVIDUAL') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE') on conflict do nothing;
insert into TbgParentesco (idParentesco, dsParentesco, flParentesco3Grau, flExigeDocumentos, flPermiteDependenteSuperior) values
    (951, 'FILHO(A)', false, false, true), (952, 'SOBRINHO(A)', true, false, false), (953, 'CÔNJUGE', false, true, false)
    on conflict do nothing;
insert into TbgGenero (idGenero, dsGenero) values (1, 'MASCULINO'), (2, 'FEMININO') on conflict do nothing;
insert into cntServico (idServico, dsServico, flUnico, qtDependentes, qtDependentesAdicionais) overriding system value
    values (901, 'PLANO FAMILIAR', true, 2, 1);
insert into cntServico (idServico, dsServico, flSeguro) overriding system value values (902, 'SEGURO VIDA', true);
insert into cntServico (idServico, dsServico, flTaxaTemporaria) overriding system value values (903, 'TAXA TEMPORÁRIA', true);
insert into cntServico (idServico, dsServico, flCobrancaIndividual, flAcessoTeleMedicina) overriding system value
    values (904, 'TELEMEDICINA', true, true);
insert into cntServico (idServico, dsServico, flCobrancaIndividual, flSeguro) overriding system value
    values (905, 'SEGURO INDIVIDUAL', true, true);
insert into cntCobertura (idCobertura, nmCobertura, qtdBeneficiario, flPorBeneficiario) overriding system value values
    (961, 'MORTE NATURAL', 2, true), (962, 'AUXÍLIO FUNERAL', 1, true), (963, 'INVALIDEZ', 0, true);
insert into cntServicoCobertura (idServico, idCobertura) values (902, 961), (902, 962), (902, 963), (905, 961);
insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato) overriding system value values (1, 'PORTA A PORTA', 1);
insert into cntCarencia (idTipoContrato, idServico, nrIdadeDe, nrIdadeAte, qtDiasCarencia, qtDiasCarenciaAposAdesao) values
    (1, 901, 0, 59, 90, 120), (5, 901, 0, 59, 60, 30);
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica, cdFoneSMS, dsEmail) values
    (701, 'MARIA DA SILVA', '52998224725', true, '11987654321', 'maria@exemplo.com.br'),
    (704, 'EMPRESA XYZ LTDA', null, false, null, null);
insert into tbgPessoaFisica (idPessoa, cdCPF, dtNascimento) values (701, '52998224725', '1970-04-10');
insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial, cdCNPJ) values (704, 'EMPRESA XYZ COMERCIO LTDA', '11222333000181');
insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo, idFilial, idLogradouroReside,
                         idLogradouroCobra, nnEnderecoReside, nnEnderecoCobra, dtAdesao, dtCarencia,
                         idStatusAdimplenciaComercial, ddVencimento, flGeraBoleto, dtAssinaturaContrato) values
    (501, 1001, 701, 1, 1, 801, 931, 931, '10', '10', '2020-03-05 08:00', '2020-06-03', 1, 5, true, '2020-03-05');
insert into cntServicoContrato (idServicoContrato, idContrato, idServico, dtAdesao) overriding system value values
    (5101, 501, 901, '2020-03-05'), (5102, 501, 903, null);
update cntServicoContrato set cdRefInicio = '01/2025', cdRefFim = '12/2026' where idServicoContrato = 5102;
insert into comVenda (cdContrato) values (1001);
)";

// A dependant of contract 501: person, natural-person row and dependant row.
inline QString dependente(int id, const QString &nome, int sq, const QString &nascimento = "null",
                          const QString &falecimento = "null", bool adicional = false, int parentesco = 951)
{
    // The arg calls fill the lowest placeholders still open, so their order matters: id, nome and
    // sq take %1 to %3, the call with three strings takes %4 to %6, and parentesco takes %7. The
    // dates are inserted as raw SQL, so a caller passes '1990-01-01' with its quotes, and the
    // default null stays a real null. nome is quoted here, so it must not contain an apostrophe.
    return QStringLiteral("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (%1, '%2', true);"
                          "insert into tbgPessoaFisica (idPessoa, dtNascimento, dtFalecimento) values (%1, %4, %5);"
                          "insert into cntDependente (idContrato, idPessoa, sqDependente, idParentesco, flAdicional)"
                          " values (501, %1, %3, %7, %6);")
        .arg(id).arg(nome).arg(sq).arg(nascimento, falecimento, adicional ? "true" : "false").arg(parentesco);
}

// Every code the contract window and the member screens use.
inline const QList<int> kCodigos = {102031000, 102031001, 102031002, 102031005, 109000189, 102031006, 102031007,
                                    102031008, 102031009, 102031018, 102031019, 109000209, 109000210, 109000232,
                                    109000233, 109000266, 109000267, 109000239};

class MembrosTest : public testsupport::DbTest {
protected:
    // A derived fixture that overrides this must call it before inserting its own rows, since
    // those point at contract 501 and the services created here.
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QString::fromUtf8(kBase));
        entraComo(9001, QStringLiteral("CONTRATOS"), kCodigos);
        // Set after entraComo, so this name holds whatever that call does to Local.
        Local->Nome = QStringLiteral("Usuário Teste");
    }
    // GoogleTest builds a new fixture object for each test, so no messages carry over between
    // tests. Within a test they pile up, so clear them before checking that a certain message did
    // not appear.
    testsupport::MessageRecorder msgs;
    QVariant v(const QString &s) { return ownerValue(s); }
    // A null or non-numeric result becomes 0; use v where a missing value must be told apart from
    // zero.
    int n(const QString &s) { return ownerValue(s).toInt(); }
};

} // namespace membros
