/*
 * Gathers the data of one status change of a contract and manages the attached files of a
 * cancellation. FormShow loads the reasons and recorded files that flCancelamento calls for, so
 * the caller has to set that field and ChaveId before showing the dialog. The attachment rows are
 * the shared state: each holds a storage name and a database id, with 0 for a file sent in this
 * session. Sending and removing act on storage at once, before saving, so FormClose takes the new
 * files back unless btnGravarClick has set m_gravado. ArquivoEmProcesso blocks the buttons'
 * handlers and the closing while a file is handled.
 */
#include "contracts/status/frmAlteraStatusDoContrato.h"
#include "contracts/contrato/OperacoesContrato.h"
#include "contracts/contrato/ArquivosContrato.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/db/Connection.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/LinhaDeBotoes.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char *const kMsgArquivoOcupado = "O sistema está processando arquivos em anexo. Por favor aguarde.";
enum { colAnexoNome = 0, colAnexoTamanho = 1 };
// Both roles sit on the name column. The visible text is the display name, so the storage name and
// the row id need their own places.
enum { papelAnexoArquivo = Qt::UserRole, papelAnexoId = Qt::UserRole + 1 };

} // namespace

// Builds the widgets and reads no data. What to load depends on fields the caller sets after
// construction, so that work waits for FormShow.
TfrmAlteraStatusDoContrato::TfrmAlteraStatusDoContrato(QWidget *parent) : TfrmSimples(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *raiz = IniciaDialogo(QStringLiteral("frmAlteraStatusDoContrato"), QStringLiteral("Alterar Status do Contrato"), {520, 520});
    LblTitulo = new QLabel(QStringLiteral("Cancelamento de Contrato"), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont f = LblTitulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    LblTitulo->setFont(f);
    raiz->addWidget(LblTitulo);

    auto *cab = new QFormLayout;
    lblData = new QLabel(this);
    lblData->setObjectName(QStringLiteral("lblData"));
    lblUsuario = new QLabel(this);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    cab->addRow(QStringLiteral("Data:"), lblData);
    cab->addRow(QStringLiteral("Usuário:"), lblUsuario);
    raiz->addLayout(cab);

    pnlMotivo = new QWidget(this);
    pnlMotivo->setObjectName(QStringLiteral("pnlMotivo"));
    auto *lm = new QVBoxLayout(pnlMotivo);
    lm->setContentsMargins(0, 0, 0, 0);
    lblMotivoCancelamento = new QLabel(QStringLiteral("Motivo de Cancelamento:"), pnlMotivo);
    lblMotivoCancelamento->setObjectName(QStringLiteral("lblMotivoCancelamento"));
    CmbMotivoCancelamento = new QComboBox(pnlMotivo);
    CmbMotivoCancelamento->setObjectName(QStringLiteral("CmbMotivoCancelamento"));
    lm->addWidget(lblMotivoCancelamento);
    auto *linhaMotivo = new QHBoxLayout;
    linhaMotivo->addWidget(new QLabel(QStringLiteral("Motivo:"), pnlMotivo));
    linhaMotivo->addWidget(CmbMotivoCancelamento, 1);
    lm->addLayout(linhaMotivo);
    raiz->addWidget(pnlMotivo);

    raiz->addWidget(new QLabel(QStringLiteral("Observações:"), this));
    mmoDescricao = new QPlainTextEdit(this);
    mmoDescricao->setObjectName(QStringLiteral("mmoDescricao"));
    raiz->addWidget(mmoDescricao, 1);

    pnlAnexos = new QGroupBox(QStringLiteral("Anexos"), this);
    pnlAnexos->setObjectName(QStringLiteral("pnlAnexos"));
    auto *la = new QVBoxLayout(pnlAnexos);
    // The addresses of btnAnexar and btnExcluir go in with their handlers, so the two members are
    // usable only once this row exists. ocupado needs both.
    auto *botoes = new TLinhaDeBotoes(pnlAnexos, {{QStringLiteral("btnAnexar"), QStringLiteral("Anexar"), 0, &btnAnexar,
                                                   [this] { btnAnexarClick(); }},
                                                  {QStringLiteral("btnExcluir"), QStringLiteral("Excluir"), 0, &btnExcluir,
                                                   [this] { btnExcluirClick(); }}});
    botoes->addStretch();
    la->addLayout(botoes);
    lsvAnexos = new QTreeWidget(pnlAnexos);
    lsvAnexos->setObjectName(QStringLiteral("lsvAnexos"));
    lsvAnexos->setRootIsDecorated(false);
    lsvAnexos->setHeaderLabels({QStringLiteral("Nome do arquivo"), QStringLiteral("Tamanho")});
    lsvAnexos->header()->resizeSection(colAnexoNome, 360);
    la->addWidget(lsvAnexos);
    raiz->addWidget(pnlAnexos, 1);

    // Cancelar goes through reject and leaves m_gravado false, which FormClose takes as a change
    // that was given up.
    auto *rodape = new TLinhaDeBotoes(this, {{QStringLiteral("btnGravar"), QStringLiteral("&Gravar"), 0, &btnGravar,
                                              [this] { btnGravarClick(); }},
                                             {QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"), 0, &btnCancelar,
                                              [this] { reject(); }}});
    // The stretch at position 0 pushes the two buttons to the right edge.
    rodape->insertStretch(0);
    raiz->addLayout(rodape);

    // Kept in a replaceable function, so a caller can supply the path without the file dialog.
    // getOpenFileName returns an empty string when the user cancels.
    EscolheArquivo = [this] {
        return QFileDialog::getOpenFileName(
            this, QString(), QString(),
            QStringLiteral("Arquivos PDF (*.pdf);;Arquivos Word (*.doc *.docx);;Arquivos de imagem (*.jpg *.png *.jpeg)"));
    };
}

// Mode 0 shows neither panel, modes 2 and 3 show the reasons without files, and mode 1 shows both.
void TfrmAlteraStatusDoContrato::FormShow()
{
    TfrmSimples::FormShow();
    ArquivoEmProcesso = false;
    // The text is set once per showing and does not advance while the dialog stays open.
    lblData->setText(Local->DataServidor().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    lblUsuario->setText(Local->nmLogin.toUpper() + QStringLiteral(" - ") + Local->Nome);
    // Only a cancellation keeps files: the callers record them with the cancellation event alone.
    pnlMotivo->setVisible(flCancelamento != 0);
    pnlAnexos->setVisible(flCancelamento == 1);
    // In mode 0 the combo stays unfilled, which is why btnGravarClick does not read a reason from
    // it in that mode.
    if (flCancelamento != 0)
        montaMotivos();
    if (flCancelamento == 1)
        montaAnexosGravados();
}

// Reason 1 is left out for every user. Reasons 14 and 20 are left out as well unless the user
// holds the permission for restricted reasons.
void TfrmAlteraStatusDoContrato::montaMotivos()
{
    QString sql = QStringLiteral("select idMotivoCancelamento, nmMotivoCancelamento from tbgMotivoCancelamento"
                                 " where idMotivoCancelamento <> 1");
    if (!Local->TemPermissao(op::MotivosCancelamentoRestritos))
        sql += QStringLiteral(" and idMotivoCancelamento not in (14, 20)");
    db::Query q;
    q.setSQL(sql + QStringLiteral(" order by nmMotivoCancelamento"));
    ui::MontaCbb(QString(), QStringLiteral("idMotivoCancelamento"), QStringLiteral("nmMotivoCancelamento"),
                 CmbMotivoCancelamento, &q, true);
}

// Lists the files of the whole contract, not of a single event. Clearing first keeps a second
// showing from listing the same rows twice.
void TfrmAlteraStatusDoContrato::montaAnexosGravados()
{
    lsvAnexos->clear();
    db::Query q;
    q.setSQL(QStringLiteral("select idArquivoEvento, trim(nmArquivo) as nmArquivo, dsTamanho from cntArquivoEvento"
                            " where idContrato = :id order by idArquivoEvento"));
    q.bind(QStringLiteral("id"), ChaveId);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        // The query reads one name per file, so it serves as both display and storage name. A file
        // sent in this session may have two different ones.
        const QString nome = q.fieldByName(QStringLiteral("nmArquivo")).asString();
        adicionaLinha({nome, nome, q.fieldByName(QStringLiteral("dsTamanho")).asString(),
                       q.fieldByName(QStringLiteral("idArquivoEvento")).asInteger()});
    }
}

// The list owns the new item. linha reads the same columns and roles back, so the two methods have
// to change together.
void TfrmAlteraStatusDoContrato::adicionaLinha(const Anexo &a)
{
    auto *it = new QTreeWidgetItem(lsvAnexos, {a.nmExibido, a.dsTamanho});
    it->setData(colAnexoNome, papelAnexoArquivo, a.nmArquivo);
    it->setData(colAnexoNome, papelAnexoId, a.idArquivoEvento);
}

// The index must be that of an existing row: topLevelItem returns null outside the range, and the
// result is used unchecked.
TfrmAlteraStatusDoContrato::Anexo TfrmAlteraStatusDoContrato::linha(int i) const
{
    const QTreeWidgetItem *it = lsvAnexos->topLevelItem(i);
    return {it->text(colAnexoNome), it->data(colAnexoNome, papelAnexoArquivo).toString(), it->text(colAnexoTamanho),
            it->data(colAnexoNome, papelAnexoId).toInt()};
}

// The widget is the only record of the attachments, so the result is a fresh copy in display
// order.
QList<TfrmAlteraStatusDoContrato::Anexo> TfrmAlteraStatusDoContrato::Anexos() const
{
    QList<Anexo> r;
    for (int i = 0; i < lsvAnexos->topLevelItemCount(); ++i)
        r << linha(i);
    return r;
}

// Rows with ids 12, 0 and 0 give the last two: 12 already has a database row, the others do not.
QList<TfrmAlteraStatusDoContrato::Anexo> TfrmAlteraStatusDoContrato::AnexosNovos() const
{
    QList<Anexo> r;
    for (const Anexo &a : Anexos())
        if (a.idArquivoEvento == 0)
            r << a;
    return r;
}

// Returns the text as typed. The trimming in btnGravarClick serves its emptiness check alone.
QString TfrmAlteraStatusDoContrato::Descricao() const
{
    return mmoDescricao->toPlainText();
}

// True means that the user has been told and the calling slot must return without doing anything.
bool TfrmAlteraStatusDoContrato::recusaSeOcupado()
{
    if (!ArquivoEmProcesso)
        return false;
    Local->MSG_OK(QString::fromUtf8(kMsgArquivoOcupado), true);
    return true;
}

// Each call with true needs one with false. Qt stacks override cursors, so a missing second call
// would leave the wait cursor on and both buttons disabled. The caption is restored by comparing
// with btnAnexar, so the same button must be passed both times.
void TfrmAlteraStatusDoContrato::ocupado(QPushButton *botao, bool sim)
{
    static const QString kAguarde = QStringLiteral("Aguarde...");
    ArquivoEmProcesso = sim;
    botao->setText(sim ? kAguarde : (botao == btnAnexar ? QStringLiteral("Anexar") : QStringLiteral("Excluir")));
    btnAnexar->setEnabled(!sim);
    btnExcluir->setEnabled(!sim);
    if (sim)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TfrmAlteraStatusDoContrato::btnGravarClick()
{
    if (recusaSeOcupado())
        return;
    // An observation made of blanks counts as empty.
    if (mmoDescricao->toPlainText().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Você deve digitar o motivo da alteração."));
        mmoDescricao->setFocus();
        return;
    }
    // A cancellation needs at least one row, recorded or new, unless reason 13 is chosen. With an
    // empty list, reason 13 passes and reason 5 is refused.
    if (flCancelamento == 1 && lsvAnexos->topLevelItemCount() == 0 && ui::CbbChave(CmbMotivoCancelamento) != 13) {
        Local->MSG_OK(QStringLiteral("Você deve anexar o protocolo de cancelamento."));
        return;
    }
    if (flCancelamento != 0)
        idMotivoCancelamento = ui::CbbChave(CmbMotivoCancelamento);
    // Has to come before Fecha, because FormClose would otherwise delete the files just sent.
    m_gravado = true;
    Fecha(1);
}

void TfrmAlteraStatusDoContrato::btnAnexarClick()
{
    if (recusaSeOcupado())
        return;
    // Calling an empty std::function throws, so an unset EscolheArquivo is treated like a
    // cancelled choice.
    const QString caminho = EscolheArquivo ? EscolheArquivo() : QString();
    if (caminho.isEmpty())
        return;
    ocupado(btnAnexar, true);
    contrato::ArquivoEnviado enviado;
    bool ok = false;
    // An exception is turned into the same false result as a refused upload, so the busy state is
    // undone and one message covers both.
    try {
        ok = contrato::EnviaArquivoContrato(Local->Armazenamento(), contrato::PastaProtocoloCancelamento(), caminho,
                                            enviado);
    } catch (const std::exception &) {
        ok = false;
    }
    ocupado(btnAnexar, false);
    if (!ok) {
        Local->MSG_OK(QStringLiteral("Falha ao anexar o arquivo \"%1\"!").arg(caminho), true);
        return;
    }
    // The row is added after a successful upload, so a failed one leaves no trace in the list. Id
    // 0 marks it as not yet recorded.
    adicionaLinha({enviado.nmExibido, enviado.nmArquivo, enviado.dsTamanho, 0});
}

void TfrmAlteraStatusDoContrato::btnExcluirClick()
{
    if (recusaSeOcupado())
        return;
    QTreeWidgetItem *it = lsvAnexos->currentItem();
    // In Qt the current item can be unselected, so both conditions are needed before a row counts
    // as chosen.
    if (!it || !it->isSelected()) {
        Local->MSG_OK(QStringLiteral("Selecione o anexo que deseja excluir!"));
        lsvAnexos->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir o anexo selecionado?")) != mrYes)
        return;
    const Anexo a = linha(lsvAnexos->indexOfTopLevelItem(it));
    ocupado(btnExcluir, true);
    QString erro;
    try {
        // A recorded file leaves storage and its row together.
        TAcao::Executa([&](TAcao &acao) {
            // A file sent in this session has no database row, so there is just the stored file to
            // remove.
            if (a.idArquivoEvento > 0)
                acao.proc(QStringLiteral("SPDcntArquivoEvento"),
                       {{QStringLiteral("idArquivoEvento"), a.idArquivoEvento},
                        {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            // Storage comes second, so an exception from the procedure leaves the file untouched.
            // Throwing on a refusal makes the whole action fail and keeps the list row.
            if (!contrato::ExcluiArquivoContrato(Local->Armazenamento(), contrato::PastaProtocoloCancelamento(),
                                                 a.nmArquivo))
                throw std::runtime_error("o armazenamento recusou a exclusão do arquivo.");
        });
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    ocupado(btnExcluir, false);
    if (!erro.isEmpty()) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + erro, true);
        return;
    }
    // Deleting the item also takes it out of the list. It comes last, so a failed removal still
    // shows the attachment.
    delete it;
}

void TfrmAlteraStatusDoContrato::FormClose(TCloseAction &Action)
{
    TfrmSimples::FormClose(Action);
    if (ArquivoEmProcesso) {
        // Keeps the dialog open during a file operation. It is set after the base call so that it
        // has the last word.
        Action = caNone;
        return;
    }
    // Files sent here belong to a change that was given up: they leave storage again.
    if (!m_gravado) {
        // AnexosNovos leaves recorded files out, so those stay in storage. The catch inside the
        // loop lets the remaining files be removed when one fails.
        for (const Anexo &a : AnexosNovos()) {
            try {
                contrato::ExcluiArquivoContrato(Local->Armazenamento(), contrato::PastaProtocoloCancelamento(),
                                                a.nmArquivo);
            } catch (const std::exception &) {
            }
        }
        // After this, a caller that asks for AnexosNovos gets nothing, and another close has no
        // files to delete again.
        lsvAnexos->clear();
    }
}
