#pragma once
#include "core/frmBase.h"
#include <QStringList>

// "Novidades desta versão": the release notes of the running version; closing records them as seen.
class TfrmBoasVindas : public TfrmSimplesBase {
    Q_OBJECT
public:
    explicit TfrmBoasVindas(QWidget *parent = nullptr);
    QLabel *lblTitulo, *lblVersao;
    QTextEdit *redVersoes;

    // The notes recorded for the running version (every row of that number, active or not).
    static QStringList NotasDaVersaoAtual();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
};
