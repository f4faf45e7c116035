#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

// A key picked in another registry: a read-only text that shows the chosen row, the "..." button
// that asks for the picker, and the key itself. Emptying the text (a screen's Limpa) drops the key.
class TEscolhaCadastro : public QWidget {
    Q_OBJECT
public:
    explicit TEscolhaCadastro(const QString &nome, QWidget *parent = nullptr);

    QLineEdit *Texto;
    QToolButton *Botao;

    int Chave() const { return FChave; }
    // The key and the text that shows it; a key of 0 empties both.
    void DefineEscolha(int chave, const QString &texto);
    void Limpa() { DefineEscolha(0, QString()); }

signals:
    void EscolhaPedida();   // the "..." button was pressed
    void Mudou();           // the key changed

private:
    int FChave = 0;
};
