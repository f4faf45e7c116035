/*
 * Issues boletos on the group's collection accounts and sends write-offs of BV titles.
 * GeraFinBoleto works in two phases: one database transaction reads the invoice, takes the next
 * number, computes the bank's texts and stores the boleto with its queue row; after the commit,
 * accounts with a credential are registered online. The row read in the first phase, the computed
 * texts and the new ids are kept for the second, which either records the bank's answer or puts
 * the queue row back for the remittance file. CancelaBoletoBVAPI is separate: it looks up the
 * stored boleto, gets a token and sends one instruction.
 */
#include "banking/webapi/FinBoleto.h"

#include "banking/webapi/BoletoPix.h"
#include "banking/webapi/CalculoBoleto.h"
#include "banking/webapi/RegistroItauOnline.h"
#include "banking/webapi/TextosApi.h"
#include "core/ServicosPrograma.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/util/Validadores.h"

#include <stdexcept>

namespace webapi {

namespace {

// Groups accounts by the rules they share, so the code below branches on the kind and not on the
// account id.
enum class TipoConta { Nenhum, Itau, Bmp, BV, Qi };

// The ids are fixed rows of finContaBancaria. Ids 2, 3 and 4 share the Itaú rules; an id not
// listed, such as 1 or 8, gives Nenhum and GeraFinBoleto stops before it touches the database. A
// new account needs its id here, and a new kind also needs its case in calculaBoleto.
TipoConta tipoDaConta(int id)
{
    switch (id) {
    case 2: case 3: case 4: return TipoConta::Itau;
    case 5: return TipoConta::Bmp;
    case 6: return TipoConta::BV;
    case 7: return TipoConta::Qi;
    default: return TipoConta::Nenhum;
    }
}

// The text becomes part of the diagnostic file's name, for example "FinBoleto_GeraBoletoItau.sql".
// There is no default case, so a compiler can warn when a new kind is left out.
QString nomeDoTipo(TipoConta t)
{
    switch (t) {
    case TipoConta::Itau: return QStringLiteral("Itau");
    case TipoConta::Bmp: return QStringLiteral("BMP");
    case TipoConta::BV: return QStringLiteral("BV");
    case TipoConta::Qi: return QStringLiteral("QI");
    case TipoConta::Nenhum: break;
    }
    return QString();
}

// The inner join on tbgTokenAPI drops a boleto whose account has no credential, which the caller
// reports from the empty result. lpad restores the ten digits used at registration: a stored 12345
// comes back as "0000012345".
const char *const kConsultaCancelamentoBV = R"(select CB.idContaBancaria, CB.idBanco, TK.idToken, CB.cdEmpresa,
       lpad(B.nnNossoNumero, 10, '0') as nnNossoNumero, B.nnDocumento, B.idFatura, B.idBoleto
  from finBoleto B
 inner join finContaBancaria CB on B.idContaBancaria = CB.idContaBancaria
 inner join tbgBanco BN on CB.idBanco = BN.idBanco
 inner join tbgTokenAPI TK on TK.idToken = CB.idToken
 where B.idBoleto = :idBoleto)";

// The invoice, the address and the account are not related to each other here; each is pinned by
// its own key in the where clause. If one of them is missing, the product is empty and there is no
// row at all. The aliases match the names that the code and the stored procedure's parameters use,
// and localtimestamp makes the database clock the source of the issue time.
const char *const kConsultaGeracao = R"(select CB.idContaBancaria, CB.idBanco, CB.idToken, BN.nmBanco, BN.cdBanco,
       CB.nmLocalPag as dsLocalPagamento, CB.nmCedente, CB.cdCNPJ as cdCNPJCedente, CB.cdCedente, CB.cdEmpresa,
       CB.cdAgencia, CB.cdConta as cdContaCedente, CB.nmEnderecoCedente as dsEnderecoCedente, CB.cdEspecieDoc,
       CB.nnEspecieDoc, CB.cdAceite, CB.cdCarteira, CB.cdChavePIX, localtimestamp as dtEmissao,
       lpad(F.idFatura::text, 10, '0') as nnDocumento, F.dtVencimento, F.vlFatura as vlBoleto,
       E.nmLogradouro as nmEnderecoSacado, E.nmBairro as nmBairroSacado, E.nmCidade as nmCidadeSacado,
       E.sgEstado as cdUFSacado, E.cdCEP as cdCEPSacado,
       CB.dsInstrucao1 as dsInstrucoes1, CB.dsInstrucao2 as dsInstrucoes2, CB.dsInstrucao3 as dsInstrucoes3,
       CB.dsInstrucao4 as dsInstrucoes4, CB.dsInstrucao5 as dsInstrucoes5, CB.dsInstrucao6 as dsInstrucoes6
  from cntFatura F, vwEndereco E, finContaBancaria CB
 inner join tbgBanco BN on CB.idBanco = BN.idBanco
 where E.idLogradouro = :idLogradouro and F.idFatura = :idFatura and CB.idContaBancaria = :idContaBancaria)";

// Trimming matters because these texts are joined into fixed-width numbers and barcodes, where a
// stray blank from the column would shift the digits.
QString textoDaConsulta(const db::Query &q, const char *campo)
{
    return q.fieldByName(QString::fromLatin1(campo)).asString().trimmed();
}

// What the boleto of one kind looks like before it is written.
struct Calculado {
    // The number as taken from the sequence, without padding; it is what goes to nnNossoNumero,
    // while the strings below are forms of it.
    qint64 nn = 0;
    // nossoNumeroEnviado is the form sent to the bank's API and is filled for Itaú and BV alone.
    // For BV, codigoBarras and linhaFormatada stay empty here, and the values come later from the
    // bank's answer.
    QString dsNossoNumero, dsAgenciaCodCedente, codigoBarras, linhaFormatada, nossoNumeroEnviado;
};

// Works purely on the row already read and the number given, with no database access of its own. q
// must be open on the row of kConsultaGeracao.
Calculado calculaBoleto(TipoConta tipo, const db::Query &q, qint64 nn)
{
    Calculado c;
    c.nn = nn;
    const QString agencia = textoDaConsulta(q, "cdAgencia"), conta = textoDaConsulta(q, "cdContaCedente"), carteira = textoDaConsulta(q, "cdCarteira");
    const QDate vencimento = q.fieldByName(QStringLiteral("dtVencimento")).asDate();
    const util::Dinheiro valor = util::Dinheiro::deVariant(q.value(QStringLiteral("vlBoleto")));
    switch (tipo) {
    case TipoConta::Itau: {
        // The check digit is computed over the eight-digit form, so the same nn8 has to be used
        // for the digit, the printed text and the number sent. Wallet 109 and number 123 print as
        // "109/00000123-" followed by the digit.
        const QString nn8 = zeros(nn, 8);
        c.nossoNumeroEnviado = nn8;
        c.dsNossoNumero = carteira + QLatin1Char('/') + nn8 + QLatin1Char('-') +
                          QString::number(dacItau(agencia, conta, carteira, nn8));
        c.dsAgenciaCodCedente = zeros(agencia, 4) + QLatin1Char('/') + zeros(conta, 8);
        c.codigoBarras = codigoBarras(textoDaConsulta(q, "cdBanco"), vencimento, valor, campoLivreItau(agencia, carteira, nn, conta));
        // The typeable line is derived from the barcode, so the barcode has to be set first.
        c.linhaFormatada = formatarLinhaDigitavel(linhaDigitavel(c.codigoBarras));
        break;
    }
    case TipoConta::Bmp:
    // BMP and QI share the number and barcode rules. They differ in the printed agency and
    // account: BMP pads them to 4 and 8 digits, QI takes them as stored.
    case TipoConta::Qi:
        c.dsNossoNumero = nossoNumeroBmp(carteira, nn);
        c.dsAgenciaCodCedente = tipo == TipoConta::Bmp ? zeros(agencia, 4) + QLatin1Char('/') + zeros(conta, 8)
                                                  : agencia + QLatin1Char('/') + conta;
        c.codigoBarras = codigoBarras(textoDaConsulta(q, "cdBanco"), vencimento, valor, campoLivreBmp(agencia, carteira, nn, conta));
        c.linhaFormatada = formatarLinhaDigitavel(linhaDigitavel(c.codigoBarras));
        break;
    case TipoConta::BV:
        // Ten digits, the same width that kConsultaCancelamentoBV rebuilds; changing one without
        // the other would make a write-off name a different number.
        c.nossoNumeroEnviado = zeros(nn, 10);
        c.dsNossoNumero = c.nossoNumeroEnviado;
        c.dsAgenciaCodCedente = agencia + QLatin1Char('/') + conta;
        break;
    // GeraFinBoleto returns before this point for Nenhum; the case is listed so that the switch
    // covers every kind.
    case TipoConta::Nenhum:
        break;
    }
    return c;
}

// The record of the online registration (Itaú and BV).
BoletoPix registroOnline(TipoConta tipo, const PedidoFinBoleto &p, const db::Query &q, const Calculado &c, int idBoleto,
                   const QString &cep, const QString &uf)
{
    BoletoPix b;
    const QString agencia = textoDaConsulta(q, "cdAgencia"), conta = textoDaConsulta(q, "cdContaCedente");
    // Asks for a real registration: corpoBoletoItau turns false into "efetivacao".
    b.flSimulacao = false;
    b.CdEmpresa = textoDaConsulta(q, "cdEmpresa");
    b.CpfCnpjEmissor = textoDaConsulta(q, "cdCNPJCedente");
    // Agency followed by the account without its hyphen, at width 8 for Itaú and 10 for BV. Agency
    // "1234" with account "1234567-8" gives "123412345678" for Itaú. The agency is not padded
    // here, so its leading zeros must already be in the column.
    b.IdBeneficiario = agencia + zeros(QString(conta).remove(QLatin1Char('-')), tipo == TipoConta::BV ? 10 : 8);
    b.IdBoleto = QString::number(idBoleto);
    b.IdFatura = QString::number(p.idFatura);
    b.SeuNumero = b.IdFatura;
    b.CdCarteira = textoDaConsulta(q, "cdCarteira");
    // Two digits, because corpoBoletoItau compares this text with "33"; a stored 1 becomes "01".
    b.CdEspecie = zeros(q.fieldByName(QStringLiteral("nnEspecieDoc")).asInteger(), 2);
    b.CdChavePIX = q.fieldByName(QStringLiteral("cdChavePIX")).asString();
    b.NossoNumero = c.nossoNumeroEnviado;
    b.ValorNominal = util::Dinheiro::deVariant(q.value(QStringLiteral("vlBoleto")));
    b.DataVencimento = q.fieldByName(QStringLiteral("dtVencimento")).asDate();
    b.TipoPessoa = p.flPessoaFisica ? QStringLiteral("F") : QStringLiteral("J");
    b.CpfCnpj = p.cdCPFCNPJ;
    b.Nome = p.nmSacado;
    b.Numero = p.nnEndereco;
    b.Endereco = textoDaConsulta(q, "nmEnderecoSacado");
    b.Bairro = textoDaConsulta(q, "nmBairroSacado");
    b.Cidade = textoDaConsulta(q, "nmCidadeSacado");
    // State and postal code come from the caller, not from the row again, so the bank receives the
    // same values that were stored with the boleto.
    b.UF = uf;
    b.CEP = cep;
    b.Linha1 = textoDaConsulta(q, "dsInstrucoes1");
    // Just the account's first instruction and this fixed sentence go to the record; instructions
    // 2 to 6 are stored with the boleto but not sent online.
    b.Linha2 = QString::fromUtf8(kLinha2Padrao);
    return b;
}

// Rewrites the queue row as movement "01" with a null file id, which leaves it unassigned to any
// remittance file. An error from the procedure passes to the caller, which relies on that to know
// whether the row was really put back.
void voltaParaRemessa(int idFila, int idBoleto, const QDateTime &movimento)
{
    const MovimentoFila m{QStringLiteral("01"), QVariant()};
    db::executaProc(QStringLiteral("SPUfinBoletoArquivoRemessa"),
                    {{QStringLiteral("idBoletoArquivoRemessa"), idFila},
                     {QStringLiteral("idBoleto"), idBoleto},
                     {QStringLiteral("idArquivoRemessa"), m.idArquivoRemessa},
                     {QStringLiteral("cdMovimento"), m.cdMovimento},
                     {QStringLiteral("dtMovimento"), movimento}});
}

} // namespace

bool GeraFinBoleto(const PedidoFinBoleto &p, QString &mensagem)
{
    // The settings are read again on each call, so a changed "Config.ini" takes effect without a
    // restart of the caller's work.
    return GeraFinBoleto(p, mensagem, lerConfigApis(ConfiguracaoDoPrograma()));
}

bool GeraFinBoleto(const PedidoFinBoleto &p, QString &mensagem, const ConfigApis &cfg)
{
    // Cleared first, so that text from an earlier call cannot be taken for this one's result.
    mensagem.clear();
    const TipoConta tipo = tipoDaConta(p.idContaBancaria);
    if (tipo == TipoConta::Nenhum)
        return false;
    // The person flag picks the validator, so a valid CPF with the flag off is refused as a CNPJ.
    // The check precedes the transaction, and a refusal therefore uses up no bank number.
    if (p.flPessoaFisica ? !util::ValidaCPF(p.cdCPFCNPJ) : !util::ValidaCNPJ(p.cdCPFCNPJ)) {
        mensagem = p.flPessoaFisica ? QStringLiteral("O CPF do pagador é inválido ou ausente.")
                                  : QStringLiteral("O CNPJ do pagador é inválido ou ausente.");
        return false;
    }

    db::Connection *conexao = db::mainConnection();
    // This query and the variables below live outside the try block because the online phase reads
    // them after the commit. registroOnline still takes fields from q, so q must not be given
    // another statement in between.
    db::Query q(conexao);
    Calculado c;
    int idBoleto = 0, idFila = 0, idToken = 0;
    QDateTime movimento;
    QString cep, uf;
    try {
        // Number, boleto and queue row belong together: any exception before commit() leaves the
        // block with the transaction uncommitted, and the catch returns the reason.
        db::Transaction t(*conexao);
        q.setSQL(QString::fromLatin1(kConsultaGeracao));
        q.bind(QStringLiteral("idLogradouro"), p.idLogradouro);
        q.bind(QStringLiteral("idFatura"), p.idFatura);
        q.bind(QStringLiteral("idContaBancaria"), p.idContaBancaria);
        SalvaDiagnosticoSQL(q, QStringLiteral("FinBoleto_GeraBoleto%1.sql").arg(nomeDoTipo(tipo)));
        q.open();
        if (q.isEmpty())
            throw std::runtime_error("Fatura, endereço ou conta bancária não encontrados.");
        // One timestamp serves the boleto's issue date, the queue row, the request to the bank and
        // a later return to the queue, so they agree even if the bank answers after midnight.
        movimento = q.fieldByName(QStringLiteral("dtEmissao")).asDateTime();
        // A payer without postal code is refused, as at every other bank, before a number is taken.
        cep = cepCobranca(textoDaConsulta(q, "cdCEPSacado"));
        uf = textoDaConsulta(q, "cdUFSacado");
        if (cep.isEmpty())
            throw std::runtime_error(MensagemSemCep().toStdString());
        // A second query object is needed, since q has to keep its row for calculaBoleto and for
        // the arguments below.
        db::Query seq(conexao);
        seq.setSQL(QStringLiteral("select fnProximoNossoNumeroConta(:conta) as nn"));
        seq.bind(QStringLiteral("conta"), p.idContaBancaria);
        seq.open();
        c = calculaBoleto(tipo, q, seq.fieldByName(QStringLiteral("nn")).asLargeInt());

        // The boleto stores a snapshot of payer, address and account texts, so later changes to
        // those tables do not alter it. The number goes in twice, plain in nnNossoNumero and in
        // printed form in dsNossoNumero.
        QList<db::ArgProc> args = {
            {QStringLiteral("idBanco"), q.value(QStringLiteral("idBanco"))},
            {QStringLiteral("nmBanco"), textoDaConsulta(q, "nmBanco")},
            {QStringLiteral("idContaBancaria"), p.idContaBancaria},
            {QStringLiteral("idFatura"), p.idFatura},
            {QStringLiteral("cdBanco"), textoDaConsulta(q, "cdBanco")},
            {QStringLiteral("dsLocalPagamento"), textoDaConsulta(q, "dsLocalPagamento")},
            {QStringLiteral("nmCedente"), textoDaConsulta(q, "nmCedente")},
            {QStringLiteral("cdCNPJCedente"), textoDaConsulta(q, "cdCNPJCedente")},
            {QStringLiteral("dsAgenciaCodCedente"), c.dsAgenciaCodCedente},
            {QStringLiteral("cdCedente"), textoDaConsulta(q, "cdContaCedente")},
            {QStringLiteral("dsEnderecoCedente"), textoDaConsulta(q, "dsEnderecoCedente")},
            {QStringLiteral("dtEmissao"), movimento},
            {QStringLiteral("dtDocumento"), q.value(QStringLiteral("dtVencimento"))},
            {QStringLiteral("nnDocumento"), textoDaConsulta(q, "nnDocumento")},
            {QStringLiteral("cdEspecieDoc"), textoDaConsulta(q, "cdEspecieDoc")},
            {QStringLiteral("nnEspecieDoc"), q.value(QStringLiteral("nnEspecieDoc"))},
            {QStringLiteral("cdAceite"), textoDaConsulta(q, "cdAceite")},
            {QStringLiteral("nnNossoNumero"), QString::number(c.nn)},
            {QStringLiteral("dsNossoNumero"), c.dsNossoNumero},
            {QStringLiteral("cdCarteira"), textoDaConsulta(q, "cdCarteira")},
            {QStringLiteral("cdEspecie"), QStringLiteral("R$")},
            {QStringLiteral("vlDocumento"), util::Dinheiro::deVariant(q.value(QStringLiteral("vlBoleto"))).paraVariant()},
            {QStringLiteral("dtVencimento"), q.value(QStringLiteral("dtVencimento"))},
            {QStringLiteral("nmSacado"), p.nmSacado.trimmed()},
            {QStringLiteral("cdCPFSacado"), p.cdCPFCNPJ.trimmed()},
            {QStringLiteral("nmEnderecoSacado"), textoDaConsulta(q, "nmEnderecoSacado")},
            {QStringLiteral("nnEnderecoSacado"), p.nnEndereco.trimmed()},
            {QStringLiteral("nmBairroSacado"), textoDaConsulta(q, "nmBairroSacado")},
            {QStringLiteral("nmCidadeSacado"), textoDaConsulta(q, "nmCidadeSacado")},
            {QStringLiteral("cdUFSacado"), uf},
            {QStringLiteral("cdCEPSacado"), cep},
            {QStringLiteral("cdCodBarras"), c.codigoBarras},
            {QStringLiteral("dsLinhaDigitavel"), c.linhaFormatada},
            {QStringLiteral("idFilialEmite"), p.idFilial},
            {QStringLiteral("flSacadoPessoaFisica"), p.flPessoaFisica},
            {QStringLiteral("idBoleto"), QVariant(), db::ParamDir::Out},
        };
        // Appends dsInstrucoes1 to dsInstrucoes6; the query's aliases equal the parameter names,
        // so one name serves both. The temporary byte array lives until the end of the full
        // expression, long enough for textoDaConsulta to copy the name.
        for (int i = 1; i <= 6; ++i)
            args.append({QStringLiteral("dsInstrucoes%1").arg(i), textoDaConsulta(q, QStringLiteral("dsInstrucoes%1").arg(i).toLatin1().constData())});
        // The id generated here is needed by the queue row that follows, so the two procedures
        // cannot change places.
        idBoleto = db::executaProc(QStringLiteral("SPIfinBoleto"), args, conexao).value(QStringLiteral("idBoleto")).toInt();

        // Only Itaú and BV accounts with a credential row register online; a missing row is no credential.
        const bool online = (tipo == TipoConta::Itau || tipo == TipoConta::BV) && !q.fieldByName(QStringLiteral("idToken")).isNull();
        // Zero stands for "not online" and is tested after the commit. A BMP or QI account gets
        // zero even if its row has a credential id.
        idToken = online ? q.fieldByName(QStringLiteral("idToken")).asInteger() : 0;
        const MovimentoFila m = movimentoAposRegistro(online);
        idFila = db::executaProc(QStringLiteral("SPIfinBoletoArquivoRemessa"),
                                 {{QStringLiteral("idBoleto"), idBoleto},
                                  {QStringLiteral("idArquivoRemessa"), m.idArquivoRemessa},
                                  {QStringLiteral("cdMovimento"), m.cdMovimento},
                                  {QStringLiteral("dtMovimento"), movimento},
                                  {QStringLiteral("idBoletoArquivoRemessa"), QVariant(), db::ParamDir::Out}},
                                 conexao)
                     .value(QStringLiteral("idBoletoArquivoRemessa"))
                     .toInt();
        // Committed before the bank is called, so a slow or failing answer can neither undo the
        // boleto nor hold the transaction open during the request.
        t.commit();
    } catch (const std::exception &e) {
        mensagem = QString::fromUtf8(e.what());
        return false;
    }
    if (idToken == 0)
        return true;

    // After the commit: the call, then its answer; whatever goes wrong leaves the boleto in the remittance queue.
    bool recusado = false, voltou = false;
    // The three callables are, in order, the call to the bank, the recording of its answer and the
    // return to the remittance queue. They capture by reference, which needs concluiRegistroOnline
    // to run them before it returns.
    const RespostaRegistro r = concluiRegistroOnline(
        [&] {
            // Reading the credential inside the callable matters: lerCredencial throws for a
            // missing row, and that then counts as a failed registration of a boleto already
            // stored.
            const Credencial cred = lerCredencial(idToken, conexao);
            BoletoPix b = registroOnline(tipo, p, q, c, idBoleto, cep, uf);
            if (tipo == TipoConta::Itau) {
                const QString token = obtemTokenAPI(cred, cfg.urlTokenItau, true, cfg, nullptr, conexao);
                registraBoletoItauAPI(b, token, cred, cfg, movimento.date(), true);
            } else {
                const QString token = obtemTokenAPI(cred, cfg.urlTokenBV, true, cfg, nullptr, conexao);
                registraBoletoBVAPI(b, token, cfg, movimento);
            }
            // Reached only when the call came back without throwing, so recusado means the bank
            // itself said no. A refusal with the row put back gives no message; a thrown error, or
            // a refusal whose return to the queue failed, does.
            recusado = !b.PostResult;
            return RespostaDoBanco(b);
        },
        [&](const RespostaRegistro &resp) {
            // Stores the bank's QR code, typeable line and barcode on the boleto. For BV this is
            // where line and barcode first arrive, as calculaBoleto left them empty.
            db::executaProc(QStringLiteral("SPUfinBoleto_PIX"),
                            {{QStringLiteral("idBoleto"), idBoleto},
                             {QStringLiteral("codQrCode"), resp.codQrcode},
                             {QStringLiteral("codUrlQrCode"), resp.codUrlQrCode},
                             {QStringLiteral("dsLinhaDigitavel"), resp.linhaDigitavel},
                             {QStringLiteral("cdCodBarras"), resp.codigoBarras},
                             {QStringLiteral("nnNossoNumero"), QString()}},
                            conexao);
        },
        [&] {
            voltaParaRemessa(idFila, idBoleto, movimento);
            // Set after the procedure, so it stays false if the update throws, and the message
            // below then tells of the failure.
            voltou = true;
        });
    // A refusal of the bank is no error of the routine; a failure on the way is told.
    if (!r.registrado && (!recusado || !voltou))
        mensagem = QStringLiteral("O boleto irá pela remessa: o registro online falhou (%1)").arg(r.erro);
    // True even with mensagem filled: the boleto exists by now, and a caller that took this for a
    // failure and tried again would create a second one.
    return true;
}

bool CancelaBoletoBVAPI(int idBoleto, QString &mensagem)
{
    return CancelaBoletoBVAPI(idBoleto, mensagem, lerConfigApis(ConfiguracaoDoPrograma()));
}

// Changes nothing in the database itself; it reads the boleto, sends the instruction and hands
// back the bank's verdict.
bool CancelaBoletoBVAPI(int idBoleto, QString &mensagem, const ConfigApis &cfg)
{
    mensagem.clear();
    try {
        db::Query q;
        q.setSQL(QString::fromLatin1(kConsultaCancelamentoBV));
        q.bind(QStringLiteral("idBoleto"), idBoleto);
        // Placed after the bind and before open(), so the diagnostic is still made when the query
        // fails.
        SalvaDiagnosticoSQL(q, QStringLiteral("FinBoleto_CancelaBoletoPIX_BV.sql"));
        q.open();
        if (q.isEmpty()) {
            mensagem = QStringLiteral("O boleto %1 não é de uma conta com credencial de API.").arg(idBoleto);
            return false;
        }
        const Credencial cred = lerCredencial(q.fieldByName(QStringLiteral("idToken")).asInteger());
        const QString token = obtemTokenAPI(cred, cfg.urlTokenBV, false, cfg);
        // The reason for a refusal is written straight into mensagem, while exceptions from the
        // query, the credential or the transport reach it through the catch below. Either way the
        // caller sees false and a text, never an exception derived from std::exception.
        return cancelaBoletoBVAPI(textoDaConsulta(q, "cdEmpresa"), textoDaConsulta(q, "nnNossoNumero"), token, cfg,
                                  &mensagem);
    } catch (const std::exception &e) {
        mensagem = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace webapi
