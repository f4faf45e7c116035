/*
 * Translates between the positions selected on a parameters screen and the codes and texts kept in
 * cntParametro or in a settings file. Reads go through the shared store one parameter at a time
 * and turn stored codes into list indexes; the boleto and fee saves test each index against its
 * list first, then turn it back into a code or text. Booklet and card texts are keyed by company,
 * while boleto data and fees are plain parameters. Saves of several parameters open a transaction
 * before the first write and commit after the last. The lists and name tables are shared by
 * reading and saving, so their order and spelling are part of the storage format.
 */
#include "admin/parametros/ParametrosGerais.h"
#include "core/DM.h"
#include "core/db/Consulta.h"
#include "core/util/IniFile.h"
#include "core/db/Query.h"

#include <QDir>

// The first match wins. A stored code that the list lacks gives -1, which the screen data carries
// as no selection and the save methods refuse.
int IndiceDoCodigo(const QVector<ItemCodigo> &itens, int codigo)
{
    for (int i = 0; i < itens.size(); ++i)
        if (itens[i].codigo == codigo)
            return i;
    return -1;
}

// The comparison is exact and case-sensitive: in Aceites "N" gives 1, while "n" gives -1.
int IndiceDoTexto(const QVector<ItemCodigo> &itens, const QString &texto)
{
    for (int i = 0; i < itens.size(); ++i)
        if (itens[i].texto == texto)
            return i;
    return -1;
}

// These texts are the keys inside the settings file; after a change to one, folders already saved
// under the old key are no longer found.
const QString ParametrosGerais::Secao = QStringLiteral("Quorvane");
const QString ParametrosGerais::ChaveRemessa = QStringLiteral("Pasta dos Arq. de Remessa");
const QString ParametrosGerais::ChaveRetorno = QStringLiteral("Pasta dos Arq. de Retorno");

// Position and code differ: code 1 is at index 0 and code 99 at index 25, so conversions go
// through IndiceDoCodigo and the codigo member. EspecieDoc cuts each text at its first hyphen, so
// an abbreviation must not contain one.
const QVector<ItemCodigo> &ParametrosGerais::EspeciesDocCAIXA()
{
    static const QVector<ItemCodigo> l{
        {1, QStringLiteral("CH  - Cheque")},
        {2, QStringLiteral("DM  - Duplicata Mercantil")},
        {3, QStringLiteral("DMI - Duplicata Mercantil p/ Indicação")},
        {4, QStringLiteral("DS  - Duplicata de Serviço")},
        {5, QStringLiteral("DSI - Duplicata de Serviço p/ Indicação")},
        {6, QStringLiteral("DR  - Duplicata Rural")},
        {7, QStringLiteral("LC  - Letra de Câmbio")},
        {8, QStringLiteral("NCC - Nota de Crédito Comercial")},
        {9, QStringLiteral("NCE - Nota de Crédito a Exportação")},
        {10, QStringLiteral("NCI - Nota de Crédito Industrial")},
        {11, QStringLiteral("NCR - Nota de Crédito Rural")},
        {12, QStringLiteral("NP  - Nota Promissória")},
        {13, QStringLiteral("NPR - Nota Promissória Rural")},
        {14, QStringLiteral("TM  - Triplicata Mercantil")},
        {15, QStringLiteral("TS  - Triplicata de Serviço")},
        {16, QStringLiteral("NS  - Nota de Seguro")},
        {17, QStringLiteral("RC  - Recibo")},
        {18, QStringLiteral("FAT - Fatura")},
        {19, QStringLiteral("ND  - Nota de Débito")},
        {20, QStringLiteral("AP  - Apólice de Seguro")},
        {21, QStringLiteral("ME  - Mensalidade Escolar")},
        {22, QStringLiteral("PC  - Parcela de Consórcio")},
        {23, QStringLiteral("NF  - Nota Fiscal")},
        {24, QStringLiteral("DD  - Documento de Dívida")},
        {25, QStringLiteral("CPR - Cédula de Produto Rural")},
        {99, QStringLiteral("OU  - Outros")}};
    return l;
}

// Code 4 finds "DS  - Duplicata de Serviço", the part before the hyphen is "DS  ", and trimming
// leaves "DS". A code outside the list gives "OU", the same as code 99.
QString ParametrosGerais::EspecieDoc(int nn)
{
    const int i = IndiceDoCodigo(EspeciesDocCAIXA(), nn);
    if (i < 0)
        return QStringLiteral("OU");
    return EspeciesDocCAIXA()[i].texto.section(QLatin1Char('-'), 0, 0).trimmed();
}

// Here the text is what gets stored and looked up by the boleto methods; the codes are not
// written.
const QVector<ItemCodigo> &ParametrosGerais::Aceites()
{
    static const QVector<ItemCodigo> l{{0, QStringLiteral("A")}, {1, QStringLiteral("N")}};
    return l;
}

const QVector<ItemCodigo> &ParametrosGerais::Carteiras()
{
    static const QVector<ItemCodigo> l{{14, QStringLiteral("RG")}, {24, QStringLiteral("SR")}};
    return l;
}

// The order is that of display, not of the codes: code 3 sits at index 0, where the default of
// MontaTaxas lands.
const QVector<ItemCodigo> &ParametrosGerais::TiposJuros()
{
    static const QVector<ItemCodigo> l{{3, QStringLiteral("Isento")},
                                       {1, QStringLiteral("Valor por dia (R$)")},
                                       {2, QStringLiteral("Taxa Mensal (%)")},
                                       {4, QStringLiteral("Acata cadastramento na CAIXA")}};
    return l;
}

const QVector<ItemCodigo> &ParametrosGerais::TiposDesconto()
{
    static const QVector<ItemCodigo> l{{0, QStringLiteral("Sem desconto")},
                                       {1, QStringLiteral("Valor fixo até a data informada")},
                                       {2, QStringLiteral("Percentual até a data informada")}};
    return l;
}

// GravaTaxas applies its limit of days to index 0 rather than to a code, so "Protestar" has to
// stay first or the check moves to the other choice.
const QVector<ItemCodigo> &ParametrosGerais::Protestos()
{
    static const QVector<ItemCodigo> l{{1, QStringLiteral("Protestar")}, {3, QStringLiteral("Não Protestar")}};
    return l;
}

// As with Protestos, the limit of days in GravaTaxas is tied to index 0, so "Baixar / Devolver"
// has to stay first.
const QVector<ItemCodigo> &ParametrosGerais::Devolucoes()
{
    static const QVector<ItemCodigo> l{{1, QStringLiteral("Baixar / Devolver")},
                                       {2, QStringLiteral("Não Baixar / Não Devolver")}};
    return l;
}

// The "order by 2" sorts by the second selected column, the name shown, so a column inserted
// before it would change the order. The legal name is preferred and nmEmpresa replaces it only
// when it is Null. A Null flDesativado also leaves the company out, since "not Null" is not true
// in SQL.
QVector<ItemCodigo> ParametrosGerais::MontaEmpresas()
{
    db::Query q;
    q.setSQL(QStringLiteral(" Select E.idEmpresa, coalesce(E.nmRazaoSocial, E.nmEmpresa) as nmRazaoSocial,"
                            "        RTRIM(E.cdCNPJBasico) AS cdCNPJBasico"
                            " From TbgEmpresa E where not E.flDesativado order by 2"));
    q.open();
    QVector<ItemCodigo> r;
    for (q.first(); !q.eof(); q.next()) {
        QString cnpj = q.fieldByName(QStringLiteral("cdCNPJBasico")).asString();
        // Only a text of eight characters is punctuated: "12345678" becomes "12.345.678". Another
        // length is shown as read.
        if (cnpj.size() == 8)
            cnpj = QStringLiteral("%1.%2.%3").arg(cnpj.left(2), cnpj.mid(2, 3), cnpj.mid(5, 3));
        r.push_back({q.fieldByName(QStringLiteral("idEmpresa")).asInteger(),
                     q.fieldByName(QStringLiteral("nmRazaoSocial")).asString().trimmed() + QStringLiteral(" / ") + cnpj});
    }
    return r;
}

// The names are storage keys and also fix the line order: position 0 is "CARNÊ - Mensagem 1".
// Reading and saving stay aligned because both take their names from here.
static QStringList nomesCarne()
{
    QStringList n;
    for (int i = 1; i <= 6; ++i)
        n << QStringLiteral("CARNÊ - Mensagem %1").arg(i);
    return n;
}

// The slogan takes position 0, so message 1 is at position 1 and message 5 at position 5.
static QStringList nomesCartao()
{
    QStringList n{QStringLiteral("CARTÃO - Slogan")};
    for (int i = 1; i <= 5; ++i)
        n << QStringLiteral("CARTÃO - Mensagem %1").arg(i);
    return n;
}

// Gives one text per name, in the same order. A message with no row yields an empty text instead
// of being skipped, so later lines keep their positions.
static QStringList leTextos(ParametroStore &s, const QStringList &nomes, int idEmpresa)
{
    QStringList r;
    for (const QString &n : nomes)
        r << s.LeParametro(n, idEmpresa, QString(), tpString).toString();
    return r;
}

// The names set the number of writes, not the lines: value(i) gives an empty text past the end, so
// a list of four lines blanks messages five and six, and lines beyond the names are ignored. An
// exception inside the loop leaves before the commit.
static void gravaTextos(ParametroStore &s, const QStringList &nomes, int idEmpresa, const QStringList &linhas)
{
    db::Transaction tr(DM->ADOConnection1);
    for (int i = 0; i < nomes.size(); ++i)
        s.GravaParametro(nomes[i], QString(), idEmpresa, linhas.value(i), tpString);
    tr.commit();
}

QStringList ParametrosGerais::LeMensagensCarne(int idEmpresa) { return leTextos(store, nomesCarne(), idEmpresa); }
QStringList ParametrosGerais::LeMensagensCartao(int idEmpresa) { return leTextos(store, nomesCartao(), idEmpresa); }

void ParametrosGerais::GravaMensagensCarne(int idEmpresa, const QStringList &linhas)
{
    gravaTextos(store, nomesCarne(), idEmpresa, linhas);
}

void ParametrosGerais::GravaMensagensCartao(int idEmpresa, const QStringList &linhas)
{
    gravaTextos(store, nomesCartao(), idEmpresa, linhas);
}

static QString nomeInstrucao(int i) { return QStringLiteral("BOLETOADM - Instrucoes %1").arg(i); }

// Missing parameters fall back to kind code 4, which is index 3 ("DS"), and to wallet code 14,
// which is index 0 ("RG"). The acceptance has no usable default: its fallback matches neither item
// and gives -1, so GravaBoleto refuses until one is chosen.
ParametrosGerais::BoletoCaixa ParametrosGerais::MontaBoleto()
{
    BoletoCaixa b;
    const QVariant nulo;
    b.localPagamento = store.LeParametro(QStringLiteral("BOLETOADM - Local de Pagamento"), nulo, QString(), tpString).toString();
    b.idxEspecieDoc = IndiceDoCodigo(EspeciesDocCAIXA(),
                                     store.LeParametro(QStringLiteral("BOLETOADM - NN Especie Doc."), nulo, 4, tpInteger).toInt());
    b.idxAceite = IndiceDoTexto(Aceites(),
                                store.LeParametro(QStringLiteral("BOLETOADM - Aceite"), nulo, QString(), tpString).toString());
    b.idxCarteira = IndiceDoCodigo(Carteiras(),
                                   store.LeParametro(QStringLiteral("BOLETOADM - NN Carteira"), nulo, 14, tpInteger).toInt());
    b.especie = store.LeParametro(QStringLiteral("BOLETOADM - Especie"), nulo, QString(), tpString).toString();
    for (int i = 1; i <= 6; ++i)
        b.instrucoes << store.LeParametro(nomeInstrucao(i), nulo, QString(), tpString).toString();
    return b;
}

QString ParametrosGerais::GravaBoleto(const BoletoCaixa &b)
{
    // Every selector must hold a choice before anything is written.
    if (b.idxEspecieDoc < 0 || b.idxEspecieDoc >= EspeciesDocCAIXA().size())
        return QStringLiteral("Selecione a Espécie Doc.");
    if (b.idxAceite < 0 || b.idxAceite >= Aceites().size())
        return QStringLiteral("Selecione o Aceite.");
    if (b.idxCarteira < 0 || b.idxCarteira >= Carteiras().size())
        return QStringLiteral("Selecione a Carteira.");
    const QVariant nulo;
    // The index is only a position in the list; the code is what MontaBoleto looks up again.
    const int nnEspecie = EspeciesDocCAIXA()[b.idxEspecieDoc].codigo;
    // Opened after the checks, so a refusal returns without a transaction having been started.
    db::Transaction tr(DM->ADOConnection1);
    store.GravaParametro(QStringLiteral("BOLETOADM - Local de Pagamento"), QString(), nulo, b.localPagamento, tpString);
    store.GravaParametro(QStringLiteral("BOLETOADM - NN Especie Doc."), QString(), nulo, nnEspecie, tpInteger);
    // The abbreviation is derived from the code just written, which keeps the pair in step: code 2
    // goes with "DM". MontaBoleto reads back only the code.
    store.GravaParametro(QStringLiteral("BOLETOADM - Especie Doc."), QString(), nulo, EspecieDoc(nnEspecie), tpString);
    store.GravaParametro(QStringLiteral("BOLETOADM - Aceite"), QString(), nulo, Aceites()[b.idxAceite].texto, tpString);
    // Text and code of the wallet are stored under separate names. Only the code is read back
    // here, so both writes must keep using the same index.
    store.GravaParametro(QStringLiteral("BOLETOADM - Carteira"), QString(), nulo, Carteiras()[b.idxCarteira].texto, tpString);
    store.GravaParametro(QStringLiteral("BOLETOADM - NN Carteira"), QString(), nulo, Carteiras()[b.idxCarteira].codigo,
                         tpInteger);
    store.GravaParametro(QStringLiteral("BOLETOADM - Especie"), QString(), nulo, b.especie, tpString);
    // The names count from 1 and the list from 0, hence i - 1. A missing line is saved as an empty
    // text.
    for (int i = 1; i <= 6; ++i)
        store.GravaParametro(nomeInstrucao(i), QString(), nulo, b.instrucoes.value(i - 1), tpString);
    tr.commit();
    return QString();
}

namespace {
struct ParametroTaxa {
    const char *nome;
    TTipoParametro tipo;
};
// The position in this table is the link between loading and saving: the numbers given to le in
// MontaTaxas and the order of valores in GravaTaxas both follow it. A row added or moved means
// changing those two as well, and the loop bound of 10. The type decides which value column is
// used.
const ParametroTaxa kTaxas[] = {
    {"BOLETOADM - Cod Juros Mora", tpInteger},   {"BOLETOADM - Qtd Dias Juros Mora", tpInteger},
    {"BOLETOADM - Vl Juros Mora", tpFloat},      {"BOLETOADM - Cod Desc 1", tpInteger},
    {"BOLETOADM - Qtd Dias Desc 1", tpInteger},  {"BOLETOADM - Vl Desconto 1", tpFloat},
    {"BOLETOADM - Cod Protesto", tpInteger},     {"BOLETOADM - Qtd Dias Protesto", tpInteger},
    {"BOLETOADM - Cod Devolucao", tpInteger},    {"BOLETOADM - Qtd Dias Devolucao", tpInteger}};
} // namespace

// The selector defaults are codes, not indexes: interest code 3 becomes index 0, "Isento". With
// nothing stored, protest comes up as "Protestar" with 2 days and return as "Baixar / Devolver"
// with 5, the lowest counts GravaTaxas accepts, so the untouched defaults pass its checks.
ParametrosGerais::Taxas ParametrosGerais::MontaTaxas()
{
    const QVariant nulo;
    // Name and type come from the same table row, so a read looks in the column the save wrote.
    auto le = [&](int i, const QVariant &def) {
        return store.LeParametro(QString::fromUtf8(kTaxas[i].nome), nulo, def, kTaxas[i].tipo);
    };
    Taxas t;
    t.idxJuros = IndiceDoCodigo(TiposJuros(), le(0, 3).toInt());
    t.diasJuros = le(1, 0).toInt();
    t.vlJuros = le(2, 0.0).toDouble();
    t.idxDesconto = IndiceDoCodigo(TiposDesconto(), le(3, 0).toInt());
    t.diasDesconto = le(4, 0).toInt();
    t.vlDesconto = le(5, 0.0).toDouble();
    t.idxProtesto = IndiceDoCodigo(Protestos(), le(6, 1).toInt());
    t.diasProtesto = le(7, 2).toInt();
    t.idxDevolucao = IndiceDoCodigo(Devolucoes(), le(8, 1).toInt());
    t.diasDevolucao = le(9, 5).toInt();
    return t;
}

// The first failing check ends the call, with its message and the control name, before anything is
// written. The checks on the selectors come ahead of those on days because the latter depend on
// which item is selected.
QString ParametrosGerais::GravaTaxas(const Taxas &t, QString *campo)
{
    // The caller may pass no campo, so the name is stored only when there is somewhere to put it.
    auto recusa = [&](const QString &msg, const char *c) {
        if (campo)
            *campo = QString::fromLatin1(c);
        return msg;
    };
    // Has to pass before the lists are indexed further down, where -1 or a position past the end
    // would be out of range.
    auto valido = [](const QVector<ItemCodigo> &l, int i) { return i >= 0 && i < l.size(); };
    if (!valido(TiposJuros(), t.idxJuros))
        return recusa(QStringLiteral("Selecione o tipo de juros."), "CmbTipoJuros");
    if (!valido(TiposDesconto(), t.idxDesconto))
        return recusa(QStringLiteral("Selecione o tipo de desconto."), "CmbTipoDesconto");
    if (!valido(Protestos(), t.idxProtesto))
        return recusa(QStringLiteral("Selecione o código de protesto."), "CmbProtesto");
    if (!valido(Devolucoes(), t.idxDevolucao))
        return recusa(QStringLiteral("Selecione o código de devolução."), "CmbDevolucao");
    // Both ends are accepted: 2 and 90 pass, 1 and 91 are refused. With "Não Protestar" the days
    // are not tested and are stored as given.
    if (t.idxProtesto == 0 && (t.diasProtesto < 2 || t.diasProtesto > 90))
        return recusa(QStringLiteral("A quantidade de dias para Protesto deve ser de 2 a 90 dias"), "EdtQtdDiasProtesto");
    // The same pattern with other limits: 5 and 120 pass, 4 and 121 are refused, and "Não Baixar /
    // Não Devolver" skips the test.
    if (t.idxDevolucao == 0 && (t.diasDevolucao < 5 || t.diasDevolucao > 120))
        return recusa(QStringLiteral("A quantidade de dias para Devolução deve ser de 5 a 120 dias"),
                      "EdtQtdDiasDevolucao");
    // Indexes go back to codes here, so interest index 0 is stored as 3. The order must match
    // kTaxas entry by entry, or a value would be saved under another name and type.
    const QVariant valores[] = {TiposJuros()[t.idxJuros].codigo,    t.diasJuros,    t.vlJuros,
                                TiposDesconto()[t.idxDesconto].codigo, t.diasDesconto, t.vlDesconto,
                                Protestos()[t.idxProtesto].codigo,  t.diasProtesto,
                                Devolucoes()[t.idxDevolucao].codigo, t.diasDevolucao};
    db::Transaction tr(DM->ADOConnection1);
    for (int i = 0; i < 10; ++i)
        store.GravaParametro(QString::fromUtf8(kTaxas[i].nome), QString(), QVariant(), valores[i], kTaxas[i].tipo);
    tr.commit();
    return QString();
}

// Without a settings file both folders come back empty, which GravaPastas would refuse.
ParametrosGerais::Pastas ParametrosGerais::LePastas(const TIniFile *ini) const
{
    Pastas p;
    if (ini) {
        p.remessa = ini->ReadString(Secao, ChaveRemessa);
        p.retorno = ini->ReadString(Secao, ChaveRetorno);
    }
    return p;
}

// Either slash counts as an ending, so a second one is not added. An empty folder stays empty,
// because a lone separator would point to the root. On Windows "C:\Remessa" becomes "C:\Remessa\".
QString ParametrosGerais::ComBarraFinal(const QString &pasta)
{
    if (pasta.isEmpty() || pasta.endsWith(QLatin1Char('\\')) || pasta.endsWith(QLatin1Char('/')))
        return pasta;
    return pasta + QDir::separator();
}

// Both folders are checked before either is written, so a refusal leaves the settings as they
// were. The blank test is needed beside exists(), since QDir takes an empty path as the current
// directory. Paths are stored as given, without ComBarraFinal.
QString ParametrosGerais::GravaPastas(TIniFile &ini, const Pastas &p, QString *campo) const
{
    if (p.remessa.trimmed().isEmpty() || !QDir(p.remessa).exists()) {
        if (campo)
            *campo = QStringLiteral("EdtDirRemessa");
        return QStringLiteral("O diretório especificado para os arquivos de Remessa não existe!");
    }
    if (p.retorno.trimmed().isEmpty() || !QDir(p.retorno).exists()) {
        if (campo)
            *campo = QStringLiteral("EdtDirRetorno");
        return QStringLiteral("O diretório especificado para os arquivos de Retorno não existe!");
    }
    ini.WriteString(Secao, ChaveRemessa, p.remessa);
    ini.WriteString(Secao, ChaveRetorno, p.retorno);
    return QString();
}

// The exists test keeps one row per branch even if the branch is listed twice, where a join would
// repeat it. Fields are read by position, so the select must keep the order of the members of
// Filial.
QVector<ParametrosGerais::Filial> ParametrosGerais::MontaFiliais()
{
    db::Query q;
    q.setSQL(QStringLiteral(
        " Select F.idFilial, TRIM(F.nmFilial) as nmFilial,"
        "        exists (select 1 from cntParametro P where P.nmParametro = 'BOLETOADM - Filiais'"
        "                and P.vlInteger = F.idFilial) as flAdicionada"
        " From TbgFilial F Order by F.nmFilial"));
    q.open();
    QVector<Filial> r;
    for (q.first(); !q.eof(); q.next())
        r.push_back({q.field(0).asInteger(), q.field(1).asString(), q.field(2).asBoolean()});
    return r;
}

QString ParametrosGerais::IncluiFilial(int idFilial)
{
    // Counts only rows of this name that hold this branch in vlInteger, so other listed branches
    // do not cause a refusal.
    if (store.MontaQry(QStringLiteral("BOLETOADM - Filiais"), idFilial) > 0)
        return QStringLiteral("Esta filial já foi adicionada à lista.");
    // A list member: always a new row with the branch in vlInteger.
    store.SPIParametro.clearValues();
    // The procedure object is shared with the saves of the store, which is why it is cleared
    // first; columns not set below, such as vlTexto, would otherwise carry values of an earlier
    // save.
    store.SPIParametro.setParam(QStringLiteral("nmParametro"), QStringLiteral("BOLETOADM - Filiais"));
    store.SPIParametro.setParam(QStringLiteral("dsParametro"), QString());
    store.SPIParametro.setParam(QStringLiteral("vlBoolean"), false);
    store.SPIParametro.setParam(QStringLiteral("vlInteger"), idFilial);
    store.SPIParametro.execProc();
    return QString();
}

// Looks up a single id and deletes that row; a Null or invalid result deletes nothing. The
// parameter name is also written out in IncluiFilial and MontaFiliais, and the three must agree.
void ParametrosGerais::ExcluiFilial(int idFilial)
{
    const QVariant id = db::Volte(QStringLiteral(" select idParametro from cntParametro where vlInteger = :f"
                                                 "   and nmParametro = 'BOLETOADM - Filiais' order by idParametro"),
                                  QStringLiteral("idParametro"), QVariantMap{{QStringLiteral("f"), idFilial}});
    if (!id.isNull() && id.isValid())
        store.ExcluiParametro(id.toInt());
}
