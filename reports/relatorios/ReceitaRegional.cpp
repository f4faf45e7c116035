/*
 * Turns a period and its filters into revenue reports: period labels, checks on the options, SQL
 * with bound values, a pivot in memory and a workbook. The receipts arrive as long rows (group,
 * label, total), which LeLinhas or LeLinhasPorTipo reads and TabelaPivot spreads into one column
 * per label. The labels tie the steps together: the text from the database must equal what
 * MontaColunas builds, or the amount finds no column. MontaExcel builds those labels again from
 * the options, so the pivots it gets must come from the same dates and flow. The single-total
 * queries and the coupon list stand apart from the pivot.
 */
#include "reports/relatorios/ReceitaRegional.h"

#include "core/office/Planilha.h"

#include <QMap>
#include <algorithm>
#include <cmath>

namespace receita {

// The label is both a column heading and the key by which TabelaPivot places an amount, so these
// patterns must stay equal to the Fluxo text the receipts' query returns. A changed pattern raises
// no error; the rows simply match no column.
QString Rotulo(const QDate &d, Fluxo fluxo)
{
    switch (fluxo) {
    case Fluxo::Diario: return d.toString(QStringLiteral("dd/MM/yyyy"));
    case Fluxo::Mensal: return d.toString(QStringLiteral("MM/yyyy"));
    case Fluxo::Anual: return d.toString(QStringLiteral("yyyy"));
    }
    return QString();
}

// Walks two dates in step, p through the chosen period and q twelve months earlier, and collects
// the label of each. An invalid or reversed period gives two empty lists rather than an error.
Colunas MontaColunas(const QDate &inicio, const QDate &fim, Fluxo fluxo, bool retroativo, int qtRetroativo)
{
    Colunas c;
    if (!inicio.isValid() || !fim.isValid() || inicio > fim)
        return c;
    // The end is stretched to the close of its month or year because p can land later in the
    // period than `fim`. From 15/01/2024 to 10/02/2024 p goes 15/01, 29/02: against the raw end
    // February would be lost, against 29/02 it is kept, and the next step, 31/03, ends the loop.
    QDate e = fim;
    if (fluxo == Fluxo::Anual)
        e = QDate(fim.year(), 12, 31);
    else if (fluxo == Fluxo::Mensal)
        e = QDate(fim.year(), fim.month(), fim.daysInMonth());
    const bool retro = fluxo == Fluxo::Mensal && retroativo;
    QList<QDate> meses;
    // QDate pulls a day that does not exist back to the month's last one, so 29/02/2024 is
    // compared with 28/02/2023.
    QDate p = inicio, q = inicio.addMonths(-12);
    while (p <= e) {
        const QString a = Rotulo(p, fluxo), b = Rotulo(q, fluxo);
        if (!c.principal.contains(a))
            c.principal << a;
        if (!c.comparativo.contains(b))
            c.comparativo << b;
        if (retro)
            meses << p;
        if (fluxo == Fluxo::Diario) {
            p = p.addDays(1);
            q = q.addDays(1);
        } else if (fluxo == Fluxo::Mensal) {
            // Going through day 1 keeps the month step exact whatever the starting day; the second
            // assignment then moves to the month's last day, which is still within the stretched
            // end `e`.
            p = QDate(p.year(), p.month(), 1).addMonths(1);
            p = QDate(p.year(), p.month(), p.daysInMonth());
            q = QDate(q.year(), q.month(), 1).addMonths(1);
            q = QDate(q.year(), q.month(), q.daysInMonth());
        } else {
            p = p.addYears(1);
            q = q.addYears(1);
        }
    }
    // Retroactive months replace the principal list built above. With a start of 10/02/2024 and
    // qtRetroativo 2, `meses` gets 10/02/2024, 10/01/2024 and 10/12/2023, and the labels come out
    // as 12/2023, 01/2024, 02/2024.
    if (retro) {
        for (int k = 1; k <= qtRetroativo; ++k)
            meses << inicio.addMonths(-k);
        // Sorted as dates, not as labels: as text "01/2024" would come before "12/2023", and
        // retroactive months may cross into the previous year.
        std::sort(meses.begin(), meses.end());
        c.principal.clear();
        for (const QDate &d : meses)
            if (!c.principal.contains(Rotulo(d, fluxo)))
                c.principal << Rotulo(d, fluxo);
    } else {
        // Text order equals date order here only while daily labels share one month and monthly
        // labels share one year, which are the limits ValidarCampo checks. Loosening those checks
        // means sorting by date here too.
        c.principal.sort();
    }
    c.comparativo.sort();
    return c;
}

// Limits the comparison to one label on each side, since the percentage is taken between two
// columns. Two different days inside one month are fine for the monthly flow but not for the daily
// one. The dates are taken as valid, so ValidarCampo calls this last.
std::optional<Falha> ValidaComparativo(const Opcoes &o)
{
    if (!o.comparativo)
        return std::nullopt;
    switch (o.fluxo) {
    case Fluxo::Diario:
        if (o.inicio != o.fim)
            return Falha{QStringLiteral("Fluxo diário não pode usar comparativo entre dias diferentes! Escolha apenas 1 dia."), Campo::Comparativo};
        break;
    case Fluxo::Mensal:
        if (o.inicio.year() != o.fim.year() || o.inicio.month() != o.fim.month())
            return Falha{QStringLiteral("Fluxo mensal não pode usar comparativo entre meses diferentes! Escolha datas do mesmo mês."), Campo::Comparativo};
        break;
    case Fluxo::Anual:
        if (o.inicio.year() != o.fim.year())
            return Falha{QStringLiteral("Fluxo anual não pode usar comparativo entre anos diferentes! Escolha datas do mesmo ano."), Campo::Comparativo};
        break;
    }
    return std::nullopt;
}

// The order matters: validity comes before any comparison of dates, and the first failure ends the
// checks, its Campo telling which input it belongs to.
std::optional<Falha> ValidarCampo(const Opcoes &o)
{
    if (!o.inicio.isValid())
        return Falha{QStringLiteral("A data inicial digitada é inválida!"), Campo::DataInicial};
    if (!o.fim.isValid())
        return Falha{QStringLiteral("A data final digitada é inválida!"), Campo::DataFinal};
    if (o.inicio > o.fim)
        return Falha{QStringLiteral("A data final não pode ser menor que a inicial!"), Campo::DataFinal};
    // A daily run stays within one month of one year, so it has at most 31 columns and its labels
    // sort correctly as text.
    if (o.fluxo == Fluxo::Diario) {
        if (o.inicio.year() != o.fim.year())
            return Falha{QStringLiteral("Escolhido Fluxo Diário Porém com Anos Diferentes!"), Campo::DataFinal};
        if (o.inicio.month() != o.fim.month())
            return Falha{QStringLiteral("Escolhido Fluxo Diário Porém com Meses Diferentes!"), Campo::DataFinal};
    }
    if (o.fluxo == Fluxo::Mensal && o.inicio.year() != o.fim.year())
        return Falha{QStringLiteral("Escolhido Fluxo Mensal Porém com Anos Diferentes!"), Campo::DataFinal};
    // Retroactive months count only in the monthly flow; in the others the flag is ignored, as in
    // MontaColunas. The year was compared just above, so comparing month numbers is enough to
    // prove a single month.
    const bool retro = o.retroativo && o.fluxo == Fluxo::Mensal;
    if (retro) {
        if (o.comparativo)
            return Falha{QStringLiteral("Escolhido Fluxo Mensal com Meses Retroativo, porém não se pode usar o comparativo Junto!"), Campo::Comparativo};
        if (o.inicio.month() != o.fim.month())
            return Falha{QStringLiteral("Escolhido Fluxo Mensal com Meses Retroativo Porém com Meses Diferentes!"), Campo::DataFinal};
        if (o.qtRetroativo <= 0)
            return Falha{QStringLiteral("Escolhido Fluxo Mensal com Meses Retroativo Porém com Não Informado a Qtd. Meses!"), Campo::QtdRetroativo};
    }
    return ValidaComparativo(o);
}

// The change is relative to `anterior`: 150 against 120 gives 25, and 100 against 300 gives
// -66.6667.
double CalcularDiferencaPercentual(double atual, double anterior)
{
    // Amounts are sums of doubles, so anything under half of the fourth decimal place counts as
    // zero. Both-zero must be tested first, or it would report 100; testing `anterior` before the
    // formula also avoids dividing by zero.
    const auto zero = [](double v) { return std::fabs(v) < 0.00005; };
    if (zero(atual) && zero(anterior))
        return 0;
    if (zero(anterior))
        return 100;
    if (zero(atual))
        return -100;
    return std::round((atual - anterior) / anterior * 100 * 10000) / 10000;
}

// These names are used to read the query results, and their count sets the `group by` positions in
// ConsultaBase. A column added here must also enter that query's select list, in the same place.
QStringList ColunasDoGrupo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Regional:
        return {QStringLiteral("idRegional"), QStringLiteral("nmRegional"), QStringLiteral("cdCor"),
                QStringLiteral("nmFilialAdministrativa")};
    case Tipo::TipoFatura:
        return {QStringLiteral("nmTipoFatura")};
    case Tipo::TipoFaturaTipoPagamento:
        return {QStringLiteral("idTipoFatura"), QStringLiteral("nmTipoFatura"), QStringLiteral("idTipoPagamento"),
                QStringLiteral("nmTipoPagamento")};
    }
    return {};
}

namespace {

// The receipts' function with every key and date bound; `tipo` as the function takes it.
db::ConsultaMontada comFiltro(const QString &sql, int tipo, const Filtro &f)
{
    db::ConsultaMontada c(sql);
    // Each name here answers a placeholder in kFuncaoReceitas, so the two must change together.
    // `agrup` is 2 when grouping by administrative branch and 1 otherwise.
    c.valor(QStringLiteral("fluxo"), static_cast<int>(f.fluxo))
        .valor(QStringLiteral("agrup"), f.porFilialAdm ? 2 : 1)
        .valor(QStringLiteral("ini"), f.inicio)
        .valor(QStringLiteral("fim"), f.fim)
        .valor(QStringLiteral("retro"), f.qtRetroativo)
        .valor(QStringLiteral("reg"), db::ArrayDeChaves(f.regionais))
        .valor(QStringLiteral("fa"), db::ArrayDeChaves(f.filiaisAdm))
        .valor(QStringLiteral("fil"), db::ArrayDeChaves(f.filiais))
        .valor(QStringLiteral("tf"), db::ArrayDeChaves(f.tiposFatura))
        .valor(QStringLiteral("tp"), db::ArrayDeChaves(f.tiposPagamento))
        .valor(QStringLiteral("contas"), db::ArrayDeChaves(f.contas))
        .valor(QStringLiteral("cf"), db::ArrayDeChaves(f.contratoFilial))
        .valor(QStringLiteral("tipo"), tipo);
    return c;
}

const char *const kFuncaoReceitas =
    " from fnReceitaRegional(:fluxo, :agrup, cast(:ini as date), cast(:fim as date), :retro,"
    " cast(:reg as integer[]), cast(:fa as integer[]), cast(:fil as integer[]), cast(:tf as integer[]),"
    " cast(:tp as integer[]), cast(:contas as integer[]), cast(:cf as integer[]), :tipo) R";

} // namespace

db::ConsultaMontada ConsultaBase(Tipo tipo, const Filtro &f)
{
    QString grupo, ordem;
    switch (tipo) {
    case Tipo::Regional:
        grupo = QStringLiteral("R.idRegional, R.nmRegional, coalesce(R.cdCor, '') as cdCor, R.nmFilialAdministrativa");
        ordem = QStringLiteral("R.nmRegional, R.nmFilialAdministrativa, R.idRegional, cdCor");
        break;
    case Tipo::TipoFatura:
        grupo = QStringLiteral("R.nmTipoFatura");
        ordem = QStringLiteral("R.nmTipoFatura");
        break;
    case Tipo::TipoFaturaTipoPagamento:
        grupo = QStringLiteral("R.idTipoFatura, R.nmTipoFatura, R.idTipoPagamento,"
                               " coalesce(R.nmTipoPagamento, '--Não identificado') as nmTipoPagamento");
        // Position 4 is the coalesced payment type, so rows without one are sorted by their
        // replacement text. Adding a column before it in `grupo` shifts this number.
        ordem = QStringLiteral("R.nmTipoFatura, R.idTipoPagamento, 4");
        break;
    }
    const int n = ColunasDoGrupo(tipo).size();
    // Groups by position so that the coalesce expressions need not be repeated. The extra position
    // is R.Fluxo, right after the group columns: for Tipo::Regional n is 4 and the text becomes
    // "1, 2, 3, 4, 5".
    QString porGrupo;
    for (int i = 1; i <= n + 1; ++i)
        porGrupo += (i > 1 ? QStringLiteral(", ") : QString()) + QString::number(i);
    return comFiltro(QStringLiteral("select %1, R.Fluxo, sum(R.Total) as Total%4"
                                    " group by %2 order by %3, R.Fluxo")
                         .arg(grupo, porGrupo, ordem, QLatin1String(kFuncaoReceitas)),
                     static_cast<int>(tipo), f);
}

// Asks for kind 4, one past the values of Tipo, and gets rows tagged by nnTipo for LeLinhasPorTipo
// to split. There is no sum here: TabelaPivot adds up rows that share group and label. The 9 in
// the order is the coalesced payment type, so it depends on the column count before it.
db::ConsultaMontada ConsultaReceitas(const Filtro &f)
{
    return comFiltro(QStringLiteral("select R.nnTipo, R.idRegional, R.nmRegional, coalesce(R.cdCor, '') as cdCor,"
                                    " R.nmFilialAdministrativa, R.idTipoFatura, R.nmTipoFatura, R.idTipoPagamento,"
                                    " coalesce(R.nmTipoPagamento, '--Não identificado') as nmTipoPagamento, R.Fluxo,"
                                    " R.Total%1 order by R.nnTipo, R.nmRegional, R.nmFilialAdministrativa, R.idRegional,"
                                    " R.nmTipoFatura, R.idTipoPagamento, 9, R.Fluxo")
                         .arg(QLatin1String(kFuncaoReceitas)),
                     4, f);
}

QVector<LinhaLonga> LeLinhas(db::Query &q, Tipo tipo)
{
    const QStringList cols = ColunasDoGrupo(tipo);
    QVector<LinhaLonga> r;
    for (q.first(); !q.eof(); q.next()) {
        LinhaLonga l;
        for (const QString &c : cols)
            l.grupo << q.value(c);
        l.rotulo = q.value(QStringLiteral("Fluxo")).toString();
        l.total = q.value(QStringLiteral("Total")).toDouble();
        r << l;
    }
    return r;
}

// Splits the single result by kind, reading from each row just the group columns of its own kind.
// The replacement texts that coalesce puts in the other kinds' columns are therefore not picked
// up.
std::array<QVector<LinhaLonga>, 3> LeLinhasPorTipo(db::Query &q)
{
    std::array<QVector<LinhaLonga>, 3> r;
    // Column positions are looked up once, before the loop, instead of by name on every row. Array
    // index t stands for Tipo t + 1.
    std::array<QList<int>, 3> campos;
    for (int t = 0; t < 3; ++t)
        for (const QString &c : ColunasDoGrupo(static_cast<Tipo>(t + 1)))
            campos[t] << q.fieldIndex(c);
    const int iTipo = q.fieldIndex(QStringLiteral("nnTipo")), iFluxo = q.fieldIndex(QStringLiteral("Fluxo")),
              iTotal = q.fieldIndex(QStringLiteral("Total"));
    for (q.first(); !q.eof(); q.next()) {
        const int t = q.field(iTipo).value().toInt() - 1;
        // A null or unknown nnTipo falls outside 0 to 2 and its row is skipped, which also guards
        // the array access below.
        if (t < 0 || t > 2)
            continue;
        LinhaLonga l;
        for (int i : campos[t])
            l.grupo << q.field(i).value();
        l.rotulo = q.field(iFluxo).value().toString();
        l.total = q.field(iTotal).value().toDouble();
        r[t] << l;
    }
    return r;
}

// Builds the whole table at once. Rows keep the order in which their groups first appear, so the
// query's `order by` decides the order of the report. Every line's `grupo` must have as many
// values as `colunasGrupo`, because cells are addressed by that offset.
TabelaPivot::TabelaPivot(const QStringList &colunasGrupo, const QStringList &rotulos, const QVector<LinhaLonga> &linhas,
                         bool comTotal, bool comparar)
    : m_colunas(colunasGrupo + rotulos)
{
    if (comTotal)
        m_colunas << QStringLiteral("Total");
    if (comparar)
        m_colunas << QStringLiteral("prComparativo");
    const int ng = colunasGrupo.size();
    QMap<QString, int> pos;
    for (const LinhaLonga &l : linhas) {
        // A line whose label is not among the columns is dropped before its group is created, so a
        // group with no matching label gets no row at all.
        const int i = static_cast<int>(rotulos.indexOf(l.rotulo));
        if (i < 0)
            continue;
        // The separator after each value keeps groups apart that would join into the same text:
        // "ab" with "c" and "a" with "bc" give different keys.
        QString chave;
        for (const QVariant &v : l.grupo)
            chave += v.toString() + QChar(0x1f);
        auto it = pos.find(chave);
        if (it == pos.end()) {
            QVariantList linha = l.grupo;
            // Padding to the full width with null leaves a cell without receipts distinct from one
            // whose receipts add up to 0, and makes the indexed writes below valid.
            while (linha.size() < m_colunas.size())
                linha << QVariant();
            it = pos.insert(chave, static_cast<int>(m_dados.size()));
            m_dados << linha;
        }
        QVariant &cel = m_dados[*it][ng + i];
        // Adds rather than assigns, since several lines may share group and label; a null cell
        // counts as 0 at the first addition.
        cel = cel.toDouble() + l.total;
    }
    for (QVariantList &linha : m_dados) {
        double soma = 0;
        for (int i = 0; i < rotulos.size(); ++i)
            soma += linha[ng + i].toDouble();
        // c points at the first column after the labels. Writing Total moves it on, so
        // prComparativo lands in the right place with or without Total.
        int c = ng + static_cast<int>(rotulos.size());
        if (comTotal)
            linha[c++] = std::round(soma * 100) / 100;
        // The first label is the current value and the second the earlier one, so the caller must
        // pass the principal label before the comparative. With fewer than two labels the cell
        // stays null.
        if (comparar && rotulos.size() >= 2)
            linha[c] = CalcularDiferencaPercentual(linha[ng].toDouble(), linha[ng + 1].toDouble());
    }
}

// Ignores case, unlike `valor`, which needs the exact column name.
int TabelaPivot::fieldIndex(const QString &name)
{
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An out-of-range row leaves the current one unchanged. The position starts at 0 even in an empty
// table, which is why `value` checks the row again.
bool TabelaPivot::seek(int row)
{
    if (row < 0 || row >= m_dados.size())
        return false;
    m_row = row;
    return true;
}

QVariant TabelaPivot::value(int col) const
{
    if (m_row < 0 || m_row >= m_dados.size() || col < 0 || col >= m_colunas.size())
        return QVariant();
    return m_dados[m_row][col];
}

// Reads any row without moving the current one, so it can be used while the table is being walked
// through seek. An unknown column gives null, which reads as 0 when turned into a number.
QVariant TabelaPivot::valor(int row, const QString &coluna) const
{
    const int c = static_cast<int>(m_colunas.indexOf(coluna));
    if (row < 0 || row >= m_dados.size() || c < 0)
        return QVariant();
    return m_dados[row][c];
}

} // namespace receita

namespace receita {

namespace {

// The receipts of the kind (1 regional, 2 invoice type, 3 invoice and payment type) without labels.
QString chamadaReceitas(Tipo tipo)
{
    // The two '{}' take the places of the payment types and accounts in kFuncaoReceitas, so
    // f.tiposPagamento has no effect on these queries. The accounts enter through
    // chamadaLancamentos instead.
    return QStringLiteral(
        "fnReceitaRegional(0, :agrup, cast(:ini as date), cast(:fim as date), 0, cast(:reg as integer[]),"
        " cast(:fa as integer[]), cast(:fil as integer[]), cast(:tf as integer[]), '{}', '{}', cast(:cf as integer[]), %1)")
        .arg(static_cast<int>(tipo));
}

QString chamadaLancamentos()
{
    return QStringLiteral(
        "fnReceitaRegionalLancamentos(:agrup, cast(:ini as date), cast(:fim as date), cast(:reg as integer[]),"
        " cast(:fa as integer[]), cast(:fil as integer[]), cast(:contas as integer[]))");
}

db::ConsultaMontada comValores(const QString &sql, const Filtro &f)
{
    db::ConsultaMontada c(sql);
    c.valor(QStringLiteral("agrup"), f.porFilialAdm ? 2 : 1)
        .valor(QStringLiteral("ini"), f.inicio)
        .valor(QStringLiteral("fim"), f.fim)
        .valor(QStringLiteral("reg"), db::ArrayDeChaves(f.regionais))
        .valor(QStringLiteral("fa"), db::ArrayDeChaves(f.filiaisAdm))
        .valor(QStringLiteral("fil"), db::ArrayDeChaves(f.filiais))
        .valor(QStringLiteral("tf"), db::ArrayDeChaves(f.tiposFatura))
        .valor(QStringLiteral("cf"), db::ArrayDeChaves(f.contratoFilial))
        .valor(QStringLiteral("contas"), db::ArrayDeChaves(f.contas));
    return c;
}

} // namespace

// Grouping happens outside the union, so receipts and postings of the same regional and branch end
// in one row. `union all` is required: a plain union would discard equal rows and lose their
// amounts.
db::ConsultaMontada ConsultaAntigaRegional(const Filtro &f)
{
    return comValores(QStringLiteral(
        "select Z.idRegional, Z.nmRegional, coalesce(Z.cdCor, '') as cdCor, Z.nmFilialAdministrativa, sum(Z.Total) as Total"
        " from (select R.idRegional, R.nmRegional, R.cdCor, R.nmFilialAdministrativa, R.Total from %1 R"
        " union all select L.idRegional, L.nmRegional, L.cdCor, L.nmFilialAdministrativa, L.Total from %2 L) Z"
        " group by 1, 2, 3, 4 order by Z.idRegional, Z.nmRegional, Z.nmFilialAdministrativa")
                          .arg(chamadaReceitas(Tipo::Regional), chamadaLancamentos()), f);
}

// Account names share the column of the invoice types, by position in the union. An account named
// exactly like an invoice type is added into that type's row.
db::ConsultaMontada ConsultaAntigaTipoFatura(const Filtro &f)
{
    return comValores(QStringLiteral(
        "select Z.nmTipoFatura, sum(Z.Total) as Total"
        " from (select R.nmTipoFatura, R.Total from %1 R"
        " union all select L.nmConta, L.Total from %2 L) Z"
        " group by 1 order by 1").arg(chamadaReceitas(Tipo::TipoFatura), chamadaLancamentos()), f);
}

// Takes receipts alone, without the accounts' postings, so its sum can differ from that of the
// other two queries when accounts are chosen.
db::ConsultaMontada ConsultaAntigaTipoPagamento(const Filtro &f)
{
    return comValores(QStringLiteral(
        "select R.idTipoFatura, R.nmTipoFatura, R.idTipoPagamento,"
        " coalesce(R.nmTipoPagamento, '--Não identificado') as nmTipoPagamento,"
        " sum(R.Total) as soma, 0::numeric as pgmt, sum(R.Total) as Total"
        " from %1 R group by 1, 2, 3, 4 order by 2, 4").arg(chamadaReceitas(Tipo::TipoFaturaTipoPagamento)), f);
}

// Regionals and types go as arrays, but the two branch keys are single integers. The SQL has no
// `order by`; the order comes from the keys LotesCupom passes along.
db::ConsultaMontada ConsultaCupom(const FiltroCupom &f)
{
    db::ConsultaMontada c(QStringLiteral(
        "select cdContrato, nmPessoa, nmFilial, cdReferencia, nmTipoPagamento from fnCupomPromocao2021("
        "cast(:ini as date), cast(:fim as date), cast(:reg as integer[]), :fa, :fil, cast(:tf as integer[]),"
        " cast(:tp as integer[]))"));
    c.valor(QStringLiteral("ini"), f.inicio)
        .valor(QStringLiteral("fim"), f.fim)
        .valor(QStringLiteral("reg"), db::ArrayDeChaves(f.regionais))
        .valor(QStringLiteral("fa"), f.idFilialAdm)
        .valor(QStringLiteral("fil"), f.idFilial)
        .valor(QStringLiteral("tf"), db::ArrayDeChaves(f.tiposFatura))
        .valor(QStringLiteral("tp"), db::ArrayDeChaves(f.tiposPagamento));
    return c;
}

// Each key must be a column of ConsultaCupom's select, and the sequence is the sort order of the
// list.
QStringList ChavesCupom()
{
    return {QStringLiteral("nmFilial"), QStringLiteral("nmPessoa"), QStringLiteral("cdContrato"),
            QStringLiteral("cdReferencia"), QStringLiteral("nmTipoPagamento")};
}

// Hands over the SQL and its values rather than an open result, and the caller owns the returned
// object.
std::unique_ptr<report::QueryBatches> LotesCupom(const FiltroCupom &f, int lote)
{
    const db::ConsultaMontada c = ConsultaCupom(f);
    return std::make_unique<report::QueryBatches>(c.sql(), c.valores(), ChavesCupom(), lote);
}

} // namespace receita

namespace receita {

namespace {

const quint32 kCiano = 16777151, kAzulCeu = 16773120, kCinza = 14408151, kBranco = 16777215;

office::EstiloCelula base()
{
    office::EstiloCelula e;
    e.fonte = QStringLiteral("Tahoma");
    e.alinhamento = office::EstiloCelula::Esquerda;
    return e;
}

// Writes one sheet from top to bottom: title, filter lines in rows 3 to 8, headings in row 11,
// data from row 12 and then the totals. `fixas` needs one or two headings, and they also decide
// which pivot columns are read.
void folha(office::Planilha *p, const CabecalhoPlanilha &c, const QStringList &fixas, const TabelaPivot &t)
{
    const Opcoes &o = c.opcoes;
    p->setTamanhoPapel(9);
    // Replaces the cell's whole style instead of adjusting it, so each style passed in must be
    // complete; that is why they all start from base().
    const auto escreve = [p](int l, int col, const QVariant &v, const office::EstiloCelula &e) {
        p->escreve(l, col, v);
        p->alteraEstilo(l, col, [&e](office::EstiloCelula &x) { x = e; });
    };
    office::EstiloCelula titulo = base();
    titulo.tamanhoFonte = 14;
    titulo.negrito = true;
    titulo.corFonte = office::corDoWindows(8388608);
    escreve(1, 1, QStringLiteral("RECEITA REGIONAL"), titulo);
    office::EstiloCelula cab = base();
    cab.tamanhoFonte = 8;
    cab.negrito = true;
    const QStringList linhas = {
        QStringLiteral("Tipos de Fatura: ") + c.nmTipoFaturas, QStringLiteral("Regional: ") + c.nmRegionais,
        QStringLiteral("Filial ADM: ") + c.nmFiliaisAdm, QStringLiteral("Filial: ") + c.nmFiliais,
        QStringLiteral("Fluxo: ") + c.fluxo,
        QStringLiteral("Período De: ") + c.dataInicial + QStringLiteral(" Até ") + c.dataFinal};
    for (int i = 0; i < linhas.size(); ++i)
        escreve(3 + i, 1, linhas[i], cab);

    office::EstiloCelula titulos = base();
    titulos.tamanhoFonte = 10;
    titulos.negrito = true;
    titulos.borda = true;
    titulos.fundo = office::corDoWindows(kCiano);
    for (int i = 0; i < fixas.size(); ++i)
        escreve(11, i + 1, fixas[i], titulos);
    // These labels are used below to look up the pivot's columns. If the pivot was built from
    // other options, the cells would show 0 instead of failing.
    const Colunas col = MontaColunas(o.inicio, o.fim, o.fluxo, o.retroativo, o.qtRetroativo);
    const int nf = static_cast<int>(fixas.size());
    int coluna = nf + 1;
    office::EstiloCelula periodo = titulos;
    // The text format keeps a spreadsheet from treating labels such as "01/2024" as dates or
    // numbers.
    periodo.formato = QStringLiteral("@");
    for (const QString &r : col.principal)
        escreve(11, coluna++, r, periodo);
    if (o.comparativo) {
        office::EstiloCelula comp = periodo;
        comp.fundo = office::corDoWindows(kAzulCeu);
        for (const QString &r : col.comparativo) {
            // Only the heading changes, "05/03/2023" becoming "2023/03/05"; amounts are still
            // looked up by the original label. Monthly and yearly labels do not parse with this
            // pattern and stay as they are.
            const QDate d = QDate::fromString(r, QStringLiteral("dd/MM/yyyy"));
            escreve(11, coluna++, o.fluxo == Fluxo::Diario && d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : r, comp);
        }
        office::EstiloCelula vs = titulos;
        vs.alinhamento = office::EstiloCelula::Centro;
        escreve(11, coluna, QStringLiteral("VS %"), vs);
    }
    // Same order as the headings just written, so index k gives sheet column nf + 1 + k, and the
    // percentage comes right after the last one.
    const QStringList valores = col.principal + (o.comparativo ? col.comparativo : QStringList());

    // data rows
    const auto celula = [](int linha) {
        office::EstiloCelula e = base();
        e.tamanhoFonte = 9;
        e.borda = true;
        // The shade follows the sheet row, not the record: the first record, on row 12, is grey
        // and the next white.
        e.fundo = office::corDoWindows(linha % 2 ? kBranco : kCinza);
        return e;
    };
    const auto percentual = [&celula](int linha, double v) {
        office::EstiloCelula e = celula(linha);
        e.corFonte = office::corDoWindows(v < 0 ? 255 : 16711680);
        e.formato = office::formatoXlsx(QStringLiteral("#,00"));
        return e;
    };
    QVector<double> totais(valores.size(), 0);
    const int n = t.linhas();
    for (int r = 0; r < n; ++r) {
        const int linha = 12 + r;
        // Maps the headings to pivot columns. The comparison with "REGIONAL" relies on the literal
        // MontaExcel passes, so renaming that heading there would make the regional sheet read the
        // invoice columns.
        const QStringList camposFixos = fixas.size() == 1 ? QStringList{QStringLiteral("nmTipoFatura")}
                                        : fixas[0] == QLatin1String("REGIONAL")
                                            ? QStringList{QStringLiteral("nmRegional"), QStringLiteral("nmFilialAdministrativa")}
                                            : QStringList{QStringLiteral("nmTipoFatura"), QStringLiteral("nmTipoPagamento")};
        for (int i = 0; i < camposFixos.size(); ++i)
            escreve(linha, i + 1, t.valor(r, camposFixos[i]).toString(), celula(linha));
        office::EstiloCelula dinheiro = celula(linha);
        dinheiro.formato = office::formatoXlsx(QStringLiteral("R$ ###.##0,00"));
        for (int k = 0; k < valores.size(); ++k) {
            // A null cell becomes 0 here, so the sheet shows a zero amount where the pivot has
            // nothing.
            const double v = t.valor(r, valores[k]).toDouble();
            escreve(linha, nf + 1 + k, v, dinheiro);
            totais[k] += v;
        }
        if (o.comparativo) {
            const double pc = t.valor(r, QStringLiteral("prComparativo")).toDouble();
            escreve(linha, nf + 1 + static_cast<int>(valores.size()), pc, percentual(linha, pc));
        }
    }
    // totals
    const int lt = 12 + n;
    escreve(lt, 1, QStringLiteral("TOTAL"), titulos);
    if (nf == 2)
        escreve(lt, 2, QString(), titulos);
    office::EstiloCelula total = titulos;
    total.formato = office::formatoXlsx(QStringLiteral("R$ ###.##0,00"));
    // Without records the row keeps its label but gets no sums and no percentage.
    if (n > 0) {
        for (int k = 0; k < valores.size(); ++k)
            escreve(lt, nf + 1 + k, std::round(totais[k] * 100) / 100, total);
        if (o.comparativo && valores.size() >= 2) {
            // Computed from the totals, since row percentages cannot be added or averaged. Rows of
            // 100 against 50 and 100 against 150 show 100 and -33.3333, while the totals, 200
            // against 200, give 0. The last two values are the two periods because a comparison
            // has one label on each side.
            const double pc = CalcularDiferencaPercentual(totais[valores.size() - 2], totais[valores.size() - 1]);
            office::EstiloCelula e = percentual(lt, pc);
            e.tamanhoFonte = 10;
            e.negrito = true;
            e.fundo = office::corDoWindows(kCiano);
            escreve(lt, nf + 1 + static_cast<int>(valores.size()), pc, e);
        }
    }
    // The fixed width comes after the automatic fit so that it prevails in column 1, which also
    // holds the title and the long filter lines.
    p->autoAjustarColunas();
    p->setLarguraColuna(1, 50);
}

} // namespace

// Each pivot must carry the group columns of its sheet, and all three share the options in `c`. On
// the first sheet porFilialAdm changes just the second heading; the values come from
// nmFilialAdministrativa either way.
void MontaExcel(office::PastaDeTrabalho &pasta, const CabecalhoPlanilha &c, const TabelaPivot &relatorio,
                const TabelaPivot &tipoFatura, const TabelaPivot &tipoPagamento)
{
    folha(pasta.adicionaPlanilha(QStringLiteral("Regional Filial")), c,
          {QStringLiteral("REGIONAL"), c.porFilialAdm ? QStringLiteral("FILIAL ADM") : QStringLiteral("FILIAL")}, relatorio);
    folha(pasta.adicionaPlanilha(QStringLiteral("Tipo Fatura")), c, {QStringLiteral("TIPO FATURA")}, tipoFatura);
    folha(pasta.adicionaPlanilha(QStringLiteral("Forma Pagamento")), c,
          {QStringLiteral("TIPO FATURA"), QStringLiteral("TIPO PAGAMENTO")}, tipoPagamento);
}

} // namespace receita
