/*
 * Dialog that lets interest, fine and optionally IGPM and expenses be lowered but never raised.
 * The caller fills the vl* fields, shows the optional pairs if it wants them, and opens the form;
 * showing copies those amounts into the edits. The update button tests the edits against the same
 * vl* fields and closes with 1 only if no rule refuses, while cancelling closes with 2.
 */
#include "cashdesk/telas/frmEditarMultaJuros.h"

#include "core/Local.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/PecasDialogo.h"
#include "core/util/Dinheiro.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEditarMultaJuros::TfrmEditarMultaJuros(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmEditarMultaJuros"), QStringLiteral("Edição Juros / Multa"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto *g = new QGridLayout;
    // Builds one column, caption in row 0 and edit in row 1. The caption is handed back through
    // lbl only where it must be hidden later together with its edit.
    auto par = [&](int coluna, const QString &rotulo, const char *nome, QLabel **lbl) {
        auto *l = new QLabel(rotulo, this);
        auto *e = Nomeado<TFloatEdt>(this, nome);
        g->addWidget(l, 0, coluna);
        g->addWidget(e, 1, coluna);
        if (lbl)
            *lbl = l;
        return e;
    };
    edtJuros = par(0, QStringLiteral("Valor Juros"), "edtJuros", nullptr);
    edtMulta = par(1, QStringLiteral("Valor Multa"), "edtMulta", nullptr);
    edtIGPM = par(2, QStringLiteral("Valor IGPM"), "edtIGPM", &lblIGPM);
    edtDespesas = par(3, QStringLiteral("Valor Despesas"), "edtDespesas", &lblDespesas);
    v->addLayout(g);
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("Button1"), QStringLiteral("Atualizar"), 0, &Button1, [this] { Button1Click(); }},
                                     {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar, [this] { Fecha(2); }}}));
    // Has to come after the four pairs are built, since it dereferences the IGPM and expenses
    // widgets.
    MostraIGPMEDespesas(false);
}

// Visibility here is more than looks: Button1Click checks IGPM and expenses only when their edits
// are not hidden.
void TfrmEditarMultaJuros::MostraIGPMEDespesas(bool mostra)
{
    for (QWidget *w : {static_cast<QWidget *>(lblIGPM), static_cast<QWidget *>(edtIGPM), static_cast<QWidget *>(lblDespesas),
                       static_cast<QWidget *>(edtDespesas)})
        w->setVisible(mostra);
}

// Runs on showing, so amounts typed earlier are replaced by the vl* values each time.
void TfrmEditarMultaJuros::FormShow()
{
    TfrmSimples::FormShow();
    edtJuros->setValor(vlJuros);
    edtMulta->setValor(vlMulta);
    edtIGPM->setValor(vlIGPM);
    edtDespesas->setValor(vlDespesas);
}

void TfrmEditarMultaJuros::Button1Click()
{
    // Compared to the cent: a limit shown as 2,06 accepts 2,06.
    auto cent = [](double v) { return util::Dinheiro::deDouble(v); };
    struct Regra {
        bool recusa;
        const char *mensagem;
        TFloatEdt *edt;
    };
    // isHidden tells whether the edit itself was hidden, whatever the state of its window, which
    // isVisible would mix in.
    const bool igpm = !edtIGPM->isHidden();
    const bool despesas = !edtDespesas->isHidden();
    // The conditions are all worked out here, and the order of the rows decides which message
    // comes first. With vlMulta at 2.06, typing 2.07 is refused, while 2.06 and 0 pass.
    const Regra regras[] = {
        {cent(edtJuros->Valor()) < util::Dinheiro(), "O Valor do Juros Não pode Ser Negativo", edtJuros},
        {cent(edtMulta->Valor()) < util::Dinheiro(), "O Valor da Multa Não pode Ser Negativo", edtMulta},
        {cent(edtJuros->Valor()) > cent(vlJuros), "O Valor do Juros Não pode Ser Maior que o Valor Original dos Juros", edtJuros},
        {cent(edtMulta->Valor()) > cent(vlMulta), "O Valor da Multa Não pode Ser Maior que o Valor Original da Multa", edtMulta},
        {igpm && cent(edtIGPM->Valor()) < util::Dinheiro(), "O Valor do IGPM Não pode Ser Negativo", edtIGPM},
        {igpm && cent(edtIGPM->Valor()) > cent(vlIGPM), "O Valor do IGPM Não pode Ser Maior que o Valor Original do IGPM", edtIGPM},
        {despesas && cent(edtDespesas->Valor()) < util::Dinheiro(), "O Valor da Despesa Não pode Ser Negativo", edtDespesas},
        {despesas && cent(edtDespesas->Valor()) > cent(vlDespesas),
         "O Valor da Despesa Não pode Ser Maior que o Valor Original das Despesas", edtDespesas},
    };
    for (const Regra &r : regras)
        if (r.recusa) {
            Local->MSG_OK(QString::fromUtf8(r.mensagem), true);
            r.edt->setFocus();
            return;
        }
    // The accepted amounts stay in the edits; the vl* fields still hold the limits.
    Fecha(1);
}
