/*
 * Builds, reads and stores the fixed-width text files by which numbered titles are requested,
 * received and reported for a draw. A request goes from SolicitaTitulos or LeSolicitacao through
 * LinhasNEW; a reply goes from LinhasDoArquivo through LeTIT to GravaTitulosTIT; a draw file
 * starts at GeraPAG, whose id LePAG and TitulosDoPAG take to feed LinhasPAG. The line builders and
 * LeTIT touch neither disk nor database, while the stored procedures hand out the file numbers,
 * remittance numbers and generation dates. Title amounts travel as integers scaled by kEscala, so
 * no step goes through floating point.
 */
#include "integrations/seguradoras/ArquivosMAPFRE.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/PortaBruta.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <stdexcept>

namespace seguradoras {

namespace {

// An amount in a qint64 counts units of 1/kEscala, which gives eight decimals: 12.5 is held as
// 1250000000. The eight-digit fractions below and the multiplier in LePAG's query depend on this
// same scale.
constexpr qint64 kEscala = 100000000;   // 10^8

// The number must be non-negative and fit the width: with the last argument true, a longer text is
// cut to its first characters, so 123456 in 5 places would give 12345.
QString zeros(qint64 n, int largura) { return QString::number(n).rightJustified(largura, QLatin1Char('0'), true); }

// Accepts ASCII 0 to 9 only, where QChar::isDigit would also take digits of other scripts. An
// empty view is refused, so a field beyond the end of a short line does not pass as a number.
bool soDigitos(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

// Turns typed text into a scaled amount, with no value when it does not match. Comma and point
// both serve as the decimal separator; signs and thousands separators are refused.
std::optional<qint64> ValorTitulo(const QString &texto)
{
    // Eight whole digits and eight decimals at most give 9999999999999999, well inside a qint64.
    // The decimals may be absent even after a separator, so "5," reads as 5.
    static const QRegularExpression re(QStringLiteral("^([0-9]{1,8})(?:[.,]([0-9]{0,8}))?$"));
    const auto m = re.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 inteiro = m.captured(1).toLongLong();
    // Filling on the right gives each decimal its place: for "12,5" the "5" becomes "50000000",
    // and the result is 1200000000 + 50000000 = 1250000000. A missing fraction becomes eight
    // zeros.
    const QString dec = m.captured(2).leftJustified(8, QLatin1Char('0'));
    return inteiro * kEscala + dec.toLongLong();
}

// Nine whole digits followed by eight decimals, with no separator: 1250000000 gives
// "00000001250000000". The amount must stay below 1000000000 whole units, which also holds for the
// total in LinhasPAG's trailer.
QString Valor17(qint64 valor)
{
    return zeros(valor / kEscala, 9) + zeros(valor % kEscala, 8);
}

QString ValorTituloSql(qint64 valor)
{
    // The fraction needs its leading zeros: 105000000 is 1.05 and gives "1.05000000"; without them
    // it would read as 1.5.
    return QString::number(valor / kEscala) + QLatin1Char('.') + zeros(valor % kEscala, 8);
}

// Takes MM/yyyy exactly, with no trimming: "03/2024" passes, while "3/2024" and "13/2024" do not.
// The year must also lie between 1900 and 2100.
bool CompetenciaValida(const QString &competencia)
{
    static const QRegularExpression re(QStringLiteral("^(0[1-9]|1[0-2])/([0-9]{4})$"));
    const auto m = re.match(competencia);
    return m.hasMatch() && m.captured(2).toInt() >= 1900 && m.captured(2).toInt() <= 2100;
}

// The client, plan and remittance go in as they are, without filling or cutting, so their own
// lengths decide where the header's later fields fall. Only the numbers of the detail line are
// brought to a fixed width here.
QStringList LinhasNEW(const SolicitacaoNEW &s)
{
    return {QStringLiteral("H") + s.cdCliente + s.cdPlano + s.dtGeracao.date().toString(QStringLiteral("yyyyMMdd")) + s.nnRemessa,
            QStringLiteral("D") + zeros(s.nnArquivo, 5) + zeros(s.qtTitulos, 7) + QString(25, QLatin1Char('0')),
            QStringLiteral("T")};
}

QString NomeArquivoNEW(const SolicitacaoNEW &s)
{
    // The suffix is a fixed 01, whereas NomeArquivoPAG takes its sequence from the record.
    return QStringLiteral("MCAP_II_NEW_") + s.cdPlano + QLatin1Char('_') + s.dtGeracao.date().toString(QStringLiteral("ddMMyy")) +
           QStringLiteral("_01.txt");
}

// One header, one detail per title in the order of the list, and a trailer with the count and the
// total. The amount and draw date are the file's own, so they are formatted once and repeated on
// every detail.
QStringList LinhasPAG(const ArquivoPAG &a, const QList<TituloPAG> &titulos, int maiorLote)
{
    QStringList out;
    out.reserve(titulos.size() + 2);
    out << QStringLiteral("H") + a.cdCliente + a.cdPlano + QStringLiteral("0000") +
               a.dtGeracao.date().toString(QStringLiteral("yyyyMMdd")) + a.nnRemessa;
    // The whole file carries one lot, the number after maiorLote: 41 gives "042", and 0, which
    // TitulosDoPAG reports when it finds no titles, gives "001".
    const QString prefixo = QStringLiteral("D") + a.dtSorteio.toString(QStringLiteral("yyyyMM")) + zeros(maiorLote + 1, 3);
    const QString valor = Valor17(a.vlTitulo);
    const QString sorteio = a.dtSorteio.toString(QStringLiteral("yyyyMMdd"));
    qint64 seq = 0;
    // The contract is filled with blanks or cut to 25 characters so that the sequence after it
    // keeps its position; a title without a contract gets 25 blanks. The sequence is raised before
    // it is written, so it starts at 1 and ends as the number of details.
    for (const TituloPAG &t : titulos)
        out << prefixo + zeros(t.nnTitulo, 8) + valor + sorteio + t.cdContrato.trimmed().leftJustified(25, QLatin1Char(' '), true) +
                   zeros(++seq, 9);
    // The total is exact because the product is made on the scaled integer: three titles of 12.5
    // give 3750000000, or 37.5. With no titles both fields are zeros.
    out << QStringLiteral("T") + zeros(seq, 9) + Valor17(a.vlTitulo * seq);
    return out;
}

// The sequence is filled to two digits but not cut: "3" becomes "03" and "100" stays whole.
QString NomeArquivoPAG(const ArquivoPAG &a)
{
    return QStringLiteral("MCAP_II_PAG_") + a.cdPlano + QLatin1Char('_') + a.dtGeracao.date().toString(QStringLiteral("ddMMyy")) +
           QLatin1Char('_') + a.nnSeqArquivoNoDia.trimmed().rightJustified(2, QLatin1Char('0')) + QStringLiteral(".txt");
}

// Reads the lines into the remittance, lots and title numbers, stopping at the first problem,
// which it leaves in erro. The lists may then hold the details read before it, so the result is
// usable only when erro is empty.
ArquivoTIT LeTIT(const QStringList &linhas)
{
    ArquivoTIT r;
    bool cabecalho = false, trailer = false;
    QStringList ls = linhas;
    // LinhasDoArquivo keeps the empty text after the final line end. It has to go, since the last
    // line is taken next for the title count.
    while (!ls.isEmpty() && ls.last().trimmed().isEmpty())
        ls.removeLast();
    if (ls.isEmpty()) {
        r.erro = QStringLiteral("O arquivo está vazio.");
        return r;
    }
    const QString ultima = ls.last();
    const QStringView qt = QStringView(ultima).mid(1, 9);
    // The count sits in positions 2 to 10. The line's first letter is not checked here: a last
    // line that is not a trailer but has digits there is caught after the loop.
    if (ultima.size() < 10 || !soDigitos(qt)) {
        r.erro = QStringLiteral("A quantidade de títulos da última linha não é um número.");
        return r;
    }
    r.qtTitulos = qt.toInt();
    for (int i = 0; i < ls.size() && r.erro.isEmpty(); ++i) {
        const QString &l = ls[i];
        const QString onde = QStringLiteral("Linha %1: ").arg(i + 1);
        // Blank lines are tolerated after the trailer, and anything else there is an error. Before
        // it, lines that start with none of H, D and T are passed over.
        if (trailer && !l.trimmed().isEmpty()) {
            r.erro = onde + QStringLiteral("há linhas depois do trailer.");
        } else if (l.startsWith(QLatin1Char('H'))) {
            // Positions 18 to 27. The size is tested besides the digits because mid() returns a
            // shorter view when the line ends early. The remittance stays text, which keeps its
            // leading zeros.
            const QStringView rem = QStringView(l).mid(17, 10);
            if (cabecalho)
                r.erro = onde + QStringLiteral("o arquivo tem mais de um cabeçalho.");
            else if (rem.size() != 10 || !soDigitos(rem))
                r.erro = onde + QStringLiteral("a remessa do cabeçalho não é um número.");
            else
                r.nnRemessa = rem.toString();
            cabecalho = true;
        } else if (l.startsWith(QLatin1Char('D'))) {
            // The lot is at positions 32 to 34 and the title number at 35 to 42.
            const QStringView lote = QStringView(l).mid(31, 3), titulo = QStringView(l).mid(34, 8);
            if (!cabecalho)
                r.erro = onde + QStringLiteral("detalhe antes do cabeçalho.");
            else if (lote.size() != 3 || !soDigitos(lote) || titulo.size() != 8 || !soDigitos(titulo))
                r.erro = onde + QStringLiteral("o lote ou o número do título não é um número.");
            else {
                // Both lists grow together, so the same index means the same title, and
                // GravaTitulosTIT sends them in this order. The lot keeps its zeros as text
                // ("007"), while the title becomes a number (00001234 is 1234); eight digits fit
                // an int.
                r.lotes << lote.toString();
                r.titulos << titulo.toInt();
            }
        } else if (l.startsWith(QLatin1Char('T'))) {
            trailer = true;
        }
    }
    // These checks need the whole file read, and each runs only if nothing failed before, so the
    // first problem is the one reported. A header and a trailer with count zero and no details are
    // accepted.
    if (r.erro.isEmpty() && !cabecalho)
        r.erro = QStringLiteral("O arquivo não tem cabeçalho.");
    else if (r.erro.isEmpty() && !trailer)
        r.erro = QStringLiteral("O arquivo não tem trailer.");
    else if (r.erro.isEmpty() && r.qtTitulos != r.titulos.size())
        r.erro = QStringLiteral("O trailer informa %1 títulos, mas o arquivo tem %2 linhas de detalhe.")
                     .arg(r.qtTitulos)
                     .arg(r.titulos.size());
    return r;
}

// An empty list means the file could not be opened, and only then is erro written; an empty file
// gives one empty line. Latin-1 maps each byte to one character, so the positions LeTIT uses match
// the bytes.
QStringList LinhasDoArquivo(const QString &caminho, QString *erro)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(caminho, f.errorString());
        return {};
    }
    QStringList out = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
    for (QString &l : out)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return out;
}

void GravaArquivoTexto(const QString &caminho, const QStringList &linhas)
{
    // QSaveFile writes to a temporary file and replaces the target only at commit(). If opening,
    // writing or committing fails, the previous file stays as it was and the caller gets an
    // exception.
    QSaveFile f(caminho);
    const QByteArray bytes = report::LinhasWindows1252(linhas);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(caminho, f.errorString()).toStdString());
}

// The InOut arguments go in null and are read back from the procedure's answer. The returned
// request joins those values with the caller's own, ready for LinhasNEW without another query;
// idArquivo may be null when the id is not wanted.
SolicitacaoNEW SolicitaTitulos(const QString &cdCliente, const QString &cdPlano, int qtTitulos, const QString &competencia,
                               int *idArquivo)
{
    const QVariantMap r = TAcao::Proc(QStringLiteral("SPIcntArquivoMAPFRE"),
                                      {{QStringLiteral("idArquivo"), QVariant(), db::ParamDir::InOut},
                                       {QStringLiteral("cdCliente"), cdCliente},
                                       {QStringLiteral("cdPlano"), cdPlano},
                                       {QStringLiteral("qtTitulos"), qtTitulos},
                                       {QStringLiteral("cdCompetencia"), competencia},
                                       {QStringLiteral("nnArquivo"), QVariant(), db::ParamDir::InOut},
                                       {QStringLiteral("nnRemessa"), QVariant(), db::ParamDir::InOut},
                                       {QStringLiteral("dtGeracao"), QVariant(), db::ParamDir::InOut},
                                       {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
    SolicitacaoNEW s;
    s.nnArquivo = r.value(QStringLiteral("nnArquivo")).toInt();
    s.cdCliente = cdCliente;
    s.cdPlano = cdPlano;
    s.nnRemessa = r.value(QStringLiteral("nnRemessa")).toString();
    s.qtTitulos = qtTitulos;
    s.cdCompetencia = competencia;
    s.dtGeracao = r.value(QStringLiteral("dtGeracao")).toDateTime();
    if (idArquivo)
        *idArquivo = r.value(QStringLiteral("idArquivo")).toInt();
    return s;
}

void ExcluiSolicitacao(int idArquivo)
{
    TAcao::Proc(QStringLiteral("SPDcntArquivoMAPFRE"),
                {{QStringLiteral("idArquivo"), idArquivo}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
}

// Does not look at tit.erro, so the caller must have checked it. Returns the count the procedure
// reports, which is separate from the trailer's count sent in qtTitulos.
int GravaTitulosTIT(const QString &nomeArquivo, const QString &competencia, const ArquivoTIT &tit)
{
    const QVariantMap r = TAcao::Proc(QStringLiteral("SPIcntTituloMAPFRE"),
                                      {{QStringLiteral("nmArquivo"), nomeArquivo},
                                       {QStringLiteral("cdCompetencia"), competencia},
                                       {QStringLiteral("nnRemessa"), tit.nnRemessa},
                                       {QStringLiteral("qtTitulos"), tit.qtTitulos},
                                       {QStringLiteral("lotes"), db::ArrayDeTextos(tit.lotes)},
                                       {QStringLiteral("titulos"), db::ArrayDeChaves(tit.titulos)},
                                       {QStringLiteral("idArquivo"), QVariant(), db::ParamDir::InOut},
                                       {QStringLiteral("qtGravados"), QVariant(), db::ParamDir::InOut},
                                       {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
    return r.value(QStringLiteral("qtGravados")).toInt();
}

// Returns the new file's id; the title count goes out through qtTitulos unless that is null. The
// scaled amount is sent as decimal text, so 1250000000 goes as "12.50000000".
int GeraPAG(const QDate &dtSorteio, const QString &cdCliente, const QString &cdPlano, qint64 vlTitulo,
            const QString &competencia, int *qtTitulos)
{
    const QVariantMap r = TAcao::Proc(QStringLiteral("SPIcntArquivoMAPFRE_PAG"),
                                      {{QStringLiteral("idArquivo"), QVariant(), db::ParamDir::InOut},
                                       {QStringLiteral("dtSorteio"), dtSorteio},
                                       {QStringLiteral("cdCliente"), cdCliente},
                                       {QStringLiteral("cdPlano"), cdPlano},
                                       {QStringLiteral("vlTitulo"), ValorTituloSql(vlTitulo)},
                                       {QStringLiteral("cdCompetencia"), competencia},
                                       {QStringLiteral("nnArquivo"), QVariant(), db::ParamDir::InOut},
                                       {QStringLiteral("nnRemessa"), QVariant(), db::ParamDir::InOut},
                                       {QStringLiteral("nnSeqArquivoNoDia"), QVariant(), db::ParamDir::InOut},
                                       {QStringLiteral("dtGeracao"), QVariant(), db::ParamDir::InOut},
                                       {QStringLiteral("qtTitulos"), QVariant(), db::ParamDir::InOut},
                                       {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
    if (qtTitulos)
        *qtTitulos = r.value(QStringLiteral("qtTitulos")).toInt();
    return r.value(QStringLiteral("idArquivo")).toInt();
}

void ExcluiPAG(int idArquivo)
{
    TAcao::Proc(QStringLiteral("SPDcntArquivoMAPFRE_PAG"),
                {{QStringLiteral("idArquivo"), idArquivo}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
}

// An id with no row gives a default-built request and no error, so the caller has to tell that
// case apart; LePAG does the same.
SolicitacaoNEW LeSolicitacao(int idArquivo)
{
    auto q = db::NovaQuery(QStringLiteral("select nnArquivo, cdCliente, cdPlano, dtGeracao, nnRemessa, qtTitulos, cdCompetencia"
                                          " from cntArquivoMAPFRE where idArquivo = :id"),
                           nullptr, {{QStringLiteral("id"), idArquivo}});
    SolicitacaoNEW s;
    if (q->isEmpty())
        return s;
    s.nnArquivo = q->fieldByName(QStringLiteral("nnArquivo")).asInteger();
    s.cdCliente = q->fieldByName(QStringLiteral("cdCliente")).asString();
    s.cdPlano = q->fieldByName(QStringLiteral("cdPlano")).asString();
    s.dtGeracao = q->fieldByName(QStringLiteral("dtGeracao")).asDateTime();
    s.nnRemessa = q->fieldByName(QStringLiteral("nnRemessa")).asString();
    s.qtTitulos = q->fieldByName(QStringLiteral("qtTitulos")).asInteger();
    s.cdCompetencia = q->fieldByName(QStringLiteral("cdCompetencia")).asString();
    return s;
}

ArquivoPAG LePAG(int idArquivo)
{
    // The amount is scaled inside the query and arrives as a whole number, already in the units
    // Valor17 expects.
    auto q = db::NovaQuery(QStringLiteral("select nnArquivo, cdCliente, cdPlano, dtGeracao, dtSorteio, nnRemessa, nnSeqArquivoNoDia,"
                                          " (vlTitulo * 100000000)::bigint as vlTitulo8"
                                          " from cntArquivoMAPFRE_PAG where idArquivo = :id"),
                           nullptr, {{QStringLiteral("id"), idArquivo}});
    ArquivoPAG a;
    if (q->isEmpty())
        return a;
    a.nnArquivo = q->fieldByName(QStringLiteral("nnArquivo")).asInteger();
    a.cdCliente = q->fieldByName(QStringLiteral("cdCliente")).asString();
    a.cdPlano = q->fieldByName(QStringLiteral("cdPlano")).asString();
    a.dtGeracao = q->fieldByName(QStringLiteral("dtGeracao")).asDateTime();
    a.dtSorteio = q->fieldByName(QStringLiteral("dtSorteio")).asDate();
    a.nnRemessa = q->fieldByName(QStringLiteral("nnRemessa")).asString();
    a.nnSeqArquivoNoDia = q->fieldByName(QStringLiteral("nnSeqArquivoNoDia")).asString();
    a.vlTitulo = q->fieldByName(QStringLiteral("vlTitulo8")).asLargeInt();
    return a;
}

// The left joins keep titles that have no invoice or contract, which come out with an empty
// contract code. The order by idTitulo fixes the sequence numbers LinhasPAG gives.
QList<TituloPAG> TitulosDoPAG(int idArquivo, int *maiorLote)
{
    // The largest lot is taken over the whole title table, not just this file's titles. The cast
    // makes it compare as a number: as text, "9" would rank above "10".
    auto q = db::NovaQuery(QStringLiteral("select T.nnTitulo, C.cdContrato,"
                                          " (select max(T2.nnLoteDistribuicao::integer) from cntTituloMAPFRE T2) as MaiorLoteDistribuicao"
                                          " from cntTituloArquivoMAPFRE TA"
                                          " join cntTituloMAPFRE T on T.idTitulo = TA.idTitulo"
                                          " left join cntFatura F on F.idFatura = T.idFatura"
                                          " left join cntContrato C on C.idContrato = F.idContrato"
                                          " where TA.idArquivo = :id order by T.idTitulo"),
                           nullptr, {{QStringLiteral("id"), idArquivo}});
    QList<TituloPAG> out;
    out.reserve(q->recordCount());
    if (maiorLote)
        *maiorLote = 0;
    // Fields are read by position, so they must follow the select list. The largest lot is the
    // same on every row, and with no rows it stays at the 0 set above.
    for (q->first(); !q->eof(); q->next()) {
        TituloPAG t;
        t.nnTitulo = q->field(0).asInteger();
        t.cdContrato = q->field(1).isNull() ? QString() : q->field(1).asString();
        if (maiorLote)
            *maiorLote = q->field(2).asInteger();
        out << t;
    }
    return out;
}

} // namespace seguradoras
