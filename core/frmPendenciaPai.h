#pragma once
#include "core/frmSimples.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QList>
#include <functional>

// One column of a pending-items list: the query's field, its caption and width, and a date format.
struct TColunaPendencia {
    QString Campo;
    QString Titulo;
    int Largura;
    QString FormatoData;   // empty: the value as text
};

// What tells one kind of pending acceptance from another.
struct TTipoPendencia {
    int Tipo;
    QString Caption;
    QString Titulo;
    QString Sql;           // display columns, idItemLista, B.idBloqueio, B.qtVisto, B.qtBloqueia
    QString Ordem;         // order of the outer select
    QList<TColunaPendencia> Colunas;
    QString MensagemInicio;   // "Existem " + n + MensagemFim
    QString MensagemFim;
    QString SistemaFechamento;
    QString FimFechamento;
};

// The kinds in the order the main window checks them (1, 2, 3, 4, 5, 6, 8); nullptr for another kind.
const QList<int> &TiposDePendencia();
const TTipoPendencia *TipoPendencia(int tipo);
// "Existem n ..." of a kind.
QString MensagemPendencias(const TTipoPendencia &t, int quantidade);
// How many showings are left before the block, or the closing warning when none is.
QString TextoAvisoRestantes(int restantes);
// The error box shown when the window closes after the allowance ran out.
QString MensagemFechamento(const TTipoPendencia &t);
// The counters of a showing in counting mode.
struct TContagemAvisos {
    int qtVisto;
    int qtBloqueia;
    int restantes() const { return qtBloqueia - qtVisto; }
};
TContagemAvisos ContaAviso(int qtVistoGravado, int qtBloqueiaGravado, int qtBloqueiaParametro);

// Notice of the pending items of one kind that the logged user must accept in a sibling system.
// Create, set flApenasNotifica, VerificaPendencias(), release.
class TfrmPendenciaPai : public TfrmSimples {
    Q_OBJECT
public:
    TfrmPendenciaPai(int tipo, QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *lblTitulo;
    QLabel *lblMensagem;
    QLabel *lblAviso;
    QTreeWidget *lsvPendencias;
    QPushButton *btnOK;
    db::Query qryDados;
    db::StoredProc SPU;

    bool flApenasNotifica = false;
    // Ends the program when the window closes after the allowance ran out.
    std::function<void()> Encerrar;

    void VerificaPendencias();
    int QtVisto() const { return qtVisto; }
    int QtBloqueia() const { return qtBloqueia; }
    const TTipoPendencia &Tipo() const { return *m_tipo; }

public slots:
    void btnOKClick();

protected:
    void FormClose(TCloseAction &Action) override;

private:
    void GravaContadores(int idBloqueio, int visto, int bloqueia);
    const TTipoPendencia *m_tipo;
    int qtVisto = 0;
    int qtBloqueia = 0;
};

// The window of a kind (TfrmPendenciaTransferenciaEstoque ... TfrmPendenciapedidoFloricultura).
TfrmPendenciaPai *CriaJanelaPendencia(int tipo);
