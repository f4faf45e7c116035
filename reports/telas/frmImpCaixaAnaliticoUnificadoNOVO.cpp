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
#include <QEvent>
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

namespace {

// Entering the user list with nothing selected selects its first user, so the arrows and the space bar
// work from there.
class PrimeiroUsuarioAoEntrar : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *lista = qobject_cast<QTreeWidget *>(o);
        if (e->type() == QEvent::FocusIn && lista && lista->topLevelItemCount() > 0 && lista->selectedItems().isEmpty())
            lista->setCurrentItem(lista->topLevelItem(0));
        return false;
    }
};

const QString kMascaraData = QStringLiteral("99/99/9999;_");
const QString kMascaraDataHora = QStringLiteral("99/99/9999 99:99;_");

} // namespace

std::function<void(report::Report &)> &TfrmImpCaixaAnaliticoUnificadoNOVO::Visualizador()
{
    static std::function<void(report::Report &)> f;
    return f;
}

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
    EdtDtIni = new QLineEdit;
    EdtDtIni->setObjectName(QStringLiteral("EdtDtIni"));
    EdtDtIni->setInputMask(kMascaraData);
    periodo->addWidget(EdtDtIni, 0, 1);
    periodo->addWidget(new QLabel(QStringLiteral("Até:")), 0, 2);
    EdtDtFim = new QLineEdit;
    EdtDtFim->setObjectName(QStringLiteral("EdtDtFim"));
    EdtDtFim->setInputMask(kMascaraData);
    periodo->addWidget(EdtDtFim, 0, 3);
    ChbFiltrarPorHora = new QCheckBox(QStringLiteral("Filtrar por hora"));
    ChbFiltrarPorHora->setObjectName(QStringLiteral("ChbFiltrarPorHora"));
    periodo->addWidget(ChbFiltrarPorHora, 0, 4);
    esquerda->addLayout(periodo);
    ChbDispensadas = new QCheckBox(QStringLiteral("Incluir mensalidades dispensadas (valor pago zero)"));
    ChbDispensadas->setObjectName(QStringLiteral("ChbDispensadas"));
    esquerda->addWidget(ChbDispensadas);
    esquerda->addWidget(new QLabel(QStringLiteral("Tipo de Fatura:")));
    clbTipoFatura = new QListWidget;
    clbTipoFatura->setObjectName(QStringLiteral("clbTipoFatura"));
    clbTipoFatura->setMaximumHeight(120);
    esquerda->addWidget(clbTipoFatura);
    esquerda->addWidget(new QLabel(QStringLiteral("Filial Administrativa do Usuário:")));
    cmbFilialAdministrativaDoUsuario = new QComboBox;
    cmbFilialAdministrativaDoUsuario->setObjectName(QStringLiteral("cmbFilialAdministrativaDoUsuario"));
    esquerda->addWidget(cmbFilialAdministrativaDoUsuario);
    esquerda->addWidget(new QLabel(QStringLiteral("Mostrar na lista abaixo somente usuários da Filial:")));
    cmbFiliaisDoUsuario = new QComboBox;
    cmbFiliaisDoUsuario->setObjectName(QStringLiteral("cmbFiliaisDoUsuario"));
    esquerda->addWidget(cmbFiliaisDoUsuario);
    LsvUsuarios = new QTreeWidget;
    LsvUsuarios->setObjectName(QStringLiteral("LsvUsuarios"));
    LsvUsuarios->setHeaderLabels({QStringLiteral("Login"), QStringLiteral("Nome")});
    LsvUsuarios->setRootIsDecorated(false);
    LsvUsuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    LsvUsuarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LsvUsuarios->header()->resizeSection(0, 130);
    esquerda->addWidget(LsvUsuarios, 1);
    auto *marcas = new QHBoxLayout;
    ChbMarcaDesmarcaUsuarios = new QCheckBox(QStringLiteral("Marca/Desmarca todos"));
    ChbMarcaDesmarcaUsuarios->setObjectName(QStringLiteral("ChbMarcaDesmarcaUsuarios"));
    ChbExibirSomenteAtivos = new QCheckBox(QStringLiteral("Exibir somente os ativos"));
    ChbExibirSomenteAtivos->setObjectName(QStringLiteral("ChbExibirSomenteAtivos"));
    ChbExibirSomenteAtivos->setChecked(true);
    marcas->addWidget(ChbMarcaDesmarcaUsuarios);
    marcas->addWidget(ChbExibirSomenteAtivos);
    esquerda->addLayout(marcas);
    grade->addLayout(esquerda, 0, 0);

    // Right column: report options, settlement places, city and branches.
    auto *direita = new QVBoxLayout;
    chkApenasResumo = new QCheckBox(QStringLiteral("Apenas Resumo Por Tipo de Fatura"));
    chkApenasResumo->setObjectName(QStringLiteral("chkApenasResumo"));
    chkResumoBanco = new QCheckBox(QStringLiteral("Incluir Resumo Bancário (Total Recebido Por Banco)"));
    chkResumoBanco->setObjectName(QStringLiteral("chkResumoBanco"));
    chbExibirListaUsuarios = new QCheckBox(QStringLiteral("Incluir lista de usuários selecionados"));
    chbExibirListaUsuarios->setObjectName(QStringLiteral("chbExibirListaUsuarios"));
    direita->addWidget(chkApenasResumo);
    direita->addWidget(chkResumoBanco);
    direita->addWidget(chbExibirListaUsuarios);
    direita->addWidget(new QLabel(QStringLiteral("Somente faturas baixadas na Regional:")));
    cbbRegional = new QComboBox;
    cbbRegional->setObjectName(QStringLiteral("cbbRegional"));
    direita->addWidget(cbbRegional);
    direita->addWidget(new QLabel(QStringLiteral("Somente faturas baixadas na Filial Administrativa:")));
    cmbFilialAdministrativaDaBaixa = new QComboBox;
    cmbFilialAdministrativaDaBaixa->setObjectName(QStringLiteral("cmbFilialAdministrativaDaBaixa"));
    direita->addWidget(cmbFilialAdministrativaDaBaixa);
    direita->addWidget(new QLabel(QStringLiteral("Somente dos Clientes Residentes na Cidade: (*)")));
    CmbCidadeReside = new QComboBox;
    CmbCidadeReside->setObjectName(QStringLiteral("CmbCidadeReside"));
    direita->addWidget(CmbCidadeReside);
    auto *listas = new QHBoxLayout;
    auto *baixa = new QVBoxLayout;
    baixa->addWidget(new QLabel(QStringLiteral("Somente Faturas baixadas nas Filiais:")));
    clbFiliaisDaBaixa = new QListWidget;
    clbFiliaisDaBaixa->setObjectName(QStringLiteral("clbFiliaisDaBaixa"));
    baixa->addWidget(clbFiliaisDaBaixa);
    ChbMarcaDesmarcaFiliaisBaixa = new QCheckBox(QStringLiteral("Marca/desmarca todos"));
    ChbMarcaDesmarcaFiliaisBaixa->setObjectName(QStringLiteral("ChbMarcaDesmarcaFiliaisBaixa"));
    baixa->addWidget(ChbMarcaDesmarcaFiliaisBaixa);
    auto *contratos = new QVBoxLayout;
    contratos->addWidget(new QLabel(QStringLiteral("Somente Contratos das Filiais: (*)")));
    clbFiliaisDosContratos = new QListWidget;
    clbFiliaisDosContratos->setObjectName(QStringLiteral("clbFiliaisDosContratos"));
    contratos->addWidget(clbFiliaisDosContratos);
    ChbMarcaDesmarcaFiliais = new QCheckBox(QStringLiteral("Marca/desmarca todos"));
    ChbMarcaDesmarcaFiliais->setObjectName(QStringLiteral("ChbMarcaDesmarcaFiliais"));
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
    connect(cbbRegional, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFiliaisAdmDaBaixa();
            MontaFiliaisDaBaixa();
        });
    });
    connect(cmbFilialAdministrativaDaBaixa, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaRegionais();
            MontaFiliaisDaBaixa();
        });
    });
    connect(cmbFilialAdministrativaDoUsuario, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFiliaisDoUsuario();
            MontaUsuarios();
        });
    });
    connect(cmbFiliaisDoUsuario, qOverload<int>(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    connect(ChbExibirSomenteAtivos, &QCheckBox::clicked, this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    connect(ChbMarcaDesmarcaUsuarios, &QCheckBox::clicked, this, [this](bool marcado) { ui::MarcaLsv(LsvUsuarios, marcado); });
    connect(ChbMarcaDesmarcaFiliaisBaixa, &QCheckBox::clicked, this, [this](bool marcado) { ui::MarcaClb(clbFiliaisDaBaixa, marcado); });
    connect(ChbMarcaDesmarcaFiliais, &QCheckBox::clicked, this, [this](bool marcado) { ui::MarcaClb(clbFiliaisDosContratos, marcado); });
    connect(ChbFiltrarPorHora, &QCheckBox::clicked, this, [this] { ChbFiltrarPorHoraClick(); });
    LsvUsuarios->installEventFilter(new PrimeiroUsuarioAoEntrar(LsvUsuarios));
    // A checked user is drawn in bold red.
    connect(LsvUsuarios, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem *it, int coluna) {
        if (coluna != 0)
            return;
        const bool marcado = it->checkState(0) == Qt::Checked;
        for (int c = 0; c < it->columnCount(); ++c) {
            QFont f = it->font(c);
            if (f.bold() == marcado)
                continue;
            f.setBold(marcado);
            it->setFont(c, f);
            it->setForeground(c, marcado ? QBrush(Qt::red) : QBrush(Qt::black));
        }
    });
}

caixa::LimitesDoPeriodo TfrmImpCaixaAnaliticoUnificadoNOVO::Limites() const
{
    caixa::LimitesDoPeriodo l;
    l.umDia = RelatorioUmDia;
    l.trintaDias = RelatorioTrintaDia;
    l.usuarioLimitado = UsuarioLimitado;
    return l;
}

void TfrmImpCaixaAnaliticoUnificadoNOVO::FormShow()
{
    TfrmImpPAI::FormShow();
    VerificaPermissoes();
    // Posting needs the code and the branch released by the accounting system.
    btnVisualizar->setEnabled(Local->Sessao().TemPermissao(105115001) && lancamento::FilialLiberada(Local->idFilialUsuario));
    PaginaNerval->PodeEditar = Local->Sessao().TemPermissao(105115002);
    const QDate hoje = caixa::DiaDoServidor(*Local);
    EdtDtIni->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    if (!RelatorioUmDia && !RelatorioTrintaDia)
        EdtDtFim->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    EdtDtIni->setFocus();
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
    const caixa::LimitesDoPeriodo l = caixa::LimitesDoPeriodo::DaSessao(Local->Sessao());
    UsuarioLimitado = l.usuarioLimitado;
    RelatorioUmDia = l.umDia;
    RelatorioTrintaDia = l.trintaDias;
    btnBeta->setVisible(Local->Sessao().TemPermissao(105115004));
    if (l.limitado()) {
        EdtDtFim->setEnabled(false);
        if (!m_fimSegueInicio)
            connect(EdtDtIni, &QLineEdit::textChanged, this, [this] { EdtDtIniChange(); });
        m_fimSegueInicio = true;
    }
}

void TfrmImpCaixaAnaliticoUnificadoNOVO::EdtDtIniChange()
{
    const QString fim = caixa::FimDoUsuarioLimitado(EdtDtIni->text(), Limites());
    if (!fim.isEmpty())
        EdtDtFim->setText(fim);
}

void TfrmImpCaixaAnaliticoUnificadoNOVO::ChbFiltrarPorHoraClick()
{
    for (QLineEdit *e : {EdtDtIni, EdtDtFim}) {
        const QString texto = e->text();
        if (ChbFiltrarPorHora->isChecked()) {
            e->setInputMask(kMascaraDataHora);
            e->setText(texto.left(10));
        } else {
            e->setInputMask(kMascaraData);
            e->setText(texto.left(10));
        }
    }
    EdtDtIni->setFocus();
}

// ---------------------------------------------------------------- filter lists
void TfrmImpCaixaAnaliticoUnificadoNOVO::MontaTiposDeFatura()
{
    caixa::PreencheLista(clbTipoFatura,
                         QStringLiteral("select idTipoFatura as id, trim(nmTipoFatura) as nm from cntTipoFatura"
                                        " where idTipoFatura not in (15, 25) order by nmTipoFatura"),
                         {});
    for (const auto &[chave, texto] : {std::pair{caixa::kTipoRecargas, QStringLiteral("SOMENTE RECARGAS")},
                                       std::pair{caixa::kTipoOticas, QStringLiteral("SOMENTE ÓTICAS TAVORO")},
                                       std::pair{caixa::kTipoLoteamento, QStringLiteral("SOMENTE LOTEAMENTO PRADELVA")}}) {
        auto *it = new QListWidgetItem(texto, clbTipoFatura);
        it->setData(Qt::UserRole, chave);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
}

void TfrmImpCaixaAnaliticoUnificadoNOVO::MontaFiliaisAdmDoUsuario()
{
    m_visiveis = caixa::FiliaisDaVisibilidade(Local->idUsuario, Local->idFilialUsuario);
    caixa::PreencheFiliaisAdm(cmbFilialAdministrativaDoUsuario, QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), m_visiveis);
}

void TfrmImpCaixaAnaliticoUnificadoNOVO::MontaFiliaisAdmDaBaixa()
{
    caixa::PreencheFiliaisAdm(cmbFilialAdministrativaDaBaixa, QStringLiteral("-- TODAS AS FILIAIS ADM--"), m_visiveis,
                              ui::CbbChaveEscolhida(cbbRegional));
}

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

void TfrmImpCaixaAnaliticoUnificadoNOVO::MontaFiliaisDaBaixa()
{
    caixa::PreencheFiliais(clbFiliaisDaBaixa, m_visiveis, ui::CbbChaveEscolhida(cmbFilialAdministrativaDaBaixa),
                           ui::CbbChaveEscolhida(cbbRegional));
}

void TfrmImpCaixaAnaliticoUnificadoNOVO::MontaUsuarios()
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select U.idPessoa, upper(trim(U.nmLogin)) as nmLogin, trim(P.nmPessoa) as nmPessoa, trim(F.nmFilial) as nmFilial"
        " from segUsuario U join tbgPessoa P on U.idPessoa = P.idPessoa join tbgFilial F on U.idFilial = F.idFilial"
        " where U.idFilial in (select VF.idFilial from segVisibilidadeFilial VF where VF.idUsuario = :u)"
        " and (not :limitado or U.idPessoa = :u)"
        " and (:fa = 0 or U.idFilial in (select FI.idFilial from tbgFilial FI where FI.idFilialAdministrativa = :fa))"
        " and (:fil = 0 or U.idFilial = :fil)"
        " and (not :ativos or U.dtInativo is null)"
        " order by 2, 3"));
    q.bind(QStringLiteral("u"), Local->idUsuario);
    q.bind(QStringLiteral("limitado"), UsuarioLimitado);
    q.bind(QStringLiteral("fa"), ui::CbbChaveEscolhida(cmbFilialAdministrativaDoUsuario));
    q.bind(QStringLiteral("fil"), ui::CbbChaveEscolhida(cmbFiliaisDoUsuario));
    q.bind(QStringLiteral("ativos"), ChbExibirSomenteAtivos->isChecked());
    q.open();
    LsvUsuarios->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(LsvUsuarios);
        it->setText(0, q.fieldByName(QStringLiteral("nmLogin")).asString());
        it->setText(1, q.fieldByName(QStringLiteral("nmPessoa")).asString());
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idPessoa")).asInteger());
        it->setData(1, Qt::UserRole, q.fieldByName(QStringLiteral("nmFilial")).asString());
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
    }
}

void TfrmImpCaixaAnaliticoUnificadoNOVO::MontaCidades()
{
    caixa::PreencheCidades(CmbCidadeReside);
}

// ---------------------------------------------------------------- the run
bool TfrmImpCaixaAnaliticoUnificadoNOVO::ValidaPeriodo()
{
    int campo = 0;
    const QString erro = caixa::ValidaPeriodo(EdtDtIni->text(), EdtDtFim->text(), ChbFiltrarPorHora->isChecked(), Limites(), &campo);
    if (erro.isEmpty())
        return true;
    Local->MSG_OK(erro, true);
    (campo == 2 ? EdtDtFim : EdtDtIni)->setFocus();
    return false;
}

bool TfrmImpCaixaAnaliticoUnificadoNOVO::LeFiltros()
{
    QList<caixa::ItemMarcado> usuarios;
    for (int i = 0; i < LsvUsuarios->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = LsvUsuarios->topLevelItem(i);
        usuarios.append({it->data(0, Qt::UserRole).toInt(), it->text(0), it->checkState(0) == Qt::Checked});
    }
    caixa::FiltrosCaixa &f = Secoes.Filtros;
    const QString erro = caixa::LeFiltros(f, caixa::ItensDaLista(clbTipoFatura), caixa::ItensDaLista(clbFiliaisDosContratos), caixa::ItensDaLista(clbFiliaisDaBaixa), usuarios);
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
    f.filiaisVisiveis = caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario);
    return true;
}

void TfrmImpCaixaAnaliticoUnificadoNOVO::btnVisualizarRelatorioClick()
{
    if (!ValidaPeriodo())
        return;
    struct Carregando {
        Carregando() { Local->MSG_Carregando(QStringLiteral("Gerando relatório...\nAguarde...")); }
        ~Carregando() { Local->CarregandoFechar(); }
    };
    report::Report r;
    {
        Carregando espera;
        if (!LeFiltros())
            return;
        Secoes.secoesEmLotes = true;   // a month's detail read by the report a batch at a time
        Secoes.Executa();
        if (!Local->CarregaRelatorio(QStringLiteral("CaixaAnaliticoUnificado"), r))
            return;
        const bool resumo = Secoes.Filtros.apenasResumo;
        const QStringList paginas = {QStringLiteral("Analitico"), QStringLiteral("Page2"), QStringLiteral("ResumoGeral_Servicos"),
                                     QStringLiteral("ResumoGeral_ValorPago_Tipo"), QStringLiteral("ResumoGeral_TipoDeFatura"),
                                     QStringLiteral("pgResumoFatura"), QStringLiteral("pgResumoBanco")};
        for (const QString &p : paginas)
            if (!r.hasPage(p)) {
                Local->MSG_OK(QStringLiteral("O modelo \"CaixaAnaliticoUnificado\" não tem a página \"%1\".").arg(p), true);
                return;
            }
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
        r.setVariable(QStringLiteral("Mensalidades"), f.nmTipoFatura.isEmpty() ? QStringLiteral("Todas os Tipo de Fatura") : f.nmTipoFatura);
        r.setVariable(QStringLiteral("UsuarioFilial"), cmbFiliaisDoUsuario->currentText());
        r.setVariable(QStringLiteral("UsuarioFilialAdm"), cmbFilialAdministrativaDoUsuario->currentText());
        r.setVariable(QStringLiteral("UsuariosBaixa"), f.exibirListaUsuarios
                                                           ? QStringLiteral("Baixa dos Usuários: ") + f.nomeUsuariosBaixa
                                                           : QString());
        r.setVariable(QStringLiteral("FilialBaixa"), f.nomeFiliaisBaixadas.isEmpty() ? QStringLiteral("Todas") : f.nomeFiliaisBaixadas);
        r.setVariable(QStringLiteral("FilialAdmBaixa"), cmbFilialAdministrativaDaBaixa->currentText());
        r.setVariable(QStringLiteral("CidadeCliente"), CmbCidadeReside->currentText());
    }
    if (Visualizador())
        Visualizador()(r);
    else
        r.preview(this);
}

void TfrmImpCaixaAnaliticoUnificadoNOVO::btnVisualizarClick()
{
    const QString fim = EdtDtFim->text().left(10);
    if (!ValidaPeriodo() || !LeFiltros())
        return;
    if (!PaginaNerval->Visualiza(Secoes, fim, Local->nmFilial))
        return;
    TfrmImpPAI::btnVisualizarClick();
}

void TfrmImpCaixaAnaliticoUnificadoNOVO::btnBetaClick()
{
    if (!ValidaPeriodo())
        return;
    struct Carregando {
        Carregando() { Local->MSG_Carregando(QStringLiteral("Gerando relatório...\nAguarde...")); }
        ~Carregando() { Local->CarregandoFechar(); }
    };
    report::Report r;
    {
        Carregando espera;
        if (!LeFiltros())
            return;
        Beta.Filtros = Secoes.Filtros;
        Beta.Executa();
        if (!Local->CarregaRelatorio(QStringLiteral("CaixaAnaliticoUnificadoBETA"), r))
            return;
        if (!r.hasPage(QStringLiteral("ResumoGeral_PorBanco"))) {
            Local->MSG_OK(QStringLiteral("O modelo \"CaixaAnaliticoUnificadoBETA\" não tem a página \"ResumoGeral_PorBanco\"."), true);
            return;
        }
        if (!Beta.Filtros.resumoBanco)
            r.hidePage(QStringLiteral("ResumoGeral_PorBanco"));
        // Only the BETA sections: its "Analitico" is the BETA list.
        r.clearDatasets();
        for (const auto &[nome, q] : Beta.Datasets())
            r.setDataset(nome, q);
        if (!Beta.qryResGeral_Banco.active())
            r.setDataset(QStringLiteral("ResGeralBanco"), &Beta.qryResGeral_Banco);
        r.setVariable(QStringLiteral("Periodo"),
                      QStringLiteral("Período: ") + EdtDtIni->text() + QStringLiteral(" a ") + EdtDtFim->text());
    }
    if (Visualizador())
        Visualizador()(r);
    else
        r.preview(this);
}
