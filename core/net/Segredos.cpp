/*
 * Decides whether an outside service has the settings and secrets it needs, and words the message
 * shown when it does not. Plain settings are checked by value, while secrets are fetched through a
 * replaceable source function. Segredo() remembers a refusal from that source, and
 * MensagemSegredoAusente() later shows it in place of the generic text, so the reading must come
 * before the message. The source and the remembered refusals are shared by all threads under one
 * mutex.
 */
#include "core/net/Segredos.h"

#include <QHash>
#include <QMutex>

namespace net {

namespace {

// Guards both g_fonteSegredos and g_recusas. It is not recursive, so it must not be held while
// calling the source or another function here that locks it.
QMutex g_travaSegredos;
FonteDeSegredos g_fonteSegredos;
QHash<QString, QString> g_recusas;   // the server's refusal of the last reading of a secret, by its name

// Lowercased so that refusals are found whatever the spelling, matching the case-insensitive
// search in SegredoExternoDe().
QString nomeDoSegredo(const QString &secao, const QString &chave)
{
    return secao.toLower() + QLatin1Char('/') + chave.toLower();
}

} // namespace

QString MensagemNaoConfigurado(const QString &servico, const QString &chave, const QString &secao)
{
    // The multi-argument arg() replaces all the places in one pass, so a "%1" inside a value is
    // not taken for a placeholder.
    return QStringLiteral("%1 não está configurado: preencha %2 em [%3] no Config.ini.").arg(servico, chave, secao);
}

void ExigeConfiguracao(const QString &valor, const QString &servico, const QString &chave, const QString &secao)
{
    if (valor.trimmed().isEmpty())
        throw NaoConfigurado(MensagemNaoConfigurado(servico, chave, secao));
}

// Order matters: the first blank item decides the message. For a secret, its value should have
// been read through Segredo() beforehand, so that a refusal is already recorded. A value made of
// spaces counts as blank.
QString PrimeiraFalta(const QString &servico, const QString &secao, std::initializer_list<ItemDeConfiguracao> itens)
{
    for (const ItemDeConfiguracao &i : itens) {
        if (!i.valor.trimmed().isEmpty())
            continue;
        const QString chave = QString::fromLatin1(i.chave);
        return i.segredo ? MensagemSegredoAusente(servico, secao, chave) : MensagemNaoConfigurado(servico, chave, secao);
    }
    return {};
}

QString TextoDaFalha(const std::exception &e, const QString &padrao)
{
    // NaoConfigurado stores its text as UTF-8, hence fromUtf8. The text of other exceptions is not
    // shown; the caller's default takes its place.
    return dynamic_cast<const NaoConfigurado *>(&e) ? QString::fromUtf8(e.what()) : padrao;
}

const QList<SegredoExterno> &SegredosExternos()
{
    // The same names as the parameters the server keeps them in.
    static const QList<SegredoExterno> lista = {
        {"Armazenamento", "ChaveDeAcesso", "ARMAZENAMENTO - CHAVE DE ACESSO"},
        {"Armazenamento", "ChaveSecreta", "ARMAZENAMENTO - CHAVE SECRETA"},
        {"CENTERCOB", "Senha", "CENTERCOB - SENHA FTP"},
        {"AssinaturaEletronica", "TokenClickSign", "ASSINATURA ELETRONICA - TOKEN CLICKSIGN"},
        {"AssinaturaEletronica", "TokenDownloadClickSign", "ASSINATURA ELETRONICA - TOKEN DOWNLOAD CLICKSIGN"},
        {"AssinaturaEletronica", "ChaveForSign", "ASSINATURA ELETRONICA - CHAVE FORSIGN"},
        {"AssinaturaEletronica", "SenhaCaixaPostal", "ASSINATURA ELETRONICA - SENHA CAIXA POSTAL"},
        {"ParceiroSVA", "ClientSecret", "PARCEIRO SVA - CLIENT SECRET"},
        {"Telemedicina", "Senha", "TELEMEDICINA - SENHA"},
        {"IntegracaoDrogaSil", "Token", "INTEGRACAO DROGASIL - TOKEN"},
        {"Segredos", "Chave", "SEGREDOS - CHAVE"},
        {"E-mail", "SenhaPagamentos", "E-MAIL - SENHA PAGAMENTOS"},
        {"E-mail", "SenhaPosVenda", "E-MAIL - SENHA POS VENDA"},
        {"ServidorWeb", "ChaveUpload", "SERVIDOR WEB - CHAVE DE UPLOAD"},
    };
    return lista;
}

// The pointer refers to an entry of the static constant list, so it stays valid while the program
// runs and must not be deleted.
const SegredoExterno *SegredoExternoDe(const QString &secao, const QString &chave)
{
    for (const SegredoExterno &s : SegredosExternos())
        if (secao.compare(QLatin1String(s.secao), Qt::CaseInsensitive) == 0
            && chave.compare(QLatin1String(s.chave), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

void DefineFonteDeSegredos(FonteDeSegredos fonte)
{
    QMutexLocker l(&g_travaSegredos);
    g_fonteSegredos = std::move(fonte);
}

QString Segredo(const QString &secao, const QString &chave)
{
    // The function is copied under the lock and called outside it. A slow source then does not
    // block other threads, and one that calls back into these functions does not deadlock.
    FonteDeSegredos fonte;
    {
        QMutexLocker l(&g_travaSegredos);
        fonte = g_fonteSegredos;
    }
    if (!fonte)
        return QString();
    const QString nome = nomeDoSegredo(secao, chave);
    try {
        const QString v = fonte(secao, chave).trimmed();
        QMutexLocker l(&g_travaSegredos);
        // A reading that succeeds, even with an empty value, cancels an earlier refusal, so the
        // message returns to the "not configured" text.
        g_recusas.remove(nome);
        return v;
    } catch (const std::exception &e) {
        // Refused (a user without the action's code): no value, and the refusal is what a flow will show.
        QMutexLocker l(&g_travaSegredos);
        // A refusal with blank text is stored as empty, which MensagemSegredoAusente() treats as
        // no refusal.
        g_recusas.insert(nome, QString::fromUtf8(e.what()).trimmed());
        return QString();
    }
}

QString MensagemSegredoAusente(const QString &servico, const QString &secao, const QString &chave)
{
    {
        QMutexLocker l(&g_travaSegredos);
        const QString recusa = g_recusas.value(nomeDoSegredo(secao, chave));
        if (!recusa.isEmpty())
            return recusa;
    }
    const SegredoExterno *s = SegredoExternoDe(secao, chave);
    // A pair outside the list still gets a usable name: section "A" and key "B" give "A B".
    const QString parametro = s ? QString::fromLatin1(s->parametro) : secao + QLatin1Char(' ') + chave;
    return QStringLiteral("%1 não está configurado: grave o parâmetro \"%2\" no cadastro de parâmetros.")
        .arg(servico, parametro);
}

// Reading first and building the message second lets a refusal from this very reading reach the
// exception.
QString ExigeSegredo(const QString &servico, const QString &secao, const QString &chave)
{
    const QString v = Segredo(secao, chave);
    if (v.isEmpty())
        throw NaoConfigurado(MensagemSegredoAusente(servico, secao, chave));
    return v;
}

} // namespace net
