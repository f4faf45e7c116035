#pragma once
// Queries of the after-sales and telemarketing reports. Every filter travels as a bound value; a key of 0
// or an empty key list means "no restriction"; a period D1..D2 keeps every moment of D2. Every report is
// limited to the branches the user (`idUsuario`) sees.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace db { class Query; class ConsultaMontada; }

namespace aftersales {

// ---------------------------------------------------------------- client contact list
struct FiltroListaContato {
    int idUsuario = 0;
    int idRegional = 0, idFilialAdm = 0, idFilial = 0;
};
// Dataset "ListaContato": holders of the contracts in commercial payment status 1 or 2, with their phones,
// by branch, status name and contract.
void AbreListaContato(db::Query &q, const FiltroListaContato &f);

// ---------------------------------------------------------------- after-sales attendances
// The filters of the analytic and synthetic reports: the sale period, the audit period (both dates or it
// is ignored) and the eleven check lists.
struct FiltroPosVenda {
    int idUsuario = 0;
    QDate vendaDe, vendaAte;
    QDate auditoriaDe, auditoriaAte;
    QList<int> regionais, filiaisAdm, filiais, atendentes, status, funcionarios, tecnicos, gerentesVenda,
        supervisores, gerentesComerciais, cargos;
    bool temAuditoria() const { return auditoriaDe.isValid() && auditoriaAte.isValid(); }
};
// Dataset "Relatorio": one row per audit call answered on questions 1 to 5, by branch (nmLocal): the six
// questions with answer ('Sim', 'Não'; empty for a missing sixth answer) and observation, qtSim and qtNao
// (a missing answer counts in neither).
db::ConsultaMontada ConsultaAtendimentos(const FiltroPosVenda &f);
void AbreAtendimentos(db::Query &q, const FiltroPosVenda &f);
// Dataset "Resumo": per branch and question texts, the 'Sim' answers of each question (dsResposta1..6),
// the 'Não' answers (qtNao1..6) and the number of calls (quantidade).
void AbreResumoAtendimentos(db::Query &q, const FiltroPosVenda &f);
// Dataset "Relatorio" of the synthetic report: per after-sales status name, or 'Não Atendida' for a sale
// without a record, the number of attended sales (Qtd); sales before the floor parameter never count.
void AbreSintetico(db::Query &q, const FiltroPosVenda &f);
// The parameter holding the synthetic report's first sale date.
QString ParametroInicioSintetico();

// ---------------------------------------------------------------- ratings
struct FiltroNotas {
    int idUsuario = 0;
    QDate inicio, fim;
    int idRegional = 0, idFilialAdm = 0, idFilial = 0, idFuncionario = 0;
};
// Dataset "Analitico": the seller's rating (question 7) of each sale of a unique service, by seller and
// contract; vlNotaString is "-" for a sale without a rating.
void AbreNotas(db::Query &q, const FiltroNotas &f);
// Dataset "Resumo": per seller the average of the ratings given (Media), the highest and lowest and the
// number of sales listed (QtdVenda, rated or not).
void AbreResumoNotas(db::Query &q, const FiltroNotas &f);

// ---------------------------------------------------------------- SMS phone updates
struct FiltroAtualizacaoFone {
    int idUsuario = 0;
    QDateTime inicio, fim;
    bool porHora = false;       // the end minute is included; otherwise whole days
    QList<int> regionais, filiaisAdm, filiais, usuarios;
};
// Dataset "ListaAtualizacao": each SMS phone written in the period, by administrative branch, branch,
// user, contract and person.
void AbreAtualizacaoFone(db::Query &q, const FiltroAtualizacaoFone &f);

// ---------------------------------------------------------------- telemarketing productivity
struct FiltroProdutividade {
    int idUsuario = 0;
    QDate inicio, fim;
    int idRegional = 0, idFilialAdm = 0, idFilial = 0, idAtendente = 0;
};
// Dataset "Analitico": per attendant the audited or pending sales of the period whose contract has a monthly
// invoice due after the sale's month (Qtd), and how that first invoice was paid (QtdPagoEmDia,
// QtdPagoAtrasado; unpaid counts in neither).
void AbreProdutividade(db::Query &q, const FiltroProdutividade &f);

// ---------------------------------------------------------------- the screens' lists
// Regionals (not deactivated), administrative branches and branches the user :usu sees; the lower lists
// narrowed by the lists :reg and :fa (empty: all), deactivated ones only when asked.
QString SqlRegionaisVisiveis();
QString SqlFiliaisAdmVisiveis(bool incluiDesativadas);
QString SqlFiliaisVisiveis(bool incluiDesativadas);
// A chosen key (0: none) as the list the queries above take.
QList<int> ListaDaChave(int chave);

} // namespace aftersales
