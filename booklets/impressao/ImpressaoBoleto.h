#pragma once
// Unified boleto printing: the boleto dataset ("BoletosBradesco", one row per boleto whatever its bank),
// the marking of printed boletos with the contract history in one transaction committed once the print
// job was accepted or the preview's pages exist, the entry point other screens print boletos through,
// and the password-protected boleto PDF for e-mail.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "booklets/impressao/ImpressaoCarne.h"
#include "core/db/Query.h"
#include "core/report/Report.h"

class QWidget;
class TAvisos;
class TSessaoUsuario;

namespace booklets {

// The application's title and version as the boleto templates print them ("Aplicacao").
QString TextoAplicacao();

struct FiltroBoleto {
    QString cdContrato;
    PeriodoReferencias periodo;
    bool faturaPaga = false;      // only invoices paid (or boletos paid)
    bool boletoPago = false;      // only boletos paid (or invoices paid)
    bool cancelados = false;      // every boleto of the invoices, cancelled and replaced ones too
};

// The boletos of one contract's plan invoices in the range, by due date.
std::unique_ptr<db::Query> MontaQryBoleto(const FiltroBoleto &f);
// The current boletos of open plan invoices of several contracts in the range, months interleaved;
// QtdFaturas counts each contract's boletos.
std::unique_ptr<db::Query> MontaQryBoletos(const QStringList &contratos, const PeriodoReferencias &p);
// The current boletos of these open plan invoices (e-mail, other screens), by due date.
std::unique_ptr<db::Query> MontaQryBoletoFaturas(const QList<int> &idFaturas);

// Loads the template (BoletoUnificado or BoletoUnificadoGrande), binds the rows and lays the pages out.
// False with the reason when the template is missing or cannot be laid out.
bool PreparaBoletos(report::Report &r, db::Query &boletos, bool grande, QString &erro);

// Marks every row's boleto printed and, for a contract code, writes its history (kind 9), then runs
// `saida`: one transaction, all or nothing.
void GravaBoletosImpressos(const TSessaoUsuario &sessao, db::Query &boletos, const QString &cdContratoHistorico,
                           const QString &dsHistorico, const std::function<void()> &saida);

// Prints (or previews) the current boletos of these invoices with the template BoletoUnificado and marks
// them printed: the plain entry point of the screens that print boletos they have just made. False after
// telling why nothing was printed (no boleto, missing template, a failure that took the marks back).
bool ImprimeBoletosDasFaturas(const TSessaoUsuario &sessao, const QList<int> &idFaturas, bool visualiza,
                              QWidget *janela, TAvisos &avisos);
// What takes the prepared boletos of ImprimeBoletosDasFaturas in place of the printer or the preview;
// empty (the default) for those. Tests put their own here.
std::function<void(report::Report &)> &SaidaBoletosDasFaturas();

// The boleto of invoices as a password-protected PDF for e-mail. Nothing is marked and no history is
// written on this path.
class TBoletoPdf {
public:
    // Folder of the files: "ClickSign" in the user's data folder (created when missing).
    static QString PastaClickSign();
    QString pasta;                           // empty: PastaClickSign()

    // Reads the boletos of the invoices (ids joined by ","; anything else in the text is refused) and
    // lays the pages out; false when there is none or the template is missing.
    bool MontaBoletoEnvio(const QString &idFaturas);
    // Writes "Boleto_" + dsNome ("/" as "_") + ".pdf" opened only with dsSenha; print, modify, copy and
    // annotate allowed. The file's path, or an empty text on any failure (never raises).
    QString GerarBoletoEnvioEmail(const QString &dsSenha, const QString &dsNome);
    int paginas() const { return m_paginas; }
    QString erro() const { return m_erro; }   // why the last call failed

private:
    std::unique_ptr<db::Query> m_qry;
    report::Report m_rpt;
    int m_paginas = 0;
    QString m_erro;
};

} // namespace booklets
