/*
 * Lists files kept in an S3 bucket and previews the selected one as a picture, as a PDF or with a
 * "not available" page. The caller sets Pasta and the bucket fields, adds the files with Adiciona
 * and shows the window; the first FormShow then downloads them into memory and builds the rows. A
 * row holds a plain pointer to the TArquivoNaNuvem that ListaDeArquivos owns, so the entry must
 * outlive the row. Selecting a row runs selecionou, which picks the page and applies the current
 * zoom. BucketName, when set, replaces the storage's default bucket in each transfer.
 */
#include "core/frmVerArquivosNaNuvem.h"
#include "core/JanelasMdi.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/net/Armazenamento.h"
#include "core/util/FormatosBR.h"
#include "core/util/Textos.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPdfDocument>
#include <QPdfView>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// Shared by the save and the open dialog; ";;" separates the filters in Qt's format.
const char *const kFiltro = "Todos os Arquivos (*.*);;Imagens (*.bmp *.jpg *.jpeg *.png *.tif *.tiff)";

QToolButton *botaoDaBarra(QWidget *pai, QHBoxLayout *linha, const char *nome, const QString &texto)
{
    // Buttons line up in the order of the calls, since each one is appended to the row.
    auto *b = Nomeado<QToolButton>(pai, nome);
    b->setText(texto);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumHeight(55);
    linha->addWidget(b);
    return b;
}

// The two fixed pictures: a generic file (0) and a PDF (1).
QIcon iconeFixo(bool pdf)
{
    // Drawn at the size of a list cell, the icon size set for lsvImagens, so it isn't scaled
    // there.
    QImage celula(nuvem::kLarguraCelula, nuvem::kAlturaCelula, QImage::Format_RGB32);
    celula.fill(Qt::white);
    QPainter p(&celula);
    p.setPen(QPen(pdf ? QColor(200, 30, 30) : QColor(90, 90, 90), 2));
    // The sheet runs from y 15 to 95, and the caption takes the 22 pixels below it.
    const QRect folha(65, 15, 50, 80);
    p.drawRect(folha);
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 95, nuvem::kLarguraCelula, 22), Qt::AlignCenter, pdf ? QStringLiteral("PDF") : QStringLiteral("ARQUIVO"));
    // The painter has to finish with the image before the image is converted.
    p.end();
    return QIcon(QPixmap::fromImage(celula));
}

} // namespace

TfrmVerArquivosNaNuvem::TfrmVerArquivosNaNuvem(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmVerArquivosNaNuvem"));
    setWindowTitle(QStringLiteral("Visualizar Arquivos na Nuvem"));
    FechaComEsc = true;
    resize(871, 495);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    pnlFerramentas = new QWidget(this);
    pnlFerramentas->setObjectName(QStringLiteral("pnlFerramentas"));
    pnlFerramentas->setFixedHeight(65);
    auto *linha = new QHBoxLayout(pnlFerramentas);
    linha->setContentsMargins(4, 2, 4, 2);
    btnDownload = botaoDaBarra(pnlFerramentas, linha, "btnDownload", QStringLiteral("Download"));
    linha->addSpacing(12);
    btnDiminuirZoom = botaoDaBarra(pnlFerramentas, linha, "btnDiminuirZoom", QStringLiteral("Diminuir zoom"));
    btnZoom = botaoDaBarra(pnlFerramentas, linha, "btnZoom", QStringLiteral("Zoom"));
    btnAumentarZoom = botaoDaBarra(pnlFerramentas, linha, "btnAumentarZoom", QStringLiteral("Aumentar zoom"));
    linha->addSpacing(12);
    btnIncluirArquivo = botaoDaBarra(pnlFerramentas, linha, "btnIncluirArquivo", QStringLiteral("Incluir arquivo"));
    btnExcluirArquivo = botaoDaBarra(pnlFerramentas, linha, "btnExcluirArquivo", QStringLiteral("Excluir arquivo"));
    btnGirarEsquerda = botaoDaBarra(pnlFerramentas, linha, "btnGirarEsquerda", QStringLiteral("Girar p/ Esquerda"));
    btnGirarDireita = botaoDaBarra(pnlFerramentas, linha, "btnGirarDireita", QStringLiteral("Girar p/ Direita"));
    linha->addStretch();
    raiz->addWidget(pnlFerramentas);

    popZoom = new QMenu(this);
    popZoom->setObjectName(QStringLiteral("popZoom"));
    const QList<QPair<QString, TZoom>> escolhas = {
        {QStringLiteral("Largura da imagem"), TZoom::znLargura}, {QStringLiteral("Imagem inteira"), TZoom::znInteira},
        {QStringLiteral("25%"), TZoom::zn25}, {QStringLiteral("50%"), TZoom::zn50}, {QStringLiteral("75%"), TZoom::zn75},
        {QStringLiteral("100%"), TZoom::zn100}, {QStringLiteral("150%"), TZoom::zn150},
        {QStringLiteral("200%"), TZoom::zn200}, {QStringLiteral("300%"), TZoom::zn300}};
    for (const auto &e : escolhas) {
        QAction *a = popZoom->addAction(e.first);
        // A copy per action: the lambda outlives the loop and the list that e refers to.
        const TZoom z = e.second;
        connect(a, &QAction::triggered, this, [this, z] { AplicaZoom(z); });
    }
    // Opens the zoom menu just under the button's lower left corner.
    connect(btnZoom, &QToolButton::clicked, this,
            [this] { popZoom->popup(btnZoom->mapToGlobal(QPoint(0, btnZoom->height()))); });
    // The step starts from the zoom in force at the click, not from the one at construction.
    connect(btnDiminuirZoom, &QToolButton::clicked, this, [this] { AplicaZoom(nuvem::DiminuiZoom(Zoom)); });
    connect(btnAumentarZoom, &QToolButton::clicked, this, [this] { AplicaZoom(nuvem::AumentaZoom(Zoom)); });
    connect(btnDownload, &QToolButton::clicked, this, &TfrmVerArquivosNaNuvem::btnDownloadClick);
    connect(btnIncluirArquivo, &QToolButton::clicked, this, &TfrmVerArquivosNaNuvem::btnIncluirArquivoClick);
    connect(btnExcluirArquivo, &QToolButton::clicked, this, &TfrmVerArquivosNaNuvem::btnExcluirArquivoClick);
    connect(btnGirarDireita, &QToolButton::clicked, this, [this] { Girar(true); });
    connect(btnGirarEsquerda, &QToolButton::clicked, this, [this] { Girar(false); });

    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(0, 0, 0, 0);
    lsvImagens = new QListWidget(this);
    lsvImagens->setObjectName(QStringLiteral("lsvImagens"));
    lsvImagens->setViewMode(QListView::IconMode);
    lsvImagens->setIconSize(QSize(nuvem::kLarguraCelula, nuvem::kAlturaCelula));
    lsvImagens->setFlow(QListView::TopToBottom);
    lsvImagens->setWrapping(false);
    lsvImagens->setResizeMode(QListView::Adjust);
    lsvImagens->setMovement(QListView::Static);
    lsvImagens->setFixedWidth(249);
    lsvImagens->setSelectionMode(QAbstractItemView::SingleSelection);
    corpo->addWidget(lsvImagens);
    connect(lsvImagens, &QListWidget::itemSelectionChanged, this, &TfrmVerArquivosNaNuvem::selecionou);

    pgcPaginas = new QStackedWidget(this);
    pgcPaginas->setObjectName(QStringLiteral("pgcPaginas"));
    tbsImagem = new QWidget;
    tbsImagem->setObjectName(QStringLiteral("tbsImagem"));
    auto *li = new QVBoxLayout(tbsImagem);
    li->setContentsMargins(0, 0, 0, 0);
    sbxImagem = new QScrollArea(tbsImagem);
    sbxImagem->setObjectName(QStringLiteral("sbxImagem"));
    // The scroll area must not size the label itself, because AplicaZoom zooms a picture by
    // resizing imgBitmap.
    sbxImagem->setWidgetResizable(false);
    sbxImagem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgBitmap = new QLabel;
    imgBitmap->setObjectName(QStringLiteral("imgBitmap"));
    // The picture stretches to the label's size, which is what makes that resizing a zoom.
    imgBitmap->setScaledContents(true);
    sbxImagem->setWidget(imgBitmap);
    li->addWidget(sbxImagem);

    tbsPDF = new QWidget;
    tbsPDF->setObjectName(QStringLiteral("tbsPDF"));
    auto *lp = new QVBoxLayout(tbsPDF);
    lp->setContentsMargins(0, 0, 0, 0);
    // One document serves all PDFs; mostraPdf closes it and loads the next file into it.
    pdfDocumento = new QPdfDocument(this);
    pdfView = new QPdfView(tbsPDF);
    pdfView->setObjectName(QStringLiteral("pdfView"));
    pdfView->setDocument(pdfDocumento);
    pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    lp->addWidget(pdfView);

    tbsVisualizacaoNaoDisponivel = new QWidget;
    tbsVisualizacaoNaoDisponivel->setObjectName(QStringLiteral("tbsVisualizacaoNaoDisponivel"));
    auto *ln = new QVBoxLayout(tbsVisualizacaoNaoDisponivel);
    auto *l1 = new QLabel(QStringLiteral("Visualização não disponível."));
    auto *l2 = new QLabel(QStringLiteral("Será necessário baixar o arquivo."));
    l1->setAlignment(Qt::AlignCenter);
    l2->setAlignment(Qt::AlignCenter);
    ln->addStretch();
    ln->addWidget(l1);
    ln->addWidget(l2);
    ln->addStretch();

    tbsCarregando = new QWidget;
    tbsCarregando->setObjectName(QStringLiteral("tbsCarregando"));
    auto *lc = new QVBoxLayout(tbsCarregando);
    auto *l3 = new QLabel(QStringLiteral("Carregando... Aguarde."));
    l3->setAlignment(Qt::AlignCenter);
    lc->addWidget(l3);

    tbsNenhuma = new QWidget;
    tbsNenhuma->setObjectName(QStringLiteral("tbsNenhuma"));

    // The pages are created without a parent and the stack takes ownership here. They are chosen
    // by widget and not by index, so their order carries no meaning.
    pgcPaginas->addWidget(tbsImagem);
    pgcPaginas->addWidget(tbsPDF);
    pgcPaginas->addWidget(tbsVisualizacaoNaoDisponivel);
    pgcPaginas->addWidget(tbsCarregando);
    pgcPaginas->addWidget(tbsNenhuma);
    pgcPaginas->setCurrentWidget(tbsImagem);
    corpo->addWidget(pgcPaginas, 1);
    raiz->addLayout(corpo, 1);

    // These four start hidden; selecionou shows the rotate pair when the picture page is up.
    btnIncluirArquivo->hide();
    btnExcluirArquivo->hide();
    btnGirarDireita->hide();
    btnGirarEsquerda->hide();

    // Both choosers are replaceable functions that return a path. An empty path, like an empty
    // function, counts as a cancelled choice.
    EscolheDestino = [this](const QString &nome) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Salvar arquivos da nuvem"), nome, QString::fromLatin1(kFiltro));
    };
    EscolheArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Selecionar arquivos para enviar para a nuvem"), QString(),
                                            QString::fromLatin1(kFiltro));
    };
}

TfrmVerArquivosNaNuvem::~TfrmVerArquivosNaNuvem()
{
    // Covers a window destroyed without passing through FormClose. After a close the list of
    // temporary files is already empty and nothing more is removed.
    liberaTemporarios();
}

void TfrmVerArquivosNaNuvem::Adiciona(const QString &texto)
{
    // The entry has no object yet; ExibeArquivosDaLista creates it and takes the display name from
    // this text. Add files before the first showing, because FormShow lists them just once.
    ListaDeArquivos.emplace_back(texto, nullptr);
}

void TfrmVerArquivosNaNuvem::Adiciona(const QString &nmArquivo, const QString &nmArquivoNaNuvem)
{
    auto a = std::make_unique<TArquivoNaNuvem>();
    a->nmArquivo = nmArquivo;
    a->nmArquivoNaNuvem = nmArquivoNaNuvem;
    // The text uses Pasta as it stands at this moment. ExibeArquivosDaLista reads that text just
    // for entries without an object, so here the object's own names count.
    ListaDeArquivos.emplace_back(Pasta + nmArquivoNaNuvem, std::move(a));
}

void TfrmVerArquivosNaNuvem::MostraAoLadoDe(QWidget *vizinha)
{
    Local->MostraForm(this, false);
    // Looked up after showing; without an MDI frame the window stays where MostraForm put it.
    QMdiSubWindow *s = JanelaMdi();
    if (!s)
        return;
    // The neighbour may be any widget inside an MDI window: the climb through its parents finds
    // the frame. With none found, or a null neighbour, the window isn't moved beside it.
    QWidget *v = vizinha;
    while (v && !qobject_cast<QMdiSubWindow *>(v))
        v = v->parentWidget();
    // A neighbour at x 10 and 400 wide puts this window at x 410, at the same height.
    if (v)
        s->move(v->x() + v->width(), v->y());
    // An area 700 high gives 646; one 240 high would give 186 and is raised to 200.
    if (s->mdiArea())
        s->resize(s->width(), qMax(200, s->mdiArea()->viewport()->height() - 54));
    // Beside a wide neighbour it would start past the area's right edge: it comes back inside.
    mdi::DentroDaArea(s);
}

void TfrmVerArquivosNaNuvem::MostraCentralizado()
{
    Local->MostraForm(this, false);
    QMdiSubWindow *s = JanelaMdi();
    if (!s || !s->mdiArea())
        return;
    const QSize area = s->mdiArea()->viewport()->size();
    // An area of 1280 x 800 gives a window of 1080 x 600 at (100, 100). One of 500 x 400 meets the
    // minimum, 400 x 300, at (50, 50).
    s->resize(qMax(400, area.width() - 200), qMax(300, area.height() - 200));
    // The frame's size is read back after the resize, since its own limits may have changed what
    // was asked.
    s->move((area.width() - s->width()) / 2, (area.height() - s->height()) / 2);
}

void TfrmVerArquivosNaNuvem::FormShow()
{
    TfrmSimples::FormShow();
    // Runs at each showing, unlike the listing below, which m_ativado limits to the first.
    Local->DesabilitaOperacoes(this, true);
    if (m_ativado)
        return;
    m_ativado = true;
    // "docs" becomes "docs/", since keys are made by putting Pasta straight before the name. An
    // empty Pasta stays empty and means no prefix.
    if (!Pasta.isEmpty() && !Pasta.endsWith(QLatin1Char('/')))
        Pasta += QLatin1Char('/');
    pgcPaginas->setCurrentWidget(tbsCarregando);
    // Paints the "loading" page at once; the downloads below hold up the event loop, so an
    // ordinary update would come too late.
    repaint();
    if (!ListaDeArquivos.empty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ExibeArquivosDaLista();
        QApplication::restoreOverrideCursor();
    }
    pgcPaginas->setCurrentWidget(tbsNenhuma);
    AplicaZoom(TZoom::zn100);
}

void TfrmVerArquivosNaNuvem::ExibeArquivosDaLista()
{
    // The old rows go first, together with their pointers into the list.
    lsvImagens->clear();
    const QIcon generico = iconeFixo(false), pdf = iconeFixo(true);
    net::TArmazenamento arm = Local->Armazenamento();
    const QString bucket = BucketName.isEmpty() ? arm.AWS_S3_Bucket() : BucketName;
    QStringList falhas;
    // Picture numbers: 0 is the generic file, 1 the PDF, and thumbnails count from 2. A PDF, a
    // photo, a text file and another photo get 1, 2, 0 and 3.
    int figuras = 1;
    for (auto &entrada : ListaDeArquivos) {
        if (!entrada.second) {
            entrada.second = std::make_unique<TArquivoNaNuvem>();
            entrada.second->nmArquivo = util::ObterNomeArquivoDaUrl(entrada.first, true);
            entrada.second->nmArquivoNaNuvem = entrada.first;
        }
        TArquivoNaNuvem &a = *entrada.second;
        QString erro;
        a.Conteudo = nuvem::BuscaArquivo(arm, bucket, AWSRegion, AWSStorageEndpoint, Pasta, a.nmArquivoNaNuvem, erro);
        // A failed download still gets its row. The flag makes btnDownloadClick fetch the file
        // again instead of saving empty content.
        a.ComConteudo = erro.isEmpty();
        if (!erro.isEmpty())
            falhas << a.nmArquivo + QStringLiteral(": ") + erro;
        nuvem::Identifica(a);
        auto *item = new QListWidgetItem(generico, a.nmArquivo, lsvImagens);
        item->setData(Qt::UserRole, a.nmArquivoNaNuvem);
        // The address stays good while the list grows, because the object lives on the heap and
        // only its unique_ptr moves.
        item->setData(Qt::UserRole + 1, QVariant::fromValue<void *>(&a));
        item->setToolTip(a.nmArquivoNaNuvem);
        item->setData(kIndiceFigura, 0);
        if (a.TipoArquivo == QLatin1String("PDF")) {
            item->setIcon(pdf);
            item->setData(kIndiceFigura, 1);
        } else if (!a.Miniatura.isNull()) {
            item->setIcon(QIcon(QPixmap::fromImage(a.Miniatura)));
            item->setData(kIndiceFigura, ++figuras);
        }
    }
    lsvImagens->clearSelection();
    // No row is current at the start, so no file is previewed until the user picks one.
    lsvImagens->setCurrentItem(nullptr, QItemSelectionModel::Clear);
    imgBitmap->clear();
    // Failures are gathered and shown in one box after the loop, so one bad file doesn't stop the
    // others.
    if (!falhas.isEmpty())
        Local->MSG_OK(QStringLiteral("Erro ao baixar arquivo para a memória. ERRO: ") + falhas.join(QStringLiteral("\n")));
}

TArquivoNaNuvem *TfrmVerArquivosNaNuvem::ArquivoDaLinha(int linha) const
{
    QListWidgetItem *it = lsvImagens->item(linha);
    // Null for a row that doesn't exist.
    return it ? static_cast<TArquivoNaNuvem *>(it->data(Qt::UserRole + 1).value<void *>()) : nullptr;
}

TArquivoNaNuvem *TfrmVerArquivosNaNuvem::ArquivoSelecionado() const
{
    const QList<QListWidgetItem *> sel = lsvImagens->selectedItems();
    // The list allows a single selection, so the first item is the whole of it; null when nothing
    // is selected.
    return sel.isEmpty() ? nullptr : static_cast<TArquivoNaNuvem *>(sel.first()->data(Qt::UserRole + 1).value<void *>());
}

void TfrmVerArquivosNaNuvem::selecionou()
{
    TArquivoNaNuvem *a = ArquivoSelecionado();
    // Only the picture shown is held decoded.
    for (auto &e : ListaDeArquivos)
        if (e.second && e.second.get() != a)
            e.second->Graphic = QImage();
    // With nothing selected the picture page is shown blank.
    if (!a) {
        pgcPaginas->setCurrentWidget(tbsImagem);
        imgBitmap->clear();
        m_natural = QSize();
        btnGirarDireita->hide();
        btnGirarEsquerda->hide();
        return;
    }
    // Decoding happens here, on selection, from the bytes already in memory. A picture that can't
    // be decoded falls through to the "not available" page.
    if (nuvem::EhImagem(a->TipoArquivo) && nuvem::Decodifica(*a)) {
        pgcPaginas->setCurrentWidget(tbsImagem);
        imgBitmap->setPixmap(QPixmap::fromImage(a->Graphic));
        m_natural = a->Graphic.size();
    } else if (a->TipoArquivo == QLatin1String("PDF")) {
        mostraPdf(*a);
    } else {
        pgcPaginas->setCurrentWidget(tbsVisualizacaoNaoDisponivel);
    }
    // The zoom chosen for the last file carries over to this one.
    AplicaZoom(Zoom);
    // The page actually shown decides: the rotation works on the picture label and means nothing
    // for the other pages.
    const bool imagem = pgcPaginas->currentWidget() == tbsImagem;
    btnGirarDireita->setVisible(imagem);
    btnGirarEsquerda->setVisible(imagem);
}

void TfrmVerArquivosNaNuvem::mostraPdf(TArquivoNaNuvem &a)
{
    const QString pasta = QDir(Local->PastaTemporaria).filePath(QStringLiteral("ArquivosAmazonS3"));
    if (!QDir().mkpath(pasta)) {
        Local->MSG_OK(QStringLiteral("ERRO: a pasta temporária para visualização de arquivos não existe."), true);
        return;
    }
    // The name comes from the cloud key, so selecting the same PDF again reuses the same temporary
    // file.
    const QString caminho = QDir(pasta).filePath(nuvem::NomeTemporario(a.nmArquivoNaNuvem));
    // Lets go of the file on display before it may be replaced; Windows refuses to replace a file
    // that is open.
    pdfDocumento->close();
    QSaveFile f(caminho);
    // A short write counts as a failure too, so a truncated PDF isn't loaded.
    if (!f.open(QIODevice::WriteOnly) || f.write(a.Conteudo) != a.Conteudo.size() || !f.commit()) {
        Local->MSG_OK(QStringLiteral("ERRO: a pasta temporária para visualização de arquivos não existe."), true);
        return;
    }
    // Remembered once per path, for liberaTemporarios to delete.
    if (!m_temporarios.contains(caminho))
        m_temporarios << caminho;
    pdfDocumento->load(caminho);
    pgcPaginas->setCurrentWidget(tbsPDF);
}

void TfrmVerArquivosNaNuvem::AplicaZoom(TZoom z)
{
    // Without a selection the request is dropped, and Zoom keeps its value as well.
    if (lsvImagens->selectedItems().isEmpty())
        return;
    Zoom = z;
    btnDiminuirZoom->setEnabled(nuvem::ZoomPercentual(z));
    btnAumentarZoom->setEnabled(nuvem::ZoomPercentual(z));
    if (pgcPaginas->currentWidget() == tbsImagem) {
        // The pixmap on the label comes first because Girar may have swapped its width and height;
        // m_natural still holds the size before the turn.
        const QSize natural = imgBitmap->pixmap().isNull() ? m_natural : imgBitmap->pixmap().size();
        imgBitmap->resize(nuvem::TamanhoComZoom(z, natural, sbxImagem->size()));
    } else if (pgcPaginas->currentWidget() == tbsPDF) {
        if (z == TZoom::znLargura)
            pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        else if (z == TZoom::znInteira)
            pdfView->setZoomMode(QPdfView::ZoomMode::FitInView);
        else {
            // QPdfView uses the zoom factor only in Custom mode.
            pdfView->setZoomMode(QPdfView::ZoomMode::Custom);
            pdfView->setZoomFactor(nuvem::FatorDoZoom(z));
        }
    }
}

void TfrmVerArquivosNaNuvem::Girar(bool paraDireita)
{
    const QPixmap atual = imgBitmap->pixmap();
    if (atual.isNull())
        return;
    // Turns the picture on display, so repeated clicks add up. Graphic and Conteudo keep the
    // original: selecting the file again shows it unturned, and a download saves the bytes as they
    // came.
    const QImage girada = nuvem::Gira(atual.toImage(), paraDireita);
    imgBitmap->setPixmap(QPixmap::fromImage(girada));
    // The label takes the turned picture's own size, so the picture appears unscaled until the
    // next AplicaZoom.
    imgBitmap->resize(girada.size());
}

void TfrmVerArquivosNaNuvem::btnDownloadClick()
{
    TArquivoNaNuvem *a = ArquivoSelecionado();
    if (!a) {
        Local->MSG_OK(QStringLiteral("Selecione o arquivo que deseja baixar."), true);
        return;
    }
    const QString destino = EscolheDestino ? EscolheDestino(a->nmArquivo) : QString();
    if (destino.isEmpty())
        return;
    QByteArray dados = a->Conteudo;
    QString erro;
    if (!a->ComConteudo) {
        // A file included in this opening is fetched again.
        net::TArmazenamento arm = Local->Armazenamento();
        dados = nuvem::BuscaArquivo(arm, BucketName.isEmpty() ? arm.AWS_S3_Bucket() : BucketName, AWSRegion,
                                    AWSStorageEndpoint, Pasta, a->nmArquivoNaNuvem, erro);
    }
    // QSaveFile puts the file in place at commit, so a failed write leaves an existing file as it
    // was. An error from the fetch above skips the writing altogether.
    QSaveFile f(destino);
    if (erro.isEmpty() && (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit()))
        erro = f.errorString();
    if (!erro.isEmpty())
        Local->MSG_OK(QStringLiteral("ERRO: ") + erro, true);
}

bool TfrmVerArquivosNaNuvem::EnviarArquivoParaANuvem(const QString &arquivoLocal, QString &chave)
{
    const QString nome = QFileInfo(arquivoLocal).fileName();
    // The key is filled in before the upload, so the caller has it even when the result is false.
    // It includes Pasta, and the server's time tells apart files of the same name.
    chave = Pasta + formatos::formataDataHora(Local->DataServidor(), QStringLiteral("yyyymmdd-hhnnss")) +
            QStringLiteral(" - ") + nome;
    net::TArmazenamento arm = Local->Armazenamento();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    try {
        ok = arm.AWS_S3_EnviarArquivo(BucketName.isEmpty() ? arm.AWS_S3_Bucket() : BucketName, arquivoLocal, chave, {}, {},
                                      AWSRegion, AWSStorageEndpoint);
    } catch (...) {
        // The override cursor is a stack: it has to be popped on the error path too, or the wait
        // cursor would remain. The exception then goes on to the caller.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    return ok;
}

bool TfrmVerArquivosNaNuvem::RemoverArquivoDaNuvem(const QString &chave)
{
    // Expects the full key, Pasta included, and touches neither the rows nor ListaDeArquivos.
    // Storage exceptions reach the caller, which btnExcluirArquivoClick catches.
    net::TArmazenamento arm = Local->Armazenamento();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    try {
        ok = arm.AWS_S3_DeletarArquivo(BucketName.isEmpty() ? arm.AWS_S3_Bucket() : BucketName, chave, {}, {}, AWSRegion,
                                       AWSStorageEndpoint);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    return ok;
}

bool TfrmVerArquivosNaNuvem::BaixarArquivoDaNuvem(const QString &chave, const QString &arquivoLocal)
{
    net::TArmazenamento arm = Local->Armazenamento();
    QByteArray dados;
    try {
        // The key is used as given, without adding Pasta. An exception from the storage becomes a
        // plain false, without a message.
        if (!arm.AWS_S3_BaixarParaMemoria(BucketName.isEmpty() ? arm.AWS_S3_Bucket() : BucketName, chave, dados, AWSRegion,
                                          AWSStorageEndpoint))
            return false;
    } catch (const std::exception &) {
        return false;
    }
    // Creates the missing folders of the destination, as QSaveFile doesn't.
    if (!QDir().mkpath(QFileInfo(arquivoLocal).absolutePath())) {
        Local->MSG_OK(QStringLiteral("ERRO: a pasta temporária para visualização de arquivos não existe."), true);
        return false;
    }
    QSaveFile f(arquivoLocal);
    return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size() && f.commit();
}

void TfrmVerArquivosNaNuvem::btnIncluirArquivoClick()
{
    const QString escolhido = EscolheArquivo ? EscolheArquivo() : QString();
    if (escolhido.isEmpty())
        return;
    const QString nome = util::TrocaCaracterEspecial(QFileInfo(escolhido).fileName(), true);
    // This key leaves Pasta out, as nmArquivoNaNuvem does; Pasta is added for the upload and again
    // when the file is deleted. The time goes down to milliseconds to keep names apart.
    const QString chave = formatos::formataDataHora(Local->DataServidor(), QStringLiteral("yymmddhhnnsszzz")) +
                          QLatin1Char('-') + nome;
    net::TArmazenamento arm = Local->Armazenamento();
    bool ok = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ok = arm.AWS_S3_EnviarArquivo(BucketName.isEmpty() ? arm.AWS_S3_Bucket() : BucketName, escolhido, Pasta + chave, {},
                                      {}, AWSRegion, AWSStorageEndpoint);
    } catch (const std::exception &) {
        // An exception counts as a failed upload, so the cursor is restored and one message covers
        // both cases.
        ok = false;
    }
    QApplication::restoreOverrideCursor();
    if (!ok) {
        Local->MSG_OK(QStringLiteral("Erro ao incluir o arquivo!"));
        return;
    }
    auto a = std::make_unique<TArquivoNaNuvem>();
    a->nmArquivo = QFileInfo(escolhido).fileName();
    a->nmArquivoNaNuvem = chave;
    // The content isn't loaded or examined here, so the row gets the generic picture and no
    // thumbnail.
    a->TipoArquivo = QStringLiteral("Desconhecido");
    auto *item = new QListWidgetItem(iconeFixo(false), a->nmArquivo, lsvImagens);
    item->setData(kIndiceFigura, 0);
    item->setData(Qt::UserRole, chave);
    // The pointer is taken before the object moves into the list below; the move changes the
    // owner, not the address.
    item->setData(Qt::UserRole + 1, QVariant::fromValue<void *>(a.get()));
    ListaDeArquivos.emplace_back(a->nmArquivo, std::move(a));
    Local->MSG_OK(QStringLiteral("Arquivo incluído com sucesso!"));
}

void TfrmVerArquivosNaNuvem::btnExcluirArquivoClick()
{
    const QList<QListWidgetItem *> sel = lsvImagens->selectedItems();
    if (sel.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione um arquivo para excluir."), true);
        return;
    }
    // Only an explicit yes goes on, because the deletion acts on the server.
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir este arquivo do servidor na nuvem?")) != mrYes)
        return;
    QListWidgetItem *item = sel.first();
    try {
        // The row goes after the server confirms. Deleting a QListWidgetItem also takes it out of
        // its list, and its entry in ListaDeArquivos keeps owning the file object.
        if (RemoverArquivoDaNuvem(Pasta + item->data(Qt::UserRole).toString())) {
            delete item;
            Local->MSG_OK(QStringLiteral("Arquivo excluido com sucesso!"));
        } else {
            Local->MSG_OK(QStringLiteral("Erro ao excluir o arquivo."), true);
        }
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
    }
}

void TfrmVerArquivosNaNuvem::liberaTemporarios()
{
    // The document is closed first, since Windows doesn't delete a file that is still open.
    if (pdfDocumento)
        pdfDocumento->close();
    for (const QString &t : std::as_const(m_temporarios))
        QFile::remove(t);
    m_temporarios.clear();
}

void TfrmVerArquivosNaNuvem::FormClose(TCloseAction &Action)
{
    // The PDF document is closed here too, so a PDF has to be selected again before it can be
    // seen.
    liberaTemporarios();
    TfrmSimples::FormClose(Action);
}
