/*
 * Collects the filters for a mass launch of cemetery instalments, selects the matching contracts
 * and launches them while showing progress, timings and errors. FormShow fills the lists and
 * year-based defaults, and Opcoes copies the controls into one options value. LancarParcelas has
 * that value checked, builds the selection, can dump its SQL, and then hands the contracts to a
 * TLancamentoCemiterio whose callbacks write back to the labels, the bar and the log. Everything
 * runs on the window's own thread with processEvents calls in between, so the enabled state of
 * BtnLancarParcelas doubles as the "not running" flag.
 */
#include "booklets/telas/frmLancamentoGlobal_Cemiterio.h"
#include "core/ui/AreaRolavel.h"

#include "billing/lancamento/TelaDeLancamento.h"
#include "billing/lancamento/frmLancamentoGlobalPublico.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/CoresEFoco.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"
#include "core/util/Dinheiro.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmLancamentoGlobal_Cemiterio);

using namespace booklets;

namespace {

// Sets the starting tick before the constructor connects any signal, so these initial values
// trigger none of the box rules.
QCheckBox *CaixaCemiterio(const QString &texto, bool marcada, QWidget *pai, const QString &dica = {})
{
    auto *c = new QCheckBox(texto, pai);
    c->setChecked(marcada);
    if (!dica.isEmpty())
        c->setToolTip(dica);
    return c;
}

// The object name matters beyond styling: LancarParcelas uses findChild with the name returned by
// the options check to focus the offending control. Renaming an edit here without changing that
// check loses the focus jump.
QLineEdit *EdicaoComMascara(const QString &mascara, QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setInputMask(mascara);
    e->setObjectName(nome);
    return e;
}

// The list has no check boxes by itself; each row gets one when FormShow or MontaPlanos sets its
// check state.
QTreeWidget *ListaMarcavelCemiterio(QWidget *pai, const QStringList &colunas, const QString &nome)
{
    QTreeWidget *l = ui::NovaListaDeLinhas(pai, colunas);
    l->setObjectName(nome);
    return l;
}

// A blank or half-typed mask, or an impossible day such as 31/02/2025, does not parse and gives an
// invalid QDate. Callers get that invalid date as it is, with no message.
QDate DataDigitada(const QLineEdit *e) { return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy")); }

} // namespace

TfrmLancamentoGlobal_Cemiterio::TfrmLancamentoGlobal_Cemiterio(QWidget *parent) : TfrmSimples(parent)
{
    auto *fora = IniciaDialogo(QStringLiteral("frmLancamentoGlobal_Cemiterio"),
                               QStringLiteral("Lançamento Global de Parcelas do Cemitério"), QSize(1000, 760));
    // The whole form scrolls on a screen shorter than it.
    auto *corpo = new QWidget(this);
    fora->setContentsMargins(0, 0, 0, 0);
    fora->addWidget(corpo);
    auto *v = new QVBoxLayout(corpo);
    RolaNoLugar(corpo);
    AplicaMetadados(this);
    // Closing the form deletes it, so it has to be created on the heap and no pointer to it may be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    // Branches, plans and statuses.
    auto *listas = new QGridLayout;
    listas->addWidget(new QLabel(QStringLiteral("Filiais (Só exibe filiais do Ramo \"Cemitério\")"), this), 0, 0);
    LsvFiliais = ListaMarcavelCemiterio(this, {QStringLiteral("Nome"), QStringLiteral("Estado")}, QStringLiteral("LsvFiliais"));
    listas->addWidget(LsvFiliais, 1, 0);
    chbMarcarTodasNenhumaFilial = CaixaCemiterio(QStringLiteral("Marcar todas/nenhuma"), false, this);
    listas->addWidget(chbMarcarTodasNenhumaFilial, 2, 0);
    listas->addWidget(new QLabel(QStringLiteral("Plano de Manutenção:"), this), 0, 1);
    LsvPlanosManutencao = ListaMarcavelCemiterio(this, {QStringLiteral("Nome"), QStringLiteral("Parcela"),
                                                        QStringLiteral("Parc. Única"), QStringLiteral("Preventivo"),
                                                        QStringLiteral("Ativo")},
                                                 QStringLiteral("LsvPlanosManutencao"));
    listas->addWidget(LsvPlanosManutencao, 1, 1);
    auto *hp = new QHBoxLayout;
    chbMarcarTodosNenhumPlano = CaixaCemiterio(QStringLiteral("Marcar todos/nenhum"), false, this);
    chbApenasServicosAtivos = CaixaCemiterio(QStringLiteral("Apenas serviços ATIVOS"), false, this);
    hp->addWidget(chbMarcarTodosNenhumPlano);
    hp->addWidget(chbApenasServicosAtivos);
    listas->addLayout(hp, 2, 1);
    listas->addWidget(new QLabel(QStringLiteral("Status Adimplência:"), this), 0, 2);
    CLBStatus = new QListWidget(this);
    CLBStatus->setObjectName(QStringLiteral("CLBStatus"));
    listas->addWidget(CLBStatus, 1, 2);
    chbMarcarTodosNenhumStatus = CaixaCemiterio(QStringLiteral("Marcar todos/nenhum"), false, this);
    listas->addWidget(chbMarcarTodosNenhumStatus, 2, 2);
    v->addLayout(listas, 1);

    // Filters and period.
    auto *g = new QGridLayout;
    ChbFiltrarPorContrato = CaixaCemiterio(QStringLiteral("Filtrar Por Contrato"), false, this);
    EdtDoContrato = new QLineEdit(this);
    EdtDoContrato->setObjectName(QStringLiteral("EdtDoContrato"));
    EdtDoContrato->setMaxLength(9);
    g->addWidget(ChbFiltrarPorContrato, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Do Contato:"), this), 0, 1);
    g->addWidget(EdtDoContrato, 0, 2);
    chbFiltrarPorRefPaga = CaixaCemiterio(QStringLiteral("Filtrar Vencimento"), false, this,
                                          QStringLiteral("Filtro opcional para incluir um pagamento mínimo"));
    // In the mask each 9 demands a digit and the underscore is only the blank shown on screen. An
    // untouched edit returns just its separator from text(), not an empty string, so an isEmpty()
    // test would not detect it.
    EdtRefPaga = EdicaoComMascara(QStringLiteral("99/9999;_"), this, QStringLiteral("EdtRefPaga"));
    g->addWidget(chbFiltrarPorRefPaga, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Vencimento pago:"), this), 1, 1);
    g->addWidget(EdtRefPaga, 1, 2);
    chbFiltrarPorAquisicao = CaixaCemiterio(QStringLiteral("Filtrar por Data de Aquisição"), true, this,
                                            QStringLiteral("No documento as vezes é chamado de data de adesão"));
    edtDtAquisicaoDe = EdicaoComMascara(QStringLiteral("99/99/9999;_"), this, QStringLiteral("edtDtAquisicaoDe"));
    edtDtAquisicaoAte = EdicaoComMascara(QStringLiteral("99/99/9999;_"), this, QStringLiteral("edtDtAquisicaoAte"));
    g->addWidget(chbFiltrarPorAquisicao, 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Do dia:"), this), 2, 1);
    g->addWidget(edtDtAquisicaoDe, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Até o dia:"), this), 2, 3);
    g->addWidget(edtDtAquisicaoAte, 2, 4);
    g->addWidget(new QLabel(QStringLiteral("Período de meses à lançar"), this), 3, 0);
    EdtIni = EdicaoComMascara(QStringLiteral("99/9999;_"), this, QStringLiteral("EdtIni"));
    EdtFim = EdicaoComMascara(QStringLiteral("99/9999;_"), this, QStringLiteral("EdtFim"));
    g->addWidget(new QLabel(QStringLiteral("Do mês:"), this), 3, 1);
    g->addWidget(EdtIni, 3, 2);
    g->addWidget(new QLabel(QStringLiteral("Até o mês:"), this), 3, 3);
    g->addWidget(EdtFim, 3, 4);
    chbContratosSemFaturas = CaixaCemiterio(QStringLiteral("Sem faturas neste período"), true, this,
                                            QStringLiteral("Considerar apenas contratos sem faturas lançadas nesse período"));
    g->addWidget(chbContratosSemFaturas, 4, 0);
    g->addWidget(new QLabel(QStringLiteral("Competência:"), this), 4, 1);
    EdtNnCompetencia = new TIntegerEdt(this);
    EdtNnCompetencia->setObjectName(QStringLiteral("EdtNnCompetencia"));
    EdtNnCompetencia->setMaxLength(4);
    g->addWidget(EdtNnCompetencia, 4, 2);
    g->addWidget(new QLabel(QStringLiteral("Banco padrão do Boleto:"), this), 5, 0);
    cmbBanco = new QComboBox(this);
    cmbBanco->setObjectName(QStringLiteral("cmbBanco"));
    cmbBanco->setToolTip(QStringLiteral("Escolher o banco que será usado para todos os boletos"));
    g->addWidget(cmbBanco, 5, 1, 1, 2);
    chbBancoPadrao = CaixaCemiterio(QStringLiteral("Banco deve ser o padrão"), false, this,
                                    QStringLiteral("Quando estiver marcado, o banco para o boleto será o que estiver"
                                                   " cadastrado no Contrato/Filial."));
    g->addWidget(chbBancoPadrao, 5, 3, 1, 2);
    v->addLayout(g);

    // Options.
    auto *o = new QGridLayout;
    chbPreventivosComDefinicaoJazigo = CaixaCemiterio(QStringLiteral("Plano Preventivo, somente com definição do jazigo"), true, this);
    chbPreventivosComEvento = CaixaCemiterio(QStringLiteral("Plano Preventivo, somente com evento"), true, this);
    chbPreventivosTarvelim = CaixaCemiterio(
        QStringLiteral("(Varnel - Tarvelim) Preventivos sem definição, com parcelamento de jazigo concluído"), false, this,
        QStringLiteral("Usado para Varnel - Tarvelim"));
    chbRemoverCarneDataAniversario =
        CaixaCemiterio(QStringLiteral("Remover contratos com \"Lançamento por aniversário\""), true, this);
    chkTodosBoleto = CaixaCemiterio(QStringLiteral("Gerar todos os Contratos como BOLETO"), true, this,
                                    QStringLiteral("Se Marcados todos os contratos serão gerados com Boleto\n"
                                                   "Caso Contrário, irá verificar se o contrato é boleto ou não."));
    // This box and the next start as opposites, and the rules connected further down keep them so;
    // a new default for one needs the reverse default for the other.
    chbPagouAnuidadeAtual = CaixaCemiterio(QStringLiteral("Contratos que pagaram anuidade atual"), false, this);
    chbRemoverPagouAnuidadeAtual = CaixaCemiterio(QStringLiteral("Remover contratos que pagaram anuidade atual"), true, this);
    const QList<QCheckBox *> opcoes{chbPreventivosComDefinicaoJazigo, chbPreventivosComEvento, chbPreventivosTarvelim,
                                    chbRemoverCarneDataAniversario, chkTodosBoleto, chbPagouAnuidadeAtual,
                                    chbRemoverPagouAnuidadeAtual};
    // Fills two columns row by row: index 4 lands on row 2, column 0, and the seventh option
    // (index 6) sits alone on row 3.
    for (int i = 0; i < opcoes.size(); ++i)
        o->addWidget(opcoes.at(i), i / 2, i % 2);
    v->addLayout(o);

    // Diagnosis, allowed by operation codes.
    auto *gd = new QHBoxLayout;
    chbSalvaSqlDisco = CaixaCemiterio(QStringLiteral("SaveToFile"), false, this, QStringLiteral("Salva a SQL das QRY no disco"));
    chbSalvaQryHalt = CaixaCemiterio(QStringLiteral("SaveToFile e SAIR"), false, this,
                                     QStringLiteral("Salva a SQL dos contratos que serão lançados e fecha o programa."));
    edtNmLoginSeguranca = new QLineEdit(this);
    edtNmLoginSeguranca->setObjectName(QStringLiteral("edtNmLoginSeguranca"));
    edtNmLoginSeguranca->setMaxLength(50);
    edtNmLoginSeguranca->setToolTip(QStringLiteral("Nome que será registrado na tabela de segurança"));
    gd->addWidget(chbSalvaSqlDisco);
    gd->addWidget(chbSalvaQryHalt);
    gd->addWidget(new QLabel(QStringLiteral("Login Segurança"), this));
    gd->addWidget(edtNmLoginSeguranca, 1);
    v->addLayout(gd);

    // Run, progress and log.
    auto *hb = new QHBoxLayout;
    BtnLancarParcelas = new QPushButton(QStringLiteral("&Lançar Parcelas (F12)"), this);
    BtnLancarParcelas->setObjectName(QStringLiteral("BtnLancarParcelas"));
    btnRelancarBoleto = new QPushButton(QStringLiteral("Relançar Boletos"), this);
    btnRelancarBoleto->setEnabled(false);
    btnCopiarErros = new QPushButton(QStringLiteral("&Copiar lista de erros"), this);
    // Stays hidden until adicionaErro logs the first failure.
    btnCopiarErros->setVisible(false);
    // Inside a QDialog, Enter in an edit clicks an auto-default button. Turning that off keeps a
    // stray Enter from starting a launch.
    for (QPushButton *b : {BtnLancarParcelas, btnRelancarBoleto, btnCopiarErros}) {
        b->setAutoDefault(false);
        hb->addWidget(b);
    }
    hb->addStretch();
    v->addLayout(hb);
    LblProcesso = new QLabel(QStringLiteral("Processo:"), this);
    v->addWidget(LblProcesso);
    PGB = new QProgressBar(this);
    v->addWidget(PGB);
    auto *gt = new QGridLayout;
    const QStringList rotulos{QStringLiteral("Tempo Partida:"), QStringLiteral("Tempo Final Previsto:"),
                              QStringLiteral("Tempo Decorrido:"), QStringLiteral("Fatura/Contrato por Segundo:"),
                              QStringLiteral("Fatura/Contrato por Minuto:"), QStringLiteral("Fatura/Contrato por Hora:"),
                              QStringLiteral("Tempo Previsto:"), QStringLiteral("Tempo Restante:")};
    // Holds the addresses of the label members so the loop can create each label and store it in
    // its member. The order and length must match rotulos, since a caption and its value are
    // paired only by position.
    QLabel **valores[] = {&lblTempoPartida, &lblTempoFinalPrevisto, &lblTempoDecorrido, &lblMediaSegundo,
                          &lblMediaMinuto, &lblMediaHora, &lblTempoNecessarioPrevisto, &lblTempoRestante};
    // Four rows, with caption and value side by side in two blocks. For example, i = 5 goes to row
    // 1, with the caption in column 2 and the value in column 3.
    for (int i = 0; i < rotulos.size(); ++i) {
        gt->addWidget(new QLabel(rotulos.at(i), this), i % 4, (i / 4) * 2);
        *valores[i] = new QLabel(this);
        gt->addWidget(*valores[i], i % 4, (i / 4) * 2 + 1);
    }
    v->addLayout(gt);
    // The column order is the one adicionaErro fills: contract, branch, message.
    LsvLog = ui::NovaListaDeLinhas(this, {QStringLiteral("Contrato"), QStringLiteral("Filial"), QStringLiteral("Mensagem")},
                                   {90, 180});
    LsvLog->setObjectName(QStringLiteral("LsvLog"));
    v->addWidget(LsvLog, 1);

    // The tags carry the same operation codes that FormShow tests to enable these controls, so a
    // changed code has to change in both places.
    SetTag(chbSalvaSqlDisco, kOpLoginSegurancaLancamento);
    SetTag(edtNmLoginSeguranca, kOpLoginSegurancaLancamento);
    SetTag(chbSalvaQryHalt, kOpEncerrarPeloLancamento);
    // exit(0) only asks the event loop to finish; the calling code keeps running. That is why
    // LancarParcelas returns right after calling this.
    EncerraPrograma = [] { QApplication::exit(0); };

    // Box rules: a tick changed by a rule runs that box's rule too.
    connect(chbMarcarTodasNenhumaFilial, &QCheckBox::toggled, this, [this](bool m) { ui::MarcaLsv(LsvFiliais, m); });
    connect(chbMarcarTodosNenhumPlano, &QCheckBox::toggled, this, [this](bool m) { ui::MarcaLsv(LsvPlanosManutencao, m); });
    connect(chbMarcarTodosNenhumStatus, &QCheckBox::toggled, this, [this](bool m) {
        for (int i = 0; i < CLBStatus->count(); ++i)
            CLBStatus->item(i)->setCheckState(m ? Qt::Checked : Qt::Unchecked);
    });
    // Uses clicked, not toggled, so only the user's own click reloads the plans from the database;
    // a setChecked from code would not.
    connect(chbApenasServicosAtivos, &QCheckBox::clicked, this, [this] { ExecutaAcao([this] { MontaPlanos(); }); });
    // A filter's edits are on, in the window colour, only while its box is ticked.
    connect(ChbFiltrarPorContrato, &QCheckBox::toggled, this, [this](bool m) { ui::HabilitaComCor(EdtDoContrato, m); });
    connect(chbFiltrarPorAquisicao, &QCheckBox::toggled, this, [this](bool m) {
        ui::HabilitaComCor(edtDtAquisicaoDe, m);
        ui::HabilitaComCor(edtDtAquisicaoAte, m);
    });
    connect(chbFiltrarPorRefPaga, &QCheckBox::toggled, this, [this](bool m) {
        ui::HabilitaComCor(EdtRefPaga, m);
        if (!m)
            chbPagouAnuidadeAtual->setChecked(false);
    });
    // The two annuity boxes set each other to the opposite value. The exchange ends by itself
    // because setChecked with the value a box already has emits no toggled: once both agree, no
    // further rule runs.
    connect(chbPagouAnuidadeAtual, &QCheckBox::toggled, this, [this](bool m) {
        chbRemoverPagouAnuidadeAtual->setChecked(!m);
        if (m)
            chbFiltrarPorRefPaga->setChecked(false);
    });
    connect(chbRemoverPagouAnuidadeAtual, &QCheckBox::toggled, this,
            [this](bool m) { chbPagouAnuidadeAtual->setChecked(!m); });
    // The combo returns to its first entry on ticking and on unticking, so a bank chosen earlier
    // does not survive either change. It can be used only while the box is clear.
    connect(chbBancoPadrao, &QCheckBox::clicked, this, [this](bool m) {
        cmbBanco->setCurrentIndex(0);
        cmbBanco->setEnabled(!m);
    });
    connect(chbPreventivosTarvelim, &QCheckBox::clicked, this, [](bool m) {
        if (m)
            Local->MSG_OK(QStringLiteral("ATENÇÃO, este campo normalmente é usado para Varnel - Tarvelim, mas quando"
                                         " marcado, será usado para todas AS filiais selecionadas!"),
                          true);
    });
    connect(BtnLancarParcelas, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { LancarParcelas(); }); });
    connect(btnCopiarErros, &QPushButton::clicked, this, [this] { CopiarErros(); });
    // The toggled rules run only on a change, and the boxes got their first state before being
    // connected. The edits must therefore be set by hand here, to match the boxes: only the
    // acquisition filter starts ticked.
    ui::HabilitaComCor(EdtDoContrato, false);
    ui::HabilitaComCor(EdtRefPaga, false);
    ui::HabilitaComCor(edtDtAquisicaoDe, true);
    ui::HabilitaComCor(edtDtAquisicaoAte, true);
    for (QTreeWidget *l : {LsvFiliais, LsvPlanosManutencao, LsvLog}) {
        // Turns off text editing only; the rows' check boxes still answer clicks.
        l->setEditTriggers(QAbstractItemView::NoEditTriggers);
        ui::SelecionaAoFocar(l);
    }
}

// Builds a name with the server's date and minute: login "user1" on 5 March 2025 at 14:07 gives
// "LGP_user1-20250305-14:07". The fixed part takes 19 characters and the edit holds 50, so a login
// of more than 31 characters cuts the end of the time.
QString TfrmLancamentoGlobal_Cemiterio::loginPadrao() const
{
    return QStringLiteral("LGP_") + Local->nmLogin + QLatin1Char('-') +
           Local->DataServidor().toString(QStringLiteral("yyyyMMdd-HH:mm"));
}

// Sets every default from the server's year, not the workstation's. In 2025 the form proposes
// competence 2026, months 01/2026 to 12/2026, acquisitions up to 31/10/2025 and paid due month
// 09/2025, whose edit is filled even though its filter starts off.
void TfrmLancamentoGlobal_Cemiterio::FormShow()
{
    TfrmSimples::FormShow();
    const bool diagnostico = Local->TemPermissao(kOpLoginSegurancaLancamento);
    // The enabled state of the login edit is read again in LancarParcelas, where a disabled edit
    // means the name is generated anew for each launch.
    chbSalvaSqlDisco->setEnabled(diagnostico);
    edtNmLoginSeguranca->setEnabled(diagnostico);
    chbSalvaQryHalt->setEnabled(Local->TemPermissao(kOpEncerrarPeloLancamento));
    const int ano = Local->DataServidor().date().year();
    EdtNnCompetencia->setValor(ano + 1);
    EdtIni->setText(QStringLiteral("01/%1").arg(ano + 1));
    EdtFim->setText(QStringLiteral("12/%1").arg(ano + 1));
    edtDtAquisicaoDe->setText(QStringLiteral("19/03/1989"));
    edtDtAquisicaoAte->setText(QStringLiteral("31/10/%1").arg(ano));
    EdtRefPaga->setText(QStringLiteral("09/%1").arg(ano));
    edtNmLoginSeguranca->setText(loginPadrao());

    // Cleared first so that filling the list again does not duplicate the branches.
    LsvFiliais->clear();
    auto f = FiliaisCemiterio();
    for (f->first(); !f->eof(); f->next()) {
        auto *it = new QTreeWidgetItem(LsvFiliais, {f->fieldByName(QStringLiteral("nmFilial")).asString().trimmed(),
                                                     f->fieldByName(QStringLiteral("sgEstado")).asString()});
        it->setData(0, Qt::UserRole, f->fieldByName(QStringLiteral("idFilial")).asInteger());
        // Setting a state is also what makes the check box appear; an item without one shows plain
        // text.
        it->setCheckState(0, Qt::Unchecked);
    }
    auto s = StatusAdimplenciaCemiterio();
    ui::MontaClb(QStringLiteral("idStatusAdimplencia"), QStringLiteral("nmStatusAdimplencia"), CLBStatus, s.get(), true, true);
    // Overrides the ticks left by the list filling: statuses 1, 2, 3 and 9 start ticked and any
    // other, such as 4, starts clear. The choice goes by the key stored in the item, so the order
    // of the list does not matter.
    for (int i = 0; i < CLBStatus->count(); ++i) {
        const int id = CLBStatus->item(i)->data(Qt::UserRole).toInt();
        CLBStatus->item(i)->setCheckState(id == 1 || id == 2 || id == 3 || id == 9 ? Qt::Checked : Qt::Unchecked);
    }
    MontaPlanos();
    auto b = BancosBoletoCemiterio();
    ui::MontaCbb(QStringLiteral("-- Do Contrato/Filial --"), QStringLiteral("idBanco"), QStringLiteral("nmBanco"), cmbBanco,
                 b.get(), true);
}

void TfrmLancamentoGlobal_Cemiterio::MontaPlanos()
{
    LsvPlanosManutencao->clear();
    auto q = PlanosManutencaoCemiterio(chbApenasServicosAtivos->isChecked());
    // Reads the query's current row, so it is valid only inside the loop below. An amount that
    // cannot be read as money is shown as zero instead of stopping the load.
    auto valor = [&](const char *campo) {
        return util::Dinheiro::deTexto(q->fieldByName(QLatin1String(campo)).asString()).value_or(util::Dinheiro()).formatado();
    };
    for (q->first(); !q->eof(); q->next()) {
        // The "Sim"/"Não" text in column 3 is data as well as display: Opcoes reads it back to
        // tell preventive plans from the others. Moving that column or changing the word "Não"
        // changes how plans are classified.
        auto *it = new QTreeWidgetItem(
            LsvPlanosManutencao,
            {q->fieldByName(QStringLiteral("nmPlanoManutencao")).asString().trimmed(), valor("vlParcelaNova"),
             valor("vlParcelaUnicaNova"),
             q->fieldByName(QStringLiteral("flPreventivo")).asBoolean() ? QStringLiteral("Sim") : QStringLiteral("Não"),
             q->fieldByName(QStringLiteral("Ativo")).asString()});
        // Opcoes takes the plan's key from this role of column 0, not from the visible text.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idPlanoManutencao")).asInteger());
        it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        it->setCheckState(0, chbMarcarTodosNenhumPlano->isChecked() ? Qt::Checked : Qt::Unchecked);
    }
}

// Takes a snapshot without validating it. Values of filters that are off are copied too, next to
// their flags, so a reader must test FiltrarPorContrato before cdContrato, and likewise for the
// others. LancarParcelas uses this one copy throughout, so edits made during a run do not affect
// it.
OpcoesLancamentoCemiterio TfrmLancamentoGlobal_Cemiterio::Opcoes() const
{
    OpcoesLancamentoCemiterio o;
    o.Filiais = ui::ChavesMarcadasLsv(LsvFiliais);
    o.Status = ui::MarcadosClb(CLBStatus);
    o.PreventivosComDefinicaoJazigo = chbPreventivosComDefinicaoJazigo->isChecked();
    o.PreventivosComEvento = chbPreventivosComEvento->isChecked();
    o.PreventivosTarvelim = chbPreventivosTarvelim->isChecked();
    QList<PlanoDaLista> planos;
    // Unticked plans are passed on too, each with its flag. A ticked row with key 12 and "Sim"
    // becomes {12, true, true}; anything other than exactly "Não" counts as preventive.
    for (int i = 0; i < LsvPlanosManutencao->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = LsvPlanosManutencao->topLevelItem(i);
        planos << PlanoDaLista{it->data(0, Qt::UserRole).toInt(), it->text(3) != QStringLiteral("Não"),
                               it->checkState(0) == Qt::Checked};
    }
    SeparaPlanos(planos, o);
    o.FiltrarPorContrato = ChbFiltrarPorContrato->isChecked();
    o.cdContrato = EdtDoContrato->text();
    o.FiltrarPorRefPaga = chbFiltrarPorRefPaga->isChecked();
    o.RefPaga = EdtRefPaga->text();
    o.FiltrarPorAquisicao = chbFiltrarPorAquisicao->isChecked();
    o.AquisicaoDe = DataDigitada(edtDtAquisicaoDe);
    o.AquisicaoAte = DataDigitada(edtDtAquisicaoAte);
    o.RefIni = EdtIni->text();
    o.RefFim = EdtFim->text();
    o.ContratosSemFaturas = chbContratosSemFaturas->isChecked();
    o.Competencia = EdtNnCompetencia->Valor();
    // A negative combo key becomes 0, so -1 is stored as 0 while 7 stays 7.
    o.idBanco = qMax(0, ui::CbbChave(cmbBanco));
    o.BancoPadrao = chbBancoPadrao->isChecked();
    o.RemoverCarneDataAniversario = chbRemoverCarneDataAniversario->isChecked();
    o.TodosBoleto = chkTodosBoleto->isChecked();
    o.PagouAnuidadeAtual = chbPagouAnuidadeAtual->isChecked();
    o.RemoverPagouAnuidadeAtual = chbRemoverPagouAnuidadeAtual->isChecked();
    o.LoginSeguranca = edtNmLoginSeguranca->text().trimmed();
    return o;
}

void TfrmLancamentoGlobal_Cemiterio::adicionaErro(const FalhaCemiterio &f)
{
    // Giving the list as parent adds the row and makes the list its owner. Neither this method nor
    // LancarParcelas clears the log, so failures of successive launches accumulate.
    new QTreeWidgetItem(LsvLog, {f.contrato, f.filial, f.mensagem});
    btnCopiarErros->setVisible(true);
}

void TfrmLancamentoGlobal_Cemiterio::LancarParcelas()
{
    // The processEvents calls below can deliver new input in the middle of a launch. This test
    // stops a second one even when the method is called directly and not through the button.
    if (!BtnLancarParcelas->isEnabled())
        return;
    const QDateTime partida = Local->DataServidor();
    lblTempoPartida->setText(partida.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    // Whoever may not edit the security login gets a fresh one stamped with this launch's time,
    // while an editable one is kept as typed. It must happen before Opcoes() reads the edit.
    if (!edtNmLoginSeguranca->isEnabled())
        edtNmLoginSeguranca->setText(loginPadrao());
    const int ano = partida.date().year();
    const OpcoesLancamentoCemiterio o = Opcoes();
    const FalhaOpcoesCemiterio falha = VerificaOpcoesCemiterio(o, ano);
    // An empty message means the options passed. Otherwise nothing has been disabled or selected
    // yet, so the user can correct the named control and try again.
    if (!falha.mensagem.isEmpty()) {
        Local->MSG_OK(falha.mensagem, true);
        if (QWidget *w = findChild<QWidget *>(falha.controle))
            w->setFocus();
        return;
    }
    BtnLancarParcelas->setEnabled(false);
    // Re-enables the button on every way out: the halt, the empty selection, the normal end or an
    // exception. Without it, one early return would leave the form unable to launch again.
    struct Religa {
        QPushButton *b;
        ~Religa() { b->setEnabled(true); }
    } religa{BtnLancarParcelas};

    LblProcesso->setText(QStringLiteral("Selecionando informações..."));
    // Lets the caption be painted before the selection blocks the window.
    QApplication::processEvents();
    const ConsultaCemiterio consulta = MontaSelecaoCemiterio(o, ano);
    // Diagnosis: the selection's SQL goes to the SQL dump folder, never to a fixed drive.
    if (chbSalvaSqlDisco->isChecked() || chbSalvaQryHalt->isChecked()) {
        // This query only carries the text and parameters to be saved and is not run here. The
        // dump comes before the contracts are selected, so the SQL is on disk even if the
        // selection then fails.
        db::Query q;
        q.setSQL(consulta.sql);
        q.bind(consulta.params);
        Local->SalvaTextoSQL(&q, QStringLiteral("LançamentoGlobalCemiterio.sql"));
        // This box alone is enough to write the dump, and it ends the work before any contract is
        // selected or launched.
        if (chbSalvaQryHalt->isChecked()) {
            EncerraPrograma();
            return;
        }
    }
    const QVector<ContratoCemiterio> contratos = SelecionaContratosCemiterio(consulta);
    // Leaving here also keeps the bar from getting the range 0 to 0, which Qt shows as an endless
    // busy indicator.
    if (contratos.isEmpty()) {
        LblProcesso->setText(QStringLiteral("Não há Contratos nesta filtragem!"));
        Local->MSG_OK(QStringLiteral("Não há Contratos nesta filtragem!"), true);
        return;
    }
    PGB->setRange(0, contratos.size());
    PGB->setValue(0);
    TLancamentoCemiterio run;
    // Both callbacks must be set before Executa, which is given the contracts to launch.
    run.aoErrar = [this](const FalhaCemiterio &f) { adicionaErro(f); };
    run.aoProgredir = [this](int i, int n, const ContratoCemiterio &c, const billing::EstatisticaLancamento &e) {
        LblProcesso->setText(LegendaCemiterio(i, n, c));
        lblTempoDecorrido->setText(billing::FormataDuracao(e.segundos));
        // While there is no forecast yet, the three forecast labels keep their previous text,
        // which after an earlier launch is that launch's last estimate.
        if (e.temPrevisao) {
            lblTempoNecessarioPrevisto->setText(billing::FormataDuracao(e.segundosNecessarios));
            lblTempoRestante->setText(billing::FormataDuracao(e.segundosRestantes));
            lblTempoFinalPrevisto->setText(e.fimPrevisto.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        }
        lblMediaSegundo->setText(FormataTaxaCemiterio(e.porSegundo));
        lblMediaMinuto->setText(FormataTaxaCemiterio(e.porMinuto));
        lblMediaHora->setText(FormataTaxaCemiterio(e.porHora));
        PGB->setValue(i);
        // Repaints the labels and the bar and keeps the window responsive between contracts; the
        // disabled button blocks a new launch meanwhile.
        QApplication::processEvents();
    };
    // Taken from the workstation's clock, unlike partida, which is the server's time and gives the
    // label and the year.
    const QDateTime inicioLocal = QDateTime::currentDateTime();
    // An optional hook that receives the run after its callbacks are in place, so it can adjust or
    // replace them before the launch begins.
    if (PreparaExecucao)
        PreparaExecucao(run);
    const ResumoCemiterio r = run.Executa(o, contratos, inicioLocal);
    // Booklet and boleto failures are added before the comparison: 2 and 0 give 2 > 0, so the flag
    // is true, and it is false only when both are zero.
    Local->MSG_OK(MensagemFinalCemiterio(r), r.falhasCarne + r.falhasBoleto > 0);
    // Only the caption and the bar are reset; the times and averages stay on screen as a record of
    // the finished launch.
    LblProcesso->clear();
    PGB->setValue(0);
}

void TfrmLancamentoGlobal_Cemiterio::CopiarErros()
{
    billing::CopiaErrosDaLista(LsvLog);
}

// The base class sees the key first, and if it changes Key the F12 test no longer matches. Zeroing
// Key marks F12 as used even while a launch is running and nothing is started.
void TfrmLancamentoGlobal_Cemiterio::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_F12) {
        Key = 0;
        // Goes through click() so the shortcut follows the same path as the mouse, including the
        // ExecutaAcao wrapper, which a direct call to LancarParcelas would skip.
        if (BtnLancarParcelas->isEnabled())
            BtnLancarParcelas->click();
    }
}
