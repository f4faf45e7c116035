#pragma once
// The classic analytic cash report's sections over one filter state: the detail per settling user, the
// per-user and general summaries, the payment documents, the settlement branches, the bank summary and
// the SIC bonus. Every filter is a bound value; a run reads its sections in one snapshot.
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"
#include "reports/cash/FiltrosCaixa.h"
#include "reports/cash/SecoesCaixa.h"

#include <QList>
#include <QPair>

namespace db { class Connection; }

namespace caixa {

// The keys of an option of "Filtro por Tipo de Fatura" (0 all administrative: none, so every type but 15
// and 25; 1 monthly fees; 2 adhesions; 3 cards; 4 plan migration; 5 negotiation).
QList<int> TiposDaEscolha(int escolha);

class TSecoesCaixaAnalitico {
public:
    explicit TSecoesCaixaAnalitico(db::Connection *conexao = nullptr);

    FiltrosCaixa Filtros;
    bool ExibeSIC = false;   // "Exibir Bonificação SIC"

    db::Query qryAnalitico, qryResumoUsuario_ValorPago, qryDocumentos, qryResumoGeral_ValorPago, qryResumoGeral_Servicos,
        qryResumoGeral_FilialBaixa, qrySIC;
    // The documents per form and type and the bank summary are the unified report's sections.
    db::Query &qryDocumentosGeral;
    db::Query &qryResumoBanco;

    void MontaAnalitico();
    void MontaResumoUsuario_ValorPago();
    void MontaDocumentos();
    void MontaResumoGeral_ValorPago();
    void MontaResumoGeral_Servicos();
    void MontaDocumentosGeral();
    void MontaResumoGeral_FilialBaixa();
    void MontaResumoBanco();
    void MontaSIC();

    // Sections 1 to 7, the bank summary when asked and the SIC when ticked, in one snapshot; a section the
    // run does not build is emptied (an unticked SIC leaves its dataset empty).
    void Executa();
    // Template alias and query of every section.
    QList<QPair<QString, db::Query *>> Datasets();

private:
    void Abre(db::Query &q, const QString &texto, const QString &arquivo);
    db::ConsultaMontada Nova(const QString &texto) const;
    void Esvazia();
    void PassaFiltros();

    db::Connection *m_conexao;
    TSecoesCaixa m_unificado;
};

} // namespace caixa
