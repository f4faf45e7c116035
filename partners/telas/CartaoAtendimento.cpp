/*
 * Draws the rows of a list as cards of one fixed height. NovoCartao stores the caption as the
 * item's display text and the data lines under kLinhasDoCartao; paint reads both back, has Textos
 * work out font, colour and place of each text, and only draws the result. The data lines show
 * only on a list that went through UsaCartoes, because Qt's default delegate does not know that
 * role.
 */
#include "partners/telas/CartaoAtendimento.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>

namespace telas {

TCartaoAtendimento::TCartaoAtendimento(int altura, QObject *parent) : QStyledItemDelegate(parent), Altura(altura) {}

QColor TCartaoAtendimento::Fundo(bool selecionado)
{
    return selecionado ? QColor(135, 206, 235) : QColor(202, 223, 247);
}

QList<TTextoDoCartao> TCartaoAtendimento::Textos(const QRect &rect, const QString &titulo, const QStringList &linhas,
                                                 const QFont &base) const
{
    QFont fTitulo = base;
    fTitulo.setPointSize(12);
    fTitulo.setBold(false);
    QFont fNegrito = base;
    fNegrito.setPointSize(8);
    fNegrito.setBold(true);
    QFont fNormal = fNegrito;
    fNormal.setBold(false);
    const int h = QFontMetrics(fTitulo).height();
    const int g = QFontMetrics(fNegrito).height();
    QList<TTextoDoCartao> r;
    r.append({titulo, fTitulo, Qt::blue, QPoint(rect.left() + 8, rect.top() + 8)});
    // Line i starts at h + 10 + i * (g + 2) below the card's top: with h = 20 and g = 13 the lines
    // start at 30, 45 and 60.
    for (int i = 0; i < linhas.size(); ++i)
        r.append({linhas[i], i == 0 ? fNegrito : fNormal, Qt::black, QPoint(rect.left() + 8, rect.top() + h + i * g + 10 + 2 * i)});
    return r;
}

void TCartaoAtendimento::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    // Focus counts as selection, so the current row is highlighted even when it is not selected.
    const bool marcado = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    painter->fillRect(option.rect, Fundo(marcado));
    painter->setPen(Qt::blue);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    for (const TTextoDoCartao &t : Textos(option.rect, index.data(Qt::DisplayRole).toString(),
                                          index.data(kLinhasDoCartao).toStringList(), option.font)) {
        painter->setFont(t.fonte);
        painter->setPen(t.cor);
        // The box runs from the text's corner to the card's far corner, so a long line is clipped
        // at the card's edge instead of running over its neighbours.
        const QRect caixa(t.posicao, QPoint(option.rect.right(), option.rect.bottom()));
        painter->drawText(caixa, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t.texto);
    }
    painter->restore();
}

QSize TCartaoAtendimento::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The height ignores how many data lines there are; a caller with more lines must pass a
    // larger height to UsaCartoes.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), Altura);
}

void UsaCartoes(QListWidget *lista, int altura)
{
    lista->setItemDelegate(new TCartaoAtendimento(altura, lista));
    // The view may measure one item and reuse the size, which holds because sizeHint gives every
    // card the same height.
    lista->setUniformItemSizes(true);
}

QListWidgetItem *NovoCartao(QListWidget *lista, const QString &titulo, const QStringList &linhas)
{
    auto *it = new QListWidgetItem(titulo, lista);
    it->setData(kLinhasDoCartao, linhas);
    return it;
}

} // namespace telas
