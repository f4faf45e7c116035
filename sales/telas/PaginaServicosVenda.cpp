/*
 * Maintains the services of the sale in idVenda through one set of fields that serves both adding
 * and changing. ts4Show resets the fields, loads the catalogue and lists the services already on
 * the sale. Choosing a service proposes its waiting period and sets the options it allows; the add
 * button then validates and saves. isAlteraServico and idServicoVendaAlterado form the shared
 * mode: lsvServicosDblClick sets them, btnAddServicoClick obeys them and LimpaCamposServicos
 * resets them. Each listing also reports to the owner through ServicosListados.
 */
#include "sales/telas/PaginaServicosVenda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/MotivoDoErro.h"
#include "core/db/Query.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/util/Dinheiro.h"

using namespace venda;

namespace {
// An invalid date becomes an empty text. The format must stay equal to the one btnAddServicoClick
// parses, because the waiting period makes the round trip through the text field.
QString dataServicos(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
} // namespace

TPaginaServicosVenda::TPaginaServicosVenda(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaginaServicosVenda"));
    auto *l = new QVBoxLayout(this);
    auto *campos = new QFormLayout;
    cbbServico = new QComboBox(this);
    cbbServico->setObjectName(QStringLiteral("cbbServico"));
    medtCarenciaServico = new QLineEdit(this);
    medtCarenciaServico->setObjectName(QStringLiteral("medtCarenciaServico"));
    // With this mask an empty field still returns its separators, \"//\", so its text is never
    // empty; parsing that yields an invalid QDate.
    medtCarenciaServico->setInputMask(QStringLiteral("99/99/9999;_"));
    // The date is not meant to be typed: it is filled by cbbServicoChange for a new choice or by
    // lsvServicosDblClick from the saved row.
    medtCarenciaServico->setEnabled(false);
    campos->addRow(QStringLiteral("Serviço"), cbbServico);
    campos->addRow(QStringLiteral("Dt da Carência"), medtCarenciaServico);
    l->addLayout(campos);
    chkTitularPlanoIndividual = new QCheckBox(QStringLiteral("Titular  irá Aderir ao Plano de cobrança Individual"), this);
    chkTitularPlanoIndividual->setObjectName(QStringLiteral("chkTitularPlanoIndividual"));
    chkAbreMaoSeguro = new QCheckBox(QStringLiteral("Cliente abre mão do seguro"), this);
    chkAbreMaoSeguro->setObjectName(QStringLiteral("chkAbreMaoSeguro"));
    lblInfor = new QLabel(QStringLiteral("Serviço com Seguro e Titular com Idade acima da Permitida"), this);
    lblInfor->setObjectName(QStringLiteral("lblInfor"));
    lblInfor->setStyleSheet(QStringLiteral("color: red"));
    lblInfor->hide();
    l->addWidget(chkTitularPlanoIndividual);
    l->addWidget(chkAbreMaoSeguro);
    l->addWidget(lblInfor);
    auto *botoes = new QHBoxLayout;
    btnAddServico = new QPushButton(QStringLiteral("Adicionar"), this);
    btnAddServico->setObjectName(QStringLiteral("btnAddServico"));
    btnExcluiServico = new QPushButton(QStringLiteral("Excluir"), this);
    btnExcluiServico->setObjectName(QStringLiteral("btnExcluiServico"));
    botoes->addWidget(btnAddServico);
    botoes->addWidget(btnExcluiServico);
    botoes->addStretch();
    l->addLayout(botoes);
    lsvServicos = ui::ListaSomenteLeitura(this, "lsvServicos",
                                          {QStringLiteral("Descrição"), QStringLiteral("Valor"), QStringLiteral("Adesão"),
                                           QStringLiteral("Carência"), QStringLiteral("Funcionário"), QStringLiteral("Usuário"),
                                           QStringLiteral("Dt.Cadastro"), QStringLiteral("Abriu Mão Seguro")});
    l->addWidget(lsvServicos);
    lblServicoIndividualTitular = new QLabel(QStringLiteral("Serviços Cobranças Individuais do Titular"), this);
    lvServicoIndividualTitular = ui::ListaSomenteLeitura(this, "lvServicoIndividualTitular", {QStringLiteral("Serviço")});
    // Label and list stay hidden until MontaServicoVenda finds at least one individually billed
    // service of the holder.
    lblServicoIndividualTitular->hide();
    lvServicoIndividualTitular->hide();
    l->addWidget(lblServicoIndividualTitular);
    l->addWidget(lvServicoIndividualTitular);

    // activated fires only when the user picks an entry, not when code moves the selection. That
    // keeps LimpaCamposServicos and lsvServicosDblClick from triggering cbbServicoChange; with
    // currentIndexChanged, loading a saved row could replace its waiting period with a newly
    // calculated one.
    connect(cbbServico, qOverload<int>(&QComboBox::activated), this, [this] { cbbServicoChange(); });
    connect(btnAddServico, &QPushButton::clicked, this, [this] { btnAddServicoClick(); });
    connect(btnExcluiServico, &QPushButton::clicked, this, [this] { btnExcluiServicoClick(); });
    connect(lsvServicos, &QTreeWidget::itemDoubleClicked, this, [this] { lsvServicosDblClick(); });
    // Must come last, since it touches widgets created throughout the constructor.
    LimpaCamposServicos();
}

// The list does not consume the Delete key, so the event climbs to this parent widget. The focus
// test limits the shortcut to the holder's individual services; all other keys go on to the base
// class.
void TPaginaServicosVenda::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Delete && lvServicoIndividualTitular->hasFocus()) {
        RemoveTitularIndividual();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TPaginaServicosVenda::ts4Show()
{
    // Also abandons a change left half done, so the page reopens in add mode.
    LimpaCamposServicos();
    MontaServico();
    MontaServicoVenda();
    medtCarenciaServico->setEnabled(false);
}

void TPaginaServicosVenda::MontaServico()
{
    cbbServico->clear();
    // Key 0 stands for no choice; cbbServicoChange treats any key of 0 or less that way.
    cbbServico->addItem(QStringLiteral("-- SELECIONE UM SERVIÇO --"), 0);
    // Only services that carry all three flags can be chosen. The price is part of the entry text
    // and of the sort order, which tells services of equal name apart.
    auto q = db::NovaQuery(QStringLiteral("select idServico, dsServico, vlServico from cntServico"
                                          " where flAtivo and flQuorvane and flPreContrato order by dsServico, vlServico"));
    for (q->first(); !q->eof(); q->next())
        cbbServico->addItem(q->fieldByName(QStringLiteral("dsServico")).asString() + QStringLiteral(" - ")
                                + util::Dinheiro::deVariant(q->value(QStringLiteral("vlServico"))).formatado(),
                            q->fieldByName(QStringLiteral("idServico")).asInteger());
    cbbServico->setCurrentIndex(0);
}

void TPaginaServicosVenda::LimpaCamposServicos()
{
    // The constructor calls this while the combo is still empty, where there is no entry 0 to
    // select.
    if (cbbServico->count() > 0)
        cbbServico->setCurrentIndex(0);
    medtCarenciaServico->clear();
    // The mode flag, the key and the button text change together. A leftover key or flag would
    // make the next click update an old record instead of adding one.
    isAlteraServico = false;
    idServicoVendaAlterado = 0;
    btnAddServico->setText(QStringLiteral("Adicionar"));
    chkTitularPlanoIndividual->setChecked(false);
    chkTitularPlanoIndividual->setEnabled(false);
    chkAbreMaoSeguro->setChecked(false);
    chkAbreMaoSeguro->setEnabled(false);
    lblInfor->hide();
}

// Rebuilds both lists in one pass: every service goes into the main list, and those with a record
// for the holder go into the individual list as well. The counter and the insurance flag are
// recalculated along the way.
void TPaginaServicosVenda::MontaServicoVenda()
{
    lsvServicos->clear();
    lvServicoIndividualTitular->clear();
    qtServicoUnico = 0;
    bool temSeguro = false;
    // The lateral subquery looks only at the holder's records (no dependant) and reduces them to
    // the smallest key, so a service never appears twice. Holder records 40 and 52 for the same
    // service give one row with idRegistro 40; none gives 0. The left joins keep services whose
    // user or employee is missing.
    auto q = db::NovaQuery(QStringLiteral(
        "select SV.idServicoVenda, S.dsServico, S.vlServico, SV.dtAdesao, SV.dtCarencia, F.nmFuncionario, U.nmLogin,"
        "       SV.dtAdicionada, S.flUnico, S.flSeguro, V.flAbriuMaoDoSeguro, coalesce(SC.idServicoCliente, 0) as idRegistro"
        "  from comServicoVenda SV join cntServico S on S.idServico = SV.idServico join comVenda V on V.idVenda = SV.idVenda"
        "  left join segUsuario U on U.idPessoa = SV.idUsuarioAdiciona"
        "  left join dbFolha.folFuncionario F on F.idFuncionario = SV.idFuncionario"
        "  left join lateral (select min(C.idServicoCliente) as idServicoCliente from comServicoCliente C"
        "                      where C.idVenda = SV.idVenda and C.idServico = SV.idServico and C.idDependenteVenda is null) SC on true"
        " where SV.idVenda = :v order by SV.idServicoVenda"), nullptr, {{QStringLiteral("v"), idVenda}});
    for (q->first(); !q->eof(); q->next()) {
        const bool unico = q->fieldByName(QStringLiteral("flUnico")).asBoolean();
        const bool seguro = q->fieldByName(QStringLiteral("flSeguro")).asBoolean();
        qtServicoUnico += unico ? 1 : 0;
        temSeguro = temSeguro || seguro;
        auto *it = new QTreeWidgetItem(lsvServicos);
        const QString ds = q->fieldByName(QStringLiteral("dsServico")).asString();
        it->setText(0, ds);
        it->setText(1, util::Dinheiro::deVariant(q->value(QStringLiteral("vlServico"))).formatado());
        it->setText(2, dataServicos(q->fieldByName(QStringLiteral("dtAdesao")).asDate()));
        it->setText(3, dataServicos(q->fieldByName(QStringLiteral("dtCarencia")).asDate()));
        it->setText(4, q->fieldByName(QStringLiteral("nmFuncionario")).asString());
        it->setText(5, q->fieldByName(QStringLiteral("nmLogin")).asString());
        it->setText(6, dataServicos(q->fieldByName(QStringLiteral("dtAdicionada")).asDate()));
        // The waiver is stored on the sale, not on the service, so it is shown only beside
        // services that are both unique and insured; elsewhere the column stays empty.
        if (unico && seguro)
            it->setText(7, q->fieldByName(QStringLiteral("flAbriuMaoDoSeguro")).asBoolean() ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
        // Column 0 holds the key of the sale's service, used to change or remove it; column 1
        // holds the holder's record, where a value above 0 means billed individually.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idServicoVenda")).asInteger());
        it->setData(1, Qt::UserRole, q->fieldByName(QStringLiteral("idRegistro")).asInteger());
        if (q->fieldByName(QStringLiteral("idRegistro")).asInteger() > 0) {
            auto *ind = new QTreeWidgetItem(lvServicoIndividualTitular);
            ind->setText(0, ds);
            ind->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idServicoVenda")).asInteger());
        }
    }
    const bool individuais = lvServicoIndividualTitular->topLevelItemCount() > 0;
    lblServicoIndividualTitular->setVisible(individuais);
    lvServicoIndividualTitular->setVisible(individuais);
    // The value is wider than the presence of insurance: a sale with one uninsured service still
    // reports true if PermiteAlteracaoCPD is set. With no services it is false in either case.
    if (ServicosListados)
        ServicosListados(temSeguro || (lsvServicos->topLevelItemCount() > 0 && PermiteAlteracaoCPD));
}

// Reacts to a choice made by the user: proposes the waiting period and decides which options the
// service allows. Nothing is saved here.
void TPaginaServicosVenda::cbbServicoChange()
{
    const int idServico = ui::CbbChaveEscolhida(cbbServico);
    if (idServico <= 0) {
        medtCarenciaServico->clear();
        chkTitularPlanoIndividual->setChecked(false);
        chkTitularPlanoIndividual->setEnabled(false);
        return;
    }
    // The waiting period depends on the flags of the chosen promotion, so without that choice no
    // date is calculated. The selected service stays in the combo.
    if (!PromocaoEscolhida()) {
        Local->MSG_OK(QStringLiteral("Selecione uma promoção ou então selecione \"NENHUMA\"."), true);
        return;
    }
    const VendaMembros v = LeVendaMembros(idVenda);
    // Counted from the date of the sale, not from today, so adding a service later to the same
    // sale starts from the same base date.
    medtCarenciaServico->setText(dataServicos(TCarencia::Servico(v.dtVenda, FlagsDeCarencia())));
    const ServicoCatalogo s = LeServicoCatalogo(idServico);
    chkTitularPlanoIndividual->setEnabled(s.flCobrancaIndividual);
    // Both ticks are cleared on every choice, so an option accepted for one service does not carry
    // over to the next.
    chkTitularPlanoIndividual->setChecked(false);
    // The age rule is evaluated with the date from Local->DataServidor(), so the workstation's
    // clock does not decide it.
    const SeguroTitular seg = SeguroDoTitular(s, v.flPessoaFisica, v.dtNascimento, Local->DataServidor().date());
    lblInfor->setVisible(seg.acimaDoLimite);
    chkAbreMaoSeguro->setChecked(false);
    chkAbreMaoSeguro->setEnabled(seg.podeAbrirMao);
}

// Saves the fields as a new service or over the one being changed, depending on isAlteraServico.
// Validation comes before either write, and the lists are refreshed only after a success.
void TPaginaServicosVenda::btnAddServicoClick()
{
    ServicoEscolhido s;
    s.idServico = ui::CbbChaveEscolhida(cbbServico);
    s.dtCarencia = QDate::fromString(medtCarenciaServico->text(), QStringLiteral("dd/MM/yyyy"));
    // A tick counts only while its box is enabled. lsvServicosDblClick can leave the box ticked
    // but disabled, when the holder has a record for a service without individual billing; such a
    // tick is read as false.
    s.titularIndividual = chkTitularPlanoIndividual->isEnabled() && chkTitularPlanoIndividual->isChecked();
    s.abreMaoSeguro = chkAbreMaoSeguro->isEnabled() && chkAbreMaoSeguro->isChecked();
    TServicosVenda servicos(*Local);
    const VendaMembros v = LeVendaMembros(idVenda);
    // When changing, a promotion must be chosen before validation is even tried. When adding, this
    // test is skipped and Valida runs directly, with idServicoVendaAlterado at 0.
    if (!isAlteraServico || PromocaoEscolhida()) {
        // A result means a refusal: it brings the message, whether to show it as an error, and the
        // name of the field at fault. Only the service combo receives the focus.
        if (const auto f = servicos.Valida(v, s, !isAlteraServico, idServicoVendaAlterado)) {
            Local->MSG_OK(f->mensagem, f->erro);
            if (f->campo == QLatin1String("cbbServico"))
                cbbServico->setFocus();
            return;
        }
    } else {
        Local->MSG_OK(QStringLiteral("Selecione uma promoção ou então selecione \"NENHUMA\"."), true);
        return;
    }
    if (!isAlteraServico) {
        try {
            servicos.Adiciona(idVenda, s);
        } catch (const std::exception &e) {
            Local->MSG_OK(QStringLiteral("Erro Ao Incluir Serviço") + QStringLiteral("\n") + db::MotivoDoErro(e), true);
            // The fields keep their contents after a failed addition, so the user can correct them
            // and try again.
            return;
        }
        Local->MSG_OK(QStringLiteral("Serviços Incluído Com Sucesso!"));
        if (LeServicoCatalogo(s.idServico).flCobrancaIndividual)
            Local->MSG_OK(QStringLiteral("Serviço Com Valor de Adesão Cobrado Individualmente Foi Incluido!\n"
                                         "Somente Após incluir os Dependentes e Dependentes da Cobertura Individual Poderá Ser Gerado a Adesão."));
    } else {
        try {
            servicos.Altera(idServicoVendaAlterado, s);
        } catch (const std::exception &e) {
            Local->MSG_OK(QStringLiteral("Erro Ao Alterar Dados do Serviço") + QStringLiteral("\n") + db::MotivoDoErro(e), true);
            // Unlike a failed addition, a failed change clears the fields and leaves change mode;
            // the row has to be double-clicked again.
            LimpaCamposServicos();
            return;
        }
        Local->MSG_OK(QStringLiteral("Serviços Alterado Com Sucesso!"));
    }
    MontaServicoVenda();
    LimpaCamposServicos();
}

// Loads the selected service into the fields and switches the page to change mode. It needs
// PermiteAlteracaoCPD; nothing is written until the button is clicked.
void TPaginaServicosVenda::lsvServicosDblClick()
{
    QTreeWidgetItem *it = lsvServicos->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o Serviço que Deseja Alterar!"));
        return;
    }
    if (!PermiteAlteracaoCPD) {
        Local->MSG_OK(QStringLiteral("Usuário Sem Permissão Pra Alterar os Dados!"));
        return;
    }
    idServicoVendaAlterado = it->data(0, Qt::UserRole).toInt();
    // The row keeps the key of the sale's service only, so the catalogue key needed by the combo
    // is looked up. It is 0 if the record no longer exists.
    const int idServico = db::Volte(QStringLiteral("select idServico from comServicoVenda where idServicoVenda = :s"),
                                    QStringLiteral("idServico"), {{QStringLiteral("s"), idServicoVendaAlterado}}, 0).toInt();
    // Copies the saved date as displayed, so a change keeps the original waiting period unless the
    // user picks a service in the combo again.
    medtCarenciaServico->setText(it->text(3));
    ui::PosicionaCbb(cbbServico, idServico);
    const ServicoCatalogo s = LeServicoCatalogo(idServico);
    chkTitularPlanoIndividual->setEnabled(s.flCobrancaIndividual);
    chkTitularPlanoIndividual->setChecked(it->data(1, Qt::UserRole).toInt() > 0);
    isAlteraServico = true;
    btnAddServico->setText(QStringLiteral("Alterar"));
}

// Checks in order: sale attended to, no row selected, invoice already issued. Each one stops the
// removal with its own message, and the state of the sale is read afresh.
void TPaginaServicosVenda::btnExcluiServicoClick()
{
    const VendaMembros v = LeVendaMembros(idVenda);
    if (v.atendida) {
        Local->MSG_OK(QStringLiteral("Esta Solicitação já foi Atendida pelo CPD!"));
        return;
    }
    QTreeWidgetItem *it = lsvServicos->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o serviço que deseja excluir!"));
        lsvServicos->setFocus();
        return;
    }
    if (v.temFatura) {
        Local->MSG_OK(QStringLiteral("Já Existe Fatura Lançada para este Pré-Contrato!\nImpossível Excluir o Serviço!\n"
                                     "Caso faça necessário Relançar a Fatura de Adesão\n"
                                     "Entre em Contato com a Auditoria para Exclusão da Fatura de Adesão."));
        lsvServicos->setFocus();
        return;
    }
    try {
        TServicosVenda(*Local).Remove(it->data(0, Qt::UserRole).toInt());
    } catch (const std::exception &e) {
        Local->MSG_OK(db::MotivoDoErro(e), true);
    }
    // Runs after a failure too, so the lists, the counter and the report to the owner match the
    // database.
    MontaServicoVenda();
}

// Reached through the Delete key. After confirmation it passes on the key of the sale's service,
// not the holder's record; the main list is rebuilt too because its rows carry that record.
void TPaginaServicosVenda::RemoveTitularIndividual()
{
    QTreeWidgetItem *it = lvServicoIndividualTitular->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o serviço Individual do Titular que Deseja remover do mesmo!"));
        return;
    }
    // Any answer other than yes, including closing the question, leaves everything as it was.
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja Mesmo Remover o Serviço ") + it->text(0) + QStringLiteral(" do Titular?")) != mrYes)
        return;
    try {
        TServicosVenda(*Local).RemoveTitularIndividual(it->data(0, Qt::UserRole).toInt());
    } catch (const std::exception &e) {
        Local->MSG_OK(db::MotivoDoErro(e), true);
    }
    MontaServicoVenda();
}
