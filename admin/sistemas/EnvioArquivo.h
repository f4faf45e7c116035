#pragma once
#include <QString>

// Sends a local file to a remote path of a file server. Envia throws std::runtime_error with the
// server's or the transport's message on any failure.
class TEnvioArquivo {
public:
    virtual ~TEnvioArquivo() = default;
    virtual void Envia(const QString &arquivoLocal, const QString &caminhoRemoto) = 0;
};
