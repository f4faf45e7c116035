#pragma once
#include <QWidget>

class QDate;
class QLabel;

// The contract window's header: number, holder, adhesion, cycle, "Novo Contrato" and its signature date,
// status, payment standing and branch (larger), and the remission notice of a deceased holder's contract.
class TCabecalhoContrato : public QWidget {
    Q_OBJECT
public:
    explicit TCabecalhoContrato(QWidget *parent = nullptr);

    QLabel *lblCabContrato, *lblCabTitular, *lblCabAdesao, *lblCabCiclo, *lblFixoNovoContrato, *lblCabNovoContrato,
        *LblFixoStatus, *lblCabAdimplencia, *lblCabFilial, *lblRemicao, *lblDtRemicao;

    // Empties the contract's texts (the remission notice stays as it is).
    void Limpa();
    // "Novo Contrato" and the date the contract signed the new form; both empty without one.
    void MostraNovoContrato(const QDate &assinatura);
    // "REMIÇÃO ATÉ O DIA" and the date; an invalid date hides the notice.
    void MostraRemicao(const QDate &ate);
};
