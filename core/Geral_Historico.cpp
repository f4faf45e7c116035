// Change history of a screen: which described fields the user changed, as one sentence.
#include "core/Geral.h"
#include "core/uClasses.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <stdexcept>

namespace {
const QString kErroCaptura =
    QStringLiteral("Verifique se está sendo atribuido o dicionário de mensagens ao mostrar o formulário.");

// The control kinds that take part, by exact class (descendant classes do not).
bool participa(const QObject *o)
{
    // A new input class must be listed here and be readable by RetornaValorDoComponente, or
    // GravaInformacoesJanela passes it over.
    static const QStringList classes = {
        QStringLiteral("QLineEdit"), QStringLiteral("TIntegerEdt"), QStringLiteral("TFloatEdt"),
        QStringLiteral("QComboBox"), QStringLiteral("QPlainTextEdit"), QStringLiteral("QTextEdit"),
        QStringLiteral("QGroupBox"), QStringLiteral("QCheckBox")};
    return classes.contains(QLatin1String(o->metaObject()->className()));
}

QWidget *componente(QWidget *Janela, const QString &nome)
{
    // The search covers nested children too. A missing name throws: the capture methods turn that
    // into a message, but MontaDescricaoAlteracao lets it reach its caller.
    QWidget *w = Janela->findChild<QWidget *>(nome);
    if (!w)
        throw std::runtime_error(QStringLiteral("O componente %1 não existe na janela.").arg(nome).toStdString());
    return w;
}

QString valorDe(TGeral *g, QWidget *w)
{
    // The returned flag is ignored, so an unsupported control reads as empty both before and after
    // and never counts as changed.
    QString v;
    g->RetornaValorDoComponente(w, v);
    return v;
}
}

// Values are trimmed, so added outer spaces alone are not a change. For an unsupported control it
// returns false and leaves Resultado untouched.
bool TGeral::RetornaValorDoComponente(const QObject *Componente, QString &Resultado)
{
    if (auto *e = qobject_cast<const QLineEdit *>(Componente)) {
        // A masked edit gives its text as shown.
        Resultado = (e->inputMask().isEmpty() ? e->text() : e->displayText()).trimmed();
    } else if (auto *c = qobject_cast<const QComboBox *>(Componente)) {
        Resultado = c->currentText().trimmed();
    } else if (auto *m = qobject_cast<const QPlainTextEdit *>(Componente)) {
        Resultado = m->toPlainText().trimmed();
    } else if (auto *t = qobject_cast<const QTextEdit *>(Componente)) {
        Resultado = t->toPlainText().trimmed();
    } else if (auto *g = qobject_cast<const QGroupBox *>(Componente)) {
        // A radio group: the selected option's text; none selected gives an empty text.
        Resultado.clear();
        // Only direct children are read, so options of a nested group do not mix in. The shortcut
        // mark is removed: "&Sim" gives "Sim".
        for (const QRadioButton *r : g->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            if (r->isChecked())
                Resultado = r->text().remove(QLatin1Char('&')).trimmed();
    } else if (auto *k = qobject_cast<const QCheckBox *>(Componente)) {
        Resultado = k->isChecked() ? QStringLiteral("Marcado") : QStringLiteral("Desmarcado");
    } else {
        return false;
    }
    return true;
}

// The tooltip doubles as the field's description, so a control without one is not tracked. Lista
// is appended to, not cleared; start from an empty list for a fresh snapshot.
void TGeral::GravaInformacoesJanela(QWidget *Janela, QList<THistoricoAlteracaoTela> &Lista)
{
    try {
        for (QWidget *w : Janela->findChildren<QWidget *>()) {
            if (!participa(w) || w->toolTip().isEmpty())
                continue;
            THistoricoAlteracaoTela h;
            // MontaDescricaoAlteracao finds the control again by this name, so it must be unique
            // within the window.
            h.Name = w->objectName();
            h.Historico = w->toolTip();
            h.ValorAnterior = valorDe(this, w);
            Lista.append(h);
        }
    } catch (const std::exception &) {
        MSG_OK(kErroCaptura, true);
    }
}

void TGeral::GravaInformacoesAtuais(QWidget *Janela)
{
    // Clearing first keeps values of an earlier screen out of the comparison, even when this
    // capture fails.
    diHistoricoAtual.clear();
    try {
        // Thrown only to reach the handler below, which shows the same message as for a missing
        // control. diHistoricoMensagem must therefore be filled, keyed by control name, before
        // this call.
        if (diHistoricoMensagem.isEmpty())
            throw std::runtime_error("sem dicionário");
        for (auto it = diHistoricoMensagem.cbegin(); it != diHistoricoMensagem.cend(); ++it)
            diHistoricoAtual.insert(it.key(), valorDe(this, componente(Janela, it.key())));
    } catch (const std::exception &) {
        MSG_OK(kErroCaptura, true);
    }
}

QString TGeral::MontaDescricaoAlteracao(QWidget *Janela, bool De, bool Para, const QList<THistoricoAlteracaoTela> *Lista)
{
    QString d;
    // With both flags, "Telefone" going from 10 to 20 adds "Telefone de: 10 para: 20. "; with
    // neither, only the description and the full stop.
    auto descreve = [&](const QString &descricao, const QString &antes, const QString &agora) {
        if (antes == agora)
            return;
        d += descricao;
        if (De)
            d += QStringLiteral(" de: ") + antes;
        if (Para)
            d += QStringLiteral(" para: ") + agora;
        d += QStringLiteral(". ");
    };
    // A given Lista supplies both descriptions and old values. Otherwise the old values come from
    // GravaInformacoesAtuais, which must have run on the same window, and the descriptions from
    // diHistoricoMensagem.
    if (Lista) {
        for (const THistoricoAlteracaoTela &h : *Lista)
            descreve(h.Historico, h.ValorAnterior, valorDe(this, componente(Janela, h.Name)));
    } else {
        for (auto it = diHistoricoAtual.cbegin(); it != diHistoricoAtual.cend(); ++it)
            descreve(diHistoricoMensagem.value(it.key()), it.value(), valorDe(this, componente(Janela, it.key())));
    }
    // An empty snapshot ends here too, with the same sentence as a screen where nothing changed.
    if (d.isEmpty())
        return QStringLiteral("Não foram detectadas informações alteradas.");
    return QStringLiteral("Alterações: ") + d;
}
