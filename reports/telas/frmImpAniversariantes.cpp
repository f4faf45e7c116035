/*
 * Turns a day-and-month window, places, contract statuses and ages into one filter and previews
 * the birthday report built from it. Showing the window sets both dates to the stored day and
 * fills the lists; choosing an administrative branch refills the branches below it. On preview the
 * typed values are checked first, and the query is opened only when they pass.
 */
#include "reports/telas/frmImpAniversariantes.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/ui/LinhaDoForm.h"
#include "reports/relatorios/RelatoriosGerenciais.h"

#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpAniversariantes);

TfrmImpAniversariantes::TfrmImpAniversariantes(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Aniversariantes"), parent)
{
    edtDtIni = NovoDiaMes("edtDtIni", QStringLiteral("Dia e Mês Inicial:"));
    edtDtFim = NovoDiaMes("edtDtFim", QStringLiteral("Dia e Mês Final:"));
    const auto idade = [this](const char *nome, const QString &rotulo) {
        auto *e = NaLinhaDoForm<QLineEdit>(filtros, rotulo, this, nome);
        // The validator belongs to its edit and is freed with it. It guides typing between 0 and
        // 150, yet the field may stay empty, which btnVisualizarClick treats as no limit.
        e->setValidator(new QIntValidator(0, 150, e));
        e->setMaximumWidth(60);
        return e;
    };
    edtIdade = idade("edtIdade", QStringLiteral("Idade igual ou superior a:"));
    edtIdadeMenor = idade("edtIdadeMenor", QStringLiteral("Idade Igual ou Menor a:"));
    cmbFiliaisAdministrativas = NovaLista("cmbFiliaisAdministrativas", QStringLiteral("Filial Administrativa do Aniversariante:"));
    cmbFiliais = NovaLista("cmbFiliais", QStringLiteral("Filial do Aniversariante:"));
    clbStatus = NovaCheckListComMarca("clbStatus", QStringLiteral("Status do Contrato:"), "chkTodosStatus", &chkTodosStatus,
                                      QStringLiteral("Marcar / Desmacar Todos"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    connect(cmbFiliaisAdministrativas, QOverload<int>::of(&QComboBox::activated), this,
            [this] { ExecutaAcao([this] { MontaFiliais(); }); });
}

void TfrmImpAniversariantes::FormShow()
{
    TfrmImpContratoPai::FormShow();
    const QString hoje = DataGuardada().toString(QStringLiteral("dd/MM"));
    edtDtIni->setText(hoje);
    edtDtFim->setText(hoje);
    Niveis todas;
    todas.soVisiveis = true;
    PreencheFiliaisAdm(cmbFiliaisAdministrativas, QStringLiteral("-- TODAS AS FILIAIS ADM --"), todas);
    // Must follow the administrative branches, since it reads the key chosen in that combo.
    MontaFiliais();
    PreencheClb(clbStatus, QStringLiteral("select idStatus, nmStatus from cntStatus order by nmStatus"),
                QStringLiteral("idStatus"), QStringLiteral("nmStatus"));
    edtDtIni->setFocus();
}

void TfrmImpAniversariantes::MontaFiliais()
{
    Niveis n;
    n.idFilialAdm = ui::CbbChaveEscolhida(cmbFiliaisAdministrativas);
    n.soVisiveis = true;
    PreencheFiliais(cmbFiliais, QStringLiteral("-- TODAS AS FILIAIS --"), n);
}

void TfrmImpAniversariantes::btnVisualizarClick()
{
    gerenciais::FiltroAniversariantes f;
    // The second date is not examined when the first fails, so one attempt reports one date. Each
    // call also delivers the day and month into the filter.
    if (!DiaMes(edtDtIni, QStringLiteral("A Data Inicial digitada é inválida!"), f.diaIni, f.mesIni) ||
        !DiaMes(edtDtFim, QStringLiteral("A Data Final digitada é inválida!"), f.diaFim, f.mesFim))
        return;
    // The window has to lie within one calendar year: 20/12 to 10/01 gives 12 > 1 and is refused,
    // while 20/11 to 10/12 passes.
    if (f.mesIni > f.mesFim) {
        Local->MSG_OK(QStringLiteral("O mês Inicial não pode ser maior que o mês Final!"), true);
        edtDtIni->setFocus();
        return;
    }
    f.idUsuario = Local->idUsuario;
    f.hoje = DataGuardada();
    f.idFilialAdm = ui::CbbChaveEscolhida(cmbFiliaisAdministrativas);
    f.idFilial = ui::CbbChaveEscolhida(cmbFiliais);
    f.status = ui::MarcadosClb(clbStatus);
    bool ok = false;
    // A blank edit fails the conversion, so ok is false and the filter keeps its default; a typed
    // 0 converts and is stored as a real limit.
    if (const int v = edtIdade->text().toInt(&ok); ok)
        f.idadeMinima = v;
    if (const int v = edtIdadeMenor->text().toInt(&ok); ok)
        f.idadeMaxima = v;
    // Declared before the query and the report, this object is destroyed last, on the early return
    // as well.
    Carregando c(QStringLiteral("Gerando visualização...\nAguarde..."));
    // The query is declared before the report so that it outlives it: locals are destroyed in
    // reverse order.
    db::Query qry;
    AbreConsulta(qry, gerenciais::ConsultaAniversariantes(f));
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("Aniversariantes"), QStringLiteral("frxDBDataset1"), qry))
        return;
    Mostra(r);
}
