/*
 * Runs the bulk launch of invoices from one form: the user narrows branches, services and
 * statuses, and the run works through the contracts selected. Company and regional ticks feed the
 * administrative branches, and these together with the saved list feed the branch list.
 * LancaFaturas copies the widgets into an OpcoesLancamento, checks it, builds the query, reads the
 * contracts and hands them to TExecucaoLancamento, whose callbacks update progress and the error
 * list. The run stays on the interface thread and pumps events, so the disabled button and
 * m_executando keep a second run from starting.
 */
#include "billing/lancamento/frmLancamentoGlobalPublico.h"
#include "billing/faturas/Faturas.h"
#include "billing/lancamento/LancamentoGlobal.h"
#include "billing/lancamento/ListasDaTela.h"
#include "billing/lancamento/ListasLancamento.h"
#include "billing/lancamento/TelaDeLancamento.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/ui/AreaRolavel.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"
#include "core/util/Dinheiro.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmLancamentoGlobalPublico);

using namespace billing;

namespace {

// Makes a flat, read-only list. The marcavel property just records the caller's intent on the
// widget; the check boxes themselves appear when a row receives a check state.
QTreeWidget *listaComColunas(QWidget *pai, const QStringList &colunas, bool marcavel)
{
    auto *l = new QTreeWidget(pai);
    l->setRootIsDecorated(false);
    l->setHeaderLabels(colunas);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setProperty("marcavel", marcavel);
    return l;
}

void marcaTodasAsLinhas(QTreeWidget *l, bool marcar)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        l->topLevelItem(i)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
}

// A change of state makes the list emit itemChanged per item. Callers whose list has a handler on
// that signal must block it first, or the handler runs once for each changed row.
void marcaTodosClb(QListWidget *l, bool marcar)
{
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
}

// Reads the ids from UserRole in column 0, so it depends on the code that fills a list storing
// them there. The result is empty when no row is ticked, and a row without a number there would
// yield 0.
QList<int> chavesMarcadas(const QTreeWidget *l)
{
    QList<int> out;
    for (QTreeWidgetItem *it : ui::MarcadosLsv(l))
        out << it->data(0, Qt::UserRole).toInt();
    return out;
}

QCheckBox *caixa(const QString &texto, bool marcada, QWidget *pai)
{
    auto *c = new QCheckBox(texto, pai);
    c->setChecked(marcada);
    return c;
}

// The mask stays part of text(): blanks are removed but slashes remain. An unfilled date therefore
// reads as two slashes, which Opcoes turns into an invalid QDate.
QLineEdit *campo(const QString &mascara, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setInputMask(mascara);
    return e;
}

// State and colour are set together because the style sheet fixes the background; enabling a
// widget directly would leave it grey.
void pintaHabilitado(QWidget *w, bool habilitado)
{
    w->setEnabled(habilitado);
    w->setStyleSheet(habilitado ? QStringLiteral("background-color: white;")
                                : QStringLiteral("background-color: lightgray;"));
}

} // namespace

// Creates the widgets group by group, then connects them, then tags those that need a right. The
// connections come last because a handler such as montaFiliais reads several combos and lists,
// which must exist by then. Setting the initial ticks earlier also means that no handler runs
// while the form is half built.
TfrmLancamentoGlobalPublico::TfrmLancamentoGlobalPublico(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmLancamentoGlobalPublico"));
    setWindowTitle(QStringLiteral("Lançamento Global de Faturas - Público"));
    FechaComEsc = true;
    AplicaMetadados(this);
    auto *grade = new QGridLayout(AreaRolavel(this));

    // Branches
    auto *gbFiliais = new QGroupBox(QStringLiteral("Filiais"), this);
    auto *gf = new QGridLayout(gbFiliais);
    gf->addWidget(new QLabel(QStringLiteral("Empresas:"), gbFiliais), 0, 0);
    cmbEmpresas = new QComboBox(gbFiliais);
    gf->addWidget(cmbEmpresas, 0, 1, 1, 3);
    gf->addWidget(new QLabel(QStringLiteral("Regional"), gbFiliais), 1, 0);
    clbRegional = new QListWidget(gbFiliais);
    gf->addWidget(clbRegional, 2, 0, 1, 2);
    chbMarcaDesmarcaTodosRegional = caixa(QStringLiteral("Marca/desmarca todos"), false, gbFiliais);
    gf->addWidget(chbMarcaDesmarcaTodosRegional, 3, 0, 1, 2);
    gf->addWidget(new QLabel(QStringLiteral("Filial Administrativa"), gbFiliais), 1, 2);
    clbFilialAdministrativa = new QListWidget(gbFiliais);
    gf->addWidget(clbFilialAdministrativa, 2, 2, 1, 2);
    chbMarcaDesmarcaTodosFilialAdm = caixa(QStringLiteral("Marca/desmarca todos"), false, gbFiliais);
    gf->addWidget(chbMarcaDesmarcaTodosFilialAdm, 3, 2, 1, 2);
    // The saved lists' box takes the group's whole width, so that a list's name shows whole.
    gf->addWidget(new QLabel(QStringLiteral("Filtro Lista Lançamento Filial"), gbFiliais), 4, 0, 1, 4);
    cmbListaLancamento = new QComboBox(gbFiliais);
    gf->addWidget(cmbListaLancamento, 5, 0, 1, 4);
    LsvFiliais = listaComColunas(gbFiliais, {QStringLiteral("Nome"), QStringLiteral("Estado")}, true);
    gf->addWidget(LsvFiliais, 6, 0, 1, 4);
    lblQtdFiliais = new QLabel(QStringLiteral("Qtd Filiais: 0"), gbFiliais);
    gf->addWidget(lblQtdFiliais, 7, 0);
    chbFiliais = caixa(QStringLiteral("Marcar todas/nenhuma"), false, gbFiliais);
    gf->addWidget(chbFiliais, 7, 1);
    chbFilialDesativada = caixa(QStringLiteral("Incluir Desativadas"), false, gbFiliais);
    gf->addWidget(chbFilialDesativada, 7, 2);
    btnSalvarListaFiliais = new QPushButton(QStringLiteral("&Salvar Lista de Filiais"), gbFiliais);
    btnDesativarListaFiliais = new QPushButton(QStringLiteral("&Desativar Lista de Filiais"), gbFiliais);
    gf->addWidget(btnSalvarListaFiliais, 8, 0, 1, 2);
    gf->addWidget(btnDesativarListaFiliais, 8, 2, 1, 2);
    grade->addWidget(gbFiliais, 0, 0, 2, 1);

    // Services and standings
    auto *gbServicos = new QGroupBox(QStringLiteral("Serviços e Status"), this);
    auto *gs = new QGridLayout(gbServicos);
    const QStringList colunasServico{QStringLiteral("Descrição"), QStringLiteral("Vl. Atual"), QStringLiteral("Vl. Novo"),
                                     QStringLiteral("Ativo")};
    gs->addWidget(new QLabel(QStringLiteral("Vevev de Serviços:"), gbServicos), 0, 0);
    cmbVevevServico = new QComboBox(gbServicos);
    gs->addWidget(cmbVevevServico, 0, 1);
    gs->addWidget(new QLabel(QStringLiteral("*Serviços:"), gbServicos), 1, 0);
    LsvServicos = listaComColunas(gbServicos, colunasServico, true);
    gs->addWidget(LsvServicos, 2, 0, 1, 2);
    lblQtdServicos = new QLabel(gbServicos);
    ChbTodosNenhum = caixa(QStringLiteral("Marcar todos/nenhum"), false, gbServicos);
    gs->addWidget(lblQtdServicos, 3, 0);
    gs->addWidget(ChbTodosNenhum, 3, 1);
    gs->addWidget(new QLabel(QStringLiteral("Vevev de Serviços (Para não lançar):"), gbServicos), 4, 0);
    cmbVevevServicoNaoLancar = new QComboBox(gbServicos);
    gs->addWidget(cmbVevevServicoNaoLancar, 4, 1);
    gs->addWidget(new QLabel(QStringLiteral("*Serviços para não lançar:"), gbServicos), 5, 0);
    LsvServicosNaoLancar = listaComColunas(gbServicos, colunasServico, true);
    gs->addWidget(LsvServicosNaoLancar, 6, 0, 1, 2);
    lblQtdServicosNaoLancar = new QLabel(gbServicos);
    ChbTodosNenhumServicosNaoLancar = caixa(QStringLiteral("Marcar todos/nenhum"), false, gbServicos);
    gs->addWidget(lblQtdServicosNaoLancar, 7, 0);
    gs->addWidget(ChbTodosNenhumServicosNaoLancar, 7, 1);
    gs->addWidget(new QLabel(QStringLiteral("Status Adimplência:"), gbServicos), 8, 0);
    CLBStatus = new QListWidget(gbServicos);
    gs->addWidget(CLBStatus, 9, 0, 1, 2);
    chbTodosNenhumStatus = caixa(QStringLiteral("Marcar todos/nenhum"), false, gbServicos);
    gs->addWidget(chbTodosNenhumStatus, 10, 0, 1, 2);
    grade->addWidget(gbServicos, 0, 1, 2, 1);

    // Filters, period and options
    auto *gbOpcoes = new QGroupBox(QStringLiteral("Opções"), this);
    auto *go = new QGridLayout(gbOpcoes);
    // Next free row of the options grid; the last widget on a row carries the r++.
    int r = 0;
    chbFiltrarPorContrato = caixa(QStringLiteral("Filtrar Por Contrato"), false, gbOpcoes);
    go->addWidget(chbFiltrarPorContrato, r, 0);
    go->addWidget(new QLabel(QStringLiteral("Do Contato:"), gbOpcoes), r, 1);
    EdtDoContrato = new QLineEdit(gbOpcoes);
    go->addWidget(EdtDoContrato, r++, 2);
    chbFiltrarPorAdesao = caixa(QStringLiteral("Filtrar por Data de Adesão"), false, gbOpcoes);
    go->addWidget(chbFiltrarPorAdesao, r, 0);
    go->addWidget(new QLabel(QStringLiteral("Do dia:"), gbOpcoes), r, 1);
    edtDtAdesaoDe = campo(QStringLiteral("99/99/9999;_"), gbOpcoes);
    go->addWidget(edtDtAdesaoDe, r++, 2);
    go->addWidget(new QLabel(QStringLiteral("Até o dia:"), gbOpcoes), r, 1);
    edtDtAdesaoAte = campo(QStringLiteral("99/99/9999;_"), gbOpcoes);
    go->addWidget(edtDtAdesaoAte, r++, 2);
    chbAdesaoComoPagamento = caixa(QStringLiteral("Dt. Adesão como \"Vencimento Pago\""), true, gbOpcoes);
    go->addWidget(chbAdesaoComoPagamento, r, 0);
    lblRefPaga = new QLabel(QStringLiteral("Vencimento pago:"), gbOpcoes);
    go->addWidget(lblRefPaga, r, 1);
    edtRefPaga = campo(QStringLiteral("99/9999;_"), gbOpcoes);
    go->addWidget(edtRefPaga, r++, 2);
    go->addWidget(new QLabel(QStringLiteral("Cobrança em domicílio:"), gbOpcoes), r, 0);
    cmbCobrancaDomicilio = new QComboBox(gbOpcoes);
    // Opcoes casts the index of this combo straight to CobrancaDomicilio, so the order of the
    // entries must stay equal to the order of that enum.
    cmbCobrancaDomicilio->addItems({QStringLiteral("-- SEM FILTRO --"), QStringLiteral("SEM COBRANÇA"),
                                    QStringLiteral("COM COBRANÇA")});
    go->addWidget(cmbCobrancaDomicilio, r++, 1, 1, 2);
    chbReajusteAniversario = caixa(QStringLiteral("REAJUSTE - ANIVERSÁRIO"), false, gbOpcoes);
    go->addWidget(chbReajusteAniversario, r, 0);
    go->addWidget(new QLabel(QStringLiteral("Mês aniversário - Contrato:"), gbOpcoes), r, 1);
    cmbMesAniversario = new QComboBox(gbOpcoes);
    // The index is handed on as the month: 0 is the prompt, 1 is JANEIRO and 12 is DEZEMBRO.
    // Reordering the entries would launch for the wrong month.
    cmbMesAniversario->addItems({QStringLiteral("--SELECIONE O MÊS--"), QStringLiteral("JANEIRO"),
                                 QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"), QStringLiteral("ABRIL"),
                                 QStringLiteral("MAIO"), QStringLiteral("JUNHO"), QStringLiteral("JULHO"),
                                 QStringLiteral("AGOSTO"), QStringLiteral("SETEMBRO"), QStringLiteral("OUTUBRO"),
                                 QStringLiteral("NOVEMBRO"), QStringLiteral("DEZEMBRO")});
    go->addWidget(cmbMesAniversario, r++, 2);
    chbNaoRelancarBoletos = caixa(QStringLiteral("Não relançar Boletos na alteração de faturas"), true, gbOpcoes);
    chbLancarBoletosContratosQueNaoGeram = caixa(QStringLiteral("Lançar boletos para contratos que não geram Boletos"), true, gbOpcoes);
    chbLancaBoletoFuncionario = caixa(QStringLiteral("Lançar boletos para Tipo Funcionário"), false, gbOpcoes);
    chbNaoLancarPessoaJuridica = caixa(QStringLiteral("Não lançar faturas de Pessoa Jurídica"), true, gbOpcoes);
    chbNaoLancarLancamentoCompetencia = caixa(QStringLiteral("Não lançar serviços geração de fatura por competência"), true, gbOpcoes);
    for (QCheckBox *c : {chbNaoRelancarBoletos, chbLancarBoletosContratosQueNaoGeram, chbLancaBoletoFuncionario,
                         chbNaoLancarPessoaJuridica, chbNaoLancarLancamentoCompetencia})
        go->addWidget(c, r++, 0, 1, 3);
    go->addWidget(new QLabel(QStringLiteral("Banco padrão do Boleto:"), gbOpcoes), r, 0);
    cmbBanco = new QComboBox(gbOpcoes);
    go->addWidget(cmbBanco, r++, 1, 1, 2);
    chbBancoPadrao = caixa(QStringLiteral("Banco deve ser o padrão"), false, gbOpcoes);
    chbNaoRelancarFatura = caixa(QStringLiteral("Não relançar fatura - Apenas boleto"), false, gbOpcoes);
    go->addWidget(chbBancoPadrao, r, 0);
    go->addWidget(chbNaoRelancarFatura, r++, 1, 1, 2);
    go->addWidget(new QLabel(QStringLiteral("Período de meses à lançar"), gbOpcoes), r++, 0);
    go->addWidget(new QLabel(QStringLiteral("Do mês:"), gbOpcoes), r, 0);
    edtCdRefIni = campo(QStringLiteral("99/9999;_"), gbOpcoes);
    go->addWidget(edtCdRefIni, r, 1);
    go->addWidget(new QLabel(QStringLiteral("Até o mês:"), gbOpcoes), r + 1, 0);
    edtCdRefFim = campo(QStringLiteral("99/9999;_"), gbOpcoes);
    go->addWidget(edtCdRefFim, r + 1, 1);
    // The two period fields used r and r + 1 without advancing, so both rows are skipped here.
    r += 2;
    chbContratosSemFaturas = caixa(QStringLiteral("Contratos sem faturas neste período"), true, gbOpcoes);
    chbAposUltimaPaga = caixa(QStringLiteral("Após a última Fatura paga"), true, gbOpcoes);
    chbLancarValorNovo = caixa(QStringLiteral("Lançar faturas com o VALOR NOVO do serviço"), true, gbOpcoes);
    chbAtualizacaoMaio = caixa(QStringLiteral("Atualização anual de MAIO"), false, gbOpcoes);
    chbHackAdesao = caixa(QStringLiteral("Hack data de adesão"), false, gbOpcoes);
    for (QCheckBox *c : {chbContratosSemFaturas, chbAposUltimaPaga, chbLancarValorNovo, chbAtualizacaoMaio, chbHackAdesao})
        go->addWidget(c, r++, 0, 1, 3);
    auto *gbModo = new QGroupBox(QStringLiteral("Débito ou Recorrência"), gbOpcoes);
    auto *gm = new QVBoxLayout(gbModo);
    chbLancarApenasRecorrencias = caixa(QStringLiteral("Lançar apenas contratos com Recorrência*"), false, gbModo);
    chbLancarApenasDebitos = caixa(QStringLiteral("Lançar apenas contratos com Débito Automático*"), false, gbModo);
    gm->addWidget(chbLancarApenasRecorrencias);
    gm->addWidget(chbLancarApenasDebitos);
    go->addWidget(gbModo, r++, 0, 1, 3);
    auto *gbDiag = new QGroupBox(QStringLiteral("Diagnóstico"), gbOpcoes);
    auto *gd = new QGridLayout(gbDiag);
    chbSalvaSqlDisco = caixa(QStringLiteral("SaveToFile"), false, gbDiag);
    chbSalvaQryHalt = caixa(QStringLiteral("SaveToFile e SAIR"), false, gbDiag);
    chbApenasTabelaTemp = caixa(QStringLiteral("Apenas na tabela TEMP"), false, gbDiag);
    chbApenasRefTabelaTemp = caixa(QStringLiteral("Apenas sem a REF TEMP"), false, gbDiag);
    edtNmLoginSeguranca = new QLineEdit(gbDiag);
    // The name built by loginPadrao needs 19 characters besides the login, so a login of up to 31
    // characters fits whole. QLineEdit cuts a longer text at the limit.
    edtNmLoginSeguranca->setMaxLength(50);
    gd->addWidget(chbSalvaSqlDisco, 0, 0);
    gd->addWidget(chbSalvaQryHalt, 0, 1);
    gd->addWidget(new QLabel(QStringLiteral("Login Segurança"), gbDiag), 1, 0);
    gd->addWidget(edtNmLoginSeguranca, 1, 1);
    gd->addWidget(chbApenasTabelaTemp, 2, 0);
    gd->addWidget(chbApenasRefTabelaTemp, 2, 1);
    go->addWidget(gbDiag, r++, 0, 1, 3);
    BtnLancarFaturas = new QPushButton(QStringLiteral("&Lançar Faturas (F12)"), gbOpcoes);
    go->addWidget(BtnLancarFaturas, r++, 0, 1, 3);
    grade->addWidget(gbOpcoes, 0, 2, 2, 1);

    // Progress, estimates and errors
    auto *gbProgresso = new QGroupBox(QStringLiteral("Progresso"), this);
    auto *gp = new QGridLayout(gbProgresso);
    gp->addWidget(new QLabel(QStringLiteral("Processo Filial:"), gbProgresso), 0, 0);
    LblProcessoFilial = new QLabel(gbProgresso);
    gp->addWidget(LblProcessoFilial, 0, 1, 1, 3);
    PGBFilial = new QProgressBar(gbProgresso);
    gp->addWidget(PGBFilial, 1, 0, 1, 4);
    gp->addWidget(new QLabel(QStringLiteral("Processo Geral:"), gbProgresso), 2, 0);
    lblProcessoGeral = new QLabel(gbProgresso);
    gp->addWidget(lblProcessoGeral, 2, 1, 1, 3);
    PGBGeral = new QProgressBar(gbProgresso);
    gp->addWidget(PGBGeral, 3, 0, 1, 4);
    lblIdFilial = new QLabel(gbProgresso);
    lblIdContrato = new QLabel(gbProgresso);
    gp->addWidget(lblIdFilial, 4, 0, 1, 2);
    gp->addWidget(lblIdContrato, 4, 2, 1, 2);
    const QStringList estimativas{QStringLiteral("Tempo Partida:"), QStringLiteral("Tempo Final Previsto:"),
                                  QStringLiteral("Tempo Decorrido:"), QStringLiteral("Tempo Previsto:"),
                                  QStringLiteral("Fatura/Contrato por Segundo:"), QStringLiteral("Fatura/Contrato por Minuto:"),
                                  QStringLiteral("Fatura/Contrato por Hora:"), QStringLiteral("Tempo Restante:")};
    // Runs parallel to estimativas: entry i here is the member that receives the value label for
    // caption i, so both lists must change together. Addresses are stored because the labels do
    // not exist yet and the loop creates them.
    QLabel **valores[] = {&lblTempoPartida, &lblTempoFinalPrevisto, &lblTempoDecorrido, &lblTempoPrevisto,
                          &lblPorSegundo,   &lblPorMinuto,          &lblPorHora,        &lblTempoRestante};
    // Places two caption and value pairs on a row. For i = 5 the caption goes to row 7, column 2,
    // and lblPorMinuto to column 3; the eight pairs fill rows 5 to 8, which is why the error list
    // sits on row 9.
    for (int i = 0; i < estimativas.size(); ++i) {
        gp->addWidget(new QLabel(estimativas[i], gbProgresso), 5 + i / 2, (i % 2) * 2);
        *valores[i] = new QLabel(gbProgresso);
        gp->addWidget(*valores[i], 5 + i / 2, (i % 2) * 2 + 1);
    }
    LsvLog = listaComColunas(gbProgresso,
                             {QStringLiteral("Contrato"), QStringLiteral("Filial"), QStringLiteral("Mensagem / ERRO"),
                              QStringLiteral("Exception"), QStringLiteral("Horário do Erro"), QStringLiteral("Contador"),
                              QStringLiteral("Núm. Registro")},
                             false);
    gp->addWidget(LsvLog, 9, 0, 1, 4);
    btnCopiarErros = new QPushButton(QStringLiteral("&Copiar lista de erros"), gbProgresso);
    // Hidden while there is nothing to copy; adicionaErro shows it with the first error.
    btnCopiarErros->setVisible(false);
    gp->addWidget(btnCopiarErros, 10, 0, 1, 4);
    grade->addWidget(gbProgresso, 2, 0, 1, 3);

    // Folder for the SQL text and the error log of a run. Qt returns an empty string when it can't
    // determine a documents folder, and the home folder then takes its place.
    PastaLog = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (PastaLog.isEmpty())
        PastaLog = QDir::homePath();
    // Returns false when the user cancels, and nome is then empty. Callers must test the result
    // and not the text, because an empty name can also be confirmed with OK.
    PedeNomeLista = [this](QString &nome) {
        bool ok = false;
        nome = QInputDialog::getText(this, QStringLiteral("Lista de Filiais"), QStringLiteral("Informe o nome para a lista:"),
                                     QLineEdit::Normal, QString(), &ok);
        return ok;
    };

    // Reloading and option interplay.
    connect(cmbEmpresas, &QComboBox::currentIndexChanged, this, [this] { montaFiliaisAdm(); montaFiliais(); });
    // The administrative branches are refilled first because montaFiliais reads the ticks in that
    // list. The reverse order would filter the branches by a list that is about to be replaced.
    connect(clbRegional, &QListWidget::itemChanged, this, [this] { montaFiliaisAdm(); montaFiliais(); });
    connect(chbMarcaDesmarcaTodosRegional, &QCheckBox::clicked, this, [this](bool m) {
        // Without the blocker, ticking ten regionals would reload both lists ten times through the
        // handler above; this way they reload once, after the last tick. The view still repaints,
        // since the signals of its model are not blocked.
        QSignalBlocker b(clbRegional);
        marcaTodosClb(clbRegional, m);
        montaFiliaisAdm();
        montaFiliais();
    });
    connect(clbFilialAdministrativa, &QListWidget::itemChanged, this, [this] { montaFiliais(); });
    connect(chbMarcaDesmarcaTodosFilialAdm, &QCheckBox::clicked, this, [this](bool m) {
        // Same reason as for the regionals: one reload of the branches at the end in place of one
        // per changed row.
        QSignalBlocker b(clbFilialAdministrativa);
        marcaTodosClb(clbFilialAdministrativa, m);
        montaFiliais();
    });
    connect(cmbListaLancamento, &QComboBox::currentIndexChanged, this, [this] { montaFiliais(); });
    connect(chbFilialDesativada, &QCheckBox::clicked, this, [this] { montaFiliais(); });
    connect(chbFiliais, &QCheckBox::clicked, this, [this](bool m) { marcaTodasAsLinhas(LsvFiliais, m); });
    connect(cmbVevevServico, &QComboBox::currentIndexChanged, this,
            [this] { MontaLsvServicos(LsvServicos, cmbVevevServico, ChbTodosNenhum, lblQtdServicos, true); });
    // The services to leave out have a group combo of their own, so changing this group keeps the
    // ticks in the list of services to launch.
    connect(cmbVevevServicoNaoLancar, &QComboBox::currentIndexChanged, this, [this] {
        MontaLsvServicos(LsvServicosNaoLancar, cmbVevevServicoNaoLancar, ChbTodosNenhumServicosNaoLancar,
                      lblQtdServicosNaoLancar, false);
    });
    connect(ChbTodosNenhum, &QCheckBox::clicked, this, [this](bool m) { marcaTodasAsLinhas(LsvServicos, m); });
    connect(ChbTodosNenhumServicosNaoLancar, &QCheckBox::clicked, this,
            [this](bool m) { marcaTodasAsLinhas(LsvServicosNaoLancar, m); });
    // No blocker is needed here, because ticking a status has no handler that reloads anything.
    connect(chbTodosNenhumStatus, &QCheckBox::clicked, this, [this](bool m) { marcaTodosClb(CLBStatus, m); });
    connect(chbAtualizacaoMaio, &QCheckBox::clicked, this, [this] { atualizaAtualizacaoMaio(); });
    // Clears the debit mode so that the two don't stay ticked together. It also clears the filter
    // for contracts without invoices in the period: the notice expects the invoices to be launched
    // already, and that filter would pass over such contracts. setChecked emits no clicked signal,
    // so the other handler does not run in turn.
    connect(chbLancarApenasRecorrencias, &QCheckBox::clicked, this, [this](bool m) {
        if (!m)
            return;
        chbLancarApenasDebitos->setChecked(false);
        chbContratosSemFaturas->setChecked(false);
        Local->MSG_OK(QStringLiteral("Antes de continuar, certifique-se que o lançamento global das faturas já foi feito!"));
    });
    // Mirror of the handler above, with the same two boxes to clear and the same notice.
    connect(chbLancarApenasDebitos, &QCheckBox::clicked, this, [this](bool m) {
        if (!m)
            return;
        chbLancarApenasRecorrencias->setChecked(false);
        chbContratosSemFaturas->setChecked(false);
        Local->MSG_OK(QStringLiteral("Antes de continuar, certifique-se que o lançamento global das faturas já foi feito!"));
    });
    // Uses clicked, so a tick changed by code does not get here; atualizaAtualizacaoMaio therefore
    // calls atualizaHabilitados itself.
    for (QCheckBox *c : {chbReajusteAniversario, chbFiltrarPorContrato, chbFiltrarPorAdesao, chbContratosSemFaturas,
                         chbAdesaoComoPagamento})
        connect(c, &QCheckBox::clicked, this, [this] { atualizaHabilitados(); });
    connect(chbHackAdesao, &QCheckBox::clicked, this, [] {
        Local->MSG_OK(QStringLiteral("ATENÇÃO!\n\nSe não souber para que serve esta opção, não marque!"));
    });
    // The combo goes back to its first entry on ticking and on unticking, so a bank chosen earlier
    // is not restored and has to be picked again.
    connect(chbBancoPadrao, &QCheckBox::clicked, this, [this](bool m) {
        cmbBanco->setEnabled(!m);
        cmbBanco->setCurrentIndex(0);
    });
    connect(btnSalvarListaFiliais, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { SalvaListaFiliais(); }); });
    connect(btnDesativarListaFiliais, &QPushButton::clicked, this,
            [this] { ExecutaAcao([this] { DesativaListaFiliais(); }); });
    connect(btnCopiarErros, &QPushButton::clicked, this, [this] { CopiaErros(); });
    connect(BtnLancarFaturas, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { LancaFaturas(); }); });
    // Names the checks put the focus on; the diagnosis controls carry their rights.
    LsvFiliais->setObjectName(QStringLiteral("LsvFiliais"));
    edtCdRefIni->setObjectName(QStringLiteral("edtCdRefIni"));
    edtCdRefFim->setObjectName(QStringLiteral("edtCdRefFim"));
    cmbBanco->setObjectName(QStringLiteral("cmbBanco"));
    cmbMesAniversario->setObjectName(QStringLiteral("cmbMesAniversario"));
    EdtDoContrato->setObjectName(QStringLiteral("EdtDoContrato"));
    // FormShow enables this same group of controls by the same permission. A control added to one
    // list belongs in the other too, or its tag and its state would disagree.
    for (QWidget *w : std::initializer_list<QWidget *>{chbSalvaSqlDisco, edtNmLoginSeguranca, chbApenasTabelaTemp,
                                                       chbApenasRefTabelaTemp, chbNaoRelancarFatura})
        SetTag(w, kOpLoginSegurancaLancamento);
    SetTag(chbSalvaQryHalt, kOpEncerrarPeloLancamento);
    // The connections have not fired yet, so the first state of the fields is set by hand.
    atualizaHabilitados();
}

// Joins LGP_, the login, a dash and a stamp with date, hour and minute. Two runs by one login
// within the same minute therefore get the same name.
QString TfrmLancamentoGlobalPublico::loginPadrao() const
{
    return QStringLiteral("LGP_") + Local->nmLogin + QLatin1Char('-')
           + Local->DataServidor().toString(QStringLiteral("yyyyMMdd-HH:mm"));
}

// Prepares the form for use: rights first, then the lists, then the dates. What was typed or
// ticked in the reloaded parts during an earlier showing is replaced.
void TfrmLancamentoGlobalPublico::FormShow()
{
    TfrmSimples::FormShow();
    // One permission rules five controls. LancaFaturas later looks at whether edtNmLoginSeguranca
    // is enabled to decide if the typed run name counts, so this state matters beyond the display.
    const bool ti = Local->TemPermissao(kOpLoginSegurancaLancamento);
    for (QWidget *w : std::initializer_list<QWidget *>{chbSalvaSqlDisco, edtNmLoginSeguranca, chbApenasTabelaTemp,
                                                       chbApenasRefTabelaTemp, chbNaoRelancarFatura})
        w->setEnabled(ti);
    chbSalvaQryHalt->setEnabled(Local->TemPermissao(kOpEncerrarPeloLancamento));
    for (QLabel *l : {LblProcessoFilial, lblProcessoGeral, lblIdFilial, lblIdContrato, lblTempoPartida,
                      lblTempoFinalPrevisto, lblTempoDecorrido, lblTempoPrevisto, lblPorSegundo, lblPorMinuto,
                      lblPorHora, lblTempoRestante})
        l->clear();
    edtNmLoginSeguranca->setText(loginPadrao());
    montaListas();
    // Stored because atualizaAtualizacaoMaio and the check for the usual period use it later. With
    // 2030 the form opens on 01/2031 to 12/2031, with 09/2030 as the paid reference.
    AnoAtual = Local->DataServidor().date().year();
    edtCdRefIni->setText(QStringLiteral("01/%1").arg(AnoAtual + 1));
    edtCdRefFim->setText(QStringLiteral("12/%1").arg(AnoAtual + 1));
    edtDtAdesaoDe->setText(QStringLiteral("19/03/1989"));
    edtDtAdesaoAte->setText(QStringLiteral("31/10/%1").arg(AnoAtual));
    edtRefPaga->setText(QStringLiteral("09/%1").arg(AnoAtual));
    // Assigning texts does not touch the enabled state, so the fields are brought in line with the
    // ticks once more.
    atualizaHabilitados();
    cmbListaLancamento->setFocus();
}

void TfrmLancamentoGlobalPublico::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    // F12 starts a run as the button does; during a run the button is disabled and so is the key.
    if (Key == Qt::Key_F12) {
        // Key is a reference, so the zero reaches the caller. F12 is consumed even when no run can
        // start.
        Key = 0;
        // Going through click() makes the key take the same route as the mouse, including the
        // ExecutaAcao wrapper around LancaFaturas.
        if (BtnLancarFaturas->isEnabled() && !m_executando)
            BtnLancarFaturas->click();
    }
}

// The order follows the dependencies. Saved lists, companies and regionals come first because
// montaFiliaisAdm and montaFiliais read their selection, the administrative branches come before
// the branches they filter, and the group combos come before the service lists built from them.
void TfrmLancamentoGlobalPublico::montaListas()
{
    montaListasSalvas(0);
    MontaCbbEmpresasComFilial(cmbEmpresas);
    MontaClbRegionais(clbRegional);
    montaFiliaisAdm();
    montaFiliais();
    montaStatus();
    MontaCbbGruposDeServico(cmbVevevServico);
    MontaCbbGruposDeServico(cmbVevevServicoNaoLancar);
    MontaLsvServicos(LsvServicos, cmbVevevServico, ChbTodosNenhum, lblQtdServicos, true);
    MontaLsvServicos(LsvServicosNaoLancar, cmbVevevServicoNaoLancar, ChbTodosNenhumServicosNaoLancar,
                  lblQtdServicosNaoLancar, false);
    MontaCbbBancosDeRemessa(cmbBanco);
}

// selecionar is the id of the list to leave chosen; callers pass 0 for no list, or the new id
// right after saving one.
void TfrmLancamentoGlobalPublico::montaListasSalvas(int selecionar)
{
    MontaCbbListasLancamento(cmbListaLancamento, selecionar);
}

// Refills the administrative branches from the ticked regionals and the chosen company. Since
// montaFiliais filters by this list, callers follow up with it.
void TfrmLancamentoGlobalPublico::montaFiliaisAdm()
{
    MontaClbFiliaisAdm(clbFilialAdministrativa, ui::MarcadosClb(clbRegional), ui::CbbChaveEscolhida(cmbEmpresas));
}

// Builds the branch query from the current choices. The conditions are joined with and, so each
// choice can just narrow the result. The rows are rebuilt, which means that ticks made by hand are
// not carried over.
void TfrmLancamentoGlobalPublico::montaFiliais()
{
    db::Query q;
    QString sql = QStringLiteral("select F.idFilial, F.nmFilial, E.sgEstado from tbgFilial F"
                                 "  left join vwEndereco E on E.idLogradouro = F.idLogradouro"
                                 " where F.idRamoDeAtividade = 1");
    // Unlike the other conditions, this one is lifted by ticking: the box lets deactivated
    // branches in.
    if (!chbFilialDesativada->isChecked())
        sql += QStringLiteral(" and not F.flDesativada");
    // Keys of zero or less stand for no choice. The condition and its bind are added together so
    // that SQL and parameters keep matching.
    if (ui::CbbChaveEscolhida(cmbEmpresas) > 0) {
        sql += QStringLiteral(" and F.idEmpresa = :emp");
        q.bind(QStringLiteral("emp"), ui::CbbChaveEscolhida(cmbEmpresas));
    }
    // The filter receives q as well as the column, because its keys belong to the same query that
    // will run the returned text. The prefixes reg and adm keep the parameters of the two filters
    // apart.
    sql += billing::FiltraPorChaves(q, QStringLiteral("F.idRegional"), QStringLiteral("reg"), ui::MarcadosClb(clbRegional));
    sql += billing::FiltraPorChaves(q, QStringLiteral("F.idFilialAdministrativa"), QStringLiteral("adm"),
                                    ui::MarcadosClb(clbFilialAdministrativa));
    // The saved list is one more condition and does not override the others. A branch that was
    // deactivated after the list was saved stays out unless chbFilialDesativada is ticked.
    if (ui::CbbChaveEscolhida(cmbListaLancamento) > 0) {
        sql += QStringLiteral(" and F.idFilial in (select LF.idFilial from tbgListaLancamentoFilial LF"
                              " where LF.idListaLancamento = :lista)");
        q.bind(QStringLiteral("lista"), ui::CbbChaveEscolhida(cmbListaLancamento));
    }
    q.setSQL(sql + QStringLiteral(" order by F.nmFilial, E.sgEstado"));
    q.open();
    if (Local)
        Local->SalvaTextoSQL(&q, QStringLiteral("MontaFiliais_Publico.SQL"));
    MontaLsvFiliais(LsvFiliais, lblQtdFiliais, q);
}

// Reloads the statuses and sets their default ticks for the current mode. Ticks the user changed
// are lost, which is why it runs when the form is shown and when the May option changes, and not
// on other changes.
void TfrmLancamentoGlobalPublico::montaStatus()
{
    db::Query q;
    q.setSQL(QStringLiteral("select idStatusAdimplencia, nmStatusAdimplencia from comStatusAdimplencia"
                            " order by nmStatusAdimplencia"));
    ui::MontaClb(QStringLiteral("idStatusAdimplencia"), QStringLiteral("nmStatusAdimplencia"), CLBStatus, &q, true, true);
    const bool maio = chbAtualizacaoMaio->isChecked();
    for (int i = 0; i < CLBStatus->count(); ++i) {
        const int id = CLBStatus->item(i)->data(Qt::UserRole).toInt();
        // Decides the default by id. Out of 1, 2, 3, 21 and 22, the normal mode ticks 1, 2 and 21,
        // and the May mode ticks 1, 2, 3 and 21. The loop visits the whole list, so it settles the
        // state whatever MontaClb left there.
        const bool marcado = maio ? id != 22 : (id == 21 || id < 3);
        CLBStatus->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    }
}

// Moves the form between the normal mode and the yearly May update. Both directions write the full
// set of values, so edits the user made to these fields and boxes are replaced.
void TfrmLancamentoGlobalPublico::atualizaAtualizacaoMaio()
{
    const bool maio = chbAtualizacaoMaio->isChecked();
    montaStatus();
    lblRefPaga->setText(maio ? QStringLiteral("Ano atualização:") : QStringLiteral("Vencimento pago:"));
    // The mask has to change before the text, because setText fits the text to the mask in force.
    // The year 2029 under the old month mask would come out as 20/29.
    edtRefPaga->setInputMask(maio ? QStringLiteral("9999;_") : QStringLiteral("99/9999;_"));
    // The field holds a bare year in May mode and MM/yyyy otherwise. With AnoAtual 2030 that is
    // 2029 or 09/2030, and LancaFaturas validates the two forms differently.
    edtRefPaga->setText(maio ? QString::number(AnoAtual - 1) : QStringLiteral("09/%1").arg(AnoAtual));
    // Locks the year in May mode, since the period below is computed from AnoAtual and would not
    // follow an edit here. atualizaHabilitados leaves this field alone, so its later call does not
    // undo the lock.
    pintaHabilitado(edtRefPaga, !maio);
    for (QCheckBox *c : {chbContratosSemFaturas, chbLancarBoletosContratosQueNaoGeram, chbLancaBoletoFuncionario})
        c->setChecked(!maio);
    // For AnoAtual 2030 the period is 01/2029 to 12/2029 in May mode and 01/2031 to 12/2031
    // otherwise.
    const int anoPeriodo = maio ? AnoAtual - 1 : AnoAtual + 1;
    edtCdRefIni->setText(QStringLiteral("01/%1").arg(anoPeriodo));
    edtCdRefFim->setText(QStringLiteral("12/%1").arg(anoPeriodo));
    edtDtAdesaoDe->setText(QStringLiteral("19/03/1989"));
    edtDtAdesaoAte->setText(maio ? QStringLiteral("31/12/%1").arg(AnoAtual) : QStringLiteral("31/10/%1").arg(AnoAtual));
    atualizaHabilitados();
}

// Derives the open fields from the ticks and keeps no state, so repeated calls do no harm. The
// texts stay in greyed fields and come back into use when the option is ticked again.
void TfrmLancamentoGlobalPublico::atualizaHabilitados()
{
    // With the anniversary option the month combo takes the place of the period, so one side is
    // open while the other is grey.
    const bool aniversario = chbReajusteAniversario->isChecked();
    pintaHabilitado(edtCdRefIni, !aniversario);
    pintaHabilitado(edtCdRefFim, !aniversario);
    pintaHabilitado(cmbMesAniversario, aniversario);
    pintaHabilitado(EdtDoContrato, chbFiltrarPorContrato->isChecked());
    pintaHabilitado(edtDtAdesaoDe, chbFiltrarPorAdesao->isChecked());
    pintaHabilitado(edtDtAdesaoAte, chbFiltrarPorAdesao->isChecked());
}

// Copies the form into plain values and changes nothing. LancaFaturas takes this copy once at the
// start, so clicks that get through while the run pumps events can't alter the options halfway.
OpcoesLancamento TfrmLancamentoGlobalPublico::Opcoes() const
{
    OpcoesLancamento o;
    o.Filiais = chavesMarcadas(LsvFiliais);
    o.Servicos = chavesMarcadas(LsvServicos);
    o.ServicosNaoLancar = chavesMarcadas(LsvServicosNaoLancar);
    o.Status = ui::MarcadosClb(CLBStatus);
    o.RefIni = edtCdRefIni->text();
    o.RefFim = edtCdRefFim->text();
    o.RefPaga = edtRefPaga->text();
    o.AtualizacaoMaio = chbAtualizacaoMaio->isChecked();
    o.ContratosSemFaturas = chbContratosSemFaturas->isChecked();
    o.AdesaoComoPagamento = chbAdesaoComoPagamento->isChecked();
    o.FiltrarPorContrato = chbFiltrarPorContrato->isChecked();
    o.cdContrato = EdtDoContrato->text();
    o.FiltrarPorAdesao = chbFiltrarPorAdesao->isChecked();
    // An incomplete or impossible date becomes an invalid QDate without an error, so whoever uses
    // the range has to test it. The value is filled in even when the filter is off;
    // FiltrarPorAdesao tells if it counts.
    o.AdesaoDe = QDate::fromString(edtDtAdesaoDe->text(), QStringLiteral("dd/MM/yyyy"));
    o.AdesaoAte = QDate::fromString(edtDtAdesaoAte->text(), QStringLiteral("dd/MM/yyyy"));
    // Relies on the combo entries having the same order as the enum.
    o.Domicilio = static_cast<CobrancaDomicilio>(cmbCobrancaDomicilio->currentIndex());
    o.ReajusteAniversario = chbReajusteAniversario->isChecked();
    // 0 means that no month was chosen; 1 to 12 are the months.
    o.MesAniversario = cmbMesAniversario->currentIndex();
    o.NaoRelancarBoletos = chbNaoRelancarBoletos->isChecked();
    o.LancarBoletosContratosQueNaoGeram = chbLancarBoletosContratosQueNaoGeram->isChecked();
    o.LancaBoletoFuncionario = chbLancaBoletoFuncionario->isChecked();
    o.NaoLancarPessoaJuridica = chbNaoLancarPessoaJuridica->isChecked();
    o.NaoLancarLancamentoCompetencia = chbNaoLancarLancamentoCompetencia->isChecked();
    o.idBanco = ui::CbbChaveEscolhida(cmbBanco);
    o.BancoPadrao = chbBancoPadrao->isChecked();
    o.NaoRelancarFatura = chbNaoRelancarFatura->isChecked();
    o.AposUltimaPaga = chbAposUltimaPaga->isChecked();
    o.LancarValorNovo = chbLancarValorNovo->isChecked();
    o.HackAdesao = chbHackAdesao->isChecked();
    o.ApenasRecorrencias = chbLancarApenasRecorrencias->isChecked();
    o.ApenasDebitos = chbLancarApenasDebitos->isChecked();
    o.ApenasTabelaTemp = chbApenasTabelaTemp->isChecked();
    o.ApenasRefTabelaTemp = chbApenasRefTabelaTemp->isChecked();
    o.idListaLancamento = ui::CbbChaveEscolhida(cmbListaLancamento);
    return o;
}

// Appends one error to the log list; the column numbers must follow the headers given in the
// constructor.
void TfrmLancamentoGlobalPublico::adicionaErro(const LinhaErro &l)
{
    auto *it = new QTreeWidgetItem(LsvLog);
    it->setText(0, l.contrato);
    it->setText(1, l.filial);
    it->setText(2, l.mensagem);
    it->setText(3, l.excecao);
    it->setText(4, l.horario);
    // The item joined the list when it was constructed, so the count already includes it and the
    // first row shows 1. The list is not cleared between runs, so the numbering goes on from the
    // earlier rows.
    it->setText(5, QString::number(LsvLog->topLevelItemCount()));
    it->setText(6, QString::number(l.registro));
    btnCopiarErros->setVisible(true);
}

// Carries out one launch from start to end and returns when it is over. Failed checks, refused
// questions and an empty selection return early, and an unusable paid reference throws. The order
// matters: nothing is selected before the questions are answered, and no contract is processed
// before the selection is complete.
void TfrmLancamentoGlobalPublico::LancaFaturas()
{
    // 1. start time and the run's name.
    const QDateTime partida = Local->DataServidor();
    lblTempoPartida->setText(partida.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    // A user who can't edit the name gets a fresh one, so it carries the time of this run and not
    // the time the form was shown. A user with the right keeps what is in the field.
    if (!edtNmLoginSeguranca->isEnabled())
        edtNmLoginSeguranca->setText(loginPadrao());

    // 2. options; the button stays disabled for the whole run.
    const OpcoesLancamento o = Opcoes();
    // May mode wants a positive year such as 2029. Otherwise 09/2030 is tested as the first day of
    // that month, while 13/2030 gives no valid date and is refused. The throw comes before the
    // button is disabled, so there is nothing to restore.
    if (o.AtualizacaoMaio ? o.RefPaga.trimmed().toInt() <= 0
                          : !QDate::fromString(QStringLiteral("01/") + o.RefPaga, QStringLiteral("dd/MM/yyyy")).isValid())
        throw std::runtime_error("O vencimento pago informado não é uma data válida.");
    // Its destructor reopens the button and clears the flag on every way out, whether by return or
    // by exception. Without it a single refused check would leave the form unable to launch.
    struct Reabilita {
        TfrmLancamentoGlobalPublico *f;
        ~Reabilita() { f->BtnLancarFaturas->setEnabled(true); f->m_executando = false; }
    } reabilita{this};
    BtnLancarFaturas->setEnabled(false);
    // FormKeyDown tests this flag, because key presses still arrive whenever the run calls
    // processEvents.
    m_executando = true;

    // 3. checks and questions.
    const FalhaOpcoes falha = VerificaOpcoes(o);
    // An empty message means that the options passed.
    if (!falha.mensagem.isEmpty()) {
        Local->MSG_OK(falha.mensagem, true);
        // Finds the widget by object name, which is why the constructor names the fields that the
        // checks can point to. A name that matches no widget leaves the focus where it is.
        if (QWidget *w = findChild<QWidget *>(falha.controle))
            w->setFocus();
        return;
    }
    // The question appears just for an unusual period, because the second test is skipped when
    // PeriodoHabitual is true. An answer other than yes ends the attempt and puts the focus on the
    // period.
    if (!PeriodoHabitual(o, AnoAtual) && Local->MSG_SIM_NAO(QStringLiteral("Deseja lançar para o intervalo diferente do habitual?")) != mrYes) {
        edtCdRefIni->setFocus();
        return;
    }
    // Asks for confirmation because a chosen saved list limits the branches, which is easy to
    // overlook in a global launch.
    if (o.idListaLancamento > 0
        && Local->MSG_SIM_NAO(QStringLiteral("Deseja lançar apenas nessas filiais do filtro auxiliar escolhido?")) != mrYes) {
        cmbListaLancamento->setFocus();
        return;
    }

    // 4. the selection.
    LblProcessoFilial->setText(QStringLiteral("Selecionando informações..."));
    lblProcessoGeral->setText(QStringLiteral("Selecionando informações..."));
    // The selection below blocks the interface thread, so the captions have to be painted now or
    // they would not show until it ends.
    QApplication::processEvents();
    // Uses the date taken at the start, so the selection and the time estimates refer to the same
    // moment.
    const ConsultaLancamento consulta = MontaQryLancamento(o, partida.date());
    {
        // This query is not opened; it just carries the SQL text to SalvaTextoSQL.
        db::Query texto;
        texto.setSQL(consulta.sql);
        Local->SalvaTextoSQL(&texto, QStringLiteral("LançamentoGlobal_SQL_Publico.sql"));
        // A box has to be ticked and enabled to count, so one that was disabled for lack of
        // permission has no effect even if ticked.
        if ((chbSalvaSqlDisco->isChecked() && chbSalvaSqlDisco->isEnabled())
            || (chbSalvaQryHalt->isChecked() && chbSalvaQryHalt->isEnabled())) {
            // The name is fixed and the file is truncated, so it holds the SQL of the latest run
            // that saved it. If it can't be opened, the text is skipped and the run goes on.
            QFile f(QDir(PastaLog).filePath(QStringLiteral("LançamentoGlobal_Publico.sql")));
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(consulta.sql.toUtf8());
            // QApplication::exit only asks the event loop to end and then returns here, so the
            // return is what keeps the launch from starting. When modoSecundario is true the
            // request to quit is passed over and the run continues.
            if (chbSalvaQryHalt->isChecked() && chbSalvaQryHalt->isEnabled() && !o.modoSecundario()) {
                QApplication::exit(0);
                return;
            }
        }
    }
    // The contracts are read into memory first, which gives the total needed by the progress bar
    // and the estimates before the walk begins.
    const QVector<ContratoDoLancamento> linhas = SelecionaContratos(consulta);

    // 5. the engine of the run.
    TLancamentoGlobal motor;
    motor.LancamentoPublico = true;
    // The run's name, without surrounding blanks, goes to the engine.
    motor.LoginLancamento = edtNmLoginSeguranca->text().trimmed();
    motor.idBancoPadraoBoleto = o.idBanco;
    motor.PermiteLancarAntesDaAdesao = Local->TemPermissao(billing::kOpLancarAntesDaAdesao, false);
    // Stops before the progress bar is set up: with a maximum of 0, QProgressBar would show an
    // endless busy animation.
    if (linhas.isEmpty()) {
        LblProcessoFilial->setText(QStringLiteral("Não há Contratos nesta filtragem!"));
        lblProcessoGeral->setText(QStringLiteral("Não há Contratos nesta filtragem!"));
        Local->MSG_OK(QStringLiteral("Não há Contratos nesta filtragem!"), true);
        return;
    }

    // 6. the walk, refreshing the progress after each contract.
    PGBGeral->setMaximum(linhas.size());
    PGBGeral->setValue(0);
    TExecucaoLancamento exec;
    // The log keeps the rows of earlier runs. With 4 rows already there the count starts from 4,
    // in line with the numbers adicionaErro shows.
    exec.contadorInicial = LsvLog->topLevelItemCount();
    exec.aoErrar = [this](const LinhaErro &l) { adicionaErro(l); };
    exec.aoMostrarErro = [](const QString &t) { Local->MSG_OK(t, true); };
    const int n = linhas.size();
    // Called with i as the position in the whole run and k as the position inside the contract's
    // branch, so they feed different bars. The lambda copies n and holds this, and it lives no
    // longer than exec, which is local to this method.
    exec.aoProgredir = [this, n](int i, int k, const ContratoDoLancamento &c, const EstatisticaLancamento &e) {
        // qMax keeps the maximum at 1 or more, since 0 would turn the bar into a busy indicator.
        PGBFilial->setMaximum(qMax(1, c.qtdContratosFilial));
        PGBFilial->setValue(k);
        PGBGeral->setValue(i);
        lblTempoDecorrido->setText(FormataDuracao(e.segundos));
        // While there is no forecast yet, these three labels keep their former text and show no
        // figures that have not been computed.
        if (e.temPrevisao) {
            lblTempoPrevisto->setText(FormataDuracao(e.segundosNecessarios));
            lblTempoRestante->setText(FormataDuracao(e.segundosRestantes));
            lblTempoFinalPrevisto->setText(e.fimPrevisto.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        }
        lblPorSegundo->setText(FormataTaxa(e.porSegundo));
        lblPorMinuto->setText(FormataTaxa(e.porMinuto));
        lblPorHora->setText(FormataTaxa(e.porHora));
        lblIdContrato->setText(QStringLiteral("idContrato: %1").arg(c.idContrato));
        lblIdFilial->setText(QStringLiteral("idFilial:   %1").arg(c.idFilial));
        LblProcessoFilial->setText(LegendaFilial(k, c.qtdContratosFilial, c));
        lblProcessoGeral->setText(LegendaGeral(i, n));
        // Repaints the window between contracts. It also lets clicks and keys through, which is
        // why the button is disabled, m_executando is set and the options were copied beforehand.
        QApplication::processEvents();
    };
    exec.Executa(o, motor, linhas, partida);

    // 7. the end: the message, the error file of this run, the captions cleared.
    Local->MSG_OK(QStringLiteral("Operação concluída! ")
                  + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // Takes the errors from exec and not from LsvLog, because the list on screen may still hold
    // rows from earlier runs. A run without errors writes no file.
    if (!exec.erros().isEmpty()) {
        const QString arquivo = SalvaLogErros(PastaLog, exec.erros(), QDateTime::currentDateTime());
        Local->MSG_OK(QStringLiteral("Log salvo em: ") + arquivo);
    }
    // The time and rate labels are left as they are, so the figures of the finished run can still
    // be read.
    LblProcessoFilial->clear();
    lblProcessoGeral->clear();
    PGBFilial->setValue(0);
    PGBGeral->setValue(0);
}

// Saves the ticked branches as a named list. The ticks are checked before the name is asked for,
// so the user does not type a name in vain.
void TfrmLancamentoGlobalPublico::SalvaListaFiliais()
{
    const QList<int> filiais = chavesMarcadas(LsvFiliais);
    if (filiais.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Não foi salva! Você deve selecionar pelo menos uma filial!"), true);
        return;
    }
    QString nome;
    // Cancelling the prompt ends the action without a message.
    if (!PedeNomeLista(nome))
        return;
    // Returns the reason for refusing the name; an empty text means that it is accepted.
    const QString recusa = VerificaNomeLista(nome);
    if (!recusa.isEmpty()) {
        Local->MSG_OK(recusa, true);
        return;
    }
    int id = 0;
    // A failed save is reported and the method returns before any reload, so the ticks remain and
    // the user can try again.
    try {
        id = SalvaListaLancamento(nome, filiais);
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("Erro ao salvar: ") + QString::fromUtf8(e.what()), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Lista e filiais salvas com sucesso!"));
    // Leaves the new list chosen. montaFiliais then reloads the branches with that list as a
    // filter, so the screen shows what was saved.
    montaListasSalvas(id);
    montaFiliais();
}

void TfrmLancamentoGlobalPublico::DesativaListaFiliais()
{
    // Index 0 is the entry without a list and -1 means no selection at all, so both are refused.
    if (cmbListaLancamento->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione uma lista para desativar!"), true);
        cmbListaLancamento->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja desativar esta lista?")) != mrYes)
        return;
    // The key is read from the combo here, before the reload below replaces its entries and goes
    // back to no selection.
    DesativaListaLancamento(ui::CbbChaveEscolhida(cmbListaLancamento));
    Local->MSG_OK(QStringLiteral("Lista desativada!"));
    montaListasSalvas(0);
}

// Works on the list on screen, so errors from earlier runs that are still shown are part of what
// it receives.
void TfrmLancamentoGlobalPublico::CopiaErros()
{
    CopiaErrosDaLista(LsvLog);
}
