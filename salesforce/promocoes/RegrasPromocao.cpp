/*
 * Checks typed promotion data before it is saved and derives some of the values to write. Each
 * validator returns at its first failing rule, so the order of the tests decides which message the
 * user sees, and an empty optional means accepted. Dates stay as text in the structures and are
 * parsed by LeData wherever a rule needs them.
 */
#include "salesforce/promocoes/RegrasPromocao.h"
#include "core/util/Periodo.h"

namespace promocoes {

QDate LeData(const QString &texto)
{
    // The format wants a four-digit year and a real day, so "01/02/18" and "31/02/2018" both come
    // back invalid.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid() || d.year() < 1900 || d.year() > 2100)
        return QDate();
    return d;
}

namespace {

std::optional<Recusa> recusa(const char *mensagem, const char *campo = "")
{
    return Recusa{QString::fromUtf8(mensagem), QString::fromLatin1(campo)};
}

// A validity that ends before it starts.
std::optional<Recusa> recusaPeriodo(const QString &inicio, const QString &fim)
{
    // Both callers have already refused unreadable dates, so only the order of two valid dates is
    // left to judge.
    if (util::PeriodoInvertido(LeData(inicio), LeData(fim)))
        return Recusa{util::MensagemPeriodoInvertido(), QStringLiteral("dtInicio")};
    return std::nullopt;
}

// Both dates of the validity valid, and in order.
std::optional<Recusa> recusaVigencia(const QString &inicio, const QString &fim)
{
    if (!LeData(inicio).isValid())
        return recusa("A data Inicio deve Conter uma Data Válida!", "dtInicio");
    if (!LeData(fim).isValid())
        return recusa("A data Final deve Conter uma Data Válida!", "dtFinal");
    return recusaPeriodo(inicio, fim);
}

} // namespace

std::optional<Recusa> ValidaPromocaoCarencia(const PromocaoCarencia &p)
{
    if (p.nmPromocao.trimmed().isEmpty())
        return recusa("Informe o nome da Promoção", "nmPromocao");
    if (auto r = recusaVigencia(p.dtInicio, p.dtFinal))
        return r;
    // One of the three flags is enough. Zeroing the adhesion may go with either waiting-period
    // option, but the next check keeps those two from being set together.
    if (!p.flZeraCarencia && !p.flZeraAdesao && !p.flCarenciaReduzida)
        return recusa("Marque Pelo Menos uma das duas opções existente(zerar Carência E/ou Zerar Adesão)!", "flZeraCarencia");
    if (p.flZeraCarencia && p.flCarenciaReduzida)
        return recusa("A promoção não pode ter zera Carência e Carência reduzida ao mesmo Tempo!", "flZeraCarencia");
    // The day count matters only with the reduced period: 0 days pass when that flag is clear.
    if (p.flCarenciaReduzida && p.nnQtdDias <= 0)
        return recusa("Informe o tempo de Carência Reduzida!", "nnQtdDias");
    return std::nullopt;
}

QVariant DiasDaPromocaoCarencia(const PromocaoCarencia &p)
{
    // The null is typed as an integer. With 30 typed and the flag clear, the value is null and the
    // 30 is ignored.
    return p.flCarenciaReduzida ? QVariant(p.nnQtdDias) : QVariant(QMetaType(QMetaType::Int));
}

std::optional<Recusa> ValidaPromocaoTipoVenda(const PromocaoTipoVenda &p)
{
    if (auto r = recusaVigencia(p.dtInicio, p.dtFinal))
        return r;
    if (p.idTipoVenda <= 0)
        return recusa("Informe o Tipo De Venda!", "idTipoVenda");
    // Equal limits pass: 3 to 3 is accepted, 5 to 3 is refused.
    if (p.QtdFaturaMaxima < p.QtdFaturaMinima)
        return recusa("O valor Informado na Qtd. Minima da Contagem de Fatura é maior que a Qtd. Máxima!", "QtdFaturaMinima");
    return std::nullopt;
}

int MinimaPagaGravada(const PromocaoTipoVenda &p)
{
    // A minimum left typed under a cleared box does not count: 4 with the box clear gives 0.
    return p.flVerificaQtdPaga ? p.QtdFaturaMinimaPaga : 0;
}

int MinimaNaoEfetivadoGravada(const PromocaoTipoVenda &p)
{
    return p.flVerificaNaoEfetivado ? p.QtdFaturaMinimaNaoEfetivado : 0;
}

// These refusals leave the field name empty, except the inverted period, which comes from the
// shared helper and names dtInicio.
std::optional<Recusa> ValidaPromocaoIndicouGanhou(const PromocaoIndicouGanhou &p)
{
    if (p.nmPromocao.trimmed().isEmpty())
        return recusa("Informe o nome da Promoção");
    if (!LeData(p.dtInicio).isValid())
        return recusa("Informe a data Inicial de Vigência da Promoção");
    if (!LeData(p.dtFinal).isValid())
        return recusa("Informe a data Final de Vigência da Promoção");
    if (auto r = recusaPeriodo(p.dtInicio, p.dtFinal))
        return r;
    // Written as a negated comparison, so a NaN is refused along with zero and negatives.
    if (!(p.vlPorcentagem > 0))
        return recusa("O Percentual de Promoção Não pode ser negativo ou zero");
    if (p.nnQtd <= 0)
        return recusa("A qtd. Desconto Por Fatura Não pode ser negativo ou zero");
    return std::nullopt;
}

std::optional<Recusa> ValidaPercentualCarencia(int qtDiasDe, int qtDiasAte, int idTipoOS)
{
    // A range of a single day count is allowed: 10 to 10 passes, 10 to 5 does not.
    if (qtDiasAte < qtDiasDe)
        return recusa("A quantidade de dias \"De\" não pode ser maior que a quantidade de dias \"Até\".", "edtDiasDe");
    if (idTipoOS <= 0)
        return recusa("Selecione um Tipo de OS", "cbbTipoOS");
    return std::nullopt;
}

} // namespace promocoes
