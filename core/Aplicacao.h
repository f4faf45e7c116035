#pragma once
#include <QApplication>

// The application object: shows any exception that escapes an event handler in an error box
// ("ACONTECEU UM ERRO: " and the text) instead of ending the program.
class TAplicacao : public QApplication {
public:
    TAplicacao(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    static void MostraErro(const QString &texto);
};
