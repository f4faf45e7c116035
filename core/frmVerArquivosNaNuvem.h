#pragma once
#include "core/frmSimples.h"
#include "core/ArquivosNaNuvem.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPdfDocument;
class QPdfView;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QWidget;

// "Visualizar Arquivos na Nuvem": shows files kept in cloud storage (or reachable by a web address).
// The caller fills BucketName, Pasta (and, for a bucket outside the general one, AWSRegion and
// AWSStorageEndpoint) and ListaDeArquivos, then shows it, modally or as an MDI child. The storage
// credentials always come from the program's settings. At the first show every file is fetched into
// memory and listed with a thumbnail; the chosen one is shown: pictures with zoom and rotation, PDFs in
// a preview, anything else as not available; "Download" saves it.
class TfrmVerArquivosNaNuvem : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmVerArquivosNaNuvem(QWidget *parent = nullptr);
    ~TfrmVerArquivosNaNuvem() override;

    QString AWSRegion;            // empty: the settings' region
    QString AWSStorageEndpoint;   // empty: the settings' host
    QString BucketName;
    QString Pasta;                // key prefix of the listed files ("/" appended when missing)

    // The files to show, each a text (key under Pasta, or an address beginning with "http") with an
    // optional item; an entry without item gets one made from its text. The viewer owns the items.
    std::vector<std::pair<QString, std::unique_ptr<TArquivoNaNuvem>>> ListaDeArquivos;
    void Adiciona(const QString &texto);
    void Adiciona(const QString &nmArquivo, const QString &nmArquivoNaNuvem);

    QWidget *pnlFerramentas;      // the toolbar (callers may hide it)
    QToolButton *btnDownload, *btnDiminuirZoom, *btnZoom, *btnAumentarZoom, *btnIncluirArquivo,
        *btnExcluirArquivo, *btnGirarEsquerda, *btnGirarDireita;
    QMenu *popZoom;
    QListWidget *lsvImagens;
    QStackedWidget *pgcPaginas;
    QWidget *tbsImagem, *tbsPDF, *tbsVisualizacaoNaoDisponivel, *tbsCarregando, *tbsNenhuma;
    QScrollArea *sbxImagem;
    QLabel *imgBitmap;
    QPdfView *pdfView;
    QPdfDocument *pdfDocumento;

    TZoom Zoom = TZoom::zn100;
    // Data roles of a list row: the stored key (UserRole), the item, and the picture's index (0 a file
    // without thumbnail, 1 a PDF, 2 onwards the thumbnails in list order).
    static constexpr int kIndiceFigura = Qt::UserRole + 2;

    // Shows the viewer inside the main window to the right of `vizinha` (same top), as tall as the
    // main window's area less 54 pixels; it frees itself when closed.
    void MostraAoLadoDe(QWidget *vizinha);
    // Shows it inside the main window, centred, the area's size less 200 pixels each way.
    void MostraCentralizado();

    // Builds the thumbnail list from ListaDeArquivos (run once, at the first show).
    void ExibeArquivosDaLista();
    void AplicaZoom(TZoom z);
    // The item of a list row, null for none.
    TArquivoNaNuvem *ArquivoDaLinha(int linha) const;
    TArquivoNaNuvem *ArquivoSelecionado() const;

    // Uploads a local file under Pasta + server time "yyyymmdd-hhnnss" + " - " + its name; the key used
    // in chave.
    bool EnviarArquivoParaANuvem(const QString &arquivoLocal, QString &chave);
    bool RemoverArquivoDaNuvem(const QString &chave);
    bool BaixarArquivoDaNuvem(const QString &chave, const QString &arquivoLocal);

    void btnDownloadClick();
    void btnIncluirArquivoClick();
    void btnExcluirArquivoClick();
    void Girar(bool paraDireita);

    // Dialogs (tests answer them): the file to save to, the file to upload.
    std::function<QString(const QString &nomeProposto)> EscolheDestino;
    std::function<QString()> EscolheArquivo;

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;

private:
    void selecionou();
    void mostraPdf(TArquivoNaNuvem &a);
    void liberaTemporarios();
    bool m_ativado = false;
    QSize m_natural;
    QStringList m_temporarios;
};
