#pragma once
// The branches' picture collections (acervo) in their own bucket, object key idFilial/urlArquivo: the
// pictures' rows and their files kept together. An inclusion uploads and then writes the row (a refused
// row takes the upload back); a replacement uploads the new picture, rewrites the row and removes the old
// object after the commit (a failure removes the new one); a removal commits the row's deletion only once
// the object is gone.
#include "core/net/Armazenamento.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace acervo {

struct LinhaAcervo {
    int idRegistro = 0;
    QString nmArquivo;      // the stored name without its stamp
    QString nmTipoAcervo;
    QDateTime dtRegistro;
    QString nmLogin;
    QString dsMedida;
    bool flAtivo = true;
    QString urlArquivo;
};

// The pictures of a branch, newest first.
QList<LinhaAcervo> ListaDaFilial(int idFilial);

class TAcervo {
public:
    explicit TAcervo(net::TArmazenamento armazenamento);

    const net::TArmazenamento::TLocalNaNuvem &LocalNaNuvem() const { return m_local; }
    QString Chave(int idFilial, const QString &urlArquivo) const;

    // Each throws the reason of a failure; a stored name above 150 characters throws before anything is
    // sent (NomeLongo()).
    int Inclui(int idFilial, int idTipoAcervo, const QString &arquivoLocal, const QString &dsMedida,
               const QString &dsObservacao, const QDateTime &servidor);
    void Substitui(int idRegistro, int idFilial, const QString &urlAntigo, const QString &arquivoLocal,
                   const QDateTime &servidor);
    void Remove(int idRegistro, int idFilial, const QString &urlArquivo);
    // Downloads a picture into a local file; false when the storage refused it.
    bool Baixa(int idFilial, const QString &urlArquivo, const QString &destino);
    // The picture's bytes; false when the storage refused it (transport failures throw).
    bool Busca(int idFilial, const QString &urlArquivo, QByteArray &dados);

    static QString NomeLongo() { return QStringLiteral("Nome do Arquivo Superior a 150 caracteres"); }

private:
    QString envia(int idFilial, const QString &arquivoLocal, const QDateTime &servidor);
    net::TArmazenamento m_arm;
    net::TArmazenamento::TLocalNaNuvem m_local;
};

} // namespace acervo
