/*
 * Posts transactions to the form-post service as multipart fields and reads its answers by line
 * position, not as an XML tree. Posta returns the raw body, Resposta splits it and finds the
 * anchor line, and the readers pick elements at fixed distances from the anchor or from the start
 * of a list row. A failed call throws from Posta; a refused answer comes back as text in erro, or
 * as no entries from the list readers. Since positions count, adding or dropping a line while
 * splitting would shift the fields after it.
 */
#include "counterline/recargas/FormPostRV.h"

#include "core/net/HttpClient.h"
#include "counterline/recargas/ScoreRT.h"

#include <QSslCertificate>
#include <QUrl>

namespace formpost {

// For "<nsu>123</nsu>" the opening tag is found at 0 and is 5 long, the closing tag is at 8, and
// the 3 characters from 5 are returned.
QString ExtractText(const QString &linha, const QString &abre, const QString &fecha)
{
    const QString l = linha.trimmed();
    const int i = l.indexOf(abre);
    if (i < 0)
        return {};
    const int ini = i + abre.size();
    // The search starts after the opening tag, so a closing tag earlier on the line can't be
    // matched.
    const int f = l.indexOf(fecha, ini);
    if (f < 0)
        return {};
    return l.mid(ini, f - ini);
}

QString Elemento(const QString &linha, const QString &nome)
{
    return ExtractText(linha, QLatin1Char('<') + nome + QLatin1Char('>'), QStringLiteral("</") + nome + QLatin1Char('>'));
}

Resposta::Resposta(const QByteArray &corpo)
{
    QString t = QString::fromUtf8(corpo);
    // The pair is replaced before the lone carriage return; the other way round each line end
    // would become two, and the empty lines would upset the distances.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    linhas = t.split(QLatin1Char('\n'));
    // A final line break leaves one empty entry after the split, which would count as a line in
    // the size tests of the list readers.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas.at(i).contains(QLatin1String("<codigoTransacao>"))) {
            q = i;
            break;
        }
}

QString Resposta::em(int distancia, const QString &nome) const
{
    // A distance past the end reads as empty text, so a shortened answer gives blank fields
    // instead of an index out of range.
    const int i = q + distancia;
    if (q < 0 || i < 0 || i >= linhas.size())
        return {};
    return Elemento(linhas.at(i), nome);
}

// Each text starts with " - " because it is appended to the server's message. A code not listed
// here, such as "N4" or an empty one, gets the last text.
QString TextoErroOperadora(const QString &e)
{
    if (e == QLatin1String("N0"))
        return QStringLiteral(" - Telefone bloqueado para recarga.");
    if (e == QLatin1String("N1"))
        return QStringLiteral(" - Operação não efetuada (erro genérico da operadora).");
    if (e == QLatin1String("N2"))
        return QStringLiteral(" - Código de Cliente Inválido.");
    if (e == QLatin1String("N3"))
        return QStringLiteral(" - Valor Não Permitido.");
    if (e == QLatin1String("N5"))
        return QStringLiteral(" - Estabelecimento Bloqueado.");
    return QStringLiteral(" - Outros Erros.");
}

namespace {
const QString kSemTransacao = QStringLiteral("Resposta do Servidor RV sem código de transação.");
}

Venda LeVenda(const QByteArray &corpo)
{
    const Resposta r(corpo);
    Venda v;
    if (!r.temTransacao()) {
        v.erro = kSemTransacao;
        return v;
    }
    // In a refusal, the message, the code and the operator's reason are all read from the single
    // line below the anchor. Code "4" with reason "N3" gives the message followed by " - Valor Não
    // Permitido."
    if (r.recusada()) {
        v.erro = r.em(1, QStringLiteral("mensagem"));
        if (r.em(1, QStringLiteral("codigo")) == QLatin1String("4"))
            v.erro += TextoErroOperadora(r.em(1, QStringLiteral("erroOperadora")));
        return v;
    }
    // An accepted sale has its elements on lines of their own, counted from the anchor. A
    // cod_online of "0" is still a failure, although the transaction code was not "0".
    v.codOnline = r.em(3, QStringLiteral("cod_online"));
    if (v.codOnline == QLatin1String("0")) {
        v.erro = QStringLiteral("Código RV Retornou ZERO");
        return v;
    }
    v.pin = r.em(9, QStringLiteral("pin"));
    v.lote = r.em(10, QStringLiteral("lote"));
    v.serie = r.em(11, QStringLiteral("serie"));
    v.mensagem = r.em(12, QStringLiteral("mensagem"));
    v.nsu = r.em(13, QStringLiteral("nsu"));
    // Set last, so each early return above leaves the sale as not accepted.
    v.aceita = true;
    return v;
}

Confirmacao LeConfirmacao(const QByteArray &corpo)
{
    const Resposta r(corpo);
    Confirmacao c;
    if (!r.temTransacao())
        c.erro = kSemTransacao;
    else if (r.recusada())
        c.erro = r.em(1, QStringLiteral("mensagem"));
    else
        c.feita = true;
    return c;
}

QString TextoStatus(int status)
{
    switch (status) {
    case 0: return QStringLiteral("Transação CONFIRMADA");
    case 1: return QStringLiteral("Transação Inexistente (ou cancelada no mesmo dia)");
    case 2: return QStringLiteral("Transação Pendente");
    case 3: return QStringLiteral("Transação Estornada");
    default: return {};
    }
}

Status LeStatus(const QByteArray &corpo)
{
    const Resposta r(corpo);
    Status s;
    if (!r.temTransacao()) {
        s.erro = kSemTransacao;
        return s;
    }
    if (r.recusada()) {
        s.erro = r.em(1, QStringLiteral("mensagem"));
        return s;
    }
    bool ok = false;
    // The flag is needed because a failed conversion also gives 0, which TextoStatus would report
    // as a confirmed transaction.
    const int n = r.em(3, QStringLiteral("status")).trimmed().toInt(&ok);
    if (!ok) {
        s.erro = QStringLiteral("Status inválido na resposta do Servidor RV.");
        return s;
    }
    // A number outside 0 to 3 still counts as a good answer, but its text is empty.
    s.ok = true;
    s.texto = TextoStatus(n);
    return s;
}

QSet<QString> LePendentes(const QByteArray &corpo)
{
    const Resposta r(corpo);
    QSet<QString> out;
    if (r.linhas.size() <= 7)
        return out;
    for (int i = 0; i < r.linhas.size(); ++i) {
        const QString &l = r.linhas.at(i);
        if (!l.contains(QLatin1String("<codigoTransacao>")))
            continue;
        // A transaction code of "0" ends the reading; codes collected before it are kept.
        if (Elemento(l, QStringLiteral("codigoTransacao")) == QLatin1String("0"))
            break;
        // The pending mark shares the line of the transaction code, and the purchase code is two
        // lines below. The set keeps a repeated code once.
        if (l.contains(QLatin1String("<Pendente>")) && i + 2 < r.linhas.size()) {
            const QString c = Elemento(r.linhas.at(i + 2), QStringLiteral("compra")).trimmed();
            if (!c.isEmpty())
                out.insert(c);
        }
    }
    return out;
}

QList<VendaDia> LeVendasDoDia(const QByteArray &corpo)
{
    const Resposta r(corpo);
    QList<VendaDia> out;
    if (r.linhas.size() <= 7)
        return out;
    // Rows cut off at the end of the answer give empty fields, as in Resposta::em, but here the
    // index is absolute.
    auto em = [&](int i, const char *nome) {
        return i < r.linhas.size() ? Elemento(r.linhas.at(i), QString::fromLatin1(nome)) : QString();
    };
    for (int v = 0; v < r.linhas.size(); ++v) {
        if (!r.linhas.at(v).contains(QLatin1String("<venda>")))
            continue;
        VendaDia d;
        d.codigo = em(v + 1, "codigo");
        d.operadora = em(v + 2, "operadora");
        d.nsu = em(v + 3, "nsu");
        // A value that can't be read becomes the default amount, so the sale stays in the list.
        // The line at v + 5 is not read.
        d.valor = util::Dinheiro::deTexto(em(v + 4, "valor").trimmed()).value_or(util::Dinheiro());
        d.ddd = em(v + 6, "ddd");
        d.fone = em(v + 7, "fone");
        out << d;
    }
    return out;
}

TClienteFormPost::TClienteFormPost(const QString &url, const redetrel::ConfigRT &cfg)
    : m_url(url.trimmed()), m_hostHttp(cfg.hostHttp), m_ca(cfg.certificadoCA), m_tempoLimiteMs(cfg.tempoLimiteMs)
{
}

QByteArray TClienteFormPost::Posta(int transacao, const Credenciais &c, const QString &versao,
                                   const QList<QPair<QString, QString>> &extras)
{
    // Checked before the fields are built, so the password isn't sent to an address that the
    // settings don't allow.
    if (!redetrel::EnderecoPermitido(m_url, m_hostHttp))
        throw std::runtime_error("O endereço do Servidor RV não está configurado (HTTPS).");
    QList<net::HttpPart> partes;
    auto campo = [&](const QString &n, const QString &v) { partes << net::HttpPart{n.toUtf8(), v.toUtf8(), {}, {}}; };
    campo(QStringLiteral("codigo_transacao"), QString::number(transacao));
    campo(QStringLiteral("loja_primaria"), c.loja);
    campo(QStringLiteral("nome_primario"), c.login);
    campo(QStringLiteral("senha_primaria"), c.senha);
    campo(QStringLiteral("versao"), versao);
    for (const auto &e : extras)
        campo(e.first, e.second);
    net::HttpRequest r;
    r.method = QStringLiteral("POST");
    r.url = QUrl(m_url);
    r.timeoutMs = m_tempoLimiteMs;
    // A configured authority that can't be read stops the call; going on would silently ignore the
    // setting.
    if (!m_ca.isEmpty()) {
        r.caCertificates = QSslCertificate::fromPath(m_ca);
        if (r.caCertificates.isEmpty())
            throw std::runtime_error("O certificado da autoridade do Servidor RV não pôde ser lido.");
    }
    r.setMultipart(partes);
    const net::HttpResponse resp = net::HttpClient::send(r);
    // Status 0 means that no HTTP answer came. It is tested first so that the text carries the
    // transport error and not "HTTP 0".
    if (resp.status == 0)
        throw std::runtime_error(QStringLiteral("Sem resposta do Servidor RV: %1").arg(resp.error).toStdString());
    if (!resp.ok())
        throw std::runtime_error(QStringLiteral("O Servidor RV respondeu HTTP %1.").arg(resp.status).toStdString());
    return resp.body;
}

} // namespace formpost
