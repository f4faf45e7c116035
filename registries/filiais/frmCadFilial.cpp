/*
 * Edits a branch: its main fields, its reference lists, its logo and four detail pages. MontaQry
 * reads the row, and SetFields copies it into the widgets and the id members, then has
 * RetornaDados fill the lists from those ids. For saving, tbtGravaClick validates and Dados
 * gathers the widgets into one TFilialDados for CadastroFilial::Grava. The id members hold the
 * loaded or last picked keys while the lists hold the choice on screen, so Dados reads the lists.
 * The detail pages load when their tab is opened and save through their own buttons, apart from
 * the main record.
 */
#include "registries/filiais/frmCadFilial.h"
#include "registries/filiais/DadosRecargaFilial.h"
#include "core/ui/AreaRolavel.h"
#include "core/Operacoes.h"
#include "core/ui/ArvoreMarcavel.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/Seletor.h"
#include "registries/empresas/Imagem.h"
#include "registries/comum/Rotinas.h"
#include "registries/filiais/frmEscolherFiliais.h"
#include "core/MetadadosTelas.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/ui/MessageSink.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/db/SqlText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmCadFilial);

namespace {

QLineEdit *somenteLeitura(QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setReadOnly(true);
    return e;
}

QToolButton *botaoBusca(QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Pesquisar..."));
    return b;
}

QHBoxLayout *comBotao(QWidget *w, QToolButton *b)
{
    auto *h = new QHBoxLayout;
    h->addWidget(w, 1);
    h->addWidget(b);
    return h;
}

} // namespace

QComboBox *TfrmCadFilial::combo(QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setMinimumWidth(260);
    return c;
}

// Builds the tabs in the order they appear: three pages of the branch record first, then the
// detail pages. The widgets must exist before the connections at the end, since the handlers use
// them without testing for null.
TfrmCadFilial::TfrmCadFilial(QWidget *parent) : TfrmCAD_SPMestreDetalhe2(parent)
{
    AplicaMetadados(this);
    AdicionaColunaGrade(QStringLiteral("nmFilial"), QStringLiteral("Filial"), 200);
    AdicionaColunaGrade(QStringLiteral("nmRazaoSocial"), QStringLiteral("Empresa"), 180);
    AdicionaColunaGrade(QStringLiteral("cdCNPJ"), QStringLiteral("CNPJ"), 100);
    AdicionaColunaGrade(QStringLiteral("cdTelefones"), QStringLiteral("Telefones"), 90);
    AdicionaColunaGrade(QStringLiteral("flDesativada"), QStringLiteral("Desativada"), 65, TBooleanColumn);
    // Not a column of the table: MontaQry computes it as 'Sim' or 'Não' from the four provider
    // flags, so it is shown as plain text and not as a TBooleanColumn.
    AdicionaColunaGrade(QStringLiteral("Prestadora"), QStringLiteral("Prestadora"), 70);
    AdicionaColunaGrade(QStringLiteral("flDesativado"), QStringLiteral("Empresa Desativada"), 100, TBooleanColumn);
    DefineTabela(QStringLiteral("tbgFilial"), QStringLiteral("idFilial"));
    resize(900, 640);
    // Only users granted the screen's code edit the branches.
    cmbLocalizaPor->addItems({QStringLiteral("Nome da Filial"), QStringLiteral("Razão Social"), QStringLiteral("CNPJ"),
                              QStringLiteral("Coordenador"), QStringLiteral("Regional")});

    // ---- "Dados principais"
    pgcDados->setTabText(0, QStringLiteral("Dados principais"));
    auto *f = new QFormLayout(AreaRolavel(tbsPrincipal));
    EdtNmFilial = new QLineEdit(tbsPrincipal);
    EdtNmFilial->setMaxLength(90);
    EdtDsAbreviacao = new QLineEdit(tbsPrincipal);
    EdtDsAbreviacao->setMaxLength(4);
    EdtDsAbreviacao->setToolTip(QStringLiteral("ATENÇÃO: Não repita a abreviação em mais de uma Filial!"));
    // The filter lets eventFilter see the focus leave this field, which is when a repeated
    // abbreviation is looked for.
    EdtDsAbreviacao->installEventFilter(this);
    CmbEmpresa = combo(tbsPrincipal);
    BtnEmpresa = botaoBusca(tbsPrincipal);
    CmbEmpresaContabil = combo(tbsPrincipal);
    BtnEmpresaContabil = botaoBusca(tbsPrincipal);
    EdtCdCNPJ = new QLineEdit(tbsPrincipal);
    // With a mask, text() returns the dots, slash and dash along with the digits, so code that
    // needs the bare number passes it through RetornaNumeros first.
    EdtCdCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    EdtCdCNPJ->installEventFilter(this);
    edtPessoaJuridica = somenteLeitura(tbsPrincipal);
    BtnPessoaJuridica = botaoBusca(tbsPrincipal);
    edtRazaoSocialPJ = somenteLeitura(tbsPrincipal);
    edtCNPJPJ = somenteLeitura(tbsPrincipal);
    edtEndereco = somenteLeitura(tbsPrincipal);
    BtnLogradouro = botaoBusca(tbsPrincipal);
    edtNumero = new QLineEdit(tbsPrincipal);
    edtNumero->setMaxLength(10);
    edtComplemento = new QLineEdit(tbsPrincipal);
    edtComplemento->setMaxLength(70);
    edtBairro = somenteLeitura(tbsPrincipal);
    edtCidade = somenteLeitura(tbsPrincipal);
    edtEstado = somenteLeitura(tbsPrincipal);
    edtCEP = somenteLeitura(tbsPrincipal);
    edtTelefones = new QLineEdit(tbsPrincipal);
    edtTelefones->setMaxLength(60);
    edtCelular = new QLineEdit(tbsPrincipal);
    edtCelular->setMaxLength(60);
    edtCelularGerente = new QLineEdit(tbsPrincipal);
    edtCelularGerente->setMaxLength(60);
    edtEmail = new QLineEdit(tbsPrincipal);
    edtEmail->setMaxLength(50);
    edtLatitude = new QLineEdit(tbsPrincipal);
    edtLatitude->setMaxLength(30);
    edtLongitude = new QLineEdit(tbsPrincipal);
    edtLongitude->setMaxLength(30);
    chkDesativada = new QCheckBox(QStringLiteral("Filial Desativada"), tbsPrincipal);
    f->addRow(QStringLiteral("Nome da Filial"), EdtNmFilial);
    f->addRow(QStringLiteral("Abreviação"), EdtDsAbreviacao);
    f->addRow(QStringLiteral("Empresa"), comBotao(CmbEmpresa, BtnEmpresa));
    f->addRow(QStringLiteral("Empresa Contábil"), comBotao(CmbEmpresaContabil, BtnEmpresaContabil));
    f->addRow(QStringLiteral("CNPJ"), EdtCdCNPJ);
    f->addRow(QStringLiteral("Pessoa Jurídica"), comBotao(edtPessoaJuridica, BtnPessoaJuridica));
    f->addRow(QStringLiteral("Razão Social"), edtRazaoSocialPJ);
    f->addRow(QStringLiteral("CNPJ da Pessoa Jurídica"), edtCNPJPJ);
    f->addRow(QStringLiteral("Endereço"), comBotao(edtEndereco, BtnLogradouro));
    f->addRow(QStringLiteral("Número"), edtNumero);
    f->addRow(QStringLiteral("Complemento"), edtComplemento);
    f->addRow(QStringLiteral("Bairro"), edtBairro);
    f->addRow(QStringLiteral("Cidade"), edtCidade);
    f->addRow(QStringLiteral("Estado"), edtEstado);
    f->addRow(QStringLiteral("CEP"), edtCEP);
    f->addRow(QStringLiteral("Telefones fixos"), edtTelefones);
    f->addRow(QStringLiteral("Celular ( Corporativo)"), edtCelular);
    f->addRow(QStringLiteral("Celular Gerente ( Corporativo )"), edtCelularGerente);
    f->addRow(QStringLiteral("E-mail:"), edtEmail);
    f->addRow(QStringLiteral("Latitude:"), edtLatitude);
    f->addRow(QStringLiteral("Longitude:"), edtLongitude);
    f->addRow(chkDesativada);

    // ---- "Outros dados"
    tbsOutrosDados = new QWidget;
    pgcDados->addTab(tbsOutrosDados, QStringLiteral("Outros dados"));
    auto *o = new QFormLayout(AreaRolavel(tbsOutrosDados));
    CmbRamoDeAtividade = combo(tbsOutrosDados);
    CmbCoordenador = combo(tbsOutrosDados);
    BtnCoordenador = botaoBusca(tbsOutrosDados);
    CmbRegional = combo(tbsOutrosDados);
    btnRegional = botaoBusca(tbsOutrosDados);
    CmbCoordenacaoADM = combo(tbsOutrosDados);
    CmbCoordenacaoCOM = combo(tbsOutrosDados);
    CmbFilialAdministrativa = combo(tbsOutrosDados);
    CmbTipoFilial = combo(tbsOutrosDados);
    CmbBanco = combo(tbsOutrosDados);
    // The bank is shown but cannot be changed here. Dados still reads the key from this list, so
    // the stored bank goes back unchanged on saving; the list must therefore be filled even though
    // it is disabled.
    CmbBanco->setEnabled(false);
    CmbUsuarioBoleto = combo(tbsOutrosDados);
    CmbUsuarioDebito = combo(tbsOutrosDados);
    CmbUsuarioRecorrencia = combo(tbsOutrosDados);
    CmbFilialFinanceira = combo(tbsOutrosDados);
    CmbFilialDoPlantao = combo(tbsOutrosDados);
    edtTelefonesPlantao = new QLineEdit(tbsOutrosDados);
    edtTelefonesPlantao->setMaxLength(60);
    CmbFilialNFSe = combo(tbsOutrosDados);
    edtPisoCerimonial = new QDoubleSpinBox(tbsOutrosDados);
    edtPisoCerimonial->setRange(0, 999999999);
    edtPisoCerimonial->setDecimals(2);
    edtAliquotaISS = new QDoubleSpinBox(tbsOutrosDados);
    // The spin box clamps what it is given: a stored rate of 120 would be shown as 100 and saved
    // as 100. The same holds for the amount above and its own range.
    edtAliquotaISS->setRange(0, 100);
    edtAliquotaISS->setDecimals(2);
    edtTelefoneGratuito = new QLineEdit(tbsOutrosDados);
    edtTelefoneGratuito->setInputMask(QStringLiteral("9999 999 9999;_"));
    edtEmailPosServico = new QLineEdit(tbsOutrosDados);
    edtEmailPosServico->setMaxLength(100);
    chkPrestadoraServico = new QCheckBox(QStringLiteral("Prestadora de Serviço Funerário"), tbsOutrosDados);
    chkPrestadoraTraslado = new QCheckBox(QStringLiteral("Prestadora de Traslado"), tbsOutrosDados);
    chkPrestadoraTanato = new QCheckBox(QStringLiteral("Prestadora de Tanato"), tbsOutrosDados);
    chkPrestadoraCortejo = new QCheckBox(QStringLiteral("Prestadora de Cortejo"), tbsOutrosDados);
    chkImprimeCarneGrande = new QCheckBox(QStringLiteral("Imprime carnê grande"), tbsOutrosDados);
    chkExibeWeb = new QCheckBox(QStringLiteral("Será exibida no Site / App"), tbsOutrosDados);
    chkBoletoEmTela = new QCheckBox(QStringLiteral("Exibir Corban"), tbsOutrosDados);
    chkBoletoEmTelaRestrito = new QCheckBox(QStringLiteral("Corban Restrito"), tbsOutrosDados);
    chkLiberaPulseiraOS = new QCheckBox(QStringLiteral("Libera Impressão Pulseira na OS"), tbsOutrosDados);
    o->addRow(QStringLiteral("Ramo de Atividade"), CmbRamoDeAtividade);
    o->addRow(QStringLiteral("Gerente Regional (Coordenador)"), comBotao(CmbCoordenador, BtnCoordenador));
    o->addRow(QStringLiteral("Regional"), comBotao(CmbRegional, btnRegional));
    o->addRow(QStringLiteral("Coordenação Administrativa"), CmbCoordenacaoADM);
    o->addRow(QStringLiteral("Coordenação Comercial"), CmbCoordenacaoCOM);
    o->addRow(QStringLiteral("Filial Administrativa"), CmbFilialAdministrativa);
    o->addRow(QStringLiteral("Tipo de Filial"), CmbTipoFilial);
    o->addRow(QStringLiteral("Banco para emitir boletos e débitos:"), CmbBanco);
    o->addRow(QStringLiteral("Usuário que será registrado para baixar BOLETO:"), CmbUsuarioBoleto);
    o->addRow(QStringLiteral("Usuário que será registrado para baixar DÉBITO:"), CmbUsuarioDebito);
    o->addRow(QStringLiteral("Usuário que será registrado para baixar RECORRÊNCIA:"), CmbUsuarioRecorrencia);
    o->addRow(QStringLiteral("Filial Financeira"), CmbFilialFinanceira);
    o->addRow(QStringLiteral("Filial do Plantão"), CmbFilialDoPlantao);
    o->addRow(QStringLiteral("Telefones da Filial do Plantão (Será impresso no carnê)"), edtTelefonesPlantao);
    o->addRow(QStringLiteral("Filial emissora de NFSe (contabilidade)"), CmbFilialNFSe);
    o->addRow(QStringLiteral("Meta Cerimonial:"), edtPisoCerimonial);
    o->addRow(QStringLiteral("Alíquota ISS (%)"), edtAliquotaISS);
    o->addRow(QStringLiteral("Telefone 0800"), edtTelefoneGratuito);
    o->addRow(QStringLiteral("E-mail pós-serviço"), edtEmailPosServico);
    auto *flags = new QGridLayout;
    const QList<QCheckBox *> caixas{chkPrestadoraServico, chkPrestadoraTraslado, chkPrestadoraTanato, chkPrestadoraCortejo,
                                    chkImprimeCarneGrande, chkExibeWeb, chkBoletoEmTela, chkBoletoEmTelaRestrito,
                                    chkLiberaPulseiraOS};
    // Lays the boxes out three to a row: index 4 goes to row 4 / 3 = 1, column 4 % 3 = 1. A box
    // added to the list finds its place by itself, but still needs its own lines in SetFields and
    // Dados.
    for (int i = 0; i < caixas.size(); ++i)
        flags->addWidget(caixas[i], i / 3, i % 3);
    o->addRow(flags);

    // ---- "Marca da Empresa"
    tbsMarca = new QWidget;
    pgcDados->addTab(tbsMarca, QStringLiteral("Marca da Empresa"));
    auto *m = new QVBoxLayout(tbsMarca);
    auto *hm = new QHBoxLayout;
    cmbImagem = combo(tbsMarca);
    btnCadImagem = new QPushButton(QStringLiteral("Cadastro de Imagem"), tbsMarca);
    hm->addWidget(new QLabel(QStringLiteral("Marca"), tbsMarca));
    hm->addWidget(cmbImagem, 1);
    hm->addWidget(btnCadImagem);
    m->addLayout(hm);
    imgMarca = new QLabel(tbsMarca);
    imgMarca->setMinimumSize(360, 120);
    imgMarca->setAlignment(Qt::AlignCenter);
    m->addWidget(imgMarca, 1);
    m->addWidget(new QLabel(QStringLiteral("OBS: Faça imagens na proporção 3:1, ou seja, a largura deve ser 3x a altura.\n"
                                           "Se a marca não tiver esta proporção, centralize ela na imagem e salve a imagem no "
                                           "formato PNG com transparência, mas a imagem em si deverá ter a porporção 3:1"),
                            tbsMarca));
    // Counts the pages built so far: "Dados principais", "Outros dados" and "Marca da Empresa".
    // The number has to follow if a page of the branch record is added or removed above; the pages
    // below are details with their own loading and saving.
    QtdAbasFixas = 3;

    // ---- detail pages
    tbsGestores = new QWidget;
    pgcDados->addTab(tbsGestores, QStringLiteral("Gestores"));
    auto *g = new QVBoxLayout(tbsGestores);
    g->addWidget(new QLabel(QStringLiteral("Gestores ligados a esta filial"), tbsGestores));
    scbGestores = new QScrollArea(tbsGestores);
    // MontaGestores places the rows by hand and sizes the content itself, so the scroll area must
    // not stretch or shrink it.
    scbGestores->setWidgetResizable(false);
    g->addWidget(scbGestores, 1);
    btnSalvarGestores = new QPushButton(QStringLiteral("Salvar Alterações"), tbsGestores);
    g->addWidget(btnSalvarGestores, 0, Qt::AlignRight);

    tbsFiliaisVinculadas = new QWidget;
    pgcDados->addTab(tbsFiliaisVinculadas, QStringLiteral("Filiais Vinculadas"));
    auto *fv = new QVBoxLayout(tbsFiliaisVinculadas);
    lsvFiliaisVinculadas = new TArvoreMarcavel(tbsFiliaisVinculadas, {QStringLiteral("Filial")});
    chbMarcarTodasFiliais = new QCheckBox(QStringLiteral("&Marcar / Desmarcar todos"), tbsFiliaisVinculadas);
    fv->addWidget(lsvFiliaisVinculadas, 1);
    auto *hf = new TLinhaDeBotoes(tbsFiliaisVinculadas, {});
    hf->addWidget(chbMarcarTodasFiliais);
    hf->addStretch(1);
    btnAdicionarFilial = hf->Adiciona({QStringLiteral("btnAdicionarFilial"), QStringLiteral("Adicionar"), op::IncluirVinculoFilial});
    btnRemoverFilial = hf->Adiciona({QStringLiteral("btnRemoverFilial"), QStringLiteral("Remover"), op::RemoverVinculoFilial});
    fv->addLayout(hf);

    tbsRegrasDeNegocio = new QWidget;
    pgcDados->addTab(tbsRegrasDeNegocio, QStringLiteral("Regras de Negócio"));
    auto *rv = new QVBoxLayout(tbsRegrasDeNegocio);
    lsvRegras = new TArvoreMarcavel(tbsRegrasDeNegocio, {QStringLiteral("Regra de negócio")});
    chbMarcaTodasRegras = new QCheckBox(QStringLiteral("&Marcar / Desmarcar todos"), tbsRegrasDeNegocio);
    rv->addWidget(lsvRegras, 1);
    auto *hr = new TLinhaDeBotoes(tbsRegrasDeNegocio, {});
    hr->addWidget(chbMarcaTodasRegras);
    hr->addStretch(1);
    // The rule buttons carry the same two operation codes as the linked branch buttons, so what is
    // tied to those codes applies to both pages.
    btnAdicionarRegra = hr->Adiciona({QStringLiteral("btnAdicionarRegra"), QStringLiteral("Adicionar"), op::IncluirVinculoFilial});
    btnRemoverRegra = hr->Adiciona({QStringLiteral("btnRemoverRegra"), QStringLiteral("Remover"), op::RemoverVinculoFilial});
    rv->addLayout(hr);

    tbsRecargas = new QWidget;
    pgcDados->addTab(tbsRecargas, QStringLiteral("Recargas"));
    auto *rg = new QGridLayout(tbsRecargas);
    // Adds a label at the given column and its edit in the next one. That is why the first group
    // uses column 0 (cells 0 and 1) and the second column 2 (cells 2 and 3). Every edit made here
    // takes at most 50 characters, and the password ones hide what is typed.
    auto campo = [&](int linha, int coluna, const QString &legenda, const char *nome, bool senha) {
        rg->addWidget(new QLabel(legenda, tbsRecargas), linha, coluna);
        auto *e = new QLineEdit(tbsRecargas);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(50);
        if (senha)
            e->setEchoMode(QLineEdit::Password);
        rg->addWidget(e, linha, coluna + 1);
        return e;
    };
    edtNmLojaRV = campo(0, 0, QStringLiteral("Loja RV"), "edtNmLojaRV", false);
    edtNmLoginRV = campo(1, 0, QStringLiteral("Login RV"), "edtNmLoginRV", false);
    edtCdSenhaRV = campo(2, 0, QStringLiteral("Senha RV"), "edtCdSenhaRV", true);
    chbApagaSenhaRV = new QCheckBox(QStringLiteral("Apagar a senha RV"), tbsRecargas);
    rg->addWidget(chbApagaSenhaRV, 3, 1);
    edtCdEstabelecimentoRT = campo(0, 2, QStringLiteral("Estabelecimento RedeTrel"), "edtCdEstabelecimentoRT", false);
    edtCdOrigemRT = campo(1, 2, QStringLiteral("Origem RedeTrel"), "edtCdOrigemRT", false);
    edtCdSenhaRT = campo(2, 2, QStringLiteral("Senha RedeTrel"), "edtCdSenhaRT", true);
    chbApagaSenhaRT = new QCheckBox(QStringLiteral("Apagar a senha RedeTrel"), tbsRecargas);
    rg->addWidget(chbApagaSenhaRT, 3, 3);
    btnSalvarRecargas = new QPushButton(QStringLiteral("Salvar Recargas"), tbsRecargas);
    btnSalvarRecargas->setObjectName(QStringLiteral("btnSalvarRecargas"));
    SetTag(btnSalvarRecargas, 102015002);
    rg->addWidget(btnSalvarRecargas, 4, 3, Qt::AlignRight);
    rg->setRowStretch(5, 1);

    // Only the delete goes through a procedure prepared here. SetInsert and SetUpdate hand a
    // TFilialDados to CadastroFilial::Grava, so no insert or update parameters are declared.
    SPD.setProcName(QStringLiteral("SPDtbgFilial"));
    SPD.addParam(QStringLiteral("idFilial")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);

    // The activated signal comes from a choice by the user and not from code that fills the list.
    // With currentIndexChanged, loading a branch would run CmbEmpresaClick and replace its stored
    // CNPJ with the initial one.
    connect(CmbEmpresa, &QComboBox::activated, this, [this] { CmbEmpresaClick(); });
    connect(CmbEmpresaContabil, &QComboBox::activated, this, [this] { CmbEmpresaClick(); });
    connect(CmbFilialDoPlantao, &QComboBox::currentIndexChanged, this, [this] { CmbFilialDoPlantaoChange(); });
    connect(cmbImagem, &QComboBox::currentIndexChanged, this, [this] { cmbImagemChange(); });
    // Index 2 is the CNPJ search, typed under a mask; an empty mask gives free text back to the
    // other searches. The index follows the order of the items added to cmbLocalizaPor above.
    connect(cmbLocalizaPor, &QComboBox::currentIndexChanged, this, [this] {
        edtTextoLocaliza->setInputMask(cmbLocalizaPor->currentIndex() == 2 ? QStringLiteral("99.999.999/9999-99;_")
                                                                           : QString());
    });
    // A picker changes only its own list, and only when a row was chosen: the other lists keep what the
    // user picked in them since the row was loaded.
    connect(BtnEmpresa, &QToolButton::clicked, this, [this] {
        if (!escolhe(QStringLiteral("TfrmCadEmpresa"), idEmpresa))
            return;
        // both company lists offer a company added in the picker; the accounting one keeps its choice
        const int contabil = ui::CbbChaveEscolhida(CmbEmpresaContabil);
        montaEmpresa(CmbEmpresa, idEmpresa, QString());
        montaEmpresa(CmbEmpresaContabil, contabil, QStringLiteral("-- SEM DEFINIÇÃO --"));
    });
    connect(BtnEmpresaContabil, &QToolButton::clicked, this, [this] {
        if (!escolhe(QStringLiteral("TfrmCadEmpresa"), idEmpresaContabil))
            return;
        // The current choice is taken from the list and not from idEmpresa: the member changes on
        // loading or picking, but not when the user selects another row in the list. It must be
        // read before montaEmpresa refills the list.
        const int empresa = ui::CbbChaveEscolhida(CmbEmpresa);
        montaEmpresa(CmbEmpresa, empresa, QString());
        montaEmpresa(CmbEmpresaContabil, idEmpresaContabil, QStringLiteral("-- SEM DEFINIÇÃO --"));
    });
    connect(BtnCoordenador, &QToolButton::clicked, this, [this] {
        if (escolhe(QStringLiteral("TfrmCadCoordenador"), idCoordenador))
            montaCombos(CmbCoordenador);
    });
    connect(btnRegional, &QToolButton::clicked, this, [this] {
        if (escolhe(QStringLiteral("TfrmCadRegional"), idRegional))
            montaCombos(CmbRegional);
    });
    connect(BtnLogradouro, &QToolButton::clicked, this, [this] {
        if (escolhe(QStringLiteral("TfrmCadLogradouro"), idLogradouro))
            MontaEnderecos();
    });
    connect(edtEndereco, &QLineEdit::returnPressed, BtnLogradouro, &QToolButton::click);
    connect(BtnPessoaJuridica, &QToolButton::clicked, this, [this] {
        if (escolhe(QStringLiteral("TfrmCadPessoaJuridica"), idPessoaJuridica))
            MontaPessoaJuridica();
    });
    connect(btnCadImagem, &QPushButton::clicked, this, [this] { btnCadImagemClick(); });
    // Detail actions: an error or refusal is shown; what the action wrote in its transaction is taken back.
    auto acao = [this](void (TfrmCadFilial::*f)()) { return [this, f] { ExecutaAcao([this, f] { (this->*f)(); }); }; };
    connect(btnSalvarGestores, &QPushButton::clicked, this, acao(&TfrmCadFilial::btnSalvarGestoresClick));
    connect(btnSalvarRecargas, &QPushButton::clicked, this, acao(&TfrmCadFilial::btnSalvarRecargasClick));
    connect(btnAdicionarFilial, &QPushButton::clicked, this, acao(&TfrmCadFilial::btnAdicionarFilialClick));
    connect(btnRemoverFilial, &QPushButton::clicked, this, acao(&TfrmCadFilial::btnRemoverFilialClick));
    connect(btnAdicionarRegra, &QPushButton::clicked, this, acao(&TfrmCadFilial::btnAdicionarRegraClick));
    connect(btnRemoverRegra, &QPushButton::clicked, this, acao(&TfrmCadFilial::btnRemoverRegraClick));
    lsvFiliaisVinculadas->LigaMarcarTodos(chbMarcarTodasFiliais);
    lsvRegras->LigaMarcarTodos(chbMarcaTodasRegras);
    // Detail pages are loaded on demand, each time their tab is opened, so opening the branch does
    // not run their queries. Coming back to a page reads it again and drops edits not saved there.
    // Without a loaded branch there is no key to query by, and the page is left alone.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int) {
        QWidget *w = pgcDados->currentWidget();
        if (ChaveID <= 0 || QRY.isEmpty())
            return;
        if (w == tbsGestores)
            MontaGestores();
        else if (w == tbsFiliaisVinculadas)
            MontaFiliaisVinculadas();
        else if (w == tbsRegrasDeNegocio)
            MontaRegrasDeNegocio();
        else if (w == tbsRecargas)
            MontaRecargas();
    });
}

// The body runs before the QWidget destructor deletes the child widgets, so the panels held in
// Lista still exist and are deleted exactly once.
TfrmCadFilial::~TfrmCadFilial() { LimpaGestores(); }

void TfrmCadFilial::FormShow()
{
    TfrmCAD_SPMestreDetalhe2::FormShow();
    edtEndereco->setPlaceholderText(QStringLiteral("Pressione Enter para pesquisar..."));
}

// Opens the registry named by its class as a picker and writes the chosen key to the caller's
// member. On a cancelled choice the member is untouched and false is returned, which lets the
// callers skip refilling their lists.
bool TfrmCadFilial::escolhe(const QString &classe, int &estado)
{
    const int id = AbreSeletor(classe, this, Consulta);
    if (id <= 0)
        return false;
    estado = id;
    return true;
}

// Unlike a method that just writes the SQL, this one also opens QRY. The query is closed and its
// parameters cleared first because the set differs by operation: ":id" for one branch, ":texto"
// for a search.
void TfrmCadFilial::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    QRY.close();
    QRY.clearParams();
    // Left joins: a branch whose regional, coordinator or address is missing can still be found and fixed.
    QRY.setSQL(QStringLiteral(
        "select F.*, E.nmRazaoSocial, E.flDesativado,"
        " case when F.flFilialPrestadoraServico or F.flFilialPrestadoraTraslado or F.flFilialPrestadoraTanato"
        " or F.flFilialPrestadoraCortejo then 'Sim' else 'Não' end as Prestadora"
        " from tbgFilial F join tbgEmpresa E on E.idEmpresa = F.idEmpresa"
        " left join tbgRegional R on R.idRegional = F.idRegional"
        " left join TbgCoordenador C on C.idCoordenador = F.idCoordenador"
        " left join vwPessoa P on P.idPessoa = C.idPessoaFisica where 1 = 1"));
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        // Used after saving or to fill the fields: it reads back one branch by its key.
        QRY.addSQL(QStringLiteral(" and F.idFilial = :id"));
        QRY.bind(QStringLiteral("id"), ChaveID);
    }
    if (op == TOperacao::l) {
        // The order must match the items of cmbLocalizaPor: choosing index 3, "Coordenador",
        // filters by P.nmPessoa. The column name comes from this fixed array, while the text typed
        // by the user goes in as a bound parameter.
        static const char *const colunas[] = {"F.nmFilial", "E.nmRazaoSocial", "F.cdCNPJ", "P.nmPessoa", "R.nmRegional"};
        // With no item selected the index is -1, which is raised to 0 and searches by branch name
        // instead of reading outside the array.
        const int i = qBound(0, cmbLocalizaPor->currentIndex(), 4);
        // Matches anywhere in the column and ignores case, so "centro" finds "Loja Centro". For
        // the CNPJ the punctuation of the mask is dropped first, as it would otherwise be part of
        // the text sought.
        QRY.addSQL(QStringLiteral(" and %1 ilike '%' || :texto || '%'").arg(QLatin1String(colunas[i])));
        QRY.bind(QStringLiteral("texto"), i == 2 ? util::RetornaNumeros(edtTextoLocaliza->text())
                                                 : db::EscapaLike(edtTextoLocaliza->text().trimmed()));
    }
    QRY.addSQL(QStringLiteral(" order by F.nmFilial"));
    if (op != TOperacao::l)
        QRY.addSQL(QStringLiteral(" limit 20"));
    QRY.open();
}

void TfrmCadFilial::MontaEmpresas()
{
    montaEmpresa(CmbEmpresa, idEmpresa, QString());
    montaEmpresa(CmbEmpresaContabil, idEmpresaContabil, QStringLiteral("-- SEM DEFINIÇÃO --"));
}

// Fills one company list and selects the given key. The label joins the company name and the base
// CNPJ; coalesce keeps a null base CNPJ from turning the whole label null. No signal blocker is
// needed because both lists are connected through activated, which code does not trigger.
void TfrmCadFilial::montaEmpresa(QComboBox *cbb, int id, const QString &primeiro)
{
    db::Query q;
    // the company chosen stays listed even when it was deactivated
    q.setSQL(QStringLiteral("select idEmpresa, trim(nmRazaoSocial) || ' / ' || rtrim(coalesce(cdCNPJBasico, '')) as dsEmpresa"
                            " from tbgEmpresa where flDesativado = false or idEmpresa = :atual order by nmRazaoSocial"));
    q.bind(QStringLiteral("atual"), id);
    ui::MontaCbbNaChave(cbb, q, QStringLiteral("idEmpresa"), QStringLiteral("dsEmpresa"), primeiro, id);
}

// Fills the reference lists from a table of queries, or just the one passed in apenas; null means
// all of them. Each query names its columns "id" and "nm", so one loop serves every row. To add a
// list, add a row here, an id member set in SetFields and cleared in tbtIncluiClick, and a line in
// Dados.
void TfrmCadFilial::montaCombos(const QComboBox *apenas)
{
    // Inside this method the struct hides the other Lista, the one that holds the rows of the
    // managers page.
    struct Lista {
        QComboBox *cbb;
        const char *sql;
        const char *chave;
        const char *prompt;
        int id;
    };
    // The keys are copied from the id members when this array is built, so the members must be up
    // to date before the call. A change made afterwards has no effect until the lists are filled
    // again.
    const Lista listas[] = {
        {CmbRamoDeAtividade, "select idRamoDeAtividade as id, nmRamoDeAtividade as nm from tbgRamoDeAtividade order by nmRamoDeAtividade",
         "id", "--SELECIONE UM RAMO DE ATIVIDADE", idRamoDeAtividade},
        {CmbCoordenador, "select C.idCoordenador as id, P.nmPessoa as nm from TbgCoordenador C join vwPessoa P"
                         " on P.idPessoa = C.idPessoaFisica order by P.nmPessoa", "id", "", idCoordenador},
        {CmbRegional, "select idRegional as id, nmRegional as nm from tbgRegional where flDesativada = false"
                      " or idRegional = :atual order by nmRegional", "id", "", idRegional},
        {CmbCoordenacaoADM, "select idCoordenacao as id, nmCoordenacao as nm from tbgCoordenacao order by nmCoordenacao",
         "id", "", idCoordenacaoADM},
        {CmbCoordenacaoCOM, "select idCoordenacao as id, nmCoordenacao as nm from tbgCoordenacao order by nmCoordenacao",
         "id", "", idCoordenacaoCOM},
        {CmbFilialAdministrativa, "select idFilialAdministrativa as id, nmFilialAdministrativa as nm from tbgFilialAdministrativa"
                                  " where flDesativada = false or idFilialAdministrativa = :atual order by nmFilialAdministrativa",
         "id", "", idFilialAdministrativa},
        {CmbTipoFilial, "select idTipoFilial as id, nmTipoFilial as nm from TbgTipoFilial order by nmTipoFilial", "id", "",
         idTipoFilial},
        {CmbBanco, "select idBanco as id, nmBanco as nm from tbgBanco where (flGeraRemessa and not flInativo)"
                   " or idBanco = :atual order by nmBanco", "id", "", idBanco},
        {CmbUsuarioBoleto, "select U.idPessoa as id, P.nmPessoa || ' - ' || U.nmLogin as nm from segUsuario U join vwPessoa P"
                           " on P.idPessoa = U.idPessoa where U.flPagamento order by P.nmPessoa, U.nmLogin",
         "id", "-- NENHUM USUÁRIO --", idUsuarioBoleto},
        {CmbUsuarioDebito, "select U.idPessoa as id, P.nmPessoa || ' - ' || U.nmLogin as nm from segUsuario U join vwPessoa P"
                           " on P.idPessoa = U.idPessoa where U.flPagamento order by P.nmPessoa, U.nmLogin",
         "id", "-- NENHUM USUÁRIO --", idUsuarioDebito},
        {CmbUsuarioRecorrencia, "select U.idPessoa as id, P.nmPessoa || ' - ' || U.nmLogin as nm from segUsuario U join vwPessoa P"
                                " on P.idPessoa = U.idPessoa where U.flPagamento order by P.nmPessoa, U.nmLogin",
         "id", "-- NENHUM USUÁRIO --", idUsuarioRecorrencia},
        {CmbFilialFinanceira, "select idFilial as id, case when flDesativada then '*DESATIVADA - ' else '' end || nmFilial as nm"
                              " from tbgFilial order by flDesativada, nmFilial", "id", "--SEM FILIAL FINANCEIRA",
         idFilialFinanceira},
        {CmbFilialDoPlantao, "select idFilial as id, case when flDesativada then '*DESATIVADA - ' else '' end || nmFilial as nm"
                             " from tbgFilial order by flDesativada, nmFilial", "id", "--SEM FILIAL PLANTÃO", idFilialDoPlantao},
        {CmbFilialNFSe, "select idFilial as id, case when flDesativada then '*DESATIVADA - ' else '' end || nmFilial as nm"
                        " from tbgFilial order by flDesativada, nmFilial", "id", "-- NÃO DEFINIDA --", idFilialNFSe},
    };
    for (const Lista &l : listas) {
        if (apenas && l.cbb != apenas)
            continue;
        // Refilling a list changes its index. For CmbFilialDoPlantao that would run
        // CmbFilialDoPlantaoChange halfway through and could erase the phones just loaded, so
        // RetornaDados calls the handler itself once the lists are ready.
        const QSignalBlocker b(l.cbb);
        db::Query q;
        q.setSQL(QString::fromUtf8(l.sql));
        // Just some of the queries have this parameter. It keeps a row in the list after it was
        // deactivated if the branch still points to it: with idRegional = 7, regional 7 is offered
        // even when flDesativada is true.
        if (q.sql().contains(QLatin1String(":atual")))
            q.bind(QStringLiteral("atual"), l.id);
        ui::MontaCbbNaChave(l.cbb, q, QString::fromLatin1(l.chave), QStringLiteral("nm"), QString::fromUtf8(l.prompt), l.id);
    }
}

// Shows the address that idLogradouro points to, and blanks the five fields when the key matches
// nothing. The number and the complement are not touched: they belong to the branch and not to the
// street, so picking another street keeps them.
void TfrmCadFilial::MontaEnderecos()
{
    db::Query q;
    q.setSQL(QStringLiteral("select nmLogradouro, nmBairro, nmCidade, sgEstado, cdCEP from vwEndereco where idLogradouro = :id"));
    q.bind(QStringLiteral("id"), idLogradouro);
    q.open();
    auto s = [&q](const char *c) { return q.isEmpty() ? QString() : q.fieldByName(QLatin1String(c)).asString().trimmed(); };
    edtEndereco->setText(s("nmLogradouro"));
    edtBairro->setText(s("nmBairro"));
    edtCidade->setText(s("nmCidade"));
    edtEstado->setText(s("sgEstado"));
    edtCEP->setText(s("cdCEP"));
}

// Shows the company record behind idPessoaJuridica. As the view is read with "select *", the
// helper also accepts an absent column and returns an empty text for it, as it does when no row is
// found.
void TfrmCadFilial::MontaPessoaJuridica()
{
    db::Query q;
    q.setSQL(QStringLiteral("select * from vwPessoa where idPessoa = :id"));
    q.bind(QStringLiteral("id"), idPessoaJuridica);
    q.open();
    auto s = [&q](const char *c) {
        return q.isEmpty() || !q.hasField(QLatin1String(c)) ? QString() : q.fieldByName(QLatin1String(c)).asString().trimmed();
    };
    edtPessoaJuridica->setText(s("nmPessoa"));
    edtRazaoSocialPJ->setText(s("nmRazaoSocial"));
    edtCNPJPJ->setText(s("cdCNPJ"));
}

void TfrmCadFilial::MontaImagens()
{
    // Keeps cmbImagemChange from loading a picture while the list is being rebuilt. Both callers
    // run it themselves after this method, so the preview is read once, for the final choice.
    const QSignalBlocker b(cmbImagem);
    db::Query q;
    q.setSQL(QStringLiteral("select idImagem, dsImagem from tbgImagem order by dsImagem"));
    ui::MontaCbbNaChave(cmbImagem, q, QStringLiteral("idImagem"), QStringLiteral("dsImagem"),
                        QStringLiteral("-- Nenhuma Imagem --"), idImagemLogo);
}

// Brings the lists and the read-only fields in line with the id members, so those must be set
// first. The last two calls stand in for the signals blocked during the refill: they set the state
// of the phone field and load the logo preview. They come last because they read the choice from
// the filled lists.
void TfrmCadFilial::RetornaDados()
{
    montaCombos();
    MontaEmpresas();
    MontaEnderecos();
    MontaPessoaJuridica();
    MontaImagens();
    CmbFilialDoPlantaoChange();
    cmbImagemChange();
}

// Gathers the screen into one record for saving. The keys come from the lists, which hold the
// user's latest choice, and not from the id members. The street and the legal entity are the
// exceptions: they have no list, so their members are the choice.
TFilialDados TfrmCadFilial::Dados() const
{
    TFilialDados d;
    // On an insert the id goes as 0 whatever ChaveID holds, so that the record cannot carry the
    // key of a branch shown earlier.
    d.idFilial = GetOp() == TOperacao::i ? 0 : ChaveID;
    d.nmFilial = EdtNmFilial->text();
    d.idLogradouro = idLogradouro;
    d.dsComplemento = edtComplemento->text();
    d.nnEndereco = edtNumero->text();
    d.idCoordenador = ui::CbbChaveEscolhida(CmbCoordenador);
    d.idRegional = ui::CbbChaveEscolhida(CmbRegional);
    d.flDesativada = chkDesativada->isChecked();
    d.dsAbreviacao = EdtDsAbreviacao->text();
    d.idEmpresa = ui::CbbChaveEscolhida(CmbEmpresa);
    d.idEmpresaContabil = ui::CbbChaveEscolhida(CmbEmpresaContabil);
    // Removes the mask's punctuation: "12.345.678/0001-95" is sent as "12345678000195", the same
    // form that tbtGravaClick hands to the validation.
    d.cdCNPJ = util::RetornaNumeros(EdtCdCNPJ->text());
    d.cdTelefones = edtTelefones->text();
    d.idPessoaJuridica = idPessoaJuridica;
    d.idCoordenacaoADM = ui::CbbChaveEscolhida(CmbCoordenacaoADM);
    d.idCoordenacaoCOM = ui::CbbChaveEscolhida(CmbCoordenacaoCOM);
    d.idBanco = ui::CbbChaveEscolhida(CmbBanco);
    d.cdEmail = edtEmail->text();
    d.idUsuarioBaixaBoleto = ui::CbbChaveEscolhida(CmbUsuarioBoleto);
    d.idUsuarioBaixaDebito = ui::CbbChaveEscolhida(CmbUsuarioDebito);
    d.idUsuarioBaixaRecorrencia = ui::CbbChaveEscolhida(CmbUsuarioRecorrencia);
    d.flFilialPrestadoraServico = chkPrestadoraServico->isChecked();
    d.flFilialPrestadoraTraslado = chkPrestadoraTraslado->isChecked();
    d.flFilialPrestadoraTanato = chkPrestadoraTanato->isChecked();
    d.flFilialPrestadoraCortejo = chkPrestadoraCortejo->isChecked();
    d.idFilialAdministrativa = ui::CbbChaveEscolhida(CmbFilialAdministrativa);
    d.idTipoFilial = ui::CbbChaveEscolhida(CmbTipoFilial);
    d.idRamoDeAtividade = ui::CbbChaveEscolhida(CmbRamoDeAtividade);
    d.celCorporativo = edtCelular->text();
    d.celCorporativoGerente = edtCelularGerente->text();
    d.dsLatitude = edtLatitude->text();
    d.dsLongitude = edtLongitude->text();
    d.flImprimeCarneGrande = chkImprimeCarneGrande->isChecked();
    d.vlPisoCerimonial = edtPisoCerimonial->value();
    d.idFilialFinanceira = ui::CbbChaveEscolhida(CmbFilialFinanceira);
    d.flExibeWeb = chkExibeWeb->isChecked();
    d.idFilialPlantao = ui::CbbChaveEscolhida(CmbFilialDoPlantao);
    d.cdTelefonesFilialPlantao = edtTelefonesPlantao->text();
    d.flBoletoEmTela = chkBoletoEmTela->isChecked();
    d.idFilialNFSe = ui::CbbChaveEscolhida(CmbFilialNFSe);
    d.vlAliquotaISS = edtAliquotaISS->value();
    d.flBoletoEmTelaRestrito = chkBoletoEmTelaRestrito->isChecked();
    d.cdTelefoneGratuito = edtTelefoneGratuito->text();
    d.dsEmailPosServico = edtEmailPosServico->text();
    d.idImagemLogo = ui::CbbChaveEscolhida(cmbImagem);
    d.flLiberaPulseiraOS = chkLiberaPulseiraOS->isChecked();
    return d;
}

// Grava returns the key of the new branch. Storing it in ChaveID is what lets MontaQry find the
// row again, and the detail pages work on it, right after the insert.
void TfrmCadFilial::SetInsert()
{
    TFilialDados d = Dados();
    ChaveID = CadastroFilial::Grava(d);
}

void TfrmCadFilial::SetUpdate()
{
    TFilialDados d = Dados();
    CadastroFilial::Grava(d);
}

void TfrmCadFilial::SetDelete()
{
    SPD.setParam(QStringLiteral("idFilial"), ChaveID);
    SPD.execProc();
}

// Copies the row into the widgets and the id members; the order matters at the end. RetornaDados
// must come after all the ids, because it fills the lists from them. With no row the method
// returns first and the screen keeps its contents.
void TfrmCadFilial::SetFields()
{
    if (QRY.isEmpty())
        return;
    auto i = [this](const char *c) { return QRY.fieldByName(QLatin1String(c)).asInteger(); };
    auto s = [this](const char *c) { return QRY.fieldByName(QLatin1String(c)).asString().trimmed(); };
    auto b = [this](const char *c) { return QRY.fieldByName(QLatin1String(c)).asBoolean(); };
    ChaveID = i("idFilial");
    EdtNmFilial->setText(s("nmFilial"));
    EdtDsAbreviacao->setText(s("dsAbreviacao"));
    EdtCdCNPJ->setText(s("cdCNPJ"));
    edtNumero->setText(s("nnEndereco"));
    edtComplemento->setText(s("dsComplemento"));
    edtTelefones->setText(s("cdTelefones"));
    edtCelular->setText(s("celCorporativo"));
    edtCelularGerente->setText(s("celCorporativoGerente"));
    edtEmail->setText(s("cdEmail"));
    edtLatitude->setText(s("dsLatitude"));
    edtLongitude->setText(s("dsLongitude"));
    // Set before RetornaDados on purpose: CmbFilialDoPlantaoChange, called from there, clears this
    // text when the branch has no on-call branch.
    edtTelefonesPlantao->setText(s("cdTelefonesFilialPlantao"));
    edtTelefoneGratuito->setText(s("cdTelefoneGratuito"));
    edtEmailPosServico->setText(s("dsEmailPosServico"));
    edtPisoCerimonial->setValue(QRY.fieldByName(QStringLiteral("vlPisoCerimonial")).asFloat());
    edtAliquotaISS->setValue(QRY.fieldByName(QStringLiteral("vlAliquotaISS")).asFloat());
    chkDesativada->setChecked(b("flDesativada"));
    chkPrestadoraServico->setChecked(b("flFilialPrestadoraServico"));
    chkPrestadoraTraslado->setChecked(b("flFilialPrestadoraTraslado"));
    chkPrestadoraTanato->setChecked(b("flFilialPrestadoraTanato"));
    chkPrestadoraCortejo->setChecked(b("flFilialPrestadoraCortejo"));
    chkImprimeCarneGrande->setChecked(b("flImprimeCarneGrande"));
    chkExibeWeb->setChecked(b("flExibeWeb"));
    chkBoletoEmTela->setChecked(b("flBoletoEmTela"));
    chkBoletoEmTelaRestrito->setChecked(b("flBoletoEmTelaRestrito"));
    chkLiberaPulseiraOS->setChecked(b("flLiberaPulseiraOS"));
    idRamoDeAtividade = i("idRamoDeAtividade");
    idEmpresa = i("idEmpresa");
    idEmpresaContabil = i("idEmpresaContabil");
    idCoordenador = i("idCoordenador");
    idRegional = i("idRegional");
    idLogradouro = i("idLogradouro");
    idUsuarioBoleto = i("idUsuarioBaixaBoleto");
    idUsuarioDebito = i("idUsuarioBaixaDebito");
    idUsuarioRecorrencia = i("idUsuarioBaixaRecorrencia");
    idBanco = i("idBanco");
    idPessoaJuridica = i("idPessoaJuridica");
    idCoordenacaoADM = i("idCoordenacaoADM");
    idCoordenacaoCOM = i("idCoordenacaoCOM");
    idFilialAdministrativa = i("idFilialAdministrativa");
    idTipoFilial = i("idTipoFilial");
    idFilialFinanceira = i("idFilialFinanceira");
    idFilialDoPlantao = i("idFilialPlantao");
    idFilialNFSe = i("idFilialNFSe");
    idImagemLogo = i("idImagemLogo");
    RetornaDados();
}

void TfrmCadFilial::Foco()
{
    EdtNmFilial->setFocus();
    EdtNmFilial->selectAll();
}

void TfrmCadFilial::tbtIncluiClick()
{
    TfrmCAD_SPMestreDetalhe2::tbtIncluiClick();
    // The base class may not have entered the insert operation; in that case the keys of the
    // current branch must not be cleared.
    if (GetOp() != TOperacao::i)
        return;
    // a new branch starts with no reference chosen (the base clear would propose every list's first row)
    idRamoDeAtividade = idEmpresa = idEmpresaContabil = idCoordenador = idRegional = idLogradouro = 0;
    idUsuarioBoleto = idUsuarioDebito = idUsuarioRecorrencia = idBanco = idPessoaJuridica = 0;
    idCoordenacaoADM = idCoordenacaoCOM = idFilialAdministrativa = idTipoFilial = 0;
    idFilialFinanceira = idFilialDoPlantao = idFilialNFSe = idImagemLogo = 0;
    RetornaDados();
    // RetornaDados moves the company list by code, which does not fire activated, so the initial
    // CNPJ has to be asked for here.
    CmbEmpresaClick();
}

// Validates before the base class saves. The two list tests differ because of the prompt: the
// activity list starts with "--SELECIONE UM RAMO DE ATIVIDADE" at index 0, so a real choice has an
// index above 0, while the company list counts as chosen from index 0 on.
void TfrmCadFilial::tbtGravaClick()
{
    const QString erro = CadastroFilial::ValidaGravacao(CmbEmpresa->currentIndex() >= 0, CmbEmpresa->currentText(),
                                                        util::RetornaNumeros(EdtCdCNPJ->text()),
                                                        CmbRamoDeAtividade->currentIndex() > 0);
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro, true);
        // The message tells which field is at fault: the activity one leads to "Outros dados", the
        // CNPJ one to its edit, and any other to the company list. The tab is changed before the
        // focus is set, as a widget on a hidden page cannot take the focus at once.
        if (erro == CadastroFilial::MsgRamo) {
            pgcDados->setCurrentWidget(tbsOutrosDados);
            CmbRamoDeAtividade->setFocus();
        } else {
            pgcDados->setCurrentWidget(tbsPrincipal);
            (erro == CadastroFilial::MsgCNPJ ? static_cast<QWidget *>(EdtCdCNPJ) : CmbEmpresa)->setFocus();
        }
        return;
    }
    TfrmCAD_SPMestreDetalhe2::tbtGravaClick();
}

// Replaces whatever is in the CNPJ field with the value CnpjInicial makes from the company's
// label. That label is built by montaEmpresa from the name and the base CNPJ, so a change to its
// format there reaches this call too.
void TfrmCadFilial::CmbEmpresaClick()
{
    EdtCdCNPJ->setText(CadastroFilial::CnpjInicial(CmbEmpresa->currentText()));
}

// The phones belong to the on-call branch, so without one they are erased and the field is locked.
// Going back to a branch unlocks the field but does not bring the old text back.
void TfrmCadFilial::CmbFilialDoPlantaoChange()
{
    const bool com = ui::CbbChaveEscolhida(CmbFilialDoPlantao) > 0;
    if (!com)
        edtTelefonesPlantao->clear();
    edtTelefonesPlantao->setEnabled(com);
    edtTelefonesPlantao->setReadOnly(!com);
}

// Loads the chosen logo into Arquivo and shows it. Both are cleared first, so choosing no image,
// or one without content, leaves no trace of the previous logo.
void TfrmCadFilial::cmbImagemChange()
{
    Arquivo.clear();
    imgMarca->clear();
    const int id = ui::CbbChaveEscolhida(cmbImagem);
    if (id <= 0)
        return;
    Arquivo = Local->Volte(QStringLiteral("select imagem2 from tbgImagem where idImagem = :id"), QStringLiteral("imagem2"),
                           QVariantMap{{QStringLiteral("id"), id}})
                  .toByteArray();
    // When the bytes cannot be decoded the preview stays empty, while Arquivo still holds what was
    // read. The picture is fitted to the label without distortion: in a label of 360 x 120, a 3:1
    // image fills it and a square one becomes 120 x 120.
    const QImage img = Imagem::Decodifica(Arquivo);
    if (!img.isNull())
        imgMarca->setPixmap(QPixmap::fromImage(img).scaled(imgMarca->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Only warns: the user may leave the field and go on with a repeated abbreviation. An empty one is
// not looked up. The key passed is 0 for a new branch, since ChaveID need not belong to it.
void TfrmCadFilial::EdtDsAbreviacaoExit()
{
    if (EdtDsAbreviacao->text().trimmed().isEmpty())
        return;
    if (CadastroFilial::AbreviacaoRepetida(EdtDsAbreviacao->text(), GetOp() == TOperacao::i ? 0 : ChaveID))
        Local->MSG_OK(QStringLiteral("ATENÇÃO: \rEsta abreviação está repetida!\rLembre-se de informar uma abreviação diferente!"));
}

// Reacts to the focus events of two fields and then passes each event on to the base class, so the
// fields still handle them as usual.
bool TfrmCadFilial::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdtDsAbreviacao && event->type() == QEvent::FocusOut)
        EdtDsAbreviacaoExit();
    // The change is queued because the filter runs before the edit handles the focus itself, which
    // could move the cursor afterwards. In the mask, "99.999.999/" takes positions 0 to 10, so
    // position 11 is the first digit after the slash, where the part that differs between branches
    // of a company begins.
    if (watched == EdtCdCNPJ && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(this, [this] { EdtCdCNPJ->setSelection(11, 1); }, Qt::QueuedConnection);
    return TfrmCAD_SPMestreDetalhe2::eventFilter(watched, event);
}

// Refills the list so that an image just registered is there to be selected. MontaImagens blocks
// the list's signals, so the preview is refreshed by a call of its own.
void TfrmCadFilial::btnCadImagemClick()
{
    const int id = AbreSeletor(QStringLiteral("TfrmCadImagem"), this, false);
    if (id <= 0)
        return;
    idImagemLogo = id;
    MontaImagens();
    cmbImagemChange();
}

// ---------------------------------------------------------------- managers
void TfrmCadFilial::LimpaGestores()
{
    for (auto &l : Lista)
        delete l.Panel;
    Lista.clear();
}

// Builds one row per job type of the branch, with a list of employees to choose the manager from.
// The old panels go first: setWidget at the end deletes the previous content and what is inside
// it, and Lista would be left with pointers to deleted panels.
void TfrmCadFilial::MontaGestores()
{
    LimpaGestores();
    auto *conteudo = new QWidget;
    // The rows are at least 640 wide, which leaves room for the combo that ends at 312 + 305 =
    // 617; a narrower viewport scrolls sideways. A viewport of 900 gives rows of 880.
    const int largura = qMax(640, scbGestores->viewport()->width() - 20);
    const QList<TTipoCargoFilial> cargos = GestoresFilial::Carrega(ChaveID);
    for (const TTipoCargoFilial &c : cargos) {
        const int pos = Lista.size();
        TTipoCargoFilialLinha linha;
        linha.dados = c;
        linha.Panel = new QWidget(conteudo);
        // Rows are 41 high with an offset of 1: the third one, pos = 2, starts at 2 * 41 + 1 = 83.
        // The content height computed after the loop, 125 for three rows, relies on the same
        // numbers, so they must change together.
        linha.Panel->setGeometry(0, pos * 41 + 1, largura, 41);
        linha.Panel->setAutoFillBackground(true);
        QPalette pal = linha.Panel->palette();
        pal.setColor(QPalette::Window, pos % 2 == 0 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xF4, 0xF4, 0xF4));
        linha.Panel->setPalette(pal);
        auto *l1 = new QLabel(QStringLiteral("Tipo de Cargo:"), linha.Panel);
        l1->move(8, 2);
        auto *l2 = new QLabel(c.nmTipoCargo, linha.Panel);
        QFont fo(QStringLiteral("Tahoma"), 10);
        fo.setBold(true);
        l2->setFont(fo);
        l2->move(8, 16);
        auto *l3 = new QLabel(QStringLiteral("Funcionário:"), linha.Panel);
        l3->move(312, 2);
        linha.cmbFuncionario = new QComboBox(linha.Panel);
        linha.cmbFuncionario->setGeometry(312, 16, 305, 22);
        db::Query q;
        // The present manager is passed along with the job type, and the same key is then selected
        // in the combo.
        GestoresFilial::AbreFuncionarios(q, c.idTipoCargo, c.idFuncionario);
        ui::MontaCbbNaChave(linha.cmbFuncionario, q, QStringLiteral("idFuncionario"), QStringLiteral("nmFuncionario"),
                            QStringLiteral("-- NENHUM --"), c.idFuncionario);
        Lista << linha;
    }
    conteudo->resize(largura, Lista.size() * 41 + 2);
    // The scroll area takes ownership of the content, and with it of the panels, which are its
    // children.
    scbGestores->setWidget(conteudo);
}

// Sends every row, changed or not. Each one carries the employee loaded with the page and, in
// idFuncionarioNovo, the one selected now, so both sides of a change are at hand for Salva. If
// Salva returns false, nothing is reloaded and the choices on screen stay as the user left them.
void TfrmCadFilial::btnSalvarGestoresClick()
{
    QList<TTipoCargoFilial> dados;
    for (const auto &l : Lista) {
        TTipoCargoFilial d = l.dados;
        d.idFuncionarioNovo = ui::CbbChaveEscolhida(l.cmbFuncionario);
        dados << d;
    }
    if (!GestoresFilial::Salva(ChaveID, dados, Local->idUsuario, Local->DataServidor()))
        return;
    // Reads the rows again so that their loaded employee becomes the one just saved; the next save
    // would otherwise start from outdated data.
    MontaGestores();
    Local->MSG_OK(QStringLiteral("Alterações salvas!"));
}

// ---------------------------------------------------------------- top-up settings
void TfrmCadFilial::MontaRecargas()
{
    const TDadosRecargaFilial d = DadosRecargaFilial::Carrega(ChaveID);
    edtNmLojaRV->setText(d.nmLojaRV);
    edtNmLoginRV->setText(d.nmLoginRV);
    edtCdEstabelecimentoRT->setText(d.cdEstabelecimentoRT);
    edtCdOrigemRT->setText(d.cdOrigemRT);
    // The passwords are never shown: the field says whether one is stored.
    edtCdSenhaRV->clear();
    edtCdSenhaRT->clear();
    edtCdSenhaRV->setPlaceholderText(d.temSenhaRV ? QStringLiteral("(senha gravada)") : QString());
    edtCdSenhaRT->setPlaceholderText(d.temSenhaRT ? QStringLiteral("(senha gravada)") : QString());
    chbApagaSenhaRV->setChecked(false);
    chbApagaSenhaRT->setChecked(false);
}

// An empty password field does not tell whether the user wants to keep or to erase the stored one,
// since the stored password is not shown. The separate erase flags are sent along with the typed
// text to settle that.
void TfrmCadFilial::btnSalvarRecargasClick()
{
    if (ChaveID <= 0)
        return;
    TDadosRecargaFilial d;
    d.nmLojaRV = edtNmLojaRV->text();
    d.nmLoginRV = edtNmLoginRV->text();
    d.novaSenhaRV = edtCdSenhaRV->text();
    d.apagaSenhaRV = chbApagaSenhaRV->isChecked();
    d.cdEstabelecimentoRT = edtCdEstabelecimentoRT->text();
    d.cdOrigemRT = edtCdOrigemRT->text();
    d.novaSenhaRT = edtCdSenhaRT->text();
    d.apagaSenhaRT = chbApagaSenhaRT->isChecked();
    DadosRecargaFilial::Grava(ChaveID, d);
    // Besides showing what was stored, the reload empties the typed passwords, unticks the erase
    // boxes and updates the hints that say whether a password exists.
    MontaRecargas();
    Local->MSG_OK(QStringLiteral("Alterações salvas!"));
}

// ---------------------------------------------------------------- linked branches and rules
void TfrmCadFilial::MontaFiliaisVinculadas()
{
    db::Query q;
    q.setSQL(QStringLiteral("select V.idVinculo, F.idFilial, trim(F.nmFilial) as nmFilial from tbgFilialVinculo V"
                            " join tbgFilial F on F.idFilial = V.idFilialVinculada where V.idFilialMestre = :id order by F.nmFilial"));
    q.bind(QStringLiteral("id"), ChaveID);
    q.open();
    lsvFiliaisVinculadas->Preenche(q, QStringLiteral("idVinculo"), {QStringLiteral("nmFilial")},
                                   chbMarcarTodasFiliais->isChecked(), QString(), QStringLiteral("idFilial"));
}

// Opens the branch picker with the ids already linked, joined as in "3,8,15", and with this
// branch's own id. Closing it with a result other than 1 changes nothing.
void TfrmCadFilial::btnAdicionarFilialClick()
{
    QStringList ids;
    for (const int id : lsvFiliaisVinculadas->ChavesSecundarias())
        ids << QString::number(id);
    auto *frm = new TfrmEscolherFiliais;
    frm->IDsFiliaisExistentes = ids.join(QLatin1Char(','));
    frm->idFilialPropria = ChaveID;
    if (Local->MostraForm(frm, true) != 1)
        return;
    const QList<int> escolhidas = frm->Escolhidas();
    // The master branch is fixed once for the run, while idFilialVinculada is declared without a
    // value because it is supplied from the chosen ids, one for each link to insert.
    db::StoredProc sp(QStringLiteral("SPItbgFilialVinculo"));
    sp.addParam(QStringLiteral("idVinculo"), db::ParamDir::Out)
        .addParam(QStringLiteral("idFilialMestre"), db::ParamDir::In, ChaveID)
        .addParam(QStringLiteral("idFilialVinculada"))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProcParaCada(QStringLiteral("idFilialVinculada"), escolhidas);
    MontaFiliaisVinculadas();
    Local->MSG_OK(QStringLiteral("Filiais cadastradas com sucesso."));
}

// Works on the ticked links and not on branch ids: the keys are idVinculo values, which is what
// the delete procedure expects. An empty selection ends with a message before the user is asked to
// confirm.
void TfrmCadFilial::btnRemoverFilialClick()
{
    const QList<int> vinculos = lsvFiliaisVinculadas->ChavesMarcadas();
    if (vinculos.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Marque na lista as filiais a serem removidas."), true);
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente remover as filiais selecionadas?")) != mrYes)
        return;
    db::StoredProc sp(QStringLiteral("SPDtbgFilialVinculo"));
    sp.addParam(QStringLiteral("idVinculo")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProcParaCada(QStringLiteral("idVinculo"), vinculos);
    MontaFiliaisVinculadas();
}

// The row key is idFilialRegra, the link between branch and rule, and not the rule's own id.
// btnRemoverRegraClick depends on this, because it passes the ticked keys straight to the delete
// procedure.
void TfrmCadFilial::MontaRegrasDeNegocio()
{
    lsvRegras->Preenche(QStringLiteral("select FR.idFilialRegra, R.idRegraNegocio, R.dsRegraNegocio from tbgFilialRegra FR"
                                       " join tbgRegraNegocio R on R.idRegraNegocio = FR.idRegraNegocio where FR.idFilial = :id"
                                       " order by R.dsRegraNegocio"),
                        {{QStringLiteral("id"), ChaveID}}, QStringLiteral("idFilialRegra"), {QStringLiteral("dsRegraNegocio")});
}

void TfrmCadFilial::btnAdicionarRegraClick()
{
    QList<QPair<QString, int>> escolhidas;
    // The "not exists" leaves out the rules this branch already has, so the same rule cannot be
    // picked for it again from this list. A false result means nothing was chosen, and the method
    // ends without writing.
    if (!Local->EscolherItensDoListView(
            QStringLiteral("Regras de Negócio"), QStringLiteral("Selecione as regras para incluir"),
            {QStringLiteral("Regra de Negócio")}, {400},
            QStringLiteral("select R.idRegraNegocio, R.dsRegraNegocio from tbgRegraNegocio R where not exists"
                           " (select 1 from tbgFilialRegra FR where FR.idFilial = :id and FR.idRegraNegocio = R.idRegraNegocio)"
                           " order by R.nmRegraNegocio"),
            escolhidas, true, {{QStringLiteral("id"), ChaveID}}))
        return;
    db::StoredProc sp(QStringLiteral("SPItbgFilialRegra"));
    sp.addParam(QStringLiteral("idFilialRegra"), db::ParamDir::Out)
        .addParam(QStringLiteral("idFilial"), db::ParamDir::In, ChaveID)
        .addParam(QStringLiteral("idRegraNegocio"))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    // The picker returns pairs of text and key; just the key, the second part, goes to the
    // procedure.
    QList<int> regras;
    for (const auto &e : escolhidas)
        regras << e.second;
    sp.execProcParaCada(QStringLiteral("idRegraNegocio"), regras);
    MontaRegrasDeNegocio();
}

// Takes the ticked idFilialRegra keys, so it removes the rule from this branch while the rule
// itself stays registered. The list is read again afterwards, which drops the removed rows from
// the screen.
void TfrmCadFilial::btnRemoverRegraClick()
{
    const QList<int> regras = lsvRegras->ChavesMarcadas();
    if (regras.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Marque na lista as regras a serem removidas."), true);
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente remover as regras selecionadas?")) != mrYes)
        return;
    db::StoredProc sp(QStringLiteral("SPDtbgFilialRegra"));
    sp.addParam(QStringLiteral("idFilialRegra")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProcParaCada(QStringLiteral("idFilialRegra"), regras);
    MontaRegrasDeNegocio();
}
