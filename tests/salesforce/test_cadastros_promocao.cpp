// The promotion registries' rules: the screens' save checks in their order, and the procedures, which
// apply the same checks, the codes and the stored values whatever client calls them.
#include "tests/salesforce/FixturePromocoes.h"

#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "salesforce/promocoes/RegrasPromocao.h"
#include "sales/venda/Promocoes.h"
#include "sales/venda/ValidacaoVenda.h"
#include "sales/venda/Venda.h"

using namespace promocoes;

namespace {

// Flattens an accepted result to an empty text, so that a rule which wrongly accepts shows up as a
// plain text mismatch instead of a read of an empty optional.
QString motivo(const std::optional<Recusa> &r) { return r ? r->mensagem : QString(); }

} // namespace

// The six checks of a waiting-period promotion, each case failing only the check it names.
TEST(RegrasPromocao, PromocaoCarenciaNaOrdem)
{
    // The baseline has to pass every check, because each case below changes a copy of it and must
    // be refused for that change alone.
    PromocaoCarencia ok;
    ok.nmPromocao = QStringLiteral("CARÊNCIA ZERO");
    ok.dtInicio = QStringLiteral("01/01/2026");
    ok.dtFinal = QStringLiteral("01/01/2026");   // a one-day validity
    ok.flZeraCarencia = true;
    // Start and end are the same day, so this also fixes that the date comparison is strict: equal
    // dates are accepted.
    EXPECT_FALSE(ValidaPromocaoCarencia(ok));
    // Each case pairs a change with the message and the field expected back. Several changes break
    // a later rule as well, which proves the order: the blank name comes with an empty start date,
    // and the end of 31/12/2025, before the start of 01/01/2026, comes with no option marked, yet
    // only the earlier rule is reported. 31/02/2026 has the right shape but is no calendar day,
    // and the end date with only its separators counts as not filled in.
    struct Caso {
        std::function<void(PromocaoCarencia &)> muda;
        const char *mensagem;
        const char *campo;
    } casos[] = {
        {[](PromocaoCarencia &p) { p.nmPromocao = QStringLiteral("   "); p.dtInicio.clear(); }, "Informe o nome da Promoção", "nmPromocao"},
        {[](PromocaoCarencia &p) { p.dtInicio = QStringLiteral("31/02/2026"); p.dtFinal.clear(); },
         "A data Inicio deve Conter uma Data Válida!", "dtInicio"},
        {[](PromocaoCarencia &p) { p.dtFinal = QStringLiteral("  /  /    "); p.flZeraCarencia = false; },
         "A data Final deve Conter uma Data Válida!", "dtFinal"},
        {[](PromocaoCarencia &p) { p.dtFinal = QStringLiteral("31/12/2025"); p.flZeraCarencia = false; },
         "A data Inicial Não Pode Ser maior que a Data Final!", "dtInicio"},
        {[](PromocaoCarencia &p) { p.flZeraCarencia = false; },
         "Marque Pelo Menos uma das duas opções existente(zerar Carência E/ou Zerar Adesão)!", "flZeraCarencia"},
        {[](PromocaoCarencia &p) { p.flCarenciaReduzida = true; p.nnQtdDias = 0; },
         "A promoção não pode ter zera Carência e Carência reduzida ao mesmo Tempo!", "flZeraCarencia"},
        {[](PromocaoCarencia &p) { p.flZeraCarencia = false; p.flCarenciaReduzida = true; p.nnQtdDias = 0; },
         "Informe o tempo de Carência Reduzida!", "nnQtdDias"},
    };
    for (const Caso &c : casos) {
        // A fresh copy for each case keeps one change from leaking into the next.
        PromocaoCarencia p = ok;
        c.muda(p);
        const auto r = ValidaPromocaoCarencia(p);
        // Fatal on purpose: the lines below dereference the optional, which would be undefined
        // behaviour if the rule had accepted the case.
        ASSERT_TRUE(r) << c.mensagem;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r->campo, QString::fromLatin1(c.campo));
    }
    // Zeroing the adhesion alone satisfies the "at least one option" rule. The 15 days are left
    // over from a field that does not apply, so validation lets them pass and the stored value is
    // null; once the reduced flag is set, the same 15 is kept.
    PromocaoCarencia adesao = ok;
    adesao.flZeraCarencia = false;
    adesao.flZeraAdesao = true;
    adesao.nnQtdDias = 15;
    EXPECT_FALSE(ValidaPromocaoCarencia(adesao));
    EXPECT_TRUE(DiasDaPromocaoCarencia(adesao).isNull()) << "only a reduced waiting period keeps its days";
    adesao.flCarenciaReduzida = true;
    EXPECT_EQ(DiasDaPromocaoCarencia(adesao).toInt(), 15);

    // The range is inclusive of equality: 31 to 30 is refused, while 0 to 0 gets past the range
    // check and fails only because 0 means no type was chosen. With type 6 the same 0 to 0 is
    // accepted.
    EXPECT_EQ(motivo(ValidaPercentualCarencia(31, 30, 6)),
              QStringLiteral("A quantidade de dias \"De\" não pode ser maior que a quantidade de dias \"Até\"."));
    EXPECT_EQ(motivo(ValidaPercentualCarencia(0, 0, 0)), QStringLiteral("Selecione um Tipo de OS"));
    EXPECT_FALSE(ValidaPercentualCarencia(0, 0, 6));
}

TEST(RegrasPromocao, TipoVendaEIndicacao)
{
    // One object is repaired and broken step by step, so each expectation depends on the values
    // left by the lines before it. The first check meets a promotion with valid dates and no sale
    // type.
    PromocaoTipoVenda t;
    t.dtInicio = QStringLiteral("01/01/2026");
    t.dtFinal = QStringLiteral("31/12/2026");
    EXPECT_EQ(motivo(ValidaPromocaoTipoVenda(t)), QStringLiteral("Informe o Tipo De Venda!"));
    t.idTipoVenda = 114;
    t.QtdFaturaMinima = 3;
    t.QtdFaturaMaxima = 2;
    EXPECT_EQ(motivo(ValidaPromocaoTipoVenda(t)),
              QStringLiteral("O valor Informado na Qtd. Minima da Contagem de Fatura é maior que a Qtd. Máxima!"));
    // Equal bounds are allowed: 3 to 3 passes where 3 to 2 was refused.
    t.QtdFaturaMaxima = 3;
    EXPECT_FALSE(ValidaPromocaoTipoVenda(t));
    t.dtFinal = QStringLiteral("31/12/2025");
    EXPECT_EQ(motivo(ValidaPromocaoTipoVenda(t)), QStringLiteral("A data Inicial Não Pode Ser maior que a Data Final!"));
    // Puts the valid end date back after the reversed period.
    t.dtFinal = QStringLiteral("31/12/2026");
    t.QtdFaturaMinimaPaga = 4;
    t.QtdFaturaMinimaNaoEfetivado = 2;
    // These two helpers compute what is stored rather than validate. A minimum counts only while
    // its own flag is set, so 4 and 2 are stored as 0 until both flags are turned on, and then as
    // typed.
    EXPECT_EQ(MinimaPagaGravada(t), 0);
    EXPECT_EQ(MinimaNaoEfetivadoGravada(t), 0);
    t.flVerificaQtdPaga = t.flVerificaNaoEfetivado = true;
    EXPECT_EQ(MinimaPagaGravada(t), 4);
    EXPECT_EQ(MinimaNaoEfetivadoGravada(t), 2);

    // The last two initialisers are the percentage, 0, and the quantity, 1, so only the percentage
    // is at fault here.
    PromocaoIndicouGanhou i{QStringLiteral("INDIQUE"), QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026"), 0, 1};
    EXPECT_EQ(motivo(ValidaPromocaoIndicouGanhou(i)), QStringLiteral("O Percentual de Promoção Não pode ser negativo ou zero"));
    i.vlPorcentagem = 10;
    i.nnQtd = 0;
    EXPECT_EQ(motivo(ValidaPromocaoIndicouGanhou(i)), QStringLiteral("A qtd. Desconto Por Fatura Não pode ser negativo ou zero"));
    i.nnQtd = 2;
    EXPECT_FALSE(ValidaPromocaoIndicouGanhou(i));
    i.dtInicio = QStringLiteral("01/01/2027");
    EXPECT_EQ(motivo(ValidaPromocaoIndicouGanhou(i)), QStringLiteral("A data Inicial Não Pode Ser maior que a Data Final!"));
    i.dtInicio = QStringLiteral("01/01/2026");
    // An impossible date gets the message for a missing end date, not the one for a reversed
    // period, because it cannot be compared with the start.
    i.dtFinal = QStringLiteral("99/99/9999");
    EXPECT_EQ(motivo(ValidaPromocaoIndicouGanhou(i)), QStringLiteral("Informe a data Final de Vigência da Promoção"));
}

// Runs the stored procedures as the logged-in user and reads the tables back through ownerValue,
// so a test sees both the answer and what was really written.
class ProcedimentosPromocao : public testsupport::FixturePromocoes {
protected:
    // Calls a procedure as the logged user; the refusal's message, or empty when it was accepted.
    QString chama(const QString &proc, const QList<db::ArgProc> &args, QVariantMap *saida = nullptr)
    {
        // Only a refusal by the procedure is turned into text. Any other exception, such as a lost
        // connection, leaves this method and fails the test instead of passing for a refusal.
        try {
            const QVariantMap r = db::executaProc(proc, args);
            // Filled only on success; after a refusal the caller's map still holds the values of
            // the previous call.
            if (saida)
                *saida = r;
            return QString();
        } catch (const db::ProcedimentoRecusado &e) {
            return e.message();
        }
    }
    // An output argument goes in without a value and comes back in the result map under the same
    // name.
    static db::ArgProc saida(const char *nome) { return {QString::fromLatin1(nome), QVariant(), db::ParamDir::Out}; }
    QList<db::ArgProc> carencia(bool zera, bool adesao, bool reduzida, int dias)
    {
        // The name carries spaces on both sides so that a test can see the server trim it. An
        // invalid QTime with a valid date gives midnight, so both ends are plain dates covering
        // 2026.
        return {{"nmPromocao", QStringLiteral("  PROMO  ")}, {"dtInicio", QDateTime(QDate(2026, 1, 1), QTime())},
                {"dtFinal", QDateTime(QDate(2026, 12, 31), QTime())}, {"flZeraCarencia", zera}, {"flZeraAdesao", adesao},
                {"flObrigatoria", false}, {"flCarenciaReduzida", reduzida}, {"nnQtdDias", dias},
                saida("idPromocao"), saida("Retorno")};
    }
};

// The server applies the screen's checks: both waiting-period flags refused; only "Zerar Adesão" stores no
// day count; the reduced one stores its days; the details refuse a range 31..30, an inactive branch and a
// repeated row; deleting a promotion deletes its details.
TEST_F(ProcedimentosPromocao, CarenciaNoServidor)
{
    EXPECT_EQ(chama("SPIcomPromocaoVendaCarenciaValorAdesao", carencia(true, false, true, 30)),
              QStringLiteral("A promoção não pode ter zera Carência e Carência reduzida ao mesmo Tempo!"));
    EXPECT_EQ(chama("SPIcomPromocaoVendaCarenciaValorAdesao", carencia(false, false, true, 0)),
              QStringLiteral("Informe o tempo de Carência Reduzida!"));
    QVariantMap r;
    // Fatal because the rest of the test hangs its detail rows on this promotion. The 30 days sent
    // here must not be stored, as the waiting period is not reduced.
    ASSERT_EQ(chama("SPIcomPromocaoVendaCarenciaValorAdesao", carencia(false, true, false, 30), &r), QString());
    // Copied out now, since the next accepted call overwrites r.
    const int adesao = r.value("idPromocao").toInt();
    // The null is turned into a word because toInt would read both null and 0 as 0, hiding the
    // difference this line is about.
    EXPECT_EQ(ownerValue("select coalesce(nnQtdDias::text, 'nulo') || '|' || nmPromocao from comPromocaoVendaCarenciaValorAdesao"
                         " where idPromocao = :p", {{"p", adesao}}).toString(), QStringLiteral("nulo|PROMO"));
    ASSERT_EQ(chama("SPIcomPromocaoVendaCarenciaValorAdesao", carencia(false, false, true, 30), &r), QString());
    EXPECT_EQ(ownerValue("select nnQtdDias from comPromocaoVendaCarenciaValorAdesao where idPromocao = :p",
                         {{"p", r.value("idPromocao")}}).toInt(), 30);

    const QList<db::ArgProc> faixa = {{"idPromocao", adesao}, {"qtDiasCarenciaDe", 31}, {"qtDiasCarenciaAte", 30},
                                      {"idTipoOS", 6}, saida("idPercentual"), saida("Retorno")};
    EXPECT_EQ(chama("SPIcomPercentualCarenciaPromocao", faixa),
              QStringLiteral("A quantidade de dias \"De\" não pode ser maior que a quantidade de dias \"Até\"."));
    // The same edge as in the screen rule, 0 to 0, is accepted by the server. It also leaves a
    // range row for the deletion below to remove.
    EXPECT_EQ(chama("SPIcomPercentualCarenciaPromocao", {{"idPromocao", adesao}, {"qtDiasCarenciaDe", 0}, {"qtDiasCarenciaAte", 0},
                                                         {"idTipoOS", 6}, saida("idPercentual"), saida("Retorno")}), QString());
    auto filial = [&](int f) {
        return chama("SPIcomPromocaoVendaCarenciaValorAdesaoFilial",
                     {{"idFilial", f}, {"idPromocao", adesao}, saida("idPromocaoFilial"), saida("Retorno")});
    };
    EXPECT_EQ(filial(1), QString());
    // Repeats the call that has just succeeded, so the only thing wrong with it is the existing
    // row.
    EXPECT_EQ(filial(1), QStringLiteral("A filial já está na promoção."));
    EXPECT_EQ(filial(4), QStringLiteral("Filial inexistente ou desativada."));
    // Branch 5 is active but belongs to line of business 2, and it is refused with the same
    // message as the deactivated branch 4.
    EXPECT_EQ(filial(5), QStringLiteral("Filial inexistente ou desativada."));
    EXPECT_EQ(chama("SPIcomPromocaoVendaCarenciaValorAdesaoTipoVenda",
                    {{"idTipoVenda", 118}, {"idPromocao", adesao}, saida("idPromocaoTipoVenda"), saida("Retorno")}),
              QStringLiteral("Tipo de venda inexistente ou desativado."));

    EXPECT_EQ(chama("SPDcomPromocaoVendaCarenciaValorAdesao", {{"idPromocao", adesao}, saida("Retorno")}), QString());
    // Before the deletion there was one branch row and one range row. Counts cannot be negative,
    // so a sum of 0 means both tables are empty; the other promotion created above has no details
    // to disturb it.
    EXPECT_EQ(conta("select (select count(*) from comPromocaoVendaCarenciaValorAdesaoFilial)"
                    "     + (select count(*) from comPercentualCarenciaPromocao)"), 0);
}

TEST_F(ProcedimentosPromocao, TipoVendaEIndicacaoNoServidor)
{
    // The minimum of 5 for non-effected invoices is always sent with its flag off, so an accepted
    // row must store 0 for it.
    auto tipoVenda = [&](int tipo, int minimo, int maximo, bool pagas, int minimoPago, QVariantMap *r = nullptr) {
        return chama("SPIcomPromocaoVenda",
                     {{"idTipoVenda", tipo}, {"dtInicio", QDateTime(QDate(2026, 1, 1), QTime())},
                      {"dtFinal", QDateTime(QDate(2026, 12, 31), QTime())}, {"QtdFaturaMinima", minimo},
                      {"QtdFaturaMaxima", maximo}, {"QtdFaturaMinimaPaga", minimoPago}, {"flVerificaNaoEfetivado", false},
                      {"QtdFaturaMinimaNaoEfetivado", 5}, {"flVerificaQtdPaga", pagas}, {"flTodasAsFiliais", true},
                      saida("idPromocaoVenda"), saida("Retorno")}, r);
    };
    EXPECT_EQ(tipoVenda(116, 3, 2, false, 0),
              QStringLiteral("O valor Informado na Qtd. Minima da Contagem de Fatura é maior que a Qtd. Máxima!"));
    // The bounds 1 to 2 are valid, so the deactivated type is the only fault, and it is answered
    // as if no type had been chosen.
    EXPECT_EQ(tipoVenda(118, 1, 2, false, 0), QStringLiteral("Informe o Tipo De Venda!"));
    QVariantMap r;
    ASSERT_EQ(tipoVenda(116, 3, 3, false, 4, &r), QString());
    // The 4 sent as paid minimum is dropped because its flag is off, giving 0|0. No name is sent,
    // so RESGATE comes from sale type 116.
    EXPECT_EQ(ownerValue("select QtdFaturaMinimaPaga || '|' || QtdFaturaMinimaNaoEfetivado || '|' || nmPromocaoVenda"
                         "  from comPromocaoVenda where idPromocaoVenda = :p", {{"p", r.value("idPromocaoVenda")}}).toString(),
              QStringLiteral("0|0|RESGATE"));

    auto indicou = [&](double pct, int qtd) {
        return chama("SPIcomPromocaoIndicouGanhou",
                     {{"nmPromocao", QStringLiteral("indique e ganhe")}, {"dtInicio", QDateTime(QDate(2026, 1, 1), QTime())},
                      {"dtFinal", QDateTime(QDate(2026, 12, 31), QTime())}, {"vlPorcentagem", pct}, {"nnQtd", qtd},
                      saida("idPromocaoGanhou"), saida("Retorno")});
    };
    EXPECT_EQ(indicou(0, 2), QStringLiteral("O Percentual de Promoção Não pode ser negativo ou zero"));
    EXPECT_EQ(indicou(10, 0), QStringLiteral("A qtd. Desconto Por Fatura Não pode ser negativo ou zero"));
    EXPECT_EQ(indicou(10, 2), QString());
    // The name was sent in lower case and is stored in capitals. The query needs no filter because
    // the two refused calls must have left no row.
    EXPECT_EQ(ownerValue("select nmPromocao from comPromocaoIndicouGanhou").toString(), QStringLiteral("INDIQUE E GANHE"));
}

// A user without the screens' codes writes nothing through any of the registries' writers.
TEST_F(ProcedimentosPromocao, SemCodigoNadaEGravado)
{
    // Seeded directly with a known key, so the user without codes has an existing promotion to try
    // to delete or extend.
    sql("insert into comPromocaoVendaCarenciaValorAdesao (idPromocao, nmPromocao, dtInicio, dtFinal, flZeraAdesao)"
        " overriding system value values (40, 'EXISTENTE', '2026-01-01', '2026-12-31', true)");
    entraComo(9301, QStringLiteral("semcodigo"), {109000159});   // opens the screen, holds no action
    // The arguments would be accepted from a permitted user, so the refusal comes from the missing
    // code and not from the data.
    EXPECT_EQ(chama("SPIcomPromocaoVendaCarenciaValorAdesao", carencia(false, true, false, 0)),
              QStringLiteral("Sem permissão para Incluir nesta janela!"));
    EXPECT_EQ(chama("SPDcomPromocaoVendaCarenciaValorAdesao", {{"idPromocao", 40}, saida("Retorno")}),
              QStringLiteral("Sem permissão para Excluir nesta janela!"));
    entraComo(9302, QStringLiteral("nenhum"), {});
    // From here on the user holds no code at all, and any refusal text is accepted.
    EXPECT_FALSE(chama("SPIcomPromocaoVendaCarenciaValorAdesaoFilial",
                       {{"idFilial", 1}, {"idPromocao", 40}, saida("idPromocaoFilial"), saida("Retorno")}).isEmpty());
    EXPECT_FALSE(chama("SPGeraCuponsRetroativosFatura", {{"idFatura", 1}, saida("qtCupons"), saida("Retorno")}).isEmpty());
    EXPECT_FALSE(chama("SPSorteioIndividual", {{"idFatura", 1}, {"idSorteio", 1}, {"Retorno", QVariant(), db::ParamDir::InOut}})
                     .isEmpty());
    // The 1 is the seeded promotion: a deletion that went through would lower the sum, and a stray
    // insert would raise it.
    EXPECT_EQ(conta("select (select count(*) from comPromocaoVendaCarenciaValorAdesao)"
                    "     + (select count(*) from comPromocaoVendaCarenciaValorAdesaoFilial)"
                    "     + (select count(*) from cntCupomPromocao) + (select count(*) from tbgPromocaoGalardo)"), 1);
}

// What the sale reads of promotions written through the procedures: a waiting-period promotion is offered
// only with sale-type, branch and job-title rows, and of two mandatory ones the first by name comes first;
// an "all branches" sale-type promotion without branch rows sets the bounds of a sale of any branch.
TEST_F(ProcedimentosPromocao, LeiturasDaVenda)
{
    const QDate hoje = QDate::currentDate();
    // Creates a mandatory promotion valid only today, with its sale-type and branch rows but no
    // job title, which the test adds later. The check is non-fatal because gtest's ASSERT macros
    // need a function returning void, and this lambda returns the key.
    auto nova = [&](const QString &nome) {
        QVariantMap r;
        EXPECT_EQ(chama("SPIcomPromocaoVendaCarenciaValorAdesao",
                        {{"nmPromocao", nome}, {"dtInicio", QDateTime(hoje, QTime())}, {"dtFinal", QDateTime(hoje, QTime())},
                         {"flZeraCarencia", true}, {"flZeraAdesao", false}, {"flObrigatoria", true},
                         {"flCarenciaReduzida", false}, {"nnQtdDias", 0}, saida("idPromocao"), saida("Retorno")}, &r),
                  QString());
        const int id = r.value("idPromocao").toInt();
        chama("SPIcomPromocaoVendaCarenciaValorAdesaoTipoVenda",
              {{"idTipoVenda", 114}, {"idPromocao", id}, saida("idPromocaoTipoVenda"), saida("Retorno")});
        chama("SPIcomPromocaoVendaCarenciaValorAdesaoFilial",
              {{"idFilial", 1}, {"idPromocao", id}, saida("idPromocaoFilial"), saida("Retorno")});
        return id;
    };
    // B is created before A, so finding A first later on proves ordering by name and not by key.
    const int b = nova(QStringLiteral("B OBRIGATÓRIA"));
    const int a = nova(QStringLiteral("A OBRIGATÓRIA"));
    EXPECT_TRUE(venda::MontaPromocao(hoje, 114, 1, 3, 0).isEmpty()) << "no job-title row: never offered";
    for (int id : {a, b})
        EXPECT_EQ(chama("SPIcomPromocaoVendaCarenciaValorAdesaoCargo",
                        {{"idCargo", 3}, {"idPromocao", id}, saida("idPromocaoCargo"), saida("Retorno")}), QString());
    const auto oferecidas = venda::MontaPromocao(hoje, 114, 1, 3, 0);
    // Guards the indexing below, which needs both promotions in the list.
    ASSERT_EQ(oferecidas.size(), 2);
    EXPECT_EQ(oferecidas[venda::IndicePromocaoObrigatoria(oferecidas)].idPromocao, a);

    // Contract 1001 has no invoices in this test, so its overdue count is 0. The sale type asks
    // for 1 to 3, and 0 falls short of that.
    venda::TipoVenda tipo;
    tipo.idTipoVenda = 116;
    tipo.flVerificaQtdVencida = true;
    tipo.QtdFaturaVencidaMinima = 1;
    tipo.QtdFaturaVencidaMaxima = 3;
    venda::DadosVenda d;
    d.idTipoVenda = 116;
    d.idFilial = 2;
    d.cdContrato = 1001;
    d.dtVenda = QDateTime(hoje, QTime(10, 0));
    EXPECT_TRUE(venda::RegraFaturasVencidas(d, tipo)) << "without a promotion the type's minimum applies";
    // The promotion's bounds of 0 to 2 take the place of 1 to 3, so the same sale with 0 overdue
    // invoices now passes. The sale is at branch 2 and the promotion has no branch rows, so it is
    // the "all branches" flag that makes it apply.
    sql("insert into comPromocaoVenda (nmPromocaoVenda, idTipoVenda, dtInicio, dtFinal, QtdFaturaMinima, QtdFaturaMaxima,"
        " flTodasAsFiliais) values ('RESGATE', 116, current_date, current_date, 0, 2, true)");
    EXPECT_FALSE(venda::RegraFaturasVencidas(d, tipo));
}
