#pragma once
// Free and commercial member-card requests of a contract: the branch's free-card figures and the
// registration of each card (fee invoice "CRT" + number, back-office request, card row), each card in
// its own transaction.
#include "core/frmSimples.h"
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QStringList>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
namespace db { class Connection; }

namespace cartoes {

struct CartoesGratuitos {
    int qtdAtivos = 0, qtdCartoesGratuitos = 0, qtdCartoesPermitidos = 0;
};
CartoesGratuitos ContaCartoesGratuitos(int idFilialUsuario, int idFilial, db::Connection *c = nullptr);
// The refusals of the free-card check, in order (none, one or both).
QStringList RecusasCartoesGratuitos(const CartoesGratuitos &g);
// The refusal of a quantity beyond what the branch may still give; empty when it fits.
QString RecusaQuantidadeGratuita(const CartoesGratuitos &g, int quantidade);

// Writes `quantidade` cards, each in its own transaction; stops at the first refusal or error, whose
// text goes to `erro`. Returns the references written.
QStringList RegistraCartoes(int idContrato, int idFilial, bool gratuito, const util::Dinheiro &vlCartao,
                            const QDate &validade, int quantidade, QString *erro = nullptr, db::Connection *c = nullptr);

} // namespace cartoes

// "Solicitação de Cartão".
class TfrmSolicitaCartao : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmSolicitaCartao(QWidget *parent = nullptr);
    bool Gratuito = false, Metropolitana = false;
    int cdContrato = 0, idContrato = 0, Filial = 0;
    QString nmPessoa;
    util::Dinheiro vlCartao;
    int qtdAtivos = 0, qtdCartoesGratuitos = 0, qtdCartoesPermitidos = 0;
    int idSolicitacao = 0;

    QLabel *lblContrato, *lblTitular, *LblCartao, *lblVencimento, *lblValor, *LblTroco;
    QSpinBox *speQuantidade;
    QDoubleSpinBox *EdtRecebido;
    QPushButton *btnRegistra, *btnCancela;

    void VerificaAutonomiaCartaoGratuito();
public slots:
    void speQuantidadeChange();
    void EdtRecebidoExit();
    void btnRegistraClick();
protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
private:
    util::Dinheiro recebido() const;
    QString proximaReferencia() const;
    QDate m_validade;
};

class TfrmCadastroDeContrato;
namespace cartoes {
// The contract window's card menu ("Cartão"): free and commercial card requests; the items are enabled
// by their codes when a contract is shown.
void ConectaMenuCartao(TfrmCadastroDeContrato *janela);
} // namespace cartoes
