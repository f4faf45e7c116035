#include "documents/files/AuditoriaAnexos.h"
#include "core/AcaoDetalhe.h"
#include "core/db/ConsultaMontada.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/report/RowSource.h"
#include "core/db/CursorMantido.h"
#include "documents/files/LeituraBruta.h"

#include <QHash>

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

// The report's rows read from its cursor as the report asks for them: the batch that holds the current row and
// the one before it are kept (the layout steps back one row at a group's end); a row further back reads the
// cursor again from its start. Each value is converted when the report reads it.
class LotesDoRelatorio : public report::RowSource {
public:
    explicit LotesDoRelatorio(std::unique_ptr<db::CursorMantido> cursor) : m_cursor(std::move(cursor)) {}
    int fieldIndex(const QString &name) override
    {
        nomes();
        return m_indice.value(name.toLower(), -1);
    }
    bool seek(int row) override
    {
        m_row = row;
        m_atual = nullptr;
        if (row < 0)
            return false;
        if (!m_lido || row < m_inicioAnterior)
            recomeca();
        while (row >= m_inicio + m_lote.linhas() && !m_cursor->fim())
            leProximo();
        if (row >= m_inicio && row < m_inicio + m_lote.linhas()) {
            m_atual = &m_lote;
            m_linha = row - m_inicio;
        } else if (row >= m_inicioAnterior && row < m_inicio) {
            m_atual = &m_anterior;
            m_linha = row - m_inicioAnterior;
        }
        return m_atual != nullptr;
    }
    int current() const override { return m_row; }
    QVariant value(int col) const override
    {
        if (!m_atual || col < 0 || col >= m_atual->colunas())
            return QVariant();
        return m_atual->convertido(m_linha, col);
    }
    QStringList fieldNames() override
    {
        nomes();
        return m_nomes;
    }

private:
    static constexpr int kLote = 2000;

    void recomeca()
    {
        if (m_lido)
            m_cursor->voltaAoInicio();
        m_lido = true;
        m_anterior = db::ResultadoBruto();
        m_lote = m_cursor->proximas(kLote);
        m_inicioAnterior = m_inicio = 0;
        if (m_nomes.isEmpty())
            for (int k = 0; k < m_lote.colunas(); ++k) {
                m_nomes << m_lote.nome(k);
                m_indice.insert(m_nomes.last().toLower(), k);
            }
    }
    void leProximo()
    {
        m_inicioAnterior = m_inicio;
        m_inicio += m_lote.linhas();
        m_anterior = std::move(m_lote);
        m_lote = m_cursor->proximas(kLote);
    }
    void nomes()
    {
        if (!m_lido)
            seek(0);
    }

    std::unique_ptr<db::CursorMantido> m_cursor;
    db::ResultadoBruto m_lote, m_anterior;
    int m_inicio = 0, m_inicioAnterior = 0;   // numbers of the first rows of the two batches
    bool m_lido = false;
    QStringList m_nomes;
    QHash<QString, int> m_indice;
    int m_row = 0, m_linha = 0;
    const db::ResultadoBruto *m_atual = nullptr;
};

// The audit's columns, of a batch's rows K (kChavesDoLote) and the names looked up for them (kJuncoesDoLote).
const char *const kColunasDoLote =
    "coalesce(K.idArquivoAnexoContrato, 0) as idArquivoAnexoContrato, K.nmArquivo, K.idTipoArquivo, K.dsTamanho,"
    " K.idContrato, K.dtAnexado, K.idUsuarioAnexou, K.dtAuditado, K.idUsuarioAuditou, K.flAprovado,"
    " coalesce(TA.nmTipoArquivo, '-- Sem Anexo --') as nmTipoArquivo, cast(K.cdContrato as varchar) as cdContrato,"
    " (select trim(P.nmPessoa) from tbgPessoa P where P.idPessoa = K.idPessoa) as nmPessoa, F.nmFilial,"
    " FA.nmFilialAdministrativa, R.nmRegional,"
    " (select trim(UA.nmPessoa) from tbgPessoa UA where UA.idPessoa = K.idUsuarioAnexou) as nmUsuarioAnexou,"
    " (select trim(UD.nmPessoa) from tbgPessoa UD where UD.idPessoa = K.idUsuarioAuditou) as nmUsuarioAuditou";

// What the names of a batch's rows K are looked up from (a person's name, one row at a time, in the subqueries
// of the columns).
const char *const kJuncoesDoLote =
    "  left join cntTipoArquivo TA on TA.idTipoArquivo = K.idTipoArquivo"
    "  join tbgFilial F on F.idFilial = K.idFilial"
    "  left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa"
    "  left join tbgRegional R on R.idRegional = F.idRegional";

// A batch's rows: the contract and attachment of each row, their own columns.
const char *const kChavesDoLote =
    "C.idContrato, C.cdContrato, C.idPessoa, C.idFilial, A.idArquivoAnexoContrato, A.nmArquivo, A.idTipoArquivo,"
    " A.dsTamanho, A.dtAnexado, A.idUsuarioAnexou, A.dtAuditado, A.idUsuarioAuditou, A.flAprovado";

// The rows after the keys of `k`, in the order by contract number, attachment time, attachment and contract,
// with a contract without files (no attachment) after the files of its number, as the server sorts a null.
void depoisDe(db::ConsultaMontada &c, const UltimaLinha &k)
{
    if (!k.cdContrato)
        return;
    c.texto(QStringLiteral(" and C.cdContrato >= cast(:kcd as integer)"
                           " and (C.cdContrato, A.idArquivoAnexoContrato is null, coalesce(A.dtAnexado, '-infinity'),"
                           "      coalesce(A.idArquivoAnexoContrato, 0), C.idContrato)"
                           "   > (cast(:kcd as integer), cast(:ksem as boolean), cast(:kdt as timestamp), cast(:kan as integer),"
                           "      cast(:kct as integer))"))
        .valor(QStringLiteral("kcd"), *k.cdContrato)
        .valor(QStringLiteral("ksem"), k.idAnexo == 0)
        .valor(QStringLiteral("kdt"), k.idAnexo == 0 ? QStringLiteral("-infinity") : k.dtAnexado)
        .valor(QStringLiteral("kan"), k.idAnexo)
        .valor(QStringLiteral("kct"), k.idContrato);
}

// The `n` rows of `chaves` (a statement of the columns kChavesDoLote over C and A, ending in its conditions)
// after `k`, with the columns `colunas`. The batch's contracts and attachments are chosen first, walked in their order (by the
// contract number's index) only as far as the batch goes; the names are then looked up for them alone.
db::ResultadoBruto leLoteDeAnexos(db::ConsultaMontada chaves, const UltimaLinha &k, int n, const char *colunas,
                                  db::Connection *conexao)
{
    depoisDe(chaves, k);
    chaves.texto(QStringLiteral(" order by C.cdContrato, A.dtAnexado, A.idArquivoAnexoContrato, C.idContrato"
                                " limit cast(:n as integer)"))
        .valor(QStringLiteral("n"), n);
    db::Query q(conexao ? conexao : db::mainConnection());
    q.setSQL(QStringLiteral("select ") + QLatin1String(colunas) + QStringLiteral("  from (") + chaves.sql() +
             QStringLiteral(") K") + QLatin1String(kJuncoesDoLote) +
             QStringLiteral(" order by K.cdContrato, K.dtAnexado, K.idArquivoAnexoContrato, K.idContrato"));
    q.bind(chaves.valores());
    // Planned for these values: a plan kept for any values could sort the whole result for one batch.
    q.setModoRelatorio(true);
    return q.abreBruto();
}

// The keys of the last row of a batch (none when it is empty), the time as the server wrote it, to the
// microsecond.
void guardaUltimaLinha(const db::ResultadoBruto &res, UltimaLinha &k)
{
    if (res.linhas() == 0)
        return;
    const documentos::LeituraBruta lb(res);
    const int r = res.linhas() - 1, cDt = lb.coluna("dtAnexado");
    k.cdContrato = lb.inteiro(r, lb.coluna("cdContrato"));
    k.idAnexo = int(lb.inteiro(r, lb.coluna("idArquivoAnexoContrato")));
    k.idContrato = int(lb.inteiro(r, lb.coluna("idContrato")));
    k.dtAnexado = res.nulo(r, cDt) ? QString() : lb.texto(r, cDt);
}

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

LeituraAuditoria::LeituraAuditoria(const FiltroAuditoria &f, db::Connection *conexao) : m_filtro(f), m_conexao(conexao) {}

LeituraAuditoria::~LeituraAuditoria() = default;

bool LeituraAuditoria::fim() const { return m_fim; }

// The audit's rows of the filter over C and A, with the columns `colunas` and the joins `juncoes`.
db::ConsultaMontada LeituraAuditoria::consulta(const char *colunas, const char *juncoes) const
{
    const FiltroAuditoria &f = m_filtro;
    db::ConsultaMontada c(QStringLiteral("select ") + QLatin1String(colunas) + QLatin1String(juncoes) +
                          QStringLiteral(" where C.idStatus in (1, 4)"));
    c.valor(QStringLiteral("usu"), f.idUsuario);
    c.chave(QStringLiteral("R.idRegional"), QStringLiteral("reg"), f.idRegional)
        .chave(QStringLiteral("F.idFilial"), QStringLiteral("fil"), f.idFilial)
        .lista(QStringLiteral("A.idTipoArquivo"), QStringLiteral("tipos"), f.tipos);
    if (!f.cdContrato.trimmed().isEmpty())
        c.texto(QStringLiteral(" and C.cdContrato = case when cast(:cd as varchar) ~ '^[0-9]{1,9}$' then cast(cast(:cd as varchar) as integer) end")).valor(QStringLiteral("cd"), f.cdContrato.trimmed());
    return c;
}

// The first batch comes alone, walked by contract number only as far as it goes (the list shows it at once);
// the rows after it from a held cursor, which computes them all when it is declared.
db::ResultadoBruto LeituraAuditoria::lote(int n)
{
    if (!m_primeiroLido) {
        m_primeiroLido = true;
        const char *const juncoes =
            "  from cntContrato C"
            "  left join cntArquivoAnexoContrato A on A.idContrato = C.idContrato"
            "  join tbgFilial F on F.idFilial = C.idFilial"
            "  join segVisibilidadeFilial VF on VF.idFilial = F.idFilial and VF.idUsuario = :usu"
            "  left join tbgRegional R on R.idRegional = F.idRegional";
        db::ConsultaMontada c = consulta(kChavesDoLote, juncoes);
        db::ResultadoBruto res = leLoteDeAnexos(c, UltimaLinha(), n, kColunasDoLote, m_conexao);
        if (res.linhas() < n)
            m_fim = true;
        guardaUltimaLinha(res, m_ultima);
        return res;
    }
    if (!m_cursor) {
        db::ConsultaMontada c = consulta(kColunasAnexo, kJuncoes);
        depoisDe(c, m_ultima);
        // A contract without files has one row, after the files of its number (a null time sorts last); the
        // contract tells apart the rows of several contracts under one number that are equal in the rest.
        c.texto(QStringLiteral(" order by C.cdContrato, A.dtAnexado, A.idArquivoAnexoContrato, C.idContrato"));
        m_cursor = std::make_unique<db::CursorMantido>(c.sql(), c.valores(), QStringLiteral("qv_leitura"), m_conexao);
    }
    db::ResultadoBruto res = m_cursor->proximas(n);
    m_fim = m_cursor->fim();
    return res;
}

QList<LinhaAuditoria> LeituraAuditoria::proximas(int n)
{
    QList<LinhaAuditoria> linhas;
    if (m_fim)
        return linhas;
    // The rows are read as the server sent them, each value turned straight into the line's own type; the
    // texts that repeat (branches, regional, type, users) are converted once per distinct text of the batch.
    const db::ResultadoBruto res = lote(qMax(1, n));
    documentos::LeituraBruta lb(res);
    const int cId = lb.coluna("idArquivoAnexoContrato"), cNmArquivo = lb.coluna("nmArquivo"), cIdTipo = lb.coluna("idTipoArquivo"),
              cDsTamanho = lb.coluna("dsTamanho"), cIdContrato = lb.coluna("idContrato"), cDtAnexado = lb.coluna("dtAnexado"),
              cIdUsuarioAnexou = lb.coluna("idUsuarioAnexou"), cDtAuditado = lb.coluna("dtAuditado"),
              cIdUsuarioAuditou = lb.coluna("idUsuarioAuditou"), cFlAprovado = lb.coluna("flAprovado"),
              cNmTipoArquivo = lb.coluna("nmTipoArquivo"), cCdContrato = lb.coluna("cdContrato"), cNmPessoa = lb.coluna("nmPessoa"),
              cNmFilial = lb.coluna("nmFilial"), cNmFilialAdm = lb.coluna("nmFilialAdministrativa"), cNmRegional = lb.coluna("nmRegional"),
              cNmUsuarioAnexou = lb.coluna("nmUsuarioAnexou"), cNmUsuarioAuditou = lb.coluna("nmUsuarioAuditou");
    const int total = res.linhas();
    linhas.reserve(total);
    for (int r = 0; r < total; ++r) {
        LinhaAuditoria &l = linhas.emplace_back();
        TcntArquivoAnexoContrato &a = l.anexo;
        // idArquivoAnexoContrato comes as 0 for a contract without files, whose only row it is.
        a.idArquivoAnexoContrato = int(lb.inteiro(r, cId));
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

QList<LinhaAuditoria> LinhasDaAuditoria(const FiltroAuditoria &f)
{
    LeituraAuditoria leitura(f);
    QList<LinhaAuditoria> linhas;
    while (!leitura.fim())
        linhas += leitura.proximas(2000);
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
        "       trim(UD.nmPessoa) as nmUsuarioAuditou, A.flAprovado") +
                          QLatin1String(kJuncoes) +
                          // The branches' order by regional, administrative branch and name, worked out on the
                          // branches alone: the rows are then sorted by a number.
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
    // The attachment and the contract tell apart the rows equal in the report's keys.
    c.texto(QStringLiteral(" order by O.nrOrdem, C.cdContrato, A.dtAnexado, A.idArquivoAnexoContrato, C.idContrato"));
    return c;
}

std::unique_ptr<report::RowSource> AbreRelatorioAnexos(const FiltroRelatorioAnexos &f)
{
    const db::ConsultaMontada c = ConsultaRelatorioAnexos(f);
    return std::make_unique<LotesDoRelatorio>(std::make_unique<db::CursorMantido>(c.sql(), c.valores(), QStringLiteral("qv_leitura")));
}

} // namespace auditoria
