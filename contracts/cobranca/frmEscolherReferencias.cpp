#include "contracts/cobranca/frmEscolherReferencias.h"

#include "core/Local.h"
#include "core/ui/LinhaDeBotoes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEscolherReferencias::TfrmEscolherReferencias(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmEscolherReferencias"), QStringLiteral("Escolha as Datas"));
    Label3 = new QLabel(QStringLiteral("Informe a referência inicial e final:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    v->addWidget(Label3);
    auto *f = new QFormLayout;
    EdtIni = new QLineEdit(this);
    EdtIni->setObjectName(QStringLiteral("EdtIni"));
    EdtIni->setInputMask(QStringLiteral("99/9999;_"));
    EdtFim = new QLineEdit(this);
    EdtFim->setObjectName(QStringLiteral("EdtFim"));
    EdtFim->setInputMask(QStringLiteral("99/9999;_"));
    f->addRow(QStringLiteral("Inicial:"), EdtIni);
    f->addRow(QStringLiteral("Final:"), EdtFim);
    v->addLayout(f);
    auto *b = new TLinhaDeBotoes(this, {{QStringLiteral("btnOK"), QStringLiteral("OK"), 0, &btnOK, [this] { btnOKClick(); }},
                                        {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar, [this] { Fecha(2); }}});
    b->insertStretch(0);
    btnOK->setDefault(true);
    v->addLayout(b);
}

QString TfrmEscolherReferencias::RefInicial() const { return EdtIni->text().trimmed(); }
QString TfrmEscolherReferencias::RefFinal() const { return EdtFim->text().trimmed(); }

void TfrmEscolherReferencias::SomenteLeitura()
{
    for (QLineEdit *e : {EdtIni, EdtFim}) {
        e->setReadOnly(true);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, palette().color(QPalette::Button));
        e->setPalette(p);
    }
}

void TfrmEscolherReferencias::FormShow()
{
    TfrmSimples::FormShow();
    if (!DataFim.isValid()) {
        const QVariant v = Local->Volte(QStringLiteral("select vlData from cntParametro where nmParametro = 'FORMATAR FATURA ATE'"),
                                        QStringLiteral("vlData"));
        DataFim = v.toDate();
    }
    if (DataInicio.isValid())
        EdtIni->setText(DataInicio.toString(QStringLiteral("MM/yyyy")));
    if (DataFim.isValid())
        EdtFim->setText(DataFim.toString(QStringLiteral("MM/yyyy")));
}

void TfrmEscolherReferencias::btnOKClick()
{
    auto valido = [](const QString &t) {
        return QDate::fromString(QStringLiteral("01/") + t, QStringLiteral("dd/MM/yyyy")).isValid();
    };
    if (!valido(RefInicial())) {
        Local->MSG_OK(QStringLiteral("A Data inicial é inválida!"), true);
        EdtIni->setFocus();
        return;
    }
    if (!valido(RefFinal())) {
        Local->MSG_OK(QStringLiteral("A Data final é inválida!"), true);
        EdtFim->setFocus();
        return;
    }
    Fecha(1);
}
