/*
 * Finds the waiting-period rule for a person's age, turns a rule into a date and removes a rule.
 * Removal counts the uses first and, if there are some, moves them to a substitute before the
 * delete, all in one transaction.
 */
#include "contracts/tipos/Carencias.h"

#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

namespace tipos {

// The age band includes both ends. Where bands overlap, the lowest idCarencia wins. A null regra
// just asks whether a rule exists, and on false it is left untouched.
bool RetornaCarenciaPorIdade(int idTipoContrato, int idServico, const QDate &dtNascimento, const QDate &hoje,
                             RegraCarencia *regra)
{
    if (!dtNascimento.isValid())
        return false;
    auto q = db::NovaQuery(QStringLiteral(
        "select idCarencia, qtDiasCarencia, qtDiasCarenciaAposAdesao from cntCarencia"
        " where idTipoContrato = :t and idServico = :s and fnCalculaIdade(:n, :h) between nrIdadeDe and nrIdadeAte"
        " order by idCarencia limit 1"),
        nullptr,
        {{QStringLiteral("t"), idTipoContrato}, {QStringLiteral("s"), idServico}, {QStringLiteral("n"), dtNascimento},
         {QStringLiteral("h"), hoje}});
    if (q->isEmpty())
        return false;
    if (regra) {
        regra->idCarencia = q->fieldByName(QStringLiteral("idCarencia")).asInteger();
        regra->qtDiasCarencia = q->fieldByName(QStringLiteral("qtDiasCarencia")).asInteger();
        regra->qtDiasCarenciaAposAdesao = q->fieldByName(QStringLiteral("qtDiasCarenciaAposAdesao")).asInteger();
    }
    return true;
}

// An adhesion on 10 March with the service's on 1 March and 30 after-adhesion days gives 9 April.
// Equal dates, or an invalid service date, use qtDiasCarencia.
QDate DataCarencia(const RegraCarencia &r, const QDate &adesao, const QDate &adesaoServico)
{
    const bool apos = adesaoServico.isValid() && adesao > adesaoServico;
    return adesao.addDays(apos ? r.qtDiasCarenciaAposAdesao : r.qtDiasCarencia);
}

int UsosDaCarencia(int idCarencia)
{
    return db::Volte(QStringLiteral("select (select count(*) from cntContrato where idCarencia = :c)"
                                    "     + (select count(*) from cntDependente where idCarencia = :c)"
                                    "     + (select count(*) from cntAdesoesServicoCliente where idCarencia = :c) as qtCarencia"),
                     QStringLiteral("qtCarencia"), {{QStringLiteral("c"), idCarencia}}, 0)
        .toInt();
}

bool RemoveCarencia(int idCarencia, const std::function<int()> &escolheSubstituta)
{
    db::Transaction tr(*db::mainConnection());
    if (UsosDaCarencia(idCarencia) > 0) {
        const int fica = escolheSubstituta ? escolheSubstituta() : 0;
        // Leaves before the commit with nothing written. An unset callback counts as a cancelled
        // choice.
        if (fica <= 0)
            return false;
        db::executaProc(QStringLiteral("spSubstituiCarencia"),
                        {{QStringLiteral("idCarenciaSai"), idCarencia},
                         {QStringLiteral("idCarenciaFica"), fica},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    }
    db::executaProc(QStringLiteral("SPDcntCarencia"),
                    {{QStringLiteral("idCarencia"), idCarencia}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    tr.commit();
    return true;
}

} // namespace tipos
