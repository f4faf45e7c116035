#pragma once
#include <QDate>
#include <QString>
#include <QVector>

// One row of the duplicate-person list.
struct TPessoaListada {
    int idPessoa = 0;
    QString nmPessoa;
    QString cdCPF;          // formatted CPF (natural person) or CNPJ (legal person)
    QString cdRG;
    QDate dtNascimento;
    QDate dtFalecimento;
    QString cdContrato;
    QString Tipo;           // "Titular", "Dependente" or empty
    int QtdVencidas = 0;
};

// Rules of the "Pessoa já cadastrada" dialog: the persons already holding a CPF (or a name), and which
// choices let the user go on. A listed holder with two or more months in arrears must be reused.
class TPessoaJaCadastrada {
public:
    static const QString MsgInadimplente;

    QString nmPessoa;
    QString cdCPF;               // bare digits (CPF or CNPJ)
    bool preContrato = false;
    bool flPessoaFisica = true;
    int idPessoaTitularInadimplentes = 0;
    int idPessoaRetorno = 0;
    QVector<TPessoaListada> Lista;

    // Builds the list; returns its size.
    int MontaQry();
    // The CPF-duplicate presentation: some listed person carries the CPF given.
    bool ApresentacaoCPF() const;

    // Outcome of one of the dialog's buttons for the selected row (0: none).
    struct Resposta {
        bool fecha = false;      // the dialog closes
        bool ok = false;         // closed with OK
        QString mensagem;        // refusal shown, dialog stays
    };
    Resposta UsarPessoaDaLista(int idSelecionado);
    Resposta ContinuarCadastro(int idSelecionado);
    Resposta Cancelar(int idSelecionado) const;
};
