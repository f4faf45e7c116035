/*
 * Lets the user pick the services to add to a contract, then gather the adhesion terms of one
 * service or add an adhesion for the holder. Each dialog is built in its constructor and filled in
 * FormShow from fields such as idContrato, MigracaoPlano and flTemCarencia, so these have to be
 * set before it is shown. The queries here only read: confirming checks the input and closes with
 * 1, cancelling closes with 2, and the answers stay in the form, through Marcados and Resultado or
 * in its fields. Dates travel as dd/MM/yyyy text in masked fields and are parsed again at each
 * use. The chooser's sort column and direction are shared by its instances.
 */
#include "contracts/servicos/frmEscolherServicos.h"

#include "contracts/tipos/Carencias.h"
#include "core/Local.h"
#include "core/Seletor.h"
#include "core/Telas.h"
#include "core/frmMontaListBox.h"
#include "core/ui/Listas.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/util/Validadores.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/PecasDialogo.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The confirm and cancel row of these dialogs, on the right; no button takes Enter by default.
TLinhaDeBotoes *botoesSemPadrao(QWidget *dono, std::initializer_list<BotaoDaLinha> botoes)
{
    auto *b = new TLinhaDeBotoes(dono, botoes);
    b->insertStretch(0);
    // Push buttons inside a QDialog are auto-default, so without this Enter in a date field or in
    // the services list could click one of them instead of reaching the field or FormKeyDown.
    for (int i = 0; i < b->Quantidade(); ++i)
        (*b)[i]->setAutoDefault(false);
    return b;
}

// The seller: through the employee registry when this program has it, else from a plain list of the
// payroll's employees.
int EscolheFuncionario(QWidget *origem)
{
    // The registry form may not be part of the running program, so its presence is tested by class
    // name before it is opened.
    if (Telas::existe(QStringLiteral("TfrmCadFuncionario")))
        return AbreSeletor(QStringLiteral("TfrmCadFuncionario"), origem, true);
    auto *f = new TfrmMontaListBox;
    // The form may be destroyed while it is being shown, and the guarded pointer turns null in
    // that case, which the test after MostraForm relies on.
    QPointer<TfrmMontaListBox> guarda(f);
    f->lblTitulo->setText(QStringLiteral("SELECIONE O FUNCIONÁRIO"));
    f->flFilterQry = true;
    f->CampoChave = QStringLiteral("idFuncionario");
    f->CampoString = QStringLiteral("nmFuncionario");
    f->qryDados.setSQL(QStringLiteral("select idFuncionario, trim(nmFuncionario) as nmFuncionario from dbFolha.folFuncionario"
                                      " where trim(coalesce(nmFuncionario, '')) <> '' order by nmFuncionario"));
    ui::MontaListBox(f->CampoChave, f->CampoString, f->lsbLista, &f->qryDados, false);
    // A result other than 1 counts as no choice and gives 0, which the seller button takes as
    // "keep the present seller".
    if (Local->MostraForm(f, true) != 1 || !guarda)
        return 0;
    // The id is read from the query's current row, not from the list box, so the query has to stay
    // on the chosen row until here.
    return guarda->qryDados.fieldByName(QStringLiteral("idFuncionario")).asInteger();
}

// The chooser's sort, kept for every chooser while the program runs: a click on the column sorted last
// reverses the direction, a click on another keeps it.
int s_colunaOrdemServicos = 0;
// Column 0 ascending is how the list arrives, ordered by name, so the very first click on the
// description column already turns it to descending.
bool s_ordemServicosAscendente = true;

// Turns a money cell back into a number for sorting: "R$ 1.234,56" loses the prefix, the thousands
// point and the spaces (plain or non-breaking), giving "1234,56", and the comma then becomes a
// point, giving 1234.56. The points must go before the comma is replaced, or the decimal point
// would be removed too. Text that is not a number counts as 0.
double valorDaColunaServicos(QString t)
{
    t.remove(QStringLiteral("R$")).remove(QLatin1Char('.')).remove(QLatin1Char(' ')).remove(QChar(0xA0));
    return t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

} // namespace

namespace {

QString simNaoEscolha(bool b) { return b ? QStringLiteral("Sim") : QStringLiteral("Não"); }
QString moedaServico(const util::Dinheiro &d) { return QStringLiteral("R$ ") + d.formatado(); }
// Gives an invalid QDate for a half-filled mask or an impossible day such as 31/02/2024, so
// callers test isValid() before using it.
QDate dataDigitadaServico(const QString &t) { return QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy")); }

} // namespace

TfrmEscolherServicos::TfrmEscolherServicos(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmEscolherServicos"), QStringLiteral("Escolher Servicos"), {1000, 500});
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Exibir somente serviços da empresa:"), this));
    CmbEmpresa = new QComboBox(this);
    CmbEmpresa->setObjectName(QStringLiteral("CmbEmpresa"));
    h->addWidget(CmbEmpresa, 1);
    v->addLayout(h);
    v->addWidget(new QLabel(QStringLiteral("Selecione na lista abaixo os serviços desejados:"), this));
    lsvServicos = new QTreeWidget(this);
    lsvServicos->setObjectName(QStringLiteral("lsvServicos"));
    lsvServicos->setRootIsDecorated(false);
    lsvServicos->setHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("Vl. Atual"), QStringLiteral("Vl. Antigo"),
                                  QStringLiteral("Vl. Novo"), QStringLiteral("Vl. Migra"), QStringLiteral("Único"),
                                  QStringLiteral("Carência"), QStringLiteral("Por Depend."), QStringLiteral("Taxa Temp."),
                                  QStringLiteral("Funer."), QStringLiteral("Perm. Taxa"), QStringLiteral("Seguro"),
                                  QStringLiteral("Indiv."), QStringLiteral("Permite Desconto")});
    v->addWidget(lsvServicos, 1);
    lblMigracao = new QLabel(QStringLiteral("Quando o novo serviço tiver taxa de adesão para atualização, a taxa será gerada automaticamente."), this);
    // Stays hidden until FormShow, since MigracaoPlano is not known yet while the form is being
    // built.
    lblMigracao->setVisible(false);
    v->addWidget(lblMigracao);
    v->addLayout(botoesSemPadrao(this, {{QStringLiteral("btnConfirma"), QStringLiteral("&Confirmar"), 0, &btnConfirma,
                                         [this] { btnConfirmaClick(); }},
                                        {QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"), 0, &btnCancelar,
                                         [this] { Fecha(2); }}}));
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, which
    // is why FormShow calls MontaServicos itself.
    connect(CmbEmpresa, qOverload<int>(&QComboBox::activated), this, [this](int) { MontaServicos(); });
    lsvServicos->header()->setSectionsClickable(true);
    connect(lsvServicos->header(), &QHeaderView::sectionClicked, this, &TfrmEscolherServicos::lsvServicosColumnClick);
    // Checked rows are drawn bold and red.
    connect(lsvServicos, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *it, int col) {
        // The check box lives in column 0, so changes to other columns say nothing about the row
        // being checked.
        if (col != 0)
            return;
        const bool marcado = it->checkState(0) == Qt::Checked;
        // Setting the font and colour changes the item again and would re-enter this handler
        // through itemChanged, so the tree's signals are held while the row is painted.
        const QSignalBlocker bl(lsvServicos);
        for (int c = 0; c < lsvServicos->columnCount(); ++c) {
            QFont f = it->font(c);
            f.setBold(marcado);
            it->setFont(c, f);
            it->setForeground(c, marcado ? QColor(Qt::red) : QColor(Qt::black));
        }
    });
}

void TfrmEscolherServicos::FormShow()
{
    TfrmSimples::FormShow();
    // Showing the form again refills the box, and without the clear the companies would be listed
    // twice.
    CmbEmpresa->clear();
    auto q = db::NovaQuery(QStringLiteral("select E.idEmpresa, E.nmRazaoSocial from segVisibilidadeEmpresa V"
                                          "  join tbgEmpresa E on E.idEmpresa = V.idEmpresa"
                                          " where V.idUsuario = :u and not coalesce(E.flDesativado, false)"
                                          " order by E.nmRazaoSocial"),
                           nullptr, {{QStringLiteral("u"), Local->idUsuario}});
    if (q->isEmpty()) {
        // This entry carries 0, as "all companies" does; MontaServicos tells them apart by the
        // number of entries.
        CmbEmpresa->addItem(QStringLiteral("Nenhuma empresa cadastrada para seu usuário. Contacte a Qor."), 0);
        CmbEmpresa->setStyleSheet(QStringLiteral("color: red"));
    } else {
        // With a single company there is no "all" entry, so that company is at index 0 and is
        // selected straight away.
        if (q->recordCount() > 1)
            CmbEmpresa->addItem(QStringLiteral("-- TODAS AS EMPRESAS --"), 0);
        for (q->first(); !q->eof(); q->next())
            CmbEmpresa->addItem(q->fieldByName(QStringLiteral("nmRazaoSocial")).asString().trimmed(),
                                q->fieldByName(QStringLiteral("idEmpresa")).asInteger());
    }
    CmbEmpresa->setCurrentIndex(0);
    MontaServicos();
    lblMigracao->setVisible(MigracaoPlano);
    lsvServicos->setFocus();
}

void TfrmEscolherServicos::MontaServicos()
{
    // The value 0 means "all companies" when the box has more entries, but "no company" when it is
    // the only one, and then the list stays empty without asking for services. With one visible
    // company of id 7 the box has one entry worth 7, so the services are fetched for 7.
    m_servicos = CmbEmpresa->count() == 0 || (CmbEmpresa->currentData().toInt() == 0 && CmbEmpresa->count() == 1)
                     ? QList<servicos::TServico>{}
                     : servicos::ServicosDisponiveis(Local->idUsuario, CmbEmpresa->currentData().toInt(), MigracaoPlano,
                                                     idServicoAntigo);
    // Filling the cells would fire itemChanged for each one and run the repainting handler on
    // half-built rows.
    const QSignalBlocker bl(lsvServicos);
    // The rows are rebuilt from scratch, so changing the company drops the checks made so far.
    lsvServicos->clear();
    for (int i = 0; i < m_servicos.size(); ++i) {
        const servicos::TServico &s = m_servicos[i];
        auto *it = new QTreeWidgetItem(lsvServicos);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
        it->setData(0, Qt::UserRole, s.idServico);
        // The position in m_servicos travels with the row, so Marcados finds the right service
        // even after sorting has moved the rows. It holds only until m_servicos is fetched again,
        // which is why list and rows are rebuilt together.
        it->setData(1, Qt::UserRole, i);
        it->setText(0, s.dsServico);
        it->setText(1, moedaServico(s.vlServico));
        it->setText(2, moedaServico(s.vlServicoAntigo));
        it->setText(3, moedaServico(s.vlServicoNovo));
        // This value is shown without the "R$ " of the other money columns; valorDaColunaServicos
        // reads both forms.
        it->setText(4, s.vlMigracao.formatado());
        it->setText(5, simNaoEscolha(s.flUnico));
        it->setText(6, simNaoEscolha(s.flTemCarencia));
        it->setText(7, simNaoEscolha(s.flPorDependente));
        it->setText(8, simNaoEscolha(s.flTaxaTemporaria));
        it->setText(9, simNaoEscolha(s.flTaxaDoFunerario));
        it->setText(10, simNaoEscolha(s.flPermiteTaxaPra6));
        it->setText(11, simNaoEscolha(s.flSeguro));
        it->setText(12, simNaoEscolha(s.flCobrancaIndividual));
        it->setText(13, simNaoEscolha(s.flPermiteDesconto));
    }
}

void TfrmEscolherServicos::lsvServicosColumnClick(int coluna)
{
    // The direction turns only on a repeated click. After column 1 descending, a click on column 3
    // sorts it descending too, and a second click on 3 makes it ascending.
    if (coluna == s_colunaOrdemServicos)
        s_ordemServicosAscendente = !s_ordemServicosAscendente;
    s_colunaOrdemServicos = coluna;
    // Columns 1 to 4 hold money and must compare as numbers: as text, "R$ 1.000,00" would come
    // before "R$ 90,00". The others compare as text without regard to case, so "Não" sorts before
    // "Sim". If the columns are reordered, this range has to follow.
    const bool numerica = coluna >= 1 && coluna <= 4;
    const bool asc = s_ordemServicosAscendente;
    QList<QTreeWidgetItem *> itens;
    const QSignalBlocker bl(lsvServicos);
    // Taking an item hands its ownership to this list until addTopLevelItems gives it back to the
    // tree, so there must be no return in between. The items are moved, not rebuilt, and keep
    // their checks, colours and stored index.
    while (lsvServicos->topLevelItemCount() > 0)
        itens << lsvServicos->takeTopLevelItem(0);
    std::stable_sort(itens.begin(), itens.end(), [&](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        const int c = numerica ? (valorDaColunaServicos(a->text(coluna)) < valorDaColunaServicos(b->text(coluna)) ? -1
                                  : valorDaColunaServicos(b->text(coluna)) < valorDaColunaServicos(a->text(coluna)) ? 1 : 0)
                               : QString::compare(a->text(coluna), b->text(coluna), Qt::CaseInsensitive);
        // Descending asks for c > 0 rather than the negation of c < 0: equal rows must compare
        // false both ways, or the ordering would be invalid for std::stable_sort. It also leaves
        // equal rows in their previous order.
        return asc ? c < 0 : c > 0;
    });
    lsvServicos->addTopLevelItems(itens);
}

// Goes by the rows as displayed, so after a sort the services come in the sorted order, not in
// that of m_servicos.
QList<servicos::TServico> TfrmEscolherServicos::Marcados() const
{
    QList<servicos::TServico> r;
    for (int i = 0; i < lsvServicos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lsvServicos->topLevelItem(i);
        if (it->checkState(0) == Qt::Checked)
            r << m_servicos.value(it->data(1, Qt::UserRole).toInt());
    }
    return r;
}

void TfrmEscolherServicos::btnConfirmaClick()
{
    const QList<servicos::TServico> m = Marcados();
    // The counts are set before the refusal is tested, so they hold values after a refused attempt
    // as well; only the closing result 1 tells that the choice was accepted.
    QtdSelecionados = m.size();
    QtdUnicoEscolhido = 0;
    for (const servicos::TServico &s : m)
        if (s.flUnico) {
            ++QtdUnicoEscolhido;
            // With several single plans checked, the last one in display order gives the value;
            // with none, vlTaxaMigracao keeps what it had.
            vlTaxaMigracao = s.vlMigracao;
        }
    // The rules are judged over the whole set of checked services, together with what the contract
    // already holds, which is looked up afresh on each attempt.
    const QString recusa = servicos::RecusaEscolha(m, planoAEconomico, servicos::ContratoTemUnicoComTaxa6(idContrato));
    if (!recusa.isEmpty()) {
        Local->MSG_OK(recusa, true);
        lsvServicos->setFocus();
        // The dialog stays open with the checks intact, so the user can correct the choice and
        // confirm again.
        return;
    }
    Fecha(1);
}

void TfrmEscolherServicos::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    // Enter confirms only while the list has the focus, so pressing it on the company box does not
    // close the dialog. Key is set to 0 to mark the key as used.
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && lsvServicos->hasFocus()) {
        Key = 0;
        btnConfirmaClick();
    }
}

// ---------------------------------------------------------------- waiting period of one service

TfrmCarenciaDoServico::TfrmCarenciaDoServico(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmCarenciaDoServico"), QStringLiteral("Carência/Adesão do Serviço"));
    LblServico = new QLabel(this);
    LblServico->setObjectName(QStringLiteral("LblServico"));
    v->addWidget(LblServico);
    auto linha = [this](const char *nome) {
        return Nomeado<QLineEdit>(this, nome);
    };
    pnlAdesao = new QWidget(this);
    auto *fa = new QFormLayout(pnlAdesao);
    EdtDtAdesao = linha("EdtDtAdesao");
    // The mask only forces digits into place and lets 31/02/2024 through, so the calendar check is
    // left to btnConfirmarClick.
    EdtDtAdesao->setInputMask(QStringLiteral("99/99/9999;_"));
    EdtDtCarencia = linha("EdtDtCarencia");
    EdtDtCarencia->setInputMask(QStringLiteral("99/99/9999;_"));
    chkNaoComissiona = new QCheckBox(QStringLiteral("Não Comissionar"), this);
    chkNaoComissiona->setObjectName(QStringLiteral("chkNaoComissiona"));
    fa->addRow(QStringLiteral("Adesão:"), EdtDtAdesao);
    fa->addRow(QStringLiteral("Carência:"), EdtDtCarencia);
    fa->addRow(QString(), chkNaoComissiona);
    clbClientes = new QListWidget(this);
    clbClientes->setObjectName(QStringLiteral("clbClientes"));
    chkMarcarTodos = new QCheckBox(QStringLiteral("Marcar / Desmarcar Todos"), this);
    chkMarcarTodos->setObjectName(QStringLiteral("chkMarcarTodos"));
    fa->addRow(QStringLiteral("Clientes:"), clbClientes);
    fa->addRow(QString(), chkMarcarTodos);
    v->addWidget(pnlAdesao);
    pnlReferencia = new QWidget(this);
    auto *fr = new QFormLayout(pnlReferencia);
    EdtIni = linha("EdtIni");
    EdtIni->setInputMask(QStringLiteral("99/9999;_"));
    EdtFim = linha("EdtFim");
    EdtFim->setInputMask(QStringLiteral("99/9999;_"));
    fr->addRow(QStringLiteral("Referência Inicial:"), EdtIni);
    fr->addRow(QStringLiteral("Referência Final:"), EdtFim);
    fr->addRow(new QLabel(QStringLiteral("Se a Referência Inicial digitada for menor que a Adesão do Contrato será usada a Adesão ao invés da Referência Inicial"), pnlReferencia));
    v->addWidget(pnlReferencia);
    pnlVendedor = new QWidget(this);
    auto *hv = new QHBoxLayout(pnlVendedor);
    hv->addWidget(new QLabel(QStringLiteral("Funcionário Vendedor da Taxa"), pnlVendedor));
    edtFuncionarioPlano = linha("edtFuncionarioPlano");
    // The name is for display only; the seller changes through the button, which keeps
    // idFuncionarioPlano and the text in step.
    edtFuncionarioPlano->setReadOnly(true);
    btnFuncionario = new QPushButton(QStringLiteral("..."), pnlVendedor);
    btnFuncionario->setObjectName(QStringLiteral("btnFuncionario"));
    hv->addWidget(edtFuncionarioPlano, 1);
    hv->addWidget(btnFuncionario);
    v->addWidget(pnlVendedor);
    v->addLayout(botoesSemPadrao(this, {{QStringLiteral("btnConfirmar"), QStringLiteral("Confirmar"), 0, &btnConfirmar,
                                         [this] { btnConfirmarClick(); }},
                                        {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar,
                                         [this] { Fecha(2); }}}));
    connect(EdtDtAdesao, &QLineEdit::editingFinished, this, &TfrmCarenciaDoServico::EdtDtAdesaoExit);
    connect(chkNaoComissiona, &QCheckBox::clicked, this, &TfrmCarenciaDoServico::chkNaoComissionaClick);
    // Uses clicked, which fires on the user's action only, and sets every row to the state of the
    // box, overriding single choices made before.
    connect(chkMarcarTodos, &QCheckBox::clicked, this, [this](bool m) {
        for (int i = 0; i < clbClientes->count(); ++i)
            clbClientes->item(i)->setCheckState(m ? Qt::Checked : Qt::Unchecked);
    });
    connect(btnFuncionario, &QPushButton::clicked, this, [this] {
        const int id = EscolheFuncionario(this);
        // A cancelled choice returns 0 and leaves the seller and the name as they were.
        if (id > 0) {
            idFuncionarioPlano = id;
            // The selector returns just the id, so the name to display is fetched separately.
            edtFuncionarioPlano->setText(db::Volte(QStringLiteral("select nmFuncionario from dbFolha.folFuncionario where idFuncionario = :id"),
                                                   QStringLiteral("nmFuncionario"), {{QStringLiteral("id"), id}})
                                             .toString()
                                             .trimmed());
        }
    });
}

void TfrmCarenciaDoServico::FormShow()
{
    TfrmSimples::FormShow();
    // The panels are independent: a service may ask for adhesion data, for reference months, or
    // for both, and btnConfirmarClick and Resultado follow the same flags.
    pnlAdesao->setVisible(flTemCarencia);
    pnlReferencia->setVisible(flReferencia);
    pnlVendedor->setVisible(comVendedor);
    if (flReferencia) {
        EdtIni->setFocus();
        if (Inicio.isValid())
            EdtIni->setText(Inicio.toString(QStringLiteral("MM/yyyy")));
        const QDate fim = db::Volte(QStringLiteral("select vlData from cntParametro where idParametro = 3"), QStringLiteral("vlData"))
                              .toDate();
        // Without a valid date in the parameter the final month stays blank, and the user has to
        // type it before confirming.
        if (fim.isValid())
            EdtFim->setText(fim.toString(QStringLiteral("MM/yyyy")));
    }
    if (flTemCarencia) {
        // The server's date is used for the rules by age, so a wrong clock on the workstation does
        // not change them.
        m_clientes = servicos::ClientesDoContrato(idContrato, idServicoAdicionar, Local->DataServidor().date());
        clbClientes->clear();
        // Rows are added in the order of m_clientes and are not sorted, because Resultado uses the
        // row number as the index into that list.
        for (const servicos::TClienteContrato &c : m_clientes) {
            auto *it = new QListWidgetItem(c.nomeExibido(), clbClientes);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            // An explicit state is needed for the check box to appear at all. Nobody is checked
            // beforehand, so the user has to name who joins.
            it->setCheckState(Qt::Unchecked);
            it->setData(Qt::UserRole, c.idPessoa);
        }
        if (Adesao.isValid())
            EdtDtAdesao->setText(Adesao.toString(QStringLiteral("dd/MM/yyyy")));
        // setText does not emit editingFinished, so the waiting date for the proposed adhesion is
        // worked out by calling the handler directly.
        EdtDtAdesaoExit();
    }
    // Runs after the panels are shown or hidden, so the window shrinks to those in use.
    adjustSize();
}

// Writes the 90-day proposal over whatever the waiting field held: an adhesion of 10/01/2024 gives
// 09/04/2024. An invalid adhesion leaves the field alone, and the error is reported on confirming.
void TfrmCarenciaDoServico::EdtDtAdesaoExit()
{
    const QDate a = dataDigitadaServico(EdtDtAdesao->text());
    if (a.isValid())
        EdtDtCarencia->setText(servicos::CarenciaProposta(a).toString(QStringLiteral("dd/MM/yyyy")));
}

// Ticked, the waiting period ends on the adhesion date itself; unticked, it goes to three calendar
// months. For an adhesion of 10/01/2024 that is 10/01/2024 or 10/04/2024, the latter not the same
// as the 90 days proposed on leaving the adhesion field.
void TfrmCarenciaDoServico::chkNaoComissionaClick()
{
    const QDate a = dataDigitadaServico(EdtDtAdesao->text());
    if (!a.isValid())
        return;
    EdtDtCarencia->setText((chkNaoComissiona->isChecked() ? a : servicos::CarenciaPropostaComissionada(a))
                               .toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmCarenciaDoServico::btnConfirmarClick()
{
    // Returns void, so each check can show its message, move the focus and leave the method in one
    // statement. The first failure stops the checks.
    auto recusa = [this](const QString &m, QWidget *campo) {
        Local->MSG_OK(m, true);
        campo->setFocus();
    };
    if (flReferencia) {
        // A month is checked by putting day 01 in front: "03/2024" becomes 01/03/2024 and passes,
        // while "13/2024" or a blank field fails.
        if (!QDate::fromString(QStringLiteral("01/") + EdtIni->text().trimmed(), QStringLiteral("dd/MM/yyyy")).isValid())
            return recusa(QStringLiteral("A Data inicial é inválida!"), EdtIni);
        if (!QDate::fromString(QStringLiteral("01/") + EdtFim->text().trimmed(), QStringLiteral("dd/MM/yyyy")).isValid())
            return recusa(QStringLiteral("A Data final é inválida!"), EdtFim);
    }
    if (flTemCarencia) {
        if (!dataDigitadaServico(EdtDtAdesao->text()).isValid())
            return recusa(QStringLiteral("A data de Adesão digitada é inválida!"), EdtDtAdesao);
        if (!dataDigitadaServico(EdtDtCarencia->text()).isValid())
            return recusa(QStringLiteral("A data de Carência digitada é inválida!"), EdtDtCarencia);
        // idFuncionarioPlano is tested rather than the displayed name, since the id is what
        // Resultado hands over.
        if (comVendedor && idFuncionarioPlano <= 0)
            return recusa(QStringLiteral("Informe o vendedor da taxa!"), edtFuncionarioPlano);
        bool algum = false;
        for (int i = 0; i < clbClientes->count(); ++i)
            algum = algum || clbClientes->item(i)->checkState() == Qt::Checked;
        if (!algum)
            return recusa(QStringLiteral("Informe os Clientes que irão Aderir ao Serviço/Adesão!"), clbClientes);
    }
    Fecha(1);
}

// Meant to be read after the dialog closed with 1, since the fields are parsed here without
// further checks. Parts whose flag is off keep their defaults: invalid dates, no clients and empty
// reference months.
servicos::TAdesaoServico TfrmCarenciaDoServico::Resultado() const
{
    servicos::TAdesaoServico r;
    if (flTemCarencia) {
        r.dtAdesao = dataDigitadaServico(EdtDtAdesao->text());
        r.dtCarencia = dataDigitadaServico(EdtDtCarencia->text());
        for (int i = 0; i < clbClientes->count(); ++i)
            if (clbClientes->item(i)->checkState() == Qt::Checked)
                r.clientes << m_clientes.value(i);
    }
    if (flReferencia) {
        r.cdRefInicio = EdtIni->text().trimmed();
        r.cdRefFim = EdtFim->text().trimmed();
    }
    r.idFuncionario = idFuncionarioPlano;
    r.naoComissionar = chkNaoComissiona->isChecked();
    return r;
}

// ---------------------------------------------------------------- the holder's adhesion

TfrmAdicionarAdesaoTitular::TfrmAdicionarAdesaoTitular(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmAdicionarAdesaoTitular"), QStringLiteral("Inclusão Adesão Serviço Titular"));
    auto *f = new QFormLayout;
    cbbServicoAdesao = new QComboBox(this);
    cbbServicoAdesao->setObjectName(QStringLiteral("cbbServicoAdesao"));
    edtAdesao = new QLineEdit(this);
    edtAdesao->setObjectName(QStringLiteral("edtAdesao"));
    edtAdesao->setInputMask(QStringLiteral("99/99/9999;_"));
    edtCarencia = new QLineEdit(this);
    edtCarencia->setObjectName(QStringLiteral("edtCarencia"));
    edtCarencia->setInputMask(QStringLiteral("99/99/9999;_"));
    f->addRow(QStringLiteral("Serviço:"), cbbServicoAdesao);
    f->addRow(QStringLiteral("Adesão"), edtAdesao);
    f->addRow(QStringLiteral("Carência"), edtCarencia);
    v->addLayout(f);
    v->addLayout(botoesSemPadrao(this, {{QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), 0, &btnSalvar,
                                         [this] { btnSalvarClick(); }},
                                        {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar,
                                         [this] { Fecha(2); }}}));
    connect(edtAdesao, &QLineEdit::editingFinished, this, &TfrmAdicionarAdesaoTitular::edtAdesaoExit);
}

void TfrmAdicionarAdesaoTitular::FormShow()
{
    TfrmSimples::FormShow();
    idCarencia = 0;
    cbbServicoAdesao->clear();
    // The first entry carries 0, which both edtAdesaoExit and btnSalvarClick take as "no service
    // chosen".
    cbbServicoAdesao->addItem(QStringLiteral("--ESCOLHA O SERVIÇO"), 0);
    // Offers the contract's services in which this person has no current adhesion. An adhesion
    // marked flExcluido does not count, so a service the person has left can be joined again. The
    // box carries idServicoContrato, not the catalogue id.
    auto q = db::NovaQuery(QStringLiteral(
        "select SV.idServicoContrato, S.dsServico from cntServicoContrato SV join cntServico S on S.idServico = SV.idServico"
        " where SV.idContrato = :c and not exists (select 1 from cntAdesoesServicoCliente A"
        "   where A.idServicoContrato = SV.idServicoContrato and A.idPessoa = :p and not A.flExcluido)"
        " order by S.dsServico"),
        nullptr, {{QStringLiteral("c"), idContrato}, {QStringLiteral("p"), idPessoa}});
    for (q->first(); !q->eof(); q->next())
        cbbServicoAdesao->addItem(q->fieldByName(QStringLiteral("dsServico")).asString().trimmed(),
                                  q->fieldByName(QStringLiteral("idServicoContrato")).asInteger());
}

// Proposes the waiting date when the adhesion field is left: by the age rule of the service when
// there is one, otherwise by the 90-day proposal. Each early return leaves edtCarencia and
// idCarencia as they were.
void TfrmAdicionarAdesaoTitular::edtAdesaoExit()
{
    const QString texto = edtAdesao->text();
    // An untouched masked field still returns its slashes, "//", so a plain empty test would not
    // catch it. Looking for digits lets the user pass through the field without an error message.
    if (util::RetornaNumeros(texto).isEmpty())
        return;
    const QDate adesao = dataDigitadaServico(texto);
    if (!adesao.isValid()) {
        Local->MSG_OK(QStringLiteral("A Data de Inclusão está errada!"), true);
        return;
    }
    const int idServicoContrato = cbbServicoAdesao->currentData().toInt();
    if (idServicoContrato <= 0)
        return;
    // The birth date is text held by the form, not read from the database here, and is parsed like
    // a typed date.
    const QDate nascimento = dataDigitadaServico(dtNascimentoTitular);
    if (!nascimento.isValid()) {
        Local->MSG_OK(QStringLiteral("Informe uma data de nascimento válida para o titular antes de calcular a carência."), true);
        return;
    }
    // The rule is looked up by catalogue service, so the contract service is first turned into its
    // idServico; its own adhesion date is needed for the calculation as well.
    auto sc = db::NovaQuery(QStringLiteral("select idServico, dtAdesao from cntServicoContrato where idServicoContrato = :id"),
                            nullptr, {{QStringLiteral("id"), idServicoContrato}});
    tipos::RegraCarencia regra;
    // Type 5 is the same kind of rule ClientesDoContrato uses for the other dialog. The age is
    // taken at the server's date, not at the adhesion date, and regra is read only when the call
    // returned true.
    if (!sc->isEmpty() && tipos::RetornaCarenciaPorIdade(5, sc->fieldByName(QStringLiteral("idServico")).asInteger(), nascimento,
                                                         Local->DataServidor().date(), &regra)) {
        // Kept along with the date so that the rule behind it is known; 0 means the date came from
        // the general 90-day proposal.
        idCarencia = regra.idCarencia;
        edtCarencia->setText(tipos::DataCarencia(regra, adesao, sc->fieldByName(QStringLiteral("dtAdesao")).asDate())
                                 .toString(QStringLiteral("dd/MM/yyyy")));
    } else {
        idCarencia = 0;
        edtCarencia->setText(servicos::CarenciaProposta(adesao).toString(QStringLiteral("dd/MM/yyyy")));
    }
}

// Checks service, adhesion and waiting date in that order and stops at the first that fails.
// Nothing is saved here: the form closes with 1 and the values stay in its fields.
void TfrmAdicionarAdesaoTitular::btnSalvarClick()
{
    // The cast to void drops the result of MSG_OK, so the message and the exit fit in one return
    // statement.
    if (cbbServicoAdesao->currentData().toInt() <= 0)
        return (void)Local->MSG_OK(QStringLiteral("Selecione o Plano que deseja Incluir a Adesão"));
    if (!dataDigitadaServico(edtAdesao->text()).isValid())
        return (void)Local->MSG_OK(QStringLiteral("Data de Adesão Invalida"));
    // The waiting date is checked on its own because the user can type over the proposed one.
    if (!dataDigitadaServico(edtCarencia->text()).isValid())
        return (void)Local->MSG_OK(QStringLiteral("Data de Carência Invalida"));
    Fecha(1);
}
