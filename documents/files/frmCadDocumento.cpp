/*
 * Keeps a register of documents, each with at most one file held in the storage bucket. The base
 * class runs the record's editing and saving, while m_arquivo follows the file: its current path
 * and the uploads of this edit. Attaching uploads at once, but the row receives the path only when
 * it is saved. m_arquivo is told of a save or deletion only after the commit, and cancelling,
 * starting a new record or closing calls Cancelado to drop uploads that were not saved. Errors
 * from those steps come back as texts and go through avisa.
 */
#include "documents/files/frmCadDocumento.h"
#include "core/ui/BaixaComAviso.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Connection.h"
#include "core/net/Armazenamento.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

QV_REGISTRA_TELA(TfrmCadDocumento);

TfrmCadDocumento::TfrmCadDocumento(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadDocumento"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("tbgDocumento"), QStringLiteral("idDocumento"));
    edtNome = CampoTexto(QStringLiteral("nmDocumento"), QStringLiteral("Nome "));
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setPlaceholderText(QStringLiteral("Nome do Documento"));
    edtNome->setToolTip(QStringLiteral("Nome do Documento"));
    CampoDescrito(QStringLiteral("nmDocumento")).obrigatorio = QStringLiteral("Informe o Nome do Documento!");
    // The path has no input on the form. It is read with the row as an extra column, and its
    // parameter starts as null until SetInsert or SetUpdate fills it.
    ColunasExtras << QStringLiteral("dsCaminho");
    ParametrosFixos << qMakePair(QStringLiteral("dsCaminho"), QVariant());
    OrdemDescrita = QStringLiteral("nmDocumento");
    LimiteDescrito = 0;
    AdicionaBuscaPorColuna(QStringLiteral("Nome"), QStringLiteral("nmDocumento"));
    AdicionaColunaGrade(QStringLiteral("nmDocumento"), QStringLiteral("Documento"), 500);

    auto *arquivos = new QWidget(tbsDados);
    auto *linha = new QHBoxLayout(arquivos);
    linha->setContentsMargins(0, 0, 0, 0);
    lsvAnexos = new QTreeWidget(arquivos);
    lsvAnexos->setObjectName(QStringLiteral("lsvAnexos"));
    lsvAnexos->setHeaderLabels({QStringLiteral("Arquivo")});
    lsvAnexos->setRootIsDecorated(false);
    lsvAnexos->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvAnexos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvAnexos->setMaximumHeight(120);
    linha->addWidget(lsvAnexos, 1);
    auto *botoes = new QVBoxLayout;
    btnAnexar = new QPushButton(QStringLiteral("Anexar"), arquivos);
    btnAnexar->setObjectName(QStringLiteral("btnAnexar"));
    btnBaixar = new QPushButton(QStringLiteral("Baixar"), arquivos);
    btnBaixar->setObjectName(QStringLiteral("btnBaixar"));
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), arquivos);
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    for (QPushButton *b : {btnAnexar, btnBaixar, btnExcluir})
        botoes->addWidget(b);
    botoes->addStretch();
    linha->addLayout(botoes);
    FormularioDados()->addRow(QStringLiteral("Arquivo"), arquivos);
    connect(btnAnexar, &QPushButton::clicked, this, &TfrmCadDocumento::btnAnexarClick);
    connect(btnBaixar, &QPushButton::clicked, this, &TfrmCadDocumento::btnBaixarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmCadDocumento::btnExcluirClick);

    net::TArmazenamento arm = Local->Armazenamento();
    m_arquivo = std::make_unique<documentos::TArquivoDocumento>(arm, arm.AWS_S3_Bucket());

    EscolheArquivo = [this] { return QFileDialog::getOpenFileName(this, QStringLiteral("Anexar"), QString(), QStringLiteral("Todos os arquivos (*.*)")); };
    EscolhePasta = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione uma pasta para baixar o arquivo:"));
    };
}

TfrmCadDocumento::~TfrmCadDocumento() = default;

// Limits the screen to rows where this flag is false. The condition has no parameters, so the map
// is left untouched.
QString TfrmCadDocumento::FiltroFixo(QVariantMap &)
{
    return QStringLiteral("flQuorvane = false");
}

// Rebuilds the list from m_arquivo, so it must be called after each change to the path. The list
// has one row or none: the display name in column 0 and the stored path in column 1.
void TfrmCadDocumento::mostraArquivo()
{
    lsvAnexos->clear();
    const QString atual = m_arquivo->Atual();
    if (atual.isEmpty())
        return;
    auto *it = new QTreeWidgetItem(lsvAnexos, {documentos::NomeExibido(atual), atual});
    lsvAnexos->setCurrentItem(it);
}

// Joins the errors into one message, one per line. An empty list shows nothing, so callers can
// pass results without checking them.
void TfrmCadDocumento::avisa(const QStringList &erros)
{
    if (!erros.isEmpty())
        Local->MSG_OK(erros.join(QLatin1Char('\n')), true);
}

void TfrmCadDocumento::SetFields()
{
    TfrmCad_SP::SetFields();
    // With no row to read, m_arquivo and the list stay as they are.
    if (QRY.isEmpty() || QRY.eof())
        return;
    m_arquivo->Carrega(QRY.fieldByName(QStringLiteral("dsCaminho")).asString());
    mostraArquivo();
}

void TfrmCadDocumento::SetInsert()
{
    TfrmCad_SP::SetInsert();
    // A document without a file is saved with a null path, not an empty text.
    SPI.setParam(QStringLiteral("dsCaminho"), m_arquivo->Atual().isEmpty() ? QVariant() : QVariant(m_arquivo->Atual()));
    // Waiting for the commit matters: if the save is rolled back, Gravado never runs and m_arquivo
    // still counts the uploads as unsaved, so a later cancel can remove them.
    ConexaoDaGravacao().depoisDaConfirmacao([this] { avisa(m_arquivo->Gravado()); });
}

void TfrmCadDocumento::SetUpdate()
{
    TfrmCad_SP::SetUpdate();
    // The path is sent on every update, even when only the name changed, so the file already there
    // must be loaded in m_arquivo or the row would lose it.
    SPU.setParam(QStringLiteral("dsCaminho"), m_arquivo->Atual().isEmpty() ? QVariant() : QVariant(m_arquivo->Atual()));
    ConexaoDaGravacao().depoisDaConfirmacao([this] { avisa(m_arquivo->Gravado()); });
}

void TfrmCadDocumento::SetDelete()
{
    TfrmCad_SP::SetDelete();
    // The row goes first; its file only once the deletion is committed.
    ConexaoDaGravacao().depoisDaConfirmacao([this] {
        avisa(m_arquivo->Removido());
        lsvAnexos->clear();
    });
}

void TfrmCadDocumento::tbtIncluiClick()
{
    avisa(m_arquivo->Cancelado());
    TfrmCad_SP::tbtIncluiClick();
    // The base class may not enter insert mode. The file is forgotten only when it did; otherwise
    // the document on screen keeps its own.
    if (GetOp() == TOperacao::i) {
        m_arquivo->Limpa();
        lsvAnexos->clear();
    }
}

void TfrmCadDocumento::tbtCancelaClick()
{
    // This edit's uploads go; the document keeps its file.
    avisa(m_arquivo->Cancelado());
    // The list is rebuilt last, from the path that remains once the uploads are dropped and the
    // base class has ended the edit.
    TfrmCad_SP::tbtCancelaClick();
    mostraArquivo();
}

// The base class is told true even when the data is read-only, and the controls are then set one
// by one. This keeps Baixar usable outside an edit, and Excluir too for a user with the
// permission.
void TfrmCadDocumento::DadosEditaveis(bool editaveis)
{
    TfrmCad_SP::DadosEditaveis(true);
    edtNome->setEnabled(editaveis);
    btnAnexar->setEnabled(editaveis);
    // Taking the file of a saved document away writes at once: the alter code, granted and not denied.
    btnExcluir->setEnabled(editaveis || Local->TemPermissao(Tag(tbtAltera)));
    btnBaixar->setEnabled(true);
}

// Uploads the chosen file and shows it, but does not write to the table. A refusal and an
// exception each end with their own message and leave the list as it was.
void TfrmCadDocumento::btnAnexarClick()
{
    const QString escolhido = EscolheArquivo ? EscolheArquivo() : QString();
    if (escolhido.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The error is kept as text so that the cursor is restored on every path before a message box
    // opens.
    QString erro;
    bool recusado = false;
    try {
        recusado = m_arquivo->Anexa(escolhido, Local->DataServidor()) == documentos::TArquivoDocumento::Envio::Recusado;
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    QApplication::restoreOverrideCursor();
    if (recusado) {
        Local->MSG_OK(QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!"), true);
        return;
    }
    if (!erro.isEmpty()) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + erro, true);
        return;
    }
    mostraArquivo();
}

void TfrmCadDocumento::btnBaixarClick()
{
    if (lsvAnexos->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("Não há arquivo para baixar"));
        return;
    }
    QString pasta = EscolhePasta ? EscolhePasta() : QString();
    if (pasta.isEmpty())
        return;
    // The shown name holds no folder of its own.
    const QString nome = QFileInfo(lsvAnexos->topLevelItem(0)->text(0)).fileName();
    // If no file name is left, the download is stored as "documento" in the chosen folder.
    const QString destino = QDir(pasta).filePath(nome.isEmpty() ? QStringLiteral("documento") : nome);
    // The lambda holds destino by reference, so it has to run before this method returns.
    BaixaComAviso([&] { return m_arquivo->Baixa(destino); }, QStringLiteral("o arquivo não foi encontrado no servidor."));
}

// An unsaved document only drops its uploads. A saved one has its row changed straight away,
// without waiting for the save button, and this cannot be undone by cancelling the edit.
void TfrmCadDocumento::btnExcluirClick()
{
    if (lsvAnexos->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("Não há arquivo para excluir"));
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir o anexo selecionado?")) != mrYes)
        return;
    if (GetOp() == TOperacao::i || ChaveID <= 0) {
        // A document not saved yet: only its uploads go.
        avisa(m_arquivo->Cancelado());
        lsvAnexos->clear();
        return;
    }
    // A saved document loses its file at once: the row first, the objects after the commit.
    const QString nome = edtNome->text();
    const int id = ChaveID;
    try {
        // The update also takes the name, so the text now in edtNome goes along with the null
        // path. If it fails, the method returns with the file and the list untouched, so the row
        // never points to a file already removed.
        TAcao::Proc(QStringLiteral("SPUtbgDocumento"),
                    {{QStringLiteral("idDocumento"), id}, {QStringLiteral("nmDocumento"), nome},
                     {QStringLiteral("dsCaminho"), QVariant()}});
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
        return;
    }
    avisa(m_arquivo->Removido());
    lsvAnexos->clear();
    Versao.Guarda(ChaveID);
}

void TfrmCadDocumento::FormClose(TCloseAction &Action)
{
    // Uploads never saved do not stay behind.
    avisa(m_arquivo->Cancelado());
    TfrmCad_SP::FormClose(Action);
}
