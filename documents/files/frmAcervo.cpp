/*
 * Runs the dialog that lists one branch's collection files and lets the user add, replace, remove,
 * view and download them. The constructor builds the widgets and the default file pickers;
 * FormShow then fills the types and the list, applies the permissions and creates m_acervo,
 * through which the handlers reach the storage. idFilial and nmFilial must be set before the
 * dialog is shown. Each list item carries its record key and stored name, which the handlers pass
 * to m_acervo, and storage errors end as messages on the screen.
 */
#include "documents/files/frmAcervo.h"
#include "documents/files/Acervo.h"
#include "documents/files/ArquivosDocumentos.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Operacoes.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/frmVerArquivosNaNuvem.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"
#include "core/util/Textos.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

QV_REGISTRA_TELA(TfrmAcervo);

namespace {
QToolButton *botaoAcervo(QWidget *pai, QHBoxLayout *linha, const char *nome, const QString &texto, int codigo)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    // The operation code kept in the tag is what FormShow later checks against the user's
    // permissions.
    SetTag(b, codigo);
    linha->addWidget(b);
    return b;
}
} // namespace

TfrmAcervo::TfrmAcervo(QWidget *parent) : TfrmSimples(parent)
{
    auto *raiz = IniciaDialogo(QStringLiteral("frmAcervo"), QStringLiteral("Acervo Filial"), QSize(808, 523));
    AplicaMetadados(this);
    SetTag(this, op::AcervoFilial);
    lblFilial = new QLabel(this);
    lblFilial->setObjectName(QStringLiteral("lblFilial"));
    lblFilial->setAlignment(Qt::AlignCenter);
    // Needed for the label to paint the background colour that FormShow puts in its palette.
    lblFilial->setAutoFillBackground(true);
    QFont f = lblFilial->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    lblFilial->setFont(f);
    raiz->addWidget(lblFilial);
    auto *barra = new QHBoxLayout;
    btnIncluir = botaoAcervo(this, barra, "btnIncluir", QStringLiteral("Incluir Acervo"), op::IncluirAcervo);
    btnEditar = botaoAcervo(this, barra, "btnEditar", QStringLiteral("Editar Acervo"), op::EditarAcervo);
    btnExcluir = botaoAcervo(this, barra, "btnExcluir", QStringLiteral("Excluir Acervo"), op::ExcluirAcervo);
    btnVisualizar = botaoAcervo(this, barra, "btnVisualizar", QStringLiteral("Visualizar"), op::VisualizarAcervo);
    btnBaixar = botaoAcervo(this, barra, "btnBaixar", QStringLiteral("Baixar"), op::BaixarAcervo);
    barra->addStretch();
    raiz->addLayout(barra);

    pnlInclusao = new QFrame(this);
    pnlInclusao->setObjectName(QStringLiteral("pnlInclusao"));
    pnlInclusao->setFrameShape(QFrame::StyledPanel);
    auto *form = new QFormLayout(pnlInclusao);
    auto *linhaArquivo = new QHBoxLayout;
    btnLimparArquivo = new QToolButton(pnlInclusao);
    btnLimparArquivo->setObjectName(QStringLiteral("btnLimparArquivo"));
    btnLimparArquivo->setText(QStringLiteral("X"));
    edtArquivo = new QLineEdit(pnlInclusao);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    // Read-only because the text is just a display copy; the path that gets uploaded is kept in
    // ArquivoEscolhido and changes together with it.
    edtArquivo->setReadOnly(true);
    btnBuscarArquivo = new QToolButton(pnlInclusao);
    btnBuscarArquivo->setObjectName(QStringLiteral("btnBuscarArquivo"));
    btnBuscarArquivo->setText(QStringLiteral("..."));
    btnBuscarArquivo->setToolTip(QStringLiteral("Clique Aqui para buscar o arquivo"));
    linhaArquivo->addWidget(btnLimparArquivo);
    linhaArquivo->addWidget(edtArquivo, 1);
    linhaArquivo->addWidget(btnBuscarArquivo);
    form->addRow(QStringLiteral("Arquivo*"), linhaArquivo);
    cbbTipo = new QComboBox(pnlInclusao);
    cbbTipo->setObjectName(QStringLiteral("cbbTipo"));
    form->addRow(QStringLiteral("Tipo Arquivo*"), cbbTipo);
    edtMedidas = new QLineEdit(pnlInclusao);
    edtMedidas->setObjectName(QStringLiteral("edtMedidas"));
    edtMedidas->setMaxLength(50);
    form->addRow(QStringLiteral("Medidas"), edtMedidas);
    edtObservacoes = new QLineEdit(pnlInclusao);
    edtObservacoes->setObjectName(QStringLiteral("edtObservacoes"));
    edtObservacoes->setMaxLength(150);
    form->addRow(QStringLiteral("Observações"), edtObservacoes);
    auto *botoes = new QHBoxLayout;
    btnGravar = new QPushButton(QStringLiteral("Gravar"), pnlInclusao);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), pnlInclusao);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addStretch();
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnCancelar);
    form->addRow(botoes);
    // Stays hidden until btnIncluirClick opens it, and is used only for adding; editing goes
    // straight to the file picker.
    pnlInclusao->hide();
    raiz->addWidget(pnlInclusao);

    LSVAnexos = new QTreeWidget(this);
    LSVAnexos->setObjectName(QStringLiteral("LSVAnexos"));
    LSVAnexos->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Tipo"), QStringLiteral("Data "), QStringLiteral("Usuário"),
                                QStringLiteral("Medida"), QStringLiteral("Ativo")});
    LSVAnexos->setRootIsDecorated(false);
    LSVAnexos->setStyleSheet(QStringLiteral("QTreeWidget::item:selected { background: #87CEEB; color: black; }"));
    LSVAnexos->header()->resizeSection(0, 260);
    raiz->addWidget(LSVAnexos, 1);

    connect(btnIncluir, &QToolButton::clicked, this, &TfrmAcervo::btnIncluirClick);
    connect(btnEditar, &QToolButton::clicked, this, &TfrmAcervo::btnEditarClick);
    connect(btnExcluir, &QToolButton::clicked, this, &TfrmAcervo::btnExcluirClick);
    connect(btnVisualizar, &QToolButton::clicked, this, &TfrmAcervo::btnVisualizarClick);
    connect(btnBaixar, &QToolButton::clicked, this, &TfrmAcervo::btnBaixarClick);
    connect(btnBuscarArquivo, &QToolButton::clicked, this, &TfrmAcervo::btnBuscarArquivoClick);
    // Both copies are cleared, otherwise the old path would survive behind an empty field.
    connect(btnLimparArquivo, &QToolButton::clicked, this, [this] {
        edtArquivo->clear();
        ArquivoEscolhido.clear();
    });
    connect(btnGravar, &QPushButton::clicked, this, &TfrmAcervo::btnGravarClick);
    // Cancelling only hides the panel; what was typed is discarded the next time btnIncluirClick
    // opens it.
    connect(btnCancelar, &QPushButton::clicked, pnlInclusao, &QWidget::hide);

    const QString filtro = QStringLiteral("All (*.jpg *.jpeg *.png);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
                                          "Portable Network Graphics (*.png)");
    // The pickers and the viewer call are held in replaceable members. The handlers treat an unset
    // picker like a cancelled one, since both give an empty path.
    EscolheImagem = [this, filtro] { return QFileDialog::getOpenFileName(this, QStringLiteral("Arquivo"), QString(), filtro); };
    EscolheDestino = [this](const QString &nome) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Salvar arquivos da nuvem"), nome);
    };
    // The viewer still belongs to btnVisualizarClick, which destroys it on return, so a
    // replacement must not keep the pointer.
    MostraVisualizador = [](TfrmVerArquivosNaNuvem *v) { Local->MostraForm(v, true); };
}

TfrmAcervo::~TfrmAcervo() = default;

void TfrmAcervo::FormShow()
{
    TfrmSimples::FormShow();
    lblFilial->setText(nmFilial);
    QPalette p = lblFilial->palette();
    // A fixed blue stands in when the system colour is not valid, so the white text stays
    // readable.
    p.setColor(QPalette::Window, Local->CorSistema.isValid() ? Local->CorSistema : QColor(0, 90, 160));
    p.setColor(QPalette::WindowText, Qt::white);
    lblFilial->setPalette(p);
    // Cleared first so that showing the dialog again does not repeat the types.
    cbbTipo->clear();
    // Key 0 marks the placeholder, which btnGravarClick refuses because it accepts only keys above
    // zero.
    cbbTipo->addItem(QStringLiteral("-SELECIONE UM TIPO"), 0);
    auto q = Local->NovaQuery(QStringLiteral("select idTipoAcervo, nmTipoAcervo from tbgTipoAcervo order by nmTipoAcervo"));
    for (q->first(); !q->eof(); q->next())
        cbbTipo->addItem(q->fieldByName(QStringLiteral("nmTipoAcervo")).asString().trimmed(),
                         q->fieldByName(QStringLiteral("idTipoAcervo")).asInteger());
    MontaLista();
    // Each button shows for a user granted its code (and not denied it).
    for (QToolButton *b : {btnIncluir, btnEditar, btnExcluir, btnVisualizar, btnBaixar})
        b->setVisible(Local->TemPermissao(Tag(b)));
    // The handlers that reach the storage use m_acervo without testing it, so they depend on this
    // having run.
    m_acervo = std::make_unique<acervo::TAcervo>(Local->Armazenamento());
}

void TfrmAcervo::FormClose(TCloseAction &Action)
{
    // The result is 1 on each close that passes here, whether or not something was changed.
    setResult(1);
    TfrmSimples::FormClose(Action);
}

void TfrmAcervo::MontaLista()
{
    // Deletes the items, so a QTreeWidgetItem pointer taken before this call must not be used
    // after it.
    LSVAnexos->clear();
    for (const acervo::LinhaAcervo &l : acervo::ListaDaFilial(idFilial)) {
        // The texts follow the order of the header labels set in the constructor.
        auto *it = new QTreeWidgetItem(LSVAnexos, {l.nmArquivo, l.nmTipoAcervo, l.dtRegistro.toString(QStringLiteral("dd/MM/yyyy")),
                                                   l.nmLogin, l.dsMedida, l.flAtivo ? QStringLiteral("SIM") : QStringLiteral("NÃO")});
        // Column 0 holds the record key in UserRole and the stored name in UserRole + 1; the
        // handlers read both back from there.
        it->setData(0, Qt::UserRole, l.idRegistro);
        it->setData(0, Qt::UserRole + 1, l.urlArquivo);
    }
}

QTreeWidgetItem *TfrmAcervo::selecionado(const QString &mensagem)
{
    QTreeWidgetItem *it = LSVAnexos->currentItem();
    // The current item alone is not enough: clearSelection, as used after a download, leaves it
    // current but no longer selected, and the user must then choose again.
    if (!it || !it->isSelected()) {
        Local->MSG_OK(mensagem);
        LSVAnexos->setFocus();
        return nullptr;
    }
    return it;
}

void TfrmAcervo::btnIncluirClick()
{
    edtArquivo->clear();
    ArquivoEscolhido.clear();
    edtMedidas->clear();
    edtObservacoes->clear();
    // Index 0 is the placeholder, so a type has to be chosen for each new file.
    cbbTipo->setCurrentIndex(0);
    pnlInclusao->show();
}

void TfrmAcervo::btnBuscarArquivoClick()
{
    // A cancelled choice returns below and keeps the file picked earlier.
    const QString escolhido = EscolheImagem ? EscolheImagem() : QString();
    if (escolhido.isEmpty())
        return;
    ArquivoEscolhido = escolhido;
    // Shows the path with its special characters replaced; that text may no longer name a real
    // file, which is why the original is kept apart.
    edtArquivo->setText(util::TrocaCaracterEspecial(escolhido, true));
}

bool TfrmAcervo::nomeCabe(const QString &arquivo)
{
    // Measures the name the file would be stored under, not the length of the local path. A name
    // of exactly kMaximoNomeAcervo characters still fits.
    if (documentos::NomeArmazenadoAcervo(Local->DataServidor(), arquivo).size() > documentos::kMaximoNomeAcervo) {
        Local->MSG_OK(acervo::TAcervo::NomeLongo(), true);
        return false;
    }
    return true;
}

void TfrmAcervo::btnGravarClick()
{
    if (edtArquivo->text().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione o Arquivo!"), true);
        btnBuscarArquivo->setFocus();
        return;
    }
    if (ui::CbbChaveEscolhida(cbbTipo) <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione o Tipo de Acervo!"), true);
        cbbTipo->setFocus();
        return;
    }
    // Covers a field that shows text while no real path is held; the upload needs the path.
    if (ArquivoEscolhido.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Arquivo não Identificado!"), true);
        btnBuscarArquivo->setFocus();
        return;
    }
    // Checked before the upload, so a name that is too long sends nothing.
    if (!nomeCabe(ArquivoEscolhido))
        return;
    try {
        m_acervo->Inclui(idFilial, ui::CbbChaveEscolhida(cbbTipo), ArquivoEscolhido, edtMedidas->text(), edtObservacoes->text(),
                         Local->DataServidor());
    } catch (const std::exception &e) {
        // The panel and its fields stay as they are, so the user can correct or repeat without
        // typing again.
        Local->MSG_OK(QStringLiteral("erro ao enviar Arquivo servidor Amazon\r\n") + QString::fromUtf8(e.what()));
        return;
    }
    pnlInclusao->hide();
    edtArquivo->clear();
    ArquivoEscolhido.clear();
    // Read again from the database so that the new record appears with its stored name and key.
    MontaLista();
    Local->MSG_OK(QStringLiteral("Arquivo Salvo com Sucesso!"));
}

void TfrmAcervo::btnEditarClick()
{
    QTreeWidgetItem *it = selecionado(QStringLiteral("Selecione o Acervo que deseja Alterar"));
    if (!it)
        return;
    const QString escolhido = EscolheImagem ? EscolheImagem() : QString();
    // The empty test comes first, so a cancelled choice ends silently instead of having its name
    // measured.
    if (escolhido.isEmpty() || !nomeCabe(escolhido))
        return;
    try {
        // Passes the record key, the branch and the old stored name along with the new file; type,
        // measures and notes are not part of a replacement.
        m_acervo->Substitui(it->data(0, Qt::UserRole).toInt(), idFilial, it->data(0, Qt::UserRole + 1).toString(), escolhido,
                            Local->DataServidor());
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("Erro Ao Alterar Acervo!\r\n") + QString::fromUtf8(e.what()), true);
        return;
    }
    // The panel may still be open from an unfinished inclusion.
    pnlInclusao->hide();
    // `it` is no longer valid after this call.
    MontaLista();
    Local->MSG_OK(QStringLiteral("Arquivo Salvo com Sucesso!"));
}

void TfrmAcervo::btnExcluirClick()
{
    QTreeWidgetItem *it = selecionado(QStringLiteral("Selecione o Acervo que deseja Alterar"));
    if (!it)
        return;
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja mesmo remover o acervo selecionado?")) != mrYes)
        return;
    try {
        m_acervo->Remove(it->data(0, Qt::UserRole).toInt(), idFilial, it->data(0, Qt::UserRole + 1).toString());
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("Erro ao remover Arquivo\r\n") + QString::fromUtf8(e.what()));
        return;
    }
    // Deleting the item also takes it out of the tree, so no reload is needed. It happens only
    // after Remove returned without an exception, so a failed removal keeps its row.
    delete it;
    Local->MSG_OK(QStringLiteral("Arquivo Removido com Sucesso!"));
}

void TfrmAcervo::btnBaixarClick()
{
    QTreeWidgetItem *it = selecionado(QStringLiteral("Selecione o Acervo que deseja Alterar"));
    if (!it)
        return;
    // The name shown in the first column is the suggestion, not the stored name used to fetch the
    // file.
    const QString destino = EscolheDestino ? EscolheDestino(it->text(0)) : QString();
    if (!destino.isEmpty()) {
        QString erro;
        try {
            // A missing file comes back as false and other failures as exceptions; both end in
            // `erro`, and an empty `erro` means success.
            if (!m_acervo->Baixa(idFilial, it->data(0, Qt::UserRole + 1).toString(), destino))
                erro = QStringLiteral("o arquivo não foi encontrado no servidor.");
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
        }
        if (erro.isEmpty())
            Local->MSG_OK(QStringLiteral("Arquivo baixado com sucesso!"));
        else
            Local->MSG_OK(QStringLiteral("ERRO: ") + erro, true);
    }
    // Also runs when the destination was cancelled, so the next action asks for a new selection.
    LSVAnexos->clearSelection();
}

void TfrmAcervo::btnVisualizarClick()
{
    QTreeWidgetItem *it = selecionado(QStringLiteral("Selecione o Acervo que deseja Alterar"));
    if (!it)
        return;
    std::unique_ptr<TfrmVerArquivosNaNuvem> v(new TfrmVerArquivosNaNuvem());
    v->pnlFerramentas->hide();
    // The viewer gets the same bucket, region and endpoint that m_acervo works with.
    v->BucketName = m_acervo->LocalNaNuvem().Bucket;
    v->AWSRegion = m_acervo->LocalNaNuvem().Regiao;
    v->AWSStorageEndpoint = m_acervo->LocalNaNuvem().Endpoint;
    // The folder is the branch number as text: branch 12 gives "12".
    v->Pasta = QString::number(idFilial);
    v->Adiciona(it->data(0, Qt::UserRole + 1).toString());
    if (MostraVisualizador)
        MostraVisualizador(v.get());
}
