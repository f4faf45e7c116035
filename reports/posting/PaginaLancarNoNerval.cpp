/*
 * Shows the proposed cash postings as a list, lets the user correct a line in a modal dialog and
 * sends the whole set to the server. Lancamento.Linhas is the data and the tree a picture of it:
 * row i shows line i, and the cell texts are rewritten from the lines by index, never read back.
 * Visualiza comes first, since it checks the day, fills the lines and enables the button;
 * btnLancarClick then checks date and lines again before it asks and posts. Each row also carries
 * an image number that tells how far its line has come.
 */
#include "reports/posting/PaginaLancarNoNerval.h"

#include "core/db/DbError.h"
#include "core/ui/Avisos.h"
#include "reports/cash/SecoesCaixa.h"
#include "reports/posting/frmEditarLancamentoNoNerval.h"

#include <QComboBox>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The number behind a row's icon, kept as item data because an icon cannot be asked which image it
// came from. Qt::UserRole itself already holds the line's index.
constexpr int kImagem = Qt::UserRole + 1;

QIcon IconeDaImagem(int imagem)
{
    QStyle *s = QApplication::style();
    switch (imagem) {
    case 0: return s->standardIcon(QStyle::SP_MessageBoxWarning);
    case 1: return s->standardIcon(QStyle::SP_BrowserReload);
    case 2: return s->standardIcon(QStyle::SP_DialogApplyButton);
    default: return QIcon();
    }
}
} // namespace

TPaginaLancarNoNerval::TPaginaLancarNoNerval(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaginaLancarNoNerval"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    auto *topo = new QHBoxLayout;
    lblLancarNoNerval = new QLabel(QStringLiteral("Lançar no Nerval"));
    lblLancarNoNerval->setObjectName(QStringLiteral("lblLancarNoNerval"));
    QFont f = lblLancarNoNerval->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    lblLancarNoNerval->setFont(f);
    topo->addWidget(lblLancarNoNerval);
    topo->addStretch();
    lblFilialUsuario = new QLabel(QStringLiteral("Filial do Usuário: "));
    lblFilialUsuario->setObjectName(QStringLiteral("lblFilialUsuario"));
    topo->addWidget(lblFilialUsuario);
    raiz->addLayout(topo);

    lsvNerval = new QTreeWidget;
    lsvNerval->setObjectName(QStringLiteral("lsvNerval"));
    lsvNerval->setRootIsDecorated(false);
    lsvNerval->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvNerval->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The text list in MostraLinha repeats this column order, and the amount is right-aligned as
    // column 2 both here and there, so a column added or moved has to change in all of these
    // places.
    lsvNerval->setHeaderLabels({QStringLiteral("Tipo de Fatura"), QStringLiteral("Tipo de Pagamento"), QStringLiteral("Valor"),
                                QStringLiteral("Evento"), QStringLiteral("Conta de Débito"), QStringLiteral("Conta de Crédito"),
                                QStringLiteral("Descrição"), QStringLiteral("Conta Bancária"), QStringLiteral("Cartão"),
                                QStringLiteral("Boleto"), QStringLiteral("Filial de Destino"), QStringLiteral("Centro Custo"),
                                QStringLiteral("Cód. Transf Numerário")});
    lsvNerval->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    raiz->addWidget(lsvNerval, 1);

    auto *baixo = new QGridLayout;
    baixo->addWidget(new QLabel(QStringLiteral("Recebimento Espécie e Corban:")), 0, 0);
    lblRegistroEspecie = new QLabel(QStringLiteral("R$ 0,00"));
    lblRegistroEspecie->setObjectName(QStringLiteral("lblRegistroEspecie"));
    baixo->addWidget(lblRegistroEspecie, 0, 1);
    baixo->addWidget(new QLabel(QStringLiteral("Recebimento Outros Registros:")), 1, 0);
    lblRegistroOutros = new QLabel(QStringLiteral("R$ 0,00"));
    lblRegistroOutros->setObjectName(QStringLiteral("lblRegistroOutros"));
    baixo->addWidget(lblRegistroOutros, 1, 1);
    baixo->addWidget(new QLabel(QStringLiteral("Clique duplo em uma linha para editar antes de lançar no Nerval")), 0, 2);
    baixo->addWidget(new QLabel(QStringLiteral("Os parâmetros para lançamento automático ficam no Financeiro, menu Ferramentas")), 1, 2);
    baixo->setColumnStretch(2, 1);
    baixo->addWidget(new QLabel(QStringLiteral("Dt. Lançamento")), 0, 3);
    edtDtLancamento = new QLineEdit;
    edtDtLancamento->setObjectName(QStringLiteral("edtDtLancamento"));
    // With this mask text() keeps the slashes and drops the blanks, so an untouched field reads
    // "//" and not an empty string.
    edtDtLancamento->setInputMask(QStringLiteral("99/99/9999;_"));
    edtDtLancamento->setFixedWidth(90);
    baixo->addWidget(edtDtLancamento, 1, 3);
    btnLancar = new QPushButton(QStringLiteral("Lançar"));
    btnLancar->setObjectName(QStringLiteral("btnLancar"));
    btnLancar->setEnabled(false);
    baixo->addWidget(btnLancar, 1, 4);
    raiz->addLayout(baixo);

    connect(btnLancar, &QPushButton::clicked, this, [this] { btnLancarClick(); });
    connect(lsvNerval, &QTreeWidget::itemDoubleClicked, this, [this] { lsvNervalDblClick(); });
}

TAvisos &TPaginaLancarNoNerval::avisos() { return Avisos ? *Avisos : TAvisos::Programa(); }

// The text is parsed first, and the branch and day are checked only with a date that could be
// read. Visualiza and btnLancarClick share this, so a day is refused with the same message at both
// moments.
bool TPaginaLancarNoNerval::ValidaData(const QString &textoData)
{
    QDate d;
    QString motivo = lancamento::LeDataLancamento(textoData, &d);
    if (motivo.isEmpty())
        motivo = lancamento::MotivoRecusaLancamento(d);
    if (motivo.isEmpty())
        return true;
    avisos().Erro(motivo);
    return false;
}

bool TPaginaLancarNoNerval::Visualiza(const caixa::TSecoesCaixa &secoes, const QString &dtFim, const QString &nmFilialUsuario)
{
    // A day that cannot be posted is said before any line is built for editing.
    if (!ValidaData(dtFim))
        return false;
    edtDtLancamento->setText(dtFim);
    lblFilialUsuario->setText(QStringLiteral("Filial do Usuário: ") + nmFilialUsuario);
    avisos().Carregando(QStringLiteral("Gerando dados...\nAguarde..."));
    // Closes the waiting message in its destructor, so it also goes away when Lancamento.Visualiza
    // leaves with an exception.
    struct Fecha {
        TAvisos &a;
        ~Fecha() { a.CarregandoFechar(); }
    } fecha{avisos()};
    btnLancar->setEnabled(true);
    Lancamento.Visualiza(secoes);
    MostraLinhas();
    lblRegistroEspecie->setText(QStringLiteral("R$ ") + Lancamento.TotalEspecie.formatado());
    lblRegistroOutros->setText(QStringLiteral("R$ ") + Lancamento.TotalOutros.formatado());
    return true;
}

void TPaginaLancarNoNerval::MostraLinhas()
{
    lsvNerval->clear();
    for (int i = 0; i < Lancamento.Linhas.size(); ++i) {
        // The item has to be in the tree before MostraLinha(i), which finds it by position.
        auto *it = new QTreeWidgetItem(lsvNerval);
        it->setData(0, Qt::UserRole, i);
        MostraLinha(i);
    }
    MarcaLancamentos();
}

// Writes the cells of an existing row and leaves its image alone, so a change to the line also
// needs MarcaLancamentos. The descriptive cells end in an added blank and are therefore not equal
// to the fields they show.
void TPaginaLancarNoNerval::MostraLinha(int i)
{
    const lancamento::TLancamentoNerval &l = Lancamento.Linhas[i];
    QTreeWidgetItem *it = lsvNerval->topLevelItem(i);
    const QString b = QStringLiteral(" ");
    const QStringList textos = {l.nmTipoFatura, l.nmTipoPagamento, l.vlLancamento.formatado(), l.dsEvento + b,
                                l.dsContaDebita + b, l.dsContaCredita + b, l.dsHistorico + b, l.dsContaBancaria + b,
                                l.dsCartao + b, l.dsBoleto + b, l.nmFilialDestino + b, l.nmCentroCusto + b,
                                l.CodTransferenciaNumerario};
    for (int c = 0; c < textos.size(); ++c)
        it->setText(c, textos[c]);
    it->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
}

// Judges each line afresh and overwrites the stored image, so the 1 and 2 left by a posting
// attempt are lost here. Rows and lines must match in number.
void TPaginaLancarNoNerval::MarcaLancamentos()
{
    for (int i = 0; i < lsvNerval->topLevelItemCount(); ++i) {
        const int imagem = lancamento::MotivoLinha(Lancamento.Linhas[i]).isEmpty() ? -1 : 0;
        lsvNerval->topLevelItem(i)->setData(0, kImagem, imagem);
        lsvNerval->topLevelItem(i)->setIcon(0, IconeDaImagem(imagem));
    }
}

int TPaginaLancarNoNerval::Imagem(int linha) const
{
    const QVariant v = lsvNerval->topLevelItem(linha)->data(0, kImagem);
    return v.isValid() ? v.toInt() : -1;
}

bool TPaginaLancarNoNerval::ValidaLancamentos()
{
    QString m;
    const int i = lancamento::ValidaLancamentos(Lancamento.Linhas, &m);
    if (i < 0)
        return true;
    avisos().Erro(m);
    lsvNerval->setCurrentItem(lsvNerval->topLevelItem(i));
    lsvNerval->setFocus();
    return false;
}

void TPaginaLancarNoNerval::btnLancarClick()
{
    // The date and what the server checks of it come before the lines and the confirmation.
    if (!ValidaData(edtDtLancamento->text())) {
        edtDtLancamento->setFocus();
        return;
    }
    if (!ValidaLancamentos())
        return;
    if (!avisos().SimNao(QStringLiteral("Deseja realmente efetuar o lançamento?")))
        return;
    lancamento::ResultadoLancamento r;
    // When Lanca throws, the assignment never happens and r keeps its defaults, ok false and
    // nrLinha -1. The exception then becomes an ordinary refusal, shown below like the others.
    try {
        r = Lancamento.Lanca(edtDtLancamento->text());
    } catch (const db::DbError &e) {
        r.mensagem = QStringLiteral("ERRO: ") + e.message();
    }
    // The images show where it stopped: 2 on the lines written before, 1 on the line that failed.
    const int fim = r.ok ? lsvNerval->topLevelItemCount() : r.nrLinha;
    // With five rows and a stop at nrLinha 2, rows 0 and 1 get image 2, row 2 gets 1, and rows 3
    // and 4 keep theirs. A stop before any line has fim at -1, which matches no row; on success
    // fim is the row count and every row gets 2.
    for (int i = 0; i < lsvNerval->topLevelItemCount(); ++i) {
        const int imagem = i < fim ? 2 : (i == fim ? 1 : Imagem(i));
        lsvNerval->topLevelItem(i)->setData(0, kImagem, imagem);
        lsvNerval->topLevelItem(i)->setIcon(0, IconeDaImagem(imagem));
    }
    if (r.ok) {
        avisos().Aviso(r.mensagem);
        // Keeps the same lines from being sent a second time; Visualiza enables the button again.
        btnLancar->setEnabled(false);
    } else {
        avisos().Aviso(r.mensagem);
        edtDtLancamento->setFocus();
    }
}

// Returned by reference from a local static, so assigning to the result replaces the dialog for
// all pages until it is assigned again.
std::function<int(TfrmEditarLancamentoNoNerval &)> &TPaginaLancarNoNerval::MostraDialogo()
{
    static std::function<int(TfrmEditarLancamentoNoNerval &)> f = [](TfrmEditarLancamentoNoNerval &d) { return d.exec(); };
    return f;
}

// Copies the line into the dialog, runs it and copies the choices back. The ids have to be set
// before it runs, because its FormShow picks the combo entries from them.
void TPaginaLancarNoNerval::lsvNervalDblClick()
{
    if (!PodeEditar) {
        avisos().Erro(QStringLiteral("Usuário sem acesso para editar!"));
        return;
    }
    QTreeWidgetItem *it = lsvNerval->currentItem();
    if (!it)
        return;
    const int i = lsvNerval->indexOfTopLevelItem(it);
    lancamento::TLancamentoNerval &l = Lancamento.Linhas[i];
    TfrmEditarLancamentoNoNerval d(window());
    d.idEvento = l.idEvento;
    d.idContaDebita = l.idContaDebita;
    d.idContaCredita = l.idContaCredita;
    d.idContaBancaria = l.idContaBancaria;
    d.idCartao = l.idCartao;
    d.idBoleto = l.idBoleto;
    d.idFilialDestino = l.idFilialDestino;
    d.edtDsHistorico->setText(l.dsHistorico);
    d.Valor = l.vlLancamento;
    // -1 marks a choice left to the user, and it alone unlocks the combo in the dialog: a line
    // with account 7, or with none (0), shows it locked.
    d.EscolherConta = l.idContaBancaria == -1;
    d.EscolherCartao = l.idCartao == -1;
    d.EscolherBoleto = l.idBoleto == -1;
    d.UsaFilialDaConta = l.flUsaFilialDaConta;
    d.UsaFilialDoCartao = l.flUsaFilialDoCartao;
    d.UsaFilialDoBoleto = l.flUsaFilialDoBoleto;
    d.Avisos = Avisos;
    if (MostraDialogo()(d) != 1)
        return;
    // Id and description come from the same entry, so they stay in step. A combo with no entry
    // gives id 0 and an empty text.
    auto le = [](const QComboBox *c, int &id, QString &texto) {
        id = TfrmEditarLancamentoNoNerval::Chave(c);
        texto = c->currentIndex() < 0 ? QString() : c->currentText();
    };
    le(d.cmbEvento, l.idEvento, l.dsEvento);
    le(d.cmbContaDebito, l.idContaDebita, l.dsContaDebita);
    le(d.cmbContaCredito, l.idContaCredita, l.dsContaCredita);
    le(d.cmbContaBancaria, l.idContaBancaria, l.dsContaBancaria);
    le(d.cmbCartao, l.idCartao, l.dsCartao);
    le(d.cmbBoleto, l.idBoleto, l.dsBoleto);
    le(d.cmbFilialDestino, l.idFilialDestino, l.nmFilialDestino);
    l.dsHistorico = d.edtDsHistorico->text();
    // A combo left without an entry (its key gone from the accounting system) keeps the line incomplete.
    if (d.cmbEvento->currentIndex() < 0)
        l.idEvento = 0;
    // Key 0 is the dialog's "-- NENHUMA --", an entry the user can pick, so a missing destination
    // needs another value to be told apart from it.
    if (d.cmbFilialDestino->currentIndex() < 0)
        l.idFilialDestino = -4;
    // The destination is part of the numerary code and may just have changed. Lines without a
    // numerary get no code, and the call comes before MostraLinha so that the row shows the new
    // one.
    if (!l.TransferenciaNumerario.isEmpty())
        Lancamento.GeraCodTransferenciaNumerario({i});
    MostraLinha(i);
    MarcaLancamentos();
}
