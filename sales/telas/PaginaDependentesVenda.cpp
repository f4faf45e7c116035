/*
 * Shows the dependants of the sale in idVenda and opens the dialogs that add, change or import
 * them. tbsDependentesShow is the entry point and needs idVenda set beforehand; it has
 * MontaDependentes fill the list from the database. Each row carries its record key, which the
 * double-click and removal handlers read back. Handlers that open a dialog first ask PodeAbrir,
 * which reads the state of the sale again instead of relying on what the page displays. The list
 * is rebuilt whole after a change, so a row pointer must not be kept past a call to
 * MontaDependentes.
 */
#include "sales/telas/PaginaDependentesVenda.h"

#include <QAction>
#include <QFont>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "sales/telas/frmEditaDependentePre.h"
#include "sales/telas/frmIncluirDependenteExcel.h"

using namespace venda;

TPaginaDependentesVenda::TPaginaDependentesVenda(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaginaDependentesVenda"));
    auto *l = new QVBoxLayout(this);
    auto *b = new QHBoxLayout;
    btnAdcionarDependente = new QPushButton(QStringLiteral("Adicionar"), this);
    btnAdcionarDependente->setObjectName(QStringLiteral("btnAdcionarDependente"));
    btnExcluiDepedente = new QPushButton(QStringLiteral("Excluir"), this);
    btnExcluiDepedente->setObjectName(QStringLiteral("btnExcluiDepedente"));
    btnOpcoes = new QToolButton(this);
    btnOpcoes->setObjectName(QStringLiteral("btnOpcoes"));
    btnOpcoes->setText(QStringLiteral("Opções"));
    // The button has no default action of its own, so InstantPopup makes a plain click open the
    // menu.
    btnOpcoes->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(btnOpcoes);
    ImportarDependentesExcel1 = menu->addAction(QStringLiteral("Importar Dependentes Excel"));
    btnOpcoes->setMenu(menu);
    b->addWidget(btnAdcionarDependente);
    b->addWidget(btnExcluiDepedente);
    b->addWidget(btnOpcoes);
    b->addStretch();
    l->addLayout(b);
    LsvDependentes = ui::ListaSomenteLeitura(this, "LsvDependentes",
                                             {QStringLiteral("Seq"), QStringLiteral("Nome"), QStringLiteral("Nascimento"),
                                              QStringLiteral("RG"), QStringLiteral("CPF"), QStringLiteral("Contatos"),
                                              QStringLiteral("Parentesco"), QStringLiteral("Adicional"), QStringLiteral("Fone SMS"),
                                              QStringLiteral("Serviços")});
    // This text is the legend for the formatting done in MontaDependentes; change the two
    // together.
    LsvDependentes->setToolTip(QStringLiteral("Sublinhado: dependente adicional. Roxo: dependente com plano de cobrança individual."));
    l->addWidget(LsvDependentes);
    connect(btnAdcionarDependente, &QPushButton::clicked, this, [this] { btnAdcionarDependenteClick(); });
    connect(btnExcluiDepedente, &QPushButton::clicked, this, [this] { btnExcluiDepedenteClick(); });
    connect(LsvDependentes, &QTreeWidget::itemDoubleClicked, this, [this] { LsvDependentesDblClick(); });
    connect(ImportarDependentesExcel1, &QAction::triggered, this, [this] { ImportarDependentesExcel1Click(); });
}

void TPaginaDependentesVenda::tbsDependentesShow()
{
    // The workbook import is offered only when the sale does not belong to a natural person. The
    // flag is read at each showing, so a change of the customer's kind takes effect the next time
    // the page is shown.
    ImportarDependentesExcel1->setEnabled(!LeVendaMembros(idVenda).flPessoaFisica);
    btnAdcionarDependente->setText(QStringLiteral("Adicionar"));
    MontaDependentes();
}

// Clears and refills the list with one query. Rows flagged flExcluido stay out, both of the list
// and of the numbering.
void TPaginaDependentesVenda::MontaDependentes()
{
    LsvDependentes->clear();
    // Reset together with the list, since the loop below counts again from zero; without it every
    // reload would add to the previous total.
    qtdDependestesAcimaIdade = 0;
    // seq is computed on the rows that remain, in key order, and is not stored. With keys 12, 15
    // and 20 the numbers are 1, 2 and 3; once 12 is excluded, 15 becomes number 1. A missing birth
    // date gives age 0 through coalesce, and Qtd counts the services recorded for that dependant
    // itself.
    auto q = db::NovaQuery(QStringLiteral(
        "select DV.idDependenteVenda, row_number() over (order by DV.idDependenteVenda) as seq, DV.nmDependente, DV.dtNascimento,"
        "       DV.cdRG, DV.cdCPF, DV.cdTelefones, P.dsParentesco, DV.flAdicional, DV.cdFoneSMS,"
        "       fnServicosDependenteVenda(DV.idDependenteVenda, DV.idVenda) as dsServicoDependente,"
        "       coalesce(fnCalculaIdade(DV.dtNascimento, current_date), 0) as Idade,"
        "       (select count(*) from comServicoCliente SC where SC.idDependenteVenda = DV.idDependenteVenda) as Qtd"
        "  from comDependenteVenda DV left join TbgParentesco P on P.idParentesco = DV.idParentesco"
        " where DV.idVenda = :v and not DV.flExcluido order by seq"), nullptr, {{QStringLiteral("v"), idVenda}});
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(LsvDependentes);
        const int seq = q->fieldByName(QStringLiteral("seq")).asInteger();
        // The asterisk marks the dependant with the lowest remaining key, so it moves to the next
        // one when that row is excluded.
        it->setText(0, seq == 1 ? QStringLiteral("1*") : QString::number(seq));
        it->setText(1, q->fieldByName(QStringLiteral("nmDependente")).asString());
        const QDate n = q->fieldByName(QStringLiteral("dtNascimento")).asDate();
        it->setText(2, n.isValid() ? n.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        it->setText(3, q->fieldByName(QStringLiteral("cdRG")).asString());
        it->setText(4, q->fieldByName(QStringLiteral("cdCPF")).asString());
        it->setText(5, q->fieldByName(QStringLiteral("cdTelefones")).asString());
        it->setText(6, q->fieldByName(QStringLiteral("dsParentesco")).asString());
        const bool adicional = q->fieldByName(QStringLiteral("flAdicional")).asBoolean();
        it->setText(7, adicional ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
        it->setText(8, q->fieldByName(QStringLiteral("cdFoneSMS")).asString());
        it->setText(9, q->fieldByName(QStringLiteral("dsServicoDependente")).asString());
        // The record key travels with the row because the visible number is only a position; the
        // change and removal handlers take the key from here.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idDependenteVenda")).asInteger());
        const int qtd = q->fieldByName(QStringLiteral("Qtd")).asInteger();
        it->setData(9, Qt::UserRole, qtd);
        // Font and colour belong to each cell in a tree item, so the whole row is formatted column
        // by column. Underline and purple are independent: an additional dependant with services
        // of its own gets both.
        for (int c = 0; c < LsvDependentes->columnCount(); ++c) {
            QFont f = it->font(c);
            f.setUnderline(adicional);
            it->setFont(c, f);
            it->setForeground(c, qtd > 0 ? QColor(128, 0, 128) : QColor(Qt::black));
        }
        // The limit is exclusive: a dependant aged 75 is not counted, one aged 76 is.
        if (q->fieldByName(QStringLiteral("Idade")).asInteger() > 75)
            ++qtdDependestesAcimaIdade;
    }
}

// Decides whether a dialog may open and tells the user why not. The checks run from the most final
// to the most specific, and the first that fails ends the method, so a single message appears.
// Pass true for anything that adds dependants; false skips the invoice check.
bool TPaginaDependentesVenda::PodeAbrir(bool inclusao)
{
    const VendaMembros v = LeVendaMembros(idVenda);
    if (v.atendida) {
        Local->MSG_OK(QStringLiteral("Esta Solicitação já foi Atendida pelo CPD!"));
        return false;
    }
    const int servicos = db::Volte(QStringLiteral("select count(idServico) as Qtd from comServicoVenda where idVenda = :v"),
                                   QStringLiteral("Qtd"), {{QStringLiteral("v"), idVenda}}, 0).toInt();
    if (servicos == 0) {
        Local->MSG_OK(QStringLiteral("Adicione pelo menos um Serviço ao Pré-Contrato!"), true);
        // The callback is empty until the owner sets it, and calling an empty std::function
        // throws, hence the test. The page switch does not resume the action; the user has to
        // start it again.
        if (MostraServicos)
            MostraServicos();
        return false;
    }
    // An existing invoice blocks additions only. With services present and an invoice issued,
    // PodeAbrir(true) refuses while PodeAbrir(false) still lets an existing dependant be opened.
    if (inclusao && v.temFatura) {
        Local->MSG_OK(QStringLiteral("Já existe uma Fatura de Adesão Gerada!"), true);
        return false;
    }
    return true;
}

void TPaginaDependentesVenda::btnAdcionarDependenteClick()
{
    if (!PodeAbrir(true))
        return;
    // Taken before the dialog opens, from the list as last loaded; after the reload below a new
    // row would already be counted.
    const bool primeiro = LsvDependentes->topLevelItemCount() == 0;
    TfrmEditaDependentePre dlg(this);
    dlg.idVenda = idVenda;
    // Asked for at the moment of opening, so the dialog gets the flags as they stand now and not
    // as they were when the page was shown.
    dlg.flags = FlagsDeCarencia();
    dlg.FormShow();
    ExibeModal(&dlg);
    if (primeiro)
        Local->MSG_OK(QStringLiteral("Esse dependente será considerado o possível substituto do titular em caso de falecimento.\n"
                                     "O mesmo ficará sublinhado"));
    MontaDependentes();
}

void TPaginaDependentesVenda::LsvDependentesDblClick()
{
    QTreeWidgetItem *it = LsvDependentes->currentItem();
    // The null test comes first, so with no current row nothing is asked of the database and no
    // message appears.
    if (!it || !PodeAbrir(false))
        return;
    TfrmEditaDependentePre dlg(this);
    dlg.idVenda = idVenda;
    // Giving the dialog the key of the row is what sets this path apart from an addition, where
    // the field is left untouched. It is assigned before FormShow, like the sale and the flags.
    dlg.idDependenteVenda = it->data(0, Qt::UserRole).toInt();
    dlg.flags = FlagsDeCarencia();
    dlg.FormShow();
    ExibeModal(&dlg);
    MontaDependentes();
}

// Removal does its own check instead of calling PodeAbrir: only a sale already attended to blocks
// it, and neither the services nor an invoice are looked at here.
void TPaginaDependentesVenda::btnExcluiDepedenteClick()
{
    if (LeVendaMembros(idVenda).atendida) {
        Local->MSG_OK(QStringLiteral("Esta Solicitação já foi Atendida pelo CPD!"));
        return;
    }
    QTreeWidgetItem *it = LsvDependentes->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o Dependente que deseja excluir!"));
        return;
    }
    try {
        TDependentesVenda(*Local).Exclui(it->data(0, Qt::UserRole).toInt());
    } catch (const db::DbError &e) {
        // A database error is shown and then falls through to the reload, so the list reflects
        // what is stored whether or not the removal succeeded.
        Local->MSG_OK(e.message(), true);
    }
    MontaDependentes();
}

void TPaginaDependentesVenda::ImportarDependentesExcel1Click()
{
    if (!PodeAbrir(true))
        return;
    TfrmIncluirDependenteExcel dlg(this);
    dlg.idVenda = idVenda;
    // The import is the one dialog here whose result is tested: the list is reloaded only when it
    // was accepted.
    if (ExibeModal(&dlg) == QDialog::Accepted)
        MontaDependentes();
}
