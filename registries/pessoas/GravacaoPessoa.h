#pragma once
#include "core/db/StoredProc.h"
#include <QString>

// Insert (idPessoa 0) or update of a person through the procedures that Regras declares and fills
// (TPessoaFisica, TPessoaJuridica); returns the person's key. A refusal throws db::ProcedimentoRecusado.
template <class Regras, class Dados> int GravaPessoa(const Dados &d, int idPessoa, const QString &nmUsuarioConectado)
{
    db::StoredProc sp;
    if (idPessoa == 0) {
        Regras::DeclaraInsert(sp);
        Regras::PreencheParametros(sp, d);
        sp.execProc();
        return sp.param(QStringLiteral("idPessoa")).toInt();
    }
    Regras::DeclaraUpdate(sp);
    Regras::PreencheParametros(sp, d);
    sp.setParam(QStringLiteral("idPessoa"), idPessoa);
    sp.setParam(QStringLiteral("nmUsuarioConectado"), nmUsuarioConectado);
    sp.execProc();
    return idPessoa;
}
