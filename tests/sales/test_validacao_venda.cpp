// The checks of a save, in their order, with their messages and pages; the overdue-invoice rule, the
// delinquent holder and the CPF management.
#include "tests/sales/FixtureVenda.h"
#include "sales/venda/ValidacaoVenda.h"

#include <functional>

using namespace venda;

// Takes a sale that passes, changes it or the database around it, and checks which message the
// save checks return. ValidaGravacao gets the session, the sale and a ContextoGravacao with the
// facts about the save itself; GestaoCPF gets only the sale and a date. Both return an optional
// that is empty when nothing is wrong. The dates are computed from hoje, read once in SetUp, so
// the limits counted in days hold whenever the tests run. The later tests change the same rows
// step by step, so their statements depend on the order in which they stand.
class ValidacaoVenda : public testsupport::FixtureVenda {
protected:
    void SetUp() override
    {
        FixtureVenda::SetUp();
        if (HasFatalFailure())
            return;
        entraComo(9001, QStringLiteral("vendedora"), codigosDaTela());
        // The day comes from DataServidor, so the dates of the sale and the context start from the
        // same day as that source, even if the client's clock differs.
        hoje = local->DataServidor().date();
    }
    // Registration and context date both fall on today and the other fields keep their defaults,
    // which describe an inclusion; a test changes only the field it is about.
    ContextoGravacao contexto() const
    {
        ContextoGravacao c;
        c.dtRegistro = QDateTime(hoje, QTime(10, 0));
        c.dataContexto = hoje;
        return c;
    }
    QDate hoje;
};

// One row of the table: ajusta receives the sale and the context by reference and alters them
// before the check. The expected message may be just the beginning of the real one, and the page
// stays pgNenhuma for messages that are tied to no page.
struct CasoValidacao {
    const char *nome;
    std::function<void(DadosVenda &, ContextoGravacao &)> ajusta;
    const char *mensagem;   // "" when the sale passes
    int pagina = pgNenhuma;
};

TEST_F(ValidacaoVenda, VerificacoesEmOrdem)
{
    // Single letters with blanks between and around them: the text holds exactly 20 letters, the
    // smallest number that the late-sale case accepts.
    const QString vinte = QStringLiteral("  a b c d e f g h i j k l m n o p q r s t  ");   // 20 letters
    // With its 20 trailing blanks this string is 39 characters long, yet it must be refused, so
    // padding cannot stand in for the missing letter.
    const QString dezenove = QStringLiteral("abcdefghijklmnopqrs") + QString(20, QLatin1Char(' '));
    // Most rows spoil one field of a valid sale, so the message can be traced to that field.
    // Several come in pairs, one refused and one accepted, to fix where a rule begins or stops.
    const std::vector<CasoValidacao> casos{
        {"valid", [](DadosVenda &, ContextoGravacao &) {}, ""},
        {"busy attachment", [](DadosVenda &, ContextoGravacao &c) { c.anexoOcupado = true; },
         "O sistema está processando arquivos em anexo. Por favor aguarde."},
        {"no type", [](DadosVenda &d, ContextoGravacao &) { d.idTipoVenda = 0; }, "ATENÇÃO! O Tipo de Venda é obrigatório!",
         pgDadosCadastrais},
        {"no branch", [](DadosVenda &d, ContextoGravacao &) { d.idFilial = 0; }, "ATENÇÃO! A filial é obrigatória!",
         pgDadosCadastrais},
        {"type demands contract", [](DadosVenda &d, ContextoGravacao &) { d.idTipoVenda = 120; d.cdContrato = 0; },
         "ATENÇÃO! O número do contrato é obrigatório para tipo de Venda Escolhido!", pgDadosCadastrais},
        {"bad sale date", [](DadosVenda &d, ContextoGravacao &) { d.dtVenda = QDateTime(); },
         "ATENÇÃO! A data da venda é inválida!", pgDadosCadastrais},
        {"no promotion entry", [](DadosVenda &, ContextoGravacao &c) { c.promocaoEscolhida = false; },
         "Selecione uma promoção ou então a opção \"NENHUM\""},
        {"6 days late, 19 letters padded", [&](DadosVenda &d, ContextoGravacao &) {
             // The sale lies 6 days before registration, one more than the limit, so a
             // justification is required; the row with exactly 5 days passes without one.
             d.dtVenda = d.dtVenda.addDays(-6); d.dsJustificativaAtraso = dezenove; },
         "ATENÇÃO! A Data da Venda é menor que 5 Dias a contar da data de Registro!", pgDadosCadastrais},
        {"6 days late, 20 letters", [&](DadosVenda &d, ContextoGravacao &) {
             d.dtVenda = d.dtVenda.addDays(-6); d.dsJustificativaAtraso = vinte; }, ""},
        {"exactly 5 days", [](DadosVenda &d, ContextoGravacao &) { d.dtVenda = d.dtVenda.addDays(-5); }, ""},
        {"e-mail channel, bad e-mail", [](DadosVenda &d, ContextoGravacao &) {
             d.nnAssinaturaEletronica = aeEmail; d.dsEmail = QStringLiteral("jose@"); }, "ATENÇÃO! E-mail inválido!", pgTitular},
        {"whatsapp channel, bad mobile", [](DadosVenda &d, ContextoGravacao &) {
             d.nnAssinaturaEletronica = aeWhatsapp; d.dsFoneSMS = QStringLiteral("123"); }, "ATENÇÃO! Celular inválido!", pgTitular},
        {"no channel, anything goes", [](DadosVenda &d, ContextoGravacao &) {
             // The address is as malformed as the one refused under aeEmail, but without a
             // signature channel its form is not checked.
             d.dsEmail = QStringLiteral("x@"); d.dsFoneSMS = QStringLiteral("85999998888"); }, ""},
        {"no seller", [](DadosVenda &d, ContextoGravacao &) { d.idFuncionario = 0; }, "ATENÇÃO! O Funcionário é obrigatório!",
         pgDadosCadastrais},
        {"empty CPF", [](DadosVenda &d, ContextoGravacao &) { d.cdCPF.clear(); }, "ATENÇÃO! O número do CPF é inválido!", pgTitular},
        {"empty CPF at branch 169", [](DadosVenda &d, ContextoGravacao &) { d.cdCPF.clear(); d.idFilial = 169; }, ""},
        {"bad CNPJ", [](DadosVenda &d, ContextoGravacao &) { d.flPessoaFisica = false; d.cdCPF = QStringLiteral("11222333000180"); },
         "ATENÇÃO! O número do CNPJ é inválido!", pgTitular},
        {"legal person needs no RG nor birth date", [](DadosVenda &d, ContextoGravacao &) {
             // This number differs from the refused one above only in its last check digit, 1
             // instead of 0, so the missing RG and birth date are what is tested here.
             d.flPessoaFisica = false; d.cdCPF = QStringLiteral("11222333000181"); d.cdRG.clear(); d.dtNascimento = QDate(); }, ""},
        {"no holder", [](DadosVenda &d, ContextoGravacao &) { d.nmCliente = QStringLiteral("  "); },
         "ATENÇÃO! O titular é obrigatório!", pgTitular},
        {"no RG", [](DadosVenda &d, ContextoGravacao &) { d.cdRG.clear(); }, "ATENÇÃO! O RG é obrigatório!", pgTitular},
        {"no phone", [](DadosVenda &d, ContextoGravacao &) { d.cdTelefones.clear(); d.dsFoneSMS.clear(); },
         "ATENÇÃO! Informe pelo menos um telefone pra contato!", pgTitular},
        {"old phone label", [](DadosVenda &d, ContextoGravacao &c) {
             // The mobile number is still filled in. The row after this one clears the same field
             // without the old label and passes, so the label is what makes the mobile
             // insufficient.
             d.cdTelefones.clear(); c.rotuloTelefoneAntigo = QStringLiteral("Telefone antigo: 8533330000"); },
         "ATENÇÃO! Esse cliente possui número de telefone antigo, informe o telefone para contato!", pgTitular},
        {"mobile only, no holder loaded", [](DadosVenda &d, ContextoGravacao &) { d.cdTelefones.clear(); }, ""},
        {"bad birth date", [](DadosVenda &d, ContextoGravacao &) { d.dtNascimento = QDate(); },
         "ATENÇÃO! A data de nascimento é inválida!", pgTitular},
        {"no street", [](DadosVenda &d, ContextoGravacao &) { d.dsEndereco.clear(); }, "ATENÇÃO! O endereço é obrigatório!", pgEnderecos},
        {"no number", [](DadosVenda &d, ContextoGravacao &) { d.nnNumero.clear(); },
         "ATENÇÃO! O Número do Endereço é obrigatório!", pgEnderecos},
        {"district instead of neighbourhood", [](DadosVenda &d, ContextoGravacao &) {
             d.nmBairro.clear(); d.nmDistrito = QStringLiteral("DISTRITO"); }, ""},
        {"no neighbourhood nor district", [](DadosVenda &d, ContextoGravacao &) { d.nmBairro.clear(); },
         "ATENÇÃO! O Bairro ou Distrito é obrigatório!", pgEnderecos},
        {"no city", [](DadosVenda &d, ContextoGravacao &) { d.nmCidade.clear(); },
         "ATENÇÃO! A Cidade ou Cidade do Distrito é obrigatória!", pgEnderecos},
        {"sale after the context date (inclusion)", [](DadosVenda &d, ContextoGravacao &) { d.dtVenda = d.dtVenda.addDays(1); },
         "A data da venda Não pode Ultrapassar o limite de Venda"},
        {"sale after the context date (alteration)", [](DadosVenda &d, ContextoGravacao &c) {
             // The same date is refused on inclusion in the row above; the limit does not apply to
             // an alteration.
             d.dtVenda = d.dtVenda.addDays(1); c.inclusao = false; c.idTipoVendaOriginal = 114; }, ""},
    };
    for (const CasoValidacao &c : casos) {
        // Sale and context are built anew for each row, so an adjustment cannot leak into the next
        // one.
        DadosVenda d = vendaValida();
        d.dtVenda = QDateTime(hoje, QTime(9, 30));
        ContextoGravacao ctx = contexto();
        c.ajusta(d, ctx);
        const auto f = ValidaGravacao(*local, d, ctx);
        const QString esperada = QString::fromUtf8(c.mensagem);
        // An empty expected text stands for a sale that passes, in which case the optional must be
        // empty; a message that comes anyway is printed with the row's name.
        if (esperada.isEmpty()) {
            EXPECT_FALSE(f.has_value()) << c.nome << ": " << (f ? f->mensagem.toStdString() : std::string());
        } else {
            // It has to be a fatal assertion because f is dereferenced below; the rows after a
            // failing one are then not run.
            ASSERT_TRUE(f.has_value()) << c.nome;
            EXPECT_TRUE(f->mensagem.startsWith(esperada)) << c.nome << ": " << f->mensagem.toStdString();
            EXPECT_EQ(f->pagina, c.pagina) << c.nome;
        }
    }
}

TEST_F(ValidacaoVenda, FaturasVencidasDoContrato)
{
    // Contract 1001 with open invoices due in the last months; the type admits 1 to 3.
    DadosVenda d = vendaValida();
    d.idTipoVenda = 120;
    d.cdContrato = 1001;
    d.dtVenda = QDateTime(hoje, QTime(9, 30));
    // The sale is captured by reference, so later changes to d are seen by the next call, while
    // the context is a copy. An empty string stands for a sale that passes.
    auto verifica = [&](ContextoGravacao ctx) {
        const auto f = ValidaGravacao(*local, d, ctx);
        return f ? f->mensagem : QString();
    };
    // There is no open invoice yet, and 0 is below the minimum of 1.
    EXPECT_TRUE(verifica(contexto()).startsWith(QStringLiteral("Não Atendida a Quantidade Mínima")));
    // Four invoices exceed the type's maximum of 3, and they stay in place for the rest of this
    // test.
    for (int i = 1; i <= 4; ++i)
        fatura(i, hoje.addMonths(-i));
    EXPECT_TRUE(verifica(contexto()).startsWith(QStringLiteral("Não Atendida a Quantidade Máxima")));
    // An alteration that keeps the type skips the rule; one that changes it does not.
    ContextoGravacao alteracao = contexto();
    alteracao.inclusao = false;
    alteracao.idTipoVendaOriginal = 120;
    EXPECT_EQ(verifica(alteracao), QString());
    // The sale is of type 120, so an original type of 114 makes this a change of type and the rule
    // applies again.
    alteracao.idTipoVendaOriginal = 114;
    EXPECT_TRUE(verifica(alteracao).startsWith(QStringLiteral("Não Atendida a Quantidade Máxima")));
    // A cancelled contract (status 3) is not checked.
    sql("update cntContrato set idStatus = 3 where idContrato = 501");
    EXPECT_EQ(verifica(contexto()), QString());
    // The contract must be active again, or the checks below would pass because of its status.
    sql("update cntContrato set idStatus = 1 where idContrato = 501");
    // A user with 109000142 is never checked.
    {
        // The session is built by hand with this one permission. The sale is the one just refused
        // under *local, so the permission accounts for the difference.
        TSessaoUsuario cpd;
        cpd.Permissoes << QStringLiteral("109000142");
        EXPECT_FALSE(ValidaGravacao(cpd, d, contexto()).has_value());
    }
    // A number no contract has.
    d.cdContrato = 4242;
    EXPECT_EQ(verifica(contexto()), QStringLiteral("Contrato Inexistente para o Número Informado"));
    // A sale-type promotion in force for every branch brings its own bounds.
    d.cdContrato = 1001;
    sql("insert into comPromocaoVenda (nmPromocaoVenda, idTipoVenda, dtInicio, dtFinal, flTodasAsFiliais, QtdFaturaMinima,"
        " QtdFaturaMaxima) values ('RESGATE PREMIADO', 120, localtimestamp - interval '1 day', localtimestamp + interval '1 day',"
        " true, 1, 3)");
    // The promotion's bounds equal the type's, 1 to 3, so the different message is what shows that
    // the promotion was applied.
    EXPECT_EQ(verifica(contexto()), QStringLiteral("Contrato Se Encontra Efetivado e Possui Mais Fatura Em Aberto que a Permitida"));
    // With a maximum of 6 the four invoices fit, although the type itself stops at 3: the
    // promotion's bounds replace the type's instead of adding to them.
    sql("update comPromocaoVenda set QtdFaturaMaxima = 6");
    EXPECT_EQ(verifica(contexto()), QString());
}

TEST_F(ValidacaoVenda, ClienteInadimplenteSoNoTipoSemContrato)
{
    DadosVenda d = vendaValida();
    d.cdCPF = QStringLiteral("52998224725");   // holder of contract 1001
    EXPECT_FALSE(ValidaGravacao(*local, d, contexto()).has_value());
    sql("update cntContrato set idStatusAdimplenciaComercial = 21 where idContrato = 501");
    // Status 21 still passes and 5 below does not, so a mere change of the status is not what
    // blocks the customer.
    EXPECT_FALSE(ValidaGravacao(*local, d, contexto()).has_value());
    sql("update cntContrato set idStatusAdimplenciaComercial = 5 where idContrato = 501");
    const auto f = ValidaGravacao(*local, d, contexto());
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->mensagem, QStringLiteral("ATENÇÃO! O Cliente Informado possui um Contrato Inadimplente!"));
    // The contract is still at status 5; only the sale type differs, and the same customer passes.
    d.idTipoVenda = 130;
    EXPECT_FALSE(ValidaGravacao(*local, d, contexto()).has_value());
}

TEST_F(ValidacaoVenda, GestaoDeCPF)
{
    // Seller 50 is the user 9001's employee record; seller 51 someone else's.
    sql("update dbFolha.folFuncionario set idUsuario = 9001 where idFuncionario = 50");
    const DadosVenda d = vendaValida();
    struct Caso {
        const char *preparo;
        int idFuncionario;
        const char *mensagem;
    };
    // The rows build on one another and must keep this order: the first inserts the block, the
    // second uses it as it stands, the third changes its type and the last switches it off. The
    // block belongs to user 9001, so seller 50 passes under it while seller 51 is stopped.
    const std::vector<Caso> casos{
        {"insert into comGestaoCPFsVendas (cdCPF, idGestaoTipoBloqueioCPF, idUsuario) values ('11144477735', 1, 9001)", 50, ""},
        {"", 51, "Já existe uma Pré-Venda agendada para o CPF Informado!"},
        {"update comGestaoCPFsVendas set idGestaoTipoBloqueioCPF = 2", 51, "Já existe um Lead agendado para o CPF Informado!"},
        {"update comGestaoCPFsVendas set flBloqueioAtivo = false", 51, ""},
    };
    for (const Caso &c : casos) {
        // An empty preparation leaves the block as the previous row left it.
        if (*c.preparo)
            sql(QString::fromUtf8(c.preparo));
        DadosVenda v = d;
        v.idFuncionario = c.idFuncionario;
        const auto f = GestaoCPF(v, hoje);
        EXPECT_EQ(f ? f->mensagem : QString(), QString::fromUtf8(c.mensagem)) << c.preparo;
    }
    // A previous sale whose adhesion falls due after the context date blocks; due on it, it does not.
    sql("insert into comVenda (idVenda, cdContrato, idTipoVenda, idFilial, cdCPF) overriding system value"
        " values (800, 8000, 114, 1, '11144477735')");
    sql(QStringLiteral("insert into cntFatura (idFatura, idContrato, dtVencimento, vlFatura, idTipoFatura) overriding system value"
                       " values (91, null, '%1', 30, 14)").arg(hoje.addDays(1).toString(Qt::ISODate)));
    // The invoice has no contract, so this link is what ties it to sale 800 and its CPF.
    sql("insert into comFaturaVenda (idFatura, idVenda) values (91, 800)");
    // The last row above switched the block off, so only the earlier sale can cause this message.
    // Its invoice falls due tomorrow, one day after the context date.
    const auto f = GestaoCPF(d, hoje);
    EXPECT_EQ(f ? f->mensagem : QString(), QStringLiteral("Já existe uma Venda dentro do prazo para o mesmo CPF Informado!"));
    sql(QStringLiteral("update cntFatura set dtVencimento = '%1' where idFatura = 91").arg(hoje.toString(Qt::ISODate)));
    EXPECT_FALSE(GestaoCPF(d, hoje).has_value());
}
