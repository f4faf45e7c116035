/*
 * Shows the general parameters on tabs and saves the tab in view. The constructor builds the
 * widgets and connects the signals last; FormShow and later tab changes go through mostraPagina
 * and mostraSubPagina, which choose a loader by tab position. Loaders copy data from Dados,
 * BoletoBanco or the Ini file into the widgets. Saving runs from btnSalvarClick to
 * gravaPaginaAtiva, which reads the same positions again to decide what to collect and write.
 * Building, loading and saving must therefore agree on the tab order. The branch list stands
 * apart: its buttons write at once and then reload it.
 */
#include "admin/parametros/frmParametrosGerais.h"
#include "core/MetadadosTelas.h"
#include "core/ui/IntegerEdt.h"
#include "core/Local.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmParametrosGerais);

namespace {

// The object name matters beyond styling: gravaPaginaAtiva looks up the control to focus after a
// refused save by this name.
QLineEdit *editParametro(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    return e;
}

QComboBox *combo(QWidget *pai, const QString &nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    return c;
}

// The range replaces the QSpinBox default of 0 to 99. Qt clamps values outside it, so a loaded -3
// would show as 0 and be saved as 0.
QSpinBox *dias(QWidget *pai, const QString &nome)
{
    auto *s = new QSpinBox(pai);
    s->setObjectName(nome);
    s->setRange(0, 99999);
    return s;
}

// Stores the code as item data, so callers can read it back with currentData. Filling an empty
// combo makes Qt select the first item and emit currentIndexChanged; callers must therefore set
// their own index after this call, and block signals if a handler is connected.
void preencheItens(QComboBox *c, const QVector<ItemCodigo> &itens)
{
    c->clear();
    for (const ItemCodigo &i : itens)
        c->addItem(i.texto, i.codigo);
}

// Keeps what stands before the first semicolon, drops a leading exclamation mark, which in a Qt
// mask would switch case conversion off, and sets the underscore as the blank character. A mask
// without semicolons works too: "9999-9" becomes "9999-9;_".
QString mascaraQt(const QString &mascara)
{
    // "!99.999.999/9999-99;1;_" -> "99.999.999/9999-99;_"
    QString m = mascara.section(QLatin1Char(';'), 0, 0);
    if (m.startsWith(QLatin1Char('!')))
        m.remove(0, 1);
    return m + QStringLiteral(";_");
}

} // namespace

// The order of the addTab calls is part of the logic, because loading and saving test positions: 0
// booklet, 1 card, 2 CAIXA, 3 to 6 the banks. Inside PGCBoleto they are 0 printing, 1 fees, 2
// folders, 3 branches. A tab inserted in between shifts the later numbers and needs changes in
// mostraPagina or mostraSubPagina and in gravaPaginaAtiva.
TfrmParametrosGerais::TfrmParametrosGerais(QWidget *parent) : TfrmParametrosPai(parent)
{
    setObjectName(QStringLiteral("frmParametrosGerais"));
    AplicaMetadados(this);

    // Booklet texts.
    TbsImpressaoDeCarne = new QWidget;
    TbsImpressaoDeCarne->setObjectName(QStringLiteral("TbsImpressaoDeCarne"));
    auto *fc = new QFormLayout(TbsImpressaoDeCarne);
    CmbEmpresa = combo(TbsImpressaoDeCarne, QStringLiteral("CmbEmpresa"));
    fc->addRow(QStringLiteral("Empresa"), CmbEmpresa);
    fc->addRow(new QLabel(QStringLiteral("Mensagem impressa nos carnês:")));
    for (int i = 0; i < 6; ++i) {
        EdtMsg[i] = editParametro(TbsImpressaoDeCarne, QStringLiteral("EdtMsg%1").arg(i + 1));
        fc->addRow(EdtMsg[i]);
    }
    PGC->addTab(TbsImpressaoDeCarne, QStringLiteral("Impressão de Carnê"));

    // Card texts.
    TbsImpressaoDeCartao = new QWidget;
    TbsImpressaoDeCartao->setObjectName(QStringLiteral("TbsImpressaoDeCartao"));
    auto *fk = new QFormLayout(TbsImpressaoDeCartao);
    CmbEmpresa2 = combo(TbsImpressaoDeCartao, QStringLiteral("CmbEmpresa2"));
    fk->addRow(QStringLiteral("Empresa"), CmbEmpresa2);
    EdtSloganCartao = editParametro(TbsImpressaoDeCartao, QStringLiteral("EdtSloganCartao"));
    fk->addRow(QStringLiteral("Slogan:"), EdtSloganCartao);
    for (int i = 0; i < 5; ++i) {
        EdtMsgCartao[i] = editParametro(TbsImpressaoDeCartao, QStringLiteral("EdtMsg%1Cartao").arg(i + 1));
        // Index 4 is the fifth message, EdtMsg5Cartao, the one announced as bold; it shares its
        // row with the hint label.
        if (i == 4) {
            auto *h = new QHBoxLayout;
            h->addWidget(EdtMsgCartao[i], 1);
            h->addWidget(new QLabel(QStringLiteral("<-- Esta mensagem sairá em negrito")));
            fk->addRow(h);
        } else {
            fk->addRow(EdtMsgCartao[i]);
        }
    }
    PGC->addTab(TbsImpressaoDeCartao, QStringLiteral("Impressão de Cartão"));

    // CAIXA boleto: four sub-tabs.
    TbsImpressaoBoleto = new QWidget;
    TbsImpressaoBoleto->setObjectName(QStringLiteral("TbsImpressaoBoleto"));
    auto *vb = new QVBoxLayout(TbsImpressaoBoleto);
    PGCBoleto = new QTabWidget(TbsImpressaoBoleto);
    PGCBoleto->setObjectName(QStringLiteral("PGCBoleto"));
    vb->addWidget(PGCBoleto);

    TbsImpressaoBoleto2 = new QWidget;
    TbsImpressaoBoleto2->setObjectName(QStringLiteral("TbsImpressaoBoleto2"));
    auto *fi = new QFormLayout(TbsImpressaoBoleto2);
    fi->addRow(new QLabel(QStringLiteral("Instruções (texto de responsabilidade do cedente)")));
    for (int i = 0; i < 6; ++i) {
        EdtInstrucoes[i] = editParametro(TbsImpressaoBoleto2, QStringLiteral("EdtInstrucoes%1").arg(i + 1));
        fi->addRow(EdtInstrucoes[i]);
    }
    EdtEspecie = editParametro(TbsImpressaoBoleto2, QStringLiteral("EdtEspecie"));
    CmbCarteira = combo(TbsImpressaoBoleto2, QStringLiteral("CmbCarteira"));
    CmbAceite = combo(TbsImpressaoBoleto2, QStringLiteral("CmbAceite"));
    CmbEspecieDocCAIXA = combo(TbsImpressaoBoleto2, QStringLiteral("CmbEspecieDocCAIXA"));
    EdtLocalPagamento = editParametro(TbsImpressaoBoleto2, QStringLiteral("EdtLocalPagamento"));
    fi->addRow(QStringLiteral("Espécie"), EdtEspecie);
    fi->addRow(QStringLiteral("Carteira"), CmbCarteira);
    fi->addRow(QStringLiteral("Aceite"), CmbAceite);
    fi->addRow(QStringLiteral("Espécie Doc."), CmbEspecieDocCAIXA);
    fi->addRow(QStringLiteral("Local de Pagamento"), EdtLocalPagamento);
    PGCBoleto->addTab(TbsImpressaoBoleto2, QStringLiteral("Impressão"));

    TbsTaxasEPrazos = new QWidget;
    TbsTaxasEPrazos->setObjectName(QStringLiteral("TbsTaxasEPrazos"));
    auto *gt = new QGridLayout(TbsTaxasEPrazos);
    // Puts one group of controls in a grid cell. The controls are created on the tab page and move
    // to the group box when its layout takes them. A null vl leaves out the daily value row, as
    // for Protesto and Devolução. Capturing by reference is fine because the lambda is called only
    // inside this constructor.
    auto grupo = [&](const QString &titulo, QComboBox *cmb, const QString &rotCmb, QSpinBox *sp, QLineEdit *vl,
                     int linha, int coluna) {
        auto *g = new QGroupBox(titulo, TbsTaxasEPrazos);
        auto *f = new QFormLayout(g);
        f->addRow(rotCmb, cmb);
        f->addRow(QStringLiteral("Qtd. Dias"), sp);
        if (vl)
            f->addRow(QStringLiteral("Valor por dia"), vl);
        gt->addWidget(g, linha, coluna);
    };
    CmbTipoJuros = combo(TbsTaxasEPrazos, QStringLiteral("CmbTipoJuros"));
    EdtQtdDiasJuros = dias(TbsTaxasEPrazos, QStringLiteral("EdtQtdDiasJuros"));
    EdtVlJurosMora = editParametro(TbsTaxasEPrazos, QStringLiteral("EdtVlJurosMora"));
    CmbTipoDesconto = combo(TbsTaxasEPrazos, QStringLiteral("CmbTipoDesconto"));
    EdtQtdDiasDesconto = dias(TbsTaxasEPrazos, QStringLiteral("EdtQtdDiasDesconto"));
    EdtVlDesconto = editParametro(TbsTaxasEPrazos, QStringLiteral("EdtVlDesconto"));
    CmbProtesto = combo(TbsTaxasEPrazos, QStringLiteral("CmbProtesto"));
    EdtQtdDiasProtesto = dias(TbsTaxasEPrazos, QStringLiteral("EdtQtdDiasProtesto"));
    CmbDevolucao = combo(TbsTaxasEPrazos, QStringLiteral("CmbDevolucao"));
    EdtQtdDiasDevolucao = dias(TbsTaxasEPrazos, QStringLiteral("EdtQtdDiasDevolucao"));
    grupo(QStringLiteral("Juros de Mora "), CmbTipoJuros, QStringLiteral("Tipos de juros"), EdtQtdDiasJuros,
          EdtVlJurosMora, 0, 0);
    grupo(QStringLiteral("Descontos "), CmbTipoDesconto, QStringLiteral("Tipo de Desconto"), EdtQtdDiasDesconto,
          EdtVlDesconto, 0, 1);
    grupo(QStringLiteral("Protesto "), CmbProtesto, QStringLiteral("Código de Protesto"), EdtQtdDiasProtesto, nullptr,
          1, 0);
    grupo(QStringLiteral("Devolução "), CmbDevolucao, QStringLiteral("Código de Devolução"), EdtQtdDiasDevolucao,
          nullptr, 1, 1);
    PGCBoleto->addTab(TbsTaxasEPrazos, QStringLiteral("Taxas e Prazos"));

    tbsPastas = new QWidget;
    tbsPastas->setObjectName(QStringLiteral("tbsPastas"));
    auto *fp = new QFormLayout(tbsPastas);
    EdtDirRemessa = editParametro(tbsPastas, QStringLiteral("EdtDirRemessa"));
    EdtDirRetorno = editParametro(tbsPastas, QStringLiteral("EdtDirRetorno"));
    btnDirRemessa = new QPushButton(QStringLiteral("Procurar..."), tbsPastas);
    btnDirRemessa->setObjectName(QStringLiteral("btnDirRemessa"));
    btnDirRetorno = new QPushButton(QStringLiteral("Procurar..."), tbsPastas);
    btnDirRetorno->setObjectName(QStringLiteral("btnDirRetorno"));
    for (auto [e, b, r] : {std::tuple{EdtDirRemessa, btnDirRemessa, QStringLiteral("Arquivos de Remessa")},
                           std::tuple{EdtDirRetorno, btnDirRetorno, QStringLiteral("Arquivos de Retorno")}}) {
        auto *h = new QHBoxLayout;
        h->addWidget(e, 1);
        h->addWidget(b);
        fp->addRow(r, h);
        // The click comes long after the loop has ended, so e and r are copied into the lambda;
        // references to the loop's bindings would dangle.
        connect(b, &QPushButton::clicked, this, [this, e = e, r = r] { escolhePasta(e, r); });
    }
    PGCBoleto->addTab(tbsPastas, QStringLiteral("Pastas"));

    TbsBoletoFiliais = new QWidget;
    TbsBoletoFiliais->setObjectName(QStringLiteral("TbsBoletoFiliais"));
    auto *vf = new QVBoxLayout(TbsBoletoFiliais);
    vf->addWidget(new QLabel(QStringLiteral("Filiais a incluir na lista:")));
    auto *hf = new QHBoxLayout;
    CmbFiliais = combo(TbsBoletoFiliais, QStringLiteral("CmbFiliais"));
    btnIncluirFiliais = new QPushButton(QStringLiteral("Incluir"), TbsBoletoFiliais);
    btnIncluirFiliais->setObjectName(QStringLiteral("btnIncluirFiliais"));
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), TbsBoletoFiliais);
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    hf->addWidget(CmbFiliais, 1);
    hf->addWidget(btnIncluirFiliais);
    hf->addWidget(btnExcluir);
    vf->addLayout(hf);
    vf->addWidget(new QLabel(QStringLiteral("Lançar boletos automaticamente para as seguintes filiais:")));
    LsbFiliais = new QListWidget(TbsBoletoFiliais);
    LsbFiliais->setObjectName(QStringLiteral("LsbFiliais"));
    vf->addWidget(LsbFiliais, 1);
    auto *nota = new QLabel(QStringLiteral("As alterações desta lista são gravadas na hora, sem precisar Salvar."));
    vf->addWidget(nota);
    PGCBoleto->addTab(TbsBoletoFiliais, QStringLiteral("Filiais que geram boletos automaticamente"));
    PGC->addTab(TbsImpressaoBoleto, QStringLiteral("Boleto CAIXA"));

    // criaAbaBanco also adds the tab, so the order of these four calls fixes positions 3 to 6. It
    // must follow the enum values, since pages are turned into banks by subtracting 3: page 5
    // gives value 2, the BB tab.
    Bancos[BoletoBanco::Bradesco] = criaAbaBanco(BoletoBanco::Bradesco, QStringLiteral("Boleto do BRADESCO"));
    Bancos[BoletoBanco::Itau] = criaAbaBanco(BoletoBanco::Itau, QStringLiteral("Boleto do ITAÚ"));
    Bancos[BoletoBanco::BB] = criaAbaBanco(BoletoBanco::BB, QStringLiteral("Boleto do BB"));
    Bancos[BoletoBanco::Santander] = criaAbaBanco(BoletoBanco::Santander, QStringLiteral("Boleto do SANTANDER"));

    auto *aviso = new QLabel(QStringLiteral("As alterações só terão efeito depois de clicar em Salvar."), this);
    aviso->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // The cast is unchecked: it relies on the form's own layout being a QVBoxLayout. Position 1
    // places the warning just below the first item already in it.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, aviso);
    resize(820, 560);

    // Connected only after the tabs exist. The first addTab on an empty QTabWidget emits
    // currentChanged, which would otherwise start loading while the form is still being built.
    connect(PGC, &QTabWidget::currentChanged, this, [this](int p) { mostraPagina(p); });
    connect(PGCBoleto, &QTabWidget::currentChanged, this, [this](int p) { mostraSubPagina(p); });
    // The signal also arrives with index -1 when the combo loses its selection, and then there is
    // no company to read. QStringList::value returns an empty string past the end, so a short list
    // blanks the remaining lines instead of leaving the previous company's text.
    connect(CmbEmpresa, &QComboBox::currentIndexChanged, this, [this] {
        if (CmbEmpresa->currentIndex() < 0)
            return;
        const QStringList l = Dados.LeMensagensCarne(CmbEmpresa->currentData().toInt());
        for (int i = 0; i < 6; ++i)
            EdtMsg[i]->setText(l.value(i));
    });
    // Item 0 of the list is the slogan and items 1 to 5 are the messages, hence the i + 1.
    // gravaPaginaAtiva builds its list in the same order.
    connect(CmbEmpresa2, &QComboBox::currentIndexChanged, this, [this] {
        if (CmbEmpresa2->currentIndex() < 0)
            return;
        const QStringList l = Dados.LeMensagensCartao(CmbEmpresa2->currentData().toInt());
        EdtSloganCartao->setText(l.value(0));
        for (int i = 0; i < 5; ++i)
            EdtMsgCartao[i]->setText(l.value(i + 1));
    });
    connect(btnIncluirFiliais, &QPushButton::clicked, this, [this] { btnIncluirFiliaisClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
}

// Builds one bank tab from that bank's Config, which supplies the masks, the name suffix and
// whether there is an agreement field. The returned struct holds plain pointers; the widgets
// belong to the tab page, so copying the struct into Bancos is harmless.
TfrmParametrosGerais::AbaBanco TfrmParametrosGerais::criaAbaBanco(BoletoBanco::Banco banco, const QString &titulo)
{
    const BoletoBanco::Config &c = BoletoBanco::config(banco);
    const QString s = c.controle;
    AbaBanco a;
    a.tbs = new QWidget;
    // Indexed by the enum value, so the names must stay in the order of BoletoBanco::Banco.
    static const char *const nomesAba[] = {"tbsBoletoBradesco", "tbsBoletoItau", "tbsBoletoBB", "tbsBoletoSantander"};
    a.tbs->setObjectName(QString::fromLatin1(nomesAba[banco]));
    auto *f = new QFormLayout(a.tbs);
    // The suffix from Config tells this tab's controls apart from the same controls on other bank
    // tabs, which matters when findChild searches the whole form by name.
    auto mascarado = [&](const QString &nome, const QString &mascara) {
        QLineEdit *e = editParametro(a.tbs, nome + s);
        e->setInputMask(mascaraQt(mascara));
        return e;
    };
    a.edtDsLocalPagamento = editParametro(a.tbs, QStringLiteral("edtDsLocalPagamento") + s);
    a.edtNmCedente = editParametro(a.tbs, QStringLiteral("edtNmCedente") + s);
    a.edtDsEnderecoBeneficiario = editParametro(a.tbs, QStringLiteral("edtDsEnderecoBeneficiario") + s);
    a.edtCdEmpresa = new TIntegerEdt(a.tbs);
    a.edtCdEmpresa->setObjectName(QStringLiteral("edtCdEmpresa") + s);
    a.edtCdCNPJCedente = mascarado(QStringLiteral("edtCdCNPJCedente"), c.mascaraCNPJ);
    a.edtCdAgencia = mascarado(QStringLiteral("edtCdAgencia"), c.mascaraAgencia);
    a.edtCdConta = mascarado(QStringLiteral("edtCdConta"), c.mascaraConta);
    a.edtCdCarteira = mascarado(QStringLiteral("edtCdCarteira"), c.mascaraCarteira);
    a.cmbEspecieDoc = combo(a.tbs, QStringLiteral("cmbEspecieDoc") + s);
    a.cmbCdAceite = combo(a.tbs, QStringLiteral("cmbCdAceite") + s);
    f->addRow(QStringLiteral("Local de Pagamento:"), a.edtDsLocalPagamento);
    f->addRow(QStringLiteral("Nome do Beneficiário:"), a.edtNmCedente);
    f->addRow(QStringLiteral("Endereço do Beneficiário (Rua, nº, bairro, cidade, UF, CEP)"), a.edtDsEnderecoBeneficiario);
    f->addRow(QStringLiteral("Código da empresa:"), a.edtCdEmpresa);
    f->addRow(QStringLiteral("CNPJ do Beneficiário:"), a.edtCdCNPJCedente);
    // Without an agreement number EdtCdConvenio keeps its null default, so code that uses it has
    // to test the pointer first, as loading and saving do.
    if (c.temConvenio) {
        auto *conv = new TIntegerEdt(a.tbs);
        conv->setObjectName(QStringLiteral("EdtCdConvenio") + s);
        a.EdtCdConvenio = conv;
        f->addRow(QStringLiteral("Convênio:"), a.EdtCdConvenio);
    }
    f->addRow(QStringLiteral("Agência:"), a.edtCdAgencia);
    f->addRow(QStringLiteral("Conta:"), a.edtCdConta);
    f->addRow(QStringLiteral("Carteira:"), a.edtCdCarteira);
    f->addRow(QStringLiteral("Espécie Doc."), a.cmbEspecieDoc);
    f->addRow(QStringLiteral("Aceite:"), a.cmbCdAceite);
    f->addRow(new QLabel(QStringLiteral("Instruções (texto de responsabilidade do beneficiário):")));
    for (int i = 0; i < 6; ++i) {
        a.edtDsInstrucoes[i] = editParametro(a.tbs, QStringLiteral("edtDsInstrucoes%1").arg(i + 1) + s);
        f->addRow(a.edtDsInstrucoes[i]);
    }
    PGC->addTab(a.tbs, titulo);
    return a;
}

void TfrmParametrosGerais::FormShow()
{
    TfrmParametrosPai::FormShow();
    {
        // Going back to the first sub-tab would emit currentChanged and load it, and the
        // mostraPagina call below could then load it a second time. The inner braces end the
        // blocking before that call, so later clicks on the sub-tabs still load their data.
        const QSignalBlocker b(PGCBoleto);
        PGCBoleto->setCurrentIndex(0);
    }
    mostraPagina(PGC->currentIndex());
}

// Runs on showing the form and on each change of tab. The loaders overwrite the widgets, so text
// typed but not saved is replaced when the user leaves a page and comes back. For the CAIXA tab
// the choice passes on to the sub-tab currently selected.
void TfrmParametrosGerais::mostraPagina(int pagina)
{
    if (pagina == 0 || pagina == 1)
        MontaEmpresas();
    else if (pagina == 2)
        mostraSubPagina(PGCBoleto->currentIndex());
    else if (pagina >= 3 && pagina <= 6)
        MontaParametrosBoleto(BoletoBanco::Banco(pagina - 3));
}

void TfrmParametrosGerais::mostraSubPagina(int pagina)
{
    switch (pagina) {
    case 0: MontaBoleto(); break;
    case 1: MontaTaxas(); break;
    case 2: {
        // Unlike the neighbouring sub-tabs, the folders are read through the Ini object held by
        // Local, and saving hands the same object to GravaPastas.
        const ParametrosGerais::Pastas p = Dados.LePastas(Local->Ini.get());
        EdtDirRemessa->setText(p.remessa);
        EdtDirRetorno->setText(p.retorno);
        break;
    }
    case 3: MontaFiliais(); break;
    default: break;
    }
}

// Fills the company combos of both text tabs, whichever of the two is shown, and puts both back on
// the first company. With no companies both stay at -1, the texts are not loaded, and
// gravaPaginaAtiva refuses to save.
void TfrmParametrosGerais::MontaEmpresas()
{
    const QVector<ItemCodigo> empresas = Dados.MontaEmpresas();
    for (QComboBox *c : {CmbEmpresa, CmbEmpresa2}) {
        const QSignalBlocker b(c);
        preencheItens(c, empresas);
        // Filling has already selected item 0. Without this reset the setCurrentIndex(0) calls
        // below would change nothing, emit no signal and leave the texts unloaded. The blocker
        // hides the reset itself and ends with each pass of the loop.
        c->setCurrentIndex(-1);
    }
    // Selecting the first company loads the texts of both tabs.
    if (!empresas.isEmpty()) {
        CmbEmpresa->setCurrentIndex(0);
        CmbEmpresa2->setCurrentIndex(0);
    }
}

// The lists are filled before the record is applied because Qt ignores an index the combo does not
// have yet. The idx fields are positions in these same lists, not codes; an index of -1 leaves the
// combo without a selection.
void TfrmParametrosGerais::MontaBoleto()
{
    preencheItens(CmbEspecieDocCAIXA, ParametrosGerais::EspeciesDocCAIXA());
    preencheItens(CmbAceite, ParametrosGerais::Aceites());
    preencheItens(CmbCarteira, ParametrosGerais::Carteiras());
    const ParametrosGerais::BoletoCaixa b = Dados.MontaBoleto();
    EdtLocalPagamento->setText(b.localPagamento);
    CmbEspecieDocCAIXA->setCurrentIndex(b.idxEspecieDoc);
    CmbAceite->setCurrentIndex(b.idxAceite);
    CmbCarteira->setCurrentIndex(b.idxCarteira);
    EdtEspecie->setText(b.especie);
    for (int i = 0; i < 6; ++i)
        EdtInstrucoes[i]->setText(b.instrucoes.value(i));
}

// Follows the same order as MontaBoleto: first the lists, then the stored positions and values.
void TfrmParametrosGerais::MontaTaxas()
{
    preencheItens(CmbTipoJuros, ParametrosGerais::TiposJuros());
    preencheItens(CmbTipoDesconto, ParametrosGerais::TiposDesconto());
    preencheItens(CmbProtesto, ParametrosGerais::Protestos());
    preencheItens(CmbDevolucao, ParametrosGerais::Devolucoes());
    const ParametrosGerais::Taxas t = Dados.MontaTaxas();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    CmbTipoJuros->setCurrentIndex(t.idxJuros);
    EdtQtdDiasJuros->setValue(t.diasJuros);
    // Amounts are written the Brazilian way with two decimals, so 1234.5 appears as "1.234,50".
    // lerValor parses with the same locale; changing one side alone would misread the separators.
    EdtVlJurosMora->setText(br.toString(t.vlJuros, 'f', 2));
    CmbTipoDesconto->setCurrentIndex(t.idxDesconto);
    EdtQtdDiasDesconto->setValue(t.diasDesconto);
    EdtVlDesconto->setText(br.toString(t.vlDesconto, 'f', 2));
    CmbProtesto->setCurrentIndex(t.idxProtesto);
    EdtQtdDiasProtesto->setValue(t.diasProtesto);
    CmbDevolucao->setCurrentIndex(t.idxDevolucao);
    EdtQtdDiasDevolucao->setValue(t.diasDevolucao);
}

// Rebuilds both widgets from one query result: the combo offers all branches returned, the list
// only those marked adicionada. A branch already in the list therefore stays selectable in the
// combo. The previous selections are lost on each call.
void TfrmParametrosGerais::MontaFiliais()
{
    CmbFiliais->clear();
    LsbFiliais->clear();
    for (const ParametrosGerais::Filial &f : Dados.MontaFiliais()) {
        CmbFiliais->addItem(f.nmFilial, f.idFilial);
        if (f.adicionada) {
            // Passing the list to the constructor inserts the item and gives the list its
            // ownership. The branch id travels in UserRole, because btnExcluirClick needs the id
            // and the visible text is only the name.
            auto *it = new QListWidgetItem(f.nmFilial, LsbFiliais);
            it->setData(Qt::UserRole, f.idFilial);
        }
    }
    CmbFiliais->setCurrentIndex(CmbFiliais->count() > 0 ? 0 : -1);
}

// Loads one bank's data into its tab. The species list comes from that bank's Config and is filled
// first, so that idxEspecie has items to point at.
void TfrmParametrosGerais::MontaParametrosBoleto(BoletoBanco::Banco banco)
{
    AbaBanco &a = Bancos[banco];
    const BoletoBanco::Config &c = BoletoBanco::config(banco);
    preencheItens(a.cmbEspecieDoc, c.especies);
    a.cmbCdAceite->clear();
    a.cmbCdAceite->addItems({QStringLiteral("N"), QStringLiteral("A")});
    const BoletoBanco::Dados d = BoletoBanco(banco).Le();
    a.edtCdEmpresa->setValor(d.cdEmpresa);
    a.edtDsLocalPagamento->setText(d.localPagamento);
    a.edtNmCedente->setText(d.cedente);
    a.edtDsEnderecoBeneficiario->setText(d.enderecoCedente);
    a.edtCdCNPJCedente->setText(d.cnpj);
    if (a.EdtCdConvenio)
        a.EdtCdConvenio->setText(d.convenio);
    a.edtCdAgencia->setText(d.agencia);
    a.edtCdConta->setText(d.conta);
    a.edtCdCarteira->setText(d.carteira);
    a.cmbEspecieDoc->setCurrentIndex(d.idxEspecie);
    // Acceptance is matched by its text, not by position. This combo is not editable, so a text
    // without a match leaves the selection alone: "A" moves to the second item, while an empty
    // value stays on "N", selected when the items were added.
    a.cmbCdAceite->setCurrentText(d.aceite);
    for (int i = 0; i < 6; ++i)
        a.edtDsInstrucoes[i]->setText(d.instrucoes.value(i));
}

// Parses an amount typed in Brazilian format: "1.234,50" gives 1234.5. On text such as "abc" it
// shows the message, moves the focus to the field and returns false, with valor left at 0.
bool TfrmParametrosGerais::lerValor(QLineEdit *edt, double &valor)
{
    bool ok = false;
    const QString t = edt->text().trimmed();
    valor = t.isEmpty() ? 0.0 : QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(t, &ok);
    if (t.isEmpty() || ok)
        return true;
    Local->MSG_OK(QStringLiteral("O valor '%1' não é um número válido.").arg(t), true);
    edt->setFocus();
    return false;
}

// Collects the visible page and writes it. An empty msg after the branches means success;
// otherwise it is the refusal to show, and campo may name the control to focus. Paths that return
// false directly leave msg unused, either because the user has already been told or because there
// is nothing to save.
bool TfrmParametrosGerais::gravaPaginaAtiva()
{
    const int pagina = PGC->currentIndex();
    QString msg, campo;
    if (pagina == 0 || pagina == 1) {
        QComboBox *cmb = pagina == 0 ? CmbEmpresa : CmbEmpresa2;
        // currentData would be invalid without a selection and toInt would turn it into company 0,
        // so the write is refused first.
        if (cmb->currentIndex() < 0) {
            msg = QStringLiteral("Selecione uma empresa.");
        } else if (pagina == 0) {
            QStringList l;
            for (QLineEdit *e : EdtMsg) l << e->text();
            Dados.GravaMensagensCarne(cmb->currentData().toInt(), l);
        } else {
            // The slogan has to come first, matching the handler of CmbEmpresa2, which reads it
            // from item 0.
            QStringList l{EdtSloganCartao->text()};
            for (QLineEdit *e : EdtMsgCartao) l << e->text();
            Dados.GravaMensagensCartao(cmb->currentData().toInt(), l);
        }
    } else if (pagina == 2) {
        switch (PGCBoleto->currentIndex()) {
        case 0: {
            ParametrosGerais::BoletoCaixa b;
            b.localPagamento = EdtLocalPagamento->text();
            b.idxEspecieDoc = CmbEspecieDocCAIXA->currentIndex();
            b.idxAceite = CmbAceite->currentIndex();
            b.idxCarteira = CmbCarteira->currentIndex();
            b.especie = EdtEspecie->text();
            for (QLineEdit *e : EdtInstrucoes) b.instrucoes << e->text();
            msg = Dados.GravaBoleto(b);
            break;
        }
        case 1: {
            ParametrosGerais::Taxas t;
            // The second field is not parsed if the first fails, so the user sees one message at a
            // time. Returning here skips the common message below, since lerValor has already
            // shown its own.
            if (!lerValor(EdtVlJurosMora, t.vlJuros) || !lerValor(EdtVlDesconto, t.vlDesconto))
                return false;
            t.idxJuros = CmbTipoJuros->currentIndex();
            t.diasJuros = EdtQtdDiasJuros->value();
            t.idxDesconto = CmbTipoDesconto->currentIndex();
            t.diasDesconto = EdtQtdDiasDesconto->value();
            t.idxProtesto = CmbProtesto->currentIndex();
            t.diasProtesto = EdtQtdDiasProtesto->value();
            t.idxDevolucao = CmbDevolucao->currentIndex();
            t.diasDevolucao = EdtQtdDiasDevolucao->value();
            msg = Dados.GravaTaxas(t, &campo);
            break;
        }
        // The folders are passed by position, remittance first and return second; swapping them
        // would still compile.
        case 2: msg = Dados.GravaPastas(*Local->Ini, {EdtDirRemessa->text(), EdtDirRetorno->text()}, &campo); break;
        default: return false;   // the branch list is written as it changes
        }
    } else if (pagina >= 3 && pagina <= 6) {
        // Page 3 is element 0 and page 6 is element 3, the same shift that mostraPagina uses when
        // loading.
        const AbaBanco &a = Bancos[pagina - 3];
        BoletoBanco::Dados d;
        d.localPagamento = a.edtDsLocalPagamento->text();
        d.cedente = a.edtNmCedente->text();
        d.enderecoCedente = a.edtDsEnderecoBeneficiario->text();
        d.cdEmpresa = a.edtCdEmpresa->Valor();
        // With an input mask, text() drops the blanks but keeps the separators. For the mask in
        // the example in mascaraQt, an untouched field yields "../-" rather than an empty string.
        d.cnpj = a.edtCdCNPJCedente->text();
        d.convenio = a.EdtCdConvenio ? a.EdtCdConvenio->text() : QString();
        d.agencia = a.edtCdAgencia->text();
        d.conta = a.edtCdConta->text();
        d.carteira = a.edtCdCarteira->text();
        d.idxEspecie = a.cmbEspecieDoc->currentIndex();
        d.aceite = a.cmbCdAceite->currentText();
        for (QLineEdit *e : a.edtDsInstrucoes) d.instrucoes << e->text();
        msg = BoletoBanco(BoletoBanco::Banco(pagina - 3)).Grava(d);
        // Grava reports only a message here, with no field name, so a refusal puts the focus on
        // the species combo whatever the message says.
        if (!msg.isEmpty())
            campo = a.cmbEspecieDoc->objectName();
    }
    if (msg.isEmpty())
        return true;
    Local->MSG_OK(msg, true);
    // findChild searches the whole form, nested tabs included. An empty or unknown name only means
    // that the focus stays where it is; the message has been shown either way.
    if (QWidget *w = campo.isEmpty() ? nullptr : findChild<QWidget *>(campo))
        w->setFocus();
    return false;
}

// The inherited handler runs only when gravaPaginaAtiva returns true. Exceptions derived from
// std::exception end in a message, and the form stays open with the typed values still in place.
void TfrmParametrosGerais::btnSalvarClick()
{
    try {
        // The confirmation comes only after every write of the page went through.
        if (gravaPaginaAtiva())
            TfrmParametrosPai::btnSalvarClick();
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("Nada foi gravado: \r\r") + QString::fromUtf8(e.what()), true);
    }
}

// Writes the branch at once, without waiting for Salvar. IncluiFilial answers with a text when it
// refuses, and then the widgets are left as they were; on success the list is read again, so it
// shows what is stored.
void TfrmParametrosGerais::btnIncluirFiliaisClick()
{
    if (CmbFiliais->currentIndex() < 0)
        return;
    const QString msg = Dados.IncluiFilial(CmbFiliais->currentData().toInt());
    if (!msg.isEmpty()) {
        Local->MSG_OK(msg, true);
        CmbFiliais->setFocus();
        return;
    }
    MontaFiliais();
}

// Without a current item there is nothing to remove. The id is read before the reload because
// MontaFiliais clears the list, which deletes the item that it points to.
void TfrmParametrosGerais::btnExcluirClick()
{
    QListWidgetItem *it = LsbFiliais->currentItem();
    if (!it)
        return;
    Dados.ExcluiFilial(it->data(Qt::UserRole).toInt());
    MontaFiliais();
}

// Opens the dialog at the folder now in the field. Cancelling returns an empty string, and the old
// path is kept. A chosen folder changes only the field, after passing through ComBarraFinal; the
// Ini object is written when the page is saved.
void TfrmParametrosGerais::escolhePasta(QLineEdit *edt, const QString &titulo)
{
    const QString pasta = QFileDialog::getExistingDirectory(this, titulo, edt->text());
    if (!pasta.isEmpty())
        edt->setText(ParametrosGerais::ComBarraFinal(pasta));
}
