/*
 * Builds the screen where the launch lines of the plan booklets are put together, largely from
 * pieces of TfrmLancaCarnesPAI and the shared list helpers. The constructor lays out the widgets
 * and wires them, FormShow fills the combos and lists and sets the defaults, and Incluir checks
 * the fields and adds a line. Company drives the branches, the service group drives both service
 * lists, and the anniversary box decides between a month and a range of due dates.
 */
#include "booklets/telas/frmLancaCarnes.h"
#include "core/ui/AreaRolavel.h"

#include "billing/lancamento/ListasDaTela.h"
#include "billing/lancamento/TelaDeLancamento.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/RadioGrupo.h"
#include "core/util/Validadores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmLancaCarnes);

using namespace billing;

TfrmLancaCarnes::TfrmLancaCarnes(QWidget *parent) : TfrmLancaCarnesPAI(parent)
{
    setObjectName(QStringLiteral("frmLancaCarnes"));
    setWindowTitle(QStringLiteral("Lançamento de Carnês"));
    FechaComEsc = true;
    AplicaMetadados(this);
    auto *g = new QGridLayout(AreaRolavel(this));
    int r = 0;
    montaEmpresa(g, r++);
    LinhaDaFilial(this, g, r++, cmbFiliais, btnFIlialAnterior, btnProximaFilial, lblCountFiliais);
    montaOpcoes(g, r, QStringLiteral("Tipo de Pagamento"),
                {QStringLiteral("Clientes que pagam com BOLETO"), QStringLiteral("Clientes que pagam com CARNÊ")});
    montaCampos(g, r,
                {QStringLiteral("Adesão ATÉ o dia"), QStringLiteral("Ano competência (*):"),
                 QStringLiteral("Abrev. da filial:"), QStringLiteral("Extensão do arquivo:")});
    EdtNnAnoCompetencia->setToolTip(QStringLiteral("(*) Ano de vencimento das parcelas. Não é o ano atual."));
    chbReajusteAniversario = new QCheckBox(QStringLiteral("REAJUSTE - ANIVERSÁRIO"), this);
    chbReajusteAniversario->setChecked(true);
    cmbMesAniversario = MesesDoAniversario(this);
    g->addWidget(chbReajusteAniversario, r, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Mês aniversário - Contrato:"), this), r, 2);
    g->addWidget(cmbMesAniversario, r++, 3);
    chbAdesaoComoPagamento = new QCheckBox(QStringLiteral("Data de adesão como pagamento"), this);
    chbLancaCarneFuncionario = new QCheckBox(QStringLiteral("Incluir Tipo Funcionário que NÃO GERAM Boletos"), this);
    chbLancaBoletoFuncionario = new QCheckBox(QStringLiteral("Incluir Tipo Funcionário QUE GERAM Boletos"), this);
    chbSalvaQryHalt = new QCheckBox(QStringLiteral("SaveToFile e SAIR"), this);
    g->addWidget(chbAdesaoComoPagamento, r, 0, 1, 2);
    g->addWidget(chbLancaCarneFuncionario, r, 2, 1, 2);
    g->addWidget(chbLancaBoletoFuncionario, r, 4, 1, 2);
    g->addWidget(chbSalvaQryHalt, r++, 6, 1, 2);
    cmbVevevServico = new QComboBox(this);
    g->addWidget(new QLabel(QStringLiteral("Vevev de Serviços:"), this), r, 0);
    g->addWidget(cmbVevevServico, r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("*Serviços:"), this), r, 0);
    g->addWidget(new QLabel(QStringLiteral("*Serviços para não lançar:"), this), r++, 4);
    montaServicos(g, r);
    LsvServicos->setToolTip(QStringLiteral("Marque os serviços para lançar! Quando não marcado, vai lançar para todos, até serviços inativos."));
    LsvServicosNaoLancar->setToolTip(QStringLiteral("Também exibe serviços inativos."));
    montaLinhas(g, r, QStringLiteral("&Lançar - USE A VERSÃO PÚBLICA"), QStringLiteral("TfrmLancaCarnes"));
    // Nothing in this class turns the button on again: lines are prepared here, and its caption
    // sends the user to the public version to launch them.
    btnLancar->setEnabled(false);

    ligaSinais(true);
    connect(cmbEmpresas, &QComboBox::currentIndexChanged, this,
            [this] { filiaisDaEmpresa(0, QStringLiteral("LancaCarnesMontaFiliais2024.2.SQL")); });
    // Both service lists depend on the same group, so they are rebuilt together; otherwise one
    // would go on offering services of the group chosen before.
    connect(cmbVevevServico, &QComboBox::currentIndexChanged, this, [this] {
        MontaLsvServicos(LsvServicos, cmbVevevServico, ChbTodosNenhum, lblCountServicoLancar, true);
        MontaLsvServicos(LsvServicosNaoLancar, cmbVevevServico, ChbTodosNenhumServicosNaoLancar, lblCountServicoNaoLancar,
                         false);
    });
    // The batch number can be typed only with the first choice, index 0; any other choice locks
    // the field and its label.
    connect(rgAjustarAutomaticamente, &TRadioGrupo::clicado, this, [this](int i) {
        EdtNnRemessa->setEnabled(i == 0);
        lblNnRemessa->setEnabled(i == 0);
    });
    connect(chbReajusteAniversario, &QCheckBox::toggled, this, [this] { atualizaAniversario(); });
    connect(btnIncluir, &QPushButton::clicked, this, [this] { Incluir(); });
}

void TfrmLancaCarnes::FormShow()
{
    TfrmLancaCarnesPAI::FormShow();
    MontaCbbEmpresasComFilial(cmbEmpresas);
    filiaisDaEmpresa(0, QStringLiteral("LancaCarnesMontaFiliais2024.2.SQL"));
    // The group combo has to be filled before the two lists that read it. They are then built by
    // an explicit call, since currentIndexChanged fires only when the index really changes and
    // cannot be counted on here.
    MontaCbbGruposDeServico(cmbVevevServico);
    MontaLsvServicos(LsvServicos, cmbVevevServico, ChbTodosNenhum, lblCountServicoLancar, true);
    MontaLsvServicos(LsvServicosNaoLancar, cmbVevevServico, ChbTodosNenhumServicosNaoLancar, lblCountServicoNaoLancar,
                     false);
    rdgCobrancaEmDomicilio->setItemIndex(2);
    rdgTipoPagamento->setItemIndex(0);
    rgAjustarAutomaticamente->setItemIndex(4);
    EdtNnRemessa->setValor(1);
    mostraIdsOcultos(false);
    datasPadrao(Local->DataServidor().date().year(), 9);
    AtualizaExtensao();
    // The box was ticked in the constructor before its signal was connected, so the fields have
    // not yet been matched to it; this call does it.
    atualizaAniversario();
}

// The anniversary month and the due dates exclude each other: ticked, the month is open and the
// dates are locked and grey; unticked, the reverse. Locked dates keep their text, and Incluir
// still passes them to the field check.
void TfrmLancaCarnes::atualizaAniversario()
{
    const bool aniversario = chbReajusteAniversario->isChecked();
    for (QLineEdit *e : {EdtVencIni, EdtVencFim}) {
        e->setEnabled(!aniversario);
        e->setStyleSheet(aniversario ? QStringLiteral("background-color: lightgray;") : QStringLiteral("background-color: white;"));
    }
    cmbMesAniversario->setEnabled(aniversario);
}

void TfrmLancaCarnes::Incluir()
{
    if (!ChecaCamposDaLinha({EdtRefPaga, EdtDtAdesao, EdtVencIni, EdtVencFim, EdtAbreviacaoFilial, EdtExtensao, false, QStringLiteral("\r")}))
        return;
    // An empty combo has index -1, so this also stops a line when the company has no branches.
    if (cmbFiliais->currentIndex() < 0) {
        Local->MSG_OK(QStringLiteral("Escolha uma filial."), true);
        cmbFiliais->setFocus();
        return;
    }
    // Only index 1 gives "Carnê"; index 0, or no choice at all, gives "Boleto".
    incluiLinha(rdgTipoPagamento->itemIndex() == 1 ? QStringLiteral("Carnê") : QStringLiteral("Boleto"), AjustaOpcoesAdm);
}
