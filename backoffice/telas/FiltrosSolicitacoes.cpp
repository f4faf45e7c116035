/*
 * Holds the widgets and small rules that request list screens share: a filter row built column by
 * column, list setup, status dots with their legend, and date or contract filtering. TFiltrosLista
 * puts captions in grid row 0 and fields in row 1, advancing Coluna after a field is placed.
 * Loading is split with the caller, which empties the list and stops its updates before
 * MostraLinhasCarregadas adds the rows. BolinhaStatus keeps its icons in one cache for the whole
 * program, which LegendaStatus also draws from.
 */
#include "backoffice/telas/FiltrosSolicitacoes.h"
#include "core/db/Consulta.h"
#include "core/util/Validadores.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>

namespace backoffice {

namespace {

// Focus watcher for one list. The list is its QObject parent, so the watcher is destroyed with it
// and needs no other owner.
class EntradaNaListaSolicitacoes : public QObject {
public:
    EntradaNaListaSolicitacoes(QTreeWidget *lista, bool soSemAtual) : QObject(lista), m_soSemAtual(soSemAtual) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            if (auto *lista = qobject_cast<QTreeWidget *>(o)) {
                QTreeWidgetItem *it = lista->currentItem();
                // With m_soSemAtual set, a list that already has a current row keeps its selection
                // exactly as it was.
                if (it && m_soSemAtual)
                    return QObject::eventFilter(o, e);
                if (!it && lista->topLevelItemCount() > 0)
                    it = lista->topLevelItem(0);
                if (it) {
                    lista->setCurrentItem(it);
                    // Selects the row explicitly, so one that was current but not selected ends up
                    // highlighted too.
                    it->setSelected(true);
                }
            }
        // The event still reaches the list, which needs it for its own focus handling.
        return QObject::eventFilter(o, e);
    }

private:
    bool m_soSemAtual;
};

} // namespace

// The grid starts without a parent; it gets an owner when the caller sets it on a widget or adds
// it to another layout.
TFiltrosLista::TFiltrosLista(QWidget *dono) : Grade(new QGridLayout), m_dono(dono) {}

QComboBox *TFiltrosLista::Lista(const QString &titulo, const QString &nome)
{
    Grade->addWidget(new QLabel(titulo, m_dono), 0, Coluna);
    auto *cbb = new QComboBox(m_dono);
    cbb->setObjectName(nome);
    // The column advances only here, after the caption has used the same value, which keeps the
    // two aligned.
    Grade->addWidget(cbb, 1, Coluna++);
    return cbb;
}

QLineEdit *TFiltrosLista::Campo(QLabel *&rotulo, const QString &titulo, const QString &nomeRotulo, const QString &nome,
                                const QString &mascara)
{
    rotulo = new QLabel(titulo, m_dono);
    if (!nomeRotulo.isEmpty())
        rotulo->setObjectName(nomeRotulo);
    Grade->addWidget(rotulo, 0, Coluna);
    auto *edt = new QLineEdit(m_dono);
    edt->setObjectName(nome);
    if (!mascara.isEmpty())
        edt->setInputMask(mascara);
    Grade->addWidget(edt, 1, Coluna++);
    return edt;
}

QPushButton *TFiltrosLista::Atualizar()
{
    auto *btn = new QPushButton(QStringLiteral("Atualizar Lista"), m_dono);
    btn->setObjectName(QStringLiteral("btnAtualizar"));
    Grade->addWidget(btn, 1, Coluna++);
    return btn;
}

QGroupBox *GrupoTipoSolicitacao(QWidget *dono, QButtonGroup *&botoes)
{
    auto *grupo = new QGroupBox(QStringLiteral("Tipo de Solicitação"), dono);
    grupo->setObjectName(QStringLiteral("rgTipoSolicitacao"));
    // The empty grid is installed now because MontaOperacoesCPD casts the group's layout to
    // QGridLayout without checking it.
    new QGridLayout(grupo);
    botoes = new QButtonGroup(dono);
    return grupo;
}

QTreeWidget *NovaListaSolicitacoes(QWidget *dono, const QString &nome)
{
    auto *l = new QTreeWidget(dono);
    PreparaListaSolicitacoes(l, nome);
    return l;
}

void PreparaListaSolicitacoes(QTreeView *lista, const QString &nome)
{
    lista->setObjectName(nome);
    lista->setRootIsDecorated(false);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Call it once per list: a second call would install a second watcher beside the first.
void SelecionaAoEntrar(QTreeWidget *lista, bool soSemAtual)
{
    lista->installEventFilter(new EntradaNaListaSolicitacoes(lista, soSemAtual));
}

QDate HojeNoServidor(const QDateTime &conhecida, db::Connection *conn)
{
    // A valid known time spares the query; its date part is used as it stands.
    if (conhecida.isValid())
        return conhecida.date();
    return db::Volte(QStringLiteral("select current_date as hoje"), QStringLiteral("hoje"), {}, QVariant(), conn).toDate();
}

void MostraLinhasCarregadas(QTreeWidget *lista, const QList<QTreeWidgetItem *> &itens, QLabel *quantidade)
{
    lista->addTopLevelItems(itens);
    lista->setUpdatesEnabled(true);
    // Counts the rows passed in, which matches what is shown only if the list was emptied
    // beforehand.
    quantidade->setText(QStringLiteral("Quantidade: ") + QString::number(itens.size()));
}

QIcon BolinhaStatus(const QColor &cor)
{
    static auto *icones = new QHash<QRgb, QIcon>;   // kept to the end of the program
    // The key includes alpha, so two colours differing only in transparency get separate icons.
    auto it = icones->find(cor.rgba());
    if (it == icones->end()) {
        QPixmap p(12, 12);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setBrush(cor);
        g.setPen(Qt::NoPen);
        g.drawEllipse(1, 1, 10, 10);
        // Painting ends before the icon is made, so the icon takes a finished pixmap.
        g.end();
        it = icones->insert(cor.rgba(), QIcon(p));
    }
    return *it;
}

void LegendaStatus(QHBoxLayout *linha, QWidget *dono, const QList<QPair<QString, QColor>> &itens)
{
    for (const auto &[texto, cor] : itens) {
        auto *icone = new QLabel(dono);
        icone->setPixmap(BolinhaStatus(cor).pixmap(12, 12));
        linha->addWidget(icone);
        linha->addWidget(new QLabel(texto, dono));
    }
}

void MostraFiltroContrato(bool contrato, QLabel *rotulo, QLineEdit *filtro, QLabel *ate, QLineEdit *fim, const QString &mascara)
{
    rotulo->setText(contrato ? QStringLiteral("Número do Contrato (Obrigatório):") : QStringLiteral("Data da Solicitação (Obrigatório):"));
    if (contrato) {
        filtro->setInputMask(QString());
    } else if (filtro->inputMask().isEmpty()) {
        // An empty mask means the field was showing a contract number. The text is saved before
        // the mask returns and then set again through it. When the mask is already there, nothing
        // is touched, so repeated calls keep a typed date.
        const QString t = filtro->text();
        filtro->setInputMask(mascara);
        filtro->setText(t);
    }
    ate->setVisible(!contrato);
    fim->setVisible(!contrato);
}

std::pair<QLineEdit *, QString> DataInvalida(std::initializer_list<std::pair<QLineEdit *, QString>> campos)
{
    // Fields are checked in the order given, so the caller's order decides which message appears
    // when several dates are wrong.
    for (const auto &[campo, mensagem] : campos)
        if (!util::ValidaData(campo->text(), true))
            return {campo, mensagem};
    return {nullptr, QString()};
}

} // namespace backoffice
