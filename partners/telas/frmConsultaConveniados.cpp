#include "partners/telas/frmConsultaConveniados.h"
#include "partners/convenios/BuscaConveniados.h"

#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/PecasDialogo.h"
#include "core/MetadadosTelas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmConsultaConveniados);

namespace {

constexpr int kOrigem = Qt::UserRole + 1;   // the source list of a filter
constexpr int kTexto = Qt::UserRole + 2;    // the plain caption

QWidget *parte(QWidget *pai, const QString &rotulo, QListWidget *lista)
{
    auto *w = new QWidget(pai);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(rotulo, w));
    v->addWidget(lista, 1);
    return w;
}

QListWidget *lista(QWidget *pai, const char *nome)
{
    auto *l = Nomeado<QListWidget>(pai, nome);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return l;
}

} // namespace

TfrmConsultaConveniados::TfrmConsultaConveniados(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmConsultaConveniados"));
    AplicaMetadados(this);
    setWindowTitle(QStringLiteral("Consulta de Conveniados"));
    resize(959, 569);
    auto *h = new QHBoxLayout(this);
    auto *esquerda = new QSplitter(Qt::Vertical, this);
    lsvFiltros = lista(this, "lsvFiltros");
    lsvFiltros->setStyleSheet(QStringLiteral("QListWidget { background: rgb(198, 226, 255); }"));
    lsvCidade = lista(this, "lsvCidade");
    lsvEspecialidade = lista(this, "lsvEspecialidade");
    lsvServico = lista(this, "lsvServico");
    pnlFiltros = parte(esquerda, QStringLiteral("Filtros acrescentados:"), lsvFiltros);
    esquerda->addWidget(pnlFiltros);
    esquerda->addWidget(parte(esquerda, QStringLiteral("Filtrar por Cidade"), lsvCidade));
    esquerda->addWidget(parte(esquerda, QStringLiteral("Filtrar por Especialidade"), lsvEspecialidade));
    esquerda->addWidget(parte(esquerda, QStringLiteral("Filtrar por Serviço"), lsvServico));
    h->addWidget(esquerda, 1);
    ListView1 = lista(this, "ListView1");
    h->addWidget(parte(this, QStringLiteral("Conveniados encontrados:"), ListView1), 1);

    // A click on a row moves it: into the filters from a source list, back from the filters.
    for (QListWidget *l : {lsvCidade, lsvEspecialidade, lsvServico})
        connect(l, &QListWidget::itemClicked, this, [this, l](QListWidgetItem *it) { MoveParaFiltros(l, it); });
    connect(lsvFiltros, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) { MoveDeVolta(it); });
}

void TfrmConsultaConveniados::FormShow()
{
    TfrmSimples::FormShow();
    if (Montado)
        return;
    Montado = true;
    MontaListaCidades();
    MontaListaEspecialidades();
    MontaListaServicos();
    AjustaAlturaFiltros();
    Busca();
}

namespace {

void encheLista(QListWidget *l, const QString &sql)
{
    l->clear();
    db::Query q;
    q.setSQL(sql);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QListWidgetItem(QStringLiteral("+ ") + q.field(1).asString().trimmed(), l);
        it->setData(Qt::UserRole, q.field(0).asInteger());
        it->setData(kTexto, q.field(1).asString().trimmed());
    }
}

} // namespace

void TfrmConsultaConveniados::MontaListaCidades()
{
    encheLista(lsvCidade, QStringLiteral("select distinct C.idCidade, trim(C.nmCidade) as nmCidade from tbgCidade C"
                                    " where exists (select 1 from conLocal L where L.idCidade = C.idCidade) order by 2, 1"));
}

void TfrmConsultaConveniados::MontaListaEspecialidades()
{
    encheLista(lsvEspecialidade, QStringLiteral("select idEspecialidade, nmEspecialidade from conEspecialidade order by nmEspecialidade"));
}

void TfrmConsultaConveniados::MontaListaServicos()
{
    encheLista(lsvServico, QStringLiteral("select idServico, nmServico from conServico order by nmServico"));
}

void TfrmConsultaConveniados::MoveParaFiltros(QListWidget *origem, QListWidgetItem *it)
{
    if (!it)
        return;
    const QString prefixo = origem == lsvCidade ? QStringLiteral("Cidade: ")
                            : origem == lsvEspecialidade ? QStringLiteral("Espec.: ")
                                                         : QStringLiteral("Serviço: ");
    auto *f = new QListWidgetItem(QStringLiteral("- ") + prefixo + it->data(kTexto).toString(), lsvFiltros);
    f->setData(Qt::UserRole, it->data(Qt::UserRole));
    f->setData(kTexto, it->data(kTexto));
    f->setData(kOrigem, QVariant::fromValue(static_cast<void *>(origem)));
    delete origem->takeItem(origem->row(it));
    AjustaAlturaFiltros();
    Busca();
}

void TfrmConsultaConveniados::MoveDeVolta(QListWidgetItem *it)
{
    if (!it)
        return;
    auto *origem = static_cast<QListWidget *>(it->data(kOrigem).value<void *>());
    if (origem) {
        auto *v = new QListWidgetItem(QStringLiteral("+ ") + it->data(kTexto).toString(), origem);
        v->setData(Qt::UserRole, it->data(Qt::UserRole));
        v->setData(kTexto, it->data(kTexto));
    }
    delete lsvFiltros->takeItem(lsvFiltros->row(it));
    AjustaAlturaFiltros();
    Busca();
}

void TfrmConsultaConveniados::AjustaAlturaFiltros()
{
    const int n = lsvFiltros->count();
    pnlFiltros->setMinimumHeight(lsvFiltros->geometry().top() + 4 + (n == 0 ? 0 : 14 * n + 8));
}

void TfrmConsultaConveniados::Busca()
{
    convenios::TFiltroBusca f;
    for (int i = 0; i < lsvFiltros->count(); ++i) {
        QListWidgetItem *it = lsvFiltros->item(i);
        auto *origem = static_cast<QListWidget *>(it->data(kOrigem).value<void *>());
        const int chave = it->data(Qt::UserRole).toInt();
        (origem == lsvCidade ? f.cidades : origem == lsvEspecialidade ? f.especialidades : f.servicos).append(chave);
    }
    ListView1->clear();
    for (const auto &p : convenios::BuscaConveniados(f)) {
        auto *it = new QListWidgetItem(p.second, ListView1);
        it->setData(Qt::UserRole, p.first);
    }
}
