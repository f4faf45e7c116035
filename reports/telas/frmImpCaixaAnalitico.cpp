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
#include <QEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpCaixaAnalitico);

namespace {

const QString kMascaraDataCA = QStringLiteral("99/99/9999;_");
const QString kMascaraDataHoraCA = QStringLiteral("99/99/9999 99:99;_");

QComboBox *ComboCA(const char *nome)
{
    auto *c = new QComboBox;
    c->setObjectName(QLatin1String(nome));
    return c;
}

QCheckBox *CaixaCA(const char *nome, const QString &texto)
{
    auto *c = new QCheckBox(texto);
    c->setObjectName(QLatin1String(nome));
    return c;
}

const QStringList kTiposCA = {QStringLiteral("Todas Administrativas"), QStringLiteral("Somente Mensalidades"),
                            QStringLiteral("Somente Adesões"), QStringLiteral("Somente Cartões"),
                            QStringLiteral("Somente Migração"), QStringLiteral("Somente Negociação")};

} // namespace

std::function<void(report::Report &)> &TfrmImpCaixaAnalitico::Visualizador()
{
    static std::function<void(report::Report &)> f;
    return f;
}

TfrmImpCaixaAnalitico::TfrmImpCaixaAnalitico(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *raiz = IniciaDialogo(QStringLiteral("frmImpCaixaAnalitico"), QStringLiteral("Caixa Analítico"));
    auto *corpo = new QHBoxLayout;
    raiz->addLayout(corpo, 1);

    auto *esquerda = new QVBoxLayout;
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Faturas pagas de:")));
    EdtDtIni = new QLineEdit;
    EdtDtIni->setObjectName(QStringLiteral("EdtDtIni"));
    EdtDtIni->setInputMask(kMascaraDataCA);
    periodo->addWidget(EdtDtIni);
    periodo->addWidget(new QLabel(QStringLiteral("Até:")));
    EdtDtFim = new QLineEdit;
    EdtDtFim->setObjectName(QStringLiteral("EdtDtFim"));
    EdtDtFim->setInputMask(kMascaraDataCA);
    periodo->addWidget(EdtDtFim);
    ChbFiltrarPorHora = CaixaCA("ChbFiltrarPorHora", QStringLiteral("Filtrar por hora"));
    periodo->addWidget(ChbFiltrarPorHora);
    esquerda->addLayout(periodo);
    ChbDispensadas = CaixaCA("ChbDispensadas", QStringLiteral("Incluir mensalidades dispensadas (valor pago zero)"));
    chbSIC = CaixaCA("chbSIC", QStringLiteral("Exibir Bonificação SIC"));
    chkResumoBanco = CaixaCA("chkResumoBanco", QStringLiteral("Incluir Resumo Bancário (Total Recebido Por Banco)"));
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
        gradeTipos->addWidget(b, i / 3, i % 3);
    }
    rgTipoFatura->button(0)->setChecked(true);
    esquerda->addWidget(grupoTipos);
    esquerda->addWidget(new QLabel(QStringLiteral("Filial Administrativa do Usuário:")));
    cmbFilialAdministrativaDoUsuario = ComboCA("cmbFilialAdministrativaDoUsuario");
    esquerda->addWidget(cmbFilialAdministrativaDoUsuario);
    esquerda->addWidget(new QLabel(QStringLiteral("Filial do Usuário:")));
    cmbFilialDoUsuario = ComboCA("cmbFilialDoUsuario");
    esquerda->addWidget(cmbFilialDoUsuario);
    LsvUsuarios = new QTreeWidget;
    LsvUsuarios->setObjectName(QStringLiteral("LsvUsuarios"));
    LsvUsuarios->setHeaderLabels({QStringLiteral("Login"), QStringLiteral("Nome"), QStringLiteral("Filial")});
    LsvUsuarios->setRootIsDecorated(false);
    LsvUsuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    LsvUsuarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LsvUsuarios->header()->resizeSection(0, 110);
    LsvUsuarios->header()->resizeSection(1, 190);
    esquerda->addWidget(LsvUsuarios, 1);
    auto *marcas = new QHBoxLayout;
    ChbMarcaDesmarcaUsuarios = CaixaCA("ChbMarcaDesmarcaUsuarios", QStringLiteral("Marca/Desmarca todos"));
    ChbExibirSomenteAtivos = CaixaCA("ChbExibirSomenteAtivos", QStringLiteral("Exibir somente os ativos"));
    ChbExibirSomenteAtivos->setChecked(true);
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
    lateral->addWidget(new QLabel(QStringLiteral("Somente faturas baixadas na Regional:")));
    cbbRegional = ComboCA("cbbRegional");
    lateral->addWidget(cbbRegional);
    lateral->addWidget(new QLabel(QStringLiteral("Somente faturas baixadas na Filial Administrativa:")));
    cmbFilialAdministrativaDaBaixa = ComboCA("cmbFilialAdministrativaDaBaixa");
    lateral->addWidget(cmbFilialAdministrativaDaBaixa);
    lateral->addWidget(new QLabel(QStringLiteral("Somente dos Clientes Residentes na Cidade:")));
    cmbCidadeReside = ComboCA("cmbCidadeReside");
    lateral->addWidget(cmbCidadeReside);
    lateral->addWidget(new QLabel(QStringLiteral("Somente Faturas baixadas nas Filiais:")));
    clbFiliaisDaBaixa = new QListWidget;
    clbFiliaisDaBaixa->setObjectName(QStringLiteral("clbFiliaisDaBaixa"));
    lateral->addWidget(clbFiliaisDaBaixa, 1);
    ChbMarcaDesmarcaFiliaisBaixa = CaixaCA("ChbMarcaDesmarcaFiliaisBaixa", QStringLiteral("Marca/desmarca todos"));
    lateral->addWidget(ChbMarcaDesmarcaFiliaisBaixa);
    lateral->addWidget(new QLabel(QStringLiteral("Somente Contratos das Filiais:")));
    clbFiliaisDosContratos = new QListWidget;
    clbFiliaisDosContratos->setObjectName(QStringLiteral("clbFiliaisDosContratos"));
    lateral->addWidget(clbFiliaisDosContratos, 1);
    ChbMarcaDesmarcaFiliais = CaixaCA("ChbMarcaDesmarcaFiliais", QStringLiteral("Marca/desmarca todos"));
    lateral->addWidget(ChbMarcaDesmarcaFiliais);
    corpo->addWidget(pnlFiltrosOpcionais);
    resize(900, 600);

    connect(btnVisualiza, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizaClick(); }); });
    connect(BtnFiltrosOpcionais, &QPushButton::clicked, this, [this] { BtnFiltrosOpcionaisClick(); });
    connect(cbbRegional, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFiliaisAdmDaBaixa();
            MontaFiliaisDaBaixa();
        });
    });
    connect(cmbFilialAdministrativaDaBaixa, qOverload<int>(&QComboBox::activated), this,
            [this] { ExecutaAcao([this] { MontaFiliaisDaBaixa(); }); });
    connect(cmbFilialAdministrativaDoUsuario, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFiliaisDoUsuario();
            MontaUsuarios();
        });
    });
    connect(cmbFilialDoUsuario, qOverload<int>(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    connect(ChbExibirSomenteAtivos, &QCheckBox::clicked, this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    connect(ChbMarcaDesmarcaUsuarios, &QCheckBox::clicked, this, [this](bool marcado) { ui::MarcaLsv(LsvUsuarios, marcado); });
    connect(ChbMarcaDesmarcaFiliaisBaixa, &QCheckBox::clicked, this, [this](bool marcado) { ui::MarcaClb(clbFiliaisDaBaixa, marcado); });
    connect(ChbMarcaDesmarcaFiliais, &QCheckBox::clicked, this, [this](bool marcado) { ui::MarcaClb(clbFiliaisDosContratos, marcado); });
    connect(ChbFiltrarPorHora, &QCheckBox::clicked, this, [this] { ChbFiltrarPorHoraClick(); });
    LsvUsuarios->installEventFilter(this);
    // A ticked user is drawn in bold red.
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

// Entering the user list: the selected row takes the focus; without a selection the first row is focused and
// selected.
bool TfrmImpCaixaAnalitico::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == LsvUsuarios && ev->type() == QEvent::FocusIn && LsvUsuarios->topLevelItemCount() > 0) {
        const QList<QTreeWidgetItem *> sel = LsvUsuarios->selectedItems();
        QTreeWidgetItem *alvo = sel.isEmpty() ? LsvUsuarios->topLevelItem(0) : sel.first();
        LsvUsuarios->setCurrentItem(alvo);
        alvo->setSelected(true);
    }
    return TfrmSimples::eventFilter(obj, ev);
}

caixa::LimitesDoPeriodo TfrmImpCaixaAnalitico::Limites() const
{
    caixa::LimitesDoPeriodo l;
    l.umDia = RelatorioUmDia;
    l.trintaDias = RelatorioTrintaDia;
    l.usuarioLimitado = UsuarioLimitado;
    return l;
}

void TfrmImpCaixaAnalitico::FormShow()
{
    TfrmSimples::FormShow();
    if (pnlFiltrosOpcionais->isVisible() || !pnlFiltrosOpcionais->isHidden())
        BtnFiltrosOpcionaisClick();
    const caixa::LimitesDoPeriodo l =
        caixa::IniciaPeriodo(Local->Sessao(), caixa::DiaDoServidor(*Local), EdtDtIni, EdtDtFim, m_fimSegueInicio);
    UsuarioLimitado = l.usuarioLimitado;
    RelatorioUmDia = l.umDia;
    RelatorioTrintaDia = l.trintaDias;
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

void TfrmImpCaixaAnalitico::BtnFiltrosOpcionaisClick()
{
    const int largura = pnlFiltrosOpcionais->width() + 8;
    if (!pnlFiltrosOpcionais->isHidden()) {
        BtnFiltrosOpcionais->setText(QStringLiteral(">"));
        pnlFiltrosOpcionais->hide();
        if (isVisible())
            resize(width() - largura, height());
    } else {
        BtnFiltrosOpcionais->setText(QStringLiteral("<"));
        pnlFiltrosOpcionais->show();
        if (isVisible())
            resize(width() + largura, height());
    }
}

void TfrmImpCaixaAnalitico::ChbFiltrarPorHoraClick()
{
    for (QLineEdit *e : {EdtDtIni, EdtDtFim}) {
        const QString texto = e->text();
        e->setInputMask(ChbFiltrarPorHora->isChecked() ? kMascaraDataHoraCA : kMascaraDataCA);
        e->setText(texto.left(ChbFiltrarPorHora->isChecked() ? 16 : 10));
    }
    EdtDtIni->setFocus();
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

void TfrmImpCaixaAnalitico::MontaFiliaisAdmDaBaixa()
{
    caixa::PreencheFiliaisAdm(cmbFilialAdministrativaDaBaixa, QStringLiteral("-- TODAS AS FILIAIS ADM--"), m_visiveis,
                              ui::CbbChaveEscolhida(cbbRegional));
}

void TfrmImpCaixaAnalitico::MontaFiliaisDoUsuario()
{
    caixa::PreencheFiliais(cmbFilialDoUsuario, m_visiveis, ui::CbbChaveEscolhida(cmbFilialAdministrativaDoUsuario));
}

void TfrmImpCaixaAnalitico::MontaFiliaisDaBaixa()
{
    caixa::PreencheFiliais(clbFiliaisDaBaixa, m_visiveis, ui::CbbChaveEscolhida(cmbFilialAdministrativaDaBaixa),
                           ui::CbbChaveEscolhida(cbbRegional));
}

void TfrmImpCaixaAnalitico::MontaFiliaisDosContratos()
{
    caixa::PreencheFiliais(clbFiliaisDosContratos, m_visiveis);
}

void TfrmImpCaixaAnalitico::MontaUsuarios()
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select U.idPessoa, upper(trim(U.nmLogin)) as nmLogin, trim(P.nmPessoa) as nmPessoa, trim(F.nmFilial) as nmFilial"
        " from segUsuario U join tbgPessoa P on U.idPessoa = P.idPessoa join tbgFilial F on U.idFilial = F.idFilial"
        " where U.idFilial in (select VF.idFilial from segVisibilidadeFilial VF where VF.idUsuario = :u)"
        " and (not :limitado or U.idPessoa = :u)"
        " and (:fa = 0 or F.idFilialAdministrativa = :fa)"
        " and (:fil = 0 or U.idFilial = :fil)"
        " and (not :ativos or U.dtInativo is null)"
        " order by 2, 3"));
    q.bind(QStringLiteral("u"), Local->idUsuario);
    q.bind(QStringLiteral("limitado"), UsuarioLimitado);
    q.bind(QStringLiteral("fa"), ui::CbbChaveEscolhida(cmbFilialAdministrativaDoUsuario));
    q.bind(QStringLiteral("fil"), ui::CbbChaveEscolhida(cmbFilialDoUsuario));
    q.bind(QStringLiteral("ativos"), ChbExibirSomenteAtivos->isChecked());
    q.open();
    LsvUsuarios->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(LsvUsuarios);
        it->setText(0, q.fieldByName(QStringLiteral("nmLogin")).asString());
        it->setText(1, q.fieldByName(QStringLiteral("nmPessoa")).asString());
        it->setText(2, q.fieldByName(QStringLiteral("nmFilial")).asString());
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idPessoa")).asInteger());
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
    }
}

void TfrmImpCaixaAnalitico::MontaCidades()
{
    caixa::PreencheCidades(cmbCidadeReside);
}

// ---------------------------------------------------------------- the run
void TfrmImpCaixaAnalitico::btnVisualizaClick()
{
    int campo = 0;
    const QString erro = caixa::ValidaPeriodo(EdtDtIni->text(), EdtDtFim->text(), ChbFiltrarPorHora->isChecked(), Limites(), &campo);
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro, true);
        (campo == 2 ? EdtDtFim : EdtDtIni)->setFocus();
        return;
    }
    struct Carregando {
        Carregando() { Local->MSG_Carregando(QStringLiteral("Gerando relatório...\nAguarde..")); }
        ~Carregando() { Local->CarregandoFechar(); }
    };
    report::Report r;
    {
        Carregando espera;
        QList<caixa::ItemMarcado> usuarios;
        for (int i = 0; i < LsvUsuarios->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = LsvUsuarios->topLevelItem(i);
            usuarios.append({it->data(0, Qt::UserRole).toInt(), it->text(0), it->checkState(0) == Qt::Checked});
        }
        caixa::FiltrosCaixa &f = Secoes.Filtros;
        f = caixa::FiltrosCaixa();
        const QString falta = caixa::LeFiltros(f, {}, caixa::ItensDaLista(clbFiliaisDosContratos), caixa::ItensDaLista(clbFiliaisDaBaixa), usuarios);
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
        f.filiaisVisiveis = caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario);
        Secoes.ExibeSIC = chbSIC->isChecked();
        Secoes.Executa();
        if (!Local->CarregaRelatorio(QStringLiteral("CaixaAnalitico"), r))
            return;
        if (!r.hasPage(QStringLiteral("ResumoBanco"))) {
            Local->MSG_OK(QStringLiteral("O modelo \"CaixaAnalitico\" não tem a página \"ResumoBanco\"."), true);
            return;
        }
        if (!f.resumoBanco)
            r.hidePage(QStringLiteral("ResumoBanco"));
        for (const auto &[nome, q] : Secoes.Datasets())
            r.setDataset(nome, q);
        const bool comSIC = Secoes.qrySIC.active() && !Secoes.qrySIC.eof();
        if (!comSIC && r.hasPage(QStringLiteral("SIC")))
            r.hidePage(QStringLiteral("SIC"));
        r.setVariable(QStringLiteral("Periodo"),
                      QStringLiteral("Período: ") + EdtDtIni->text() + QStringLiteral(" a ") + EdtDtFim->text());
        r.setVariable(QStringLiteral("VerificaSIC"), chbSIC->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        r.setVariable(QStringLiteral("resultado"), comSIC ? QStringLiteral("1") : QStringLiteral("0"));
        r.setVariable(QStringLiteral("Mensalidades"), rgTipoFatura->checkedButton()->text());
        r.setVariable(QStringLiteral("UsuarioFilial"), cmbFilialDoUsuario->currentText());
        r.setVariable(QStringLiteral("FilialBaixa"), NomeFiliaisBaixadas.isEmpty() ? QStringLiteral("Todas") : NomeFiliaisBaixadas);
        r.setVariable(QStringLiteral("CidadeCliente"), cmbCidadeReside->currentText());
        r.setVariable(QStringLiteral("UsuarioFilialAdm"), cmbFilialAdministrativaDoUsuario->currentText());
        r.setVariable(QStringLiteral("FilialAdmBaixa"), cmbFilialAdministrativaDaBaixa->currentText());
    }
    if (Visualizador())
        Visualizador()(r);
    else
        r.preview(this);
}
