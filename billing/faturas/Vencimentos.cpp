/*
 * Works out which months of a contract get an invoice and on which due date. MesesDoContrato
 * drives it: DataInicialParaLancamento picks the first due date, then the walk goes month by month
 * and drops those already paid. CorrigirData turns the due day into a real date at each step, and
 * references are compared as first days of months.
 */
#include "billing/faturas/Vencimentos.h"

#include <QHash>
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
    // The pattern lets "13/2024" through, but QDate rejects month 13, so the one validity test
    // below catches bad text and bad months alike.
    const QDate d = m.hasMatch() ? QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1) : QDate();
    if (!d.isValid())
        throw std::runtime_error(
            QStringLiteral("'01/%1' não é uma data válida.").arg(Referencia.trimmed()).toStdString());
    return d;
}

QString ReferenciaDe(const QDate &Data) { return Data.toString(QStringLiteral("MM/yyyy")); }

bool DentroDoPeriodo(const QDate &Vencimento, const QString &Inicio, const QString &Fim)
{
    // Both sides are first days of months, so 31/03/2024 still fits a period ending in "03/2024".
    const QDate mes = MesDe(Vencimento);
    return MesDaReferencia(Inicio) <= mes && mes <= MesDaReferencia(Fim);
}

bool DatasProximas(const QDateTime &A, const QDateTime &B)
{
    // The division truncates, so zero means under 2629800000 ms in either direction. msecsTo gives
    // 0 for an invalid date, which then counts as near.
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
    // Due day 10, start 01/03/2024, adhesion 15/03/2024: near dates with one such sale give
    // 10/03/2024, without one 10/04/2024. The callback comes last, so it runs only when the
    // cheaper tests have not decided.
    if (e.temPermissaoAntesAdesao || e.dtInicial > e.dtAdesao
        || (DatasProximas(e.dtInicial, e.dtAdesao) && e.vendasQueFaturamNaAdesao && e.vendasQueFaturamNaAdesao() >= 1))
        inicio = CorrigirData(dia, inicial);
    else
        inicio = CorrigirData(dia, adesao.addMonths(1));
    if (e.menorDataPossivel.isValid() && e.menorDataPossivel > inicio)
        inicio = CorrigirData(dia, e.menorDataPossivel);
    // Last paid "05/2024" against a start of 10/04/2024 moves it to 10/06/2024. With nothing paid
    // the adhesion date is the limit.
    if (e.aposUltimaPaga) {
        const QString ref = e.ultimaReferenciaPaga ? e.ultimaReferenciaPaga().trimmed() : QString();
        const QDate limite = ref.isEmpty() ? adesao : MesDaReferencia(ref);
        if (limite > inicio)
            inicio = CorrigirData(dia, limite.addMonths(1));
    }
    return inicio;
}

MesesAFaturar MesesDoContrato(const PeriodoDeFaturas &p, const QVector<FaturaDoPlano> &faturas)
{
    const int dia = qMin(31, p.ddVencimento);
    EntradaDataInicial e;
    e.dtInicial = QDateTime(p.dataIni, QTime(0, 0));
    e.dtAdesao = p.dtAdesao;
    e.menorDataPossivel = QDate(2005, 1, 1);
    e.ddVencimento = dia;
    e.temPermissaoAntesAdesao = p.temPermissaoAntesAdesao;
    e.aposUltimaPaga = p.aposUltimaPaga;
    e.vendasQueFaturamNaAdesao = p.vendasQueFaturamNaAdesao;
    e.ultimaReferenciaPaga = p.ultimaReferenciaPaga;
    MesesAFaturar r;
    r.primeiroVencimento = DataInicialParaLancamento(e);
    const QDate ultimo = CorrigirData(31, p.dataFim);

    // From the end, so the first invoice of a reference is the one kept.
    QHash<QString, int> porReferencia;
    for (int i = faturas.size() - 1; i >= 0; --i)
        porReferencia.insert(faturas[i].cdReferencia, i);

    // Each due date from the first one plus k months, so a day clamped in a short month comes back.
    QDate venc = r.primeiroVencimento;
    for (int k = 1; venc <= ultimo; ++k) {
        MesAFaturar m;
        m.vencimento = venc;
        m.referencia = ReferenciaDe(venc);
        m.existente = porReferencia.value(m.referencia, -1);
        if (m.existente < 0 || !faturas[m.existente].paga)
            r.meses << m;
        // CorrigirData gets the due day again, so day 31 starting on 30/04 goes on to 31/05.
        venc = CorrigirData(dia, r.primeiroVencimento.addMonths(k));
    }
    return r;
}

} // namespace billing
