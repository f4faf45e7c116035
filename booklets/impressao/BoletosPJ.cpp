/*
 * Runs two batches over the unpaid instalments of companies for one competence month: GeraBoletos
 * makes new boletos and cancels those they replace, and EnviaEmails sends the latest boleto as a
 * protected PDF. Both build their select around the same joins and hand it to AbreFaturasPJ, which
 * adds the filters and opens it. They then walk the rows, and a refused row goes into the caller's
 * falhas while the loop continues. A false result means an empty selection, so after a true one
 * falhas still has to be read. New boletos reach the mail only if GeraBoletos ran before
 * EnviaEmails.
 */
#include "booklets/impressao/BoletosPJ.h"

#include "banking/Boletos.h"
#include "booklets/impressao/ImpressaoBoleto.h"
#include "booklets/impressao/ImpressaoCarne.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/ui/Avisos.h"

#include <QFile>
#include <QRegularExpression>

namespace booklets {

QString ValidaCompetencia(const QString &competencia, const QDate &hoje)
{
    // An unreadable reference shows up as an invalid date and is refused first, because the
    // comparison below needs a real one.
    const QDate d = PrimeiroDiaDaReferencia(competencia);
    if (!d.isValid())
        return QStringLiteral("Digite uma referência válida!");
    // Both sides are first days of a month, so the current month passes on whatever day it is: on
    // 17/05/2024, "05/2024" compares 1 May with 1 May and is accepted, while "04/2024" is refused.
    if (QDate(hoje.year(), hoje.month(), 1) > d)
        return QStringLiteral("A competência Não Pode ser Menor que a Atual!");
    return QString();
}

bool EmailValido(const QString &email)
{
    static const QRegularExpression re(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"));
    return re.match(email.trimmed()).hasMatch();
}

namespace {


// Returns conditions that start with " and", so the caller's select must already have a where
// clause. Each parameter is bound in the branch that writes its placeholder, which keeps the two
// in step; an empty list adds neither and sets no limit. With servicos false both service lists
// are ignored.
QString Filtros(db::Query &q, const FiltroBoletosPJ &f, bool servicos)
{
    QString sql;
    if (!f.filiais.isEmpty()) {
        sql += QStringLiteral(" and C.idFilial = any(cast(:filiais as integer[]))");
        q.bind(QStringLiteral("filiais"), db::ArrayDeChaves(f.filiais));
    }
    if (!f.status.isEmpty()) {
        sql += QStringLiteral(" and C.idStatus = any(cast(:status as integer[]))");
        q.bind(QStringLiteral("status"), db::ArrayDeChaves(f.status));
    }
    // An exists instead of a join: a contract holding two of the chosen services would otherwise
    // return its invoice twice, and the invoice would be handled twice.
    if (servicos && !f.servicos.isEmpty()) {
        sql += QStringLiteral(" and exists (select 1 from cntServicoContrato S1 where S1.idContrato = C.idContrato"
                              " and S1.idServico = any(cast(:servicos as integer[])))");
        q.bind(QStringLiteral("servicos"), db::ArrayDeChaves(f.servicos));
    }
    // One of these services is enough to drop the contract, even if it matched the list above:
    // with servicos {3} and servicosNaoLancar {7}, a contract holding both 3 and 7 stays out.
    if (servicos && !f.servicosNaoLancar.isEmpty()) {
        sql += QStringLiteral(" and not exists (select 1 from cntServicoContrato S2 where S2.idContrato = C.idContrato"
                              " and S2.idServico = any(cast(:naoLancar as integer[])))");
        q.bind(QStringLiteral("naoLancar"), db::ArrayDeChaves(f.servicosNaoLancar));
    }
    return sql;
}

// The companies' instalments with their contract, person and branch; each query adds its columns and joins.
const char kFaturasPJ[] =
    "  from cntFatura F\n"
    "  join cntContrato C on C.idContrato = F.idContrato\n"
    "  join vwPessoa P on P.idPessoa = C.idPessoa and not P.flPessoaFisica\n"
    "  join tbgFilial FI on FI.idFilial = C.idFilial\n";

// Opens the instalments of `sql` of the competence month, with the filters, by branch and contract; false
// when there are none.
bool AbreFaturasPJ(db::Query &q, QString sql, const FiltroBoletosPJ &f)
{
    q.bind(QStringLiteral("competencia"), f.competencia.trimmed());
    // The filters and then the order are appended as text, so the select passed in must end inside
    // its where clause and carry no order of its own.
    sql += Filtros(q, f, true);
    sql += QStringLiteral("\n order by C.idFilial, C.cdContrato");
    q.setSQL(sql);
    q.open();
    return !q.isEmpty();
}

// Reads the current row, so it must be called before the cursor moves, and the select has to bring
// nmFilial, cdContrato and nmPessoa.
QString Legenda(const QString &acao, const db::Query &q)
{
    return acao + QStringLiteral("  FILIAL: ") + q.fieldByName(QStringLiteral("nmFilial")).asString().trimmed() +
           QStringLiteral(" - CONTRATO: ") + q.fieldByName(QStringLiteral("cdContrato")).asString().trimmed() +
           QStringLiteral(" - ") + q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
}

} // namespace

// Takes instalments that are not yet due, from contracts with a service flagged both
// flLancamentoCompetencia and flUnico. The latest boleto comes through a left join, so an invoice
// that has none is still selected and gets its first one.
bool TBoletosPJ::GeraBoletos(const FiltroBoletosPJ &f, QList<FalhaPJ> &falhas)
{
    db::Query q;
    const QString sql = QStringLiteral(
        "select F.idFatura, C.cdContrato, P.nmPessoa, C.idFilial, FI.nmFilial, C.idLogradouroCobra, P.flPessoaFisica,\n"
        "       P.cdCNPJ, fnRetornaBancoContrato(C.idContrato) as idBanco, C.nnEnderecoCobra,\n"
        "       UB.idBancoBoleto, UB.idBoleto\n")
        + QLatin1String(kFaturasPJ)
        + QStringLiteral(
        "  left join vwUltimoBoletoUnificado UB on UB.idFatura = F.idFatura\n"
        " where not F.flExcluida and F.idTipoFatura = 2 and F.dtPago is null and F.dtVencimento > localtimestamp\n"
        "   and F.cdReferencia = :competencia\n"
        "   and exists (select 1 from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico\n"
        "                where SC.idContrato = C.idContrato and S.flLancamentoCompetencia and S.flUnico)\n");
    if (!AbreFaturasPJ(q, sql, f))
        return false;
    const int total = q.recordCount();
    int feitos = 0;
    for (q.first(); !q.eof(); q.next()) {
        const QString legenda = Legenda(QStringLiteral("Lançando Boleto..."), q);
        const QString cd = q.fieldByName(QStringLiteral("cdContrato")).asString().trimmed();
        const int idFatura = q.fieldByName(QStringLiteral("idFatura")).asInteger();
        // The try sits inside the loop so that an exception costs one invoice: it is recorded with
        // its contract and the remaining rows are still handled.
        try {
            // The new boleto first: the old one is cancelled only once the new one stands.
            QString erro;
            const bool ok = banking::GeraBoletoUnificado(
                q.fieldByName(QStringLiteral("idBanco")).asInteger(), idFatura,
                q.fieldByName(QStringLiteral("idLogradouroCobra")).asInteger(),
                q.fieldByName(QStringLiteral("flPessoaFisica")).asBoolean(),
                q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed(),
                q.fieldByName(QStringLiteral("cdCNPJ")).asString().trimmed(),
                q.fieldByName(QStringLiteral("nnEnderecoCobra")).asString().trimmed(),
                q.fieldByName(QStringLiteral("idFilial")).asInteger(), QStringLiteral("BOLETO ADM"), erro);
            if (!ok) {
                falhas << FalhaPJ{cd, idFatura, QStringLiteral("Erro ao Gerar Boleto. ") + erro};
            } else if (!q.fieldByName(QStringLiteral("idBoleto")).isNull()) {
                // idBoleto comes from the select opened before the loop, so it names the boleto
                // that was the latest before the new one was made; when it is null there is
                // nothing to cancel. If the cancellation is refused the new boleto stays, and the
                // messages gathered in avisos become the failure text.
                TAvisosGuardados avisos;
                if (!banking::CancelaBoletoUnificado(q.fieldByName(QStringLiteral("idBancoBoleto")).asInteger(),
                                                     q.fieldByName(QStringLiteral("idBoleto")).asInteger(), avisos))
                    falhas << FalhaPJ{cd, idFatura, QStringLiteral("Erro ao Cancelar Boleto. ") + avisos.textos.join(QLatin1Char(' '))};
            }
        } catch (const std::exception &e) {
            falhas << FalhaPJ{cd, idFatura, QStringLiteral("Erro ao Gerar Boleto. ") + QString::fromUtf8(e.what())};
        }
        // The counter advances for failed rows too, so three rows report 1, 2 and 3 of 3 even if
        // one was refused.
        if (progresso)
            progresso(legenda, ++feitos, total);
    }
    return true;
}

// The last sentence tells the customer the password rule that EnviaEmails computes in its select
// as dsSenha; change the two together.
QString TBoletosPJ::CorpoDoEmail()
{
    return QStringLiteral("Senhor(a) Cliente,      \n\n"
                          "Pensando em sua comodidade e segurança estamos disponibilizando em anexo o seu boleto para pagamento.\n\n\n"
                          "A senha para abrir o PDF é os 5 primeiros números do CNPJ.");
}

// There is no due date condition here, so overdue unpaid instalments are mailed too. The inner
// join on the latest boleto leaves out invoices without one, and those do not appear in falhas
// either. A null or blank dsEmail falls back to dsEmailResponsavel. dsSenha is the first five
// digits of the payer's document with the punctuation removed: "12.345.678/0001-90" gives "12345".
bool TBoletosPJ::EnviaEmails(const FiltroBoletosPJ &f, const MensagemPJ &m, QList<FalhaPJ> &falhas)
{
    db::Query q;
    const QString sql = QStringLiteral(
        "select F.idFatura, C.cdContrato, P.nmPessoa, C.idFilial, FI.nmFilial, F.cdReferencia,\n"
        "       coalesce(nullif(trim(P.dsEmail), ''), P.dsEmailResponsavel) as dsEmail,\n"
        "       B.idBoleto, left(regexp_replace(coalesce(BI.cdCPFSacado, P.cdCNPJ, ''), '\\D', '', 'g'), 5) as dsSenha\n")
        + QLatin1String(kFaturasPJ)
        + QStringLiteral(
        "  join vwUltimoBoletoUnificado B on B.idFatura = F.idFatura\n"
        "  left join lateral fnBoletoImpressao(B.idBancoBoleto, B.idBoleto) BI on true\n"
        " where not F.flExcluida and F.idTipoFatura = 2 and F.dtPago is null and F.cdReferencia = :competencia\n");
    if (!AbreFaturasPJ(q, sql, f))
        return false;
    net::SessaoSmtp sessao(m.smtp);
    net::Email email;
    email.de = m.remetente;
    email.nomeDe = QStringLiteral("Pagamentos");
    email.assunto = QStringLiteral("Fatura Mensal - Tavoro");
    email.corpo = CorpoDoEmail();
    email.html = false;
    const int total = q.recordCount();
    int feitos = 0;
    for (q.first(); !q.eof(); q.next()) {
        const QString legenda = Legenda(QStringLiteral("Enviando Email..."), q);
        const QString cd = q.fieldByName(QStringLiteral("cdContrato")).asString().trimmed();
        const int idFatura = q.fieldByName(QStringLiteral("idFatura")).asInteger();
        const QString endereco = q.fieldByName(QStringLiteral("dsEmail")).asString().trimmed();
        auto falha = [&](const QString &motivo) { falhas << FalhaPJ{cd, idFatura, QStringLiteral("Erro ao Enviar E-mail. ") + motivo}; };
        if (endereco.isEmpty()) {
            falha(QStringLiteral("Sem Email Informado"));
        } else if (!EmailValido(endereco)) {
            falha(QStringLiteral("Email Inválido"));
        } else {
            TBoletoPdf pdf;
            pdf.pasta = pastaPdf;
            QString arquivo;
            // The export needs the pages laid out by MontaBoletoEnvio. If either step fails
            // arquivo stays empty, so the single test below covers both.
            if (pdf.MontaBoletoEnvio(QString::number(idFatura)))
                arquivo = pdf.GerarBoletoEnvioEmail(q.fieldByName(QStringLiteral("dsSenha")).asString(),
                                                    q.fieldByName(QStringLiteral("cdReferencia")).asString());
            if (arquivo.isEmpty()) {
                falha(QStringLiteral("Erro ao Gerar PDF"));
            } else {
                bool lido = false;
                // Recipient and attachment go into a copy of the common message, so one company's
                // address and PDF do not carry over to the next.
                net::Email este = email;
                este.para = {endereco};
                este.anexos << net::EmailAnexo::doArquivo(arquivo, &lido);
                este.anexos.last().tipo = "application/pdf";
                // A PDF that could not be read back becomes a failed result without sending, so no
                // message leaves without its boleto.
                const net::SmtpResult r = lido ? sessao.enviar(este) : net::SmtpResult{false, QStringLiteral("Erro ao Gerar PDF"), false};
                // The file name depends on the reference alone, so the rows of a run share one
                // path, such as Boleto_05_2024.pdf. It is removed after the send, whether that
                // worked or not, and before the next company's file is written there.
                QFile::remove(arquivo);
                if (!r.ok)
                    falha(r.error);
            }
        }
        if (progresso)
            progresso(legenda, ++feitos, total);
    }
    return true;
}

} // namespace booklets
