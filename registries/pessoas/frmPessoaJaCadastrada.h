#pragma once
#include "core/frmSimples.h"
#include "registries/pessoas/PessoaJaCadastrada.h"

// "Pessoa já cadastrada": the persons already holding a CPF (or name) before a new one is registered.
class TfrmPessoaJaCadastrada : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmPessoaJaCadastrada(QWidget *parent = nullptr);

    TPessoaJaCadastrada Regras;
    QLabel *lblLinha1, *lblLinha2, *lblLinha3, *lblLinha4;
    QTreeWidget *LSV;
    QPushButton *btnUsar, *btnContinuar, *btnCancelar;

    // Builds the list and the texts; returns the number of rows.
    int MontaQry();
    int idSelecionado() const;

public slots:
    void btnUsarClick();
    void btnContinuarClick();
    void btnCancelarClick();

protected:
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void FormClose(TCloseAction &Action) override;

private:
    void Responde(const TPessoaJaCadastrada::Resposta &r);
    bool m_podeFechar = false;
};

// Before a new person is registered: true with idPessoa > 0 means use that person, true with 0 go on
// registering, false nothing was found or the user cancelled (idPessoa then unchanged, or 0 when nothing found).
bool VerificaPessoa(const QString &nmPessoa, const QString &cdCPF, bool preContrato, int &idPessoa, bool PessoaFisica);
