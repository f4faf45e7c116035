#pragma once
// "Visualizar Arquivos": the pages of the files attached to a request. A picture is shown in a graphics
// view that zooms from 10 % to 1000 % and turns in quarter turns; a PDF is shown by the PDF view, without
// zoom or turns. The files come from the request's attachment list (read from the database and fetched
// from the group's web site), from a list of local copies the caller already has, or one file at a time
// for the document management.
#include "core/frmSimples.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;
class QStackedWidget;
class QTemporaryDir;
class QToolButton;

class TfrmVerArquivosPre : public TfrmSimples {
    Q_OBJECT
public:
    // A file of the list: its key, the name in the combo and where it is (a local path, an "https"
    // address, or a name under the web site's attachment folder).
    struct TArquivo {
        int idChave = 0;
        QString nmArquivo;
        QString dsURL;
    };
    // A local copy handed in by the caller: the file's path and the name shown for it.
    struct TArquivoLocal {
        QString caminho;
        QString nome;
    };

    explicit TfrmVerArquivosPre(QWidget *parent = nullptr);
    ~TfrmVerArquivosPre() override;

    // The request whose files are listed; True lists an attachment request's files, False an add-on's.
    int idSolicitacao = 0;
    bool flAnexoArquivo = false;

    int ZoomMin = 10;
    int ZoomMax = 1000;
    int ZoomDefault = 100;
    int ZoomAtual = 100;
    // True while a picture is shown (zoom applies), False for a PDF or nothing.
    bool Visivel = false;

    // Turns of the picture: the counter both directions share (0, 90, 180, 270; 360 comes back to 0)
    // and the name of the turn in effect ("gira_direita90", "gira_esquerda270", ...; empty when none).
    int ValorRotacao = 0;
    QString ClasseRotacao;

    QComboBox *cbbArquivo;
    QPushButton *BitBtn1;
    QToolButton *btnMenos, *btnRedefinir, *btnMais, *btnDireita, *btnEsquerda, *btnPadrao;
    QStackedWidget *Paginas;
    QGraphicsView *Imagem;
    QPdfView *Pdf;
    QLabel *lblVazio;

    // The rows of the list (the combo's item data is the row's idChave).
    QList<TArquivo> Arquivos;

    // Fetches a file of the web site to a local path (default: the program's storage); false when it
    // could not be fetched.
    std::function<bool(const QString &url, const QString &destino)> Baixa;

    // Fills the combo from the request's list (idSolicitacao, flAnexoArquivo) and selects the first item.
    void MontaArquivos();
    // Fills the combo with local copies (path and name shown), selects the first item and shows it.
    void MontaArquivosLocais(const QList<TArquivoLocal> &arquivos);
    // Document management: shows one file (a local path or an address) with the list and "Visualiza"
    // disabled and the plain view hidden.
    void AbreArquivo(const QString &endereco, const QString &nome = {});

    // The address of a stored attachment: an "https" address as it is, else under the web site's folder.
    QString EnderecoCompleto(const QString &dsURL) const;
    // The zoom in effect on the picture (per cent) and its turn in degrees (clockwise positive).
    int ZoomAplicado() const { return m_zoomAplicado; }
    int GrausAplicados() const;
    // The page the PDF view shows, or 0 pages when none is open.
    int PaginasPdf() const;

    void BitBtn1Click();
    void btnPadraoClick();
    void btnMaisClick();
    void btnMenosClick();
    void btnRedefinirClick();
    void btnDireitaClick();
    void btnEsquerdaClick();

protected:
    void FormShow() override;

private:
    const TArquivo *selecionado() const;
    // A local copy of the file (fetched once per window); empty with a message shown when it failed.
    QString copiaLocal(const TArquivo &a);
    bool mostraImagem(const QString &arquivo);
    bool mostraPdf(const QString &arquivo);
    void mostraVazio();
    void aplicaZoom(int zoom);
    void aplicaTransformacao();
    void habilitaBotoes(bool zoom, bool giro);
    void mostraSelecionado(bool giros);
    void gira(bool direita);

    QGraphicsScene *m_cena;
    QGraphicsPixmapItem *m_figura = nullptr;
    QPdfDocument *m_documento;
    std::unique_ptr<QTemporaryDir> m_temporario;
    QHash<int, QString> m_copias;
    bool m_locais = false;
    bool m_documentos = false;
    int m_zoomAplicado = 100;
};
