#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QComboBox;
class QToolBar;
class QAction;

namespace report {

class Report;

// The preview window: page navigation, zoom, find, print and exports of a prepared report.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(Report &report, QWidget *parent = nullptr);

    int pageCount() const;
    int currentPage() const { return m_page; }     // 0-based
    double zoom() const { return m_zoom; }
    void goToPage(int index);
    void setZoom(double zoom);                     // 1.0 = real size
    // Finds the next page (from the current one on, wrapping) holding the text; false when none.
    bool find(const QString &text);
    QAction *editAction() const { return m_edit; }

private:
    void render();
    void exportAs();

    Report &m_report;
    int m_page = 0;
    double m_zoom = 1.0;
    QString m_found;
    QScrollArea *m_scroll;
    QLabel *m_view;
    QSpinBox *m_pageBox;
    QLabel *m_pageCount;
    QComboBox *m_zoomBox;
    QLineEdit *m_findEdit;
    QAction *m_edit;
};

} // namespace report
