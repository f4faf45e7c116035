/*
 * Works out what a contract owes for a month and how that amount is spread over its service lines.
 * Service rows become ServicoValor items, which CalculaValorDoMes multiplies by the head counts in
 * Contagens; MontaValoresDaFatura then halves, discounts and redistributes the result. The
 * arithmetic does not touch the database, so the counts must be gathered first, either by
 * TValorFatura for a set of contracts or by the single-count queries. One TValorFatura serves many
 * due dates, because only the additional dependants are recounted for each date.
 */
#include "billing/faturas/ValorFatura.h"
#include "billing/faturas/Vencimentos.h"

#include "core/ServicosPrograma.h"
#include "core/util/IniFile.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/db/Consulta.h"
#include "core/db/SqlText.h"

#include <stdexcept>

namespace billing {

namespace {

// The position in both arrays is the price kind: old, current, new. CalculaValorDoMes indexes the
// loaded prices with a TTipoValorServico, so the order here must match that enum's values.
const char *const kColunaServico[3] = {"vlServicoAntigo", "vlServico", "vlServicoNovo"};
const char *const kColunaAdicional[3] = {"vlDependenteAdicionalAntigo", "vlDependenteAdicional",
                                         "vlDependenteAdicionalNovo"};

// A column the query did not select counts as a default Dinheiro instead of an error, which lets
// queries with different column lists share daQuery. CalculaValorFaturas, for instance, selects no
// old prices.
Dinheiro dinheiroDoCampo(const db::Query &q, const char *coluna)
{
    const QString nome = QString::fromLatin1(coluna);
    if (!q.hasField(nome))
        return Dinheiro();
    return Dinheiro::deVariant(q.fieldByName(nome).value());
}

// An absent flag column reads as false, so the service is then charged once and in every month.
bool flagDoCampo(const db::Query &q, const char *coluna)
{
    const QString nome = QString::fromLatin1(coluna);
    return q.hasField(nome) && q.fieldByName(nome).asBoolean();
}

QString textoDoCampo(const db::Query &q, const char *coluna)
{
    const QString nome = QString::fromLatin1(coluna);
    return q.hasField(nome) ? q.fieldByName(nome).asString().trimmed() : QString();
}

// Rewinds before reading, so a caller may already have walked the query, as CalculaValorFaturas
// does. The query is left at its end.
QVector<ServicoValor> linhasDaQuery(db::Query &q)
{
    QVector<ServicoValor> out;
    for (q.first(); !q.eof(); q.next())
        out << ServicoValor::daQuery(q);
    return out;
}

} // namespace

// The old price wins when both flags are set; with neither, the current price applies.
TTipoValorServico TipoValorDe(bool LancarComValorAntigo, bool LancarComValorNovo)
{
    if (LancarComValorAntigo)
        return tvValorAntigo;
    return LancarComValorNovo ? tvValorNovo : tvValorAtual;
}

// Only idServico is mandatory. The other columns go through the helpers above, which supply a
// neutral value when a column is not in the query.
ServicoValor ServicoValor::daQuery(const db::Query &q)
{
    ServicoValor s;
    s.idServico = q.fieldByName(QStringLiteral("idServico")).asInteger();
    s.flPorDependente = flagDoCampo(q, "flPorDependente");
    s.flCobrancaIndividual = flagDoCampo(q, "flCobrancaIndividual");
    s.flTaxaTemporaria = flagDoCampo(q, "flTaxaTemporaria");
    s.cdRefInicio = textoDoCampo(q, "cdRefInicio");
    s.cdRefFim = textoDoCampo(q, "cdRefFim");
    for (int t = 0; t < 3; ++t) {
        s.vlServico[t] = dinheiroDoCampo(q, kColunaServico[t]);
        s.vlDependenteAdicional[t] = dinheiroDoCampo(q, kColunaAdicional[t]);
    }
    return s;
}

// Adds one line per service in force, plus a single surcharge for additional dependants. Say
// service A costs 100.00 flat with an additional price of 20.00, and B costs 10.00 per dependant
// with an additional price of 30.00. With 3 dependants, 2 of them additional, A gives 100.00 and B
// gives 30.00; the higher price, 30.00, is charged twice on B's line, making it 90.00 and the
// total 190.00.
ValorDoMes CalculaValorDoMes(const QVector<ServicoValor> &servicos, const QDate &Vencimento, TTipoValorServico tipo,
                             const Contagens &c)
{
    ValorDoMes mes;
    int comAdicional = -1;        // the share that carries the additional dependants' price
    Dinheiro precoAdicional;
    for (const ServicoValor &s : servicos) {
        // A temporary service outside its period is left out entirely, so it yields no line and
        // its additional price cannot be the one chosen.
        if (s.flTaxaTemporaria && !DentroDoPeriodo(Vencimento, s.cdRefInicio, s.cdRefFim))
            continue;
        // Per-dependant charging takes precedence over individual charging when both flags are
        // set. A count of zero still yields a line, with value zero, and that line can carry the
        // surcharge.
        int qt = 1;
        if (s.flPorDependente)
            qt = c.qtDependentes;
        else if (s.flCobrancaIndividual)
            qt = c.qtPessoasDoServico ? c.qtPessoasDoServico(s.idServico) : 0;
        ParcelaServico p;
        p.idServico = s.idServico;
        p.vlUnitario = s.vlServico[tipo];
        p.valor = s.vlServico[tipo] * qt;
        // The first line is taken whatever its price; later ones replace it only when strictly
        // dearer, so on a tie the earlier service keeps the surcharge.
        if (comAdicional < 0 || s.vlDependenteAdicional[tipo] > precoAdicional) {
            precoAdicional = s.vlDependenteAdicional[tipo];
            // The size is read before the line is appended, which makes it the index that line is
            // about to get.
            comAdicional = mes.parcelas.size();
        }
        mes.parcelas << p;
    }
    // This waits for the end of the loop because a later service may have the highest price.
    // vlUnitario stays at the plain service price.
    if (comAdicional >= 0 && c.qtDepAdicionais > 0)
        mes.parcelas[comAdicional].valor += precoAdicional * c.qtDepAdicionais;
    // Summing after the surcharge is what keeps the total equal to the sum of the lines.
    for (const ParcelaServico &p : mes.parcelas)
        mes.total += p.valor;
    return mes;
}

// A blank percentage means no discount, while text that percentual cannot use raises an exception,
// so a mistyped discount does not turn into an invoice at full price.
Dinheiro DescontoDe(const Dinheiro &Valor, const QString &prDesconto)
{
    if (prDesconto.trimmed().isEmpty())
        return Dinheiro();
    const auto d = Valor.percentual(prDesconto.trimmed(), util::Arredondamento::MeioParaLonge);
    if (!d)
        throw std::runtime_error(QStringLiteral("Percentual de desconto inválido: %1").arg(prDesconto).toStdString());
    return *d;
}

// The half month is applied before the discount, so the percentage falls on the halved amount.
// Taking lines of 100.00 and 90.00, half of 190.00 is 95.00, a 10% discount is 9.50 and 85.50 is
// due; the lines become 45.00 and 40.50.
ValoresDaFatura MontaValoresDaFatura(const ValorDoMes &mes, bool meiaMensalidade, const QString &prDesconto)
{
    ValoresDaFatura v;
    v.vlBruto = meiaMensalidade ? mes.total.vezes(1, 2, util::Arredondamento::MeioParaLonge) : mes.total;
    v.vlDesconto = DescontoDe(v.vlBruto, prDesconto);
    v.vlFatura = v.vlBruto - v.vlDesconto;
    // The weights are the full line values, neither halved nor discounted; only their proportions
    // matter.
    QList<Dinheiro> pesos;
    for (const ParcelaServico &p : mes.parcelas)
        pesos << p.valor;
    const QList<Dinheiro> partes = v.vlFatura.reparteProporcional(pesos);
    // The lines keep their service and unit price, and only valor is replaced by the share. Shares
    // are matched by position, so weights and lines must stay in the same order.
    v.linhas = mes.parcelas;
    for (int i = 0; i < v.linhas.size(); ++i)
        v.linhas[i].valor = partes[i];
    return v;
}

// A living additional dependant counts for any due date. One who died still counts if the death is
// not before the cycle's start and the cycle's end is not before the due date. In a cycle from the
// 1st to the 30th, a death on the 5th still counts for a due date on the 20th, but not for one
// after the 30th.
int ContaAdicionaisDoCiclo(const QVector<DependenteAdicional> &adicionais, const QDate &dtIniCiclo,
                           const QDate &dtFimCiclo, const QDate &Vencimento)
{
    // Without a cycle even living dependants give zero, just as the inner join on vwContratoCiclo
    // does in ContaQtdDependentesCiclo.
    if (!dtIniCiclo.isValid() || !dtFimCiclo.isValid())
        return 0;
    int n = 0;
    for (const DependenteAdicional &d : adicionais)
        if (!d.dtFalecimento.isValid() || (dtIniCiclo <= d.dtFalecimento && dtFimCiclo >= Vencimento))
            ++n;
    return n;
}

} // namespace billing

namespace billing {

// The time, to the second, is the entry's key and the error text its value. When the program has
// no settings file the error is dropped silently, so callers cannot rely on a record existing.
void RegistraErroNaConfiguracao(const QString &texto)
{
    if (TIniFile *ini = ConfiguracaoDoPrograma())
        ini->WriteString(QStringLiteral("Quorvane"),
                                QStringLiteral("Erro em ")
                                    + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                                texto);
}

// Each pair is a parameter name and its values; a whole list travels as one array parameter, so
// the number of parameters does not grow with the number of values.
void ParametrosEmArray(db::StoredProc &sp, const QList<QPair<QString, QStringList>> &listas)
{
    for (const auto &l : listas)
        sp.setParam(l.first, db::ArrayDeTextos(l.second));
}

namespace {

// Reads the first column of the first row, or 0 when there is no row. The statement is handed to
// the diagnostic after binding and before opening, so this has happened even if the query then
// fails.
int contagem(db::Connection *c, const QString &sql, const QVariantMap &params, const QString &arquivo)
{
    db::Query q(c);
    q.setSQL(sql);
    q.bind(params);
    SalvaDiagnosticoSQL(q, arquivo);
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInteger();
}

// Death is tested in the join condition: a dependant with a death date finds no matching person
// and the inner join drops the row. When the dead are to be counted, the person table is not
// needed at all.
QString sqlDependentes(bool ConsideraFalecidos, bool SomenteAdicionais)
{
    QString sql = QStringLiteral("select count(*) from cntContrato C join cntDependente D on D.idContrato = C.idContrato");
    if (!ConsideraFalecidos)
        sql += QStringLiteral(" join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa and PF.dtFalecimento is null");
    sql += QStringLiteral(" where C.idContrato = :id");
    if (SomenteAdicionais)
        sql += QStringLiteral(" and D.flAdicional");
    return sql;
}

} // namespace

int TValorFatura::ContaQtdDependentes(int id_Contrato, bool ConsideraFalecidos, bool SomenteAdicionais,
                                      db::Connection *c)
{
    return contagem(c, sqlDependentes(ConsideraFalecidos, SomenteAdicionais), {{QStringLiteral("id"), id_Contrato}},
                    QStringLiteral("ContaQtdDependentes.SQL"));
}

// This is the SQL form of the rule in ContaAdicionaisDoCiclo, for one due date. A change to either
// must be made in both, or the single count and the block calculation will disagree.
int TValorFatura::ContaQtdDependentesCiclo(int id_Contrato, const QDate &dtVencimento, db::Connection *c)
{
    return contagem(c,
                    QStringLiteral("select count(*) from cntContrato C"
                                   " join cntDependente D on D.idContrato = C.idContrato"
                                   " join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa"
                                   " join vwContratoCiclo CC on CC.idContrato = C.idContrato"
                                   " where C.idContrato = :id and D.flAdicional"
                                   "   and (PF.dtFalecimento is null or (CC.dtIniCiclo <= cast(PF.dtFalecimento as date)"
                                   "        and CC.dtFimCiclo >= :venc))"),
                    {{QStringLiteral("id"), id_Contrato}, {QStringLiteral("venc"), dtVencimento}},
                    QStringLiteral("ContaQtdDependentesCiclo.SQL"));
}

// Counts the persons enrolled in one particular service of the contract, not everyone on the
// contract.
int TValorFatura::ContaQtdClientePlanoIndividual(int id_Contrato, int idServico, bool ConsideraFalecidos,
                                                 db::Connection *c)
{
    return contagem(c,
                    QStringLiteral("select count(*) from cntServicoCliente C join tbgPessoaFisica P on P.idPessoa = C.idPessoa"
                                   " where C.idContrato = :id and C.idServico = :servico")
                        + (ConsideraFalecidos ? QString() : QStringLiteral(" and P.dtFalecimento is null")),
                    {{QStringLiteral("id"), id_Contrato}, {QStringLiteral("servico"), idServico}},
                    QStringLiteral("ContaQtdClientePlanoIndividual.SQL"));
}

// Goes through the block read with a list of one, so single and block runs get their counts from
// the same queries. The entry is sure to exist because DosContratos creates one for every id
// asked.
TValorFatura::TValorFatura(int idContrato, db::Connection *c) { *this = DosContratos({idContrato}, c)[idContrato]; }

// Runs three queries whatever the number of contracts, instead of several per contract.
QHash<int, TValorFatura> TValorFatura::DosContratos(const QList<int> &idContratos, db::Connection *c)
{
    QHash<int, TValorFatura> out;
    // Entries are created before reading, so a contract that no query returns still gets an object
    // with its id and default counts. An id repeated in the list shares one entry.
    for (int id : idContratos)
        out[id].m_idContrato = id;
    // With no ids there is nothing to ask, and the queries are skipped.
    if (idContratos.isEmpty())
        return out;
    const QVariantMap ids{{QStringLiteral("ids"), db::ArrayDeChaves(idContratos)}};
    // Runs one query for all ids and passes each row to the object of its contract. The lookup
    // uses find because operator[] would add an entry for an id not yet in the result.
    auto le = [&](const QString &sql, const QString &arquivo, const std::function<void(TValorFatura &, db::Query &)> &linha) {
        db::Query q(c);
        q.setSQL(sql);
        q.bind(ids);
        SalvaDiagnosticoSQL(q, arquivo);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const auto it = out.find(q.fieldByName(QStringLiteral("idContrato")).asInteger());
            if (it != out.end())
                linha(*it, q);
        }
    };
    // Living dependants.
    le(QStringLiteral("select C.idContrato, count(*) as qt from cntContrato C join cntDependente D on D.idContrato = C.idContrato"
                      " join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa and PF.dtFalecimento is null"
                      " where C.idContrato = any(cast(:ids as integer[])) group by C.idContrato"),
       QStringLiteral("ContaQtdDependentes.SQL"),
       [](TValorFatura &v, db::Query &q) { v.m_qtDependentes = q.fieldByName(QStringLiteral("qt")).asInteger(); });
    // Living persons of each service.
    le(QStringLiteral("select C.idContrato, C.idServico, count(*) as qt from cntServicoCliente C"
                      " join tbgPessoaFisica P on P.idPessoa = C.idPessoa"
                      " where C.idContrato = any(cast(:ids as integer[])) and P.dtFalecimento is null"
                      " group by C.idContrato, C.idServico"),
       QStringLiteral("ContaQtdClientePlanoIndividual.SQL"), [](TValorFatura &v, db::Query &q) {
           // The grouping gives one row per contract and service, so an insert does not overwrite
           // an earlier count.
           v.m_pessoasPorServico.insert(q.fieldByName(QStringLiteral("idServico")).asInteger(),
                                        q.fieldByName(QStringLiteral("qt")).asInteger());
       });
    // The additional dependants with their death dates, and the contract's current cycle.
    le(QStringLiteral("select CC.idContrato, D.idPessoa, cast(PF.dtFalecimento as date) as dtFalecimento, CC.dtIniCiclo,"
                      "       CC.dtFimCiclo"
                      "  from vwContratoCiclo CC"
                      "  left join cntDependente D on D.idContrato = CC.idContrato and D.flAdicional"
                      "  left join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa"
                      " where CC.idContrato = any(cast(:ids as integer[]))"),
       QStringLiteral("ContaQtdDependentesCiclo.SQL"), [](TValorFatura &v, db::Query &q) {
           // The cycle repeats on each dependant's row, so assigning it again is harmless. The
           // left joins keep a row for a contract without additional dependants; its null idPessoa
           // says there is a cycle but nobody to add.
           v.m_iniCiclo = q.fieldByName(QStringLiteral("dtIniCiclo")).asDate();
           v.m_fimCiclo = q.fieldByName(QStringLiteral("dtFimCiclo")).asDate();
           if (!q.fieldByName(QStringLiteral("idPessoa")).isNull())
               v.m_adicionais << DependenteAdicional{q.fieldByName(QStringLiteral("dtFalecimento")).asDate()};
       });
    return out;
}

// Only the additional dependants depend on the due date. The other two counts are of persons
// living when the object was loaded, and are the same for every month computed from it.
Contagens TValorFatura::contagens(const QDate &Vencimento) const
{
    Contagens c;
    c.qtDependentes = m_qtDependentes;
    c.qtDepAdicionais = ContaAdicionaisDoCiclo(m_adicionais, m_iniCiclo, m_fimCiclo, Vencimento);
    // The map is copied into the function, so the returned Contagens stays usable after this
    // object is gone. A service with no persons recorded gives 0.
    const QHash<int, int> pessoas = m_pessoasPorServico;
    c.qtPessoasDoServico = [pessoas](int idServico) { return pessoas.value(idServico); };
    return c;
}

// Gives the month's gross total, before any halving or discount. The query must be open already,
// and all its rows are read whatever its current position.
Dinheiro TValorFatura::Valor_de_faturas_a_gerar(db::Query &QryValor, const QDate &VencimentoAGerar,
                                                bool LancarComValorAntigo, bool LancarComValorNovo) const
{
    const QVector<ServicoValor> linhas = linhasDaQuery(QryValor);
    return CalculaValorDoMes(linhas, VencimentoAGerar, TipoValorDe(LancarComValorAntigo, LancarComValorNovo),
                             contagens(VencimentoAGerar))
        .total;
}

// Here the caller supplies the counts, and every individually charged service gets the same number
// of persons instead of a count of its own.
Dinheiro TValorFatura::CalculaValorFaturaADM(db::Query &qryServicos, const QDate &VencimentoAGerar, int qtDependentes,
                                             int qtDepAdicionais, int qtPessoasNoContrato, TTipoValorServico TipoValor)
{
    Contagens c;
    c.qtDependentes = qtDependentes;
    c.qtDepAdicionais = qtDepAdicionais;
    c.qtPessoasDoServico = [qtPessoasNoContrato](int) { return qtPessoasNoContrato; };
    return CalculaValorDoMes(linhasDaQuery(qryServicos), VencimentoAGerar, TipoValor, c).total;
}

// Gives what the contract would cost today at current or new prices. A contract without services
// gives zero.
Dinheiro TValorFatura::CalculaValorFaturas(int idContrato, bool LancarComValorNovo, db::Connection *c)
{
    db::Query q(c);
    q.setSQL(QStringLiteral(
        "select S.idServico, S.dsServico, S.vlServico, S.vlServicoNovo, S.flPorDependente, S.vlDependenteAdicional,"
        "       S.vlDependenteAdicionalNovo, S.flTaxaTemporaria, S.flCobrancaIndividual, SC.cdRefInicio, SC.cdRefFim,"
        "       cast(now() as date) as DtHoje"
        "  from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
        " where SC.idContrato = :id order by SC.idServico"));
    q.bind(QStringLiteral("id"), idContrato);
    SalvaDiagnosticoSQL(q, QStringLiteral("CalculaValorFaturaNovo.SQL"));
    q.open();
    if (q.isEmpty())
        return Dinheiro();
    // Today's date comes from the database server, so the workstation's clock does not decide
    // whether a temporary service is in force. It is read while the query still stands on its
    // first row.
    const QDate hoje = q.fieldByName(QStringLiteral("DtHoje")).asDate();
    // Today's value counts the living additional dependants; the cycle is not consulted.
    Contagens n;
    // The two flags are "count the dead" and "additional only": this call counts all living
    // dependants and the next only the additional ones among them.
    n.qtDependentes = ContaQtdDependentes(idContrato, false, false, c);
    n.qtDepAdicionais = ContaQtdDependentes(idContrato, false, true, c);
    QHash<int, int> pessoas;
    for (q.first(); !q.eof(); q.next()) {
        const int id = q.fieldByName(QStringLiteral("idServico")).asInteger();
        // The count costs a query, so it is made only for services charged per person, and once
        // per service even if the service is listed twice.
        if (q.fieldByName(QStringLiteral("flCobrancaIndividual")).asBoolean() && !pessoas.contains(id))
            pessoas.insert(id, ContaQtdClientePlanoIndividual(idContrato, id, false, c));
    }
    n.qtPessoasDoServico = [pessoas](int id) { return pessoas.value(id); };
    // linhasDaQuery goes back to the first row, which is needed because the loop above has left
    // the query at its end.
    return CalculaValorDoMes(linhasDaQuery(q), hoje, LancarComValorNovo ? tvValorNovo : tvValorAtual, n).total;
}

} // namespace billing
