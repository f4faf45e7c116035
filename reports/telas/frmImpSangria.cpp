#include "reports/telas/frmImpSangria.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/telas/TelaDoCaixa.h"
#include "reports/cash/Sangria.h"
#include "reports/cash/SecoesCaixa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpSangria);

namespace {

QComboBox *ComboSG(const char *nome)
{
    auto *c = new QComboBox;
    c->setObjectName(QLatin1String(nome));
    return c;
}

} // namespace

std::function<void(report::Report &)> &TfrmImpSangria::Visualizador()
{
    static std::function<void(report::Report &)> f;
    return f;
}

TfrmImpSangria::TfrmImpSangria(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *raiz = IniciaDialogo(QStringLiteral("frmImpSangria"), QStringLiteral("Relatório de Sangrias"), QSize(560, 600));
    auto *datas = new QGroupBox(QStringLiteral("Data da Sangria"));
    auto *gd = new QHBoxLayout(datas);
    gd->addWidget(new QLabel(QStringLiteral("Data Inicial:")));
    EdtDtIni = new QLineEdit;
    EdtDtIni->setObjectName(QStringLiteral("EdtDtIni"));
    EdtDtIni->setInputMask(QStringLiteral("99/99/9999;_"));
    gd->addWidget(EdtDtIni);
    gd->addWidget(new QLabel(QStringLiteral("Data Final:")));
    EdtDtFim = new QLineEdit;
    EdtDtFim->setObjectName(QStringLiteral("EdtDtFim"));
    EdtDtFim->setInputMask(QStringLiteral("99/99/9999;_"));
    gd->addWidget(EdtDtFim);
    raiz->addWidget(datas);
    raiz->addWidget(new QLabel(QStringLiteral("Somente sangrias efetuadas na Filial Administrativa:")));
    cmbFiliaisAdministrativas = ComboSG("cmbFiliaisAdministrativas");
    raiz->addWidget(cmbFiliaisAdministrativas);
    raiz->addWidget(new QLabel(QStringLiteral("Somente sangrias efetuadas na Filial:")));
    cmbFiliais = ComboSG("cmbFiliais");
    raiz->addWidget(cmbFiliais);
    raiz->addWidget(new QLabel(QStringLiteral("Usuários desta Filial Administrativa:")));
    cmbFiliaisAdministrativasDosUsuarios = ComboSG("cmbFiliaisAdministrativasDosUsuarios");
    raiz->addWidget(cmbFiliaisAdministrativasDosUsuarios);
    raiz->addWidget(new QLabel(QStringLiteral("Usuários desta Filial:")));
    cmbFiliaisDosUsuarios = ComboSG("cmbFiliaisDosUsuarios");
    raiz->addWidget(cmbFiliaisDosUsuarios);
    raiz->addWidget(new QLabel(QStringLiteral("Somente sangrias do(s) usuário(s):")));
    LsvUsuarios = new QTreeWidget;
    LsvUsuarios->setObjectName(QStringLiteral("LsvUsuarios"));
    LsvUsuarios->setHeaderLabels({QStringLiteral("Login"), QStringLiteral("Nome")});
    LsvUsuarios->setRootIsDecorated(false);
    LsvUsuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    LsvUsuarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LsvUsuarios->header()->resizeSection(0, 130);
    raiz->addWidget(LsvUsuarios, 1);
    auto *rodape = new QHBoxLayout;
    ChbMarcaDesmarcaUsuarios = new QCheckBox(QStringLiteral("Marca/desmarca todos"));
    ChbMarcaDesmarcaUsuarios->setObjectName(QStringLiteral("ChbMarcaDesmarcaUsuarios"));
    ChbExibirSomenteAtivos = new QCheckBox(QStringLiteral("Exibir somente os ativos"));
    ChbExibirSomenteAtivos->setObjectName(QStringLiteral("ChbExibirSomenteAtivos"));
    ChbExibirSomenteAtivos->setChecked(true);
    btnVisualiza = new QPushButton(QStringLiteral("&Visualiza"));
    btnVisualiza->setObjectName(QStringLiteral("btnVisualiza"));
    rodape->addWidget(ChbMarcaDesmarcaUsuarios);
    rodape->addWidget(ChbExibirSomenteAtivos);
    rodape->addStretch(1);
    rodape->addWidget(btnVisualiza);
    raiz->addLayout(rodape);

    connect(cmbFiliaisAdministrativas, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFiliais();
            MontaFiliaisDosUsuarios();
        });
    });
    connect(cmbFiliaisAdministrativasDosUsuarios, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFiliaisDosUsuarios();
            MontaUsuarios();
        });
    });
    connect(cmbFiliaisDosUsuarios, qOverload<int>(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    connect(ChbExibirSomenteAtivos, &QCheckBox::clicked, this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    connect(ChbMarcaDesmarcaUsuarios, &QCheckBox::clicked, this, [this](bool marcado) { ui::MarcaLsv(LsvUsuarios, marcado); });
    connect(btnVisualiza, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizaClick(); }); });
}

caixa::LimitesDoPeriodo TfrmImpSangria::Limites() const
{
    caixa::LimitesDoPeriodo l;
    l.umDia = RelatorioUmDia;
    l.trintaDias = RelatorioTrintaDia;
    l.usuarioLimitado = UsuarioLimitado;
    return l;
}

void TfrmImpSangria::FormShow()
{
    TfrmSimples::FormShow();
    const caixa::LimitesDoPeriodo l =
        caixa::IniciaPeriodo(Local->Sessao(), caixa::DiaDoServidor(*Local), EdtDtIni, EdtDtFim, m_fimSegueInicio);
    UsuarioLimitado = l.usuarioLimitado;
    RelatorioUmDia = l.umDia;
    RelatorioTrintaDia = l.trintaDias;
    m_visiveis = caixa::FiliaisDaVisibilidade(Local->idUsuario, Local->idFilialUsuario);
    MontaFiliaisAdministrativas();
    MontaFiliais();
    MontaFiliaisDosUsuarios();
    MontaUsuarios();
}

void TfrmImpSangria::MontaFiliaisAdministrativas()
{
    for (QComboBox *c : {cmbFiliaisAdministrativas, cmbFiliaisAdministrativasDosUsuarios})
        caixa::PreencheFiliaisAdm(c, QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), m_visiveis);
}

void TfrmImpSangria::MontaFiliais()
{
    caixa::PreencheFiliais(cmbFiliais, m_visiveis, ui::CbbChaveEscolhida(cmbFiliaisAdministrativas));
}

void TfrmImpSangria::MontaFiliaisDosUsuarios()
{
    caixa::PreencheFiliais(cmbFiliaisDosUsuarios, m_visiveis, ui::CbbChaveEscolhida(cmbFiliaisAdministrativasDosUsuarios));
}

void TfrmImpSangria::MontaUsuarios()
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select U.idPessoa, upper(trim(U.nmLogin)) as nmLogin, trim(P.nmPessoa) as nmPessoa"
        " from segUsuario U join tbgPessoa P on U.idPessoa = P.idPessoa join tbgFilial F on U.idFilial = F.idFilial"
        " where U.idFilial in (select VF.idFilial from segVisibilidadeFilial VF where VF.idUsuario = :u)"
        " and (not :limitado or U.idPessoa = :u)"
        " and (:fa = 0 or F.idFilialAdministrativa = :fa) and (:fil = 0 or U.idFilial = :fil)"
        " and (not :ativos or U.dtInativo is null)"
        " order by 2, 3"));
    q.bind(QStringLiteral("u"), Local->idUsuario);
    q.bind(QStringLiteral("limitado"), UsuarioLimitado);
    q.bind(QStringLiteral("fa"), ui::CbbChaveEscolhida(cmbFiliaisAdministrativasDosUsuarios));
    q.bind(QStringLiteral("fil"), ui::CbbChaveEscolhida(cmbFiliaisDosUsuarios));
    q.bind(QStringLiteral("ativos"), ChbExibirSomenteAtivos->isChecked());
    q.open();
    LsvUsuarios->clear();
    const Qt::CheckState marca = ChbMarcaDesmarcaUsuarios->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(LsvUsuarios);
        it->setText(0, q.fieldByName(QStringLiteral("nmLogin")).asString());
        it->setText(1, q.fieldByName(QStringLiteral("nmPessoa")).asString());
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idPessoa")).asInteger());
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, marca);
    }
}

void TfrmImpSangria::btnVisualizaClick()
{
    caixa::FiltroSangria f;
    QList<int> todos;
    for (int i = 0; i < LsvUsuarios->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = LsvUsuarios->topLevelItem(i);
        todos << it->data(0, Qt::UserRole).toInt();
        if (it->checkState(0) == Qt::Checked)
            f.usuarios << todos.last();
    }
    if (f.usuarios.isEmpty())
        f.usuarios = todos;
    if (f.usuarios.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Lista de usuários vazia!"), true);
        return;
    }
    f.inicio = QDate::fromString(EdtDtIni->text(), QStringLiteral("dd/MM/yyyy"));
    if (!f.inicio.isValid()) {
        Local->MSG_OK(QStringLiteral("A data inicial digitada é inválida!"), true);
        EdtDtIni->setFocus();
        return;
    }
    f.fim = QDate::fromString(EdtDtFim->text(), QStringLiteral("dd/MM/yyyy"));
    if (!f.fim.isValid()) {
        Local->MSG_OK(QStringLiteral("A data final digitada é inválida!"), true);
        EdtDtFim->setFocus();
        return;
    }
    const caixa::LimitesDoPeriodo l = Limites();
    if (l.limitado() && caixa::PeriodoExcedeLimite(QDateTime(f.inicio, QTime(0, 0)), QDateTime(f.fim, QTime(0, 0)), l)) {
        Local->MSG_OK(RelatorioUmDia ? QStringLiteral("Você está limitado a visualização do período de 1 dia.")
                                     : QStringLiteral("Você está limitado a visualização do período de 30 dia."),
                      true);
        EdtDtIni->setFocus();
        return;
    }
    f.idFilialAdm = ui::CbbChaveEscolhida(cmbFiliaisAdministrativas);
    f.idFilial = ui::CbbChaveEscolhida(cmbFiliais);
    f.visiveis = caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario);
    struct Carregando {
        Carregando() { Local->MSG_Carregando(QStringLiteral("Gerando visualização...\nAguarde...")); }
        ~Carregando() { Local->CarregandoFechar(); }
    };
    db::Query qry;
    report::Report r;
    {
        Carregando espera;
        caixa::ConsultaSangria(f).abre(qry);
        if (!Local->CarregaRelatorio(QStringLiteral("Sangria"), r))
            return;
        r.setDataset(QStringLiteral("frxDBDataset1"), &qry);
        r.setVariable(QStringLiteral("Periodo"),
                      QStringLiteral("Sangrias no período de ") + EdtDtIni->text() + QStringLiteral(" a ") + EdtDtFim->text());
    }
    if (Visualizador())
        Visualizador()(r);
    else
        r.preview(this);
}
