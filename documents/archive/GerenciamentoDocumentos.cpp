#include "documents/archive/GerenciamentoDocumentos.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/ServicosPrograma.h"
#include "documents/files/LeituraBruta.h"

#include <QDateTime>
#include <QHash>

namespace arquivo {

namespace {
// The three selects never give the same row twice (a holder's contract has no request; a sale request equal
// to its attended request is left to the second), so they are joined without a sort for duplicates.
// Columns and joins shared by the three selects; %1 the holder's name, %2 the type name, %3 the operation,
// %4 the request id, %5 the request date, %6 the select's number and %7 the sale (with the contract, they tell
// apart rows that share a contract number, a request and a document).
const char *const kColunas =
    "select C.idContrato, C.cdContrato, %1 as nmPessoa, F.nmFilial, R.nmRegional, D.idDocumentoArquivo, D.dtArquivado,"
    " D.idUsuarioArquivou, D.idTipoDocumento, D.idCaixa, D.idSolicitacaoCPD, D.dtAuditado, D.idUsuarioAuditou,"
    " D.flAprovado, %4 as idSolicitacao, %5 as dtSolicitacao, CX.cdCaixa,"
    " (D.idDocumentoArquivo is not null) as flArquivado, trim(UA.nmPessoa) as nmUsuarioArquivou,"
    " trim(UC.nmPessoa) as nmUsuarioAuditou, %2 as nmTipoDocumento, %3 as idOperacao, %6 as nrOrigem, %7 as idVenda";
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

// The three selects' rows, unsorted.
QString Uniao()
{
    const QString c = QString::fromLatin1(kColunas);
    const QString j = QString::fromLatin1(kJuncoesComuns);
    return c.arg(QStringLiteral("trim(P.nmPessoa)"), QStringLiteral("'Contrato de Associado'::varchar"), QStringLiteral("0"),
                 QStringLiteral("null::integer"), QStringLiteral("null::timestamp"), QStringLiteral("1"), QStringLiteral("0"))
        + QStringLiteral(" from cntContrato C join arqDocumentoArquivo D on D.idContrato = C.idContrato and coalesce(D.idSolicitacaoCPD, 0) = 0"
                         " left join tbgPessoa P on P.idPessoa = C.idPessoa")
        + j + QStringLiteral(" where true") + Filtros(QStringLiteral("C.dtAdesao"))
        + QStringLiteral(" union all ")
        + c.arg(QStringLiteral("trim(P.nmPessoa)"), QStringLiteral("O.nmOperacao::varchar"), QStringLiteral("S.idOperacao"),
                QStringLiteral("S.idSolicitacao"), QStringLiteral("S.dtSolicitacao"), QStringLiteral("2"), QStringLiteral("0"))
        + QStringLiteral(" from cpdSolicitacao S join cntContrato C on C.idContrato = S.idContrato"
                         " left join tbgPessoa P on P.idPessoa = C.idPessoa"
                         " left join cpdOperacao O on O.idOperacao = S.idOperacao"
                         " left join arqDocumentoArquivo D on D.idSolicitacaoCPD = S.idSolicitacao")
        + j + QStringLiteral(" where S.dtAtendida is not null and S.idOperacao not in (1, 2)") + Filtros(QStringLiteral("S.dtSolicitacao"))
        + QStringLiteral(" union all ")
        + c.arg(QStringLiteral("trim(V.nmCliente)"), QStringLiteral("O.nmOperacao::varchar"), QStringLiteral("S.idOperacao"),
                QStringLiteral("S.idSolicitacao"), QStringLiteral("S.dtSolicitacao"), QStringLiteral("3"), QStringLiteral("V.idVenda"))
        + QStringLiteral(" from cpdSolicitacao S join comVenda V on V.idSolicitacao = S.idSolicitacao and not coalesce(V.flExcluida, false)"
                         " join cntContrato C on rtrim(C.cdContrato::text) = rtrim(V.cdContrato::text)"
                         " left join tbgPessoa P on P.idPessoa = C.idPessoa"
                         " left join cpdOperacao O on O.idOperacao = S.idOperacao"
                         " left join arqDocumentoArquivo D on D.idSolicitacaoCPD = S.idSolicitacao")
        + j
        // a sale request already listed by the attended requests with the same columns is listed once
        + QStringLiteral(" where not (S.dtAtendida is not null and S.idOperacao not in (1, 2) and S.idContrato = C.idContrato"
                         " and trim(P.nmPessoa) is not distinct from trim(V.nmCliente))")
        + Filtros(QStringLiteral("S.dtSolicitacao"));
}

// The list's order, whole (no two rows alike): by contract number, the holder's contract before its requests,
// a request's documents by key with the one not archived last, then the contract, the select and the sale.
// None of the keys is null, so a page starts past the last row's keys compared as one row.
QString Chaves(const QString &t)
{
    return QStringLiteral("%1.cdContrato, coalesce(%1.idSolicitacao, 0), coalesce(%1.idDocumentoArquivo, 2147483647), %1.idContrato,"
                          " %1.nrOrigem, %1.idVenda")
        .arg(t);
}
} // namespace

QString SqlGerenciamento()
{
    // The digital files are counted in one grouped pass (AD), not looked up row by row; the three selects' rows
    // go straight to the sort, not through a stored copy of their own (which at a large base went to disk).
    return QStringLiteral("with AD as (select AD.idDocumentoArquivo, count(*) as qtArqDigitais from arqArquivoDigital AD"
                          " group by AD.idDocumentoArquivo)"
                          " select L.*, coalesce(AD.qtArqDigitais, 0) as qtArqDigitais from (")
        + Uniao() + QStringLiteral(") L left join AD on AD.idDocumentoArquivo = L.idDocumentoArquivo order by ") + Chaves(QStringLiteral("L"));
}

QString SqlPaginaGerenciamento(bool depois)
{
    // The page's rows are picked first; only theirs have their digital files counted.
    return QStringLiteral("select L.*, (select count(*) from arqArquivoDigital AD where AD.idDocumentoArquivo = L.idDocumentoArquivo)"
                          " as qtArqDigitais from (select U.* from (")
        + Uniao() + QStringLiteral(") U")
        // the contract number's bound alone reaches each select, where the contracts' index starts from it
        + (depois ? QStringLiteral(" where U.cdContrato >= :cd and (") + Chaves(QStringLiteral("U"))
                        + QStringLiteral(") > (:cd, :sol, :doc, :ct, :org, :vd)")
                  : QString())
        + QStringLiteral(" order by ") + Chaves(QStringLiteral("U")) + QStringLiteral(" limit :n) L order by ") + Chaves(QStringLiteral("L"));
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

namespace {
// The rows are read as the server sent them, each value turned straight into the line's own type (no generic
// value per column and row); the texts that repeat (branch, regional, type, box, users) are converted once per
// distinct text and shared.
QList<TLinhaGerenciamento> LeLinhas(db::Query &q)
{
    const db::ResultadoBruto res = q.abreBruto();
    documentos::LeituraBruta lb(res);
    const int cIdContrato = lb.coluna("idContrato"), cCdContrato = lb.coluna("cdContrato"), cNmPessoa = lb.coluna("nmPessoa"),
              cNmFilial = lb.coluna("nmFilial"), cNmRegional = lb.coluna("nmRegional"), cIdDocumento = lb.coluna("idDocumentoArquivo"),
              cDtArquivado = lb.coluna("dtArquivado"), cIdUsuarioArquivou = lb.coluna("idUsuarioArquivou"),
              cIdTipoDocumento = lb.coluna("idTipoDocumento"), cIdCaixa = lb.coluna("idCaixa"), cIdSolicitacao = lb.coluna("idSolicitacao"),
              cDtSolicitacao = lb.coluna("dtSolicitacao"), cDtAuditado = lb.coluna("dtAuditado"), cIdUsuarioAuditou = lb.coluna("idUsuarioAuditou"),
              cFlAprovado = lb.coluna("flAprovado"), cFlArquivado = lb.coluna("flArquivado"), cCdCaixa = lb.coluna("cdCaixa"),
              cQtArqDigitais = lb.coluna("qtArqDigitais"), cNmUsuarioArquivou = lb.coluna("nmUsuarioArquivou"),
              cNmUsuarioAuditou = lb.coluna("nmUsuarioAuditou"), cNmTipoDocumento = lb.coluna("nmTipoDocumento"), cIdOperacao = lb.coluna("idOperacao"),
              cNrOrigem = lb.coluna("nrOrigem"), cIdVenda = lb.coluna("idVenda");

    const int n = res.linhas();
    QList<TLinhaGerenciamento> linhas;
    linhas.reserve(n);
    for (int r = 0; r < n; ++r) {
        TLinhaGerenciamento &l = linhas.emplace_back();
        l.idContrato = lb.inteiro(r, cIdContrato);
        l.cdContrato = lb.texto(r, cCdContrato);
        l.nmPessoa = lb.texto(r, cNmPessoa);
        l.nmFilial = lb.compartilhado(r, cNmFilial, true);
        l.nmRegional = lb.compartilhado(r, cNmRegional, true);
        l.idDocumentoArquivo = lb.inteiro(r, cIdDocumento);
        l.dtArquivado = lb.dataHora(r, cDtArquivado);
        l.idUsuarioArquivou = lb.inteiro(r, cIdUsuarioArquivou);
        l.idTipoDocumento = lb.inteiro(r, cIdTipoDocumento);
        l.idCaixa = lb.inteiro(r, cIdCaixa);
        l.idSolicitacaoCPD = lb.inteiro(r, cIdSolicitacao);
        l.dtSolicitacaoCPD = lb.dataHora(r, cDtSolicitacao);
        l.dtAuditado = lb.dataHora(r, cDtAuditado);
        l.idUsuarioAuditou = lb.inteiro(r, cIdUsuarioAuditou);
        l.flAprovado = res.tamanho(r, cFlAprovado) > 0 && res.valor(r, cFlAprovado)[0] == 't';
        l.flArquivado = res.tamanho(r, cFlArquivado) > 0 && res.valor(r, cFlArquivado)[0] == 't';
        l.cdCaixa = lb.compartilhado(r, cCdCaixa, true);
        l.qtArqDigitais = lb.inteiro(r, cQtArqDigitais);
        l.nmUsuarioArquivou = lb.compartilhado(r, cNmUsuarioArquivou, false);
        l.nmUsuarioAuditou = lb.compartilhado(r, cNmUsuarioAuditou, false);
        l.nmTipoDocumento = lb.compartilhado(r, cNmTipoDocumento, true);
        if (l.nmTipoDocumento.isEmpty())
            l.nmTipoDocumento = QStringLiteral("Contrato de Associado");
        l.idOperacao = lb.inteiro(r, cIdOperacao);
        l.nrOrigem = lb.inteiro(r, cNrOrigem);
        l.idVenda = lb.inteiro(r, cIdVenda);
    }
    return linhas;
}
} // namespace

QList<TLinhaGerenciamento> ListaGerenciamento(const TFiltroGerenciamento &f, int idUsuario)
{
    db::Query q(db::mainConnection());
    q.setSQL(SqlGerenciamento());
    BindGerenciamento(q, f, idUsuario);
    SalvaDiagnosticoSQL(q, QStringLiteral("GerenciamentoDeDocumentos.SQL"));
    return LeLinhas(q);
}

QList<TLinhaGerenciamento> PaginaGerenciamento(const TFiltroGerenciamento &f, int idUsuario, const TLinhaGerenciamento *depoisDe,
                                               int limite)
{
    db::Query q(db::mainConnection());
    q.setSQL(SqlPaginaGerenciamento(depoisDe != nullptr));
    BindGerenciamento(q, f, idUsuario);
    if (depoisDe) {
        q.bind(QStringLiteral("cd"), depoisDe->cdContrato.toInt());
        q.bind(QStringLiteral("sol"), depoisDe->idSolicitacaoCPD);
        q.bind(QStringLiteral("doc"), depoisDe->idDocumentoArquivo > 0 ? depoisDe->idDocumentoArquivo : 2147483647);
        q.bind(QStringLiteral("ct"), depoisDe->idContrato);
        q.bind(QStringLiteral("org"), depoisDe->nrOrigem);
        q.bind(QStringLiteral("vd"), depoisDe->idVenda);
    } else {
        SalvaDiagnosticoSQL(q, QStringLiteral("GerenciamentoDeDocumentos.SQL"));
    }
    q.bind(QStringLiteral("n"), limite);
    return LeLinhas(q);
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
