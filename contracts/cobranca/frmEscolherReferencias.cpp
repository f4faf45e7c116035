/*
 * Asks for a first and a last month and hands them back as "mm/yyyy" text. The caller may preset
 * the dates and the label, runs the dialog, and reads RefInicial and RefFinal when it ends with 1;
 * cancelling ends it with 2. FormShow turns the preset dates into text, and OK closes the dialog
 * only when both texts are real months.
 */
#include "contracts/cobranca/frmEscolherReferencias.h"

#include "core/Local.h"
#include "core/ui/LinhaDeBotoes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

TfrmEscolherReferencias::TfrmEscolherReferencias(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmEscolherReferencias"), QStringLiteral("Escolha as Datas"));
    // Done before the first show, because changing window flags hides a window that is already
    // visible.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Label3 = new QLabel(QStringLiteral("Se a Referência Inicial digitada for menor que a Adesão do Contrato será usada "
                                       "a Adesão ao invés da Referência Inicial"),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    v->addWidget(Label3);
    auto *f = new QFormLayout;
    EdtIni = new QLineEdit(this);
    EdtIni->setObjectName(QStringLiteral("EdtIni"));
    // The mask fixes the slash and allows only digits, but it does not force the field to be full.
    // An untouched edit returns "/" and not an empty text.
    EdtIni->setInputMask(QStringLiteral("99/9999;_"));
    EdtFim = new QLineEdit(this);
    EdtFim->setObjectName(QStringLiteral("EdtFim"));
    EdtFim->setInputMask(QStringLiteral("99/9999;_"));
    f->addRow(QStringLiteral("Referência Inicial:"), EdtIni);
    f->addRow(QStringLiteral("Referência Final:"), EdtFim);
    v->addLayout(f);
    auto *b = new TLinhaDeBotoes(this, {{QStringLiteral("btnOK"), QStringLiteral("Confirmar"), 0, &btnOK, [this] { btnOKClick(); }},
                                        {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar, [this] { Fecha(2); }}});
    b->insertStretch(0);
    btnOK->setDefault(true);
    v->addLayout(b);
    // A fixed border: the dialog keeps the size its contents ask for.
    v->setSizeConstraint(QLayout::SetFixedSize);
}

QString TfrmEscolherReferencias::RefInicial() const { return EdtIni->text().trimmed(); }
QString TfrmEscolherReferencias::RefFinal() const { return EdtFim->text().trimmed(); }

// Uses read-only instead of disabled, so the months can still be selected and copied. OK validates
// them all the same.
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
    // A date preset by the caller wins over the parameter. If the parameter gives no date either,
    // DataFim stays invalid and the edit is left blank for the user.
    if (!DataFim.isValid()) {
        const QVariant v = Local->Volte(QStringLiteral("select vlData from cntParametro where nmParametro = 'FORMATAR FATURA ATE'"),
                                        QStringLiteral("vlData"));
        DataFim = v.toDate();
    }
    if (DataInicio.isValid())
        EdtIni->setText(DataInicio.toString(QStringLiteral("MM/yyyy")));
    if (DataFim.isValid())
        EdtFim->setText(DataFim.toString(QStringLiteral("MM/yyyy")));
    EdtIni->setFocus();
}

void TfrmEscolherReferencias::btnOKClick()
{
    // A whole month "mm/yyyy" (a field typed only in part is no month) of a year the database takes.
    auto valido = [](const QString &t) {
        static const QRegularExpression mes(QStringLiteral("^\\d{2}/\\d{4}$"));
        if (!mes.match(t).hasMatch())
            return false;
        // Day 01 completes the text to a date, which rejects months that merely look right:
        // 13/2024 passes the pattern, but 01/13/2024 is no date. 12/1899 is a date and fails on
        // the year.
        const QDate d = QDate::fromString(QStringLiteral("01/") + t, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() && d.year() >= 1900 && d.year() <= 2100;
    };
    // The first month is checked before the last, so one message appears at a time and the focus
    // goes to the field it speaks of.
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
