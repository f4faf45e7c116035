/*
 * Builds the filter screen shared by the attendance reports, keeps its dependent lists up to date
 * and turns the user's choices into a FiltroPosVenda. The constructor creates the widgets and
 * connects the refills; the derived screen then calls MontaListas when shown and LeFiltros when
 * its button is clicked. Refills pass the checks of one list as array parameters to the query of
 * another, so lists must be filled from the top down. LeFiltros also leaves the place titles in
 * fields, where the derived screen picks them up for the report heading.
 */
#include "aftersales/telas/frmImpPosVendaFiltros.h"

#include "core/Local.h"
#include "core/db/SqlText.h"
#include "core/ui/Listas.h"
#include "core/util/Validadores.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

QVariantMap usuario() { return {{QStringLiteral("usu"), Local->idUsuario}}; }

// The date of a masked field: required, or optional (a text without digits passes, as no date).
bool DataDoFiltro(QLineEdit *edt, bool obrigatoria, QDate &data)
{
    // In an optional field, "//" has no digit and passes with a null date, whereas "1//" has one
    // and must then be a complete date. In a required field both are refused, and so is
    // "31/02/2024", because that day does not exist.
    const QString texto = edt->text();
    // Cleared first so that a date left in the filter from before cannot survive an empty field.
    data = QDate();
    bool temDigito = false;
    for (const QChar c : texto)
        temDigito = temDigito || c.isDigit();
    if (!obrigatoria && !temDigito)
        return true;
    data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (util::ValidaData(texto, obrigatoria) && data.isValid())
        return true;
    Local->MSG_OK(QStringLiteral("A data digitada é inválida."), false);
    edt->setFocus();
    return false;
}

QString titulo(const QListWidget *clb, const QString &todos)
{
    // Relies on the list returned having at least three entries: a third entry of "1" selects the
    // general title, and anything else selects the second entry.
    const QStringList v = ui::RetornaValoresCheckList(clb, 0);
    return v.at(2) == QStringLiteral("1") ? todos : v.at(1);
}

} // namespace

TfrmImpPosVendaFiltros::TfrmImpPosVendaFiltros(const QString &titulo, bool hierarquiaRefazFiliais, QWidget *parent)
    : TfrmImpContratoPai(titulo, parent), hierarquiaRefazFiliais(hierarquiaRefazFiliais)
{
    // Eleven lists in rows of four, the dates and the buttons side by side under them: the whole screen
    // fits a notebook's.
    colunasListas = 4;
    // The form layout has to leave the root layout before it can join the footer, as Qt does not
    // add a layout that already has a parent. removeItem only detaches it, so its rows are kept.
    raiz->removeItem(filtros);
    auto *rodape = new QHBoxLayout;
    rodape->addLayout(filtros);
    rodape->addStretch(1);
    botoes = new QVBoxLayout;
    // The stretch goes in first, so whatever is added to this column later sits at the bottom.
    botoes->addStretch(1);
    rodape->addLayout(botoes);
    raiz->addLayout(rodape);
    clbRegional = NovaCheckList("clbRegional", QStringLiteral("REGIONAIS"), "chkRegional", &chkRegional);
    clbFilialAdm = NovaCheckList("clbFilialAdm", QStringLiteral("FILIAL ADM"), "chkFilialAdm", &chkFilialAdm);
    clbFilial = NovaCheckList("clbFilial", QStringLiteral("FILIAL"), "chkFilial", &chkFilial);
    clbAtendente = NovaCheckList("clbAtendente", QStringLiteral("ATENDENTE"), "chkAtendente", &chkAtendente);
    clbStatus = NovaCheckList("clbStatus", QStringLiteral("STATUS"), "chkStatus", &chkStatus);
    clbFuncionario = NovaCheckList("clbFuncionario", QStringLiteral("FUNCIONÁRIO"), "chkFuncionario", &chkFuncionario);
    clbGerenteVendas = NovaCheckList("clbGerenteVendas", QStringLiteral("GERENTE DE VENDAS"), "chkGerenteVendas",
                                     &chkGerenteVendas);
    clbSupervisor = NovaCheckList("clbSupervisor", QStringLiteral("SUPERVISOR REGIONAL"), "chkSupervisor", &chkSupervisor);
    clbTecnico = NovaCheckList("clbTecnico", QStringLiteral("TÉCNICO EM VENDAS"), "chkTecnico", &chkTecnico);
    clbGerenteComercial = NovaCheckList("clbGerenteComercial", QStringLiteral("GERENTE COMERCIAL"), "chkGerenteComercial",
                                        &chkGerenteComercial);
    clbCargoAuditoria = NovaCheckList("clbCargoAuditoria", QStringLiteral("CARGO AUDITORIA"), "chkCargoAuditoria",
                                      &chkCargoAuditoria);
    filtros->addRow(new QLabel(QStringLiteral("DEMAIS FILTROS"), this));
    edtDtVendaDe = NovaData("edtDtVendaDe", QStringLiteral("Vendas de:"));
    edtDtVendaAte = NovaData("edtDtVendaAte", QStringLiteral("Até:"));
    edtDtAuditoriaDe = NovaData("edtDtAuditoriaDe", QStringLiteral("Auditoria de:"));
    edtDtAuditoriaAte = NovaData("edtDtAuditoriaAte", QStringLiteral("Até:"));

    // Checks that refill the lists below them.
    auto aoMarcar = [this](QListWidget *clb, const std::function<void()> &refaz) {
        // refaz is captured by value because the connection outlives the constructor and the
        // function object passed in. itemChanged is emitted for any change to an item, its check
        // state included.
        connect(clb, &QListWidget::itemChanged, this, [this, refaz] { ExecutaAcao(refaz); });
    };
    // The order matters: MontaFilial reads the checks of the administrative branch list, so that
    // list must be rebuilt first.
    auto filiais = [this] {
        MontaFilialAdm();
        MontaFilial();
    };
    aoMarcar(clbRegional, filiais);
    aoMarcar(clbFilialAdm, [this] { MontaFilial(); });
    aoMarcar(clbCargoAuditoria, [this] { MontaFuncionario(); });
    // Only for screens that ask for it: supervisors and employees then rebuild both branch lists,
    // while technicians rebuild just the last one.
    if (hierarquiaRefazFiliais) {
        aoMarcar(clbSupervisor, filiais);
        aoMarcar(clbFuncionario, filiais);
        aoMarcar(clbTecnico, [this] { MontaFilial(); });
    }
    // The boxes: every item to the box's state; the three first-level boxes then refill as a check does.
    const struct { QCheckBox *chk; QListWidget *clb; std::function<void()> refaz; } caixas[] = {
        {chkRegional, clbRegional, filiais},
        {chkFilialAdm, clbFilialAdm, [this] { MontaFilial(); }},
        {chkCargoAuditoria, clbCargoAuditoria, [this] { MontaFuncionario(); }},
        {chkFilial, clbFilial, {}}, {chkAtendente, clbAtendente, {}}, {chkStatus, clbStatus, {}},
        {chkFuncionario, clbFuncionario, {}}, {chkGerenteVendas, clbGerenteVendas, {}},
        {chkSupervisor, clbSupervisor, {}}, {chkTecnico, clbTecnico, {}},
        {chkGerenteComercial, clbGerenteComercial, {}}};
    for (const auto &c : caixas) {
        QCheckBox *chk = c.chk;
        QListWidget *clb = c.clb;
        // Copied out of the table entry because the table is local to the constructor, while the
        // lambda runs on later clicks.
        const std::function<void()> refaz = c.refaz;
        // clicked follows the user's action on the box and not setChecked, so code may change a
        // box without marking or clearing its whole list.
        connect(chk, &QCheckBox::clicked, this, [this, chk, clb, refaz] {
            ExecutaAcao([&] {
                // The items are marked before the refill, since the refill queries with the checks
                // it finds. Boxes whose table entry has an empty function only mark their own
                // list.
                MarcaTodos(clb, chk->isChecked());
                if (refaz)
                    refaz();
            });
        });
    }
}

// Regional, administrative branch and branch must stay in this order, each query reading the lists
// filled before it. At the first showing the position list is still empty when MontaFuncionario
// reads it, so every user of the view is listed as an attendant.
void TfrmImpPosVendaFiltros::MontaListas()
{
    MontaRegional();
    MontaFilialAdm();
    MontaFilial();
    MontaFuncionario();
    MontaStatus();
    MontaVendedor();
    MontaGerentesDeVendas();
    MontaSupervisoresDeVendas();
    MontaTecnicoVendas();
    MontaGerenteComercial();
    MontaCargo();
}

void TfrmImpPosVendaFiltros::MontaRegional()
{
    PreencheClb(clbRegional, aftersales::SqlRegionaisVisiveis(), QStringLiteral("idRegional"), QStringLiteral("nmRegional"),
                usuario());
}

void TfrmImpPosVendaFiltros::MontaFilialAdm()
{
    QVariantMap p = usuario();
    p.insert(QStringLiteral("reg"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional)));
    PreencheClb(clbFilialAdm, aftersales::SqlFiliaisAdmVisiveis(false), QStringLiteral("idFilialAdministrativa"),
                QStringLiteral("nmFilialAdministrativa"), p);
}

void TfrmImpPosVendaFiltros::MontaFilial()
{
    QVariantMap p = usuario();
    p.insert(QStringLiteral("reg"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional)));
    // Both levels are sent, so the query receives the checked regionals as well as the checked
    // administrative branches.
    p.insert(QStringLiteral("fa"), db::ArrayDeChaves(ui::MarcadosClb(clbFilialAdm)));
    PreencheClb(clbFilial, aftersales::SqlFiliaisVisiveis(true), QStringLiteral("idFilial"), QStringLiteral("nmFilial"), p);
}

// With no position checked, :car is an empty array, its cardinality is 0 and the first condition
// lets every user through. With positions 12 and 30 checked, a user stays only if the
// latest-career view has a row for them with one of those two.
void TfrmImpPosVendaFiltros::MontaFuncionario()
{
    // Inactive users too; with auditor positions checked only users whose latest position is one of them.
    PreencheClb(clbAtendente,
                QStringLiteral("select U.idUsuario as idPessoa, U.nmLogin || ' - ' || trim(U.nmUsuario) as Usuario"
                               "  from vwUsuario U"
                               " where (cardinality(cast(:car as integer[])) = 0"
                               "        or exists (select 1 from dbFolha.vwUltimaCarreiraFuncionario FU"
                               "                    where FU.idUsuario = U.idUsuario and FU.idCargo = any (cast(:car as integer[]))))"
                               " order by U.nmLogin"),
                QStringLiteral("idPessoa"), QStringLiteral("Usuario"),
                {{QStringLiteral("car"), db::ArrayDeChaves(ui::MarcadosClb(clbCargoAuditoria))}});
}

void TfrmImpPosVendaFiltros::MontaStatus()
{
    PreencheClb(clbStatus, QStringLiteral("select idPosVendaStatus, trim(nmStatus) as nmStatus from comPosVendaStatus order by nmStatus"),
                QStringLiteral("idPosVendaStatus"), QStringLiteral("nmStatus"));
}

// condicao is spliced into the SQL text and not bound as a parameter, so callers must pass fixed
// conditions, never typed text. An employee with several matching rows appears once thanks to
// distinct, which also requires sorting by a selected column: the 2 is the trimmed name.
void TfrmImpPosVendaFiltros::PreencheHierarquia(QListWidget *clb, const QString &condicao)
{
    PreencheClb(clb,
                QStringLiteral("select distinct A.idFuncionario, trim(A.nmFuncionario) as nmFuncionario"
                               "  from dbFolha.vwCarreiraAtiva A where %1 order by 2").arg(condicao),
                QStringLiteral("idFuncionario"), QStringLiteral("nmFuncionario"));
}

// The condition "true" keeps everyone in the active-career view, so this list also contains the
// people of the narrower hierarchy lists.
void TfrmImpPosVendaFiltros::MontaVendedor() { PreencheHierarquia(clbFuncionario, QStringLiteral("true")); }
void TfrmImpPosVendaFiltros::MontaGerentesDeVendas() { PreencheHierarquia(clbGerenteVendas, QStringLiteral("A.idTipoCargo = 9")); }
void TfrmImpPosVendaFiltros::MontaSupervisoresDeVendas()
{
    PreencheHierarquia(clbSupervisor, QStringLiteral("A.idTipoCargo in (3, 4)"));
}
// Tests the position itself, idCargo, where the other hierarchy lists test the position type,
// idTipoCargo.
void TfrmImpPosVendaFiltros::MontaTecnicoVendas() { PreencheHierarquia(clbTecnico, QStringLiteral("A.idCargo = 266")); }
void TfrmImpPosVendaFiltros::MontaGerenteComercial() { PreencheHierarquia(clbGerenteComercial, QStringLiteral("A.idTipoCargo = 5")); }

void TfrmImpPosVendaFiltros::MontaCargo()
{
    // The name shown is nmCtps, or nmCargo where nmCtps is null; sorting by column 2 follows the
    // name actually displayed.
    PreencheClb(clbCargoAuditoria,
                QStringLiteral("select idCargo, trim(coalesce(nmCtps, nmCargo)) as nmCtps from dbFolha.folCargo order by 2"),
                QStringLiteral("idCargo"), QStringLiteral("nmCtps"));
}

bool TfrmImpPosVendaFiltros::LeFiltros(aftersales::FiltroPosVenda &f)
{
    // Evaluation stops at the first wrong date, so one message is shown and that field gets the
    // focus. On false the filter is only partly filled and must not be used.
    if (!DataDoFiltro(edtDtVendaDe, true, f.vendaDe) || !DataDoFiltro(edtDtVendaAte, true, f.vendaAte)
        || !DataDoFiltro(edtDtAuditoriaDe, false, f.auditoriaDe) || !DataDoFiltro(edtDtAuditoriaAte, false, f.auditoriaAte))
        return false;
    f.idUsuario = Local->idUsuario;
    f.regionais = ui::MarcadosClb(clbRegional);
    f.filiaisAdm = ui::MarcadosClb(clbFilialAdm);
    f.filiais = ui::MarcadosClb(clbFilial);
    // The titles are taken in the same pass as the keys, so the heading printed matches the places
    // sent to the query.
    nmRegional = titulo(clbRegional, QStringLiteral("TODAS AS REGIONAIS"));
    nmFilialAd = titulo(clbFilialAdm, QStringLiteral("TODAS AS FILIAIS ADM"));
    nmFilial = titulo(clbFilial, QStringLiteral("TODAS AS FILIAIS"));
    f.atendentes = ui::MarcadosClb(clbAtendente);
    f.status = ui::MarcadosClb(clbStatus);
    f.funcionarios = ui::MarcadosClb(clbFuncionario);
    f.gerentesVenda = ui::MarcadosClb(clbGerenteVendas);
    f.supervisores = ui::MarcadosClb(clbSupervisor);
    f.tecnicos = ui::MarcadosClb(clbTecnico);
    f.gerentesComerciais = ui::MarcadosClb(clbGerenteComercial);
    f.cargos = ui::MarcadosClb(clbCargoAuditoria);
    return true;
}
