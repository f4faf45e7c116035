#pragma once
#include <QWidget>
#include <functional>

class QLineEdit;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QPushButton;
class TAnexosProtocolo;

// Shows one internal protocol: its text, its data, its attachments (with upload, download and deletion) and its
// history (with a way to add a line).
class TframeVisualizarProtocolo : public QWidget {
    Q_OBJECT
public:
    explicit TframeVisualizarProtocolo(QWidget *parent = nullptr);

    int idProtocolo = 0;
    QTabWidget *PgcProtocolo;
    QTextEdit *redDsSolicitacao;
    QLineEdit *edtNnProtocolo, *edtDtProtocolo, *edtHhProtocolo, *edtStatus, *edtSolicitante, *edtEmail, *edtTelefone,
        *edtFilial, *edtDestino, *edtAssunto, *edtTitulo;
    TAnexosProtocolo *Anexos;   // the attachments page (its list aliased below)
    QTreeWidget *lsvAnexos;
    QTreeWidget *lsvHistorico;
    QPushButton *btnIncluirHistorico;

    // Asks the history text; replaceable (tests answer it). False when cancelled.
    std::function<bool(QString &)> PedeTexto;

    void MontaProtocolo();
    void MontaAnexos();
    void MontaHistorico();
    void IncluiHistorico();
};
