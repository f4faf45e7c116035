/*
 * Builds SQL text only; running it is left to the caller. The first function gives the fixed base
 * rows and the second adds one person as a dependant of that same contract, so the base script has
 * to run first. All keys are written out, which lets tests refer to rows by number and means that
 * new rows need other numbers.
 */
#pragma once
// A contract to print, shared by the printing tests and the printing benchmark: branch 501 of
// administrative branch 58 with a logo row, holder 7001, contract 9001 (code 123456) with the single plan
// 801 (template "ContratoPlanoFamiliar") and the funeral fees 802 (10,50, template
// "AditivoTaxaFuneraria") and 803 (20,00).
#include <QString>

namespace testsupport {

inline QString sqlContratoDeTeste()
{
    // Rows come before those that name them: 58 and 77 before branch 501, 7001 and 501 before
    // contract 9001, and the services before their links to it. Logo row 77 has a null image, fee
    // 803 has no print template, and no service here uses template 3. The kinship rows skip a
    // conflict, so rows already present under those keys keep their own text.
    return QStringLiteral(R"SQL(
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) overriding system value values (58, 'ADM CENTRO');
insert into tbgImagem (idImagem, dsImagem, nmArquivo, imagem2) overriding system value values (77, 'LOGO', 'logo.png', null);
insert into tbgFilial (idFilial, nmFilial, idFilialAdministrativa, cdCNPJ, cdTelefones, idImagemLogo)
     overriding system value values (501, 'FILIAL TESTE', 58, '75749118000116', '6233334444', 77);
insert into TbgParentesco (idParentesco, dsParentesco) overriding system value values (3, 'CÔNJUGE'), (5, 'FILHO(A)')
     on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) overriding system value values (7001, 'MARIA DA CONCEIÇÃO', '52601815906', true);
insert into tbgPessoaFisica (idPessoa, cdCPF, cdRG, dtNascimento) values (7001, '52601815906', '123 SSP', '1950-03-01');
insert into cntArquivoImpressao (idArquivoImpressao, nmArquivoImpressao) overriding system value values
     (1, 'ContratoPlanoFamiliar'), (2, 'AditivoTaxaFuneraria'), (3, 'ModeloQueNaoExiste');
insert into cntServico (idServico, dsServico, vlServico, vlAdesao, flUnico, flQuorvane, idArquivoImpressao, qtDependentes)
     overriding system value values (801, 'PLANO FAMILIAR', 89.90, 50, true, true, 1, 6);
insert into cntServico (idServico, dsServico, vlServico, vlCreditoTaxaDoFunerario, flTaxaDoFunerario, flQuorvane, idArquivoImpressao)
     overriding system value values (802, 'TAXA A', 10.50, 1, true, true, 2), (803, 'TAXA B', 20.00, 2, true, true, null);
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao, ddVencimento)
     overriding system value values (9001, 123456, 7001, 501, '2024-01-10', 10);
insert into cntServicoContrato (idContrato, idServico, dtAdesao) values (9001, 801, '2024-01-10'), (9001, 802, '2024-01-10'),
     (9001, 803, '2024-01-10');
)SQL");
}

// A dependant of contract 9001 (birth date null when empty).
inline QString sqlDependenteDeTeste(int idPessoa, const QString &nome, int sq, int parentesco,
                                    const QString &nascimento = QString(), bool segurado = false)
{
    // Each arg call fills the lowest marker left, so the order of the calls matters; %1 is
    // replaced everywhere it occurs. Name and birth date go in together, so a "%3" inside the name
    // is not taken for the date's place. For example, (7002, 'ANA', 1, 5) gives a null birth date
    // and the dependant values (9001, 7002, 1, 5, false). Kinship 3 and 5 are the ones the base
    // script supplies.
    return QStringLiteral("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values (%1, '%2', true);"
                          "insert into tbgPessoaFisica (idPessoa, dtNascimento) values (%1, %3);"
                          "insert into cntDependente (idContrato, idPessoa, sqDependente, idParentesco, flSegurado)"
                          " values (9001, %1, %4, %5, %6);")
        .arg(idPessoa)
        .arg(nome, nascimento.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + nascimento + QLatin1Char('\''))
        .arg(sq)
        .arg(parentesco)
        .arg(segurado ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace testsupport
