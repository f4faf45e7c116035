/*
 * Reads the booklet and card requests of an attended solicitation, checks whether they may be
 * printed, and prints the card. For booklets, the typed references become a period, which the two
 * checks use to look for invoices already printed. For cards, LeCartaoSolicitacao supplies the
 * people to print, and TImpressaoCartaoSolicitacao::Imprime updates the validity, builds a one-row
 * dataset and hands it to the report. User questions and errors go through the message service,
 * while wrong arguments raise exceptions.
 */
#include "backoffice/atendimento/ImpressaoSolicitacao.h"

#include "core/ServicosPrograma.h"
#include "core/SessaoUsuario.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"
#include "core/report/Report.h"
#include "core/ui/Avisos.h"

#include <QVariantMap>
#include <stdexcept>

namespace atendimento {

// Serves as the exception text of MontaQryImpressaoCartaoNovo, so Imprime shows it to the user
// after its own prefix.
const char *const kCartaoComportaMaximo = "O cartão comporta no máximo 12 dependentes.";

// ---------------------------------------------------------------- booklet and boleto requests

CarneSolicitacao LeCarneSolicitacao(int idSolicitacao)
{
    db::Query q;
    // The left joins keep the booklet even when its contract or person is not found, in which case
    // nmPessoa reads as empty. With several booklets on one request, the lowest idCarne is taken.
    q.setSQL(QStringLiteral("select CA.idCarne, CA.cdRefInicial, CA.cdRefFinal, CA.flCarne, P.nmPessoa"
                            " from cpdCarne CA"
                            " join cpdSolicitacao S on S.idSolicitacao = CA.idSolicitacao"
                            " left join cntContrato C on C.idContrato = S.idContrato"
                            " left join vwPessoa P on P.idPessoa = C.idPessoa"
                            " where CA.idSolicitacao = :id order by CA.idCarne limit 1"));
    q.bind(QStringLiteral("id"), idSolicitacao);
    q.open();
    CarneSolicitacao c;
    if (q.isEmpty())
        return c;
    c.achado = true;
    c.idCarne = q.fieldByName(QStringLiteral("idCarne")).asInteger();
    c.cdRefInicial = q.fieldByName(QStringLiteral("cdRefInicial")).asString().trimmed();
    c.cdRefFinal = q.fieldByName(QStringLiteral("cdRefFinal")).asString().trimmed();
    c.flCarne = q.fieldByName(QStringLiteral("flCarne")).asBoolean();
    c.nmPessoa = q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
    return c;
}

// Answers an empty string when both references are valid. The first reference is checked before
// the second, and periodo, which may be null, is written only after both pass, so a refused pair
// leaves the caller's period untouched.
QString ErroReferenciasCarne(const QString &refInicial, const QString &refFinal, booklets::PeriodoReferencias *periodo)
{
    const QDate ini = booklets::PrimeiroDiaDaReferencia(refInicial);
    if (!ini.isValid())
        return QStringLiteral("A primeira referência foi digitada errada! Informe à filial que solicitou o carnê.");
    const QDate fim = booklets::PrimeiroDiaDaReferencia(refFinal);
    if (!fim.isValid())
        return QStringLiteral("A segunda referência foi digitada errada! Informe à filial que solicitou o carnê.");
    if (periodo) {
        periodo->inicio = ini;
        periodo->fim = fim;
    }
    return QString();
}

namespace {

// Turns a bad reference into an exception, since the checks below answer only yes or no. Callers
// should run ErroReferenciasCarne first to show the user which reference is wrong.
booklets::PeriodoReferencias periodoDe(const QString &RefInicial, const QString &RefFinal)
{
    booklets::PeriodoReferencias p;
    if (!ErroReferenciasCarne(RefInicial, RefFinal, &p).isEmpty())
        throw std::invalid_argument("Referências do carnê inválidas.");
    return p;
}

} // namespace

// Answers whether printing may go on. With no printed invoice in the period it says yes without
// asking; otherwise the user's right decides between a question and a plain refusal.
bool VerificaSeFoiImpressoViaQuorvane(const TSessaoUsuario &sessao, TAvisos &avisos, const QString &cdContrato,
                                      const QString &RefInicial, const QString &RefFinal)
{
    if (booklets::QtdFaturasJaImpressas(cdContrato, periodoDe(RefInicial, RefFinal)) == 0)
        return true;
    const QString aviso = QStringLiteral("AVISO: Há faturas neste período que já foram impressas em outro carnê do contrato ") +
                          cdContrato.trimmed() + QStringLiteral(".\r\r");
    // With the right, the user's own answer becomes the result; without it the same warning ends
    // in an error and the result is false.
    if (sessao.TemPermissao(kOpImprimeIntervaloImpresso))
        return avisos.SimNao(aviso + QStringLiteral("Deseja imprimir mesmo assim?"));
    avisos.Erro(aviso + QStringLiteral("Você não tem permissão para imprimir o carnê com este intervalo."));
    return false;
}

// Unlike the check above, this one needs no special right: whoever prints is asked, and the answer
// is the result.
bool VerificaSeFoiImpressoViaGrafica(TAvisos &avisos, const QString &cdContrato, const QString &RefInicial,
                                     const QString &RefFinal)
{
    if (booklets::QtdFaturasNaGrafica(cdContrato, periodoDe(RefInicial, RefFinal)) < 1)
        return true;
    return avisos.SimNao(QStringLiteral("AVISO: Há faturas neste período que já foram impressas na gráfica.\r\r"
                                        "Deseja imprimir mesmo assim?"));
}

// ---------------------------------------------------------------- card requests

CartaoSolicitacao LeCartaoSolicitacao(int idSolicitacao)
{
    CartaoSolicitacao c;
    db::Query q;
    // Takes the lowest card id of the request, the same row MontaQryImpressaoCartaoNovo picks with
    // min, so the dependants listed and the card printed belong together.
    q.setSQL(QStringLiteral("select K.idCartaoSolicitacao, K.idAlteracao from cpdCartao K where K.idSolicitacao = :id"
                            " order by K.idCartaoSolicitacao limit 1"));
    q.bind(QStringLiteral("id"), idSolicitacao);
    q.open();
    if (q.isEmpty())
        return c;
    c.achado = true;
    c.idCartao = q.fieldByName(QStringLiteral("idCartaoSolicitacao")).asInteger();
    db::Query d;
    d.setSQL(QStringLiteral("select DC.idPessoa from cpdDependenteCartao DC where DC.idCartao = :cartao"
                            " order by DC.idDependenteCartao"));
    d.bind(QStringLiteral("cartao"), c.idCartao);
    d.open();
    for (d.first(); !d.eof(); d.next())
        c.idPessoas << d.fieldByName(QStringLiteral("idPessoa")).asInteger();
    db::Query n;
    // Dependants being added by a contract alteration are read by name from the alteration itself,
    // limited to those flagged for the card and with a name that is not blank.
    n.setSQL(QStringLiteral("select trim(AD.nmDependenteDe) as nmDependenteDe from cpdAlteraDependente AD"
                            " where AD.idAlteracaoContratual = :alt and AD.flImprimeNoCartao"
                            "   and coalesce(trim(AD.nmDependenteDe), '') <> '' order by AD.idAlteraDependente"));
    // A null idAlteracao equals nothing in SQL, so a card without an alteration gets an empty
    // NovosDependentes.
    n.bind(QStringLiteral("alt"), q.fieldByName(QStringLiteral("idAlteracao")).value());
    n.open();
    QStringList nomes;
    for (n.first(); !n.eof(); n.next())
        nomes << n.fieldByName(QStringLiteral("nmDependenteDe")).asString();
    c.NovosDependentes = nomes.join(QLatin1Char('\r'));
    return c;
}

// Writes the text that SeparaIdPessoas reads back: ids 12 and 7 give "12, 7", in the order
// received.
QString JuntaIdPessoas(const QList<int> &ids)
{
    QStringList t;
    for (int id : ids)
        t << QString::number(id);
    return t.join(QStringLiteral(", "));
}

// Drops the pieces that are not positive integers instead of failing: "12, x, -3, 7" gives 12 and
// 7. Order and repeated ids are kept.
QList<int> SeparaIdPessoas(const QString &idPessoas)
{
    QList<int> out;
    for (const QString &parte : idPessoas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = parte.trimmed().toInt(&ok);
        if (ok && id > 0)
            out << id;
    }
    return out;
}

QString ModeloCartaoSolicitacao(int idEmpresa, bool rotacionado)
{
    // The company test comes first, so for this company the rotated flag has no effect.
    if (idEmpresa == kEmpresaFunPadrao)
        return QStringLiteral("CartaoSolicitacaoFiliaisFunPadrao");
    return rotacionado ? QStringLiteral("CartaoSolicitacaoFiliais_Horizontal") : QStringLiteral("CartaoSolicitacaoFiliais");
}

// Must run before the card query, which reads dtValidade from the request's card row.
void ValidadeCartao(int idSolicitacao)
{
    db::executaProc(QStringLiteral("dbo.SPUcpdCartaoValidade"),
                    {{QStringLiteral("idSolicitacao"), idSolicitacao}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

// Leaves q open on the card's data: contract, holder, branch, message texts and one column per
// dependant slot. Whatever q held before is discarded.
void MontaQryImpressaoCartaoNovo(db::Query &q, int idSolicitacao, const QList<int> &idPessoas)
{
    // Checked before anything runs, so too many ids leave q as it was.
    if (idPessoas.size() > kMaxDependentesCartao)
        throw std::invalid_argument(kCartaoComportaMaximo);
    QStringList nomes;
    if (!idPessoas.isEmpty()) {
        // Only members of the request's contract (its holder or a dependant) reach the card.
        db::Query d;
        // Deceased people are left out, and so are ids foreign to the contract, so fewer names
        // than ids may come back. Sorting by name, with the id breaking ties, makes the slots
        // independent of the order in which ids were passed.
        d.setSQL(QStringLiteral("select trim(P.nmPessoa) as nmPessoa from vwPessoa P"
                                " where P.idPessoa = any(cast(:pessoas as integer[])) and P.dtFalecimento is null"
                                "   and exists (select 1 from cpdSolicitacao S join cntContrato C on C.idContrato = S.idContrato"
                                "                where S.idSolicitacao = :id"
                                "                  and (C.idPessoa = P.idPessoa or exists (select 1 from cntDependente D"
                                "                        where D.idContrato = C.idContrato and D.idPessoa = P.idPessoa)))"
                                " order by P.nmPessoa, P.idPessoa"));
        d.bind(QStringLiteral("pessoas"), db::ArrayDeChaves(idPessoas)).bind(QStringLiteral("id"), idSolicitacao);
        d.open();
        for (d.first(); !d.eof(); d.next())
            nomes << d.fieldByName(QStringLiteral("nmPessoa")).asString();
    }
    QVariantMap p{{QStringLiteral("id"), idSolicitacao}};
    QString sql = QStringLiteral(
        "select (select max(CC.idCartao) from cntCartao CC where CC.idContrato = C.idContrato) as idCartao,"
        " K.dtValidade, C.cdContrato, T.nmPessoa as nmAssociado, F.nmFilial, F.cdTelefones, F.cdEmail as dsEmail,"
        " TC.dsSlogan, TC.dsMsg1 as dsMSG1, TC.dsMsg2 as dsMSG2, TC.dsMsg3 as dsMSG3, TC.dsMsg4 as dsMSG4,"
        " TC.dsMsg5 as dsMSG5");
    // Every slot gets a column even when unused, because the set of columns must not vary with the
    // number of dependants. Two names fill nmDependente01 and nmDependente02, and the later slots
    // receive a single space. Names travel as bound parameters, so an apostrophe in one cannot
    // break the statement, and the cast gives each bare parameter a type.
    for (int i = 1; i <= kMaxDependentesCartao; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        sql += QStringLiteral(", cast(:dep%1 as varchar) as nmDependente%1").arg(n);
        p[QStringLiteral("dep") + n] = i <= nomes.size() ? nomes[i - 1] : QStringLiteral(" ");
    }
    // The inner joins make the result empty when the request has no card or no contract, which
    // Imprime reports as not found. The request's own branch wins over the contract's, and that
    // branch's company decides the card type whose slogan and messages are printed.
    sql += QStringLiteral(
        " from cpdSolicitacao S"
        " join cpdCartao K on K.idCartaoSolicitacao = (select min(K2.idCartaoSolicitacao) from cpdCartao K2"
        "                                               where K2.idSolicitacao = S.idSolicitacao)"
        " join cntContrato C on C.idContrato = S.idContrato"
        " left join vwPessoa T on T.idPessoa = C.idPessoa"
        " left join tbgFilial F on F.idFilial = coalesce(S.idFilial, C.idFilial)"
        " left join cntTipoCartao TC on TC.idTipoCartao = (select min(X.idTipoCartao) from cntTipoCartao X"
        "                                                   where X.idEmpresa = F.idEmpresa)"
        " where S.idSolicitacao = :id");
    q.close();
    q.setSQL(sql);
    // Clears parameters left from an earlier use of q before the new set is bound.
    q.clearParams();
    q.bind(p);
    // Called after the binding and before the open, so it has already run if the open fails.
    SalvaDiagnosticoSQL(q, QStringLiteral("SolicitacoesDasFiliais_MontaQryImpressaoCartaoNovo.sql"));
    q.open();
}

// Answers whether the card went to print. The steps depend on their order: validity, data, layout,
// then printing. Standard exceptions from any of them, including the limit on dependants, end as a
// message and false.
bool TImpressaoCartaoSolicitacao::Imprime(int idSolicitacao, const QList<int> &idPessoas, const QString &modelo)
{
    try {
        ValidadeCartao(idSolicitacao);
        // Declared before the report, which receives a pointer to it, so the dataset is destroyed
        // after the report.
        db::Query ds;
        MontaQryImpressaoCartaoNovo(ds, idSolicitacao, idPessoas);
        if (ds.isEmpty()) {
            m_avisos.Erro(QStringLiteral("Solicitação de cartão não encontrada."));
            return false;
        }
        report::Report rpt;
        if (!m_servicos.CarregaRelatorio(modelo, rpt))
            return false;   // the services told the user
        rpt.setDataset(QStringLiteral("Cartao"), &ds);
        rpt.prepare();
        // When set, this callback receives the prepared report in place of the direct print; the
        // result is true either way unless an exception is raised.
        if (imprime)
            imprime(rpt);
        else
            rpt.print();
        return true;
    } catch (const std::exception &e) {
        m_avisos.Erro(QStringLiteral("Não foi possível imprimir o cartão: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace atendimento
