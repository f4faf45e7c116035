#pragma once
#include "core/util/Dinheiro.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class TIniFile;

// The authentication line printed on a client's document after a settlement or a withdrawal, the
// receipt printed on the same slip printer, and that printer's port. Pure functions, no windows.
namespace cashdesk {

// Positions (1-based) of the digest's two characters that close every line, settlements and
// withdrawals alike. The digest carries no key, so anyone who knows the layout can forge a line; it
// only catches typing errors. It stays as it is because a keyed code would change every slip printed.
inline constexpr int kPosicoesDoCodigoDeControle[2] = {1, 32};

// The fields of a line (each followed by "."), then the two check characters and ".", then the login
// in upper case: "02.777.032024.15050.0503241407." + CC + ".CAIXA1".
QString LinhaDeAutenticacao(const QStringList &campos, const QString &login);
// The two check characters: of the upper-case MD5 of the fields part followed by the upper-case login
// (the text's Windows-1252 bytes, as the slip prints them).
QString CodigoDeControle(const QStringList &campos, const QString &login);

// Field formatters.
QString CampoTipo(int tipo);                          // "02" for 2, "12" for 123
QString CampoReferencia(const QString &referencia);   // "032024" for " 03/2024"
QString CampoValor(util::Dinheiro valor);             // "15050" for 150,50; "123400" for 1.234,00
QString CampoDataHora(const QDateTime &momento);      // "0503241407": day, month, year, hour, minute
// The amount with two decimals as the dialogs and the receipt show it: "1234,00".
QString TextoDoValor(util::Dinheiro valor);

// The common fields of a settled invoice: kind, debtor, reference, amount and payment date-time.
QStringList CamposDaFatura(int idTipoFatura, const QString &devedor, const QString &referencia,
                           util::Dinheiro valor, const QDateTime &dataPagamento);

// What the receipt prints.
struct DadosDoRecibo {
    // the company of the user's branch
    QString nmRazaoSocial, nmLogradouro, nnEndereco, nmCidade, sgEstado, cdTelefones;
    QStringList servicos;          // the invoice's services, in the order they print
    QString rcContrato, rcNome, rcValor, rcRef, rcVenc, rcData, rcHora, rcUsuario, rcAutenticacao;
    bool rcLoteamento = false;     // a land-lot instalment: "-  Compra de Lote" instead of the services
};
// The receipt's lines, without line ends (ESC SI before the text where the slip wants it condensed).
QStringList LinhasDoRecibo(const DadosDoRecibo &d);
// The receipt's bytes for the port: its lines in Windows-1252, each ended by CR LF.
QByteArray BytesDoRecibo(const DadosDoRecibo &d);
// What an authentication sends: ESC SI, the line, CR LF.
QByteArray BytesDaAutenticacao(const QString &linha);

// The slip printer's port in the settings file ([Quorvane] PortaDeImpressao), "LPT1" when missing or
// without a file.
inline const char *const kPortaPadrao = "LPT1";
QString LePortaDeImpressao(const TIniFile *ini);
void GravaPortaDeImpressao(TIniFile *ini, const QString &porta);   // nothing without a file

// What the cashier sees when a print fails.
inline const char *const kErroDeImpressao = "ERRO: Não foi possível Imprimir!";
// The same naming the port that failed: the authentication stops there (no second one is printed).
inline QString ErroDeImpressaoNaPorta(const QString &porta)
{
    return QString::fromUtf8(kErroDeImpressao) + QStringLiteral("\n\nPorta: \"%1\"\n").arg(porta.trimmed())
           + QStringLiteral("A autenticação foi interrompida: confira a impressora desta porta.");
}

// Prints to the port (report::EscreveNaPorta; throws report::ReportError when the port names no device
// or writable file).
void ImprimeAutenticacao(const QString &porta, const QString &linha);
void ImprimeRecibo(const QString &porta, const DadosDoRecibo &d);

} // namespace cashdesk
