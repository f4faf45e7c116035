/*
 * Settlement frame for the monthly invoices of a contract. ExibeInformacoes drives it: it opens
 * the contract through the base's AbreDevedor, which calls back into MontaDadosPrincipais and
 * MontaFaturasAbertas, then shows the desk's notices, turns away contracts that may not be paid
 * here and ticks the wanted month. The details and dependants pages load when the cashier switches
 * to them. During a settlement the base calls PreBaixa, PosBaixa, PosCommit and Autenticar for an
 * invoice, and these read qryPrincipal and qryFaturasAbertas, so both queries have to stay open
 * after loading.
 */
#include "cashdesk/telas/frameBaixaQuorvane.h"

#include "cashdesk/autenticacao/Autenticacao.h"
#include "cashdesk/baixa/BaixaMensalidade.h"
#include "cashdesk/baixa/LeituraDeBoleto.h"
#include "cashdesk/telas/frmAtualizaContrato.h"
#include "cashdesk/telas/frmPesquisaPet.h"
#include "contracts/form/dialogos/frmMensagensNOVO.h"
#include "registries/pessoas/frmAtualizaCPF.h"

#include "core/Local.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"
#include "core/util/Dinheiro.h"
#include "core/util/Validadores.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cashdesk {

namespace frameQuorvane {

// A null amount becomes an empty cell, while zero still gets the symbol. The invoice list keeps
// its amounts as this text, and the base's LeValor strips the symbol again when it reads one back.
QString Moeda(const QVariant &v)
{
    if (v.isNull())
        return QString();
    return QStringLiteral("R$ ") + util::Dinheiro::deVariant(v).formatado();
}

// The dd/MM/yyyy pattern is also what CorDoTextoDependente parses back from the list, so the two
// must change together.
QString Data(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The label is owned by pai. The object name lets it be looked up through findChild.
QLabel *Valor(QWidget *pai, const char *nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// Masks by length alone: 11 characters such as 12345678901 become 123.456.789-01. Anything else,
// including an empty or already masked text, comes back trimmed but otherwise unchanged; the
// digits are not validated here.
QString CPFFormatado(const QString &cpf)
{
    const QString d = cpf.trimmed();
    if (d.size() != 11)
        return d;
    return d.left(3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-') + d.mid(9);
}

} // namespace frameQuorvane

TframeBaixaQuorvane::TframeBaixaQuorvane(QWidget *parent) : TframeBaixaPAI(parent)
{
    setObjectName(QStringLiteral("frameBaixaQuorvane"));
    lblTipoDeFatura->setText(QStringLiteral("Mensalidade do Quorvane"));

    // Header above the pages
    auto *cab = new QWidget(this);
    cab->setObjectName(QStringLiteral("pnlCabecalho"));
    auto *g = new QGridLayout(cab);
    lblContrato = frameQuorvane::Valor(cab, "lblContrato");
    lblStatus = frameQuorvane::Valor(cab, "lblStatus");
    lblAdesao = frameQuorvane::Valor(cab, "lblAdesao");
    lblQtdDepAdicional = frameQuorvane::Valor(cab, "lblQtdDepAdicional");
    lblAssociado = frameQuorvane::Valor(cab, "lblAssociado");
    g->addWidget(new QLabel(QStringLiteral("Contrato:"), cab), 0, 0);
    g->addWidget(lblContrato, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Status:"), cab), 0, 2);
    g->addWidget(lblStatus, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Adesão:"), cab), 0, 4);
    g->addWidget(lblAdesao, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Dependentes Adicionais:"), cab), 0, 6);
    g->addWidget(lblQtdDepAdicional, 0, 7);
    g->addWidget(new QLabel(QStringLiteral("Associado:"), cab), 1, 0);
    // Spans columns 1 to 7, so the name runs under the whole first row, whose four title and value
    // pairs fill columns 0 to 7.
    g->addWidget(lblAssociado, 1, 1, 1, 7);
    // Index 1 puts the header after the first item of the base's layout. The cast is unchecked, so
    // the base constructor must have installed a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, cab);

    // Open and paid lists: the card-recurrence column
    lsvFaturasAbertas->setHeaderLabels({QStringLiteral("Referência"), QStringLiteral("Valor"), QStringLiteral("Vencimento"),
                                        QStringLiteral("Pag. Recorrente Cartão")});
    // Column 3 is added to the base's three. MontaFaturasAbertas fills it with the card number.
    lsvFaturasAbertas->setColumnWidth(3, 138);
    auto *nota = new QLabel(QStringLiteral("As faturas Vencidas aparecem com o texto vermelho"), tbsFaturasAbertas);
    tbsFaturasAbertas->layout()->addWidget(nota);
    lsvFaturasPagas->setHeaderLabels({QStringLiteral("Referência"), QStringLiteral("Valor"), QStringLiteral("Vencimento"),
                                      QStringLiteral("Data Pgto"), QStringLiteral("Valor Pago"), QStringLiteral("Usuário"),
                                      QStringLiteral("Nome do Usuário"), QStringLiteral("Pag. Recorrente Cartão")});
    // Column 7 follows the seven columns PreencheFaturasPagas fills in any case (0 to 6). It gets
    // its text because MontaFaturasPagas passes true for the card.
    lsvFaturasPagas->setColumnWidth(7, 138);

    // Details
    auto *det = new QWidget(tbsDetalhes);
    auto *fd = new QGridLayout(det);
    lblTipoPessoa = frameQuorvane::Valor(det, "lblTipoPessoa");
    lblTipoPessoa->setText(QStringLiteral("Pessoa Física"));
    QFont negrito = lblTipoPessoa->font();
    negrito.setBold(true);
    lblTipoPessoa->setFont(negrito);
    lblFilial = frameQuorvane::Valor(det, "lblFilial");
    lblAdesaoDetalhe = frameQuorvane::Valor(det, "lblAdesaoDetalhe");
    lblCPFTitulo = frameQuorvane::Valor(det, "lblCPFTitulo");
    lblCPF = frameQuorvane::Valor(det, "lblCPF");
    lblRGTitulo = frameQuorvane::Valor(det, "lblRGTitulo");
    lblRG = frameQuorvane::Valor(det, "lblRG");
    lblNascimentoTitulo = frameQuorvane::Valor(det, "lblNascimentoTitulo");
    lblNascimento = frameQuorvane::Valor(det, "lblNascimento");
    lblTelefones = frameQuorvane::Valor(det, "lblTelefones");
    lblFoneSMS = frameQuorvane::Valor(det, "lblFoneSMS");
    lblEndereco = frameQuorvane::Valor(det, "lblEndereco");
    lblBairro = frameQuorvane::Valor(det, "lblBairro");
    lblComplemento = frameQuorvane::Valor(det, "lblComplemento");
    lblCidade = frameQuorvane::Valor(det, "lblCidade");
    lblEstado = frameQuorvane::Valor(det, "lblEstado");
    lblPontoReferencia = frameQuorvane::Valor(det, "lblPontoReferencia");
    int r = 0;
    // Places a title and its value on the current grid row and then advances r, which is captured
    // by reference. The full-width rows advance the same counter, so the order of the calls is the
    // order on screen.
    auto linha = [&](QWidget *titulo, QWidget *valor) {
        fd->addWidget(titulo, r, 0);
        fd->addWidget(valor, r++, 1);
    };
    fd->addWidget(lblTipoPessoa, r++, 0, 1, 2);
    linha(new QLabel(QStringLiteral("Filial:"), det), lblFilial);
    linha(new QLabel(QStringLiteral("Adesão:"), det), lblAdesaoDetalhe);
    linha(lblCPFTitulo, lblCPF);
    linha(lblRGTitulo, lblRG);
    linha(lblNascimentoTitulo, lblNascimento);
    linha(new QLabel(QStringLiteral("Telefones:"), det), lblTelefones);
    linha(new QLabel(QStringLiteral("Fone SMS:"), det), lblFoneSMS);
    auto *res = new QLabel(QStringLiteral("Residência"), det);
    res->setFont(negrito);
    fd->addWidget(res, r++, 0, 1, 2);
    linha(new QLabel(QStringLiteral("Endereço:"), det), lblEndereco);
    linha(new QLabel(QStringLiteral("Bairro:"), det), lblBairro);
    linha(new QLabel(QStringLiteral("Complemento:"), det), lblComplemento);
    linha(new QLabel(QStringLiteral("Cidade:"), det), lblCidade);
    linha(new QLabel(QStringLiteral("Estado:"), det), lblEstado);
    linha(new QLabel(QStringLiteral("Ponto de Referência:"), det), lblPontoReferencia);
    auto *serv = new QLabel(QStringLiteral("Serviços do Contrato:"), det);
    serv->setFont(negrito);
    fd->addWidget(serv, r++, 0, 1, 2);
    lsvServicoContrato = NovaLista(det, "lsvServicoContrato",
                                              {QStringLiteral("Descrição"), QStringLiteral("Valor"), QStringLiteral("Adesão"),
                                               QStringLiteral("Por Dep.")},
                                              {200, 60, 80, 60}, {1});
    fd->addWidget(lsvServicoContrato, r++, 0, 1, 2);
    tbsDetalhes->layout()->addWidget(det);

    // Dependants
    tbsDependentes = new QWidget;
    tbsDependentes->setObjectName(QStringLiteral("tbsDependentes"));
    auto *ld = new QVBoxLayout(tbsDependentes);
    lsvDependentes = NovaLista(tbsDependentes, "lsvDependentes",
                                          {QStringLiteral("Seq"), QStringLiteral("Nome"), QStringLiteral("Parentesco"),
                                           QStringLiteral("Nascimento"), QStringLiteral("Carência"),
                                           QStringLiteral("Falecimento"), QStringLiteral("Adicional")},
                                          {35, 235, 120, 80, 80, 80, 80});
    ld->addWidget(lsvDependentes);
    ld->addWidget(new QLabel(QStringLiteral("Os Dependentes em carência aparecem com o texto vermelho."), tbsDependentes));
    ld->addWidget(new QLabel(QStringLiteral("Os Dependentes falecidos aparecem com destaque cinza."), tbsDependentes));
    {
        // Adding a tab can make QTabWidget emit currentChanged. Blocking it keeps page handlers
        // from running while the frame is still being built.
        QSignalBlocker b(pgcFaturas);
        // The page was created without a parent; addTab hands it to the tab widget, which owns it
        // from here on.
        pgcFaturas->addTab(tbsDependentes, QStringLiteral("Dependentes"));
    }

    qryAtulizaContrato = std::make_unique<db::Query>();
    qryServicoContrato = std::make_unique<db::Query>();
    qryDependentes = std::make_unique<db::Query>();
    // Connected after the queries exist, because the handler uses qryServicoContrato and
    // qryDependentes as soon as a contract is open.
    connect(pgcFaturas, &QTabWidget::currentChanged, this, [this] { pgcFaturasMudou(); });
    LimpaDetalhes();
}

// Defined in this file because deleting a db::Query held by unique_ptr needs the complete type,
// which core/db/Query.h supplies here.
TframeBaixaQuorvane::~TframeBaixaQuorvane() = default;

// Returns a reference to one function shared by all frames of this kind, so assigning to it
// replaces the authentication for each of them. The default reads Local->Sessao() when it is
// called, not when it is set up. Autenticar skips the step if the function is empty.
TframeBaixaQuorvane::Autenticacao &TframeBaixaQuorvane::FabricaAutenticacao()
{
    static Autenticacao f = [](QWidget *dono, const DadosDaAutenticacao &dados) {
        AutenticaPagamento(dono, Local->Sessao(), dados);
    };
    return f;
}

// Empties the values and both detail lists. The person type and the three titles are reset to the
// wording for an individual instead of being emptied, since MontaDadosPrincipais rewrites them for
// a company and they would otherwise carry over to the next contract.
void TframeBaixaQuorvane::LimpaDetalhes()
{
    lsvServicoContrato->clear();
    lsvDependentes->clear();
    for (QLabel *l : {lblContrato, lblStatus, lblAdesao, lblQtdDepAdicional, lblAssociado, lblFilial, lblAdesaoDetalhe,
                      lblCPF, lblRG, lblNascimento, lblTelefones, lblFoneSMS, lblEndereco, lblBairro, lblComplemento,
                      lblCidade, lblEstado, lblPontoReferencia})
        l->clear();
    lblTipoPessoa->setText(QStringLiteral("Pessoa Física"));
    lblCPFTitulo->setText(QStringLiteral("CPF:"));
    lblRGTitulo->setText(QStringLiteral("RG:"));
    lblNascimentoTitulo->setText(QStringLiteral("Nascimento:"));
}

void TframeBaixaQuorvane::LimpaTela()
{
    // Zeroed before the base clears its part, so that a page change signalled from then on makes
    // pgcFaturasMudou return without querying the old contract.
    IDPrincipal = 0;
    LimpaDetalhes();
    TframeBaixaPAI::LimpaTela();
}

// Reloads the page's list on each visit, so the cashier sees the current rows and a contract whose
// extra pages are never opened costs no extra queries. Other pages need nothing from here.
void TframeBaixaQuorvane::pgcFaturasMudou()
{
    if (IDPrincipal <= 0)
        return;
    if (pgcFaturas->currentWidget() == tbsDetalhes)
        MontaServicosDoContrato(IDPrincipal);
    else if (pgcFaturas->currentWidget() == tbsDependentes)
        MontaDependentes(IDPrincipal);
}

// ID is the contract's id. Referencia is the month to tick and may be empty. The order of the
// steps matters: the notices read labels and fields that AbreDevedor loads, and the refusals of
// steps 11 and 12 return before an invoice can be ticked.
void TframeBaixaQuorvane::ExibeInformacoes(int ID, const QString &Referencia, bool UsouLeitor)
{
    // 1. The holder's contacts, until someone confirms them at the desk
    qryAtulizaContrato->close();
    qryAtulizaContrato->setSQL(SqlAtualizaContrato());
    qryAtulizaContrato->bind(QStringLiteral("id"), ID);
    qryAtulizaContrato->open();
    // A row means the contacts still have to be confirmed; an empty result skips the dialog. The
    // dialog's outcome is not consulted, so loading goes on whichever way it closes.
    if (!qryAtulizaContrato->isEmpty()) {
        TfrmAtualizaContrato dlg(this);
        dlg.idPessoa = qryAtulizaContrato->fieldByName(QStringLiteral("idPessoa")).asInteger();
        dlg.idContrato = ID;
        dlg.Fones = qryAtulizaContrato->fieldByName(QStringLiteral("cdTelefones")).asString().trimmed();
        dlg.Celular = qryAtulizaContrato->fieldByName(QStringLiteral("cdFoneSMS")).asString().trimmed();
        dlg.Email = qryAtulizaContrato->fieldByName(QStringLiteral("dsEmail")).asString().trimmed();
        dlg.Cpf = qryAtulizaContrato->fieldByName(QStringLiteral("cdCPF")).asString().trimmed();
        // Tests for null, so a CPF stored as an empty text does not set this flag.
        dlg.flBoqueiaSemCPF = qryAtulizaContrato->fieldByName(QStringLiteral("cdCPF")).isNull();
        // Has to follow the assignments above, because it works from the values given to the
        // dialog.
        dlg.CarregaValores();
        dlg.exec();
    }
    qryAtulizaContrato->close();

    // 2-3
    PermiteFaturaAnteriorAberta = false;
    // On false the base has already told the cashier and cleared the frame. On true qryPrincipal
    // holds the contract and the open list is filled, which the steps below rely on.
    if (!AbreDevedor(ID, QStringLiteral("Contrato não encontrado!")))
        return;

    // 4-9: the desk's notices
    PesquisaPet(ID);
    // This and the next notices come after the load because the arrears check is given the
    // contract number and holder from the labels that MontaDadosPrincipais has just written.
    VerificaPontoDeAtendimentoProximo(ID);
    VerificaAtrasosContrato(ID, false, false, lblContrato->text(), lblAssociado->text());
    VerificaAposentados(ID);
    // The label doubles as the record of the person type: MontaDadosPrincipais sets it from
    // flPessoaFisica. A company has no CPF to check, so it is left out. Changing the label's
    // wording means changing this comparison too.
    if (lblTipoPessoa->text() == QStringLiteral("Pessoa Física"))
        VerificaLimiteConsignado(qryPrincipal->fieldByName(QStringLiteral("cdCPF")).asString().trimmed(), ID);
    // With false the message window opens only when the contract has messages to show.
    ExibeMensagens(false);

    // 10. A contract of before July 2008 without the new contract signed
    if (qryPrincipal->fieldByName(QStringLiteral("dtAssinaturaContrato")).isNull()
        && !qryPrincipal->fieldByName(QStringLiteral("dtAdesao")).isNull()
        && qryPrincipal->fieldByName(QStringLiteral("dtAdesao")).asDate() < QDate(2008, 7, 1))
        Local->MSG_OK(QStringLiteral("ATENÇÃO!!!\n\nNA PRESENÇA DO CLIENTE ASSINAR O NOVO CONTRATO "));

    // 11. Status
    if (!qryPrincipal->fieldByName(QStringLiteral("flAtivo")).asBoolean()) {
        Local->MSG_OK(QStringLiteral("Não é possível baixar faturas deste contrato, pois ele está com o status ")
                          + qryPrincipal->fieldByName(QStringLiteral("nmStatus")).asString().trimmed(),
                      true);
        // Also zeroes IDPrincipal, so the pages of the refused contract can no longer be loaded.
        LimpaTela();
        return;
    }

    // 12. Employee plans are for employees only, unless the contract allows otherwise
    if (qryPrincipal->fieldByName(QStringLiteral("flTemServicoFuncionario")).asBoolean()
        && !qryPrincipal->fieldByName(QStringLiteral("flPermitePlanoFuncionarioParaNaoFuncionario")).asBoolean()
        && !TemCarreiraAtiva(qryPrincipal->fieldByName(QStringLiteral("cdCPF")).asString())) {
        // Reached when three things hold together: the contract has an employee service, it
        // carries no permission for non-employees, and TemCarreiraAtiva finds nothing for the
        // holder's CPF. One of them failing lets the contract through.
        Local->MSG_OK(QStringLiteral("O titular NÃO é funcionário. Providenciar a mudança de plano."), true);
        LimpaTela();
        return;
    }

    // 13-14. The wanted month
    if (qryFaturasAbertas->active() && !qryFaturasAbertas->isEmpty()) {
        QString ref = Referencia;
        if (ref.isEmpty()) {
            // Filling the list left the cursor past the last row, hence the return to the first.
            // Without a requested reference the month ticked is the first one in the query's
            // order, so the ordering of SqlFaturasAbertasMensalidade decides which it is.
            qryFaturasAbertas->first();
            ref = qryFaturasAbertas->fieldByName(QStringLiteral("cdReferencia")).asString().trimmed();
        }
        MarcaFaturaAberta(ID, ref);
    }
    // Gets the caller's Referencia, not the month chosen above, because the warning concerns a
    // reference that came from the barcode reader.
    AvisaAnteriorAberta(Referencia, UsouLeitor);
}

// Loads the contract row and writes it to the header and details. When no row is found it returns
// with the labels untouched, leaving AbreDevedor to report it.
void TframeBaixaQuorvane::MontaDadosPrincipais(int ID)
{
    const QString sql = SqlDadosPrincipaisMensalidade();
    // Kept as a lambda because the row is read again after the CPF dialog has been accepted.
    auto abre = [&] {
        qryPrincipal->close();
        qryPrincipal->setSQL(sql);
        qryPrincipal->bind(QStringLiteral("id"), ID);
        qryPrincipal->bind(QStringLiteral("idUsuario"), Local->idUsuario);
        Local->SalvaTextoSQL(qryPrincipal.get(), QStringLiteral("BaixaQuorvane_MontaDadosPrincipais.SQL"));
        qryPrincipal->open();
    };
    abre();
    if (qryPrincipal->isEmpty())
        return;
    // Looks the field up in qryPrincipal at each call, so the code after a reopening gets the new
    // values. fisica, by contrast, is fixed from the first reading.
    auto campo = [&](const char *n) { return qryPrincipal->fieldByName(QString::fromLatin1(n)); };
    const bool fisica = campo("flPessoaFisica").asBoolean();

    // 1. A holder without a valid CPF gets one first
    if (fisica && !util::ValidaCPF(campo("cdCPF").asString().trimmed())) {
        // Result 1 is QDialog::Accepted. A cashier who closes the dialog otherwise goes on with
        // the row already loaded; step 5 then warns if the CPF is null, but not if it is present
        // and invalid.
        TfrmAtualizaCPF dlg(this);
        dlg.setNmPessoa(campo("nmPessoa").asString());
        dlg.idPessoa = campo("idPessoa").asInteger();
        dlg.idContrato = ID;
        dlg.AtualizaFuncionario = false;
        if (dlg.exec() == 1)
            abre();
    }

    // 2. Header and details
    lblContrato->setText(campo("cdContrato").asString().trimmed());
    lblStatus->setText(campo("nmStatus").asString().trimmed());
    lblAdesao->setText(frameQuorvane::Data(campo("dtAdesao").value()));
    lblAdesaoDetalhe->setText(lblAdesao->text());
    lblQtdDepAdicional->setText(campo("QtdDepAdicional").asString().trimmed());
    lblAssociado->setText(campo("nmPessoa").asString().trimmed());
    lblFilial->setText(campo("nmFilial").asString() + QStringLiteral(" - ") + campo("EstadoF").asString().trimmed());
    if (fisica) {
        lblTipoPessoa->setText(QStringLiteral("Pessoa Física"));
        lblCPFTitulo->setText(QStringLiteral("CPF:"));
        lblCPF->setText(frameQuorvane::CPFFormatado(campo("cdCPF").asString()));
        lblRGTitulo->setText(QStringLiteral("RG:"));
        lblRG->setText(campo("cdRG").asString().trimmed());
        lblNascimentoTitulo->setText(QStringLiteral("Nascimento:"));
        lblNascimento->setText(frameQuorvane::Data(campo("dtNascimento").value()));
    } else {
        // A company reuses the individual's labels: the CNPJ takes the place of the CPF and the
        // company name that of the RG. The birth line is blanked, title included.
        lblTipoPessoa->setText(QStringLiteral("Pessoa Jurídica"));
        lblCPFTitulo->setText(QStringLiteral("CNPJ:"));
        lblCPF->setText(campo("cdCNPJ").asString().trimmed());
        lblRGTitulo->setText(QStringLiteral("Razão Social:"));
        lblRG->setText(campo("nmRazaoSocial").asString().trimmed());
        lblNascimentoTitulo->clear();
        lblNascimento->clear();
    }
    lblTelefones->setText(campo("cdTelefones").asString().trimmed());
    lblFoneSMS->setText(campo("cdFoneSMS").asString().trimmed());
    lblEndereco->setText(campo("nmLogradouro").asString().trimmed() + QLatin1Char(' ')
                         + campo("nnEnderecoReside").asString().trimmed());
    lblBairro->setText(campo("nmBairro").asString().trimmed());
    lblComplemento->setText(campo("dsComplementoReside").asString().trimmed());
    lblCidade->setText(campo("nmCidade").asString().trimmed());
    lblEstado->setText(campo("EstadoR").asString().trimmed());
    lblPontoReferencia->setText(campo("dsPontoRefReside").asString().trimmed());

    // 3-4
    idFilialAdm = campo("idFilialAdministrativa").asInteger();
    flBoletoEmTelaUsuario = campo("flBoletoEmTelaUsuario").asBoolean();
    // The boleto is offered on screen when the contract's flag, the user's flag and the branch
    // check all agree. The branch check comes last and is skipped when either flag is off.
    flBoletoEmTela = campo("flBoletoEmTela").asBoolean() && flBoletoEmTelaUsuario && PermiteCorbanFilialRestrita();

    // 5
    if (fisica && campo("cdCPF").isNull())
        Local->MSG_OK(QStringLiteral("ATENÇÃO\nEncontra-se pendente o CPF do titular deste contrato. Providencie este "
                                     "documento e realize uma solicitação de Alteração Contratual."));
}

// Refills the open list in the layout the base expects: the invoice id in the user data of column
// 0, the reference, value and due date in columns 0 to 2, and this frame's card number in column
// 3. The base totals, colours and settles the rows from these positions.
void TframeBaixaQuorvane::MontaFaturasAbertas(int ID)
{
    TframeBaixaPAI::MontaFaturasAbertas(ID);
    // flAdesao is passed to the statement of the paid list as well, so both lists are built under
    // the same setting.
    const QString sql = SqlFaturasAbertasMensalidade(flAdesao);
    qryFaturasAbertas->close();
    qryFaturasAbertas->setSQL(sql);
    qryFaturasAbertas->bind(QStringLiteral("id"), ID);
    Local->SalvaTextoSQL(qryFaturasAbertas.get(), QStringLiteral("BaixaQuorvane_MontaFaturasAbertas.sql"));
    // Left open on purpose, unlike the queries of the services and dependants: ValorDaFatura looks
    // up columns of these rows during PosBaixa and Autenticar.
    qryFaturasAbertas->open();
    // Each text and check state set below would emit itemChanged. The block lasts to the end of
    // the method, so nothing reacts to a half-filled list.
    QSignalBlocker b(lsvFaturasAbertas);
    lsvFaturasAbertas->clear();
    for (qryFaturasAbertas->first(); !qryFaturasAbertas->eof(); qryFaturasAbertas->next()) {
        auto campo = [&](const char *n) { return qryFaturasAbertas->fieldByName(QString::fromLatin1(n)); };
        auto *item = new QTreeWidgetItem(lsvFaturasAbertas);
        // The row needs both the checkable flag and an initial state; Qt draws no check box for an
        // item without a check state.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, Qt::UserRole, campo("idFatura").asInteger());
        item->setText(0, campo("cdReferencia").asString().trimmed());
        item->setText(1, frameQuorvane::Moeda(campo("vlFatura").value()));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, frameQuorvane::Data(campo("dtVencimento").value()));
        item->setText(3, campo("cdNumeroCartao").asString().trimmed());
    }
    if (FormBaixa) {
        if (qryFaturasAbertas->isEmpty()) {
            Local->MSG_OK(QStringLiteral("Não existem Faturas Abertas neste contrato!"));
            FormBaixa->btnBaixar()->setEnabled(false);
        } else {
            FormBaixa->btnBaixar()->setEnabled(true);
        }
    }
}

void TframeBaixaQuorvane::MontaFaturasPagas(int ID)
{
    TframeBaixaPAI::MontaFaturasPagas(ID);
    const QString sql = SqlFaturasPagasMensalidade(flAdesao);
    qryFaturasPagas->close();
    qryFaturasPagas->setSQL(sql);
    qryFaturasPagas->bind(QStringLiteral("id"), ID);
    Local->SalvaTextoSQL(qryFaturasPagas.get(), QStringLiteral("RUZ_BaixaQuorvane_MontaFaturasPagas.sql"));
    qryFaturasPagas->open();
    PreencheFaturasPagas(true);
}

// Copies the services into the list and closes the query, since nothing reads its rows afterwards.
void TframeBaixaQuorvane::MontaServicosDoContrato(int idContrato)
{
    qryServicoContrato->close();
    qryServicoContrato->setSQL(SqlServicosDoContrato());
    qryServicoContrato->bind(QStringLiteral("id"), idContrato);
    qryServicoContrato->open();
    lsvServicoContrato->clear();
    for (qryServicoContrato->first(); !qryServicoContrato->eof(); qryServicoContrato->next()) {
        auto campo = [&](const char *n) { return qryServicoContrato->fieldByName(QString::fromLatin1(n)); };
        auto *item = new QTreeWidgetItem(lsvServicoContrato);
        item->setData(0, Qt::UserRole, campo("idServico").asInteger());
        item->setText(0, campo("dsServico").asString().trimmed());
        item->setText(1, frameQuorvane::Moeda(campo("vlServico").value()));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, frameQuorvane::Data(campo("dtAdesao").value()));
        item->setText(3, campo("flPorDependente").asString());
    }
    qryServicoContrato->close();
}

// Fills the dependants and colours each row by waiting period and death. The two colour functions
// read the row's own texts, so the order of the columns is part of their contract.
void TframeBaixaQuorvane::MontaDependentes(int idContrato)
{
    qryDependentes->close();
    qryDependentes->setSQL(SqlDependentesDoContrato());
    qryDependentes->bind(QStringLiteral("id"), idContrato);
    qryDependentes->open();
    lsvDependentes->clear();
    // Taken once, so that all rows are judged against the same moment even if the day turns while
    // the list is filling.
    const QDateTime agora = QDateTime::currentDateTime();
    const QColor texto = palette().color(QPalette::Text), fundo = palette().color(QPalette::Base);
    for (qryDependentes->first(); !qryDependentes->eof(); qryDependentes->next()) {
        auto campo = [&](const char *n) { return qryDependentes->fieldByName(QString::fromLatin1(n)); };
        auto *item = new QTreeWidgetItem(lsvDependentes);
        item->setData(0, Qt::UserRole, campo("idPessoa").asInteger());
        item->setText(0, campo("sqDependente").asString().trimmed());
        item->setText(1, campo("nmPessoa").asString().trimmed());
        item->setText(2, campo("dsParentesco").asString().trimmed());
        item->setText(3, frameQuorvane::Data(campo("dtNascimento").value()));
        item->setText(4, frameQuorvane::Data(campo("dtCarencia").value()));
        item->setText(5, frameQuorvane::Data(campo("dtFalecimento").value()));
        item->setText(6, campo("Adicional").asString());
        // Must come after the texts are set: the text colour depends on column 4 and the
        // background on column 5. An item without them would get the normal colours.
        const QColor ct = CorDoTextoDependente(item, agora, texto), cf = CorDoFundoDependente(item, fundo);
        for (int c = 0; c < lsvDependentes->columnCount(); ++c) {
            item->setForeground(c, ct);
            item->setBackground(c, cf);
        }
    }
    qryDependentes->close();
}

// Red while the waiting period runs, which ends at midnight at the start of the date shown. With
// 10/05/2024 the row is red until 23:59 on 09/05 and normal from 00:00 on 10/05. An empty or
// unreadable date falls back to agora, which is not later than itself, so the colour stays normal.
QColor TframeBaixaQuorvane::CorDoTextoDependente(const QTreeWidgetItem *item, const QDateTime &agora, const QColor &normal)
{
    const QDate carencia = QDate::fromString(item->text(4).trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QDateTime fim = carencia.isValid() ? QDateTime(carencia, QTime(0, 0)) : agora;
    return fim > agora ? QColor(Qt::red) : normal;
}

// A date of death in column 5, whatever its value, gives the grey background. It is independent of
// the text colour, so a row can be both grey and red.
QColor TframeBaixaQuorvane::CorDoFundoDependente(const QTreeWidgetItem *item, const QColor &normal)
{
    return item->text(5).trimmed().isEmpty() ? normal : QColor(192, 192, 192);
}

void TframeBaixaQuorvane::ExibeMensagens(bool ExibeJanelaVazia)
{
    // Reachable without a contract loaded, so the query's state is checked as well as the id.
    if (!qryPrincipal->active() || qryPrincipal->isEmpty() || IDPrincipal <= 0) {
        Local->MSG_OK(QStringLiteral("Não é possível abrir a tela de mensagens porque não há contrato aberto!"), true);
        return;
    }
    TfrmMensagensNOVO dlg(this);
    dlg.idContrato = IDPrincipal;
    // Fills the dialog and counts its messages before it is shown. A count of zero suppresses the
    // window unless the caller asked for it even when empty.
    const int qtd = dlg.MontaMensagens();
    if (!ExibeJanelaVazia && qtd == 0)
        return;
    dlg.exec();
}

// Opens the survey once per contract and only in branches that run it. The lookup for an earlier
// survey is skipped when the branch does not take part.
void TframeBaixaQuorvane::PesquisaPet(int idContrato)
{
    if (!FilialFazPesquisaPet(idFilialAdm) || TemPesquisaPet(idContrato))
        return;
    TfrmPesquisaPet dlg(this);
    dlg.idContrato = idContrato;
    dlg.exec();
}

// Has nothing to prepare or refuse for this kind of debt, so it lets the invoice proceed with an
// empty error.
bool TframeBaixaQuorvane::PreBaixa(int, const QDateTime &, QString &Erro)
{
    // The boleto on screen was offered before the run (the frame base), outside the invoice's transaction.
    Erro.clear();
    return true;
}

// Runs this debt's own work first and the base's cancelling of boleto and debit second. If the
// first part fails, the base part is not run and Erro goes back to the caller with what
// PosBaixaMensalidade put there.
bool TframeBaixaQuorvane::PosBaixa(int idFatura, const QDateTime &dtPago, QString &Erro)
{
    // Prefers the id in the loaded row and falls back to IDPrincipal when the query is closed or
    // empty.
    const int idContrato = qryPrincipal->active() && !qryPrincipal->isEmpty()
                               ? qryPrincipal->fieldByName(QStringLiteral("idContrato")).asInteger()
                               : IDPrincipal;
    // The referral argument is whether QtdIndicacao has a value at all, so a stored zero counts as
    // present. An invoice missing from the open query yields null values here: type 0, no referral
    // and an empty reference.
    if (!PosBaixaMensalidade(Local->Sessao(), idFatura, ValorDaFatura(idFatura, QStringLiteral("idTipoFatura")).toInt(),
                             !ValorDaFatura(idFatura, QStringLiteral("QtdIndicacao")).isNull(), idContrato,
                             ValorDaFatura(idFatura, QStringLiteral("cdReferencia")).toString(), dtPago, Erro))
        return false;
    return TframeBaixaPAI::PosBaixa(idFatura, dtPago, Erro);
}

void TframeBaixaQuorvane::PosCommit(int)
{
    // The referral discounts were marked inside the invoice's transaction (PosBaixa).
}

// Gathers the data of the paid invoice and hands it to the replaceable authentication function,
// after the base has done its own part. It returns nothing, so no result of the authentication
// reaches the settlement from here.
void TframeBaixaQuorvane::Autenticar(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia,
                                     const QDate &dtVencimento, const QDateTime &DataPgto)
{
    TframeBaixaPAI::Autenticar(idFatura, vlFatura, cdReferencia, dtVencimento, DataPgto);
    // Without a loaded row the number comes from the header label, which MontaDadosPrincipais
    // filled from the same field; the holder's name below falls back in the same way.
    const QString contrato = qryPrincipal->active() && !qryPrincipal->isEmpty()
                                 ? qryPrincipal->fieldByName(QStringLiteral("cdContrato")).asString().trimmed()
                                 : lblContrato->text();
    DadosDaAutenticacao d;
    d.idFatura = idFatura;
    // The invoice type comes from the open query's row and is 0 when the invoice is not there.
    d.campos = CamposDaFatura(ValorDaFatura(idFatura, QStringLiteral("idTipoFatura")).toInt(), contrato,
                              cdReferencia.trimmed(), vlFatura, DataPgto);
    d.cdReferencia = cdReferencia.trimmed();
    d.vlFatura = vlFatura;
    d.dtVencimento = dtVencimento;
    d.DataPgto = DataPgto;
    d.rcContrato = QStringLiteral("do Contrato: ") + contrato;
    d.rcNome = qryPrincipal->active() && !qryPrincipal->isEmpty()
                   ? qryPrincipal->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed()
                   : lblAssociado->text();
    auto &f = FabricaAutenticacao();
    if (f)
        f(this, d);
}

// Reads a boleto's barcode into the output parameters and returns whether it was identified. On
// failure it shows the reader's own error, or a general text when that is empty, and sends the
// host back to its search page.
bool TframeBaixaQuorvane::LeCodBarras(const QString &cdBarras, QString &cdContrato, int &idContrato, int &idBoleto,
                                      QString &nnNossoNumero, QString &cdReferencia)
{
    LeituraDeBoleto l;
    QString erro;
    const bool ok = LeCodBarrasBoleto(cdBarras, l, erro);
    // The outputs are assigned before ok is examined, so after a false result they hold whatever
    // the reading left in l; callers must test the return value first.
    cdContrato = l.cdContrato;
    idContrato = l.idContrato;
    idBoleto = l.idBoleto;
    nnNossoNumero = l.nnNossoNumero;
    cdReferencia = l.cdReferencia;
    if (!ok) {
        Local->MSG_OK(erro.isEmpty() ? QStringLiteral("O boleto não foi identificado! Pesquise a fatura manualmente.") : erro,
                      true);
        if (FormBaixa)
            FormBaixa->LimpaTela();
    }
    return ok;
}

} // namespace cashdesk
