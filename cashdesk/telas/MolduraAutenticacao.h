#pragma once
#include <QList>
#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TfrmSimples;

namespace cashdesk {

// What the settlement's and the withdrawal's authentication dialogs share: the icon beside the four
// messages, a grid of captioned values between them, the port and the two buttons.
struct PecasDaAutenticacao {
    QLabel *LblMsg1, *LblMsg2, *LblMsg3, *LblMsg4;
    QLineEdit *EdtPorta;
    QPushButton *BtnOK, *BtnRecibo;
    QHBoxLayout *linhaDaPorta;   // the port's row, where a dialog adds controls of its own
};

// One captioned value of the grid: its caption, the label's object name and where the label goes.
struct ValorDaAutenticacao {
    QString rotulo, nome;
    QLabel **rotuloDoValor;
};

// Builds the dialog's body into `v`: `primeiraMensagem` on top, the values `colunas` pairs per row.
// "&Autenticar" closes the dialog with OK.
PecasDaAutenticacao MontaAutenticacao(TfrmSimples *dlg, QVBoxLayout *v, const QString &primeiraMensagem,
                                      const QList<ValorDaAutenticacao> &valores, int colunas,
                                      const QString &rotuloDaPorta);

// The two authentications of `linha`: on "&Autenticar" the line is printed to the port typed and that
// port kept in the settings; only then the second, announced in the messages, the same way
// (`antesDaSegunda` runs before it). Printing errors go to the caller. `dlg` may be freed while shown.
void AutenticaDuasVezes(TfrmSimples *dlg, const PecasDaAutenticacao &pecas, const QString &linha,
                        const std::function<void()> &antesDaSegunda = {});

} // namespace cashdesk
