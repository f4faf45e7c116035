#pragma once
// A file brought to the user's disk from a screen, and what the user is told of it.
#include <QString>

#include <functional>

// Runs `baixa` under the wait cursor, then says "Download Concluído!", or "ERRO: " with the reason: the
// text of what it threw, or `seNao` when it answered false (or threw without a text).
void BaixaComAviso(const std::function<bool()> &baixa, const QString &seNao);
