#include "partners/telas/GeometriaAtendimento.h"

#include "core/util/IniFile.h"

#include <QSplitter>
#include <QWidget>

namespace telas {

void LeGeometria(const TIniFile *ini, const QString &secao, QWidget *janela, QSplitter *divisor, QSplitter *esquerda)
{
    if (!ini)
        return;
    janela->move(ini->ReadInteger(secao, QStringLiteral("Form_Left"), 0), ini->ReadInteger(secao, QStringLiteral("Form_Top"), 0));
    janela->resize(ini->ReadInteger(secao, QStringLiteral("Form_Width"), 830), ini->ReadInteger(secao, QStringLiteral("Form_Height"), 547));
    const int esq = qMax(193, ini->ReadInteger(secao, QStringLiteral("PanelEsquerda_Width"), 235));
    divisor->setSizes({esq, ini->ReadInteger(secao, QStringLiteral("pnlDireita_Width"), 592)});
    const int topo = qMax(129, ini->ReadInteger(secao, QStringLiteral("PanelEsquerdaTopo_Height"), 129));
    esquerda->setSizes({topo, qMax(1, esquerda->height() - topo)});
}

void GravaGeometria(TIniFile *ini, const QString &secao, const QWidget *janela, const QSplitter *divisor, const QSplitter *esquerda)
{
    if (!ini)
        return;
    ini->WriteInteger(secao, QStringLiteral("Form_Left"), janela->x());
    ini->WriteInteger(secao, QStringLiteral("Form_Top"), janela->y());
    ini->WriteInteger(secao, QStringLiteral("Form_Width"), janela->width());
    ini->WriteInteger(secao, QStringLiteral("Form_Height"), janela->height());
    ini->WriteInteger(secao, QStringLiteral("PanelEsquerda_Width"), divisor->sizes().value(0));
    ini->WriteInteger(secao, QStringLiteral("PanelEsquerdaTopo_Height"), esquerda->sizes().value(0));
    ini->WriteInteger(secao, QStringLiteral("pnlDireita_Width"), divisor->sizes().value(1));
    ini->WriteInteger(secao, QStringLiteral("pnlDireita_Height"), esquerda->height());
}

} // namespace telas
