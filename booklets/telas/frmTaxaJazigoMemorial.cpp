/*
 * Lets the user pick a period and a company, administrative branch and branch, then shows the
 * matching fees as a printed report or a spreadsheet. The three lists depend on each other from
 * top to bottom: each is filled from the keys chosen in the ones above it, so they have to be
 * rebuilt in that order. Both buttons go through ComTaxas, which checks the dates, turns the
 * screen into a filter, runs the query and lends it to a callback. The callback builds the output
 * and closes the waiting message before showing it.
 */
#include "booklets/telas/frmTaxaJazigoMemorial.h"

#include "booklets/relatorios/TaxaMemorial.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmTaxaJazigoMemorial);

namespace {

// The query has to name its columns id and nm, because those are the names handed to MontaCbb.
// padrao is the text of the entry that stands for no choice.
void montaMemorial(QComboBox *cbb, const QString &padrao, const QString &sql, const QVariantMap &params = {})
{
    db::Query q;
    q.setSQL(sql);
    q.bind(params);
    ui::MontaCbb(padrao, QStringLiteral("id"), QStringLiteral("nm"), cbb, &q, true);
}

} // namespace

TfrmTaxaJazigoMemorial::TfrmTaxaJazigoMemorial(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmTaxaJazigoMemorial"));
    setWindowTitle(QStringLiteral("Taxa Jazigo Memorial"));
    FechaComEsc = true;
    AplicaMetadados(this);
    auto *g = new QGridLayout(this);
    edtInicio = new QLineEdit(this);
    edtFim = new QLineEdit(this);
    // The mask keeps its slashes even in an untouched field, so an empty date reads "//" and is
    // turned down by Datas.
    for (QLineEdit *e : {edtInicio, edtFim})
        e->setInputMask(QStringLiteral("99/99/9999"));
    cbbEmpresa = new QComboBox(this);
    cbbFilialAdministrativa = new QComboBox(this);
    cbbFilial = new QComboBox(this);
    g->addWidget(new QLabel(QStringLiteral("Inicio"), this), 0, 0);
    g->addWidget(edtInicio, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Fim"), this), 0, 2);
    g->addWidget(edtFim, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Empresa"), this), 1, 0);
    g->addWidget(cbbEmpresa, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Filial Administrativa"), this), 2, 0);
    g->addWidget(cbbFilialAdministrativa, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Filial"), this), 3, 0);
    g->addWidget(cbbFilial, 3, 1, 1, 3);
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    btnExcel = new QPushButton(QStringLiteral("Excel"), this);
    g->addWidget(btnVisualizar, 4, 2);
    g->addWidget(btnExcel, 4, 3);
    // Both functions receive a reference to a local object of the click handler, so a replacement
    // must finish with it before returning.
    MostraRelatorio = [this](report::Report &r) { r.preview(this); };
    AbrePlanilha = [](office::PastaDeTrabalho &p) { Local->AbreExcel(p); };
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizarClick(); }); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnExcelClick(); }); });
    // activated fires only on a choice made by the user, so filling the lists from code does not
    // start this chain. The administrative branches come first because MontaFiliais reads the key
    // chosen there.
    connect(cbbEmpresa, &QComboBox::activated, this, [this] {
        MontaFiliaisAdministrativas();
        MontaFiliais();
    });
    connect(cbbFilialAdministrativa, &QComboBox::activated, this, [this] { MontaFiliais(); });
}

void TfrmTaxaJazigoMemorial::FormShow()
{
    // Top down: each call reads the choices of the lists filled before it.
    MontaEmpresas();
    MontaFiliaisAdministrativas();
    MontaFiliais();
}

void TfrmTaxaJazigoMemorial::MontaEmpresas()
{
    // A null flDesativado counts as active.
    montaMemorial(cbbEmpresa, QStringLiteral("-- TODAS AS EMPRESAS --"),
                  QStringLiteral("select idEmpresa as id, nmRazaoSocial as nm from tbgEmpresa"
                                 " where not coalesce(flDesativado, false) order by nmRazaoSocial"));
}

void TfrmTaxaJazigoMemorial::MontaFiliaisAdministrativas()
{
    // Key 0 switches the company condition off; with company 7 chosen, only rows with idEmpresa 7
    // remain.
    montaMemorial(cbbFilialAdministrativa, QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"),
                  QStringLiteral("select idFilialAdministrativa as id, nmFilialAdministrativa as nm"
                                 "  from tbgFilialAdministrativa where not coalesce(flDesativada, false)"
                                 "   and (cast(:e as integer) = 0 or idEmpresa = :e) order by nmFilialAdministrativa"),
                  {{QStringLiteral("e"), ui::CbbChaveEscolhida(cbbEmpresa)}});
}

void TfrmTaxaJazigoMemorial::MontaFiliais()
{
    // The two conditions add up, and each is dropped when its key is 0: administrative branch 0
    // with company 7 lists every active branch of company 7.
    montaMemorial(cbbFilial, QStringLiteral("-- TODAS AS FILIAIS --"),
                  QStringLiteral("select idFilial as id, nmFilial as nm from tbgFilial where not coalesce(flDesativada, false)"
                                 "   and (cast(:a as integer) = 0 or idFilialAdministrativa = :a)"
                                 "   and (cast(:e as integer) = 0 or idEmpresa = :e) order by nmFilial"),
                  {{QStringLiteral("a"), ui::CbbChaveEscolhida(cbbFilialAdministrativa)},
                   {QStringLiteral("e"), ui::CbbChaveEscolhida(cbbEmpresa)}});
}

bool TfrmTaxaJazigoMemorial::Datas(QDate &inicio, QDate &fim)
{
    // The parse rejects days that don't exist, such as 31/02/2024, as well as half-filled fields.
    // Both outputs are written even on failure, so they are usable only when the result is true.
    inicio = QDate::fromString(edtInicio->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    fim = QDate::fromString(edtFim->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!inicio.isValid() || !fim.isValid()) {
        Local->MSG_OK(QStringLiteral("Data inválida, verifique"), true);
        edtInicio->setFocus();
        return false;
    }
    return true;
}

void TfrmTaxaJazigoMemorial::ComTaxas(const std::function<void(db::Query &)> &usa)
{
    memorial::FiltroTaxaMemorial f;
    // Checked before the waiting message opens, so the warning never competes with it. On a bad
    // date the callback is not called at all.
    if (!Datas(f.dtInicio, f.dtFim))
        return;
    f.idEmpresa = ui::CbbChaveEscolhida(cbbEmpresa);
    f.idFilialAdministrativa = ui::CbbChaveEscolhida(cbbFilialAdministrativa);
    f.idFilial = ui::CbbChaveEscolhida(cbbFilial);
    Local->MSG_Carregando(QStringLiteral("Gerando visualização...\rAguarde..."));
    try {
        auto q = memorial::ConsultaTaxaMemorial(f);
        usa(*q);
    } catch (...) {
        // Closes the message, then lets the error go on to the caller. When the preview itself
        // throws, the callback has already closed the message and this is a second call.
        Local->CarregandoFechar();
        throw;
    }
}

void TfrmTaxaJazigoMemorial::btnVisualizarClick()
{
    ComTaxas([this](db::Query &q) {
        report::Report r;
        // Returning from here is no error, so the catch in ComTaxas doesn't run and the message
        // has to be closed by hand.
        if (!Local->CarregaRelatorio(QStringLiteral("Relatorios\\TaxaJazigoMemorial.fr3"), r)) {
            Local->CarregandoFechar();
            return;
        }
        // The headings take the texts on screen, while the query was filtered by the keys behind
        // them; both are read in the same click and so agree.
        r.setVariable(QStringLiteral("Periodo"), QStringLiteral("De: ") + edtInicio->text() + QStringLiteral(" até ") + edtFim->text());
        r.setVariable(QStringLiteral("Empresa"), QStringLiteral("Empresa: ") + cbbEmpresa->currentText());
        r.setVariable(QStringLiteral("FilialAdministrativa"), QStringLiteral("Filial Adm.: ") + cbbFilialAdministrativa->currentText());
        r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cbbFilial->currentText());
        // The report gets the query's address, not its rows, so it must be shown inside this
        // callback, while the query is alive.
        r.setDataset(QStringLiteral("Relatorio"), &q);
        Local->CarregandoFechar();
        MostraRelatorio(r);
    });
}

void TfrmTaxaJazigoMemorial::btnExcelClick()
{
    ComTaxas([this](db::Query &q) {
        office::PastaDeTrabalho pasta;
        memorial::MontaPlanilhaTaxaMemorial(
            q,
            {QStringLiteral("TAXA JAZIGO MEMORIAL SOLVINA"),
             QStringLiteral("De: ") + edtInicio->text() + QStringLiteral(" até ") + edtFim->text(),
             QStringLiteral("Empresa: ") + cbbEmpresa->currentText(),
             QStringLiteral("Filial Administrativa: ") + cbbFilialAdministrativa->currentText(),
             QStringLiteral("Filial: ") + cbbFilial->currentText()},
            pasta);
        // The sheet is complete at this point, so the waiting message goes away before the
        // workbook opens.
        Local->CarregandoFechar();
        AbrePlanilha(pasta);
    });
}
