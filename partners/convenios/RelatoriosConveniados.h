#pragma once
// The partner network's reports: services offered, classification, services performed (by partner and by
// login), guides issued, visits and partners registered. Each fills a report query with bound values;
// a filter key 0 means "all", and "all" branches are the logged user's (idUsuarioLogado) visible branches.
#include <QDate>
#include <QList>

namespace db { class Query; }

namespace conveniados {

// Services offered by partners in force today.
struct FiltroListaServicos {
    int idCidade = 0, idBairro = 0, idRegional = 0, idFilial = 0;
    QList<int> servicos;   // empty: every service
    int idUsuarioLogado = 0;
};
void AbreListaServicos(db::Query &q, const FiltroListaServicos &f);   // "frxDBDataset1"
void AbreResumoServicos(db::Query &q, const FiltroListaServicos &f);  // "Resumo"

// Professionals by speciality and place, with the logo of the logged user's company and the highlight
// levels; a chosen branch, or else the listed branches (`filiais`, empty: the visible ones).
struct FiltroProfissionais {
    int idFilial = 0, idEspecialidade = 0, idProfissional = 0, idCidade = 0, idBairro = 0;
    QList<int> filiais;
    int idUsuarioLogado = 0;
};
void AbreProfissionais(db::Query &q, const FiltroProfissionais &f);   // "Profissionais"

// Partners whose classification is among `classificacoes` (0 to 5), best first.
void AbreClassificacao(db::Query &q, const QList<int> &classificacoes, int idUsuarioLogado);

// A branch, a partner (or user) and a period [de, ate] (whole days).
struct FiltroPeriodo {
    int idFilial = 0, idConveniado = 0, idUsuario = 0, idCidade = 0;
    int idUsuarioLogado = 0;
    QDate de, ate;
};
void AbreAtendimentos(db::Query &q, const FiltroPeriodo &f);            // "Atendimentos": the partner's branch
void AbreAtendimentosLoginAnalitico(db::Query &q, const FiltroPeriodo &f); // "Analitico": the contract's branch
void AbreAtendimentosLoginResumo(db::Query &q, const FiltroPeriodo &f);    // "Resumo"
void AbreGuiasAnalitico(db::Query &q, const FiltroPeriodo &f);          // the issuer's branch
void AbreGuiasSintetico(db::Query &q, const FiltroPeriodo &f);
void AbreVisitas(db::Query &q, const FiltroPeriodo &f);                 // one line per visit and partner address
void AbreCadastradosAnalitico(db::Query &q, const FiltroPeriodo &f);    // agreements starting in the period
void AbreCadastradosResumo(db::Query &q, const FiltroPeriodo &f);

} // namespace conveniados
