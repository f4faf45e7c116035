/*
 * Prints or previews what goes with one contract: its annex, through TfrmImpContrato, or a range
 * of months as booklet or boleto, through TfrmImpCarne or TfrmImpBoleto. The contract, the months
 * and the flags have to be set before the screen is shown, as FormShow only writes the heading
 * from them. Print and preview of the months meet in imprimeCarneOuBoleto, which fills a driven
 * screen's fields and says whether there were invoices, kept in PossuiFatura. Printing also marks
 * the contract and lets TfrmConfirmaImpressaoCarne ask for one more round.
 */
#include "booklets/telas/frmImprimeContratoCarne.h"

#include "booklets/telas/frmImpBoleto.h"
#include "booklets/telas/frmImpCarne.h"
#include "contracts/impressao/frmImpContrato.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/report/Report.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmConfirmaImpressaoCarne::TfrmConfirmaImpressaoCarne(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmConfirmaImpressaoCarne"), QStringLiteral("Impressão de Carnê"));
    auto *t = new QLabel(QStringLiteral("Verifique se o carnê foi impresso corretamente, caso contrário, \n"
                                        "verifique a causa do problema e tente novamente. \n"
                                        "Lembrando que você só tem mais uma chance para imprimir o carnê,\n"
                                        "se não conseguir, entre em contato com o CPD."),
                         this);
    t->setAlignment(Qt::AlignCenter);
    v->addWidget(t);
    auto *b = new QHBoxLayout;
    btnNovamente = new QPushButton(QStringLiteral("Tentar novamente"), this);
    btn1 = new QPushButton(QStringLiteral("Concluir"), this);
    b->addStretch();
    b->addWidget(btnNovamente);
    b->addWidget(btn1);
    v->addLayout(b);
    // Accepted stands for print again and Rejected for done. btn2Click compares exec() with
    // Accepted, so closing the dialog with any other result also counts as done.
    connect(btnNovamente, &QPushButton::clicked, this, [this] { Fecha(QDialog::Accepted); });
    connect(btn1, &QPushButton::clicked, this, [this] { Fecha(QDialog::Rejected); });
}

TfrmImprimeContratoCarne::TfrmImprimeContratoCarne(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmImprimeContratoCarne"), QStringLiteral("Impressão de Anexo ou Carnê"));
    lblCabecalho = new QLabel(this);
    v->addWidget(lblCabecalho);
    auto *h = new QHBoxLayout;
    grp1 = new QGroupBox(QStringLiteral("Anexo do Contrato"), this);
    auto *g1 = new QHBoxLayout(grp1);
    btn1 = new QPushButton(QStringLiteral("Imprimir"), grp1);
    btn3 = new QPushButton(QStringLiteral("Visualizar"), grp1);
    g1->addWidget(btn1);
    g1->addWidget(btn3);
    grp2 = new QGroupBox(QStringLiteral("Carnê ou Boleto"), this);
    auto *g2 = new QVBoxLayout(grp2);
    // Placeholder text: nothing in this class writes the real months here, so setting
    // cdReferenciaIni and cdRefernciaFim does not change what the label shows.
    lblRef = new QLabel(QStringLiteral("Ref.: 00/0000 a 00/0000"), grp2);
    g2->addWidget(lblRef);
    auto *g2b = new QHBoxLayout;
    btn2 = new QPushButton(QStringLiteral("Imprimir "), grp2);
    btnVisuzlizarCarne = new QPushButton(QStringLiteral("Visualizar"), grp2);
    g2b->addWidget(btn2);
    g2b->addWidget(btnVisuzlizarCarne);
    g2->addLayout(g2b);
    h->addWidget(grp1);
    h->addWidget(grp2);
    v->addLayout(h);
    // Enter presses an auto-default button in a dialog; with that off, a stray Enter does not
    // start a print.
    for (QPushButton *p : {btn1, btn3, btn2, btnVisuzlizarCarne})
        p->setAutoDefault(false);
    connect(btn1, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btn1Click(); }); });
    connect(btn3, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btn3Click(); }); });
    connect(btn2, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btn2Click(); }); });
    connect(btnVisuzlizarCarne, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisuzlizarCarneClick(); }); });
}

void TfrmImprimeContratoCarne::FormShow()
{
    TfrmSimples::FormShow();
    if (idContrato <= 0)
        return;
    // The date of a new adhesion, where there is one, wins over the contract's own. The left joins
    // keep the contract's row even when it has no holder or no new adhesion.
    auto q = Local->NovaQuery(QStringLiteral(
                                  "select C.cdContrato, coalesce(N.dtNovaAdesao, C.dtAdesao) as dtAdesao, P.nmPessoa,\n"
                                  "       fnServicosContrato(C.idContrato) as dsServicos\n"
                                  "  from cntContrato C left join tbgPessoa P on P.idPessoa = C.idPessoa\n"
                                  "  left join vwContratoNovaAdesao N on N.idContrato = C.idContrato\n"
                                  " where C.idContrato = :id"),
                              nullptr, {{QStringLiteral("id"), idContrato}});
    if (q->isEmpty())
        return;
    // The four values go into one arg() call, which replaces the markers in a single pass; with
    // chained calls, a name holding "%1" would be taken for a marker itself.
    lblCabecalho->setText(QStringLiteral("%1    Adesão: %2    Titular: %3    Plano: %4")
                              .arg(q->fieldByName(QStringLiteral("cdContrato")).asString(),
                                   q->fieldByName(QStringLiteral("dtAdesao")).value().toDate().toString(QStringLiteral("dd/MM/yyyy")),
                                   q->fieldByName(QStringLiteral("nmPessoa")).asString(),
                                   q->fieldByName(QStringLiteral("dsServicos")).asString()));
}

// Prints the annex by contract id. An electronically signed contract is turned away before the
// contract screen is even created.
void TfrmImprimeContratoCarne::btn1Click()
{
    if (flAssinatura) {
        Local->MSG_OK(QStringLiteral("Não é possível imprimir! Este contrato está marcado como Assinatura Eletrônica!"));
        return;
    }
    TfrmImpContrato tela(this);
    tela.Impressao.idContrato = idContrato;
    tela.Opcoes.dsHitoricoImpressao = QStringLiteral("IMPRESSÃO DE CONTRATO PELO USUÁRIO");
    tela.ImprimeContratoTexto();
}

void TfrmImprimeContratoCarne::btn3Click()
{
    if (flAssinatura) {
        Local->MSG_OK(QStringLiteral("Não é possível imprimir! Este contrato está marcado como Assinatura Eletrônica!"));
        return;
    }
    // The annex preview and the booklet screens are addressed by the contract's code, not by its
    // id, so the code is looked up first and stripped of padding.
    const QString cd = db::Volte(QStringLiteral("select cdContrato from cntContrato where idContrato = :id"),
                                 QStringLiteral("cdContrato"), {{QStringLiteral("id"), idContrato}})
                           .toString()
                           .trimmed();
    OpcoesImpressaoContrato o;
    o.flSolicitacaoUsuario = flsolicitacaoUsuario;
    o.dsHitoricoImpressao = QStringLiteral("IMPRESSÃO CONTRATO: ") + dsTelaChamada;
    TfrmImpContrato::ImprimeContrato(cd, o);
}

// With flCPD on only flImprimirBoleto counts, and with it off only flGeraBoleto. So flCPD on,
// flImprimirBoleto off and a contract billed by boleto give a booklet; turn flCPD off and the same
// contract gives a boleto.
bool TfrmImprimeContratoCarne::escolheBoleto(bool flGeraBoleto) const
{
    // Print and preview choose alike: the request's choice from the back office's list, the contract's
    // billing otherwise.
    return (flImprimirBoleto && flCPD) || (flGeraBoleto && !flCPD);
}

// Fills the fields of the boleto or booklet screen and calls its print method directly, without
// showing the screen from here.
bool TfrmImprimeContratoCarne::imprimeCarneOuBoleto(bool visualiza, bool boleto)
{
    const QString cd = db::Volte(QStringLiteral("select cdContrato from cntContrato where idContrato = :id"),
                                 QStringLiteral("cdContrato"), {{QStringLiteral("id"), idContrato}})
                           .toString()
                           .trimmed();
    const QString historico = (boleto ? QStringLiteral("IMPRESSÃO BOLETO: ") : QStringLiteral("IMPRESSÃO CARNÊ: ")) + dsTelaChamada;
    if (boleto) {
        TfrmImpBoleto tela(this);
        // The screen lives on the stack, so Qt must not delete it when it closes; the same holds
        // for the booklet screen below.
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        // An empty hook is not passed on, as it would overwrite the output the driven screen has
        // by itself.
        if (Imprime)
            tela.Imprime = Imprime;
        if (Visualiza)
            tela.Visualiza = Visualiza;
        tela.EdtCdContrato->setText(cd);
        tela.EdtVencimentoInicio->setText(cdReferenciaIni);
        tela.EdtVencimentoFim->setText(cdRefernciaFim);
        tela.dsHitoricoImpressao = historico;
        tela.flSolicitacaoUsuario = visualiza ? flsolicitacaoUsuario : false;
        return tela.ImprimeBoletoUnificado(visualiza);
    }
    TfrmImpCarne tela(this);
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    if (Imprime)
        tela.Imprime = Imprime;
    if (Visualiza)
        tela.Visualiza = Visualiza;
    tela.flPermissaoImpressaoSemHistorico = Local->TemPermissao(booklets::kOpImpressaoSemHistorico);
    tela.edtCdContrato->setText(cd);
    tela.flSolicitacaoUsuario = true;
    tela.edtRefInicial->setText(cdReferenciaIni);
    tela.edtRefFinal->setText(cdRefernciaFim);
    tela.dsHitoricoImpressao = historico;
    tela.ImprimeCarne(visualiza);
    // ImprimeCarne's answer is read from the screen's own member, so it has to be taken after the
    // call and before the screen goes out of scope; the boleto screen returns it directly.
    return tela.PossuiFaturaSolicitacaoUsuario;
}

// Runs at most twice. The first pass refuses a contract already marked; the second, entered only
// through "Tentar novamente", skips that test because the first pass has just set the mark. The
// contract is read again on each pass, so a billing change made meanwhile is followed.
void TfrmImprimeContratoCarne::btn2Click()
{
    bool novamente = false;
    for (;;) {
        auto q = Local->NovaQuery(QStringLiteral("select cdContrato, coalesce(flImprimeCarne, false) as flImprimeCarne,\n"
                                                 "       coalesce(flGeraBoleto, false) as flGeraBoleto\n"
                                                 "  from cntContrato where idContrato = :id"),
                                  nullptr, {{QStringLiteral("id"), idContrato}});
        if (q->isEmpty())
            return;
        // The retry the confirmation promises goes past the already-printed refusal once.
        if (!novamente && q->fieldByName(QStringLiteral("flImprimeCarne")).asBoolean()) {
            Local->MSG_OK(QStringLiteral("Atenção! Já existe um carnê/boleto impresso para esse contrato.\n"
                                         "Entre em contato com o CPD para solicitar um novo carnê"));
            return;
        }
        PossuiFatura = imprimeCarneOuBoleto(false, escolheBoleto(q->fieldByName(QStringLiteral("flGeraBoleto")).asBoolean()));
        if (!PossuiFatura)
            return;
        // Marked before the question is asked, so the contract stays marked whatever the answer. A
        // run without invoices has left above and marks nothing.
        booklets::MarcaCarneImpressoDaSolicitacao(idContrato);
        // The second print ends here without asking again, which keeps the retry to one.
        if (novamente)
            return;
        TfrmConfirmaImpressaoCarne confirma(this);
        confirma.idContrato = idContrato;
        if (confirma.exec() != QDialog::Accepted)
            return;
        novamente = true;
    }
}

void TfrmImprimeContratoCarne::btnVisuzlizarCarneClick()
{
    auto q = Local->NovaQuery(QStringLiteral("select coalesce(flImprimeCarne, false) as flImprimeCarne,\n"
                                             "       coalesce(flGeraBoleto, false) as flGeraBoleto\n"
                                             "  from cntContrato where idContrato = :id"),
                              nullptr, {{QStringLiteral("id"), idContrato}});
    if (q->isEmpty())
        return;
    // A preview only warns about the earlier print and goes on, where btn2Click stops; it never
    // sets the mark.
    if (q->fieldByName(QStringLiteral("flImprimeCarne")).asBoolean())
        Local->MSG_OK(QStringLiteral("Atenção! Já existe um carnê/boleto impresso para esse contrato."));
    PossuiFatura = imprimeCarneOuBoleto(true, escolheBoleto(q->fieldByName(QStringLiteral("flGeraBoleto")).asBoolean()));
}
