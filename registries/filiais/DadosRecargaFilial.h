#pragma once
// The top-up columns of a branch as the branch registry edits them: the form-post service's store, login
// and password, the SOAP service's establishment, origin and password. The passwords are written only:
// what is read says whether one is stored.
#include <QString>

struct TDadosRecargaFilial {
    QString nmLojaRV, nmLoginRV, cdEstabelecimentoRT, cdOrigemRT;
    bool temSenhaRV = false, temSenhaRT = false;
    // What a save writes: a typed password replaces the stored one, an empty one keeps it.
    QString novaSenhaRV, novaSenhaRT;
    bool apagaSenhaRV = false, apagaSenhaRT = false;
};

namespace DadosRecargaFilial {
TDadosRecargaFilial Carrega(int idFilial);
// Throws db::ProcedimentoRecusado when the server refuses.
void Grava(int idFilial, const TDadosRecargaFilial &d);
} // namespace DadosRecargaFilial
