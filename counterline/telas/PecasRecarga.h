#pragma once
// Pieces the top-up sale windows share: the attendant's totals panel, the sale fields (operator, value,
// "Informar Por", number), the flat link buttons and the pick of a launch of the day.
#include "counterline/recargas/LancamentosRV.h"

#include <QString>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace recargas {

// The group "Total Lançamentos": one right-aligned "R$" line per operator (OUTROS when asked), the total
// and the note on which launches count.
struct PainelTotaisRecarga {
    QGroupBox *grupo = nullptr;
    QLabel *oi = nullptr, *tim = nullptr, *claro = nullptr, *vivo = nullptr, *outros = nullptr, *total = nullptr;

    static PainelTotaisRecarga Monta(QWidget *dono, bool comOutros);
    void Mostra(const TotaisRV &t) const;
};

// The sale fields of the RV windows, laid in rows 0..2 of `g` (operator, value, "Informar Por" with CÓDIGO
// checked); lblDescricao ("Telefone") and edtNumero are made for the caller to place.
struct CamposVendaRecarga {
    QComboBox *cbbOperadora = nullptr, *cbbValor = nullptr;
    QGroupBox *rgTipo = nullptr;
    QRadioButton *rbCodigo = nullptr, *rbCPF = nullptr;
    QLabel *lblDescricao = nullptr;
    QLineEdit *edtNumero = nullptr;

    static CamposVendaRecarga Monta(QGroupBox *venda, QGridLayout *g);
};

// A flat button shown as a link (pointing hand).
QPushButton *BotaoLinkRecarga(QWidget *dono, const char *nome, const QString &texto);
// "R$ " and the amount.
QString ReaisRecarga(const util::Dinheiro &d);
// The list of the attendant's launches of the day with its button captioned `acao`: the launch chosen, or 0.
int EscolheLancamentoDoDia(QWidget *dono, const QString &acao);

// The notices that close a sale window.
QString AvisoSemLojaRV();
QString AvisoSemUnidade();

} // namespace recargas
