#include "billing/lancamento/frmLancaCarnesPublico.h"
#include "billing/lancamento/TelaDeLancamento.h"
#include "core/ui/AreaRolavel.h"
#include "billing/lancamento/LancamentoCarnesPublico.h"
#include "billing/lancamento/ListasDaTela.h"
#include "billing/lancamento/frmLancamentoGlobalPublico.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/RadioGrupo.h"
#include "core/util/Validadores.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmLancaCarnesPublico);

using namespace billing;

namespace {

const QStringList kColunasPublico = {
    QStringLiteral("Filial"), QStringLiteral("Venc. Pago"), QStringLiteral("Adesão até"), QStringLiteral("Cob. Dom."),
    QStringLiteral("Pagamento"), QStringLiteral("Gerar de..."), QStringLiteral("Gerar até..."), QStringLiteral("Arquivo"),
    QStringLiteral("Ext."), QStringLiteral("Serviço"), QStringLiteral("id Serviço"), QStringLiteral("Serviço não lançar"),
    QStringLiteral("id Serviço não lançar")};

void mostraIdsOcultos(QTreeWidget *l, bool mostrar)
{
    for (int c : {10, 12}) {
        l->setColumnHidden(c, !mostrar);
        if (mostrar)
            l->setColumnWidth(c, 20);
    }
}

} // namespace

TfrmLancaCarnesPublico::TfrmLancaCarnesPublico(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmLancaCarnesPublico"));
    setWindowTitle(QStringLiteral("Geração de Remessa e Boletos - Público"));
    FechaComEsc = true;
    AplicaMetadados(this);
    EncerraPrograma = [] { QApplication::exit(0); };
    auto *g = new QGridLayout(AreaRolavel(this));
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Empresa:"), this), r, 0);
    cmbEmpresas = new QComboBox(this);
    g->addWidget(cmbEmpresas, r, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Filtro Lista Lançamento Filial"), this), r, 4);
    cmbListaLancamento = new QComboBox(this);
    g->addWidget(cmbListaLancamento, r++, 5, 1, 3);
    LinhaDaFilial(this, g, r++, cmbFiliais, btnFIlialAnterior, btnProximaFilial, lblCountFiliais);

    rdgCobrancaEmDomicilio = GrupoDeCobrancaDosContratos(this);
    rdgTipoPagamento = new TRadioGrupo(QStringLiteral("Tipo de Pagamento Clientes"),
                                       {QStringLiteral("BOLETO"), QStringLiteral("DÉBITO AUTOMÁTICO"),
                                        QStringLiteral("RECORRÊNCIA"), QStringLiteral("QUITAÇÃO ANUAL")},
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
    EdtNnRemessa = new TIntegerEdt(this);
    edtQtdPaginasGrafica = new TIntegerEdt(this);
    EdtAbreviacaoFilial = new QLineEdit(this);
    EdtAbreviacaoFilial->setMaxLength(4);
    EdtExtensao = new QLineEdit(this);
    EdtExtensao->setMaxLength(3);
    rotulo(QStringLiteral("Adesão ATÉ o dia:"), EdtDtAdesao, r, 0);
    rotulo(QStringLiteral("Vencimento Pago:"), EdtRefPaga, r, 2);
    rotulo(QStringLiteral("Vencimento do dia:"), EdtVencIni, r, 4);
    rotulo(QStringLiteral("Até o dia:"), EdtVencFim, r++, 6);
    rotulo(QStringLiteral("Ano parcelas:"), EdtNnAnoCompetencia, r, 0);
    lblNnRemessa = new QLabel(QStringLiteral("Nº da Remessa:"), this);
    g->addWidget(lblNnRemessa, r, 2);
    g->addWidget(EdtNnRemessa, r, 3);
    rotulo(QStringLiteral("Abrev. Filial:"), EdtAbreviacaoFilial, r, 4);
    rotulo(QStringLiteral("Extensão arq.:"), EdtExtensao, r++, 6);
    rotulo(QStringLiteral("Qtd páginas gráfica:"), edtQtdPaginasGrafica, r, 0);
    chbReajusteAniversario = new QCheckBox(QStringLiteral("REAJUSTE - ANIVERSÁRIO"), this);
    g->addWidget(chbReajusteAniversario, r, 2);
    cmbMesAniversario = MesesDoAniversario(this);
    g->addWidget(cmbMesAniversario, r++, 3);
    chbAdesaoComoPagamento = new QCheckBox(QStringLiteral("Data de adesão como \"Vencimento Pago\""), this);
    chbLancaBoletoFuncionario = new QCheckBox(QStringLiteral("Incluir contratos Tipo Funcionário"), this);
    chbIncluirEnviarPorEmail = new QCheckBox(QStringLiteral("Incluir contratos 'Enviar boletos por e-mail'"), this);
    chbOrdemPorVencimento = new QCheckBox(QStringLiteral("Ordenar por vencimento"), this);
    g->addWidget(chbAdesaoComoPagamento, r, 0, 1, 2);
    g->addWidget(chbLancaBoletoFuncionario, r, 2, 1, 2);
    g->addWidget(chbIncluirEnviarPorEmail, r, 4, 1, 2);
    g->addWidget(chbOrdemPorVencimento, r++, 6, 1, 2);

    cmbVevevServico = new QComboBox(this);
    cmbVevevServicoNaoLancar = new QComboBox(this);
    LsvServicos = ListaDeServicosDoLancamento(this);
    LsvServicosNaoLancar = ListaDeServicosDoLancamento(this);
    ChbTodosNenhum = new QCheckBox(QStringLiteral("Marcar todos/nenhum"), this);
    ChbTodosNenhumServicosNaoLancar = new QCheckBox(QStringLiteral("Marcar todos/nenhum"), this);
    lblCountServicoLancar = new QLabel(this);
    lblCountServicoNaoLancar = new QLabel(this);
    g->addWidget(new QLabel(QStringLiteral("*Serviços:"), this), r, 0);
    g->addWidget(cmbVevevServico, r, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("*Serviços para não lançar:"), this), r, 4);
    g->addWidget(cmbVevevServicoNaoLancar, r++, 5, 1, 3);
    g->addWidget(LsvServicos, r, 0, 1, 4);
    g->addWidget(LsvServicosNaoLancar, r++, 4, 1, 4);
    g->addWidget(ChbTodosNenhum, r, 0);
    g->addWidget(lblCountServicoLancar, r, 1);
    g->addWidget(ChbTodosNenhumServicosNaoLancar, r, 4);
    g->addWidget(lblCountServicoNaoLancar, r++, 5);

    btnIncluir = new QPushButton(QStringLiteral("&Incluir"), this);
    btnExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    btnLimpar = new QPushButton(QStringLiteral("&Limpar"), this);
    btnLancar = new QPushButton(QStringLiteral("&Lançar Carnês"), this);
    chbExibirColunasOcultas = new QCheckBox(QStringLiteral("Exibir colunas ocultas"), this);
    lblQtdAdicionados = new QLabel(QStringLiteral("Qtd Adicionados: 0"), this);
    g->addWidget(btnIncluir, r, 0);
    g->addWidget(btnExcluir, r, 1);
    g->addWidget(btnLimpar, r, 2);
    g->addWidget(chbExibirColunasOcultas, r, 3);
    g->addWidget(lblQtdAdicionados, r, 4);
    g->addWidget(btnLancar, r++, 6, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Arquivos a serem gerados:"), this), r++, 0, 1, 4);
    LSV = new QTreeWidget(this);
    LSV->setObjectName(QStringLiteral("LSV"));
    LSV->setHeaderLabels(kColunasPublico);
    g->addWidget(LSV, r++, 0, 1, 8);
    Lista = new TListaDeArquivos(LSV, QStringLiteral("TfrmLancaCarnesPublico"), true);
    chbSalvaSqlDisco = new QCheckBox(QStringLiteral("SaveToFile"), this);
    chbSalvaQryHalt = new QCheckBox(QStringLiteral("SaveToFile e SAIR"), this);
    g->addWidget(chbSalvaSqlDisco, r, 0);
    g->addWidget(chbSalvaQryHalt, r, 1);
    LblMsgGeral = new QLabel(this);
    LblMsgArquivo = new QLabel(this);
    PGBGeral = new QProgressBar(this);
    PGBArquivo = new QProgressBar(this);
    g->addWidget(LblMsgGeral, r, 2, 1, 3);
    g->addWidget(PGBGeral, r++, 5, 1, 3);
    g->addWidget(LblMsgArquivo, r, 2, 1, 3);
    g->addWidget(PGBArquivo, r++, 5, 1, 3);

    connect(cmbEmpresas, &QComboBox::currentIndexChanged, this, [this] { montaFiliais(); });
    connect(cmbListaLancamento, &QComboBox::currentIndexChanged, this, [this] { montaFiliais(); });
    connect(cmbFiliais, &QComboBox::activated, this, [this] { cliqueFilial(); });
    connect(btnProximaFilial, &QPushButton::clicked, this, [this] { moveFilial(1, true); });
    connect(btnFIlialAnterior, &QPushButton::clicked, this, [this] { moveFilial(-1, false); });
    connect(cmbVevevServico, &QComboBox::currentIndexChanged, this, [this] {
        MontaLsvServicos(LsvServicos, cmbVevevServico, ChbTodosNenhum, lblCountServicoLancar, true);
    });
    connect(cmbVevevServicoNaoLancar, &QComboBox::currentIndexChanged, this, [this] {
        MontaLsvServicos(LsvServicosNaoLancar, cmbVevevServicoNaoLancar, ChbTodosNenhumServicosNaoLancar,
                         lblCountServicoNaoLancar, false);
    });
    connect(ChbTodosNenhum, &QCheckBox::toggled, this, [this](bool m) { MarcaTodasAsLinhas(LsvServicos, m); });
    connect(ChbTodosNenhumServicosNaoLancar, &QCheckBox::toggled, this,
            [this](bool m) { MarcaTodasAsLinhas(LsvServicosNaoLancar, m); });
    connect(rdgCobrancaEmDomicilio, &TRadioGrupo::clicado, this, [this] { AtualizaExtensao(); });
    connect(rdgTipoPagamento, &TRadioGrupo::clicado, this, [this] { AtualizaExtensao(); });
    connect(EdtNnRemessa, &QLineEdit::editingFinished, this, [this] { AtualizaExtensao(); });
    connect(EdtNnAnoCompetencia, &QLineEdit::editingFinished, this, [this] { AtualizaExtensao(); });
    connect(edtQtdPaginasGrafica, &QLineEdit::editingFinished, this,
            [this] { edtQtdPaginasGrafica->setValor(PaginasDaGraficaPublico(edtQtdPaginasGrafica->Valor())); });
    connect(rgAjustarAutomaticamente, &TRadioGrupo::clicado, this, [this](int i) {
        const bool nenhum = i == 0;
        EdtNnRemessa->setEnabled(nenhum);
        lblNnRemessa->setEnabled(nenhum);
        rdgCobrancaEmDomicilio->setItemIndex(0);
        rdgTipoPagamento->setItemIndex(0);
        AtualizaExtensao();
    });
    connect(chbExibirColunasOcultas, &QCheckBox::toggled, this, [this](bool m) { mostraIdsOcultos(LSV, m); });
    connect(btnIncluir, &QPushButton::clicked, this, [this] { Incluir(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { Lista->ExcluiSelecionada(); });
    connect(btnLimpar, &QPushButton::clicked, this, [this] { Lista->Limpa(); });
    connect(btnLancar, &QPushButton::clicked, this, [this] { Lancar(); });
    connect(Lista, &TListaDeArquivos::alterada, this, [this] { atualizaContador(); });
    connect(LSV, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *it) { mostraMensagem(it); });
}

void TfrmLancaCarnesPublico::FormShow()
{
    TfrmSimples::FormShow();
    chbSalvaSqlDisco->setEnabled(Local->TemPermissao(kOpLoginSegurancaLancamento));
    chbSalvaQryHalt->setEnabled(Local->TemPermissao(kOpEncerrarPeloLancamento));
    Lista->Limpa();
    mostraIdsOcultos(LSV, false);
    MontaCbbListasLancamento(cmbListaLancamento, 0);
    MontaCbbEmpresasComFilial(cmbEmpresas);
    montaFiliais();
    MontaCbbGruposDeServico(cmbVevevServico);
    MontaCbbGruposDeServico(cmbVevevServicoNaoLancar);
    MontaLsvServicos(LsvServicos, cmbVevevServico, ChbTodosNenhum, lblCountServicoLancar, true);
    MontaLsvServicos(LsvServicosNaoLancar, cmbVevevServicoNaoLancar, ChbTodosNenhumServicosNaoLancar,
                     lblCountServicoNaoLancar, false);
    rdgCobrancaEmDomicilio->setItemIndex(0);
    rdgTipoPagamento->setItemIndex(0);
    rgAjustarAutomaticamente->setItemIndex(2);
    EdtNnRemessa->setValor(1);
    edtQtdPaginasGrafica->setValor(3996);
    m_ano = Local->DataServidor().date().year();
    EdtDtAdesao->setText(QStringLiteral("31/10/%1").arg(m_ano));
    EdtRefPaga->setText(QStringLiteral("08/%1").arg(m_ano));
    EdtVencIni->setText(QStringLiteral("01/01/%1").arg(m_ano + 1));
    EdtVencFim->setText(QStringLiteral("31/12/%1").arg(m_ano + 1));
    EdtNnAnoCompetencia->setValor(m_ano + 1);
    AtualizaExtensao();
    cmbListaLancamento->setFocus();
}

void TfrmLancaCarnesPublico::montaFiliais()
{
    MontaCbbFiliaisDeLancamento(cmbFiliais, lblCountFiliais, 1, ui::CbbChaveEscolhida(cmbEmpresas),
                                cmbListaLancamento->currentIndex() > 0 ? ui::CbbChaveEscolhida(cmbListaLancamento) : 0,
                                QStringLiteral("LancaCarnesMontaFiliais2025.1.SQL"));
    if (cmbFiliais->count() > 0)
        cliqueFilial();
}

void TfrmLancaCarnesPublico::cliqueFilial()
{
    EdtAbreviacaoFilial->setText(cmbFiliais->currentData(kPapelAbreviacao).toString().trimmed());
}

void TfrmLancaCarnesPublico::moveFilial(int passo, bool atualizaAbreviacao)
{
    const int i = cmbFiliais->currentIndex() + passo;
    if (i < 0 || i >= cmbFiliais->count())
        return;
    cmbFiliais->setCurrentIndex(i);
    if (atualizaAbreviacao)
        cliqueFilial();
}

void TfrmLancaCarnesPublico::AtualizaExtensao()
{
    EdtExtensao->setText(ExtensaoDoArquivo(rdgCobrancaEmDomicilio->itemIndex(), EdtNnRemessa->text()));
}

void TfrmLancaCarnesPublico::atualizaContador()
{
    lblQtdAdicionados->setText(QStringLiteral("Qtd Adicionados: %1").arg(Lista->Quantidade()));
}

void TfrmLancaCarnesPublico::mostraMensagem(QTreeWidgetItem *item)
{
    const QString m = TListaDeArquivos::Objeto(item).Mensagem;
    if (!m.isEmpty())
        Local->MSG_OK(m);
}

void TfrmLancaCarnesPublico::Incluir()
{
    auto recusa = [](const QString &texto, QWidget *campo) {
        Local->MSG_OK(texto, true);
        campo->setFocus();
    };
    if (!ChecaCamposDaLinha({EdtRefPaga, EdtDtAdesao, EdtVencIni, EdtVencFim, EdtAbreviacaoFilial, EdtExtensao}))
        return;
    if (!CabeEmDoisDigitos(EdtNnRemessa->text()))
        return recusa(QStringLiteral("O Nº da Remessa deve ter no máximo 2 dígitos (até 99)."), EdtNnRemessa);
    if (cmbFiliais->currentIndex() < 0)
        return recusa(QStringLiteral("Escolha uma filial."), cmbFiliais);

    QString servicos, idsServicos, naoLancar, idsNaoLancar;
    LinhasMarcadas(LsvServicos, servicos, idsServicos);
    LinhasMarcadas(LsvServicosNaoLancar, naoLancar, idsNaoLancar);
    static const QStringList cobranca = {QStringLiteral("Com"), QStringLiteral("Sem"), QStringLiteral("Ambos")};
    static const QStringList pagamento = {QStringLiteral("Boleto"), QStringLiteral("Débito"), QStringLiteral("Recorrência"),
                                          QStringLiteral("Quitação")};
    TObjetoArquivo o;
    o.idFilial = cmbFiliais->currentData().toInt();
    Lista->Adiciona(cmbFiliais->currentText(), o,
                    {EdtRefPaga->text(), EdtDtAdesao->text(), cobranca.value(rdgCobrancaEmDomicilio->itemIndex()),
                     pagamento.value(rdgTipoPagamento->itemIndex()), EdtVencIni->text(), EdtVencFim->text(),
                     EdtAbreviacaoFilial->text().toUpper(), EdtExtensao->text().toUpper(), servicos, idsServicos, naoLancar,
                     idsNaoLancar});

    OpcoesDaLinha antes{rdgCobrancaEmDomicilio->itemIndex(), rdgTipoPagamento->itemIndex(), cmbFiliais->currentIndex(),
                        cmbFiliais->count()};
    const OpcoesDaLinha depois =
        AjustaOpcoesPublico(antes, AjusteAutomatico(std::max(0, rgAjustarAutomaticamente->itemIndex())));
    rdgCobrancaEmDomicilio->setItemIndex(depois.cobranca);
    rdgTipoPagamento->setItemIndex(depois.pagamento);
    if (depois.filial != antes.filial) {
        cmbFiliais->setCurrentIndex(depois.filial);
        cliqueFilial();
    }
    AtualizaExtensao();
}

void TfrmLancaCarnesPublico::Lancar()
{
    const int n = Lista->Quantidade();
    const TPainelDoLancamento painel{btnLancar, btnIncluir, cmbFiliais, LSV, PGBGeral, PGBArquivo, LblMsgGeral, LblMsgArquivo,
                                     Qt::UserRole + 2, -1, true, false};
    if (!IniciaLancamento(painel, n))
        return;

    OpcoesLancamentoPublico op;
    op.ordemPorVencimento = chbOrdemPorVencimento->isChecked();
    op.qtdPaginasGrafica = PaginasDaGraficaPublico(edtQtdPaginasGrafica->Valor());
    op.reajusteAniversario = chbReajusteAniversario->isChecked();
    op.mesAniversario = cmbMesAniversario->currentIndex();
    op.adesaoAniversario = DataDoLancamento(EdtDtAdesao->text());
    op.adesaoComoPagamento = chbAdesaoComoPagamento->isChecked();
    op.incluirFuncionario = chbLancaBoletoFuncionario->isChecked();
    op.incluirEnviarPorEmail = chbIncluirEnviarPorEmail->isChecked();
    op.nnAnoCompetencia = EdtNnAnoCompetencia->Valor();
    op.nnRemessa = EdtNnRemessa->Valor();
    op.hoje = Local->DataServidor().date();
    op.apenasSalvarSQL = chbSalvaQryHalt->isEnabled() && chbSalvaQryHalt->isChecked();
    if (!CabeEmDoisDigitos(EdtNnRemessa->text())) {
        Local->MSG_OK(QStringLiteral("O Nº da Remessa deve ter no máximo 2 dígitos (até 99)."), true);
        btnLancar->setEnabled(true);
        return;
    }
    ExecutaLancamento(painel, n, [&](QTreeWidgetItem *it, const std::function<void(int, int)> &progresso) -> std::optional<ResultadoDaLinha> {
        it->setIcon(0, QIcon());
        LinhaLancamentoPublico l;
        l.idFilial = TListaDeArquivos::Objeto(it).idFilial;
        l.RefPagaTexto = it->text(1);
        l.ReferenciaPaga = DataDoLancamento(QStringLiteral("01/") + it->text(1));
        l.Adesao = DataDoLancamento(it->text(2));
        l.CobEmDomicilio = it->text(3) == QStringLiteral("Com") ? 0 : it->text(3) == QStringLiteral("Sem") ? 1 : 2;
        l.TipoPagamento = TipoDoPagamento(it->text(4));
        l.DataVencIni = DataDoLancamento(it->text(5));
        l.DataVencFim = DataDoLancamento(it->text(6));
        l.AbreviacaoFilial = it->text(7);
        l.Extensao = it->text(8);
        l.Servicos = ChavesDaColuna(it->text(10));
        l.ServicosNaoLancar = ChavesDaColuna(it->text(12));
        if (op.apenasSalvarSQL) {
            SelecionaFaturasPublico(l, op);
            return std::nullopt;
        }
        return LancaLinhaPublico(l, op, nullptr, progresso);
    }, EncerraPrograma);
}
