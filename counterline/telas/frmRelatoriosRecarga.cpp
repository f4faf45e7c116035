/*
 * Builds the top-up report in three forms and the report of open values. The three top-up buttons
 * share filtro, which reads the screen, validates it and leaves the operator list in nmOperadora
 * for the headings; each button then opens its own query, loads a model and shows it. As the
 * screen opens, the location lists are filled from the top down, since each depends on the keys
 * above it. The open values screen has a shorter cascade and picks its query and its model
 * together from one check box.
 */
#include "counterline/telas/frmRelatoriosRecarga.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"
#include "counterline/recargas/LancamentosRV.h"
#include "counterline/recargas/RelatorioRecargas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

QV_REGISTRA_TELA(TfrmImpRecarga);
QV_REGISTRA_TELA(TfrmImpValoresEmAberto);

using namespace recargas;

// An empty derivation that gives the header a name to declare without including FiltroRecargas; it
// is accepted wherever the base filter is expected.
struct FiltroRecargasTela : FiltroRecargas {};

TfrmImpRecarga::TfrmImpRecarga(QWidget *parent) : TfrmImpContratoPai(QStringLiteral("Relatório de Recargas"), parent)
{
    SetTag(this, 106040020);
    edtRefInicial = NovaData("edtRefInicial", QStringLiteral("Data Inicial:"));
    edtRefFinal = NovaData("edtRefFinal", QStringLiteral("Data Final:"));
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional:"));
    cmbFiliaisAdministrativas = NovaLista("cmbFiliaisAdministrativas", QStringLiteral("Filial Administrativa:"));
    cmbFiliais = NovaLista("cmbFiliais", QStringLiteral("Filial:"));
    cmbUsuarios = NovaLista("cmbUsuarios", QStringLiteral("Usuário:"));

    auto *grupo = new QGroupBox(QStringLiteral("Filtro por Boletos"), this);
    grupo->setObjectName(QStringLiteral("rgBoletoGrupo"));
    auto *gl = new QVBoxLayout(grupo);
    rgBoleto = new QButtonGroup(this);
    rgBoleto->setObjectName(QStringLiteral("rgBoleto"));
    const QStringList itens{QStringLiteral("Sem Filtro"), QStringLiteral("Somente Recargas Com Boleto"),
                            QStringLiteral("Somente Recargas Sem Boleto"), QStringLiteral("Somente Recarga com Nº de Boleto")};
    // The button id is the position in the list, and filtro casts it to FiltroBoleto. The texts
    // must therefore stay in the order of that enumeration's values.
    for (int i = 0; i < itens.size(); ++i) {
        auto *r = new QRadioButton(itens[i], grupo);
        r->setObjectName(QStringLiteral("rgBoleto%1").arg(i));
        rgBoleto->addButton(r, i);
        gl->addWidget(r);
    }
    // Marks an option up front so that checkedId() does not return -1, which would be cast to
    // FiltroBoleto.
    rgBoleto->button(0)->setChecked(true);
    EdtcdBoleto = new QLineEdit(grupo);
    EdtcdBoleto->setObjectName(QStringLiteral("EdtcdBoleto"));
    // Accepts from 0 to 8 digits, so an empty field passes here and it is left to the filter
    // validation to judge it.
    EdtcdBoleto->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), EdtcdBoleto));
    EdtcdBoleto->setVisible(false);
    gl->addWidget(EdtcdBoleto);
    filtros->addRow(grupo);
    connect(rgBoleto, &QButtonGroup::idClicked, this, [this](int id) {
        // The number is cleared at each click, even on the option already marked. Without this, a
        // number typed earlier would stay in the hidden field and still be copied into the filter.
        EdtcdBoleto->clear();
        EdtcdBoleto->setVisible(id == fbNumeroBoleto);
    });
    chkLancamentoManual = new QCheckBox(QStringLiteral("Somente lançamentos manuais"), this);
    chkLancamentoManual->setObjectName(QStringLiteral("chkLancamentoManual"));
    filtros->addRow(chkLancamentoManual);
    clbOperadoras = NovaCheckListComMarca("clbOperadoras", QStringLiteral("Operadora:"), "chkMarcaDesmarcaTodos",
                                          &chkMarcaDesmarcaTodos, QStringLiteral("Marca/desmarca todos"));
    btn1 = NovoBotao("btn1", QStringLiteral("Analítico"), [this] { btn1Click(); });
    btnSintetico = NovoBotao("btnSintetico", QStringLiteral("Sintético"), [this] { btnSinteticoClick(); });
    btnRanking = NovoBotao("btnRanking", QStringLiteral("Ranking"), [this] { btnRankingClick(); });
    // Only a choice by the user fires activated, so refilling the lower lists in code does not
    // start their handlers; that is why each handler refreshes everything below it by itself.
    connect(cbbRegional, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFiliaisAdm();
            MontaFiliais();
            MontaUsuarios();
        });
    });
    connect(cmbFiliaisAdministrativas, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFiliais();
            MontaUsuarios();
        });
    });
    connect(cmbFiliais, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
}

void TfrmImpRecarga::FormShow()
{
    TfrmImpContratoPai::FormShow();
    edtRefInicial->setText(Hoje());
    edtRefFinal->setText(Hoje());
    PreencheRegionaisVisiveis(cbbRegional, QStringLiteral("-- TODAS AS REGIONAIS --"));
    MontaFiliaisAdm();
    MontaFiliais();
    MontaUsuarios();
    // The operators must be loaded before they are marked, as MarcaTodos works on the rows already
    // in the list.
    PreencheClb(clbOperadoras, QStringLiteral("select idOperadora, nmOperadora from cardOperadora order by nmOperadora"),
                QStringLiteral("idOperadora"), QStringLiteral("nmOperadora"));
    chkMarcaDesmarcaTodos->setChecked(true);
    // Called directly because setChecked emits no signal when the box is already checked, as it
    // can be on a second showing; the freshly loaded rows would otherwise depend on that signal.
    MarcaTodos(clbOperadoras, true);
    edtRefInicial->setFocus();
}

void TfrmImpRecarga::MontaFiliaisAdm()
{
    PreencheFiliaisAdmVisiveis(cmbFiliaisAdministrativas, QStringLiteral("-- TODAS AS FILIAIS ADM --"),
                               ui::CbbChaveEscolhida(cbbRegional));
}

void TfrmImpRecarga::MontaFiliais()
{
    PreencheFiliaisVisiveis(cmbFiliais, QStringLiteral("-- TODAS AS FILIAIS --"), ui::CbbChaveEscolhida(cbbRegional),
                            ui::CbbChaveEscolhida(cmbFiliaisAdministrativas));
}

void TfrmImpRecarga::MontaUsuarios()
{
    // Lists users of the branches visible to the logged user, where a 0 turns off its condition:
    // reg = 0, fa = 5, fil = 0 gives those of administrative branch 5. The row key is idPessoa,
    // and this is the value filtro later puts in idUsuario.
    Preenche(cmbUsuarios,
             QStringLiteral("select U.idPessoa, trim(U.nmLogin) || ' - ' || trim(U.nmUsuario) as nome from vwUsuario U"
                            " join tbgFilial F on F.idFilial = U.idFilial"
                            " join segVisibilidadeFilial VF on VF.idFilial = U.idFilial and VF.idUsuario = :usuario"
                            " where (:reg = 0 or F.idRegional = :reg) and (:fa = 0 or F.idFilialAdministrativa = :fa)"
                            " and (:fil = 0 or U.idFilial = :fil) order by U.nmLogin"),
             QStringLiteral("idPessoa"), QStringLiteral("nome"), QStringLiteral("-- TODOS OS USUÁRIOS --"),
             {{QStringLiteral("usuario"), Local->idUsuario}, {QStringLiteral("reg"), ui::CbbChaveEscolhida(cbbRegional)},
              {QStringLiteral("fa"), ui::CbbChaveEscolhida(cmbFiliaisAdministrativas)},
              {QStringLiteral("fil"), ui::CbbChaveEscolhida(cmbFiliais)}});
}

// Returns true when the filter can be used; otherwise the message has been shown and the focus
// moved. It appends to f.operadoras, so it needs a fresh filter at each click, as the three
// buttons give it.
bool TfrmImpRecarga::filtro(FiltroRecargasTela &f)
{
    f.idUsuarioSessao = Local->idUsuario;
    // Operators go into the filter by name and not by key, so the text of each row must be the
    // operator's name exactly as the queries compare it.
    for (int i = 0; i < clbOperadoras->count(); ++i)
        if (clbOperadoras->item(i)->checkState() == Qt::Checked)
            f.operadoras << clbOperadoras->item(i)->text();
    // Stored in the member before validation, so it follows the latest click even when that click
    // is refused.
    nmOperadora = ListaOperadoras(f.operadoras);
    // A text that is not a full date, such as 31/02/2024, gives an invalid QDate; no error is
    // raised here, and the validation below is what stops it.
    f.inicio = QDate::fromString(edtRefInicial->text(), QStringLiteral("dd/MM/yyyy"));
    f.fim = QDate::fromString(edtRefFinal->text(), QStringLiteral("dd/MM/yyyy"));
    f.boleto = FiltroBoleto(rgBoleto->checkedId());
    f.cdBoleto = EdtcdBoleto->text();
    f.somenteManuais = chkLancamentoManual->isChecked();
    LeLocaisEscolhidos(f, cbbRegional, cmbFiliaisAdministrativas, cmbFiliais);
    f.idUsuario = ui::CbbChaveEscolhida(cmbUsuarios);
    const QString erro = ValidaFiltroRecargas(f);
    if (erro.isEmpty())
        return true;
    Local->MSG_OK(erro, true);
    // The order of these tests decides where the focus goes when several things are wrong: with a
    // bad initial date and no operator marked, it goes to the date.
    if (!f.inicio.isValid())
        edtRefInicial->setFocus();
    else if (f.operadoras.isEmpty())
        clbOperadoras->setFocus();
    else if (!f.fim.isValid())
        edtRefFinal->setFocus();
    else
        EdtcdBoleto->setFocus();
    return false;
}

// Shares the "Recarga" model with the ranking: each button hides the other's page and binds its
// query under a different dataset name.
void TfrmImpRecarga::btn1Click()
{
    FiltroRecargasTela f;
    if (!filtro(f))
        return;
    db::Query q;
    AbreConsulta(q, ConsultaRecargasAnalitico(f), QStringLiteral("Quorvane_RelatorioRecargasAnalitico.SQL"));
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("Recarga"), QStringLiteral("frxDBDataset1"), q))
        return;
    // Page2 belongs to the ranking, whose data is not bound here, so it must be hidden before
    // showing.
    r.hidePage(QStringLiteral("Page2"));
    r.setVariable(QStringLiteral("Período"), QStringLiteral("Recargas Feitas de %1 a %2").arg(edtRefInicial->text(), edtRefFinal->text()));
    r.setVariable(QStringLiteral("Operadoras"), QStringLiteral("Operadoras: ") + nmOperadora);
    Mostra(r);
}

void TfrmImpRecarga::btnSinteticoClick()
{
    FiltroRecargasTela f;
    if (!filtro(f))
        return;
    // The detail and the summary come from separate queries on the same filter, so both cover the
    // same choices. They are declared before the report because it holds a pointer to the summary
    // until it has been shown.
    db::Query q, resumo;
    AbreConsulta(q, ConsultaRecargasSintetico(f), QStringLiteral("Quorvane_RelatorioRecargasSintetico.SQL"));
    AbreConsulta(resumo, ConsultaRecargasResumoSintetico(f), QStringLiteral("Quorvane_RelatorioRecargasResumoSintetico.SQL"));
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("RecargaSintetico"), QStringLiteral("Sintetico"), q))
        return;
    r.setDataset(QStringLiteral("ResumoSintetico"), &resumo);
    r.setVariable(QStringLiteral("Período"), QStringLiteral("Recargas feitas de %1 a %2").arg(edtRefInicial->text(), edtRefFinal->text()));
    r.setVariable(QStringLiteral("Operadoras"), QStringLiteral("Operadoras: ") + nmOperadora);
    Mostra(r);
}

// Uses the other page of the model loaded by btn1Click, with the rows bound as "RankingFilial".
void TfrmImpRecarga::btnRankingClick()
{
    FiltroRecargasTela f;
    if (!filtro(f))
        return;
    db::Query q;
    AbreConsulta(q, ConsultaRecargasRanking(f), QStringLiteral("Quorvane_RelatorioRecargasResumoRankingFilial.SQL"));
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("Recarga"), QStringLiteral("RankingFilial"), q))
        return;
    // Hides the analytic page, since only the ranking rows were bound.
    r.hidePage(QStringLiteral("Page1"));
    r.setVariable(QStringLiteral("Período"), QStringLiteral("Recargas Feitas de %1 a %2").arg(edtRefInicial->text(), edtRefFinal->text()));
    r.setVariable(QStringLiteral("Operadoras"), QStringLiteral("Operadoras: ") + nmOperadora);
    Mostra(r);
}

// ---------------------------------------------------------------- open values

TfrmImpValoresEmAberto::TfrmImpValoresEmAberto(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Valores em Aberto"), parent)
{
    SetTag(this, 107051005);
    cmbFiliaisAdministrativas = NovaLista("cmbFiliaisAdministrativas", QStringLiteral("Filial Administrativa:"));
    cmbFiliais = NovaLista("cmbFiliais", QStringLiteral("Filial:"));
    chkAcimaLimite = new QCheckBox(QStringLiteral("Acima do Limite Mínimo"), this);
    chkAcimaLimite->setObjectName(QStringLiteral("chkAcimaLimite"));
    filtros->addRow(chkAcimaLimite);
    chkAnalitico = new QCheckBox(QStringLiteral("Analítico"), this);
    chkAnalitico->setObjectName(QStringLiteral("chkAnalitico"));
    filtros->addRow(chkAnalitico);
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
    connect(cmbFiliaisAdministrativas, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            // The regional is passed as 0 because this screen has no regional list; the
            // administrative branch alone narrows the branches.
            PreencheFiliaisVisiveis(cmbFiliais, QStringLiteral("-- TODAS AS FILIAIS --"), 0,
                                    ui::CbbChaveEscolhida(cmbFiliaisAdministrativas));
        });
    });
}

void TfrmImpValoresEmAberto::FormShow()
{
    TfrmImpContratoPai::FormShow();
    // Both lists start unfiltered, with 0 as the key for the levels above them, so a choice from
    // an earlier showing does not narrow the new one.
    PreencheFiliaisAdmVisiveis(cmbFiliaisAdministrativas, QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), 0);
    PreencheFiliaisVisiveis(cmbFiliais, QStringLiteral("-- TODAS AS FILIAIS --"), 0, 0);
}

void TfrmImpValoresEmAberto::btnVisualizarClick()
{
    FiltroValoresEmAberto f;
    f.idUsuarioSessao = Local->idUsuario;
    // The chained assignments also keep the chosen keys in the public members, where they can
    // still be read after the click.
    f.idFilialAdm = idFilialAdministrativa = ui::CbbChaveEscolhida(cmbFiliaisAdministrativas);
    f.idFilial = idFilial = ui::CbbChaveEscolhida(cmbFiliais);
    f.acimaLimite = chkAcimaLimite->isChecked();
    // Passed whether or not the box is marked; acimaLimite travels beside it for the query to take
    // into account.
    f.vlMinimo = ValorMinimo();
    db::Query q, resumo;
    // Read once, so the query, the model and the dataset name below agree. Each model is paired
    // with its own dataset name, and changing one of the three choices means changing the others.
    const bool analitico = chkAnalitico->isChecked();
    AbreConsulta(q, analitico ? ConsultaValoresEmAbertoAnalitico(f) : ConsultaValoresEmAberto(f));
    AbreConsulta(resumo, ConsultaValoresEmAbertoResumo(f));
    report::Report r;
    if (!CarregaModelo(r, analitico ? QStringLiteral("LancamentosAbertosAnalitico") : QStringLiteral("LancamentosAbertos"),
                       analitico ? QStringLiteral("Analitico") : QStringLiteral("relatorio"), q))
        return;
    // The summary is the same for both forms, and so both models receive it under the name
    // "resumo".
    r.setDataset(QStringLiteral("resumo"), &resumo);
    Mostra(r);
}
