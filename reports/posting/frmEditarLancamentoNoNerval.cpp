/*
 * Dialog for correcting one proposed posting: event, accounts, description, bank account, card,
 * boleto and destination branch. The caller sets the ids and flags first; FormShow then fills the
 * combos from the accounting database, picks the line's entries and locks what the line has
 * already settled. While it is open, choosing an event brings its accounts, and choosing a bank
 * account, card or boleto can bring its branch. OK closes with 1 after the checks and Cancelar
 * with 2; the line itself is not touched here, as the caller reads the combos afterwards.
 */
#include "reports/posting/frmEditarLancamentoNoNerval.h"

#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/Avisos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmEditarLancamentoNoNerval);

namespace {
// Text and key travel in one string split by a tab, such as "1.01 - Caixa", a tab and 7. Filtra
// takes the part before the tab as the text and the part after it as the key.
QString Item(const QString &texto, int chave) { return texto + QLatin1Char('\t') + QString::number(chave); }
} // namespace

TfrmEditarLancamentoNoNerval::TfrmEditarLancamentoNoNerval(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *raiz = IniciaDialogo(QStringLiteral("frmEditarLancamentoNoNerval"),
                                      QStringLiteral("Editar Lançamento no Nerval"), QSize(620, 420));
    auto *g = new QGridLayout;
    int linha = 0;
    // Adds one labelled row and moves linha on, so the order of the calls is the order on screen.
    // A null busca means a row without a search button, and nomeBusca is then not read.
    auto combo = [&](const QString &rotulo, const char *nome, QLabel *&lbl, QPushButton **busca, const char *nomeBusca) {
        lbl = new QLabel(rotulo);
        g->addWidget(lbl, linha, 0);
        auto *c = new QComboBox;
        c->setObjectName(QString::fromLatin1(nome));
        g->addWidget(c, linha, 1);
        if (busca) {
            *busca = new QPushButton(QStringLiteral("..."));
            (*busca)->setObjectName(QString::fromLatin1(nomeBusca));
            (*busca)->setToolTip(QStringLiteral("Localizar"));
            (*busca)->setFixedWidth(30);
            g->addWidget(*busca, linha, 2);
        }
        ++linha;
        return c;
    };
    cmbEvento = combo(QStringLiteral("Evento"), "cmbEvento", m_lblEvento, &btnLocalizarEvento, "btnLocalizarEvento");
    cmbContaDebito = combo(QStringLiteral("Conta de Débito"), "cmbContaDebito", m_lblDebito, &btnLocalizarContaDebito,
                           "btnLocalizarContaDebito");
    cmbContaCredito = combo(QStringLiteral("Conta de Crédito"), "cmbContaCredito", m_lblCredito, &btnLocalizarContaCredito,
                            "btnLocalizarContaCredito");
    g->addWidget(new QLabel(QStringLiteral("Descrição do lançamento")), linha, 0);
    edtDsHistorico = new QLineEdit;
    edtDsHistorico->setObjectName(QStringLiteral("edtDsHistorico"));
    edtDsHistorico->setMaxLength(250);
    g->addWidget(edtDsHistorico, linha++, 1, 1, 2);
    auto *lblValor = new QLabel(QStringLiteral("Valor do Lançamento"));
    lblValor->setEnabled(false);
    g->addWidget(lblValor, linha, 0);
    edtVlLancamento = new QLineEdit;
    edtVlLancamento->setObjectName(QStringLiteral("edtVlLancamento"));
    edtVlLancamento->setEnabled(false);
    g->addWidget(edtVlLancamento, linha++, 1);
    cmbContaBancaria = combo(QStringLiteral("Conta bancária"), "cmbContaBancaria", m_lblConta, nullptr, nullptr);
    cmbCartao = combo(QStringLiteral("Cartão"), "cmbCartao", m_lblCartao, nullptr, nullptr);
    cmbBoleto = combo(QStringLiteral("Boleto"), "cmbBoleto", m_lblBoleto, nullptr, nullptr);
    cmbFilialDestino = combo(QStringLiteral("Filial Destino"), "cmbFilialDestino", m_lblFilial, nullptr, nullptr);
    g->setColumnStretch(1, 1);
    raiz->addLayout(g);
    raiz->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    raiz->addLayout(botoes);

    // texto arrives with the last filter and is overwritten only on OK, so a cancelled search
    // leaves the caller's text alone.
    Pergunta = [this](const QString &prompt, QString &texto) {
        bool ok = false;
        const QString t = QInputDialog::getText(this, QStringLiteral("Localizar"), prompt, QLineEdit::Normal, texto, &ok);
        if (ok)
            texto = t;
        return ok;
    };
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Fecha(2); });
    // activated fires for a choice by the user and not for setCurrentIndex, so filling the combos
    // does not set off these handlers. MontaEvento calls cmbEventoChange itself for that reason.
    connect(cmbEvento, qOverload<int>(&QComboBox::activated), this, [this] { cmbEventoChange(); });
    // The flag is read when the user chooses, not here, because the caller sets it after
    // construction.
    connect(cmbContaBancaria, qOverload<int>(&QComboBox::activated), this,
            [this] { SegueFilial(cmbContaBancaria, m_filialDaConta, UsaFilialDaConta); });
    connect(cmbCartao, qOverload<int>(&QComboBox::activated), this,
            [this] { SegueFilial(cmbCartao, m_filialDoCartao, UsaFilialDoCartao); });
    connect(cmbBoleto, qOverload<int>(&QComboBox::activated), this,
            [this] { SegueFilial(cmbBoleto, m_filialDoBoleto, UsaFilialDoBoleto); });
    connect(btnLocalizarEvento, &QPushButton::clicked, this, [this] { Localiza(cmbEvento); });
    connect(btnLocalizarContaDebito, &QPushButton::clicked, this, [this] { Localiza(cmbContaDebito); });
    connect(btnLocalizarContaCredito, &QPushButton::clicked, this, [this] { Localiza(cmbContaCredito); });
}

// 0 stands both for the "none" entry and for no entry at all; a caller that needs the difference
// has to test currentIndex.
int TfrmEditarLancamentoNoNerval::Chave(const QComboBox *c)
{
    return c->currentIndex() < 0 ? 0 : c->currentData().toInt();
}

// A key that is not in the list falls back to the first entry, unlike MontaFixa, which then leaves
// the combo without one.
static void Seleciona(QComboBox *c, int chave)
{
    const int i = c->findData(chave);
    c->setCurrentIndex(i >= 0 ? i : (c->count() > 0 ? 0 : -1));
}

// The accounts are loaded after the event, so the line's own accounts replace those that
// cmbEventoChange put there. PintaCampos comes last because it colours by the enabled state.
void TfrmEditarLancamentoNoNerval::FormShow()
{
    TfrmSimples::FormShow();
    edtVlLancamento->setText(Valor.formatado());
    MontaEvento();
    MontaContasDebitoECredito();
    MontaContaBancaria();
    MontaCartao();
    MontaBoleto();
    MontaFilial();
    btnOK->setFocus();
    m_lblConta->setEnabled(EscolherConta);
    cmbContaBancaria->setEnabled(EscolherConta);
    m_lblCartao->setEnabled(EscolherCartao);
    cmbCartao->setEnabled(EscolherCartao);
    m_lblBoleto->setEnabled(EscolherBoleto);
    cmbBoleto->setEnabled(EscolherBoleto);
    const bool livre = !UsaFilialDaConta && !UsaFilialDoCartao && !UsaFilialDoBoleto;
    m_lblFilial->setEnabled(livre);
    cmbFilialDestino->setEnabled(livre);
    PintaCampos();
}

void TfrmEditarLancamentoNoNerval::MontaEvento()
{
    cmbEvento->clear();
    ListaEventos.clear();
    FiltroEvento.clear();
    db::Query q;
    q.setSQL(QStringLiteral("select E.idEVENTO, trim(E.nmEVENTO) || ' - ' || trim(E.cdEVENTO) as Conta, E.idCONTACREDITO,"
                            " E.idCONTADEBITO, E.idEVENTOEFETIVACAO, E.dsHistorico from dbNERVAL.vkdEVENTO E order by E.nmEVENTO"));
    q.open();
    cmbEvento->addItem(QStringLiteral("-- NENHUM --"), 0);
    for (q.first(); !q.eof(); q.next()) {
        // Read by position, with the credit account before the debit one as in the select; the two
        // orders have to change together.
        TEvento e{q.field(0).asInteger(), q.field(1).asString(), q.field(2).asInteger(), q.field(3).asInteger(),
                  q.field(4).asInteger(), q.field(5).asString()};
        ListaEventos << e;
        cmbEvento->addItem(e.Conta, e.idEVENTO);
    }
    // An event the line already has is fixed, so the combo and its search open just for a line
    // without one.
    const bool livre = idEvento <= 0;
    m_lblEvento->setEnabled(livre);
    cmbEvento->setEnabled(livre);
    btnLocalizarEvento->setEnabled(livre);
    Seleciona(cmbEvento, livre ? 0 : idEvento);
    cmbEventoChange();
}

// Reads the accounts once and gives both lists the same content. The code stands before the name
// in each text, so a search can find either.
void TfrmEditarLancamentoNoNerval::MontaContasDebitoECredito()
{
    ListaContaDebito.clear();
    ListaContaCredito.clear();
    FiltroContaDebito.clear();
    FiltroContaCredito.clear();
    db::Query q;
    q.setSQL(QStringLiteral("select C.idCLASSIFICACAO, trim(C.cdCLASSIFICACAO) || ' - ' || trim(C.nmCLASSIFICACAO)"
                            " from dbNERVAL.vkdCONTAANALITICA C order by C.cdCLASSIFICACAO"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        ListaContaDebito << Item(q.field(1).asString(), q.field(0).asInteger());
    ListaContaCredito = ListaContaDebito;
    const QString primeiro = QStringLiteral("-- Selecione uma Conta --");
    Filtra(cmbContaDebito, ListaContaDebito, QString(), primeiro);
    Filtra(cmbContaCredito, ListaContaCredito, QString(), primeiro);
    // An account id of 1 or more is settled and locked; below 1 the row is open and stands on the
    // heading, whose key is 0. This also replaces the entry that Filtra has just selected.
    auto aplica = [](QComboBox *c, QLabel *l, QPushButton *b, int conta) {
        const bool livre = conta < 1;
        l->setEnabled(livre);
        c->setEnabled(livre);
        b->setEnabled(livre);
        Seleciona(c, livre ? 0 : conta);
    };
    aplica(cmbContaDebito, m_lblDebito, btnLocalizarContaDebito, idContaDebita);
    aplica(cmbContaCredito, m_lblCredito, btnLocalizarContaCredito, idContaCredita);
    PintaCampos();
}

// Rebuilds the combo as the heading with key 0 followed by the items that contain texto, ignoring
// case; an empty texto keeps them all. The first match is selected: if "caixa" fits two items, the
// combo has three entries and stands on index 1, while no match leaves it on the heading.
void TfrmEditarLancamentoNoNerval::Filtra(QComboBox *c, const QStringList &lista, const QString &texto, const QString &primeiro)
{
    c->clear();
    c->addItem(primeiro, 0);
    const QString t = texto.toUpper();
    for (const QString &item : lista) {
        const QString nome = item.section(QLatin1Char('\t'), 0, 0);
        if (t.isEmpty() || nome.toUpper().contains(t))
            c->addItem(nome, item.section(QLatin1Char('\t'), 1, 1).toInt());
    }
    c->setCurrentIndex(c->count() > 1 ? 1 : 0);
}

// The fixed entries get the keys 0, -1, -2 and so on from their position, and the rows of the
// query follow. When filiais is given, the query must have the branch as its third column. A chave
// found nowhere gives index -1, no entry, which the caller can tell from a chosen "none".
static void MontaFixa(QComboBox *c, const QStringList &primeiros, const QString &sql, QHash<int, int> *filiais, int chave)
{
    c->clear();
    for (int i = 0; i < primeiros.size(); ++i)
        c->addItem(primeiros[i], -i);
    db::Query q;
    q.setSQL(sql);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        c->addItem(q.field(1).asString().trimmed(), q.field(0).asInteger());
        if (filiais)
            filiais->insert(q.field(0).asInteger(), q.field(2).asInteger());
    }
    const int i = c->findData(chave);
    c->setCurrentIndex(i);
}

// Key -1, the second fixed entry, is the value that makes the caller set EscolherConta, so such a
// line opens on it with the combo unlocked.
void TfrmEditarLancamentoNoNerval::MontaContaBancaria()
{
    MontaFixa(cmbContaBancaria, {QStringLiteral("-- NENHUMA --"), QStringLiteral("-- DEVE SER ESCOLHIDA PELO USUÁRIO --")},
              QStringLiteral("select idContaBancariaFilial, dsConta, idFilial from dbNERVAL.vkdContaBancariaFilial order by dsConta"),
              &m_filialDaConta, idContaBancaria);
}

void TfrmEditarLancamentoNoNerval::MontaCartao()
{
    MontaFixa(cmbCartao, {QStringLiteral("-- NENHUMA --"), QStringLiteral("-- DEVE SER ESCOLHIDA PELO USUÁRIO --")},
              QStringLiteral("select idCartaoFilial, dsCartao, idFilial from dbNERVAL.vkdCartaoFilial order by dsCartao"),
              &m_filialDoCartao, idCartao);
}

void TfrmEditarLancamentoNoNerval::MontaBoleto()
{
    MontaFixa(cmbBoleto, {QStringLiteral("-- NENHUM --"), QStringLiteral("-- DEVE SER ESCOLHIDO PELO USUÁRIO --")},
              QStringLiteral("select idBoletoFilial, dsBoleto, idFilial from dbNERVAL.vkdBoletoFilial order by dsBoleto"),
              &m_filialDoBoleto, idBoleto);
}

// The order of the fixed entries gives them their keys: -1 account, -2 card, -3 boleto, -4 the
// contract's branch. The query leaves out deactivated branches, so a line pointing to one opens
// with no entry.
void TfrmEditarLancamentoNoNerval::MontaFilial()
{
    MontaFixa(cmbFilialDestino,
              {QStringLiteral("-- NENHUMA --"), QStringLiteral("-- AUTOMÁTICA: COM BASE NA CONTA --"),
               QStringLiteral("-- AUTOMÁTICA: COM BASE NO CARTÃO --"), QStringLiteral("-- AUTOMÁTICA: COM BASE NO BOLETO --"),
               QStringLiteral("-- AUTOMÁTICA: FILIAL DO CONTRATO --")},
              QStringLiteral("select idFilial, nmFilial from dbNERVAL.vwFilial where not flDesativado order by nmFilial"),
              nullptr, idFilialDestino);
}

void TfrmEditarLancamentoNoNerval::cmbEventoChange()
{
    if (cmbEvento->currentIndex() < 1)
        return;
    const int id = Chave(cmbEvento);
    TEvento e;
    for (const TEvento &x : ListaEventos)
        if (x.idEVENTO == id)
            e = x;
    auto aplica = [this](QComboBox *c, QLabel *l, const QStringList &lista, int conta) {
        l->setEnabled(false);
        c->setEnabled(false);
        Filtra(c, lista, QString(), QStringLiteral("-- Selecione uma Conta --"));
        const int i = c->findData(conta);
        c->setCurrentIndex(i >= 0 ? i : 0);
        // An account missing from the list leaves the combo on its heading and opens it, so the
        // user can choose one.
        if (i < 0) {
            l->setEnabled(true);
            c->setEnabled(true);
        }
    };
    aplica(cmbContaDebito, m_lblDebito, ListaContaDebito, e.idCONTADEBITO);
    aplica(cmbContaCredito, m_lblCredito, ListaContaCredito, e.idCONTACREDITO);
    PintaCampos();
}

void TfrmEditarLancamentoNoNerval::Localiza(QComboBox *c)
{
    const bool evento = c == cmbEvento;
    // Each searchable combo has its own remembered filter, taken by reference so that the text
    // accepted here is offered again at the next search.
    QString &filtro = evento ? FiltroEvento : (c == cmbContaDebito ? FiltroContaDebito : FiltroContaCredito);
    QString texto = filtro;
    if (!Pergunta(evento ? QStringLiteral("Digite o código ou o nome do evento:") : QStringLiteral("Digite o código ou o nome da conta:"),
                  texto))
        return;
    filtro = texto;
    if (evento) {
        QStringList lista;
        for (const TEvento &e : ListaEventos)
            lista << Item(e.Conta, e.idEVENTO);
        Filtra(c, lista, texto, QStringLiteral("-- NENHUM --"));
    } else {
        Filtra(c, c == cmbContaDebito ? ListaContaDebito : ListaContaCredito, texto, QStringLiteral("-- Selecione uma Conta --"));
    }
}

// Indexes 0 and 1 are the fixed entries, which have no branch. For an account with key 12 mapped
// to branch 3, the destination moves to the entry with key 3; if that branch is not listed,
// findData gives -1 and the destination is left without an entry.
void TfrmEditarLancamentoNoNerval::SegueFilial(const QComboBox *c, const QHash<int, int> &filiais, bool usa)
{
    if (!usa || c->currentIndex() <= 1)
        return;
    cmbFilialDestino->setCurrentIndex(cmbFilialDestino->findData(filiais.value(Chave(c), 0)));
}

// Has to run after a change of the enabled state, because the role set here stays until the next
// call.
void TfrmEditarLancamentoNoNerval::PintaCampos()
{
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w))
            w->setBackgroundRole(w->isEnabled() ? QPalette::Base : QPalette::Button);
}

void TfrmEditarLancamentoNoNerval::btnOKClick()
{
    TAvisos &a = Avisos ? *Avisos : TAvisos::Programa();
    // All conditions are worked out on entry and the first that holds is reported, so the order of
    // the table is the order of the messages. An index below 1 covers both the heading and a combo
    // without an entry. Bank account, card, boleto and branch are not tested here; the page judges
    // the edited line again with MotivoLinha.
    const struct {
        bool falha;
        const char *mensagem;
        QWidget *foco;
    } regras[] = {
        {cmbEvento->currentIndex() < 1, "Selecione um evento.", cmbEvento},
        {cmbContaDebito->currentIndex() < 1, "Selecione a conta de Débito.", cmbContaDebito},
        {cmbContaCredito->currentIndex() < 1, "Selecione a conta de Crédito.", cmbContaCredito},
        {edtDsHistorico->text().trimmed().isEmpty(), "Digite a Descrição do lançamento.", edtDsHistorico},
        {Valor <= util::Dinheiro(), "Digite o Valor do lançamento.", edtVlLancamento},
    };
    for (const auto &r : regras)
        if (r.falha) {
            a.Erro(QString::fromUtf8(r.mensagem));
            r.foco->setFocus();
            return;
        }
    Fecha(1);
}
