#pragma once
// "Impressão de Cupons Premiados": the coupons nearest to the drawn number, of the twenty-year promotion
// (generated in a period) or, with "Sorteio Ondrela", of the counter business line's draw.
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"
#include "salesforce/promocoes/CuponsPremiados.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TIntegerEdt;

// What the prize coupon screens share: a check list of places with its "Marca/Desmarca todos" box, the
// drawn number and the number of coupons.
class TfrmImpCupomPremiadoPai : public TfrmImpContratoPai {
    Q_OBJECT
public:
    TIntegerEdt *edtNumeroSorteado, *edtQtdCupons;
    QPushButton *btnVisualizar;
    db::Query qryRelatorio;

protected:
    using TfrmImpContratoPai::TfrmImpContratoPai;
    // Names the screen and builds the places' list and the draw's fields; called first in the screen's
    // constructor.
    QListWidget *MontaCupons(const QString &objeto, const char *lista, const QString &titulo, const char *nomeMarca,
                             QCheckBox **marca);
    // The draw typed; a bad number or count is told and its field takes the focus.
    std::optional<promocoes::SorteioCupons> Sorteio();
    // The names of the places checked, joined by ", ".
    static QString NomesMarcados(const QListWidget *clb);
};

class TfrmImpCupomPremiado : public TfrmImpCupomPremiadoPai {
    Q_OBJECT
public:
    explicit TfrmImpCupomPremiado(QWidget *parent = nullptr);

    QListWidget *clbFiliais;
    QCheckBox *chbMarcaDesmarcaTodosFilial, *chkSorteioOndrela;
    QLineEdit *edtDataInicial, *edtDataFinal;

    void MontaFilial();
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
