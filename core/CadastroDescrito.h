#pragma once
// A described registration screen (see TfrmCad_SP) opens its constructor with one call:
//
//   Descreve({"tbgTabela", "idChave"}, "nmOrdem",
//            "select ... from tbgTabela where 1 = 1");
//
// which takes the caption and codes of the screen table (AplicaMetadados), the main table with its key
// and procedures (two names: the usual SPI/SPU/SPD of the table; five: table, key, insert, update and
// delete), the list's order and its select. The screen then declares only its fields, grid columns and
// searches. A screen gets it by deriving from TfrmCad_SPDescrito (or TCadastroDescrito<its base>).
#include "core/MetadadosTelas.h"
#include "core/frmCad_SP.h"

// The main table, its key and, where they are not the usual ones, its three procedures.
struct TabelaDescrita {
    const char *tabela, *chave;
    const char *inclui = nullptr, *altera = nullptr, *exclui = nullptr;
};

template <class Base>
class TCadastroDescrito : public Base {
public:
    using Base::Base;

protected:
    void Descreve(const TabelaDescrita &t, const char *ordem, const char *select)
    {
        AplicaMetadados(this);
        if (t.inclui)
            this->DescreveTabela(QString::fromUtf8(t.tabela), QString::fromUtf8(t.chave), QString::fromUtf8(t.inclui),
                                 QString::fromUtf8(t.altera), QString::fromUtf8(t.exclui));
        else
            this->DescreveTabela(QString::fromUtf8(t.tabela), QString::fromUtf8(t.chave));
        this->SelectDescrito = QString::fromUtf8(select);
        this->OrdemDescrita = QString::fromUtf8(ordem);
    }
};

using TfrmCad_SPDescrito = TCadastroDescrito<TfrmCad_SP>;
