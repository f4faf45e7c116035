#pragma once
#include "registries/enderecos/NivelEndereco.h"
#include <QString>

// The row in editing on the homologation screen.
struct THomologacao {
    NivelEndereco nivel = NivelEndereco::Logradouro;
    int idLista = 0;      // the row in editing
    int idPaiLista = 0;   // its parent when editing began (unused for states)
    int idNovo = 0;       // replacement picked in the registry, 0 when none
    QString nome;         // texts of the editable fields
    QString cep;          // streets: "99999-999"
    QString sigla;        // states: UF
};

// Homologation of one address row: either it is corrected and marked homologated in place, or it is
// a duplicate of the picked replacement, whose references all move to the replacement before the
// duplicate is deleted.  Everything runs in one transaction; any failure rolls it all back.
class HomologaEndereco {
public:
    // Saves; returns the information text ("Logradouro Homologado!" ...). Throws db::DbError (after
    // rolling back) when a step fails, a procedure answering -1 included.
    static QString Homologa(const THomologacao &h, const QString &login);
    // The row is a duplicate to merge: a replacement was picked and differs from the row.
    static bool EhDuplicata(const THomologacao &h) { return h.idNovo != 0 && h.idNovo != h.idLista; }
    // Unhomologated rows of a level, in the screen's order (ids, names trimmed, parents' ids).
    static QString SqlPendentes(NivelEndereco nivel);
};
