/*
 * Prepares the listing of delivered documents, from the filter choices to the finished sheet. The
 * Sql functions return query text for the choice lists, and those that narrow by other lists do it
 * through array parameters the caller must bind. The chosen keys and dates then go in a
 * FiltroDocumentosEntregues to MontaConsultaDocumentosEntregues, which sets text and values on a
 * query without opening it. Once the caller has opened that query, PlanilhaDocumentosEntregues
 * walks it and writes the rows.
 */
#include "cashdesk/baixa/DocumentosEntregues.h"

#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/office/Exportacao.h"
#include "core/office/Planilha.h"

namespace cashdesk {

namespace documentosEntregues {

// " and <coluna> = any(:<nome>)" when there are keys; nothing otherwise.
QString Condicao(const QString &coluna, const QString &nome)
{
    // The text is the same with or without keys; the database decides, since an empty array makes
    // the first test true for every row. For F.idEmpresa and empresas it gives " and
    // (cardinality(:empresas::integer[]) = 0 or F.idEmpresa = any(:empresas::integer[]))". The
    // parameter must therefore always be bound, with an empty array for no narrowing: a null one
    // makes the whole test null and drops every row. It starts with "and", so the query needs a
    // where before it.
    return QStringLiteral(" and (cardinality(:%2::integer[]) = 0 or %1 = any(:%2::integer[]))").arg(coluna, nome);
}

} // namespace documentosEntregues

void MontaConsultaDocumentosEntregues(db::Query &q, const FiltroDocumentosEntregues &f)
{
    using documentosEntregues::Condicao;
    // The left joins to tbgPessoa keep deliveries that have no user or no receiving client; the
    // inner joins drop those without a document type, contract or branch.
    // PlanilhaDocumentosEntregues reads these columns by name, so an alias changed here must
    // change there too.
    QString sql = QStringLiteral(
        "select C.cdContrato, TD.nmDocumento, D.dtEntregue,"
        " coalesce(PU.nmPessoa, 'NÃO FOI INFORMADO!') as UsuarioEntregou, P.nmPessoa as PessoaRecebeu,"
        " D.nmOutraPessoaRecebeu, to_char(C.dtNovaAdesao, 'DD/MM/YYYY') as dtAdesao"
        " from cntDocumentosEntregues D"
        " left join tbgPessoa PU on PU.idPessoa = D.idUsuarioEntregou"
        " join cntTipoDocumentoEntregue TD on TD.idTipo = D.idTipo"
        " join vwContratoNovaAdesao C on C.idContrato = D.idContrato"
        " left join tbgPessoa P on P.idPessoa = D.idPessoaRecebeu"
        " join cntContrato CC on CC.idContrato = D.idContrato"
        " join tbgFilial F on F.idFilial = CC.idFilial"
        " where D.dtEntregue >= :ini and D.dtEntregue < :fimExclusivo");
    // The upper bound is the day after dtFim with a strict "<", so the whole last day counts: with
    // dtFim 31/01/2024 the bound is 2024-02-01, and a delivery on the 31st at 18:30 is listed.
    // Both dates are bound without a validity test, so the caller must supply them.
    QVariantMap params{{QStringLiteral("ini"), f.dtIni.toString(QStringLiteral("yyyy-MM-dd"))},
                       {QStringLiteral("fimExclusivo"), f.dtFim.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))}};
    // Each adhesion bound is added on its own, so the range may be open at either end. Once one is
    // set, contracts with a null dtNovaAdesao drop out.
    if (f.dtIniAdesao.isValid()) {
        sql += QStringLiteral(" and C.dtNovaAdesao >= :iniAdesao");
        params.insert(QStringLiteral("iniAdesao"), f.dtIniAdesao.toString(QStringLiteral("yyyy-MM-dd")));
    }
    if (f.dtFimAdesao.isValid()) {
        sql += QStringLiteral(" and C.dtNovaAdesao < :fimAdesao");
        params.insert(QStringLiteral("fimAdesao"), f.dtFimAdesao.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    }
    // Pairs each column with its parameter name and the filter list it takes keys from. The lists
    // are pointed at, not copied. Column and parameter names come only from these literals, while
    // the keys travel as bound values.
    const struct { const char *coluna; const char *nome; const QList<int> *chaves; } listas[] = {
        {"F.idEmpresa", "empresas", &f.empresas},
        {"F.idRegional", "regionais", &f.regionais},
        {"F.idFilialAdministrativa", "filiaisAdm", &f.filiaisAdm},
        {"F.idFilial", "filiais", &f.filiais},
        {"D.idTipo", "tipos", &f.tipos},
        {"D.idUsuarioEntregou", "usuarios", &f.usuarios},
    };
    for (const auto &l : listas) {
        // An empty list adds neither condition nor parameter, which keeps the SQL text and the
        // bound names in step.
        if (l.chaves->isEmpty())
            continue;
        sql += QStringLiteral(" and %1 = any(:%2::integer[])").arg(QLatin1String(l.coluna), QLatin1String(l.nome));
        params.insert(QString::fromLatin1(l.nome), db::ArrayDeChaves(*l.chaves));
    }
    sql += QStringLiteral(" order by C.cdContrato, TD.nmDocumento, D.dtEntregue");
    q.setSQL(sql);
    // The set of parameters varies with the filter, so values from an earlier use of q are cleared
    // before the new ones are bound.
    q.clearParams();
    q.bind(params);
}

QString SqlEmpresasDocumentos()
{
    // The join yields one row per branch and the group by folds them: a company with three
    // matching branches appears once, one with none not at all.
    return QStringLiteral("select E.idEmpresa as chave, E.nmRazaoSocial as texto from tbgEmpresa E"
                          " join tbgFilial F on F.idEmpresa = E.idEmpresa"
                          " where not E.flDesativado and F.idRamoDeAtividade = 1"
                          " group by E.idEmpresa, E.nmRazaoSocial order by E.nmRazaoSocial");
}

QString SqlRegionaisDocumentos()
{
    return QStringLiteral("select R.idRegional as chave, R.nmRegional as texto from tbgRegional R"
                          " join tbgFilial F on F.idRegional = R.idRegional"
                          " where not R.flDesativada and F.idRamoDeAtividade = 1")
           + documentosEntregues::Condicao(QStringLiteral("F.idEmpresa"), QStringLiteral("empresas"))
           + QStringLiteral(" group by R.idRegional, R.nmRegional order by R.nmRegional");
}

QString SqlFiliaisAdmDocumentos()
{
    using documentosEntregues::Condicao;
    return QStringLiteral("select FA.idFilialAdministrativa as chave, FA.nmFilialAdministrativa as texto"
                          " from tbgFilialAdministrativa FA join tbgFilial F on F.idFilialAdministrativa = FA.idFilialAdministrativa"
                          " where F.idRamoDeAtividade = 1")
           + Condicao(QStringLiteral("F.idEmpresa"), QStringLiteral("empresas"))
           + Condicao(QStringLiteral("F.idRegional"), QStringLiteral("regionais"))
           + QStringLiteral(" group by FA.idFilialAdministrativa, FA.nmFilialAdministrativa order by FA.nmFilialAdministrativa");
}

QString SqlFiliaisDocumentos()
{
    using documentosEntregues::Condicao;
    return QStringLiteral("select F.idFilial as chave, F.nmFilial as texto from tbgFilial F where F.idRamoDeAtividade = 1")
           + Condicao(QStringLiteral("F.idEmpresa"), QStringLiteral("empresas"))
           + Condicao(QStringLiteral("F.idRegional"), QStringLiteral("regionais"))
           + Condicao(QStringLiteral("F.idFilialAdministrativa"), QStringLiteral("filiaisAdm"))
           + QStringLiteral(" order by F.nmFilial");
}

QString SqlTiposDocumentos()
{
    return QStringLiteral("select idTipo as chave, nmDocumento as texto from cntTipoDocumentoEntregue"
                          " where flAtivo order by nmDocumento");
}

QString SqlUsuariosDocumentos()
{
    using documentosEntregues::Condicao;
    // The left join keeps users without a branch while no keys are bound; any key on F or
    // U.idFilial excludes them, because their null never matches.
    return QStringLiteral("select U.idPessoa as chave, trim(U.nmLogin) || ' - ' || trim(P.nmPessoa) as texto"
                          " from segUsuario U join tbgPessoa P on P.idPessoa = U.idPessoa"
                          " left join tbgFilial F on F.idFilial = U.idFilial"
                          " where U.dtInativo is null")
           + Condicao(QStringLiteral("F.idEmpresa"), QStringLiteral("empresas"))
           + Condicao(QStringLiteral("F.idRegional"), QStringLiteral("regionais"))
           + Condicao(QStringLiteral("F.idFilialAdministrativa"), QStringLiteral("filiaisAdm"))
           + Condicao(QStringLiteral("U.idFilial"), QStringLiteral("filiais"))
           + QStringLiteral(" order by U.nmLogin");
}

QString PeriodoDocumentosEntregues(const QDate &ini, const QDate &fim)
{
    return QStringLiteral("Documentos Entregues de ") + ini.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" até ")
           + fim.toString(QStringLiteral("dd/MM/yyyy"));
}

office::Planilha *PlanilhaDocumentosEntregues(office::PastaDeTrabalho &pasta, const QString &periodo, db::Query &q,
                                             const QColor &corDoSistema)
{
    office::Planilha *p = pasta.adicionaPlanilha(QStringLiteral("Listagem"));
    p->setTamanhoPapel(9);   // A4
    // Sets font and left alignment on a cell. A tamanho of 0 keeps the size it already has, and
    // negrito can only add bold, so passing false leaves a bold header bold.
    auto estilo = [p](int linha, int coluna, int tamanho, bool negrito) {
        p->alteraEstilo(linha, coluna, [&](office::EstiloCelula &e) {
            e.fonte = QStringLiteral("Tahoma");
            e.alinhamento = office::EstiloCelula::Esquerda;
            if (tamanho > 0)
                e.tamanhoFonte = tamanho;
            e.negrito = e.negrito || negrito;
        });
    };
    p->escreve(2, 1, QStringLiteral("Documentos Entregues"));
    estilo(2, 1, 12, true);
    p->escreve(4, 1, periodo);
    estilo(4, 1, 8, true);

    const QStringList cabecalho{QStringLiteral("Contrato"), QStringLiteral("Adesão"), QStringLiteral("Tipo Documento"),
                                QStringLiteral("Data Entrega"), QStringLiteral("Usuário Entregou"),
                                QStringLiteral("Cliente Recebeu"), QStringLiteral("Outra Pessoa Recebeu")};
    for (int c = 0; c < cabecalho.size(); ++c) {
        office::AddCabecalhoExcel(6, c + 1, cabecalho[c], p, Qt::white, corDoSistema, false, 10, true, false);
        // Runs after the cell is written, so that its font and alignment are the ones that remain.
        estilo(6, c + 1, 0, false);
    }
    // Data starts right below the header on row 6. The row number advances with the query, so
    // three records fill rows 7 to 9 and an empty result leaves just the headers.
    int linha = 7;
    for (q.first(); !q.eof(); q.next(), ++linha) {
        // The order must match cabecalho, since the position alone picks the column. A new column
        // also means raising the 7 in the loop below.
        const QVariant valores[] = {
            q.fieldByName(QStringLiteral("cdContrato")).asString().trimmed(),
            q.fieldByName(QStringLiteral("dtAdesao")).asString(),
            q.fieldByName(QStringLiteral("nmDocumento")).asString().trimmed(),
            q.fieldByName(QStringLiteral("dtEntregue")).asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")),
            q.fieldByName(QStringLiteral("UsuarioEntregou")).asString().trimmed(),
            q.fieldByName(QStringLiteral("PessoaRecebeu")).asString().trimmed(),
            q.fieldByName(QStringLiteral("nmOutraPessoaRecebeu")).asString().trimmed(),
        };
        for (int c = 0; c < 7; ++c) {
            office::AddConteudoExcel(linha, c + 1, valores[c], false, p, c == 1 || c == 3, false);
            estilo(linha, c + 1, 0, false);
        }
    }
    // Comes after the last row so the widths take all the written text into account.
    p->autoAjustarColunas();
    return p;
}

} // namespace cashdesk
