/*
 * Works out codes, amounts and the remission decision from the arguments alone; the clock comes in
 * as `hoje` or `agora`, so a caller decides which day counts. StatusDoCancelamento and
 * StatusCancelado form a pair and must know the same codes. MesesDaMulta gives the month count
 * that ValorDaMulta multiplies, and DecideRemicao takes the end of the remission from
 * FimDaRemicao.
 */
#include "contracts/status/RegrasStatus.h"

#include "core/util/Validadores.h"

#include <QHash>

namespace contrato {

int IdBancoDoBoleto(const QString &nmBancoBoleto)
{
    // Built once, on the first call. The match is case- and accent-sensitive: "ITAU" gives 3,
    // while "Itaú" gives 0, the answer for an unknown bank.
    static const QHash<QString, int> bancos = {
        {QStringLiteral("BRADESCO"), 2}, {QStringLiteral("ITAU"), 3}, {QStringLiteral("B.BRASIL"), 4},
        {QStringLiteral("SANTANDER"), 5}, {QStringLiteral("GRAFENO"), 9}, {QStringLiteral("SAFRA"), 13},
        {QStringLiteral("SOFISA"), 14}, {QStringLiteral("C6 BANK"), 15}, {QStringLiteral("QUIETARA - ITAU"), 17},
        {QStringLiteral("QUIETARA - SANTANDER"), 18}, {QStringLiteral("FUN. FENDRAL - CAIXA"), 19},
        {QStringLiteral("BMP MONEY PLUS"), 26}, {QStringLiteral("BV VOTORANTIM"), 27}, {QStringLiteral("QI TECH"), 28}};
    return bancos.value(nmBancoBoleto, 0);
}

int StatusDoCancelamento(int idMotivoCancelamento)
{
    if (idMotivoCancelamento == 14)
        return 7;
    if (idMotivoCancelamento == 20)
        return 8;
    return 3;
}

// Must accept each value StatusDoCancelamento can return; a code missing here would let a
// cancelled contract through the cancel button's check.
bool StatusCancelado(int idStatus)
{
    return idStatus == 3 || idStatus == 7 || idStatus == 8;
}

QString MensagemFalhaAcordo(int retorno, bool suspensao)
{
    QString texto;
    switch (retorno) {
    case -1: texto = QStringLiteral("Não foi possível mudar o status do acordo para CANCELADO."); break;
    case -2:
        texto = QStringLiteral("Não foi possível inserir o evento CANCELAMENTO DE ACORDO no histórico do contrato.");
        break;
    case -3:
        texto = suspensao ? QStringLiteral("Não foi possível retornar a Carência original do Titular.")
                          : QStringLiteral("Não foi possível retornar a carência original do Titular.");
        break;
    case -4:
        texto = suspensao ? QStringLiteral("Não foi possível retornar a Carência original dos Dependentes.")
                          : QStringLiteral("Não foi possível retornar a carência original dos Dependentes.");
        break;
    case -5: texto = QStringLiteral("Não foi possível retornar o valor original das Faturas."); break;
    // Keeps the number in the text, so an answer such as -6 can still be traced. "Nada foi
    // gravado" holds only because the caller's transaction is not committed.
    default:
        texto = QStringLiteral("O procedimento do acordo respondeu %1, resposta desconhecida. Nada foi gravado.")
                    .arg(retorno);
    }
    return QStringLiteral("ERRO AO CANCELAR O ACORDO: \r") + texto;
}

int MesesDaMulta(const QDate &dtFimCiclo, const QDate &hoje)
{
    // Counts months since year 0, so the day plays no part: Nov 2024 is 24299 and Feb 2025 is
    // 24302, which gives 3. Two dates in one month give 0, and with it a fine of zero.
    const int a = dtFimCiclo.year() * 12 + dtFimCiclo.month();
    const int b = hoje.year() * 12 + hoje.month();
    return a > b ? a - b : b - a;
}

std::optional<util::Dinheiro> ValorDaMulta(int meses, const util::Dinheiro &vlMensal, const QString &percentual)
{
    return (vlMensal * meses).percentual(percentual);
}

// Counts days, not a calendar year: a death on 1 Mar 2023 gives 29 Feb 2024.
QDate FimDaRemicao(const QDate &dtFalecimento)
{
    return dtFalecimento.addDays(365);
}

bool DecideRemicao(const DadosRemicao &d)
{
    if (d.incluindo || !d.temDataFalecimento || d.qtServicosRemicao == 0)
        return false;
    // Without a single-charge service, or without the holder's birth or death in the registry, the
    // adhesion age and the remission's end are unknown: no remission.
    if (!d.temServicoUnico || !d.dtAdesaoServicoUnico.isValid() || !d.dtNascimento.isValid()
        || !d.dtFalecimento.isValid())
        return false;
    // An adhesion on the very date of the 75th year is already too late.
    if (d.dtAdesaoServicoUnico >= util::DataDaIdade(d.dtNascimento, 75))
        return false;
    // Compares with midnight at the start of the end date: for an end of 29 Feb 2024 the last
    // moment that passes is in 28 Feb.
    if (!(d.agora < QDateTime(FimDaRemicao(d.dtFalecimento), QTime(0, 0))))
        return false;
    // Two limits around the grace date: with dtCarencia 1 Mar 2023 they are 31 Dec 2022 and 1 Mar
    // 2025 (2027 under the four-year rule). Without a grace date both stay invalid, and the tests
    // below skip them.
    const QDate carenciaRemicao = d.dtCarencia.isValid() ? d.dtCarencia.addDays(-60) : QDate();
    const QDate carenciaSuicidio = d.dtCarencia.isValid() ? d.dtCarencia.addYears(d.ciclo4Anos ? 4 : 2) : QDate();
    if (carenciaRemicao.isValid() && d.dtFalecimento > carenciaRemicao && !d.causaEspecial)
        return true;
    // Also the way out for a holder with no funeral order, since both flags are then false; the
    // grace date does not matter here.
    if (!d.morteNatural && !d.causaEspecial)
        return true;
    // In effect this decides only the special causes: a natural death that gets here was not after
    // the earlier limit, so it cannot be after this later one.
    return carenciaSuicidio.isValid() && d.dtFalecimento > carenciaSuicidio;
}

} // namespace contrato
