#pragma once
// Queries of the contract management reports and the cancellations workbook. Every chosen key and date
// travels bound (db::ConsultaMontada); a key of 0 or an empty list means "no restriction"; a period
// D1..D2 keeps every moment of D2. Rows come only from the branches the user `idUsuario` sees.
#include "core/db/ConsultaMontada.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace office { class PastaDeTrabalho; class Planilha; }

namespace gerenciais {

// ---- cancelled, suspended or lost contracts
struct FiltroCancelamentos {
    int idUsuario = 0;
    int idRegional = 0, idFilialAdm = 0, idFilial = 0;
    QList<int> areas, status, motivos;
    bool porCompetencia = true;
    QDate competencia;          // first day of the month (by competence)
    QDate inicio, fim;          // event dates (by date)
};
// Dataset "frxDBDataset1": one row per cancellation (13), suspension (14, and 22 as the contract window
// records it) or deactivation (17) event of the contracts, by branch, reason and event moment.
db::ConsultaMontada ConsultaCancelamentos(const FiltroCancelamentos &f);
// Dataset "ResumoDia": the same rows counted per event day (dtDia, qtContratos).
db::ConsultaMontada ConsultaResumoDia(const FiltroCancelamentos &f);

struct LinhaCancelamento {
    QVariant cdContrato;
    QString nmPessoa, logradouro, nmStatus, nmStatusAdimplencia, nmLogin, dsSuma, nmFilial, nmMotivo;
    QDate dtAdesao, dtEvento;
};
QVector<LinhaCancelamento> LinhasCancelamento(db::Query &q);
// Sheet "Contrato Cancelados": a header per branch, per reason a header with its caption row and a
// subtotal, and "Total Geral: " in red after the last row.
office::Planilha *PlanilhaCancelamentos(office::PastaDeTrabalho &pasta, const QVector<LinhaCancelamento> &linhas);

// ---- payment statement of a contract
struct FiltroExtrato {
    int idContrato = 0;
    QDate vencimentoIni, vencimentoFim;   // first days of the due months (null: open)
    QDate pagamentoIni, pagamentoFim;     // payment dates (null: open)
};
// Dataset "frxDBDataset1": the contract's monthly-fee invoices, not deleted, by due date, with the holder,
// the branch, its company and the logo to print (imagem2).
db::ConsultaMontada ConsultaExtrato(const FiltroExtrato &f);

// ---- delinquency of a contract
struct SituacaoInadimplencia {
    bool achou = false;
    QString cdContrato, nmPessoa, nmStatus;
    int qtVencidas = 0;
    bool inadimplente() const { return qtVencidas >= 2; }
};
SituacaoInadimplencia LeInadimplencia(int idContrato);

// ---- booklets requested from the back office
struct FiltroCarnesCPD {
    int idUsuario = 0;
    QDate inicio, fim;
    int idRegional = 0, idFilial = 0;
};
db::ConsultaMontada ConsultaCarnesCPD(const FiltroCarnesCPD &f);

// ---- registration updates per user
struct FiltroAtualizacao {
    int idUsuario = 0;
    QDate inicio, fim;
    int idFilialAdm = 0, idFilial = 0;
    QList<int> usuarios;                  // person ids of the users counted
};
db::ConsultaMontada ConsultaAtualizacaoCadastral(const FiltroAtualizacao &f);

// ---- contracts by last advertising channel / by purchase reason
struct FiltroAdesao {
    int idUsuario = 0;
    QDate inicio, fim;                    // adhesion dates
    int idEmpresa = 0, idRegional = 0, idCoordenador = 0, idFilialAdm = 0, idFilial = 0;
};
db::ConsultaMontada ConsultaUltimaPublicidade(const FiltroAdesao &f);
db::ConsultaMontada ConsultaMotivoCompra(const FiltroAdesao &f);

// ---- holders' birthdays
struct FiltroAniversariantes {
    int idUsuario = 0;
    int diaIni = 1, mesIni = 1, diaFim = 31, mesFim = 12;
    int idFilialAdm = 0, idFilial = 0;
    QList<int> status;
    std::optional<int> idadeMinima, idadeMaxima;
    QDate hoje;                           // the day the ages are counted on
};
// Days diaIni..diaFim of the months mesIni..mesFim; when diaIni > diaFim, the days from diaIni/mesIni to
// diaFim/mesFim in a row.
db::ConsultaMontada ConsultaAniversariantes(const FiltroAniversariantes &f);

} // namespace gerenciais
