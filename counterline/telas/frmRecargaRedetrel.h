/*
 * Declares the windows for selling, listing and launching prepaid top-ups, plus a function that
 * prints a launch receipt. The sale window and the day's list each own a client and a session, so
 * neither shares its connection objects with the other. The status dialog and the manual launch
 * window hold no session.
 */
#pragma once
// The RedeTrel SOAP top-up sale window, the network's list of a day with its cancellation, the status
// dialog of one top-up, and the manual launch window (with the SIM-chip stock).
#include "core/frmSimples.h"
#include "counterline/recargas/LancamentoManual.h"
#include "counterline/recargas/RedeTrel.h"
#include "counterline/telas/PecasRecarga.h"
#include "counterline/telas/frmVendaRecargaPAI.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The receipt of a launch ("ComprovanteRecarga"), with the company of its branch.
void ImprimeComprovanteRecarga(QWidget *dono, int idLancamento);

class TfrmStatusRecargaAtual : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmStatusRecargaAtual(QWidget *parent = nullptr);
    QLabel *lnl, *lblCompra, *lblStatus, *lblFonePin;
    QPushButton *btnConfirma, *btnCancela, *btnVoltar;
    // Starts at 0, so it has to be set before the dialog is shown for a given operation.
    int idOPera = 0;

protected:
    void FormShow() override;
};

class TfrmConsultaRecargasRT : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmConsultaRecargasRT(QWidget *parent = nullptr);
    ~TfrmConsultaRecargasRT() override;
    QString CodOriRT, SenhaRT, Tok;
    int idFilial = 0, idUsuario = 0;
    QLineEdit *edtLancamento;
    QComboBox *cbbStatus;
    QPushButton *btnAtualiza, *btnCancelar, *btnVoltar;
    QTreeWidget *lvLsvRecargas;
    void btnAtualizaClick();
    void btnCancelarClick();

protected:
    void FormShow() override;

private:
    // Returns a reference while m_sessao starts empty, so a session must exist by the time this
    // returns.
    redetrel::TSessaoRT &sessao();
    // Declared before m_sessao and therefore destroyed after it; keep this order so that a session
    // never outlives its client.
    std::unique_ptr<redetrel::TClienteScore> m_cliente;
    std::unique_ptr<redetrel::TSessaoRT> m_sessao;
    QList<redetrel::LinhaRT> m_linhas;
};

class TfrmRecargaRedetrel : public TfrmVendaRecargaPAI {
    Q_OBJECT
public:
    explicit TfrmRecargaRedetrel(QWidget *parent = nullptr);
    ~TfrmRecargaRedetrel() override;

    int FiltroOperadora = 0;
    QComboBox *cbbArea;
    QPushButton *lblConsultaPendencia, *lblImprimirComprovante, *lblPendente;
    QPushButton *lblFiltroOI, *lblFiltroTim, *lblFiltroVivo, *lblFiltroClaro;

    // Lends the session without giving up ownership: the pointer is null until m_sessao is filled
    // and dies with this window.
    redetrel::TSessaoRT *Sessao() { return m_sessao.get(); }
    void MontaValoresListViewFiltro();
    void cbbAreaChange();
    void btnRecargaClick();
    void lblConsultaPendenciaClick();
    void lblImprimirComprovanteClick();
    void lblPendenteClick();
    void ConsultaValoresLancadosUsuario();

protected:
    void PreparaJanela() override;

private:
    void filtro(const QString &nome);
    void entrada();
    QList<redetrel::ValorRT> m_valores, m_filtrados;
    std::unique_ptr<redetrel::TClienteScore> m_cliente;
    std::unique_ptr<redetrel::TSessaoRT> m_sessao;
};

class TfrmRecargaLancamento : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmRecargaLancamento(QWidget *parent = nullptr);
    QLineEdit *edtDataRecarga, *edtvlRecarga;
    QComboBox *cbbOperadora;
    QPushButton *btnEfetuarRecarga;
    void cbbOperadoraChange();
    void btnEfetuarRecargaClick();

protected:
    void FormShow() override;
    // Key comes by reference, so the handler can change the key its caller goes on with.
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    QList<recargas::OperadoraManual> m_operadoras;
    bool m_fechando = false;
};
