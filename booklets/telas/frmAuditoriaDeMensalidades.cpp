/*
 * Runs the audit of settled invoices: FormShow loads the rows that Filtro admits into m_linhas,
 * and the list, the index and the summary are built from those rows. A code entered goes through
 * LeCodigo to a contract and reference, the index turns these into row numbers, and AuditaLinha
 * records the audit and redraws the row and its totals. The cemetery screen keeps this flow but
 * has its own loader, code reader and side panel. The manual dialog only collects invoice ids,
 * which the audit screen audits after it closes. Filtro and the names shown must be set before the
 * form opens.
 */
#include "booklets/telas/frmAuditoriaDeMensalidades.h"

#include "booklets/codigobarras/LeituraAuditoria.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/MessageSink.h"
#include "core/db/DbError.h"
#include "core/ui/Listas.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using auditoria::LinhaAuditoria;
using auditoria::LinhaResumo;

namespace {

const QString kNaoEncontrada = QStringLiteral("A fatura não foi encontrada na Relação das Faturas Baixadas");
const QString kJaAuditada = QStringLiteral("A Fatura Selecionada Já foi Auditada e Não pode ser Auditada Novamente!");
const QString kSemSelecao = QStringLiteral("Você deve primeiro selecionar a fatura que será marcada como Não Auditada");
const QString kReAuditar =
    QStringLiteral("ERRO: As Faturas Já se encontram Auditadas e Não podem ser re-Auditadas novamente!");
const QString kFormatoHora = QStringLiteral("dd/MM/yyyy hh:mm");

// Sort state kept for the whole run, one per screen.
struct Ordem {
    int coluna = 0;
    bool crescente = true;
};
// Two states, because the same column number means different fields on the two screens: column 2
// is Valor on the plan screen and Cliente on the cemetery one.
Ordem g_ordemPlano, g_ordemCemiterio;

enum class TipoColuna { Inteiro, Texto, Decimal, Data };

// Chooses the comparison by header title and not by position, since positions differ between the
// screens: Vencimento is column 3 for the plan and 4 for the cemetery. A renamed header must be
// renamed here too, or its column falls back to text order.
TipoColuna tipoDaColuna(const QString &titulo)
{
    if (titulo == QLatin1String("Contrato"))
        return TipoColuna::Inteiro;
    if (titulo == QLatin1String("Valor") || titulo == QLatin1String("Vl. Pago"))
        return TipoColuna::Decimal;
    if (titulo == QLatin1String("Vencimento") || titulo == QLatin1String("Pagamento") ||
        titulo == QLatin1String("Dt. Auditada"))
        return TipoColuna::Data;
    return TipoColuna::Texto;
}

// Reads back what the list shows: date with time first, then a bare date taken as midnight, so
// 05/03/2024 becomes 05/03/2024 00:00.
QDateTime dataDaColuna(const QString &t)
{
    QDateTime d = QDateTime::fromString(t.trimmed(), kFormatoHora);
    if (!d.isValid())
        d = QDateTime(QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
    // Blank cells get one fixed early date, so they tie with each other and come before later
    // dates in ascending order.
    return d.isValid() ? d : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// A row that sorts by its column's kind; text that does not parse counts as 0.
class ItemAuditoria : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &o) const override
    {
        // Qt calls this while sorting, so the column compared is the one the tree is currently
        // sorted by.
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QString a = text(c), b = o.text(c);
        switch (tipoDaColuna(treeWidget()->headerItem()->text(c))) {
        case TipoColuna::Inteiro:
            return a.trimmed().toLongLong() < b.trimmed().toLongLong();
        case TipoColuna::Decimal:
            return QString(a).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble() <
                   QString(b).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble();
        case TipoColuna::Data:
            return dataDaColuna(a) < dataDaColuna(b);
        case TipoColuna::Texto:
            break;
        }
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }
};

// Common base of the flat, read-only lists here. Switching off the edit triggers stops typing in
// the cells but leaves the check boxes clickable.
QTreeWidget *listaAud(QWidget *pai, const QStringList &colunas, bool marcavel)
{
    auto *l = new QTreeWidget(pai);
    l->setRootIsDecorated(false);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setHeaderLabels(colunas);
    l->setProperty("marcavel", marcavel);
    return l;
}

// An invalid date, such as that of an invoice not yet audited, becomes an empty cell.
QString dataHora(const QDateTime &d) { return d.isValid() ? d.toString(kFormatoHora) : QString(); }

} // namespace

// ---------------------------------------------------------------- the audit screen

TfrmAuditoriaDeMensalidades::TfrmAuditoriaDeMensalidades(QWidget *parent) : TfrmAuditoriaDeMensalidades(parent, false) {}

// Shared by both screens. It builds widgets only and loads no rows: Carrega is virtual, and during
// construction the call would not yet reach the cemetery override.
TfrmAuditoriaDeMensalidades::TfrmAuditoriaDeMensalidades(QWidget *parent, bool cemiterio)
    : TfrmSimples(parent), m_cemiterio(cemiterio)
{
    setObjectName(cemiterio ? QStringLiteral("frmAuditoriaDeMensalidadesCemiterio") : QStringLiteral("frmAuditoriaDeMensalidades"));
    setWindowTitle(cemiterio ? QStringLiteral("Auditoria de Mensalidades Cemitério") : QStringLiteral("Auditoria de Mensalidades"));
    FechaComEsc = true;
    if (cemiterio) {
        m_colAuditada = 7;
        m_colAuditor = 8;
        m_colGrupo = 9;
    }
    // The outer layout is horizontal and holds the whole body as one widget, so that the cemetery
    // constructor can append its side panel through layout(). Stretch 1 gives the body the spare
    // width.
    auto *h = new QHBoxLayout(this);
    m_corpo = new QWidget(this);
    h->addWidget(m_corpo, 1);
    m_layout = new QVBoxLayout(m_corpo);
    auto *g = new QGridLayout;
    m_layout->addLayout(g);
    LblPeriodo = new QLabel(this);
    LblUsuario = new QLabel(this);
    LblFilial = new QLabel(this);
    g->addWidget(new QLabel(QStringLiteral("Período:"), this), 0, 0);
    g->addWidget(LblPeriodo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Usuário:"), this), 1, 0);
    g->addWidget(LblUsuario, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Filial:"), this), 2, 0);
    g->addWidget(LblFilial, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Código de Barras"), this), 3, 0);
    EdtCdBarras = new QLineEdit(this);
    g->addWidget(EdtCdBarras, 3, 1);
    chkExibeAuditados = new QCheckBox(QStringLiteral("Exibir Caixa já Auditados"), this);
    btnLocalizarManualmente = new QPushButton(QStringLiteral("Localizar Manualmente"), this);
    btnNaoAuditada = new QPushButton(QStringLiteral("Marcar como Não Auditada"), this);
    g->addWidget(chkExibeAuditados, 4, 0);
    g->addWidget(btnLocalizarManualmente, 4, 1);
    g->addWidget(btnNaoAuditada, 4, 2);
    // Colunas depends on m_cemiterio, which the initialiser list has already set.
    LSV = listaAud(this, Colunas(), true);
    LSV->setToolTip(QStringLiteral("Pressione F1 para marcar a fatura como obtida Ocorrência\n"
                                   "Pressione Botão Direito sobre a fatura Para Mais Opções"));
    LSV->setContextMenuPolicy(Qt::CustomContextMenu);
    m_layout->addWidget(LSV, 3);
    const QString grupo = cemiterio ? QStringLiteral("Plano Manutenção") : QStringLiteral("Serviço");
    LSVResumo = listaAud(this, {grupo, QStringLiteral("Qt. Auditadas"), QStringLiteral("Vl. Auditadas"),
                                QStringLiteral("Qt. Não Auditadas"), QStringLiteral("Vl. Não Auditadas")},
                         false);
    m_layout->addWidget(LSVResumo, 1);
    m_layout->addWidget(new QLabel(QStringLiteral("Os valores totais do resumo correspondem à soma do Valor Pago das parcelas,"
                                                  " o que inclui o acréscimo por dependente adicional."),
                                   this));
    PopOpcoes = new QMenu(this);
    IncluirOcorrencia1 = PopOpcoes->addAction(QStringLiteral("Incluir Ocorrência"));
    RemoverOcorrencia1 = PopOpcoes->addAction(QStringLiteral("Remover Ocorrência"));
    MarcarComoNaoAuditada1 = PopOpcoes->addAction(QStringLiteral("Marcar Como Não Auditada"));
    connect(IncluirOcorrencia1, &QAction::triggered, this, &TfrmAuditoriaDeMensalidades::IncluirOcorrencia1Click);
    connect(RemoverOcorrencia1, &QAction::triggered, this, &TfrmAuditoriaDeMensalidades::RemoverOcorrencia1Click);
    connect(MarcarComoNaoAuditada1, &QAction::triggered, this, &TfrmAuditoriaDeMensalidades::btnNaoAuditadaClick);
    // The point arrives in viewport coordinates, so it is mapped from the viewport; mapping it
    // from LSV itself would shift the menu by the header's height.
    connect(LSV, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopOpcoes->popup(LSV->viewport()->mapToGlobal(p)); });
    connect(EdtCdBarras, &QLineEdit::returnPressed, this, &TfrmAuditoriaDeMensalidades::EdtCdBarrasEnter);
    connect(btnNaoAuditada, &QPushButton::clicked, this, &TfrmAuditoriaDeMensalidades::btnNaoAuditadaClick);
    // Uses clicked and not toggled, so setChecked from code does not start a reload; code that
    // changes the box must reload the list itself.
    connect(chkExibeAuditados, &QCheckBox::clicked, this, &TfrmAuditoriaDeMensalidades::chkExibeAuditadosClick);
    // The call is virtual: the plan screen opens the manual dialog, the cemetery screen its side
    // panel.
    connect(btnLocalizarManualmente, &QPushButton::clicked, this, [this] { btnLocalizarManualmenteClick(); });
    LSV->header()->setSectionsClickable(true);
    connect(LSV->header(), &QHeaderView::sectionClicked, this, &TfrmAuditoriaDeMensalidades::LSVColumnClick);
}

// The order here must match the order in which MostraLinha writes the cells. The cemetery adds
// Cliente at position 2, which moves each later column one to the right.
QStringList TfrmAuditoriaDeMensalidades::Colunas() const
{
    if (m_cemiterio)
        return {QStringLiteral("Contrato"), QStringLiteral("Referência"), QStringLiteral("Cliente"), QStringLiteral("Valor"),
                QStringLiteral("Vencimento"), QStringLiteral("Pagamento"), QStringLiteral("Vl. Pago"),
                QStringLiteral("Dt. Auditada"), QStringLiteral("Usuario que Auditou"), QStringLiteral("Plano Manutenção")};
    return {QStringLiteral("Contrato"), QStringLiteral("Referência"), QStringLiteral("Valor"), QStringLiteral("Vencimento"),
            QStringLiteral("Pagamento"), QStringLiteral("Vl. Pago"), QStringLiteral("Dt. Auditada"),
            QStringLiteral("Usuario que Auditou"), QStringLiteral("Serviço")};
}

// Shows the filter's period and names, then loads. MontaQry has to come before MontaResumo, which
// sums the rows just loaded.
void TfrmAuditoriaDeMensalidades::FormShow()
{
    LblPeriodo->setText(Filtro.dtIni.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                        Filtro.dtFim.toString(QStringLiteral("dd/MM/yyyy")));
    LblUsuario->setText(nmUsuario);
    LblFilial->setText(nmFilial);
    MontaQry();
    MontaResumo();
    EdtCdBarras->setEnabled(true);
    btnLocalizarManualmente->setEnabled(true);
    btnNaoAuditada->setEnabled(true);
    EdtCdBarras->setFocus();
}

// The loading step that the cemetery screen replaces; MontaQry does the rest for both.
QList<LinhaAuditoria> TfrmAuditoriaDeMensalidades::Carrega() { return auditoria::FaturasPlano(Filtro); }

// Reloads the rows and rebuilds the index and the list, but not the summary. Callers that want the
// totals to follow the new rows call MontaResumo afterwards.
void TfrmAuditoriaDeMensalidades::MontaQry()
{
    Filtro.ExibeAuditados = chkExibeAuditados->isChecked();
    m_linhas = Carrega();
    // The index hands out positions in m_linhas, so it has to be rebuilt whenever that list is
    // replaced.
    m_indice.monta(m_linhas);
    // The list sorts only on a header click (sortItems); setSortingEnabled(false) would also make the
    // header unclickable.
    LSV->clear();
    // clear() on the tree has just deleted the items, so these pointers must go before anything
    // uses them.
    m_itens.clear();
    m_itens.reserve(m_linhas.size());
    QList<QTreeWidgetItem *> itens;
    for (int i = 0; i < m_linhas.size(); ++i) {
        auto *it = new ItemAuditoria;
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
        // Each item carries the invoice id in UserRole and its position in m_linhas in UserRole +
        // 1. After a header click the position on screen no longer equals the position in
        // m_linhas, so handlers must go by the stored one.
        it->setData(0, Qt::UserRole, m_linhas[i].idFatura);
        it->setData(0, Qt::UserRole + 1, i);
        m_itens << it;
        itens << it;
        // Item i must already be in m_itens, because MostraLinha finds it there by the same
        // number.
        MostraLinha(i);
    }
    // The filled items go in with one insertion instead of one per row.
    LSV->addTopLevelItems(itens);
}

// Rewrites the cells of row i from m_linhas. It is used for the first fill and again after an
// audit is made or undone, so the screen follows the data without a reload.
void TfrmAuditoriaDeMensalidades::MostraLinha(int i)
{
    const LinhaAuditoria &l = m_linhas[i];
    QTreeWidgetItem *it = m_itens[i];
    QStringList t{l.cdContrato, l.cdReferencia};
    if (m_cemiterio)
        t << l.nmPessoa;
    // An invoice with no paid value gets an empty cell, which keeps it distinct from one paid with
    // zero.
    t << auditoria::Valor8(l.vlFatura) << l.dtVencimento.toString(QStringLiteral("dd/MM/yyyy")) << dataHora(l.dtPago)
      << (l.temVlPago ? auditoria::Valor8(l.vlPago) : QString()) << dataHora(l.dtAuditada) << l.nmUsuarioAudita << l.grupo;
    for (int c = 0; c < t.size(); ++c)
        it->setText(c, t[c]);
}

// Recounts from m_linhas and lays out one row per group, a separator and a total. The empty rows
// are all created first, so the row count that AtualizaResumo checks is already right and it does
// not call back here.
void TfrmAuditoriaDeMensalidades::MontaResumo()
{
    m_resumo.monta(m_linhas);
    LSVResumo->clear();
    for (int i = 0; i < m_resumo.grupos.size(); ++i)
        new QTreeWidgetItem(LSVResumo);
    auto *sep = new QTreeWidgetItem(LSVResumo);
    sep->setText(0, QStringLiteral("-----------------------"));
    for (int c = 1; c <= 4; ++c)
        sep->setText(c, QStringLiteral("----------"));
    new QTreeWidgetItem(LSVResumo);
    for (int i = 0; i < m_resumo.grupos.size(); ++i)
        AtualizaResumo(i);
}

// Writes one group's row and the total row.
void TfrmAuditoriaDeMensalidades::AtualizaResumo(int grupo)
{
    auto escreve = [](QTreeWidgetItem *it, const LinhaResumo &r) {
        it->setText(0, r.grupo);
        it->setText(1, QString::number(r.qtAuditadas));
        it->setText(2, auditoria::Valor8(r.vlAuditadas));
        it->setText(3, QString::number(r.qtNaoAuditadas));
        it->setText(4, auditoria::Valor8(r.vlNaoAuditadas));
    };
    // With 3 groups, rows 0 to 2 are the groups, row 3 the separator and row 4 the total: n + 2 =
    // 5 rows, with the total at n + 1.
    const int n = m_resumo.grupos.size();
    if (LSVResumo->topLevelItemCount() != n + 2) {   // a new group: the whole summary again
        MontaResumo();
        return;
    }
    // A group number outside the range skips the group's row, while the total is still rewritten.
    if (grupo >= 0 && grupo < n)
        escreve(LSVResumo->topLevelItem(grupo), m_resumo.grupos[grupo]);
    escreve(LSVResumo->topLevelItem(n + 1), m_resumo.total);
}

// Audits one row, given by its position in m_linhas. The database comes first: memory, list and
// totals change only once the audit was accepted.
void TfrmAuditoriaDeMensalidades::AuditaLinha(int i)
{
    LinhaAuditoria &l = m_linhas[i];
    // Stopping here also keeps the invoice from being moved twice in the summary.
    if (l.auditada()) {
        Local->MSG_OK(kJaAuditada, true);
        return;
    }
    try {
        // If the call throws, the assignment does not happen and the row stays unaudited. Only a
        // refusal by the procedure is handled here; other exceptions pass on to the caller.
        l.dtAuditada = auditoria::AuditaFatura(l.idFatura);
    } catch (const db::ProcedimentoRecusado &e) {
        Local->MSG_OK(e.mensagemServidor().isEmpty() ? QString::fromUtf8(e.what()) : e.mensagemServidor(), true);
        return;
    }
    // The auditor's name is filled in locally, with the login when the name is empty, so the row
    // need not be read again.
    l.nmUsuarioAudita = Local->Nome;
    if (l.nmUsuarioAudita.isEmpty())
        l.nmUsuarioAudita = Local->nmLogin;
    MostraLinha(i);
    // muda moves the already updated row between the totals and gives the group to redraw.
    AtualizaResumo(m_resumo.muda(l, true));
}

// True means that a row was found, not that it was audited: a row already audited, or refused by
// the server, still counts, after AuditaLinha has shown its own message. Callers use false only
// for the not-found message.
bool TfrmAuditoriaDeMensalidades::ProcuraEAuditaFatura(const QString &cdContrato, const QString &cdReferencia)
{
    const QList<int> linhas = m_indice.linhas(cdContrato, cdReferencia);
    for (int i : linhas)
        AuditaLinha(i);
    return !linhas.isEmpty();
}

// Goes through the loaded rows and not the database, so an invoice outside the current list is not
// audited and does not count as found.
bool TfrmAuditoriaDeMensalidades::AuditaFaturas(const QList<int> &idFaturas)
{
    bool achou = false;
    for (int i = 0; i < m_linhas.size(); ++i)
        if (idFaturas.contains(m_linhas[i].idFatura)) {
            achou = true;
            AuditaLinha(i);
        }
    return achou;
}

// Shared gate of both LeCodigo versions. On false they return before clearing the field, so the
// text entered stays there.
bool TfrmAuditoriaDeMensalidades::LeituraAceita(const codigobarras::LeituraAuditoria &r)
{
    if (!r.erroFormato.isEmpty()) {
        Local->MSG_OK(r.erroFormato, true);
        return false;
    }
    // With the audited invoices on display, no code is accepted, whatever row it would match.
    if (chkExibeAuditados->isChecked()) {
        Local->MSG_OK(kReAuditar, true);
        return false;
    }
    return true;
}

// Turns the text into contract and reference and audits the matching rows. Once the code has been
// accepted, the field is emptied and focused for the next one, whether or not a row was found.
void TfrmAuditoriaDeMensalidades::LeCodigo(const QString &texto)
{
    const codigobarras::LeituraAuditoria r = codigobarras::LeAuditoriaPlano(texto);
    if (!LeituraAceita(r))
        return;
    QString cd = r.cdContrato, ref = r.cdReferencia;
    // For a bank boleto, the contract and reference are looked up from the text entered, hence the
    // copies that the call can fill.
    if (r.boletoBancario && !auditoria::FaturaDoBoleto(texto.trimmed(), cd, ref))
        Local->MSG_OK(QStringLiteral("O boleto não foi identificado!"), true);
    if (!ProcuraEAuditaFatura(cd, ref))
        Local->MSG_OK(kNaoEncontrada, true);
    EdtCdBarras->clear();
    EdtCdBarras->setFocus();
}

void TfrmAuditoriaDeMensalidades::EdtCdBarrasEnter() { LeCodigo(EdtCdBarras->text()); }

// Undoes the audit of the current row; ticks are ignored. As in AuditaLinha, the database call
// comes first, so a refusal leaves the row and the totals as they were.
void TfrmAuditoriaDeMensalidades::btnNaoAuditadaClick()
{
    QTreeWidgetItem *it = LSV->currentItem();
    if (!it) {
        Local->MSG_OK(kSemSelecao, true);
        LSV->setFocus();
        return;
    }
    // The position is read from the item, because sorting may have moved it on screen.
    const int i = it->data(0, Qt::UserRole + 1).toInt();
    LinhaAuditoria &l = m_linhas[i];
    if (!l.auditada()) {
        Local->MSG_OK(QStringLiteral("A fatura ainda não foi Auditada. Não há o que alterar."), true);
        LSV->setFocus();
        return;
    }
    try {
        auditoria::DesfazAuditoria(l.idFatura);
    } catch (const db::ProcedimentoRecusado &e) {
        Local->MSG_OK(e.mensagemServidor().isEmpty() ? QString::fromUtf8(e.what()) : e.mensagemServidor(), true);
        return;
    }
    // The row must be cleared before it is redrawn and before muda moves it to the not-audited
    // totals.
    l.dtAuditada = QDateTime();
    l.nmUsuarioAudita.clear();
    MostraLinha(i);
    AtualizaResumo(m_resumo.muda(l, false));
    Local->MSG_OK(QStringLiteral("Operação concluída! A fatura não está mais auditada"));
    EdtCdBarras->setFocus();
}

// Marks the current invoice by its id. No column shows the occurrence, so neither the row nor the
// summary is redrawn.
void TfrmAuditoriaDeMensalidades::IncluirOcorrencia1Click()
{
    QTreeWidgetItem *it = LSV->currentItem();
    if (!it) {
        Local->MSG_OK(kSemSelecao, true);
        return;
    }
    ExecutaAcao([&] {
        // True means the mark was newly made, false that the invoice already had it.
        Local->MSG_OK(auditoria::IncluiOcorrencia(it->data(0, Qt::UserRole).toInt())
                          ? QStringLiteral("Fatura Marcada Como Obtida Ocorrência")
                          : QStringLiteral("Fatura Já Marcada Como Obtida Ocorrência"));
    });
}

void TfrmAuditoriaDeMensalidades::RemoverOcorrencia1Click()
{
    QTreeWidgetItem *it = LSV->currentItem();
    if (!it) {
        Local->MSG_OK(kSemSelecao, true);
        return;
    }
    ExecutaAcao([&] {
        auditoria::RemoveOcorrencia(it->data(0, Qt::UserRole).toInt());
        Local->MSG_OK(QStringLiteral("Fatura DesMarcada Como Obtida Ocorrência"));
    });
}

// MontaQry copies the box into the filter, so reloading is enough to switch views. While audited
// invoices are shown, scanning, manual search and the undo button are disabled.
void TfrmAuditoriaDeMensalidades::chkExibeAuditadosClick()
{
    MontaQry();
    MontaResumo();
    const bool livre = !chkExibeAuditados->isChecked();
    EdtCdBarras->setEnabled(livre);
    btnLocalizarManualmente->setEnabled(livre);
    btnNaoAuditada->setEnabled(livre);
    if (livre)
        EdtCdBarras->setFocus();
}

// A click on the current column reverses the direction; another column keeps the direction in
// force. From the initial state, column 0 ascending, a click on column 0 gives descending, and a
// click on column 4 after that sorts it descending too.
void TfrmAuditoriaDeMensalidades::LSVColumnClick(int coluna)
{
    Ordem &o = m_cemiterio ? g_ordemCemiterio : g_ordemPlano;
    if (coluna == o.coluna)
        o.crescente = !o.crescente;
    o.coluna = coluna;
    LSV->sortItems(coluna, o.crescente ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// F1 acts only while the list has the focus; other keys go on to the base form.
void TfrmAuditoriaDeMensalidades::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_F1 && LSV->hasFocus()) {
        IncluirOcorrencia1Click();
        // Key is passed by reference, and zero marks it as used.
        Key = 0;
        return;
    }
    TfrmSimples::FormKeyDown(Key, Shift);
}

// Lets the user tick invoices in a dialog that works under the same filter, then audits them
// through this screen's own rows, so list and summary stay in step.
void TfrmAuditoriaDeMensalidades::btnLocalizarManualmenteClick()
{
    auto *f = new TfrmAuditarManualmente(this);
    // The dialog must outlive exec(), because its chosen ids are read afterwards; it is deleted by
    // hand below.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->Filtro = Filtro;
    f->Filtro.ExibeAuditados = chkExibeAuditados->isChecked();
    const bool ok = f->exec() == QDialog::Accepted;
    // The ids are copied before the dialog is deleted. They are then audited one at a time, so
    // each one absent from the list gets its own message: of 10 and 11 with only 10 listed, 11
    // alone is reported.
    const QList<int> faturas = f->FaturasEscolhidas;
    delete f;
    if (!ok)
        return;
    // each invoice ticked, by its id
    for (int id : faturas)
        if (!AuditaFaturas({id}))
            Local->MSG_OK(kNaoEncontrada, true);
}

// ---------------------------------------------------------------- cemetery

TfrmAuditoriaDeMensalidadesCemiterio::TfrmAuditoriaDeMensalidadesCemiterio(QWidget *parent)
    : TfrmAuditoriaDeMensalidades(parent, true)
{
    pnlLateral = new QGroupBox(QStringLiteral("Localizar Manualmente"), this);
    auto *v = new QVBoxLayout(pnlLateral);
    v->addWidget(new QLabel(QStringLiteral("Contrato / Venda"), pnlLateral));
    auto *h = new QHBoxLayout;
    btnLimparFiltro = new QPushButton(QStringLiteral("X"), pnlLateral);
    edtContrato = new QLineEdit(pnlLateral);
    btnFiltrar = new QPushButton(QStringLiteral("Filtrar"), pnlLateral);
    h->addWidget(btnLimparFiltro);
    h->addWidget(edtContrato);
    h->addWidget(btnFiltrar);
    v->addLayout(h);
    btnAudita = new QPushButton(QStringLiteral("Marcar Como Auditada"), pnlLateral);
    btnVoltar = new QPushButton(QStringLiteral("Voltar P/ Lista Completa"), pnlLateral);
    v->addWidget(btnAudita);
    v->addWidget(btnVoltar);
    v->addStretch();
    // layout() is the horizontal layout made by the base constructor, so the panel lands beside
    // the body.
    layout()->addWidget(pnlLateral);
    connect(btnFiltrar, &QPushButton::clicked, this, &TfrmAuditoriaDeMensalidadesCemiterio::edtContratoRightButtonClick);
    connect(edtContrato, &QLineEdit::returnPressed, this, &TfrmAuditoriaDeMensalidadesCemiterio::edtContratoRightButtonClick);
    connect(btnLimparFiltro, &QPushButton::clicked, this, &TfrmAuditoriaDeMensalidadesCemiterio::edtContratoLeftButtonClick);
    connect(btnAudita, &QPushButton::clicked, this, &TfrmAuditoriaDeMensalidadesCemiterio::btnAuditaClick);
    connect(btnVoltar, &QPushButton::clicked, this, &TfrmAuditoriaDeMensalidadesCemiterio::btnVoltarClick);
}

// The panel starts hidden on each showing; btnLocalizarManualmenteClick brings it up.
void TfrmAuditoriaDeMensalidadesCemiterio::FormShow()
{
    TfrmAuditoriaDeMensalidades::FormShow();
    pnlLateral->hide();
}

QList<LinhaAuditoria> TfrmAuditoriaDeMensalidadesCemiterio::Carrega() { return auditoria::FaturasCemiterio(Filtro); }

void TfrmAuditoriaDeMensalidadesCemiterio::LeCodigo(const QString &texto)
{
    const codigobarras::LeituraAuditoria r = codigobarras::LeAuditoriaCemiterio(texto);
    if (!LeituraAceita(r))
        return;
    // A notice does not stop the reading: the search still runs with the contract and reference
    // obtained.
    if (!r.aviso.isEmpty())
        Local->MSG_OK(r.aviso, true);
    if (!ProcuraEAuditaFatura(r.cdContrato, r.cdReferencia))
        Local->MSG_OK(kNaoEncontrada, true);
    EdtCdBarras->clear();
    EdtCdBarras->setFocus();
}

// Opens the side panel in place of the dialog. Scanning and the audited box stay disabled until
// btnVoltarClick enables them again.
void TfrmAuditoriaDeMensalidadesCemiterio::btnLocalizarManualmenteClick()
{
    pnlLateral->show();
    EdtCdBarras->setEnabled(false);
    chkExibeAuditados->setEnabled(false);
}

// Narrows the list to the code entered. The summary is not rebuilt from the narrowed rows, so it
// goes on showing the totals of the wider list.
void TfrmAuditoriaDeMensalidadesCemiterio::edtContratoRightButtonClick()
{
    if (edtContrato->text().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe o Código para Filtrar a Busca!"));
        edtContrato->setFocus();
        return;
    }
    if (chkExibeAuditados->isChecked()) {
        // setChecked does not emit clicked, so the reload is done here, with no code in the filter
        // so that the summary covers the full list.
        chkExibeAuditados->setChecked(false);
        Filtro.codigo.clear();
        MontaQry();
        MontaResumo();
    }
    Filtro.codigo = edtContrato->text().trimmed();
    MontaQry();
    // The code applies to this one load; left in place, it would narrow later reloads as well.
    Filtro.codigo.clear();
}

// Empties the search and reloads the list without a code, leaving the panel open.
void TfrmAuditoriaDeMensalidadesCemiterio::edtContratoLeftButtonClick()
{
    chkExibeAuditados->setChecked(false);
    edtContrato->clear();
    Filtro.codigo.clear();
    MontaQry();
}

// Audits the ticked rows, or the current one when none is ticked, then goes back to the full list
// with fresh totals.
void TfrmAuditoriaDeMensalidadesCemiterio::btnAuditaClick()
{
    QList<int> linhas;
    // Positions are collected before anything is audited. They stay valid through the loop because
    // AuditaLinha changes rows in place; MontaQry, which replaces them, runs only afterwards.
    for (QTreeWidgetItem *it : ui::MarcadosLsv(LSV))
        linhas << it->data(0, Qt::UserRole + 1).toInt();
    if (linhas.isEmpty() && LSV->currentItem())
        linhas << LSV->currentItem()->data(0, Qt::UserRole + 1).toInt();
    if (linhas.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Você deve primeiro selecionar a fatura que será marcada como Auditada"), true);
        LSV->setFocus();
        return;
    }
    for (int i : linhas)
        AuditaLinha(i);
    Filtro.codigo.clear();
    MontaQry();
    MontaResumo();
}

// Closes the panel and reverses what opening it did: the code filter is dropped, list and summary
// are reloaded, and the scan field and the audited box work again.
void TfrmAuditoriaDeMensalidadesCemiterio::btnVoltarClick()
{
    Filtro.codigo.clear();
    MontaQry();
    MontaResumo();
    EdtCdBarras->setEnabled(true);
    chkExibeAuditados->setEnabled(true);
    pnlLateral->hide();
    edtContrato->clear();
    EdtCdBarras->setFocus();
}

// ---------------------------------------------------------------- manual audit

TfrmAuditarManualmente::TfrmAuditarManualmente(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmAuditarManualmente"));
    setWindowTitle(QStringLiteral("Auditar Manualmente"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    FechaComEsc = true;
    auto *v = new QVBoxLayout(this);
    BtnOutroContrato = new QPushButton(QStringLiteral("&Outro Contrato"), this);
    v->addWidget(BtnOutroContrato);
    LblContrato = new QLabel(this);
    LblAssociado = new QLabel(this);
    LblFilial = new QLabel(this);
    v->addWidget(LblContrato);
    v->addWidget(LblAssociado);
    v->addWidget(LblFilial);
    auto *grupo = new QGroupBox(this);
    auto *gh = new QHBoxLayout(grupo);
    rbPlano = new QRadioButton(QStringLiteral("Plano"), grupo);
    rbMigracao = new QRadioButton(QStringLiteral("Migração Plano"), grupo);
    rbAditivo = new QRadioButton(QStringLiteral("Venda Aditivo"), grupo);
    // Checked before the toggled signals are connected, so the choice of a default does not load
    // invoices during construction.
    rbPlano->setChecked(true);
    gh->addWidget(rbPlano);
    gh->addWidget(rbMigracao);
    gh->addWidget(rbAditivo);
    v->addWidget(grupo);
    v->addWidget(new QLabel(QStringLiteral("Abaixo estão listadas as Faturas deste contrato:"), this));
    LsvFaturas = listaAud(this, {QStringLiteral("Referência"), QStringLiteral("Vencimento"), QStringLiteral("Data Pgto"),
                                 QStringLiteral("Valor Fatura"), QStringLiteral("Valor Pago"), QStringLiteral("Dt. Auditada"),
                                 QStringLiteral("Usuário que Auditou")},
                          true);
    v->addWidget(LsvFaturas);
    ChbMarcaDesmarcaTodos = new QCheckBox(QStringLiteral("&Marcar / Desmarcar todos"), this);
    BtnAuditar = new QPushButton(QStringLiteral("Auditar"), this);
    v->addWidget(ChbMarcaDesmarcaTodos);
    v->addWidget(BtnAuditar);
    connect(BtnOutroContrato, &QPushButton::clicked, this, &TfrmAuditarManualmente::BtnOutroContratoClick);
    connect(BtnAuditar, &QPushButton::clicked, this, &TfrmAuditarManualmente::BtnAuditarClick);
    // A change of choice emits toggled twice, once for the button going off and once for the one
    // going on; testing for on loads the list once.
    for (QRadioButton *rb : {rbPlano, rbMigracao, rbAditivo})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                MontaFaturas();
        });
    connect(ChbMarcaDesmarcaTodos, &QCheckBox::clicked, this,
            [this](bool on) { ui::MarcaLsv(LsvFaturas, on); });
}

// Zero means no contract chosen yet, so the search opens at once. A caller that has set idContrato
// is not asked.
void TfrmAuditarManualmente::FormShow()
{
    move(0, 0);
    if (idContrato == 0)
        BtnOutroContratoClick();
}

void TfrmAuditarManualmente::BtnOutroContratoClick()
{
    const contrato::ContratoEscolhido c = contrato::EscolheContrato(this);
    if (c.isEmpty()) {
        LsvFaturas->clear();
        return;
    }
    CarregaContrato(c.value(QStringLiteral("idContrato")).toInt());
}

// Fills the header labels for the contract and then lists its invoices. idContrato has to be set
// first, since MontaFaturas reads it.
void TfrmAuditarManualmente::CarregaContrato(int id)
{
    idContrato = id;
    // The left joins keep the contract when its branch or address is absent. In SQL, joining text
    // with null gives null, so coalesce keeps the branch name when only the state is missing.
    auto q = db::NovaQuery(QStringLiteral(
        "select C.cdContrato, P.nmPessoa, F.nmFilial || ' - ' || coalesce(V.sgEstado, '') as nmFilial"
        "  from cntContrato C join tbgPessoa P on P.idPessoa = C.idPessoa"
        "  left join tbgFilial F on F.idFilial = C.idFilial left join vwEndereco V on V.idLogradouro = F.idLogradouro"
        " where C.idContrato = :c"),
                           nullptr, {{QStringLiteral("c"), id}});
    cdContrato = q->fieldByName(QStringLiteral("cdContrato")).asString().trimmed();
    LblContrato->setText(cdContrato);
    LblAssociado->setText(q->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed());
    LblFilial->setText(q->fieldByName(QStringLiteral("nmFilial")).asString().trimmed());
    MontaFaturas();
}

// Lists the contract's invoices of the chosen kind under the filter copied from the audit screen.
// It runs again on each change of contract or kind, which drops earlier ticks.
void TfrmAuditarManualmente::MontaFaturas()
{
    LsvFaturas->clear();
    if (idContrato == 0)
        return;
    const int tipo = rbMigracao->isChecked() ? 1 : rbAditivo->isChecked() ? 2 : 0;
    for (const LinhaAuditoria &l : auditoria::FaturasDoContrato(Filtro, idContrato, tipo)) {
        // The cell order matters beyond display: BtnAuditarClick reads the reference from column 0
        // and the paid value from column 4. That value has no R$ prefix, unlike column 3, because
        // it is parsed back into a number.
        auto *it = new QTreeWidgetItem(LsvFaturas, {l.cdReferencia, l.dtVencimento.toString(QStringLiteral("dd/MM/yyyy")),
                                                    dataHora(l.dtPago), QStringLiteral("R$ ") + l.vlFatura.formatado(),
                                                    l.temVlPago ? l.vlPago.formatado() : QString(),
                                                    dataHora(l.dtAuditada), l.nmUsuarioAudita});
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
        it->setData(0, Qt::UserRole, l.idFatura);
    }
}

// Adds up the ticked invoices, asks for confirmation and hands the ids over in FaturasEscolhidas.
// Nothing is audited here; the audit screen does that once the dialog closes.
void TfrmAuditarManualmente::BtnAuditarClick()
{
    util::Dinheiro soma;
    const QList<QTreeWidgetItem *> marcados = ui::MarcadosLsv(LsvFaturas);
    QStringList refs;
    FaturasEscolhidas.clear();
    for (QTreeWidgetItem *it : marcados) {
        QString t = it->text(4);
        // Removes the thousands points before turning the comma into a point: 1.234,50 becomes
        // 1234,50 and then 1234.50. In the reverse order the decimal mark would be lost as well.
        t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        // A value that cannot be read adds zero to the total, but its invoice is still chosen.
        soma += util::Dinheiro::deTexto(t.trimmed()).value_or(util::Dinheiro());
        refs << it->text(0);
        FaturasEscolhidas << it->data(0, Qt::UserRole).toInt();
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Valor Total: R$") + soma.paraSql() +
                           QStringLiteral("\n\nDeseja auditar a(s) fatura(s) selecionadas?")) != mrYes) {
        // Declining empties the choice, so no ids remain for a caller to pick up.
        FaturasEscolhidas.clear();
        Fecha(2);
        return;
    }
    ListaReferencia = refs.join(QLatin1Char(','));
    // The value 1 equals QDialog::Accepted, which the audit screen tests for. With nothing ticked
    // the dialog closes with 2, even after a yes.
    Fecha(marcados.isEmpty() ? 2 : 1);
}
