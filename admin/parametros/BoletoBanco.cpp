/*
 * Reads and writes the bank slip settings of one bank as separate named parameters in m_store. The
 * table in config supplies what differs between banks: the word used in parameter names, edit
 * masks, document kinds and whether an agreement number applies. Le and Grava build names through
 * NomeParametro, so a suffix must be spelled the same in both or a saved value will not be found
 * again.
 */
#include "admin/parametros/BoletoBanco.h"
#include "core/DM.h"

// The tables are static, built on the first call, so the returned reference stays valid
// afterwards. The enum value is used directly as an index, so the entries must keep the order of
// Banco.
const BoletoBanco::Config &BoletoBanco::config(Banco b)
{
    static const QString cnpj = QStringLiteral("!99.999.999/9999-99;1;_");
    // Two banks share this list. Codes have gaps, so a position is not a code: position 3 holds
    // code 5.
    static const QVector<ItemCodigo> itauBB{
        {1, QStringLiteral("DM - Duplicata Mercantil")}, {2, QStringLiteral("NP - Nota Promissória")},
        {3, QStringLiteral("NS - Nota de Seguro")},      {5, QStringLiteral("REC - Recibo")},
        {8, QStringLiteral("DS - Duplicata de Serv.")},  {9, QStringLiteral("LC - Letra de Câmbio")},
        {13, QStringLiteral("ND - Nota de Débitos")},    {99, QStringLiteral("OU - Diversos")}};
    static const Config cfg[] = {
        {QStringLiteral("BRADESCO"), QString(), false, cnpj, QStringLiteral("!999-9;1;_"),
         QStringLiteral("!9999999-A;1;_"), QStringLiteral("!AA;1;_"),
         {{1, QStringLiteral("DM - Duplicata Mercantil")}, {2, QStringLiteral("NP - Nota Promissória")},
          {3, QStringLiteral("NS - Nota de Seguro")}, {4, QStringLiteral("CS - Cobrança Seriada")},
          {5, QStringLiteral("REC - Recibo")}, {10, QStringLiteral("LC - Letras de Câmbio")},
          {11, QStringLiteral("ND - Nota de Débito")}, {12, QStringLiteral("DS - Duplicata de Serv.")},
          {99, QStringLiteral("OU - Outros")}}},
        {QStringLiteral("ITAU"), QStringLiteral("Itau"), false, cnpj, QStringLiteral("!9999;1;_"),
         QStringLiteral("!99999-9;1;_"), QStringLiteral("!AAA;1;_"), itauBB},
        {QStringLiteral("BB"), QStringLiteral("BB"), true, cnpj, QStringLiteral("!9999-9;1;_"),
         QStringLiteral("!99999-9;1;_"), QStringLiteral("!AA;1;_"), itauBB},
        {QStringLiteral("SANTANDER"), QStringLiteral("Santander"), true, cnpj, QStringLiteral("!9999-9;1;_"),
         QStringLiteral("!999999999;1;_"), QStringLiteral("!A;1;_"),
         {{1, QStringLiteral("DM - Duplicata Mercantil")}, {2, QStringLiteral("NP - Nota Promissória")},
          {3, QStringLiteral("NS - Nota de Seguro")}, {5, QStringLiteral("REC - Recibo")},
          {6, QStringLiteral("DS - Duplicata de Serv.")}, {7, QStringLiteral("LC - Letra de Câmbio")},
          {8, QStringLiteral("BDP - Boleto de Proposta")}, {19, QStringLiteral("BCC - Boleto de Cartão")}}}};
    return cfg[b];
}

QString BoletoBanco::NomeParametro(Banco b, const QString &sufixo)
{
    // Passing both values in a single arg call means a percent sign in the first is not taken as a
    // place marker for the second.
    return QStringLiteral("BOLETO ADM %1 - %2").arg(config(b).palavra, sufixo);
}

// Takes the short form before the dash. In "DM - Duplicata Mercantil" the dash is at position 3,
// so left(2) gives "DM", dropping the space too. Text without a dash is returned whole, trimmed.
QString BoletoBanco::Abreviatura(const QString &item)
{
    const int traco = item.indexOf(QLatin1Char('-'));
    return traco < 1 ? item.trimmed() : item.left(traco - 1).trimmed();
}

static const char *const kInstrucoes = "Instrucoes%1";

BoletoBanco::Dados BoletoBanco::Le()
{
    const QVariant nulo;
    auto texto = [&](const char *sufixo) {
        return m_store.LeParametro(NomeParametro(m_banco, QString::fromUtf8(sufixo)), nulo, QString(), tpString).toString();
    };
    auto real = [&](const char *sufixo) {
        // Numbers are stored as floating point; the conversion to int drops any fraction.
        return int(m_store.LeParametro(NomeParametro(m_banco, QString::fromUtf8(sufixo)), nulo, 0.0, tpFloat).toDouble());
    };
    Dados d;
    d.cdEmpresa = real("Cód. Empresa");
    d.localPagamento = texto("Local de Pagamento");
    d.cedente = texto("Cedente");
    d.enderecoCedente = texto("Endereço Cedente");
    d.cnpj = texto("CNPJ do Cedente");
    // Without an agreement number the field keeps its default here, and Grava skips the parameter
    // under the same test.
    if (config(m_banco).temConvenio)
        d.convenio = texto("Convênio");
    d.agencia = texto("Cód. Agência");
    d.conta = texto("Conta do Cedente");
    d.carteira = texto("Carteira");
    // The stored code decides the kind; with no item of that code nothing is selected.
    d.idxEspecie = IndiceDoCodigo(config(m_banco).especies, real("Num. Espécie Doc."));
    const QString aceite = texto("Aceite");
    // Anything other than "A", including a missing parameter, is read as "N".
    d.aceite = aceite == QLatin1String("A") ? aceite : QStringLiteral("N");
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid during the call to texto.
    for (int i = 1; i <= 6; ++i)
        d.instrucoes << texto(QString::fromLatin1(kInstrucoes).arg(i).toUtf8().constData());
    return d;
}

// Returns an empty string on success or a message for the user. The document kind is checked
// before the transaction opens, so an invalid position writes nothing.
QString BoletoBanco::Grava(const Dados &d)
{
    const Config &c = config(m_banco);
    if (d.idxEspecie < 0 || d.idxEspecie >= c.especies.size())
        return QStringLiteral("Selecione a Espécie Doc.");
    const ItemCodigo &especie = c.especies[d.idxEspecie];
    const QVariant nulo;
    auto grava = [&](const QString &sufixo, const QVariant &v, TTipoParametro t) {
        m_store.GravaParametro(NomeParametro(m_banco, sufixo), QString(), nulo, v, t);
    };
    db::Transaction tr(DM->ADOConnection1);
    grava(QStringLiteral("Local de Pagamento"), d.localPagamento, tpString);
    grava(QStringLiteral("Cedente"), d.cedente, tpString);
    grava(QStringLiteral("Endereço Cedente"), d.enderecoCedente, tpString);
    grava(QStringLiteral("Cód. Empresa"), double(d.cdEmpresa), tpFloat);
    grava(QStringLiteral("CNPJ do Cedente"), d.cnpj, tpString);
    if (c.temConvenio)
        grava(QStringLiteral("Convênio"), d.convenio, tpString);
    grava(QStringLiteral("Cód. Agência"), d.agencia, tpString);
    grava(QStringLiteral("Conta do Cedente"), d.conta, tpString);
    grava(QStringLiteral("Carteira"), d.carteira, tpString);
    // The kind is saved twice, as abbreviation and as code; Le restores the selection from the
    // code alone.
    grava(QStringLiteral("Espécie Doc."), Abreviatura(especie.texto), tpString);
    grava(QStringLiteral("Num. Espécie Doc."), double(especie.codigo), tpFloat);
    grava(QStringLiteral("Aceite"), d.aceite == QLatin1String("A") ? d.aceite : QStringLiteral("N"), tpString);
    // Six instructions are written every time. value() yields an empty string past the end of a
    // shorter list, so leftover texts are overwritten.
    for (int i = 1; i <= 6; ++i)
        grava(QString::fromLatin1(kInstrucoes).arg(i), d.instrucoes.value(i - 1), tpString);
    // Commit is reached only after all the writes have returned; an exception from one of them
    // leaves before it.
    tr.commit();
    return QString();
}
