/*
 * Lets the user tick the services to launch on an invoice and choose which price applies. MontaQry
 * fills the list and, in the same order, m_servicos, so a row's index is also the index of its
 * service; whatever touches one must keep the other in step. btnOKClick checks the ticked rows and
 * writes the periods of temporary fees into m_servicos. After the dialog closes with 1, the caller
 * takes the services from ServicosMarcados and the price mode from the radio buttons, since the
 * list does not carry it.
 */
#include "contracts/cobranca/frmEscolherServicosDaFatura.h"

#include "contracts/cobranca/frmEscolherReferencias.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/PecasDialogo.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmEscolherServicosDaFatura::TfrmEscolherServicosDaFatura(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmEscolherServicosDaFatura"), QStringLiteral("Escolher Servicos para lançar na fatura"));
    auto *mostrar = new QHBoxLayout;
    auto radio = [this](const char *nome, const QString &texto, QBoxLayout *l) {
        auto *r = Nomeado<QRadioButton>(this, nome, texto);
        l->addWidget(r);
        return r;
    };
    // Radio buttons under one parent exclude each other by default. The two groups keep the filter
    // and the price mode independent, so choosing a price does not undo the filter.
    auto *g1 = new QButtonGroup(this);
    rdbSomenteDoContrato = radio("rdbSomenteDoContrato", QStringLiteral("Mostrar somente os serviços do contrato"), mostrar);
    rdbTodos = radio("rdbTodos", QStringLiteral("Mostrar todos os serviços ativos"), mostrar);
    g1->addButton(rdbSomenteDoContrato);
    g1->addButton(rdbTodos);
    rdbSomenteDoContrato->setChecked(true);
    v->addLayout(mostrar);
    lsvServicos = new QTreeWidget(this);
    lsvServicos->setObjectName(QStringLiteral("lsvServicos"));
    lsvServicos->setHeaderLabels({QStringLiteral("Serviço"), QStringLiteral("Vl. Atual"), QStringLiteral("Vl. Antigo"),
                                  QStringLiteral("Vl. Novo"), QStringLiteral("Único"), QStringLiteral("Carência"),
                                  QStringLiteral("Por Depend."), QStringLiteral("Taxa Temp.")});
    lsvServicos->setRootIsDecorated(false);
    v->addWidget(lsvServicos, 1);
    auto *precos = new QHBoxLayout;
    auto *g2 = new QButtonGroup(this);
    rdbLancarComValorAntigo = radio("rdbLancarComValorAntigo", QStringLiteral("Lançar com valor antigo"), precos);
    rdbLancarComValorAtual = radio("rdbLancarComValorAtual", QStringLiteral("Lançar com valor ATUAL"), precos);
    rdbLancarComValorNovo = radio("rdbLancarComValorNovo", QStringLiteral("Lançar com valor novo"), precos);
    for (auto *r : {rdbLancarComValorAntigo, rdbLancarComValorAtual, rdbLancarComValorNovo})
        g2->addButton(r);
    rdbLancarComValorAtual->setChecked(true);
    v->addLayout(precos);
    auto *b = new TLinhaDeBotoes(this, {{QStringLiteral("btnOK"), QStringLiteral("OK"), 0, &btnOK, [this] { btnOKClick(); }},
                                        {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar, [this] { Fecha(2); }}});
    b->insertStretch(0);
    v->addLayout(b);
    // One connection is enough, as this button toggles whichever of the pair is chosen. Before the
    // dialog is visible nothing is loaded here, because FormShow does it. Switching the filter
    // reloads the list, so ticks made by hand and periods already typed are lost.
    connect(rdbSomenteDoContrato, &QRadioButton::toggled, this, [this](bool) { if (isVisible()) MontaQry(); });
    PedePeriodoTaxa = [this](const QString &nome, QString &ini, QString &fim) {
        TfrmEscolherReferencias d(this);
        d.Label3->setText(QStringLiteral("Informe a referência inicial e final da taxa: ") + nome);
        // The first month is proposed from the server's date. The last one is left unset, so the
        // month dialog takes it from its parameter.
        d.DataInicio = Local->DataServidor().date();
        // On cancel, ini and fim are left untouched and the caller must not use them.
        if (d.exec() != 1)
            return false;
        ini = d.RefInicial();
        fim = d.RefFinal();
        return true;
    };
}

void TfrmEscolherServicosDaFatura::FormShow()
{
    TfrmSimples::FormShow();
    MontaQry();
    if (lsvServicos->isEnabled())
        lsvServicos->setFocus();
}

// Reads the active services, either those of the contract or all of them, and ticks the ones the
// contract has. A service that is no longer active is not listed, even if the contract has it.
void TfrmEscolherServicosDaFatura::MontaQry()
{
    db::Query q;
    // The three subqueries look only at this contract: qt decides the tick, while ini and fim
    // bring the period it already has. For a service outside the contract, max() finds no row and
    // gives null.
    q.setSQL(QStringLiteral(
        "select S.idServico, S.dsServico, S.vlServico, S.vlServicoAntigo, S.vlServicoNovo, S.dtLimiteValorAntigo,"
        " S.dtInicioValorNovo, S.flUnico, S.flPorDependente, S.flTemCarencia, S.flTaxaTemporaria,"
        " (select count(*) from cntServicoContrato SC where SC.idContrato = :c and SC.idServico = S.idServico) as qt,"
        " (select max(SC.cdRefInicio) from cntServicoContrato SC where SC.idContrato = :c and SC.idServico = S.idServico) as ini,"
        " (select max(SC.cdRefFim) from cntServicoContrato SC where SC.idContrato = :c and SC.idServico = S.idServico) as fim"
        " from cntServico S where S.flAtivo"
        " and (:todos or exists (select 1 from cntServicoContrato SC where SC.idContrato = :c and SC.idServico = S.idServico))"
        " order by S.dsServico, S.vlServico"));
    q.bind(QStringLiteral("c"), idContrato).bind(QStringLiteral("todos"), rdbTodos->isChecked());
    q.open();
    // Both are emptied together, or the old services would stay ahead of the new rows and shift
    // the indexes.
    lsvServicos->clear();
    m_servicos.clear();
    auto simNao = [](bool b) { return b ? QStringLiteral("Sim") : QStringLiteral("Não"); };
    auto din = [&q](const char *c) { return util::Dinheiro::deVariant(q.value(QString::fromLatin1(c))).formatado(); };
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvServicos);
        it->setText(0, q.fieldByName(QStringLiteral("dsServico")).asString().trimmed());
        it->setText(1, din("vlServico"));
        it->setText(2, din("vlServicoAntigo"));
        it->setText(3, din("vlServicoNovo"));
        it->setText(4, simNao(q.fieldByName(QStringLiteral("flUnico")).asBoolean()));
        it->setText(5, simNao(q.fieldByName(QStringLiteral("flTemCarencia")).asBoolean()));
        it->setText(6, simNao(q.fieldByName(QStringLiteral("flPorDependente")).asBoolean()));
        it->setText(7, simNao(q.fieldByName(QStringLiteral("flTaxaTemporaria")).asBoolean()));
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idServico")).asInteger());
        it->setCheckState(0, q.fieldByName(QStringLiteral("qt")).asInteger() > 0 ? Qt::Checked : Qt::Unchecked);
        // Only the id, the price dates and the fee data are copied; the prices go to the columns
        // as text and are not set in the service.
        billing::TServico s;
        s.idServico = q.fieldByName(QStringLiteral("idServico")).asInteger();
        s.dtLimiteValorAntigo = q.fieldByName(QStringLiteral("dtLimiteValorAntigo")).asDate();
        s.dtInicioValorNovo = q.fieldByName(QStringLiteral("dtInicioValorNovo")).asDate();
        s.flTaxaTemporaria = q.fieldByName(QStringLiteral("flTaxaTemporaria")).asBoolean();
        s.cdRefInicio = q.fieldByName(QStringLiteral("ini")).asString().trimmed();
        s.cdRefFim = q.fieldByName(QStringLiteral("fim")).asString().trimmed();
        m_servicos << s;
    }
}

void TfrmEscolherServicosDaFatura::Restringe()
{
    // The list type is spelled out because the pointers are of different classes, from which the
    // compiler cannot deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{lsvServicos, rdbSomenteDoContrato, rdbTodos,
                                                       rdbLancarComValorAntigo, rdbLancarComValorAtual,
                                                       rdbLancarComValorNovo})
        w->setEnabled(false);
    // Disabling stops the user but not the code, so the current price can still be set here.
    rdbLancarComValorAtual->setChecked(true);
}

// Returns copies of the services. The periods asked for on OK are in them only once btnOKClick has
// accepted, so call this after the dialog closes.
QList<billing::TServico> TfrmEscolherServicosDaFatura::ServicosMarcados() const
{
    QList<billing::TServico> r;
    for (int i = 0; i < lsvServicos->topLevelItemCount() && i < m_servicos.size(); ++i)
        if (lsvServicos->topLevelItem(i)->checkState(0) == Qt::Checked)
            r << m_servicos[i];
    return r;
}

void TfrmEscolherServicosDaFatura::btnOKClick()
{
    // The server's clock decides whether the old price is still allowed, not the clock of the
    // workstation.
    const QDateTime agora = Local->DataServidor();
    // Row numbers are kept instead of copies, because the period of a fee has to be written back
    // into m_servicos.
    QList<int> marcadas;
    for (int i = 0; i < lsvServicos->topLevelItemCount(); ++i)
        if (lsvServicos->topLevelItem(i)->checkState(0) == Qt::Checked)
            marcadas << i;
    if (rdbLancarComValorAntigo->isChecked()) {
        for (int i : marcadas) {
            const QDate limite = m_servicos[i].dtLimiteValorAntigo;
            // The limit day itself still counts: with a limit of 10/03, the old price is accepted
            // through 10/03 and refused once 11/03 00:00 has passed. A service without a limit
            // date is not restricted.
            if (limite.isValid() && QDateTime(limite.addDays(1), QTime(0, 0)) < agora) {
                Local->MSG_OK(QStringLiteral("A partir do dia %1 não é mais permitido lançar o serviço '%2' com valor antigo.")
                                  .arg(limite.toString(QStringLiteral("dd/MM/yyyy")), lsvServicos->topLevelItem(i)->text(0)),
                              true);
                return;
            }
        }
    }
    for (int i : marcadas) {
        billing::TServico &s = m_servicos[i];
        // A fee needs both ends of its period; with only one of them filled, it is asked again.
        if (!s.flTaxaTemporaria || (!s.cdRefInicio.isEmpty() && !s.cdRefFim.isEmpty()))
            continue;
        const QString nome = lsvServicos->topLevelItem(i)->text(0);
        Local->MSG_OK(QStringLiteral("Foi adicionada a taxa temporária:\n\n%1\n\nDefina o seu período.").arg(nome));
        QString ini, fim;
        // Cancelling keeps the dialog open with nothing launched. Periods given for earlier fees
        // are already stored, so the next OK does not ask for them again unless the list was
        // reloaded.
        if (!PedePeriodoTaxa(nome, ini, fim)) {
            Local->MSG_OK(QStringLiteral("É necessário digitar as referências inicial e final da taxa temporária."), true);
            return;
        }
        s.cdRefInicio = ini;
        s.cdRefFim = fim;
    }
    // The loops above do nothing without ticked rows, so this check can come after them.
    if (marcadas.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Você deve escolher pelo menos um serviço."), true);
        lsvServicos->setFocus();
        return;
    }
    int unicos = 0;
    for (int i : marcadas)
        unicos += lsvServicos->topLevelItem(i)->text(4) == QLatin1String("Sim") ? 1 : 0;
    // No single service at all is accepted; two or more are refused.
    if (unicos > 1) {
        Local->MSG_OK(QStringLiteral("Não é possível gravar mais de um Serviço Único no contrato."), true);
        return;
    }
    Fecha(1);
}
