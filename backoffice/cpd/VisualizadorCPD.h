#pragma once
// The frame every request viewer of the back office shares: the hand-over fields the queue fills, the
// attendance stopwatch across the top, Esc to close, and the close that rebuilds the queue as the
// attendant left it, asks whether to record the request as attended and releases the request.
//
// A viewer derives from it, puts its widgets in Area (below the stopwatch) and offers a loader that the
// opener calls after filling the fields:
//
//   class TfrmVisualizaExemplo : public cpd::TfrmVisualizadorCPD {
//   public:
//       TfrmVisualizaExemplo() : TfrmVisualizadorCPD(QStringLiteral("frmVisualizaExemplo"), QStringLiteral("Visualiza Exemplo")) {
//           lsv = new QTreeWidget(this);
//           PreparaLista(lsv);
//           Area->addWidget(lsv);
//       }
//       void MontaSolicitacao() { /* reads idSolicitacao */ }
//   protected:
//       void FechamentoExtra() override { /* closes windows of its own */ }
//   };
#include "backoffice/cpd/EntregaFila.h"
#include "core/frmSimples.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <functional>

class QLabel;
class QTimer;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;

class TfrmVerArquivosNaNuvem;

namespace cpd {

class TfrmVisualizadorCPD : public TfrmSimples, public TEntregaFila {
    Q_OBJECT
public:
    // nome: the object name; titulo: the caption; comCronometro false: no stopwatch panel (boleto request).
    TfrmVisualizadorCPD(const QString &nome, const QString &titulo, bool comCronometro = true, QWidget *parent = nullptr);
    ~TfrmVisualizadorCPD() override;

    // The hand-over fields (idSolicitacao, param1.., JLeft, JTop, ReMarcaAtendidaSolicitacao,
    // flGerenciamentoDeDocumento) are the public members of TEntregaFila; the queue fills them with
    // static_cast<TEntregaFila &>(visor) = ... .

    // ---- stopwatch (absent when made without one: the pointers are null)
    QWidget *pnlTempo = nullptr;
    QLabel *lblTempo = nullptr;           // "00:00:00"
    QToolButton *imgPause = nullptr, *imgPlay = nullptr;
    QTimer *Timer1 = nullptr;             // 1000 ms, running from creation
    void Timer1Timer();
    void imgPauseClick();
    void imgPlayClick();

    // Where a viewer puts its widgets, below the stopwatch.
    QVBoxLayout *Area = nullptr;

    // The contract windows this viewer opened or reused: its close closes those that are not in the
    // middle of an include or alteration.
    void AdotaJanelaContrato(QWidget *janela);
    QList<QPointer<QWidget>> JanelasContrato;

    // The queue the close gives the request back to (the last open one, or a new one); installed by the
    // queue that handed the request over. A viewer not opened from a queue has none and touches no queue.
    std::function<TFilaDoVisor *()> FilaDeVolta;

    // ---- shared list handlers: the first row focused and selected on entering a list with rows, no
    // editing of a row's caption in place.
    static void PreparaLista(QTreeWidget *lista);

    // ---- files of a list row
    // The folder prompt (the program's folder dialog; tests answer it). Empty: cancelled.
    std::function<QString(const QString &titulo)> EscolhePasta;
    // Downloads a stored file into a folder the user picks, under its displayed name: a stored name that
    // starts with "http" is a web address, any other is a cloud object under prefixoNuvem ("pre-contrato/",
    // "solicitacao-cpd/"). Shows msgConcluido, or "ERRO: " and the reason (no file left behind).
    bool BaixaArquivo(const QString &nmExibido, const QString &nmArmazenado, const QString &prefixoNuvem,
                      const QString &tituloPasta = QStringLiteral("Selecione uma pasta para baixar os arquivos:"),
                      const QString &msgConcluido = QStringLiteral("Download Concluído!"));
    // The same for the selected row of a list: displayed name and stored name in the given columns.
    // Nothing happens without a selected row.
    bool BaixaArquivoDaLista(QTreeWidget *lista, int colunaNome, int colunaArmazenado, const QString &prefixoNuvem,
                             const QString &tituloPasta = QStringLiteral("Selecione uma pasta para baixar os arquivos:"),
                             const QString &msgConcluido = QStringLiteral("Download Concluído!"));
    // "Abrir Visualizador de Arquivos": the files (displayed name, stored name under prefixoNuvem, or a web
    // address) in the cloud file viewer beside this viewer.
    void AbreVisualizadorDeArquivos(const QList<QPair<QString, QString>> &arquivos, const QString &prefixoNuvem);
    // How the filled cloud viewer is shown (it takes the viewer); while none is installed it opens to the
    // right of this viewer.
    static std::function<void(TfrmVerArquivosNaNuvem *arquivos, TfrmVisualizadorCPD *visor)> &MostraArquivos();

protected:
    // Extra work of a viewer's close, after the queue got the request back (the pre-contract review
    // closes "Visualizar Arquivos"). Not run for document management.
    virtual void FechamentoExtra() {}

    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void FormClose(TCloseAction &Action) override;

private:
    void devolveFila();
};

} // namespace cpd
