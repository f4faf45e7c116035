/*
 * Collects launch lines for the public booklets and then launches them one by one with progress
 * shown. The base class supplies the common fields and the list; this screen adds its own options,
 * fills the lists when shown, and checks the fields before a line is included. At launch two
 * sources are combined: options that hold for the whole run are read once from the screen, while
 * branch, dates, payment and services come from the cells and object of each row. Changing a field
 * after including a line therefore affects that line only if the field is one of the run's
 * options.
 */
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

TfrmLancaCarnesPublico::TfrmLancaCarnesPublico(QWidget *parent) : TfrmLancaCarnesPAI(parent)
{
    setObjectName(QStringLiteral("frmLancaCarnesPublico"));
    setWindowTitle(QStringLiteral("Geração de Remessa e Boletos - Público"));
    FechaComEsc = true;
    AplicaMetadados(this);
    // Kept in a member so that the way of ending the program can be replaced; the launch receives
    // it as a callback.
    EncerraPrograma = [] { QApplication::exit(0); };
    auto *g = new QGridLayout(AreaRolavel(this));
    int r = 0;
    // montaEmpresa leaves r unchanged, so the launch-list filter goes into the same row, which is
    // closed by the r++ below.
    montaEmpresa(g, r);
    g->addWidget(new QLabel(QStringLiteral("Filtro Lista Lançamento Filial"), this), r, 4);
    cmbListaLancamento = new QComboBox(this);
    g->addWidget(cmbListaLancamento, r++, 5, 1, 3);
    LinhaDaFilial(this, g, r++, cmbFiliais, btnFIlialAnterior, btnProximaFilial, lblCountFiliais);
    // The order of these choices must match the list of payment names in Incluir, which is read
    // with the same index.
    montaOpcoes(g, r, QStringLiteral("Tipo de Pagamento Clientes"),
                {QStringLiteral("BOLETO"), QStringLiteral("DÉBITO AUTOMÁTICO"), QStringLiteral("RECORRÊNCIA"),
                 QStringLiteral("QUITAÇÃO ANUAL")});
    montaCampos(g, r,
                {QStringLiteral("Adesão ATÉ o dia:"), QStringLiteral("Ano parcelas:"), QStringLiteral("Abrev. Filial:"),
                 QStringLiteral("Extensão arq.:")});
    edtQtdPaginasGrafica = new TIntegerEdt(this);
    g->addWidget(new QLabel(QStringLiteral("Qtd páginas gráfica:"), this), r, 0);
    g->addWidget(edtQtdPaginasGrafica, r, 1);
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
    g->addWidget(new QLabel(QStringLiteral("*Serviços:"), this), r, 0);
    g->addWidget(cmbVevevServico, r, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("*Serviços para não lançar:"), this), r, 4);
    g->addWidget(cmbVevevServicoNaoLancar, r++, 5, 1, 3);
    montaServicos(g, r);

    lblQtdAdicionados = new QLabel(QStringLiteral("Qtd Adicionados: 0"), this);
    // r is not advanced here: the counter sits in column 4 of the button row that montaLinhas lays
    // next, between its columns 0 to 3 and 6 to 7.
    g->addWidget(lblQtdAdicionados, r, 4);
    montaLinhas(g, r, QStringLiteral("&Lançar Carnês"), QStringLiteral("TfrmLancaCarnesPublico"));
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

    // Comes after all the layout, since it connects widgets made by the calls above.
    ligaSinais(false);
    // currentIndexChanged also fires when code changes the selection, so the branches follow the
    // company and the launch list however these are set.
    connect(cmbEmpresas, &QComboBox::currentIndexChanged, this, [this] { montaFiliais(); });
    connect(cmbListaLancamento, &QComboBox::currentIndexChanged, this, [this] { montaFiliais(); });
    connect(cmbVevevServico, &QComboBox::currentIndexChanged, this, [this] {
        MontaLsvServicos(LsvServicos, cmbVevevServico, ChbTodosNenhum, lblCountServicoLancar, true);
    });
    connect(cmbVevevServicoNaoLancar, &QComboBox::currentIndexChanged, this, [this] {
        MontaLsvServicos(LsvServicosNaoLancar, cmbVevevServicoNaoLancar, ChbTodosNenhumServicosNaoLancar,
                         lblCountServicoNaoLancar, false);
    });
    connect(edtQtdPaginasGrafica, &QLineEdit::editingFinished, this,
            [this] { edtQtdPaginasGrafica->setValor(PaginasDaGraficaPublico(edtQtdPaginasGrafica->Valor())); });
    // The remittance number can be edited only with the first adjustment choice. Any click on the
    // group also puts collection and payment back to their first options, so the next included
    // line starts the sequence from the beginning, and the extension is recomputed to match.
    connect(rgAjustarAutomaticamente, &TRadioGrupo::clicado, this, [this](int i) {
        const bool nenhum = i == 0;
        EdtNnRemessa->setEnabled(nenhum);
        lblNnRemessa->setEnabled(nenhum);
        rdgCobrancaEmDomicilio->setItemIndex(0);
        rdgTipoPagamento->setItemIndex(0);
        AtualizaExtensao();
    });
    connect(btnIncluir, &QPushButton::clicked, this, [this] { Incluir(); });
    connect(btnLancar, &QPushButton::clicked, this, [this] { Lancar(); });
    connect(Lista, &TListaDeArquivos::alterada, this, [this] { atualizaContador(); });
    connect(LSV, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *it) { mostraMensagem(it); });
}

// Brings the screen to its starting state each time it is shown, dropping lines left in the list.
// The order matters: the company and launch lists are filled before montaFiliais reads them, the
// service groups before the service lists, and the remittance number and collection choice before
// the extension is computed.
void TfrmLancaCarnesPublico::FormShow()
{
    TfrmLancaCarnesPAI::FormShow();
    // Permission is expressed by enabling the box, and Lancar relies on that state for
    // chbSalvaQryHalt.
    chbSalvaSqlDisco->setEnabled(Local->TemPermissao(kOpLoginSegurancaLancamento));
    chbSalvaQryHalt->setEnabled(Local->TemPermissao(kOpEncerrarPeloLancamento));
    Lista->Limpa();
    mostraIdsOcultos(false);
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
    // The year comes from the server's date, so a wrong clock on the workstation does not shift
    // the default dates. In 2025 the paid month becomes 08/2025 and the due dates cover 2026.
    m_ano = Local->DataServidor().date().year();
    datasPadrao(m_ano, 8);
    AtualizaExtensao();
    cmbListaLancamento->setFocus();
}

// The first entry of the launch list, or no selection at all, passes 0 as the list key; later
// entries pass their own key.
void TfrmLancaCarnesPublico::montaFiliais()
{
    filiaisDaEmpresa(cmbListaLancamento->currentIndex() > 0 ? ui::CbbChaveEscolhida(cmbListaLancamento) : 0,
                     QStringLiteral("LancaCarnesMontaFiliais2025.1.SQL"));
}

void TfrmLancaCarnesPublico::atualizaContador()
{
    lblQtdAdicionados->setText(QStringLiteral("Qtd Adicionados: %1").arg(Lista->Quantidade()));
}

// Shows the message stored in the row's object; a row without one ignores the double click.
void TfrmLancaCarnesPublico::mostraMensagem(QTreeWidgetItem *item)
{
    const QString m = TListaDeArquivos::Objeto(item).Mensagem;
    if (!m.isEmpty())
        Local->MSG_OK(m);
}

// Checks in turn the text fields, the remittance number and the branch, and stops at the first
// refusal with the focus on the field at fault. Nothing reaches the list until all of them pass.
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
    // Without a current branch incluiLinha would store 0 as the branch key.
    if (cmbFiliais->currentIndex() < 0)
        return recusa(QStringLiteral("Escolha uma filial."), cmbFiliais);

    // These texts end up in column 4, from which Lancar gets the type back through
    // TipoDoPagamento, so a changed word must still be recognised there.
    static const QStringList pagamento = {QStringLiteral("Boleto"), QStringLiteral("Débito"), QStringLiteral("Recorrência"),
                                          QStringLiteral("Quitação")};
    incluiLinha(pagamento.value(rdgTipoPagamento->itemIndex()), AjustaOpcoesPublico);
}

// Reads the run's options once, then gives ExecutaLancamento a function that turns one row into a
// LinhaLancamentoPublico and launches it. Column numbers follow the headers set in montaLinhas.
void TfrmLancaCarnesPublico::Lancar()
{
    const int n = Lista->Quantidade();
    const TPainelDoLancamento painel{btnLancar, btnIncluir, cmbFiliais, LSV, PGBGeral, PGBArquivo, LblMsgGeral, LblMsgArquivo,
                                     Qt::UserRole + 2, -1, true, false};
    if (!IniciaLancamento(painel, n))
        return;

    OpcoesLancamentoPublico op;
    op.ordemPorVencimento = chbOrdemPorVencimento->isChecked();
    // Applied here as well as when editing ends, so the launch uses an adjusted value even if the
    // field was set from code.
    op.qtdPaginasGrafica = PaginasDaGraficaPublico(edtQtdPaginasGrafica->Valor());
    op.reajusteAniversario = chbReajusteAniversario->isChecked();
    op.mesAniversario = cmbMesAniversario->currentIndex();
    op.adesaoAniversario = DataDoLancamento(EdtDtAdesao->text());
    op.adesaoComoPagamento = chbAdesaoComoPagamento->isChecked();
    op.incluirFuncionario = chbLancaBoletoFuncionario->isChecked();
    op.incluirEnviarPorEmail = chbIncluirEnviarPorEmail->isChecked();
    // Year and remittance number come from the screen at launch time and hold for every row,
    // whatever they were when the row was included.
    op.nnAnoCompetencia = EdtNnAnoCompetencia->Valor();
    op.nnRemessa = EdtNnRemessa->Valor();
    op.hoje = Local->DataServidor().date();
    // A box that is checked but disabled does not count, so a mark alone is not enough without the
    // permission tested in FormShow.
    op.apenasSalvarSQL = chbSalvaQryHalt->isEnabled() && chbSalvaQryHalt->isChecked();
    // Checked again because the field may have changed since the lines were included. The run has
    // already been started by IniciaLancamento, so leaving here has to enable the button again.
    if (!CabeEmDoisDigitos(EdtNnRemessa->text())) {
        Local->MSG_OK(QStringLiteral("O Nº da Remessa deve ter no máximo 2 dígitos (até 99)."), true);
        btnLancar->setEnabled(true);
        return;
    }
    // Called for a row of the list with a callback for its progress. It returns the row's result,
    // or nullopt when only the SQL is wanted.
    ExecutaLancamento(painel, n, [&](QTreeWidgetItem *it, const std::function<void(int, int)> &progresso) -> std::optional<ResultadoDaLinha> {
        // Clears the icon a previous run may have left on the row.
        it->setIcon(0, QIcon());
        LinhaLancamentoPublico l;
        l.idFilial = TListaDeArquivos::Objeto(it).idFilial;
        l.RefPagaTexto = it->text(1);
        // The cell holds only month and year, so the first day is put in front: "08/2025" becomes
        // "01/08/2025" before it is read as a date.
        l.ReferenciaPaga = DataDoLancamento(QStringLiteral("01/") + it->text(1));
        l.Adesao = DataDoLancamento(it->text(2));
        // Turns the text back into the index of the collection group: "Com" is 0, "Sem" is 1, and
        // any other text, "Ambos" included, is 2.
        l.CobEmDomicilio = it->text(3) == QStringLiteral("Com") ? 0 : it->text(3) == QStringLiteral("Sem") ? 1 : 2;
        l.TipoPagamento = TipoDoPagamento(it->text(4));
        l.DataVencIni = DataDoLancamento(it->text(5));
        l.DataVencFim = DataDoLancamento(it->text(6));
        l.AbreviacaoFilial = it->text(7);
        l.Extensao = it->text(8);
        // Columns 10 and 12 hold the service keys and are read even while hidden; the names in 9
        // and 11 are only for display.
        l.Servicos = ChavesDaColuna(it->text(10));
        l.ServicosNaoLancar = ChavesDaColuna(it->text(12));
        // In this mode the row's invoices are only selected and LancaLinhaPublico is not called,
        // so the row has no result to report.
        if (op.apenasSalvarSQL) {
            SelecionaFaturasPublico(l, op);
            return std::nullopt;
        }
        return LancaLinhaPublico(l, op, nullptr, progresso);
    }, EncerraPrograma);
}
