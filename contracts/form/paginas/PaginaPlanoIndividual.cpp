/*
 * Lists the people recorded in a contract's individual plan and removes the selected one. Mostra
 * stores the contract id in ChaveID and loads the list; the removal uses that same id for its
 * event and for the reload, so Mostra has to run before the button is of use. Each row carries its
 * record id hidden in the first column, from the query to the delete procedure.
 */
#include "contracts/form/paginas/PaginaPlanoIndividual.h"
#include "contracts/contrato/OperacoesContrato.h"
#include "contracts/dependentes/Membros.h"
#include "contracts/contrato/JanelaContrato.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/AcaoDetalhe.h"
#include "core/Aplicacao.h"
#include "core/Local.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/MessageSink.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
}

TPaginaPlanoIndividual::TPaginaPlanoIndividual(QWidget *parent) : TPaginaContrato(parent)
{
    setObjectName(QStringLiteral("tsDependentesIndividual"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Clientes Aderidos Plano Individual"), this));
    lvDependentesPlanoIndividual =
        ui::ListaSomenteLeitura(this, "lvDependentesPlanoIndividual",
                                     {QStringLiteral("Nome"), QStringLiteral("Tipo"), QStringLiteral("Nascimento"),
                                      QStringLiteral("CPF"), QStringLiteral("Inclusão")});
    v->addWidget(lvDependentesPlanoIndividual, 1);
    auto *b = new QHBoxLayout;
    btnRemoverDependentePlanoIndiv = new QPushButton(QStringLiteral("Remover"), this);
    btnRemoverDependentePlanoIndiv->setObjectName(QStringLiteral("btnRemoverDependentePlanoIndiv"));
    b->addWidget(btnRemoverDependentePlanoIndiv);
    b->addStretch();
    v->addLayout(b);
    connect(btnRemoverDependentePlanoIndiv, &QPushButton::clicked, this,
            &TPaginaPlanoIndividual::btnRemoverDependentePlanoIndivClick);
}

void TPaginaPlanoIndividual::Mostra(int idContrato)
{
    ChaveID = idContrato;
    // Zero or less means no contract: the rows are cleared and ServicoIndividual keeps its former
    // value.
    if (idContrato <= 0) {
        lvDependentesPlanoIndividual->clear();
        return;
    }
    // True when at least one service of the contract is billed individually. The list below is
    // loaded whatever the answer.
    ServicoIndividual = db::Volte(QStringLiteral("select exists (select 1 from cntServicoContrato SC"
                                                 " join cntServico S on S.idServico = SC.idServico"
                                                 " where SC.idContrato = :id and S.flCobrancaIndividual) as tem"),
                                  QStringLiteral("tem"), {{QStringLiteral("id"), idContrato}}, false)
                            .toBool();
    MontaDependentesPlanoIndividual(idContrato);
}

void TPaginaPlanoIndividual::MontaDependentesPlanoIndividual(int idContrato)
{
    // The loop only appends rows, so without this a reload would show each person twice.
    lvDependentesPlanoIndividual->clear();
    // A member who is no longer in the contract still shows, so that it can be removed.
    auto q = db::NovaQuery(QStringLiteral("select D.idDependenteIndividual, P.nmPessoa, PC.Tipo, P.dtNascimento,"
                                          " formatarCPF(P.cdCPF) as cdCPF, D.dtInclusao"
                                          " from cntDependentePlanoIndividual D"
                                          " join vwPessoa P on P.idPessoa = D.idPessoa"
                                          " left join vwPessoaContrato PC on PC.idContrato = D.idContrato"
                                          "   and PC.idPessoa = D.idPessoa"
                                          " where D.idContrato = :id order by P.nmPessoa, D.idDependenteIndividual"),
                           nullptr, {{QStringLiteral("id"), idContrato}});
    // Rows come by name and then by record id, so people with the same name keep a stable order
    // between reloads.
    for (q->first(); !q->eof(); q->next()) {
        auto t = [&q](const char *c) { return q->fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
        auto *it = new QTreeWidgetItem(lvDependentesPlanoIndividual,
                                       {t("nmPessoa"), t("Tipo"),
                                        membros::DataBR(q->fieldByName(QStringLiteral("dtNascimento")).value()),
                                        t("cdCPF"), membros::DataBR(q->fieldByName(QStringLiteral("dtInclusao")).value())});
        // The removal deletes by this record id and not by person or name, so rows that look alike
        // stay distinct.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idDependenteIndividual")).asInteger());
    }
}

void TPaginaPlanoIndividual::btnRemoverDependentePlanoIndivClick()
{
    // Permission, selection and confirmation are tested in this order, so a user without the right
    // is never asked to confirm anything.
    if (!Local->TemPermissao(op::RemoverDoPlanoIndividual, false)) {
        Local->MSG_OK(QStringLiteral("Sem permissão para Excluir Dependente do Plano Individual!"), true);
        btnRemoverDependentePlanoIndiv->setFocus();
        return;
    }
    const QList<QTreeWidgetItem *> sel = lvDependentesPlanoIndividual->selectedItems();
    if (sel.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Você deve primeiro escolher um dependente na lista abaixo."), true);
        lvDependentesPlanoIndividual->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Você Deseja Realmente Excluir esse Dependente?")) != mrYes)
        return;
    // One row goes per click; the list was found not empty above, so first() is valid.
    QTreeWidgetItem *it = sel.first();
    // May be null; the event below then gets 0 as its cancellation reason.
    const contrato::JanelaContrato *j = contrato::JanelaDe(this);
    try {
        TAcao::Executa([&](TAcao &a) {
            // The delete comes before the event, so an exception from the procedure leaves no
            // event for a removal that did not happen.
            a.proc(QStringLiteral("SPDcntDependentePlanoIndividual"),
                   {{QStringLiteral("idDependenteIndividual"), it->data(0, Qt::UserRole)},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            // The text is taken from the row's name and birth date cells, so the item must still
            // exist here; the reload that destroys it comes after the action.
            membros::EventoAlteracao(ChaveID,
                                     QStringLiteral("Exclusão do Dependente do Plano Individual: ") + it->text(0)
                                         + QStringLiteral(" | Nascimento: ") + it->text(2),
                                     j ? j->Mostrado().idMotivoCancelamento : 0);
        });
    } catch (const std::exception &e) {
        // The error is shown and the method goes on, so the list is read again after a failure too
        // and shows what the database really holds.
        TAplicacao::MostraErro(QString::fromUtf8(e.what()));
    }
    MontaDependentesPlanoIndividual(ChaveID);
}
