/*
 * Feeds a screen that follows up generated PDF files: default filter values, the choices of each
 * filter level, the report query and its spreadsheet. The list queries return id and texto, and
 * each lower level is narrowed by the keys chosen above it. MontaRelatorioArquivosPDF turns the
 * filters into SQL with bound values and leaves the query open; MontaPlanilhaArquivosPDF then
 * reads that query by column name, so the aliases in the SQL and the names read there must change
 * together.
 */
#include "billing/lancamento/AcompanhaArquivosPDF.h"

#include "core/ServicosPrograma.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/office/Planilha.h"

#include <stdexcept>

namespace billing {

namespace {

// " and <coluna> = any(...)" for a level with a filter.
void FiltroDeChaves(QString &sql, QVariantMap &p, const QString &coluna, const QString &nome, const QList<int> &chaves)
{
    // An empty list means no restriction. It has to add no condition at all, since "= any" over an
    // empty array would match no row.
    if (chaves.isEmpty())
        return;
    // nome is both the map key and the placeholder, so it must be unique within one statement.
    // Only the keys are bound; coluna and nome go into the SQL text as they are, so callers pass
    // literals. The text starts with " and ", so the statement must already have a where clause.
    p[nome] = db::ArrayDeChaves(chaves);
    sql += QStringLiteral(" and %1 = any(cast(:%2 as integer[]))").arg(coluna, nome);
}

// The outer parentheses let the report put "not" in front and negate both tests together. It
// relies on the alias AC of the surrounding query, and serves the flPDFGerado column as well as
// the filter, so the two agree.
const char *const kTemPDF =
    "(exists (select 1 from cntContratoPDFGerado X where X.idArquivo = AC.idArquivo)"
    " or exists (select 1 from cmtContratoPDFGerado Y where Y.idArquivo = AC.idArquivo))";

} // namespace

QDate GeracaoMinimaPadrao(int AnoServidor) { return QDate(AnoServidor, 9, 1); }

QString CompetenciaPadrao(int AnoServidor) { return QString::number(AnoServidor + 1); }

QStringList CompetenciasArquivosPDF(int AnoServidor)
{
    QStringList out{QStringLiteral("TODAS")};
    // Server year 2025 gives 2017 to 2028, and 2027 gives 2017 to 2029. Going two years ahead
    // keeps the default of CompetenciaPadrao, one year ahead, in the list.
    for (int a = 2017; a <= qMax(2028, AnoServidor + 2); ++a)
        out << QString::number(a);
    return out;
}

std::unique_ptr<db::Query> EmpresasArquivosPDF(db::Connection *c)
{
    // In SQL a null operand makes the whole concatenation null, so without the coalesce a company
    // with no cdCNPJBasico would have no text.
    return db::NovaQuery(QStringLiteral(
        "select idEmpresa as id, trim(nmRazaoSocial) || '  (' || coalesce(cdCNPJBasico, '') || ')' as texto"
        "  from tbgEmpresa where not flDesativado order by nmRazaoSocial"), c);
}

std::unique_ptr<db::Query> RegionaisArquivosPDF(const QList<int> &empresas, db::Connection *c)
{
    // The join yields a regional once per branch, hence the distinct. Companies are matched on the
    // branch, so a regional appears when at least one active branch of it belongs to a chosen
    // company.
    QString sql = QStringLiteral("select distinct R.idRegional as id, R.nmRegional as texto from tbgRegional R"
                                 " join tbgFilial F on F.idRegional = R.idRegional"
                                 " where not F.flDesativada and not R.flDesativada");
    QVariantMap p;
    FiltroDeChaves(sql, p, QStringLiteral("F.idEmpresa"), QStringLiteral("empresas"), empresas);
    return db::NovaQuery(sql + QStringLiteral(" order by R.nmRegional"), c, p);
}

std::unique_ptr<db::Query> FiliaisAdmArquivosPDF(const QList<int> &empresas, const QList<int> &regionais,
                                                 db::Connection *c)
{
    QString sql = QStringLiteral("select idFilialAdministrativa as id, nmFilialAdministrativa as texto"
                                 " from tbgFilialAdministrativa where not flDesativada");
    QVariantMap p;
    FiltroDeChaves(sql, p, QStringLiteral("idEmpresa"), QStringLiteral("empresas"), empresas);
    FiltroDeChaves(sql, p, QStringLiteral("idRegional"), QStringLiteral("regionais"), regionais);
    return db::NovaQuery(sql + QStringLiteral(" order by nmFilialAdministrativa"), c, p);
}

std::unique_ptr<db::Query> FiliaisArquivosPDF(const QList<int> &empresas, const QList<int> &regionais,
                                              const QList<int> &filiaisAdm, db::Connection *c)
{
    // "where true" gives the filters below a clause to extend, as each begins with " and " and may
    // be absent.
    QString sql = QStringLiteral("select idFilial as id, nmFilial as texto from tbgFilial where true");
    QVariantMap p;
    FiltroDeChaves(sql, p, QStringLiteral("idEmpresa"), QStringLiteral("empresas"), empresas);
    FiltroDeChaves(sql, p, QStringLiteral("idRegional"), QStringLiteral("regionais"), regionais);
    FiltroDeChaves(sql, p, QStringLiteral("idFilialAdministrativa"), QStringLiteral("filiaisAdm"), filiaisAdm);
    return db::NovaQuery(sql + QStringLiteral(" order by nmFilial"), c, p);
}

void MontaRelatorioArquivosPDF(const FiltrosArquivosPDF &f, db::Query &q)
{
    // This check and the number checks below throw before q is touched, so a bad filter leaves its
    // previous SQL and result as they were.
    if (!f.GeracaoMinima.isValid())
        throw std::invalid_argument("A data de Geração Mínima é inválida!");
    QVariantMap p;
    // The lateral subquery counts the distinct contracts of each file. The prefixes keep the two
    // sources apart: invoices with F.idContrato 15, 15 and one reaching contract 15 through
    // cmtCarne give P15, P15 and C15, a count of 2. An invoice with neither contract yields null,
    // which count skips, and the left join on true keeps files without invoices in the report.
    QString sql = QStringLiteral(
        "select AC.*, RG.nmRegional, FA.nmFilialAdministrativa, FL.nmFilial, FA.idEmpresa, FA.idRegional,"
        "       FL.idFilialAdministrativa, EM.nmRazaoSocial, AC.dtGeracao::date as DataGeracao,"
        "       %1 as flPDFGerado, coalesce(Q.qtd, 0)::integer as QtdContratosArquivo"
        "  from cntArquivoCarne AC"
        "  join tbgFilial FL on FL.idFilial = AC.idFilial"
        "  join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = FL.idFilialAdministrativa"
        "  join tbgRegional RG on RG.idRegional = FA.idRegional"
        "  join tbgEmpresa EM on EM.idEmpresa = FA.idEmpresa"
        "  left join lateral (select count(distinct case when F.idContrato is not null then 'P' || F.idContrato"
        "                                               when CA.idContrato is not null then 'C' || CA.idContrato end) as qtd"
        "                       from cntFatura F"
        "                       left join cmtFaturaCarne FC on FC.idFatura = F.idFatura"
        "                       left join cmtCarne CA on CA.idCarne = FC.idCarne"
        "                      where F.idArquivo = AC.idArquivo) Q on true"
        " where AC.dtGeracao >= :geracao").arg(QLatin1String(kTemPDF));
    p[QStringLiteral("geracao")] = f.GeracaoMinima;
    FiltroDeChaves(sql, p, QStringLiteral("FA.idEmpresa"), QStringLiteral("empresas"), f.Empresas);
    FiltroDeChaves(sql, p, QStringLiteral("FA.idRegional"), QStringLiteral("regionais"), f.Regionais);
    FiltroDeChaves(sql, p, QStringLiteral("FA.idFilialAdministrativa"), QStringLiteral("filiaisAdm"), f.FiliaisAdm);
    FiltroDeChaves(sql, p, QStringLiteral("FL.idFilial"), QStringLiteral("filiais"), f.Filiais);
    // The comparison is exact: "TODAS" here but "Todas" for Remessa further down. Any other
    // spelling is parsed as a number and throws.
    if (f.Competencia != QStringLiteral("TODAS")) {
        bool ok = false;
        p[QStringLiteral("competencia")] = f.Competencia.toInt(&ok);
        if (!ok)
            throw std::invalid_argument("Competência inválida.");
        sql += QStringLiteral(" and AC.nnAnoCompetencia = :competencia");
    }
    // A value other than "Não" or "Sim" adds no condition, so both kinds are listed; the PDFGerado
    // filter works the same way.
    if (f.Impresso == QStringLiteral("Não"))
        sql += QStringLiteral(" and not AC.flImpresso");
    else if (f.Impresso == QStringLiteral("Sim"))
        sql += QStringLiteral(" and AC.flImpresso");
    if (f.Remessa != QStringLiteral("Todas")) {
        bool ok = false;
        p[QStringLiteral("remessa")] = f.Remessa.toInt(&ok);
        if (!ok)
            throw std::invalid_argument("Remessa inválida.");
        sql += QStringLiteral(" and AC.nnRemessa = :remessa");
    }
    if (f.PDFGerado == QStringLiteral("Não"))
        sql += QStringLiteral(" and not ") + QLatin1String(kTemPDF);
    else if (f.PDFGerado == QStringLiteral("Sim"))
        sql += QStringLiteral(" and ") + QLatin1String(kTemPDF);
    // A where clause cannot see the alias QtdContratosArquivo, so the expression is repeated and
    // must stay equal to the one in the select list.
    if (f.QtdContratos == QStringLiteral("> 0"))
        sql += QStringLiteral(" and coalesce(Q.qtd, 0) > 0");
    else if (f.QtdContratos == QStringLiteral("= 0"))
        sql += QStringLiteral(" and coalesce(Q.qtd, 0) = 0");
    sql += QStringLiteral(" order by AC.nnAnoCompetencia, RG.nmRegional, FA.nmFilialAdministrativa, FL.nmFilial,"
                          " AC.nmArquivo");
    // Old parameters are cleared because a filter used in the previous run may be absent from this
    // text. The diagnostic comes after the bind, so it receives the query with its values, and
    // before the open, so it is done even when the open fails.
    q.close();
    q.setSQL(sql);
    q.clearParams();
    q.bind(p);
    SalvaDiagnosticoSQL(q, QStringLiteral("AcompanhaArquivosPDFGrafica.sql"));
    q.open();
}

void MontaPlanilhaArquivosPDF(db::Query &q, const QString &competencia, const QString &remessa,
                              office::PastaDeTrabalho &pasta)
{
    office::Planilha *s = pasta.adicionaPlanilha(QStringLiteral("Arquivos PDF"));
    s->setTamanhoPapel(9);
    auto titulo = [&](int linha, const QString &texto, int tamanho) {
        s->escreve(linha, 1, texto);
        s->alteraEstilo(linha, 1, [tamanho](office::EstiloCelula &e) {
            e.tamanhoFonte = tamanho;
            e.negrito = true;
            e.fonte = QStringLiteral("Tahoma");
        });
    };
    titulo(1, QStringLiteral("Acompanha Arquivos PDF Gráfica"), 14);
    titulo(2, QStringLiteral("Competência: ") + competencia, 11);
    titulo(3, QStringLiteral("Remessa: ") + remessa, 11);
    // The order here must match that of valores below, which fills the columns by position;
    // alinhamento and the date format also depend on it.
    const QStringList cab{QStringLiteral("EMPRESA"), QStringLiteral("REGIONAL"), QStringLiteral("FILIAL ADM"),
                          QStringLiteral("FILIAL"), QStringLiteral("ARQUIVO"), QStringLiteral("COMPETÊNCIA"),
                          QStringLiteral("REMESSA"), QStringLiteral("CONTRATOS"), QStringLiteral("DT. GERAÇÃO"),
                          QStringLiteral("PDF GERADO"), QStringLiteral("IMPRESSO")};
    // Takes the sheet's column number, counted from 1, while the loops count from 0 and pass c +
    // 1.
    auto alinhamento = [](int coluna) {
        return coluna == 7 || coluna == 9 ? office::EstiloCelula::Direita : office::EstiloCelula::Esquerda;
    };
    for (int c = 0; c < cab.size(); ++c) {
        s->escreve(4, c + 1, cab.at(c));
        s->alteraEstilo(4, c + 1, [&](office::EstiloCelula &e) {
            e.negrito = true;
            e.fonte = QStringLiteral("Tahoma");
            e.alinhamento = alinhamento(c + 1);
        });
    }
    // Rows 1 to 3 hold the titles and row 4 the headings. A query without rows leaves just those.
    int linha = 5;
    auto t = [&](const char *campo) { return q.fieldByName(QLatin1String(campo)).asString().trimmed(); };
    // Starts from the first record wherever q stands, and leaves it at the end.
    for (q.first(); !q.eof(); q.next(), ++linha) {
        // Year and remittance go out as trimmed text, while the contract count and the generation
        // date keep their own types so that the sheet can treat them as number and date.
        const QVariantList valores{
            t("nmRazaoSocial"), t("nmRegional"), t("nmFilialAdministrativa"), t("nmFilial"), t("nmArquivo"),
            t("nnAnoCompetencia"), t("nnRemessa"), q.fieldByName(QStringLiteral("QtdContratosArquivo")).asInteger(),
            q.fieldByName(QStringLiteral("DataGeracao")).value(),
            q.fieldByName(QStringLiteral("flPDFGerado")).asBoolean() ? QStringLiteral("SIM") : QStringLiteral("Não"),
            q.fieldByName(QStringLiteral("flImpresso")).asBoolean() ? QStringLiteral("SIM") : QStringLiteral("Não")};
        for (int c = 0; c < valores.size(); ++c) {
            s->escreve(linha, c + 1, valores.at(c));
            s->alteraEstilo(linha, c + 1, [&](office::EstiloCelula &e) {
                e.fonte = QStringLiteral("Tahoma");
                e.alinhamento = alinhamento(c + 1);
                // Index 8 is sheet column 9, the generation date, which is also one of the
                // right-aligned columns.
                if (c == 8)
                    e.formato = QStringLiteral("dd/mm/yyyy");
            });
        }
    }
    // Comes last because the widths depend on the cells already written.
    s->autoAjustarColunas();
}

} // namespace billing
