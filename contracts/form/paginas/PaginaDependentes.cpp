/*
 * Shows a contract's dependants in a list, with the service adhesions of the selected one below,
 * and runs the actions on them: include, alter, delete, substitute for the holder, renumber and
 * export to Excel. MontaDependentes runs the query, keeps it in m_qry and stores the row number in
 * each list item, so that valor and the export can read fields the list does not display. The list
 * and m_qry therefore belong together, and actions that change data rebuild both through
 * MontaDependentes. Including and altering first refresh Regras, from which abreEditor fills the
 * dialog.
 */
#include "contracts/form/paginas/PaginaDependentes.h"
#include "contracts/contrato/OperacoesContrato.h"
#include "contracts/dependentes/Membros.h"
#include "contracts/dependentes/frmEditaDependente.h"
#include "contracts/form/AcoesContrato.h"
#include "contracts/contrato/JanelaContrato.h"
#include "contracts/servicos/RegrasDependentes.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/MessageSink.h"
#include "core/office/Exportacao.h"
#include "core/office/Planilha.h"
#include "core/util/Validadores.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data role, despite the name: column 0 of a list item keeps under it the zero-based row of
// m_qry that the item was built from.
constexpr int kColunaDados = Qt::UserRole;



} // namespace

// Builds the page from top to bottom: dependants list, colour legend with totals, button row,
// adhesions list. The signals are connected last, when the widgets they refer to exist.
TPaginaDependentes::TPaginaDependentes(QWidget *parent) : TPaginaContrato(parent)
{
    PopDependentes = new QMenu(this);
    MenuItem4 = PopDependentes->addAction(QStringLiteral("Ordem de Serviço"));
    MenuItem4->setObjectName(QStringLiteral("MenuItem4"));
    PopDependentes->addSeparator();
    ExportarListaemExcel1 = PopDependentes->addAction(QStringLiteral("Exportar Lista em Excel"));
    ExportarListaemExcel1->setObjectName(QStringLiteral("ExportarListaemExcel1"));

    auto *v = new QVBoxLayout(this);
    LsvDependentes = ui::ListaSomenteLeitura(this, "LsvDependentes",
                                   {QStringLiteral("Seq"), QStringLiteral("Nome"), QStringLiteral("Parentesco"),
                                    QStringLiteral("Nascimento"), QStringLiteral("Falecimento"), QStringLiteral("Adicional"),
                                    QStringLiteral("Fone SMS"), QStringLiteral("CPF"), QStringLiteral("Contatos"),
                                    QStringLiteral("Dependente Superior")});
    LsvDependentes->setToolTip(QStringLiteral("LEGENDAS:\nTexto com Destaque CINZA: Dependente Falecido\n\n\nOBS.:\n"
                                              "Clique com botão Direito para mais opções"));
    LsvDependentes->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is relative to the viewport of the list, not to the widget with its
    // header, so it is the viewport that maps it to the screen. Mapping from the list itself would
    // open the menu too high by the height of the header.
    connect(LsvDependentes, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopDependentes->popup(LsvDependentes->viewport()->mapToGlobal(p)); });
    // Lets eventFilter see the Delete key while the list has the focus.
    LsvDependentes->installEventFilter(this);
    // Stretch 3 here against 2 for the adhesions list: of 500 spare pixels the dependants get 300
    // and the adhesions 200.
    v->addWidget(LsvDependentes, 3);
    auto *legendas = new QHBoxLayout;
    auto *cinza = new QLabel(QStringLiteral("Fundo cinza: Dependente falecido"), this);
    cinza->setStyleSheet(QStringLiteral("background: silver"));
    auto *negrito = new QLabel(QStringLiteral("Negrito: Dependente adicional"), this);
    negrito->setStyleSheet(QStringLiteral("font-weight: bold"));
    auto *vermelho = new QLabel(QStringLiteral("Vermelho: em carência"), this);
    vermelho->setStyleSheet(QStringLiteral("color: red"));
    lblTotalDependentes = new QLabel(this);
    lblTotalDependentes->setObjectName(QStringLiteral("lblTotalDependentes"));
    for (QWidget *w : std::initializer_list<QWidget *>{cinza, negrito, vermelho})
        legendas->addWidget(w);
    legendas->addStretch();
    legendas->addWidget(lblTotalDependentes);
    v->addLayout(legendas);
    // Each entry passes the address of a button member, which the row fills in; the members can be
    // used only after this statement.
    auto *botoes = new TLinhaDeBotoes(this, {
        {QStringLiteral("BtnIncluirDependente"), QStringLiteral("&Incluir"), 0, &BtnIncluirDependente},
        {QStringLiteral("BtnAlterarDependente"), QStringLiteral("&Alterar"), 0, &BtnAlterarDependente},
        {QStringLiteral("BtnExcluirDependente"), QStringLiteral("&Excluir (Del)"), 0, &BtnExcluirDependente},
        {QStringLiteral("BtnSubstituirPeloTitular"), QStringLiteral("Su&bstituir"), 0, &BtnSubstituirPeloTitular},
        {QStringLiteral("BtnReordenar"), QStringLiteral("&Reordenar"), 0, &BtnReordenar},
        {QStringLiteral("BtnAdicionarAoSeguro"), QStringLiteral("&Adicionar Cobertura"), 0, &BtnAdicionarAoSeguro},
    });
    chkExportarFalecidos = new QCheckBox(QStringLiteral("Ocultar Falecidos Exportação Excel"), this);
    chkExportarFalecidos->setObjectName(QStringLiteral("chkExportarFalecidos"));
    // Ticked means that the export leaves the deceased out, as the caption says; the object name
    // suggests the opposite.
    chkExportarFalecidos->setChecked(true);
    botoes->addWidget(chkExportarFalecidos);
    v->addLayout(botoes);
    lblTituloAdesaoDependente = new QLabel(QStringLiteral("Adesões do Dependente"), this);
    lblTituloAdesaoDependente->setObjectName(QStringLiteral("lblTituloAdesaoDependente"));
    v->addWidget(lblTituloAdesaoDependente);
    lvAdesaoDependente = ui::ListaSomenteLeitura(this, "lvAdesaoDependente",
                                       {QStringLiteral("Serviço"), QStringLiteral("Adesão"), QStringLiteral("Carência"),
                                        QStringLiteral("Único"), QStringLiteral("Taxa"), QStringLiteral("Individual")});
    lvAdesaoDependente->setToolTip(QStringLiteral("LEGENDAS:\nTexto Vermelho: Dependentes em Carência pro Serviço"));
    v->addWidget(lvAdesaoDependente, 2);
    // Nothing is selected yet. From here on LsvDependentesSelectItem switches these two buttons
    // with the selection.
    BtnAlterarDependente->setEnabled(false);
    BtnExcluirDependente->setEnabled(false);

    connect(BtnIncluirDependente, &QPushButton::clicked, this, &TPaginaDependentes::BtnIncluirDependenteClick);
    connect(BtnAlterarDependente, &QPushButton::clicked, this, &TPaginaDependentes::BtnAlterarDependenteClick);
    connect(BtnExcluirDependente, &QPushButton::clicked, this, &TPaginaDependentes::BtnExcluirDependenteClick);
    connect(BtnSubstituirPeloTitular, &QPushButton::clicked, this, &TPaginaDependentes::BtnSubstituirPeloTitularClick);
    connect(BtnReordenar, &QPushButton::clicked, this, &TPaginaDependentes::btnReordenarClick);
    // Without a selected dependant valor returns an empty QVariant, so the call receives 0 as the
    // person.
    connect(MenuItem4, &QAction::triggered, this,
            [this] { contrato::MostraOSDoDependente(valor(QStringLiteral("idPessoa")).toInt(), this, LsvDependentes); });
    connect(ExportarListaemExcel1, &QAction::triggered, this, &TPaginaDependentes::ExportarListaemExcel1Click);
    connect(LsvDependentes, &QTreeWidget::itemSelectionChanged, this, &TPaginaDependentes::LsvDependentesSelectItem);
    connect(LsvDependentes, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (selecionado())
            BtnAlterarDependenteClick();
    });
    connect(BtnAdicionarAoSeguro, &QPushButton::clicked, this, &TPaginaDependentes::adicionarAoSeguro);
}

TPaginaDependentes::~TPaginaDependentes() = default;

// Turns the Delete key on the dependants list into a click on the delete button. Returning true
// keeps the key from the list's own handling; other events go on to the base class. The handler
// runs even with nothing selected, so it has to check the selection itself.
bool TPaginaDependentes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LsvDependentes && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        BtnExcluirDependenteClick();
        return true;
    }
    return TPaginaContrato::eventFilter(watched, event);
}

contrato::JanelaContrato *TPaginaDependentes::janela() const
{
    return contrato::JanelaDe(this);
}

int TPaginaDependentes::idContratoAtual() const
{
    return membros::ContratoDaJanela(this);
}

// Returns the first selected item, or null when there is none. Callers must test for null before
// using the item.
QTreeWidgetItem *TPaginaDependentes::selecionado() const
{
    const QList<QTreeWidgetItem *> s = LsvDependentes->selectedItems();
    return s.isEmpty() ? nullptr : s.first();
}

// Reads a field of the selected dependant straight from m_qry, going from the item to its stored
// row number and from there to the cell. Any column of the query can be asked for, shown in the
// list or not. The result is an empty QVariant when nothing is selected or no query has run, so
// toInt gives 0 and toString an empty text. After MontaDependentes the selection is gone, so
// values needed later must be copied first.
QVariant TPaginaDependentes::valor(const QString &campo) const
{
    QTreeWidgetItem *it = selecionado();
    if (!it || !m_qry)
        return {};
    const int linha = it->data(0, kColunaDados).toInt();
    return m_qry->cell(linha, m_qry->fieldIndex(campo));
}

// Fills the page for the contract, or just empties the dependants list when the id is zero or
// negative. Each call also ticks the export option again, dropping the user's last choice.
void TPaginaDependentes::Mostra(int idContrato)
{
    if (idContrato > 0)
        MontaDependentes(idContrato);
    else
        LsvDependentes->clear();
    // The date comes from the server, not from the workstation clock. It may be set after the list
    // is filled because a rebuilt list has no selection, so no adhesions have been drawn with the
    // old date; MontaAdesoesCliente uses it once a dependant is selected.
    DataAtual = Local->DataServidor().date();
    chkExportarFalecidos->setChecked(true);
}

// Reloads the dependants and rebuilds the list, the totals and two counters: the living over 75
// and the additional dependants. The selection is lost, so callers that still need the person must
// keep the id themselves.
void TPaginaDependentes::MontaDependentes(int idContrato)
{
    qtdDependestesAcimaIdade = 0;
    Regras.QtdAdic = 0;
    // The left joins keep dependants who have no relationship, individual-person record or
    // superior dependant. The two window counts repeat the contract's totals on every row, which
    // spares a second query. A service counts as in its waiting period while dtCarencia is later
    // than today: one that ends today no longer counts. A missing birth date gives age 0.
    m_qry = db::NovaQuery(
        QStringLiteral(
            "select D.*, P.nmPessoa, P.cdCPF, P.dtNascimento, P.dtFalecimento, P.cdTelefones, P.flAsseguradoG36,"
            "       PF.cdRG, PA.dsParentesco,"
            "       coalesce(extract(year from age(current_date, P.dtNascimento))::integer, 0) as Idade,"
            "       formatarCelular(P.cdFoneSMS) as cdFoneSMSFormatado, formatarCPF(P.cdCPF) as cdCPFFormatado,"
            "       (select count(*) from cntServicoCliente SC where SC.idPessoa = D.idPessoa and SC.idContrato = D.idContrato) as Qtd,"
            "       fnServicosIndividualCliente(D.idPessoa, D.idContrato) as dsServicoDependente,"
            "       SU.nmPessoa as nmPessoaSuperior,"
            "       count(*) filter (where P.dtFalecimento is null) over () as qtDependenteVivo,"
            "       count(*) filter (where P.dtFalecimento is not null) over () as qtDependenteFalecido,"
            "       (select count(*) from cntAdesoesServicoCliente A where A.idPessoa = D.idPessoa and A.idContrato = D.idContrato"
            "          and not A.flExcluido and A.dtCarencia > current_date) as QtdServicoEmCarencia"
            "  from cntDependente D"
            "  join (select X.*, F.flAsseguradoG36 from vwPessoa X left join tbgPessoaFisica F on F.idPessoa = X.idPessoa) P"
            "    on P.idPessoa = D.idPessoa"
            "  left join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa"
            "  left join TbgParentesco PA on PA.idParentesco = D.idParentesco"
            "  left join tbgPessoa SU on SU.idPessoa = D.idDependenteSuperior"
            " where D.idContrato = :id order by D.sqDependente"),
        nullptr, {{QStringLiteral("id"), idContrato}});
    // Holds back repainting while rows are added one by one; it must be switched on again after
    // the loop or the list stays frozen.
    LsvDependentes->setUpdatesEnabled(false);
    LsvDependentes->clear();
    db::Query &q = *m_qry;
    int linha = 0;
    for (q.first(); !q.eof(); q.next(), ++linha) {
        auto t = [&q](const char *c) { return q.fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
        const QString sq = QString::number(q.fieldByName(QStringLiteral("sqDependente")).asInteger());
        const bool falecido = !q.fieldByName(QStringLiteral("dtFalecimento")).value().isNull();
        const bool adicional = q.fieldByName(QStringLiteral("flAdicional")).asBoolean();
        // Passing the list as parent appends the item and gives the list its ownership, so the
        // clear() of the next load deletes it.
        auto *it = new QTreeWidgetItem(LsvDependentes);
        // The link between list and query: valor and the Excel export find the record through this
        // number. It counts query rows from 0 and must advance in step with q.next().
        it->setData(0, kColunaDados, linha);
        // The dependant with sequence number 1 is marked with an asterisk: 1 shows as "1*", 2
        // stays "2".
        it->setText(0, sq == QLatin1String("1") ? QStringLiteral("1*") : sq);
        it->setText(1, t("nmPessoa"));
        it->setText(2, t("dsParentesco"));
        it->setText(3, membros::DataBR(q.fieldByName(QStringLiteral("dtNascimento")).value()));
        it->setText(4, membros::DataBR(q.fieldByName(QStringLiteral("dtFalecimento")).value()));
        it->setText(5, adicional ? QStringLiteral("Sim") : QStringLiteral("Não"));
        it->setText(6, t("cdFoneSMSFormatado"));
        it->setText(7, t("cdCPFFormatado"));
        it->setText(8, t("cdTelefones"));
        it->setText(9, t("nmPessoaSuperior"));
        QFont fonte = it->font(0);
        fonte.setBold(adicional);
        // Red text means at least one service still in its waiting period. It is independent of
        // the bold of additional dependants and the grey of the deceased, so one row can show all
        // three.
        const QColor cor = q.fieldByName(QStringLiteral("QtdServicoEmCarencia")).asInteger() > 0 ? QColor(Qt::red)
                                                                                                : QColor(Qt::black);
        // Tree items keep font and colours per column, so the whole row is styled by going through
        // its columns.
        for (int c = 0; c < LsvDependentes->columnCount(); ++c) {
            it->setFont(c, fonte);
            it->setForeground(c, cor);
            if (falecido)
                it->setBackground(c, QColor(Qt::lightGray));
        }
        // Counts the living from 76 up: age 75 does not count, 76 does, and a deceased person of
        // 80 does not. abreEditor hands the total to the dialog when a dependant is included.
        if (q.fieldByName(QStringLiteral("Idade")).asInteger() > 75 && !falecido)
            ++qtdDependestesAcimaIdade;
        // Deceased additional dependants are counted too. The number holds until
        // VerificaRegrasDependentes replaces the whole of Regras.
        if (adicional)
            ++Regras.QtdAdic;
    }
    LsvDependentes->setUpdatesEnabled(true);
    // With no rows there is no record from which to read the window counts, so the zeros are
    // written out.
    if (q.isEmpty()) {
        lblTotalDependentes->setText(QStringLiteral("TOTAL VIVOS : 0\rTOTAL FALECIDOS: 0"));
    } else {
        // The loop left the cursor past the end; it has to return to a row before the totals can
        // be read. Any row would do, as they all carry the same counts.
        q.first();
        lblTotalDependentes->setText(QStringLiteral("TOTAL VIVOS : ") + q.fieldByName(QStringLiteral("qtDependenteVivo")).asString() +
                                     QStringLiteral("\rTOTAL FALECIDOS: ") +
                                     q.fieldByName(QStringLiteral("qtDependenteFalecido")).asString());
    }
    // Called directly because clearing the list does not reliably signal a selection change. With
    // nothing selected it empties the adhesions, resets their title and disables the alter and
    // delete buttons.
    LsvDependentesSelectItem();
}

// Brings the lower part of the page in line with the selection. The adhesions and title are reset
// first, so the early return for an empty selection leaves nothing of the previous dependant on
// screen.
void TPaginaDependentes::LsvDependentesSelectItem()
{
    lvAdesaoDependente->clear();
    lblTituloAdesaoDependente->setText(QStringLiteral("Adesões do Dependente"));
    contrato::JanelaContrato *j = janela();
    const bool tem = selecionado() != nullptr;
    BtnAlterarDependente->setEnabled(tem);
    BtnExcluirDependente->setEnabled(tem);
    // Unlike the two buttons above, this one does not depend on the selection; its handler checks
    // that. It is disabled when the window shows the contract as not alterable or the last known
    // rules forbid altering dependants. Outside a window only the rules count.
    BtnSubstituirPeloTitular->setEnabled(!(j && j->Mostrado().naoAltera) && !Regras.NaoAlteraDependente);
    if (!tem)
        return;
    lblTituloAdesaoDependente->setText(QStringLiteral("Adesões do Dependente: ") + valor(QStringLiteral("nmPessoa")).toString().trimmed());
    MontaAdesoesCliente(valor(QStringLiteral("idPessoa")).toInt(), lvAdesaoDependente);
}

void TPaginaDependentes::MontaAdesoesCliente(int idPessoa, QTreeWidget *lista)
{
    membros::MontaAdesoesCliente(lista, idContratoAtual(), idPessoa, DataAtual);
}

// Fetches the rules for the current contract and selected person and replaces Regras as a whole,
// including the QtdAdic counted by MontaDependentes. The include and alter handlers call it before
// they test permissions or limits, so that they decide on fresh values.
void TPaginaDependentes::VerificaRegrasDependentes()
{
    const int pessoa = idPessoaSelecionada();
    // Saved before the assignment below overwrites it.
    const bool foraCiclo = Regras.DependenteFalecidoForaCiclo;
    Regras = servicos::VerificaRegrasDependentes(Local->Sessao(), idContratoAtual(), pessoa);
    // Without a selected dependant the last answer stays.
    if (pessoa <= 0)
        Regras.DependenteFalecidoForaCiclo = foraCiclo;
}

// Opens the dialog for including or altering a dependant and waits until it closes. Limits and
// counts are copied from Regras, so the caller must have run VerificaRegrasDependentes first; for
// altering, a dependant must also be selected, since the person is read through valor.
void TPaginaDependentes::abreEditor(bool alterar)
{
    contrato::JanelaContrato *j = janela();
    // Outside a contract window a default-constructed value stands in, so the fields below can be
    // read without testing for a window each time.
    const contrato::ContratoNaJanela mostrado = j ? j->Mostrado() : contrato::ContratoNaJanela{};
    QWidget *janelaWidget = j ? j->Widget() : nullptr;
    TfrmEditaDependente f(janelaWidget ? janelaWidget : this);
    f.idContrato = idContratoAtual();
    f.flPessoaJuridica = mostrado.titularPessoaJuridica;
    f.QtdDep = Regras.QtdDep;
    f.QtdAdic = Regras.QtdAdic;
    f.QtdDepFalecidoCiclo = Regras.QtdDepFalecidoCiclo;
    f.LimiteDep = Regras.LimiteDep;
    f.LimiteAdic = Regras.LimiteAdic;
    f.TitularFalecido = mostrado.titularFalecido;
    f.PodeDesmarcarAdicionalRegra3Grau = Regras.PodeDesmarcarAdicionalRegra3Grau;
    f.PossuiTaxaFunerario = Regras.PossuiTaxaFunerario;
    f.dtAdesao = Regras.dtAdesaoServicoUnico;
    f.Alterar = alterar;
    if (alterar) {
        f.idPessoa = valor(QStringLiteral("idPessoa")).toInt();
        f.DependenteFalecidoForaCiclo = Regras.DependenteFalecidoForaCiclo;
        f.DepAdicional = valor(QStringLiteral("flAdicional")).toBool();
    } else {
        // A new dependant starts as additional once the regular places are used up: with LimiteDep
        // 5, QtdDep 4 gives false and QtdDep 5 gives true.
        f.DepAdicional = Regras.QtdDep >= Regras.LimiteDep;
        f.qtdDependestesAcimaIdade = qtdDependestesAcimaIdade;
        // While including, the dialog refreshes the list through this callback. It captures the
        // page, which outlives the dialog because exec() blocks here.
        f.AtualizaListaDeDependente = [this](int id) { MontaDependentes(id); };
    }
    f.chbFlAdicional->setChecked(f.DepAdicional);
    // The preset can be changed by hand only if the rules allow unlimited dependants or the
    // insertion of dependants; otherwise the box shows the value and stays locked.
    f.chbFlAdicional->setEnabled(Regras.IncluirDepIlimitados || Regras.PodeInserirDependentes);
    if (!alterar) {
        f.chbFlSegurado->setChecked(false);
        f.chbFlSegurado->setEnabled(false);
    }
    // Centres the dialog over the window: for a window 1000 wide and a dialog 600 wide, the left
    // edge lies 200 pixels inside the window.
    if (janelaWidget)
        f.move(janelaWidget->mapToGlobal(QPoint(0, 0)) +
               QPoint((janelaWidget->width() - f.width()) / 2, (janelaWidget->height() - f.height()) / 2));
    f.exec();
    // Runs however the dialog was closed. Rebuilding the list drops the selection and empties the
    // adhesions, so the person's id is taken from the dialog and the adhesions are filled again
    // for it.
    if (alterar) {
        const int pessoa = f.idPessoa;
        MontaDependentes(idContratoAtual());
        MontaAdesoesCliente(pessoa, lvAdesaoDependente);
    }
}

// Checks the permission, then that the contract has services, then the limits, and opens the
// dialog only if all three pass.
void TPaginaDependentes::BtnIncluirDependenteClick()
{
    VerificaRegrasDependentes();
    if (Regras.NaoIncluiDependente)
        return void(Local->MSG_OK(QStringLiteral("Sem permissão para incluir Dependente!")));
    // Without services the user is taken to the contract data page, where there is a window,
    // instead of the dialog.
    if (Regras.qtdServicosCadastrados <= 0) {
        Local->MSG_OK(QStringLiteral("Cadastre o(s) serviço(s) do contrato antes de cadastrar os dependentes."));
        if (contrato::JanelaContrato *j = janela())
            j->MostraPagina(contrato::PaginaJanela::DadosContrato);
        return;
    }
    contrato::JanelaContrato *j = janela();
    const servicos::TRegrasDependentes &r = Regras;
    // Refuses only when both quotas are full and no exception applies. With limits of 5 regular
    // and 2 additional, 5 and 2 are refused, while 5 and 1 pass. Full quotas also pass if
    // dependants are unlimited, if at least one death falls in the cycle (QtdDepFalecidoCiclo 1 or
    // more), or if the holder is deceased.
    if (r.QtdAdic >= r.LimiteAdic && r.QtdDep >= r.LimiteDep && !r.IncluirDepIlimitados && r.QtdDepFalecidoCiclo < 1 &&
        !(j && j->Mostrado().titularFalecido)) {
        Local->MSG_OK(QStringLiteral("Não é possivel incluir dependentes, pois a quantidade já atingiu o limite."));
        BtnIncluirDependente->setFocus();
        return;
    }
    abreEditor(false);
}

// Rules are refreshed and the permission is tested before the selection, so a user without
// permission gets that message even with nothing selected. The double click on the list ends here
// too.
void TPaginaDependentes::BtnAlterarDependenteClick()
{
    VerificaRegrasDependentes();
    if (Regras.NaoAlteraDependente)
        return void(Local->MSG_OK(QStringLiteral("Sem permissão para alterar dependente!")));
    if (!selecionado())
        return void(Local->MSG_OK(QStringLiteral("Você deve primeiro escolher um dependente na lista abaixo."), true));
    abreEditor(true);
}

// Deletes the selected dependant after a chain of refusals: nothing selected, no permission,
// already deceased, or still responsible for coverage beneficiaries. The button and the Delete key
// both lead here, so these checks cannot rely on the button being disabled.
void TPaginaDependentes::BtnExcluirDependenteClick()
{
    NaoExcluiDependente = !Local->TemPermissao(op::ExcluirDependente);
    if (!selecionado())
        return void(Local->MSG_OK(QStringLiteral("Você deve primeiro escolher um dependente na lista abaixo."), true));
    if (NaoExcluiDependente)
        return void(Local->MSG_OK(QStringLiteral("Sem permissão para excluir Dependente!")));
    if (!valor(QStringLiteral("dtFalecimento")).isNull())
        return void(Local->MSG_OK(QStringLiteral("Dependente falecido. Não é possível excluir."), true));
    // This variable hides the namespace of the same name, yet contrato::JanelaContrato below still
    // compiles, because the lookup of a name before :: ignores variables.
    const int contrato = idContratoAtual();
    const int pessoa = valor(QStringLiteral("idPessoa")).toInt();
    // A dependant named as responsible for coverage beneficiaries cannot be deleted; those
    // beneficiaries must be removed first. The last argument, 0, is the default result.
    if (db::Volte(QStringLiteral("select count(*) as n from cntDependenteCobertura where idContrato = :c and idPessoaResponsavel = :p"),
                  QStringLiteral("n"), {{QStringLiteral("c"), contrato}, {QStringLiteral("p"), pessoa}}, 0)
            .toInt() > 0)
        return void(Local->MSG_OK(QStringLiteral("O Dependente Selecionado tem beneficiários definido como Segurado!\r"
                                                 "Remova Todos os beneficiarios ligado ao dependente antes de remover o mesmo. ")));
    if (Local->MSG_SIM_NAO(QStringLiteral("Você deseja realmente excluir esse dependente?")) != mrYes)
        return;
    // Name, description and insured mark are read while the row is still selected and m_qry still
    // holds it.
    const QString nome = valor(QStringLiteral("nmPessoa")).toString().trimmed();
    const QString descricao = nome + QStringLiteral(" | Parentesco: ") + valor(QStringLiteral("dsParentesco")).toString().trimmed() +
                              QStringLiteral(" | Nascimento: ") + membros::DataBR(valor(QStringLiteral("dtNascimento")));
    const bool g36 = valor(QStringLiteral("flAsseguradoG36")).toBool();
    contrato::JanelaContrato *j = janela();
    // Outside a window the events are recorded with reason 0 and the current contract id.
    const int motivo = j ? j->Mostrado().idMotivoCancelamento : 0;
    const int chave = j ? j->Mostrado().idContrato : contrato;
    // The deletion, the insured mark, the renumbering and the events stand or fall together.
    {
        TAcao::Executa([&](TAcao &a) {
            a.proc(QStringLiteral("SPDcntDependente"), {{QStringLiteral("idContrato"), contrato},
                                                        {QStringLiteral("idPessoa"), pessoa},
                                                        {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            // Only a person who carries the insured mark has it cleared, with an event of its own
            // besides the deletion event.
            if (g36) {
                a.proc(QStringLiteral("SPUtbgPessoaFisica_Assegurado"),
                       {{QStringLiteral("idPessoa"), pessoa},
                        {QStringLiteral("flAssegurado"), false},
                        {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                membros::EventoAlteracao(chave, QStringLiteral("REMOÇÃO SEGURADO G36: ") + nome);
            }
            // Runs after the deletion, so that the renumbering works on the dependants that
            // remain.
            a.proc(QStringLiteral("SPUcntDependente_Reordena"),
                   {{QStringLiteral("idContrato"), contrato}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            membros::EventoAlteracao(chave, QStringLiteral("Exclusão do Dependente: ") + descricao, motivo);
        });
    }
    MontaDependentes(contrato);
}

// Renumbers the contract's dependants in the database and reloads the list only if that succeeded,
// so after a failure the list and its selection stay as they were.
void TPaginaDependentes::btnReordenarClick()
{
    contrato::JanelaContrato *j = janela();
    const int contrato = j ? j->Mostrado().idContrato : idContratoAtual();
    const bool reordenados = ExecutaAcaoDetalhe([contrato](TAcao &a) {
        a.proc(QStringLiteral("SPUcntDependente_Reordena"),
               {{QStringLiteral("idContrato"), contrato}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
    if (reordenados)
        MontaDependentes(contrato);
}

// Makes the selected dependant the contract's holder. The permission is asked for again here
// instead of relying on the last rules check, and the answer is kept in Regras, where
// LsvDependentesSelectItem reads it for the button. The holder must be an individual, and the
// dependant must be alive and have birth date, RG, valid CPF and address.
void TPaginaDependentes::BtnSubstituirPeloTitularClick()
{
    contrato::JanelaContrato *j = janela();
    Regras.NaoAlteraDependente = !Local->TemPermissao(op::AlterarDependente);
    if (Regras.NaoAlteraDependente || (j && j->Mostrado().naoAltera))
        return void(Local->MSG_OK(QStringLiteral("Sem Permissão para Substituir um Dependente pelo Titular!")));
    // Also refuses when there is no window, so from here on j can be used without a test.
    if (!j || !j->ValorListado(QStringLiteral("flPessoaFisica")).toBool())
        return void(Local->MSG_OK(QStringLiteral("Só é possível fazer a substituição se o titular for PESSOA FÍSICA!"), true));
    if (!selecionado())
        return void(Local->MSG_OK(QStringLiteral("Você deve primeiro escolher um dependente na lista."), true));
    const QString cpf = valor(QStringLiteral("cdCPF")).toString().trimmed();
    if (!valor(QStringLiteral("dtFalecimento")).isNull())
        return void(Local->MSG_OK(QStringLiteral("Dependente falecido. Não é possível substituir."), true));
    if (valor(QStringLiteral("dtNascimento")).isNull())
        return void(Local->MSG_OK(QStringLiteral("Dependente Sem Data de Nascimento. Não é possível substituir."), true));
    if (valor(QStringLiteral("cdRG")).toString().trimmed().isEmpty())
        return void(Local->MSG_OK(QStringLiteral("Dependente sem RG. Não é possível substituir."), true));
    // Eleven zeros are refused explicitly, because the check digits computed from zeros are zeros
    // too and the arithmetic alone would accept them.
    if (cpf.isEmpty() || !util::ValidaCPF(cpf) || cpf == QLatin1String("00000000000"))
        return void(Local->MSG_OK(QStringLiteral("Dependente sem CPF. Não é possível substituir."), true));
    if (valor(QStringLiteral("idLogradouroReside")).isNull())
        return void(Local->MSG_OK(QStringLiteral("Cadastre o endereço do dependente antes de substituir ele pelo titular.")));
    const QString nome = valor(QStringLiteral("nmPessoa")).toString().trimmed();
    const contrato::ContratoNaJanela mostrado = j->Mostrado();
    const QString titular = mostrado.nmPessoaFisica;
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja substituir o dependente ") + nome.toUpper() + QStringLiteral("\rpelo titular ") +
                           titular.toUpper() + QStringLiteral("?")) != mrYes)
        return;
    // The ids are fixed before the procedures run: the present holder from the window's listed
    // record, the future one from the selected row.
    const int contrato = idContratoAtual();
    const int idTitular = j->ValorListado(QStringLiteral("idPessoa")).toInt();
    const int idDependente = valor(QStringLiteral("idPessoa")).toInt();
    {
        TAcao::Executa([&](TAcao &a) {
            a.proc(QStringLiteral("SPNUSubstituiDependente2"),
                   {{QStringLiteral("idContrato"), contrato},
                    {QStringLiteral("idTitular"), idTitular},
                    {QStringLiteral("idDependente"), idDependente},
                    {QStringLiteral("nmLoginConectado"), Local->nmLogin},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            // In the history the roles are seen after the exchange: the present holder is recorded
            // as the old one and the dependant as the new one.
            a.proc(QStringLiteral("SPIcntHistoricoSubstituicao"),
                   {{QStringLiteral("idContrato"), contrato},
                    {QStringLiteral("idTitularAntigo"), idTitular},
                    {QStringLiteral("idTitularNovo"), idDependente},
                    {QStringLiteral("dsMotivo"), QString()},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            membros::EventoAlteracao(mostrado.idContrato, QStringLiteral("Substituição do Dependente: ") + nome.toUpper() +
                                                              QStringLiteral(" Pelo novo Dependente: ") + titular,
                                     mostrado.idMotivoCancelamento);
        });
    }
    // The window is reloaded as well as the list, since the holder it displays has changed.
    j->RecarregaContrato();
    MontaDependentes(contrato);
    Local->MSG_OK(QStringLiteral("Lembre-se de reajustar algumas informações do novo Dependente, como: Data de Inclusão e Carência.\r"
                                 "Altere também o PARENTESCO de todos os dependentes, se for necessário."));
}

// Writes the listed dependants to a worksheet: contract data in rows 1 to 4, column titles in row
// 7, dependants from row 8 on. The wait message is closed on success and on failure alike, so it
// does not stay on screen.
void TPaginaDependentes::ExportarListaemExcel1Click()
{
    if (LsvDependentes->topLevelItemCount() == 0)
        return void(Local->MSG_OK(QStringLiteral("Não Há Dependentes para ser Mostrados"), true));
    Local->MSG_Carregando(QStringLiteral("Gerando Excel. Aguarde..."));
    try {
        office::PastaDeTrabalho pasta;
        office::Planilha *p = pasta.adicionaPlanilha(QStringLiteral("Dependentes"));
        p->setTamanhoPapel(9);
        const QColor branco(Qt::white);
        const QColor fundo = Local->CorSistema.isValid() ? Local->CorSistema : office::corDoWindows(0x800000);
        contrato::JanelaContrato *j = janela();
        // Reads a field of the contract from the window; without one the value is empty and the
        // heading shows its label alone.
        auto campo = [j](const char *c) { return j ? j->ValorListado(QString::fromLatin1(c)) : QVariant(); };
        office::AddCabecalhoExcel(1, 1, QStringLiteral("Nº Contrato: ") + campo("cdContrato").toString().trimmed(), p, branco,
                                  fundo, false, 11, true, false);
        office::AddCabecalhoExcel(2, 1, QStringLiteral("Titular: ") + campo("nmPessoa").toString().trimmed(), p, branco, fundo,
                                  false, 11, true, false);
        office::AddCabecalhoExcel(3, 1, QStringLiteral("CPF/CNPJ: ") + campo("cdCPFCNPJ").toString().trimmed(), p, branco,
                                  fundo, false, 11, true, false);
        office::AddCabecalhoExcel(4, 1, QStringLiteral("Data de Adesão: ") + membros::DataBR(campo("dtNovaAdesao")), p, branco,
                                  fundo, false, 11, true, true);
        const QStringList titulos = {QStringLiteral("Nome do Dependente"), QStringLiteral("Parentesco/Vinculo "),
                                     QStringLiteral("Data de Nascimento"), QStringLiteral("Data de Inclusão"),
                                     QStringLiteral("CPF"), QStringLiteral("Dependente Superior")};
        for (int c = 0; c < titulos.size(); ++c)
            office::AddCabecalhoExcel(7, c + 1, titulos[c], p, branco, fundo, false, 10, true, false);
        int linha = 8;
        // m_qry is set here: the list has items, and only MontaDependentes adds them, after
        // creating the query.
        db::Query &q = *m_qry;
        for (int i = 0; i < LsvDependentes->topLevelItemCount(); ++i) {
            // The cells are taken from the query row and not from the texts in the list, which
            // gives access to dtInclusao, a field without a list column, and to the CPF without
            // formatting.
            const int r = LsvDependentes->topLevelItem(i)->data(0, kColunaDados).toInt();
            auto cel = [&q, r](const char *c) { return q.cell(r, q.fieldIndex(QString::fromLatin1(c))); };
            if (chkExportarFalecidos->isChecked() && !cel("dtFalecimento").isNull())
                continue;
            office::AddConteudoExcel(linha, 1, cel("nmPessoa").toString().trimmed(), false, p, false, false);
            office::AddConteudoExcel(linha, 2, cel("dsParentesco").toString().trimmed(), false, p, false, false);
            office::AddConteudoExcel(linha, 3, membros::DataBR(cel("dtNascimento")), false, p, true, false);
            office::AddConteudoExcel(linha, 4, membros::DataBR(cel("dtInclusao")), false, p, true, false);
            office::AddConteudoExcel(linha, 5, cel("cdCPF").toString().trimmed(), false, p, false, false);
            office::AddConteudoExcel(linha, 6, cel("nmPessoaSuperior").toString().trimmed(), false, p, false, false);
            // Advances only for dependants actually written, so hidden ones leave no gap: if the
            // second of three is deceased and skipped, the first goes to row 8 and the third to
            // row 9.
            ++linha;
        }
        // Every column in Tahoma, left aligned.
        for (int l = 1; l <= p->linhas(); ++l)
            for (int c = 1; c <= p->colunas(); ++c)
                if (p->celula(l, c))
                    p->alteraEstilo(l, c, [](office::EstiloCelula &e) {
                        e.fonte = QStringLiteral("Tahoma");
                        e.alinhamento = office::EstiloCelula::Esquerda;
                    });
        // Comes after the texts and the font are in place, since both affect the width a column
        // needs.
        p->autoAjustarColunas();
        Local->CarregandoFechar();
        Local->AbreExcel(pasta, ArquivoExportacao);
    } catch (const std::exception &) {
        Local->CarregandoFechar();
        Local->MSG_OK(QStringLiteral("erro Ao Gerar O excel"), true);
    }
}
