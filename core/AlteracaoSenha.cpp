/*
 * Checks a password change against the rules and stores it. confirma drives the flow: it needs the
 * two limits read beforehand by carregaParametros, compares the typed texts, applies
 * verificaNovaSenha and then calls grava, which sends the new verifier and expiry to a stored
 * procedure. The complexity level is a count of character kinds, so length plays no part in it and
 * is checked separately.
 */
#include "core/AlteracaoSenha.h"
#include "core/PapeisBanco.h"
#include "core/Geral.h"
#include "core/Senha.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

namespace {
// Letters outside A-Z, a-z and this accented list count as other characters in
// VerificaComplexidade.
bool letra(QChar c)
{
    static const QString acentos = QStringLiteral("ÀÁÂÃÉÊÍÓÔÕÚÜàáâãéêíóôõúü");
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || acentos.contains(c);
}
} // namespace

int VerificaComplexidade(const QString &senha)
{
    bool l = false, d = false, o = false;
    for (const QChar c : senha) {
        if (letra(c))
            l = true;
        else if (c.unicode() >= '0' && c.unicode() <= '9')
            d = true;
        else
            o = true;
    }
    // Each kind adds one however often it occurs: "abc" gives 1, "abc12" gives 2 and "abc12!"
    // gives 3; an empty text gives 0.
    return int(l) + int(d) + int(o);
}

QString NomeDoNivel(int nivel)
{
    switch (nivel) {
    case 1: return QStringLiteral("FÁCIL");
    case 2: return QStringLiteral("MÉDIO");
    case 3: return QStringLiteral("DIFÍCIL");
    default: return QString();
    }
}

AlteracaoDeSenha::AlteracaoDeSenha(TGeral &ctx, bool obrigatoria) : AlteracaoObrigatoria(obrigatoria), m_ctx(ctx) {}

void AlteracaoDeSenha::carregaParametros()
{
    auto le = [this](const QString &nome) {
        const QVariant v = m_ctx.VolteParametro(nome, QStringLiteral("vlInteger"));
        // -1 marks a missing row or a null value, which keeps it apart from a stored 0; 0 passes
        // the checks in confirma and switches the rule off in verificaNovaSenha.
        return v.isNull() || !v.isValid() ? -1 : v.toInt();
    };
    NivelComplexidadeExigido = le(QStringLiteral("SENHA - Nivel de Complexidade"));
    MinCaracteresExigido = le(QStringLiteral("SENHA - Tamanho Minimo"));
}

int AlteracaoDeSenha::confirma(const QString &atual, const QString &nova, const QString &nova2, Foco &foco)
{
    foco = Foco::Nenhum;
    // Shows the message, tells the dialog which field to focus and yields 0, the result that keeps
    // the dialog open.
    auto erro = [&](const QString &texto, Foco f) {
        m_ctx.MSG_OK(texto, true);
        foco = f;
        return 0;
    };
    // Both limits start at -1, so calling confirma without carregaParametros ends here as well.
    if (NivelComplexidadeExigido == -1)
        return erro(QStringLiteral("ERRO: Não foi encontrado o parâmetro 'SENHA - Nivel de Complexidade' na tabela de "
                                   "parâmetros. Informe ao programador do sistema."), Foco::Nenhum);
    if (MinCaracteresExigido == -1)
        return erro(QStringLiteral("ERRO: Não foi encontrado o parâmetro 'SENHA - Tamanho Minimo' na tabela de "
                                   "parâmetros. Informe ao programador do sistema."), Foco::Nenhum);
    if (atual.isEmpty())
        return erro(QStringLiteral("Você deve digitar a senha atual!"), Foco::SenhaAtual);
    // The current password is compared with the one held in the session context; the database is
    // not asked.
    if (atual != m_ctx.dsSenha)
        return erro(QStringLiteral("A senha atual está incorreta!"), Foco::SenhaAtual);
    // An empty new password is refused before it is compared with the repetition and the current one.
    const QString regra = verificaNovaSenha(nova);
    // The rule's result is computed once but reported in two places: emptiness here, length and
    // level only after the two comparisons. With a minimum of 8, typing "abc" and repeating "abd"
    // reports the difference, not the length.
    if (nova.isEmpty())
        return erro(regra, Foco::SenhaNova);
    if (nova != nova2)
        return erro(QStringLiteral("As Novas Senhas que foram digitadas estão diferentes!"), Foco::SenhaNova);
    if (nova == atual)
        return erro(QStringLiteral("A Nova Senha não pode ser igual à senha atual."), Foco::SenhaNova);
    if (!regra.isEmpty())
        return erro(regra, Foco::SenhaNova);
    if (grava(nova)) {
        m_ctx.MSG_OK(QStringLiteral("A sua senha foi alterada com sucesso!"));
        return 1;
    }
    m_ctx.MSG_OK(QStringLiteral("Não foi possível alterar a sua senha!"), true);
    return 2;
}

QString AlteracaoDeSenha::verificaNovaSenha(const QString &nova) const
{
    if (nova.isEmpty())
        return QStringLiteral("Você deve digitar a nova senha!");
    if (MinCaracteresExigido > 0 && nova.size() < MinCaracteresExigido)
        return QStringLiteral("ERRO: A senha deve conter no mínimo %1 caracteres.").arg(MinCaracteresExigido);
    const int nivel = VerificaComplexidade(nova);
    // With level 3 required, "abc12345" reaches only 2 and is refused, the message naming DIFÍCIL
    // as required and MÉDIO as typed. No password scores above 3, so a higher requirement refuses
    // them all.
    if (NivelComplexidadeExigido > 0 && nivel < NivelComplexidadeExigido)
        return QStringLiteral("A senha deve ter no mínimo o nível ") + NomeDoNivel(NivelComplexidadeExigido) +
               QStringLiteral(" de complexidade. Foi digitada uma senha de nível ") + NomeDoNivel(nivel) +
               QStringLiteral(".");
    return QString();
}

bool AlteracaoDeSenha::grava(const QString &nova)
{
    try {
        const QVariant venc = m_ctx.Volte(QStringLiteral("select dtVencimentoSenha from segUsuario where idPessoa = :id"),
                                          QStringLiteral("dtVencimentoSenha"),
                                          QVariantMap{{QStringLiteral("id"), m_ctx.idUsuario}});
        // An ordinary change sends the stored expiry back unchanged, null included; only a forced
        // change replaces it.
        QVariant novoVenc = venc;
        if (AlteracaoObrigatoria) {
            // A forced change gives a full year from the server's today.
            novoVenc = QDateTime(m_ctx.DataServidor().date().addMonths(12), QTime(0, 0));
        }
        db::StoredProc sp(QStringLiteral("SPUsegUsuarioAlteracaoSenha"));
        sp.addParam(QStringLiteral("idPessoa"), db::ParamDir::In, m_ctx.idUsuario);
        sp.addParam(QStringLiteral("dtVencimentoSenha"), db::ParamDir::In,
                    novoVenc.isNull() ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(novoVenc.toDateTime()));
        // The server receives the SCRAM verifier of the password, never the password.
        sp.addParam(QStringLiteral("dsSenha"), db::ParamDir::In, papeis::NovoVerificador(nova));
        sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
        sp.execProcRetornoBruto();   // a refusal is told by the caller's own message
        if (sp.falhou())
            return false;
        if (!AlteracaoObrigatoria)
            m_ctx.DefineSenhaEmUso(nova);
        return true;
    } catch (const std::exception &e) {
        // This message carries the error's text; confirma then adds its general failure message
        // when it gets false.
        m_ctx.MSG_OK(QStringLiteral("Houve um erro: ") + QString::fromUtf8(e.what()), true);
        return false;
    }
}
