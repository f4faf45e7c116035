/*
 * Keeps the registered contexts in order, so that the free functions reach the newest one.
 */
#include "core/ServicosPrograma.h"

#include <QList>

namespace {
QList<TServicosPrograma *> &vivos()
{
    // Built on first use, so registration does not depend on the order of static initialisation.
    static QList<TServicosPrograma *> lista;
    return lista;
}
} // namespace

TServicosPrograma *TServicosPrograma::DoPrograma() { return vivos().isEmpty() ? nullptr : vivos().last(); }

void TServicosPrograma::Registra(TServicosPrograma *servicos)
{
    // Registering again moves a context to the end instead of listing it twice.
    vivos().removeAll(servicos);
    vivos().append(servicos);
}

void TServicosPrograma::Retira(TServicosPrograma *servicos) { vivos().removeAll(servicos); }

TIniFile *ConfiguracaoDoPrograma()
{
    TServicosPrograma *s = TServicosPrograma::DoPrograma();
    return s ? s->Configuracao() : nullptr;
}

void SalvaDiagnosticoSQL(db::Query &q, const QString &arquivo)
{
    if (TServicosPrograma *s = TServicosPrograma::DoPrograma())
        s->SalvaTextoSQL(&q, arquivo);
}
