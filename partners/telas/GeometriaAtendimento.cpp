/*
 * Carries a lookup's window position, window size and panel sizes between its widgets and one
 * section of the settings file. GravaGeometria writes the keys that LeGeometria reads, so a key
 * renamed in one must be renamed in the other. With no settings file both do nothing. Reading goes
 * from the outside in, window first and splitters next, and then corrects the window's height from
 * the stored height of the result panel.
 */
#include "partners/telas/GeometriaAtendimento.h"

#include "core/util/IniFile.h"

#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QWidget>

namespace telas {

void LeGeometria(const TIniFile *ini, const QString &secao, QWidget *form, QWidget *janela, QSplitter *divisor, QSplitter *esquerda,
                 QWidget *direita)
{
    if (!ini)
        return;
    janela->move(ini->ReadInteger(secao, QStringLiteral("Form_Left"), 0), ini->ReadInteger(secao, QStringLiteral("Form_Top"), 0));
    janela->resize(ini->ReadInteger(secao, QStringLiteral("Form_Width"), 830), ini->ReadInteger(secao, QStringLiteral("Form_Height"), 547));
    // The floor holds for stored values too: a stored 100 becomes 193, while a missing key gives
    // 235.
    const int esq = qMax(193, ini->ReadInteger(secao, QStringLiteral("PanelEsquerda_Width"), 235));
    divisor->setSizes({esq, ini->ReadInteger(secao, QStringLiteral("pnlDireita_Width"), 592)});
    const int topo = qMax(129, ini->ReadInteger(secao, QStringLiteral("PanelEsquerdaTopo_Height"), 129));
    // The lower pane gets what is left of the height, but at least 1, since a splitter collapses a
    // pane of size 0.
    esquerda->setSizes({topo, qMax(1, esquerda->height() - topo)});
    // The result panel fills the window's height: a stored panel height that differs from what the
    // window gives it grows or shrinks the window by the difference, within the screen.
    const QString chave = QStringLiteral("pnlDireita_Height");
    if (!ini->ValueExists(secao, chave) || !form->layout())
        return;
    // Applies the pending layout now, so that the panel height read next follows from the resize
    // above.
    form->layout()->activate();
    const int atual = direita->height();
    const int alvo = ini->ReadInteger(secao, chave, 506);
    if (atual <= 0 || alvo <= 0 || alvo == atual)
        return;
    // With a window of 547, a panel of 480 and a stored 506, the window becomes 547 + 506 - 480 =
    // 573.
    int altura = janela->height() + alvo - atual;
    if (const QScreen *tela = janela->screen())
        altura = qMin(altura, tela->availableGeometry().height());
    // The minimum height is applied last and so wins over the screen limit.
    janela->resize(janela->width(), qMax(altura, janela->minimumSizeHint().height()));
    form->layout()->activate();
}

void GravaGeometria(TIniFile *ini, const QString &secao, const QWidget *janela, const QSplitter *divisor, const QSplitter *esquerda,
                    const QWidget *direita)
{
    if (!ini)
        return;
    ini->WriteInteger(secao, QStringLiteral("Form_Left"), janela->x());
    ini->WriteInteger(secao, QStringLiteral("Form_Top"), janela->y());
    ini->WriteInteger(secao, QStringLiteral("Form_Width"), janela->width());
    ini->WriteInteger(secao, QStringLiteral("Form_Height"), janela->height());
    // value(0) yields 0 if the splitter has no such pane; on reading, the floor raises it again.
    ini->WriteInteger(secao, QStringLiteral("PanelEsquerda_Width"), divisor->sizes().value(0));
    ini->WriteInteger(secao, QStringLiteral("PanelEsquerdaTopo_Height"), esquerda->sizes().value(0));
    ini->WriteInteger(secao, QStringLiteral("pnlDireita_Width"), divisor->sizes().value(1));
    ini->WriteInteger(secao, QStringLiteral("pnlDireita_Height"), direita->height());
}

} // namespace telas
