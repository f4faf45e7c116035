#pragma once
#include "core/frmSimples.h"

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
namespace report { class Report; }

// "Impressão de Carnê": asks whether a request's booklet came out right; "Tentar novamente" prints
// once more.
class TfrmConfirmaImpressaoCarne : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmConfirmaImpressaoCarne(QWidget *parent = nullptr);
    int idContrato = 0;
    QPushButton *btnNovamente, *btn1;
};

// "Impressão de Anexo ou Carnê": what an attended back-office request prints, the text-mode contract
// annex or the booklet (or boleto) of a range of months, driving the booklet and boleto screens; a
// request's booklet marks the contract so that it is not printed again from here.
class TfrmImprimeContratoCarne : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImprimeContratoCarne(QWidget *parent = nullptr);

    int idContrato = 0;
    int idVenda = 0;
    int idOperacao = 0;
    bool flAssinatura = false;
    bool flImprimirBoleto = false;
    bool flCPD = false;
    bool flsolicitacaoUsuario = false;
    QString cdReferenciaIni, cdRefernciaFim;
    QString dsTelaChamada;
    bool PossuiFatura = false;

    QLabel *lblCabecalho, *lblRef;
    QGroupBox *grp1, *grp2;
    QPushButton *btn1, *btn3, *btn2, *btnVisuzlizarCarne;

    // Where the driven screens send their pages (the printer and the preview by default).
    std::function<void(report::Report &)> Imprime, Visualiza;

    void btn1Click();
    void btn3Click();
    void btn2Click();
    void btnVisuzlizarCarneClick();

protected:
    void FormShow() override;

private:
    // Prints (or previews) the booklet or the boleto; whether invoices were printed.
    bool imprimeCarneOuBoleto(bool visualiza, bool boleto);
    bool escolheBoleto(bool flGeraBoleto) const;
};
