/*
 * Moves values between widgets and plain variants, choosing the widget access by the field's tipo.
 * The casts depend on that tipo, so a field must be declared with the widget class its tipo names.
 * TCamposLigados calls these functions for each declared field to load, copy, clear, open and
 * compare a whole screen.
 */
#include "core/ui/CamposLigados.h"
#include "core/ui/Listas.h"
#include "core/util/FormatosBR.h"
#include "core/util/Validadores.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QMetaProperty>

namespace ui {

namespace {

QLineEdit *edicao(const CampoLigado &c) { return qobject_cast<QLineEdit *>(c.widget); }

// The widget's user property (a spin box's value, a radio group's position).
QMetaProperty propriedade(const QWidget *w) { return w->metaObject()->userProperty(); }

QString textoDeData(const QVariant &v, const QString &formato)
{
    // A null or unreadable date leaves the edit blank.
    const QDateTime dt = v.toDateTime();
    return dt.isValid() ? dt.toString(formato) : QString();
}

} // namespace

QVariant ValorDoCampo(const CampoLigado &c)
{
    switch (c.tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Documento:
    case TipoCampo::Data:
    case TipoCampo::Hora:
        return edicao(c)->text();
    case TipoCampo::Dinheiro:
        return util::ConverteStrToFloat(edicao(c)->text());
    case TipoCampo::Marca:
        return qobject_cast<QCheckBox *>(c.widget)->isChecked();
    case TipoCampo::Numero:
        // Going through the user property lets a spin box and a radio group share this case
        // without naming their classes.
        return propriedade(c.widget).read(c.widget).toInt();
    case TipoCampo::Lista:
        return CbbChave(qobject_cast<QComboBox *>(c.widget));
    case TipoCampo::Escolhido:
        return c.chave ? *c.chave : 0;
    case TipoCampo::Area:
        break;
    }
    return {};
}

// Two values that mean the same to the user must compare equal here, or Alterados would list a
// field nobody changed.
QVariant ValorComparado(const CampoLigado &c)
{
    if (c.tipo == TipoCampo::Lista && c.comparaTexto)
        return qobject_cast<QComboBox *>(c.widget)->currentText();
    // Several fields may share one radio group, each with its own opcao. Moving from position 2 to
    // 1 turns the field with opcao 2 from true to false and the one with opcao 1 from false to
    // true, so both captions are reported.
    if (c.tipo == TipoCampo::Numero && c.opcao >= 0)
        return ValorDoCampo(c).toInt() == c.opcao;
    // Negative keys and 0 both mean nothing picked, so going from -1 to 0 is no change.
    if (c.tipo == TipoCampo::Escolhido)
        return qMax(ValorDoCampo(c).toInt(), 0);
    return ValorDoCampo(c);
}

void MostraValor(const CampoLigado &c, const QVariant &valor, const QVariant &chave)
{
    switch (c.tipo) {
    case TipoCampo::Texto:
        edicao(c)->setText(valor.toString().trimmed());
        break;
    case TipoCampo::Documento:
        edicao(c)->setText(formatos::CPF(valor.toString().trimmed()));
        break;
    case TipoCampo::Data:
        edicao(c)->setText(textoDeData(valor, QStringLiteral("dd/MM/yyyy")));
        break;
    case TipoCampo::Hora:
        edicao(c)->setText(textoDeData(valor, QStringLiteral("HH:mm")));
        break;
    case TipoCampo::Dinheiro:
        // A null amount shows blank, which keeps it distinct from a stored zero.
        edicao(c)->setText(valor.isNull() ? QString() : formatos::formataNumero(QStringLiteral("%.2n"), valor.toDouble()));
        break;
    case TipoCampo::Marca:
        qobject_cast<QCheckBox *>(c.widget)->setChecked(valor.toBool());
        break;
    case TipoCampo::Numero:
        propriedade(c.widget).write(c.widget, valor.toInt());
        break;
    case TipoCampo::Lista:
        PosicionaCbb(qobject_cast<QComboBox *>(c.widget), valor.toInt());
        break;
    case TipoCampo::Escolhido:
        // The key is stored before the text, so a slot run by the text change already reads the
        // new key.
        if (c.chave)
            *c.chave = chave.toInt();
        edicao(c)->setText(valor.toString().trimmed());
        break;
    case TipoCampo::Area:
        break;
    }
}

void LimpaCampo(const CampoLigado &c)
{
    switch (c.tipo) {
    case TipoCampo::Marca:
        qobject_cast<QCheckBox *>(c.widget)->setChecked(false);
        break;
    case TipoCampo::Numero:
        propriedade(c.widget).write(c.widget, 0);
        break;
    case TipoCampo::Lista: {
        auto *cbb = qobject_cast<QComboBox *>(c.widget);
        // An empty list has no entry 0, so it gets -1, meaning no selection.
        cbb->setCurrentIndex(cbb->count() > 0 ? 0 : -1);
        break;
    }
    case TipoCampo::Escolhido:
        if (c.chave)
            *c.chave = 0;
        edicao(c)->clear();
        break;
    case TipoCampo::Area:
        break;
    // The remaining kinds all live in a QLineEdit. A new kind on another widget needs its own
    // case, since edicao() would give null for it.
    default:
        edicao(c)->clear();
    }
}

void HabilitaCampo(const CampoLigado &c, bool on)
{
    c.widget->setEnabled(on);
    for (QWidget *w : c.junto) {
        if (c.tipo == TipoCampo::Escolhido)
            w->setVisible(on);
        else
            w->setEnabled(on);
    }
    // Must follow setEnabled, because the color is chosen from the enabled state.
    if (c.tipo != TipoCampo::Area)
        CorDoCampo(c.widget);
}

void CorDoCampo(QWidget *w)
{
    QPalette p = w->palette();
    // Doubling the brightness caps at full value, so a window grey of 240 becomes white. A closed
    // field takes the button color instead.
    p.setColor(QPalette::Base, w->isEnabled() ? p.color(QPalette::Active, QPalette::Window).lighter(200)
                                              : p.color(QPalette::Button));
    w->setPalette(p);
}

// Read-only is separate from enabled, so a later HabilitaCampo(c, true) still leaves the text
// untypable. Widgets of other classes are left unchanged.
void FixaCampo(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setReadOnly(true);
    else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
        s->setReadOnly(true);
}

} // namespace ui
