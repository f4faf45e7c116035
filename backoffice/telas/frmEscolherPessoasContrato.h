#pragma once
// "Pessoas do Contrato": picks one person of a plan contract (its living holder, its dependants) and, when
// a cemetery contract is given, that contract's holder. The caller sets the two numbers, shows it modally
// (ExibeModal) and, on OK, reads idPessoa and the chosen row (Escolhida(), or qry positioned on it).
#include "core/frmSimples.h"

#include <QVariantMap>

#include <memory>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace db {
class Connection;
class Query;
} // namespace db

class TfrmEscolherPessoasContrato : public TfrmSimples {
    Q_OBJECT
public:
    // `conn` null: the data module's connection.
    explicit TfrmEscolherPessoasContrato(QWidget *parent = nullptr, db::Connection *conn = nullptr);
    ~TfrmEscolherPessoasContrato() override;

    // Set by the caller.
    QString ContratoTavoro;                       // the plan contract's number
    QString ContratoCemiterio = QStringLiteral("0");   // a cemetery contract's number, "0" for none
    // Set on OK.
    int idPessoa = 0;

    QLabel *lblTavoro, *Label2, *LblContrato;
    QTreeWidget *LSV;
    QPushButton *btnOk, *btnCancelar;
    // The persons listed; on OK positioned on the chosen row.
    std::unique_ptr<db::Query> qry;

    // The chosen row's columns by name (see backoffice::PessoasContrato); empty before OK.
    QVariantMap Escolhida() const;

    void MontaQRY();

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void btnOkClick();
    db::Connection *m_conn;
    bool m_escolhida = false;
};

// Opens the picker modally on the plan contract `contratoTavoro` (and the cemetery contract, "0" for none)
// and answers the chosen row as Escolhida() gives it; empty when cancelled.
QVariantMap EscolhePessoaContrato(QWidget *pai, const QString &contratoTavoro, const QString &contratoCemiterio = QStringLiteral("0"));
