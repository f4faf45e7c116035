// The request kinds: the picked list and the flags it sets, and every check table in its order with its
// message, page, focus and icon.
#include "tests/backoffice/FixtureSolicitacao.h"
#include "backoffice/solicitacao/TiposCPD.h"

#include <functional>

using namespace backoffice;

// The steps build on one another: the six rows added first are then read for their order, for the
// kind number each text resolves to, for the flags, and last for removal. A row added or dropped
// at the top changes the counts further down.
TEST(TiposSolicitacao, ListaDeTiposLigaAsFlags)
{
    ListaDeTipos l;
    // Two names that serve as a first argument further down are refused here, where they come as
    // the text with nothing in front. A refusal must leave no trace, which is why the list is then
    // expected empty.
    EXPECT_FALSE(l.adiciona(QString(), no::AlteracaoContratual, 0));
    EXPECT_FALSE(l.adiciona(QString(), no::Aditivo, 3));
    EXPECT_TRUE(l.itens().isEmpty());

    EXPECT_TRUE(l.adiciona(no::AlteracaoContratual, QStringLiteral("Dados do Titular"), 0));
    EXPECT_FALSE(l.adiciona(no::AlteracaoContratual, QStringLiteral("Dados do Titular"), 0));   // picked once
    // Not every kind needs a first argument: this one, the card and the attachment are accepted
    // with it empty, and their texts are looked up in the table below like the others.
    EXPECT_TRUE(l.adiciona(QString(), no::CarneContrato, 1));
    EXPECT_TRUE(l.adiciona(QString(), QStringLiteral("Solicitação de Cartão"), 2));
    EXPECT_TRUE(l.adiciona(no::Aditivo, QStringLiteral("Exclusão Aditivo"), 2));
    EXPECT_TRUE(l.adiciona(QString(), no::AnexoArquivo, 4));
    EXPECT_TRUE(l.adiciona(no::AlteracaoContratual, QStringLiteral("Dados Segurado"), 5));
    // Seven calls were made since the empty check and one was a repeat, so six rows remain. The
    // assertion stops the test here because the code below indexes rows directly.
    ASSERT_EQ(l.itens().size(), 6);
    // Neighbours are compared instead of a written-out order, because the place localeAwareCompare
    // gives to accented letters depends on the locale in force.
    for (int i = 1; i < l.itens().size(); ++i)   // sorted by text
        EXPECT_LE(QString::localeAwareCompare(l.itens()[i - 1].texto, l.itens()[i].texto), 0);

    struct Caso { const char *texto; int tipo; };
    // The rows are searched by text, not by index, since their position depends on the sort. The
    // literals hold UTF-8 accents, hence the fromUtf8 in the comparison.
    const std::vector<Caso> tipos{{"Dados do Titular", tsDadosTitular}, {"Solicitação de Carnê / Boleto / 2ª Via Contrato", tsCarneContrato},
                                  {"Solicitação de Cartão", tsCartao}, {"Exclusão Aditivo", tsExclusaoAditivo},
                                  {"Incluir Anexo/Arquivo", tsAnexoArquivo}, {"Dados Segurado", tsDadosSegurado}};
    for (const Caso &c : tipos) {
        // Without this mark a text missing from the list would run no comparison of its number and
        // the case would pass unnoticed.
        bool achou = false;
        for (const TipoEscolhido &e : l.itens())
            if (e.texto == QString::fromUtf8(c.texto)) {
                achou = true;
                EXPECT_EQ(e.tipo, c.tipo) << c.texto;
            }
        EXPECT_TRUE(achou) << c.texto;
    }

    // The sort decides which row sits at index 1, but it makes no difference here: all six kinds
    // must still come out of flags().
    l.itens()[1].marcado = false;   // unticked rows still set their flags
    const FlagsSolicitacao f = l.flags();
    EXPECT_TRUE(f.flAlteracaoTitular && f.flCarneContrato && f.flCartao && f.flAditivoExclusao && f.flAnexoArquivo && f.flAssegurado);
    EXPECT_TRUE(f.flTemSolicitacaoSegurado);
    // The kinds that were not picked must stay off, so that flags() cannot pass by turning
    // everything on. The flags are joined in one expression, so a failure does not say which of
    // them was set.
    EXPECT_FALSE(f.flAlteraAdicionais || f.FlAlteraPlano || f.flPagamento || f.flAlteraDependente || f.flAditivo
                 || f.flAditivoAlteracao);

    // "Limpar Filtros" removes the ticked rows.
    l.marcaTodos(false);
    // All ticks were cleared just before, so this row is the single one ticked: six rows less one
    // leaves five.
    l.itens()[0].marcado = true;
    l.removeMarcados();
    EXPECT_EQ(l.itens().size(), 5);
}

namespace {

// Values that pass every check.
DadosSolicitacao valido()
{
    // Each case below spoils a fresh copy of this object, so a value that failed here would hide
    // the checks that follow it. Most groups are filled by position: a field inserted in the
    // middle of one of those structs shifts the values after it.
    DadosSolicitacao d;
    // The CPF is written with dots and dash here and as bare digits for the debit account, so both
    // forms have to be accepted.
    d.titular = {0, true, QStringLiteral("10/10/1980"), QStringLiteral("123"), QStringLiteral("529.982.247-25"),
                 QStringLiteral("8533334444"), true};
    d.adicionais = {true, QStringLiteral("RUA A"), QStringLiteral("10"), true, true, true, true};
    // The dependant must carry a marca other than 0, or the dependants' check would stop every
    // case that is meant to fail later.
    d.dependentes.dependentes.append({702, 0, 2});
    d.dependentes.dependentes[0].valores.nome = QStringLiteral("JOAO");
    d.dependentes.beneficiarios.append({703, 0, 0});
    d.dependentes.beneficiarios[0].valores.nome = QStringLiteral("ANA");
    // The beneficiary names itself as the insured person, with id 703 and the same name. The case
    // that empties both of these fields is the one expected to fail.
    d.dependentes.beneficiarios[0].valores.idResponsavel = 703;
    d.dependentes.beneficiarios[0].valores.nmResponsavel = QStringLiteral("ANA");
    // The justification can stay empty while the cancellation is off, so the "sva" case only has
    // to turn the cancellation on to fail.
    d.plano = {true, true, QStringLiteral("01/01/2025"), QStringLiteral("01/03/2025"), true, false, QString()};
    d.pagamento = {true, QStringLiteral("52998224725"), 1, QStringLiteral("1234-5"), QStringLiteral("123456-7")};
    // With boleto off, its CPF/CNPJ and CEP may be empty. The boleto cases therefore fill in both
    // fields and spoil just one, so that the expected message can only come from that one.
    d.carne = {true, true, QStringLiteral("01/2025"), QStringLiteral("12/2025"), false, QString(), QString()};
    d.cartao.pessoas = {{701, QStringLiteral("MARIA"), QStringLiteral("52998224725"), true}};
    // Zero is a real choice here; -1 stands for nothing chosen, as it does for titular.tipo. A
    // test for "greater than zero" would refuse the first option.
    d.cartao.retirada = 0;
    // The add-on has all its flags on, so the individual billing, insurance and telemedicine rules
    // each apply to the single person listed next.
    d.aditivo.servicos = {{9, QStringLiteral("SEGURO"), true, true, true}};
    // Service id 9 ties the person to the add-on above. The telemedicine rule asks for an SMS
    // phone or an email, and the phone alone satisfies it, so clearing that phone is enough to
    // make its case fail.
    d.aditivo.pessoas = {{703, 9, QStringLiteral("ANA"), QStringLiteral("11144477735"), QStringLiteral("01/01/2001"),
                          QStringLiteral("85999990000"), QString()}};
    d.aditivoExclusao = {true, {9}, {QStringLiteral("termo.pdf")}};
    d.aditivoAlteracao = {true, 1, 2, QStringLiteral("01/01/2025"), QStringLiteral("01/02/2025"), 50};
    d.anexos.arquivos = {{0, QStringLiteral("doc.pdf"), QStringLiteral("x/doc.pdf"), QStringLiteral("1 KB"), 1}};
    // Nothing is renounced, so the missing renunciation file does not count. One of the two phone
    // fields is empty: the check wants at least one filled, and its case has to blank both.
    d.segurado = {false, QStringLiteral("ANA"), QStringLiteral("55"), QStringLiteral("01/01/1990"), QStringLiteral("11144477735"),
                  QStringLiteral("8533330000"), QString(), false};
    return d;
}

FlagsSolicitacao todas()
{
    FlagsSolicitacao f;
    // This relies on the kind numbers being consecutive between these two ends. A kind numbered
    // outside them would stay off, and its checks would not run in the table test.
    for (int t = tsDadosTitular; t <= tsAnexoArquivo; ++t)
        f.liga(t);
    return f;
}

ContextoSolicitacao semBanco(const FlagsSolicitacao &f)
{
    // The context lets the checks run without a connection: the date that would come from the
    // server is fixed, and the one test that queries the database is switched off.
    ContextoSolicitacao c;
    c.flags = f;
    // The date is fixed so that the age cases do not drift with the clock. Someone born on
    // 15/06/2007 turns 18 on this very day and passes, while 16/06/2007 is one day short and is
    // refused.
    c.dataServidor = QDate(2025, 6, 15);
    c.flPermissaoImpressaoSemHistorico = true;   // the print-history test reads the database
    return c;
}

} // namespace

TEST(VerificacaoSolicitacao, TodasAsTabelas)
{
    // If the untouched values failed, each case below would report that failure instead of its
    // own, so the test stops here.
    ASSERT_FALSE(VerificaCamposObrigatorioPorSolicitacao(valido(), semBanco(todas()))) << "the base values pass";

    struct Caso {
        const char *nome;
        // Each function receives its own copy to spoil. The lambdas take auto &, and this
        // signature fixes the type they are called with.
        std::function<void(DadosSolicitacao &)> muda;
        const char *mensagem;   // empty: passes
        // In the failing cases -1 is a real expectation: the card's CPF message belongs to no tab.
        // In the passing cases the page, focus and icon are not compared.
        int pagina;
        const char *foco;
        bool erro;
    };
    const QString fmt;
    // All kinds are on in every case, so getting the expected message also shows that no other
    // check objected first. Several failures have a passing twin with the controlling box off,
    // such as "plan" and "plan unchecked": there the same missing value must be ignored. Texts
    // that hold only mask characters, such as "    - " for the agency, count as empty. Dates must
    // exist in the calendar, so 31/02/1980 is refused in spite of its right shape, and references
    // need a month from 01 to 12 written with two digits.
    const std::vector<Caso> casos{
        // holder
        {"no type", [](auto &d) { d.titular.tipo = -1; }, "Informe o tipo de Alteração do Titular!", pgDadosTitular, "rgTipo", true},
        {"name not chosen", [](auto &d) { d.titular.nomeEscolhido = false; }, "Informe o Nome do Novo Titular!", pgDadosTitular, "edtNovoTitular", true},
        {"birth date", [](auto &d) { d.titular.nascimento = "31/02/1980"; }, "Informe a Data de Nascimento do Novo Titular!", pgDadosTitular, "edtNovoNascimento", true},
        {"holder 17 on the eve of 18", [](auto &d) { d.titular.nascimento = "16/06/2007"; }, "Titular Menor de Idade!", pgDadosTitular, "edtNovoNascimento", true},
        {"holder 18 on the birthday", [](auto &d) { d.titular.nascimento = "15/06/2007"; }, "", -1, "", true},
        {"rg", [](auto &d) { d.titular.rg = "  "; }, "Informe o RG do Novo Titular!", pgDadosTitular, "edtNovoRG", true},
        {"cpf zeros", [](auto &d) { d.titular.cpf = "00000000000"; }, "O CPF é Obrigatório E/OU foi Informado Errado!", pgDadosTitular, "edtNovoCPF", true},
        {"cpf invalid", [](auto &d) { d.titular.cpf = "52998224724"; }, "O CPF é Obrigatório E/OU foi Informado Errado!", pgDadosTitular, "edtNovoCPF", true},
        {"phones", [](auto &d) { d.titular.fones = ""; }, "Informar pelo menos um telefone pra Contato!", pgDadosTitular, "edtNovoFone", true},
        {"kinship on type 1", [](auto &d) { d.titular.tipo = 1; d.titular.parentescoEscolhido = false; }, "Informar O Parentesco do Novo Titular!", pgDadosTitular, "edtNovoParentesco", true},
        {"no kinship needed on type 0", [](auto &d) { d.titular.parentescoEscolhido = false; }, "", -1, "", true},
        // additional data
        {"street", [](auto &d) { d.adicionais.endereco = ""; }, "Informar o Logradouro Residencial!", pgDadosAdicionais, "edtEnderecoNovo", true},
        {"number", [](auto &d) { d.adicionais.numero = ""; }, "Informar o Novo Número Residencial!", pgDadosAdicionais, "edtNumeroNovo", true},
        {"address unchecked", [](auto &d) { d.adicionais.alteraEndereco = false; d.adicionais.endereco = ""; }, "", -1, "", true},
        {"branch", [](auto &d) { d.adicionais.filialEscolhida = false; }, "Informar a nova Filial do Contrato!", pgDadosAdicionais, "edtNovaFilial", true},
        {"employee", [](auto &d) { d.adicionais.funcionarioEscolhido = false; }, "Informar o Novo Funcionário!", pgDadosAdicionais, "edtNovoFuncionario", true},
        // dependants
        {"no change mark", [](auto &d) { d.dependentes.dependentes[0].marca = 0; }, "Não Foram Detectadas Alteraçãoes nos Dependentes!", pgDependentes, "lvDependentes", true},
        {"beneficiary without insured", [](auto &d) { d.dependentes.beneficiarios[0].valores.idResponsavel = 0; d.dependentes.beneficiarios[0].valores.nmResponsavel = " "; }, "Os Beneficiários devem ter todos o Segurado!", pgCoberturaBenef, "lvDependenteCobertura", true},
        // plan and the debit fields
        {"plan", [](auto &d) { d.plano.planoEscolhido = false; }, "Informe o novo Plano do Contrato!", pgPlano, "edtNovoPlano", true},
        {"plan adhesion", [](auto &d) { d.plano.novaAdesao = "  /  /    "; }, "Informe a Data de Adesão do Novo Plano!", pgPlano, "edtNovaAdesao", true},
        {"plan waiting", [](auto &d) { d.plano.novaCarencia = "32/01/2025"; }, "Informe a Data de Carência do Novo Plano!", pgPlano, "edtNovaCarencia", true},
        {"plan employee", [](auto &d) { d.plano.funcionarioEscolhido = false; }, "Informe o nome do Funcionário!", pgPlano, "edtFuncionarioPlano", true},
        {"plan unchecked", [](auto &d) { d.plano.alteraPlano = false; d.plano.planoEscolhido = false; }, "", -1, "", true},
        {"sva", [](auto &d) { d.plano.cancelamentoSVA = true; }, "Informe a Justificativa do Cancelamento!", pgPlano, "edtJustificativaSVA_Cancelamento", true},
        {"debit cpf", [](auto &d) { d.pagamento.cpfDebito = "1"; }, "ATENÇÃO! O número do CPF para geração de Débito Automático é inválido!", pgFormaPagamento, "edtCdCPFBancoDebito", false},
        {"debit bank", [](auto &d) { d.pagamento.bancoDebito = 0; }, "Informe o Banco do Débito Automático!", pgFormaPagamento, "cbbBancoDebito", false},
        {"debit agency", [](auto &d) { d.plano.alteraPlano = false; d.pagamento.agencia = "    - "; }, "Informe a Agência da Conta do Débito Automático!", pgFormaPagamento, "edtCdAgenciaBancoDebito", false},
        {"debit account", [](auto &d) { d.pagamento.conta = "      - "; }, "Informe o Número da Conta do Débito Automático!", pgFormaPagamento, "edtCdContaBancoDebito", false},
        // booklet and second copy
        {"nothing checked", [](auto &d) { d.carne.carne = d.carne.segundaVia = false; }, "Foi Marcado a Solicitação Carnê/Boleto E/OU 2ª Via de Contrato, Porém nenhum foi Selecionado!", pgCarne, "", true},
        {"reference 13/2024", [](auto &d) { d.carne.refInicial = "13/2024"; }, "A Referência Inicial está Informada Errada!", pgCarne, "edtReferenciaInicial", true},
        {"reference 00/2024", [](auto &d) { d.carne.refInicial = "00/2024"; }, "A Referência Inicial está Informada Errada!", pgCarne, "edtReferenciaInicial", true},
        {"last reference", [](auto &d) { d.carne.refFinal = "1/2025"; }, "A Referência Final está Informada Errada!", pgCarne, "edtReferenciaFinal", true},
        {"range not ordered", [](auto &d) { d.carne.refInicial = "12/2025"; d.carne.refFinal = "01/2025"; },
         "A Referência Final não pode ser anterior à Referência Inicial!", pgCarne, "edtReferenciaFinal", true},
        {"boleto cpf", [](auto &d) { d.carne.boleto = true; d.carne.cpfCnpjBoleto = "123"; d.carne.cepBoleto = "62900000"; }, "O CPF é Obrigatório E/OU foi Informado Errado!", pgCarne, "edtCPF_CNPJ_Boleto", true},
        {"boleto cep", [](auto &d) { d.carne.boleto = true; d.carne.cpfCnpjBoleto = "529.982.247-25"; d.carne.cepBoleto = "62900-00"; }, "O CEP é Obrigatório E/OU foi Informado Errado!", pgCarne, "", true},
        // card
        {"three ticked, one without CPF", [](auto &d) {
             // One bad CPF among the ticked persons is enough to refuse the card, even with valid
             // ones before and after it.
             d.cartao.pessoas = {{701, "A", "52998224725", true}, {702, "B", "123", true}, {703, "C", "11144477735", true}}; },
         "Não é possível solicitar um cartão, pois há dependentes sem CPF válido cadastrado.", -1, "", true},
        {"two of three ticked", [](auto &d) {
             // The unticked person has a valid CPF, so the refusal still comes from B, who remains
             // ticked.
             d.cartao.pessoas = {{701, "A", "52998224725", true}, {702, "B", "123", true}, {703, "C", "11144477735", false}}; },
         "Não é possível solicitar um cartão, pois há dependentes sem CPF válido cadastrado.", -1, "", true},
        {"one ticked", [](auto &d) { d.cartao.pessoas = {{702, "B", "123", true}}; },
         "Não é possível solicitar um cartão, pois há dependentes sem CPF válido cadastrado.", -1, "", true},
        {"collection branch", [](auto &d) { d.cartao.retirada = -1; }, "Informe onde será feita a retirada do cartão!", pgCartao, "rgRetirada", true},
        // add-on inclusion
        {"no add-on", [](auto &d) { d.aditivo.servicos.clear(); }, "Adicione Pelo Menos um Aditivo!", pgAditivos, "cbbServico", true},
        {"payment method", [](auto &d) { d.aditivo.formaPagamentoVisivel = true; }, "Informe a Forma de Pagamento!", pgAditivos, "cbbFormaPagamento", true},
        {"individual billing without persons", [](auto &d) { d.aditivo.pessoas.clear(); }, "Adicione Pelo Menos Uma Pessoa a Lista de Dependetes Coberto P/ Aditivo!", pgAditivos, "lvDependentesAditivoCobrancaIndividual", true},
        {"insurance without birth date", [](auto &d) { d.aditivo.pessoas[0].nascimento = ""; }, "As Pessoas Cobertar Pela Taxa com Seguro, TODAS devem ter Informação do CPF e Data de Nascimento!", pgAditivos, "lvDependentesAditivoCobrancaIndividual", true},
        {"telemedicine without contact", [](auto &d) { d.aditivo.pessoas[0].foneSMS = ""; }, "As Pessoas Cobertar Pela Taxa com Acesso ao TeleMedicina, TODAS devem ter Informação do CPF e Data de Nascimento Além de um Fone SMS Ou Email!", pgAditivos, "lvDependentesAditivoCobrancaIndividual", true},
        // add-on exclusion and alteration
        {"exclusion services", [](auto &d) { d.aditivoExclusao.servicos.clear(); }, "Adicione Pelo Menos um Serviço!", pgAditivoExcluir, "lvServicosTaxa", true},
        {"exclusion files", [](auto &d) { d.aditivoExclusao.anexos.clear(); }, "Adicione Pelo Menos um Arquivo!", pgAditivoExcluir, "lvAnexoTaxaRemover", true},
        {"exclusion unchecked", [](auto &d) { d.aditivoExclusao.excluirTaxa = false; d.aditivoExclusao.servicos.clear(); }, "", -1, "", true},
        {"current fee", [](auto &d) { d.aditivoAlteracao.taxaAtual = 0; }, "Escolha a Taxa que será Alterada!", pgAditivoAlterar, "cbbTaxaAtual", true},
        {"new fee", [](auto &d) { d.aditivoAlteracao.novaTaxa = 0; }, "Escolha a nova Taxa que será Substituida!", pgAditivoAlterar, "cbbNovaTaxa", true},
        {"fee adhesion", [](auto &d) { d.aditivoAlteracao.adesao = ""; }, "Informe a Data de Adesão da Nova Taxa!", pgAditivoAlterar, "edtAdesaoTaxaAlteracao", true},
        {"fee waiting", [](auto &d) { d.aditivoAlteracao.carencia = "x"; }, "Informe a Data de Carência da Nova Taxa!", pgAditivoAlterar, "edtCarenciaTaxaAltera", true},
        {"fee employee", [](auto &d) { d.aditivoAlteracao.idFuncionarioTaxaNova = 0; }, "Informe o Nome do Funcionário!", pgAditivoAlterar, "edtFuncionarioTAxaNova", true},
        // attachments
        {"no file", [](auto &d) { d.anexos.arquivos.clear(); }, "Adicione pelo menos um Arquivo!", pgAnexoArquivo, "lvAnexoArquivo", true},
        // insured person
        {"insured name", [](auto &d) { d.segurado.nome = " "; }, "ATENÇÃO! O Nome do Segurado é obrigatório!", pgSegurado, "edtNome", false},
        {"insured rg", [](auto &d) { d.segurado.rg = ""; }, "ATENÇÃO! O RG do Segurado é obrigatório!", pgSegurado, "edtRG", false},
        {"insured birth", [](auto &d) { d.segurado.nascimento = ""; }, "ATENÇÃO! A data de nascimento do Segurado é inválida!", pgSegurado, "edtNascimento", false},
        {"insured 17", [](auto &d) { d.segurado.nascimento = "16/06/2007"; }, "ATENÇÃO! A Idade do Segurado Não pode Ser Menor que 18 Anos!", pgSegurado, "edtNascimento", false},
        {"insured cpf", [](auto &d) { d.segurado.cpf = "111"; }, "ATENÇÃO! o CPF do Segurado é Obrigatório!", pgSegurado, "edtCPF", false},
        {"insured phones", [](auto &d) { d.segurado.fones = " "; d.segurado.foneSMS = ""; }, "ATENÇÃO! Informe pelo menos um telefone do Segurado pra contato!", pgSegurado, "edtFoneSms", false},
        {"renounces: only the file", [](auto &d) { d.segurado = DadosSegurado{}; d.segurado.abreMaoSeguro = true; },
         "ATENÇÃO! O anexo do Termo de Ciência da renuncia do seguro é Obrigatório!", pgSegurado, "edtAnexoAbdicaSeguro", false},
        {"renounces with file", [](auto &d) { d.segurado = DadosSegurado{}; d.segurado.abreMaoSeguro = true; d.segurado.anexoRenunciaEscolhido = true; }, "", -1, "", true},
    };
    for (const Caso &c : casos) {
        // A new copy per case keeps one change from leaking into the next.
        DadosSolicitacao d = valido();
        c.muda(d);
        const Resultado r = VerificaCamposObrigatorioPorSolicitacao(d, semBanco(todas()));
        // The first character of the literal tells an empty text from a filled one. A passing case
        // has no result to compare, so the loop moves on.
        if (!*c.mensagem) {
            EXPECT_FALSE(r) << c.nome << ": " << (r ? r->mensagem.toStdString() : "");
            continue;
        }
        // The lines below dereference the result, so a missing one has to stop the test. It also
        // means the cases after it do not run.
        ASSERT_TRUE(r) << c.nome;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_EQ(r->pagina, c.pagina) << c.nome;
        EXPECT_EQ(r->foco, QString::fromUtf8(c.foco)) << c.nome;
        EXPECT_EQ(r->iconeErro, c.erro) << c.nome;
    }
}

TEST(VerificacaoSolicitacao, SoOsTiposEscolhidosNaOrdem)
{
    // The debit fields are checked on the payment tab whenever the debit box is checked: payment alone too,
    // and with the plan kind.
    DadosSolicitacao d;
    // The debit box is checked and the CPF, the bank, the agency and the account are all unfilled,
    // so the payment table is certain to object. Everything else keeps its defaults.
    d.pagamento = {true, QString(), 0, QStringLiteral("    - "), QString()};
    FlagsSolicitacao f;
    f.flPagamento = true;
    // An empty holder fails when its kind is on, as the last part of this test shows. Getting the
    // payment tab here means that the tables of kinds not chosen are skipped.
    auto r = VerificaCamposObrigatorioPorSolicitacao(d, semBanco(f));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->pagina, pgFormaPagamento);
    f.FlAlteraPlano = true;
    // The plan data is left at its defaults, so adding the plan kind must neither produce a
    // message of its own nor hide the debit one.
    r = VerificaCamposObrigatorioPorSolicitacao(d, semBanco(f));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->pagina, pgFormaPagamento);
    // The holder comes before the insured person, whatever fails in both.
    FlagsSolicitacao g;
    g.flAssegurado = g.flAlteracaoTitular = true;
    // With nothing filled in, both tables have something to refuse, and a single result comes
    // back. Its message shows which table ran first.
    r = VerificaCamposObrigatorioPorSolicitacao(DadosSolicitacao{}, semBanco(g));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, QStringLiteral("Informe o tipo de Alteração do Titular!"));
}

// An empty subclass gives this test its own suite name on top of the database fixture; the tests
// above run as plain TEST, with no database set up.
class HistoricoImpressaoTeste : public testsupport::FixtureSolicitacao {};

TEST_F(HistoricoImpressaoTeste, SegundaViaECarneExigemHistoricoDesdeAVenda)
{
    FlagsSolicitacao f;
    f.flCarneContrato = true;
    // This context comes from the fixture, not from semBanco, so the print-history test is active
    // and reads the tables filled below.
    ContextoSolicitacao c = contexto(f);
    DadosSolicitacao d;
    // Just the second copy is asked for, so the references may stay empty and the print history is
    // all that can fail.
    d.carne = {false, true, QString(), QString(), false, QString(), QString()};
    // No sent sale: passes.
    EXPECT_FALSE(VerificaCamposObrigatorioPorSolicitacao(d, c));

    // A sent sale whose request was attended yesterday, and no contract print since.
    sql(QString::fromUtf8(R"(
insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato, flPreContrato, idOperacaoCPD) overriding system value
    values (114, 'VENDA NOVA', 1, true, 5);
insert into cpdSolicitacao (idSolicitacao, idFilial, idOperacao, qtOperacao, dtSolicitacao, dtAtendida) overriding system value
    values (900, 1, 5, 1, localtimestamp - interval '2 day', localtimestamp - interval '1 day');
insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, cdCPF, idUsuarioCadastro, dtRegistro, idSolicitacao)
    values (1001, 114, 1, 'MARIA DA SILVA', '52998224725', 9001, localtimestamp - interval '3 day', 900);
insert into cntHistoricoContrato (idTipoHistorico, cdContrato, dtHistorico) values (7, 1001, localtimestamp - interval '2 day');
)"));
    // The print in the history is two days old: later than the sale's registration three days ago,
    // but earlier than the request's attendance one day ago. It must not count, so having some
    // print on record after the sale was registered is not enough.
    auto r = VerificaCamposObrigatorioPorSolicitacao(d, c);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, QStringLiteral("Contrato sem histórico de Impressão de contrato, gentileza verificar o pré-Contrato do Mesmo."));
    EXPECT_FALSE(r->iconeErro);
    // The data is unchanged, so the permission alone makes the request pass. It is withdrawn again
    // afterwards so that the next steps depend on the history rows.
    c.flPermissaoImpressaoSemHistorico = true;
    EXPECT_FALSE(VerificaCamposObrigatorioPorSolicitacao(d, c));
    c.flPermissaoImpressaoSemHistorico = false;

    // A contract print today: the second copy passes; a booklet still needs a booklet print.
    sql("insert into cntHistoricoContrato (idTipoHistorico, cdContrato, dtHistorico) values (7, 1001, localtimestamp)");
    EXPECT_FALSE(VerificaCamposObrigatorioPorSolicitacao(d, c));
    // The references are valid and in order, so the booklet gets through its field checks and
    // reaches the history test.
    d.carne = {true, false, QStringLiteral("01/2025"), QStringLiteral("03/2025"), false, QString(), QString()};
    r = VerificaCamposObrigatorioPorSolicitacao(d, c);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, QStringLiteral("Contrato sem histórico de Impressão de Carnê/Boleto, gentileza verificar o pré-Contrato do Mesmo."));
    // History type 9 is what the booklet accepts. Today's type 7 row satisfied the second copy and
    // was still not enough here.
    sql("insert into cntHistoricoContrato (idTipoHistorico, cdContrato, dtHistorico) values (9, 1001, localtimestamp)");
    EXPECT_FALSE(VerificaCamposObrigatorioPorSolicitacao(d, c));
}
