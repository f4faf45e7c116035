/*
 * Gathers the less common contract actions on one page: status changes, partner services, the
 * removal of the grace period and the employee-plan permission, plus a list of attached files. The
 * constructor builds the groups, tags each button with its operation code and connects the
 * handlers defined here. Mostra stores the contract in ChaveID, enables buttons by permission and
 * fills in what depends on the contract's data. The handlers read ChaveID at the time of the
 * click, so Mostra must have run for them to act; with no contract they do nothing.
 */
#include "contracts/form/paginas/PaginaOutros.h"
#include "contracts/contrato/OperacoesContrato.h"
#include "contracts/contrato/GravacaoContrato.h"
#include "contracts/parceiros/ParceiroSVA.h"
#include "contracts/parceiros/Telemedicina.h"
#include "core/AcaoDetalhe.h"
#include "core/Aplicacao.h"
#include "core/Local.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/Tag.h"
#include "core/ui/PecasDialogo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A button of the page with its operation code.
QPushButton *botaoOutros(QWidget *pai, const char *nome, const QString &texto, QLayout *l, int codigo)
{
    // The layout must already belong to the same group box as the button, since it is passed in
    // separately from the parent.
    auto *b = Nomeado<QPushButton>(pai, nome, texto);
    SetTag(b, codigo);
    l->addWidget(b);
    return b;
}

QGroupBox *grupoOutros(QWidget *pai, const char *nome, const QString &titulo)
{
    return Nomeado<QGroupBox>(pai, nome, titulo);
}

} // namespace

// Lays the groups out on a two-column grid and sets the states that hold until Mostra runs for the
// first time.
TPaginaOutros::TPaginaOutros(QWidget *parent) : TPaginaContrato(parent)
{
    setObjectName(QStringLiteral("TbsOutros"));
    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Outras opções"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    auto *grade = new QGridLayout;
    raiz->addLayout(grade, 1);

    gbStatus = grupoOutros(this, "gbStatus", QStringLiteral("Status do Contrato"));
    auto *ls = new QVBoxLayout(gbStatus);
    // All four status buttons share one operation code, so they answer to a single permission.
    btnSuspenderContrato = botaoOutros(gbStatus, "btnSuspenderContrato", QStringLiteral("Suspender Contrato"), ls, op::AlterarStatusContrato);
    btnCancelarContrato = botaoOutros(gbStatus, "btnCancelarContrato", QStringLiteral("Cancelar Contrato"), ls, op::AlterarStatusContrato);
    btnAtivarContrato = botaoOutros(gbStatus, "btnAtivarContrato", QStringLiteral("Ativar Contrato"), ls, op::AlterarStatusContrato);
    btnDesativarContrato = botaoOutros(gbStatus, "btnDesativarContrato", QStringLiteral("Desativar Contrato"), ls, op::AlterarStatusContrato);
    btnSuspenderContrato->setVisible(false);
    btnDesativarContrato->setVisible(false);
    ls->addStretch();
    grade->addWidget(gbStatus, 0, 0);

    gbArquivosAnexados = grupoOutros(this, "gbArquivosAnexados", QStringLiteral("Arquivos Anexados"));
    auto *la = new QVBoxLayout(gbArquivosAnexados);
    lsvAnexosStatus = new QTreeWidget(gbArquivosAnexados);
    lsvAnexosStatus->setObjectName(QStringLiteral("lsvAnexosStatus"));
    lsvAnexosStatus->setRootIsDecorated(false);
    lsvAnexosStatus->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tamanho"), QStringLiteral("Tipo de Anexo")});
    lsvAnexosStatus->header()->resizeSection(0, 260);
    la->addWidget(lsvAnexosStatus);
    // Hidden until Mostra finds a contract in the right status with at least one file.
    gbArquivosAnexados->setVisible(false);
    // Spans rows 0 and 1 of the second column, beside the status and grace-period groups.
    grade->addWidget(gbArquivosAnexados, 0, 1, 2, 1);

    gbRemoveCarencia = grupoOutros(this, "gbRemoveCarencia",
                                   QStringLiteral("Remoção da Nova Carência Para Contratos Inadimplentes"));
    auto *lr = new QHBoxLayout(gbRemoveCarencia);
    btnRemoveCarencia = botaoOutros(gbRemoveCarencia, "btnRemoveCarencia", QStringLiteral("Remover Carência"), lr, op::RemoverCarencia);
    grade->addWidget(gbRemoveCarencia, 1, 0);

    gbSVA = grupoOutros(this, "gbSVA", QStringLiteral("Status do SVA"));
    auto *lv = new QHBoxLayout(gbSVA);
    btnAtivarSVA = botaoOutros(gbSVA, "btnAtivarSVA", QStringLiteral("Ativar"), lv, op::AtivarSVA);
    btnCancelarSVA = botaoOutros(gbSVA, "btnCancelarSVA", QStringLiteral("Cancelar"), lv, op::CancelarSVA);
    grade->addWidget(gbSVA, 2, 0);

    gbTeleMedicina = grupoOutros(this, "gbTeleMedicina", QStringLiteral("Tele Medicina"));
    auto *lt = new QHBoxLayout(gbTeleMedicina);
    // Resending and cancelling share one operation code, so whoever may do one may do the other.
    btnReenviar = botaoOutros(gbTeleMedicina, "btnReenviar", QStringLiteral("Reenviar Clientes"), lt, op::TeleMedicinaClientes);
    btnCancelarClientes = botaoOutros(gbTeleMedicina, "btnCancelarClientes", QStringLiteral("Cancelar Clientes"), lt, op::TeleMedicinaClientes);
    grade->addWidget(gbTeleMedicina, 3, 0);

    gbBaixaPlano = grupoOutros(this, "gbBaixaPlano", QStringLiteral("Permite plano funcionário para quem não é funcionário?"));
    auto *lp = new QHBoxLayout(gbBaixaPlano);
    lblInforPlanFuncionario = new QLabel(QStringLiteral("NÃO"), gbBaixaPlano);
    lblInforPlanFuncionario->setObjectName(QStringLiteral("lblInforPlanFuncionario"));
    QFont fp = lblInforPlanFuncionario->font();
    fp.setBold(true);
    lblInforPlanFuncionario->setFont(fp);
    lp->addWidget(lblInforPlanFuncionario);
    btnAtivaBaixaPlanoFuncionario =
        botaoOutros(gbBaixaPlano, "btnAtivaBaixaPlanoFuncionario", QStringLiteral("Ativar"), lp, op::AtivarPlanoFuncionario);
    btnDesativaPlanoFuncionario =
        botaoOutros(gbBaixaPlano, "btnDesativaPlanoFuncionario", QStringLiteral("Desativar"), lp, op::DesativarPlanoFuncionario);
    // Disabled until Mostra finds that the contract has an employee plan.
    gbBaixaPlano->setEnabled(false);
    grade->addWidget(gbBaixaPlano, 2, 1, 2, 1);
    // Row 4 holds nothing; giving it the stretch lets it take the spare height, so the groups
    // above keep theirs.
    grade->setRowStretch(4, 1);

    // The partners act on the contract shown; without one there is nothing to switch.
    auto sva = [this](bool ativar) {
        if (ChaveID <= 0)
            return;
        // The partner object is created for each click with settings taken from the configuration,
        // and is gone when the call ends.
        parceiros::TParceiroSVA p(parceiros::ConfigSVA::lerIni(Local->Ini.get()));
        ativar ? p.AtivaContrato(ChaveID) : p.CancelaContrato(ChaveID);
    };
    // The inner lambda copies sva, because the local variable ends with the constructor while the
    // connection lives on. Only the page pointer is captured in it, so ChaveID is the contract
    // shown when the button is clicked.
    connect(btnAtivarSVA, &QPushButton::clicked, this, [sva] { sva(true); });
    connect(btnCancelarSVA, &QPushButton::clicked, this, [sva] { sva(false); });
    connect(btnRemoveCarencia, &QPushButton::clicked, this, &TPaginaOutros::btnRemoveCarenciaClick);
    connect(btnCancelarClientes, &QPushButton::clicked, this, [this] {
        if (ChaveID > 0)
            parceiros::TTelemedicina(parceiros::ConfigTelemedicina::lerIni(Local->Ini.get())).CancelaClientes(ChaveID);
    });
}

// Refreshes the whole page for one contract. Most buttons are enabled by permission alone, even
// without a contract, which is why the handlers check ChaveID themselves.
void TPaginaOutros::Mostra(int idContrato)
{
    // Set first, because MontaArquivosEvento reads it further down instead of taking a parameter.
    ChaveID = idContrato;
    btnRemoveCarencia->setEnabled(Local->TemPermissao(op::RemoverCarencia, false));
    btnAtivarSVA->setEnabled(Local->TemPermissao(op::AtivarSVA, false));
    btnCancelarSVA->setEnabled(Local->TemPermissao(op::CancelarSVA, false));
    btnReenviar->setEnabled(Local->TemPermissao(op::TeleMedicinaClientes, false));
    btnCancelarClientes->setEnabled(Local->TemPermissao(op::TeleMedicinaClientes, false));

    db::Query q;
    // The subquery counts the contract's rows in the employee-plan view and gives 0, not null,
    // when there are none.
    q.setSQL(QStringLiteral("select C.idStatus, C.flPermitePlanoFuncionarioParaNaoFuncionario as flPermite,"
                            " (select count(*) from vwContratoPlanoFuncionario V where V.idContrato = C.idContrato) as qt"
                            " from cntContrato C where C.idContrato = :id"));
    q.bind(QStringLiteral("id"), idContrato);
    q.open();
    // If the contract is not found, the status becomes 0, the label reads "NÃO" and the plan group
    // stays disabled, so nothing from the previous contract is left showing.
    idStatus = q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("idStatus")).asInteger();
    lblInforPlanFuncionario->setText(!q.isEmpty() && q.fieldByName(QStringLiteral("flPermite")).asBoolean()
                                         ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
    const bool planoFuncionario = !q.isEmpty() && q.fieldByName(QStringLiteral("qt")).asInteger() > 0;
    // A disabled group box also disables the buttons inside it. Each of the two plan buttons
    // therefore needs both an employee plan on the contract and its own permission, set below.
    gbBaixaPlano->setEnabled(planoFuncionario);
    gbBaixaPlano->setBackgroundRole(planoFuncionario ? QPalette::Button : QPalette::Mid);
    // Without this, Qt would not paint the background role chosen above.
    gbBaixaPlano->setAutoFillBackground(true);
    btnAtivaBaixaPlanoFuncionario->setEnabled(Local->TemPermissao(op::AtivarPlanoFuncionario, false));
    btnDesativaPlanoFuncionario->setEnabled(Local->TemPermissao(op::DesativarPlanoFuncionario, false));

    // Files are listed only in status 3, and the group appears only if at least one was found. In
    // other statuses the list is emptied too, so files of the contract shown before cannot remain
    // behind the hidden group.
    if (idStatus == 3) {
        MontaArquivosEvento();
        gbArquivosAnexados->setVisible(lsvAnexosStatus->topLevelItemCount() > 0);
    } else {
        lsvAnexosStatus->clear();
        gbArquivosAnexados->setVisible(false);
    }
}

// Lists the files attached to the contract's events, each with the description of its event's
// type. The joins are inner ones, so a file whose event or event type is missing does not appear.
void TPaginaOutros::MontaArquivosEvento()
{
    lsvAnexosStatus->clear();
    db::Query q;
    q.setSQL(QStringLiteral("select AE.idArquivoEvento, AE.nmArquivo, AE.dsTamanho, E.dsEvento"
                            "  from cntArquivoEvento AE"
                            "  join cntEventoContrato EC on EC.idEventoContrato = AE.idEvento"
                            "  join cntEvento E on E.idTipoEvento = EC.idTipoEvento"
                            " where AE.idContrato = :id order by AE.idArquivoEvento"));
    q.bind(QStringLiteral("id"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvAnexosStatus, {q.fieldByName(QStringLiteral("nmArquivo")).asString().trimmed(),
                                                         q.fieldByName(QStringLiteral("dsTamanho")).asString(),
                                                         q.fieldByName(QStringLiteral("dsEvento")).asString().trimmed()});
        // The file's key is kept on the first column, as the name alone need not be unique.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idArquivoEvento")).asInteger());
    }
}

// Runs three checks in order, each of which can end it: a contract is shown, it is in default, and
// the user gives a long enough reason. The changes start only after all three have passed.
void TPaginaOutros::btnRemoveCarenciaClick()
{
    if (ChaveID <= 0)
        return;
    // Covers the checks as well as the changes, so a failing query is also reported to the user in
    // the handler at the end.
    try {
        // Asked of the database at the time of the click, since the page keeps no copy of this
        // flag.
        const bool inadimplente = db::Volte(QStringLiteral("select flInadimplencia from cntContrato where idContrato = :id"),
                                            QStringLiteral("flInadimplencia"), {{QStringLiteral("id"), ChaveID}}, false)
                                      .toBool();
        // The cast to void lets the message and the return fit in one statement of a method that
        // returns nothing.
        if (!inadimplente)
            return void(Local->MSG_OK(QStringLiteral("Contrato Não Inadimplente!"), true));
        bool ok = false;
        const QString motivo = QInputDialog::getText(this, QStringLiteral("MOTIVO REMOÇÃO"), QStringLiteral("Digite o Motivo:"),
                                                     QLineEdit::Normal, QString(), &ok)
                                   .trimmed();
        // Cancelling the dialog ends quietly; only a confirmed text is checked for length.
        if (!ok)
            return;
        // Spaces at either end were trimmed before, so they do not help to reach the minimum: 19
        // characters are refused and 20 are accepted. An empty text gets the same message.
        if (motivo.length() < 20)
            return void(Local->MSG_OK(QStringLiteral("O Motivo é Obrigatório!")));
        // Inside the action, the contract event is written first, then the procedure removes the
        // grace period, and the last call stores the history with the user and the typed reason.
        // The lambda uses the reason and the page by reference.
        TAcao::Executa([&](TAcao &a) {
            contrato::InsereEventoContrato(QStringLiteral("Remoção de Carência - Contrato Inadimplente"), false,
                                           Local->DataServidor(), 10, ChaveID, 0);
            a.proc(QStringLiteral("SPURemoveCarenciaInadimplencia2"),
                   {{QStringLiteral("idContrato"), ChaveID},
                    {QStringLiteral("nmLoginConectado"), Local->nmLogin},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            a.proc(QStringLiteral("SPIcntHistoricoRemocaoCarencia"),
                   {{QStringLiteral("idContrato"), ChaveID},
                    {QStringLiteral("idUsuario"), Local->idUsuario},
                    {QStringLiteral("dsMotivo"), motivo},
                    {QStringLiteral("idHistoricoRemocaoCarencia"), QVariant(), db::ParamDir::Out},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        });
        // Reached only if the action returned without an exception.
        Local->MSG_OK(QStringLiteral("O Titular e Os Dependentes tiveram Sua Carência Alterada com Sucesso!"));
    } catch (const std::exception &e) {
        // The exception text is taken as UTF-8, so accented letters display correctly if it was
        // written that way.
        TAplicacao::MostraErro(QString::fromUtf8(e.what()));
    }
}
