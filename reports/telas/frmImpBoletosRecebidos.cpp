/*
 * Lists the invoices paid at the cash desk in a period, with a summary by branch, as a report
 * preview. FormShow loads the branches visible to the user into m_visiveis, and the Monta methods
 * bind that list to limit what can be chosen, except MontaUsuarios, which asks the database
 * itself. Two chains of lists depend on each other: region and administrative branch narrow the
 * payment branches, while the user's administrative branch and branch narrow the users.
 * btnVisualizarClick then checks the dates, turns the ticks into a caixa::FiltrosCaixa, opens the
 * two queries with it and passes them to the template.
 */
#include "reports/telas/frmImpBoletosRecebidos.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/telas/TelaDoCaixa.h"
#include "reports/cash/BoletosRecebidos.h"
#include "reports/cash/SecoesCaixa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpBoletosRecebidos);

namespace {

// The ticked names joined by ", ", or `todas` when none or every item is ticked.
QString NomesOuTodas(const QList<caixa::ItemMarcado> &itens, const QString &todas)
{
    QStringList nomes;
    for (const caixa::ItemMarcado &i : itens)
        if (i.marcado)
            nomes << i.texto;
    // With three branches on the list, two ticks give "A, B", while none or three give `todas`. An
    // empty list gives `todas` too.
    return nomes.isEmpty() || nomes.size() == itens.size() ? todas : nomes.join(QStringLiteral(", "));
}

} // namespace

TfrmImpBoletosRecebidos::TfrmImpBoletosRecebidos(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Boletos Recebidos no Caixa"), parent)
{
    colunasListas = 4;
    EdtDtIni = NovaData("EdtDtIni", QStringLiteral("Faturas pagas de:"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Até:"));
    cmbFilialAdministrativaDoUsuario = NovaLista("cmbFilialAdministrativaDoUsuario", QStringLiteral("Filial Administrativa do Usuário:"));
    cmbFiliaisDoUsuario = NovaLista("cmbFiliaisDoUsuario", QStringLiteral("Mostrar na lista abaixo somente usuários da Filial:"));
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Somente faturas baixadas na Regional:"));
    cmbFilialAdministrativaDaBaixa = NovaLista("cmbFilialAdministrativaDaBaixa",
                                               QStringLiteral("Somente faturas baixadas na Filial Administrativa:"));
    chbRelatorioCodBarras = new QCheckBox(QStringLiteral("Exibir Código de Barras"), this);
    chbRelatorioCodBarras->setObjectName(QStringLiteral("chbRelatorioCodBarras"));
    filtros->addRow(QString(), chbRelatorioCodBarras);

    // The users' list with its two boxes.
    auto *g = new QGroupBox(QStringLiteral("Usuários"), this);
    auto *v = new QVBoxLayout(g);
    LsvUsuarios = new QTreeWidget(g);
    LsvUsuarios->setObjectName(QStringLiteral("LsvUsuarios"));
    LsvUsuarios->setHeaderLabels({QStringLiteral("Login"), QStringLiteral("Nome")});
    LsvUsuarios->setRootIsDecorated(false);
    LsvUsuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    LsvUsuarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LsvUsuarios->header()->resizeSection(0, 110);
    // Room for a login and a whole name, and for a dozen users at a glance.
    m_larguraMinimaUsuarios = 110 + LsvUsuarios->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24;
    // The width is kept in a member because MontaUsuarios sets the minimum again after each load
    // and must not go below it. If an "M" is 10 pixels wide, it is 110 + 240 = 350.
    LsvUsuarios->setMinimumWidth(m_larguraMinimaUsuarios);
    LsvUsuarios->setMinimumHeight(LsvUsuarios->fontMetrics().height() * 18);
    v->addWidget(LsvUsuarios);
    ChbMarcaDesmarcaUsuarios = new QCheckBox(QStringLiteral("Marca/Desmarca todos"), g);
    ChbMarcaDesmarcaUsuarios->setObjectName(QStringLiteral("ChbMarcaDesmarcaUsuarios"));
    v->addWidget(ChbMarcaDesmarcaUsuarios);
    ChbExibirSomenteAtivos = new QCheckBox(QStringLiteral("Exibir somente os ativos"), g);
    ChbExibirSomenteAtivos->setObjectName(QStringLiteral("ChbExibirSomenteAtivos"));
    // Ticked from the start, so the first load leaves out users who have a dtInativo.
    ChbExibirSomenteAtivos->setChecked(true);
    v->addWidget(ChbExibirSomenteAtivos);
    // The number of items already in the layout serves as the column, which puts the box to the
    // right of them: with none there it takes column 0.
    listas->addWidget(g, 0, listas->count());

    clbTipoFatura = NovaCheckListComMarca("clbTipoFatura", QStringLiteral("Tipo de Fatura:"), "ChbMarcaDesmarcaTipos",
                                          &ChbMarcaDesmarcaTipos, QStringLiteral("Marca/desmarca todos"));
    clbFiliaisDaBaixa = NovaCheckListComMarca("clbFiliaisDaBaixa", QStringLiteral("Somente Faturas baixadas nas Filiais:"),
                                              "ChbMarcaDesmarcaFiliaisBaixa", &ChbMarcaDesmarcaFiliaisBaixa,
                                              QStringLiteral("Marca/desmarca todos"));
    clbFiliaisDosContratos = NovaCheckListComMarca("clbFiliaisDosContratos", QStringLiteral("Contrato, Venda ou Jazigo das Filiais:"),
                                                   "ChbMarcaDesmarcaFiliais", &ChbMarcaDesmarcaFiliais,
                                                   QStringLiteral("Marca/desmarca todos"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });

    // clicked fires for the user's own clicks and not for changes made by code, and m is the new
    // state given to every row.
    connect(ChbMarcaDesmarcaUsuarios, &QCheckBox::clicked, this, [this](bool m) { ui::MarcaLsv(LsvUsuarios, m); });
    // The administrative branches are reloaded before the payment branches, because the second
    // load reads the key selected in the first list.
    connect(cbbRegional, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] { MontaFiliaisAdmDaBaixa(); MontaFiliaisDaBaixa(); });
    });
    // Here the change goes the other way. The regions are reloaded first, so that
    // MontaFiliaisDaBaixa reads whatever region is selected after the reload.
    connect(cmbFilialAdministrativaDaBaixa, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] { MontaRegionais(); MontaFiliaisDaBaixa(); });
    });
    // MontaUsuarios reads both user lists, so the branch list must be refreshed before it.
    connect(cmbFilialAdministrativaDoUsuario, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] { MontaFiliaisDoUsuario(); MontaUsuarios(); });
    });
    connect(cmbFiliaisDoUsuario, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    // A ticked user is drawn in bold red.
    caixa::DestacaMarcados(LsvUsuarios);
}

void TfrmImpBoletosRecebidos::FormShow()
{
    TfrmImpContratoPai::FormShow();
    EdtDtIni->setText(Hoje());
    // Both dates start on the same day, so the default period is a single day.
    EdtDtFim->setText(EdtDtIni->text());
    EdtDtIni->setFocus();
    // Must come before the lists below, which bind m_visiveis. It is read once per showing, and
    // btnVisualizarClick later puts the same list into the filter.
    m_visiveis = caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario);
    PreencheClb(clbTipoFatura,
                QStringLiteral("select T.idTipoFatura as id, trim(T.nmTipoFatura) as nm from cntTipoFatura T"
                               " where T.idTipoFatura <> 15 order by T.nmTipoFatura"),
                QStringLiteral("id"), QStringLiteral("nm"));
    // An administrative branch is offered if it is not deactivated and has at least one visible
    // branch. The keys travel as a single array value, so the statement is the same for any number
    // of branches. An empty array matches nothing, which leaves no branch to choose.
    Preenche(cmbFilialAdministrativaDoUsuario,
             QStringLiteral("select A.idFilialAdministrativa as id, trim(A.nmFilialAdministrativa) as nm from tbgFilialAdministrativa A"
                            " where not A.flDesativada and exists (select 1 from tbgFilial F where F.idFilialAdministrativa ="
                            " A.idFilialAdministrativa and F.idFilial = any (cast(:vis as integer[]))) order by 2"),
             QStringLiteral("id"), QStringLiteral("nm"), QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"),
             {{QStringLiteral("vis"), db::ArrayDeChaves(m_visiveis)}});
    MontaFiliaisAdmDaBaixa();
    MontaRegionais();
    MontaFiliaisDoUsuario();
    // These branches depend on visibility alone and on none of the combo boxes, so this is the one
    // place that loads them.
    PreencheClb(clbFiliaisDosContratos,
                QStringLiteral("select F.idFilial as id, trim(F.nmFilial) as nm from tbgFilial F"
                               " where F.idFilial = any (cast(:vis as integer[])) order by F.nmFilial"),
                QStringLiteral("id"), QStringLiteral("nm"), {{QStringLiteral("vis"), db::ArrayDeChaves(m_visiveis)}});
    // Runs after the region and administrative lists are filled, because it reads the keys
    // selected in both. MontaUsuarios comes last for the same reason, with the two user lists.
    MontaFiliaisDaBaixa();
    MontaUsuarios();
}

// The region test sits inside the exists, so a single branch must be both visible and in the
// region. With region 2 chosen, an administrative branch whose only visible branch is in region 1
// is left out, even if it also has a hidden one in region 2. Key 0 lifts the region test.
void TfrmImpBoletosRecebidos::MontaFiliaisAdmDaBaixa()
{
    Preenche(cmbFilialAdministrativaDaBaixa,
             QStringLiteral("select A.idFilialAdministrativa as id, trim(A.nmFilialAdministrativa) as nm from tbgFilialAdministrativa A"
                            " where not A.flDesativada and exists (select 1 from tbgFilial F where F.idFilialAdministrativa ="
                            " A.idFilialAdministrativa and F.idFilial = any (cast(:vis as integer[]))"
                            " and (:reg = 0 or F.idRegional = :reg)) order by 2"),
             QStringLiteral("id"), QStringLiteral("nm"), QStringLiteral("-- TODAS AS FILIAIS ADM--"),
             {{QStringLiteral("vis"), db::ArrayDeChaves(m_visiveis)}, {QStringLiteral("reg"), ui::CbbChaveEscolhida(cbbRegional)}});
}

// Offers the active regions with at least one visible branch. The administrative branch chosen
// does not narrow them, though choosing one triggers this reload.
void TfrmImpBoletosRecebidos::MontaRegionais()
{
    Preenche(cbbRegional,
             QStringLiteral("select R.idRegional as id, trim(R.nmRegional) as nm from tbgRegional R"
                            " where not R.flDesativada and exists (select 1 from tbgFilial F where F.idRegional = R.idRegional"
                            " and F.idFilial = any (cast(:vis as integer[]))) order by 2"),
             QStringLiteral("id"), QStringLiteral("nm"), QStringLiteral("-- TODAS AS REGIONAIS --"),
             {{QStringLiteral("vis"), db::ArrayDeChaves(m_visiveis)}});
}

// A key of 0 in :fa lists all the visible branches, and any other key keeps those of that
// administrative branch.
void TfrmImpBoletosRecebidos::MontaFiliaisDoUsuario()
{
    Preenche(cmbFiliaisDoUsuario,
             QStringLiteral("select F.idFilial as id, trim(F.nmFilial) as nm from tbgFilial F"
                            " where F.idFilial = any (cast(:vis as integer[])) and (:fa = 0 or F.idFilialAdministrativa = :fa)"
                            " order by 2"),
             QStringLiteral("id"), QStringLiteral("nm"), QStringLiteral("-- TODAS AS FILIAIS --"),
             {{QStringLiteral("vis"), db::ArrayDeChaves(m_visiveis)},
              {QStringLiteral("fa"), ui::CbbChaveEscolhida(cmbFilialAdministrativaDoUsuario)}});
}

// Both keys apply together, and 0 lifts its own condition: with fa 0 and reg 4, all visible
// branches of region 4 are listed, whatever their administrative branch. Visibility is tested in
// every case.
void TfrmImpBoletosRecebidos::MontaFiliaisDaBaixa()
{
    PreencheClb(clbFiliaisDaBaixa,
                QStringLiteral("select F.idFilial as id, trim(F.nmFilial) as nm from tbgFilial F"
                               " where (:fa = 0 or F.idFilialAdministrativa = :fa) and (:reg = 0 or F.idRegional = :reg)"
                               " and F.idFilial = any (cast(:vis as integer[])) order by F.nmFilial"),
                QStringLiteral("id"), QStringLiteral("nm"),
                {{QStringLiteral("vis"), db::ArrayDeChaves(m_visiveis)},
                 {QStringLiteral("fa"), ui::CbbChaveEscolhida(cmbFilialAdministrativaDaBaixa)},
                 {QStringLiteral("reg"), ui::CbbChaveEscolhida(cbbRegional)}});
}

// Rebuilds the users' list from the two user combo boxes and the "active only" box. Visibility
// comes from segVisibilidadeFilial in the statement itself, not from m_visiveis. The inner joins
// leave out a user who has no matching person or branch. When :ativos is false, "not :ativos" is
// true and inactive users are listed as well.
void TfrmImpBoletosRecebidos::MontaUsuarios()
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select U.idPessoa, upper(trim(U.nmLogin)) as nmLogin, trim(P.nmPessoa) as nmPessoa, trim(F.nmFilial) as nmFilial"
        " from segUsuario U join tbgPessoa P on U.idPessoa = P.idPessoa join tbgFilial F on U.idFilial = F.idFilial"
        " where U.idFilial in (select VF.idFilial from segVisibilidadeFilial VF where VF.idUsuario = :u)"
        " and (:fa = 0 or F.idFilialAdministrativa = :fa)"
        " and (:fil = 0 or U.idFilial = :fil)"
        " and (not :ativos or U.dtInativo is null)"
        " order by 2, 3"));
    q.bind(QStringLiteral("u"), Local->idUsuario);
    q.bind(QStringLiteral("fa"), ui::CbbChaveEscolhida(cmbFilialAdministrativaDoUsuario));
    q.bind(QStringLiteral("fil"), ui::CbbChaveEscolhida(cmbFiliaisDoUsuario));
    q.bind(QStringLiteral("ativos"), ChbExibirSomenteAtivos->isChecked());
    q.open();
    // Setting texts and check states would send itemChanged for each new row. The blocker holds
    // the list's signals until the method returns, and no highlighting is missed since every row
    // starts unticked.
    const QSignalBlocker b(LsvUsuarios);
    LsvUsuarios->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(LsvUsuarios);
        it->setText(0, q.fieldByName(QStringLiteral("nmLogin")).asString());
        it->setText(1, q.fieldByName(QStringLiteral("nmPessoa")).asString());
        // The person's key is kept out of sight on the login column, and the branch name on the
        // name column, so a row can be identified without reading its text.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idPessoa")).asInteger());
        it->setData(1, Qt::UserRole, q.fieldByName(QStringLiteral("nmFilial")).asString());
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so this line is needed as well
        // as the flag. Ticks made before a reload are not carried over.
        it->setCheckState(0, Qt::Unchecked);
    }
    // Names are read whole: the login column takes its longest login and the list is wide enough for the
    // longest name beside it.
    const QAbstractItemView *vista = LsvUsuarios;
    // Called through the base class because QTreeView makes sizeHintForColumn protected. The login
    // column never goes below 110: a hint of 90 gives 110, and one of 150 gives 150.
    const int login = qMax(110, vista->sizeHintForColumn(0));
    LsvUsuarios->header()->resizeSection(0, login);
    // Adds the name column, both frame edges and the scroll bar, so that the bar does not cover
    // the names. With 150 + 300 + 2 + 16 = 468 against a floor of 350, the list takes 468.
    // Starting from the stored floor lets the width shrink again when the next users have shorter
    // names.
    LsvUsuarios->setMinimumWidth(qMax(m_larguraMinimaUsuarios, login + vista->sizeHintForColumn(1) +
                                                                  2 * LsvUsuarios->frameWidth() +
                                                                  LsvUsuarios->style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
}

// Each check can end the run before the next starts: the dates, then the ticked lists, then the
// template. The queries are opened only after all of them pass.
void TfrmImpBoletosRecebidos::btnVisualizarClick()
{
    QDate ini, fim;
    // The final date is not checked while the initial one is invalid, so one wrong date is dealt
    // with at a time.
    if (!Data(EdtDtIni, QStringLiteral("ATENÇÃO! A data Inicial é inválida!"), ini) ||
        !Data(EdtDtFim, QStringLiteral("ATENÇÃO! A data Final é inválida!"), fim))
        return;
    caixa::FiltrosCaixa f;
    // An empty text means success. The fields below are set afterwards, so LeFiltros cannot
    // overwrite them.
    const QString erro = caixa::LeFiltros(f, caixa::ItensDaLista(clbTipoFatura), caixa::ItensDaLista(clbFiliaisDosContratos),
                                          caixa::ItensDaLista(clbFiliaisDaBaixa), caixa::ItensDaLista(LsvUsuarios));
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro, true);
        return;
    }
    f.diaInicio = ini;
    // diaFim carries the day after the one typed: a period ending on 31/03 is stored as 01/04.
    // Code that reads it must treat it as the first day outside the period, while the heading
    // prints the date as typed.
    f.diaFim = fim.addDays(1);
    f.idRegional = ui::CbbChaveEscolhida(cbbRegional);
    f.idFilialAdmBaixa = ui::CbbChaveEscolhida(cmbFilialAdministrativaDaBaixa);
    f.filiaisVisiveis = m_visiveis;
    // Keeps a copy of the completed filter in the member, set only when the checks have passed.
    Filtros = f;

    // The notice lasts until the method returns, so it covers the loading of the template, both
    // queries and the call to Mostra.
    Carregando c(QStringLiteral("Gerando visualização...\nAguarde..."));
    report::Report r;
    // Both templates receive the same datasets and variables below, so a name changed here must be
    // changed in the two of them. Loading first means a missing template costs no query.
    if (!Local->CarregaRelatorio(chbRelatorioCodBarras->isChecked() ? QStringLiteral("BoletosRecebidosCodBarras")
                                                                    : QStringLiteral("BoletosRecebidos"), r))
        return;
    // The report gets the addresses of these locals, which stay open until the method returns and
    // so are still there during Mostra.
    db::Query qryRelatorio, qryResumoFilial;
    AbreConsulta(qryRelatorio, caixa::ConsultaBoletosRecebidos(f), QStringLiteral("BoletosRecebidos.sql"));
    AbreConsulta(qryResumoFilial, caixa::ConsultaResumoBoletosRecebidos(f), QStringLiteral("BoletosRecebidosResumoFilial.sql"));
    r.setDataset(QStringLiteral("Relatorio"), &qryRelatorio);
    r.setDataset(QStringLiteral("ResumoFilial"), &qryResumoFilial);
    r.setVariable(QStringLiteral("Periodo"), QStringLiteral("Período De: %1 Até %2").arg(EdtDtIni->text(), EdtDtFim->text()));
    // nmTipoFatura is not set by this method and comes from the filter as LeFiltros left it.
    r.setVariable(QStringLiteral("Mensalidades"), QStringLiteral("Tipo Fatura: ") + f.nmTipoFatura);
    // The two user branch choices are printed but are not copied into f here. They act by
    // narrowing the users' list, whose ticked rows are what LeFiltros receives.
    r.setVariable(QStringLiteral("UsuarioFilialAdm"), QStringLiteral("Filial Adm do usuário: ") + cmbFilialAdministrativaDoUsuario->currentText());
    r.setVariable(QStringLiteral("UsuarioFilial"), QStringLiteral("Filial do usuário: ") + cmbFiliaisDoUsuario->currentText());
    r.setVariable(QStringLiteral("FilialAdmBaixa"), QStringLiteral("Filial Adm da Baixa: ") + cmbFilialAdministrativaDaBaixa->currentText());
    // Branch names are printed when some but not all are ticked, so a full selection reads "Todas
    // as Filiais" instead of a long list.
    r.setVariable(QStringLiteral("FilialBaixa"), QStringLiteral("Filial Baixa: ") + NomesOuTodas(caixa::ItensDaLista(clbFiliaisDaBaixa), QStringLiteral("Todas as Filiais")));
    r.setVariable(QStringLiteral("FilialContrato"), QStringLiteral("Filial Contrato/Venda/Jazigo: ")
                                                  + NomesOuTodas(caixa::ItensDaLista(clbFiliaisDosContratos), QStringLiteral("Todas as Filiais")));
    Mostra(r);
}
