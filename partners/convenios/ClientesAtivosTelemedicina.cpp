/*
 * Produces a monthly report in two stages: a query listing the contract services that count as
 * active, and a worksheet filled from that open query. Small builders supply the SQL conditions
 * for visible branches and chosen keys, shared by the report and the lists of branches and
 * administrative branches. The report binds its own parameters, but the list functions return only
 * text, so whoever opens them has to bind every parameter named in it.
 */
#include "partners/convenios/ClientesAtivosTelemedicina.h"

#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/office/Exportacao.h"
#include "core/office/Planilha.h"
#include "partners/convenios/SVACompetencia.h"

#include <QStringList>

namespace conveniados {

namespace ativosTele {

// A branch the logged user sees: the user's own branch or one of the visibility list.
QString visivel(const char *coluna)
{
    // The column is pasted in at both places as text, not bound, so callers pass fixed column
    // names. The outer parentheses keep the "or" together when the fragment follows an "and".
    return QStringLiteral("(%1 = (select UL.idFilial from segUsuario UL where UL.idPessoa = :logado)"
                          " or exists (select 1 from segVisibilidadeFilial VL where VL.idUsuario = :logado and VL.idFilial = %1))")
        .arg(QLatin1String(coluna));
}

// " and <coluna> among the keys" unless the bound array is empty.
QString entre(const char *coluna, const char *parametro)
{
    // The fragment starts with " and ", so it must follow another condition. For "F.idFilial" and
    // "filiais" it tests the cardinality of :filiais first and then F.idFilial = any(:filiais),
    // both with the cast that gives the parameter its array type.
    return QStringLiteral(" and (cardinality(cast(:%2 as integer[])) = 0 or %1 = any(cast(:%2 as integer[])))")
        .arg(QLatin1String(coluna), QLatin1String(parametro));
}

} // namespace ativosTele

QDate InicioCompetencia(const QString &competencia)
{
    if (!CompetenciaValida(competencia))
        return {};
    // The parts are cut by position, which is why the text is validated first: "03/2024" gives
    // year 2024 and month 3, so 1 March 2024.
    return QDate(competencia.mid(3, 4).toInt(), competencia.left(2).toInt(), 1);
}

// For March 2024, d1 is 2024-03-01 and d2 is 2024-04-01. A fee due on 20 March and paid with a
// value on 5 April still counts as open, while one paid on 31 March does not. One open fee keeps
// the contract; two remove all its services, since the exclusion looks only at idContrato. Persons
// and registrations are counted in their own grouped subqueries before the join, so they cannot
// multiply each other, and the left joins with coalesce keep services without any as 0.
void AbreClientesAtivosTeleMedicina(db::Query &q, const FiltroClientesAtivosTeleMedicina &f)
{
    // Services adhered before the next month (d2) in the chosen visible branches; a contract leaves when it
    // has two or more monthly fees due before d2 and unpaid, or paid from d2 on with a value; lives are the
    // service's persons in the contract, registrations those not cancelled before the month (d1).
    const QString sql =
        QStringLiteral("with base as not materialized ("
                       " select SC.idContrato, SC.idServico, C.cdContrato, S.dsServico, F.nmFilial"
                       "   from cntServicoContrato SC"
                       "   join cntServico S on S.idServico = SC.idServico"
                       "   join cntContrato C on C.idContrato = SC.idContrato"
                       "   join tbgFilial F on F.idFilial = C.idFilial"
                       "  where S.flAcessoTeleMedicina and SC.dtAdesao < cast(:d2 as date) and ")
        + ativosTele::visivel("F.idFilial") + ativosTele::entre("F.idRegional", "regionais")
        + ativosTele::entre("F.idFilialAdministrativa", "filiaisAdm") + ativosTele::entre("F.idFilial", "filiais")
        + QStringLiteral("),"
                         " atrasados as ("
                         " select FT.idContrato from cntFatura FT"
                         "  where not FT.flExcluida and FT.idTipoFatura = 2 and FT.dtVencimento < cast(:d2 as date)"
                         "    and (FT.dtPago is null or (FT.dtPago >= cast(:d2 as date) and FT.vlPago > 0))"
                         "    and FT.idContrato in (select idContrato from base)"
                         "  group by FT.idContrato having count(*) > 1),"
                         " vidas as ("
                         " select V.idContrato, V.idServico, count(*) as qt from cntServicoCliente V"
                         "  where V.idContrato in (select idContrato from base) group by V.idContrato, V.idServico),"
                         " registros as ("
                         " select R.idContrato, R.idServico, count(*) as qt from tbgAssinaturaTopMed R"
                         "  where (R.dtCancelamento is null or R.dtCancelamento >= cast(:d1 as date))"
                         "    and R.idContrato in (select idContrato from base)"
                         "  group by R.idContrato, R.idServico)"
                         " select B.cdContrato, B.dsServico, B.nmFilial, coalesce(V.qt, 0) as QtdVida,"
                         "        coalesce(R.qt, 0) as QtdRegistro"
                         "   from base B"
                         "   left join vidas V on V.idContrato = B.idContrato and V.idServico = B.idServico"
                         "   left join registros R on R.idContrato = B.idContrato and R.idServico = B.idServico"
                         "  where not exists (select 1 from atrasados A where A.idContrato = B.idContrato)"
                         "  order by B.nmFilial, B.cdContrato, B.dsServico");
    // The query object belongs to the caller and may have been used before, so it is closed and
    // its old parameters are dropped before the new ones are bound.
    q.close();
    q.setSQL(sql);
    q.setModoRelatorio(true);
    q.clearParams();
    // The month borders come straight from competencia, which must be the first day of the month:
    // 15 March would move d2 to 15 April and let in fees due in early April.
    q.bind(QVariantMap{{QStringLiteral("d1"), f.competencia.toString(QStringLiteral("yyyy-MM-dd"))},
                       {QStringLiteral("d2"), f.competencia.addMonths(1).toString(QStringLiteral("yyyy-MM-dd"))},
                       {QStringLiteral("logado"), f.idUsuarioLogado},
                       {QStringLiteral("regionais"), db::ArrayDeChaves(f.regionais)},
                       {QStringLiteral("filiaisAdm"), db::ArrayDeChaves(f.filiaisAdm)},
                       {QStringLiteral("filiais"), db::ArrayDeChaves(f.filiais)}});
    q.open();
}

QString SqlRegionaisTeleMedicina()
{
    // Visibility comes from the view here, so :logado is the only parameter. The join yields a row
    // per branch, and the grouping reduces them to one per regional.
    return QStringLiteral("select V.idRegional as chave, trim(V.nmRegional) as texto from vwVisibilidadeFilialUsuario V"
                          " join tbgFilial F on F.idFilial = V.idFilial"
                          " where V.idUsuario = :logado and V.idRegional is not null and V.flRegionalDesativada = 0"
                          "   and F.idRamoDeAtividade = 1"
                          " group by V.idRegional, V.nmRegional order by trim(V.nmRegional)");
}

QString SqlFiliaisAdmTeleMedicina()
{
    // An administrative branch appears when at least one of its branches is active, visible and
    // within the ticked regionals; the grouping removes the repeats. Needs :logado and :regionais.
    return QStringLiteral("select FA.idFilialAdministrativa as chave, trim(FA.nmFilialAdministrativa) as texto"
                          " from tbgFilialAdministrativa FA join tbgFilial F on F.idFilialAdministrativa = FA.idFilialAdministrativa"
                          " where F.idRamoDeAtividade = 1 and not F.flDesativada and ")
           + ativosTele::visivel("F.idFilial") + ativosTele::entre("F.idRegional", "regionais")
           + QStringLiteral(" group by FA.idFilialAdministrativa, FA.nmFilialAdministrativa"
                            " order by trim(FA.nmFilialAdministrativa)");
}

QString SqlFiliaisTeleMedicina()
{
    // Each row is already one branch, so nothing is grouped. Needs :logado, :regionais and
    // :filiaisAdm, the last two bound as empty arrays when nothing is ticked.
    return QStringLiteral("select F.idFilial as chave, trim(F.nmFilial) as texto from tbgFilial F"
                          " where F.idRamoDeAtividade = 1 and not F.flDesativada and ")
           + ativosTele::visivel("F.idFilial") + ativosTele::entre("F.idRegional", "regionais")
           + ativosTele::entre("F.idFilialAdministrativa", "filiaisAdm")
           + QStringLiteral(" order by trim(F.nmFilial)");
}

// Headings and row values are separate lists matched by index, so a new column has to be added to
// both at the same place, and the total row's split between text and summed columns has to follow.
office::Planilha *MontaPlanilhaClientesAtivosTeleMedicina(office::PastaDeTrabalho &pasta, const QString &competencia,
                                                         db::Query &q, bool exibeQtdVida, const QColor &corSistema)
{
    office::Planilha *p = pasta.adicionaPlanilha(QStringLiteral("ClientesTeleMedicina"));
    p->setTamanhoPapel(9);   // A4
    // Every cell of the sheet in Tahoma, left aligned.
    auto tahoma = [p](int linha, int coluna) {
        p->alteraEstilo(linha, coluna, [](office::EstiloCelula &e) {
            e.fonte = QStringLiteral("Tahoma");
            e.alinhamento = office::EstiloCelula::Esquerda;
        });
    };
    const struct { int linha; QString texto; int tamanho; } titulos[] = {
        {2, QStringLiteral("TAVORO - ASSISTÊNCIA FAMILIAR LUMEIRA"), 14},
        {3, QStringLiteral("Relatório de Clientes Vitrela"), 10},
        {4, QStringLiteral("Competência: ") + competencia, 10},
    };
    for (const auto &t : titulos) {
        p->escreve(t.linha, 1, t.texto);
        p->alteraEstilo(t.linha, 1, [&t](office::EstiloCelula &e) {
            e.negrito = true;
            e.tamanhoFonte = t.tamanho;
        });
        tahoma(t.linha, 1);
    }

    QStringList cabecalho{QStringLiteral("Serviço"), QStringLiteral("Filial"), QStringLiteral("Contrato")};
    if (exibeQtdVida)
        cabecalho << QStringLiteral("Qtd Vidas");
    cabecalho << QStringLiteral("Qtd Registrados");
    // This is 5 with the lives column and 4 without, and it drives the heading, data and total
    // loops, so each row's valores must hold exactly that many entries.
    const int colunas = int(cabecalho.size());
    for (int c = 0; c < colunas; ++c) {
        office::AddCabecalhoExcel(6, c + 1, cabecalho[c], p, Qt::white, corSistema, false, 10, true, false);
        // Applied after the helper has written the cell, so this font and alignment have the last
        // word; the data and total rows do the same.
        tahoma(6, c + 1);
    }

    int linha = 7;
    // The row number advances together with the query, so after the loop linha is the first free
    // row, which the total takes.
    for (q.first(); !q.eof(); q.next(), ++linha) {
        QList<QVariant> valores{q.fieldByName(QStringLiteral("dsServico")).asString().trimmed(),
                                q.fieldByName(QStringLiteral("nmFilial")).asString().trimmed(),
                                q.fieldByName(QStringLiteral("cdContrato")).asString().trimmed()};
        // The counts go as numbers, so the sums of the total row add them.
        if (exibeQtdVida)
            valores << q.fieldByName(QStringLiteral("QtdVida")).asInteger();
        valores << q.fieldByName(QStringLiteral("QtdRegistro")).asInteger();
        for (int c = 0; c < colunas; ++c) {
            office::AddConteudoExcel(linha, c + 1, valores[c], false, p, false, false);
            tahoma(linha, c + 1);
        }
    }

    // The total row under the last data row; with no data rows a sum would reach the total cell itself,
    // so its totals are plain zeros.
    const int ultima = linha - 1;
    // Three data rows fill 7 to 9, so linha ends at 10, ultima is 9 and column 4 gets
    // "=SUM(D7:D9)" in row 10. Without rows linha stays 7 and ultima is 6, which selects the zero
    // branch.
    for (int c = 1; c <= colunas; ++c) {
        QVariant valor;
        bool formula = false;
        if (c == 1) {
            valor = QStringLiteral("TOTAL");
        } else if (c <= 3) {
            // The text columns have nothing to add up, but they still go through the footer helper
            // so the total row is styled across its whole width.
            valor = QString();
        } else if (ultima < 7) {
            valor = 0;
        } else {
            // Column 4 gives 'A' + 3, which is D. A single letter reaches up to column 26, and the
            // sheet has at most 5.
            const QString col(QChar(u'A' + c - 1));
            valor = QStringLiteral("=SUM(") + col + QStringLiteral("7:") + col + QString::number(ultima) + QLatin1Char(')');
            formula = true;
        }
        office::AddRodapeExcel(linha, c, valor, false, formula, p, Qt::white, corSistema);
        tahoma(linha, c);
    }
    // Runs last because the widths depend on the contents already written.
    p->autoAjustarColunas();
    return p;
}

} // namespace conveniados
