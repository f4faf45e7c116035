/*
 * Turns the cash report's totals into accounting lines and posts them through a stored procedure.
 * TextoLancarNoNerval merges the receipts summary with the received boletos and looks up the
 * posting parameters of each invoice and payment type. Visualiza loads that result into Linhas,
 * adds up the totals and has GeraCodTransferenciaNumerario fill in the transfer codes. Lanca then
 * sends whatever Linhas holds at that moment, so Visualiza has to run first. Lanca itself checks
 * only the date; the checks of MotivoLinha and ValidaLancamentos are separate calls.
 */
#include "reports/posting/LancamentoNerval.h"

#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"
#include "reports/cash/SecoesCaixa.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace lancamento {

QString FormataNumerario(qint64 numero)
{
    // Pads to three digits but never cuts: 7 gives 007 and 1234 stays 1234.
    return QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0'));
}

QString MontaCodNumerario(const QString &origem, const QString &numero, const QString &destino)
{
    // Only the two ends are trimmed: "AB ", "007" and " CD" give AB007CD.
    return origem.trimmed() + numero + destino.trimmed();
}

QString MotivoLinha(const TLancamentoNerval &l)
{
    // The checks run in a fixed order and the first failure is the one reported. A type pair
    // without posting parameters arrives with event 0 and so stops here.
    if (l.idEvento <= 0)
        return QStringLiteral("ERRO: É necessário definir o Evento.");
    if (l.idContaDebita <= 0)
        return QStringLiteral("ERRO: É necessário definir a conta de Débito.");
    if (l.idContaCredita <= 0)
        return QStringLiteral("ERRO: É necessário definir a conta de Crédito.");
    if (l.vlLancamento <= util::Dinheiro())
        return QStringLiteral("ERRO: É necessário definir o valor do lançamento.");
    if (l.dsHistorico.trimmed().isEmpty())
        return QStringLiteral("ERRO: É necessário definir o Histórico.");
    // From here on 0 is accepted and means that none is set; only negative keys are refused. The
    // event and the two accounts above must be positive.
    if (l.idContaBancaria < 0)
        return QStringLiteral("ERRO: É necessário definir a Conta Bancária.");
    if (l.idCartao < 0)
        return QStringLiteral("ERRO: É necessário definir o Cartão.");
    if (l.idBoleto < 0)
        return QStringLiteral("ERRO: É necessário definir o Boleto.");
    if (l.idFilialDestino < 0)
        return QStringLiteral("ERRO: É necessário definir a Filial de destino.");
    return QString();
}

int ValidaLancamentos(const QList<TLancamentoNerval> &linhas, QString *mensagem)
{
    // Stops at the first bad line and returns its zero-based index, so the caller can point to it.
    // An empty list also returns -1, and the message is left untouched when nothing is wrong.
    for (int i = 0; i < linhas.size(); ++i) {
        const QString m = MotivoLinha(linhas[i]);
        if (!m.isEmpty()) {
            if (mensagem)
                *mensagem = m;
            return i;
        }
    }
    return -1;
}

QString LeDataLancamento(const QString &texto, QDate *data)
{
    // Counting digits separates a date not fully typed from a wrong one. An empty mask such as
    // "__/__/____" has no digits and gets the first message, while 31/02/2024 has eight and fails
    // the parse below.
    const QString digitos = QString(texto).remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (digitos.size() < 8)
        return QStringLiteral("ERRO: É necessário definir a Data de Lançamento.");
    // The format wants two-digit days and months and a four-digit year. The output date is written
    // only once every check has passed, so after an error the caller's variable keeps its old
    // value.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid() || d.year() < 1900 || d.year() > 2100)
        return QStringLiteral("ERRO: Informe uma Data de Lançamento Válida.");
    if (data)
        *data = d;
    return QString();
}

bool FilialLiberada(int idFilial, db::Connection *conexao)
{
    // Counting makes an unknown branch and one whose flag is off or NULL give the same answer, 0
    // and therefore false.
    return db::Volte(QStringLiteral("select count(*) as Qtd from dbNERVAL.vkdFilial F"
                                    " where F.flLiberaLancamentoAdm and F.idFilial = :idFilial"),
                     QStringLiteral("Qtd"), {{QStringLiteral("idFilial"), idFilial}}, 0, conexao)
               .toInt()
        >= 1;
}

QString MotivoRecusaLancamento(const QDate &data, db::Connection *conexao)
{
    // The rule itself lives in the database function; this only carries its text back for the
    // given date.
    return db::Volte(QStringLiteral("select fnMotivoLancamentoNerval(:dt) as motivo"), QStringLiteral("motivo"),
                     {{QStringLiteral("dt"), data}}, QVariant(), conexao)
        .toString();
}

db::ConsultaMontada TextoLancarNoNerval(const caixa::TSecoesCaixa &secoes)
{
    const db::ConsultaMontada resumo = secoes.TextoResumoGeral_ValorPago_Tipo();
    const db::ConsultaMontada boletos = secoes.TextoBoletosRecebidos();
    // A copy is cut, because an ORDER BY cannot stand before UNION ALL. The search relies on the
    // clause starting a new line in capitals, and taking the last match spares any earlier one
    // inside the text.
    QString textoResumo = resumo.sql();
    const qsizetype ordem = textoResumo.lastIndexOf(QLatin1String("\nORDER BY"));
    if (ordem >= 0)
        textoResumo.truncate(ordem);
    // Both parts are saved as they were built, the summary with its ORDER BY still in place.
    caixa::SalvaConsulta(resumo, QStringLiteral("Caixa Analítico Unificado - ResumoGeral_ValorPagoTipoPagamento.SQL"));
    caixa::SalvaConsulta(boletos, QStringLiteral("BoletosRecebidosAnalitico.sql"));

    // Equal groups of the two parts stay apart (their amounts add up on the posting list).
    db::ConsultaMontada c(QStringLiteral(
        "select X.idTipoFatura, X.nmTipoFatura, X.idTipoPagamento, X.nmTipoPagamento, X.idFilial,"
        " (X.soma - X.pgmt)::numeric(15,2)::text as vlLancamento,"
        " coalesce(P.idEvento, 0) as idEvento,"
        " case when E.idEVENTO is null then '' else rtrim(E.cdEVENTO) || ' - ' || E.nmEVENTO end as dsEvento,"
        " coalesce(P.idContaDebita, 0) as idContaDebita,"
        " case when CD.idCLASSIFICACAO is null then '' else trim(CD.cdCLASSIFICACAO) || ' - ' || trim(CD.nmCLASSIFICACAO) end as dsContaDebita,"
        " coalesce(P.idContaCredita, 0) as idContaCredita,"
        " case when CC.idCLASSIFICACAO is null then '' else trim(CC.cdCLASSIFICACAO) || ' - ' || trim(CC.nmCLASSIFICACAO) end as dsContaCredita,"
        " coalesce(P.dsHistorico, '') as dsHistorico,"
        " coalesce(P.idContaBancaria, 0) as idContaBancaria, coalesce(CB.dsConta, '') as dsContaBancaria,"
        " coalesce(P.idCartao, 0) as idCartao, coalesce(CA.dsCartao, '') as dsCartao,"
        " coalesce(P.idBoleto, 0) as idBoleto, coalesce(B.dsBoleto, '') as dsBoleto,"
        " (X.idTipoFatura not in (10, 11, 12) and P.idFilialDestino = -1) as flUsaFilialDaConta,"
        " (X.idTipoFatura not in (10, 11, 12) and P.idFilialDestino = -2) as flUsaFilialDoCartao,"
        " (X.idTipoFatura not in (10, 11, 12) and P.idFilialDestino = -3) as flUsaFilialDoBoleto,"
        " coalesce(D.idFilialDestino, 0) as idFilialDestino, coalesce(FD.nmFilial, '') as nmFilialDestino,"
        " (coalesce(CD.flGeraCodNumerario, false) or coalesce(CC.flGeraCodNumerario, false)) as flGeraCodNumerario"
        "\nfrom (") + textoResumo + QStringLiteral(
        "\n union all select BX.idTipoFatura, BX.nmTipoFatura, BX.idTipoPagamento, BX.nmTipoPagamento, BX.idFilialBaixa,"
        " sum(BX.vlDocumento)::numeric, 0::numeric from (") + boletos.sql() + QStringLiteral(
        "\n and R.dtInclusao >= cast(:dini as date) and R.dtInclusao < cast(:dfim as date)"
        ") BX group by BX.idTipoFatura, BX.nmTipoFatura, BX.idTipoPagamento, BX.nmTipoPagamento, BX.idFilialBaixa"
        "\n) X"
        " left join vkdParametrosLancamentoReceita P on P.idTipoFatura = X.idTipoFatura and P.idTipoPagamento = X.idTipoPagamento"
        " left join dbNERVAL.vkdEVENTO E on E.idEVENTO = P.idEvento"
        " left join dbNERVAL.vkdCONTAANALITICA CD on CD.idCLASSIFICACAO = P.idContaDebita"
        " left join dbNERVAL.vkdCONTAANALITICA CC on CC.idCLASSIFICACAO = P.idContaCredita"
        " left join dbNERVAL.vkdContaBancariaFilial CB on CB.idContaBancariaFilial = P.idContaBancaria"
        " left join dbNERVAL.vkdCartaoFilial CA on CA.idCartaoFilial = P.idCartao"
        " left join dbNERVAL.vkdBoletoFilial B on B.idBoletoFilial = P.idBoleto"
        " cross join lateral (select case when X.idTipoFatura in (10, 11, 12) then X.idFilial"
        "                                 when P.idFilialDestino = -1 then CB.idFilial"
        "                                 when P.idFilialDestino = -2 then CA.idFilial"
        "                                 when P.idFilialDestino = -3 then B.idFilial"
        "                                 else P.idFilialDestino end as idFilialDestino) D"
        " left join dbNERVAL.vwFilial FD on FD.idFilial = D.idFilialDestino"
        "\nwhere coalesce(E.idEVENTO, 0) <> all (cast(:eventosfora as integer[]))"
        "\nORDER BY X.nmTipoFatura, X.nmTipoPagamento"));
    // The placeholders of both parts survive in the merged text, so their values have to move
    // along with it.
    for (auto it = resumo.valores().cbegin(); it != resumo.valores().cend(); ++it)
        c.valor(it.key(), it.value());
    for (auto it = boletos.valores().cbegin(); it != boletos.valores().cend(); ++it)
        c.valor(it.key(), it.value());
    // In the text, coalesce turns a missing event into 0 before this list is compared. Without it
    // the comparison would be NULL and lines lacking parameters would vanish instead of being
    // shown for completion.
    c.valor(QStringLiteral("eventosfora"), db::ArrayDeChaves(kEventosForaDoCaixa));
    return c;
}

void TLancamentoCaixaNerval::Visualiza(const caixa::TSecoesCaixa &secoes)
{
    const db::ConsultaMontada c = TextoLancarNoNerval(secoes);
    caixa::SalvaConsulta(c, QStringLiteral("Caixa Analítico Unificado_qryLancarNoNerval_01.SQL"));
    db::Query q(m_conexao);
    c.abre(q);

    // The list is rebuilt from nothing, so changes made to earlier lines are lost on every call.
    Linhas.clear();
    TotalEspecie = TotalOutros = util::Dinheiro();
    QList<int> comCodigo;
    for (q.first(); !q.eof(); q.next()) {
        auto t = [&q](const char *n) { return q.fieldByName(QString::fromLatin1(n)).asString(); };
        auto i = [&q](const char *n) { return q.fieldByName(QString::fromLatin1(n)).asInteger(); };
        auto b = [&q](const char *n) { return q.fieldByName(QString::fromLatin1(n)).asBoolean(); };
        TLancamentoNerval l;
        l.idTipoFatura = i("idTipoFatura");
        l.nmTipoFatura = t("nmTipoFatura");
        l.idTipoPagamento = i("idTipoPagamento");
        l.nmTipoPagamento = t("nmTipoPagamento");
        // The query sends the amount as text with two decimals, which keeps it out of floating
        // point. Text that cannot be read becomes zero, and MotivoLinha refuses a zero amount.
        l.vlLancamento = util::Dinheiro::deTexto(t("vlLancamento")).value_or(util::Dinheiro());
        l.idEvento = i("idEvento");
        l.dsEvento = t("dsEvento");
        l.idContaDebita = i("idContaDebita");
        l.dsContaDebita = t("dsContaDebita");
        l.idContaCredita = i("idContaCredita");
        l.dsContaCredita = t("dsContaCredita");
        l.dsHistorico = t("dsHistorico");
        l.idContaBancaria = i("idContaBancaria");
        l.dsContaBancaria = t("dsContaBancaria");
        l.idCartao = i("idCartao");
        l.dsCartao = t("dsCartao");
        l.idBoleto = i("idBoleto");
        l.dsBoleto = t("dsBoleto");
        l.idFilialDestino = i("idFilialDestino");
        l.nmFilialDestino = t("nmFilialDestino");
        l.flUsaFilialDaConta = b("flUsaFilialDaConta");
        l.flUsaFilialDoCartao = b("flUsaFilialDoCartao");
        l.flUsaFilialDoBoleto = b("flUsaFilialDoBoleto");
        l.flGeraCodNumerario = b("flGeraCodNumerario");
        // The size before the append is the index this line is about to get, so this must stay
        // ahead of the append below.
        if (l.flGeraCodNumerario)
            comCodigo << Linhas.size();
        // The split goes by the exact payment name, accent and capitals included; a renamed type
        // would move its amount to the other total.
        if (l.nmTipoPagamento == QStringLiteral("Espécie") || l.nmTipoPagamento == QStringLiteral("Corban"))
            TotalEspecie += l.vlLancamento;
        else
            TotalOutros += l.vlLancamento;
        Linhas << l;
    }
    // Called once after the loop because the function works on Linhas by index and asks the server
    // for all the codes together.
    GeraCodTransferenciaNumerario(comCodigo);
}

void TLancamentoCaixaNerval::GeraCodTransferenciaNumerario(const QList<int> &indices)
{
    // Each index must be valid in Linhas; nothing below checks that. The two arrays are filled
    // side by side, so position n in both describes the same line.
    if (indices.isEmpty())
        return;
    QList<int> destinos;
    QStringList numeros;
    for (int i : indices) {
        destinos << Linhas[i].idFilialDestino;
        // Numbers are digits only (drawn by the server): safe inside the array literal.
        const QString n = Linhas[i].TransferenciaNumerario;
        // An unquoted NULL is a null element of the array, while in quotes it would be the word
        // itself. A line that already has a number sends it along with its destination.
        numeros << (n.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('"') + n + QLatin1Char('"'));
    }
    db::Query q(m_conexao);
    q.setSQL(QStringLiteral("select N.nrOrdem, N.dsOrigem, N.nrNumerario, N.dsDestino"
                            " from fnNumerariosNerval(cast(:destinos as integer[]), cast(:numeros as varchar[])) N"
                            " order by N.nrOrdem"));
    q.bind(QStringLiteral("destinos"), db::ArrayDeChaves(destinos));
    q.bind(QStringLiteral("numeros"), QLatin1Char('{') + numeros.join(QLatin1Char(',')) + QLatin1Char('}'));
    q.open();
    // No answer at all clears the codes of the requested lines, so that old ones are not posted.
    if (q.eof()) {
        for (int i : indices) {
            Linhas[i].TransferenciaNumerario.clear();
            Linhas[i].CodTransferenciaNumerario.clear();
        }
        return;
    }
    for (; !q.eof(); q.next()) {
        // nrOrdem counts from 1 over the arrays sent, not over Linhas. With indices 2 and 5, an
        // nrOrdem of 2 gives k = 1 and fills Linhas[5]. Positions out of range are skipped, and a
        // line left out of a partial answer keeps its earlier code.
        const int k = q.fieldByName(QStringLiteral("nrOrdem")).asInteger() - 1;
        if (k < 0 || k >= indices.size())
            continue;
        TLancamentoNerval &l = Linhas[indices[k]];
        l.TransferenciaNumerario = q.fieldByName(QStringLiteral("nrNumerario")).asString();
        l.CodTransferenciaNumerario = MontaCodNumerario(q.fieldByName(QStringLiteral("dsOrigem")).asString(),
                                                        l.TransferenciaNumerario,
                                                        q.fieldByName(QStringLiteral("dsDestino")).asString());
    }
}

ResultadoLancamento TLancamentoCaixaNerval::Lanca(const QString &textoData)
{
    ResultadoLancamento r;
    QDate d;
    // A date error returns before the database is touched, with ok not set.
    r.mensagem = LeDataLancamento(textoData, &d);
    if (!r.mensagem.isEmpty())
        return r;
    QJsonArray linhas;
    // The key names are the contract with the procedure and must change on both sides together.
    // Descriptions and the invoice and payment types stay behind; only what is needed for posting
    // goes, in list order. An empty list is still sent, as an empty array.
    for (const TLancamentoNerval &l : Linhas) {
        QJsonObject o;
        o.insert(QStringLiteral("idEvento"), l.idEvento);
        o.insert(QStringLiteral("idContaDebita"), l.idContaDebita);
        o.insert(QStringLiteral("idContaCredita"), l.idContaCredita);
        o.insert(QStringLiteral("vlLancamento"), l.vlLancamento.paraSql());
        o.insert(QStringLiteral("dsHistorico"), l.dsHistorico);
        o.insert(QStringLiteral("idContaBancaria"), l.idContaBancaria);
        o.insert(QStringLiteral("idCartao"), l.idCartao);
        o.insert(QStringLiteral("idBoleto"), l.idBoleto);
        o.insert(QStringLiteral("idFilialDestino"), l.idFilialDestino);
        o.insert(QStringLiteral("cdCodTransferencia"), l.CodTransferenciaNumerario.trimmed());
        linhas.append(o);
    }
    // The whole list travels in a single call, so the procedure receives all the lines at once
    // rather than one by one.
    db::StoredProc sp(QStringLiteral("SPIvkdLancamentoCaixaNerval"), m_conexao);
    sp.addParam(QStringLiteral("dtLancamento"), db::ParamDir::In, d);
    sp.addParam(QStringLiteral("linhas"), db::ParamDir::In,
                QString::fromUtf8(QJsonDocument(linhas).toJson(QJsonDocument::Compact)));
    sp.addParam(QStringLiteral("nrLinha"), db::ParamDir::Out);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    const QVariant ret = sp.execProcRetornoBruto();
    // Output parameters can be read only after the call. A NULL line number becomes -1, meaning
    // that no particular line is to blame, and it is set before the outcome is tested so that a
    // refusal carries it too.
    r.nrLinha = sp.param(QStringLiteral("nrLinha")).isNull() ? -1 : sp.param(QStringLiteral("nrLinha")).toInt();
    // A NULL return counts as failure just like a negative one; 0 and above is success.
    if (ret.isNull() || ret.toInt() < 0) {
        r.mensagem = sp.mensagemServidor();
        // Every failure message ends up with the same prefix, as in the local checks: "Conta
        // inativa" becomes "ERRO: Conta inativa", a text that already has it is kept, and an empty
        // one gets a general message.
        if (r.mensagem.isEmpty())
            r.mensagem = QStringLiteral("ERRO: O lançamento não foi efetuado.");
        else if (!r.mensagem.startsWith(QLatin1String("ERRO: ")))
            r.mensagem = QStringLiteral("ERRO: ") + r.mensagem;
        return r;
    }
    r.ok = true;
    r.mensagem = QStringLiteral("Lançamentos efetuados com sucesso!");
    return r;
}

} // namespace lancamento
