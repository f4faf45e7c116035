/*
 * Supplies the common part of the launch-line screens: pieces of layout, signal wiring and the
 * step that turns the fields into a row of the list. The constructor creates no widgets; a derived
 * screen calls the layout methods in the order it wants, creates the remaining widgets itself, and
 * calls ligaSinais once they exist. Most layout methods take the grid row by reference and leave
 * it at the next free row. From then on the fields are the working state, and incluiLinha copies
 * them into the list as text and moves the choices on for the next line.
 */
#include "billing/lancamento/frmLancaCarnesPAI.h"
#include "billing/lancamento/ListasDaTela.h"
#include "billing/lancamento/TelaDeLancamento.h"

#include "core/Local.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/RadioGrupo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

using namespace billing;

TfrmLancaCarnesPAI::TfrmLancaCarnesPAI(QWidget *parent) : TfrmSimples(parent)
{
}

// Computes the extension from the home-collection choice and the remittance number alone,
// replacing whatever was typed by hand. It has to run after either of them is set from code.
void TfrmLancaCarnesPAI::AtualizaExtensao()
{
    EdtExtensao->setText(ExtensaoDoArquivo(rdgCobrancaEmDomicilio->itemIndex(), EdtNnRemessa->text()));
}

// The row is taken by value and not advanced, so the caller can still fill columns 4 onwards of
// the same row.
void TfrmLancaCarnesPAI::montaEmpresa(QGridLayout *g, int r)
{
    g->addWidget(new QLabel(QStringLiteral("Empresa:"), this), r, 0);
    cmbEmpresas = new QComboBox(this);
    g->addWidget(cmbEmpresas, r, 1, 1, 3);
}

void TfrmLancaCarnesPAI::montaOpcoes(QGridLayout *g, int &r, const QString &pagamento, const QStringList &tipos)
{
    rdgCobrancaEmDomicilio = GrupoDeCobrancaDosContratos(this);
    rdgTipoPagamento = new TRadioGrupo(pagamento, tipos, this);
    rgAjustarAutomaticamente = GrupoDeAjusteAutomatico(this);
    int coluna = 0;
    // Each group spans two columns, so they start at 0, 2 and 4 and leave 6 and 7 free.
    for (TRadioGrupo *grupo : {rdgCobrancaEmDomicilio, rdgTipoPagamento, rgAjustarAutomaticamente}) {
        grupo->setColunas(1);
        g->addWidget(grupo, r, coluna, 1, 2);
        coluna += 2;
    }
    ++r;
}

// Each caption takes one column and its field the next, four pairs per row. Captions are read with
// value(), so a list shorter than four gives blank captions instead of an out-of-range access.
void TfrmLancaCarnesPAI::montaCampos(QGridLayout *g, int &r, const QStringList &rotulos)
{
    auto rotulo = [&](const QString &t, QWidget *w, int linha, int coluna) {
        g->addWidget(new QLabel(t, this), linha, coluna);
        g->addWidget(w, linha, coluna + 1);
    };
    EdtDtAdesao = EdicaoDeData(this);
    EdtRefPaga = new QLineEdit(this);
    // With this mask text() keeps the slash even when no digit was typed, so a blank field reads
    // "/" and not an empty string.
    EdtRefPaga->setInputMask(QStringLiteral("99/9999"));
    EdtVencIni = EdicaoDeData(this);
    EdtVencFim = EdicaoDeData(this);
    EdtNnAnoCompetencia = new TIntegerEdt(this);
    EdtNnRemessa = new TIntegerEdt(this);
    EdtAbreviacaoFilial = new QLineEdit(this);
    EdtAbreviacaoFilial->setMaxLength(4);
    EdtExtensao = new QLineEdit(this);
    // The limit also cuts text set from code, so an extension computed by AtualizaExtensao keeps
    // at most 3 characters.
    EdtExtensao->setMaxLength(3);
    rotulo(rotulos.value(0), EdtDtAdesao, r, 0);
    rotulo(QStringLiteral("Vencimento Pago:"), EdtRefPaga, r, 2);
    rotulo(QStringLiteral("Vencimento do dia:"), EdtVencIni, r, 4);
    rotulo(QStringLiteral("Até o dia:"), EdtVencFim, r++, 6);
    rotulo(rotulos.value(1), EdtNnAnoCompetencia, r, 0);
    // This label is kept in a member, unlike the others made here, so that a screen can disable it
    // together with its field.
    lblNnRemessa = new QLabel(QStringLiteral("Nº da Remessa:"), this);
    g->addWidget(lblNnRemessa, r, 2);
    g->addWidget(EdtNnRemessa, r, 3);
    rotulo(rotulos.value(2), EdtAbreviacaoFilial, r, 4);
    rotulo(rotulos.value(3), EdtExtensao, r++, 6);
}

void TfrmLancaCarnesPAI::montaServicos(QGridLayout *g, int &r)
{
    LsvServicos = ListaDeServicosDoLancamento(this);
    LsvServicosNaoLancar = ListaDeServicosDoLancamento(this);
    ChbTodosNenhum = new QCheckBox(QStringLiteral("Marcar todos/nenhum"), this);
    ChbTodosNenhumServicosNaoLancar = new QCheckBox(QStringLiteral("Marcar todos/nenhum"), this);
    lblCountServicoLancar = new QLabel(this);
    lblCountServicoNaoLancar = new QLabel(this);
    g->addWidget(LsvServicos, r, 0, 1, 4);
    g->addWidget(LsvServicosNaoLancar, r++, 4, 1, 4);
    g->addWidget(ChbTodosNenhum, r, 0);
    g->addWidget(lblCountServicoLancar, r, 1);
    g->addWidget(ChbTodosNenhumServicosNaoLancar, r, 4);
    g->addWidget(lblCountServicoNaoLancar, r++, 5);
}

void TfrmLancaCarnesPAI::montaLinhas(QGridLayout *g, int &r, const QString &lancar, const QString &nomeDaLista)
{
    btnIncluir = new QPushButton(QStringLiteral("&Incluir"), this);
    btnExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    btnLimpar = new QPushButton(QStringLiteral("&Limpar"), this);
    chbExibirColunasOcultas = new QCheckBox(QStringLiteral("Exibir colunas ocultas"), this);
    btnLancar = new QPushButton(lancar, this);
    g->addWidget(btnIncluir, r, 0);
    g->addWidget(btnExcluir, r, 1);
    g->addWidget(btnLimpar, r, 2);
    g->addWidget(chbExibirColunasOcultas, r, 3);
    g->addWidget(btnLancar, r++, 6, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Arquivos a serem gerados:"), this), r++, 0, 1, 4);
    LSV = new QTreeWidget(this);
    LSV->setObjectName(QStringLiteral("LSV"));
    // The column order is a contract: incluiLinha fills the columns by position, mostraIdsOcultos
    // hides 10 and 12, and the launch reads the cells by number. Moving a column means changing
    // all of them.
    LSV->setHeaderLabels({QStringLiteral("Filial"), QStringLiteral("Venc. Pago"), QStringLiteral("Adesão até"),
                          QStringLiteral("Cob. Dom."), QStringLiteral("Pagamento"), QStringLiteral("Gerar de..."),
                          QStringLiteral("Gerar até..."), QStringLiteral("Arquivo"), QStringLiteral("Ext."),
                          QStringLiteral("Serviço"), QStringLiteral("id Serviço"), QStringLiteral("Serviço não lançar"),
                          QStringLiteral("id Serviço não lançar")});
    g->addWidget(LSV, r++, 0, 1, 8);
    Lista = new TListaDeArquivos(LSV, nomeDaLista, true);
}

// Hiding affects only the view: the keys stay in the cells and can be read at launch either way.
void TfrmLancaCarnesPAI::mostraIdsOcultos(bool mostrar)
{
    for (int c : {10, 12}) {
        LSV->setColumnHidden(c, !mostrar);
        if (mostrar)
            LSV->setColumnWidth(c, 20);
    }
}

// Connects widgets by pointer, so the layout methods must have run and the derived screen must
// already have its branch list and both branch buttons.
void TfrmLancaCarnesPAI::ligaSinais(bool anteriorAbreviacao)
{
    // activated reports only the user's choice. Code that moves the branch with setCurrentIndex
    // therefore calls cliqueFilial itself.
    connect(cmbFiliais, &QComboBox::activated, this, [this] { cliqueFilial(); });
    connect(btnProximaFilial, &QPushButton::clicked, this, [this] { moveFilial(1, true); });
    connect(btnFIlialAnterior, &QPushButton::clicked, this,
            [this, anteriorAbreviacao] { moveFilial(-1, anteriorAbreviacao); });
    connect(ChbTodosNenhum, &QCheckBox::toggled, this, [this](bool m) { MarcaTodasAsLinhas(LsvServicos, m); });
    connect(ChbTodosNenhumServicosNaoLancar, &QCheckBox::toggled, this,
            [this](bool m) { MarcaTodasAsLinhas(LsvServicosNaoLancar, m); });
    connect(rdgCobrancaEmDomicilio, &TRadioGrupo::clicado, this, [this] { AtualizaExtensao(); });
    // The payment type and the year do not enter the computation, yet changing them also rewrites
    // the extension and so drops a hand-typed one.
    connect(rdgTipoPagamento, &TRadioGrupo::clicado, this, [this] { AtualizaExtensao(); });
    connect(EdtNnRemessa, &QLineEdit::editingFinished, this, [this] { AtualizaExtensao(); });
    connect(EdtNnAnoCompetencia, &QLineEdit::editingFinished, this, [this] { AtualizaExtensao(); });
    connect(chbExibirColunasOcultas, &QCheckBox::toggled, this, [this](bool m) { mostraIdsOcultos(m); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { Lista->ExcluiSelecionada(); });
    connect(btnLimpar, &QPushButton::clicked, this, [this] { Lista->Limpa(); });
}

void TfrmLancaCarnesPAI::filiaisDaEmpresa(int idLista, const QString &sql)
{
    MontaCbbFiliaisDeLancamento(cmbFiliais, lblCountFiliais, 1, ui::CbbChaveEscolhida(cmbEmpresas), idLista, sql);
    // Filling the list from code does not emit activated, so the abbreviation is refreshed here.
    // When no branch comes back, the previous abbreviation stays in the field.
    if (cmbFiliais->count() > 0)
        cliqueFilial();
}

// Takes the abbreviation stored with the current branch under kPapelAbreviacao. With no current
// branch the data is an invalid QVariant and the field becomes empty.
void TfrmLancaCarnesPAI::cliqueFilial()
{
    EdtAbreviacaoFilial->setText(cmbFiliais->currentData(kPapelAbreviacao).toString().trimmed());
}

// Stops at both ends instead of wrapping: with 5 branches, a step of 1 from index 4 gives 5 and
// nothing changes, and so does a step of -1 from index 0.
void TfrmLancaCarnesPAI::moveFilial(int passo, bool atualizaAbreviacao)
{
    const int i = cmbFiliais->currentIndex() + passo;
    if (i < 0 || i >= cmbFiliais->count())
        return;
    cmbFiliais->setCurrentIndex(i);
    if (atualizaAbreviacao)
        cliqueFilial();
}

// For ano 2025 and mesPago 8 the fields become 31/10/2025, 08/2025, 01/01/2026 and 31/12/2026, and
// the year of the instalments 2026. The month is padded to two digits to fit the mask of
// EdtRefPaga.
void TfrmLancaCarnesPAI::datasPadrao(int ano, int mesPago)
{
    EdtDtAdesao->setText(QStringLiteral("31/10/%1").arg(ano));
    EdtRefPaga->setText(QStringLiteral("%1/%2").arg(mesPago, 2, 10, QLatin1Char('0')).arg(ano));
    EdtVencIni->setText(QStringLiteral("01/01/%1").arg(ano + 1));
    EdtVencFim->setText(QStringLiteral("31/12/%1").arg(ano + 1));
    EdtNnAnoCompetencia->setValor(ano + 1);
}

// Works in two phases: the row is added from the present fields, and only then does ajusta choose
// the next collection, payment and branch. Moving the choices first would record the wrong line.
// ajusta is a plain function pointer, so it can only work from the values passed to it.
void TfrmLancaCarnesPAI::incluiLinha(const QString &pagamento, OpcoesDaLinha (*ajusta)(OpcoesDaLinha, AjusteAutomatico))
{
    QString servicos, idsServicos, naoLancar, idsNaoLancar;
    LinhasMarcadas(LsvServicos, servicos, idsServicos);
    LinhasMarcadas(LsvServicosNaoLancar, naoLancar, idsNaoLancar);
    // The order matches the indexes of the home-collection group; with nothing chosen (-1),
    // value() gives an empty text.
    static const QStringList cobranca = {QStringLiteral("Com"), QStringLiteral("Sem"), QStringLiteral("Ambos")};
    TObjetoArquivo o;
    o.idFilial = cmbFiliais->currentData().toInt();
    // The branch name goes to column 0 and these texts to columns 1 to 12. The branch key travels
    // in the object, since the row shows only the name.
    Lista->Adiciona(cmbFiliais->currentText(), o,
                    {EdtRefPaga->text(), EdtDtAdesao->text(), cobranca.value(rdgCobrancaEmDomicilio->itemIndex()),
                     pagamento, EdtVencIni->text(), EdtVencFim->text(), EdtAbreviacaoFilial->text().toUpper(),
                     EdtExtensao->text().toUpper(), servicos, idsServicos, naoLancar, idsNaoLancar});

    const OpcoesDaLinha antes{rdgCobrancaEmDomicilio->itemIndex(), rdgTipoPagamento->itemIndex(), cmbFiliais->currentIndex(),
                              cmbFiliais->count()};
    // An adjustment group with nothing chosen has index -1, which is raised to 0 before the
    // conversion to the enum.
    const OpcoesDaLinha depois = ajusta(antes, AjusteAutomatico(std::max(0, rgAjustarAutomaticamente->itemIndex())));
    rdgCobrancaEmDomicilio->setItemIndex(depois.cobranca);
    rdgTipoPagamento->setItemIndex(depois.pagamento);
    if (depois.filial != antes.filial) {
        cmbFiliais->setCurrentIndex(depois.filial);
        cliqueFilial();
    }
    // Must come last, because the collection choice may just have moved and the extension depends
    // on it.
    AtualizaExtensao();
}
