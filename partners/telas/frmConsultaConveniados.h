#pragma once
// "Consulta de Conveniados": filters moved from the city, speciality and service lists into the added
// filters and back; the partners found are listed again after every move.
#include "core/frmSimples.h"

class QLabel;
class QRect;
class QListWidget;
class QListWidgetItem;
class QWidget;

class TfrmConsultaConveniados : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmConsultaConveniados(QWidget *parent = nullptr);

    QListWidget *lsvFiltros, *lsvCidade, *lsvEspecialidade, *lsvServico, *ListView1;
    QWidget *pnlFiltros;

    // Moves the item of a source list into the filters, or a filter back to its list; then searches.
    void MoveParaFiltros(QListWidget *origem, QListWidgetItem *it);
    void MoveDeVolta(QListWidgetItem *it);
    void AjustaAlturaFiltros();
    void Busca();
    // Where the icon of a row is drawn, in the list's viewport.
    QRect RetanguloDoIcone(QListWidget *lista, QListWidgetItem *it) const;

protected:
    void FormShow() override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void MontaListaCidades();
    void MontaListaEspecialidades();
    void MontaListaServicos();
    QLabel *lblFiltros = nullptr;
    bool Montado = false;
};
