/*
 * Runs the filter screen of the promotion comparison report. Three combos form a chain in which
 * company narrows coordinators, and both narrow branches; each level passes on its chosen key or
 * all the keys it lists. FormShow finds the user's scope first, since each list query depends on
 * it. The button turns the typed days and time into a period, opens four queries with the same
 * period and filter, and shows the report built on them.
 */
#include "salesforce/telas/frmComparativoPromocao.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmComparativoPromocao);

namespace {

// Puts the "all" entry at index 0 and selects it, so a refill drops any earlier choice. Chaves
// relies on that position.
void PreencheItens(QComboBox *cbb, const QString &todos, const QList<metas::ItemLista> &itens)
{
    // Keeps the clearing and refilling from emitting index changes.
    const QSignalBlocker b(cbb);
    cbb->clear();
    cbb->addItem(todos, 0);
    for (const metas::ItemLista &i : itens)
        cbb->addItem(i.texto, i.chave);
    cbb->setCurrentIndex(0);
}

// With keys 4, 7 and 9 listed, choosing 7 gives {7} and leaving "all" selected gives {4, 7, 9}.
// The loop starts at 1 so that the 0 of the "all" entry is not passed as a key; a combo holding
// only that entry gives an empty list.
QList<int> Chaves(const QComboBox *cbb)
{
    if (cbb->currentIndex() > 0)
        return {cbb->currentData().toInt()};
    QList<int> chaves;
    for (int i = 1; i < cbb->count(); ++i)
        chaves << cbb->itemData(i).toInt();
    return chaves;
}

} // namespace

TfrmComparativoPromocao::TfrmComparativoPromocao(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Comparativo Promoção"), parent)
{
    setObjectName(QStringLiteral("frmComparativoPromocao"));
    AplicaMetadados(this);
    auto *titulo = new QLabel(QStringLiteral("Comparativo 2017 / 2018"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    filtros->insertRow(0, titulo);
    cbbEmpresa = NovaLista("cbbEmpresa", QStringLiteral("Empresa:"));
    cbbCoordenador = NovaLista("cbbCoordenador", QStringLiteral("Coordenador:"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial:"));
    edtInicio = NovoDiaMes("edtInicio", QStringLiteral("Dia / Mês Inicial: "));
    edtFim = NovoDiaMes("edtFim", QStringLiteral("Dia / Mês Final: "));
    edthora = NovaData("edthora", QStringLiteral("Horário (00:00 ~ 23:50): "), QStringLiteral("99:99"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    // The activated signal comes only from the user's choice, so refilling the coordinators does
    // not trigger their own handler and the branches must be rebuilt here too. Coordinators go
    // first because MontaFiliais reads their list.
    connect(cbbEmpresa, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaCoordenadores();
            MontaFiliais();
        });
    });
    connect(cbbCoordenador, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFiliais(); }); });
}

void TfrmComparativoPromocao::FormShow()
{
    TfrmImpContratoPai::FormShow();
    alcance = metas::AlcanceDoUsuario(Local->Sessao());
    PreencheItens(cbbEmpresa, QStringLiteral("-- TODAS AS EMRPESAS --"), metas::Empresas(alcance, Local->idUsuario));
    MontaCoordenadores();
    MontaFiliais();
}

void TfrmComparativoPromocao::MontaCoordenadores()
{
    PreencheItens(cbbCoordenador, QStringLiteral("-- TODOS OS COORDENADORES --"),
             metas::Coordenadores(alcance, Local->idUsuario, Chaves(cbbEmpresa)));
}

void TfrmComparativoPromocao::MontaFiliais()
{
    PreencheItens(cbbFilial, QStringLiteral("-- TODAS AS FILIAIS --"),
             metas::Filiais(alcance, Local->idUsuario, Chaves(cbbEmpresa), Chaves(cbbCoordenador)));
}

metas::FiltroComparativo TfrmComparativoPromocao::Filtro() const
{
    return {Chaves(cbbEmpresa), Chaves(cbbCoordenador), Chaves(cbbFilial)};
}

void TfrmComparativoPromocao::btnVisualizarClick()
{
    QString erro;
    // An invalid day, month or time gives no period, and the reason comes back in erro.
    const auto periodo = metas::MontaPeriodo(edtInicio->text(), edtFim->text(), edthora->text(), &erro);
    if (!periodo) {
        Local->MSG_OK(erro, true);
        return;
    }
    const metas::FiltroComparativo filtro = Filtro();
    // The report keeps pointers to these queries, so they are declared before it, to be destroyed
    // after it, and outside the block, to be still open when Mostra runs.
    db::Query qryDados, qryMeta2, qryMeta3, qryMeta3Sub;
    report::Report r;
    {
        // The inner block ends the wait notice before the report is shown, and also when the model
        // fails to load.
        Carregando aguarde(QStringLiteral("Gerando visualização..\rAguarde..."));
        for (db::Query *q : {&qryDados, &qryMeta2, &qryMeta3, &qryMeta3Sub})
            q->setCommandTimeout(0);
        metas::MontaRelatorio(qryDados, *periodo, filtro);
        qryDados.open();
        metas::MontaMeta2(qryMeta2, *periodo, filtro);
        qryMeta2.open();
        metas::MontaMeta3(qryMeta3, *periodo, filtro);
        qryMeta3.open();
        metas::MontaMeta3Sub(qryMeta3Sub, *periodo, filtro);
        qryMeta3Sub.open();
        if (!CarregaModelo(r, QStringLiteral("ComparativoPromocao"), QStringLiteral("Relatorio"), qryDados))
            return;
        r.setDataset(QStringLiteral("Meta2"), &qryMeta2);
        r.setDataset(QStringLiteral("Meta3"), &qryMeta3);
        r.setDataset(QStringLiteral("Meta3Sub"), &qryMeta3Sub);
        // With nothing chosen, the heading shows the text of the "all" entry.
        r.setVariable(QStringLiteral("lbEmpresa"), cbbEmpresa->currentText());
        r.setVariable(QStringLiteral("lbCoordenador"), cbbCoordenador->currentText());
        r.setVariable(QStringLiteral("lbFilial"), cbbFilial->currentText());
        // The edits hold only day and month, so 05/10 is printed as 05/10/2018.
        r.setVariable(QStringLiteral("dtInicio"), edtInicio->text() + QStringLiteral("/2018"));
        r.setVariable(QStringLiteral("dtFim"), edtFim->text() + QStringLiteral("/2018"));
        r.setVariable(QStringLiteral("lbHora"), periodo->lbHora());
    }
    Mostra(r);
}
