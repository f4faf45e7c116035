/*
 * Collects a payment period, a set of users and optional branch and city limits, runs the cash
 * sections over them and shows the result on a report template. FormShow fills the lists from the
 * widest choice to the narrowest, because several Monta methods read the current choice of another
 * combo. After that, a choice in a combo refills just the lists that depend on it. The click
 * handler copies the widgets into Secoes.Filtros, executes Secoes, binds its datasets to a local
 * Report and passes that to the viewer. The branch lists share m_visiveis, which FormShow loads
 * before the first fill.
 */
#include "reports/telas/frmImpCaixaAnalitico.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/telas/TelaDoCaixa.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpCaixaAnalitico);

namespace {

// The position of a caption is its button id, and that id is what TiposDaEscolha receives, so
// reordering or inserting an entry changes which invoice types are selected. The caption itself is
// also printed on the report.
const QStringList kTiposCA = {QStringLiteral("Todas Administrativas"), QStringLiteral("Somente Mensalidades"),
                            QStringLiteral("Somente Adesões"), QStringLiteral("Somente Cartões"),
                            QStringLiteral("Somente Migração"), QStringLiteral("Somente Negociação")};

} // namespace

TfrmImpCaixaAnalitico::TfrmImpCaixaAnalitico(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *raiz = IniciaDialogo(QStringLiteral("frmImpCaixaAnalitico"), QStringLiteral("Caixa Analítico"));
    auto *corpo = new QHBoxLayout;
    raiz->addLayout(corpo, 1);

    auto *esquerda = new QVBoxLayout;
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Faturas pagas de:")));
    // Periodo and the form hold the same two edits, so what Periodo sets or checks is what the
    // click handler later reads through EdtDtIni and EdtDtFim.
    Periodo.ini = EdtDtIni = caixa::NovaData("EdtDtIni");
    periodo->addWidget(EdtDtIni);
    periodo->addWidget(new QLabel(QStringLiteral("Até:")));
    Periodo.fim = EdtDtFim = caixa::NovaData("EdtDtFim");
    periodo->addWidget(EdtDtFim);
    ChbFiltrarPorHora = caixa::NovaCaixa("ChbFiltrarPorHora", QStringLiteral("Filtrar por hora"));
    periodo->addWidget(ChbFiltrarPorHora);
    esquerda->addLayout(periodo);
    ChbDispensadas = caixa::NovaCaixa("ChbDispensadas", QStringLiteral("Incluir mensalidades dispensadas (valor pago zero)"));
    chbSIC = caixa::NovaCaixa("chbSIC", QStringLiteral("Exibir Bonificação SIC"));
    chkResumoBanco = caixa::NovaCaixa("chkResumoBanco", QStringLiteral("Incluir Resumo Bancário (Total Recebido Por Banco)"));
    esquerda->addWidget(ChbDispensadas);
    esquerda->addWidget(chbSIC);
    esquerda->addWidget(chkResumoBanco);
    auto *grupoTipos = new QGroupBox(QStringLiteral("Filtro por Tipo de Fatura"));
    grupoTipos->setObjectName(QStringLiteral("rgTipoFatura"));
    auto *gradeTipos = new QGridLayout(grupoTipos);
    rgTipoFatura = new QButtonGroup(this);
    for (int i = 0; i < kTiposCA.size(); ++i) {
        auto *b = new QRadioButton(kTiposCA[i]);
        rgTipoFatura->addButton(b, i);
        // Three buttons to a row: index 4, "Somente Migração", lands in row 1, column 1.
        gradeTipos->addWidget(b, i / 3, i % 3);
    }
    // The group is exclusive, so from here on one button stays checked. The run relies on that
    // when it calls checkedButton()->text() without testing for null.
    rgTipoFatura->button(0)->setChecked(true);
    esquerda->addWidget(grupoTipos);
    cmbFilialAdministrativaDoUsuario = caixa::ComboComRotulo(esquerda, "cmbFilialAdministrativaDoUsuario", QStringLiteral("Filial Administrativa do Usuário:"));
    cmbFilialDoUsuario = caixa::ComboComRotulo(esquerda, "cmbFilialDoUsuario", QStringLiteral("Filial do Usuário:"));
    // The helper creates the list and its two check boxes together and takes the refill as a
    // callback. The members assigned below are just other names for those same widgets.
    m_usuarios = caixa::NovaListaDeUsuarios(this, {QStringLiteral("Login"), QStringLiteral("Nome"), QStringLiteral("Filial")}, 110,
                                            QStringLiteral("Marca/Desmarca todos"), true,
                                            [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    LsvUsuarios = m_usuarios.lista;
    ChbMarcaDesmarcaUsuarios = m_usuarios.marcaTodos;
    ChbExibirSomenteAtivos = m_usuarios.somenteAtivos;
    LsvUsuarios->header()->resizeSection(1, 190);
    esquerda->addWidget(LsvUsuarios, 1);
    auto *marcas = new QHBoxLayout;
    marcas->addWidget(ChbMarcaDesmarcaUsuarios);
    marcas->addWidget(ChbExibirSomenteAtivos);
    esquerda->addLayout(marcas);
    auto *botoes = new QHBoxLayout;
    BtnFiltrosOpcionais = new QPushButton(QStringLiteral(">"));
    BtnFiltrosOpcionais->setObjectName(QStringLiteral("BtnFiltrosOpcionais"));
    BtnFiltrosOpcionais->setFixedWidth(30);
    btnVisualiza = new QPushButton(QStringLiteral("&Visualiza"));
    btnVisualiza->setObjectName(QStringLiteral("btnVisualiza"));
    botoes->addWidget(BtnFiltrosOpcionais);
    botoes->addStretch(1);
    botoes->addWidget(btnVisualiza);
    esquerda->addLayout(botoes);
    corpo->addLayout(esquerda, 1);

    // The side panel of the optional filters.
    pnlFiltrosOpcionais = new QGroupBox(QStringLiteral("Filtros opcionais:"));
    pnlFiltrosOpcionais->setObjectName(QStringLiteral("pnlFiltrosOpcionais"));
    pnlFiltrosOpcionais->setFixedWidth(340);
    auto *lateral = new QVBoxLayout(pnlFiltrosOpcionais);
    cbbRegional = caixa::ComboComRotulo(lateral, "cbbRegional", QStringLiteral("Somente faturas baixadas na Regional:"));
    cmbFilialAdministrativaDaBaixa = caixa::ComboComRotulo(lateral, "cmbFilialAdministrativaDaBaixa", QStringLiteral("Somente faturas baixadas na Filial Administrativa:"));
    cmbCidadeReside = caixa::ComboComRotulo(lateral, "cmbCidadeReside", QStringLiteral("Somente dos Clientes Residentes na Cidade:"));
    lateral->addWidget(new QLabel(QStringLiteral("Somente Faturas baixadas nas Filiais:")));
    clbFiliaisDaBaixa = new QListWidget;
    clbFiliaisDaBaixa->setObjectName(QStringLiteral("clbFiliaisDaBaixa"));
    lateral->addWidget(clbFiliaisDaBaixa, 1);
    ChbMarcaDesmarcaFiliaisBaixa = caixa::NovaCaixa("ChbMarcaDesmarcaFiliaisBaixa", QStringLiteral("Marca/desmarca todos"));
    lateral->addWidget(ChbMarcaDesmarcaFiliaisBaixa);
    lateral->addWidget(new QLabel(QStringLiteral("Somente Contratos das Filiais:")));
    clbFiliaisDosContratos = new QListWidget;
    clbFiliaisDosContratos->setObjectName(QStringLiteral("clbFiliaisDosContratos"));
    lateral->addWidget(clbFiliaisDosContratos, 1);
    ChbMarcaDesmarcaFiliais = caixa::NovaCaixa("ChbMarcaDesmarcaFiliais", QStringLiteral("Marca/desmarca todos"));
    lateral->addWidget(ChbMarcaDesmarcaFiliais);
    corpo->addWidget(pnlFiltrosOpcionais);
    resize(900, 600);

    connect(btnVisualiza, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizaClick(); }); });
    connect(BtnFiltrosOpcionais, &QPushButton::clicked, this, [this] { BtnFiltrosOpcionaisClick(); });
    // activated fires on a user's choice and not when code changes the combo, so refilling one
    // combo does not cascade by itself. Each handler therefore names its dependents, with the
    // administrative branches first because MontaFiliaisDaBaixa reads that combo.
    connect(cbbRegional, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFiliaisAdmDaBaixa();
            MontaFiliaisDaBaixa();
        });
    });
    connect(cmbFilialAdministrativaDaBaixa, qOverload<int>(&QComboBox::activated), this,
            [this] { ExecutaAcao([this] { MontaFiliaisDaBaixa(); }); });
    // The users are limited by both user combos, so the branch combo has to be refilled before
    // MontaUsuarios reads its choice.
    connect(cmbFilialAdministrativaDoUsuario, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFiliaisDoUsuario();
            MontaUsuarios();
        });
    });
    connect(cmbFilialDoUsuario, qOverload<int>(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    connect(ChbMarcaDesmarcaFiliaisBaixa, &QCheckBox::clicked, this, [this](bool marcado) { ui::MarcaClb(clbFiliaisDaBaixa, marcado); });
    connect(ChbMarcaDesmarcaFiliais, &QCheckBox::clicked, this, [this](bool marcado) { ui::MarcaClb(clbFiliaisDosContratos, marcado); });
    connect(ChbFiltrarPorHora, &QCheckBox::clicked, this, [this](bool porHora) { Periodo.MostraHora(porHora); });
}

void TfrmImpCaixaAnalitico::FormShow()
{
    TfrmSimples::FormShow();
    // A child that was never hidden reports isHidden() as false even before its window appears, so
    // the first show finds the panel open and the toggle closes it. Later shows also start with it
    // closed.
    if (pnlFiltrosOpcionais->isVisible() || !pnlFiltrosOpcionais->isHidden())
        BtnFiltrosOpcionaisClick();
    Periodo.Inicia(caixa::DiaDoServidor(*Local));
    // Has to come before the Monta calls, since the branch and regional lists take their limit
    // from it.
    m_visiveis = caixa::FiliaisDaVisibilidade(Local->idUsuario, Local->idFilialUsuario);
    MontaFiliaisAdmDoUsuario();
    MontaRegionais();
    MontaFiliaisAdmDaBaixa();
    MontaFiliaisDoUsuario();
    MontaFiliaisDaBaixa();
    MontaFiliaisDosContratos();
    MontaUsuarios();
    MontaCidades();
}

// Toggles the optional panel and lets the window grow or shrink with it, so the left column keeps
// its width.
void TfrmImpCaixaAnalitico::BtnFiltrosOpcionaisClick()
{
    // With the panel's fixed 340 this makes 348: a visible window 1000 wide is asked to go to 652
    // on closing and back to 1000 on opening.
    const int largura = pnlFiltrosOpcionais->width() + 8;
    // isHidden() tells the panel's own state. isVisible() would be false for an open panel while
    // the window is not on screen, and the toggle would go the wrong way during the first show.
    if (!pnlFiltrosOpcionais->isHidden()) {
        BtnFiltrosOpcionais->setText(QStringLiteral(">"));
        pnlFiltrosOpcionais->hide();
        // Before the window is on screen the panel is switched without touching the window's size.
        if (isVisible())
            resize(width() - largura, height());
    } else {
        BtnFiltrosOpcionais->setText(QStringLiteral("<"));
        pnlFiltrosOpcionais->show();
        if (isVisible())
            resize(width() + largura, height());
    }
}

// ---------------------------------------------------------------- lists
void TfrmImpCaixaAnalitico::MontaFiliaisAdmDoUsuario()
{
    caixa::PreencheFiliaisAdm(cmbFilialAdministrativaDoUsuario, QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), m_visiveis);
}

void TfrmImpCaixaAnalitico::MontaRegionais()
{
    caixa::PreencheRegionais(cbbRegional, m_visiveis);
}

// Narrowed by the chosen regional. A refill can change this combo's choice, so MontaFiliaisDaBaixa
// has to follow it.
void TfrmImpCaixaAnalitico::MontaFiliaisAdmDaBaixa()
{
    caixa::PreencheFiliaisAdm(cmbFilialAdministrativaDaBaixa, QStringLiteral("-- TODAS AS FILIAIS ADM--"), m_visiveis,
                              ui::CbbChaveEscolhida(cbbRegional));
}

void TfrmImpCaixaAnalitico::MontaFiliaisDoUsuario()
{
    caixa::PreencheFiliais(cmbFilialDoUsuario, m_visiveis, ui::CbbChaveEscolhida(cmbFilialAdministrativaDoUsuario));
}

// Limited by the regional as well as the administrative branch, so the list is still held to the
// regional when no administrative branch narrows it.
void TfrmImpCaixaAnalitico::MontaFiliaisDaBaixa()
{
    caixa::PreencheFiliais(clbFiliaisDaBaixa, m_visiveis, ui::CbbChaveEscolhida(cmbFilialAdministrativaDaBaixa),
                           ui::CbbChaveEscolhida(cbbRegional));
}

// Depends on visibility alone, so FormShow fills it once and the ticks made here survive changes
// in the combos.
void TfrmImpCaixaAnalitico::MontaFiliaisDosContratos()
{
    caixa::PreencheFiliais(clbFiliaisDosContratos, m_visiveis);
}

void TfrmImpCaixaAnalitico::MontaUsuarios()
{
    caixa::PreencheUsuarios(m_usuarios, Periodo.limites.usuarioLimitado, ui::CbbChaveEscolhida(cmbFilialAdministrativaDoUsuario),
                            ui::CbbChaveEscolhida(cmbFilialDoUsuario));
}

void TfrmImpCaixaAnalitico::MontaCidades()
{
    caixa::PreencheCidades(cmbCidadeReside);
}

// ---------------------------------------------------------------- the run
void TfrmImpCaixaAnalitico::btnVisualizaClick()
{
    if (!Periodo.Confere(ChbFiltrarPorHora->isChecked()))
        return;
    // Lives outside the block below because the report is shown after the block has ended.
    report::Report r;
    {
        // The notice lasts as long as this block. Closing the block before Mostra takes it away
        // before the report appears.
        caixa::Carregando espera(QStringLiteral("Gerando relatório...\nAguarde.."));
        caixa::FiltrosCaixa &f = Secoes.Filtros;
        // Secoes is a member and outlives a run, so the filters start from defaults each time.
        // Without this a limit from the previous run could remain.
        f = caixa::FiltrosCaixa();
        // The contract branches go before the settling branches. Both arguments have the same
        // type, so swapping them would compile and filter the wrong side. A non-empty result is
        // the message for the user and ends the run.
        const QString falta = caixa::LeFiltros(f, {}, caixa::ItensDaLista(clbFiliaisDosContratos), caixa::ItensDaLista(clbFiliaisDaBaixa),
                                               caixa::ItensDaLista(LsvUsuarios));
        if (!falta.isEmpty()) {
            Local->MSG_OK(falta, true);
            return;
        }
        NomeFiliaisBaixadas = f.nomeFiliaisBaixadas;
        caixa::AplicaPeriodo(f, EdtDtIni->text(), EdtDtFim->text(), ChbFiltrarPorHora->isChecked());
        f.idTipoFatura = caixa::TiposDaEscolha(rgTipoFatura->checkedId());
        f.dispensadas = ChbDispensadas->isChecked();
        f.resumoBanco = chkResumoBanco->isChecked();
        f.idRegional = ui::CbbChaveEscolhida(cbbRegional);
        f.idFilialAdmBaixa = ui::CbbChaveEscolhida(cmbFilialAdministrativaDaBaixa);
        f.idCidade = ui::CbbChaveEscolhida(cmbCidadeReside);
        // Read again for the run instead of taking m_visiveis, which dates from when the form was
        // shown.
        f.filiaisVisiveis = caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario);
        Secoes.ExibeSIC = chbSIC->isChecked();
        // Comes after the last filter and ExibeSIC are set, and before the datasets are bound and
        // qrySIC is examined.
        Secoes.Executa();
        if (!Local->CarregaRelatorio(QStringLiteral("CaixaAnalitico"), r))
            return;
        // This page is required even when it is going to be hidden, so a template without it stops
        // the run. The "SIC" page is optional and is tested only when it has to be hidden.
        if (!r.hasPage(QStringLiteral("ResumoBanco"))) {
            Local->MSG_OK(QStringLiteral("O modelo \"CaixaAnalitico\" não tem a página \"ResumoBanco\"."), true);
            return;
        }
        if (!f.resumoBanco)
            r.hidePage(QStringLiteral("ResumoBanco"));
        for (const auto &[nome, q] : Secoes.Datasets())
            r.setDataset(nome, q);
        // active() is asked first, so eof() is consulted only on an open query. A query that
        // opened without rows is already at eof, so comSIC means at least one SIC row was found.
        const bool comSIC = Secoes.qrySIC.active() && !Secoes.qrySIC.eof();
        if (!comSIC && r.hasPage(QStringLiteral("SIC")))
            r.hidePage(QStringLiteral("SIC"));
        r.setVariable(QStringLiteral("Periodo"),
                      QStringLiteral("Período: ") + EdtDtIni->text() + QStringLiteral(" a ") + EdtDtFim->text());
        // VerificaSIC says the bonus was asked for and resultado says that rows came back. Ticked
        // with no rows gives "1" and "0", which lets the template tell that case from not asked.
        r.setVariable(QStringLiteral("VerificaSIC"), chbSIC->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        r.setVariable(QStringLiteral("resultado"), comSIC ? QStringLiteral("1") : QStringLiteral("0"));
        r.setVariable(QStringLiteral("Mensalidades"), rgTipoFatura->checkedButton()->text());
        r.setVariable(QStringLiteral("UsuarioFilial"), cmbFilialDoUsuario->currentText());
        // No names collected is printed as "Todas", so the heading is not left blank.
        r.setVariable(QStringLiteral("FilialBaixa"), NomeFiliaisBaixadas.isEmpty() ? QStringLiteral("Todas") : NomeFiliaisBaixadas);
        r.setVariable(QStringLiteral("CidadeCliente"), cmbCidadeReside->currentText());
        r.setVariable(QStringLiteral("UsuarioFilialAdm"), cmbFilialAdministrativaDoUsuario->currentText());
        r.setVariable(QStringLiteral("FilialAdmBaixa"), cmbFilialAdministrativaDaBaixa->currentText());
    }
    caixa::Mostra(r, Visualizador(), this);
}
