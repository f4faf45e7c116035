#pragma once
// What the remittance and return screens of both banks share: the title, the hint, the progress bar and
// its line over the button row, and the folder of the settings file checked as the screen opens.
#include "core/frmSimples.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

class TfrmArquivoOndrelaPai : public TfrmSimples {
    Q_OBJECT
public:
    QLabel *lblTitulo, *lblDica, *lblProgresso;
    QProgressBar *pbProgresso;
    QString PastaDosArquivos;

protected:
    // `botao` is the one button of the row, named `nomeBotao`, running `acao`.
    TfrmArquivoOndrelaPai(bool itau, const QString &nomeDialogo, const QString &titulo, const QString &dica,
                          const QString &nomeBotao, const QString &textoBotao, QPushButton **botao,
                          std::function<void()> acao, QWidget *parent);
    // Reads the folder of the settings file (the bank's section); empty or missing, shows the message with
    // the hint of where to set it, closes the screen and answers false.
    bool LePasta(const QString &chaveItau, const QString &chaveBradesco, const QString &semPasta,
                 const QString &pastaInvalida);
    // "Clique no menu '...', 'Parâmetros' e depois na aba 'Arquivos'".
    QString DicaDoMenu() const;
    bool m_itau;
};
