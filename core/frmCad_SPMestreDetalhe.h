#pragma once
#include "core/frmCad_SP.h"

// Registration window for a master record that owns lists of children. The data page holds pgcDados:
// its first QtdAbasFixas pages carry the master's fields, the pages after them the detail lists.
// While a master is included or altered the fixed pages are editable and the detail pages hidden;
// otherwise the master is read-only and the detail pages are shown, so children are only edited
// for a saved master. Everything else is the list-and-data protocol of TfrmCad_SP.
class TfrmCad_SPMestreDetalhe : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCad_SPMestreDetalhe(QWidget *parent = nullptr);

    QTabWidget *pgcDados;
    QWidget *tbsPrincipal;   // first fixed page: the descendant gives it a caption and fields
    int QtdAbasFixas = 1;

    // Fixed pages editable and detail tabs hidden, or master read-only and detail tabs shown.
    void AbasFixasEditaveis(bool editaveis);
    // The next (1) or previous (-1) page of pgcDados that is shown, round the end.
    void MudaPaginaDosDados(int passo);

public slots:
    void tbtCancelaClick() override;

protected:
    void DadosEditaveis(bool editaveis) override;
    void PaginaInicialDosDados() override;
    bool DadosRecebemFoco() const override;
    QWidget *PaginaDosCampos() override { return tbsPrincipal; }
    void AposExecutarGravacao() override;
};
