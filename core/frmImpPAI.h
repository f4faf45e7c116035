#pragma once
#include "core/frmSimples.h"

// Base of report dialogs: a filter page (title and "Visualizar") and a result page ("Voltar"),
// centred over the main window, closed by Esc and freed when closed.
class TfrmImpPAI : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpPAI(QWidget *parent = nullptr);

    QTabWidget *pgcPrincipal;
    QWidget *tbsFiltros;
    QLabel *lblTitulo;
    QPushButton *btnVisualizar;
    QWidget *tbsDados;
    QPushButton *btnVoltar;

    // Descendants build and open their report query first, then call this one to switch pages.
    virtual void btnVisualizarClick();
    virtual void btnVoltarClick();

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void showEvent(QShowEvent *e) override;
    // The pages and their buttons follow the window's size (maximised, or shrunk to the main window's area).
    void resizeEvent(QResizeEvent *e) override;
    // A page that gets its size (on showing it, or with the window) places its own title and buttons.
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void AjustaPaginas();
};
