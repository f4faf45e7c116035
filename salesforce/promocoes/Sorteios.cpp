/*
 * Covers the individual invoice draw and the list of the 2017 winners. For the draw, SorteiaFatura
 * fetches an invoice as display-ready text, PerguntaDoSorteio builds the confirmation question
 * from it, and RegistraSorteio sends the invoice's key with a draw's key to the server. The
 * winners' list is separate and opens on a query the caller owns.
 */
#include "salesforce/promocoes/Sorteios.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"

namespace promocoes {

std::optional<FaturaSorteada> SorteiaFatura(const QDate &dtInicial, const QDate &dtFinal)
{
    auto q = db::NovaQuery(QStringLiteral("select * from SPSorteiaFaturaIndividual(:inicio, :fim)"), nullptr,
                           {{QStringLiteral("inicio"), dtInicial}, {QStringLiteral("fim"), dtFinal}});
    // No row for the period is a normal outcome, told by an empty optional rather than an
    // exception.
    if (q->isEmpty())
        return std::nullopt;
    FaturaSorteada f;
    f.idFatura = q->fieldByName(QStringLiteral("idFatura")).asInteger();
    f.cdContrato = q->fieldByName(QStringLiteral("cdContrato")).asString().trimmed();
    f.nmPessoa = q->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
    f.nmFilial = q->fieldByName(QStringLiteral("nmFilial")).asString().trimmed();
    // Date and amount become text here, so the question can join them unchanged; 12.5 turns into
    // "12.50", with a point whatever the locale.
    f.dtPago = q->fieldByName(QStringLiteral("dtPago")).asDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    f.vlPago = QString::number(q->fieldByName(QStringLiteral("vlPago")).asFloat(), 'f', 2);
    return f;
}

QString PerguntaDoSorteio(const FaturaSorteada &f)
{
    // The carriage returns split the question into lines: the prompt, a blank line, contract and
    // name, branch, then payment date and amount.
    return QStringLiteral("DESEJA CONFIRMAR O SORTEIO?\r\r") + QStringLiteral("Contrato: ") + f.cdContrato
           + QStringLiteral(" Sorteado: ") + f.nmPessoa + QStringLiteral("\rFilial: ") + f.nmFilial
           + QStringLiteral("\rDt. Pago: ") + f.dtPago + QStringLiteral(" Vl. Pago: ") + f.vlPago;
}

void RegistraSorteio(int idFatura, int idSorteio)
{
    TAcao::Proc(QStringLiteral("SPSorteioIndividual"), {{QStringLiteral("idFatura"), idFatura},
                                                         {QStringLiteral("idSorteio"), idSorteio},
                                                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
}

bool AbreGanhadores2017(db::Query &q, int filtro, const QString &texto)
{
    QString condicao;
    QVariantMap params;
    // Text that is blank after trimming adds no condition, so every winner is listed whichever
    // filter is chosen.
    const QString t = texto.trimmed();
    if (!t.isEmpty()) {
        if (filtro == 0) {
            bool ok = false;
            const int cd = t.toInt(&ok);
            // Refused before the query is touched, so q keeps its earlier text and rows. Letters
            // fail here, and so does a number too large for an int, such as 3000000000.
            if (!ok)
                return false;
            condicao = QStringLiteral(" and C.cdContrato = :cd");
            params.insert(QStringLiteral("cd"), cd);
        } else {
            // Matches the typed text in any position and ignores case: "silva" finds "Maria
            // Silva".
            condicao = QStringLiteral(" and P.nmPessoa ilike '%' || :nome || '%'");
            params.insert(QStringLiteral("nome"), t);
        }
    }
    q.close();
    // "where true" lets the optional condition be appended starting with "and", or left out,
    // without changing the rest. The invoice key in the sort keeps a steady order among equal
    // payment dates.
    q.setSQL(QStringLiteral("select C.cdContrato, trim(P.nmPessoa) as nmPessoa, trim(F.cdReferencia) as cdReferencia,"
                            "       F.dtPago, S.nmPremio"
                            "  from cntContrato C join cntFatura F on F.idContrato = C.idContrato"
                            "  join tbgFaturaSorteio2017 FS on FS.idFatura = F.idFatura"
                            "  join tbgSorteio2017 S on S.idPremio = FS.idPremio"
                            "  join tbgPessoa P on P.idPessoa = C.idPessoa where true")
             + condicao + QStringLiteral(" order by F.dtPago, F.idFatura"));
    // params holds a value only for the placeholder actually added, so an unfiltered list binds
    // nothing.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    return true;
}

} // namespace promocoes
