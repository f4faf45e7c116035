/*
 * Creates boletos for lists of invoices, registers some of them online and cancels them later. The
 * batch and cemetery calls describe their bank in an EscolhasDoBanco and meet in geraBoletos,
 * which checks each request, numbers and inserts the good ones in one transaction and registers
 * online after the commit; three banks go straight to the installed RegistroOnline instead. A
 * fault of one request stays in its own result, while a failure of a shared step marks all those
 * still pending. Cancelling follows the same rule of order: the database is committed first and
 * the bank hears of it afterwards.
 */
#include "banking/Boletos.h"

#include "banking/regras/PixSafra.h"
#include "banking/webapi/SantanderCemiterio.h"
#include "core/ServicosPrograma.h"
#include "core/ui/Avisos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"
#include "core/util/Textos.h"
#include "core/util/Validadores.h"

#include <QHash>
#include <QSet>
#include <QUrl>
#include <stdexcept>

namespace banking {

namespace {

// Shared by the whole program and replaceable through InstalaRegistroOnline. It may be null, so
// each use tests it or runs where it was tested before.
RegistroOnline *g_registroOnline = registroOnlinePadrao();

// The banks the dispatcher creates boletos for, with the word added to the parameter prefix.
struct BancoDoDespacho {
    int idBanco;
    // Begins with a blank because it is joined straight onto the trimmed prefix.
    const char *palavra;
    BoletoCalculado (*calcula)(const EntradaBoleto &);
    const char *arquivoSQL;   // the boleto query's text is saved for diagnosis under this name
};

// A bank that is not here gets no boleto from the dispatcher. The search goes by idBanco, so the
// order of the rows does not matter; rules such as Grafeno's accents are added in
// escolhasDoDespacho, not here.
const BancoDoDespacho kBancosDespacho[] = {
    {BancoBradesco, " BRADESCO", CalculaBoletoBradesco, nullptr},
    {BancoItau, " ITAU", CalculaBoletoItau, nullptr},
    {BancoBB, " BB", CalculaBoletoBB, nullptr},
    {BancoSantander, " SANTANDER", CalculaBoletoSantander, "BoletoSantander.sql"},
    {BancoGrafeno, " GRAFENO", CalculaBoletoGrafeno, "BoletoGrafeno.SQL"},
    {BancoSafra, " SAFRA", CalculaBoletoSafra, "BoletoSafra.SQL"},
    {BancoSofisa, " SOFISA", CalculaBoletoSofisa, "BoletoSofisa.sql"},
    {BancoC6, " C6", CalculaBoletoC6, "BoletoC6.sql"},
};

// Points into the static table, so the result stays valid; null means that the dispatcher does not
// serve the bank.
const BancoDoDespacho *bancoDoDespacho(int idBanco)
{
    for (const BancoDoDespacho &b : kBancosDespacho)
        if (b.idBanco == idBanco)
            return &b;
    return nullptr;
}

// The bank parameters of one prefix, by item (" - Cedente" ...), trimmed.
struct ParametrosBanco {
    // One parameter row fills all four tables under the same item, as its columns may each mean
    // something: " - PIX" is read as a switch, as a number and as a text. An item that is absent
    // reads as an empty text, 0, false or 0, with no error.
    QHash<QString, QString> texto;
    QHash<QString, double> real;
    QHash<QString, bool> booleano;
    QHash<QString, int> inteiro;
    QString operator[](const QString &item) const { return texto.value(item); }
};

// One query brings the bank's own parameters and, when asked, the Solvina set. `solvina` must
// point to an object if `comSolvina` is true; otherwise no row of that set is read and it is left
// alone.
ParametrosBanco leParametros(const QString &prefixo, bool comSolvina, ParametrosBanco *solvina)
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select nmParametro, vlTexto, vlReal, vlBoolean, vlInteger from cntParametro"
        " where left(nmParametro, length(:p)) = :p or (:s and left(nmParametro, length(:ps)) = :ps)"
        " order by idParametro desc"));
    // The " - " belongs to the search: with it, "BOLETO ADM" does not also collect the rows of
    // "BOLETO ADM ITAU - ...". Comparing with left() instead of LIKE keeps a % or _ in the prefix
    // from acting as a wildcard.
    q.bind(QStringLiteral("p"), prefixo + QStringLiteral(" - "));
    q.bind(QStringLiteral("s"), comSolvina);
    q.bind(QStringLiteral("ps"), QStringLiteral("BOLETO ADM SOLVINA - "));
    q.open();
    ParametrosBanco proprio;
    const db::Field fNome = q.fieldByName(QStringLiteral("nmParametro"));
    const db::Field fTexto = q.fieldByName(QStringLiteral("vlTexto"));
    const db::Field fReal = q.fieldByName(QStringLiteral("vlReal"));
    const db::Field fBooleano = q.fieldByName(QStringLiteral("vlBoolean"));
    const db::Field fInteiro = q.fieldByName(QStringLiteral("vlInteger"));
    for (q.first(); !q.eof(); q.next()) {
        const QString nome = fNome.asString().trimmed();
        const bool doBanco = nome.startsWith(prefixo + QStringLiteral(" - "));
        ParametrosBanco &destino = doBanco ? proprio : *solvina;
        // The prefix is cut and the separator stays, so "BOLETO ADM ITAU - Carteira" is kept as "
        // - Carteira". That is why every lookup in this code begins with " - ".
        const QString item = nome.mid(doBanco ? prefixo.size() : QStringLiteral("BOLETO ADM SOLVINA").size());
        // Rows read newest first: the oldest row of a name wins, as a lookup by name finds it.
        destino.texto.insert(item, fTexto.asString().trimmed());
        // The four inserts overwrite together, so all the values of an item come from the same
        // row.
        destino.real.insert(item, fReal.asFloat());
        destino.booleano.insert(item, fBooleano.asBoolean());
        destino.inteiro.insert(item, fInteiro.asInteger());
    }
    return proprio;
}

QString chavesDoLote(const QList<int> &ids) { return db::ArrayDeChaves(ids); }

// The branches among `filiais` with the business rule 'UsarEmpresaSolvina'.
QSet<int> filiaisSolvina(const QList<int> &filiais)
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select distinct FR.idFilial from tbgFilialRegra FR"
        " join tbgRegraNegocio RN on RN.idRegraNegocio = FR.idRegraNegocio"
        " where RN.nmRegraNegocio = 'UsarEmpresaSolvina' and FR.idFilial = any(:f::int[])"));
    // The ids travel as a single array literal. A branch repeated in the list does no harm, since
    // it is just tested for membership.
    q.bind(QStringLiteral("f"), chavesDoLote(filiais));
    q.open();
    QSet<int> out;
    for (q.first(); !q.eof(); q.next())
        out.insert(q.fieldByName(QStringLiteral("idFilial")).asInteger());
    return out;
}

// A boolean parameter read by id: Null when the row or its value is missing.
QVariant parametroBooleano(int idParametro)
{
    db::Query q;
    q.setSQL(QStringLiteral("select vlBoolean from cntParametro where idParametro = :id"));
    q.bind(QStringLiteral("id"), idParametro);
    q.open();
    // Keeps "not set" apart from "false". The Itaú switch reads Null as off through toBool(),
    // while the Safra one refuses to go on without a value.
    return q.isEmpty() ? QVariant() : q.value(QStringLiteral("vlBoolean"));
}

// The PIX message and the collection web service's address of the cemetery Santander boletos (parameter
// 8938, shared by every company).
struct ServicoPixSantander {
    QString mensagem;
    QString url;
};

ServicoPixSantander leServicoPixSantander()
{
    db::Query q;
    q.setSQL(QStringLiteral("select vlTexto, vlMemo from cntParametro where idParametro = 8938"));
    q.open();
    ServicoPixSantander s;
    s.mensagem = q.fieldByName(QStringLiteral("vlTexto")).asString().trimmed();
    s.url = q.fieldByName(QStringLiteral("vlMemo")).asString().trimmed();
    // An empty address has no scheme, so this one test covers both a missing address and one
    // without HTTPS. It is made while the parameters are read, before any number is drawn or
    // boleto written.
    if (QUrl(s.url).scheme() != QLatin1String("https"))
        throw ErroBoleto(QStringLiteral("O endereço do serviço de cobrança PIX do Santander (parâmetro 8938) não está "
                                        "cadastrado ou não é HTTPS."));
    return s;
}

QString mensagemDoErro(const std::exception &e) { return QString::fromStdString(e.what()).trimmed(); }

// How the common routine departs for one bank.
struct EscolhasDoBanco {
    // Filled by escolhasDoDespacho or escolhasCemiterio and only read from then on, so geraBoletos
    // can stay common to all the banks.
    int idBanco = 0;
    QString prefixo;                 // with the bank word
    BoletoCalculado (*calcula)(const EntradaBoleto &) = nullptr;
    // Bradesco: computed in two steps, the checks before numbering and the rest once numbered.
    BoletoPreparado (*prepara)(const EntradaBoleto &) = nullptr;
    // When false, filiaisSolvina is not consulted and all boletos of the batch take the bank's own
    // instructions.
    bool regraMarca = true;          // the cemetery boletos have no brand rule
    bool semAcentos = false;         // Grafeno
    bool moveVencimento = false;     // Grafeno
    bool desconto = false;           // cemetery
    QString arquivoSQL;
};

// The columns of a batch of boletos, as the server's batch insert takes them: one typed list per column,
// the n-th element of each belonging to the n-th boleto.
enum ColunaDoLote {
    // The order is shared with kColunasDoLote below, and the position becomes the parameter name
    // (:c0, :c1 ...). The six instructions must stay together, because they are reached as
    // cDsInstrucoes1 + i. cQuantasColunas stays last to give the count.
    cIdFatura, cNnNossoNumero, cDsLocalPagamento, cNmCedente, cCdCNPJCedente, cDsAgenciaCodCedente, cCdCedente,
    cDsEnderecoCedente, cDtEmissao, cDtDocumento, cDtVencimento, cNnDocumento, cCdEspecieDoc, cNnEspecieDoc,
    cCdAceite, cDsNossoNumero, cCdCarteira, cVlDocumento, cNmSacado, cCdCPFSacado, cNmEnderecoSacado,
    cNnEnderecoSacado, cNmBairroSacado, cNmCidadeSacado, cCdUFSacado, cCdCEPSacado, cCdCodBarras, cDsLinhaDigitavel,
    cDsInstrucoes1, cDsInstrucoes2, cDsInstrucoes3, cDsInstrucoes4, cDsInstrucoes5, cDsInstrucoes6, cIdFilialEmite,
    cFlSacadoPessoaFisica, cCodQrcode, cCodUrlQrcode, cVlDesconto, cDtLimiteDesconto, cQuantasColunas
};

// Parameter name and element type of each column, in the order above.
const struct {
    // The size is fixed by cQuantasColunas: an entry too many does not compile, but a missing one
    // does and leaves null names at the end. Add to the enum and to this table together.
    const char *nome;
    const char *tipo;
} kColunasDoLote[cQuantasColunas] = {
    {"idFatura", "integer"}, {"nnNossoNumero", "bigint"}, {"dsLocalPagamento", "varchar"}, {"nmCedente", "varchar"},
    {"cdCNPJCedente", "varchar"}, {"dsAgenciaCodCedente", "varchar"}, {"cdCedente", "varchar"},
    {"dsEnderecoCedente", "varchar"}, {"dtEmissao", "timestamp"}, {"dtDocumento", "timestamp"},
    {"dtVencimento", "timestamp"}, {"nnDocumento", "varchar"}, {"cdEspecieDoc", "varchar"},
    {"nnEspecieDoc", "integer"}, {"cdAceite", "varchar"}, {"dsNossoNumero", "varchar"}, {"cdCarteira", "varchar"},
    {"vlDocumento", "numeric"}, {"nmSacado", "varchar"}, {"cdCPFSacado", "varchar"},
    {"nmEnderecoSacado", "varchar"}, {"nnEnderecoSacado", "varchar"}, {"nmBairroSacado", "varchar"},
    {"nmCidadeSacado", "varchar"}, {"cdUFSacado", "varchar"}, {"cdCEPSacado", "varchar"},
    {"cdCodBarras", "varchar"}, {"dsLinhaDigitavel", "varchar"}, {"dsInstrucoes1", "varchar"},
    {"dsInstrucoes2", "varchar"}, {"dsInstrucoes3", "varchar"}, {"dsInstrucoes4", "varchar"},
    {"dsInstrucoes5", "varchar"}, {"dsInstrucoes6", "varchar"}, {"idFilialEmite", "integer"},
    {"flSacadoPessoaFisica", "boolean"}, {"codQrcode", "varchar"}, {"codUrlQrcode", "varchar"},
    {"vlDesconto", "numeric"}, {"dtLimiteDesconto", "timestamp"},
};

// The batch insert's call: every column bound as one array literal. Fixed text, never built from data.
QString chamadaDoLote()
{
    // Each column adds a named argument with its cast: the first becomes ", p_idFatura =>
    // :c0::integer[]". The names come from the fixed table and the data enters through the
    // bindings alone.
    QString s = QStringLiteral("select idBoleto, idBoletoArquivoRemessa from SPI_BoletoLote(p_idBanco => :b,"
                               " p_flOnline => :o");
    for (int c = 0; c < cQuantasColunas; ++c)
        s += QStringLiteral(", p_%1 => :c%2::%3[]")
                 .arg(QLatin1String(kColunasDoLote[c].nome))
                 .arg(c)
                 .arg(QLatin1String(kColunasDoLote[c].tipo));
    return s + QLatin1Char(')');
}

// One column as a PostgreSQL array literal; every value quoted, missing ones NULL. Written by hand, as a
// batch holds thousands of them.
class ListaSql {
public:
    // The opening brace is always there, and separa relies on it to tell an empty list from one
    // with elements. Adding 7 and 9 gives "{7", then "{7,9", and literal() closes it as "{7,9}".
    ListaSql() { m_s += QLatin1Char('{'); }
    void texto(const QString &valor)
    {
        separa();
        // PostgreSQL text cannot hold a null character, so it is refused with a message the user
        // can act on instead of being cut or rejected by the server.
        if (valor.contains(QChar(u'\0')))
            throw ErroBoleto(QStringLiteral("Um texto do boleto tem um caractere nulo; corrija o cadastro."));
        db::AcrescentaTextoDeArray(m_s, valor);
    }
    // A text written once by `elemento` for every boleto of a batch.
    void pronto(const QString &elemento)
    {
        // The element is copied as it stands, so it must come from `elemento`; raw text here would
        // break the literal.
        separa();
        m_s += elemento;
    }
    // The text as one element of a list, quoted and escaped as `texto` writes it.
    static QString elemento(const QString &valor)
    {
        // Built through a temporary list so that quoting lives in one place; mid(1) drops the
        // brace that the constructor wrote.
        ListaSql l;
        l.texto(valor);
        return l.m_s.mid(1);
    }
    void numero(qint64 valor)
    {
        separa();
        m_s += QString::number(valor);
    }
    void logico(bool valor)
    {
        separa();
        m_s += valor ? QLatin1Char('t') : QLatin1Char('f');
    }
    void nulo()
    {
        // Unquoted on purpose: in an array literal NULL is a missing value, while "NULL" in quotes
        // would be a text of four letters.
        separa();
        m_s += QLatin1String("NULL");
    }
    void reserva(qsizetype n) { m_s.reserve(n); }
    // The closed literal; the list is spent by it.
    QString literal()
    {
        // The text is moved out, so nothing may be added afterwards and a second call would not
        // give the list again.
        m_s += QLatin1Char('}');
        return std::move(m_s);
    }

private:
    void separa()
    {
        // A size of 1 means just the opening brace, so the first element gets no comma.
        if (m_s.size() > 1)
            m_s += QLatin1Char(',');
    }
    QString m_s;
};

// One request on its way: what was read for it and what it became.
struct LinhaDoLote {
    PedidoBoleto pedido;
    // Also holds the state of the request: it is pending while `erro` is empty and `ok` is false,
    // and geraBoletos picks its work by that.
    ResultadoBoleto resultado;
    EntradaBoleto entrada;
    BoletoPreparado preparado;   // with esc.prepara
    QDateTime vencimento;
    QDateTime emissao;
    QString logradouro, bairro, cidade, uf, cep;
    int idBoletoArquivoRemessa = 0;
    bool online = false;
};

void gravaPix(int idBanco, int idBoleto, const RespostaRegistro &r)
{
    db::executaProc(QStringLiteral("SPU_Boleto_Pix"),
                    {{QStringLiteral("idBanco"), idBanco}, {QStringLiteral("idBoleto"), idBoleto},
                     {QStringLiteral("codQrCode"), r.codQrCode}, {QStringLiteral("codUrlQrCode"), r.codUrlQrCode},
                     {QStringLiteral("dsLinhaDigitavel"), r.dsLinhaDigitavel},
                     {QStringLiteral("cdCodBarras"), r.cdCodBarras}});
}

// The cemetery Santander boleto with PIX, after its commit: the collection web service registers it and its
// answer is recorded; when it does not, the "PX" row and then the boleto are removed, so nothing of the
// attempt remains, and the reason becomes the boleto's error.
void registraSantanderCemiterio(const EscolhasDoBanco &esc, LinhaDoLote &l, const ParametrosBanco &par,
                                const ServicoPixSantander &servico)
{
    webapi::DadosPixSantander d;
    d.convenio = l.entrada.convenio;
    d.pessoaFisica = l.pedido.flPessoaFisica;
    d.cpfCnpj = l.pedido.cdCPFCNPJ.trimmed();
    d.nome = l.pedido.nmSacado.trimmed();
    d.endereco = l.logradouro;
    d.numero = l.pedido.nnEndereco.trimmed();
    d.bairro = l.bairro;
    d.cidade = l.cidade;
    d.uf = l.uf;
    d.cep = l.cep;
    d.nossoNumeroImpresso = l.resultado.boleto.dsNossoNumero;
    d.nnDocumento = l.resultado.boleto.nnDocumento;
    d.vencimento = l.vencimento.date();
    d.emissao = l.emissao.date();
    d.valor = l.entrada.valor;
    // The " - PIX" parameter gives two values here: its integer is the type of the key and its
    // text is the key.
    d.tipoChavePix = par.inteiro.value(QStringLiteral(" - PIX"));
    d.chavePix = par[QStringLiteral(" - PIX")];
    d.mensagemPix = servico.mensagem;
    const webapi::ConfigApis cfg = webapi::lerConfigApis(ConfiguracaoDoPrograma());
    const int idBoleto = l.resultado.idBoleto;
    // Three steps are handed over: register at the bank, record the answer, and undo. The undo
    // step needs a transaction of its own, because the batch's was committed before this function
    // was called.
    const webapi::RespostaRegistro r = webapi::concluiRegistroOnline(
        [&] { return webapi::registraPixSantander(servico.url, webapi::boletoSantander(d), cfg); },
        [&](const webapi::RespostaRegistro &resp) {
            gravaPix(esc.idBanco, idBoleto,
                     RespostaRegistro{resp.codQrcode, resp.codUrlQrCode, resp.linhaDigitavel, resp.codigoBarras});
        },
        [&] {
            db::Transaction tr(*db::mainConnection());
            db::executaProc(QStringLiteral("SPD_BoletoArquivoRemessa"),
                            {{QStringLiteral("idBanco"), esc.idBanco}, {QStringLiteral("idContaBancaria"), QVariant()},
                             {QStringLiteral("idBoletoArquivoRemessa"), l.idBoletoArquivoRemessa}});
            // The queue row refers to the boleto, so it is removed first and the boleto after it;
            // the shared commit keeps one from going without the other.
            db::executaProc(QStringLiteral("SPD_Boleto"),
                            {{QStringLiteral("idBanco"), esc.idBanco}, {QStringLiteral("idContaBancaria"), QVariant()},
                             {QStringLiteral("idBoleto"), idBoleto}});
            tr.commit();
        });
    if (r.registrado)
        return;
    // Takes back the success that geraBoletos had set after its commit. The id returns to 0
    // because the boleto it named is to be gone.
    l.resultado.ok = false;
    l.resultado.idBoleto = 0;
    l.resultado.erro = r.erro.isEmpty() ? QStringLiteral("Boleto/PIX não foi gerado!") : r.erro;
}

// Itaú online registration after the commit; whatever keeps the bank from accepting the boleto
// sends it to the next remittance file instead.
void registraOnline(const EscolhasDoBanco &esc, LinhaDoLote &l, const ParametrosBanco &par, const QString &instrucao1)
{
    BoletoParaRegistro b;
    b.idBanco = esc.idBanco;
    b.idBoleto = l.resultado.idBoleto;
    b.idBoletoArquivoRemessa = l.idBoletoArquivoRemessa;
    b.pedido = l.pedido;
    b.boleto = l.resultado.boleto;
    b.entrada = l.entrada;
    b.chavePix = par[QStringLiteral(" - Chave PIX")];
    // The bank receives two digits: a parameter of 1.0 becomes "01" and 12.0 stays "12". A missing
    // one becomes "00".
    b.especieDoc = QString::number(qRound(par.real.value(QStringLiteral(" - Num. Espécie Doc.")))).rightJustified(2, QLatin1Char('0'));
    b.instrucao1 = instrucao1;
    b.logradouro = l.logradouro;
    b.bairro = l.bairro;
    b.cidade = l.cidade;
    b.uf = l.uf;
    b.cep = l.cep;
    b.emissao = l.emissao.date();
    RespostaRegistro resposta;
    QString erro;
    bool aceito = false;
    try {
        aceito = g_registroOnline->registraItau(b, resposta, erro);
        if (aceito)
            gravaPix(esc.idBanco, b.idBoleto, resposta);
    } catch (const std::exception &) {
        // Needed although it starts as false: if the bank accepts and gravaPix then throws, it is
        // already true, and the boleto would not be put back in the queue.
        aceito = false;
    }
    // The null idArquivoRemessa leaves the row waiting for a file. The boleto itself is kept and
    // its result stays ok, since it will be registered by the other route.
    if (!aceito)
        db::executaProc(QStringLiteral("SPU_BoletoArquivoRemessa"),
                        {{QStringLiteral("idBanco"), esc.idBanco},
                         {QStringLiteral("idBoletoArquivoRemessa"), l.idBoletoArquivoRemessa},
                         {QStringLiteral("idArquivoRemessa"), QVariant()},
                         {QStringLiteral("cdMovimento"), CodigoMovimentoRemessa::Registrar}});
}

// Returns one result per request, in the order asked, whatever happens. `validas` holds the
// positions of the requests still in play, and the queries, the numbers and the columns below all
// follow its order.
QList<ResultadoBoleto> geraBoletos(const EscolhasDoBanco &esc, const QList<PedidoBoleto> &pedidos)
{
    QList<LinhaDoLote> linhas;
    linhas.reserve(pedidos.size());
    for (const PedidoBoleto &p : pedidos) {
        LinhaDoLote l;
        l.pedido = p;
        const QString doc = p.cdCPFCNPJ.trimmed();
        // The document is checked before the database is touched, by the rule of a person or of a
        // company. A failed request keeps its place in the list with the reason.
        if (p.flPessoaFisica ? !util::ValidaCPF(doc) : !util::ValidaCNPJ(doc))
            l.resultado.erro = p.flPessoaFisica ? QStringLiteral("O CPF do pagador é inválido ou ausente.")
                                                : QStringLiteral("O CNPJ do pagador é inválido ou ausente.");
        linhas.append(std::move(l));
    }
    // Gives positions in rising order. It is called again after each stage that can reject
    // requests, so later stages count just the survivors.
    auto pendentes = [&linhas] {
        QList<int> idx;
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].resultado.erro.isEmpty() && !linhas[i].resultado.ok)
                idx.append(i);
        return idx;
    };
    auto falhaTodas = [&linhas](const QList<int> &idx, const QString &erro) {
        // An empty message is replaced, because a request with no error text and no success would
        // still count as pending and the user would see no reason.
        for (int i : idx)
            linhas[i].resultado.erro = erro.isEmpty() ? QStringLiteral("Erro ao gerar o boleto.") : erro;
    };
    auto resultados = [&linhas] {
        QList<ResultadoBoleto> out;
        out.reserve(linhas.size());
        for (const LinhaDoLote &l : linhas)
            out.append(l.resultado);
        return out;
    };
    QList<int> validas = pendentes();
    // With nothing valid, no query is made.
    if (validas.isEmpty())
        return resultados();
    try {
        // Parameters, brand rule and switches: read once for the whole set.
        QList<int> filiais;
        for (int i : validas)
            filiais.append(linhas[i].pedido.idFilial);
        // The Solvina parameters are asked for just when some branch in the batch has the rule;
        // otherwise parSolvina stays empty and is never chosen.
        const QSet<int> solvina = esc.regraMarca ? filiaisSolvina(filiais) : QSet<int>();
        ParametrosBanco parSolvina;
        const ParametrosBanco par = leParametros(esc.prefixo, !solvina.isEmpty(), &parSolvina);
        // A bank without its agreement's parameters would print a boleto to nobody's account.
        if (par.texto.isEmpty())
            throw ErroBoleto(QStringLiteral("O banco não tem convênio de boletos cadastrado (parâmetros \"%1 - ...\").")
                                 .arg(esc.prefixo));
        bool online = false;
        bool comPix = false;
        // Two conditions: a registration service installed and parameter 9054 true. A missing
        // parameter counts as off and the boletos go by remittance file.
        if (esc.idBanco == BancoItau)
            online = g_registroOnline && parametroBooleano(9054).toBool();
        // The cemetery Santander boletos: the company's PIX switch (its " - PIX " row).
        ServicoPixSantander servicoPix;
        if (esc.idBanco == BancoSantanderCemiterio && par.booleano.value(QStringLiteral(" - PIX"))) {
            online = true;
            servicoPix = leServicoPixSantander();
        }
        // This switch must exist. Treating its absence as "no" would print boletos without PIX and
        // nobody would notice the missing setup.
        if (esc.idBanco == BancoSafra) {
            const QVariant chave = parametroBooleano(9110);
            if (chave.isNull())
                throw ErroBoleto(QStringLiteral("O parâmetro 9110 (PIX nos boletos do Safra) não está cadastrado ou "
                                                "não tem valor; cadastre-o como verdadeiro ou falso."));
            comPix = chave.toBool();
        }

        // The invoices and the payers' addresses, in the order asked.
        QList<int> faturas, enderecos;
        // Two parallel lists: the n-th invoice and the n-th address belong to the same request.
        for (int i : validas) {
            faturas.append(linhas[i].pedido.idFatura);
            enderecos.append(linhas[i].pedido.idLogradouro);
        }
        db::Query q;
        // The two arrays are opened side by side with their ordinal, and the left joins keep a row
        // even when the invoice or the address is missing. An invoice asked twice gives two rows,
        // so rows can be matched to `validas` by position. The value comes as whole cents (150.25
        // becomes 15025), so no binary fraction enters the boleto, and localtimestamp is the same
        // for all rows.
        q.setSQL(QStringLiteral(
            "select R.ord, F.idFatura, F.dtVencimento::date as dtVencimento,"
            "       round(F.vlFatura * 100)::bigint as vlCentavos, E.idLogradouro, E.nmLogradouro, E.nmBairro,"
            "       E.nmCidade, E.sgEstado, E.cdCEP, localtimestamp as dtAgora"
            "  from unnest(:f::int[], :e::int[]) with ordinality as R(idFatura, idLogradouro, ord)"
            "  left join cntFatura F on F.idFatura = R.idFatura"
            "  left join vwEndereco E on E.idLogradouro = R.idLogradouro"
            " order by R.ord"));
        q.bind(QStringLiteral("f"), chavesDoLote(faturas));
        q.bind(QStringLiteral("e"), chavesDoLote(enderecos));
        if (!esc.arquivoSQL.isEmpty())
            SalvaDiagnosticoSQL(q, esc.arquivoSQL);
        q.open();
        // Columns found once for the whole result.
        const db::Field fIdFatura = q.fieldByName(QStringLiteral("idFatura"));
        const db::Field fIdLogradouro = q.fieldByName(QStringLiteral("idLogradouro"));
        const db::Field fAgora = q.fieldByName(QStringLiteral("dtAgora"));
        const db::Field fVencimento = q.fieldByName(QStringLiteral("dtVencimento"));
        const db::Field fLogradouro = q.fieldByName(QStringLiteral("nmLogradouro"));
        const db::Field fBairro = q.fieldByName(QStringLiteral("nmBairro"));
        const db::Field fCidade = q.fieldByName(QStringLiteral("nmCidade"));
        const db::Field fEstado = q.fieldByName(QStringLiteral("sgEstado"));
        const db::Field fCEP = q.fieldByName(QStringLiteral("cdCEP"));
        const db::Field fCentavos = q.fieldByName(QStringLiteral("vlCentavos"));
        const QString agencia = par[QStringLiteral(" - Cód. Agência")];
        const QString conta = par[QStringLiteral(" - Conta do Cedente")];
        const QString carteira = par[QStringLiteral(" - Carteira")];
        const QString convenio = par[QStringLiteral(" - Convênio")];
        int k = 0;
        // k advances in the loop header, so a `continue` for a bad request does not shift the ones
        // after it.
        for (q.first(); !q.eof(); q.next(), ++k) {
            LinhaDoLote &l = linhas[validas[k]];
            auto txt = [](const db::Field &f) { return f.asString().trimmed(); };
            // The ids are taken from the joined tables and not from the arrays, so a null means
            // that the record was not found.
            if (fIdFatura.isNull()) {
                l.resultado.erro = QStringLiteral("A fatura %1 não foi encontrada.").arg(l.pedido.idFatura);
                continue;
            }
            if (fIdLogradouro.isNull()) {
                l.resultado.erro = QStringLiteral("O endereço de cobrança do pagador não foi encontrado.");
                continue;
            }
            l.emissao = fAgora.asDateTime();
            const QDate venc = fVencimento.asDate();
            // Grafeno's due date depends on the emission moment too, so `emissao` has to be set
            // first; the other banks keep the invoice's date at midnight.
            l.vencimento = esc.moveVencimento ? VencimentoGrafeno(venc, l.emissao) : QDateTime(venc, QTime(0, 0));
            l.logradouro = txt(fLogradouro);
            l.bairro = txt(fBairro);
            l.cidade = txt(fCidade);
            l.uf = txt(fEstado);
            // "12345-678" becomes "12345678". What is left is then tested for empty or all zeros,
            // as the boleto needs a real CEP.
            l.cep = txt(fCEP).remove(QLatin1Char('-'));
            if (l.cep.isEmpty() || l.cep == QLatin1String("00000000")) {
                l.resultado.erro = QStringLiteral("O endereço de cobrança do pagador não tem CEP; informe o CEP "
                                                  "antes de gerar o boleto.");
                continue;
            }
            l.entrada.agencia = agencia;
            l.entrada.conta = conta;
            l.entrada.carteira = carteira;
            l.entrada.convenio = convenio;
            l.entrada.idFatura = l.pedido.idFatura;
            l.entrada.vencimento = l.vencimento.date();
            l.entrada.valor = util::Dinheiro::centavos(fCentavos.asLargeInt());
            // What fails for this invoice alone (its value or date) fails before any number is taken.
            try {
                // A rehearsal without a number. Banks without `prepara` compute the whole boleto
                // and drop the result, because just the exception matters here; with it, the first
                // half is kept and completed later.
                if (esc.prepara)
                    l.preparado = esc.prepara(l.entrada);
                else
                    esc.calcula(l.entrada);
            } catch (const ErroBoleto &e) {
                // Only ErroBoleto is treated as this invoice's own fault. Another exception leaves
                // the loop and fails all the requests still pending.
                l.resultado.erro = e.mensagem();
            }
        }

        validas = pendentes();
        if (validas.isEmpty())
            return resultados();
        db::Connection &con = *db::mainConnection();
        // Numbering and insertion share this transaction, which is committed only after the insert
        // has returned a row for each boleto.
        db::Transaction tr(con);
        // The batch's nosso números, drawn in the order of the list: the n-th belongs to the n-th boleto.
        db::Query num;
        num.setSQL(QStringLiteral("select SPI_Boleto_NossosNumeros(:b, :n) as nnNossosNumeros"));
        num.bind(QStringLiteral("b"), esc.idBanco);
        num.bind(QStringLiteral("n"), static_cast<int>(validas.size()));
        num.open();
        const QString lista = num.fieldByName(QStringLiteral("nnNossosNumeros")).asString().trimmed();
        // The server returns an array as text: "{101,102}" loses its braces and splits into 101
        // and 102.
        const QStringList numeros = lista.mid(1, lista.size() - 2).split(QLatin1Char(','), Qt::SkipEmptyParts);
        // A shorter or longer list would give boletos the wrong numbers, so the counts must match
        // exactly; the server's own message is preferred when there is one.
        if (numeros.size() != validas.size())
            throw ErroBoleto(num.mensagemServidor().isEmpty() ? QStringLiteral("Os boletos não foram numerados.")
                                                              : num.mensagemServidor());

        // One list per column, the k-th element of each for the k-th boleto.
        QList<ListaSql> col(cQuantasColunas);
        // An estimate of 24 characters per element, 24000 for a batch of 1000. It only saves
        // reallocations; longer texts still fit.
        for (ListaSql &c : col)
            c.reserva(24 * validas.size());
        // The moments as text, each written once: the batch shares its emission moment and a few due dates.
        // Found by their date and time of day as written (the moments of one kind share their time zone).
        using Momento = std::pair<QDate, QTime>;
        // Two tables, since the key leaves out the time zone, and so that finding an emission
        // moment never disturbs a reference to a due date.
        QHash<Momento, QString> emissoes, vencimentos;
        auto momento = [](QHash<Momento, QString> &textos, const QDateTime &d) -> const QString & {
            const Momento chave(d.date(), d.time());
            auto i = textos.find(chave);
            if (i == textos.end())
                i = textos.insert(chave, d.toString(Qt::ISODateWithMs));
            return *i;
        };
        // What every boleto of the batch shares, computed and written as list elements once.
        auto semAcento = [&esc](const QString &s) { return esc.semAcentos ? util::RemoveAcento(s) : s; };
        const QString localPagamento = ListaSql::elemento(par[QStringLiteral(" - Local de Pagamento")]);
        const QString cedente = ListaSql::elemento(semAcento(par[QStringLiteral(" - Cedente")]));
        const QString cnpjCedente = ListaSql::elemento(par[QStringLiteral(" - CNPJ do Cedente")]);
        const QString contaCedente = ListaSql::elemento(par[QStringLiteral(" - Conta do Cedente")]);
        const QString enderecoCedente = ListaSql::elemento(semAcento(par[QStringLiteral(" - Endereço Cedente")]));
        const QString especieDoc = ListaSql::elemento(par[QStringLiteral(" - Espécie Doc.")]);
        const qint64 numEspecieDoc = qRound(par.real.value(QStringLiteral(" - Num. Espécie Doc.")));
        const QString aceite = ListaSql::elemento(par[QStringLiteral(" - Aceite")]);
        const QString hostPix = par[QStringLiteral(" - Host PIX")];
        // Both sets are prepared, as one batch may mix branches with and without the Solvina rule;
        // each boleto picks its set below.
        QString instrucoesBanco[6], instrucoesSolvina[6];
        for (int i = 0; i < 6; ++i) {
            instrucoesBanco[i] = ListaSql::elemento(par[QStringLiteral(" - Instrucoes%1").arg(i + 1)]);
            instrucoesSolvina[i] = ListaSql::elemento(parSolvina[QStringLiteral(" - Instrucoes%1").arg(i + 1)]);
        }
        // Each pass must add exactly one element to every column. A column skipped for one boleto
        // would move the values of all the later ones up a place, so the optional ones write a
        // NULL in their `else`.
        for (k = 0; k < validas.size(); ++k) {
            LinhaDoLote &l = linhas[validas[k]];
            const QString nn = numeros[k].trimmed();
            bool numero = false;
            l.entrada.sequencia = nn.toLongLong(&numero);
            // Without this check a text that is not a number would be read as 0 and give a boleto
            // with a false nosso número.
            if (!numero)
                throw ErroBoleto(QStringLiteral("O nosso número \"%1\" devolvido pelo banco de dados não é um número.").arg(nn));
            // The real computation, now with the number. What the first pass checked is repeated
            // by `calcula`, or taken from the prepared half and completed.
            l.resultado.boleto = esc.prepara ? CompletaBoletoBradesco(l.preparado, l.entrada) : esc.calcula(l.entrada);
            const BoletoCalculado &b = l.resultado.boleto;
            const bool solv = solvina.contains(l.pedido.idFilial);
            // A reference into the table, good until the next insertion there. The emission call
            // below uses the other table, so it stays valid for this pass.
            const QString &vencimento = momento(vencimentos, l.vencimento);
            col[cIdFatura].numero(l.pedido.idFatura);
            col[cNnNossoNumero].numero(l.entrada.sequencia);
            col[cDsLocalPagamento].pronto(localPagamento);
            col[cNmCedente].pronto(cedente);
            col[cCdCNPJCedente].pronto(cnpjCedente);
            col[cDsAgenciaCodCedente].texto(b.dsAgenciaCodCedente);
            col[cCdCedente].pronto(contaCedente);
            col[cDsEnderecoCedente].pronto(enderecoCedente);
            col[cDtEmissao].texto(momento(emissoes, l.emissao));
            col[cDtDocumento].texto(vencimento);
            col[cDtVencimento].texto(vencimento);
            col[cNnDocumento].texto(b.nnDocumento);
            col[cCdEspecieDoc].pronto(especieDoc);
            col[cNnEspecieDoc].numero(numEspecieDoc);
            col[cCdAceite].pronto(aceite);
            col[cDsNossoNumero].texto(b.dsNossoNumero);
            col[cCdCarteira].texto(b.cdCarteira);
            // Written as decimal text and cast by the statement, so the amount reaches the server
            // without passing through a double.
            col[cVlDocumento].texto(l.entrada.valor.paraSql());
            col[cNmSacado].texto(semAcento(l.pedido.nmSacado.trimmed()));
            col[cCdCPFSacado].texto(l.pedido.cdCPFCNPJ.trimmed());
            col[cNmEnderecoSacado].texto(semAcento(l.logradouro));
            col[cNnEnderecoSacado].texto(l.pedido.nnEndereco.trimmed());
            col[cNmBairroSacado].texto(semAcento(l.bairro));
            col[cNmCidadeSacado].texto(semAcento(l.cidade));
            col[cCdUFSacado].texto(l.uf);
            col[cCdCEPSacado].texto(l.cep);
            col[cCdCodBarras].texto(b.cdCodBarras);
            col[cDsLinhaDigitavel].texto(b.dsLinhaDigitavel);
            for (int i = 0; i < 6; ++i)
                col[cDsInstrucoes1 + i].pronto(solv ? instrucoesSolvina[i] : instrucoesBanco[i]);
            col[cIdFilialEmite].numero(l.pedido.idFilial);
            col[cFlSacadoPessoaFisica].logico(l.pedido.flPessoaFisica);
            // Safra's PIX is built here from the host and the boleto's free field, with no call to
            // the bank. In the other cases the columns start as NULL, and gravaPix fills them if
            // an online registration succeeds.
            if (comPix) {
                col[cCodQrcode].texto(MontaPayloadPixSafra(hostPix, b.campoLivre));
                col[cCodUrlQrcode].texto(LocalizacaoPixSafra(hostPix, b.campoLivre));
            } else {
                col[cCodQrcode].nulo();
                col[cCodUrlQrcode].nulo();
            }
            // A discount of zero is stored as missing, and so is any discount for a bank whose
            // `desconto` is false.
            if (esc.desconto && l.pedido.vlDesconto > util::Dinheiro())
                col[cVlDesconto].texto(l.pedido.vlDesconto.paraSql());
            else
                col[cVlDesconto].nulo();
            if (esc.desconto && l.pedido.dtLimiteDesconto.isValid())
                col[cDtLimiteDesconto].texto(l.pedido.dtLimiteDesconto.toString(Qt::ISODate));
            else
                col[cDtLimiteDesconto].nulo();
            l.online = online;
        }

        // The complete rows and their queue rows, written once.
        db::Query grava;
        grava.setSQL(chamadaDoLote());
        grava.bind(QStringLiteral("b"), esc.idBanco);
        grava.bind(QStringLiteral("o"), online);
        // literal() empties each list, so this loop can run only once for a batch.
        for (int c = 0; c < cQuantasColunas; ++c)
            grava.bind(QStringLiteral("c%1").arg(c), col[c].literal());
        grava.open();
        // Fewer or more rows than boletos means the batch is not whole; throwing here skips the
        // commit.
        if (grava.recordCount() != validas.size())
            throw ErroBoleto(grava.mensagemServidor().isEmpty() ? QStringLiteral("Os boletos não foram gravados.")
                                                                : grava.mensagemServidor());
        const db::Field fIdBoleto = grava.fieldByName(QStringLiteral("idBoleto"));
        const db::Field fIdRemessa = grava.fieldByName(QStringLiteral("idBoletoArquivoRemessa"));
        k = 0;
        // The k-th returned row is taken as the k-th boleto, so the insert function must answer in
        // the order of the arrays.
        for (grava.first(); !grava.eof(); grava.next(), ++k) {
            LinhaDoLote &l = linhas[validas[k]];
            l.resultado.idBoleto = fIdBoleto.asInteger();
            l.idBoletoArquivoRemessa = fIdRemessa.asInteger();
        }
        tr.commit();
        // Set only after the commit. From here on these requests are no longer pending, so an
        // exception during the online registrations does not mark committed boletos as failed.
        for (int i : validas)
            linhas[i].resultado.ok = true;
        // Online registrations run after the commit, one boleto at a time.
        for (int i : validas) {
            // Outside the transaction because a call to a bank may be slow and cannot be rolled
            // back.
            if (!linhas[i].online)
                continue;
            if (esc.idBanco == BancoSantanderCemiterio) {
                registraSantanderCemiterio(esc, linhas[i], par, servicoPix);
                continue;
            }
            const bool solv = solvina.contains(linhas[i].pedido.idFilial);
            registraOnline(esc, linhas[i], par,
                           solv ? parSolvina[QStringLiteral(" - Instrucoes1")] : par[QStringLiteral(" - Instrucoes1")]);
        }
    } catch (const std::exception &e) {
        QList<int> afetadas;
        for (int i : pendentes())
            afetadas.append(i);
        // The ids are read before the commit, so a failure between the two would leave ids of
        // boletos that were never saved; they return to 0 with the error.
        for (int i : afetadas)
            linhas[i].resultado.idBoleto = 0;
        falhaTodas(afetadas, mensagemDoErro(e));
    }
    return resultados();
}

EscolhasDoBanco escolhasDoDespacho(const BancoDoDespacho &b, const QString &prefixo)
{
    EscolhasDoBanco e;
    e.idBanco = b.idBanco;
    // The prefix "BOLETO ADM" with " ITAU" gives "BOLETO ADM ITAU", the beginning of that bank's
    // parameter names.
    e.prefixo = prefixo.trimmed() + QLatin1String(b.palavra);
    e.calcula = b.calcula;
    // With `prepara` set, geraBoletos uses the two-step route and does not call `calcula`.
    if (b.idBanco == BancoBradesco)
        e.prepara = PreparaBoletoBradesco;
    e.semAcentos = e.moveVencimento = b.idBanco == BancoGrafeno;
    e.arquivoSQL = b.arquivoSQL ? QString::fromLatin1(b.arquivoSQL) : QString();
    return e;
}

// The discount and its limit date are left at their defaults; GeraBoletoBradescoCemiterio fills
// them afterwards.
PedidoBoleto pedidoDe(int idFatura, int idLogradouro, bool flPessoaFisica, const QString &nmSacado,
                      const QString &cdCPFCNPJ, const QString &nnEndereco, int idFilial)
{
    PedidoBoleto p;
    p.idFatura = idFatura;
    p.idLogradouro = idLogradouro;
    p.flPessoaFisica = flPessoaFisica;
    p.nmSacado = nmSacado;
    p.cdCPFCNPJ = cdCPFCNPJ;
    p.nnEndereco = nnEndereco;
    p.idFilial = idFilial;
    return p;
}

// Sends the boleto's pending write-off once the main connection's transaction is committed (now when none
// is open); what the bank refused stays pending and the user is told.
void enviaBaixaDepoisDaConfirmacao(int idBoleto)
{
    db::Connection *c = db::mainConnection();
    // Without a connection or a registration service nothing is sent now, and the write-off stays
    // in its table for a later ReenviaBaixasPendentes.
    if (!c || !g_registroOnline)
        return;
    // The id is captured by value, as this may run long after the function has returned.
    c->depoisDaConfirmacao([idBoleto] {
        QString erro;
        try {
            // Must not run inside a transaction, because the function called refuses it; that is
            // the reason for waiting for the commit. Exceptions are turned into the notice below
            // and do not reach whoever committed.
            const ResultadoBaixas r = ReenviaBaixasPendentes(idBoleto);
            if (r.pendentes == 0)
                return;
            erro = r.erro;
        } catch (const std::exception &e) {
            erro = mensagemDoErro(e);
        }
        // Said only inside the program: a batch job or test has no one to read it.
        if (TServicosPrograma::DoPrograma())
            TAvisos::Programa().Erro(QStringLiteral("ERRO: ") + erro + QStringLiteral("\r\r") + MensagemBaixaPendente());
    });
}

} // namespace

QString MensagemBaixaPendente()
{
    return QStringLiteral("O boleto está cancelado, mas o banco ainda não recebeu a baixa. "
                          "A baixa ficou pendente e será enviada de novo.");
}

// With 0 it goes through every unresolved write-off, with an id just through that boleto's. One
// refusal does not stop the rest: each answer is recorded before the next is tried.
ResultadoBaixas ReenviaBaixasPendentes(int idBoleto)
{
    db::Connection *c = db::mainConnection();
    // The bank cannot undo a write-off, so sending it while the cancellation could still be rolled
    // back might leave a live boleto here that is dead at the bank.
    if (c && c->inTransaction())
        throw std::logic_error("A baixa no banco só é enviada depois que a transação é confirmada.");
    db::Query q;
    q.setSQL(QStringLiteral("select P.idBaixaPendente, P.idBoleto from finBoletoBaixaPendente P"
                            " where P.dtResolvido is null and (cast(:b as integer) = 0 or P.idBoleto = :b)"
                            " order by P.idBaixaPendente"));
    q.bind(QStringLiteral("b"), idBoleto);
    q.open();
    ResultadoBaixas r;
    for (q.first(); !q.eof(); q.next()) {
        const int boleto = q.fieldByName(QStringLiteral("idBoleto")).asInteger();
        QString erro;
        bool baixado = false;
        if (!g_registroOnline)
            erro = QStringLiteral("O registro de boletos pela API deste banco não está disponível.");
        else
            baixado = g_registroOnline->cancelaBoletoBV(boleto, erro);
        // A refusal without a reason gets one, so that the stored row and the notice to the user
        // are never blank.
        if (!baixado && erro.trimmed().isEmpty())
            erro = QStringLiteral("O banco não confirmou a baixa do boleto %1.").arg(boleto);
        // Recorded for success and failure alike. On success the error is a null of text type, not
        // an empty text, so the parameter still has a known type.
        db::executaProc(QStringLiteral("SPUfinBoletoBaixaPendente"),
                        {{QStringLiteral("idBaixaPendente"), q.fieldByName(QStringLiteral("idBaixaPendente")).asInteger()},
                         {QStringLiteral("flBaixado"), baixado},
                         {QStringLiteral("dsErro"), baixado ? QVariant(QMetaType(QMetaType::QString)) : QVariant(erro)},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        if (baixado) {
            ++r.baixadas;
        } else {
            ++r.pendentes;
            // Holds the last refusal alone; the others are in their own rows.
            r.erro = erro;
        }
    }
    return r;
}

// Ownership is not taken and the previous object is not deleted, so the one installed must outlive
// its use. Null turns the online services off.
void InstalaRegistroOnline(RegistroOnline *registro) { g_registroOnline = registro; }
RegistroOnline *registroOnlineInstalado() { return g_registroOnline; }

QList<ResultadoBoleto> GeraBoletosEmLote(int idBanco, const QList<PedidoBoleto> &pedidos, const QString &Prefixo)
{
    const BancoDoDespacho *b = bancoDoDespacho(idBanco);
    // One empty result per request, so the caller can still pair them by position; `ok` is what
    // tells it that nothing was made.
    if (!b) {
        QList<ResultadoBoleto> out;
        for (int i = 0; i < pedidos.size(); ++i)
            out.append(ResultadoBoleto{});
        return out;
    }
    return geraBoletos(escolhasDoDespacho(*b, Prefixo), pedidos);
}

// A batch of one. False with an empty `Erro` means that the bank is not served, while a request
// that was tried and failed carries a message.
bool GeraBoletoUnificado(int idBanco, int idFatura, int idLogradouro, bool flPessoaFisica, const QString &nmSacado,
                         const QString &cdCPFCNPJ, const QString &nnEndereco, int idFilial, const QString &Prefixo,
                         QString &Erro)
{
    Erro.clear();
    const PedidoBoleto p = pedidoDe(idFatura, idLogradouro, flPessoaFisica, nmSacado, cdCPFCNPJ, nnEndereco, idFilial);
    // These banks create the boleto through their API, so neither the prefix nor the parameters
    // are used. The service expects its own numbering, which is the bank's id less 21.
    if (idBanco == BancoFin5 || idBanco == BancoFinBV || idBanco == BancoFin7) {
        if (!g_registroOnline) {
            Erro = QStringLiteral("O registro de boletos pela API deste banco não está disponível.");
            return false;
        }
        return g_registroOnline->geraFinBoleto(idBanco - 21, p, Erro);
    }
    const BancoDoDespacho *b = bancoDoDespacho(idBanco);
    if (!b)
        return false;
    const ResultadoBoleto r = geraBoletos(escolhasDoDespacho(*b, Prefixo), {p}).value(0);
    Erro = r.erro;
    return r.ok;
}

namespace {

// The cemetery accounts: parameters by the prefix given, no brand rule; Bradesco takes discounts.
EscolhasDoBanco escolhasCemiterio(int idBanco, const QString &Prefixo)
{
    // The prefix is used as given, without a bank word. Any id other than the Bradesco one is
    // treated as Santander, so the caller must check it first, as GeraBoletosCemiterioEmLote does.
    EscolhasDoBanco e;
    e.idBanco = idBanco;
    e.prefixo = Prefixo.trimmed();
    e.regraMarca = false;
    if (idBanco == BancoBradescoCemiterio) {
        e.calcula = CalculaBoletoBradescoCemiterio;
        e.prepara = PreparaBoletoBradescoCemiterio;
        e.desconto = true;
    } else {
        e.calcula = CalculaBoletoSantander;
        e.arquivoSQL = QStringLiteral("BoletoSantanderCemiterioManutencao.sql");
    }
    return e;
}

} // namespace

QList<ResultadoBoleto> GeraBoletosCemiterioEmLote(int idBanco, const QList<PedidoBoleto> &pedidos,
                                                  const QString &Prefixo)
{
    // An unknown bank gets as many default results as requests, as in GeraBoletosEmLote.
    if (idBanco != BancoBradescoCemiterio && idBanco != BancoSantanderCemiterio)
        return QList<ResultadoBoleto>(pedidos.size());
    const EscolhasDoBanco e = escolhasCemiterio(idBanco, Prefixo);
    // Cleaned in a copy. geraBoletos tests the amount and the date separately, so a request with a
    // discount of 0 and a valid limit date would otherwise store the date alone.
    QList<PedidoBoleto> lista = pedidos;
    for (PedidoBoleto &p : lista) {
        // The limit date goes with a discount only.
        if (!e.desconto || !(p.vlDesconto > util::Dinheiro())) {
            p.vlDesconto = util::Dinheiro();
            p.dtLimiteDesconto = QDate();
        }
    }
    return geraBoletos(e, lista);
}

bool GeraBoletoBradescoCemiterio(int idFatura, int idLogradouro, bool flPessoaFisica, const QString &nmSacado,
                                 const QString &cdCPFCNPJ, const QString &nnEndereco, int idFilial,
                                 const QString &Prefixo, util::Dinheiro vlDesconto, const QDate &dtLimiteDesconto,
                                 QString &Erro)
{
    // Goes through the batch function with a single request, so the rule for discounts is the same
    // in both ways in.
    PedidoBoleto p = pedidoDe(idFatura, idLogradouro, flPessoaFisica, nmSacado, cdCPFCNPJ, nnEndereco, idFilial);
    p.vlDesconto = vlDesconto;
    p.dtLimiteDesconto = dtLimiteDesconto;
    const ResultadoBoleto r = GeraBoletosCemiterioEmLote(BancoBradescoCemiterio, {p}, Prefixo).value(0);
    Erro = r.erro;
    return r.ok;
}

bool GeraBoletoSantanderCemiterio(int idFatura, int idLogradouro, bool flPessoaFisica, const QString &nmSacado,
                                  const QString &cdCPFCNPJ, const QString &nnEndereco, int idFilial,
                                  const QString &Prefixo, QString &Erro)
{
    const ResultadoBoleto r =
        GeraBoletosCemiterioEmLote(BancoSantanderCemiterio,
                                   {pedidoDe(idFatura, idLogradouro, flPessoaFisica, nmSacado, cdCPFCNPJ, nnEndereco,
                                             idFilial)},
                                   Prefixo)
            .value(0);
    Erro = r.erro;
    return r.ok;
}

// True means that the boleto is cancelled, now or before; false covers an unknown bank, a boleto
// not found, one with nothing to cancel, and an error, which is the only case reported through
// `avisos`.
bool CancelaBoletoUnificado(int idBanco, int idBoleto, TAvisos &avisos)
{
    static const QList<int> conhecidos = {2, 3, 4, 5, 6, 7, 9, 13, 14, 15, 17, 18, 19, 26, 27, 28};
    if (!conhecidos.contains(idBanco))
        return false;
    auto fila = [idBanco, idBoleto](const QString &movimento, const QVariant &arquivo) {
        db::executaProc(QStringLiteral("SPI_BoletoArquivoRemessa"),
                        {{QStringLiteral("idBanco"), idBanco}, {QStringLiteral("idContaBancaria"), 0},
                         {QStringLiteral("idBoleto"), idBoleto}, {QStringLiteral("idArquivoRemessa"), arquivo},
                         {QStringLiteral("cdMovimento"), movimento}});
    };
    try {
        db::Query tab;
        tab.setSQL(QStringLiteral("select fnTabelaBoletoExigida(:b) as nmTabela"));
        tab.bind(QStringLiteral("b"), idBanco);
        tab.open();
        // The bank decides the table, and the name goes into the text because a table cannot be a
        // bound parameter. Its queue table has the same name with "ArquivoRemessa" at the end.
        const QString tabela = tab.value(QStringLiteral("nmTabela")).toString();
        // The table name comes from the server's fixed list of bank tables, never from the caller.
        db::Query q;
        // Reads all that the decision needs at once. A null idArquivoRemessa means that the row
        // has not gone into a file: '01' rows are counted by that as unsent or sent, 'PX' counts
        // as sent, and any '02' is a cancellation already asked for.
        q.setSQL(QStringLiteral(
                     "select B.flImpresso,"
                     " (select min(R.idBoletoArquivoRemessa) from %1ArquivoRemessa R where R.idBoleto = B.idBoleto"
                     "    and R.cdMovimento = '01' and R.idArquivoRemessa is null) as idRegistroNaoEnviado,"
                     " (select count(*) from %1ArquivoRemessa R where R.idBoleto = B.idBoleto"
                     "    and R.cdMovimento = '01' and R.idArquivoRemessa is null) as qtdRegistrosNaoEnviados,"
                     " (select count(*) from %1ArquivoRemessa R where R.idBoleto = B.idBoleto"
                     "    and R.cdMovimento in ('01', 'PX') and R.idArquivoRemessa is not null) as qtdRegistrosEnviados,"
                     " (select count(*) from %1ArquivoRemessa R where R.idBoleto = B.idBoleto"
                     "    and R.cdMovimento = '02') as qtdCancelamentos"
                     " from %1 B where B.idBoleto = :id")
                     .arg(tabela));
        q.bind(QStringLiteral("id"), idBoleto);
        SalvaDiagnosticoSQL(q, QStringLiteral("BoletoUnificado_CancelarBoletos.SQL"));
        q.open();
        if (q.isEmpty())
            return false;
        // A cancellation already queued stands: a second call queues nothing more, but a BV write-off the
        // bank has not taken yet is sent again.
        if (q.fieldByName(QStringLiteral("qtdCancelamentos")).asInteger() > 0) {
            if (idBanco == BancoFinBV)
                enviaBaixaDepoisDaConfirmacao(idBoleto);
            return true;
        }
        // For these banks the boleto is never deleted, even when it was neither printed nor sent.
        const bool soCancela = idBanco == BancoItauQuietara || idBanco == BancoSantanderQuietara
                               || idBanco == BancoCaixaVelmora;
        db::Transaction tr(*db::mainConnection());
        bool feito = false;
        bool baixaNoBanco = false;
        // Once printed or sent, the boleto may be in the payer's or the bank's hands, so it is
        // kept and a cancellation is queued.
        if (soCancela || q.fieldByName(QStringLiteral("flImpresso")).asBoolean()
            || q.fieldByName(QStringLiteral("qtdRegistrosEnviados")).asInteger() > 0) {
            // BV receives its write-off by API and not by file, so its row gets a file number at
            // once and does not look like one waiting for a file.
            fila(CodigoMovimentoRemessa::Cancelar, idBanco == BancoFinBV ? QVariant(1) : QVariant());
            if (idBanco == BancoFinBV) {
                // The write-off the bank must take, kept with the cancellation until the bank takes it.
                db::executaProc(QStringLiteral("SPIfinBoletoBaixaPendente"),
                                {{QStringLiteral("idBoleto"), idBoleto},
                                 {QStringLiteral("idBaixaPendente"), QVariant(), db::ParamDir::Out},
                                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                baixaNoBanco = true;
            }
            feito = true;
        } else if (q.fieldByName(QStringLiteral("qtdRegistrosNaoEnviados")).asInteger() > 0) {
            // Nobody outside has seen this boleto, so it is simply removed: first the queue row
            // that refers to it, then the boleto.
            db::executaProc(QStringLiteral("SPD_BoletoArquivoRemessa"),
                            {{QStringLiteral("idBanco"), idBanco}, {QStringLiteral("idContaBancaria"), QVariant()},
                             {QStringLiteral("idBoletoArquivoRemessa"),
                              q.fieldByName(QStringLiteral("idRegistroNaoEnviado")).asInteger()}});
            db::executaProc(QStringLiteral("SPD_Boleto"),
                            {{QStringLiteral("idBanco"), idBanco}, {QStringLiteral("idContaBancaria"), QVariant()},
                             {QStringLiteral("idBoleto"), idBoleto}});
            feito = true;
        }
        tr.commit();
        // The bank hears of it only after the cancellation is committed, whatever transaction it is part of.
        if (baixaNoBanco)
            enviaBaixaDepoisDaConfirmacao(idBoleto);
        // Still false when neither branch applied, for example an unprinted boleto with no
        // registration row at all.
        return feito;
    } catch (const std::exception &e) {
        avisos.Erro(QStringLiteral("ERRO: ") + mensagemDoErro(e));
        return false;
    }
}

// Changes what a later cancellation does: with the flag set, CancelaBoletoUnificado queues a
// cancellation instead of deleting the boleto.
void MarcaBoletoImpresso(int idBanco, int idBoleto)
{
    db::executaProc(QStringLiteral("SPU_Boleto_flImpresso"),
                    {{QStringLiteral("idBanco"), idBanco}, {QStringLiteral("idContaBancaria"), QVariant()},
                     {QStringLiteral("idBoleto"), idBoleto}, {QStringLiteral("flImpresso"), 1}});
}

} // namespace banking
