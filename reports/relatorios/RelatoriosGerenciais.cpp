/*
 * Builds the SQL of the contract management reports and turns the cancellations into rows and a
 * worksheet. The query builders only assemble text and bound values for the caller to run, while
 * LeInadimplencia opens its own query and returns the answer. The two cancellation datasets share
 * one base, so the listing and the daily count come from the same rows. For the workbook, the
 * caller opens ConsultaCancelamentos, passes it through LinhasCancelamento and hands the result to
 * PlanilhaCancelamentos, which finds its groups by comparing neighbouring rows and so depends on
 * the order of that query.
 */
#include "reports/relatorios/RelatoriosGerenciais.h"

#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/office/Exportacao.h"
#include "core/office/Planilha.h"

namespace gerenciais {

namespace {

// Must stay equal to the :usuario written in visiveis; each query that appends that fragment binds
// its value under this name.
const QString kUsuario = QStringLiteral("usuario");

// Only the branches the user sees (the branch column given).
QString visiveis(const QString &colunaFilial)
{
    // An inner join, to be placed after the other joins and before the where. It takes the alias
    // VF, so a query using it cannot give that alias to another table. A row whose branch is null
    // matches nothing and drops out, even where the query left-joined the branch.
    return QStringLiteral(" join segVisibilidadeFilial VF on VF.idFilial = %1 and VF.idUsuario = :usuario").arg(colunaFilial);
}

// The rows of the cancellation report, without their order.
db::ConsultaMontada baseCancelamentos(const FiltroCancelamentos &f)
{
    // The two dates leave as text for printing, so dtEventoHora carries the raw moment for
    // grouping by day. Each part of the address has its own coalesce because one null would turn
    // the whole concatenation null. The login comes from a subquery with min, which gives a single
    // value for a person with several logins; a join there would repeat the event once per login.
    db::ConsultaMontada c(QStringLiteral(
        "select C.cdContrato, P.nmPessoa, to_char(C.dtAdesao, 'DD/MM/YYYY') as dtAdesao,"
        " to_char(EC.dtEvento, 'DD/MM/YYYY') as dtEvento, EC.dsSuma, S.nmStatus,"
        " coalesce(E.nmLogradouro, '') || ' - ' || coalesce(E.nmBairro, '') || ' - ' || coalesce(C.nnEnderecoReside, '') as Logradouro,"
        " coalesce(MC.nmMotivoCancelamento, 'N/D') as nmMotivoCancelamento, EC.idMotivoCancelamento,"
        " (select min(U.nmLogin) from vwUsuario U where U.idPessoa = EC.idPessoa) as nmLogin,"
        " SA.nmStatusAdimplencia, F.nmFilial, EC.dtEvento as dtEventoHora"
        " from cntContrato C"
        " join tbgFilial F on F.idFilial = C.idFilial"
        " join cntStatus S on S.idStatus = C.idStatus"
        " join vwPessoa P on P.idPessoa = C.idPessoa"
        " join cntEventoContrato EC on EC.idContrato = C.idContrato"
        " left join comStatusAdimplencia SA on SA.idStatusAdimplencia = C.idStatusAdimplenciaComercial"
        " left join vwEndereco E on E.idLogradouro = C.idLogradouroReside"
        " left join tbgMotivoCancelamento MC on MC.idMotivoCancelamento = EC.idMotivoCancelamento") +
        visiveis(QStringLiteral("C.idFilial")) + QStringLiteral(" where EC.idTipoEvento in (13, 14, 17, 22)"));
    c.valor(kUsuario, f.idUsuario).locais(f.idRegional, f.idFilialAdm, f.idFilial);
    // The street's area for the contract's branch.
    if (!f.areas.isEmpty())
        c.texto(QStringLiteral(" and exists (select 1 from vwAreaLogradouro A where A.idLogradouro = C.idLogradouroReside"
                               " and A.idFilial = C.idFilial and A.idArea = any (cast(:areas as integer[])))"));
    c.valor(QStringLiteral("areas"), db::ArrayDeChaves(f.areas));
    c.lista(QStringLiteral("C.idStatus"), QStringLiteral("status"), f.status)
        .lista(QStringLiteral("EC.idMotivoCancelamento"), QStringLiteral("motivos"), f.motivos);
    // The two modes exclude each other: by competence inicio and fim go unread, by date
    // competencia does. The competence is bound as month and year, so 1 March 2024 becomes
    // "03/2024". Being an exists, the test does not repeat an event when the contract has several
    // result rows in that month.
    if (f.porCompetencia) {
        // Every such event of the contracts counted in the competence, whatever its date.
        c.texto(QStringLiteral(" and exists (select 1 from dwResultadoCompetenciaNovoStatus R"
                               " where R.idContrato = C.idContrato and R.cdCompetencia = :competencia)"))
            .valor(QStringLiteral("competencia"), f.competencia.toString(QStringLiteral("MM/yyyy")));
    } else {
        // The end is exclusive, so :fim has to lie past the last wanted moment for an event late
        // on the last day to be kept.
        c.texto(QStringLiteral(" and EC.dtEvento >= :ini and EC.dtEvento < :fim")).periodo(f.inicio, f.fim);
    }
    return c;
}

} // namespace

db::ConsultaMontada ConsultaCancelamentos(const FiltroCancelamentos &f)
{
    // The qualified EC.dtEvento sorts by the real moment; the bare name would mean the output
    // column, which is DD/MM/YYYY text and would put 02/12 before 15/01. The bare
    // nmMotivoCancelamento does mean the output column, so events without a reason sort under
    // 'N/D'. PlanilhaCancelamentos needs branch and reason to lead this order.
    return baseCancelamentos(f).texto(QStringLiteral(" order by F.nmFilial, nmMotivoCancelamento, EC.dtEvento"));
}

db::ConsultaMontada ConsultaResumoDia(const FiltroCancelamentos &f)
{
    const db::ConsultaMontada base = baseCancelamentos(f);
    // The base query becomes the subquery Q and the cast drops the time, so events at 09:10 and
    // 17:40 of one day add 2 to the same line. It counts events, not distinct contracts: a
    // contract suspended and cancelled on one day counts twice. A day without events has no line.
    db::ConsultaMontada c(QStringLiteral("select cast(Q.dtEventoHora as date) as dtDia, count(*)::integer as qtContratos from (") +
                          base.sql() + QStringLiteral(") Q group by 1 order by 1"));
    // The base text keeps its named parameters inside the subquery, so each value bound to it has
    // to be bound again on the outer query.
    for (auto it = base.valores().cbegin(); it != base.valores().cend(); ++it)
        c.valor(it.key(), it.value());
    return c;
}

// Expects an open query with the columns of ConsultaCancelamentos, and keeps the order in which
// the rows arrive.
QVector<LinhaCancelamento> LinhasCancelamento(db::Query &q)
{
    QVector<LinhaCancelamento> r;
    // Reverses the to_char of the query. A null date arrives as text that does not parse and gives
    // an invalid QDate, which the worksheet turns into a blank cell.
    const auto data = [](const QVariant &v) { return QDate::fromString(v.toString(), QStringLiteral("dd/MM/yyyy")); };
    for (q.first(); !q.eof(); q.next()) {
        LinhaCancelamento l;
        l.cdContrato = q.value(QStringLiteral("cdContrato"));
        l.nmPessoa = q.value(QStringLiteral("nmPessoa")).toString().trimmed();
        l.logradouro = q.value(QStringLiteral("Logradouro")).toString().trimmed();
        l.dtAdesao = data(q.value(QStringLiteral("dtAdesao")));
        l.dtEvento = data(q.value(QStringLiteral("dtEvento")));
        l.nmStatus = q.value(QStringLiteral("nmStatus")).toString().trimmed();
        l.nmStatusAdimplencia = q.value(QStringLiteral("nmStatusAdimplencia")).toString().trimmed();
        l.nmLogin = q.value(QStringLiteral("nmLogin")).toString().trimmed();
        l.dsSuma = q.value(QStringLiteral("dsSuma")).toString().trimmed();
        l.nmFilial = q.value(QStringLiteral("nmFilial")).toString().trimmed();
        l.nmMotivo = q.value(QStringLiteral("nmMotivoCancelamento")).toString().trimmed();
        r << l;
    }
    // Puts the cursor back at the start, so the caller can go through the same query again.
    q.first();
    return r;
}

// The rows must come sorted by branch and then reason. A group closes as soon as either name
// changes, so unsorted rows would give the same reason several headers and partial subtotals.
office::Planilha *PlanilhaCancelamentos(office::PastaDeTrabalho &pasta, const QVector<LinhaCancelamento> &linhas)
{
    office::Planilha *p = pasta.adicionaPlanilha(QStringLiteral("Contrato Cancelados"));
    p->setTamanhoPapel(9);
    // One width per column, in the same order as legendas and valores below; the three arrays and
    // the loops up to 9 have to change together.
    const double larguras[] = {14, 40, 65, 16, 34, 12, 25, 17, 100};
    for (int c = 0; c < 9; ++c)
        p->setLarguraColuna(c + 1, larguras[c]);
    // Windows colour numbers hold red in the lowest byte and blue in the third, so 8388608
    // (0x800000) is a half-strength blue and 255 is full red.
    const QColor azul = office::corDoWindows(8388608);
    const QColor vermelho = office::corDoWindows(255);
    int ultimaLinha = 1;
    // Writes one header cell and pushes ultimaLinha down to its row if that is lower. ultimaLinha
    // marks the end of the final styling pass, so whatever writes a row has to keep it up to date.
    const auto cabecalho = [&](int linha, int coluna, const QString &texto, const QColor &cor, int tamanho) {
        office::AddCabecalhoExcel(linha, coluna, texto, p, cor, QColor(), false, tamanho, true, true);
        ultimaLinha = std::max(ultimaLinha, linha);
    };
    cabecalho(1, 1, QStringLiteral("Contratos Cancelados, Suspensos ou Perdidos"), QColor(), 14);

    static const char *const legendas[] = {"Contrato", "Titular", "Endereço", "Data da Adesão",
                                           "Cancelado, Suspenso ou Perdido em", "Status", "Status Adimplência",
                                           "Login do Registro", "Descrição"};
    // linha is the next row to write. Starting at 4 leaves rows 2 and 3 blank under the title.
    // With one branch, one reason and two contracts, the branch goes to row 4, the reason to 5,
    // the captions to 6, the contracts to 7 and 8, the subtotal to 9 and the grand total to 12.
    int linha = 4, grupo = 0, total = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaCancelamento &l = linhas[i];
        // The test for i == 0 comes first so that linhas[i - 1] is not read before the start of
        // the vector.
        const bool novaFilial = i == 0 || l.nmFilial != linhas[i - 1].nmFilial;
        if (novaFilial)
            cabecalho(linha++, 1, l.nmFilial, azul, 11);
        // A new branch opens a reason group even when the reason is the same as in the row above,
        // since the subtotals are per branch and reason. novaFilial also covers i == 0 here.
        if (novaFilial || l.nmMotivo != linhas[i - 1].nmMotivo) {
            cabecalho(linha++, 1, l.nmMotivo, azul, 11);
            for (int c = 0; c < 9; ++c)
                cabecalho(linha, c + 1, QString::fromUtf8(legendas[c]), QColor(), 10);
            // The nine captions share one row, so linha moves only after the loop.
            ++linha;
            grupo = 0;
        }
        // An invalid date is replaced by an empty QVariant, so its cell gets no value.
        const QVariant valores[] = {l.cdContrato, l.nmPessoa, l.logradouro,
                                    l.dtAdesao.isValid() ? QVariant(l.dtAdesao) : QVariant(),
                                    l.dtEvento.isValid() ? QVariant(l.dtEvento) : QVariant(),
                                    l.nmStatus, l.nmStatusAdimplencia, l.nmLogin, l.dsSuma};
        // The sixth argument is false for the contract code and the two dates (indexes 0, 3 and 4)
        // and true for the columns that come from strings.
        for (int c = 0; c < 9; ++c)
            office::AddConteudoExcel(linha, c + 1, valores[c], false, p, c != 0 && c != 3 && c != 4, false);
        ultimaLinha = linha++;
        ++grupo;
        ++total;
        // Looks one row ahead with the same two names that open a group, so each group opened
        // above gets one footer. The size test comes first and guards linhas[i + 1].
        const bool fimDoGrupo = i + 1 == linhas.size() || linhas[i + 1].nmFilial != l.nmFilial ||
                                linhas[i + 1].nmMotivo != l.nmMotivo;
        if (fimDoGrupo) {
            office::AddRodapeExcel(linha, 1,
                                   QStringLiteral("Total de Contratos (%1): %2").arg(l.nmMotivo).arg(grupo), false,
                                   false, p, azul, QColor());
            ultimaLinha = linha;
            // Moves past the footer and leaves one blank row before the next group.
            linha += 2;
        }
    }
    // With no contracts the loop writes nothing, and the grand total of 0 lands on row 5.
    ++linha;
    office::AddRodapeExcel(linha, 1, QStringLiteral("Total Geral: %1").arg(total), false, false, p, vermelho, QColor());
    // Footers do not go through cabecalho, so the row is recorded by hand; without this the
    // styling pass would stop before the grand total.
    ultimaLinha = linha;
    // Every column in Tahoma, left-aligned.
    for (int r = 1; r <= ultimaLinha; ++r)
        for (int c = 1; c <= 9; ++c)
            if (p->celula(r, c))
                p->alteraEstilo(r, c, [](office::EstiloCelula &e) {
                    e.fonte = QStringLiteral("Tahoma");
                    e.alinhamento = office::EstiloCelula::Esquerda;
                });
    return p;
}

// One row per invoice, with the holder, branch and company data repeated on each; a contract
// without matching invoices gives no rows. cdCPF carries the CNPJ when the holder is not a natural
// person, and cdRG is then null. The branch CNPJ comes from the parameter with the lowest id: the
// pattern turns 11222333000144 into 11.222.333/0001-44 and leaves text that is not exactly 14
// digits as it is. Two business rules of the branch replace the plan name with a fixed text and
// the logo with that of company 4.
db::ConsultaMontada ConsultaExtrato(const FiltroExtrato &f)
{
    db::ConsultaMontada c(QStringLiteral(
        "select C.cdContrato, C.idFilial, P.nmPessoa, P.flPessoaFisica,"
        " case when P.flPessoaFisica then P.cdCPF else P.cdCNPJ end as cdCPF,"
        " case when P.flPessoaFisica then P.cdRG end as cdRG,"
        " V.nmLogradouro, C.nnEnderecoReside, V.nmBairro, V.nmCidade, V.sgEstado,"
        " F.cdReferencia, F.dtVencimento, F.dtPago, F.vlPago, F.idTipoFatura,"
        " FL.nmFilial, VF.sgEstado as sgEstadoFilial, VF.nmLogradouro as nmLogradouroFilial,"
        " FL.nnEndereco as nnEnderecoFilial, VF.nmBairro as nmBairroFilial,"
        " regexp_replace((select PR.vlTexto from cntParametro PR where PR.nmParametro = 'cdCnpjFilial'"
        "                 order by PR.idParametro limit 1),"
        "                '^([0-9]{2})([0-9]{3})([0-9]{3})([0-9]{4})([0-9]{2})$', '\\1.\\2.\\3/\\4-\\5') as cdCnpjFilial,"
        " E.idLogomarca, E.nmRazaoSocial,"
        " case when exists (select 1 from tbgFilialRegra FR join tbgRegraNegocio RN on RN.idRegraNegocio = FR.idRegraNegocio"
        "                    where FR.idFilial = C.idFilial and RN.nmRegraNegocio = 'CicloContrato4Anos')"
        "      then 'Funerária Solvina' else E.nmPlano end as nmPlano,"
        " case when exists (select 1 from tbgFilialRegra FR join tbgRegraNegocio RN on RN.idRegraNegocio = FR.idRegraNegocio"
        "                    where FR.idFilial = C.idFilial and RN.nmRegraNegocio = 'UsarLogoSolvina')"
        "      then (select I4.imagem2 from tbgEmpresa E4 join tbgImagem I4 on I4.idImagem = E4.idImagemLogomarca"
        "             where E4.idEmpresa = 4)"
        "      else I.imagem2 end as imagem2"
        " from cntContrato C"
        " join vwPessoa P on P.idPessoa = C.idPessoa"
        " join cntFatura F on F.idContrato = C.idContrato"
        " join tbgFilial FL on FL.idFilial = C.idFilial"
        " join tbgEmpresa E on E.idEmpresa = FL.idEmpresa"
        " left join vwEndereco V on V.idLogradouro = C.idLogradouroReside"
        " left join vwEndereco VF on VF.idLogradouro = FL.idLogradouro"
        " left join tbgImagem I on I.idImagem = FL.idImagemLogo"
        " where F.idTipoFatura = 2 and not F.flExcluida and C.idContrato = :contrato"));
    // The four date limits below are independent; each one that is valid adds its own condition
    // and its own value.
    c.valor(QStringLiteral("contrato"), f.idContrato);
    if (f.vencimentoIni.isValid())
        c.texto(QStringLiteral(" and F.dtVencimento >= :vencIni")).valor(QStringLiteral("vencIni"), f.vencimentoIni);
    // vencimentoFim is the first day of the last month wanted, so the limit is the first day of
    // the month after it: 1 March 2024 gives < 1 April and keeps an invoice due on 31 March.
    if (f.vencimentoFim.isValid())
        c.texto(QStringLiteral(" and F.dtVencimento < :vencFim")).valor(QStringLiteral("vencFim"), f.vencimentoFim.addMonths(1));
    // Either payment limit also leaves out invoices with a null dtPago, since a comparison with
    // null is not true.
    if (f.pagamentoIni.isValid())
        c.texto(QStringLiteral(" and F.dtPago >= :pagIni")).valor(QStringLiteral("pagIni"), f.pagamentoIni);
    // The extra day keeps payments made at any hour of the last day: 10 March gives < 11 March.
    if (f.pagamentoFim.isValid())
        c.texto(QStringLiteral(" and F.dtPago < :pagFim")).valor(QStringLiteral("pagFim"), f.pagamentoFim.addDays(1));
    // The order goes in last because the conditions above are appended to the where clause.
    return c.texto(QStringLiteral(" order by F.dtVencimento"));
}

SituacaoInadimplencia LeInadimplencia(int idContrato)
{
    db::Query q;
    // A contract without a row in the overdue view still comes back, with 0, thanks to the left
    // join and the coalesce.
    q.setSQL(QStringLiteral("select C.cdContrato, P.nmPessoa, S.nmStatus, coalesce(V.qtVencidas, 0) as qtVencidas"
                            " from cntContrato C join vwPessoa P on P.idPessoa = C.idPessoa"
                            " join cntStatus S on S.idStatus = C.idStatus"
                            " left join vwFaturasVencidas V on V.idContrato = C.idContrato"
                            " where C.idContrato = :contrato"));
    q.bind(QStringLiteral("contrato"), idContrato);
    q.open();
    SituacaoInadimplencia s;
    // An unknown contract returns the defaults. Callers have to test achou, because qtVencidas of
    // 0 would otherwise read as a contract that is up to date.
    if (q.isEmpty())
        return s;
    s.achou = true;
    s.cdContrato = q.value(QStringLiteral("cdContrato")).toString().trimmed();
    s.nmPessoa = q.value(QStringLiteral("nmPessoa")).toString().trimmed();
    s.nmStatus = q.value(QStringLiteral("nmStatus")).toString().trimmed();
    s.qtVencidas = q.value(QStringLiteral("qtVencidas")).toInt();
    return s;
}

// Lists booklets by the date of their request. The left joins keep a request that has no contract
// or requester, and the coalesce texts fill those names in; the branch, however, must exist in the
// user's visibility.
db::ConsultaMontada ConsultaCarnesCPD(const FiltroCarnesCPD &f)
{
    db::ConsultaMontada c(QStringLiteral(
        "select CR.idCarne, cast(C.cdContrato as integer) as cdContrato, CR.cdRefInicial, CR.cdRefFinal,"
        " S.dtSolicitacao, S.dtAtendida, F.nmFilial,"
        " coalesce(trim(PS.nmPessoa), 'NÃO FOI INFORMADO!') as UsuarioSolicita,"
        " coalesce(trim(PC.nmPessoa), 'NÃO FOI ATENDIDA!') as Cliente"
        " from cpdCarne CR"
        " join cpdSolicitacao S on S.idSolicitacao = CR.idSolicitacao"
        " left join cntContrato C on C.idContrato = S.idContrato"
        " left join tbgFilial F on F.idFilial = S.idFilial"
        " left join vwPessoa PS on PS.idPessoa = S.idUsuarioSolicita"
        " left join vwPessoa PC on PC.idPessoa = C.idPessoa") +
        visiveis(QStringLiteral("S.idFilial")) +
        QStringLiteral(" where S.dtSolicitacao >= :ini and S.dtSolicitacao < :fim"));
    c.valor(kUsuario, f.idUsuario)
        .periodo(f.inicio, f.fim)
        .chave(QStringLiteral("F.idRegional"), QStringLiteral("reg"), f.idRegional)
        .chave(QStringLiteral("S.idFilial"), QStringLiteral("fil"), f.idFilial);
    // The contract code is cast so that it sorts as a number: 90 comes before 1000, which text
    // order would reverse. Booklets without a contract come last within their branch, as
    // PostgreSQL puts nulls at the end.
    return c.texto(QStringLiteral(" order by F.nmFilial, cast(C.cdContrato as integer), CR.idCarne"));
}

// Counts the contracts last updated by each chosen user. The rank is computed over the grouped
// counts and leaves no gaps after a tie: counts of 30, 25, 25 and 10 get positions 1, 2, 2 and 3.
db::ConsultaMontada ConsultaAtualizacaoCadastral(const FiltroAtualizacao &f)
{
    // The user's own branch names the line; the contract's branch must be one the reader sees.
    db::ConsultaMontada c(QStringLiteral(
        "select rtrim(P.nmPessoa) || '  (' || rtrim(U.nmLogin) || ')' as Usuario, F.nmFilial, count(*)::integer as Qtd,"
        " dense_rank() over (order by count(*) desc)::integer as Pos"
        " from cntContrato C"
        " join vwPessoa P on P.idPessoa = C.idUsuarioAtualizaCadastro"
        " join segUsuario U on U.idPessoa = P.idPessoa"
        " join tbgFilial F on F.idFilial = U.idFilial") +
        visiveis(QStringLiteral("C.idFilial")) +
        QStringLiteral(" where C.dtAtualizaCadastro >= :ini and C.dtAtualizaCadastro < :fim"
                       " and C.idUsuarioAtualizaCadastro = any (cast(:usuarios as integer[]))"));
    // The administrative branch is matched against the user's own branch (F), while the branch key
    // is matched against the contract's (C).
    c.valor(kUsuario, f.idUsuario)
        .periodo(f.inicio, f.fim)
        .valor(QStringLiteral("usuarios"), db::ArrayDeChaves(f.usuarios))
        .chave(QStringLiteral("F.idFilialAdministrativa"), QStringLiteral("fa"), f.idFilialAdm)
        .chave(QStringLiteral("C.idFilial"), QStringLiteral("fil"), f.idFilial);
    // Usuario is built from the name and the login, so both are in the grouping and namesakes with
    // different logins stay apart. Users with equal counts are listed by name.
    return c.texto(QStringLiteral(" group by P.nmPessoa, U.nmLogin, F.nmFilial order by Qtd desc, Usuario"));
}

namespace {

// Common body of the two adhesion reports. colunas, juncoes and ordem are pasted into the SQL as
// they are, so they must be fixed text and never user input. juncoes has to define the alias P,
// which the select reads for the holder's name, and the aliases that colunas and ordem mention.
db::ConsultaMontada consultaAdesao(const FiltroAdesao &f, const QString &colunas, const QString &juncoes,
                                   const QString &ordem)
{
    db::ConsultaMontada c(QStringLiteral("select C.idContrato, C.idMotivoCompra, C.dtAdesao, C.cdContrato, P.nmPessoa, ") +
                          colunas + QStringLiteral(", C.idFilial, F.nmFilial from cntContrato C ") + juncoes +
                          QStringLiteral(" join tbgFilial F on F.idFilial = C.idFilial") + visiveis(QStringLiteral("C.idFilial")) +
                          QStringLiteral(" where C.dtAdesao >= :ini and C.dtAdesao < :fim"));
    c.valor(kUsuario, f.idUsuario)
        .periodo(f.inicio, f.fim)
        .chave(QStringLiteral("F.idEmpresa"), QStringLiteral("emp"), f.idEmpresa)
        .chave(QStringLiteral("F.idRegional"), QStringLiteral("reg"), f.idRegional)
        .chave(QStringLiteral("F.idCoordenador"), QStringLiteral("coord"), f.idCoordenador)
        .chave(QStringLiteral("F.idFilialAdministrativa"), QStringLiteral("fa"), f.idFilialAdm)
        .chave(QStringLiteral("C.idFilial"), QStringLiteral("fil"), f.idFilial);
    // ordem comes first so that the contracts of one channel or reason stay together, then by
    // branch and date.
    return c.texto(QStringLiteral(" order by ") + ordem + QStringLiteral(", F.nmFilial, C.dtAdesao, C.cdContrato"));
}

} // namespace

db::ConsultaMontada ConsultaUltimaPublicidade(const FiltroAdesao &f)
{
    // The inner join on M leaves out contracts with no advertising channel recorded.
    return consultaAdesao(f, QStringLiteral("M.dsUltimaPublicidade"),
                          QStringLiteral("join vwPessoa P on P.idPessoa = C.idPessoa"
                                         " join tbgUltimaPublicidade M on M.idUltimaPublicidade = C.idUltimaPublicidade"),
                          QStringLiteral("M.dsUltimaPublicidade"));
}

db::ConsultaMontada ConsultaMotivoCompra(const FiltroAdesao &f)
{
    // Contracts without a purchase reason are left out in the same way, by the inner join on M.
    return consultaAdesao(f, QStringLiteral("M.dsMotivoCompra"),
                          QStringLiteral("join tbgPessoa P on P.idPessoa = C.idPessoa"
                                         " join tbgMotivoCompra M on M.idMotivoCompra = C.idMotivoCompra"),
                          QStringLiteral("M.dsMotivoCompra"));
}

// The age is worked out in SQL. For a birth on 20/10/1950 and hoje 05/03/2024, the years differ by
// 74; 3 * 32 + 5 = 101 is below 10 * 32 + 20 = 340, so the result is 73. The factor 32 exceeds any
// day number, so the month decides first.
db::ConsultaMontada ConsultaAniversariantes(const FiltroAniversariantes &f)
{
    // Whole years on :hoje: a birthday not yet reached this year (month * 32 + day) takes one off.
    const QString idade = QStringLiteral(
        "(extract(year from cast(:hoje as date)) - extract(year from P.dtNascimento)"
        " - case when extract(month from cast(:hoje as date)) * 32 + extract(day from cast(:hoje as date))"
        "          < extract(month from P.dtNascimento) * 32 + extract(day from P.dtNascimento) then 1 else 0 end)::integer");
    // Month and day as one number that sorts like the calendar: 7 March is 307 and 25 November is
    // 1125. The start must not come after the end within the year, since between 1220 and 110
    // matches nothing.
    const QString mesDia = QStringLiteral("(extract(month from P.dtNascimento) * 100 + extract(day from P.dtNascimento))");
    // One row per contract, so a holder with two contracts appears twice. The address is the
    // billing one, and each part has a coalesce so that a missing street does not blank the rest.
    db::ConsultaMontada c(QStringLiteral("select P.nmPessoa, P.cdTelefones, P.dtNascimento, ") + idade +
                          QStringLiteral(" as Idade, C.cdContrato,"
                                         " coalesce(E.nmLogradouro, '') || ', ' || coalesce(C.nnEnderecoCobra, '') || ' - '"
                                         " || coalesce(E.nmBairro, '') || ' - ' || coalesce(E.nmCidade, '') || ' - '"
                                         " || coalesce(E.sgEstado, '') as Endereco"
                                         " from vwPessoa P"
                                         " join cntContrato C on C.idPessoa = P.idPessoa"
                                         " join tbgFilial F on F.idFilial = C.idFilial"
                                         " left join vwEndereco E on E.idLogradouro = C.idLogradouroCobra") +
                          visiveis(QStringLiteral("C.idFilial")) +
                          QStringLiteral(" where P.dtNascimento is not null and ") + mesDia +
                          QStringLiteral(" between :mdIni and :mdFim"));
    // :hoje is bound once although the age expression may appear up to three times in the text.
    c.valor(kUsuario, f.idUsuario)
        .valor(QStringLiteral("hoje"), f.hoje)
        .valor(QStringLiteral("mdIni"), f.mesIni * 100 + f.diaIni)
        .valor(QStringLiteral("mdFim"), f.mesFim * 100 + f.diaFim);
    // Narrows the continuous range to the same days of each month. From 5/3 to 10/4 the range 305
    // to 410 includes 20 March, which this removes. From 25/3 to 5/4 the test is false and the
    // range 325 to 405 stays whole.
    if (f.diaIni <= f.diaFim)
        c.texto(QStringLiteral(" and extract(day from P.dtNascimento) between :diaIni and :diaFim"
                               " and extract(month from P.dtNascimento) between :mesIni and :mesFim"))
            .valor(QStringLiteral("diaIni"), f.diaIni)
            .valor(QStringLiteral("diaFim"), f.diaFim)
            .valor(QStringLiteral("mesIni"), f.mesIni)
            .valor(QStringLiteral("mesFim"), f.mesFim);
    c.chave(QStringLiteral("F.idFilialAdministrativa"), QStringLiteral("fa"), f.idFilialAdm)
        .chave(QStringLiteral("C.idFilial"), QStringLiteral("fil"), f.idFilial)
        .lista(QStringLiteral("C.idStatus"), QStringLiteral("status"), f.status);
    // The age expression is repeated because a where clause cannot see the select's alias Idade.
    // The limits are optionals, so a limit of 0 years counts, unlike a key of 0.
    if (f.idadeMinima)
        c.texto(QStringLiteral(" and ") + idade + QStringLiteral(" >= :idadeMin")).valor(QStringLiteral("idadeMin"), *f.idadeMinima);
    if (f.idadeMaxima)
        c.texto(QStringLiteral(" and ") + idade + QStringLiteral(" <= :idadeMax")).valor(QStringLiteral("idadeMax"), *f.idadeMaxima);
    // Sorts on the raw address columns, so holders without a billing address come at the end.
    return c.texto(QStringLiteral(" order by E.nmCidade, E.nmBairro, E.nmLogradouro, C.nnEnderecoReside, P.nmPessoa"));
}

} // namespace gerenciais
