/*
 * Builds the contract window's header as a grid of labels and formats the two dates shown in it.
 * The constructor creates the labels from two parallel arrays, and the other methods only change
 * their text or visibility.
 */
#include "contracts/form/CabecalhoContrato.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>

#include <iterator>

TCabecalhoContrato::TCabecalhoContrato(QWidget *parent) : QWidget(parent)
{
    auto *grade = new QGridLayout(this);
    grade->setContentsMargins(0, 0, 0, 0);
    // Holds the addresses of the member pointers, so the loop below can assign them. An entry's
    // position must match its name in `nomes` and also fixes its cell in the grid.
    QLabel **rotulos[] = {&lblCabContrato, &lblCabTitular, &lblCabAdesao, &lblCabCiclo, &lblFixoNovoContrato,
                          &lblCabNovoContrato, &LblFixoStatus, &lblCabAdimplencia, &lblCabFilial, &lblRemicao,
                          &lblDtRemicao};
    const char *nomes[] = {"lblCabContrato", "lblCabTitular", "lblCabAdesao", "lblCabCiclo", "lblFixoNovoContrato",
                           "lblCabNovoContrato", "LblFixoStatus", "lblCabAdimplencia", "lblCabFilial", "lblRemicao",
                           "lblDtRemicao"};
    const int n = int(std::size(rotulos));
    for (int i = 0; i < n; ++i) {
        *rotulos[i] = new QLabel(this);
        (*rotulos[i])->setObjectName(QString::fromLatin1(nomes[i]));
        // Six labels to a row: lblCabFilial, at index 8, lands in row 1, column 2, and the
        // remission pair follows in columns 3 and 4.
        grade->addWidget(*rotulos[i], i / 6, i % 6);
    }
    lblRemicao->setText(QStringLiteral("REMIÇÃO ATÉ O DIA"));
    QFont grande = lblCabFilial->font();
    grande.setPointSize(grande.pointSize() + 4);
    lblCabFilial->setFont(grande);
    // An invalid date makes the header start with the remission notice hidden.
    MostraRemicao(QDate());
}

void TCabecalhoContrato::Limpa()
{
    for (QLabel *l : {lblCabContrato, lblCabTitular, lblCabAdesao, lblCabCiclo, lblFixoNovoContrato, lblCabNovoContrato,
                      LblFixoStatus, lblCabAdimplencia, lblCabFilial})
        l->clear();
}

void TCabecalhoContrato::MostraNovoContrato(const QDate &assinatura)
{
    lblFixoNovoContrato->setText(assinatura.isValid() ? QStringLiteral("Novo Contrato") : QString());
    lblCabNovoContrato->setText(assinatura.isValid() ? assinatura.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

void TCabecalhoContrato::MostraRemicao(const QDate &ate)
{
    lblDtRemicao->setText(ate.isValid() ? ate.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    // Caption and date are shown or hidden together, so the caption never stands without its date.
    lblRemicao->setVisible(ate.isValid());
    lblDtRemicao->setVisible(ate.isValid());
}
