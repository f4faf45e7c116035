#pragma once
#include <QString>
#include <QVector>

class QWidget;

// What the program knows about a screen besides its code: the window caption, the code of its menu
// item, the code of the form and the codes of its include, alter and delete buttons. The menu tree
// and the screens read their codes from this one table.
struct MetadadosTela {
    QString classe;
    QString titulo;       // window caption; empty: the screen sets its own
    int menu = 0;         // code of the menu item that opens it
    int tela = 0;         // code of the form (its Tag)
    int inclui = 0;       // codes of the toolbar buttons tbtInclui, tbtAltera, tbtExclui
    int altera = 0;
    int exclui = 0;
};

const QVector<MetadadosTela> &TabelaDeTelas();
// The screen's row, nullptr when the class is not in the table.
const MetadadosTela *MetadadosDaTela(const QString &classe);
// The form code of the screen (its row's `tela`), so a screen that checks another's code names it by
// its class; 0 when the class is not in the table.
int CodigoDaTela(const QString &classe);

// Gives a screen its caption and codes from the table, found by the screen's class name (call it in
// the constructor of the class itself, where the class name is already the final one). A screen not
// named yet is named after its class without the leading T. Returns false when the class is not in
// the table.
bool AplicaMetadados(QWidget *tela);
