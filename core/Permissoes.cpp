#include "core/Geral.h"
#include "core/DM.h"
#include "core/Tag.h"

#include <QAction>
#include <QWidget>

void TGeral::SelecionaOperacoes()
{
    if (idUsuario <= 0)
        return;
    db::Query &q = DM->qryPermissoes;
    q.close();
    q.setSQL(QStringLiteral(
        " select O.cdOperacao, G.flExclusao"
        " from segUsuario U"
        " join segUsuarioVevev UG on UG.idPessoa = U.idPessoa"
        " join segVevev G on UG.idVevev = G.idVevev"
        " join segOperacaoVevev OG on OG.idVevev = G.idVevev"
        " join segOperacao O on OG.idOperacao = O.idOperacao"
        " where U.idPessoa = :idUsuario"));
    q.bind(QStringLiteral("idUsuario"), idUsuario);
    q.open();
    Permissoes.clear();
    Negacoes.clear();
    for (q.first(); !q.eof(); q.next()) {
        const QString cd = QString::number(q.fieldByName(QStringLiteral("cdOperacao")).asLargeInt());
        // A Null kind reads as 0 and grants; kinds other than 0 and 1 contribute nothing.
        const int fl = q.fieldByName(QStringLiteral("flExclusao")).asInteger();
        if (fl == 0)
            Permissoes << cd;
        else if (fl == 1)
            Negacoes << cd;
    }
}

void TGeral::DesabilitaOperacoes(QWidget *Form, bool SoComCodigo)
{
    if (!Form)
        return;
    const auto actions = Form->findChildren<QAction *>();
    const auto widgets = Form->findChildren<QWidget *>();
    // Everything that carries a code starts locked; the grants below open it again.
    for (QAction *a : actions)
        if (Tag(a) != 0)
            a->setEnabled(false);
    for (QWidget *w : widgets)
        if (Tag(w) != 0)
            w->setEnabled(false);
    if (idUsuario == 0)
        return;
    auto allowed = [this](int tag) {
        if (tag == 0)
            return true;
        const QString t = QString::number(tag);
        return Permissoes.contains(t) && !Negacoes.contains(t);
    };
    // Grant pass: untagged items and controls end enabled too, as forms have always relied on,
    // unless only the coded ones are asked for.
    for (QAction *a : actions)
        if (!SoComCodigo || Tag(a) != 0)
            a->setEnabled(allowed(Tag(a)));
    for (QWidget *w : widgets)
        if (!SoComCodigo || Tag(w) != 0)
            w->setEnabled(allowed(Tag(w)));
}
