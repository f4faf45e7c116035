#pragma once
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "core/report/Layout.h"

class QWidget;
class QPrinter;

namespace db { class Query; }

namespace report {

struct PdfOptions {
    QString title;
    QString author = QStringLiteral("Qor");
    QString creator = QStringLiteral("Quorvane");
    QString userPassword;        // empty: the file opens without a password
    QString ownerPassword;       // empty with a user password: a random one, kept nowhere
    bool allowPrint = true;
    bool allowModify = true;
    bool allowCopy = true;
    bool allowAnnotate = true;
    // 1-100: pictures are stored as JPEG of this quality; 0: the PDF writer's own choice.
    int jpegQuality = 0;
};

struct PreviewOptions {
    bool allowEdit = true;       // the preview offers to open the template for editing
    bool openExportedPdf = false; // a PDF exported from the preview is opened afterwards
};

// A report run: a template loaded by name, the datasets and variables bound to it, and the pages
// prepared from it (several templates may be prepared one after the other into the same run).
//
//   report::Report r;
//   if (!r.load("AlteracaoVevev")) ...;               // "Relatorios/AlteracaoVevev.xml"
//   r.setDataset("frxDBDataset1", &qry);              // any opened db::Query, or a RowSource
//   r.setVariable("Vevev", "Vevev: ADMINISTRADORES");
//   r.preview(this);  or  r.exportPdf(path);  or  r.print();
//
// Outputs lay the pages out once and draw them as they come; without prepare() nothing is kept
// in memory but the page being drawn, so batches of thousands of pages stream to their file.
class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject *parent = nullptr);
    ~Report() override;

    // The folder "Relatorios" beside the executable, or the source tree's when that one is absent.
    static QString templatesFolder();
    // Full path of a template by name ("AlteracaoVevev", "Relatorios\AlteracaoVevev.fr3" ...);
    // empty when there is no such file.
    static QString templatePath(const QString &name);

    // Loads a template by name; false with errorString() when it is missing or invalid.
    // A new load shows every page again and keeps the datasets, variables and prepared pages.
    bool load(const QString &name);
    bool loadFromData(const QByteArray &xml, const QString &name, const QString &folder = QString());
    QString errorString() const { return m_error; }
    QString templateName() const;
    // Title of the document in its files, print jobs and preview; unset: the template's name. A run of
    // several templates keeps it across loads.
    void setDocumentTitle(const QString &title) { m_documentTitle = title; }
    QString documentTitle() const { return m_documentTitle.isEmpty() ? templateName() : m_documentTitle; }
    QString templateFile() const { return m_file; }
    bool loaded() const { return bool(m_tpl); }

    // An opened query (all its rows in memory), or any row source, e.g. a QueryBatches that reads a
    // long query a batch at a time; the report does not own either.
    void setDataset(const QString &name, db::Query *query);
    void setDataset(const QString &name, RowSource *rows);
    void clearDatasets();
    void setVariable(const QString &name, const QVariant &value);
    QVariant variable(const QString &name) const;
    void hidePage(int index);            // page of the template, counted from 0
    void hidePage(const QString &name);
    bool hasPage(const QString &name) const;   // a page of the loaded template by name
    // Objects of the loaded template by their name attribute (any page, any band).
    bool hasObject(const QString &name) const;
    void hideObject(const QString &name);

    // Lays the loaded template out and keeps its pages; with append, after those already prepared.
    // Throws ReportError.
    void prepare(bool append = false);
    void clearPrepared() { m_prepared.clear(); }
    const std::vector<RenderedPage> &preparedPages() const { return m_prepared; }

    // Runs `fn` for every page in order: the prepared pages, or else a fresh layout of the
    // loaded template page by page (two passes when it prints [TotalPages#]).
    void forEachPage(const std::function<void(const RenderedPage &, int totalPages)> &fn);

    // ---- outputs (all throw ReportError)
    int exportPdf(const QString &path, const PdfOptions &opt = {});             // pages written
    QStringList exportPng(const QString &folder, const QString &baseName, int dpi = 150);
    void exportXlsx(const QString &path);
    void exportRtf(const QString &path);
    QString toText();                                 // matrix-printer text; a line with a form feed alone ends each page
    // Matrix-printer text to a port (EscreveNaPorta: an existing device or writable file); to the port of
    // "Config.ini" when empty.
    void printText(const QString &port = QString());
    void print(QPrinter *printer = nullptr);          // default printer, no dialog
    int preview(QWidget *parent = nullptr);           // modal preview window

    PreviewOptions &previewOptions() { return m_previewOptions; }

    // Renders one laid-out page to an image.
    static QImage renderPage(const RenderedPage &page, int totalPages, double dpi);
    // Port of the matrix printer, as the program's host gives it (the program reads "Config.ini",
    // section "Quorvane", key "PortaDeImpressao"); empty without a host.
    static QString portaDeImpressao();

private:
    // The copies of the objects repeated per column of their dataset, made anew for the datasets bound now.
    void expandColumns();
    std::shared_ptr<Template> m_tpl;
    QString m_file;
    QString m_error;
    QString m_documentTitle;
    Datasets m_datasets;
    QHash<QString, std::shared_ptr<QueryRows>> m_queryRows;   // the rows of the queries given, by dataset
    Variables m_variables;
    QSet<int> m_hiddenIndexes;
    QSet<QString> m_hiddenNames;
    std::vector<RenderedPage> m_prepared;
    PreviewOptions m_previewOptions;
};

// Text for a dot-matrix printer: accented letters in the printer's code bytes (PC code page 437 or
// letter, backspace and mark), other characters in Windows-1252.
QByteArray ConverteAcentos(const QString &texto);

// Report previews of a window lose their edit button (the base show step of every screen).
void DesabilitaEdicaoDeRelatorios(QObject *form);

} // namespace report
