#pragma once
#include "core/frmCad.h"
#include "core/VersaoRegistro.h"
#include "core/DescricaoCadastro.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

class DataGrid;
class TDataEdt;
class TFloatEdt;
class TIntegerEdt;
class TEscolhaCadastro;
namespace db { class Connection; }

// A simple registration screen is a description the base runs: its constructor calls AplicaMetadados
// (caption and codes from the screen table), DescreveTabela (table, key, procedures), then declares its
// fields (CampoTexto, CampoMemo, ...), grid columns (AdicionaColunaGrade) and searches (AdicionaBusca).
// The base then builds the data page, writes the list query, the procedures' parameters, loads and
// focuses the fields, refuses an empty required field or a text longer than its column, and answers
// the picker; a screen overrides only what is its own (a validation, a fixed filter, a joined select).
//
// A registration screen written by hand is a thin descendant:
//   constructor: setWindowTitle("Cadastro de ..."); DefineOperacoes(screen code); cmbLocalizaPor items;
//                edit controls on tbsDados; SPI/SPU/SPD: setProcName + addParam (key Out on SPI,
//                "Retorno" Out on all three);
//   MontaQry (SQL of QRY with bound values), SetVisible (dbg columns through ui::AdicionaColuna),
//   SetInsert/SetUpdate/SetDelete (procedure parameters), SetKey, SetFields, Foco, RetornaDados;
//   DefineTabela(main table, key column) so a save never overwrites a row changed by someone else (the
//   table is listed with its codes in segVersaoTabela, or the server refuses the check);
//   validation: override tbtGravaClick and call TfrmCad_SP::tbtGravaClick() when the data is valid;
//   a screen with a logic class sets BaseExecutaProcs false and calls the class's Grava from
//   SetInsert / SetUpdate (inside the save's transaction), so what the class's tests prove is the screen;
//   QV_REGISTRA_TELA(Class) in the .cpp so the menu opens it with Local->CriaForm("Class", modal).
//
// Registration window with a list page (search bar and grid over QRY) and a data page that the
// descendant fills with its fields. Writes go through SPI / SPU / SPD, whose "Retorno" output of -1
// means failure: the save and the delete each run in one transaction, and a refusal is shown with the
// procedure's reason while the mode and the typed data stay for another try. A descendant declares its
// query, columns, fields and procedures through the nine virtual operations below; opened with
// Secundaria set it is a picker that answers the chosen key in Local->Coringa.
class TfrmCad_SP : public TfrmCad {
    Q_OBJECT
public:
    explicit TfrmCad_SP(QWidget *parent = nullptr);

    QTabWidget *PGC;
    QWidget *tbsLista;
    QWidget *tbsDados;          // the descendant lays its edit controls out here
    QFrame *PNL;
    QLabel *Label1;
    QComboBox *cmbLocalizaPor;  // the descendant adds the searchable columns
    QLabel *Label2;
    QLineEdit *EdtTextoLocaliza;
    QToolButton *BtnLocaliza;
    QLabel *lblQtdResultado;
    DataGrid *dbg;
    QFrame *pnlBaixo;
    QPushButton *btnOK;

    db::Query QRY;
    db::StoredProc SPI;
    db::StoredProc SPU;
    db::StoredProc SPD;

    int ChaveID = 0;
    bool Consulta = false;
    bool Secundaria = false;
    bool Detalhe = false;
    int TagInclui = 0;
    int TagAltera = 0;
    int TagExclui = 0;

    // Writes the SQL of QRY: the default list when browsing, the rows matching the search box in
    // mode l, only the record ChaveID in modes i and u or when PreencherCampos is true.
    virtual void MontaQry(bool PreencherCampos);
    virtual void RetornaDados();   // loads what the data page needs (combo boxes, lists)
    virtual void SetVisible();     // grid columns and control states, after every list rebuild
    virtual void SetInsert();      // fills SPI's parameters
    virtual void SetUpdate();      // fills SPU's parameters (ChaveID and the values)
    virtual void SetDelete();      // fills SPD's parameters (ChaveID)
    virtual void SetKey();         // ChaveID from SPI's key output after an insert
    virtual void SetFields();      // ChaveID and the data page from QRY's current row
    virtual void Foco();           // focuses the first field of the data page

    // ---- described screens
    // The main table, its key column and the insert, update and delete procedures (the key is an
    // output of the insert and an input of the others; "Retorno" is an output of all three).
    void DescreveTabela(const QString &tabela, const QString &chave, const QString &procInclui,
                        const QString &procAltera, const QString &procExclui);
    // The same with the procedures named after the table as usual: SPI, SPU and SPD followed by the
    // table's name starting in lower case (tbgCedente: SPItbgCedente, SPUtbgCedente, SPDtbgCedente).
    void DescreveTabela(const QString &tabela, const QString &chave);
    bool Descrito() const { return !ChaveDescrita.isEmpty(); }
    // Fields, in the order of the data page; the parameter defaults to the column's name ("" = not
    // written). Each returns its control; CampoDescrito gives the field for further settings.
    QLineEdit *CampoTexto(const QString &coluna, const QString &rotulo, const QString &parametro = QStringLiteral("="));
    QPlainTextEdit *CampoMemo(const QString &coluna, const QString &rotulo, const QString &parametro = QStringLiteral("="));
    QSpinBox *CampoInteiro(const QString &coluna, const QString &rotulo, const QString &parametro = QStringLiteral("="));
    QCheckBox *CampoMarca(const QString &coluna, const QString &rotulo, const QString &parametro = QStringLiteral("="));
    QComboBox *CampoLista(const QString &coluna, const QString &rotulo, const QString &sqlChaveTexto,
                          const QString &textoVazio = QString(), const QString &parametro = QStringLiteral("="));
    // A list of another registry's rows with a "..." button that opens that registry (by class name) as
    // a picker: after OK the list is rebuilt and set on the chosen key; a cancel changes nothing.
    QComboBox *CampoListaCadastro(const QString &coluna, const QString &rotulo, const QString &sqlChaveTexto,
                                  const QString &classeCadastro, const QString &textoVazio = QString(),
                                  const QString &parametro = QStringLiteral("="));
    // A list whose query takes the current value of the field declared before it on `origem` (bound as
    // :origem, null when that field is empty); rebuilt whenever that field changes, keeping its key when
    // the new list still has it.
    QComboBox *CampoListaDependente(const QString &coluna, const QString &rotulo, const QString &sqlChaveTexto,
                                    const QString &origem, const QString &textoVazio = QString(),
                                    const QString &parametro = QStringLiteral("="));
    // A date (empty: null; a text that is no date stops the save with "A data digitada no campo '...'
    // é inválida!") and an amount of money (read and written exactly, to the cent).
    TDataEdt *CampoData(const QString &coluna, const QString &rotulo, const QString &parametro = QStringLiteral("="));
    TFloatEdt *CampoDinheiro(const QString &coluna, const QString &rotulo, const QString &parametro = QStringLiteral("="));
    // A whole number without the spin box's bounds (a code, a raw value): a null column loads as 0.
    TIntegerEdt *CampoNumero(const QString &coluna, const QString &rotulo, const QString &parametro = QStringLiteral("="));
    // A key picked in another registry (by class name): its "..." button opens that registry as a picker,
    // the read-only text shows the row through `sqlTexto` (a query giving "texto" for :chave); an empty
    // choice is written as null. The pieces are named edt<coluna> and btn<coluna>.
    TEscolhaCadastro *CampoEscolha(const QString &coluna, const QString &rotulo, const QString &classeCadastro,
                                   const QString &sqlTexto, const QString &parametro = QStringLiteral("="));
    // The row's "fixed by the system" flag: read with the row, written false by an insert and as loaded
    // by an update; altering or deleting a fixed row is refused with the message given for each.
    void CampoSistema(const QString &coluna, const QString &mensagemAltera, const QString &mensagemExclui,
                      const QString &parametro = QStringLiteral("="));
    CampoCadastro &CampoDescrito(const QString &coluna);
    void AdicionaColunaGrade(const QString &campo, const QString &titulo, int largura, int formato = 0);
    // A search by a condition on :texto, or by a column (accent- and case-blind "contains").
    void AdicionaBusca(const QString &titulo, const QString &condicao);
    void AdicionaBuscaPorColuna(const QString &titulo, const QString &coluna);
    // The data page's form layout (created on first use, on PaginaDosCampos).
    QFormLayout *FormularioDados();

    // The screen's main table and its key column (as QRY names it). The list reads the rows' versions,
    // the record loaded for alteration keeps its own, and the save refuses ("O registro foi alterado por
    // outro usuário. Carregue-o novamente.") a row changed or removed since then.
    void DefineTabela(const QString &tabela, const QString &chave) { Versao.Define(tabela, chave); }
    const QString &TabelaPrincipal() const { return Versao.Tabela(); }
    const QString &ChavePrincipal() const { return Versao.Chave(); }

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtCancelaClick() override;
    void tbtGravaClick() override;
    void tbtExcluiClick() override;
    virtual void tbsListaShow();
    virtual void tbsDadosShow();
    virtual void dbgDblClick();
    virtual void btnLocalizaClick();
    virtual void btnOKClick();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Hooks of the master-detail and variant bases.
    virtual void DadosEditaveis(bool editaveis);     // data page enabled or read-only
    virtual void PaginaInicialDosDados() {}          // first page of the data page
    virtual bool DadosRecebemFoco() const;
    // The page that holds the described fields: the data page, or the master's first page.
    virtual QWidget *PaginaDosCampos() { return tbsDados; }
    virtual void AposExecutarGravacao() {}   // after the save's transaction was committed
    // The save's writes, run inside one transaction by tbtGravaClick (after the check that an altered
    // row was not changed since it was loaded): SetInsert, SPI (unless the descendant executes it) and
    // SetKey, or SetUpdate and SPU. Anything a descendant writes in those (details, histories, its
    // logic class's Grava) commits or rolls back with the record.
    virtual void ExecutaGravacao(TOperacao op);
    db::Connection &ConexaoDaGravacao();
    // Runs MontaQry between closing and opening QRY (or lets MontaQry open it) and refreshes the grid.
    void AbreLista(bool PreencherCampos);
    void MostraQuantidade();
    void AbrePaginaDados();

    // The variant bases: toolbar captions of their own, the descendant runs the list query and the
    // procedures, no count label, every mode kept.
    void ComoVariante();

    // Described screens: the select ("... where 1 = 1"; default: the key, the fields' columns and
    // ColunasExtras from the main table), its order (default: the first field), the rows read outside a
    // search (0 = all), whether the search text filters browsing too, and a fixed condition.
    QString SelectDescrito;
    QStringList ColunasExtras;
    QString OrdemDescrita;
    int LimiteDescrito = 100;
    bool FiltraSempre = false;
    db::ParamDir DirecaoChaveInclusao = db::ParamDir::Out;   // InOut where the insert takes a key
    db::ParamDir DirecaoRetornoInclusao = db::ParamDir::Out; // InOut where the insert's "Retorno" is in-out
    QList<QPair<QString, QVariant>> ParametrosFixos;          // written as they are by the insert and the update
    virtual QString FiltroFixo(QVariantMap &) { return QString(); }
    virtual QString CondicaoBusca(int item, const QString &texto, QVariantMap &params);
    // The value a field writes (a screen may adjust one); the checks of the save (required fields and
    // the columns' lengths): false, after telling the user, stops it.
    virtual QVariant ValorDoCampo(const CampoCadastro &c) const;
    virtual bool ValidaCampos();
    QString ChaveDescrita;
    QList<CampoCadastro> Campos;
    QList<ColunaCadastro> ColunasGrade;
    QList<BuscaCadastro> Buscas;

    bool BaseAbreQry = true;         // false: MontaQry closes and opens QRY itself
    bool BaseExecutaProcs = true;    // false: SetInsert / SetUpdate / SetDelete execute their procedure
    bool MostraContagem = true;      // "Qtd.: " label after searches and saves
    TOperacao ModoAposGravar = TOperacao::b;
    TVersaoRegistro Versao;

private:
    CampoCadastro &NovoCampo(TipoCampo tipo, const QString &coluna, const QString &rotulo, const QString &parametro,
                             QWidget *controle, QWidget *botao = nullptr);
    // Fills a described list (signals held) on `chave`, then the lists that depend on it when its key moved.
    void MontaLista(const CampoCadastro &c, int chave);
    void AtualizaDependentes(const QString &origem);
    void EscolheNoCadastro(const QString &coluna);
    void MostraEscolha(const CampoCadastro &c, int chave);
    // A new record's lists: the ones that must be chosen start empty, the ones keeping a current row forget it.
    void LimpaDescritos();
    // A row fixed by the system under the grid's cursor: told (as altering or deleting) and true.
    bool LinhaDoSistemaRecusada(bool exclui);
    void LeTamanhos();
    void DeclaraParametros(db::StoredProc &sp, db::ParamDir chave, bool comCampos,
                           db::ParamDir retorno = db::ParamDir::Out);
    QFormLayout *FormDados = nullptr;
    bool TamanhosLidos = false;
};
