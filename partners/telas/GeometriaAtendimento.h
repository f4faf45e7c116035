#pragma once
// The attendant lookups keep their position, size and panel sizes in the settings file, one section each.
#include <QString>

class QSplitter;
class QWidget;
class TIniFile;

namespace telas {

void LeGeometria(const TIniFile *ini, const QString &secao, QWidget *janela, QSplitter *divisor, QSplitter *esquerda);
void GravaGeometria(TIniFile *ini, const QString &secao, const QWidget *janela, const QSplitter *divisor, const QSplitter *esquerda);

} // namespace telas
