#pragma once
#include "booklets/impressao/ImpressaoCarne.h"
#include "core/MetadadosTelas.h"
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

namespace report { class Report; }

// The booklets or boletos of three or four plan contracts in one run, months interleaved: printing is
// refused unless every contract has the same number of pages, and all contracts are recorded (or their
// boletos marked) together with the print, or none.
class TfrmImpMultipla : public TfrmSimples {
    Q_OBJECT
public:
    enum class Tipo { Carne4, CarneGrande3, Boleto3 };
    TfrmImpMultipla(Tipo tipo, QWidget *parent = nullptr);

    const Tipo tipo;
    QList<QLineEdit *> edtContratos;      // edtPrimeiroContrato, edtSegundoContrato, ...
    QLineEdit *edtRefInicial, *edtRefFinal;
    QPushButton *btnImprimir, *btnVisualizar;
    // Booklets of four contracts only: standard or typed messages.
    QRadioButton *rdbMensagensPadrao = nullptr, *rdbMensagensPersonalizadas = nullptr;
    QLineEdit *edtMsg[6] = {};
    QLabel *lblMensagem = nullptr;
    bool flPermissaoImpressaoSemHistorico = false;

    std::function<void(report::Report &)> Imprime, Visualiza;

    void Imprimir(bool Visualiza);
    void rdbMensagensPadraoClick();
    void rdbMensagensPersonalizadasClick();

protected:
    void FormShow() override;

private:
    bool boleto() const { return tipo == Tipo::Boleto3; }
    QString NomeDoTipo() const;   // "quatro carnês", "três carnês", "três boletos"
};

class TfrmImpCarne4 : public TfrmImpMultipla {
    Q_OBJECT
public:
    explicit TfrmImpCarne4(QWidget *parent = nullptr) : TfrmImpMultipla(Tipo::Carne4, parent) { AplicaMetadados(this); }
};

class TfrmImpCarneGrande3 : public TfrmImpMultipla {
    Q_OBJECT
public:
    explicit TfrmImpCarneGrande3(QWidget *parent = nullptr) : TfrmImpMultipla(Tipo::CarneGrande3, parent) { AplicaMetadados(this); }
};

class TfrmImpBoleto3 : public TfrmImpMultipla {
    Q_OBJECT
public:
    explicit TfrmImpBoleto3(QWidget *parent = nullptr) : TfrmImpMultipla(Tipo::Boleto3, parent) { AplicaMetadados(this); }
};
