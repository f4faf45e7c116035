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

TfrmRelAlteracoesPai::TfrmRelAlteracoesPai(const Textos &textos, QWidget *parent)
    : TfrmSimples(parent), m_textos(textos)
{
    setWindowTitle(textos.Titulo);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto *g = new QGridLayout(this);
    lblSelecao = new QLabel(textos.Rotulo, this);
    cmbSelecao = new QComboBox(this);
    cmbSelecao->setMinimumWidth(360);
    lblSelecao->setBuddy(cmbSelecao);
    g->addWidget(lblSelecao, 0, 0, 1, 4);
    g->addWidget(cmbSelecao, 1, 0, 1, 4);

    chbFiltrarPorData = new QCheckBox(QStringLiteral("Filtrar por data de alteração"), this);
    chbFiltrarPorData->setObjectName(QStringLiteral("chbFiltrarPorData"));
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
    btnVisualizar->setAutoDefault(false);
    g->addWidget(btnVisualizar, 4, 3);
    g->setRowStretch(5, 1);
    resize(420, 190);

    connect(chbFiltrarPorData, &QCheckBox::clicked, this, [this] { chbFiltrarPorDataClick(); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
}

void TfrmRelAlteracoesPai::FormShow()
{
    db::Query q;
    QString chave, texto;
    MontaSelecao(q, chave, texto);
    ui::MontaCbb(m_textos.PrimeiroItem, chave, texto, cmbSelecao, &q, true);
    cmbSelecao->setFocus();
}

void TfrmRelAlteracoesPai::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        Key = 0;
        close();
    }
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
    Periodo.Filtrar = chbFiltrarPorData->isChecked();
    if (!Periodo.Filtrar)
        return true;
    auto le = [](QLineEdit *e, QDate &d, const QString &msg) {
        d = util::ValidaData(e->text(), true) ? formatos::lerData(e->text()) : QDate();
        if (d.isValid())
            return true;
        Local->MSG_OK(msg, true);
        e->setFocus();
        return false;
    };
    return le(EdtDtIni, Periodo.Inicio, QStringLiteral("A Data Inicial digitada é inválida!")) &&
           le(EdtDtFim, Periodo.Fim, QStringLiteral("A Data Final digitada é inválida!"));
}

void TfrmRelAlteracoesPai::btnVisualizarClick()
{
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
    try {
        carregado = MontaRelatorio(rpt, ui::CbbChave(cmbSelecao), cmbSelecao->currentText(), periodo);
        if (carregado)
            rpt.prepare();
    } catch (...) {
        Local->CarregandoFechar();
        throw;
    }
    Local->CarregandoFechar();
    if (carregado)
        ExibeRelatorio(rpt);
}

void TfrmRelAlteracoesPai::ExibeRelatorio(report::Report &rpt)
{
    rpt.preview(this);
}
