/*
 * Prepares one saved sale on which the rules about members, ages and services can be tried. SetUp
 * seeds the catalogue, logs a user in and saves the sale through TVenda, so it has passed the real
 * checks. Tests then shift its dates by SQL, add services through TServicosVenda and build
 * dependants as plain data. The helpers that touch the database all work on the shared idVenda, so
 * they need a SetUp that succeeded.
 */
#pragma once
// Members of a sale: a small catalogue (single plans 1469 and 1474 with dependants, an individually
// billed telemedicine service, an insurance fee and an insurance charged per dependant), a coverage of two
// beneficiaries, kinships 3 and 34, two genders, and a saved sale of type 114 by a logged-in user.
#include "tests/sales/FixtureVenda.h"
#include "sales/venda/MembrosVenda.h"

namespace testsupport {

class FixtureMembros : public FixtureVenda {
protected:
    void SetUp() override
    {
        FixtureVenda::SetUp();
        if (HasFatalFailure())
            return;
        // The current and the old monthly price differ in every service, 100 against 80 for plan
        // 1469, so a test can tell which one was used. The two plans also differ in their limits:
        // 1469 has an age limit of 65, two dependants and one additional, while 1474 has 0, one
        // and five.
        sql(QString::fromUtf8(R"(
insert into TbgGenero (idGenero, dsGenero) overriding system value values (1, 'MASCULINO'), (2, 'FEMININO')
    on conflict (idGenero) do update set dsGenero = excluded.dsGenero;
insert into TbgParentesco (idParentesco, dsParentesco) overriding system value values (3, 'PAI'), (34, 'NETO'), (5, 'FILHO')
    on conflict (idParentesco) do update set dsParentesco = excluded.dsParentesco;
insert into cntServico (idServico, dsServico, vlServico, vlAdesao, vlServicoAntigo, vlAdesaoAntigo, flUnico, flQuorvane,
                        flAtivo, flPreContrato, flSeguro, qtIdadeLimite, qtDependentes, qtDependentesAdicionais,
                        flCobrancaIndividual, flAcessoTeleMedicina, flPorDependente) overriding system value values
    (1469, 'PLANO FAMILIAR', 100, 50, 80, 40, true, true, true, true, true, 65, 2, 1, false, false, false),
    (1474, 'PLANO MASTER', 120, 60, 90, 45, true, true, true, true, true, 0, 1, 5, false, false, false),
    (2001, 'TELEMEDICINA', 20, 5, 15, 3, false, true, true, true, false, 0, 0, 0, true, true, false),
    (2002, 'SEGURO EXTRA', 10, 0, 8, 0, false, true, true, true, true, 0, 0, 0, false, false, false),
    (2003, 'SEGURO POR DEPENDENTE', 10, 0, 8, 0, false, true, true, true, true, 0, 0, 0, false, false, true);
insert into cntCobertura (idCobertura, nmCobertura, flPorBeneficiario, qtdBeneficiario) overriding system value
    values (1, 'MORTE ACIDENTAL', true, 2);
)"));
        // The login must come before the sale, since TVenda works on the session held in local.
        entraComo(9001, QStringLiteral("vendedora"), codigosDaTela());
        venda::TVenda v(*local);
        idVenda = v.Insere(vendaValida()).idVenda;
        ASSERT_GT(idVenda, 0);
    }

    int idVenda = 0;

    void nascimentoDoTitular(const QDate &d)
    {
        // Changes the saved row directly, so a test can reach dates without passing through the
        // checks made when a sale is saved.
        sql(QStringLiteral("update comVenda set dtNascimento = '%1' where idVenda = %2").arg(d.toString(Qt::ISODate)).arg(idVenda));
    }
    void dataDaVenda(const QDate &d)
    {
        sql(QStringLiteral("update comVenda set dtVenda = '%1' where idVenda = %2").arg(d.toString(Qt::ISODate)).arg(idVenda));
    }
    int adicionaServico(int idServico, bool individual = false, bool abreMao = false)
    {
        venda::ServicoEscolhido s;
        s.idServico = idServico;
        s.dtCarencia = QDate::currentDate().addDays(90);
        s.titularIndividual = individual;
        s.abreMaoSeguro = abreMao;
        return venda::TServicosVenda(*local).Adiciona(idVenda, s);
    }
    static venda::DadosDependente dependente(const QString &nome, const QDate &nasc, int idParentesco = 5)
    {
        venda::DadosDependente d;
        d.nmDependente = nome;
        d.dtNascimento = nasc;
        d.idParentesco = idParentesco;
        return d;
    }
    // Ten days are taken off beyond the whole years, so anosAtras(65) is someone who turned 65
    // about ten days ago. The age stays clear of the birthday itself and of 29 February.
    static QDate anosAtras(int anos) { return QDate::currentDate().addYears(-anos).addDays(-10); }
};

} // namespace testsupport
