/*
 * Lists the files attached to one contract and lets the user add, delete, view or download them.
 * Mostra stores the contract id in ChaveID, which the list query and the recorded actions read, so
 * it has to run before the buttons are used. An attachment has two halves, a row in
 * cntArquivoAnexoContrato and an object in cloud storage, and the include and delete handlers
 * order their steps to keep the two in step. Each list item carries its row id and stored name,
 * and deletion, download and viewing work from these without querying again.
 */
#include "contracts/form/paginas/PaginaAnexos.h"
#include "core/ui/BaixaComAviso.h"
#include "contracts/contrato/OperacoesContrato.h"
#include "contracts/contrato/ArquivosContrato.h"
#include "contracts/contrato/GravacaoContrato.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/frmVerArquivosNaNuvem.h"
#include "core/net/Armazenamento.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The event text of an attachment's inclusion (with the stored name) or deletion (with the shown name).
QString textoEventoAnexo(const QString &tipo, const QString &arquivo)
{
    // The two-argument arg() fills both places in one pass, so a file or type name that itself
    // contains "%1" or "%2" is kept as it is. Type Foto and file a.pdf give: Tipo de anexo:
    // "Foto". Arquivo: "a.pdf".
    return QStringLiteral("Tipo de anexo: \"%1\". Arquivo: \"%2\"").arg(tipo, arquivo);
}

} // namespace

// Builds the widgets as children of the page, so Qt frees them with it, then installs the default
// dialogs and connects the signals.
TPaginaAnexos::TPaginaAnexos(QWidget *parent) : TPaginaContrato(parent)
{
    setObjectName(QStringLiteral("tsAnexos"));
    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Anexos dos Contratos"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    auto *barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("Tipo do Arquivo a ser anexado:"), this));
    cbbTipoArquivo = new QComboBox(this);
    cbbTipoArquivo->setObjectName(QStringLiteral("cbbTipoArquivo"));
    barra->addWidget(cbbTipoArquivo, 1);
    btnIncluirArquivo = new QPushButton(QStringLiteral("&Incluir "), this);
    btnIncluirArquivo->setObjectName(QStringLiteral("btnIncluirArquivo"));
    btnExcluirArquivo = new QPushButton(QStringLiteral("&Excluir "), this);
    btnExcluirArquivo->setObjectName(QStringLiteral("btnExcluirArquivo"));
    SetTag(btnIncluirArquivo, op::IncluirAnexoContrato);
    SetTag(btnExcluirArquivo, op::ExcluirAnexoContrato);
    barra->addWidget(btnIncluirArquivo);
    barra->addWidget(btnExcluirArquivo);
    raiz->addLayout(barra);

    lsvAnexosContrato = new QTreeWidget(this);
    lsvAnexosContrato->setObjectName(QStringLiteral("lsvAnexosContrato"));
    lsvAnexosContrato->setRootIsDecorated(false);
    lsvAnexosContrato->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The titles follow the order of the column enum. The last one is empty because its column is
    // hidden just below.
    lsvAnexosContrato->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tipo do Arquivo"),
                                        QStringLiteral("Tamanho"), QStringLiteral("Data"), QStringLiteral("Usuário"),
                                        QString()});
    lsvAnexosContrato->header()->resizeSection(colArquivo, 320);
    // Hiding affects only the display: text(colNomeArmazenado) still returns the stored name,
    // which the handlers need to find the object.
    lsvAnexosContrato->setColumnHidden(colNomeArmazenado, true);
    lsvAnexosContrato->setToolTip(QStringLiteral("Botão Direito sobre o Item para as opções disponíveis"));
    // With this policy Qt emits customContextMenuRequested on a right click instead of handling
    // the menu itself; the connection at the end of the constructor depends on it.
    lsvAnexosContrato->setContextMenuPolicy(Qt::CustomContextMenu);
    raiz->addWidget(lsvAnexosContrato, 1);

    PopAnexos = new QMenu(this);
    Visualizar = PopAnexos->addAction(QStringLiteral("Visualizar"));
    Visualizar->setObjectName(QStringLiteral("Visualizar"));
    Baixar = PopAnexos->addAction(QStringLiteral("Baixar"));
    Baixar->setObjectName(QStringLiteral("Baixar"));

    EscolheArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            QStringLiteral("All (*.jpg *.jpeg *.png *.pdf);;JPG (*.jpg);;JPEG (*.jpeg);;"
                                                           "PNG (*.png);;PDF (*.pdf)"));
    };
    // The folder comes back through the reference, and a false result makes the download stop
    // without a message.
    EscolhePasta = [](QString &pasta) {
        return Local->SelectDirectory(QStringLiteral("Selecione uma pasta para baixar os arquivos:"), QString(), pasta);
    };

    connect(btnIncluirArquivo, &QPushButton::clicked, this, &TPaginaAnexos::btnIncluirArquivoClick);
    connect(btnExcluirArquivo, &QPushButton::clicked, this, &TPaginaAnexos::btnExcluirArquivoClick);
    connect(Visualizar, &QAction::triggered, this, &TPaginaAnexos::VisualizarAnexoClick);
    connect(Baixar, &QAction::triggered, this, &TPaginaAnexos::BaixarAnexoClick);
    // A scroll area reports this position in viewport coordinates, so it is mapped through the
    // viewport and not the tree, which would shift the menu by the header's height. The menu also
    // opens over empty space, which is why both of its handlers check the selection.
    connect(lsvAnexosContrato, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopAnexos->popup(lsvAnexosContrato->viewport()->mapToGlobal(p)); });
}

void TPaginaAnexos::Mostra(int idContrato)
{
    // The id goes in first because MontaAnexosContrato binds ChaveID in its query.
    ChaveID = idContrato;
    MontaTiposArquivo();
    MontaAnexosContrato();
}

void TPaginaAnexos::MontaTiposArquivo()
{
    db::Query q;
    q.setSQL(QStringLiteral("select idTipoArquivo, nmTipoArquivo from cntTipoArquivo order by nmTipoArquivo"));
    // The first text is a prompt rather than a type. btnIncluirArquivoClick takes a chosen key of
    // zero or less to mean that no type was picked.
    ui::MontaCbb(QStringLiteral("--Selecione o Tipo de Arquivo a Inserir"), QStringLiteral("idTipoArquivo"),
                 QStringLiteral("nmTipoArquivo"), cbbTipoArquivo, &q, true);
}

// Empties the list and fills it again from the database for ChaveID, so it can be called after
// each change.
void TPaginaAnexos::MontaAnexosContrato()
{
    lsvAnexosContrato->clear();
    db::Query q;
    // The left join keeps an attachment whose user has no person row; its user column is then
    // blank. Equal dates are ordered by id, which keeps the sequence stable between reloads.
    q.setSQL(QStringLiteral("select A.idArquivoAnexoContrato, A.nmArquivo, TA.nmTipoArquivo, A.dsTamanho, A.dtAnexado,"
                            "       P.nmPessoa"
                            "  from cntArquivoAnexoContrato A"
                            "  join cntTipoArquivo TA on TA.idTipoArquivo = A.idTipoArquivo"
                            "  left join tbgPessoa P on P.idPessoa = A.idUsuarioAnexou"
                            " where A.idContrato = :id order by A.dtAnexado, A.idArquivoAnexoContrato"));
    q.bind(QStringLiteral("id"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString nome = q.fieldByName(QStringLiteral("nmArquivo")).asString().trimmed();
        const auto data = q.fieldByName(QStringLiteral("dtAnexado"));
        // The texts are given in column order. The first is the display form derived from the
        // stored name and the last is the stored name itself; a null date shows as one space.
        auto *it = new QTreeWidgetItem(lsvAnexosContrato,
                                       {contrato::NomeExibidoDoArquivo(nome),
                                        q.fieldByName(QStringLiteral("nmTipoArquivo")).asString().trimmed(),
                                        q.fieldByName(QStringLiteral("dsTamanho")).asString(),
                                        data.isNull() ? QStringLiteral(" ") : data.asDateTime().toString(QStringLiteral("dd/MM/yyyy")),
                                        q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed(), nome});
        // The row id travels in the item's user data, where btnExcluirArquivoClick reads it.
        it->setData(colArquivo, Qt::UserRole, q.fieldByName(QStringLiteral("idArquivoAnexoContrato")).asInteger());
    }
}

// Turns the waiting state on or off around a slow operation. Override cursors form a stack in Qt,
// so each call with true needs exactly one call with false, on failure paths too, or the wait
// cursor stays.
void TPaginaAnexos::ocupado(QPushButton *botao, bool sim)
{
    // The restored captions repeat those of the constructor, so a change to one has to be made in
    // both.
    botao->setText(sim ? QStringLiteral("Aguarde...")
                       : (botao == btnIncluirArquivo ? QStringLiteral("&Incluir ") : QStringLiteral("&Excluir ")));
    // Both buttons are locked whichever one started the work, so an inclusion and a deletion
    // cannot overlap.
    btnIncluirArquivo->setEnabled(!sim);
    btnExcluirArquivo->setEnabled(!sim);
    if (sim)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Uploads first and records afterwards, because the row needs the stored name and size that the
// upload returns in enviado.
void TPaginaAnexos::btnIncluirArquivoClick()
{
    if (ui::CbbChaveEscolhida(cbbTipoArquivo) <= 0) {
        Local->MSG_OK(QStringLiteral("Informe o tipo do arquivo!"));
        cbbTipoArquivo->setFocus();
        return;
    }
    // A cancelled dialog and an unset EscolheArquivo both give an empty path, which ends the
    // action silently.
    const QString caminho = EscolheArquivo ? EscolheArquivo() : QString();
    if (caminho.isEmpty())
        return;
    const int idTipo = ui::CbbChave(cbbTipoArquivo);
    const QString tipo = cbbTipoArquivo->currentText();
    ocupado(btnIncluirArquivo, true);
    contrato::ArquivoEnviado enviado;
    bool enviou = false;
    try {
        enviou = contrato::EnviaArquivoContrato(Local->Armazenamento(), contrato::PastaAnexosContrato(), caminho,
                                                enviado);
    } catch (const std::exception &) {
        // An exception is treated like a false result, so both reach the same message below.
        enviou = false;
    }
    if (!enviou) {
        // The waiting state ends before the message opens, so the user does not answer it under a
        // wait cursor.
        ocupado(btnIncluirArquivo, false);
        Local->MSG_OK(QStringLiteral("Falha ao anexar arquivos!"), true);
        return;
    }
    QString erro;
    try {
        // The row and its event are written inside one action. The audit date, auditor and
        // approval go in as typed nulls, so a new attachment starts with none of them set.
        TAcao::Executa([&](TAcao &a) {
            a.proc(QStringLiteral("SPIcntArquivoAnexoContrato2"),
                   {{QStringLiteral("idArquivoAnexoContrato"), QVariant(), db::ParamDir::Out},
                    {QStringLiteral("nmArquivo"), enviado.nmArquivo},
                    {QStringLiteral("idTipoArquivo"), idTipo},
                    {QStringLiteral("dsTamanho"), enviado.dsTamanho},
                    {QStringLiteral("idContrato"), ChaveID},
                    {QStringLiteral("dtAnexado"), Local->DataServidor()},
                    {QStringLiteral("idUsuarioAnexou"), Local->idUsuario},
                    {QStringLiteral("dtAuditado"), QVariant(QMetaType(QMetaType::QDateTime))},
                    {QStringLiteral("idUsuarioAuditou"), QVariant(QMetaType(QMetaType::Int))},
                    {QStringLiteral("flAprovado"), QVariant(QMetaType(QMetaType::Bool))},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            contrato::InsereEventoContrato(textoEventoAnexo(tipo, enviado.nmArquivo), false, Local->DataServidor(), 18,
                                           ChaveID, 0);
        });
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
        // Nothing recorded: the object does not stay behind without its row.
        try {
            // An error in this cleanup is swallowed, so the message below still reports the
            // failure that came first.
            contrato::ExcluiArquivoContrato(Local->Armazenamento(), contrato::PastaAnexosContrato(), enviado.nmArquivo);
        } catch (const std::exception &) {
        }
    }
    ocupado(btnIncluirArquivo, false);
    if (!erro.isEmpty())
        Local->MSG_OK(QStringLiteral("ERRO: ") + erro, true);
    // Reloading after an error as well makes the list show what the database really holds.
    MontaAnexosContrato();
}

void TPaginaAnexos::btnExcluirArquivoClick()
{
    QTreeWidgetItem *it = lsvAnexosContrato->currentItem();
    // In Qt an item can stay current after it is deselected, so both conditions are tested before
    // acting on it.
    if (!it || !it->isSelected()) {
        Local->MSG_OK(QStringLiteral("Selecione o Anexo que deseja excluir!"));
        lsvAnexosContrato->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir o anexo selecionado?")) != mrYes)
        return;
    ocupado(btnExcluirArquivo, true);
    QString erro;
    bool excluiu = false;
    try {
        // The row and the object leave together: the row's deletion waits for the storage's answer.
        excluiu = TAcao::Executa([&](TAcao &a) {
            a.proc(QStringLiteral("SPDcntArquivoAnexoContrato"),
                   {{QStringLiteral("idArquivoAnexoContrato"), it->data(colArquivo, Qt::UserRole).toInt()},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            contrato::InsereEventoContrato(textoEventoAnexo(it->text(colTipo), it->text(colArquivo)), false,
                                           Local->DataServidor(), 19, ChaveID, 0);
            // The object goes last: if the procedure or the event throws, storage has not been
            // touched yet. If storage answers false, desfaz is called so that the row is not
            // removed on its own.
            if (!contrato::ExcluiArquivoContrato(Local->Armazenamento(), contrato::PastaAnexosContrato(),
                                                 it->text(colNomeArmazenado)))
                a.desfaz();
        });
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    ocupado(btnExcluirArquivo, false);
    if (!erro.isEmpty())
        Local->MSG_OK(QStringLiteral("ERRO: ") + erro, true);
    // Deleting a QTreeWidgetItem also takes it out of its tree, so no reload is needed. Without
    // success the line stays in place.
    if (excluiu)
        delete it;
}

void TPaginaAnexos::BaixarAnexoClick()
{
    QTreeWidgetItem *it = lsvAnexosContrato->currentItem();
    if (!it || !it->isSelected()) {
        Local->MSG_OK(QStringLiteral("Selecione o arquivo que deseja baixar"));
        return;
    }
    QString pasta;
    if (!EscolhePasta || !EscolhePasta(pasta))
        return;
    // The lambda holds pasta and the item by reference, so it has to run before this handler
    // returns. The stored name locates the object and the shown name becomes the local file name:
    // folder /tmp and a.pdf give /tmp/a.pdf.
    BaixaComAviso(
        [&] {
            return contrato::BaixaArquivoContrato(Local->Armazenamento(), contrato::PastaAnexosContrato(),
                                                  it->text(colNomeArmazenado), QDir(pasta).filePath(it->text(colArquivo)));
        },
        QStringLiteral("o arquivo não foi baixado."));
}

// A selected line is required to open the viewer, but it does not narrow what is loaded.
void TPaginaAnexos::VisualizarAnexoClick()
{
    QTreeWidgetItem *it = lsvAnexosContrato->currentItem();
    if (!it || !it->isSelected()) {
        Local->MSG_OK(QStringLiteral("Selecione o arquivo que deseja baixar"));
        return;
    }
    // Every attachment of the list, in the cloud viewer beside the contract window.
    auto *v = new TfrmVerArquivosNaNuvem();
    // With its include and delete buttons hidden, the viewer leaves changes to this page, which
    // also maintains the rows and events.
    v->btnIncluirArquivo->hide();
    v->btnExcluirArquivo->hide();
    v->BucketName = Local->Armazenamento().AWS_S3_Bucket();
    v->Pasta = contrato::PastaAnexosContrato();
    for (int i = 0; i < lsvAnexosContrato->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *linha = lsvAnexosContrato->topLevelItem(i);
        // The viewer receives the shown name and the stored name as a pair, in list order.
        v->Adiciona(linha->text(colArquivo), linha->text(colNomeArmazenado));
    }
    v->MostraAoLadoDe(window());
}
