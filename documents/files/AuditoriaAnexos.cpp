#include "documents/files/AuditoriaAnexos.h"
#include "core/AcaoDetalhe.h"
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"

namespace auditoria {

namespace {

// Contracts in the order of their numbers.
const char *const kOrdemContrato = "C.cdContrato";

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
    db::Query q(db::mainConnection());
    c.abre(q, QStringLiteral(" order by ") + QLatin1String(kOrdemContrato) + QStringLiteral(", A.dtAnexado, A.idArquivoAnexoContrato"));
    QList<LinhaAuditoria> linhas;
    for (q.first(); !q.eof(); q.next()) {
        LinhaAuditoria l;
        l.anexo = anexoDaLinha(q);
        l.cdContrato = q.fieldByName(QStringLiteral("cdContrato")).asString();
        l.nmPessoa = q.fieldByName(QStringLiteral("nmPessoa")).asString();
        l.nmFilial = q.fieldByName(QStringLiteral("nmFilial")).asString().trimmed();
        l.nmFilialAdministrativa = q.fieldByName(QStringLiteral("nmFilialAdministrativa")).asString().trimmed();
        l.nmRegional = q.fieldByName(QStringLiteral("nmRegional")).asString().trimmed();
        l.nmUsuarioAnexou = q.fieldByName(QStringLiteral("nmUsuarioAnexou")).asString();
        l.nmUsuarioAuditou = q.fieldByName(QStringLiteral("nmUsuarioAuditou")).asString();
        linhas << l;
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

void AbreRelatorioAnexos(db::Query &q, const FiltroRelatorioAnexos &f)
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
    c.abre(q, QStringLiteral(" order by O.nrOrdem, ") + QLatin1String(kOrdemContrato) + QStringLiteral(", A.dtAnexado"));
}

} // namespace auditoria
