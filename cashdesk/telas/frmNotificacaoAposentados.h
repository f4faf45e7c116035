#pragma once
#include "core/frmSimples.h"

#include <QDate>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// Persons of a contract close to a retirement benefit. The caller sets idContrato, asks for the list
// (MontaAposentados) and, on OK, records flAposentado for every ticked row (item data: idPessoa). A double
// click on a row updates that person's phones.
class TfrmNotificacaoAposentados : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmNotificacaoAposentados(QWidget *parent = nullptr);
    int idContrato = 0;
    bool flAposentado = false;
    QDate dtReferencia;   // the day the ages are counted on; the server's date when not set

    QLabel *pnlTopo;
    QTreeWidget *lsvAposentados = nullptr;
    QCheckBox *chkTodos;
    QPushButton *btnAposentado, *btnNaoAposentado;

    void MontaAposentados();
    QList<int> PessoasMarcadas() const;
    void AtualizaTelefone();

protected:
    void FormShow() override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void Responde(bool aposentado);
};
