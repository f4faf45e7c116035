/*
 * Reads the management roles of a branch with their holders, offers the employees for a role, and
 * saves the holders chosen. Each role carries the old and the new holder side by side, and the
 * save works from the difference between them. When at least one differs, the same transaction
 * also stores a history of the whole list and points the branch to it.
 */
#include "registries/filiais/GestoresFilial.h"
#include "registries/comum/Rotinas.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

QList<TTipoCargoFilial> GestoresFilial::Carrega(int idFilial)
{
    db::Query q;
    // The left join keeps a role that has no holder in this branch. The loop compares a row only
    // with the last role added, so it counts on the rows of a role being adjacent; the second sort
    // key makes the lowest idTipoCargoFilial the holder kept.
    q.setSQL(QStringLiteral("select T.idTipoCargo, trim(T.nmTipoCargo) as nmTipoCargo, TF.idFuncionario, TF.idTipoCargoFilial"
                            " from dbFolha.folTipoCargo T left join dbFolha.folTipoCargoFilial TF"
                            " on TF.idTipoCargo = T.idTipoCargo and TF.idFilial = :filial"
                            " where T.flListarNoCadastroDeFilial order by T.nmTipoCargo, TF.idTipoCargoFilial"));
    q.bind(QStringLiteral("filial"), idFilial);
    q.open();
    QList<TTipoCargoFilial> out;
    for (q.first(); !q.eof(); q.next()) {
        const int tipo = q.fieldByName(QStringLiteral("idTipoCargo")).asInteger();
        // one row per role: a second holder row of the same role is not shown
        if (!out.isEmpty() && out.last().idTipoCargo == tipo)
            continue;
        TTipoCargoFilial t;
        t.idTipoCargo = tipo;
        t.nmTipoCargo = q.fieldByName(QStringLiteral("nmTipoCargo")).asString();
        t.idFuncionario = q.fieldByName(QStringLiteral("idFuncionario")).asInteger();
        t.idTipoCargoFilial = q.fieldByName(QStringLiteral("idTipoCargoFilial")).asInteger();
        // Old and new start equal, so a role left untouched on the page is skipped by Salva.
        t.idFuncionarioNovo = t.idFuncionario;
        out << t;
    }
    return out;
}

void GestoresFilial::AbreFuncionarios(db::Query &q, int idTipoCargo, int idFuncionarioAtual)
{
    q.close();
    // The union also removes duplicates, so a current holder who still has an active career in the
    // role under the same name is listed once.
    q.setSQL(QStringLiteral("select idFuncionario, trim(nmFuncionario) as nmFuncionario from ("
                            " select idFuncionario, nmFuncionario from dbFolha.vwCarreiraAtiva where idTipoCargo = :tipo"
                            " union select idFuncionario, nmFuncionario from dbFolha.folFuncionario where idFuncionario = :atual"
                            ") x order by nmFuncionario"));
    q.clearParams();
    q.bind(QStringLiteral("tipo"), idTipoCargo);
    q.bind(QStringLiteral("atual"), idFuncionarioAtual);
    q.open();
}

bool GestoresFilial::Salva(int idFilial, const QList<TTipoCargoFilial> &lista, int idUsuario, const QDateTime &dtServidor)
{
    // The commit is the last step, so leaving earlier, by the return for an unchanged list or by
    // an exception, never reaches it.
    db::Transaction tr(*db::mainConnection());
    db::StoredProc ins(QStringLiteral("SPIfolTipoCargoFilial"));
    ins.addParam(QStringLiteral("idTipoCargoFilial"), db::ParamDir::Out)
        .addParam(QStringLiteral("idTipoCargo"))
        .addParam(QStringLiteral("idFilial"), db::ParamDir::In, idFilial)
        .addParam(QStringLiteral("idFuncionario"))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    db::StoredProc del(QStringLiteral("SPDfolTipoCargoFilial"));
    del.addParam(QStringLiteral("idTipoCargoFilial")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    const QString falha = QStringLiteral("Não foi possível gravar os gestores da filial.");
    ins.setMensagemRecusa(falha);
    del.setMensagemRecusa(falha);

    bool alterou = false;
    for (const TTipoCargoFilial &t : lista) {
        const int antigo = t.idFuncionario, novo = t.idFuncionarioNovo;
        // Holder 7 to 7 is skipped, and so is 0 to 0; 7 to 0 only deletes, 0 to 9 only inserts,
        // and 7 to 9 deletes the old row and then inserts the new one.
        if (antigo == novo || (antigo <= 0 && novo <= 0))
            continue;
        if (antigo > 0) {
            // The row is deleted by the key Carrega read. The key made by the insert below is not
            // copied back into the list, so the list has to be loaded again before another save.
            del.setParam(QStringLiteral("idTipoCargoFilial"), t.idTipoCargoFilial);
            del.execProc();
        }
        if (novo > 0) {
            ins.setParam(QStringLiteral("idTipoCargo"), t.idTipoCargo);
            ins.setParam(QStringLiteral("idFuncionario"), novo);
            ins.execProc();
        }
        alterou = true;
    }
    if (!alterou)
        return false;

    db::StoredProc hist(QStringLiteral("SPIfolHistoricoGestores"));
    // The key goes in as a typed null and is read back after the call; the history rows and the
    // branch update below both need it.
    hist.addParam(QStringLiteral("idHistoricoGestores"), db::ParamDir::InOut, QVariant(QMetaType::fromType<int>()))
        .addParam(QStringLiteral("dtHistorico"), db::ParamDir::In, dtServidor)
        .addParam(QStringLiteral("idUsuario"), db::ParamDir::In, idUsuario)
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    hist.setMensagemRecusa(falha);
    hist.execProc();
    const int idHistorico = hist.param(QStringLiteral("idHistoricoGestores")).toInt();

    db::StoredProc linha(QStringLiteral("SPIfolTipoCargoFilialHistorico"));
    linha.addParam(QStringLiteral("idTipoCargoFilialHistorico"), db::ParamDir::Out)
        .addParam(QStringLiteral("idHistoricoGestores"), db::ParamDir::In, idHistorico)
        .addParam(QStringLiteral("idTipoCargo"))
        .addParam(QStringLiteral("idFilial"), db::ParamDir::In, idFilial)
        .addParam(QStringLiteral("idFuncionario"))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    linha.setMensagemRecusa(falha);
    // The history is a full picture, not a list of changes: with three roles listed and one
    // changed, three rows are written. A role left without a holder gets a null employee.
    for (const TTipoCargoFilial &t : lista) {
        linha.setParam(QStringLiteral("idTipoCargo"), t.idTipoCargo);
        linha.setParam(QStringLiteral("idFuncionario"),
                       t.idFuncionarioNovo < 1 ? QVariant(QMetaType::fromType<int>()) : QVariant(t.idFuncionarioNovo));
        linha.execProc();
    }
    db::StoredProc ult(QStringLiteral("SPUtbgFilial_idHistoricoGestores"));
    ult.addParam(QStringLiteral("idFilial"), db::ParamDir::In, idFilial)
        .addParam(QStringLiteral("idHistoricoGestores"), db::ParamDir::In, idHistorico)
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    ult.setMensagemRecusa(falha);
    ult.execProc();
    tr.commit();
    return true;
}
