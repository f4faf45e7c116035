#pragma once
#include <QMap>
#include <QString>
#include <memory>

#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

// The base data module: the main connection and the procedures shared by billing and the cash desk,
// also reached by their component name through proc().
class TDMPai {
public:
    TDMPai();
    virtual ~TDMPai();
    TDMPai(const TDMPai &) = delete;
    TDMPai &operator=(const TDMPai &) = delete;

    db::Connection ADOConnection1{QStringLiteral("ADOConnection1")};

    db::Query qryPermissoes;

    db::StoredProc SPIFatura;
    db::StoredProc SPUFatura;
    db::StoredProc SPDFatura;

    // Made once by the login: loads what the first search of a session would otherwise wait for (the
    // accent dictionary of the name searches). A failure here only leaves that wait to the first search.
    void AqueceSessao();

    // Any declared procedure component by name; throws when there is none.
    db::StoredProc &proc(const QString &componente);
    bool hasProc(const QString &componente) const;

protected:
    db::StoredProc &declare(const QString &componente, const QString &procedimento, const QStringList &params);

private:
    void setup(db::StoredProc &sp, const QString &componente, const QString &procedimento, const QStringList &params);
    QMap<QString, db::StoredProc *> m_procs;                 // lower-case name -> component
    std::vector<std::unique_ptr<db::StoredProc>> m_owned;
};
