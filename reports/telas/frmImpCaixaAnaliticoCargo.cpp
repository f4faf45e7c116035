/*
 * Narrows staff through five ticked lists and prints the invoices they settled in a period, as
 * detail, summary or both. Each list query receives the ticks of the lists it depends on as
 * arrays, and an empty array means no limit. A tick refills the dependent lists, and FormShow
 * fills them all in the same order. The ticks are the only filter state: btnVisualizarClick reads
 * them afresh, checks the period, opens the queries the chosen type needs and binds them to the
 * report.
 */
#include "reports/telas/frmImpCaixaAnaliticoCargo.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/telas/TelaDoCaixa.h"
#include "reports/cash/CaixaPorCargo.h"
#include "reports/cash/SecoesCaixa.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpCaixaAnaliticoCargo);

// One function object serves every instance of the form. It is returned by reference so a caller
// can assign to it, and it stays empty until someone does.
std::function<void(report::Report &)> &TfrmImpCaixaAnaliticoCargo::Visualizador()
{
    static std::function<void(report::Report &)> f;
    return f;
}

TfrmImpCaixaAnaliticoCargo::TfrmImpCaixaAnaliticoCargo(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *raiz = IniciaDialogo(QStringLiteral("frmImpCaixaAnaliticoCargo"), QStringLiteral("Caixa Analítico Cobrador/Consultor"),
                                      QSize(1000, 560));
    auto *listas = new QGridLayout;
    // Builds one column of the grid: label in row 0, list in row 1, check box in row 2. The list
    // is returned, while the check box goes out through the reference to the member pointer.
    // Capturing by reference is fine because the lambda is used only inside this constructor.
    auto lista = [&](const char *nome, const QString &rotulo, const char *nomeMarca, int coluna, QCheckBox *&chb) {
        auto *l = new QListWidget;
        l->setObjectName(QLatin1String(nome));
        listas->addWidget(new QLabel(rotulo), 0, coluna);
        listas->addWidget(l, 1, coluna);
        chb = new QCheckBox(QStringLiteral("Marca / Desmarca Todos"));
        chb->setObjectName(QLatin1String(nomeMarca));
        listas->addWidget(chb, 2, coluna);
        return l;
    };
    clbRegional = lista("clbRegional", QStringLiteral("REGIONAIS"), "chkTodasRegional", 0, chkTodasRegional);
    clbFilialAdm = lista("clbFilialAdm", QStringLiteral("FILIAIS ADM"), "chkTodasFilialAdm", 1, chkTodasFilialAdm);
    clbFilial = lista("clbFilial", QStringLiteral("FILIAIS"), "chkTodasFilial", 2, chkTodasFilial);
    clbCargo = lista("clbCargo", QStringLiteral("CARGO"), "chkTodasCargo", 3, chkTodasCargo);
    clbFuncionario = lista("clbFuncionario", QStringLiteral("FUNCIONARIO"), "chkTodasFuncionario", 4, chkTodasFuncionario);
    raiz->addLayout(listas, 1);
    auto *rodape = new QHBoxLayout;
    auto *pg = new QGroupBox(QStringLiteral("Pagamento Feito:"));
    auto *lpg = new QHBoxLayout(pg);
    lpg->addWidget(new QLabel(QStringLiteral("Do Dia")));
    edtPgIni = new QLineEdit;
    edtPgIni->setObjectName(QStringLiteral("edtPgIni"));
    // The mask only limits typing to digits in place. It still accepts a blank field or the 31st
    // of February, which become invalid dates when the button is clicked.
    edtPgIni->setInputMask(QStringLiteral("99/99/9999;_"));
    lpg->addWidget(edtPgIni);
    lpg->addWidget(new QLabel(QStringLiteral("Ao Dia")));
    edtPgFim = new QLineEdit;
    edtPgFim->setObjectName(QStringLiteral("edtPgFim"));
    edtPgFim->setInputMask(QStringLiteral("99/99/9999;_"));
    lpg->addWidget(edtPgFim);
    rodape->addWidget(pg);
    auto *tipo = new QGroupBox(QStringLiteral("Tipo  Relatório"));
    auto *lt = new QHBoxLayout(tipo);
    rgTipo = new QButtonGroup(this);
    // The ids follow the captions: 0 for both parts, 1 for the detail, 2 for the summary.
    // btnVisualizarClick compares against these literal numbers, so the order has to stay.
    int i = 0;
    for (const QString &t : {QStringLiteral("Tudo"), QStringLiteral("Somente Analítico"), QStringLiteral("Somente Resumo")}) {
        auto *b = new QRadioButton(t);
        rgTipo->addButton(b, i++);
        lt->addWidget(b);
    }
    rgTipo->button(0)->setChecked(true);
    rodape->addWidget(tipo);
    rodape->addStretch(1);
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"));
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    rodape->addWidget(btnVisualizar);
    raiz->addLayout(rodape);

    // A change in a list refills the lists that depend on it.
    auto liga = [this](QListWidget *l, QCheckBox *c, std::function<void()> refaz) {
        // refaz is captured by value because the connection outlives the constructor that passes
        // it in.
        connect(l, &QListWidget::itemChanged, this, [this, refaz] { ExecutaAcao(refaz); });
        connect(c, &QCheckBox::clicked, this, [this, l, refaz](bool m) {
            {
                // Without the blocker each changed item would emit itemChanged and refill the
                // dependents, so ticking 40 branches could run the queries 40 times. The inner
                // scope ends the blocking before the single refill below. The view still repaints,
                // since the list's model is not blocked.
                const QSignalBlocker b(l);
                for (int k = 0; k < l->count(); ++k)
                    l->item(k)->setCheckState(m ? Qt::Checked : Qt::Unchecked);
            }
            ExecutaAcao(refaz);
        });
    };
    // The refills run from wide to narrow, because each query reads the ticks left in the lists
    // before it. Roles are not refilled, as they do not depend on the regional.
    liga(clbRegional, chkTodasRegional, [this] { MontaFiliaisAdm(); MontaFiliais(); MontaFuncionarios(); });
    liga(clbFilialAdm, chkTodasFilialAdm, [this] { MontaFiliais(); MontaFuncionarios(); });
    liga(clbFilial, chkTodasFilial, [this] { MontaFuncionarios(); });
    liga(clbCargo, chkTodasCargo, [this] { MontaFuncionarios(); });
    // Nothing depends on the employees, so the action is empty. The call is still needed to make
    // the check-all box work.
    liga(clbFuncionario, chkTodasFuncionario, [] {});
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizarClick(); }); });
}

void TfrmImpCaixaAnaliticoCargo::FormShow()
{
    TfrmSimples::FormShow();
    // The employees come last because their query reads the ticks of the other four lists.
    MontaRegionais();
    MontaFiliaisAdm();
    MontaFiliais();
    MontaCargos();
    MontaFuncionarios();
    const QDate hoje = caixa::DiaDoServidor(*Local);
    // The period starts as the current month up to the server's day: on the 17th it runs from the
    // 1st to the 17th.
    edtPgIni->setText(QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
    edtPgFim->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
}

// A regional is listed when the user sees at least one of its branches. The joins give a row per
// visible branch, so distinct is what keeps a regional with three of them from appearing three
// times.
void TfrmImpCaixaAnaliticoCargo::MontaRegionais()
{
    caixa::PreencheLista(clbRegional,
                         QStringLiteral("select distinct R.idRegional as id, trim(R.nmRegional) as nm from tbgRegional R"
                                        " join tbgFilial F on F.idRegional = R.idRegional"
                                        " join segVisibilidadeFilial V on V.idFilial = F.idFilial and V.idUsuario = :u"
                                        " where not R.flDesativada order by 2"),
                         {{QStringLiteral("u"), Local->idUsuario}});
}

// With no regional ticked the array is empty, cardinality is 0 and the condition holds for every
// branch. With 2 and 5 ticked only branches of those regionals pass. array_length would not do
// here, as it gives null for an empty array.
void TfrmImpCaixaAnaliticoCargo::MontaFiliaisAdm()
{
    caixa::PreencheLista(clbFilialAdm,
                         QStringLiteral("select distinct A.idFilialAdministrativa as id, trim(A.nmFilialAdministrativa) as nm"
                                        " from tbgFilialAdministrativa A join tbgFilial F on F.idFilialAdministrativa = A.idFilialAdministrativa"
                                        " join segVisibilidadeFilial V on V.idFilial = F.idFilial and V.idUsuario = :u"
                                        " where (cardinality(cast(:reg as integer[])) = 0 or F.idRegional = any (cast(:reg as integer[])))"
                                        " order by 2"),
                         {{QStringLiteral("u"), Local->idUsuario}, {QStringLiteral("reg"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional))}});
}

// The two limits are joined by "and": with regional 2 and administrative branch 7 ticked, a branch
// must belong to both. Either one left unticked drops out of the condition.
void TfrmImpCaixaAnaliticoCargo::MontaFiliais()
{
    caixa::PreencheLista(clbFilial,
                         QStringLiteral("select F.idFilial as id, trim(F.nmFilial) as nm from tbgFilial F"
                                        " join segVisibilidadeFilial V on V.idFilial = F.idFilial and V.idUsuario = :u"
                                        " where (cardinality(cast(:reg as integer[])) = 0 or F.idRegional = any (cast(:reg as integer[])))"
                                        " and (cardinality(cast(:fa as integer[])) = 0 or F.idFilialAdministrativa = any (cast(:fa as integer[])))"
                                        " order by 2"),
                         {{QStringLiteral("u"), Local->idUsuario}, {QStringLiteral("reg"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional))},
                          {QStringLiteral("fa"), db::ArrayDeChaves(ui::MarcadosClb(clbFilialAdm))}});
}

// Takes neither visibility nor ticks, so FormShow fills it once and the ticked roles survive
// changes in the other lists.
void TfrmImpCaixaAnaliticoCargo::MontaCargos()
{
    caixa::PreencheLista(clbCargo,
                         QStringLiteral("select idCargo as id, trim(nmCargo) as nm from dbFolha.folCargo where flExibeRelatorioCaixaCargo order by 2"),
                         {});
}

// Applies the ticks of all four other lists on top of the user's visibility. The flag is tested
// here too, so that leaving every role unticked still lists only staff whose row carries it.
void TfrmImpCaixaAnaliticoCargo::MontaFuncionarios()
{
    caixa::PreencheLista(clbFuncionario,
                         QStringLiteral("select K.idFuncionario as id, K.nmFuncionario as nm from dbFolha.vwCarreiraCaixaCargo K"
                                        " join segVisibilidadeFilial V on V.idFilial = K.idFilial and V.idUsuario = :u"
                                        " where K.flExibeRelatorioCaixaCargo"
                                        " and (cardinality(cast(:reg as integer[])) = 0 or K.idRegional = any (cast(:reg as integer[])))"
                                        " and (cardinality(cast(:fa as integer[])) = 0 or K.idFilialAdministrativa = any (cast(:fa as integer[])))"
                                        " and (cardinality(cast(:fil as integer[])) = 0 or K.idFilial = any (cast(:fil as integer[])))"
                                        " and (cardinality(cast(:cargo as integer[])) = 0 or K.idCargo = any (cast(:cargo as integer[])))"
                                        " order by 2"),
                         {{QStringLiteral("u"), Local->idUsuario}, {QStringLiteral("reg"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional))},
                          {QStringLiteral("fa"), db::ArrayDeChaves(ui::MarcadosClb(clbFilialAdm))},
                          {QStringLiteral("fil"), db::ArrayDeChaves(ui::MarcadosClb(clbFilial))},
                          {QStringLiteral("cargo"), db::ArrayDeChaves(ui::MarcadosClb(clbCargo))}});
}

void TfrmImpCaixaAnaliticoCargo::btnVisualizarClick()
{
    caixa::FiltroPorCargo f;
    f.inicio = QDate::fromString(edtPgIni->text(), QStringLiteral("dd/MM/yyyy"));
    f.fim = QDate::fromString(edtPgFim->text(), QStringLiteral("dd/MM/yyyy"));
    const QString erro = caixa::ValidaPeriodoPorCargo(f.inicio, f.fim);
    if (!erro.isEmpty()) {
        // The cursor goes to the end date only when that alone is unreadable. In other cases, such
        // as two valid dates that are refused together, it goes to the start date.
        Local->MSG_OK(erro, true);
        (f.inicio.isValid() && !f.fim.isValid() ? edtPgFim : edtPgIni)->setFocus();
        return;
    }
    f.regionais = ui::MarcadosClb(clbRegional);
    f.filiaisAdm = ui::MarcadosClb(clbFilialAdm);
    f.filiais = ui::MarcadosClb(clbFilial);
    f.cargos = ui::MarcadosClb(clbCargo);
    f.funcionarios = ui::MarcadosClb(clbFuncionario);
    // Passed along with the ticks, so the queries receive the user's own limit even when no branch
    // is ticked.
    f.visiveis = caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario);
    const int tipo = rgTipo->checkedId();
    // The report is given the addresses of these queries, so they must live until it has been
    // shown. Declared before r, they are also destroyed after it.
    db::Query qryAnalitico, qryResumo;
    // Type 0 passes both tests and opens both queries; 1 opens only the detail and 2 only the
    // summary.
    if (tipo != 2)
        caixa::ConsultaCargoAnalitico(f).abre(qryAnalitico);
    if (tipo != 1)
        caixa::ConsultaCargoResumo(f).abre(qryResumo);
    report::Report r;
    if (!Local->CarregaRelatorio(QStringLiteral("CaixaPorCargo"), r))
        return;
    // The hidden page is the one whose query was not opened. Both datasets are still bound below,
    // so the template finds both names whatever the type.
    if (tipo == 1)
        r.hidePage(QStringLiteral("Resumo"));
    if (tipo == 2)
        r.hidePage(QStringLiteral("Analitico"));
    r.setDataset(QStringLiteral("Analitico"), &qryAnalitico);
    r.setDataset(QStringLiteral("Resumo"), &qryResumo);
    r.setVariable(QStringLiteral("Periodo"), QStringLiteral("Pagamentos: De ") + edtPgIni->text() + QStringLiteral(" Até ") + edtPgFim->text());
    // An empty std::function tests as false, which leads to the normal preview.
    if (Visualizador())
        Visualizador()(r);
    else
        r.preview(this);
}
