// The outside parties' secrets: kept on the server, given out by action code, moved there from an old
// workstation's settings; and nothing of them left in the settings the program ships or writes.
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "tests/support/SegredosDeTeste.h"
#include "core/SegredosServidor.h"
#include "core/SessaoUsuario.h"
#include "core/db/DbError.h"
#include "core/db/Migrator.h"
#include "core/db/Query.h"
#include "core/net/Segredos.h"
#include "core/util/IniFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

using testsupport::DbTest;

namespace {

// The state of a statement run on the test's (user's) connection: empty when it ran.
QString estadoDe(const QString &sql)
{
    try {
        db::Query q;
        q.setSQL(sql);
        q.execSQL();
        return QString();
    } catch (const db::DbError &e) {
        return e.sqlState();
    }
}

QString segredoComo(const QString &secao, const QString &chave)
{
    db::Query q;
    q.setSQL(QStringLiteral("select fnSegredoExterno(:s, :c) as v"));
    q.bind(QStringLiteral("s"), secao);
    q.bind(QStringLiteral("c"), chave);
    q.open();
    return q.fieldByName(QStringLiteral("v")).asString();
}

} // namespace

class SegredosExternos : public DbTest {
protected:
    // As the parameter registry writes it: a parameter of the secret's name, whose value goes to the
    // secret's row.
    void guarda(const QString &parametro, const QString &valor)
    {
        ownerValue(QStringLiteral("insert into cntParametro (nmParametro, vlTexto) values (:n, :v) returning idParametro"),
                   {{QStringLiteral("v"), valor}, {QStringLiteral("n"), parametro}});
    }
    QString guardado(const char *parametro)
    {
        return ownerValue(QStringLiteral("select vlTexto from segSegredoExterno where nmParametro = :p"),
                          {{QStringLiteral("p"), QString::fromLatin1(parametro)}})
            .toString();
    }
};

// Every secret the program reads has its server row under the parameter name the messages give; a value
// typed in the registry goes there and never stays in the parameter, and an empty one keeps it.
TEST_F(SegredosExternos, CatalogoDoProgramaEDoServidorCoincidem)
{
    for (const net::SegredoExterno &s : net::SegredosExternos())
        EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from segSegredoExterno"
                                            " where nmSecao = :s and nmChave = :c and nmParametro = :p"),
                             {{QStringLiteral("s"), QString::fromLatin1(s.secao)}, {QStringLiteral("c"), QString::fromLatin1(s.chave)},
                              {QStringLiteral("p"), QString::fromLatin1(s.parametro)}}).toInt(), 1)
            << s.secao << " " << s.chave;
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from segSegredoExterno")).toInt(), net::SegredosExternos().size());

    guarda(QStringLiteral("centercob - senha ftp"), QStringLiteral("s3nha-ftp"));
    EXPECT_TRUE(ownerValue(QStringLiteral("select vlTexto from cntParametro where nmParametro = 'centercob - senha ftp'")).isNull());
    EXPECT_EQ(guardado("CENTERCOB - SENHA FTP"), QStringLiteral("s3nha-ftp"));
    sql("update cntParametro set vlTexto = '' where nmParametro = 'centercob - senha ftp'");
    EXPECT_EQ(guardado("CENTERCOB - SENHA FTP"), QStringLiteral("s3nha-ftp")) << "an empty value keeps the secret";
    sql("update cntParametro set vlTexto = 'outra' where nmParametro = 'centercob - senha ftp'");
    EXPECT_EQ(guardado("CENTERCOB - SENHA FTP"), QStringLiteral("outra"));
    EXPECT_TRUE(ownerValue(QStringLiteral("select vlTexto from cntParametro where nmParametro = 'centercob - senha ftp'")).isNull());
}

// The getter gives a secret only to a user holding a code of an action that needs it (the storage keys to
// any user of the program), refuses an unknown name, and nobody reads the table itself.
TEST_F(SegredosExternos, SoQuemPrecisaRecebeOSegredo)
{
    testsupport::MessageRecorder msgs;
    guarda(QStringLiteral("CENTERCOB - SENHA FTP"), QStringLiteral("s3nha-ftp"));
    guarda(QStringLiteral("ARMAZENAMENTO - CHAVE SECRETA"), QStringLiteral("chave-s3"));
    guarda(QStringLiteral("INTEGRACAO DROGASIL - TOKEN"), QStringLiteral("token-farmacia"));

    entraComo(960, QStringLiteral("semcodigos"));
    EXPECT_EQ(estadoDe(QStringLiteral("select fnSegredoExterno('CENTERCOB', 'Senha')")), "42501");
    EXPECT_EQ(estadoDe(QStringLiteral("select fnSegredoExterno('IntegracaoDrogaSil', 'Token')")), "42501");
    EXPECT_EQ(estadoDe(QStringLiteral("select vlTexto from segSegredoExterno")), "42501");
    EXPECT_EQ(estadoDe(QStringLiteral("select nmParametro from segSegredoExterno")), QString());
    EXPECT_EQ(estadoDe(QStringLiteral("select fnSegredoExterno('Conexao', 'Senha')")), "22023");
    EXPECT_EQ(segredoComo(QStringLiteral("Armazenamento"), QStringLiteral("ChaveSecreta")), QStringLiteral("chave-s3"));

    entraComo(961, QStringLiteral("retornos"), {119020000});
    EXPECT_EQ(segredoComo(QStringLiteral("centercob"), QStringLiteral("senha")), QStringLiteral("s3nha-ftp"));
    EXPECT_EQ(estadoDe(QStringLiteral("select fnSegredoExterno('IntegracaoDrogaSil', 'Token')")), "42501");

    // Through the program's source: a refusal leaves no value and becomes the message a flow shows.
    InstalaSegredosDoServidor();
    EXPECT_EQ(net::Segredo(QStringLiteral("CENTERCOB"), QStringLiteral("Senha")), QStringLiteral("s3nha-ftp"));
    EXPECT_TRUE(net::Segredo(QStringLiteral("IntegracaoDrogaSil"), QStringLiteral("Token")).isEmpty());
    EXPECT_EQ(net::MensagemSegredoAusente(QStringLiteral("O serviço"), QStringLiteral("IntegracaoDrogaSil"), QStringLiteral("Token")),
              QStringLiteral("Permissão negada: o usuário não tem acesso a esta operação no banco de dados.\n"
                             "Sem permissão para gerar o arquivo da rede de farmácias."));
}

// An old workstation's secret lines go to the server at the login of a user who may change parameters:
// written where the server has none, never over a stored one, and the lines are cleared; the addresses
// stay. Any other user leaves the file and the server as they were.
TEST_F(SegredosExternos, ConfigAntigoMovidoParaOServidor)
{
    testsupport::MessageRecorder msgs;
    guarda(QStringLiteral("ASSINATURA ELETRONICA - TOKEN CLICKSIGN"), QStringLiteral("token-guardado"));
    QTemporaryDir dir;
    TIniFile ini(dir.filePath(QStringLiteral("Config.ini")));
    ini.WriteString(QStringLiteral("CENTERCOB"), QStringLiteral("Host"), QStringLiteral("ftp.agencia.invalid"));
    ini.WriteString(QStringLiteral("CENTERCOB"), QStringLiteral("Senha"), QStringLiteral("senha-antiga"));
    ini.WriteString(QStringLiteral("AssinaturaEletronica"), QStringLiteral("TokenClickSign"), QStringLiteral("token-velho"));
    ini.WriteString(QStringLiteral("Segredos"), QStringLiteral("Chave"), QStringLiteral("chave-dos-cartoes"));
    ini.WriteString(QStringLiteral("Telemedicina"), QStringLiteral("Senha"), QString());

    TSessaoUsuario comum;
    entraComo(962, QStringLiteral("comum"), {119010000});
    comum.Permissoes = QStringList{QStringLiteral("119010000")};
    EXPECT_EQ(MoveSegredosDoConfig(ini, comum), 0);
    EXPECT_EQ(ini.ReadString(QStringLiteral("CENTERCOB"), QStringLiteral("Senha")), QStringLiteral("senha-antiga"));

    // The server refuses a user whose program-side rights were forged.
    comum.Permissoes << QStringLiteral("104030002");
    EXPECT_EQ(MoveSegredosDoConfig(ini, comum), 1) << "only the empty line is cleared";
    EXPECT_EQ(ini.ReadString(QStringLiteral("CENTERCOB"), QStringLiteral("Senha")), QStringLiteral("senha-antiga"));
    EXPECT_EQ(guardado("CENTERCOB - SENHA FTP"), QString());

    TSessaoUsuario admin;
    entraComo(963, QStringLiteral("administrador"), {104030002});
    admin.Permissoes = QStringList{QStringLiteral("104030002")};
    EXPECT_EQ(MoveSegredosDoConfig(ini, admin), 3);
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("CENTERCOB"), QStringLiteral("Senha")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("AssinaturaEletronica"), QStringLiteral("TokenClickSign")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Segredos"), QStringLiteral("Chave")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("CENTERCOB"), QStringLiteral("Host")), QStringLiteral("ftp.agencia.invalid"));
    TIniFile relido(ini.fileName());
    EXPECT_FALSE(relido.ValueExists(QStringLiteral("CENTERCOB"), QStringLiteral("Senha"))) << "saved to the file";

    EXPECT_EQ(guardado("CENTERCOB - SENHA FTP"), QStringLiteral("senha-antiga"));
    EXPECT_EQ(guardado("SEGREDOS - CHAVE"), QStringLiteral("chave-dos-cartoes"));
    EXPECT_EQ(guardado("ASSINATURA ELETRONICA - TOKEN CLICKSIGN"), QStringLiteral("token-guardado"))
        << "a workstation never replaces the stored secret";
}

// Neither the settings the program ships or writes for the demo nor the settings list of the README hold
// (or ask for) a key, token or password of an outside party.
TEST(SegredosForaDoConfig, NenhumSegredoNasConfiguracoesDistribuidas)
{
    QDir raiz(db::Migrator::findDbFolder());
    ASSERT_TRUE(raiz.cdUp());
    // A settings file holding a value under a secret's section and key, or code writing one.
    QStringList achados;
    int lidos = 0;
    for (const char *pasta : {"app", "scripts", "db/seed", "Relatorios"}) {
        QDirIterator it(raiz.filePath(QLatin1String(pasta)), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            QFile f(caminho);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            ++lidos;
            const QString texto = QString::fromUtf8(f.readAll());
            const bool ini = caminho.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive);
            const std::unique_ptr<TIniFile> config = ini ? std::make_unique<TIniFile>(caminho) : nullptr;
            for (const net::SegredoExterno &s : net::SegredosExternos()) {
                const QString secao = QString::fromLatin1(s.secao), chave = QString::fromLatin1(s.chave);
                const QRegularExpression escrita(QStringLiteral("Write\\w*\\([^;]*\"%1\"[^;]*\"%2\"")
                                                     .arg(QRegularExpression::escape(secao), QRegularExpression::escape(chave)));
                if ((config && !config->ReadString(secao, chave).trimmed().isEmpty()) || escrita.match(texto).hasMatch())
                    achados << caminho + QStringLiteral(": ") + secao + QLatin1Char(' ') + chave;
            }
        }
    }
    EXPECT_GT(lidos, 0);
    EXPECT_TRUE(achados.isEmpty()) << achados.join('\n').toStdString();

    QFile readme(raiz.filePath(QStringLiteral("README.md")));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(readme.readAll());
    const qsizetype inicio = texto.indexOf(QStringLiteral("Settings that the local demo leaves empty"));
    const qsizetype fim = texto.indexOf(QStringLiteral("kept on the server"), inicio);
    ASSERT_GE(inicio, 0);
    ASSERT_GT(fim, inicio);
    const QString lista = texto.mid(inicio, fim - inicio);
    for (const net::SegredoExterno &s : net::SegredosExternos())
        EXPECT_FALSE(lista.contains(QLatin1Char('`') + QString::fromLatin1(s.chave) + QLatin1Char('`')))
            << "the settings list asks for " << s.secao << " " << s.chave;
}
