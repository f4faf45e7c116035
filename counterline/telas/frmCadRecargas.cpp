/*
 * Sells phone, TV and PIN recharges through the provider's form-post client and opens the day's
 * follow-up windows. PreparaJanela loads the branch's credentials, the operators and the user's
 * totals; the chosen operator decides the products offered and whether a number or a state is
 * asked for. btnRecargaClick then validates, confirms, sells and refreshes the totals. Combo
 * positions index m_operadoras and m_produtos, so list and combo must be filled together and in
 * the same order. The two dialogs at the end read their address and credentials in FormShow, so
 * these must be set before they are shown.
 */
#include "counterline/telas/frmCadRecargas.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"
#include "core/util/Validadores.h"
#include "counterline/recargas/ClienteRV.h"
#include "counterline/recargas/ScoreRT.h"
#include "counterline/recargas/VendaRV.h"
#include "counterline/telas/frmDialogosRecarga.h"
#include "counterline/telas/frmRecargaRedetrel.h"
#include "counterline/telas/PecasRecarga.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace recargas;

namespace {

// text() keeps the brackets, dots and hyphens of these masks, so an untouched phone field is not
// an empty string. That is why the checks below count digits; a complete phone and a complete CPF
// both have 11.
const QString kMascaraFoneCad = QStringLiteral("(99)99999-9999;_");
const QString kMascaraCPFCad = QStringLiteral("999.999.999-99;_");

redetrel::ConfigRT configRedeCad()
{
    return redetrel::ConfigRT::lerIni(Local->Configuracao());
}

QTreeWidget *listaCad(QWidget *dono, const char *nome, const QStringList &colunas)
{
    QTreeWidget *t = ui::ListaSomenteLeitura(dono, nome, colunas);
    t->setAlternatingRowColors(true);
    t->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return t;
}

} // namespace

TfrmCadRecargas::TfrmCadRecargas(QWidget *parent) : TfrmVendaRecargaPAI(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmCadRecargas"), QStringLiteral("Recargas de Celulares"), QSize(860, 440));
    SetTag(this, 107050002);
    auto *corpo = new QHBoxLayout;
    QGroupBox *venda = GrupoDaVendaRV();
    // The cast is unchecked: GrupoDaVendaRV must return a group laid out by a QGridLayout with row
    // 3, column 1 free for the field added below.
    auto *g = static_cast<QGridLayout *>(venda->layout());
    cbbEstadoP = Nomeado<QComboBox>(venda, "cbbEstadoP");
    // This prompt has to stay at index 0, because the sale treats an index above 0 as a state
    // having been chosen.
    cbbEstadoP->addItem(QStringLiteral("-- ESCOLHA UM ESTADO --"));
    for (const char *uf : {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                           "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"})
        cbbEstadoP->addItem(QString::fromLatin1(uf));
    // The number field and the state list share one grid cell; cbbOperadoraClick shows one and
    // hides the other.
    auto *campo = new QHBoxLayout;
    campo->addWidget(edtNumero);
    campo->addWidget(cbbEstadoP);
    g->addLayout(campo, 3, 1);
    btnRecarga = Nomeado<QPushButton>(venda, "btnRecarga", QStringLiteral("Enviar Recarga"));
    g->addWidget(btnRecarga, 4, 1);
    g->setRowStretch(5, 1);
    corpo->addWidget(venda, 3);

    auto *logos = new QGroupBox(this);
    auto *lg = new QVBoxLayout(logos);
    // The caption is also the search key that lblFiltroClick looks up among the operator names, so
    // changing a caption here changes which operator the link selects. The inner lambda copies
    // texto because it outlives this constructor.
    auto logo = [&](const char *nome, const QString &texto) {
        return NovoLink(logos, lg, nome, texto, [this, texto] { lblFiltroClick(texto); });
    };
    lblFiltroOI = logo("lblFiltroOI", QStringLiteral("OI"));
    lblFiltroVivo = logo("lblFiltroVivo", QStringLiteral("VIVO"));
    lblFiltroTim = logo("lblFiltroTim", QStringLiteral("TIM"));
    lblFiltroClaro = logo("lblFiltroClaro", QStringLiteral("CLARO"));
    corpo->addWidget(logos, 1);

    corpo->addWidget(PainelDeTotais(true), 2);
    v->addLayout(corpo, 1);

    LinhaDeLinks(v, {{&lblConsultaPendencia, "lblConsultaPendencia", QStringLiteral("(CTRL 1) Consultas Status "), [this] { lblConsultaPendenciaClick(); }},
                     {&lblImprimirComprovante, "lblImprimirComprovante", QStringLiteral("(CTRL 2)  Imprimir Comprovante"),
                      [this] { lblImprimirComprovanteClick(); }},
                     {&lblPendente, "lblPendente", QStringLiteral("(CTRL 3)  Recargas Pendentes"), [this] { lblPendenteClick(); }},
                     {&lblVendas, "lblVendas", QStringLiteral("(CTRL 4) Vendas no  RV"), [this] { lblVendasClick(); }}});
    EnviaComEnter = [this] { btnRecargaClick(); };
    connect(cbbOperadora, qOverload<int>(&QComboBox::activated), this, [this] { ExecutaAcao([this] { cbbOperadoraClick(); }); });
    connect(rbCodigo, &QRadioButton::clicked, this, [this] { rgTipoClick(); });
    connect(rbCPF, &QRadioButton::clicked, this, [this] { rgTipoClick(); });
    connect(btnRecarga, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnRecargaClick(); }); });
    // editingFinished comes on Enter as well as on leaving the field. The focus test limits the
    // length check to leaving, so Enter does not set off its message.
    connect(edtNumero, &QLineEdit::editingFinished, this, [this] {
        if (!edtNumero->hasFocus())
            edtNumeroExit();
    });
}

TfrmCadRecargas::~TfrmCadRecargas() = default;

void TfrmCadRecargas::PreparaJanela()
{
    const CredencialRV cr = LeCredencial(Local->idFilialUsuario);
    // When this returns true nothing below is loaded: credentials, operators and totals stay as
    // they were.
    if (FechaSemLojaOuUnidade(cr.nmLojaRV))
        return;
    LojaR = cr.nmLojaRV;
    LoginR = cr.nmLoginRV;
    SenhaR = cr.cdSenhaRV;
    urlR = formpost::UrlSistema();
    m_operadoras = Operadoras();
    // Operators without PIN come before those with it, within each group those without TV come
    // first, and names decide the rest. A phone operator "Z", a TV operator "B" and a PIN operator
    // "A" end up as Z, B, A. The sort must precede the filling of the combo, since operadora()
    // uses the combo's index on this list.
    std::stable_sort(m_operadoras.begin(), m_operadoras.end(), [](const Operadora &a, const Operadora &b) {
        if (a.flPIN != b.flPIN)
            return !a.flPIN;
        if (a.flTV != b.flTV)
            return !a.flTV;
        return a.nmOperadora < b.nmOperadora;
    });
    cbbOperadora->clear();
    for (const Operadora &o : m_operadoras)
        cbbOperadora->addItem(o.nmOperadora, o.idOperadora);
    cbbOperadora->setCurrentIndex(cbbOperadora->count() > 0 ? 0 : -1);
    // Changing the index in code does not emit activated, so the handler is called directly to
    // load the products and set up the input field for the first operator.
    cbbOperadoraClick();
    ConsultaValoresLancadosUsuario();
    // Kept for the notice after each sale, which compares it with TotRecarga.
    vlMinimo = ValorMinimo();
}

// Returns null when no operator is selected. The pointer leads into m_operadoras itself, so it
// must not be kept across a reload of that list.
const Operadora *TfrmCadRecargas::operadora() const
{
    const int i = cbbOperadora->currentIndex();
    return i >= 0 && i < m_operadoras.size() ? &m_operadoras.at(i) : nullptr;
}

formpost::Credenciais TfrmCadRecargas::credenciais() const
{
    return formpost::Credenciais{LojaR, LoginR, SenhaR};
}

void TfrmCadRecargas::montaValores()
{
    cbbValor->clear();
    // The prompt takes index 0 and shifts the products by one: combo index 3 is m_produtos.at(2).
    // btnRecargaClick undoes this with iv - 1, so a second fixed entry here would sell the wrong
    // product.
    cbbValor->addItem(QStringLiteral("-- VALOR DA RECARGA --"), 0);
    const Operadora *o = operadora();
    m_produtos = o ? Produtos(o->idOperadora) : QList<Produto>();
    for (const Produto &p : m_produtos)
        cbbValor->addItem(p.vlProduto.paraSql() + QStringLiteral(" - ") + p.texto, p.idProduto);
    cbbValor->setCurrentIndex(0);
}

void TfrmCadRecargas::lblFiltroClick(const QString &nome)
{
    // The match is on the whole name; if no operator is called exactly that, the current selection
    // stays.
    const int i = cbbOperadora->findText(nome, Qt::MatchExactly);
    if (i < 0)
        return;
    cbbOperadora->setCurrentIndex(i);
    montaValores();
}

void TfrmCadRecargas::edtNumeroExit()
{
    const Operadora *o = operadora();
    const QString t = edtNumero->text();
    // A field without digits is let through, so the user can leave it blank and move on; the sale
    // makes its own check.
    if (!o || util::RetornaNumeros(t).isEmpty())
        return;
    // A phone such as "(11)9876" has 6 digits and is sent back. For TV the length is tested only
    // in CPF mode, since a subscriber code has no fixed length here, and for PIN not at all, as
    // the number is hidden.
    if (!o->flTV && !o->flPIN && util::RetornaNumeros(t).size() < 11) {
        Local->MSG_OK(QStringLiteral("Número Incompleto!"), true);
        edtNumero->setFocus();
    } else if (o->flTV && rbCPF->isChecked() && util::RetornaNumeros(t).size() < 11) {
        Local->MSG_OK(QStringLiteral("CPF Incompleto!"), true);
        edtNumero->setFocus();
    }
}

void TfrmCadRecargas::cbbOperadoraClick()
{
    montaValores();
    const Operadora *o = operadora();
    cbbEstadoP->setCurrentIndex(0);
    if (o && o->flTV) {
        rgTipo->show();
        // setChecked does not emit clicked, so rgTipoClick does not run; the label and the mask
        // for the subscriber code are therefore set here too.
        rbCodigo->setChecked(true);
        lblDescricao->setText(QStringLiteral("Cód. Assinante"));
        edtNumero->setInputMask(QString());
        cbbEstadoP->hide();
        edtNumero->show();
    } else if (o && o->flPIN) {
        rgTipo->hide();
        lblDescricao->setText(QStringLiteral("Estado"));
        edtNumero->hide();
        cbbEstadoP->show();
    } else {
        rgTipo->hide();
        lblDescricao->setText(QStringLiteral("Telefone"));
        edtNumero->setInputMask(kMascaraFoneCad);
        cbbEstadoP->hide();
        edtNumero->show();
    }
    // Whatever was typed for the previous operator is dropped, as it may be a phone where a code
    // is now expected.
    edtNumero->clear();
}

// Switching between subscriber code and CPF changes the mask first and then empties the field, so
// no text typed under the other format remains.
void TfrmCadRecargas::rgTipoClick()
{
    if (rbCPF->isChecked()) {
        lblDescricao->setText(QStringLiteral("CPF"));
        edtNumero->setInputMask(kMascaraCPFCad);
    } else {
        lblDescricao->setText(QStringLiteral("Cód. Assinante"));
        edtNumero->setInputMask(QString());
    }
    cbbEstadoP->hide();
    edtNumero->show();
    edtNumero->clear();
    edtNumero->setFocus();
}

void TfrmCadRecargas::ConsultaValoresLancadosUsuario()
{
    const TotaisRV t = MontaTotais(Local->idUsuario, Local->idFilialUsuario);
    m_totais.Mostra(t);
    // Kept apart from the displayed totals because btnRecargaClick needs it for the minimum-value
    // notice.
    TotRecarga = t.totRecarga;
}

void TfrmCadRecargas::btnRecargaClick()
{
    const Operadora *o = operadora();
    if (!o)
        return;
    const int iv = cbbValor->currentIndex();
    // rbCPF can stay checked after moving from a TV operator to a phone one, so it counts only
    // together with flTV.
    const bool porCPF = o->flTV && rbCPF->isChecked();
    // An empty result means the sale may proceed. The access to m_produtos.at(iv - 1) further down
    // depends on this check having refused iv = 0, the prompt.
    const QString erro = formpost::ChecaVenda(*o, iv > 0, cbbEstadoP->currentIndex() > 0, edtNumero->text(), porCPF);
    if (!erro.isEmpty()) {
        // The second argument depends on how the message begins, so rewording the texts of
        // ChecaVenda can alter how they are shown. Focus then goes to the value if none was
        // chosen, otherwise to the state for PIN or to the number.
        Local->MSG_OK(erro, !erro.startsWith(QStringLiteral("O C")));
        (iv <= 0 ? static_cast<QWidget *>(cbbValor) : o->flPIN ? static_cast<QWidget *>(cbbEstadoP) : edtNumero)->setFocus();
        return;
    }
    // Taken by value, so the product confirmed in the dialog and the one sold are the same object.
    const Produto produto = m_produtos.at(iv - 1);
    auto *dlg = new TfrmConfirmaRecarga(this);
    dlg->lblOPe->setText(cbbOperadora->currentText());
    dlg->lblValor->setText(ReaisRecarga(produto.vlProduto));
    if (o->flPIN) {
        dlg->lblInfor->setText(QStringLiteral("Estado:"));
        dlg->lblFone->setText(cbbEstadoP->currentText());
    } else if (o->flTV) {
        dlg->lblInfor->setText(QStringLiteral("CPF:"));
        dlg->lblFone->setText(edtNumero->text());
    } else {
        dlg->lblInfor->setText(QStringLiteral("Telefone:"));
        dlg->lblFone->setText(edtNumero->text());
    }
    // The result is saved first so that the dialog can be deleted on every path, including a
    // refusal.
    const int r = ExibeModal(dlg);
    delete dlg;
    if (r != mrOk)
        return;
    formpost::Pedido p;
    p.operadora = *o;
    p.produto = produto;
    // In CPF mode only the digits go out: "123.456.789-00" becomes "12345678900". Otherwise the
    // text goes as it stands in the field, so a phone keeps its mask, as in "(11)98765-4321".
    p.numero = porCPF ? util::RetornaNumeros(edtNumero->text()) : edtNumero->text();
    p.uf = cbbEstadoP->currentText();
    p.idUsuario = Local->idUsuario;
    p.idFilial = Local->idFilialUsuario;
    // cliente is declared before venda, which is built on it, and so is destroyed after it.
    formpost::TClienteFormPost cliente(urlR, configRedeCad());
    formpost::TVendaFormPost venda(cliente, credenciais(), TAvisos::Programa());
    venda.versao = VersaoR;
    // Called by the sale to show a PIN; the answer is true only if the user closes the window with
    // OK. Like ImprimeComprovante, it has to be assigned before Vende runs.
    venda.MostraPIN = [this](const QString &op, const QString &valor, const QString &pin, const QString &lote) {
        auto *d = new TfrmRegistroPIN(this);
        DadosRecibo dr;
        dr.operadora = op;
        dr.valor = valor;
        dr.pinOuNsu = pin;
        dr.lote = lote;
        d->Preenche(dr);
        d->resize(d->width(), 184);
        const bool imprime = ExibeModal(d) == mrOk;
        delete d;
        return imprime;
    };
    venda.ImprimeComprovante = [this](int id) { ImprimeComprovanteRecarga(this, id); };
    // When the sale does not go through, the fields keep their contents, so the user can correct
    // them or try again without retyping.
    if (!venda.Vende(p))
        return;
    cbbValor->setCurrentIndex(0);
    cbbEstadoP->setCurrentIndex(0);
    edtNumero->clear();
    cbbOperadora->setFocus();
    // This must come before the notice, because it updates TotRecarga with the recharge just sold.
    ConsultaValoresLancadosUsuario();
    const QString aviso = AvisoMinimo(TotRecarga, vlMinimo);
    if (!aviso.isEmpty())
        Local->MSG_OK(aviso);
}

void TfrmCadRecargas::lblConsultaPendenciaClick()
{
    // Zero or a negative id means that no launch was chosen, so the provider is not consulted.
    const int id = EscolheLancamentoDoDia(this, QStringLiteral("Verifica Status"));
    if (id <= 0)
        return;
    formpost::TClienteFormPost cliente(urlR, configRedeCad());
    formpost::TVendaFormPost venda(cliente, credenciais(), TAvisos::Programa());
    venda.MostraStatus = [this](const QString &compra, const QString &status, const QString &fone) {
        auto *d = new TfrmStatusRecargaAtual(this);
        d->lblCompra->setText(compra);
        d->lblStatus->setText(status);
        d->lblFonePin->setText(fone);
        // True needs both OK and idOPera equal to 1; closing with OK alone is not enough. idOPera
        // is read here because the dialog is deleted on the next line.
        const bool desfaz = ExibeModal(d) == mrOk && d->idOPera == 1;
        delete d;
        return desfaz;
    };
    venda.VerificaStatus(id, Local->idUsuario);
}

void TfrmCadRecargas::lblImprimirComprovanteClick()
{
    if (const int id = EscolheLancamentoDoDia(this, QStringLiteral("Imprimir Comprovante")))
        ImprimeComprovanteRecarga(this, id);
}

void TfrmCadRecargas::lblPendenteClick()
{
    // DaAcesso receives the dialog in the setup step because its FormShow contacts the provider
    // with the dialog's own URL and credentials. The sales window below is opened the same way.
    AbreDialogo<TfrmRecargasPendentes>([this](auto *dlg) { DaAcesso(dlg); });
}

void TfrmCadRecargas::lblVendasClick()
{
    AbreDialogo<TfrmrecargaRV>([this](auto *dlg) { DaAcesso(dlg); });
}

QV_REGISTRA_TELA(TfrmCadRecargas);

// ---------------------------------------------------------------- pending purchases of the day

TfrmRecargasPendentes::TfrmRecargasPendentes(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmRecargasPendentes"), QStringLiteral("Recargas Pendentes RV"), QSize(760, 380));
    v->addWidget(new QLabel(QStringLiteral("Recargas Pendentes do Dia"), this));
    // The column order must match the list of texts that FormShow builds for each row.
    lstPendentes = listaCad(this, "lstPendentes", {QStringLiteral("Cód. Compra"), QStringLiteral("Operadora"), QStringLiteral("Valor"),
                                                QStringLiteral("NSU"), QStringLiteral("Telefone")});
    v->addWidget(lstPendentes, 1);
}

void TfrmRecargasPendentes::FormShow()
{
    TfrmSimples::FormShow();
    lstPendentes->clear();
    formpost::TClienteFormPost cliente(URL, configRedeCad());
    QList<formpost::LinhaPendente> linhas;
    // The day comes from the server's clock, so a wrong date on the workstation does not change
    // which purchases are listed. If the query fails, the list stays empty.
    if (!formpost::Pendentes(cliente, formpost::Credenciais{nmLoja, nmLogim, cdSenha}, Local->idUsuario,
                             Local->Sessao().DataServidor().date(), linhas, TAvisos::Programa()))
        return;
    for (const auto &l : linhas)
        new QTreeWidgetItem(lstPendentes, {l.compra, l.operadora, ReaisRecarga(l.valor), l.nsu, l.telefone});
    if (lstPendentes->topLevelItemCount() > 0)
        lstPendentes->setCurrentItem(lstPendentes->topLevelItem(0));
}

QV_REGISTRA_TELA(TfrmRecargasPendentes);

// ---------------------------------------------------------------- the provider's sales of the day

TfrmrecargaRV::TfrmrecargaRV(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmrecargaRV"), QStringLiteral("Vendas Recargas RV"), QSize(900, 420));
    v->addWidget(new QLabel(QStringLiteral("Recargas do Dia na RV ( Contabiliza as Recargas Pendentes )"), this));
    auto *nota = new QLabel(QStringLiteral("Os lançamentos identificados no Adm e que não pertencem a mesma unidade de negócio "
                                           "com o usuário logado aparecerão com fonte vermelha"),
                            this);
    nota->setWordWrap(true);
    v->addWidget(nota);
    // FormShow fills these seven columns by position, so a new column needs a value at the same
    // place there.
    lstVendas = listaCad(this, "lstVendas", {QStringLiteral("Cód. Compra"), QStringLiteral("Operadora"), QStringLiteral("Valor"),
                                          QStringLiteral("NSU"), QStringLiteral("Telefone"), QStringLiteral("ADM"),
                                          QStringLiteral("Filial")});
    v->addWidget(lstVendas, 1);
    auto *h = new QHBoxLayout;
    lblQtd = Nomeado<QLabel>(this, "lblQtd", QStringLiteral("Total de Recargas : 0"));
    lblTotal = Nomeado<QLabel>(this, "lblTotal", QStringLiteral("Valor Total de Recargas: R$ 0,00"));
    h->addWidget(lblQtd);
    h->addStretch(1);
    h->addWidget(lblTotal);
    v->addLayout(h);
}

void TfrmrecargaRV::FormShow()
{
    TfrmSimples::FormShow();
    lstVendas->clear();
    formpost::TClienteFormPost cliente(URL, configRedeCad());
    formpost::Vendas vendas;
    // On failure the list has already been cleared, and the return skips both the rows and the
    // totals.
    if (!formpost::VendasDoDia(cliente, formpost::Credenciais{nmLoja, nmLogim, cdSenha}, Local->idFilialUsuario,
                               Local->Sessao().DataServidor().date(), vendas, TAvisos::Programa()))
        return;
    for (const auto &l : vendas.linhas) {
        auto *it = new QTreeWidgetItem(lstVendas, {l.codigo, l.operadora, ReaisRecarga(l.valor), l.nsu, l.telefone, l.adm, l.filial});
        it->setData(0, Qt::UserRole, l.idFilial);
        // The foreground is set per cell, so each column is coloured to turn the whole row red, as
        // the note above the list announces.
        if (l.outraFilial)
            for (int c = 0; c < lstVendas->columnCount(); ++c)
                it->setForeground(c, Qt::red);
    }
    // Both totals come ready from VendasDoDia and are not added up from the rows.
    QtdRecarga = vendas.qtdRecarga;
    TotalRecarga = vendas.totalRecarga;
    lblQtd->setText(QStringLiteral("Total de Recargas : %1").arg(QtdRecarga));
    lblTotal->setText(QStringLiteral("Valor Total de Recargas: R$ ") + TotalRecarga.formatado());
    if (lstVendas->topLevelItemCount() > 0)
        lstVendas->setCurrentItem(lstVendas->topLevelItem(0));
}

QV_REGISTRA_TELA(TfrmrecargaRV);
