/*
 * Runs the entry form for a contract request, with tabs by kind of request, of which only those of
 * the chosen kinds are shown. The constructor builds the controls; FormShow reads the contract's
 * header and, by getOP, loads a new request (0), a stored one for change (1) or one for viewing
 * (2) into Dados, which mostra puts on screen. On confirm, Coleta lays the controls' values over a
 * copy of Dados, the validation runs and GravadorSolicitacao writes. The flags decide which kinds
 * are loaded and shown, and rgTipoClick can change them while the form is open.
 */
#include "backoffice/telas/frmCadSolicitacaoCPD.h"
#include "core/ui/AreaRolavel.h"
#include "core/ui/LinhaDeBotoes.h"

#include "backoffice/solicitacao/DependentesSolicitacao.h"
#include "backoffice/solicitacao/GravacaoSolicitacao.h"
#include "backoffice/telas/PaginasAditivo.h"
#include "backoffice/telas/PaginaDependentesCPD.h"
#include "backoffice/telas/PaginasAlteracao.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/db/DbError.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace backoffice;

namespace {

// Dynamic property that marks an edit whose text is a prompt and not a value. Coleta also reads it
// by its literal name for edtNome, so the two spellings must stay equal.
const char *const kHint = "textHint";

// The edit is parented to the widget that owns the layout, so the layout must already sit on a
// page or box. The object name matters too: aplicaFalha finds the control to focus by it.
QLineEdit *campo(QFormLayout *f, const QString &rotulo, const char *nome, const QString &mascara = QString())
{
    auto *e = new QLineEdit(f->parentWidget());
    e->setObjectName(QString::fromLatin1(nome));
    if (!mascara.isEmpty())
        e->setInputMask(mascara);
    f->addRow(rotulo, e);
    return e;
}

QCheckBox *caixa(QFormLayout *f, const QString &texto, const char *nome)
{
    auto *c = new QCheckBox(texto, f->parentWidget());
    c->setObjectName(QString::fromLatin1(nome));
    f->addRow(c);
    return c;
}

QTreeWidget *lista(QWidget *pai, const char *nome, const QStringList &colunas)
{
    auto *t = new QTreeWidget(pai);
    t->setObjectName(QString::fromLatin1(nome));
    t->setRootIsDecorated(false);
    t->setColumnCount(colunas.size());
    t->setHeaderLabels(colunas);
    return t;
}

QWidget *pagina(QTabWidget *t, const char *nome, const QString &titulo)
{
    auto *w = new QWidget(t);
    w->setObjectName(QString::fromLatin1(nome));
    t->addTab(w, titulo);
    return w;
}

} // namespace

// The prompt is stored as the edit's real text, so a plain text() returns it as if it had been
// typed. Code that wants the value has to check the property as well, as Escolhido does.
void TfrmCadSolicitacaoCPD::textHint(QLineEdit *e, const QString &prompt)
{
    e->setProperty(kHint, true);
    e->setText(prompt);
    QPalette p = e->palette();
    p.setColor(QPalette::Text, Qt::darkGray);
    e->setPalette(p);
}

void TfrmCadSolicitacaoCPD::textHintOut(QLineEdit *e, const QString &valor)
{
    e->setProperty(kHint, false);
    // A null valor, unlike an empty one, leaves the text as it is and drops only the prompt mark
    // and the grey colour.
    if (!valor.isNull())
        e->setText(valor);
    QPalette p = e->palette();
    p.setColor(QPalette::Text, Qt::black);
    e->setPalette(p);
}

// Needs both a non-blank text and no prompt mark. Coleta uses it for the pick fields, so an
// untouched "Clique Para Escolher..." counts as nothing chosen.
bool TfrmCadSolicitacaoCPD::Escolhido(const QLineEdit *e)
{
    return !e->text().trimmed().isEmpty() && !e->property(kHint).toBool();
}

TfrmCadSolicitacaoCPD::TfrmCadSolicitacaoCPD(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmCadSolicitacaoCPD"), QStringLiteral("Cadastro de Solicitação ao CPD"), QSize(900, 600));

    auto *topo = new QHBoxLayout;
    auto *cab = new QGridLayout;
    // Puts the caption in the given column and its value in the next one, which is why the calls
    // use columns 0, 2 and 4. The label member is passed by reference and assigned here.
    auto rotulo = [&](const QString &texto, int linha, int coluna, QLabel *&valor, const char *nome) {
        cab->addWidget(new QLabel(texto, this), linha, coluna);
        valor = new QLabel(this);
        valor->setObjectName(QString::fromLatin1(nome));
        cab->addWidget(valor, linha, coluna + 1);
    };
    rotulo(QStringLiteral("Contrato:"), 0, 0, lblContrato, "lblContrato");
    rotulo(QStringLiteral("Remição:"), 0, 2, lblRemicao, "lblRemicao");
    rotulo(QStringLiteral("Ciclo Contratual:"), 0, 4, lblCiclo, "lblCiclo");
    rotulo(QStringLiteral("Dt. Solicitação: "), 1, 0, lblDtSolicitacao, "lblDtSolicitacao");
    rotulo(QStringLiteral("Solicitante:"), 1, 2, lblSolicitante, "lblSolicitante");
    rotulo(QStringLiteral("Titular:"), 1, 4, lblTitular, "lblTitular");
    topo->addLayout(cab, 1);
    imgConfirmaSelecionado = new QToolButton(this);
    imgConfirmaSelecionado->setObjectName(QStringLiteral("imgConfirmaSelecionado"));
    imgConfirmaSelecionado->setText(QStringLiteral("Concluir"));
    imgConfirmaSelecionado->setToolTip(QStringLiteral("Concluir Cadastro de Solicitação"));
    imCancelaSelecionado = new QToolButton(this);
    imCancelaSelecionado->setObjectName(QStringLiteral("imCancelaSelecionado"));
    imCancelaSelecionado->setText(QStringLiteral("Cancelar"));
    imCancelaSelecionado->setToolTip(QStringLiteral("Cancelar Solicitação"));
    topo->addWidget(imgConfirmaSelecionado);
    topo->addWidget(imCancelaSelecionado);
    v->addLayout(topo);

    // Tabs must be added in the numbered order: FormShow compares tab indexes with pgDependentes
    // and pgCoberturaBenef, and aplicaFalha takes a failure's page number as an index. Pages that
    // do not apply are hidden, not removed, so the indexes stay fixed.
    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    v->addWidget(pgc1, 1);
    // The pages scroll; the contract's header and the buttons above them stay in view.
    RolaNoLugar(pgc1);

    // 0 holder
    tsContrato = pagina(pgc1, "tsContrato", QStringLiteral("Dados Titular"));
    {
        auto *l = new QVBoxLayout(tsContrato);
        rgTipo = new QGroupBox(QStringLiteral("Tipo de Alteração"), tsContrato);
        rgTipo->setObjectName(QStringLiteral("rgTipo"));
        rgTipo->setFocusPolicy(Qt::StrongFocus);
        auto *tl = new QHBoxLayout(rgTipo);
        grpTipo = new QButtonGroup(this);
        const QStringList tipos{QStringLiteral("Corrigir Dados Titular"), QStringLiteral("Substituir Titular Por Dependente"),
                                QStringLiteral("Novo Titular Externo")};
        // The loop index becomes the button id: 0 corrects the holder, 1 puts a dependant in his
        // place, 2 brings in an outsider. rgTipoClick branches on these ids and Coleta stores
        // them, so the captions cannot be reordered on their own.
        for (int i = 0; i < tipos.size(); ++i) {
            auto *r = new QRadioButton(tipos[i], rgTipo);
            grpTipo->addButton(r, i);
            tl->addWidget(r);
        }
        l->addWidget(rgTipo);
        lblTitularPermaneceDependente = new QLabel(QStringLiteral("Titular Permanece Como Dependente"), tsContrato);
        lblTitularPermaneceDependente->setVisible(false);
        l->addWidget(lblTitularPermaneceDependente);
        rgComplemento = new QGroupBox(QStringLiteral("Complemento"), tsContrato);
        rgComplemento->setObjectName(QStringLiteral("rgComplemento"));
        auto *cl = new QHBoxLayout(rgComplemento);
        chkTitularSairaDoPlano = new QCheckBox(QStringLiteral("Titular Sairá do Plano"), rgComplemento);
        cl->addWidget(chkTitularSairaDoPlano);
        l->addWidget(rgComplemento);
        auto *f = new QFormLayout;
        // The layout joins the page before any field is created, because campo takes the parent
        // widget from it.
        l->addLayout(f);
        edtNovoTitular = campo(f, QStringLiteral("Nome:"), "edtNovoTitular");
        btnNovoTitular = new QToolButton(tsContrato);
        btnNovoTitular->setText(QStringLiteral("..."));
        btnNovoTitular->setVisible(false);
        edtNovoNascimento = campo(f, QStringLiteral("Nascimento:"), "edtNovoNascimento", QStringLiteral("99/99/9999;_"));
        edtApelido = campo(f, QStringLiteral("Apelido:"), "edtApelido");
        edtNovoFone = campo(f, QStringLiteral("Telefones:"), "edtNovoFone");
        edtNovoRG = campo(f, QStringLiteral("RG:"), "edtNovoRG");
        edtNovoCPF = campo(f, QStringLiteral("CPF:"), "edtNovoCPF");
        edtNovoEstadoCivil = campo(f, QStringLiteral("Estado Civil:"), "edtNovoEstadoCivil");
        edtNovaReligiao = campo(f, QStringLiteral("Religião:"), "edtNovaReligiao");
        edtNovaProfissao = campo(f, QStringLiteral("Profissão:"), "edtNovaProfissao");
        edtNovoEmail = campo(f, QStringLiteral("E-mail:"), "edtNovoEmail");
        edtNovoParentesco = campo(f, QStringLiteral("Parentesco:"), "edtNovoParentesco");
        edtNovoCelular = campo(f, QStringLiteral("Celular:"), "edtNovoCelular");
        // idClicked comes from a click and not from setChecked, so selecting a type in code does
        // not reset the fields through rgTipoClick.
        connect(grpTipo, &QButtonGroup::idClicked, this, [this](int id) { rgTipoClick(id); });
    }
    // 1 additional data
    tsContrato1 = pagina(pgc1, "tsContrato1", QStringLiteral("Dados Adicionais"));
    {
        auto *f = new QFormLayout(tsContrato1);
        chkAlterarEndereco = caixa(f, QStringLiteral("Alterar Endereço de Residência"), "chkAlterarEndereco");
        edtEnderecoNovo = campo(f, QStringLiteral("Logradouro:"), "edtEnderecoNovo");
        edtNumeroNovo = campo(f, QStringLiteral("Número:"), "edtNumeroNovo");
        chkAlterarFilial = caixa(f, QStringLiteral("Alterar Filial"), "chkAlterarFilial");
        edtNovaFilial = campo(f, QStringLiteral("Nova Filial:"), "edtNovaFilial");
        chkAlterarFuncionario = caixa(f, QStringLiteral("Alterar Funcionário"), "chkAlterarFuncionario");
        edtNovoFuncionario = campo(f, QStringLiteral("Novo Funcionário:"), "edtNovoFuncionario");
        edtFuncionarioTaxa = campo(f, QStringLiteral("Funcionário da Taxa:"), "edtFuncionarioTaxa");
    }
    // 2 and 3 dependants and beneficiaries
    tsContrato2 = pagina(pgc1, "tsContrato2", QStringLiteral("Dependentes"));
    tsDependenteCobertura = pagina(pgc1, "tsDependenteCobertura", QStringLiteral("Cobertura Benef."));
    paginaDependentes = new TPaginaDependentesCPD(this);
    // 4 plan
    tsContrato3 = pagina(pgc1, "tsContrato3", QStringLiteral("Plano"));
    {
        auto *f = new QFormLayout(tsContrato3);
        chkAlterarPlano = caixa(f, QStringLiteral("Alterar Plano"), "chkAlterarPlano");
        edtNovoPlano = campo(f, QStringLiteral("Novo Plano:"), "edtNovoPlano");
        edtNovaAdesao = campo(f, QStringLiteral("Adesão:"), "edtNovaAdesao", QStringLiteral("99/99/9999;_"));
        edtNovaCarencia = campo(f, QStringLiteral("Carência:"), "edtNovaCarencia", QStringLiteral("99/99/9999;_"));
        edtFuncionarioPlano = campo(f, QStringLiteral("Funcionário do Plano:"), "edtFuncionarioPlano");
        edtFuncionarioTAxaNova = campo(f, QStringLiteral("Funcionário da Taxa:"), "edtFuncionarioTAxaNova");
        chkCancelamentoSVA = caixa(f, QStringLiteral("Solicitar Cancelamento SVA"), "chkCancelamentoSVA");
        edtJustificativaSVA_Cancelamento = campo(f, QStringLiteral("Justificativa:"), "edtJustificativaSVA_Cancelamento");
    }
    // 5 payment
    tsContrato4 = pagina(pgc1, "tsContrato4", QStringLiteral("Forma de Pagamento"));
    {
        auto *f = new QFormLayout(tsContrato4);
        chkDebitoAutomatico = caixa(f, QStringLiteral("Pagamento Por Débito Automático"), "chkDebitoAutomatico");
        edtCdCPFBancoDebito = campo(f, QStringLiteral("CPF:"), "edtCdCPFBancoDebito");
        cbbBancoDebito = new QComboBox(tsContrato4);
        cbbBancoDebito->setObjectName(QStringLiteral("cbbBancoDebito"));
        // A blank entry opens the list, so index 0 names no bank; Coleta passes on the index, not
        // the text.
        cbbBancoDebito->addItem(QString());
        f->addRow(QStringLiteral("Banco:"), cbbBancoDebito);
        edtCdAgenciaBancoDebito = campo(f, QStringLiteral("Agência:"), "edtCdAgenciaBancoDebito");
        edtCdContaBancoDebito = campo(f, QStringLiteral("Conta:"), "edtCdContaBancoDebito");
    }
    // 6 booklet, boleto, second copy
    tsCarne = pagina(pgc1, "tsCarne", QStringLiteral("Carnê/Boleto/Contrato"));
    {
        auto *l = new QVBoxLayout(tsCarne);
        grpCarne = new QGroupBox(tsCarne);
        auto *f = new QFormLayout(grpCarne);
        chkCarne = caixa(f, QStringLiteral("Solicitação de Carnê"), "chkCarne");
        // Both radio buttons share grpCarne as parent, so Qt keeps them exclusive: checking one in
        // mostra unchecks the other, and Coleta needs to read rbBoleto alone.
        rbCarne = new QRadioButton(QStringLiteral("Carnê"), grpCarne);
        rbBoleto = new QRadioButton(QStringLiteral("Boleto"), grpCarne);
        rbCarne->setChecked(true);
        auto *tipo = new QHBoxLayout;
        tipo->addWidget(rbCarne);
        tipo->addWidget(rbBoleto);
        f->addRow(tipo);
        edtReferenciaInicial = campo(f, QStringLiteral("Do Mês:"), "edtReferenciaInicial", QStringLiteral("99/9999;_"));
        edtReferenciaFinal = campo(f, QStringLiteral("Até o Mês:"), "edtReferenciaFinal", QStringLiteral("99/9999;_"));
        edtCPF_CNPJ_Boleto = campo(f, QStringLiteral("CPF/CNPJ:"), "edtCPF_CNPJ_Boleto");
        edtCEPBoleto = campo(f, QStringLiteral("CEP:"), "edtCEPBoleto");
        BtnbuscaCep = new QPushButton(QStringLiteral("Buscar CEP"), grpCarne);
        BtnbuscaCep->setObjectName(QStringLiteral("BtnbuscaCep"));
        BtnbuscaCep->setVisible(false);
        f->addRow(BtnbuscaCep);
        l->addWidget(grpCarne);
        grpContrato = new QGroupBox(tsCarne);
        grpContrato->setObjectName(QStringLiteral("grpContrato"));
        auto *g = new QFormLayout(grpContrato);
        chk2Via = caixa(g, QStringLiteral("Solicitação de 2ª Via de Contrato"), "chk2Via");
        l->addWidget(grpContrato);
        l->addStretch();
    }
    // 7 card
    tsCartao = pagina(pgc1, "tsCartao", QStringLiteral("Cartão"));
    {
        auto *l = new QVBoxLayout(tsCartao);
        lvPessoasCartao = lista(tsCartao, "lvPessoasCartao", {QStringLiteral("Dependente"), QStringLiteral("Nascimento"), QStringLiteral("RG"),
                                                                QStringLiteral("CPF"), QStringLiteral("Parentesco")});
        l->addWidget(lvPessoasCartao);
        rgRetirada = new QGroupBox(QStringLiteral("Retirar Cartão na Filial:"), tsCartao);
        rgRetirada->setObjectName(QStringLiteral("rgRetirada"));
        rgRetirada->setFocusPolicy(Qt::StrongFocus);
        auto *rl = new QHBoxLayout(rgRetirada);
        grpRetirada = new QButtonGroup(this);
        // Ids follow the list, 0 for the contract's branch and 1 for the request's. Nothing is
        // preselected here, so checkedId gives -1 until one is picked.
        const QStringList r{QStringLiteral("Do Contrato"), QStringLiteral("Da Solicitação")};
        for (int i = 0; i < r.size(); ++i) {
            auto *b = new QRadioButton(r[i], rgRetirada);
            grpRetirada->addButton(b, i);
            rl->addWidget(b);
        }
        l->addWidget(rgRetirada);
    }
    // 8 add-on inclusion (its controls: PaginasAditivo)
    tsAditivo = pagina(pgc1, "tsAditivo", QStringLiteral("Aditivos"));
    // 9 add-on alteration (its controls: PaginasAditivo)
    tsAditivoAlter = pagina(pgc1, "tsAditivoAlter", QStringLiteral("Aditivo Alterar"));
    // 10 insured person
    tsAssegurado = pagina(pgc1, "tsAssegurado", QStringLiteral("Alteracao Segurado"));
    {
        auto *f = new QFormLayout(tsAssegurado);
        chkUsarDadosNovoTitular = caixa(f, QStringLiteral("Usar Dados do Novo Titular Externo"), "chkUsarDadosNovoTitular");
        edtNome = campo(f, QStringLiteral("Nome:"), "edtNome");
        edtRG = campo(f, QStringLiteral("RG:"), "edtRG");
        edtNascimento = campo(f, QStringLiteral("Nascimento:"), "edtNascimento", QStringLiteral("99/99/9999;_"));
        edtCPF = campo(f, QStringLiteral("CPF:"), "edtCPF");
        edtFones = campo(f, QStringLiteral("Telefones:"), "edtFones");
        edtFoneSms = campo(f, QStringLiteral("Fone SMS:"), "edtFoneSms");
        chkAbreMaoSeguro = caixa(f, QStringLiteral("Cliente abre mão do seguro"), "chkAbreMaoSeguro");
        edtAnexoAbdicaSeguro = campo(f, QStringLiteral("Termo:"), "edtAnexoAbdicaSeguro");
    }
    // 11 add-on exclusion (its controls: PaginasAditivo)
    tsAditivoExclusao = pagina(pgc1, "tsAditivoExclusao", QStringLiteral("Aditivo Excluir"));
    // 12 attachments
    tsAnexoArquivo = pagina(pgc1, "tsAnexoArquivo", QStringLiteral("Inclusão de Anexo/Arq."));
    {
        auto *l = new QVBoxLayout(tsAnexoArquivo);
        lvAnexoArquivo = lista(tsAnexoArquivo, "lvAnexoArquivo", {QStringLiteral("Nome do arquivo"), QStringLiteral("Tamanho"),
                                                                 QStringLiteral("Tipo do Arquivo")});
        l->addWidget(lvAnexoArquivo);
        l->addLayout(new TLinhaDeBotoes(tsAnexoArquivo, {{QStringLiteral("btnExcluirAnexo"), QStringLiteral("Excluir"), 0,
                                                          &btnExcluirAnexo, [this] { excluiAnexo(); }}}));
    }
    montaExtrasCarne();

    Aditivos = new PaginasAditivo(this);
    // These members are second pointers to controls that PaginasAditivo built, so they can be used
    // only from here on. The names do not all match: chkExcluirTaxa points to its chkRemoverTaxa.
    cbbServico = Aditivos->cbbServico;
    cbbFormaPagamento = Aditivos->cbbFormaPagamento;
    cbbTaxaAtual = Aditivos->cbbTaxaAtual;
    cbbNovaTaxa = Aditivos->cbbNovaTaxa;
    lvServicos = Aditivos->lvServicos;
    lvDependentesAditivoCobrancaIndividual = Aditivos->lvDependentesAditivoCobrancaIndividual;
    lvServicosTaxa = Aditivos->lvServicosTaxa;
    lvAnexoTaxaRemover = Aditivos->lvAnexoTaxaRemover;
    chkAlterarTaxa = Aditivos->chkAlterarTaxa;
    chkExcluirTaxa = Aditivos->chkRemoverTaxa;
    edtAdesaoTaxaAlteracao = Aditivos->edtAdesaoTaxaAlteracao;
    edtCarenciaTaxaAltera = Aditivos->edtCarenciaTaxaAltera;

    // Comes after the pages and their fields, since it adds its own controls to them. The
    // callbacks set below ask Alteracao at each call instead of copying an id, so a later pick of
    // insured person or plan is seen by the dependants page.
    Alteracao = new TPaginasAlteracao(this);
    // A beneficiary's responsible may be the new insured, and the coverages offered follow the new plan.
    paginaDependentes->idPessoaAssegurado = [this] { return Alteracao->idPessoaAssegurado(); };
    paginaDependentes->idServicoNovo = [this] { return Alteracao->idServicoNovo(); };
    paginaDependentes->aoExigirSegurado = [this] { Alteracao->MontaAsseguradoAtual(); };

    connect(imgConfirmaSelecionado, &QToolButton::clicked, this, [this] { imgConfirmaSelecionadoClick(); });
    connect(imCancelaSelecionado, &QToolButton::clicked, this, [this] { Fecha(QDialog::Rejected); });
    // toggled fires for clicks and for setChecked alike, so the address fields follow the box
    // either way; ligaAdicionais blocks the signal and sets them itself.
    connect(chkAlterarEndereco, &QCheckBox::toggled, this, [this](bool on) {
        edtEnderecoNovo->setEnabled(on);
        edtNumeroNovo->setEnabled(on);
    });
}


// Built anew for each load or save instead of being kept, because rgTipoClick can change the flags
// and the date label is replaced when a stored request is read.
ContextoSolicitacao TfrmCadSolicitacaoCPD::Contexto() const
{
    ContextoSolicitacao c;
    c.conn = &DM->ADOConnection1;
    c.sessao = Local;
    c.getOP = getOP;
    c.idContrato = idContrato;
    c.idFilialContrato = Cabecalho.idFilial;
    c.flPessoaFisica = Cabecalho.flPessoaFisica;
    c.idSolicitacaoAlteracao = idSolicitacaoAlteracao;
    c.idOperacao = idOperacao;
    // Falls back to the workstation's date when the header brought no valid one.
    c.dataServidor = Cabecalho.dtAtual.isValid() ? Cabecalho.dtAtual : QDate::currentDate();
    // Read back from the label, so the label has to keep the dd/MM/yyyy format; any other text
    // gives an invalid date.
    c.dataSolicitacao = QDate::fromString(lblDtSolicitacao->text(), QStringLiteral("dd/MM/yyyy"));
    c.flPermissaoImpressaoSemHistorico = flPermissaoImpressaoSemHistorico;
    c.flags = flags;
    return c;
}

// The order matters: the header is read before the pages are loaded, because Contexto takes the
// branch, the person type and the dates from it, and the prompts are set before that load too, so
// that loaded values can replace them.
void TfrmCadSolicitacaoCPD::FormShow()
{
    TfrmSimples::FormShow();
    resize(width(), 600);
    flPermissaoImpressaoSemHistorico = Local->TemPermissao(op::ImprimirSemHistorico);
    MontaInformacaoContrato();
    idSolicitacao = 0;
    const QList<QPair<QLineEdit *, QString>> prompts{
        {edtNovoEstadoCivil, QStringLiteral("Clique Para Escolher o Novo Estado Civil...")},
        {edtNovoFuncionario, QStringLiteral("Clique Para Escolher o Novo Funcionário...")},
        {edtFuncionarioTaxa, QStringLiteral("Clique Para Escolher o Funcionário...")},
        {edtNovaReligiao, QStringLiteral("Clique Para Escolher a Nova Religião...")},
        {edtNovaProfissao, QStringLiteral("Clique Para Escolher a Nova Profissão...")},
        {edtNovaFilial, QStringLiteral("Clique Para Escolher a Nova Filial...")},
        {edtNovoPlano, QStringLiteral("Clique Para Escolher o Novo Plano...")},
        {edtFuncionarioPlano, QStringLiteral("Clique Para Escolher o Novo Funcionário do Plano...")},
        {edtFuncionarioTAxaNova, QStringLiteral("Clique Para Escolher o Novo Funcionário da Taxa...")},
        {edtNovoParentesco, QStringLiteral("Clique Para Escolher o Novo Parentesco...")},
        {edtAnexoAbdicaSeguro, QStringLiteral("Escolha o Arquivo de Ciência de Renuncia do Seguro")}};
    for (const auto &p : prompts)
        textHint(p.first, p.second);
    // 0 writes a new request, 1 changes a stored one, 2 opens a stored one for viewing. Any other
    // value closes the form after a message.
    switch (getOP) {
    case 0:
        MontaAbaInclusao();
        break;
    case 1:
        MontaAbaAlteracao();
        break;
    case 2:
        MontaAbaAlteracao();
        // When viewing, the tabs chosen by the flags stay visible, but only the dependants and
        // coverage pages remain enabled, with their buttons off. Confirming is ruled out twice:
        // the button is hidden here and its handler returns for this mode.
        for (int i = 0; i < pgc1->count(); ++i)
            pgc1->widget(i)->setEnabled(i == pgDependentes || i == pgCoberturaBenef);
        imgConfirmaSelecionado->setVisible(false);
        for (QPushButton *b : botoesDependentes())
            b->setEnabled(false);
        break;
    default:
        Local->MSG_OK(QStringLiteral("Operação Não Reconhecida!\nA tela será fechada a Seguir."));
        Fecha(QDialog::Rejected);
        break;
    }
}

QList<QPushButton *> TfrmCadSolicitacaoCPD::botoesDependentes() const
{
    return {btnIncluirDependente, btnAlterarDependente, btnExcluirDependente, btnLimparModificacao,
            btnIncluirDependenteCobertura, btnAlterarDependenteCobertura, btnExcluirDependenteCobertura, btnLimparDependenteCobertura};
}

void TfrmCadSolicitacaoCPD::MontaInformacaoContrato()
{
    Cabecalho = LeCabecalho(&DM->ADOConnection1, idContrato);
    lblContrato->setText(QString::number(Cabecalho.cdContrato));
    lblDtSolicitacao->setText(Cabecalho.dtAtual.toString(QStringLiteral("dd/MM/yyyy")));
    lblTitular->setText(Cabecalho.nmPessoa);
    lblRemicao->setText(Cabecalho.remicao.isValid() ? Cabecalho.remicao.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    lblCiclo->setText(Cabecalho.textoCiclo());
    // A new request is signed by the logged-in user; for a stored one the name comes later, from
    // its own row in MontaSolicitacaoAlteracao.
    if (getOP == 0)
        lblSolicitante->setText(Local->Nome);
}

void TfrmCadSolicitacaoCPD::mostraTab(QWidget *p, bool visivel)
{
    pgc1->setTabVisible(pgc1->indexOf(p), visivel);
}

// The tab is shown before it is selected. Each call moves the current page, so the last of several
// calls decides where the form opens.
void TfrmCadSolicitacaoCPD::ativa(QWidget *p)
{
    mostraTab(p, true);
    pgc1->setCurrentWidget(p);
}

// Shows only the pages of the request's kinds, the last one shown being the current page: a request
// being written opens on the plan before the payment, one being changed the other way round.
void TfrmCadSolicitacaoCPD::mostraAbasDosTipos(bool planoAntesDoPagamento, const QString &textoLimpar)
{
    // Starts with nothing visible, so tabs of kinds that were not chosen stay hidden while they
    // keep their indexes.
    for (int i = 0; i < pgc1->count(); ++i)
        pgc1->setTabVisible(i, false);
    // The parameter swaps the places of these two pairs. If only plan and payment are chosen, true
    // activates the plan and then the payment, which ends up current; false ends on the plan.
    const std::pair<bool, QWidget *> plano{flags.FlAlteraPlano, tsContrato3}, pagamento{flags.flPagamento, tsContrato4};
    // Ordered from the weakest to the strongest claim on the opening page. With card, dependants
    // and holder chosen, the loop activates tsCartao, tsContrato2 and tsContrato in turn and stays
    // on the holder.
    const std::pair<bool, QWidget *> abas[] = {{flags.flAssegurado, tsAssegurado},
                                               {flags.flAditivoAlteracao, tsAditivoAlter},
                                               {flags.flAditivoExclusao, tsAditivoExclusao},
                                               {flags.flAnexoArquivo, tsAnexoArquivo},
                                               {flags.flAditivo, tsAditivo},
                                               {flags.flCartao, tsCartao},
                                               {flags.flCarneContrato, tsCarne},
                                               planoAntesDoPagamento ? plano : pagamento,
                                               planoAntesDoPagamento ? pagamento : plano,
                                               {flags.flAlteraDependente, tsContrato2},
                                               {flags.flAlteraAdicionais, tsContrato1},
                                               {flags.flAlteracaoTitular, tsContrato}};
    for (const auto &[escolhida, pagina] : abas)
        if (escolhida)
            ativa(pagina);
    // The coverage page has no entry of its own above and goes with the dependants. It is shown
    // through mostraTab and not ativa, so the current page does not move.
    if (flags.flAlteraDependente) {
        mostraTab(tsDependenteCobertura, true);
        btnLimparModificacao->setText(textoLimpar);
        btnLimparDependenteCobertura->setText(textoLimpar);
    }
}

void TfrmCadSolicitacaoCPD::MontaAbaInclusao()
{
    const ContextoSolicitacao c = Contexto();
    // Dados is emptied before the chosen kinds load into it, so nothing from an earlier load
    // remains and the other kinds keep their defaults.
    Dados = DadosSolicitacao{};
    for (const auto &t : TiposCPD())
        if (t->escolhido(flags))
            t->carrega(Dados, c);
    if (flags.flAditivo)
        Aditivos->MontaInformacoesAditivo();
    if (flags.flAditivoAlteracao || flags.flAditivoExclusao)
        Aditivos->MontaInformacoesAditivoExtra();
    mostraAbasDosTipos(true, QStringLiteral("Limpar Modificação"));
    if (flags.flAssegurado) {
        // The insured's name is picked and not typed, hence read-only with a prompt.
        edtNome->setReadOnly(true);
        textHint(edtNome, QStringLiteral("Clique Para Escolher o Novo Assegurado"));
    }
    // The holder's fields stay closed until a type of change is clicked. rgTipoClick opens them,
    // because the type decides which texts are kept, reset or prompted for.
    if (flags.flAlteracaoTitular)
        for (QWidget *w : std::initializer_list<QWidget *>{rgComplemento, edtNovoTitular, edtNovoNascimento, edtApelido, edtNovoFone,
                                                           edtNovoRG, edtNovoCPF, edtNovoEstadoCivil, edtNovaReligiao,
                                                           edtNovaProfissao, edtNovoEmail, edtNovoParentesco, edtNovoCelular})
            w->setEnabled(false);
    mostra(Dados);
}

void TfrmCadSolicitacaoCPD::MontaAbaAlteracao()
{
    mostraAbasDosTipos(false, QStringLiteral("Remover Modificação"));
    // Hiding the second-copy box also affects the result: Coleta reports the tick on chk2Via only
    // while this box is visible within its page.
    if (flags.flCarneContrato)
        grpContrato->setVisible(false);
    MontaSolicitacaoAlteracao();
}

void TfrmCadSolicitacaoCPD::MontaSolicitacaoAlteracao()
{
    const ContextoSolicitacao c = Contexto();
    Dados = DadosSolicitacao{};
    const bool aditivo = flags.flAditivo || flags.flAditivoAlteracao || flags.flAditivoExclusao;
    // The add-on controls are prepared before recarrega runs, and MostraRecarga follows it, once
    // the stored request has been read into Dados. A change (1) gets the same
    // MontaInformacoesAditivo as a new request, while viewing goes through MontaServicoAditivos.
    if (aditivo) {
        if (getOP == 1)
            Aditivos->MontaInformacoesAditivo();
        else
            Aditivos->MontaServicoAditivos();
        Aditivos->MontaInformacoesAditivoExtra();
    }
    for (const auto &t : TiposCPD())
        if (t->escolhido(flags))
            t->recarrega(Dados, c);
    if (aditivo)
        Aditivos->MostraRecarga(getOP);
    // The contract's requests are read and the one being opened is looked up by id. If none
    // matches, the labels keep what MontaInformacaoContrato left there.
    const QList<LinhaSolicitacao> ls = LeSolicitacoes(&DM->ADOConnection1, idContrato);
    for (const LinhaSolicitacao &l : ls)
        if (l.idSolicitacao == idSolicitacaoAlteracao) {
            lblDtSolicitacao->setText(l.dtSolicitacao.toString(QStringLiteral("dd/MM/yyyy")));
            lblSolicitante->setText(l.nmUsuario.trimmed());
        }
    mostra(Dados);
}

// Counterpart of Coleta, so a control added to one usually needs its line in the other. The card
// and attachment lists are cleared before filling, so a repeated call does not double their rows.
void TfrmCadSolicitacaoCPD::mostra(const DadosSolicitacao &d)
{
    paginaDependentes->mostra();
    chkCarne->setChecked(d.carne.carne);
    chk2Via->setChecked(d.carne.segundaVia);
    edtReferenciaInicial->setText(d.carne.refInicial);
    edtReferenciaFinal->setText(d.carne.refFinal);
    (d.carne.boleto ? rbBoleto : rbCarne)->setChecked(true);
    lvPessoasCartao->clear();
    for (const PessoaCartao &p : d.cartao.pessoas) {
        auto *it = new QTreeWidgetItem(lvPessoasCartao, {p.nome, p.nascimento, p.rg, TextoCPF(p.cpf), p.parentesco});
        // The row carries what its captions cannot: the person's id in column 0 and the
        // unformatted CPF in column 3, whose text has been through TextoCPF. Coleta reads both
        // back from the same columns and role.
        it->setData(0, Qt::UserRole, p.idPessoa);
        it->setData(3, Qt::UserRole, p.cpf);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, p.marcada ? Qt::Checked : Qt::Unchecked);
    }
    // A negative value means that no place was chosen and leaves the buttons as they are. button()
    // returns null for an id outside the group, hence the second test.
    if (d.cartao.retirada >= 0 && grpRetirada->button(d.cartao.retirada))
        grpRetirada->button(d.cartao.retirada)->setChecked(true);
    lvAnexoArquivo->clear();
    for (const AnexoArquivo &a : d.anexos.arquivos)
        new QTreeWidgetItem(lvAnexoArquivo, {a.nmArquivo, a.dsTamanho, a.nmTipoArquivo});
    mostraExtrasCarne(d);
    Alteracao->mostra(d);
}

DadosSolicitacao TfrmCadSolicitacaoCPD::Coleta() const
{
    // Starting from a copy keeps what this method does not assign itself, such as the attachments,
    // whose list it does not read.
    DadosSolicitacao d = Dados;   // what the lists keep beyond their captions
    // checkedId is -1 while no type is selected, which stays distinct from type 0, the correction.
    d.titular.tipo = grpTipo->checkedId();
    d.titular.nomeEscolhido = Escolhido(edtNovoTitular);
    d.titular.nascimento = edtNovoNascimento->text();
    d.titular.rg = edtNovoRG->text();
    d.titular.cpf = edtNovoCPF->text();
    d.titular.fones = edtNovoFone->text();
    d.titular.parentescoEscolhido = Escolhido(edtNovoParentesco);
    // The values are positional and must follow the struct's member order: two neighbouring flags
    // or two texts could be swapped without a compile error. The assignment also replaces the
    // whole part, not just the members listed. The same goes for the braces further down.
    d.adicionais = {chkAlterarEndereco->isChecked(), edtEnderecoNovo->text(), edtNumeroNovo->text(), chkAlterarFilial->isChecked(),
                    Escolhido(edtNovaFilial), chkAlterarFuncionario->isChecked(), Escolhido(edtNovoFuncionario)};
    d.plano = {chkAlterarPlano->isChecked(), Escolhido(edtNovoPlano), edtNovaAdesao->text(), edtNovaCarencia->text(),
               Escolhido(edtFuncionarioPlano), chkCancelamentoSVA->isChecked(), edtJustificativaSVA_Cancelamento->text()};
    d.pagamento = {chkDebitoAutomatico->isChecked(), edtCdCPFBancoDebito->text(), cbbBancoDebito->currentIndex(),
                   edtCdAgenciaBancoDebito->text(), edtCdContaBancoDebito->text()};
    // isVisibleTo asks whether the box would show together with its page, so the tick counts even
    // while another tab is in front; isVisible would be false then.
    d.carne = {chkCarne->isChecked(), chk2Via->isChecked() && grpContrato->isVisibleTo(tsCarne), edtReferenciaInicial->text(),
               edtReferenciaFinal->text(), rbBoleto->isChecked(), edtCPF_CNPJ_Boleto->text(), edtCEPBoleto->text()};
    d.cartao.pessoas.clear();
    for (int i = 0; i < lvPessoasCartao->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = lvPessoasCartao->topLevelItem(i);
        // The order here differs from the columns: id, name, raw CPF and tick come first, then
        // birth date, RG and kinship from columns 1, 2 and 4.
        d.cartao.pessoas.append({it->data(0, Qt::UserRole).toInt(), it->text(0), it->data(3, Qt::UserRole).toString(),
                                 it->checkState(0) == Qt::Checked, it->text(1), it->text(2), it->text(4)});
    }
    d.cartao.retirada = grpRetirada->checkedId();
    // Has to follow the assignment to d.carne, which replaces that part whole and would undo
    // anything set in it earlier.
    coletaExtrasCarne(d);
    Aditivos->Coleta(d);
    // While edtNome still shows its prompt, an empty name is sent, so the prompt is not taken for
    // a person.
    d.segurado = {chkAbreMaoSeguro->isChecked(),
                  edtNome->property("textHint").toBool() ? QString() : edtNome->text(),
                  edtRG->text(), edtNascimento->text(), edtCPF->text(), edtFones->text(), edtFoneSms->text(),
                  Escolhido(edtAnexoAbdicaSeguro)};
    // Has to stay below the assignments to adicionais, plano, pagamento and segurado: each
    // replaces its part whole and would wipe out values this call had put there.
    Alteracao->coleta(d);
    return d;
}

// Opens or closes the additional-data page for a change of holder. When on, the address box is
// ticked and locked, so the user cannot untick the address change; when off, it is cleared and
// released, and the two address fields are closed.
void TfrmCadSolicitacaoCPD::ligaAdicionais(bool liga)
{
    flags.flAlteraAdicionais = liga;
    mostraTab(tsContrato1, liga);
    // With the signal blocked the toggled handler does not run, which is why the two fields are
    // enabled by hand below.
    QSignalBlocker b(chkAlterarEndereco);
    chkAlterarEndereco->setChecked(liga);
    chkAlterarEndereco->setEnabled(!liga);
    edtEnderecoNovo->setEnabled(liga);
    edtNumeroNovo->setEnabled(liga);
}

// Resets the holder page for the clicked type and pulls other pages along. Types 1 and 2 force the
// additional data and, where the insurance hangs on the holder, the insured page; type 0 withdraws
// what they forced.
void TfrmCadSolicitacaoCPD::rgTipoClick(int tipo)
{
    rgComplemento->setEnabled(true);
    for (QLineEdit *e : {edtNovoTitular, edtNovoNascimento, edtApelido, edtNovoFone, edtNovoRG, edtNovoCPF, edtNovoEstadoCivil,
                         edtNovaReligiao, edtNovaProfissao, edtNovoEmail, edtNovoParentesco, edtNovoCelular})
        e->setEnabled(true);
    // Taken before the branches below change flags.flAssegurado, so it reflects the state at the
    // moment of the click.
    const bool seguradoDoTitular = Cabecalho.flAsseguradoG36Titular || flags.flAssegurado;
    if (tipo == 0) {
        lblTitularPermaneceDependente->setVisible(false);
        rgComplemento->setEnabled(false);
        chkTitularSairaDoPlano->setChecked(false);
        // A correction starts from the present holder's name. Removing the prompt mark lets
        // Escolhido count that name as given without further typing.
        textHintOut(edtNovoTitular, Cabecalho.nmPessoa);
        edtNovoTitular->setReadOnly(false);
        btnNovoTitular->setVisible(false);
        // The flag is set by an earlier click on type 1 or 2. Clicking 0 first leaves the
        // additional-data page as it was; going from 2 to 0 unticks the address, hides the page
        // and resets the flag.
        if (flAlteracaoDadosAdicionaisExtra) {
            ligaAdicionais(false);
            chkAlterarEndereco->setEnabled(true);
        }
        flAlteracaoDadosAdicionaisExtra = false;
        // flTemSolicitacaoSegurado keeps the insured page out of this handler's reach, here and at
        // the end. Without it the page goes away again, since a correction keeps the same holder.
        if (!flags.flTemSolicitacaoSegurado && seguradoDoTitular) {
            mostraTab(tsAssegurado, false);
            flags.flAssegurado = false;
            chkUsarDadosNovoTitular->setVisible(false);
        }
        return;
    }
    lblTitularPermaneceDependente->setVisible(tipo == 1);
    chkTitularSairaDoPlano->setChecked(false);
    // Type 1 on a stored request skips this and keeps the texts. The pick fields are not in the
    // list because they get their prompts back further down in either case.
    if (getOP == 0 || tipo == 2)
        for (QLineEdit *e : {edtNovoTitular, edtNovoNascimento, edtApelido, edtNovoFone, edtNovoRG, edtNovoCPF, edtNovoEmail,
                             edtNovoCelular})
            textHintOut(e, QStringLiteral(""));
    // A dependant is picked and not typed, so the name becomes read-only and the "..." button
    // appears. The prompt must come after the loop above, which removes the mark from this same
    // edit.
    if (tipo == 1) {
        edtNovoTitular->setReadOnly(true);
        btnNovoTitular->setVisible(true);
        textHint(edtNovoTitular, QStringLiteral("Clique Para Escolher o Novo Titular"));
    } else {
        edtNovoTitular->setReadOnly(false);
        btnNovoTitular->setVisible(false);
    }
    // Earlier picks go back to prompts with each change to type 1 or 2; for the kinship this makes
    // parentescoEscolhido false until something is picked again.
    textHint(edtNovoEstadoCivil, QStringLiteral("Clique Para Escolher o Novo Estado Civil..."));
    textHint(edtNovaReligiao, QStringLiteral("Clique Para Escolher a Nova Religião.."));
    textHint(edtNovaProfissao, QStringLiteral("Clique Para Escolher a Nova Profissão..."));
    textHint(edtNovoParentesco, QStringLiteral("Clique Para Escolher o Novo Parentesco..."));
    ligaAdicionais(true);
    flAlteracaoDadosAdicionaisExtra = true;
    if (!flags.flTemSolicitacaoSegurado) {
        // The flag is set along with the tab because Contexto hands the flags on to validation and
        // saving; changing one alone would leave the screen and the request at odds.
        flags.flAssegurado = seguradoDoTitular;
        mostraTab(tsAssegurado, seguradoDoTitular);
        if (seguradoDoTitular) {
            for (QLineEdit *e : {edtNome, edtRG, edtNascimento, edtCPF, edtFones, edtFoneSms})
                e->clear();
            // The new outside holder's data can be reused only for type 2, so the box is hidden
            // for type 1, and it starts unticked after each change.
            chkUsarDadosNovoTitular->setVisible(tipo == 2);
            chkUsarDadosNovoTitular->setChecked(false);
        }
    }
}

void TfrmCadSolicitacaoCPD::aplicaFalha(const Falha &f)
{
    // A disabled widget cannot take the focus, so this field is enabled and whitened before the
    // setFocus at the end.
    if (f.foco == QLatin1String("edtCPF_CNPJ_Boleto")) {
        edtCPF_CNPJ_Boleto->setEnabled(true);
        QPalette p = edtCPF_CNPJ_Boleto->palette();
        p.setColor(QPalette::Base, Qt::white);
        edtCPF_CNPJ_Boleto->setPalette(p);
    }
    // Matched on the exact wording of the message, so changing that text where the validation
    // produces it would leave the CEP button hidden.
    if (f.mensagem == QLatin1String("O CEP é Obrigatório E/OU foi Informado Errado!"))
        BtnbuscaCep->setVisible(true);
    Local->MSG_OK(f.mensagem, f.iconeErro);
    // A negative page means the failure points to no tab. The switch comes before the focus, so
    // that the control's page is already in front.
    if (f.pagina >= 0)
        pgc1->setCurrentIndex(f.pagina);
    // foco is an object name, searched among the form's children at any depth; an unknown name
    // simply leaves the focus where it is.
    if (!f.foco.isEmpty())
        if (QWidget *w = findChild<QWidget *>(f.foco))
            w->setFocus();
}

void TfrmCadSolicitacaoCPD::imgConfirmaSelecionadoClick()
{
    if (getOP != 0 && getOP != 1)
        return;
    // Collected into the member and not a local, so after a refused save Dados still matches what
    // the user typed.
    Dados = Coleta();
    const ContextoSolicitacao c = Contexto();
    // A filled Resultado is a failure and stops here with the form open; an empty one lets the
    // save go on.
    if (const Resultado r = VerificaCamposObrigatorioPorSolicitacao(Dados, c)) {
        aplicaFalha(*r);
        return;
    }
    GravadorSolicitacao g(c, Dados);
    // Asked before any write, so a request that includes a kind the writer cannot store is refused
    // whole instead of being saved in part.
    const QString pendente = g.tipoNaoGravavel();
    if (!pendente.isEmpty()) {
        Local->MSG_OK(QStringLiteral("A solicitação de \"%1\" ainda não pode ser gravada por esta tela.").arg(pendente), true);
        return;
    }
    // A failure leaves nothing written and the form open with what was typed.
    if (getOP == 0) {
        try {
            // The insert returns a list of ids; the last one is kept as the form's idSolicitacao,
            // and an empty list leaves 0.
            const QList<int> ids = g.setInsert();
            idSolicitacao = ids.isEmpty() ? 0 : ids.last();
        } catch (const db::DbError &e) {
            Local->MSG_OK(QStringLiteral("Erro ao gerar a Solicitação \n") + e.message(), true);
            return;
        }
        Local->MSG_OK(QStringLiteral("Solicitação Gravada com Sucesso!"));
        aposGravar(g);
    } else {
        try {
            g.setUpdate();
        } catch (const db::DbError &e) {
            Local->MSG_OK(QStringLiteral("Erro Ao Atualizar a Solicitação \n") + e.message(), true);
            return;
        }
        Local->MSG_OK(QStringLiteral("Solicitação Alterada com Sucesso!"));
        aposGravar(g);
    }
    // Reached only after a successful write: the refusals and database errors above return first,
    // so the add-on files are not concluded for a request that was not saved.
    Aditivos->ConcluiArquivos();
    Fecha(QDialog::Accepted);
}
