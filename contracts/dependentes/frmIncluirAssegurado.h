#pragma once
#include "core/frmSimples.h"

// "Inclusão Segurado": picks the insured person of a contract (holder or dependant) or of a sale not yet
// turned into a contract, completes the person's data and marks the person insured (G36).
class TfrmIncluirAssegurado : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmIncluirAssegurado(QWidget *parent = nullptr);

    int idContrato = 0;
    int idVenda = 0;   // sale mode when above 0

    QComboBox *cbbSegurado;
    QLineEdit *edtNome, *edtRG, *edtCPF, *edtNascimento, *edtTelefones, *edtCelular;
    QPushButton *btnGravar, *btnCancelar;

    void MontaCandidatos();

public slots:
    void cbbSeguradoChange();
    void btnGravarClick();

protected:
    void FormShow() override;

private:
    struct Candidato {
        int idChave = 0;
        QString nmTipo, nmPessoa, dtNascimento, cdRG, cdCPF, cdTelefone, cdFoneSms;
    };
    QList<Candidato> m_candidatos;
    void grava(const Candidato &c);
};
