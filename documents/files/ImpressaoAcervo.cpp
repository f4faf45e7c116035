/*
 * Lists the active collection pictures of the branches a user may see, copies them from storage
 * into a local folder and serves them as report rows held in memory. BaixaFotos calls
 * FotosParaImprimir first, fetches each picture, then sorts what arrived; its result is the kind
 * of list LinhasDoAcervo is built on. The rows and their stored names travel in two lists matched
 * by index, so neither may be reordered before the fetch ends.
 */
#include "documents/files/ImpressaoAcervo.h"
#include "documents/files/Acervo.h"
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>

namespace acervo {

QList<FotoDoAcervo> FotosParaImprimir(const FiltroImpressaoAcervo &f, QList<QString> &urls)
{
    // The join on segVisibilidadeFilial limits the rows to the user's branches even when the three
    // filter lists are empty.
    db::ConsultaMontada c(QStringLiteral(
        "select F.idRegional, F.idFilial, F.nmFilial, A.urlArquivo, A.dsMedida, T.nmTipoAcervo"
        "  from tbgFilialAcervo A"
        "  join tbgFilial F on F.idFilial = A.idFilial"
        "  join tbgTipoAcervo T on T.idTipoAcervo = A.idTipoAcervo"
        "  join segVisibilidadeFilial V on V.idFilial = F.idFilial and V.idUsuario = :usu"
        " where A.flAtivo"));
    c.valor(QStringLiteral("usu"), f.idUsuario);
    c.lista(QStringLiteral("F.idRegional"), QStringLiteral("reg"), f.regionais)
        .lista(QStringLiteral("F.idFilialAdministrativa"), QStringLiteral("fa"), f.filiaisAdm)
        .lista(QStringLiteral("F.idFilial"), QStringLiteral("fil"), f.filiais);
    db::Query q(db::mainConnection());
    c.abre(q, QStringLiteral(" order by F.idFilial, A.idRegistro"));
    QList<FotoDoAcervo> fotos;
    // Emptied first so that urls[i] belongs to fotos[i] even if the caller passes a used list.
    urls.clear();
    for (q.first(); !q.eof(); q.next()) {
        FotoDoAcervo foto;
        foto.idFilial = q.fieldByName(QStringLiteral("idFilial")).asInteger();
        foto.nmFilial = q.fieldByName(QStringLiteral("nmFilial")).asString().trimmed();
        foto.dsMedida = q.fieldByName(QStringLiteral("dsMedida")).asString();
        foto.nmTipoAcervo = q.fieldByName(QStringLiteral("nmTipoAcervo")).asString().trimmed();
        fotos << foto;
        urls << q.fieldByName(QStringLiteral("urlArquivo")).asString();
    }
    return fotos;
}

QList<FotoDoAcervo> BaixaFotos(TAcervo &acervo, const FiltroImpressaoAcervo &f, const QString &pasta, QStringList &faltando)
{
    QList<QString> urls;
    const QList<FotoDoAcervo> todas = FotosParaImprimir(f, urls);
    QList<FotoDoAcervo> baixadas;
    faltando.clear();
    for (int i = 0; i < todas.size(); ++i) {
        QByteArray dados;
        bool ok = false;
        // A failed fetch, by false or by exception, costs only that picture: its key goes to
        // `faltando` and the loop goes on.
        try {
            ok = acervo.Busca(todas[i].idFilial, urls[i], dados);
        } catch (const std::exception &) {
            ok = false;
        }
        if (!ok) {
            faltando << acervo.Chave(todas[i].idFilial, urls[i]);
            continue;
        }
        // One file per picture: the branch and the stored name (which holds no folder).
        FotoDoAcervo foto = todas[i];
        // Branch 12 with stored name "a.jpg" becomes "12-a.jpg", so equal names in two branches do
        // not overwrite each other.
        foto.URL = QDir(pasta).filePath(QString::number(foto.idFilial) + QLatin1Char('-') + urls[i]);
        // QSaveFile puts the file under its final name only at commit. A failure here ends the
        // whole run with an exception, unlike a failed fetch.
        QSaveFile arq(foto.URL);
        if (!arq.open(QIODevice::WriteOnly) || arq.write(dados) != dados.size() || !arq.commit())
            throw std::runtime_error(QStringLiteral("ERRO: a pasta temporária para visualização de arquivos não existe.").toStdString());
        baixadas << foto;
    }
    // Being stable, the sort keeps the query's order by branch and record among equal names.
    std::stable_sort(baixadas.begin(), baixadas.end(),
                     [](const FotoDoAcervo &a, const FotoDoAcervo &b) { return a.nmFilial < b.nmFilial; });
    return baixadas;
}

LinhasDoAcervo::LinhasDoAcervo(QList<FotoDoAcervo> fotos) : m_fotos(std::move(fotos)) {}

int LinhasDoAcervo::fieldIndex(const QString &name)
{
    static const QStringList campos = {QStringLiteral("idfilial"), QStringLiteral("nmfilial"), QStringLiteral("dsmedida"),
                                       QStringLiteral("nmtipoacervo"), QStringLiteral("url")};
    // The position in this list is the column number that value() switches on, so both must change
    // together; an unknown name gives -1, which value() answers with an invalid QVariant.
    return campos.indexOf(name.toLower());
}

bool LinhasDoAcervo::seek(int row)
{
    // A refused row leaves the current one unchanged.
    if (row < 0 || row >= m_fotos.size())
        return false;
    m_row = row;
    return true;
}

QVariant LinhasDoAcervo::value(int col) const
{
    if (m_row < 0 || m_row >= m_fotos.size())
        return QVariant();
    const FotoDoAcervo &f = m_fotos.at(m_row);
    switch (col) {
    case 0: return f.idFilial;
    case 1: return f.nmFilial;
    case 2: return f.dsMedida;
    case 3: return f.nmTipoAcervo;
    case 4: return f.URL;
    default: return QVariant();
    }
}

} // namespace acervo
