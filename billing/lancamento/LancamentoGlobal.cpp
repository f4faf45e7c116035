/*
 * Works out which invoices each contract needs and writes them in bulk. Prepara loads a block of
 * contracts into m_contratos with a few set-based queries, MontaLancamento takes one contract out
 * of that cache and computes its months in memory, and GravaLancamentos sends the months of many
 * contracts to one stored procedure and then requests the boletos. GeraFaturas chains these steps
 * for a single contract. Option members shape both the loading and the calculation, so they should
 * be set before Prepara. No transaction is opened here: the caller decides what is committed or
 * undone together.
 */
#include "billing/lancamento/LancamentoGlobal.h"
#include "billing/faturas/Vencimentos.h"

#include "banking/Boletos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"

#include <QMap>
#include <QStringList>
#include <stdexcept>

namespace billing {

namespace {

// The invoice keys a PostgreSQL array comes back as ("{1,2}").
QList<int> chavesDoArray(const QVariant &v)
{
    // Accepts both forms a driver may hand over, a variant list or the array's text. "{12,15}"
    // gives 12 and 15; a piece that is not a number becomes 0.
    QList<int> out;
    if (v.canConvert<QVariantList>() && v.typeId() == QMetaType::QVariantList) {
        for (const QVariant &x : v.toList())
            out << x.toInt();
        return out;
    }
    QString t = v.toString().trimmed();
    t.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    // Skipping empty parts makes "{}" an empty list instead of one key 0, which the count check in
    // GravaLancamentos relies on.
    for (const QString &p : t.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << p.trimmed().toInt();
    return out;
}

} // namespace

TLancamentoGlobal::TLancamentoGlobal(db::Connection *c) : m_conn(c) {}

// Defined here because destroying m_spGrava needs the full type of db::StoredProc, which this
// source includes.
TLancamentoGlobal::~TLancamentoGlobal() = default;

// Runs one query and passes each row, with the cache entry of its contract, to the callback. The
// SQL must return a column idContrato. The callback changes the entry in place and must not move
// the query itself.
template <typename Linha>
void TLancamentoGlobal::LeDosContratos(db::Query &q, const QString &sql, const QVariantMap &params,
                                       const QString &diagnostico, SemEntrada semEntrada, Linha &&linha)
{
    // Prepara reuses a single Query for all its reads, so the previous result is closed before the
    // text changes.
    q.close();
    q.setSQL(sql);
    q.bind(params);
    if (!diagnostico.isEmpty())
        SalvaDiagnosticoSQL(q, diagnostico);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const int id = q.fieldByName(QStringLiteral("idContrato")).asInteger();
        auto it = m_contratos.find(id);
        if (it == m_contratos.end()) {
            // Only the first read may create entries. Later reads skip contracts it did not
            // return, which would otherwise enter the cache without services, payer or bank.
            if (semEntrada == SemEntrada::Pula)
                continue;
            it = m_contratos.insert(id, Contrato());
        }
        linha(*it, q);
    }
}

// Replaces the whole cache with the given contracts; entries of an earlier block that were not
// used are lost. An id with no row in the first query is simply absent afterwards.
void TLancamentoGlobal::Prepara(const QList<int> &idContratos)
{
    // Keeps the three options that change the first query, so that MontaLancamento can tell when
    // the cache was loaded under other settings. A new option that alters this SQL needs the same
    // treatment.
    m_prepHack = HackAdesao;
    m_prepNovas = NovasEmpresas_AjustaValor;
    m_prepBanco = idBancoPadraoBoleto;
    m_contratos.clear();
    if (idContratos.isEmpty())
        return;
    const QVariantMap ids{{QStringLiteral("ids"), db::ArrayDeChaves(idContratos)}};
    db::Query q(m_conn);

    // The contract and its service rows (the last row decides the employees' group).
    QVariantMap contratoEBanco = ids;
    // Goes only into the first query's parameters. Below 1, fnRetornaBancoContrato picks the bank
    // for each contract; otherwise this bank applies to all of them.
    contratoEBanco.insert(QStringLiteral("banco"), idBancoPadraoBoleto);
    // One row comes per contract service, so a contract without services is not loaded. HackAdesao
    // gives every contract the adhesion date 2020-01-01; without it the view's date is used, or
    // the contract's own when the view has none. NovasEmpresas_AjustaValor adds an inner join,
    // which also drops contracts with no row in auxUltimaPagaImportacao. The ordering by
    // idServicoContrato settles which row is last.
    LeDosContratos(
        q,
        QStringLiteral(
            "select C.idContrato, coalesce(V.dtNovaAdesao, C.dtAdesao) as dtAdesao, C.ddVencimento,"
            "       C.idLogradouroCobra, C.nnEnderecoCobra, P.nmPessoa, P.flPessoaFisica,"
            "       case when P.flPessoaFisica then P.cdCPF else coalesce(PJ.cdCNPJ, P.cdCNPJ) end as cdCPFCNPJ,"
            "       case when :banco < 1 then fnRetornaBancoContrato(C.idContrato) else :banco end"
            "           as idBancoContratoFilial,"
            "       F.idFilial, S.idServico, S.vlServico, S.vlServicoNovo, S.flPorDependente,"
            "       S.vlDependenteAdicional, S.vlDependenteAdicionalNovo, S.flTaxaTemporaria,"
            "       S.flCobrancaIndividual, SC.cdRefInicio, SC.cdRefFim,"
            "       coalesce(C.vlAjustePadrao, 0) as vlAjustePadrao, S.idVevevServico, %1 as vlFatura_NovaEmpresa"
            "  from cntContrato C"
            "  join cntServicoContrato SC on SC.idContrato = C.idContrato"
            "  join cntServico S on S.idServico = SC.idServico"
            "  join tbgFilial F on F.idFilial = C.idFilial"
            "  join vwPessoa P on P.idPessoa = C.idPessoa"
            "  left join tbgPessoaJuridica PJ on PJ.idPessoa = P.idPessoa and not P.flPessoaFisica"
            "  %2 %3"
            " where C.idContrato = any(cast(:ids as integer[]))"
            " order by C.idContrato, SC.idServicoContrato")
            .arg(NovasEmpresas_AjustaValor ? QStringLiteral("coalesce(NE.vlPago, 0)") : QStringLiteral("0"),
                 HackAdesao ? QStringLiteral("cross join (select cast('2020-01-01' as timestamp) as dtNovaAdesao) V")
                            : QStringLiteral("left join vwContratoNovaAdesao V on V.idContrato = C.idContrato"),
                 NovasEmpresas_AjustaValor
                     ? QStringLiteral("join auxUltimaPagaImportacao NE on NE.idContrato = C.idContrato")
                     : QString()),
        contratoEBanco, QStringLiteral("LançamentoGlobal_Contrato_Faturas1.sql"), SemEntrada::Cria,
        [](Contrato &c, const db::Query &q) {
            // The contract's first row (every row adds a service): the contract's own columns.
            if (c.servicos.isEmpty()) {
                c.dtAdesao = q.fieldByName(QStringLiteral("dtAdesao")).asDateTime();
                c.ddVencimento = q.fieldByName(QStringLiteral("ddVencimento")).asInteger();
                c.pagador.idLogradouro = q.fieldByName(QStringLiteral("idLogradouroCobra")).asInteger();
                c.pagador.nnEndereco = q.fieldByName(QStringLiteral("nnEnderecoCobra")).asString().trimmed();
                c.pagador.nmSacado = q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
                c.pagador.flPessoaFisica = q.fieldByName(QStringLiteral("flPessoaFisica")).asBoolean();
                c.pagador.cdCPFCNPJ = q.fieldByName(QStringLiteral("cdCPFCNPJ")).asString().trimmed();
                c.pagador.idFilial = q.fieldByName(QStringLiteral("idFilial")).asInteger();
                c.idBancoContratoFilial = q.fieldByName(QStringLiteral("idBancoContratoFilial")).asInteger();
                c.vlAjustePadrao = Dinheiro::deVariant(q.value(QStringLiteral("vlAjustePadrao")));
                c.vlFatura_NovaEmpresa = Dinheiro::deVariant(q.value(QStringLiteral("vlFatura_NovaEmpresa")));
            }
            ServicoValor s = ServicoValor::daQuery(q);
            s.cdRefInicio = q.fieldByName(QStringLiteral("cdRefInicio")).asString().trimmed();
            s.cdRefFim = q.fieldByName(QStringLiteral("cdRefFim")).asString().trimmed();
            // This append is what makes the isEmpty test above false for the contract's next row,
            // so it must stay after that block.
            c.servicos << s;
            c.idVevevUltimo = q.fieldByName(QStringLiteral("idVevevServico")).asInteger();
        });
    // With no contract loaded, the remaining reads would have nothing to fill.
    if (m_contratos.isEmpty())
        return;

    // Plan invoices, with the boletos of the unpaid ones that still stand.
    LeDosContratos(
        q,
        QStringLiteral(
            "select F.idContrato, F.idFatura, trim(F.cdReferencia) as cdReferencia, F.dtPago is not null as paga,"
            "       coalesce(B.qtBoletos, 0) as qtBoletos"
            "  from cntFatura F"
            "  left join fnBoletosVivosDasFaturas(array(select X.idFatura from cntFatura X"
            "                                          where X.idContrato = any(cast(:ids as integer[]))"
            "                                            and X.flPlano and not X.flExcluida and X.dtPago is null)) B"
            "         on B.idFatura = F.idFatura"
            " where F.idContrato = any(cast(:ids as integer[])) and F.flPlano and not F.flExcluida"
            " order by F.idContrato, F.idFatura"),
        ids, QStringLiteral("LançamentoGlobal_Contrato_Faturas2.sql"), SemEntrada::Pula,
        [](Contrato &c, const db::Query &q) {
            // The position in this list matters: MesesDoContrato refers back to an existing
            // invoice by its index in c.faturas.
            Fatura f;
            f.idFatura = q.fieldByName(QStringLiteral("idFatura")).asInteger();
            f.cdReferencia = q.fieldByName(QStringLiteral("cdReferencia")).asString();
            f.paga = q.fieldByName(QStringLiteral("paga")).asBoolean();
            // The function receives only the unpaid invoices, so a paid one has no match in the
            // left join and shows 0 here.
            f.qtBoletosVivos = q.fieldByName(QStringLiteral("qtBoletos")).asInteger();
            c.faturas << f;
        });

    // Dependants (living ones counted; additional ones with their death dates) and the yearly cycle.
    LeDosContratos(
        q,
        QStringLiteral(
            "select D.idContrato, D.flAdicional, PF.idPessoa is not null as temPF,"
            "       cast(PF.dtFalecimento as date) as dtFalecimento"
            "  from cntDependente D left join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa"
            " where D.idContrato = any(cast(:ids as integer[]))"),
        ids, QString(), SemEntrada::Pula, [](Contrato &c, const db::Query &q) {
            const QDate falecimento = q.fieldByName(QStringLiteral("dtFalecimento")).asDate();
            // A null death date reads as an invalid QDate and means living. A dependant without a
            // row in tbgPessoaFisica is not counted.
            if (q.fieldByName(QStringLiteral("temPF")).asBoolean() && !falecimento.isValid())
                ++c.qtDependentes;
            // Independent of the count above: a living additional dependant enters both. The dead
            // ones are kept too, since their date is weighed against each due month later.
            if (q.fieldByName(QStringLiteral("flAdicional")).asBoolean())
                c.adicionais << DependenteAdicional{falecimento};
        });
    LeDosContratos(
        q,
        QStringLiteral("select idContrato, dtIniCiclo, dtFimCiclo from vwContratoCiclo"
                       " where idContrato = any(cast(:ids as integer[]))"),
        ids, QString(), SemEntrada::Pula, [](Contrato &c, const db::Query &q) {
            // A contract that the view does not list keeps the initial cycle dates.
            c.dtIniCiclo = q.fieldByName(QStringLiteral("dtIniCiclo")).asDate();
            c.dtFimCiclo = q.fieldByName(QStringLiteral("dtFimCiclo")).asDate();
        });

    // Living persons of each individual-plan service, the last paid month, the sales that bill the
    // adhesion month.
    LeDosContratos(
        q,
        QStringLiteral(
            "select 1 as tipo, C.idContrato, C.idServico as chave, count(*) as qt, null as cdReferencia"
            "  from cntServicoCliente C join tbgPessoaFisica P on P.idPessoa = C.idPessoa"
            " where C.idContrato = any(cast(:ids as integer[])) and P.dtFalecimento is null group by C.idContrato, C.idServico"
            " union all "
            "select 2, U.idContrato, 0, 0, trim(F.cdReferencia)"
            "  from vwUltimaFaturaPaga U join cntFatura F on F.idFatura = U.idFatura"
            " where U.idContrato = any(cast(:ids as integer[]))"
            " union all "
            "select 3, C.idContrato, 0, count(*), null"
            "  from comVenda V join cntContrato C on C.cdContrato = V.cdContrato"
            " where C.idContrato = any(cast(:ids as integer[])) and not V.flCancelada and V.idTipoVenda in (122, 125)"
            " group by C.idContrato"),
        ids, QString(), SemEntrada::Pula, [](Contrato &c, const db::Query &q) {
            // Three unrelated reads share one round trip, and tipo tells which columns carry
            // meaning: chave and qt for 1, cdReferencia for 2, qt alone for 3. Contracts without a
            // row of some kind keep the initial value of that field.
            switch (q.fieldByName(QStringLiteral("tipo")).asInteger()) {
            case 1:
                // A service with no living person produces no row, and the lookup in
                // MontaLancamento then answers 0.
                c.pessoasPorServico.insert(q.fieldByName(QStringLiteral("chave")).asInteger(),
                                           q.fieldByName(QStringLiteral("qt")).asInteger());
                break;
            case 2:
                c.ultimaReferenciaPaga = q.fieldByName(QStringLiteral("cdReferencia")).asString();
                break;
            default:
                c.qtVendasAdesao = q.fieldByName(QStringLiteral("qt")).asInteger();
            }
        });
}

// Returns false only when the contract could not be loaded. True does not promise an invoice: with
// no month to bill, GravaLancamentos returns without writing.
bool TLancamentoGlobal::GeraFaturas(int idContrato, int idTipoFatura, const QDate &DataIni, const QDate &DataFim,
                                    bool AposUltimaPaga, bool NaoRelancarBoletos, bool LancarBoletosContratosQueNaoGeram)
{
    LancamentoContrato l;
    if (!MontaLancamento(idContrato, idTipoFatura, DataIni, DataFim, AposUltimaPaga, NaoRelancarBoletos,
                         LancarBoletosContratosQueNaoGeram, l))
        return false;
    GravaLancamentos({l});
    return true;
}

// Fills Lancamento with the months to write and changes nothing in the database. A false return
// leaves Lancamento as it was. It also sets the member flVevevFuncionario, which keeps the value
// of the last contract built.
bool TLancamentoGlobal::MontaLancamento(int idContrato, int idTipoFatura, const QDate &DataIni, const QDate &DataFim,
                                        bool AposUltimaPaga, bool NaoRelancarBoletos,
                                        bool LancarBoletosContratosQueNaoGeram, LancamentoContrato &Lancamento)
{
    // Loads the contract alone if it was not prepared or if an option changed since. Prepara
    // clears the cache, so a change in the middle of a block makes the contracts that follow load
    // one by one: still correct, but slower.
    if (!m_contratos.contains(idContrato) || m_prepHack != HackAdesao || m_prepNovas != NovasEmpresas_AjustaValor
        || m_prepBanco != idBancoPadraoBoleto)
        Prepara({idContrato});
    const auto it = m_contratos.constFind(idContrato);
    if (it == m_contratos.cend())
        return false;
    // The copy must be taken before the erase, which invalidates the entry. Each entry serves
    // once, so a second call for the same contract reads the database again and sees invoices
    // written in between.
    const Contrato c = *it;
    m_contratos.erase(it);
    // Clears what a reused object may hold, or months of another contract would be written along
    // with these.
    Lancamento = LancamentoContrato();
    Lancamento.idContrato = idContrato;
    Lancamento.idTipoFatura = idTipoFatura;
    Lancamento.idBanco = c.idBancoContratoFilial;
    Lancamento.pagador = c.pagador;

    PeriodoDeFaturas periodo;
    periodo.dataIni = DataIni;
    periodo.dataFim = DataFim;
    periodo.dtAdesao = c.dtAdesao;
    periodo.ddVencimento = c.ddVencimento;
    periodo.temPermissaoAntesAdesao = PermiteLancarAntesDaAdesao;
    periodo.aposUltimaPaga = AposUltimaPaga;
    // These two answers come from the loaded data, so asking for them costs no query. Both lambdas
    // refer to the local copy c, so periodo must not outlive this call.
    periodo.vendasQueFaturamNaAdesao = [&c] { return c.qtVendasAdesao; };
    periodo.ultimaReferenciaPaga = [&c] { return c.ultimaReferenciaPaga; };
    const MesesAFaturar meses = MesesDoContrato(periodo, c.faturas);

    Contagens contagens;
    contagens.qtDependentes = c.qtDependentes;
    const QHash<int, int> pessoas = c.pessoasPorServico;
    contagens.qtPessoasDoServico = [&pessoas](int idServico) { return pessoas.value(idServico); };
    // The same price column serves the month's total and the service lines below, which keeps them
    // on one price basis.
    const TTipoValorServico tipo = LancarComValorNovo ? tvValorNovo : tvValorAtual;

    flVevevFuncionario = c.idVevevUltimo == kVevevFuncionario;
    // Contracts outside the employees' group get boletos if either LancaBoleto or
    // LancarBoletosContratosQueNaoGeram is on. An employee contract needs both LancaBoleto and
    // LancaBoletoFuncionario; the option for contracts that do not generate boletos has no effect
    // on it.
    const bool condicaoBoleto = (LancaBoleto && !flVevevFuncionario)
                                || (LancaBoleto && LancaBoletoFuncionario && flVevevFuncionario)
                                || (LancarBoletosContratosQueNaoGeram && !flVevevFuncionario);
    for (const MesAFaturar &mes : meses.meses) {
        const QDate &venc = mes.vencimento;
        Dinheiro valor;
        // The imported amount replaces the whole calculation, so neither dependants nor
        // vlAjustePadrao changes it.
        if (NovasEmpresas_AjustaValor) {
            valor = c.vlFatura_NovaEmpresa;
        } else {
            // Counted again for every month, because the due date takes part in deciding which
            // additional dependants are charged.
            contagens.qtDepAdicionais = ContaAdicionaisDoCiclo(c.adicionais, c.dtIniCiclo, c.dtFimCiclo, venc);
            valor = CalculaValorDoMes(c.servicos, venc, tipo, contagens).total;
            if (Padrao_AjustaValor)
                valor += c.vlAjustePadrao;
        }

        MesDoLancamento m;
        m.cdReferencia = mes.referencia;
        m.dtVencimento = venc;
        m.vlFatura = valor;
        // A negative index means the month has no invoice yet; otherwise it points into c.faturas.
        if (mes.existente >= 0) {
            const Fatura &ex = c.faturas[mes.existente];
            m.idFatura = ex.idFatura;
            m.altera = !Padrao_SoBoletoNaoAjustaValor;
            // An invoice that already exists gets a boleto only with NaoRelancarBoletos on and no
            // live boleto left, so one with qtBoletosVivos 1 is not given a second.
            m.boleto = condicaoBoleto && NaoRelancarBoletos && ex.qtBoletosVivos == 0;
            // Nothing would be altered or printed, so the month is left out and takes no position
            // in the arrays of GravaLancamentos.
            if (!m.altera && !m.boleto)
                continue;
        } else {
            m.boleto = condicaoBoleto;
        }
        if (m.altera) {
            // One line per service at the unit price of the mode; a temporary fee only inside its
            // period, and none when its period is not a pair of months.
            QList<int> vistos;
            for (const ServicoValor &s : c.servicos) {
                // A service attached twice to the contract gives a single line, taken from its
                // first accepted row.
                if (vistos.contains(s.idServico))
                    continue;
                if (s.flTaxaTemporaria) {
                    bool dentro = false;
                    try {
                        dentro = DentroDoPeriodo(venc, s.cdRefInicio, s.cdRefFim);
                    } catch (const std::runtime_error &) {
                        dentro = false;
                    }
                    if (!dentro)
                        continue;
                }
                // Marked only after the period test, so a temporary fee outside its period does
                // not block a later row of the same service whose period does include the month.
                vistos << s.idServico;
                // This is the unit price, so the lines need not add up to vlFatura, which may
                // carry the adjustment or the imported amount.
                m.linhas << qMakePair(s.idServico, s.vlServico[tipo]);
            }
        }
        Lancamento.meses << m;
    }
    return true;
}

// Flattens all months into parallel arrays, calls the procedure once and matches the returned keys
// to the months by position. The arrays and the later loop must therefore walk contracts and
// months in the same order.
void TLancamentoGlobal::GravaLancamentos(const QVector<LancamentoContrato> &Lancamentos)
{
    QStringList contratos, ids, refs, vencs, valores, alteras, nn, servicos, vlServicos;
    int n = 0;
    int idTipoFatura = 0;
    for (const LancamentoContrato &l : Lancamentos) {
        // The procedure takes one idTipoFatura for the whole call. Mixed types are refused while
        // the arrays are still being built, before anything is written.
        if (idTipoFatura != 0 && l.idTipoFatura != idTipoFatura)
            throw std::invalid_argument("Lançamentos de tipos de fatura diferentes numa só gravação.");
        idTipoFatura = l.idTipoFatura;
        for (const MesDoLancamento &m : l.meses) {
            // Numbers the months from 1 across all contracts. Each service line repeats its
            // month's number: two months with two services and one service give nnLinhaFatura 1,
            // 1, 2.
            ++n;
            contratos << QString::number(l.idContrato);
            ids << QString::number(m.idFatura);
            refs << m.cdReferencia;
            vencs << m.dtVencimento.toString(Qt::ISODate);
            valores << m.vlFatura.paraSql();
            alteras << (m.altera ? QStringLiteral("t") : QStringLiteral("f"));
            for (const auto &linha : m.linhas) {
                nn << QString::number(n);
                servicos << QString::number(linha.first);
                vlServicos << linha.second.paraSql();
            }
        }
    }
    // Contracts without months are normal, and the procedure is not called for them.
    if (n == 0)
        return;
    // Built on the first write and kept, so later batches only set new values. A parameter added
    // to the procedure must be declared here and also set below.
    if (!m_spGrava) {
        m_spGrava = std::make_unique<db::StoredProc>(QStringLiteral("SPIcntFatura_LancamentoGlobal"), m_conn);
        for (const char *p : {"idTipoFatura", "idContratos", "idFaturas", "cdReferencias", "dtVencimentos", "vlFaturas",
                              "flAltera", "nnLinhaFatura", "idServicos", "vlServicos", "nmLoginLancamento"})
            m_spGrava->addParam(QString::fromLatin1(p));
        m_spGrava->addParam(QStringLiteral("idFaturasGravadas"), db::ParamDir::Out);
        m_spGrava->addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    }
    db::StoredProc &sp = *m_spGrava;
    sp.setParam(QStringLiteral("idTipoFatura"), idTipoFatura);
    ParametrosEmArray(sp, {{QStringLiteral("idContratos"), contratos},
                           {QStringLiteral("idFaturas"), ids},
                           {QStringLiteral("cdReferencias"), refs},
                           {QStringLiteral("dtVencimentos"), vencs},
                           {QStringLiteral("vlFaturas"), valores},
                           {QStringLiteral("flAltera"), alteras},
                           {QStringLiteral("nnLinhaFatura"), nn},
                           {QStringLiteral("idServicos"), servicos},
                           {QStringLiteral("vlServicos"), vlServicos}});
    sp.setParam(QStringLiteral("nmLoginLancamento"), LoginLancamento + QLatin1Char('-'));
    sp.execProc();
    const QList<int> gravadas = chavesDoArray(sp.param(QStringLiteral("idFaturasGravadas")));
    // A missing key would shift every later one and attach boletos to the wrong invoices. The
    // procedure has already run at this point, so undoing its work is left to the caller.
    if (gravadas.size() != n)
        throw db::DbError(QStringLiteral("O lançamento não devolveu as faturas gravadas."));

    // Boletos of the written months, a batch per bank. The dispatcher's answers are not examined: a
    // boleto that fails leaves its invoice without one.
    QMap<int, QList<banking::PedidoBoleto>> porBanco;
    int i = 0;
    int inseridas = 0, alteradas = 0;
    for (const LancamentoContrato &l : Lancamentos)
        for (const MesDoLancamento &m : l.meses) {
            // The index advances for every month, with or without a boleto, to stay in step with
            // the order in which the arrays were filled.
            const int idFatura = gravadas[i++];
            // An idFatura of 0 marks a month that had no invoice. Months sent only for their
            // boleto count as neither inserted nor altered.
            if (m.idFatura == 0)
                ++inseridas;
            else if (m.altera)
                ++alteradas;
            if (m.boleto)
                porBanco[l.idBanco] << banking::PedidoBoleto(l.pagador, idFatura);
        }
    for (auto b = porBanco.cbegin(); b != porBanco.cend(); ++b) {
        // Counts boletos requested, not boletos confirmed.
        m_boletos += b.value().size();
        banking::GeraBoletosEmLote(b.key(), b.value(), QStringLiteral("BOLETO ADM"));
    }
    // Added to the running totals only at the end, so a batch that throws earlier does not raise
    // these two figures.
    m_inseridas += inseridas;
    m_alteradas += alteradas;
}

} // namespace billing
