#pragma once
#include "core/frmCad_SPMestreDetalhe.h"

// Service groups, with a page that assigns services to a group: ticked services move into the chosen
// group when "Gravar" is pressed (a service leaves a group only by being ticked under another).
class TfrmCadVevevServico : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadVevevServico(QWidget *parent = nullptr);

    QLineEdit *edtNmVevevServico;
    QCheckBox *chkAtivo;
    QWidget *tbsServicos;
    QListWidget *lstGrupos, *lstServicos;
    QCheckBox *chkMarcarTodos, *chkExibirTodos;
    QPushButton *btnGravarServicos;
    int idVevev = 0;   // the group whose members are shown

    void MontaListaGrupos();
    void MontaServicosDoVevev();

public slots:
    void lstGruposClick();
    void chkMarcarTodosClick();
    void btnGravarServicosClick();
};
