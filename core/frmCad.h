#pragma once
#include "core/frmSimples.h"

class DataGrid;

// Mode of a registration window: include, alter, browse, delete, saved, (unused), search.
enum class TOperacao { i = 0, u = 1, b = 2, d = 3, s = 4, c = 5, l = 6 };

// Buttons enabled for a mode: include/alter/delete in b and s, none in d, cancel/save otherwise.
struct EstadoBarra {
    bool inclui, altera, exclui, cancela, grava;
};
EstadoBarra EstadoDaBarra(TOperacao op);

// Blanks the input controls under a widget: edits cleared, combo boxes to their first item
// (none when empty), radio groups to their first option, check boxes unchecked.
void LimpaControles(QWidget *raiz);

// Registration window with the toolbar include, alter, cancel, save and delete. Each of the three
// permission buttons is checked against the user's codes by its Tag when pressed.
class TfrmCad : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmCad(QWidget *parent = nullptr);

    QToolBar *ToolBar1;
    QToolButton *tbtInclui;
    QToolButton *tbtAltera;
    QToolButton *tbtCancela;
    QToolButton *tbtGrava;
    QToolButton *tbtExclui;

    bool NaoInclui = false;
    bool NaoAltera = false;
    bool NaoExclui = false;

    TOperacao GetOp() const { return Op; }
    void SetOp(TOperacao op) { Op = op; }

    // Sets the mode (only i, u, b and d are stored) and the toolbar for it.
    bool Operacao(TOperacao op);

    // Operation codes of the screen: the form gets cdTela, include +1, alter +2, delete +5.
    void DefineOperacoes(int cdTela);

    void Limpa();
    void AdicionaColuna(const QString &Campo, const QString &Titulo, int Tamanho, Qt::Alignment Alinhamento,
                        DataGrid *DBGR);

public slots:
    virtual void tbtIncluiClick();
    virtual void tbtAlteraClick();
    virtual void tbtCancelaClick();
    virtual void tbtGravaClick();
    virtual void tbtExcluiClick();

protected:
    void FormShow() override;
    // Everything below the toolbar.
    QVBoxLayout *LayoutPrincipal;
    // The variant bases keep every mode (s, c and l included), not only i, u, b and d.
    bool GuardaTodosOsModos = false;

private:
    // The permission check of a toolbar button, then the mode; true when refused.
    bool PedeModo(QToolButton *botao, const QString &acao, TOperacao op);
    TOperacao Op = TOperacao::b;
};

// The permission test of a toolbar button: true (refused) when its code is not granted or is denied;
// a button without a code is never refused.
bool BotaoRecusado(const QWidget *botao);
