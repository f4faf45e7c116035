#pragma once
#include "core/frmBase.h"
#include <QStringList>

// "Sobre o Programa": identity, version history and the computer's branch; typing "tag" right after
// opening exports the operation codes of the main window's menu items.
class TfrmSobre : public TfrmSimplesBase {
    Q_OBJECT
public:
    explicit TfrmSobre(QWidget *parent = nullptr);
    QLabel *img1, *lblPrograma, *lblDsSistema, *lblVersao, *lblCopyright, *lblFilial;
    QTextEdit *redVersoes;
    QPushButton *Button1;
    QString Lista;

    // "LISTA DE TAGS DA JANELA PRINCIPAL": one line per menu item of the window (hint, " - ", tab, code):
    // the menu bar's items, each followed by its submenus' items, then the popup menus' items.
    static QStringList ListaDeTags(QWidget *janela);
    // The active versions, newest first, as (version, notes).
    static QList<QPair<QString, QString>> HistoricoDeVersoes();
    // Characters typed since showing; true when they make "tag" (the export then runs).
    bool Digitado(const QString &texto);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
};
