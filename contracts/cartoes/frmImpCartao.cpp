/*
 * Runs the card desk: one tab lists the cards to print, one holds the custom texts and one
 * releases cards for printing again. Printing takes the selected card, asks for the branch and the
 * dependants in two small dialogs where needed, gathers everything in an ImpressaoCartao and hands
 * it to `Impressora`. The list items carry only the card id; the remaining data is read from
 * `qryCartoes`, which has to stay open behind the print list. The combos of a tab depend on each
 * other from regional down to branch, and `m_montando` keeps their refilling from reloading the
 * lists.
 */
#include "contracts/cartoes/frmImpCartao.h"
#include "core/MetadadosTelas.h"
#include "contracts/contrato/OperacoesContrato.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpCartao);

namespace {

// A flat, read-only table with one selectable row; `pai` owns it. Single selection matters, since
// chaveDoItem looks at the current item alone.
QTreeWidget *novaListaCartao(QWidget *pai, const QStringList &colunas)
{
    auto *l = new QTreeWidget(pai);
    l->setRootIsDecorated(false);
    l->setHeaderLabels(colunas);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return l;
}

// Returns 0 when no row is current, which both the print and the release action treat as nothing
// chosen.
int chaveDoItem(const QTreeWidget *l)
{
    const QTreeWidgetItem *i = l->currentItem();
    return i ? i->data(0, Qt::UserRole).toInt() : 0;
}

// The list items of a card query: contract, holder, reference, payment, branches, user.
void preencheListaCartoes(QTreeWidget *l, db::Query &q, bool telefone)
{
    // Starting empty lets the same list be filled again on each refresh.
    l->clear();
    for (q.first(); !q.eof(); q.next()) {
        // The values follow the order of the column captions given to the list, so a column added
        // here needs its caption at the same place.
        QStringList c{q.fieldByName(QStringLiteral("cdContrato")).asString(),
                      q.fieldByName(QStringLiteral("nmAssociado")).asString().trimmed(),
                      q.fieldByName(QStringLiteral("cdReferencia")).asString(),
                      q.fieldByName(QStringLiteral("dtPago")).asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                      q.fieldByName(QStringLiteral("nmFilialAdministrativa")).asString().trimmed(),
                      q.fieldByName(QStringLiteral("nmFilialSolicita")).asString().trimmed(),
                      q.fieldByName(QStringLiteral("nmLogin")).asString().trimmed(),
                      q.fieldByName(QStringLiteral("nmUsuario")).asString().trimmed()};
        // Only the print list has the phone column; the release query is not asked for that field.
        if (telefone)
            c << q.fieldByName(QStringLiteral("cdTelFilialSolicita")).asString().trimmed();
        auto *it = new QTreeWidgetItem(l, c);
        // The id hidden in the first column is the link back to the database, read later by
        // chaveDoItem.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idCartao")).asInteger());
    }
}

// The "Imprimir" (OK) and "Cancelar" buttons of the print dialogs.
void botoesImprimirCancelar(TfrmSimples *d, QVBoxLayout *v, QPushButton *&imprimir, QPushButton *&cancelar)
{
    auto *h = new TLinhaDeBotoes(d, {{QStringLiteral("btnImprimir"), QStringLiteral("Imprimir")},
                                     {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar")}});
    imprimir = (*h)[0];
    cancelar = (*h)[1];
    v->addLayout(h);
    // The closing codes are a contract with the callers: 1 means go ahead, and anything else
    // counts as cancelled.
    QObject::connect(imprimir, &QPushButton::clicked, d, [d] { d->Fecha(1); });
    QObject::connect(cancelar, &QPushButton::clicked, d, [d] { d->Fecha(2); });
}

} // namespace

// ---------------------------------------------------------------- branch choice

TfrmEscolherFilialCartao::TfrmEscolherFilialCartao(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmEscolherFilialCartao"));
    setWindowTitle(QStringLiteral("Impressão de Cartão - Escolha de filial"));
    FechaComEsc = true;
    resize(460, 200);
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("A filial onde foi solicitado o cartão é diferente da filial do contrato!"), this));
    v->addWidget(new QLabel(QStringLiteral("Escolha uma das opções abaixo:"), this));
    rbFilialSolicita = new QRadioButton(QStringLiteral("Imprimir no cartão a filial de onde ele foi solicitado:"), this);
    LblFilialSolicita = new QLabel(this);
    rbFilialContrato = new QRadioButton(QStringLiteral("Imprimir no cartão a filial do contrato:"), this);
    LblFilialContrato = new QLabel(this);
    // The contract's branch is the default, so accepting the dialog untouched prints that one.
    rbFilialContrato->setChecked(true);
    v->addWidget(rbFilialSolicita);
    v->addWidget(LblFilialSolicita);
    v->addWidget(rbFilialContrato);
    v->addWidget(LblFilialContrato);
    botoesImprimirCancelar(this, v, btnImprimir, btnCancelar);
}

void TfrmEscolherFilialCartao::FormShow()
{
    TfrmSimples::FormShow();
    rbFilialContrato->setFocus();
}

// ---------------------------------------------------------------- dependants

TfrmEscolherDependentes::TfrmEscolherDependentes(QWidget *parent) : TfrmSimples(parent)
{
    // Lists a contract's living dependants with tick boxes. The caller sets the public fields
    // before exec(), because FormShow reads them, and takes the answer from Escolhidos() while the
    // dialog still exists.
    setObjectName(QStringLiteral("frmEscolherDependentes"));
    setWindowTitle(QStringLiteral("Seleção de Dependentes"));
    FechaComEsc = true;
    auto *v = new QVBoxLayout(this);
    auto *cab = new QFormLayout;
    LblContrato = new QLabel(this);
    LblContrato->setObjectName(QStringLiteral("LblContrato"));
    LblServicos = new QLabel(this);
    LblServicos->setObjectName(QStringLiteral("LblServicos"));
    LblServicos->setWordWrap(true);
    cab->addRow(new QLabel(QStringLiteral("Contrato:"), this), LblContrato);
    cab->addRow(new QLabel(QStringLiteral("Serviço do contrato:"), this), LblServicos);
    v->addLayout(cab);
    v->addWidget(new QLabel(QStringLiteral("Selecione abaixo os dependentes que irão constar no cartão:"), this));
    Lsv = novaListaCartao(this, {QStringLiteral("Sequência"), QStringLiteral("Nome"), QStringLiteral("Parentesco"),
                           QStringLiteral("Carência")});
    v->addWidget(Lsv, 1);
    lblMarque = new QLabel(QStringLiteral("Marque na lista acima estes dependentes:"), this);
    lblMarque->setStyleSheet(QStringLiteral("color: red;"));
    v->addWidget(lblMarque);
    MemDependentes = new QPlainTextEdit(this);
    MemDependentes->setObjectName(QStringLiteral("MemDependentes"));
    MemDependentes->setReadOnly(true);
    MemDependentes->setMaximumHeight(90);
    v->addWidget(MemDependentes);
    chbTodos = new QCheckBox(QStringLiteral("Marca/desmarca todos"), this);
    chbTodos->setChecked(true);
    v->addWidget(chbTodos);
    botoesImprimirCancelar(this, v, btnImprimir, btnCancelar);
    // Ticks or clears the whole list at once, then goes back to the first row. An empty list has
    // no such row, hence the test.
    connect(chbTodos, &QCheckBox::toggled, this, [this](bool sim) {
        ui::MarcaLsv(Lsv, sim);
        if (Lsv->topLevelItemCount() > 0)
            Lsv->setCurrentItem(Lsv->topLevelItem(0));
    });
}

// Loads the dialog from the fields set by the caller, so those must be filled before it is shown.
void TfrmEscolherDependentes::FormShow()
{
    TfrmSimples::FormShow();
    // The print button appears only when the caller asked for the choice to be made.
    btnImprimir->setVisible(flRemacar);
    QString nomes = NovosDependentes;
    // Brings both kinds of line break to \n. The pair has to go first: replacing the lone \r first
    // would turn \r\n into two breaks and leave blank lines between the names.
    nomes.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Names made only of blanks count as none; the red label and the box then disappear together
    // and the list gets a larger minimum height.
    const bool memo = !nomes.trimmed().isEmpty();
    MemDependentes->setPlainText(memo ? nomes : QString());
    MemDependentes->setVisible(memo);
    lblMarque->setVisible(memo);
    if (!memo)
        Lsv->setMinimumHeight(233);
    LblContrato->setText(cdContrato.trimmed());
    ExecutaAcao([this] {
        // The code is bound as a number, so " 1042 " becomes 1042. The same map serves both
        // queries below.
        const QVariantMap cd{{QStringLiteral("cd"), cdContrato.trimmed().toInt()}};
        LblServicos->setText(db::Volte(QStringLiteral("select fnServicosContrato(C.idContrato) as dsServicos from cntContrato C"
                                                      " where C.cdContrato = :cd"),
                                       QStringLiteral("dsServicos"), cd, QString())
                                 .toString()
                                 .trimmed());
        // The left join keeps a dependant who has no tbgPessoaFisica row, and his null death date
        // then passes as living. The waiting date is the latest among his adhesions in this
        // contract that are not marked as excluded, and may be null.
        auto q = Local->NovaQuery(
            QStringLiteral("select D.idPessoa, D.sqDependente, P.nmPessoa, PA.dsParentesco,"
                           " (select max(A.dtCarencia) from cntAdesoesServicoCliente A where A.idContrato = D.idContrato"
                           " and A.idPessoa = D.idPessoa and not A.flExcluido) as dtCarencia"
                           " from cntDependente D join cntContrato C on C.idContrato = D.idContrato"
                           " join tbgPessoa P on P.idPessoa = D.idPessoa"
                           " left join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa"
                           " left join TbgParentesco PA on PA.idParentesco = D.idParentesco"
                           " where C.cdContrato = :cd and PF.dtFalecimento is null order by D.sqDependente"),
            nullptr, cd);
        Lsv->clear();
        for (q->first(); !q->eof(); q->next()) {
            const int id = q->fieldByName(QStringLiteral("idPessoa")).asInteger();
            auto *it = new QTreeWidgetItem(Lsv, {q->fieldByName(QStringLiteral("sqDependente")).asString().trimmed(),
                                                 q->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed(),
                                                 q->fieldByName(QStringLiteral("dsParentesco")).asString().trimmed(),
                                                 q->fieldByName(QStringLiteral("dtCarencia")).asDate().toString(QStringLiteral("dd/MM/yyyy"))});
            it->setData(0, Qt::UserRole, id);
            // No earlier choice means all are ticked. With idPessoas = {7, 9} only those two are,
            // and the rest stay clear. Setting the state is also what makes Qt draw the tick box.
            it->setCheckState(0, idPessoas.isEmpty() || idPessoas.contains(id) ? Qt::Checked : Qt::Unchecked);
        }
    });
    Lsv->setFocus();
    if (Lsv->topLevelItemCount() > 0)
        Lsv->setCurrentItem(Lsv->topLevelItem(0));
}

// Enter accepts from any control of the dialog except the cancel button, where it cancels; without
// that test a user on "Cancelar" would start the print.
void TfrmEscolherDependentes::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        const bool cancela = focusWidget() == btnCancelar;
        // Clearing the key marks it as used, so that it is not acted on again after the dialog
        // closes.
        Key = 0;
        Fecha(cancela ? 2 : 1);
    }
}

// Reads the ticks as they stand in the list, so it must be called before the dialog is destroyed.
// An empty answer is possible when the user cleared them all.
QList<int> TfrmEscolherDependentes::Escolhidos() const
{
    return ui::ChavesMarcadasLsv(Lsv);
}

// ---------------------------------------------------------------- card desk

TfrmImpCartao::TfrmImpCartao(QWidget *parent) : TfrmSimples(parent)
{
    AplicaMetadados(this);   // the table's codes; the title below is the window's own
    auto *raiz = IniciaDialogo(QStringLiteral("frmImpCartao"), QStringLiteral("Impressão de Cartão"), {980, 560});
    pgc = new QTabWidget(this);
    raiz->addWidget(pgc);
    const QStringList colunas{QStringLiteral("Contrato"), QStringLiteral("Associado"), QStringLiteral("Referência"),
                              QStringLiteral("Pagamento"), QStringLiteral("Filial Adm Solicitante"),
                              QStringLiteral("Filial Solicitante"), QStringLiteral("Usuário"), QStringLiteral("Nome do Usuário")};
    // Builds one filter row and hands the three combos back through the references; the print and
    // release tabs each get their own set, so a choice in one does not move the other.
    auto filtros = [this](QWidget *tab, QComboBox *&r, QComboBox *&a, QComboBox *&f) {
        auto *h = new QHBoxLayout;
        r = new QComboBox(tab);
        a = new QComboBox(tab);
        f = new QComboBox(tab);
        h->addWidget(new QLabel(QStringLiteral("Regional:"), tab));
        h->addWidget(r, 1);
        h->addWidget(new QLabel(QStringLiteral("Filial Adm.:"), tab));
        h->addWidget(a, 1);
        h->addWidget(new QLabel(QStringLiteral("Filial:"), tab));
        h->addWidget(f, 1);
        return h;
    };

    // Cards to print
    tbsCartoes = new QWidget(pgc);
    auto *vc = new QVBoxLayout(tbsCartoes);
    vc->addLayout(filtros(tbsCartoes, cmbRegionais, cmbFiliaisAdministrativas, cmbFiliais));
    LsvCartoes = novaListaCartao(tbsCartoes, colunas + QStringList{QStringLiteral("Telefone da Filial")});
    vc->addWidget(LsvCartoes, 1);
    auto *hc = new QHBoxLayout;
    auto *destino = new QGroupBox(QStringLiteral("Destino do Cartão:"), tbsCartoes);
    auto *hd = new QHBoxLayout(destino);
    rbEntregue = new QRadioButton(QStringLiteral("Entregue"), destino);
    rbExpedicao = new QRadioButton(QStringLiteral("Expedição"), destino);
    rbEntregue->setChecked(true);
    hd->addWidget(rbEntregue);
    hd->addWidget(rbExpedicao);
    hc->addWidget(destino);
    chbRotacionada = new QCheckBox(QStringLiteral("Impressão de cartão rotacionada"), tbsCartoes);
    hc->addWidget(chbRotacionada);
    auto *margens = new QGroupBox(QStringLiteral("Ajustar margens da impressão:"), tbsCartoes);
    auto *fm = new QFormLayout(margens);
    edtTopo = new QDoubleSpinBox(margens);
    edtEsquerda = new QDoubleSpinBox(margens);
    for (QDoubleSpinBox *e : {edtTopo, edtEsquerda}) {
        // Negative values are allowed because the figures are added to the template's margins:
        // 1.50 widens a margin by 1.5 mm and -2 narrows it by 2 mm.
        e->setRange(-20, 20);
        e->setDecimals(2);
        e->setSuffix(QStringLiteral(" mm"));
    }
    fm->addRow(QStringLiteral("Topo:"), edtTopo);
    fm->addRow(QStringLiteral("Esquerda:"), edtEsquerda);
    hc->addWidget(margens);
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), tbsCartoes);
    btnAtualizaLista = new QPushButton(QStringLiteral("Atualiza Lista"), tbsCartoes);
    hc->addWidget(btnImprimir);
    hc->addWidget(btnAtualizaLista);
    vc->addLayout(hc);
    pgc->addTab(tbsCartoes, QStringLiteral("Cartões"));

    // Messages
    tbsMensagens = new QWidget(pgc);
    auto *vm = new QVBoxLayout(tbsMensagens);
    rbMensagensPadrao = new QRadioButton(QStringLiteral("Mensagens Padrão"), tbsMensagens);
    rbMensagensPersonalizadas = new QRadioButton(QStringLiteral("Mensagens Personalizadas"), tbsMensagens);
    rbMensagensPadrao->setChecked(true);
    vm->addWidget(rbMensagensPadrao);
    vm->addWidget(rbMensagensPersonalizadas);
    auto *fmsg = new QFormLayout;
    EdtSlogan = new QLineEdit(tbsMensagens);
    EdtSlogan->setMaxLength(100);
    fmsg->addRow(QStringLiteral("Slogan:"), EdtSlogan);
    for (int i = 1; i <= 5; ++i) {
        auto *e = new QLineEdit(tbsMensagens);
        e->setMaxLength(100);
        e->setObjectName(QStringLiteral("EdtMsg%1").arg(i));
        // The order of this list is the order of the printed lines, since btnImprimirClick copies
        // it from first to last.
        EdtMsg << e;
        fmsg->addRow(QStringLiteral("Mensagem %1:").arg(i), e);
    }
    vm->addLayout(fmsg);
    LblObs = new QLabel(QStringLiteral("OBS: esta mensagem personalizada será impressa no cartão independentemente da "
                                       "empresa do contrato do cliente."),
                        tbsMensagens);
    vm->addWidget(LblObs);
    vm->addStretch(1);
    pgc->addTab(tbsMensagens, QStringLiteral("Mensagens"));

    // Release
    tbsLibera = new QWidget(pgc);
    auto *vl = new QVBoxLayout(tbsLibera);
    vl->addLayout(filtros(tbsLibera, cmbRegionaisLiberaCartao, cmbFiliaisAdministrativasLiberaCartao, cmbFiliaisLiberaCartao));
    auto *hl = new QHBoxLayout;
    rbRecemAlterado = new QRadioButton(QStringLiteral("Cartão de Contrato Recém-alterado"), tbsLibera);
    rbJaImpresso = new QRadioButton(QStringLiteral("Cartão que já foi impresso a partir de:"), tbsLibera);
    rbRecemAlterado->setChecked(true);
    EdtImpressao = new QLineEdit(tbsLibera);
    // The mask fixes only the shape, so 99/99/9999 can still be typed; MontaListaLiberacao decides
    // whether it is a real date.
    EdtImpressao->setInputMask(QStringLiteral("99/99/9999"));
    hl->addWidget(rbRecemAlterado);
    hl->addWidget(rbJaImpresso);
    hl->addWidget(EdtImpressao);
    hl->addStretch(1);
    vl->addLayout(hl);
    LsvLiberaCartao = novaListaCartao(tbsLibera, colunas);
    vl->addWidget(LsvLiberaCartao, 1);
    auto *hb = new QHBoxLayout;
    btnLiberaCartao = new QPushButton(QStringLiteral("Libera Cartão"), tbsLibera);
    btnAtualizaListaLibera = new QPushButton(QStringLiteral("Atualiza Lista"), tbsLibera);
    hb->addStretch(1);
    hb->addWidget(btnLiberaCartao);
    hb->addWidget(btnAtualizaListaLibera);
    vl->addLayout(hb);
    pgc->addTab(tbsLibera, QStringLiteral("Libera Cartão"));

    // The default is the server's day, not the workstation's, written in the same format that
    // MontaListaLiberacao parses.
    EdtImpressao->setText(Local->DataServidor().date().toString(QStringLiteral("dd/MM/yyyy")));
    // The standard option was checked before its signal was connected, so the fields must be put
    // in their disabled state by hand once.
    mensagensPersonalizadas(false);

    // Not wrapped in ExecutaAcao like the other buttons, because btnImprimirClick does so itself
    // after testing the selection.
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(LsvCartoes, &QTreeWidget::itemDoubleClicked, this, [this] { btnImprimirClick(); });
    connect(btnAtualizaLista, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { MontaListaCartoes(); }); });
    connect(btnLiberaCartao, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnLiberaCartaoClick(); }); });
    connect(LsvLiberaCartao, &QTreeWidget::itemDoubleClicked, this,
            [this] { ExecutaAcao([this] { btnLiberaCartaoClick(); }); });
    connect(btnAtualizaListaLibera, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { MontaListaLiberacao(); }); });
    // Uses `clicked` rather than `toggled`, which would fire for both buttons of the pair and load
    // the list twice. The date is not checked here, so switching options raises no message about a
    // date still being typed.
    for (QRadioButton *rb : {rbRecemAlterado, rbJaImpresso})
        connect(rb, &QRadioButton::clicked, this, [this] { ExecutaAcao([this] { MontaListaLiberacao(false); }); });
    connect(rbMensagensPersonalizadas, &QRadioButton::toggled, this, [this](bool sim) { mensagensPersonalizadas(sim); });

    // Filter cascades of each tab.
    auto cascata = [this](QComboBox *r, QComboBox *a, QComboBox *f, std::function<void()> lista) {
        // The lambdas copy the combo pointers and the list function, because the parameters of
        // `cascata` are gone by the time a signal arrives.
        connect(r, &QComboBox::currentIndexChanged, this, [=, this] {
            // Refilling a combo fires this same signal. Without the flag, one change of regional
            // would reload the list again for each dependent combo.
            if (m_montando) return;
            ExecutaAcao([=, this] {
                m_montando = true;
                // The order counts: the branch list is filtered by the chosen administrative
                // branch, so that combo must be refilled first.
                montaAdministrativas(r, a);
                montaFiliais(r, a, f);
                m_montando = false;
                lista();
            });
        });
        // A change here leaves the regional alone and refills only the branches below it.
        connect(a, &QComboBox::currentIndexChanged, this, [=, this] {
            if (m_montando) return;
            ExecutaAcao([=, this] {
                m_montando = true;
                montaFiliais(r, a, f);
                m_montando = false;
                lista();
            });
        });
        connect(f, &QComboBox::currentIndexChanged, this, [=, this] {
            if (m_montando) return;
            ExecutaAcao(lista);
        });
    };
    cascata(cmbRegionais, cmbFiliaisAdministrativas, cmbFiliais, [this] { MontaListaCartoes(); });
    cascata(cmbRegionaisLiberaCartao, cmbFiliaisAdministrativasLiberaCartao, cmbFiliaisLiberaCartao,
            [this] { MontaListaLiberacao(); });
    // Connected after the tabs were added, since adding the first one already changes the current
    // tab and would start a query during construction. Returning to a tab with a list reloads it,
    // so a card released or printed meanwhile shows in its right place.
    connect(pgc, &QTabWidget::currentChanged, this, [this](int i) {
        ExecutaAcao([this, i] {
            if (pgc->widget(i) == tbsCartoes) {
                MontaListaCartoes();
                cmbFiliais->setFocus();
            } else if (pgc->widget(i) == tbsLibera) {
                cmbFiliaisLiberaCartao->setFocus();
                MontaListaLiberacao();
            } else if (rbMensagensPersonalizadas->isChecked()) {
                EdtSlogan->setFocus();
            }
        });
    });
}

// Turns the slogan and the five lines on or off together. Disabled fields take the window's button
// colour as background so they look locked; the text in them is kept and comes back when the
// option is chosen again.
void TfrmImpCartao::mensagensPersonalizadas(bool sim)
{
    for (QLineEdit *e : QList<QLineEdit *>{EdtSlogan} + EdtMsg) {
        e->setEnabled(sim);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, sim ? QColor(Qt::white) : palette().color(QPalette::Button));
        e->setPalette(p);
    }
    LblObs->setVisible(sim);
}

// Preselects the regional of the user's own branch, or asks for key 0 when that branch has none on
// record.
void TfrmImpCartao::montaRegionais(QComboBox *r)
{
    const int regional = Local->Volte(QStringLiteral("select idRegional from tbgFilial where idFilial = :f"),
                                      QStringLiteral("idRegional"), {{QStringLiteral("f"), Local->idFilialUsuario}}, 0)
                             .toInt();
    ui::MontaCbbNaChave(r, QStringLiteral("select idRegional, trim(nmRegional) as nmRegional from tbgRegional order by nmRegional"),
                        QStringLiteral("idRegional"), QStringLiteral("nmRegional"), QStringLiteral("-- TODAS AS REGIONAIS --"),
                        regional);
}

// Key 0 for the regional switches its condition off, so all active administrative branches are
// offered. The selection restarts at 0, since the former one may not belong to the new regional.
void TfrmImpCartao::montaAdministrativas(QComboBox *r, QComboBox *a)
{
    const int regional = ui::CbbChaveEscolhida(r);
    ui::MontaCbbNaChave(a,
                        QStringLiteral("select idFilialAdministrativa, trim(nmFilialAdministrativa) as nm"
                                       " from tbgFilialAdministrativa where not flDesativada"
                                       " and (cast(:r as integer) = 0 or idRegional = :r) order by nmFilialAdministrativa"),
                        QStringLiteral("idFilialAdministrativa"), QStringLiteral("nm"),
                        QStringLiteral("-- TODAS AS FILIAIS ADM. --"), 0, {{QStringLiteral("r"), regional}});
}

// Each condition is dropped when its key is 0. With regional 3 and administrative branch 0, all
// branches of regional 3 are listed. Both combos must already hold their new contents when this
// runs.
void TfrmImpCartao::montaFiliais(QComboBox *r, QComboBox *a, QComboBox *f)
{
    ui::MontaCbbNaChave(f,
                        QStringLiteral("select idFilial, trim(nmFilial) as nmFilial from tbgFilial"
                                       " where (cast(:r as integer) = 0 or idRegional = :r)"
                                       " and (cast(:a as integer) = 0 or idFilialAdministrativa = :a) order by nmFilial"),
                        QStringLiteral("idFilial"), QStringLiteral("nmFilial"), QStringLiteral("-- TODAS AS FILIAIS --"), 0,
                        {{QStringLiteral("r"), ui::CbbChaveEscolhida(r)}, {QStringLiteral("a"), ui::CbbChaveEscolhida(a)}});
}

void TfrmImpCartao::FormShow()
{
    TfrmSimples::FormShow();
    ExecutaAcao([this] {
        // Both filter sets are filled under the flag, so the many index changes start no query;
        // the print list is loaded once at the end.
        m_montando = true;
        for (auto [r, a, f] : {std::tuple{cmbRegionais, cmbFiliaisAdministrativas, cmbFiliais},
                               std::tuple{cmbRegionaisLiberaCartao, cmbFiliaisAdministrativasLiberaCartao,
                                          cmbFiliaisLiberaCartao}}) {
            montaRegionais(r);
            // The user's regional may not be among the items, which leaves nothing selected; the
            // first item is taken instead, so the filters below have a key to read.
            if (r->currentIndex() < 0 && r->count())
                r->setCurrentIndex(0);
            montaAdministrativas(r, a);
            montaFiliais(r, a, f);
        }
        m_montando = false;
        pgc->setCurrentWidget(tbsCartoes);
        // Called directly because selecting a tab that is already current sends no signal.
        MontaListaCartoes();
    });
}

// Leaves `qryCartoes` open on purpose: btnImprimirClick looks the chosen card up in it, so the
// query and the visible rows must come from the same load.
void TfrmImpCartao::MontaListaCartoes()
{
    QVariantMap p;
    qryCartoes.close();
    qryCartoes.clearParams();
    qryCartoes.setSQL(cartoes::SqlListaImpressao(ui::CbbChaveEscolhida(cmbRegionais), ui::CbbChaveEscolhida(cmbFiliais), p));
    qryCartoes.bind(p);
    qryCartoes.open();
    preencheListaCartoes(LsvCartoes, qryCartoes, true);
    // With the first card selected the user can print straight away; an empty list keeps no
    // current item.
    if (LsvCartoes->topLevelItemCount())
        LsvCartoes->setCurrentItem(LsvCartoes->topLevelItem(0));
}

// Returns false only when the date was checked and rejected, in which case the old rows stay on
// screen. The query is local, unlike the one for printing, since releasing needs nothing but the
// id kept in each item.
bool TfrmImpCartao::MontaListaLiberacao(bool validaData)
{
    const QDate desde = QDate::fromString(EdtImpressao->text(), QStringLiteral("dd/MM/yyyy"));
    // An untouched mask reads as "//" and 31/02/2024 does not exist; both give an invalid date.
    // The check applies to either option when the list is refreshed by its button or a filter.
    if (validaData && !desde.isValid()) {
        Local->MSG_OK(QStringLiteral("A data digitada está errada!"), true);
        EdtImpressao->setFocus();
        return false;
    }
    QVariantMap p;
    db::Query q;
    q.setSQL(cartoes::SqlListaLiberacao(rbRecemAlterado->isChecked(), desde, ui::CbbChaveEscolhida(cmbRegionaisLiberaCartao),
                                        ui::CbbChaveEscolhida(cmbFiliaisLiberaCartao), p));
    q.bind(p);
    q.open();
    preencheListaCartoes(LsvLiberaCartao, q, false);
    if (LsvLiberaCartao->topLevelItemCount())
        LsvLiberaCartao->setCurrentItem(LsvLiberaCartao->topLevelItem(0));
    return true;
}

// Reads the branch names from the current row of `qryCartoes`, so the caller must have located the
// card first. On cancel it returns false and `filialContrato` is false as well.
bool TfrmImpCartao::EscolheFilialDoCartao(bool &filialContrato)
{
    TfrmEscolherFilialCartao dlg(this);
    auto *d = &dlg;
    d->LblFilialSolicita->setText(qryCartoes.fieldByName(QStringLiteral("nmFilialSolicita")).asString().trimmed());
    d->LblFilialContrato->setText(qryCartoes.fieldByName(QStringLiteral("nmFilialContrato")).asString().trimmed());
    const int r = d->exec();
    filialContrato = r == 1 && d->rbFilialContrato->isChecked();
    return r == 1;
}

// `idPessoas` is changed only when the dialog is accepted. True with an empty list is a valid
// answer: the card is printed without dependants.
bool TfrmImpCartao::EscolheDependentes(const QString &cdContrato, QList<int> &idPessoas)
{
    TfrmEscolherDependentes dlg(this);
    auto *d = &dlg;
    d->cdContrato = cdContrato;
    d->flRemacar = true;
    const int r = d->exec();
    if (r == 1)
        idPessoas = d->Escolhidos();
    return r == 1;
}

// Collects the print data step by step, and leaving any dialog by cancel ends the action before
// anything is written. The selection is tested first, outside ExecutaAcao.
void TfrmImpCartao::btnImprimirClick()
{
    const int idCartao = chaveDoItem(LsvCartoes);
    if (!idCartao) {
        Local->MSG_OK(QStringLiteral("ERRO: Você deve selecionar um cartão antes de imprimir!"), true);
        return;
    }
    ExecutaAcao([this, idCartao] {
        // Moves the query to the selected card. All fields below, and the names in the branch
        // dialog, come from that row, so this has to succeed before anything else.
        if (!qryCartoes.locate(QStringLiteral("idCartao"), idCartao))
            throw std::runtime_error("O cartão não está mais na lista. Atualize a lista.");
        cartoes::ImpressaoCartao c;
        c.idCartao = idCartao;
        c.idContrato = qryCartoes.fieldByName(QStringLiteral("idContrato")).asInteger();
        c.cdContrato = qryCartoes.fieldByName(QStringLiteral("cdContrato")).asString();
        c.individual = qryCartoes.fieldByName(QStringLiteral("flIndividual")).asBoolean();
        const int solicita = qryCartoes.fieldByName(QStringLiteral("idFilialSolicita")).asInteger();
        const int contrato = qryCartoes.fieldByName(QStringLiteral("idFilialContrato")).asInteger();
        // The requesting branch is the starting value and stays when both are equal. With request
        // from 4 and contract of 9 the user is asked, and only his choice of the contract changes
        // it to 9. The branch also decides whose stock gives the blank.
        c.idFilial = solicita;
        if (solicita != contrato) {
            bool usaContrato = false;
            if (!EscolheFilialDoCartao(usaContrato))
                return;
            if (usaContrato)
                c.idFilial = contrato;
        }
        // An individual card skips the dialog and goes on with an empty list of dependants.
        if (!c.individual && !EscolheDependentes(c.cdContrato, c.idPessoas))
            return;
        c.rotacionado = chbRotacionada->isChecked();
        c.expedicao = rbExpedicao->isChecked();
        c.margemTopo = edtTopo->value();
        c.margemEsquerda = edtEsquerda->value();
        // The typed texts are copied only under the custom option; otherwise the struct keeps its
        // defaults and the texts of the card type are printed.
        if (rbMensagensPersonalizadas->isChecked()) {
            c.mensagens.personalizadas = true;
            c.mensagens.slogan = EdtSlogan->text();
            for (QLineEdit *e : EdtMsg)
                c.mensagens.mensagens << e->text();
        }
        int movimentos = 0;
        try {
            // Does the stock write-off, the record and the print as one unit, and throws if any
            // part fails.
            movimentos = Impressora.Imprime(*Local, c);
        } catch (const std::exception &e) {
            Local->MSG_OK(QStringLiteral("Houve um erro: ") + QString::fromUtf8(e.what()), true);
            // The list is reloaded after a failure too, so the screen shows the state the database
            // really has.
            MontaListaCartoes();
            return;
        }
        // One message for each stock movement, so a card with two blank items shows two and a card
        // with none shows nothing.
        for (int i = 0; i < movimentos; ++i)
            Local->MSG_OK(QStringLiteral("Item Baixo com Sucesso!"));
        MontaListaCartoes();
    });
}

// Releases the selected card and then takes the user to the print list, where it waits again.
void TfrmImpCartao::btnLiberaCartaoClick()
{
    const int idCartao = chaveDoItem(LsvLiberaCartao);
    if (!idCartao) {
        Local->MSG_OK(QStringLiteral("ERRO: Você deve selecionar um cartão para liberar!"), true);
        return;
    }
    // The option tells which kind of list the card came from, because clicking either one rebuilds
    // the list at once. Cards held after a contract change need no such permission.
    if (rbJaImpresso->isChecked() && !Local->TemPermissao(op::LiberarCartaoImpresso)) {
        Local->MSG_OK(QStringLiteral("Usuário sem permissão para liberar cartão impresso."), true);
        return;
    }
    cartoes::LiberaCartao(idCartao);
    Local->MSG_OK(QStringLiteral("Cartão Liberado!"));
    // Switching tabs already reloads the print list through the tab signal. That signal does not
    // come when the tab is current, so only then is the list loaded here.
    if (pgc->currentWidget() == tbsCartoes)
        MontaListaCartoes();
    else
        pgc->setCurrentWidget(tbsCartoes);
}
