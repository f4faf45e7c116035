#include "partners/telas/frmAtendimentoConveniados.h"
#include "partners/convenios/AtendimentoConveniados.h"

#include "core/MetadadosTelas.h"
#include "partners/telas/CartaoAtendimento.h"
#include "partners/telas/GeometriaAtendimento.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmAtendimentoConveniados);

namespace {

constexpr int kCampo = Qt::UserRole + 1;   // "E.idEspecialidade" or "V.idCidade"

} // namespace

TfrmAtendimentoConveniados::TfrmAtendimentoConveniados(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmAtendimentoConveniados"));
    AplicaMetadados(this);
    setWindowTitle(QStringLiteral("Atendimento - Conveniados"));
    FechaComEsc = true;
    resize(830, 547);
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Atendimento - Conveniados"), this);
    QFont f = titulo->font();
    f.setPointSize(16);
    titulo->setFont(f);
    v->addWidget(titulo);
    divisor = new QSplitter(Qt::Horizontal, this);
    v->addWidget(divisor, 1);

    pnlEsquerda = Nomeado<QSplitter>(divisor, "pnlEsquerda", Qt::Vertical);
    auto *topo = Nomeado<QWidget>(pnlEsquerda, "pnlEsquerdaTopo");
    auto *vt = new QVBoxLayout(topo);
    vt->setContentsMargins(0, 0, 0, 0);
    vt->addWidget(new QLabel(QStringLiteral("Filtros adicionados:"), topo));
    lsvFiltros = Nomeado<QListWidget>(topo, "lsvFiltros");
    lsvFiltros->setSortingEnabled(true);
    vt->addWidget(lsvFiltros, 1);
    auto *ht = new QHBoxLayout;
    chbSelecionaTodos = Nomeado<QCheckBox>(topo, "chbSelecionaTodos", QStringLiteral("Seleciona Todos"));
    btnLimparFiltros = Nomeado<QPushButton>(topo, "btnLimparFiltros", QStringLiteral("Limpar Filtros"));
    ht->addWidget(chbSelecionaTodos);
    ht->addStretch(1);
    ht->addWidget(btnLimparFiltros);
    vt->addLayout(ht);
    auto *baixo = new QWidget(pnlEsquerda);
    auto *vb = new QVBoxLayout(baixo);
    vb->setContentsMargins(0, 0, 0, 0);
    vb->addWidget(new QLabel(QStringLiteral("Filtros para pesquisa:"), baixo));
    vb->addWidget(new QLabel(QStringLiteral("Clique duplo para adicionar"), baixo));
    trvFiltros = Nomeado<QTreeWidget>(baixo, "trvFiltros");
    trvFiltros->setHeaderHidden(true);
    trvFiltros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vb->addWidget(trvFiltros, 1);
    pnlEsquerda->addWidget(topo);
    pnlEsquerda->addWidget(baixo);

    auto *direita = pnlDireita = Nomeado<QWidget>(divisor, "pnlDireita");
    auto *vd = new QVBoxLayout(direita);
    vd->setContentsMargins(0, 0, 0, 0);
    vd->addWidget(new QLabel(QStringLiteral("Lista de Conveniados:"), direita));
    lsvLista = Nomeado<QListWidget>(direita, "lsvLista");
    lsvLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    telas::UsaCartoes(lsvLista, 80);
    vd->addWidget(lsvLista, 1);
    divisor->addWidget(pnlEsquerda);
    divisor->addWidget(direita);
    divisor->setSizes({235, 592});

    connect(trvFiltros, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *no) { AdicionaFiltro(no); });
    connect(chbSelecionaTodos, &QCheckBox::clicked, this, &TfrmAtendimentoConveniados::chbSelecionaTodosClick);
    connect(btnLimparFiltros, &QPushButton::clicked, this, &TfrmAtendimentoConveniados::btnLimparFiltrosClick);
}

void TfrmAtendimentoConveniados::FormClose(TCloseAction &Action)
{
    telas::GravaGeometria(Local->Ini.get(), QStringLiteral("Atendimento-Conveniados"), EhFilhaMdi() ? static_cast<QWidget *>(JanelaMdi()) : this, divisor, pnlEsquerda, pnlDireita);
    TfrmSimples::FormClose(Action);
}

void TfrmAtendimentoConveniados::FormShow()
{
    TfrmSimples::FormShow();
    if (Montado)
        return;
    Montado = true;
    telas::LeGeometria(Local->Ini.get(), QStringLiteral("Atendimento-Conveniados"), this, EhFilhaMdi() ? static_cast<QWidget *>(JanelaMdi()) : this, divisor, pnlEsquerda, pnlDireita);
    MontaFiltros();
}

void TfrmAtendimentoConveniados::MontaFiltros()
{
    trvFiltros->clear();
    auto raiz = [this](const QString &texto, const QString &campo, const QString &sql) {
        auto *r = new QTreeWidgetItem(trvFiltros, {texto});
        QFont f = r->font(0);
        f.setBold(true);
        r->setFont(0, f);
        db::Query q;
        q.setSQL(sql);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            auto *n = new QTreeWidgetItem(r, {q.field(1).asString().trimmed()});
            n->setData(0, Qt::UserRole, q.field(0).asInteger());
            n->setData(0, kCampo, campo);
        }
    };
    raiz(QStringLiteral("Especialidade"), QStringLiteral("E.idEspecialidade"),
         QStringLiteral("select idEspecialidade, nmEspecialidade from conEspecialidade order by nmEspecialidade"));
    raiz(QStringLiteral("Cidade"), QStringLiteral("V.idCidade"),
         QStringLiteral("select distinct V.idCidade, V.nmCidade from conEnderecoConveniado N join vwEndereco V on V.idLogradouro = N.idLogradouro"
                        " where V.idCidade is not null order by V.nmCidade, V.idCidade"));
}

void TfrmAtendimentoConveniados::AdicionaFiltro(QTreeWidgetItem *no)
{
    if (!no || !no->parent())
        return;
    auto *it = new QListWidgetItem(no->parent()->text(0) + QStringLiteral(": ") + no->text(0));
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(chbSelecionaTodos->isChecked() ? Qt::Checked : Qt::Unchecked);
    it->setData(Qt::UserRole, no->data(0, Qt::UserRole));
    it->setData(kCampo, no->data(0, kCampo));
    lsvFiltros->addItem(it);
    MontaLista();
}

void TfrmAtendimentoConveniados::chbSelecionaTodosClick()
{
    for (int i = 0; i < lsvFiltros->count(); ++i)
        lsvFiltros->item(i)->setCheckState(chbSelecionaTodos->isChecked() ? Qt::Checked : Qt::Unchecked);
}

void TfrmAtendimentoConveniados::btnLimparFiltrosClick()
{
    for (int i = lsvFiltros->count() - 1; i >= 0; --i)
        if (lsvFiltros->item(i)->checkState() == Qt::Checked)
            delete lsvFiltros->takeItem(i);
    if (lsvFiltros->count() == 0)
        lsvLista->clear();
    else
        MontaLista();
}

void TfrmAtendimentoConveniados::MontaLista()
{
    // Every entry filters, ticked or not: the boxes only pick what "Limpar Filtros" removes.
    QList<int> especialidades, cidades;
    for (int i = 0; i < lsvFiltros->count(); ++i) {
        const QListWidgetItem *it = lsvFiltros->item(i);
        (it->data(kCampo).toString() == QLatin1String("E.idEspecialidade") ? especialidades : cidades)
            .append(it->data(Qt::UserRole).toInt());
    }
    lsvLista->clear();
    for (const convenios::TCartaoConveniado &c : convenios::CartoesConveniados(especialidades, cidades)) {
        auto *it = telas::NovoCartao(lsvLista, c.nmConveniado.trimmed(),
                                     {convenios::LinhaEspecialidade(c), convenios::LinhaEndereco(c), convenios::LinhaTelefone(c)});
        it->setData(Qt::UserRole, c.idConveniado);
    }
}
