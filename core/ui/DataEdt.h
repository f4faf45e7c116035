#pragma once
#include <QDate>
#include <QLineEdit>

// Edit of a date typed as dd/mm/yyyy behind an input mask. Empty while no digit is typed; a typed
// text that is no calendar date (31/02, a missing year) is neither empty nor valid.
class TDataEdt : public QLineEdit {
    Q_OBJECT
public:
    explicit TDataEdt(QWidget *parent = nullptr);

    bool Vazia() const;
    QDate Data() const;          // null when empty or invalid
    bool Valida() const { return Vazia() || Data().isValid(); }
    void setData(const QDate &data);   // a null date empties the edit
};
