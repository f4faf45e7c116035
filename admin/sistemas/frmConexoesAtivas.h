#pragma once
#include "admin/sistemas/MonitorSessoes.h"
#include "core/frmSimples.h"

class QTimer;
class TIntegerEdt;

// "Conexões Ativas": the database sessions with their blockers and blocking levels, refreshed on a timer.
class TfrmConexoesAtivas : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmConexoesAtivas(QWidget *parent = nullptr);

    bool PodeFinalizarSecoes = false;
    TMonitorSessoes Monitor;

    QLabel *lblQuantidade;
    QLineEdit *EdtContemPalavra;
    QLineEdit *EdtListaIDsDestacados1;
    QLineEdit *EdtListaIDsDestacados2;
    QLineEdit *EdtListaIDsIgnorados;
    QLabel *lblQtdSegundos;
    TIntegerEdt *EdtTempo;
    QSpinBox *UpDown1;
    QPushButton *btnLimpaContador;
    QPushButton *btnAtualizar;
    QTreeWidget *LSV;
    QTreeWidget *lsvFalhasLogin;   // failed logins of the last 24 hours
    QTimer *Timer1;
    QMenu *PopOpcoes;
    QAction *menuKILL, *menuKILLBloqueador, *menuVisualizarSQL, *menuShowTextoSQL, *menuDestacarID1, *menuDestacarID2,
        *menuIgnorarID, *menuListaContador;

    void btnAtualizarClick();
    void btnLimpaContadorClick();
    // Ends the session of the selected item (or its blocker); the server checks the right again.
    void FinalizaSessao(int session_id);
    const TSessao *SessaoSelecionada() const;
    void Ordena(int coluna, bool doRefresh);

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MontaLista();
    void PintaItem(QTreeWidgetItem *it, const TSessao &s);
    void MostraSQL(bool janela);
    void AcrescentaId(QLineEdit *edt);
    void AtualizaIntervalo();
};
