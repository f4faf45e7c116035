/*
 * Grades a password by the kinds of characters it mixes and checks it against two limits read from
 * cntParametro. VerificaSenhaAdministrador tests emptiness first, then length, then level, and
 * returns the message of the first rule broken. The parameters are queried on each check, so a
 * changed row applies to the next password.
 */
#include "admin/SenhaAdministrador.h"
#include "core/Local.h"

static bool letraDaSenha(QChar c)
{
    // Letters outside this list and A-Z, a-z, such as "ç", count as other characters.
    static const QString acentuadas = QStringLiteral("ÀÁÂÃÉÊÍÓÔÕÚÜàáâãéêíóôõúü");
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || acentuadas.contains(c);
}

int NivelComplexidadeSenha(const QString &senha)
{
    bool letra = false, digito = false, outro = false;
    for (QChar c : senha) {
        if (letraDaSenha(c))
            letra = true;
        else if (c.unicode() >= '0' && c.unicode() <= '9')
            digito = true;
        else
            outro = true;
    }
    // Kinds are counted, not characters: "abc123" gives 2 and "abc 123" gives 3, because the space
    // is an other character.
    return int(letra) + int(digito) + int(outro);
}

QString NomeNivelSenha(int nivel)
{
    switch (nivel) {
    case 1: return QStringLiteral("FÁCIL");
    case 2: return QStringLiteral("MÉDIO");
    case 3: return QStringLiteral("DIFÍCIL");
    default: return QString();
    }
}

static int parametroSenha(const QString &nome)
{
    // With duplicate rows the lowest idParametro wins. A missing row or null value becomes -1,
    // which the callers' "> 0" tests treat as no rule.
    const QVariant v = Local->Volte(QStringLiteral("select vlInteger from cntParametro where nmParametro = :n"
                                                   " order by idParametro limit 1"),
                                    QStringLiteral("vlInteger"), QVariantMap{{QStringLiteral("n"), nome}});
    return v.isNull() || !v.isValid() ? -1 : v.toInt();
}

QString VerificaSenhaAdministrador(const QString &senha)
{
    if (senha.isEmpty())
        return QStringLiteral("Você deve digitar a nova senha!");
    const int minimo = parametroSenha(QStringLiteral("SENHA - Tamanho Minimo"));
    const int exigido = parametroSenha(QStringLiteral("SENHA - Nivel de Complexidade"));
    if (minimo > 0 && senha.size() < minimo)
        return QStringLiteral("ERRO: A senha deve conter no mínimo %1 caracteres.").arg(minimo);
    const int nivel = NivelComplexidadeSenha(senha);
    if (exigido > 0 && nivel < exigido)
        return QStringLiteral("A senha deve ter no mínimo o nível %1 de complexidade. Foi digitada uma senha de nível %2.")
            .arg(NomeNivelSenha(qMin(exigido, 3)), NomeNivelSenha(nivel));
    return QString();
}
