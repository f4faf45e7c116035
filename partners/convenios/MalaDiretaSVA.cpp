#include "partners/convenios/MalaDiretaSVA.h"

#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/report/RowSource.h"

#include <QDir>

namespace conveniados {

void AbreMalaDiretaSVA(db::Query &q, int idFilial, const QList<int> &servicos, int qtPorArquivo)
{
    QStringList ids;
    for (int id : servicos)
        ids << QString::number(id);
    q.close();
    q.setSQL(QStringLiteral(
        "with Linhas as ("
        " select distinct C.idContrato, C.cdContrato, P.nmPessoa, P.dtNascimento, P.cdTelefones, P.cdCPF,"
        "        E.nmLogradouro, C.nnEnderecoReside, C.dsComplementoReside, E.nmBairro, E.nmCidade, E.sgEstado,"
        "        X.dsServico, X.vlServicoMenosSVA, X.FiltrarAntes"
        "   from cntContrato C"
        "   join cntStatus ST on ST.idStatus = C.idStatus and ST.flAtivo"
        "   join vwPessoa P on P.idPessoa = C.idPessoa"
        "   left join vwEndereco E on E.idLogradouro = C.idLogradouroReside"
        "  cross join lateral ("
        "        select trim(S.dsServico) as dsServico,"
        "               fnVlServicoSemSVA(C.idContrato, S.idServico, coalesce(S.vlServico, 0)) as vlServicoMenosSVA,"
        "               1 as FiltrarAntes"
        "          from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
        "         where SC.idContrato = C.idContrato and SC.idServico = any(cast(:servicos as integer[]))"
        "        union all"
        "        select V.dsSVA, V.vlVendaAtual, 0"
        "          from cntServicoContrato SC"
        "          join fisSVAServico L on L.idServico = SC.idServico"
        "          join fisSVA V on V.idSVA = L.idSVA"
        "         where SC.idContrato = C.idContrato and SC.idServico = any(cast(:servicos as integer[]))"
        "           and not exists (select 1 from cntContratoSVACancelado K where K.idContrato = C.idContrato)) X"
        "  where C.idFilial = :idFilial),"
        " Numeradas as ("
        " select L.*, (dense_rank() over (order by L.cdContrato, L.idContrato) - 1) / :q + 1 as GroupNumber,"
        "        row_number() over (partition by L.idContrato order by L.FiltrarAntes desc, L.dsServico) as numero"
        "   from Linhas L)"
        "select N.*, (select count(*) from Numeradas T where T.numero = 1) as qtContratosTotal"
        "  from Numeradas N order by N.GroupNumber, N.cdContrato, N.idContrato, N.FiltrarAntes desc, N.numero"));
    q.setModoRelatorio(true);
    q.bind(QStringLiteral("servicos"), QStringLiteral("{") + ids.join(QLatin1Char(',')) + QStringLiteral("}"));
    q.bind(QStringLiteral("idFilial"), idFilial);
    q.bind(QStringLiteral("q"), qtPorArquivo);
    q.open();
}

QList<int> GruposMalaDireta(db::Query &q)
{
    QList<int> grupos;
    for (q.first(); !q.eof(); q.next()) {
        const int g = q.value(QStringLiteral("GroupNumber")).toInt();
        if (grupos.isEmpty() || grupos.last() != g)
            grupos << g;
    }
    q.first();
    return grupos;
}

namespace {

// The rows of one group of an opened query.
class LinhasDoGrupo : public report::RowSource {
public:
    LinhasDoGrupo(db::Query &q, int grupo) : m_todas(&q)
    {
        const int col = m_todas.fieldIndex(QStringLiteral("GroupNumber"));
        for (int i = 0; m_todas.seek(i); ++i)
            if (m_todas.value(col).toInt() == grupo)
                m_linhas << i;
    }
    int fieldIndex(const QString &name) override { return m_todas.fieldIndex(name); }
    bool seek(int row) override
    {
        m_row = row;
        return row >= 0 && row < m_linhas.size() && m_todas.seek(m_linhas.at(row));
    }
    int current() const override { return m_row; }
    QVariant value(int col) const override
    {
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
    report::PdfOptions opcoes;
    opcoes.author = QStringLiteral("Qor");
    opcoes.creator = QStringLiteral("Comercial");
    for (int g : GruposMalaDireta(q)) {
        report::Report r;
        if (!r.load(modelo))
            return arquivos;
        LinhasDoGrupo linhas(q, g);
        r.setDataset(QStringLiteral("MalaDireta"), &linhas);
        const QString arquivo = QDir(pasta).filePath(nmFilial.trimmed() + QLatin1Char('-') + QString::number(g) + QStringLiteral(".pdf"));
        r.exportPdf(arquivo, opcoes);
        arquivos << arquivo;
    }
    return arquivos;
}

} // namespace conveniados
