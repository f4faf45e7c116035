/*
 * Lists the user's concluded or rejected protocols and collects his answers. MontaProtocolos fills
 * the list and hides ids in its items; selecting a row loads its history and decides which buttons
 * are on. The button handlers go through responde, which shares the asking and error handling, and
 * rebuild the list after a success, as an answer can change or remove the row. FormShow does not
 * load the list, so MontaProtocolos has to be called separately. Closing the window records the
 * conclusions seen.
 */
#include "admin/protocolos/frmProtocolosConcluidosOuRejeitados.h"
#include "admin/protocolos/HistoricoProtocolo.h"
#include "admin/protocolos/Protocolos.h"
#include "admin/protocolos/frmCadProtocolo.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/Listas.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/Telas.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmProtocolosConcluidosOuRejeitados);

TfrmProtocolosConcluidosOuRejeitados::TfrmProtocolosConcluidosOuRejeitados(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmProtocolosConcluidosOuRejeitados"));
    setWindowTitle(QStringLiteral("Protocolos Concluídos ou Rejeitados"));
    FechaComEsc = true;
    resize(720, 560);
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Protocolos Concluídos ou Rejeitados"), this);
    titulo->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    v->addWidget(titulo);
    v->addWidget(new QLabel(QStringLiteral("Os protocolos concluídos devem ser aprovados ou reprovados."), this));
    v->addWidget(new QLabel(QStringLiteral("Os protocolos rejeitados devem ser marcados como lidos."), this));
    v->addWidget(new QLabel(
        QStringLiteral("Selecione para ver o histórico ou dê um CLIQUE DUPLO para abrir no Cadastro de Protocolos:"), this));
    lsvProtocolo = ui::NovaListaDeLinhas(this, {QStringLiteral("Numero"), QStringLiteral("Data"), QStringLiteral("Titulo"),
                                                QStringLiteral("Status")}, {70, 100, 400, 80});
    v->addWidget(lsvProtocolo, 1);
    v->addWidget(new QLabel(QStringLiteral("Histórico do protocolo selecionado:"), this));
    lsvHistorico = ui::NovaListaDeLinhas(this, {QStringLiteral("Data"), QStringLiteral("Descrição"), QStringLiteral("Usuário"),
                                                QStringLiteral("Nº Equip")}, {100, 340, 150, 60});
    v->addWidget(lsvHistorico, 1);
    auto *h = new TLinhaDeBotoes(this, {{QStringLiteral("btnMarcarComoLido"), QStringLiteral("Marcar como Lido")},
                                        {QStringLiteral("btnAprovar"), QStringLiteral("Aprovar")},
                                        {QStringLiteral("btnReprovar"), QStringLiteral("Reprovar")}});
    h->insertStretch(0);
    btnMarcarComoLido = (*h)[0];
    btnAprovar = (*h)[1];
    btnReprovar = (*h)[2];
    // Nothing is selected yet; lsvProtocoloSelectItem turns them on according to the row.
    for (QPushButton *b : {btnMarcarComoLido, btnAprovar, btnReprovar})
        b->setEnabled(false);
    v->addLayout(h);
    connect(lsvProtocolo, &QTreeWidget::itemSelectionChanged, this,
            &TfrmProtocolosConcluidosOuRejeitados::lsvProtocoloSelectItem);
    connect(lsvProtocolo, &QTreeWidget::itemDoubleClicked, this,
            &TfrmProtocolosConcluidosOuRejeitados::lsvProtocoloDblClick);
    connect(btnAprovar, &QPushButton::clicked, this, &TfrmProtocolosConcluidosOuRejeitados::btnAprovarClick);
    connect(btnReprovar, &QPushButton::clicked, this, &TfrmProtocolosConcluidosOuRejeitados::btnReprovarClick);
    connect(btnMarcarComoLido, &QPushButton::clicked, this, &TfrmProtocolosConcluidosOuRejeitados::btnMarcarComoLidoClick);
    // Held in a replaceable function, so the reason can also come from elsewhere than this dialog.
    // ok is false on cancel, which tells it apart from an empty text.
    PedeMotivo = [this](QString &motivo) {
        bool ok = false;
        motivo = QInputDialog::getText(this, QStringLiteral("Reprovar protocolo"),
                                       QStringLiteral("Digite o motivo da sua reprovação: "), QLineEdit::Normal,
                                       QString(), &ok);
        return ok;
    };
}

int TfrmProtocolosConcluidosOuRejeitados::MontaProtocolos()
{
    AbreProtocolosConcluidosOuRejeitados(qryProtocolo, Local->idUsuario);
    // Painting is held while the rows are replaced, which avoids flicker; it must be switched on
    // again below, or the list stays frozen.
    lsvProtocolo->setUpdatesEnabled(false);
    lsvProtocolo->clear();
    for (qryProtocolo.first(); !qryProtocolo.eof(); qryProtocolo.next()) {
        auto *item = new QTreeWidgetItem(lsvProtocolo);
        // Each item keeps three ids under Qt::UserRole: the protocol in column 0, the request
        // status in column 1 and the production status in column 2. selecionado,
        // lsvProtocoloSelectItem and RegistraConclusoesVistas rely on this layout, so the columns
        // can't be moved here alone.
        item->setData(0, Qt::UserRole, qryProtocolo.fieldByName(QStringLiteral("idProtocolo")).asInteger());
        item->setText(0, qryProtocolo.fieldByName(QStringLiteral("nnProtocolo")).asString());
        item->setText(1, qryProtocolo.fieldByName(QStringLiteral("dtProtocolo")).asDateTime().toString(
                             QStringLiteral("dd/MM/yyyy HH:mm")));
        item->setData(1, Qt::UserRole, qryProtocolo.fieldByName(QStringLiteral("idStatusSolicitacao")).asInteger());
        item->setText(2, qryProtocolo.fieldByName(QStringLiteral("dsTitulo")).asString().trimmed());
        item->setData(2, Qt::UserRole, qryProtocolo.fieldByName(QStringLiteral("idStatusProducao")).asInteger());
        item->setText(3, qryProtocolo.fieldByName(QStringLiteral("nmStatusSolicitacao")).asString().trimmed());
    }
    lsvProtocolo->setUpdatesEnabled(true);
    // Called by hand so the history and the buttons match the new list, where no row is selected.
    lsvProtocoloSelectItem();
    return qryProtocolo.recordCount();
}

void TfrmProtocolosConcluidosOuRejeitados::MontaHistorico() { MontaHistoricoProtocolo(lsvHistorico, selecionado()); }

// Gives 0 when nothing is selected, which responde and lsvProtocoloDblClick test as id <= 0.
int TfrmProtocolosConcluidosOuRejeitados::selecionado() const
{
    const QList<QTreeWidgetItem *> s = lsvProtocolo->selectedItems();
    return s.isEmpty() ? 0 : s.first()->data(0, Qt::UserRole).toInt();
}

QString TfrmProtocolosConcluidosOuRejeitados::numeroSelecionado() const
{
    const QList<QTreeWidgetItem *> s = lsvProtocolo->selectedItems();
    return s.isEmpty() ? QString() : s.first()->text(0);
}

void TfrmProtocolosConcluidosOuRejeitados::lsvProtocoloSelectItem()
{
    const QList<QTreeWidgetItem *> s = lsvProtocolo->selectedItems();
    if (s.isEmpty()) {
        lsvHistorico->clear();
        for (QPushButton *b : {btnMarcarComoLido, btnAprovar, btnReprovar})
            b->setEnabled(false);
        return;
    }
    MontaHistorico();
    // The two tests read different columns and are independent. Request status 3 allows marking as
    // read; production status 6 allows approving or reproving. A row with 3 and 5 gets the first
    // button alone, one with 2 and 6 the other two.
    btnMarcarComoLido->setEnabled(s.first()->data(1, Qt::UserRole).toInt() == 3);
    const bool concluido = s.first()->data(2, Qt::UserRole).toInt() == 6;
    btnAprovar->setEnabled(concluido);
    btnReprovar->setEnabled(concluido);
}

// Runs one answer on the selected protocol: checks the selection, asks for confirmation, then
// calls acao with the id. True means acao ran and returned true, so callers show their message and
// reload after a success. No selection, a refusal, a false from acao or a std::exception gives
// false; the false from acao is silent, the exception is shown.
bool TfrmProtocolosConcluidosOuRejeitados::responde(const QString &semSelecao, const QString &pergunta,
                                                    const std::function<bool(int)> &acao)
{
    const int id = selecionado();
    if (id <= 0) {
        Local->MSG_OK(semSelecao, true);
        lsvProtocolo->setFocus();
        return false;
    }
    if (Local->MSG_SIM_NAO(pergunta) != mrYes)
        return false;
    try {
        if (!acao(id))
            return false;
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
        return false;
    }
    return true;
}

void TfrmProtocolosConcluidosOuRejeitados::btnAprovarClick()
{
    // Read before the list is rebuilt, because MontaProtocolos drops the selection the number
    // comes from.
    const QString numero = numeroSelecionado();
    if (!responde(QStringLiteral("Selecione um protocolo para aprovar."), QStringLiteral("Deseja aprovar o protocolo?"),
                  [](int id) { AprovaProtocolo(*Local, id); return true; }))
        return;
    Local->MSG_OK(QStringLiteral("O protocolo nº ") + numero + QStringLiteral(" foi aprovado por você!"));
    MontaProtocolos();
}

void TfrmProtocolosConcluidosOuRejeitados::btnReprovarClick()
{
    const QString numero = numeroSelecionado();
    if (!responde(QStringLiteral("Selecione um protocolo para reprovar."), QStringLiteral("Deseja reprovar o protocolo?"),
                  [this](int id) {
                      // The reason is asked inside the action, so it comes after the confirmation.
                      // Cancelling returns false and ReprovaProtocolo isn't called.
                      QString motivo;
                      if (!PedeMotivo(motivo))
                          return false;
                      ReprovaProtocolo(*Local, id, motivo);
                      return true;
                  }))
        return;
    Local->MSG_OK(QStringLiteral("O protocolo nº ") + numero + QStringLiteral(" foi reprovado por você!"));
    MontaProtocolos();
}

void TfrmProtocolosConcluidosOuRejeitados::btnMarcarComoLidoClick()
{
    // There is no success message here; the rebuilt list is the answer.
    if (responde(QStringLiteral("Selecione um protocolo rejeitado para Marcar como Lido."),
                 QStringLiteral("Deseja marcar este protocolo rejeitado como Lido?"),
                 [](int id) { MarcaRejeicaoLida(id); return true; }))
        MontaProtocolos();
}

void TfrmProtocolosConcluidosOuRejeitados::lsvProtocoloDblClick()
{
    const int id = selecionado();
    if (id <= 0)
        return;
    // The key and Consulta are set before the window is shown, since they make MontaQry narrow its
    // query to this protocol.
    TfrmCadProtocolo frm;
    frm.ChaveID = id;
    frm.Consulta = true;
    ExibeModal(&frm);
}

void TfrmProtocolosConcluidosOuRejeitados::RegistraConclusoesVistas()
{
    for (int i = 0; i < lsvProtocolo->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvProtocolo->topLevelItem(i);
        // Production status 11 is recorded as seen by this user whether or not the row was ever
        // selected. Such a row can't be approved or reproved here, as those buttons need 6.
        if (item->data(2, Qt::UserRole).toInt() == 11)
            RegistraConclusaoVista(item->data(0, Qt::UserRole).toInt(), Local->idUsuario);
    }
}

void TfrmProtocolosConcluidosOuRejeitados::FormShow()
{
    TfrmSimples::FormShow();
    lsvProtocolo->setFocus();
}

void TfrmProtocolosConcluidosOuRejeitados::FormClose(TCloseAction &Action)
{
    // Works from the rows still in the list, so it runs before the inherited close.
    RegistraConclusoesVistas();
    TfrmSimples::FormClose(Action);
}
