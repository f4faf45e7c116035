/*
 * Writes contracts' invoices and their service lines through stored procedures, and works out in
 * bulk which months a list of contracts must be billed for. GeraFaturas cuts the list into blocks;
 * geraBloco reads what a block needs, computes the months in memory and only then writes, all in
 * one transaction. A contract that cannot be computed is left out with its error, while a failed
 * write undoes the block, whose contracts are then run one by one. The writing methods reuse the
 * procedure objects that proc keeps in the class.
 */
#include "billing/faturas/Faturas.h"
#include "billing/faturas/Vencimentos.h"

#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"

#include <QHash>
#include <QSet>
#include <stdexcept>

namespace billing {

namespace {

// Branches whose sales of a promotion period pay half of their first three monthly invoices.
const QList<int> kFiliaisDaMeiaMensalidade{121, 151};
// The same list is bound into the sales query of geraBloco, so a branch added to it reaches both
// the read and this test.
bool filialDaMeiaMensalidade(int idFilial) { return kFiliaisDaMeiaMensalidade.contains(idFilial); }
// Both end days belong to the period: a sale dated 2017-03-20 or 2018-03-31 gets the half price.
const QDate kInicioPromocao(2017, 3, 20);
const QDate kFimPromocao(2018, 3, 31);
constexpr int kFaturasComMeiaMensalidade = 3;

// One plan invoice as it stood before any write. MesAFaturar::existente is a position in the
// vector of these, so that vector must keep its order while the months are computed.
struct FaturaExistente {
    int idFatura = 0;
    int idContrato = 0;
    int idTipoFatura = 0;
    QString cdReferencia;
    bool paga = false;
};

// Month of a reference, invalid when it is none (card and adhesion references).
QDate mesOuInvalido(const QString &ref)
{
    // Only runtime_error is taken to mean that the text is no month; another exception type goes
    // on to the caller. The invalid date keeps the invoice out of the half price count.
    try {
        return MesDaReferencia(ref);
    } catch (const std::runtime_error &) {
        return QDate();
    }
}

QVariant emTexto(const Dinheiro &d) { return d.paraVariant(); }

} // namespace

// A null connection is accepted: geraBloco then takes the main connection, and the other methods
// hand the null on to the query and procedure objects.
TFaturas::TFaturas(const TSessaoUsuario &sessao, db::Connection *c)
    : m_sessao(sessao), m_conn(c), m_registraErro(RegistraErroNaConfiguracao)
{
}

// Defaulted here, where db::StoredProc is a complete type, which the unique_ptr members need to
// delete their objects.
TFaturas::~TFaturas() = default;

// Builds the procedure object on first use and keeps it in sp. Each entry of params is a name with
// an optional direction: "idFatura out" is an output, "Retorno inout" goes both ways and a bare
// name is an input. Later calls ignore nome and params, so one slot must serve one procedure with
// one parameter list.
db::StoredProc &TFaturas::proc(std::unique_ptr<db::StoredProc> &sp, const char *nome, const QStringList &params)
{
    if (!sp) {
        sp = std::make_unique<db::StoredProc>(QString::fromLatin1(nome), m_conn);
        for (const QString &p : params) {
            const QStringList partes = p.split(QLatin1Char(' '));
            const QString dir = partes.value(1);
            sp->addParam(partes[0], dir == QLatin1String("out")     ? db::ParamDir::Out
                                    : dir == QLatin1String("inout") ? db::ParamDir::InOut
                                                                    : db::ParamDir::In);
        }
    }
    // Without this, a parameter the caller leaves unset would keep the value of the previous
    // invoice. gravaFatura depends on it for dtPago, vlPago and the other fields it never sets.
    sp->clearValues();
    return *sp;
}

QString TFaturas::Ultima_Referencia_Paga(int id_Contrato)
{
    return db::Volte(QStringLiteral("select F.cdReferencia from cntFatura F"
                                    " join vwUltimaFaturaPaga V on V.idFatura = F.idFatura where V.idContrato = :id"),
                     QStringLiteral("cdReferencia"), {{QStringLiteral("id"), id_Contrato}}, QString(), m_conn)
        .toString()
        .trimmed();
}

// The sales view is joined through cdContrato because callers hold idContrato. geraBloco counts
// the same sale types, 122 and 125, for a whole block, so the two filters must change together.
int TFaturas::vendasQueFaturamNaAdesao(int idContrato)
{
    return db::Volte(QStringLiteral("select count(V.idTipoVenda) as qt from vwComVendaAtivas V"
                                    " join cntContrato C on C.cdContrato = V.cdContrato"
                                    " where V.idTipoVenda in (122, 125) and C.idContrato = :id"),
                     QStringLiteral("qt"), {{QStringLiteral("id"), idContrato}}, 0, m_conn)
        .toInt();
}

QDate TFaturas::Data_inicial_para_lancamento(int id_Contrato, const QDateTime &dt_Inicial, const QDateTime &dt_Adesao,
                                             const QDate &MenorDataPossivel, int ddVencimento, bool AposUltimaPaga)
{
    EntradaDataInicial e;
    e.dtInicial = dt_Inicial;
    e.dtAdesao = dt_Adesao;
    e.menorDataPossivel = MenorDataPossivel;
    e.ddVencimento = ddVencimento;
    e.temPermissaoAntesAdesao = m_sessao.TemPermissao(kOpLancarAntesDaAdesao, false);
    e.aposUltimaPaga = AposUltimaPaga;
    // This read and the next are passed as functions, so they reach the database only if
    // DataInicialParaLancamento calls them. They capture the arguments by reference and must not
    // be kept after this method returns.
    e.vendasQueFaturamNaAdesao = [&] { return vendasQueFaturamNaAdesao(id_Contrato); };
    e.ultimaReferenciaPaga = [&] { return Ultima_Referencia_Paga(id_Contrato); };
    return DataInicialParaLancamento(e);
}

// Inserts when id_Fatura is 0 and updates that invoice otherwise, returning the key in both cases.
// The payment and agreement parameters are declared but never set, so they go out cleared.
int TFaturas::gravaFatura(int id_Fatura, int id_Contrato, int id_TipoFatura, const QString &cd_Referencia,
                          const QDate &dt_Vencimento, const Dinheiro &vl_Fatura, const QString &prDesconto)
{
    const bool nova = id_Fatura == 0;
    // vl_Fatura is the gross amount. When DescontoDe gives 10.00 for 100.00, the row receives
    // 90.00 as vlFatura and 10.00 as vlDesconto.
    const Dinheiro desconto = DescontoDe(vl_Fatura, prDesconto);
    QStringList params{QStringLiteral("idContrato"),    QStringLiteral("cdReferencia"), QStringLiteral("dtVencimento"),
                       QStringLiteral("dtPago"),        QStringLiteral("vlFatura"),     QStringLiteral("vlDesconto"),
                       QStringLiteral("vlPago"),        QStringLiteral("flPlano"),      QStringLiteral("idAcordo"),
                       QStringLiteral("idPessoaBaixa"), QStringLiteral("idFilialBaixa"), QStringLiteral("idTipoFatura"),
                       QStringLiteral("nmLoginConectado")};
    if (nova)
        params << QStringLiteral("idFatura out") << QStringLiteral("Retorno out");
    else
        params.prepend(QStringLiteral("idFatura")), params << QStringLiteral("Retorno inout");
    // Insert and update have different parameter lists, so each has its own slot; sharing one
    // would call the procedure that was built first.
    db::StoredProc &sp = proc(nova ? m_spI : m_spU, nova ? "SPIcntFatura" : "SPUcntFatura", params);
    if (!nova)
        sp.setParam(QStringLiteral("idFatura"), id_Fatura);
    sp.setParam(QStringLiteral("idContrato"), id_Contrato);
    sp.setParam(QStringLiteral("cdReferencia"), cd_Referencia);
    sp.setParam(QStringLiteral("dtVencimento"), dt_Vencimento);
    sp.setParam(QStringLiteral("vlFatura"), emTexto(vl_Fatura - desconto));
    sp.setParam(QStringLiteral("vlDesconto"), emTexto(desconto));
    sp.setParam(QStringLiteral("flPlano"), true);
    sp.setParam(QStringLiteral("idTipoFatura"), id_TipoFatura);
    sp.setParam(QStringLiteral("nmLoginConectado"), m_sessao.nmLogin);
    sp.execProc();
    return nova ? sp.param(QStringLiteral("idFatura")).toInt() : id_Fatura;
}

int TFaturas::InsereFatura(int id_Contrato, int id_TipoFatura, const QString &cd_Referencia,
                           const QDate &dt_Vencimento, const Dinheiro &vl_Fatura, const QString &prDesconto)
{
    return gravaFatura(0, id_Contrato, id_TipoFatura, cd_Referencia, dt_Vencimento, vl_Fatura, prDesconto);
}

void TFaturas::AlteraFatura(int id_Contrato, int id_TipoFatura, int id_Fatura, const QString &cd_Referencia,
                            const QDate &dt_Vencimento, const Dinheiro &vl_Fatura, const QString &prDesconto)
{
    gravaFatura(id_Fatura, id_Contrato, id_TipoFatura, cd_Referencia, dt_Vencimento, vl_Fatura, prDesconto);
}

void TFaturas::GeraServicosDeUmaFatura(int idServico, int idFatura, const Dinheiro &vlServico, const QVariant &vlPago)
{
    db::StoredProc &sp = proc(m_spIServ, "SPIcntServicoFatura",
                              {QStringLiteral("idFatura"), QStringLiteral("idServico"), QStringLiteral("vlServico"),
                               QStringLiteral("vlPago"), QStringLiteral("Retorno out")});
    sp.setParam(QStringLiteral("idFatura"), idFatura);
    sp.setParam(QStringLiteral("idServico"), idServico);
    sp.setParam(QStringLiteral("vlServico"), emTexto(vlServico));
    // A null payment stays null instead of becoming an amount of zero.
    sp.setParam(QStringLiteral("vlPago"), vlPago.isNull() ? QVariant() : emTexto(Dinheiro::deVariant(vlPago)));
    sp.execProc();
}

namespace {

// Service ids and values of the lines as two array literals.
QPair<QString, QString> arraysDasLinhas(const QVector<ParcelaServico> &linhas)
{
    // The two arrays are parallel, so position n of one belongs to position n of the other:
    // services 7 and 9 worth 30.00 and 5.50 give {7,9} and {30.00,5.50}.
    QList<int> ids;
    QStringList valores;
    for (const ParcelaServico &p : linhas) {
        ids << p.idServico;
        valores << p.valor.paraSql();
    }
    return {db::ArrayDeChaves(ids), QStringLiteral("{%1}").arg(valores.join(QLatin1Char(',')))};
}

} // namespace

// Sends all new months of a block in one call. Five arrays have one element per invoice and three
// have one per service line, and nnLinhaFatura ties the second group to the first. An element
// missing from one array would shift the values of every later invoice.
void TFaturas::insereMeses(int idTipoFatura, const QVector<NovoMes> &meses)
{
    QStringList contratos, refs, vencs, valores, descontos, posicoes, servicos, linhas;
    for (int i = 0; i < meses.size(); ++i) {
        const NovoMes &m = meses[i];
        contratos << QString::number(m.idContrato);
        refs << m.ref;
        // The ISO form does not depend on the locale of the machine.
        vencs << m.venc.toString(Qt::ISODate);
        valores << m.v.vlFatura.paraSql();
        descontos << m.v.vlDesconto.paraSql();
        for (const ParcelaServico &p : m.v.linhas) {
            // Counted from 1, as SQL arrays are. Two months with two lines and one line give
            // {1,1,2}.
            posicoes << QString::number(i + 1);
            servicos << QString::number(p.idServico);
            linhas << p.valor.paraSql();
        }
    }
    db::StoredProc &sp = proc(m_spIMeses, "SPIcntFatura_MesesContratos",
                              {QStringLiteral("idTipoFatura"), QStringLiteral("idContratos"), QStringLiteral("cdReferencias"),
                               QStringLiteral("dtVencimentos"), QStringLiteral("vlFaturas"), QStringLiteral("vlDescontos"),
                               QStringLiteral("nnLinhaFatura"), QStringLiteral("idServicos"), QStringLiteral("vlServicos"),
                               QStringLiteral("idFaturas out"), QStringLiteral("Retorno out")});
    sp.setParam(QStringLiteral("idTipoFatura"), idTipoFatura);
    ParametrosEmArray(sp, {{QStringLiteral("idContratos"), contratos},
                           {QStringLiteral("cdReferencias"), refs},
                           {QStringLiteral("dtVencimentos"), vencs},
                           {QStringLiteral("vlFaturas"), valores},
                           {QStringLiteral("vlDescontos"), descontos},
                           {QStringLiteral("nnLinhaFatura"), posicoes},
                           {QStringLiteral("idServicos"), servicos},
                           {QStringLiteral("vlServicos"), linhas}});
    sp.execProc();
}

// Writes all the lines of an existing invoice in one call. geraBloco removes the former lines
// first.
void TFaturas::gravaLinhas(int idFatura, const QVector<ParcelaServico> &linhas)
{
    const auto arrays = arraysDasLinhas(linhas);
    db::StoredProc &sp = proc(m_spIServLote, "SPIcntServicoFatura_Lote",
                              {QStringLiteral("idFatura"), QStringLiteral("idServicos"), QStringLiteral("vlServicos"),
                               QStringLiteral("Retorno out")});
    sp.setParam(QStringLiteral("idFatura"), idFatura);
    sp.setParam(QStringLiteral("idServicos"), arrays.first);
    sp.setParam(QStringLiteral("vlServicos"), arrays.second);
    sp.execProc();
}

// Any error becomes false and its text is lost. Inside a PostgreSQL transaction a failed statement
// also blocks the following ones until a rollback, so a caller must stop on false, as geraBloco
// does by throwing.
bool TFaturas::ExcluiServicosDaFatura(int idFatura)
{
    try {
        db::StoredProc &sp = proc(m_spDServ, "spExcluiServicosDaFatura",
                                  {QStringLiteral("idFatura"), QStringLiteral("Retorno out")});
        sp.setParam(QStringLiteral("idFatura"), idFatura);
        sp.execProc();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Errors reach the caller, unlike in ExcluiServicosDaFatura.
void TFaturas::ExcluiCntFatura(int idFatura)
{
    db::StoredProc &sp = proc(m_spD, "SPDcntFatura",
                              {QStringLiteral("idFatura"), QStringLiteral("nmLoginConectado"), QStringLiteral("Retorno out")});
    sp.setParam(QStringLiteral("idFatura"), idFatura);
    sp.setParam(QStringLiteral("nmLoginConectado"), m_sessao.nmLogin);
    sp.execProc();
}

// Takes the unpaid invoices not yet marked excluded, in key order. One that fails turns the result
// to false but the rest are still tried. No transaction is opened here, so exclusions already made
// are not undone by a later failure. A contract with nothing to exclude gives true.
bool TFaturas::ExcluiFaturas(int idContrato)
{
    bool ok = true;
    try {
        db::Query q(m_conn);
        q.setSQL(QStringLiteral("select idFatura from cntFatura where idContrato = :id and dtPago is null"
                                " and not flExcluida order by idFatura"));
        q.bind(QStringLiteral("id"), idContrato);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            try {
                ExcluiCntFatura(q.fieldByName(QStringLiteral("idFatura")).asInteger());
            } catch (const std::exception &) {
                ok = false;
            }
        }
    } catch (const std::exception &) {
        return false;
    }
    return ok;
}

// The arguments of one GeraFaturas call, shared unchanged by every block and by the one-by-one
// runs.
struct TFaturas::Pedido {
    int idTipoFatura = 0;
    QDate dataIni, dataFim;
    bool aposUltimaPaga = false;
    QList<TServico> servicos;
    TTipoValorServico tipo = tvValorAtual;
    bool alterar = false;
};

namespace {

// What the invoice writer reads of one contract.
struct ContratoAFaturar {
    QDateTime dtAdesao;
    int idFilial = 0;
    int ddVencimento = 0;
    // Filled only for tfMensalidade and tfMensalidadeConvenio; for other invoice types it stays
    // empty and no company discount is read.
    QString prDesconto;
    QVector<ServicoValor> servicos;        // the listed services of the catalogue, in the list's order
    QVector<FaturaExistente> existentes;   // plan invoices, in key order
    QVector<QDate> mesesDeMensalidade;     // months of its monthly invoices
    int vendasQueFaturamNaAdesao = 0;
    QString ultimaReferenciaPaga;
    bool temVenda = false;                 // its latest active sale, for the half price
    QDate dtVenda;
};

// The error text of a failed run: the server's message of a refusal, the exception's text otherwise.
QString textoDoErro(const std::exception &e)
{
    if (const auto *recusa = dynamic_cast<const db::ProcedimentoRecusado *>(&e))
        if (!recusa->mensagemServidor().isEmpty())
            return recusa->mensagemServidor();
    return QString::fromUtf8(e.what());
}

} // namespace

void TFaturas::registra(const QString &erro)
{
    if (m_registraErro)
        m_registraErro(QStringLiteral("HOUVE UM ERRO: \r\r") + erro);
}

// Returns one Saida per entry of idContratos, in the same order. Trouble in computing one contract
// is recorded in its entry and the others go on; an exception that leaves the method means that
// nothing of the block was committed.
QVector<TFaturas::Saida> TFaturas::geraBloco(const QList<int> &idContratos, const Pedido &p)
{
    db::Connection *conn = m_conn ? m_conn : db::mainConnection();
    if (!conn)
        throw db::DbError(QStringLiteral("Sem conexão com o banco de dados."));
    // Opened before the reads, so that the reads and the writes based on them share one
    // transaction.
    db::Transaction transacao(*conn);
    // Thrown for the whole block, and again when GeraFaturas runs each contract alone, so every
    // contract ends with this message.
    if (p.servicos.isEmpty())
        throw std::runtime_error("Nenhum serviço informado para gerar as faturas.");
    const QString ids = db::ArrayDeChaves(idContratos);

    // The contracts and the listed services of the catalogue, in the list's order; the temporary-fee
    // periods come from the list.
    QList<int> idServicos;
    // insert replaces an earlier entry with the same key. A service listed twice is therefore
    // billed once, at its first position in the list but with the period of its last entry.
    QHash<int, TServico> doItem;
    for (const TServico &s : p.servicos) {
        idServicos << s.idServico;
        doItem.insert(s.idServico, s);
    }
    QHash<int, ContratoAFaturar> lidos;
    db::Query q(conn);
    // Gives one row per contract and listed service. array_position restores the order of the
    // list, which the catalogue does not have. A contract with no branch row, or a list with no
    // known service, yields no row and so no entry in lidos.
    q.setSQL(QStringLiteral(
        "select C.idContrato, C.dtAdesao, C.idFilial, C.ddVencimento, C.cdContrato,"
        "       S.idServico, S.dsServico, S.vlServicoAntigo, S.vlServico, S.vlServicoNovo, S.flPorDependente,"
        "       S.flCobrancaIndividual, S.vlDependenteAdicional, S.vlDependenteAdicionalAntigo,"
        "       S.vlDependenteAdicionalNovo, S.flTaxaTemporaria, cast(coalesce(CE.prDesconto, 0) as varchar) as prDesconto"
        "  from cntServico S"
        "  cross join cntContrato C"
        "  join tbgFilial F on F.idFilial = C.idFilial"
        "  left join cntConvenioEmpresa CE on CE.idConvenioEmpresa = C.idConvenioEmpresa"
        " where C.idContrato = any(cast(:contratos as integer[])) and S.idServico = any(cast(:servicos as integer[]))"
        " order by C.idContrato, array_position(cast(:servicos as integer[]), S.idServico)"));
    q.bind(QStringLiteral("contratos"), ids);
    q.bind(QStringLiteral("servicos"), db::ArrayDeChaves(idServicos));
    SalvaDiagnosticoSQL(q, QStringLiteral("Geral_GeraFaturas.SQL"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        // operator[] creates the entry on the contract's first row.
        ContratoAFaturar &c = lidos[q.fieldByName(QStringLiteral("idContrato")).asInteger()];
        // The contract's own columns repeat on each of its rows, so they are read only while it
        // has no service yet.
        if (c.servicos.isEmpty()) {
            c.dtAdesao = q.fieldByName(QStringLiteral("dtAdesao")).asDateTime();
            c.idFilial = q.fieldByName(QStringLiteral("idFilial")).asInteger();
            // Keeps the due day within the longest month: a stored 35 becomes 31.
            c.ddVencimento = qMin(31, q.fieldByName(QStringLiteral("ddVencimento")).asInteger());
            if (p.idTipoFatura == tfMensalidade || p.idTipoFatura == tfMensalidadeConvenio)
                c.prDesconto = q.fieldByName(QStringLiteral("prDesconto")).asString();
        }
        ServicoValor s = ServicoValor::daQuery(q);
        const TServico item = doItem.value(s.idServico);
        // Either source can mark the fee as temporary, but the period comes from the request
        // alone.
        s.flTaxaTemporaria = s.flTaxaTemporaria || item.flTaxaTemporaria;
        s.cdRefInicio = item.cdRefInicio.trimmed();
        s.cdRefFim = item.cdRefFim.trimmed();
        c.servicos << s;
    }

    // Each row of a read handed to `linha` with its contract's entry.
    auto porContrato = [&](const QString &sql, const QVariantMap &params,
                           const std::function<void(ContratoAFaturar &)> &linha) {
        // The one query object is reused for each read, and the callbacks take their fields from
        // its current row, so they must not move it.
        q.close();
        q.setSQL(sql);
        q.bind(params);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            // find is used and not operator[], which would add an empty contract for a row that
            // has no entry.
            const auto it = lidos.find(q.fieldByName(QStringLiteral("idContrato")).asInteger());
            if (it != lidos.end())
                linha(*it);
        }
    };
    if (!lidos.isEmpty()) {
        // The contracts' plan invoices, in key order; the months of monthly invoices, for the half price.
        porContrato(QStringLiteral("select idFatura, idContrato, idTipoFatura, trim(cdReferencia) as cdReferencia,"
                                   "       dtPago from cntFatura"
                                   " where idContrato = any(cast(:ids as integer[])) and flPlano and not flExcluida"
                                   " order by idContrato, idFatura"),
                    {{QStringLiteral("ids"), ids}}, [&q](ContratoAFaturar &c) {
                        FaturaExistente f;
                        f.idFatura = q.fieldByName(QStringLiteral("idFatura")).asInteger();
                        f.idContrato = q.fieldByName(QStringLiteral("idContrato")).asInteger();
                        f.idTipoFatura = q.fieldByName(QStringLiteral("idTipoFatura")).asInteger();
                        f.cdReferencia = q.fieldByName(QStringLiteral("cdReferencia")).asString();
                        f.paga = !q.fieldByName(QStringLiteral("dtPago")).isNull();
                        c.existentes << f;
                        const QDate mes = mesOuInvalido(f.cdReferencia);
                        // Monthly invoices of type tfMensalidade alone are counted, the same type
                        // the half price is limited to below.
                        if (f.idTipoFatura == tfMensalidade && mes.isValid())
                            c.mesesDeMensalidade << mes;
                    });

        // The sales that bill the adhesion month, the last paid month and the latest active sale of a
        // branch of the half price.
        porContrato(
            QStringLiteral(
                "select 1 as tipo, C.idContrato, count(V.idTipoVenda) as qt, cast(null as varchar) as cdReferencia,"
                "       cast(null as timestamp) as dtVenda"
                "  from vwComVendaAtivas V join cntContrato C on C.cdContrato = V.cdContrato"
                " where V.idTipoVenda in (122, 125) and C.idContrato = any(cast(:ids as integer[])) group by C.idContrato"
                " union all "
                "select 2, V.idContrato, 0, F.cdReferencia, null from cntFatura F"
                "  join vwUltimaFaturaPaga V on V.idFatura = F.idFatura where V.idContrato = any(cast(:ids as integer[]))"
                " union all "
                "select * from (select distinct on (C.idContrato) 3, C.idContrato, 0, null, V.dtVenda"
                "                 from vwComVendaAtivas V join cntContrato C on C.cdContrato = V.cdContrato"
                "                where C.idContrato = any(cast(:ids as integer[])) and C.idFilial = any(cast(:filiais as integer[]))"
                "                order by C.idContrato, V.dtRegistro desc) U"),
            {{QStringLiteral("ids"), ids}, {QStringLiteral("filiais"), db::ArrayDeChaves(kFiliaisDaMeiaMensalidade)}},
            [&q](ContratoAFaturar &c) {
                // tipo tells which branch of the union the row came from. A contract without sales
                // of those types has no row of tipo 1 and keeps the count of 0.
                switch (q.fieldByName(QStringLiteral("tipo")).asInteger()) {
                case 1:
                    c.vendasQueFaturamNaAdesao = q.fieldByName(QStringLiteral("qt")).asInteger();
                    break;
                case 2:
                    c.ultimaReferenciaPaga = q.fieldByName(QStringLiteral("cdReferencia")).asString().trimmed();
                    break;
                default:
                    // This is the sale registered last, by dtRegistro, while the promotion looks
                    // at its dtVenda. An older sale inside the period does not count when a newer
                    // one was registered after it.
                    c.temVenda = true;
                    c.dtVenda = q.fieldByName(QStringLiteral("dtVenda")).asDate();
                }
            });
    }
    const QHash<int, TValorFatura> valores = TValorFatura::DosContratos(lidos.keys(), conn);

    // Each contract's months; a contract whose months cannot be computed is left out with its error.
    const bool permissao = m_sessao.TemPermissao(kOpLancarAntesDaAdesao, false);
    // All that a rewrite needs, copied, so that the writes can wait until every contract of the
    // block is computed.
    struct Reescrita {
        FaturaExistente f;
        QDate venc;
        ValoresDaFatura v;
        QString prDesconto;
    };
    // Sized in advance so that position i belongs to idContratos[i], also for contracts skipped
    // below.
    QVector<Saida> saidas(idContratos.size());
    QVector<QVector<Reescrita>> reescritas(idContratos.size());
    QVector<NovoMes> novas;     // written together at the end
    for (int i = 0; i < idContratos.size(); ++i) {
        const int idContrato = idContratos[i];
        ResultadoGeracao &r = saidas[i].r;
        const auto it = lidos.constFind(idContrato);
        if (it == lidos.cend()) {
            // Not marked for registering, so this message goes back to the caller but not to the
            // error log.
            r.erro = QStringLiteral("O contrato não tem nenhum dos serviços informados.");
            continue;
        }
        const ContratoAFaturar &c = *it;
        // novas is shared by all the contracts, so this marks where the current one begins. If the
        // first contract added 12 months and the second fails after 5, the handler cuts the list
        // from 17 back to 12.
        const int primeiraNova = novas.size();
        try {
            // A user who may launch before the adhesion has DataIni for it.
            PeriodoDeFaturas periodo;
            periodo.dataIni = p.dataIni;
            periodo.dataFim = p.dataFim;
            periodo.dtAdesao = permissao ? QDateTime(p.dataIni, QTime(0, 0)) : c.dtAdesao;
            periodo.ddVencimento = c.ddVencimento;
            periodo.temPermissaoAntesAdesao = permissao;
            periodo.aposUltimaPaga = p.aposUltimaPaga;
            // These answer from values already read for the block, so no query runs per contract.
            periodo.vendasQueFaturamNaAdesao = [&c] { return c.vendasQueFaturamNaAdesao; };
            periodo.ultimaReferenciaPaga = [&c] { return c.ultimaReferenciaPaga; };
            const MesesAFaturar meses = MesesDoContrato(periodo, c.existentes);
            r.primeiroVencimento = meses.primeiroVencimento;

            // Half price of the promotion: the contract's latest active sale dated inside the period.
            const bool promocao = filialDaMeiaMensalidade(c.idFilial) && c.temVenda && c.dtVenda >= kInicioPromocao
                                  && c.dtVenda <= kFimPromocao;
            // A copy that grows with each month planned below, so that new invoices not yet
            // written count as earlier ones.
            QVector<QDate> mesesDeMensalidade = c.mesesDeMensalidade;
            // operator[] on a const QHash returns by value; the const reference keeps that value
            // alive for the loop.
            const TValorFatura &valor = valores[idContrato];
            for (const MesAFaturar &m : meses.meses) {
                const QDate &venc = m.vencimento;
                const ValorDoMes mes = CalculaValorDoMes(c.servicos, venc, p.tipo, valor.contagens(venc));
                const QDate mesAtual = MesDe(venc);
                bool meia = false;
                if (promocao && p.idTipoFatura == tfMensalidade) {
                    // Counts the monthly invoices strictly before this month, so rewriting a month
                    // does not count the month itself. With no earlier invoice and January to
                    // April to bill, the counts are 0, 1, 2 and 3: the first three months are at
                    // half price and April is at full price.
                    int anteriores = 0;
                    for (const QDate &anterior : mesesDeMensalidade)
                        if (anterior < mesAtual)
                            ++anteriores;
                    meia = anteriores < kFaturasComMeiaMensalidade;
                }
                const ValoresDaFatura v = MontaValoresDaFatura(mes, meia, c.prDesconto);
                // A negative position means the month has no invoice yet. An existing one is
                // rewritten only when p.alterar is set; otherwise it is left as it is and not
                // counted.
                if (m.existente < 0) {
                    novas << NovoMes{idContrato, m.referencia, venc, v};
                    if (p.idTipoFatura == tfMensalidade)
                        mesesDeMensalidade << mesAtual;
                    ++r.inseridas;
                } else if (p.alterar) {
                    reescritas[i] << Reescrita{c.existentes[m.existente], venc, v, c.prDesconto};
                    ++r.alteradas;
                }
            }
            r.ok = true;
        } catch (const std::exception &e) {
            // Drops everything planned for this contract, so that none of its months is written
            // while the others go on.
            novas.resize(primeiraNova);
            reescritas[i].clear();
            r.ok = false;
            r.erro = textoDoErro(e);
            saidas[i].registra = true;
        }
    }

    // Unpaid invoices rewritten under their keys, contract by contract; then every new month at once.
    for (int i = 0; i < idContratos.size(); ++i)
        for (const Reescrita &x : reescritas[i]) {
            // The old lines go before the new ones are written, or the invoice would carry both.
            // Throwing here undoes the whole block.
            if (!ExcluiServicosDaFatura(x.f.idFatura))
                throw std::runtime_error("Não foi possível excluir os serviços da fatura " + x.f.cdReferencia.toStdString()
                                         + ".");
            // The gross amount is passed because gravaFatura takes the discount off itself;
            // passing the net would discount twice. insereMeses, in contrast, sends the net and
            // the discount already computed.
            AlteraFatura(x.f.idContrato, x.f.idTipoFatura, x.f.idFatura, x.f.cdReferencia, x.venc, x.v.vlBruto,
                         x.prDesconto);
            gravaLinhas(x.f.idFatura, x.v.linhas);
        }
    if (!novas.isEmpty())
        insereMeses(p.idTipoFatura, novas);
    // The results are returned only once the commit has succeeded, so an ok entry stands for saved
    // invoices.
    transacao.commit();
    return saidas;
}

// Returns one result per entry of idContratos, in its order and with repeated contracts included.
QVector<ResultadoGeracao> TFaturas::GeraFaturas(const QList<int> &idContratos, int idTipoFatura, const QDate &DataIni,
                                                const QDate &DataFim, bool AposUltimaPaga,
                                                const QList<TServico> &ServicosAGerar, bool LancarComValorAntigo,
                                                bool LancarComValorNovo, bool AlterarFaturasExistentes)
{
    Pedido p;
    p.idTipoFatura = idTipoFatura;
    p.dataIni = DataIni;
    p.dataFim = DataFim;
    p.aposUltimaPaga = AposUltimaPaga;
    p.servicos = ServicosAGerar;
    p.tipo = TipoValorDe(LancarComValorAntigo, LancarComValorNovo);
    p.alterar = AlterarFaturasExistentes;

    QVector<ResultadoGeracao> out;
    out.reserve(idContratos.size());
    for (int i = 0; i < idContratos.size();) {
        // The next block: contracts in the list's order, none twice (a second call sees the first one's months).
        QList<int> bloco;
        QSet<int> noBloco;
        // A block ends when it is full or when the next contract is already in it: 5, 7, 5, 8
        // gives the blocks 5, 7 and 5, 8. qMax keeps the size at 1 or more, without which a size
        // of 0 would never advance i.
        for (; i < idContratos.size() && bloco.size() < qMax(1, tamanhoBloco) && !noBloco.contains(idContratos[i]); ++i) {
            bloco << idContratos[i];
            noBloco.insert(idContratos[i]);
        }
        QVector<Saida> saidas;
        // A block of one goes straight to the single run below, where a failure is recorded and
        // not tried a second time.
        if (bloco.size() > 1) {
            try {
                saidas = geraBloco(bloco, p);
            } catch (const std::exception &) {
                // The failed block left nothing saved, so running its contracts again creates no
                // month twice. It lets the good contracts through and pins the error to the one
                // that caused it.
                saidas.clear();     // each contract alone below
            }
        }
        if (saidas.isEmpty())
            for (int id : bloco) {
                try {
                    // first is valid because geraBloco returns one entry per contract asked for.
                    saidas << geraBloco({id}, p).first();
                } catch (const std::exception &e) {
                    Saida s;
                    s.r.erro = textoDoErro(e);
                    s.registra = true;
                    saidas << s;
                }
            }
        // Errors are registered here, after the block's transaction has ended, so a rollback does
        // not take the record with it.
        for (const Saida &s : saidas) {
            if (s.registra)
                registra(s.r.erro);
            out << s.r;
        }
    }
    return out;
}

ResultadoGeracao TFaturas::GeraFaturas(int idContrato, int idTipoFatura, const QDate &DataIni, const QDate &DataFim,
                                       bool AposUltimaPaga, const QList<TServico> &ServicosAGerar,
                                       bool LancarComValorAntigo, bool LancarComValorNovo,
                                       bool AlterarFaturasExistentes)
{
    // The explicit list selects the other overload, and first is valid because that one returns a
    // result for each entry.
    return GeraFaturas(QList<int>{idContrato}, idTipoFatura, DataIni, DataFim, AposUltimaPaga, ServicosAGerar,
                       LancarComValorAntigo, LancarComValorNovo, AlterarFaturasExistentes)
        .first();
}

} // namespace billing
