/*
 * Shows a contract's insurance beneficiaries in one list and its insured people in another, and
 * handles adding, changing and removing them. Mostra first finds out whether the contract has a
 * service with insurance, keeps the answer in ServicoComSeguro and enables the controls by it,
 * then fills both lists. List items carry database ids in their user data; the handlers read
 * these, open a dialog or run a stored procedure, and refill the list concerned. The current
 * contract is asked of the enclosing window instead of being kept from Mostra, and adding an
 * existing dependent reads the selection of the dependents page through m_dependentes.
 */
#include "contracts/form/paginas/PaginaCoberturaBeneficiarios.h"
#include "contracts/contrato/OperacoesContrato.h"
#include "contracts/dependentes/Membros.h"
#include "contracts/dependentes/frmEditaDependenteSeguro.h"
#include "contracts/dependentes/frmIncluirAssegurado.h"
#include "contracts/contrato/JanelaContrato.h"
#include "contracts/form/paginas/PaginaDependentes.h"
#include "contracts/form/paginas/PaginaDependentes.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/MessageSink.h"
#include "core/util/FormatosBR.h"
#include "core/ui/PecasDialogo.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// Builds both lists with their button rows. The order of the titles matters: the fill methods
// write to columns by number, so a column moved here has to move there too.
TPaginaCoberturaBeneficiarios::TPaginaCoberturaBeneficiarios(QWidget *parent) : TPaginaContrato(parent)
{
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Cobertura dos Beneficiários"), this));
    LsvDependentesSeguro = ui::ListaSomenteLeitura(this, "LsvDependentesSeguro",
                                            {QStringLiteral("Nome"), QStringLiteral("Adesão"), QStringLiteral("Nascimento"),
                                             QStringLiteral("Falecimento"), QStringLiteral("Porcentagem"),
                                             QStringLiteral("Cobertura"), QStringLiteral("Fone SMS"), QStringLiteral("CPF"),
                                             QStringLiteral("Contatos"), QStringLiteral("Segurado")});
    // The filter lets eventFilter see the Delete key while the beneficiary list has the focus.
    LsvDependentesSeguro->installEventFilter(this);
    v->addWidget(LsvDependentesSeguro, 3);
    v->addWidget(new QLabel(QStringLiteral("Os Beneficiários falecidos aparecem com destaque cinza."), this));
    auto *b = new QHBoxLayout;
    // Creates a named button, appends it to the given row and returns it. The tooltip is empty
    // unless one is passed.
    auto botao = [this](QHBoxLayout *l, const char *nome, const QString &texto, const QString &dica = {}) {
        auto *x = Nomeado<QPushButton>(this, nome, texto);
        x->setToolTip(dica);
        l->addWidget(x);
        return x;
    };
    BtnIncluirDependenteSeguro = botao(b, "BtnIncluirDependenteSeguro", QStringLiteral("&Incluir Novo"),
                                       QStringLiteral("Incluir um dependente que não consta na lista de dependentes do contrato"));
    BtnIncluirDosDependentes = botao(b, "BtnIncluirDosDependentes", QStringLiteral("&Incluir dos Dependentes"),
                                     QStringLiteral("Incluir um dependente que já existe na lista de dependentes do contrato"));
    BtnAlterarDependenteSeguro = botao(b, "BtnAlterarDependenteSeguro", QStringLiteral("&Alterar"));
    BtnExcluirDependenteSeguro = botao(b, "BtnExcluirDependenteSeguro", QStringLiteral("&Excluir (Del)"));
    b->addStretch();
    v->addLayout(b);
    v->addWidget(new QLabel(QStringLiteral("Pessoa Segurada"), this));
    LvAssegurado = ui::ListaSomenteLeitura(this, "LvAssegurado",
                                    {QStringLiteral("Tipo"), QStringLiteral("Nome"), QStringLiteral("Nascimento"),
                                     QStringLiteral("RG"), QStringLiteral("CPF"), QStringLiteral("Contatos"),
                                     QStringLiteral("Fone SMS")});
    v->addWidget(LvAssegurado, 1);
    auto *b2 = new QHBoxLayout;
    btnAdicionarAssegurado = botao(b2, "btnAdicionarAssegurado", QStringLiteral("Adicionar"));
    btnRemoverAssegurado = botao(b2, "btnRemoverAssegurado", QStringLiteral("Excluir"));
    b2->addStretch();
    v->addLayout(b2);
    // Nothing is selected yet, so the two buttons that act on a selected beneficiary start
    // disabled; habilitaSelecao takes over from here.
    BtnAlterarDependenteSeguro->setEnabled(false);
    BtnExcluirDependenteSeguro->setEnabled(false);
    connect(BtnIncluirDependenteSeguro, &QPushButton::clicked, this, &TPaginaCoberturaBeneficiarios::BtnIncluirDependenteSeguroClick);
    connect(BtnIncluirDosDependentes, &QPushButton::clicked, this, &TPaginaCoberturaBeneficiarios::BtnIncluirDosDependentesClick);
    connect(BtnAlterarDependenteSeguro, &QPushButton::clicked, this, &TPaginaCoberturaBeneficiarios::BtnAlterarDependenteSeguroClick);
    connect(BtnExcluirDependenteSeguro, &QPushButton::clicked, this, &TPaginaCoberturaBeneficiarios::BtnExcluirDependenteSeguroClick);
    connect(btnAdicionarAssegurado, &QPushButton::clicked, this, &TPaginaCoberturaBeneficiarios::btnAdicionarAsseguradoClick);
    connect(btnRemoverAssegurado, &QPushButton::clicked, this, &TPaginaCoberturaBeneficiarios::btnRemoverAsseguradoClick);
    connect(LsvDependentesSeguro, &QTreeWidget::itemSelectionChanged, this, &TPaginaCoberturaBeneficiarios::habilitaSelecao);
    // A double click goes straight to the change handler whatever the button's state, so that
    // handler checks permission and selection for itself.
    connect(LsvDependentesSeguro, &QTreeWidget::itemDoubleClicked, this, &TPaginaCoberturaBeneficiarios::BtnAlterarDependenteSeguroClick);
}

// Makes the Delete key in the beneficiary list work like the delete button. Returning true
// consumes the key so the tree does not process it as well; other events go on to the base class.
bool TPaginaCoberturaBeneficiarios::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LsvDependentesSeguro && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        BtnExcluirDependenteSeguroClick();
        return true;
    }
    return TPaginaContrato::eventFilter(watched, event);
}

// The result can be null when the page has no contract window around it, so callers test it before
// use.
contrato::JanelaContrato *TPaginaCoberturaBeneficiarios::janela() const
{
    return contrato::JanelaDe(this);
}

// Dialogs are parented to the contract window when there is one with a widget, and otherwise to
// the page itself.
QWidget *TPaginaCoberturaBeneficiarios::paiDosDialogos()
{
    contrato::JanelaContrato *j = janela();
    return j && j->Widget() ? j->Widget() : this;
}

int TPaginaCoberturaBeneficiarios::idContratoAtual() const
{
    return membros::ContratoDaJanela(this);
}

// Follows the selection only. Permissions are checked when the handlers run, so an enabled button
// does not mean the user may carry out the action.
void TPaginaCoberturaBeneficiarios::habilitaSelecao()
{
    const bool tem = !LsvDependentesSeguro->selectedItems().isEmpty();
    BtnAlterarDependenteSeguro->setEnabled(tem);
    BtnExcluirDependenteSeguro->setEnabled(tem);
}

// Counts the contract's services that are flagged as insurance; one is enough. With two services
// of which one is flagged, n is 1 and the result is true; no value at all counts as 0 and gives
// false. The answer also refreshes ServicoComSeguro, so the handlers that call this update the
// shared field too.
bool TPaginaCoberturaBeneficiarios::VerificaServicoComSeguro(int idContrato)
{
    ServicoComSeguro = db::Volte(QStringLiteral("select count(*) as n from cntServicoContrato SC"
                                                " join cntServico S on S.idServico = SC.idServico"
                                                " where S.flSeguro and SC.idContrato = :id"),
                                 QStringLiteral("n"), {{QStringLiteral("id"), idContrato}}, 0)
                           .toInt() > 0;
    return ServicoComSeguro;
}

void TPaginaCoberturaBeneficiarios::Mostra(int idContrato)
{
    // An id of zero or less leaves the page as it was, with the previous lists and button states.
    if (idContrato <= 0)
        return;
    // This has to come before the enabling below, which reads the field it sets.
    VerificaServicoComSeguro(idContrato);
    // The change and delete buttons are left out because they depend on the selection, which is
    // settled at the end.
    for (QWidget *w : std::initializer_list<QWidget *>{LsvDependentesSeguro, LvAssegurado, BtnIncluirDependenteSeguro,
                                                        BtnIncluirDosDependentes})
        w->setEnabled(ServicoComSeguro);
    MontaDependentesSeguro(idContrato);
    DataAtual = Local->DataServidor().date();
    MontaPessoaAssegurado(idContrato);
    // Both conditions are needed, and the permission is asked for only when the contract has
    // insurance.
    btnAdicionarAssegurado->setEnabled(ServicoComSeguro && Local->TemPermissao(op::AdicionarAssegurado, false));
    btnRemoverAssegurado->setEnabled(ServicoComSeguro && Local->TemPermissao(op::RemoverAssegurado, false));
    // Refilling the lists dropped the old selection, so the change and delete buttons are brought
    // into line with it.
    habilitaSelecao();
}

// Rebuilds the beneficiary list from the database. The items are destroyed and created again, so
// no item pointer taken earlier may be used after this call.
void TPaginaCoberturaBeneficiarios::MontaDependentesSeguro(int idContrato)
{
    LsvDependentesSeguro->clear();
    // The left join keeps beneficiaries that have no responsible person; their last column is then
    // blank. The person and the coverage are inner joins, so a row lacking either is not listed.
    auto q = db::NovaQuery(QStringLiteral("select D.idDependenteCobertura, D.dtAdesao, D.vlPorcentagem, P.nmPessoa,"
                                          " P.dtNascimento, P.dtFalecimento, P.cdTelefones, C.nmCobertura,"
                                          " formatarCelular(P.cdFoneSMS) as cdFoneSMSFormatado,"
                                          " formatarCPF(P.cdCPF) as cdCPFFormatado, R.nmPessoa as nmResponsavel"
                                          " from cntDependenteCobertura D join vwPessoa P on P.idPessoa = D.idPessoa"
                                          " join cntCobertura C on C.idCobertura = D.idCobertura"
                                          " left join tbgPessoa R on R.idPessoa = D.idPessoaResponsavel"
                                          " where D.idContrato = :id order by P.nmPessoa"),
                           nullptr, {{QStringLiteral("id"), idContrato}});
    for (q->first(); !q->eof(); q->next()) {
        auto t = [&q](const char *c) { return q->fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
        auto *it = new QTreeWidgetItem(LsvDependentesSeguro);
        it->setText(0, t("nmPessoa"));
        // The change and delete handlers identify the record by this id, which belongs to the
        // coverage entry and not to the person.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idDependenteCobertura")).asInteger());
        it->setText(1, membros::DataBR(q->fieldByName(QStringLiteral("dtAdesao")).value()));
        it->setText(2, membros::DataBR(q->fieldByName(QStringLiteral("dtNascimento")).value()));
        it->setText(3, membros::DataBR(q->fieldByName(QStringLiteral("dtFalecimento")).value()));
        it->setText(4, formatos::numeroCurto(q->fieldByName(QStringLiteral("vlPorcentagem")).value().toDouble(), 2) +
                           QStringLiteral("%"));
        it->setText(5, t("nmCobertura"));
        it->setText(6, t("cdFoneSMSFormatado"));
        it->setText(7, t("cdCPFFormatado"));
        it->setText(8, t("cdTelefones"));
        it->setText(9, t("nmResponsavel"));
        // Column 3 holds the date of death, so any text there marks the person as deceased. The
        // background belongs to each cell, hence the loop that paints the whole row.
        if (!it->text(3).isEmpty())
            for (int c = 0; c < LsvDependentesSeguro->columnCount(); ++c)
                it->setBackground(c, QColor(Qt::lightGray));
    }
}

// Rebuilds the list of insured people. Its row count is later compared with the permitted number,
// so the list must match the contract before someone is added.
void TPaginaCoberturaBeneficiarios::MontaPessoaAssegurado(int idContrato)
{
    LvAssegurado->clear();
    // The subquery counts the services tied to this same person within this contract. The count is
    // not displayed; it decides later whether the person may be removed.
    auto q = db::NovaQuery(QStringLiteral("select G.idPessoa, G.nmTipo, P.nmPessoa, P.dtNascimento, P.cdRG, formatarCPF(P.cdCPF) as cdCPF,"
                                          " P.cdTelefones, formatarCelular(P.cdFoneSMS) as cdFoneSMS,"
                                          " (select count(*) from cntServicoCliente SC where SC.idPessoa = G.idPessoa"
                                          "    and SC.idContrato = G.idContrato) as qtIndividual"
                                          " from vwPessoaAsseguradaG36 G join vwPessoa P on P.idPessoa = G.idPessoa"
                                          " where G.idContrato = :id order by G.nmTipo desc, P.nmPessoa"),
                           nullptr, {{QStringLiteral("id"), idContrato}});
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(LvAssegurado);
        // Two hidden values share the user role on different columns: the person id on column 0
        // and the count of individual services on column 1. btnRemoverAsseguradoClick reads both.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idPessoa")).asInteger());
        it->setData(1, Qt::UserRole, q->fieldByName(QStringLiteral("qtIndividual")).asInteger());
        int c = 0;
        // The field names are in column order and c advances with each one, so dtNascimento, the
        // third, lands in column 2. It is the only one formatted as a date; the rest are trimmed
        // text.
        for (const char *campo : {"nmTipo", "nmPessoa", "dtNascimento", "cdRG", "cdCPF", "cdTelefones", "cdFoneSMS"}) {
            const QVariant v = q->fieldByName(QString::fromLatin1(campo)).value();
            it->setText(c++, QString::fromLatin1(campo) == QLatin1String("dtNascimento") ? membros::DataBR(v) : v.toString().trimmed());
        }
    }
}

// Adds a beneficiary who is not among the contract's dependents, so the dialog opens without a
// person id.
void TPaginaCoberturaBeneficiarios::BtnIncluirDependenteSeguroClick()
{
    if (!Local->TemPermissao(op::IncluirSeguro))
        return void(Local->MSG_OK(QStringLiteral("Sem permissão para incluir Dependente do Seguro!")));
    TfrmEditaDependenteSeguro f(paiDosDialogos());
    f.idContrato = idContratoAtual();
    // Inclusion and adhesion dates both start as the server's day, so a wrong clock on the
    // workstation does not affect them.
    const QString hoje = Local->dtServidor.date().toString(QStringLiteral("dd/MM/yyyy"));
    f.EdtDtInclusao->setText(hoje);
    f.EdtDtAdesao->setText(hoje);
    // The two flags tell the dialog which case it serves: both false for a new person, both true
    // for an existing dependent being given coverage, and Alterar alone for a change to a
    // beneficiary already listed.
    f.Alterar = false;
    f.ExistenteNoContrato = false;
    f.exec();
    // The list is refilled whatever the dialog's result; after a cancel this only repeats the same
    // rows.
    MontaDependentesSeguro(f.idContrato);
}

// Adds nothing by itself: it takes the user to the dependents page and explains the next step. The
// addition is done by BtnAdicionarAoSeguroClick.
void TPaginaCoberturaBeneficiarios::BtnIncluirDosDependentesClick()
{
    contrato::JanelaContrato *j = janela();
    if (!j || !m_dependentes)
        return;
    j->MostraPagina(contrato::PaginaJanela::Dependentes);
    Local->MSG_OK(QStringLiteral("Selecione o Dependente da lista e em seguida clique no botão \"Adicionar Cobertura\"!"));
    // The focus is set after the message is closed, so the keyboard ends up in the list where the
    // choice is made.
    m_dependentes->LsvDependentes->setFocus();
}

// Gives coverage to the dependent selected on the other page. Selection, insurance service and
// permission are checked in that order, and the first that fails ends the action with its own
// message.
void TPaginaCoberturaBeneficiarios::BtnAdicionarAoSeguroClick()
{
    // A missing dependents page yields an empty selection, so the return below also protects the
    // later use of m_dependentes.
    QList<QTreeWidgetItem *> sel = m_dependentes ? m_dependentes->LsvDependentes->selectedItems() : QList<QTreeWidgetItem *>{};
    if (sel.isEmpty())
        return void(Local->MSG_OK(QStringLiteral("Você deve primeiro escolher um dependente na lista abaixo."), true));
    const int contrato = idContratoAtual();
    // The service is looked up again instead of relying on the field, since this action starts
    // from another page and the stored answer may belong to an earlier state.
    if (!VerificaServicoComSeguro(contrato))
        return void(Local->MSG_OK(QStringLiteral("O serviço do contrato não é do tipo seguro!")));
    if (!Local->TemPermissao(op::IncluirSeguro))
        return void(Local->MSG_OK(QStringLiteral("Sem permissão para incluir Dependente do Seguro!")));
    TfrmEditaDependenteSeguro f(paiDosDialogos());
    f.idPessoa = m_dependentes->idPessoaSelecionada();
    f.idContrato = contrato;
    f.Alterar = true;
    f.ExistenteNoContrato = true;
    f.exec();
    MontaDependentesSeguro(contrato);
}

// Opens the dialog on the first selected beneficiary, from the button or from a double click.
void TPaginaCoberturaBeneficiarios::BtnAlterarDependenteSeguroClick()
{
    if (!Local->TemPermissao(op::AlterarSeguro))
        return void(Local->MSG_OK(QStringLiteral("Sem permissão para alterar Dependente do Seguro!")));
    const QList<QTreeWidgetItem *> sel = LsvDependentesSeguro->selectedItems();
    if (sel.isEmpty())
        return void(Local->MSG_OK(QStringLiteral("Você deve primeiro escolher um dependente na lista abaixo."), true));
    const int id = sel.first()->data(0, Qt::UserRole).toInt();
    // The item keeps only the coverage id, so the contract, person and service the dialog needs
    // are read from the record at this moment.
    auto q = db::NovaQuery(QStringLiteral("select idContrato, idPessoa, idServicoSeguro from cntDependenteCobertura"
                                          " where idDependenteCobertura = :id"),
                           nullptr, {{QStringLiteral("id"), id}});
    // The record may have been removed since the list was loaded; there is then nothing to edit.
    if (q->isEmpty())
        return;
    TfrmEditaDependenteSeguro f(paiDosDialogos());
    f.Alterar = true;
    f.ExistenteNoContrato = false;
    f.idPessoa = q->fieldByName(QStringLiteral("idPessoa")).asInteger();
    // Here idDependente receives the id of the coverage record, while the person goes in idPessoa.
    f.idDependente = id;
    f.idContrato = q->fieldByName(QStringLiteral("idContrato")).asInteger();
    f.idServico = q->fieldByName(QStringLiteral("idServicoSeguro")).asInteger();
    f.exec();
    MontaDependentesSeguro(f.idContrato);
}

// Removes the first selected beneficiary after permission, selection and confirmation. The Delete
// key also leads here, even with the button disabled, which is why an empty selection is handled.
void TPaginaCoberturaBeneficiarios::BtnExcluirDependenteSeguroClick()
{
    if (!Local->TemPermissao(op::ExcluirSeguro))
        return void(Local->MSG_OK(QStringLiteral("Sem permissão para excluir Dependente do Seguro!")));
    const QList<QTreeWidgetItem *> sel = LsvDependentesSeguro->selectedItems();
    if (sel.isEmpty())
        return void(Local->MSG_OK(QStringLiteral("Você deve primeiro escolher um dependente na lista abaixo."), true));
    if (Local->MSG_SIM_NAO(QStringLiteral("Você deseja realmente excluir esse dependente?")) != mrYes)
        return;
    QTreeWidgetItem *it = sel.first();
    // Name and birth date identify the person in the event, since the row itself will be gone.
    // Columns 0 and 2 give, for instance, "Ana | Nascimento: 01/02/1950".
    const QString descricao = it->text(0) + QStringLiteral(" | Nascimento: ") + it->text(2);
    contrato::JanelaContrato *j = janela();
    const int contrato = idContratoAtual();
    {
        // The deletion and its event are issued in the same action. With a window, the event takes
        // the contract and cancellation reason shown there; without one it uses the contract found
        // above and a reason of 0.
        TAcao::Executa([&](TAcao &a) {
            a.proc(QStringLiteral("SPDcntDependenteCobertura"),
                   {{QStringLiteral("idDependenteCobertura"), it->data(0, Qt::UserRole)},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            membros::EventoAlteracao(j ? j->Mostrado().idContrato : contrato, QStringLiteral("Exclusão do Dependente do Seguro: ") + descricao,
                                     j ? j->Mostrado().idMotivoCancelamento : 0);
        });
    }
    // The refill comes after the action because it destroys the item whose id the action reads.
    MontaDependentesSeguro(contrato);
}

// Adds an insured person if the contract has an insurance service and still has room for one.
void TPaginaCoberturaBeneficiarios::btnAdicionarAsseguradoClick()
{
    contrato::JanelaContrato *j = janela();
    const int contrato = j ? j->Mostrado().idContrato : idContratoAtual();
    if (!VerificaServicoComSeguro(contrato))
        return void(Local->MSG_OK(QStringLiteral("Este Contrato Não possui Serviço com Seguro!")));
    // The limit comes from a database function. If it yields no value the limit is 0, and the
    // comparison below then refuses even the first person.
    const int permitidos = db::Volte(QStringLiteral("select fn_RetornaQtdSeguradoPorContrato(:id) as n"), QStringLiteral("n"),
                                     {{QStringLiteral("id"), contrato}}, 0)
                               .toInt();
    // The rows on display are what is counted. With a limit of 2, one row lets the dialog open and
    // two rows refuse it.
    if (LvAssegurado->topLevelItemCount() >= permitidos)
        return void(Local->MSG_OK(QStringLiteral("A Qt. Permitida de Segurados pro Contrato já foi Atingida!")));
    TfrmIncluirAssegurado f(paiDosDialogos());
    f.idContrato = contrato;
    // Only an accepted dialog can have changed the list, so a cancel skips the query.
    if (f.exec() == QDialog::Accepted)
        MontaPessoaAssegurado(contrato);
}

// Takes away a person's insured mark, provided that neither an individual service nor a
// beneficiary depends on it.
void TPaginaCoberturaBeneficiarios::btnRemoverAsseguradoClick()
{
    const QList<QTreeWidgetItem *> sel = LvAssegurado->selectedItems();
    if (sel.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione a Pessoa que deseja remover o Assegurado!"));
        LvAssegurado->setFocus();
        return;
    }
    QTreeWidgetItem *it = sel.first();
    // A count above zero means the person has a service of their own in this contract. The insured
    // status comes from that service, so it cannot be removed here.
    if (it->data(1, Qt::UserRole).toInt() > 0)
        return void(Local->MSG_OK(QStringLiteral("Segurado Definido por ter um Plano Individual com Seguro!")));
    contrato::JanelaContrato *j = janela();
    const int contrato = j ? j->Mostrado().idContrato : idContratoAtual();
    const int pessoa = it->data(0, Qt::UserRole).toInt();
    // Beneficiaries point to their insured person through idPessoaResponsavel. Removing the mark
    // while any remain would leave them tied to someone no longer insured, so the user has to
    // remove them first.
    if (db::Volte(QStringLiteral("select count(*) as n from cntDependenteCobertura where idContrato = :c and idPessoaResponsavel = :p"),
                  QStringLiteral("n"), {{QStringLiteral("c"), contrato}, {QStringLiteral("p"), pessoa}}, 0)
            .toInt() > 0)
        return void(Local->MSG_OK(QStringLiteral("O Segurado Selecionado tem beneficiários definido!\r"
                                                 "Remova Todos os beneficiarios ligado ao mesmo antes de remover. ")));
    // The mark and its event stand or fall together.
    const bool removido = ExecutaAcaoDetalhe([&](TAcao &a) {
        // The person is kept and only flAssegurado is set to false; the procedure gets the person
        // id and no contract, which appears only in the event.
        a.proc(QStringLiteral("SPUtbgPessoaFisica_Assegurado"), {{QStringLiteral("idPessoa"), pessoa},
                                                                 {QStringLiteral("flAssegurado"), false},
                                                                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        membros::EventoAlteracao(contrato, QStringLiteral("EXCLUSÃO SEGURADO G36: ") + it->text(1), j ? j->Mostrado().idMotivoCancelamento : 0);
    });
    // The list is reloaded only on success, so after a failure the person stays visible and
    // selected.
    if (removido)
        MontaPessoaAssegurado(contrato);
}
