#pragma once
#include <QApplication>
#include <QIcon>

class QTranslator;

// The application object: shows any exception that escapes an event handler in an error box
// ("ACONTECEU UM ERRO: " and the text) instead of ending the program.
class TAplicacao : public QApplication {
public:
    TAplicacao(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    static void MostraErro(const QString &texto);

    // The program's icon, drawn at the sizes window frames and task bars ask for.
    static QIcon IconeDoPrograma();
    // Qt's own dialogs (files, colours, printing) in Brazilian Portuguese: installs Qt's translation from
    // its translations folder. The translator belongs to the application; null when the file is missing.
    static QTranslator *CarregaTraducoesQt();
    // What every window of the program shares: the icon and the translations above.
    static void PreparaJanelas();
};
