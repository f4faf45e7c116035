#include "billing/faturas/Vencimentos.h"

#include <QRegularExpression>
#include <stdexcept>

namespace billing {

QDate CorrigirData(int Dia, const QDate &Data)
{
    if (Dia < 1 || Dia > 31 || !Data.isValid())
        throw std::runtime_error(QStringLiteral("Dia de vencimento inválido: %1").arg(Dia).toStdString());
    const int ultimo = QDate(Data.year(), Data.month(), 1).daysInMonth();
    return QDate(Data.year(), Data.month(), qMin(Dia, ultimo));
}

QDate MesDe(const QDate &Data) { return QDate(Data.year(), Data.month(), 1); }

QDate MesDaReferencia(const QString &Referencia)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{2})/(\\d{4})$"));
    const auto m = re.match(Referencia.trimmed());
    const QDate d = m.hasMatch() ? QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1) : QDate();
    if (!d.isValid())
        throw std::runtime_error(
            QStringLiteral("'01/%1' não é uma data válida.").arg(Referencia.trimmed()).toStdString());
    return d;
}

QString ReferenciaDe(const QDate &Data) { return Data.toString(QStringLiteral("MM/yyyy")); }

bool DentroDoPeriodo(const QDate &Vencimento, const QString &Inicio, const QString &Fim)
{
    const QDate mes = MesDe(Vencimento);
    return MesDaReferencia(Inicio) <= mes && mes <= MesDaReferencia(Fim);
}

bool DatasProximas(const QDateTime &A, const QDateTime &B)
{
    const qint64 ms = qAbs(A.msecsTo(B));
    const qint64 mesMedio = qint64(30.4375 * 24 * 3600 * 1000);
    return ms / mesMedio == 0;
}

QDate DataInicialParaLancamento(const EntradaDataInicial &e)
{
    const int dia = e.ddVencimento;
    const QDate inicial = e.dtInicial.date();
    const QDate adesao = e.dtAdesao.date();
    QDate inicio;
    if (e.temPermissaoAntesAdesao || e.dtInicial > e.dtAdesao
        || (DatasProximas(e.dtInicial, e.dtAdesao) && e.vendasQueFaturamNaAdesao && e.vendasQueFaturamNaAdesao() >= 1))
        inicio = CorrigirData(dia, inicial);
    else
        inicio = CorrigirData(dia, adesao.addMonths(1));
    if (e.menorDataPossivel.isValid() && e.menorDataPossivel > inicio)
        inicio = CorrigirData(dia, e.menorDataPossivel);
    if (e.aposUltimaPaga) {
        const QString ref = e.ultimaReferenciaPaga ? e.ultimaReferenciaPaga().trimmed() : QString();
        const QDate limite = ref.isEmpty() ? adesao : MesDaReferencia(ref);
        if (limite > inicio)
            inicio = CorrigirData(dia, limite.addMonths(1));
    }
    return inicio;
}

} // namespace billing
