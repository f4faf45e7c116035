#pragma once
// What the two e-mail dialogs send: the company mailbox of a contract, the links to the group's web
// pages and the message bodies. The deployment values come from "Config.ini", section "E-mail":
//   Host             the group's mail host (a company without its own)
//   CaixaPagamentos  the payments mailbox (its password: the server's secret "E-MAIL - SENHA PAGAMENTOS")
//   CaixaPosVenda    the after-sales mailbox (its password: the server's secret "E-MAIL - SENHA POS VENDA")
//   Site             HTTPS address of the group's web site
//   CertificadoCA    PEM of the authority of the mail server's certificate when not in the system's store
//   AnexoContrato    stored object of the general-terms document sent as the contract's annex (optional)
#include "core/net/SmtpClient.h"
#include <QString>
#include <QStringList>
#include <functional>

class TIniFile;

namespace contratos {

// The section "E-mail" of the settings file, read once by the screen that sends.
struct ConfigEmail {
    QString host, caixaPagamentos, senhaPagamentos, caixaPosVenda, senhaPosVenda, site, certificadoCA;
    QString pastaConfig;   // folder of the settings file: a relative CertificadoCA is taken from there
    static ConfigEmail lerIni(const TIniFile *ini);   // all empty without a file
};

struct CaixaPostal {
    int porta = 587;
    QString host, email, senha, emailPosVenda, senhaPosVenda, nmFantasia, caFile;
    QString idEmpresa;
    QString emailAssinatura, senhaAssinatura;   // the signature mailbox (CarregaCaixaPostalAssinatura)
};

// The mailbox of a contract's company: the branch of the contract (or, with preContrato, of the
// active sale with that code), company 4 when the branch has the rule "UsarEmpresaSolvina", else the
// branch's company; blank columns take the settings. Throws when no branch is found; `erro` gets a
// failure of the company's row (the fields read so far stay).
CaixaPostal CarregaCaixaPostal(const ConfigEmail &cfg, const QString &cdContrato, bool preContrato, QString *erro);

// The signature mailbox of a branch's company: company 4 when the branch has the rule `regra`, else the
// branch's company; a blank port is 587, a blank host, address or password takes the settings given
// (the group's host, the signature department's mailbox and password). `erro` gets a failure of the
// company's row (the fields read so far stay).
CaixaPostal CarregaCaixaPostalAssinatura(const ConfigEmail &cfg, int idFilial, const QString &regra,
                                         const QString &caixaPadrao, const QString &senhaPadrao, QString *erro);

QString SiteDoGrupo(const ConfigEmail &cfg);
QString LinkFaturas(const ConfigEmail &cfg, const QString &faturas);
QString LinkBoletosContrato(const ConfigEmail &cfg, const QString &cdContrato);
QString LinkPagamento(const ConfigEmail &cfg, const QString &cdCPF, const QString &cdContrato, bool preContrato,
                      int idUsuario);

// Message bodies, one body line per item.
QStringList CorpoBoletos(const QString &link);
QStringList CorpoPagamentos(const QString &link);
QStringList CorpoContrato(const QString &linkContrato, const QString &linkAnexo);
// The contract mode's five sentences, as its body has them without the line break.
QStringList FrasesContrato();

// Address check of the dialogs: empty gives "Informe o Email", no "@" or no "." gives "E-mail Inválido!".
QString ValidaEndereco(const QString &email);

// The message of a dialog: sender, names and body through the mailbox's SMTP (STARTTLS always).
struct Envio {
    net::SmtpConfig smtp;
    net::Email email;
};
Envio MontaEnvio(const CaixaPostal &cx, bool posVenda, const QString &nomeDe, const QString &assunto,
                 const QString &para, const QStringList &corpo);

// Produces the contract's document in the cloud storage and returns its stored object name; installed
// by the contract printing. Empty when the program has no contract printing.
using GeradorContratoPDF = std::function<QString(const QString &cdContrato)>;
void DefineGeradorContratoPDF(GeradorContratoPDF gerador);
const GeradorContratoPDF &GeradorDoContratoPDF();

} // namespace contratos
