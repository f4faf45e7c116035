/*
 * Shows the persons of one contract as a tickable list and hands back one answer for the ticked
 * rows through flAposentado and the result of Fecha(1). idContrato, and dtReferencia if wanted,
 * must be set before MontaAposentados, because the constructor reads neither. Each row carries the
 * person's id in the UserRole of column 0, and both PessoasMarcadas and AtualizaTelefone work from
 * that id. A double click starts the phone update, which writes to the database and then builds
 * the list again.
 */
#include "cashdesk/telas/frmNotificacaoAposentados.h"

#include "cashdesk/baixa/AvisosDaBaixa.h"
#include "core/Local.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmNotificacaoAposentados::TfrmNotificacaoAposentados(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmNotificacaoAposentados"), QStringLiteral("CLIENTE PRÓXIMO DE BENEFÍCIO"),
                            QSize(900, 480));
    // With Esc off and no close box in the title bar, the operator is led to one of the two answer
    // buttons.
    FechaComEsc = false;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    pnlTopo = Nomeado<QLabel>(this, "pnlTopo");
    QFont f = pnlTopo->font();
    f.setBold(true);
    pnlTopo->setFont(f);
    v->addWidget(pnlTopo);
    auto *info = Nomeado<QLabel>(this, "pnlInformacao",
                                 QStringLiteral("Se titular ou dependente tiver na idade de Aposentadoria(Urbana ou Rural) ou BPC:\n\n"
                                                "> Verifique se já recebe o Beneficio;\n\n"
                                                "> Se NÃO, encaminhe para a BRISKO ASSESSORIA"));
    info->setWordWrap(true);
    v->addWidget(info);
    v->addWidget(new QLabel(QStringLiteral("Clique duplo para atualizar o telefone"), this));

    lsvAposentados = Nomeado<QTreeWidget>(this, "lsvAposentados");
    lsvAposentados->setRootIsDecorated(false);
    lsvAposentados->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvAposentados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvAposentados->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Idade"), QStringLiteral("Tipo Possivel"),
                                     QStringLiteral("Relação Parentesco"), QStringLiteral("Profissão"), QStringLiteral("Telefone"),
                                     QStringLiteral("Nascimento")});
    lsvAposentados->setColumnWidth(0, 220);
    // Mouse events of an item view go to its viewport, so a filter on the tree itself would miss
    // the double click.
    lsvAposentados->viewport()->installEventFilter(this);
    v->addWidget(lsvAposentados, 1);

    chkTodos = Nomeado<QCheckBox>(this, "chkTodos", QStringLiteral("Marcar / Desmarcar Todos"));
    auto *h = new QHBoxLayout;
    h->addWidget(chkTodos);
    h->addStretch();
    btnAposentado = Nomeado<QPushButton>(this, "btnAposentado", QStringLiteral("Marcar Aposentado(s)"));
    btnNaoAposentado = Nomeado<QPushButton>(this, "btnNaoAposentado", QStringLiteral("Marcar NÃO Aposentado(s)"));
    // An auto-default button is pressed by Enter in a dialog, which could send an answer by
    // accident.
    btnAposentado->setAutoDefault(false);
    btnNaoAposentado->setAutoDefault(false);
    h->addWidget(btnAposentado);
    h->addWidget(btnNaoAposentado);
    v->addLayout(h);

    connect(chkTodos, &QCheckBox::toggled, this, [this](bool marcado) {
        for (int i = 0; i < lsvAposentados->topLevelItemCount(); ++i)
            lsvAposentados->topLevelItem(i)->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    });
    connect(btnAposentado, &QPushButton::clicked, this, [this] { Responde(true); });
    connect(btnNaoAposentado, &QPushButton::clicked, this, [this] { Responde(false); });
}

// The heading is read here, not in the constructor, because the caller sets idContrato after
// construction. The list is not loaded here; that takes a call to MontaAposentados.
void TfrmNotificacaoAposentados::FormShow()
{
    TfrmSimples::FormShow();
    pnlTopo->setText(cashdesk::CabecalhoDoContrato(idContrato));
    lsvAposentados->setFocus();
}

void TfrmNotificacaoAposentados::MontaAposentados()
{
    const QDate hoje = dtReferencia.isValid() ? dtReferencia : Local->Sessao().DataServidor().date();
    const QList<cashdesk::PessoaProximaDeBeneficio> pessoas = cashdesk::LePessoasProximasDeBeneficio(idContrato, hoje);
    // An empty result returns before clear(), so the rows already on show stay as they are.
    if (pessoas.isEmpty())
        return;
    lsvAposentados->clear();
    for (const cashdesk::PessoaProximaDeBeneficio &p : pessoas) {
        auto *item = new QTreeWidgetItem(lsvAposentados, {p.nmPessoa, QString::number(p.Idade), p.Tipo, p.Relacao,
                                                          p.nmProfissao, p.cdTelefones, p.dtNascimento});
        item->setData(0, Qt::UserRole, p.idPessoa);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A tree item draws a check box only once it holds a check state, so this line makes the
        // box appear. Rows start unticked after each rebuild.
        item->setCheckState(0, Qt::Unchecked);
    }
}

// Collects ids in list order: with rows 12, 40 and 7 and the first and last ticked, it returns 12,
// 7. With nothing ticked the result is empty, which Responde tests for.
QList<int> TfrmNotificacaoAposentados::PessoasMarcadas() const
{
    QList<int> r;
    for (int i = 0; i < lsvAposentados->topLevelItemCount(); ++i)
        if (lsvAposentados->topLevelItem(i)->checkState(0) == Qt::Checked)
            r << lsvAposentados->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    return r;
}

void TfrmNotificacaoAposentados::Responde(bool aposentado)
{
    // Stored before the check for ticked rows, so the value means an answer only once the dialog
    // has closed with 1.
    flAposentado = aposentado;
    if (PessoasMarcadas().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Nenhuma pessoa selecionada."));
        return;
    }
    Fecha(1);
}

void TfrmNotificacaoAposentados::AtualizaTelefone()
{
    QTreeWidgetItem *item = lsvAposentados->currentItem();
    // The current row can remain current without being selected, so both are tested before its
    // person is changed.
    if (!item || !item->isSelected()) {
        Local->MSG_OK(QStringLiteral("Selecione o Cliente que deseja alterar o Telefone"), true);
        return;
    }
    const int idPessoa = item->data(0, Qt::UserRole).toInt();
    QInputDialog dlg(this);
    dlg.setObjectName(QStringLiteral("dlgTelefones"));
    dlg.setWindowTitle(QStringLiteral("Atualização de Telefones"));
    dlg.setLabelText(QStringLiteral("Telefone(s): "));
    dlg.setTextValue(QString());
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The box opens blank, and an answer of spaces alone trims to nothing and leaves the stored
    // phones untouched.
    const QString telefones = dlg.textValue().trimmed();
    if (telefones.isEmpty())
        return;
    try {
        cashdesk::AtualizaTelefonesBPC(Local->Sessao(), idPessoa, telefones);
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("Erro ao atualizar telefone(s): ") + QString::fromUtf8(e.what()));
        return;
    }
    // Rebuilding deletes the old rows, so `item` must not be used after this call.
    MontaAposentados();
    Local->MSG_OK(QStringLiteral("Contato atualizado"));
}

bool TfrmNotificacaoAposentados::eventFilter(QObject *obj, QEvent *ev)
{
    // The pointer test covers events that arrive before the list exists. Returning true consumes
    // the double click, so the tree does not act on it as well.
    if (lsvAposentados && obj == lsvAposentados->viewport() && ev->type() == QEvent::MouseButtonDblClick) {
        AtualizaTelefone();
        return true;
    }
    return TfrmSimples::eventFilter(obj, ev);
}
