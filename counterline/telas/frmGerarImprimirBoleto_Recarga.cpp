/*
 * Generates a boleto for the open top-ups of the chosen branches, then lists and prints the
 * boletos of a period. The administrative branch decides which branches are listed, and the ticked
 * branches decide both the totals and the boletos found. Each step reads the controls filled by
 * the one before, so the order is administrative branch, branches, totals. The totals last read
 * stay in m_totais and are handed to the generation. Each listed row carries the boleto id and a
 * paid flag, which the printing step uses.
 */
#include "counterline/telas/frmGerarImprimirBoleto_Recarga.h"

#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmGerarImprimirBoleto_Recarga);

using namespace ondrela;

namespace {
// Permission code of the generation: it is the tag of the button and the key that FormShow looks
// up in the user's permissions and denials.
constexpr int kCodigoGerar = 106040051;
const QString kVerde = QStringLiteral("#008000");
}

TfrmGerarImprimirBoleto_Recarga::TfrmGerarImprimirBoleto_Recarga(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmGerarImprimirBoleto_Recarga"), QStringLiteral("Gerar e Imprimir Boleto"));
    auto *gGera = new QGroupBox(QStringLiteral("Gerar Boleto"), this);
    auto *hg = new QHBoxLayout(gGera);
    auto *fg = new QFormLayout;
    cbbFilialAdm = Nomeado<QComboBox>(gGera, "cbbFilialAdm");
    cbbFilialAdm->setMinimumWidth(280);
    fg->addRow(QStringLiteral("Filial Administrativa Emissora:"), cbbFilialAdm);
    clbFiliais = Nomeado<QListWidget>(gGera, "clbFiliais");
    clbFiliais->setMinimumHeight(120);
    fg->addRow(QStringLiteral("Filial:"), clbFiliais);
    chkTodas = Nomeado<QCheckBox>(gGera, "chkTodas", QStringLiteral("Selecionar todas/nenhuma"));
    // Starts ticked because MontaFiliais ticks each branch it adds.
    chkTodas->setChecked(true);
    fg->addRow(QString(), chkTodas);
    hg->addLayout(fg, 1);
    auto *fv = new QFormLayout;
    edtValorAcumulado = Nomeado<QLineEdit>(gGera, "edtValorAcumulado");
    edtValorAcumulado->setReadOnly(true);
    edtValorAcumulado->setAlignment(Qt::AlignRight);
    edtQtdRecargas = Nomeado<QLineEdit>(gGera, "edtQtdRecargas");
    edtQtdRecargas->setReadOnly(true);
    edtQtdRecargas->setAlignment(Qt::AlignRight);
    fv->addRow(QStringLiteral("Valor Acumulado:"), edtValorAcumulado);
    fv->addRow(QStringLiteral("Qtd. Recargas:"), edtQtdRecargas);
    btnGerarBoleto = Nomeado<QPushButton>(gGera, "btnGerarBoleto", QStringLiteral("Gerar Boleto"));
    SetTag(btnGerarBoleto, kCodigoGerar);
    fv->addRow(QString(), btnGerarBoleto);
    hg->addLayout(fv);
    v->addWidget(gGera);

    auto *gImp = new QGroupBox(QStringLiteral("Imprimir Boleto"), this);
    auto *vi = new QVBoxLayout(gImp);
    auto *hp = new QHBoxLayout;
    edtDe = Nomeado<QLineEdit>(gImp, "edtDe");
    edtDe->setInputMask(QStringLiteral("99/99/9999;_"));
    edtAte = Nomeado<QLineEdit>(gImp, "edtAte");
    edtAte->setInputMask(QStringLiteral("99/99/9999;_"));
    btnListar = Nomeado<QPushButton>(gImp, "btnListar", QStringLiteral("&Listar"));
    hp->addWidget(new QLabel(QStringLiteral("De"), gImp));
    hp->addWidget(edtDe);
    hp->addWidget(new QLabel(QStringLiteral("Até"), gImp));
    hp->addWidget(edtAte);
    hp->addWidget(btnListar);
    hp->addStretch(1);
    vi->addLayout(hp);
    vi->addWidget(new QLabel(QStringLiteral("Boletos gerados no período:"), gImp));
    lvBoletos = Nomeado<QTreeWidget>(gImp, "lvBoletos");
    lvBoletos->setRootIsDecorated(false);
    lvBoletos->setHeaderLabels({QStringLiteral("Banco"), QStringLiteral("Nosso Número"), QStringLiteral("Nº Documento"),
                                QStringLiteral("Dt. Geração"), QStringLiteral("Valor"), QStringLiteral("Horário que Poderá Imprimir"),
                                QStringLiteral("Usuário")});
    lvBoletos->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    vi->addWidget(lvBoletos, 1);
    auto *hb = new QHBoxLayout;
    auto *nota1 = new QLabel(QStringLiteral("Boletos Pagos aparecem na cor"), gImp);
    auto *nota2 = new QLabel(QStringLiteral(" verde."), gImp);
    nota2->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kVerde));
    hb->addWidget(nota1);
    hb->addWidget(nota2);
    hb->addStretch(1);
    btnVisualizar = Nomeado<QPushButton>(gImp, "btnVisualizar", QStringLiteral("&Visualizar"));
    hb->addWidget(btnVisualizar);
    vi->addLayout(hb);
    v->addWidget(gImp, 1);
    resize(900, 620);
    AplicaMetadados(this);

    // `activated` fires when the user picks an entry, not when code fills the combo, so FormShow
    // has to run these steps itself. The boletos are cleared because they belong to the
    // administrative branch chosen before.
    connect(cbbFilialAdm, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            lvBoletos->clear();
            MontaFiliais();
            CalculaTotais();
        });
    });
    connect(clbFiliais, &QListWidget::itemChanged, this, [this] { ExecutaAcao([this] { CalculaTotais(); }); });
    // `clicked` reacts to the user alone, not to changes made by code. The totals are computed
    // once more after the marking, so they reflect the final ticks.
    connect(chkTodas, &QCheckBox::clicked, this, [this](bool marcado) {
        ExecutaAcao([this, marcado] {
            ui::MarcaClb(clbFiliais, marcado);
            CalculaTotais();
        });
    });
    connect(btnGerarBoleto, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnGerarBoletoClick(); }); });
    connect(btnListar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnListarClick(); }); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizarClick(); }); });
}

void TfrmGerarImprimirBoleto_Recarga::FormShow()
{
    TfrmSimples::FormShow();
    // The code must be among the permissions and absent from the denials, so a denial wins over a
    // grant. Without the right, the branch choice and the generation are locked, while listing and
    // viewing stay usable on the default branches.
    const bool pode = Local->Permissoes.contains(QString::number(kCodigoGerar))
                      && !Local->Negacoes.contains(QString::number(kCodigoGerar));
    btnGerarBoleto->setEnabled(pode);
    cbbFilialAdm->setEnabled(pode);
    clbFiliais->setEnabled(pode);
    // The order matters: MontaFiliais reads the administrative branch selected here, and
    // CalculaTotais reads both lists.
    MontaFiliaisAdm();
    MontaFiliais();
    CalculaTotais();
    const QString hoje = Local->DataServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
    edtDe->setText(hoje);
    edtAte->setText(hoje);
}

void TfrmGerarImprimirBoleto_Recarga::MontaFiliaisAdm()
{
    cbbFilialAdm->clear();
    db::Query q;
    // An administrative branch is offered if at least one of its branches allows top-ups and is
    // visible to the user, so each entry leads to a non-empty list of branches.
    q.setSQL(QStringLiteral(
        "select FA.idFilialAdministrativa, FA.nmFilialAdministrativa from tbgFilialAdministrativa FA"
        " where exists (select 1 from tbgFilial F where F.idFilialAdministrativa = FA.idFilialAdministrativa"
        "                and F.flPermiteRecarga"
        "                and F.idFilial in (select VF.idFilial from segVisibilidadeFilial VF where VF.idUsuario = :usuario))"
        " order by FA.nmFilialAdministrativa"));
    q.bind(QStringLiteral("usuario"), Local->idUsuario);
    q.open();
    for (q.first(); !q.eof(); q.next())
        cbbFilialAdm->addItem(q.fieldByName(QStringLiteral("nmFilialAdministrativa")).asString().trimmed(),
                              q.fieldByName(QStringLiteral("idFilialAdministrativa")).asInteger());
    // With no entries nothing is selected; currentData() then converts to 0 in the queries that
    // follow.
    cbbFilialAdm->setCurrentIndex(cbbFilialAdm->count() > 0 ? 0 : -1);
}

void TfrmGerarImprimirBoleto_Recarga::MontaFiliais()
{
    // Flags, tick and id each make the list emit itemChanged, so 20 branches could start up to 60
    // recalculations on a half-filled list. The signals are blocked until the method ends, and the
    // caller runs CalculaTotais afterwards.
    const QSignalBlocker b(clbFiliais);
    clbFiliais->clear();
    db::Query q;
    // The left join and the coalesce keep a branch that has no address; its text then ends after
    // the dash instead of becoming null.
    q.setSQL(QStringLiteral(
        "select F.idFilial, trim(F.nmFilial) || ' - ' || trim(coalesce(E.sgEstado, '')) as texto"
        "  from tbgFilial F left join vwEndereco E on E.idLogradouro = F.idLogradouro"
        " where F.idFilialAdministrativa = :adm and F.flPermiteRecarga"
        "   and F.idFilial in (select VF.idFilial from segVisibilidadeFilial VF where VF.idUsuario = :usuario)"
        " order by F.nmFilial, E.sgEstado"));
    q.bind(QStringLiteral("adm"), cbbFilialAdm->currentData().toInt()).bind(QStringLiteral("usuario"), Local->idUsuario);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QListWidgetItem(q.fieldByName(QStringLiteral("texto")).asString(), clbFiliais);
        it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        it->setCheckState(Qt::Checked);
        // FiliaisSelecionadas reads the branch id back from this role.
        it->setData(Qt::UserRole, q.fieldByName(QStringLiteral("idFilial")).asInteger());
    }
}

// No tick at all counts as all branches. With branches 3, 5 and 8 listed, ticking 5 gives [5], and
// ticking none gives [3, 5, 8]. The result is empty only when the list itself is empty, which is
// what the callers test for.
QList<int> TfrmGerarImprimirBoleto_Recarga::FiliaisSelecionadas()
{
    QList<int> marcadas, todas;
    for (int i = 0; i < clbFiliais->count(); ++i) {
        todas << clbFiliais->item(i)->data(Qt::UserRole).toInt();
        if (clbFiliais->item(i)->checkState() == Qt::Checked)
            marcadas << todas.last();
    }
    return marcadas.isEmpty() ? todas : marcadas;
}

void TfrmGerarImprimirBoleto_Recarga::CalculaTotais()
{
    const QList<int> filiais = FiliaisSelecionadas();
    // Without branches the query is skipped and the totals fall back to their default. The result
    // is kept in m_totais because btnGerarBoletoClick passes it on.
    m_totais = filiais.isEmpty() ? RecargasAbertas() : LeRecargasAbertas(cbbFilialAdm->currentData().toInt(), filiais);
    // Zero top-ups are shown as blank fields, not as zeros.
    if (m_totais.quantidade == 0) {
        edtValorAcumulado->clear();
        edtQtdRecargas->clear();
        return;
    }
    edtValorAcumulado->setText(m_totais.valor.formatado());
    edtQtdRecargas->setText(QString::number(m_totais.quantidade));
}

void TfrmGerarImprimirBoleto_Recarga::btnGerarBoletoClick()
{
    const QList<int> filiais = FiliaisSelecionadas();
    if (filiais.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Lista de filiais vazia!"), true);
        return;
    }
    // The totals passed are those of the last CalculaTotais, the same ones the two fields show to
    // the operator.
    const ResultadoGeracao r = GeraBoletoOndrela(cbbFilialAdm->currentData().toInt(), filiais, m_totais);
    // `informacao` tells a plain notice from an error, and its negation is the error flag of the
    // message.
    if (!r.gerado()) {
        Local->MSG_OK(r.mensagem, !r.informacao);
        return;
    }
    const QDate hoje = Local->DataServidor().date();
    // The period is moved to today, whatever the operator had typed, so that the fields match the
    // list that should contain the new boleto. The totals are read again after that, since the
    // generation may have changed what is open.
    edtDe->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    edtAte->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    Lista(hoje, hoje);
    CalculaTotais();
    // The new boleto stays selected in the list and is named to the operator.
    for (int i = 0; i < lvBoletos->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = lvBoletos->topLevelItem(i);
        // The new row is found by its id. Its columns 0, 1 and 4 are the bank, the bank's number
        // and the value, so the message depends on the column order set in Lista.
        if (it->data(0, Qt::UserRole).toInt() != r.idBoleto)
            continue;
        lvBoletos->setCurrentItem(it);
        Local->MSG_OK(QStringLiteral("Boleto gerado com sucesso!\n\nBanco: %1\nNosso Número: %2\nValor: %3")
                          .arg(it->text(0), it->text(1), it->text(4)));
        return;
    }
    // Reached when the new boleto is not among the rows listed; the success is still reported,
    // without the details.
    Local->MSG_OK(QStringLiteral("Boleto gerado com sucesso!"));
}

void TfrmGerarImprimirBoleto_Recarga::btnListarClick()
{
    // The masked fields can hold incomplete dates, so each one is parsed and refused on its own,
    // with the focus put back on the field at fault. The list is left untouched until both are
    // valid.
    const QDate de = QDate::fromString(edtDe->text(), QStringLiteral("dd/MM/yyyy"));
    if (!de.isValid()) {
        Local->MSG_OK(QStringLiteral("A data inicial é inválida!"), true);
        edtDe->setFocus();
        return;
    }
    const QDate ate = QDate::fromString(edtAte->text(), QStringLiteral("dd/MM/yyyy"));
    if (!ate.isValid()) {
        Local->MSG_OK(QStringLiteral("A data final é inválida!"), true);
        edtAte->setFocus();
        return;
    }
    Lista(de, ate);
}

void TfrmGerarImprimirBoleto_Recarga::Lista(const QDate &de, const QDate &ate)
{
    // Cleared before the test for branches, so an empty selection leaves an empty list and not the
    // rows of the previous search.
    lvBoletos->clear();
    const QList<int> filiais = FiliaisSelecionadas();
    if (filiais.isEmpty())
        return;
    db::Query q;
    AbreBoletosGerados(q, cbbFilialAdm->currentData().toInt(), filiais, de, ate);
    for (q.first(); !q.eof(); q.next()) {
        // A payment date that is not null marks the boleto as paid. This colours the row green and
        // makes btnVisualizarClick ask before printing again.
        const bool pago = !q.fieldByName(QStringLiteral("dtPago")).isNull();
        auto *it = new QTreeWidgetItem(lvBoletos, {
            q.fieldByName(QStringLiteral("Banco")).asString(), q.fieldByName(QStringLiteral("dsNossoNumero")).asString(),
            q.fieldByName(QStringLiteral("nnDocumento")).asString(),
            q.fieldByName(QStringLiteral("dtEmissao")).asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")),
            util::Dinheiro::deVariant(q.fieldByName(QStringLiteral("vlDocumento")).value()).formatado(),
            TextoLiberacao(q.fieldByName(QStringLiteral("dtLiberacao")).value()),
            q.fieldByName(QStringLiteral("nmUsuario")).asString()});
        it->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        // Two hidden values sit in column 0: the boleto id in UserRole and the paid flag in the
        // next role. btnVisualizarClick reads both, so the roles must stay in step.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idBoleto")).asInteger());
        it->setData(0, Qt::UserRole + 1, pago);
        if (pago)
            for (int c = 0; c < lvBoletos->columnCount(); ++c)
                it->setForeground(c, QColor(kVerde));
    }
}

void TfrmGerarImprimirBoleto_Recarga::btnVisualizarClick()
{
    FiliaisSelecionadas();
    QTreeWidgetItem *it = lvBoletos->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Localize e selecione um boleto para imprimir."), true);
        lvBoletos->setFocus();
        return;
    }
    // The release is judged by the text of column 5, written when the list was filled. Moving the
    // column or changing that word would block the printing, and a boleto released since then has
    // to be listed again.
    if (it->text(5) != QLatin1String("LIBERADO")) {
        Local->MSG_OK(QStringLiteral("O boleto selecionado não está liberado para impressão!"), true);
        lvBoletos->setFocus();
        return;
    }
    // The question is asked for paid boletos alone, and any answer other than yes stops the
    // printing.
    if (it->data(0, Qt::UserRole + 1).toBool()
        && Local->MSG_SIM_NAO(QStringLiteral("BOLETO PAGO\nDeseja Mesmo Imprimí-lo Novamente?")) != mrYes)
        return;
    db::Query q;
    AbreBoletoParaImpressao(q, it->data(0, Qt::UserRole).toInt(), it->text(0));
    report::Report r;
    if (!Local->CarregaRelatorio(QStringLiteral("BoletoRecarga"), r))
        return;
    r.setDataset(QStringLiteral("Boletos"), &q);
    // A viewer installed in TfrmImpContratoPai takes the place of the preview. `q` and `r` are
    // locals that end with this method, so a viewer must finish with the report before it returns.
    if (TfrmImpContratoPai::Visualizador())
        TfrmImpContratoPai::Visualizador()(r);
    else
        r.preview(this);
}
