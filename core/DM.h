/*
 * Extends the base module with two more connections, shared queries and references to procedures
 * that the base creates and owns through declare().
 */
#pragma once
#include "core/DMPai.h"

// The program's data module; exactly one exists (DM).
class TDM : public TDMPai {
public:
    TDM();
    ~TDM() override;

    db::Connection AdoConecctionTavoroSaude{QStringLiteral("AdoConecctionTavoroSaude")};
    db::Connection ADOConnectionFinanceiro{QStringLiteral("ADOConnectionFinanceiro")};

    db::Query qryLancamentoGlobal1;
    db::Query qryLancamentoGlobal2;
    db::Query qryLancamentoGlobal3;

    db::StoredProc &SPIServicoFatura;
    db::StoredProc &SPUServicoFatura;
    db::StoredProc &SPDServicoFatura;
    db::StoredProc &spExcluiServicosDaFatura;
    db::StoredProc &SPICartao;
    db::StoredProc &SPDCartao;
    db::StoredProc &SPUBaixaFatura;
};

// Null until a TDM is constructed, and null again once that module is destroyed.
extern TDM *DM;
