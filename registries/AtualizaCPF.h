#pragma once
#include <QString>

class TSessaoUsuario;

// The CPF update of a customer (or, in user mode, of the logged user): refuses an invalid CPF and, for a
// customer, an employee's CPF; writes the CPF and the contract's event in one transaction.
class TAtualizaCPF {
public:
    // The contract's event is recorded in the name of the session's user, at the server's time.
    explicit TAtualizaCPF(const TSessaoUsuario &sessao) : m_sessao(sessao) {}

    int idPessoa = 0;
    int idContrato = 0;
    bool AtualizaFuncionario = false;

    enum class Resultado { Gravado, CPFInvalido, CPFDeFuncionario, Falhou };
    struct Resposta {
        Resultado resultado;
        QString mensagem;
    };
    // cdCPF: the bare digits typed.
    Resposta Confirma(const QString &cdCPF);

private:
    const TSessaoUsuario &m_sessao;
};
