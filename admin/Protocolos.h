#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db { class Query; }
class TSessaoUsuario;

// Where protocol attachments are kept: objects by key.
class TArmazenamentoAnexos {
public:
    virtual ~TArmazenamentoAnexos() = default;
    // Each answers false when the service refuses and throws when it cannot be reached.
    virtual bool Envia(const QString &arquivoLocal, const QString &chave) = 0;
    virtual bool Baixa(const QString &chave, const QString &arquivoLocal) = 0;
    virtual bool Exclui(const QString &chave) = 0;
};

// The group's bucket of the cloud storage, with the keys and address of the settings.
class TArmazenamentoS3 : public TArmazenamentoAnexos {
public:
    bool Envia(const QString &arquivoLocal, const QString &chave) override;
    bool Baixa(const QString &chave, const QString &arquivoLocal) override;
    bool Exclui(const QString &chave) override;
};

// The storage the protocol screens use (the cloud storage unless a test put another in place).
TArmazenamentoAnexos &ArmazenamentoProtocolos();
void DefineArmazenamentoProtocolos(std::unique_ptr<TArmazenamentoAnexos> a);

// Attachment item of the protocol screens.
class TAnexo {
public:
    int idArquivoProtocolo = 0;
    int idProtocolo = 0;
    QString nmArquivo;
    QString nmArquivoSemAData;
    QString dsTamanho;
    QString dsUrl;
};

// Stored name of an attachment: the upload moment as twelve digits, a hyphen and the cleaned file name.
QString NomeArquivoProtocolo(const QDateTime &momento, const QString &caminho);
QString NomeArquivoSemAData(const QString &nmArquivo);
QString ChaveAnexoProtocolo(const QString &nmArquivo);

// Uploads each file and records it; the first failure throws (files already sent stay recorded).
void AnexaArquivosProtocolo(const TSessaoUsuario &sessao, int idProtocolo, const QStringList &arquivos,
                            const std::function<void(const QString &)> &aoEnviar = {});
// Removes an attachment: its row and its object go together or neither does. Throws on failure.
void ExcluiAnexoProtocolo(const TAnexo &anexo);
// Downloads an attachment into the folder under its stored name and returns that file; throws on failure.
QString BaixaAnexoProtocolo(const TAnexo &anexo, const QString &pasta);

// Requester's answers to a concluded or rejected protocol. Approve and reprove change the statuses
// and write the history entry in one transaction.
void AprovaProtocolo(const TSessaoUsuario &sessao, int idProtocolo);
void ReprovaProtocolo(const TSessaoUsuario &sessao, int idProtocolo, const QString &motivo);
void MarcaRejeicaoLida(int idProtocolo);
// Protocols of the user waiting for his answer, newest first.
void AbreProtocolosConcluidosOuRejeitados(db::Query &qry, int idUsuario);
// Records that the user saw his protocols concluded without approval, so they stop reappearing.
void RegistraConclusaoVista(int idProtocolo, int idUsuario);
