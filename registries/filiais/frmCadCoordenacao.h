#pragma once
#include "core/frmCad_SP.h"

class QLineEdit;

// Registry of the administrative coordinations (name and coordinator's name).
class TfrmCadCoordenacao : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadCoordenacao(QWidget *parent = nullptr);
    QLineEdit *edtNmCoordenacao, *edtNmCoordenador;
    void MontaQry(bool PreencherCampos) override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;
public slots:
    void tbtGravaClick() override;
private:
    void parametros(db::StoredProc &sp);
};
