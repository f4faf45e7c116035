/*
 * Selects membership cards to print or release, builds the data for one card and prints it. The
 * two list functions return SQL and fill the parameters, sharing one select that accepts cards
 * with a settled invoice. Imprime does its work inside one transaction: it opens the card's data,
 * loads the template with shifted margins, writes off stock, marks the card as printed, prints and
 * then commits. LiberaCartao undoes the mark, which makes the card eligible for the print list
 * again. Both state changes go through gravaCartao, which resends the whole card row to the stored
 * procedure.
 */
#include "contracts/cartoes/ImpressaoCartao.h"
#include "core/SessaoUsuario.h"
#include "core/db/Consulta.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"
#include "core/report/Expr.h"
#include "core/report/Report.h"

#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

namespace cartoes {

// Expects the invoice under the alias FT. A payment date alone is not enough: an invoice of 20
// with 0 paid is left out, while an invoice of 0 with a date and a null or zero payment counts as
// settled, which lets free cards through.
const char *const kCartaoPago =
    "FT.dtPago is not null and (coalesce(FT.vlPago, 0) > 0 or (coalesce(FT.vlPago, 0) = 0 and FT.vlFatura = 0))";

namespace {

// Cards with their paid invoice, contract, holder (the card's dependant when it has one), requesting
// branch and the user who settled the fee (a free card may have none).
QString selectCartoes()
{
    // Ends inside the where clause, so callers add further conditions starting with " and ". The
    // inner joins drop a card without an invoice or whose invoice belongs to another contract; the
    // left joins keep a card that lacks a user, a dependant or an administrative branch.
    return QStringLiteral(
               "select CA.idCartao, CA.idFilialSolicita, CA.idTipoCartao, CA.flIndividual, CO.idContrato, CO.cdContrato,"
               " coalesce(PD.nmPessoa, PT.nmPessoa) as nmAssociado, FT.cdReferencia, U.nmLogin, PU.nmPessoa as nmUsuario,"
               " FT.dtPago, CO.idFilial as idFilialContrato, FIS.nmFilial as nmFilialSolicita,"
               " FIC.nmFilial as nmFilialContrato, FIS.cdTelefones as cdTelFilialSolicita, FIB.nmFilialAdministrativa,"
               " CA.dtImpresso"
               " from cntCartao CA"
               " join cntContrato CO on CO.idContrato = CA.idContrato"
               " join cntFatura FT on FT.idFatura = CA.idFatura and FT.idContrato = CO.idContrato"
               " join tbgFilial FIS on FIS.idFilial = CA.idFilialSolicita"
               " left join tbgFilial FIC on FIC.idFilial = CO.idFilial"
               " left join tbgFilialAdministrativa FIB on FIB.idFilialAdministrativa = FIS.idFilialAdministrativa"
               " left join segUsuario U on U.idPessoa = FT.idPessoaBaixa"
               " left join tbgPessoa PU on PU.idPessoa = U.idPessoa"
               " left join tbgPessoa PT on PT.idPessoa = CO.idPessoa"
               " left join cntDependenteCartao DC on DC.idCartao = CA.idCartao"
               " left join tbgPessoa PD on PD.idPessoa = DC.idPessoa"
               " where ") +
           QString::fromLatin1(kCartaoPago);
}

// Zero or a negative id means no filter on that level, and both filters apply together when both
// are given. With region 3 and branch 0 the result is the region condition alone, with one
// parameter. The conditions use the aliases FIS and CA of selectCartoes. Parameters are added to
// the caller's map as the text is built, so the two stay in step.
QString filtroFilial(int idRegional, int idFilial, QVariantMap &params)
{
    QString w;
    if (idRegional > 0) {
        w += QStringLiteral(" and FIS.idRegional = :regional");
        params[QStringLiteral("regional")] = idRegional;
    }
    if (idFilial > 0) {
        w += QStringLiteral(" and CA.idFilialSolicita = :filial");
        params[QStringLiteral("filial")] = idFilial;
    }
    return w;
}

} // namespace

// Cards waiting to print: settled, not marked for re-registration and without a print date, oldest
// request first. Imprime takes a card off this list by setting dtImpresso, and LiberaCartao clears
// both fields tested here.
QString SqlListaImpressao(int idRegional, int idFilial, QVariantMap &params)
{
    return selectCartoes() + QStringLiteral(" and not CA.flRecadastro and CA.dtImpresso is null") +
           filtroFilial(idRegional, idFilial, params) + QStringLiteral(" order by CA.dtSolicitado, CA.idCartao");
}

// Cards that may be released for another printing. With recadastro the date is ignored and no
// :desde parameter is added; without it, the comparison also leaves out cards with a null print
// date, since there is nothing to release in them.
QString SqlListaLiberacao(bool recadastro, const QDate &desde, int idRegional, int idFilial, QVariantMap &params)
{
    QString w;
    if (recadastro) {
        w = QStringLiteral(" and CA.flRecadastro");
    } else {
        w = QStringLiteral(" and CA.dtImpresso >= :desde");
        params[QStringLiteral("desde")] = desde;
    }
    return selectCartoes() + w + filtroFilial(idRegional, idFilial, params) +
           QStringLiteral(" order by FIS.nmFilial, CA.dtImpresso, CA.idCartao");
}

// Opens in q the single row that the card template reads. Its columns have the same names whatever
// the source of the messages, so one template serves both cases. The query is left open for the
// report, and the caller must keep it alive until printing ends.
void MontaQryImpCartao(db::Query &q, int idCartao, int idContrato, const QList<int> &idPessoas, int idFilial,
                       const MensagensCartao &mensagens)
{
    QStringList nomes;
    if (!idPessoas.isEmpty()) {
        db::Query d;
        // The contract condition discards ids that are not dependants of this contract. Because of
        // the left join, a person with no row in tbgPessoaFisica has a null death date and is
        // kept. The names follow sqDependente, not the order of the ids received.
        d.setSQL(QStringLiteral("select trim(P.nmPessoa) as nmPessoa from cntDependente D"
                                " join tbgPessoa P on P.idPessoa = D.idPessoa"
                                " left join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa"
                                " where D.idContrato = :contrato and D.idPessoa = any(cast(:pessoas as integer[]))"
                                " and PF.dtFalecimento is null order by D.sqDependente"));
        d.bind(QStringLiteral("contrato"), idContrato).bind(QStringLiteral("pessoas"), db::ArrayDeChaves(idPessoas));
        d.open();
        for (d.first(); !d.eof(); d.next())
            nomes << d.fieldByName(QStringLiteral("nmPessoa")).asString();
    }
    QVariantMap p{{QStringLiteral("cartao"), idCartao}, {QStringLiteral("filial"), idFilial}};
    QString sql = QStringLiteral("select CA.idCartao, CA.dtValidade, CO.cdContrato, PT.nmPessoa as nmAssociado, F.nmFilial,"
                                 " F.cdTelefones, F.cdEmail as dsEmail");
    if (mensagens.personalizadas) {
        // The texts travel as parameters, so quotes in a message cannot alter the SQL. The casts
        // give the parameters a type, which the select list alone would not.
        sql += QStringLiteral(", cast(:slogan as varchar) as dsSlogan");
        p[QStringLiteral("slogan")] = mensagens.slogan;
        for (int i = 1; i <= 5; ++i) {
            sql += QStringLiteral(", cast(:msg%1 as varchar) as dsMSG%1").arg(i);
            // The list counts from 0 and the columns from 1. For a list with fewer than five
            // messages, value() yields a default instead of reading past the end.
            p[QStringLiteral("msg%1").arg(i)] = mensagens.mensagens.value(i - 1);
        }
    } else {
        sql += QStringLiteral(", TC.dsSlogan, TC.dsMsg1 as dsMSG1, TC.dsMsg2 as dsMSG2, TC.dsMsg3 as dsMSG3,"
                              " TC.dsMsg4 as dsMSG4, TC.dsMsg5 as dsMSG5");
    }
    // The template can count on twelve name columns however few dependants there are. Three names
    // give nmDependente01 to nmDependente12 with the last nine holding a single space; fourteen
    // names give columns up to nmDependente14.
    const int campos = std::max<int>(12, nomes.size());
    for (int i = 1; i <= campos; ++i) {
        // Pads the number to two digits, so 7 gives dep07 and nmDependente07.
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        sql += QStringLiteral(", cast(:dep%1 as varchar) as nmDependente%1").arg(n);
        p[QStringLiteral("dep") + n] = i <= nomes.size() ? nomes[i - 1] : QStringLiteral(" ");
    }
    // The branch printed on the card comes from the idFilial argument and not from the card's row.
    // The left joins still return the card when that branch, the holder or the card type is not
    // found.
    sql += QStringLiteral(" from cntCartao CA join cntContrato CO on CO.idContrato = CA.idContrato"
                          " left join tbgPessoa PT on PT.idPessoa = CO.idPessoa"
                          " left join cntTipoCartao TC on TC.idTipoCartao = CA.idTipoCartao"
                          " left join tbgFilial F on F.idFilial = :filial"
                          " where CA.idCartao = :cartao");
    q.close();
    q.setSQL(sql);
    // The query may have been used for another card before, and its old parameters would mix with
    // these.
    q.clearParams();
    q.bind(p);
    q.open();
}

// An individual card has one layout, so rotacionado has no effect on it.
QString ModeloCartao(bool individual, bool rotacionado)
{
    if (individual)
        return QStringLiteral("CartaoIndividual");
    return rotacionado ? QStringLiteral("Cartao_Horizontal") : QStringLiteral("Cartao");
}

// Shifts the print position by changing the margins in the template's root tag, in memory.
// Negative offsets are accepted. The input comes back unchanged when there is no root tag, when
// both offsets are zero or when the margins are not one, two or four numbers.
QByteArray AjustaMargens(const QByteArray &xml, double topo, double esquerda)
{
    QString s = QString::fromUtf8(xml);
    static const QRegularExpression raiz(QStringLiteral("<report\\b[^>]*>"));
    const QRegularExpressionMatch m = raiz.match(s);
    if (!m.hasMatch() || (topo == 0 && esquerda == 0))
        return xml;
    QString tag = m.captured(0);
    static const QRegularExpression atributo(QStringLiteral("\\bmargins=\"([^\"]*)\""));
    const QRegularExpressionMatch a = atributo.match(tag);
    QList<double> mg;
    // A template without the attribute is treated as having margins of 10.
    for (const QString &v : (a.hasMatch() ? a.captured(1) : QStringLiteral("10")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        mg << v.trimmed().toDouble();
    // Expands the short forms to left, top, right, bottom: "10" becomes 10,10,10,10 and "5,8"
    // becomes 5,8,5,8.
    if (mg.size() == 1) mg = {mg[0], mg[0], mg[0], mg[0]};
    if (mg.size() == 2) mg = {mg[0], mg[1], mg[0], mg[1]};
    if (mg.size() != 4) return xml;
    // Right and bottom stay as they are, and a margin cannot go below zero. Starting from
    // 10,10,10,10, a left offset of -12 and a top offset of 2 give 0,12,10,10.
    mg[0] = std::max(0.0, mg[0] + esquerda);
    mg[1] = std::max(0.0, mg[1] + topo);
    const QString novo = QStringLiteral("margins=\"%1,%2,%3,%4\"").arg(mg[0]).arg(mg[1]).arg(mg[2]).arg(mg[3]);
    if (a.hasMatch())
        tag.replace(a.capturedStart(0), a.capturedLength(0), novo);
    else
        tag.insert(tag.size() - 1, QLatin1Char(' ') + novo);
    // The positions of the match are still valid because the edits so far were made on the copy in
    // tag, not in s.
    s.replace(m.capturedStart(0), m.capturedLength(0), tag);
    return s.toUtf8();
}

namespace {

// The card row written back through SPUcntCartao with the given state.
void gravaCartao(int idCartao, bool expedicao, const QVariant &dtImpresso)
{
    db::Query c;
    // The procedure receives the full set of fields, so the current row is read first and the
    // unchanged ones are passed back as they were. Leaving one out would not preserve its value by
    // itself.
    c.setSQL(QStringLiteral("select * from cntCartao where idCartao = :id"));
    c.bind(QStringLiteral("id"), idCartao);
    c.open();
    if (c.isEmpty())
        throw std::runtime_error("Cartão não encontrado.");
    auto v = [&](const char *campo) { return c.fieldByName(QString::fromLatin1(campo)).value(); };
    // A null print date means release: both dates are cleared and the re-registration mark is
    // turned off. With a date, the mark is kept as stored, and delivery and printing get the same
    // moment.
    const bool liberacao = dtImpresso.isNull();
    db::StoredProc sp(QStringLiteral("dbo.SPUcntCartao"));
    sp.executa({{QStringLiteral("idCartao"), idCartao},
                {QStringLiteral("flExpedicao"), expedicao},
                {QStringLiteral("flRecadastro"), liberacao ? QVariant(false) : v("flrecadastro")},
                {QStringLiteral("dtEntregue"), dtImpresso},
                {QStringLiteral("dtImpresso"), dtImpresso},
                {QStringLiteral("dtValidade"), v("dtvalidade")},
                {QStringLiteral("dtSolicitado"), v("dtsolicitado")},
                {QStringLiteral("idContrato"), v("idcontrato")},
                {QStringLiteral("idFatura"), v("idfatura")},
                {QStringLiteral("idFilialSolicita"), v("idfilialsolicita")},
                {QStringLiteral("flIndividual"), v("flindividual")},
                {QStringLiteral("flTitular"), v("fltitular")},
                {QStringLiteral("idTipoCartao"), v("idtipocartao").isNull() ? 1 : v("idtipocartao").toInt()},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

} // namespace

// Returns the number of stock movements made, which is 0 when the branch has no stock location.
// Errors are thrown, and the ones raised before the commit leave neither the stock nor the card
// changed.
int ImpressoraDeCartao::Imprime(const TSessaoUsuario &sessao, const ImpressaoCartao &c)
{
    report::Report rpt;
    db::Query ds;
    int movimentos = 0;
    {
        db::Connection *con = db::mainConnection();
        db::Transaction t(*con);
        // An individual card carries no dependants' names, so the list is replaced by an empty
        // one. This query is opened before the card is marked and supplies the report until it is
        // printed.
        MontaQryImpCartao(ds, c.idCartao, c.idContrato, c.individual ? QList<int>{} : c.idPessoas, c.idFilial, c.mensagens);
        const QString modelo = ModeloCartao(c.individual, c.rotacionado);
        const QString arquivo = report::Report::templatePath(modelo);
        QFile f(arquivo);
        if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("Modelo de relatório não encontrado: %1").arg(modelo).toStdString());
        // The adjusted template is loaded from memory, so the file on disk keeps its own margins
        // for the next card.
        if (!rpt.loadFromData(AjustaMargens(f.readAll(), c.margemTopo, c.margemEsquerda), modelo,
                              report::Report::templatesFolder()))
            throw std::runtime_error(rpt.errorString().toStdString());
        rpt.setDataset(QStringLiteral("Cartao"), &ds);

        // Stock write-off: one blank of every card item at the branch's location.
        const int idLocal = db::Volte(QStringLiteral("select idLocal from estCpdLocalFilial where idFilial = :f"),
                                      QStringLiteral("idLocal"), QVariantMap{{QStringLiteral("f"), c.idFilial}}, 0)
                                .toInt();
        // The fallback value 0 marks a branch without a location; the card is then printed with no
        // write-off.
        if (idLocal > 0) {
            db::Query itens;
            itens.setSQL(QStringLiteral("select IL.idItemLocal from estItem I join estItemLocal IL on IL.idItem = I.idItem"
                                        " and IL.idLocal = :l where I.flCartao order by I.idItem"));
            itens.bind(QStringLiteral("l"), idLocal);
            itens.open();
            // Read once, so the movements of one card share the same time.
            const QDateTime agora = sessao.DataServidor();
            for (itens.first(); !itens.eof(); itens.next()) {
                try {
                    db::StoredProc mov(QStringLiteral("dbo.SPIestMovimento"));
                    mov.executa({{QStringLiteral("dtMovimento"), agora},
                                 {QStringLiteral("dsMovimento"), QStringLiteral("Cartão do Contrato Nº ") + c.cdContrato.trimmed()},
                                 {QStringLiteral("qtMovimento"), 1},
                                 {QStringLiteral("vlMovimento"), QStringLiteral("0")},
                                 {QStringLiteral("cdDocumento"), QStringLiteral("Impressão De Cartão")},
                                 {QStringLiteral("idItemLocal"), itens.fieldByName(QStringLiteral("idItemLocal")).value()},
                                 {QStringLiteral("idTipoMovimento"), 12},
                                 {QStringLiteral("idLocalTransferencia"), QVariant()},
                                 {QStringLiteral("idOS"), QVariant()},
                                 {QStringLiteral("idMovimentoConfirma"), QVariant()},
                                 {QStringLiteral("AlteraEstoqueLocal"), true},
                                 {QStringLiteral("idMovimento"), QVariant(), db::ParamDir::Out},
                                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                } catch (const std::exception &e) {
                    // One failed item stops the whole printing: the exception leaves before the
                    // commit, undoing the movements already made for the earlier items.
                    throw std::runtime_error(QStringLiteral("Não Foi Possivel Baixar o Item! %1")
                                                 .arg(QString::fromUtf8(e.what()))
                                                 .toStdString());
                }
                // Two card items at the location give two movements of quantity 1 and a result of
                // 2.
                ++movimentos;
            }
        }
        gravaCartao(c.idCartao, c.expedicao, sessao.DataServidor());
        // The card is laid out and sent to the printer before the commit: a template error or a print
        // that fails (no printer) takes everything back, and the card stays waiting to print.
        rpt.prepare();
        // A caller can set this function to receive the prepared report in place of the printer.
        // An exception from it also prevents the commit.
        if (imprime)
            imprime(rpt);
        else
            rpt.print();
        t.commit();
    }
    return movimentos;
}

// The null date makes gravaCartao take its release path, and the dispatch flag is turned off too.
// The card returns to the list of SqlListaImpressao as long as its invoice still counts as
// settled. Throws when the card does not exist.
void LiberaCartao(int idCartao)
{
    gravaCartao(idCartao, false, QVariant());
}

} // namespace cartoes
