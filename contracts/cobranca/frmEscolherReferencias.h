#pragma once
#include "core/frmSimples.h"

#include <QDate>

// "Escolha as Datas": a range of months ("mm/yyyy"). The caller may preset DataInicio and DataFim; an
// unset DataFim comes from the parameter 'FORMATAR FATURA ATE'. OK accepts only valid months.
class TfrmEscolherReferencias : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEscolherReferencias(QWidget *parent = nullptr);

    QDate DataInicio, DataFim;
    QLineEdit *EdtIni, *EdtFim;
    QLabel *Label3;
    QPushButton *btnOK, *btnCancelar;

    // The texts as typed, trimmed.
    QString RefInicial() const;
    QString RefFinal() const;
    // Both month edits read-only and painted in the button-face colour.
    void SomenteLeitura();

protected:
    void FormShow() override;

private:
    void btnOKClick();
};
