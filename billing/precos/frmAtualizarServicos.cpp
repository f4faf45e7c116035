/*
 * Lists services by company, type and active state, and applies one of two updates to the ticked
 * rows: shifting their prices or setting the limit date of the old price. btnFiltrarClick fills
 * the list and stores each service key in the row's first column, from where Marcados collects
 * them for both update buttons. Neither update reloads the list, so the same ticks can serve for
 * the second one. The price of this is that the rows show values from before the update until the
 * user filters again.
 */
#include "billing/precos/frmAtualizarServicos.h"
#include "billing/precos/PrecosServicos.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/util/Dinheiro.h"
#include "core/util/Validadores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmAtualizarServicos);

namespace {

QString moeda(const QVariant &v) { return QStringLiteral("R$ ") + util::Dinheiro::deVariant(v).formatado(); }

QString mensagemDeConclusao(const QString &oQueMostra, const QString &outraOpcao, const QString &oQueVer)
{
    // Takes, in order, what the list still shows, the name of the other update, and what a new
    // filter would reveal. Both update slots share it with their roles swapped.
    return QStringLiteral("A OPERAÇÃO FOI CONCLUÍDA COM SUCESSO!\r\r"
                          "No entanto, a lista dos planos ainda está exibindo %1. \r"
                          "ATENÇÃO! A lista não foi atualizada para não desmarcar os planos que foram marcados e você "
                          "ter a oportunidade de usar a opção '%2'. \r"
                          "Se, porém, você desejar ver como ficaram %3 após a alteração, basta clicar novamente no "
                          "botão 'Filtrar'.")
        .arg(oQueMostra, outraOpcao, oQueVer);
}

} // namespace

TfrmAtualizarServicos::TfrmAtualizarServicos(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmAtualizarServicos"));
    setWindowTitle(QStringLiteral("Atualizar Serviços"));
    AplicaMetadados(this);
    resize(900, 600);
    FechaComEsc = true;
    auto *g = new QGridLayout(this);
    cbbEmpresa = new QComboBox(this);
    cbbEmpresa->setObjectName(QStringLiteral("cbbEmpresa"));
    cbbTipo = new QComboBox(this);
    cbbTipo->setObjectName(QStringLiteral("cbbTipo"));
    // An entry's position is the number bound to :tipo in btnFiltrarClick: 0 for no type filter, 1
    // for flQuorvane, 2 for flFunerario. Reordering or inserting entries means changing that query
    // too.
    cbbTipo->addItems({QStringLiteral("Todos os tipos"), QStringLiteral("Serviços Quorvane"),
                       QStringLiteral("Serviços do Funerário")});
    chbSomenteAtivos = new QCheckBox(QStringLiteral("Somente ativos"), this);
    chbSomenteAtivos->setChecked(true);
    btnFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Empresa"), this));
    filtros->addWidget(cbbEmpresa, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Tipo"), this));
    filtros->addWidget(cbbTipo);
    filtros->addWidget(chbSomenteAtivos);
    filtros->addWidget(btnFiltrar);
    g->addLayout(filtros, 0, 0, 1, 2);

    chbMarcaDesmarcaTodos = new QCheckBox(QStringLiteral("Marca/desmarca todos"), this);
    g->addWidget(chbMarcaDesmarcaTodos, 1, 0, 1, 2);
    lsvServicos = new QTreeWidget(this);
    lsvServicos->setObjectName(QStringLiteral("lsvServicos"));
    lsvServicos->setRootIsDecorated(false);
    // btnFiltrarClick writes to these columns by index, so the two must keep the same order.
    lsvServicos->setHeaderLabels({QStringLiteral("Serviço"), QStringLiteral("Valor Antigo"), QStringLiteral("Valor Atual"),
                                  QStringLiteral("Valor Novo"), QStringLiteral("Limite Vl. Antigo")});
    lsvServicos->setColumnWidth(0, 380);
    g->addWidget(lsvServicos, 2, 0, 1, 2);

    auto *lblLimite = new QLabel(
        QStringLiteral("Ao entrar um novo ano as faturas ainda poderão ser lançadas com o valor do ano anterior (valor "
                       "Antigo), mas essa alteração só será permitida até a data informada no campo \"Limite do Valor "
                       "Antigo\". Clicando em \"Atualizar Limite\" os serviços selecionados receberão a data digitada "
                       "abaixo."),
        this);
    lblLimite->setWordWrap(true);
    auto *lblValores = new QLabel(
        QStringLiteral("Clicando em \"Atualizar Valores\" os serviços selecionados serão alterados da seguinte forma: o "
                       "valor Antigo receberá o valor Atual e o valor Atual receberá o valor Novo."),
        this);
    lblValores->setWordWrap(true);
    edtLimite = new QLineEdit(this);
    edtLimite->setObjectName(QStringLiteral("edtLimite"));
    // With a mask set, text() leaves out the blank characters: an untouched field returns "//"
    // rather than an empty string, so isEmpty() would not detect a missing date.
    edtLimite->setInputMask(QStringLiteral("99/99/9999;_"));
    btnAtualizarLimite = new QPushButton(QStringLiteral("Atualizar Limite"), this);
    btnAtualizarValores = new QPushButton(QStringLiteral("Atualizar Valores"), this);
    auto *limite = new QVBoxLayout;
    limite->addWidget(lblLimite);
    limite->addWidget(new QLabel(QStringLiteral("Limite do Valor Antigo"), this));
    limite->addWidget(edtLimite);
    limite->addWidget(btnAtualizarLimite);
    auto *valores = new QVBoxLayout;
    valores->addWidget(lblValores);
    valores->addStretch(1);
    valores->addWidget(btnAtualizarValores);
    g->addLayout(limite, 3, 0);
    g->addLayout(valores, 3, 1);

    // btnFiltrarClick has no try block and runs through ExecutaAcao, while the two update slots
    // catch errors from their database calls themselves.
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnFiltrarClick(); }); });
    connect(chbMarcaDesmarcaTodos, &QCheckBox::clicked, this, [this] { chbMarcaDesmarcaTodosClick(); });
    connect(btnAtualizarValores, &QPushButton::clicked, this, [this] { btnAtualizarValoresClick(); });
    connect(btnAtualizarLimite, &QPushButton::clicked, this, [this] { btnAtualizarLimiteClick(); });
}

void TfrmAtualizarServicos::FormShow()
{
    TfrmSimples::FormShow();
    // Only the company box is filled here; the list stays empty until the user filters. The added
    // first choice carries key 0, which the filter query reads as any company.
    ExecutaAcao([this] {
        ui::MontaCbbNaChave(cbbEmpresa,
                            QStringLiteral("select idEmpresa, trim(nmRazaoSocial) as nmRazaoSocial from tbgEmpresa"
                                           " where not flDesativado order by nmRazaoSocial"),
                            QStringLiteral("idEmpresa"), QStringLiteral("nmRazaoSocial"),
                            QStringLiteral("-- TODAS AS EMPRESAS --"), 0);
    });
}

void TfrmAtualizarServicos::btnFiltrarClick()
{
    db::Query q;
    // The left join keeps services tied to no company, but those appear only when :empresa is 0,
    // as their SE.idEmpresa is null. A service of three companies joins to three rows, which
    // distinct reduces to one.
    q.setSQL(QStringLiteral(
        "select distinct S.idServico, S.dsServico, S.vlServico, S.vlServicoNovo, S.vlServicoAntigo, S.dtLimiteValorAntigo"
        "  from cntServico S left join cntServicoEmpresa SE on SE.idServico = S.idServico"
        " where S.flAtivo = :ativo"
        "   and (:tipo = 0 or (:tipo = 1 and S.flQuorvane) or (:tipo = 2 and S.flFunerario))"
        "   and (:empresa = 0 or SE.idEmpresa = :empresa)"
        " order by S.dsServico, S.vlServico"));
    q.bind(QStringLiteral("ativo"), chbSomenteAtivos->isChecked());
    // currentIndex() is -1 when nothing is selected. qMax turns that, like a negative company key
    // below, into 0, which means no filter.
    q.bind(QStringLiteral("tipo"), qMax(0, cbbTipo->currentIndex()));
    q.bind(QStringLiteral("empresa"), qMax(0, ui::CbbChave(cbbEmpresa)));
    q.open();
    // The rows are destroyed and built again, so individual ticks are lost here. That is why the
    // update slots do not call this method.
    lsvServicos->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvServicos);
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idServico")).asInteger());
        it->setText(0, q.fieldByName(QStringLiteral("dsServico")).asString().trimmed());
        // New rows take the state of the mark-all box, so filtering while it is ticked selects the
        // whole result.
        it->setCheckState(0, chbMarcaDesmarcaTodos->isChecked() ? Qt::Checked : Qt::Unchecked);
        it->setText(1, moeda(q.fieldByName(QStringLiteral("vlServicoAntigo")).value()));
        it->setText(2, moeda(q.fieldByName(QStringLiteral("vlServico")).value()));
        it->setText(3, moeda(q.fieldByName(QStringLiteral("vlServicoNovo")).value()));
        const QDate limite = q.fieldByName(QStringLiteral("dtLimiteValorAntigo")).asDate();
        // A service without a limit date gives an invalid QDate and shows a space.
        it->setText(4, limite.isValid() ? limite.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral(" "));
        it->setForeground(2, QColor(Qt::blue));
    }
}

void TfrmAtualizarServicos::chbMarcaDesmarcaTodosClick()
{
    // Reaches only the rows now listed; services left out by the filter are not affected.
    for (int i = 0; i < lsvServicos->topLevelItemCount(); ++i)
        lsvServicos->topLevelItem(i)->setCheckState(0, chbMarcaDesmarcaTodos->isChecked() ? Qt::Checked : Qt::Unchecked);
}

QList<int> TfrmAtualizarServicos::Marcados() const
{
    QList<int> ids;
    // Relies on btnFiltrarClick having put idServico under UserRole in column 0.
    for (QTreeWidgetItem *it : ui::MarcadosLsv(lsvServicos))
        ids << it->data(0, Qt::UserRole).toInt();
    return ids;
}

void TfrmAtualizarServicos::btnAtualizarValoresClick()
{
    const QList<int> ids = Marcados();
    if (ids.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione um ou mais serviços para atualizar."), true);
        return;
    }
    // Any answer other than mrYes leaves before the database is touched.
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente atualizar os valores dos serviços?")) != mrYes)
        return;
    try {
        // The selection goes through in one transaction on the main connection, so after an error
        // none of the ticked services has been shifted.
        billing::AtualizaValores(ids);
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
        return;
    }
    // The rows are now out of date. A service listed with 90 as old, 100 as current and 110 as new
    // still reads that way, though the shift makes 100 its old price and 110 its current one.
    Local->MSG_OK(mensagemDeConclusao(QStringLiteral("os valores antigos"), QStringLiteral("Atualizar limite do valor antigo"),
                                      QStringLiteral("os valores")));
}

void TfrmAtualizarServicos::btnAtualizarLimiteClick()
{
    const QList<int> ids = Marcados();
    if (ids.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione um ou mais serviços para atualizar."), true);
        return;
    }
    // The format is strict and the date must exist: 31/02/2025 gives an invalid QDate, as does a
    // partly filled field. The checks below then stop the update before the user is asked to
    // confirm.
    const QDate limite = QDate::fromString(edtLimite->text(), QStringLiteral("dd/MM/yyyy"));
    if (!util::ValidaData(edtLimite->text(), true) || !limite.isValid()) {
        Local->MSG_OK(QStringLiteral("A data de Limite do Valor Antigo é inválida."), true);
        edtLimite->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente alterar o limite do valor antigo dos serviços selecionados?"))
        != mrYes)
        return;
    try {
        // Every ticked service receives this same date, replacing the one it had.
        billing::AtualizaLimiteValorAntigo(ids, limite);
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
        return;
    }
    // The list still shows the previous limit dates, and its ticks remain for a price shift on the
    // same services.
    Local->MSG_OK(mensagemDeConclusao(QStringLiteral("a data de limite antiga"), QStringLiteral("Atualizar valores dos serviços"),
                                      QStringLiteral("as datas")));
}
