#pragma once
#include "admin/EnvioArquivo.h"

#include <QString>

// FTP upload through the shared FTP client, always over explicit TLS (AUTH TLS, control and data) with the
// server's certificate verified against caFile (PEM) or, when empty, the system's authorities; a server
// without TLS is refused. The address is "ftp://host[:port][/folder]" ("ftps://" is taken the same way).
// The remote path is taken from the login folder and its missing folders are created.
class TEnvioFtp : public TEnvioArquivo {
public:
    TEnvioFtp(const QString &endereco, const QString &usuario, const QString &senha, const QString &caFile = QString());
    void Envia(const QString &arquivoLocal, const QString &caminhoRemoto) override;

    int TempoLimiteConexao = 30;   // seconds

private:
    QString m_endereco;
    QString m_usuario;
    QString m_senha;
    QString m_caFile;
};
