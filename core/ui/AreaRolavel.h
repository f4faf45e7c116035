#pragma once
class QWidget;

// Fills `janela` with a frameless scroll area and answers the widget inside it, on which the screen lays
// out its controls: a form taller or wider than a notebook's screen scrolls instead of running off it.
QWidget *AreaRolavel(QWidget *janela);

// Puts `parte` in a frameless scroll area in its place in its parent's layout: a part taller than a
// notebook's screen scrolls while the rest of the window stays in view. Answers the scroll area.
QWidget *RolaNoLugar(QWidget *parte);
