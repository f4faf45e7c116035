/*
 * Builds the statements of the payroll-loan reports and fills the spreadsheet of imported CPFs.
 * The queries are returned with their values bound and are not run here. They share the aliases U
 * and F and the visibility join from usuariosVisiveis, so a reader gets rows of users in branches
 * open to them. The pieces go in a fixed order: select and joins, the where with the period, the
 * optional filters, then grouping and sorting.
 */
#include "counterline/consignado/RelatoriosConsignado.h"

#include "core/office/Planilha.h"

namespace consignado {

namespace {

// Users U (vwUsuario) of the branches the reader sees, with their branch F.
QString usuariosVisiveis(const QString &colunaUsuario)
{
    // Any statement using this text must bind :sessao. These are inner joins, so a record whose
    // user has no visible branch disappears. They also rely on one visibility row per branch and
    // user: a duplicate would repeat lines and inflate the count in the summary.
    return QStringLiteral(" join vwUsuario U on U.idUsuario = %1"
                          " join tbgFilial F on F.idFilial = U.idFilial"
                          " join segVisibilidadeFilial VF on VF.idFilial = U.idFilial and VF.idUsuario = :sessao")
        .arg(colunaUsuario);
}

// Must run after the where clause is in the text and before the order by or group by, since the
// conditions it adds belong between them. `colunaUsuario` has to be the same column given to
// usuariosVisiveis, so that the user filter and the join speak of the same person.
void filtros(db::ConsultaMontada &c, const FiltroConsignado &f, const QString &colunaUsuario)
{
    c.valor(QStringLiteral("sessao"), f.idUsuarioSessao)
        .periodo(f.inicio, f.fim)
        .locais(f.idRegional, f.idFilialAdm, f.idFilial)
        .chave(colunaUsuario, QStringLiteral("usu"), f.idUsuario);
}

} // namespace

// An empty string means the period can be used. With both dates invalid, the message is about the
// start.
QString ValidaPeriodoConsignado(const FiltroConsignado &f)
{
    if (!f.inicio.isValid())
        return QStringLiteral("A Data Inicial digitada é inválida!");
    if (!f.fim.isValid())
        return QStringLiteral("A Data Final digitada é inválida!");
    return QString();
}

// The left join keeps readings that have no contract, with cdContrato null.
db::ConsultaMontada ConsultaNotificacoes(const FiltroConsignado &f)
{
    db::ConsultaMontada c(QStringLiteral("select F.nmFilial, U.nmUsuario, to_char(L.dtLeitura, 'DD/MM/YYYY') as Data,"
                                         " CT.cdContrato, formatarCPF(L.cdCPF) as cdCPF, L.vlMargem"
                                         " from anConsignadoLeitura L") +
                          usuariosVisiveis(QStringLiteral("L.idUsuarioLer")) +
                          QStringLiteral(" left join cntContrato CT on CT.idContrato = L.idContrato"
                                         " where L.dtLeitura >= :ini and L.dtLeitura < :fim"));
    filtros(c, f, QStringLiteral("L.idUsuarioLer"));
    // Sorts by the timestamp, not by the formatted text, in which 01/02 would come before 31/01.
    c.texto(QStringLiteral(" order by F.nmFilial, U.nmUsuario, L.dtLeitura"));
    return c;
}

// Counts the readings that ConsultaNotificacoes lists, one line per branch and user name. The join
// to tbgRegional is an inner one, so a branch must have its regional to be counted.
db::ConsultaMontada ConsultaResumoNotificacoes(const FiltroConsignado &f)
{
    db::ConsultaMontada c(QStringLiteral("select F.nmFilial, U.nmUsuario, count(*) as qtd from anConsignadoLeitura L") +
                          usuariosVisiveis(QStringLiteral("L.idUsuarioLer")) +
                          QStringLiteral(" join tbgRegional R on R.idRegional = F.idRegional"
                                         " where L.dtLeitura >= :ini and L.dtLeitura < :fim"));
    filtros(c, f, QStringLiteral("L.idUsuarioLer"));
    c.texto(QStringLiteral(" group by F.nmFilial, U.nmUsuario order by F.nmFilial, U.nmUsuario"));
    return c;
}

// Because the margin is a subquery, a loan keeps a single line however many margins its CPF has,
// and shows 0 when none is in force. The added day stretches the validity: a limit of the 10th at
// midnight holds until the 11th at midnight.
db::ConsultaMontada ConsultaEmprestimos(const FiltroConsignado &f)
{
    // The margin in force now: the latest record (registration, key), as the cash desk reads it.
    db::ConsultaMontada c(QStringLiteral(
        "select to_char(E.dtEmprestimo, 'DD/MM/YYYY') as dtEmprestimo, E.vlEmprestimo,"
        " to_char(E.dtRegistro, 'DD/MM/YYYY') as dtRegistro, U.nmUsuario, F.nmFilial, formatarCPF(E.cdCPF) as cdCPF,"
        " coalesce((select M.vlMargem from anMargemConsignado M where M.cdCPF = E.cdCPF and M.flAtivo"
        "   and localtimestamp between M.dtRegistro and M.dtLimite + interval '1 day'"
        "   order by M.dtRegistro desc, M.idMargem desc limit 1), 0) as vlMargem"
        " from anEmprestimoConsignado E") +
        usuariosVisiveis(QStringLiteral("E.idUsuarioRegistro")) +
        QStringLiteral(" where E.dtEmprestimo >= :ini and E.dtEmprestimo < :fim"));
    filtros(c, f, QStringLiteral("E.idUsuarioRegistro"));
    // The E. prefix matters: dtEmprestimo is also the alias of the formatted text, and the prefix
    // makes the sort use the stored date.
    c.texto(QStringLiteral(" order by F.nmFilial, U.nmUsuario, E.dtEmprestimo"));
    return c;
}

// "03/2024" becomes "01/03/2024" and so the first of March. Text such as "13/2024" gives an
// invalid date, which the caller must test before building a query with it.
QDate MesDeReferencia(const QString &mes)
{
    return QDate::fromString(QStringLiteral("01/") + mes.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// `mes` must be the first day of a month, as MesDeReferencia returns it. For March the range runs
// from 1 March up to but excluding 1 April, so a record late on the 31st is included.
db::ConsultaMontada ConsultaImportacaoCPF(int idUsuarioSessao, const QDate &mes, int tipo)
{
    db::ConsultaMontada c(QStringLiteral("select formatarCPF(M.cdCPF) as cdCPF, to_char(M.dtRegistro, 'DD/MM/YYYY') as dtRegistro,"
                                         " to_char(M.dtLimite, 'DD/MM/YYYY') as dtLimite, U.nmUsuario"
                                         " from anMargemConsignado M") +
                          usuariosVisiveis(QStringLiteral("M.idUsuarioRegistra")) +
                          QStringLiteral(" where M.dtRegistro >= :ini and M.dtRegistro < :fim"));
    c.valor(QStringLiteral("sessao"), idUsuarioSessao)
        .valor(QStringLiteral("ini"), mes)
        .valor(QStringLiteral("fim"), mes.addMonths(1));
    // An exists test, not a join, so a CPF with several contracts is still listed once per margin
    // record.
    const QString temContrato = QStringLiteral("exists (select 1 from tbgPessoaFisica PF join cntContrato CT"
                                               " on CT.idPessoa = PF.idPessoa where PF.cdCPF = M.cdCPF)");
    // 1 keeps CPFs with a contract, 2 those without; another value adds no condition and lists
    // both.
    if (tipo == 1)
        c.texto(QStringLiteral(" and ") + temContrato);
    else if (tipo == 2)
        c.texto(QStringLiteral(" and not ") + temContrato);
    c.texto(QStringLiteral(" order by M.cdCPF"));
    return c;
}

// The layout is fixed: title in row 1, kind and month in column 4 of rows 2 and 3, headers in row
// 6 and data from row 7.
void MontaPlanilhaConsignados(office::PastaDeTrabalho &pasta, const QList<QStringList> &linhas,
                              const QString &tipo, const QString &mes)
{
    office::Planilha *p = pasta.adicionaPlanilha(QStringLiteral("CONSIGNADOS"));
    p->setTamanhoPapel(9);
    // A size of 0 leaves the cell's font size as it was; just the title lines set their own.
    auto estilo = [p](int l, int c, int tamanho, bool negrito) {
        p->alteraEstilo(l, c, [&](office::EstiloCelula &e) {
            e.fonte = QStringLiteral("Tahoma");
            e.alinhamento = office::EstiloCelula::Esquerda;
            if (tamanho)
                e.tamanhoFonte = tamanho;
            e.negrito = negrito;
        });
    };
    p->escreve(1, 1, QStringLiteral("Consignados"));
    estilo(1, 1, 14, true);
    p->escreve(2, 4, QStringLiteral("Tipo: ") + tipo);
    estilo(2, 4, 10, true);
    p->escreve(3, 4, QStringLiteral("Competência: ") + mes);
    estilo(3, 4, 10, true);
    const QStringList cab{QStringLiteral("CPF"), QStringLiteral("Dt. Registro"), QStringLiteral("Dt. Limite")};
    for (int c = 0; c < cab.size(); ++c) {
        p->escreve(6, c + 1, cab[c]);
        estilo(6, c + 1, 0, true);
    }
    int l = 7;
    for (const QStringList &r : linhas) {
        // At most three fields are written, matching the three headers, so a fourth is ignored. A
        // shorter row leaves its remaining cells blank.
        for (int c = 0; c < 3 && c < r.size(); ++c) {
            p->escreve(l, c + 1, r[c].trimmed());
            estilo(l, c + 1, 0, false);
        }
        ++l;
    }
    // `l` already points past the last data row, so one row stays blank before the total: two
    // records fill rows 7 and 8 and the total goes to row 10. With no records it reads "TOTAL: 0"
    // in row 8.
    p->escreve(l + 1, 1, QStringLiteral("TOTAL: ") + QString::number(linhas.size()));
    estilo(l + 1, 1, 0, true);
    // Comes last so that the widths take the written text into account.
    p->autoAjustarColunas();
}

} // namespace consignado
