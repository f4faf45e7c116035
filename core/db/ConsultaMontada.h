#pragma once
// A report's query assembled in code: its text grows condition by condition, each condition written once
// with its bound value, so no typed or chosen value ever becomes part of the text; abre() prepares, binds
// and opens it as a report's statement (db::ajustesDeRelatorio: planned for the values of each run). A key of 0
// and an empty list add no restriction and no text (their value is bound all the same, for texts that
// name it themselves).
#include "core/db/Query.h"
#include "core/db/SqlText.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace db {

class ConsultaMontada {
public:
    explicit ConsultaMontada(const QString &sql) : m_sql(sql) {}

    // The condition texts alone: "the key is not chosen (0), or the column equals it" and "the list is
    // empty, or the column is in it"; :param is bound by the caller.
    static QString condicaoChave(const QString &coluna, const QString &param)
    {
        return QStringLiteral(" and (:%2 = 0 or %1 = :%2)").arg(coluna, param);
    }
    static QString condicaoLista(const QString &coluna, const QString &param)
    {
        return QStringLiteral(" and (cardinality(cast(:%2 as integer[])) = 0 or %1 = any (cast(:%2 as integer[])))")
            .arg(coluna, param);
    }

    ConsultaMontada &chave(const QString &coluna, const QString &param, const QVariant &v)
    {
        if (!chaveVazia(v))
            m_sql += QStringLiteral(" and %1 = :%2").arg(coluna, param);
        return valor(param, v);
    }
    ConsultaMontada &lista(const QString &coluna, const QString &param, const QList<int> &chaves)
    {
        if (!chaves.isEmpty())
            m_sql += QStringLiteral(" and %1 = any (cast(:%2 as integer[]))").arg(coluna, param);
        return valor(param, ArrayDeChaves(chaves));
    }
    // Regional, administrative branch and branch of the branch table F.
    ConsultaMontada &locais(int idRegional, int idFilialAdm, int idFilial)
    {
        return chave(QStringLiteral("F.idRegional"), QStringLiteral("reg"), idRegional)
            .chave(QStringLiteral("F.idFilialAdministrativa"), QStringLiteral("fa"), idFilialAdm)
            .chave(QStringLiteral("F.idFilial"), QStringLiteral("fil"), idFilial);
    }
    // Lists of companies, regionals, administrative branches and branches of the branch table F.
    ConsultaMontada &listasDeLocais(const QList<int> &empresas, const QList<int> &regionais,
                                    const QList<int> &filiaisAdm, const QList<int> &filiais)
    {
        return lista(QStringLiteral("F.idEmpresa"), QStringLiteral("emp"), empresas)
            .lista(QStringLiteral("F.idRegional"), QStringLiteral("reg"), regionais)
            .lista(QStringLiteral("F.idFilialAdministrativa"), QStringLiteral("fa"), filiaisAdm)
            .lista(QStringLiteral("F.idFilial"), QStringLiteral("fil"), filiais);
    }
    // The period :ini, :fim, where :fim is the day after the period's end (compare with "< :fim").
    ConsultaMontada &periodo(const QDate &inicio, const QDate &fim)
    {
        return valor(QStringLiteral("ini"), inicio).valor(QStringLiteral("fim"), fim.addDays(1));
    }
    ConsultaMontada &valor(const QString &param, const QVariant &v)
    {
        m_valores.insert(param, v);
        return *this;
    }
    ConsultaMontada &texto(const QString &sql)
    {
        m_sql += sql;
        return *this;
    }
    QString sql() const { return m_sql; }
    const QVariantMap &valores() const { return m_valores; }
    // relatorio false: the caller's transaction already holds the report's settings.
    void abre(Query &q, const QString &resto = QString(), bool relatorio = true) const
    {
        q.close();
        q.setSQL(m_sql + resto);
        q.clearParams();
        q.bind(m_valores);
        q.setModoRelatorio(relatorio);
        q.open();
    }

private:
    // A key not chosen: 0 (a null key still restricts, to nothing).
    static bool chaveVazia(const QVariant &v)
    {
        bool ok = false;
        return !v.isNull() && v.toLongLong(&ok) == 0 && ok;
    }

    QString m_sql;
    QVariantMap m_valores;
};

} // namespace db
