#pragma once
// Legal-person contracts billed by competence: their boletos of one competence month made again
// (the old boleto is cancelled only after the new one stands) and e-mailed to each company as a
// password-protected PDF, all messages of a run over one SMTP connection.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "core/net/SmtpClient.h"

namespace booklets {

struct FiltroBoletosPJ {
    QString competencia;                  // "mm/yyyy"
    QList<int> filiais, status;           // none: any
    QList<int> servicos, servicosNaoLancar;
};

// The competence must be a month and not before the server's month; the refusal text otherwise.
QString ValidaCompetencia(const QString &competencia, const QDate &hoje);
// One "@", text before it and a dotted domain after it (".com", ".org.br" ...).
bool EmailValido(const QString &email);

struct FalhaPJ {
    QString cdContrato;
    int idFatura = 0;
    QString mensagem;
};

struct MensagemPJ {
    QString remetente;                    // the payments mailbox
    net::SmtpConfig smtp;
};

class TBoletosPJ {
public:
    // Caption of the row being handled ("Lançando Boleto...  FILIAL: ..."), after each row.
    std::function<void(const QString &legenda, int feitos, int total)> progresso;
    QString pastaPdf;                     // empty: the "ClickSign" folder

    // "Gerar Boleto": a new boleto for each invoice of the filter; false when no invoice was selected.
    bool GeraBoletos(const FiltroBoletosPJ &f, QList<FalhaPJ> &falhas);
    // "Enviar Email": each invoice's current boleto as a PDF to the company (or its responsible); false
    // when no invoice was selected. Every PDF is removed after its mail.
    bool EnviaEmails(const FiltroBoletosPJ &f, const MensagemPJ &m, QList<FalhaPJ> &falhas);

    static QString CorpoDoEmail();
};

} // namespace booklets
