/*
 * Sells prepaid recharges through the RV service and keeps the local launches (cardLancamento) in
 * step with it. A sale is requested, booked locally, then captured, and the launch is confirmed
 * from the capture's reply; its id stays in m_idLancamento between those steps. The status check
 * and the pending list work on what a sale left authorized but not captured: they undo it at the
 * provider first and remove the local launch after. The day's sales match the provider's lists to
 * the launches by authorization code. Each entry point that talks to the provider logs in for its
 * own token, and windows are reached through optional callbacks tested before use.
 */
#include "counterline/recargas/VendaRV.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/util/Validadores.h"
#include "core/util/FormatosBR.h"

#include <QJsonDocument>
#include <QLocale>

namespace recargas {

namespace {

// Compact form keeps the whole object on one line of text, which is how replies go into the log.
QString textoJson(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// A procedure's refusal carries its own message(), which is taken instead of what(); other
// exceptions fall back to what(), read as UTF-8.
QString textoFalha(const std::exception &e)
{
    if (const auto *f = dynamic_cast<const db::ProcedimentoRecusado *>(&e))
        return f->message();
    return QString::fromUtf8(e.what());
}

} // namespace

// Returns the first refusal's message, or an empty text when the sale may go on. On refusal foco
// receives the field to return to: 0 the value, 1 the phone or subscriber number, 2 the raffle
// CPF. It is left untouched when the sale passes, and may be null. The checks run in that same
// order, so a raffle with both a bad phone and a bad CPF reports the phone.
QString ValidaVenda(const Operadora &op, bool valorEscolhido, const QString &numero, bool porCPF,
                    const QString &cpfSorteio, int *foco)
{
    auto falha = [&](int f, const char *m) {
        if (foco)
            *foco = f;
        return QString::fromUtf8(m);
    };
    if (!valorEscolhido)
        return falha(0, "Informe o Valor da Recarga!");
    const int tipo = op.tipo();
    const QString dig = util::RetornaNumeros(numero);
    auto checaFone = [&]() -> QString {
        if (dig.isEmpty())
            return falha(1, "Informe o Telefone da Recarga!");
        // The third digit is the first one after the two-digit area code: "(88) 99999-9999"
        // becomes 88999999999, whose index 2 is 9. The size test must come first, since at(2) is
        // out of range on a shorter text. No total length is checked here.
        if (dig.size() < 3 || dig.at(2) != QLatin1Char('9'))
            return falha(1, "O número deve Se Iniciar com o Prefixo 9!");
        return QString();
    };
    if (tipo == trCelular || tipo == trSorteio) {
        const QString e = checaFone();
        if (!e.isEmpty())
            return e;
    }
    if (tipo == trTV) {
        // The subscriber code is tested as typed, not by its digits, so a code with letters
        // passes. With porCPF the same field holds a CPF and the next test applies instead.
        if (!porCPF && numero.trimmed().isEmpty())
            return falha(1, "O Cód. Assinante é Obrigatório!");
        // Eleven zeros satisfy the CPF check-digit arithmetic, so they are refused explicitly.
        if (porCPF && (dig.isEmpty() || !util::ValidaCPF(dig) || dig == QLatin1String("00000000000")))
            return falha(1, "O CPF é Obrigatório E/OU foi Informado Errado!");
    }
    // A raffle has already passed the phone check above and needs the CPF as well; the CPF comes
    // from its own field, not from numero.
    if (tipo == trSorteio) {
        const QString cpf = util::RetornaNumeros(cpfSorteio);
        if (cpf.isEmpty() || !util::ValidaCPF(cpf) || cpf == QLatin1String("00000000000"))
            return falha(2, "O CPF é Obrigatório E/OU foi Informado Errado!");
    }
    return QString();
}

// Outer guard of a sale: what realiza does not handle itself, such as a failed login or a database
// error while confirming, ends here as a log entry, a notice and false. The launch id is zeroed
// first, so after a failure before booking it does not still point at the previous sale.
bool TVendaRV::RealizaRecarga(const PedidoVenda &p)
{
    m_idLancamento = 0;
    try {
        return realiza(p);
    } catch (const std::exception &e) {
        const QString t = textoFalha(e);
        // Logging may fail for the same reason the sale did, for instance a lost database. Its
        // exception is swallowed so that the notice below is still shown and false is returned.
        try {
            m_log.GravaLog(QStringLiteral("Erro ao lançar recarga."), QStringLiteral("Erro: ") + t);
        } catch (...) {
        }
        m_avisos.Aviso(QStringLiteral("Erro ao lançar recarga:") + t);
        return false;
    }
}

bool TVendaRV::realiza(const PedidoVenda &p)
{
    // The text "0" in autorizacao means "no authorization" throughout this method. It gates the
    // booking after the first reply and, after being reset, decides at the end whether the sale
    // counts as done.
    QString autorizacao = QStringLiteral("0"), idTransacao, nsuLote, fonePin, mensagem;
    const QString token = m_cliente.Autentica(p.login, p.senha);

    // Body and endpoint by the operator's flags: TV, PIN, cellphone, raffle (a later match wins).
    const Operadora &op = p.operadora;
    // The flags are tested independently, not as alternatives: an operator with flTV and flRecarga
    // both set ends as trCelular. The result selects the body, the endpoint and which members are
    // read from the reply, so all three must use this same variable.
    int tipo = trDesconhecido;
    if (op.flTV)
        tipo = trTV;
    if (op.flPIN)
        tipo = trPIN;
    if (op.flRecarga)
        tipo = trCelular;
    if (op.flSorteio)
        tipo = trSorteio;
    if (tipo == trDesconhecido) {
        m_avisos.Erro(QStringLiteral("Tipo De recarga Não Identificada!"));
        return false;
    }
    // For TV the subscriber number doubles as the signer; the other types pass the raffle CPF
    // field.
    const QString signer = tipo == trTV ? p.numero.trimmed() : p.cpfSorteio;
    const QByteArray corpo = CorpoVenda(tipo, p.produto.cdProduto, p.numero, signer, p.chaveFiliacao);
    const QString corpoTexto = QString::fromUtf8(corpo);
    m_log.GravaLog(QStringLiteral("Criado o JSON para enviar na requisição."), QString(), corpoTexto);
    m_log.GravaLog(QStringLiteral("Criando LUid"), QString(), corpoTexto);
    // The key is created once per attempt, after the body is fixed, and goes out with this sale
    // request; a new attempt by the user gets a new key.
    const QString chave = NovaChaveIdempotencia();
    m_log.GravaLog(QStringLiteral("Iniciando solicitação de recarga."), QString(), corpoTexto);

    QByteArray resposta;
    try {
        resposta = m_cliente.Post(token, CaminhoTipo(tipo) + QStringLiteral("/transactions"), corpo,
                                  {{"X-Idempotency-Key", chave.toLatin1()}, {"Content-Type", "application/json"}});
    } catch (const FalhaRV &e) {
        m_log.GravaLog(QStringLiteral("Erro ao realizar a solicitação de recarga."), QString::fromUtf8(e.what()),
                       QString::fromUtf8(e.corpo));
        m_avisos.Erro(QStringLiteral("Erro ao realizar a solicitação de recarga: ") + QString::fromUtf8(e.what()));
        return false;
    }

    QJsonObject o;
    try {
        o = ObjetoDaResposta(resposta);
    } catch (const RespostaNaoJson &e) {
        m_log.GravaLog(QStringLiteral("Erro ao capturar o JSON de resultado na requisição de recarga."),
                       QString::fromUtf8(e.what()));
        m_avisos.Aviso(QString::fromUtf8(e.what()));
        return false;
    } catch (const std::exception &e) {
        m_log.GravaLog(QStringLiteral("Erro ao capturar os dados da solicitação de recarga."), QString::fromUtf8(e.what()));
        m_avisos.Erro(QStringLiteral("Erro ao capturar os dados da solicitação de recarga: ") + QString::fromUtf8(e.what()));
        return false;
    }
    const QString respostaTexto = textoJson(o);

    // Without an id there is nothing to capture, query or cancel later, because those paths are
    // built from it. The sale stops before anything is booked.
    if (!TemMembro(o, QStringLiteral("id"))) {
        m_log.GravaLog(QStringLiteral("Erro ao Realizar Recarga."),
                       QStringLiteral("Erro: ") + MembroOuVazio(o, QStringLiteral("status")));
        m_avisos.Erro(QStringLiteral("Erro ao Realizar Recarga!"));
        return false;
    }

    // The presence of status_reason marks a refusal, whatever its content. The members of an
    // authorization are then not read, and autorizacao stays "0", so nothing is booked.
    const bool rejeitada = TemMembro(o, QStringLiteral("status_reason"));
    if (!rejeitada) {
        try {
            switch (tipo) {
            case trCelular:
            case trTV:
                nsuLote = Membro(o, QStringLiteral("nsu"));
                idTransacao = Membro(o, QStringLiteral("id"));
                autorizacao = Membro(o, QStringLiteral("authorization_code"));
                if (tipo == trCelular)
                    mensagem = MembroOuVazio(o, QStringLiteral("message"));
                fonePin = p.numero;
                break;
            // A PIN sale has no phone, so the launch's phone-or-PIN field takes the PIN, and the
            // lot takes the place the other types give to the NSU.
            case trPIN:
                nsuLote = Membro(o, QStringLiteral("lot"));
                fonePin = Membro(o, QStringLiteral("pin"));
                idTransacao = Membro(o, QStringLiteral("id"));
                autorizacao = Membro(o, QStringLiteral("authorization_code"));
                mensagem = MembroOuVazio(o, QStringLiteral("message"));
                break;
            // A raffle's authorization code is taken from the capture's reply, not from this one.
            // Clearing the text makes it differ from "0", so the launch is still booked below,
            // with an empty code that GravaSorteio is later given a value for.
            case trSorteio:
                idTransacao = Membro(o, QStringLiteral("id"));
                fonePin = p.numero;
                autorizacao.clear();
                break;
            }
        } catch (const std::exception &e) {
            // An authorization that cannot be read is neither booked nor captured: it stays authorized at
            // the provider, where the pending list cancels it.
            m_log.GravaLog(QStringLiteral("Erro ao ler dados da recarga."), QString::fromUtf8(e.what()), respostaTexto);
            m_avisos.Erro(QStringLiteral("Erro ao ler dados da recarga: ") + QString::fromUtf8(e.what()));
            return false;
        }
    }
    m_log.GravaLog(QStringLiteral("Capturar o JSON de resultado na requisição de recarga."), QString(), respostaTexto);

    // Booking comes before capture on purpose of order: if the insert fails, the method returns
    // and the capture is never requested, so the provider does not complete a sale that the
    // booking step failed to record. If the capture fails instead, the launch exists and can be
    // confirmed or undone from the status window.
    if (!rejeitada && autorizacao != QLatin1String("0")) {
        const QString falha = QStringLiteral("Lançamento Não Efetuado no ADM!\nTente Novamente!");
        try {
            NovoLancamento n;
            n.vlLancamento = p.produto.vlProduto;
            n.idUsuario = p.idUsuario;
            n.idFilial = p.idFilial;
            n.nmOperadora = p.nmOperadora;
            n.flPIN = p.produto.flPIN;
            n.nnFonePIN = fonePin;
            n.cdCompraRVHub = autorizacao;
            n.cdRV = idTransacao;
            n.cdNsuLote = nsuLote;
            n.dsMensagem = mensagem;
            TAcao::Executa([&](TAcao &a) { m_idLancamento = GravaLancamento(a, n); });
        } catch (const std::exception &e) {
            m_log.GravaLog(falha, textoFalha(e));
            m_avisos.Erro(falha);
            return false;
        }
        m_log.GravaLog(QStringLiteral("Inseriu a recarga no banco de dados"));
    }

    if (rejeitada) {
        m_avisos.Aviso(QStringLiteral("Recarga Rejeitada: ") + TraduzErro(MembroOuVazio(o, QStringLiteral("status_reason"))));
    } else {
        // The code from the first reply is already in the launch. From here autorizacao must come
        // from the capture, so a capture that fails or brings no authorization_code leaves "0" and
        // the sale ends as not done.
        autorizacao = QStringLiteral("0");
        const QString caminho = CaminhoTipo(tipo) + QStringLiteral("/transactions/") + idTransacao + QStringLiteral("/capture");
        QByteArray captura;
        bool capturou = true;
        try {
            captura = m_cliente.Post(token, caminho, QByteArray());
        } catch (const FalhaRV &e) {
            capturou = false;
            // The evidence is the body of the failed capture, or the first reply when that body is
            // empty.
            const QString ultima = e.corpo.isEmpty() ? respostaTexto : QString::fromUtf8(ParaAscii(e.corpo));
            QString motivo;
            // The error body may not be JSON. The parse failure is ignored and motivo stays empty,
            // so the user is still told that the confirmation failed.
            try {
                motivo = MembroOuVazio(ObjetoDaResposta(e.corpo), QStringLiteral("status_reason"));
            } catch (...) {
            }
            m_log.GravaLog(QStringLiteral("Erro ao realizar a solicitação de recarga."),
                           QStringLiteral("Erro ao confirmar recarga: ") + QString::fromUtf8(e.what()), ultima);
            m_avisos.Erro(QStringLiteral("Erro ao confirmar recarga: ") + TraduzErro(motivo));
            // For a PIN sale, ultima may be the first reply, which has a pin member; that is why
            // the text goes through MascaraPin before being handed out. There is no return here:
            // the "0" left in autorizacao ends the sale further down.
            if (CaixaEnvio)
                CaixaEnvio(MascaraPin(ultima));
        }
        if (capturou) {
            QJsonObject c;
            try {
                // An unreadable capture reply leaves the launch booked but unconfirmed, as the
                // outcome at the provider is unknown. ConsultaStatus can settle it later from the
                // provider's status.
                c = ObjetoDaResposta(captura);
            } catch (const RespostaNaoJson &e) {
                m_avisos.Aviso(QString::fromUtf8(e.what()));
                m_log.GravaLog(QStringLiteral("Erro ao capturar o JSON da confirmação de recarga."),
                               QString::fromUtf8(e.what()));
                return false;
            }
            if (TemMembro(c, QStringLiteral("authorization_code")))
                autorizacao = Membro(c, QStringLiteral("authorization_code"));
            // Raffle data exists only after the capture, so it is written to the launch here in
            // place of the plain confirmation. nsuLote and mensagem are also kept for the receipt
            // window at the end.
            if (tipo == trSorteio) {
                DadosSorteio d;
                d.cdCompraRVHub = autorizacao;
                d.cdNsuLote = MembroOuVazio(c, QStringLiteral("nsu"));
                d.cdRV = MembroOuVazio(c, QStringLiteral("id"));
                d.dsMensagem = MembroOuVazio(c, QStringLiteral("message"));
                d.luckyNumber = MembroOuVazio(c, QStringLiteral("lucky_number"));
                // The first ten characters keep just the date: "2019-05-10T14:33:12" becomes
                // "2019-05-10".
                d.raffleDate = MembroOuVazio(c, QStringLiteral("raffle_date")).left(10);
                d.raffleNumber = MembroOuVazio(c, QStringLiteral("raffle_number"));
                nsuLote = d.cdNsuLote;
                mensagem = d.dsMensagem;
                TAcao::Executa([&](TAcao &a) { GravaSorteio(a, m_idLancamento, d); });
            } else if (autorizacao != QLatin1String("0")) {
                TAcao::Executa([&](TAcao &a) { ConfirmaLancamento(a, m_idLancamento, autorizacao); });
            }
            m_log.GravaLog(QStringLiteral("Captura os dados da confirmação de recarga para salvar no banco de dados."),
                           QString(), textoJson(c));
        }
    }

    // Reached by a refused sale as well as by a failed capture, so a refusal shows this notice
    // after its own.
    if (autorizacao == QLatin1String("0")) {
        m_avisos.Aviso(QStringLiteral("Recarga não realizada, vá na tela de status e confirme ou desfaça a recarga: ") +
                       autorizacao);
        return false;
    }

    // The recharge is already captured at this point. A failure in the windows or the printer is
    // reported but does not change the result, which remains true. The receipt is printed when the
    // window callback returns true; cellphone and TV sales skip this block's windows and printing.
    try {
        DadosRecibo r;
        r.operadora = p.nmOperadora;
        r.valor = QStringLiteral("R$ ") + p.produto.vlProduto.formatado();
        if (tipo == trPIN && MostraPIN) {
            r.pinOuNsu = fonePin;
            r.lote = nsuLote;
            if (MostraPIN(r) && ImprimeComprovante)
                ImprimeComprovante(m_idLancamento);
        } else if (tipo == trSorteio && MostraSorteio) {
            r.pinOuNsu = nsuLote;
            r.mensagem = mensagem;
            if (MostraSorteio(r) && ImprimeComprovante)
                ImprimeComprovante(m_idLancamento);
        }
    } catch (const std::exception &e) {
        m_avisos.Erro(QStringLiteral("Erro na rotina da tela de PIN: ") + QString::fromUtf8(e.what()));
    }

    m_avisos.Aviso(QStringLiteral("Recarga realizada com sucesso!"));
    if (AtualizaTotais) {
        // The totals are read after the sale, so the comparison with vlMinimo already follows it;
        // an empty text means there is nothing to warn about.
        const QString aviso = AvisoMinimo(AtualizaTotais(), vlMinimo);
        if (!aviso.isEmpty())
            m_avisos.Aviso(aviso);
    }
    return true;
}

// ---------------------------------------------------------------- status check

QString TStatusRV::ConsultaStatus(int idLancamento, const QString &login, const QString &senha, int idUsuario)
{
    // The left join keeps a launch whose operator name has no row in cardOperadora. The codes are
    // trimmed because cdRV becomes part of the request path.
    auto q = db::NovaQuery(QStringLiteral(
        "select trim(L.cdCompraRVHub) cdCompraRVHub, trim(L.cdRV) cdRV, trim(L.nmOperadora) nmOperadora,"
        "       trim(L.nnFonePIN) nnFonePIN, L.flAguardaConfirmacao, O.flPIN, O.flRecarga, O.flSorteio, O.flTV"
        "  from cardLancamento L left join cardOperadora O on O.nmOperadora = L.nmOperadora"
        " where L.idLancamento = :id"),
        nullptr, {{QStringLiteral("id"), idLancamento}});
    // An empty result means no status could be obtained: the launch does not exist, it has no
    // authorization code, or, further down, the provider could not be asked.
    if (q->eof() || q->fieldByName(QStringLiteral("cdCompraRVHub")).asString().isEmpty())
        return QString();
    const QString codigo = q->fieldByName(QStringLiteral("cdCompraRVHub")).asString();
    const QString idTransacao = q->fieldByName(QStringLiteral("cdRV")).asString();
    const QString fone = q->fieldByName(QStringLiteral("nnFonePIN")).asString();
    const bool aguarda = q->fieldByName(QStringLiteral("flAguardaConfirmacao")).asBoolean();
    // The path of the launch's own operator: PIN, cellphone, raffle, TV (a later match wins).
    int tipo = trDesconhecido;
    if (q->fieldByName(QStringLiteral("flPIN")).asBoolean())
        tipo = trPIN;
    if (q->fieldByName(QStringLiteral("flRecarga")).asBoolean())
        tipo = trCelular;
    if (q->fieldByName(QStringLiteral("flSorteio")).asBoolean())
        tipo = trSorteio;
    if (q->fieldByName(QStringLiteral("flTV")).asBoolean())
        tipo = trTV;
    const QString recurso = CaminhoTipo(tipo) + QStringLiteral("/transactions/") + idTransacao;
    QString status, token;
    // Login, request and reading of the reply share one handler, so any of them failing gives the
    // same message and an empty status, and neither the confirmation nor the undo below can run on
    // an unknown status.
    try {
        token = m_cliente.Autentica(login, senha);
        m_log.GravaLog(QStringLiteral("Consulta status da recarga."), QString(), m_cliente.config().urlApi + recurso);
        const QJsonObject o = ObjetoDaResposta(m_cliente.Get(token, recurso));
        status = TextoStatus(Membro(o, QStringLiteral("status")));
    } catch (const std::exception &e) {
        try {
            m_log.GravaLog(QStringLiteral("Consulta status da recarga."), QString::fromUtf8(e.what()),
                           m_cliente.config().urlApi + recurso);
        } catch (...) {
        }
        m_avisos.Erro(QStringLiteral("Erro de Acesso ao Servidor RV!"));
        return QString();
    }
    // Settles a sale whose capture went through at the provider while the launch still waits for
    // confirmation. No new code is read from this reply, so an empty one is passed.
    if (status == QLatin1String("Confirmada") && aguarda)
        TAcao::Executa([&](TAcao &a) { ConfirmaLancamento(a, idLancamento, QString()); });
    // The order matters: the window is shown for every status obtained, and its answer is then
    // combined with the status. A "yes" on a recharge already "Confirmada" therefore undoes
    // nothing; only an "Autorizada" one can be undone.
    const bool desfaz = MostraStatus && MostraStatus(codigo, fone, status) && status.contains(QLatin1String("Autorizada"));
    if (desfaz) {
        try {
            // The provider is undone first. If it refuses, the exception skips the removal and the
            // launch stays, still matching what the provider holds. The status returned below is
            // the one read before this undo.
            m_cliente.Delete(token, recurso);
            TAcao::Executa([&](TAcao &a) {
                RemoveLancamento(a, idLancamento, idUsuario, QStringLiteral("Solicitação de Cancelamento pelo Usuário!"));
            });
        } catch (const std::exception &e) {
            const QString t = textoFalha(e);
            try {
                m_log.GravaLog(QStringLiteral("Erro ao inserir os dados no banco de dados!"), t);
            } catch (...) {
            }
            m_avisos.Erro(QStringLiteral("Erro: ") + t);
        }
    }
    return status;
}

// ---------------------------------------------------------------- pending list

QList<LinhaPendente> MontaPendentes(const QJsonArray &cel, const QJsonArray &pin, const QJsonArray &tv, int idUsuario,
                                    db::Connection *c)
{
    // Copy in memory of the day's launches, so that matching each transaction needs no further
    // query.
    struct Lanc {
        int id;
        Dinheiro valor;
        QString fone, operadora, codigo, rv, nsu;
    };
    QList<Lanc> lancs;
    // The half-open range covers the whole current day whatever the time part. Launches without a
    // code are left out, since they could not be matched. The ordering also decides which launch
    // acha returns when several match.
    auto q = db::NovaQuery(QStringLiteral(
        "select idLancamento, vlLancamento, nnFonePIN, nmOperadora, cdCompraRVHub, cdRV, cdNsuLote"
        "  from cardLancamento"
        " where idUsuarioLancamento = :u and dtLancamento >= current_date and dtLancamento < current_date + 1"
        "   and coalesce(cdCompraRVHub, '') <> ''"
        " order by nmOperadora, dtLancamento"),
        c, {{QStringLiteral("u"), idUsuario}});
    for (q->first(); !q->eof(); q->next())
        lancs << Lanc{q->fieldByName(QStringLiteral("idLancamento")).asInteger(),
                      Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlLancamento")).value()),
                      q->fieldByName(QStringLiteral("nnFonePIN")).asString(),
                      q->fieldByName(QStringLiteral("nmOperadora")).asString(),
                      q->fieldByName(QStringLiteral("cdCompraRVHub")).asString().trimmed(),
                      q->fieldByName(QStringLiteral("cdRV")).asString().trimmed(),
                      q->fieldByName(QStringLiteral("cdNsuLote")).asString()};
    // Finds the first launch whose code begins with the given one, ignoring case: "ab12" finds
    // "AB1299". The empty test is needed because every text starts with an empty one, so a
    // transaction without a code would match the first launch. The pointer refers into lancs,
    // which must not change while it is in use.
    auto acha = [&](const QString &codigo) -> const Lanc * {
        if (codigo.isEmpty())
            return nullptr;
        for (const Lanc &l : lancs)
            if (l.codigo.startsWith(codigo, Qt::CaseInsensitive))
                return &l;
        return nullptr;
    };

    QList<LinhaPendente> out;
    for (const QJsonValue &v : cel) {
        const QJsonObject t = v.toObject();
        const QString codigo = MembroOuVazio(t, QStringLiteral("authorization_code"));
        if (acha(codigo))
            continue;
        LinhaPendente l;
        l.cdCompra = codigo;
        // There is no launch to take the operator from, so it is looked up by the product code. An
        // unknown product gives an empty name, and the row is still listed.
        l.operadora = db::Volte(QStringLiteral("select O.nmOperadora from cardProdutos P join cardOperadora O"
                                               " on O.idOperadora = P.idOperadora where P.cdProduto = :p limit 1"),
                                QStringLiteral("nmOperadora"),
                                {{QStringLiteral("p"), MembroOuVazio(t, QStringLiteral("product_id")).toUpper()}},
                                QString(), c)
                          .toString()
                          .trimmed();
        // The amount is in centavos: "2000" becomes 20,00. Text that is not a number converts to 0
        // and shows as zero.
        const QString face = MembroOuVazio(t, QStringLiteral("face_amount")).trimmed();
        l.valor = QStringLiteral("R$ ") + Dinheiro::centavos(face.toLongLong()).formatado();
        l.nsu = MembroOuVazio(t, QStringLiteral("nsu"));
        l.telefone = MembroOuVazio(t, QStringLiteral("cell_phone_number"));
        l.status = MembroOuVazio(t, QStringLiteral("status"));
        l.idTransacao = MembroOuVazio(t, QStringLiteral("id"));
        out << l;
    }
    // The lists are walked by address, which lets the row tell TV from PIN: the launch's phone
    // field holds the PIN in a PIN sale, so it is left blank there and shown for TV.
    for (const QJsonArray *lista : {&pin, &tv}) {
        for (const QJsonValue &v : *lista) {
            const QJsonObject t = v.toObject();
            const Lanc *l = acha(MembroOuVazio(t, QStringLiteral("authorization_code")));
            if (!l)
                continue;
            LinhaPendente p;
            p.cdCompra = l->codigo;
            p.operadora = l->operadora.trimmed();
            p.valor = QStringLiteral("R$ ") + l->valor.formatado();
            p.nsu = l->nsu;
            p.telefone = lista == &tv ? l->fone : QString();
            p.status = MembroOuVazio(t, QStringLiteral("status"));
            p.idTransacao = l->rv;
            // This id is what makes CancelaPendente remove the launch after cancelling at the
            // provider.
            p.idLancamento = l->id;
            out << p;
        }
    }
    return out;
}

// One token serves the three requests, and raffles are not queried. Nothing is caught, so a
// failure in any request reaches the caller rather than giving a partial list. With all three
// lists empty the database is not consulted.
QList<LinhaPendente> ConsultaPendentes(TClienteRV &cliente, const QString &login, const QString &senha, int idUsuario,
                                       db::Connection *c)
{
    const QString token = cliente.Autentica(login, senha);
    const QString q = QStringLiteral("/transactions?statuses=authorized");
    const QJsonArray cel = ListaDaResposta(cliente.Get(token, CaminhoTipo(trCelular) + q));
    const QJsonArray pin = ListaDaResposta(cliente.Get(token, CaminhoTipo(trPIN) + q));
    const QJsonArray tv = ListaDaResposta(cliente.Get(token, CaminhoTipo(trTV) + q));
    if (cel.isEmpty() && pin.isEmpty() && tv.isEmpty())
        return {};
    return MontaPendentes(cel, pin, tv, idUsuario, c);
}

// Cancels at the provider first and removes the launch after, so a refused cancellation leaves the
// launch in place. Failures of either step leave as exceptions; false is returned just for an
// operator whose type is not identified, before any request is made.
bool CancelaPendente(TClienteRV &cliente, const LinhaPendente &l, const QString &login, const QString &senha,
                     int idUsuario, TAvisos &avisos, db::Connection *c)
{
    const int tipo = db::Volte(QStringLiteral("select fnTipoRecarga(flRecarga, flPIN, flTV, flSorteio) tpRecarga"
                                              "  from cardOperadora where nmOperadora = :n"),
                               QStringLiteral("tpRecarga"), {{QStringLiteral("n"), l.operadora.toUpper()}}, 4, c)
                         .toInt();
    if (tipo == trDesconhecido) {
        avisos.Aviso(QStringLiteral("Tipo De recarga Não Identificada!"));
        return false;
    }
    const QString token = cliente.Autentica(login, senha);
    cliente.Delete(token, CaminhoTipo(tipo) + QStringLiteral("/transactions/") + l.idTransacao);
    // A cellphone row comes from a transaction with no matching launch, so it may have nothing
    // local to remove.
    if (l.idLancamento > 0)
        TAcao::Executa([&](TAcao &a) {
            RemoveLancamento(a, l.idLancamento, idUsuario, QStringLiteral("Solicitação de Cancelamento pelo Usuário!"));
        }, c);
    return true;
}

// ---------------------------------------------------------------- sales of the day

QString ValorCurto(const QString &centavos)
{
    // Centavos to a short number for display: "1550" is formatted from 15.5. The floating-point
    // value stays out of sums; MontaVendas adds up with Dinheiro.
    return formatos::numeroCurto(centavos.trimmed().toLongLong() / 100.0, 2);
}

// Joins the provider's sales with the local launches. A transaction without an authorization code,
// or whose code has no launch, is dropped. Sales of other branches are listed but not totalled:
// with 20,00 and 15,00 in the user's branch and 50,00 in another, there are three rows, qtdRecarga
// is 2 and totalRecarga is 35,00.
VendasDoDia MontaVendas(const QList<QPair<int, QJsonArray>> &listas, int idFilialUsuario, db::Connection *c)
{
    VendasDoDia v;
    for (const auto &par : listas) {
        for (const QJsonValue &x : par.second) {
            const QJsonObject t = x.toObject();
            if (!TemMembro(t, QStringLiteral("authorization_code")))
                continue;
            const QString codigo = Membro(t, QStringLiteral("authorization_code"));
            // If several launches share the code, the lowest idLancamento is used, so a
            // transaction gives at most one row. The left join keeps launches whose branch is not
            // found; their name is null and gets the fixed text below.
            auto q = db::NovaQuery(QStringLiteral(
                "select L.idFilialLancamento, L.nmOperadora, F.nmFilial from cardLancamento L"
                "  left join tbgFilial F on F.idFilial = L.idFilialLancamento"
                " where L.cdCompraRVHub = :c order by L.idLancamento limit 1"),
                c, {{QStringLiteral("c"), codigo}});
            if (q->eof())
                continue;
            LinhaVenda l;
            l.cdCompra = codigo;
            l.idFilial = q->fieldByName(QStringLiteral("idFilialLancamento")).asInteger();
            l.unidade = q->fieldByName(QStringLiteral("nmFilial")).isNull()
                            ? QStringLiteral("NÃO IDENTIFICADA")
                            : q->fieldByName(QStringLiteral("nmFilial")).asString().trimmed();
            l.operadora = q->fieldByName(QStringLiteral("nmOperadora")).asString().trimmed();
            const QString face = MembroOuVazio(t, QStringLiteral("face_amount"));
            l.valor = ValorCurto(face);
            // The type paired with the list decides which members are read: PIN sales have a lot
            // and a PIN, the others an NSU. The phone is left blank for TV alone, so a PIN row
            // goes through the same "(area)number" assembly as a cellphone one.
            l.nsuLote = par.first == trPIN ? MembroOuVazio(t, QStringLiteral("lot")) : MembroOuVazio(t, QStringLiteral("nsu"));
            l.pin = par.first == trPIN ? MembroOuVazio(t, QStringLiteral("pin")) : QString();
            l.telefone = par.first == trTV ? QString()
                                           : QStringLiteral("(") + MembroOuVazio(t, QStringLiteral("area_code")) +
                                                 QStringLiteral(")") + MembroOuVazio(t, QStringLiteral("cell_phone_number"));
            l.adm = QStringLiteral("SIM");
            l.outraFilial = l.idFilial != idFilialUsuario;
            if (!l.outraFilial) {
                ++v.qtdRecarga;
                v.totalRecarga = v.totalRecarga + Dinheiro::centavos(face.trimmed().toLongLong());
            }
            v.linhas << l;
        }
    }
    return v;
}

// Fetches the three lists with one token and one moment, agora, so that they refer to the same day
// even if midnight passes between requests. Each list travels with its type because MontaVendas
// reads different members for each. A failed request is not caught and no partial result is
// returned.
VendasDoDia ConsultaVendas(TClienteRV &cliente, const QString &login, const QString &senha, int idFilialUsuario,
                           const QDateTime &agora, db::Connection *c)
{
    const QString token = cliente.Autentica(login, senha);
    QList<QPair<int, QJsonArray>> listas;
    for (int tipo : {int(trCelular), int(trPIN), int(trTV)})
        listas << qMakePair(tipo, ListaDaResposta(cliente.Get(token, CaminhoVendasDoDia(tipo, agora))));
    return MontaVendas(listas, idFilialUsuario, c);
}

} // namespace recargas
