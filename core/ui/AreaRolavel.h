#pragma once
class QWidget;

// Fills `janela` with a frameless scroll area and answers the widget inside it, on which the screen lays
// out its controls: a form taller or wider than a notebook's screen scrolls instead of running off it.
QWidget *AreaRolavel(QWidget *janela);
