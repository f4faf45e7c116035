#pragma once
// "Gerenciamento de Documentos": the documents the archive expects, with their state; archiving a pending
// one, its box, its scans (reconciled on close), undoing an archiving, and (back office only) the request.
#include "documents/archive/GerenciamentoDocumentos.h"
#include "core/frmImpPAI.h"
#include "core/ui/LeituraEmPaginas.h"

#include <QAbstractTableModel>
#include <functional>

class QComboBox;
class QLineEdit;
class QToolButton;
class TDataEdt;
class QListWidget;
class QPushButton;
class QTreeView;

namespace arquivo {
// The list's rows as the grid shows them, read from the server as the grid is scrolled: it holds the rows
// shown so far and asks for the next page (canFetchMore / fetchMore) when the grid reaches its end, each page
// following the last row held in the list's order, so no cursor stays open between them. A row's texts are
// made only when the grid asks for them (the rows it paints).
class ModeloGerenciamento : public QAbstractTableModel, public ui::LeituraEmPaginas {
public:
    ModeloGerenciamento(const QStringList &titulos, QObject *pai);
    // The list for these filters and user, from its first page on; the earlier rows go.
    void Abre(const TFiltroGerenciamento &f, int idUsuario);
    const TLinhaGerenciamento &Linha(int row) const { return m_linhas.at(row); }

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override;
    QVariant data(const QModelIndex &i, int papel) const override;
    bool canFetchMore(const QModelIndex &pai) const override;
    void fetchMore(const QModelIndex &pai) override;

private:
    void lePagina();

    QList<TLinhaGerenciamento> m_linhas;
    QStringList m_titulos;
    TFiltroGerenciamento m_filtro;
    int m_idUsuario = 0;
};
} // namespace arquivo

class TfrmGerenciamentoDeDocumentos : public TfrmImpPAI {
    Q_OBJECT
public:
    explicit TfrmGerenciamentoDeDocumentos(QWidget *parent = nullptr);
    QComboBox *cbbRegional, *cbbFilial;
    QLineEdit *edtStatus;        // read-only: the checked statuses' names
    QToolButton *btnStatus;      // shows the check list under the field, or closes it
    QListWidget *clbStatus;
    QLineEdit *edtContrato;
    TDataEdt *edtDe, *edtAte;
    QTreeView *lsv;              // the rows of Modelo
    QPushButton *btnVerArquivos, *btnArquivar, *btnVerCaixa, *btnDesfazer;
    arquivo::ModeloGerenciamento *Modelo;
    bool PermissaoAtendimentoCPD = false;

    void MontaFiliais();
    void AlternaListaDeStatus();
    void FechaListaDeStatus();   // on leaving the check list
    void MontaLista();
    void btnVisualizarClick() override;
    void Abre();
    void Arquivar();
    void VerCaixa();
    void VerArquivos();
    void Desfazer();

protected:
    void FormShow() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    const arquivo::TLinhaGerenciamento *linhaAtual() const;
};
