/*
 * Runs the three add-on tabs of the request form: including add-ons, changing a contract's fee and
 * excluding fees. Handlers write straight into the form's model (`f->Dados`) through `a()` and
 * `ex()`, then `mostraInclusao` or `mostraExclusao` rebuilds the lists from it, so a row number
 * doubles as an index into the matching model list. Rows already stored in the database are
 * deleted there first and leave the model only if that succeeds. Uploaded files go through a
 * lazily built file manager, which discards them on destruction unless `ConcluiArquivos` has run.
 * On reopening a request, the `Monta...` methods must fill the combos before `MostraRecarga`
 * selects entries in them, and `Coleta` finally copies what only the widgets hold.
 */
#include "backoffice/telas/PaginasAditivo.h"
#include "core/net/Segredos.h"
#include "backoffice/solicitacao/AssinaturaEletronica.h"

#include "backoffice/solicitacao/Aditivos.h"
#include "backoffice/solicitacao/ArquivosSolicitacao.h"
#include "backoffice/telas/frmIncluirDependenteCPD.h"
#include "core/net/Armazenamento.h"
#include "core/ui/ExibicaoModal.h"
#include "backoffice/telas/frmAlterarCpfNascimentoCliente.h"
#include "backoffice/telas/frmCadSolicitacaoCPD.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/frmMontaCheckBox.h"
#include "core/util/Validadores.h"
#include "registries/pessoas/frmListaFuncionarioAtivo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QApplication>
#include "core/ui/MessageSink.h"

#include <algorithm>

namespace backoffice {

namespace {

// Used both to print and to parse dates, so it has to agree with the input mask 99/99/9999 of the
// date fields; changing one alone would make typed dates fail to parse.
const QString kDataAditivo = QStringLiteral("dd/MM/yyyy");
const QString kPrimeiraTaxa = QStringLiteral("-- SELECIONE UM ADITIVO --");
const QString kServicoIndividual = QStringLiteral("Foi Selecionado um Serviço Com Valor de Adesão/Mensalidade Individual por Pessoa!");
const QString kSemPessoa = QStringLiteral("Porém Não Foi selecionado nenhuma Pessoa, Selecione os Cliente que irão fazer parte deste novo Aditivo");

// Columns from index `visiveis` on are filled like the others but hidden: lvServicos passes ten
// labels and 7, so S, CI and T (indexes 7 to 9) stay out of sight. Sorting is left off and must
// stay off, because the handlers use the row number as index into the model list the rows were
// built from.
QTreeWidget *listaAditivo(QWidget *pai, const char *nome, const QStringList &colunas, int visiveis)
{
    auto *t = new QTreeWidget(pai);
    t->setObjectName(QString::fromLatin1(nome));
    t->setRootIsDecorated(false);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setHeaderLabels(colunas);
    for (int c = visiveis; c < colunas.size(); ++c)
        t->setColumnHidden(c, true);
    return t;
}

// With a mask set, an unfilled field reads as its separators ("//") and not as an empty string, so
// callers test the parsed date and not whether the text is empty.
QLineEdit *editaAditivo(QWidget *pai, const char *nome, const QString &mascara = QString(), bool leitura = false)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (!mascara.isEmpty())
        e->setInputMask(mascara);
    e->setReadOnly(leitura);
    return e;
}

QPushButton *botaoAditivo(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// A row of `l` with the title and a button of the caption that opens `menu` (new, empty) on a click.
QToolButton *linhaDeOpcoesAditivo(QVBoxLayout *l, QWidget *pai, const QString &titulo, const char *nome, const QString &texto,
                                  QMenu *&menu)
{
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(titulo, pai));
    auto *b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setPopupMode(QToolButton::InstantPopup);
    // The menu is made a child of the button because `setMenu` does not take ownership; this way
    // it is destroyed together with the button. The caller's pointer is passed by reference and
    // overwritten here, so it may come in null.
    menu = new QMenu(b);
    b->setMenu(menu);
    linha->addWidget(b);
    linha->addStretch();
    l->addLayout(linha);
    return b;
}

QToolButton *seletorAditivo(QWidget *pai, const char *nome)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QStringLiteral("..."));
    return b;
}

// The returned layout has no parent yet. The caller must add it to another layout, which then
// takes ownership of it and places the two widgets on the page.
QHBoxLayout *comBotaoAditivo(QLineEdit *e, QToolButton *b)
{
    auto *h = new QHBoxLayout;
    h->addWidget(e, 1);
    h->addWidget(b);
    return h;
}

// An invalid date becomes an empty string, so missing dates show as blank cells.
QString textoDataAditivo(const QDate &d) { return d.isValid() ? d.toString(kDataAditivo) : QString(); }
QString snAditivo(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }
// Gives -1 when no row is current. Otherwise the number can index the model list directly, as long
// as the list was redrawn after the last change to that model list.
int linhaAtualAditivo(const QTreeWidget *t) { return t->currentItem() ? t->indexOfTopLevelItem(t->currentItem()) : -1; }

// The current row of `t`; -1, after `aviso`, when none is current.
int linhaEscolhidaAditivo(const QTreeWidget *t, const QString &aviso)
{
    const int i = linhaAtualAditivo(t);
    if (i < 0)
        Local->MSG_OK(aviso);
    return i;
}

} // namespace

// Builds the widgets of the three pages, installs the default pickers and connects the signals; it
// loads no data. The object is a child of the form and keeps a plain pointer to it, so it must not
// be used after the form is gone.
PaginasAditivo::PaginasAditivo(TfrmCadSolicitacaoCPD *form) : QObject(form), f(form)
{
    // ---- "Aditivos"
    QWidget *p = f->tsAditivo;
    auto *l = new QVBoxLayout(p);
    auto *g = new QGridLayout;
    cbbServico = new QComboBox(p);
    cbbServico->setObjectName(QStringLiteral("cbbServico"));
    g->addWidget(new QLabel(QStringLiteral("Adicionar Aditivos"), p), 0, 0);
    g->addWidget(cbbServico, 1, 0, 1, 2);
    edtFuncionarioTaxa = editaAditivo(p, "edtFuncionarioTaxa", QString(), true);
    btnFuncionarioTaxa = seletorAditivo(p, "btnFuncionarioTaxa");
    g->addWidget(new QLabel(QStringLiteral("Funcionário"), p), 0, 2);
    g->addLayout(comBotaoAditivo(edtFuncionarioTaxa, btnFuncionarioTaxa), 1, 2);
    edtAdesaoServico = editaAditivo(p, "edtAdesaoServico", QStringLiteral("99/99/9999;_"));
    edtCarenciaServico = editaAditivo(p, "edtCarenciaServico", QStringLiteral("99/99/9999;_"), true);
    g->addWidget(new QLabel(QStringLiteral("Adesão"), p), 0, 3);
    g->addWidget(edtAdesaoServico, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Carência"), p), 0, 4);
    g->addWidget(edtCarenciaServico, 1, 4);
    btnAddServico = botaoAditivo(p, "btnAddServico", QStringLiteral("ADD"));
    btnExcluiServico = botaoAditivo(p, "btnExcluiServico", QStringLiteral("DEL"));
    g->addWidget(btnAddServico, 1, 5);
    g->addWidget(btnExcluiServico, 1, 6);
    lblFormaPagamento = new QLabel(QStringLiteral("Forma de Pagamento"), p);
    cbbFormaPagamento = new QComboBox(p);
    cbbFormaPagamento->setObjectName(QStringLiteral("cbbFormaPagamento"));
    g->addWidget(lblFormaPagamento, 2, 0);
    g->addWidget(cbbFormaPagamento, 2, 1);
    // The payment method starts hidden. It appears when `edtFuncionarioTaxaRightButtonClick` gets
    // false from `GeraAdesao`, or when `MostraRecarga` restores a request that had it showing.
    lblFormaPagamento->setVisible(false);
    cbbFormaPagamento->setVisible(false);
    l->addLayout(g);
    lvServicos = listaAditivo(p, "lvServicos",
                       {QStringLiteral("Descrição"), QStringLiteral("Valor"), QStringLiteral("Adesão"), QStringLiteral("Carência"),
                        QStringLiteral("Funcionário"), QStringLiteral("Usuário"), QStringLiteral("Dt.Cadastro"), QStringLiteral("S"),
                        QStringLiteral("CI"), QStringLiteral("T")},
                       7);
    lvServicos->setToolTip(QStringLiteral("A fatura de adesão é gerada ao concluir a solicitação. SÓ PODERÁ SER LANÇADA A FATURA UMA ÚNICA VEZ!\n"
                                          "Verde: paga; vermelho: vencida; azul: lançada e a vencer."));
    l->addWidget(lvServicos);
    QMenu *menu = nullptr;
    btnOpcoesAditivo = linhaDeOpcoesAditivo(l, p, QStringLiteral("Pessoas Cobertas P/ Aditivo"), "btnOpcoesAditivo",
                                            QStringLiteral("Opções Aditivo"), menu);
    Incluir1 = menu->addAction(QStringLiteral("Incluir"));
    Remover1 = menu->addAction(QStringLiteral("Remover"));
    AlterarDados1 = menu->addAction(QStringLiteral("Alterar Dados"));
    // Stays disabled until an individually charged service is in the list, since the people below
    // belong to such a service. `btnAddServicoClick` and `MostraRecarga` enable it and
    // `btnExcluiServicoClick` disables it again.
    btnOpcoesAditivo->setEnabled(false);
    lvDependentesAditivoCobrancaIndividual =
        listaAditivo(p, "lvDependentesAditivoCobrancaIndividual",
              {QStringLiteral("Nome"), QStringLiteral("CPF"), QStringLiteral("Nascimento"), QStringLiteral("Fone SMS"), QStringLiteral("E-mail"),
               QStringLiteral("RG"), QStringLiteral("Serviço"), QStringLiteral("idServico"), QStringLiteral("Seguro"),
               QStringLiteral("Tele"), QStringLiteral("Completo"), QStringLiteral("Gravado")},
              7);
    lvDependentesAditivoCobrancaIndividual->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->addWidget(lvDependentesAditivoCobrancaIndividual);
    QMenu *menuAnexo = nullptr;
    btnOpcoesAnexo = linhaDeOpcoesAditivo(l, p, QStringLiteral("Anexos - Ficha de Contrato"), "btnOpcoesAnexo",
                                          QStringLiteral("Opções Anexo"), menuAnexo);
    IncluirAnexo1 = menuAnexo->addAction(QStringLiteral("Incluir Anexo"));
    RemoverAnexo1 = menuAnexo->addAction(QStringLiteral("Remover Anexo"));
    lvAnexos = listaAditivo(p, "lvAnexos", {QStringLiteral("Nome do arquivo"), QStringLiteral("Tamanho"), QStringLiteral("NA")}, 2);
    l->addWidget(lvAnexos);
    auto *cobertura = new QHBoxLayout;
    cobertura->addWidget(new QLabel(QStringLiteral("Cobertura dos Beneficiários"), p));
    btnAddCoberturaServico = botaoAditivo(p, "btnAddCoberturaServico", QStringLiteral("Add"));
    btnDelCoberturaServico = botaoAditivo(p, "btnDelCoberturaServico", QStringLiteral("Del"));
    // Both coverage buttons wait for a service flagged as insurance: adding or reloading one
    // enables them, deleting one disables them.
    btnAddCoberturaServico->setEnabled(false);
    btnDelCoberturaServico->setEnabled(false);
    cobertura->addWidget(btnAddCoberturaServico);
    cobertura->addWidget(btnDelCoberturaServico);
    cobertura->addStretch();
    l->addLayout(cobertura);
    LSVBeneficiarioAditivo = listaAditivo(p, "LSVBeneficiarioAditivo",
                                          {QStringLiteral("OP"), QStringLiteral("Dependente"), QStringLiteral("Nascimento"), QStringLiteral("RG"),
                                           QStringLiteral("CPF"), QStringLiteral("Parentesco"), QStringLiteral("Falecimento"),
                                           QStringLiteral("Cobertura"), QStringLiteral("Porcentagem"), QStringLiteral("A"), QStringLiteral("T"),
                                           QStringLiteral("SC"), QStringLiteral("Adesão"), QStringLiteral("Telefones"), QStringLiteral("SMS"),
                                           QStringLiteral("Responsável")},
                                          16);
    // All 16 columns count as visible here, so nothing is hidden by `listaAditivo`; the OP column
    // and the flags A, T and SC are squeezed to a few pixels instead.
    for (int c : {0, 9, 10, 11})
        LSVBeneficiarioAditivo->setColumnWidth(c, c == 0 ? 3 : 1);
    l->addWidget(LSVBeneficiarioAditivo);
    lblFatura = new QLabel(QStringLiteral("Valor Fatura Adesão: 0"), p);
    lblFatura->setObjectName(QStringLiteral("lblFatura"));
    l->addWidget(lblFatura);

    // ---- "Aditivo Alterar"
    QWidget *pa = f->tsAditivoAlter;
    auto *fa = new QFormLayout(pa);
    chkAlterarTaxa = new QCheckBox(QStringLiteral("Alterar Taxa"), pa);
    chkAlterarTaxa->setObjectName(QStringLiteral("chkAlterarTaxa"));
    fa->addRow(chkAlterarTaxa);
    cbbTaxaAtual = new QComboBox(pa);
    cbbTaxaAtual->setObjectName(QStringLiteral("cbbTaxaAtual"));
    fa->addRow(QStringLiteral("Taxa Atual"), cbbTaxaAtual);
    edtTaxaAdesaoAtual = editaAditivo(pa, "edtTaxaAdesaoAtual", QString(), true);
    edtCarenciaTaxaAtual = editaAditivo(pa, "edtCarenciaTaxaAtual", QString(), true);
    edtFuncionarioTaxaAtual = editaAditivo(pa, "edtFuncionarioTaxaAtual", QString(), true);
    fa->addRow(QStringLiteral("Adesão"), edtTaxaAdesaoAtual);
    fa->addRow(QStringLiteral("Carência"), edtCarenciaTaxaAtual);
    fa->addRow(QStringLiteral("Funcionário Atual"), edtFuncionarioTaxaAtual);
    cbbNovaTaxa = new QComboBox(pa);
    cbbNovaTaxa->setObjectName(QStringLiteral("cbbNovaTaxa"));
    fa->addRow(QStringLiteral("Nova Taxa"), cbbNovaTaxa);
    edtAdesaoTaxaAlteracao = editaAditivo(pa, "edtAdesaoTaxaAlteracao", QStringLiteral("99/99/9999;_"));
    edtCarenciaTaxaAltera = editaAditivo(pa, "edtCarenciaTaxaAltera", QStringLiteral("99/99/9999;_"), true);
    fa->addRow(QStringLiteral("Adesão"), edtAdesaoTaxaAlteracao);
    fa->addRow(QStringLiteral("Carência"), edtCarenciaTaxaAltera);
    edtFuncionarioTAxaNova = editaAditivo(pa, "edtFuncionarioTAxaNova", QString(), true);
    btnFuncionarioTAxaNova = seletorAditivo(pa, "btnFuncionarioTAxaNova");
    fa->addRow(QStringLiteral("Novo Funcionário Taxa"), comBotaoAditivo(edtFuncionarioTAxaNova, btnFuncionarioTAxaNova));

    // ---- "Aditivo Excluir"
    QWidget *pe = f->tsAditivoExclusao;
    auto *le = new QVBoxLayout(pe);
    auto *he = new QHBoxLayout;
    chkRemoverTaxa = new QCheckBox(QStringLiteral("Excluir Taxa"), pe);
    chkRemoverTaxa->setObjectName(QStringLiteral("chkRemoverTaxa"));
    he->addWidget(chkRemoverTaxa);
    he->addWidget(new QLabel(QStringLiteral("Taxa Atual"), pe));
    cbbTaxaremover = new QComboBox(pe);
    cbbTaxaremover->setObjectName(QStringLiteral("cbbTaxaremover"));
    he->addWidget(cbbTaxaremover, 1);
    Button1 = botaoAditivo(pe, "Button1", QStringLiteral("Incluir"));
    Button2 = botaoAditivo(pe, "Button2", QStringLiteral("Remover"));
    he->addWidget(Button1);
    he->addWidget(Button2);
    le->addLayout(he);
    lvServicosTaxa = listaAditivo(pe, "lvServicosTaxa", {QStringLiteral("Serviço"), QStringLiteral("OP")}, 2);
    le->addWidget(lvServicosTaxa);
    le->addWidget(new QLabel(QStringLiteral("Anexos - Termo de Cancelamento"), pe));
    lvAnexoTaxaRemover = listaAditivo(pe, "lvAnexoTaxaRemover", {QStringLiteral("Nome do arquivo"), QStringLiteral("Tamanho"), QStringLiteral("NA")}, 2);
    auto *botoesTermo = new QHBoxLayout;
    btnAnexar = botaoAditivo(pe, "btnAnexar", QStringLiteral("Anexar"));
    btnRemover = botaoAditivo(pe, "btnRemover", QStringLiteral("Excluir"));
    botoesTermo->addWidget(btnAnexar);
    botoesTermo->addWidget(btnRemover);
    botoesTermo->addStretch();
    btnAssinatura = botaoAditivo(pe, "btnAssinatura", QStringLiteral("Assinatura &Eletrônica"));
    // `btnAssinaturaClick` repeats this same test, so the handler also does nothing if it is
    // reached while the button is hidden.
    btnAssinatura->setVisible(backoffice::TemAssinaturaEletronica());
    botoesTermo->addWidget(btnAssinatura);
    le->addLayout(botoesTermo);
    le->addWidget(lvAnexoTaxaRemover);
    le->addWidget(new QLabel(QStringLiteral("Pessoas Cobertas P/ Remover"), pe));
    lvRemoverPessoasPlano = listaAditivo(pe, "lvRemoverPessoasPlano",
                                  {QStringLiteral("Nome"), QStringLiteral("CPF"), QStringLiteral("Nascimento"), QStringLiteral("Fone SMS"),
                                   QStringLiteral("E-mail"), QStringLiteral("Serviço"), QStringLiteral("idServico"), QStringLiteral("G36"),
                                   QStringLiteral("Gravado")},
                                  6);
    lvRemoverPessoasPlano->setToolTip(QStringLiteral("Para remover dessa listaAditivo:\nselecione o cliente e pressione a tecla Delete"));
    // The list has no button for removing a person; the Delete key reaches `RemovePessoaExclusao`
    // through `eventFilter`, which works only while this filter is installed.
    lvRemoverPessoasPlano->installEventFilter(this);
    le->addWidget(lvRemoverPessoasPlano);

    // Pickers.
    EscolheFuncionario = [this]() {
        // An empty map stands for "nothing chosen", whether the dialog was cancelled or its query
        // had no current row. Callers test `isEmpty()` and then leave the employee already set
        // unchanged.
        QVariantMap r;
        TfrmListaFuncionarioAtivo dlg(f);
        if (dlg.exec() == QDialog::Accepted && dlg.qry.active() && !dlg.qry.eof()) {
            r[QStringLiteral("idFuncionario")] = dlg.qry.fieldByName(QStringLiteral("idFuncionario")).value();
            r[QStringLiteral("nmFuncionario")] = dlg.qry.fieldByName(QStringLiteral("nmFuncionario")).value();
        }
        return r;
    };
    // Shows the (id, name) pairs as an unticked check list and returns the ids of the ticked ones.
    // Cancelling and accepting with nothing ticked both give an empty list, so callers cannot tell
    // them apart and treat both as no person selected.
    EscolhePessoas = [this](const QString &titulo, const QList<QPair<int, QString>> &itens) {
        QList<int> r;
        TfrmMontaCheckBox dlg(f);
        dlg.lblTitulo->setText(titulo);
        for (const auto &i : itens) {
            // Passing the list widget to the constructor inserts the item and hands over its
            // ownership, so there is no separate add or delete. The id travels in `Qt::UserRole`
            // and is read back from there after the dialog closes.
            auto *it = new QListWidgetItem(i.second, dlg.clbLista);
            it->setData(Qt::UserRole, i.first);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
        if (dlg.exec() != QDialog::Accepted)
            return r;
        for (int i = 0; i < dlg.clbLista->count(); ++i)
            if (dlg.clbLista->item(i)->checkState() == Qt::Checked)
                r << dlg.clbLista->item(i)->data(Qt::UserRole).toInt();
        return r;
    };

    EscolheArquivo = [this]() {
        // Returns an empty string when the user cancels, the same value `arquivoParaAnexar` gives
        // while files are busy; the attach handlers stop on either.
        return QFileDialog::getOpenFileName(f, QStringLiteral("Abrir arquivo de retorno"), QString(), QStringLiteral("Todos os arquivos (*.*)"));
    };
    MostraDependente = [](TfrmIncluirDependenteCPD &d) { return ExibeModal(&d) == QDialog::Accepted; };
    Armazenamento = [] { return Local->Armazenamento(); };

    // The check boxes are connected through `clicked` and the current-fee combo through
    // `activated`, signals that come from the user and not from `setChecked` or `setCurrentIndex`.
    // Code that sets these widgets itself must therefore call the handler too, as `MostraRecarga`
    // does.
    connect(IncluirAnexo1, &QAction::triggered, this, [this] { IncluirAnexo1Click(); });
    connect(RemoverAnexo1, &QAction::triggered, this, [this] { RemoverAnexo1Click(); });
    connect(btnAnexar, &QPushButton::clicked, this, [this] { btnAnexarClick(); });
    connect(btnAssinatura, &QPushButton::clicked, this, [this] { btnAssinaturaClick(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { btnRemoverClick(); });
    connect(btnAddCoberturaServico, &QPushButton::clicked, this, [this] { btnAddCoberturaServicoClick(); });
    connect(btnDelCoberturaServico, &QPushButton::clicked, this, [this] { btnDelCoberturaServicoClick(); });
    connect(btnAddServico, &QPushButton::clicked, this, [this] { btnAddServicoClick(); });
    connect(btnExcluiServico, &QPushButton::clicked, this, [this] { btnExcluiServicoClick(); });
    connect(edtAdesaoServico, &QLineEdit::editingFinished, this, [this] { edtAdesaoServicoExit(); });
    connect(btnFuncionarioTaxa, &QToolButton::clicked, this, [this] { edtFuncionarioTaxaRightButtonClick(); });
    connect(Incluir1, &QAction::triggered, this, [this] { Incluir1Click(); });
    connect(Remover1, &QAction::triggered, this, [this] { Remover1Click(); });
    connect(AlterarDados1, &QAction::triggered, this, [this] { AlterarDados1Click(); });
    connect(chkAlterarTaxa, &QCheckBox::clicked, this, [this] { chkAlterarTaxaClick(); });
    connect(cbbTaxaAtual, qOverload<int>(&QComboBox::activated), this, [this](int) { cbbTaxaAtualChange(); });
    connect(btnFuncionarioTAxaNova, &QToolButton::clicked, this, [this] { edtFuncionarioTAxaNovaRightButtonClick(); });
    connect(edtAdesaoTaxaAlteracao, &QLineEdit::editingFinished, this, [this] { edtAdesaoTaxaAlteracaoExit(); });
    connect(chkRemoverTaxa, &QCheckBox::clicked, this, [this] { chkRemoverTaxaClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

PaginasAditivo::~PaginasAditivo()
{
    // A form closed without saving takes its uploads back out of storage.
    if (m_arquivos && !m_gravado)
        m_arquivos->Descarta();
}

// Creates the storage and the file manager on first use, so a form that never touches an
// attachment never calls `Armazenamento`. The manager is built on a reference to
// `*m_armazenamento`, so the storage has to be created first and has to outlive it.
TArquivosSolicitacao &PaginasAditivo::arquivos()
{
    if (!m_arquivos) {
        m_armazenamento = std::make_unique<net::TArmazenamento>(Armazenamento());
        m_arquivos = std::make_unique<TArquivosSolicitacao>(*m_armazenamento, Local);
    }
    return *m_arquivos;
}

// To be called once the request has been saved. The flag is set before `ConcluiGravacao` runs, so
// even if that call throws, the destructor will not discard files the saved request refers to.
// With no file manager there is nothing else to conclude.
void PaginasAditivo::ConcluiArquivos()
{
    m_gravado = true;
    if (m_arquivos)
        m_arquivos->ConcluiGravacao();
}

// Returns a writable reference into the form's own model although the method is const: changes
// made through `a()` or `ex()` take effect in `f->Dados` at once, with no later copy back.
DadosAditivo &PaginasAditivo::a() const { return f->Dados.aditivo; }
DadosAditivoExclusao &PaginasAditivo::ex() const { return f->Dados.aditivoExclusao; }

// ---------------------------------------------------------------- inclusion
void PaginasAditivo::MontaInformacoesAditivo()
{
    a() = DadosAditivo{};
    idServicoAditivoCobrancaIndividual = 0;
    idServicoAditivoSeguro = 0;
    edtAdesaoServico->clear();
    edtCarenciaServico->clear();
    edtFuncionarioTaxa->clear();
    MontaServicoAditivos();
    MontaFormapagamento();
    mostraInclusao();
    lblFatura->clear();
}

// Fills the combo and `m_catalogo` in the same pass, so that combo index i matches catalogue entry
// i - 1, the placeholder taking index 0. The service shown at index 3 is `m_catalogo[2]`. Skipping
// or reordering rows in only one of the two would make `btnAddServicoClick` add the wrong service.
void PaginasAditivo::MontaServicoAditivos()
{
    cbbServico->clear();
    cbbServico->addItem(QStringLiteral("-- SELECIONE UM ADITIVO"));
    m_catalogo.clear();
    auto q = db::NovaQuery(QStringLiteral(R"(
select idServico, dsServico, vlAdesao, flSeguro, flCobrancaIndividual, flAcessoTeleMedicina
  from cntServico where flAtivo and fltaxaDoFunerario
 order by dsServico, vlServico)"),
                           &DM->ADOConnection1);
    for (; !q->eof(); q->next()) {
        ServicoCatalogo s;
        s.id = q->fieldByName(QStringLiteral("idServico")).asInteger();
        s.ds = q->fieldByName(QStringLiteral("dsServico")).asString().trimmed();
        s.adesao = util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlAdesao")).value());
        s.seguro = q->fieldByName(QStringLiteral("flSeguro")).asBoolean();
        s.individual = q->fieldByName(QStringLiteral("flCobrancaIndividual")).asBoolean();
        s.tele = q->fieldByName(QStringLiteral("flAcessoTeleMedicina")).asBoolean();
        m_catalogo << s;
        cbbServico->addItem(s.ds + QStringLiteral(" - R$ ") + s.adesao.formatado(), s.id);
    }
}

// Entry 0 is a prompt without data, so its `currentData().toInt()` reads as 0, which `Coleta`
// stores as the payment method id when nothing was chosen.
void PaginasAditivo::MontaFormapagamento()
{
    cbbFormaPagamento->clear();
    cbbFormaPagamento->addItem(QStringLiteral("ESCOLHA UMA FORMA"));
    // All columns are selected because the two filter columns are optional: the loop asks
    // `hasField` before reading each one, while naming a missing column in the SQL would make the
    // query fail.
    auto q = db::NovaQuery(QStringLiteral("select * from tbgFormaPagamento order by nmFormaPagamento"), &DM->ADOConnection1);
    for (; !q->eof(); q->next()) {
        // Only the methods offered on a pre-contract, where the table tells.
        if (q->hasField(QStringLiteral("flPreContrato")) && !q->fieldByName(QStringLiteral("flPreContrato")).asBoolean())
            continue;
        // Methods marked as disabled are left out too; if the column does not exist, no method is
        // dropped on this ground.
        if (q->hasField(QStringLiteral("flDesativado")) && q->fieldByName(QStringLiteral("flDesativado")).asBoolean())
            continue;
        cbbFormaPagamento->addItem(q->fieldByName(QStringLiteral("nmFormaPagamento")).asString().trimmed(),
                                   q->fieldByName(QStringLiteral("idFormaPagamento")).asInteger());
    }
}

// Redraws the four lists of the inclusion tab from the model, in model order. It must follow every
// change to those model lists, because the handlers turn the selected row straight into a list
// index; a stale list would point at the wrong entry or past the end.
void PaginasAditivo::mostraInclusao()
{
    lvServicos->clear();
    for (const ServicoAditivo &s : a().servicos) {
        // A positive `idCpdAditivo` marks a service already stored in the database. Its value is
        // shown with the " R$ " prefix and its row carries that id; a service not yet stored shows
        // the bare amount and carries the service id instead.
        const QString valor = s.idCpdAditivo > 0 ? QStringLiteral(" R$ ") + s.valor.formatado() : s.valor.formatado();
        auto *it = new QTreeWidgetItem(lvServicos, {s.descricao, valor, textoDataAditivo(s.adesao), textoDataAditivo(s.carencia), s.nmFuncionario, s.nmUsuario,
                                                    textoDataAditivo(s.dtCadastro), snAditivo(s.seguro), snAditivo(s.cobrancaIndividual), snAditivo(s.teleMedicina)});
        it->setData(0, Qt::UserRole, s.idCpdAditivo > 0 ? s.idCpdAditivo : s.idServico);
    }
    lvAnexos->clear();
    for (const ArquivoAditivo &x : a().arquivos) {
        auto *it = new QTreeWidgetItem(lvAnexos, {x.nmArquivo, x.dsTamanho, x.dsCaminho});
        // The stored file's id goes with the row, but `removeArquivo` reads the id from the model
        // entry at the same position and not from here.
        it->setData(0, Qt::UserRole, x.id);
    }
    LSVBeneficiarioAditivo->clear();
    for (const BeneficiarioAditivo &b : a().beneficiarios) {
        auto *it = new QTreeWidgetItem(LSVBeneficiarioAditivo,
                                       {QString(), b.nome, b.nascimento, b.rg, b.cpf, b.parentesco, QString(), b.cobertura, b.porcentagem,
                                        QStringLiteral("N"), QStringLiteral("S"), snAditivo(b.somenteCobertura), b.adesao,
                                        b.telefones.isEmpty() ? QStringLiteral(" ") : b.telefones, b.sms.isEmpty() ? QStringLiteral(" ") : b.sms,
                                        QString()});
        it->setData(0, Qt::UserRole, b.id);
        it->setData(15, Qt::UserRole, b.idPessoaResponsavel);
    }
    lvDependentesAditivoCobrancaIndividual->clear();
    for (const PessoaAditivo &p : a().pessoas) {
        QString servico;
        // A person holds just the service id, so the description is looked up among the services
        // in the list. Without a match the cell stays blank; if the same service is listed twice,
        // the later description is used.
        for (const ServicoAditivo &s : a().servicos)
            if (s.idServico == p.idServico)
                servico = s.descricao;
        auto *it = new QTreeWidgetItem(lvDependentesAditivoCobrancaIndividual,
                                       {p.nome, p.cpf, p.nascimento, p.foneSMS, p.email, p.rg, servico, QString::number(p.idServico),
                                        snAditivo(p.seguro), snAditivo(p.teleMedicina), p.completo, QString::number(p.idGravado)});
        it->setData(0, Qt::UserRole, p.idPessoa);
    }
}

// Stores the employee id in the model, where `btnAddServicoClick` checks and copies it, and shows
// the name in the field. If `GeraAdesao` returns false for this employee, the payment method is
// shown to be filled in.
void PaginasAditivo::edtFuncionarioTaxaRightButtonClick()
{
    const QVariantMap r = EscolheFuncionario();
    if (r.isEmpty())
        return;
    a().idFuncionarioTaxa = r.value(QStringLiteral("idFuncionario")).toInt();
    edtFuncionarioTaxa->setText(r.value(QStringLiteral("nmFuncionario")).toString().trimmed());
    if (!aditivo::GeraAdesao(&DM->ADOConnection1, a().idFuncionarioTaxa, 0, 0)) {
        lblFormaPagamento->setVisible(true);
        cbbFormaPagamento->setVisible(true);
    }
}

// Derives the waiting-period date from the adhesion date as soon as the field is left. The
// waiting-period field is read-only, so this is how it gets its value while the user is adding a
// service.
void PaginasAditivo::edtAdesaoServicoExit()
{
    if (cbbServico->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("Escolha o Serviço!"));
        cbbServico->setFocus();
        return;
    }
    const QDate d = QDate::fromString(edtAdesaoServico->text(), kDataAditivo);
    // A text can fill the mask and still not be a date, for example with day 32. The
    // waiting-period field is then left as it is, and `btnAddServicoClick` rejects the adhesion
    // date itself.
    if (d.isValid())
        edtCarenciaServico->setText(aditivo::Carencia(d).toString(kDataAditivo));
}

// Checks everything first and appends the service to the model last. The order matters for
// individually charged services, whose people must be in the model before the value is worked out.
// After a success the service and dates are cleared, while the employee stays for the next
// service.
void PaginasAditivo::btnAddServicoClick()
{
    // Once an adhesion invoice exists the set of services is closed; deleting services and adding
    // or removing people are refused on the same condition.
    if (a().idFaturaAdesao >= 1) {
        Local->MSG_OK(QStringLiteral("ATENÇÃO! Já Foi Gerada uma Fatura de Adesão, Não pode Incluir novos Serviços!"));
        cbbServico->setFocus();
        return;
    }
    if (cbbServico->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("Escolha um Serviço pra adicionar!"), true);
        cbbServico->setFocus();
        return;
    }
    const QDate adesao = QDate::fromString(edtAdesaoServico->text(), kDataAditivo);
    if (!util::ValidaData(edtAdesaoServico->text(), true) || !adesao.isValid()) {
        Local->MSG_OK(QStringLiteral("ATENÇÃO! A data de Adesão é inválida!"));
        edtAdesaoServico->setFocus();
        return;
    }
    const QDate carencia = QDate::fromString(edtCarenciaServico->text(), kDataAditivo);
    if (!carencia.isValid()) {
        Local->MSG_OK(QStringLiteral("ATENÇÃO! A data de Carência é inválida!"));
        edtCarenciaServico->setFocus();
        return;
    }
    if (a().idFuncionarioTaxa <= 0) {
        Local->MSG_OK(QStringLiteral("ATENÇÃO! Informe o Nome do Funcionário!"));
        edtFuncionarioTaxa->setFocus();
        return;
    }
    // Undoes the offset of the placeholder: combo index 1 is catalogue entry 0. Index 0 and -1
    // were already turned away above, so the position is never negative here.
    const ServicoCatalogo s = m_catalogo.value(cbbServico->currentIndex() - 1);
    if (s.seguro) {
        // Remembered because `btnAddCoberturaServicoClick` hands this id to the beneficiary
        // dialog.
        idServicoAditivoSeguro = s.id;
        btnAddCoberturaServico->setEnabled(true);
        btnDelCoberturaServico->setEnabled(true);
    }
    if (s.individual) {
        Local->MSG_OK(kServicoIndividual + QLatin1Char('\n') + QStringLiteral("Selecione as Pessoas que irão fazer parte deste Aditivo"));
        idServicoAditivoCobrancaIndividual = s.id;
        // The last argument is the list of person ids passed along to `PessoasCandidatas`; here it
        // is empty, while `Incluir1Click` passes the ids of the people already in the add-on.
        const QList<int> escolhidas = EscolhePessoas(QStringLiteral("SELECIONE AS PESSOAS PRO SERVIÇO"),
                                                     aditivo::PessoasCandidatas(&DM->ADOConnection1, f->idContrato, s.id, {}));
        // With nobody chosen the method leaves before the service is appended, so an individually
        // charged service does not enter the list without people.
        if (escolhidas.isEmpty()) {
            Local->MSG_OK(kServicoIndividual + QLatin1Char('\n') + kSemPessoa, true);
            return;
        }
        btnOpcoesAditivo->setEnabled(true);
        aditivo::MontaDadosPessoaServicoIndividual(a(), &DM->ADOConnection1, escolhidas, s.id, s.seguro, s.tele);
        // These messages only remind the user which personal data the service requires; nothing is
        // checked at this point and the service is added either way. The insurance text takes
        // precedence when a service is flagged both as insurance and as telemedicine.
        if (s.seguro)
            Local->MSG_OK(QStringLiteral("Serviço Obrigatório ter CPF e Data de Nascimento.\nCaso Algum Dependente/Titular não tenha CPF E/ou Data "
                                         "de Nascimento clique sobre o Nome do Mesmo e Clique em Alterar"));
        else if (s.tele)
            Local->MSG_OK(QStringLiteral("Serviço Obrigatório ter \"CPF, Data de Nascimento e Fone SMS e/ou Email\".\nCaso Algum Dependente/Titular "
                                         "não tenha os campos Obrigatórios clique sobre o Nome do Mesmo e Clique em Alterar"));
    }
    ServicoAditivo n;
    n.idServico = s.id;
    n.descricao = s.ds;
    n.seguro = s.seguro;
    n.cobrancaIndividual = s.individual;
    n.teleMedicina = s.tele;
    // An individually charged service costs its adhesion fee times the count returned for this
    // service, so `MontaDadosPessoaServicoIndividual` must have added the people first. With a fee
    // of 30.00 and a count of 3 the value is 90.00; any other service keeps the plain 30.00.
    n.valor = s.individual ? s.adesao * aditivo::RetornaQtdDependenteIndividualPorPlano(a(), s.id) : s.adesao;
    n.adesao = adesao;
    n.carencia = carencia;
    n.idFuncionario = a().idFuncionarioTaxa;
    n.nmFuncionario = edtFuncionarioTaxa->text();
    n.nmUsuario = Local->nmLogin;
    // The registration date comes from the server date held by the form's context, not from this
    // computer's clock.
    n.dtCadastro = f->Contexto().dataServidor;
    a().servicos.append(n);
    mostraInclusao();
    cbbServico->setCurrentIndex(0);
    edtAdesaoServico->clear();
    edtCarenciaServico->clear();
}

// Runs one delete procedure with one id and turns a database error into a message plus false.
// Callers must stop on false and keep the entry in the model, so that the screen goes on showing
// what is still stored. Exceptions other than `DbError` pass through to the caller.
bool PaginasAditivo::apaga(const QString &proc, const QString &param, int id, const QString &erro)
{
    try {
        aditivo::ApagaGravado(&DM->ADOConnection1, proc, param, id);
        return true;
    } catch (const db::DbError &) {
        Local->MSG_OK(erro, true);
        return false;
    }
}

// True means the person may leave the model, either because there is nothing to delete or because
// the delete succeeded. The conditions short-circuit: with `getOP` 0 or `idGravado` 0 the database
// is not touched; with `getOP` 1 and `idGravado` 12 the procedure runs for 12 and its outcome is
// returned.
bool PaginasAditivo::apagaPessoaGravada(const PessoaAditivo &p)
{
    return f->getOP == 0 || p.idGravado <= 0
           || apaga(QStringLiteral("SPDcpdAditivoDependenteCobrancaIndividual"), QStringLiteral("idCPDDependenteAditivoPlanoIndividual"),
                    p.idGravado, QStringLiteral("Erro ao Excluir O Dependente do Aditivo"));
}

// Same contract as `apagaPessoaGravada`, for a beneficiary's stored id: true without a database
// call when `getOP` is 0 or the id is not positive.
bool PaginasAditivo::apagaBeneficiarioGravado(const BeneficiarioAditivo &b)
{
    return f->getOP == 0 || b.id <= 0
           || apaga(QStringLiteral("SPDcpdAditivoDependente"), QStringLiteral("idCpdAditivoDependente"), b.id,
                    QStringLiteral("Erro ao Excluir O Dependente da Cobertura"));
}

// Takes out a service together with what hangs on it: first its people, then the beneficiaries,
// and the service itself last. Each entry is deleted from the database and then from the model
// before the next one is tried. If a delete fails halfway, the lists are redrawn and show just
// what is left, with the service still there to try again.
void PaginasAditivo::btnExcluiServicoClick()
{
    const int i = linhaEscolhidaAditivo(lvServicos, QStringLiteral("Selecione o Serviço que deseja Excluir!"));
    if (i < 0)
        return;
    if (a().idFaturaAdesao >= 1) {
        Local->MSG_OK(QStringLiteral("Já Existe Faruta Lançada para esta Solicitação!\nNão é Possível Excluir o Serviço!"));
        return;
    }
    // Copied by value, so its flags and ids stay usable whatever happens to the list entries
    // during the steps below.
    const ServicoAditivo s = a().servicos[i];
    if (s.cobrancaIndividual) {
        // Runs from the end because `removeAt` shifts the later entries down; going forward would
        // skip the one after each removal. `p` refers into the list and must not be used after the
        // `removeAt`.
        for (int k = a().pessoas.size() - 1; k >= 0; --k) {
            const PessoaAditivo &p = a().pessoas[k];
            if (p.idServico != s.idServico)
                continue;
            if (!apagaPessoaGravada(p)) {
                mostraInclusao();
                return;
            }
            a().pessoas.removeAt(k);
        }
        btnOpcoesAditivo->setEnabled(false);
    }
    if (s.seguro) {
        // Unlike the people above, beneficiaries are removed without comparing a service id, so
        // deleting an insurance service empties the whole list.
        for (int k = a().beneficiarios.size() - 1; k >= 0; --k) {
            if (!apagaBeneficiarioGravado(a().beneficiarios[k])) {
                mostraInclusao();
                return;
            }
            a().beneficiarios.removeAt(k);
        }
        btnAddCoberturaServico->setEnabled(false);
        btnDelCoberturaServico->setEnabled(false);
    }
    // A service added in this session has no stored record, so it skips the procedure and simply
    // leaves the list.
    if (s.idCpdAditivo > 0
        && !apaga(QStringLiteral("SPDcpdAditivo"), QStringLiteral("idCpdAditivo"), s.idCpdAditivo, QStringLiteral("Erro ao Excluir o Arquivo"))) {
        mostraInclusao();
        return;
    }
    a().servicos.removeAt(i);
    mostraInclusao();
}

// Adds more people to an individually charged service already in the list. The service comes from
// the row selected in lvServicos, not from the combo used to add new ones.
void PaginasAditivo::Incluir1Click()
{
    if (a().idFaturaAdesao >= 1) {
        Local->MSG_OK(QStringLiteral("ATENÇÃO! Já Foi Gerada uma Fatura de Adesão, Não pode Incluir novas Pessoas!"));
        return;
    }
    const int i = linhaEscolhidaAditivo(lvServicos, QStringLiteral("ATENÇÃO! Escolha o Serviço de cobrança Individual que será Incluso pro Dependente!"));
    if (i < 0)
        return;
    const ServicoAditivo s = a().servicos[i];
    if (!s.cobrancaIndividual) {
        Local->MSG_OK(QStringLiteral("ATENÇÃO! Escolha o Serviço Selecionado Não é de cobrança Individual!"));
        return;
    }
    const QList<int> escolhidas = EscolhePessoas(
        QStringLiteral("SELECIONE AS PESSOAS PRO ADITIVO"),
        aditivo::PessoasCandidatas(&DM->ADOConnection1, f->idContrato, s.idServico, aditivo::RetornaIdsPessoasDependenteIndividualSeguro(a())));
    if (escolhidas.isEmpty()) {
        Local->MSG_OK(kServicoIndividual + QLatin1Char('\n') + kSemPessoa, true);
        return;
    }
    aditivo::MontaDadosPessoaServicoIndividual(a(), &DM->ADOConnection1, escolhidas, s.idServico, s.seguro, s.teleMedicina);
    // Must come after the people were added and before the redraw: it updates the service values
    // in the model for the new number of people, and `mostraInclusao` then shows them.
    aditivo::AlterarValorAdesaoAditivo(a(), &DM->ADOConnection1);
    mostraInclusao();
}

// Removes one person from the add-on, from the database first if stored, and then has the service
// values worked out again for the people who remain.
void PaginasAditivo::Remover1Click()
{
    if (a().idFaturaAdesao > 0) {
        Local->MSG_OK(QStringLiteral("ATENÇÃO! Já Foi Gerada uma Fatura de Adesão, Não pode Remover Pessoas!"));
        return;
    }
    const int i = linhaEscolhidaAditivo(lvDependentesAditivoCobrancaIndividual, QStringLiteral("Selecione o Dependente Para Remover!"));
    if (i < 0)
        return;
    if (!apagaPessoaGravada(a().pessoas[i]))
        return;
    a().pessoas.removeAt(i);
    aditivo::AlterarValorAdesaoAditivo(a(), &DM->ADOConnection1);
    mostraInclusao();
}

// Passes null when no person is current and leaves that case to the dialog function. Otherwise the
// pointer goes straight into the model list, so edits land there directly; the list must not grow
// or shrink while the call is running. The redraw happens only when the function reports a change.
void PaginasAditivo::AlterarDados1Click()
{
    const int i = linhaAtualAditivo(lvDependentesAditivoCobrancaIndividual);
    if (i < 0)
        lvDependentesAditivoCobrancaIndividual->setFocus();
    if (AlterarDadosPessoaAditivo(f, i < 0 ? nullptr : &a().pessoas[i]))
        mostraInclusao();
    else if (i >= 0)
        lvDependentesAditivoCobrancaIndividual->setFocus();
}

// ---------------------------------------------------------------- alteration and exclusion
void PaginasAditivo::MontaInformacoesAditivoExtra()
{
    f->Dados.aditivoAlteracao.idFuncionarioTaxaNova = 0;
    edtAdesaoTaxaAlteracao->clear();
    edtCarenciaTaxaAltera->clear();
    const auto taxas = aditivo::TaxasDoContrato(&DM->ADOConnection1, f->idContrato);
    for (QComboBox *c : {cbbTaxaAtual, cbbNovaTaxa, cbbTaxaremover}) {
        c->clear();
        c->addItem(kPrimeiraTaxa);
    }
    // `cbbNovaTaxa` is left with just the prompt, since its candidates depend on the current fee
    // and are loaded by `cbbTaxaAtualChange`.
    for (const auto &t : taxas) {
        cbbTaxaAtual->addItem(t.second, t.first);
        cbbTaxaremover->addItem(t.second, t.first);
    }
    ex().arquivos.clear();
    ex().anexos.clear();
    mostraExclusao();
    chkAlterarTaxaClick();
    chkRemoverTaxaClick();
}

// Ticked, it only enables the inputs. Unticked, it also throws away the change under way: both
// combos return to the prompt, the employee ids in the model go to 0 and the fields are cleared.
void PaginasAditivo::chkAlterarTaxaClick()
{
    const bool on = chkAlterarTaxa->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{cbbTaxaAtual, cbbNovaTaxa, edtAdesaoTaxaAlteracao, edtFuncionarioTAxaNova,
                                                       btnFuncionarioTAxaNova})
        w->setEnabled(on);
    if (on)
        return;
    // Setting the index from code does not raise `activated`, so `cbbTaxaAtualChange` does not run
    // here and the dependent fields have to be cleared explicitly below.
    cbbTaxaAtual->setCurrentIndex(0);
    cbbNovaTaxa->setCurrentIndex(0);
    DadosAditivoAlteracao &x = f->Dados.aditivoAlteracao;
    x.idFuncionarioTaxaNova = 0;
    x.idFuncionarioTaxaAntiga = 0;
    for (QLineEdit *e : {edtAdesaoTaxaAlteracao, edtCarenciaTaxaAltera, edtFuncionarioTaxaAtual, edtTaxaAdesaoAtual, edtCarenciaTaxaAtual,
                         edtFuncionarioTAxaNova})
        e->clear();
}

// Reloads the possible new fees for the given current one and goes back to the prompt, so a new
// fee picked for a previous current fee cannot remain selected.
void PaginasAditivo::candidatasNovaTaxa(int idAtual, const QString &textoAtual)
{
    cbbNovaTaxa->clear();
    cbbNovaTaxa->addItem(kPrimeiraTaxa);
    for (const auto &t : aditivo::CandidatasNovaTaxa(&DM->ADOConnection1, idAtual, textoAtual))
        cbbNovaTaxa->addItem(t.second, t.first);
    cbbNovaTaxa->setCurrentIndex(0);
}

// Shows the chosen fee's adhesion date, waiting period and employee as recorded on the contract
// and loads the matching new fees. Choosing the prompt clears these fields and leaves no
// candidates.
void PaginasAditivo::cbbTaxaAtualChange()
{
    DadosAditivoAlteracao &x = f->Dados.aditivoAlteracao;
    if (cbbTaxaAtual->currentIndex() <= 0) {
        edtFuncionarioTaxaAtual->clear();
        edtTaxaAdesaoAtual->clear();
        edtCarenciaTaxaAtual->clear();
        cbbNovaTaxa->clear();
        cbbNovaTaxa->addItem(kPrimeiraTaxa);
        return;
    }
    const int id = cbbTaxaAtual->currentData().toInt();
    // If the contract holds the service more than once, the row with the lowest
    // `idServicoContrato` is used. The left join keeps that row even when it has no matching
    // employee, so the dates are still shown.
    auto q = db::NovaQuery(QStringLiteral(R"(
select SC.dtAdesao, SC.dtCarencia, FU.idFuncionario, FU.nmFuncionario
  from cntServicoContrato SC
  left join dbFolha.folFuncionario FU on FU.idFuncionario = SC.idFuncionario
 where SC.idContrato = :c and SC.idServico = :s
 order by SC.idServicoContrato limit 1)"),
                           &DM->ADOConnection1, {{QStringLiteral("c"), f->idContrato}, {QStringLiteral("s"), id}});
    if (!q->eof()) {
        edtFuncionarioTaxaAtual->setText(q->fieldByName(QStringLiteral("nmFuncionario")).asString().trimmed());
        edtTaxaAdesaoAtual->setText(textoDataAditivo(q->fieldByName(QStringLiteral("dtAdesao")).asDate()));
        edtCarenciaTaxaAtual->setText(textoDataAditivo(q->fieldByName(QStringLiteral("dtCarencia")).asDate()));
        // Writes into the shared model, not just the screen. `MostraRecarga` has to allow for this
        // when it calls this method on a stored request.
        x.idFuncionarioTaxaAntiga = q->fieldByName(QStringLiteral("idFuncionario")).asInteger();
    }
    candidatasNovaTaxa(id, cbbTaxaAtual->currentText());
}

// The id must be written to the model here, because `Coleta` does not collect it; the read-only
// field holds nothing but the name.
void PaginasAditivo::edtFuncionarioTAxaNovaRightButtonClick()
{
    const QVariantMap r = EscolheFuncionario();
    if (r.isEmpty())
        return;
    f->Dados.aditivoAlteracao.idFuncionarioTaxaNova = r.value(QStringLiteral("idFuncionario")).toInt();
    edtFuncionarioTAxaNova->setText(r.value(QStringLiteral("nmFuncionario")).toString().trimmed());
}

// Same derivation as on the inclusion tab, but without requiring a fee to be chosen first. A text
// that is not a date leaves the waiting period unchanged.
void PaginasAditivo::edtAdesaoTaxaAlteracaoExit()
{
    const QDate d = QDate::fromString(edtAdesaoTaxaAlteracao->text(), kDataAditivo);
    if (d.isValid())
        edtCarenciaTaxaAltera->setText(aditivo::Carencia(d).toString(kDataAditivo));
}

// Ticked, it enables the controls and stops there. Unticked, it returns the combo to the prompt
// and empties the attachment list shown on the tab.
void PaginasAditivo::chkRemoverTaxaClick()
{
    const bool on = chkRemoverTaxa->isChecked();
    cbbTaxaremover->setEnabled(on);
    Button1->setEnabled(on);
    Button2->setEnabled(on);
    if (on)
        return;
    cbbTaxaremover->setCurrentIndex(0);
    // Only the screen's list is emptied: stored files and records stay.
    ex().arquivos.clear();
    // `anexos` holds the names of the files in `arquivos`, so the two are always cleared together.
    ex().anexos.clear();
    mostraExclusao();
}

// Redraws the three lists of the exclusion tab from the model. Service names are not kept in the
// model but looked up by id in `cbbTaxaremover`, so that combo must be filled first.
void PaginasAditivo::mostraExclusao()
{
    lvServicosTaxa->clear();
    for (int i = 0; i < ex().servicos.size(); ++i) {
        const int id = ex().servicos[i];
        // `servicos` and `gravados` run in parallel: entry i of the second is the stored record id
        // of service i. `value(i)` gives 0 when `gravados` is shorter, which means not stored and
        // shows as a blank OP cell.
        const int op = ex().gravados.value(i);
        const int k = cbbTaxaremover->findData(id);
        // A service that is no longer among the contract's fees is not found in the combo; its
        // bare id is shown so the row is still recognisable.
        auto *it = new QTreeWidgetItem(lvServicosTaxa, {k >= 0 ? cbbTaxaremover->itemText(k) : QString::number(id), op > 0 ? QString::number(op) : QString()});
        it->setData(0, Qt::UserRole, id);
    }
    lvAnexoTaxaRemover->clear();
    // The tree given as parent inserts the item and owns it, so the pointer does not need to be
    // kept; the next `clear()` deletes it.
    for (const ArquivoAditivo &x : ex().arquivos)
        new QTreeWidgetItem(lvAnexoTaxaRemover, {x.nmArquivo, x.dsTamanho, x.dsCaminho});
    lvRemoverPessoasPlano->clear();
    for (const PessoaAditivo &p : ex().pessoas) {
        const int k = cbbTaxaremover->findData(p.idServico);
        auto *it = new QTreeWidgetItem(lvRemoverPessoasPlano, {p.nome, p.cpf, p.nascimento, p.foneSMS, p.email,
                                                               k >= 0 ? cbbTaxaremover->itemText(k) : QString(), QString::number(p.idServico),
                                                               snAditivo(p.seguro), QString::number(p.idGravado)});
        it->setData(0, Qt::UserRole, p.idPessoa);
    }
}

// Puts the chosen fee on the exclusion list. For an individually charged one the user also picks
// which of its people are leaving, and nothing is added if none is picked.
void PaginasAditivo::Button1Click()
{
    if (cbbTaxaremover->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("Escolha um Serviço pra Remover!"), true);
        return;
    }
    const int id = cbbTaxaremover->currentData().toInt();
    const bool individual = db::Volte(QStringLiteral("select count(*) as Qtd from cntServico where flCobrancaIndividual and idServico = :s"),
                                      QStringLiteral("Qtd"), {{QStringLiteral("s"), id}}, 0, &DM->ADOConnection1)
                                .toInt()
                            > 0;
    if (individual) {
        Local->MSG_OK(kServicoIndividual + QLatin1Char('\n') + QStringLiteral("Selecione as Pessoas que irão Ser Removida deste Aditivo"));
        // The full records are kept, not just the names for the picker, because the chosen ones
        // are appended to the model as they are.
        const QList<PessoaAditivo> donos = aditivo::PessoasDaTaxa(&DM->ADOConnection1, f->idContrato, id);
        QList<QPair<int, QString>> itens;
        for (const PessoaAditivo &p : donos)
            itens.append({p.idPessoa, p.nome});
        const QList<int> escolhidas = EscolhePessoas(QStringLiteral("SELECIONE AS PESSOAS PRO SERVIÇO"), itens);
        if (escolhidas.isEmpty()) {
            Local->MSG_OK(kServicoIndividual + QLatin1Char('\n') + kSemPessoa, true);
            return;
        }
        lvRemoverPessoasPlano->setEnabled(true);
        for (const PessoaAditivo &p : donos)
            if (escolhidas.contains(p.idPessoa))
                ex().pessoas.append(p);
    }
    ex().servicos.append(id);
    // Keeps the parallel list in step with `servicos`; 0 says there is no stored record yet, so
    // `Button2Click` will not call the delete procedure for it.
    ex().gravados.append(0);
    cbbTaxaremover->setCurrentIndex(0);
    mostraExclusao();
}

// Takes a fee off the exclusion list along with the people listed for it. People go first, then
// the stored record, then the two parallel entries; a failed delete stops the method and redraws
// what remains.
void PaginasAditivo::Button2Click()
{
    const int i = linhaEscolhidaAditivo(lvServicosTaxa, QStringLiteral("Selecione o Serviço que deseja Remover da Lista!"));
    if (i < 0)
        return;
    const int id = ex().servicos[i];
    const int op = ex().gravados.value(i);
    // Walks backwards because entries are removed on the way, and touches only people of this
    // service, so those listed for other fees stay.
    for (int k = ex().pessoas.size() - 1; k >= 0; --k) {
        const PessoaAditivo &p = ex().pessoas[k];
        if (p.idServico != id)
            continue;
        if (!apagaPessoaGravada(p)) {
            mostraExclusao();
            return;
        }
        ex().pessoas.removeAt(k);
    }
    if (op > 0 && !apaga(QStringLiteral("SPDcpdAditivo"), QStringLiteral("idCpdAditivo"), op, QStringLiteral("Erro ao Excluir o Arquivo"))) {
        mostraExclusao();
        return;
    }
    ex().servicos.removeAt(i);
    // `gravados` may be shorter than `servicos`, so the position is tested before the matching
    // entry is removed.
    if (i < ex().gravados.size())
        ex().gravados.removeAt(i);
    mostraExclusao();
}

// Removes just the selected person; the fee stays on the exclusion list even when its last person
// goes. Pressing Delete with no current row does nothing and shows no message.
void PaginasAditivo::RemovePessoaExclusao()
{
    const int i = linhaAtualAditivo(lvRemoverPessoasPlano);
    if (i < 0)
        return;
    if (!apagaPessoaGravada(ex().pessoas[i]))
        return;
    ex().pessoas.removeAt(i);
    mostraExclusao();
}

// Returning true consumes the Delete key, so the list itself never sees it. All other events, and
// other keys, go on to the base class.
bool PaginasAditivo::eventFilter(QObject *o, QEvent *e)
{
    if (o == lvRemoverPessoasPlano && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete) {
        RemovePessoaExclusao();
        return true;
    }
    return QObject::eventFilter(o, e);
}

// ---------------------------------------------------------------- files and beneficiaries
void PaginasAditivo::IncluirAnexo1Click()
{
    const QString caminho = arquivoParaAnexar();
    if (caminho.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const ArquivoEnviado e = arquivos().Envia(caminho);
        // Id 0 marks a file without a database record, so `removeArquivo` will take it out of
        // storage without calling the delete procedure. The entry is appended only after `Envia`
        // returned, so a failed upload leaves the list unchanged.
        a().arquivos.append({0, e.nmArquivo, e.dsCaminho, e.dsTamanho});
        mostraInclusao();
    } catch (const std::exception &x) {
        Local->MSG_OK(QStringLiteral("Falha ao anexar arquivos! ERRO: ") + QString::fromUtf8(x.what()), true);
    }
    // Placed after the try block so that it runs on success and on a caught failure alike; each
    // override cursor needs exactly one restore, or the wait cursor would stay on.
    QApplication::restoreOverrideCursor();
}

// Tells the user and returns true while the file manager is working. If no manager exists yet
// there can be nothing in progress, and the test deliberately uses the pointer, not `arquivos()`,
// which would create one.
bool PaginasAditivo::arquivosOcupados() const
{
    if (!m_arquivos || !m_arquivos->EmProcesso())
        return false;
    Local->MSG_OK(TArquivosSolicitacao::MensagemEmProcesso(), true);
    return true;
}

// Checks for work in progress before opening the picker, so the user is not asked for a file that
// could not be taken.
QString PaginasAditivo::arquivoParaAnexar()
{
    return arquivosOcupados() ? QString() : EscolheArquivo();
}

// Shared by both attachment lists; `lista` and `lv` must belong together, since the row number
// indexes the list. It returns true only when the entry was removed, and leaves the redraw to the
// caller.
bool PaginasAditivo::removeArquivo(QList<ArquivoAditivo> &lista, QTreeWidget *lv)
{
    if (arquivosOcupados())
        return false;
    const int i = linhaAtualAditivo(lv);
    if (i < 0 || i >= lista.size()) {
        Local->MSG_OK(QStringLiteral("Selecione o Anexo que deseja excluir!"));
        return false;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir o anexo selecionado?")) != mrYes)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    try {
        // Storage first, then the database record, then the list entry. If either of the first two
        // throws, `removeAt` is not reached and the attachment stays visible. A file with id 0
        // skips the database step; one with id 7 has record 7 deleted.
        arquivos().Exclui(lista[i].dsCaminho);
        if (lista[i].id > 0)
            aditivo::ApagaGravado(&DM->ADOConnection1, QStringLiteral("SPDcpdArquivoAditivo"), QStringLiteral("idArquivoAditivo"), lista[i].id);
        lista.removeAt(i);
        ok = true;
    } catch (const std::exception &x) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(x.what()), true);
    }
    QApplication::restoreOverrideCursor();
    return ok;
}

void PaginasAditivo::RemoverAnexo1Click()
{
    if (removeArquivo(a().arquivos, lvAnexos))
        mostraInclusao();
}

// Attaches the cancellation document to the exclusion. The two buttons are locked during the
// upload so that no second upload or removal can be started from them.
void PaginasAditivo::btnAnexarClick()
{
    const QString caminho = arquivoParaAnexar();
    if (caminho.isEmpty())
        return;
    btnAnexar->setText(QStringLiteral("Aguarde..."));
    btnAnexar->setEnabled(false);
    btnRemover->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const ArquivoEnviado e = arquivos().Envia(caminho);
        // This list shows the original file name, where the inclusion tab keeps `nmArquivo`. The
        // same name goes to `anexos`, which must match `arquivos` entry by entry.
        ex().arquivos.append({0, e.nmOriginal, e.dsCaminho, e.dsTamanho});
        ex().anexos << e.nmOriginal;
        mostraExclusao();
    } catch (const std::exception &e) {
        Local->MSG_OK(net::TextoDaFalha(e, QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!")), true);
    }
    QApplication::restoreOverrideCursor();
    // Reached after success and after a caught failure, so the caption and both buttons always
    // come back for another try.
    btnAnexar->setText(QStringLiteral("Anexar"));
    btnAnexar->setEnabled(true);
    btnRemover->setEnabled(true);
}

void PaginasAditivo::btnRemoverClick()
{
    if (removeArquivo(ex().arquivos, lvAnexoTaxaRemover)) {
        // The names are rebuilt from the files that remain, which avoids searching `anexos` for a
        // name that could occur twice.
        ex().anexos.clear();
        for (const ArquivoAditivo &x : ex().arquivos)
            ex().anexos << x.nmArquivo;
        mostraExclusao();
    }
}

// Collects a beneficiary through the dependant dialog and adds it to the model. Everything the
// dialog needs is set on it before it is shown, and cancelling leaves the model as it was.
void PaginasAditivo::btnAddCoberturaServicoClick()
{
    TfrmIncluirDependenteCPD d(f);
    d.setWindowTitle(QStringLiteral("Cadastro de Novo Dependente Cobertura"));
    d.flCobertura = true;
    d.idContrato = f->idContrato;
    d.cdContrato = QString::number(f->Cabecalho.cdContrato);
    d.flPessoaFisica = f->Cabecalho.flPessoaFisica;
    QStringList ids;
    for (int id : aditivo::RetornaIdsPessoasDependenteIndividualSeguro(a()))
        ids << QString::number(id);
    // The ids go over as one comma-separated text, for example "12,15", or an empty text when the
    // add-on has no such people.
    d.idPessoasResponsavelBeneficiario = ids.join(QLatin1Char(','));
    d.idServico = std::max(idServicoAditivoSeguro, 0);
    d.edtFalecimento->setEnabled(false);
    d.edtAdesao->setText(f->Contexto().dataServidor.toString(kDataAditivo));
    if (!MostraDependente(d))
        return;
    const ValoresDependente v = d.Valores();
    BeneficiarioAditivo b;
    b.nome = v.nome;
    // The model keeps beneficiary dates as text, so they are formatted here and an absent date
    // becomes an empty string.
    b.nascimento = textoDataAditivo(v.nascimento);
    b.rg = v.rg;
    b.cpf = v.cpf;
    b.parentesco = v.dsParentesco;
    b.cobertura = v.nmCobertura;
    b.porcentagem = v.porcentagem;
    b.somenteCobertura = v.somenteCobertura;
    b.adesao = textoDataAditivo(v.adesao);
    b.telefones = v.telefones;
    b.sms = v.sms;
    // A negative id from the dialog is stored as 0, so the model holds 0 or a positive id.
    b.idPessoaResponsavel = std::max(v.idResponsavel, 0);
    a().beneficiarios.append(b);
    mostraInclusao();
}

void PaginasAditivo::btnDelCoberturaServicoClick()
{
    const int i = linhaEscolhidaAditivo(LSVBeneficiarioAditivo, QStringLiteral("Selecione o Dependente Para Remover!"));
    if (i < 0)
        return;
    if (!apagaBeneficiarioGravado(a().beneficiarios[i]))
        return;
    a().beneficiarios.removeAt(i);
    mostraInclusao();
}

// ---------------------------------------------------------------- reload and collection
void PaginasAditivo::MostraRecarga(int getOP)
{
    const DadosAditivo &x = a();
    for (const ServicoAditivo &s : x.servicos) {
        if (getOP == 1 && s.seguro) {
            idServicoAditivoSeguro = s.idServico;
            btnAddCoberturaServico->setEnabled(true);
            btnDelCoberturaServico->setEnabled(true);
        }
        if (getOP == 1 && s.cobrancaIndividual) {
            idServicoAditivoCobrancaIndividual = s.idServico;
            btnOpcoesAditivo->setEnabled(true);
        }
    }
    if (getOP == 1 && x.formaPagamentoVisivel) {
        lblFormaPagamento->setVisible(true);
        cbbFormaPagamento->setVisible(true);
        // `findData` gives -1 for an id that is not in the combo, for instance a payment method
        // left out by the filters; `max` turns that into 0, the prompt.
        cbbFormaPagamento->setCurrentIndex(std::max(cbbFormaPagamento->findData(x.idFormaPagamento), 0));
    }
    lblFatura->clear();
    if (x.idFaturaAdesao > 0) {
        auto q = db::NovaQuery(QStringLiteral("select dtVencimento, vlFatura, vlPago, localtimestamp > dtVencimento as vencida from cntFatura"
                                              " where idFatura = :f"),
                               &DM->ADOConnection1, {{QStringLiteral("f"), x.idFaturaAdesao}});
        if (!q->eof()) {
            lblFatura->setText(QStringLiteral("Vencimento: ") + textoDataAditivo(q->fieldByName(QStringLiteral("dtVencimento")).asDate())
                               + QStringLiteral(" Valor R$: ") + util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlFatura")).value()).formatado());
            // Payment is tested first, so a paid invoice is green even if its due date has passed.
            // An unpaid one is red once the server's time is past the due date, and navy until
            // then.
            const QString cor = !q->fieldByName(QStringLiteral("vlPago")).isNull() ? QStringLiteral("green")
                                : q->fieldByName(QStringLiteral("vencida")).asBoolean() ? QStringLiteral("red")
                                                                                           : QStringLiteral("navy");
            lblFatura->setStyleSheet(QStringLiteral("color: %1").arg(cor));
        }
    }
    // The employee of the last service in the list is shown, the one a user would have left in the
    // field after adding it.
    if (!x.servicos.isEmpty())
        edtFuncionarioTaxa->setText(x.servicos.last().nmFuncionario);
    mostraInclusao();
    const DadosAditivoAlteracao &al = f->Dados.aditivoAlteracao;
    if (al.alterarTaxa) {
        // `setChecked` does not raise `clicked`, so the handler is called by hand to enable the
        // controls.
        chkAlterarTaxa->setChecked(true);
        chkAlterarTaxaClick();
        cbbTaxaAtual->setCurrentIndex(std::max(cbbTaxaAtual->findData(al.idServicoAtual), 0));
        // `al` refers to the live model, which `cbbTaxaAtualChange` is about to overwrite with the
        // old employee found on the contract. A copy by value keeps the stored request's figures
        // so they can be put back below.
        const DadosAditivoAlteracao guardada = al;
        // Needed to load the candidates into `cbbNovaTaxa`; without it the stored new fee could
        // not be found further down. It also fills the fields from the contract, which the
        // following lines replace with the values stored in the request.
        cbbTaxaAtualChange();
        DadosAditivoAlteracao &w = f->Dados.aditivoAlteracao;
        w.idFuncionarioTaxaAntiga = guardada.idFuncionarioTaxaAntiga;
        w.idFuncionarioTaxaNova = guardada.idFuncionarioTaxaNova;
        edtTaxaAdesaoAtual->setText(guardada.adesaoAtual);
        edtCarenciaTaxaAtual->setText(guardada.carenciaAtual);
        edtAdesaoTaxaAlteracao->setText(guardada.adesao);
        edtCarenciaTaxaAltera->setText(guardada.carencia);
        cbbNovaTaxa->setCurrentIndex(std::max(cbbNovaTaxa->findData(guardada.idServicoNovo), 0));
        edtFuncionarioTaxaAtual->setText(guardada.nmFuncionarioAtual);
        edtFuncionarioTAxaNova->setText(guardada.nmFuncionarioNovo);
    }
    if (ex().excluirTaxa) {
        chkRemoverTaxa->setChecked(true);
        // The handler's unticked branch empties the file list, so the stored files are copied
        // before the call and put back after it, ahead of the redraw.
        const QList<ArquivoAditivo> guardados = ex().arquivos;
        chkRemoverTaxaClick();
        ex().arquivos = guardados;
        mostraExclusao();
    }
}

// Gathers just what lives in the widgets: check boxes, combo positions and ids, and typed dates.
// Services, people, files and employee ids were written to the form's model as they changed and
// are not repeated here. A combo on its prompt yields id 0.
void PaginasAditivo::Coleta(DadosSolicitacao &d) const
{
    // `isHidden` tells whether the combo itself was hidden. `isVisible` would also be false
    // whenever another tab is in front, and the payment method would then be recorded as not
    // shown.
    d.aditivo.formaPagamentoVisivel = !cbbFormaPagamento->isHidden();
    d.aditivo.formaPagamento = cbbFormaPagamento->currentIndex();
    d.aditivo.idFormaPagamento = cbbFormaPagamento->currentData().toInt();
    DadosAditivoAlteracao &x = d.aditivoAlteracao;
    x.alterarTaxa = chkAlterarTaxa->isChecked();
    x.taxaAtual = cbbTaxaAtual->currentIndex();
    x.novaTaxa = cbbNovaTaxa->currentIndex();
    x.idServicoAtual = cbbTaxaAtual->currentData().toInt();
    x.idServicoNovo = cbbNovaTaxa->currentData().toInt();
    x.adesao = edtAdesaoTaxaAlteracao->text();
    x.carencia = edtCarenciaTaxaAltera->text();
    x.adesaoAtual = edtTaxaAdesaoAtual->text();
    x.carenciaAtual = edtCarenciaTaxaAtual->text();
    d.aditivoExclusao.excluirTaxa = chkRemoverTaxa->isChecked();
}

} // namespace backoffice

// Opens the electronic signature for the contract of the form. Without the signature feature, or
// with contract number 0, it returns silently.
void PaginasAditivo::btnAssinaturaClick()
{
    if (!backoffice::TemAssinaturaEletronica() || f->Cabecalho.cdContrato == 0)
        return;
    // The contract's latest sale (the add-on's document) when there is one, else the contract itself.
    backoffice::PedidoAssinatura p;
    p.umServico = true;
    p.cdContrato = QString::number(f->Cabecalho.cdContrato);
    // A null signature number becomes 0 in the query, and a contract that is not found falls back
    // to the default 0, so the request always carries a number.
    p.nnAssinatura = db::Volte(QStringLiteral("select coalesce(nnAssinaturaEletronica, 0) as nn from cntContrato where idContrato = :id"),
                               QStringLiteral("nn"), QVariantMap{{QStringLiteral("id"), f->Cabecalho.idContrato}}, 0)
                         .toString();
    p.idVenda = QString::number(f->Cabecalho.idUltimaVenda);
    // The document type follows the sale id: a last sale of 345 gives type 2 with `idVenda` "345",
    // while 0 gives type 1 with `idVenda` "0".
    p.idTipoDocumento = f->Cabecalho.idUltimaVenda > 0 ? 2 : 1;
    backoffice::AbreAssinaturaEletronica()(f, p);
}
