#pragma once
#include "cashdesk/autenticacao/Autenticacao.h"
#include "cashdesk/telas/MolduraAutenticacao.h"
#include "core/frmSimples.h"

#include <QDate>
#include <QDateTime>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSessaoUsuario;
namespace db { class Query; }

// "Autenticação": asks the cashier to put the client's document into the slip printer and prints the
// settled invoice's authentication line on it; it can also print a receipt on the same printer.
class TfrmAutenticacao : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAutenticacao(QWidget *parent = nullptr);
    ~TfrmAutenticacao() override;

    QLabel *LblMsg1, *LblMsg2, *LblMsg3, *LblMsg4;
    QLabel *lblReferencia, *lblValor, *lblVencimento, *lblValorPago;
    QPushButton *BtnOK, *BtnRecibo;
    QLineEdit *EdtPorta;
    QCheckBox *chbPorta;
    cashdesk::PecasDaAutenticacao Pecas;   // the same widgets, as the shared authentication reads them
    std::unique_ptr<db::Query> qryEmpresa, qryServicos;

    // The receipt's data, filled before the dialog is shown.
    int rcIdFatura = 0;
    QString rcContrato, rcNome, rcValor, rcRef, rcVenc, rcData, rcHora, rcUsuario, rcAutenticacao;
    bool rcLoteamento = false;

    // The company of the user's branch (idFilial) and the invoice's services, for the receipt.
    void MontaEmpresa(int idFilial);
    void MontaServicos();
    // What the receipt prints, from the data above and the two queries.
    cashdesk::DadosDoRecibo DadosDoRecibo() const;

protected:
    void FormShow() override;

private:
    void BtnReciboClick();
    void chbPortaClick();
};

namespace cashdesk {

// A settled invoice as its frame authenticates it.
struct DadosDaAutenticacao {
    int idFatura = 0;
    QStringList campos;            // the line's fields (CamposDaFatura for most frames)
    QString cdReferencia;
    util::Dinheiro vlFatura;       // the amount settled
    QDate dtVencimento;
    QDateTime DataPgto;
    QString rcContrato;            // "do Contrato: 777", "da Venda: 12" ...
    QString rcNome;                // the debtor's name
    bool rcLoteamento = false;
};

// The whole authentication of a settled invoice, as every frame's Autenticar runs it: builds the line,
// shows the dialog; on "&Autenticar" prints the line to the port typed and keeps that port in the
// settings; then the second authentication the same way. A print that fails shows "ERRO: Não foi
// possível Imprimir!" and ends the authentication; the invoice stays settled. Returns the line.
QString AutenticaPagamento(QWidget *dono, const TSessaoUsuario &sessao, const DadosDaAutenticacao &dados);

} // namespace cashdesk
