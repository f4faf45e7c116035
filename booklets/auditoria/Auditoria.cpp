/*
 * Lists the invoices a user settled in a period, records or undoes their audit through stored
 * procedures, and keeps the in-memory index and totals that go with a list. The three listing
 * functions bind a common set of filters and turn their rows into LinhaAuditoria through one
 * reader. Such a list feeds IndiceAuditoria::monta, which stores positions, and Resumo::monta,
 * which adds up audited and unaudited amounts. The index must be rebuilt whenever the list is
 * reordered or replaced, whereas a single change of audit state can be carried into the totals
 * with Resumo::muda.
 */
#include "booklets/auditoria/Auditoria.h"

#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

namespace auditoria {

namespace {

// The separator keeps different pairs apart: "12" with "3" gives "12|3" and "1" with "23" gives
// "1|23". Both parts are trimmed, so padding from the database or from the caller does not prevent
// a match.
QString chaveDaLinha(const QString &cd, const QString &ref) { return cd.trimmed() + QLatin1Char('|') + ref.trimmed(); }

// The plan invoices a filter keeps: audited ones only when asked, the settling branch, monthly fees or
// cards, the payment period and the user who settled them (F the invoice).
const char *const kFiltroDoPlano =
    "(cast(:aud as boolean) or F.dtAuditada is null)"
    "   and (cast(:filial as integer) = 0 or F.idFilialBaixa = :filial)"
    "   and (not cast(:mens as boolean) or substr(F.cdReferencia, 1, 3) <> 'CRT')"
    "   and (cast(:mens as boolean) or not cast(:cart as boolean) or substr(F.cdReferencia, 1, 3) = 'CRT')"
    "   and F.dtPago >= :ini and F.dtPago < cast(:fim as date) + 1"
    "   and F.idPessoaBaixa = :usuario";

// The values both audits filter by: audited or not, the settling branch, the period and the user who settled.
void vinculaBaixasDoUsuario(db::Query &q, const FiltroAuditoria &f)
{
    q.bind(QStringLiteral("aud"), f.ExibeAuditados);
    // Zero means any branch; the user below has no such value, so a listing covers exactly one
    // settling user.
    q.bind(QStringLiteral("filial"), f.idFilial);
    q.bind(QStringLiteral("ini"), f.dtIni);
    // This is the last day wanted, not the day after. The SQL adds one day and compares with "less
    // than", so with 31/03 a payment made at 18:00 that day is still included.
    q.bind(QStringLiteral("fim"), f.dtFim);
    q.bind(QStringLiteral("usuario"), f.idUsuario);
}

// When both flags are set, monthly fees win: the first condition drops the 'CRT' references and
// the second is already satisfied by "mens". With neither set, both kinds pass.
void vinculaFiltroDoPlano(db::Query &q, const FiltroAuditoria &f)
{
    vinculaBaixasDoUsuario(q, f);
    q.bind(QStringLiteral("mens"), f.SomenteMensalidades);
    q.bind(QStringLiteral("cart"), f.SomenteCartoes);
}

// The code and group columns are parameters because the plan queries name them cdContrato and
// dsServico, and the cemetery view codigo and nmPlanoManutencao. The plan queries do not select
// nmPessoa, so their callers pass false for comCliente.
LinhaAuditoria linhaDe(const db::Query &q, const QString &colunaCodigo, const QString &colunaGrupo, bool comCliente)
{
    LinhaAuditoria l;
    l.idFatura = q.fieldByName(QStringLiteral("idFatura")).asInteger();
    l.cdContrato = q.fieldByName(colunaCodigo).asString().trimmed();
    l.cdReferencia = q.fieldByName(QStringLiteral("cdReferencia")).asString().trimmed();
    if (comCliente)
        l.nmPessoa = q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
    l.vlFatura = util::Dinheiro::deVariant(q.value(QStringLiteral("vlFatura")));
    l.dtVencimento = q.fieldByName(QStringLiteral("dtVencimento")).asDate();
    l.dtPago = q.fieldByName(QStringLiteral("dtPago")).asDateTime();
    // Kept separately so that a missing payment value can be told from a payment of zero; the
    // totals test this flag before using vlPago.
    l.temVlPago = !q.fieldByName(QStringLiteral("vlPago")).isNull();
    l.vlPago = util::Dinheiro::deVariant(q.value(QStringLiteral("vlPago")));
    l.dtAuditada = q.fieldByName(QStringLiteral("dtAuditada")).asDateTime();
    l.nmUsuarioAudita = q.fieldByName(QStringLiteral("nmUsuarioAudita")).asString().trimmed();
    l.grupo = q.fieldByName(colunaGrupo).asString().trimmed();
    return l;
}

} // namespace

// The group of each row is the invoice's service with the lowest idServico, joined to its price,
// so an invoice with several services is totalled under one of them only. The same service at two
// prices therefore forms two groups. The join with segUsuario leaves out invoices whose settling
// person has no user record.
QList<LinhaAuditoria> FaturasPlano(const FiltroAuditoria &f)
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select F.idFatura, C.cdContrato, F.cdReferencia, F.vlFatura, F.dtVencimento, F.vlPago, F.dtPago,"
        "       (select S.dsServico || '  -  ' || SF.vlServico::text from cntServicoFatura SF"
        "          join cntServico S on S.idServico = SF.idServico where SF.idFatura = F.idFatura"
        "         order by SF.idServico limit 1) as dsServico,"
        "       F.idPessoaBaixa, U.nmLogin, FL.nmFilial, P.nmPessoa as nmUsuario, F.dtAuditada,"
        "       (select PA.nmPessoa from tbgPessoa PA where PA.idPessoa = F.idUsuarioAudita) as nmUsuarioAudita"
        "  from vwFaturaComAcordo F"
        "  join cntContrato C on C.idContrato = F.idContrato"
        "  join segUsuario U on U.idPessoa = F.idPessoaBaixa"
        "  join tbgPessoa P on P.idPessoa = U.idPessoa"
        "  left join tbgFilial FL on FL.idFilial = U.idFilial"
        " where %1"
        " order by U.nmLogin, F.dtPago, C.cdContrato").arg(QLatin1String(kFiltroDoPlano)));
    vinculaFiltroDoPlano(q, f);
    q.open();
    QList<LinhaAuditoria> out;
    out.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next())
        out << linhaDe(q, QStringLiteral("cdContrato"), QStringLiteral("dsServico"), false);
    return out;
}

// Type 1 selects invoices of type 17, and type 2 those of type 14 that have an add-on sale. Any
// other value selects types 2 and 14 without an add-on, so no invoice appears under two types. The
// plan filter applies as well.
QList<LinhaAuditoria> FaturasDoContrato(const FiltroAuditoria &f, int idContrato, int tipo)
{
    // The add-on sales' table belongs to the back office and may not exist yet.
    const bool temAditivo =
        db::Volte(QStringLiteral("select to_regclass('cpdaditivo') is not null as tem"), QStringLiteral("tem"), {}, false)
            .toBool();
    // PostgreSQL rejects a statement that names an absent table even if that condition would never
    // be evaluated, so the test is replaced as text. With "false", type 2 finds nothing and the
    // default type keeps every invoice of types 2 and 14.
    const QString aditivo = temAditivo ? QStringLiteral("exists (select 1 from cpdAditivo A where A.idFatura = F.idFatura)")
                                       : QStringLiteral("false");
    db::Query q;
    q.setSQL(QStringLiteral(
        "select F.idFatura, C.cdContrato, F.cdReferencia, F.vlFatura, F.dtVencimento, F.vlPago, F.dtPago,"
        "       '' as dsServico, F.dtAuditada,"
        "       (select PA.nmPessoa from tbgPessoa PA where PA.idPessoa = F.idUsuarioAudita) as nmUsuarioAudita"
        "  from vwFaturaComAcordo F"
        "  join cntContrato C on C.idContrato = F.idContrato"
        "  join segUsuario U on U.idPessoa = F.idPessoaBaixa"
        " where C.idContrato = :contrato and %2"
        "   and case cast(:tipo as integer)"
        "         when 1 then F.idTipoFatura = 17"
        "         when 2 then F.idTipoFatura = 14 and %1"
        "         else F.idTipoFatura in (2, 14) and not %1"
        "       end"
        " order by U.nmLogin, F.dtPago, C.cdContrato").arg(aditivo, QLatin1String(kFiltroDoPlano)));
    q.bind(QStringLiteral("contrato"), idContrato);
    vinculaFiltroDoPlano(q, f);
    q.bind(QStringLiteral("tipo"), tipo);
    q.open();
    QList<LinhaAuditoria> out;
    for (q.first(); !q.eof(); q.next())
        out << linhaDe(q, QStringLiteral("cdContrato"), QStringLiteral("dsServico"), false);
    return out;
}

// Search type 1 keeps invoice type 10 and search type 2 keeps types 11 and 12; other values do not
// restrict the type. Zero switches off either branch filter.
QList<LinhaAuditoria> FaturasCemiterio(const FiltroAuditoria &f)
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select FC.* from vwFaturasCemiterio FC"
        " where (cast(:tipo as integer) <> 1 or FC.idTipoFatura = 10)"
        "   and (cast(:tipo as integer) <> 2 or FC.idTipoFatura in (11, 12))"
        "   and (cast(:aud as boolean) or FC.dtAuditada is null)"
        "   and (cast(:adm as integer) = 0 or FC.idFilialAdmBaixa = :adm)"
        "   and (cast(:filial as integer) = 0 or FC.idFilialBaixa = :filial)"
        "   and FC.dtPago >= :ini and FC.dtPago < cast(:fim as date) + 1"
        "   and FC.idPessoaBaixa = :usuario"
        "   and (coalesce(cast(:codigo as varchar), '') = '' or FC.codigo = :codigo)"
        " order by FC.nmLogin, FC.dtPago, FC.codigo"));
    vinculaBaixasDoUsuario(q, f);
    q.bind(QStringLiteral("tipo"), f.idTipoPesquisa);
    q.bind(QStringLiteral("adm"), f.idFilialAdministrativa);
    // A blank code lists all contracts; the coalesce in the SQL makes a null parameter count as
    // blank too.
    q.bind(QStringLiteral("codigo"), f.codigo.trimmed());
    q.open();
    QList<LinhaAuditoria> out;
    for (q.first(); !q.eof(); q.next())
        out << linhaDe(q, QStringLiteral("codigo"), QStringLiteral("nmPlanoManutencao"), true);
    return out;
}

// Sends the workstation's time but returns the time the procedure reports as recorded, which is
// the one to show. The result is an invalid date when the procedure gives none back.
QDateTime AuditaFatura(int idFatura)
{
    const QVariantMap r = db::executaProc(QStringLiteral("SPUcntFatura_Auditoria"),
                                          {{QStringLiteral("idFatura"), idFatura},
                                           {QStringLiteral("dtAuditada"), QDateTime::currentDateTime()},
                                           {QStringLiteral("idUsuarioAudita"), QVariant()},
                                           {QStringLiteral("nmLoginConectado"), QVariant()},
                                           {QStringLiteral("dtAuditadaGravada"), QVariant(), db::ParamDir::Out},
                                           {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    return r.value(QStringLiteral("dtAuditadaGravada")).toDateTime();
}

// Calls the same procedure as AuditaFatura with a null audit date. The null carries the date-time
// type, so the parameter keeps its type even without a value.
void DesfazAuditoria(int idFatura)
{
    db::executaProc(QStringLiteral("SPUcntFatura_Auditoria"),
                    {{QStringLiteral("idFatura"), idFatura},
                     {QStringLiteral("dtAuditada"), QVariant(QMetaType(QMetaType::QDateTime))},
                     {QStringLiteral("idUsuarioAudita"), QVariant()},
                     {QStringLiteral("nmLoginConectado"), QVariant()},
                     {QStringLiteral("dtAuditadaGravada"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

// Success is judged by the new occurrence's id: a null or absent output converts to 0 and returns
// false.
bool IncluiOcorrencia(int idFatura)
{
    const QVariantMap r = db::executaProc(QStringLiteral("SPIaudFaturaOcorrencia"),
                                          {{QStringLiteral("idFatura"), idFatura},
                                           {QStringLiteral("dsMotivo"), QVariant()},
                                           {QStringLiteral("idFaturaOcorrencia"), QVariant(), db::ParamDir::Out},
                                           {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    return r.value(QStringLiteral("idFaturaOcorrencia")).toInt() > 0;
}

// Works from the invoice id, so the caller need not keep the occurrence id, which IncluiOcorrencia
// does not return.
void RemoveOcorrencia(int idFatura)
{
    db::executaProc(QStringLiteral("SPDaudFaturaOcorrencia"),
                    {{QStringLiteral("idFatura"), idFatura}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

// Only the first row is read. The trimmed results can be passed to IndiceAuditoria::linhas to find
// the invoice in a loaded list.
bool FaturaDoBoleto(const QString &cdCodBarras, QString &cdContrato, QString &cdReferencia)
{
    auto q = db::NovaQuery(QStringLiteral("select cdContrato, cdReferencia from fnFaturaDoCodigoDeBarras(:cb)"), nullptr,
                           {{QStringLiteral("cb"), cdCodBarras}});
    if (q->isEmpty()) {
        // The outputs are cleared so that a code that is not found cannot leave the previous
        // invoice's values with the caller.
        cdContrato.clear();
        cdReferencia.clear();
        return false;
    }
    cdContrato = q->fieldByName(QStringLiteral("cdContrato")).asString().trimmed();
    cdReferencia = q->fieldByName(QStringLiteral("cdReferencia")).asString().trimmed();
    return true;
}

// Rows that share contract and reference are all kept, in list order: if rows 0 and 4 have the
// same key, the entry holds 0 and 4. Clearing first allows the index to be rebuilt on the same
// object.
void IndiceAuditoria::monta(const QList<LinhaAuditoria> &linhas)
{
    m_indice.clear();
    m_indice.reserve(linhas.size());
    for (int i = 0; i < linhas.size(); ++i)
        m_indice[chaveDaLinha(linhas[i].cdContrato, linhas[i].cdReferencia)].append(i);
}

QList<int> IndiceAuditoria::linhas(const QString &cdContrato, const QString &cdReferencia) const
{
    // An unknown key gives an empty list and adds no entry to the index.
    return m_indice.value(chaveDaLinha(cdContrato, cdReferencia));
}

// Case is ignored, so spellings that differ only in capitals share a group, which keeps the
// spelling met first. Returns -1 when there is none.
int Resumo::indice(const QString &grupo) const
{
    for (int i = 0; i < grupos.size(); ++i)
        if (grupos[i].grupo.compare(grupo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Groups appear in the order their first invoice does. Each invoice is added to one side of its
// group and to the same side of the total, so the groups always add up to the total.
void Resumo::monta(const QList<LinhaAuditoria> &linhas)
{
    grupos.clear();
    total = LinhaResumo{QStringLiteral("TOTAL"), 0, {}, 0, {}};
    for (const LinhaAuditoria &l : linhas) {
        int i = indice(l.grupo);
        if (i < 0) {
            grupos.append(LinhaResumo{l.grupo, 0, {}, 0, {}});
            i = grupos.size() - 1;
        }
        // The reference is taken only after a possible append, which may move the list's elements.
        LinhaResumo &g = grupos[i];
        // An invoice without a payment value still counts in the quantity but adds zero to the
        // amount.
        const util::Dinheiro v = l.temVlPago ? l.vlPago : util::Dinheiro();
        if (l.auditada()) {
            ++g.qtAuditadas;
            g.vlAuditadas += v;
            ++total.qtAuditadas;
            total.vlAuditadas += v;
        } else {
            ++g.qtNaoAuditadas;
            g.vlNaoAuditadas += v;
            ++total.qtNaoAuditadas;
            total.vlNaoAuditadas += v;
        }
    }
}

// Moves one already counted invoice to the other side and returns its group's position. The new
// state comes from the argument, not from the row, so call it once per actual change. For example,
// a group with 3 audited and 5 unaudited becomes 4 and 4 when one is audited, and a paid value of
// 40.00 moves with it.
int Resumo::muda(const LinhaAuditoria &l, bool auditadaAgora)
{
    int i = indice(l.grupo);
    if (i < 0) {
        grupos.append(LinhaResumo{l.grupo, 0, {}, 0, {}});
        i = grupos.size() - 1;
    }
    // Must follow the same rule as monta, or undoing an audit would subtract an amount that was
    // never added.
    const util::Dinheiro v = l.temVlPago ? l.vlPago : util::Dinheiro();
    const int s = auditadaAgora ? 1 : -1;
    // The group and the total get the same change, and the sum of both sides stays as it was.
    for (LinhaResumo *r : {&grupos[i], &total}) {
        r->qtAuditadas += s;
        r->vlAuditadas += v * s;
        r->qtNaoAuditadas -= s;
        r->vlNaoAuditadas -= v * s;
    }
    return i;
}

// Pads with spaces on the left to align amounts in fixed-width text: "12.50" becomes "12,50" after
// three spaces. Longer values are not cut and exceed the eight characters.
QString Valor8(util::Dinheiro v)
{
    return v.paraSql().replace(QLatin1Char('.'), QLatin1Char(',')).rightJustified(8, QLatin1Char(' '));
}

} // namespace auditoria
