/*
 * Lets the user list local files and send them to an FTP folder, with the progress of each shown
 * in its own row. The caller fills in the server fields and ArquivosDestino before showing the
 * window; btnAnexarClick then collects the paths from the rows and gives them to TEnvioFTP. Its
 * callbacks write back to the row with the same index, so rows must not be added, removed or moved
 * during a send. The send runs inside the click handler, which is why the callbacks process
 * pending events themselves. Stored names reach the caller's list only after the whole send has
 * returned.
 */
#include "documents/files/frmAnexarArquivosViaFTP.h"
#include "documents/files/ArquivosDocumentos.h"
#include "documents/files/EnvioFTP.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/ui/MessageSink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

QV_REGISTRA_TELA(TfrmAnexarArquivosViaFTP);

namespace {

// Both roles sit on column 0: the full path, because the cell shows only the file name, and the
// progress as a number from 0 to 10000.
constexpr int kPapelCaminho = Qt::UserRole;
constexpr int kPapelProgresso = Qt::UserRole + 1;

// The progress column: a bar as wide as the progress, the text over it.
class BarraDeProgresso : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Paints column 1 but takes the number from column 0 of the same row, while the text comes
    // from the painted cell itself. With a value of 2500 and a cell 200 pixels wide, the bar is
    // 200 * 2500 / 10000 = 50 pixels.
    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &idx) const override
    {
        const int valor = idx.siblingAtColumn(0).data(kPapelProgresso).toInt();
        p->save();
        p->fillRect(opt.rect, opt.palette.base());
        QRect barra = opt.rect;
        // The multiplication must come before the division: in integers 2500 / 10000 alone is 0
        // and no partial bar would show. The bound keeps a value outside the range from drawing
        // past the cell.
        barra.setWidth(opt.rect.width() * qBound(0, valor, 10000) / 10000);
        p->fillRect(barra, QColor(94, 174, 255));
        p->setPen(Qt::black);
        p->drawText(opt.rect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, idx.data().toString().trimmed());
        p->restore();
    }
};

// The window of TGeral::AnexarArquivosViaFTP.
const bool kJanelaInstalada = [] {
    // Installed while static objects are being initialised, so the window can be opened through
    // TGeral without its class being named there. The window lives on the stack and writes
    // straight into destino, which is the caller's list. Only a closing result of 1 gives true.
    TGeral::JanelaAnexarViaFTP() = [](const QString &servidor, const QString &usuario, const QString &senha,
                                       const QString &pasta, QStringList &destino) {
        TfrmAnexarArquivosViaFTP frm;
        frm.FTPHost = servidor;
        frm.FTPUserName = usuario;
        frm.FTPPassword = senha;
        frm.FTPPasta = pasta;
        frm.ArquivosDestino = &destino;
        return Local->MostraForm(&frm, true) == 1;
    };
    return true;
}();

} // namespace

TfrmAnexarArquivosViaFTP::TfrmAnexarArquivosViaFTP(QWidget *parent) : TfrmSimples(parent)
{
    (void)kJanelaInstalada;
    setObjectName(QStringLiteral("frmAnexarArquivosViaFTP"));
    setWindowTitle(QStringLiteral("Anexar arquivos"));
    // Set before the window is first shown, since changing the flags of a visible Qt window hides
    // it.
    setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint) & ~Qt::WindowMaximizeButtonHint);
    resize(597, 334);
    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Anexar arquivos"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    raiz->addWidget(lblStatus);
    lsvArquivos = new QTreeWidget(this);
    lsvArquivos->setObjectName(QStringLiteral("lsvArquivos"));
    lsvArquivos->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Progresso")});
    lsvArquivos->setRootIsDecorated(false);
    lsvArquivos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lsvArquivos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view does not take ownership of a delegate, so the list is made its parent and deletes
    // it.
    lsvArquivos->setItemDelegateForColumn(1, new BarraDeProgresso(lsvArquivos));
    lsvArquivos->header()->resizeSection(0, 300);
    raiz->addWidget(lsvArquivos, 1);
    auto *linha = new QHBoxLayout;
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar Arquivos"), this);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnRemover = new QPushButton(QStringLiteral("Remover Arquivos"), this);
    btnRemover->setObjectName(QStringLiteral("btnRemover"));
    btnAnexar = new QPushButton(QStringLiteral("Anexar"), this);
    btnAnexar->setObjectName(QStringLiteral("btnAnexar"));
    linha->addWidget(btnAdicionar);
    linha->addWidget(btnRemover);
    linha->addStretch();
    linha->addWidget(btnAnexar);
    raiz->addLayout(linha);
    connect(btnAdicionar, &QPushButton::clicked, this, &TfrmAnexarArquivosViaFTP::btnAdicionarClick);
    connect(btnRemover, &QPushButton::clicked, this, &TfrmAnexarArquivosViaFTP::btnRemoverClick);
    connect(btnAnexar, &QPushButton::clicked, this, &TfrmAnexarArquivosViaFTP::btnAnexarClick);
    EscolheArquivos = [this] {
        return QFileDialog::getOpenFileNames(this, QStringLiteral("Abrir arquivos para anexar"), QString(),
                                             QStringLiteral("Todos os arquivos (*.*)"));
    };
}

void TfrmAnexarArquivosViaFTP::FormShow()
{
    TfrmSimples::FormShow();
    lblStatus->clear();
}

void TfrmAnexarArquivosViaFTP::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_Escape)
        Key = 0;   // Esc does not close this window
    TfrmSimples::FormKeyDown(Key, Shift);
}

void TfrmAnexarArquivosViaFTP::closeEvent(QCloseEvent *e)
{
    // The question is asked only while a send is running. Without a yes the event is ignored and
    // the base class never sees it, so the window stays open.
    if (FTPEmProcesso &&
        Local->MSG_SIM_NAO(QStringLiteral("O sistema está anexando arquivos. Se fechar esta tela o processamento será encerrado.\r\n"
                                          "Deseja realmente fechar esta tela?")) != mrYes) {
        e->ignore();
        return;
    }
    TfrmSimples::closeEvent(e);
}

// A cancelled dialog gives an empty list and adds nothing. Paths are not compared with the rows
// already there, so a file chosen twice gets two rows and is passed to the send twice.
void TfrmAnexarArquivosViaFTP::btnAdicionarClick()
{
    const QStringList escolhidos = EscolheArquivos ? EscolheArquivos() : QStringList();
    for (const QString &a : escolhidos) {
        auto *it = new QTreeWidgetItem(lsvArquivos, {QFileInfo(a).fileName(), QStringLiteral(" ")});
        it->setData(0, kPapelCaminho, a);
        it->setData(0, kPapelProgresso, 0);
    }
}

void TfrmAnexarArquivosViaFTP::btnRemoverClick()
{
    const QList<QTreeWidgetItem *> sel = lsvArquivos->selectedItems();
    if (sel.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione um ou mais arquivos para remover."), true);
        lsvArquivos->setFocus();
        return;
    }
    // Deleting an item also takes it out of the tree. The loop runs over a separate list of
    // pointers, so the changing selection does not disturb it.
    qDeleteAll(sel);
}

void TfrmAnexarArquivosViaFTP::progresso(QTreeWidgetItem *it, qint64 feito, qint64 total)
{
    it->setText(1, documentos::TextoProgresso(feito, total));
    it->setData(0, kPapelProgresso, documentos::ProgressoCentesimos(feito, total));
    lsvArquivos->viewport()->update();
    // Lets the bar repaint in the middle of the transfer. User input stays queued, so a click
    // cannot change the rows while their indexes are in use.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmAnexarArquivosViaFTP::btnAnexarClick()
{
    if (lsvArquivos->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("Adicione arquivos à lista e depois clique no botão 'Anexar'."), true);
        btnAdicionar->setFocus();
        return;
    }
    FTPEmProcesso = true;
    btnAdicionar->setEnabled(false);
    btnRemover->setEnabled(false);
    QStringList caminhos;
    // The order of the rows is kept, so index i in the callbacks below is both the file's place in
    // this list and its row.
    for (int i = 0; i < lsvArquivos->topLevelItemCount(); ++i)
        caminhos << lsvArquivos->topLevelItem(i)->data(0, kPapelCaminho).toString();
    documentos::TEnvioFTP envio(FTPHost, FTPUserName, FTPPassword, FTPPasta);
    // The send takes its time from the database server, not from this computer's clock.
    envio.Relogio = [] { return Local->DataServidor(); };
    envio.Status = [this](const QString &t) {
        lblStatus->setText(t);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    envio.Progresso = [this](int i, qint64 feito, qint64 total) { progresso(lsvArquivos->topLevelItem(i), feito, total); };
    envio.Terminou = [this](int i, const documentos::ArquivoEnviadoFTP &r) {
        QTreeWidgetItem *it = lsvArquivos->topLevelItem(i);
        it->setText(1, r.ok ? QStringLiteral("Concluído.") : r.erro);
        // A failed file keeps the bar where it stopped, with the error text over it: one that
        // failed at 4200 stays at 42%.
        it->setData(0, kPapelProgresso, r.ok ? 10000 : it->data(0, kPapelProgresso).toInt());
        lsvArquivos->viewport()->update();
    };
    QList<documentos::ArquivoEnviadoFTP> resultado;
    try {
        resultado = envio.Envia(caminhos);
    } catch (const std::exception &e) {
        // An exception leaves the window open with its rows. No name has been added to
        // ArquivosDestino yet, as that happens only below.
        FTPEmProcesso = false;
        lblStatus->clear();
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
        return;
    }
    FTPEmProcesso = false;
    lblStatus->clear();
    int falhas = 0;
    for (const auto &r : resultado) {
        if (!r.ok)
            ++falhas;
        else if (ArquivosDestino)
            *ArquivosDestino << r.nomeArmazenado;
    }
    bool ok = false;
    // MensagemFinalFTP also sets ok, through its last argument. It decides the closing result, and
    // the function installed at the top turns 1 into true and 2 into false.
    const QString msg = documentos::MensagemFinalFTP(resultado.size(), falhas, ok);
    Local->MSG_OK(msg);
    Fecha(ok ? 1 : 2);
}
