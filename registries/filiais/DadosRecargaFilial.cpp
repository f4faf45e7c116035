/*
 * Loads a branch's top-up settings into a plain struct and writes them back through one procedure.
 * Password texts travel in one direction only: the load brings two flags saying whether one is
 * stored, and the save sends the new texts beside separate erase flags.
 */
#include "registries/filiais/DadosRecargaFilial.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"

namespace DadosRecargaFilial {

TDadosRecargaFilial Carrega(int idFilial)
{
    TDadosRecargaFilial d;
    // The function takes the key of the row selected from tbgFilial; being a cross join, the
    // branch is found only if the function also returns a row.
    auto q = db::NovaQuery(QStringLiteral("select F.nmLojaRV, F.nmLoginRV, F.cdEstabelecimentoRT, F.cdOrigemRT, S.flSenhaRV, S.flSenhaRT"
                                          "  from tbgFilial F cross join fnFilialTemSenhasRecarga(F.idFilial) S"
                                          " where F.idFilial = :f"),
                           nullptr, {{QStringLiteral("f"), idFilial}});
    // An unknown branch gives the struct's defaults, the same as a branch with nothing filled in.
    if (q->eof())
        return d;
    d.nmLojaRV = q->fieldByName(QStringLiteral("nmLojaRV")).asString();
    d.nmLoginRV = q->fieldByName(QStringLiteral("nmLoginRV")).asString();
    d.cdEstabelecimentoRT = q->fieldByName(QStringLiteral("cdEstabelecimentoRT")).asString();
    d.cdOrigemRT = q->fieldByName(QStringLiteral("cdOrigemRT")).asString();
    d.temSenhaRV = q->fieldByName(QStringLiteral("flSenhaRV")).asBoolean();
    d.temSenhaRT = q->fieldByName(QStringLiteral("flSenhaRT")).asBoolean();
    return d;
}

void Grava(int idFilial, const TDadosRecargaFilial &d)
{
    // An empty password means "keep", so erasing one needs its own flag.
    TAcao::Proc(QStringLiteral("SPUtbgFilial_DadosRecarga"),
                {{QStringLiteral("idFilial"), idFilial},
                 {QStringLiteral("nmLojaRV"), d.nmLojaRV},
                 {QStringLiteral("nmLoginRV"), d.nmLoginRV},
                 {QStringLiteral("cdSenhaRV"), d.novaSenhaRV},
                 {QStringLiteral("flApagaSenhaRV"), d.apagaSenhaRV},
                 {QStringLiteral("cdEstabelecimentoRT"), d.cdEstabelecimentoRT},
                 {QStringLiteral("cdOrigemRT"), d.cdOrigemRT},
                 {QStringLiteral("cdSenhaRT"), d.novaSenhaRT},
                 {QStringLiteral("flApagaSenhaRT"), d.apagaSenhaRT}});
}

} // namespace DadosRecargaFilial
