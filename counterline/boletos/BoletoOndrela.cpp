/*
 * Issues Itaú boletos for open top-ups, lists and reopens the boletos of both banks, and settles
 * one by hand. For a new boleto, the open entries are read first. Their ids and total then go
 * through the blocking rule, the choice of payer and a trial calculation, before one action draws
 * the nosso número, calculates the codes and inserts the row with the ids of the entries it
 * covers. The list tells the two banks apart by a name column, and printing and settling pick the
 * bank's table or procedure from what the caller passes. Queries run on the main connection unless
 * the caller supplies a query or connection.
 */
#include "counterline/boletos/BoletoOndrela.h"

#include "banking/regras/Bancos.h"
#include "core/AcaoDetalhe.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/util/Validadores.h"

#include <QHash>

namespace ondrela {

namespace {

// Full parameter name as the error messages quote it. textoParametro builds the same key from its
// prefix plus "Conta do Cedente", so a renamed parameter must change in both places.
const QString kConta = QStringLiteral("TAVORONEGOCIO ITAU - Conta do Cedente");

db::Connection *conexao(db::Connection *c) { return c ? c : db::mainConnection(); }

// Empty text gives false, so a parameter that is missing or blank fails the format checks of
// CalculaBoletoItau instead of passing as "no bad characters".
bool soDigitos(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar ch : s)
        if (!ch.isDigit())
            return false;
    return true;
}

// The Itaú keys of the line (the first row of each name), trimmed.
QHash<QString, QVariant> parametrosItau(db::Connection &c)
{
    // The order by idParametro is what makes the lowest id win when a name occurs twice; the
    // contains test below drops the later rows.
    db::Query q(&c);
    q.setSQL(QStringLiteral("select nmParametro, vlTexto, vlReal from cntParametro"
                            " where nmParametro like 'TAVORONEGOCIO ITAU - %' order by idParametro"));
    q.open();
    QHash<QString, QVariant> p;
    for (q.first(); !q.eof(); q.next()) {
        const QString nome = q.fieldByName(QStringLiteral("nmParametro")).asString().trimmed();
        if (p.contains(nome))
            continue;
        const db::Field real = q.fieldByName(QStringLiteral("vlReal"));
        p.insert(nome, real.isNull() ? QVariant(q.fieldByName(QStringLiteral("vlTexto")).asString().trimmed())
                                     : QVariant(real.asFloat()));
        // A row holding both values keeps its text too, under the name plus "#texto". Without this
        // second key the text would be hidden by the number.
        if (!real.isNull() && !q.fieldByName(QStringLiteral("vlTexto")).isNull())
            p.insert(nome + QStringLiteral("#texto"), q.fieldByName(QStringLiteral("vlTexto")).asString().trimmed());
    }
    return p;
}

// Text form of a parameter: the "#texto" entry first, then the plain entry, which may be a number
// turned into text (109.0 reads as "109"). An absent parameter gives an empty string, not an
// error.
QString textoParametro(const QHash<QString, QVariant> &p, const QString &chave)
{
    const QString nome = QStringLiteral("TAVORONEGOCIO ITAU - ") + chave;
    return p.value(nome + QStringLiteral("#texto"), p.value(nome)).toString().trimmed();
}

} // namespace

// Builds a PostgreSQL integer array literal: the ids 3 and 7 give "{3,7}". An empty list gives
// "{}", for which "= any" matches no row, so choosing no branch finds nothing rather than
// everything.
QString ListaInteiros(const QList<int> &ids)
{
    QStringList t;
    t.reserve(ids.size());
    for (int id : ids)
        t << QString::number(id);
    return QStringLiteral("{") + t.join(QLatin1Char(',')) + QStringLiteral("}");
}

// Calculates every printed and coded number of an Itaú boleto without touching the database. All
// parameters are checked before anything is built, and the first bad one throws ErroBoleto with a
// message naming it, so callers can use it as a check as well as a calculation.
CalculoItau CalculaBoletoItau(const QString &agencia, const QString &conta, const QString &carteira, qint64 n,
                              const QDate &vencimento, util::Dinheiro valor)
{
    const QString a = agencia.trimmed();
    const QString c = conta.trimmed();
    const QString p = carteira.trimmed();
    // An agency of fewer than 4 digits is accepted and goes on as typed, without padding at this
    // point.
    if (a.size() > 4 || !soDigitos(a))
        throw banking::ErroBoleto(QStringLiteral("O parâmetro \"TAVORONEGOCIO ITAU - Cód. Agência\" deve ter até 4 dígitos."));
    if (p.size() > 3 || !soDigitos(p))
        throw banking::ErroBoleto(QStringLiteral("O parâmetro \"TAVORONEGOCIO ITAU - Carteira\" deve ter até 3 dígitos."));
    // The account is split at the hyphen: "12345-6" gives k = "12345" and dv = "6". The total of 7
    // characters together with the two part lengths rules out extra characters around the hyphen.
    const QString k = banking::AntesDoTraco(c);
    const QString dv = banking::DepoisDoTraco(c);
    if (c.size() != 7 || k.size() != 5 || !soDigitos(k) || dv.size() != 1 || !soDigitos(dv))
        throw banking::ErroBoleto(QStringLiteral("O parâmetro \"%1\" deve estar no formato 99999-9.").arg(kConta));
    // The account's own digit must equal the modulo 10 over agency plus account, which catches a
    // mistyped agency as well as a mistyped account. Index 6 is the digit after the hyphen and
    // exists only because the length was checked just above.
    if (banking::CalculaModulo10Itau(a + k) != c.at(6))
        throw banking::ErroBoleto(QStringLiteral("O dígito da conta não confere com a agência e a conta:"
                                                 " corrija o parâmetro \"%1\".").arg(kConta));
    // Upper limit of the 8-digit field used below: 99999999 still fits, 100000000 is refused
    // rather than cut.
    if (n < 1 || n > 99999999)
        throw banking::ErroBoleto(QStringLiteral("O nosso número %1 não cabe em 8 dígitos.").arg(n));
    CalculoItau r;
    const QString n8 = banking::NumeroComZeros(n, 8);
    r.dsAgenciaCodCedente = banking::FormataAgenciaContaItau(a, c);
    // Kept without leading zeros, while the displayed form on the next line is padded: carteira
    // 109 and number 5 give "5" here and "109/00000005-" plus the check digit there.
    r.nnNossoNumero = QString::number(n);
    r.dsNossoNumero = p + QLatin1Char('/') + n8 + QLatin1Char('-') + banking::CalculaModulo10Itau(a + k + p + n8);
    r.campoLivre = banking::MontaCampoLivreItau(a, p, n, k);
    // Due date and value enter only here; the free field above depends on agency, carteira, number
    // and account alone.
    r.cdCodBarras = banking::MontaCodigoBarrasItau(banking::FatorVencimentoItau(vencimento), r.campoLivre, valor);
    // The line is the barcode's own.
    r.dsLinhaDigitavel = banking::MontaLinhaDigitavel(r.cdCodBarras);
    return r;
}

// Document number made of the day and a two-digit sequence: with 4 boletos already issued on 7
// March 2024 the result is "2024030705".
QString NumeroDocumentoOndrela(const QDate &dia, int boletosDoDia)
{
    // With 98 boletos already issued the next one is 99 and still fits; with 99 it would need a
    // third digit and change the length of the number, so it is refused.
    if (boletosDoDia + 1 > 99)
        throw banking::ErroBoleto(QStringLiteral("A filial já tem 99 boletos hoje; o número do documento não comporta outro."));
    return dia.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1").arg(boletosDoDia + 1, 2, 10, QLatin1Char('0'));
}

// Collects the entries that have no boleto yet and are not awaiting confirmation, for the chosen
// branches that also belong to the given administrative branch. Ids and total come from the same
// rows, so the value charged matches the entries later linked to the boleto.
RecargasAbertas LeRecargasAbertas(int idFilialAdm, const QList<int> &filiais, db::Connection *c)
{
    db::Query q(conexao(c));
    q.setSQL(QStringLiteral(
        "select L.idLancamento, L.vlLancamento from cardLancamento L"
        "  join tbgFilial F on F.idFilial = L.idFilialLancamento"
        " where L.idBoleto is null and not L.flAguardaConfirmacao and F.idFilialAdministrativa = :adm"
        "   and L.idFilialLancamento = any (cast(:filiais as integer[]))"
        " order by F.nmFilial, L.idLancamento"));
    q.bind(QStringLiteral("adm"), idFilialAdm).bind(QStringLiteral("filiais"), ListaInteiros(filiais));
    q.open();
    RecargasAbertas r;
    for (q.first(); !q.eof(); q.next()) {
        r.lancamentos << q.fieldByName(QStringLiteral("idLancamento")).asInteger();
        r.valor += util::Dinheiro::deVariant(q.fieldByName(QStringLiteral("vlLancamento")).value());
    }
    r.quantidade = r.lancamentos.size();
    return r;
}

// Expected refusals come back as text in mensagem rather than as exceptions: nothing to charge, a
// blocking reason, no valid payer, bad parameters or a database error inside the action. The
// caller passes the result of LeRecargasAbertas; the entries are not read again here.
ResultadoGeracao GeraBoletoOndrela(int idFilialAdm, const QList<int> &filiais, const RecargasAbertas &recargas)
{
    ResultadoGeracao res;
    if (recargas.valor.emCentavos() <= 0 || recargas.quantidade < 1) {
        res.mensagem = QStringLiteral("Não Há Recargas Para Gerar Boleto.");
        return res;
    }
    db::Connection &c = *db::mainConnection();
    db::Query q(&c);
    // The clock is the database's, not the workstation's. This one reading feeds the blocking
    // rule's result, the issue date, the due date and the daily document count, so they agree even
    // close to midnight.
    q.setSQL(QStringLiteral("select localtimestamp as agora, fnMotivoBloqueioBoletoOndrela(localtimestamp, cast(:valor as numeric)) as motivo"));
    q.bind(QStringLiteral("valor"), recargas.valor.emCentavos() / 100.0);
    q.open();
    const QDateTime agora = q.fieldByName(QStringLiteral("agora")).asDateTime();
    const QString motivo = q.fieldByName(QStringLiteral("motivo")).asString();
    if (!motivo.isEmpty()) {
        res.mensagem = motivo;
        // A reason starting with "INFORMAÇÃO" also stops the boleto; the flag only lets the caller
        // present it as information instead of an error.
        res.informacao = motivo.startsWith(QStringLiteral("INFORMAÇÃO"));
        return res;
    }

    // The payer: the first chosen branch, by name, with a top-up provider identity and a valid CNPJ of 14
    // digits; its name, address and CNPJ go to the boleto together.
    const QString erroCnpj = QStringLiteral("ERRO: O CNPJ cadastrado para a Filial é inválido.\n"
                                            "Solicite à Superintendência a correção do CNPJ na tela de cadastro de Filiais.");
    q.close();
    q.clearParams();
    q.setSQL(QStringLiteral(
        "select F.idFilial, F.nmFilial, F.nnEndereco, trim(F.cdCNPJ) as cdCNPJ, E.nmLogradouro, E.nmBairro, E.nmCidade,"
        "       E.sgEstado, E.cdCEP"
        "  from tbgFilial F left join vwEndereco E on E.idLogradouro = F.idLogradouro"
        " where F.idFilialAdministrativa = :adm and F.idFilial = any (cast(:filiais as integer[]))"
        "   and (nullif(trim(F.cdOrigemRT), '') is not null or nullif(trim(F.client_id), '') is not null)"
        "   and length(trim(F.cdCNPJ)) = 14"
        " order by F.nmFilial, F.idFilial"));
    q.bind(QStringLiteral("adm"), idFilialAdm).bind(QStringLiteral("filiais"), ListaInteiros(filiais));
    q.open();
    q.first();
    // The query guarantees only the length of 14; the check digits are tested here. Branches with
    // an invalid CNPJ are passed over until one holds, and only when none does is the error
    // returned.
    while (!q.eof() && !util::ValidaCNPJ(q.fieldByName(QStringLiteral("cdCNPJ")).asString()))
        q.next();
    if (q.eof()) {
        res.mensagem = erroCnpj;
        return res;
    }
    const QString cnpj = q.fieldByName(QStringLiteral("cdCNPJ")).asString();
    const int idPagador = q.fieldByName(QStringLiteral("idFilial")).asInteger();
    auto campo = [&q](const char *nome) { return q.fieldByName(QString::fromLatin1(nome)).asString().trimmed(); };
    const QString nmSacado = campo("nmFilial"), nnEndereco = campo("nnEndereco"), rua = campo("nmLogradouro"),
                  bairro = campo("nmBairro"), cidade = campo("nmCidade"), uf = campo("sgEstado");
    // "01310-100" becomes "01310100"; the hyphen goes before the field is cut to size further
    // down.
    const QString cep = campo("cdCEP").remove(QLatin1Char('-'));

    const QHash<QString, QVariant> p = parametrosItau(c);
    const QString agencia = textoParametro(p, QStringLiteral("Cód. Agência"));
    const QString conta = textoParametro(p, QStringLiteral("Conta do Cedente"));
    const QString carteira = textoParametro(p, QStringLiteral("Carteira"));
    // Due one day after issue, at the same time of day. The barcode receives only the date part.
    const QDateTime vencimento = agora.addDays(1);
    try {
        // Trial run with nosso número 1, its result discarded. It reports bad agency, account or
        // carteira parameters before the action starts, so no real number is drawn from the
        // sequence for a boleto that could not be built.
        CalculaBoletoItau(agencia, conta, carteira, 1, vencimento.date(), recargas.valor);   // the parameters' form
    } catch (const banking::ErroBoleto &e) {
        res.mensagem = QStringLiteral("ERRO: ") + e.mensagem();
        return res;
    }

    try {
        // Drawing the number, counting the day's boletos and inserting the new one all go through
        // this action and its connection. An exception thrown inside leaves the lambda before the
        // insert and is turned into a message by the handlers below.
        TAcao::Executa([&](TAcao &a) {
            const QVariantMap n = a.proc(QStringLiteral("SPUcntParametro_NossoNumeroItau"),
                                         {{QStringLiteral("nnNossoNumero"), QVariant(), db::ParamDir::Out},
                                          {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            const qint64 nn = n.value(QStringLiteral("nnNossoNumero")).toLongLong();
            const CalculoItau b = CalculaBoletoItau(agencia, conta, carteira, nn, vencimento.date(), recargas.valor);
            db::Query dia(&a.conexao());
            // Counts the payer's Itaú boletos of the day over a half-open range, from midnight up
            // to but not including the next midnight, so issue times late in the evening are
            // counted. The count feeds the sequence in nnDocumento.
            dia.setSQL(QStringLiteral("select count(*) as qt from cardBoletoItau B where B.idFilialEmite = :f"
                                      " and B.dtEmissao >= :dia and B.dtEmissao < cast(:dia as date) + 1"));
            dia.bind(QStringLiteral("f"), idPagador).bind(QStringLiteral("dia"), agora.date());
            dia.open();
            const QString nnDocumento = NumeroDocumentoOndrela(agora.date(), dia.fieldByName(QStringLiteral("qt")).asInteger());
            // Texts are cut with left() to the length given for each argument, so a long name or
            // address is shortened rather than refused. nnEspecieDoc is read from the map directly
            // as a number, and an absent parameter gives 0. idsLancamento hands over the entries
            // the boleto covers.
            QList<db::ArgProc> args = {
                {QStringLiteral("idBoleto"), QVariant(), db::ParamDir::Out},
                {QStringLiteral("dsLocalPagamento"), textoParametro(p, QStringLiteral("Local de Pagamento")).left(80)},
                {QStringLiteral("nmCedente"), textoParametro(p, QStringLiteral("Cedente")).left(50)},
                {QStringLiteral("cdCNPJCedente"), textoParametro(p, QStringLiteral("CNPJ do Cedente")).left(20)},
                {QStringLiteral("dsAgenciaCodCedente"), b.dsAgenciaCodCedente},
                {QStringLiteral("cdCedente"), conta},
                {QStringLiteral("dsEnderecoCedente"), textoParametro(p, QStringLiteral("Endereço Cedente")).left(50)},
                {QStringLiteral("dtEmissao"), agora},
                {QStringLiteral("dtDocumento"), vencimento},
                {QStringLiteral("nnDocumento"), nnDocumento},
                {QStringLiteral("cdEspecieDoc"), textoParametro(p, QStringLiteral("Espécie Doc.")).left(3)},
                {QStringLiteral("nnEspecieDoc"), qRound(p.value(QStringLiteral("TAVORONEGOCIO ITAU - Num. Espécie Doc.")).toDouble())},
                {QStringLiteral("cdAceite"), textoParametro(p, QStringLiteral("Aceite")).left(1)},
                {QStringLiteral("nnNossoNumero"), b.nnNossoNumero},
                {QStringLiteral("dsNossoNumero"), b.dsNossoNumero},
                {QStringLiteral("cdCarteira"), carteira},
                {QStringLiteral("cdEspecie"), QStringLiteral("R$")},
                {QStringLiteral("vlDocumento"), recargas.valor.emCentavos() / 100.0},
                {QStringLiteral("dtVencimento"), vencimento},
                {QStringLiteral("nmSacado"), nmSacado.left(50)},
                {QStringLiteral("cdCPFSacado"), cnpj},
                {QStringLiteral("nmEnderecoSacado"), rua.left(50)},
                {QStringLiteral("nnEnderecoSacado"), nnEndereco.left(10)},
                {QStringLiteral("nmBairroSacado"), bairro.left(50)},
                {QStringLiteral("nmCidadeSacado"), cidade.left(30)},
                {QStringLiteral("cdUFSacado"), uf.left(2)},
                {QStringLiteral("cdCEPSacado"), cep.left(10)},
                {QStringLiteral("cdCodBarras"), b.cdCodBarras},
                {QStringLiteral("dsLinhaDigitavel"), b.dsLinhaDigitavel},
                {QStringLiteral("idFilialEmite"), idPagador},
                {QStringLiteral("flSacadoPessoaFisica"), false},
                {QStringLiteral("idsLancamento"), ListaInteiros(recargas.lancamentos)},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}};
            // Adds dsInstrucoes1 to dsInstrucoes6 from the parameters Instrucoes1 to Instrucoes6;
            // a missing one is sent as empty text.
            for (int i = 1; i <= 6; ++i)
                args << db::ArgProc{QStringLiteral("dsInstrucoes%1").arg(i),
                                    textoParametro(p, QStringLiteral("Instrucoes%1").arg(i)).left(70)};
            res.idBoleto = a.proc(QStringLiteral("SPIcardBoletoItau"), args).value(QStringLiteral("idBoleto")).toInt();
        });
    } catch (const banking::ErroBoleto &e) {
        // The id is assigned inside the lambda, so a failure after that point would leave it
        // filled in. Resetting it keeps a failed call from returning the id of a boleto together
        // with an error.
        res.idBoleto = 0;
        res.mensagem = QStringLiteral("ERRO: ") + e.mensagem();
    } catch (const db::DbError &e) {
        res.idBoleto = 0;
        res.mensagem = QStringLiteral("ERRO: ") + e.message();
    }
    return res;
}

// Opens in `q` the boletos of both banks issued from `de` to `ate`, both days included in full,
// newest first. Ids come from two separate tables, so one may appear twice: a row is identified by
// idBoleto together with Banco. The release time is worked out from the earliest remittance
// holding the boleto and the bank's own delay parameter, and the user shown is the one of its
// first remittance entry.
void AbreBoletosGerados(db::Query &q, int idFilialAdm, const QList<int> &filiais, const QDate &de, const QDate &ate)
{
    q.close();
    q.setSQL(QStringLiteral(
        "with L as (select F.idFilial, F.nmFilial from tbgFilial F"
        "            where F.idFilialAdministrativa = :adm and F.idFilial = any (cast(:filiais as integer[]))),"
        " atraso as (select"
        "   (select P.vlTexto from cntParametro P where P.nmParametro = 'ONDRELA - Libera Impressao Boleto' order by P.idParametro limit 1) as bradesco,"
        "   (select P.vlTexto from cntParametro P where P.nmParametro = 'TAVORO NEGOCIO ITAU - Libera Impressao Boleto' order by P.idParametro limit 1) as itau)"
        " select * from ("
        " select B.idBoleto, B.dsNossoNumero, 'BRADESCO' as Banco, B.nnDocumento, B.dtEmissao, B.vlDocumento, B.dtPago,"
        "        fnLiberaImpressaoBoletoOndrela((select min(A.dtGeracao) from cardBoletoArquivoRemessa E"
        "                                         join cardArquivoRemessa A on A.idArquivoRemessa = E.idArquivoRemessa"
        "                                        where E.idBoleto = B.idBoleto), (select bradesco from atraso), localtimestamp) as dtLiberacao,"
        "        coalesce((select U.nmUsuario from cardBoletoArquivoRemessa E join vwUsuario U on U.idUsuario = E.idUsuarioMovimento"
        "                   where E.idBoleto = B.idBoleto order by E.idBoletoArquivoRemessa limit 1), '') as nmUsuario"
        "   from cardBoleto B join L on L.idFilial = B.idFilialEmite"
        "  where B.dtEmissao >= :de and B.dtEmissao < cast(:ate as date) + 1"
        " union all"
        " select B.idBoleto, B.dsNossoNumero, 'ITAÚ', B.nnDocumento, B.dtEmissao, B.vlDocumento, B.dtPago,"
        "        fnLiberaImpressaoBoletoOndrela((select min(A.dtGeracao) from cardBoletoArquivoRemessaItau E"
        "                                         join cardArquivoRemessaItau A on A.idArquivoRemessa = E.idArquivoRemessa"
        "                                        where E.idBoleto = B.idBoleto), (select itau from atraso), localtimestamp),"
        "        coalesce((select U.nmUsuario from cardBoletoArquivoRemessaItau E join vwUsuario U on U.idUsuario = E.idUsuarioMovimento"
        "                   where E.idBoleto = B.idBoleto order by E.idBoletoArquivoRemessa limit 1), '')"
        "   from cardBoletoItau B join L on L.idFilial = B.idFilialEmite"
        "  where B.dtEmissao >= :de and B.dtEmissao < cast(:ate as date) + 1"
        " ) X order by X.dtEmissao desc, X.idBoleto desc"));
    q.bind(QStringLiteral("adm"), idFilialAdm).bind(QStringLiteral("filiais"), ListaInteiros(filiais));
    q.bind(QStringLiteral("de"), de).bind(QStringLiteral("ate"), ate);
    q.open();
}

// Turns dtLiberacao of the list into the text shown. Null means no release time could be given and
// reads as a missing remittance.
QString TextoLiberacao(const QVariant &liberacao)
{
    if (!liberacao.isValid() || liberacao.isNull())
        return QStringLiteral("FALTA REMESSA");
    const QDateTime m = liberacao.toDateTime();
    // 1 January 1900 is a marker for "already released", not a real time; only the date is
    // compared, so its time part does not matter. Any other value is shown as the release time,
    // for example "LIBERA EM 07/03/2024 14:30".
    if (m.date() == QDate(1900, 1, 1))
        return QStringLiteral("LIBERADO");
    return QStringLiteral("LIBERA EM ") + m.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// Opens one boleto with the same column names for both banks, so the print layout needs no
// bank-specific fields. Any `banco` other than exactly "BRADESCO" is taken as Itaú.
void AbreBoletoParaImpressao(db::Query &q, int idBoleto, const QString &banco)
{
    const bool bradesco = banco == QLatin1String("BRADESCO");
    q.close();
    // Table names and columns cannot be bound as values, so they are filled in from fixed texts,
    // and only the id is a parameter. The beneficiary address of a Bradesco boleto is read from
    // the current parameter, so a reprint follows later changes to it; an Itaú boleto prints the
    // address stored with it.
    q.setSQL(QStringLiteral(
        "select B.idBoleto, B.dtEmissao, B.dsLocalPagamento, B.dtVencimento, B.nmCedente, B.cdCNPJCedente,"
        "       B.dsAgenciaCodCedente, B.dtDocumento, B.nnDocumento, B.cdEspecieDoc, B.cdAceite, B.dtProcessamento,"
        "       B.dsNossoNumero, B.cdCarteira, B.cdEspecie, B.vlDocumento, B.dsInstrucoes1, B.dsInstrucoes2,"
        "       B.dsInstrucoes3, B.dsInstrucoes4, B.dsInstrucoes5, B.dsInstrucoes6, B.nmSacado, B.cdCPFSacado,"
        "       B.nmEnderecoSacado, B.nnEnderecoSacado, B.nmBairroSacado, B.nmCidadeSacado, B.cdUFSacado, B.cdCEPSacado,"
        "       B.dsLinhaDigitavel, B.cdCodBarras, %1 as dsEnderecoBeneficiario, '%2' as idBancoBoleto, '%3' as cdBanco"
        "  from %4 B where B.idBoleto = :id")
                 .arg(bradesco ? QStringLiteral("(select P.vlTexto from cntParametro P where P.nmParametro = 'ONDRELA - Endereço Cedente'"
                                                " order by P.idParametro limit 1)")
                               : QStringLiteral("B.dsEnderecoCedente"),
                      bradesco ? QStringLiteral("2") : QStringLiteral("3"),
                      bradesco ? QStringLiteral("237-2") : QStringLiteral("341-7"),
                      bradesco ? QStringLiteral("cardBoleto") : QStringLiteral("cardBoletoItau")));
    q.bind(QStringLiteral("id"), idBoleto);
    q.open();
}

// Finds at most one boleto of the chosen bank, the one with the lowest id when several match. The
// left joins keep a boleto whose branch is not found, with empty branch names.
void LocalizaBoletoManual(db::Query &q, bool itau, bool porNossoNumero, const QString &texto)
{
    q.close();
    q.clearParams();
    // A document number is compared as a number, so leading zeros do not matter there either. The
    // typed text must then be numeric: anything else, including empty text, makes the cast fail in
    // the database, so callers should check it beforehand.
    q.setSQL(QStringLiteral("select B.*, F.nmFilial, FA.nmFilialAdministrativa from %1 B"
                            "  left join tbgFilial F on F.idFilial = B.idFilialEmite"
                            "  left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa"
                            " where %2 order by B.idBoleto limit 1")
                 .arg(itau ? QStringLiteral("cardBoletoItau") : QStringLiteral("cardBoleto"),
                      // The lists show the number padded with zeros ("00000005"): it is found typed either way.
                      porNossoNumero ? QStringLiteral("ltrim(trim(B.nnNossoNumero), '0') = ltrim(trim(:texto), '0')")
                                     : QStringLiteral("B.nnDocumento ~ '^[0-9]+$' and cast(B.nnDocumento as numeric) = cast(:texto as numeric)")));
    q.bind(QStringLiteral("texto"), texto.trimmed());
    q.open();
}

// Settles a boleto by hand through the bank's own procedure. The fee date and fee value go as
// null, and flBaixadaManualmente marks the row as settled by a person; dtCredito is a variant so
// that the caller can leave it null.
void BaixaBoletoManual(bool itau, int idBoleto, const QDateTime &dtPago, const QVariant &dtCredito, double valor)
{
    QList<db::ArgProc> a = {{QStringLiteral("idBoleto"), idBoleto},
                            {QStringLiteral("dtPago"), dtPago},
                            {QStringLiteral("dtCredito"), dtCredito},
                            {QStringLiteral("vlLiquido"), valor},
                            {QStringLiteral("dtTarifa"), QVariant()},
                            {QStringLiteral("vlTarifa"), QVariant()},
                            {QStringLiteral("idUsuarioProcessa"), QVariant()},
                            {QStringLiteral("flBaixadaManualmente"), true},
                            {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}};
    // Only the Bradesco call carries dtProcessamento, sent as null; the argument list otherwise
    // serves both procedures.
    if (!itau)
        a << db::ArgProc{QStringLiteral("dtProcessamento"), QVariant()};
    TAcao::Proc(itau ? QStringLiteral("SPUcardBoletoItau_Baixa") : QStringLiteral("SPUcardBoleto_Baixa"), a);
}

} // namespace ondrela
