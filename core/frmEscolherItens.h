#pragma once
#include "core/frmSimples.h"
#include "core/db/Query.h"

// Chooses rows of a SELECT in a list: several by check boxes or one by selection.
// Opened through TGeral::EscolherItensDoListView.
class TfrmEscolherItens : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEscolherItens(QWidget *parent = nullptr);

    QLabel *lblTitulo;
    QTreeWidget *lsvItens;
    QCheckBox *chbMarcarTodos;
    QPushButton *btnOK;
    db::Query qryAux;

    bool ExibirCheckboxes = true;

    void DefineColunas(const QStringList &Colunas, const QList<int> &Larguras);
    // First column the key, second the item's text, the rest its further columns.
    void Carrega(const QString &Select, const QVariantMap &Params = {});
    QList<QPair<QString, int>> Escolhidos() const;

public slots:
    void chbMarcarTodosClick();
    void lsvItensEnter();
    void btnOKClick();

protected:
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
