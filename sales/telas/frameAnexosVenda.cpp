/*
 * Builds a page with two file lists of one sale, contract forms and probatory documents, and lets
 * the user attach, download and delete files. A bool called ficha picks the group, so one body
 * each in anexa, baixa and exclui serves both lists. Carrega stores the sale's key and MontaListas
 * refills the lists, which happens again after a successful attach or delete. The busy flag is
 * reached through ArquivoEmProcesso, so an owning window can point it at its own flag and learn
 * when a file is being processed. The handlers use idVenda as it stands, so Carrega has to run
 * before the user acts.
 */
#include "sales/telas/frameAnexosVenda.h"
#include "core/net/Segredos.h"

#include "core/Local.h"
#include "core/net/Armazenamento.h"
#include "core/ui/MessageSink.h"
#include "sales/faturamento/ArquivosVenda.h"
#include "sales/venda/Venda.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace venda;

namespace {

// Reads the sale again at each call, so a request attended since the page was loaded is noticed. A
// valid dtAtendida is what counts as attended.
bool vendaAtendidaAnexos(int idVenda) { return LeVenda(idVenda).dtAtendida.isValid(); }

} // namespace

TframeAnexosVenda::TframeAnexosVenda(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frameAnexosVenda"));
    // The pointer starts at the frame's own flag, so ocupado() and marcaOcupado() work in a frame
    // used alone, until an owner puts the address of its flag here.
    ArquivoEmProcesso = &m_ocupado;
    // Builds one group box and hands its list, combo and two buttons back through the reference
    // parameters, so the same code fills the members of both groups.
    auto grupo = [this](const QString &titulo, QTreeWidget *&lista, QComboBox *&tipo, QPushButton *&anexar,
                        QPushButton *&excluir, const char *nLista, const char *nTipo, const char *nAnexar,
                        const char *nExcluir) {
        auto *g = new QGroupBox(titulo, this);
        lista = new QTreeWidget(g);
        lista->setObjectName(QString::fromLatin1(nLista));
        lista->setRootIsDecorated(false);
        lista->setHeaderLabels({QStringLiteral("Nome do arquivo"), QStringLiteral("Tamanho"), QStringLiteral("Tipo do Arquivo")});
        lista->setToolTip(QStringLiteral("Duplo Clique no Arquivo para baixar."));
        tipo = new QComboBox(g);
        tipo->setObjectName(QString::fromLatin1(nTipo));
        // The prompt sits at index 0 with key 0, and anexa takes a key of 0 or less as no type
        // chosen.
        tipo->addItem(QStringLiteral("--Selecione o Tipo de Arquivo a Inserir"), 0);
        anexar = new QPushButton(QStringLiteral("Anexar"), g);
        anexar->setObjectName(QString::fromLatin1(nAnexar));
        excluir = new QPushButton(QStringLiteral("Excluir"), g);
        excluir->setObjectName(QString::fromLatin1(nExcluir));
        excluir->setProperty("Tag", op::ExcluirAnexo);
        auto *linha = new QHBoxLayout;
        linha->addWidget(new QLabel(QStringLiteral("Tipo do Arquivo a ser anexado:"), g));
        linha->addWidget(tipo, 1);
        linha->addWidget(anexar);
        linha->addWidget(excluir);
        auto *l = new QVBoxLayout(g);
        l->addWidget(new QLabel(QStringLiteral("Duplo Clique no Arquivo para baixar."), g));
        l->addWidget(lista);
        l->addLayout(linha);
        return g;
    };
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(grupo(QStringLiteral("Anexos - Ficha de Contrato"), lsvAnexosFicha, cbTipoArquivoFicha, btnAnexarFicha,
                       btnExcluiFicha, "lsvAnexosFicha", "cbTipoArquivoFicha", "btnAnexarFicha", "btnExcluiFicha"));
    l->addWidget(grupo(QStringLiteral("Anexos - Documentos Probatórios"), lsvDocumentosProbatorios, cbTipoArquivoProbatorio,
                       btnAnexarProbatorio, btnExcluirProbatorio, "lsvDocumentosProbatorios", "cbTipoArquivoProbatorio",
                       "btnAnexarProbatorio", "btnExcluirProbatorio"));
    for (const TipoArquivo &t : TiposDeArquivo()) {
        cbTipoArquivoFicha->addItem(t.nmTipoArquivo, t.idTipoArquivo);
        cbTipoArquivoProbatorio->addItem(t.nmTipoArquivo, t.idTipoArquivo);
    }
    btnExcluiFicha->setEnabled(Local->TemPermissao(op::ExcluirAnexo));
    btnExcluirProbatorio->setEnabled(Local->TemPermissao(op::ExcluirAnexo));

    connect(btnAnexarFicha, &QPushButton::clicked, this, [this] { btnAnexarFichaClick(); });
    connect(btnAnexarProbatorio, &QPushButton::clicked, this, [this] { btnAnexarProbatorioClick(); });
    connect(btnExcluiFicha, &QPushButton::clicked, this, [this] { btnExcluiFichaClick(); });
    connect(btnExcluirProbatorio, &QPushButton::clicked, this, [this] { btnExcluirProbatorioClick(); });
    connect(lsvAnexosFicha, &QTreeWidget::itemDoubleClicked, this, [this] { lsvAnexosFichaDblClick(); });
    connect(lsvDocumentosProbatorios, &QTreeWidget::itemDoubleClicked, this, [this] { lsvDocumentosProbatoriosDblClick(); });

    // The dialogs are held as functions so that they can be swapped; anexa and baixa treat an
    // unset function like a cancelled dialog.
    EscolheArquivo = [this] { return QFileDialog::getOpenFileName(this); };
    EscolhePasta = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione uma pasta para baixar os arquivos:"));
    };
}

void TframeAnexosVenda::Carrega(int idVendaMostrada)
{
    idVenda = idVendaMostrada;
    MontaListas();
}

void TframeAnexosVenda::MontaListas()
{
    // The first pass fills the contract forms, the second the probatory documents. Each list is
    // cleared before the key is tested, so an unsaved sale with key 0 shows two empty lists and
    // not the files of the sale seen before.
    for (const bool ficha : {true, false}) {
        QTreeWidget *lista = ficha ? lsvAnexosFicha : lsvDocumentosProbatorios;
        lista->clear();
        if (idVenda <= 0)
            continue;
        for (const ArquivoVenda &a : ArquivosDaVenda(idVenda, ficha)) {
            auto *it = new QTreeWidgetItem(lista, {a.nmExibido, a.dsTamanho, a.nmTipoArquivo});
            // The file's key rides on column 0 and its nmArquivo on column 1, both out of sight,
            // as the visible text is nmExibido. baixa and exclui rebuild an ArquivoVenda from
            // these and the text without another read.
            it->setData(0, Qt::UserRole, a.idArquivoVenda);
            it->setData(1, Qt::UserRole, a.nmArquivo);
        }
    }
}

// Moves the flag and the wait cursor together. Qt keeps override cursors on a stack, so a call
// with true needs exactly one with false, or the hourglass stays on screen.
void TframeAnexosVenda::marcaOcupado(bool sim)
{
    if (ArquivoEmProcesso)
        *ArquivoEmProcesso = sim;
    if (sim)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

// Refuses in this order: no type chosen, a file already in process, sale already attended. The
// flag and the buttons change after a file has been picked, so the early returns have nothing to
// undo.
void TframeAnexosVenda::anexa(bool ficha)
{
    QComboBox *tipo = ficha ? cbTipoArquivoFicha : cbTipoArquivoProbatorio;
    QPushButton *anexar = ficha ? btnAnexarFicha : btnAnexarProbatorio;
    QPushButton *excluir = ficha ? btnExcluiFicha : btnExcluirProbatorio;
    if (tipo->currentData().toInt() <= 0) {
        Local->MSG_OK(QStringLiteral("Informe o tipo do Arquivo!"));
        tipo->setFocus();
        return;
    }
    if (ocupado()) {
        Local->MSG_OK(QStringLiteral("O sistema está processando arquivos em anexo. Por favor aguarde."), true);
        return;
    }
    if (vendaAtendidaAnexos(idVenda)) {
        Local->MSG_OK(QStringLiteral("Esta solicitação já foi Atendida pelo CPD!"));
        return;
    }
    const QString arquivo = EscolheArquivo ? EscolheArquivo() : QString();
    if (arquivo.isEmpty())
        return;
    // The delete button may be off for lack of permission, so its state is remembered and put
    // back; enabling it outright at the end would offer deletion to that user.
    const bool podiaExcluir = excluir->isEnabled();
    marcaOcupado(true);
    anexar->setText(QStringLiteral("Aguarde..."));
    anexar->setEnabled(false);
    excluir->setEnabled(false);
    try {
        net::TArmazenamento arm = Local->Armazenamento();
        TArquivosVenda(*Local, arm).Anexa(idVenda, arquivo, ficha, tipo->currentData().toInt());
        // Inside the try as well, so a failure to list the files again is reported like a failure
        // to attach.
        MontaListas();
    } catch (const std::exception &e) {
        Local->MSG_OK(net::TextoDaFalha(e, ficha ? QStringLiteral("Falha ao anexar arquivos!")
                                                 : QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!")),
                      true);
    }
    // Reached after success and after a reported failure alike, so the page does not stay locked.
    marcaOcupado(false);
    anexar->setText(QStringLiteral("Anexar"));
    anexar->setEnabled(true);
    excluir->setEnabled(podiaExcluir);
}

// Downloads the file of the current row into a folder picked by the user. An attended sale is no
// obstacle here, and the busy flag plays no part.
void TframeAnexosVenda::baixa(bool ficha)
{
    QTreeWidget *lista = ficha ? lsvAnexosFicha : lsvDocumentosProbatorios;
    QTreeWidgetItem *it = lista->currentItem();
    if (!it)
        return;
    if (!Local->TemPermissao(op::BaixarAnexo)) {
        Local->MSG_OK(QStringLiteral("Sem Permissão Para Baixar o Arquivo!"));
        return;
    }
    const QString pasta = EscolhePasta ? EscolhePasta() : QString();
    if (pasta.isEmpty())
        return;
    ArquivoVenda a;
    a.idArquivoVenda = it->data(0, Qt::UserRole).toInt();
    a.nmArquivo = it->data(1, Qt::UserRole).toString();
    a.nmExibido = it->text(0);
    try {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        net::TArmazenamento arm = Local->Armazenamento();
        TArquivosVenda(*Local, arm).Baixa(a, pasta);
        // The cursor is restored before the message on both paths, so the message box does not
        // open under an hourglass.
        QGuiApplication::restoreOverrideCursor();
        Local->MSG_OK(ficha ? QStringLiteral("Download Concluído!") : QStringLiteral("Operação concluída!"));
    } catch (const std::exception &e) {
        QGuiApplication::restoreOverrideCursor();
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
    }
}

// Deletes the current row's file after a confirmation. The busy and attended tests come before the
// selection test, so the user is not asked to pick a row when deletion is closed anyway.
void TframeAnexosVenda::exclui(bool ficha)
{
    QTreeWidget *lista = ficha ? lsvAnexosFicha : lsvDocumentosProbatorios;
    QPushButton *anexar = ficha ? btnAnexarFicha : btnAnexarProbatorio;
    QPushButton *excluir = ficha ? btnExcluiFicha : btnExcluirProbatorio;
    if (ocupado()) {
        Local->MSG_OK(QStringLiteral("O sistema está processando arquivos em anexo. Por favor aguarde."), true);
        return;
    }
    if (vendaAtendidaAnexos(idVenda)) {
        Local->MSG_OK(QStringLiteral("Esta Solicitação já foi Atendida pelo CPD!"));
        return;
    }
    QTreeWidgetItem *it = lista->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o Anexo que deseja excluir!"));
        lista->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir o anexo selecionado?")) != mrYes)
        return;
    // The row's values are copied out first, because MontaListas clears the list and destroys the
    // item that it points to.
    ArquivoVenda a;
    a.idArquivoVenda = it->data(0, Qt::UserRole).toInt();
    a.nmArquivo = it->data(1, Qt::UserRole).toString();
    a.nmExibido = it->text(0);
    marcaOcupado(true);
    excluir->setText(QStringLiteral("Aguarde..."));
    anexar->setEnabled(false);
    excluir->setEnabled(false);
    try {
        net::TArmazenamento arm = Local->Armazenamento();
        TArquivosVenda(*Local, arm).Exclui(idVenda, a);
        MontaListas();
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
    }
    marcaOcupado(false);
    excluir->setText(QStringLiteral("Excluir"));
    anexar->setEnabled(true);
    // The permission is asked again here, so the end of a deletion does not switch the button on
    // for a user who lacks it.
    excluir->setEnabled(Local->TemPermissao(op::ExcluirAnexo));
}
