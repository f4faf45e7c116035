/*
 * Builds a mail merge in two stages: one SQL statement returns contract lines already numbered and
 * split into groups, then the rows of each group are exported to a PDF of their own. Callers open
 * the query with AbreMalaDiretaSVA and pass that same open query to GruposMalaDireta or
 * GravaArquivosMalaDireta, which find the groups through its GroupNumber column. LinhasDoGrupo
 * sits between query and report engine and shows the report just one group's rows. The query
 * object is the shared state, and the two readers neither open nor close it.
 */
#include "partners/convenios/MalaDiretaSVA.h"

#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/report/RowSource.h"

#include <QDir>
#include <QMap>

namespace conveniados {

// Groups come from integer division over the contract's dense rank: with qtPorArquivo = 2,
// contracts ranked 1 to 5 fall into groups 1, 1, 2, 2, 3, so one contract's lines stay in one
// file. The divisor must be above zero. Service lines carry FiltrarAntes 1 and sort before SVA
// lines, which carry 0. Since numero restarts at 1 per contract, counting rows with numero = 1
// counts contracts. The union drops identical lines, so an SVA shared by two chosen services of a
// contract is listed once.
void AbreMalaDiretaSVA(db::Query &q, int idFilial, const QList<int> &servicos, int qtPorArquivo)
{
    QStringList ids;
    for (int id : servicos)
        ids << QString::number(id);
    q.close();
    // In sets: the branch's active contracts with their holder and address once each, the chosen services'
    // SVAs and their sums once, the lines kept apart by contract before the contract's data joins them.
    // The value without SVA is the rule of fnVlServicoSemSVA: the service's price minus its SVAs' current
    // sale values, nothing subtracted when the contract's SVAs are switched off.
    q.setSQL(QStringLiteral(
        "with Contratos as ("
        " select C.idContrato, C.cdContrato, P.nmPessoa, P.dtNascimento, P.cdTelefones, P.cdCPF,"
        "        E.nmLogradouro, C.nnEnderecoReside, C.dsComplementoReside, E.nmBairro, E.nmCidade, E.sgEstado,"
        "        exists (select 1 from cntContratoSVACancelado K where K.idContrato = C.idContrato) as flSVACancelado"
        "   from cntContrato C"
        "   join cntStatus ST on ST.idStatus = C.idStatus and ST.flAtivo"
        "   join vwPessoa P on P.idPessoa = C.idPessoa"
        "   left join vwEndereco E on E.idLogradouro = C.idLogradouroReside"
        "  where C.idFilial = :idFilial),"
        " SVAs as ("
        " select L.idServico, V.dsSVA, V.vlVendaAtual"
        "   from fisSVAServico L join fisSVA V on V.idSVA = L.idSVA"
        "  where L.idServico = any(cast(:servicos as integer[]))),"
        " Servicos as ("
        " select C.idContrato, C.cdContrato, C.flSVACancelado, S.idServico, trim(S.dsServico) as dsServico,"
        "        coalesce(S.vlServico, 0) as vlServico"
        "   from Contratos C"
        "   join cntServicoContrato SC on SC.idContrato = C.idContrato"
        "   join cntServico S on S.idServico = SC.idServico"
        "  where SC.idServico = any(cast(:servicos as integer[]))),"
        " Linhas as ("
        " select S.idContrato, S.cdContrato, S.dsServico,"
        "        S.vlServico - case when S.flSVACancelado then 0 else coalesce(T.vlSVA, 0) end as vlServicoMenosSVA,"
        "        1 as FiltrarAntes"
        "   from Servicos S"
        "   left join (select idServico, sum(vlVendaAtual) as vlSVA from SVAs group by idServico) T on T.idServico = S.idServico"
        " union"
        " select S.idContrato, S.cdContrato, V.dsSVA, V.vlVendaAtual, 0"
        "   from Servicos S join SVAs V on V.idServico = S.idServico"
        "  where not S.flSVACancelado),"
        " Numeradas as ("
        " select L.*, (dense_rank() over (order by L.cdContrato, L.idContrato) - 1) / :q + 1 as GroupNumber,"
        "        row_number() over (partition by L.cdContrato, L.idContrato order by L.FiltrarAntes desc, L.dsServico) as numero"
        "   from Linhas L)"
        "select N.idContrato, N.cdContrato, C.nmPessoa, C.dtNascimento, C.cdTelefones, C.cdCPF, C.nmLogradouro,"
        "       C.nnEnderecoReside, C.dsComplementoReside, C.nmBairro, C.nmCidade, C.sgEstado, N.dsServico,"
        "       N.vlServicoMenosSVA, N.FiltrarAntes, N.GroupNumber, N.numero,"
        "       (select count(*) from Numeradas T where T.numero = 1) as qtContratosTotal"
        "  from Numeradas N join Contratos C on C.idContrato = N.idContrato"
        " order by N.GroupNumber, N.cdContrato, N.idContrato, N.FiltrarAntes desc, N.numero"));
    q.setModoRelatorio(true);
    // The keys travel as a PostgreSQL array literal: 3 and 7 become "{3,7}". An empty list becomes
    // "{}", which matches no service and so gives no rows.
    q.bind(QStringLiteral("servicos"), QStringLiteral("{") + ids.join(QLatin1Char(',')) + QStringLiteral("}"));
    q.bind(QStringLiteral("idFilial"), idFilial);
    q.bind(QStringLiteral("q"), qtPorArquivo);
    q.open();
}

// Comparing with just the last number found is enough because the query sorts by GroupNumber
// first; a different sort order would let a group appear twice.
QList<int> GruposMalaDireta(db::Query &q)
{
    QList<int> grupos;
    for (q.first(); !q.eof(); q.next()) {
        const int g = q.value(QStringLiteral("GroupNumber")).toInt();
        if (grupos.isEmpty() || grupos.last() != g)
            grupos << g;
    }
    // The scan leaves the cursor at the end, so it is put back on the first row for the caller.
    q.first();
    return grupos;
}

namespace {

// The rows of one group of an opened query, by their numbers in it.
class LinhasDoGrupo : public report::RowSource {
public:
    // Works from the query's address, so the query must stay alive and open while the report
    // reads.
    LinhasDoGrupo(db::Query &q, QList<int> linhas) : m_todas(&q), m_linhas(std::move(linhas)) {}
    int fieldIndex(const QString &name) override { return m_todas.fieldIndex(name); }
    bool seek(int row) override
    {
        // The position is stored even when it is out of range, so that value() can tell the cursor
        // was not moved. With m_linhas {5, 6, 9}, seek(2) goes to query row 9, and seek(3) returns
        // false.
        m_row = row;
        return row >= 0 && row < m_linhas.size() && m_todas.seek(m_linhas.at(row));
    }
    int current() const override { return m_row; }
    QVariant value(int col) const override
    {
        // Past either end this gives a null value instead of data from the row visited before.
        return m_row >= 0 && m_row < m_linhas.size() ? m_todas.value(col) : QVariant();
    }

private:
    report::QueryRows m_todas;
    QList<int> m_linhas;
    int m_row = 0;
};

} // namespace

QStringList GravaArquivosMalaDireta(db::Query &q, const QString &modelo, const QString &pasta, const QString &nmFilial)
{
    QStringList arquivos;
    // The rows of every group in one pass over the query, and the template read once for all the files.
    QMap<int, QList<int>> grupos;
    const int col = q.fieldIndex(QStringLiteral("GroupNumber"));
    // A negative column index skips the loop, which leaves no groups and ends in an empty list, as
    // does a query without rows.
    for (int i = 0; col >= 0 && i < q.recordCount(); ++i)
        grupos[q.cell(i, col).toInt()] << i;
    if (grupos.isEmpty())
        return arquivos;
    report::Report r;
    if (!r.load(modelo))
        return arquivos;
    report::PdfOptions opcoes;
    opcoes.author = QStringLiteral("Qor");
    opcoes.creator = QStringLiteral("Comercial");
    // QMap iterates by ascending key, so files are produced in group order.
    for (auto g = grupos.cbegin(); g != grupos.cend(); ++g) {
        // The report receives the address of this local object, so the export has to finish within
        // the same pass of the loop.
        LinhasDoGrupo linhas(q, g.value());
        r.setDataset(QStringLiteral("MalaDireta"), &linhas);
        const QString arquivo = QDir(pasta).filePath(nmFilial.trimmed() + QLatin1Char('-') + QString::number(g.key()) + QStringLiteral(".pdf"));
        r.exportPdf(arquivo, opcoes);
        arquivos << arquivo;
    }
    return arquivos;
}

} // namespace conveniados
