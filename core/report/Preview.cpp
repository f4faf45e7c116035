/*
 * Shows a report's laid-out pages one at a time as images in a dialog, and sends a report to a
 * printer. The toolbar leads to goToPage, setZoom and find, which change the page, the zoom or the
 * searched text and end in render when there is something new to draw. Printing and exporting go
 * back to the Report itself, whose forEachPage replays the prepared pages for paper, PDF and PNG.
 * Report::preview prepares the pages, if there are none yet, before it opens the dialog.
 */
#include "core/report/Preview.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "core/report/Host.h"
#include "core/report/Render.h"
#include "core/report/Report.h"

namespace report {

namespace {

// A message of the preview window, shown by the program's host (logged without one).
void avisaNaVisualizacao(const QString &texto, bool erro)
{
    if (const Host *h = host())
        h->message(texto, erro);
    else
        qWarning("%s", qPrintable(texto));
}

} // namespace

// Holds the report by reference, so the report must outlive the dialog. The signals are connected
// after the controls have their first values, so filling the zoom list does not draw pages early;
// the one render() at the end shows the first page.
ReportPreview::ReportPreview(Report &report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setWindowTitle(QStringLiteral("Visualização - %1").arg(report.documentTitle()));
    resize(900, 700);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(this);
    lay->addWidget(bar);

    bar->addAction(QStringLiteral("Imprimir"), this, [this] {
        // An exception must not leave a slot run by Qt's event loop, so a failed print becomes a
        // message and the window stays open.
        try {
            m_report.print();
        } catch (const ReportError &e) {
            avisaNaVisualizacao(e.message(), true);
        }
    });
    bar->addAction(QStringLiteral("Exportar"), this, [this] { exportAs(); });
    m_edit = bar->addAction(QStringLiteral("Editar"), this, [this] {
        if (!m_report.templateFile().isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(m_report.templateFile()));
    });
    // loadFromData clears the template file, so a report loaded from memory has nothing to open
    // and its Edit button stays hidden.
    m_edit->setVisible(report.previewOptions().allowEdit && !report.templateFile().isEmpty());
    bar->addSeparator();
    bar->addAction(QStringLiteral("|<"), this, [this] { goToPage(0); });
    // No check for the first page is needed: there this asks for -1, which goToPage brings back to
    // 0.
    bar->addAction(QStringLiteral("<"), this, [this] { goToPage(m_page - 1); });
    m_pageBox = new QSpinBox(this);
    m_pageBox->setMinimum(1);
    bar->addWidget(m_pageBox);
    m_pageCount = new QLabel(this);
    bar->addWidget(m_pageCount);
    bar->addAction(QStringLiteral(">"), this, [this] { goToPage(m_page + 1); });
    bar->addAction(QStringLiteral(">|"), this, [this] { goToPage(pageCount() - 1); });
    bar->addSeparator();
    m_zoomBox = new QComboBox(this);
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    m_zoomBox->setCurrentIndex(2);
    bar->addWidget(m_zoomBox);
    bar->addSeparator();
    m_findEdit = new QLineEdit(this);
    m_findEdit->setPlaceholderText(QStringLiteral("Localizar"));
    m_findEdit->setMaximumWidth(180);
    bar->addWidget(m_findEdit);
    bar->addAction(QStringLiteral("Localizar"), this, [this] {
        if (!find(m_findEdit->text()))
            avisaNaVisualizacao(QStringLiteral("Texto não encontrado: ") + m_findEdit->text(), false);
    });

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new QLabel;
    m_scroll->setWidget(m_view);
    lay->addWidget(m_scroll);

    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { goToPage(v - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });
    connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { find(m_findEdit->text()); });

    m_pageBox->setMaximum(qMax(1, pageCount()));
    m_pageCount->setText(QStringLiteral(" de %1 ").arg(pageCount()));
    render();
}

int ReportPreview::pageCount() const { return int(m_report.preparedPages().size()); }

void ReportPreview::goToPage(int index)
{
    index = qBound(0, index, qMax(0, pageCount() - 1));
    // The page shown is not drawn again once a pixmap is up. A null pixmap has cache key 0, so the
    // first drawing is not skipped.
    if (index == m_page && m_view->pixmap().cacheKey() != 0)
        return;
    m_page = index;
    // Without the blocker setValue would emit valueChanged and enter goToPage a second time.
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(index + 1);
    render();
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = qBound(0.1, zoom, 8.0);
    render();
}

bool ReportPreview::find(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || pageCount() == 0)
        return false;
    const auto &pages = m_report.preparedPages();
    const int total = pageCount();
    // Start after the current page when the same text is searched again.
    const int start = (t == m_found) ? m_page + 1 : m_page;
    // The modulo wraps past the last page. With 5 pages, index 3 shown and the same text searched
    // again, start is 4 and the order is 4, 0, 1, 2, 3, so the current page is tried last.
    for (int n = 0; n < total; ++n) {
        const int i = (start + n) % total;
        for (const Item &it : pages[i].items) {
            if (it.kind == Item::Text && itemText(it, total).contains(t, Qt::CaseInsensitive)) {
                m_found = t;
                // No page has index -1, so goToPage cannot take its same-page exit and redraws
                // with the new marks even when the hit is on the page shown.
                m_page = -1;
                goToPage(i);
                return true;
            }
        }
    }
    return false;
}

void ReportPreview::render()
{
    if (pageCount() == 0) {
        m_view->setText(QStringLiteral("Relatório sem páginas."));
        m_view->adjustSize();
        return;
    }
    const RenderedPage &page = m_report.preparedPages()[m_page];
    // 96 dpi times the zoom: an A4 page at 1.0 becomes 794 by 1123 pixels.
    QImage img = Report::renderPage(page, pageCount(), 96 * m_zoom);
    if (!m_found.isEmpty()) {
        // Marks the texts that hold what was found.
        QPainter p(&img);
        const double k = 96 * m_zoom / 25.4;
        for (const Item &it : page.items)
            if (it.kind == Item::Text && itemText(it, pageCount()).contains(m_found, Qt::CaseInsensitive))
                p.fillRect(QRectF(it.r.x() * k, it.r.y() * k, it.r.width() * k, it.r.height() * k),
                           QColor(255, 230, 0, 90));
    }
    m_view->setPixmap(QPixmap::fromImage(img));
    m_view->adjustSize();
}

void ReportPreview::exportAs()
{
    QString filter;
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar"), m_report.documentTitle(),
                                                      QStringLiteral("PDF (*.pdf);;Excel (*.xlsx);;RTF (*.rtf);;PNG (*.png)"),
                                                      &filter);
    if (file.isEmpty())
        return;
    try {
        if (file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) m_report.exportXlsx(file);
        else if (file.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive)) m_report.exportRtf(file);
        else if (file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
            // exportPng writes one file per page, so the chosen name gives just the folder and the
            // base: Nota.png leads to Nota_1.png, Nota_2.png and so on.
            const QFileInfo fi(file);
            m_report.exportPng(fi.absolutePath(), fi.completeBaseName());
        } else {
            const QString pdf = file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? file : file + QStringLiteral(".pdf");
            m_report.exportPdf(pdf);
            if (m_report.previewOptions().openExportedPdf)
                QDesktopServices::openUrl(QUrl::fromLocalFile(pdf));
        }
    } catch (const ReportError &e) {
        avisaNaVisualizacao(e.message(), true);
    }
}

// ------------------------------------------------------------------ Report: print and preview

void Report::print(QPrinter *given)
{
    // Declared before the painter so that, if a page throws, the painter is destroyed first, while
    // its printer still exists.
    std::unique_ptr<QPrinter> own;
    QPrinter *printer = given;
    if (!printer) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw ReportError(QStringLiteral("Nenhuma impressora padrão configurada."));
        own = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printer = own.get();
    }
    printer->setFullPage(true);
    printer->setDocName(documentTitle());
    QPainter painter;
    bool started = false;
    forEachPage([&](const RenderedPage &page, int total) {
        // The size has to be set before begin() or newPage() opens a page, since it applies to the
        // page opened next; pages may differ in size.
        printer->setPageSize(QPageSize(page.size, QPageSize::Millimeter));
        if (!started) {
            if (!painter.begin(printer))
                throw ReportError(QStringLiteral("Não foi possível imprimir em %1").arg(printer->printerName()));
            started = true;
        } else if (!printer->newPage()) {
            throw ReportError(QStringLiteral("Falha na impressão em %1").arg(printer->printerName()));
        }
        paintPage(painter, page, printer->resolution() / 25.4, total);
    });
    if (started)
        painter.end();
}

int Report::preview(QWidget *parent)
{
    // Pages already prepared, for instance by several prepare(true) calls, are shown as they
    // stand.
    if (m_prepared.empty())
        prepare();
    ReportPreview dlg(*this, parent);
    return dlg.exec();
}

} // namespace report
