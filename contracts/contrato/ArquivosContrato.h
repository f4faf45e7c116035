#pragma once
#include <QString>

#include "core/net/Armazenamento.h"

// Files of a contract kept in the group's cloud storage bucket: the attachments of the contract and the
// files of its status events (the signed cancellation protocols).
namespace contrato {

QString PastaAnexosContrato();          // "contrato-anexos/"
QString PastaProtocoloCancelamento();   // "contrato-protocolo-de-cancelamento/"

// A file sent to storage: the name shown (the cleaned file name), the stored name (the server's time
// "yymmddhhnnsszzz", "-", the cleaned name) and the size as text.
struct ArquivoEnviado {
    QString nmExibido;
    QString nmArquivo;
    QString dsTamanho;
};

// Each takes the storage to use (screens hand the program's own).
// Sends a local file to the bucket under `pasta` with a stored name taken from the storage's clock. False
// when the storage refused it or the file could not be read; a storage out of reach throws.
bool EnviaArquivoContrato(net::TArmazenamento armazenamento, const QString &pasta, const QString &caminho,
                          ArquivoEnviado &enviado);
// Deletes the stored object `pasta` + `nmArquivo`. False when the storage refused; out of reach throws.
bool ExcluiArquivoContrato(net::TArmazenamento armazenamento, const QString &pasta, const QString &nmArquivo);
// Downloads the stored object into `destino`; false when it could not.
bool BaixaArquivoContrato(net::TArmazenamento armazenamento, const QString &pasta, const QString &nmArquivo,
                          const QString &destino);

// The shown part of a stored name (without its 16-character time prefix).
QString NomeExibidoDoArquivo(const QString &nmArquivo);

} // namespace contrato
