/*
 * Shows one protocol's attachments as a checkable list and runs uploads, downloads and deletions
 * on them. MontaAnexos creates one TAnexo per row, owned by m_anexos, and puts its raw pointer in
 * the list item; the download and delete actions get back to the TAnexo through that pointer.
 * Items and objects must therefore be cleared together. Uploads and deletions end by rebuilding
 * the list from the database, which also wipes their progress texts, while downloads restore the
 * item text themselves. The constructor loads nothing, so the owner calls MontaAnexos once a
 * protocol is chosen.
 */
#include "admin/protocolos/AnexosProtocolo.h"
#include "core/net/Segredos.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/Listas.h"
#include "admin/protocolos/Protocolos.h"
#include "core/Geral.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Busy state of the attachment buttons while files travel.
class Ocupado {
public:
    // Works by scope: the constructor sets the busy state and the destructor undoes it, also when
    // an exception or an early return leaves the block. The buttons must outlive the object.
    Ocupado(QPushButton *botao, const QList<QPushButton *> &todos) : m_botao(botao), m_todos(todos)
    {
        // The caption is saved before it is overwritten, because the destructor needs it to
        // restore the button.
        m_texto = botao->text();
        botao->setText(QStringLiteral("Aguarde..."));
        for (QPushButton *b : m_todos)
            b->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Ocupado()
    {
        m_botao->setText(m_texto);
        // Every button in the list comes back enabled, whatever its state was before.
        for (QPushButton *b : m_todos)
            b->setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
private:
    QPushButton *m_botao;
    QList<QPushButton *> m_todos;
    QString m_texto;
};

QString erro(const std::exception &e) { return QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()); }
}

TAnexosProtocolo::TAnexosProtocolo(const TSessaoUsuario &sessao, TServicosPrograma &servicos,
                                   std::function<int()> idProtocolo, QWidget *parent)
    : QWidget(parent), m_sessao(sessao), m_servicos(servicos), m_idProtocolo(std::move(idProtocolo))
{
    auto *va = new QVBoxLayout(this);
    va->setContentsMargins(0, 0, 0, 0);
    auto *ha = new TLinhaDeBotoes(this, {{QStringLiteral("btnAnexar"), QStringLiteral("Anexar")},
                                         {QStringLiteral("btnDownload"), QStringLiteral("Download")},
                                         {QStringLiteral("btnExcluirAnexo"), QStringLiteral("Excluir")}});
    btnAnexar = (*ha)[0];
    btnDownload = (*ha)[1];
    btnExcluirAnexo = (*ha)[2];
    chbMarcarTodosAnexos = new QCheckBox(QStringLiteral("Marcar todos"), this);
    ha->addStretch();
    ha->addWidget(chbMarcarTodosAnexos);
    va->addLayout(ha);
    lsvAnexos = ui::NovaListaDeLinhas(this, {QStringLiteral("Nome do arquivo"), QStringLiteral("Tamanho")}, {500, 100});
    lsvAnexos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    va->addWidget(lsvAnexos);

    connect(btnAnexar, &QPushButton::clicked, this, &TAnexosProtocolo::Anexar);
    connect(btnDownload, &QPushButton::clicked, this, &TAnexosProtocolo::BaixaMarcados);
    connect(btnExcluirAnexo, &QPushButton::clicked, this, &TAnexosProtocolo::ExcluiMarcados);
    // Uses clicked, which only a user action emits, so changing the box with setChecked leaves the
    // ticks of the items alone.
    connect(chbMarcarTodosAnexos, &QCheckBox::clicked, this, [this](bool marcado) {
        for (int i = 0; i < lsvAnexos->topLevelItemCount(); ++i)
            lsvAnexos->topLevelItem(i)->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    });
    EscolheArquivos = [this] {
        return QFileDialog::getOpenFileNames(this, QStringLiteral("Abrir arquivo de retorno"), QString(),
                                             QStringLiteral("Todos os arquivos (*)"));
    };
    EscolhePasta = [](QString &pasta) {
        return TGeral::SelectDirectory(QStringLiteral("Selecione uma pasta para baixar os arquivos:"), QString(), pasta);
    };
}

// The items hold plain void pointers and do not own the TAnexo objects, so these are deleted
// explicitly.
TAnexosProtocolo::~TAnexosProtocolo() { limpaAnexos(); }

void TAnexosProtocolo::limpaAnexos()
{
    qDeleteAll(m_anexos);
    m_anexos.clear();
}

void TAnexosProtocolo::MontaAnexos()
{
    // The items go first, so none is left pointing at a freed TAnexo. Pointers obtained earlier
    // from AnexosMarcados are dangling after this.
    lsvAnexos->clear();
    limpaAnexos();
    auto q = db::NovaQuery(QStringLiteral("select idArquivoProtocolo, idProtocolo, nmArquivo, dsTamanho"
                                          " from ProArquivoProtocolo where idProtocolo = :id order by nmArquivo"),
                           nullptr, QVariantMap{{QStringLiteral("id"), m_idProtocolo()}});
    for (q->first(); !q->eof(); q->next()) {
        auto *a = new TAnexo;
        a->idArquivoProtocolo = q->fieldByName(QStringLiteral("idArquivoProtocolo")).asInteger();
        a->idProtocolo = q->fieldByName(QStringLiteral("idProtocolo")).asInteger();
        // The full stored name is kept because the storage key is built from it; the form without
        // the prefix is for display only.
        a->nmArquivo = q->fieldByName(QStringLiteral("nmArquivo")).asString().trimmed();
        a->nmArquivoSemAData = NomeArquivoSemAData(a->nmArquivo);
        a->dsTamanho = q->fieldByName(QStringLiteral("dsTamanho")).asString();
        a->dsUrl = QStringLiteral("Arquivos/") + a->nmArquivo;
        m_anexos << a;
        auto *item = new QTreeWidgetItem(lsvAnexos);
        item->setText(0, a->nmArquivoSemAData);
        item->setText(1, a->dsTamanho);
        item->setCheckState(0, Qt::Unchecked);
        // Stored as void *, and every reader must ask the QVariant for that same type before
        // casting to TAnexo.
        item->setData(0, Qt::UserRole, QVariant::fromValue<void *>(a));
    }
}

QList<TAnexo *> TAnexosProtocolo::AnexosMarcados() const
{
    QList<TAnexo *> r;
    for (int i = 0; i < lsvAnexos->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvAnexos->topLevelItem(i);
        // What counts is the tick, not the selection; the selected row matters only to
        // BaixaSelecionado.
        if (item->checkState(0) == Qt::Checked)
            r << static_cast<TAnexo *>(item->data(0, Qt::UserRole).value<void *>());
    }
    return r;
}

QTreeWidgetItem *TAnexosProtocolo::itemDo(const TAnexo *a) const
{
    // Compares addresses, so it finds an attachment only while the list that was built with it is
    // still shown.
    for (int i = 0; i < lsvAnexos->topLevelItemCount(); ++i)
        if (lsvAnexos->topLevelItem(i)->data(0, Qt::UserRole).value<void *>() == a)
            return lsvAnexos->topLevelItem(i);
    return nullptr;
}

QList<TAnexo *> TAnexosProtocolo::marcadosPara(const QString &nenhumMarcado)
{
    // An empty list and a list with nothing ticked give different messages, but both return an
    // empty result, which callers take as the signal to stop.
    if (lsvAnexos->topLevelItemCount() == 0) {
        Avisos->Aviso(QStringLiteral("Não há arquivos na lista."));
        lsvAnexos->setFocus();
        return {};
    }
    const QList<TAnexo *> marcados = AnexosMarcados();
    if (marcados.isEmpty())
        Avisos->Aviso(nenhumMarcado);
    return marcados;
}

void TAnexosProtocolo::Anexar()
{
    // Read once per batch, so all chosen files go to the same protocol. With no valid id the
    // action ends silently.
    const int idProtocolo = m_idProtocolo();
    if (idProtocolo <= 0)
        return;
    const QStringList arquivos = EscolheArquivos();
    if (arquivos.isEmpty())
        return;
    {
        Ocupado o(btnAnexar, {btnAnexar, btnDownload, btnExcluirAnexo});
        // The try surrounds the whole loop, so the first failure ends the batch. With three files
        // and the second failing, the first stays stored and the third is not attempted.
        try {
            for (const QString &arquivo : arquivos) {
                // This temporary row has no TAnexo behind it and no tick, so AnexosMarcados passes
                // over it; MontaAnexos removes it at the end.
                auto *provisorio = new QTreeWidgetItem(lsvAnexos, {QStringLiteral("Enviando arquivo... Aguarde."),
                                                                   QStringLiteral(" ")});
                // Sending one file per call ties the callback to this file's row, which then shows
                // the name once the upload is through.
                AnexaArquivosProtocolo(m_sessao, m_servicos, idProtocolo, {arquivo},
                                       [&](const QString &nome) { provisorio->setText(0, nome); });
            }
        } catch (const std::exception &e) {
            Avisos->Erro(net::TextoDaFalha(e, FalhaAoAnexar));
        }
    }
    MontaAnexos();
}

QString TAnexosProtocolo::baixa(TAnexo *a, const QString &pasta)
{
    QTreeWidgetItem *item = itemDo(a);
    if (item)
        item->setText(0, QStringLiteral("Baixando arquivo... Aguarde."));
    QString arquivo;
    try {
        arquivo = BaixaAnexoProtocolo(m_servicos, *a, pasta);
    } catch (const std::exception &e) {
        // The failure is reported here and turned into an empty result, so BaixaMarcados goes on
        // with the next attachment.
        Avisos->Erro(erro(e));
    }
    // Runs after success and failure alike, since the list is not rebuilt after a download.
    if (item)
        item->setText(0, a->nmArquivoSemAData);
    return arquivo;
}

void TAnexosProtocolo::BaixaMarcados()
{
    const QList<TAnexo *> marcados = marcadosPara(QStringLiteral("Selecione os arquivos para fazer o download."));
    if (marcados.isEmpty())
        return;
    QString pasta;
    if (!EscolhePasta(pasta))
        return;
    {
        Ocupado o(btnDownload, {btnAnexar, btnDownload, btnExcluirAnexo});
        for (TAnexo *a : marcados)
            baixa(a, pasta);
    }
    Avisos->Aviso(QStringLiteral("Operação concluída!"));
}

void TAnexosProtocolo::BaixaSelecionado()
{
    QTreeWidgetItem *item = lsvAnexos->currentItem();
    // An item can stay current after it has been deselected, so both conditions are tested.
    if (!item || !item->isSelected())
        return;
    auto *a = static_cast<TAnexo *>(item->data(0, Qt::UserRole).value<void *>());
    QString pasta;
    // The pointer is null for a temporary upload row; it is tested first so that no folder is
    // asked for in vain.
    if (!a || !EscolhePasta(pasta))
        return;
    QString arquivo;
    {
        // The inner block ends the busy state before the question below, so the user answers with
        // the normal cursor and buttons.
        Ocupado o(btnDownload, {btnAnexar, btnDownload, btnExcluirAnexo});
        arquivo = baixa(a, pasta);
    }
    if (!arquivo.isEmpty() && Avisos->SimNao(QStringLiteral("Download concluído! Deseja abrir o arquivo?")))
        office::abrirNoProgramaPadrao(arquivo);
}

void TAnexosProtocolo::ExcluiMarcados()
{
    const QList<TAnexo *> marcados = marcadosPara(QStringLiteral("Selecione os arquivos para exclusão."));
    if (marcados.isEmpty())
        return;
    if (!Avisos->SimNao(QStringLiteral("Deseja realmente excluir os anexos selecionados?")))
        return;
    {
        Ocupado o(btnExcluirAnexo, {btnAnexar, btnDownload, btnExcluirAnexo});
        for (TAnexo *a : marcados) {
            if (QTreeWidgetItem *item = itemDo(a))
                item->setText(0, QStringLiteral("Excluindo arquivo... Aguarde."));
            // Unlike in Anexar, the try is inside the loop: a failed deletion is reported and the
            // remaining ones still run.
            try {
                ExcluiAnexoProtocolo(m_servicos, *a);
            } catch (const std::exception &e) {
                Avisos->Erro(erro(e));
            }
        }
    }
    // Must wait until the loop is over, because it frees the objects that marcados points to.
    // Attachments that could not be deleted reappear under their names.
    MontaAnexos();
}
