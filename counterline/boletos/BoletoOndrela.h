#pragma once
// The counter line's branch boletos without widgets: the Itaú computation of a boleto (nosso número, free
// field, barcode and the barcode's own digitable line), the open top-ups of chosen branches, the generation
// (one transaction), the listing with its release rule and the print query.
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
class Query;
}

namespace ondrela {

// What the boleto row receives from the Itaú computation.
struct CalculoItau {
    QString dsAgenciaCodCedente;
    QString nnNossoNumero;   // plain digits
    QString dsNossoNumero;   // portfolio/8 digits-DAC
    QString campoLivre;
    QString cdCodBarras;
    QString dsLinhaDigitavel;
};
// Agency "9999", account "99999-9", portfolio, the nosso número n, due date and value. An account whose digit
// is not module 10 of agency and account, or parameters of the wrong form, are refused (banking::ErroBoleto)
// naming the parameter.
CalculoItau CalculaBoletoItau(const QString &agencia, const QString &conta, const QString &carteira, qint64 n,
                              const QDate &vencimento, util::Dinheiro valor);
// The document number: yyyymmdd of the day and the day's boletos of the paying branch plus one, two digits.
QString NumeroDocumentoOndrela(const QDate &dia, int boletosDoDia);

// The open (unbilled, confirmed) top-ups of the chosen branches of an administrative branch.
struct RecargasAbertas {
    util::Dinheiro valor;
    int quantidade = 0;
    QList<int> lancamentos;
};
RecargasAbertas LeRecargasAbertas(int idFilialAdm, const QList<int> &filiais, db::Connection *c = nullptr);

// The outcome of a generation: the new boleto, or why not (the message as the user reads it; informacao:
// shown with the information icon).
struct ResultadoGeracao {
    int idBoleto = 0;
    QString mensagem;
    bool informacao = false;
    bool gerado() const { return idBoleto > 0; }
};
// Generates the boleto of the open top-ups `recargas` (the last totals shown) of the chosen branches: the
// blocks and the minimum, the payer's CNPJ and the paying branch, then, in one transaction, the nosso número,
// the boleto with its registration entry and the top-ups billed.
ResultadoGeracao GeraBoletoOndrela(int idFilialAdm, const QList<int> &filiais, const RecargasAbertas &recargas);

// The listing of both banks' boletos issued from `de` to the end of `ate` for the chosen branches, newest
// first, with the release moment (null: no file yet; 01/01/1900: released).
void AbreBoletosGerados(db::Query &q, int idFilialAdm, const QList<int> &filiais, const QDate &de, const QDate &ate);
// "LIBERADO", "FALTA REMESSA" or "LIBERA EM dd/mm/yyyy hh:nn".
QString TextoLiberacao(const QVariant &liberacao);
// The one row the boleto template prints: bank "BRADESCO" reads cardBoleto, any other cardBoletoItau.
void AbreBoletoParaImpressao(db::Query &q, int idBoleto, const QString &banco);

// The boleto a manual settlement searches: the bank's row by nosso número without its digit (as text) or by
// document number (as a number), joined to its branch and administrative branch; the first row.
void LocalizaBoletoManual(db::Query &q, bool itau, bool porNossoNumero, const QString &texto);
// Settles the boleto by hand (value and dates as typed; the credit date may be null).
void BaixaBoletoManual(bool itau, int idBoleto, const QDateTime &dtPago, const QVariant &dtCredito, double valor);

// The branches as an array literal for a bound parameter ("{1,2,3}").
QString ListaInteiros(const QList<int> &ids);

} // namespace ondrela
