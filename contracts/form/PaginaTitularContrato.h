#pragma once
#include "core/ui/WidgetsQt.h"

#include <QWidget>

// The contract window's "Titular" page: the holder, a natural or a legal person picked in its registry
// and shown read-only, with the contacts and addresses gathered for the person (Delete removes one).
class TPaginaTitularContrato : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaTitularContrato(QWidget *parent = nullptr);

    QTabWidget *PgcPessoa;
    QWidget *tbsPessoaFisica, *tbsPessoaJuridica;
    QLineEdit *EdtPessoaFisica, *EdtCPF, *EdtRG, *EdtNascimento, *EdtFalecimento, *EdtSexo, *EdtEstadoCivil,
        *EdtApelido, *EdtNaturalidade, *EdtEstadoNaturalidade, *EdtTelefones, *EdtFoneSMS, *EdtReligiao, *EdtProfissao,
        *EdtEmail;
    QLineEdit *EdtPessoaJuridica, *EdtCNPJ, *EdtRazaoSocial, *EdtTelefonesPJ, *EdtEmailPJ;
    QPushButton *btnPessoaFisica, *btnPessoaJuridica;
    QTreeWidget *LSVContatos, *LSVEnderecos;

    bool PessoaJuridica() const;
    // The holder's CPF (natural person) or CNPJ as shown.
    QString Documento(bool pessoaFisica) const;
    // The person picked in the natural or legal person registry, opened on `idPessoa`; a new contract
    // without holder includes a natural person (as holder when the branch says so). 0 when none was
    // picked; a deceased natural person is refused with a message.
    int EscolhePessoa(bool juridica, int idPessoa, bool inclusao, bool consulta, int idFilial);
    // Tells the other contracts that carry the holder's CPF or CNPJ.
    void VerificaDocumentoEmOutrosContratos();
    // The holder's CPF or CNPJ checked; false after saying what is wrong.
    bool VerificaCPF_CNPJ(bool pessoaFisica);
    // The person's enriched contacts and addresses.
    void MostraEnriquecimento(int idPessoa);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void removeEnriquecimento(QTreeWidget *lista);
};
