#pragma once
// The after-sales scripts ("Cadastro de Script  Pós-Venda"): a name and a deactivation flag, the branches
// that use the script, the message of each of its topics and the titles the call shows for its topics.
// The detail pages write at once, each button click in its own transaction.
#include "core/frmCad_SPMestreDetalhe.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfrmCadScriptPosVenda : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadScriptPosVenda(QWidget *parent = nullptr);

    QLineEdit *edtNome;
    QCheckBox *chkDesativado;

    QWidget *tbsFiliais, *tbsMensagens, *tbsTopicos;
    QTreeWidget *lsvFiliais, *lsvMensagem, *lvTituloTopico;
    QPushButton *btnAdicionarFilial, *btnRemoverFilial, *btnAdicionarMensagem, *btnRemoverMensagem, *btnEditarTopico;
    QCheckBox *chkMarcarFiliais;

    // Asks the topic's new title (the current one given); false when cancelled.
    std::function<bool(QString &titulo)> PedeTitulo;

    void MontaFiliais();
    void MontaMensagens();
    void MontaTopicos();

public slots:
    void btnAdicionarFilialClick();
    void btnRemoverFilialClick();
    void btnAdicionarMensagemClick();
    void btnRemoverMensagemClick();
    void btnEditarTopicoClick();

protected:
    QString FiltroFixo(QVariantMap &) override;
};
