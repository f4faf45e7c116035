#pragma once
#include <QList>
#include <QString>
#include <QVector>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

// The main window's menu tree, toolbar and popups as data: caption, operation code, the screen class
// it opens (or a command of the main window, "@Name"), and whether the screen is modal.
// An item whose screen class is not registered in Telas stays hidden; a submenu with no visible
// item is hidden too.
struct ItemMenu {
    int nivel = 0;            // 0 = top menu
    QString caption;          // "-" for a separator
    int codigo = 0;           // operation code (Tag), 0 when not controlled
    QString destino;          // screen class, "@Command", or empty for a submenu
    bool modal = false;
    bool oculto = false;      // hidden submenu: its items are reached through the menu search only
    bool separador() const { return caption == QLatin1String("-"); }
    bool comando() const { return destino.startsWith(QLatin1Char('@')); }
};

struct BotaoBarra {
    QString nome;             // component name
    QString dica;             // hint
    int codigo = 0;
    QString destino;          // screen class, "@Command" or "pop..." (drops down that popup)
    bool separadorDepois = false;
};

struct Popup {
    QString nome;
    int codigo = 0;           // never applied: popups are not menu items
    QVector<ItemMenu> itens;
};

const QVector<ItemMenu> &ArvoreMenuPrincipal();
const QVector<BotaoBarra> &BotoesBarraPrincipal();
const QVector<Popup> &PopupsPrincipal();

// A command item stays visible; its screen dependency, when it has one, decides like a screen.
// The frame's commands that open a screen depend on it ("@Contrato" needs TfrmCadastroDeContrato...).
bool ItemDisponivel(const ItemMenu &item);
// The screen a command of the main window opens ("@Contrato": TfrmCadastroDeContrato); empty for a
// command that opens none.
QString TelaDoComando(const QString &destino);

// Builds the tree into the menu bar. Every action item gets its Tag, the properties "destino" and
// "modal", and is handed to "liga" to connect it. Returns the top-level menus in order.
QList<QMenu *> MontaMenuPrincipal(QMenuBar *barra, const std::function<void(QAction *, const ItemMenu &)> &liga);
void MontaItensMenu(QMenu *menu, const QVector<ItemMenu> &itens,
                    const std::function<void(QAction *, const ItemMenu &)> &liga);

// Menu search: the path of every visible action item whose path contains the text, compared with
// only the letters a..z converted to capitals. Hidden submenus are searched as well.
struct ResultadoPesquisa {
    QString caminho;          // "Cadastros -> Locais -> Estados"
    QAction *item = nullptr;
};
QList<ResultadoPesquisa> MontaListaMenus(const QList<QAction *> &nivel, const QString &texto,
                                         const QString &prefixo = QString());
QString MaiusculasAscii(const QString &s);
