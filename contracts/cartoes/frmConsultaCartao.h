#pragma once
#include "core/frmSimples.h"
#include "core/db/Query.h"
#include <QDateTime>

class DataGrid;

namespace cartoes {
// Why a clinic card's use is refused on `agora` (empty when it may be used): two or more overdue
// instalments, a deadline before today, or a use already registered.
QString RecusaUtilizacao(int qtVencidas, const QDate &dtPrazo, const QVariant &dtUtilizacaoPrazo, const QDateTime &agora);
}

// Looks a clinic card up by card code, contract or client name and registers its one use.
class TfrmConsultaCartao : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmConsultaCartao(QWidget *parent = nullptr);
    QComboBox *cmbLocalizaPor;
    QLineEdit *edtLocaliza;
    QPushButton *btnLocalizar;
    QPushButton *btnRegistra;
    DataGrid *dbg;
    db::Query qry;

    void MontaQry();
public slots:
    void btnRegistraClick();
protected:
    void FormShow() override;
};
