#pragma once
#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;

// A titled group of radio buttons read and set by position (-1: none checked).
class TRadioGrupo : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex USER true)
public:
    TRadioGrupo(const QString &titulo, const QStringList &itens, QWidget *parent = nullptr);
    int itemIndex() const;
    void setItemIndex(int i);
    QRadioButton *botao(int i) const { return m_botoes.value(i); }
    // Lays the buttons out in `colunas` columns, filled row by row (one row of all of them by default).
    void setColunas(int colunas);
signals:
    void clicado(int indice);
private:
    QButtonGroup *m_grupo;
    QList<QRadioButton *> m_botoes;
};
