#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;

// A caption and its line edit as one piece: the label is the edit's buddy (its mnemonic focuses the
// edit), beside it or above it. The edit carries the object name given, so a screen's tests find it
// as before; the longest text and an input mask are optional.
class TEdicaoRotulada : public QWidget {
    Q_OBJECT
public:
    TEdicaoRotulada(const QString &nome, const QString &rotulo, QWidget *parent, int tamanhoMaximo = 0,
                    const QString &mascara = QString(), Qt::Orientation disposicao = Qt::Horizontal);

    QLabel *Rotulo;
    QLineEdit *Edit;

    QString text() const;
    void setText(const QString &texto);
};
