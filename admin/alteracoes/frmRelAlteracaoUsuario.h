#pragma once
#include "admin/alteracoes/frmRelAlteracoesPai.h"

// "Alterações nos Usuários": the groups added to or removed from one active user.
class TfrmRelAlteracaoUsuario : public TfrmRelAlteracoesPai {
    Q_OBJECT
public:
    explicit TfrmRelAlteracaoUsuario(QWidget *parent = nullptr);
    QComboBox *cmbUsuario;
};
