/*
 * Builds a form for launching invoices in bulk and fills it from the database. The constructor
 * creates the widgets and wires them, FormShow then loads the lists and sets date defaults based
 * on the year it stores in AnoAtual, and the connected signals keep lists, ticks and enabled
 * fields in step. atualizaMaio swaps between two sets of dates and reads AnoAtual, so it counts on
 * FormShow having run. atualizaHabilitados derives which fields are open from the check boxes and
 * runs after option changes.
 */
#include "billing/lancamento/frmLancamentoGlobal.h"
#include "core/Operacoes.h"
#include "billing/lancamento/ListasDaTela.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/AreaRolavel.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmLancamentoGlobal);

namespace {

// Makes a flat list out of a tree widget owned by pai. NoEditTriggers stops the user from editing
// the cell text, but check boxes still answer to clicks because they depend on the item flags and
// not on the edit triggers.
QTreeWidget *lsvAntiga(QWidget *pai, const QStringList &colunas)
{
    auto *l = new QTreeWidget(pai);
    l->setRootIsDecorated(false);
    l->setHeaderLabels(colunas);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return l;
}

// Sets the check state in column 0 of the top-level rows. A row that had no check box gets one
// here, since Qt draws the box as soon as the item holds a check state.
void marcaLsv(QTreeWidget *l, bool m)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        l->topLevelItem(i)->setCheckState(0, m ? Qt::Checked : Qt::Unchecked);
}

// Changes the enabled state and the background together. The colour comes from a style sheet,
// which does not follow setEnabled in this form, so a direct setEnabled elsewhere would leave a
// white field that refuses input.
void habilitaCampo(QWidget *w, bool h)
{
    w->setEnabled(h);
    w->setStyleSheet(h ? QStringLiteral("background-color: white;") : QStringLiteral("background-color: lightgray;"));
}

} // namespace

// Widgets are created before the signals are connected, because the handlers read several of them
// at once. The initial setChecked calls therefore run no handler, and the closing call to
// atualizaHabilitados has to bring the fields in line. Qt's parent-child tree owns the widgets, so
// the member pointers must not be deleted by hand.
TfrmLancamentoGlobal::TfrmLancamentoGlobal(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmLancamentoGlobal"));
    setWindowTitle(QStringLiteral("Lançamento Global de Faturas"));
    FechaComEsc = true;
    // Opened by the menu item of the public screen's code, after its notice.
    SetTag(this, op::LancamentoGlobal);
    auto *g = new QGridLayout(AreaRolavel(this));
    // r is the next free grid row. A call with r++ puts its widget on the current row and then
    // moves on, so the last widget of a row must carry the increment; the services combo, for
    // example, lands on row 4.
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Empresas:"), this), r, 0);
    cmbEmpresas = new QComboBox(this);
    g->addWidget(cmbEmpresas, r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Somente filiais do ramo de atividade \"Funerária\""), this), r++, 0, 1, 4);
    LsvFiliais = lsvAntiga(this, {QStringLiteral("Nome"), QStringLiteral("Estado")});
    g->addWidget(LsvFiliais, r++, 0, 1, 2);
    lblQtdFiliais = new QLabel(this);
    chbFiliais = new QCheckBox(QStringLiteral("Marcar todas/nenhuma"), this);
    g->addWidget(lblQtdFiliais, r, 0);
    g->addWidget(chbFiliais, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Status:"), this), 0, 2);
    CLBStatus = new QListWidget(this);
    g->addWidget(CLBStatus, 1, 2, 2, 2);
    chbTodosNenhumStatus = new QCheckBox(QStringLiteral("Marcar todos/nenhum"), this);
    g->addWidget(chbTodosNenhumStatus, 3, 2);
    g->addWidget(new QLabel(QStringLiteral("Vevev de Serviços:"), this), r, 0);
    cmbVevevServico = new QComboBox(this);
    g->addWidget(cmbVevevServico, r++, 1);
    const QStringList colunas{QStringLiteral("Descrição"), QStringLiteral("Vl. Atual"), QStringLiteral("Vl. Novo"),
                              QStringLiteral("Ativo")};
    g->addWidget(new QLabel(QStringLiteral("*Serviços:"), this), r, 0);
    g->addWidget(new QLabel(QStringLiteral("*Serviços para não lançar:"), this), r++, 2);
    LsvServicos = lsvAntiga(this, colunas);
    LsvServicosNaoLancar = lsvAntiga(this, colunas);
    g->addWidget(LsvServicos, r, 0, 1, 2);
    g->addWidget(LsvServicosNaoLancar, r++, 2, 1, 2);
    lblQtdServicos = new QLabel(this);
    lblQtdServicosNaoLancar = new QLabel(this);
    ChbTodosNenhum = new QCheckBox(QStringLiteral("Marcar todos/nenhum"), this);
    ChbTodosNenhumServicosNaoLancar = new QCheckBox(QStringLiteral("Marcar todos/nenhum"), this);
    g->addWidget(lblQtdServicos, r, 0);
    g->addWidget(ChbTodosNenhum, r, 1);
    g->addWidget(lblQtdServicosNaoLancar, r, 2);
    g->addWidget(ChbTodosNenhumServicosNaoLancar, r++, 3);
    g->addWidget(new QLabel(QStringLiteral("Banco padrão do Boleto:"), this), r, 0);
    cmbBanco = new QComboBox(this);
    g->addWidget(cmbBanco, r++, 1);

    auto caixa = [this](const QString &t, bool m) {
        auto *c = new QCheckBox(t, this);
        c->setChecked(m);
        return c;
    };
    // An empty mask leaves the field free for contract numbers. With a mask, text() drops the
    // blanks but keeps the separators, so an untouched date field reads as two slashes and not as
    // an empty string.
    auto edit = [this](const QString &mask) {
        auto *e = new QLineEdit(this);
        if (!mask.isEmpty())
            e->setInputMask(mask);
        return e;
    };
    chbFiltrarPorContrato = caixa(QStringLiteral("Filtrar Por Contrato"), false);
    EdtDoContrato = edit({});
    EdtAteOContrato = edit({});
    g->addWidget(chbFiltrarPorContrato, r, 0);
    g->addWidget(new QLabel(QStringLiteral("Do Contato:"), this), r, 1);
    g->addWidget(EdtDoContrato, r, 2);
    g->addWidget(new QLabel(QStringLiteral("Até o Contrato:"), this), r + 1, 1);
    g->addWidget(EdtAteOContrato, r + 1, 2);
    // The range above used rows r and r + 1 without moving r, so both are skipped here.
    r += 2;
    chbFiltrarPorAdesao = caixa(QStringLiteral("Filtrar por Data de Adesão"), false);
    edtDtAdesaoDe = edit(QStringLiteral("99/99/9999;_"));
    edtDtAdesaoAte = edit(QStringLiteral("99/99/9999;_"));
    g->addWidget(chbFiltrarPorAdesao, r, 0);
    g->addWidget(new QLabel(QStringLiteral("Do dia:"), this), r, 1);
    g->addWidget(edtDtAdesaoDe, r, 2);
    g->addWidget(new QLabel(QStringLiteral("Até o dia:"), this), r + 1, 1);
    g->addWidget(edtDtAdesaoAte, r + 1, 2);
    r += 2;
    edtCdRefIni = edit(QStringLiteral("99/9999;_"));
    edtCdRefFim = edit(QStringLiteral("99/9999;_"));
    g->addWidget(new QLabel(QStringLiteral("Do mês:"), this), r, 0);
    g->addWidget(edtCdRefIni, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Até o mês:"), this), r, 2);
    g->addWidget(edtCdRefFim, r++, 3);
    lblRefPagaAnoAtualiza = new QLabel(QStringLiteral("Vencimento que\ndeve estar pago:"), this);
    EdtRefPaga = edit(QStringLiteral("99/9999;_"));
    g->addWidget(lblRefPagaAnoAtualiza, r, 0);
    g->addWidget(EdtRefPaga, r++, 1);
    chbReajusteAniversario = caixa(QStringLiteral("REAJUSTE - ANIVERSÁRIO"), true);
    cmbMesAniversario = new QComboBox(this);
    // The prompt takes index 0, which makes the index equal to the month number: JANEIRO is 1 and
    // DEZEMBRO is 12. Sorting the entries or dropping the prompt would break that match.
    cmbMesAniversario->addItems({QStringLiteral("--SELECIONE O MÊS--"), QStringLiteral("JANEIRO"),
                                 QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"), QStringLiteral("ABRIL"),
                                 QStringLiteral("MAIO"), QStringLiteral("JUNHO"), QStringLiteral("JULHO"),
                                 QStringLiteral("AGOSTO"), QStringLiteral("SETEMBRO"), QStringLiteral("OUTUBRO"),
                                 QStringLiteral("NOVEMBRO"), QStringLiteral("DEZEMBRO")});
    g->addWidget(chbReajusteAniversario, r, 0);
    g->addWidget(new QLabel(QStringLiteral("Mês aniversário - Contrato:"), this), r, 1);
    g->addWidget(cmbMesAniversario, r++, 2);
    g->addWidget(new QLabel(QStringLiteral("Cobrança em domicílio:"), this), r, 0);
    cmbCobrancaDomicilio = new QComboBox(this);
    cmbCobrancaDomicilio->addItems({QStringLiteral("-- SEM FILTRO --"), QStringLiteral("SEM COBRANÇA"),
                                    QStringLiteral("COM COBRANÇA")});
    g->addWidget(cmbCobrancaDomicilio, r++, 1);

    auto *gbOpcoes = new QGroupBox(QStringLiteral("Opções"), this);
    auto *go = new QGridLayout(gbOpcoes);
    chbAposUltimaPaga = caixa(QStringLiteral("Após a última Fatura paga"), true);
    chbSomenteSemFaturas = caixa(QStringLiteral("Somente contratos sem faturas lançadas neste período"), true);
    chbNaoRelancarBoletos = caixa(QStringLiteral("Não relançar Boletos na alteração de faturas"), true);
    chbLancarBoletosContratosQueNaoGeram = caixa(QStringLiteral("Lançar boletos para contratos que não geram Boletos"), true);
    chbLancarValorNovo = caixa(QStringLiteral("Lançar faturas com o VALOR NOVO do serviço"), true);
    chbSalvaSqlDisco = caixa(QStringLiteral("SaveToFile"), true);
    chbNaoLancarQueGeramBoleto = caixa(QStringLiteral("Não lançar de contratos que geram Boleto"), false);
    chbApenasQueGeramBoleto = caixa(QStringLiteral("Lançar apenas contratos que geram Boletos*"), false);
    chbLancarApenasRecorrencias = caixa(QStringLiteral("Lançar apenas contratos com Recorrência*"), false);
    chbLancarApenasDebitos = caixa(QStringLiteral("Lançar apenas contratos com Débito Automático*"), false);
    chbBoletoFuncionario = caixa(QStringLiteral("Lançar boletos Tipo Funcionário que geram Boletos"), false);
    chbAtualizacaoMaio = caixa(QStringLiteral("Atualização anual de MAIO"), false);
    chbSalvaQryHalt = caixa(QStringLiteral("SaveToFile e SAIR"), false);
    chbAdesaoComoPagamento = caixa(QStringLiteral("Dt. Adesão como \"Vencimento Pago\""), false);
    chbPadraoAjustaValor = caixa(QStringLiteral("PADRÃO: Ajustar valor ao lançar as faturas"), false);
    chbPadraoSoBoleto = caixa(QStringLiteral("Lançar boleto sem alterar Fatura (Fun. Padrão)"), false);
    chbNovasEmpresas = caixa(QStringLiteral("NOVAS EMPRESAS: Valor da Fatura é o vlPago"), false);
    int o = 0;
    // The order of this list is the order on screen, filled in two columns by o / 2 and o % 2.
    // chbNaoLancarQueGeramBoleto has o = 6 and goes to row 3, column 0; the last box has o = 16
    // and goes to row 8, column 0.
    for (QCheckBox *c : {chbAposUltimaPaga, chbSomenteSemFaturas, chbNaoRelancarBoletos,
                         chbLancarBoletosContratosQueNaoGeram, chbLancarValorNovo, chbSalvaSqlDisco,
                         chbNaoLancarQueGeramBoleto, chbApenasQueGeramBoleto, chbLancarApenasRecorrencias,
                         chbLancarApenasDebitos, chbBoletoFuncionario, chbAtualizacaoMaio, chbSalvaQryHalt,
                         chbAdesaoComoPagamento, chbPadraoAjustaValor, chbPadraoSoBoleto, chbNovasEmpresas}) {
        c->setParent(gbOpcoes);
        go->addWidget(c, o / 2, o % 2);
        ++o;
    }
    // These three stay shut whatever else is ticked, as atualizaHabilitados does not touch them.
    for (QCheckBox *c : {chbPadraoAjustaValor, chbPadraoSoBoleto, chbNovasEmpresas})
        c->setEnabled(false);
    g->addWidget(gbOpcoes, r++, 0, 1, 4);

    g->addWidget(new QLabel(QStringLiteral("Processo Filial:"), this), r, 0);
    LblProcessoFilial = new QLabel(this);
    g->addWidget(LblProcessoFilial, r++, 1, 1, 3);
    PGBFilial = new QProgressBar(this);
    g->addWidget(PGBFilial, r++, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Processo Geral:"), this), r, 0);
    lblProcessoGeral = new QLabel(this);
    g->addWidget(lblProcessoGeral, r++, 1, 1, 3);
    PGBGeral = new QProgressBar(this);
    g->addWidget(PGBGeral, r++, 0, 1, 4);
    LsvLog = lsvAntiga(this, {QStringLiteral("Contrato"), QStringLiteral("Filial"), QStringLiteral("Mensagem")});
    g->addWidget(LsvLog, r++, 0, 1, 4);
    BtnLancarFaturas = new QPushButton(QStringLiteral("&Lançar - USE A VERSÃO PÚBLICA"), this);
    BtnLancarFaturas->setEnabled(false);
    g->addWidget(BtnLancarFaturas, r++, 0, 1, 4);

    // currentIndexChanged also fires when code changes the selection, so refilling the combo can
    // reload the branches without a user's click.
    connect(cmbEmpresas, &QComboBox::currentIndexChanged, this, [this] { montaFiliais(); });
    // clicked reports the user's clicks and not setChecked calls, so code may set this box without
    // disturbing the ticks in the list.
    connect(chbFiliais, &QCheckBox::clicked, this, [this](bool m) { marcaLsv(LsvFiliais, m); });
    connect(ChbTodosNenhum, &QCheckBox::clicked, this, [this](bool m) { marcaLsv(LsvServicos, m); });
    connect(ChbTodosNenhumServicosNaoLancar, &QCheckBox::clicked, this, [this](bool m) { marcaLsv(LsvServicosNaoLancar, m); });
    // toggled is used here and not clicked because atualizaMaio ticks this box by code, and that
    // change has to reach the statuses in the list too.
    connect(chbTodosNenhumStatus, &QCheckBox::toggled, this, [this](bool m) {
        for (int i = 0; i < CLBStatus->count(); ++i)
            CLBStatus->item(i)->setCheckState(m ? Qt::Checked : Qt::Unchecked);
    });
    // One group combo feeds both service lists, so a new group refills both and the ticks made in
    // them have to be checked again.
    connect(cmbVevevServico, &QComboBox::currentIndexChanged, this, [this] {
        billing::MontaLsvServicos(LsvServicos, cmbVevevServico, ChbTodosNenhum, lblQtdServicos, true);
        billing::MontaLsvServicos(LsvServicosNaoLancar, cmbVevevServico, ChbTodosNenhumServicosNaoLancar,
                                  lblQtdServicosNaoLancar, false);
    });
    // Copies the start of the contract range to its end while the user types, so that 120 in the
    // first field alone selects 120 to 120. For a wider range the end must be typed last, since a
    // later change to the start overwrites it.
    connect(EdtDoContrato, &QLineEdit::textChanged, EdtAteOContrato, &QLineEdit::setText);
    connect(chbAtualizacaoMaio, &QCheckBox::clicked, this, [this] { atualizaMaio(); });
    // The lambdas below capture this text by value, because the local variable is gone once the
    // constructor returns.
    const QString aviso = QStringLiteral("Antes de continuar, certifique-se que o lançamento global das faturas já foi feito!");
    // This handler and the two below let at most one of the three modes stay ticked after a click.
    // They clear the others with setChecked, which emits no clicked signal, so the handlers do not
    // set each other off. Unticking returns early and shows no notice.
    connect(chbLancarApenasRecorrencias, &QCheckBox::clicked, this, [this, aviso](bool m) {
        if (!m)
            return;
        chbLancarApenasDebitos->setChecked(false);
        chbApenasQueGeramBoleto->setChecked(false);
        Local->MSG_OK(aviso);
    });
    connect(chbLancarApenasDebitos, &QCheckBox::clicked, this, [this, aviso](bool m) {
        if (!m)
            return;
        chbLancarApenasRecorrencias->setChecked(false);
        chbApenasQueGeramBoleto->setChecked(false);
        Local->MSG_OK(aviso);
    });
    // Same exclusion as the two modes above, but without the notice.
    connect(chbApenasQueGeramBoleto, &QCheckBox::clicked, this, [this](bool m) {
        if (!m)
            return;
        chbLancarApenasRecorrencias->setChecked(false);
        chbLancarApenasDebitos->setChecked(false);
    });
    // atualizaHabilitados works everything out again from the current ticks, so it can be
    // connected to several boxes without regard to which one changed.
    for (QCheckBox *c : {chbReajusteAniversario, chbFiltrarPorContrato, chbFiltrarPorAdesao, chbSomenteSemFaturas,
                         chbAdesaoComoPagamento})
        connect(c, &QCheckBox::clicked, this, [this] { atualizaHabilitados(); });
    // Needed once by hand, as no signal has fired yet: chbReajusteAniversario starts ticked, so
    // the period fields must start grey and the month combo open.
    atualizaHabilitados();
}

// Reloads the lists and restores the defaults, so ticks and dates left from an earlier showing are
// replaced. Combos are filled before the lists that depend on them: the company before
// montaFiliais, the service group before the two service lists.
void TfrmLancamentoGlobal::FormShow()
{
    TfrmSimples::FormShow();
    LblProcessoFilial->clear();
    lblProcessoGeral->clear();
    billing::MontaCbbEmpresasComFilial(cmbEmpresas);
    montaFiliais();
    db::Query q;
    q.setSQL(QStringLiteral("select idStatus, trim(nmStatus) as nmStatus, flAtivo from cntStatus order by nmStatus"));
    q.open();
    // Without this, showing the form again would append the statuses a second time.
    CLBStatus->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QListWidgetItem(q.fieldByName(QStringLiteral("nmStatus")).asString(), CLBStatus);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // The id travels with the row in UserRole, because the visible text is just the trimmed
        // name.
        it->setData(Qt::UserRole, q.fieldByName(QStringLiteral("idStatus")).asInteger());
        // Statuses flagged active start ticked and the others start clear; the user can change
        // both.
        it->setCheckState(q.fieldByName(QStringLiteral("flAtivo")).asBoolean() ? Qt::Checked : Qt::Unchecked);
    }
    billing::MontaCbbGruposDeServico(cmbVevevServico);
    billing::MontaLsvServicos(LsvServicos, cmbVevevServico, ChbTodosNenhum, lblQtdServicos, true);
    billing::MontaLsvServicos(LsvServicosNaoLancar, cmbVevevServico, ChbTodosNenhumServicosNaoLancar,
                              lblQtdServicosNaoLancar, false);
    billing::MontaCbbBancosDeRemessa(cmbBanco);
    // Kept in the member because atualizaMaio needs the same year later. With 2030 the defaults
    // below give the period 01/2031 to 12/2031, the paid reference 09/2030 and an adhesion range
    // ending in October 2030.
    AnoAtual = Local->DataServidor().date().year();
    edtDtAdesaoDe->setText(QStringLiteral("19/03/1989"));
    edtDtAdesaoAte->setText(QStringLiteral("31/10/%1").arg(AnoAtual));
    edtCdRefIni->setText(QStringLiteral("01/%1").arg(AnoAtual + 1));
    edtCdRefFim->setText(QStringLiteral("12/%1").arg(AnoAtual + 1));
    EdtRefPaga->setText(QStringLiteral("09/%1").arg(AnoAtual));
    BtnLancarFaturas->setEnabled(false);
}

// Lists the active branches with idRamoDeAtividade 1, narrowed to the chosen company if there is
// one. The left join keeps branches without a matching address, which then show no state.
void TfrmLancamentoGlobal::montaFiliais()
{
    db::Query q;
    QString sql = QStringLiteral("select F.idFilial, F.nmFilial, E.sgEstado from tbgFilial F"
                                 "  left join vwEndereco E on E.idLogradouro = F.idLogradouro"
                                 " where not F.flDesativada and F.idRamoDeAtividade = 1");
    // A key of zero or less means no company is chosen. The condition and its bind sit in the same
    // block because a parameter without its placeholder, or the reverse, would not match the SQL.
    if (ui::CbbChaveEscolhida(cmbEmpresas) > 0) {
        sql += QStringLiteral(" and F.idEmpresa = :emp");
        q.bind(QStringLiteral("emp"), ui::CbbChaveEscolhida(cmbEmpresas));
    }
    // The ordering is added last, since the company condition must come before it in the
    // statement.
    q.setSQL(sql + QStringLiteral(" order by F.nmFilial, E.sgEstado"));
    q.open();
    billing::MontaLsvFiliais(LsvFiliais, lblQtdFiliais, q);
}

// Applies the dates for the yearly May update when the box is ticked and goes back to dates built
// from AnoAtual when it is cleared. Dates the user typed in these fields are overwritten in both
// directions.
void TfrmLancamentoGlobal::atualizaMaio()
{
    if (chbAtualizacaoMaio->isChecked()) {
        lblRefPagaAnoAtualiza->setText(QStringLiteral("Ano em aberto:"));
        // This goes through the toggled handler, which ticks the statuses in the list.
        chbTodosNenhumStatus->setChecked(true);
        chbSomenteSemFaturas->setChecked(false);
        // Takes the year out of the MM/yyyy text: from 09/2030, position 3 with length 4 gives
        // 2030, and the period becomes 01/2030 to 12/2030. The year is thus the one in the field,
        // which the user may have changed, and not AnoAtual.
        const QString a = EdtRefPaga->text().mid(3, 4);
        edtCdRefIni->setText(QStringLiteral("01/") + a);
        edtCdRefFim->setText(QStringLiteral("12/") + a);
        edtDtAdesaoDe->setText(QStringLiteral("19/03/1989"));
        edtDtAdesaoAte->setText(QStringLiteral("31/12/") + a);
    } else {
        lblRefPagaAnoAtualiza->setText(QStringLiteral("Vencimento pago:"));
        edtCdRefIni->setText(QStringLiteral("01/%1").arg(AnoAtual + 1));
        edtCdRefFim->setText(QStringLiteral("12/%1").arg(AnoAtual + 1));
        edtDtAdesaoDe->setText(QStringLiteral("19/03/1989"));
        edtDtAdesaoAte->setText(QStringLiteral("31/10/%1").arg(AnoAtual));
        EdtRefPaga->setText(QStringLiteral("07/%1").arg(AnoAtual));
    }
    atualizaHabilitados();
}

// Computes the open and grey fields from the ticks alone and keeps no state, so it may be called
// at any time and in any order.
void TfrmLancamentoGlobal::atualizaHabilitados()
{
    // The anniversary month and the month period exclude each other: ticking the anniversary
    // option greys both period fields and opens the month combo.
    const bool aniversario = chbReajusteAniversario->isChecked();
    habilitaCampo(edtCdRefIni, !aniversario);
    habilitaCampo(edtCdRefFim, !aniversario);
    habilitaCampo(cmbMesAniversario, aniversario);
    habilitaCampo(EdtDoContrato, chbFiltrarPorContrato->isChecked());
    habilitaCampo(EdtAteOContrato, chbFiltrarPorContrato->isChecked());
    habilitaCampo(edtDtAdesaoDe, chbFiltrarPorAdesao->isChecked());
    habilitaCampo(edtDtAdesaoAte, chbFiltrarPorAdesao->isChecked());
    // Repeated here so that no change of options can open the button.
    BtnLancarFaturas->setEnabled(false);
}
