#pragma once
// The files of a payroll-loan consultation in the cloud storage under "duvuzudeduravo-consignados/": the
// HISCON statement chosen while including, the client's documents by kind and the signed contract of an
// accepted proposal. An object whose row cannot be written is removed from the storage.
#include <QDateTime>
#include <functional>
#include <QList>
#include <QString>

namespace db {
class Connection;
}
namespace net {
class TArmazenamento;
}

namespace consignado {

inline const QString PastaConsignados = QStringLiteral("duvuzudeduravo-consignados/");
constexpr int TipoHiscon = 17;

struct DocumentoConsulta {
    QString tipo, nmArquivo, dsTamanho, dsRejeicao;
    QDateTime dtEnviado;
    int idArquivo = 0;       // 0: the kind has no file yet
    int flValido = -1;       // -1 not examined, 0 rejected, 1 validated
};
// One row per document kind offered (files joined); empty at 22 and 15 days after 21 (`agora`: the server's moment).
QList<DocumentoConsulta> DocumentosDaConsulta(int idConsulta, int idStatus, const QDateTime &agora,
                                              db::Connection *c = nullptr);

// Every failure throws std::runtime_error with the text to show.
class TArquivosConsulta {
public:
    explicit TArquivosConsulta(net::TArmazenamento &armazenamento, db::Connection *c = nullptr)
        : m_arm(armazenamento), m_conn(c) {}

    struct Enviado {
        QString nmArquivo, dsTamanho;
    };
    // Uploads the HISCON file chosen while including; nothing is registered yet.
    Enviado EnviaHiscon(const QString &arquivoLocal);
    // After the insert: its row; a failure removes the object.
    void RegistraHiscon(int idConsulta, const Enviado &e);
    // The include was cancelled: the uploaded object goes.
    void DescartaHiscon(const Enviado &e);
    // A document of a kind; the server writes the status moves. The row's key.
    int AnexaDocumento(int idConsulta, int idTipoDocumento, const QString &arquivoLocal);
    // The signed contract of a proposal (the consultation goes to 17).
    int AnexaContrato(int idContrato, const QString &arquivoLocal);
    // Downloads an object name into the local path.
    void Baixa(const QString &nmArquivo, const QString &arquivoLocal);

private:
    Enviado envia(const QString &arquivoLocal, const QString &falha);
    int registra(const Enviado &e, const std::function<int()> &grava);
    net::TArmazenamento &m_arm;
    db::Connection *m_conn;
};

} // namespace consignado
