/*
 * Shows a contract's services, the individually billed services of its holder and the holder's
 * adhesions, and adds or removes them. Mostra sets ChaveID and idPessoa, which the loaders and
 * click handlers share, so it must run first. The loaders hide ids and flags in the list items,
 * and the removal handlers read them back from there. After a change the handlers reload the
 * affected lists from the database, and in removals the partner services are told only after the
 * contract's own data was changed.
 */
#include "contracts/form/paginas/PaginaServicos.h"
#include "contracts/contrato/OperacoesContrato.h"

#include "billing/faturas/ValorFatura.h"
#include "contracts/dependentes/Membros.h"
#include "contracts/contrato/GravacaoContrato.h"
#include "contracts/contrato/JanelaContrato.h"
#include "contracts/contrato/TitularContrato.h"
#include "contracts/parceiros/ParceiroSVA.h"
#include "contracts/parceiros/Telemedicina.h"
#include "contracts/servicos/ServicosContrato.h"
#include "contracts/servicos/frmEscolherServicos.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/frmMontaCheckBox.h"
#include "core/ui/Listas.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/db/Connection.h"
#include "core/ui/Avisos.h"
#include "core/ui/MessageSink.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

namespace {

// The "Sim" text is more than display: btnExcluirServicoClick compares the "Único" cell with it to
// choose between exchanging and removing a service. A new wording here must be carried over there.
QString simNaoServico(bool b) { return b ? QStringLiteral("Sim") : QStringLiteral("Não"); }
// For display only. The test for negative services reads the raw amount kept in the item's data,
// not this text.
QString moedaPagina(const QVariant &v) { return QStringLiteral("R$ ") + util::Dinheiro::deVariant(v).formatado(); }
// A null date gives an empty cell; 5 March 2024 gives 05/03/2024.
QString dataPagina(const QVariant &v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

// Whole rows are selected, since the handlers act on the current item and not on a cell. The
// column order given here must match the indexes used by the code that fills the list.
QTreeWidget *novaListaServicos(QWidget *pai, const char *nome, const QStringList &colunas)
{
    auto *l = Nomeado<QTreeWidget>(pai, nome);
    l->setRootIsDecorated(false);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setHeaderLabels(colunas);
    return l;
}

} // namespace

TPaginaServicos::TPaginaServicos(QWidget *parent) : TPaginaContrato(parent)
{
    auto *v = new QVBoxLayout(this);
    // MontaServicos fills these 19 columns by index, 0 to 18, so a column inserted in the middle
    // shifts all that follow. "Único" is also looked up by its title when a service is excluded.
    lsvServicos = novaListaServicos(this, "lsvServicos",
                            {QStringLiteral("Descrição"), QStringLiteral("Valor"), QStringLiteral("Adesão"), QStringLiteral("Funcionário"),
                             QStringLiteral("Taxa Temporária"), QStringLiteral("Taxa do Funerário"), QStringLiteral("Carência"),
                             QStringLiteral("Por Dependente"), QStringLiteral("Único"), QStringLiteral("Período da taxa"),
                             QStringLiteral("Vl. Dep. Adicional"), QStringLiteral("Qt. Dependentes"), QStringLiteral("Qt. Adicionais"),
                             QStringLiteral("Valor Novo"), QStringLiteral("Vl. Dep. Novo"), QStringLiteral("Seguro"),
                             QStringLiteral("Individual"), QStringLiteral("Permite Desconto"), QStringLiteral("Zera Comissão")});
    v->addWidget(lsvServicos, 2);
    // The row of buttons receives the addresses of the button members and fills them, so it has to
    // be built before the connects at the end use those pointers.
    auto *acoes = new TLinhaDeBotoes(this, {
        {QStringLiteral("btnIncluirServico"), QStringLiteral("Incluir Serviço (F3)"), op::IncluirServicoContrato, &btnIncluirServico},
        {QStringLiteral("btnExcluirServico"), QStringLiteral("Excluir Serviço (F4)"), op::ExcluirServicoContrato, &btnExcluirServico},
        {QStringLiteral("btnFaturaAdesao"), QStringLiteral("Fatura Adesão"), 0, &btnFaturaAdesao},
    });
    acoes->addStretch();
    lblValorNovoPrevisto = new QLabel(this);
    lblValorNovoPrevisto->setObjectName(QStringLiteral("lblValorNovoPrevisto"));
    lblValorNovoPrevisto->setToolTip(QStringLiteral("Valor total da mensalidade caso seja lançada hoje."));
    acoes->addWidget(lblValorNovoPrevisto);
    v->addLayout(acoes);

    auto *baixo = new QGridLayout;
    baixo->addWidget(new QLabel(QStringLiteral("Serviços Cobranças Individuais do Titular"), this), 0, 0);
    lvServicoIndividualTitular = novaListaServicos(this, "lvServicoIndividualTitular", {QStringLiteral("Serviço")});
    lvServicoIndividualTitular->setToolTip(QStringLiteral("Presione Delete no serviço pare Remover do Titular"));
    baixo->addWidget(lvServicoIndividualTitular, 1, 0);
    baixo->addLayout(new TLinhaDeBotoes(this, {
        {QStringLiteral("btnAddIndividual"), QStringLiteral("Adicionar"), op::AdicionarPlanoIndividual, &btnAddIndividual},
        {QStringLiteral("btnRemoverIndividual"), QStringLiteral("Remover"), op::RemoverPlanoIndividual, &btnRemoverIndividual},
    }), 2, 0);
    baixo->addWidget(new QLabel(QStringLiteral("Adesões do Titular"), this), 0, 1);
    lsvAdesoesTitular = novaListaServicos(this, "lsvAdesoesTitular", {QStringLiteral("Serviço"), QStringLiteral("Adesão"), QStringLiteral("Carência")});
    baixo->addWidget(lsvAdesoesTitular, 1, 1);
    auto *ba = new TLinhaDeBotoes(this, {
        {QStringLiteral("btnAddAdesao"), QStringLiteral("Adicionar"), op::AdicionarAdesao, &btnAddAdesao},
        {QStringLiteral("btnRemoverAdesao"), QStringLiteral("Remover"), op::RemoverAdesao, &btnRemoverAdesao},
    });
    ba->addWidget(new QLabel(QStringLiteral("Vermelho: em carência"), this));
    baixo->addLayout(ba, 2, 1);
    v->addLayout(baixo, 1);

    connect(btnAddIndividual, &QPushButton::clicked, this, &TPaginaServicos::btnAddIndividualClick);
    connect(btnAddAdesao, &QPushButton::clicked, this, &TPaginaServicos::btnAddAdesaoClick);
    connect(btnIncluirServico, &QPushButton::clicked, this, &TPaginaServicos::btnIncluirServicoClick);
    connect(btnExcluirServico, &QPushButton::clicked, this, &TPaginaServicos::btnExcluirServicoClick);
    connect(btnRemoverIndividual, &QPushButton::clicked, this, &TPaginaServicos::btnRemoverIndividualClick);
    connect(btnRemoverAdesao, &QPushButton::clicked, this, &TPaginaServicos::btnRemoverAdesaoClick);
    // Lets the page see the list's key presses before the list does; eventFilter depends on it.
    lvServicoIndividualTitular->installEventFilter(this);
}

// Delete on the holder's individual services presses their "Remover" (nothing while it is disabled).
bool TPaginaServicos::eventFilter(QObject *watched, QEvent *event)
{
    // The order of the tests matters: the cast to QKeyEvent is valid only once the event type is
    // known to be a key press.
    if (watched == lvServicoIndividualTitular && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        btnRemoverIndividual->click();
        // The key is consumed even when the button was disabled and the click did nothing, so the
        // list never handles Delete itself.
        return true;
    }
    return TPaginaContrato::eventFilter(watched, event);
}

// Read from the window at each call and not cached, so a reason changed on screen is used by the
// next operation. Gives 0 when the page finds no contract window.
int TPaginaServicos::motivoCancelamento() const
{
    const contrato::JanelaContrato *j = contrato::JanelaDe(this);
    return j ? j->Mostrado().idMotivoCancelamento : 0;
}

// Compares the whole title, with case and accents, and returns the first match or -1. The
// exclusion uses the result directly as a column, so its title must stay equal to the one in the
// constructor.
int TPaginaServicos::RetornaIndiceColuna(const QTreeWidget *lista, const QString &titulo)
{
    for (int i = 0; i < lista->columnCount(); ++i)
        if (lista->headerItem()->text(i) == titulo)
            return i;
    return -1;
}

// Empties the widgets only; ChaveID, idPessoa and the state of the buttons stay as they are.
void TPaginaServicos::limpa()
{
    lsvServicos->clear();
    lvServicoIndividualTitular->clear();
    lsvAdesoesTitular->clear();
    lblValorNovoPrevisto->clear();
}

void TPaginaServicos::Mostra(int idContrato)
{
    ChaveID = idContrato;
    // ChaveID already holds the new value here, so with no contract it is zero or less, which is
    // what btnIncluirServicoClick tests.
    if (idContrato <= 0) {
        limpa();
        return;
    }
    // Must come before the two loaders: MontaServicos uses the holder's id to find the individual
    // registrations and MontaAdesoesCliente uses it to list the adhesions.
    idPessoa = db::Volte(QStringLiteral("select idPessoa from cntContrato where idContrato = :c"), QStringLiteral("idPessoa"),
                         {{QStringLiteral("c"), idContrato}}, 0)
                   .toInt();
    MontaServicos();
    MontaAdesoesCliente();
    // The buttons follow the permissions at each show. The handlers that include and exclude
    // contract services check the permission again on their own.
    const QStringList &p = Local->Permissoes;
    btnIncluirServico->setEnabled(p.contains(QString::number(op::IncluirServicoContrato)));
    btnExcluirServico->setEnabled(p.contains(QString::number(op::ExcluirServicoContrato)));
    btnAddIndividual->setEnabled(p.contains(QString::number(op::AdicionarPlanoIndividual)));
    btnRemoverIndividual->setEnabled(p.contains(QString::number(op::RemoverPlanoIndividual)));
    btnAddAdesao->setEnabled(p.contains(QString::number(op::AdicionarAdesao)));
    btnRemoverAdesao->setEnabled(p.contains(QString::number(op::RemoverAdesao)));
    MostraFaturaAdesao();
}

// The adhesion invoice is offered while the contract has none, or once the last one was paid long
// enough before the new adhesion: 120 days when a monthly invoice was paid after that adhesion, else 90.
void TPaginaServicos::MostraFaturaAdesao()
{
    // nnDiasMensal looks at the earliest due plan invoice after the new adhesion that is paid with
    // a positive amount and not excluded, and counts the days from the adhesion to its payment.
    // nnDiasAdesao counts from the payment of the latest adhesion invoice to the new adhesion. An
    // unpaid latest adhesion invoice yields null, hence 0 days, and the button is hidden.
    auto q = db::NovaQuery(QStringLiteral(
        "select (select count(*) from vwFaturaAdesao A where A.cdContrato = C.cdContrato) as qtAdesao,"
        "       coalesce((select F.dtPago::date - N.dtNovaAdesao::date from cntFatura F"
        "                  where F.idContrato = C.idContrato and F.dtPago is not null and F.vlPago > 0 and F.flPlano"
        "                    and F.dtVencimento > N.dtNovaAdesao and not F.flExcluida"
        "                  order by F.dtVencimento, F.idFatura limit 1), 0) as nnDiasMensal,"
        "       coalesce((select N.dtNovaAdesao::date - A.dtPago::date from vwFaturaAdesao A"
        "                  where A.cdContrato = C.cdContrato order by A.idFatura desc limit 1), 0) as nnDiasAdesao"
        "  from cntContrato C join vwContratoAdesao N on N.idContrato = C.idContrato"
        " where C.idContrato = :c"),
        nullptr, {{QStringLiteral("c"), ChaveID}});
    // The join drops a contract that has no row in vwContratoAdesao; that empty result is treated
    // like a contract without adhesion invoices. The empty test must come first, before any field
    // is read.
    if (q->isEmpty() || q->fieldByName(QStringLiteral("qtAdesao")).asInteger() == 0) {
        btnFaturaAdesao->setVisible(true);
        return;
    }
    // Example: last adhesion invoice paid on 1 January 2024 and new adhesion on 10 April 2024 make
    // 100 days. With the limit of 90 the button shows; if a monthly invoice was paid 5 days after
    // the adhesion, the limit is 120 and it is hidden. A payment on the adhesion day itself counts
    // 0 and keeps the limit at 90.
    const int limite = q->fieldByName(QStringLiteral("nnDiasMensal")).asInteger() > 0 ? 120 : 90;
    const bool mostra = q->fieldByName(QStringLiteral("nnDiasAdesao")).asInteger() >= limite;
    btnFaturaAdesao->setVisible(mostra);
    if (mostra)
        btnFaturaAdesao->setEnabled(true);
}

// Fills the contract's services and the holder's individual ones from a single query, so the two
// lists agree with each other. It also recomputes isPlanoAeconomico, warns about combinations that
// do not fit and refreshes the forecast value, which is why each change of services ends in a call
// to it.
void TPaginaServicos::MontaServicos()
{
    auto q = std::make_unique<db::Query>();
    q->setSQL(QStringLiteral(
        "select SC.idServicoContrato, S.idServico, S.dsServico, S.vlServico, S.vlServicoNovo, S.flUnico, S.flTaxaTemporaria,"
        "       S.flTaxaDoFunerario, S.flPorDependente, S.flPermiteTaxaPra6, S.flSeguro, S.vlDependenteAdicional,"
        "       S.vlDependenteAdicionalNovo, S.qtDependentes, S.qtDependentesAdicionais, S.flCobrancaIndividual,"
        "       S.flAcessoTeleMedicina, coalesce(S.flPermiteDesconto, false) as flPermiteDesconto,"
        "       SC.dtAdesao, SC.dtCarencia, SC.cdRefInicio, SC.cdRefFim, SC.flZeraCarenciaComissao,"
        "       coalesce(F.nmFuncionario, 'NÃO INFORMADO') as nmFuncionario,"
        "       (select SI.idRegistro from cntServicoCliente SI where SI.idContrato = SC.idContrato and SI.idServico = SC.idServico"
        "          and SI.idPessoa = :titular order by SI.idRegistro limit 1) as idRegistro"
        "  from cntServico S join cntServicoContrato SC on SC.idServico = S.idServico"
        "  left join dbFolha.folFuncionario F on F.idFuncionario = SC.idFuncionario"
        " where SC.idContrato = :c order by S.dsServico"));
    // The holder's id feeds the subquery for idRegistro, which is null for a service the holder
    // has not joined.
    q->bind(QStringLiteral("c"), ChaveID).bind(QStringLiteral("titular"), idPessoa);
    Local->SalvaTextoSQL(q.get(), QStringLiteral("Contrato_MontaServicos.SQL"));
    q->open();
    lsvServicos->clear();
    lvServicoIndividualTitular->clear();
    bool unicoPermiteTaxa6 = false, taxa6 = false, temTanato = false;
    // A member, unlike the three flags above, because incluiServicos hands it to the selection
    // form. Without this reset it would stay true after the plan left the contract.
    isPlanoAeconomico = false;
    for (q->first(); !q->eof(); q->next()) {
        auto f = [&q](const char *c) { return q->fieldByName(QString::fromLatin1(c)).value(); };
        const int idServico = f("idServico").toInt();
        const bool unico = f("flUnico").toBool();
        auto *it = new QTreeWidgetItem(lsvServicos);
        // Hidden data for the handlers: the contract-service id in column 0, and in column 1 the
        // service id, the discount flag and the raw price. btnExcluirServicoClick reads them by
        // the same column and role, so both places change together.
        it->setData(0, Qt::UserRole, f("idServicoContrato"));
        it->setData(1, Qt::UserRole, idServico);
        it->setData(1, Qt::UserRole + 1, f("flPermiteDesconto"));
        it->setData(1, Qt::UserRole + 2, f("vlServico"));
        it->setText(0, f("dsServico").toString().trimmed());
        it->setText(1, moedaPagina(f("vlServico")));
        it->setText(2, dataPagina(f("dtAdesao")));
        it->setText(3, f("nmFuncionario").toString().trimmed());
        it->setText(4, simNaoServico(f("flTaxaTemporaria").toBool()));
        it->setText(5, simNaoServico(f("flTaxaDoFunerario").toBool()));
        it->setText(6, dataPagina(f("dtCarencia")));
        it->setText(7, simNaoServico(f("flPorDependente").toBool()));
        it->setText(8, simNaoServico(unico));
        // Only the start reference decides whether a period is shown; with a null start the cell
        // stays empty whatever the end holds.
        it->setText(9, f("cdRefInicio").isNull() ? QString()
                                                 : QStringLiteral("De ") + f("cdRefInicio").toString() + QStringLiteral(" até ") + f("cdRefFim").toString());
        it->setText(10, moedaPagina(f("vlDependenteAdicional")));
        it->setText(11, f("qtDependentes").toString());
        it->setText(12, f("qtDependentesAdicionais").toString());
        it->setText(13, moedaPagina(f("vlServicoNovo")));
        it->setText(14, moedaPagina(f("vlDependenteAdicionalNovo")));
        it->setText(15, simNaoServico(f("flSeguro").toBool()));
        it->setText(16, simNaoServico(f("flCobrancaIndividual").toBool()));
        it->setText(17, simNaoServico(f("flPermiteDesconto").toBool()));
        it->setText(18, simNaoServico(f("flZeraCarenciaComissao").toBool()));
        // The flags gather over all rows and are judged after the loop, because the unique service
        // and the rate that depends on it can come in either order.
        unicoPermiteTaxa6 = unicoPermiteTaxa6 || (unico && f("flPermiteTaxaPra6").toBool());
        taxa6 = taxa6 || (!unico && servicos::EhTaxaPara6(idServico));
        isPlanoAeconomico = isPlanoAeconomico || idServico == servicos::kPlanoAEconomico;
        temTanato = temTanato || idServico == servicos::kTaxaTanatoPara10;
        // A null idRegistro converts to 0, so only services with a registration of the holder
        // enter the second list.
        if (f("idRegistro").toInt() > 0) {
            auto *ind = new QTreeWidgetItem(lvServicoIndividualTitular);
            ind->setText(0, f("dsServico").toString().trimmed());
            // Column 0 carries five values, from Qt::UserRole up to +4: registration id, insurance
            // flag, telemedicine flag, service id and contract-service id.
            // btnRemoverIndividualClick reads them by these offsets, the flags as "S" or "N".
            ind->setData(0, Qt::UserRole, f("idRegistro"));
            ind->setData(0, Qt::UserRole + 1, f("flSeguro").toBool() ? QStringLiteral("S") : QStringLiteral("N"));
            ind->setData(0, Qt::UserRole + 2, f("flAcessoTeleMedicina").toBool() ? QStringLiteral("S") : QStringLiteral("N"));
            ind->setData(0, Qt::UserRole + 3, idServico);
            ind->setData(0, Qt::UserRole + 4, f("idServicoContrato"));
        }
    }
    // Both messages only warn: nothing is undone or blocked, and they come back at each load while
    // the combination lasts.
    if (isPlanoAeconomico && temTanato)
        Local->MSG_OK(QStringLiteral("A Taxa Tanato para 10 não pode está num Plano pra A Econômico. Faça a alteração."));
    if (taxa6 && !unicoPermiteTaxa6)
        Local->MSG_OK(QStringLiteral("Não é possível Incluir uma Taxa para 6 para o Contrato Informado. Faça a alteração."));
    // Done on each load, so the label follows every inclusion or removal that reloads the
    // services.
    CalculaPrevisaoValorNovo();
}

void TPaginaServicos::CalculaPrevisaoValorNovo()
{
    const util::Dinheiro v = billing::TValorFatura::CalculaValorFaturas(ChaveID, true);
    // The decimal point of the SQL form becomes a comma, so 1234.50 reads 1234,50, with no
    // thousands separator added here.
    lblValorNovoPrevisto->setText(QStringLiteral("Valor novo: R$ ") + v.paraSql().replace(QLatin1Char('.'), QLatin1Char(',')));
}

void TPaginaServicos::MontaAdesoesCliente()
{
    // The date handed over is the server's and not the workstation's, so a wrong local clock does
    // not affect it.
    membros::MontaAdesoesCliente(lsvAdesoesTitular, ChaveID, idPessoa, Local->DataServidor().date());
}

// Serves both the plain inclusion, called with two zeros, and the exchange of a unique service,
// called with the ids of the one to be replaced. Returns what the inclusion action reports; a
// missing permission or a selection form closed without accepting returns false before anything is
// written.
bool TPaginaServicos::incluiServicos(int idServicoAntigo, int idServicoContratoAntigo)
{
    if (!Local->TemPermissao(op::IncluirServicoContrato)) {
        Local->MSG_OK(QStringLiteral("Sem Permissão Para Incluir Serviços!"));
        return false;
    }
    // The modal forms are released by the event loop after they close: their answers are read at once.
    auto *escolha = new TfrmEscolherServicos(this);
    escolha->idContrato = ChaveID;
    escolha->planoAEconomico = isPlanoAeconomico;
    escolha->idServicoAntigo = idServicoAntigo;
    // Only the result 1 counts as accepted; any other way of closing the form ends here with a
    // message.
    if (Local->MostraForm(escolha, true) != 1) {
        Local->MSG_OK(QStringLiteral("O serviço não foi incluído no contrato."), true);
        return false;
    }
    const QList<servicos::TServico> marcados = escolha->Marcados();
    servicos::TInclusaoServicos acao(Local->Sessao(), TAvisos::Programa());
    acao.idContrato = ChaveID;
    acao.idServicoAntigo = idServicoAntigo;
    acao.idServicoContratoAntigo = idServicoContratoAntigo;
    // The old contract-service id alone tells an exchange from a plain inclusion.
    acao.flAlteracaoPlanoUnico = idServicoContratoAntigo > 0;
    acao.PermitiIncluirServicoForaIdade = Local->TemPermissao(op::IncluirServicoForaIdade);
    // Without a contract window the action keeps its own default for this flag.
    if (const contrato::JanelaContrato *j = contrato::JanelaDe(this))
        acao.NaoExibeNoRelatorioG36 = j->Mostrado().naoExibeNoRelatorioG36;
    acao.idMotivoCancelamento = motivoCancelamento();
    acao.FocaServicos = [this] { lsvServicos->setFocus(); };
    // Asks for the adhesion data of one service. The form opens with the proposed seller, and the
    // proposed adhesion date serves both as adhesion and as start. An empty optional tells the
    // action that the user did not accept.
    acao.PedeAdesao = [this](const servicos::TServico &s, const servicos::TPropostaAdesao &p) -> std::optional<servicos::TAdesaoServico> {
        auto *d = new TfrmCarenciaDoServico(this);
        d->idContrato = ChaveID;
        d->idServicoAdicionar = s.idServico;
        d->LblServico->setText(s.dsServico);
        d->flTemCarencia = s.flTemCarencia;
        d->flReferencia = s.flTaxaTemporaria;
        d->comVendedor = p.comVendedor;
        d->Adesao = p.adesao;
        d->Inicio = p.adesao;
        d->idFuncionarioPlano = p.idFuncionario;
        d->edtFuncionarioPlano->setText(p.nmFuncionario);
        if (Local->MostraForm(d, true) != 1)
            return std::nullopt;
        return d->Resultado();
    };
    // The partner calls are passed as functions, so the action needs neither the page nor the ini
    // file. Each call reads the configuration and builds its own client, as does the SVA one
    // below.
    acao.RegistraTelemedicina = [this](int idServico, int idPessoaCliente) {
        parceiros::TTelemedicina(parceiros::ConfigTelemedicina::lerIni(Local->Ini.get()))
            .RegistraClientesDoServico(ChaveID, idServico, idPessoaCliente);
    };
    acao.AtivaSVA = [this](int idServico) {
        parceiros::TParceiroSVA(parceiros::ConfigSVA::lerIni(Local->Ini.get())).AtivaSVADoServico(idServico, ChaveID);
    };
    // The lists are reloaded whether or not the action reports success, so the page shows what is
    // stored and not what was asked for.
    const bool incluido = acao.Executa(marcados);
    MontaServicos();
    MontaAdesoesCliente();
    return incluido;
}

void TPaginaServicos::btnIncluirServicoClick()
{
    // Without a contract the click does nothing. The two zeros mean that no service is being
    // replaced.
    if (ChaveID > 0)
        incluiServicos(0, 0);
}

// Removes the selected service, or exchanges it when it is a unique one. All refusals and the
// question about negative services come before the first write, so leaving at any of them changes
// nothing.
void TPaginaServicos::btnExcluirServicoClick()
{
    if (!Local->TemPermissao(op::ExcluirServicoContrato)) {
        Local->MSG_OK(QStringLiteral("Sem permissão para excluir serviços!"));
        return;
    }
    QTreeWidgetItem *it = lsvServicos->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o serviço que deseja excluir!"));
        lsvServicos->setFocus();
        return;
    }
    // Copied out of the item now, because the reload in incluiServicos or MontaServicos clears the
    // list and destroys it, while the SVA cancellation of an exchange still needs the service id
    // afterwards.
    const int idServicoContrato = it->data(0, Qt::UserRole).toInt();
    const int idServico = it->data(1, Qt::UserRole).toInt();
    const bool permiteDesconto = it->data(1, Qt::UserRole + 1).toBool();
    // Looks at the raw price of all rows. With services of 80.00 and -10.00, removing the first
    // one asks for confirmation if it permits discounts; without a negative row, or without that
    // flag, nothing is asked.
    bool haNegativo = false;
    for (int i = 0; i < lsvServicos->topLevelItemCount(); ++i)
        haNegativo = haNegativo || util::Dinheiro::deVariant(lsvServicos->topLevelItem(i)->data(1, Qt::UserRole + 2)).negativo();
    if (permiteDesconto && haNegativo
        && Local->MSG_SIM_NAO(QStringLiteral("Ao remover este serviço também serão removidos os serviços de valor negativo. Deseja prosseguir?")) != mrYes)
        return;
    // Not restricted by person: one registration, of the holder or of anybody else in the
    // contract, is enough to refuse the removal.
    if (db::Volte(QStringLiteral("select 1 as n from cntServicoCliente where idContrato = :c and idServico = :s limit 1"),
                  QStringLiteral("n"), {{QStringLiteral("c"), ChaveID}, {QStringLiteral("s"), idServico}})
            .isValid()) {
        Local->MSG_OK(QStringLiteral("O serviço Selecionado é de Cobrança Individual!\rSomente Após a remoção de todos os Dependentes que aderiram a este serviço que ele poderá ser Removido"));
        lsvServicos->setFocus();
        return;
    }
    const QString mensagem = QStringLiteral("O servico foi excluído do contrato, mas as faturas continuam com o mesmo valor.\r"
                                            "Você deve ir à aba FATURAS para fazer o relançamento das mensalidades a fim de alterar seus valores.");
    // The cemetery events are counted only for this one service; for the others the first test
    // already ends the condition.
    if (idServico == servicos::kJazigoConcessaoTemporaria && contrato::ContaEventosContratoCemiterio(ChaveID)) {
        Local->MSG_OK(QStringLiteral("A TAXA NÃO PODE SER EXCLUIDA POIS ESSE CONTRATO POSSUI UM CONTRATO DO CEMITÉRIO E ESSE POSSUI INUMAÇÃO."), true);
        return;
    }
    // Built before the branch because both the exchange and the direct removal may have to cancel
    // the SVA.
    parceiros::TParceiroSVA sva(parceiros::ConfigSVA::lerIni(Local->Ini.get()));
    // A unique service is not removed directly: its ids go to incluiServicos and the user picks
    // the successor. The old service's SVA is cancelled only if that succeeded, so giving up the
    // choice keeps it. The return skips the reload below, which incluiServicos has done when it
    // got as far as the action.
    if (it->text(RetornaIndiceColuna(lsvServicos, QStringLiteral("Único"))) == QLatin1String("Sim")) {
        Local->MSG_OK(QStringLiteral("Para excluir, você deve escolher o novo serviço!"));
        if (incluiServicos(idServico, idServicoContrato))
            sva.CancelaSVADoServico(idServico, ChaveID);
        return;
    }
    // One removal can take out several services, so the steps that follow work on the returned ids
    // and not only on the selected one. An empty list means no status change, no SVA cancellation
    // and no success message.
    const QList<int> removidos = servicos::RemoveServico(ChaveID, idServicoContrato, motivoCancelamento());
    if (idServico == servicos::kJazigoConcessaoTemporaria && !removidos.isEmpty())
        contrato::AlteraStatusContratoCemiterio(ChaveID);
    for (int id : removidos)
        sva.CancelaSVADoServico(id, ChaveID);
    // Reloads before the message, so the user already sees the new list while reading that the
    // invoices keep their old value.
    MontaServicos();
    MontaAdesoesCliente();
    if (!removidos.isEmpty())
        Local->MSG_OK(mensagem);
}

// Takes an individually billed service away from the holder while the service itself stays in the
// contract. The reload at the end runs after a refusal too.
void TPaginaServicos::btnRemoverIndividualClick()
{
    QTreeWidgetItem *it = lvServicoIndividualTitular->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o Serviço Individual do Titular que deseja remover"));
        return;
    }
    const QString servico = it->text(0);
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja Mesmo Remover o Serviço ") + servico + QStringLiteral(" do Titular?")) != mrYes)
        return;
    // These flags come from the load of the list, so they describe the service as it was when the
    // page was last filled.
    const bool seguro = it->data(0, Qt::UserRole + 1).toString() == QLatin1String("S");
    const bool tele = it->data(0, Qt::UserRole + 2).toString() == QLatin1String("S");
    const int idServico = it->data(0, Qt::UserRole + 3).toInt();
    const QString titular = db::Volte(QStringLiteral("select nmPessoa from vwPessoa where idPessoa = :p"), QStringLiteral("nmPessoa"),
                                      {{QStringLiteral("p"), idPessoa}})
                                .toString()
                                .trimmed();
    // The query runs only for an insurance service. While a coverage row names the holder as
    // responsible person, the removal is refused, since the beneficiaries have to be removed
    // first.
    if (seguro && db::Volte(QStringLiteral("select 1 as n from cntDependenteCobertura where idContrato = :c and idPessoaResponsavel = :p limit 1"),
                            QStringLiteral("n"), {{QStringLiteral("c"), ChaveID}, {QStringLiteral("p"), idPessoa}})
                      .isValid()) {
        Local->MSG_OK(QStringLiteral("O serviço Selecionado é de Seguro!\rServiço só pode ser removidos Após a remoção de todos os Beneficiários Ligado ao segurado ") + servico);
    } else {
        {
            // Registration, adhesions, events and the insured mark are handled inside one action.
            // The item is still read in here, so the lists must not be reloaded before it ends.
            TAcao::Executa([&](TAcao &a) {
                a.proc(QStringLiteral("SPDcntServicoCliente"),
                       {{QStringLiteral("idRegistro"), it->data(0, Qt::UserRole)}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                a.proc(QStringLiteral("SPDcntAdesoesServicoCliente_PorServico_cliente"),
                       {{QStringLiteral("idServicoContrato"), it->data(0, Qt::UserRole + 4)},
                        {QStringLiteral("idPessoa"), idPessoa},
                        {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                contrato::InsereEventoContrato(QStringLiteral("EXCLUSÃO DO SERVIÇO ") + servico + QStringLiteral(" Para o Titular ") + titular,
                                               false, Local->DataServidor(), 10, ChaveID, 0);
                // Only an insurance service touches the insured mark of the person; other services
                // leave it unchanged.
                if (seguro) {
                    a.proc(QStringLiteral("SPUtbgPessoaFisica_Assegurado"),
                           {{QStringLiteral("idPessoa"), idPessoa}, {QStringLiteral("flAssegurado"), false},
                            {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                    contrato::InsereEventoContrato(QStringLiteral("REMOÇÃO SEGURADO G36: ") + titular, false, Local->DataServidor(), 10, ChaveID, 0);
                }
            });
        }
        // Sits in the accepted branch and after the database action, so neither a refused removal
        // nor one that ended in an exception cancels the holder at the telemedicine partner.
        if (tele)
            parceiros::TTelemedicina(parceiros::ConfigTelemedicina::lerIni(Local->Ini.get())).CancelaClientes(ChaveID, idServico, idPessoa);
    }
    MontaServicos();
    MontaAdesoesCliente();
}

// Joins the holder to one or more individually billed services that the contract already has. Each
// marked service is checked, stored and, if it includes telemedicine, registered before the next
// one starts.
void TPaginaServicos::btnAddIndividualClick()
{
    const QDate hoje = Local->DataServidor().date();
    // Filled from the contract's client marked as holder. An id of zero or less is treated as no
    // holder and refused together with a holder that is not a natural person.
    servicos::TClienteContrato titular;
    for (const servicos::TClienteContrato &c : servicos::ClientesDoContrato(ChaveID, 0, hoje))
        if (c.titular)
            titular = c;
    if (titular.idPessoa <= 0 || !titular.pessoaFisica) {
        Local->MSG_OK(QStringLiteral("Somente Pessoa Física pode Aderir a um serviço de Cobrança Individual!"));
        return;
    }
    // The form gives back only service ids, so the name, the flags and the contract-service id are
    // kept here under that id.
    struct Individual { QString dsServico; bool seguro, tele; int idServicoContrato; };
    QMap<int, Individual> servicosIndividuais;
    auto *f = new TfrmMontaCheckBox;
    f->lblTitulo->setText(QStringLiteral("SELECIONE O SERVIÇO INDIVIDUAL PRO TITULAR"));
    {
        db::Query q;
        // Offers only services the holder has not joined yet, so the form cannot lead to a second
        // registration of the same one.
        q.setSQL(QStringLiteral(
            "select SC.idServico, trim(S.dsServico) as dsServico, coalesce(S.flSeguro, false) as flSeguro,"
            "       coalesce(S.flAcessoTeleMedicina, false) as flAcessoTeleMedicina, SC.idServicoContrato"
            "  from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
            " where SC.idContrato = :c and coalesce(S.flCobrancaIndividual, false)"
            "   and not exists (select 1 from cntServicoCliente SI where SI.idContrato = SC.idContrato"
            "                      and SI.idServico = SC.idServico and SI.idPessoa = :p)"
            " order by S.dsServico"));
        q.bind(QStringLiteral("c"), ChaveID);
        q.bind(QStringLiteral("p"), titular.idPessoa);
        q.open();
        // insert replaces an existing key: if a service were twice in the contract, the last row
        // read would supply the contract-service id.
        for (q.first(); !q.eof(); q.next())
            servicosIndividuais.insert(q.fieldByName(QStringLiteral("idServico")).asInteger(),
                                       {q.fieldByName(QStringLiteral("dsServico")).asString(),
                                        q.fieldByName(QStringLiteral("flSeguro")).asBoolean(),
                                        q.fieldByName(QStringLiteral("flAcessoTeleMedicina")).asBoolean(),
                                        q.fieldByName(QStringLiteral("idServicoContrato")).asInteger()});
        ui::MontaClb(QStringLiteral("idServico"), QStringLiteral("dsServico"), f->clbLista, &q, true, true);
    }
    if (Local->MostraForm(f, true) != 1)
        return;
    const QList<int> marcados = ui::MarcadosClb(f->clbLista);
    // One provider client and one access token serve the whole action.
    parceiros::TTelemedicina telemedicina(parceiros::ConfigTelemedicina::lerIni(Local->Ini.get()));
    QString token;
    // Each service has its own action, so a stop does not undo the earlier ones. With three marked
    // and the second refused, the first stays stored and the third is not tried.
    for (int idServico : marcados) {
        const Individual s = servicosIndividuais.value(idServico);
        // An empty text means accepted; otherwise it is the reason shown to the user.
        const QString recusa = servicos::RecusaIndividualTitular(titular, s.seguro, s.tele, hoje);
        if (!recusa.isEmpty()) {
            Local->MSG_OK(recusa, true);
            break;
        }
        {
            TAcao::Executa([&](TAcao &a) {
                // The registration is written first and the adhesion second, both tied to the same
                // contract-service id; the removal later finds the adhesion by that id and the
                // person.
                a.proc(QStringLiteral("SPIcntServicoCliente2"),
                       {{QStringLiteral("idContrato"), ChaveID},
                        {QStringLiteral("idServico"), idServico},
                        {QStringLiteral("idPessoa"), titular.idPessoa},
                        {QStringLiteral("idServicoContrato"), s.idServicoContrato},
                        {QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out},
                        {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                // Adhesion and waiting date are both today and idCarencia is null, so this path
                // records no later waiting date. To give one, the adhesion is added through
                // btnAddAdesaoClick.
                a.proc(QStringLiteral("SPIcntAdesoesServicoCliente"),
                       {{QStringLiteral("idPessoa"), titular.idPessoa},
                        {QStringLiteral("idContrato"), ChaveID},
                        {QStringLiteral("idServicoContrato"), s.idServicoContrato},
                        {QStringLiteral("dtAdesao"), hoje},
                        {QStringLiteral("dtCarencia"), hoje},
                        {QStringLiteral("idCarencia"), QVariant()},
                        {QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out},
                        {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                contrato::InsereEventoContrato(QStringLiteral("INCLUSÃO DO SERVIÇO ") + s.dsServico + QStringLiteral(" Para o Titular ")
                                                   + titular.nome,
                                               false, Local->DataServidor(), 10, ChaveID, 0);
                // The counterpart of the removal, which sets the same mark back to false.
                if (s.seguro) {
                    a.proc(QStringLiteral("SPUtbgPessoaFisica_Assegurado"),
                           {{QStringLiteral("idPessoa"), titular.idPessoa}, {QStringLiteral("flAssegurado"), true},
                            {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                    contrato::InsereEventoContrato(QStringLiteral("INCLUSÃO SEGURADO G36: ") + titular.nome, false, Local->DataServidor(), 10,
                                                   ChaveID, 0);
                }
            });
        }
        // Without the holder's row of the service the processing ends.
        if (s.tele && !telemedicina.RegistraClientesDoServico(ChaveID, idServico, titular.idPessoa, token))
            break;
    }
    // Reached after a break too, so services stored before the stop appear in the lists.
    MontaServicos();
    MontaAdesoesCliente();
}

// Removes one adhesion of the holder by its record id. The registration of an individually billed
// service is not touched here; that is the work of btnRemoverIndividualClick.
void TPaginaServicos::btnRemoverAdesaoClick()
{
    QTreeWidgetItem *it = lsvAdesoesTitular->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione a Adesão do Titular que deseje Remover!"));
        lsvAdesoesTitular->setFocus();
        return;
    }
    // Needed only for the text of the event; the deletion itself goes by the record id.
    const QString titular = db::Volte(QStringLiteral("select nmPessoa from vwPessoa where idPessoa = :p"), QStringLiteral("nmPessoa"),
                                      {{QStringLiteral("p"), idPessoa}})
                                .toString()
                                .trimmed();
    {
        TAcao::Executa([&](TAcao &a) {
            // The id comes from the first column of the row, which membros::MontaAdesoesCliente
            // fills, so the two must agree on where it is kept.
            a.proc(QStringLiteral("SPDcntAdesoesServicoCliente"),
                   {{QStringLiteral("idRegistro"), it->data(0, Qt::UserRole)}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            // The event keeps the service name and both dates as shown in the row, because after
            // the deletion they can no longer be read from the record.
            contrato::InsereEventoContrato(QStringLiteral("REMOÇÃO DE ADESÃO CLIENTE: ") + titular + QStringLiteral(" Serviço: ") + it->text(0)
                                               + QStringLiteral(" Adesão/Carência: ") + it->text(1) + QStringLiteral("/") + it->text(2),
                                           false, Local->DataServidor(), 10, ChaveID, 0);
        });
    }
    // Only the adhesions are read again: nothing in the service lists or in the forecast query was
    // changed by this handler.
    MontaAdesoesCliente();
}

void TPaginaServicos::btnAddAdesaoClick()
{
    auto titular = db::NovaQuery(QStringLiteral("select nmPessoa, dtNascimento from vwPessoa where idPessoa = :p"), nullptr,
                                 {{QStringLiteral("p"), idPessoa}});
    // With no person found for the holder's id the click ends without a message.
    if (titular->isEmpty())
        return;
    auto *f = new TfrmAdicionarAdesaoTitular(this);
    f->idContrato = ChaveID;
    f->idPessoa = idPessoa;
    // The form takes the birth date as dd/MM/yyyy text, not as a date.
    f->dtNascimentoTitular = titular->fieldByName(QStringLiteral("dtNascimento")).asDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (Local->MostraForm(f, true) != 1)
        return;
    // All answers are copied out of the form right after it closes, as it may be released by the
    // event loop while the database work goes on.
    struct {
        QVariant idServicoContrato;
        QString servico, adesao, carencia;
        int idCarencia;
    } d{f->cbbServicoAdesao->currentData(), f->cbbServicoAdesao->currentText(), f->edtAdesao->text(), f->edtCarencia->text(),
        f->idCarencia};
    const QString nome = titular->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
    {
        TAcao::Executa([&](TAcao &a) {
            // The typed dates are parsed strictly as dd/MM/yyyy; 05/03/2024 is 5 March, and text
            // in another form yields an invalid date. A waiting-period id of zero or less is sent
            // as null.
            a.proc(QStringLiteral("SPIcntAdesoesServicoCliente"),
                   {{QStringLiteral("idPessoa"), idPessoa},
                    {QStringLiteral("idContrato"), ChaveID},
                    {QStringLiteral("idServicoContrato"), d.idServicoContrato},
                    {QStringLiteral("dtAdesao"), QDate::fromString(d.adesao, QStringLiteral("dd/MM/yyyy"))},
                    {QStringLiteral("dtCarencia"), QDate::fromString(d.carencia, QStringLiteral("dd/MM/yyyy"))},
                    {QStringLiteral("idCarencia"), d.idCarencia > 0 ? QVariant(d.idCarencia) : QVariant()},
                    {QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            // The event repeats the dates as typed in the form, not the parsed values sent to the
            // procedure.
            contrato::InsereEventoContrato(QStringLiteral("INCLUSÃO DE ADESÃO CLIENTE: ") + nome + QStringLiteral(" Serviço: ")
                                               + d.servico + QStringLiteral(" Adesão/Carência: ") + d.adesao + QStringLiteral("/")
                                               + d.carencia,
                                           false, Local->DataServidor(), 10, ChaveID, 0);
        });
    }
    // Read back from the database, so the new row carries the record id that a later removal
    // needs.
    MontaAdesoesCliente();
}
