#pragma once
// The payroll-loan consultations of the branches: the list, the save with its history, the proposals
// accepted or revoked, the signature notice and the password read through the server's check.
#include "core/db/ConsultaMontada.h"
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TAcao;
namespace db {
class Connection;
}

namespace consignado {

namespace op {
constexpr int Consulta = 114000024;
}

// Whole 365.25-day years between the birth date and `hoje`.
int IdadeConsignado(const QDate &nascimento, const QDate &hoje);
// "Anexar" and "Anexar Contrato Assinado": no consultation shown, off; in status 10 or 12 only with an
// accepted proposal; on in any other status.
bool EnvioHabilitado(int idConsulta, int idStatus, bool temPropostaAceita);

struct DadosConsulta {
    int idConsulta = 0;             // 0 while including
    int idFilial = 0;
    QString cdCPF, cdCelular, obsDaFilial, senhaINSS;
    util::Dinheiro vlDisponivel;
    QDate dtNascimento;
    bool flPrioridade = false;
};
// The screen's refusals before the save, in its order (the server repeats them): branch, age.
QString ValidaConsulta(const DadosConsulta &d, const QDate &hojeServidor);
// Inserts or updates with the history rows the server writes; the consultation's key.
int GravaConsulta(TAcao &a, const DadosConsulta &d);
void AceitaProposta(TAcao &a, int idContrato);
void RevogaProposta(TAcao &a, int idContrato);

// The list's last history date and Hiscon file, from the consultations (C) of the branches user :usuario
// sees, with their branch (F), regional (R), status (S) and user (U): what follows the list's columns.
QString JuncoesDaListaDeConsultas();

// The list: at most 100 of the user's visible branches, newest first; `campo` one of "CPF", "CLIENTE",
// "LOGIN", "FILIAL", "REGIONAL", "STATUS". A key other than 0 reads only that consultation.
db::ConsultaMontada ConsultaListaConsultas(int idUsuario, const QString &campo, const QString &texto, int idConsulta = 0);

struct Proposta {
    int idContrato = 0;
    QString nnContrato, banco, tipo, tabela, nb1, nb2, status;
    QDateTime dtAceite, dtRevogado;
    util::Dinheiro parcela, bruto, liquido, meta;
    int idStatusBanco = 0;
    QString observacao;
};
QList<Proposta> Propostas(int idConsulta, db::Connection *c = nullptr);
// The goal value of a proposal by kind of loan.
util::Dinheiro MetaDaProposta(int idTipoContratoBanco, const util::Dinheiro &bruto, const util::Dinheiro &liquido);

// The consultations of the user waiting at 16 for exactly four days (server date).
struct Notificacao {
    int idConsulta = 0;
    QString cliente, cpf, celular, status;
    QDateTime dtConsulta, dtHistorico;
};
QList<Notificacao> Notificacoes(int idUsuario, db::Connection *c = nullptr);

// The benefits-portal password, through the server's check of code and branch.
QString SenhaINSS(int idConsulta, db::Connection *c = nullptr);

} // namespace consignado
