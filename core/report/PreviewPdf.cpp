/*
 * Opens a PDF from disk in a dialog that scrolls through its pages at the window's width, and
 * returns when the dialog closes.
 */
#include "core/report/PreviewPdf.h"

#include <QDialog>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QVBoxLayout>

namespace report {

int visualizaPdf(const QString &arquivo, const QString &titulo, QWidget *parent)
{
    QDialog janela(parent);
    janela.setWindowTitle(titulo);
    auto *lay = new QVBoxLayout(&janela);
    // Declared after the dialog, so it is destroyed first and the dialog does not try to delete a
    // stack object as its child.
    QPdfDocument documento(&janela);
    documento.load(arquivo);
    auto *vista = new QPdfView(&janela);
    vista->setDocument(&documento);
    vista->setPageMode(QPdfView::PageMode::MultiPage);
    vista->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    lay->addWidget(vista);
    janela.resize(900, 1000);
    return janela.exec();
}

} // namespace report
