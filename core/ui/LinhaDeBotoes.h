#pragma once
#include <QBoxLayout>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>

class QPushButton;

// One button of a row: its object name, its caption and, when it has one, its operation code (the
// button's Tag, checked by the screen's permissions like any other). Optionally the screen's member that
// keeps the button and what a click does.
struct BotaoDaLinha {
    QString nome;
    QString texto;
    int codigo = 0;
    QPushButton **membro = nullptr;
    std::function<void()> clique = nullptr;
};

// A row (or column) of push buttons created in order from their names and captions, children of
// `dono`. The layout goes wherever the screen puts it; Botao(name) and the index give the buttons back.
class TLinhaDeBotoes : public QBoxLayout {
    Q_OBJECT
public:
    TLinhaDeBotoes(QWidget *dono, std::initializer_list<BotaoDaLinha> botoes,
                   QBoxLayout::Direction direcao = QBoxLayout::LeftToRight);

    QPushButton *Adiciona(const BotaoDaLinha &botao);
    // The button of that object name; nullptr when the row has none.
    QPushButton *Botao(const QString &nome) const;
    QPushButton *operator[](int i) const { return Botoes.at(i); }
    int Quantidade() const { return Botoes.size(); }

private:
    QWidget *Dono;
    QList<QPushButton *> Botoes;
};
