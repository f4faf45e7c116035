#pragma once
// "Visualiza Faturas": the unpaid invoices of one contract with their latest boleto; the checked ones
// are linked to the group's boleto page, either e-mailed to the client or copied as a ready message.
//
// The opener sets the labels, the address and the invoice type, calls MontaFaturas and shows the dialog
// modally; a result of OK means the link was delivered, and the opener then records it with
// RegistraLinkEnviado.
#include "core/frmSimples.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfrmVisualizarFaturasEnvio : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmVisualizarFaturasEnvio(QWidget *parent = nullptr);
    ~TfrmVisualizarFaturasEnvio() override;

    QTreeWidget *LsvFaturas;
    QLabel *lblContrato;    // "CONTRATO: " + the contract code, set by the opener
    QLabel *lblCliente;     // "CLIENTE: " + the client's name, set by the opener
    QLineEdit *edtEmail;    // the client's address, set by the opener
    QPushButton *btnEnviar, *btnCopia;

    // 2 monthly fees, 10 cemetery maintenance, any other value a cemetery sale's invoices (11 graves).
    int idTipoFatura = 2;
    // Company named in the e-mail: the last invoice row's.
    QString nmEmpresa;
    // Keys of the checked invoices joined by "@", in list order (built by the two buttons).
    QString Faturas;

    // Lists the unpaid invoices of the contract (for type 10 the cemetery contract's key) that have a boleto.
    void MontaFaturas(int idContrato, int idTipoFatura);

    // The boleto page's address for the checked keys, the query key chosen by the type
    // (2 "faturas=", 10 "faturasManutencao=", 11 "faturasJazigo=").
    static QString LinkBoletos(const QString &site, int idTipoFatura, const QString &faturas);

    // The contract history row of a delivered link: type 9, "IMPRESSÃO DE BOLETO: POS VENDA - LINK BOLETO",
    // the server's current time, the logged user and the user's branch.
    static void RegistraLinkEnviado(int cdContrato);

private:
    void btnEnviarClick();
    void btnCopiaClick();
    bool ColheFaturas();
};
