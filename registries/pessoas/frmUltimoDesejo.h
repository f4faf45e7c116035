#pragma once
#include "core/frmSimples.h"
#include "registries/pessoas/UltimoDesejo.h"
#include <QList>

// The last wishes of one person. With idPessoa 0 (a person still being included) "Salvar" keeps the
// wishes in Dados for the caller, which stores them under the new person's key once it is saved.
class TfrmUltimoDesejo : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmUltimoDesejo(QWidget *parent = nullptr);

    int idPessoa = 0;
    QLabel *lblNmPessoa;
    QLineEdit *edtMusica, *edtRoupa, *edtCemiterio, *edtPessoaVelorio, *edtPadre, *edtFlores, *edtMsg, *edtVelorio,
        *edtOracao, *edtOutros;
    QPushButton *btnSalvar;
    TUltimoDesejo Dados;

    void montaUltimoDesejo();

public slots:
    void btnSalvarUltimoDesejoClick();

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    QList<QLineEdit *> edits() const;
};
