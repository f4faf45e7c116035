#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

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

} // namespace conveniados
