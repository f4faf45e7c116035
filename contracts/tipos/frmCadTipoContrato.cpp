/*
 * Maintains contract types and, on an extra tab, their waiting-period rules and the day ranges of
 * each rule. The upper list shows the rules of the type; its current row decides which ranges the
 * two lower lists show, while its ticked rows are the targets when ranges are added or removed in
 * bulk. List rows carry their database ids as hidden item data, which the handlers read back to
 * build procedure calls. The editors collect and check values without writing them: the page
 * writes after result 1 and then reloads where the lists have changed.
 */
#include "contracts/tipos/frmCadTipoContrato.h"

#include "contracts/tipos/Carencias.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

QV_REGISTRA_TELA(TfrmCadTipoContrato);

namespace {

// The tab and the substitution dialog share this layout. preencheCarencias writes these five
// columns by position, so their order must stay as it is.
QTreeWidget *listaCarencias(QWidget *pai, const char *nome)
{
    return ui::ListaSomenteLeitura(pai, nome, {QStringLiteral("Serviço"), QStringLiteral("Idade De"), QStringLiteral("Idade Até"),
                                     QStringLiteral("Qt. Dias"), QStringLiteral("Qt. Dias após Adesão")});
}

// The caller's heading for the third column tells the lists before and after adhesion apart.
// linhaFaixa fills the three columns by position.
QTreeWidget *listaTipoOS(QWidget *pai, const char *nome, const QString &tipo)
{
    return ui::ListaSomenteLeitura(pai, nome, {QStringLiteral("Qt. Dias Carência De"), QStringLiteral("Qt. Dias Carência Até"), tipo});
}

// A row with a check box, unchecked.
void tornaMarcavel(QTreeWidgetItem *it)
{
    // Qt draws a check box once the item has a check state, so the flag alone would not show one.
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(0, Qt::Unchecked);
}

// The editors' "OK" / "Cancelar" row.
TLinhaDeBotoes *linhaOkCancelar(QWidget *dono, QPushButton *&ok, QPushButton *&cancelar)
{
    // The positions follow the order of the list above: 0 is OK and 1 is Cancelar. The references
    // write straight into the caller's members.
    auto *b = LinhaDeFecho(dono, {{QStringLiteral("btnOK"), QStringLiteral("OK")}, {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar")}});
    ok = (*b)[0];
    cancelar = (*b)[1];
    return b;
}

// Refuses an editor's value: tells why and puts the cursor on the field.
void recusaCampo(const QString &mensagem, QWidget *campo)
{
    Local->MSG_OK(mensagem, true);
    campo->setFocus();
}

// The editors' number boxes take negative values so that their own checks can refuse them with a message.
QSpinBox *caixaDias(QWidget *pai, const char *nome)
{
    auto *s = Nomeado<QSpinBox>(pai, nome);
    // A QSpinBox runs from 0 to 99 by default, which would also cut a stored value such as 180
    // down to 99 when it is loaded.
    s->setRange(-99999, 99999);
    return s;
}

// Returns row positions, not ids. They hold only until the list is refilled, so callers use them
// before any reload.
QList<int> marcados(const QTreeWidget *l)
{
    QList<int> r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->checkState(0) == Qt::Checked)
            r << i;
    return r;
}

// The rules of a type (of one service group when given), as the rule list shows them; the query text
// goes to the SQL dump when a file name is given.
void preencheCarencias(QTreeWidget *lista, int idTipo, int idGrupo, bool marcaveis, const QString &arquivoSQL = {})
{
    // Group 0 switches the filter off, while group 3 keeps the rules whose service has
    // idVevevServico 3. Since the join is an inner one, a rule without a matching service is not
    // listed.
    auto q = db::NovaQuery(QStringLiteral(
        "select C.idCarencia, C.idServico, C.nrIdadeDe, C.nrIdadeAte, C.qtDiasCarencia, C.qtDiasCarenciaAposAdesao,"
        "       S.dsServico, S.vlServico from cntCarencia C join cntServico S on S.idServico = C.idServico"
        " where C.idTipoContrato = :t and (:g = 0 or S.idVevevServico = :g)"
        " order by S.dsServico, C.nrIdadeDe, C.qtDiasCarencia"),
        nullptr, {{QStringLiteral("t"), idTipo}, {QStringLiteral("g"), idGrupo}});
    if (!arquivoSQL.isEmpty())
        Local->SalvaTextoSQL(q.get(), arquivoSQL);
    lista->clear();
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lista);
        // The substitution dialog asks for rows without check boxes, because exactly one rule has
        // to be picked there through the current row.
        if (marcaveis)
            tornaMarcavel(it);
        // Column 0 hides the rule id and column 1 the service id. The handlers for changing,
        // removing and substituting a rule depend on these places.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idCarencia")).asInteger());
        it->setData(1, Qt::UserRole, q->fieldByName(QStringLiteral("idServico")).asInteger());
        it->setText(0, q->fieldByName(QStringLiteral("dsServico")).asString().trimmed() + QStringLiteral("  -  ")
                           + util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlServico")).value()).formatado());
        // Columns 1 to 4 hold plain numbers because lsvCarenciaDblClick turns their text back into
        // integers for the editor.
        it->setText(1, q->fieldByName(QStringLiteral("nrIdadeDe")).asString());
        it->setText(2, q->fieldByName(QStringLiteral("nrIdadeAte")).asString());
        it->setText(3, q->fieldByName(QStringLiteral("qtDiasCarencia")).asString());
        it->setText(4, q->fieldByName(QStringLiteral("qtDiasCarenciaAposAdesao")).asString());
    }
}

// The day ranges of one rule, ordered by their first day; the query text goes to the SQL dump when a
// file name is given.
QList<TCarenciaTipoOS> faixasDaCarencia(const QVariant &idCarencia, const QString &arquivoSQL = {})
{
    // The range id breaks ties between ranges that start on the same day, so the order stays the
    // same from one load to the next.
    auto q = db::NovaQuery(QStringLiteral("select C.idCarenciaTipoOS, C.idCarencia, C.idTipoOS, C.qtDiasCarenciaDe, C.qtDiasCarenciaAte,"
                                          "       C.flAposAdesao, T.nmTipoOS"
                                          "  from cntCarenciaTipoOS C join funTipoOS T on T.idTipoOS = C.idTipoOS"
                                          " where C.idCarencia = :c order by C.qtDiasCarenciaDe, C.idCarenciaTipoOS"),
                           nullptr, {{QStringLiteral("c"), idCarencia}});
    if (!arquivoSQL.isEmpty())
        Local->SalvaTextoSQL(q.get(), arquivoSQL);
    QList<TCarenciaTipoOS> r;
    for (q->first(); !q->eof(); q->next()) {
        TCarenciaTipoOS f;
        f.idCarenciaTipoOS = q->fieldByName(QStringLiteral("idCarenciaTipoOS")).asInteger();
        f.idCarencia = q->fieldByName(QStringLiteral("idCarencia")).asInteger();
        f.idTipoOS = q->fieldByName(QStringLiteral("idTipoOS")).asInteger();
        f.qtDiasCarenciaDe = q->fieldByName(QStringLiteral("qtDiasCarenciaDe")).asInteger();
        f.qtDiasCarenciaAte = q->fieldByName(QStringLiteral("qtDiasCarenciaAte")).asInteger();
        f.flAposAdesao = q->fieldByName(QStringLiteral("flAposAdesao")).value().toBool();
        f.nmTipoOS = q->fieldByName(QStringLiteral("nmTipoOS")).asString().trimmed();
        r << f;
    }
    return r;
}

// A range row: from, to and the type name.
QTreeWidgetItem *linhaFaixa(QTreeWidget *lista, const TCarenciaTipoOS &f)
{
    // Stores no ids, since the substitution dialog just displays the ranges. MontaCarenciaTipoOS
    // adds the hidden data that the editable lists need.
    auto *it = new QTreeWidgetItem(lista);
    it->setText(0, QString::number(f.qtDiasCarenciaDe));
    it->setText(1, QString::number(f.qtDiasCarenciaAte));
    it->setText(2, f.nmTipoOS);
    return it;
}

// The service groups: "-- TODOS OS GRUPOS--" (0) and then every group by name; `idGrupo` is chosen when
// listed.
void preencheGrupos(QComboBox *c, int idGrupo = 0)
{
    ui::MontaCbbNaChave(c, QStringLiteral("select idVevevServico, nmVevevServico from cntVevevServico order by nmVevevServico"),
                        QStringLiteral("idVevevServico"), QStringLiteral("nmVevevServico"),
                        QStringLiteral("-- TODOS OS GRUPOS--"), idGrupo);
}

// The values of a rule as the editor holds them, for the insert and update procedures.
QList<db::ArgProc> argumentosCarencia(const TfrmEditaCarencia &d)
{
    // Holds just the values that insert and update share. Each caller appends the type, service
    // and rule ids, because the rule id is an output on insert and an input on update.
    return {{QStringLiteral("nrIdadeDe"), d.edtNrIdadeDe->value()},
            {QStringLiteral("nrIdadeAte"), d.edtNrIdadeAte->value()},
            {QStringLiteral("qtDiasCarencia"), d.edtQtDiasCarencia->value()},
            {QStringLiteral("qtDiasCarenciaAposAdesao"), d.edtQtDiasCarenciaAposAdesao->value()},
            {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}};
}

// The "Marca/desmarca todos" box of a check list: ticks or unticks every row.
QCheckBox *caixaMarcaTodos(QWidget *pai, const char *nome, QTreeWidget *lista)
{
    auto *c = Nomeado<QCheckBox>(pai, nome, QStringLiteral("Marca/desmarca todos"));
    // The clicked signal comes from the user and not from setChecked, so code can reset the box
    // without changing the rows. Using the list as context ends the connection when the list is
    // destroyed.
    QObject::connect(c, &QCheckBox::clicked, lista, [lista](bool marcado) { ui::MarcaLsv(lista, marcado); });
    return c;
}

} // namespace

TfrmCadTipoContrato::TfrmCadTipoContrato(QWidget *parent) : TfrmCad_SPDescrito(parent)
{
    // The aliases of the two case columns have to match the names given to AdicionaColunaGrade
    // below, accents and spaces included, or the grid would look for columns the query does not
    // return.
    Descreve({"cntTipoContrato", "idTipo", "SPIcntTipoContrato", "SPUcntTipoContrato", "SPDcntTipoContrato"}, "T.dsTipo",
             "select T.idTipo, T.dsTipo, T.qtDiasCarencia, T.flConsideraEfetivado, T.flCarenciaPorServico, T.flExibeCampoConcorrente,"
             " case when T.flConsideraEfetivado then 'Sim' else 'Não' end as \"Considera Efetivado\","
             " case when T.flCarenciaPorServico then 'Sim' else 'Não' end as \"Carência Por Serviço\""
             " from cntTipoContrato T where 1 = 1");
    CampoTexto(QStringLiteral("dsTipo"), QStringLiteral("Tipo:"))->setMaxLength(30);
    CampoInteiro(QStringLiteral("qtDiasCarencia"), QStringLiteral("Qtd. Dias de Carência"));
    CampoMarca(QStringLiteral("flConsideraEfetivado"),
               QStringLiteral("Considera Efetivado --> Contratos deste tipo podem sair no relatório de Comissão por Efetivação"));
    CampoMarca(QStringLiteral("flCarenciaPorServico"),
               QStringLiteral("Carência por serviço  -->  Os contratos deste tipo terão a sua carência definida de acordo com o Serviço escolhido"));
    CampoMarca(QStringLiteral("flExibeCampoConcorrente"),
               QStringLiteral("Exibe Concorrente --> Se Marcado na tela de Cadastro de Contrato irá habilitar o campo concorrente"));
    AdicionaBuscaPorColuna(QStringLiteral("Tipo"), QStringLiteral("T.dsTipo"));
    AdicionaColunaGrade(QStringLiteral("dsTipo"), QStringLiteral("Tipo de Contrato"), 250);
    AdicionaColunaGrade(QStringLiteral("qtDiasCarencia"), QStringLiteral("Qtd. Dias Carência"), 100);
    AdicionaColunaGrade(QStringLiteral("Considera Efetivado"), QStringLiteral("Considera Efetivado"), 100);
    AdicionaColunaGrade(QStringLiteral("Carência Por Serviço"), QStringLiteral("Carência Por Serviço"), 100);

    // The tab stacks the rule list with its filter and buttons above the two range lists, one for
    // each side of the adhesion date.
    tbsCarencia = Nomeado<QWidget>(this, "tbsCarencia");
    auto *v = new QVBoxLayout(tbsCarencia);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Vevev do Serviço (Filtro apenas para visualizar)"), tbsCarencia));
    cmbVevevServico = Nomeado<QComboBox>(tbsCarencia, "cmbVevevServico");
    h->addWidget(cmbVevevServico, 1);
    v->addLayout(h);
    v->addWidget(new QLabel(QStringLiteral("Carências do Serviço"), tbsCarencia));
    lsvCarencia = listaCarencias(tbsCarencia, "lsvCarencia");
    v->addWidget(lsvCarencia, 1);
    chbMarcaDesmarcaTodosCarencia = caixaMarcaTodos(tbsCarencia, "chbMarcaDesmarcaTodosCarencia", lsvCarencia);
    v->addWidget(chbMarcaDesmarcaTodosCarencia);
    auto *b = new TLinhaDeBotoes(tbsCarencia, {{QStringLiteral("btnAdicionarCarencia"), QStringLiteral("Adicionar")},
                                               {QStringLiteral("btnRemoverCarencia"), QStringLiteral("Remover")}});
    btnAdicionarCarencia = (*b)[0];
    btnRemoverCarencia = (*b)[1];
    b->addStretch();
    v->addLayout(b);

    v->addWidget(new QLabel(QStringLiteral("Percentuais da Carência (Tipo de OS)"), tbsCarencia));
    auto *hl = new QHBoxLayout;
    lsvCarenciaTipoOS = listaTipoOS(tbsCarencia, "lsvCarenciaTipoOS", QStringLiteral("Tipo de OS"));
    lsvCarenciaTipoOSAposAdesao = listaTipoOS(tbsCarencia, "lsvCarenciaTipoOSAposAdesao", QStringLiteral("Tipo de OS - APÓS ADESÃO"));
    // Each range list has its own box, so one side of the adhesion date can be ticked without
    // touching the other.
    chbMarcaDesmarcaTodosTipoOS = caixaMarcaTodos(tbsCarencia, "chbMarcaDesmarcaTodosTipoOS", lsvCarenciaTipoOS);
    chbMarcaDesmarcaTodosTipoOSAposAdesao =
        caixaMarcaTodos(tbsCarencia, "chbMarcaDesmarcaTodosTipoOSAposAdesao", lsvCarenciaTipoOSAposAdesao);
    auto *antes = new QVBoxLayout;
    antes->addWidget(lsvCarenciaTipoOS, 1);
    antes->addWidget(chbMarcaDesmarcaTodosTipoOS);
    auto *depois = new QVBoxLayout;
    depois->addWidget(lsvCarenciaTipoOSAposAdesao, 1);
    depois->addWidget(chbMarcaDesmarcaTodosTipoOSAposAdesao);
    hl->addLayout(antes);
    hl->addLayout(depois);
    v->addLayout(hl, 1);
    auto *bt = new TLinhaDeBotoes(tbsCarencia, {{QStringLiteral("btnAdicionarTipoOS"), QStringLiteral("Adicionar")},
                                                {QStringLiteral("btnRemoverTipoOS"), QStringLiteral("Remover")}});
    btnAdicionarTipoOS = (*bt)[0];
    btnRemoverTipoOS = (*bt)[1];
    chbRemoverDeTodos = Nomeado<QCheckBox>(tbsCarencia, "chbRemoverDeTodos", QStringLiteral("Remover de todas as carências marcadas acima"));
    chbRemoverDeTodos->setToolTip(QStringLiteral("Quando marcado, ao remover um Percentual/Tipo OS, este será removido de todos as carências marcadas acima."));
    bt->addWidget(chbRemoverDeTodos);
    bt->addStretch();
    v->addLayout(bt);
    PGC->addTab(tbsCarencia, QStringLiteral("Carência"));
    // Loads the rules whenever the tab comes to the front, so that they belong to the type shown
    // at that moment.
    connect(PGC, &QTabWidget::currentChanged, this, [this](int i) {
        if (PGC->widget(i) == tbsCarencia)
            MontaCarencia();
    });
    // The activated signal is sent for a choice by the user and not when code fills the combo, so
    // preencheGrupos inside MontaCarencia does not start a second load.
    connect(cmbVevevServico, qOverload<int>(&QComboBox::activated), this, [this](int) { MontaCarencia(); });
    connect(btnAdicionarCarencia, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAdicionarCarenciaClick(); }); });
    connect(btnRemoverCarencia, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnRemoverCarenciaClick(); }); });
    connect(lsvCarencia, &QTreeWidget::itemDoubleClicked, this, [this] { ExecutaAcao([this] { lsvCarenciaDblClick(); }); });
    // The lower lists follow the current row, not the ticks. The signal can also arrive with no
    // current row while the list is being cleared, which MontaCarenciaTipoOS handles.
    connect(lsvCarencia, &QTreeWidget::currentItemChanged, this, [this] { ExecutaAcao([this] { MontaCarenciaTipoOS(); }); });
    connect(btnAdicionarTipoOS, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAdicionarTipoOSClick(); }); });
    connect(btnRemoverTipoOS, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnRemoverTipoOSClick(); }); });
    // Both lists share one handler. The captured list tells it which side of the adhesion date the
    // row belongs to.
    for (QTreeWidget *l : {lsvCarenciaTipoOS, lsvCarenciaTipoOSAposAdesao})
        connect(l, &QTreeWidget::itemDoubleClicked, this, [this, l] { ExecutaAcao([this, l] { lsvCarenciaTipoOSDblClick(l); }); });
    // Warns when the box is ticked and stays silent when it is cleared. btnRemoverTipoOSClick
    // still asks for confirmation before removing anything.
    connect(chbRemoverDeTodos, &QCheckBox::clicked, this, [](bool marcado) {
        if (marcado)
            Local->MSG_OK(QStringLiteral("Atenção: Quando marcado, ao remover um Percentual/Tipo OS, este será removido de todos as carências marcadas acima!"));
    });
}

void TfrmCadTipoContrato::tbsDadosShow()
{
    TfrmCad_SP::tbsDadosShow();
    // The rules belong to a saved type: the tab is usable only while a type is shown, not typed.
    PGC->setTabEnabled(PGC->indexOf(tbsCarencia), ChaveID > 0 && GetOp() != TOperacao::i && GetOp() != TOperacao::u);
}

void TfrmCadTipoContrato::MontaCarencia()
{
    // The groups are read once, on the first load. Later reloads leave the combo alone and so keep
    // the filter the user has chosen.
    if (cmbVevevServico->count() == 0)
        preencheGrupos(cmbVevevServico);
    preencheCarencias(lsvCarencia, ChaveID, cmbVevevServico->currentData().toInt(), true, QStringLiteral("MontaCarencia.SQL"));
    // Called directly so that the lower lists match the refilled upper one without depending on a
    // change of its current row.
    MontaCarenciaTipoOS();
}

void TfrmCadTipoContrato::MontaCarenciaTipoOS()
{
    lsvCarenciaTipoOS->clear();
    lsvCarenciaTipoOSAposAdesao->clear();
    // Without a current rule both lists stay empty, since they were cleared above.
    QTreeWidgetItem *regra = lsvCarencia->currentItem();
    if (!regra)
        return;
    for (const TCarenciaTipoOS &r : faixasDaCarencia(regra->data(0, Qt::UserRole), QStringLiteral("MontaCarenciaTipoOS.SQL"))) {
        // The flag picks the list, and lsvCarenciaTipoOSDblClick later reads the side back from
        // the list the row is in.
        QTreeWidgetItem *it = linhaFaixa(r.flAposAdesao ? lsvCarenciaTipoOSAposAdesao : lsvCarenciaTipoOS, r);
        tornaMarcavel(it);
        // Column 0 hides the range id, column 1 the type id and column 2 the rule id. Changing
        // uses all three; removal uses the first or the second, depending on chbRemoverDeTodos.
        it->setData(0, Qt::UserRole, QVariant::fromValue(r.idCarenciaTipoOS));
        it->setData(1, Qt::UserRole, r.idTipoOS);
        it->setData(2, Qt::UserRole, r.idCarencia);
    }
}

// Works on the ticked rules, not the current one, and gives every one of them the same set of
// ranges.
void TfrmCadTipoContrato::btnAdicionarTipoOSClick()
{
    const QList<int> regras = marcados(lsvCarencia);
    if (regras.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Marque na lista de cima uma ou mais carências para definir os percentuais delas."), true);
        return;
    }
    auto *d = new TfrmEditaCarenciaTipoOS(this);
    // The editor is read after MostraForm returns, so it has to outlive its own closing. The other
    // handlers here rely on the same thing.
    if (Local->MostraForm(d, true) != 1)
        return;
    const QList<TCarenciaTipoOS> faixas = d->Percentuais();
    // Writes every range for every ticked rule within one action: 3 rules and 2 ranges make 6
    // calls.
    const bool gravado = ExecutaAcaoDetalhe([&](TAcao &a) {
        for (int i : regras)
            for (const TCarenciaTipoOS &f : faixas)
                a.proc(QStringLiteral("SPIcntCarenciaTipoOS2"),
                       {{QStringLiteral("idCarencia"), lsvCarencia->topLevelItem(i)->data(0, Qt::UserRole)},
                        {QStringLiteral("idTipoOS"), f.idTipoOS},
                        {QStringLiteral("qtDiasCarenciaDe"), f.qtDiasCarenciaDe},
                        {QStringLiteral("qtDiasCarenciaAte"), f.qtDiasCarenciaAte},
                        {QStringLiteral("flAposAdesao"), f.flAposAdesao},
                        {QStringLiteral("idCarenciaTipoOS"), QVariant(), db::ParamDir::Out}});
    });
    if (!gravado)
        return;
    Local->MSG_OK(QStringLiteral("Percentuais lançados com sucesso! Caso deseje conferir, selecione apenas uma carência na lista de cima."));
}

// Changes the one range that was double-clicked; the ticks play no part. The row supplies the
// starting values and the ids.
void TfrmCadTipoContrato::lsvCarenciaTipoOSDblClick(QTreeWidget *lista)
{
    QTreeWidgetItem *it = ItemAtualOuAviso(lista, QStringLiteral("Selecione um percentual na lista de baixo para realizar a alteração."));
    if (!it)
        return;
    auto *d = new TfrmEditaCarenciaTipoOS(this);
    // Altera and idTipoOS have to be set before MostraForm, because FormShow uses them to choose
    // the layout and preselect the type.
    d->Altera = true;
    d->idTipoOS = it->data(1, Qt::UserRole).toInt();
    d->edtQtDiasDe->setValue(it->text(0).toInt());
    d->edtQtDiasAte->setValue(it->text(1).toInt());
    d->chbAposAdesao->setChecked(lista == lsvCarenciaTipoOSAposAdesao);
    if (Local->MostraForm(d, true) != 1)
        return;
    const bool gravado = ExecutaAcaoDetalhe([&](TAcao &a) {
        // The range and rule ids come from the row, and the other values from the editor. If the
        // user changes the adhesion box, the reload shows the range in the other list.
        a.proc(QStringLiteral("SPUcntCarenciaTipoOS2"),
               {{QStringLiteral("idCarenciaTipoOS"), it->data(0, Qt::UserRole)},
                {QStringLiteral("idCarencia"), it->data(2, Qt::UserRole)},
                {QStringLiteral("idTipoOS"), d->cmbTipoOS->currentData()},
                {QStringLiteral("qtDiasCarenciaDe"), d->edtQtDiasDe->value()},
                {QStringLiteral("qtDiasCarenciaAte"), d->edtQtDiasAte->value()},
                {QStringLiteral("flAposAdesao"), d->chbAposAdesao->isChecked()}});
    });
    if (gravado)
        MontaCarenciaTipoOS();
}

void TfrmCadTipoContrato::btnRemoverTipoOSClick()
{
    // Gathers the ticked rows of both lists, so one click can remove ranges from either side of
    // the adhesion date.
    QList<QTreeWidgetItem *> faixas;
    for (QTreeWidget *l : {lsvCarenciaTipoOS, lsvCarenciaTipoOSAposAdesao})
        for (int i : marcados(l))
            faixas << l->topLevelItem(i);
    if (faixas.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Marque nas listas de baixo um ou mais percentuais para serem removidos."), true);
        return;
    }
    // Read once before the question, so that the question asked and the removal carried out follow
    // the same choice.
    const bool deTodas = chbRemoverDeTodos->isChecked();
    if (Local->MSG_SIM_NAO(deTodas ? QStringLiteral("ATENÇÃO: Deseja realmente remover os percentuais marcados nas listas, de TODAS as carências marcadas acima?")
                                   : QStringLiteral("Deseja realmente remover os percentuais marcados nas listas?"))
        != mrYes)
        return;
    const bool removidos = ExecutaAcaoDetalhe([&](TAcao &a) {
        for (QTreeWidgetItem *f : faixas) {
            // Without the box, each ticked range is removed by its own id, which affects just the
            // rule currently shown.
            if (!deTodas) {
                a.proc(QStringLiteral("SPDcntCarenciaTipoOS"), {{QStringLiteral("idCarenciaTipoOS"), f->data(0, Qt::UserRole)}});
                continue;
            }
            // The shown range's id belongs to a single rule, so here the call names the rule, the
            // type and the side instead. With 2 ranges ticked below and 3 rules ticked above, that
            // makes 6 calls.
            for (int i : marcados(lsvCarencia))
                a.proc(QStringLiteral("SPDcntCarenciaTipoOS_TipoContrato"),
                       {{QStringLiteral("idCarencia"), lsvCarencia->topLevelItem(i)->data(0, Qt::UserRole)},
                        {QStringLiteral("idTipoOS"), f->data(1, Qt::UserRole)},
                        {QStringLiteral("flAposAdesao"), f->treeWidget() == lsvCarenciaTipoOSAposAdesao}});
        }
    });
    if (removidos) {
        // The reload destroys the items that faixas points to, so it has to come after their last
        // use.
        MontaCarenciaTipoOS();
        Local->MSG_OK(QStringLiteral("Percentuais removidos com sucesso!"));
    }
}

// Creates one rule per ticked service, all with the same ages and days. Ticking five services
// gives five rules, each of which can be changed separately afterwards.
void TfrmCadTipoContrato::btnAdicionarCarenciaClick()
{
    auto *d = new TfrmEditaCarencia(this);
    // Opens the editor on the group filtered here; the user can still pick another one there.
    d->idVevevServicoFiltro = cmbVevevServico->currentData().toInt();
    if (Local->MostraForm(d, true) != 1)
        return;
    const QList<db::ArgProc> valores = argumentosCarencia(*d);
    const bool gravado = ExecutaAcaoDetalhe([&](TAcao &a) {
        // Each pass appends its service to a fresh copy of the shared values, so arguments do not
        // pile up from one service to the next.
        for (int idServico : d->ServicosMarcados())
            a.proc(QStringLiteral("SPIcntCarencia"), QList<db::ArgProc>(valores)
                                                         << db::ArgProc{QStringLiteral("idTipoContrato"), ChaveID}
                                                         << db::ArgProc{QStringLiteral("idServico"), idServico}
                                                         << db::ArgProc{QStringLiteral("idCarencia"), QVariant(), db::ParamDir::Out});
    });
    if (gravado)
        MontaCarencia();
}

// Changes the ages and days of one rule. The service stays as it is, because the editor hides its
// service list in change mode.
void TfrmCadTipoContrato::lsvCarenciaDblClick()
{
    QTreeWidgetItem *it = ItemAtualOuAviso(lsvCarencia, QStringLiteral("Selecione a carência que deseja alterar clicando na linha."));
    if (!it)
        return;
    auto *d = new TfrmEditaCarencia(this);
    d->Altera = true;
    d->edtNrIdadeDe->setValue(it->text(1).toInt());
    d->edtNrIdadeAte->setValue(it->text(2).toInt());
    d->edtQtDiasCarencia->setValue(it->text(3).toInt());
    d->edtQtDiasCarenciaAposAdesao->setValue(it->text(4).toInt());
    if (Local->MostraForm(d, true) != 1)
        return;
    const bool gravado = ExecutaAcaoDetalhe([&](TAcao &a) {
        // The type and service are passed back unchanged beside the edited values. The rule id is
        // an input here, unlike in btnAdicionarCarenciaClick, where the procedure returns it.
        a.proc(QStringLiteral("SPUcntCarencia"), argumentosCarencia(*d)
                                                     << db::ArgProc{QStringLiteral("idTipoContrato"), ChaveID}
                                                     << db::ArgProc{QStringLiteral("idServico"), it->data(1, Qt::UserRole)}
                                                     << db::ArgProc{QStringLiteral("idCarencia"), it->data(0, Qt::UserRole)});
    });
    if (gravado)
        MontaCarencia();
}

// Removes the current rule, whatever is ticked. tipos::RemoveCarencia does the database work, and
// this handler supplies the dialog for choosing a substitute.
void TfrmCadTipoContrato::btnRemoverCarenciaClick()
{
    QTreeWidgetItem *it = ItemAtualOuAviso(lsvCarencia, QStringLiteral("Selecione a carência para ser removida."));
    if (!it)
        return;
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente remover a carência selecionada?")) != mrYes)
        return;
    const int idCarencia = it->data(0, Qt::UserRole).toInt();
    btnRemoverCarencia->setText(QStringLiteral("Aguarde..."));
    bool removida = false;
    try {
        // The callback runs only if the rule is in use. Any result other than 1 from the dialog
        // becomes 0, which tells RemoveCarencia to change nothing.
        removida = tipos::RemoveCarencia(idCarencia, [this, idCarencia] {
            auto *d = new TfrmAlteraCarenciasContrato(this);
            d->idCarenciaSai = idCarencia;
            // Uses the same type and group filter as the tab, so the rule being removed is in the
            // list too. The dialog's btnOKClick refuses it as its own substitute.
            preencheCarencias(d->lsvCarencia, ChaveID, cmbVevevServico->currentData().toInt(), false);
            return Local->MostraForm(d, true) == 1 ? d->idCarenciaFica : 0;
        });
    } catch (...) {
        // Restores the caption before passing the error on, or the button would keep saying that
        // the user has to wait.
        btnRemoverCarencia->setText(QStringLiteral("Remover"));
        throw;
    }
    btnRemoverCarencia->setText(QStringLiteral("Remover"));
    // False means the choice of a substitute was cancelled, so there is neither a reload nor a
    // message.
    if (removida) {
        MontaCarencia();
        Local->MSG_OK(QStringLiteral("Carência removida com sucesso!"));
    }
}

// ---------------------------------------------------------------- rule editor

TfrmEditaCarencia::TfrmEditaCarencia(QWidget *parent) : TfrmSimples(parent)
{
    // Serves both adding and changing a rule. Altera is set after construction, so all widgets are
    // created here and FormShow hides those that change mode does not need.
    setObjectName(QStringLiteral("frmEditaCarencia"));
    setWindowTitle(QStringLiteral("Edita Carência"));
    FechaComEsc = true;
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    auto numero = [this](const char *nome) { return caixaDias(this, nome); };
    edtNrIdadeDe = numero("edtNrIdadeDe");
    edtNrIdadeAte = numero("edtNrIdadeAte");
    edtQtDiasCarencia = numero("edtQtDiasCarencia");
    edtQtDiasCarenciaAposAdesao = numero("edtQtDiasCarenciaAposAdesao");
    edtQtDiasCarenciaAposAdesao->setToolTip(QStringLiteral("Considera a data de adesão e a data de inclusão do dependente"));
    f->addRow(QStringLiteral("Idade De:"), edtNrIdadeDe);
    f->addRow(QStringLiteral("Até"), edtNrIdadeAte);
    f->addRow(QStringLiteral("Qt. Dias Carência\n(Até o dia Adesão):"), edtQtDiasCarencia);
    f->addRow(QStringLiteral("Qt. Dias Carência\n(Após o dia Adesão):"), edtQtDiasCarenciaAposAdesao);
    cmbVevevServico = Nomeado<QComboBox>(this, "cmbVevevServico");
    auto *lblGrupo = new QLabel(QStringLiteral("Vevev do Serviço:"), this);
    // The label is not kept in a member. FormShow finds it by this name to hide it together with
    // the combo, so the two names have to stay equal.
    lblGrupo->setObjectName(QStringLiteral("lblVevevServico"));
    f->addRow(lblGrupo, cmbVevevServico);
    v->addLayout(f);
    lvServico = ui::ListaSomenteLeitura(this, "lvServico", {QStringLiteral("Serviço (Apenas ativos)"), QStringLiteral("Valor")});
    v->addWidget(lvServico, 1);
    chkMarcaTodos = new QCheckBox(QStringLiteral("Marca/desmarca todos"), this);
    v->addWidget(chkMarcaTodos);
    v->addLayout(linhaOkCancelar(this, btnOK, btnCancelar));
    connect(chkMarcaTodos, &QCheckBox::clicked, this, [this](bool m) { ui::MarcaLsv(lvServico, m); });
    connect(cmbVevevServico, qOverload<int>(&QComboBox::activated), this, [this](int) { ExecutaAcao([this] { MontaServicos(); }); });
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditaCarencia::btnOKClick);
    // Closes with 2, which the callers treat as cancelled because they compare the result with 1.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Fecha(2); });
}

void TfrmEditaCarencia::FormShow()
{
    TfrmSimples::FormShow();
    // The group only filters the service list, which change mode does not show.
    for (QWidget *w : {static_cast<QWidget *>(lvServico), static_cast<QWidget *>(chkMarcaTodos),
                       static_cast<QWidget *>(cmbVevevServico), findChild<QWidget *>(QStringLiteral("lblVevevServico"))})
        w->setVisible(!Altera);
    if (Altera) {
        // Shrinks the window to the fields that remain once the service list is hidden. Change
        // mode needs no groups or services, so neither is loaded.
        adjustSize();
        return;
    }
    // The groups have to come first, because MontaServicos takes its filter from the combo's
    // current entry.
    preencheGrupos(cmbVevevServico, idVevevServicoFiltro);
    MontaServicos();
}

// The active single services of the chosen group (of every group with "-- TODOS OS GRUPOS--").
void TfrmEditaCarencia::MontaServicos()
{
    // A group of 0 or less lists the services of all groups. An entry without data also converts
    // to 0 and so has the same effect.
    auto q = db::NovaQuery(QStringLiteral("select idServico, dsServico, vlServico from cntServico"
                                          " where flQuorvane and flUnico and flAtivo and (:g <= 0 or idVevevServico = :g)"
                                          " order by dsServico"),
                           nullptr, {{QStringLiteral("g"), cmbVevevServico->currentData().toInt()}});
    lvServico->clear();
    // A refill starts with every row unticked, so the box is cleared to match. Ticks made under
    // one group are lost when another is chosen.
    chkMarcaTodos->setChecked(false);
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lvServico);
        tornaMarcavel(it);
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idServico")).asInteger());
        it->setText(0, q->fieldByName(QStringLiteral("dsServico")).asString().trimmed());
        it->setText(1, util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlServico")).value()).formatado());
    }
}

// Returns service ids, unlike marcados, which returns row positions. In change mode the list is
// not loaded, so the result is empty.
QList<int> TfrmEditaCarencia::ServicosMarcados() const
{
    QList<int> r;
    for (int i = 0; i < lvServico->topLevelItemCount(); ++i)
        if (lvServico->topLevelItem(i)->checkState(0) == Qt::Checked)
            r << lvServico->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    return r;
}

// Stops at the first value it refuses and leaves the dialog open with the cursor on that field.
// Zero is accepted for ages and days; -1 is refused.
void TfrmEditaCarencia::btnOKClick()
{
    if (edtNrIdadeDe->value() < 0)
        return recusaCampo(QStringLiteral("A Idade Inicial não pode ser menor que zero."), edtNrIdadeDe);
    if (edtNrIdadeAte->value() < 0)
        return recusaCampo(QStringLiteral("A Idade Final não pode ser menor que zero."), edtNrIdadeAte);
    if (edtQtDiasCarencia->value() < 0)
        return recusaCampo(QStringLiteral("A quantidade de dias de carência não pode ser menor que zero."), edtQtDiasCarencia);
    if (edtQtDiasCarenciaAposAdesao->value() < 0)
        return recusaCampo(QStringLiteral("A quantidade de dias de carência não pode ser menor que zero."), edtQtDiasCarenciaAposAdesao);
    // Applies when adding, because each ticked service becomes a rule. In change mode the list is
    // hidden and empty, so the test would block every save.
    if (!Altera && ServicosMarcados().isEmpty())
        return recusaCampo(QStringLiteral("Marque um ou mais serviços na lista"), lvServico);
    Fecha(1);
}

// ---------------------------------------------------------------- range editor

TfrmEditaCarenciaTipoOS::TfrmEditaCarenciaTipoOS(QWidget *parent) : TfrmSimples(parent)
{
    // In add mode the user builds a list of ranges, which the caller reads through Percentuais. In
    // change mode the fields hold the single range and the caller reads them directly.
    setObjectName(QStringLiteral("frmEditaCarenciaTipoOS"));
    setWindowTitle(QStringLiteral("Edita percentuais da carência"));
    FechaComEsc = true;
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    auto numero = [this](const char *nome) { return caixaDias(this, nome); };
    edtQtDiasDe = numero("edtQtDiasDe");
    edtQtDiasAte = numero("edtQtDiasAte");
    cmbTipoOS = Nomeado<QComboBox>(this, "cmbTipoOS");
    chbAposAdesao = Nomeado<QCheckBox>(this, "chbAposAdesao", QStringLiteral("Após Adesão"));
    f->addRow(QStringLiteral("De:"), edtQtDiasDe);
    f->addRow(QStringLiteral("Até:"), edtQtDiasAte);
    f->addRow(QStringLiteral("Tipo de OS:"), cmbTipoOS);
    f->addRow(QString(), chbAposAdesao);
    v->addLayout(f);
    auto *bl = new TLinhaDeBotoes(this, {{QStringLiteral("btnAdicionar"), QStringLiteral("Adicionar")},
                                         {QStringLiteral("btnRemover"), QStringLiteral("Remover")}});
    btnAdicionar = (*bl)[0];
    btnRemover = (*bl)[1];
    // In a Qt dialog, Enter can press an auto-default button. Turning this off keeps Enter in a
    // day field from adding or removing a row by accident.
    btnAdicionar->setAutoDefault(false);
    btnRemover->setAutoDefault(false);
    bl->addStretch();
    v->addLayout(bl);
    lvPercentuaisCarencia = ui::ListaSomenteLeitura(this, "lvPercentuaisCarencia", {QStringLiteral("Qt Dias de:"), QStringLiteral("Qt Dias Até:"),
                                                                          QStringLiteral("Após Adesão"), QStringLiteral("Tipo de OS")});
    v->addWidget(lvPercentuaisCarencia, 1);
    v->addLayout(linhaOkCancelar(this, btnOK, btnCancelar));
    connect(btnAdicionar, &QPushButton::clicked, this, &TfrmEditaCarenciaTipoOS::btnAdicionarClick);
    connect(btnRemover, &QPushButton::clicked, this, &TfrmEditaCarenciaTipoOS::btnRemoverClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditaCarenciaTipoOS::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Fecha(2); });
}

void TfrmEditaCarenciaTipoOS::FormShow()
{
    TfrmSimples::FormShow();
    // Fills the combo on showing, when the caller has already set Altera and idTipoOS. Add mode
    // starts on the placeholder, so the user has to make a choice.
    ui::MontaCbbNaChave(cmbTipoOS, QStringLiteral("select idTipoOS, nmTipoOS from funTipoOS order by nmTipoOS"),
                        QStringLiteral("idTipoOS"), QStringLiteral("nmTipoOS"), QStringLiteral("-- Selecione um tipo de OS --"),
                        Altera ? idTipoOS : 0);
    for (QWidget *w : {static_cast<QWidget *>(lvPercentuaisCarencia), static_cast<QWidget *>(btnAdicionar),
                       static_cast<QWidget *>(btnRemover)})
        w->setVisible(!Altera);
    // Sets the starting state: in add mode the list is still empty, so three buttons are disabled
    // until btnAdicionarClick puts in a row.
    AtualizaBotoes();
    if (Altera)
        adjustSize();
}

// Has to run after each change to the number of rows, so btnAdicionarClick and btnRemoverClick
// both call it.
void TfrmEditaCarenciaTipoOS::AtualizaBotoes()
{
    // In add mode the work is the list: OK, Cancel and Remove wait for its first row.
    const bool temLinhas = Altera || lvPercentuaisCarencia->topLevelItemCount() > 0;
    btnOK->setEnabled(temLinhas);
    btnCancelar->setEnabled(temLinhas);
    btnRemover->setEnabled(temLinhas);
}

// Moves the fields into a new list row and writes nothing to the database. The caller saves all
// the rows together after OK.
void TfrmEditaCarenciaTipoOS::btnAdicionarClick()
{
    if (edtQtDiasDe->value() < 0)
        return recusaCampo(QStringLiteral("A quantidade de dias inicial não pode ser menor que zero"), edtQtDiasDe);
    if (edtQtDiasAte->value() < 0)
        return recusaCampo(QStringLiteral("A quantidade de dias final não pode ser menor que zero"), edtQtDiasAte);
    // The placeholder entry carries no usable type id, so a value of 0 or less means that nothing
    // has been chosen.
    if (cmbTipoOS->currentData().toInt() <= 0)
        return recusaCampo(QStringLiteral("Selecione um tipo de OS"), cmbTipoOS);
    auto *it = new QTreeWidgetItem(lvPercentuaisCarencia);
    it->setText(0, QString::number(edtQtDiasDe->value()));
    it->setText(1, QString::number(edtQtDiasAte->value()));
    it->setText(2, chbAposAdesao->isChecked() ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
    it->setText(3, cmbTipoOS->currentText());
    // The type id is hidden in column 0 and the adhesion flag in column 2. Percentuais reads them
    // from there, so it depends neither on the type's name nor on SIM and NÃO.
    it->setData(0, Qt::UserRole, cmbTipoOS->currentData());
    it->setData(2, Qt::UserRole, chbAposAdesao->isChecked());
    AtualizaBotoes();
    // The fields keep their values and the cursor returns to the first one, ready for the next
    // range.
    edtQtDiasDe->setFocus();
}

void TfrmEditaCarenciaTipoOS::btnRemoverClick()
{
    if (QTreeWidgetItem *it = ItemAtualOuAviso(lvPercentuaisCarencia, QStringLiteral("Selecione um item na lista para remover"))) {
        // Deleting the item takes it out of the list, so the count that AtualizaBotoes reads next
        // is already the new one.
        delete it;
        AtualizaBotoes();
    }
}

void TfrmEditaCarenciaTipoOS::btnOKClick()
{
    // Checked in both modes. Adding a row leaves the combo's choice in place, so this still passes
    // right after an addition.
    if (cmbTipoOS->currentData().toInt() <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione um tipo de OS"), true);
        return;
    }
    // Backs up the disabled OK button: without a row, the caller would have no range to write.
    if (!Altera && lvPercentuaisCarencia->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("Adicione um ou mais percentuais na lista antes de clicar em OK"), true);
        return;
    }
    Fecha(1);
}

// Fills in the values the user entered and not the rule or range ids, since the caller combines
// each range with its own ticked rules. A row showing 31, 60 and SIM becomes a range from day 31
// to day 60 with flAposAdesao true.
QList<TCarenciaTipoOS> TfrmEditaCarenciaTipoOS::Percentuais() const
{
    QList<TCarenciaTipoOS> r;
    for (int i = 0; i < lvPercentuaisCarencia->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lvPercentuaisCarencia->topLevelItem(i);
        TCarenciaTipoOS f;
        f.idTipoOS = it->data(0, Qt::UserRole).toInt();
        f.qtDiasCarenciaDe = it->text(0).toInt();
        f.qtDiasCarenciaAte = it->text(1).toInt();
        f.flAposAdesao = it->data(2, Qt::UserRole).toBool();
        f.nmTipoOS = it->text(3);
        r << f;
    }
    return r;
}

// ---------------------------------------------------------------- substitution

TfrmAlteraCarenciasContrato::TfrmAlteraCarenciasContrato(QWidget *parent) : TfrmSimples(parent)
{
    // The caller fills the rule list and sets idCarenciaSai before showing the dialog, and the
    // lower list then shows the ranges of whichever rule is current.
    setObjectName(QStringLiteral("frmAlteraCarenciasContrato"));
    setWindowTitle(QStringLiteral("Altera Carências dos Contratos"));
    FechaComEsc = true;
    auto *v = new QVBoxLayout(this);
    lsvCarencia = listaCarencias(this, "lsvCarencia");
    v->addWidget(lsvCarencia, 1);
    v->addWidget(new QLabel(QStringLiteral("Selecione UMA carência na lista de cima para substituir a carência que será excluída:"), this));
    v->addWidget(new QLabel(QStringLiteral("Percentuais da carência (apenas para visualização)"), this));
    lsvCarenciaTipoOS = listaTipoOS(this, "lsvCarenciaTipoOS", QStringLiteral("Tipo de OS"));
    // The ranges are there to help compare rules. Switching off selection, editing and focus
    // leaves the upper list as the one place to choose.
    lsvCarenciaTipoOS->setSelectionMode(QAbstractItemView::NoSelection);
    lsvCarenciaTipoOS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvCarenciaTipoOS->setFocusPolicy(Qt::NoFocus);
    v->addWidget(lsvCarenciaTipoOS, 1);
    v->addLayout(linhaOkCancelar(this, btnOK, btnCancelar));
    connect(lsvCarencia, &QTreeWidget::currentItemChanged, this, [this] { ExecutaAcao([this] { MontaCarenciaTipoOS(); }); });
    connect(btnOK, &QPushButton::clicked, this, &TfrmAlteraCarenciasContrato::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Fecha(2); });
}

// Every range of the rule selected above, both sides of the adhesion date.
void TfrmAlteraCarenciasContrato::MontaCarenciaTipoOS()
{
    lsvCarenciaTipoOS->clear();
    // Both sides of the adhesion date go into the single list, in the order of their first day.
    // Without a current rule it stays empty.
    if (QTreeWidgetItem *regra = lsvCarencia->currentItem())
        for (const TCarenciaTipoOS &f : faixasDaCarencia(regra->data(0, Qt::UserRole)))
            linhaFaixa(lsvCarenciaTipoOS, f);
}

// Records the choice without replacing anything. The caller hands idCarenciaFica on to
// RemoveCarencia, which carries out the substitution.
void TfrmAlteraCarenciasContrato::btnOKClick()
{
    QTreeWidgetItem *it =
        ItemAtualOuAviso(lsvCarencia, QStringLiteral("Selecione na lista de cima a carência que irá substituir a carência que será excluída."));
    if (!it)
        return;
    // The rule being removed can be in the list, and choosing it would move its users onto a rule
    // that is about to be deleted.
    if (it->data(0, Qt::UserRole).toInt() == idCarenciaSai) {
        Local->MSG_OK(QStringLiteral("ERRO: A carência selecionada na lista não pode ser a mesma que será excluída. Selecione outra."), true);
        return;
    }
    // Set before closing, because the caller reads it as soon as MostraForm returns 1.
    idCarenciaFica = it->data(0, Qt::UserRole).toInt();
    Fecha(1);
}
