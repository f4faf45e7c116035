/*
 * Implements the window shared by the two change reports, driven by a Textos record that supplies
 * the captions, the selector's SQL and the two report functions. FormShow fills the selector; the
 * button then checks the choice, reads the period, opens the query, loads and prepares the
 * template and shows the preview. The query is a member handed to the report by address, while the
 * report itself lives only during one click.
 */
#include "admin/alteracoes/frmRelAlteracoesPai.h"
#include "core/ui/DataEdt.h"

#include "core/util/FormatosBR.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/report/Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The initialisers follow the field order of Textos, with seven of them plain texts in a row, so a
// swapped pair would still compile. The last two are the functions that build the query and load
// the template, and both must belong to the same report.
const TfrmRelAlteracoesPai::Textos TfrmRelAlteracoesPai::AlteracoesVevev{
    QStringLiteral("frmRelAlteracoesVevev"), QStringLiteral("cmbVevev"), QStringLiteral("Alterações nos Grupos"),
    QStringLiteral("Somente alterações no Vevev:"), QStringLiteral("-- ESCOLHA UM VEVEV --"),
    QStringLiteral("Deve se Escolher um Vevev!"), QStringLiteral("select idVevev, nmVevev from segVevev order by nmVevev"),
    QStringLiteral("idVevev"), QStringLiteral("nmVevev"), &MontaRelatorioAlteracoesVevev, &CarregaRelatorioAlteracoesVevev};

// Active users only, as login - name.
const TfrmRelAlteracoesPai::Textos TfrmRelAlteracoesPai::AlteracoesUsuario{
    QStringLiteral("frmRelAlteracaoUsuario"), QStringLiteral("cmbUsuario"), QStringLiteral("Alterações nos Usuários"),
    QStringLiteral("Somente alterações no Usuário:"), QStringLiteral("-- ESCOLHA UM USUÁRIO --"),
    QStringLiteral("Deve se Escolher um Usuário!"),
    QStringLiteral("select U.idPessoa, concat(rtrim(U.nmLogin), ' - ', rtrim(P.nmPessoa)) as dsUsuario"
                   "  from segUsuario U join tbgPessoa P on P.idPessoa = U.idPessoa"
                   " where U.dtInativo is null"
                   " order by U.nmLogin"),
    QStringLiteral("idPessoa"), QStringLiteral("dsUsuario"), &MontaRelatorioAlteracaoUsuario,
    &CarregaRelatorioAlteracaoUsuario};

TfrmRelAlteracoesPai::TfrmRelAlteracoesPai(const Textos &textos, QWidget *parent)
    : TfrmSimples(parent), m_textos(textos)
{
    // Object names come from the record, so each descendant's window and selector keep their own
    // names although the widgets are created here.
    setObjectName(textos.Nome);
    FechaComEsc = true;
    setWindowTitle(textos.Titulo);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto *g = new QGridLayout(this);
    lblSelecao = new QLabel(textos.Rotulo, this);
    cmbSelecao = new QComboBox(this);
    cmbSelecao->setObjectName(textos.NomeSelecao);
    cmbSelecao->setMinimumWidth(360);
    lblSelecao->setBuddy(cmbSelecao);
    g->addWidget(lblSelecao, 0, 0, 1, 4);
    g->addWidget(cmbSelecao, 1, 0, 1, 4);

    chbFiltrarPorData = new QCheckBox(QStringLiteral("Filtrar por data de alteração"), this);
    chbFiltrarPorData->setObjectName(QStringLiteral("chbFiltrarPorData"));
    // Starts checked to match the date fields, which are created enabled; chbFiltrarPorDataClick
    // keeps the two in step afterwards.
    chbFiltrarPorData->setChecked(true);
    g->addWidget(chbFiltrarPorData, 2, 0, 1, 4);
    auto data = [this](const QString &nome) {
        auto *e = new TDataEdt(this);
        e->setObjectName(nome);
        e->setMaximumWidth(90);
        return e;
    };
    lblDtInicial = new QLabel(QStringLiteral("Data Inicial:"), this);
    lblDtInicial->setObjectName(QStringLiteral("lblDtInicial"));
    EdtDtIni = data(QStringLiteral("EdtDtIni"));
    lblDtFinal = new QLabel(QStringLiteral("Data Final:"), this);
    lblDtFinal->setObjectName(QStringLiteral("lblDtFinal"));
    EdtDtFim = data(QStringLiteral("EdtDtFim"));
    g->addWidget(lblDtInicial, 3, 0);
    g->addWidget(EdtDtIni, 3, 1);
    g->addWidget(lblDtFinal, 3, 2);
    g->addWidget(EdtDtFim, 3, 3);

    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    // Without this, Enter pressed in another field of the dialog could trigger the button.
    btnVisualizar->setAutoDefault(false);
    g->addWidget(btnVisualizar, 4, 3);
    g->setRowStretch(5, 1);
    resize(420, 190);

    // clicked fires on the user's action but not on setChecked, so code that changes the box must
    // call chbFiltrarPorDataClick itself.
    connect(chbFiltrarPorData, &QCheckBox::clicked, this, [this] { chbFiltrarPorDataClick(); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
}

void TfrmRelAlteracoesPai::FormShow()
{
    db::Query q;
    q.setSQL(m_textos.SqlSelecao);
    // PrimeiroItem takes index 0, which btnVisualizarClick relies on to tell that nothing was
    // chosen.
    ui::MontaCbb(m_textos.PrimeiroItem, m_textos.CampoChave, m_textos.CampoTexto, cmbSelecao, &q, true);
    cmbSelecao->setFocus();
}

void TfrmRelAlteracoesPai::chbFiltrarPorDataClick()
{
    const bool on = chbFiltrarPorData->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(lblDtInicial), static_cast<QWidget *>(EdtDtIni),
                       static_cast<QWidget *>(lblDtFinal), static_cast<QWidget *>(EdtDtFim)})
        w->setEnabled(on);
}

bool TfrmRelAlteracoesPai::LePeriodo(TPeriodoAlteracao &Periodo)
{
    // With the filter off, the dates are neither read nor validated, so leftover text in the
    // disabled fields cannot block the report.
    Periodo.Filtrar = chbFiltrarPorData->isChecked();
    if (!Periodo.Filtrar)
        return true;
    auto le = [](QLineEdit *e, QDate &d, const QString &msg) {
        // The text is converted only after it passes validation; otherwise d becomes a null date,
        // which the isValid test below turns into the message and the return of focus to the
        // field.
        d = util::ValidaData(e->text(), true) ? formatos::lerData(e->text()) : QDate();
        if (d.isValid())
            return true;
        Local->MSG_OK(msg, true);
        e->setFocus();
        return false;
    };
    // && stops at the first bad field, so the user gets one message at a time and the focus stays
    // on the field it concerns.
    return le(EdtDtIni, Periodo.Inicio, QStringLiteral("A Data Inicial digitada é inválida!")) &&
           le(EdtDtFim, Periodo.Fim, QStringLiteral("A Data Final digitada é inválida!"));
}

void TfrmRelAlteracoesPai::btnVisualizarClick()
{
    // Index 0 is the prompt item and -1 an empty selector; neither has a record to report on.
    if (cmbSelecao->currentIndex() <= 0) {
        Local->MSG_OK(m_textos.MsgEscolha, true);
        cmbSelecao->setFocus();
        return;
    }
    TPeriodoAlteracao periodo;
    if (!LePeriodo(periodo))
        return;
    report::Report rpt;
    Local->MSG_Carregando(QStringLiteral("Gerando visualização...\rAguarde..."));
    bool carregado = false;
    // The waiting message must be closed on every way out. The catch closes it and rethrows, so
    // the error still reaches the caller's handling.
    try {
        // The query is opened before the template is loaded, because preparing the report reads
        // its rows.
        m_textos.MontaConsulta(qry, ui::CbbChave(cmbSelecao), periodo);
        carregado = m_textos.CarregaModelo(*Local, rpt, qry, cmbSelecao->currentText(), periodo);
        if (carregado)
            rpt.prepare();
    } catch (...) {
        Local->CarregandoFechar();
        throw;
    }
    Local->CarregandoFechar();
    // Shown only after the waiting message is closed, since the modal preview holds this call
    // until the user leaves it.
    if (carregado)
        ExibeRelatorio(rpt);
}

void TfrmRelAlteracoesPai::ExibeRelatorio(report::Report &rpt)
{
    rpt.preview(this);
}
