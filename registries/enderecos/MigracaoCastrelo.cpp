/*
 * Brings address rows from one of four source databases into the main address tables, level by
 * level. A source row carries a mapping column with the key of its counterpart: AbreFonte lists
 * rows where it is null, and the three "migrated" queries list rows where it is filled, to serve
 * as parents. From there rows are tied to an existing record by MigrarExistente, or ImportarNovo
 * creates the record first and then calls MigrarExistente itself. Parents must be migrated before
 * their children can be imported, because the new record needs the parent's mapped key. The schema
 * is fixed when the object is built.
 */
#include "registries/enderecos/MigracaoCastrelo.h"
#include "core/db/SqlText.h"
#include "registries/comum/Rotinas.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <stdexcept>

namespace {

// Table and column names of a level in the source database; mapa is the column that holds the key
// of the matching record in the main tables.
struct Fonte {
    const char *tabela, *chave, *nome, *pai, *mapa;
};

// These names go into the SQL text through arg() and not as bound values, so they must stay
// constants from this table.
Fonte fonte(NivelEndereco n)
{
    switch (n) {
    // A null pai marks the top of the tree; AbreFonte tests it to leave out the parent filter.
    case NivelEndereco::Estado: return {"UF", "cdUF", "nmUF", nullptr, "idEstadoTessar"};
    case NivelEndereco::Cidade: return {"Cidades", "cdCidade", "nmCidade", "cdUF", "idCidadeTessar"};
    case NivelEndereco::Bairro: return {"Bairros2", "idBairro", "nmBairro", "cdCidade", "idBairroTessar"};
    case NivelEndereco::Logradouro: break;
    }
    return {"Logradouros2", "idLogradouro", "nmLogradouro", "idBairro", "idLogradouroTessar"};
}

// Gives a useful answer only below the state: a state would fall into the default and get Bairro,
// which is why ImportarNovo turns states away before calling it.
NivelEndereco nivelPai(NivelEndereco n)
{
    switch (n) {
    case NivelEndereco::Cidade: return NivelEndereco::Estado;
    case NivelEndereco::Bairro: return NivelEndereco::Cidade;
    default: return NivelEndereco::Bairro;
    }
}

QString latim(const char *s) { return QString::fromLatin1(s); }

} // namespace

QStringList MigracaoCastrelo::Bancos()
{
    return {QStringLiteral("Daduduro"), QStringLiteral("Iguatu"), QStringLiteral("Aurora"), QStringLiteral("Carius")};
}

// The position ties this array to the list in Bancos: index 2 is "Aurora" there and "dbAurora"
// here. Adding or reordering a database means changing both lists and the limit below.
QString MigracaoCastrelo::Esquema(int indiceBanco)
{
    static const char *const esquemas[] = {"dbDaduduro", "dbIguatu", "dbAurora", "dbCarius"};
    // Valid indexes are 0 to 3. A negative one, such as the -1 of a combo box with no selection,
    // throws here and keeps the constructor from finishing.
    if (indiceBanco < 0 || indiceBanco >= 4)
        throw std::out_of_range("banco de dados de origem fora da lista");
    return latim(esquemas[indiceBanco]);
}

MigracaoCastrelo::MigracaoCastrelo(int indiceBanco) : m_esquema(Esquema(indiceBanco)) {}

// Lists what is still to be migrated at a level. Key and name get the aliases chave and nome at
// every level, so the caller can read the rows without knowing the source columns. For states
// chavePai is ignored.
void MigracaoCastrelo::AbreFonte(db::Query &q, NivelEndereco nivel, int chavePai) const
{
    const Fonte f = fonte(nivel);
    QString sql = QStringLiteral("select %1 as chave, trim(%2) as nome from %3 where %4 is null")
                      .arg(latim(f.chave), latim(f.nome), t(f.tabela), latim(f.mapa));
    if (f.pai)
        sql += QStringLiteral(" and %1 = :pai").arg(latim(f.pai));
    sql += QStringLiteral(" order by %1").arg(latim(f.nome));
    q.close();
    q.setSQL(sql);
    q.clearParams();
    // Bound under the same condition that added :pai to the text, so parameter and placeholder
    // always match.
    if (f.pai)
        q.bind(QStringLiteral("pai"), chavePai);
    q.open();
}

void MigracaoCastrelo::AbreEstadosMigrados(db::Query &q) const
{
    q.close();
    q.clearParams();
    q.setSQL(QStringLiteral("select cdUF as chave, trim(nmUF) as nome, idEstadoTessar from %1"
                            " where idEstadoTessar is not null order by nmUF").arg(t("UF")));
    q.open();
}

// City names repeat between states, so the label puts the state in front, as in "CEARA - IGUATU",
// and the sorting follows the same two parts.
void MigracaoCastrelo::AbreCidadesMigradas(db::Query &q) const
{
    q.close();
    q.clearParams();
    q.setSQL(QStringLiteral("select C.cdCidade as chave, trim(U.nmUF) || ' - ' || trim(C.nmCidade) as nome, C.idCidadeTessar"
                            " from %1 C join %2 U on U.cdUF = C.cdUF where C.idCidadeTessar is not null"
                            " order by U.nmUF, C.nmCidade").arg(t("Cidades"), t("UF")));
    q.open();
}

// Limited to one source city, whose key is the source's cdCidade and not the mapped
// idCidadeTessar.
void MigracaoCastrelo::AbreBairrosMigrados(db::Query &q, int cdCidade) const
{
    q.close();
    q.setSQL(QStringLiteral("select idBairro as chave, trim(nmBairro) as nome, idBairroTessar from %1"
                            " where cdCidade = :cidade and idBairroTessar is not null order by nmBairro")
                 .arg(t("Bairros2")));
    q.clearParams();
    q.bind(QStringLiteral("cidade"), cdCidade);
    q.open();
}

// Ties several source rows to one destination in a single call. The schema and the level name tell
// the database function which source table the keys belong to.
void MigracaoCastrelo::MigrarExistente(NivelEndereco nivel, const QList<int> &chaves, int idDestino) const
{
    db::Query q;
    // The keys travel as one text parameter that the cast turns into an integer array, so the
    // statement is the same for one key or for hundreds.
    q.setSQL(QStringLiteral("select p_Retorno from SPUMigracaoCastrelo_Vincula(:esquema, :nivel,"
                            " cast(:chaves as integer[]), :destino)"));
    q.bind(QStringLiteral("esquema"), m_esquema);
    q.bind(QStringLiteral("nivel"), NomeDoNivel(nivel));
    q.bind(QStringLiteral("chaves"), db::ArrayDeChaves(chaves));
    q.bind(QStringLiteral("destino"), idDestino);
    q.open();
}

// Creates one record named nome under the mapped parent, ties all the given source keys to it and
// returns its key. Passing several keys therefore merges them into that one new record.
int MigracaoCastrelo::ImportarNovo(NivelEndereco nivel, const QList<int> &chaves, const QString &nome,
                                   int chavePaiFonte, const QString &login) const
{
    if (nivel == NivelEndereco::Estado)
        throw db::DbError(QStringLiteral("Estados não são importados; migre-os para um estado existente."));
    // chavePaiFonte is a key of the source database. With source city 7 mapped to 310, a new
    // neighbourhood is inserted with idCidade 310, never with 7.
    const Fonte pai = fonte(nivelPai(nivel));
    db::Transaction tr(*db::mainConnection());
    db::Query q;
    q.setSQL(QStringLiteral("select %1 as mapa from %2 where %3 = :pai").arg(latim(pai.mapa), t(pai.tabela), latim(pai.chave)));
    q.bind(QStringLiteral("pai"), chavePaiFonte);
    q.open();
    // Covers both a parent key that is not in the source and a parent found but not yet mapped; in
    // either case nothing has been inserted.
    if (q.isEmpty() || q.fieldByName(QStringLiteral("mapa")).isNull())
        throw db::DbError(QStringLiteral("O local de origem escolhido ainda não foi migrado."));
    const int idPai = q.fieldByName(QStringLiteral("mapa")).asInteger();

    db::StoredProc sp;
    // Remembers the name of the key parameter, which changes by level, so that the new key can be
    // read back after the call.
    QString chave;
    switch (nivel) {
    case NivelEndereco::Cidade:
        sp.setProcName(QStringLiteral("SPItbgCidade2"));
        chave = QStringLiteral("idCidade");
        sp.addParam(chave, db::ParamDir::Out)
            .addParam(QStringLiteral("nmCidade"), db::ParamDir::In, nome)
            .addParam(QStringLiteral("idEstado"), db::ParamDir::In, idPai);
        break;
    case NivelEndereco::Bairro:
        sp.setProcName(QStringLiteral("SPItbgBairro"));
        chave = QStringLiteral("idBairro");
        sp.addParam(chave, db::ParamDir::Out)
            .addParam(QStringLiteral("nmBairro"), db::ParamDir::In, nome)
            .addParam(QStringLiteral("idCidade"), db::ParamDir::In, idPai);
        break;
    default:
        sp.setProcName(QStringLiteral("SPItbgLogradouro3"));
        chave = QStringLiteral("idLogradouro");
        // A null that still carries the int type goes in, and the new key comes out of the same
        // parameter. idDistrito below is a typed null too, so imported streets start without a
        // district.
        sp.addParam(chave, db::ParamDir::InOut, QVariant(QMetaType::fromType<int>()))
            .addParam(QStringLiteral("nmLogradouro"), db::ParamDir::In, nome)
            .addParam(QStringLiteral("cdCEP"), db::ParamDir::In, QString())
            .addParam(QStringLiteral("idBairro"), db::ParamDir::In, idPai)
            .addParam(QStringLiteral("nmLoginConectado"), db::ParamDir::In, login)
            .addParam(QStringLiteral("idDistrito"), db::ParamDir::In, QVariant(QMetaType::fromType<int>()));
        break;
    }
    // Shared by the three procedures: an imported record starts out homologated and does not show
    // up among the pending rows.
    sp.addParam(QStringLiteral("flHomologado"), db::ParamDir::In, true)
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.setMensagemRecusa(QStringLiteral("Não foi possível incluir o novo registro."));
    sp.execProc();
    const int novo = sp.param(chave).toInt();
    // The key is checked before linking, because a zero or negative one would tie the source rows
    // to a record that does not exist.
    if (novo <= 0)
        throw db::DbError(QStringLiteral("Não foi possível incluir o novo registro."));
    MigrarExistente(nivel, chaves, novo);   // nested: a savepoint of this transaction
    // Commits the new record and its links together; if the linking throws, the record just
    // inserted is not kept either.
    tr.commit();
    return novo;
}
