/*
 * Seeds what the billing of a sale reads and gives tests short helpers to build that sale row by
 * row. SetUp adds the catalogue, the addresses and the boleto parameters on top of the base
 * fixture's branches, seller and sale types. A test then calls venda and passes the id it returns
 * to servico, dependentes and membro, which write straight to the tables by SQL, so no rule of the
 * sale classes runs on the way in. Logging in is a separate step through entraComo, which also
 * makes the branches visible to that user.
 */
#pragma once
// Billing of a sale: the pre-contract fixture plus a catalogue (a single plan, a per-dependant fee and an
// individually charged service), a seller with a role, the days of the invoices, and the banks of the
// boleto (Itaú 3 and Grafeno 9) with their parameters.
#include "tests/sales/FixtureVenda.h"
#include "sales/faturamento/FaturamentoVenda.h"

namespace testsupport {

class FixtureFaturamento : public FixtureVenda {
protected:
    void SetUp() override
    {
        FixtureVenda::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this test
        // the inserts below would run on a half-prepared database and bury the first failure under
        // others.
        if (HasFatalFailure())
            return;
        // Parents go in before the rows that name them: role type, role, then the career of seller
        // 50, and state, city, district, street before the branches point to street 1. Ids are
        // forced so that tests can name them. Rows with "on conflict do nothing" keep what is
        // already there, while the three switches 9010, 9054 and 9110 are set to false even if
        // they exist. The update of comTipoVenda has no filter, so it reaches every sale type of
        // the base fixture.
        sql(QString::fromUtf8(R"(
insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo) overriding system value values (1, 'VENDAS');
insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) overriding system value values (3, 'VENDEDOR', 1);
insert into dbFolha.folFuncionarioCarreira (idFuncionario, idCargo, dtInicio) values (50, 3, '2020-01-01');
insert into cntServico (idServico, dsServico, vlServico, vlAdesao, flUnico, qtDependentes, vlDependenteAdicional)
    overriding system value values (10, 'PLANO FAMILIAR', 80, 50, true, 0, 15);
insert into cntServico (idServico, dsServico, vlServico, vlAdesao, flPorDependente) overriding system value
    values (11, 'TAXA POR DEPENDENTE', 5, 10, true);
insert into cntServico (idServico, dsServico, vlServico, vlAdesao, flCobrancaIndividual) overriding system value
    values (12, 'SEGURO INDIVIDUAL', 3, 7, true);
update comTipoVenda set nnQtdDiasFatAdesao = 5, nnQtdDiasFatEfetivacao = 30;
insert into tbgFilial (idFilial, nmFilial) overriding system value values (170, 'FILIAL PROMOCIONAL') on conflict do nothing;
insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE') on conflict do nothing;
insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Fortaleza', 1) on conflict do nothing;
insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1) on conflict do nothing;
insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value
    values (1, 'Rua das Flores', '60000-123', 1) on conflict do nothing;
insert into tbgBanco (idBanco, nmBanco) overriding system value values (3, 'Itaú'), (9, 'Grafeno'), (99, 'Sem Boleto')
    on conflict do nothing;
update tbgFilial set idBanco = 3, idLogradouro = 1, nnEndereco = '100' where idFilial in (1, 169, 170);
insert into cntParametro (idParametro, nmParametro, vlBoolean) overriding system value values
    (9010, 'BOLETO GRAFENO FIXO', false), (9054, 'ITAU ONLINE', false), (9110, 'PIX SAFRA', false)
    on conflict (idParametro) do update set vlBoolean = false;
)"));
        // Each bank gets ten parameters, nine texts and one number, under names made of a prefix
        // and a label, such as "BOLETO ADM ITAU - Cedente". Bank 99 gets none, which leaves a bank
        // without boleto data to test with.
        for (const char *b : {"ITAU", "GRAFENO"}) {
            const QString p = QStringLiteral("BOLETO ADM ") + QLatin1String(b);
            // The two banks differ in two values: the branch number is "1234" for ITAU and
            // "1234-5" for GRAFENO, and the "Carteira" is "109" against "09".
            const bool itau = QLatin1String(b) == QLatin1String("ITAU");
            for (const auto &[n, v] : QList<QPair<QString, QString>>{
                     {"Local de Pagamento", "Pagável em qualquer banco"}, {"Cedente", "Plano Conceição Ltda"},
                     {"CNPJ do Cedente", "11222333000181"}, {"Cód. Agência", itau ? "1234" : "1234-5"},
                     {"Conta do Cedente", "12345-6"}, {"Endereço Cedente", "Av. São João, 10"},
                     {"Espécie Doc.", "DM"}, {"Aceite", "N"}, {"Carteira", itau ? "109" : "09"}})
                ownerValue(QStringLiteral("insert into cntParametro (nmParametro, vlTexto) values (:n, :v) returning idParametro"),
                           {{QStringLiteral("n"), p + QStringLiteral(" - ") + n}, {QStringLiteral("v"), v}});
            // This value is a number and goes to vlReal instead of vlTexto, so it needs an insert
            // of its own.
            sql(QStringLiteral("insert into cntParametro (nmParametro, vlReal) values ('%1 - Num. Espécie Doc.', 2)").arg(p));
        }
    }

    // A sale of `tipo` at `filial` dated `dtVenda`, seller 50, holder JOSE PEREIRA (CPF) or a company.
    int venda(int filial = 1, const QDate &dtVenda = QDate::currentDate(), int tipo = 114, int cdContrato = 0,
              bool pessoaFisica = true)
    {
        // The date becomes a timestamp at nine in the morning, so a sale dated 10 May is stored as
        // 10 May 09:00, while dtRegistro takes the present moment. A cdContrato of 0 is bound as
        // null and coalesce then draws the next number of the sequence; a positive one is stored
        // as given and draws nothing. For a company, cdCPF holds its 14-digit number.
        return ownerValue(QStringLiteral(
                              "insert into comVenda (idTipoVenda, idFilial, idFuncionario, dtVenda, dtRegistro, nmCliente, cdCPF,"
                              " flPessoaFisica, cdContrato) values (:t, :f, 50, cast(:d as timestamp) + interval '9 hour',"
                              " localtimestamp, :n, :cpf, :pf, coalesce(:cd, nextval('seqcdContratoVenda')::int)) returning idVenda"),
                          {{QStringLiteral("t"), tipo}, {QStringLiteral("f"), filial}, {QStringLiteral("d"), dtVenda},
                           {QStringLiteral("n"), pessoaFisica ? QStringLiteral("JOSE PEREIRA") : QStringLiteral("FUNERARIA BOA VIAGEM LTDA")},
                           {QStringLiteral("cpf"), pessoaFisica ? QStringLiteral("11144477735") : QStringLiteral("11222333000181")},
                           {QStringLiteral("pf"), pessoaFisica},
                           {QStringLiteral("cd"), cdContrato > 0 ? QVariant(cdContrato) : QVariant()}})
            .toInt();
    }
    // The row holds just the sale, the service and seller 50. Prices are not copied here, so they
    // have to come from the catalogue seeded in SetUp.
    void servico(int idVenda, int idServico)
    {
        sql(QStringLiteral("insert into comServicoVenda (idVenda, idServico, idFuncionario) values (%1, %2, 50)").arg(idVenda).arg(idServico));
    }
    // `n` dependants of the sale (`adicionais` of them additional); their ids.
    QList<int> dependentes(int idVenda, int n, int adicionais = 0)
    {
        QList<int> ids;
        // The additional ones come first: with n = 3 and adicionais = 1, "DEPENDENTE 1" is
        // additional and the other two are not. The ids keep that order, so the first `adicionais`
        // entries of the list are the additional dependants.
        for (int i = 0; i < n; ++i)
            ids << ownerValue(QStringLiteral("insert into comDependenteVenda (idVenda, nmDependente, flAdicional)"
                                             " values (:v, :n, :a) returning idDependenteVenda"),
                              {{QStringLiteral("v"), idVenda}, {QStringLiteral("n"), QStringLiteral("DEPENDENTE %1").arg(i + 1)},
                               {QStringLiteral("a"), i < adicionais}})
                       .toInt();
        return ids;
    }
    // Members who joined an individually charged service (0 = the holder).
    void membro(int idVenda, int idServico, int idDependenteVenda)
    {
        // The holder is stored as SQL null, not as 0, which is why the last argument is a text
        // placed without quotes.
        sql(QStringLiteral("insert into comServicoCliente (idVenda, idServico, idDependenteVenda) values (%1, %2, %3)")
                .arg(idVenda).arg(idServico)
                .arg(idDependenteVenda > 0 ? QString::number(idDependenteVenda) : QStringLiteral("null")));
    }
    // The billing users see the sales' branches (1, 169 and 170).
    int entraComo(int idPessoa, const QString &login, const QList<int> &codigos = {}, db::Connection *conexao = nullptr)
    {
        // The login runs first because the visibility rows need the user id it returns. They are
        // selected from tbgFilial, so a branch that does not exist is skipped, and a repeated
        // login of the same user meets "on conflict do nothing".
        const int id = FixtureVenda::entraComo(idPessoa, login, codigos, conexao);
        sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) select %1, idFilial from tbgFilial"
                           " where idFilial in (1, 169, 170) on conflict do nothing").arg(id));
        return id;
    }
    // The codes of a branch user who bills sales and makes their boletos.
    static QList<int> codigosFaturamento()
    {
        // Not a superset of codigosDaTela: the first three codes are shared, but 107051007 is
        // absent here.
        return {106060018, 109000008, 109000009, 107051021, 107051022, 109000012, 109000013, 192800001, 192800002};
    }
};

} // namespace testsupport
