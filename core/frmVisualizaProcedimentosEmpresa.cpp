/*
 * Lets the user pick a department and then one of its procedures, and hands the address of the
 * chosen document to the desktop to open. Showing the window reloads the departments, and a reload
 * or a change of department rebuilds the procedure list. A procedure's entry carries its file name
 * as item data, so the button builds the address from the selection alone, without another query.
 */
#include "core/frmVisualizaProcedimentosEmpresa.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/db/Query.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVisualizaProcedimentosEmpresa::TfrmVisualizaProcedimentosEmpresa(QWidget *parent) : TfrmSimplesBase(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmVisualizaProcedimentosEmpresa"), QStringLiteral("Procedimentos da Empresa"), {640, 160});
    auto *grupo = new QGroupBox(QStringLiteral("Filtros dos Procedimentos"), this);
    auto *h = new QHBoxLayout(grupo);
    cbbDepartamento = new QComboBox(grupo);
    cbbProcedimento = new QComboBox(grupo);
    cbbProcedimento->setMinimumWidth(260);
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), grupo);
    h->addWidget(new QLabel(QStringLiteral("Departamento"), grupo));
    h->addWidget(cbbDepartamento);
    h->addWidget(new QLabel(QStringLiteral("Procedimento"), grupo));
    h->addWidget(cbbProcedimento);
    h->addWidget(btnVisualizar);
    v->addWidget(grupo);
    // The index sent by the signal is dropped: MontaProcedimentos reads the current department
    // from the combo itself, so it can also be called directly.
    connect(cbbDepartamento, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { MontaProcedimentos(); });
    connect(btnVisualizar, &QPushButton::clicked, this, &TfrmVisualizaProcedimentosEmpresa::btnVisualizarClick);
}

void TfrmVisualizaProcedimentosEmpresa::showEvent(QShowEvent *e)
{
    TfrmSimplesBase::showEvent(e);
    MontaDepartamento();
}

void TfrmVisualizaProcedimentosEmpresa::MontaDepartamento()
{
    db::Query q;
    q.setSQL(QStringLiteral("select idDepartamento, trim(nmDepartamento) as nmDepartamento from tbgDepartamento order by nmDepartamento"));
    ui::MontaCbb(QString(), QStringLiteral("idDepartamento"), QStringLiteral("nmDepartamento"), cbbDepartamento, &q, true);
    // Called explicitly because a refill that ends on the same index emits no currentIndexChanged,
    // and the procedures on screen would then be the old ones.
    MontaProcedimentos();
}

void TfrmVisualizaProcedimentosEmpresa::MontaProcedimentos()
{
    cbbProcedimento->clear();
    // Without a selected department the list stays empty; going on would bind 0, the toInt() of an
    // invalid currentData().
    if (cbbDepartamento->currentIndex() < 0)
        return;
    db::Query q;
    q.setSQL(QStringLiteral("select idProcedimento, trim(nmProcedimento) as nmProcedimento, nmArquivo"
                            " from tbgArquivosProcedimentos where not flDesativado and idDepartamento = :d order by nmProcedimento"));
    q.bind(QStringLiteral("d"), cbbDepartamento->currentData().toInt());
    q.open();
    for (q.first(); !q.eof(); q.next())
        cbbProcedimento->addItem(q.fieldByName(QStringLiteral("nmProcedimento")).asString(),
                                 q.fieldByName(QStringLiteral("nmArquivo")).asString().trimmed());
    // An empty list leaves index -1, the value btnVisualizarClick tests before opening anything.
    cbbProcedimento->setCurrentIndex(cbbProcedimento->count() > 0 ? 0 : -1);
}

QUrl TfrmVisualizaProcedimentosEmpresa::EnderecoDoProcedimento(const QString &nmArquivo)
{
    QString base = Local->DiretorioAnexos;
    // The base works with or without its final slash: "x/anexos" and "x/anexos/" both give
    // "x/anexos/ProcedimentosEmpresa/manual.pdf" for " manual.pdf ".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl(base + QStringLiteral("ProcedimentosEmpresa/") + nmArquivo.trimmed());
}

void TfrmVisualizaProcedimentosEmpresa::btnVisualizarClick()
{
    if (cbbProcedimento->currentIndex() < 0) {
        Local->MSG_OK(QStringLiteral("Não Há Procedimentos para Visualizar!"));
        cbbProcedimento->setFocus();
        return;
    }
    QDesktopServices::openUrl(EnderecoDoProcedimento(cbbProcedimento->currentData().toString()));
}
