/*
 * Lets the user narrow the branches by regional and company, choose the blocks of information and
 * preview the address and phone book. The ticks of the first list filter the second, and those of
 * both filter the third, so the lists must be rebuilt from left to right. Filtro gathers the ticks
 * of the four lists when the button is pressed, and the report is previewed only if its
 * preparation succeeds.
 */
#include "registries/filiais/frmAgendaFiliais.h"
#include "registries/comum/Rotinas.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

QV_REGISTRA_TELA(TfrmAgendaFiliais);

namespace {

// A check list that lays its items out in two columns, two to a line, whatever its width.
class ListaEmDuasColunas : public QListWidget {
public:
    explicit ListaEmDuasColunas(QWidget *parent) : QListWidget(parent)
    {
        // Items run from left to right and wrap when the next cell does not fit, so the number of
        // columns depends on the cell width set in resizeEvent.
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QListWidget::resizeEvent(e);
        // A line must hold the taller of text and check box: 16 and 13 pixels give 16 + 4 = 20.
        const int altura = qMax(fontMetrics().height(), style()->pixelMetric(QStyle::PM_IndicatorHeight)) + 4;
        // half of what is left beside a vertical scroll bar, which the layout keeps room for
        const int livre = viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // With 401 pixels left, a cell gets 401 / 2 - 1 = 199, and two take 398, so the second is
        // not pushed to the next line. The minimum of 1 matters on a very narrow list, where the
        // result could be zero or negative and an empty size would switch the grid off.
        setGridSize(QSize(qMax(1, livre / 2 - 1), altura));
    }
};

void marcaTodos(QListWidget *l, bool b)
{
    // Blocked so that a list with a rebuild attached does not run it for each item; the callers
    // rebuild once afterwards.
    const QSignalBlocker s(l);
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setCheckState(b ? Qt::Checked : Qt::Unchecked);
}

} // namespace

TfrmAgendaFiliais::TfrmAgendaFiliais(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmAgendaFiliais"));
    setWindowTitle(QStringLiteral("Agenda de Endereços e Telefones das Filiais"));
    resize(900, 520);
    FechaComEsc = true;
    auto *g = new QGridLayout(this);
    // The list and the box come in as references to pointers, so the widgets created here are
    // stored directly in the form's members.
    auto coluna = [&](int c, const QString &titulo, QListWidget *&l, QCheckBox *&chk) {
        g->addWidget(new QLabel(titulo, this), 0, c);
        // the blocks of information are shown in two columns
        l = c == 3 ? new ListaEmDuasColunas(this) : new QListWidget(this);
        g->addWidget(l, 1, c);
        chk = new QCheckBox(QStringLiteral("Marca/desmarca todos"), this);
        g->addWidget(chk, 2, c);
    };
    coluna(0, QStringLiteral("Filtragem das Regionais"), clbRegional, chbMarcaDesmarcaTodosRegional);
    coluna(1, QStringLiteral("Filtragem das Empresas"), clbEmpresas, chbMarcaDesmarcaTodosEmpresa);
    coluna(2, QStringLiteral("Filtragem das Filiais"), clbFilial, chbMarcaDesmarcaTodosFilial);
    coluna(3, QStringLiteral("Filtragem das Informações"), clbInformacoes, chbMarcaDesmarcaTodosFiltros);
    btnVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    g->addWidget(btnVisualizar, 3, 3, Qt::AlignRight);

    // Companies come first: MontaFilial reads the company ticks, which must belong to the rebuilt
    // list and not to the previous regionals.
    connect(clbRegional, &QListWidget::itemChanged, this, [this] { MontaEmpresa(); MontaFilial(); });
    connect(clbEmpresas, &QListWidget::itemChanged, this, [this] { MontaFilial(); });
    connect(chbMarcaDesmarcaTodosRegional, &QCheckBox::clicked, this, [this](bool b) {
        marcaTodos(clbRegional, b);
        MontaEmpresa();
        MontaFilial();
    });
    connect(chbMarcaDesmarcaTodosEmpresa, &QCheckBox::clicked, this, [this](bool b) {
        marcaTodos(clbEmpresas, b);
        MontaFilial();
    });
    connect(chbMarcaDesmarcaTodosFilial, &QCheckBox::clicked, this, [this](bool b) { marcaTodos(clbFilial, b); });
    connect(chbMarcaDesmarcaTodosFiltros, &QCheckBox::clicked, this, [this](bool b) { marcaTodos(clbInformacoes, b); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
}

void TfrmAgendaFiliais::FormShow()
{
    TfrmSimples::FormShow();
    MontaRegional();
    // The same order as after a tick, since each of these two reads the lists filled before it.
    // The information list depends on none of them.
    MontaEmpresa();
    MontaFilial();
    MontaInformacoes();
}

void TfrmAgendaFiliais::MontaRegional()
{
    db::Query q;
    q.setSQL(QStringLiteral("select idRegional, nmRegional from tbgRegional where flDesativada = false order by nmRegional"));
    q.open();
    ui::MontaClb(QStringLiteral("idRegional"), QStringLiteral("nmRegional"), clbRegional, &q, true, false, false);
}

void TfrmAgendaFiliais::MontaEmpresa()
{
    db::Query q;
    AgendaFiliais::AbreEmpresas(q, ui::MarcadosClb(clbRegional));
    ui::MontaClb(QStringLiteral("idEmpresa"), QStringLiteral("nmRazaoSocial"), clbEmpresas, &q, true, false, false);
}

void TfrmAgendaFiliais::MontaFilial()
{
    db::Query q;
    AgendaFiliais::AbreFiliais(q, ui::MarcadosClb(clbRegional), ui::MarcadosClb(clbEmpresas));
    ui::MontaClb(QStringLiteral("idFilial"), QStringLiteral("nmFilial"), clbFilial, &q, true, false, false);
}

void TfrmAgendaFiliais::MontaInformacoes()
{
    // Setting the key and the state of an item already in the list would emit itemChanged each
    // time.
    const QSignalBlocker b(clbInformacoes);
    clbInformacoes->clear();
    int chave = 1;
    for (const QString &s : AgendaFiliais::Informacoes()) {
        auto *it = new QListWidgetItem(s, clbInformacoes);
        // Keys count from 1 in the order of Informacoes(), and Filtro depends on that order.
        it->setData(Qt::UserRole, chave++);
        it->setCheckState(Qt::Unchecked);
    }
}

TAgendaFiltro TfrmAgendaFiliais::Filtro() const
{
    TAgendaFiltro f;
    f.regionais = ui::MarcadosClb(clbRegional);
    f.empresas = ui::MarcadosClb(clbEmpresas);
    f.filiais = ui::MarcadosClb(clbFilial);
    // Key 1 sets exibe[0] and key 6 sets exibe[5]; the test keeps a key beyond these from writing
    // outside that range.
    for (int chave : ui::MarcadosClb(clbInformacoes))
        if (chave >= 1 && chave <= 6)
            f.exibe[chave - 1] = true;
    return f;
}

void TfrmAgendaFiliais::btnVisualizarClick()
{
    // The query is declared before the report it is prepared with, so it is destroyed after it and
    // is still there during the preview.
    db::Query q;
    report::Report r;
    if (!AgendaFiliais::PreparaRelatorio(*Local, r, q, Filtro()))
        return;
    r.preview(this);
}
