#pragma once
// "Cadastro dos Banner para o App Tavoro": the banners the clients' app shows; each row is edited or
// deleted from its "Editar" and "Excluir" cells.
#include "core/frmSimples.h"

class QPushButton;
class QTableWidget;

class TfrmCadBannerApp : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmCadBannerApp(QWidget *parent = nullptr);

    QTableWidget *dbgrd2;
    QPushButton *btnNovo;

    void CarregaLista();
    void btnNovoClick();
    // A click on a cell: the action of its column ("Editar" or "Excluir"), nothing on the others.
    void dbgrd2CellClick(int linha, int coluna);

protected:
    void FormShow() override;
};
