/*
 * Creates a screen by name, lets the caller prepare it, runs it modally and turns its result into
 * a key.
 */
#include "core/Seletor.h"
#include "core/Geral.h"
#include "core/Telas.h"
#include "core/frmCad_SP.h"
#include "core/ui/Avisos.h"

#include <QPointer>
#include <QWidget>

int AbreSeletor(const QString &classe, QWidget *origem, bool consulta, const std::function<void(QWidget *)> &prepara)
{
    QWidget *w = Telas::cria(classe);
    if (!w) {
        TAvisos::Programa().Erro(QStringLiteral("A tela %1 não está disponível nesta versão.").arg(classe));
        return 0;
    }
    if (prepara)
        prepara(w);
    const QPoint p = origem ? origem->mapToGlobal(QPoint(25, 25)) : QPoint(25, 25);
    // A registration picker answers OK with its chosen record (it is released only later).
    QPointer<TfrmCad_SP> picker = qobject_cast<TfrmCad_SP *>(w);
    // Only result 1 counts as a choice. The pointer is null when the screen is not a TfrmCad_SP or
    // was destroyed meanwhile; both give 0.
    if (TGeral::MostraFormSP(w, true, consulta, p.x(), p.y()) != 1 || !picker)
        return 0;
    return picker->ChaveID;
}
