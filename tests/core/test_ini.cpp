/*
 * Checks reading and writing of INI settings against real files in temporary folders, then the
 * context object that chooses the settings folder and keeps its Config.ini there. Values are often
 * read back through a second TIniFile on the same path, so they have to pass through the disk. Raw
 * bytes and permission bits are also looked at directly.
 */
#include <gtest/gtest.h>
#include "core/util/IniFile.h"
#include "core/Local.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(IniFile, KeepsAccentedNamesByteForByteAndReadsWithoutCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    {
        TIniFile ini(path);
        ini.WriteBool(QStringLiteral("Geração de PDF"), QStringLiteral("Iniciar automaticamente"), true);
        ini.WriteString(QStringLiteral("Conexao.Principal"), QStringLiteral("Servidor"), QStringLiteral("srv:5433"));
        ini.WriteString(QStringLiteral("Conexao.Principal"), QStringLiteral("Database"), QStringLiteral("dbTessar"));
        ini.WriteString(QStringLiteral("Quorvane"), QStringLiteral("Pasta dos Arq. de Remessa"), QStringLiteral("C:\\Remessa"));
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    EXPECT_TRUE(raw.contains(QStringLiteral("[Geração de PDF]").toUtf8()));
    EXPECT_TRUE(raw.contains("Iniciar automaticamente=1"));
    EXPECT_FALSE(raw.startsWith("\xEF\xBB\xBF"));

    TIniFile again(path);
    // Matching without case has to cover letters outside ASCII too: Ç and Ã must find ç and ã.
    EXPECT_TRUE(again.ReadBool(QStringLiteral("GERAÇÃO DE PDF"), QStringLiteral("iniciar automaticamente")));
    EXPECT_EQ(again.ReadString("conexao.principal", "servidor"), "srv:5433");
    EXPECT_EQ(again.ReadString("Quorvane", "Pasta dos Arq. de Remessa"), "C:\\Remessa");
    EXPECT_EQ(again.ReadString("Quorvane", "Ausente", "padrão"), "padrão");
    EXPECT_FALSE(again.ReadBool("Sem seção", "x"));
    // Sections come back in the order they were first written, with their original spelling.
    EXPECT_EQ(again.ReadSections(), (QStringList{QStringLiteral("Geração de PDF"), "Conexao.Principal", "Quorvane"}));

    // Another spelling updates the existing key instead of adding one. The readers below open the
    // path while this object is still alive, so the write must reach the disk at once.
    again.WriteString("CONEXAO.PRINCIPAL", "SERVIDOR", "outro");
    EXPECT_EQ(TIniFile(path).ReadSection("Conexao.Principal"), (QStringList{"Servidor", "Database"}));
    EXPECT_EQ(TIniFile(path).ReadString("Conexao.Principal", "Servidor"), "outro");
}

// The settings may hold passwords: the file is kept readable by its owner only, an older one fixed on save.
TEST(IniFile, SavedReadableByOwnerOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    // Qt also reports bits for the current user, so the comparisons mask the result to the owner,
    // group and other bits.
    const auto soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto todos = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                       QFileDevice::WriteOther | QFileDevice::ExeOther | QFileDevice::ExeOwner;
    TIniFile(path).WriteString("Conexao.Principal", "Senha", "x");
    EXPECT_EQ(QFile::permissions(path) & (soDono | todos), soDono);

    // Loosening the mode first shows that a save resets it on an existing file.
    QFile::setPermissions(path, soDono | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    TIniFile(path).WriteString("Conexao.Principal", "Senha", "y");
    EXPECT_EQ(QFile::permissions(path) & (soDono | todos), soDono);
    EXPECT_EQ(TIniFile(path).ReadString("Conexao.Principal", "Senha"), "y");
}

TEST(IniFile, ReadsFilesWrittenByOtherTools)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Covers a byte order mark, a comment, CRLF endings and blanks around the equals sign: the
    // blank before it is dropped from the key, the one after it stays in the value.
    f.write("\xEF\xBB\xBF; comentario\r\n[Conexao.Filial]\r\nServidor = 10.1.1.1,19800\r\nDatabase=dbTessar\r\n\r\n[Vazia]\r\n");
    f.close();
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Conexao.Filial", "Servidor"), " 10.1.1.1,19800");
    EXPECT_TRUE(ini.SectionExists("vazia"));
    EXPECT_TRUE(ini.ReadSection("Vazia").isEmpty());
}

TEST(ContextObject, SettingsFolderAndFallback)
{
    QTemporaryDir common;
    const QByteArray old = qgetenv("QUORVANE_CONFIG_DIR");
    // The variable belongs to the whole process and decides the folder when a TLocal is built, so
    // it is set before each one and put back at the end.
    qputenv("QUORVANE_CONFIG_DIR", common.path().toLocal8Bit());
    {
        TLocal l;
        EXPECT_EQ(l.PastaTemporaria, common.path() + "/Tessar/Quorvane/");
        EXPECT_TRUE(QDir(l.PastaTemporaria).exists());
        EXPECT_EQ(l.Ini->fileName(), l.PastaTemporaria + "Config.ini");
    }
    // A common folder that does not exist: the executable's folder is used instead.
    qputenv("QUORVANE_CONFIG_DIR", (common.path() + "/nao/existe").toLocal8Bit());
    {
        TLocal l;
        EXPECT_EQ(l.PastaTemporaria, QCoreApplication::applicationDirPath() + "/Tessar/Quorvane/");
    }
    qputenv("QUORVANE_CONFIG_DIR", old);
}
