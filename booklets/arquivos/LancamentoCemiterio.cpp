/*
 * Runs the global cemetery launch, from the options on the screen to booklets and boletos.
 * VerificaOpcoesCemiterio must pass first, because MontaSelecaoCemiterio converts the months and
 * the contract number without checking them again; SeparaPlanos fills the two plan lists that it
 * reads. The selected contracts then go to Executa, which has the database create the booklets
 * block by block and calls geraBoletos after each block. Both add to the same ResumoCemiterio,
 * from which MensagemFinalCemiterio writes the closing text. A booklet or boleto reported as
 * failed is counted and passed to aoErrar, and the run continues.
 */
#include "booklets/arquivos/LancamentoCemiterio.h"

#include "banking/Boletos.h"
#include "core/ServicosPrograma.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/util/Dinheiro.h"

#include <QHash>
#include <QLocale>
#include <QMap>

namespace booklets {

namespace {

// The first day of "mm/yyyy"; invalid when the text is no month.
QDate PrimeiroDiaDoMes(const QString &ref)
{
    // "03/2024" gives 01/03/2024, while "3/2024" fails on its length. A month such as 13 or 00
    // passes these tests but makes an invalid QDate, so callers must look at isValid().
    const QString r = ref.trimmed();
    if (r.size() != 7 || r.at(2) != QLatin1Char('/'))
        return {};
    bool okm = false, oka = false;
    const int mes = r.left(2).toInt(&okm), ano = r.mid(3).toInt(&oka);
    if (!okm || !oka || ano < 1900 || ano > 2100)
        return {};
    return QDate(ano, mes, 1);
}

// "0.00": two decimals with the machine's decimal separator, no thousands separator.
QString DuasCasasCemiterio(double v)
{
    QLocale l;
    // With a decimal comma, 1234.5 becomes "1234,50" rather than "1.234,50".
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(v, 'f', 2);
}

// Booklet invoices of the contract C that are not deleted and hold `condicao`.
QString FaturaDeCarne(const QString &condicao)
{
    // A fragment to be placed inside exists (...): it relies on the outer query calling the
    // contract C, and `condicao` refers to the invoice as FT. The condition is appended after an
    // "and", so one that contains "or" must bring its own parentheses.
    return QStringLiteral("select 1 from cmtCarne CA join cmtFaturaCarne FC on FC.idCarne = CA.idCarne"
                          " join cntFatura FT on FT.idFatura = FC.idFatura"
                          " where CA.idContrato = C.idContrato and not FT.flExcluida and ") + condicao;
}

} // namespace

// Stops at the first problem and returns its message with the name of the control it concerns; an
// empty result means the options can be used.
FalhaOpcoesCemiterio VerificaOpcoesCemiterio(const OpcoesLancamentoCemiterio &o, int AnoServidor)
{
    if (o.Filiais.isEmpty())
        return {QStringLiteral("Selecione pelo menos uma Filial!"), QStringLiteral("LsvFiliais")};
    if (o.Status.isEmpty())
        return {QStringLiteral("Selecione pelo menos um Status!"), QStringLiteral("CLBStatus")};
    // Bank 0 is accepted only together with BancoPadrao; geraBoletos then takes the bank of the
    // contract or, failing that, of the branch.
    if (o.idBanco == 0 && !o.BancoPadrao)
        return {QStringLiteral("Selecione o Banco para gerar o Boleto!"), QStringLiteral("cmbBanco")};
    if (o.Competencia < AnoServidor)
        return {QStringLiteral("O lançamento Global não pode ser feito para uma competência menor que o ano atual"),
                QStringLiteral("EdtNnCompetencia")};
    const QDate ini = PrimeiroDiaDoMes(o.RefIni), fim = PrimeiroDiaDoMes(o.RefFim);
    if (!ini.isValid())
        return {QStringLiteral("A referência Inicial digitada é inválida!"), QStringLiteral("EdtIni")};
    if (!fim.isValid())
        return {QStringLiteral("A referência Final digitada é inválida!"), QStringLiteral("EdtFim")};
    // Refused here rather than once per contract by the database.
    if (fim < ini)
        return {QStringLiteral("A referência Final deve ser igual ou posterior à Inicial!"), QStringLiteral("EdtFim")};
    if (o.FiltrarPorContrato) {
        const QString cd = o.cdContrato.trimmed();
        bool ok = false;
        // Nine digits at most keep the number within an int (999999999 is below 2147483647). The
        // order of the tests matters: toInt has to run before !ok is read, because it is what
        // fills `ok`.
        if (cd.isEmpty() || cd.size() > 9 || cd.toInt(&ok) < 0 || !ok)
            return {QStringLiteral("O contrato digitado é inválido!"), QStringLiteral("EdtDoContrato")};
    }
    // The paid month is checked only when its filter is on, so text left in a field not in use
    // does not block the launch.
    if (o.FiltrarPorRefPaga && !PrimeiroDiaDoMes(o.RefPaga).isValid())
        return {QStringLiteral("O vencimento pago digitado é inválido!"), QStringLiteral("EdtRefPaga")};
    if (o.FiltrarPorAquisicao && (!o.AquisicaoDe.isValid() || !o.AquisicaoAte.isValid()))
        return {QStringLiteral("As datas de aquisição digitadas são inválidas!"), QStringLiteral("edtDtAquisicaoDe")};
    return {};
}

void SeparaPlanos(const QList<PlanoDaLista> &planos, OpcoesLancamentoCemiterio &o)
{
    o.PlanosManutencao.clear();
    o.PlanosPreventivo.clear();
    // Without a preventive option there is nothing to restrict, so preventive plans are treated as
    // plain ones.
    const bool restricao = o.PreventivosComDefinicaoJazigo || o.PreventivosComEvento || o.PreventivosTarvelim;
    auto separa = [&](bool soMarcados) {
        for (const PlanoDaLista &p : planos) {
            if (soMarcados && !p.marcado)
                continue;
            // Example with plan 1 plain and plan 2 preventive, both ticked: with
            // PreventivosComEvento on, 1 goes to PlanosManutencao and 2 to PlanosPreventivo; with
            // no preventive option, both go to PlanosManutencao.
            if (!p.flPreventivo || !restricao)
                o.PlanosManutencao << p.idPlanoManutencao;
            else
                o.PlanosPreventivo << p.idPlanoManutencao;
        }
    };
    separa(true);
    // No plan ticked: every plan of the list takes part, sorted the same way.
    if (o.PlanosManutencao.isEmpty() && o.PlanosPreventivo.isEmpty())
        separa(false);
}

ConsultaCemiterio MontaSelecaoCemiterio(const OpcoesLancamentoCemiterio &o, int AnoServidor)
{
    // The text is put together from fixed pieces, and the values travel in `params`. Each
    // parameter is added under the same option as the pieces that name it, so the text and the map
    // have to be changed together.
    ConsultaCemiterio c;
    QVariantMap &p = c.params;
    // The join on vlParcelaNova > 0 leaves out contracts whose plan has no new instalment amount.
    // cdContrato is returned as text, and Codigo keeps the original column for sorting: as text,
    // "10" would come before "9".
    QString sql = QStringLiteral(
        "select C.idContrato, C.cdContrato::text as cdContrato, C.cdContrato as Codigo, PM.vlParcelaNova,"
        "       PM.vlParcelaUnicaNova, P.nmPessoa, F.nmFilial, C.flViaBoleto"
        "  from CmtContrato C"
        "  join cmtPlanoManutencao PM on PM.idPlanoManutencao = C.idPlanoManutencao and PM.vlParcelaNova > 0"
        "  join tbgFilial F on F.idFilial = C.idFilial"
        "  join vwPessoa P on P.idPessoa = C.idPessoa"
        " where C.idFilial = any(cast(:filiais as integer[]))");
    p[QStringLiteral("filiais")] = db::ArrayDeChaves(o.Filiais);

    // Plans: the plain ones, or the preventive ones under their restriction.
    QStringList restricao;
    // Conditions that must hold together. They become a single alternative of `restricao`, next to
    // the one of PreventivosTarvelim.
    QStringList ambas;
    if (o.PreventivosComDefinicaoJazigo)
        ambas << QStringLiteral("C.dtDefinicaoJazigo is not null");
    if (o.PreventivosComEvento)
        ambas << QStringLiteral("exists (select 1 from CmtEvento EV where EV.idContrato = C.idContrato)");
    if (!ambas.isEmpty())
        restricao << QStringLiteral("(") + ambas.join(QStringLiteral(" and ")) + QStringLiteral(")");
    // Joined by "or" with the previous group: with PreventivosComEvento also on, a contract enters
    // if it has an event, or if it has neither a jazigo date nor an unpaid sale invoice.
    if (o.PreventivosTarvelim)
        restricao << QStringLiteral(
            "(C.dtDefinicaoJazigo is null and not exists (select 1 from cmtVenda V"
            " join cmtFaturaVenda FV on FV.idVenda = V.idVenda join cntFatura FT on FT.idFatura = FV.idFatura"
            " where V.idContrato = C.idContrato and FT.dtPago is null and not FT.flExcluida))");
    // The result has the form (plain or (preventive and (restrictions))). The restrictions stay
    // inside the preventive part, so they never touch a contract of a plain plan. If both lists
    // are empty, no plan condition is added.
    QStringList planos;
    if (!o.PlanosManutencao.isEmpty()) {
        p[QStringLiteral("planos")] = db::ArrayDeChaves(o.PlanosManutencao);
        planos << QStringLiteral("C.idPlanoManutencao = any(cast(:planos as integer[]))");
    }
    if (!o.PlanosPreventivo.isEmpty()) {
        p[QStringLiteral("preventivos")] = db::ArrayDeChaves(o.PlanosPreventivo);
        QString s = QStringLiteral("(C.idPlanoManutencao = any(cast(:preventivos as integer[]))");
        if (!restricao.isEmpty())
            s += QStringLiteral(" and (") + restricao.join(QStringLiteral(" or ")) + QStringLiteral(")");
        planos << s + QStringLiteral(")");
    }
    if (!planos.isEmpty())
        sql += QStringLiteral(" and (") + planos.join(QStringLiteral(" or ")) + QStringLiteral(")");

    if (o.FiltrarPorContrato) {
        // The conversion is not checked here, as VerificaOpcoesCemiterio has already refused
        // anything that is not a number.
        p[QStringLiteral("contrato")] = o.cdContrato.trimmed().toInt();
        sql += QStringLiteral(" and C.cdContrato = :contrato");
    }
    if (o.RemoverCarneDataAniversario)
        sql += QStringLiteral(" and not C.flLancamentoAniversario");
    if (o.FiltrarPorAquisicao) {
        p[QStringLiteral("aquisicaoDe")] = o.AquisicaoDe;
        // Compared with "<", so the contracts acquired on the last day are included.
        p[QStringLiteral("aquisicaoAte")] = o.AquisicaoAte.addDays(1);
        sql += QStringLiteral(" and C.dtAquisicaoJazigo >= :aquisicaoDe and C.dtAquisicaoJazigo < :aquisicaoAte");
    }
    const QString anuidade = QStringLiteral("00/%1").arg(AnoServidor);
    // Bound once for the three options that may name :anuidade.
    if (o.RemoverPagouAnuidadeAtual || o.FiltrarPorRefPaga || o.PagouAnuidadeAtual)
        p[QStringLiteral("anuidade")] = anuidade;
    if (o.RemoverPagouAnuidadeAtual)
        sql += QStringLiteral(" and not exists (") +
               FaturaDeCarne(QStringLiteral("FT.dtPago is not null and FT.cdReferencia = :anuidade")) + QStringLiteral(")");
    if (o.FiltrarPorRefPaga || o.PagouAnuidadeAtual) {
        // The parenthesis opened here is closed where `cond` is used. It keeps the "or" together;
        // otherwise a match on the due date alone would pass without the contract, paid and not
        // deleted conditions.
        QString cond = QStringLiteral("FT.dtPago is not null and (FT.cdReferencia = :anuidade");
        // PagouAnuidadeAtual takes precedence: with it on, only the paid annual invoice counts.
        // With the paid-month filter alone, "03/2024" and server year 2025, a paid invoice
        // "00/2025" or one due from 01/03/2024 on is enough.
        if (!o.PagouAnuidadeAtual && o.FiltrarPorRefPaga) {
            p[QStringLiteral("refPaga")] = PrimeiroDiaDoMes(o.RefPaga);
            cond += QStringLiteral(" or FT.dtVencimento >= :refPaga");
        }
        sql += QStringLiteral(" and exists (") + FaturaDeCarne(cond + QStringLiteral(")")) + QStringLiteral(")");
    }
    if (o.ContratosSemFaturas) {
        // The whole last month counts: up to the first day of the month after it.
        p[QStringLiteral("periodoIni")] = PrimeiroDiaDoMes(o.RefIni);
        p[QStringLiteral("periodoFim")] = PrimeiroDiaDoMes(o.RefFim).addMonths(1);
        sql += QStringLiteral(" and not exists (") +
               FaturaDeCarne(QStringLiteral("FT.dtVencimento >= :periodoIni and FT.dtVencimento < :periodoFim")) +
               QStringLiteral(")");
    }
    // Added in all cases, and an empty array would match no contract, which is why the option
    // check demands at least one status.
    p[QStringLiteral("status")] = db::ArrayDeChaves(o.Status);
    sql += QStringLiteral(" and C.idStatusAdimplencia = any(cast(:status as integer[]))");
    // This is also the order in which Executa handles and reports the contracts.
    sql += QStringLiteral(" order by F.nmFilial, Codigo");
    c.sql = sql;
    return c;
}

QVector<ContratoCemiterio> SelecionaContratosCemiterio(const ConsultaCemiterio &c, db::Connection *conn)
{
    db::Query q(conn);
    q.setSQL(c.sql);
    q.bind(c.params);
    // Done before the query is opened, with the parameters already bound, so the text is available
    // even if the execution fails.
    SalvaDiagnosticoSQL(q, QStringLiteral("LançamentoGlobalCemiterio.sql"));
    q.open();
    QVector<ContratoCemiterio> out;
    out.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        ContratoCemiterio k;
        k.idContrato = q.fieldByName(QStringLiteral("idContrato")).asInteger();
        k.cdContrato = q.fieldByName(QStringLiteral("cdContrato")).asString().trimmed();
        k.nmPessoa = q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
        k.nmFilial = q.fieldByName(QStringLiteral("nmFilial")).asString().trimmed();
        k.flViaBoleto = q.fieldByName(QStringLiteral("flViaBoleto")).asBoolean();
        out << k;
    }
    return out;
}

std::unique_ptr<db::Query> FiliaisCemiterio(db::Connection *c)
{
    // The left join keeps a branch without an address in the list, with an empty state.
    return db::NovaQuery(QStringLiteral("select F.idFilial, F.nmFilial, V.sgEstado from tbgFilial F"
                                        " left join vwEndereco V on V.idLogradouro = F.idLogradouro"
                                        " where not F.flDesativada and F.idRamoDeAtividade = 2"
                                        " order by F.nmFilial, V.sgEstado"), c);
}

std::unique_ptr<db::Query> StatusAdimplenciaCemiterio(db::Connection *c)
{
    return db::NovaQuery(QStringLiteral("select idStatusAdimplencia, nmStatusAdimplencia from cntStatusAdimplencia"
                                        " order by nmStatusAdimplencia"), c);
}

std::unique_ptr<db::Query> PlanosManutencaoCemiterio(bool ApenasAtivos, db::Connection *c)
{
    // q only points at the object that `out` owns; the caller receives the query already open.
    db::Query *q = nullptr;
    auto out = std::make_unique<db::Query>(c);
    q = out.get();
    q->setSQL(QStringLiteral("select P.idPlanoManutencao, P.nmPlanoManutencao, P.vlParcelaNova::text as vlParcelaNova,"
                             " P.vlParcelaUnicaNova::text as vlParcelaUnicaNova, P.vlParcela, P.vlParcelaUnica,"
                             " P.flPreventivo, case when P.dtDesativado is null then 'Sim' else 'Não' end as Ativo"
                             " from cmtPlanoManutencao P") +
              (ApenasAtivos ? QStringLiteral(" where P.dtDesativado is null") : QString()) +
              QStringLiteral(" order by P.nmPlanoManutencao"));
    SalvaDiagnosticoSQL(*q, QStringLiteral("LancamentoGlobalCemiterio_MontaPlanosManutencao.sql"));
    q->open();
    return out;
}

std::unique_ptr<db::Query> BancosBoletoCemiterio(db::Connection *c)
{
    // Offers just the banks that generate remittances and are active.
    return db::NovaQuery(QStringLiteral("select idBanco, nmBanco from tbgBanco where flGeraRemessa and not flInativo"
                                        " order by nmBanco"), c);
}

QString MensagemFinalCemiterio(const ResumoCemiterio &r)
{
    // 2 booklets and 3 boletos that failed are announced as 5 failures, followed by the two
    // counts.
    const int falhas = r.falhasCarne + r.falhasBoleto;
    if (falhas == 0)
        return QStringLiteral("Operação Concluída!");
    return QStringLiteral("Operação Concluída! %1 falha(s): %2 carnê(s) não lançado(s) e %3 boleto(s) não gerado(s)."
                          " Veja a lista de erros.")
        .arg(falhas)
        .arg(r.falhasCarne)
        .arg(r.falhasBoleto);
}

QString FormataTaxaCemiterio(double porContrato)
{
    // For 2.5 per contract the text is 13 times the value and then the value itself: 32.50 / 2.50,
    // with the machine's decimal separator.
    return DuasCasasCemiterio(porContrato * 13) + QStringLiteral(" / ") + DuasCasasCemiterio(porContrato);
}

QString LegendaCemiterio(int i, int n, const ContratoCemiterio &c)
{
    // The three texts go in a single arg call, which replaces them all at once; chained calls
    // would take a "%" and digit inside a name for another placeholder.
    return QStringLiteral("Contratos %1/%2 - Lançando Faturas...  FILIAL: %3 - CONTRATO: %4 - %5")
        .arg(i)
        .arg(n)
        .arg(c.nmFilial, c.cdContrato, c.nmPessoa);
}

void TLancamentoCemiterio::falha(const FalhaCemiterio &f)
{
    // aoErrar is optional. The counters are raised by the callers, so the summary is right even
    // when nobody listens.
    if (aoErrar)
        aoErrar(f);
}

// Works through the contracts in blocks: one database call creates the block's booklets, its rows
// are sorted into failures and successes, the boletos of the successes are generated, and progress
// is then reported for each contract of the block.
ResumoCemiterio TLancamentoCemiterio::Executa(const OpcoesLancamentoCemiterio &o,
                                              const QVector<ContratoCemiterio> &contratos, const QDateTime &partida)
{
    ResumoCemiterio r;
    const int n = contratos.size();
    // Annual reference for the year of the initial month: from "03/2024", mid(3, 4) takes "2024"
    // and the result is "00/2024".
    const QString unica = QStringLiteral("00/") + o.RefIni.trimmed().mid(3, 4);
    // Kept outside the loop because each CalculaEstatistica call receives the rate returned by the
    // one before it.
    double porSegundo = 0;
    db::Query q(m_conn);
    q.setSQL(QStringLiteral("select idContrato, idCarneGerado, dsErro from SPGeraFaturaCarneCemiterio_LancamentoLote("
                            "cast(:contratos as integer[]), :ini, :fim, :unica, :login)"));
    // A block of zero would never advance the loop below.
    const int bloco = qMax(1, tamanhoBloco);
    for (int inicio = 0; inicio < n; inicio += bloco) {
        // The last block may be shorter: 250 contracts in blocks of 100 give 0-99, 100-199 and
        // 200-249.
        const int fim = qMin(n, inicio + bloco);
        QList<int> ids;
        // Points into `contratos`, which stays unchanged throughout the run, so the pointers
        // remain valid and no contract is copied.
        QHash<int, const ContratoCemiterio *> porContrato;
        for (int i = inicio; i < fim; ++i) {
            ids << contratos.at(i).idContrato;
            porContrato.insert(contratos.at(i).idContrato, &contratos.at(i));
        }
        // One call: each contract's booklet stands or falls alone, and all of them are committed on return.
        q.bind(QStringLiteral("contratos"), db::ArrayDeChaves(ids));
        q.bind(QStringLiteral("ini"), o.RefIni.trimmed());
        q.bind(QStringLiteral("fim"), o.RefFim.trimmed());
        q.bind(QStringLiteral("unica"), unica);
        q.bind(QStringLiteral("login"), o.LoginSeguranca.left(50));
        q.open();
        QHash<int, int> carnes;              // contract -> new booklet, those that get boletos
        for (q.first(); !q.eof(); q.next()) {
            const int id = q.fieldByName(QStringLiteral("idContrato")).asInteger();
            const ContratoCemiterio *k = porContrato.value(id);
            // A row for a contract outside this block is ignored and not counted.
            if (!k)
                continue;
            ++r.contratos;
            const QString erro = q.fieldByName(QStringLiteral("dsErro")).asString();
            // A text in dsErro means that this contract's booklet was not created. The last value
            // of the failure is 0 because no single invoice is involved.
            if (!erro.isEmpty()) {
                ++r.falhasCarne;
                falha({k->cdContrato, k->nmFilial, QStringLiteral("Erro: ") + erro, 0});
                continue;
            }
            ++r.carnes;
            // A booklet counts as created even when it gets no boletos; those follow only if all
            // contracts take them or this one is marked for it.
            if (o.TodosBoleto || k->flViaBoleto)
                carnes.insert(id, q.fieldByName(QStringLiteral("idCarneGerado")).asInteger());
        }
        // The query is closed before the same connection is used for the boletos, and it is opened
        // again with new values in the next block.
        q.close();
        // The booklets are already committed at this point, so a boleto that fails does not undo
        // its booklet.
        geraBoletos(o, carnes, porContrato, r);
        // The block's contracts are done at the same moment: the clock is read once for all of them.
        const QDateTime agoraRelogio = agora();
        // If the clock is set back during the run, the elapsed time stays at zero instead of
        // turning negative.
        const qint64 decorridos = qMax<qint64>(0, partida.secsTo(agoraRelogio));
        // Runs over the contracts of the block and not over the rows returned, so failed ones
        // advance the count too and progress ends at n of n.
        for (int i = inicio; i < fim; ++i) {
            const billing::EstatisticaLancamento e =
                billing::CalculaEstatistica(i + 1, n, decorridos, porSegundo, agoraRelogio);
            porSegundo = e.porSegundo;
            if (aoProgredir)
                aoProgredir(i + 1, n, contratos.at(i), e);
        }
    }
    return r;
}

void TLancamentoCemiterio::geraBoletos(const OpcoesLancamentoCemiterio &o, const QHash<int, int> &carnes,
                                       const QHash<int, const ContratoCemiterio *> &porContrato, ResumoCemiterio &r)
{
    // Happens when the whole block failed or none of its contracts takes boletos.
    if (carnes.isEmpty())
        return;
    // One row per booklet: its payer read once, with the booklet's unpaid invoices in the order of their due
    // dates (the boletos are numbered in the order of the contracts and their due dates).
    db::Query q(m_conn);
    // The bank is the one chosen, then the contract's, then the branch's; nullif turns 0 into null
    // so that coalesce moves on. array_agg over no rows gives null, so a booklet with no unpaid
    // invoice above zero is dropped by the outer condition.
    q.setSQL(QStringLiteral(
        "select CT.idContrato, CT.idLogradouro, P.flPessoaFisica, P.nmPessoa,"
        "       case when P.flPessoaFisica then P.cdCPF else P.cdCNPJ end as cdCPFCNPJ,"
        "       CT.nnEndereco, CT.idFilial, FL.idEmpresa,"
        "       coalesce(nullif(:banco, 0), CT.idBanco, FL.idBanco) as idBanco, FT.faturas"
        "  from unnest(cast(:carnes as integer[])) K(idCarne)"
        "  join cmtCarne C on C.idCarne = K.idCarne"
        "  join CmtContrato CT on CT.idContrato = C.idContrato"
        "  join vwPessoa P on P.idPessoa = CT.idPessoa"
        "  join tbgFilial FL on FL.idFilial = CT.idFilial"
        "  cross join lateral (select array_agg(F.idFatura order by F.dtVencimento, F.idFatura)::text as faturas"
        "                        from cmtFaturaCarne FC join cntFatura F on F.idFatura = FC.idFatura"
        "                       where FC.idCarne = C.idCarne and F.dtPago is null and F.vlFatura > 0) FT"
        " where FT.faturas is not null"
        " order by CT.idContrato, C.idCarne"));
    q.bind(QStringLiteral("banco"), o.BancoPadrao ? 0 : o.idBanco);
    // The values of a QHash come in no fixed order; the query's own "order by" decides the
    // numbering order.
    q.bind(QStringLiteral("carnes"), db::ArrayDeChaves(carnes.values()));
    SalvaDiagnosticoSQL(q, QStringLiteral("LancamentoGlobalCemiterio_Boletos.sql"));
    q.open();

    struct Item {
        int idContrato;
        banking::PedidoBoleto pedido;
    };
    // The groups are filled while the rows are read and sent afterwards. Each list keeps the order
    // of the query, by contract and due date.
    QMap<int, QList<Item>> unificados;       // bank -> invoices, created together
    // The prefix carries the company, so two companies using the same cemetery bank get separate
    // lists.
    QMap<QPair<int, QString>, QList<Item>> cemiterio;   // cemetery bank and its parameter prefix -> invoices
    // Counts and reports one boleto that was not generated. If the contract is not in the block's
    // table, its id stands in for the number; an error without text is reported as an unrecognised
    // bank.
    auto falhaBoleto = [&](int idContrato, int idFatura, const QString &erro) {
        ++r.falhasBoleto;
        const ContratoCemiterio *k = porContrato.value(idContrato);
        falha({k ? k->cdContrato : QString::number(idContrato), k ? k->nmFilial : QString(),
               QStringLiteral("Boleto da fatura %1 não gerado: %2")
                   .arg(idFatura)
                   .arg(erro.isEmpty() ? QStringLiteral("banco não reconhecido") : erro),
               idFatura});
    };
    // These positions index both `nomes` and `col`, so the enum and the name list must keep the
    // same order; cColunas, the last one, gives their size.
    enum { cContrato, cLogradouro, cFisica, cNome, cDocumento, cNumero, cFilial, cEmpresa, cBanco, cFaturas, cColunas };
    const char *const nomes[cColunas] = {"idContrato", "idLogradouro", "flPessoaFisica", "nmPessoa", "cdCPFCNPJ",
                                         "nnEndereco", "idFilial", "idEmpresa", "idBanco", "faturas"};
    int col[cColunas];
    // Finds each column's position once, before the rows, instead of searching by name for each
    // field of each row.
    for (int c = 0; c < cColunas; ++c)
        col[c] = q.fieldIndex(QString::fromLatin1(nomes[c]));
    for (q.first(); !q.eof(); q.next()) {
        Item it;
        it.idContrato = q.field(col[cContrato]).asInteger();
        it.pedido.idLogradouro = q.field(col[cLogradouro]).asInteger();
        it.pedido.flPessoaFisica = q.field(col[cFisica]).asBoolean();
        it.pedido.nmSacado = q.field(col[cNome]).asString();
        it.pedido.cdCPFCNPJ = q.field(col[cDocumento]).asString();
        it.pedido.nnEndereco = q.field(col[cNumero]).asString();
        it.pedido.idFilial = q.field(col[cFilial]).asInteger();
        const int idEmpresa = q.field(col[cEmpresa]).asInteger();
        const int idBanco = q.field(col[cBanco]).asInteger();
        // "{1,2,3}": the booklet's invoices, each a boleto of the same payer.
        const QString lista = q.field(col[cFaturas]).asString();
        // Removes the braces and splits at the commas: "{12,13}" gives 12 and 13. The pieces are
        // views into `lista`, which therefore has to live until the invoice loop ends.
        const QList<QStringView> faturas =
            QStringView(lista).mid(1, lista.size() - 2).split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Stays null when no bank was found at any of the three levels; each invoice of the
        // booklet is then reported as failed.
        QList<Item> *destino = nullptr;
        // The two cemetery banks are tested before the general case, because they go through a
        // different batch function, which also needs the parameter prefix.
        if (idBanco == banking::BancoBradescoCemiterio)
            destino = &cemiterio[{idBanco, QStringLiteral("BOLETO CEMITERIO BRADESCO %1").arg(idEmpresa)}];
        else if (idBanco == banking::BancoSantanderCemiterio)
            destino = &cemiterio[{idBanco, QStringLiteral("BOLETO CEMITERIO SANTANDER %1").arg(idEmpresa)}];
        else if (idBanco != 0)
            destino = &unificados[idBanco];
        for (QStringView f : faturas) {
            // The payer's data in `it` serve the whole booklet; just the invoice number changes
            // before each copy is appended.
            it.pedido.idFatura = f.toInt();
            if (destino)
                *destino << it;
            else
                falhaBoleto(it.idContrato, it.pedido.idFatura, QStringLiteral("nem o contrato nem a filial têm banco."));
        }
    }
    // Each list of one bank (and, for the cemetery accounts, one company) is created in one batch.
    auto conta = [&](const QList<Item> &itens, const QList<banking::ResultadoBoleto> &res) {
        // Results are matched to invoices by position, so the batch must answer in the order of
        // the requests. value(k) returns a default result instead of reading past the end if the
        // answer is shorter.
        for (int k = 0; k < itens.size(); ++k) {
            const banking::ResultadoBoleto rb = res.value(k);
            if (rb.ok)
                ++r.boletos;
            else
                falhaBoleto(itens.at(k).idContrato, itens.at(k).pedido.idFatura, rb.erro);
        }
    };
    auto pedidosDe = [](const QList<Item> &itens) {
        // Drops the contract id, which the bank functions do not receive, and keeps the order that
        // `conta` depends on.
        QList<banking::PedidoBoleto> pedidos;
        pedidos.reserve(itens.size());
        for (const Item &it : itens)
            pedidos << it.pedido;
        return pedidos;
    };
    // One batch for each bank and prefix, with the cemetery accounts before the other banks.
    for (auto i = cemiterio.cbegin(); i != cemiterio.cend(); ++i)
        conta(i.value(), banking::GeraBoletosCemiterioEmLote(i.key().first, pedidosDe(i.value()), i.key().second));
    // Here the bank alone identifies the batch, so invoices of different companies may go
    // together.
    for (auto i = unificados.cbegin(); i != unificados.cend(); ++i)
        conta(i.value(), banking::GeraBoletosEmLote(i.key(), pedidosDe(i.value())));
}

} // namespace booklets
