#pragma once
// The after-sales work list's data: its filter, its rows and the reads and writes of the small dialogs
// around it (status change with its history, status history, the branch's script, the operator's
// greeting and goal). Plain functions over a connection; the screens only show what they return.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

namespace db {
class Connection;
class ConsultaMontada;
}

namespace aftersales {

// Keys of "Filtrar por" past the statuses.
enum FiltroPorPosVenda : int { fpTodas = 0, fpContrato = 97, fpFoneSms = 98, fpContatos = 99 };

struct FiltroListaPosVenda {
    int idUsuario = 0;             // the branches visible to this user
    int idRegional = 0;            // 0: every regional
    int idFilial = 0;              // 0: every branch
    int idTempoContrato = 1;       // the bucket chosen
    bool TempoAuditoria = true;    // the bucket is the audit (first) one
    int QtdDiasAtivo = 0;          // the bucket's age in days
    int FiltrarPor = fpTodas;      // fpTodas, a status id or one of the search keys
    QDate inicio, fim;             // the sale date's period (applied when both are valid)
    QString texto;                 // contract number, phone or contacts typed
    bool Kinbox = false;           // the chat-platform list
    int idVendaMaiorNaoListada = 758;   // sales up to this key are never listed
};

struct LinhaPosVenda {
    int idVenda = 0;
    QDateTime dtVenda;
    QString cdContrato, nmCliente, cdTelefones, dsFoneSMS, dsEmail, nmFilial, nmStatus, dsStatusAssinatura;
    int idFilial = 0, idContrato = 0, idPosVendaStatus = 0, idPosVenda = 0, nnAssinatura = 0, idUsuarioCadastro = 0;
    bool flAtendimento = false;
    QDateTime dtFinalizado;

    // "cdTelefones | dsFoneSMS", or the SMS phone alone when the phones are blank.
    QString Telefones() const;
    // "NÃO ENVIADA" for a contract marked for signature without a status; else the latest status.
    QString Assinatura() const;
};

// The general parameter holding the last sale key kept out of the list.
extern const char *const kParametroVendaInicialPosVenda;

// The list's statement for the filter (every value bound).
db::ConsultaMontada ConsultaListaPosVenda(const FiltroListaPosVenda &f);
QList<LinhaPosVenda> LeListaPosVenda(db::Connection *c, const FiltroListaPosVenda &f);

// Moves the audited sales into the contract-age bucket of their age (server procedure).
void AtualizaTempoContrato(db::Connection *c);

// The after-sales script of a branch: the highest active script of type 2 linked to it, 0 when none.
int ScriptDaFilial(db::Connection *c, int idFilial);
// The same for the branch of a sale.
int ScriptDaVenda(db::Connection *c, int idVenda);

// The status change of the status dialog: the status and its history row ("Alterado Status
// Manualmente", a previous status of 0 written as null) in one transaction; raises on any failure,
// and then nothing was written.
void AlteraStatusPosVenda(db::Connection *c, int idVenda, int idPosVenda, int idStatusAnterior, int idStatusNovo);

struct LinhaHistoricoPosVenda {
    QDateTime dtRegistro;
    QString Usuario, StatusAnterior, NovoStatus;
};
// The history of the sale's record, oldest first; "Sem InFormação" for a missing previous status.
QList<LinhaHistoricoPosVenda> LeHistoricoPosVenda(db::Connection *c, int idVenda);

// The greeting for the hour and minute (seconds ignored): up to 12:00 "Bom Dia", up to 18:00 "Boa Tarde",
// then "Boa Noite".
QString Saudacao(const QTime &hora);
// The first two words of a name.
QString NomeCurto(const QString &nome);
// The user's goal in force at the moment, -1 when none.
int MetaDoUsuario(db::Connection *c, int idUsuario, const QDateTime &agora);
// The lines of the greeting memo.
QStringList MensagemTeleMarketing(const QString &nome, const QTime &hora, int meta);

} // namespace aftersales
