/*
 * Edits one service of the catalogue: prices, limits, flags, a Word template and a PDF attachment.
 * Most inputs sit in three maps (Valores, Inteiros, Marcas) keyed by database column, and the same
 * key names the widget, the query field and the procedure parameter. SetFields copies a record
 * into the maps and members, and RetornaDados turns the held keys into visible text and combo
 * rows. On saving, tbtGravaClick validates, then PreencheParametros sends the screen back through
 * SPI or SPU. The extra pages follow the flags and are adjusted only outside insert and update.
 */
#include "contracts/catalogo/frmCadServico.h"
#include "core/net/Segredos.h"
#include "contracts/contrato/OperacoesContrato.h"
#include "contracts/catalogo/CatalogoServico.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Seletor.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"
#include "core/net/Armazenamento.h"
#include "core/ui/DataGrid.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"
#include "core/util/Textos.h"
#include "core/util/Validadores.h"
#include "core/util/FormatosBR.h"
#include "core/ui/PecasDialogo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadServico);

namespace {

// One row describes one check box. The tables below drive both the creation of the boxes and,
// through the Marcas map, their loading and saving, so a new row also needs a matching query
// column and procedure parameter.
struct MarcaServico {
    // Used as the Marcas key and, without its first two letters, as the end of the widget name:
    // "flAtivo" becomes "chkAtivo".
    const char *coluna;
    // Holds accented text, so it is read with fromUtf8, while coluna is plain ASCII and goes
    // through fromLatin1.
    const char *rotulo;
    // Shown as a tooltip on "Detalhes" only; the template flags leave it empty and the loop that
    // builds them doesn't read it.
    const char *dica;
};

// The flags of the "Detalhes" page, each with its meaning as a tooltip.
const MarcaServico kMarcas[] = {
    {"flAtivo", "Ativo", "O serviço ainda pode ser usado."},
    {"flQuorvane", "Quorvane", "Serviço que gera faturas no Quorvane"},
    {"flFunerario", "Funerário", "Gera faturas do funerário."},
    {"flComercial", "Comercial", "Oferecido no sistema comercial do grupo."},
    {"flPorDependente", "Por Dependente", "O valor é multiplicado pela quantidade de dependentes vivos."},
    {"flTaxaTemporaria", "Taxa Temporária", "O serviço é uma taxa temporária."},
    {"flIrredutivel", "Irredutível", "O valor do serviço não pode receber desconto."},
    {"flUnico", "Único", "Plano: o contrato pode ter apenas um serviço com esta opção."},
    {"flTemCarencia", "Tem Carência", "O serviço tem carências."},
    {"flComissiona", "Comissiona", "O valor do serviço gera comissão."},
    {"flTaxaDoFunerario", "Taxa do Funerário", "Libera um crédito para a compra de serviços funerários."},
    {"flCerimonial", "Cerimonial", "Componente cerimonial, comissionado pelos parâmetros."},
    {"flPreContrato", "Pré-Contrato", "Oferecido no cadastro de pré-contratos."},
    {"flRemicao", "Possui Remição", "Doze mensalidades pagas pela seguradora quando o titular falece."},
    {"flSeguro", "Seguro", "Serviço de seguro: habilita coberturas e beneficiários assegurados."},
    {"flPermiteTaxaPra6", "Permite Taxa P/ 6", "Permite incluir a taxa do funerário para seis pessoas."},
    {"flRepresentante", "Requer Representante", "O contrato com este serviço deve indicar um representante."},
    {"flCemiterio", "Cemitério", "Plano administrativo vendido junto com um jazigo."},
    {"flCobrancaIndividual", "Cobrança Individual", "Cobrado por pessoa escolhida (titular e dependentes)."},
    {"flPermiteDesconto", "Permitir Serviço com Desconto", "O contrato pode incluir um serviço de valor negativo."},
    {"flExibirNaTabelaDePreco", "Exibir na tabela de preços", "Exibido na tela da tabela de preços."},
    {"flTabelaDePrecoComercializado", "Serviço Comercializado", "Destacado na tabela de preços."},
    {"flAcessoTeleMedicina", "Acesso TeleMedicina", "Dá acesso ao serviço de telemedicina."},
    {"flGeraDesconto", "Gera desconto na tela de baixa",
     "A baixa da fatura inclui um desconto automático igual ao valor do serviço."},
    {"flLancamentoAniversario", "Lançamento aniversário", "O lançamento global segue o aniversário da adesão."},
    {"flLancamentoCompetencia", "Geração fatura por competência", "A fatura dos contratos é gerada mensalmente."},
};

// Flags that sit beside the Word template on "Principal".
const MarcaServico kMarcasModelo[] = {
    {"flIncluiLogoNaImpressao", "Incluir logo da empresa na impressão do anexo", ""},
    {"flImpressaoWord", "Impressão através do Word", ""},
};

// Columns edited as decimals. Each gets a TFloatEdt in the constructor, but creation doesn't place
// it: a name added here also needs a spot in one of the layouts.
const char *const kValores[] = {"vlServico", "vlServicoNovo", "vlServicoAntigo", "vlDependenteAdicional",
                                "vlDependenteAdicionalNovo", "vlDependenteAdicionalAntigo", "vlAdesao", "vlAdesaoNovo",
                                "vlAdesaoAntigo", "vlRateio", "vlCreditoTaxaDoFunerario", "vlDescontoVendaConvas"};
// Columns edited as whole numbers, under the same rule: each is loaded and saved through Inteiros,
// yet must be laid out by hand.
const char *const kInteiros[] = {"qtDependentes", "qtDependentesAdicionais", "nnPrioridade", "qtBonusConvalescente",
                                 "qtIdadeLimite"};

// The object name is set by the caller because the button is created in code and has no other
// identifier.
QToolButton *botaoReticencias(QWidget *pai, const QString &nome)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(QStringLiteral("..."));
    return b;
}

// A field and its "..." picker button side by side.
QHBoxLayout *campoComReticencias(QWidget *campo, QToolButton *botao)
{
    auto *h = new QHBoxLayout;
    h->addWidget(campo, 1);
    h->addWidget(botao);
    return h;
}

// The key picked in another registry into `chave`; false (and `chave` kept) when none was picked.
bool escolheEm(const QString &classe, QWidget *tela, int &chave)
{
    // A result of zero or less means nothing was picked. The caller's key is written only after
    // this test, so cancelling leaves the current link of the service intact.
    const int id = AbreSeletor(classe, tela);
    if (id <= 0)
        return false;
    chave = id;
    return true;
}

// Returns an empty list when the dialog is cancelled. Several files may be selected, though the
// callers use just the first one. The active window is the parent because a free function has no
// form of its own.
QStringList escolheArquivosPadrao(const QString &titulo, const QString &filtro)
{
    return QFileDialog::getOpenFileNames(QApplication::activeWindow(), titulo, QString(), filtro);
}

// The suggested name goes in as the starting path, so the dialog opens with it filled in.
// Cancelling gives an empty string.
QString escolheDestinoPadrao(const QString &titulo, const QString &filtro, const QString &nome)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), titulo, nome, filtro);
}

} // namespace

TfrmCadServico::TfrmCadServico(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadServico"));
    AplicaMetadados(this);
    AdicionaColunaGrade(QStringLiteral("dsServico"), QStringLiteral("Serviço"), 350);
    AdicionaColunaGrade(QStringLiteral("vlServico"), QStringLiteral("Valor Atual"), 70, TFloatColumn);
    AdicionaColunaGrade(QStringLiteral("nmVevevServico"), QStringLiteral("Vevev"), 150);
    AdicionaColunaGrade(QStringLiteral("flAtivo"), QStringLiteral("Ativo"), 50, TBooleanColumn);
    AdicionaColunaGrade(QStringLiteral("flQuorvane"), QStringLiteral("Quorvane"), 80, TBooleanColumn);
    AdicionaColunaGrade(QStringLiteral("flFunerario"), QStringLiteral("Funerário"), 80, TBooleanColumn);
    DefineTabela(QStringLiteral("cntServico"), QStringLiteral("idServico"));
    // The import, export and attachment buttons call these two members instead of QFileDialog, so
    // replacing a member changes where the paths come from without touching the handlers.
    EscolheArquivos = escolheArquivosPadrao;
    EscolheDestino = escolheDestinoPadrao;
    // The order is tied to the colunas array in MontaQry, which is indexed by the selected row;
    // reordering one without the other would search the wrong column.
    cmbLocalizaPor->addItems({QStringLiteral("Descrição"), QStringLiteral("Vevev de Serviços"), QStringLiteral("Conta")});
    chkSomenteAtivos = Nomeado<QCheckBox>(PNL, "chkSomenteAtivos", QStringLiteral("Somente Ativos"));
    // Checked before the first query, so listings start with active services only.
    chkSomenteAtivos->setChecked(true);
    PNL->layout()->addWidget(chkSomenteAtivos);
    SPI.setProcName(QStringLiteral("SPIcntServico"));
    SPU.setProcName(QStringLiteral("SPUcntServico"));
    SPD.setProcName(QStringLiteral("SPDcntServico"));

    // ---- "Principal"
    QtdAbasFixas = 2;
    // "Principal" and "Detalhes" are the two fixed pages counted above.
    pgcDados->setTabText(0, QStringLiteral("Principal"));
    auto *g = new QGridLayout(tbsPrincipal);
    edtDsServico = Nomeado<QLineEdit>(tbsPrincipal, "edtDsServico");
    edtDsServico->setMaxLength(100);
    g->addWidget(new QLabel(QStringLiteral("Descrição"), tbsPrincipal), 0, 0);
    g->addWidget(edtDsServico, 0, 1, 1, 3);
    // The editors are created ahead of the layout because linhaDeValores looks them up by column
    // name. They start as children of tbsPrincipal; the two used on "Detalhes" are reparented when
    // that page's layout takes them.
    for (const char *c : kValores) {
        auto *e = new TFloatEdt(tbsPrincipal);
        e->setObjectName(QStringLiteral("edt") + QString::fromLatin1(c));
        Valores.insert(QString::fromLatin1(c), e);
    }
    for (const char *c : kInteiros) {
        auto *s = new QSpinBox(tbsPrincipal);
        s->setObjectName(QStringLiteral("edt") + QString::fromLatin1(c));
        // A QSpinBox stops at 99 by default, so the range has to be widened before a record is
        // loaded, or larger values would be cut. Priority goes up to 999 and the other counts up
        // to 99999.
        s->setRange(0, QString::fromLatin1(c) == QLatin1String("nnPrioridade") ? 999 : 99999);
        Inteiros.insert(QString::fromLatin1(c), s);
    }
    // Lays out a current, new and old price on one grid row. The three names must exist in
    // kValores, since value() returns a null pointer for an unknown key.
    const auto linhaDeValores = [&](int linha, const QString &rotulo, const char *atual, const char *novo, const char *antigo) {
        g->addWidget(new QLabel(rotulo, tbsPrincipal), linha, 0);
        auto *h = new QHBoxLayout;
        h->addWidget(new QLabel(QStringLiteral("Atual"), tbsPrincipal));
        h->addWidget(Valores.value(QString::fromLatin1(atual)));
        h->addWidget(new QLabel(QStringLiteral("Novo"), tbsPrincipal));
        h->addWidget(Valores.value(QString::fromLatin1(novo)));
        h->addWidget(new QLabel(QStringLiteral("Antigo"), tbsPrincipal));
        h->addWidget(Valores.value(QString::fromLatin1(antigo)));
        g->addLayout(h, linha, 1, 1, 3);
    };
    linhaDeValores(1, QStringLiteral("Valor do Serviço:"), "vlServico", "vlServicoNovo", "vlServicoAntigo");
    linhaDeValores(2, QStringLiteral("Valor por Dependente Adicional:"), "vlDependenteAdicional",
                   "vlDependenteAdicionalNovo", "vlDependenteAdicionalAntigo");
    linhaDeValores(3, QStringLiteral("Valor da Taxa de Adesão:"), "vlAdesao", "vlAdesaoNovo", "vlAdesaoAntigo");
    edtDtLimiteValorAntigo = Nomeado<QLineEdit>(tbsPrincipal, "edtDtLimiteValorAntigo");
    // With this mask an untouched field reads as "//", not as an empty string, so code that reads
    // it has to parse the date rather than test for emptiness.
    edtDtLimiteValorAntigo->setInputMask(QStringLiteral("99/99/9999;_"));
    g->addWidget(new QLabel(QStringLiteral("Limite Valor Antigo"), tbsPrincipal), 4, 0);
    g->addWidget(edtDtLimiteValorAntigo, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor do Rateio"), tbsPrincipal), 4, 2);
    g->addWidget(Valores.value(QStringLiteral("vlRateio")), 4, 3);
    g->addWidget(new QLabel(QStringLiteral("Qtd. Dependentes"), tbsPrincipal), 5, 0);
    g->addWidget(Inteiros.value(QStringLiteral("qtDependentes")), 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Qtd. Dep. Adicionais"), tbsPrincipal), 5, 2);
    g->addWidget(Inteiros.value(QStringLiteral("qtDependentesAdicionais")), 5, 3);
    g->addWidget(new QLabel(QStringLiteral("Prioridade"), tbsPrincipal), 6, 0);
    g->addWidget(Inteiros.value(QStringLiteral("nnPrioridade")), 6, 1);
    g->addWidget(new QLabel(QStringLiteral("Parc. bônus Conv."), tbsPrincipal), 6, 2);
    g->addWidget(Inteiros.value(QStringLiteral("qtBonusConvalescente")), 6, 3);
    g->addWidget(new QLabel(QStringLiteral("Idade Limite"), tbsPrincipal), 7, 0);
    g->addWidget(Inteiros.value(QStringLiteral("qtIdadeLimite")), 7, 1);

    cmbVevev = Nomeado<QComboBox>(tbsPrincipal, "cmbVevev");
    btnVevev = botaoReticencias(tbsPrincipal, QStringLiteral("btnVevev"));
    g->addWidget(new QLabel(QStringLiteral("Vevev:"), tbsPrincipal), 8, 0);
    g->addLayout(campoComReticencias(cmbVevev, btnVevev), 8, 1, 1, 3);
    edtConta = Nomeado<QLineEdit>(tbsPrincipal, "edtConta");
    // Read-only because the text is only the account's code. What gets saved is idConta, which
    // changes through the picker button.
    edtConta->setReadOnly(true);
    btnConta = botaoReticencias(tbsPrincipal, QStringLiteral("btnConta"));
    g->addWidget(new QLabel(QStringLiteral("Conta contábil"), tbsPrincipal), 9, 0);
    g->addLayout(campoComReticencias(edtConta, btnConta), 9, 1, 1, 3);
    cmbArquivoImpressao = Nomeado<QComboBox>(tbsPrincipal, "cmbArquivoImpressao");
    btnArquivoImpressao = botaoReticencias(tbsPrincipal, QStringLiteral("btnArquivoImpressao"));
    // Links the button to an operation code from the same op namespace that FormShow uses for its
    // permission test.
    SetTag(btnArquivoImpressao, op::FilialContratoEArquivoImpressao);
    g->addWidget(new QLabel(QStringLiteral("Arquivo para Impressão de Contrato"), tbsPrincipal), 10, 0);
    g->addLayout(campoComReticencias(cmbArquivoImpressao, btnArquivoImpressao), 10, 1, 1, 3);
    cmbServicoRelacionado = Nomeado<QComboBox>(tbsPrincipal, "cmbServicoRelacionado");
    g->addWidget(new QLabel(QStringLiteral("Serviço Relacionado"), tbsPrincipal), 11, 0);
    g->addWidget(cmbServicoRelacionado, 11, 1, 1, 3);

    lblArquivoWord = new QLabel(QStringLiteral("Arquivo de Anexo do Serviço (Documento do Word)"), tbsPrincipal);
    edtNmArquivoWord = Nomeado<QLineEdit>(tbsPrincipal, "edtNmArquivoWord");
    edtNmArquivoWord->setReadOnly(true);
    g->addWidget(lblArquivoWord, 12, 0);
    auto *hw = new TLinhaDeBotoes(tbsPrincipal, {{QStringLiteral("btnImportar"), QStringLiteral("Importar")},
                                                 {QStringLiteral("btnExportar"), QStringLiteral("Exportar")},
                                                 {QStringLiteral("btnLimpar"), QStringLiteral("Limpar")}});
    // The indexes follow the order of the names given to TLinhaDeBotoes just above.
    btnImportar = (*hw)[0];
    btnExportar = (*hw)[1];
    btnLimpar = (*hw)[2];
    // Puts the file name in front of the three buttons and gives it the stretch, so it takes the
    // spare width.
    hw->insertWidget(0, edtNmArquivoWord, 1);
    g->addLayout(hw, 12, 1, 1, 3);
    // Rows 0 to 12 are already taken, so the template flags start at 13 and take one row each.
    int linha = 13;
    for (const MarcaServico &m : kMarcasModelo) {
        auto *k = new QCheckBox(QString::fromUtf8(m.rotulo), tbsPrincipal);
        k->setObjectName(QStringLiteral("chk") + QString::fromLatin1(m.coluna).mid(2));
        Marcas.insert(QString::fromLatin1(m.coluna), k);
        g->addWidget(k, linha++, 1, 1, 3);
    }

    // ---- "Detalhes"
    tbsDetalhes = new QWidget;
    tbsDetalhes->setObjectName(QStringLiteral("tbsDetalhes"));
    pgcDados->addTab(tbsDetalhes, QStringLiteral("Detalhes"));
    auto *vd = new QVBoxLayout(tbsDetalhes);
    vd->addWidget(new QLabel(QStringLiteral("Coloque o Mouse sobre a opção desejada para poder ver sua descrição."), tbsDetalhes));
    auto *gm = new QGridLayout;
    int i = 0;
    for (const MarcaServico &m : kMarcas) {
        auto *k = new QCheckBox(QString::fromUtf8(m.rotulo), tbsDetalhes);
        k->setObjectName(QStringLiteral("chk") + QString::fromLatin1(m.coluna).mid(2));
        k->setToolTip(QString::fromUtf8(m.dica));
        Marcas.insert(QString::fromLatin1(m.coluna), k);
        // Fills three columns from left to right: flag 4, counting from zero, lands on row 1,
        // column 1.
        gm->addWidget(k, i / 3, i % 3);
        ++i;
    }
    vd->addLayout(gm);
    auto *fd = new QFormLayout;
    lblCreditoTaxa = new QLabel(QStringLiteral("Vl. Crédito da Taxa do Funerário:"), tbsDetalhes);
    // The label is a member because chkTaxaDoFunerarioClick enables and disables it together with
    // the amount.
    fd->addRow(lblCreditoTaxa, Valores.value(QStringLiteral("vlCreditoTaxaDoFunerario")));
    fd->addRow(QStringLiteral("Desconto Conv. Venda(%)"), Valores.value(QStringLiteral("vlDescontoVendaConvas")));
    edtNmAnexo = Nomeado<QLineEdit>(tbsDetalhes, "edtNmAnexo");
    edtNmAnexo->setReadOnly(true);
    btnAnexo = botaoReticencias(tbsDetalhes, QStringLiteral("btnAnexo"));
    fd->addRow(QStringLiteral("Arquivo de Anexo do Serviço"), campoComReticencias(edtNmAnexo, btnAnexo));
    vd->addLayout(fd);
    vd->addStretch(1);

    // The handler reads only flTaxaDoFunerario, so a click on one of the others just reapplies the
    // same state. The clicked signal comes from the user and not from setChecked, which is why
    // code that fills the screen calls the handler itself.
    for (const char *c : {"flTaxaDoFunerario", "flCerimonial", "flPreContrato", "flRemicao", "flRepresentante",
                          "flCobrancaIndividual"})
        connect(Marca(c), &QCheckBox::clicked, this, &TfrmCadServico::chkTaxaDoFunerarioClick);
    connect(Marca("flExibirNaTabelaDePreco"), &QCheckBox::clicked, this, &TfrmCadServico::chkExibirNaTabelaDePrecoClick);
    connect(btnVevev, &QToolButton::clicked, this, &TfrmCadServico::btnVevevClick);
    connect(btnConta, &QToolButton::clicked, this, &TfrmCadServico::btnContaClick);
    connect(btnArquivoImpressao, &QToolButton::clicked, this, &TfrmCadServico::btnArquivoImpressaoClick);
    connect(btnImportar, &QPushButton::clicked, this, &TfrmCadServico::btnImportarClick);
    connect(btnExportar, &QPushButton::clicked, this, &TfrmCadServico::btnExportarClick);
    connect(btnLimpar, &QPushButton::clicked, this, &TfrmCadServico::btnLimparClick);
    connect(btnAnexo, &QToolButton::clicked, this, &TfrmCadServico::btnAnexoClick);

    MontaPaginasDeDetalhe();
    // Connected after the detail pages are built, so adding them doesn't reach this handler. Index
    // 1 is "Detalhes", whose attachment controls are brought in line with their flag each time the
    // page is shown.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int indice) {
        if (indice == 1)
            chkExibirNaTabelaDePrecoClick();
        PaginaMostrada(indice);
    });
}

// Runs the inherited start-up first, then applies permissions, fills the related-service list and
// sets the pages. That list is loaded here and not in RetornaDados; SetFields merely selects a row
// in it, so it has to be filled before a record is shown.
void TfrmCadServico::FormShow()
{
    TfrmCad_SPMestreDetalhe::FormShow();
    idEmpresa = 1;
    // The Word template is handled only by those who hold its code; "Limpar" and the print switch stay.
    const bool modelo = Local->TemPermissao(op::ModeloWordServico);
    // The casts give the braced list a single element type; without them the mixed widget pointers
    // wouldn't deduce to one.
    for (QWidget *w : {static_cast<QWidget *>(lblArquivoWord), static_cast<QWidget *>(edtNmArquivoWord),
                       static_cast<QWidget *>(btnImportar), static_cast<QWidget *>(btnExportar),
                       static_cast<QWidget *>(Marca("flIncluiLogoNaImpressao"))})
        w->setVisible(modelo);
    ui::MontaCbbNaChave(cmbServicoRelacionado,
                        QStringLiteral("select idServicoRelacionado, nmServicoRelacionado from cntServicoRelacionado"
                                       " order by nmServicoRelacionado"),
                        QStringLiteral("idServicoRelacionado"), QStringLiteral("nmServicoRelacionado"),
                        QStringLiteral("--SEM RELAÇÃO"), 0);
    AplicaVisibilidadeDasPaginas();
}

// Builds one of two queries. By key, it reads the single record being edited or shown; otherwise
// it lists services, filtered by the active switch and, in a search, by text. Conditions are
// appended to "where 1 = 1", so each can start with "and" whichever others are present.
void TfrmCadServico::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    // The account is left joined so that a service without one still appears; it is joined only to
    // allow searching by cdConta.
    QString sql = QStringLiteral(
        "select S.*, G.nmVevevServico from cntServico S left join finContaContabil C on C.idConta = S.idConta"
        " join cntVevevServico G on G.idVevevServico = S.idVevevServico where 1 = 1");
    // The set of parameters differs from one operation to the next, so those of the previous query
    // are dropped before new ones are bound.
    QRY.clearParams();
    QVariantMap params;
    const bool porChave = op == TOperacao::i || op == TOperacao::u || PreencherCampos;
    if (porChave) {
        sql += QStringLiteral(" and S.idServico = :chave");
        params.insert(QStringLiteral("chave"), ChaveID);
    }
    // The record just saved stays listed, active or not.
    if (chkSomenteAtivos->isChecked() && !porChave)
        sql += QStringLiteral(" and S.flAtivo");
    if (op == TOperacao::l) {
        static const char *const colunas[] = {"S.dsServico", "G.nmVevevServico", "C.cdConta"};
        // An unselected combo gives -1, which qBound turns into 0, the description. Index 1
        // searches G.nmVevevServico and index 2 searches C.cdConta. The column name can be put
        // into the SQL because it comes from this fixed array, while the typed text is bound as a
        // parameter.
        const int item = qBound(0, cmbLocalizaPor->currentIndex(), 2);
        sql += QStringLiteral(" and %1 ilike :texto").arg(QString::fromLatin1(colunas[item]));
        params.insert(QStringLiteral("texto"), db::LikeContem(EdtTextoLocaliza->text().trimmed()));
    }
    sql += QStringLiteral(" order by S.dsServico, S.vlServico");
    // A search returns every match; the other queries stop at 100 rows.
    if (op != TOperacao::l)
        sql += QStringLiteral(" limit 100");
    QRY.setSQL(sql);
    QRY.bind(params);
}

// Redraws what depends on the held keys: the account code, the two combos and the attachment
// controls. Callers must set idConta, idVevevServico and idArquivoImpressao first, because the
// lists are rebuilt and positioned from them.
void TfrmCadServico::RetornaDados()
{
    edtConta->setText(Local->Volte(QStringLiteral("select cdConta from finContaContabil where idConta = :id"),
                                   QStringLiteral("cdConta"), QVariantMap{{QStringLiteral("id"), idConta}})
                          .toString()
                          .trimmed());
    ui::MontaCbbNaChave(cmbVevev,
                        QStringLiteral("select idVevevServico, nmVevevServico from cntVevevServico order by nmVevevServico"),
                        QStringLiteral("idVevevServico"), QStringLiteral("nmVevevServico"), QString(), 0);
    // Without a held key the first row is selected. As PreencheParametros reads the combo and not
    // the member, a new service is saved with that first row unless the user changes it.
    if (idVevevServico > 0)
        ui::PosicionaCbb(cmbVevev, idVevevServico);
    else if (cmbVevev->count() > 0)
        cmbVevev->setCurrentIndex(0);
    ui::MontaCbbNaChave(cmbArquivoImpressao,
                        QStringLiteral("select idArquivoImpressao, nmArquivoImpressao from cntArquivoImpressao"
                                       " order by nmArquivoImpressao"),
                        QStringLiteral("idArquivoImpressao"), QStringLiteral("nmArquivoImpressao"),
                        QStringLiteral("-- NENHUMUM ARQUIVO --"), idArquivoImpressao);
    chkExibirNaTabelaDePrecoClick();
}

// Adds the parameters that insert and update have in common. SetInsert and SetUpdate clear the
// procedure and add idServico before calling this, because its direction differs: output on
// insert, input on update.
void TfrmCadServico::PreencheParametros(db::StoredProc &sp)
{
    const auto in = [&sp](const QString &nome, const QVariant &v) { sp.addParam(nome, db::ParamDir::In, v); };
    in(QStringLiteral("dsServico"), edtDsServico->text());
    // The map key is the parameter name, so each column in kValores, kInteiros and both flag
    // tables must be accepted by the two procedures.
    for (auto it = Valores.cbegin(); it != Valores.cend(); ++it)
        in(it.key(), catalogo::ValorParaSql(it.value()));
    for (auto it = Inteiros.cbegin(); it != Inteiros.cend(); ++it)
        in(it.key(), it.value()->value());
    for (auto it = Marcas.cbegin(); it != Marcas.cend(); ++it)
        in(it.key(), it.value()->isChecked());
    // An incomplete or impossible date is sent as null instead of as an invalid QDate.
    const QDate limite = formatos::lerData(edtDtLimiteValorAntigo->text());
    in(QStringLiteral("dtLimiteValorAntigo"), limite.isValid() ? QVariant(limite) : QVariant());
    in(QStringLiteral("dtInicioValorNovo"), QVariant());
    // Sent without a null case, since tbtGravaClick refuses to save while the key is zero or less.
    in(QStringLiteral("idConta"), idConta);
    in(QStringLiteral("idVevevServico"), ui::CbbChave(cmbVevev) > 0 ? QVariant(ui::CbbChave(cmbVevev)) : QVariant());
    // Row 0 is the "no relation" entry and -1 means no selection; both become null. The print file
    // below follows the same rule.
    in(QStringLiteral("idServicoRelacionado"),
       cmbServicoRelacionado->currentIndex() < 1 ? QVariant() : QVariant(ui::CbbChave(cmbServicoRelacionado)));
    in(QStringLiteral("idArquivoImpressao"),
       cmbArquivoImpressao->currentIndex() < 1 ? QVariant() : QVariant(ui::CbbChave(cmbArquivoImpressao)));
    in(QStringLiteral("nmAnexo"), nmAnexo);
    in(QStringLiteral("nmAnexoCompleto"), nmAnexoCompleto);
    in(QStringLiteral("dsTamanhoAnexo"), dsTamanhoAnexo);
    in(QStringLiteral("nmArquivoWord"), edtNmArquivoWord->text());
    // An empty template clears the stored one.
    in(QStringLiteral("dsBinarioWord"), ConteudoArquivo.isEmpty() ? QVariant() : QVariant(ConteudoArquivo));
    // Computed from the very bytes sent as dsBinarioWord, so content and digest change together
    // and are null together.
    in(QStringLiteral("dsMD5BinarioWord"),
       ConteudoArquivo.isEmpty() ? QVariant() : QVariant(catalogo::Md5DoModelo(ConteudoArquivo)));
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

// The key is declared as output: the database assigns it and SetKey reads it back after the
// procedure has run.
void TfrmCadServico::SetInsert()
{
    SPI.clearParams();
    SPI.addParam(QStringLiteral("idServico"), db::ParamDir::Out);
    PreencheParametros(SPI);
    SPI.addParam(QStringLiteral("urlRelatorio"), db::ParamDir::In, QVariant());
}

void TfrmCadServico::SetUpdate()
{
    SPU.clearParams();
    SPU.addParam(QStringLiteral("idServico"), db::ParamDir::In, ChaveID);
    PreencheParametros(SPU);
    // A null QString stands for a null column, and SetFields keeps that distinction. The loaded
    // value is sent back so that an update doesn't erase it.
    SPU.addParam(QStringLiteral("urlRelatorio"), db::ParamDir::In, urlRelatorio.isNull() ? QVariant() : QVariant(urlRelatorio));
}

void TfrmCadServico::SetDelete()
{
    SPD.clearParams();
    SPD.addParam(QStringLiteral("idServico"), db::ParamDir::In, ChaveID);
    SPD.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

// Valid only after SPI has run, as it reads the output parameter that SetInsert declared.
void TfrmCadServico::SetKey() { ChaveID = SPI.param(QStringLiteral("idServico")).toInt(); }

// Copies the current row to the screen. The order matters: flags come before the handler that
// enables controls from them, and the keys come before RetornaDados, which looks up their texts.
void TfrmCadServico::SetFields()
{
    // With no row the screen and the held keys stay as they were.
    if (QRY.isEmpty() || QRY.eof())
        return;
    const auto f = [this](const QString &c) { return QRY.fieldByName(c); };
    ChaveID = f(QStringLiteral("idServico")).asInteger();
    edtDsServico->setText(f(QStringLiteral("dsServico")).asString().trimmed());
    for (auto it = Valores.cbegin(); it != Valores.cend(); ++it)
        catalogo::MostraValor(it.value(), f(it.key()));
    for (auto it = Inteiros.cbegin(); it != Inteiros.cend(); ++it)
        it.value()->setValue(f(it.key()).asInteger());
    for (auto it = Marcas.cbegin(); it != Marcas.cend(); ++it)
        it.value()->setChecked(f(it.key()).asBoolean());
    const db::Field limite = f(QStringLiteral("dtLimiteValorAntigo"));
    edtDtLimiteValorAntigo->setText(limite.isNull() ? QString() : limite.asDate().toString(QStringLiteral("dd/MM/yyyy")));
    idConta = f(QStringLiteral("idConta")).asInteger();
    idVevevServico = f(QStringLiteral("idVevevServico")).asInteger();
    urlRelatorio = f(QStringLiteral("urlRelatorio")).isNull() ? QString() : f(QStringLiteral("urlRelatorio")).asString().trimmed();
    idArquivoImpressao = f(QStringLiteral("idArquivoImpressao")).asInteger();
    // The selected row is the only place this link is held; there is no member for it, and
    // PreencheParametros reads the combo again.
    cmbServicoRelacionado->setCurrentIndex(ui::RetornaIndexComboBox(cmbServicoRelacionado, f(QStringLiteral("idServicoRelacionado")).asInteger()));
    chkTaxaDoFunerarioClick();
    nmAnexo = f(QStringLiteral("nmAnexo")).asString();
    nmAnexoCompleto = f(QStringLiteral("nmAnexoCompleto")).asString();
    dsTamanhoAnexo = f(QStringLiteral("dsTamanhoAnexo")).asString();
    edtNmAnexo->setText(nmAnexo);
    // The whole template is kept in memory, so export works without another query and an update
    // that doesn't touch it sends the same bytes back.
    ConteudoArquivo = f(QStringLiteral("dsBinarioWord")).value().toByteArray();
    edtNmArquivoWord->setText(f(QStringLiteral("nmArquivoWord")).asString().trimmed());
    RetornaDados();
}

void TfrmCadServico::Foco()
{
    edtDsServico->setFocus();
    edtDsServico->selectAll();
}

// Outside editing, showing the page brings the optional tabs in line with the flags of the record
// on screen.
void TfrmCadServico::tbsDadosShow()
{
    TfrmCad_SPMestreDetalhe::tbsDadosShow();
    if (GetOp() != TOperacao::i && GetOp() != TOperacao::u)
        AplicaVisibilidadeDasPaginas();
}

void TfrmCadServico::tbtIncluiClick()
{
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    // If the inherited step didn't enter insert mode, the record on screen must keep its values,
    // so nothing is cleared.
    if (GetOp() != TOperacao::i)
        return;
    // These members aren't tied to an editor that could be blanked, so each must be reset here. A
    // leftover would be saved into the new service: with ConteudoArquivo kept, for example, it
    // would receive the previous service's Word template.
    idConta = 0;
    idVevevServico = 0;
    idArquivoImpressao = 0;
    urlRelatorio.clear();
    nmAnexo.clear();
    nmAnexoCompleto.clear();
    dsTamanhoAnexo.clear();
    ConteudoArquivo.clear();
    edtNmArquivoWord->clear();
    edtNmAnexo->clear();
    edtConta->clear();
    RetornaDados();
    // The boxes may have been changed by code, which emits no clicked signal, so the credit amount
    // is enabled or disabled explicitly.
    chkTaxaDoFunerarioClick();
}

// The inherited cancel has to come first, because the visibility method does nothing while the
// operation is still insert or update.
void TfrmCadServico::tbtCancelaClick()
{
    TfrmCad_SPMestreDetalhe::tbtCancelaClick();
    AplicaVisibilidadeDasPaginas();
}

// Checks the two required fields on insert and update; other operations go straight to the
// inherited save. A failed check returns before anything is sent and leaves the user in the same
// operation.
void TfrmCadServico::tbtGravaClick()
{
    const TOperacao op = GetOp();
    if (op == TOperacao::i || op == TOperacao::u) {
        if (!util::ValidaData(edtDtLimiteValorAntigo->text(), true)) {
            Local->MSG_OK(QStringLiteral("Especifique a data até quando o valor do campo 'Valor' será usado."), true);
            // The page must be brought to the front first, since a field on a hidden tab can't
            // take the focus. The account check below does the same.
            pgcDados->setCurrentIndex(0);
            edtDtLimiteValorAntigo->setFocus();
            return;
        }
        if (idConta <= 0) {
            Local->MSG_OK(QStringLiteral("Informe a Conta Contábil."), true);
            pgcDados->setCurrentIndex(0);
            edtConta->setFocus();
            return;
        }
    }
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
    AplicaVisibilidadeDasPaginas();
}

// Shows each optional page only when its flag is set: a service with flSeguro alone gets the
// coverage page and neither of the other two. Ticking a flag during editing has no effect on the
// tabs until the edit ends, because the method returns early.
void TfrmCadServico::AplicaVisibilidadeDasPaginas()
{
    const bool edicao = GetOp() == TOperacao::i || GetOp() == TOperacao::u;
    if (edicao)
        return;
    pgcDados->setTabVisible(pgcDados->indexOf(tbsTaxaFunerario), Marca("flTaxaDoFunerario")->isChecked());
    pgcDados->setTabVisible(pgcDados->indexOf(tbsMigracao), Marca("flUnico")->isChecked());
    pgcDados->setTabVisible(pgcDados->indexOf(tbsCoberturas), Marca("flSeguro")->isChecked());
}

// Disabling the amount doesn't clear it, so ticking the flag again brings back the same number.
void TfrmCadServico::chkTaxaDoFunerarioClick()
{
    const bool taxa = Marca("flTaxaDoFunerario")->isChecked();
    lblCreditoTaxa->setEnabled(taxa);
    Valores.value(QStringLiteral("vlCreditoTaxaDoFunerario"))->setEnabled(taxa);
}

// The attachment name is read-only in either state; this flag decides whether the button can be
// used to pick a file.
void TfrmCadServico::chkExibirNaTabelaDePrecoClick()
{
    const bool exibir = Marca("flExibirNaTabelaDePreco")->isChecked();
    edtNmAnexo->setEnabled(exibir);
    btnAnexo->setEnabled(exibir);
}

void TfrmCadServico::btnVevevClick()
{
    // The picker writes straight into the member, and the lists are reloaded only when something
    // was picked. The reload also brings in rows created while the other registry was open.
    if (escolheEm(QStringLiteral("TfrmCadVevevServico"), this, idVevevServico))
        RetornaDados();
}

void TfrmCadServico::btnContaClick()
{
    if (escolheEm(QStringLiteral("TfrmCadContaContabil"), this, idConta))
        RetornaDados();
}

void TfrmCadServico::btnArquivoImpressaoClick()
{
    // Reloads just this combo, so the other lists on the page keep their current selection.
    if (!escolheEm(QStringLiteral("TfrmCadArquivoImpressao"), this, idArquivoImpressao))
        return;
    ui::MontaCbbNaChave(cmbArquivoImpressao,
                        QStringLiteral("select idArquivoImpressao, nmArquivoImpressao from cntArquivoImpressao"
                                       " order by nmArquivoImpressao"),
                        QStringLiteral("idArquivoImpressao"), QStringLiteral("nmArquivoImpressao"),
                        QStringLiteral("-- NENHUMUM ARQUIVO --"), idArquivoImpressao);
}

// Takes a .docx into memory and shows its name. The database changes only when the record is
// saved, and cancelling the dialog or failing to open the file leaves the current template in
// place.
void TfrmCadServico::btnImportarClick()
{
    const QStringList escolha = EscolheArquivos(QStringLiteral("Importar arquivo do Word"),
                                                QStringLiteral("Documento do Word (docx) (*.docx)"));
    if (escolha.isEmpty())
        return;
    QFile f(escolha.first());
    if (!f.open(QIODevice::ReadOnly)) {
        Local->MSG_OK(QStringLiteral("Não foi possível abrir o arquivo: ") + f.errorString(), true);
        return;
    }
    ConteudoArquivo = f.readAll();
    edtNmArquivoWord->setText(QFileInfo(escolha.first()).fileName());
}

// Writes the template held in memory to a path chosen by the user, suggesting the stored file
// name.
void TfrmCadServico::btnExportarClick()
{
    if (edtNmArquivoWord->text().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Não há arquivo para ser exportado."), true);
        return;
    }
    const QString destino = EscolheDestino(QStringLiteral("Exportar arquivo do Word"),
                                           QStringLiteral("Documento do Word (docx) (*.docx)"),
                                           edtNmArquivoWord->text().trimmed());
    if (destino.isEmpty())
        return;
    // The template as the screen holds it: the stored one, or the one just imported.
    QSaveFile f(destino);
    // The steps run in order and stop at the first failure. A short write counts as one: a
    // template of 20480 bytes requires write to return 20480. QSaveFile works on a temporary file
    // and replaces the destination at commit, so a failure leaves an existing file untouched.
    if (!f.open(QIODevice::WriteOnly) || f.write(ConteudoArquivo) != ConteudoArquivo.size() || !f.commit()) {
        Local->MSG_OK(QStringLiteral("Não foi possível gravar o arquivo: ") + f.errorString(), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Arquivo exportado!"));
}

// Empties the name and the bytes together, so the next save sends null for both content and
// digest. The two print flags are unticked because they refer to the template just removed.
void TfrmCadServico::btnLimparClick()
{
    edtNmArquivoWord->clear();
    ConteudoArquivo.clear();
    Marca("flIncluiLogoNaImpressao")->setChecked(false);
    Marca("flImpressaoWord")->setChecked(false);
}

// Returns true when no attachment is being processed; otherwise it tells the user to wait and the
// caller must stop.
bool TfrmCadServico::ArquivoLivre()
{
    if (ArquivoEmProcesso)
        Local->MSG_OK(QStringLiteral("O sistema está processando arquivos em anexo. Por favor aguarde."), true);
    return !ArquivoEmProcesso;
}

// Picks a PDF, derives its display name, cloud name and size text, and uploads it at once. The
// members filled here reach the database only when the service is saved.
void TfrmCadServico::btnAnexoClick()
{
    if (!ArquivoLivre())
        return;
    const QStringList escolha = EscolheArquivos(QStringLiteral("Abrir anexo PDF"), QStringLiteral("Arquivos PDF (*.pdf)"));
    if (escolha.isEmpty())
        return;
    const QString arquivo = escolha.first();
    // The cursor and the flag are set as a pair and undone after the try block, so an exception
    // from the upload still reaches the lines that restore them.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ArquivoEmProcesso = true;
    bool ok = false;
    // Shown as it stands when the upload returns false. After an exception it is passed on as the
    // second argument when the message is built from the error.
    QString falha = QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!");
    try {
        net::TArmazenamento armazenamento = Local->Armazenamento();
        const QString limpo = util::TrocaCaracterEspecial(QFileInfo(arquivo).fileName(), true);
        const QString nome = armazenamento.AWS_S3_NomeNaNuvem(catalogo::PastaAnexosServico(), arquivo);
        edtNmAnexo->setText(limpo);
        nmAnexo = limpo;
        // Keeps the name without the folder, which is put in front of it again for the upload
        // below.
        nmAnexoCompleto = nome;
        dsTamanhoAnexo = catalogo::TamanhoDoArquivoTexto(util::TamanhoDoArquivo(arquivo));
        ok = armazenamento.AWS_S3_EnviarArquivo(armazenamento.AWS_S3_Bucket(), arquivo,
                                                catalogo::PastaAnexosServico() + nome);
    } catch (const std::exception &e) {
        ok = false;
        falha = net::TextoDaFalha(e, falha);
    }
    ArquivoEmProcesso = false;
    QApplication::restoreOverrideCursor();
    // The message waits until the cursor is back to normal and the flag is cleared, so the dialog
    // doesn't open under a wait cursor.
    if (!ok)
        Local->MSG_OK(falha, true);
}
