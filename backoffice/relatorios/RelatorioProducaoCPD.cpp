/*
 * Counts attended requests, archived documents and rejections, per user or per day, with one
 * column per request kind. Each query first gathers rows of key, kind and count in a common table
 * expression B, then pivots them with a shared column list. The four opening functions differ only
 * in the source of B and in the key, label and order they pass. The time window includes its start
 * and excludes its end throughout.
 */
#include "backoffice/relatorios/RelatorioProducaoCPD.h"

#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"

#include <QRegularExpression>

namespace backoffice {

// The order here is the order of the result's columns. Number 99 is the mark the archive query
// gives its counts, not a kind read from requests; the others must also appear in
// kOperacoesContadasCPD or their column stays at zero.
const ColunaProducao kColunasProducao[9] = {
    {"AltContratual", 3}, {"PreContrato", 5}, {"Renovacao", 7}, {"Promocao(PEA)", 8}, {"Atualizacao", 9},
    {"Aditivos", 10},     {"Resgate", 6},     {"Recuperacao", 11}, {"ArqDoc", 99},
};

QTime HoraDigitada(const QString &texto)
{
    // Underscores and blanks left by an input mask are dropped first: "8_:30" becomes "8:30" and
    // is accepted, while an unfilled "__:__" becomes ":" and yields a null time.
    QString t = texto;
    t.remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return QTime();
    return QTime(m.captured(1).toInt(), m.captured(2).toInt());   // invalid past 23:59
}

FiltroProducaoCPD JanelaProducao(const QDate &de, const QDate &ate, bool porHora, const QTime &hrInicio, const QTime &hrFim)
{
    FiltroProducaoCPD f;
    // By hour the limits are taken as given, so something done exactly at hrFim is left out. By
    // day the end moves to the next midnight: the 1st to the 3rd runs from the 1st at 00:00 up to,
    // but without, the 4th at 00:00, which takes in the whole last day.
    if (porHora) {
        f.inicio = QDateTime(de, hrInicio);
        f.fim = QDateTime(ate, hrFim);
    } else {
        f.inicio = QDateTime(de, QTime(0, 0));
        f.fim = QDateTime(ate.addDays(1), QTime(0, 0));
    }
    return f;
}

QString SqlUsuariosProducao()
{
    // Only users without an inactivation date are offered, and one whose attended requests are all
    // of kinds 1, 2 or 4 is left out.
    return QStringLiteral("select U.idUsuario as id, trim(U.nmUsuario) as nome from vwUsuario U"
                          " join segUsuario SU on SU.idPessoa = U.idUsuario"
                          " where SU.dtInativo is null"
                          " and exists (select 1 from cpdSolicitacao S where S.idUsuarioAtende = U.idUsuario"
                          "             and S.idOperacao not in (1, 2, 4))"
                          " order by nome, id");
}

namespace {

using ConsultaProducaoCPD = db::ConsultaMontada;

// The counts pivoted from rows (idOperacao, qtd) of B: one column per kind, 0 when missing.
QString colunasProducaoCPD(bool comArquivo)
{
    QString s;
    for (const ColunaProducao &c : kColunasProducao) {
        // Rejections have no archived documents, so their queries leave this column out entirely.
        if (c.idOperacao == 99 && !comArquivo)
            continue;
        // A filtered sum with no matching rows is null, hence the coalesce to 0. The cast brings
        // the sum of counts back to a plain integer.
        s += QStringLiteral(", coalesce(sum(B.qtd) filter (where B.idOperacao = %1), 0)::integer as \"%2\"")
                 .arg(c.idOperacao)
                 .arg(QLatin1String(c.nome));
    }
    return s;
}

// The request kinds that have a column.
const char *const kOperacoesContadasCPD = "3, 5, 6, 7, 8, 9, 10, 11";

// Rows (chave, idOperacao, qtd): `chave` is the user's key or the day. Attended requests and, when asked,
// archived documents, in the window and of the chosen users.
ConsultaProducaoCPD producaoDoPeriodoCPD(const FiltroProducaoCPD &f, bool porDia, const QString &select, const QString &fim)
{
    // The cast to date drops the time, so all of a day's work shares one key.
    const QString chaveS = porDia ? QStringLiteral("S.dtAtendida::date") : QStringLiteral("S.idUsuarioAtende");
    const QString chaveD = porDia ? QStringLiteral("D.dtArquivado::date") : QStringLiteral("D.idUsuarioArquivou");
    // B joins two grouped halves with union all. Pieces are appended in SQL order, so the user
    // condition must be added before the group by that closes each half.
    ConsultaProducaoCPD c(QStringLiteral("with B as (select %1 as chave, S.idOperacao, count(*) as qtd from cpdSolicitacao S"
                              " join vwUsuario U on U.idUsuario = S.idUsuarioAtende"
                              " where S.idOperacao in (%2) and S.dtAtendida >= :ini and S.dtAtendida < :fim")
                   .arg(chaveS, QLatin1String(kOperacoesContadasCPD)));
    // The list's values are bound once, under "usuarios"; the second half adds only the condition
    // text and reuses that name, as it does :ini and :fim.
    c.lista(QStringLiteral("S.idUsuarioAtende"), QStringLiteral("usuarios"), f.usuarios)
        .texto(QStringLiteral(" group by 1, 2 union all select %1, 99, count(*) from arqDocumentoArquivo D"
                              " join vwUsuario U on U.idUsuario = D.idUsuarioArquivou"
                              " where D.dtArquivado >= :ini and D.dtArquivado < :fim")
                   .arg(chaveD))
        .texto(ConsultaProducaoCPD::condicaoLista(QStringLiteral("D.idUsuarioArquivou"), QStringLiteral("usuarios")))
        .texto(QStringLiteral(" group by 1) ") + select + colunasProducaoCPD(true) + fim)
        .valor(QStringLiteral("ini"), f.inicio)
        .valor(QStringLiteral("fim"), f.fim);
    return c;
}

// Rows (chave, idOperacao, qtd) of the rejections made in the window by the chosen users.
ConsultaProducaoCPD rejeicoesProducaoCPD(const FiltroProducaoCPD &f, bool porDia, const QString &select, const QString &fim)
{
    // Here both the key and the user filter refer to whoever made the rejection, not to the
    // attendant, and the window applies to the rejection date. Counting rows of cpdRejeicao means
    // a request rejected twice counts twice; cpdSolicitacao is joined to learn its kind.
    ConsultaProducaoCPD c(QStringLiteral("with B as (select %1 as chave, S.idOperacao, count(*) as qtd from cpdRejeicao R"
                              " join cpdSolicitacao S on S.idSolicitacao = R.idSolicitacao"
                              " join vwUsuario U on U.idUsuario = R.idUsuarioRejeita"
                              " where S.idOperacao in (%2) and R.dtRejeitada >= :ini and R.dtRejeitada < :fim")
                   .arg(porDia ? QStringLiteral("R.dtRejeitada::date") : QStringLiteral("R.idUsuarioRejeita"),
                        QLatin1String(kOperacoesContadasCPD)));
    c.lista(QStringLiteral("R.idUsuarioRejeita"), QStringLiteral("usuarios"), f.usuarios)
        .texto(QStringLiteral(" group by 1, 2) ") + select + colunasProducaoCPD(false) + fim)
        .valor(QStringLiteral("ini"), f.inicio)
        .valor(QStringLiteral("fim"), f.fim);
    return c;
}

// One row per user key, named by the user's name without trailing blanks.
const QString kProducaoPorUsuarioCPD = QStringLiteral("select rtrim(U.nmUsuario) as UsuarioAtende");
// Grouping by key as well as name keeps two users with the same name on separate rows, and the key
// settles their order.
const QString kFimProducaoPorUsuarioCPD = QStringLiteral(" from B join vwUsuario U on U.idUsuario = B.chave"
                                              " group by B.chave, U.nmUsuario order by UsuarioAtende, B.chave");
QString producaoPorDiaCPD(const char *coluna)
{
    // `coluna` becomes part of the SQL as a column alias, not a bound value, so it must be a plain
    // identifier.
    return QStringLiteral("select to_char(B.chave, 'DD/MM/YYYY') as %1").arg(QLatin1String(coluna));
}
// Sorting uses the date itself, not its label: as text, 01/02 would come before 15/01. A day with
// nothing counted has no row.
const QString kFimProducaoPorDiaCPD = QStringLiteral(" from B group by B.chave order by B.chave");

} // namespace

void AbreProducaoPorUsuario(db::Query &q, const FiltroProducaoCPD &f)
{
    // The false flag and the two user fragments go together: they join B.chave to a user key,
    // which a day key would not fit.
    producaoDoPeriodoCPD(f, false, kProducaoPorUsuarioCPD, kFimProducaoPorUsuarioCPD).abre(q);
}

void AbreRejeicoesPorUsuario(db::Query &q, const FiltroProducaoCPD &f)
{
    rejeicoesProducaoCPD(f, false, kProducaoPorUsuarioCPD, kFimProducaoPorUsuarioCPD).abre(q);
}

void AbreProducaoPorDia(db::Query &q, const FiltroProducaoCPD &f)
{
    // With the day as key, the chosen users' counts are added into one row per day.
    producaoDoPeriodoCPD(f, true, producaoPorDiaCPD("dtAtendida"), kFimProducaoPorDiaCPD).abre(q);
}

void AbreRejeicoesPorDia(db::Query &q, const FiltroProducaoCPD &f)
{
    // The label column is dtRejeitada here and dtAtendida in the production query, so a reader of
    // the result must use the matching name.
    rejeicoesProducaoCPD(f, true, producaoPorDiaCPD("dtRejeitada"), kFimProducaoPorDiaCPD).abre(q);
}

} // namespace backoffice
