#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TAvisos;
class TIniFile;

namespace conveniados {

// The pharmacy chain's file: an entry of the company list reads "Name | 12.345.678/0001-90".
QString RadicalArquivoDrogasil(const QString &entrada);     // name without spaces
QString DigitosCNPJDrogasil(const QString &entrada);        // CNPJ without ".", "-", "/"
QByteArray CorpoGeracaoDrogasil(const QString &entrada);    // "CNPJ=<digits>&GerarCSV=true", verbatim
QString ArquivoDoDiaDrogasil(const QString &entrada, const QDate &dia);   // stem + "_ddmmyyyy.csv"

// The group's web server: base address (https in production), the folder of each company's files
// and the API token (Basic user name, empty password). Settings, never logged.
struct ServidorDrogasil {
    QString endereco;        // e.g. "https://servidor"
    QString token;
    QString PastaDaEmpresa(const QString &pasta) const;      // endereco + "/ArquivosAnexados/IntegracaoDrogaSil/<pasta>/"
    bool ArquivoExiste(const QString &url) const;            // HEAD answered 200
    bool GeraArquivo(const QString &entrada) const;          // POST answered 200; no answer counts as failure
    bool Baixa(const QString &url, QByteArray &conteudo, QString &erro) const;
};

// A company of the list: its name, CNPJ (digits) and the folder of its files on the web server.
struct EmpresaDrogasil {
    QString nome, cnpj, pasta;
    QString Entrada() const;                                 // "Name | 12.345.678/0001-90"
};

// Section "IntegracaoDrogaSil" of "Config.ini":
//   Servidor   the group's web server: a host name (reached over HTTPS) or an https:// address
//   Token      the generation service's API token: the server's secret (never in the settings file)
//   Empresa1, Empresa2, ...   "Name | CNPJ | folder", one company each, in the list's order
// Without any EmpresaN key the list holds the demo's example company; an entry that does not read as
// name, 14-digit CNPJ and a plain folder name is left out.
struct ConfigDrogasil {
    QString servidor, token;
    QList<EmpresaDrogasil> empresas;
    static ConfigDrogasil lerIni(const TIniFile *ini);
    static ConfigDrogasil doPrograma();
    static EmpresaDrogasil EmpresaExemplo();
    // The server's base address: "https://" + host, or the address as written when it is https (plain
    // http only for this machine). Empty, with the reason in `erro`, when unset or not HTTPS.
    QString Endereco(QString *erro = nullptr) const;
};

// The window's whole run for one company: existence test, generation under the loading window,
// download into the folder `escolhePasta` gives (empty: cancelled) under the name of `dia` (the login day).
// Every message goes to `avisos`. Returns the saved file, empty when nothing was saved.
QString GeraEBaixaArquivoDrogasil(const ConfigDrogasil &cfg, const EmpresaDrogasil &empresa, const QDate &dia,
                                  TAvisos &avisos, const std::function<QString()> &escolhePasta);

} // namespace conveniados
