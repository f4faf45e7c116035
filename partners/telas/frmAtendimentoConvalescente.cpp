#include "partners/telas/frmAtendimentoConvalescente.h"
#include "partners/convenios/MaterialConvalescente.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "partners/telas/CartaoAtendimento.h"
#include "partners/telas/GeometriaAtendimento.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/PecasDialogo.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmAtendimentoConvalescente);

namespace {

constexpr int kCampoMaterial = Qt::UserRole + 1;   // "IL.idLocal", "T.idTipoLocal", "E.idItem" or "Dias"

} // namespace

TfrmAtendimentoConvalescente::TfrmAtendimentoConvalescente(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmAtendimentoConvalescente"));
    AplicaMetadados(this);
    setWindowTitle(QStringLiteral("Atendimento - Convalescente"));
    FechaComEsc = true;
    resize(830, 547);
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Atendimento - Convalescente"), this);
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
    vd->addWidget(new QLabel(QStringLiteral("Lista de Materiais:"), direita));
    lsvLista = Nomeado<QListWidget>(direita, "lsvLista");
    telas::UsaCartoes(lsvLista, 65);
    vd->addWidget(lsvLista, 1);
    chbDevolucaoAtrasada = Nomeado<QCheckBox>(direita, "chbDevolucaoAtrasada",
                                              QStringLiteral("Não considerar as locações com devolução atrasada (Qtd. Dias negativo)"));
    vd->addWidget(chbDevolucaoAtrasada);
    divisor->addWidget(pnlEsquerda);
    divisor->addWidget(direita);
    divisor->setSizes({235, 592});

    PerguntaDias = [this] {
        bool ok = false;
        const QString t = QInputDialog::getText(this, QStringLiteral("Quantidade de Dias"), QStringLiteral("Informe a quantidade de dias: "),
                                                QLineEdit::Normal, QString(), &ok);
        return ok ? t : QString();
    };
    connect(trvFiltros, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *no) { AdicionaFiltro(no); });
    connect(chbSelecionaTodos, &QCheckBox::clicked, this, &TfrmAtendimentoConvalescente::chbSelecionaTodosClick);
    connect(btnLimparFiltros, &QPushButton::clicked, this, &TfrmAtendimentoConvalescente::btnLimparFiltrosClick);
    connect(chbDevolucaoAtrasada, &QCheckBox::clicked, this, [this] {
        if (lsvFiltros->count() > 0)
            MontaLista();
    });
}

void TfrmAtendimentoConvalescente::FormClose(TCloseAction &Action)
{
    telas::GravaGeometria(Local->Ini.get(), QStringLiteral("Atendimento-Convalescente"), EhFilhaMdi() ? static_cast<QWidget *>(JanelaMdi()) : this, divisor, pnlEsquerda, pnlDireita);
    TfrmSimples::FormClose(Action);
}

void TfrmAtendimentoConvalescente::FormShow()
{
    TfrmSimples::FormShow();
    if (Montado)
        return;
    Montado = true;
    telas::LeGeometria(Local->Ini.get(), QStringLiteral("Atendimento-Convalescente"), this, EhFilhaMdi() ? static_cast<QWidget *>(JanelaMdi()) : this, divisor, pnlEsquerda, pnlDireita);
    MontaFiltros();
}

void TfrmAtendimentoConvalescente::MontaFiltros()
{
    trvFiltros->clear();
    auto raiz = [this](const QString &texto) {
        auto *r = new QTreeWidgetItem(trvFiltros, {texto});
        QFont f = r->font(0);
        f.setBold(true);
        r->setFont(0, f);
        return r;
    };
    auto filhos = [](QTreeWidgetItem *r, const QString &campo, const QString &sql) {
        db::Query q;
        q.setSQL(sql);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            auto *n = new QTreeWidgetItem(r, {q.field(1).asString().trimmed()});
            n->setData(0, Qt::UserRole, q.field(0).asString());
            n->setData(0, kCampoMaterial, campo);
        }
    };
    filhos(raiz(QStringLiteral("Local")), QStringLiteral("IL.idLocal"),
           QStringLiteral("select distinct L.idLocal, trim(F.nmFilial) || ' - ' || trim(L.nmLocal), F.nmFilial from estItemLocal IL"
                          "  join estLocal L on L.idLocal = IL.idLocal left join tbgFilial F on F.idFilial = L.idFilial order by 3, 2"));
    filhos(raiz(QStringLiteral("Tipos de Local")), QStringLiteral("T.idTipoLocal"),
           QStringLiteral("select idTipoLocal, nmTipoLocal from estTipoLocal order by nmTipoLocal"));
    filhos(raiz(QStringLiteral("Material Convalescente")), QStringLiteral("E.idItem"),
           QStringLiteral("select idItem, nmItem from estItem where not flDesativado and idTipoItem = 4 order by nmItem"));
    QTreeWidgetItem *dias = raiz(QStringLiteral("Dias para devolução"));
    for (const char *d : {"2", "5", "30", "60", "90"}) {
        auto *n = new QTreeWidgetItem(dias, {QStringLiteral("Até %1 dias").arg(QLatin1String(d))});
        n->setData(0, Qt::UserRole, QString::fromLatin1(d));
        n->setData(0, kCampoMaterial, QStringLiteral("Dias"));
    }
    auto *p = new QTreeWidgetItem(dias, {QStringLiteral("Personalizado")});
    p->setData(0, Qt::UserRole, QStringLiteral("Personalizado"));
    p->setData(0, kCampoMaterial, QStringLiteral("Dias"));
}

void TfrmAtendimentoConvalescente::AdicionaFiltro(QTreeWidgetItem *no)
{
    if (!no || !no->parent())
        return;
    QString valor = no->data(0, Qt::UserRole).toString();
    QString texto = no->parent()->text(0) + QStringLiteral(": ") + no->text(0);
    if (valor == QLatin1String("Personalizado")) {
        const QString digitado = PerguntaDias().trimmed();
        bool ok = false;
        const int n = digitado.toInt(&ok);
        if (!digitado.isEmpty()) {
            if (!ok) {
                Local->MSG_OK(QStringLiteral("Não foi possível adicionar o filtro."), true);
            } else {
                valor = QString::number(n);
                texto = no->parent()->text(0) + QStringLiteral(": ") + valor + QStringLiteral(" dias.");
            }
        }
        if (digitado.isEmpty() || !ok) {
            MontaLista();
            return;
        }
    }
    auto *it = new QListWidgetItem(texto);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(chbSelecionaTodos->isChecked() ? Qt::Checked : Qt::Unchecked);
    it->setData(Qt::UserRole, valor);
    it->setData(kCampoMaterial, no->data(0, kCampoMaterial));
    lsvFiltros->addItem(it);
    MontaLista();
}

void TfrmAtendimentoConvalescente::chbSelecionaTodosClick()
{
    for (int i = 0; i < lsvFiltros->count(); ++i)
        lsvFiltros->item(i)->setCheckState(chbSelecionaTodos->isChecked() ? Qt::Checked : Qt::Unchecked);
}

void TfrmAtendimentoConvalescente::btnLimparFiltrosClick()
{
    for (int i = lsvFiltros->count() - 1; i >= 0; --i)
        if (lsvFiltros->item(i)->checkState() == Qt::Checked)
            delete lsvFiltros->takeItem(i);
    if (lsvFiltros->count() == 0)
        lsvLista->clear();
    else
        MontaLista();
}

void TfrmAtendimentoConvalescente::MontaLista()
{
    convenios::TFiltroMaterial f;
    f.semAtrasadas = chbDevolucaoAtrasada->isChecked();
    for (int i = 0; i < lsvFiltros->count(); ++i) {
        const QListWidgetItem *it = lsvFiltros->item(i);
        const QString campo = it->data(kCampoMaterial).toString();
        const int v = it->data(Qt::UserRole).toString().toInt();
        if (campo == QLatin1String("IL.idLocal"))
            f.locais << v;
        else if (campo == QLatin1String("T.idTipoLocal"))
            f.tiposLocal << v;
        else if (campo == QLatin1String("E.idItem"))
            f.itens << v;
        else
            f.dias << v;
    }
    lsvLista->clear();
    if (lsvFiltros->count() == 0)
        return;
    for (const convenios::TCartaoMaterial &c : convenios::CartoesMaterial(f)) {
        auto *it = telas::NovoCartao(lsvLista, c.nmItem.trimmed(), {convenios::LinhaQuantidade(c), convenios::LinhaValor(c)});
        it->setData(Qt::UserRole, c.idItemLocal);
    }
}
