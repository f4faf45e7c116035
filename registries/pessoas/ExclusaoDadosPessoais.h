#pragma once
#include <QString>

// Erasure of a natural person's personal data, in one transaction.
class TExclusaoDadosPessoais {
public:
    // The question asked before erasing, naming the person.
    static QString Confirmacao(const QString &nmPessoa);
    // Erases; the message reporting the outcome goes to Mensagem. True when erased.
    static bool ApagarDados(int idPessoa, const QString &nmPessoa, QString &Mensagem);
};
