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

TfrmLancaCarnes::TfrmLancaCarnes(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmLancaCarnes"));
    setWindowTitle(QStringLiteral("Lançamento de Carnês"));
    FechaComEsc = true;
    AplicaMetadados(this);
    auto *g = new QGridLayout(AreaRolavel(this));
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Empresa:"), this), r, 0);
    cmbEmpresas = new QComboBox(this);
    g->addWidget(cmbEmpresas, r++, 1, 1, 3);
    LinhaDaFilial(this, g, r++, cmbFiliais, btnFIlialAnterior, btnProximaFilial, lblCountFiliais);
    rdgCobrancaEmDomicilio = GrupoDeCobrancaDosContratos(this);
    rdgTipoPagamento = new TRadioGrupo(QStringLiteral("Tipo de Pagamento"),
                                       {QStringLiteral("Clientes que pagam com BOLETO"),
                                        QStringLiteral("Clientes que pagam com CARNÊ")},
                                       this);
    rgAjustarAutomaticamente = GrupoDeAjusteAutomatico(this);
    rdgCobrancaEmDomicilio->setColunas(1);
    g->addWidget(rdgCobrancaEmDomicilio, r, 0, 1, 2);
    rdgTipoPagamento->setColunas(1);
    g->addWidget(rdgTipoPagamento, r, 2, 1, 2);
    rgAjustarAutomaticamente->setColunas(1);
    g->addWidget(rgAjustarAutomaticamente, r++, 4, 1, 2);
    auto rotulo = [&](const QString &t, QWidget *w, int linha, int coluna) {
        g->addWidget(new QLabel(t, this), linha, coluna);
        g->addWidget(w, linha, coluna + 1);
    };
    EdtDtAdesao = EdicaoDeData(this);
    EdtRefPaga = new QLineEdit(this);
    EdtRefPaga->setInputMask(QStringLiteral("99/9999"));
    EdtVencIni = EdicaoDeData(this);
    EdtVencFim = EdicaoDeData(this);
    EdtNnAnoCompetencia = new TIntegerEdt(this);
    EdtNnAnoCompetencia->setToolTip(QStringLiteral("(*) Ano de vencimento das parcelas. Não é o ano atual."));
    EdtNnRemessa = new TIntegerEdt(this);
    EdtAbreviacaoFilial = new QLineEdit(this);
    EdtAbreviacaoFilial->setMaxLength(4);
    EdtExtensao = new QLineEdit(this);
    EdtExtensao->setMaxLength(3);
    rotulo(QStringLiteral("Adesão ATÉ o dia"), EdtDtAdesao, r, 0);
    rotulo(QStringLiteral("Vencimento Pago:"), EdtRefPaga, r, 2);
    rotulo(QStringLiteral("Vencimento do dia:"), EdtVencIni, r, 4);
    rotulo(QStringLiteral("Até o dia:"), EdtVencFim, r++, 6);
    rotulo(QStringLiteral("Ano competência (*):"), EdtNnAnoCompetencia, r, 0);
    lblNnRemessa = new QLabel(QStringLiteral("Nº da Remessa:"), this);
    g->addWidget(lblNnRemessa, r, 2);
    g->addWidget(EdtNnRemessa, r, 3);
    rotulo(QStringLiteral("Abrev. da filial:"), EdtAbreviacaoFilial, r, 4);
    rotulo(QStringLiteral("Extensão do arquivo:"), EdtExtensao, r++, 6);
    chbReajusteAniversario = new QCheckBox(QStringLiteral("REAJUSTE - ANIVERSÁRIO"), this);
    chbReajusteAniversario->setChecked(true);
    cmbMesAniversario = MesesDoAniversario(this);
    g->addWidget(chbReajusteAniversario, r, 0, 1, 2);
    rotulo(QStringLiteral("Mês aniversário - Contrato:"), cmbMesAniversario, r++, 2);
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
    LsvServicos = ListaDeServicosDoLancamento(this);
    LsvServicos->setToolTip(QStringLiteral("Marque os serviços para lançar! Quando não marcado, vai lançar para todos, até serviços inativos."));
    LsvServicosNaoLancar = ListaDeServicosDoLancamento(this);
    LsvServicosNaoLancar->setToolTip(QStringLiteral("Também exibe serviços inativos."));
    g->addWidget(new QLabel(QStringLiteral("*Serviços:"), this), r, 0);
    g->addWidget(new QLabel(QStringLiteral("*Serviços para não lançar:"), this), r++, 4);
    g->addWidget(LsvServicos, r, 0, 1, 4);
    g->addWidget(LsvServicosNaoLancar, r++, 4, 1, 4);
    ChbTodosNenhum = new QCheckBox(QStringLiteral("Marcar todos/nenhum"), this);
    ChbTodosNenhumServicosNaoLancar = new QCheckBox(QStringLiteral("Marcar todos/nenhum"), this);
    lblCountServicoLancar = new QLabel(this);
    lblCountServicoNaoLancar = new QLabel(this);
    g->addWidget(ChbTodosNenhum, r, 0);
    g->addWidget(lblCountServicoLancar, r, 1);
    g->addWidget(ChbTodosNenhumServicosNaoLancar, r, 4);
    g->addWidget(lblCountServicoNaoLancar, r++, 5);
    btnIncluir = new QPushButton(QStringLiteral("&Incluir"), this);
    btnExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    btnLimpar = new QPushButton(QStringLiteral("&Limpar"), this);
    chbExibirColunasOcultas = new QCheckBox(QStringLiteral("Exibir colunas ocultas"), this);
    btnLancar = new QPushButton(QStringLiteral("&Lançar - USE A VERSÃO PÚBLICA"), this);
    btnLancar->setEnabled(false);
    g->addWidget(btnIncluir, r, 0);
    g->addWidget(btnExcluir, r, 1);
    g->addWidget(btnLimpar, r, 2);
    g->addWidget(chbExibirColunasOcultas, r, 3);
    g->addWidget(btnLancar, r++, 6, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Arquivos a serem gerados:"), this), r++, 0, 1, 4);
    LSV = new QTreeWidget(this);
    LSV->setObjectName(QStringLiteral("LSV"));
    LSV->setHeaderLabels({QStringLiteral("Filial"), QStringLiteral("Venc. Pago"), QStringLiteral("Adesão até"),
                          QStringLiteral("Cob. Dom."), QStringLiteral("Pagamento"), QStringLiteral("Gerar de..."),
                          QStringLiteral("Gerar até..."), QStringLiteral("Arquivo"), QStringLiteral("Ext."),
                          QStringLiteral("Serviço"), QStringLiteral("id Serviço"), QStringLiteral("Serviço não lançar"),
                          QStringLiteral("id Serviço não lançar")});
    g->addWidget(LSV, r++, 0, 1, 8);
    Lista = new TListaDeArquivos(LSV, QStringLiteral("TfrmLancaCarnes"), true);

    connect(cmbEmpresas, &QComboBox::currentIndexChanged, this, [this] { montaFiliais(); });
    connect(cmbFiliais, &QComboBox::activated, this, [this] { cliqueFilial(); });
    connect(btnProximaFilial, &QPushButton::clicked, this, [this] { moveFilial(1); });
    connect(btnFIlialAnterior, &QPushButton::clicked, this, [this] { moveFilial(-1); });
    connect(cmbVevevServico, &QComboBox::currentIndexChanged, this, [this] {
        MontaLsvServicos(LsvServicos, cmbVevevServico, ChbTodosNenhum, lblCountServicoLancar, true);
        MontaLsvServicos(LsvServicosNaoLancar, cmbVevevServico, ChbTodosNenhumServicosNaoLancar, lblCountServicoNaoLancar,
                         false);
    });
    connect(ChbTodosNenhum, &QCheckBox::toggled, this, [this](bool m) { MarcaTodasAsLinhas(LsvServicos, m); });
    connect(ChbTodosNenhumServicosNaoLancar, &QCheckBox::toggled, this,
            [this](bool m) { MarcaTodasAsLinhas(LsvServicosNaoLancar, m); });
    connect(rdgCobrancaEmDomicilio, &TRadioGrupo::clicado, this, [this] { AtualizaExtensao(); });
    connect(rdgTipoPagamento, &TRadioGrupo::clicado, this, [this] { AtualizaExtensao(); });
    connect(EdtNnRemessa, &QLineEdit::editingFinished, this, [this] { AtualizaExtensao(); });
    connect(EdtNnAnoCompetencia, &QLineEdit::editingFinished, this, [this] { AtualizaExtensao(); });
    connect(rgAjustarAutomaticamente, &TRadioGrupo::clicado, this, [this](int i) {
        EdtNnRemessa->setEnabled(i == 0);
        lblNnRemessa->setEnabled(i == 0);
    });
    connect(chbReajusteAniversario, &QCheckBox::toggled, this, [this] { atualizaAniversario(); });
    connect(chbExibirColunasOcultas, &QCheckBox::toggled, this, [this](bool m) {
        for (int c : {10, 12}) {
            LSV->setColumnHidden(c, !m);
            if (m)
                LSV->setColumnWidth(c, 20);
        }
    });
    connect(btnIncluir, &QPushButton::clicked, this, [this] { Incluir(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { Lista->ExcluiSelecionada(); });
    connect(btnLimpar, &QPushButton::clicked, this, [this] { Lista->Limpa(); });
}

void TfrmLancaCarnes::FormShow()
{
    TfrmSimples::FormShow();
    MontaCbbEmpresasComFilial(cmbEmpresas);
    montaFiliais();
    MontaCbbGruposDeServico(cmbVevevServico);
    MontaLsvServicos(LsvServicos, cmbVevevServico, ChbTodosNenhum, lblCountServicoLancar, true);
    MontaLsvServicos(LsvServicosNaoLancar, cmbVevevServico, ChbTodosNenhumServicosNaoLancar, lblCountServicoNaoLancar,
                     false);
    rdgCobrancaEmDomicilio->setItemIndex(2);
    rdgTipoPagamento->setItemIndex(0);
    rgAjustarAutomaticamente->setItemIndex(4);
    EdtNnRemessa->setValor(1);
    LSV->setColumnHidden(10, true);
    LSV->setColumnHidden(12, true);
    const int y = Local->DataServidor().date().year();
    EdtVencIni->setText(QStringLiteral("01/01/%1").arg(y + 1));
    EdtVencFim->setText(QStringLiteral("31/12/%1").arg(y + 1));
    EdtRefPaga->setText(QStringLiteral("09/%1").arg(y));
    EdtDtAdesao->setText(QStringLiteral("31/10/%1").arg(y));
    EdtNnAnoCompetencia->setValor(y + 1);
    AtualizaExtensao();
    atualizaAniversario();
}

void TfrmLancaCarnes::montaFiliais()
{
    MontaCbbFiliaisDeLancamento(cmbFiliais, lblCountFiliais, 1, ui::CbbChaveEscolhida(cmbEmpresas), 0,
                                QStringLiteral("LancaCarnesMontaFiliais2024.2.SQL"));
    if (cmbFiliais->count() > 0)
        cliqueFilial();
}

void TfrmLancaCarnes::cliqueFilial()
{
    EdtAbreviacaoFilial->setText(cmbFiliais->currentData(kPapelAbreviacao).toString().trimmed());
}

void TfrmLancaCarnes::moveFilial(int passo)
{
    const int i = cmbFiliais->currentIndex() + passo;
    if (i < 0 || i >= cmbFiliais->count())
        return;
    cmbFiliais->setCurrentIndex(i);
    cliqueFilial();
}

void TfrmLancaCarnes::atualizaAniversario()
{
    const bool aniversario = chbReajusteAniversario->isChecked();
    for (QLineEdit *e : {EdtVencIni, EdtVencFim}) {
        e->setEnabled(!aniversario);
        e->setStyleSheet(aniversario ? QStringLiteral("background-color: lightgray;") : QStringLiteral("background-color: white;"));
    }
    cmbMesAniversario->setEnabled(aniversario);
}

void TfrmLancaCarnes::AtualizaExtensao()
{
    EdtExtensao->setText(ExtensaoDoArquivo(rdgCobrancaEmDomicilio->itemIndex(), EdtNnRemessa->text()));
}

void TfrmLancaCarnes::Incluir()
{
    QString servicos, idsServicos, naoLancar, idsNaoLancar;
    LinhasMarcadas(LsvServicos, servicos, idsServicos);
    LinhasMarcadas(LsvServicosNaoLancar, naoLancar, idsNaoLancar);
    if (!ChecaCamposDaLinha({EdtRefPaga, EdtDtAdesao, EdtVencIni, EdtVencFim, EdtAbreviacaoFilial, EdtExtensao, false, QStringLiteral("\r")}))
        return;
    if (cmbFiliais->currentIndex() < 0) {
        Local->MSG_OK(QStringLiteral("Escolha uma filial."), true);
        cmbFiliais->setFocus();
        return;
    }

    static const QStringList cobranca = {QStringLiteral("Com"), QStringLiteral("Sem"), QStringLiteral("Ambos")};
    TObjetoArquivo o;
    o.idFilial = cmbFiliais->currentData().toInt();
    Lista->Adiciona(cmbFiliais->currentText(), o,
                    {EdtRefPaga->text(), EdtDtAdesao->text(), cobranca.value(rdgCobrancaEmDomicilio->itemIndex()),
                     rdgTipoPagamento->itemIndex() == 1 ? QStringLiteral("Carnê") : QStringLiteral("Boleto"),
                     EdtVencIni->text(), EdtVencFim->text(), EdtAbreviacaoFilial->text().toUpper(),
                     EdtExtensao->text().toUpper(), servicos, idsServicos, naoLancar, idsNaoLancar});
    const OpcoesDaLinha antes{rdgCobrancaEmDomicilio->itemIndex(), rdgTipoPagamento->itemIndex(), cmbFiliais->currentIndex(),
                              cmbFiliais->count()};
    const OpcoesDaLinha depois =
        AjustaOpcoesAdm(antes, AjusteAutomatico(std::max(0, rgAjustarAutomaticamente->itemIndex())));
    rdgCobrancaEmDomicilio->setItemIndex(depois.cobranca);
    rdgTipoPagamento->setItemIndex(depois.pagamento);
    if (depois.filial != antes.filial) {
        cmbFiliais->setCurrentIndex(depois.filial);
        cliqueFilial();
    }
    AtualizaExtensao();
}
