#pragma once
#include <QLineEdit>

// Common part of the numeric edits: every change of the text is read into the value (a text that is
// no number keeps the last value) and the text rewritten from it; "-" alone is let through while a
// negative number is being typed. Alignment is right by default.
class TEdtNumerico : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setAlignment)
public:
    explicit TEdtNumerico(QWidget *parent = nullptr);
signals:
    void OnChange();
protected:
    // Reads the typed text into the value and returns the text to show.
    virtual QString Normaliza(const QString &texto) = 0;
    // The value as shown on leaving the control.
    virtual QString TextoDoValor() const = 0;
    virtual int CursorApos(const QString &novo, int cursor) const;
    static bool VazioOuNan(const QString &texto);
    void focusOutEvent(QFocusEvent *e) override;
private:
    void Change();
    bool m_ajustando = false;
};
