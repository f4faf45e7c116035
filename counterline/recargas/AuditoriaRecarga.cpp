/*
 * Reads one branch's launches into plain rows and deletes the ones handed back marked.
 * ListaAuditoria fills the rows; ExcluiRecargas takes them as a snapshot that may have aged, so it
 * asks cardLancamento again for the boleto and the stock movement before it acts.
 * TextoRecargaComBoleto builds the refusal from the row alone, without another query.
 */
#include "counterline/recargas/AuditoriaRecarga.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"

#include <QHash>

namespace recargas {

QList<LinhaAuditoria> ListaAuditoria(int idFilial, int idUsuario, const QDate &inicio, const QDate &fim,
                                     db::Connection *c)
{
    // The upper bound is exclusive and one day past `fim`, so launches at any hour of the last day
    // are included: a period from the 1st to the 30th asks for dates below the following 1st.
    // Passing 0 as user makes the last condition true for every row.
    auto q = db::NovaQuery(QStringLiteral("select idLancamento, dtLancamento, dtRegistro, vlLancamento, nmOperadora,"
                                          " nmLogin, nmUsuario, nmFilial, idBoleto, idMovimento"
                                          " from vwRecarga"
                                          " where dtLancamento >= :ini and dtLancamento < :fim and idFilialLancamento = :fil"
                                          " and (:usu = 0 or idUsuarioLancamento = :usu)"
                                          " order by dtLancamento, nmLogin desc"),
                           c,
                           {{QStringLiteral("ini"), inicio}, {QStringLiteral("fim"), fim.addDays(1)},
                            {QStringLiteral("fil"), idFilial}, {QStringLiteral("usu"), idUsuario}});
    QList<LinhaAuditoria> out;
    for (q->first(); !q->eof(); q->next()) {
        LinhaAuditoria l;
        l.idLancamento = q->fieldByName(QStringLiteral("idLancamento")).asInteger();
        l.dtLancamento = q->fieldByName(QStringLiteral("dtLancamento")).asDateTime();
        l.dtRegistro = q->fieldByName(QStringLiteral("dtRegistro")).asDateTime();
        // Kept apart from the amount, so that the refusal text can show a blank for a missing
        // value instead of a formatted zero.
        l.temValor = !q->fieldByName(QStringLiteral("vlLancamento")).isNull();
        l.vlLancamento = util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlLancamento")).value());
        l.nmOperadora = q->fieldByName(QStringLiteral("nmOperadora")).asString().trimmed();
        l.usuario = q->fieldByName(QStringLiteral("nmLogin")).asString() + QStringLiteral(" - ") +
                    q->fieldByName(QStringLiteral("nmUsuario")).asString();
        l.nmFilial = q->fieldByName(QStringLiteral("nmFilial")).asString();
        l.idBoleto = q->fieldByName(QStringLiteral("idBoleto")).asInteger();
        l.idMovimento = q->fieldByName(QStringLiteral("idMovimento")).asInteger();
        out << l;
    }
    return out;
}

QString TextoRecargaComBoleto(const LinhaAuditoria &l)
{
    // All five values go in through one arg call, which fills the markers in a single pass; a "%1"
    // inside an operator or user name is therefore left as it stands.
    return QStringLiteral("Não é possível excluir!\nA recarga abaixo faz parte de um boleto: \n\n"
                          "Lançamento: %1\nOperadora: %2\nValor: %3\nUsuário: %4\nFilial: %5")
        .arg(l.dtLancamento.toString(QStringLiteral("dd/MM/yyyy")), l.nmOperadora,
             l.temValor ? l.vlLancamento.formatado() : QString(), l.usuario, l.nmFilial);
}

// Works in two passes. The first only checks, so one billed launch leaves the whole selection
// untouched; the second deletes one by one. If the second of three launches fails, the result is
// excluidos 1 with erro filled, and the third is not tried.
ResultadoExclusao ExcluiRecargas(const QList<LinhaAuditoria> &marcadas, db::Connection *c)
{
    ResultadoExclusao r;
    if (marcadas.isEmpty())
        return r;
    // The boleto of each marked launch as it is now (a launch gone counts as unbilled: its delete refuses it).
    QList<int> ids;
    for (const auto &l : marcadas)
        ids << l.idLancamento;
    // Holds only launches that have a boleto now, so being in the map is itself the answer to the
    // check below.
    QHash<int, int> boletoAtual;
    auto q = db::NovaQuery(QStringLiteral("select idLancamento, idBoleto from cardLancamento"
                                          " where idLancamento = any (cast(:ids as integer[])) and idBoleto is not null"),
                           c, {{QStringLiteral("ids"), db::ArrayDeChaves(ids)}});
    for (q->first(); !q->eof(); q->next())
        boletoAtual.insert(q->fieldByName(QStringLiteral("idLancamento")).asInteger(),
                           q->fieldByName(QStringLiteral("idBoleto")).asInteger());
    // Either source is enough to refuse: the boleto seen when the list was read, or one given
    // since to a row listed with 0.
    for (const auto &l : marcadas)
        if (l.idBoleto != 0 || boletoAtual.contains(l.idLancamento)) {
            r.erro = TextoRecargaComBoleto(l);
            return r;
        }

    for (const auto &l : marcadas) {
        try {
            // The order inside matters: the movement id is read from the launch before the launch
            // is deleted, because it could not be looked up there afterwards.
            TAcao::Executa(
                [&](TAcao &a) {
                    // The stock movement the launch holds now.
                    const int mov = db::Volte(QStringLiteral("select idMovimento from cardLancamento"
                                                             " where idLancamento = :id"),
                                              QStringLiteral("idMovimento"), {{QStringLiteral("id"), l.idLancamento}},
                                              0, &a.conexao())
                                        .toInt();
                    a.proc(QStringLiteral("SPDcardLancamento2"),
                           {{QStringLiteral("idLancamento"), l.idLancamento},
                            {QStringLiteral("idUsuario"), QVariant()},
                            {QStringLiteral("nmMSG"), QStringLiteral("Auditagem de Recarga")}});
                    // Zero means the launch has no stock movement, and the second procedure is
                    // skipped.
                    if (mov != 0)
                        a.proc(QStringLiteral("SPDestMovimento"),
                               {{QStringLiteral("idMovimento"), mov}, {QStringLiteral("AlteraEstoqueLocal"), true}});
                },
                c);
            // Reached only when the action ended without throwing, so a failed launch is not
            // counted.
            ++r.excluidos;
        } catch (const std::exception &e) {
            r.erro = QStringLiteral("Erro Ao Excluir o Lançamento!") + QString::fromUtf8(e.what());
            return r;
        }
    }
    return r;
}

} // namespace recargas
