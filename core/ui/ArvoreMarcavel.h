#pragma once
#include <QList>
#include <QSet>
#include <QStringList>
#include <QTreeWidget>
#include <QVariantMap>

class QAbstractButton;
namespace db { class Query; }

// A flat list view whose rows have a check box and a key: filled from a query (the texts of the
// columns named, the key of the key column; a Null key gives 0), read back as the checked keys.
class TArvoreMarcavel : public QTreeWidget {
    Q_OBJECT
public:
    explicit TArvoreMarcavel(QWidget *parent = nullptr, const QStringList &titulos = {});

    // Clears the list and adds every row of the open query, from its first; each row starts checked
    // when `marcada`, or as the boolean column `colunaMarca` says when it is named. A second key
    // (`chaveSecundaria`, e.g. the linked row behind a link's own key) is kept too when named.
    void Preenche(db::Query &q, const QString &chave, const QStringList &colunas, bool marcada = false,
                  const QString &colunaMarca = QString(), const QString &chaveSecundaria = QString());
    // The same over `sql` run with the bound values `params`.
    void Preenche(const QString &sql, const QVariantMap &params, const QString &chave, const QStringList &colunas,
                  bool marcada = false, const QString &colunaMarca = QString());

    int Chave(const QTreeWidgetItem *item) const;
    int ChaveSecundaria(const QTreeWidgetItem *item) const;
    // Every row's second key, from the top.
    QList<int> ChavesSecundarias() const;
    // Keys of the checked rows, from the top.
    QList<int> ChavesMarcadas() const;
    // Checks exactly the rows whose key is in `chaves`.
    void MarcaChaves(const QSet<int> &chaves);
    void MarcaTodos(bool marcado);
    // A "mark / unmark all" box: clicking it checks or unchecks every row.
    void LigaMarcarTodos(QAbstractButton *caixa);
    // The row of that key; nullptr when absent.
    QTreeWidgetItem *ItemDaChave(int chave) const;
};
