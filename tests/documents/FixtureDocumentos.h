/*
 * Extends the local storage fixture with a test upload page and its key, a working folder and a
 * message recorder. SetUp writes the page's address into the shared settings after the base has
 * run, and TearDown erases that section before the base cleans up. Tests create input files with
 * arquivo() and then check the outcome on the peer's disk and in the database.
 */
#pragma once
// The documents' screens over the local S3 peer (bucket "documentos") and the local upload page.
#include "tests/support/ArmazenamentoLocal.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PaginaUploadTeste.h"
#include "core/Local.h"

#include <QFile>
#include <QFileInfo>

namespace testsupport {

class FixtureDocumentos : public ArmazenamentoLocal {
protected:
    void SetUp() override
    {
        ArmazenamentoLocal::SetUp();
        local->Ini->WriteString(QStringLiteral("ServidorWeb"), QStringLiteral("UrlServicos"), web.baseUrl());
        DefineSegredoDeTeste(QStringLiteral("ServidorWeb"), QStringLiteral("ChaveUpload"), QStringLiteral("chave-de-teste"));
        // The trailing slash lets a file name be appended directly to the folder.
        local->PastaTemporaria = tmp.path() + QStringLiteral("/trabalho/");
    }
    void TearDown() override
    {
        local->Ini->EraseSection(QStringLiteral("ServidorWeb"));
        ArmazenamentoLocal::TearDown();
    }
    QString arquivo(const QString &nome, const QByteArray &bytes)
    {
        const QString caminho = tmp.filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return caminho;
    }
    static bool noBucket(const QString &chave) { return QFileInfo::exists(noPeer(QStringLiteral("documentos"), chave)); }
    // toInt() turns a null or non-numeric value into 0, so a zero count alone does not prove that
    // rows were looked at.
    int conta(const QString &sql) { return ownerValue(sql).toInt(); }

    PaginaUploadTeste web;
    MessageRecorder msgs;
};

} // namespace testsupport
