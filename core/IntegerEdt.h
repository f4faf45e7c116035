#pragma once
#include <QLineEdit>

// Edit for whole numbers. Valor always holds the last valid number; any other text typed is
// replaced by it at once ("-" alone is let through while a negative number is being typed).
class TIntegerEdt : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int Valor READ Valor WRITE setValor)
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setAlignment)
public:
    explicit TIntegerEdt(QWidget *parent = nullptr);
    int Valor() const { return FValor; }
    void setValor(int v);
signals:
    void OnChange();
protected:
    void focusOutEvent(QFocusEvent *e) override;
private:
    void Change();
    int FValor = 0;
    bool m_ajustando = false;
};
