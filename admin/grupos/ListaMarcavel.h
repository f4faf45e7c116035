#pragma once
#include <QColor>
#include <QList>
#include <QStringList>
#include <QTreeWidget>

class TGeral;

// A list view with check boxes whose rows keep an integer key; checked rows are drawn bold in the
// given colour (the system's; an invalid one keeps the text colour). Used by the assignment and
// access-list screens.
class TListaMarcavel : public QTreeWidget {
    Q_OBJECT
public:
    TListaMarcavel(const QStringList &colunas, const QList<int> &larguras, const QColor &corDestaque,
                   QWidget *parent = nullptr);

    QTreeWidgetItem *Adiciona(int chave, const QStringList &textos, bool marcado);
    static int Chave(const QTreeWidgetItem *item);
    // Keys of the checked rows from the top, and (key, checked) of every row.
    QList<int> Marcados() const;
    QList<QPair<int, bool>> Estados() const;
    void MarcaTodos(bool marcado);
    bool Marcado(int linha) const;
    void Marca(int linha, bool marcado);
    int Linhas() const { return topLevelItemCount(); }

    // Without checks the list only shows rows (the group lists); the current row is bold.
    void SemMarcas();

private:
    void destaca(QTreeWidgetItem *item);
    bool m_comMarcas = true;
    QColor m_corDestaque;
};

// Re-reads the logged user's granted and denied codes into the context and applies them to the main
// window (the top-level window that holds the MDI area), after a screen changed permissions.
void ReaplicaPermissoesDoUsuario(TGeral &contexto);
