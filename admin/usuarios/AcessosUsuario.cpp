/*
 * Reads and changes the rows that tie one user to branches, groups, stock locations, item types,
 * movement types, companies and payroll rubrics, and keeps his discount limit in a parameter row.
 * Itens selects what the user has and Candidatos what he lacks; both run one SELECT per list kind
 * and hand it to listaAcessos, which expects the key in field 0 and the shown texts after it.
 * Writes to the lists go through GravaAtribuicao under the name that nomeDaLista gives. The only
 * state is the user's id, so each call reads the database again.
 */
#include "admin/usuarios/AcessosUsuario.h"
#include "admin/grupos/ChamadaProc.h"
#include "core/DM.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"

namespace {

// colunas counts the text columns only, without the key: with colunas = 2 the fields read are 0, 1
// and 2. It must not exceed what the SELECT returns after its key. The query has to be open
// already; an empty result gives an empty vector.
QVector<ItemAcesso> listaAcessos(db::Query &q, int colunas)
{
    QVector<ItemAcesso> r;
    for (q.first(); !q.eof(); q.next()) {
        ItemAcesso it;
        it.chave = q.field(0).asInteger();
        for (int c = 1; c <= colunas; ++c)
            it.colunas << q.field(c).asString().trimmed();
        r.push_back(it);
    }
    return r;
}

} // namespace

QVector<ItemAcesso> AcessosUsuario::Itens(Lista l, bool somenteTombamento) const
{
    db::Query q;
    int colunas = 1;
    switch (l) {
    case Filiais:
        colunas = 2;
        // No filter on flDesativado here, unlike the branch SELECT in SqlCandidatos: a deactivated
        // branch the user already has stays listed, and so can still be checked and removed.
        q.setSQL(QStringLiteral(
            " Select F.idFilial, F.nmFilial, FA.nmFilialAdministrativa"
            " From tbgFilial F join segVisibilidadeFilial V on V.idFilial = F.idFilial and V.idUsuario = :u"
            " left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa"
            " Order by F.nmFilial"));
        break;
    case Grupos:
        colunas = 2;
        // segUsuarioVevev links the user by idPessoa where the other lists use idUsuario; both
        // take the same number, m_idUsuario.
        q.setSQL(QStringLiteral(
            " Select G.idVevev, G.nmVevev, G.dsVevev"
            " From segVevev G join segUsuarioVevev UV on UV.idVevev = G.idVevev and UV.idPessoa = :u"
            " Order by G.nmVevev"));
        break;
    case Locais:
        colunas = 2;
        // With :tomb false the term "not :tomb" is true and each active location of the user
        // passes; with :tomb true only those with flTombamento set remain.
        q.setSQL(QStringLiteral(
            " Select L.idLocal, F.nmFilial, L.nmLocal"
            " From estLocal L join estUsuarioLocal UL on UL.idLocal = L.idLocal and UL.idUsuario = :u"
            " left join tbgFilial F on F.idFilial = L.idFilial"
            " Where not L.flDesativado and (not :tomb or L.flTombamento)"
            " Order by F.nmFilial, L.nmLocal"));
        q.bind(QStringLiteral("tomb"), somenteTombamento);
        break;
    case TiposItem:
        q.setSQL(QStringLiteral(
            " Select T.idTipoItem, T.nmTipoItem"
            " From estTipoItem T join estUsuarioTipoItem UT on UT.idTipoItem = T.idTipoItem and UT.idUsuario = :u"
            " Where T.flAtivo Order by T.nmTipoItem"));
        break;
    case TiposMovimento:
        q.setSQL(QStringLiteral(
            " Select T.idTipoMovimento, T.nmMovimento From estTipoMovimento T"
            " Where not T.flDesativado and exists (select 1 from segVisibilidadeTipoMovimento V"
            "   where V.idTipoMovimento = T.idTipoMovimento and V.idUsuario = :u)"
            " Order by T.nmMovimento"));
        break;
    case Empresas:
        q.setSQL(QStringLiteral(
            " Select E.idEmpresa, coalesce(E.nmRazaoSocial, E.nmEmpresa) as nmRazaoSocial From tbgEmpresa E"
            " Where not E.flDesativado and exists (select 1 from segVisibilidadeEmpresa V"
            "   where V.idEmpresa = E.idEmpresa and V.idUsuario = :u)"
            " Order by 2"));
        break;
    case Rubricas:
        q.setSQL(QStringLiteral(
            " Select R.idRubrica, R.nmRubrica From dbFolha.folRubrica R"
            " Where exists (select 1 from dbFolha.folVisibilidadeRubrica V"
            "   where V.idRubrica = R.idRubrica and V.idUsuario = :u)"
            " Order by R.nmRubrica"));
        break;
    }
    q.bind(QStringLiteral("u"), m_idUsuario);
    q.open();
    return listaAcessos(q, colunas);
}

// Returns the text unexecuted, so that the form can pass it to the general chooser while
// Candidatos runs it itself. params is added to, not cleared. colunasOut may be null and gets the
// count of text columns, which for companies differs from Itens: 2 here, with nmFantasia, and 1
// there.
QString AcessosUsuario::SqlCandidatos(Lista l, QVariantMap &params, int idRegional, int idFilialAdministrativa,
                                      int *colunasOut) const
{
    QString sql;
    int colunas = 1;
    bool filtros = false;
    switch (l) {
    case Filiais:
        filtros = true;
        // The value 0 switches a filter off: :reg = 0 makes its bracket true whatever the row
        // holds, while :reg = 4 keeps only branches with idRegional 4. A row must pass both
        // filters.
        sql = QStringLiteral(
            " Select F.idFilial, F.nmFilial From tbgFilial F"
            " Where not F.flDesativado"
            "   and not exists (select 1 from segVisibilidadeFilial V where V.idFilial = F.idFilial and V.idUsuario = :u)"
            "   and (:reg = 0 or F.idRegional = :reg) and (:adm = 0 or F.idFilialAdministrativa = :adm)"
            " Order by F.nmFilial");
        break;
    case Locais:
        filtros = true;
        // A location without a branch has nulls in F: coalesce keeps them from turning the whole
        // joined text null, and the row appears only while both filters are 0, since a null
        // idRegional equals no number.
        sql = QStringLiteral(
            " Select L.idLocal, coalesce(TRIM(F.nmFilial), '') || ' | ' || TRIM(L.nmLocal) as nmLocal"
            " From estLocal L left join tbgFilial F on F.idFilial = L.idFilial"
            " Where not L.flDesativado"
            "   and not exists (select 1 from estUsuarioLocal U where U.idLocal = L.idLocal and U.idUsuario = :u)"
            "   and (:reg = 0 or F.idRegional = :reg) and (:adm = 0 or F.idFilialAdministrativa = :adm)"
            " Order by 2");
        break;
    case Grupos:
        colunas = 2;
        sql = QStringLiteral(
            " Select G.idVevev, G.nmVevev, G.dsVevev From segVevev G"
            " Where not exists (select 1 from segUsuarioVevev U where U.idVevev = G.idVevev and U.idPessoa = :u)"
            " Order by G.nmVevev");
        break;
    case TiposItem:
        sql = QStringLiteral(
            " Select T.idTipoItem, T.nmTipoItem From estTipoItem T"
            " Where T.flAtivo and not exists (select 1 from estUsuarioTipoItem U"
            "   where U.idTipoItem = T.idTipoItem and U.idUsuario = :u)"
            " Order by T.nmTipoItem");
        break;
    case TiposMovimento:
        sql = QStringLiteral(
            " Select T.idTipoMovimento, T.nmMovimento From estTipoMovimento T"
            " Where not T.flDesativado and not exists (select 1 from segVisibilidadeTipoMovimento V"
            "   where V.idTipoMovimento = T.idTipoMovimento and V.idUsuario = :u)"
            " Order by T.nmMovimento");
        break;
    case Empresas:
        colunas = 2;
        sql = QStringLiteral(
            " Select E.idEmpresa, coalesce(E.nmRazaoSocial, E.nmEmpresa) as nmRazaoSocial, E.nmFantasia"
            " From tbgEmpresa E"
            " Where not E.flDesativado and not exists (select 1 from segVisibilidadeEmpresa V"
            "   where V.idEmpresa = E.idEmpresa and V.idUsuario = :u)"
            " Order by 2");
        break;
    case Rubricas:
        sql = QStringLiteral(
            " Select R.idRubrica, R.nmRubrica From dbFolha.folRubrica R"
            " Where not exists (select 1 from dbFolha.folVisibilidadeRubrica V"
            "   where V.idRubrica = R.idRubrica and V.idUsuario = :u)"
            " Order by R.nmRubrica");
        break;
    }
    params.insert(QStringLiteral("u"), m_idUsuario);
    if (filtros) {
        params.insert(QStringLiteral("reg"), idRegional);
        params.insert(QStringLiteral("adm"), idFilialAdministrativa);
    }
    if (colunasOut)
        *colunasOut = colunas;
    return sql;
}

QVector<ItemAcesso> AcessosUsuario::Candidatos(Lista l, int idRegional, int idFilialAdministrativa) const
{
    QVariantMap params;
    int colunas = 1;
    db::Query q;
    q.setSQL(SqlCandidatos(l, params, idRegional, idFilialAdministrativa, &colunas));
    q.bind(params);
    q.open();
    return listaAcessos(q, colunas);
}

// Indexed by the enum's value, so the names must follow the order of Lista: Empresas is 5 and
// gives UsuarioEmpresas. A value inserted in the enum shifts the ones after it.
static QString nomeDaLista(AcessosUsuario::Lista l)
{
    static const char *const nomes[] = {"UsuarioFiliais",        "UsuarioGrupos",   "UsuarioLocais",  "UsuarioTiposItem",
                                        "UsuarioTiposMovimento", "UsuarioEmpresas", "UsuarioRubricas"};
    return QString::fromLatin1(nomes[l]);
}

void AcessosUsuario::Adiciona(Lista l, const QList<int> &chaves) const
{
    GravaAtribuicao(nomeDaLista(l), m_idUsuario, chaves);
}

// Refuses when no branch row of the user falls outside chaves. With branches 3 and 5, removing 3
// finds 5 left and returns an empty text; removing 3 and 5 finds none left and returns the
// message. A user with no branch row also gets the message.
QString AcessosUsuario::RecusaRemocao(Lista l, const QList<int> &chaves) const
{
    if (l != Filiais || chaves.isEmpty())
        return QString();
    // A user keeps at least one branch he may work in.
    db::Query q;
    q.setSQL(QStringLiteral("select idFilial from segVisibilidadeFilial where idUsuario = :u"));
    q.bind(QStringLiteral("u"), m_idUsuario);
    q.open();
    for (q.first(); !q.eof(); q.next())
        if (!chaves.contains(q.field(0).asInteger()))
            return QString();
    return QStringLiteral("Não é permitido remover todas as filiais.");
}

QString AcessosUsuario::Remove(Lista l, const QList<int> &chaves) const
{
    if (chaves.isEmpty())
        return QString();
    db::Transaction tr(DM->ADOConnection1);
    // Asked again inside the transaction although the form asks before its confirmation: the
    // user's branches may have changed while that question stood open. On refusal the function
    // leaves before any write.
    const QString recusa = RecusaRemocao(l, chaves);
    if (!recusa.isEmpty())
        return recusa;
    // Removing branches also removes the user's stock locations in them, in the same call.
    GravaAtribuicao(nomeDaLista(l), m_idUsuario, {}, chaves);
    tr.commit();
    return QString();
}

// The lowest idParametro wins if the user has several rows of this name. LeDesconto uses the same
// condition and order, so the value shown comes from the row AplicaDesconto will update. The name
// goes through fromUtf8 because it holds an accented letter.
int AcessosUsuario::IdDesconto() const
{
    return db::Volte(QStringLiteral("select idParametro from cntParametro where nmParametro = :n and idUsuario = :u"
                                    " order by idParametro limit 1"),
                     QStringLiteral("idParametro"),
                     QVariantMap{{QStringLiteral("n"), QString::fromUtf8(NomeDesconto)}, {QStringLiteral("u"), m_idUsuario}},
                     0)
        .toInt();
}

double AcessosUsuario::LeDesconto() const
{
    return db::Volte(QStringLiteral("select vlReal from cntParametro where nmParametro = :n and idUsuario = :u"
                                    " order by idParametro limit 1"),
                     QStringLiteral("vlReal"),
                     QVariantMap{{QStringLiteral("n"), QString::fromUtf8(NomeDesconto)}, {QStringLiteral("u"), m_idUsuario}},
                     0.0)
        .toDouble();
}

void AcessosUsuario::AplicaDesconto(double percentual) const
{
    // Looked up at every apply, so a second apply updates the row the first one inserted.
    const int id = IdDesconto();
    // The percentage goes into vlReal, the column LeDesconto reads; the other value parameters are
    // sent as null, and vlBoolean as false.
    QList<db::ArgProc> args{{"nmParametro", QString::fromUtf8(NomeDesconto)}, {"vlTexto", QVariant()},
                        {"vlReal", percentual}, {"vlInteger", QVariant()}, {"vlData", QVariant()},
                        {"vlBoolean", false}, {"vlMemo", QVariant()}, {"idUsuario", m_idUsuario}};
    if (id > 0) {
        args.prepend({QStringLiteral("idParametro"), id});
        db::executaProc(QStringLiteral("SPUcntParametro"), args);
    } else {
        args.prepend({QStringLiteral("idParametro"), QVariant(), db::ParamDir::Out});
        db::executaProc(QStringLiteral("SPIcntParametro"), args);
    }
}
