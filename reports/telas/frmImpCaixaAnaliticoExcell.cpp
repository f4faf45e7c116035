#include "reports/telas/frmImpCaixaAnaliticoExcell.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/office/Planilha.h"
#include "core/ui/Listas.h"
#include "reports/telas/TelaDoCaixa.h"
#include "reports/cash/CaixaDiario.h"
#include "reports/cash/SecoesCaixa.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpCaixaAnaliticoExcell);

TfrmImpCaixaAnaliticoExcell::TfrmImpCaixaAnaliticoExcell(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *raiz = IniciaDialogo(QStringLiteral("frmImpCaixaAnaliticoExcell"), QStringLiteral("Cx. Analít. Diário"), QSize(460, 330));
    auto *datas = new QGroupBox(QStringLiteral("Data de Pagamento da Fatura"));
    auto *ld = new QHBoxLayout(datas);
    ld->addWidget(new QLabel(QStringLiteral("Data Inicial:")));
    EdtDtIni = new QLineEdit;
    EdtDtIni->setObjectName(QStringLiteral("EdtDtIni"));
    EdtDtIni->setInputMask(QStringLiteral("99/99/9999;_"));
    ld->addWidget(EdtDtIni);
    ld->addWidget(new QLabel(QStringLiteral("Data Final:")));
    EdtDtFim = new QLineEdit;
    EdtDtFim->setObjectName(QStringLiteral("EdtDtFim"));
    EdtDtFim->setInputMask(QStringLiteral("99/99/9999;_"));
    ld->addWidget(EdtDtFim);
    raiz->addWidget(datas);
    raiz->addWidget(new QLabel(QStringLiteral("Somente Faturas baixadas na Filial Administrativa:")));
    cbFilialAdm = new QComboBox;
    cbFilialAdm->setObjectName(QStringLiteral("cbFilialAdm"));
    raiz->addWidget(cbFilialAdm);
    raiz->addWidget(new QLabel(QStringLiteral("Somente Faturas baixadas na Filial:")));
    cbFilial = new QComboBox;
    cbFilial->setObjectName(QStringLiteral("cbFilial"));
    raiz->addWidget(cbFilial);
    auto *tipos = new QHBoxLayout;
    RdbMensalidadesECartoes = new QRadioButton(QStringLiteral("Mensalidades e Cartões"));
    RdbSomenteMensalidades = new QRadioButton(QStringLiteral("Somente Mensalidades"));
    RdbSomenteCartoes = new QRadioButton(QStringLiteral("Somente Cartões"));
    RdbSomenteMensalidades->setChecked(true);
    tipos->addWidget(RdbMensalidadesECartoes);
    tipos->addWidget(RdbSomenteMensalidades);
    tipos->addWidget(RdbSomenteCartoes);
    raiz->addLayout(tipos);
    btnExcell = new QPushButton(QStringLiteral("Enviar para Excell"));
    btnExcell->setObjectName(QStringLiteral("btnExcell"));
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(btnExcell);
    raiz->addLayout(rodape);
    connect(cbFilialAdm, qOverload<int>(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFiliais(); }); });
    connect(btnExcell, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnExcellClick(); }); });
    EscolheArquivo = [this](const QString &proposto) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Salvar Planilha"), proposto, QStringLiteral("Excel (*.xlsx)"));
    };
}

caixa::LimitesDoPeriodo TfrmImpCaixaAnaliticoExcell::Limites() const
{
    caixa::LimitesDoPeriodo l;
    l.umDia = RelatorioUmDia;
    l.trintaDias = RelatorioTrintaDia;
    return l;
}

void TfrmImpCaixaAnaliticoExcell::FormShow()
{
    TfrmSimples::FormShow();
    const caixa::LimitesDoPeriodo l =
        caixa::IniciaPeriodo(Local->Sessao(), Local->DataServidor().date(), EdtDtIni, EdtDtFim, m_fimSegueInicio);
    RelatorioUmDia = l.umDia;
    RelatorioTrintaDia = l.trintaDias;
    MontaFiliaisAdm();
    MontaFiliais();
}

void TfrmImpCaixaAnaliticoExcell::MontaFiliaisAdm()
{
    ui::MontaCbbNaChave(cbFilialAdm,
                        QStringLiteral("select A.idFilialAdministrativa, trim(A.nmFilialAdministrativa) as nm from tbgFilialAdministrativa A"
                                       " where not A.flDesativada and A.idFilialAdministrativa in (select F.idFilialAdministrativa"
                                       " from tbgFilial F where F.idFilial = any (cast(:vis as integer[]))) order by 2"),
                        QStringLiteral("idFilialAdministrativa"), QStringLiteral("nm"),
                        QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), 0,
                        {{QStringLiteral("vis"), db::ArrayDeChaves(caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario))}});
}

void TfrmImpCaixaAnaliticoExcell::MontaFiliais()
{
    ui::MontaCbbNaChave(cbFilial,
                        QStringLiteral("select F.idFilial, trim(F.nmFilial) as nm from tbgFilial F"
                                       " where (:fa = 0 or F.idFilialAdministrativa = :fa)"
                                       " and F.idFilial = any (cast(:vis as integer[])) order by 2"),
                        QStringLiteral("idFilial"), QStringLiteral("nm"), QStringLiteral("-- TODAS AS FILIAIS --"), 0,
                        {{QStringLiteral("fa"), ui::CbbChaveEscolhida(cbFilialAdm)},
                         {QStringLiteral("vis"), db::ArrayDeChaves(caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario))}});
}

void TfrmImpCaixaAnaliticoExcell::btnExcellClick()
{
    caixa::FiltroDiario f;
    f.inicio = QDate::fromString(EdtDtIni->text(), QStringLiteral("dd/MM/yyyy"));
    f.fim = QDate::fromString(EdtDtFim->text(), QStringLiteral("dd/MM/yyyy"));
    if (!f.inicio.isValid() || !f.fim.isValid()) {
        Local->MSG_OK(!f.inicio.isValid() ? QStringLiteral("A Data Inicial digitada é inválida!")
                                          : QStringLiteral("A Data Final digitada é inválida!"),
                      true);
        (!f.inicio.isValid() ? EdtDtIni : EdtDtFim)->setFocus();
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
    QString arquivo = EscolheArquivo(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                         .filePath(QStringLiteral("CaixaDiario_%1.xlsx").arg(f.inicio.toString(QStringLiteral("ddMMyyyy")))));
    if (arquivo.isEmpty())
        return;
    if (!arquivo.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".xlsx");
    struct Carregando {
        Carregando() { Local->MSG_Carregando(QStringLiteral("Gerando visualização...\nAguarde...")); }
        ~Carregando() { Local->CarregandoFechar(); }
    };
    Carregando espera;
    f.idFilialAdm = ui::CbbChaveEscolhida(cbFilialAdm);
    f.idFilial = ui::CbbChaveEscolhida(cbFilial);
    f.escolha = RdbMensalidadesECartoes->isChecked() ? 0 : RdbSomenteCartoes->isChecked() ? 2 : 1;
    f.visiveis = caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario);
    db::Query detalhe;
    caixa::ConsultaDiario(f).abre(detalhe);
    office::PastaDeTrabalho pasta;
    caixa::MontaPlanilhaDiaria(*pasta.adicionaPlanilha(QStringLiteral("Caixa Diário - Analítico")), detalhe, Local->Nome,
                               Local->DataServidor().date());
    QString erro;
    if (!pasta.salvar(arquivo, &erro)) {
        Local->MSG_OK(QStringLiteral("Não foi possível gravar a planilha: ") + erro, true);
        return;
    }
    UltimoArquivo = arquivo;
    // Without a spreadsheet program to open it, the user is told where it is.
    if (!office::abrirNoProgramaPadrao(arquivo))
        Local->MSG_OK(QStringLiteral("Planilha gravada em: ") + QDir::toNativeSeparators(arquivo));
}
