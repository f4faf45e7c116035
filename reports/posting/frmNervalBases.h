#pragma once
// The screens over the accounting system's own tables (schema dbNERVAL, on the main connection): the root
// `TfrmSimplesNerval`, the toolbar and modes of `TfrmCad_Nerval`, the list-and-data base
// `TfrmCad_CacheNerval` and the two-list base `TfrmCad2GridsNerval`.
#include "core/frmSimples.h"

#include <QList>
#include <QVariant>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TAvisos;

class TfrmSimplesNerval : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmSimplesNerval(QWidget *parent = nullptr);
    // Where the messages and questions go; the program's by default.
    TAvisos *Avisos = nullptr;

protected:
    TAvisos &avisos();
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
};

enum class TOperacao { i, u, b, d, s, c, l };

class TfrmCad_Nerval : public TfrmSimplesNerval {
    Q_OBJECT
public:
    explicit TfrmCad_Nerval(QWidget *parent = nullptr);

    TOperacao Op = TOperacao::i;
    // The toolbar; the screens below place it at their top, across the whole width.
    QToolBar *tbrNerval;
    QToolButton *tbtInclui, *tbtAltera, *tbtCancela, *tbtGrava, *tbtExclui, *tbtRetorna, *tbtLocaliza;

    void Operacao(TOperacao op);
    virtual void tbtIncluiClick();
    virtual void tbtAlteraClick();
    virtual void tbtCancelaClick();
    virtual void tbtGravaClick();
    virtual void tbtExcluiClick();
    virtual void tbtRetornaClick() {}

protected:
    void FormShow() override;
};

// A list page and a data page over one query. Descendants build the query (MontaQry), place the columns,
// keep the saved row's key and save or delete the current row through their procedures.
class TfrmCad_CacheNerval : public TfrmCad_Nerval {
    Q_OBJECT
public:
    explicit TfrmCad_CacheNerval(QWidget *parent = nullptr);

    QStackedWidget *PGC;
    QWidget *tbsLista, *tbsDados;
    QTreeWidget *dbg;
    QComboBox *cmbLocalizaPor;
    QLineEdit *EdtTextoLocaliza;
    QPushButton *BtnLocaliza;
    int ChaveID = 0;
    bool Editando = false;             // a row is being inserted or altered

    virtual void MontaQry() {}
    virtual void AjustaColunas() {}
    virtual void DefineChave() {}
    virtual void Foco() {}
    // The current row into the data page, or the data page cleared for a new row.
    virtual void CarregaDados(bool novo) { (void)novo; }
    // Saves the data page (true when saved, the key in ChaveID) and deletes the current row.
    virtual bool Grava() { return false; }
    virtual bool Exclui() { return false; }

    void BtnLocalizaClick();
    void dbgDblClick();
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtCancelaClick() override;
    void tbtGravaClick() override;
    void tbtExcluiClick() override;
    void tbtRetornaClick() override;

protected:
    void FormShow() override;
};

// A combo of items and two lists: the options the chosen item lacks ("Opções Removidas") and those it has
// ("Opções Adicionadas"), moved one by one or all at once.
class TfrmCad2GridsNerval : public TfrmSimplesNerval {
    Q_OBJECT
public:
    explicit TfrmCad2GridsNerval(QWidget *parent = nullptr);

    QString campo, identificador, tabela;
    QComboBox *CMB;
    QTreeWidget *dbgRemovidas, *dbgAdicionadas;
    QPushButton *btnAdd1, *btnAddAll, *btnDel1, *btnDelAll;

    virtual void MontaCombo() {}
    virtual void Removidas() {}
    virtual void Adicionadas() {}
    // Grants or withdraws the given options of the chosen item, all in one write.
    virtual void SetInsert(const QList<int> &ids) { (void)ids; }
    virtual void SetDelete(const QList<int> &ids) { (void)ids; }

    void CMBChange();
    void btnAdd1Click();
    void btnAddAllClick();
    void btnDel1Click();
    void btnDelAllClick();
    void HabilitaBotoes();
    int Chave() const;                 // the chosen item's key (0 without items)

protected:
    void FormShow() override;
    // The combo's items: key in column 0, text in column 1.
    void PreencheCombo(const QString &sql);
    static void PreencheLista(QTreeWidget *t, const QString &sql, const QVariantMap &valores);
    static QList<int> Ids(QTreeWidget *t, bool todas);
};
