#pragma once
// The result cards of the attendant lookups: a blue caption at 12 points, a bold first data line and
// regular lines below it, 8 points, on a light blue card with a blue line along its bottom.
#include <QFont>
#include <QList>
#include <QPoint>
#include <QStyledItemDelegate>

class QListWidget;
class QListWidgetItem;

namespace telas {

constexpr int kLinhasDoCartao = Qt::UserRole + 10;   // QStringList: the data lines below the caption

struct TTextoDoCartao {
    QString texto;
    QFont fonte;
    QColor cor;
    QPoint posicao;   // top left of the text
};

class TCartaoAtendimento : public QStyledItemDelegate {
public:
    TCartaoAtendimento(int altura, QObject *parent);

    // What a card draws and where, inside the given rectangle.
    QList<TTextoDoCartao> Textos(const QRect &rect, const QString &titulo, const QStringList &linhas, const QFont &base) const;
    static QColor Fundo(bool selecionado);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int Altura;
};

// Puts the card delegate on the list (card height in pixels).
void UsaCartoes(QListWidget *lista, int altura);
QListWidgetItem *NovoCartao(QListWidget *lista, const QString &titulo, const QStringList &linhas);

} // namespace telas
