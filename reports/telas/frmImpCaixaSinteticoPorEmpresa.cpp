#include "reports/telas/frmImpCaixaSinteticoPorEmpresa.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/telas/TelaDoCaixa.h"
#include "reports/cash/SecoesCaixa.h"
#include "reports/cash/SinteticoEmpresa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpCaixaSinteticoPorEmpresa);

namespace {

QList<int> TodosSE(const QListWidget *clb)
{
    QList<int> r;
    for (int i = 0; i < clb->count(); ++i)
        r << clb->item(i)->data(Qt::UserRole).toInt();
    return r;
}

} // namespace

std::function<void(report::Report &)> &TfrmImpCaixaSinteticoPorEmpresa::Visualizador()
{
    static std::function<void(report::Report &)> f;
    return f;
}

TfrmImpCaixaSinteticoPorEmpresa::TfrmImpCaixaSinteticoPorEmpresa(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *raiz = IniciaDialogo(QStringLiteral("frmImpCaixaSinteticoPorEmpresa"),
                                      QStringLiteral("Imprimir Caixa Sintético por Empresa"), QSize(640, 600));
    auto *periodo = new QGroupBox(QStringLiteral("Faturas pagas no período:"));
    auto *lp = new QHBoxLayout(periodo);
    lp->addWidget(new QLabel(QStringLiteral("Data Inicial:")));
    EdtIni = new QLineEdit;
    EdtIni->setObjectName(QStringLiteral("EdtIni"));
    EdtIni->setInputMask(QStringLiteral("99/99/9999;_"));
    lp->addWidget(EdtIni);
    lp->addWidget(new QLabel(QStringLiteral("Data Final:")));
    EdtFim = new QLineEdit;
    EdtFim->setObjectName(QStringLiteral("EdtFim"));
    EdtFim->setInputMask(QStringLiteral("99/99/9999;_"));
    lp->addWidget(EdtFim);
    raiz->addWidget(periodo);
    ChbDispensadas = new QCheckBox(QStringLiteral("Incluir mensalidades dispensadas (valor pago zero)"));
    ChbDispensadas->setObjectName(QStringLiteral("ChbDispensadas"));
    raiz->addWidget(ChbDispensadas);
    auto *listas = new QHBoxLayout;
    auto *adm = new QVBoxLayout;
    adm->addWidget(new QLabel(QStringLiteral("Filial Administrativa:")));
    clbFiliaisAdministrativas = new QListWidget;
    clbFiliaisAdministrativas->setObjectName(QStringLiteral("clbFiliaisAdministrativas"));
    adm->addWidget(clbFiliaisAdministrativas, 1);
    chbFiliaisAdministrativas = new QCheckBox(QStringLiteral("Todas/Nenhuma"));
    chbFiliaisAdministrativas->setObjectName(QStringLiteral("chbFiliaisAdministrativas"));
    adm->addWidget(chbFiliaisAdministrativas);
    auto *fil = new QVBoxLayout;
    fil->addWidget(new QLabel(QStringLiteral("Filial da baixa da fatura:")));
    clbFiliais = new QListWidget;
    clbFiliais->setObjectName(QStringLiteral("clbFiliais"));
    fil->addWidget(clbFiliais, 1);
    chbFiliais = new QCheckBox(QStringLiteral("Todas/Nenhuma"));
    chbFiliais->setObjectName(QStringLiteral("chbFiliais"));
    fil->addWidget(chbFiliais);
    listas->addLayout(adm);
    listas->addLayout(fil);
    raiz->addLayout(listas, 1);
    raiz->addWidget(new QLabel(QStringLiteral("Empresa da baixa da fatura:")));
    CmbEmpresa = new QComboBox;
    CmbEmpresa->setObjectName(QStringLiteral("CmbEmpresa"));
    raiz->addWidget(CmbEmpresa);
    raiz->addWidget(new QLabel(QStringLiteral("Tipo de Fatura:")));
    cbbTipoFatura = new QComboBox;
    cbbTipoFatura->setObjectName(QStringLiteral("cbbTipoFatura"));
    raiz->addWidget(cbbTipoFatura);
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"));
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(btnVisualizar);
    raiz->addLayout(rodape);

    connect(clbFiliaisAdministrativas, &QListWidget::itemChanged, this, [this] { ExecutaAcao([this] { MontaFiliais(); }); });
    connect(chbFiliaisAdministrativas, &QCheckBox::clicked, this, [this](bool marcado) {
        ui::MarcaClb(clbFiliaisAdministrativas, marcado);
        ExecutaAcao([this] { MontaFiliais(); });
    });
    connect(chbFiliais, &QCheckBox::clicked, this, [this](bool marcado) { ui::MarcaClb(clbFiliais, marcado); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizarClick(); }); });
}

caixa::LimitesDoPeriodo TfrmImpCaixaSinteticoPorEmpresa::Limites() const
{
    caixa::LimitesDoPeriodo l;
    l.umDia = RelatorioUmDia;
    l.trintaDias = RelatorioTrintaDia;
    return l;
}

void TfrmImpCaixaSinteticoPorEmpresa::FormShow()
{
    TfrmSimples::FormShow();
    const caixa::LimitesDoPeriodo l =
        caixa::IniciaPeriodo(Local->Sessao(), caixa::DiaDoServidor(*Local), EdtIni, EdtFim, m_fimSegueInicio);
    RelatorioUmDia = l.umDia;
    RelatorioTrintaDia = l.trintaDias;
    MontaEmpresa();
    MontaFiliaisAdministrativas();
    MontaFiliais();
    MontaTipoFatura();
}

void TfrmImpCaixaSinteticoPorEmpresa::MontaEmpresa()
{
    ui::MontaCbbNaChave(CmbEmpresa,
                        QStringLiteral("select idEmpresa, trim(nmRazaoSocial) as nm from tbgEmpresa where not flDesativado order by 2"),
                        QStringLiteral("idEmpresa"), QStringLiteral("nm"), QStringLiteral("Todas as empresas"), 0);
}

void TfrmImpCaixaSinteticoPorEmpresa::MontaFiliaisAdministrativas()
{
    const QSignalBlocker b(clbFiliaisAdministrativas);
    db::Query q;
    q.setSQL(QStringLiteral("select F.idFilialAdministrativa as id, trim(F.nmFilialAdministrativa) as nm"
                            " from tbgFilialAdministrativa F where not F.flDesativada order by 2"));
    q.open();
    ui::MontaClb(QStringLiteral("id"), QStringLiteral("nm"), clbFiliaisAdministrativas, &q, true, true);
}

void TfrmImpCaixaSinteticoPorEmpresa::MontaFiliais()
{
    const QSignalBlocker b(clbFiliais);
    db::Query q;
    q.setSQL(QStringLiteral("select F.idFilial as id, trim(F.nmFilial) || coalesce(' - ' || trim(E.sgEstado), '') as nm"
                            " from tbgFilial F left join vwEndereco E on E.idLogradouro = F.idLogradouro"
                            " where F.idFilial in (select V.idFilial from segVisibilidadeFilial V where V.idUsuario = :u)"
                            " and (cardinality(cast(:fa as integer[])) = 0 or F.idFilialAdministrativa = any (cast(:fa as integer[])))"
                            " order by F.nmFilial, E.sgEstado"));
    q.bind(QStringLiteral("u"), Local->idUsuario);
    q.bind(QStringLiteral("fa"), db::ArrayDeChaves(ui::MarcadosClb(clbFiliaisAdministrativas)));
    q.open();
    ui::MontaClb(QStringLiteral("id"), QStringLiteral("nm"), clbFiliais, &q, true, true);
}

void TfrmImpCaixaSinteticoPorEmpresa::MontaTipoFatura()
{
    cbbTipoFatura->clear();
    cbbTipoFatura->addItem(QStringLiteral("-- TODOS OS TIPOS DE FATURA --"), 0);
    cbbTipoFatura->addItem(QStringLiteral("SOMENTE Mensalidades/Cartões/Adesões"), 1);
    db::Query q;
    q.setSQL(QStringLiteral("select idTipoFatura, trim(nmTipoFatura) as nm from cntTipoFatura where idTipoFatura not in (1, 15)"
                            " order by nmTipoFatura"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        cbbTipoFatura->addItem(QStringLiteral("SOMENTE ") + q.fieldByName(QStringLiteral("nm")).asString(),
                               q.fieldByName(QStringLiteral("idTipoFatura")).asInteger());
    cbbTipoFatura->setCurrentIndex(0);
}

void TfrmImpCaixaSinteticoPorEmpresa::btnVisualizarClick()
{
    caixa::FiltroSinteticoEmpresa f;
    f.inicio = QDate::fromString(EdtIni->text(), QStringLiteral("dd/MM/yyyy"));
    if (!f.inicio.isValid()) {
        Local->MSG_OK(QStringLiteral("A Data Inicial é inválida!"));
        EdtIni->setFocus();
        return;
    }
    f.fim = QDate::fromString(EdtFim->text(), QStringLiteral("dd/MM/yyyy"));
    if (!f.fim.isValid()) {
        Local->MSG_OK(QStringLiteral("A Data Final é inválida!"));
        EdtFim->setFocus();
        return;
    }
    const caixa::LimitesDoPeriodo l = Limites();
    if (l.limitado() && caixa::PeriodoExcedeLimite(QDateTime(f.inicio, QTime(0, 0)), QDateTime(f.fim, QTime(0, 0)), l)) {
        Local->MSG_OK(RelatorioUmDia ? QStringLiteral("Você está limitado a visualização do período de 1 dia.")
                                     : QStringLiteral("Você está limitado a visualização do período de 30 dia."),
                      true);
        EdtIni->setFocus();
        return;
    }
    struct Carregando {
        Carregando() { Local->MSG_Carregando(QStringLiteral("Gerando visualização...\nAguarde...")); }
        ~Carregando() { Local->CarregandoFechar(); }
    };
    db::Query qryRelUsuarios, qryRelEmpresas;
    report::Report r;
    {
        Carregando espera;
        f.filiais = ui::MarcadosClb(clbFiliais);
        if (f.filiais.isEmpty())
            f.filiais = TodosSE(clbFiliais);
        if (f.filiais.isEmpty()) {
            Local->MSG_OK(QStringLiteral("Lista de filiais vazia!"), true);
            return;
        }
        f.dispensadas = ChbDispensadas->isChecked();
        f.idEmpresa = ui::CbbChaveEscolhida(CmbEmpresa);
        f.idTipoFatura = cbbTipoFatura->currentData().toInt();
        f.filiaisAdministrativas = ui::MarcadosClb(clbFiliaisAdministrativas);
        f.visiveis = caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario);
        caixa::ConsultaSinteticoUsuarios(f).abre(qryRelUsuarios);
        caixa::ConsultaSinteticoEmpresas(f).abre(qryRelEmpresas);
        if (!Local->CarregaRelatorio(QStringLiteral("CaixaSinteticoPorEmpresa"), r))
            return;
        r.setDataset(QStringLiteral("frxDBDataset1"), &qryRelUsuarios);
        r.setDataset(QStringLiteral("frxDBDataset2"), &qryRelEmpresas);
        r.setVariable(QStringLiteral("Intervalo"),
                      QStringLiteral("Faturas baixadas de ") + EdtIni->text() + QStringLiteral(" até ") + EdtFim->text());
        r.setVariable(QStringLiteral("SomenteMensalidades"), cbbTipoFatura->currentText().trimmed());
        r.setVariable(QStringLiteral("Dispensadas"), f.dispensadas ? QStringLiteral("Inclui Dispensadas")
                                                                   : QStringLiteral("Não Inclui Dispensadas"));
        r.setVariable(QStringLiteral("Empresa"), CmbEmpresa->currentText().trimmed());
    }
    if (Visualizador())
        Visualizador()(r);
    else
        r.preview(this);
}
