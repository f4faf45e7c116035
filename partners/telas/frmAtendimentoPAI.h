#pragma once
// The attendant lookups ("Atendimento - ..."): a title, on the left the filters added (the ticked ones are
// what "Limpar Filtros" removes) over the tree of filters to add with a double click, on the right the cards the
// filters find. A lookup gives its texts, fills the tree in MontaFiltros and the cards in MontaLista.
#include "core/frmSimples.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

class TfrmAtendimentoPAI : public TfrmSimples {
    Q_OBJECT
public:
    // What one lookup differs in: its name (object name and settings section), title, list caption and card height.
    struct TTextos {
        const char *nome;          // "frmAtendimentoConveniados"
        QString titulo;            // window title and the caption over the panels
        QString secaoGeometria;    // settings section of the position and panel sizes
        QString rotuloLista;       // caption over the cards
        int alturaCartao;
    };

    TfrmAtendimentoPAI(const TTextos &textos, QWidget *parent);

    QTreeWidget *trvFiltros;
    QListWidget *lsvFiltros, *lsvLista;
    QCheckBox *chbSelecionaTodos;
    QPushButton *btnLimparFiltros;

    virtual void MontaFiltros() = 0;
    virtual void MontaLista() = 0;
    // Adds the tree's child node as a filter (roots add nothing) and rebuilds the list.
    virtual void AdicionaFiltro(QTreeWidgetItem *no);

public slots:
    void chbSelecionaTodosClick();
    void btnLimparFiltrosClick();

protected:
    // The role that holds a filter's field, on the tree's nodes and on the added filters.
    static constexpr int kCampo = Qt::UserRole + 1;

    void FormShow() override;
    void FormClose(TCloseAction &Action) override;

    // The screen's registered metadata (its operation code), the title kept; the first call of a lookup's
    // constructor, where the screen's own class is known.
    void AplicaMetadadosDaConsulta();
    // A bold root of the filter tree.
    QTreeWidgetItem *RaizDeFiltro(const QString &texto);
    // The children of a root from a query of (value, text); the value kept as text or as a whole number.
    void FilhosDaConsulta(QTreeWidgetItem *raiz, const QString &campo, const QString &sql, bool valorInteiro);
    // Adds a filter with its text and value, ticked as "Seleciona Todos" is, and rebuilds the list.
    void AdicionaItemDeFiltro(const QString &texto, const QVariant &valor, const QVariant &campo);

    // The right panel's layout, for what a lookup shows under its cards.
    QVBoxLayout *LayoutDireita = nullptr;

private:
    QString Titulo, SecaoGeometria;
    bool Montado = false;
    QSplitter *divisor = nullptr, *pnlEsquerda = nullptr;
    QWidget *pnlDireita = nullptr;
};
