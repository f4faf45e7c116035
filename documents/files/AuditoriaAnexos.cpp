#include "documents/files/AuditoriaAnexos.h"
#include "core/AcaoDetalhe.h"
#include "core/db/ConsultaMontada.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/report/RowSource.h"
#include "documents/files/LeituraBruta.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <vector>

namespace auditoria {

namespace {

const char *const kColunasAnexo =
    "coalesce(A.idArquivoAnexoContrato, 0) as idArquivoAnexoContrato, A.nmArquivo, A.idTipoArquivo, A.dsTamanho,"
    " C.idContrato, A.dtAnexado, A.idUsuarioAnexou, A.dtAuditado, A.idUsuarioAuditou, A.flAprovado,"
    " coalesce(TA.nmTipoArquivo, '-- Sem Anexo --') as nmTipoArquivo, cast(C.cdContrato as varchar) as cdContrato,"
    " trim(P.nmPessoa) as nmPessoa, F.nmFilial, FA.nmFilialAdministrativa, R.nmRegional,"
    " trim(UA.nmPessoa) as nmUsuarioAnexou, trim(UD.nmPessoa) as nmUsuarioAuditou";

const char *const kJuncoes =
    "  from cntContrato C"
    "  left join cntArquivoAnexoContrato A on A.idContrato = C.idContrato"
    "  left join cntTipoArquivo TA on TA.idTipoArquivo = A.idTipoArquivo"
    "  join tbgFilial F on F.idFilial = C.idFilial"
    "  join segVisibilidadeFilial VF on VF.idFilial = F.idFilial and VF.idUsuario = :usu"
    "  left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa"
    "  left join tbgRegional R on R.idRegional = F.idRegional"
    "  left join tbgPessoa P on P.idPessoa = C.idPessoa"
    "  left join tbgPessoa UA on UA.idPessoa = A.idUsuarioAnexou"
    "  left join tbgPessoa UD on UD.idPessoa = A.idUsuarioAuditou";

// The report's rows in the order worked out here: the first `colunas` columns of the result, each value
// converted when the report reads it.
class LinhasOrdenadas : public report::RowSource {
public:
    LinhasOrdenadas(db::ResultadoBruto res, int colunas, std::vector<int> ordem)
        : m_res(std::move(res)), m_colunas(colunas), m_ordem(std::move(ordem))
    {
        for (int k = 0; k < m_colunas; ++k) {
            m_nomes << m_res.nome(k);
            m_indice.insert(m_nomes.last().toLower(), k);
        }
    }
    int fieldIndex(const QString &name) override { return m_indice.value(name.toLower(), -1); }
    bool seek(int row) override
    {
        m_row = row;
        return row >= 0 && row < int(m_ordem.size());
    }
    int current() const override { return m_row; }
    QVariant value(int col) const override
    {
        if (m_row < 0 || m_row >= int(m_ordem.size()) || col < 0 || col >= m_colunas)
            return QVariant();
        return m_res.convertido(m_ordem[m_row], col);
    }
    QStringList fieldNames() override { return m_nomes; }

private:
    db::ResultadoBruto m_res;
    int m_colunas;
    std::vector<int> m_ordem;
    QStringList m_nomes;
    QHash<QString, int> m_indice;
    int m_row = 0;
};

TcntArquivoAnexoContrato anexoDaLinha(const db::Query &q)
{
    TcntArquivoAnexoContrato a;
    a.idArquivoAnexoContrato = q.fieldByName(QStringLiteral("idArquivoAnexoContrato")).asInteger();
    a.nmArquivo = q.fieldByName(QStringLiteral("nmArquivo")).asString();
    a.idTipoArquivo = q.fieldByName(QStringLiteral("idTipoArquivo")).asInteger();
    a.dsTamanho = q.fieldByName(QStringLiteral("dsTamanho")).asString();
    a.idContrato = q.fieldByName(QStringLiteral("idContrato")).asInteger();
    a.dtAnexado = q.fieldByName(QStringLiteral("dtAnexado")).asDateTime();
    a.idUsuarioAnexou = q.fieldByName(QStringLiteral("idUsuarioAnexou")).asInteger();
    a.dtAuditado = q.fieldByName(QStringLiteral("dtAuditado")).asDateTime();
    a.idUsuarioAuditou = q.fieldByName(QStringLiteral("idUsuarioAuditou")).asInteger();
    a.flAprovado = q.fieldByName(QStringLiteral("flAprovado")).asBoolean();
    a.nmTipoArquivo = q.fieldByName(QStringLiteral("nmTipoArquivo")).asString().trimmed();
    return a;
}

} // namespace

int MarcaDoAnexo(const TcntArquivoAnexoContrato &a)
{
    if (a.idArquivoAnexoContrato <= 0)
        return 1;
    if (a.idUsuarioAuditou <= 0)
        return 2;
    return a.flAprovado ? 3 : 4;
}

QList<LinhaAuditoria> LinhasDaAuditoria(const FiltroAuditoria &f)
{
    db::ConsultaMontada c(QStringLiteral("select ") + QLatin1String(kColunasAnexo) + QLatin1String(kJuncoes) +
                          QStringLiteral(" where C.idStatus in (1, 4)"));
    c.valor(QStringLiteral("usu"), f.idUsuario);
    c.chave(QStringLiteral("R.idRegional"), QStringLiteral("reg"), f.idRegional)
        .chave(QStringLiteral("F.idFilial"), QStringLiteral("fil"), f.idFilial)
        .lista(QStringLiteral("A.idTipoArquivo"), QStringLiteral("tipos"), f.tipos);
    if (!f.cdContrato.trimmed().isEmpty())
        c.texto(QStringLiteral(" and C.cdContrato = case when cast(:cd as varchar) ~ '^[0-9]{1,9}$' then cast(cast(:cd as varchar) as integer) end")).valor(QStringLiteral("cd"), f.cdContrato.trimmed());
    // The rows come unsorted and are put in the order of the contract numbers here, by their keys alone
    // (contract number, attachment time, attachment), as "order by C.cdContrato, A.dtAnexado,
    // A.idArquivoAnexoContrato" would: the server never sorts the wide rows. They are read as the server
    // sent them, each value turned straight into the line's own type; the texts that repeat (branches,
    // regional, type, users) are converted once per distinct text and shared.
    db::Query q(db::mainConnection());
    q.setSQL(c.sql());
    q.bind(c.valores());
    q.setModoRelatorio(true);
    const db::ResultadoBruto res = q.abreBruto();
    documentos::LeituraBruta lb(res);
    const int cId = lb.coluna("idArquivoAnexoContrato"), cNmArquivo = lb.coluna("nmArquivo"), cIdTipo = lb.coluna("idTipoArquivo"),
              cDsTamanho = lb.coluna("dsTamanho"), cIdContrato = lb.coluna("idContrato"), cDtAnexado = lb.coluna("dtAnexado"),
              cIdUsuarioAnexou = lb.coluna("idUsuarioAnexou"), cDtAuditado = lb.coluna("dtAuditado"),
              cIdUsuarioAuditou = lb.coluna("idUsuarioAuditou"), cFlAprovado = lb.coluna("flAprovado"),
              cNmTipoArquivo = lb.coluna("nmTipoArquivo"), cCdContrato = lb.coluna("cdContrato"), cNmPessoa = lb.coluna("nmPessoa"),
              cNmFilial = lb.coluna("nmFilial"), cNmFilialAdm = lb.coluna("nmFilialAdministrativa"), cNmRegional = lb.coluna("nmRegional"),
              cNmUsuarioAnexou = lb.coluna("nmUsuarioAnexou"), cNmUsuarioAuditou = lb.coluna("nmUsuarioAuditou");

    struct Chave {
        qint64 cdContrato, dtAnexado, idArquivo;
        int linha;
    };
    const int n = res.linhas();
    std::vector<Chave> ordem(n);
    for (int r = 0; r < n; ++r)
        // idArquivoAnexoContrato comes as 0 for a contract without files, whose only row it is.
        ordem[r] = {lb.inteiro(r, cCdContrato), lb.microssegundos(r, cDtAnexado), lb.inteiro(r, cId), r};
    // Rows equal in all three keys keep the order the server sent them in.
    std::stable_sort(ordem.begin(), ordem.end(), [](const Chave &x, const Chave &y) {
        if (x.cdContrato != y.cdContrato)
            return x.cdContrato < y.cdContrato;
        if (x.dtAnexado != y.dtAnexado)
            return x.dtAnexado < y.dtAnexado;
        return x.idArquivo < y.idArquivo;
    });
    QList<LinhaAuditoria> linhas;
    linhas.reserve(n);
    for (const Chave &k : ordem) {
        const int r = k.linha;
        LinhaAuditoria &l = linhas.emplace_back();
        TcntArquivoAnexoContrato &a = l.anexo;
        a.idArquivoAnexoContrato = int(k.idArquivo);
        a.nmArquivo = lb.texto(r, cNmArquivo);
        a.idTipoArquivo = int(lb.inteiro(r, cIdTipo));
        a.dsTamanho = lb.compartilhado(r, cDsTamanho, false);
        a.idContrato = int(lb.inteiro(r, cIdContrato));
        a.dtAnexado = lb.dataHora(r, cDtAnexado);
        a.idUsuarioAnexou = int(lb.inteiro(r, cIdUsuarioAnexou));
        a.dtAuditado = lb.dataHora(r, cDtAuditado);
        a.idUsuarioAuditou = int(lb.inteiro(r, cIdUsuarioAuditou));
        a.flAprovado = !res.nulo(r, cFlAprovado) && res.valor(r, cFlAprovado)[0] == 't';
        a.nmTipoArquivo = lb.compartilhado(r, cNmTipoArquivo, true);
        l.cdContrato = lb.texto(r, cCdContrato);
        l.nmPessoa = lb.texto(r, cNmPessoa);
        l.nmFilial = lb.compartilhado(r, cNmFilial, true);
        l.nmFilialAdministrativa = lb.compartilhado(r, cNmFilialAdm, true);
        l.nmRegional = lb.compartilhado(r, cNmRegional, true);
        l.nmUsuarioAnexou = lb.compartilhado(r, cNmUsuarioAnexou, false);
        l.nmUsuarioAuditou = lb.compartilhado(r, cNmUsuarioAuditou, false);
    }
    return linhas;
}

TcntArquivoAnexoContrato Audita(int idArquivoAnexoContrato, bool aprovado)
{
    TAcao::Proc(QStringLiteral("SPUcntArquivoAnexoContrato_Audita"),
                {{QStringLiteral("idArquivoAnexoContrato"), idArquivoAnexoContrato},
                 {QStringLiteral("dtAuditado"), QVariant()},
                 {QStringLiteral("idUsuarioAuditou"), QVariant()},
                 {QStringLiteral("flAprovado"), aprovado}});
    db::Query q(db::mainConnection());
    q.setSQL(QStringLiteral("select A.*, T.nmTipoArquivo from cntArquivoAnexoContrato A"
                            " join cntTipoArquivo T on T.idTipoArquivo = A.idTipoArquivo where A.idArquivoAnexoContrato = :id"));
    q.bind(QStringLiteral("id"), idArquivoAnexoContrato);
    q.open();
    return anexoDaLinha(q);
}

QList<QPair<QString, QString>> ArquivosDoContrato(int idContrato)
{
    db::Query q(db::mainConnection());
    q.setSQL(QStringLiteral("select A.nmArquivo from cntArquivoAnexoContrato A where A.idContrato = :id"
                            " order by A.dtAnexado, A.idArquivoAnexoContrato"));
    q.bind(QStringLiteral("id"), idContrato);
    q.open();
    QList<QPair<QString, QString>> arquivos;
    for (q.first(); !q.eof(); q.next()) {
        const QString armazenado = q.fieldByName(QStringLiteral("nmArquivo")).asString();
        arquivos.append({armazenado.mid(16), armazenado});
    }
    return arquivos;
}

db::ConsultaMontada ConsultaRelatorioAnexos(const FiltroRelatorioAnexos &f)
{
    db::ConsultaMontada c(QStringLiteral(
        "select C.idContrato, cast(C.cdContrato as varchar) as cdContrato, trim(P.nmPessoa) as nmPessoa,"
        "       F.idFilial, F.nmFilial, F.idFilialAdministrativa, FA.nmFilialAdministrativa, F.idRegional, R.nmRegional,"
        "       TA.nmTipoArquivo, A.idArquivoAnexoContrato, A.nmArquivo as nmArquivoOriginal,"
        "       substring(A.nmArquivo from 17 for 250) as nmArquivo, A.dsTamanho, A.dtAnexado,"
        "       A.idUsuarioAnexou, trim(UA.nmPessoa) as nmUsuarioAnexou, A.dtAuditado, A.idUsuarioAuditou,"
        "       trim(UD.nmPessoa) as nmUsuarioAuditou, A.flAprovado,"
        "       O.nrOrdem") +
                          QLatin1String(kJuncoes) +
                          // The branches' order by regional, administrative branch and name, worked out on the
                          // branches alone: the rows are then sorted by a number (the last column, which the
                          // report does not see).
                          QStringLiteral("  join (select F2.idFilial, row_number() over (order by R2.nmRegional, FA2.nmFilialAdministrativa,"
                                         "                                       F2.nmFilial, F2.idFilial) as nrOrdem"
                                         "          from tbgFilial F2"
                                         "          left join tbgRegional R2 on R2.idRegional = F2.idRegional"
                                         "          left join tbgFilialAdministrativa FA2 on FA2.idFilialAdministrativa = F2.idFilialAdministrativa) O"
                                         "    on O.idFilial = F.idFilial"
                                         " where 1 = 1"));
    c.valor(QStringLiteral("usu"), f.idUsuario);
    c.lista(QStringLiteral("A.idTipoArquivo"), QStringLiteral("tipos"), f.tipos)
        .lista(QStringLiteral("C.idStatusAdimplenciaComercial"), QStringLiteral("adi"), f.adimplencia)
        .lista(QStringLiteral("coalesce(C.idStatus, 0)"), QStringLiteral("sta"), f.status)
        .lista(QStringLiteral("F.idRegional"), QStringLiteral("reg"), f.regionais)
        .lista(QStringLiteral("F.idFilialAdministrativa"), QStringLiteral("fa"), f.filiaisAdm)
        .lista(QStringLiteral("F.idFilial"), QStringLiteral("fil"), f.filiais);
    if (!f.cdContrato.trimmed().isEmpty())
        c.texto(QStringLiteral(" and C.cdContrato = case when cast(:cd as varchar) ~ '^[0-9]{1,9}$' then cast(cast(:cd as varchar) as integer) end")).valor(QStringLiteral("cd"), f.cdContrato.trimmed());
    return c;
}

std::unique_ptr<report::RowSource> AbreRelatorioAnexos(const FiltroRelatorioAnexos &f)
{
    const db::ConsultaMontada c = ConsultaRelatorioAnexos(f);
    // The rows come unsorted and are put here in the order "order by O.nrOrdem, C.cdContrato, A.dtAnexado"
    // would give, by those keys alone: the server never sorts the wide rows, and they stay as it sent them
    // until the report reads them.
    db::Query q(db::mainConnection());
    q.setSQL(c.sql());
    q.bind(c.valores());
    q.setModoRelatorio(true);
    db::ResultadoBruto res = q.abreBruto();
    const int colunas = res.colunas() - 1, cOrdem = colunas;
    int cCdContrato = -1, cDtAnexado = -1;
    for (int k = 0; k < colunas; ++k) {
        const QString nome = res.nome(k).toLower();
        if (nome == QLatin1String("cdcontrato"))
            cCdContrato = k;
        else if (nome == QLatin1String("dtanexado"))
            cDtAnexado = k;
    }
    struct Chave {
        qint64 nrOrdem, cdContrato, dtAnexado;
        int linha;
    };
    std::vector<Chave> chaves(res.linhas());
    {
        const documentos::LeituraBruta lb(res);
        for (int r = 0; r < res.linhas(); ++r)
            chaves[r] = {lb.inteiro(r, cOrdem), lb.inteiro(r, cCdContrato), lb.microssegundos(r, cDtAnexado), r};
    }
    // Rows equal in all three keys keep the order the server sent them in.
    std::stable_sort(chaves.begin(), chaves.end(), [](const Chave &x, const Chave &y) {
        if (x.nrOrdem != y.nrOrdem)
            return x.nrOrdem < y.nrOrdem;
        if (x.cdContrato != y.cdContrato)
            return x.cdContrato < y.cdContrato;
        return x.dtAnexado < y.dtAnexado;
    });
    std::vector<int> ordem;
    ordem.reserve(chaves.size());
    for (const Chave &k : chaves)
        ordem.push_back(k.linha);
    return std::make_unique<LinhasOrdenadas>(std::move(res), colunas, std::move(ordem));
}

} // namespace auditoria
