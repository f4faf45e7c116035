#pragma once
#include "admin/alteracoes/frmRelAlteracoesPai.h"

// "Alterações nos Grupos": the operations added to or removed from one group.
class TfrmRelAlteracoesVevev : public TfrmRelAlteracoesPai {
    Q_OBJECT
public:
    explicit TfrmRelAlteracoesVevev(QWidget *parent = nullptr);
    QComboBox *cmbVevev;
};
