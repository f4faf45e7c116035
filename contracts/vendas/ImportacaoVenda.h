#pragma once
// Turning a registered sale into the contract being saved: the sale's services, dependants, adhesions,
// insured persons, coverage beneficiaries, per-client services and first invoices are written into the
// contract inside the save's transaction; the partner registrations (telemedicine, value-added
// services) run only after the commit and never undo it.
#include <QString>
#include <QVector>
#include <functional>

#include "core/ui/Avisos.h"

namespace vendas {

// A person registered at the telemedicine provider for a service (birth date as "MM/dd/yyyy").
struct ClienteTelemedicina {
    int idServico = 0;
    int idPessoa = 0;
    QString nmPessoa, cdCPF, dtNascimento, cdFoneSMS, dsEmail, dsSexo;
};

// A service of the new contract that belongs to a value-added service without a subscription yet.
struct ServicoSVA {
    int idServico = 0;
    int idSVA = 0;
    QString campaign;
};

// The holder data a value-added subscription sends.
struct TitularSVA {
    QString nmPessoa, cdDocumento, cdFoneSMS, dsEmail;
};

// What is left to do at the partners once the save is committed.
struct ChamadasParceiros {
    int idContrato = 0;
    bool inclusao = false;
    QVector<ClienteTelemedicina> telemedicina;
    QVector<ServicoSVA> sva;
};

// The partner clients, installed by whoever owns them; an empty function skips its step. A token
// function returns an empty text when it failed (and reports the failure itself). The telemedicine
// registration returns "Erro" when the provider refused; the subscription returns false on failure.
struct Parceiros {
    std::function<QString()> tokenTelemedicina;
    std::function<QString(const QString &token, const ClienteTelemedicina &cliente)> cadastraTelemedicina;
    std::function<QString()> tokenSVA;
    std::function<bool(const QString &token, int idContrato, const ServicoSVA &servico, const TitularSVA &titular)>
        assinaSVA;
};
Parceiros &parceiros();

// Imports sale `idVenda` into contract `idContrato` (inclusao: a new contract; otherwise its services
// other than temporary fees, living dependants, living beneficiaries and insured marks are replaced).
// Runs on the main connection inside the caller's open transaction; any refusal or error throws.
ChamadasParceiros ImportaVenda(int idContrato, int idVenda, bool inclusao, int idPessoa);

// The partner steps of an import, after the commit. Failures are reported and end the step; nothing
// written by the import is undone.
void ExecutaChamadasParceiros(const ChamadasParceiros &chamadas, TAvisos &avisos = TAvisos::Programa());

} // namespace vendas
