/*
 * Two dialogs around the monthly allowance for changing the adhesion value of a sale. In the
 * first, idVenda drives everything: it picks the sale, MontaQry and MontaFaturas redraw the header
 * and the unpaid invoices from it, and VerificaLimiteAlteracoes turns the change button on or off
 * by what is left of the allowance. The change itself is made by AlteraAdesaoVenda, which answers
 * with an empty text on success or with the message to show. The second dialog sets the allowance
 * of one employee: the cargo list filters the employee list, and each employee row carries its own
 * quota, so choosing a row needs no further query.
 */
#include "contracts/cobranca/frmAlteracaoAdesao.h"

#include "contracts/cobranca/CobrancaContrato.h"
#include "contracts/vendas/frmLocalizaPreContrato.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/Listas.h"
#include "core/ui/LinhaDeBotoes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmAlterarValorVendaAdesao);
QV_REGISTRA_TELA(TfrmCadQtdAlteracaoAdesaoFuncionario);

// Only builds the controls and their handlers; no sale is read until FormShow. A caller that
// already knows the sale sets idVenda before showing the dialog.
TfrmAlterarValorVendaAdesao::TfrmAlterarValorVendaAdesao(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmAlterarValorVendaAdesao"), QStringLiteral("Alterar Valor de Adesão da Venda"));
    AplicaMetadados(this);
    // Qt deletes the dialog when it closes, so it has to be created with new, and its fields must
    // not be read after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *cab = new QFormLayout;
    // Each header row is a caption with an empty label beside it, which MontaQry fills and clears.
    auto rotulo = [this, cab](const QString &t) {
        auto *l = new QLabel(this);
        cab->addRow(t, l);
        return l;
    };
    lblContrato = rotulo(QStringLiteral("Contrato"));
    lblTitular = rotulo(QStringLiteral("Titular"));
    lblDataVenda = rotulo(QStringLiteral("Data da Venda"));
    lblFilial = rotulo(QStringLiteral("Filial"));
    v->addLayout(cab);
    lsvFaturas = new QTreeWidget(this);
    lsvFaturas->setObjectName(QStringLiteral("lsvFaturas"));
    lsvFaturas->setHeaderLabels({QStringLiteral("Referência"), QStringLiteral("Vencimento"), QStringLiteral("Data Pgto"),
                                 QStringLiteral("Valor Fatura"), QStringLiteral("Valor Pago")});
    lsvFaturas->setRootIsDecorated(false);
    v->addWidget(lsvFaturas, 1);
    // The row starts empty and is filled piece by piece, because a stretch and the value edit
    // stand between the two buttons.
    auto *b = new TLinhaDeBotoes(this, {});
    b->Adiciona({QStringLiteral("btnOutroContrato"), QStringLiteral("&Outro Contrato"), 0, &btnOutroContrato,
                 [this] { btnOutroContratoClick(); }});
    b->addStretch();
    edtNovoValor = new QLineEdit(this);
    edtNovoValor->setObjectName(QStringLiteral("edtNovoValor"));
    b->addWidget(new QLabel(QStringLiteral("Novo valor:"), this));
    b->addWidget(edtNovoValor);
    b->Adiciona({QStringLiteral("btnAlterarValor"), QStringLiteral("Alterar Valor"), 0, &btnAlterarValor,
                 [this] { btnAlterarValorClick(); }});
    v->addLayout(b);
    // The sale picker, limited to the branches the user sees.
    EscolheVenda = [this] {
        // Gives 0 when the picker is closed without a choice, which the rest of the dialog treats
        // as no sale. Being a std::function, it can be replaced from outside.
        TfrmLocalizaPreContrato dlg(this);
        dlg.flVisibilidadeFilial = true;
        return dlg.exec() == 1 ? dlg.idVenda() : 0;
    };
    connect(edtNovoValor, &QLineEdit::textChanged, this, [this](const QString &t) {
        // A value below the sale's limit turns red while it is typed: with a limit of 50,00, 49,99
        // is red and 50,00 is black. Text that is not an amount stays black and skips
        // LimiteAdesaoVenda, which otherwise runs at each change of the text. The colour is only a
        // hint; the button does not look at it.
        const auto v = util::Dinheiro::deTexto(t);
        QPalette p = edtNovoValor->palette();
        p.setColor(QPalette::Text, v && *v < LimiteAdesaoVenda(idVenda) ? Qt::red : Qt::black);
        edtNovoValor->setPalette(p);
    });
}

void TfrmAlterarValorVendaAdesao::FormShow()
{
    TfrmSimples::FormShow();
    move(0, 0);
    MontaQry();
    MontaFaturas();
    // Silent here: opening the dialog with the allowance used up just disables the button, and the
    // message is kept for a user action.
    VerificaLimiteAlteracoes(false);
    btnOutroContrato->setFocus();
}

void TfrmAlterarValorVendaAdesao::btnOutroContratoClick()
{
    // Leaving the picker without a choice sets idVenda to 0, so the two reloads below empty the
    // header and the list instead of keeping the former sale.
    idVenda = EscolheVenda ? EscolheVenda() : 0;
    MontaQry();
    MontaFaturas();
    VerificaLimiteAlteracoes();
}

void TfrmAlterarValorVendaAdesao::MontaQry()
{
    // Cleared before the checks, so that with no sale, or one the query does not find, no data of
    // the former sale stays on screen.
    for (QLabel *l : {lblContrato, lblTitular, lblDataVenda, lblFilial})
        l->clear();
    if (idVenda <= 0)
        return;
    db::Query q;
    // The left join keeps a sale whose branch is not found; only its branch label is then empty.
    q.setSQL(QStringLiteral("select V.cdContrato, V.nmCliente, V.dtVenda, F.nmFilial from comVenda V"
                            " left join tbgFilial F on F.idFilial = V.idFilial where V.idVenda = :v"));
    q.bind(QStringLiteral("v"), idVenda);
    q.open();
    if (q.isEmpty())
        return;
    lblContrato->setText(q.fieldByName(QStringLiteral("cdContrato")).asString());
    lblTitular->setText(q.fieldByName(QStringLiteral("nmCliente")).asString().trimmed());
    lblDataVenda->setText(q.fieldByName(QStringLiteral("dtVenda")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblFilial->setText(q.fieldByName(QStringLiteral("nmFilial")).asString().trimmed());
}

// Lists the sale's invoices that are neither excluded nor paid, latest due date first. Rebuilding
// the list drops the selection, so an invoice must be chosen again before another change.
void TfrmAlterarValorVendaAdesao::MontaFaturas()
{
    lsvFaturas->clear();
    if (idVenda <= 0)
        return;
    db::Query q;
    q.setSQL(QStringLiteral("select F.idFatura, F.cdReferencia, F.dtVencimento, F.vlFatura, F.vlPago from cntFatura F"
                            " join comFaturaVenda FV on FV.idFatura = F.idFatura"
                            " where FV.idVenda = :v and not F.flExcluida and F.dtPago is null order by F.dtVencimento desc"));
    q.bind(QStringLiteral("v"), idVenda);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvFaturas);
        it->setText(0, q.fieldByName(QStringLiteral("cdReferencia")).asString().trimmed());
        // The invoice id travels hidden in the first column; btnAlterarValorClick reads it from
        // there, so column and role must match in both places.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idFatura")).asInteger());
        it->setText(1, q.fieldByName(QStringLiteral("dtVencimento")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Column 2, the payment date, is left blank, as the query takes only invoices where dtPago
        // is null.
        it->setText(3, util::Dinheiro::deVariant(q.value(QStringLiteral("vlFatura"))).formatado());
        if (!q.fieldByName(QStringLiteral("vlPago")).isNull())
            it->setText(4, util::Dinheiro::deVariant(q.value(QStringLiteral("vlPago"))).formatado());
    }
}

// Enables the change button while at least one change remains and returns that same answer. With
// avisa false the user is not told why the button is off.
bool TfrmAlterarValorVendaAdesao::VerificaLimiteAlteracoes(bool avisa)
{
    const bool pode = AlteracoesAdesaoRestantes() > 0;
    btnAlterarValor->setEnabled(pode);
    if (!pode && avisa)
        Local->MSG_OK(QStringLiteral("Você alcançou o limite de alterações permitidas para este mês!"), true);
    return pode;
}

void TfrmAlterarValorVendaAdesao::btnAlterarValorClick()
{
    QTreeWidgetItem *it = lsvFaturas->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione a fatura que Deseja Alterar o Valor"));
        lsvFaturas->setFocus();
        return;
    }
    const auto valor = util::Dinheiro::deTexto(edtNovoValor->text());
    // Text that is not an amount goes on as a default-constructed Dinheiro, so the decision to
    // refuse it lies with AlteraAdesaoVenda, as do the other checks of the value.
    const QString msg = AlteraAdesaoVenda(idVenda, it->data(0, Qt::UserRole).toInt(), valor.value_or(util::Dinheiro()));
    if (!msg.isEmpty()) {
        // The flag given to MSG_OK depends on how the text begins: false for "O " or "Selecione",
        // true for the rest. Rewording a message of AlteraAdesaoVenda can therefore change the way
        // it is shown.
        Local->MSG_OK(msg, !msg.startsWith(QLatin1String("O ")) && !msg.startsWith(QLatin1String("Selecione")));
        edtNovoValor->setFocus();
        return;
    }
    // Counted again after the change, since this one may have been the last allowed; the button is
    // then disabled at once.
    VerificaLimiteAlteracoes();
    Local->MSG_OK(QStringLiteral("Fatura alterada com sucesso!"));
    MontaFaturas();
    // Setting the text fires textChanged, so the colour is worked out again for 0,00.
    edtNovoValor->setText(QStringLiteral("0,00"));
}

// ------------------------------------------------------------------------------------------------ quota

TfrmCadQtdAlteracaoAdesaoFuncionario::TfrmCadQtdAlteracaoAdesaoFuncionario(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmCadQtdAlteracaoAdesaoFuncionario"), QStringLiteral("Alterações de adesão do funcionário"));
    AplicaMetadados(this);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *f = new QFormLayout;
    cbbCargo = new QComboBox(this);
    cbbCargo->setObjectName(QStringLiteral("cbbCargo"));
    cbbFuncionario = new QComboBox(this);
    cbbFuncionario->setObjectName(QStringLiteral("cbbFuncionario"));
    EdtQtdAdesoes = new QSpinBox(this);
    EdtQtdAdesoes->setObjectName(QStringLiteral("EdtQtdAdesoes"));
    EdtQtdAdesoes->setRange(0, 999);
    f->addRow(QStringLiteral("Cargo"), cbbCargo);
    f->addRow(QStringLiteral("Funcionário"), cbbFuncionario);
    f->addRow(QStringLiteral("Alterações por mês"), EdtQtdAdesoes);
    v->addLayout(f);
    auto *b = new TLinhaDeBotoes(this, {{QStringLiteral("btnOK"), QStringLiteral("OK"), 0, &btnOK,
                                         [this] { ExecutaAcao([this] { btnOKClick(); }); }},
                                        {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar}});
    b->insertStretch(0);
    v->addLayout(b);
    connect(cbbCargo, &QComboBox::currentIndexChanged, this, [this](int) { MontaFuncionarios(); });
    // Row 0 stands for all employees and has no quota, so it shows 0. For other rows the quota
    // comes from the second data role that MontaFuncionarios filled.
    connect(cbbFuncionario, &QComboBox::currentIndexChanged, this, [this](int i) {
        EdtQtdAdesoes->setValue(0);
        if (i > 0)
            EdtQtdAdesoes->setValue(cbbFuncionario->itemData(i, Qt::UserRole + 1).toInt());
    });
}

void TfrmCadQtdAlteracaoAdesaoFuncionario::FormShow()
{
    TfrmSimples::FormShow();
    // Blocked until the method ends; otherwise the first item added would already trigger
    // MontaFuncionarios on a half-filled list. The explicit call below loads the employees once.
    QSignalBlocker bloqueio(cbbCargo);
    cbbCargo->clear();
    cbbCargo->addItem(QStringLiteral("--TODOS OS CARGOS--"), 0);
    db::Query q;
    q.setSQL(QStringLiteral("select idCargo, nmCargo from dbFolha.folCargo order by nmCargo"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        cbbCargo->addItem(q.fieldByName(QStringLiteral("nmCargo")).asString().trimmed(),
                          q.fieldByName(QStringLiteral("idCargo")).asInteger());
    MontaFuncionarios();
    cbbCargo->setFocus();
}

// Reloads the employees of the chosen cargo, where 0 means all of them. Signals are blocked during
// the refill, so the quota box is reset by hand at the end.
void TfrmCadQtdAlteracaoAdesaoFuncionario::MontaFuncionarios()
{
    QSignalBlocker bloqueio(cbbFuncionario);
    cbbFuncionario->clear();
    cbbFuncionario->addItem(QStringLiteral("--TODOS OS FUNCIONÁRIOS--"), 0);
    db::Query q;
    // An employee with no career row appears only under all cargos, because the left join leaves
    // C.idCargo null and null matches no cargo. A null quota is read as 0.
    q.setSQL(QStringLiteral("select F.idFuncionario, F.nmFuncionario, coalesce(F.qtAlteracoesAdesao, 0) as qt"
                            " from dbFolha.folFuncionario F left join dbFolha.vwUltimaCarreiraFuncionario C"
                            " on C.idFuncionario = F.idFuncionario where (:cargo = 0 or C.idCargo = :cargo)"
                            " order by F.nmFuncionario"));
    q.bind(QStringLiteral("cargo"), cbbCargo->currentData().toInt());
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        cbbFuncionario->addItem(q.fieldByName(QStringLiteral("nmFuncionario")).asString().trimmed(),
                                q.fieldByName(QStringLiteral("idFuncionario")).asInteger());
        cbbFuncionario->setItemData(cbbFuncionario->count() - 1, q.fieldByName(QStringLiteral("qt")).asInteger(),
                                    Qt::UserRole + 1);
    }
    EdtQtdAdesoes->setValue(0);
}

void TfrmCadQtdAlteracaoAdesaoFuncionario::btnOKClick()
{
    const int id = cbbFuncionario->currentData().toInt();
    // Refuses the row for all employees, so a quota is saved for one person at a time.
    if (cbbFuncionario->currentIndex() <= 0 || id <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione um funcionário."), true);
        cbbFuncionario->setFocus();
        return;
    }
    TAcao::Proc(QStringLiteral("SPUfolFuncionario_qtdAlteracoesAdesao"),
                {{QStringLiteral("idFuncionario"), id}, {QStringLiteral("qtAlteracoesAdesao"), EdtQtdAdesoes->value()}});
    const int escolhido = cbbFuncionario->currentIndex();
    // The quotas are cached in the rows, so they are read again after saving. The reload leaves
    // row 0 current; going back to the chosen row then fires the change signal, which puts the
    // saved quota in the box.
    MontaFuncionarios();
    cbbFuncionario->setCurrentIndex(escolhido);
    Local->MSG_OK(QStringLiteral("Operação concluída!"));
    cbbFuncionario->setFocus();
}
