/*
 * Reports the boletos still unsettled for an issue period, a bank and a branch, and holds the
 * filter helpers that the settled-boletos screen uses too. The helpers build the bank group and
 * fill the two branch lists, storing each id as the item's data with 0 for "all". FormShow fills
 * the administrative list before the branch list, because the second is loaded from the first
 * one's current entry. Visualizar checks both dates, copies the controls into a filter, opens QRY
 * and passes it to the report model.
 */
#include "counterline/telas/frmImpOndrela_BoletosNaoBaixados.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/report/Report.h"
#include "counterline/boletos/RelatoriosOndrela.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

QV_REGISTRA_TELA(TfrmImpOndrela_BoletosNaoBaixados);

// Both output pointers must be valid, since they are written without a test. The buttons belong to
// the group box and the box to the screen, so Qt frees them with it and the caller deletes
// nothing.
QRadioButton *NovoFiltroDoBanco(QWidget *tela, QFormLayout *filtros, QRadioButton **bradesco, QRadioButton **itau)
{
    auto *g = new QGroupBox(QStringLiteral("Filtro do Banco"), tela);
    g->setObjectName(QStringLiteral("rgBanco"));
    auto *h = new QHBoxLayout(g);
    // Radio buttons with the same parent exclude each other, so giving all three the group box as
    // parent is what keeps a single bank chosen.
    auto *todos = new QRadioButton(QStringLiteral("Todos"), g);
    todos->setObjectName(QStringLiteral("rbTodos"));
    *bradesco = new QRadioButton(QStringLiteral("Bradesco"), g);
    (*bradesco)->setObjectName(QStringLiteral("rbBradesco"));
    *itau = new QRadioButton(QStringLiteral("Itaú"), g);
    (*itau)->setObjectName(QStringLiteral("rbItau"));
    h->addWidget(todos);
    h->addWidget(*bradesco);
    h->addWidget(*itau);
    // Checked from the start, so the group is never without a choice.
    todos->setChecked(true);
    filtros->addRow(g);
    return todos;
}

void PreencheFiliaisAdmOndrela(QComboBox *cbb)
{
    // The list is refilled on every show; without clearing it the entries would pile up.
    cbb->clear();
    cbb->addItem(QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), 0);
    db::Query q;
    // A null flDesativada counts as false, so a branch whose flag was never set is still listed.
    q.setSQL(QStringLiteral("select idFilialAdministrativa, nmFilialAdministrativa from tbgFilialAdministrativa"
                            " where not coalesce(flDesativada, false) order by nmFilialAdministrativa"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        cbb->addItem(q.fieldByName(QStringLiteral("nmFilialAdministrativa")).asString().trimmed(),
                     q.fieldByName(QStringLiteral("idFilialAdministrativa")).asInteger());
    cbb->setCurrentIndex(0);
}

// Lists the branches the logged-in user may see, narrowed to one administrative branch when
// idFilialAdm is not 0. With 3 only the visible branches of 3 appear; with 0 the first condition
// is true for every row and the visibility condition alone decides.
void PreencheFiliaisOndrela(QComboBox *cbb, int idFilialAdm)
{
    cbb->clear();
    cbb->addItem(QStringLiteral("-- TODAS AS FILIAIS --"), 0);
    db::Query q;
    q.setSQL(QStringLiteral("select F.idFilial, F.nmFilial from tbgFilial F"
                            " where (:adm = 0 or F.idFilialAdministrativa = :adm)"
                            "   and F.idFilial in (select VF.idFilial from segVisibilidadeFilial VF where VF.idUsuario = :usuario)"
                            " order by F.nmFilial"));
    // The SQL uses :adm twice, but it is bound once by name.
    q.bind(QStringLiteral("adm"), idFilialAdm).bind(QStringLiteral("usuario"), Local->idUsuario);
    q.open();
    for (q.first(); !q.eof(); q.next())
        cbb->addItem(q.fieldByName(QStringLiteral("nmFilial")).asString().trimmed(), q.fieldByName(QStringLiteral("idFilial")).asInteger());
    cbb->setCurrentIndex(0);
}

TfrmImpOndrela_BoletosNaoBaixados::TfrmImpOndrela_BoletosNaoBaixados(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Boletos não baixados"), parent)
{
    setObjectName(QStringLiteral("frmImpOndrela_BoletosNaoBaixados"));
    cmbFiliaisAdministrativas = NovaLista("cmbFiliaisAdministrativas", QStringLiteral("Filial Administrativa:"));
    cmbFiliais = NovaLista("cmbFiliais", QStringLiteral("Filial:"));
    rbTodos = NovoFiltroDoBanco(this, filtros, &rbBradesco, &rbItau);
    EdtDtIni = NovaData("EdtDtIni", QStringLiteral("Data Inicial:"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Data Final:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    // Runs when the user picks an entry, not when PreencheFiliaisAdmOndrela fills the list, so
    // FormShow calls MontaFiliais on its own.
    connect(cmbFiliaisAdministrativas, QOverload<int>::of(&QComboBox::activated), this,
            [this] { ExecutaAcao([this] { MontaFiliais(); }); });
}

void TfrmImpOndrela_BoletosNaoBaixados::FormShow()
{
    TfrmImpContratoPai::FormShow();
    // Must come before MontaFiliais: it leaves the first entry current, whose data is 0, so the
    // branch list opens with all of the user's branches.
    PreencheFiliaisAdmOndrela(cmbFiliaisAdministrativas);
    MontaFiliais();
    const QString hoje = DataGuardada().toString(QStringLiteral("dd/MM/yyyy"));
    EdtDtIni->setText(hoje);
    EdtDtFim->setText(hoje);
}

void TfrmImpOndrela_BoletosNaoBaixados::MontaFiliais()
{
    PreencheFiliaisOndrela(cmbFiliais, cmbFiliaisAdministrativas->currentData().toInt());
}

void TfrmImpOndrela_BoletosNaoBaixados::btnVisualizarClick()
{
    QDate ini, fim;
    // Both dates are required here, as this report has no switch for its period. The || stops at
    // the first date refused, so the second is not checked after a bad first one.
    if (!Data(EdtDtIni, QStringLiteral("A Data Inicial digitada é inválida!"), ini)
        || !Data(EdtDtFim, QStringLiteral("A Data Final digitada é inválida!"), fim))
        return;
    ondrela::FiltroBoletosOndrela f;
    f.idUsuario = Local->idUsuario;
    f.idFilialAdm = cmbFiliaisAdministrativas->currentData().toInt();
    f.idFilial = cmbFiliais->currentData().toInt();
    f.banco = rbBradesco->isChecked() ? ondrela::BancoFiltro::Bradesco
              : rbItau->isChecked()   ? ondrela::BancoFiltro::Itau
                                      : ondrela::BancoFiltro::Todos;
    f.inicio = ini;
    f.fim = fim;
    ondrela::AbreBoletosNaoBaixados(QRY, f);
    report::Report r;
    // Without the model there is nothing to fill, so the click ends here; the variables below need
    // the loaded report.
    if (!CarregaModelo(r, QStringLiteral("Ondrela_BoletosNaoBaixados"), QStringLiteral("frxDBDataset1"), QRY))
        return;
    r.setVariable(QStringLiteral("Periodo"), QStringLiteral("Emissão: de ") + EdtDtIni->text() + QStringLiteral(" a ") + EdtDtFim->text());
    r.setVariable(QStringLiteral("FilialAdm"), cmbFiliaisAdministrativas->currentText());
    r.setVariable(QStringLiteral("Filial"), cmbFiliais->currentText());
    Mostra(r);
}
