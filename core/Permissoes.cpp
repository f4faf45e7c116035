#include "core/Geral.h"
#include "core/DM.h"
#include "core/ui/Tag.h"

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

namespace {

// A coded action the user may not run tells why in its hint: the code it needs. Its own hint comes back
// once it is allowed.
void DicaDaPermissao(QAction *a, bool permitido, bool negado)
{
    static const char *const kDica = "qvDicaPropria";
    if (!a->property(kDica).isValid())
        a->setProperty(kDica, a->toolTip() == QString(a->text()).remove(QLatin1Char('&')) ? QString() : a->toolTip());
    if (permitido) {
        a->setToolTip(a->property(kDica).toString());
        return;
    }
    a->setToolTip(negado ? QStringLiteral("Sem permissão: o código de operação %1 está negado ao seu usuário.").arg(Tag(a))
                         : QStringLiteral("Sem permissão: seu usuário não tem o código de operação %1.").arg(Tag(a)));
}

} // namespace

void TGeral::DesabilitaOperacoes(QWidget *Form, bool SoComCodigo)
{
    if (!Form)
        return;
    const auto actions = Form->findChildren<QAction *>();
    const auto widgets = Form->findChildren<QWidget *>();
    auto negado = [this](int tag) { return tag != 0 && Negacoes.contains(QString::number(tag)); };
    auto allowed = [this, negado](int tag) {
        if (tag == 0)
            return true;
        return idUsuario != 0 && Permissoes.contains(QString::number(tag)) && !negado(tag);
    };
    // Everything that carries a code starts locked; the grants below open it again.
    for (QAction *a : actions)
        if (Tag(a) != 0) {
            a->setEnabled(false);
            DicaDaPermissao(a, allowed(Tag(a)), negado(Tag(a)));
        }
    for (QWidget *w : widgets)
        if (Tag(w) != 0)
            w->setEnabled(false);
    if (idUsuario == 0)
        return;
    // Grant pass: untagged items and controls end enabled too, as forms have always relied on,
    // unless only the coded ones are asked for.
    for (QAction *a : actions)
        if (!SoComCodigo || Tag(a) != 0)
            a->setEnabled(allowed(Tag(a)));
    for (QWidget *w : widgets)
        if (!SoComCodigo || Tag(w) != 0)
            w->setEnabled(allowed(Tag(w)));
}
