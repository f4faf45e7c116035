/*
 * Edits quantity bands, each with its number of free cards, and the branches linked to a band. The
 * upper list drives the lower one: the current row's id, kept in the item's user data, selects
 * which branch links are queried and is the key the add and remove handlers send. Writes go
 * through stored procedures, and afterwards the affected list is read again from the database, so
 * the widgets hold no unsaved state beyond the three number fields. Reloading the bands also
 * refreshes the branches, while changing branches reloads only the lower list.
 */
#include "contracts/cartoes/frmLimiteCartoesGratuitos.h"
#include "core/MetadadosTelas.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/ui/PecasDialogo.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmLimiteCartoesGratuitos);

// Builds the widgets first and connects the signals last, so no handler can run while a list or
// field it reads is still unset.
TfrmLimiteCartoesGratuitos::TfrmLimiteCartoesGratuitos(QWidget *parent) : TfrmSimples(parent)
{
    AplicaMetadados(this);   // the table's codes; the title below is the window's own
    auto *v = IniciaDialogo(QStringLiteral("frmLimiteCartoesGratuitos"), QStringLiteral("Cartões Gratuitos"), {560, 520});
    lsvLimites = ui::ListaSomenteLeitura(this, "lsvLimites", {QStringLiteral("Qt. Ativos De:"), QStringLiteral("Qt. Ativos Até:"),
                                                    QStringLiteral("Qt. Cartões Gratuitos")});
    v->addWidget(lsvLimites, 1);
    auto *h = new QHBoxLayout;
    // Adds a label and its spin box to the row h and returns the box, so the call order below is
    // the left-to-right order on screen.
    auto numero = [this, h](const QString &rotulo) {
        auto *e = new QSpinBox(this);
        // A QSpinBox accepts only 0 to 99 by default, so larger quantities need this range. It
        // also lets negatives be typed, which is why btnAdicionarLimiteClick tests for them.
        e->setRange(-1000000, 1000000);
        e->setValue(0);
        h->addWidget(new QLabel(rotulo, this));
        h->addWidget(e);
        return e;
    };
    edtQtAtivosDe = numero(QStringLiteral("Qt. Ativos De:"));
    edtQtAtivosAte = numero(QStringLiteral("Qt. Ativos Até:"));
    edtQtCartoesGratuitos = numero(QStringLiteral("Qt. Cartões Gratuitos:"));
    auto *bl = new TLinhaDeBotoes(this, {{QStringLiteral("btnAdicionarLimite"), QStringLiteral("Adicionar")},
                                         {QStringLiteral("btnRemoverLimite"), QStringLiteral("Remover")}});
    // Buttons are fetched by position, so these indexes must follow the order of the list given to
    // TLinhaDeBotoes.
    btnAdicionarLimite = (*bl)[0];
    btnRemoverLimite = (*bl)[1];
    h->addLayout(bl);
    v->addLayout(h);
    auto *g = new QGroupBox(QStringLiteral("Filiais que seguem a regra selecionada acima"), this);
    auto *vg = new QVBoxLayout(g);
    lsvFiliais = ui::ListaSomenteLeitura(g, "lsvFiliais", {QStringLiteral("FIlial")});
    vg->addWidget(lsvFiliais);
    auto *hf = new TLinhaDeBotoes(g, {{QStringLiteral("btnAdicionarFiliais"), QStringLiteral("Adicionar")},
                                      {QStringLiteral("btnRemoverFiliais"), QStringLiteral("Remover")}});
    btnAdicionarFiliais = (*hf)[0];
    btnRemoverFiliais = (*hf)[1];
    chbSelecionarTodas = new QCheckBox(QStringLiteral("Selecionar todas"), g);
    hf->insertWidget(0, chbSelecionarTodas);
    // The stretch sits between the check box and the buttons, keeping the box on the left and
    // pushing the buttons to the right.
    hf->insertStretch(1, 1);
    vg->addLayout(hf);
    v->addWidget(g, 1);
    // Follows the current row, not the selection or a click, so moving with the keyboard reloads
    // the branches too.
    connect(lsvLimites, &QTreeWidget::currentItemChanged, this, [this] { ExecutaAcao([this] { MontaFiliaisDoLimite(); }); });
    connect(btnAdicionarLimite, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAdicionarLimiteClick(); }); });
    connect(btnRemoverLimite, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnRemoverLimiteClick(); }); });
    connect(btnAdicionarFiliais, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAdicionarFiliaisClick(); }); });
    connect(btnRemoverFiliais, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnRemoverFiliaisClick(); }); });
    connect(chbSelecionarTodas, &QCheckBox::toggled, this, [this](bool sim) { ui::MarcaLsv(lsvFiliais, sim); });
}

void TfrmLimiteCartoesGratuitos::FormShow()
{
    TfrmSimples::FormShow();
    ExecutaAcao([this] { MontaLimites(); });
}

// Id of the current band, or 0 when no row is current. Callers treat 0 as "none", so a real band
// must never have id 0.
int TfrmLimiteCartoesGratuitos::limiteSelecionado() const
{
    const QTreeWidgetItem *i = lsvLimites->currentItem();
    return i ? i->data(0, Qt::UserRole).toInt() : 0;
}

// Same result as limiteSelecionado, but shows aviso when there is no band; the caller only has to
// stop on 0.
int TfrmLimiteCartoesGratuitos::limiteEscolhido(const QString &aviso) const
{
    const int limite = limiteSelecionado();
    if (!limite)
        Local->MSG_OK(aviso);
    return limite;
}

void TfrmLimiteCartoesGratuitos::MontaLimites()
{
    // The id comes last in the ordering so that bands with equal limits keep a fixed order between
    // reloads.
    auto q = Local->NovaQuery(QStringLiteral("select idLimiteCartao, qtAtivosDe, qtAtivosAte, qtCartoesGratuitos"
                                             " from cntLimiteCartaoGratuito order by qtAtivosDe, qtAtivosAte, idLimiteCartao"));
    lsvLimites->clear();
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lsvLimites, {q->fieldByName(QStringLiteral("qtAtivosDe")).asString(),
                                                    q->fieldByName(QStringLiteral("qtAtivosAte")).asString(),
                                                    q->fieldByName(QStringLiteral("qtCartoesGratuitos")).asString()});
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idLimiteCartao")).asInteger());
    }
    // The rows are new and none is current yet, so this empties the branch list instead of leaving
    // the links of a band that may be gone.
    MontaFiliaisDoLimite();
}

void TfrmLimiteCartoesGratuitos::MontaFiliaisDoLimite()
{
    // Cleared before the test, so that having no band leaves an empty list.
    lsvFiliais->clear();
    const int limite = limiteSelecionado();
    if (!limite)
        return;
    auto q = Local->NovaQuery(QStringLiteral("select L.idFilialLimiteCartao, trim(F.nmFilial) as nmFilial"
                                             " from tbgFilial_LimiteCartao L join tbgFilial F on F.idFilial = L.idFilial"
                                             " where L.idLimiteCartao = :l order by F.nmFilial"),
                              nullptr, {{QStringLiteral("l"), limite}});
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lsvFiliais, {q->fieldByName(QStringLiteral("nmFilial")).asString()});
        // The key is the id of the link row, not of the branch; btnRemoverFiliaisClick deletes by
        // this id.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idFilialLimiteCartao")).asInteger());
        // Qt draws a check box on an item only once it has a check state, so setting it unchecked
        // is what makes the row tickable.
        it->setCheckState(0, Qt::Unchecked);
    }
}

void TfrmLimiteCartoesGratuitos::btnAdicionarLimiteClick()
{
    const QString menor = QStringLiteral("A quantidade não pode ser menor que zero.");
    struct Regra { bool erro; QString msg; QSpinBox *foco; };
    // Checked in order, and only the first broken rule is reported, with the focus moved to its
    // field. With 10 and 5 the two negative tests pass and the third rule stops at the final
    // quantity; 5 and 5 is accepted as a band of one value.
    const Regra regras[] = {
        {edtQtAtivosDe->value() < 0, menor, edtQtAtivosDe},
        {edtQtAtivosAte->value() < 0, menor, edtQtAtivosAte},
        {edtQtAtivosAte->value() < edtQtAtivosDe->value(), QStringLiteral("A quantidade inicial não pode ser maior que a final."),
         edtQtAtivosAte},
        {edtQtCartoesGratuitos->value() < 0, menor, edtQtCartoesGratuitos}};
    for (const Regra &r : regras)
        if (r.erro) {
            Local->MSG_OK(r.msg);
            r.foco->setFocus();
            return;
        }
    // The list is reloaded only if the write reports success, so after a failure the rows and the
    // current band stay as they were.
    const bool gravado = ExecutaAcaoDetalhe([this](TAcao &a) {
        a.proc(QStringLiteral("dbo.SPIcntLimiteCartaoGratuito"),
               {{QStringLiteral("qtAtivosDe"), edtQtAtivosDe->value()},
                {QStringLiteral("qtAtivosAte"), edtQtAtivosAte->value()},
                {QStringLiteral("qtCartoesGratuitos"), edtQtCartoesGratuitos->value()},
                {QStringLiteral("idLimiteCartao"), QVariant(), db::ParamDir::Out},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
    if (gravado)
        MontaLimites();
}

void TfrmLimiteCartoesGratuitos::btnRemoverLimiteClick()
{
    const int limite = limiteEscolhido(QStringLiteral("Selecione o Parâmetro a ser removido."));
    if (!limite)
        return;
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente remover o parâmetro selecionado?")) != mrYes)
        return;
    // The procedure removes the band's branch links first.
    const bool removido = ExecutaAcaoDetalhe([limite](TAcao &a) {
        a.proc(QStringLiteral("dbo.SPDcntLimiteCartaoGratuito"),
               {{QStringLiteral("idLimiteCartao"), limite}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
    if (removido)
        MontaLimites();
}

void TfrmLimiteCartoesGratuitos::btnAdicionarFiliaisClick()
{
    const int limite = limiteEscolhido(QStringLiteral("Selecione o Parâmetro ao qual as filiais serão incluídas."));
    if (!limite)
        return;
    // Pairs of text and id; the id in second is what is sent as idFilial below.
    QList<QPair<QString, int>> escolhidas;
    // Offers active branches not yet linked to this band. A link to another band does not exclude
    // a branch: one linked only to band 3 is still offered for band 4.
    if (!Local->EscolherItensDoListView(
            QStringLiteral("Filiais"), QStringLiteral("Selecione as filiais para incluir"), {QStringLiteral("Filial")}, {300},
            QStringLiteral("select F.idFilial, trim(F.nmFilial) as nmFilial from tbgFilial F where not F.flDesativada"
                           " and not exists (select 1 from tbgFilial_LimiteCartao L where L.idFilial = F.idFilial"
                           " and L.idLimiteCartao = :l) order by F.nmFilial"),
            escolhidas, true, {{QStringLiteral("l"), limite}}))
        return;
    // Queues one insert per chosen branch in a single action, so there is one result for the whole
    // choice.
    const bool incluidas = ExecutaAcaoDetalhe([&](TAcao &a) {
        for (const auto &f : escolhidas)
            a.proc(QStringLiteral("dbo.SPItbgFilial_LimiteCartao"),
                   {{QStringLiteral("idFilial"), f.second},
                    {QStringLiteral("idLimiteCartao"), limite},
                    {QStringLiteral("idFilialLimiteCartao"), QVariant(), db::ParamDir::Out},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
    // Only the lower list is rebuilt, so the band stays current and more branches can be added to
    // it straight away.
    if (incluidas)
        MontaFiliaisDoLimite();
}

void TfrmLimiteCartoesGratuitos::btnRemoverFiliaisClick()
{
    // Works from the ticked rows, not from the current band, since each link id already identifies
    // both band and branch.
    const QList<int> marcadas = ui::ChavesMarcadasLsv(lsvFiliais);
    if (marcadas.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Marque as filiais a serem removidas."));
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente remover as filiais selecionadas?")) != mrYes)
        return;
    db::StoredProc sp(QStringLiteral("dbo.SPDtbgFilial_LimiteCartao"));
    sp.addParam(QStringLiteral("idFilialLimiteCartao")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    // Runs the procedure once per ticked link, putting each id in the named parameter, so that
    // name must match the one added above.
    sp.execProcParaCada(QStringLiteral("idFilialLimiteCartao"), marcadas);
    MontaFiliaisDoLimite();
}
