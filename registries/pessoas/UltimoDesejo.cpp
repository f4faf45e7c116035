/*
 * Reads and writes the last wishes of one person. Carrega should come first: it sets idPessoa and
 * records in Carregado whether a row exists, and Grava uses that flag to choose between the update
 * and the insert procedure. Campos ties the two together, since position i names both the column
 * read and the parameter written for Desejos[i].
 */
#include "registries/pessoas/UltimoDesejo.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

const QStringList TUltimoDesejo::Campos = {
    QStringLiteral("dsMusica"), QStringLiteral("dsRoupa"), QStringLiteral("dsCemiterio"), QStringLiteral("dsPessoaVelorio"),
    QStringLiteral("dsPadre"), QStringLiteral("dsFlores"), QStringLiteral("dsMensagem"), QStringLiteral("dsVelorio"),
    QStringLiteral("dsOracao"), QStringLiteral("dsOutros")};

bool TUltimoDesejo::Carrega(int id)
{
    idPessoa = id;
    Carregado = false;
    Desejos = QStringList();
    // One empty text per field, so Desejos can be indexed even when the person has no row.
    for (int i = 0; i < Campos.size(); ++i)
        Desejos << QString();
    db::Query q;
    q.setSQL(QStringLiteral("select P.nmPessoa, U.* from tbgUltimoDesejo U join vwPessoa P on U.idPessoa = P.idPessoa"
                            " where P.idPessoa = :id"));
    q.bind(QStringLiteral("id"), id);
    q.open();
    if (q.isEmpty())
        return false;
    Carregado = true;
    nmPessoa = q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
    for (int i = 0; i < Campos.size(); ++i)
        Desejos[i] = q.fieldByName(Campos.at(i)).asString().trimmed();
    dtRegistro = q.fieldByName(QStringLiteral("dtRegistro")).value();
    dtAviso = q.fieldByName(QStringLiteral("dtAviso")).value();
    nmPessoaAvisada = q.fieldByName(QStringLiteral("nmPessoaAvisada")).asString().trimmed();
    return true;
}

void TUltimoDesejo::Grava()
{
    db::StoredProc sp(Carregado ? QStringLiteral("dbo.SPUtbgUltimoDesejo") : QStringLiteral("dbo.SPItbgUltimoDesejo"));
    sp.addParam(QStringLiteral("@idPessoa"), db::ParamDir::In, idPessoa);
    // The registration date and the notice data go back as they were loaded, so an update does not
    // wipe them; a first insert sends nulls.
    sp.addParam(QStringLiteral("@dtRegistro"), db::ParamDir::In, Carregado ? dtRegistro : QVariant());
    sp.addParam(QStringLiteral("@dtAviso"), db::ParamDir::In, Carregado ? dtAviso : QVariant());
    sp.addParam(QStringLiteral("@nmPessoaAvisada"), db::ParamDir::In, Carregado ? nmPessoaAvisada : QVariant());
    for (int i = 0; i < Campos.size(); ++i) {
        // value(i) gives an empty text when the list is shorter than Campos, so a missing wish is
        // stored as null, like an empty one.
        const QString t = Desejos.value(i);
        sp.addParam(Campos.at(i), db::ParamDir::In, t.isEmpty() ? QVariant() : QVariant(t));
    }
    sp.addParam(QStringLiteral("@Retorno"), db::ParamDir::InOut);
    sp.setMensagemRecusa(QStringLiteral("Não foi possível salvar o último desejo."));
    sp.execProc();
    // Reached only when execProc did not throw; the next Grava on this object then updates the
    // row.
    Carregado = true;
}
