/*
 * Reads the requests that match the filters at the top of the window into Linhas, shows them as
 * coloured rows and acts on the row that is double-clicked. FormShow fills the combos and dates
 * and runs the first search; the later ones end in MontaQry, which replaces Linhas and the tree
 * rows together. A row carries the request's id, and linhaSelecionada uses it to find the full
 * record in Linhas, so the two must not drift apart. LSVDblClick then goes through open
 * rejections, attended sales and attended contract requests in that order, and leaves through
 * replaceable functions that show the other forms.
 */
#include "backoffice/telas/frmSolicitacoesDoUsuario.h"
#include "backoffice/telas/FiltrosSolicitacoes.h"
#include "backoffice/telas/OperacoesCPD.h"

#include "backoffice/telas/frmSolicitacaoCPD.h"
#include "booklets/telas/frmImprimeContratoCarne.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "sales/telas/frmCadPreContrato.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmSolicitacoesDoUsuario);

using namespace backoffice;

namespace {

// Permission that FormShow tests: with it MontaRegionais offers every regional that is not
// deactivated, without it just the one of the user's own branch.
constexpr int kTodasAsRegionais = 105010001;
constexpr int kCodigoTela = 106060018;
const QString kDataHoraLista = QStringLiteral("dd/MM/yyyy HH:mm");

// Columns the list reads back.
constexpr int kColunaAdesaoLista = 1, kColunaAdesaoPagaLista = 11, kColunaEmAtendimentoLista = 16;

// A row that sorts by the list's keys of its cells.
class ItemSolicitacaoUsuario : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Both texts are turned into keys for the same column before they are compared, so the order
    // follows ChaveOrdenacao and not the letters shown in the cells.
    bool operator<(const QTreeWidgetItem &o) const override
    {
        // An item that is not in a tree has no sort column to ask for, so it is compared by its
        // first one.
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = ChaveOrdenacao(c, text(c)), b = ChaveOrdenacao(c, o.text(c));
        // QVariant::compare answers Unordered for values that have no order between them; testing
        // for Less makes such a pair "not less" in both directions instead of giving a random
        // order.
        return QVariant::compare(a, b) == QPartialOrdering::Less;
    }
};

// The position in the table is the status: 0 is white and 3 is red, for example. A status outside
// 0 to 4, such as -1 or 5, gets gray.
QIcon iconeStatusLista(int status)
{
    static const QColor cores[] = {Qt::white, QColor(0, 160, 0), QColor(255, 160, 0), Qt::red, Qt::blue};
    // The range is tested before the table is read, because a plain array does not check its
    // index.
    return BolinhaStatus(status >= 0 && status <= 4 ? cores[status] : Qt::gray);
}

// The pictures of the adhesion mark, as the legend shows them.
QPixmap marcaAdesaoPaga() { return BolinhaStatus(QColor(0, 160, 0)).pixmap(12, 12); }
QPixmap marcaAdesaoEmAberto() { return BolinhaStatus(Qt::red).pixmap(12, 12); }

// "Data Adesão": the cell's text with the adhesion mark drawn at its left edge (over the four blanks
// that open the text): "Falta de Baixa da Adesão" when the adhesion is unpaid ("N"), "Adesão Baixada"
// when it holds the paid date, nothing when it does not apply ("I") or is empty.
class DesenhoAdesao : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The mark depends on another cell of the same row: the delegate sits on "Data Adesão" but
    // reads "AdesaoPaga" through the model, so it works at whatever width that column has.
    void paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        // The ordinary cell goes first; drawn after the mark, its background would cover it.
        QStyledItemDelegate::paint(p, opcao, indice);
        const QString paga = indice.sibling(indice.row(), kColunaAdesaoPagaLista).data().toString().trimmed();
        if (paga.isEmpty() || paga == QLatin1String("I"))
            return;
        const QPixmap marca = paga == QLatin1String("N") ? marcaAdesaoEmAberto() : marcaAdesaoPaga();
        // Centred in the height of the cell: a mark 12 pixels high in a row of 20 starts (20 - 12)
        // / 2 = 4 pixels below the top.
        p->drawPixmap(opcao.rect.left() + 2, opcao.rect.top() + (opcao.rect.height() - marca.height()) / 2, marca);
    }
};

QString dataHoraLista(const QDateTime &d) { return d.isValid() ? d.toString(kDataHoraLista) : QStringLiteral(" "); }

} // namespace

// The static lives inside the function, so it exists at the first call whatever the start-up
// order, and it is shared by all windows of this class. It is returned by reference so that it can
// be assigned from outside. Test it before calling it, as LSVDblClick does: an empty std::function
// throws when called.
std::function<void(const LinhaSolicitacaoUsuario &, int)> &TfrmSolicitacoesDoUsuario::AtendimentoPosVenda()
{
    static std::function<void(const LinhaSolicitacaoUsuario &, int)> gancho;
    return gancho;
}

// Controls are added to the vertical layout in the order they appear on the screen, then the
// replaceable functions are set and the signals connected. The regionals, the branches, today's
// dates and the first search are left to FormShow.
TfrmSolicitacoesDoUsuario::TfrmSolicitacoesDoUsuario(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmSolicitacoesDoUsuario"), QStringLiteral("Solicitações do Usuário"), QSize(1100, 580));
    // The window keeps its size (one that fits a notebook's screen): no resizing, no maximising.
    setFixedSize(1100, 580);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setProperty("Tag", kCodigoTela);

    TFiltrosLista filtros(this);
    CmbRegionais = filtros.Lista(QStringLiteral("Selecione uma Regional:"), QStringLiteral("CmbRegionais"));
    cmbFilial = filtros.Lista(QStringLiteral("Somente solicitações da Filial:"), QStringLiteral("cmbFilial"));
    cmbFiltrarPor = filtros.Lista(QStringLiteral("Filtrar por:"), QStringLiteral("cmbFiltrarPor"));
    // The position of each text is its meaning: currentIndex() goes to the query as `opcao` and is
    // compared with fuNaoAtendidas and fuContrato, so the texts cannot be reordered or one
    // inserted without changing those values too.
    cmbFiltrarPor->addItems({QStringLiteral("NÃO ATENDIDAS"), QStringLiteral("ATENDIDAS"), QStringLiteral("ATENDIDAS (PARA REANÁLISE)"),
                             QStringLiteral("REJEITADAS"), QStringLiteral("ATENDIDO S/ IMPRESSÃO"), QStringLiteral("TODAS"),
                             QStringLiteral("CONTRATO")});
    edtFiltro = filtros.Campo(lblFiltro, QStringLiteral("Data da Solicitação (Obrigatório):"), QStringLiteral("lblFiltro"),
                              QStringLiteral("edtFiltro"));
    edtDtAte = filtros.Campo(lblAte, QStringLiteral("Até"), QString(), QStringLiteral("edtDtAte"), kMascaraFiltroSolicitacoes);
    btnAtualizar = filtros.Atualizar();
    v->addLayout(filtros.Grade);

    rgTipoSolicitacao = GrupoTipoSolicitacao(this, grpTipoSolicitacao);
    v->addWidget(rgTipoSolicitacao);

    LSV = NovaListaSolicitacoes(this, QStringLiteral("LSV"));
    // The labels follow the order of the texts that MontaQry gives each row, and the column
    // constants count from 0 in it: "AdesaoPaga" is 11 and "Em Atendimento" is 16. A new column
    // must enter all three places.
    LSV->setHeaderLabels({QStringLiteral("Data Solicitação"), QStringLiteral("Data Adesão"), QStringLiteral("Data Atendida"),
                          QStringLiteral("Contrato"), QStringLiteral("Filial Administrativa"), QStringLiteral("Filial"),
                          QStringLiteral("Operação"), QStringLiteral("Detalhes"), QStringLiteral("Status Assinatura"),
                          QStringLiteral("Filial Usuário"), QStringLiteral("Usuário"), QStringLiteral("AdesaoPaga"),
                          QStringLiteral("Status TeleMarketing"), QStringLiteral("Finalizado"), QStringLiteral("idPosVendaStatus"),
                          QStringLiteral("VevevTelemarketingComercial"), QStringLiteral("Em Atendimento")});
    // These two hold raw values for the code and not for the reader, so they are narrowed instead
    // of removed; their data stays in the model, where DesenhoAdesao looks it up.
    for (int c : {kColunaAdesaoPagaLista, kColunaEmAtendimentoLista})
        LSV->setColumnWidth(c, 1);
    LSV->header()->setSectionsClickable(true);
    // A view does not take ownership of its delegate, so the list is given as the parent that will
    // delete it.
    LSV->setItemDelegateForColumn(kColunaAdesaoLista, new DesenhoAdesao(LSV));
    SelecionaAoEntrar(LSV);
    v->addWidget(LSV, 1);

    auto *rodape = new QHBoxLayout;
    lblQuantidade = new QLabel(QStringLiteral("Quantidade:"), this);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    rodape->addWidget(lblQuantidade);
    rodape->addStretch();
    // These colours are repeated by hand: the first five are the table of iconeStatusLista in
    // status order, the two adhesion entries match the marks drawn by DesenhoAdesao, and the
    // purple is the text colour set in MontaQry. Change them together.
    const QList<QPair<QString, QColor>> legenda{
        {QStringLiteral("Não Atendida"), Qt::white}, {QStringLiteral("Atendida"), QColor(0, 160, 0)},
        {QStringLiteral("Reanálise"), QColor(255, 160, 0)}, {QStringLiteral("Rejeitada"), Qt::red},
        {QStringLiteral("Impresso Pela Filial"), Qt::blue}, {QStringLiteral("Em Atendimento"), Qt::darkCyan},
        {QStringLiteral("Adesão Baixada"), QColor(0, 160, 0)}, {QStringLiteral("Falta de Baixa da Adesão"), Qt::red},
        {QStringLiteral("Auditada"), QColor(128, 0, 128)}};
    LegendaStatus(rodape, this, legenda);
    v->addLayout(rodape);
    v->addWidget(new QLabel(QStringLiteral("Solicitações Feitas pelo Operador de Telemarketing - Comercial irão aparecer em destaque cinza"), this));

    // The forms the double-click opens.
    AbreSolicitacaoCPD = [this](int idContrato) {
        // The form lives on the stack and exec() returns when it closes, so its fields must be
        // filled before that call.
        TfrmSolicitacaoCPD f(this);
        f.idContrato = idContrato;
        f.flSolicitacaoUsuario = true;
        f.exec();
    };
    AbrePreContrato = [this](int idVenda) {
        TfrmCadPreContrato f(this);
        f.flRetorno = true;
        f.PreencheSolicitacao = true;
        f.ChaveID = idVenda;
        f.exec();
    };
    // The form arrives filled and belongs to the caller's stack frame, so a replacement may
    // inspect it instead of showing it but must not keep the reference.
    MostraImpressao = [](TfrmImprimeContratoCarne &f) { f.exec(); };

    connect(btnAtualizar, &QPushButton::clicked, this, [this] { btnAtualizarClick(); });
    connect(edtFiltro, &QLineEdit::returnPressed, this, [this] { btnAtualizarClick(); });
    connect(edtDtAte, &QLineEdit::returnPressed, this, [this] { btnAtualizarClick(); });
    // The branches are rebuilt before the search, since MontaQry reads the branch combo and would
    // otherwise filter by a choice made for the previous regional. `activated` is sent for a
    // choice of the user and not for changes made by code, so filling the combos starts no search.
    connect(CmbRegionais, qOverload<int>(&QComboBox::activated), this, [this](int) {
        MontaFiliais();
        MontaQry();
    });
    connect(cmbFilial, qOverload<int>(&QComboBox::activated), this, [this](int) { btnAtualizarClick(); });
    // Choosing another status just rearranges the filter fields; the list is read again at the
    // next refresh, after the user has had the chance to type a contract or dates.
    connect(cmbFiltrarPor, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbFiltrarPorClick(); });
    connect(grpTipoSolicitacao, &QButtonGroup::idClicked, this, [this](int) { btnAtualizarClick(); });
    connect(LSV, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *, int) { LSVDblClick(); });
    connect(LSV, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it, int) { idSolicitacao = it->data(0, Qt::UserRole).toInt(); });
    connect(LSV->header(), &QHeaderView::sectionClicked, this, [this](int c) { LSVColumnClick(c); });
}

TfrmSolicitacoesDoUsuario::~TfrmSolicitacoesDoUsuario() = default;

// The order matters: the permission is known before the regionals are read, and the regionals are
// in place before MontaFiliais asks which one is selected.
void TfrmSolicitacoesDoUsuario::FormShow()
{
    TfrmSimples::FormShow();
    TodosUsuarios = Local->TemPermissao(kTodasAsRegionais);
    // Today comes through the server's date, so a wrong clock on the workstation does not shift
    // the period searched.
    const QString hoje = HojeNoServidor(Local->dtServidor, &DM->ADOConnection1).toString(kDataFiltroSolicitacoes);
    edtDtAte->setText(hoje);
    MontaRegionais();
    MontaFiliais();
    MontaOperacoes();
    cmbFiltrarPor->setCurrentIndex(fuNaoAtendidas);
    // Called by hand because setCurrentIndex does not send `activated`. The start date is written
    // after it, once the field has been arranged for a date.
    cmbFiltrarPorClick();
    edtFiltro->setText(hoje);
    btnAtualizarClick();
}

// Without the permission the inner select finds the regional of the user's branch and the list has
// at most that one besides the "all" entry. A deactivated regional is left out in both cases.
void TfrmSolicitacoesDoUsuario::MontaRegionais()
{
    ui::MontaCbbNaChave(CmbRegionais, QStringLiteral(R"(
select R.idRegional, R.nmRegional from tbgRegional R
 where not R.flDesativada
   and (cast(:todas as boolean) or R.idRegional = (select F.idRegional from tbgFilial F where F.idFilial = cast(:filial as integer)))
 order by R.nmRegional)"),
                        QStringLiteral("idRegional"), QStringLiteral("nmRegional"), QStringLiteral("--TODAS AS REGIONAIS--"), 0,
                        {{QStringLiteral("todas"), TodosUsuarios}, {QStringLiteral("filial"), Local->idFilialUsuario}});
}

// The join with segVisibilidadeFilial limits the list to the branches this user may see, whatever
// the regional.
void TfrmSolicitacoesDoUsuario::MontaFiliais()
{
    // With no regional chosen this is 0 and a null is bound, which makes the first half of the SQL
    // condition true and lifts the limit; with regional 3 chosen, 3 is bound and its branches
    // remain. The casts give the null a type.
    const int regional = CmbRegionais->currentData().toInt();
    ui::MontaCbbNaChave(cmbFilial, QStringLiteral(R"(
select F.idFilial, F.nmFilial from tbgFilial F
  join segVisibilidadeFilial V on V.idFilial = F.idFilial and V.idUsuario = cast(:u as integer)
 where (cast(:r as integer) is null or F.idRegional = cast(:r as integer))
 order by F.nmFilial)"),
                        QStringLiteral("idFilial"), QStringLiteral("nmFilial"), QStringLiteral("TODAS AS FILIAIS DA REGIONAL ACIMA"), 0,
                        {{QStringLiteral("u"), Local->idUsuario}, {QStringLiteral("r"), regional > 0 ? QVariant(regional) : QVariant()}});
}

void TfrmSolicitacoesDoUsuario::MontaOperacoes()
{
    backoffice::MontaOperacoesCPD(rgTipoSolicitacao, grpTipoSolicitacao, 6, false);
}

void TfrmSolicitacoesDoUsuario::cmbFiltrarPorClick()
{
    MostraFiltroContrato(cmbFiltrarPor->currentIndex() == fuContrato, lblFiltro, edtFiltro, lblAte, edtDtAte, kMascaraFiltroSolicitacoes);
}

// A failed check leaves the list as it was and puts the cursor in the field at fault. The contract
// filter skips the dates because edtFiltro then holds the contract.
void TfrmSolicitacoesDoUsuario::btnAtualizarClick()
{
    if (cmbFiltrarPor->currentIndex() != fuContrato) {
        const auto [campo, mensagem] = DataInvalida({{edtFiltro, QStringLiteral("A data inicial é inválida!")},
                                                     {edtDtAte, QStringLiteral("A data final é inválida!")}});
        if (campo) {
            Local->MSG_OK(mensagem, true);
            campo->setFocus();
            return;
        }
    }
    MontaQry();
}

void TfrmSolicitacoesDoUsuario::MontaQry()
{
    FiltroSolicitacoesUsuario f;
    f.idUsuario = Local->idUsuario;
    f.opcao = cmbFiltrarPor->currentIndex();
    // checkedId() is -1 when no button is checked; that becomes 0, so the filter never carries a
    // negative operation.
    f.idOperacao = std::max(grpTipoSolicitacao->checkedId(), 0);
    f.idRegional = CmbRegionais->currentData().toInt();
    f.idFilial = cmbFilial->currentData().toInt();
    // Either the contract or the period is filled, never both: the same field serves as the
    // contract in one case and as the start date in the other.
    if (f.opcao == fuContrato) {
        f.contrato = edtFiltro->text();
    } else {
        f.inicio = QDate::fromString(edtFiltro->text(), kDataFiltroSolicitacoes);
        f.fim = QDate::fromString(edtDtAte->text(), kDataFiltroSolicitacoes);
    }
    {
        // The statement is offered to the settings' SQL folder before it runs.
        db::Query texto(&DM->ADOConnection1);
        // This object just carries the text to SalvaTextoSQL and is never opened; the rows come
        // from LeSolicitacoesUsuario below.
        texto.setSQL(ConsultaSolicitacoesUsuario());
        try {
            Local->SalvaTextoSQL(&texto, QStringLiteral("Solicitações do Usuário - MontaQry.sql"));
        } catch (const std::exception &e) {
            // A folder that cannot take the file does not keep the list from being read.
            Local->MSG_OK(QString::fromUtf8(e.what()), true);
        }
    }
    // From here on, a pointer obtained earlier from linhaSelecionada is no longer valid, since the
    // list it points into has been replaced.
    Linhas = LeSolicitacoesUsuario(&DM->ADOConnection1, f);
    // Painting stops before the old rows go, so the list is not redrawn while it is being rebuilt.
    LSV->setUpdatesEnabled(false);
    LSV->clear();
    QList<QTreeWidgetItem *> itens;
    itens.reserve(Linhas.size());
    for (const LinhaSolicitacaoUsuario &l : Linhas) {
        // The texts must stand in the order of the header labels. The four blanks before the
        // adhesion date leave room for the mark drawn over them.
        auto *it = new ItemSolicitacaoUsuario(QStringList{
            l.dtSolicitacao.toString(kDataHoraLista), l.dtAdesao.isValid() ? QStringLiteral("    ") + l.dtAdesao.toString(kDataHoraLista) : QStringLiteral(" "),
            dataHoraLista(l.dtAtendida), l.cdContrato, l.nmFilialAdministrativa, l.nmFilial, l.nmOperacao, l.dsDetalhes, StatusAssinatura(l),
            l.nmFilialUsuarioSolicita, l.nmUsuarioSolicita, l.AdesaoPaga, l.nmStatus,
            l.dtFinalizado.isValid() ? l.dtFinalizado.toString(kDataFiltroSolicitacoes) : QString(), QString::number(l.idPosVendaStatus),
            QString::number(l.VevevTelemarketingComercial), l.flAte});
        // The id ties the row to its record. The row number could not, because sorting moves the
        // rows while Linhas keeps the order in which it was read.
        it->setData(0, Qt::UserRole, l.idSolicitacao);
        it->setData(0, Qt::UserRole + 1, l.idStatus);
        it->setIcon(0, iconeStatusLista(l.idStatus));
        if (l.VevevTelemarketingComercial > 0)
            for (int c = 0; c < LSV->columnCount(); ++c)
                it->setBackground(c, QColor(Qt::lightGray));
        // Independent of the grey background above: a telemarketing request with one of these
        // after-sales statuses gets purple text on grey.
        if (l.idPosVendaStatus == 1 || l.idPosVendaStatus == 7)
            for (int c = 0; c < LSV->columnCount(); ++c)
                it->setForeground(c, QColor(128, 0, 128));
        itens << it;
    }
    MostraLinhasCarregadas(LSV, itens, lblQuantidade);
}

void TfrmSolicitacoesDoUsuario::LSVColumnClick(int coluna)
{
    ui::OrdenaPelaColuna(LSV, coluna, SortedColumn, Descending);
}

// Null when no row is current or when its id is not in Linhas. The pointer leads into Linhas and
// holds until the next MontaQry.
const LinhaSolicitacaoUsuario *TfrmSolicitacoesDoUsuario::linhaSelecionada() const
{
    QTreeWidgetItem *it = LSV->currentItem();
    if (!it)
        return nullptr;
    const int id = it->data(0, Qt::UserRole).toInt();
    for (const LinhaSolicitacaoUsuario &l : Linhas)
        if (l.idSolicitacao == id)
            return &l;
    return nullptr;
}

// The three steps are not alternatives: a rejection that the user agrees to revise goes on to the
// next steps once the form closes. A rejection without return, or a "no" to the revision, ends the
// method at once.
void TfrmSolicitacoesDoUsuario::LSVDblClick()
{
    const LinhaSolicitacaoUsuario *sel = linhaSelecionada();
    if (!sel)
        return;
    // A copy, because the dialogs below run their own event loops and a new reading of Linhas
    // during one of them would leave the pointer dangling.
    const LinhaSolicitacaoUsuario l = *sel;
    idSolicitacao = l.idSolicitacao;

    // 1. Open rejections, newest first.
    auto q = db::NovaQuery(QStringLiteral(R"(
select RE.dsRejeicao, RE.dtRejeitada, RE.flRetorno, TR.nmTipoRejeicao
  from cpdRejeicao RE
  left join cpdTipoRejeicao TR on TR.idTipoRejeicao = RE.idTipoRejeicao
 where RE.idSolicitacao = :s and RE.dtRetificada is null
 order by RE.dtRejeitada desc)"),
                           &DM->ADOConnection1, {{QStringLiteral("s"), l.idSolicitacao}});
    // A request may have several rejections not yet rectified. Their types and reasons are joined
    // in the same order, so with two of them the first type and the first reason, on either side
    // of " | ", belong together.
    if (!q->isEmpty()) {
        QStringList tipos, motivos;
        for (; !q->eof(); q->next()) {
            tipos << q->fieldByName(QStringLiteral("nmTipoRejeicao")).asString().trimmed();
            motivos << q->fieldByName(QStringLiteral("dsRejeicao")).asString().trimmed();
        }
        // Back to the first row, the newest rejection: its date and its flRetorno decide for the
        // whole group, whatever the older ones say.
        q->first();
        const QString dia = q->fieldByName(QStringLiteral("dtRejeitada")).asDateTime().toString(kDataFiltroSolicitacoes);
        const bool retorno = q->fieldByName(QStringLiteral("flRetorno")).asBoolean();
        const QString t = tipos.join(QStringLiteral(" | ")), m = motivos.join(QStringLiteral(" | "));
        if (!retorno) {
            Local->MSG_OK(QStringLiteral("Solicitação Rejeitada dia ") + dia + QStringLiteral(" ! ") + QLatin1Char('\n')
                          + QStringLiteral("Tipo da Rejeição: ") + t + QLatin1Char('\n') + QStringLiteral("Motivo: ") + QLatin1Char('\n')
                          + m + QLatin1Char('\n') + QStringLiteral("Sem Permissão de Retorno!"));
            return;
        }
        // A contract request is revised by its contract and a sale by its pre-contract, so the two
        // branches use different ids and forms.
        if (!l.venda) {
            if (Local->MSG_SIM_NAO(QStringLiteral("Solicitação Rejeitada dia ") + dia + QStringLiteral(" ! Motivo: ") + QLatin1Char('\n') + t
                                   + QLatin1Char('\n') + m + QLatin1Char('\n') + QStringLiteral("Deseja Revisar a Solicitação?"))
                != mrYes)
                return;
            AbreSolicitacaoCPD(l.idContrato);
        } else {
            if (Local->MSG_SIM_NAO(QStringLiteral("Solicitação Rejeitada dia ") + dia + QStringLiteral(" ! ") + QLatin1Char('\n')
                                   + QStringLiteral("Tipo da Rejeição: ") + t + QLatin1Char('\n') + m + QLatin1Char('\n')
                                   + QStringLiteral("Deseja Revisar o pré-contrato e fazer uma nova solicitação?"))
                != mrYes)
                return;
            AbrePreContrato(l.idVenda);
        }
    }

    // 2. An attended sale: printing, or the after-sales audit.
    if (l.dtAtendida.isValid() && l.venda) {
        // These two statuses go to printing without a question.
        if (l.idPosVendaStatus == 1 || l.idPosVendaStatus == 8) {
            imprimeVenda(l);
        } else if (l.flNaoPermiteAuditagemSolicitacaoUsuario) {
            // Status 2 adds a notice, but the question that follows is asked in either case and
            // printing remains possible.
            if (l.idPosVendaStatus == 2)
                Local->MSG_OK(QStringLiteral("Contrato com auditoria em andamento pelo Telemarting. Em caso de dúvidas, contacte o setor."));
            if (Local->MSG_SIM_NAO(QStringLiteral("Deseja Mesmo Ir pra Tela de Impressão do Carnê/Contrato?")) == mrYes)
                imprimeVenda(l);
        } else if (!AtendimentoPosVenda()) {
            // No after-sales call in this installation: straight to printing, as on "Não".
            imprimeVenda(l);
        } else if (Local->MSG_SIM_NAO(QStringLiteral("O Cliente está na agência Para Auditoria presente? Caso Contrário Clique em Não para "
                                                     "Impressão do Carnê/Contrato."))
                   != mrYes) {
            imprimeVenda(l);
        } else {
            // Whoever wrote the pre-contract may not audit it, so the check comes before any
            // script is looked up.
            if (l.idUsuarioPreContrato == Local->idUsuario) {
                Local->MSG_OK(QStringLiteral("AUDITORIA NÃO PERMITIDA!") + QLatin1Char('\n') + QStringLiteral("Solicitar que outro funcionário realize."),
                              true);
                return;
            }
            // Takes the highest script id among the active ones of type 2 for the sale's branch:
            // with 12 and 15 the result is 15. With none, max gives null, coalesce turns it into
            // 0, and the test below stops there.
            const int idScript = db::Volte(QStringLiteral(R"(
select coalesce(max(S.idScript), 0) as idScript
  from tbgScript S
  join tbgScriptFilial SF on SF.idScript = S.idScript
  join comVenda V on V.idFilial = SF.idFilial
 where V.idVenda = :v and not S.flDesativado and S.idTipoScript = 2)"),
                                           QStringLiteral("idScript"), {{QStringLiteral("v"), l.idVenda}}, 0, &DM->ADOConnection1)
                                     .toInt();
            if (idScript == 0) {
                Local->MSG_OK(QStringLiteral("Não Há um Script Definido pra Filial do Contrato.") + QLatin1Char('\n')
                              + QStringLiteral("Entre em Contato com a Direção Administrativa"));
                return;
            }
            AtendimentoPosVenda()(l, idScript);
        }
    }

    // 3. An attended booklet or second-copy request: its printing.
    if (l.dtAtendida.isValid() && !l.venda && (l.idOperacao == 1 || l.idOperacao == 4) && l.idContrato != 0)
        imprime(l);
}

// A sale prints by the contract made from it, so without one there is nothing to open and the user
// is told why.
void TfrmSolicitacoesDoUsuario::imprimeVenda(const LinhaSolicitacaoUsuario &l)
{
    if (l.idContratoVenda == 0) {
        Local->MSG_OK(QStringLiteral("Esse Contrato Encontra-se em Análise na AUDITORIA. Após dispensas autorizadas, será atendido pelo CPD."));
        return;
    }
    TfrmImprimeContratoCarne f(this);
    f.idContrato = l.idContratoVenda;
    f.idOperacao = l.idOperacao;
    // The period runs from January of the server's current year to the month of the date in
    // parameter 3: in 2030, with a limit of 31/12/2031, it is "01/2030" to "12/2031". Without that
    // date the end stays empty.
    f.cdReferenciaIni = QStringLiteral("01/") + QString::number(HojeNoServidor(Local->dtServidor, &DM->ADOConnection1).year());
    const QDate limite = db::Volte(QStringLiteral("select vlData from cntParametro where idParametro = 3"), QStringLiteral("vlData"), {},
                                   QVariant(), &DM->ADOConnection1)
                             .toDate();
    f.cdRefernciaFim = limite.isValid() ? limite.toString(QStringLiteral("MM/yyyy")) : QString();
    f.lblRef->setText(QStringLiteral("Ref.: ") + f.cdReferenciaIni + QStringLiteral(" a ") + f.cdRefernciaFim);
    f.idVenda = l.idVenda;
    f.flAssinatura = l.nnAssinaturaEletronica != 0;
    f.flsolicitacaoUsuario = true;
    f.dsTelaChamada = QStringLiteral("SOLICITAÇÃO USUÁRIO");
    MostraImpressao(f);
}

// Prints by the request's own contract, where imprimeVenda takes the contract made from the sale.
// Just one of the form's two groups is left visible, depending on the operation.
void TfrmSolicitacoesDoUsuario::imprime(const LinhaSolicitacaoUsuario &l)
{
    TfrmImprimeContratoCarne f(this);
    f.idContrato = l.idContrato;
    f.idOperacao = l.idOperacao;
    f.flAssinatura = l.nnAssinaturaEletronica != 0;
    f.dsTelaChamada = QStringLiteral("SOLICITAÇÃO USUÁRIO");
    f.flsolicitacaoUsuario = true;
    if (l.idOperacao == 1) {
        // The period is cut from fixed positions: in "01/2030 a 12/2030" the first seven
        // characters are the start, three separate them, and the seven from position 10 are the
        // end. Another layout of dsDetalhes would give wrong references without an error.
        f.cdReferenciaIni = l.dsDetalhes.mid(0, 7);
        f.cdRefernciaFim = l.dsDetalhes.mid(10, 7);
        f.lblRef->setText(QStringLiteral("Ref.: ") + f.cdReferenciaIni + QStringLiteral(" a ") + f.cdRefernciaFim);
        f.grp1->setVisible(false);
        f.grp2->move(8, f.grp2->y());
    } else {
        f.grp2->setVisible(false);
    }
    MostraImpressao(f);
}
