#pragma once
#include <QString>

// Complexity of a password: how many of the kinds letters, digits and other characters it holds (0 to 3).
int NivelComplexidadeSenha(const QString &senha);
// "FÁCIL", "MÉDIO", "DIFÍCIL" or blank for level 0.
QString NomeNivelSenha(int nivel);

// Checks a password that an administrator sets for a user against the minimum length and level
// of the parameter table ("SENHA - Tamanho Minimo", "SENHA - Nivel de Complexidade").
// Returns the message to show, or an empty text when the password may be stored.
// An empty password is refused; a rule whose parameter row is missing is not applied.
QString VerificaSenhaAdministrador(const QString &senha);
