/*
 * Shows the published documents in a list and lets the user add, remove, view or download one.
 * MontaDocumentos fills the list from tbgDocumento, and each row carries the caption, the path on
 * the web server and the id that the button handlers read back. Adding and removing go through
 * AlteraLista, which opens the upload connection, reports the outcome and reloads the list.
 * Viewing and downloading build the address from the row's path and need no upload connection. The
 * file dialogs and the viewer are called through replaceable function members.
 */
#include "documents/files/frmListaDocumentos.h"
#include "documents/files/ArquivosDocumentos.h"
#include "documents/files/ListaDocumentos.h"
#include "backoffice/cpd/frmVerArquivosPre.h"
#include "contracts/catalogo/UploadWeb.h"
#include "core/net/Segredos.h"
#include "core/Local.h"
#include "core/Operacoes.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/net/HttpClient.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

QV_REGISTRA_TELA(TfrmListaDocumentos);

// Builds the widgets in code, wires the four buttons and sets the default dialogs and viewer. No
// data is read here; the list is filled in FormShow.
TfrmListaDocumentos::TfrmListaDocumentos(QWidget *parent) : TfrmSimples(parent)
{
    auto *raiz = IniciaDialogo(QStringLiteral("frmListaDocumentos"), QStringLiteral("Lista de Documentos"), QSize(612, 364));
    auto *titulo = new QLabel(QStringLiteral("Lista de Documentos"), this);
    titulo->setAlignment(Qt::AlignCenter);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    lsvDocumentos = new QTreeWidget(this);
    lsvDocumentos->setObjectName(QStringLiteral("lsvDocumentos"));
    // One header label means one visible column. The path that MontaDocumentos puts in the second
    // text stays hidden but can still be read with text(1).
    lsvDocumentos->setHeaderLabels({QStringLiteral("Nome do arquivo")});
    lsvDocumentos->setRootIsDecorated(false);
    lsvDocumentos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lsvDocumentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvDocumentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(lsvDocumentos, 1);
    auto *linha = new QHBoxLayout;
    btnIncluir = new QPushButton(QStringLiteral("Incluir"), this);
    btnIncluir->setObjectName(QStringLiteral("btnIncluir"));
    btnRemover = new QPushButton(QStringLiteral("Remover"), this);
    btnRemover->setObjectName(QStringLiteral("btnRemover"));
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnDownload = new QPushButton(QStringLiteral("Download"), this);
    btnDownload->setObjectName(QStringLiteral("btnDownload"));
    // These are the same operation codes that FormShow tests before it enables the two buttons, so
    // the tag and the test must change together.
    SetTag(btnIncluir, op::IncluirListaDocumentos);
    SetTag(btnRemover, op::RemoverListaDocumentos);
    linha->addWidget(btnIncluir);
    linha->addWidget(btnRemover);
    linha->addStretch();
    linha->addWidget(btnVisualizar);
    linha->addWidget(btnDownload);
    raiz->addLayout(linha);
    connect(btnIncluir, &QPushButton::clicked, this, &TfrmListaDocumentos::btnIncluirClick);
    connect(btnRemover, &QPushButton::clicked, this, &TfrmListaDocumentos::btnRemoverClick);
    connect(btnVisualizar, &QPushButton::clicked, this, &TfrmListaDocumentos::btnVisualizarClick);
    connect(btnDownload, &QPushButton::clicked, this, &TfrmListaDocumentos::btnDownloadClick);

    // An empty answer from either chooser means the user cancelled, and the handlers then stop
    // without a message. A caller can replace these members after construction.
    EscolheArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Abrir arquivo de retorno"), QString(),
                                            QStringLiteral("Todos os arquivos (*.*)"));
    };
    EscolhePasta = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione uma pasta para baixar o arquivo:"));
    };
    // The viewer gets the complete web address and the caption, so it does not depend on the list
    // row after the call.
    Visualiza = [](const QString &endereco, const QString &nome) {
        auto *v = new TfrmVerArquivosPre();
        Local->MostraForm(v, false);
        v->AbreArquivo(endereco, nome);
    };
}

// Reloads the list on each show, so changes made elsewhere appear when the screen is opened again.
// Only adding and removing depend on a permission; viewing and downloading stay enabled.
void TfrmListaDocumentos::FormShow()
{
    TfrmSimples::FormShow();
    MontaDocumentos();
    // Granted and not denied.
    btnIncluir->setEnabled(Local->TemPermissao(op::IncluirListaDocumentos));
    btnRemover->setEnabled(Local->TemPermissao(op::RemoverListaDocumentos));
}

void TfrmListaDocumentos::MontaDocumentos()
{
    // Clearing deletes the old items, so a QTreeWidgetItem pointer taken before this call must not
    // be used after it.
    lsvDocumentos->clear();
    auto q = Local->NovaQuery(QStringLiteral("select A.idDocumento, A.nmDocumento, A.dsCaminho from tbgDocumento A"
                                             " where A.flQuorvane order by A.nmDocumento"));
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lsvDocumentos, {q->fieldByName(QStringLiteral("nmDocumento")).asString().trimmed(),
                                                       q->fieldByName(QStringLiteral("dsCaminho")).asString().trimmed()});
        // The id travels in the row's user data because btnRemoverClick needs it to identify the
        // document; captions may repeat.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idDocumento")).asInteger());
    }
}

namespace {
// The first selected entry in list order.
QTreeWidgetItem *primeiroSelecionado(QTreeWidget *lista)
{
    // The list allows several rows to be selected, but the handlers act on one. With the second
    // and fifth rows selected, the second is returned, whichever was clicked first.
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (lista->topLevelItem(i)->isSelected())
            return lista->topLevelItem(i);
    // Null tells the handler that nothing is selected, and each one answers with its own message.
    return nullptr;
}
} // namespace

void TfrmListaDocumentos::btnIncluirClick()
{
    // A missing chooser is treated like a cancelled dialog.
    const QString escolhido = EscolheArquivo ? EscolheArquivo() : QString();
    if (escolhido.isEmpty())
        return;
    // AlteraLista runs the lambda before it returns, so capturing the local path by reference is
    // valid. The stored name is built from the server's date and the chosen path, inside the
    // lambda, so an exception thrown there is reported like an upload error.
    AlteraLista([&](TUploadWeb &web) {
        documentos::IncluiNaLista(web, escolhido, documentos::NomeArmazenado(Local->DataServidor(), escolhido));
    }, QStringLiteral("Item Salvo com Sucesso!"));
}

void TfrmListaDocumentos::AlteraLista(const std::function<void(TUploadWeb &web)> &altera, const QString &sucesso)
{
    // The cursor is restored before any message box opens. The error is therefore kept as text and
    // shown after the try block instead of inside the catch.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString erro;
    try {
        // The connection is created inside the try, so a failure to open it is reported in the
        // same way as a failure of the change itself. It is closed when the block ends, before the
        // user is told anything.
        TUploadWeb web(Local->Configuracao());
        altera(web);
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    QApplication::restoreOverrideCursor();
    if (!erro.isEmpty()) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + erro, true);
        return;
    }
    Local->MSG_OK(sucesso);
    // Read again only after a success; after an error the list keeps its rows and selection.
    MontaDocumentos();
}

void TfrmListaDocumentos::btnRemoverClick()
{
    QTreeWidgetItem *it = primeiroSelecionado(lsvDocumentos);
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o Arquivo que deseja remover!"), true);
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja Realmente remover o Arquivo ") + it->text(0) + QStringLiteral(" ?")) != mrYes)
        return;
    // The id and the path are copied out of the item first, since AlteraLista ends by rebuilding
    // the list and deleting this item.
    const int id = it->data(0, Qt::UserRole).toInt();
    const QString arquivo = it->text(1);
    AlteraLista([&](TUploadWeb &web) { documentos::RemoveDaLista(web, id, arquivo); }, QStringLiteral("Item Removido com Sucesso!"));
}

// Fetches the selected document over HTTP and saves it in the chosen folder under its caption.
// Each failure inside the try becomes text in erro, so the cursor is restored on the way to a
// single message at the end.
void TfrmListaDocumentos::btnDownloadClick()
{
    QTreeWidgetItem *it = primeiroSelecionado(lsvDocumentos);
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o Arquivo que deseja Fazer o Download!"));
        return;
    }
    const QString pasta = EscolhePasta ? EscolhePasta() : QString();
    if (pasta.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString erro;
    try {
        // An empty address means the web server is not configured. That case has its own exception
        // type so that its message is shown without the download prefix.
        const QUrl url = documentos::EnderecoNoServidorWeb(Local->Configuracao(), documentos::PastaAnexosWeb(), it->text(1));
        if (url.isEmpty())
            throw net::NaoConfigurado(net::MensagemNaoConfigurado(QStringLiteral("O servidor web do grupo"), QStringLiteral("Host"), QStringLiteral("ServidorWeb")));
        const net::HttpResponse r = net::HttpClient::get(url, 120000);
        if (!r.error.isEmpty())
            throw std::runtime_error(r.error.toStdString());
        // A reply can arrive without a transport error and still be a refusal, such as status 404.
        // Without this test the error page would be saved as the document.
        if (!r.ok())
            throw std::runtime_error(QStringLiteral("HTTP %1").arg(r.status).toStdString());
        // Only the file's own name: the caption cannot lead out of the folder.
        QString nome = QFileInfo(QString(it->text(0)).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        // Backslashes were turned into slashes above, so "a\b.pdf" gives "b.pdf". A caption ending
        // in a slash leaves no name, and one ending in ".." would name the parent folder; both
        // become "documento".
        if (nome.isEmpty() || nome == QLatin1String(".."))
            nome = QStringLiteral("documento");
        // QSaveFile writes to a temporary file and replaces the target only in commit. If opening,
        // writing or committing fails, a file of the same name already in the folder stays as it
        // was. The tests run in this order and stop at the first failure.
        QSaveFile f(QDir(pasta).filePath(nome));
        if (!f.open(QIODevice::WriteOnly) || f.write(r.body) != r.body.size() || !f.commit())
            throw std::runtime_error(f.errorString().toStdString());
    } catch (const net::NaoConfigurado &e) {
        erro = QString::fromUtf8(e.what());
    } catch (const std::exception &e) {
        erro = QStringLiteral("Erro no download | Mensagem: ") + QString::fromUtf8(e.what()) + QStringLiteral(".");
    }
    QApplication::restoreOverrideCursor();
    if (!erro.isEmpty())
        Local->MSG_OK(erro, true);
    else
        Local->MSG_OK(QStringLiteral("Download Concluído!"));
}

void TfrmListaDocumentos::btnVisualizarClick()
{
    QTreeWidgetItem *it = primeiroSelecionado(lsvDocumentos);
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o Arquivo que deseja Visualizar"));
        return;
    }
    // Only the address is built here; the viewer loads the document. An empty result means missing
    // configuration and is told to the user instead of opening the viewer.
    const QUrl url = documentos::EnderecoNoServidorWeb(Local->Configuracao(), documentos::PastaAnexosWeb(), it->text(1));
    if (url.isEmpty()) {
        Local->MSG_OK(net::MensagemNaoConfigurado(QStringLiteral("O servidor web do grupo"), QStringLiteral("Host"), QStringLiteral("ServidorWeb")), true);
        return;
    }
    if (Visualiza)
        Visualiza(url.toString(), it->text(0));
}
