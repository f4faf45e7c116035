#pragma once
// "Recargas de Celulares": the counter window that sells a phone, PIN or TV top-up over the provider's
// form-post service, with the attendant's open totals, the status check, the receipt and the two lists of
// the day (pending purchases and the provider's sales).
#include "counterline/recargas/RecargasFormulario.h"
#include "counterline/telas/frmVendaRecargaPAI.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class TfrmCadRecargas : public TfrmVendaRecargaPAI {
    Q_OBJECT
public:
    explicit TfrmCadRecargas(QWidget *parent = nullptr);
    ~TfrmCadRecargas() override;

    QString LojaR, LoginR, SenhaR, urlR, VersaoR = QStringLiteral("3.96");

    QComboBox *cbbEstadoP;
    QPushButton *lblConsultaPendencia, *lblImprimirComprovante, *lblPendente, *lblVendas;
    QPushButton *lblFiltroOI, *lblFiltroVivo, *lblFiltroTim, *lblFiltroClaro;

    void cbbOperadoraClick();
    void rgTipoClick();
    void btnRecargaClick();
    void ConsultaValoresLancadosUsuario();
    void lblConsultaPendenciaClick();
    void lblImprimirComprovanteClick();
    void lblPendenteClick();
    void lblVendasClick();
    void edtNumeroExit();
    // A logo: the operator of exactly that name, with its values (the entry layout stays).
    void lblFiltroClick(const QString &nome);

protected:
    void PreparaJanela() override;

private:
    void montaValores();
    formpost::Credenciais credenciais() const;
    const recargas::Operadora *operadora() const;
    QList<recargas::Operadora> m_operadoras;
    QList<recargas::Produto> m_produtos;
    // The store's access given to a list dialog.
    template <class TDialogo>
    void DaAcesso(TDialogo *dlg) const
    {
        dlg->nmLoja = LojaR;
        dlg->nmLogim = LoginR;
        dlg->cdSenha = SenhaR;
        dlg->URL = urlR;
    }
};

// The list dialogs: the fields the window copies in before showing them.
class TfrmRecargasPendentes : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmRecargasPendentes(QWidget *parent = nullptr);
    QString nmLoja, nmLogim, cdSenha, URL;
    QTreeWidget *lstPendentes;

protected:
    void FormShow() override;
};

class TfrmrecargaRV : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmrecargaRV(QWidget *parent = nullptr);
    QString nmLoja, nmLogim, cdSenha, URL;
    QTreeWidget *lstVendas;
    QLabel *lblQtd, *lblTotal;
    int QtdRecarga = 0;
    util::Dinheiro TotalRecarga;

protected:
    void FormShow() override;
};
