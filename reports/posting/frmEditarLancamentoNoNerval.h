#pragma once
// "Editar Lançamento no Nerval": completes or corrects one proposed posting before it is posted: the event,
// the accounts, the history and, where the parameters ask, the bank account, card, boleto account and
// destination branch. It reads the accounting system's tables and writes nothing.
#include "core/frmSimples.h"
#include "core/util/Dinheiro.h"

#include <QHash>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TAvisos;

// One event of the accounting system.
struct TEvento {
    int idEVENTO = 0;
    QString Conta;                     // name, " - ", code
    int idCONTACREDITO = 0;
    int idCONTADEBITO = 0;
    int idEVENTOEFETIVACAO = 0;
    QString dsHistorico;
};

class TfrmEditarLancamentoNoNerval : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditarLancamentoNoNerval(QWidget *parent = nullptr);

    // Set by the caller before showing.
    int idEvento = 0, idContaDebita = 0, idContaCredita = 0, idContaBancaria = 0, idCartao = 0, idBoleto = 0,
        idFilialDestino = 0;
    bool EscolherConta = false, EscolherCartao = false, EscolherBoleto = false;
    bool UsaFilialDaConta = false, UsaFilialDoCartao = false, UsaFilialDoBoleto = false;

    QComboBox *cmbEvento, *cmbContaDebito, *cmbContaCredito, *cmbContaBancaria, *cmbCartao, *cmbBoleto, *cmbFilialDestino;
    QPushButton *btnLocalizarEvento, *btnLocalizarContaDebito, *btnLocalizarContaCredito, *btnOK, *btnCancelar;
    QLineEdit *edtDsHistorico, *edtVlLancamento;
    util::Dinheiro Valor;

    QList<TEvento> ListaEventos;
    QStringList ListaContaDebito, ListaContaCredito;   // "text\tkey"
    QString FiltroEvento, FiltroContaDebito, FiltroContaCredito;

    // The chosen entry of a combo: its key (0 when none) and text.
    static int Chave(const QComboBox *c);

    // The search box ("Localizar"); tests put their own answer here.
    std::function<bool(const QString &prompt, QString &texto)> Pergunta;
    TAvisos *Avisos = nullptr;

    void MontaEvento();
    void MontaContasDebitoECredito();
    void MontaContaBancaria();
    void MontaCartao();
    void MontaBoleto();
    void MontaFilial();
    void cmbEventoChange();
    void btnOKClick();
    void Localiza(QComboBox *c);

protected:
    void FormShow() override;

private:
    void Filtra(QComboBox *c, const QStringList &lista, const QString &texto, const QString &primeiro);
    void SegueFilial(const QComboBox *c, const QHash<int, int> &filiais, bool usa);
    void PintaCampos();
    QHash<int, int> m_filialDaConta, m_filialDoCartao, m_filialDoBoleto;
    QLabel *m_lblEvento, *m_lblDebito, *m_lblCredito, *m_lblConta, *m_lblCartao, *m_lblBoleto, *m_lblFilial;
};
