#pragma once
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

class TfrmAcervo;

// "Lista Filiais - Acervo": the branches the user may see, marked when they have pictures; a double click
// opens the branch's collection.
class TfrmFiliailAcervo : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmFiliailAcervo(QWidget *parent = nullptr);

    QComboBox *cbbFiltro;     // "Nome da Filial", "CNPJ"
    QLineEdit *edtFiltro;
    QToolButton *btnPesquisar;
    QTreeWidget *lsvFiliais;  // name, CNPJ; data: idFilial (UserRole), has pictures (UserRole + 1)

    void MontaLista(bool pesquisa = false);
    void Pesquisa();
    void AbreAcervo();
    // How the collection is shown (modally by default; tests replace it).
    std::function<void(TfrmAcervo *)> MostraAcervo;

protected:
    void FormShow() override;
};
