/*
 * Builds the body shared by the authentication dialogs and runs such a dialog twice for one line
 * of text. MontaAutenticacao returns the widgets it made, and AutenticaDuasVezes reads the port
 * from them and rewrites their messages, so both need the same dialog, and the pieces are usable
 * only while it lives. The two halves meet in the result code 1, with which the button closes the
 * dialog and without which nothing is printed.
 */
#include "cashdesk/telas/MolduraAutenticacao.h"

#include "cashdesk/autenticacao/Autenticacao.h"
#include "core/ServicosPrograma.h"
#include "core/frmSimples.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace cashdesk {

namespace {

QLabel *RotuloNomeado(QWidget *pai, const QString &nome, const QString &texto = QString())
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

} // namespace

PecasDaAutenticacao MontaAutenticacao(TfrmSimples *dlg, QVBoxLayout *v, const QString &primeiraMensagem,
                                      const QList<ValorDaAutenticacao> &valores, int colunas,
                                      const QString &rotuloDaPorta)
{
    PecasDaAutenticacao p;
    auto *topo = new QHBoxLayout;
    auto *icone = new QLabel(dlg);
    icone->setPixmap(dlg->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    topo->addWidget(icone, 0, Qt::AlignTop);
    auto *msgs = new QVBoxLayout;
    p.LblMsg1 = RotuloNomeado(dlg, QStringLiteral("LblMsg1"), primeiraMensagem);
    p.LblMsg2 = RotuloNomeado(dlg, QStringLiteral("LblMsg2"), QStringLiteral("Primeira Autenticação"));
    QFont negrito = p.LblMsg1->font();
    negrito.setBold(true);
    p.LblMsg1->setFont(negrito);
    p.LblMsg2->setFont(negrito);
    msgs->addWidget(p.LblMsg1);
    msgs->addWidget(p.LblMsg2);
    auto *g = new QGridLayout;
    // Each value takes two grid columns, caption and label. With colunas = 2, value 3 goes to row
    // 1, columns 2 and 3. colunas must be at least 1 when there are values, and every
    // rotuloDoValor must point to a live pointer, which receives the new, still empty label.
    for (int i = 0; i < valores.size(); ++i) {
        *valores[i].rotuloDoValor = RotuloNomeado(dlg, valores[i].nome);
        g->addWidget(new QLabel(valores[i].rotulo, dlg), i / colunas, (i % colunas) * 2);
        g->addWidget(*valores[i].rotuloDoValor, i / colunas, (i % colunas) * 2 + 1);
    }
    msgs->addLayout(g);
    p.LblMsg3 = RotuloNomeado(dlg, QStringLiteral("LblMsg3"),
                              QStringLiteral("Insira o documento correspondente e clique em \"Autenticar\"."));
    p.LblMsg4 = RotuloNomeado(dlg, QStringLiteral("LblMsg4"),
                              QStringLiteral("Para imprimir um recibo, clique no botão \"Recibo\"."));
    msgs->addWidget(p.LblMsg3);
    msgs->addWidget(p.LblMsg4);
    topo->addLayout(msgs, 1);
    v->addLayout(topo);

    p.linhaDaPorta = new QHBoxLayout;
    p.linhaDaPorta->addWidget(new QLabel(rotuloDaPorta, dlg));
    p.EdtPorta = new QLineEdit(dlg);
    p.EdtPorta->setObjectName(QStringLiteral("EdtPorta"));
    p.linhaDaPorta->addWidget(p.EdtPorta, 1);
    v->addLayout(p.linhaDaPorta);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    p.BtnOK = new QPushButton(QStringLiteral("&Autenticar"), dlg);
    p.BtnOK->setObjectName(QStringLiteral("BtnOK"));
    p.BtnRecibo = new QPushButton(QStringLiteral("Imprime &Recibo"), dlg);
    p.BtnRecibo->setObjectName(QStringLiteral("BtnRecibo"));
    // In a Qt dialog Enter clicks an auto-default button; switched off, Enter in the port field
    // does not start the printing.
    p.BtnOK->setAutoDefault(false);
    p.BtnRecibo->setAutoDefault(false);
    botoes->addWidget(p.BtnOK);
    botoes->addWidget(p.BtnRecibo);
    v->addLayout(botoes);
    // Only this button is connected here; BtnRecibo is returned without a handler.
    QObject::connect(p.BtnOK, &QPushButton::clicked, dlg, [dlg] { dlg->Fecha(1); });
    return p;
}

void AutenticaDuasVezes(TfrmSimples *dlg, const PecasDaAutenticacao &pecas, const QString &linha,
                        const std::function<void()> &antesDaSegunda)
{
    // Becomes null if the dialog is destroyed while exec runs; the plain dlg pointer would not
    // tell.
    QPointer<TfrmSimples> vivo = dlg;
    auto autentica = [&] {
        // exec runs first and the pointer is tested after it, because the port field and the
        // labels in pecas die with the dialog.
        if (vivo->exec() != 1 || !vivo)
            return false;
        // The port is stored only after the printing returned: an exception leaves the settings as
        // they were and also skips the second authentication.
        ImprimeAutenticacao(pecas.EdtPorta->text(), linha);
        GravaPortaDeImpressao(ConfiguracaoDoPrograma(), pecas.EdtPorta->text());
        return true;
    };
    // The second authentication only after the first was printed.
    if (!autentica())
        return;
    pecas.LblMsg1->setText(QStringLiteral("Segunda Autenticação"));
    pecas.LblMsg2->clear();
    if (antesDaSegunda)
        antesDaSegunda();
    // The same dialog is shown again with the port still typed in. Closing it here without OK
    // leaves just the first authentication printed.
    autentica();
}

} // namespace cashdesk
