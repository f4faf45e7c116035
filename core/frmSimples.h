#pragma once
#include "core/ui/WidgetsQt.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QMdiSubWindow;
class QVBoxLayout;

// What happens to a window when it closes (set by FormClose).
enum TCloseAction { caNone = 0, caHide = 1, caFree = 2, caMinimize = 3 };

// Root of the program's dialogs and screens. It sees every key before its controls (FormKeyDown),
// lifts the command time-out of its queries when shown, and frees itself when closed as an MDI child.
// A descendant's FormShow / FormClose / FormKeyDown replaces the base one and calls it first when it
// wants the base effect.
class TfrmSimples : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSimples(QWidget *parent = nullptr);
    ~TfrmSimples() override;

    // Report previews opened from this window: no editing of the report, no edit button.
    bool PreviewPermiteEdicao = true;
    bool PreviewBotaoEditar = true;
    // Esc closes the window with Cancel after the key handler had its say (unless it consumed the key).
    bool FechaComEsc = false;

    // The MDI frame around this window, when it lives inside the main window.
    QMdiSubWindow *JanelaMdi() const;
    bool EhFilhaMdi() const { return JanelaMdi() != nullptr; }

    // Closes the window with a result (1 OK, 2 Cancel): ends a modal loop, closes an MDI frame.
    void Fecha(int resultado);

    void done(int r) override;
    void reject() override;

protected:
    // Runs a screen action (a button's or a menu item's); an error it raises, a procedure's refusal
    // included, is shown in an error box with its message. Whatever the action wrote in its own
    // transaction was taken back by then.
    void ExecutaAcao(const std::function<void()> &acao);
    // The usual start of a dialog: its object name and caption, Esc closes it, its first size (when one
    // is given) and the vertical layout that holds its widgets.
    QVBoxLayout *IniciaDialogo(const QString &nome, const QString &titulo, QSize tamanho = QSize());

    virtual void FormShow();
    virtual void FormClose(TCloseAction &Action);
    // Key is the key code; setting it to 0 consumes the key.
    virtual void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift);

    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const QEvent *m_ultimaTecla = nullptr;
    bool m_mostrada = false;
};
