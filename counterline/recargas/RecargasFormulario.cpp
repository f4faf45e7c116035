/*
 * Sells a top-up through numbered form-post operations and keeps cardLancamento in step with the
 * provider. Vende draws a purchase code, posts the sale, books it and only then confirms it; that
 * code ties the provider's record to the local launch, and VerificaStatus and Pendentes use it to
 * find the same sale again. VerificaStatus undoes at the provider first and in the database
 * afterwards. The two list routines read the provider's answer for a day and match it against
 * local launches. Failures of a post are caught here and told through TAvisos, so callers look at
 * the return value.
 */
#include "counterline/recargas/RecargasFormulario.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "counterline/recargas/LancamentosRV.h"
#include "counterline/recargas/ClienteRV.h"
#include "counterline/recargas/VendaRV.h"

namespace formpost {

QString UrlSistema(db::Connection *c)
{
    // When the parameter name is repeated, the row with the lowest idParametro wins.
    return db::Volte(QStringLiteral("select vlTexto from cntParametro where nmParametro = :n order by idParametro limit 1"),
                     QStringLiteral("vlTexto"), {{QStringLiteral("n"), QStringLiteral("URL SISTEMA RECARGA")}},
                     QString(), c)
        .toString();
}

int NovaCompra(db::Connection *c)
{
    // Vende treats a result of zero or less as no code and posts nothing.
    return db::Volte(QStringLiteral("select fnNovaCompraRecarga() as Compra"), QStringLiteral("Compra"), {}, 0, c).toInt();
}

QString ChecaVenda(const recargas::Operadora &op, bool valorEscolhido, bool estadoEscolhido, const QString &numero,
                   bool porCPF)
{
    // The first refusal wins: value, then the state for PIN operators, then the number through
    // ValidaVenda. Vende repeats none of these checks, so they must run before it.
    if (!valorEscolhido)
        return QStringLiteral("Informe o Valor da Recarga!");
    if (op.flPIN && !estadoEscolhido)
        return QStringLiteral("Informe O Estado de Utilização!");
    return recargas::ValidaVenda(op, true, numero, porCPF, QString());
}

namespace {

const QString kMotivo = QStringLiteral("Solicitação de Cancelamento pelo Usuário!");

} // namespace

bool TVendaFormPost::Vende(const Pedido &p, db::Connection *c)
{
    // Cleared first so that idLancamento() cannot report the launch of an earlier sale on the same
    // object.
    m_idLancamento = 0;
    m_compra = NovaCompra(c);
    if (m_compra <= 0)
        return true;
    const int tipo = p.operadora.tipo();
    const bool pin = p.operadora.flPIN;
    // Every sale sends its purchase code and product; the branches below add what identifies the
    // customer: the state for a PIN, the subscriber code for TV, otherwise the phone split into
    // area code and number.
    QList<QPair<QString, QString>> extras{{QStringLiteral("compra"), QString::number(m_compra)},
                                          {QStringLiteral("produto"), p.produto.cdProduto.trimmed()}};
    if (pin)
        extras << qMakePair(QStringLiteral("uf_terminal"), p.uf);
    else if (tipo == recargas::trTV)
        extras << qMakePair(QStringLiteral("codigoAssinante"), p.numero);
    else {
        QString ddd, fone;
        recargas::SeparaFone(p.numero, ddd, fone);
        extras << qMakePair(QStringLiteral("ddd"), ddd) << qMakePair(QStringLiteral("fone"), fone);
    }
    const Credenciais cred{m_cred.loja.trimmed(), m_cred.login.trimmed(), m_cred.senha.trimmed()};
    QString erro;
    Venda v;
    try {
        // Operation 3 sells a PIN and 5 the other kinds. A refusal read from the answer and a
        // failed post both end up in `erro`, so one test below decides whether the sale is booked.
        v = LeVenda(m_cliente.Posta(pin ? 3 : 5, cred, versao, extras));
        erro = v.erro;
    } catch (const std::exception &) {
        erro = QStringLiteral("Erro De Envio para o Servidor RV!\nOperação 5!\n"
                              "Tente Novamente a Recarga E/OU Baixe a DLL de Recarga no Portal Lumeira.");
    }
    if (erro.isEmpty()) {
        const QString nnFonePIN = pin ? v.pin : p.numero;
        // A PIN sale keeps batch and series in the one column: batch 12 with series 345 is stored
        // as "12/345". The other sales store the NSU.
        const QString nsuLote = pin ? v.lote + QLatin1Char('/') + v.serie : v.nsu;
        try {
            const QVariantMap r = TAcao::Proc(QStringLiteral("SPIcardLancamentoRV"),
                                              {{QStringLiteral("idLancamento"), QVariant(), db::ParamDir::Out},
                                               {QStringLiteral("dtLancamento"), QVariant()},
                                               {QStringLiteral("vlLancamento"), p.produto.vlProduto.paraVariant()},
                                               {QStringLiteral("idUsuarioLancamento"), p.idUsuario},
                                               {QStringLiteral("idFilialLancamento"), p.idFilial},
                                               {QStringLiteral("nmOperadora"), p.operadora.nmOperadora},
                                               {QStringLiteral("flPIN"), p.produto.flPIN},
                                               {QStringLiteral("nnFonePIN"), nnFonePIN},
                                               {QStringLiteral("cdCompraRV"), m_compra},
                                               {QStringLiteral("cdRV"), v.codOnline},
                                               {QStringLiteral("cdNsuLote"), nsuLote},
                                               {QStringLiteral("dsMensagem"), v.mensagem}},
                                              c);
            m_idLancamento = r.value(QStringLiteral("idLancamento")).toInt();
        } catch (const std::exception &) {
            // An exception is folded into the id test below, so a failed procedure and one that
            // returns no id give the same message. Either way the method returns before operation
            // 7, and a sale without a launch is not confirmed.
            m_idLancamento = 0;
        }
        if (m_idLancamento <= 0)
            erro = QStringLiteral("Lançamento Não Efetuado no ADM!\nTente Novamente!");
    }
    if (!erro.isEmpty()) {
        m_avisos.Erro(QStringLiteral("ERRO\nRECARGA NÃO EFETUADA!\n") + erro);
        return false;
    }

    // The confirmation of the booked sale.
    try {
        // Operation 7 closes the purchase either way: cod_retorno 0 confirms it, and
        // VerificaStatus sends 1 to undo it.
        const Confirmacao cf = LeConfirmacao(m_cliente.Posta(7, m_cred, versao,
                                                             {{QStringLiteral("compra"), QString::number(m_compra)},
                                                              {QStringLiteral("cod_retorno"), QStringLiteral("0")}}));
        erro = cf.feita ? QString() : cf.erro;
    } catch (const std::exception &) {
        erro = QStringLiteral("Erro De Envio para Confirmação da Recarga no Servidor RV!");
    }
    // The launch stays booked and m_idLancamento keeps its id, so the user can still confirm or
    // cancel it later, as the message asks.
    if (!erro.isEmpty()) {
        m_avisos.Erro(QStringLiteral("ERRO!\n") + erro
                      + QStringLiteral("\nRECARGA NÃO EFETIVADA!\n"
                                       "VERIFIQUE STATUS DA RECARGA : CANCELE OU CONFIRME A MESMA NOVAMENTE!"));
        return false;
    }
    // The provider has already confirmed, so trouble in clearing the local mark is told through
    // m_avisos and does not turn the sale into a failure.
    recargas::ConfirmaLancamentoLido(m_idLancamento, m_avisos, c);
    m_avisos.Aviso(QStringLiteral("MENSAGEM!\nRECARGA EFETUADA COM SUCESSO!"));
    // The order of the tests matters: the receipt prints only for a PIN product, after the dialog
    // was shown and answered true. A hook left unset skips its step.
    if (p.produto.flPIN && MostraPIN
        && MostraPIN(p.operadora.nmOperadora, QStringLiteral("R$ ") + p.produto.vlProduto.formatado(), v.pin,
                     v.lote + QLatin1Char('/') + v.serie)
        && ImprimeComprovante)
        ImprimeComprovante(m_idLancamento);
    return true;
}

void TVendaFormPost::VerificaStatus(int idLancamento, int idUsuario, db::Connection *c)
{
    auto q = db::NovaQuery(QStringLiteral("select cdCompraRV, nnFonePIN from cardLancamento where idLancamento = :i"), c,
                           {{QStringLiteral("i"), idLancamento}});
    // An unknown launch, or one without a purchase code, has nothing to ask the provider about and
    // ends silently.
    if (q->eof() || q->fieldByName(QStringLiteral("cdCompraRV")).isNull())
        return;
    const QString compra = QString::number(q->fieldByName(QStringLiteral("cdCompraRV")).asInteger());
    const QString fone = q->fieldByName(QStringLiteral("nnFonePIN")).asString();
    try {
        const Status s = LeStatus(m_cliente.Posta(6, m_cred, versao, {{QStringLiteral("compra"), compra}}));
        if (!s.ok) {
            m_avisos.Erro(QStringLiteral("ERRO!\n") + s.erro);
            return;
        }
        // The comparison is exact, accents and capitals included. A match brings the local launch
        // up to date even if the user then closes the dialog without an undo.
        if (s.texto == QLatin1String("Transação CONFIRMADA"))
            recargas::ConfirmaLancamentoLido(idLancamento, m_avisos, c);
        // Without the hook, or when it answers false, the check ends here and nothing is undone.
        if (!MostraStatus || !MostraStatus(compra, s.texto, fone))
            return;
        const Confirmacao d = LeConfirmacao(m_cliente.Posta(
            7, m_cred, versao, {{QStringLiteral("compra"), compra}, {QStringLiteral("cod_retorno"), QStringLiteral("1")}}));
        if (!d.feita) {
            m_avisos.Erro(QStringLiteral("ERRO!\n") + d.erro);
            return;
        }
    } catch (const std::exception &) {
        m_avisos.Erro(QStringLiteral("Erro de Acesso ao Servidor RV!"));
        return;
    }
    // Reached only after the provider accepted the undo; each earlier refusal or exception
    // returns, so the local launch is not removed while the provider still holds the sale.
    if (ExecutaAcaoDetalhe(
            [&](TAcao &a) {
                a.proc(QStringLiteral("SPDcardLancamento2"), {{QStringLiteral("idLancamento"), idLancamento},
                                                              {QStringLiteral("idUsuario"), idUsuario},
                                                              {QStringLiteral("nmMSG"), kMotivo}});
            },
            m_avisos, c))
        m_avisos.Aviso(QStringLiteral("MENSAGEM!\nRecarga Cancelada com Sucesso!"));
}

bool Pendentes(TClienteFormPost &cliente, const Credenciais &cred, int idUsuario, const QDate &hoje,
               QList<LinhaPendente> &linhas, TAvisos &avisos, db::Connection *c)
{
    // Emptied before the post, so a false return leaves no rows from an earlier query.
    linhas.clear();
    QByteArray corpo;
    try {
        corpo = cliente.Posta(8, cred, QStringLiteral("3.94"),
                              {{QStringLiteral("dataConsulta"), hoje.toString(QStringLiteral("yyyyMMdd"))}});
    } catch (const std::exception &) {
        avisos.Erro(QStringLiteral("Erro ao Enviar Solicitação"));
        return false;
    }
    // An answer of seven lines or fewer counts as having no rows; the eighth line is the first
    // that lets the list go on.
    if (Resposta(corpo).linhas.size() <= 7) {
        avisos.Aviso(QStringLiteral("Sem Recargas Pendentes"));
        return false;
    }
    const QSet<QString> pendentes = LePendentes(corpo);
    // The day is a half-open range: for 10 May it takes launches from 00:00 on the 10th up to, but
    // not including, 00:00 on the 11th. PIN launches are left out.
    auto q = db::NovaQuery(QStringLiteral("select idLancamento, cdCompraRV, nmOperadora, vlLancamento, cdNsuLote, nnFonePIN"
                                          "  from cardLancamento"
                                          " where idUsuarioLancamento = :u and flPIN = false"
                                          "   and dtLancamento >= :d and dtLancamento < :d::date + 1"
                                          " order by nmOperadora, dtLancamento"),
                           c, {{QStringLiteral("u"), idUsuario}, {QStringLiteral("d"), hoje}});
    for (q->first(); !q->eof(); q->next()) {
        const QString compra = q->fieldByName(QStringLiteral("cdCompraRV")).asString().trimmed();
        // The set matches whole text, hence the trim above. A code pending at the provider but
        // absent from this user's launches gives no row, so true can come with an empty list.
        if (compra.isEmpty() || !pendentes.contains(compra))
            continue;
        LinhaPendente l;
        l.idLancamento = q->fieldByName(QStringLiteral("idLancamento")).asInteger();
        l.compra = compra;
        l.operadora = q->fieldByName(QStringLiteral("nmOperadora")).asString().trimmed();
        l.valor = Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlLancamento")).value());
        l.nsu = q->fieldByName(QStringLiteral("cdNsuLote")).asString();
        l.telefone = q->fieldByName(QStringLiteral("nnFonePIN")).asString();
        linhas << l;
    }
    return true;
}

bool VendasDoDia(TClienteFormPost &cliente, const Credenciais &cred, int idFilialUsuario, const QDate &hoje,
                 Vendas &vendas, TAvisos &avisos, db::Connection *c)
{
    vendas = Vendas();
    try {
        const QByteArray corpo = cliente.Posta(15, cred, QStringLiteral("3.94"),
                                               {{QStringLiteral("dataConsulta"), hoje.toString(QStringLiteral("yyyyMMdd"))}});
        if (Resposta(corpo).linhas.size() <= 7) {
            avisos.Aviso(QStringLiteral("Sem Recargas No Dia Atual!"));
            return false;
        }
        for (const VendaDia &d : LeVendasDoDia(corpo)) {
            LinhaVenda l;
            l.codigo = d.codigo;
            l.operadora = d.operadora;
            l.valor = d.valor;
            l.nsu = d.nsu;
            l.telefone = QStringLiteral("(") + d.ddd + QStringLiteral(")") + d.fone;
            // One lookup per sale, by the provider's code; if several launches carry it, the
            // lowest idLancamento names the branch.
            auto q = db::NovaQuery(QStringLiteral("select L.idFilialLancamento, F.nmFilial from cardLancamento L"
                                                  "  left join tbgFilial F on F.idFilial = L.idFilialLancamento"
                                                  " where L.cdRV = :c order by L.idLancamento limit 1"),
                                   c, {{QStringLiteral("c"), d.codigo.trimmed()}});
            // A sale with no local launch gets "NÃO", branch 0 and "NÃO IDENTIFICADA"; a launch
            // whose branch has no name also shows that last text, but with "SIM".
            l.adm = q->eof() ? QStringLiteral("NÃO") : QStringLiteral("SIM");
            l.idFilial = q->eof() ? 0 : q->fieldByName(QStringLiteral("idFilialLancamento")).asInteger();
            const QString nome = q->eof() ? QString() : q->fieldByName(QStringLiteral("nmFilial")).asString().trimmed();
            l.filial = nome.isEmpty() ? QStringLiteral("NÃO IDENTIFICADA") : nome;
            l.outraFilial = l.idFilial != idFilialUsuario;
            // Every sale is listed, but only the user's branch is totalled. For branch 4, sales of
            // 20,00 booked by 4, 15,00 by 7 and 10,00 unbooked give three rows, qtdRecarga 1 and
            // totalRecarga 20,00.
            if (!l.outraFilial) {
                ++vendas.qtdRecarga;
                vendas.totalRecarga += l.valor;
            }
            vendas.linhas << l;
        }
    } catch (const std::exception &) {
        // The try covers the post, the parsing and the lookups; rows gathered before a failure
        // stay in `vendas`, so the return value decides whether the list is complete.
        avisos.Erro(QStringLiteral("Erro ao Enviar Solicitação"));
        return false;
    }
    return true;
}

} // namespace formpost
