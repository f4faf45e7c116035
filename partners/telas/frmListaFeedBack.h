#pragma once
// "Lista Feedback": the logged user's unread partner feedback, one line per subject; the context menu
// marks a feedback read with its treatment text.
#include "core/frmSimples.h"

class QAction;
class QLabel;
class QMenu;
class QTreeWidget;

class TfrmListaFeedBack : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmListaFeedBack(QWidget *parent = nullptr);

    QLabel *lblBanner;
    QTreeWidget *lsvFeedBack;
    QMenu *PopupMenu1;
    QAction *MarcarComoLida1;

    void Listagem();

public slots:
    void MarcarComoLida1Click();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
