/*
 * Builds the widgets and texts used by the top-up windows. Each Monta creates its widgets under
 * the caller's window or group and returns a plain struct of pointers to them, so copying the
 * struct copies no widget. A totals panel is built once by Monta and then refilled through Mostra,
 * which formats every amount with ReaisRecarga. The launch picker runs its own modal dialog and
 * hands back just an id, with 0 standing for no choice.
 */
#include "counterline/telas/PecasRecarga.h"

#include "core/ui/ExibicaoModal.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"
#include "core/util/Validadores.h"
#include "counterline/telas/frmDialogosRecarga.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace recargas {

// The group gets dono as its parent but is not added to any layout of dono, so the caller has to
// place it.
PainelTotaisRecarga PainelTotaisRecarga::Monta(QWidget *dono, bool comOutros)
{
    PainelTotaisRecarga p;
    p.grupo = new QGroupBox(QStringLiteral("Total Lançamentos"), dono);
    auto *tg = new QGridLayout(p.grupo);
    int linha = 0;
    // Caption and value share a row, and linha, captured by reference, moves on once the value is
    // placed. The total therefore lands on row 5 with OUTROS and on row 4 without it, and the note
    // takes the row after.
    auto total = [&](const QString &legenda, const char *nome) {
        tg->addWidget(new QLabel(legenda, p.grupo), linha, 0);
        auto *l = Nomeado<QLabel>(p.grupo, nome, QStringLiteral("R$ 0,00"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tg->addWidget(l, linha++, 1);
        return l;
    };
    p.oi = total(QStringLiteral("OI: "), "lblOI");
    p.tim = total(QStringLiteral("TIM: "), "lblTIM");
    p.claro = total(QStringLiteral("CLARO: "), "lblCLARO");
    p.vivo = total(QStringLiteral("VIVO: "), "lblVIVO");
    // When not asked for, outros stays null, and Mostra relies on that to skip it.
    if (comOutros)
        p.outros = total(QStringLiteral("OUTROS:"), "lblOUTROS");
    p.total = total(QStringLiteral("Total: "), "lblTotal");
    auto *obs = new QLabel(QStringLiteral("Obs.: Lançamentos Sem Boletos Gerados e lançados pelo Usuário Logado"), p.grupo);
    obs->setWordWrap(true);
    tg->addWidget(obs, linha, 0, 1, 2);
    return p;
}

void PainelTotaisRecarga::Mostra(const TotaisRV &t) const
{
    oi->setText(ReaisRecarga(t.oi));
    tim->setText(ReaisRecarga(t.tim));
    claro->setText(ReaisRecarga(t.claro));
    vivo->setText(ReaisRecarga(t.vivo));
    if (outros)
        outros->setText(ReaisRecarga(t.outros));
    // Shown as it comes in t; it is not summed from the lines above, so it need not match them
    // when OUTROS is hidden.
    total->setText(ReaisRecarga(t.total));
}

CamposVendaRecarga CamposVendaRecarga::Monta(QGroupBox *venda, QGridLayout *g)
{
    CamposVendaRecarga c;
    c.cbbOperadora = Nomeado<QComboBox>(venda, "cbbOperadora");
    c.cbbValor = Nomeado<QComboBox>(venda, "cbbValor");
    g->addWidget(new QLabel(QStringLiteral("Operadora"), venda), 0, 0);
    g->addWidget(c.cbbOperadora, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor"), venda), 1, 0);
    g->addWidget(c.cbbValor, 1, 1);
    c.rgTipo = Nomeado<QGroupBox>(venda, "rgTipo", QStringLiteral("Informar Por"));
    auto *rh = new QHBoxLayout(c.rgTipo);
    c.rbCodigo = Nomeado<QRadioButton>(c.rgTipo, "rbCodigo", QStringLiteral("CÓDIGO"));
    c.rbCPF = Nomeado<QRadioButton>(c.rgTipo, "rbCPF", QStringLiteral("CPF"));
    rh->addWidget(c.rbCodigo);
    rh->addWidget(c.rbCPF);
    // Radio buttons under one parent exclude each other, so checking one here means a choice is
    // set from the start.
    c.rbCodigo->setChecked(true);
    // Spans both columns, which leaves row 3 as the first free row of g for the caller.
    g->addWidget(c.rgTipo, 2, 0, 1, 2);
    c.lblDescricao = Nomeado<QLabel>(venda, "lblDescricao", QStringLiteral("Telefone"));
    c.edtNumero = Nomeado<QLineEdit>(venda, "edtNumero");
    return c;
}

QPushButton *BotaoLinkRecarga(QWidget *dono, const char *nome, const QString &texto)
{
    auto *b = Nomeado<QPushButton>(dono, nome, texto);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The panel's starting text "R$ 0,00" is a separate literal in Monta, so a change of prefix has to
// be made there too.
QString ReaisRecarga(const util::Dinheiro &d)
{
    return QStringLiteral("R$ ") + d.formatado();
}

int EscolheLancamentoDoDia(QWidget *dono, const QString &acao)
{
    auto *dlg = new TfrmStatusRecargas(dono);
    dlg->btnAcao->setText(acao);
    const int r = ExibeModal(dlg);
    // Read before the delete, because the choice is held by the dialog.
    const int id = dlg->idLancamentoEscolhido();
    delete dlg;
    // Both conditions must hold: mrOk with id 57 returns 57, while any other result with 57
    // selected, or mrOk with no positive id, returns 0.
    return r == mrOk && id > 0 ? id : 0;
}

// Only the text is produced here; showing it and closing the window are left to the caller.
QString AvisoSemLojaRV()
{
    return QStringLiteral("A Tela de Recargas Será Fechada Logo Após Clicar em OK!\n"
                          "As Recargas Serão Feitas Agora pelo ' Recargas RedeTrel'. Acesse o Menu do mesmo. !");
}

QString AvisoSemUnidade()
{
    return QStringLiteral("A Tela de Recargas Será Fechada Logo Após Clicar em OK!\n"
                          "O Seu Login NÃO possui Unidade de Negócio Vinculada!\n"
                          "Entre em Contato com a Qor e Informe a Mensagem Acima");
}

} // namespace recargas
