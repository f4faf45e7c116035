/*
 * Finds sales whose after-sales record is stalled in status 3, 4 or 5, brings one sale's stored
 * document to a local folder and confirms that sale. Each listed row supplies both later steps:
 * its dsUrlArquivo goes to CopiaDocumento and its idVenda to ConfirmaPosVendaManual. The three
 * functions share no state, and the confirmation relies on the stored procedure rather than on the
 * list having been read first.
 */
#include "aftersales/posvenda/MonitoramentoManual.h"

#include "core/db/ConsultaMontada.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/net/Armazenamento.h"
#include "core/ServicosPrograma.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <stdexcept>

namespace aftersales {

QList<LinhaMonitoramento> ListaMonitoramento(const FiltroMonitoramento &f, db::Connection *c)
{
    // QtdComissao matches commissions by contract code, adhesion date equal to the sale date, sale
    // type and branch, not by sale key. Two sales equal in all four therefore show the same count.
    db::ConsultaMontada m(QStringLiteral(
        "select P.idVenda, V.cdContrato, V.nmCliente, V.dtVenda, P.dsUrlArquivo, P.idPosVendaStatus, P.idPosVenda,"
        " (select count(*) from comComissao C join cntContrato K on K.idContrato = C.idContrato"
        "   where K.cdContrato = V.cdContrato and C.dtAdesao = V.dtVenda and C.idTipoVenda = V.idTipoVenda"
        "     and C.idFilial = V.idFilial) as QtdComissao"
        " from comPosVenda P join comVenda V on V.idVenda = P.idVenda join tbgFilial F on F.idFilial = V.idFilial"
        " where P.idPosVendaStatus in (3, 4, 5) and P.dsUrlArquivo is not null and not V.flExcluida"));
    m.chave(QStringLiteral("F.idRegional"), QStringLiteral("reg"), f.idRegional)
        .chave(QStringLiteral("F.idFilial"), QStringLiteral("fil"), f.idFilial);
    // A contract search ignores the dates entirely. In the other branch the upper bound is
    // exclusive, so sales of the end day are found only when :fim is bound to the following day: a
    // period ending on the 31st needs the 1st.
    if (f.porContrato)
        m.texto(QStringLiteral(" and V.cdContrato = :cd")).valor(QStringLiteral("cd"), f.cdContrato);
    else
        m.texto(QStringLiteral(" and V.dtVenda >= :ini and V.dtVenda < :fim")).periodo(f.dtInicio, f.dtFim);
    db::Query q(c);
    // The sale key breaks ties, so sales of the same day keep a stable order between readings.
    m.abre(q, QStringLiteral(" order by V.dtVenda, P.idVenda"));
    SalvaDiagnosticoSQL(q, QStringLiteral("MonitoramentoPosVendaManual_Lista.sql"));
    QList<LinhaMonitoramento> linhas;
    for (q.first(); !q.eof(); q.next()) {
        LinhaMonitoramento l;
        l.idVenda = q.fieldByName(QStringLiteral("idVenda")).asInteger();
        l.dtVenda = q.fieldByName(QStringLiteral("dtVenda")).asDate();
        l.cdContrato = q.fieldByName(QStringLiteral("cdContrato")).asString().trimmed();
        l.nmCliente = q.fieldByName(QStringLiteral("nmCliente")).asString().trimmed();
        l.dsUrlArquivo = q.fieldByName(QStringLiteral("dsUrlArquivo")).asString().trimmed();
        l.idPosVendaStatus = q.fieldByName(QStringLiteral("idPosVendaStatus")).asInteger();
        l.idPosVenda = q.fieldByName(QStringLiteral("idPosVenda")).asInteger();
        l.QtdComissao = q.fieldByName(QStringLiteral("QtdComissao")).asInteger();
        linhas << l;
    }
    return linhas;
}

int ConfirmaPosVendaManual(int idVenda, db::Connection *c)
{
    // The transaction and the procedure must use the same connection, so a null argument is
    // resolved to the main one before either is built.
    db::Connection &conn = c ? *c : *db::mainConnection();
    db::Transaction t(conn);
    db::StoredProc sp(QStringLiteral("SPUcomPosVendaManual"), &conn);
    sp.setMensagemRecusa(QStringLiteral("Não foi possível confirmar o pós-venda deste contrato."));
    const QVariantMap r = sp.executa({{QStringLiteral("idVenda"), idVenda},
                                      {QStringLiteral("QtdComissao"), QVariant(), db::ParamDir::Out},
                                      {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    // Reached only when executa did not throw; a refusal leaves by exception and skips the commit.
    t.commit();
    return r.value(QStringLiteral("QtdComissao")).toInt();
}

QString CopiaDocumento(net::TArmazenamento &armazenamento, const QString &dsUrlArquivo, const QString &pasta)
{
    const QString entrada = dsUrlArquivo.trimmed();
    if (entrada.isEmpty())
        throw std::runtime_error("Documento não informado.");
    // The prefix alone picks the source, in any letter case. An entry "lote/ficha.pdf" is read
    // from the bucket as "pre-contrato/lote/ficha.pdf" and saved as "ficha.pdf".
    const bool web = entrada.startsWith(QStringLiteral("http"), Qt::CaseInsensitive);
    // Only the entry's own file name (no folders) names the local copy.
    QString nome = web ? QFileInfo(QUrl(entrada).path()).fileName() : QFileInfo(entrada).fileName();
    // An entry ending in a slash yields no file name, and "." or ".." would designate a folder
    // instead of a file.
    if (nome.isEmpty() || nome == QStringLiteral(".") || nome == QStringLiteral(".."))
        nome = QStringLiteral("documento");
    QDir().mkpath(pasta);
    const QString local = QDir(pasta).filePath(nome);
    const bool ok = web ? armazenamento.BaixarArquivo(entrada, local)
                        : armazenamento.AWS_S3_BaixarArquivo(armazenamento.AWS_S3_Bucket(),
                                                             QStringLiteral("pre-contrato/") + entrada, local);
    // A reported success is not enough: the file must also exist, so the returned path can be
    // opened.
    if (!ok || !QFileInfo::exists(local))
        throw std::runtime_error(QStringLiteral("Não foi possível baixar o documento %1.").arg(entrada).toStdString());
    return local;
}

} // namespace aftersales
