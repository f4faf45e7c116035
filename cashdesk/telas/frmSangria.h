#pragma once
#include "cashdesk/baixa/Sangria.h"
#include "cashdesk/telas/MolduraAutenticacao.h"
#include "core/frmSimples.h"

#include <QDateTime>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFloatEdt;
class TSessaoUsuario;

// "Registro de Sangria": records a cash withdrawal of the logged user at the user's branch and then
// authenticates it twice on the slip printer.
class TfrmSangria : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmSangria(QWidget *parent = nullptr);

    QLineEdit *edtnmCaixa, *edtNmFilialAdministrativa, *edtNmFilial, *edtdtSangria;
    TFloatEdt *edtvlSangria;
    QPlainTextEdit *edtDescricao;
    QPushButton *Button1;

    // The moment shown in edtdtSangria (the server's clock when the screen opened).
    QDateTime dtSangria;

protected:
    void FormShow() override;

private:
    void Button1Click();
};

// The withdrawal's "Autenticação" dialog.
class TfrmAutenticacaoSangria : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAutenticacaoSangria(QWidget *parent = nullptr);

    QLabel *LblMsg1, *LblMsg2, *LblMsg3, *LblMsg4;
    QLabel *lblUsuario, *lblFilialAdm, *lblFilial, *lblValor;
    QLineEdit *EdtPorta;
    QPushButton *BtnOK, *BtnRecibo;
    cashdesk::PecasDaAutenticacao Pecas;   // the same widgets, as the shared authentication reads them
    // rcUsuario and rcAutenticacao are used; the other receipt fields are kept for symmetry with the
    // settlement's dialog.
    int rcIdFatura = 0;
    QString rcContrato, rcNome, rcValor, rcRef, rcVenc, rcData, rcHora, rcUsuario, rcAutenticacao;
    bool rcLoteamento = false;

protected:
    void FormShow() override;
};

namespace cashdesk {

// The withdrawal's two authentications: the dialog shown; on "&Autenticar" the line printed to the
// port typed and that port kept in the settings; then the second one the same way. A failed print shows
// "ERRO: Não foi possível Imprimir!"; the withdrawal stays recorded.
void AutenticaSangria(QWidget *dono, const DadosDaSangria &dados, util::Dinheiro vlSangria, const QString &login,
                      const QString &linha);

} // namespace cashdesk
