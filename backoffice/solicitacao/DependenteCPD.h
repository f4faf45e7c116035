#pragma once
// One person of a dependant or beneficiary change: the values typed for him in the dependant dialog, and the
// dialog's checks as plain functions over the edits' texts.
#include "backoffice/solicitacao/TiposCPD.h"
#include "backoffice/solicitacao/ValoresDependente.h"

#include <QDate>
#include <QString>

namespace db { class Connection; }

namespace backoffice {

// What the dialog's OK checks read: the edits' texts and the caller's figures.
struct EntradaDependenteCPD {
    bool flCobertura = false;
    QString nome, nascimento, cpf, falecimento, adesao, sms;   // as the edits show them
    bool adicional = false;
    bool coberturaEscolhida = false;
    QString porcentagem;                     // exact decimal; empty or zero when none
    bool responsavelEscolhido = false;
    int qtDependentesSemData = 0;            // living dependants without a birth date
    int qtdDependestesAcimaIdade = 0;        // living dependants older than 75
    bool planoExigeDatas = false;            // the main plan asks every birth date for an additional dependant
    bool planoRegrasAdicional = false;       // the main plan's wider set: birth date and the age limit
};

// The dialog's checks in their order: the first failure (its message, icon and the control to focus).
// `nnIdade` receives the additional dependant's calendar age at `hoje` when the age check computed it, else 0.
Resultado VerificaDependenteCPD(const EntradaDependenteCPD &e, const QDate &hoje, int &nnIdade);

// The two configured plan sets that hold the main plan, in one query: {asks every birth date, wider set}.
std::pair<bool, bool> PlanosRegraAdicional(db::Connection *conn, int idServicoUnico);

// A date typed in a masked edit: invalid when it holds no digit or is not a date.
QDate DataDigitada(const QString &texto);
bool TemDigito(const QString &texto);
// An exact decimal from a number text in either form ("12,5", "12.50"); empty when it is not one.
QString DecimalExato(const QString &texto);
// The exact decimal shown with a decimal comma and two places ("12.5" -> "12,50"); empty stays empty.
QString DecimalNaTela(const QString &decimal);

} // namespace backoffice
