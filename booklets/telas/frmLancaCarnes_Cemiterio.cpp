/*
 * Collects launch lines for cemetery maintenance booklets and launches them. Incluir freezes
 * branch, dates, plans and payment statuses into the text columns of a row of LSV; Lancar reads
 * those columns back by position, turns each row into a LinhaLancamentoCemiterio and passes it to
 * LancaLinhaCemiterio. The filter boxes, by contrast, are read when the launch starts and hold for
 * the whole run. FormShow has to run first, since it fills the lists and defaults the rest depends
 * on.
 */
#include "booklets/telas/frmLancaCarnes_Cemiterio.h"
#include "billing/lancamento/TelaDeLancamento.h"
#include "booklets/arquivos/LancamentoCarnesCemiterio.h"

#include "billing/lancamento/ListasDaTela.h"
#include "billing/lancamento/frmLancamentoGlobalPublico.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/RadioGrupo.h"
#include "core/util/Validadores.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmLancaCarnes_Cemiterio);

using namespace billing;

namespace {

// Role under which a row keeps its launch state. Lancar hands it to the run in the panel and
// EstadoDaLinha reads it from column 0, so both must use this constant. Plan and status ids sit in
// Qt::UserRole itself.
constexpr int kPapelEstado = Qt::UserRole + 2;

// A 9 in the mask demands a digit, and the separators stay in the text: an untouched "99/9999"
// field reads back as "/", so isEmpty() would not detect it.
QLineEdit *edicaoMascara(const QString &mascara, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setInputMask(mascara);
    return e;
}

} // namespace

TfrmLancaCarnes_Cemiterio::TfrmLancaCarnes_Cemiterio(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmLancaCarnes_Cemiterio"));
    setWindowTitle(QStringLiteral("Lançamento de Carnês Cemiterio"));
    FechaComEsc = true;
    AplicaMetadados(this);
    // Lancar passes this to ExecutaLancamento, for the row that saves its SQL and ends the program
    // instead of launching.
    EncerraPrograma = [] { QApplication::exit(0); };
    auto *g = new QGridLayout(this);
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Escolha uma Filial:"), this), r, 0);
    cmbFiliais = new QComboBox(this);
    g->addWidget(cmbFiliais, r, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Status Adimplência:"), this), r, 4);
    CLBStatus = new QListWidget(this);
    // The status and plan lists span three grid rows in the right-hand columns, with their
    // tick-all boxes in the row after. The fields on the left go on using the same rows, which is
    // why r moves on by only one after this block.
    g->addWidget(CLBStatus, r + 1, 4, 3, 2);
    chbMarcarTodosNenhumStatus = new QCheckBox(QStringLiteral("Marcar todos/nenhum"), this);
    g->addWidget(chbMarcarTodosNenhumStatus, r + 4, 4, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Plano de Manutenção"), this), r, 6);
    LsvPlanosManutencao = new QTreeWidget(this);
    LsvPlanosManutencao->setRootIsDecorated(false);
    LsvPlanosManutencao->setHeaderLabels({QStringLiteral("Plano de Manutenção"), QStringLiteral("Preventivo")});
    g->addWidget(LsvPlanosManutencao, r + 1, 6, 3, 2);
    chbMarcaDesmarcaTodos = new QCheckBox(QStringLiteral("Marca/Desmarca todos"), this);
    g->addWidget(chbMarcaDesmarcaTodos, r + 4, 6, 1, 2);
    ++r;
    rdgCobrancaEmDomicilio = new TRadioGrupo(QStringLiteral("Cobrança em Domicílio"),
                                             {QStringLiteral("Com Cobrança"), QStringLiteral("Sem Cobrança"),
                                              QStringLiteral("Ambos")},
                                             this);
    rdgTipoPagamento = new TRadioGrupo(QStringLiteral("Tipo de Pagamento"), {QStringLiteral("BOLETO"), QStringLiteral("CARNÊ")},
                                       this);
    rdgCobrancaEmDomicilio->setColunas(1);
    g->addWidget(rdgCobrancaEmDomicilio, r, 0, 1, 2);
    rdgTipoPagamento->setColunas(1);
    g->addWidget(rdgTipoPagamento, r++, 2, 1, 2);
    // Puts the label in the given column and the field in the next, so pairs at columns 0 and 2
    // fill the left four columns.
    auto rotulo = [&](const QString &t, QWidget *w, int linha, int coluna) {
        g->addWidget(new QLabel(t, this), linha, coluna);
        g->addWidget(w, linha, coluna + 1);
    };
    EdtRefPaga = edicaoMascara(QStringLiteral("99/9999"), this);
    EdtDtAdesao = edicaoMascara(QStringLiteral("99/99/9999"), this);
    EdtVencIni = edicaoMascara(QStringLiteral("99/99/9999"), this);
    EdtVencFim = edicaoMascara(QStringLiteral("99/99/9999"), this);
    EdtNomeArquivo = new QLineEdit(this);
    // The limit also cuts text set by code: a longer abbreviation coming from cliqueFilial keeps
    // its first four characters.
    EdtNomeArquivo->setMaxLength(4);
    EdtExtensao = new QLineEdit(this);
    EdtExtensao->setMaxLength(3);
    EdtNnRemessa = new TIntegerEdt(this);
    EdtNnAnoCompetencia = new TIntegerEdt(this);
    edtQtdPaginasGrafica = new TIntegerEdt(this);
    edtQtdPaginasGrafica->setToolTip(QStringLiteral("Quantidade padrão é 4004, mas depende da gráfica"));
    rotulo(QStringLiteral("Deve estar pago*:"), EdtRefPaga, r, 0);
    rotulo(QStringLiteral("Adesão ATÉ o dia:"), EdtDtAdesao, r++, 2);
    rotulo(QStringLiteral("Vencimento do dia:"), EdtVencIni, r, 0);
    rotulo(QStringLiteral("Até o dia:"), EdtVencFim, r++, 2);
    rotulo(QStringLiteral("Abrev. filial:"), EdtNomeArquivo, r, 0);
    rotulo(QStringLiteral("Extensão arq.:"), EdtExtensao, r++, 2);
    rotulo(QStringLiteral("Nº da Remessa:"), EdtNnRemessa, r, 0);
    rotulo(QStringLiteral("Competência:"), EdtNnAnoCompetencia, r++, 2);
    rotulo(QStringLiteral("Qtd páginas:"), edtQtdPaginasGrafica, r++, 0);

    auto caixa = [this](const QString &t, bool marcada) {
        auto *c = new QCheckBox(t, this);
        c->setChecked(marcada);
        return c;
    };
    chbFiltrarPorRefPaga = caixa(QStringLiteral("Filtrar Vencimento"), false);
    chbPagouAnuidadeAtual = caixa(QStringLiteral("Contratos que pagaram anuidade atual"), false);
    chbRemoverPagouAnuidadeAtual = caixa(QStringLiteral("Remover quem pagou anuidade atual"), true);
    chbRemoverCarneDataAniversario =
        caixa(QStringLiteral("Remover contratos com \"Lançamento por aniversário\""), true);
    chbPreventivosComDefinicaoJazigo = caixa(QStringLiteral("Plano Preventivo, somente com definição do jazigo"), true);
    chbPreventivosComEvento = caixa(QStringLiteral("Plano Preventivo, somente com evento"), true);
    chbPreventivosTarvelim = caixa(
        QStringLiteral("(Varnel - Tarvelim) Preventivos sem definição, com parcelamento de jazigo concluído"), false);
    chbConsiderarComoBoleto = caixa(QStringLiteral("Considerar todos como BOLETO"), true);
    chbSalvaSqlDisco = caixa(QStringLiteral("SaveToFile"), false);
    chbSalvaQryHalt = caixa(QStringLiteral("SaveToFile e SAIR"), false);
    int c = 0;
    for (QCheckBox *b : {chbFiltrarPorRefPaga, chbPagouAnuidadeAtual, chbRemoverPagouAnuidadeAtual,
                         chbRemoverCarneDataAniversario, chbPreventivosComDefinicaoJazigo, chbPreventivosComEvento,
                         chbPreventivosTarvelim, chbConsiderarComoBoleto, chbSalvaSqlDisco, chbSalvaQryHalt}) {
        // Three boxes to a row, each two columns wide. The eighth box has c = 7, so it lands in
        // row r + 2, column 2.
        g->addWidget(b, r + c / 3, (c % 3) * 2, 1, 2);
        ++c;
    }
    // Ten boxes at three to a row take four rows, the last holding one box; another row of boxes
    // needs a larger step here.
    r += 4;
    btnIncluir = new QPushButton(QStringLiteral("&Incluir"), this);
    btnExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    btnLimpar = new QPushButton(QStringLiteral("&Limpar"), this);
    btnLancar = new QPushButton(QStringLiteral("&Lançar (F12)"), this);
    g->addWidget(btnIncluir, r, 0);
    g->addWidget(btnExcluir, r, 1);
    g->addWidget(btnLimpar, r, 2);
    g->addWidget(btnLancar, r++, 6, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Arquivos a serem gerados:"), this), r++, 0, 1, 4);
    LSV = new QTreeWidget(this);
    LSV->setObjectName(QStringLiteral("LSV"));
    // The order of these columns is a contract: Incluir writes them in this order and Lancar reads
    // them by number. Inserting or moving one means changing both.
    LSV->setHeaderLabels({QStringLiteral("Filial"), QStringLiteral("Venc. Pago"), QStringLiteral("Adesão até"),
                          QStringLiteral("Cob. Dom."), QStringLiteral("Gerar de..."), QStringLiteral("Gerar até..."),
                          QStringLiteral("Arquivo"), QStringLiteral("Ext."), QStringLiteral("Nomes dos planos"),
                          QStringLiteral("IDs dos planos"), QStringLiteral("IDs Preventivos"), QStringLiteral("Pagamento"),
                          QString()});
    // Column 9 holds the plan ids and column 12 the status ids. They are hidden from the user, but
    // Lancar needs them.
    LSV->setColumnHidden(9, true);
    LSV->setColumnHidden(12, true);
    g->addWidget(LSV, r++, 0, 1, 8);
    Lista = new TListaDeArquivos(LSV, QStringLiteral("TfrmLancaCarnes_Cemiterio"), false);
    LblMsgGeral = new QLabel(this);
    LblMsgArquivo = new QLabel(this);
    PGBGeral = new QProgressBar(this);
    PGBArquivo = new QProgressBar(this);
    g->addWidget(LblMsgGeral, r, 0, 1, 4);
    g->addWidget(PGBGeral, r++, 4, 1, 4);
    g->addWidget(LblMsgArquivo, r, 0, 1, 4);
    g->addWidget(PGBArquivo, r++, 4, 1, 4);

    // activated fires only when the user picks an entry, not on setCurrentIndex, so FormShow and
    // Incluir call cliqueFilial themselves after changing the branch.
    connect(cmbFiliais, &QComboBox::activated, this, [this] { cliqueFilial(); });
    connect(rdgCobrancaEmDomicilio, &TRadioGrupo::clicado, this, [this] { AtualizaExtensao(); });
    connect(EdtNnRemessa, &QLineEdit::editingFinished, this, [this] { AtualizaExtensao(); });
    connect(EdtNnAnoCompetencia, &QLineEdit::editingFinished, this, [this] { AtualizaExtensao(); });
    connect(chbFiltrarPorRefPaga, &QCheckBox::clicked, this, [this](bool m) {
        EdtRefPaga->setEnabled(m);
        EdtRefPaga->setStyleSheet(m ? QStringLiteral("background-color: white;")
                                    : QStringLiteral("background-color: lightgray;"));
        // The current-annuity box goes with the paid reference, so it must not stay ticked once
        // the reference filter is off.
        if (!m)
            chbPagouAnuidadeAtual->setChecked(false);
    });
    // Month 00 in the reference marks the current annuity: "00/2024" ticks the box and "09/2024"
    // unticks it.
    connect(EdtRefPaga, &QLineEdit::editingFinished, this,
            [this] { chbPagouAnuidadeAtual->setChecked(EdtRefPaga->text().startsWith(QStringLiteral("00"))); });
    connect(chbConsiderarComoBoleto, &QCheckBox::toggled, this, [this] { atualizaTipoPagamento(); });
    connect(chbRemoverPagouAnuidadeAtual, &QCheckBox::clicked, this, [this] { atualizaTipoPagamento(); });
    connect(chbMarcaDesmarcaTodos, &QCheckBox::toggled, this, [this](bool m) {
        for (int i = 0; i < LsvPlanosManutencao->topLevelItemCount(); ++i)
            LsvPlanosManutencao->topLevelItem(i)->setCheckState(0, m ? Qt::Checked : Qt::Unchecked);
    });
    connect(chbMarcarTodosNenhumStatus, &QCheckBox::toggled, this, [this](bool m) {
        for (int i = 0; i < CLBStatus->count(); ++i)
            CLBStatus->item(i)->setCheckState(m ? Qt::Checked : Qt::Unchecked);
    });
    connect(btnIncluir, &QPushButton::clicked, this, [this] { Incluir(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { Lista->ExcluiSelecionada(); });
    connect(btnLimpar, &QPushButton::clicked, this, [this] { Lista->Limpa(); });
    connect(btnLancar, &QPushButton::clicked, this, [this] { Lancar(); });
    // Shows the message kept in the row's object; a row without one does nothing on double click.
    connect(LSV, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem *it) {
        const QString m = TListaDeArquivos::Objeto(it).Mensagem;
        if (!m.isEmpty())
            Local->MSG_OK(m);
    });
}

// Loads the statuses, branches and plans, then sets the defaults. Rows left from an earlier
// showing are dropped first, and so are any ticks, as the lists are rebuilt from the database.
void TfrmLancaCarnes_Cemiterio::FormShow()
{
    TfrmSimples::FormShow();
    Lista->Limpa();
    // Payment statuses, 1, 2, 3 and 9 ticked.
    db::Query q;
    q.setSQL(QStringLiteral("select idStatusAdimplencia, trim(nmStatusAdimplencia) as nmStatusAdimplencia"
                            " from cntStatusAdimplencia order by nmStatusAdimplencia"));
    q.open();
    CLBStatus->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QListWidgetItem(q.fieldByName(QStringLiteral("nmStatusAdimplencia")).asString(), CLBStatus);
        const int id = q.fieldByName(QStringLiteral("idStatusAdimplencia")).asInteger();
        it->setData(Qt::UserRole, id);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(id == 1 || id == 2 || id == 3 || id == 9 ? Qt::Checked : Qt::Unchecked);
    }
    MontaCbbFiliaisDeLancamento(cmbFiliais, nullptr, 2, 0, 0, QStringLiteral("LancaCarnesCemiterioFiliais.SQL"));
    db::Query p;
    p.setSQL(QStringLiteral("select idPlanoManutencao, trim(nmPlanoManutencao) as nmPlanoManutencao, flPreventivo"
                            " from cmtPlanoManutencao order by nmPlanoManutencao"));
    p.open();
    LsvPlanosManutencao->clear();
    for (p.first(); !p.eof(); p.next()) {
        auto *it = new QTreeWidgetItem(LsvPlanosManutencao);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // Plans start unticked, which Incluir takes as all of them, not as none.
        it->setCheckState(0, Qt::Unchecked);
        it->setData(0, Qt::UserRole, p.fieldByName(QStringLiteral("idPlanoManutencao")).asInteger());
        it->setText(0, p.fieldByName(QStringLiteral("nmPlanoManutencao")).asString());
        // This text is more than display: Incluir compares it with "SIM" to tell preventive plans
        // apart, so the wording must change in both places.
        it->setText(1, p.fieldByName(QStringLiteral("flPreventivo")).asBoolean() ? QStringLiteral("SIM")
                                                                                 : QStringLiteral("NÃO"));
    }
    rdgCobrancaEmDomicilio->setItemIndex(0);
    rdgTipoPagamento->setItemIndex(0);
    // Filling the combo does not fire activated, so the abbreviation of the branch now selected is
    // put in by hand.
    cliqueFilial();
    // The year comes from the server, so a wrong clock on the workstation does not shift the
    // defaults. With 2024 they are competence 2025, due dates 01/01/2025 to 31/12/2025, adhesion
    // up to 31/10/2024 and paid reference 09/2024.
    m_ano = Local->DataServidor().date().year();
    EdtNnRemessa->setValor(1);
    EdtNnAnoCompetencia->setValor(m_ano + 1);
    EdtVencIni->setText(QStringLiteral("01/01/%1").arg(m_ano + 1));
    EdtVencFim->setText(QStringLiteral("31/12/%1").arg(m_ano + 1));
    EdtDtAdesao->setText(QStringLiteral("31/10/%1").arg(m_ano));
    EdtRefPaga->setText(QStringLiteral("09/%1").arg(m_ano));
    // Matches chbFiltrarPorRefPaga, which starts unticked; ticking it opens the field.
    EdtRefPaga->setEnabled(false);
    edtQtdPaginasGrafica->setValor(4004);
    // Has to come after the home-collection choice and the batch number are set, as the extension
    // is built from both.
    AtualizaExtensao();
    // Without the permission the box is greyed out; for chbSalvaQryHalt, Lancar looks at this
    // enabled state as well as at the tick.
    chbSalvaSqlDisco->setEnabled(Local->TemPermissao(kOpLoginSegurancaLancamento));
    chbSalvaQryHalt->setEnabled(Local->TemPermissao(kOpEncerrarPeloLancamento));
    // chbConsiderarComoBoleto was ticked before its signal was connected, so the payment type is
    // locked only by this call.
    atualizaTipoPagamento();
}

// F12 works as a click on btnLancar. The base class sees the key first, and zeroing Key marks it
// as used even while the button is disabled and nothing starts.
void TfrmLancaCarnes_Cemiterio::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_F12) {
        Key = 0;
        if (btnLancar->isEnabled())
            btnLancar->click();
    }
}

void TfrmLancaCarnes_Cemiterio::cliqueFilial()
{
    EdtNomeArquivo->setText(cmbFiliais->currentData(kPapelAbreviacao).toString().trimmed());
}

// While all rows are to count as boletos, choosing a payment type would have no effect, so the
// group is locked.
void TfrmLancaCarnes_Cemiterio::atualizaTipoPagamento()
{
    rdgTipoPagamento->setEnabled(!chbConsiderarComoBoleto->isChecked());
}

void TfrmLancaCarnes_Cemiterio::AtualizaExtensao()
{
    EdtExtensao->setText(ExtensaoDoArquivo(rdgCobrancaEmDomicilio->itemIndex(), EdtNnRemessa->text()));
}

// Gives -1 both for a null item and for a row that has no state stored yet, which keeps such rows
// apart from one whose state is 0.
int TfrmLancaCarnes_Cemiterio::EstadoDaLinha(const QTreeWidgetItem *item)
{
    const QVariant v = item ? item->data(0, kPapelEstado) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

// Gathers the ticked statuses and plans, refuses incomplete input with the focus on the field to
// correct, adds the row and then moves the options on for the next one. Nothing reaches the list
// until every check has passed.
void TfrmLancaCarnes_Cemiterio::Incluir()
{
    QStringList status;
    for (int i = 0; i < CLBStatus->count(); ++i)
        if (CLBStatus->item(i)->checkState() == Qt::Checked)
            status << QString::number(CLBStatus->item(i)->data(Qt::UserRole).toInt());
    // Preventive plans are kept apart only if at least one of the three preventive filters is on.
    // With plan 3 ordinary and plan 7 preventive, one filter on gives "3" and "7" in separate
    // columns; all off gives "3, 7" among the ordinary ones.
    const bool algumPreventivo = chbPreventivosComDefinicaoJazigo->isChecked() || chbPreventivosComEvento->isChecked()
                                 || chbPreventivosTarvelim->isChecked();
    QStringList nomes, planos, preventivos;
    QList<QTreeWidgetItem *> marcados = ui::MarcadosLsv(LsvPlanosManutencao);
    // Nothing ticked means every plan, so the refusal for missing plans below can only come up
    // when the plan list itself is empty.
    if (marcados.isEmpty())
        for (int i = 0; i < LsvPlanosManutencao->topLevelItemCount(); ++i)
            marcados << LsvPlanosManutencao->topLevelItem(i);
    for (QTreeWidgetItem *it : marcados) {
        nomes << it->text(0);
        const QString id = QString::number(it->data(0, Qt::UserRole).toInt());
        if (it->text(1) == QStringLiteral("SIM") && algumPreventivo)
            preventivos << id;
        else
            planos << id;
    }
    auto recusa = [](const QString &texto, QWidget *campo, bool erro = true) {
        Local->MSG_OK(texto, erro);
        campo->setFocus();
    };
    if (nomes.isEmpty())
        return recusa(QStringLiteral("Você deve escolher pelo menos um grupo de serviços!"), LsvPlanosManutencao, false);
    if (status.isEmpty())
        return recusa(QStringLiteral("Selecione pelo menos um Status!"), CLBStatus);
    const QString ref = EdtRefPaga->text();
    if (!ChecaCamposDaLinha({EdtRefPaga, EdtDtAdesao, EdtVencIni, EdtVencFim, EdtNomeArquivo, EdtExtensao, true, QStringLiteral("\r")}))
        return;
    const QString motivo = booklets::RecusaDoLancamentoCemiterio(ref, chbPagouAnuidadeAtual->isChecked(),
                                                                 edtQtdPaginasGrafica->Valor());
    // The field to focus is picked by finding "páginas" in the refusal's text; rewording that
    // message without the word would send the user to the paid reference instead.
    if (!motivo.isEmpty())
        return recusa(motivo, motivo.contains(QStringLiteral("páginas")) ? static_cast<QWidget *>(edtQtdPaginasGrafica)
                                                                           : static_cast<QWidget *>(EdtRefPaga));
    // The batch number is part of what AtualizaExtensao builds the file extension from, and that
    // field holds three characters at most.
    if (!CabeEmDoisDigitos(EdtNnRemessa->text()))
        return recusa(QStringLiteral("O Nº da Remessa deve ter no máximo 2 dígitos (até 99)."), EdtNnRemessa);
    if (cmbFiliais->currentIndex() < 0)
        return recusa(QStringLiteral("Escolha uma filial."), cmbFiliais);

    // Indexed by the radio choice, and matched again as text in Lancar. value() gives an empty
    // string when nothing is chosen, where operator[] would be out of range.
    static const QStringList cobranca = {QStringLiteral("Com"), QStringLiteral("Sem"), QStringLiteral("Ambos")};
    TObjetoArquivo o;
    // The row shows only the branch's name, so its id travels in the attached object, from which
    // Lancar takes it.
    o.idFilial = cmbFiliais->currentData().toInt();
    const QString pagamento = rdgTipoPagamento->itemIndex() == 1 ? QStringLiteral("Carnê") : QStringLiteral("Boleto");
    // The branch name fills column 0 and the values listed here fill columns 1 to 12 in order: the
    // reference lands in 1, the plan ids in 9, the preventive ids in 10 and the statuses in 12.
    Lista->Adiciona(cmbFiliais->currentText(), o,
                    {ref, EdtDtAdesao->text(), cobranca.value(rdgCobrancaEmDomicilio->itemIndex()), EdtVencIni->text(),
                     EdtVencFim->text(), EdtNomeArquivo->text().toUpper(), EdtExtensao->text().toUpper(),
                     nomes.join(QStringLiteral(", ")), planos.join(QStringLiteral(", ")),
                     preventivos.join(QStringLiteral(", ")), pagamento, status.join(QStringLiteral(", "))});
    const OpcoesDaLinha antes{rdgCobrancaEmDomicilio->itemIndex(), 0, cmbFiliais->currentIndex(), cmbFiliais->count()};
    // The next row's options are worked out from the present ones and the number of branches, so a
    // series of rows can be added without setting each by hand.
    const OpcoesDaLinha depois = AjustaOpcoesCemiterio(antes);
    rdgCobrancaEmDomicilio->setItemIndex(depois.cobranca);
    if (depois.filial != antes.filial) {
        cmbFiliais->setCurrentIndex(depois.filial);
        // setCurrentIndex does not fire activated, so without this call the next row would carry
        // the previous branch's abbreviation.
        cliqueFilial();
    }
    // Comes last because the home-collection choice may just have changed, and the extension
    // follows it.
    AtualizaExtensao();
}

// Takes the options from the screen once, then lets ExecutaLancamento call the function below for
// the rows. Changing a filter box after Incluir therefore affects rows already in the list, while
// changing a date or a plan does not.
void TfrmLancaCarnes_Cemiterio::Lancar()
{
    const int n = Lista->Quantidade();
    const TPainelDoLancamento painel{btnLancar, btnIncluir, cmbFiliais, LSV, PGBGeral, PGBArquivo, LblMsgGeral, LblMsgArquivo,
                                     kPapelEstado, 2, false, true};
    if (!IniciaLancamento(painel, n))
        return;
    booklets::OpcoesLancaCarnesCemiterio op;
    op.preventivoComDefinicaoJazigo = chbPreventivosComDefinicaoJazigo->isChecked();
    op.preventivoComEvento = chbPreventivosComEvento->isChecked();
    op.preventivoTarvelim = chbPreventivosTarvelim->isChecked();
    op.considerarComoBoleto = chbConsiderarComoBoleto->isChecked();
    op.removerCarneDataAniversario = chbRemoverCarneDataAniversario->isChecked();
    op.removerPagouAnuidadeAtual = chbRemoverPagouAnuidadeAtual->isChecked();
    op.filtrarPorRefPaga = chbFiltrarPorRefPaga->isChecked();
    op.pagouAnuidadeAtual = chbPagouAnuidadeAtual->isChecked();
    op.qtdPaginasGrafica = edtQtdPaginasGrafica->Valor();
    // Asked of the server again instead of using m_ano, which dates from when the screen was
    // shown.
    op.anoServidor = Local->DataServidor().date().year();
    op.nnAnoCompetencia = EdtNnAnoCompetencia->Valor();
    op.nnRemessa = EdtNnRemessa->Valor();
    // The function holds op and the other locals by reference, so it may only be called while
    // Lancar is still running.
    ExecutaLancamento(painel, n, [&](QTreeWidgetItem *it, const std::function<void(int, int)> &progresso) -> std::optional<ResultadoDaLinha> {
        booklets::LinhaLancamentoCemiterio l;
        l.idFilial = TListaDeArquivos::Objeto(it).idFilial;
        l.ReferenciaPaga = it->text(1);
        const QString cob = it->text(3);
        // "Com" gives 1, "Sem" gives 2 and any other text, "Ambos" included, gives 3. These are
        // not the radio indexes, which start at 0.
        l.CobEmDomicilio = cob == QStringLiteral("Com") ? 1 : cob == QStringLiteral("Sem") ? 2 : 3;
        // A "Boleto" row is always a boleto. A "Carnê" row becomes one when considerarComoBoleto
        // is on and stays a booklet when it is off.
        l.GeraBoleto = it->text(11) == QStringLiteral("Boleto") ? true : op.considerarComoBoleto;
        l.DataVencIni = DataDoLancamento(it->text(4));
        l.DataVencFim = DataDoLancamento(it->text(5));
        l.Nome_Temp = it->text(6);
        l.Extensao = it->text(7);
        // Turns the comma-joined ids back into keys. The preventive column is empty when Incluir
        // put all the plans together.
        l.PlanosManutencao = ChavesDaColuna(it->text(9));
        l.PlanosPreventivo = ChavesDaColuna(it->text(10));
        l.StatusAdimplencia = ChavesDaColuna(it->text(12));
        // A disabled box can still be ticked, so the enabled state is tested too; without the
        // permission, the row is launched as usual.
        if (chbSalvaQryHalt->isEnabled() && chbSalvaQryHalt->isChecked()) {
            // The selection's text is kept and nothing runs; the program then ends.
            booklets::OpcoesLancaCarnesCemiterio so = op;
            // Set on a copy, so the save-only flag never gets into the options shared by the
            // ordinary launches.
            so.apenasSalvarSQL = true;
            booklets::SelecionaFaturasCemiterio(l, so);
            return std::nullopt;
        }
        return booklets::LancaLinhaCemiterio(l, op, nullptr, progresso);
    }, EncerraPrograma);
}
