/*
 * Builds fixed-width charge files for two banks and posts the return files they send back. On the
 * way out, one action has a stored procedure take the pending entries, then writes a header, one
 * numbered detail per entry and a trailer; the file is concluded after the action ends. On the way
 * in, a file is read whole, checked line by line and handed to one procedure call as parallel
 * array literals, then renamed so that it is not listed again. The `itau` flag selects tables,
 * positions and procedures along a shared path. Malformed return input raises ArquivoRecusado
 * before that procedure call.
 */
#include "counterline/boletos/ArquivosOndrela.h"

#include "booklets/arquivos/CamposDeArquivo.h"
#include "core/AcaoDetalhe.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "counterline/boletos/ParametrosOndrela.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <memory>

using booklets::ArquivoRecusado;
using booklets::CampoNumero;
using booklets::CampoTexto;

namespace ondrela {

namespace {

// Fillers of an exact width. Records are built by plain concatenation, so changing one count
// shifts the fields after it.
QString brancos(int n) { return QString(n, QLatin1Char(' ')); }
QString zeros(int n) { return QString(n, QLatin1Char('0')); }

// A number field; an absent value is zeros, a value with more digits than the field stops the file.
QString num(const QString &valor, int largura, const QString &campo)
{
    return valor.trimmed().isEmpty() ? zeros(largura) : CampoNumero(valor, largura, campo);
}

// Day, month and two-digit year: 5 March 2024 is "050324". An invalid date still fills its six
// places.
QString data6(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : zeros(6); }

// The amount goes as whole cents without a decimal mark: 123.45 is passed as 12345.
QString valor13(const util::Dinheiro &v, const QString &campo)
{
    return booklets::CampoValor(v.emCentavos(), 13, campo);
}

// The first row's text (or whole-number value) of each name beginning with `prefixo`.
QHash<QString, QString> leParametros(const QString &prefixo)
{
    db::Query q;
    // The order by idParametro settles which row is the first when a name is repeated; without it
    // the choice would be left to the server.
    q.setSQL(QStringLiteral("select nmParametro, vlTexto, vlReal from cntParametro where nmParametro like :p"
                            " order by idParametro"));
    q.bind(QStringLiteral("p"), prefixo + QLatin1Char('%'));
    q.open();
    QHash<QString, QString> r;
    for (q.first(); !q.eof(); q.next()) {
        const QString nome = q.fieldByName(QStringLiteral("nmParametro")).asString().trimmed().mid(prefixo.size());
        // Later rows of the same name are skipped, so the lowest idParametro wins.
        if (r.contains(nome))
            continue;
        const db::Field real = q.fieldByName(QStringLiteral("vlReal"));
        QString t = q.fieldByName(QStringLiteral("vlTexto")).asString().trimmed();
        // Text has priority; the number, rounded to a whole one, stands in when the text is blank.
        if (t.isEmpty() && !real.isNull())
            t = QString::number(qRound64(real.asFloat()));
        r.insert(nome, t);
        // The number is also kept under its own key, even when text exists, so that a caller can
        // prefer it, as LeCedenteBradesco does for the company code.
        if (!real.isNull())
            r.insert(nome + QStringLiteral("#real"), QString::number(qRound64(real.asFloat())));
    }
    return r;
}

// Splits "1234-5" at the first hyphen: this gives "1234" and depois gives "5". Without a hyphen
// the whole text is the number and the check digit is empty.
QString antes(const QString &t) { const qsizetype i = t.indexOf(QLatin1Char('-')); return (i < 0 ? t : t.left(i)).trimmed(); }
QString depois(const QString &t) { const qsizetype i = t.indexOf(QLatin1Char('-')); return i < 0 ? QString() : t.mid(i + 1).trimmed(); }

// "YYYY-MM-DD..." as a date (invalid when it is not one).
QDate dataIso(const char *v, int n)
{
    // Returns before touching v, which covers an empty column.
    if (n < 10)
        return {};
    auto num = [v](int i, int k) {
        int r = 0;
        for (int j = i; j < i + k; ++j)
            r = r * 10 + (v[j] - '0');
        return r;
    };
    // The offsets step over the hyphens, and what follows the tenth character, such as a time, is
    // ignored. An impossible day or month yields an invalid QDate.
    return QDate(num(0, 4), num(5, 2), num(8, 2));
}

// "123.45" (numeric's text) as money.
util::Dinheiro dinheiroDoTexto(const char *v, int n)
{
    // Integer arithmetic throughout, so no cent is lost to floating point.
    qint64 inteiro = 0, centavos = 0;
    // -1 until the dot is met, then the number of decimals read. "123.45" leaves inteiro 123,
    // centavos 45 and casas 2, hence 12345 cents.
    int casas = -1;
    bool negativo = false;
    for (int i = 0; i < n; ++i) {
        const char ch = v[i];
        if (ch == '-')
            negativo = true;
        else if (ch == '.')
            casas = 0;
        else if (ch >= '0' && ch <= '9') {
            if (casas < 0)
                inteiro = inteiro * 10 + (ch - '0');
            else if (casas < 2) {
                // Decimals after the second are dropped, not rounded.
                centavos = centavos * 10 + (ch - '0');
                ++casas;
            }
        }
    }
    // A single decimal means tens of cents: "7.5" has read 5, which must become 50 to give 750.
    if (casas == 1)
        centavos *= 10;
    const qint64 c = inteiro * 100 + centavos;
    // The sign is applied to the total, so "-0.50" gives -50 although its whole part is zero.
    return util::Dinheiro::centavos(negativo ? -c : c);
}

// The entry's columns in this order, read as the server sends them.
const char *const kColunasEntrada =
    "B.idBoleto, E.cdMovimento, B.nnNossoNumero, B.dsNossoNumero, B.nnDocumento, B.cdEspecieDoc, B.cdCPFSacado,"
    " B.nmSacado, B.nmEnderecoSacado, B.nnEnderecoSacado, B.nmBairroSacado, B.nmCidadeSacado, B.cdUFSacado,"
    " B.cdCEPSacado, B.dtVencimento, B.dtEmissao, B.vlDocumento, B.flSacadoPessoaFisica";

// Column numbers follow the order of kColunasEntrada; a column inserted there shifts the indexes
// after it here. Texts are copied and trimmed, so the result does not depend on the raw rows
// staying alive.
BoletoRemessa leBoleto(const db::ResultadoBruto &r, int i)
{
    auto s = [&r, i](int c) { return QString::fromUtf8(r.valor(i, c), r.tamanho(i, c)).trimmed(); };
    BoletoRemessa b;
    // Wraps the server's bytes without copying; the temporary lives just long enough for toInt.
    b.idBoleto = QByteArray::fromRawData(r.valor(i, 0), r.tamanho(i, 0)).toInt();
    b.cdMovimento = s(1);
    b.nnNossoNumero = s(2);
    b.dsNossoNumero = s(3);
    b.nnDocumento = s(4);
    b.cdEspecieDoc = s(5);
    b.cdCPFSacado = s(6);
    b.nmSacado = s(7);
    b.nmEnderecoSacado = s(8);
    b.nnEnderecoSacado = s(9);
    b.nmBairroSacado = s(10);
    b.nmCidadeSacado = s(11);
    b.cdUFSacado = s(12);
    b.cdCEPSacado = s(13);
    b.dtVencimento = dataIso(r.valor(i, 14), r.tamanho(i, 14));
    b.dtEmissao = dataIso(r.valor(i, 15), r.tamanho(i, 15));
    b.vlDocumento = dinheiroDoTexto(r.valor(i, 16), r.tamanho(i, 16));
    // The server sends booleans as 't' or 'f'. The length is tested before the first byte is read,
    // and an empty value counts as false.
    b.flSacadoPessoaFisica = r.tamanho(i, 17) > 0 && r.valor(i, 17)[0] == 't';
    return b;
}

// %1 is the entry table, %2 the boleto table and %3 the column list. The entry id breaks ties
// between equal numbers, so reading the same file's entries again gives the same order.
const char *const kSqlEntradas =
    "select %3 from %1 E join %2 B on B.idBoleto = E.idBoleto"
    " where E.idArquivoRemessa = :arquivo order by B.nnNossoNumero, E.idBoletoArquivoRemessa";

} // namespace

CedenteRemessa LeCedenteBradesco()
{
    const QHash<QString, QString> p = leParametros(QStringLiteral("ONDRELA - "));
    CedenteRemessa c;
    c.nome = p.value(QStringLiteral("Cedente"));
    // Prefers the numeric value of the parameter and falls back to its text. A parameter that is
    // missing altogether leaves the field empty, which num later writes as zeros.
    c.codEmpresa = p.value(QStringLiteral("Cód. Empresa#real"), p.value(QStringLiteral("Cód. Empresa")));
    c.agencia = antes(p.value(QStringLiteral("Cód. Agência")));
    c.agenciaDV = depois(p.value(QStringLiteral("Cód. Agência")));
    c.conta = antes(p.value(QStringLiteral("Conta do Cedente")));
    c.contaDV = depois(p.value(QStringLiteral("Conta do Cedente")));
    c.carteira = p.value(QStringLiteral("Carteira"));
    return c;
}

CedenteRemessa LeCedenteItau()
{
    const QHash<QString, QString> p = leParametros(QStringLiteral("TAVORONEGOCIO ITAU - "));
    CedenteRemessa c;
    c.nome = p.value(QStringLiteral("Cedente"));
    c.cnpj = p.value(QStringLiteral("CNPJ do Cedente"));
    // Stored with punctuation, needed as digits: "11.222.333/0001-81" becomes the 14 digits that
    // the detail's field holds.
    c.cnpj.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
    c.agencia = p.value(QStringLiteral("Cód. Agência"));
    c.conta = antes(p.value(QStringLiteral("Conta do Cedente")));
    c.contaDV = depois(p.value(QStringLiteral("Conta do Cedente")));
    c.carteira = p.value(QStringLiteral("Carteira"));
    c.especie = p.value(QStringLiteral("Num. Espécie Doc.#real"), p.value(QStringLiteral("Num. Espécie Doc.")));
    c.aceite = p.value(QStringLiteral("Aceite"));
    return c;
}

// The record adds up to 400 characters: 94 up to the bank's name, 6 of date, 8 blanks, "MX", 7 of
// file number, 277 blanks and 6 of record number. A change in one width must be made up in a
// filler.
QString HeaderRemessaBradesco(const CedenteRemessa &c, const QDate &dia, int nnArquivo)
{
    QString l;
    l.reserve(400);
    l += QStringLiteral("01REMESSA01") + CampoTexto(QStringLiteral("COBRANCA"), 15);
    l += num(c.codEmpresa, 20, QStringLiteral("O código da empresa"));
    l += CampoTexto(c.nome, 30) + QStringLiteral("237") + CampoTexto(QStringLiteral("Bradesco"), 15);
    l += data6(dia) + brancos(8) + QStringLiteral("MX");
    l += CampoNumero(nnArquivo, 7, QStringLiteral("O número do arquivo")) + brancos(277);
    // The header is record 1, so details start at 2.
    l += CampoNumero(1, 6, QStringLiteral("O registro"));
    return l;
}

// Fields follow one another up to position 400 without separators. The bank's number lands on
// positions 71 to 81 and the occurrence on 109 and 110, the same places leRetorno reads in the
// return file.
QString DetalheRemessaBradesco(const CedenteRemessa &c, const BoletoRemessa &b, int registro)
{
    // Appended to the field names so that an error can point to the boleto concerned.
    const QString boleto = QStringLiteral(" do boleto %1").arg(b.idBoleto);
    QString l;
    l.reserve(400);
    l += QStringLiteral("1") + zeros(5) + QLatin1Char(' ') + zeros(5) + zeros(7) + QLatin1Char(' ');
    l += QStringLiteral("0") + num(c.carteira, 3, QStringLiteral("A carteira")) + num(c.agencia, 5, QStringLiteral("A agência"))
         + num(c.conta, 7, QStringLiteral("A conta")) + CampoTexto(c.contaDV, 1);
    l += CampoNumero(b.idBoleto, 25, QStringLiteral("O número de controle")) + QStringLiteral("000") + QStringLiteral("0")
         + QStringLiteral("0000");
    l += num(b.nnNossoNumero, 11, QStringLiteral("O nosso número") + boleto);
    // The check character is whatever follows the first hyphen, "P" in "12345678901-P". It is
    // written as text because it need not be a digit; without a hyphen an empty text is passed.
    const qsizetype traco = b.dsNossoNumero.indexOf(QLatin1Char('-'));
    l += CampoTexto(traco < 0 ? QString() : b.dsNossoNumero.mid(traco + 1), 1);
    l += zeros(10) + QStringLiteral("2N") + brancos(10) + QLatin1Char(' ') + QStringLiteral("2") + brancos(2);
    l += num(b.cdMovimento, 2, QStringLiteral("A ocorrência") + boleto) + CampoTexto(b.nnDocumento, 10);
    l += data6(b.dtVencimento) + valor13(b.vlDocumento, QStringLiteral("O valor") + boleto);
    l += QStringLiteral("000") + zeros(5) + CodigoEspecieBradesco(b.cdEspecieDoc) + QStringLiteral("N");
    l += data6(b.dtEmissao) + QStringLiteral("0000") + zeros(13) + zeros(6) + zeros(13) + zeros(13) + zeros(13);
    l += QStringLiteral("02") + num(b.cdCPFSacado, 14, QStringLiteral("O CNPJ do pagador") + boleto);
    l += CampoTexto(b.nmSacado, 40);
    l += CampoTexto(QStringList{b.nmEnderecoSacado, b.nnEnderecoSacado, b.nmBairroSacado, b.nmCidadeSacado, b.cdUFSacado}
                        .join(QStringLiteral(", ")), 40);
    l += brancos(12) + CampoTexto(b.cdCEPSacado, 8) + brancos(60);
    l += CampoNumero(registro, 6, QStringLiteral("O registro"));
    return l;
}

// Also 400 characters, with the date again in positions 95 to 100. It carries no file number, so
// the blanks run for 294 places up to the record number.
QString HeaderRemessaItau(const CedenteRemessa &c, const QDate &dia)
{
    QString l;
    l.reserve(400);
    l += QStringLiteral("01REMESSA01") + CampoTexto(QStringLiteral("COBRANCA"), 15);
    l += num(c.agencia, 4, QStringLiteral("A agência")) + QStringLiteral("00") + num(c.conta, 5, QStringLiteral("A conta"))
         + CampoTexto(c.contaDV, 1) + brancos(8);
    l += CampoTexto(c.nome, 30) + QStringLiteral("341") + CampoTexto(QStringLiteral("BANCO ITAU SA"), 15);
    l += data6(dia) + brancos(294) + CampoNumero(1, 6, QStringLiteral("O registro"));
    return l;
}

// Same total length as the other bank's detail but different inner positions: the beneficiary's
// CNPJ is repeated in the record, and the bank's number takes 8 digits at positions 63 to 70. The
// occurrence, due date and amount fall in the same places in both.
QString DetalheRemessaItau(const CedenteRemessa &c, const BoletoRemessa &b, int registro)
{
    const QString boleto = QStringLiteral(" do boleto %1").arg(b.idBoleto);
    QString l;
    l.reserve(400);
    l += QStringLiteral("102") + num(c.cnpj, 14, QStringLiteral("O CNPJ do beneficiário"));
    l += num(c.agencia, 4, QStringLiteral("A agência")) + QStringLiteral("00") + num(c.conta, 5, QStringLiteral("A conta"))
         + CampoTexto(c.contaDV, 1) + brancos(4) + QStringLiteral("0000");
    l += CampoNumero(b.idBoleto, 25, QStringLiteral("O número de controle"));
    l += num(b.nnNossoNumero, 8, QStringLiteral("O nosso número") + boleto) + zeros(13);
    l += num(c.carteira, 3, QStringLiteral("A carteira")) + brancos(21) + QStringLiteral("I");
    l += num(b.cdMovimento, 2, QStringLiteral("A ocorrência") + boleto) + CampoTexto(b.nnDocumento, 10);
    l += data6(b.dtVencimento) + valor13(b.vlDocumento, QStringLiteral("O valor") + boleto);
    l += QStringLiteral("341") + zeros(5) + num(c.especie, 2, QStringLiteral("A espécie do documento"));
    l += CampoTexto(c.aceite, 1) + data6(b.dtEmissao) + QStringLiteral("0000");
    l += zeros(13) + zeros(6) + zeros(13) + zeros(13) + zeros(13);
    // The two-digit code tells the bank whether the 14-place number after it is a person's or a
    // company's.
    l += (b.flSacadoPessoaFisica ? QStringLiteral("01") : QStringLiteral("02"))
         + num(b.cdCPFSacado, 14, QStringLiteral("O CPF/CNPJ do pagador") + boleto);
    l += CampoTexto(b.nmSacado, 30) + brancos(10);
    // The comma is added just when there is a house number, so an address without one does not end
    // in ", ".
    l += CampoTexto(b.nnEnderecoSacado.isEmpty() ? b.nmEnderecoSacado
                                                : b.nmEnderecoSacado + QStringLiteral(", ") + b.nnEnderecoSacado, 40);
    l += CampoTexto(b.nmBairroSacado, 12) + CampoTexto(b.cdCEPSacado, 8) + CampoTexto(b.nmCidadeSacado, 15)
         + CampoTexto(b.cdUFSacado, 2);
    l += brancos(30) + brancos(4) + zeros(6) + zeros(2) + QLatin1Char(' ');
    l += CampoNumero(registro, 6, QStringLiteral("O registro"));
    return l;
}

// 1 + 393 + 6 characters. The number counts the trailer itself: with three details the header is
// 1, the details 2 to 4 and the trailer 5.
QString TrailerRemessa(int registro)
{
    return QStringLiteral("9") + brancos(393) + CampoNumero(registro, 6, QStringLiteral("O registro"));
}

// An entry is pending while it has no file id. The table name goes in through arg because SQL
// parameters can stand for values, not for tables.
int ContaRemessasPendentes(bool itau)
{
    db::Query q;
    q.setSQL(QStringLiteral("select count(*) as qt from %1 E where E.idArquivoRemessa is null")
                 .arg(itau ? QStringLiteral("cardBoletoArquivoRemessaItau") : QStringLiteral("cardBoletoArquivoRemessa")));
    q.open();
    return q.fieldByName(QStringLiteral("qt")).asInteger();
}

// maiusculas capitalises the words of the sentence; it does not put it in upper case. None, one
// and many have separate texts because verb and noun change.
QString TituloPendentes(int n, bool maiusculas)
{
    if (maiusculas) {
        if (n == 0)
            return QStringLiteral("Não Existem Boletos a Incluir no Arquivo de Remessa.");
        if (n == 1)
            return QStringLiteral("Existe 1 Boleto a Incluir no Arquivo de Remessa.");
        return QStringLiteral("Existem %1 Boletos a Incluir no Arquivo de Remessa.").arg(n);
    }
    if (n == 0)
        return QStringLiteral("Não existem boletos a incluir no arquivo de remessa.");
    if (n == 1)
        return QStringLiteral("Existe 1 boleto a incluir no arquivo de remessa.");
    return QStringLiteral("Existem %1 boletos a incluir no arquivo de remessa.").arg(n);
}

namespace {

// Writes the file of the entries taken by the file `idArquivo` (rows read as the server sends them).
void escreveEntradas(TAcao &a, booklets::GravadorDeArquivo &g, bool itau, int idArquivo, const CedenteRemessa &c,
                     int &registro, const AvancoRemessa &avanco)
{
    // Runs on the action's own connection, so it sees the entries the procedure has just assigned
    // to this file.
    db::Query q(&a.conexao());
    q.setSQL(QString::fromLatin1(kSqlEntradas)
                 .arg(itau ? QStringLiteral("cardBoletoArquivoRemessaItau") : QStringLiteral("cardBoletoArquivoRemessa"),
                      itau ? QStringLiteral("cardBoletoItau") : QStringLiteral("cardBoleto"), QLatin1String(kColunasEntrada)));
    q.bind(QStringLiteral("arquivo"), idArquivo);
    const db::ResultadoBruto r = q.abreBruto();
    for (int i = 0; i < r.linhas(); ++i) {
        const BoletoRemessa b = leBoleto(r, i);
        // The caller passes 1, the header's number, so the first detail is 2. On return registro
        // holds the last number used, from which the trailer's is derived.
        ++registro;
        g.linha(itau ? DetalheRemessaItau(c, b, registro) : DetalheRemessaBradesco(c, b, registro));
        // The callback may be empty; when set, it receives the lines done so far and the total.
        if (avanco)
            avanco(i + 1, r.linhas());
    }
}

// The day comes from the server, so files made on different machines do not depend on the local
// clock.
QDate diaDoServidor(db::Connection &c)
{
    db::Query q(&c);
    q.setSQL(QStringLiteral("select current_date as hoje"));
    q.open();
    return q.fieldByName(QStringLiteral("hoje")).asDate();
}

} // namespace

ResultadoRemessa GeraRemessaBradesco(const QString &caminho, const AvancoRemessa &avanco)
{
    const CedenteRemessa c = LeCedenteBradesco();
    const QFileInfo fi(caminho);
    // Declared outside the lambda because the writer must outlive the action: it is created inside
    // and concluded after.
    std::unique_ptr<booklets::GravadorDeArquivo> g;
    ResultadoRemessa r;
    TAcao::Executa([&](TAcao &a) {
        const QVariantMap o = a.proc(QStringLiteral("SPIcardArquivoRemessa"),
                                     {{QStringLiteral("dtGeracao"), QVariant()},
                                      {QStringLiteral("idUsuarioGeracao"), QVariant()},
                                      {QStringLiteral("cdConta"), c.conta + QLatin1Char('-') + c.contaDV},
                                      {QStringLiteral("idArquivoRemessa"), QVariant(), db::ParamDir::Out},
                                      {QStringLiteral("nnArquivoRemessa"), QVariant(), db::ParamDir::Out},
                                      {QStringLiteral("qtBoletos"), QVariant(), db::ParamDir::Out},
                                      {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        // Created once the procedure has returned, so a call that throws leaves no file begun.
        g = std::make_unique<booklets::GravadorDeArquivo>(fi.absolutePath(), fi.fileName());
        int registro = 1;
        g->linha(HeaderRemessaBradesco(c, diaDoServidor(a.conexao()), o.value(QStringLiteral("nnArquivoRemessa")).toInt()));
        escreveEntradas(a, *g, false, o.value(QStringLiteral("idArquivoRemessa")).toInt(), c, registro, avanco);
        g->linha(TrailerRemessa(registro + 1));
        r.boletos = o.value(QStringLiteral("qtBoletos")).toInt();
    });
    // Reached after Executa returns. An exception thrown while writing lines skips this call, so a
    // half-written file is not concluded.
    g->conclui();
    r.arquivo = fi.absoluteFilePath();
    return r;
}

// Takes a folder rather than a path because the procedure supplies the name: nmArquivo goes in
// Null and comes back filled. Otherwise the steps and their order are those of
// GeraRemessaBradesco.
ResultadoRemessa GeraRemessaItau(const QString &pasta, const AvancoRemessa &avanco)
{
    const CedenteRemessa c = LeCedenteItau();
    std::unique_ptr<booklets::GravadorDeArquivo> g;
    ResultadoRemessa r;
    TAcao::Executa([&](TAcao &a) {
        const QVariantMap o = a.proc(QStringLiteral("SPIcardArquivoRemessaItau"),
                                     {{QStringLiteral("nmArquivo"), QVariant(), db::ParamDir::InOut},
                                      {QStringLiteral("idUsuarioGeracao"), QVariant()},
                                      {QStringLiteral("idArquivoRemessa"), QVariant(), db::ParamDir::Out},
                                      {QStringLiteral("nnArquivoRemessa"), QVariant(), db::ParamDir::Out},
                                      {QStringLiteral("qtBoletos"), QVariant(), db::ParamDir::Out},
                                      {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        const QString nome = o.value(QStringLiteral("nmArquivo")).toString();
        g = std::make_unique<booklets::GravadorDeArquivo>(pasta, nome);
        int registro = 1;
        g->linha(HeaderRemessaItau(c, diaDoServidor(a.conexao())));
        escreveEntradas(a, *g, true, o.value(QStringLiteral("idArquivoRemessa")).toInt(), c, registro, avanco);
        g->linha(TrailerRemessa(registro + 1));
        r.boletos = o.value(QStringLiteral("qtBoletos")).toInt();
        // Set inside the action, where the name is known.
        r.arquivo = QDir(pasta).filePath(nome);
    });
    g->conclui();
    return r;
}

// ---------------------------------------------------------------- returns

QDate DataRetorno(const QString &ddmmaa, int anoAtual)
{
    // Checked before slicing; together with the digit test below it makes the conversions certain
    // to succeed.
    if (ddmmaa.size() < 6)
        return {};
    for (QChar ch : ddmmaa)
        if (!ch.isDigit())
            return {};
    const int dia = ddmmaa.left(2).toInt(), mes = ddmmaa.mid(2, 2).toInt(), aa = ddmmaa.mid(4).toInt();
    // Places the two digits in the current century, then moves a year more than 50 back to the
    // next one: in 2060, "05" gives 2005, which is before 2010, so 2105.
    int ano = anoAtual / 100 * 100 + aa;
    if (ano < anoAtual - 50)
        ano += 100;
    // "000000" or 31 February gives an invalid date, which the callers test for.
    return QDate(ano, mes, dia);
}

namespace {

// A line is a QString (the callers' lists) or a view of the file's bytes (the file read whole, its lines
// never copied: a return of many details would otherwise hold every line twice).
QString campoNumerico(const auto &linha, int inicio, int largura, int n, const QString &nome)
{
    // inicio counts from 1, as the layouts do, while mid counts from 0. mid returns less at the
    // end of a short line, hence the comparison with largura.
    const QString v(linha.mid(inicio - 1, largura));
    bool ok = v.size() == largura;
    for (QChar ch : v)
        ok = ok && ch.isDigit();
    if (!ok)
        throw ArquivoRecusado(QStringLiteral("Linha %1 do arquivo de retorno: %2 \"%3\" não é um número.").arg(n).arg(nome, v));
    return v;
}

// Thirteen digits of cents, which fit in 64 bits: "0000000012345" is 123.45.
util::Dinheiro centavos(const auto &linha, int inicio, int n, const QString &nome)
{
    return util::Dinheiro::centavos(campoNumerico(linha, inicio, 13, n, nome).toLongLong());
}

// A missing or unreadable date becomes the given moment; a readable one gets midnight.
QDateTime dataOuAgora(const QString &campo, const QDateTime &agora)
{
    const QDate d = DataRetorno(campo, agora.date().year());
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : agora;
}

// Keeps the lines that start with '1' and passes over the others, such as the trailer. The first
// bad field throws, so a file is accepted whole or not at all. Being a template, it serves both
// string lists and views of the file's bytes.
template <typename Linhas>
RetornoLido leRetorno(const Linhas &linhas, const QDateTime &agora, bool itau)
{
    // The limits are the ends of the last header fields read: the date ends at 94 + 6 = 100 and
    // the file number at 109 + 5 - 1 = 113. isEmpty must come first, as first() needs an element.
    if (linhas.isEmpty() || linhas.first().size() < (itau ? 113 : 100))
        throw ArquivoRecusado(QStringLiteral("O cabeçalho do arquivo de retorno é curto demais."));
    RetornoLido r;
    const auto &h = linhas.first();
    r.dtGeracao = dataOuAgora(QString(h.mid(94, 6)), agora);
    if (itau)
        r.nnArquivo = campoNumerico(h, 109, 5, 1, QStringLiteral("o número do arquivo")).toInt();
    // The occurrence codes treated as payments; for these the date below is mandatory.
    const QList<int> pagamentos = itau ? QList<int>{6, 7, 8} : QList<int>{6, 15, 17};
    for (int i = 1; i < linhas.size(); ++i) {
        const auto &l = linhas[i];
        if (!l.startsWith(QLatin1Char('1')))
            continue;
        const int n = i + 1;
        // The furthest field read starts at offset 295 and has 6 characters, ending at 301.
        if (l.size() < 301)
            throw ArquivoRecusado(QStringLiteral("Linha %1 do arquivo de retorno é curta demais.").arg(n));
        DetalheRetorno d;
        d.nn = itau ? campoNumerico(l, 86, 8, n, QStringLiteral("o nosso número"))
                    : campoNumerico(l, 71, 11, n, QStringLiteral("o nosso número"));
        d.mov = campoNumerico(l, 109, 2, n, QStringLiteral("a ocorrência"));
        // Rebuilds the "number-digit" form of the credited account, which is passed on for this
        // layout alone.
        if (itau)
            d.conta = QString(l.mid(23, 5).trimmed()) + QLatin1Char('-') + QString(l.mid(28, 1).trimmed());
        const QDate oc = DataRetorno(QString(l.mid(110, 6)), agora.date().year());
        // A payment must not be dated by guesswork, so the file is refused. Other occurrences fall
        // back to the current moment.
        if (!oc.isValid() && pagamentos.contains(d.mov.toInt()))
            throw ArquivoRecusado(QStringLiteral("Linha %1 do arquivo de retorno: a data de ocorrência \"%2\" de um pagamento"
                                                 " é inválida.").arg(n).arg(QString(l.mid(110, 6))));
        d.dtOcorrencia = oc.isValid() ? QDateTime(oc, QTime(0, 0)) : agora;
        d.tarifa = centavos(l, 176, n, QStringLiteral("a tarifa"));
        d.valor = centavos(l, 254, n, QStringLiteral("o valor pago"));
        const QString cred(l.mid(295, 6));
        // Six zeros mean no credit date: dtCredito stays invalid and is later sent as NULL. Other
        // text that is no date becomes the current moment.
        if (cred != QStringLiteral("000000"))
            d.dtCredito = dataOuAgora(cred, agora);
        r.detalhes << d;
    }
    return r;
}

// The file's bytes and its lines as views of them (Latin-1, without their line ends).
struct ArquivoRetorno {
    // Owns the bytes the views point into, so it must stay alive and unmodified while linhas is
    // used. Returning the struct keeps the views good, because the byte array hands over its
    // buffer instead of copying it.
    QByteArray conteudo;
    QList<QLatin1StringView> linhas;
};

ArquivoRetorno linhasDoArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ArquivoRecusado(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, f.errorString()));
    ArquivoRetorno a;
    a.conteudo = f.readAll();
    const QByteArray &conteudo = a.conteudo;
    QList<QLatin1StringView> &linhas = a.linhas;
    // One more than the line feeds, for the text after the last one; this avoids regrowing the
    // list.
    linhas.reserve(conteudo.count('\n') + 1);
    qsizetype inicio = 0;
    for (;;) {
        const qsizetype fim = conteudo.indexOf('\n', inicio);
        qsizetype n = (fim < 0 ? conteudo.size() : fim) - inicio;
        // Drops the carriage return of "\r\n" ends; n > 0 keeps the index valid on an empty line.
        if (n > 0 && conteudo.at(inicio + n - 1) == '\r')
            --n;
        linhas << QLatin1StringView(conteudo.constData() + inicio, n);
        // A file ending in a line feed yields one last empty line, which leRetorno passes over. An
        // empty file yields just that line and is refused there as too short a header.
        if (fim < 0)
            return a;
        inicio = fim + 1;
    }
}

QDateTime agoraDoServidor(db::Connection &c)
{
    db::Query q(&c);
    q.setSQL(QStringLiteral("select localtimestamp as agora"));
    q.open();
    return q.fieldByName(QStringLiteral("agora")).asDateTime();
}

// One element of an array literal: NULL, or the text in double quotes.
void elemento(QString &lista, const QString &v, bool nulo = false)
{
    // The list starts as "{", so a length above 1 means an element is already there and a comma is
    // due.
    lista += lista.size() > 1 ? QStringLiteral(",") : QString();
    if (nulo) {
        // Written without quotes: in an array literal "NULL" in quotes would be the text, not the
        // absent value.
        lista += QStringLiteral("NULL");
        return;
    }
    lista += QLatin1Char('"');
    if (!v.contains(QLatin1Char('"')) && !v.contains(QLatin1Char('\\'))) {
        lista += v;   // the usual case: nothing to escape
    } else {
        for (QChar ch : v) {
            // Quotes and backslashes get a backslash in front; otherwise a quote inside a value
            // would end the element early.
            if (ch == QLatin1Char('"') || ch == QLatin1Char('\\'))
                lista += QLatin1Char('\\');
            lista += ch;
        }
    }
    lista += QLatin1Char('"');
}

// Writes v in n digits, zeros on the left.
void digitos(char *&p, int v, int n)
{
    // Fills from the right, taking the last digit of v on each pass: 7 in two places gives "07". p
    // is a reference and moves past the field, ready for the separator.
    for (int i = n - 1; i >= 0; --i, v /= 10)
        p[i] = char('0' + v % 10);
    p += n;
}

// "yyyy-MM-dd HH:mm:ss", as the server reads a timestamp; written digit by digit, a file holds many.
QString dataHoraDaLista(const QDateTime &d)
{
    if (!d.isValid())
        return {};
    const QDate a = d.date();
    const QTime h = d.time();
    // Exactly the 19 characters of the format with no terminator, which is why the length is
    // passed to fromLatin1.
    char b[19];
    char *p = b;
    digitos(p, a.year(), 4);
    *p++ = '-';
    digitos(p, a.month(), 2);
    *p++ = '-';
    digitos(p, a.day(), 2);
    *p++ = ' ';
    digitos(p, h.hour(), 2);
    *p++ = ':';
    digitos(p, h.minute(), 2);
    *p++ = ':';
    digitos(p, h.second(), 2);
    return QString::fromLatin1(b, sizeof b);
}

QString valorTexto(const util::Dinheiro &v)
{
    const qint64 c = v.emCentavos();
    // In C++ the remainder keeps the sign of the dividend: -12345 % 100 is -45, and the digits
    // below need 45.
    const int resto = int(c % 100 < 0 ? -(c % 100) : c % 100);
    QString t = QString::number(c / 100);
    t += QLatin1Char('.');
    // Two digits are written even for small remainders, so 5 cents become "0.05".
    t += QLatin1Char(char('0' + resto / 10));
    t += QLatin1Char(char('0' + resto % 10));
    return t;
}

ResultadoRetorno processa(const QString &caminho, bool itau)
{
    // Read before the action begins, so an unreadable file does not open one. It must outlive the
    // lambda, whose parsing works on views of this buffer.
    const ArquivoRetorno arquivo = linhasDoArquivo(caminho);
    ResultadoRetorno r;
    TAcao::Executa([&](TAcao &a) {
        // Parsing comes before the procedure call, so a refused line means nothing of the file is
        // posted. The fallback moment is the server's.
        const RetornoLido lido = leRetorno(arquivo.linhas, agoraDoServidor(a.conexao()), itau);
        QList<db::ArgProc> args = {{QStringLiteral("nnArquivoRetorno"), itau ? lido.nnArquivo : 0},
                                   {QStringLiteral("dtGeracao"), lido.dtGeracao},
                                   {QStringLiteral("idUsuarioProcessa"), QVariant()},
                                   {QStringLiteral("idArquivoRetorno"), QVariant(), db::ParamDir::Out},
                                   {QStringLiteral("qtProcessados"), QVariant(), db::ParamDir::Out},
                                   {QStringLiteral("qtBaixados"), QVariant(), db::ParamDir::Out},
                                   {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}};
        // Just one of the two procedures takes this parameter, so it is added apart.
        if (!itau)
            args << db::ArgProc{QStringLiteral("dtProcessamento"), QVariant()};
        for (const auto &[nome, lista] : ArraysDoRetorno(lido, itau))
            args << db::ArgProc{nome, lista};
        const QVariantMap o = a.proc(itau ? QStringLiteral("SPIcardArquivoRetornoItau") : QStringLiteral("SPIcardArquivoRetorno"), args);
        r.processados = o.value(QStringLiteral("qtProcessados")).toInt();
        r.baixados = o.value(QStringLiteral("qtBaixados")).toInt();
    });
    // Done after the action, so a failure while posting leaves the name as it was and the file
    // remains listed for another run.
    QFile::rename(caminho, NomeProcessado(caminho));   // a failed rename is ignored
    return r;
}

} // namespace

// These two parse lines already in memory, with the moment supplied by the caller, and need
// neither file nor database.
RetornoLido LeRetornoBradesco(const QStringList &linhas, const QDateTime &agora) { return leRetorno(linhas, agora, false); }
RetornoLido LeRetornoItau(const QStringList &linhas, const QDateTime &agora) { return leRetorno(linhas, agora, true); }

// Turns the details into columns: position i in each array belongs to the same detail. The loop
// must therefore append exactly one element to each list per pass, NULL included, or later values
// would slide to another boleto. With no details the arrays are "{}".
QList<QPair<QString, QString>> ArraysDoRetorno(const RetornoLido &r, bool itau)
{
    QString nn = QStringLiteral("{"), mov = nn, oc = nn, tarifa = nn, valor = nn, cred = nn, conta = nn;
    // A timestamp with quotes and comma takes 22 characters, so 24 per detail normally spares
    // regrowth; the 2 are for the braces.
    for (QString *lista : {&nn, &mov, &oc, &tarifa, &valor, &cred, &conta})
        lista->reserve(r.detalhes.size() * 24 + 2);
    for (const DetalheRetorno &d : r.detalhes) {
        elemento(nn, d.nn);
        elemento(mov, d.mov);
        elemento(oc, dataHoraDaLista(d.dtOcorrencia), !d.dtOcorrencia.isValid());
        elemento(tarifa, valorTexto(d.tarifa));
        elemento(valor, valorTexto(d.valor));
        elemento(cred, dataHoraDaLista(d.dtCredito), !d.dtCredito.isValid());
        elemento(conta, d.conta);
    }
    QList<QPair<QString, QString>> a = {{QStringLiteral("nnNossoNumero"), nn + QLatin1Char('}')},
                                        {QStringLiteral("cdMovimento"), mov + QLatin1Char('}')},
                                        {QStringLiteral("dtOcorrencia"), oc + QLatin1Char('}')},
                                        {QStringLiteral("vlTarifa"), tarifa + QLatin1Char('}')},
                                        {itau ? QStringLiteral("vlPrincipal") : QStringLiteral("vlPago"), valor + QLatin1Char('}')},
                                        {QStringLiteral("dtCredito"), cred + QLatin1Char('}')}};
    if (itau)
        a << qMakePair(QStringLiteral("cdContaCreditada"), conta + QLatin1Char('}'));
    return a;
}

// The extension is matched in either case. NoSort leaves the order to the file system, so callers
// must not rely on it.
QStringList ArquivosDeRetorno(const QString &pasta)
{
    QStringList r;
    const QDir d(pasta);
    for (const QString &nome : d.entryList(QDir::Files, QDir::NoSort))
        if (nome.toUpper().endsWith(QStringLiteral(".RET")))
            r << d.filePath(nome);
    return r;
}

// The new ending no longer matches ".RET", which takes the file out of ArquivosDeRetorno. "A.RET"
// becomes "A.RETX", or "A(2).RETX" when that exists.
QString NomeProcessado(const QString &caminho)
{
    const QString base = caminho.toUpper().endsWith(QStringLiteral(".RET")) ? caminho.left(caminho.size() - 4) : caminho;
    QString nome = base + QStringLiteral(".RETX");
    // A free name is looked for because QFile::rename does not overwrite an existing file.
    for (int n = 2; QFile::exists(nome); ++n)
        nome = base + QStringLiteral("(%1).RETX").arg(n);
    return nome;
}

ResultadoRetorno ProcessaRetornoBradesco(const QString &caminho) { return processa(caminho, false); }
ResultadoRetorno ProcessaRetornoItau(const QString &caminho) { return processa(caminho, true); }

} // namespace ondrela
