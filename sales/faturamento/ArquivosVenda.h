#pragma once
// The files attached to a sale: contract forms and probatory documents kept in the cloud storage under
// "pre-contrato/", one comArquivoVenda row each; older rows hold a web address instead.
#include <QList>
#include <QString>

#include "core/SessaoUsuario.h"

namespace db { class Connection; }
namespace net { class TArmazenamento; }

namespace venda {

namespace op {
constexpr int BaixarAnexo = 109000256;
}

inline const QString PastaAnexosVenda = QStringLiteral("pre-contrato/");

struct ArquivoVenda {
    int idArquivoVenda = 0;
    QString nmArquivo;             // as stored: key without the folder, or a web address
    QString nmExibido;             // what the list shows and the download names the file
    QString dsTamanho;
    QString nmTipoArquivo;
};

// The name shown for a stored name: the last segment of a web address, else without the 16-character
// time-stamp prefix.
QString NomeExibidoAnexo(const QString &nmArquivo);
// The sale's contract forms (flFicha) or probatory documents, by stored name.
QList<ArquivoVenda> ArquivosDaVenda(int idVenda, bool flFicha, db::Connection *c = nullptr);

struct TipoArquivo {
    int idTipoArquivo = 0;
    QString nmTipoArquivo;
};
QList<TipoArquivo> TiposDeArquivo();

// Every refusal or failure throws std::runtime_error with the text to show.
class TArquivosVenda {
public:
    TArquivosVenda(const TSessaoUsuario &sessao, net::TArmazenamento &armazenamento, db::Connection *c = nullptr);

    // Uploads the file and writes its row; a failed row insert removes the uploaded object. The row's key.
    int Anexa(int idVenda, const QString &arquivoLocal, bool flFicha, int idTipoArquivo);
    // Downloads into `pasta` under the shown name (109000256 required); the local file's path.
    QString Baixa(const ArquivoVenda &a, const QString &pasta);
    // Removes the file: an "https" row only loses its row; otherwise the object first, then the row.
    void Exclui(int idVenda, const ArquivoVenda &a);

private:
    bool atendida(int idVenda);
    const TSessaoUsuario &m_sessao;
    net::TArmazenamento &m_arm;
    db::Connection *m_conn;
};

} // namespace venda
