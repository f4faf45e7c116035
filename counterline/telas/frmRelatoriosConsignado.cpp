/*
 * Turns the choices made on the payroll-loan screens into queries and shows the results as printed
 * reports or as a workbook. The period base class owns the dates and the cascade of regional,
 * administrative branch, branch and user; its button gathers them into one filter and hands that
 * to the subclass through MontaRelatorio. The lists have to be filled from the top down, because
 * each one reads the keys chosen above it. The CPF screen stands apart: it filters by one month
 * and a type, and runs the same query for its report and its export.
 */
#include "counterline/telas/frmRelatoriosConsignado.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"
#include "counterline/consignado/RelatoriosConsignado.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

QV_REGISTRA_TELA(TfrmImpNotificacaoConsignado);
QV_REGISTRA_TELA(TfrmImpEmprestimos);
QV_REGISTRA_TELA(TfrmImpImportacaoCPF);

using namespace consignado;

// Adds nothing to FiltroConsignado; it exists so that the header can name the filter type without
// including its definition. As a derived type it still goes straight into functions that take the
// base filter.
struct FiltroTela : FiltroConsignado {};

TfrmImpConsignadoPeriodo::TfrmImpConsignadoPeriodo(const QString &titulo, const QString &rotuloData,
                                                   const QString &todasRegionais, bool usuariosPelaRegional, QWidget *parent)
    : TfrmImpContratoPai(titulo, parent), m_todasRegionais(todasRegionais)
{
    edtDtIni = NovaData("edtDtIni", rotuloData);
    edtDtFim = NovaData("edtDtFim", QStringLiteral("Até:"));
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Usuários da Regional: "));
    cmbFiliaisAdministrativas = NovaLista("cmbFiliaisAdministrativas", QStringLiteral("Usuários da Filial Administrativa: "));
    cmbFiliais = NovaLista("cmbFiliais", QStringLiteral("Usuários da Filial: "));
    cbbUsuario = NovaLista("cbbUsuario", QStringLiteral("Usuários:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    // The activated signal comes from a choice by the user and not from filling a list in code, so
    // the refills below do not set off the other handlers. With usuariosPelaRegional false, the
    // user list keeps its rows until one of the two branch lists is used.
    connect(cbbRegional, QOverload<int>::of(&QComboBox::activated), this, [this, usuariosPelaRegional] {
        ExecutaAcao([this, usuariosPelaRegional] {
            MontaFiliaisAdministrativas();
            MontaFiliais();
            if (usuariosPelaRegional)
                MontaUsuario();
        });
    });
    connect(cmbFiliaisAdministrativas, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFiliais();
            MontaUsuario();
        });
    });
    connect(cmbFiliais, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaUsuario(); }); });
}

void TfrmImpConsignadoPeriodo::FormShow()
{
    TfrmImpContratoPai::FormShow();
    // The order matters: the administrative branches read the chosen regional, the branches read
    // both, and the users read all three. Filling a lower list first would use keys left from an
    // earlier showing.
    MontaRegional();
    MontaFiliaisAdministrativas();
    MontaFiliais();
    MontaUsuario();
    const QDate hoje = DataGuardada();
    // The period defaults to the whole month of the stored date. For 15/02/2024 the first day is
    // 01/02/2024; one month later is 01/03/2024, and one day back gives 29/02/2024, so month
    // lengths and leap years need no special case.
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    edtDtIni->setText(primeiro.toString(QStringLiteral("dd/MM/yyyy")));
    edtDtFim->setText(primeiro.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmImpConsignadoPeriodo::MontaRegional()
{
    PreencheRegionaisVisiveis(cbbRegional, m_todasRegionais);
}

void TfrmImpConsignadoPeriodo::MontaFiliaisAdministrativas()
{
    PreencheFiliaisAdmVisiveis(cmbFiliaisAdministrativas, QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"),
                               ui::CbbChaveEscolhida(cbbRegional));
}

// Narrowed by both lists above, so it must run again after either of them changes.
void TfrmImpConsignadoPeriodo::MontaFiliais()
{
    PreencheFiliaisVisiveis(cmbFiliais, QStringLiteral("-- TODAS AS FILIAIS --"), ui::CbbChaveEscolhida(cbbRegional),
                            ui::CbbChaveEscolhida(cmbFiliaisAdministrativas));
}

void TfrmImpConsignadoPeriodo::MontaUsuario()
{
    // The inner join on segVisibilidadeFilial keeps the list to users of branches the logged user
    // may see. A key of 0 switches its condition off: with reg = 3, fa = 0 and fil = 0 the list
    // holds the users of the visible branches of regional 3.
    Preenche(cbbUsuario,
             QStringLiteral("select U.idUsuario, trim(U.nmLogin) || ' - ' || trim(U.nmUsuario) as nome from vwUsuario U"
                            " join tbgFilial F on F.idFilial = U.idFilial"
                            " join segVisibilidadeFilial VF on VF.idFilial = U.idFilial and VF.idUsuario = :usuario"
                            " where (:reg = 0 or F.idRegional = :reg) and (:fa = 0 or F.idFilialAdministrativa = :fa)"
                            " and (:fil = 0 or U.idFilial = :fil) order by U.nmLogin"),
             QStringLiteral("idUsuario"), QStringLiteral("nome"), QStringLiteral("-- TODOS OS USUÁRIOS --"),
             {{QStringLiteral("usuario"), Local->idUsuario}, {QStringLiteral("reg"), ui::CbbChaveEscolhida(cbbRegional)},
              {QStringLiteral("fa"), ui::CbbChaveEscolhida(cmbFiliaisAdministrativas)},
              {QStringLiteral("fil"), ui::CbbChaveEscolhida(cmbFiliais)}});
}

void TfrmImpConsignadoPeriodo::btnVisualizarClick()
{
    FiltroTela f;
    // The first bad date ends the click, so the user gets one message at a time and no query runs
    // on half a period.
    if (!Data(edtDtIni, QStringLiteral("A Data Inicial digitada é inválida!"), f.inicio) ||
        !Data(edtDtFim, QStringLiteral("A Data Final digitada é inválida!"), f.fim))
        return;
    // Two different users travel in the filter: idUsuarioSessao is who is logged in, while
    // idUsuario is the one picked in the list.
    f.idUsuarioSessao = Local->idUsuario;
    LeLocaisEscolhidos(f, cbbRegional, cmbFiliaisAdministrativas, cmbFiliais);
    f.idUsuario = ui::CbbChaveEscolhida(cbbUsuario);
    MontaRelatorio(f);
}

void TfrmImpConsignadoPeriodo::variaveis(report::Report &r)
{
    r.setVariable(QStringLiteral("Periodo"), QStringLiteral("Período De: %1 a %2").arg(edtDtIni->text(), edtDtFim->text()));
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cmbFiliais->currentText());
    r.setVariable(QStringLiteral("UsuarioF"), QStringLiteral("Usuário: ") + cbbUsuario->currentText());
}

// The false argument means that choosing a regional refills the branch lists but leaves the users
// alone.
TfrmImpNotificacaoConsignado::TfrmImpNotificacaoConsignado(QWidget *parent)
    : TfrmImpConsignadoPeriodo(QStringLiteral("Relatório de Notificação Consignado"), QStringLiteral("Data Leitura De:"),
                               QStringLiteral("-- TODAS AS FILIAIS REGIONAIS --"), false, parent)
{
    SetTag(this, 107051011);
}

void TfrmImpNotificacaoConsignado::MontaRelatorio(const FiltroTela &f)
{
    // Both queries are declared before the report, so they outlive it; the report holds a pointer
    // to the summary and reads it while it is being shown.
    db::Query q, resumo;
    AbreConsulta(q, ConsultaNotificacoes(f));
    AbreConsulta(resumo, ConsultaResumoNotificacoes(f));
    report::Report r;
    // The model is loaded first because the extra dataset and the variables are set on the loaded
    // report. If loading fails, nothing is shown.
    if (!CarregaModelo(r, QStringLiteral("NotificacaoConsignado"), QStringLiteral("Relatorio"), q))
        return;
    r.setDataset(QStringLiteral("Resumo"), &resumo);
    variaveis(r);
    Mostra(r);
}

// The true argument makes a change of regional refill the users as well, unlike the notices
// screen.
TfrmImpEmprestimos::TfrmImpEmprestimos(QWidget *parent)
    : TfrmImpConsignadoPeriodo(QStringLiteral("Relatório de Empréstimos"), QStringLiteral("Data Empréstimo De:"),
                               QStringLiteral("-- TODAS AS REGIONAIS --"), true, parent)
{
    SetTag(this, 107051013);
}

// Same steps as the notices report, but with one query and no summary dataset.
void TfrmImpEmprestimos::MontaRelatorio(const FiltroTela &f)
{
    db::Query q;
    AbreConsulta(q, ConsultaEmprestimos(f));
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("EmprestimoConsignado"), QStringLiteral("Relatorio"), q))
        return;
    variaveis(r);
    Mostra(r);
}

// ---------------------------------------------------------------- imported CPFs

TfrmImpImportacaoCPF::TfrmImpImportacaoCPF(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Relatório de Importação de CPF's "), parent)
{
    SetTag(this, 109000004);
    edtReferenciaInicial = NovaCompetencia("edtReferenciaInicial", QStringLiteral("Mês de Referência"));
    auto *grupo = new QGroupBox(QStringLiteral("Filtro por Tipo"), this);
    auto *gl = new QHBoxLayout(grupo);
    rgTipo = new QButtonGroup(this);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    const QStringList itens{QStringLiteral("Todos"), QStringLiteral("Somente Encontrados no ADM"),
                            QStringLiteral("Somente Não Encontrados no ADM")};
    // The position of each text becomes the button id, and that id goes to the query as the type:
    // 0 for all, 1 for found, 2 for not found. Reordering the texts would change what each option
    // selects.
    for (int i = 0; i < itens.size(); ++i) {
        auto *b = new QRadioButton(itens[i], grupo);
        b->setObjectName(QStringLiteral("rgTipo%1").arg(i));
        rgTipo->addButton(b, i);
        gl->addWidget(b);
    }
    // One option must be marked from the start, because both buttons use checkedButton() without
    // testing it for null.
    rgTipo->button(0)->setChecked(true);
    filtros->addRow(grupo);
    BitBtn1 = NovoBotao("BitBtn1", QStringLiteral("Visualizar"), [this] { BitBtn1Click(); });
    BitBtn2 = NovoBotao("BitBtn2", QStringLiteral("Exportar Excel"), [this] { BitBtn2Click(); });
    // Kept as a replaceable function so the export can run without a dialog. A cancelled dialog
    // returns an empty name, which BitBtn2Click takes as giving up.
    EscolheArquivo = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Exportar Excel"), QStringLiteral("Consignados.xlsx"),
                                            QStringLiteral("Excel (*.xlsx)"));
    };
}

void TfrmImpImportacaoCPF::FormShow()
{
    TfrmImpContratoPai::FormShow();
    edtReferenciaInicial->setText(DataGuardada().toString(QStringLiteral("MM/yyyy")));
}

// Reads the month for both buttons. On a bad text it shows the message, returns the focus to the
// field and answers false; d is overwritten even then, so callers must use it only after true.
bool TfrmImpImportacaoCPF::mes(QDate &d)
{
    d = MesDeReferencia(edtReferenciaInicial->text());
    if (d.isValid())
        return true;
    Local->MSG_OK(QStringLiteral("A Referência Inicial está Informada Errada!"), true);
    edtReferenciaInicial->setFocus();
    return false;
}

void TfrmImpImportacaoCPF::BitBtn1Click()
{
    QDate d;
    if (!mes(d))
        return;
    db::Query q;
    AbreConsulta(q, ConsultaImportacaoCPF(Local->idUsuario, d, rgTipo->checkedId()));
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("Consignados"), QStringLiteral("Listagem"), q))
        return;
    r.setVariable(QStringLiteral("Competencia"), QStringLiteral("Competência: ") + edtReferenciaInicial->text());
    r.setVariable(QStringLiteral("Tipo"), QStringLiteral("Tipo: ") + rgTipo->checkedButton()->text());
    Mostra(r);
}

// Exports the same rows the report would list, since month, type and logged user go to the same
// query.
void TfrmImpImportacaoCPF::BitBtn2Click()
{
    QDate d;
    if (!mes(d))
        return;
    db::Query q;
    AbreConsulta(q, ConsultaImportacaoCPF(Local->idUsuario, d, rgTipo->checkedId()));
    QList<QStringList> linhas;
    // The column order here is what the workbook builder receives: CPF, registration date, limit
    // date. An empty result leaves the list empty and the export still goes on.
    for (q.first(); !q.eof(); q.next())
        linhas << QStringList{q.fieldByName(QStringLiteral("cdCPF")).asString(), q.fieldByName(QStringLiteral("dtRegistro")).asString(),
                              q.fieldByName(QStringLiteral("dtLimite")).asString()};
    // An unset function counts as an empty name, so it ends the export just like a cancelled
    // dialog.
    const QString arquivo = EscolheArquivo ? EscolheArquivo() : QString();
    if (arquivo.isEmpty())
        return;
    office::PastaDeTrabalho pasta;
    MontaPlanilhaConsignados(pasta, linhas, rgTipo->checkedButton()->text(), edtReferenciaInicial->text());
    QString erro;
    if (!pasta.salvar(arquivo, &erro)) {
        Local->MSG_OK(erro, true);
        return;
    }
    // Reached only after a successful save, so a file that failed to be written is never opened.
    office::abrirNoProgramaPadrao(arquivo);
}
