/*
 * Supports a sale typed in by hand, from the choice of operator to the stock warning. The caller
 * lists the operators, checks the date against the branch's limit, passes the chosen operator to
 * LancaManual, and gives the result to AvisoEstoqueChip. LancaManual itself does not repeat the
 * date check, so ChecaDataManual has to come first.
 */
#include "counterline/recargas/LancamentoManual.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"

#include <QDateTime>

namespace recargas {

QList<OperadoraManual> OperadorasManuais(int idFilial, db::Connection *c)
{
    QList<OperadoraManual> out;
    // The exists test doesn't depend on the operator: for a branch with the permission it holds
    // for every row, and otherwise only the first condition lets rows through.
    auto q = db::NovaQuery(
        QStringLiteral("select O.idOPeradora, O.nmOPeradora, O.idItem, O.vlItem from anOperadora O"
                       " where not O.flOnline or exists (select 1 from tbgFilial F where F.idFilial = :f"
                       "                                    and F.flPermiteLancamentoRecarga)"
                       " order by O.flOnline, O.nmOPeradora"),
        c, {{QStringLiteral("f"), idFilial}});
    for (q->first(); !q->eof(); q->next()) {
        OperadoraManual o;
        o.idOPeradora = q->fieldByName(QStringLiteral("idOPeradora")).asInteger();
        o.nmOPeradora = q->fieldByName(QStringLiteral("nmOPeradora")).asString().trimmed();
        // The link to a stock item decides this, not the value: an operator with a null idItem is
        // no chip even if vlItem is filled.
        o.chip = !q->fieldByName(QStringLiteral("idItem")).isNull();
        o.vlItem = util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlItem")).value());
        out << o;
    }
    return out;
}

int LimiteRetroativo(int idFilial, db::Connection *c)
{
    // A limit of 0 leaves today as the only date that ChecaDataManual accepts.
    return db::Volte(QStringLiteral("select fnLimiteRetroativo(:f) as L"), QStringLiteral("L"),
                     {{QStringLiteral("f"), idFilial}}, 0, c)
        .toInt();
}

QString ChecaDataManual(const QString &texto, const QDate &hoje, int limite)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // Tested first because the comparisons below mean nothing for an invalid date.
    if (!d.isValid())
        return QStringLiteral("A data da Venda é inválida!");
    if (d > hoje)
        return QStringLiteral("A data da Venda Não pode Ser Maior que a Data Atual!");
    // The limit day itself is accepted: with a limit of 3 on the 10th, the 7th passes and the 6th
    // is refused.
    if (hoje.addDays(-limite) > d)
        return QStringLiteral("Não é possível efetuar o Lançamento. A data Retroativa está além do limite.");
    return {};
}

ResultadoManual LancaManual(const QDate &data, const OperadoraManual &op, const util::Dinheiro &valor, int idFilial,
                            TAvisos &avisos, db::Connection *c)
{
    ResultadoManual r;
    r.chip = op.chip;
    try {
        TAcao::Executa(
            [&](TAcao &a) {
                // The day is sent with midnight as its time. The last two parameters are outputs,
                // read from the returned map.
                const QVariantMap s = a.proc(QStringLiteral("SPIcardLancamentoManual"),
                                             {{QStringLiteral("dtLancamento"), QDateTime(data, QTime(0, 0))},
                                              {QStringLiteral("idOPeradora"), op.idOPeradora},
                                              {QStringLiteral("vlLancamento"), valor.paraVariant()},
                                              {QStringLiteral("idFilialLancamento"), idFilial},
                                              {QStringLiteral("idLancamento"), QVariant(), db::ParamDir::Out},
                                              {QStringLiteral("qtAnterior"), QVariant(), db::ParamDir::Out}});
                r.idLancamento = s.value(QStringLiteral("idLancamento")).toInt();
                r.qtAnterior = s.value(QStringLiteral("qtAnterior")).toDouble();
            },
            c);
        // Set after Executa has returned, so an exception leaves ok false. A key of zero or less
        // also counts as not launched.
        r.ok = r.idLancamento > 0;
    } catch (const db::ProcedimentoRecusado &e) {
        // The server's own message is preferred; the exception's text is the fallback when it is
        // empty.
        avisos.Erro(e.mensagemServidor().isEmpty() ? QString::fromUtf8(e.what()) : e.mensagemServidor());
    } catch (const std::exception &e) {
        avisos.Erro(QStringLiteral("Erro Ao Efeturar o Lançamento!") + QString::fromUtf8(e.what()));
    }
    return r;
}

QString AvisoEstoqueChip(const ResultadoManual &r)
{
    // The quantity is the one before the launch: 1 means the last chip has just gone and warns,
    // while 2 leaves one and stays silent.
    if (!r.ok || !r.chip || r.qtAnterior > 1)
        return {};
    return QStringLiteral("Seu Estoque de CHIP Chegou a ZERO!\n"
                          "Entre em Contato com a TAVORO NEGÓCIO e Solicite a Reposição de Estoque!");
}

} // namespace recargas
