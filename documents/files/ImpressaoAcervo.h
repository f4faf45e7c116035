#pragma once
// The print of the branches' collections: the active pictures of the chosen visible branches, each one
// fetched from the acervo bucket into a work folder; a picture that cannot be fetched is left out. The
// report's rows ("Analitico") are kept in memory, sorted by branch name.
#include "core/report/RowSource.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace acervo {

class TAcervo;

struct FiltroImpressaoAcervo {
    int idUsuario = 0;          // the branches this user may see
    QList<int> regionais, filiaisAdm, filiais;   // empty: no limit
};

struct FotoDoAcervo {
    int idFilial = 0;
    QString nmFilial, dsMedida, nmTipoAcervo;
    QString URL;                // the local copy
};

// The pictures to print (rows of the database, before any fetch).
QList<FotoDoAcervo> FotosParaImprimir(const FiltroImpressaoAcervo &f, QList<QString> &urls);
// Fetches each picture into `pasta` (which must exist); the rows of those fetched. `faltando` gets the
// keys that could not be fetched.
QList<FotoDoAcervo> BaixaFotos(TAcervo &acervo, const FiltroImpressaoAcervo &f, const QString &pasta, QStringList &faltando);

class LinhasDoAcervo : public report::RowSource {
public:
    explicit LinhasDoAcervo(QList<FotoDoAcervo> fotos);
    int fieldIndex(const QString &name) override;
    bool seek(int row) override;
    int current() const override { return m_row; }
    QVariant value(int col) const override;
    int count() const { return m_fotos.size(); }
private:
    QList<FotoDoAcervo> m_fotos;
    int m_row = 0;
};

} // namespace acervo
