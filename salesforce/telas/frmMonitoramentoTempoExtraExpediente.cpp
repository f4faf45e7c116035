/*
 * Lists overtime requests by registration period, state and branch, and opens the attending dialog
 * for an open one. Showing the window fills the filters and lists the current month at once; the
 * update button checks the typed dates first. Both paths store the accepted period in m_inicio and
 * m_fim and then call CarregaLista, which reads the two combos itself. Each row carries its
 * request id and state as item data, and btnAtenderClick works from the row without going back to
 * the query.
 */
#include "salesforce/telas/frmMonitoramentoTempoExtraExpediente.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"
#include "salesforce/expediente/Expediente.h"
#include "salesforce/expediente/RelatoriosExpediente.h"
#include "salesforce/telas/frmAtendimentotempoExtraExpediente.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmMonitoramentoTempoExtraExpediente);

namespace {
// With the input mask, text() drops the blanks, so an untouched field reads "//" and gives an
// invalid date. An impossible day such as 31/02/2024 is invalid too, and the callers need no other
// test than isValid().
QDate DataDoCampo(const QLineEdit *e) { return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy")); }
}

TfrmMonitoramentoTempoExtraExpediente::TfrmMonitoramentoTempoExtraExpediente(QWidget *parent) : TfrmSimples(parent)
{
    // The window frees itself when closed, so it must be created with new, and a pointer kept to
    // it dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmMonitoramentoTempoExtraExpediente"),
                                   QStringLiteral("Monitoramento de Solicitações de Tempo Extra - Expediente"), QSize(900, 520));
    AplicaMetadados(this);
    auto *g = new QGroupBox(QStringLiteral("Filtros"), this);
    auto *h = new QHBoxLayout(g);
    auto *f = new QFormLayout;
    edtDataIni = Nomeado<QLineEdit>(g, "edtDataIni");
    edtDataFim = Nomeado<QLineEdit>(g, "edtDataFim");
    for (QLineEdit *e : {edtDataIni, edtDataFim}) {
        e->setInputMask(QStringLiteral("99/99/9999;_"));
        e->setMaximumWidth(100);
    }
    auto *datas = new QHBoxLayout;
    datas->addWidget(edtDataIni);
    datas->addWidget(new QLabel(QStringLiteral("Até"), g));
    datas->addWidget(edtDataFim);
    f->addRow(QStringLiteral("Data da Solicitação (Obrigatório):"), datas);
    cbbStatus = Nomeado<QComboBox>(g, "cbbStatus");
    f->addRow(QStringLiteral("Status:"), cbbStatus);
    cbbFilial = Nomeado<QComboBox>(g, "cbbFilial");
    cbbFilial->setMinimumWidth(280);
    f->addRow(QStringLiteral("Somente solicitações da Filial:"), cbbFilial);
    h->addLayout(f);
    btnAtualizar = Nomeado<QPushButton>(g, "btnAtualizar", QStringLiteral("Atualizar Lista"));
    h->addWidget(btnAtualizar, 0, Qt::AlignBottom);
    h->addStretch(1);
    v->addWidget(g);
    LSV = ui::NovaListaDeLinhas(this,
                                {QStringLiteral("Solicitação"), QStringLiteral("Fim Expediente(HH:MM)"), QStringLiteral("Funcionário"),
                                 QStringLiteral("Filial"), QStringLiteral("Justificativa")},
                                {130, 130, 220, 160, 300});
    LSV->setObjectName(QStringLiteral("LSV"));
    LSV->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    v->addWidget(LSV, 1);
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    btnAtender = Nomeado<QPushButton>(this, "btnAtender", QStringLiteral("Atender"));
    b->addWidget(btnAtender);
    v->addLayout(b);
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAtualizarClick(); }); });
    connect(btnAtender, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAtenderClick(); }); });
}

void TfrmMonitoramentoTempoExtraExpediente::FormShow()
{
    TfrmSimples::FormShow();
    // The default period comes from the server's date: the one already held in Local when valid,
    // else the result of DataServidor(). On 17/03/2024 the fields get 01/03/2024 and 17/03/2024.
    const QDate hoje = (Local->dtServidor.isValid() ? Local->dtServidor : Local->DataServidor()).date();
    edtDataIni->setText(QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
    edtDataFim->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    // The visibility condition goes into the text through arg(), while the user id travels as the
    // bound parameter "usuario". The extra entry stands for no branch filter.
    ui::MontaCbbNaChave(cbbFilial,
                        QStringLiteral("select F.idFilial, F.nmFilial from tbgFilial F where %1 order by F.nmFilial")
                            .arg(expediente::FilialVisivel(QStringLiteral("F.idFilial"))),
                        QStringLiteral("idFilial"), QStringLiteral("nmFilial"), QStringLiteral("--TODAS AS FILIAIS"), 0,
                        {{QStringLiteral("usuario"), Local->idUsuario}});
    ui::MontaCbbNaChave(cbbStatus, QStringLiteral("select idStatus, nmStatus from tbgStatusSolicitacaoHoraExtra order by nmStatus"),
                        QStringLiteral("idStatus"), QStringLiteral("nmStatus"), QString(), 0);
    // With no states in the table the combo stays empty and there is no index to select.
    if (cbbStatus->count() > 0)
        cbbStatus->setCurrentIndex(0);
    // The month's requests are listed at once, as "Atualizar Lista" lists them.
    m_inicio = QDate(hoje.year(), hoje.month(), 1);
    // CarregaLista reads the members and not the date fields, so both must be set before the call
    // or the first listing would run with null dates.
    m_fim = hoje;
    CarregaLista();
}

// Both dates are parsed before either member is written. A bad final date therefore leaves the
// previous period and the listed rows as they were.
void TfrmMonitoramentoTempoExtraExpediente::btnAtualizarClick()
{
    const QDate ini = DataDoCampo(edtDataIni);
    if (!ini.isValid()) {
        Local->MSG_OK(QStringLiteral("A data inicial é inválida!"), true);
        edtDataIni->setFocus();
        return;
    }
    const QDate fim = DataDoCampo(edtDataFim);
    if (!fim.isValid()) {
        Local->MSG_OK(QStringLiteral("A data final é inválida!"), true);
        edtDataFim->setFocus();
        return;
    }
    m_inicio = ini;
    m_fim = fim;
    CarregaLista();
}

// Reloads with the last accepted period but with the combos as they stand now. After attending a
// request, dates typed without pressing the update button are thus ignored, while a changed state
// or branch takes effect.
void TfrmMonitoramentoTempoExtraExpediente::CarregaLista()
{
    db::Query q;
    // The query is opened before the list is cleared, so an exception here leaves the old rows on
    // screen.
    expediente::AbreMonitor(q, Local->idUsuario, m_inicio, m_fim, ui::CbbChave(cbbStatus), ui::CbbChaveEscolhida(cbbFilial));
    LSV->clear();
    // Column 4 shows the justification. The state goes there under Qt::UserRole, which is separate
    // from the display text, so the two do not disturb each other.
    nnColStatus = 4;
    for (q.first(); !q.eof(); q.next()) {
        const int status = q.fieldByName(QStringLiteral("idStatus")).asInteger();
        auto *it = new QTreeWidgetItem(LSV, {q.fieldByName(QStringLiteral("dtRegistro")).asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                                             q.fieldByName(QStringLiteral("tempoSolicitado")).asDateTime().toString(QStringLiteral("HH:mm")),
                                             q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed(),
                                             q.fieldByName(QStringLiteral("nmFilial")).asString().trimmed(),
                                             q.fieldByName(QStringLiteral("dsJustificativa")).asString()});
        it->setTextAlignment(1, Qt::AlignCenter);
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idSolicitacao")).asInteger());
        // The state travels with the row (no column shows it).
        it->setData(nnColStatus, Qt::UserRole, status);
        // States 1 and 3 have their own icons and any other value falls to the cancel icon; state
        // 2, for example, shows as cancelled.
        const QStyle::StandardPixmap icone = status == 1 ? QStyle::SP_MessageBoxInformation
                                             : status == 3 ? QStyle::SP_DialogApplyButton
                                                           : QStyle::SP_DialogCancelButton;
        it->setIcon(0, style()->standardIcon(icone));
    }
}

void TfrmMonitoramentoTempoExtraExpediente::btnAtenderClick()
{
    QTreeWidgetItem *it = LSV->currentItem();
    // In Qt an item can be current without being selected, so both are tested; an empty list gives
    // a null current item.
    if (!it || !it->isSelected()) {
        Local->MSG_OK(QStringLiteral("Selecione uma Solicitação pra Atender!"));
        LSV->setFocus();
        return;
    }
    // State 1 is the one that may be attended. The value is that of the last load, not a fresh
    // read from the server.
    if (it->data(nnColStatus, Qt::UserRole).toInt() != 1) {
        Local->MSG_OK(QStringLiteral("Somente Solicitações Aberta podem ser Atendida!"));
        LSV->setFocus();
        return;
    }
    TfrmAtendimentotempoExtraExpediente dlg(this);
    // The dialog gets its data before exec(). The text indexes 2, 1 and 4 follow the column order
    // set in the constructor and must change with it.
    dlg.idSOlicitacao = it->data(0, Qt::UserRole).toInt();
    dlg.edtFuncionario->setText(it->text(2));
    dlg.edtTempoSolicitado->setText(it->text(1));
    dlg.mmoJustificativa->setPlainText(it->text(4));
    // Reloading destroys the row items, so "it" must not be used after this call.
    if (dlg.exec() == QDialog::Accepted)
        CarregaLista();
}
