/*
 * Lays out a window of one text and one button, and on show loads the credentials of
 * FilialCatalogo() into LojaR, LoginR and SenhaR, which a derived window's action can then use.
 */
#include "counterline/telas/JanelaDoProvedorRV.h"

#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"
#include "counterline/recargas/LancamentosRV.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace recargas;

TJanelaDoProvedorRV::TJanelaDoProvedorRV(QWidget *parent, const QString &nome, const QString &titulo, int tag,
                                         const QString &texto, BotaoDaLinha botao)
    : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(nome, titulo, QSize(420, 140));
    SetTag(this, tag);
    auto *l = new QLabel(texto, this);
    l->setWordWrap(true);
    v->addWidget(l);
    v->addStretch();
    botao.membro = &btnAcao;
    // The lambda takes the old callback out of botao.clique before the assignment overwrites it,
    // so the wrapper runs the caller's action and not itself.
    botao.clique = [this, acao = std::move(botao.clique)] { ExecutaAcao(acao); };
    v->addLayout(LinhaDeFecho(this, {botao}));
}

void TJanelaDoProvedorRV::FormShow()
{
    TfrmSimples::FormShow();
    ExecutaAcao([this] {
        const CredencialRV cr = LeCredencial(FilialCatalogo());
        LojaR = cr.nmLojaRV;
        LoginR = cr.clientId;
        SenhaR = cr.clientSecret;
    });
}
