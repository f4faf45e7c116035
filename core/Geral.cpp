/*
 * Sets up the running program's context and offers the helpers that screens share: message boxes,
 * one-value queries, folders and storage. Inicializa() settles the data folder first, opens the
 * settings file inside it, and registers the context last. Boxes and the loading window go through
 * the current MessageSink, and queries are passed on to the db functions. The FTP window is
 * reached through a replaceable function, so this code does not depend on the library that
 * provides it.
 */
#include "core/Geral.h"
#include "core/ui/Avisos.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/ui/frmCarregando.h"
#include "core/db/Query.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/net/Armazenamento.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QHostInfo>

TLocal *Local = nullptr;

TGeral::TGeral() { Inicializa(); }

// Counterpart of the Registra call that ends Inicializa().
TGeral::~TGeral() { Retira(this); }

QString TGeral::PastaDadosComum()
{
    // The environment variable wins on all platforms and is returned as given; Inicializa() checks
    // whether the folder exists.
    const QByteArray env = qgetenv("QUORVANE_CONFIG_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
#ifdef Q_OS_WIN
    // Without PROGRAMDATA the result is empty, which sends Inicializa() to the program's own
    // folder.
    const QByteArray pd = qgetenv("PROGRAMDATA");
    return pd.isEmpty() ? QString() : QString::fromLocal8Bit(pd);
#else
    // The user's shared data folder plays the part of the common application-data folder.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Created when absent, since Inicializa() passes over a folder that does not exist.
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    return dir;
#endif
}

// Runs from the default constructor, or from a descendant that used Adiado and has set its
// identity first. Virtual calls made from a constructor do not reach a more derived class, hence
// the two-step form.
void TGeral::Inicializa()
{
    // Deployment addresses: overridable by the environment of the installation.
    PaginaDeSuporte = qEnvironmentVariable("QUORVANE_PAGINA_SUPORTE",
                                           QStringLiteral("https://suporte.quorvane.local/Portal"));
    DiretorioAnexos = qEnvironmentVariable("QUORVANE_DIRETORIO_ANEXOS",
                                           QStringLiteral("https://arquivos.quorvane.local/ArquivosAnexados/"));
    Permissoes.clear();
    Negacoes.clear();

    if (!NumeroDeVersaoDoSistema(nnVersao1, nnVersao2, nnVersao3, nnVersao4)) {
        nnVersao1.clear(); nnVersao2.clear(); nnVersao3.clear(); nnVersao4.clear();
    }
    Versao = QStringList{nnVersao1, nnVersao2, nnVersao3, nnVersao4}.join(QLatin1Char('.'));

    QString base = PastaDadosComum();
    // applicationDirPath() needs an application object, so the current folder serves when the
    // context is made before one exists.
    if (base.isEmpty() || !QDir(base).exists()) {
        base = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                            : QDir::currentPath();
    }
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // A name already set by a descendant is kept, giving that program its own folder and settings
    // file.
    if (NomeDaPastaTemporaria.isEmpty())
        NomeDaPastaTemporaria = QStringLiteral("Quorvane");
    // With the base "/dados/" and the default name, the settings file is
    // "/dados/Tessar/Quorvane/Config.ini".
    PastaTemporaria = base + QStringLiteral("Tessar/") + NomeDaPastaTemporaria + QLatin1Char('/');
    QDir().mkpath(PastaTemporaria);
    Ini = std::make_unique<TIniFile>(PastaTemporaria + QStringLiteral("Config.ini"));

    Servidor = qEnvironmentVariable("QUORVANE_SERVIDOR_PADRAO", QStringLiteral("localhost"));
    DataBase = QStringLiteral("dbTessar");
    diHistoricoAtual.clear();
    InstalaHostDosRelatorios();
    // Registered at the end, so that whoever finds the context through the registry sees its
    // folder and settings filled in.
    Registra(this);
}


bool TGeral::NumeroDeVersaoDoSistema(QString &Versao1, QString &Versao2, QString &Versao3, QString &Versao4)
{
#if defined(QUORVANE_VERSION1) && defined(QUORVANE_VERSION4)
    // The guard tests the first and last macros alone; a build must define all four together or
    // this block does not compile.
    Versao1 = QString::number(QUORVANE_VERSION1);
    Versao2 = QString::number(QUORVANE_VERSION2);
    Versao3 = QString::number(QUORVANE_VERSION3);
    Versao4 = QString::number(QUORVANE_VERSION4);
    return true;
#else
    Q_UNUSED(Versao1); Q_UNUSED(Versao2); Q_UNUSED(Versao3); Q_UNUSED(Versao4);
    return false;
#endif
}

QString TGeral::GetNomeComputador()
{
    // Cut to 15 characters and put in capitals, the form of a NetBIOS computer name.
    return QHostInfo::localHostName().left(15).toUpper();
}

QString TGeral::GetWinVersion()
{
#ifdef Q_OS_WIN
    const QOperatingSystemVersion v = QOperatingSystemVersion::current();
    // Windows 11 also reports major version 10 and so gets this same text.
    if (v.majorVersion() >= 10) return QStringLiteral("Windows 10");
    if (v.majorVersion() == 6) {
        switch (v.minorVersion()) {
        case 0: return QStringLiteral("Windows Vista");
        case 1: return QStringLiteral("Windows 7");
        case 2: return QStringLiteral("Windows 8");
        case 3: return QStringLiteral("Windows 8.1");
        }
    }
    return QString();
#else
    return QString();
#endif
}

// ------------------------------------------------------------ message boxes

int TGeral::MSG_OK(const QString &Texto, bool IconeDeErro)
{
    return MessageSink::current()->show(IconeDeErro ? MessageSink::Kind::Error : MessageSink::Kind::Info,
                                        TAvisos::Titulo(), Texto);
}

int TGeral::MSG_OK_CANCELAR(const QString &Texto)
{
    return MessageSink::current()->show(MessageSink::Kind::OkCancel, TAvisos::Titulo(), Texto);
}

int TGeral::MSG_SIM_NAO(const QString &Texto)
{
    return MessageSink::current()->show(MessageSink::Kind::YesNo, TAvisos::Titulo(), Texto);
}

void TGeral::MSG_Carregando(const QString &PStr)
{
    MessageSink::current()->loading(PStr);
    CarregandoAberto = true;
    // A borrowed pointer: CarregandoFechar() sets it to null and does not delete the window.
    LCarregando = TfrmCarregando::Atual();
}

void TGeral::CarregandoAlteraTexto(const QString &Texto)
{
    // Ignored while no loading window is open, so a text change cannot open one.
    if (CarregandoAberto)
        MessageSink::current()->loading(Texto);
}

void TGeral::CarregandoFechar()
{
    if (!CarregandoAberto)
        return;
    // The state is reset before the sink is told, so a second close arriving meanwhile returns at
    // the check above.
    CarregandoAberto = false;
    LCarregando = nullptr;
    MessageSink::current()->loadingClosed();
}

// ------------------------------------------------------------ quick queries

QVariant TGeral::Volte(const QString &Comando, const QString &Campo)
{
    return Volte(Comando, Campo, QVariantMap(), QVariant());
}

// A third argument that is a QVariantMap selects the overload with bound parameters instead, and
// is not taken as the default value.
QVariant TGeral::Volte(const QString &Comando, const QString &Campo, const QVariant &Default)
{
    return Volte(Comando, Campo, QVariantMap(), Default);
}

QVariant TGeral::Volte(const QString &Comando, const QString &Campo, const QVariantMap &Params, const QVariant &Default)
{
    return db::Volte(Comando, Campo, Params, Default);
}

std::unique_ptr<db::Query> TGeral::NovaQuery(const QString &Comando, db::Connection *Conexao, const QVariantMap &Params)
{
    return db::NovaQuery(Comando, Conexao, Params);
}

// If several rows share the name, the one with the lowest idParametro is used. The alias "valor"
// lets one field name serve whatever column is asked for.
QVariant TGeral::VolteParametro(const QString &Nome, const QString &Campo)
{
    // The column comes from the calling code; the name travels bound.
    return Volte(QStringLiteral(" SELECT %1 AS valor FROM cntParametro P WHERE nmParametro = :nome"
                                " ORDER BY idParametro LIMIT 1").arg(Campo),
                 QStringLiteral("valor"), QVariantMap{{QStringLiteral("nome"), Nome}});
}

// The result holds a pointer to Ini and callbacks that capture this context, so it must not
// outlive the context. The server clock is asked when the callback runs, not here.
net::TArmazenamento TGeral::Armazenamento()
{
    return net::TArmazenamento(
        Ini.get(), [this] { return DataServidor(); }, [this](const QString &texto) { MSG_OK(texto, true); });
}

int TGeral::CalcularIdade(const QDateTime &dataNascimento)
{
    // The cached server time spares a call to DataServidor(); the workstation's clock is not
    // consulted here.
    return util::CalcularIdade(dataNascimento, dtServidor.isValid() ? dtServidor.date() : DataServidor().date());
}

QString TGeral::DiretorioAplicacao()
{
    QString d = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

QString TGeral::RetornaPastaEspecialDoWindows(int folder)
{
    // The Windows folder numbers the program uses, mapped to the platform's standard folders.
    QString d;
    switch (folder) {
    case 0: case 16: d = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); break;
    case 5: d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); break;
    case 26: d = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); break;
    case 28: d = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); break;
    // Goes through PastaDadosComum(), so the environment override applies to this number as well.
    case 35: d = PastaDadosComum(); break;
    case 39: d = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation); break;
    case 40: d = QStandardPaths::writableLocation(QStandardPaths::HomeLocation); break;
    default: break;
    }
    // An unlisted number and a folder missing from the disk both give an empty string, so callers
    // must test for it.
    return d.isEmpty() || !QDir(d).exists() ? QString() : d;
}

bool TGeral::SelectDirectory(const QString &Title, const QString &Root, QString &Dir)
{
    QWidget *dono = QApplication::activeWindow();
    // Root, when given, decides where the dialog starts; otherwise it starts at the current Dir.
    // Cancelling leaves Dir unchanged.
    const QString escolhida = QFileDialog::getExistingDirectory(dono, Title, Root.isEmpty() ? Dir : Root,
                                                                QFileDialog::ShowDirsOnly);
    if (escolhida.isEmpty())
        return false;
    Dir = QDir::toNativeSeparators(escolhida);
    return true;
}


std::function<bool(const QString &, const QString &, const QString &, const QString &, QStringList &)> &
TGeral::JanelaAnexarViaFTP()
{
    // One slot for the whole process, shared by all contexts and empty until a function is
    // assigned through the returned reference. Being local, it is constructed on first use, so
    // even static initialisers elsewhere may fill it.
    static std::function<bool(const QString &, const QString &, const QString &, const QString &, QStringList &)> janela;
    return janela;
}

bool TGeral::AnexarArquivosViaFTP(const QString &Servidor, const QString &Username, const QString &Password,
                                  const QString &Pasta, QStringList &ListaDeArquivosAnexados)
{
    // Calling an empty std::function throws std::bad_function_call, so the user gets a message and
    // the caller gets false.
    if (!JanelaAnexarViaFTP()) {
        MSG_OK(QStringLiteral("Esta opção ainda não está disponível."));
        return false;
    }
    // Servidor here is the parameter, which hides the context's member of the same name.
    return JanelaAnexarViaFTP()(Servidor, Username, Password, Pasta, ListaDeArquivosAnexados);
}
