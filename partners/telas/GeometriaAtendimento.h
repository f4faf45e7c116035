#pragma once
// The attendant lookups keep their position, size and panel sizes in the settings file, one section each.
#include <QString>

class QSplitter;
class QWidget;
class TIniFile;

namespace telas {

// form is the lookup itself, janela what holds it (the form or its MDI frame), direita the result panel.
void LeGeometria(const TIniFile *ini, const QString &secao, QWidget *form, QWidget *janela, QSplitter *divisor, QSplitter *esquerda,
                 QWidget *direita);
void GravaGeometria(TIniFile *ini, const QString &secao, const QWidget *janela, const QSplitter *divisor, const QSplitter *esquerda,
                    const QWidget *direita);

} // namespace telas
