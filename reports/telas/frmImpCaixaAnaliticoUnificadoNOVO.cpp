/*
 * Builds the filter screen of the unified cash report and turns its controls into a run. FormShow
 * checks the permissions and fills the lists; later choices in the combos refill the lists that
 * depend on them. Each of the three actions validates the period, then LeFiltros copies the
 * controls into Secoes.Filtros, the state that the reports and the posting page work from. The two
 * report buttons go through ExecutaRelatorio, which differs per report in the function that runs
 * the queries and the one that binds them to the template; the posting button hands Secoes to
 * PaginaNerval instead.
 */
#include "reports/telas/frmImpCaixaAnaliticoUnificadoNOVO.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/telas/TelaDoCaixa.h"
#include "reports/posting/PaginaLancarNoNerval.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpCaixaAnaliticoUnificadoNOVO);

// Creates the widgets of both pages and wires them, but loads no data: the lists stay empty until
// FormShow. Object names repeat the member names, so a control can be found by name from outside
// the class.
TfrmImpCaixaAnaliticoUnificadoNOVO::TfrmImpCaixaAnaliticoUnificadoNOVO(QWidget *parent) : TfrmImpPAI(parent)
{
    setObjectName(QStringLiteral("frmImpCaixaAnaliticoUnificadoNOVO"));
    setWindowTitle(QStringLiteral("Caixa Analítico Unificado"));
    lblTitulo->setText(QStringLiteral("Caixa Analítico Unificado"));
    btnVisualizar->setText(QStringLiteral("Lançar no Nerval"));
    resize(1010, 650);
    // Page 1: the posting to Nerval, above the base's "Voltar".
    auto *paginaNerval = new QVBoxLayout(tbsDados);
    paginaNerval->setContentsMargins(8, 8, 8, 40);
    // Created without a parent; adding it to the layout of tbsDados makes that page its parent,
    // which then deletes it.
    PaginaNerval = new TPaginaLancarNoNerval;
    paginaNerval->addWidget(PaginaNerval);

    auto *grade = new QGridLayout;
    auto *raiz = new QVBoxLayout(tbsFiltros);
    raiz->setContentsMargins(8, 34, 8, 40);
    raiz->addLayout(grade);

    // Left column: period, types, user filters and users.
    auto *esquerda = new QVBoxLayout;
    auto *periodo = new QGridLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Faturas pagas de:")), 0, 0);
    // The edit is held twice, by the screen and by Periodo. Periodo checks the same widgets whose
    // text LeFiltros reads later, so replacing one of them means updating both pointers.
    Periodo.ini = EdtDtIni = caixa::NovaData("EdtDtIni");
    periodo->addWidget(EdtDtIni, 0, 1);
    periodo->addWidget(new QLabel(QStringLiteral("Até:")), 0, 2);
    Periodo.fim = EdtDtFim = caixa::NovaData("EdtDtFim");
    periodo->addWidget(EdtDtFim, 0, 3);
    ChbFiltrarPorHora = caixa::NovaCaixa("ChbFiltrarPorHora", QStringLiteral("Filtrar por hora"));
    periodo->addWidget(ChbFiltrarPorHora, 0, 4);
    esquerda->addLayout(periodo);
    ChbDispensadas = caixa::NovaCaixa("ChbDispensadas", QStringLiteral("Incluir mensalidades dispensadas (valor pago zero)"));
    esquerda->addWidget(ChbDispensadas);
    esquerda->addWidget(new QLabel(QStringLiteral("Tipo de Fatura:")));
    clbTipoFatura = new QListWidget;
    clbTipoFatura->setObjectName(QStringLiteral("clbTipoFatura"));
    clbTipoFatura->setMaximumHeight(120);
    esquerda->addWidget(clbTipoFatura);
    cmbFilialAdministrativaDoUsuario = caixa::ComboComRotulo(esquerda, "cmbFilialAdministrativaDoUsuario", QStringLiteral("Filial Administrativa do Usuário:"));
    cmbFiliaisDoUsuario = caixa::ComboComRotulo(esquerda, "cmbFiliaisDoUsuario", QStringLiteral("Mostrar na lista abaixo somente usuários da Filial:"));
    // The helper creates the tree and its two check boxes together and receives the refill routine
    // as a callback. The three members assigned next are aliases of what it returned, while
    // MontaUsuarios fills through m_usuarios itself.
    m_usuarios = caixa::NovaListaDeUsuarios(this, {QStringLiteral("Login"), QStringLiteral("Nome")}, 130,
                                            QStringLiteral("Marca/Desmarca todos"), true,
                                            [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    LsvUsuarios = m_usuarios.lista;
    ChbMarcaDesmarcaUsuarios = m_usuarios.marcaTodos;
    ChbExibirSomenteAtivos = m_usuarios.somenteAtivos;
    esquerda->addWidget(LsvUsuarios, 1);
    auto *marcas = new QHBoxLayout;
    marcas->addWidget(ChbMarcaDesmarcaUsuarios);
    marcas->addWidget(ChbExibirSomenteAtivos);
    esquerda->addLayout(marcas);
    grade->addLayout(esquerda, 0, 0);

    // Right column: report options, settlement places, city and branches.
    auto *direita = new QVBoxLayout;
    chkApenasResumo = caixa::NovaCaixa("chkApenasResumo", QStringLiteral("Apenas Resumo Por Tipo de Fatura"));
    chkResumoBanco = caixa::NovaCaixa("chkResumoBanco", QStringLiteral("Incluir Resumo Bancário (Total Recebido Por Banco)"));
    chbExibirListaUsuarios = caixa::NovaCaixa("chbExibirListaUsuarios", QStringLiteral("Incluir lista de usuários selecionados"));
    direita->addWidget(chkApenasResumo);
    direita->addWidget(chkResumoBanco);
    direita->addWidget(chbExibirListaUsuarios);
    cbbRegional = caixa::ComboComRotulo(direita, "cbbRegional", QStringLiteral("Somente faturas baixadas na Regional:"));
    cmbFilialAdministrativaDaBaixa = caixa::ComboComRotulo(direita, "cmbFilialAdministrativaDaBaixa", QStringLiteral("Somente faturas baixadas na Filial Administrativa:"));
    CmbCidadeReside = caixa::ComboComRotulo(direita, "CmbCidadeReside", QStringLiteral("Somente dos Clientes Residentes na Cidade: (*)"));
    auto *listas = new QHBoxLayout;
    auto *baixa = new QVBoxLayout;
    baixa->addWidget(new QLabel(QStringLiteral("Somente Faturas baixadas nas Filiais:")));
    clbFiliaisDaBaixa = new QListWidget;
    clbFiliaisDaBaixa->setObjectName(QStringLiteral("clbFiliaisDaBaixa"));
    baixa->addWidget(clbFiliaisDaBaixa);
    ChbMarcaDesmarcaFiliaisBaixa = caixa::NovaCaixa("ChbMarcaDesmarcaFiliaisBaixa", QStringLiteral("Marca/desmarca todos"));
    baixa->addWidget(ChbMarcaDesmarcaFiliaisBaixa);
    auto *contratos = new QVBoxLayout;
    contratos->addWidget(new QLabel(QStringLiteral("Somente Contratos das Filiais: (*)")));
    clbFiliaisDosContratos = new QListWidget;
    clbFiliaisDosContratos->setObjectName(QStringLiteral("clbFiliaisDosContratos"));
    contratos->addWidget(clbFiliaisDosContratos);
    ChbMarcaDesmarcaFiliais = caixa::NovaCaixa("ChbMarcaDesmarcaFiliais", QStringLiteral("Marca/desmarca todos"));
    contratos->addWidget(ChbMarcaDesmarcaFiliais);
    listas->addLayout(baixa);
    listas->addLayout(contratos);
    direita->addLayout(listas, 1);
    auto *nota = new QLabel(
        QStringLiteral("(*) Se algum destes filtros for utilizado somente aparecerão faturas de Contratos do Quorvane"));
    nota->setObjectName(QStringLiteral("lblObservacao"));
    nota->setStyleSheet(QStringLiteral("color: red;"));
    nota->setWordWrap(true);
    direita->addWidget(nota);
    grade->addLayout(direita, 0, 1);

    btnVisualizarRelatorio = new QPushButton(QStringLiteral("Visualizar Relatório"), tbsFiltros);
    btnVisualizarRelatorio->setObjectName(QStringLiteral("btnVisualizarRelatorio"));
    btnVisualizarRelatorio->resize(140, 25);
    btnBeta = new QPushButton(QStringLiteral("Relatório NOVO"), tbsFiltros);
    btnBeta->setObjectName(QStringLiteral("btnBeta"));
    btnBeta->resize(120, 25);
    btnBeta->hide();   // shown to the users granted the BETA report
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(btnBeta);
    rodape->addWidget(btnVisualizarRelatorio);
    rodape->addSpacing(115);
    raiz->addLayout(rodape);

    connect(btnVisualizarRelatorio, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizarRelatorioClick(); }); });
    connect(btnBeta, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnBetaClick(); }); });
    // The activated signal comes from a choice made by the user, not from setCurrentIndex or a
    // refill in code. That matters here because this combo and the administrative branch combo
    // refill each other, and a signal sent on any index change could make the two handlers call
    // one another.
    connect(cbbRegional, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            // The administrative branches go first: MontaFiliaisDaBaixa reads the key chosen in
            // that combo as well as the region, so it has to run on the refilled combo and not on
            // the earlier choice.
            MontaFiliaisAdmDaBaixa();
            MontaFiliaisDaBaixa();
        });
    });
    connect(cmbFilialAdministrativaDaBaixa, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            // Same rule in the other direction: the region combo is refilled before the branch
            // list reads its chosen key.
            MontaRegionais();
            MontaFiliaisDaBaixa();
        });
    });
    connect(cmbFilialAdministrativaDoUsuario, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            // Branches before users, because MontaUsuarios filters by the keys of both combos and
            // must see the branch combo after its refill.
            MontaFiliaisDoUsuario();
            MontaUsuarios();
        });
    });
    connect(cmbFiliaisDoUsuario, qOverload<int>(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    // The clicked signal carries the new state of the box and is not sent by setChecked, so code
    // may reset the box without marking or clearing the list.
    connect(ChbMarcaDesmarcaFiliaisBaixa, &QCheckBox::clicked, this, [this](bool marcado) { ui::MarcaClb(clbFiliaisDaBaixa, marcado); });
    connect(ChbMarcaDesmarcaFiliais, &QCheckBox::clicked, this, [this](bool marcado) { ui::MarcaClb(clbFiliaisDosContratos, marcado); });
    connect(ChbFiltrarPorHora, &QCheckBox::clicked, this, [this](bool porHora) { Periodo.MostraHora(porHora); });
}

// Prepares the screen each time it is shown. The order matters: MontaFiliaisAdmDoUsuario loads
// m_visiveis, which the region and branch lists read, so it precedes them, and the user list comes
// after the two combos that filter it.
void TfrmImpCaixaAnaliticoUnificadoNOVO::FormShow()
{
    TfrmImpPAI::FormShow();
    VerificaPermissoes();
    // Posting needs the code and the branch released by the accounting system.
    btnVisualizar->setEnabled(Local->Sessao().TemPermissao(105115001) && lancamento::FilialLiberada(Local->idFilialUsuario));
    // Viewing the postings and editing them are separate permissions: a user may open the page
    // with 105115001 and still find it read-only for lack of 105115002.
    PaginaNerval->PodeEditar = Local->Sessao().TemPermissao(105115002);
    // Starts the period from the server's day, not the workstation's clock. Periodo.limites is
    // read further down by MontaUsuarios.
    Periodo.Inicia(caixa::DiaDoServidor(*Local));
    MontaTiposDeFatura();
    MontaFiliaisAdmDoUsuario();
    MontaFiliaisAdmDaBaixa();
    MontaRegionais();
    MontaFiliaisDoUsuario();
    MontaFiliaisDosContratos();
    MontaFiliaisDaBaixa();
    MontaUsuarios();
    MontaCidades();
}

void TfrmImpCaixaAnaliticoUnificadoNOVO::VerificaPermissoes()
{
    // Sets the visibility both ways, so a session without the permission hides the button again
    // even if an earlier show had revealed it.
    btnBeta->setVisible(Local->Sessao().TemPermissao(105115004));
}

// ---------------------------------------------------------------- filter lists
void TfrmImpCaixaAnaliticoUnificadoNOVO::MontaTiposDeFatura()
{
    // Types 15 and 25 are left out of the list, so the user cannot pick them one by one.
    caixa::PreencheLista(clbTipoFatura,
                         QStringLiteral("select idTipoFatura as id, trim(nmTipoFatura) as nm from cntTipoFatura"
                                        " where idTipoFatura not in (15, 25) order by nmTipoFatura"),
                         {});
    // Three choices that do not come from the query are appended after the sorted types. Each
    // carries its constant under Qt::UserRole, so the filter code has to recognise these keys
    // besides the real type ids.
    for (const auto &[chave, texto] : {std::pair{caixa::kTipoRecargas, QStringLiteral("SOMENTE RECARGAS")},
                                       std::pair{caixa::kTipoOticas, QStringLiteral("SOMENTE ÓTICAS TAVORO")},
                                       std::pair{caixa::kTipoLoteamento, QStringLiteral("SOMENTE LOTEAMENTO PRADELVA")}}) {
        auto *it = new QListWidgetItem(texto, clbTipoFatura);
        it->setData(Qt::UserRole, chave);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // Needed for the box to appear at all: Qt draws a check box on an item only once it has a
        // check state, whatever its flags say.
        it->setCheckState(Qt::Unchecked);
    }
}

// Has a second job besides filling its combo: it loads m_visiveis, the branch ids that the other
// region and branch routines pass on. Calling one of those first would filter by an empty or
// outdated list.
void TfrmImpCaixaAnaliticoUnificadoNOVO::MontaFiliaisAdmDoUsuario()
{
    m_visiveis = caixa::FiliaisDaVisibilidade(Local->idUsuario, Local->idFilialUsuario);
    caixa::PreencheFiliaisAdm(cmbFilialAdministrativaDoUsuario, QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), m_visiveis);
}

// Narrowed by the chosen region, so it must run again whenever the region changes.
void TfrmImpCaixaAnaliticoUnificadoNOVO::MontaFiliaisAdmDaBaixa()
{
    caixa::PreencheFiliaisAdm(cmbFilialAdministrativaDaBaixa, QStringLiteral("-- TODAS AS FILIAIS ADM--"), m_visiveis,
                              ui::CbbChaveEscolhida(cbbRegional));
}

// Takes the visible branches alone and ignores the chosen administrative branch, unlike
// MontaFiliaisAdmDaBaixa, which does depend on the region.
void TfrmImpCaixaAnaliticoUnificadoNOVO::MontaRegionais()
{
    caixa::PreencheRegionais(cbbRegional, m_visiveis);
}

void TfrmImpCaixaAnaliticoUnificadoNOVO::MontaFiliaisDoUsuario()
{
    caixa::PreencheFiliais(cmbFiliaisDoUsuario, m_visiveis, ui::CbbChaveEscolhida(cmbFilialAdministrativaDoUsuario));
}

void TfrmImpCaixaAnaliticoUnificadoNOVO::MontaFiliaisDosContratos()
{
    caixa::PreencheFiliais(clbFiliaisDosContratos, m_visiveis);
}

// Combines both settlement combos, administrative branch and region, with the visible branches.
// Both handlers therefore end with this call.
void TfrmImpCaixaAnaliticoUnificadoNOVO::MontaFiliaisDaBaixa()
{
    caixa::PreencheFiliais(clbFiliaisDaBaixa, m_visiveis, ui::CbbChaveEscolhida(cmbFilialAdministrativaDaBaixa),
                           ui::CbbChaveEscolhida(cbbRegional));
}

// The list depends on three things: the limit on the user held in Periodo.limites, the
// administrative branch and the branch. The last two come from the user combos on the left, not
// from the settlement combos on the right.
void TfrmImpCaixaAnaliticoUnificadoNOVO::MontaUsuarios()
{
    caixa::PreencheUsuarios(m_usuarios, Periodo.limites.usuarioLimitado, ui::CbbChaveEscolhida(cmbFilialAdministrativaDoUsuario),
                            ui::CbbChaveEscolhida(cmbFiliaisDoUsuario));
}

void TfrmImpCaixaAnaliticoUnificadoNOVO::MontaCidades()
{
    caixa::PreencheCidades(CmbCidadeReside);
}

// ---------------------------------------------------------------- the run
bool TfrmImpCaixaAnaliticoUnificadoNOVO::ValidaPeriodo()
{
    return Periodo.Confere(ChbFiltrarPorHora->isChecked());
}

// Writes straight into Secoes.Filtros, without a temporary copy. When the list check fails, the
// fields assigned after it keep the values of the previous run, so a caller must stop on false and
// not use the filters. It does not check the dates; ValidaPeriodo has to come first.
bool TfrmImpCaixaAnaliticoUnificadoNOVO::LeFiltros()
{
    caixa::FiltrosCaixa &f = Secoes.Filtros;
    const QString erro = caixa::LeFiltros(f, caixa::ItensDaLista(clbTipoFatura), caixa::ItensDaLista(clbFiliaisDosContratos),
                                          caixa::ItensDaLista(clbFiliaisDaBaixa), caixa::ItensDaLista(LsvUsuarios));
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro, true);
        return false;
    }
    caixa::AplicaPeriodo(f, EdtDtIni->text(), EdtDtFim->text(), ChbFiltrarPorHora->isChecked());
    f.dispensadas = ChbDispensadas->isChecked();
    f.apenasResumo = chkApenasResumo->isChecked();
    f.resumoBanco = chkResumoBanco->isChecked();
    f.exibirListaUsuarios = chbExibirListaUsuarios->isChecked();
    f.idRegional = ui::CbbChaveEscolhida(cbbRegional);
    f.idFilialAdmBaixa = ui::CbbChaveEscolhida(cmbFilialAdministrativaDaBaixa);
    f.idCidade = ui::CbbChaveEscolhida(CmbCidadeReside);
    f.idFilialAdmUsuario = ui::CbbChaveEscolhida(cmbFilialAdministrativaDoUsuario);
    f.idFilialUsuario = ui::CbbChaveEscolhida(cmbFiliaisDoUsuario);
    // Asked again for each run rather than taken from m_visiveis, which dates from when the screen
    // was shown and is loaded by another function that also takes the user's own branch.
    f.filiaisVisiveis = caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario);
    return true;
}

// Common path of both reports. Any failed step returns before the preview: a bad period, rejected
// filters, a template that does not load or a refusal by monta. The order is fixed, as executa
// needs the filters already read and monta needs both the queries already run and the template
// already loaded.
void TfrmImpCaixaAnaliticoUnificadoNOVO::ExecutaRelatorio(const QString &modelo, const std::function<void()> &executa,
                                                          const std::function<bool(report::Report &)> &monta)
{
    if (!ValidaPeriodo())
        return;
    // Declared outside the inner block because it is shown after that block ends. The block bounds
    // the life of the loading window, which is gone before the preview opens, and on the early
    // returns too.
    report::Report r;
    {
        caixa::Carregando espera(QStringLiteral("Gerando relatório...\nAguarde..."));
        if (!LeFiltros())
            return;
        executa();
        // The short circuit keeps monta from touching a report whose template failed to load.
        if (!Local->CarregaRelatorio(modelo, r) || !monta(r))
            return;
    }
    caixa::Mostra(r, Visualizador(), this);
}

void TfrmImpCaixaAnaliticoUnificadoNOVO::btnVisualizarRelatorioClick()
{
    const auto executa = [this] {
        Secoes.secoesEmLotes = true;   // a month's detail read by the report a batch at a time
        Secoes.Executa();
    };
    // Binds the sections to the template. The page check comes before any hiding, so a template
    // lacking one page is refused with a message naming it instead of giving a partial report.
    ExecutaRelatorio(QStringLiteral("CaixaAnaliticoUnificado"), executa, [this](report::Report &r) {
        const bool resumo = Secoes.Filtros.apenasResumo;
        // The order of this list counts: the summary-only case hides indexes 0 to 4, from
        // Analitico to ResumoGeral_TipoDeFatura. A page inserted among the first five, or moved,
        // changes what that loop hides.
        const QStringList paginas = {QStringLiteral("Analitico"), QStringLiteral("Page2"), QStringLiteral("ResumoGeral_Servicos"),
                                     QStringLiteral("ResumoGeral_ValorPago_Tipo"), QStringLiteral("ResumoGeral_TipoDeFatura"),
                                     QStringLiteral("pgResumoFatura"), QStringLiteral("pgResumoBanco")};
        for (const QString &p : paginas)
            if (!r.hasPage(p)) {
                Local->MSG_OK(QStringLiteral("O modelo \"CaixaAnaliticoUnificado\" não tem a página \"%1\".").arg(p), true);
                return false;
            }
        // Example: with apenasResumo and resumoBanco both set, the five detail pages and
        // pgResumoBanco are hidden and pgResumoFatura alone remains. With both clear and no
        // monthly-fee summary, pgResumoFatura, ResumoGeral_Servicos and pgResumoBanco are hidden,
        // leaving four pages.
        if (resumo) {
            for (int i = 0; i < 5; ++i)
                r.hidePage(paginas[i]);
        } else {
            r.hidePage(QStringLiteral("pgResumoFatura"));
            if (!Secoes.ComResumoMensalidades())
                r.hidePage(QStringLiteral("ResumoGeral_Servicos"));
        }
        if (resumo || !Secoes.Filtros.resumoBanco)
            r.hidePage(QStringLiteral("pgResumoBanco"));
        // Pairs each dataset name of the template with its section. Where Secoes.Lotes returns a
        // batch source for the name, that source takes the place of the query. Both are bound by
        // pointer and belong to the screen's Secoes, not to this function.
        for (const auto &[nome, q] : {std::pair{QStringLiteral("Analitico"), &Secoes.qryAnalitico},
                                      std::pair{QStringLiteral("ResumoUsu_TipoFatura"), &Secoes.qryResumoUsuario_TipoFatura},
                                      std::pair{QStringLiteral("ResumoUsu_ValorPago"), &Secoes.qryResumoUsuario_ValorPago},
                                      std::pair{QStringLiteral("Documentos"), &Secoes.qryResumoUsuario_Documentos},
                                      std::pair{QStringLiteral("ResumoGeral_TipoFatura"), &Secoes.qryResumoGeral_TipoFatura},
                                      std::pair{QStringLiteral("ResumoGeral_ValorPago"), &Secoes.qryResumoGeral_ValorPago},
                                      std::pair{QStringLiteral("ResumoGeral_ValorPago_Tipo"), &Secoes.qryResumoGeral_ValorPago_Tipo},
                                      std::pair{QStringLiteral("DocumentosGeral"), &Secoes.qryResumoGeral_Documentos},
                                      std::pair{QStringLiteral("ResumoGeral_Servicos"), &Secoes.qryResumoGeral_Servicos},
                                      std::pair{QStringLiteral("ResumoPorBanco"), &Secoes.qryResumoBanco},
                                      std::pair{QStringLiteral("BoletosRecebidosAnalitico"), &Secoes.qryBoletosRecebidosAnalitico},
                                      std::pair{QStringLiteral("BoletosRecebidosProcessados"), &Secoes.qryBoletosRecebidosProcessados},
                                      std::pair{QStringLiteral("BoletosRecebidosResumo"), &Secoes.qryBoletosRecebidosResumo}})
            if (report::RowSource *lotes = Secoes.Lotes(nome))
                r.setDataset(nome, lotes);
            else
                r.setDataset(nome, q);   // a section this run did not build is empty
        const caixa::FiltrosCaixa &f = Secoes.Filtros;
        r.setVariable(QStringLiteral("Periodo"),
                      QStringLiteral("Período: ") + EdtDtIni->text() + QStringLiteral(" a ") + EdtDtFim->text());
        // An empty name list means that no filter was applied, so the heading prints a text for
        // all types; FilialBaixa below follows the same rule.
        r.setVariable(QStringLiteral("Mensalidades"), f.nmTipoFatura.isEmpty() ? QStringLiteral("Todas os Tipo de Fatura") : f.nmTipoFatura);
        r.setVariable(QStringLiteral("UsuarioFilial"), cmbFiliaisDoUsuario->currentText());
        r.setVariable(QStringLiteral("UsuarioFilialAdm"), cmbFilialAdministrativaDoUsuario->currentText());
        // Set to an empty string when the user list was not asked for, so the variable is defined
        // in either case.
        r.setVariable(QStringLiteral("UsuariosBaixa"), f.exibirListaUsuarios
                                                           ? QStringLiteral("Baixa dos Usuários: ") + f.nomeUsuariosBaixa
                                                           : QString());
        r.setVariable(QStringLiteral("FilialBaixa"), f.nomeFiliaisBaixadas.isEmpty() ? QStringLiteral("Todas") : f.nomeFiliaisBaixadas);
        r.setVariable(QStringLiteral("FilialAdmBaixa"), cmbFilialAdministrativaDaBaixa->currentText());
        r.setVariable(QStringLiteral("CidadeCliente"), CmbCidadeReside->currentText());
        return true;
    });
}

// Moves to the posting page only after PaginaNerval has accepted the sections; when Visualiza
// returns false, the base handler is not called. No loading window or template is involved here.
void TfrmImpCaixaAnaliticoUnificadoNOVO::btnVisualizarClick()
{
    // A dd/MM/yyyy date takes ten characters, so left(10) drops the time that the edit may hold
    // when filtering by hour. Posting works with the day alone.
    const QString fim = EdtDtFim->text().left(10);
    if (!ValidaPeriodo() || !LeFiltros())
        return;
    if (!PaginaNerval->Visualiza(Secoes, fim, Local->nmFilial))
        return;
    TfrmImpPAI::btnVisualizarClick();
}

void TfrmImpCaixaAnaliticoUnificadoNOVO::btnBetaClick()
{
    const auto executa = [this] {
        // The copy is made inside executa, which runs after LeFiltros; made any earlier, it would
        // carry the filters of the previous run. Beta keeps its own copy, so later changes to
        // Secoes.Filtros do not reach it.
        Beta.Filtros = Secoes.Filtros;
        Beta.Executa();
    };
    ExecutaRelatorio(QStringLiteral("CaixaAnaliticoUnificadoBETA"), executa, [this](report::Report &r) {
        if (!r.hasPage(QStringLiteral("ResumoGeral_PorBanco"))) {
            Local->MSG_OK(QStringLiteral("O modelo \"CaixaAnaliticoUnificadoBETA\" não tem a página \"ResumoGeral_PorBanco\"."), true);
            return false;
        }
        if (!Beta.Filtros.resumoBanco)
            r.hidePage(QStringLiteral("ResumoGeral_PorBanco"));
        // Only the BETA sections: its "Analitico" is the BETA list.
        r.clearDatasets();
        for (const auto &[nome, q] : Beta.Datasets())
            r.setDataset(nome, q);
        // When the bank query was not opened in this run, its name is still bound to the closed
        // query, so the template finds a dataset under ResGeralBanco.
        if (!Beta.qryResGeral_Banco.active())
            r.setDataset(QStringLiteral("ResGeralBanco"), &Beta.qryResGeral_Banco);
        r.setVariable(QStringLiteral("Periodo"),
                      QStringLiteral("Período: ") + EdtDtIni->text() + QStringLiteral(" a ") + EdtDtFim->text());
        return true;
    });
}
