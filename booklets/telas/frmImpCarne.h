#pragma once
#include "booklets/impressao/ImpressaoCarne.h"
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

namespace report { class Report; }

// "Impressão de Carnê": the booklet of one plan contract for a range of months, one page per open
// monthly invoice, after the print-history and prior-print checks; what was printed is recorded.
class TfrmImpCarne : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpCarne(QWidget *parent = nullptr);

    QLineEdit *edtCdContrato, *edtRefInicial, *edtRefFinal;
    QRadioButton *rdbMensagensPadrao, *rdbMensagensPersonalizadas;
    QLineEdit *edtMsg[6];
    QWidget *pnlMensagens;
    QPushButton *btnMensagens, *btnImprimir, *btnVisualizar;

    bool flPermissaoImpressaoSemHistorico = false;
    QString dsHitoricoImpressao;          // history text set by a calling screen; empty: "IMPRESSÃO DE CARNÊ"
    int Contrato = 0;
    bool flSolicitacaoUsuario = false;    // printing for an attended back-office request
    bool PossuiFaturaSolicitacaoUsuario = false;

    // Where the laid-out pages go: the default printer and the preview window (tests replace them).
    std::function<void(report::Report &)> Imprime, Visualiza;
    // The templates of the normal and of the large booklet.
    QString Modelos[2] = {QStringLiteral("Carnê"), QStringLiteral("CarnêGrande")};

    void btnImprimirClick();
    void btnVisualizarClick();
    void ImprimeCarne(bool Visualiza);
    void rdbMensagensPadraoClick();
    void btnMensagensClick();
    bool VerificaSeFoiImpressoViaQuorvane(const QString &cd, const booklets::PeriodoReferencias &p);
    bool VerificaSeFoiImpressoViaGrafica(const QString &cd, const booklets::PeriodoReferencias &p);

protected:
    void FormShow() override;
};
