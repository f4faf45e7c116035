/*
 * Supplies the queries and the update behind assigning streets to an attendance point. The lists
 * narrow step by step: chosen cities select the neighbourhoods, and chosen neighbourhoods select
 * the streets. The street ids picked there go to Define together with a branch from AbrePontos,
 * and MensagemSucesso words the result. No state is kept here; the caller owns the queries, and
 * each opening method closes its query before giving it new SQL.
 */
#include "registries/filiais/AbrangenciaPontoAtendimento.h"
#include "core/db/SqlText.h"
#include "core/util/Validadores.h"
#include "registries/comum/Rotinas.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

void AbrangenciaPontoAtendimento::AbreCidades(db::Query &q)
{
    q.close();
    q.setSQL(QStringLiteral("select C.idCidade, C.nmCidade || ' - ' || trim(E.sgEstado) as dsCidade"
                            " from tbgCidade C join tbgEstado E on E.idEstado = C.idEstado"
                            " order by C.nmCidade, E.sgEstado"));
    q.open();
}

// An empty list of cities matches no row, so the neighbourhood list comes out empty rather than
// complete.
void AbrangenciaPontoAtendimento::AbreBairros(db::Query &q, const QList<int> &cidades)
{
    q.close();
    q.setSQL(QStringLiteral("select B.idBairro, C.nmCidade || ' - ' || E.sgEstado || ' - ' || trim(B.nmBairro) as dsBairro"
                            " from tbgBairro B join tbgCidade C on C.idCidade = B.idCidade"
                            " join tbgEstado E on E.idEstado = C.idEstado"
                            " where B.idCidade = any (cast(:cidades as integer[]))"
                            " order by C.nmCidade, E.sgEstado, B.nmBairro"));
    // The whole selection goes in as one array parameter, so the SQL text is the same for one city
    // or fifty.
    q.bind(QStringLiteral("cidades"), db::ArrayDeChaves(cidades));
    q.open();
}

void AbrangenciaPontoAtendimento::AbreLogradouros(db::Query &q, const QList<int> &bairros)
{
    q.close();
    // The left join keeps streets that have no attendance point yet; they show a blank as the
    // point's name and a null idPontoAtendimento. An inner join would hide the very streets still
    // to be assigned.
    q.setSQL(QStringLiteral("select V.idLogradouro, V.nmCidade || ' - ' || trim(V.sgEstado) as dsCidade, V.nmBairro,"
                            " trim(V.nmLogradouro) as nmLogradouro, coalesce(F.nmFilial, ' ') as nmPontoAtendimento,"
                            " V.idPontoAtendimento"
                            " from vwEndereco V left join tbgFilial F on F.idFilial = V.idPontoAtendimento"
                            " where V.idBairro = any (cast(:bairros as integer[]))"
                            " order by V.nmCidade, V.sgEstado, V.nmBairro, V.nmLogradouro"));
    q.bind(QStringLiteral("bairros"), db::ArrayDeChaves(bairros));
    q.open();
}

void AbrangenciaPontoAtendimento::AbrePontos(db::Query &q)
{
    q.close();
    q.setSQL(QStringLiteral("select F.idFilial, trim(A.nmFilialAdministrativa) || ' - ' || trim(F.nmFilial) as dsPonto"
                            " from tbgFilial F join tbgFilialAdministrativa A"
                            " on A.idFilialAdministrativa = F.idFilialAdministrativa order by F.nmFilial"));
    q.open();
}

// The ids go to the stored procedure as a single text. An exception from execProc skips the
// commit, so no partial assignment is kept.
void AbrangenciaPontoAtendimento::Define(const QList<int> &logradouros, int idPontoAtendimento, const QString &login)
{
    // one statement for the whole list: every street changes, or none does
    db::Transaction tr(*db::mainConnection());
    db::StoredProc sp(QStringLiteral("SPUtbgLogradouro_DefinePontoDeAtendimentoLista"));
    sp.addParam(QStringLiteral("dsListaDeIDs"), db::ParamDir::In, registros::idsParaTexto(logradouros))
        .addParam(QStringLiteral("idPontoAtendimento"), db::ParamDir::In, util::RetornaNulo(idPontoAtendimento))
        .addParam(QStringLiteral("nmLoginConectado"), db::ParamDir::In, login.left(20))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProc();
    tr.commit();
}

// Uses the same meaning of the id as Define: zero or less reports a removal and ignores
// textoPonto, while a positive id quotes it.
QString AbrangenciaPontoAtendimento::MensagemSucesso(int idPontoAtendimento, const QString &textoPonto)
{
    if (idPontoAtendimento <= 0)
        return QStringLiteral("O Ponto de Atendimento dos logradouros selecionados foram retirados.");
    return QStringLiteral("Os logradouros selecionados foram definidos no Ponto de Atendimento '") + textoPonto
        + QLatin1Char('\'');
}
