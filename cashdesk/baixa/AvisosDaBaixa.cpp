/*
 * Reads from the database what the cashier must be told about the contract on screen, and writes
 * back what the cashier did with it. The reads build SQL text, bind the contract's id and copy the
 * rows into plain structs, and separate functions turn those structs into message texts without
 * touching the database. For overdue debts, small builders each return one select, and
 * LeAtrasosDoContrato joins them according to the variant asked for. The writes go through stored
 * procedures with the session's user, and MarcaAposentados groups its calls in one action. No
 * state is kept between calls, so a notice, its text and the record of its reading are linked just
 * by the ids the caller passes on.
 */
#include "cashdesk/baixa/AvisosDaBaixa.h"

#include "core/AcaoDetalhe.h"
#include "core/SessaoUsuario.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

namespace cashdesk {

namespace avisosBaixa {

// An invoice FA counts as overdue when unpaid, not deleted, due more than a day ago and less than five
// years ago.
const char *const kFaturaVencida =
    " FA.vlPago is null and not FA.flExcluida and FA.dtVencimento + interval '1 day' < localtimestamp"
    " and FA.dtVencimento > localtimestamp - interval '5 years'";

// One row for each rental not returned whose validity ended more than a day ago, so Qtd is the
// constant 1 and two expired rentals come out as two rows. This is the first select of the plan
// union. The text columns it cannot fill are empty strings cast to text, which keeps the column
// count and types equal to those of the other selects.
QString Convalescente()
{
    return QStringLiteral(
        "select C.idContrato, 1 as Qtd, 1 as Tipo, ''::text as cdContrato, ''::text as Filial, ''::text as cdJazigo,"
        " ''::text as Jazigo, ''::text as cdVenda, L.idLocacao as ID"
        " from cntContrato C join cnvLocacao L on L.idContrato = C.idContrato"
        " where C.idContrato = :id and L.dtDevolucao is null and L.dtValidade + interval '1 day' < localtimestamp");
}

// The service-order instalment overdue the longest (one row at most).
QString ParcelaDeOS()
{
    // The outer parentheses are required: without them the order by and limit 1 would apply to the
    // whole union instead of this select. Qtd holds days here, not a count: an invoice due on the
    // 10th at midnight starts to match just after midnight on the 11th, with Qtd 1. The two "not
    // exists" leave out instalments already moved into an agreement and orders that have one,
    // which AcordoDeOS reports instead.
    return QStringLiteral(
               "(select C.idContrato, (localtimestamp::date - FA.dtVencimento::date)::integer as Qtd, 2 as Tipo,"
               " ''::text, ''::text, ''::text, ''::text, ''::text, O.idOS"
               " from funOS O join cntContrato C on C.idContrato = O.idContrato"
               " join funFaturaOS FO on FO.idOS = O.idOS"
               " join cntFatura FA on FA.idFatura = FO.idFatura"
               " where C.idContrato = :id and")
        + QLatin1String(kFaturaVencida)
        + QStringLiteral(" and not exists (select 1 from funFaturaAcordoOS X where X.idFatura = FO.idFatura)"
                         " and not exists (select 1 from funAcordoOS X where X.idOS = O.idOS)"
                         " order by FA.dtVencimento, O.idOS limit 1)");
}

// One row per service order, counting its agreements that have at least one unpaid instalment past
// due. An agreement with three late instalments still counts as 1, because of the distinct.
QString AcordoDeOS()
{
    // kFaturaVencida is not reused here because lateness is judged by the agreement instalment's
    // own date, FOS.dtVencimento. The five-year limit still looks at the invoice's date, so a
    // change to either limit in kFaturaVencida has to be repeated here by hand.
    return QStringLiteral(
        "select C.idContrato, count(distinct A.idAcordo)::integer, 3, ''::text, ''::text, ''::text, ''::text, ''::text, O.idOS"
        " from cntContrato C join funOS O on O.idContrato = C.idContrato"
        " join funAcordoOS A on A.idOS = O.idOS"
        " join funFaturaAcordoOS FOS on FOS.idAcordo = A.idAcordo"
        " join cntFatura FA on FA.idFatura = FOS.idFatura"
        " where C.idContrato = :id and FOS.dtVencimento + interval '1 day' < localtimestamp"
        " and FA.vlPago is null and not FA.flExcluida and FA.dtVencimento > localtimestamp - interval '5 years'"
        " group by C.idContrato, O.idOS");
}

// Maintenance instalments of cemetery contracts; an annual instalment ("00/" and the year) never counts.
QString Manutencao(const QString &condicaoContrato)
{
    // The condition is pasted into the SQL as text, so it must be a fixed expression over CM that
    // uses :id, never user input. The view takes the alias FA because kFaturaVencida refers to it
    // by that name. The coalesce on cdReferencia matters: a null reference compared with "not
    // like" yields null, and the invoice would drop out of the count. The having clause needs
    // :minimo to be bound by whoever runs the query.
    return QStringLiteral(
               "select CM.idContrato, count(distinct FA.idFatura)::integer, 4, CM.cdContrato::text,"
               " trim(coalesce(F.nmFilial, ''))::text, ''::text, ''::text, ''::text, CM.idContrato"
               " from CmtContrato CM join cmtCarne CA on CA.idContrato = CM.idContrato"
               " join cmtFaturaCarne FC on FC.idCarne = CA.idCarne"
               " join vwFaturaComAcordoCemiterio FA on FA.idFatura = FC.idFatura"
               " left join tbgFilial F on F.idFilial = CM.idFilial"
               " where ")
        + condicaoContrato + QStringLiteral(" and CM.idStatus in (2, 5) and") + QLatin1String(kFaturaVencida)
        + QStringLiteral(" and coalesce(FA.cdReferencia, '') not like '00/%'"
                         " group by CM.idContrato, CM.cdContrato, F.nmFilial"
                         " having count(distinct FA.idFatura) >= :minimo");
}

// Plot-sale (5) and item-sale (6) instalments of cemetery contracts, one row per sale and plot.
QString Vendas(const QString &condicaoContrato)
{
    // Plots are joined through the contract, not the sale, so a contract with two plots gives two
    // rows for the same sale. Each invoice is also repeated once per item of the sale, and
    // count(distinct) undoes that repetition. Grouping by I.flJazigo means a sale holding both
    // kinds of item yields a row of Tipo 5 and another of Tipo 6, each with the full invoice
    // count. With no plot, the left join leaves J null and the row shows 'Não Definido' and an
    // empty location.
    return QStringLiteral(
               "select CM.idContrato, count(distinct FA.idFatura)::integer,"
               " case when I.flJazigo then 5 else 6 end, CM.cdContrato::text, trim(coalesce(F.nmFilial, ''))::text,"
               " coalesce(J.cdJazigo, 'Não Definido')::text,"
               " case when J.idJazigo is null then '' else 'Q - ' || rtrim(coalesce(J.cdQuadra, '')) || 'S - '"
               " || rtrim(coalesce(J.cdSetor, '')) end::text,"
               " coalesce(V.cdVenda::text, ''), V.idVenda"
               " from CmtContrato CM left join cmtJazigo J on J.idContrato = CM.idContrato"
               " join cmtVenda V on V.idContrato = CM.idContrato"
               " join cmtFaturaVenda FV on FV.idVenda = V.idVenda"
               " join cntFatura FA on FA.idFatura = FV.idFatura"
               " left join tbgFilial F on F.idFilial = CM.idFilial"
               " join cmtItemVenda IV on IV.idVenda = V.idVenda"
               " join cmtItem I on I.idItem = IV.idItem"
               " where ")
        + condicaoContrato + QStringLiteral(" and CM.idStatus in (2, 5) and") + QLatin1String(kFaturaVencida)
        + QStringLiteral(" group by CM.idContrato, CM.cdContrato, F.nmFilial, J.idJazigo, J.cdJazigo, J.cdQuadra,"
                         " J.cdSetor, V.idVenda, V.cdVenda, I.flJazigo"
                         " having count(distinct FA.idFatura) >= :minimo");
}

// Gives stored procedures a null for an optional key the caller does not have: 7 stays 7, while 0
// and -1 become an invalid QVariant.
QVariant NuloSeNaoPositivo(int v)
{
    return v > 0 ? QVariant(v) : QVariant();
}

// Shared reader for the choice lists. The SQL must name its two columns "id" and "texto", and its
// order by decides the order of the list, since rows are appended as they arrive. No rows gives an
// empty list.
QList<OpcaoDeEscolha> Opcoes(const QString &sql, const QVariantMap &params)
{
    auto q = db::NovaQuery(sql, nullptr, params);
    QList<OpcaoDeEscolha> r;
    for (q->first(); !q->eof(); q->next())
        r.push_back({q->fieldByName(QStringLiteral("id")).asInteger(), q->fieldByName(QStringLiteral("texto")).asString().trimmed()});
    return r;
}

} // namespace avisosBaixa

// Picks the selects for the variant, wraps them in one outer query and copies its rows. The result
// goes row by row to LinhasDoAtraso and AlertaDoAtraso, which rely on the Tipo and Qtd set here.
QList<AtrasoDoContrato> LeAtrasosDoContrato(int idContrato, VarianteDeAtrasos variante)
{
    using namespace avisosBaixa;
    QString sql;
    // Smallest number of overdue invoices for a cemetery row to appear, used by the having clauses
    // of Manutencao and Vendas alone. With one overdue maintenance invoice, the plan variant (2)
    // stays silent while the plot-sale frame (1) reports it. Rentals, service orders and
    // agreements do not depend on it.
    int minimo = 1;
    // There is no default case: a new variant without a branch here would leave sql empty, and the
    // outer query would be invalid.
    switch (variante) {
    case VarianteDeAtrasos::Plano:
        minimo = 2;
        // The plan variant reaches cemetery contracts through CM.idContratoPlano, while the
        // cemetery variants match CM.idContrato itself. Union all is enough because each select
        // carries its own Tipo values, so no debt is produced by two of them.
        sql = Convalescente() + QStringLiteral(" union all ") + ParcelaDeOS() + QStringLiteral(" union all ") + AcordoDeOS()
              + QStringLiteral(" union all ") + Manutencao(QStringLiteral("CM.idContratoPlano = :id"))
              + QStringLiteral(" union all ") + Vendas(QStringLiteral("CM.idContratoPlano = :id"));
        break;
    // Each cemetery frame asks about the other kind of debt: the maintenance frame gets the sales,
    // and the plot-sale frame below gets the maintenance.
    case VarianteDeAtrasos::Manutencao:
        sql = Vendas(QStringLiteral("CM.idContrato = :id"));
        break;
    case VarianteDeAtrasos::VendaCemiterio:
        sql = Manutencao(QStringLiteral("CM.idContrato = :id"));
        break;
    }
    // The alias list names the columns by position, replacing whatever names the inner selects
    // gave them. Any change to the order or number of columns must therefore be made in all five
    // builders and in this list together. Sorting by Tipo and then ID keeps debts of one kind next
    // to each other.
    sql = QStringLiteral("select * from (") + sql + QStringLiteral(") X (idContrato, Qtd, Tipo, cdContrato, Filial, cdJazigo, Jazigo, cdVenda, ID)"
                                                                   " order by Tipo, ID");
    const QVariantMap params{{QStringLiteral("id"), idContrato}, {QStringLiteral("minimo"), minimo}};
    db::Query q;
    q.setCommandTimeout(0);
    q.setSQL(sql);
    q.bind(params);
    q.open();
    QList<AtrasoDoContrato> r;
    for (q.first(); !q.eof(); q.next()) {
        AtrasoDoContrato a;
        a.idContrato = q.fieldByName(QStringLiteral("idContrato")).asInteger();
        a.Qtd = q.fieldByName(QStringLiteral("Qtd")).asInteger();
        a.Tipo = q.fieldByName(QStringLiteral("Tipo")).asInteger();
        a.cdContrato = q.fieldByName(QStringLiteral("cdContrato")).asString();
        a.Filial = q.fieldByName(QStringLiteral("Filial")).asString();
        a.cdJazigo = q.fieldByName(QStringLiteral("cdJazigo")).asString();
        a.Jazigo = q.fieldByName(QStringLiteral("Jazigo")).asString();
        a.cdVenda = q.fieldByName(QStringLiteral("cdVenda")).asString();
        a.ID = q.fieldByName(QStringLiteral("ID")).asInteger();
        r.push_back(a);
    }
    return r;
}

// Each case adds a title line and then the detail lines, with the wording chosen by Tipo and Qtd.
QStringList LinhasDoAtraso(const AtrasoDoContrato &a)
{
    QStringList l;
    switch (a.Tipo) {
    case 1:
        if (a.Qtd > 0)
            l << QStringLiteral("ATRASO DE CONVALESCENTE.") << QStringLiteral("Cliente com Material de Convalescente Em Atraso.");
        break;
    // For Tipo 2, Qtd is the age in days of the oldest late instalment: 90 still gets the plain
    // text and 91 gets the one that mentions more than 90 days.
    case 2:
        if (a.Qtd >= 1 && a.Qtd <= 90)
            l << QStringLiteral("ATRASO DE FATURAS DE OS.")
              << QStringLiteral("DETECTADO VALOR NEGOCIADO COM VENCIMENTO EXPIRADO PARA ORDEM DE SERVIÇOS.");
        else if (a.Qtd > 90)
            l << QStringLiteral("ATRASO DE FATURAS DE OS.")
              << QStringLiteral("DETECTADO VALOR NEGOCIADO COM VENCIMENTO EXPIRADO PARA ORDEM DE SERVIÇOS - ACIMA DE 90 DIAS - "
                                "PARA ESTE CONTRATO.");
        break;
    case 3:
        if (a.Qtd > 0)
            l << QStringLiteral("ATRASO DE FATURAS DE ACORDO DE OS.") << QStringLiteral("DETECTADO ACORDO DE OS COM VENCIMENTO EXPIRADO.");
        break;
    case 4:
        if (a.Qtd > 0)
            l << QStringLiteral("ATRASO DE FATURAS DE MANUTENÇÃO CEMITÉRIO.")
              << QStringLiteral("CONTRATO CEMITÉRIO: ") + a.cdContrato + QStringLiteral(" DO LOCAL: ") + a.Filial;
        break;
    case 5:
        if (a.Qtd > 0)
            l << QStringLiteral("ATRASO DE FATURAS DE VENDA DE JAZIGO.")
              << QStringLiteral("CONTRATO CEMITÉRIO:  ") + a.cdContrato + QStringLiteral(" DO LOCAL: ") + a.Filial
              << QStringLiteral("JAZIGO: ") + a.cdJazigo + QStringLiteral(" INFORMAÇÃO: ") + a.Jazigo;
        break;
    case 6:
        if (a.Qtd > 0)
            l << QStringLiteral("ATRASO DE FATURAS DE VENDA DE ITENS CEMITÉRIO.")
              << QStringLiteral("CONTRATO CEMITÉRIO:  ") + a.cdContrato + QStringLiteral(" DO LOCAL: ") + a.Filial
              << QStringLiteral("VENDA ") + a.cdVenda + QStringLiteral(" INFORMAÇÃO: ") + a.Jazigo;
        break;
    default:
        break;
    }
    // Added outside the switch, so the list has at least one element: a row with an unknown Tipo
    // or a Qtd of 0 yields just this empty string. A caller testing for "nothing to show" cannot
    // rely on isEmpty().
    l << QString();
    return l;
}

QString AlertaDoAtraso(const AtrasoDoContrato &a)
{
    if (a.Tipo != 3 || a.Qtd <= 0)
        return {};
    return QStringLiteral("PREZADO(A) CAIXA,\nDETECTADO ACORDO DE OS COM VENCIMENTO EXPIRADO.\n"
                          "ENCAMINHE ESTE CLIENTE AO ATENDENTE FUNERÁRIO OU AO GERENTE!\n"
                          "INFORME AO GERENTE O NÚMERO DO CONTRATO.");
}

// Both cemetery variants share one label, and Plano has its own.
QString RotuloContratoDosAtrasos(VarianteDeAtrasos variante, const QString &numeroContrato)
{
    return (variante == VarianteDeAtrasos::Plano ? QStringLiteral("Contrato TAVORO : ") : QStringLiteral("Contrato CEMITÉRIO : "))
           + numeroContrato;
}

// The five ids after idTipo are plain ints in a row, so swapped arguments compile without
// complaint. Parameters are bound by name, and idCemiterio and idVenda go out as idContratoCMT and
// idVendaCMT. idTipo and idContrato are sent as they come, without the conversion to null. The
// reading time is the server's, so a wrong workstation clock does not affect it.
void RegistraLeituraDoAviso(const TSessaoUsuario &sessao, int idTipo, int idContrato, int idCemiterio, int idLocacao,
                            int idVenda, int idOS)
{
    using avisosBaixa::NuloSeNaoPositivo;
    db::executaProc(QStringLiteral("SPIcntHistoricoNotificacao"),
                    {{QStringLiteral("idHistorico"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("idUsuarioLer"), sessao.idUsuario},
                     {QStringLiteral("dtLeitura"), sessao.DataServidor()},
                     {QStringLiteral("idContrato"), idContrato},
                     {QStringLiteral("idTipo"), idTipo},
                     {QStringLiteral("idLocacao"), NuloSeNaoPositivo(idLocacao)},
                     {QStringLiteral("idContratoCMT"), NuloSeNaoPositivo(idCemiterio)},
                     {QStringLiteral("idOS"), NuloSeNaoPositivo(idOS)},
                     {QStringLiteral("idVendaCMT"), NuloSeNaoPositivo(idVenda)}});
}

// Inner joins do part of the filtering: a contract without a residence street, or a street whose
// service point matches no branch, returns no row and so nullopt.
std::optional<QString> PontoDeAtendimentoProximo(const TSessaoUsuario &sessao, int idContrato)
{
    db::Query q;
    q.setCommandTimeout(0);
    q.setSQL(QStringLiteral("select L.idPontoAtendimento, F.nmFilial from cntContrato C"
                            " join tbgLogradouro L on L.idLogradouro = C.idLogradouroReside"
                            " join tbgFilial F on F.idFilial = L.idPontoAtendimento"
                            " where C.idContrato = :id"));
    q.bind(QStringLiteral("id"), idContrato);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    const int ponto = q.fieldByName(QStringLiteral("idPontoAtendimento")).asInteger();
    // A point equal to the user's branch means the customer is already at the suggested place, so
    // there is nothing to say.
    if (ponto <= 0 || ponto == sessao.idFilialUsuario)
        return std::nullopt;
    return q.fieldByName(QStringLiteral("nmFilial")).asString().trimmed();
}

QString TextoPontoDeAtendimento(const QString &nmFilial)
{
    return QStringLiteral("PREZADO(A) CAIXA,\nNOTIFIQUE AO CLIENTE QUE EXISTE A FILIAL TAVORO: ") + nmFilial
           + QStringLiteral(", CASO DESEJE EFETUAR PAGAMENTO MAIS PRÓXIMO DE SUA RESIDÊNCIA.");
}

// Several margins can be valid at once, so the rows are sorted newest first, with idMargem
// breaking ties, and just the first is read. The extra day added to dtLimite keeps a margin valid
// through its limit date: a limit of the 10th at midnight lasts until midnight at the start of the
// 11th.
std::optional<MargemConsignado> LeMargemConsignado(const QString &cpf, int idContrato)
{
    db::Query q;
    q.setCommandTimeout(0);
    q.setSQL(QStringLiteral(
        "select C.idContrato, P.nmPessoa, M.vlMargem, formatarCPF(M.cdCPF) as cdCPF, to_char(M.dtLimite, 'DD/MM/YYYY') as Data"
        " from cntContrato C join vwPessoa P on P.idPessoa = C.idPessoa"
        " join anMargemConsignado M on trim(M.cdCPF) = trim(P.cdCPF)"
        " where M.flAtivo and localtimestamp between M.dtRegistro and M.dtLimite + interval '1 day'"
        " and C.idContrato = :id and M.cdCPF = :cpf"
        " order by M.dtRegistro desc, M.idMargem desc"));
    q.bind(QStringLiteral("id"), idContrato);
    // Just the surrounding spaces are removed, so the caller must pass the CPF with the same
    // punctuation, or lack of it, as anMargemConsignado stores. The cdCPF returned has gone
    // through formatarCPF and may not match if passed back in here.
    q.bind(QStringLiteral("cpf"), cpf.trimmed());
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    MargemConsignado m;
    m.idContrato = q.fieldByName(QStringLiteral("idContrato")).asInteger();
    m.nmPessoa = q.fieldByName(QStringLiteral("nmPessoa")).asString();
    m.vlMargem = util::Dinheiro::deVariant(q.fieldByName(QStringLiteral("vlMargem")).value());
    m.cdCPF = q.fieldByName(QStringLiteral("cdCPF")).asString();
    m.Data = q.fieldByName(QStringLiteral("Data")).asString();
    return m;
}

// Accepts the CPF as LeMargemConsignado returns it and strips the punctuation before recording:
// "000.000.000-00" is sent as "00000000000".
void RegistraLeituraConsignado(const TSessaoUsuario &sessao, int idContrato, const QString &cpf, util::Dinheiro vlMargem)
{
    QString digitos = cpf;
    digitos.remove(QLatin1Char('.')).remove(QLatin1Char('-'));
    db::executaProc(QStringLiteral("SPIanConsigadoLeitura"),
                    {{QStringLiteral("dtLeitura"), sessao.DataServidor()},
                     {QStringLiteral("idUsuarioLer"), sessao.idUsuario},
                     {QStringLiteral("idContrato"), idContrato},
                     {QStringLiteral("cdCPF"), digitos.trimmed()},
                     {QStringLiteral("vlMargem"), vlMargem.paraVariant()},
                     {QStringLiteral("idMensagemLida"), QVariant(), db::ParamDir::Out}});
}

// Runs one select for the holder and one for the dependants, built from the same column and
// condition texts. Age and birthday month are computed from `hoje`, not from the database clock,
// so the caller decides the reference day. A person who is both holder and dependant appears
// twice, because union all removes nothing.
QList<PessoaProximaDeBeneficio> LePessoasProximasDeBeneficio(int idContrato, const QDate &hoje)
{
    // Both parts share the columns and the conditions; only the person's source and relation differ.
    const QString colunas = QStringLiteral(
        "P.idPessoa, P.nmPessoa, %1 as Relacao, %2 as sqDependente, to_char(P.dtNascimento, 'DD/MM/YYYY') as dtNascimento,"
        " fnCalculaIdade(P.dtNascimento, :hoje) as Idade,"
        " case when coalesce(P.cdTelefones, '') = '' and coalesce(P.cdFoneSMS, '') = '' then 'ATUALIZAR TELEFONE'"
        " else coalesce(P.cdTelefones, '') || ' | ' || coalesce(P.cdFoneSMS, '') end as cdTelefones,"
        " PR.nmProfissao,"
        " case when not coalesce(P.flMasculino, false) and P.idProfissao = 4 and fnCalculaIdade(P.dtNascimento, :hoje) = 54"
        " then 'Aposentadoria Rural'"
        " when coalesce(P.flMasculino, false) and P.idProfissao = 4 and fnCalculaIdade(P.dtNascimento, :hoje) = 59"
        " then 'Aposentadoria Rural'"
        " else 'Aposentadoria ou Benefício' end as Tipo");
    // The age tests for idProfissao 4 (54 for women, 59 for men) also appear in the Tipo column
    // above, and the two must change together or the label will disagree with the selection. The
    // other ages are 61 for women and 64 for everybody. A null flMasculino is treated as not male.
    // The months wrap at year end: with `hoje` on 15 December, birthdays in December and January
    // qualify. Adding a month to 31 January gives the last day of February, so no month is
    // skipped.
    const QString condicoes = QStringLiteral(
        " and coalesce(PF.flAposentado, false) = false and P.dtFalecimento is null"
        " and extract(month from P.dtNascimento) in (extract(month from cast(:hoje as date)),"
        " extract(month from (cast(:hoje as date) + interval '1 month')))"
        " and ((not coalesce(P.flMasculino, false) and P.idProfissao = 4 and fnCalculaIdade(P.dtNascimento, :hoje) = 54)"
        " or (coalesce(P.flMasculino, false) and P.idProfissao = 4 and fnCalculaIdade(P.dtNascimento, :hoje) = 59)"
        " or (not coalesce(P.flMasculino, false) and fnCalculaIdade(P.dtNascimento, :hoje) = 61)"
        " or fnCalculaIdade(P.dtNascimento, :hoje) = 64)");
    // The placeholders %1 and %2 in the columns receive the relation and the sequence number. The
    // holder gets 0, which the final order by uses to place it ahead of dependants numbered from
    // 1. The left joins keep people with no tbgPessoaFisica or profession row, and the coalesce
    // then counts them as not retired. A dependant without a matching kinship is left out by the
    // inner join.
    const QString sql =
        QStringLiteral("select ") + colunas.arg(QStringLiteral("'Titular'::text"), QStringLiteral("0"))
        + QStringLiteral(" from cntContrato C join vwPessoa P on P.idPessoa = C.idPessoa and P.flPessoaFisica"
                         " left join tbgPessoaFisica PF on PF.idPessoa = P.idPessoa"
                         " left join tbgProfissao PR on PR.idProfissao = P.idProfissao"
                         " where C.idContrato = :id")
        + condicoes + QStringLiteral(" union all select ")
        + colunas.arg(QStringLiteral("PA.dsParentesco::text"), QStringLiteral("D.sqDependente"))
        + QStringLiteral(" from cntDependente D join vwPessoa P on P.idPessoa = D.idPessoa"
                         " join tbgParentesco PA on PA.idParentesco = D.idParentesco"
                         " left join tbgPessoaFisica PF on PF.idPessoa = P.idPessoa"
                         " left join tbgProfissao PR on PR.idProfissao = P.idProfissao"
                         " where D.idContrato = :id")
        + condicoes + QStringLiteral(" order by sqDependente, nmPessoa");
    db::Query q;
    q.setCommandTimeout(0);
    q.setSQL(sql);
    q.bind(QStringLiteral("id"), idContrato);
    q.bind(QStringLiteral("hoje"), hoje);
    q.open();
    QList<PessoaProximaDeBeneficio> r;
    for (q.first(); !q.eof(); q.next()) {
        PessoaProximaDeBeneficio p;
        p.idPessoa = q.fieldByName(QStringLiteral("idPessoa")).asInteger();
        p.nmPessoa = q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
        p.Relacao = q.fieldByName(QStringLiteral("Relacao")).asString().trimmed();
        p.sqDependente = q.fieldByName(QStringLiteral("sqDependente")).asInteger();
        p.dtNascimento = q.fieldByName(QStringLiteral("dtNascimento")).asString().trimmed();
        p.Idade = q.fieldByName(QStringLiteral("Idade")).asInteger();
        p.cdTelefones = q.fieldByName(QStringLiteral("cdTelefones")).asString().trimmed();
        p.nmProfissao = q.fieldByName(QStringLiteral("nmProfissao")).asString().trimmed();
        p.Tipo = q.fieldByName(QStringLiteral("Tipo")).asString().trimmed();
        r.push_back(p);
    }
    return r;
}

QString CabecalhoDoContrato(int idContrato)
{
    const QVariantMap p{{QStringLiteral("id"), idContrato}};
    const QString cd = db::Volte(QStringLiteral("select cdContrato from cntContrato where idContrato = :id"),
                                 QStringLiteral("cdContrato"), p)
                           .toString();
    const QString titular = db::Volte(QStringLiteral("select P.nmPessoa from tbgPessoa P join cntContrato C on C.idPessoa = P.idPessoa"
                                                     " where C.idContrato = :id"),
                                      QStringLiteral("nmPessoa"), p)
                                .toString()
                                .trimmed();
    return QStringLiteral("Contrato: ") + cd + QStringLiteral("  |  Titular: ") + titular;
}

// The calls go through `acao` rather than db::executaProc so that they belong to the same action,
// and a failure on the third person also undoes the first two. An empty list calls no procedure.
void MarcaAposentados(const TSessaoUsuario &sessao, const QList<int> &pessoas, bool flAposentado)
{
    TAcao::Executa([&](TAcao &acao) {
        for (int idPessoa : pessoas)
            acao.proc(QStringLiteral("SPUtbgPessoaFisicaBPC"), {{QStringLiteral("idPessoa"), idPessoa},
                                                                {QStringLiteral("flAposentado"), flAposentado},
                                                                {QStringLiteral("idUsuario"), sessao.idUsuario}});
    });
}

// This procedure identifies the user by login name, unlike the others here, which take idUsuario.
// An empty text is sent as it is and not turned into null.
void AtualizaTelefonesBPC(const TSessaoUsuario &sessao, int idPessoa, const QString &cdTelefones)
{
    db::executaProc(QStringLiteral("SPUtbgPessoaBPCTelefones"),
                    {{QStringLiteral("idPessoa"), idPessoa},
                     {QStringLiteral("cdTelefones"), cdTelefones.trimmed()},
                     {QStringLiteral("nmUsuarioConectado"), sessao.nmLogin.trimmed()}});
}

// The left join keeps a delivery whose receiver is not found, and nmPessoa should then be expected
// to be empty. When two deliveries have the same dtEntregue, the higher idDocumentoEntregue wins.
std::optional<EntregaAnterior> UltimaEntregaDoDocumento(int idTipo, int idContrato)
{
    auto q = db::NovaQuery(QStringLiteral("select to_char(D.dtEntregue, 'DD/MM/YYYY') as dtGuia, P.nmPessoa"
                                          " from cntDocumentosEntregues D left join vwPessoa P on P.idPessoa = D.idPessoaRecebeu"
                                          " where D.idTipo = :tipo and D.idContrato = :contrato"
                                          " order by D.dtEntregue desc, D.idDocumentoEntregue desc limit 1"),
                           nullptr, {{QStringLiteral("tipo"), idTipo}, {QStringLiteral("contrato"), idContrato}});
    if (q->isEmpty())
        return std::nullopt;
    return EntregaAnterior{q->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed(),
                           q->fieldByName(QStringLiteral("dtGuia")).asString()};
}

QString PerguntaEntregaRepetida(const EntregaAnterior &e)
{
    return QStringLiteral("Documento entregue a ") + e.nmPessoa + QStringLiteral(" no dia ") + e.dtGuia
           + QStringLiteral(".\nDeseja entregar novamente o mesmo documento?");
}

// The new id comes back through the output parameter idDocumentoEntregue, and the comment text is
// the fixed kComentarioEntrega. idPessoaRecebeu is sent unchanged, so a 0 is not converted to null
// as the keys in RegistraLeituraDoAviso are.
int RegistraEntregaDeDocumento(const TSessaoUsuario &sessao, int idTipo, int idPessoaRecebeu, int idContrato)
{
    const QVariantMap saida =
        db::executaProc(QStringLiteral("SPIcntDocumentosEntregues"),
                        {{QStringLiteral("idDocumentoEntregue"), QVariant(), db::ParamDir::Out},
                         {QStringLiteral("idTipo"), idTipo},
                         {QStringLiteral("dtEntregue"), sessao.DataServidor()},
                         {QStringLiteral("idUsuarioEntregou"), sessao.idUsuario},
                         {QStringLiteral("idPessoaRecebeu"), idPessoaRecebeu},
                         {QStringLiteral("idContrato"), idContrato},
                         {QStringLiteral("dsComentario"), QString::fromUtf8(kComentarioEntrega)}});
    const int id = saida.value(QStringLiteral("idDocumentoEntregue")).toInt();
    // A missing or null output value converts to 0, so this test also covers a procedure that ran
    // without error but gave no id. Callers can rely on a positive return.
    if (id <= 0)
        throw db::DbError(QStringLiteral("A entrega do documento não foi registrada."));
    return id;
}

QList<OpcaoDeEscolha> PessoasVivasDoContrato(int idContrato)
{
    return avisosBaixa::Opcoes(QStringLiteral("select P.idPessoa as id, P.nmPessoa as texto from vwPessoasdoContrato P"
                                              " where P.idContrato = :id and P.dtFalecimento is null order by P.nmPessoa"),
                               {{QStringLiteral("id"), idContrato}});
}

QList<OpcaoDeEscolha> TiposDeDocumentoAtivos()
{
    return avisosBaixa::Opcoes(QStringLiteral("select idTipo as id, nmDocumento as texto from cntTipoDocumentoEntregue"
                                              " where flAtivo order by nmDocumento"),
                               {});
}

// Looks the boleto up through the database function fnBoletoEmTela, which receives all three ids,
// and reads its first row. Amounts and the due date become display text here, so the struct is not
// meant for arithmetic: the numeric values are gone once it returns.
std::optional<DadosBoletoEmTela> LeBoletoEmTela(int idFatura, int idBoleto, int idBancoBoleto)
{
    auto q = db::NovaQuery(QStringLiteral("select cdReferencia, vlFatura, vlDocumento, BancoBoleto, cdCodBarras,"
                                          " dsLinhaDigitavel, dtVencimento from fnBoletoEmTela(:f, :b, :banco)"),
                           nullptr,
                           {{QStringLiteral("f"), idFatura}, {QStringLiteral("b"), idBoleto}, {QStringLiteral("banco"), idBancoBoleto}});
    if (q->isEmpty())
        return std::nullopt;
    DadosBoletoEmTela d;
    d.Banco = q->fieldByName(QStringLiteral("BancoBoleto")).asString().trimmed();
    d.Referencia = q->fieldByName(QStringLiteral("cdReferencia")).asString().trimmed();
    d.ValorFatura = util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlFatura")).value()).formatado();
    d.ValorBoleto = util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlDocumento")).value()).formatado();
    d.Vencimento = q->fieldByName(QStringLiteral("dtVencimento")).asDate().toString(QStringLiteral("dd/MM/yyyy"));
    d.LinhaDigitavel = q->fieldByName(QStringLiteral("dsLinhaDigitavel")).asString().trimmed();
    d.CodBarras = q->fieldByName(QStringLiteral("cdCodBarras")).asString().trimmed();
    return d;
}

} // namespace cashdesk
