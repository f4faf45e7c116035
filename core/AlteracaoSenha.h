#pragma once
#include <QString>

class TGeral;

// Level of a password: how many of the kinds letters, digits and other characters it holds (0..3).
int VerificaComplexidade(const QString &senha);
// "FÁCIL", "MÉDIO", "DIFÍCIL", or blank for 0.
QString NomeDoNivel(int nivel);

// The rules of a password change and the storing of the new digest; the dialog only shows them.
class AlteracaoDeSenha {
public:
    AlteracaoDeSenha(TGeral &ctx, bool obrigatoria);

    // Reads "SENHA - Nivel de Complexidade" and "SENHA - Tamanho Minimo" (-1 when missing).
    void carregaParametros();

    enum class Foco { Nenhum, SenhaAtual, SenhaNova };
    // "Alterar Senha": runs the checks in order and stores. Returns 0 when the dialog stays open
    // (a check failed, its message shown), 1 (OK) when the password changed, 2 (cancel) when storing failed.
    int confirma(const QString &atual, const QString &nova, const QString &nova2, Foco &foco);

    // The rules of the new password itself, in order: not empty, the minimum length, the minimum level.
    // Returns the message to show, or an empty text when it passes. A rule whose parameter row is
    // missing (-1) is not applied here; the user's own change refuses a missing row before.
    QString verificaNovaSenha(const QString &nova) const;

    // Stores the digest of the new password and its expiry; false (message shown) on error.
    bool grava(const QString &nova);

    bool AlteracaoObrigatoria = false;
    int NivelComplexidadeExigido = -1;
    int MinCaracteresExigido = -1;

private:
    TGeral &m_ctx;
};
