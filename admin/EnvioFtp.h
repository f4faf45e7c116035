#pragma once
#include "admin/EnvioArquivo.h"

#include <QString>

// FTP upload through the shared FTP client. The address is "ftp://host[:port][/folder]" (or "ftps://..." to
// require TLS); with "ftp://" TLS is used whenever the server offers it, always with the certificate checked.
// The remote path is taken from the login folder and its missing folders are created.
class TEnvioFtp : public TEnvioArquivo {
public:
    TEnvioFtp(const QString &endereco, const QString &usuario, const QString &senha);
    void Envia(const QString &arquivoLocal, const QString &caminhoRemoto) override;

    int TempoLimiteConexao = 30;   // seconds

private:
    QString m_endereco;
    QString m_usuario;
    QString m_senha;
};
