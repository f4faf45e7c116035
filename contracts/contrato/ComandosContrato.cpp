/*
 * Runs stored procedures that change a contract or its holder's data and give nothing back to the
 * caller. Each public function only picks the procedure and its input arguments; executaSo
 * completes the list, makes the call and commits. An exception from the call skips the commit and
 * reaches the caller.
 */
#include "contracts/contrato/ComandosContrato.h"
#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

namespace contrato {

namespace {

void executaSo(const QString &proc, QList<db::ArgProc> args)
{
    // Added here so that the callers list inputs only; the value that comes back is not read.
    args.append({QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out});
    db::Transaction tr(*db::mainConnection());
    db::executaProc(proc, args);
    tr.commit();
}

} // namespace

void ExcluiContrato(int idContrato)
{
    executaSo(QStringLiteral("SPDcntContrato"), {{QStringLiteral("idContrato"), idContrato}});
}

void RemoveEnriquecimento(bool contato, int idRegistro)
{
    // The same idRegistro means a different row under each procedure, so the flag and the key must
    // come from the same list.
    executaSo(contato ? QStringLiteral("SPDtbgPessoaContatos") : QStringLiteral("SPDtbgPessoaEndereco"),
              {{QStringLiteral("idRegistro"), idRegistro}});
}

void AtualizaFormaPagamento(const TSessaoUsuario &sessao, int idContrato, bool boleto, bool debito, bool recorrencia,
                            bool cobraEmCasa)
{
    // The three payment flags go exactly as received: nothing here makes them exclude one another,
    // so the caller must pass a consistent set.
    executaSo(QStringLiteral("SPUcntContratoFormaPagamento"),
              {{QStringLiteral("idContrato"), idContrato},
               {QStringLiteral("nmLoginConectado"), sessao.nmLogin},
               {QStringLiteral("flCobraEmCasa"), cobraEmCasa},
               {QStringLiteral("flGeraBoleto"), boleto},
               {QStringLiteral("flGeraDebito"), debito},
               {QStringLiteral("flGeraRecorrencia"), recorrencia}});
}

} // namespace contrato
