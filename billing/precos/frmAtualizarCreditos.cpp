/*
 * Shows the credits of active services by service-order type and shifts the ticked ones a
 * generation forward. MontaLista stores each row's key in its first column; btnAtualizarClick
 * gathers the keys of the ticked rows, asks for confirmation, passes them to
 * billing::AtualizaCreditos and reloads the list. The constructor only builds the widgets, and
 * data is first read in FormShow.
 */
#include "billing/precos/frmAtualizarCreditos.h"
#include "billing/precos/PrecosServicos.h"
#include "billing/precos/TabelaDePrecos.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmAtualizarCreditos);

TfrmAtualizarCreditos::TfrmAtualizarCreditos(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmAtualizarCreditos"));
    setWindowTitle(QStringLiteral("Atualiza Créditos"));
    AplicaMetadados(this);
    resize(820, 520);
    FechaComEsc = true;
    auto *v = new QVBoxLayout(this);
    chbMarcaDesmarcaTodos = new QCheckBox(QStringLiteral("Marca/desmarca todos"), this);
    lsvServicos = new QTreeWidget(this);
    lsvServicos->setObjectName(QStringLiteral("lsvServicos"));
    lsvServicos->setRootIsDecorated(false);
    // MontaLista fills these columns by number, so a change of order here must be made there too.
    lsvServicos->setHeaderLabels({QStringLiteral("Serviço"), QStringLiteral("Tipo de OS"), QStringLiteral("Crédito Antigo"),
                                  QStringLiteral("Crédito Atual"), QStringLiteral("Crédito Novo")});
    lsvServicos->setColumnWidth(0, 300);
    btnAtualizar = new QPushButton(QStringLiteral("Atualizar"), this);
    v->addWidget(chbMarcaDesmarcaTodos);
    v->addWidget(lsvServicos);
    v->addWidget(btnAtualizar, 0, Qt::AlignRight);
    // clicked fires on user action, not when code calls setChecked.
    connect(chbMarcaDesmarcaTodos, &QCheckBox::clicked, this, [this] { chbMarcaDesmarcaTodosClick(); });
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { btnAtualizarClick(); });
}

void TfrmAtualizarCreditos::FormShow()
{
    TfrmSimples::FormShow();
    ExecutaAcao([this] { MontaLista(); });
}

void TfrmAtualizarCreditos::MontaLista()
{
    db::Query q;
    q.setSQL(QStringLiteral("select STO.idServicoTipoOS, S.idServico, S.dsServico, T.idTipoOS, T.nmTipoOS,"
                            "       STO.vlCreditoAntigo, STO.vlCredito, STO.vlNovoCredito"
                            "  from funServicoTipoOS STO join cntServico S on S.idServico = STO.idServico"
                            "  join funTipoOS T on T.idTipoOS = STO.idTipoOS"
                            " where S.flAtivo order by S.dsServico, T.nmTipoOS, STO.vlCredito"));
    q.open();
    // Deletes the row objects, which the tree owns, so no item pointer may be kept across a
    // reload. Since open() comes first, a query that throws leaves the previous list on screen.
    lsvServicos->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvServicos);
        // The key belongs to the service and order-type pair, because one service can fill several
        // rows.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idServicoTipoOS")).asInteger());
        it->setCheckState(0, Qt::Unchecked);
        it->setText(0, q.fieldByName(QStringLiteral("dsServico")).asString().trimmed());
        it->setText(1, q.fieldByName(QStringLiteral("nmTipoOS")).asString().trimmed());
        int c = 2;
        // These land in columns 2, 3 and 4. The new credit is vlNovoCredito, so the suffix scheme
        // of the price columns does not fit.
        for (const char *coluna : {"vlCreditoAntigo", "vlCredito", "vlNovoCredito"})
            it->setText(c++, billing::TextoDoValor(
                                 util::Dinheiro::deVariant(q.fieldByName(QString::fromLatin1(coluna)).value())));
    }
}

void TfrmAtualizarCreditos::chbMarcaDesmarcaTodosClick()
{
    for (int i = 0; i < lsvServicos->topLevelItemCount(); ++i)
        lsvServicos->topLevelItem(i)->setCheckState(0, chbMarcaDesmarcaTodos->isChecked() ? Qt::Checked : Qt::Unchecked);
}

void TfrmAtualizarCreditos::btnAtualizarClick()
{
    QList<int> ids;
    for (QTreeWidgetItem *it : ui::MarcadosLsv(lsvServicos))
        ids << it->data(0, Qt::UserRole).toInt();
    if (ids.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione um ou mais créditos para atualizar."), true);
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente atualizar os créditos selecionados?")) != mrYes)
        return;
    // This slot does not run through ExecutaAcao, and an exception must not escape a Qt slot.
    // After an error the ticks remain, so the user can try again.
    try {
        billing::AtualizaCreditos(ids);
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("OPERAÇÃO CONCLUÍDA COM SUCESSO!"));
    // Brings in the shifted amounts and leaves the rows unticked, so another shift needs a new
    // selection.
    ExecutaAcao([this] { MontaLista(); });
}
