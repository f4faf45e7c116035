#pragma once
#include "core/frmSimples.h"

#include <QIcon>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace cashdesk {

// "Calendário Atendimento Ótica": the optical attendances of a month, by agency and status.
class TfrmCalendarioOtica : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmCalendarioOtica(QWidget *parent = nullptr);

    QComboBox *cbbAgencia, *cbbStatus;
    QLineEdit *edtFiltro;
    QPushButton *btnAtualizar;
    QTreeWidget *LSV;
    QList<QIcon> IML;

    // The image of a status (-1: none).
    static int ImagemDoStatus(int idStatusCalendario);
    // The role under which each row keeps its image index.
    static constexpr int PapelImagem = Qt::UserRole + 1;

    void btnAtualizarClick();
    void MontaLista();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace cashdesk
