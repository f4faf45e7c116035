#include "contracts/form/CabecalhoContrato.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>

TCabecalhoContrato::TCabecalhoContrato(QWidget *parent) : QWidget(parent)
{
    auto *grade = new QGridLayout(this);
    grade->setContentsMargins(0, 0, 0, 0);
    QLabel **rotulos[] = {&lblCabContrato, &lblCabTitular, &lblCabAdesao, &lblCabCiclo, &lblCabNovaAdesao,
                          &LblFixoStatus, &lblCabAdimplencia, &lblCabFilial, &lblRemicao, &lblDtRemicao};
    const char *nomes[] = {"lblCabContrato", "lblCabTitular", "lblCabAdesao", "lblCabCiclo", "lblCabNovaAdesao",
                           "LblFixoStatus", "lblCabAdimplencia", "lblCabFilial", "lblRemicao", "lblDtRemicao"};
    for (int i = 0; i < 10; ++i) {
        *rotulos[i] = new QLabel(this);
        (*rotulos[i])->setObjectName(QString::fromLatin1(nomes[i]));
        grade->addWidget(*rotulos[i], i / 5, i % 5);
    }
    lblRemicao->setText(QStringLiteral("REMIÇÃO ATÉ O DIA"));
    QFont grande = lblCabFilial->font();
    grande.setPointSize(grande.pointSize() + 4);
    lblCabFilial->setFont(grande);
    MostraRemicao(QDate());
}

void TCabecalhoContrato::Limpa()
{
    for (QLabel *l : {lblCabContrato, lblCabTitular, lblCabAdesao, lblCabCiclo, lblCabNovaAdesao, LblFixoStatus,
                      lblCabAdimplencia, lblCabFilial})
        l->clear();
}

void TCabecalhoContrato::MostraRemicao(const QDate &ate)
{
    lblDtRemicao->setText(ate.isValid() ? ate.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    lblRemicao->setVisible(ate.isValid());
    lblDtRemicao->setVisible(ate.isValid());
}
