#include "billing/lancamento/ExecucaoLancamento.h"
#include "billing/lancamento/CanaisDeCobranca.h"
#include "billing/lancamento/LancamentoGlobal.h"
#include "billing/faturas/Faturas.h"
#include "billing/faturas/Vencimentos.h"

#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/util/Validadores.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTextStream>
#include <cmath>
#include <stdexcept>

namespace billing {

namespace {

CanaisDeCobranca *g_canais = nullptr;

// "01/" + a reference "mm/yyyy" as a date; invalid when it is none.
QDate diaUmDe(const QString &ref)
{
    const QString t = QStringLiteral("01/") + ref.trimmed();
    return util::ValidaData(t, true) ? QDate::fromString(t, QStringLiteral("dd/MM/yyyy")) : QDate();
}

// "0.00": two decimals with the machine's decimal separator, no thousands separator ("21600,00").
QString comDuasCasas(double v)
{
    QLocale l;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(v, 'f', 2);
}

// The selection's test of a contract's live plan invoices X by due date, one probe per contract: the
// dates are bounds of (contract, due date) rows, which only an index led by the contract serves, so the
// plan does not turn to the due-date index when the statistics miss the rows written since the last
// ANALYZE (for such a row, (C, d) >= (C, a) is d >= a).
QString faturaDoPlanoNoContrato(const QString &datas)
{
    return QStringLiteral("X.idContrato = C.idContrato and X.flPlano and not X.flExcluida and ") + datas;
}

} // namespace

void InstalaCanaisDeCobranca(CanaisDeCobranca *canais) { g_canais = canais; }
CanaisDeCobranca *canaisDeCobranca() { return g_canais; }

QString PrefixoDebito(int idBancoDebito)
{
    switch (idBancoDebito) {
    case 1: return QStringLiteral("DEBITO ADM CAIXA");
    case 2: return QStringLiteral("DEBITO ADM BRADESCO");
    case 3: return QStringLiteral("DEBITO ADM ITAU");
    case 4: return QStringLiteral("DEBITO ADM BB");
    default: return QString();
    }
}

FalhaOpcoes VerificaOpcoes(const OpcoesLancamento &o)
{
    if (o.Filiais.isEmpty())
        return {QStringLiteral("Selecione pelo menos uma filial!"), QStringLiteral("LsvFiliais")};
    if (!diaUmDe(o.RefIni).isValid())
        return {QStringLiteral("Digite uma referência INICIAL válida!"), QStringLiteral("edtCdRefIni")};
    if (!diaUmDe(o.RefFim).isValid())
        return {QStringLiteral("Digite uma referência FINAL válida!"), QStringLiteral("edtCdRefFim")};
    if (o.idBanco <= 0 && !o.BancoPadrao && !o.modoSecundario())
        return {QStringLiteral("Selecione o Banco para gerar o Boleto!"), QStringLiteral("cmbBanco")};
    if (o.ReajusteAniversario && (o.MesAniversario < 1 || o.MesAniversario > 12))
        return {QStringLiteral("Selecione o mês aniversário para o 'Reajuste aniversário'!"),
                QStringLiteral("cmbMesAniversario")};
    if (o.FiltrarPorContrato) {
        bool ok = false;
        o.cdContrato.trimmed().toInt(&ok);
        if (!ok)
            return {QStringLiteral("Digite um código de contrato válido!"), QStringLiteral("EdtDoContrato")};
    }
    return {};
}

bool PeriodoHabitual(const OpcoesLancamento &o, int AnoAtual)
{
    return o.RefIni.trimmed() == QStringLiteral("01/%1").arg(AnoAtual + 1)
           && o.RefFim.trimmed() == QStringLiteral("12/%1").arg(AnoAtual + 1);
}

ConsultaLancamento MontaQryLancamento(const OpcoesLancamento &o, const QDate &Hoje)
{
    ConsultaLancamento c;
    QVariantMap &p = c.params;
    // The anniversary year: this one, the next when the run is in December.
    p[QStringLiteral("anoAniv")] = Hoje.year() + (Hoje.month() == 12 ? 1 : 0);
    const QString iniAniv = QStringLiteral("make_date(:anoAniv, cast(extract(month from A.dtNovaAdesao) as integer), 1)");

    QString sql = QStringLiteral(
        "select C.idContrato, C.cdContrato, P.nmPessoa, P.flPessoaFisica, C.idFilial, F.nmFilial, F.idRegional,"
        "       C.cdContrato as Codigo, coalesce(C.flGeraBoleto, false) as flGeraBoleto,"
        "       coalesce(C.vlAjustePadrao, 0) as vlAjustePadrao,"
        "       count(*) over (partition by C.idFilial) as qtdContratosFilial, A.dtNovaAdesao,"
        "       to_char(%1, 'MM/YYYY') as dtIniAdesao,"
        "       to_char(%1 + interval '11 months', 'MM/YYYY') as dtFimAdesao"
        "  from cntContrato C"
        "  join vwPessoa P on P.idPessoa = C.idPessoa"
        "  join tbgFilial F on F.idFilial = C.idFilial"
        "  %2"
        " where true")
                      .arg(iniAniv, o.HackAdesao
                                        ? QStringLiteral("cross join (select cast('2020-01-01' as timestamp) as dtNovaAdesao) A")
                                        : QStringLiteral("join vwContratoNovaAdesao A on A.idContrato = C.idContrato"
                                                         " and A.dtNovaAdesao is not null"));

    // 1. invoices in the window: none in the ordinary mode, some in a secondary one.
    if (o.ContratosSemFaturas || o.modoSecundario()) {
        QString ini, fim;
        if (o.ReajusteAniversario) {
            ini = QStringLiteral("cast(%1 as timestamp)").arg(iniAniv);
            fim = QStringLiteral("%1 + interval '1 year'").arg(iniAniv);
        } else {
            p[QStringLiteral("janIni")] = diaUmDe(o.RefIni);
            p[QStringLiteral("janFim")] = diaUmDe(o.RefFim).addMonths(1);
            ini = QStringLiteral("cast(:janIni as timestamp)");
            fim = QStringLiteral("cast(:janFim as timestamp)");
        }
        sql += QStringLiteral(" and (select 1 from cntFatura X where %2 limit 1) is %1null")
                   .arg(o.modoSecundario() ? QStringLiteral("not ") : QString(),
                        faturaDoPlanoNoContrato(QStringLiteral("(X.idContrato, X.dtVencimento) >= (C.idContrato, %1)"
                                                               " and (X.idContrato, X.dtVencimento) < (C.idContrato, %2)")
                                                    .arg(ini, fim)));
    }
    // 2 and 3. services to launch and not to launch.
    if (!o.Servicos.isEmpty()) {
        p[QStringLiteral("servicos")] = db::ArrayDeChaves(o.Servicos);
        sql += QStringLiteral(" and exists (select 1 from cntServicoContrato SC where SC.idContrato = C.idContrato"
                              " and SC.idServico = any(cast(:servicos as integer[])))");
    }
    if (!o.ServicosNaoLancar.isEmpty()) {
        p[QStringLiteral("servicosNao")] = db::ArrayDeChaves(o.ServicosNaoLancar);
        sql += QStringLiteral(" and not exists (select 1 from cntServicoContrato SC where SC.idContrato = C.idContrato"
                              " and SC.idServico = any(cast(:servicosNao as integer[])))");
    }
    // 4. branches.
    p[QStringLiteral("filiais")] = db::ArrayDeChaves(o.Filiais);
    sql += QStringLiteral(" and C.idFilial = any(cast(:filiais as integer[]))");
    // 5. one contract, its code bound.
    if (o.FiltrarPorContrato) {
        p[QStringLiteral("cdContrato")] = o.cdContrato.trimmed().toInt();
        sql += QStringLiteral(" and C.cdContrato = :cdContrato");
    }
    // 6 and 7. the secondary modes take contracts that pay by debit or by card; whether an invoice
    // already has its debit or recurrence is seen by the billing channels per invoice.
    if (o.ApenasDebitos)
        sql += QStringLiteral(" and C.flGeraDebito");
    if (o.ApenasRecorrencias)
        sql += QStringLiteral(" and C.flGeraRecorrencia");
    // 8. the yearly May update, or the paid month.
    if (o.AtualizacaoMaio) {
        p[QStringLiteral("anoAberto")] = o.RefPaga.trimmed().toInt();
        sql += QStringLiteral(" and exists (select 1 from cntFatura X where X.idContrato = C.idContrato and X.dtPago is null"
                              " and X.flPlano and not X.flExcluida and X.vlFatura > 0"
                              " and extract(year from X.dtVencimento) = :anoAberto)"
                              " and coalesce(C.idStatus, 0) not in (3, 6, 7, 8)"
                              " and coalesce(C.idStatusAdimplenciaComercial, 0) <> 22");
    } else {
        p[QStringLiteral("refPaga")] = diaUmDe(o.RefPaga);
        QString pago = QStringLiteral("(select 1 from cntFatura X where %1 and X.dtPago is not null limit 1) is not null")
                           .arg(faturaDoPlanoNoContrato(QStringLiteral(
                               "(X.idContrato, X.dtVencimento) >= (C.idContrato, cast(:refPaga as timestamp))")));
        if (o.AdesaoComoPagamento) {
            p[QStringLiteral("refPagaTexto")] = o.RefPaga.trimmed();
            pago = QStringLiteral("(%1 or to_char(A.dtNovaAdesao, 'MM/YYYY') = :refPagaTexto)").arg(pago);
        }
        sql += QStringLiteral(" and ") + pago;
    }
    // 9. natural persons only.
    if (o.NaoLancarPessoaJuridica)
        sql += QStringLiteral(" and P.flPessoaFisica");
    // 10. payment standings.
    if (!o.Status.isEmpty()) {
        p[QStringLiteral("status")] = db::ArrayDeChaves(o.Status);
        sql += QStringLiteral(" and C.idStatusAdimplenciaComercial = any(cast(:status as integer[]))");
    }
    // Home collection.
    if (o.Domicilio == cdSemCobranca)
        sql += QStringLiteral(" and not C.flCobraEmCasa");
    else if (o.Domicilio == cdComCobranca)
        sql += QStringLiteral(" and C.flCobraEmCasa");
    // 11. adhesion period.
    if (o.FiltrarPorAdesao) {
        p[QStringLiteral("adesaoDe")] = o.AdesaoDe;
        p[QStringLiteral("adesaoAte")] = o.AdesaoAte;
        sql += QStringLiteral(" and cast(A.dtNovaAdesao as date) between :adesaoDe and :adesaoAte");
    }
    // 12. anniversary launch: only contracts of an anniversary service, of the chosen month.
    const QString aniversario = QStringLiteral("exists (select 1 from cntServicoContrato SC join cntServico S"
                                               " on S.idServico = SC.idServico where SC.idContrato = C.idContrato"
                                               " and S.flUnico and S.flLancamentoAniversario)");
    if (o.ReajusteAniversario) {
        p[QStringLiteral("mesAniv")] = o.MesAniversario;
        sql += QStringLiteral(" and ") + aniversario + QStringLiteral(" and extract(month from A.dtNovaAdesao) = :mesAniv");
    } else {
        sql += QStringLiteral(" and not ") + aniversario;
    }
    // 13. competence-billed single services.
    if (o.NaoLancarLancamentoCompetencia)
        sql += QStringLiteral(" and not exists (select 1 from cntServicoContrato SC join cntServico S"
                              " on S.idServico = SC.idServico where SC.idContrato = C.idContrato"
                              " and S.flUnico and S.flLancamentoCompetencia)");
    // 14 and 15. hand-filled work tables.
    if (o.ApenasTabelaTemp)
        sql += QStringLiteral(" and C.idContrato in (select T.idContrato from xTemp_Lancamento_AUX T)");
    if (o.ApenasRefTabelaTemp) {
        // The month of a valid start reference: two digits, so the table name holds nothing else.
        const QString mes = QStringLiteral("%1").arg(diaUmDe(o.RefIni).month(), 2, 10, QLatin1Char('0'));
        sql += QStringLiteral(" and C.idContrato in (select T.idContrato from xTemp_SEM_BOLETO_REF_%1 T)").arg(mes);
    }
    sql += QStringLiteral(" order by F.nmFilial, Codigo");
    c.sql = sql;
    return c;
}

QVector<ContratoDoLancamento> SelecionaContratos(const ConsultaLancamento &c, db::Connection *conn)
{
    db::Query q(conn);
    q.setCommandTimeout(0);
    q.setSQL(c.sql);
    q.bind(c.params);
    q.open();
    QVector<ContratoDoLancamento> out;
    out.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        ContratoDoLancamento r;
        r.idContrato = q.fieldByName(QStringLiteral("idContrato")).asInteger();
        r.cdContrato = q.fieldByName(QStringLiteral("cdContrato")).asString().trimmed();
        r.nmPessoa = q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
        r.flPessoaFisica = q.fieldByName(QStringLiteral("flPessoaFisica")).asBoolean();
        r.idFilial = q.fieldByName(QStringLiteral("idFilial")).asInteger();
        r.nmFilial = q.fieldByName(QStringLiteral("nmFilial")).asString().trimmed();
        r.idRegional = q.fieldByName(QStringLiteral("idRegional")).asInteger();
        r.flGeraBoleto = q.fieldByName(QStringLiteral("flGeraBoleto")).asBoolean();
        r.qtdContratosFilial = q.fieldByName(QStringLiteral("qtdContratosFilial")).asInteger();
        r.dtIniAdesao = q.fieldByName(QStringLiteral("dtIniAdesao")).asString();
        r.dtFimAdesao = q.fieldByName(QStringLiteral("dtFimAdesao")).asString();
        out << r;
    }
    return out;
}

EstatisticaLancamento CalculaEstatistica(int i, int n, qint64 s, double porSegundoAnterior, const QDateTime &agora)
{
    EstatisticaLancamento e;
    e.segundos = s;
    const qint64 m = s / 60, h = s / 3600;
    e.porSegundo = s > 0 ? double(i) / double(s) : porSegundoAnterior;
    e.porMinuto = m > 0 ? double(i) / double(m) : double(i);
    e.porHora = h > 0 ? double(i) / double(h) : double(i);
    if (e.porSegundo != 0) {
        e.temPrevisao = true;
        e.segundosNecessarios = std::llround(double(n) / e.porSegundo);
        e.segundosRestantes = std::llround(double(n - i) / e.porSegundo);
        e.fimPrevisto = agora.addSecs(e.segundosRestantes);
    }
    return e;
}

QString FormataDuracao(qint64 segundos)
{
    return QStringLiteral("%1:%2:%3")
        .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
        .arg((segundos / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

QString FormataTaxa(double porContrato)
{
    return comDuasCasas(porContrato * 12) + QStringLiteral(" / ") + comDuasCasas(porContrato);
}

QString FormataPercentual(double valor) { return comDuasCasas(valor) + QLatin1Char('%'); }

QString LegendaFilial(int k, int qtdFilial, const ContratoDoLancamento &c)
{
    const double pc = qtdFilial > 0 ? double(k) / double(qtdFilial) * 100.0 : 0.0;
    return QStringLiteral("Contratos da Filial %1/%2 - %3 - CONTRATO: %4 - %5 - FILIAL: %6")
        .arg(k)
        .arg(qtdFilial)
        .arg(FormataPercentual(pc), c.cdContrato, c.nmPessoa, c.nmFilial);
}

QString LegendaGeral(int i, int n)
{
    const double pc = n > 0 ? double(i) / double(n) * 100.0 : 0.0;
    return QStringLiteral("Contratos Geral %1/%2 - %3").arg(i).arg(n).arg(FormataPercentual(pc));
}

QString SalvaLogErros(const QString &Pasta, const QList<LinhaErro> &linhas, const QDateTime &agora)
{
    QDir().mkpath(Pasta);
    const QString nome = QDir(Pasta).filePath(QStringLiteral("LogErrosNoLancamento_")
                                              + agora.toString(QStringLiteral("dd-MM-yyyy_hh-mm-ss"))
                                              + QStringLiteral(".txt"));
    QFile f(nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw std::runtime_error(("Não foi possível gravar " + nome + ": " + f.errorString()).toStdString());
    QTextStream out(&f);
    out << "Contrato | Filial | Erro | Exception | Horário | Linha LSV | Linha QRY\n";
    for (const LinhaErro &l : linhas)
        out << QStringList{l.contrato, l.filial, l.mensagem, l.excecao, l.horario, QString::number(l.contador),
                           QString::number(l.registro)}
                   .join(QStringLiteral(" | "))
            << '\n';
    out.flush();
    if (f.error() != QFileDevice::NoError)
        throw std::runtime_error(("Não foi possível gravar " + nome + ": " + f.errorString()).toStdString());
    return QFileInfo(nome).absoluteFilePath();
}

TExecucaoLancamento::TExecucaoLancamento(db::Connection *c) : m_conn(c) {}

void TExecucaoLancamento::erro(const ContratoDoLancamento &c, int registro, const QString &mensagem,
                               const QString &excecao)
{
    LinhaErro l;
    l.contrato = c.cdContrato;
    l.filial = c.nmFilial;
    l.mensagem = mensagem;
    l.excecao = excecao;
    l.horario = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    l.registro = registro;
    m_erros << l;
    l.contador = contadorInicial + m_erros.size();
    m_erros.last().contador = l.contador;
    if (aoErrar)
        aoErrar(l);
}

void TExecucaoLancamento::lancaDebitos(const ContratoDoLancamento &c, int ano)
{
    CanaisDeCobranca *canais = canaisDeCobranca();
    if (!canais)
        throw std::runtime_error("O débito automático não está disponível neste programa.");
    for (const FaturaParaDebito &f : canais->FaturasParaDebito(c.idContrato, ano)) {
        const QString prefixo = PrefixoDebito(f.idBancoDebito);
        if (prefixo.isEmpty())
            continue;
        QString mensagem;
        // A company's account is checked as a company's: the holder's kind goes with the document.
        canais->GeraDebitoAutomatico(f.idBancoDebito, f.idFatura, c.flPessoaFisica, f.cdCPFBancoDebito.trimmed(),
                                     f.cdAgenciaBancoDebito.trimmed(), f.cdContaBancoDebito.trimmed(),
                                     f.idBancoDebito == 1 ? f.cdContaOperacao.trimmed() : QString(), f.idFilial,
                                     prefixo, mensagem);
    }
}

void TExecucaoLancamento::lancaRecorrencia(const ContratoDoLancamento &c, int ano)
{
    CanaisDeCobranca *canais = canaisDeCobranca();
    if (!canais)
        throw std::runtime_error("A recorrência no cartão não está disponível neste programa.");
    PedidoRecorrencia p;
    p.idContrato = c.idContrato;
    p.idFilial = c.idFilial;
    p.Faturas = QStringLiteral("0");
    for (const FaturaParaRecorrencia &f : canais->FaturasParaRecorrencia(c.idContrato, ano)) {
        p.dsCustomerId = f.dsCustomerId.trimmed();
        p.dsTokenCartao = f.dsTokenCartao.trimmed();
        p.cdNumeroCartao = f.cdNumeroCartao.trimmed();
        p.nmTitularCartao = f.nmTitularCartao.trimmed();
        p.dtValidadeCartao = f.dtValidadeCartao.trimmed();
        p.Faturas += QStringLiteral(", ") + QString::number(f.idFatura);
        p.vlMensalidade = f.vlMensalidades;
        ++p.qtMensalidades;
        if (p.dtInicio.isEmpty() || f.dtInicio < p.dtInicio)
            p.dtInicio = f.dtInicio;
        if (f.dtFim > p.dtFim)
            p.dtFim = f.dtFim;
    }
    // A contract without such invoices has nothing to put on its card.
    if (p.qtMensalidades == 0)
        return;
    QString mensagem;
    canais->GeraRecorrenciaCartao(p, mensagem);
}

int TExecucaoLancamento::Executa(const OpcoesLancamento &o, TLancamentoGlobal &motor,
                                 const QVector<ContratoDoLancamento> &linhas, const QDateTime &DataPartida)
{
    db::Connection *conn = m_conn ? m_conn : db::mainConnection();
    if (!conn)
        throw std::runtime_error("Sem conexão com o banco de dados.");
    // A launch of many contracts runs longer than the users' statement limit allows.
    db::LimiteDeComando limite(*conn, 120);
    m_erros.clear();
    const int n = linhas.size();
    const QDate ini = diaUmDe(o.RefIni), fim = diaUmDe(o.RefFim);
    const int anoRef = ini.year();
    double porSegundo = 0;
    int k = 0;
    int filialAnterior = -1;

    // The months of several contracts go to the database in one call and one transaction; when that
    // fails, each contract of the batch is written again in a transaction of its own, so only the
    // contract at fault is left out (with none of its months) and logged.
    QVector<TLancamentoGlobal::LancamentoContrato> pendentes;
    QVector<int> posicoes;
    auto grava = [&] {
        if (pendentes.isEmpty())
            return;
        try {
            db::Transaction tr(*conn);
            motor.GravaLancamentos(pendentes);
            tr.commit();
        } catch (const std::exception &) {
            for (int j = 0; j < pendentes.size(); ++j) {
                try {
                    db::Transaction tr(*conn);
                    motor.GravaLancamentos({pendentes[j]});
                    tr.commit();
                } catch (const std::exception &e) {
                    erro(linhas[posicoes[j] - 1], posicoes[j], QStringLiteral("Erro ao lançar alguma fatura."),
                         QString::fromUtf8(e.what()));
                }
            }
        }
        pendentes.clear();
        posicoes.clear();
    };

    for (int i = 1; i <= n; ++i) {
        const ContratoDoLancamento &c = linhas[i - 1];
        if (c.idFilial != filialAnterior) {
            k = 1;
            filialAnterior = c.idFilial;
        }
        const QDateTime agora = QDateTime::currentDateTime();
        const EstatisticaLancamento est =
            CalculaEstatistica(i, n, qMax<qint64>(0, DataPartida.secsTo(agora)), porSegundo, agora);
        porSegundo = est.porSegundo;

        // The engine's per-contract switches.
        motor.LancaBoleto = c.flGeraBoleto && !o.AtualizacaoMaio;
        motor.LancaBoletoFuncionario = o.LancaBoletoFuncionario;
        motor.Padrao_AjustaValor = false;
        motor.NovasEmpresas_AjustaValor = false;
        motor.Padrao_SoBoletoNaoAjustaValor = o.NaoRelancarFatura;
        motor.LancarComValorNovo = o.LancarValorNovo;
        try {
            if (o.ApenasRecorrencias) {
                try {
                    lancaRecorrencia(c, anoRef);
                } catch (const std::exception &e) {
                    erro(c, i, QStringLiteral("Erro ao gerar a Recorrência do contrato ") + c.cdContrato,
                         QString::fromUtf8(e.what()));
                    if (aoMostrarErro)
                        aoMostrarErro(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()));
                }
            } else if (o.ApenasDebitos) {
                try {
                    db::Transaction tr(*conn);
                    lancaDebitos(c, anoRef);
                    tr.commit();
                } catch (const std::exception &e) {
                    erro(c, i, QStringLiteral("Erro ao gerar o Débito Aut. do contrato ") + c.cdContrato,
                         QString::fromUtf8(e.what()));
                    if (aoMostrarErro)
                        aoMostrarErro(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()));
                }
            } else {
                motor.HackAdesao = o.HackAdesao;
                // The next block of contracts is read in a few statements.
                if ((i - 1) % qMax(1, tamanhoBloco) == 0) {
                    grava();
                    QList<int> bloco;
                    for (int j = i - 1; j < n && bloco.size() < qMax(1, tamanhoBloco); ++j)
                        bloco << linhas[j].idContrato;
                    motor.Prepara(bloco);
                }
                const QDate dataIni = o.ReajusteAniversario ? diaUmDe(c.dtIniAdesao) : ini;
                const QDate dataFim = o.ReajusteAniversario ? diaUmDe(c.dtFimAdesao) : fim;
                TLancamentoGlobal::LancamentoContrato l;
                if (motor.MontaLancamento(c.idContrato, tfMensalidade, dataIni, dataFim, o.AposUltimaPaga,
                                          o.NaoRelancarBoletos, o.LancarBoletosContratosQueNaoGeram, l)) {
                    pendentes << l;
                    posicoes << i;
                    if (pendentes.size() >= qMax(1, tamanhoLote))
                        grava();
                } else {
                    erro(c, i, QStringLiteral("Erro ao lançar faturas do contrato ") + c.cdContrato, QString());
                }
            }
        } catch (const std::exception &e) {
            erro(c, i, QStringLiteral("Erro ao lançar alguma fatura."), QString::fromUtf8(e.what()));
        }
        if (aoProgredir)
            aoProgredir(i, k, c, est);
        ++k;
    }
    grava();
    return n;
}

} // namespace billing
