#include "documents/archive/GerenciamentoDocumentos.h"
#include "core/db/Query.h"
#include "core/ServicosPrograma.h"

#include <QHash>

namespace arquivo {

namespace {
// The three selects never give the same row twice (a holder's contract has no request; a sale request equal
// to its attended request is left to the second), so they are joined without a sort for duplicates.
// Columns and joins shared by the three selects; %1 the holder's name, %2 the type name, %3 the operation,
// %4 the request id, %5 the request date.
const char *const kColunas =
    "select C.idContrato, C.cdContrato, %1 as nmPessoa, F.nmFilial, R.nmRegional, D.idDocumentoArquivo, D.dtArquivado,"
    " D.idUsuarioArquivou, D.idTipoDocumento, D.idCaixa, D.idSolicitacaoCPD, D.dtAuditado, D.idUsuarioAuditou,"
    " D.flAprovado, %4 as idSolicitacao, %5 as dtSolicitacao, CX.cdCaixa,"
    " (select count(*) from arqArquivoDigital AD where AD.idDocumentoArquivo = D.idDocumentoArquivo) as qtArqDigitais,"
    " (D.idDocumentoArquivo is not null) as flArquivado, trim(UA.nmPessoa) as nmUsuarioArquivou,"
    " trim(UC.nmPessoa) as nmUsuarioAuditou, %2 as nmTipoDocumento, %3 as idOperacao";
const char *const kJuncoesComuns =
    " left join arqCaixa CX on CX.idCaixa = D.idCaixa"
    " join tbgFilial F on F.idFilial = C.idFilial"
    " join segVisibilidadeFilial VF on VF.idFilial = F.idFilial and VF.idUsuario = :usu"
    " left join tbgRegional R on R.idRegional = F.idRegional"
    " left join tbgPessoa UA on UA.idPessoa = D.idUsuarioArquivou"
    " left join tbgPessoa UC on UC.idPessoa = D.idUsuarioAuditou";

QString Filtros(const QString &campoData)
{
    return QStringLiteral(
               " and (:reg = 0 or R.idRegional = :reg) and (:fil = 0 or F.idFilial = :fil)"
               " and (cardinality(cast(:status as integer[])) = 0 or C.idStatus = any(cast(:status as integer[])))"
               " and (cast(:de as date) is null or %1 >= cast(:de as date))"
               " and (cast(:ate as date) is null or %1 < cast(:ate as date) + 1)"
               " and (coalesce(:contrato, '') = '' or C.cdContrato::text = :contrato)")
        .arg(campoData);
}
} // namespace

QString SqlGerenciamento()
{
    const QString c = QString::fromLatin1(kColunas);
    const QString j = QString::fromLatin1(kJuncoesComuns);
    const QString sql =
        c.arg(QStringLiteral("trim(P.nmPessoa)"), QStringLiteral("'Contrato de Associado'::varchar"), QStringLiteral("0"),
              QStringLiteral("null::integer"), QStringLiteral("null::timestamp"))
        + QStringLiteral(" from cntContrato C join arqDocumentoArquivo D on D.idContrato = C.idContrato and coalesce(D.idSolicitacaoCPD, 0) = 0"
                         " left join tbgPessoa P on P.idPessoa = C.idPessoa")
        + j + QStringLiteral(" where true") + Filtros(QStringLiteral("C.dtAdesao"))
        + QStringLiteral(" union all ")
        + c.arg(QStringLiteral("trim(P.nmPessoa)"), QStringLiteral("O.nmOperacao::varchar"), QStringLiteral("S.idOperacao"),
                QStringLiteral("S.idSolicitacao"), QStringLiteral("S.dtSolicitacao"))
        + QStringLiteral(" from cpdSolicitacao S join cntContrato C on C.idContrato = S.idContrato"
                         " left join tbgPessoa P on P.idPessoa = C.idPessoa"
                         " left join cpdOperacao O on O.idOperacao = S.idOperacao"
                         " left join arqDocumentoArquivo D on D.idSolicitacaoCPD = S.idSolicitacao")
        + j + QStringLiteral(" where S.dtAtendida is not null and S.idOperacao not in (1, 2)") + Filtros(QStringLiteral("S.dtSolicitacao"))
        + QStringLiteral(" union all ")
        + c.arg(QStringLiteral("trim(V.nmCliente)"), QStringLiteral("O.nmOperacao::varchar"), QStringLiteral("S.idOperacao"),
                QStringLiteral("S.idSolicitacao"), QStringLiteral("S.dtSolicitacao"))
        + QStringLiteral(" from cpdSolicitacao S join comVenda V on V.idSolicitacao = S.idSolicitacao and not coalesce(V.flExcluida, false)"
                         " join cntContrato C on rtrim(C.cdContrato::text) = rtrim(V.cdContrato::text)"
                         " left join tbgPessoa P on P.idPessoa = C.idPessoa"
                         " left join cpdOperacao O on O.idOperacao = S.idOperacao"
                         " left join arqDocumentoArquivo D on D.idSolicitacaoCPD = S.idSolicitacao")
        + j
        // a sale request already listed by the attended requests with the same columns is listed once
        + QStringLiteral(" where not (S.dtAtendida is not null and S.idOperacao not in (1, 2) and S.idContrato = C.idContrato"
                         " and trim(P.nmPessoa) is not distinct from trim(V.nmCliente))")
        + Filtros(QStringLiteral("S.dtSolicitacao"))
        + QStringLiteral(" order by cdContrato nulls last, idSolicitacao nulls first, idDocumentoArquivo");
    return sql;
}

void BindGerenciamento(db::Query &q, const TFiltroGerenciamento &f, int idUsuario)
{
    QStringList status;
    for (int s : f.status)
        status << QString::number(s);
    q.bind(QStringLiteral("usu"), idUsuario);
    q.bind(QStringLiteral("reg"), f.idRegional);
    q.bind(QStringLiteral("fil"), f.idFilial);
    q.bind(QStringLiteral("status"), QStringLiteral("{%1}").arg(status.join(QLatin1Char(','))));
    q.bind(QStringLiteral("de"), f.de.isValid() ? QVariant(f.de) : QVariant(QMetaType(QMetaType::QDate)));
    q.bind(QStringLiteral("ate"), f.ate.isValid() ? QVariant(f.ate) : QVariant(QMetaType(QMetaType::QDate)));
    q.bind(QStringLiteral("contrato"), f.cdContrato.trimmed());
    q.setModoRelatorio(true);
}

QList<TLinhaGerenciamento> ListaGerenciamento(const TFiltroGerenciamento &f, int idUsuario)
{
    db::Query q(db::mainConnection());
    q.setSQL(SqlGerenciamento());
    BindGerenciamento(q, f, idUsuario);
    SalvaDiagnosticoSQL(q, QStringLiteral("GerenciamentoDeDocumentos.SQL"));
    q.open();
    QList<TLinhaGerenciamento> linhas;
    linhas.reserve(q.recordCount());
    // column positions looked up once
    QHash<QByteArray, int> pos;
    auto v = [&](const char *n) {
        auto it = pos.constFind(QByteArray::fromRawData(n, int(qstrlen(n))));
        if (it == pos.constEnd())
            it = pos.insert(QByteArray(n), q.fieldIndex(QString::fromLatin1(n)));
        return q.field(*it);
    };
    for (q.first(); !q.eof(); q.next()) {
        TLinhaGerenciamento l;
        l.idContrato = v("idContrato").asInteger();
        l.cdContrato = v("cdContrato").asString();
        l.nmPessoa = v("nmPessoa").asString();
        l.nmFilial = v("nmFilial").asString().trimmed();
        l.nmRegional = v("nmRegional").asString().trimmed();
        l.idDocumentoArquivo = v("idDocumentoArquivo").asInteger();
        l.dtArquivado = v("dtArquivado").asDateTime();
        l.idUsuarioArquivou = v("idUsuarioArquivou").asInteger();
        l.idTipoDocumento = v("idTipoDocumento").asInteger();
        l.idCaixa = v("idCaixa").asInteger();
        l.idSolicitacaoCPD = v("idSolicitacao").asInteger();
        l.dtSolicitacaoCPD = v("dtSolicitacao").asDateTime();
        l.dtAuditado = v("dtAuditado").asDateTime();
        l.idUsuarioAuditou = v("idUsuarioAuditou").asInteger();
        l.flAprovado = v("flAprovado").asBoolean();
        l.flArquivado = v("flArquivado").asBoolean();
        l.cdCaixa = v("cdCaixa").asString().trimmed();
        l.qtArqDigitais = v("qtArqDigitais").asInteger();
        l.nmUsuarioArquivou = v("nmUsuarioArquivou").asString();
        l.nmUsuarioAuditou = v("nmUsuarioAuditou").asString();
        l.nmTipoDocumento = v("nmTipoDocumento").asString().trimmed();
        if (l.nmTipoDocumento.isEmpty())
            l.nmTipoDocumento = QStringLiteral("Contrato de Associado");
        l.idOperacao = v("idOperacao").asInteger();
        linhas << l;
    }
    return linhas;
}

int VisorDaOperacao(int idOperacao)
{
    if (idOperacao <= 0)
        return 0;
    switch (idOperacao) {
    case 3: case 4: case 10: return idOperacao;
    case 5: case 6: case 7: case 8: case 9: case 11: return 5;
    default: return -1;
    }
}

} // namespace arquivo
