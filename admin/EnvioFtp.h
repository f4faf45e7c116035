#pragma once
#include "admin/EnvioArquivo.h"

#include <QString>

// FTP upload through libcurl. The address is "ftp://host[:port]" (or "ftps://..."); TLS is used whenever the
// server offers it, always with the certificate checked. Login and password come from the settings; without a
// password the user's .netrc file is used.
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
