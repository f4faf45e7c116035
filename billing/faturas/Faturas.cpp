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
#include <stdexcept>

namespace billing {

namespace {

// Branches whose sales of a promotion period pay half of their first three monthly invoices.
bool filialDaMeiaMensalidade(int idFilial) { return idFilial == 121 || idFilial == 151; }
const QDate kInicioPromocao(2017, 3, 20);
const QDate kFimPromocao(2018, 3, 31);
constexpr int kFaturasComMeiaMensalidade = 3;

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
    try {
        return MesDaReferencia(ref);
    } catch (const std::runtime_error &) {
        return QDate();
    }
}

QVariant emTexto(const Dinheiro &d) { return d.paraVariant(); }

} // namespace

TFaturas::TFaturas(const TSessaoUsuario &sessao, db::Connection *c)
    : m_sessao(sessao), m_conn(c), m_registraErro(RegistraErroNaConfiguracao)
{
}

TFaturas::~TFaturas() = default;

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
    e.vendasQueFaturamNaAdesao = [&] { return vendasQueFaturamNaAdesao(id_Contrato); };
    e.ultimaReferenciaPaga = [&] { return Ultima_Referencia_Paga(id_Contrato); };
    return DataInicialParaLancamento(e);
}

int TFaturas::gravaFatura(int id_Fatura, int id_Contrato, int id_TipoFatura, const QString &cd_Referencia,
                          const QDate &dt_Vencimento, const Dinheiro &vl_Fatura, const QString &prDesconto)
{
    const bool nova = id_Fatura == 0;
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
    sp.setParam(QStringLiteral("vlPago"), vlPago.isNull() ? QVariant() : emTexto(Dinheiro::deVariant(vlPago)));
    sp.execProc();
}

namespace {

// Service ids and values of the lines as two array literals.
QPair<QString, QString> arraysDasLinhas(const QVector<ParcelaServico> &linhas)
{
    QList<int> ids;
    QStringList valores;
    for (const ParcelaServico &p : linhas) {
        ids << p.idServico;
        valores << p.valor.paraSql();
    }
    return {db::ArrayDeChaves(ids), QStringLiteral("{%1}").arg(valores.join(QLatin1Char(',')))};
}

} // namespace

void TFaturas::insereMeses(int idContrato, int idTipoFatura, const QVector<NovoMes> &meses)
{
    QStringList refs, vencs, valores, descontos, posicoes, servicos, linhas;
    for (int i = 0; i < meses.size(); ++i) {
        const NovoMes &m = meses[i];
        refs << m.ref;
        vencs << m.venc.toString(Qt::ISODate);
        valores << m.v.vlFatura.paraSql();
        descontos << m.v.vlDesconto.paraSql();
        for (const ParcelaServico &p : m.v.linhas) {
            posicoes << QString::number(i + 1);
            servicos << QString::number(p.idServico);
            linhas << p.valor.paraSql();
        }
    }
    db::StoredProc &sp = proc(m_spIMeses, "SPIcntFatura_Meses",
                              {QStringLiteral("idContrato"), QStringLiteral("idTipoFatura"), QStringLiteral("cdReferencias"),
                               QStringLiteral("dtVencimentos"), QStringLiteral("vlFaturas"), QStringLiteral("vlDescontos"),
                               QStringLiteral("nnLinhaFatura"), QStringLiteral("idServicos"), QStringLiteral("vlServicos"),
                               QStringLiteral("idFaturas out"), QStringLiteral("Retorno out")});
    sp.setParam(QStringLiteral("idContrato"), idContrato);
    sp.setParam(QStringLiteral("idTipoFatura"), idTipoFatura);
    ParametrosEmArray(sp, {{QStringLiteral("cdReferencias"), refs},
                           {QStringLiteral("dtVencimentos"), vencs},
                           {QStringLiteral("vlFaturas"), valores},
                           {QStringLiteral("vlDescontos"), descontos},
                           {QStringLiteral("nnLinhaFatura"), posicoes},
                           {QStringLiteral("idServicos"), servicos},
                           {QStringLiteral("vlServicos"), linhas}});
    sp.execProc();
}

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

void TFaturas::ExcluiCntFatura(int idFatura)
{
    db::StoredProc &sp = proc(m_spD, "SPDcntFatura",
                              {QStringLiteral("idFatura"), QStringLiteral("nmLoginConectado"), QStringLiteral("Retorno out")});
    sp.setParam(QStringLiteral("idFatura"), idFatura);
    sp.setParam(QStringLiteral("nmLoginConectado"), m_sessao.nmLogin);
    sp.execProc();
}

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

ResultadoGeracao TFaturas::GeraFaturas(int idContrato, int idTipoFatura, const QDate &DataIni, const QDate &DataFim,
                                       bool AposUltimaPaga, const QList<TServico> &ServicosAGerar,
                                       bool LancarComValorAntigo, bool LancarComValorNovo,
                                       bool AlterarFaturasExistentes)
{
    ResultadoGeracao r;
    db::Connection *conn = m_conn ? m_conn : db::mainConnection();
    try {
        if (!conn)
            throw db::DbError(QStringLiteral("Sem conexão com o banco de dados."));
        db::Transaction transacao(*conn);
        if (ServicosAGerar.isEmpty())
            throw std::runtime_error("Nenhum serviço informado para gerar as faturas.");

        // The contract and the listed services of the catalogue, in the list's order; the temporary-fee
        // periods come from the list.
        QList<int> ids;
        QHash<int, TServico> doItem;
        for (const TServico &s : ServicosAGerar) {
            ids << s.idServico;
            doItem.insert(s.idServico, s);
        }
        db::Query qc(conn);
        qc.setSQL(QStringLiteral(
            "select C.dtAdesao, C.idFilial, C.ddVencimento, C.cdContrato,"
            "       S.idServico, S.dsServico, S.vlServicoAntigo, S.vlServico, S.vlServicoNovo, S.flPorDependente,"
            "       S.flCobrancaIndividual, S.vlDependenteAdicional, S.vlDependenteAdicionalAntigo,"
            "       S.vlDependenteAdicionalNovo, S.flTaxaTemporaria, cast(coalesce(CE.prDesconto, 0) as varchar) as prDesconto"
            "  from cntServico S"
            "  cross join cntContrato C"
            "  join tbgFilial F on F.idFilial = C.idFilial"
            "  left join cntConvenioEmpresa CE on CE.idConvenioEmpresa = C.idConvenioEmpresa"
            " where C.idContrato = :contrato and S.idServico = any(cast(:servicos as integer[]))"
            " order by array_position(cast(:servicos as integer[]), S.idServico)"));
        qc.bind(QStringLiteral("contrato"), idContrato);
        qc.bind(QStringLiteral("servicos"), db::ArrayDeChaves(ids));
        SalvaDiagnosticoSQL(qc, QStringLiteral("Geral_GeraFaturas.SQL"));
        qc.open();
        if (qc.isEmpty()) {
            r.erro = QStringLiteral("O contrato não tem nenhum dos serviços informados.");
            return r;
        }
        QVector<ServicoValor> servicos;
        for (qc.first(); !qc.eof(); qc.next()) {
            ServicoValor s = ServicoValor::daQuery(qc);
            const TServico item = doItem.value(s.idServico);
            s.flTaxaTemporaria = s.flTaxaTemporaria || item.flTaxaTemporaria;
            s.cdRefInicio = item.cdRefInicio.trimmed();
            s.cdRefFim = item.cdRefFim.trimmed();
            servicos << s;
        }
        qc.first();
        const QDateTime dtAdesao = qc.fieldByName(QStringLiteral("dtAdesao")).asDateTime();
        const int idFilial = qc.fieldByName(QStringLiteral("idFilial")).asInteger();
        const int cdContrato = qc.fieldByName(QStringLiteral("cdContrato")).asInteger();
        const int ddVencimento = qMin(31, qc.fieldByName(QStringLiteral("ddVencimento")).asInteger());
        const QString prDesconto = (idTipoFatura == tfMensalidade || idTipoFatura == tfMensalidadeConvenio)
                                       ? qc.fieldByName(QStringLiteral("prDesconto")).asString()
                                       : QString();

        // The contract's plan invoices, in key order; the months of monthly invoices, for the half price.
        QVector<FaturaExistente> existentes;
        QVector<QDate> mesesDeMensalidade;
        {
            db::Query qf(conn);
            qf.setSQL(QStringLiteral("select idFatura, idContrato, idTipoFatura, trim(cdReferencia) as cdReferencia,"
                                     "       dtPago from cntFatura"
                                     " where idContrato = :id and flPlano and not flExcluida order by idFatura"));
            qf.bind(QStringLiteral("id"), idContrato);
            qf.open();
            for (qf.first(); !qf.eof(); qf.next()) {
                FaturaExistente f;
                f.idFatura = qf.fieldByName(QStringLiteral("idFatura")).asInteger();
                f.idContrato = qf.fieldByName(QStringLiteral("idContrato")).asInteger();
                f.idTipoFatura = qf.fieldByName(QStringLiteral("idTipoFatura")).asInteger();
                f.cdReferencia = qf.fieldByName(QStringLiteral("cdReferencia")).asString();
                f.paga = !qf.fieldByName(QStringLiteral("dtPago")).isNull();
                existentes << f;
                const QDate mes = mesOuInvalido(f.cdReferencia);
                if (f.idTipoFatura == tfMensalidade && mes.isValid())
                    mesesDeMensalidade << mes;
            }
        }

        // A user who may launch before the adhesion has DataIni for it.
        const bool permissao = m_sessao.TemPermissao(kOpLancarAntesDaAdesao, false);
        PeriodoDeFaturas periodo;
        periodo.dataIni = DataIni;
        periodo.dataFim = DataFim;
        periodo.dtAdesao = permissao ? QDateTime(DataIni, QTime(0, 0)) : dtAdesao;
        periodo.ddVencimento = ddVencimento;
        periodo.temPermissaoAntesAdesao = permissao;
        periodo.aposUltimaPaga = AposUltimaPaga;
        periodo.vendasQueFaturamNaAdesao = [&] { return vendasQueFaturamNaAdesao(idContrato); };
        periodo.ultimaReferenciaPaga = [&] { return Ultima_Referencia_Paga(idContrato); };
        const MesesAFaturar meses = MesesDoContrato(periodo, existentes);
        r.primeiroVencimento = meses.primeiroVencimento;

        // Half price of the promotion: the contract's latest active sale dated inside the period.
        bool promocao = false;
        if (filialDaMeiaMensalidade(idFilial)) {
            db::Query qv(conn);
            qv.setSQL(QStringLiteral("select dtVenda from vwComVendaAtivas where cdContrato = :cd"
                                     " order by dtRegistro desc limit 1"));
            qv.bind(QStringLiteral("cd"), cdContrato);
            qv.open();
            if (!qv.isEmpty()) {
                const QDate venda = qv.fieldByName(QStringLiteral("dtVenda")).asDate();
                promocao = venda >= kInicioPromocao && venda <= kFimPromocao;
            }
        }

        const TValorFatura valor(idContrato, conn);
        QVector<NovoMes> novas;     // written together after the loop
        const TTipoValorServico tipo = TipoValorDe(LancarComValorAntigo, LancarComValorNovo);
        for (const MesAFaturar &m : meses.meses) {
            const QDate &venc = m.vencimento;
            const ValorDoMes mes = CalculaValorDoMes(servicos, venc, tipo, valor.contagens(venc));
            const QDate mesAtual = MesDe(venc);
            bool meia = false;
            if (promocao && idTipoFatura == tfMensalidade) {
                int anteriores = 0;
                for (const QDate &anterior : mesesDeMensalidade)
                    if (anterior < mesAtual)
                        ++anteriores;
                meia = anteriores < kFaturasComMeiaMensalidade;
            }
            const ValoresDaFatura v = MontaValoresDaFatura(mes, meia, prDesconto);
            if (m.existente < 0) {
                novas << NovoMes{m.referencia, venc, v};
                if (idTipoFatura == tfMensalidade)
                    mesesDeMensalidade << mesAtual;
                ++r.inseridas;
            } else if (AlterarFaturasExistentes) {
                const FaturaExistente &f = existentes[m.existente];
                if (!ExcluiServicosDaFatura(f.idFatura))
                    throw std::runtime_error("Não foi possível excluir os serviços da fatura " + m.referencia.toStdString()
                                             + ".");
                AlteraFatura(f.idContrato, f.idTipoFatura, f.idFatura, f.cdReferencia, venc, v.vlBruto, prDesconto);
                gravaLinhas(f.idFatura, v.linhas);
                ++r.alteradas;
            }
        }
        if (!novas.isEmpty())
            insereMeses(idContrato, idTipoFatura, novas);
        transacao.commit();
        r.ok = true;
    } catch (const std::exception &e) {
        r.ok = false;
        r.erro = QString::fromUtf8(e.what());
        if (const auto *recusa = dynamic_cast<const db::ProcedimentoRecusado *>(&e))
            if (!recusa->mensagemServidor().isEmpty())
                r.erro = recusa->mensagemServidor();
        if (m_registraErro)
            m_registraErro(QStringLiteral("HOUVE UM ERRO: \r\r") + r.erro);
    }
    return r;
}

} // namespace billing
