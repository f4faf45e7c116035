/*
 * Lists the optical attendances of one month, optionally narrowed to one agency and one status,
 * with a coloured square for the status. FormShow puts the server's month in the filter, fills the
 * two combos and loads the list; the button checks the month and loads it again. MontaLista builds
 * the query from the filters as they stand, so they must be filled before it runs. The images in
 * IML are shared by the rows and the legend, and their order ties both to ImagemDoStatus.
 */
#include "cashdesk/telas/frmCalendarioOtica.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cashdesk {

QV_REGISTRA_TELA(TfrmCalendarioOtica);

namespace calendarioOtica {

// Paints the whole 12 by 12 pixmap in one colour, so the result is a plain square.
QIcon Bolinha(const QColor &cor)
{
    QPixmap p(12, 12);
    p.fill(cor);
    return QIcon(p);
}

} // namespace calendarioOtica

TfrmCalendarioOtica::TfrmCalendarioOtica(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmCalendarioOtica"), QStringLiteral("Calendário Atendimento Ótica"), QSize(560, 480));
    // The dialog deletes itself on closing, so it must live on the heap.
    setAttribute(Qt::WA_DeleteOnClose);
    // 0 after the attendance, 1 the day of it, 2 cancelled, 3 confirmed, 4 rescheduled.
    IML = {calendarioOtica::Bolinha(Qt::darkGray), calendarioOtica::Bolinha(Qt::darkGreen), calendarioOtica::Bolinha(Qt::red),
           calendarioOtica::Bolinha(Qt::blue), calendarioOtica::Bolinha(QColor(255, 165, 0))};
    auto *filtros = new QHBoxLayout;
    auto *form = new QFormLayout;
    cbbAgencia = new QComboBox(this);
    cbbAgencia->setObjectName(QStringLiteral("cbbAgencia"));
    edtFiltro = new QLineEdit(this);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    // The mask fixes the slash and accepts digits alone; positions left blank are missing from
    // text(), so a half-typed month fails the date parsing in btnAtualizarClick.
    edtFiltro->setInputMask(QStringLiteral("99/9999;_"));
    cbbStatus = new QComboBox(this);
    cbbStatus->setObjectName(QStringLiteral("cbbStatus"));
    form->addRow(QStringLiteral("Agência:"), cbbAgencia);
    form->addRow(QStringLiteral("Competência"), edtFiltro);
    form->addRow(QStringLiteral("Status:"), cbbStatus);
    filtros->addLayout(form, 1);
    btnAtualizar = new QPushButton(QStringLiteral("Atualizar Lista"), this);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    filtros->addWidget(btnAtualizar);
    v->addLayout(filtros);
    LSV = new QTreeWidget(this);
    LSV->setObjectName(QStringLiteral("LSV"));
    LSV->setRootIsDecorated(false);
    LSV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LSV->setHeaderLabels({QStringLiteral("Data Atendimento"), QStringLiteral("Agência"), QStringLiteral("Status")});
    // Lets eventFilter see the list gaining focus without a subclass of QTreeWidget.
    LSV->installEventFilter(this);
    v->addWidget(LSV, 1);
    auto *legenda = new QGridLayout;
    // These texts run parallel to IML: text i describes image i, so a change of order in one must
    // be made in the other.
    const QStringList textos = {QStringLiteral("Após o Atendimento"), QStringLiteral("Dia do Atendimento"),
                                QStringLiteral("Cancelada"), QStringLiteral("Confirmado"), QStringLiteral("Reagendado")};
    for (int i = 0; i < textos.size(); ++i) {
        auto *img = new QLabel(this);
        img->setPixmap(IML[i].pixmap(12, 12));
        // Each entry takes two grid columns, image then text: entry 3, "Confirmado", sits in
        // columns 6 and 7.
        legenda->addWidget(img, 0, i * 2);
        legenda->addWidget(new QLabel(textos[i], this), 0, i * 2 + 1);
    }
    v->addLayout(legenda);
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { btnAtualizarClick(); });
}

// Maps the database's status id to a position in IML; the two numberings differ. Status 1 gives
// image 4 (orange) and status 4 gives image 0 (dark grey). An id outside 1 to 5 gives -1, and its
// row gets no icon.
int TfrmCalendarioOtica::ImagemDoStatus(int idStatusCalendario)
{
    switch (idStatusCalendario) {
    case 1: return 4;
    case 2: return 1;
    case 3: return 3;
    case 4: return 0;
    case 5: return 2;
    default: return -1;
    }
}

void TfrmCalendarioOtica::FormShow()
{
    TfrmSimples::FormShow();
    // The server date already held is used when valid; otherwise it is fetched. The starting month
    // therefore does not depend on this machine's clock.
    const QDateTime servidor = Local->dtServidor.isValid() ? Local->dtServidor : Local->DataServidor();
    // Must come before MontaLista below, which reads the month back from this field.
    edtFiltro->setText(servidor.toString(QStringLiteral("MM/yyyy")));
    ExecutaAcao([this] {
        auto enche = [](QComboBox *c, const QString &primeira, const QString &sql) {
            c->clear();
            // The first row stands for no filter. MontaLista recognises it by its index, 0, so it
            // has to stay on top.
            c->addItem(primeira, 0);
            auto q = db::NovaQuery(sql);
            for (q->first(); !q->eof(); q->next())
                c->addItem(q->field(1).asString().trimmed(), q->field(0).asInteger());
            c->setCurrentIndex(0);
        };
        enche(cbbAgencia, QStringLiteral("--TODAS AS AGÊNCIAS--"),
              QStringLiteral("select idAgencia, nmAgencia from dbOS.Agencia order by nmAgencia"));
        enche(cbbStatus, QStringLiteral("--TODOS OS STATUS--"),
              QStringLiteral("select idStatusCalendario, nmStatusCalendario from dbOS.StatusCalendario order by idStatusCalendario"));
        MontaLista();
    });
}

void TfrmCalendarioOtica::btnAtualizarClick()
{
    // The field holds just month and year, so a first day is put in front: "05/2024" becomes
    // 01/05/2024, while "13/2024" gives an invalid date and is refused with focus back on the
    // field.
    const QDate d = QDate::fromString(QStringLiteral("01/") + edtFiltro->text(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        Local->MSG_OK(QStringLiteral("A Referência Informada é inválida!"), true);
        edtFiltro->setFocus();
        return;
    }
    ExecutaAcao([this] { MontaLista(); });
}

// Does not check the month itself: FormShow writes a month from the server date and
// btnAtualizarClick tests the typed one before calling. A new caller must do the same.
void TfrmCalendarioOtica::MontaLista()
{
    const QDate mes = QDate::fromString(QStringLiteral("01/") + edtFiltro->text(), QStringLiteral("dd/MM/yyyy"));
    QString sql = QStringLiteral("select C.idCalendario, A.nmAgencia, to_char(C.dtAtendimento, 'DD/MM/YYYY') as data,"
                                 " S.nmStatusCalendario, S.idStatusCalendario"
                                 " from dbOS.Calendario C, dbOS.StatusCalendario S, dbOS.Agencia A"
                                 " where C.idStatusCalendario = S.idStatusCalendario and C.idAgencia = A.idAgencia"
                                 " and C.dtAtendimento >= :inicio and C.dtAtendimento < :fim");
    // The range includes its start and excludes its end, so attendances at any hour of the last
    // day are found. For 12/2024 it runs from 01/12/2024 00:00 up to, but not including,
    // 01/01/2025 00:00.
    QVariantMap params{{QStringLiteral("inicio"), QDateTime(mes, QTime(0, 0))},
                       {QStringLiteral("fim"), QDateTime(mes.addMonths(1), QTime(0, 0))}};
    // Index 0 is the "all" row and -1 an empty combo; neither adds a condition. The id is bound as
    // a parameter, not written into the text.
    if (cbbAgencia->currentIndex() > 0) {
        sql += QStringLiteral(" and C.idAgencia = :agencia");
        params.insert(QStringLiteral("agencia"), cbbAgencia->currentData().toInt());
    }
    if (cbbStatus->currentIndex() > 0) {
        sql += QStringLiteral(" and S.idStatusCalendario = :status");
        params.insert(QStringLiteral("status"), cbbStatus->currentData().toInt());
    }
    // Added last because the optional conditions belong to the where clause. It sorts by the date
    // column itself; the formatted DD/MM/YYYY text would put 02/01 after 01/12.
    sql += QStringLiteral(" order by A.nmAgencia, C.dtAtendimento");
    auto q = db::NovaQuery(sql, nullptr, params);
    // Repainting is held back while rows are replaced, and turned on again after the loop.
    LSV->setUpdatesEnabled(false);
    LSV->clear();
    for (q->first(); !q->eof(); q->next()) {
        auto *item = new QTreeWidgetItem(LSV);
        item->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idCalendario")).asInteger());
        item->setText(0, q->fieldByName(QStringLiteral("data")).asString().trimmed());
        item->setText(1, q->fieldByName(QStringLiteral("nmAgencia")).asString());
        item->setText(2, q->fieldByName(QStringLiteral("nmStatusCalendario")).asString().trimmed());
        const int img = ImagemDoStatus(q->fieldByName(QStringLiteral("idStatusCalendario")).asInteger());
        // The index is stored even when it is -1, so a row's image can be told from its data
        // without comparing icons.
        item->setData(0, PapelImagem, img);
        if (img >= 0)
            item->setIcon(0, IML[img]);
    }
    LSV->setUpdatesEnabled(true);
}

// When the list gains focus with rows but no current one, the first becomes current so the
// keyboard has a starting point. The event is passed on, so the tree still handles its focus
// normally.
bool TfrmCalendarioOtica::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LSV && event->type() == QEvent::FocusIn && LSV->topLevelItemCount() > 0 && !LSV->currentItem())
        LSV->setCurrentItem(LSV->topLevelItem(0));
    return TfrmSimples::eventFilter(watched, event);
}

} // namespace cashdesk
