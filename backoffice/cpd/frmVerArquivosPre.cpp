/*
 * Shows the pictures and PDFs attached to a request, one at a time, with zoom and quarter turns
 * for the pictures. The entries come from the database, from a list of local files or from a
 * single document. In each case the chosen entry goes through copiaLocal, which yields a path on
 * disk, and then to mostraPdf or mostraImagem, which switch the page stack. The zoom and turn
 * buttons only change state kept here, and aplicaTransformacao rebuilds the view's transform from
 * it. Local files or a single document must be handed in before the window is shown, because
 * showing it otherwise loads the request's own list.
 */
#include "backoffice/cpd/frmVerArquivosPre.h"

#include "core/DM.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/net/Armazenamento.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The web site's folder of the request attachments, under the attachments' base address.
const char *const kPastaAnexosSolicitacao = "SolicitacaoCPD/";

// Looks for the extension anywhere in the text, not just at its end, so an address such as
// "x.pdf?v=2" still counts as a PDF. The file's content is not consulted.
bool ehPdfVisualizar(const QString &texto)
{
    return texto.toUpper().contains(QStringLiteral(".PDF"));
}

bool ehHttpsVisualizar(const QString &texto)
{
    return texto.startsWith(QStringLiteral("https"), Qt::CaseInsensitive);
}

// A file name that is safe as the last part of a local path: no folders, no parent steps.
QString nomeSeguroVisualizar(const QString &nome)
{
    // Backslashes become slashes first because QFileInfo may not split on them; "docs\a.pdf" then
    // yields "a.pdf" on every platform.
    QString n = QFileInfo(QString(nome).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    // Without the Unicode option \w covers ASCII only, and a run of other characters becomes a
    // single underscore: "ação.pdf" gives "a_o.pdf".
    n.replace(QRegularExpression(QStringLiteral(R"([^\w.\- ]+)")), QStringLiteral("_"));
    while (n.startsWith(QLatin1Char('.')))
        n.remove(0, 1);
    // A name made only of dots is empty by now, so a fixed name keeps the local path pointing at a
    // file.
    return n.isEmpty() ? QStringLiteral("arquivo") : n;
}

QToolButton *botaoVisualizar(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(texto);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

TfrmVerArquivosPre::TfrmVerArquivosPre(QWidget *parent) : TfrmSimples(parent)
{
    auto *lay = IniciaDialogo(QStringLiteral("frmVerArquivosPre"), QStringLiteral("Visualizar Arquivos"), QSize(900, 700));

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Arquivo"), this));
    cbbArquivo = new QComboBox(this);
    cbbArquivo->setObjectName(QStringLiteral("cbbArquivo"));
    cbbArquivo->setMinimumWidth(420);
    topo->addWidget(cbbArquivo, 1);
    BitBtn1 = new QPushButton(QStringLiteral("Visualiza"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    topo->addWidget(BitBtn1);
    lay->addLayout(topo);

    auto *barra = new QHBoxLayout;
    btnMenos = botaoVisualizar(this, QStringLiteral("btnMenos"), QStringLiteral("Zoom Menos"));
    btnRedefinir = botaoVisualizar(this, QStringLiteral("btnRedefinir"), QStringLiteral("Redefinir Zoom"));
    btnMais = botaoVisualizar(this, QStringLiteral("btnMais"), QStringLiteral("Zoom Mais"));
    btnDireita = botaoVisualizar(this, QStringLiteral("btnDireita"), QStringLiteral("Rotacionar Direita"));
    btnEsquerda = botaoVisualizar(this, QStringLiteral("btnEsquerda"), QStringLiteral("Rotacionar Esquerda"));
    btnPadrao = botaoVisualizar(this, QStringLiteral("btnPadrao"), QStringLiteral("Visualizar Padrão Sem Poder Rotacionar"));
    barra->addWidget(btnMenos);
    barra->addWidget(btnRedefinir);
    barra->addWidget(btnMais);
    barra->addStretch(1);
    barra->addWidget(btnDireita);
    barra->addWidget(btnEsquerda);
    barra->addWidget(btnPadrao);
    lay->addLayout(barra);

    // The stack's first page is the blank label, so that is what shows until a file has been
    // opened. The image and PDF pages are then chosen by widget, not by index.
    Paginas = new QStackedWidget(this);
    lblVazio = new QLabel(Paginas);
    lblVazio->setAlignment(Qt::AlignCenter);
    m_cena = new QGraphicsScene(this);
    Imagem = new QGraphicsView(m_cena, Paginas);
    Imagem->setObjectName(QStringLiteral("Imagem"));
    Imagem->setDragMode(QGraphicsView::ScrollHandDrag);
    // Zooming and turning keep the middle of the visible area in place instead of jumping to a
    // corner.
    Imagem->setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    m_documento = new QPdfDocument(this);
    Pdf = new QPdfView(Paginas);
    Pdf->setObjectName(QStringLiteral("Pdf"));
    Pdf->setDocument(m_documento);
    Pdf->setPageMode(QPdfView::PageMode::MultiPage);
    Pdf->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    Paginas->addWidget(lblVazio);
    Paginas->addWidget(Imagem);
    Paginas->addWidget(Pdf);
    lay->addWidget(Paginas, 1);

    habilitaBotoes(false, false);

    // The download step is a replaceable function that takes the address and the destination path
    // and returns whether it worked. copiaLocal treats an unset function as a failed download.
    Baixa = [](const QString &url, const QString &destino) { return Local->Armazenamento().BaixarArquivo(url, destino); };

    connect(BitBtn1, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { BitBtn1Click(); }); });
    connect(btnPadrao, &QToolButton::clicked, this, [this] { ExecutaAcao([this] { btnPadraoClick(); }); });
    connect(btnMais, &QToolButton::clicked, this, &TfrmVerArquivosPre::btnMaisClick);
    connect(btnMenos, &QToolButton::clicked, this, &TfrmVerArquivosPre::btnMenosClick);
    connect(btnRedefinir, &QToolButton::clicked, this, &TfrmVerArquivosPre::btnRedefinirClick);
    connect(btnDireita, &QToolButton::clicked, this, &TfrmVerArquivosPre::btnDireitaClick);
    connect(btnEsquerda, &QToolButton::clicked, this, &TfrmVerArquivosPre::btnEsquerdaClick);
}

TfrmVerArquivosPre::~TfrmVerArquivosPre()
{
    // The view lets go of the document before the base class destroys the child objects, so the
    // teardown of one cannot reach into the other.
    Pdf->setDocument(nullptr);
}

void TfrmVerArquivosPre::FormShow()
{
    TfrmSimples::FormShow();
    // Local copies and a single document were handed in before the window was shown; only the
    // request's own list is read again.
    if (!m_locais && !m_documentos)
        MontaArquivos();
    // Zoom values are percentages moved in steps of 10. From 100, nine presses down reach 10 and
    // ninety presses up reach 1000.
    ZoomMin = 10;
    ZoomMax = 1000;
    ZoomDefault = 100;
    ZoomAtual = ZoomDefault;
}

// Reads the request's files into Arquivos and the combo box, which share idChave as their key.
// Without a valid request both stay empty. Nothing is fetched or shown here; that waits for the
// view button.
void TfrmVerArquivosPre::MontaArquivos()
{
    m_locais = false;
    Arquivos.clear();
    cbbArquivo->clear();
    if (idSolicitacao <= 0)
        return;
    // Both queries return the same three column names, so one loop reads either table. The left
    // join keeps attachments whose type is not found, and coalesce stops a null type from turning
    // the whole concatenated name into null.
    const QString sql = flAnexoArquivo
        ? QStringLiteral(R"(
select A.idAnexoArquivo as idChave, coalesce(TA.nmTipoArquivo, '') || ' - ' || A.nmArquivo as nmArquivo, A.dsCaminho as dsURL
  from cpdAnexoArquivo A
  left join cntTipoArquivo TA on TA.idTipoArquivo = A.idTipoArquivo
 where A.idSolicitacao = cast(:id as integer)
 order by A.nmArquivo)")
        : QStringLiteral(R"(
select A.idArquivoAditivo as idChave, A.nmArquivo as nmArquivo, A.dsCaminho as dsURL
  from cpdArquivoAditivo A
 where A.idSolicitacao = cast(:id as integer)
 order by A.nmArquivo)");
    auto q = db::NovaQuery(sql, &DM->ADOConnection1, {{QStringLiteral("id"), idSolicitacao}});
    for (; !q->eof(); q->next()) {
        TArquivo a;
        a.idChave = q->fieldByName(QStringLiteral("idChave")).asInteger();
        a.nmArquivo = q->fieldByName(QStringLiteral("nmArquivo")).asString().trimmed();
        a.dsURL = q->fieldByName(QStringLiteral("dsURL")).asString();
        Arquivos.append(a);
        cbbArquivo->addItem(a.nmArquivo, a.idChave);
    }
    if (cbbArquivo->count() > 0)
        cbbArquivo->setCurrentIndex(0);
}

// Fills the list from files already on disk and shows the first one at once. Keys are simply 1, 2,
// 3 in list order, and dsURL holds a local path here. m_locais makes copiaLocal use that path
// directly and keeps FormShow from replacing the list.
void TfrmVerArquivosPre::MontaArquivosLocais(const QList<TArquivoLocal> &arquivos)
{
    m_locais = true;
    Arquivos.clear();
    cbbArquivo->clear();
    int chave = 0;
    for (const TArquivoLocal &l : arquivos) {
        TArquivo a;
        a.idChave = ++chave;
        // A blank name falls back to the path's last part, so the combo box entry can still be
        // told apart.
        a.nmArquivo = l.nome.trimmed().isEmpty() ? QFileInfo(l.caminho).fileName() : l.nome.trimmed();
        a.dsURL = l.caminho;
        Arquivos.append(a);
        cbbArquivo->addItem(a.nmArquivo, a.idChave);
    }
    if (cbbArquivo->count() > 0) {
        cbbArquivo->setCurrentIndex(0);
        BitBtn1Click();
    }
}

// Opens one document, given as a local path or an https address, and locks the window to it: the
// picker and its button are disabled and the plain view button is hidden. A picture gets both zoom
// and turns, while a PDF or a failure leaves those buttons disabled.
void TfrmVerArquivosPre::AbreArquivo(const QString &endereco, const QString &nome)
{
    m_documentos = true;
    Arquivos.clear();
    cbbArquivo->clear();
    TArquivo a;
    a.idChave = 1;
    a.nmArquivo = nome.trimmed().isEmpty() ? QFileInfo(endereco).fileName() : nome.trimmed();
    a.dsURL = endereco.trimmed();
    Arquivos.append(a);
    cbbArquivo->addItem(a.nmArquivo, a.idChave);
    cbbArquivo->setCurrentIndex(0);
    BitBtn1->setEnabled(false);
    cbbArquivo->setEnabled(false);
    btnPadrao->setVisible(false);

    const QString arquivo = copiaLocal(a);
    const bool pdf = ehPdfVisualizar(a.nmArquivo) || ehPdfVisualizar(a.dsURL);
    bool ok = false;
    if (!arquivo.isEmpty())
        ok = pdf ? mostraPdf(arquivo) : mostraImagem(arquivo);
    habilitaBotoes(ok && !pdf, ok && !pdf);
}

// Gives the address to download from. A full https address passes through unchanged; otherwise the
// name is joined to the base address and the request folder, so base "B" and "a.jpg" give
// "B/SolicitacaoCPD/a.jpg", with or without a final slash on the base.
QString TfrmVerArquivosPre::EnderecoCompleto(const QString &dsURL) const
{
    const QString caminho = dsURL.trimmed();
    if (ehHttpsVisualizar(caminho))
        return caminho;
    QString base = Local->DiretorioAnexos;
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QLatin1String(kPastaAnexosSolicitacao) + caminho;
}

// Reads the turn back from ClasseRotacao as signed degrees, positive being clockwise on screen:
// "gira_direita90" gives 90 and "gira_esquerda270" gives -270. An empty or unmatched text means no
// turn.
int TfrmVerArquivosPre::GrausAplicados() const
{
    if (ClasseRotacao.isEmpty())
        return 0;
    static const QRegularExpression re(QStringLiteral(R"(^gira_(direita|esquerda)(\d+)$)"));
    const auto m = re.match(ClasseRotacao);
    if (!m.hasMatch())
        return 0;
    const int graus = m.captured(2).toInt();
    return m.captured(1) == QLatin1String("direita") ? graus : -graus;
}

// The page count is asked for only once the document has loaded; in every other state the answer
// is 0.
int TfrmVerArquivosPre::PaginasPdf() const
{
    return m_documento->status() == QPdfDocument::Status::Ready ? m_documento->pageCount() : 0;
}

// Matches the combo box's key against Arquivos, giving null when nothing is chosen. The pointer
// refers to an element of the list, so it must not be kept once the list is refilled.
const TfrmVerArquivosPre::TArquivo *TfrmVerArquivosPre::selecionado() const
{
    if (cbbArquivo->currentIndex() < 0)
        return nullptr;
    const int chave = cbbArquivo->currentData().toInt();
    for (const TArquivo &a : Arquivos)
        if (a.idChave == chave)
            return &a;
    return nullptr;
}

// Returns a path on disk for the entry, downloading it when needed. Each failure shows its own
// message and returns an empty path, so callers only test for empty and need not report again.
QString TfrmVerArquivosPre::copiaLocal(const TArquivo &a)
{
    const QString caminho = a.dsURL.trimmed();
    // A document without "://" is taken as a local path. Such files are opened where they are,
    // neither copied nor removed.
    if (m_locais || (m_documentos && !caminho.contains(QStringLiteral("://")))) {
        if (QFileInfo(caminho).isFile())
            return caminho;
        Local->MSG_OK(QStringLiteral("Arquivo não encontrado: ") + caminho, true);
        return {};
    }
    if (m_copias.contains(a.idChave))
        return m_copias.value(a.idChave);
    // A stored name that climbs out of the attachments' folder is refused, not fetched.
    if (!ehHttpsVisualizar(caminho) && (caminho.contains(QStringLiteral("..")) || caminho.contains(QStringLiteral("://")))) {
        Local->MSG_OK(QStringLiteral("Endereço do arquivo inválido: ") + caminho, true);
        return {};
    }
    // The temporary folder is created on the first download and removes itself with its contents
    // when the object is destroyed, so the paths in m_copias are good only while it lives.
    if (!m_temporario)
        m_temporario = std::make_unique<QTemporaryDir>();
    if (!m_temporario->isValid()) {
        Local->MSG_OK(QStringLiteral("Não foi possível criar a pasta temporária para o arquivo."), true);
        return {};
    }
    // The key in front keeps entries with equal file names apart: keys 7 and 8 with "scan.jpg"
    // become "7_scan.jpg" and "8_scan.jpg".
    const QString destino = m_temporario->filePath(QString::number(a.idChave) + QLatin1Char('_') + nomeSeguroVisualizar(caminho));
    const QString url = m_documentos ? caminho : EnderecoCompleto(caminho);
    // A failed download may leave a partial file, which is removed. Nothing is recorded in
    // m_copias either, so the next press tries the download again.
    if (!Baixa || !Baixa(url, destino)) {
        QFile::remove(destino);
        Local->MSG_OK(QStringLiteral("Não foi possível baixar o arquivo ") + a.nmArquivo + QStringLiteral("."), true);
        return {};
    }
    m_copias.insert(a.idChave, destino);
    return destino;
}

bool TfrmVerArquivosPre::mostraImagem(const QString &arquivo)
{
    QImageReader leitor(arquivo);
    // Applies the orientation stored in the picture's metadata, so a photo taken sideways starts
    // upright before any manual turn.
    leitor.setAutoTransform(true);
    // The format is taken from the file's bytes, so a picture with the wrong extension can still
    // be read.
    leitor.setDecideFormatFromContent(true);
    const QImage figura = leitor.read();
    if (figura.isNull()) {
        mostraVazio();
        Local->MSG_OK(QStringLiteral("Não foi possível abrir a imagem ") + QFileInfo(arquivo).fileName() + QStringLiteral("."), true);
        return false;
    }
    m_documento->close();
    m_cena->clear();
    m_figura = m_cena->addPixmap(QPixmap::fromImage(figura));
    m_figura->setTransformationMode(Qt::SmoothTransformation);
    // The scene rectangle is set explicitly because an unset one grows with its items but never
    // shrinks; a small picture after a large one would keep the large scroll area.
    m_cena->setSceneRect(m_figura->boundingRect());
    Paginas->setCurrentWidget(Imagem);
    // A new page has no turn, and opens at the default zoom.
    ValorRotacao = 0;
    // This must be emptied before aplicaZoom, which rebuilds the transform from it; otherwise the
    // new picture would open with the previous one's turn.
    ClasseRotacao.clear();
    Visivel = true;
    ZoomAtual = ZoomDefault;
    aplicaZoom(ZoomAtual);
    return true;
}

// Swaps the picture for a PDF. The zoom and turn handlers do nothing from here on, because Visivel
// is false, and the PDF view keeps fitting pages to its width.
bool TfrmVerArquivosPre::mostraPdf(const QString &arquivo)
{
    Visivel = false;
    m_cena->clear();
    // Clearing the scene deleted the picture item, so the pointer is reset and gira's check can
    // rely on it.
    m_figura = nullptr;
    if (m_documento->load(arquivo) != QPdfDocument::Error::None) {
        mostraVazio();
        Local->MSG_OK(QStringLiteral("Não foi possível abrir o PDF ") + QFileInfo(arquivo).fileName() + QStringLiteral("."), true);
        return false;
    }
    Paginas->setCurrentWidget(Pdf);
    ZoomAtual = ZoomDefault;
    return true;
}

void TfrmVerArquivosPre::mostraVazio()
{
    Visivel = false;
    m_cena->clear();
    m_figura = nullptr;
    m_documento->close();
    Paginas->setCurrentWidget(lblVazio);
}

// Zoom and turning are switched separately because the plain view of a picture allows zoom but no
// turns.
void TfrmVerArquivosPre::habilitaBotoes(bool zoom, bool giro)
{
    btnMenos->setEnabled(zoom);
    btnRedefinir->setEnabled(zoom);
    btnMais->setEnabled(zoom);
    btnDireita->setEnabled(giro);
    btnEsquerda->setEnabled(giro);
}

void TfrmVerArquivosPre::BitBtn1Click()
{
    mostraSelecionado(true);
}

// Shows the file again without the turning buttons. Reloading the picture also drops any turn and
// returns the zoom to its default.
void TfrmVerArquivosPre::btnPadraoClick()
{
    mostraSelecionado(false);
}

// Shows the chosen file; the turning buttons follow a shown picture only when `giros` is set.
void TfrmVerArquivosPre::mostraSelecionado(bool giros)
{
    const TArquivo *a = selecionado();
    if (!a)
        return;
    // Works on a copy, so the download and its messages do not depend on the list element staying
    // in place.
    const TArquivo arq = *a;
    // For a request's own files only the stored path decides the type; for local files the display
    // name counts too.
    const bool pdf = ehPdfVisualizar(arq.dsURL) || (m_locais && ehPdfVisualizar(arq.nmArquivo));
    const QString arquivo = copiaLocal(arq);
    bool ok = false;
    if (!arquivo.isEmpty())
        ok = pdf ? mostraPdf(arquivo) : mostraImagem(arquivo);
    else
        mostraVazio();
    Visivel = ok && !pdf;
    habilitaBotoes(Visivel, giros && Visivel);
}

// Keeps the percentage apart from the transform, so a later turn can reapply the same zoom.
void TfrmVerArquivosPre::aplicaZoom(int zoom)
{
    m_zoomAplicado = zoom;
    aplicaTransformacao();
}

// Starts from an identity transform each time, so repeated presses do not accumulate. A zoom of
// 150 with "gira_direita90" gives a scale of 1.5 and a 90 degree turn.
void TfrmVerArquivosPre::aplicaTransformacao()
{
    QTransform t;
    t.scale(m_zoomAplicado / 100.0, m_zoomAplicado / 100.0);
    t.rotate(GrausAplicados());
    Imagem->setTransform(t);
}

// The counter moves only while the zoom stays within its limits, so a press past a limit is simply
// not taken and the first press the other way changes the zoom again.
void TfrmVerArquivosPre::btnMaisClick()
{
    if (!Visivel || ZoomAtual + 10 > ZoomMax)
        return;
    ZoomAtual += 10;
    aplicaZoom(ZoomAtual);
}

void TfrmVerArquivosPre::btnMenosClick()
{
    if (!Visivel || ZoomAtual - 10 < ZoomMin)
        return;
    ZoomAtual -= 10;
    aplicaZoom(ZoomAtual);
}

// Resets the zoom only; the current turn stays, since ClasseRotacao is not touched.
void TfrmVerArquivosPre::btnRedefinirClick()
{
    if (!Visivel)
        return;
    ZoomAtual = ZoomDefault;
    aplicaZoom(ZoomAtual);
}

// Advances the turn by 90 degrees and records it with its direction as text for GrausAplicados.
// Four presses to the right give 90, 180, 270 and 360.
void TfrmVerArquivosPre::gira(bool direita)
{
    if (!Visivel || !m_figura)
        return;
    ValorRotacao += 90;
    ClasseRotacao = (direita ? QStringLiteral("gira_direita") : QStringLiteral("gira_esquerda")) + QString::number(ValorRotacao);
    // The text keeps 360, which looks the same as no turn, while the counter restarts so that the
    // next press gives 90 instead of 450.
    if (ValorRotacao == 360)
        ValorRotacao = 0;
    aplicaTransformacao();
}

void TfrmVerArquivosPre::btnDireitaClick()
{
    gira(true);
}

void TfrmVerArquivosPre::btnEsquerdaClick()
{
    gira(false);
}
