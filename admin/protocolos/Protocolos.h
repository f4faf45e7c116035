#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db { class Query; }
class TServicosPrograma;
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

// The group's bucket of the cloud storage, with the keys and address of the program's settings.
class TArmazenamentoS3 : public TArmazenamentoAnexos {
public:
    explicit TArmazenamentoS3(TServicosPrograma &servicos) : m_servicos(servicos) {}
    bool Envia(const QString &arquivoLocal, const QString &chave) override;
    bool Baixa(const QString &chave, const QString &arquivoLocal) override;
    bool Exclui(const QString &chave) override;

private:
    TServicosPrograma &m_servicos;
};

// The attachments travel through the cloud storage of the program's services unless a test put
// another storage in place (nullptr gives the cloud back).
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
void AnexaArquivosProtocolo(const TSessaoUsuario &sessao, TServicosPrograma &servicos, int idProtocolo,
                            const QStringList &arquivos, const std::function<void(const QString &)> &aoEnviar = {});
// Removes an attachment: its row and its object go together or neither does. Throws on failure.
void ExcluiAnexoProtocolo(TServicosPrograma &servicos, const TAnexo &anexo);
// Downloads an attachment into the folder under its stored name and returns that file; throws on failure.
QString BaixaAnexoProtocolo(TServicosPrograma &servicos, const TAnexo &anexo, const QString &pasta);

// Requester's answers to a concluded or rejected protocol. Approve and reprove change the statuses
// and write the history entry in one transaction.
void AprovaProtocolo(const TSessaoUsuario &sessao, int idProtocolo);
void ReprovaProtocolo(const TSessaoUsuario &sessao, int idProtocolo, const QString &motivo);
void MarcaRejeicaoLida(int idProtocolo);
// Protocols of the user waiting for his answer, newest first.
void AbreProtocolosConcluidosOuRejeitados(db::Query &qry, int idUsuario);
// Records that the user saw his protocols concluded without approval, so they stop reappearing.
void RegistraConclusaoVista(int idProtocolo, int idUsuario);
